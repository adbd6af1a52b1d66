// The crayon's artwork, made by code from analytic shapes (one byte a texel): a tiling paper texture that
// is 0 in its pores, and three stamp outlines (0 outside), the third with a hole in the middle.
#ifndef PENBRUSH_CRAYON_CRAYON_ARTWORK_H
#define PENBRUSH_CRAYON_CRAYON_ARTWORK_H

#include <cstdint>

namespace Quill {

struct CrayonArtwork {
  static constexpr int kPaperSize = 150;
  static constexpr int kStampSize = 100;
  static constexpr int kStamps = 3;
  uint8_t g_crayonBgPtn[kPaperSize * kPaperSize];                 // in rows
  uint8_t g_crayonPointPtn[kStamps * kStampSize * kStampSize];  // 100 wide, 300 high: image k in rows 100k..
};

// Built on first use; read-only afterwards.
const CrayonArtwork& GetCrayonArtwork();

// The paper jitter sequence: added to the paper offset, 50 entries each.
extern const uint32_t g_crayonRandomX[50];
extern const uint32_t g_crayonRandomY[50];

}  // namespace Quill

#endif  // PENBRUSH_CRAYON_CRAYON_ARTWORK_H
