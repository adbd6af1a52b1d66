// The self-crossing search on the whole border of a looping handwritten stroke (a run of cursive
// loops swept with the 16-vertex brush), border sizes 1,000 to 8,000 points, against the plain
// search over every pair of non-neighbouring segments. The chain search should grow near-linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bound_engine_block.h"
#include "calligraphy/contour/brush_sweep.h"
#include "calligraphy/contour/polyline_intersection.h"
#include "calligraphy/engine/engine_block.h"

namespace {

// Side 1 then side 2 of the swept stroke, cut to exactly n points.
std::vector<ssTagPOINTf> loopingBorder(int n) {
  Polygon brush{};
  brush.count = 16;
  for (int k = 0; k < 16; ++k) {
    const double a = (16 - k) * 3.14159265358979 / 8.0;
    brush.vertices[k] = {float(std::cos(a)), float(std::sin(a)), 0.0f, 0.0f};
  }
  std::vector<ssTagPOINTf> border;
  for (int points = n / 2;; points += n / 8) {
    std::vector<ssTagPOINT> stroke;
    std::vector<float> widths;
    for (int i = 0; i < points; ++i) {
      const double s = 3.0 * i;
      stroke.push_back({int(100 + 1.2 * s + 30 * std::cos(s / 15)), int(300 + 30 * std::sin(s / 15)), 0.0f, 0.0f});
      widths.push_back(4.0f + 2.0f * float(std::sin(i / 20.0)));
    }
    Border b;
    polylinesToBorder(&b, stroke.data(), points, &brush, widths.data(), 0);
    border.assign(b.side1Points.data, b.side1Points.data + b.side1Count);
    border.insert(border.end(), b.side2Points.data + 1, b.side2Points.data + b.side2Count);
    if (int(border.size()) >= n) break;
  }
  border.resize(size_t(n));
  return border;
}

void BM_SelfCrossings_MonotoneChains(benchmark::State& state) {
  BoundEngineBlock block;
  const int n = int(state.range(0));
  const std::vector<ssTagPOINTf> border = loopingBorder(n);
  std::vector<Line_Intersection_Point> out(static_cast<size_t>(8 * n));
  int found = 0;
  for (auto _ : state) {
    int stored = 0;
    found = getLineSelfIntersectPoint(border.data(), n, out.data(), &stored, 8 * n);
    benchmark::DoNotOptimize(out.data());
  }
  std::vector<Monotone_Chain> chains(static_cast<size_t>(n));
  int chainCount = 0;
  getMonotoneChain(border.data(), n, chains.data(), &chainCount);
  state.counters["crossings"] = found;
  state.counters["chains"] = chainCount;
  state.SetComplexityN(n);
}
BENCHMARK(BM_SelfCrossings_MonotoneChains)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Complexity();

void BM_Baseline_SelfCrossings_AllPairs(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<ssTagPOINTf> border = loopingBorder(n);
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (int i = 0; i + 1 < n; ++i)
      for (int j = i + 2; j + 1 < n; ++j)
        if (is2SegmentCrossing(border.data(), i, i + 1, border.data(), j, j + 1)) ++found;
    benchmark::DoNotOptimize(found);
  }
  state.counters["crossings"] = found;
  state.SetComplexityN(n);
}
BENCHMARK(BM_Baseline_SelfCrossings_AllPairs)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity();

}  // namespace
BENCHMARK_MAIN();
