// Arc fits and angle measures of point ranges.
#include "shape/geometry/arc_range_fit.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/bezier_fit.h"
#include "shape/geometry/convexity.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/line.h"
#include "shape/geometry/simplification.h"

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

// Decides whether a range of points is a circular arc, and measures how a range bends or how far
// it sweeps round a centre. The fit draws a candidate circle through both ends and the point
// farthest from the chord, then runs it through a series of rejections, comparing it with a Bezier
// curve, a single corner and a simplified polyline. A rejected range yields a default arc, whose
// points are all infinite. The bend vote and the sweep measure are independent of the fit and
// share no state with it. The fit and the vote accept ranges that run past the end of the list;
// the sweep does not.
bool isFinite(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The convexity test's angle: one degree.
const float OneDegree = 0.0174532924f;

}  // namespace

CircularArc fitEllipticArc(const ArcFitParams& params, const PointFVector& points, unsigned first, unsigned last,
                           float* stats)
{
    const std::size_t n = points.size();
    if (n == 0 || first >= n || last >= n) {
        return CircularArc();
    }
    // Unrolls a wrapped range so that loops can count upwards: with n = 10, first = 8 and last =
    // 2, end is 12 and indices are taken modulo 10.
    const std::size_t end = last < first ? last + n : last;
    const PointF& s = points[first];
    const PointF& e = points[end % n];
    const Line chord(s, e);
    if (!isFinite(s) || !isFinite(e) || PointF::compare(s, e) || !(chord.a * chord.a + chord.b * chord.b > 0.0f)) {
        return CircularArc();
    }

    // Sagitta: the interior point farthest from the chord.
    PointF f(0.0f, 0.0f);
    // Holds a squared distance, like the value handed out in stats.
    float sagitta = 0.0f;
    for (std::size_t i = first + 1; i < end; ++i) {
        const float d = chord.squaredDistanceTo(points[i % n]);
        if (d > sagitta) {
            sagitta = d;
            f = points[i % n];
        }
    }
    const PointF se = s - e;
    const float chordSquared = se.x * se.x + se.y * se.y;
    // Filled before the shape tests, so a range rejected by them still reports its squared chord
    // and squared sagitta; the earlier returns leave stats untouched.
    if (stats != nullptr) {
        stats[0] = chordSquared;
        stats[1] = sagitta;
    }
    const float minSagitta = params.minSagitta * PointF::distance(s, e);
    // Both sides are squared: a chord of 100 with a ratio of 0.05 needs a sagitta of 5, compared
    // as 25.
    if (sagitta < minSagitta * minSagitta) {
        return CircularArc();
    }

    const CircularArc arc(s, f, e);
    if (PointF::compare(arc.centre, PointF::infinitePoint())) {
        return CircularArc();
    }
    const PointF u = s - arc.centre;
    const PointF v = e - arc.centre;
    const PointF w = f - arc.centre;
    // Cosine falls as the angle grows, so a larger cosine means the ends are too close together as
    // seen from the centre.
    if (PointF::cosAngle(u, v) > std::cos(params.minArcAngle)) {
        return CircularArc();
    }
    const float radius = (u.length() + v.length() + w.length()) / 3.0f;
    if (radius == 0.0f) {
        return CircularArc();
    }

    PointFVector interior;
    float radialSum = 0.0f;
    float relativeSum = 0.0f;
    float path = 0.0f;
    for (std::size_t i = first + 1; i < end; ++i) {
        const PointF& p = points[i % n];
        interior.push_back(p);
        const float r = PointF::distance(p, arc.centre);
        radialSum += std::fabs(r - radius);
        relativeSum += std::fabs(r / radius - 1.0f);
        path += PointF::distance(p, points[(i - 1) % n]);
    }
    // The loop stops before the last point, so the final step of the path is measured separately.
    const float closingStep = PointF::distance(points[end % n], points[(end - 1) % n]);

    // An S-shaped interior is no arc.
    CubicBezierCurve curve;
    float bezierError = 0.0f;
    // The Bezier fit fails for fewer than two points, so past this test count - 1 cannot wrap and
    // the corner split has a real range.
    if (!fitCubicBezier(interior, curve, bezierError) || curve.extremePointsFromChord().size() >= 2) {
        return CircularArc();
    }
    if (relativeSum > static_cast<float>(end - first + 1) * params.maxRelativeRadiusDeviation) {
        return CircularArc();
    }
    path += closingStep;
    const float error = std::min(radialSum, bezierError);
    const unsigned count = static_cast<unsigned>(interior.size());
    // The error is a sum over points, so the limit grows with their count: path 200, ratio 0.01
    // and 20 points allow 40.
    if (error > path * params.maxMeanDeviation * static_cast<float>(count)) {
        return CircularArc();
    }

    const CornerModel corner = splitAtBestCorner(interior, 0, count - 1);
    // A larger factor favours the arc, because the corner must then beat it by a wider margin.
    if (corner.isValid() && error > cornerModelError(interior, 0, count - 1, corner) * params.cornerErrorFactor) {
        return CircularArc();
    }
    const float arcLength = arc.length();
    // The arc and the drawn path must have similar lengths: 100 against 150 passes at 0.67, 100
    // against 170 fails at 0.59.
    if (std::min(arcLength, path) / std::max(arcLength, path) < 0.6f) {
        return CircularArc();
    }
    const float extent = PointF::distance(s, e);
    if (!isConvexPolygon(interior, simplifyPolyline(interior, params.convexityTolerance * extent), OneDegree)) {
        return CircularArc();
    }
    if (!params.skipPolylineTest) {
        std::vector<unsigned> kept = simplifyPolyline(interior, params.polylineTolerance * extent);
        refineSimplification(interior, kept);
        // A polyline displaces the arc only if it has few enough vertices and a clearly smaller
        // error.
        if (kept.size() > 1 && kept.size() <= static_cast<std::size_t>(params.maxPolylineVertices) &&
            simplificationError(interior, kept) * params.cornerErrorFactor < error) {
            return CircularArc();
        }
    }
    return arc;
}

bool angleProfileInRange(const ArcAngleParams& params, const PointFVector& points, unsigned first, unsigned last)
{
    const std::size_t n = points.size();
    if (n == 0 || first >= n || last >= n) {
        return false;
    }
    // Equal indices mean one full turn of a closed list here, whereas the arc fit rejects them.
    const std::size_t d = last <= first ? last + n : last;
    if (d - first < 6) {
        return false;
    }
    // The length check above keeps the divisor at 2 or more. All votes share this weight and only
    // the sign of the sum is used, so its scale does not affect the result.
    const float e = 1.0f / static_cast<float>(d - first - 4);
    float s = 0.0f;
    for (std::size_t i = first; i <= d - 4; ++i) {
        // The angle spans points two apart, which damps jitter between neighbours.
        const float o = vertexAngle(points[i % n], points[(i + 2) % n], points[(i + 4) % n]);
        if (o > params.straightAngleBound && o < params.bentUpperBound) {
            s -= e;
        } else if (o > params.straightBound) {
            s += e;
        } else if (o >= params.bentUpperBound) {
            // Nearly straight: no vote.
        } else if (o < params.sharpBound) {
            // The sharper the corner, the heavier the vote: the bracket runs from 1 at the bound
            // to 2 at angle zero.
            s += e * params.sharpCornerWeight * ((params.sharpBound - o) / params.sharpBound + 1.0f);
        } else {
            s += e;
        }
    }
    return s < 0.0f;
}

std::pair<float, float> angularCoverage(const PointFVector& points, unsigned first, unsigned last, const PointF& c)
{
    const std::pair<float, float> fullCircle(0.0f, TwoPiF);
    if (first >= points.size() || last >= points.size() || first > last) {
        return std::make_pair(0.0f, 0.0f);
    }
    float lo = PointF::directionAngle(c, points[first]);
    float hi = lo;
    float span = 0.0f;
    float previous = lo;
    for (unsigned i = first + 1; i <= last; ++i) {
        const float h = PointF::directionAngle(c, points[i]);
        float step = h - previous;
        // Takes the shorter way round: going from 3.0 to -3.0 is a step of +0.28, not -6.
        if (step > PiF) {
            step -= TwoPiF;
        } else if (step <= -PiF) {
            step += TwoPiF;
        }
        // When lo exceeds hi, the covered interval crosses the point where angles wrap.
        const bool inside = lo <= hi ? (lo <= h && h <= hi) : (h >= lo || h <= hi);
        if (inside) {
            // Moving outwards from an edge yet landing inside means the gap was jumped, so the
            // circle is closed.
            if ((previous == lo && step < 0.0f) || (previous == hi && step > 0.0f)) {
                return fullCircle;
            }
        } else {
            if (step > 0.0f) {
                hi = h;
            } else {
                lo = h;
            }
            const float newSpan = lo > hi ? TwoPiF - lo + hi : hi - lo;
            // The interval can only grow; a smaller span means the moved edge has passed the other
            // one.
            if (newSpan < span) {
                return fullCircle;
            }
            span = newSpan;
        }
        previous = h;
    }
    return std::make_pair(lo, span);
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
