// Frame coordinates: a point described by its distances from an axis line and from a cross line
// perpendicular to it, with the side of each. Adjusters that mirror or straighten a polygon about its
// axis work in these coordinates and convert back.
#ifndef SHAPE_ANALYZERS_LINE_FRAME_H
#define SHAPE_ANALYZERS_LINE_FRAME_H

#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace Recognition {
namespace SShape {

// a x + b y + c = 0, with the coefficients NRR::Line uses.
struct LineEquation {
    float a;
    float b;
    float c;
};

struct LineFrame {
    LineEquation axis;
    LineEquation cross;
};

struct FrameCoordinate {
    float axisDistance;   // >= 0
    float crossDistance;  // >= 0
    int axisSide;         // +1 or -1 (-1 also on the line)
    int crossSide;
};

LineEquation lineEquation(const PointF& p1, const PointF& p2);
float signedDistance(const LineEquation& line, const PointF& p);
// The axis through p1 and p2 and its perpendicular through q.
LineFrame makeLineFrame(const PointF& p1, const PointF& p2, const PointF& q);
LineFrame makeLineFrame(const LineEquation& axis, const LineEquation& cross);
std::vector<FrameCoordinate> toFrameCoordinates(const LineFrame& frame, const PointFVector& points);
PointFVector fromFrameCoordinates(const LineFrame& frame, const std::vector<FrameCoordinate>& coordinates);

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_LINE_FRAME_H
