// NRR::Recognition::SmartLines::FlowchartDocumentAnalyzer recognises the flowchart document symbol
// drawn as one closed stroke: a box whose bottom edge is a wave.
#ifndef SHAPE_ANALYZERS_DOCUMENT_ANALYZER_H
#define SHAPE_ANALYZERS_DOCUMENT_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class FlowchartDocumentAnalyzer : public AnalyzerBase {
public:
    FlowchartDocumentAnalyzer() : AnalyzerBase(true) {}
    // Six points: the two bottom corners with the wave's inner control points between them, then the
    // two top corners.
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // Lowered when the bottom's curve fits its points loosely.
    float getWeight(ShapeType) const override { return 1.005f * weightFactor; }

private:
    float weightFactor = 1.0f;
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_DOCUMENT_ANALYZER_H
