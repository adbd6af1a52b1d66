// A model container for tests of the whole recognizer: a prototype library learnt from the test
// glyphs (0 1 2 3 7 L c + x =), a DBN that never overrules it, a symbol GMM that scores every group
// alike and a relation model fitted to generated formulas; and ink of those glyphs.
#ifndef MATH_INTERFACE_TESTING_TEST_MODEL_H
#define MATH_INTERFACE_TESTING_TEST_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "math/core/writer/hmc_container_writer.h"

namespace hmc_test {

// The container's blocks (built once per process).
const hmc::ContainerBlocks& testContainerBlocks();
// The container image, 4-aligned.
const std::vector<uint32_t>& testContainer();

// One glyph drawn at (x, y) with a height of about size units, as engine ink: strokes closed by
// (0xFFFF, 0), the ink by (0xFFFF, 0xFFFF) when close is set.
std::vector<uint16_t> glyphInk(uint16_t code, uint32_t seed, int x, int y, int size, bool close = true);

// Ink as Java hands it: x = -1 ends a stroke.
std::vector<int32_t> javaInk(const std::vector<uint16_t>& ink);

}  // namespace hmc_test

#endif  // MATH_INTERFACE_TESTING_TEST_MODEL_H
