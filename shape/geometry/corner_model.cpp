// Corner models of point ranges.
#include "shape/geometry/corner_model.h"

#include <algorithm>
#include <cmath>

#include "line_fit.h"

namespace NRR {

// Models a stretch of a point contour as a corner: two straight legs meeting at a vertex.
// splitAtBestCorner splits the range at the point farthest from its chord, fits a line to each
// part and accepts their intersection if it stays near the data. The error functions then score
// such a model against the points between the ends. Ranges are index pairs that may run past the
// end of the list and continue at its start.
float vertexAngle(const PointF& a, const PointF& b, const PointF& q)
{
    const float t = PointF::orientedAngle(a - b, q - b);
    // Folds the angle to at most pi, so 3*pi/2 becomes pi/2 and the order of the legs does not
    // matter.
    return std::min(t, TwoPiF - t);
}

namespace RecognitionAlgorithms {

// One point that differs from the infinite point is enough.
bool CornerModel::isValid() const
{
    const PointF infinite = PointF::infinitePoint();
    return !PointF::compare(start, infinite) || !PointF::compare(vertex, infinite) || !PointF::compare(end, infinite);
}

// Walks from first up to but not including last, wrapping round: with 10 points, 8 to 2 visits 8,
// 9, 0, 1. The result is first when no point lies off the line, and ties keep the earlier index.
unsigned findFarthestFromChord(const PointFVector& points, const Line& line, unsigned first, unsigned last)
{
    const std::size_t n = points.size();
    unsigned best = first;
    // An out-of-range last would never equal k % n, and the loop would not end.
    if (!line.isValid() || n == 0 || first >= n || last >= n) {
        return best;
    }
    float bestDistance = 0.0f;
    for (std::size_t k = first; k % n != last; ++k) {
        const float d = line.squaredDistanceTo(points[k % n]);
        if (d > bestDistance) {
            bestDistance = d;
            best = static_cast<unsigned>(k % n);
        }
    }
    return best;
}

// Gives the origin when the list is empty or holds only copies of p.
PointF findFarthestFromPoint(const PointF& p, const PointFVector& list)
{
    PointF best(0.0f, 0.0f);
    float bestDistance = 0.0f;
    for (const PointF& q : list) {
        const PointF v = q - p;
        const float d = v.x * v.x + v.y * v.y;
        if (d > bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

// Both ends are included: with 5 points, 3 to 1 yields 3, 4, 0, 1. An index out of range yields an
// empty list.
PointFVector extractRange(const PointFVector& points, unsigned first, unsigned last)
{
    const std::size_t n = points.size();
    PointFVector out;
    if (first >= n || last >= n) {
        return out;
    }
    if (first <= last) {
        out.assign(points.begin() + first, points.begin() + last + 1);
    } else {
        out.assign(points.begin() + first, points.end());
        out.insert(out.end(), points.begin(), points.begin() + last + 1);
    }
    return out;
}

CornerModel splitAtBestCorner(const PointFVector& points, unsigned first, unsigned last)
{
    const std::size_t n = points.size();
    if (first >= n || last >= n) {
        return CornerModel();
    }
    const Line chord(points[first], points[last]);
    const unsigned k = findFarthestFromChord(points, chord, first, last);
    if (k == first || k == last) {
        return CornerModel();
    }
    Line line1;
    Line line2;
    // Point k belongs to both parts, so each leg's fit includes the corner point.
    if (!fitLine(extractRange(points, first, k), line1) || !fitLine(extractRange(points, k, last), line2)) {
        return CornerModel();
    }
    const PointF x = Line::intersection(line1, line2);
    if (PointF::compare(x, PointF::infinitePoint())) {
        return CornerModel();
    }
    const PointF& kp = points[k];
    const float d1 = PointF::distance(points[first], kp);
    const float d2 = PointF::distance(kp, points[last]);
    // The limits grow with the size of the corner: for d1 + d2 = 100 the vertex may lie 20 from
    // point k, and each end may move 15 when projected.
    if (PointF::distance(kp, x) > (d1 + d2) * 0.2f) {
        return CornerModel();
    }
    const PointF a = line1.projectPoint(points[first]);
    const PointF b = line2.projectPoint(points[last]);
    if (PointF::distance(a, points[first]) > (d1 + d2) * 0.15f || PointF::distance(b, points[last]) > (d1 + d2) * 0.15f) {
        return CornerModel();
    }
    const PointF ax = a - x;
    const PointF bx = b - x;
    const float la = ax.x * ax.x + ax.y * ax.y;
    const float lb = bx.x * bx.x + bx.y * bx.y;
    // Squared because la and lb are squared lengths; the shorter leg must reach 22% of the longer,
    // so legs of 10 and 2 fail.
    const float ratio = 0.22f * 0.22f;
    if (la >= lb * ratio && lb >= la * ratio) {
        return CornerModel(a, x, b);
    }
    return CornerModel();
}

namespace {

template <bool Squared>
float cornerError(const PointFVector& points, unsigned first, unsigned last, const CornerModel& corner)
{
    const std::size_t n = points.size();
    if (n == 0 || first >= n || last >= n) {
        return 0.0f;
    }
    const Line leg1(corner.start, corner.vertex);
    const Line leg2(corner.end, corner.vertex);
    // Unrolls a wrapped range: with 10 points, 8 to 2 ends at 12 and visits 9, 0, 1. Equal indexes
    // cover every other point once.
    const std::size_t end = first >= last ? last + n : last;
    float sum = 0.0f;
    for (std::size_t i = first + 1; i < end; ++i) {
        const PointF& p = points[i % n];
        // Each point counts against its nearer leg, so no split index is needed.
        const float d = std::min(leg1.squaredDistanceTo(p), leg2.squaredDistanceTo(p));
        sum += Squared ? d : std::sqrt(d);
    }
    return sum;
}

}  // namespace

float cornerModelError(const PointFVector& points, unsigned first, unsigned last, const CornerModel& corner)
{
    return cornerError<false>(points, first, last, corner);
}

float cornerModelSquaredError(const PointFVector& points, unsigned first, unsigned last, const CornerModel& corner)
{
    return cornerError<true>(points, first, last, corner);
}

bool areOnOppositeSides(const Line& line, const PointFVector& list1, const PointFVector& list2)
{
    int side1 = 0;
    int side2 = 0;
    // A side of 0 is compatible with either side, while 1 and 1 give 1 and fail.
    return line.sideOfAll(list1, side1) && line.sideOfAll(list2, side2) && side1 * side2 <= 0;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
