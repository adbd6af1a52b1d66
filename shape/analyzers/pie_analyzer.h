// NRR::Recognition::SmartLines::PieAnalyzer recognises a circular sector drawn as one closed stroke:
// two neighbouring radii meeting near the middle and an arc of at least 170 degrees between them.
#ifndef SHAPE_ANALYZERS_PIE_ANALYZER_H
#define SHAPE_ANALYZERS_PIE_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class PieAnalyzer : public AnalyzerBase {
public:
    PieAnalyzer() : AnalyzerBase(true) {}
    // The six points of the pie's arc outline.
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // Lowered by 0.8 for each bent radius and for a small arc share.
    float getWeight(ShapeType) const override { return weightFactor; }

private:
    float weightFactor = 1.0f;
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_PIE_ANALYZER_H
