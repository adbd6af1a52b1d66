// The ideal figure of a type drawn into a rectangle: each generator fills an empty point list with the
// defining points of the type, which then feed the type's properties as if they had been recognised.
// The rectangle is used as passed (an inverted one gives mirrored points).
#ifndef SHAPE_GEOMETRY_CANONICAL_OUTLINES_H
#define SHAPE_GEOMETRY_CANONICAL_OUTLINES_H

#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"

namespace NRR {
namespace Recognition {

// Rect, Square, Ellipse, Circle, Heart: the four corners from the left top, clockwise on screen.
void canonicalRect(PointFVector& out, const RectF& rect);
void canonicalLeftBracket(PointFVector& out, const RectF& rect);
void canonicalStar4(PointFVector& out, const RectF& rect);
void canonicalCross(PointFVector& out, const RectF& rect);
void canonicalLShape(PointFVector& out, const RectF& rect);
void canonicalChevron(PointFVector& out, const RectF& rect);
void canonicalParallelogram(PointFVector& out, const RectF& rect);
void canonicalTrapezium(PointFVector& out, const RectF& rect);
void canonicalIsoscelesTrapezium(PointFVector& out, const RectF& rect);
void canonicalRightTrapezium(PointFVector& out, const RectF& rect);
void canonicalTriangle(PointFVector& out, const RectF& rect);
void canonicalRightTriangle(PointFVector& out, const RectF& rect);
void canonicalAngle(PointFVector& out, const RectF& rect);
void canonicalDiamond(PointFVector& out, const RectF& rect);
void canonicalHexagon(PointFVector& out, const RectF& rect);
// The front face's four corners, then the back face's top-right corner.
void canonicalCube(PointFVector& out, const RectF& rect);
void canonicalTick(PointFVector& out, const RectF& rect);
void canonicalLine(PointFVector& out, const RectF& rect);

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_CANONICAL_OUTLINES_H
