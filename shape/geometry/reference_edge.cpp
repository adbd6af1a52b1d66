// Reference edges by the rule that each type's row of shape_types.def names. Shapes can be built from
// any type and any number of points (Java does so), so every rule checks that its indexes exist before
// it reads a point.
#include "reference_edge.h"

#include <vector>

#include "axis_alignment.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Recognition {

namespace {

using Edge = std::pair<unsigned, unsigned>;
using namespace RecognitionAlgorithms;

const Edge NoEdge(0u, 0u);

// The edge found on the polygon of every other point, mapped back to the shape's indexes.
Edge evenPointEdge(int axis, const PointFVector& points, unsigned corners)
{
    PointFVector polygon;
    polygon.reserve(corners);
    for (unsigned k = 0; k < corners; ++k) {
        polygon.push_back(points[2 * k]);
    }
    const unsigned k = findMostAxisAlignedEdge(axis, polygon).first;
    return Edge(2 * k, 2 * ((k + 1) % corners));
}

}  // namespace

Edge referenceEdgeForType(ShapeType type, const PointFVector& points)
{
    const std::size_t n = points.size();
    switch (shapeTypeFacts(type).edge) {
    case ReferenceEdgeRule::None:
        return NoEdge;
    case ReferenceEdgeRule::Edge12:
        return n > 2 ? Edge(1u, 2u) : NoEdge;
    case ReferenceEdgeRule::Edge23:
        return n > 3 ? Edge(2u, 3u) : NoEdge;
    case ReferenceEdgeRule::AlignedEither:
        return n > 0 ? findMostAxisAlignedEdge(EitherAxis, points) : NoEdge;
    case ReferenceEdgeRule::AlignedHorizontal:
        return n > 0 ? findMostAxisAlignedEdge(HorizontalAxis, points) : NoEdge;
    case ReferenceEdgeRule::Tips5Horizontal:
        return n > 8 ? evenPointEdge(HorizontalAxis, points, 5) : NoEdge;
    case ReferenceEdgeRule::Tips4Either:
        return n > 6 ? evenPointEdge(EitherAxis, points, 4) : NoEdge;
    case ReferenceEdgeRule::AngleSide: {
        if (n < 3) {
            return NoEdge;
        }
        const std::vector<Line> sides = {Line(points[0], points[1]), Line(points[1], points[2])};
        const unsigned k = findMostAxisAlignedLine(EitherAxis, sides);
        return Edge(k, k + 1);
    }
    case ReferenceEdgeRule::Edge01:
    default:
        return n > 1 ? Edge(0u, 1u) : NoEdge;
    }
}

}  // namespace Recognition
}  // namespace NRR
