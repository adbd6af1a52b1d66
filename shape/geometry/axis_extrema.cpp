// Extrema at interior points; where one corner is both an x and a y extremum, the turn decides which
// of the two the polyline meets first.
#include "shape/geometry/axis_extrema.h"

#include <utility>

#include "shape/geometry/polygon.h"
#include "shape/geometry/sequences.h"

namespace NRR {

namespace {

// 0 for a minimum, 2 for a maximum, -1 for neither (kinds of the x axis; y adds 1).
int extremumKind(float previous, float current, float next)
{
    if (current <= previous && current <= next && (current < previous || current < next)) {
        return AxisExtremum::MinX;
    }
    if (current >= previous && current >= next && (current > previous || current > next)) {
        return AxisExtremum::MaxX;
    }
    return -1;
}

}  // namespace

std::vector<AxisExtremum> findAxisExtrema(const PointFVector& polyline)
{
    std::vector<AxisExtremum> result;
    PointFVector points(polyline);
    removeConsecutiveDuplicates(points);
    const std::size_t n = points.size();
    if (n < 3) {
        return result;
    }
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const PointF& p = points[j - 1];
        const PointF& c = points[j];
        const PointF& q = points[j + 1];
        const std::int32_t index = static_cast<std::int32_t>(j);
        const int xKind = extremumKind(p.x, c.x, q.x);
        const int yKind = extremumKind(p.y, c.y, q.y);
        if (xKind >= 0) {
            result.push_back({c, xKind, index});
        }
        if (yKind >= 0) {
            result.push_back({c, yKind + 1, index});
        }
        if (xKind >= 0 && yKind >= 0) {
            const float o = orient(p, c, q);
            const int sx = signWithTolerance(c.x - p.x, 0.0f);
            const int sxy = signWithTolerance((c.x - p.x) * (c.y - p.y), 0.0f);
            if ((o > 0.0f && sx != 0 && sxy <= 0) || (o < 0.0f && sx != 0 && sxy >= 0)) {
                std::swap(result[result.size() - 2], result[result.size() - 1]);
            }
        }
    }
    return result;
}

}  // namespace NRR
