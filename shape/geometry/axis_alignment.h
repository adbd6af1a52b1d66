// Choice of the line or polygon edge closest to an axis: the reference edge of a shape, by which it is
// snapped onto the axes.
#ifndef SHAPE_GEOMETRY_AXIS_ALIGNMENT_H
#define SHAPE_GEOMETRY_AXIS_ALIGNMENT_H

#include <utility>
#include <vector>

#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Axis selectors.
const int HorizontalAxis = 0;
const int VerticalAxis = 1;
const int EitherAxis = 2;

// Lowers best to the deviation of direction v from the axis (|sin| from horizontal, |cos| from
// vertical, the smaller of both for either axis); true when best was lowered. v must be non-zero.
bool axisDeviation(const PointF& v, int axis, float& best);

// Index of the first line with the smallest deviation; 0 when no line has a direction.
unsigned findMostAxisAlignedLine(int axis, const std::vector<Line>& lines);

// (i, (i + 1) mod n) of the first edge of the closed polygon with the smallest deviation; (0, 1 mod n)
// when no edge has a direction, and (0, 0) for an empty polygon.
std::pair<unsigned, unsigned> findMostAxisAlignedEdge(int axis, const PointFVector& polygon);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_AXIS_ALIGNMENT_H
