// The outline of a candidate shape made from its recognised points, and the point-in-shape tests for
// the shapes that are scored analytically instead. Each test counts how many query points lie inside;
// a list of recognised points too short for the test's shape counts nothing.
#ifndef SHAPE_ANALYZERS_SHAPE_OUTLINES_H
#define SHAPE_ANALYZERS_SHAPE_OUTLINES_H

#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {

// The types whose recognised points are their outline polygon.
bool isPolygonType(ShapeType type);

// The outline polygon for the type (possibly empty). For outlines generated from the type's geometry,
// bounds becomes the outline's bounding rectangle (all zero when there is none).
PointFVector buildOutline(const PointFVector& points, ShapeType type, RectF& bounds);

// The extent of the heart curve x = 16 sin^3 t, y = heartCurveY(t).
const RectF& heartBox();
float heartCurveY(double t);

float cross3(const PointF& a, const PointF& b, const PointF& c);

struct AxesEllipse {
    float a;  // semi-axis along the q3 -> q0 side
    float b;  // semi-axis along the q1 -> q0 side
    PointF centre;
    float angle;  // turns the q3 -> q0 side horizontal
};
AxesEllipse boxEllipse(const PointF& q0, const PointF& q1, const PointF& q2, const PointF& q3);
bool isInEllipseAxes(float a, float b, const PointF& centre, const PointF& p);

struct CircleThrough {
    PointF centre;
    float radius;
    bool orientation;  // (p1 - p0) x (p2 - p0) > 0
};
bool circleThrough3(const PointF& p0, const PointF& p1, const PointF& p2, PointF& centre);
bool circleFromFirstThree(const PointFVector& points, CircleThrough& circle);
// The part of the disc on the arc's side of the chord s-e, chord included.
bool isInCircleSegment(const PointF& s, const PointF& e, const PointF& centre, float r, const PointF& p,
                       bool orientation);

// The analytic tests, by shape family; each returns how many of the queries lie inside.
unsigned countInBoxEllipse(const PointFVector& points, const PointFVector& queries);
unsigned countInChord(const PointFVector& points, const PointFVector& queries);
unsigned countInMoon(const PointFVector& points, const PointFVector& queries);
unsigned countInDonut(const PointFVector& points, const PointFVector& queries);
unsigned countInPie(const PointFVector& points, const PointFVector& queries);
unsigned countInCone(const PointFVector& points, const PointFVector& queries);
unsigned countInCylinder(const PointFVector& points, const PointFVector& queries);
unsigned countInHeart(const PointFVector& points, const PointFVector& queries);
// Terminator (both ends convex) or stored data (one end bulging inwards).
unsigned countInRoundedShape(const PointFVector& points, const PointFVector& queries, bool storedData);
unsigned countInDelay(const PointFVector& points, const PointFVector& queries);
unsigned countInNoSymbol(const PointFVector& points, const PointFVector& queries);
unsigned countInOvalCallout(const PointFVector& points, const PointFVector& queries);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_SHAPE_OUTLINES_H
