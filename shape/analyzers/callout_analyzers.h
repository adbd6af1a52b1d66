// Callouts drawn as one stroke. NRR::Recognition::SmartLines::RectCalloutAnalyzer splits the corner
// polygon of an open stroke into a rectangle and a pointed tail and lets the rectangle callout fusion
// join the two; OvalCalloutAnalyzer finds a sharp tail between two reflex vertexes, fits an ellipse to
// the rest of the stroke and builds the outline the oval callout fusion would.
#ifndef SHAPE_ANALYZERS_CALLOUT_ANALYZERS_H
#define SHAPE_ANALYZERS_CALLOUT_ANALYZERS_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class RectCalloutAnalyzer : public AnalyzerBase {
public:
    RectCalloutAnalyzer() : AnalyzerBase(false) {}

    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;

    // Four corners of nearly right angles (|cos| at most 0.318) whose opposite sides are within a factor
    // 0.6, the tail base t1 near P3 and t2 near P0 (within 0.3 of side P3-P0). An invalid t1 or t2 is
    // not tested.
    static bool isCalloutRectangle(const PointFVector& corners, const PointF& t1, const PointF& t2);
};

class OvalCalloutAnalyzer : public AnalyzerBase {
public:
    explicit OvalCalloutAnalyzer(bool useAreaScore) : AnalyzerBase(useAreaScore) {}

    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    float getWeight(ShapeType) const override { return 1.04f; }

    // Every point from a to b (wrapping past the end when b < a) within sqrt(0.26) of the chord's
    // length from the chord's line.
    static bool isNearlyStraight(const PointFVector& points, int a, int b);
    // The points from a up to but not including b, wrapping past the end when b < a.
    static PointFVector copyCyclicRange(const PointFVector& points, int a, int b);

    // The tail: a sharp vertex of the stroke's polygon between reflex ones and nearly straight sides;
    // then recognizeCallout.
    RecognitionItemPtr findTail(const RecognitionAlgorithms::ShapePartsInfo& unit, const RecognitionContext& context);
    // The ellipse of the stroke without its tail, the tail's size and width against it, and the callout
    // outline. b1 and b2 are the stroke indexes of the tail's base ends, tail its base end, tip and other
    // base end; a strict tail may be only 0.4 times as wide.
    RecognitionItemPtr recognizeCallout(const RecognitionAlgorithms::ShapePartsInfo& unit,
                                        const RecognitionContext& context, int b1, int b2, PointFVector tail,
                                        bool strict);
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_CALLOUT_ANALYZERS_H
