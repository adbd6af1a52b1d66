// The inner control points of a cubic whose end points are fixed: the least-squares P1 and P2 that
// bring the cubic closest to a run of points at given parameters. The stroke fit and the segment fit
// both come here; each sums the normal equations in its own precision (float and double), and the
// outlines depend on that rounding, so the precision is the caller's choice.
#ifndef CALLIGRAPHY_ENGINE_INNER_CONTROL_POINTS_H
#define CALLIGRAPHY_ENGINE_INNER_CONTROL_POINTS_H

#include "calligraphy/engine/bernstein.h"
#include "calligraphy/engine/cb_types.h"

// The normal equations of P1 and P2; x and y share the matrix.
struct InnerControlPointEquations {
  double matrix[4];
  double rhsX[2];
  double rhsY[2];
};

// Sums the equations over points 0..n-1 in Real: pointAt(i) gives point i (with x and y) and
// paramAt(i) its curve parameter as a float; end0 and end3 are the cubic's fixed ends.
template <typename Real, typename PointAt, typename ParamAt>
InnerControlPointEquations SumInnerControlPointEquations(int n, PointAt pointAt, ParamAt paramAt,
                                                         Point2us end0, Point2us end3) {
  const Real x0 = end0.x, y0 = end0.y, x3 = end3.x, y3 = end3.y;
  Real c11 = 0, c12 = 0, c22 = 0, rx1 = 0, rx2 = 0, ry1 = 0, ry2 = 0;
  for (int i = 0; i < n; ++i) {
    const float t = paramAt(i);
    const Real b0 = B0(t), b1 = B1(t), b2 = B2(t), b3 = B3(t);
    const auto p = pointAt(i);
    const Real vx = static_cast<Real>(p.x) - b0 * x0 - b3 * x3;
    const Real vy = static_cast<Real>(p.y) - b0 * y0 - b3 * y3;
    c11 += b1 * b1;
    c12 += b1 * b2;
    c22 += b2 * b2;
    rx1 += b1 * vx;
    rx2 += b2 * vx;
    ry1 += b1 * vy;
    ry2 += b2 * vy;
  }
  return {{c11, c12, c12, c22}, {rx1, rx2}, {ry1, ry2}};
}

// Solves the equations for cubic->pt[1] and pt[2]; pt[0] and pt[3] must hold the ends already. A
// system that does not settle keeps its last sweep. An inner point that comes out as (0, 0), as it
// does when the solver has no pool memory, is put on its end. Returns 0, or kCbPoolExhausted when
// the solver had no pool memory. Used only inside the library, so it is kept out of the exported
// symbols.
__attribute__((visibility("hidden"))) int SolveInnerControlPoints(const InnerControlPointEquations& equations,
                                                                   stPointCbe* cubic);

#endif  // CALLIGRAPHY_ENGINE_INNER_CONTROL_POINTS_H
