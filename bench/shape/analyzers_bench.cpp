// The single-stroke curve analyzers, each on the stroke it is made for (decomposed once, outside the
// timing), and the whole recognizer on a circle and on an open arc one inch long (at 160 ppi). The
// recognizer's budget for one shape is 2 ms; each analyzer takes a share of it.
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "shape/analyzers/angle_tick_analyzers.h"
#include "shape/analyzers/ellipse_analyzer.h"
#include "shape/analyzers/line_arc_analyzers.h"
#include "shape/geometry/primitives_extractor.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_parts_info.h"
#include "shape/recognition/shape_recognizer.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;
using namespace NRR::Recognition;
using NRR::RecognitionAlgorithms::ShapePartsInfo;

// A point every 3 px along the circle of the given radius from start over sweep (radians).
PointFVector arcStroke(PointF centre, float radius, double start, double sweep)
{
    PointFVector points;
    // Steps are rounded down, with at least 8 so that a tiny arc keeps its form. The circle below
    // is about 513 px long and gets 170 steps, hence 171 points.
    const int n = std::max(8, static_cast<int>(radius * std::fabs(sweep) / 3.0));
    for (int k = 0; k <= n; ++k) {
        const double t = start + sweep * k / n;
        // The two sines add a wobble of up to 0.4 px per axis, so the stroke is not a perfect
        // curve yet is the same in each run.
        points.emplace_back(centre.x + radius * static_cast<float>(std::cos(t)) + 0.4f * std::sin(0.3f * k),
                            centre.y + radius * static_cast<float>(std::sin(t)) + 0.4f * std::sin(0.2f * k));
    }
    return points;
}

PointFVector polyline(const PointFVector& vertexes)
{
    // The first vertex is added once here and the inner loop starts at step 1, so a vertex shared
    // by two segments is not doubled.
    PointFVector points{vertexes.front()};
    for (std::size_t k = 1; k < vertexes.size(); ++k) {
        // Points lie about 3 px apart, as in arcStroke. The 301.5 px line below gets 100 steps; a
        // very short segment still gets 2.
        const int steps = std::max(2, static_cast<int>(PointF::distance(vertexes[k - 1], vertexes[k]) / 3.0f));
        for (int s = 1; s <= steps; ++s) {
            points.push_back(vertexes[k - 1] + (vertexes[k] - vertexes[k - 1]) * (static_cast<float>(s) / steps));
        }
    }
    return points;
}

// Takes a raw stroke through corner finding, corner merging and resampling, then extracts the
// primitives that the analyzers work on. The order matters: corners are merged before resampling,
// and extraction needs the resampled points together with the corners that belong to them, not the
// original ones.
ShapePartsInfo model(const PointFVector& stroke, const RecognitionContext& context, bool closed)
{
    using namespace NRR::RecognitionAlgorithms;
    const PrimitivesExtractor extractor(PrimitivesExtractionParams::forStroke(context, NRR::RectF::boundingRect(stroke)));
    PointFVector points = stroke;
    std::vector<unsigned> corners;
    extractor.findSharpCorners(points, corners);
    extractor.mergeCloseCorners(points, corners);
    PointFVector resampled;
    std::vector<unsigned> resampledCorners;
    extractor.resampleBetweenCorners(points, corners, resampled, resampledCorners);
    return ShapePartsInfo(extractor.extract(resampled, resampledCorners, true), resampled, 0, closed);
}

const RecognitionContext& context()
{
    // Built on the first call and shared from then on. That call comes from the preparation in
    // analyze, so building the list of all shape types is not timed.
    static const RecognitionContext all(160.0f, ShapeTypeVector(allShapeTypes().begin(), allShapeTypes().end()), 0);
    return all;
}

template <class Make>
void analyze(benchmark::State& state, Make make, const PointFVector& stroke, bool closed)
{
    // The decomposition does not depend on the analyzer, so one result made before the loop serves
    // all iterations.
    const ShapePartsInfo unit = model(stroke, context(), closed);
    for (auto _ : state) {
        // The time reported for an analyzer thus includes creating and releasing it.
        auto analyzer = make();  // the root analyzer makes a fresh one per stroke unit
        benchmark::DoNotOptimize(analyzer->analyze(unit, context()));
    }
}

// The sweep is 2% more than a full turn, so the end runs about 10 px past the start, as a
// hand-drawn circle often does.
const PointFVector circle = arcStroke(PointF(300, 300), 80.0f, 0.1, 2 * M_PI * 1.02);
const PointFVector inchArc = arcStroke(PointF(300, 300), 100.0f, 0.2, 1.6);  // 160 px long: 1 inch
const PointFVector line = polyline({{100, 100}, {400, 130}});
// Both legs are about 162 px long, which makes an even angle.
const PointFVector vee = polyline({{100, 100}, {160, 250}, {220, 100}});
// The legs differ, about 92 px and then 158 px, giving the short and long strokes of a tick.
const PointFVector check = polyline({{100, 100}, {160, 170}, {250, 40}});

void BM_EllipseAnalyzerCircle(benchmark::State& state) { analyze(state, [] { return makeEllipseAnalyzer(); }, circle, true); }
void BM_ArcAnalyzer(benchmark::State& state)
{
    analyze(state, [] { return std::make_shared<SmartLines::ArcAnalyzer>(); }, inchArc, false);
}
void BM_EllipticArcAnalyzer(benchmark::State& state)
{
    analyze(state, [] { return std::make_shared<SmartLines::EllipticArcAnalyzer>(); }, inchArc, false);
}
void BM_LineAnalyzer(benchmark::State& state)
{
    analyze(state, [] { return std::make_shared<SmartLines::LineAnalyzer>(); }, line, false);
}
void BM_AngleAnalyzer(benchmark::State& state)
{
    analyze(state, [] { return std::make_shared<SmartLines::AngleAnalyzer>(); }, vee, false);
}
void BM_TickAnalyzer(benchmark::State& state)
{
    analyze(state, [] { return std::make_shared<SmartLines::TickAnalyzer>(); }, check, false);
}

// Times the complete recognition of one stroke, decomposition included, unlike analyze. The
// recognizer and its context are made once beforehand; this context is given only the resolution,
// not the list of all shape types used for the single analyzers.
void recognize(benchmark::State& state, const PointFVector& stroke)
{
    const ShapeRecognizerV2 recognizer;
    const RecognitionContext defaults(160.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.recognize({stroke}, defaults));
    }
}

void BM_RecognizeCircle(benchmark::State& state) { recognize(state, circle); }
void BM_RecognizeOpenInchArc(benchmark::State& state) { recognize(state, inchArc); }

BENCHMARK(BM_EllipseAnalyzerCircle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArcAnalyzer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EllipticArcAnalyzer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineAnalyzer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AngleAnalyzer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAnalyzer)->Unit(benchmark::kMicrosecond);
// Reported in milliseconds so that the figure can be read directly against the 2 ms budget.
BENCHMARK(BM_RecognizeCircle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeOpenInchArc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
