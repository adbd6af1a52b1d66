// Geometry of block arrows shared by the arrow analyzers: the head record, the spacing of a two-line
// shaft, and the mirror completion of a half outline drawn on one side of the arrow's axis.
#ifndef SHAPE_ANALYZERS_ARROW_GEOMETRY_H
#define SHAPE_ANALYZERS_ARROW_GEOMETRY_H

#include "geometry/line.h"
#include "geometry/point_vector.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

struct ArrowHead {
    PointF w1;     // first wing end
    PointF apex;   // the tip
    PointF w2;     // second wing end
};

// The width of a two-line shaft: from a.p1 to where the perpendicular to a through a.p1 meets b's line.
float lineSpacing(const Line& a, const Line& b);

// The points followed by the mirror images, across the line from the first to the last point, of the
// inner points in reverse order: five points give eight.
PointFVector mirrorHalfOutline(const PointFVector& points);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ARROW_GEOMETRY_H
