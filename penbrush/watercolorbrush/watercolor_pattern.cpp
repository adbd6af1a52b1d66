// Generating the watercolour stamp pattern once, at load.
#include "watercolor_pattern.h"

#include <cmath>
#include <vector>

namespace Quill {
namespace {

constexpr int kSize = kWaterColorPatternSize;

std::vector<uint8_t> makePattern() {
  std::vector<uint8_t> texels(static_cast<size_t>(kSize) * kSize * 4);
  uint32_t grain = 0x2545F491u;  // xorshift state: the same grain every time
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      grain ^= grain << 13;
      grain ^= grain >> 17;
      grain ^= grain << 5;
      // Distance from the centre in stamp radii (1 at the texture's edge).
      const double dx = (x + 0.5) / (kSize / 2.0) - 1, dy = (y + 0.5) / (kSize / 2.0) - 1;
      const double r = std::sqrt(dx * dx + dy * dy);
      double coverage = r <= 0.9 ? 1.0 : (r < 1.0 ? (1.0 - r) / 0.1 : 0.0);
      double pigment = 0;
      if (r <= 0.5) {
        pigment = 1.0;
      } else if (coverage > 0) {
        const double fade = 1.0 - 0.6 * (r - 0.5) / 0.5;
        pigment = fade * (0.85 + 0.15 * static_cast<double>(grain & 0xFF) / 255.0) * coverage;
      }
      uint8_t* t = &texels[(static_cast<size_t>(y) * kSize + x) * 4];
      t[0] = static_cast<uint8_t>(std::lround(coverage * 255));
      t[1] = static_cast<uint8_t>(std::lround(pigment * 255));
      t[2] = 0;
      t[3] = 255;
    }
  }
  return texels;
}

const std::vector<uint8_t>& pattern() {
  static const std::vector<uint8_t> texels = makePattern();
  return texels;
}

}  // namespace

const uint8_t* const g_penPtn = pattern().data();

}  // namespace Quill
