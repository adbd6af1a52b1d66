// Speed of the CPU binarization on a 1920 x 1080 frame against, in the same run, the classic adaptive
// threshold: a per-pixel box-filter mean over the same 128 x 128 window from a full-resolution
// integral image, minus a constant. Goal: no slower than that baseline and under 5 ms per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "lensassist/binarize/binarization.h"
#include "lensassist/binarize/frame_params.h"
#include "lensassist/binarize/threshold_grid.h"
#include "page_frame.h"

namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080;

// A page-like frame: bright background with a gradient, dark strokes and noise.
std::vector<uint8_t> pageFrame() { return ::pageFrame(kWidth, kHeight); }

void BM_MeanStdvBinarize(benchmark::State& state) {
  const std::vector<uint8_t> gray = pageFrame();
  std::vector<uint32_t> out(gray.size());
  const lensassist::FrameParams p = lensassist::frameParamsFor(kWidth, kHeight);
  for (auto _ : state) {
    lensassist::ThresholdGrid grid;
    lensassist::buildThresholdGrid(p, gray.data(), grid);
    lensassist::MeanStdv_Binarize(grid, gray.data(), out.data(), kWidth, kHeight, lensassist::fValK, p.step,
                                  p.winWid, p.winHei, 0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MeanStdvBinarize)->Unit(benchmark::kMillisecond);

// The grid alone: the part the GPU path does on the CPU before uploading.
void BM_ThresholdGridAndImage(benchmark::State& state) {
  const std::vector<uint8_t> gray = pageFrame();
  const lensassist::FrameParams p = lensassist::frameParamsFor(kWidth, kHeight);
  for (auto _ : state) {
    lensassist::ThresholdGrid grid;
    lensassist::buildThresholdGrid(p, gray.data(), grid);
    auto image = lensassist::getThresholdImage(grid, kWidth, kHeight, lensassist::fValK, p.step, p.winWid, p.winHei);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_ThresholdGridAndImage)->Unit(benchmark::kMillisecond);

// Baseline: every pixel compared with the mean of the 128 x 128 window around it (clipped to the
// frame) minus 8, the mean taken from a full-resolution integral image.
void BM_BoxMeanThresholdBaseline(benchmark::State& state) {
  const std::vector<uint8_t> gray = pageFrame();
  std::vector<uint32_t> out(gray.size());
  const int32_t half = 64, stride = kWidth + 1;
  std::vector<uint32_t> integral(static_cast<size_t>(stride) * (kHeight + 1));
  for (auto _ : state) {
    for (int32_t i = 0; i < kHeight; ++i) {
      uint32_t rowSum = 0;
      const uint8_t* g = gray.data() + static_cast<size_t>(i) * kWidth;
      uint32_t* above = integral.data() + static_cast<size_t>(i) * stride;
      uint32_t* row = above + stride;
      for (int32_t j = 0; j < kWidth; ++j) {
        rowSum += g[j];
        row[j + 1] = above[j + 1] + rowSum;
      }
    }
    for (int32_t i = 0; i < kHeight; ++i) {
      const int32_t top = i - half < 0 ? 0 : i - half, bottom = i + half > kHeight ? kHeight : i + half;
      const uint32_t* t = integral.data() + static_cast<size_t>(top) * stride;
      const uint32_t* b = integral.data() + static_cast<size_t>(bottom) * stride;
      const uint8_t* g = gray.data() + static_cast<size_t>(i) * kWidth;
      uint32_t* o = out.data() + static_cast<size_t>(i) * kWidth;
      for (int32_t j = 0; j < kWidth; ++j) {
        const int32_t left = j - half < 0 ? 0 : j - half, right = j + half > kWidth ? kWidth : j + half;
        const uint32_t sum = b[right] - b[left] - t[right] + t[left];
        const int32_t area = (bottom - top) * (right - left);
        o[j] = static_cast<int32_t>(g[j]) * area > static_cast<int32_t>(sum) - 8 * area ? 0xFF000000u : 0xFFFFFFFFu;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BoxMeanThresholdBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
