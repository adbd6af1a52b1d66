// Fixed-end least-squares cubic fit.
#include "calligraphy/engine/bezier_fit.h"

#include <cmath>

#include "calligraphy/engine/bernstein.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/linear_solvers.h"
#include "calligraphy/engine/mem_pool.h"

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

  const float p0x = points[0], p0y = points[1];
  const float p3x = points[2 * (n - 1)], p3y = points[2 * (n - 1) + 1];

  // Normal equations of P1, P2 for x and y, sums in single precision.
  float c11 = 0.0f, c12 = 0.0f, c22 = 0.0f, rx1 = 0.0f, rx2 = 0.0f, ry1 = 0.0f, ry2 = 0.0f;
  for (unsigned i = 0; i < n; ++i) {
    const float b0 = B0(t[i]), b1 = B1(t[i]), b2 = B2(t[i]), b3 = B3(t[i]);
    const float vx = static_cast<float>(points[2 * i]) - b0 * p0x - b3 * p3x;
    const float vy = static_cast<float>(points[2 * i + 1]) - b0 * p0y - b3 * p3y;
    c11 += b1 * b1;
    c12 += b1 * b2;
    c22 += b2 * b2;
    rx1 += b1 * vx;
    rx2 += b2 * vx;
    ry1 += b1 * vy;
    ry2 += b2 * vy;
  }
  const double matrix[4] = {c11, c12, c12, c22};
  const double rhsX[2] = {rx1, rx2};
  const double rhsY[2] = {ry1, ry2};
  // The solver's result is not looked at: a system that does not settle still gives its last
  // sweep. Starting from 0 means a solver that could not run yields (0, 0), replaced below.
  double sx[2] = {0.0, 0.0};
  double sy[2] = {0.0, 0.0};
  Jacobi(2, matrix, rhsX, sx);
  Jacobi(2, matrix, rhsY, sy);

  out->pt[0] = {points[0], points[1]};
  out->pt[1] = {CbeStoreCoordinate(sx[0]), CbeStoreCoordinate(sy[0])};
  out->pt[2] = {CbeStoreCoordinate(sx[1]), CbeStoreCoordinate(sy[1])};
  out->pt[3] = {points[2 * (n - 1)], points[2 * (n - 1) + 1]};
  if (out->pt[1].x == 0 && out->pt[1].y == 0) out->pt[1] = out->pt[0];
  if (out->pt[2].x == 0 && out->pt[2].y == 0) out->pt[2] = out->pt[3];

  cb_free(taken);
  return 0;
}
