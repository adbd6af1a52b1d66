// The B-spline fitter against a weighted least-squares solution computed here another way: the
// basis by the recursive Cox-de Boor definition on the full clamped knot vector, and the normal
// equations solved by Gaussian elimination.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bspline_fitting.h"

namespace {

// N_{i,p}(t) on knots u, half-open spans, 0/0 taken as 0.
double coxDeBoor(const std::vector<double>& u, int i, int p, double t) {
  if (p == 0) return u[i] <= t && t < u[i + 1] ? 1.0 : 0.0;
  double value = 0.0;
  if (u[i + p] != u[i]) value += (t - u[i]) / (u[i + p] - u[i]) * coxDeBoor(u, i, p - 1, t);
  if (u[i + p + 1] != u[i + 1]) value += (u[i + p + 1] - t) / (u[i + p + 1] - u[i + 1]) * coxDeBoor(u, i + 1, p - 1, t);
  return value;
}

std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> b) {
  const int n = int(b.size());
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(static_cast<size_t>(n), 0.0);
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int k = r + 1; k < n; ++k) s -= a[r][k] * x[k];
    x[r] = s / a[r][r];
  }
  return x;
}

struct Data {
  std::vector<int> xy;
  std::vector<float> params;
  std::vector<float> knots;
};

Data wavyData(int n, int m) {
  Data d;
  for (int i = 0; i < n; ++i) {
    d.xy.push_back(10 + 7 * i);
    d.xy.push_back(int(std::lround(200 + 60 * std::sin(i / 6.0) + (i % 3))));
  }
  d.params.push_back(0.0f);
  for (int i = 1; i < n; ++i) {
    const double dx = d.xy[2 * i] - d.xy[2 * i - 2], dy = d.xy[2 * i + 1] - d.xy[2 * i - 1];
    d.params.push_back(d.params.back() + float(std::sqrt(dx * dx + dy * dy)));
  }
  for (int k = 0; k < m; ++k) d.knots.push_back(d.params.back() * float(k) / float(m - 1));
  return d;
}

// Control points (x, y pairs) of the weighted least-squares fit; with fixedEnds the first and last
// are the data's ends and only the inner ones are solved for.
std::vector<double> reference(const Data& d, int m, bool fixedEnds) {
  const int N = m + 2, n = int(d.params.size());
  std::vector<double> u;
  for (int i = 0; i < 3; ++i) u.push_back(d.knots.front());
  for (float k : d.knots) u.push_back(k);
  for (int i = 0; i < 3; ++i) u.push_back(d.knots.back());
  const int first = fixedEnds ? 1 : 0, count = fixedEnds ? m : N;
  std::vector<std::vector<double>> a(static_cast<size_t>(count), std::vector<double>(static_cast<size_t>(count), 0.0));
  std::vector<double> bx(static_cast<size_t>(count), 0.0), by(static_cast<size_t>(count), 0.0);
  for (int i = 0; i < n; ++i) {
    const double w = i >= n - 10 ? 10.0 : 1.0;
    std::vector<double> basis(static_cast<size_t>(N));
    for (int c = 0; c < N; ++c) basis[c] = coxDeBoor(u, c, 3, d.params[i]);
    double rx = d.xy[2 * i], ry = d.xy[2 * i + 1];
    if (fixedEnds) {
      rx -= basis[0] * d.xy[0] + basis[N - 1] * d.xy[2 * n - 2];
      ry -= basis[0] * d.xy[1] + basis[N - 1] * d.xy[2 * n - 1];
    }
    for (int r = 0; r < count; ++r) {
      bx[r] += w * basis[first + r] * rx;
      by[r] += w * basis[first + r] * ry;
      for (int c = 0; c < count; ++c) a[r][c] += w * basis[first + r] * basis[first + c];
    }
  }
  const std::vector<double> sx = solve(a, bx), sy = solve(a, by);
  std::vector<double> out;
  for (int c = 0; c < N; ++c) {
    const bool end = c == 0 || c == N - 1;
    if (fixedEnds && end) {
      out.push_back(d.xy[c == 0 ? 0 : 2 * n - 2]);
      out.push_back(d.xy[c == 0 ? 1 : 2 * n - 1]);
    } else {
      out.push_back(sx[c - first]);
      out.push_back(sy[c - first]);
    }
  }
  return out;
}

TEST(ContourBSplineTest, SpansAndBasis) {
  const float knots[] = {0, 10, 20, 30};
  struct Row {
    float t;
    int span;
  } rows[] = {{0, 0}, {9.99f, 0}, {15, 1}, {29.99f, 2}, {30, -1}, {-1, -1}, {31, -1}};
  for (const Row& r : rows) EXPECT_EQ(BSplineFitting::CalPatchIdx(r.t, knots, 4), r.span) << r.t;

  // On non-uniform and repeated knots the four values match the recursive definition.
  const std::vector<double> u = {0, 0, 0, 0, 3, 4, 9, 9, 9, 9};
  for (int span = 3; span <= 5; ++span) {
    for (double t = u[span]; t < u[span + 1]; t += 0.37) {
      float k[7], b[4];
      for (int i = 0; i < 7; ++i) k[i] = float(u[span - 3 + i]);
      BSplineFitting::B33(b, float(t - u[span]), k);
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(b[j], coxDeBoor(u, span - 3 + j, 3, t), 1e-5) << span << " " << t;
    }
  }
}

TEST(ContourBSplineTest, MatchesWeightedLeastSquares) {
  const int n = 60, m = 7;
  const Data d = wavyData(n, m);
  BSplineFitting fitter(d.xy.data(), n, m, d.knots.data());
  EXPECT_FLOAT_EQ(fitter.totalLength, d.params.back());
  ASSERT_EQ(fitter.DoFitting_2(), 1);
  ASSERT_EQ(fitter.ctrlPointCount, m + 2);
  const std::vector<double> want = reference(d, m, false);
  const float* got = fitter.getCtrlPoints();
  for (int c = 1; c <= m; ++c) {
    EXPECT_NEAR(got[2 * c], want[2 * c], 0.02) << c;
    EXPECT_NEAR(got[2 * c + 1], want[2 * c + 1], 0.02) << c;
  }
  // The solved end points give way to the data's own ends.
  EXPECT_EQ(got[0], float(d.xy[0]));
  EXPECT_EQ(got[1], float(d.xy[1]));
  EXPECT_EQ(got[2 * m + 2], float(d.xy[2 * n - 2]));
  EXPECT_EQ(got[2 * m + 3], float(d.xy[2 * n - 1]));

  // With the ends fixed from the start, by matrix inversion.
  BSplineFitting fixed(d.xy.data(), n, m, d.knots.data());
  ASSERT_EQ(fixed.DoFitting_1(), 1);
  const std::vector<double> wantFixed = reference(d, m, true);
  for (int c = 0; c <= m + 1; ++c) {
    EXPECT_NEAR(fixed.getCtrlPoints()[2 * c], wantFixed[2 * c], 0.02) << c;
    EXPECT_NEAR(fixed.getCtrlPoints()[2 * c + 1], wantFixed[2 * c + 1], 0.02) << c;
  }
}

TEST(ContourBSplineTest, SingularSystemsFail) {
  // All data in the first span leaves the last control points without equations: the
  // factorisation meets a zero pivot, says so on both streams and the fit fails.
  const Data d = wavyData(20, 6);
  const float knots[] = {0, 1000, 2000, 3000, 4000, 5000};
  BSplineFitting fitter(d.xy.data(), 20, 6, knots);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(fitter.DoFitting_2(), 0);
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "\nERROR: non-positive definite matrix!\n");
  EXPECT_EQ(out.rfind("\nproblem from ", 0), 0u) << out;
  EXPECT_EQ(fitter.ctrlPointCount, 0);
  // The inverting variant gives up as well and keeps no control points.
  BSplineFitting inverted(d.xy.data(), 20, 6, knots);
  EXPECT_EQ(inverted.DoFitting_1(), 0);
  EXPECT_EQ(inverted.ctrlPointCount, 0);

  // [[1 2] [2 1]] is not positive definite: row 1's pivot is 1 - 4.
  double a[] = {1, 2, 2, 1}, b1[] = {1, 1}, b2[] = {1, 1};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(cholesky(a, 2, b1, b2), 0);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nproblem from 1 -3.000000\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nERROR: non-positive definite matrix!\n");
}

TEST(ContourBSplineTest, DenseSolvers) {
  // Needs row and column exchanges: the largest entries sit off the diagonal.
  const double original[] = {0, 2, 1, 3, 0, 1, 1, 1, 4};
  double a[9];
  for (int i = 0; i < 9; ++i) a[i] = original[i];
  ASSERT_EQ(CalInverseMatrix(a, 3), 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += original[3 * r + k] * a[3 * k + c];
      EXPECT_NEAR(s, r == c ? 1.0 : 0.0, 1e-12) << r << c;
    }
  double singular[] = {1, 2, 2, 4};
  EXPECT_EQ(CalInverseMatrix(singular, 2), 0);
  const double m[] = {1, 2, 3, 4}, x[] = {1, 1};
  double y[2];
  mulTiMatrix(m, x, y, 2);
  EXPECT_EQ(y[0], 3.0);
  EXPECT_EQ(y[1], 7.0);
}

}  // namespace
