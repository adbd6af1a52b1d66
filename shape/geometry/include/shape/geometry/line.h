// NRR::Line, a straight segment p1-p2 together with the equation a*x + b*y + c = 0 of the infinite line
// through it. It stands for the segment (containment, crossing, length) and for the infinite line
// (distance, intersection, parallelism). The invalid line, built from no points, is the "no line" value.
#ifndef SHAPE_GEOMETRY_LINE_H
#define SHAPE_GEOMETRY_LINE_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "shape/geometry/point.h"

namespace NRR {

class Line {
public:
    // The invalid line.
    Line() : p1(PointF::infinitePoint()), p2(PointF::infinitePoint()), a(0.0f), b(0.0f), c(0.0f) {}
    // Coefficients are left unnormalised.
    Line(const PointF& first, const PointF& second)
        : p1(first), p2(second), a(first.y - second.y), b(second.x - first.x),
          c(first.x * second.y - second.x * first.y)
    {
    }

    static Line invalid() { return Line(); }

    // The line a*x + b*y + c = 0 as the segment from the foot of the perpendicular from the origin one
    // unit along the line; false (out untouched) when a and b are both zero.
    static bool fromEquation(float a, float b, float c, Line& out)
    {
        const float q = a * a + b * b;
        const float n = std::sqrt(q);
        if (!(q > 0.0f) || n == 0.0f) {
            return false;
        }
        const float u = a / n;
        const float v = b / n;
        const float w = c / n;
        const PointF foot(-u * w, -v * w);
        out = Line(foot, PointF(foot.x + v, foot.y - u));
        return true;
    }

    bool isValid() const
    {
        return !PointF::compare(p1, PointF::infinitePoint()) && !PointF::compare(p2, PointF::infinitePoint()) &&
               !PointF::compare(p1, p2);
    }

    float length() const { return PointF::distance(p1, p2); }

    bool operator==(const Line& o) const
    {
        return PointF::compare(p1, o.p1) && PointF::compare(p2, o.p2) && Float::compare(a, o.a) &&
               Float::compare(b, o.b) && Float::compare(c, o.c);
    }
    bool operator!=(const Line& o) const { return !(*this == o); }

    // +1, 0 or -1 by the side of the directed line p1 -> p2 on which pt lies; 0 also for NaN.
    int sideOf(const PointF& pt) const
    {
        const float v = (p2.x - p1.x) * (pt.y - p1.y) - (p2.y - p1.y) * (pt.x - p1.x);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    }

    // Squared distance from pt to the infinite line; NaN for a line without direction.
    float squaredDistanceTo(const PointF& pt) const
    {
        const float s = b * b + a * a;
        if (s == 0.0f) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        const float d = b * pt.y + a * pt.x + c;
        const double dd = d;
        return static_cast<float>(dd * (dd / static_cast<double>(s)));
    }
    // Squared distance from pt to the segment: to the infinite line where the foot of the perpendicular
    // lies on the segment, else to the nearer end; to p1 when an end is missing or the ends coincide.
    float squaredDistanceToSegment(const PointF& pt) const
    {
        const PointF d1 = pt - p1;
        if (PointF::compare(p1, PointF::infinitePoint()) || PointF::compare(p2, PointF::infinitePoint()) ||
            PointF::compare(p1, p2)) {
            return d1.x * d1.x + d1.y * d1.y;
        }
        if (containsPoint(projectPoint(pt))) {
            const float e = a * pt.x + b * pt.y + c;
            return e * e / (a * a + b * b);
        }
        const PointF d2 = pt - p2;
        return std::min(d1.x * d1.x + d1.y * d1.y, d2.x * d2.x + d2.y * d2.y);
    }

    // Segment membership. The equation slack grows with the segment's length while the coordinate
    // slack of 0.001 stroke units is absolute, so axis-parallel segments accept points just past
    // their ends.
    bool containsPoint(const PointF& pt) const
    {
        const float slack = std::max(0.001f * length(), 1e-5f);
        if (!(std::fabs(a * pt.x + b * pt.y + c) <= slack)) {
            return false;
        }
        return inRange(p1.x, p2.x, pt.x) && inRange(p1.y, p2.y, pt.y);
    }

    // The foot of pt on the infinite line; (0, 0) for a line without direction.
    PointF projectPoint(const PointF& pt) const
    {
        const float dx = p2.x - p1.x;
        const float dy = p2.y - p1.y;
        const float s = dy * dy + dx * dx;
        if (s == 0.0f) {
            return PointF(0.0f, 0.0f);
        }
        const float t = (pt.y - p1.y) * dy + (pt.x - p1.x) * dx;
        return PointF(p1.x + dx * t / s, p1.y + dy * t / s);
    }

    // The common point of the two infinite lines; the infinite point only for exactly parallel lines,
    // so nearly parallel lines give very distant points.
    static PointF intersection(const Line& l1, const Line& l2)
    {
        const float det = l1.a * l2.b - l2.a * l1.b;
        if (det == 0.0f) {
            return PointF::infinitePoint();
        }
        return PointF((l2.c * l1.b - l1.c * l2.b) / det, (l2.a * l1.c - l1.a * l2.c) / det);
    }

    Line perpendicularThrough(const PointF& pt) const
    {
        if (PointF::compare(pt, PointF::infinitePoint())) {
            return invalid();
        }
        return Line(pt, PointF(pt.x - (p2.y - p1.y), pt.y + (p2.x - p1.x)));
    }

    Line parallelThrough(const PointF& pt) const
    {
        if (PointF::compare(pt, PointF::infinitePoint())) {
            return invalid();
        }
        return Line(pt, PointF(pt.x + (p2.x - p1.x), pt.y + (p2.y - p1.y)));
    }

    float directionAngle() const { return PointF::directionAngle(p1, p2); }

    // The same line walked the other way: the ends swap and the equation changes sign.
    void reverse()
    {
        std::swap(p1, p2);
        a = -a;
        b = -b;
        c = -c;
    }

    // Whether pt lies strictly closer than r to the infinite line: between the two parallels at
    // distance r, built through p1 moved across the line. A point on either parallel is not near.
    bool isNearFirstPointAlong(const PointF& pt, float r) const
    {
        const Line across = perpendicularThrough(p1);
        const PointF u = PointF::normalized(across.p2 - across.p1) * r;
        const Line upper = parallelThrough(p1 + u);
        const Line lower = parallelThrough(p1 - u);
        return upper.sideOf(pt) == upper.sideOf(lower.p1) && lower.sideOf(pt) == lower.sideOf(upper.p1);
    }

    // Sum of the distances of the points to the infinite line.
    template <typename Iterator>
    float sumOfDistances(Iterator begin, Iterator end) const
    {
        float sum = 0.0f;
        for (Iterator it = begin; it != end; ++it) {
            sum += std::sqrt(std::fabs(squaredDistanceTo(*it)));
        }
        return sum;
    }

    // Whether every point lies strictly on one side (side set to +1 or -1); an empty list is true with
    // side 0. A first point on the line gives false.
    template <typename Container>
    bool sideOfAll(const Container& points, int& side) const
    {
        if (points.empty()) {
            side = 0;
            return true;
        }
        const int s = sideOf(*points.begin());
        if (s == 0) {
            return false;
        }
        for (const PointF& p : points) {
            if (sideOf(p) != s) {
                return false;
            }
        }
        side = s;
        return true;
    }

    // The index from start to end (wrapping past the last point when end < start) whose point lies
    // farthest from the infinite line; start when none is farther than 0.
    template <typename Container>
    static unsigned farthestPointIndex(const Line& line, const Container& points, unsigned start, unsigned end)
    {
        const std::size_t n = points.size();
        unsigned best = start;
        if (n == 0 || start >= n || end >= n) {
            return best;
        }
        const std::size_t stop = end < start ? end + n : end;
        float bestDistance = 0.0f;
        for (std::size_t k = start; k <= stop; ++k) {
            const float d = line.squaredDistanceTo(points[k % n]);
            if (d > bestDistance) {
                bestDistance = d;
                best = static_cast<unsigned>(k % n);
            }
        }
        return best;
    }

    // 0 when within the tolerance angle of horizontal (tested first), 1 of vertical, else 2.
    int axisOrientation(const float& tolerance) const
    {
        const float k = std::cos(tolerance);
        if (PointF::compare(p1, p2)) {
            return 2;
        }
        const PointF d = p2 - p1;
        if (std::fabs(PointF::cosAngle(d, PointF(1.0f, 0.0f))) >= k) {
            return 0;
        }
        if (std::fabs(PointF::cosAngle(d, PointF(0.0f, 1.0f))) >= k) {
            return 1;
        }
        return 2;
    }

    // Parallel within the tolerance angle, whatever the two directions; false for an invalid line.
    bool isParallelTo(const Line& other, const float& tolerance) const
    {
        if (!isValid() || !other.isValid()) {
            return false;
        }
        return std::fabs(PointF::cosAngle(p2 - p1, other.p2 - other.p1)) >= std::cos(tolerance);
    }

    bool isPerpendicularTo(const Line& other, const float& tolerance) const
    {
        if (!isValid() || !other.isValid()) {
            return false;
        }
        return perpendicularThrough(p1).isParallelTo(other, tolerance);
    }

    // +1 for a proper crossing of the two segments, -1 when they do not meet, 0 when an end point of
    // one lies exactly on the other's line. Exact float arithmetic on purpose: callers treat 0 as
    // "cannot tell" and try again.
    static int crossesSegment(const Line& l1, const Line& l2)
    {
        const float d1 = l1.a * l2.p1.x + l1.b * l2.p1.y + l1.c;
        const float d2 = l1.a * l2.p2.x + l1.b * l2.p2.y + l1.c;
        if (d1 == 0.0f || d2 == 0.0f) {
            return 0;
        }
        if (d1 * d2 >= 0.0f) {
            return -1;
        }
        const float e1 = l2.a * l1.p1.x + l2.b * l1.p1.y + l2.c;
        const float e2 = l2.a * l1.p2.x + l2.b * l1.p2.y + l2.c;
        if (e1 == 0.0f || e2 == 0.0f) {
            return 0;
        }
        return e1 * e2 > 0.0f ? -1 : 1;
    }

    PointF p1;
    PointF p2;
    float a;
    float b;
    float c;

private:
    static bool inRange(float e1, float e2, float v)
    {
        const float lo = std::min(e1, e2);
        const float hi = std::max(e1, e2);
        return v == lo || std::fabs(lo - v) < 0.001f || v == hi || std::fabs(hi - v) < 0.001f || (lo < v && v < hi);
    }
};

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_LINE_H
