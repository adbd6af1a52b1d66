// The test frame of the binarizer benchmarks: a bright page with a gradient, dark strokes and noise.
#ifndef BENCH_LENSASSIST_PAGE_FRAME_H
#define BENCH_LENSASSIST_PAGE_FRAME_H

#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> pageFrame(int32_t width, int32_t height) {
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height);
  uint32_t state = 1;
  for (int32_t i = 0; i < height; ++i) {
    for (int32_t j = 0; j < width; ++j) {
      state = state * 1664525u + 1013904223u;
      int value = 170 + static_cast<int>(40.0 * std::sin(j / 137.0 + i / 93.0)) + static_cast<int>(state >> 28) - 8;
      if ((j / 5 + i / 9) % 11 == 0) value = 40;
      frame[static_cast<size_t>(i) * width + j] = static_cast<uint8_t>(value);
    }
  }
  return frame;
}

#endif  // BENCH_LENSASSIST_PAGE_FRAME_H
