// Elliptic arcs: cached points, sampling, length, the bounding polygon round trip, conversion from a
// circular arc and the fit measures.
#include "shape/geometry/elliptic_arc.h"

#include <cfloat>
#include <cmath>

#include "shape/geometry/conic.h"
#include "shape/geometry/sequences.h"

namespace NRR {

// Both limits are included, and the arc may cross the zero angle: counter-clockwise from 6 to 1
// accepts 0.5 through the second test, and clockwise from 1 to 6 accepts it too. The angles are
// expected to be reduced to one turn already.
bool isAngleBetween(double angle, double start, double end, bool counterClockwise)
{
    if (counterClockwise) {
        if (start <= angle && angle <= end) {
            return true;
        }
        return end < start && (angle >= start || angle <= end);
    }
    if (end <= angle && angle <= start) {
        return true;
    }
    return start < end && (angle >= end || angle <= start);
}

// fmod keeps the sign of its dividend, so a turn is added first: -1 becomes 5.28. That is enough
// for angles down to minus one full turn.
float normalizeArcAngle(float angle) { return std::fmod(angle + TwoPiF, TwoPiF); }

// A cachedLength of -1 means not computed yet, because 0 is a valid length.
EllipticArc::EllipticArc()
    : ellipse(), startAngle(0.0f), sweepAngle(0.0f), cachedLength(-1.0f), startPoint(0, 0), middlePoint(0, 0),
      endPoint(0, 0)
{
}

EllipticArc::EllipticArc(const Ellipse& e, float start, float sweep)
    : ellipse(e), startAngle(start), sweepAngle(sweep), cachedLength(-1.0f), startPoint(0, 0), middlePoint(0, 0),
      endPoint(0, 0)
{
    updatePoints();
}

void EllipticArc::setAngles(float start, float sweep)
{
    startAngle = start;
    sweepAngle = sweep;
    updatePoints();
    // The cached length belongs to the old angles and must be dropped whenever they change.
    cachedLength = -1.0f;
}

// Keeps the three stored points in step with the angles. An invalid ellipse leaves them as they
// were. The middle point halves the sweep angle, not the length.
void EllipticArc::updatePoints()
{
    if (!ellipse.isValid()) {
        return;
    }
    startPoint = ellipse.pointAtAngle(std::fmod(startAngle, TwoPiF));
    middlePoint = ellipse.pointAtAngle(normalizeArcAngle(startAngle + sweepAngle / 2));
    endPoint = ellipse.pointAtAngle(normalizeArcAngle(startAngle + sweepAngle));
}

EllipticArc EllipticArc::reversed() const
{
    if (!ellipse.isValid()) {
        return EllipticArc();
    }
    // The same curve run backwards: start 1 and sweep 2 become start 3 and sweep -2.
    return EllipticArc(ellipse, normalizeArcAngle(startAngle + sweepAngle), -sweepAngle);
}

// The points are compared as well because fromCircularArc copies them from its source instead of
// deriving them from the angles. An arc and its reverse are different.
bool EllipticArc::operator==(const EllipticArc& o) const
{
    return ellipse == o.ellipse && Float::compare(startAngle, o.startAngle) && Float::compare(sweepAngle, o.sweepAngle) &&
           PointF::compare(startPoint, o.startPoint) && PointF::compare(middlePoint, o.middlePoint) &&
           PointF::compare(endPoint, o.endPoint);
}

void EllipticArc::samplePoints(PointFVector& out, unsigned n) const
{
    out.clear();
    out.reserve(n);
    if (n == 1) {
        // sweep / (n - 1) would divide by zero.
        out.push_back(ellipse.pointAtAngle(normalizeArcAngle(startAngle)));
        return;
    }
    // Equal steps in angle, not in distance, with both ends included: a sweep of 3 with n = 4
    // gives steps of 1. For n = 0 the loop does not run and out stays empty.
    const float step = sweepAngle / static_cast<float>(n - 1);
    for (unsigned i = 0; i < n; ++i) {
        out.push_back(ellipse.pointAtAngle(normalizeArcAngle(startAngle + step * static_cast<float>(i))));
    }
}

void EllipticArc::computeLength() const
{
    if (cachedLength >= 0.0f) {
        return;
    }
    if (sweepAngle == 0.0f) {
        cachedLength = 0.0f;
        return;
    }
    // The length is that of a polyline of 99 chords between 100 samples, so it falls slightly
    // short of the curve's. It is computed on first use and kept until the angles change.
    PointFVector samples;
    samplePoints(samples, 100);
    float sum = 0.0f;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        sum += PointF::distance(samples[i], samples[i + 1]);
    }
    cachedLength = sum;
}

float EllipticArc::length() const
{
    computeLength();
    return cachedLength;
}

// The four corners come first, then the two ends, swapped for a negative sweep so that the angle
// grows from the fifth point to the sixth. The original direction is not stored.
PointFVector EllipticArc::boundingPolygon() const
{
    PointFVector polygon = ellipse.boundingCorners();
    if (std::fabs(sweepAngle) < 0.01f) {
        polygon.push_back(middlePoint);
        polygon.push_back(middlePoint);
    } else if (sweepAngle > 0.0f) {
        polygon.push_back(startPoint);
        polygon.push_back(endPoint);
    } else {
        polygon.push_back(endPoint);
        polygon.push_back(startPoint);
    }
    return polygon;
}

EllipticArc EllipticArc::fromPoints(const PointFVector& points)
{
    // The points may come from outside (a shape's recognised points); fewer than the polygon's six
    // describe no arc.
    if (points.size() < 6) {
        return EllipticArc();
    }
    const PointF& q0 = points[0];
    const PointF& q1 = points[1];
    const PointF& q2 = points[2];
    const PointF c = (q0 + q2) / 2.0f;
    const PointF a = points[4] - c;
    const PointF b = points[5] - c;
    // The signed angle from the fifth point to the sixth as seen from the centre; a negative one
    // is later raised by a full turn, so -1 becomes 5.28.
    const float sweep0 = std::atan2(PointF::sinAngle(a, b), PointF::cosAngle(a, b));
    const PointF m1 = (q0 + q1) / 2.0f - c;
    const PointF m2 = (q1 + q2) / 2.0f - c;
    // m1 and m2 reach from the centre to the middles of two adjacent sides, so they are the
    // semi-axis vectors, and the longer one serves as the major axis.
    const bool firstLonger = !(m1.length() < m2.length());
    const Conic conic = Conic::fromAxes(c, firstLonger ? m1 : m2, firstLonger ? m2.length() : m1.length());
    const Ellipse e(conic.getA(), conic.getC(), conic.getB() / 2, conic.getD() / 2, conic.getE() / 2, conic.getF());
    const float start = PointF::directionAngle(c, points[4]);
    // The two ends of a whole ellipse coincide, so a near-zero angle is read as a full turn.
    const float sweep = std::fabs(sweep0) < 0.01f ? TwoPiF : normalizeArcAngle(sweep0);
    return EllipticArc(e, start, sweep);
}

EllipticArc EllipticArc::fromCircularArc(const CircularArc& arc)
{
    const float r = arc.radius();
    const float u = arc.centre.x;
    const float v = arc.centre.y;
    EllipticArc result;
    result.ellipse = Ellipse(1.0, 1.0, 0.0, -u, -v, u * u + v * v - r * r);
    result.cachedLength = -1.0f;
    // The points are copied, not recomputed from the angles, so the arc keeps the exact ends of
    // its source.
    result.startPoint = arc.start;
    result.middlePoint = arc.middle;
    result.endPoint = arc.end;
    bool clockwise = false;
    if (!PointF::compare(arc.centre, PointF::infinitePoint())) {
        const PointF ts = arc.through - arc.start;
        const PointF es = arc.end - arc.start;
        // The side of the chord on which the through point lies gives the direction. For start (1,
        // 0), through (0, 1) and end (-1, 0) the product is 2, so the angle increases. A clockwise
        // arc with a positive angle t takes the other way round, t - 2 pi.
        clockwise = ts.x * es.y - ts.y * es.x <= 0.0f;
    }
    result.startAngle = PointF::directionAngle(arc.centre, result.startPoint);
    const float t = PointF::orientedAngle(result.startPoint - arc.centre, result.endPoint - arc.centre);
    result.sweepAngle = clockwise && t > 0.0f ? t - TwoPiF : t;
    return result;
}

// Compares each point with the ellipse point in the same direction from the centre. Dividing by
// the squared arc length makes the result independent of size: deviations of 1 on an arc of length
// 10 give 0.01. One point whose distance is too dissimilar spoils the whole range.
float EllipticArc::radialError(const PointFVector& points, unsigned first, unsigned last, float ratio) const
{
    if (first > last || last >= points.size()) {
        return FLT_MAX;
    }
    const float arcLength = length();
    const PointF& centre = ellipse.center();
    float sum = 0.0f;
    for (unsigned i = first; i <= last; ++i) {
        const PointF q = ellipse.pointAtAngle(PointF::directionAngle(centre, points[i]));
        const float dp = PointF::distance(points[i], centre);
        const float de = PointF::distance(q, centre);
        if (!areSimilarSizes(dp, de, ratio)) {
            return FLT_MAX;
        }
        sum += (dp - de) * (dp - de);
    }
    return sum / (static_cast<float>(last - first + 1) * (arcLength * arcLength));
}

bool EllipticArc::isPointOnOuterSide(const PointF& p) const
{
    if (ellipse.contains(p)) {
        return false;
    }
    const float s = startAngle;
    const float e = normalizeArcAngle(startAngle + sweepAngle);
    const PointF& centre = ellipse.center();
    // The polar of a point on the curve is its tangent there. A point cut off from the centre by
    // the tangent at either end counts as outer; otherwise its direction from the centre must fall
    // within the sweep.
    const Line t1 = ellipse.polarLine(startPoint);
    const Line t2 = ellipse.polarLine(endPoint);
    if (t1.sideOf(centre) + t1.sideOf(p) == 0 || t2.sideOf(centre) + t2.sideOf(p) == 0) {
        return true;
    }
    return isAngleBetween(Line(centre, p).directionAngle(), s, e, sweepAngle >= 0.0f);
}

}  // namespace NRR
