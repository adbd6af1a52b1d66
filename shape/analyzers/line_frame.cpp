// Conversions between plane points and frame coordinates.
#include "line_frame.h"

#include <cmath>

namespace NRR {
namespace Recognition {
namespace SShape {

// Describes points by their distances from two perpendicular lines and turns such descriptions
// back into plane points. Line coefficients are not normalized, so signedDistance divides by the
// length of (a, b) and fromFrameCoordinates multiplies by it again. With one and the same frame
// the two conversions undo each other up to rounding. The axis needs two different points, since
// those lengths are divisors.
LineEquation lineEquation(const PointF& p1, const PointF& p2)
{
    return LineEquation{p1.y - p2.y, p2.x - p1.x, p1.x * p2.y - p2.x * p1.y};
}

float signedDistance(const LineEquation& line, const PointF& p)
{
    return (line.a * p.x + line.b * p.y + line.c) / std::sqrt(line.a * line.a + line.b * line.b);
}

LineFrame makeLineFrame(const PointF& p1, const PointF& p2, const PointF& q)
{
    const LineEquation axis = lineEquation(p1, p2);
    // The cross line is the axis turned a quarter, with c chosen to give zero at q. For an axis
    // from (0,0) to (10,0) and q = (4,0) it is -10x + 40 = 0, that is x = 4.
    return LineFrame{axis, LineEquation{-axis.b, axis.a, q.x * axis.b - axis.a * q.y}};
}

LineFrame makeLineFrame(const LineEquation& axis, const LineEquation& cross) { return LineFrame{axis, cross}; }

std::vector<FrameCoordinate> toFrameCoordinates(const LineFrame& frame, const PointFVector& points)
{
    std::vector<FrameCoordinate> result;
    result.reserve(points.size());
    for (const PointF& p : points) {
        const float d1 = signedDistance(frame.axis, p);
        const float d2 = signedDistance(frame.cross, p);
        // A point on a line gets side -1 with distance 0, so its side has no effect when it is
        // converted back.
        result.push_back(FrameCoordinate{std::fabs(d1), std::fabs(d2), d1 <= 0.0f ? -1 : 1, d2 <= 0.0f ? -1 : 1});
    }
    return result;
}

PointFVector fromFrameCoordinates(const LineFrame& frame, const std::vector<FrameCoordinate>& coordinates)
{
    const LineEquation& l1 = frame.axis;
    const LineEquation& l2 = frame.cross;
    const float n1 = std::sqrt(l1.a * l1.a + l1.b * l1.b);
    const float n2 = std::sqrt(l2.a * l2.a + l2.b * l2.b);
    // This determinant is the divisor below, so the two lines must not be parallel.
    const float d = l1.a * l2.b - l2.a * l1.b;
    PointFVector result;
    result.reserve(coordinates.size());
    for (const FrameCoordinate& f : coordinates) {
        // Restores a x + b y for each line from side, distance and length; the next line solves
        // the pair of equations by Cramer's rule.
        const float k1 = static_cast<float>(f.axisSide) * f.axisDistance * n1 - l1.c;
        const float k2 = static_cast<float>(f.crossSide) * f.crossDistance * n2 - l2.c;
        result.emplace_back((k1 * l2.b - k2 * l1.b) / d, (l1.a * k2 - l2.a * k1) / d);
    }
    return result;
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
