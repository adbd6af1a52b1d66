// Polygon approximation of a closed stroke, the vertex-count registry and the scoring of the families.
#include "vertex_analyzer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <boost/make_shared.hpp>

#include "eight_vertex_analyzers.h"
#include "five_vertex_analyzers.h"
#include "quadrilateral_analyzers.h"
#include "seven_vertex_analyzers.h"
#include "shape_area.h"
#include "six_vertex_analyzers.h"
#include "shape/analyzers/sshape_predicates.h"
#include "ten_vertex_analyzers.h"
#include "triangle_analyzers.h"
#include "twelve_vertex_analyzers.h"
#include "shape/geometry/part_corners.h"
#include "shape/geometry/pixel_density.h"

namespace NRR {
namespace Recognition {
namespace SShape {

namespace {

using AnalyzerFactoryFunction = AnalyzerPtr (*)();

// Turns a closed stroke into scored shape candidates. VertexAnalyzer::analyze reduces the stroke's
// parts to corners, wraps them in a context, and picks an Analyzer by the number of corners. That
// Analyzer gives each of its families a private copy of the context; a family that matches may
// rewrite the copy's vertexes before areaScore rates them against the stroke. Within this chain a
// family's refusal is an empty ShapeInfo, while the outermost call reports failure as a null item.
template <class VertexCountAnalyzer>
AnalyzerPtr createAnalyzer()
{
    return boost::make_shared<VertexCountAnalyzer>();
}

// Built while the library loads and only read afterwards.
const std::map<int, AnalyzerFactoryFunction>& analyzerFactories()
{
    // A function-local static, so a lookup made during another file's static initialisation still
    // finds a complete map. Counts without an entry, such as 9 and 11, are simply not recognised.
    static const std::map<int, AnalyzerFactoryFunction> factories{
        {3, &createAnalyzer<ThreeVertexAnalyzer>},
        {4, &createAnalyzer<FourVertexAnalyzer>},
        {5, &createAnalyzer<FiveVertexAnalyzer>},
        {6, &createAnalyzer<SixVertexAnalyzer>},
        {7, &createAnalyzer<SevenVertexAnalyzer>},
        {8, &createAnalyzer<EightVertexAnalyzer>},
        {10, &createAnalyzer<TenVertexAnalyzer>},
        {12, &createAnalyzer<TwelveVertexAnalyzer>},
    };
    return factories;
}
const std::map<int, AnalyzerFactoryFunction>& registeredAtLoad = analyzerFactories();

struct BulgeLimits {
    float maxBulge;
    float maxTotalBulge;
};

// How far the nearly straight parts may bulge, by the number of parts: polygons with more sides are
// drawn less carefully.
BulgeLimits bulgeLimits(std::size_t parts)
{
    // The bounds are tested in rising order and the first hit wins: 9 parts fail the test for 8
    // and get 0.29 and 0.54.
    if (parts <= 2) {
        return {0.14f, 0.14f};
    }
    if (parts == 3) {
        return {0.16f, 0.26f};
    }
    if (parts == 4) {
        return {0.2f, 0.26f};
    }
    if (parts == 5) {
        return {0.2f, 0.28f};
    }
    if (parts <= 8) {
        return {0.26f, 0.5f};
    }
    if (parts <= 11) {
        return {0.29f, 0.54f};
    }
    return {0.33f, 0.72f};
}

}  // namespace

ShapeInfo SingleVertexAnalyzer::analyze(SShapeContext& context)
{
    // The match has to come first, because it sets the type and may replace the vertexes that
    // areaScore reads from the same context.
    if (!match(context)) {
        return ShapeInfo();
    }
    return areaScore(context);
}

ShapeInfo SingleVertexAnalyzer::areaScore(const SShapeContext& context) const
{
    const float overlap = overlapScore(context.getShapeType(), context.getVertexes(), context.getShapePartsInfo());
    // The threshold applies to the weighted score before clamping. With the default weight 1 and
    // threshold 0.66, an overlap of 0.7 passes and 0.6 gives the empty ShapeInfo.
    const float s = overlap * getWeight();
    if (s < getThreshold()) {
        return ShapeInfo();
    }
    return ShapeInfo(context.getShapeType(), context.getVertexes(), clampScore(s));
}

RecognitionItemPtr Analyzer::analyze(const boost::shared_ptr<SShapeContext>& context,
                                     const RecognitionContext& recognition)
{
    context->setShapeType(ShapeType::Unknown);
    RecognitionItemPtr item = boost::make_shared<RecognitionItem>();
    for (const SingleVertexAnalyzerPtr& analyzer : analyzers) {
        // A match may reorder or replace vertexes, so without a fresh copy one family's changes
        // would reach the next.
        SShapeContext copy(*context);
        const ShapeInfo shape = analyzer->analyze(copy);
        if (shape.getShapeType() != ShapeType::Unknown && recognition.shouldRecognize(shape.getShapeType())) {
            item->getShapeInfos().push_back(shape);
        }
    }
    return item;
}

AnalyzerPtr createVertexCountAnalyzer(int vertexCount)
{
    const auto it = analyzerFactories().find(vertexCount);
    return it == analyzerFactories().end() ? AnalyzerPtr() : it->second();
}

RecognitionItemPtr VertexAnalyzer::analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                                           const RecognitionContext& context)
{
    if (!unit.isClosed()) {
        return RecognitionItemPtr();
    }
    const RecognitionAlgorithms::ShapePartVector& parts = unit.getParts();
    const RectF& bounds = unit.getBounds();
    // The longer side of the bounds; the absolute values make it independent of which way the axes
    // run.
    const float size = std::max(std::fabs(bounds.left() - bounds.right()), std::fabs(bounds.top() - bounds.bottom()));
    const BulgeLimits limits = bulgeLimits(parts.size());
    const PointFVector corners =
        RecognitionAlgorithms::cornersFromParts(parts, true, 0.2f * size, limits.maxBulge, limits.maxTotalBulge);
    if (corners.empty()) {
        return RecognitionItemPtr();
    }
    std::size_t straight = 0;
    for (const RecognitionAlgorithms::ShapePart& part : parts) {
        // A valid segment marks a straight part, so three straight parts out of four give a line
        // ratio of 0.75.
        straight += part.segment.isValid() ? 1 : 0;
    }
    const float lineRatio =
        parts.empty() ? 0.0f : static_cast<float>(straight) / static_cast<float>(parts.size());
    const boost::shared_ptr<SShapeContext> polygon =
        boost::make_shared<SShapeContext>(&unit.getPoints(), corners, lineRatio, context.getPPI(), &unit);

    // One side that is too short rejects the whole polygon; its corners are not merged. At an
    // effective PPI of 100 the limit is 2.
    const float minSide = 0.02f * effectivePPI(context.getPPI());
    for (int i = 0; i < polygon->getVertexCount(); ++i) {
        if (polygon->getSideLength(i) < minSide) {
            return RecognitionItemPtr();
        }
    }
    const AnalyzerPtr analyzer = createVertexCountAnalyzer(polygon->getVertexCount());
    if (!analyzer) {
        return RecognitionItemPtr();
    }
    const RecognitionItemPtr item = analyzer->analyze(polygon, context);
    // The inner analyzer may return an empty item, which becomes null here to keep this method's
    // contract.
    return item->getShapeInfos().empty() ? RecognitionItemPtr() : item;
}

}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
