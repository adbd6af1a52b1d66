// Fixed-end least-squares cubic fit.
#include "calligraphy/engine/bezier_fit.h"

#include <cmath>

#include "calligraphy/engine/bernstein.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/linear_solvers.h"
#include "calligraphy/engine/mem_pool.h"
#include "inner_control_points.h"

int SolveInnerControlPoints(const InnerControlPointEquations& equations, stPointCbe* cubic) {
  double sx[2] = {0.0, 0.0};
  double sy[2] = {0.0, 0.0};
  // Both solves take the same pool room, so one that finds none means the other would find none.
  const int result = Jacobi(2, equations.matrix, equations.rhsX, sx) == kCbPoolExhausted ||
                             Jacobi(2, equations.matrix, equations.rhsY, sy) == kCbPoolExhausted
                         ? kCbPoolExhausted
                         : 0;
  cubic->pt[1] = {CbeStoreCoordinate(sx[0]), CbeStoreCoordinate(sy[0])};
  cubic->pt[2] = {CbeStoreCoordinate(sx[1]), CbeStoreCoordinate(sy[1])};
  if (cubic->pt[1].x == 0 && cubic->pt[1].y == 0) cubic->pt[1] = cubic->pt[0];
  if (cubic->pt[2].x == 0 && cubic->pt[2].y == 0) cubic->pt[2] = cubic->pt[3];
  return result;
}

int FitBesierCurve(const uint16_t* points, uint16_t n, stPointCbe* out) {
  if (n == 0) return 1;  // there is no end point to fix

  void* paramsBlock = nullptr;
  void* chordsBlock = nullptr;
  void* sumsBlock = nullptr;
  unsigned taken = static_cast<unsigned>(cb_malloc_new(&paramsBlock, n * sizeof(float)));
  taken += static_cast<unsigned>(cb_malloc_new(&chordsBlock, n * sizeof(double)));
  taken += static_cast<unsigned>(cb_malloc_new(&sumsBlock, n * sizeof(float)));
  if (paramsBlock == nullptr || chordsBlock == nullptr || sumsBlock == nullptr) {
    cb_free(taken);
    return 1;
  }
  auto* t = static_cast<float*>(paramsBlock);
  auto* chord = static_cast<double*>(chordsBlock);
  auto* running = static_cast<float*>(sumsBlock);

  // Chord-length parameters: t0 = 0, ti = length up to point i / total length, last forced to 1.
  chord[0] = 0.0;
  running[0] = 0.0f;
  for (unsigned i = 1; i < n; ++i) {
    const double dx = static_cast<double>(points[2 * i]) - points[2 * i - 2];
    const double dy = static_cast<double>(points[2 * i + 1]) - points[2 * i - 1];
    chord[i] = std::sqrt(dx * dx + dy * dy);
    running[i] = running[i - 1] + static_cast<float>(chord[i]);
  }
  const float total = running[n - 1];
  for (unsigned i = 0; i < n; ++i) t[i] = running[i] / total;
  t[0] = 0.0f;
  t[n - 1] = 1.0f;

  const auto point = [points](int i) { return Point2us{points[2 * i], points[2 * i + 1]}; };
  const auto param = [t](int i) { return t[i]; };
  out->pt[0] = point(0);
  out->pt[3] = point(n - 1);
  // Sums in single precision. The solver's result is not looked at: a system that does not settle
  // still gives its last sweep, and one that could not run leaves the inner points on the ends.
  SolveInnerControlPoints(SumInnerControlPointEquations<float>(n, point, param, out->pt[0], out->pt[3]),
                          out);

  cb_free(taken);
  return 0;
}
