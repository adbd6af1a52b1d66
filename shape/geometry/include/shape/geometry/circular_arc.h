// NRR::CircularArc, the light arc through three points (start, a point on the arc, end) that the range
// fitters produce; kept arcs become elliptic arcs or circles.
#ifndef SHAPE_GEOMETRY_CIRCULAR_ARC_H
#define SHAPE_GEOMETRY_CIRCULAR_ARC_H

#include "shape/geometry/point_vector.h"

namespace NRR {

// Centre of the circle through three points: the crossing of the perpendicular bisectors of p1p2 and
// p2p3; the infinite point when they are parallel.
PointF circumcenter(const PointF& p1, const PointF& p2, const PointF& p3);

class CircularArc {
public:
    // The arc of a rejected fit: every point infinite.
    CircularArc();
    CircularArc(const PointF& start, const PointF& through, const PointF& end);

    // Distance from the centre to the start; FLT_MAX without a centre.
    float radius() const;
    // Arc length from start through the through point to end; the chord length without a centre.
    float length() const;
    // Moves the through point onto the bisector of the chord (it becomes the middle point too) and
    // recomputes the centre through it.
    void normalizeThroughPoint();
    // Sum of | |p - centre| - radius | over points[first..last] (wrapping when last < first).
    float radialError(const PointFVector& points, unsigned first, unsigned last) const;

    PointF start;
    PointF through;
    PointF end;
    PointF centre;  // the infinite point for collinear or infinite input
    PointF middle;  // the arc's point on the chord's bisector; the chord midpoint without a centre
};

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_CIRCULAR_ARC_H
