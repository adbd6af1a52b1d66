// How GetContour's time grows with the stroke: scribbles (a pen wandering in an 80-pixel box, its
// border crossing itself at every turn), tangles (a pen rubbed to and fro over one spot, crossing
// itself far more often), cross-out zigzags and plain strokes of 100 to 4,000 points, in every
// contour style with the pen width and width variation of the built style database. The budget is
// one 60 Hz frame (16.7 ms, the baseline below): a stroke drawn while the pen moves must be
// outlined within it. outputPoints shows that an outline was drawn.
//
//   taskset -c 3 build/<dir>/bench/inkcalli_contour_growth_bench --benchmark_filter=scribble
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// scratchMiB is the most large scratch memory held at once since the engine block was bound.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bound_engine_block.h"
#include "contour/contour_style_drawing.h"
#include "engine/scratch_heap.h"
#include "engine/engine_block.h"
#include "stroke_shapes.h"

namespace {

void BM_Contour(benchmark::State& state, StrokeShape shape, int n, ContourStyleParams style) {
  BoundEngineBlock block;
  ContourStyleSetup setup;
  SetUpContourStyle(setup, style.styleId, style.p4, style.p5, kStrokePixelDensity);
  std::vector<ssTagPOINT> stroke = MakeStroke(shape, n, uint32_t(n));
  int outputCount = 0;
  for (auto _ : state) {
    Outpoint out;
    setup.creator->GetContour(stroke.data(), n, float(style.p5), out, false);
    outputCount = out.outputCount;
    benchmark::DoNotOptimize(out.outputPoints.data);
  }
  state.counters["outputPoints"] = outputCount;
  // The most scratch memory held at once (kept free or in use): what the process keeps after such a stroke.
  state.counters["scratchMiB"] = double(GetContourScratchFigures().highWaterBytes) / double(1 << 20);
}

// Names read shape/points/style, e.g. "Contour/scribble/1000/style:36".
const int kRegistered = [] {
  for (StrokeShape shape : {StrokeShape::kScribble, StrokeShape::kTangle, StrokeShape::kZigzag, StrokeShape::kPlain})
    for (int n : {100, 250, 500, 1000, 2000, 4000})
      for (const ContourStyleParams& style : kContourStyles) {
        const std::string name = std::string("Contour/") + StrokeShapeName(shape) + "/" + std::to_string(n) +
                                 "/style:" + std::to_string(style.styleId);
        benchmark::RegisterBenchmark(name.c_str(), BM_Contour, shape, n, style)->Unit(benchmark::kMillisecond);
      }
  return 0;
}();

// The budget: one 60 Hz frame, spent doing nothing but waiting.
void BM_Baseline_Frame60Hz(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1.0 / 60.0);
}
BENCHMARK(BM_Baseline_Frame60Hz)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
