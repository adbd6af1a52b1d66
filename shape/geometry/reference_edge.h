// The reference edge of a polyline or polygon shape: the pair of point indexes whose direction is the
// shape's rotation angle, chosen by type.
#ifndef SHAPE_GEOMETRY_REFERENCE_EDGE_H
#define SHAPE_GEOMETRY_REFERENCE_EDGE_H

#include <utility>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {

// (first, second) point indexes; (0, 0) when the points are too few for the type's edge, so the shape
// then has angle 0.
std::pair<unsigned, unsigned> referenceEdgeForType(ShapeType type, const PointFVector& points);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_REFERENCE_EDGE_H
