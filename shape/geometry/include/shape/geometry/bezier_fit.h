// Least-squares cubic Bezier fit with the end points fixed at the first and last point.
#ifndef SHAPE_GEOMETRY_BEZIER_FIT_H
#define SHAPE_GEOMETRY_BEZIER_FIT_H

#include <vector>

#include "shape/geometry/cubic_bezier.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Cumulative chord lengths scaled to end at 1 (left unscaled when the total is 0).
std::vector<float> chordLengthParameters(const PointFVector& points);

// The fitted curve and the sum of the distances of the points from it at their chord-length
// parameters; false (outputs untouched) for fewer than 2 points, no length, or an ill-posed system.
bool fitCubicBezier(const PointFVector& points, CubicBezierCurve& out, float& error);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_BEZIER_FIT_H
