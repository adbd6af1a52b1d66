// Line fits of point ranges against the corner and arc alternatives.
#include "shape/geometry/line_range_fit.h"

#include <cmath>

#include "shape/geometry/arc_range_fit.h"
#include "shape/geometry/corner_model.h"
#include "line_fit.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Decides whether a stretch of a stroke is best described as a straight line, with an empty Line
// as the answer for "no". The stretch is copied out, fitted, and then has to pass its own
// deviation limits before it competes with a corner model and an arc model over the same points. A
// line that survives is trimmed to the projections of the stretch's two ends.
Line fitLineOrArc(const LineArcFitParams& params, const PointFVector& points, unsigned first, unsigned last,
                  float* stats)
{
    const std::size_t n = points.size();
    if (n == 0 || first >= n || last >= n) {
        return Line();
    }
    // A last at or before first wraps round the end of the points: with n = 10, first = 8 and last
    // = 2, end is 12 and the range takes 8, 9, 0, 1, 2. Equal indices take the full turn, with the
    // starting point at both ends.
    const std::size_t end = last <= first ? last + n : last;
    if (end - first + 1 < 2) {
        return Line();
    }
    PointFVector range;
    range.reserve(end - first + 1);
    for (std::size_t i = first; i <= end; ++i) {
        range.push_back(points[i % n]);
    }
    Line line;
    if (!fitLine(range, line)) {
        return Line();
    }

    // Chord and deviations stay squared, which is why the ratio limits below are squared too.
    const PointF chord = range.front() - range.back();
    const float c = chord.x * chord.x + chord.y * chord.y;
    float largest = 0.0f;
    float mean = 0.0f;
    for (const PointF& p : range) {
        const float d = line.squaredDistanceTo(p);
        if (d > largest) {
            largest = d;
        }
        mean += d;
    }
    mean /= static_cast<float>(range.size());
    // Filled before the rejections, so a caller gets the figures for a refused line as well; the
    // earlier returns leave stats unwritten.
    if (stats != nullptr) {
        stats[0] = c;
        stats[1] = largest;
        stats[2] = mean;
    }
    // The points bend evenly (no single outlier explains the spread): not a line.
    if (largest < mean * params.maxOutlierRatio * params.maxOutlierRatio &&
        largest > c * params.maxBendRatio * params.maxBendRatio) {
        return Line();
    }
    if (mean > c * params.maxMeanDeviationRatio * params.maxMeanDeviationRatio) {
        return Line();
    }
    const float lineError = line.sumOfDistances(range.begin(), range.end());
    const unsigned lastInRange = static_cast<unsigned>(range.size() - 1);

    const CornerModel corner = splitAtBestCorner(range, 0, lastInRange);
    if (corner.isValid()) {
        // Squared height of the vertex over the chord. When both ends coincide there is no chord
        // line to measure from, so the distance to the start stands in.
        const float h = PointF::compare(corner.start, corner.end)
                            ? (corner.vertex - corner.start).x * (corner.vertex - corner.start).x +
                                  (corner.vertex - corner.start).y * (corner.vertex - corner.start).y
                            : Line(corner.start, corner.end).squaredDistanceTo(corner.vertex);
        const float cornerError = cornerModelError(range, 0, lastInRange, corner);
        const float cosine = PointF::cosAngle(corner.start - corner.vertex, corner.end - corner.vertex);
        // The corner wins only if it fits clearly better, stands high enough and is sharp enough:
        // the cosine is 0 at a right angle and nears -1 as the corner flattens.
        if (lineError > cornerError * params.cornerErrorFactor &&
            h > params.minCornerHeightRatio * params.minCornerHeightRatio * c && cosine > params.maxCornerCosine) {
            return Line();
        }
    }

    const CircularArc arc = fitEllipticArc(ArcFitParams(false), range, 0, lastInRange);
    if (!PointF::compare(arc.start, PointF::infinitePoint())) {
        float angleSum = 0.0f;
        unsigned count = 0;
        for (std::size_t i = 1; i + 1 < range.size(); ++i) {
            const PointF u = range.front() - range[i];
            const PointF v = range.back() - range[i];
            if (u.length() > 0.0f && v.length() > 0.0f) {
                // The angle under which an inner point sees both ends is pi on a straight line and
                // shrinks with bending; a quarter circle gives 3/4 pi at each point. Folding at pi
                // makes the side of the bend irrelevant.
                float t = PointF::orientedAngle(u, v);
                if (t > PiF) {
                    t = TwoPiF - t;
                }
                angleSum += t;
                ++count;
            }
        }
        if ((count != 0 && angleSum / static_cast<float>(count) < PiF - params.minArcBend) ||
            arc.radialError(range, 0, lastInRange) * params.arcErrorFactor < lineError) {
            return Line();
        }
    }

    // Projecting the ends again gives the result the direction of the stroke, which the fitted
    // segment may lack.
    const PointF from = line.projectPoint(range.front());
    const PointF to = line.projectPoint(range.back());
    if (PointF::cosAngle(range.back() - range.front(), to - from) >= params.minDirectionCosine) {
        return Line(from, to);
    }
    return Line();
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
