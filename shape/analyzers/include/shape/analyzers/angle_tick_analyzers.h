// Open strokes of two arms: an angle (two straight arms meeting at a corner) and a tick (a check
// mark, possibly with hooks at its ends).
#ifndef SHAPE_ANALYZERS_ANGLE_TICK_ANALYZERS_H
#define SHAPE_ANALYZERS_ANGLE_TICK_ANALYZERS_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

// Two nearly straight parts whose lines meet between 3 and 160.05 degrees, neither arm shorter than
// 0.22 of the other: [end of the first arm, the corner, end of the second arm].
class AngleAnalyzer : public AnalyzerBase {
public:
    AngleAnalyzer() : AnalyzerBase(false) {}
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    float getWeight(ShapeType) const override { return 0.75f; }
    float getThreshold(ShapeType) const override { return 0.3f; }
};

// A single stroke of 2 to 6 parts, hooks cut off its ends, bent once between 10 and 110 degrees into
// two arms that stay on one side of their chords: [start, corner, end]. Its relevance is at most
// 0.4 / 1.1, so any other reading of the stroke comes first.
class TickAnalyzer : public AnalyzerBase {
public:
    TickAnalyzer() : AnalyzerBase(false) {}
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    float getWeight(ShapeType) const override { return 0.4f; }
    float getThreshold(ShapeType) const override { return 0.2f; }
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ANGLE_TICK_ANALYZERS_H
