// The geometry routines that run in the analyzers' inner loops: resampling a stroke, the convex hull,
// and point-in-polygon. Each is paired with a plain baseline measured in the same run (a naive
// even-odd test, a bare sort of the same points, a copy of the stroke).
#include <algorithm>
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "shape/geometry/arc_length.h"
#include "shape/geometry/polygon.h"
#include "shape/geometry/polyline_properties.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;

// A wobbly 500-point pen stroke.
PointFVector stroke()
{
    PointFVector points;
    for (int i = 0; i < 500; ++i) {
        const double t = i / 499.0;
        // The divisor 499 makes t reach exactly 1 at the last of the 500 points; the faster sine
        // and cosine terms add the wobble, so the stroke starts at (0, 3) rather than at the
        // origin.
        points.emplace_back(float(300 * t + 5 * std::sin(40 * t)), float(120 * std::sin(6 * t) + 3 * std::cos(55 * t)));
    }
    return points;
}

// The generator is seeded afresh on every call, so equal n gives equal points: the sort and the
// hull benchmarks work on identical input.
PointFVector cloud(int n)
{
    std::mt19937 random(3);
    std::normal_distribution<float> coordinate(0.0f, 100.0f);
    PointFVector points;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(coordinate(random), coordinate(random));
    }
    return points;
}

// A 64-vertex star-shaped polygon and probe points around it.
PointFVector starPolygon()
{
    PointFVector polygon;
    for (int k = 0; k < 64; ++k) {
        const double a = 2 * 3.14159265358979 * k / 64;
        // Odd vertices lie at radius 100 and even ones at 70, which gives 32 tips with a notch
        // between neighbours.
        const double r = k % 2 ? 100 : 70;
        polygon.emplace_back(float(r * std::cos(a)), float(r * std::sin(a)));
    }
    return polygon;
}

void BM_CopyStroke(benchmark::State& state)
{
    const PointFVector points = stroke();
    for (auto _ : state) {
        PointFVector copy(points);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyStroke);

void BM_ResampleBySegments500To1000(benchmark::State& state)
{
    const PointFVector points = stroke();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NRR::Recognition::resampleBySegments(points, 1000));
    }
}
BENCHMARK(BM_ResampleBySegments500To1000);

void BM_ResamplePolyline500To128(benchmark::State& state)
{
    const PointFVector points = stroke();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NRR::RecognitionAlgorithms::resamplePolyline(points, 128));
    }
}
BENCHMARK(BM_ResamplePolyline500To128);

void BM_SortOnly1000(benchmark::State& state)
{
    const PointFVector points = cloud(1000);
    for (auto _ : state) {
        // Sorting reorders its input, so each iteration starts from a fresh unsorted copy. The
        // hull benchmark copies inside its timed loop too, which keeps the two times comparable.
        PointFVector copy(points);
        std::sort(copy.begin(), copy.end(), NRR::hullPointLess);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortOnly1000);

void BM_ConvexHull1000(benchmark::State& state)
{
    const PointFVector points = cloud(1000);
    for (auto _ : state) {
        PointFVector copy(points);
        NRR::makeConvexHull(copy);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_ConvexHull1000);

// One horizontal ray, no re-aiming: the textbook even-odd test.
bool naiveInside(const PointFVector& polygon, const PointF& p)
{
    bool inside = false;
    // j trails i by one vertex and starts at the last, so the closing edge is tested first. For an
    // empty polygon size() - 1 wraps around, but the loop body never runs.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        // An edge counts only if exactly one end is strictly above p.y. This skips horizontal
        // edges, so the division is never by zero, and a vertex level with p is not counted twice
        // where the outline passes through it. For the edge (10, 0) to (20, 10) and p = (12, 5)
        // the crossing is at x = 15, right of p, so inside flips.
        if ((polygon[i].y > p.y) != (polygon[j].y > p.y) &&
            p.x < (polygon[j].x - polygon[i].x) * (p.y - polygon[i].y) / (polygon[j].y - polygon[i].y) + polygon[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

// Naive is a compile-time constant, so both variants share one loop, polygon and probe set without
// a run-time choice between them.
template <bool Naive>
void pointInPolygon(benchmark::State& state)
{
    const PointFVector polygon = starPolygon();
    const NRR::RectF bounds = NRR::RectF::boundingRect(polygon);
    const PointFVector probes = cloud(256);
    for (auto _ : state) {
        int inside = 0;
        for (const PointF& p : probes) {
            inside += Naive ? naiveInside(polygon, p) : NRR::isPointInPolygon(polygon, p, bounds);
        }
        benchmark::DoNotOptimize(inside);
    }
    // Each iteration tests 256 probes, so the reported item rate is probes per second.
    state.SetItemsProcessed(state.iterations() * probes.size());
}
void BM_PointInPolygonNaive64(benchmark::State& state) { pointInPolygon<true>(state); }
void BM_PointInPolygon64(benchmark::State& state) { pointInPolygon<false>(state); }
BENCHMARK(BM_PointInPolygonNaive64);
BENCHMARK(BM_PointInPolygon64);

}  // namespace

BENCHMARK_MAIN();
