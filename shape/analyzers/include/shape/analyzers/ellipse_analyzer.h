// Circles and ellipses drawn as one closed loop, and elongated loops also as flowchart terminators.
// The fit of a loop to an ellipse is shared: the oval callout, pie and cylinder analyzers make their
// own instances with their own limits only to call fitEllipseBox.
#ifndef SHAPE_ANALYZERS_ELLIPSE_ANALYZER_H
#define SHAPE_ANALYZERS_ELLIPSE_ANALYZER_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/analyzers/analyzer_base.h"
#include "shape/geometry/conic.h"
#include "shape/geometry/rect.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

// The counter-clockwise direction angle of every point about the points' centroid, unwrapped so that
// consecutive values differ by less than pi.
std::vector<float> unwrappedPolarAngles(const PointFVector& points);

// The last full turn of a stroke that winds about once (270 to 540 degrees, almost always one way),
// from 30 points resampled along it; false for anything else.
bool extractClosedLoop(const PointFVector& points, PointFVector& loop);

// Whether the loop points (normalised coordinates) surround the conic's centre: all 16 sectors, or 10
// to 15 with the loop's ends at most maxGapRatio of the major axis apart.
bool checkAngularCoverage(const PointFVector& points, const Conic& conic, float maxGapRatio);

class EllipseAnalyzer : public AnalyzerBase {
public:
    EllipseAnalyzer(float polygonErrorRatio, float manyVertexFactor, float maxGapRatio, bool offerTerminator);

    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // ellipseWeight for Circle and Ellipse, otherWeight for the rest: both describe the strokes seen so
    // far, and otherWeight only ever falls over the instance's life.
    float getWeight(ShapeType type) const override;
    // 0.4 for Circle and Ellipse, 0.5 for the rest.
    float getThreshold(ShapeType type) const override;

    // The ellipse through the stroke's last loop, in coordinates where the loop's bounds (written to
    // loopBounds once a loop is found) start at 0 and their larger side is 1; the cleared conic when
    // the loop is no ellipse. A loop whose mean distance to the ellipse exceeds 0.025 lowers the
    // weights even when the fit is then refused.
    Conic fitEllipse(const PointFVector& points, RectF& loopBounds, float meanDistanceLimit, bool checkConvexity);
    // The corners of the fitted ellipse's oriented bounding box in stroke coordinates (0-1 and 2-3 the
    // short sides); empty when there is no ellipse.
    PointFVector fitEllipseBox(const PointFVector& points, float meanDistanceLimit, bool checkConvexity);

    // The corners (-a, -b), (-a, b), (a, b), (a, -b) of a box about the centre whose a axis points
    // toward the given point ((1, 0) when it is the centre).
    static PointFVector orientedBoxCorners(const PointF& centre, float a, float b, const PointF& toward);

private:
    RecognitionItemPtr recognizeEllipse(const RecognitionAlgorithms::ShapePartsInfo& unit, float meanDistanceLimit,
                                        float circleRatio);
    RecognitionItemPtr buildCandidates(const Conic& conic, const RectF& loopBounds,
                                       const RecognitionAlgorithms::ShapePartsInfo& unit, float circleRatio);
    ShapeInfo makeTerminatorCandidate(const RecognitionAlgorithms::ShapePartsInfo& unit, const PointFVector& corners) const;
    ShapeInfo scoreAsCircle(const RecognitionAlgorithms::ShapePartsInfo& unit, const PointFVector& points) const;
    ShapeInfo scoreAsEllipse(const RecognitionAlgorithms::ShapePartsInfo& unit, const PointFVector& points) const;

    float polygonErrorRatio;
    float manyVertexFactor;
    float maxGapRatio;
    bool offerTerminator;
    float ellipseWeight = 1.0f;
    float otherWeight = 0.9f;
};

}  // namespace SmartLines

// The root analyzer's ellipse analyzer: polygon error ratio 2.1, 1.18 for 6 to 9 vertexes, gap 0.2 of
// the major axis, terminators offered.
boost::shared_ptr<SmartLines::EllipseAnalyzer> makeEllipseAnalyzer();

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ELLIPSE_ANALYZER_H
