// Shaft spacing and mirror completion of arrow outlines.
#include "analyzers/arrow_geometry.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

float lineSpacing(const Line& a, const Line& b)
{
    return PointF::distance(a.p1, Line::intersection(b, a.perpendicularThrough(a.p1)));
}

PointFVector mirrorHalfOutline(const PointFVector& points)
{
    PointFVector outline = points;
    if (points.size() < 3) {
        return outline;
    }
    const Line axis(points.front(), points.back());
    for (std::size_t k = points.size() - 2; k >= 1; --k) {
        const PointF foot = axis.projectPoint(points[k]);
        outline.push_back(foot * 2.0f - points[k]);
    }
    return outline;
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
