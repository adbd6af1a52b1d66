// Analytic artwork of the oil brush. Rows run across the brush (v from 0 on the left edge to 1 on the
// right), columns along it; patterns that repeat along the stroke use whole periods per 256 columns.
#include "oilbrush2_artwork.h"

#include <algorithm>
#include <cmath>

namespace Quill {
namespace {

constexpr double kTwoPi = 6.283185307179586;

uint8_t toByte(double value, double low, double high) {
  return static_cast<uint8_t>(std::lround(std::min(high, std::max(low, value))));
}

// Bristle streaks across the brush: a few incommensurate waves give uneven hairs; `along` in turns.
double streaks(double v, double along) {
  return 0.5 * std::sin(kTwoPi * 23.0 * v + 1.3) + 0.3 * std::sin(kTwoPi * 57.0 * v + 0.4 + kTwoPi * along) +
         0.2 * std::sin(kTwoPi * 9.0 * v + kTwoPi * 2.0 * along);
}

OilBrush2Artwork* build() {
  auto* art = new OilBrush2Artwork();
  for (int r = 0; r < 256; ++r) {
    const double v = (r + 0.5) / 256.0;
    art->g_brushMergePtn[r] = toByte(117.0 + 138.0 * (0.5 + 0.5 * std::cos(kTwoPi * (v - 0.5))), 117, 255);
  }
  for (int t = 0; t < 128; ++t) {
    for (int s = 0; s < 256; ++s) {
      const double v = (t + 0.5) / 128.0;
      art->g_strokePtn[t * 256 + s] = toByte(200.0 + 55.0 * streaks(v, s / 256.0), 83, 255);
    }
  }
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const double dx = (x + 0.5) / 128.0 - 1.0, dy = (y + 0.5) / 128.0 - 1.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double body = 0.85 + 0.15 * streaks((dy + 1.0) / 2.0, 0.0);
      const double edge = std::min(1.0, std::max(0.0, (1.0 - r) / 0.15));  // soft rim from r 0.85 to 1
      art->g_pointStrokePtn[y * 256 + x] = toByte(255.0 * body * edge, 0, 255);
    }
  }
  for (int row = 0; row < 256; ++row) {
    for (int column = 0; column < 128; ++column) {
      const double u = (column + 0.5) / 128.0;
      const double across = (row + 0.5) / 128.0 - 1.0;
      // Distance from the tip along the cap, 0 at the tip and 1 where the body begins.
      const double fromTip = u < 0.5 ? u / 0.5 : (1.0 - u) / 0.5;
      const double dist = std::sqrt(across * across + (1.0 - fromTip) * (1.0 - fromTip));
      art->g_strokeCapPtn[row * 128 + column] = toByte(255.0 * (1.0 - (dist - 1.0) / 0.08), 0, 255);
    }
  }
  return art;
}

}  // namespace

const OilBrush2Artwork& GetOilBrush2Artwork() {
  static const OilBrush2Artwork* artwork = build();  // lives as long as the library
  return *artwork;
}

}  // namespace Quill
