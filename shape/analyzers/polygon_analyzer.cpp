// The polygon analyzer: fresh straight decomposition, the clean-up sequence, and the corners.
#include "shape/analyzers/polygon_analyzer.h"

#include <algorithm>
#include <cfloat>

#include <boost/make_shared.hpp>

#include "shape/analyzers/part_cleanup.h"
#include "shape/geometry/part_corners.h"
#include "shape/geometry/pixel_density.h"
#include "shape/geometry/primitives_extractor.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePartsInfo;

namespace {

// Splits one stroke at its sharp corners into parts, prunes and merges them, and turns what is
// left into an outline. The clean-up steps share one local model and change it in place, so each
// works on the result of the step before and their order matters. The number of parts that survive
// then picks the shape type. A stroke that gives no usable outline returns an empty pointer.
const float MergeAngle = 0.05235988f;        // 3 degrees
const float CornerMergeAngle = 0.5759587f;   // 33 degrees
const float FixedRelevance = 0.2f;           // a free polygon is only ever a weak answer

}  // namespace

RecognitionItemPtr PolygonAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    if (unit.getStrokeIndexes().size() >= 2) {
        return RecognitionItemPtr();
    }
    const PointFVector points = unit.getPoints();
    const RectF box = unit.getBounds();
    RecognitionAlgorithms::PrimitivesExtractionParams params =
        RecognitionAlgorithms::PrimitivesExtractionParams::forStroke(context, box);
    params.minPartLength = 0.0f;  // keep every part; the clean-up below decides what is noise
    const RecognitionAlgorithms::PrimitivesExtractor extractor(params);
    std::vector<unsigned> corners;
    extractor.findSharpCorners(points, corners);
    ShapePartsInfo model(extractor.extract(points, corners, false), points, 0, unit.isClosed());

    const float ppi = effectivePPI(context.getPPI());
    const Preprocessing::PartsMergeParams merge(MergeAngle, FLT_MIN, FLT_MIN);
    Preprocessing::removeRetracedPart(merge, model, ppi * 0.16f, 0.08f);
    Preprocessing::removeEndBacktracks(merge, model);
    // The bounds are read again because the two removals may have shrunk the model. A cleaned box
    // of 200 by 50 gives a short-part limit of 5, unless ppi * 0.08 is smaller.
    const RectF cleaned = model.getBounds();
    Preprocessing::mergeShortParts(merge, model,
                                   std::min(0.1f * std::min(cleaned.getWidth(), cleaned.getHeight()), ppi * 0.08f));
    Preprocessing::mergeMostObtuseCorner(merge, model, CornerMergeAngle);

    const std::size_t n = model.getParts().size();
    ShapeType type;
    // A closed stroke with two to four parts falls through to Polyline, and a single part gives no
    // answer.
    if (unit.isClosed() && n >= 5) {
        type = ShapeType::Polygon;
    } else if (n >= 2) {
        type = ShapeType::Polyline;
    } else {
        return RecognitionItemPtr();
    }
    // The size argument comes from the stroke's original box, not the cleaned one.
    const PointFVector vertexes = RecognitionAlgorithms::cornersFromParts(
        model.getParts(), type == ShapeType::Polygon, 0.1f * std::max(box.getWidth(), box.getHeight()), 2.0f, 2.0f);
    if (vertexes.empty()) {
        return RecognitionItemPtr();
    }
    auto item = boost::make_shared<RecognitionItem>();
    item->getShapeInfos().push_back(ShapeInfo(type, vertexes, FixedRelevance));
    return item;
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
