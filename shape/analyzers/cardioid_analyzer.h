// NRR::Recognition::SmartLines::CardioidAnalyzer recognises a heart drawn as one nearly closed stroke,
// searching it in sixteen orientations by the order of its axis extrema: two lobes, the dip between
// them, the sides and the tip.
#ifndef SHAPE_ANALYZERS_CARDIOID_ANALYZER_H
#define SHAPE_ANALYZERS_CARDIOID_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class CardioidAnalyzer : public AnalyzerBase {
public:
    explicit CardioidAnalyzer(bool useAreaScore) : AnalyzerBase(useAreaScore) {}
    // The best-scoring orientation's box (its four corners in the heart's own orientation).
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    float getThreshold(ShapeType) const override { return 0.5f; }
};

// The corners of the heart's bounding box when the points, as they lie, read as a heart with its tip
// down; empty otherwise.
PointFVector buildHeartBox(const PointFVector& points);
// The same for the points turned about the centre by the angle, the box turned back.
PointFVector buildHeartBoxRotated(const PointFVector& points, const PointF& centre, float angle);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_CARDIOID_ANALYZER_H
