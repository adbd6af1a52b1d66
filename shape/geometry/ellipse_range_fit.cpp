// Conic and circle fits of point ranges and the checks an arc must pass.
#include "shape/geometry/ellipse_range_fit.h"

#include <cmath>
#include <utility>

#include "shape/geometry/arc_range_fit.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/elliptic_arc.h"

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

// The range includes last and may not wrap, unlike the one circleThroughRange accepts. An empty
// point list fails as well.
bool isUsableRange(const PointFVector& points, unsigned first, unsigned last)
{
    return first < points.size() && last < points.size() && first <= last;
}

float radialErrorOf(const EllipseFitParams& params, const Ellipse& ellipse, const PointFVector& points, unsigned first,
                    unsigned last, float start, float span)
{
    return EllipticArc(ellipse, start, span).radialError(points, first, last, params.minRadiusRatio);
}

}  // namespace

// Replaces the ellipse even when the result is false, so the caller's fit is lost either way. The
// final true passed to validateArc stops it from falling back again, which would otherwise
// recurse.
bool EllipseFitParams::fallbackToCircle(Ellipse& ellipse, const PointFVector& points, unsigned first, unsigned last,
                                        float angles[2], bool measure) const
{
    ellipse = Ellipse::circleThroughRange(points, first, last);
    if (!ellipse.isEllipse()) {
        return false;
    }
    const std::pair<float, float> coverage = angularCoverage(points, first, last, ellipse.center());
    angles[0] = coverage.first;
    angles[1] = coverage.second;
    return validateArc(ellipse, points, first, last, angles, measure, true);
}

// On success, angles receives the start angle and a sweep signed by the direction in which the
// points run, and ellipse may have been replaced by a circle. With noFallback set, the curve is
// judged as it stands: no circle is tried and the axis ratio is not checked.
bool EllipseFitParams::validateArc(Ellipse& ellipse, const PointFVector& points, unsigned first, unsigned last,
                                   float angles[2], bool measure, bool noFallback) const
{
    const auto rejected = [&]() { return noFallback ? false : fallbackToCircle(ellipse, points, first, last, angles, measure); };
    if (!noFallback && !ellipse.isEllipse()) {
        return fallbackToCircle(ellipse, points, first, last, angles, measure);
    }
    const PointF centre = ellipse.center();
    // Without a finite centre no angle can be measured, and an unusable range would fail for a
    // circle too, so neither case goes to the fallback.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || PointF::compare(centre, PointF::infinitePoint()) ||
        !isUsableRange(points, first, last)) {
        return false;
    }
    std::pair<float, float> coverage = angularCoverage(points, first, last, centre);
    float start = coverage.first;
    float span = coverage.second;
    // Marks the error as not yet measured; a real radial error is a mean of squares and cannot be
    // negative.
    float error = -1.0f;
    if (measure) {
        error = radialErrorOf(*this, ellipse, points, first, last, start, span);
        if (error > maxRadialError) {
            return rejected();
        }
        const std::pair<double, double> axes = ellipse.semiAxes();
        // An overly elongated ellipse ends the check at once, without trying a circle.
        if (!noFallback && axes.first / axes.second > maxAxisRatio) {
            return false;
        }
        // A range of at least four points whose error is not already small is also compared with
        // two straight legs meeting at the point farthest from the chord.
        if (last - first > 2 && error > cornerTestThreshold) {
            const unsigned k = findFarthestFromChord(points, Line(points[first], points[last]), first, last);
            if (k != first && k != last) {
                const CornerModel corner(points[first], points[k], points[last]);
                const float legs = PointF::distance(corner.start, corner.vertex) + PointF::distance(corner.vertex, corner.end);
                // Mean squared error over squared length, the same normalisation as
                // EllipticArc::radialError, so the two can be compared directly. When the corner,
                // weighted by cornerErrorFactor, describes the points better, the arc is rejected.
                const float v = cornerModelSquaredError(points, first, last, corner) /
                                (static_cast<float>(last - first + 1) * legs * legs) * cornerErrorFactor;
                if (error > v) {
                    return rejected();
                }
            }
        }
    }

    // Every step of the range must turn the same way around the centre.
    const long step = static_cast<long>(static_cast<double>(last - first) * 0.02);
    // About 2% of the range is left out at each end. For first = 0 and last = 120, step is 2 and i
    // runs from 3 to 115. The signed type keeps scanTo from wrapping near index 0; with four
    // points or fewer nothing is scanned.
    const long scanFrom = static_cast<long>(first) + step + 1;
    const long scanTo = static_cast<long>(last) - step - 2;
    int positive = 0;
    int negative = 0;
    float firstCross = 0.0f;
    for (long i = scanFrom; i < scanTo; ++i) {
        const PointF& p = points[static_cast<std::size_t>(i)];
        const PointF& q = points[static_cast<std::size_t>(i + 1)];
        // Positive when the step from p to q decreases the angle around the centre. With the
        // centre at (0, 0), p = (1, 0) and q = (0, 1) it is -1, an increasing angle.
        const float cross = (centre.x - p.x) * (q.y - p.y) - (centre.y - p.y) * (q.x - p.x);
        if (i == scanFrom) {
            firstCross = cross;
        }
        // Coinciding points have no direction, and their zero product would be counted as
        // negative.
        if (PointF::compare(q, p)) {
            continue;
        }
        if (cross > 0.0f) {
            ++positive;
        } else {
            ++negative;
        }
        if (positive != 0 && negative != 0) {
            return rejected();
        }
    }

    // Even an accepted ellipse gives way to the circle through the range if that circle passes the
    // direction check and has a strictly smaller radial error. The error is measured here if it
    // was skipped above.
    if (!noFallback) {
        if (error == -1.0f) {
            error = radialErrorOf(*this, ellipse, points, first, last, start, span);
        }
        Ellipse circle = Ellipse::circleThroughRange(points, first, last);
        if (circle.isEllipse()) {
            const std::pair<float, float> c2 = angularCoverage(points, first, last, circle.center());
            float circleAngles[2] = {c2.first, c2.second};
            if (validateArc(circle, points, first, last, circleAngles, false, true) &&
                radialErrorOf(*this, circle, points, first, last, circleAngles[0], circleAngles[1]) < error) {
                ellipse = circle;
                angles[0] = circleAngles[0];
                angles[1] = circleAngles[1];
                return true;
            }
        }
    }

    // Mixed signs have already been rejected, so equal counts mean both are zero, and the first
    // product decides. For points running towards smaller angles the arc starts at the far end:
    // start 1 and span 2 become 3 and -2.
    if (positive > negative || (positive == negative && firstCross > 0.0f)) {
        start = std::fmod(start + span, TwoPiF);
        span = -span;
    }
    angles[0] = start;
    angles[1] = span;
    return true;
}

// Sums the outer products of (1, x, y, xy, x^2, y^2) over the range. fitEllipseToRangeChecked
// reads its coefficients back by this order, so the two must change together. A last index beyond
// the points is cut off.
MatrixRows conicScatterMatrix(const PointFVector& points, unsigned first, unsigned last)
{
    MatrixRows m(6, std::vector<double>(6, 0.0));
    for (std::size_t i = first; i <= last && i < points.size(); ++i) {
        const double x = points[i].x;
        const double y = points[i].y;
        const double d[6] = {1.0, x, y, x * y, x * x, y * y};
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                m[r][c] += d[r] * d[c];
            }
        }
    }
    return m;
}

// Fits circles only: through three points of the range, or by least squares over all of them. A
// default Ellipse reports failure, and angles is meaningful only on success.
Ellipse fitEllipseToRange(const EllipseFitParams& params, const PointFVector& points, unsigned first, unsigned last,
                          float angles[2], bool measure, bool threePointCircle)
{
    if (points.size() < 3) {
        return Ellipse();
    }
    Ellipse fitted;
    if (threePointCircle) {
        fitted = Ellipse::circleThroughRange(points, first, last);
    } else {
        // Algebraic (Kasa) circle from the range's moments.
        double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sxxx = 0, syyy = 0, sxxy = 0, sxyy = 0;
        for (std::size_t i = first; i <= last && i < points.size(); ++i) {
            const double x = points[i].x;
            const double y = points[i].y;
            n += 1;
            sx += x;
            sy += y;
            sxx += x * x;
            syy += y * y;
            sxy += x * y;
            sxxx += x * x * x;
            syyy += y * y * y;
            sxxy += x * x * y;
            sxyy += x * y * y;
        }
        if (n < 3) {
            return Ellipse();
        }
        // Second moments about the mean, which removes the constant term and leaves two linear
        // equations for the centre (u, v).
        const double suu = sxx - sx * sx / n;
        const double svv = syy - sy * sy / n;
        const double suv = sxy - sx * sy / n;
        const double ru = (sxxx + sxyy - sx * (sxx + syy) / n) / 2;
        const double rv = (syyy + sxxy - sy * (sxx + syy) / n) / 2;
        const double det = suu * svv - suv * suv;
        // The determinant vanishes when the points are collinear, and overflow makes it
        // non-finite; neither gives a centre.
        if (det == 0.0 || !std::isfinite(det)) {
            return Ellipse();
        }
        const double u = (ru * svv - rv * suv) / det;
        const double v = (suu * rv - suv * ru) / det;
        // The mean squared distance of the points from (u, v). For (1, 0), (0, 1), (-1, 0) and (0,
        // -1) the centre is (0, 0) and r2 = 4 / 4 = 1.
        const double r2 = u * u + v * v + (sxx + syy) / n - 2 * (u * sx + v * sy) / n;
        fitted = Ellipse(1.0, 1.0, 0.0, -u, -v, u * u + v * v - r2);
    }
    if (!fitted.isEllipse() || !params.validateArc(fitted, points, first, last, angles, measure, true)) {
        return Ellipse();
    }
    return fitted;
}

Ellipse fitEllipseToRangeChecked(const EllipseFitParams& params, const PointFVector& points, unsigned first,
                                 unsigned last, float angles[2], bool measure)
{
    if (last - first < 2) {
        return Ellipse();
    }
    MatrixRows inverse = conicScatterMatrix(points, first, last);
    // A singular scatter matrix (collinear or too few points) has no conic to offer; reading the
    // partly reduced matrix would give arbitrary coefficients, so go to the circle fits instead.
    if (!invertMatrix(inverse)) {
        return fitEllipseToRange(params, points, first, last, angles, measure, true);
    }
    double a[6];
    for (int r = 0; r < 6; ++r) {
        a[r] = 0.0;
        for (int c = 0; c < 6; ++c) {
            // Row sums multiply the inverse by a vector of ones. This minimises the sum of squared
            // conic values with the sum of the coefficients held fixed; the overall scale does not
            // matter, since the Ellipse constructor normalises it.
            a[r] += inverse[r][c];
        }
    }
    // Picks x^2, y^2, xy, x, y and the constant out of the scatter matrix order, halving the mixed
    // and linear terms.
    Ellipse fitted(a[4], a[5], a[3] / 2, a[1] / 2, a[2] / 2, a[0]);
    if (!fitted.isEllipse()) {
        return fitEllipseToRange(params, points, first, last, angles, measure, true);
    }
    if (!params.validateArc(fitted, points, first, last, angles, measure, false)) {
        return Ellipse();
    }
    return fitted;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
