// The common part of the arrow analyzers.
#include "shape/analyzers/arrow_analyzer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {

// Holds what the arrow analyzers share: the exact number of shafts and heads each one takes, its
// thresholds, and the building of a result.
IArrowAnalyzer::IArrowAnalyzer(unsigned shafts, unsigned heads, float relevanceValue)
    : shaftCount(shafts), headCount(heads), relevance(relevanceValue)
{
    // A slot that a derived constructor leaves unset keeps FLT_MAX.
    std::fill(thresholds, thresholds + ThresholdCount, FLT_MAX);
}

bool IArrowAnalyzer::accepts(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const
{
    return shafts.size() == shaftCount && heads.size() == headCount;
}

ShapeInfo IArrowAnalyzer::finiteShape(ShapeType type, const PointFVector& points) const
{
    // One unusable coordinate, such as NaN from a division by zero, turns the whole result into an
    // empty ShapeInfo.
    const bool finite = std::all_of(points.begin(), points.end(), [](const PointF& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && p.isValid();
    });
    return finite ? ShapeInfo(type, points, relevance) : ShapeInfo();
}

}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
