// GetContour per stroke for each contour style, on wavy pen strokes of about 300 and 2,000 pixels
// (points about 6 pixels apart, as a pen samples them). A typical stroke should take a small part
// of a 60 Hz frame (16.7 ms) on one core; the frame itself is the baseline to compare against.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bound_engine_block.h"
#include "calligraphy/contour/contour_style_drawing.h"
#include "calligraphy/engine/engine_block.h"

namespace {

// A stroke wandering right with a gentle wave, about length pixels long.
std::vector<ssTagPOINT> penStroke(int length) {
  std::vector<ssTagPOINT> s;
  double x = 200, y = 400, travelled = 0;
  for (int i = 0; travelled < length; ++i) {
    const double a = 0.6 * std::sin(i / 9.0);
    x += 6 * std::cos(a);
    y += 6 * std::sin(a);
    travelled += 6;
    s.push_back({int(x), int(y), 0.0f, 0.0f});
  }
  return s;
}

void BM_GetContour(benchmark::State& state) {
  BoundEngineBlock block;
  const int style = int(state.range(0)), length = int(state.range(1));
  ContourStyleSetup setup;
  SetUpContourStyle(setup, style, 100, 30, 38);
  std::vector<ssTagPOINT> stroke = penStroke(length);
  int outputCount = 0;
  for (auto _ : state) {
    Outpoint out;
    setup.creator->GetContour(stroke.data(), int(stroke.size()), 30.0f, out, false);
    outputCount = out.outputCount;
    benchmark::DoNotOptimize(out.outputPoints.data);
  }
  state.counters["outputPoints"] = outputCount;
  state.counters["strokePoints"] = double(stroke.size());
}
BENCHMARK(BM_GetContour)->ArgsProduct({{34, 35, 36, 37, 38}, {300, 2000}})->Unit(benchmark::kMicrosecond);

// The budget: one 60 Hz frame, spent doing nothing but waiting.
void BM_Baseline_Frame60Hz(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1.0 / 60.0);
}
BENCHMARK(BM_Baseline_Frame60Hz)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
