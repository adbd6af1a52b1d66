// NRR::Recognition::SmartLines::CompositeCubeAnalyzer recognises a cube drawn with several strokes: the
// straight parts of the window go to the cube fit, and when that fails, lines standing in for the
// slightly curved parts are added and the fit runs once more.
#ifndef SHAPE_ANALYZERS_COMPOSITE_CUBE_ANALYZER_H
#define SHAPE_ANALYZERS_COMPOSITE_CUBE_ANALYZER_H

#include "shape/analyzers/analyzer_interfaces.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class CompositeCubeAnalyzer : public ICompositeAnalyzer {
public:
    ~CompositeCubeAnalyzer() override = default;

    // One Cube candidate of five points and relevance 1.0; null for a window of one unit, a part
    // sweeping over 3.5 radians or bulging 0.6 of its chord, or no fit.
    RecognitionItemPtr analyze(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& window,
                               const RecognitionContext& context) override;
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_COMPOSITE_CUBE_ANALYZER_H
