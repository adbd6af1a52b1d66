// Fitting shapes to rectangles.
#include "shape_fitting.h"

#include <algorithm>
#include <cmath>

namespace NRR {
namespace Beautifier {

namespace {

using Recognition::ShapeType;

// Stretches a shape onto a target rectangle by mapping its points axis by axis. The source
// rectangle comes from getShapeAlignBounds, which for callouts covers the body alone, so the
// pointer does not affect the scale. fitShapeToRect works on a copy of the points and stores it
// back at the end.
bool isCallout(ShapeType type)
{
    return type == ShapeType::RectCallout || type == ShapeType::OvalCallout || type == ShapeType::RectCallout_Fusion ||
           type == ShapeType::OvalCallout_Fusion;
}

// One axis of mapPointBetweenRects.
float mapCoordinate(float fromLow, float fromHigh, float toLow, float toHigh, float v)
{
    const float fromExtent = std::fabs(fromHigh - fromLow);
    if (fromExtent == 0.0f) {
        return toLow + (v - fromLow);
    }
    // Scales the offset from the low side: going from 0..10 to 100..150, v = 4 gives 100 + 4 * 50
    // / 10 = 120.
    return toLow + (v - fromLow) * std::fabs(toHigh - toLow) / fromExtent;
}

}  // namespace

RectF getShapeAlignBounds(const Recognition::ShapeInfo& shape)
{
    if (!isCallout(shape.getShapeType())) {
        return shape.getBounds();
    }
    const PointFVector& points = shape.getRecognizedPointsByRef();
    // Capped at the list size so that a callout with fewer than four points is not read past its
    // end.
    const std::size_t body = std::min<std::size_t>(4, points.size());
    return RectF::boundingRect(PointFVector(points.begin(), points.begin() + body));
}

PointF mapPointBetweenRects(const RectF& from, const RectF& to, const PointF& p)
{
    return PointF(mapCoordinate(from.left(), from.right(), to.left(), to.right(), p.x),
                  mapCoordinate(from.top(), from.bottom(), to.top(), to.bottom(), p.y));
}

void fitShapeToRect(Recognition::ShapeInfo& shape, const RectF& target)
{
    const RectF from = getShapeAlignBounds(shape);
    PointFVector points = shape.getRecognizedPoints();
    // A callout needs its body (P0..P3) and its pointer (P4 to P6); one without them is stretched whole.
    if (isCallout(shape.getShapeType()) && points.size() >= 7) {
        for (std::size_t k = 0; k < 4; ++k) {
            points[k] = mapPointBetweenRects(from, target, points[k]);
        }
        // Taken after the body is mapped, since the base points must lie on the new edge. With P0
        // at (0,0) and P3 at (0,30), P4 becomes (0,20) and P6 becomes (0,10).
        const PointF edge = points[3] - points[0];
        points[4] = points[3] - edge / 3.0f;
        points[6] = points[0] + edge / 3.0f;
    } else {
        for (PointF& p : points) {
            p = mapPointBetweenRects(from, target, p);
        }
    }
    shape.setRecognizedPoints(points);
}

}  // namespace Beautifier
}  // namespace NRR
