// The projection of a GL object drawing into one tile: geometry in bitmap coordinates is moved by the
// tile's offset and mapped onto the tile's clip space (canvas y grows with GL rows).
#ifndef PENBRUSH_FRAMEWORK_TILE_PROJECTION_H
#define PENBRUSH_FRAMEWORK_TILE_PROJECTION_H

#include <cstdint>
#include <cstring>

#include "platform/penengine/quill_math.h"

namespace Quill {

// O * T: T translates by (-x, -y); O scales by 2 / width and 2 / height, moves by -1, and gives z the
// fixed depth scale -0.009999 (float bits 0xBC23D2D8).
inline Matrix4<float> MakeTileProjection(int x, int y, unsigned width, unsigned height) {
  const uint32_t depthBits = 0xBC23D2D8u;
  float depth;
  std::memcpy(&depth, &depthBits, sizeof depth);
  Matrix4<float> ortho;
  ortho.at(0, 0) = 2.0f / static_cast<float>(width);
  ortho.at(1, 1) = 2.0f / static_cast<float>(height);
  ortho.at(2, 2) = depth;
  ortho.at(0, 3) = -1.0f;
  ortho.at(1, 3) = -1.0f;
  ortho.at(2, 3) = -0.0f;
  ortho.at(3, 3) = 1.0f;
  Matrix4<float> translate;
  translate.identitySelf();
  translate.at(0, 3) = static_cast<float>(-x);
  translate.at(1, 3) = static_cast<float>(-y);
  return ortho * translate;
}

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_TILE_PROJECTION_H
