// NRR::Recognition::SmartLines::ChordAnalyzer recognises a closed stroke made of one straight side and
// one circular arc joining its ends: a Chord, or a HalfCircle when the arc spans close to 180 degrees.
#ifndef SHAPE_ANALYZERS_CHORD_ANALYZER_H
#define SHAPE_ANALYZERS_CHORD_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class ChordAnalyzer : public AnalyzerBase {
public:
    ChordAnalyzer() : AnalyzerBase(true) {}
    // At most one candidate: only the longest straight side is tried.
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // 0.7 for a unit without arc parts, times 0.8 when the arc came from the ellipse fallback.
    float getWeight(ShapeType) const override { return chordWeight; }
    float getThreshold(ShapeType) const override { return 0.35f; }

private:
    float chordWeight = 1.0f;
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_CHORD_ANALYZER_H
