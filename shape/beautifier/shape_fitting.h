// Stretching a shape onto a rectangle, as aligning and circumscribing do: the rectangle a shape is
// aligned by, the point mapping between two rectangles, and the fit of a shape's points to a target.
#ifndef SHAPE_BEAUTIFIER_SHAPE_FITTING_H
#define SHAPE_BEAUTIFIER_SHAPE_FITTING_H

#include "shape/geometry/rect.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Beautifier {

// The bounds of a callout's body (its first four points) for the callout types, else the shape's bounds.
RectF getShapeAlignBounds(const Recognition::ShapeInfo& shape);

// p carried from `from` to `to` by scaling each axis; an axis on which `from` has no extent is carried
// by translation alone, so a flat shape keeps finite points.
PointF mapPointBetweenRects(const RectF& from, const RectF& to, const PointF& p);

// Maps the shape's points from its align bounds onto the target. A callout's body is mapped and the
// base points of its pointer are put back onto the body's edge P0 -> P3 (at one and two thirds), while
// the pointer's tip keeps its place.
void fitShapeToRect(Recognition::ShapeInfo& shape, const RectF& target);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SHAPE_FITTING_H
