// Douglas-Peucker with an explicit work stack instead of recursion, so long strokes cannot exhaust the
// call stack.
#include "shape/geometry/simplification.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "shape/geometry/line.h"

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

float squaredLength(const PointF& v) { return v.x * v.x + v.y * v.y; }

}  // namespace

// Returns the index of the point strictly between first and last that lies farthest from the
// chord, or -1 when there is none or it is nearer than the tolerance. Distances stay squared until
// the final comparison, which avoids a square root per point.
int findSplitPoint(const PointFVector& points, float tolerance, unsigned first, unsigned last)
{
    // The negated comparison also turns away a NaN tolerance. Neighbouring indexes have nothing
    // between them to split at.
    if (last < first || last >= points.size() || !(tolerance >= 0.0f) || first + 1 == last) {
        return -1;
    }
    const PointF& a = points[first];
    const PointF& e = points[last];
    const bool closed = PointF::compare(a, e);
    const Line chord(a, e);
    const PointF direction = e - a;
    const float chordSquared = squaredLength(direction);
    float best = -1.0f;
    int candidate = -1;
    for (unsigned i = first + 1; i < last; ++i) {
        const PointF& p = points[i];
        float value;
        // Coinciding ends give a chord without direction, so distance from the shared end stands
        // in for distance from the line.
        if (closed) {
            value = squaredLength(p - a);
        } else {
            const PointF ap = p - a;
            const float l = direction.x * ap.x + direction.y * ap.y;
            // The projection falls on the chord when l lies between 0 and the squared chord
            // length; beyond that the nearer end counts. With a = (0,0), e = (10,0) and p =
            // (12,3), l is 120, above 100, so the value is min(153, 13) = 13, not the 9 measured
            // to the infinite line.
            if (0.0f <= l && l <= chordSquared) {
                value = chord.squaredDistanceTo(p);
            } else {
                value = std::min(squaredLength(ap), squaredLength(p - e));
            }
        }
        // A strict comparison keeps the first of equally distant points and passes over NaN.
        // Starting best at -1 lets a point at distance 0 become the candidate.
        if (value > best) {
            best = value;
            candidate = static_cast<int>(i);
        }
    }
    // With tolerance 0 any finite candidate passes, even a point lying on the chord.
    // refineSimplification depends on this.
    if (candidate >= 0 && best >= tolerance * tolerance) {
        return candidate;
    }
    return -1;
}

std::vector<unsigned> simplifyPolyline(const PointFVector& points, float tolerance)
{
    const unsigned n = static_cast<unsigned>(points.size());
    std::vector<unsigned> result;
    // With fewer than two points, or a negative or NaN tolerance, every index is kept.
    if (n <= 1 || !(tolerance >= 0.0f)) {
        for (unsigned i = 0; i < n; ++i) {
            result.push_back(i);
        }
        return result;
    }
    result = {0u, n - 1};
    std::deque<std::pair<unsigned, unsigned>> work;
    work.emplace_back(0u, n - 1);
    // A split lies strictly inside its range, so both halves are shorter, the loop ends and no
    // index is pushed twice. For (0,0), (5,4), (10,0) a tolerance of 1 splits at index 1, as 16 >=
    // 1; a tolerance of 5 does not, as 16 < 25.
    while (!work.empty()) {
        const std::pair<unsigned, unsigned> range = work.back();
        work.pop_back();
        const int c = findSplitPoint(points, tolerance, range.first, range.second);
        if (c != -1) {
            const unsigned split = static_cast<unsigned>(c);
            work.emplace_back(range.first, split);
            work.emplace_back(split, range.second);
            result.push_back(split);
        }
    }
    // Splits were appended in the order they were found, while callers get stroke order.
    std::sort(result.begin(), result.end());
    return result;
}

// Moves each inner index to the farthest point between its two neighbours. The left neighbour has
// already been moved by the step before, and the new index lies strictly between the two, so the
// list stays ascending; the first and last indexes never change.
void refineSimplification(const PointFVector& points, std::vector<unsigned>& indexes)
{
    for (std::size_t i = 2; i < indexes.size(); ++i) {
        const int r = findSplitPoint(points, 0.0f, indexes[i - 2], indexes[i]);
        if (r != -1) {
            indexes[i - 1] = static_cast<unsigned>(r);
        }
    }
}

// The result is a sum over the points skipped by the simplification, not a mean, so it grows with
// the number of points.
float simplificationError(const PointFVector& points, const std::vector<unsigned>& indexes)
{
    float error = 0.0f;
    if (indexes.size() < 2) {
        return error;
    }
    for (std::size_t i = 0; i + 1 < indexes.size(); ++i) {
        const unsigned from = indexes[i];
        const unsigned to = indexes[i + 1];
        if (from >= points.size() || to >= points.size()) {
            continue;
        }
        const PointF& a = points[from];
        const PointF& b = points[to];
        const bool finite = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
        // Equal or non-finite ends define no usable line, so such a segment adds nothing instead
        // of turning the whole sum into NaN.
        if (!finite || PointF::compare(a, b)) {
            continue;
        }
        for (unsigned j = from + 1; j < to; ++j) {
            error += PointF::distanceToLine(a, b, points[j]);
        }
    }
    return error;
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
