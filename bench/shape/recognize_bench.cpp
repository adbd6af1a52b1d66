// The whole recognizer on single shapes (a closed single-stroke square, a heart, a wave banner), a
// 10-stroke drawing of shapes (a square and a triangle drawn side by side, a closed round stroke, lines), and a hatched area
// of 200 short strokes meeting end to end, the worst case of the stroke joining. The budgets are 2 ms
// for the single shape and one 60 Hz frame (16.7 ms) for the drawing; the baseline in the same run is
// the stroke joining alone on the hatch's stroke models.
#include <cmath>

#include <benchmark/benchmark.h>

#include "geometry/recognition_context.h"
#include "geometry/shape_parts_info.h"
#include "recognition/shape_recognizer.h"
#include "recognition/stroke_joining.h"
#include "ten_stroke_drawing.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;
using NRR::VectorPointFVectors;
using namespace NRR::Recognition;

using inkshape_bench::line;

PointFVector closedSquare(PointF corner, float side)
{
    PointFVector stroke;
    const PointF corners[] = {corner, corner + PointF(side, 0), corner + PointF(side, side), corner + PointF(0, side),
                              corner + PointF(0, 3)};
    for (int k = 0; k < 4; ++k) {
        const PointFVector run = line(corners[k], corners[k + 1], k);
        stroke.insert(stroke.end(), run.begin() + (k == 0 ? 0 : 1), run.end());
    }
    return stroke;
}

VectorPointFVectors hatch()
{
    VectorPointFVectors strokes;
    for (int k = 0; k < 200; ++k) {
        const float x = static_cast<float>(k) * 6.0f;
        strokes.push_back(line(PointF(x, k % 2 == 0 ? 0.0f : 40.0f), PointF(x + 5.0f, k % 2 == 0 ? 40.0f : 0.0f), k));
    }
    return strokes;
}

// A heart (the classic curve, started on its left lobe) and a wave banner (sine edges in phase), the
// single shapes with the most work per stroke: the heart is tried in 16 orientations.
PointFVector heart(PointF centre, float scale)
{
    PointFVector points;
    for (int k = 0; k <= 240; ++k) {
        const double t = 5.2 + 2.0 * M_PI * k / 240.0;
        const double x = 16.0 * std::pow(std::sin(t), 3);
        const double y = -(13.0 * std::cos(t) - 5.0 * std::cos(2 * t) - 2.0 * std::cos(3 * t) - std::cos(4 * t));
        points.push_back(centre + PointF(static_cast<float>(scale * x), static_cast<float>(scale * y)));
    }
    return points;
}

PointFVector waveBanner(PointF topLeft, float width, float height, float amplitude)
{
    PointFVector points;
    const int n = static_cast<int>(width / 3.0f);
    for (int k = 0; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        points.push_back(topLeft + PointF(width * t, amplitude * std::sin(6.2831853f * t)));
    }
    const PointFVector right = line(points.back(), topLeft + PointF(width, height), 1);
    points.insert(points.end(), right.begin() + 1, right.end());
    for (int k = n - 1; k >= 0; --k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        points.push_back(topLeft + PointF(width * t, height + amplitude * std::sin(6.2831853f * t)));
    }
    const PointFVector left = line(points.back(), topLeft + PointF(0, 3), 2);
    points.insert(points.end(), left.begin() + 1, left.end());
    return points;
}

void recognize(benchmark::State& state, const VectorPointFVectors& strokes)
{
    const ShapeRecognizerV2 recognizer;
    const RecognitionContext context(160.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.recognize(strokes, context));
    }
}

void BM_RecognizeClosedSquare(benchmark::State& state) { recognize(state, {closedSquare(PointF(10, 10), 200.0f)}); }
void BM_RecognizeHeart(benchmark::State& state) { recognize(state, {heart(PointF(300, 300), 8.0f)}); }
void BM_RecognizeWave(benchmark::State& state) { recognize(state, {waveBanner(PointF(100, 100), 300, 160, 25)}); }
void BM_RecognizeTenStrokeDrawing(benchmark::State& state) { recognize(state, inkshape_bench::tenStrokeDrawing()); }
void BM_RecognizeHatchOf200Strokes(benchmark::State& state) { recognize(state, hatch()); }

// The join on its own: straight one-part models of the hatch's strokes.
void BM_JoinHatchOf200Strokes(benchmark::State& state)
{
    using NRR::RecognitionAlgorithms::ShapePart;
    using NRR::RecognitionAlgorithms::ShapePartsInfo;
    std::vector<ShapePartsInfo> models;
    unsigned index = 0;
    for (const PointFVector& stroke : hatch()) {
        ShapePart part(stroke, 0, static_cast<int>(stroke.size()) - 1);
        part.segment = part.chord;
        models.emplace_back(NRR::RecognitionAlgorithms::ShapePartVector{part}, stroke, index++, false);
    }
    const NRR::RectF bounds(0, 0, 1200, 40);
    const Preprocessing::StrokeJoinParams params =
        Preprocessing::StrokeJoinParams::fromContext(RecognitionContext(160.0f), bounds);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Preprocessing::joinStrokes(params, models, bounds));
    }
}

BENCHMARK(BM_RecognizeClosedSquare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeHeart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeWave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeTenStrokeDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeHatchOf200Strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinHatchOf200Strokes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
