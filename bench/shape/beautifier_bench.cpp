// The beautifier stages on scenes of the size a page of diagrams reaches: linking (both passes, which
// compare every connector end with every object) over 100 shapes and 100 connectors, and aligning over
// 200 shapes. A walk over every vertex and middle point of the linking scene is the baseline: the least
// any linking must read. Then the whole beautifier (every stage, PROCESS_ALL) on drawn diagrams of 50
// and 200 objects, against the 16.7 ms of one 60 Hz frame: rectangles on a loose grid joined by
// connectors that stop short of them, squares with a circle drawn roughly inside, and free polygons with
// nearly level edges. Building such a scene is measured alone as the floor under every run (each run
// needs a fresh scene, since the stages change it in place; that build is not timed with the run).
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "shape/beautifier/scene_aligning.h"
#include "shape/beautifier/scene_beautifier.h"
#include "shape/beautifier/scene_shape_linker.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;
using namespace NRR::Beautifier;
using NRR::Recognition::ConnectorInfo;
using NRR::Recognition::ShapeInfo;
using NRR::Recognition::ShapeType;

PointFVector box(float left, float top, float w, float h)
{
    return {PointF(left, top), PointF(left + w, top), PointF(left + w, top + h), PointF(left, top + h)};
}

// A 10 x 10 grid of rectangles and circles drawn slightly off the grid, each joined to its right-hand
// neighbour by a connector whose ends stop short of the shapes.
std::unique_ptr<Scene> linkingScene()
{
    std::unique_ptr<Scene> scene(new Scene);
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col) {
            const float x = col * 300.0f + 7.0f * std::sin(1.3f * (row * 10 + col));
            const float y = row * 250.0f + 5.0f * std::cos(0.7f * (row * 10 + col));
            const ShapeType type = (row + col) % 2 == 0 ? ShapeType::Rect : ShapeType::Circle;
            scene->addShapeObject(ShapeInfo(type, box(x, y, 160, 100)));
            scene->addConnectorObject(
                ConnectorInfo(PointF(x + 190, y + 50), PointF(x + 280, y + 52), 0, (row + col) % 3 == 0 ? 1 : 0));
        }
    }
    return scene;
}

// 200 rectangles of varied sizes on a loose grid, so that many centres and sides lie within the snap
// distance of each other.
std::unique_ptr<Scene> aligningScene()
{
    std::unique_ptr<Scene> scene(new Scene);
    for (int k = 0; k < 200; ++k) {
        const float x = (k % 20) * 120.0f + 30.0f * std::sin(0.9f * k);
        const float y = (k / 20) * 150.0f + 25.0f * std::cos(1.7f * k);
        scene->addShapeObject(ShapeInfo(ShapeType::Rect, box(x, y, 60 + 20 * std::sin(0.3f * k), 80)));
    }
    return scene;
}

void BM_VertexWalkBaseline(benchmark::State& state)
{
    const std::unique_ptr<Scene> scene = linkingScene();
    for (auto _ : state) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < scene->getChildCount(); ++i) {
            const SceneObjectImpl& object = *scene->getChildImpl(i);
            for (int v = 0; v < object.getVertexCount(); ++v) {
                sum += object.getVertex(v).x;
            }
            for (int m = 0; m < object.getMiddlePointCount(); ++m) {
                sum += object.getMiddlePoint(m).y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VertexWalkBaseline);

void BM_Linking100Shapes100Connectors(benchmark::State& state)
{
    const std::unique_ptr<Scene> scene = linkingScene();
    const SceneBeautifierSettings settings;
    for (auto _ : state) {
        SceneShapeLinker linker(settings);
        linker.collectLinks(*scene);
        linker.applyLinks(*scene);
        benchmark::DoNotOptimize(linker.getLinks().data());
    }
}
BENCHMARK(BM_Linking100Shapes100Connectors);

void BM_Aligning200Shapes(benchmark::State& state)
{
    const SceneBeautifierSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = aligningScene();
        state.ResumeTiming();
        benchmark::DoNotOptimize(processShapeAligning(*scene, settings));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Aligning200Shapes);

std::unique_ptr<Scene> diagram(std::size_t objects)
{
    std::unique_ptr<Scene> scene(new Scene);
    for (int cell = 0; scene->getChildCount() < objects; ++cell) {
        const float x = (cell % 8) * 320.0f + 9.0f * std::sin(1.3f * cell);
        const float y = (cell / 8) * 280.0f + 7.0f * std::cos(0.7f * cell);
        switch (cell % 5) {
        case 1:
            scene->addShapeObject(ShapeInfo(ShapeType::Square, box(x, y, 160, 160)));
            scene->addShapeObject(ShapeInfo(ShapeType::Circle, box(x + 9, y + 3, 150, 150)));
            break;
        case 3:
            scene->addPolygonObject({PointF(x, y), PointF(x + 150, y + 6), PointF(x + 190, y + 90),
                                     PointF(x + 70, y + 170), PointF(x + 5, y + 120)});
            break;
        default:
            scene->addShapeObject(ShapeInfo(ShapeType::Rect, box(x, y + 20, 170 + 10 * std::sin(0.3f * cell), 110)));
            break;
        }
        if (scene->getChildCount() < objects) {
            scene->addConnectorObject(ConnectorInfo(PointF(x + 200, y + 75), PointF(x + 300, y + 80)));
        }
    }
    return scene;
}

void BM_BuildScene(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<Scene> scene = diagram(static_cast<std::size_t>(state.range(0)));
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildScene)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ProcessAll(benchmark::State& state)
{
    const SceneBeautifier beautifier;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = diagram(static_cast<std::size_t>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(beautifier.process(*scene, SceneBeautifier::PROCESS_ALL));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProcessAll)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
