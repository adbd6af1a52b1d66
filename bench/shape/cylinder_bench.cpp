// The composite cylinder analyzer on a window of four units (two sides, a closed top, a closed
// bottom: the smallest drawing of the fused cylinder), against the share of the 16 ms frame that
// the windows of a 10-stroke drawing leave each call: 0.25 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "shape/analyzers/composite_cylinder_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_parts_info.h"
#include "shape/geometry/shape_type.h"

namespace {

using NRR::PointF;
using NRR::RecognitionAlgorithms::ShapePart;
using NRR::RecognitionAlgorithms::ShapePartsInfo;

// A stroke of one straight part from a to b.
ShapePartsInfo straight(PointF a, PointF b)
{
    NRR::PointFVector points;
    for (int k = 0; k <= 10; ++k) points.push_back(a + (b - a) * (k / 10.0f));
    ShapePart part(points, 0, 10);
    part.segment = part.chord;
    return ShapePartsInfo({part}, points, 0, false);
}

// A stroke of one arc of the ellipse about (cx, cy) with semi-axes a, b, from t0 to t1 degrees.
ShapePartsInfo arc(float cx, float cy, float a, float b, float t0, float t1)
{
    NRR::PointFVector points;
    for (int k = 0; k <= 40; ++k) {
        const double t = (t0 + (t1 - t0) * k / 40.0) * M_PI / 180.0;
        points.emplace_back(static_cast<float>(cx + a * std::cos(t)), static_cast<float>(cy + b * std::sin(t)));
    }
    ShapePart part(points, 0, 40);
    part.arc = NRR::EllipticArc(testhelpers::axesEllipse(cx, cy, a, b), static_cast<float>(t0 * M_PI / 180.0),
                                static_cast<float>((t1 - t0) * M_PI / 180.0));
    return ShapePartsInfo({part}, points, 0, false);
}

void BM_CylinderFourUnits(benchmark::State& state)
{
    const std::vector<ShapePartsInfo> window{straight(PointF(0, 0), PointF(0, 200)),
                                             straight(PointF(100, 0), PointF(100, 200)), arc(50, 0, 50, 15, 0, 360),
                                             arc(50, 200, 50, 15, 0, 360)};
    const NRR::Recognition::RecognitionContext context(160.0f);
    NRR::Recognition::SmartLines::CompositeCylinderAnalyzer analyzer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyzer.analyze(window, context));
    }
    const auto item = analyzer.analyze(window, context);
    state.SetLabel(item && !item->getShapeInfos().empty()
                       ? NRR::Recognition::shapeTypeName(item->getShapeInfos().front().getShapeType())
                       : "not recognised");
}

}  // namespace

BENCHMARK(BM_CylinderFourUnits)->Unit(benchmark::kMicrosecond);
