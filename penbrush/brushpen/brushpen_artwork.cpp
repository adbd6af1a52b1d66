// Analytic artwork of the brush pen.
#include "brushpen_artwork.h"

#include <algorithm>
#include <cmath>

namespace Quill {
namespace {

// Computes the brush pen's tip and grain bytes from formulas into one heap object.
// GetBrushPenArtwork runs this on its first call and returns the same object from then on; nothing
// here deletes it, so references stay valid.
BrushPenArtwork* build() {
  auto* art = new BrushPenArtwork();
  const int n = BrushPenArtwork::kTipSize;
  const double centre = (n - 1) * 0.5;
  for (int k = 0; k < BrushPenArtwork::kTips; ++k) {
    // Each tip its own softness and number of bristle lobes; never 0 inside the circle.
    const double hardness = 2.0 + k % 3;
    const double lobes = 5.0 + k;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        const double dx = c - centre, dy = r - centre;
        const double rho = std::hypot(dx, dy) / (n * 0.5);
        double value = 0;
        if (rho < 1.0) {
          const double bristles = 0.6 + 0.4 * (0.5 + 0.5 * std::cos(lobes * std::atan2(dy, dx) + 0.7 * k));
          // The bristle factor runs from 0.6 to 1.0, which keeps the byte within 1 to 255. The
          // fragment shader discards 0, so a 0 here would leave a hole in the tip.
          value = 1.0 + 254.0 * (1.0 - std::pow(rho, hardness)) * bristles;
        }
        art->g_brushPenPtn[k * n * n + r * n + c] = static_cast<uint8_t>(std::lround(value));
      }
    }
  }
  for (int y = 0; y < BrushPenArtwork::kGrainHeight; ++y) {
    for (int x = 0; x < BrushPenArtwork::kGrainWidth; ++x) {
      const double v = 0.5 + 0.25 * std::sin(x * 0.31 + y * 0.17) + 0.25 * std::sin(x * 0.13 - y * 0.41 + 1.0);
      // Values below 0.2 become 0, so the smallest other byte is 51.
      art->g_brushPenGrainPtn[y * BrushPenArtwork::kGrainWidth + x] =
          v < 0.2 ? 0 : static_cast<uint8_t>(std::lround(std::min(1.0, v) * 255.0));
    }
  }
  return art;
}

}  // namespace

const BrushPenArtwork& GetBrushPenArtwork() {
  static const BrushPenArtwork* const art = build();
  return *art;
}

}  // namespace Quill
