// The curve kernels the range fitters call per candidate: a conic fit to 64 points, a Bezier fit to
// 100 points and the intersection of a Bezier curve with a segment. Baselines in the same run: the
// scatter-matrix accumulation alone (the fit's unavoidable pass over the points) and 100 evaluations of
// the curve (what sampling it for a crossing test would cost).
#include <cmath>

#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include "shape/geometry/bezier_fit.h"
#include "shape/geometry/conic_fit.h"
#include "shape/geometry/cubic_bezier.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;

PointFVector ellipsePoints(int n)
{
    PointFVector points;
    for (int i = 0; i < n; ++i) {
        const double t = 5.5 * i / n;  // most of an ellipse, with a little wobble
        points.emplace_back(float(120 + 80 * std::cos(t) * 0.9 - 30 * std::sin(t) * 0.4 + std::sin(7.0 * i)),
                            float(60 + 80 * std::cos(t) * 0.4 + 30 * std::sin(t) * 0.9 + std::cos(5.0 * i)));
    }
    return points;
}

PointFVector curvePoints(int n)
{
    PointFVector points;
    const NRR::CubicBezierCurve source(PointF(0, 0), PointF(40, 120), PointF(160, -60), PointF(200, 50));
    for (int i = 0; i < n; ++i) {
        const PointF p = source.pointAt(float(i) / float(n - 1));
        points.emplace_back(p.x + 0.5f * std::sin(3.0f * i), p.y + 0.5f * std::cos(4.0f * i));
    }
    return points;
}

void BM_ConicScatterOnly64(benchmark::State& state)
{
    const PointFVector points = ellipsePoints(64);
    for (auto _ : state) {
        Eigen::Matrix<float, 6, 6> scatter = Eigen::Matrix<float, 6, 6>::Zero();
        for (const PointF& p : points) {
            Eigen::Matrix<float, 6, 1> d;
            d << p.x * p.x, p.x * p.y, p.y * p.y, p.x, p.y, 1.0f;
            scatter += d * d.transpose();
        }
        benchmark::DoNotOptimize(scatter.data());
    }
}
BENCHMARK(BM_ConicScatterOnly64);

void BM_FitConic64(benchmark::State& state)
{
    const PointFVector points = ellipsePoints(64);
    NRR::Conic conic;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NRR::RecognitionAlgorithms::fitConic(points, conic));
    }
}
BENCHMARK(BM_FitConic64);

void BM_FitCubicBezier100(benchmark::State& state)
{
    const PointFVector points = curvePoints(100);
    NRR::CubicBezierCurve curve;
    float error = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NRR::RecognitionAlgorithms::fitCubicBezier(points, curve, error));
    }
}
BENCHMARK(BM_FitCubicBezier100);

const NRR::CubicBezierCurve S(PointF(0, 0), PointF(40, 120), PointF(160, -60), PointF(200, 50));

void BM_EvaluateCurve100(benchmark::State& state)
{
    for (auto _ : state) {
        PointF sum(0, 0);
        for (int i = 0; i < 100; ++i) {
            sum += S.pointAt(i / 99.0f);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EvaluateCurve100);

void BM_BezierSegmentIntersection(benchmark::State& state)
{
    const PointF a(-10, 20), b(210, 25);
    for (auto _ : state) {
        benchmark::DoNotOptimize(NRR::CubicBezierCurve::intersectLine(S.getP0(), S.getP1(), S.getP2(), S.getP3(), a, b));
    }
}
BENCHMARK(BM_BezierSegmentIntersection);

}  // namespace
