// The convex hull of a point list as indexes (quickhull), and the longest hull edge, which the curve
// analyzers take as a shape's main axis.
#ifndef SHAPE_GEOMETRY_HULL_INDEXES_H
#define SHAPE_GEOMETRY_HULL_INDEXES_H

#include <utility>
#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Hull vertex indexes in the order found; all indexes for fewer than 3 points.
std::vector<unsigned> convexHullIndexes(const PointFVector& points);

// The longest edge between consecutive hull vertexes (not the farthest pair in general), swapped when
// the points are not counter-clockwise.
std::pair<unsigned, unsigned> findDiameterIndexes(const PointFVector& points);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_HULL_INDEXES_H
