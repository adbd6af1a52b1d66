// The whole recognizer on single shapes (a closed single-stroke square, a heart, a wave banner, a
// terminator, a delay, an oval callout), a 10-stroke drawing of shapes (a square and a triangle drawn
// side by side, a closed round stroke, lines), a hatched area of 200 short strokes meeting end to end
// (the worst case of the stroke joining), one long scribble stroke of 1,000 to 30,000 points, and a
// hostile stroke of 127 points reaching 7.2 million pixels out, 1, 2 and 64 times. The budgets are 2 ms
// for the single shape, one 60 Hz frame (16.7 ms) for the drawing, for the scribble 50 / 100 / 200 /
// 500 ms at 1,000 / 3,000 / 10,000 / 30,000 points (counter goal_ms), and 50 ms for the hostile
// strokes; the baseline in the same run is the stroke joining alone on the hatch's stroke models.
#include <cmath>

#include <benchmark/benchmark.h>

#include "geometry/recognition_context.h"
#include "geometry/shape_parts_info.h"
#include "recognition/shape_recognizer.h"
#include "recognition/stroke_joining.h"
#include "geometry/tests/scribble_strokes.h"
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

// Appends a circular arc about the centre from one angle over a sweep (radians), a point about every
// 4 pixels, the first one left out.
void appendArc(PointFVector& points, PointF centre, float radius, float from, float sweep)
{
    const int n = std::max(4, static_cast<int>(std::fabs(sweep) * radius / 4.0f));
    for (int k = 1; k <= n; ++k) {
        const float a = from + sweep * static_cast<float>(k) / static_cast<float>(n);
        points.push_back(centre + PointF(std::cos(a), std::sin(a)) * radius);
    }
}

void appendLine(PointFVector& points, PointF to, int seed)
{
    const PointFVector run = line(points.back(), to, seed);
    points.insert(points.end(), run.begin() + 1, run.end());
}

// A flowchart terminator: sides of 200, half discs of radius 60.
PointFVector stadium(PointF topLeft)
{
    PointFVector points{topLeft};
    appendLine(points, topLeft + PointF(200, 0), 1);
    appendArc(points, topLeft + PointF(200, 60), 60, -1.5707964f, 3.1415927f);
    appendLine(points, topLeft + PointF(0, 120), 2);
    appendArc(points, topLeft + PointF(0, 60), 60, 1.5707964f, 3.1415927f);
    return points;
}

// A delay: the flat end, sides of 160 and a half disc of radius 70.
PointFVector delay(PointF topLeft)
{
    PointFVector points{topLeft};
    appendLine(points, topLeft + PointF(160, 0), 3);
    appendArc(points, topLeft + PointF(160, 70), 70, -1.5707964f, 3.1415927f);
    appendLine(points, topLeft + PointF(0, 140), 4);
    appendLine(points, topLeft + PointF(0, 3), 5);
    return points;
}

// An oval callout: an ellipse of semi-axes 150 and 100 and a tail pointing down and left.
PointFVector ovalCallout(PointF centre)
{
    PointFVector points;
    const float direction = 2.2f;
    for (int k = 0; k <= 120; ++k) {
        const float a = direction + 0.2f + (6.2831853f - 0.4f) * static_cast<float>(k) / 120.0f;
        points.push_back(centre + PointF(150 * std::cos(a), 100 * std::sin(a)));
    }
    appendLine(points, centre + PointF(240 * std::cos(direction), 160 * std::sin(direction)), 6);
    appendLine(points, points.front(), 7);
    return points;
}

void recognize(benchmark::State& state, const VectorPointFVectors& strokes)
{
    const ShapeRecognizerV2 recognizer;
    const RecognitionContext context(160.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.recognize(strokes, context));
    }
    // What a single shape was recognised as, so that a run shows it timed the intended path.
    const std::vector<RecognitionResult> results = recognizer.recognize(strokes, context);
    if (results.size() == 1 && !results[0].getShapeInfos().empty()) {
        state.SetLabel(shapeTypeName(results[0].getShapeInfos().front().getShapeType()));
    }
}

void BM_RecognizeClosedSquare(benchmark::State& state) { recognize(state, {closedSquare(PointF(10, 10), 200.0f)}); }
void BM_RecognizeHeart(benchmark::State& state) { recognize(state, {heart(PointF(300, 300), 8.0f)}); }
void BM_RecognizeWave(benchmark::State& state) { recognize(state, {waveBanner(PointF(100, 100), 300, 160, 25)}); }
void BM_RecognizeTerminator(benchmark::State& state) { recognize(state, {stadium(PointF(100, 100))}); }
void BM_RecognizeDelay(benchmark::State& state) { recognize(state, {delay(PointF(100, 100))}); }
void BM_RecognizeOvalCallout(benchmark::State& state) { recognize(state, {ovalCallout(PointF(300, 300))}); }
void BM_RecognizeTenStrokeDrawing(benchmark::State& state) { recognize(state, inkshape_bench::tenStrokeDrawing()); }
void BM_RecognizeHatchOf200Strokes(benchmark::State& state) { recognize(state, hatch()); }

// One scribble stroke of state.range(0) points: random points over a 500-pixel square (every segment
// long, the costly case of the stroke preparation), or sweeps over a word-sized box as a user makes
// scratching a word out.
double scribbleGoalMs(int points) { return points <= 1000 ? 50 : points <= 3000 ? 100 : points <= 10000 ? 200 : 500; }

void BM_RecognizeRandomPointScribble(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    recognize(state, {inkshape_test::randomPointScribble(1, points, 500)});
    state.counters["goal_ms"] = scribbleGoalMs(points);
}

void BM_RecognizeZigzagScribble(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    recognize(state, {inkshape_test::zigzagScribble(1, points, 600, 150, 4)});
    state.counters["goal_ms"] = scribbleGoalMs(points);
}

// The stroke fuzzing found, state.range(0) times: its loop removal walks a grid bounded by its points.
void BM_RecognizeFarReachingStroke(benchmark::State& state)
{
    recognize(state, VectorPointFVectors(static_cast<std::size_t>(state.range(0)), inkshape_test::farReachingStroke(126)));
    state.counters["goal_ms"] = 50;
}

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
BENCHMARK(BM_RecognizeTerminator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeDelay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeOvalCallout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeTenStrokeDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeHatchOf200Strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinHatchOf200Strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeRandomPointScribble)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeZigzagScribble)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeFarReachingStroke)->Arg(1)->Arg(2)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
