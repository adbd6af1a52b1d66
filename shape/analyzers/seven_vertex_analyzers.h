// The analyzer of seven-vertex polygons: single-headed block arrows and rectangle callouts whose
// pointer stands on a side.
#ifndef SHAPE_ANALYZERS_SEVEN_VERTEX_ANALYZERS_H
#define SHAPE_ANALYZERS_SEVEN_VERTEX_ANALYZERS_H

#include "vertex_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class SevenVertexAnalyzer : public Analyzer {
public:
    SevenVertexAnalyzer();
};

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_SEVEN_VERTEX_ANALYZERS_H
