// The B-spline fitter and its small dense solvers.
#include "bspline_fitting.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Fits a cubic curve to data points placed by their chord length. The constructor pads the knots
// and measures the parameters; accumulate then hands each point's span and four basis values to a
// callback, with which either fit builds its normal equations. One fit solves for all control
// points by factorisation and back-substitution, the other fixes the end points and inverts a
// smaller matrix. x and y share the matrix and differ only in their right-hand sides.
constexpr double kMinPivot = 0.00001;
constexpr int kHeavyTail = 10;  // last data points, each counted this many times

}  // namespace

// Copies both inputs; givenKnots must hold m values. ctrlCount and pointCount size the arrays, so
// they must stay declared ahead of them in the class.
BSplineFitting::BSplineFitting(const int* dataPoints, int dataCount, int m, const float* givenKnots)
    : ctrlCount(m > 0 ? m : 0),
      knots(nullptr),
      knotStorage(new float[static_cast<size_t>(ctrlCount + 6)]()),
      points(new int[static_cast<size_t>(2 * (dataCount > 0 ? dataCount : 0)) + 1]()),
      pointCount(dataCount > 0 ? dataCount : 0),
      params(new float[static_cast<size_t>(pointCount) + 1]()),
      totalLength(0.0f),
      ctrlPoints(new float[static_cast<size_t>(2 * (ctrlCount + 2))]()),
      ctrlPointCount(0),
      spare(new double[static_cast<size_t>(ctrlCount) + 1]()) {
  knots = knotStorage + 3;
  for (int i = 0; i < ctrlCount; ++i) knots[i] = givenKnots[i];
  if (ctrlCount > 0) {
    // Knots 0, 5, 10, 20 are stored as 0, 0, 0, 0, 5, 10, 20, 20, 20, 20, so indices from -3 to m
    // + 2 can be read through knots.
    for (int i = 0; i < 3; ++i) {
      knotStorage[i] = givenKnots[0];
      knots[ctrlCount + i] = givenKnots[ctrlCount - 1];
    }
  }
  for (int i = 0; i < 2 * pointCount; ++i) points[i] = dataPoints[i];
  for (int i = 1; i < pointCount; ++i) {
    const double dx = points[2 * i] - points[2 * i - 2], dy = points[2 * i + 1] - points[2 * i - 1];
    params[i] = params[i - 1] + float(std::sqrt(dx * dx + dy * dy));
  }
  totalLength = pointCount > 0 ? params[pointCount - 1] : 0.0f;
}

BSplineFitting::~BSplineFitting() {
  // knots points into this block and must not be deleted itself.
  delete[] knotStorage;
  delete[] points;
  delete[] params;
  delete[] ctrlPoints;
  delete[] spare;
}

int BSplineFitting::CalPatchIdx(float t, const float* knots, int count) {
  // Spans are half-open: an empty span between repeated knots never matches, and t equal to the
  // last knot gives -1.
  for (int i = 0; i + 1 < count; ++i)
    if (knots[i] <= t && t < knots[i + 1]) return i;
  return -1;
}

namespace {

// Cox-de Boor in its triangular form, with t = k[3] + x.
template <typename T>
void basis33(T* out, T x, const T* k) {
  T left[4] = {0, 0, 0, 0}, right[4] = {0, 0, 0, 0};
  out[0] = 1;
  // Each round raises the degree by one and shares every old value between two neighbours. For
  // knots 0 to 6 and x = 0 the values go 1; 1, 0; 1/2, 1/2, 0; and end as 1/6, 4/6, 1/6, 0.
  for (int j = 1; j <= 3; ++j) {
    left[j] = x + k[3] - k[4 - j];
    right[j] = k[3 + j] - k[3] - x;
    T saved = 0;
    for (int r = 0; r < j; ++r) {
      const T denominator = right[r + 1] + left[j - r];
      const T temp = denominator == 0 ? T(0) : out[r] / denominator;
      out[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    out[j] = saved;
  }
}

}  // namespace

void BSplineFitting::B33(float* out, float x, const float* k) { basis33(out, x, k); }
void BSplineFitting::B33(double* out, double x, const double* k) { basis33(out, x, k); }

// A point in span e touches control points e to e + 3 only. The seven knots passed to B33 start at
// e - 3, which relies on the padding at both ends. Points outside the spans add nothing.
template <typename Add>
void BSplineFitting::accumulate(Add add) const {
  for (int i = 0; i < pointCount; ++i) {
    const int e = CalPatchIdx_(params[i]);
    if (e < 0) continue;
    float b[4];
    B33(b, params[i] - knots[e], knots + e - 3);
    // Of 25 points, indices 15 to 24 count ten times; with ten points or fewer, all of them do.
    const int times = i >= pointCount - kHeavyTail ? kHeavyTail : 1;
    for (int r = 0; r < times; ++r) add(e, b, double(points[2 * i]), double(points[2 * i + 1]));
  }
}

int BSplineFitting::DoFitting_2() {
  const int N = ctrlCount + 2;
  std::vector<double> a(static_cast<size_t>(N) * N, 0.0), bx(static_cast<size_t>(N), 0.0), by(static_cast<size_t>(N), 0.0);
  accumulate([&](int e, const float* b, double x, double y) {
    for (int j = 0; j < 4; ++j) {
      bx[e + j] += b[j] * x;
      by[e + j] += b[j] * y;
      for (int k = 0; k < 4; ++k) a[size_t(e + j) * N + e + k] += double(b[j]) * b[k];
    }
  });
  if (cholesky(a.data(), N, bx.data(), by.data()) == 0) return 0;
  std::vector<double> sx(static_cast<size_t>(N)), sy(static_cast<size_t>(N));
  // Solves with the transpose of L, reading column i below the diagonal, on the right-hand sides
  // that cholesky has already forward-substituted.
  for (int i = N - 1; i >= 0; --i) {
    const double pivot = a[size_t(i) * N + i];
    // This pivot is a square root, so the test rejects remainders below 1e-10 that cholesky
    // accepted as positive.
    if (pivot < kMinPivot) return 0;
    double rx = bx[i], ry = by[i];
    for (int k = i + 1; k < N; ++k) {
      rx -= a[size_t(k) * N + i] * sx[k];
      ry -= a[size_t(k) * N + i] * sy[k];
    }
    sx[i] = rx / pivot;
    sy[i] = ry / pivot;
  }
  for (int i = 0; i < N; ++i) {
    ctrlPoints[2 * i] = float(sx[i]);
    ctrlPoints[2 * i + 1] = float(sy[i]);
  }
  // The ends are replaced after solving, so the inner control points still reflect the free ends.
  if (pointCount > 0) {
    ctrlPoints[0] = float(points[0]);
    ctrlPoints[1] = float(points[1]);
    ctrlPoints[2 * N - 2] = float(points[2 * pointCount - 2]);
    ctrlPoints[2 * N - 1] = float(points[2 * pointCount - 1]);
  }
  ctrlPointCount = N;
  return 1;
}

int BSplineFitting::DoFitting_1() {
  const int m = ctrlCount, N = m + 2;
  ctrlPointCount = 0;
  if (m <= 0 || pointCount <= 0) return 0;
  const double fixedX[2] = {double(points[0]), double(points[2 * pointCount - 2])};
  const double fixedY[2] = {double(points[1]), double(points[2 * pointCount - 1])};
  std::vector<double> a(static_cast<size_t>(m) * m, 0.0), bx(static_cast<size_t>(m), 0.0), by(static_cast<size_t>(m), 0.0);
  accumulate([&](int e, const float* b, double x, double y) {
    // The fixed end points' terms move to the right-hand sides.
    double restX = x, restY = y;
    for (int k = 0; k < 4; ++k) {
      const int c = e + k;
      if (c == 0 || c == N - 1) {
        restX -= b[k] * fixedX[c == 0 ? 0 : 1];
        restY -= b[k] * fixedY[c == 0 ? 0 : 1];
      }
    }
    for (int j = 0; j < 4; ++j) {
      const int r = e + j;
      // The fixed ends have no row or column, so control point c is unknown c - 1: with m = 4,
      // points 1 to 4 use rows 0 to 3.
      if (r == 0 || r == N - 1) continue;
      bx[r - 1] += b[j] * restX;
      by[r - 1] += b[j] * restY;
      for (int k = 0; k < 4; ++k) {
        const int c = e + k;
        if (c == 0 || c == N - 1) continue;
        a[size_t(r - 1) * m + c - 1] += double(b[j]) * b[k];
      }
    }
  });
  if (CalInverseMatrix(a.data(), m) == 0) return 0;
  std::vector<double> sx(static_cast<size_t>(m)), sy(static_cast<size_t>(m));
  mulTiMatrix(a.data(), bx.data(), sx.data(), m);
  mulTiMatrix(a.data(), by.data(), sy.data(), m);
  ctrlPoints[0] = float(fixedX[0]);
  ctrlPoints[1] = float(fixedY[0]);
  for (int i = 0; i < m; ++i) {
    ctrlPoints[2 * (i + 1)] = float(sx[i]);
    ctrlPoints[2 * (i + 1) + 1] = float(sy[i]);
  }
  ctrlPoints[2 * N - 2] = float(fixedX[1]);
  ctrlPoints[2 * N - 1] = float(fixedY[1]);
  ctrlPointCount = N;
  return 1;
}

// Works row by row and reads only the lower triangle. For rows (4, 2), (2, 5) and b1 = (8, 9), L
// becomes 2; 1, 2 and b1 becomes 4, 2.5. A failure leaves a, b1 and b2 partly overwritten.
int cholesky(double* a, int n, double* b1, double* b2) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      double sum = a[size_t(i) * n + j];
      for (int k = 0; k < j; ++k) sum -= a[size_t(i) * n + k] * a[size_t(j) * n + k];
      if (i == j) {
        // A control point that no data point touches has a row of zeros, so its sum is 0 and the
        // factorisation stops here.
        if (sum <= 0.0) {
          std::fputs("\nERROR: non-positive definite matrix!\n", stderr);
          std::printf("\nproblem from %d %f\n", i, sum);
          return 0;
        }
        a[size_t(i) * n + i] = std::sqrt(sum);
      } else {
        a[size_t(i) * n + j] = sum / a[size_t(j) * n + j];
      }
    }
    double s1 = b1[i], s2 = b2[i];
    for (int k = 0; k < i; ++k) {
      s1 -= a[size_t(i) * n + k] * b1[k];
      s2 -= a[size_t(i) * n + k] * b2[k];
    }
    b1[i] = s1 / a[size_t(i) * n + i];
    b2[i] = s2 / a[size_t(i) * n + i];
  }
  return 1;
}

int CalInverseMatrix(double* a, int n) {
  std::vector<int> columnOf(static_cast<size_t>(n)), rowOf(static_cast<size_t>(n)), used(static_cast<size_t>(n), 0);
  auto at = [&](int r, int c) -> double& { return a[size_t(r) * n + c]; };
  for (int i = 0; i < n; ++i) {
    double big = -1.0;
    int row = 0, column = 0;
    for (int j = 0; j < n; ++j) {
      if (used[j]) continue;
      for (int k = 0; k < n; ++k)
        if (!used[k] && std::fabs(at(j, k)) > big) {
          big = std::fabs(at(j, k));
          row = j;
          column = k;
        }
    }
    if (big < kMinPivot) return 0;
    used[column] = 1;
    // Moving the pivot to the diagonal lets one used entry mark both its row and its column as
    // done.
    if (row != column)
      for (int k = 0; k < n; ++k) std::swap(at(row, k), at(column, k));
    rowOf[i] = row;
    columnOf[i] = column;
    const double inverse = 1.0 / at(column, column);
    // Writing 1 before scaling builds the inverse in the cleared column, so no second matrix is
    // needed; a 1 x 1 matrix of 4 becomes 0.25.
    at(column, column) = 1.0;
    for (int k = 0; k < n; ++k) at(column, k) *= inverse;
    for (int r = 0; r < n; ++r) {
      if (r == column) continue;
      const double factor = at(r, column);
      at(r, column) = 0.0;
      for (int k = 0; k < n; ++k) at(r, k) -= at(column, k) * factor;
    }
  }
  // Row swaps in the matrix are column swaps in its inverse, undone last to first.
  for (int l = n - 1; l >= 0; --l)
    if (rowOf[l] != columnOf[l])
      for (int k = 0; k < n; ++k) std::swap(at(k, rowOf[l]), at(k, columnOf[l]));
  return 1;
}

// out must not overlap x, which is still read after the first results are written.
void mulTiMatrix(const double* a, const double* x, double* out, int n) {
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int k = 0; k < n; ++k) sum += a[size_t(i) * n + k] * x[k];
    out[i] = sum;
  }
}
