// The watercolour stamp pattern g_penPtn: 256 x 256 RGBA texels in rows. Red is the stamp's coverage
// (a disc with a soft rim), green the pigment it lays down: full in the middle, thinning towards the
// rim with a fixed grain, none outside the disc. Blue is 0 and alpha 255.
#ifndef PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_PATTERN_H
#define PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_PATTERN_H

#include <cstdint>

namespace Quill {

constexpr int kWaterColorPatternSize = 256;
extern const uint8_t* const g_penPtn;

}  // namespace Quill

#endif  // PENBRUSH_WATERCOLORBRUSH_WATERCOLOR_PATTERN_H
