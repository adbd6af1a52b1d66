// Decomposing strokes into line and arc parts, the first geometric step of every recognition: loop
// removal, corner search and merging, resampling and extraction, for a 200-point closed stroke and a
// 1,000-point scribble. The baseline in the same run is the loop removal alone (a linear pass plus a
// sort); the budget that matters is one 60 Hz frame (16.7 ms) for a whole drawing.
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "shape/geometry/loop_removal.h"
#include "shape/geometry/primitives_extractor.h"
#include "shape/geometry/recognition_context.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;
using namespace NRR::RecognitionAlgorithms;

// A closed, slightly wobbly rounded rectangle of 200 points, 300 x 200 pixels.
PointFVector closedStroke()
{
    PointFVector points;
    for (int i = 0; i < 200; ++i) {
        const double t = 2 * 3.14159265358979 * i / 199;
        const double c = std::cos(t);
        const double s = std::sin(t);
        // A superellipse: flat sides, round corners.
        const double x = 150 * std::copysign(std::pow(std::fabs(c), 0.4), c);
        const double y = 100 * std::copysign(std::pow(std::fabs(s), 0.4), s);
        points.emplace_back(float(200 + x + 0.4 * std::sin(13.0 * i)), float(150 + y + 0.4 * std::cos(11.0 * i)));
    }
    return points;
}

// A 1,000-point scribble: a wandering path with changing curvature.
PointFVector scribble()
{
    std::mt19937 random(9);
    std::normal_distribution<float> turn(0.0f, 0.25f);
    PointFVector points;
    float x = 300;
    float y = 300;
    float heading = 0;
    for (int i = 0; i < 1000; ++i) {
        heading += turn(random);
        x += 3.0f * std::cos(heading);
        y += 3.0f * std::sin(heading);
        points.emplace_back(x, y);
    }
    return points;
}

ShapePartVector decompose(const PointFVector& stroke, const NRR::Recognition::RecognitionContext& context)
{
    const PointFVector prepared = removeLoop(stroke, 0.9f);
    const PrimitivesExtractor extractor(
        PrimitivesExtractionParams::forStroke(context, NRR::RectF::boundingRect(prepared)));
    std::vector<unsigned> corners;
    extractor.findSharpCorners(prepared, corners);
    extractor.mergeCloseCorners(prepared, corners);
    PointFVector resampled;
    std::vector<unsigned> resampledCorners;
    extractor.resampleBetweenCorners(prepared, corners, resampled, resampledCorners);
    return extractor.extract(resampled, resampledCorners, true);
}

void BM_DecomposeClosed200(benchmark::State& state)
{
    const PointFVector stroke = closedStroke();
    const NRR::Recognition::RecognitionContext context(160.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(decompose(stroke, context));
    }
}
BENCHMARK(BM_DecomposeClosed200)->Unit(benchmark::kMicrosecond);

void BM_DecomposeScribble1000(benchmark::State& state)
{
    const PointFVector stroke = scribble();
    const NRR::Recognition::RecognitionContext context(160.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(decompose(stroke, context));
    }
}
BENCHMARK(BM_DecomposeScribble1000)->Unit(benchmark::kMicrosecond);

void BM_LoopRemovalOnlyScribble1000(benchmark::State& state)
{
    const PointFVector stroke = scribble();
    for (auto _ : state) {
        benchmark::DoNotOptimize(removeLoop(stroke, 0.9f));
    }
}
BENCHMARK(BM_LoopRemovalOnlyScribble1000)->Unit(benchmark::kMicrosecond);

}  // namespace
