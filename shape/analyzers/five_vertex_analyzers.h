// The analyzer of five-vertex polygons: pentagrams drawn as one stroke, notched flags, rectangles with
// a cut corner, house-shaped and equilateral pentagons, and chevrons drawn with a front corner missing.
#ifndef SHAPE_ANALYZERS_FIVE_VERTEX_ANALYZERS_H
#define SHAPE_ANALYZERS_FIVE_VERTEX_ANALYZERS_H

#include "vertex_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class FiveVertexAnalyzer : public Analyzer {
public:
    FiveVertexAnalyzer();
};

// The back of a chevron with its notch at r: the outer edge from back corner r+1 and w (the one
// toward back corner r+lastBack) point the same way (cosine at least minCosine, or either has no
// length), and the two back edges at the notch differ by at most half.
bool isChevronBack(const SShapeContext& context, int r, const PointF& w, int lastBack, float minCosine);

// A chevron of uniform thickness from six vertexes in the order notch, back corner, front corner, tip,
// front corner, back corner; other counts come back unchanged.
PointFVector chevronOutline(const PointFVector& vertexes);

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_FIVE_VERTEX_ANALYZERS_H
