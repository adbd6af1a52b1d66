// Normal equations for the two inner control points, solved per coordinate by full-pivot LU; a
// solution is kept only when it reproduces its right-hand side to 1% of the chord.
#include "shape/geometry/bezier_fit.h"

#include <algorithm>

#include <Eigen/Dense>

namespace NRR {
namespace RecognitionAlgorithms {

// Fits a cubic Bezier curve to points, keeping the first and last as its ends. Each point gets a
// parameter equal to its share of the path length, and the two inner control points then follow
// from a least-squares system built on those parameters. Two or three points skip the system and
// get a direct construction. The outputs are written only on success.
std::vector<float> chordLengthParameters(const PointFVector& points)
{
    std::vector<float> t;
    if (points.empty()) {
        return t;
    }
    t.reserve(points.size());
    t.push_back(0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        t.push_back(t.back() + PointF::distance(points[i - 1], points[i]));
    }
    const float total = t.back();
    // If all points coincide the parameters stay 0, which the fit recognises by a last value of 0.
    if (total != 0.0f) {
        for (std::size_t i = 1; i < t.size(); ++i) {
            t[i] /= total;
        }
    }
    return t;
}

namespace {

// Eigen's approximate equality of two vectors with precision p.
bool approximatelyEqual(const Eigen::Vector2f& a, const Eigen::Vector2f& b, float p)
{
    return (a - b).squaredNorm() <= p * p * std::min(a.squaredNorm(), b.squaredNorm());
}

}  // namespace

bool fitCubicBezier(const PointFVector& points, CubicBezierCurve& out, float& error)
{
    const std::size_t n = points.size();
    if (n < 2) {
        return false;
    }
    const PointF& first = points.front();
    const PointF& last = points.back();
    if (n == 2) {
        out = CubicBezierCurve(first, first / 3.0f + last * 0.6666667f, last / 3.0f + first * 0.6666667f, last);
        error = 0.0f;
        return true;
    }
    if (n == 3) {
        const PointF& m = points[1];
        // The chord's midpoint mirrored through m: ends (0,0) and (4,0) with m = (2,3) give q =
        // (2,6).
        const PointF q = m - ((first + last) / 2.0f - m);
        out = CubicBezierCurve(first, q, q, last);
        error = 0.0f;
        return true;
    }
    const std::vector<float> t = chordLengthParameters(points);
    if (t.back() == 0.0f) {
        return false;
    }
    float c11 = 0.0f, c12 = 0.0f, c22 = 0.0f;
    PointF r1(0, 0), r2(0, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const float ti = t[i];
        const float s = 1.0f - ti;
        const float s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s;
        const float t2 = ti * ti, t3 = t2 * ti, t4 = t3 * ti, t5 = t4 * ti;
        // The inner basis functions are 3s²t and 3st². One factor 3 is cancelled on both sides, so
        // it remains on the matrix but not on r1 and r2, from which the fixed ends' shares are
        // subtracted.
        c11 += s4 * t2;
        c12 += s3 * t3;
        c22 += s2 * t4;
        r1 += points[i] * (s2 * ti) - first * (s5 * ti) - last * (s2 * t4);
        r2 += points[i] * (s * t2) - first * (s4 * t2) - last * (s * t5);
    }
    Eigen::Matrix2f m;
    m << 3 * c11, 3 * c12, 3 * c12, 3 * c22;
    const Eigen::FullPivLU<Eigen::Matrix2f> lu(m);
    const Eigen::Vector2f rx(r1.x, r2.x);
    const Eigen::Vector2f ry(r1.y, r2.y);
    const Eigen::Vector2f x = lu.solve(rx);
    const Eigen::Vector2f y = lu.solve(ry);
    const float precision = 0.01f * PointF::distance(first, last);
    // The LU solver returns a vector even for a singular matrix, so multiplying back is what
    // detects failure. With coinciding ends the precision is 0 and only an exact match passes.
    if (!approximatelyEqual(m * x, rx, precision) || !approximatelyEqual(m * y, ry, precision)) {
        return false;
    }
    const CubicBezierCurve curve(first, PointF(x(0), y(0)), PointF(x(1), y(1)), last);
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // Distances are taken at the original parameters, not at the nearest curve point, and
        // summed rather than averaged.
        sum += PointF::distance(points[i], curve.pointAt(t[i]));
    }
    out = curve;
    error = sum;
    return true;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
