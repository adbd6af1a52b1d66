// The base of the single-stroke analyzers: each proposes candidates of its own types for one stroke
// unit, and this base scores a candidate against the stroke (by the distance between the stroke and
// the candidate's outline, or by how well their areas coincide) and turns the score into a relevance
// that accepts or drops it.
#ifndef SHAPE_ANALYZERS_ANALYZER_BASE_H
#define SHAPE_ANALYZERS_ANALYZER_BASE_H

#include "shape/analyzers/analyzer_interfaces.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/recognition_item.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/shape_parts_info.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class AnalyzerBase : public IAnalyzer {
public:
    // useAreaScore selects the default score: the area overlap (closed shapes) or the polyline
    // similarity (open ones).
    explicit AnalyzerBase(bool useAreaScore) : useAreaScore(useAreaScore) {}

    // The candidate with its relevance, or the invalid ShapeInfo when its relevance stays below the
    // threshold. An analyzer's weight members must describe this candidate when it is called.
    virtual ShapeInfo computeScore(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                                   const PointFVector& shapePoints) const;
    virtual float getWeight(ShapeType type) const;
    virtual float getThreshold(ShapeType type) const;

    // A new item holding the scored candidate; null (not an empty item) when it is rejected.
    RecognitionItemPtr createRecognitionItem(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                                             const PointFVector& shapePoints) const;

    bool usesAreaScore() const { return useAreaScore; }

protected:
    // The candidate's outline as one polyline of as many points as the stroke has; empty for a type
    // without geometry.
    static PointFVector outlineLikeStroke(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                                          const PointFVector& shapePoints);
    // That outline against the stroke; 0 for a type without geometry.
    static float polylineScore(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                               const PointFVector& shapePoints);
    // relevance = clampScore(score x weight); the candidate when that reaches the threshold.
    ShapeInfo acceptScore(float score, ShapeType type, const PointFVector& shapePoints) const;

private:
    bool useAreaScore;
};

// In recognition mode 1 the open-curve analyzers leave units joined from several strokes alone.
bool isRefusedJoinedUnit(const RecognitionAlgorithms::ShapePartsInfo& unit, const RecognitionContext& context);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ANALYZER_BASE_H
