// The point containers of the shape engine (a stroke, the strokes of a request, stroke indexes) and the
// two operations every shape applies to its whole point list: its centroid and a rigid rotation.
#ifndef SHAPE_GEOMETRY_POINT_VECTOR_H
#define SHAPE_GEOMETRY_POINT_VECTOR_H

#include <cmath>
#include <cstddef>
#include <vector>

#include "shape/geometry/point.h"

namespace NRR {

using PointFVector = std::vector<PointF>;
using VectorPointFVectors = std::vector<PointFVector>;
using SizeTVector = std::vector<std::size_t>;

// Float sums in point order divided by the count; (0, 0) for no points.
inline PointF centroid(const PointFVector& points)
{
    if (points.empty()) {
        return PointF(0.0f, 0.0f);
    }
    float sx = 0.0f;
    float sy = 0.0f;
    for (const PointF& p : points) {
        sx += p.x;
        sy += p.y;
    }
    const float n = static_cast<float>(points.size());
    return PointF(sx / n, sy / n);
}

// Turns every point about the centre like PointF::rotate, with one sine and cosine for all.
inline void rotatePoints(PointFVector& points, const PointF& centre, double angle)
{
    const double s = std::sin(angle);
    const double k = std::cos(angle);
    for (PointF& p : points) {
        p = PointF::rotate(p, centre, s, k);
    }
}

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_POINT_VECTOR_H
