// Convexity of indexed polylines and polygons within an angle tolerance: turns whose sine stays within
// |sin(angle)| count as straight, so a slightly wobbly side does not break convexity.
#ifndef SHAPE_GEOMETRY_CONVEXITY_H
#define SHAPE_GEOMETRY_CONVEXITY_H

#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// All turns at the indexed vertices go one way (or are straight within the tolerance); true for fewer
// than four indexes. Closed also checks the turns around the closing edge.
bool hasConsistentTurning(const PointFVector& points, const std::vector<unsigned>& indexes, float angle, bool closed);

bool isConvex(const PointFVector& points, const std::vector<unsigned>& indexes, float angle);

// Consistent turning around the closed polygon and a consistent fan from its leftmost vertex.
bool isConvexPolygon(const PointFVector& points, const std::vector<unsigned>& indexes, float angle);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_CONVEXITY_H
