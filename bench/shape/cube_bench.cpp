// The cube fit on 20 lines (a cube whose edges are all drawn in pieces), and the cube and
// predefined-process analyzers on five-unit windows, against the share of the 16 ms frame that the windows of a 10-stroke
// drawing leave each call: 0.25 ms.
#include <benchmark/benchmark.h>

#include "shape/analyzers/composite_cube_analyzer.h"
#include "shape/analyzers/composite_predefined_process_analyzer.h"
#include "shape/analyzers/cube_fit.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_parts_info.h"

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

// One straight part per stroke: the rectangle's sides in three strokes (top and right, bottom, left)
// and the two inner lines.
void BM_PredefinedProcessFiveUnits(benchmark::State& state)
{
    using NRR::RecognitionAlgorithms::ShapePart;
    using NRR::RecognitionAlgorithms::ShapePartsInfo;
    const auto model = [](std::vector<PointF> corners) {
        NRR::RecognitionAlgorithms::ShapePartVector parts;
        for (std::size_t k = 1; k < corners.size(); ++k) {
            ShapePart part(corners, static_cast<int>(k) - 1, static_cast<int>(k));
            part.segment = part.chord;
            parts.push_back(part);
        }
        return ShapePartsInfo(parts, corners, 0, false);
    };
    const std::vector<ShapePartsInfo> window{model({PointF(0, 0), PointF(300, 0), PointF(300, 180)}),
                                             model({PointF(300, 180), PointF(0, 180)}), model({PointF(0, 180), PointF(0, 0)}),
                                             model({PointF(40, 0), PointF(40, 180)}), model({PointF(260, 0), PointF(260, 180)})};
    const NRR::Recognition::RecognitionContext context(160.0f);
    NRR::Recognition::SmartLines::CompositeFlowchartPredefinedProcessAnalyzer analyzer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyzer.analyze(window, context));
    }
    state.SetLabel(analyzer.analyze(window, context) ? "recognised" : "not recognised");
}

// The cube's nine edges in five strokes of straight parts.
void BM_CubeFiveUnits(benchmark::State& state)
{
    using NRR::RecognitionAlgorithms::ShapePart;
    using NRR::RecognitionAlgorithms::ShapePartsInfo;
    const PointF o(300, 300);
    const PointF r0 = o + PointF(-120, 0), r1 = o + PointF(0, 120), r2 = o + PointF(60, -48);
    const PointF q0 = r1 + PointF(60, -48), q1 = r0 + PointF(60, -48), q2 = r0 + PointF(0, 120);
    const auto model = [](std::vector<PointF> corners) {
        NRR::RecognitionAlgorithms::ShapePartVector parts;
        for (std::size_t k = 1; k < corners.size(); ++k) {
            ShapePart part(corners, static_cast<int>(k) - 1, static_cast<int>(k));
            part.segment = part.chord;
            parts.push_back(part);
        }
        return ShapePartsInfo(parts, corners, 0, false);
    };
    const std::vector<ShapePartsInfo> window{model({o, r0, q2}), model({q2, r1, o}), model({r0, q1, r2}),
                                             model({r2, q0, r1}), model({o, r2})};
    const NRR::Recognition::RecognitionContext context(160.0f);
    NRR::Recognition::SmartLines::CompositeCubeAnalyzer analyzer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyzer.analyze(window, context));
    }
    state.SetLabel(analyzer.analyze(window, context) ? "recognised" : "not recognised");
}

BENCHMARK(BM_FitCube20Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CubeFiveUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredefinedProcessFiveUnits)->Unit(benchmark::kMicrosecond);

}  // namespace
