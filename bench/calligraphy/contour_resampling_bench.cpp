// The contour engine's per-stroke front end: velocity widths and the resampler on a 120-point
// wave of about 600 px (a long handwritten stroke), against a baseline that walks the same
// polyline and places a linearly interpolated sample every 3 px.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bound_engine_block.h"
#include "calligraphy/contour/signature_resampling.h"
#include "calligraphy/contour/stroke_following.h"
#include "calligraphy/engine/engine_block.h"

namespace {

// 120 points 4 px apart in x, from 100 to 576, with y swinging 60 px around 300. The preset width
// of 6 is replaced in the engine benchmark but carried through unchanged by the baseline.
std::vector<ssTagPOINT> wave() {
  std::vector<ssTagPOINT> s;
  for (int i = 0; i < 120; ++i)
    s.push_back({100 + 4 * i, int(300 + 60 * std::sin(i / 9.0)), 6.0f, 0.0f});
  return s;
}

void BM_VelocityWidthsAndResampling(benchmark::State& state) {
  BoundEngineBlock block;
  std::vector<ssTagPOINT> stroke = wave();
  std::vector<Point2us> list;
  for (const ssTagPOINT& p : stroke) list.push_back({uint16_t(p.x), uint16_t(p.y)});
  // Two marker entries close the list, making 122 entries, or 488 bytes at the four bytes each
  // that CalWidth is told.
  list.push_back({0xFFFF, 0});
  list.push_back({0xFFFF, 0xFFFF});
  std::vector<ssTagPOINT> out(4096);
  for (auto _ : state) {
    // The widths live in static state, so every iteration resets it first. CalWidth must then run
    // before the copy, and the copy before the resampler, which takes its widths from stroke.
    RealTimeStrokeFollowing::reset(8.0f);
    RealTimeStrokeFollowing::CalWidth(reinterpret_cast<const uint8_t*>(list.data()), int(list.size()) * 4, false,
                                      nullptr, 30.0f, 38);
    for (size_t i = 0; i < stroke.size(); ++i) stroke[i].width = RealTimeStrokeFollowing::mWidth.data[i];
    int count = 0;
    SignatureResampling(stroke.data(), int(stroke.size()), out.data(), count, 4096, 2);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_VelocityWidthsAndResampling);

void BM_Baseline_LinearResamplingEvery3px(benchmark::State& state) {
  const std::vector<ssTagPOINT> stroke = wave();
  std::vector<ssTagPOINT> out(4096);
  for (auto _ : state) {
    int count = 0;
    float carry = 0.0f;
    for (size_t i = 1; i < stroke.size(); ++i) {
      const float dx = float(stroke[i].x - stroke[i - 1].x), dy = float(stroke[i].y - stroke[i - 1].y);
      const float len = std::sqrt(dx * dx + dy * dy);
      // carry is how far into this segment the first sample falls. Nothing checks count against
      // the buffer: segments stay under 9 px, so the wave yields fewer than 400 samples.
      for (float d = carry; d < len; d += 3.0f) {
        const float t = d / len;
        out[count++] = {int(stroke[i - 1].x + t * dx), int(stroke[i - 1].y + t * dy), stroke[i].width, 0.0f};
      }
      // Keeps the 3 px spacing across corners. With carry 0 and len 5, samples fall at 0 and 3,
      // and the next is due 1 px into the following segment: fmod(-5, 3) is -2, and adding 3 gives
      // 1.
      carry = std::fmod(carry - len, 3.0f);
      if (carry < 0) carry += 3.0f;
    }
    benchmark::DoNotOptimize(count);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_LinearResamplingEvery3px);

}  // namespace

BENCHMARK_MAIN();
