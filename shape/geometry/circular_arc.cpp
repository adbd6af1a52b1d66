// Circle through three points, the arc's middle point and its length (major or minor arc by the
// inscribed-angle test).
#include "shape/geometry/circular_arc.h"

#include <cfloat>
#include <cmath>

#include "shape/geometry/line.h"

namespace NRR {

// Builds a circular arc from its start, a point it passes through and its end, and answers
// questions about its size and fit. The centre is where the perpendicular bisectors of two chords
// meet, and the arc's middle is derived from it. An infinite centre marks an arc without a circle,
// and the radius and length functions test for it before they measure. The points are kept as
// given until normalisation replaces the through point.
PointF circumcenter(const PointF& p1, const PointF& p2, const PointF& p3)
{
    const PointF m12((p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f);
    const PointF m23((p2.x + p3.x) * 0.5f, (p2.y + p3.y) * 0.5f);
    return Line::intersection(Line(p1, p2).perpendicularThrough(m12), Line(p2, p3).perpendicularThrough(m23));
}

CircularArc::CircularArc()
    : start(PointF::infinitePoint()), through(PointF::infinitePoint()), end(PointF::infinitePoint()),
      centre(PointF::infinitePoint()), middle(PointF::infinitePoint())
{
}

CircularArc::CircularArc(const PointF& s, const PointF& t, const PointF& e)
    : start(s), through(t), end(e), centre(0, 0), middle(0, 0)
{
    const PointF infinite = PointF::infinitePoint();
    if (PointF::compare(s, infinite) || PointF::compare(t, infinite) || PointF::compare(e, infinite)) {
        centre = infinite;
    } else {
        centre = circumcenter(s, t, e);
    }
    if (PointF::compare(centre, infinite)) {
        // Without a circle the arc is treated as its chord, so its middle is the chord's midpoint.
        middle = PointF((start.x + end.x) / 2, (start.y + end.y) / 2);
        return;
    }
    const float r = radius();
    const float l = PointF::distance(start, end);
    // The chord turned by a right angle and scaled to the radius, so centre plus or minus n lies
    // on the circle.
    const PointF n = PointF(start.y - end.y, end.x - start.x) * (r / l);
    const float cross = (through.x - start.x) * (end.y - start.y) - (end.x - start.x) * (through.y - start.y);
    // Picks the side on which the through point lies: start (-1,0), end (1,0) and through (0,1)
    // give cross = -2 and middle (0,1).
    middle = cross > 0 ? centre - n : centre + n;
}

float CircularArc::radius() const
{
    if (PointF::compare(centre, PointF::infinitePoint())) {
        return FLT_MAX;
    }
    return PointF::distance(centre, start);
}

float CircularArc::length() const
{
    if (PointF::compare(centre, PointF::infinitePoint())) {
        return PointF::distance(start, end);
    }
    using PointD = Point<double>;
    const PointD s(start.x, start.y);
    const PointD t(through.x, through.y);
    const PointD e(end.x, end.y);
    const PointD c(centre.x, centre.y);
    const double thetaIn = std::acos(PointD::cosAngleAt(s, t, e));
    const double thetaC = std::acos(PointD::cosAngleAt(s, c, e));
    // A point on the major arc sees the chord under half the central angle. A three-quarter circle
    // has 90 and 45 degrees, gap 0; a quarter circle has 90 and 135, gap 180. A half circle gives
    // the same length either way.
    const double gap = std::fabs(thetaC - 2 * thetaIn);
    const bool majorArc = gap == 0 || gap < static_cast<double>(0.001f);
    float theta = std::acos(PointF::cosAngleAt(start, centre, end));
    if (majorArc) {
        theta = TwoPiF - theta;
    }
    return radius() * theta;
}

void CircularArc::normalizeThroughPoint()
{
    if (!centre.isValid() || !middle.isValid() || !through.isValid()) {
        return;
    }
    const PointF d = middle - centre;
    const float dd = d.x * d.x + d.y * d.y;
    PointF projection(0, 0);
    if (dd != 0.0f) {
        const PointF tc = through - centre;
        // Projects onto the line from centre to middle: centre (0,0), middle (0,5) and through
        // (3,4) give (0,4).
        projection = centre + d * ((tc.x * d.x + tc.y * d.y) / dd);
    }
    through = projection;
    middle = projection;
    // The ends stay fixed while the through point has moved, so the centre, and with it the
    // radius, must be recomputed.
    centre = circumcenter(start, through, end);
}

float CircularArc::radialError(const PointFVector& points, unsigned first, unsigned last) const
{
    const std::size_t n = points.size();
    // A bad range also yields 0, so that value alone does not prove a fit.
    if (n == 0 || first >= n || last >= n) {
        return 0.0f;
    }
    const float r = radius();
    const std::size_t end = last < first ? last + n : last;
    float sum = 0.0f;
    // Both ends are included, and a range with last below first wraps round the list.
    for (std::size_t i = first; i <= end; ++i) {
        sum += std::fabs(PointF::distance(points[i % n], centre) - r);
    }
    return sum;
}

}  // namespace NRR
