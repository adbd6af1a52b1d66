// Arc-length tables and resampling of a polyline at equal path-length steps, used by the curve
// analyzers to compare strokes point by point.
#ifndef SHAPE_GEOMETRY_ARC_LENGTH_H
#define SHAPE_GEOMETRY_ARC_LENGTH_H

#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

struct ArcLengthTable {
    ArcLengthTable() = default;
    explicit ArcLengthTable(const PointFVector& points);

    // The table was built from a point list of this size (and is consistent).
    bool matches(const PointFVector& points) const;

    std::vector<float> cumulative;  // path length from point 0 to each point
    std::vector<float> segments;    // |p[i+1] - p[i]|
    float total = 0.0f;             // the last cumulative value
};

// At most count - 1 points strictly inside [first, last], spaced by its path length / count; empty when
// the table does not match or the range or count is unusable.
PointFVector resampleInterior(const PointFVector& points, const ArcLengthTable& table, unsigned first, unsigned last,
                              unsigned count);

// count + 1 points from the first to the last point, equally spaced along the polyline.
PointFVector resamplePolyline(const PointFVector& points, unsigned count);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_ARC_LENGTH_H
