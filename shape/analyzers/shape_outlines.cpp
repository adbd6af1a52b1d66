// Outline generators and analytic inside tests of candidate shapes.
#include "shape_outlines.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/conic.h"
#include "shape/geometry/line.h"
#include "shape/geometry/polygon.h"
#include "shape/geometry/shape_properties_base.h"
#include "shape/geometry/shape_properties_factory.h"
#include "shape/geometry/tolerance.h"

namespace NRR {
namespace Recognition {

namespace {

using T = ShapeType;

// Describes the area of a candidate shape in two ways: as a closed outline from buildOutline, or
// as a test of query points by the countIn functions. An empty outline tells overlapScore to fall
// back on the tests, which it reaches through ShapeArea. Each countIn function returns 0 when
// control points are too few, derives its circles, ellipses or polygons once, and then passes a
// predicate to countIf. For tilted ellipses the query is rotated into the ellipse's axes, not the
// ellipse onto the query. No state is kept between calls.
const float Tol = FloatTolerance;

PointF midpoint(const PointF& a, const PointF& b) { return PointF((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

float cross(const PointF& u, const PointF& v) { return u.x * v.y - u.y * v.x; }

// Compares squared distance with squared radius, both multiplied by r * r, so no root or division
// is needed. Tol applies to the scaled values: in squared distance the slack is Tol / (r * r),
// less for larger circles.
bool isInCircle(const PointF& centre, float r, const PointF& p)
{
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return (dy * dy + dx * dx) * r * r <= Tol + r * r * r * r;
}

// Alternating outer corners of the hull and the crossings of the chords that skip one corner.
PointFVector starOutline(const PointFVector& points)
{
    if (points.size() < 5) {
        return {};
    }
    // makeConvexHull works in place, hence the copy. Points inside the hull drop out, so only the
    // outer tips shape the star.
    PointFVector hull = points;
    makeConvexHull(hull);
    const std::size_t n = hull.size();
    if (n < 3) {
        return {};  // collinear points enclose nothing
    }
    PointFVector outline;
    outline.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        outline.push_back(hull[i]);
        // The notch between tips i and i + 1: with five tips and i = 0, chord 0-2 meets chord 1-4.
        // The modulo closes the ring, so i = 4 uses chords 4-1 and 0-3.
        outline.push_back(Line::intersection(Line(hull[i], hull[(i + 2) % n]),
                                             Line(hull[(i + 1) % n], hull[(i + n - 1) % n])));
    }
    return outline;
}

// p[0] and p[1] stay opposite corners, while p[2] and p[3] trade places according to the side of
// p[0]p[1] that p[2] lies on. With those two on opposite sides, the winding is the same for
// mirrored input.
PointFVector tetrahedronOutline(const PointFVector& p)
{
    if (p.size() != 4) {
        return {};
    }
    const int g = cross(p[1] - p[0], p[2] - p[0]) < 0.0f ? 1 : 0;
    return {p[0], p[3 - g], p[1], p[2 + g]};
}

// Orders the first three points to one winding; p[3] counts only towards the size check.
PointFVector topViewOutline(const PointFVector& p)
{
    if (p.size() != 4) {
        return {};
    }
    const int g = cross(p[1] - p[0], p[2] - p[0]) > 0.0f ? 1 : 0;
    return {p[0], p[2 - g], p[1 + g]};
}

// g = 1 gives 0, 1, 4, 5, 3 and g = 0 the same ring backwards, 0, 3, 5, 4, 1. p[2] is not a corner
// of the outline.
PointFVector prismOutline(const PointFVector& p)
{
    if (p.size() != 6) {
        return {};
    }
    const int g = cross(p[1] - p[0], p[4] - p[0]) > 0.0f ? 1 : 0;
    return {p[0], p[3 - 2 * g], p[5 - g], p[4 + g], p[1 + 2 * g]};
}

// h = 1 gives 0, 1, 4, 3, 2 and h = 0 the same ring backwards, using all five points.
PointFVector prismTopViewOutline(const PointFVector& p)
{
    if (p.size() != 5) {
        return {};
    }
    const int h = cross(p[1] - p[0], p[4] - p[0]) > 0.0f ? 1 : 0;
    return {p[0], p[2 - h], p[3 + h], p[4 - h], p[1 + h]};
}

PointFVector cubeOutline(const PointFVector& p)
{
    if (p.size() != 5) {
        return {};
    }
    // Two corners are completed as parallelograms around p[1], which is itself left out. With p[0]
    // (0,0), p[1] (10,0), p[2] (10,10) and p[4] (14,-4) they are (4,-4) and (14,6).
    PointFVector outline{p[0], p[4] + p[0] - p[1], p[4], p[4] + p[2] - p[1], p[2], p[3]};
    if (cross(p[1] - p[0], p[2] - p[0]) < 0.0f) {
        std::reverse(outline.begin(), outline.end());
    }
    return outline;
}

// The pieces the type's geometry draws, joined in order. A type whose geometry the library cannot
// build has no outline rather than a crash.
PointFVector generatedOutline(const PointFVector& points, ShapeType type, RectF& bounds)
{
    PointFVector outline;
    const ShapePropertiesPtr properties = ShapePropertiesFactory::create(type, points);
    if (properties) {
        for (const PointFVector& piece : properties->generatePoints(type == T::Heart ? 50u : 10u)) {
            outline.insert(outline.end(), piece.begin(), piece.end());
        }
    }
    // The box of the drawn curve replaces the caller's, since ShapeArea::contains rejects points
    // outside bounds before any other test.
    bounds = RectF::boundingRect(outline);
    return outline;
}

// The query rotated by angle about the centre (sine and cosine in double), skipped for angle 0.
PointF unrotate(const PointF& q, const PointF& centre, float angle)
{
    return angle != 0.0f ? PointF::rotate(q, centre, angle) : q;
}

bool inBoxEllipse(const AxesEllipse& e, const PointF& q)
{
    return isInEllipseAxes(e.a, e.b, e.centre, unrotate(q, e.centre, e.angle));
}

// For the single query that ShapeArea::contains passes, the count serves as yes or no.
template <typename Inside>
unsigned countIf(const PointFVector& queries, Inside inside)
{
    unsigned count = 0;
    for (const PointF& q : queries) {
        if (inside(q)) {
            ++count;
        }
    }
    return count;
}

}  // namespace

bool isPolygonType(ShapeType type) { return shapeTypeFacts(type).cornerPoints; }

// bounds changes only for the types sent to generatedOutline; the other branches leave the
// caller's box alone.
PointFVector buildOutline(const PointFVector& points, ShapeType type, RectF& bounds)
{
    if (isPolygonType(type)) {
        return points;
    }
    switch (type) {
    case T::Pentagram: case T::Hexagram:
        return starOutline(points);
    case T::Tetrahedron:
        return tetrahedronOutline(points);
    case T::Cube:
        return cubeOutline(points);
    case T::FlowchartPredefinedProcess:
        // The min keeps the end iterator within a list shorter than four points.
        return PointFVector(points.begin(), points.begin() + std::min<std::size_t>(4, points.size()));
    case T::TetrahedronTopView:
        return topViewOutline(points);
    case T::TriangularPrism:
        return prismOutline(points);
    case T::TriangularPrismTopView:
        return prismTopViewOutline(points);
    case T::Moon: case T::Heart: case T::Pie: case T::Chord: case T::FlowchartTerminator:
    case T::FlowchartStoredData: case T::FlowchartDelay: case T::OvalCallout: case T::Wave: case T::Wave_Fusion:
    case T::FlowchartDocument: case T::FlowchartDocument_Fusion:
        return generatedOutline(points, type, bounds);
    default:
        return {};
    }
}

// The extent of the heart curve in its own units; the lowest value, at t = pi, is -13 - 5 + 2 - 1
// = -17.
const RectF& heartBox()
{
    static const RectF box(-16.0f, -17.0f, 16.0f, 12.0f);
    return box;
}

float heartCurveY(double t)
{
    return static_cast<float>(13.0 * std::cos(t) - 5.0 * std::cos(2.0 * t) - 2.0 * std::cos(3.0 * t) -
                              std::cos(4.0 * t));
}

float cross3(const PointF& a, const PointF& b, const PointF& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Corners must run round the box, as a comes from side q0q3 and b from q0q1. Corners (10,0),
// (10,6), (0,6), (0,0) give a = 5, b = 3, centre (5,3) and angle 0; a need not be the longer.
AxesEllipse boxEllipse(const PointF& q0, const PointF& q1, const PointF& q2, const PointF& q3)
{
    return AxesEllipse{(q0 - q3).length() / 2.0f, (q0 - q1).length() / 2.0f, midpoint(q0, q2),
                       PointF::orientedAngle(q0 - q3, PointF(1.0f, 0.0f))};
}

// The ellipse equation multiplied by a * a * b * b, which avoids dividing. With a = 5 and b = 3,
// an offset of (4,1) gives 25 + 144 = 169 against 225, inside.
bool isInEllipseAxes(float a, float b, const PointF& centre, const PointF& p)
{
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return dy * dy * a * a + dx * dx * b * b <= Tol + a * a * b * b;
}

// Works relative to p0. k is zero for collinear or repeated points; then centre is left as it was.
// For (0,0), (4,0), (0,2): k = 8, d = 16, centre (2,1).
bool circleThrough3(const PointF& p0, const PointF& p1, const PointF& p2, PointF& centre)
{
    const PointF b = p1 - p0;
    const PointF c = p2 - p0;
    const float k = cross(b, c);
    if (k == 0.0f) {
        return false;
    }
    const float bb = b.x * b.x + b.y * b.y;
    const float cc = c.x * c.x + c.y * c.y;
    const float d = 2.0f * k;
    centre = PointF(p0.x + (c.y * bb - b.y * cc) / d, p0.y + (b.x * cc - c.x * bb) / d);
    return true;
}

bool circleFromFirstThree(const PointFVector& points, CircleThrough& circle)
{
    if (points.size() < 3 || !circleThrough3(points[0], points[1], points[2], circle.centre)) {
        return false;
    }
    circle.radius = (circle.centre - points[0]).length();
    // Records the side of the chord from points[0] to points[2] on which points[1] lies.
    // isInCircleSegment compares the sign of the same product, so it keeps the part of the disc on
    // the side of points[1].
    circle.orientation = cross(points[1] - points[0], points[2] - points[0]) > 0.0f;
    return true;
}

bool isInCircleSegment(const PointF& s, const PointF& e, const PointF& centre, float r, const PointF& p,
                       bool orientation)
{
    if (!isInCircle(centre, r, p)) {
        return false;
    }
    const float k = (p.x - s.x) * (e.y - s.y) - (e.x - s.x) * (p.y - s.y);
    return orientation ? k >= 0.0f : k <= 0.0f;
}

unsigned countInBoxEllipse(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 4) {
        return 0;
    }
    const AxesEllipse e = boxEllipse(p[0], p[1], p[2], p[3]);
    return countIf(queries, [&](const PointF& q) { return inBoxEllipse(e, q); });
}

unsigned countInChord(const PointFVector& p, const PointFVector& queries)
{
    CircleThrough c;
    if (!circleFromFirstThree(p, c)) {
        return 0;
    }
    return countIf(queries,
                   [&](const PointF& q) { return isInCircleSegment(p[0], p[2], c.centre, c.radius, q, c.orientation); });
}

// Both circles pass through the tips p[0] and p[2]. Whichever of p[1] and p[3] is farther from
// p[0] sets the disc, and the other sets the disc cut out of it. If either triple is collinear,
// nothing counts.
unsigned countInMoon(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 4) {
        return 0;
    }
    const bool firstFarther = (p[1] - p[0]).length() > (p[3] - p[0]).length();
    const PointF& x = firstFarther ? p[1] : p[3];
    const PointF& y = firstFarther ? p[3] : p[1];
    PointF a;
    PointF b;
    if (!circleThrough3(p[0], x, p[2], a) || !circleThrough3(p[0], y, p[2], b)) {
        return 0;
    }
    const float ra = (a - p[0]).length();
    const float rb = (b - p[0]).length();
    return countIf(queries, [&](const PointF& q) { return isInCircle(a, ra, q) && !isInCircle(b, rb, q); });
}

unsigned countInDonut(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 8) {
        return 0;
    }
    const AxesEllipse outer = boxEllipse(p[0], p[1], p[2], p[3]);
    const AxesEllipse inner = boxEllipse(p[4], p[5], p[6], p[7]);
    return countIf(queries, [&](const PointF& q) { return inBoxEllipse(outer, q) && !inBoxEllipse(inner, q); });
}

unsigned countInPie(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 6) {
        return 0;
    }
    const AxesEllipse e = boxEllipse(p[0], p[1], p[2], p[3]);
    // The arm ends get the same rotation as the queries, so that the cross products compare points
    // in one frame.
    PointF a = unrotate(p[4], e.centre, e.angle);
    PointF b = unrotate(p[5], e.centre, e.angle);
    if (cross3(e.centre, a, b) > 0.0f) {
        std::swap(a, b);
    }
    return countIf(queries, [&](const PointF& q) {
        const PointF r = unrotate(q, e.centre, e.angle);
        return isInEllipseAxes(e.a, e.b, e.centre, r) && (cross3(e.centre, a, r) <= 0.0f || cross3(e.centre, r, b) <= 0.0f);
    });
}

unsigned countInCone(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 7) {
        return 0;
    }
    PointFVector tip{p[0], p[1], p[2]};
    // Brings the triangle to a positive cross3 for the convex polygon test, whichever way it was
    // drawn.
    if (cross3(p[0], p[1], p[2]) <= 0.0f) {
        std::swap(tip[0], tip[2]);
    }
    const float angle = PointF::orientedAngle(p[3] - p[6], PointF(1.0f, 0.0f));
    const PointF origin(0.0f, 0.0f);
    const PointF a = PointF::rotate(p[3], origin, angle);
    const PointF b = PointF::rotate(p[4], origin, angle);
    const PointF c = PointF::rotate(p[6], origin, angle);
    // Half axes of the base, valid once the rotation has laid p[3]p[6] along the x axis. Their
    // signs do not matter, because isInEllipseAxes squares them.
    const float u = (a.x - c.x) / 2.0f;
    const float w = (a.y - b.y) / 2.0f;
    const PointF centre((a.x + c.x) / 2.0f, (a.y + b.y) / 2.0f);
    return countIf(queries, [&](const PointF& q) {
        return isPointInConvexPolygon(tip, q) || isInEllipseAxes(u, w, centre, PointF::rotate(q, origin, angle));
    });
}

unsigned countInCylinder(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 5) {
        return 0;
    }
    PointFVector body{p[0], p[1], p[2], p[3]};
    if (cross3(body[0], body[1], body[2]) < 0.0f) {
        std::reverse(body.begin(), body.end());
    }
    const PointF m1 = midpoint(body[1], body[2]);
    const PointF m2 = midpoint(body[0], body[3]);
    const float a = (body[1] - m1).length();
    // p[4] marks the height of one cap; the nearer cap centre gives the half axis b, so it may
    // belong to either end. Both caps then share a and b.
    const float b = std::min((m1 - p[4]).length(), (m2 - p[4]).length());
    const float angle = PointF::orientedAngle(body[2] - body[1], PointF(1.0f, 0.0f));
    const PointF origin(0.0f, 0.0f);
    const PointF e1 = PointF::rotate(m1, origin, angle);
    const PointF e2 = PointF::rotate(m2, origin, angle);
    return countIf(queries, [&](const PointF& q) {
        if (isPointInConvexPolygon(body, q)) {
            return true;
        }
        const PointF r = PointF::rotate(q, origin, angle);
        return isInEllipseAxes(a, b, e1, r) || isInEllipseAxes(a, b, e2, r);
    });
}

unsigned countInHeart(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 3) {
        return 0;
    }
    const RectF box(p[0], p[2]);
    const float cx = (box.left() + box.right()) / 2.0f;
    const float cy = (box.top() + box.bottom()) / 2.0f;
    const float width = box.right() - box.left();
    const float height = box.bottom() - box.top();
    return countIf(queries, [&](const PointF& q) {
        const float x = (q.x - cx) * 32.0f / width;
        // Maps the box onto heartBox units with y flipped: the top edge gives 14.5 - 2.5 = 12, the
        // bottom edge -14.5 - 2.5 = -17.
        const float y = (q.y - cy) * -29.0f / height - 2.5f;
        const float s = std::cbrt(x);
        // Solves x = 16 sin^3 t; t and pi - t share that sine and give the two curve heights at x.
        // At x = 0 these are 5 and -17. Beyond 16 either way asin yields NaN, the comparisons fail
        // and the query is outside.
        const double t = std::asin(s / 2.5198421f);  // 2.5198421 = cube root of 16
        const float ya = heartCurveY(3.14159265358979323846 - t);
        const float yb = heartCurveY(t);
        return std::min(ya, yb) <= y && y <= std::max(ya, yb);
    });
}

unsigned countInRoundedShape(const PointFVector& p, const PointFVector& queries, bool storedData)
{
    CircleThrough first;
    CircleThrough last;
    // The size test must come first, since the slice from p.begin() + 3 relies on it.
    if (p.size() < 6 || !circleFromFirstThree(p, first) ||
        !circleFromFirstThree(PointFVector(p.begin() + 3, p.end()), last)) {
        return 0;
    }
    const PointFVector body{p[0], p[2], p[3], p[5]};
    const bool firstBulgesIn = isPointInPolygon(body, p[1]);
    return countIf(queries, [&](const PointF& q) {
        const bool f = isInCircleSegment(p[0], p[2], first.centre, first.radius, q, first.orientation);
        const bool l = isInCircleSegment(p[3], p[5], last.centre, last.radius, q, last.orientation);
        const bool m = isPointInPolygon(body, q);
        if (!storedData) {
            return f || l || m;
        }
        // For stored data one end is hollow and the other bulges. If p[1] lies inside the body,
        // the first segment is cut away and the last added; otherwise the roles swap.
        return firstBulgesIn ? (!f && (m || l)) : (!l && (m || f));
    });
}

unsigned countInDelay(const PointFVector& p, const PointFVector& queries)
{
    CircleThrough c;
    if (p.size() < 5 || !circleFromFirstThree(p, c)) {
        return 0;
    }
    // The arc runs through p[0], p[1] and p[2]; its chord p[0]p[2] is also a side of the body, so
    // the two areas join without a gap.
    const PointFVector body{p[0], p[2], p[3], p[4]};
    return countIf(queries, [&](const PointF& q) {
        return isPointInPolygon(body, q) || isInCircleSegment(p[0], p[2], c.centre, c.radius, q, c.orientation);
    });
}

unsigned countInNoSymbol(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 9) {
        return 0;
    }
    const PointF centre = midpoint(p[0], p[2]);
    // Half of one box side serves as the radius, which presumes a square box.
    const float radius = (p[0] - p[1]).length() / 2.0f;
    PointFVector first(p.begin() + 4, p.begin() + 8);
    first.push_back(centre);
    PointFVector second(p.begin() + 8, p.end());
    second.push_back(centre);
    CircleThrough c1;
    CircleThrough c2;
    if (!circleFromFirstThree(first, c1) || !circleFromFirstThree(second, c2)) {
        return 0;
    }
    // A query counts in the disc but in neither segment; points on a segment's chord belong to the
    // segment and so are left out.
    return countIf(queries, [&](const PointF& q) {
        return isInCircle(centre, radius, q) &&
               !isInCircleSegment(first[0], first[2], c1.centre, c1.radius, q, c1.orientation) &&
               !isInCircleSegment(second[0], second[2], c2.centre, c2.radius, q, c2.orientation);
    });
}

unsigned countInOvalCallout(const PointFVector& p, const PointFVector& queries)
{
    if (p.size() < 5) {
        return 0;
    }
    const PointF centre = midpoint(p[0], p[2]);
    const PointF u = midpoint(p[1], p[2]) - centre;
    const PointF w = midpoint(p[0], p[1]) - centre;
    const bool uMajor = u.length() > w.length();
    // The longer half axis goes in as a vector and the shorter as a length: a 10 by 6 upright box
    // gives (5,0) and 3.
    const Conic ellipse = Conic::fromAxes(centre, uMajor ? u : w, uMajor ? w.length() : u.length());
    PointFVector tail(p.begin() + 4, p.end());
    // For a three-point tail this swap reverses the winding, with the middle point staying in
    // place.
    std::swap(tail.front(), tail.back());
    return countIf(queries, [&](const PointF& q) { return isPointInConvexPolygon(tail, q) || ellipse.isInside(q); });
}

}  // namespace Recognition
}  // namespace NRR
