// The connector recognizer on a 20-stroke page of connectors with arrowheads (straight, bent and
// curved, heads drawn in the stroke and as separate strokes), and the scene recognizer in mode 3 on a
// 10-stroke diagram (boxes, a circle, connectors). The budget for the diagram is two 60 Hz frames
// (33.3 ms, mode 3 runs the recognition pipeline twice); the baseline in the same run is that budget
// spent as a busy wait.
#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>

#include "shape/beautifier/connector_recognizer.h"
#include "shape/beautifier/scene_recognizer.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;
using NRR::VectorPointFVectors;

PointFVector polyline(const PointFVector& vertexes, int seed)
{
    PointFVector points{vertexes.front()};
    for (std::size_t k = 1; k < vertexes.size(); ++k) {
        const PointF a = vertexes[k - 1];
        const PointF b = vertexes[k];
        const int steps = std::max(2, static_cast<int>(PointF::distance(a, b) / 3.0f));
        for (int s = 1; s <= steps; ++s) {
            const float w = 0.5f * std::sin(static_cast<float>(s * 7 + seed));
            points.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)) + PointF(w, -w));
        }
    }
    return points;
}

PointFVector arc(const PointF& centre, float radius, double start, double sweep)
{
    PointFVector points;
    const int n = std::max(8, static_cast<int>(radius * std::fabs(sweep) / 3.0));
    for (int k = 0; k <= n; ++k) {
        const double a = start + sweep * k / n;
        points.emplace_back(centre.x + radius * static_cast<float>(std::cos(a)), centre.y + radius * static_cast<float>(std::sin(a)));
    }
    return points;
}

VectorPointFVectors connectorPage()
{
    VectorPointFVectors strokes;
    for (int row = 0; row < 4; ++row) {
        const float y = 150.0f + 250.0f * static_cast<float>(row);
        // A line with a head drawn in the stroke.
        strokes.push_back(polyline({{100, y}, {400, y}, {370, y + 18}, {400, y}, {370, y - 18}}, row));
        // A bent connector and a separate V head.
        strokes.push_back(polyline({{500, y}, {700, y}, {700, y + 120}}, row + 1));
        strokes.push_back(polyline({{682, y + 92}, {700, y + 122}, {718, y + 92}}, row + 2));
        // A curve, and a line with two separate barbs.
        strokes.push_back(arc(PointF(950, y + 100), 120, -2.8, 1.6));
        strokes.push_back(polyline({{1150, y}, {1450, y + 40}}, row + 3));
    }
    return strokes;  // 20 strokes
}

NRR::Beautifier::SceneStrokeVector diagram()
{
    NRR::Beautifier::SceneStrokeVector strokes;
    const auto add = [&strokes](const PointFVector& points) { strokes.emplace_back(points); };
    add(polyline({{100, 100}, {300, 100}, {300, 200}, {100, 200}, {100, 103}}, 1));
    add(polyline({{500, 100}, {700, 100}, {700, 200}, {500, 200}, {500, 103}}, 2));
    add(arc(PointF(400, 450), 80, 0.0, 6.2));
    add(polyline({{300, 150}, {500, 150}}, 3));
    add(polyline({{480, 135}, {500, 150}, {480, 165}}, 4));
    add(polyline({{200, 200}, {200, 450}, {320, 450}}, 5));
    add(polyline({{600, 200}, {600, 450}, {480, 450}}, 6));
    add(polyline({{500, 440}, {480, 450}, {500, 460}}, 7));
    add(polyline({{100, 600}, {700, 600}}, 8));
    add(polyline({{670, 585}, {700, 600}, {670, 615}}, 9));
    return strokes;  // 10 strokes
}

void BM_RecognizeConnectors20Strokes(benchmark::State& state)
{
    const VectorPointFVectors strokes = connectorPage();
    std::size_t connectors = 0;
    for (auto _ : state) {
        const auto results = NRR::Recognition::recognizeConnectors(strokes, 160.0f);
        connectors = 0;
        for (const auto& r : results) {
            connectors += r.getConnectorInfo().getConnectorType() != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(connectors);
    }
    state.SetLabel(std::to_string(connectors) + " connectors");
}

void BM_SceneRecognizeMode3Diagram10Strokes(benchmark::State& state)
{
    const NRR::Beautifier::SceneStrokeVector strokes = diagram();
    const NRR::Recognition::RecognitionContext context(160.0f);
    const NRR::Beautifier::SceneRecognizer recognizer;
    std::size_t objects = 0;
    for (auto _ : state) {
        NRR::Beautifier::Scene scene;
        recognizer.recognize(scene, strokes, context);
        objects = scene.getChildCount();
    }
    state.SetLabel(std::to_string(objects) + " objects");
}

// The baseline: two 60 Hz frames.
void BM_TwoFramesBudget(benchmark::State& state)
{
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(33333);
        while (std::chrono::steady_clock::now() < end) {
        }
    }
}

}  // namespace

BENCHMARK(BM_RecognizeConnectors20Strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneRecognizeMode3Diagram10Strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoFramesBudget)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
