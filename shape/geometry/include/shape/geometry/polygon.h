// Plane-geometry tests on polygons shared by the analyzers, the property classes and the area model:
// winding, point-in-polygon (general and convex) and the convex hull.
#ifndef SHAPE_GEOMETRY_POLYGON_H
#define SHAPE_GEOMETRY_POLYGON_H

#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"

namespace NRR {

// (q - p) x (r - p) in float: which side of the directed line p -> q the point r lies on.
inline float orient(const PointF& p, const PointF& q, const PointF& r)
{
    return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
}

// True for the order in which the shoelace sum of (x[j] - x[i]) * (y[j] + y[i]) is <= 0 (also for a
// degenerate polygon).
bool isCounterClockwise(const PointFVector& polygon);

// Ray casting with re-aiming: a ray that touches a vertex or runs along an edge is abandoned for the
// next of 36 directions. The bounding rectangle is handed in by callers that test many points.
bool isPointInPolygon(const PointFVector& polygon, const PointF& point, const RectF& bounds);
bool isPointInPolygon(const PointFVector& polygon, const PointF& point);

// For a convex polygon in the order for which isCounterClockwise is true; points on an edge are in.
bool isPointInConvexPolygon(const PointFVector& polygon, const PointF& point);

// Hull order: x ascending, then y descending.
bool hullPointLess(const PointF& a, const PointF& b);

// Replaces the points by their convex hull (monotone chains split by the chord between the extreme
// points), without collinear points; fewer than three points stay as they are.
void makeConvexHull(PointFVector& polygon);

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_POLYGON_H
