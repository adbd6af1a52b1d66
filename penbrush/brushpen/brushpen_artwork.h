// The brush pen's artwork, made by code from analytic shapes (one byte a texel): seven round tips with
// bristle texture, 0 outside the tip's circle, and a paper grain that is 0 in its pores.
#ifndef PENBRUSH_BRUSHPEN_BRUSHPEN_ARTWORK_H
#define PENBRUSH_BRUSHPEN_BRUSHPEN_ARTWORK_H

#include <cstdint>

namespace Quill {

struct BrushPenArtwork {
  static constexpr int kTipSize = 48;
  static constexpr int kTips = 7;
  static constexpr int kGrainWidth = 321;
  static constexpr int kGrainHeight = 228;
  uint8_t g_brushPenPtn[kTips * kTipSize * kTipSize];       // tip k from byte k * 2304, in rows
  uint8_t g_brushPenGrainPtn[kGrainWidth * kGrainHeight];  // in rows
};

// Built on first use; read-only afterwards.
const BrushPenArtwork& GetBrushPenArtwork();

}  // namespace Quill

#endif  // PENBRUSH_BRUSHPEN_BRUSHPEN_ARTWORK_H
