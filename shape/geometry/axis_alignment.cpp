// Axis deviation and the first most axis-aligned line or edge (ties keep the earlier one).
#include "axis_alignment.h"

#include <cmath>

namespace NRR {
namespace RecognitionAlgorithms {

// Scores directions by how far they lean from an axis and finds the line or polygon edge that
// leans least. Both searches pass one running best value to the scoring function, which lowers it
// in place, and they record the index whenever it reports a change. Comparisons are strict, so an
// equal later candidate does not replace an earlier one. An unknown axis selector lowers nothing
// and leaves index 0.
bool axisDeviation(const PointF& v, int axis, float& best)
{
    const PointF xAxis(1.0f, 0.0f);
    const float s = std::fabs(PointF::sinAngle(v, xAxis));
    const float k = std::fabs(PointF::cosAngle(v, xAxis));
    switch (axis) {
    case HorizontalAxis:
        if (s < best) {
            best = s;
            return true;
        }
        return false;
    case VerticalAxis:
        if (k < best) {
            best = k;
            return true;
        }
        return false;
    case EitherAxis: {
        // Both tests run in turn so that best ends as the smaller: (3, 4) lowers 2 to 0.8, then to
        // 0.6.
        bool replaced = false;
        if (s < best) {
            best = s;
            replaced = true;
        }
        if (k < best) {
            best = k;
            replaced = true;
        }
        return replaced;
    }
    default:
        return false;
    }
}

namespace {
bool hasDirection(const PointF& d) { return d.x != 0.0f || d.y != 0.0f; }
}  // namespace

unsigned findMostAxisAlignedLine(int axis, const std::vector<Line>& lines)
{
    // Above any sine or cosine, so the first usable direction is accepted.
    float best = 2.0f;
    unsigned result = 0;
    for (unsigned i = 0; i < lines.size(); ++i) {
        const PointF d = lines[i].p2 - lines[i].p1;
        if (hasDirection(d) && axisDeviation(d, axis, best)) {
            result = i;
        }
    }
    return result;
}

std::pair<unsigned, unsigned> findMostAxisAlignedEdge(int axis, const PointFVector& polygon)
{
    const unsigned n = static_cast<unsigned>(polygon.size());
    if (n == 0) {
        return {0u, 0u};
    }
    float best = 2.0f;
    unsigned result = 0;
    for (unsigned i = 0; i < n; ++i) {
        // The modulo includes the closing edge from the last vertex to the first.
        const PointF d = polygon[(i + 1) % n] - polygon[i];
        if (hasDirection(d) && axisDeviation(d, axis, best)) {
            result = i;
        }
    }
    return {result, (result + 1) % n};
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
