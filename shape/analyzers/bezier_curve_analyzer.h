// NRR::Recognition::SmartLines::CubicBezierCurveAnalyzer recognises an open curved stroke as one cubic
// Bezier curve, scored against the span of the stroke its parts cover.
#ifndef SHAPE_ANALYZERS_BEZIER_CURVE_ANALYZER_H
#define SHAPE_ANALYZERS_BEZIER_CURVE_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class CubicBezierCurveAnalyzer : public AnalyzerBase {
public:
    CubicBezierCurveAnalyzer() : AnalyzerBase(false) {}
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // The polyline score over the stroke points from the first part's start to the last part's end.
    ShapeInfo computeScore(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                           const PointFVector& shapePoints) const override;
    float getWeight(ShapeType) const override { return 0.8f; }
    float getThreshold(ShapeType) const override { return 0.3f; }
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_BEZIER_CURVE_ANALYZER_H
