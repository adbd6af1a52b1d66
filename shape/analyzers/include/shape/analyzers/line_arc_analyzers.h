// Open strokes read as a straight line, a circular arc or an elliptic arc.
#ifndef SHAPE_ANALYZERS_LINE_ARC_ANALYZERS_H
#define SHAPE_ANALYZERS_LINE_ARC_ANALYZERS_H

#include "shape/analyzers/analyzer_base.h"
#include "shape/geometry/circular_arc.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

// A stroke of one part, or of one part between short hooks turned back by at least 171 degrees at
// its ends, as the line fitted through it.
class LineAnalyzer : public AnalyzerBase {
public:
    LineAnalyzer() : AnalyzerBase(false) {}
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // The polyline score times how straight the stroke runs along the candidate's chord.
    ShapeInfo computeScore(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                           const PointFVector& shapePoints) const override;
    float getWeight(ShapeType) const override { return 0.8f; }
    float getThreshold(ShapeType) const override { return 0.5f; }
};

// The circular arc through the stroke (start, middle, end, centre).
class ArcAnalyzer : public AnalyzerBase {
public:
    ArcAnalyzer() : AnalyzerBase(false) {}
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    float getWeight(ShapeType) const override { return 0.8f; }
    float getThreshold(ShapeType) const override { return 0.4f; }
};

// An elliptic arc of at most 315 degrees, weighted down the more eccentric its ellipse.
class EllipticArcAnalyzer : public AnalyzerBase {
public:
    EllipticArcAnalyzer() : AnalyzerBase(false) {}
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // 0.8 times the eccentricity score of the arc being scored.
    float getWeight(ShapeType) const override { return 0.8f * weightFactor; }
    float getThreshold(ShapeType) const override { return 0.4f; }

private:
    float weightFactor = 1.0f;
};

// The arc the arc analyzer proposes: fitted over the whole stroke, else over its parts' range, else
// (for one or two parts) the circle through that range; the centre is infinite when none fits.
CircularArc fitStrokeArc(const RecognitionAlgorithms::ShapePartsInfo& unit);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_LINE_ARC_ANALYZERS_H
