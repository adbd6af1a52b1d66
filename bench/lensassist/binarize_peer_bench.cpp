// The CPU binarization against what a user would otherwise build from OpenCV, at 1280x720, 1920x1080
// and 3840x2160 on the same page-like frame, OpenCV single-threaded (cv::setNumThreads(0)) as the
// binarizer is:
//   - OpenCvGridScheme: the binarizer's own scheme from OpenCV primitives: one sample per cell
//     (nearest-neighbour resize), box filters of the window over the samples' deviations and their
//     squares (mirrored border), the same local-mean/local-deviation threshold per cell, a bilinear
//     upscale of the 8-bit thresholds to the frame, and a compare into an 8-bit mask. This does less
//     than ours (one byte a pixel against four), and is the peer the goal is set against.
//   - OpenCvGridSchemeArgb: the same with the mask turned into 32-bit pixels (GRAY2BGRA), the output
//     ours writes.
//   - OpenCvAdaptiveMean: adaptiveThreshold with a per-pixel mean window (ADAPTIVE_THRESH_MEAN_C,
//     THRESH_BINARY) of the grid's window + 1 (odd as OpenCV needs it), offset 8.
// Run with --benchmark_enable_random_interleaving=true so that ours and the peers share the load.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

#include "lensassist/binarize/binarization.h"
#include "lensassist/binarize/frame_params.h"
#include "lensassist/binarize/threshold_grid.h"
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

// The grid scheme from OpenCV primitives; argb adds the conversion to 32-bit pixels.
void gridScheme(benchmark::State& state, bool argb) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  std::vector<uint8_t> gray = pageFrame(width, height);
  const lensassist::FrameParams p = lensassist::frameParamsFor(width, height);
  cv::setNumThreads(0);
  const cv::Mat in(height, width, CV_8UC1, gray.data());
  const int32_t nw = p.nWidthStep, nh = p.nHeightStep, ws = p.winWidStep;
  const cv::Mat cells = in(cv::Rect(p.step_2, p.step_2, nw * p.step - p.step_2, nh * p.step - p.step_2));
  cv::Mat samples, d, d2, mean, meanSq, var, s, threshold, threshold8, full, mask, out;
  const float k = lensassist::fValK;
  for (auto _ : state) {
    const float average = lensassist::ImageAveragingStep(gray.data(), width, height, p.step > 7 ? 2 * p.step : 8);
    cv::resize(cells, samples, cv::Size(nw, nh), 0, 0, cv::INTER_NEAREST);
    samples.convertTo(d, CV_32F, 1.0, -average);
    cv::multiply(d, d, d2);
    cv::boxFilter(d, mean, CV_32F, cv::Size(ws, ws), cv::Point(-1, -1), true, cv::BORDER_REFLECT);
    cv::boxFilter(d2, meanSq, CV_32F, cv::Size(ws, ws), cv::Point(-1, -1), true, cv::BORDER_REFLECT);
    cv::multiply(mean, mean, var);
    cv::subtract(meanSq, var, var);
    double rmax = 0;
    cv::minMaxLoc(var, nullptr, &rmax);
    var.convertTo(var, CV_32F, rmax > 0 ? 1.0 / rmax : 0.0);
    cv::sqrt(var, s);
    s.convertTo(s, CV_32F, k, 1.0 - k);  // 1 + k (s - 1)
    cv::add(mean, cv::Scalar(average), mean);
    cv::multiply(mean, s, threshold);
    threshold.convertTo(threshold8, CV_8U);
    cv::resize(threshold8, full, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    cv::compare(in, full, mask, cv::CMP_GT);
    if (argb) {
      cv::cvtColor(mask, out, cv::COLOR_GRAY2BGRA);
      benchmark::DoNotOptimize(out.data);
    }
    benchmark::DoNotOptimize(mask.data);
    benchmark::ClobberMemory();
  }
  state.counters["window"] = p.winWid;
}

void BM_OpenCvGridScheme(benchmark::State& state) { gridScheme(state, false); }
void BM_OpenCvGridSchemeArgb(benchmark::State& state) { gridScheme(state, true); }

void frameSizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 720})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Binarizer)->Apply(frameSizes);
BENCHMARK(BM_OpenCvGridScheme)->Apply(frameSizes);
BENCHMARK(BM_OpenCvGridSchemeArgb)->Apply(frameSizes);
BENCHMARK(BM_OpenCvAdaptiveMean)->Apply(frameSizes);

}  // namespace

BENCHMARK_MAIN();
