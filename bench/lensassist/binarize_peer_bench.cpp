// The CPU binarization against the adaptive threshold a user would otherwise pick: OpenCV's
// adaptiveThreshold with a mean window (ADAPTIVE_THRESH_MEAN_C, THRESH_BINARY), at the window the
// binarizer's grid uses for each frame size (block = window + 1, odd as OpenCV needs it) and offset 8.
// Both produce a full-resolution binary image from the same page-like frame; ours also writes ARGB.
// The frame sizes are 1280x720, 1920x1080 and 3840x2160. OpenCV runs single-threaded here
// (cv::setNumThreads(0)), as the binarizer does.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

#include "binarize/binarization.h"
#include "binarize/frame_params.h"
#include "binarize/threshold_grid.h"
#include "page_frame.h"

namespace {


void BM_Binarizer(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  const std::vector<uint8_t> gray = pageFrame(width, height);
  std::vector<uint32_t> out(gray.size());
  const lensassist::FrameParams p = lensassist::frameParamsFor(width, height);
  for (auto _ : state) {
    lensassist::ThresholdGrid grid;
    lensassist::buildThresholdGrid(p, gray.data(), grid);
    lensassist::MeanStdv_Binarize(grid, gray.data(), out.data(), width, height, lensassist::fValK, p.step, p.winWid,
                                  p.winHei, 0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["window"] = p.winWid;
}

void BM_OpenCvAdaptiveMean(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  std::vector<uint8_t> gray = pageFrame(width, height);
  const lensassist::FrameParams p = lensassist::frameParamsFor(width, height);
  cv::setNumThreads(0);
  const cv::Mat in(height, width, CV_8UC1, gray.data());
  cv::Mat out(height, width, CV_8UC1);
  for (auto _ : state) {
    cv::adaptiveThreshold(in, out, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, p.winWid + 1, 8);
    benchmark::DoNotOptimize(out.data);
    benchmark::ClobberMemory();
  }
  state.counters["window"] = p.winWid;
}

void frameSizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 720})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Binarizer)->Apply(frameSizes);
BENCHMARK(BM_OpenCvAdaptiveMean)->Apply(frameSizes);

}  // namespace

BENCHMARK_MAIN();
