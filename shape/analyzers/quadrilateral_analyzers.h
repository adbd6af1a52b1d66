// The analyzer of four-vertex polygons: concave arrowheads, hourglasses, parallelograms, squares,
// rectangles, three kinds of trapezium, diamonds and plain convex quadrilaterals.
#ifndef SHAPE_ANALYZERS_QUADRILATERAL_ANALYZERS_H
#define SHAPE_ANALYZERS_QUADRILATERAL_ANALYZERS_H

#include "vertex_analyzer.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class FourVertexAnalyzer : public Analyzer {
public:
    FourVertexAnalyzer();
};

// The ends of L lie at comparable distances (each above 0.7 of the other) from M's infinite line.
bool areComparableDistances(const Line& l, const Line& m);
// Finds the most nearly parallel pair of opposite sides whose ends keep comparable distances and
// rotates the vertexes so that they are sides 1 (the longer) and 3; false (unchanged) when none is.
bool findTrapeziumBases(SShapeContext& context);

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_QUADRILATERAL_ANALYZERS_H
