// The airbrush spray image g_AirBrushPtn: 96 x 96 RGBA texels in rows, white, whose alpha is the
// spray's density: full in a small core, falling off softly to nothing at the rim, with a fixed grain.
#ifndef PENBRUSH_AIRBRUSHPEN_AIRBRUSH_PATTERN_H
#define PENBRUSH_AIRBRUSHPEN_AIRBRUSH_PATTERN_H

#include <cstdint>

namespace Quill {

constexpr int kAirBrushPatternSize = 96;
extern const uint8_t* const g_AirBrushPtn;

}  // namespace Quill

#endif  // PENBRUSH_AIRBRUSHPEN_AIRBRUSH_PATTERN_H
