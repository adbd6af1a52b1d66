// NRR::Recognition::SmartLines::WaveAnalyzer recognises a closed banner with two straight, nearly
// vertical sides and wavy top and bottom edges that swing the same way.
#ifndef SHAPE_ANALYZERS_WAVE_ANALYZER_H
#define SHAPE_ANALYZERS_WAVE_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class WaveAnalyzer : public AnalyzerBase {
public:
    WaveAnalyzer() : AnalyzerBase(true) {}
    // Eight points: the control points of the top curve, then those of the bottom curve.
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    float getWeight(ShapeType) const override { return 1.005f; }
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_WAVE_ANALYZER_H
