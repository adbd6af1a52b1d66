// Cubic Bezier evaluation and the root problems behind its extrema and line intersections.
#include "shape/geometry/cubic_bezier.h"

#include <cfloat>
#include <cmath>

#include "polynomial_roots.h"

namespace NRR {

namespace {

// Evaluates a cubic Bezier curve and turns questions about it into polynomial roots in the
// parameter t. Four infinite control points mark an invalid curve, and the four-point constructor
// replaces infinite points by the origin to keep that marker out. Extrema come from projecting the
// control points onto a direction and solving the quadratic derivative; line intersections use the
// same projection with a cubic. The static forms take control points directly, so they skip the
// validity test.
PointF orOrigin(const PointF& p) { return PointF::compare(p, PointF::infinitePoint()) ? PointF(0, 0) : p; }

}  // namespace

CubicBezierCurve::CubicBezierCurve()
    : p0(PointF::infinitePoint()), p1(PointF::infinitePoint()), p2(PointF::infinitePoint()), p3(PointF::infinitePoint())
{
}

CubicBezierCurve::CubicBezierCurve(const PointF& a, const PointF& b, const PointF& c, const PointF& d)
    : p0(orOrigin(a)), p1(orOrigin(b)), p2(orOrigin(c)), p3(orOrigin(d))
{
}

bool CubicBezierCurve::operator==(const CubicBezierCurve& o) const
{
    return PointF::compare(p0, o.p0) && PointF::compare(p1, o.p1) && PointF::compare(p2, o.p2) &&
           PointF::compare(p3, o.p3);
}

// A curve is invalid only if all four points match the default ones.
bool CubicBezierCurve::isValid() const { return *this != CubicBezierCurve(); }

// Blends the control points with weights that sum to 1: t = 0.5 gives 1/8, 3/8, 3/8, 1/8. t is not
// clamped, and an invalid curve gives the origin.
PointF CubicBezierCurve::pointAt(float t) const
{
    if (!isValid()) {
        return PointF(0, 0);
    }
    const float s = 1 - t;
    const float k0 = s * s * s;
    const float k1 = 3 * t * s * s;
    const float k2 = 3 * t * t * s;
    const float k3 = t * t * t;
    return p0 * k0 + p1 * k1 + p2 * k2 + p3 * k3;
}

PointF CubicBezierCurve::derivativeAt(float t) const
{
    if (!isValid()) {
        return PointF(0, 0);
    }
    const float s = 1 - t;
    return (p1 - p0) * (3 * s * s) + (p2 - p1) * (6 * s * t) + (p3 - p2) * (3 * t * t);
}

// Integrates the speed with the trapezoid rule over n intervals, which is why the two end values
// count half.
float CubicBezierCurve::length(unsigned n) const
{
    if (n == 0 || !isValid()) {
        return 0.0f;
    }
    const float h = 1.0f / static_cast<float>(n);
    float sum = (derivativeAt(0.0f).length() + derivativeAt(1.0f).length()) / 2;
    for (unsigned i = 1; i < n; ++i) {
        sum += derivativeAt(h * static_cast<float>(i)).length();
    }
    return sum * h;
}

void CubicBezierCurve::samplePoints(PointFVector& out, unsigned n) const
{
    if (!isValid()) {
        return;
    }
    out.reserve(out.size() + n);
    if (n == 1) {
        // 1 / (n - 1) would divide by zero.
        out.push_back(pointAt(0.0f));
        return;
    }
    const float step = 1.0f / static_cast<float>(n - 1);
    for (unsigned i = 0; i < n; ++i) {
        out.push_back(pointAt(step * static_cast<float>(i)));
    }
}

// Returns the real roots in ascending order, a double root once. With a and b both zero the result
// is empty, even if c is zero too.
std::vector<float> CubicBezierCurve::quadraticRoots(float a, float b, float c)
{
    std::vector<float> roots;
    if (a != 0.0f) {
        const float d = b * b - 4 * a * c;
        if (d < 0.0f) {
            return roots;
        }
        if (d == 0.0f) {
            roots.push_back(-b / a * 0.5f);
            return roots;
        }
        const float r1 = (-b - std::sqrt(d)) / a * 0.5f;
        const float r2 = (std::sqrt(d) - b) / a * 0.5f;
        // Dividing by a negative a reverses the order: -t*t + 3t - 2 gives r1 = 2 and r2 = 1.
        if (a > 0.0f) {
            roots = {r1, r2};
        } else {
            roots = {r2, r1};
        }
        return roots;
    }
    if (b != 0.0f) {
        roots.push_back(-c / b);
    }
    return roots;
}

// Finds where the curve runs parallel to u, by setting the derivative of its offset across u to
// zero. Offsets 0, 1, 1, 0 give -6t + 3 = 0, so t = 0.5. The roots may lie outside 0 to 1.
std::vector<float> CubicBezierCurve::extremaForDirection(const PointF& p0, const PointF& p1, const PointF& p2,
                                                         const PointF& p3, const PointF& u)
{
    const auto across = [&u](const PointF& p) { return u.x * p.y - u.y * p.x; };
    const float s0 = across(p0);
    const float s1 = across(p1);
    const float s2 = across(p2);
    const float s3 = across(p3);
    return quadraticRoots(3 * s3 - 9 * s2 + 9 * s1 - 3 * s0, 6 * s2 - 12 * s1 + 6 * s0, 3 * s1 - 3 * s0);
}

std::vector<float> CubicBezierCurve::verticalExtrema(const PointF& p0, const PointF& p1, const PointF& p2,
                                                     const PointF& p3)
{
    // With u along x the offset is simply y, so these are the parameters of extreme y.
    return extremaForDirection(p0, p1, p2, p3, PointF(1, 0));
}

std::vector<float> CubicBezierCurve::extremaAlong(const PointF& p0, const PointF& p1, const PointF& p2,
                                                  const PointF& p3, const PointF& from, const PointF& to)
{
    // Coinciding points have no direction, and their distance would be a zero divisor below.
    if (PointF::compare(from, to)) {
        return std::vector<float>();
    }
    const PointF d = to - from;
    return extremaForDirection(p0, p1, p2, p3, d / PointF::distance(from, to));
}

std::vector<float> CubicBezierCurve::extremaAlong(const PointF& from, const PointF& to) const
{
    return extremaAlong(p0, p1, p2, p3, from, to);
}

// Yields the interior parameters where the distance from the chord p0-p3 peaks locally; the ends
// are left out, and a curve whose ends coincide yields none.
std::vector<float> CubicBezierCurve::extremePointsFromChord() const
{
    std::vector<float> inside;
    if (!isValid()) {
        return inside;
    }
    for (float t : extremaAlong(p0, p3)) {
        if (t > 0.0f && t < 1.0f) {
            inside.push_back(t);
        }
    }
    return inside;
}

// Projects the control points onto the line's unit normal, so a root is a t where the curve's
// offset equals the line's. The points a and b must differ, as their distance is a divisor. They
// define an unbounded line: hits beyond them are not filtered here.
std::vector<double> CubicBezierCurve::intersectLine(const PointF& p0, const PointF& p1, const PointF& p2,
                                                    const PointF& p3, const PointF& a, const PointF& b)
{
    const float l = PointF::distance(a, b);
    const PointF n((b.y - a.y) / l, -(b.x - a.x) / l);
    const auto along = [&n](const PointF& p) { return n.x * p.x + n.y * p.y; };
    const float s0 = along(p0);
    const float s1 = along(p1);
    const float s2 = along(p2);
    const float s3 = along(p3);
    const float sa = along(a);
    std::vector<double> roots;
    RecognitionAlgorithms::solveCubic(s3 - 3 * s2 + 3 * s1 - s0, 3 * s2 - 6 * s1 + 3 * s0, 3 * s1 - 3 * s0, s0 - sa,
                                      roots);
    return roots;
}

}  // namespace NRR
