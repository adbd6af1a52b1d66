// Total-least-squares line fits: the line that minimises the squared distances of the points, as an
// equation and as the segment between the outermost projections.
#ifndef SHAPE_GEOMETRY_LINE_FIT_H
#define SHAPE_GEOMETRY_LINE_FIT_H

#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The fitted segment between the projections of the two outermost points; false (out untouched) for
// no points or only one distinct point.
bool fitLine(const PointFVector& points, Line& out);

// The best line a*x + b*y + c = 0 with a^2 + b^2 = 1, as a Line; false (out untouched) when none.
bool fitLineEquation(const PointFVector& points, Line& out);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_LINE_FIT_H
