// Cramer's rule and Jacobi iteration.
#include "calligraphy/engine/linear_solvers.h"

#include <cmath>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/mem_pool.h"

namespace {

// The bound is absolute, not scaled to the matrix: a diagonal of 0.05 and 0.05 gives 0.0025 and is
// refused, though it is invertible.
constexpr double kSingularDet = 0.01;
constexpr double kJacobiTolerance = 0.001;
constexpr int kJacobiMaxSweeps = 1000;

}  // namespace

// Solves the row-major 2x2 system m x = r; a return of 1 leaves x unwritten.
int Cramer(const double m[4], const double r[2], double x[2]) {
  const double det = m[0] * m[3] - m[1] * m[2];
  if (det > -kSingularDet && det < kSingularDet) return 1;
  x[0] = (m[3] * r[0] - m[1] * r[1]) / det;
  x[1] = (m[0] * r[1] - m[2] * r[0]) / det;
  return 0;
}

// Returns 0 once every unknown moves less than the tolerance in one sweep, or 1 with the last
// iterate left in x; incoming x values are overwritten, not used as a guess.
int Jacobi(int n, const double* a, const double* b, double* x) {
  if (n <= 0) return 0;
  void* scratch = nullptr;
  const int taken = cb_malloc_new(&scratch, static_cast<unsigned long>(n) * sizeof(double));
  if (scratch == nullptr) return kCbPoolExhausted;
  auto* previous = static_cast<double*>(scratch);
  for (int i = 0; i < n; ++i) previous[i] = x[i] = 0.0;

  int result = 1;
  for (int sweep = 0; sweep < kJacobiMaxSweeps; ++sweep) {
    double largestStep = 0.0;
    bool settled = true;
    for (int i = 0; i < n; ++i) {
      double sum = b[i];
      for (int j = 0; j < n; ++j) {
        // Reads only the previous sweep's values, so the order of the rows does not affect the
        // result.
        if (j != i) sum -= a[i * n + j] * previous[j];
      }
      x[i] = sum / a[i * n + i];
      const double step = std::fabs(x[i] - previous[i]);
      // A NaN step (a zero diagonal) never counts as settled.
      if (!(step < kJacobiTolerance)) settled = false;
      if (step > largestStep) largestStep = step;
    }
    if (settled) {
      result = 0;
      break;
    }
    for (int i = 0; i < n; ++i) previous[i] = x[i];
  }
  cb_free(static_cast<unsigned>(taken));
  return result;
}
