// The stamp textures that a brush makes once, at load: size x size RGBA texels in rows. Each texel is
// written from its distance to the texture's centre, in stamp radii (1 at the texture's edge), and a
// byte of grain from a xorshift generator that starts at the brush's seed, so that every load makes
// the same texture.
#ifndef PENBRUSH_FRAMEWORK_STAMP_PATTERN_H
#define PENBRUSH_FRAMEWORK_STAMP_PATTERN_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quill {

// texel(r, grain, rgba) writes the four bytes of the texel at distance r, grain being 0 to 255.
template <class Texel>
std::vector<uint8_t> MakeStampPattern(int size, uint32_t seed, Texel texel) {
  std::vector<uint8_t> texels(static_cast<size_t>(size) * size * 4);
  uint32_t grain = seed;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      grain ^= grain << 13;
      grain ^= grain >> 17;
      grain ^= grain << 5;
      const double dx = (x + 0.5) / (size / 2.0) - 1, dy = (y + 0.5) / (size / 2.0) - 1;
      texel(std::sqrt(dx * dx + dy * dy), grain & 0xFFu, &texels[(static_cast<size_t>(y) * size + x) * 4]);
    }
  }
  return texels;
}

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_STAMP_PATTERN_H
