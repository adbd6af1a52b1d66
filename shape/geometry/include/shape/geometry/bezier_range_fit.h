// S-shaped cubic Bezier curves through index ranges of a stroke (the wave and curve analyzers).
#ifndef SHAPE_GEOMETRY_BEZIER_RANGE_FIT_H
#define SHAPE_GEOMETRY_BEZIER_RANGE_FIT_H

#include "shape/geometry/cubic_bezier.h"
#include "shape/geometry/fit_params.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The fitted curve of points[first..last] (wrapping when last < first) when the range is S-shaped, the
// fit is close and both bulges are of a reasonable size; the invalid curve otherwise.
CubicBezierCurve fitCubicBezierToRange(const BezierFitParams& params, const PointFVector& points, unsigned first,
                                       unsigned last);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_BEZIER_RANGE_FIT_H
