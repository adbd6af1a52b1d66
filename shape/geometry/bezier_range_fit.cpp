// S-shape test and Bezier fits of point ranges.
#include "shape/geometry/bezier_range_fit.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/bezier_fit.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/line.h"
#include "shape/geometry/sequences.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Recognises ranges that swing to one side of their chord and then to the other, and fits a cubic
// Bezier curve to them. The shape test works on the raw points through their signed distances from
// the chord; only ranges that pass it are fitted. The fitted curve must then stay close to the
// points and itself show two extremes of suitable size. Any failure returns a default curve.
bool BezierFitParams::isSShaped(const PointFVector& points) const
{
    const std::size_t n = points.size();
    if (n < 4 || PointF::compare(points.front(), points.back())) {
        return false;
    }
    const PointF& p0 = points.front();
    const PointF chord = points.back() - p0;
    const float length = chord.length();
    if (!(length > 0.0f)) {
        return false;
    }
    const PointF u(chord.x / length, chord.y / length);
    std::vector<float> s;
    s.reserve(n);
    std::size_t imax = 0;
    std::size_t imin = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Cross product with the unit chord: for a chord along x, a point 2 above the start's y
        // gives 2, one below gives a negative value.
        s.push_back(u.x * (points[i].y - p0.y) - u.y * (points[i].x - p0.x));
        if (s[i] > s[imax]) {
            imax = i;
        }
        if (s[i] < s[imin]) {
            imin = i;
        }
    }
    const std::size_t lo = std::min(imax, imin);
    const std::size_t hi = std::max(imax, imin);
    // The first distance is 0, so an extreme that has left index 0 is strictly positive or
    // strictly negative; requiring both proves that the points lie on both sides.
    if (lo == 0 || lo == hi || hi == n - 1) {
        return false;
    }
    // A fixed 3 % of the chord, whatever the record's ratios.
    const float tolerance = 0.03f * length;
    const auto monotone = [&](std::size_t a, std::size_t b) {
        return isMonotonic(s, static_cast<unsigned>(a), static_cast<unsigned>(b + 1), tolerance);
    };
    // The distances must run steadily to the first extreme, across to the second and back, in
    // whichever order the two come.
    return monotone(0, lo) && monotone(lo, hi) && monotone(hi, n - 1);
}

CubicBezierCurve fitCubicBezierToRange(const BezierFitParams& params, const PointFVector& points, unsigned first,
                                       unsigned last)
{
    if (points.empty()) {
        return CubicBezierCurve();
    }
    const PointFVector range = extractRange(points, first, last);
    if (range.size() < 4 || !params.isSShaped(range)) {
        return CubicBezierCurve();
    }
    CubicBezierCurve curve;
    float error = 0.0f;
    if (!fitCubicBezier(range, curve, error)) {
        return CubicBezierCurve();
    }
    const float chordLength = PointF::distance(range.front(), range.back());
    // The error is a sum over points: chord 100, ratio 0.02 and 30 points allow 60.
    if (chordLength * params.maxErrorRatio * static_cast<float>(range.size()) < error) {
        return CubicBezierCurve();
    }
    const std::vector<float> extremes = curve.extremePointsFromChord();
    if (extremes.size() != 2) {
        return CubicBezierCurve();
    }
    const Line chord(range.front(), range.back());
    const float d1 = std::sqrt(std::fabs(chord.squaredDistanceTo(curve.pointAt(extremes[0]))));
    const float d2 = std::sqrt(std::fabs(chord.squaredDistanceTo(curve.pointAt(extremes[1]))));
    const float limit = chordLength * params.maxExtremumDistance;
    // Each bulge has its own upper limit but the lower one applies to their sum, so a shallow
    // bulge can be offset by a deeper one.
    if (d1 > limit || d2 > limit || d1 + d2 < chordLength * params.minExtremaSum) {
        return CubicBezierCurve();
    }
    return curve;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
