// The composite arrows analyzer on five-unit windows of 18 parts, the most it takes: a double arrow
// whose shaft is drawn in 14 bent pieces over two strokes, one head drawn as two strokes, and a
// scribble of 18 unrelated lines. The budget per window is 0.25 ms, so that the composite windows of a 10-stroke
// drawing fit one frame; the baseline in the same run is that budget spent as a busy wait.
#include <chrono>
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "shape/analyzers/composite_arrows_analyzer.h"
#include "shape/geometry/shape_parts_info.h"

namespace {

using NRR::Line;
using NRR::PointF;
using namespace NRR::Recognition;
using NRR::RecognitionAlgorithms::ShapePart;
using NRR::RecognitionAlgorithms::ShapePartsInfo;
using NRR::RecognitionAlgorithms::ShapePartVector;

ShapePart straight(const PointF& a, const PointF& b)
{
    ShapePart part;
    part.chord = Line(a, b);
    part.segment = part.chord;
    return part;
}

ShapePartsInfo unit(const ShapePartVector& parts) { return ShapePartsInfo(parts, {}, 0, false); }

std::vector<ShapePartsInfo> arrowWindow()
{
    ShapePartVector first;
    ShapePartVector second;
    PointF at(0, 0);
    for (int k = 0; k < 14; ++k) {
        const float a = static_cast<float>((k % 2 == 0 ? 1.0 : -1.0) * M_PI / 180.0);
        const PointF next = at + PointF(std::cos(a), std::sin(a)) * 25.0f;
        (k < 7 ? first : second).push_back(straight(at, next));
        at = next;
    }
    const PointF tip = at;
    return {unit(first), unit(second),
            unit({straight(tip + PointF(-60, 40), tip)}), unit({straight(tip, tip + PointF(-60, -40))}),
            unit({straight(PointF(60, 40), PointF(0, 0)), straight(PointF(0, 0), PointF(60, -40))})};
}

std::vector<ShapePartsInfo> scribbleWindow()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0.0f, 400.0f);
    std::vector<ShapePartsInfo> window;
    const int parts[] = {4, 4, 4, 3, 3};
    for (int count : parts) {
        ShapePartVector unitParts;
        for (int k = 0; k < count; ++k) {
            unitParts.push_back(straight(PointF(coordinate(random), coordinate(random)), PointF(coordinate(random), coordinate(random))));
        }
        window.push_back(unit(unitParts));
    }
    return window;
}

void runAnalyzer(benchmark::State& state, const std::vector<ShapePartsInfo>& window)
{
    const RecognitionContext context(160.0f);
    SmartLines::CompositeArrowsAnalyzer analyzer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyzer.analyze(window, context));
    }
    const RecognitionItemPtr item = analyzer.analyze(window, context);
    state.SetLabel(item ? shapeTypeName(item->getShapeInfos().front().getShapeType()) : "none");
}

void BM_ArrowsArrowWindow18Parts(benchmark::State& state) { runAnalyzer(state, arrowWindow()); }
void BM_ArrowsScribbleWindow18Parts(benchmark::State& state) { runAnalyzer(state, scribbleWindow()); }

// The baseline: the 0.25 ms budget of one window.
void BM_ArrowsWindowBudget(benchmark::State& state)
{
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(250);
        while (std::chrono::steady_clock::now() < end) {
        }
    }
}

}  // namespace

BENCHMARK(BM_ArrowsArrowWindow18Parts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrowsScribbleWindow18Parts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrowsWindowBudget)->Unit(benchmark::kMicrosecond);
