// Handwriting-like samples of a few digits, letters and signs, drawn from polyline templates with
// random affine distortion, jitter and placement. Deterministic for a given seed.
#ifndef CHARENGINE_TESTING_SYNTHETIC_GLYPHS_H
#define CHARENGINE_TESTING_SYNTHETIC_GLYPHS_H

#include <cstdint>
#include <vector>

#include "charengine/mhw_records.h"

namespace mhw_test {

struct GlyphClass {
  uint16_t code;
  std::vector<std::vector<std::pair<float, float>>> strokes;  // unit square, y down
};

// The template set: 0 1 2 3 7 L c + x = (ten classes).
const std::vector<GlyphClass>& glyphClasses();

// One sample as ink in a 1000 x 1000 area: strokes separated by (0xFFFF, 0), closed by
// (0xFFFF, 0xFFFF).
std::vector<MHW_INK_POINT> drawSample(const GlyphClass& glyph, uint32_t seed);

// The 784 features of a sample, through the engine's own normalisation (WTNormData conversion,
// then character normalisation and feature extraction). False when the pipeline rejects it.
bool sampleFeatures(const std::vector<MHW_INK_POINT>& ink, uint8_t features[784]);

// The sample converted to character points, as the classifiers take it.
std::vector<MHW_CHAR_POINT> toCharPoints(std::vector<MHW_INK_POINT> ink);

}  // namespace mhw_test

#endif  // CHARENGINE_TESTING_SYNTHETIC_GLYPHS_H
