// Vertex points and middle points of a scene shape: where the linking stage attaches connector ends.
// Vertices are corners or characteristic points of the type; middle points lie halfway along the outline
// between them. A shape whose point list does not have the layout its type's formulas read (too few
// points, or a shape without geometry) has neither.
#ifndef SHAPE_BEAUTIFIER_SHAPE_LINK_POINTS_H
#define SHAPE_BEAUTIFIER_SHAPE_LINK_POINTS_H

#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Beautifier {

int shapeVertexCount(const Recognition::ShapeInfo& shape);
// Vertex i for 0 <= i < shapeVertexCount. An index past the type's count, or a point that the shape's
// list cannot give, is the infinite point.
PointF shapeVertex(const Recognition::ShapeInfo& shape, int i);
int shapeMiddlePointCount(const Recognition::ShapeInfo& shape);
// Middle point i for 0 <= i < shapeMiddlePointCount; otherwise as shapeVertex.
PointF shapeMiddlePoint(const Recognition::ShapeInfo& shape, int i);

}  // namespace Beautifier
}  // namespace NRR

#endif  // SHAPE_BEAUTIFIER_SHAPE_LINK_POINTS_H
