// The analyzer of six-vertex polygons: L shapes, chevrons, regular and elongated hexagons, and
// rectangle callouts whose pointer starts at a corner.
#ifndef SHAPE_ANALYZERS_SIX_VERTEX_ANALYZERS_H
#define SHAPE_ANALYZERS_SIX_VERTEX_ANALYZERS_H

#include "vertex_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class SixVertexAnalyzer : public Analyzer {
public:
    SixVertexAnalyzer();
};

// The callout's pointer reaches at least 0.118 inch (at the context's density as stored, so any
// length passes without one) and at most the longer of sides 0 and 1.
bool isCalloutPointerLength(const SShapeContext& context, float d);

// A callout from seven vertexes (four corners, base point, tip, base point): the corners made a
// rectangle and the base points set at one and two thirds of the side from corner 3 to corner 0; the
// tip stays. Other counts come back unchanged.
PointFVector calloutOutline(const PointFVector& vertexes);

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_SIX_VERTEX_ANALYZERS_H
