// Outlines and lengths of the single-curve shapes. The outlines are built in the curve's own frame
// (centre at the origin, an axis along x) and then turned and moved into place.
#include "curve_properties.h"

#include <cmath>

#include "shape/geometry/circular_arc.h"
#include "shape/geometry/cubic_bezier.h"
#include "shape/geometry/elliptic_arc.h"
#include "outline_pieces.h"

namespace NRR {
namespace Recognition {

namespace {

// Computes the length and sampled outline of ellipses, arcs, cubic Beziers and hearts from the
// stored points, whose layout depends on the class. Too few points give a zero length and an empty
// outline. Ellipse, arc and heart are sampled in a simple position with sine and cosine, then
// rotated about the origin and, for the first two, shifted to their centre; that order matters,
// since rotating after the shift would swing the shape away. Elliptic arcs and Beziers leave the
// sampling to their geometry classes. Bounds come from the shared outlineBounds().
const PointF Origin(0.0f, 0.0f);

// The crossing of the diagonals p0-p2 and p1-p3; the infinite point when they are parallel.
PointF diagonalsCrossing(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3)
{
    // d is the cross product of the two diagonals. For corners (0, 0), (2, 0), (2, 2), (0, 2) it
    // is 8, with c1 = 4 and c2 = 0, which gives (1, 1).
    const float d = (p0.y - p2.y) * (p3.x - p1.x) - (p1.y - p3.y) * (p2.x - p0.x);
    if (d == 0.0f) {
        return PointF::infinitePoint();
    }
    const float c1 = p1.x * p3.y - p3.x * p1.y;
    const float c2 = p0.x * p2.y - p2.x * p0.y;
    return PointF((c1 * (p2.x - p0.x) - c2 * (p3.x - p1.x)) / d, ((p1.y - p3.y) * c2 - (p0.y - p2.y) * c1) / d);
}

// atan2 in [0, 2*pi).
float positiveAtan2(float y, float x)
{
    const float a = std::atan2(y, x);
    // atan2 answers within -pi to pi, so -pi/2 becomes 3*pi/2.
    return a < 0.0f ? a + TwoPiF : a;
}

}  // namespace

// ---- EllipsePropertiesBase

EllipsePropertiesBase::EllipsePropertiesBase(ShapeType shapeType, const PointFVector& shapePoints, std::uint32_t first,
                                             std::uint32_t second)
    : ShapePropertiesBase(shapeType, shapePoints, first, second)
{
}

EllipsePropertiesBase::EllipsePropertiesBase(ShapeType shapeType, const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(shapeType, shapePoints, angle)
{
}

// Copies as exactly this class, so a derived class needs its own override to be cloned whole.
ShapePropertiesPtr EllipsePropertiesBase::clone() const { return ShapePropertiesPtr(new EllipsePropertiesBase(*this)); }
bool EllipsePropertiesBase::isClosedShape() const { return true; }
bool EllipsePropertiesBase::isComplexShape() const { return false; }
RectF EllipsePropertiesBase::getBounds() const { return outlineBounds(); }

// Four points are the corners of the box around the ellipse, and half its sides are the semi-axes.
// More than four points are taken as the outline itself and measured as a polyline.
float EllipsePropertiesBase::length() const
{
    if (points.size() < 4) {
        return 0.0f;
    }
    if (points.size() > 4) {
        return openPolylineLength(points);
    }
    const float b = PointF::distance(points[0], points[1]) / 2;
    const float a = PointF::distance(points[1], points[2]) / 2;
    // Also keeps a box shrunk to a point from dividing by zero.
    if (!(a + b > 0.0f)) {
        return 0.0f;
    }
    // An approximation that is exact at both extremes: a circle with a = b = r gives 2*pi*r, and a
    // flat ellipse with b = 0 gives 4a, the segment there and back.
    return 4 * ((b - a) * (b - a) + PiF * b * a) / (a + b);
}

VectorPointFVectors EllipsePropertiesBase::generatePoints(unsigned n) const
{
    if (points.size() < 4) {
        return VectorPointFVectors();
    }
    if (points.size() > 4) {
        return openPolylineOutline(points, n);
    }
    // For such small n the corners themselves are returned, not points on the ellipse.
    if (n <= 4) {
        return VectorPointFVectors(1, points);
    }
    const PointF& p0 = points[0];
    const PointF& p1 = points[1];
    const PointF& p2 = points[2];
    const PointF& p3 = points[3];
    const float ax = PointF::distance(p1, p2) / 2;
    const float ay = PointF::distance(p0, p1) / 2;

    PointFVector out;
    out.reserve(n);
    out.emplace_back(ax, 0.0f);
    // n - 1 steps make the full turn, because the last point repeats the first: n = 5 steps by
    // pi/2 and gives four distinct points.
    const float step = TwoPiF / static_cast<float>(static_cast<int>(n - 1));
    float theta = 0.0f;
    for (unsigned i = 1; i < n; ++i) {
        theta += step;
        out.emplace_back(ax * std::cos(theta), ay * std::sin(theta));
    }

    // The x axis of the frame runs along p1 -> p2.
    const float d = PointF::distance(p1, p2);
    float phi = 0.0f;
    if (!(d == 0.0f || std::fabs(d) < FloatTolerance)) {
        // acos covers only 0 to pi, so a side that points towards negative y takes the other half:
        // the direction (0, -3) gives pi/2, then 3*pi/2. A side without length keeps phi at 0.
        phi = std::acos((p2.x - p1.x) / d);
        if ((p2.y - p1.y) / d < 0.0f) {
            phi = TwoPiF - phi;
        }
    }
    rotatePoints(out, Origin, static_cast<double>(phi));
    const PointF centre = diagonalsCrossing(p0, p1, p2, p3);
    for (PointF& p : out) {
        p += centre;
    }
    // theta is summed in float, so the last point may miss the first slightly; the copy closes the
    // outline exactly.
    out.back() = out.front();
    return VectorPointFVectors(1, out);
}

// ---- ArcProperties

ArcProperties::ArcProperties(const PointFVector& shapePoints) : ShapePropertiesBase(ShapeType::Arc, shapePoints, 0u, 2u)
{
}

ArcProperties::ArcProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Arc, shapePoints, angle)
{
}

ShapePropertiesPtr ArcProperties::clone() const { return ShapePropertiesPtr(new ArcProperties(*this)); }
bool ArcProperties::isClosedShape() const { return false; }
bool ArcProperties::isComplexShape() const { return false; }
RectF ArcProperties::getBounds() const { return outlineBounds(); }

// Uses the circle through start, apex and end. The fourth point, the centre, serves only
// generatePoints, yet it must be present here too.
float ArcProperties::length() const
{
    if (points.size() != 4) {
        return 0.0f;
    }
    return CircularArc(points[0], points[1], points[2]).length();
}

// The points are start, apex, end and centre, in that order. For n up to 4 they are returned as
// stored, centre included.
VectorPointFVectors ArcProperties::generatePoints(unsigned n) const
{
    if (points.size() != 4) {
        return VectorPointFVectors();
    }
    if (n <= 4) {
        return VectorPointFVectors(1, points);
    }
    // In the ellipse's frame: centre at the origin, the apex on the positive y axis.
    const PointF centre = points[3];
    // Works on a copy of the first three points, so the stored shape stays as it is.
    PointFVector q(points.begin(), points.begin() + 3);
    for (PointF& p : q) {
        p -= centre;
    }
    // Turning by psi puts the apex on the y axis; the same angle is undone near the end.
    const float psi = PointF::orientedAngle(q[1], PointF(0.0f, 1.0f));
    rotatePoints(q, Origin, static_cast<double>(psi));
    const PointF& p0 = q[0];
    const PointF& p1 = q[1];
    const PointF& p2 = q[2];

    // Semi-axes: t along y through the apex, m along x so that the start lies on the ellipse.
    const float t = std::fabs(p1.y);
    // Solves x*x/(m*m) + y*y/(t*t) = 1 for m. With t = 5 and a start at (6, 3) the root is 0.8 and
    // m is 7.5. The start must be nearer to the x axis than the apex, or the root has no positive
    // value.
    const float m = std::fabs(p0.x) / std::sqrt(1 - p0.y * p0.y / (t * t));
    // These are parameters of the ellipse, not directions from the centre: atan2(m*y, t*x) equals
    // atan2(y/t, x/m) without the divisions. The start (6, 3) above has cosine 0.8 and sine 0.6.
    const float theta0 = positiveAtan2(m * p0.y, t * p0.x);
    const float theta2 = positiveAtan2(m * p2.y, t * p2.x);
    float sweep = theta2 - theta0;
    if (sweep < 0.0f) {
        sweep += TwoPiF;
    }
    // The sign tells which way start, apex and end turn, so that the sweep passes through the
    // apex. From (-1, 0) over (0, 1) to (1, 0) the sweep is first pi and cross is 2, so it becomes
    // -pi.
    const float cross = (p1.x - p2.x) * (p0.y - p2.y) - (p0.x - p2.x) * (p1.y - p2.y);
    if (cross > 0.0f) {
        sweep -= TwoPiF;
    }
    // n - 1 steps place the first sample at the start and the last at the end of the arc.
    const double step = sweep / static_cast<float>(n - 1);

    // Walked on the circle of radius t, each point from the one before, then stretched along x.
    PointFVector out;
    out.reserve(n);
    out.push_back(PointF::rotate(PointF(t, 0.0f), Origin, static_cast<double>(theta0)));
    // The step is constant, so its sine and cosine are computed once for the whole walk.
    const double s = std::sin(step);
    const double k = std::cos(step);
    for (unsigned i = 1; i < n; ++i) {
        out.push_back(PointF::rotate(out.back(), Origin, s, k));
    }
    // Scaling x by m / t turns the circle of radius t into the ellipse with semi-axes m and t.
    const float stretch = m / t;
    for (PointF& p : out) {
        p.x *= stretch;
    }
    // Undoes the move into the frame in reverse order: first the turn, then the shift of the
    // centre.
    rotatePoints(out, Origin, -static_cast<double>(psi));
    for (PointF& p : out) {
        p += centre;
    }
    return VectorPointFVectors(1, out);
}

// ---- EllipticArcProperties

EllipticArcProperties::EllipticArcProperties(const PointFVector& shapePoints)
    : ShapePropertiesBase(ShapeType::Elliptic_Arc, shapePoints, 4u, 5u)
{
}

EllipticArcProperties::EllipticArcProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Elliptic_Arc, shapePoints, angle)
{
}

ShapePropertiesPtr EllipticArcProperties::clone() const { return ShapePropertiesPtr(new EllipticArcProperties(*this)); }
bool EllipticArcProperties::isClosedShape() const { return false; }
bool EllipticArcProperties::isComplexShape() const { return false; }
RectF EllipticArcProperties::getBounds() const { return outlineBounds(); }

// Fewer than the six points of the form define no arc: no length and no outline.
float EllipticArcProperties::length() const
{
    return points.size() < 6 ? 0.0f : EllipticArc::fromPoints(points).length();
}

// Unlike the ellipse, arc and Bezier outlines, this has no shortcut for small n; the count goes
// straight to samplePoints.
VectorPointFVectors EllipticArcProperties::generatePoints(unsigned n) const
{
    if (points.size() < 6) {
        return VectorPointFVectors();
    }
    PointFVector out;
    EllipticArc::fromPoints(points).samplePoints(out, n);
    return VectorPointFVectors(1, out);
}

// ---- CubicBezierCurveProperties

CubicBezierCurveProperties::CubicBezierCurveProperties(const PointFVector& shapePoints)
    : ShapePropertiesBase(ShapeType::Cubic_Bezier_curve, shapePoints, 0u, 3u)
{
}

CubicBezierCurveProperties::CubicBezierCurveProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Cubic_Bezier_curve, shapePoints, angle)
{
}

ShapePropertiesPtr CubicBezierCurveProperties::clone() const
{
    return ShapePropertiesPtr(new CubicBezierCurveProperties(*this));
}
bool CubicBezierCurveProperties::isClosedShape() const { return false; }
bool CubicBezierCurveProperties::isComplexShape() const { return false; }
RectF CubicBezierCurveProperties::getBounds() const { return outlineBounds(); }

float CubicBezierCurveProperties::length() const
{
    if (points.size() != 4) {
        return 0.0f;
    }
    // Sums the speed over 50 parameter intervals, so the result is an approximation for bent
    // curves.
    return CubicBezierCurve(points[0], points[1], points[2], points[3]).length(50);
}

// Up to n = 4 the control points are returned in place of samples; above that, n points run from t
// = 0 to t = 1.
VectorPointFVectors CubicBezierCurveProperties::generatePoints(unsigned n) const
{
    if (points.size() != 4) {
        return VectorPointFVectors();
    }
    if (n <= 4) {
        return VectorPointFVectors(1, points);
    }
    const CubicBezierCurve curve(points[0], points[1], points[2], points[3]);
    // n is above 4 here, so the divisor is at least 4; n = 5 gives a step of 0.25.
    const float step = 1.0f / static_cast<float>(n - 1);
    PointFVector out;
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        out.push_back(curve.pointAt(step * static_cast<float>(i)));
    }
    return VectorPointFVectors(1, out);
}

// ---- HeartProperties

HeartProperties::HeartProperties(const PointFVector& shapePoints, std::uint32_t first, std::uint32_t second)
    : ShapePropertiesBase(ShapeType::Heart, shapePoints, first, second)
{
}

HeartProperties::HeartProperties(const PointFVector& shapePoints, float angle)
    : ShapePropertiesBase(ShapeType::Heart, shapePoints, angle)
{
}

ShapePropertiesPtr HeartProperties::clone() const { return ShapePropertiesPtr(new HeartProperties(*this)); }
bool HeartProperties::isClosedShape() const { return true; }
bool HeartProperties::isComplexShape() const { return false; }
RectF HeartProperties::getBounds() const { return outlineBounds(); }

// Measured on an outline of 100 samples rather than by a formula, so it follows any change to
// heartOutline.
float HeartProperties::length() const
{
    return points.size() == 4 ? openPolylineLength(heartOutline(*this, points, 100)) : 0.0f;
}

VectorPointFVectors HeartProperties::generatePoints(unsigned n) const
{
    if (points.size() != 4) {
        return VectorPointFVectors();
    }
    return VectorPointFVectors(1, heartOutline(*this, points, n));
}

// Needs only points 0 and 2, the opposite corners of the turned rectangle; properties supplies
// nothing but the angle. The heart is built upright and turned at the end.
PointFVector heartOutline(const HeartProperties& properties, const PointFVector& points, unsigned n)
{
    PointFVector out;
    if (points.size() < 3) {
        return out;
    }
    // The target rectangle, seen unturned.
    const double phi = properties.angle();
    // Turning both corners by -phi makes the rectangle's sides parallel to the axes, so two points
    // are enough to describe it.
    const RectF target(PointF::rotate(points[0], Origin, -phi), PointF::rotate(points[2], Origin, -phi));

    // The heart curve x = 16 sin^3 s, y = 13 cos s - 5 cos 2s - 2 cos 3s - cos 4s, its point at the
    // smallest y.
    out.reserve(n);
    // n steps make the full turn, so the last point stops one step short of the first and the
    // start is not repeated: n = 4 samples 0, pi/2, pi and 3*pi/2.
    const float step = TwoPiF / static_cast<float>(n);
    for (unsigned i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        const float s = step * fi;
        const float sine = std::sin(s);
        const float x = 16.0f * (sine * sine * sine);
        // At s = 0 the curve is at its notch (0, 5), since 13 - 5 - 2 - 1 = 5; at s = pi it is at
        // the tip (0, -17).
        const float y = 13.0f * std::cos(s) - 5.0f * std::cos((2 * step) * fi) - 2.0f * std::cos((3 * step) * fi) -
                        std::cos((4 * step) * fi);
        out.emplace_back(x, y);
    }

    // Fitted into the rectangle with y flipped, so that the point comes out at the larger y.
    const RectF source = RectF::boundingRect(out);
    // Width and height scale separately, so the heart takes the rectangle's proportions: samples
    // from -16 to 16 in a target 64 wide give sx = 2.
    const float sx = std::fabs(target.left() - target.right()) / std::fabs(source.left() - source.right());
    const float sy = -std::fabs(target.top() - target.bottom()) / std::fabs(source.top() - source.bottom());
    const float tx = (target.left() + target.right()) / 2;
    const float ty = (target.top() + target.bottom()) / 2;
    const float cx = (source.left() + source.right()) / 2;
    const float cy = (source.top() + source.bottom()) / 2;
    for (PointF& p : out) {
        // Maps the centre of the sampled bounds onto the centre of the target before the outline
        // is turned back by phi.
        p = PointF(tx + (p.x - cx) * sx, ty + (p.y - cy) * sy);
    }
    rotatePoints(out, Origin, phi);
    return out;
}

}  // namespace Recognition
}  // namespace NRR
