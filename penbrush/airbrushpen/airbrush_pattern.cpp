// Generating the spray image once, at load.
#include "airbrush_pattern.h"

#include <cmath>
#include <vector>

namespace Quill {
namespace {

constexpr int kSize = kAirBrushPatternSize;

std::vector<uint8_t> makePattern() {
  std::vector<uint8_t> texels(static_cast<size_t>(kSize) * kSize * 4);
  uint32_t grain = 0x9E3779B9u;  // xorshift state: the same grain every time
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      grain ^= grain << 13;
      grain ^= grain >> 17;
      grain ^= grain << 5;
      // Distance from the centre in stamp radii.
      const double dx = (x + 0.5) / (kSize / 2.0) - 1, dy = (y + 0.5) / (kSize / 2.0) - 1;
      const double r = std::sqrt(dx * dx + dy * dy);
      double density = 0;
      if (r <= 0.1) {
        density = 1.0;
      } else if (r < 1.0) {
        const double t = (r - 0.1) / 0.9;  // 0 at the core, 1 at the rim
        const double falloff = (1 - t) * (1 - t) * (1 + 2 * t) * std::exp(-2.0 * t);
        density = falloff * (0.8 + 0.2 * static_cast<double>(grain & 0xFF) / 255.0);
      }
      uint8_t* texel = &texels[(static_cast<size_t>(y) * kSize + x) * 4];
      texel[0] = texel[1] = texel[2] = 255;
      texel[3] = static_cast<uint8_t>(std::lround(density * 255));
    }
  }
  return texels;
}

const std::vector<uint8_t>& pattern() {
  static const std::vector<uint8_t> texels = makePattern();
  return texels;
}

}  // namespace

const uint8_t* const g_AirBrushPtn = pattern().data();

}  // namespace Quill
