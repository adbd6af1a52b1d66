// A direct, slow statement of the binarizer for tests: every window sum is added up sample by sample
// from the mirrored sample positions, with no integral images, so the fast code has something
// independent to be checked against. Also makes the test frames.
#ifndef LENSASSIST_TESTS_BINARIZER_REFERENCE_H
#define LENSASSIST_TESTS_BINARIZER_REFERENCE_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "lensassist/binarize/frame_params.h"

namespace lensassist_test {

using lensassist::FrameParams;

struct Frame {
  int32_t width, height;
  std::vector<uint8_t> pixels;
  uint8_t at(int32_t row, int32_t column) const { return pixels[static_cast<size_t>(row) * width + column]; }
};

// A page-like frame: a bright background with a slow gradient, dark strokes and a little noise, so
// local thresholds differ from cell to cell.
inline Frame pageFrame(int32_t width, int32_t height, uint32_t seed = 1) {
  Frame f{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  uint32_t state = seed;
  for (int32_t i = 0; i < height; ++i) {
    for (int32_t j = 0; j < width; ++j) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>(state >> 28) - 8;
      int value = 170 + static_cast<int>(40.0 * std::sin(j / 37.0 + i / 53.0)) + noise;
      if ((j / 3 + i / 5) % 7 == 0 || (i % 13 == 2 && j % 11 < 6)) value = 35 + noise;
      f.pixels[static_cast<size_t>(i) * width + j] = static_cast<uint8_t>(value);
    }
  }
  return f;
}

// Noise over the whole gray range in blocks of random size, so windows see negative and positive
// deviation sums of every size and cells straddle dark and bright.
inline Frame noiseFrame(int32_t width, int32_t height, uint32_t seed) {
  Frame f{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  uint32_t state = seed;
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  const int32_t block = 1 + static_cast<int32_t>(next() >> 27);
  for (int32_t i = 0; i < height; ++i)
    for (int32_t j = 0; j < width; ++j) {
      const uint32_t cell = static_cast<uint32_t>((i / block) * 7919 + (j / block)) * 2654435761u ^ seed;
      const int32_t base = static_cast<int32_t>(cell >> 24);
      const int32_t noise = static_cast<int32_t>(next() >> 28) - 8;
      const int32_t value = base + noise;
      f.pixels[static_cast<size_t>(i) * width + j] = static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
  return f;
}

inline Frame uniformFrame(int32_t width, int32_t height, uint8_t value) {
  return Frame{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, value)};
}

inline int32_t clampInt(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

// Pixel column sampled by padded grid column g: cell centres inside, mirror images of the centres
// about the first and last pixel columns outside (kept on the frame when it is narrower than that).
inline int32_t sampleColumn(const FrameParams& p, int32_t g) {
  const int32_t k = g - p.padWidStep;
  int32_t column;
  if (k < 0) {
    column = -1 - (k * p.step + p.step_2);  // the centre lies left of column 0
  } else if (k < p.nWidthStep) {
    column = k * p.step + p.step_2;
  } else {
    column = (p.nWidth - 1) - ((k - p.nWidthStep) * p.step + p.step_2);
  }
  return clampInt(column, 0, p.nWidth - 1);
}

// Pixel row sampled by padded grid row g: whole cell rows mirrored about the first and last cell rows
// (kept on the frame when it has fewer cell rows than the padding).
inline int32_t sampleRow(const FrameParams& p, int32_t g) {
  int32_t r = g - p.padHeiStep;
  if (r < 0) {
    r = -1 - r;
  } else if (r >= p.nHeightStep) {
    r = 2 * p.nHeightStep - 1 - r;
  }
  return clampInt(r, 0, p.nHeightStep - 1) * p.step + p.step_2;
}

struct ReferenceGrid {
  float averageFloat = 0;
  int32_t averageInt = 0;
  std::vector<int64_t> mean;      // window sums of d per cell
  std::vector<uint32_t> stdv;     // V per cell
  uint32_t rmax = 0;
};

inline ReferenceGrid referenceGrid(const FrameParams& p, const Frame& f) {
  ReferenceGrid g;
  const int32_t t = p.step > 7 ? 2 * p.step : 8;
  int64_t sum = 0, samples = 0;
  for (int32_t i = 0; i < f.height; i += t)
    for (int32_t j = 0; j < f.width; j += t) sum += f.at(i, j), ++samples;
  // Frames narrower or lower than t have no whole (H / t) x (W / t) divisor: use the sample count.
  const int64_t divisor = (f.height / t) * (f.width / t);
  g.averageFloat = static_cast<float>(sum) / static_cast<float>(divisor != 0 ? divisor : samples);
  g.averageInt = static_cast<int32_t>(g.averageFloat + 0.5f);
  const int32_t ws = p.winWidStep;
  for (int32_t y = 0; y < p.nHeightStep; ++y) {
    for (int32_t x = 0; x < p.nWidthStep; ++x) {
      int64_t s1 = 0, s2 = 0;
      for (int32_t a = 1; a <= ws; ++a) {
        for (int32_t b = 1; b <= ws; ++b) {
          const int64_t d = f.at(sampleRow(p, y + a), sampleColumn(p, x + b)) - g.averageInt;
          s1 += d;
          s2 += d * d;
        }
      }
      const int64_t m = s1 / ws;  // C++ division truncates toward zero, as the grid's does
      const uint32_t v = static_cast<uint32_t>(s2 - m * m);
      g.mean.push_back(s1);
      g.stdv.push_back(v);
      if (v > g.rmax) g.rmax = v;
    }
  }
  return g;
}

// T of cell i: mean = M / n + average in float, s = sqrt(V / Rmax), T = mean (1 + 0.25 (s - 1)).
inline double referenceThreshold(const FrameParams& p, const ReferenceGrid& g, size_t i) {
  const float invN = 1.0f / static_cast<float>(p.winWidStep * p.winHeiStep);
  const float mean = static_cast<float>(g.mean[i]) * invN + g.averageFloat;
  const float ratio = static_cast<float>(g.stdv[i]) * (1.0f / static_cast<float>(g.rmax));
  return static_cast<double>(mean) * (1.0 + 0.25 * (std::sqrt(static_cast<double>(ratio)) - 1.0));
}

// The threshold image: one byte per whole cell (0 for a uniform frame), plus a copy of the last row
// when the height is not a multiple of the step.
inline std::vector<uint8_t> referenceThresholdImage(const FrameParams& p, const ReferenceGrid& g) {
  std::vector<uint8_t> image;
  for (size_t i = 0; i < g.mean.size(); ++i) {
    const double t = g.rmax == 0 ? 0.0 : referenceThreshold(p, g, i);
    image.push_back(t <= 0 ? 0 : (t >= 255 ? 255 : static_cast<uint8_t>(t)));
  }
  if (p.nHeight % p.step != 0)
    for (int32_t x = 0; x < p.nWidthStep; ++x)
      image.push_back(image[static_cast<size_t>(p.nHeightStep - 1) * p.nWidthStep + x]);
  return image;
}

}  // namespace lensassist_test

#endif  // LENSASSIST_TESTS_BINARIZER_REFERENCE_H
