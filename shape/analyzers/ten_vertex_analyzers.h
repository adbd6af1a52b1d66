// The analyzer of ten-vertex polygons: five-pointed stars drawn as an outline and double-headed block
// arrows.
#ifndef SHAPE_ANALYZERS_TEN_VERTEX_ANALYZERS_H
#define SHAPE_ANALYZERS_TEN_VERTEX_ANALYZERS_H

#include "vertex_analyzer.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class TenVertexAnalyzer : public Analyzer {
public:
    TenVertexAnalyzer();
};

// The segment p1-p2 shrunk to 97 % of its length about its midpoint, so that neighbouring sides of a
// polygon no longer touch.
Line shrunkSegmentLine(const PointF& p1, const PointF& p2);

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_TEN_VERTEX_ANALYZERS_H
