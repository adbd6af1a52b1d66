// NV21 to RGB with BT.601 studio-range coefficients scaled by 1024 (1.164 -> 1192, 1.596 -> 1634,
// 0.813 -> 833, 0.391 -> 400, 2.018 -> 2066).
#include "nv21_to_rgb.h"

namespace lensassist {
namespace {

// The 18-bit intermediate (8 bits of colour, 10 of fraction) clamped and scaled back to 8 bits.
uint8_t toByte(int32_t value_Q10) {
  if (value_Q10 < 0) value_Q10 = 0;
  if (value_Q10 > 262143) value_Q10 = 262143;
  return static_cast<uint8_t>(value_Q10 >> 10);
}

}  // namespace

int64_t nv21FrameBytes(int32_t width, int32_t height) {
  const int64_t w = width, h = height;
  return w * h + w * ((h + 1) / 2) + (w & 1);
}

void NvsLib_YUV420ToRGB_UChar(const uint8_t* nv21, uint8_t* rgb, int32_t width, int32_t height) {
  const int64_t frameSize = static_cast<int64_t>(width) * height;
  for (int32_t k = 0; k < height; ++k) {
    const uint8_t* y = nv21 + static_cast<int64_t>(k) * width;
    const uint8_t* chroma = nv21 + frameSize + static_cast<int64_t>(width) * (k >> 1);
    uint8_t* out = rgb + static_cast<int64_t>(k) * width * 3;
    int32_t v = 0, u = 0;
    for (int32_t l = 0; l < width; ++l) {
      if ((l & 1) == 0) {
        v = chroma[l] - 128;  // V first, then U
        u = chroma[l + 1] - 128;
      }
      const int32_t luma = y[l] - 16;
      const int32_t y_Q10 = 1192 * (luma > 0 ? luma : 0);
      out[3 * l] = toByte(y_Q10 + 1634 * v);
      out[3 * l + 1] = toByte(y_Q10 - 833 * v - 400 * u);
      out[3 * l + 2] = toByte(y_Q10 + 2066 * u);
    }
  }
}

}  // namespace lensassist
