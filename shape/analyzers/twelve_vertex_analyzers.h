// The analyzer of twelve-vertex polygons: plus-shaped crosses and six-pointed stars drawn as an outline.
#ifndef SHAPE_ANALYZERS_TWELVE_VERTEX_ANALYZERS_H
#define SHAPE_ANALYZERS_TWELVE_VERTEX_ANALYZERS_H

#include <vector>

#include "vertex_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class TwelveVertexAnalyzer : public Analyzer {
public:
    TwelveVertexAnalyzer();
};

// Fills reflex with the reflex list of the vertexes; true when it holds exactly count indexes, each
// gap apart from the next.
bool hasRegularReflexPattern(const PointFVector& vertexes, float count, float gap, std::vector<unsigned>& reflex);

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_TWELVE_VERTEX_ANALYZERS_H
