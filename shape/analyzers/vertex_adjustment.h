// Idealising a matched polygon: an adjuster proposes the regular outline of its shape family, and
// adjustVertexes puts it in place of the drawn vertexes, optionally turned and moved onto them first so
// that the clean shape keeps where and how the user drew it.
#ifndef SHAPE_ANALYZERS_VERTEX_ADJUSTMENT_H
#define SHAPE_ANALYZERS_VERTEX_ADJUSTMENT_H

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace Recognition {
namespace SShape {
class SShapeContext;
}  // namespace SShape

namespace SmartLines {

class IVertexesAdjuster {
public:
    virtual ~IVertexesAdjuster() {}
    // The idealised vertexes for the polygon in the context.
    virtual PointFVector adjust(const SShape::SShapeContext& context) const = 0;
};

// Replaces the context's vertexes by the adjuster's outline; with align, the outline is first fitted
// rigidly onto the current vertexes. An empty outline leaves the context without vertexes.
void adjustVertexes(SShape::SShapeContext& context, const IVertexesAdjuster& adjuster, bool align);

// Turns the points about their centroid by the least-squares angle onto the target and moves their
// centroid onto the target's, without scaling. Lists of different sizes are left alone.
void alignToPoints(PointFVector& points, const PointFVector& target);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_VERTEX_ADJUSTMENT_H
