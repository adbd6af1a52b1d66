// Douglas-Peucker simplification of a polyline, its refinement and its error measure. The range
// fitters compare an arc with the simplified polyline of the same points.
#ifndef SHAPE_GEOMETRY_SIMPLIFICATION_H
#define SHAPE_GEOMETRY_SIMPLIFICATION_H

#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The interior point of [first, last] farthest from the segment between the two ends (from the end
// point itself when both ends coincide), when at least tolerance away; -1 when there is none or the
// range or tolerance is unusable.
int findSplitPoint(const PointFVector& points, float tolerance, unsigned first, unsigned last);

// Indexes (ascending) of the points kept by Douglas-Peucker with the tolerance; every index for a
// negative or NaN tolerance.
std::vector<unsigned> simplifyPolyline(const PointFVector& points, float tolerance);

// Moves every interior kept index to the point farthest from the chord between its two neighbours.
void refineSimplification(const PointFVector& points, std::vector<unsigned>& indexes);

// Sum of the distances of the dropped points to the chords that replace them.
float simplificationError(const PointFVector& points, const std::vector<unsigned>& indexes);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SIMPLIFICATION_H
