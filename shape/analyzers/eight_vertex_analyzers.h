// The analyzer of eight-vertex polygons: four-pointed stars and block arrows with a notched tail.
#ifndef SHAPE_ANALYZERS_EIGHT_VERTEX_ANALYZERS_H
#define SHAPE_ANALYZERS_EIGHT_VERTEX_ANALYZERS_H

#include "vertex_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SShape {

class EightVertexAnalyzer : public Analyzer {
public:
    EightVertexAnalyzer();
};

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_EIGHT_VERTEX_ANALYZERS_H
