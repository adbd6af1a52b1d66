// The cube fit on 20 lines (a cube whose edges are all drawn in pieces), against the share
// of the 16 ms frame that the windows of a 10-stroke drawing leave each call: 0.25 ms.
#include <benchmark/benchmark.h>

#include "analyzers/cube_fit.h"

namespace {

using NRR::Line;
using NRR::PointF;

// The nine edges of a cube about (300, 300): the two edges from the centre along the front face in
// three pieces, every other edge in two.
std::vector<Line> twentyLines()
{
    const PointF o(300, 300);
    const PointF v[3] = {PointF(-120, 0), PointF(0, 120), PointF(60, -48)};
    std::vector<Line> edges;
    for (int i = 0; i < 3; ++i) {
        edges.emplace_back(o, o + v[i]);
        edges.emplace_back(o + v[(i + 1) % 3], o + v[(i + 1) % 3] + v[i]);
        edges.emplace_back(o + v[(i + 2) % 3] + v[i], o + v[(i + 2) % 3]);
    }
    std::vector<Line> lines;
    for (int k = 0; k < 9; ++k) {
        const Line& e = edges[static_cast<std::size_t>(k)];
        const int pieces = k == 0 || k == 3 ? 3 : 2;
        for (int p = 0; p < pieces; ++p) {
            lines.emplace_back(e.p1 + (e.p2 - e.p1) * (static_cast<float>(p) / pieces),
                               e.p1 + (e.p2 - e.p1) * (static_cast<float>(p + 1) / pieces));
        }
    }
    return lines;
}

void BM_FitCube20Lines(benchmark::State& state)
{
    const std::vector<Line> lines = twentyLines();
    NRR::PointFVector out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NRR::Recognition::SmartLines::fitCube(lines, out));
    }
    state.SetLabel(lines.size() == 20 && NRR::Recognition::SmartLines::fitCube(lines, out) ? "20 lines, fitted"
                                                                                           : "not fitted");
}

BENCHMARK(BM_FitCube20Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
