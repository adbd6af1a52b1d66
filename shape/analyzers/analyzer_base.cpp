// Default scoring of the single-stroke analyzers.
#include "shape/analyzers/analyzer_base.h"

#include <boost/make_shared.hpp>

#include "shape_area.h"
#include "shape/analyzers/sshape_predicates.h"
#include "shape/geometry/shape_properties_factory.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

// Decides whether a proposed shape fits a stroke well enough to be reported. createRecognitionItem
// passes the stroke and the shape's points to computeScore, which measures by area or by outline,
// and acceptScore then weighs the result and holds it against the type's threshold. A refusal
// travels back as a default ShapeInfo and ends as a null item.
float AnalyzerBase::getWeight(ShapeType) const { return 1.0f; }

float AnalyzerBase::getThreshold(ShapeType) const { return 0.6f; }

PointFVector AnalyzerBase::outlineLikeStroke(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                                             const PointFVector& shapePoints)
{
    PointFVector outline;
    // Without properties for this type and these points the outline stays empty. Otherwise the
    // stroke's own point count is asked for, and the pieces are joined in their order.
    const ShapePropertiesPtr properties = ShapePropertiesFactory::create(type, shapePoints);
    if (properties) {
        for (const PointFVector& piece : properties->generatePoints(static_cast<unsigned>(stroke.getPoints().size()))) {
            outline.insert(outline.end(), piece.begin(), piece.end());
        }
    }
    return outline;
}

float AnalyzerBase::polylineScore(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                                  const PointFVector& shapePoints)
{
    return polylineSimilarity(stroke.getPoints(), outlineLikeStroke(stroke, type, shapePoints));
}

ShapeInfo AnalyzerBase::acceptScore(float score, ShapeType type, const PointFVector& shapePoints) const
{
    // The weight is applied before clamping, and the same value is compared and stored. With the
    // defaults, a score of 0.6 is accepted and 0.5 refused.
    const float relevance = SShape::clampScore(score * getWeight(type));
    if (relevance >= getThreshold(type)) {
        return ShapeInfo(type, shapePoints, relevance);
    }
    return ShapeInfo();
}

ShapeInfo AnalyzerBase::computeScore(const RecognitionAlgorithms::ShapePartsInfo& stroke, ShapeType type,
                                     const PointFVector& shapePoints) const
{
    const float score =
        useAreaScore ? overlapScore(type, shapePoints, &stroke) : polylineScore(stroke, type, shapePoints);
    return acceptScore(score, type, shapePoints);
}

RecognitionItemPtr AnalyzerBase::createRecognitionItem(const RecognitionAlgorithms::ShapePartsInfo& stroke,
                                                       ShapeType type, const PointFVector& shapePoints) const
{
    const ShapeInfo candidate = computeScore(stroke, type, shapePoints);
    // Callers therefore get either null or an item with exactly one candidate.
    if (!candidate.isValid()) {
        return RecognitionItemPtr();
    }
    const RecognitionItemPtr item = boost::make_shared<RecognitionItem>();
    item->getShapeInfos().push_back(candidate);
    return item;
}

bool isRefusedJoinedUnit(const RecognitionAlgorithms::ShapePartsInfo& unit, const RecognitionContext& context)
{
    // A single stroke passes even in mode 1, and in other modes the number of strokes does not
    // matter.
    return context.getRecognitionMode() == 1 && unit.getStrokeIndexes().size() >= 2;
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
