// The Bezier toolkit's hot paths as the calculators and the curve fitter use them: the five-chord
// length, splitting in single and double precision, and fitting one cubic to 100 points. Each has
// a baseline measured in the same run: a finely sampled (1000-chord) length, a split computed
// from the Bernstein form at the cut, and the same fit solved by Cramer's rule instead of the
// pooled Jacobi iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bound_engine_block.h"
#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/bezier_fit.h"
#include "calligraphy/engine/bernstein.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/linear_solvers.h"

namespace {

// Control points as x, y pairs: index 2k holds point k's x and 2k + 1 its y.
// BM_SplitCubieBezierCurve repeats these numbers in its own struct, so change both together or the
// two splits no longer cut the same curve.
const uint16_t kArch[8] = {100, 400, 180, 120, 420, 110, 500, 380};

void BM_CalBezierLen(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CalBezierLen(kArch));
}
BENCHMARK(BM_CalBezierLen);

// Sums straight chords between curve points at t = i / 1000. The walk starts on control point 0,
// where the curve lies at t = 0, so the loop begins at 1.
void BM_Baseline_Length1000Chords(benchmark::State& state) {
  for (auto _ : state) {
    double length = 0.0, px = kArch[0], py = kArch[1];
    for (int i = 1; i <= 1000; ++i) {
      const double t = i / 1000.0, s = 1.0 - t;
      const double x = s * s * s * kArch[0] + 3 * t * s * s * kArch[2] + 3 * t * t * s * kArch[4] + t * t * t * kArch[6];
      const double y = s * s * s * kArch[1] + 3 * t * s * s * kArch[3] + 3 * t * t * s * kArch[5] + t * t * t * kArch[7];
      length += std::hypot(x - px, y - py);
      px = x;
      py = y;
    }
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_Baseline_Length1000Chords);

void BM_SplitCubieBezierCurve(benchmark::State& state) {
  const stPointCbe source{{{100, 400}, {180, 120}, {420, 110}, {500, 380}}};
  float t = 0.3f;
  for (auto _ : state) {
    // The split gets a writable pointer, so each iteration starts from a fresh copy; a result
    // written back would otherwise become the next input. The copy is part of the measured time.
    stPointCbe c = source;
    SplitCubieBezierCurve(t, &c, 1);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_SplitCubieBezierCurve);

void BM_DivideBezier(benchmark::State& state) {
  for (auto _ : state) {
    uint16_t c[8];
    for (int k = 0; k < 8; ++k) c[k] = kArch[k];
    DivideBezier(0.3, c, 0);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_DivideBezier);

void BM_Baseline_SplitFromBernstein(benchmark::State& state) {
  // The front part's control points written out from the Bernstein form (blossoming) at t.
  const float t = 0.3f, s = 0.7f;
  for (auto _ : state) {
    float out[8];
    // Pass 0 computes x and pass 1 y. For x at t = 0.3 the four values are 100, 0.7 * 100 + 0.3 *
    // 180 = 124, 162.4 and 206.56, the last being the curve point at the cut.
    for (int a = 0; a < 2; ++a) {
      const float p0 = kArch[a], p1 = kArch[2 + a], p2 = kArch[4 + a], p3 = kArch[6 + a];
      out[a] = p0;
      out[2 + a] = s * p0 + t * p1;
      out[4 + a] = s * s * p0 + 2 * s * t * p1 + t * t * p2;
      out[6 + a] = B0(t) * p0 + B1(t) * p1 + B2(t) * p2 + B3(t) * p3;
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_Baseline_SplitFromBernstein);

// Samples the arch at 100 even steps of t, both ends included, and returns 200 interleaved values.
// The i % 3 and i % 2 offsets move points off the curve by up to 2 in x and 1 in y, so no cubic is
// handed over exactly. The last point is (500, 381), since 99 % 2 is 1.
std::vector<uint16_t> hundredPoints() {
  std::vector<uint16_t> points;
  for (int i = 0; i < 100; ++i) {
    const double t = i / 99.0, s = 1.0 - t;
    points.push_back(static_cast<uint16_t>(s * s * s * kArch[0] + 3 * t * s * s * kArch[2] + 3 * t * t * s * kArch[4] + t * t * t * kArch[6] + (i % 3)));
    points.push_back(static_cast<uint16_t>(s * s * s * kArch[1] + 3 * t * s * s * kArch[3] + 3 * t * t * s * kArch[5] + t * t * t * kArch[7] + (i % 2)));
  }
  return points;
}

void BM_FitBesierCurve100(benchmark::State& state) {
  BoundEngineBlock bound;
  const std::vector<uint16_t> points = hundredPoints();
  for (auto _ : state) {
    stPointCbe out;
    benchmark::DoNotOptimize(FitBesierCurve(points.data(), 100, &out));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_FitBesierCurve100);

// Least-squares fit with both end points held fixed, leaving the two inner control points unknown.
// x and y separate into two 2x2 systems that share one matrix.
void BM_Baseline_FitByCramer100(benchmark::State& state) {
  const std::vector<uint16_t> points = hundredPoints();
  for (auto _ : state) {
    double t[100], total = 0.0;
    // Each point's parameter is its distance along the polyline divided by the total, so u runs
    // from 0 to 1. This needs at least two distinct points, or total would be zero.
    t[0] = 0.0;
    for (int i = 1; i < 100; ++i) {
      total += std::hypot(double(points[2 * i]) - points[2 * i - 2], double(points[2 * i + 1]) - points[2 * i - 1]);
      t[i] = total;
    }
    double m[4] = {0, 0, 0, 0}, rx[2] = {0, 0}, ry[2] = {0, 0};
    for (int i = 0; i < 100; ++i) {
      const float u = static_cast<float>(t[i] / total);
      const double b0 = B0(u), b1 = B1(u), b2 = B2(u), b3 = B3(u);
      // Subtracts what the fixed ends contribute, leaving the part the inner control points must
      // explain. Indices 198 and 199 are the last of the 100 points, so they change with the point
      // count.
      const double vx = points[2 * i] - b0 * points[0] - b3 * points[198];
      const double vy = points[2 * i + 1] - b0 * points[1] - b3 * points[199];
      m[0] += b1 * b1;
      m[1] += b1 * b2;
      m[3] += b2 * b2;
      rx[0] += b1 * vx;
      rx[1] += b2 * vx;
      ry[0] += b1 * vy;
      ry[1] += b2 * vy;
    }
    // The normal matrix is symmetric, so the loop sums the off-diagonal term once and it is copied
    // here before either solve.
    m[2] = m[1];
    double sx[2], sy[2];
    benchmark::DoNotOptimize(Cramer(m, rx, sx));
    benchmark::DoNotOptimize(Cramer(m, ry, sy));
    benchmark::DoNotOptimize(sx);
    benchmark::DoNotOptimize(sy);
  }
}
BENCHMARK(BM_Baseline_FitByCramer100);

}  // namespace

BENCHMARK_MAIN();
