// Fusions of a band drawn as two strokes: ComplexWaveAnalyzer makes a wave band from two Bezier
// curves bending the same way, ComplexFlowchartDocumentAnalyzer a document symbol from a line and a
// Bezier curve. The two strokes must run side by side, closer to each other than they are long.
#ifndef SHAPE_ANALYZERS_BAND_FUSION_ANALYZERS_H
#define SHAPE_ANALYZERS_BAND_FUSION_ANALYZERS_H

#include "shape/analyzers/complex_shape_analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

class ComplexWaveAnalyzer : public ComplexShapeInfoAnalyzerBase {
public:
    ComplexWaveAnalyzer() {}
    ~ComplexWaveAnalyzer() override {}

    const CombinationSet& getAcceptedCombinations() override;
    const std::set<ShapeType>& getRequiredShapeTypes() const override;
    bool match(const ShapeInfoVector& group) override;
    // Eight points: the rectangle around the two curves with their inner control points between.
    ShapeInfo createShapeInfo(const ShapeInfoVector& group) override;
};

class ComplexFlowchartDocumentAnalyzer : public ComplexShapeInfoAnalyzerBase {
public:
    ComplexFlowchartDocumentAnalyzer() {}
    ~ComplexFlowchartDocumentAnalyzer() override {}

    const CombinationSet& getAcceptedCombinations() override;
    const std::set<ShapeType>& getRequiredShapeTypes() const override;
    bool match(const ShapeInfoVector& group) override;
    // Six points: the rectangle from the curve to the line with the curve's inner control points.
    ShapeInfo createShapeInfo(const ShapeInfoVector& group) override;
};

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_BAND_FUSION_ANALYZERS_H
