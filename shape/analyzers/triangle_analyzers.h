// The analyzer of three-vertex polygons: equilateral, right-angled, isosceles and plain triangles.
#ifndef SHAPE_ANALYZERS_TRIANGLE_ANALYZERS_H
#define SHAPE_ANALYZERS_TRIANGLE_ANALYZERS_H

#include "vertex_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class ThreeVertexAnalyzer : public Analyzer {
public:
    ThreeVertexAnalyzer();
};

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_TRIANGLE_ANALYZERS_H
