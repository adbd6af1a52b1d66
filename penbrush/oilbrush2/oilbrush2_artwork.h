// The oil brush's four textures, made by code from analytic shapes (one byte a texel): how strongly each
// row of the brush takes up canvas colour, the bristle streaks along the stroke, the dab of a stroke too
// short for a curve, and the round start and end caps.
#ifndef PENBRUSH_OILBRUSH2_OILBRUSH2_ARTWORK_H
#define PENBRUSH_OILBRUSH2_OILBRUSH2_ARTWORK_H

#include <cstdint>

namespace Quill {

struct OilBrush2Artwork {
  uint8_t g_brushMergePtn[256];     // 1 x 256, values 117 to 255: strongest in the middle of the brush
  uint8_t g_strokePtn[256 * 128];   // 256 along the stroke (repeating) x 128 across, values 83 to 255
  uint8_t g_pointStrokePtn[256 * 256];  // a round dab with bristle texture, 0 outside
  uint8_t g_strokeCapPtn[128 * 256];    // 128 along (0 start tip, 0.5 body, 1 end tip) x 256 across
};

// Built on first use; read-only afterwards.
const OilBrush2Artwork& GetOilBrush2Artwork();

}  // namespace Quill

#endif  // PENBRUSH_OILBRUSH2_OILBRUSH2_ARTWORK_H
