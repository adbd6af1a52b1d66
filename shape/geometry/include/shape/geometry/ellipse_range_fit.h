// Elliptic arcs through index ranges of a stroke: an algebraic conic fit checked against the points,
// with the three-point circle of the range as the fallback.
#ifndef SHAPE_GEOMETRY_ELLIPSE_RANGE_FIT_H
#define SHAPE_GEOMETRY_ELLIPSE_RANGE_FIT_H

#include "shape/geometry/fit_params.h"
#include "shape/geometry/matrix_inverse.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Sum over points[first..last] of d * d^T with d = (1, x, y, xy, x^2, y^2), in double.
MatrixRows conicScatterMatrix(const PointFVector& points, unsigned first, unsigned last);

// The least-squares circle of the range (or its three-point circle), when validateArc accepts it; the
// default ellipse otherwise. angles receives (start, sweep).
Ellipse fitEllipseToRange(const EllipseFitParams& params, const PointFVector& points, unsigned first, unsigned last,
                          float angles[2], bool measure, bool threePointCircle);

// The conic whose coefficients add up to 1 and fit the range best, when it is an ellipse that
// validateArc accepts (possibly replaced by the three-point circle); otherwise the circle fits of
// fitEllipseToRange. The default ellipse when nothing fits.
Ellipse fitEllipseToRangeChecked(const EllipseFitParams& params, const PointFVector& points, unsigned first,
                                 unsigned last, float angles[2], bool measure);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_ELLIPSE_RANGE_FIT_H
