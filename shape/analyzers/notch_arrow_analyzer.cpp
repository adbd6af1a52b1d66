// The notched-arrow outline construction.
#include "analyzers/notch_arrow_analyzer.h"

#include <algorithm>
#include <cfloat>

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {

namespace {

// Threshold indexes read by the outline construction.
const int MinHalfWidth = 12;   // least half width of the shaft
const int HeadMargin = 13;     // least margin of the head beyond the shaft edge
const int FreeAxis = 14;       // axis length kept free behind the head
const int MinHeadDepth = 16;
const int TailOffset = 18;

PointF midpoint(const PointF& a, const PointF& b) { return PointF((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

}  // namespace

CompositeNotchArrowAnalyzer::CompositeNotchArrowAnalyzer() : shaftCount(2), headCount(2), relevance(0.6f)
{
    std::fill(thresholds, thresholds + 20, FLT_MAX);
    thresholds[2] = 0.7853982f;   // 45 degrees: head bisector against the mid line
    thresholds[5] = 0.43633232f;  // 25 degrees: half-angle of the forward cone
    thresholds[8] = 0.3f;
    thresholds[9] = 0.61086524f;  // 35 degrees: the shaft lines parallel within
    thresholds[MinHalfWidth] = 8.0f;
    thresholds[HeadMargin] = 4.0f;
    thresholds[FreeAxis] = 8.0f;
    thresholds[15] = 0.15f;
    thresholds[MinHeadDepth] = 16.0f;
    thresholds[TailOffset] = 20.0f;
    thresholds[19] = 7.0f;
}

ShapeInfo CompositeNotchArrowAnalyzer::buildShapeInfo(const std::vector<Line>& shafts,
                                                     const std::vector<ArrowHead>& heads) const
{
    const Line& s0 = shafts[0];
    const Line& s1 = shafts[1];
    const ArrowHead& head = heads[0];
    const ArrowHead& notch = heads[1];
    const PointF front = midpoint(s0.projectPoint(head.apex), s1.projectPoint(head.apex));
    const PointF back = midpoint(s0.projectPoint(notch.apex), s1.projectPoint(notch.apex));
    const Line axis(front, back);

    const float halfWidth = std::max(lineSpacing(s0, s1) / 2.0f, thresholds[MinHalfWidth]);
    const Line across = axis.perpendicularThrough(front);
    const PointF side = PointF::normalized(across.p2 - across.p1);
    const Line edge = axis.parallelThrough(front + side * halfWidth);

    const PointF f1 = axis.projectPoint(head.w1);
    const PointF f2 = axis.projectPoint(head.w2);
    const float lateral = (PointF::distance(head.w1, f1) + PointF::distance(head.w2, f2)) / 2.0f;
    const float headDepth = (PointF::distance(front, f1) + PointF::distance(front, f2)) / 2.0f;
    const float headHalf = std::max(halfWidth + 2.0f * thresholds[HeadMargin], lateral);
    const float depth = std::min(std::max(thresholds[MinHeadDepth], headDepth),
                                 PointF::distance(back, front) - thresholds[FreeAxis]);

    const PointF forward = PointF::normalized(back - front);
    const Line headBack = axis.perpendicularThrough(front + forward * depth);
    const PointF corner = Line::intersection(headBack, axis.parallelThrough(front + side * headHalf));
    const PointF join = Line::intersection(headBack, edge);

    const PointF t1 = edge.projectPoint(notch.w1);
    const Line beforeTail = axis.perpendicularThrough(t1 - forward * thresholds[TailOffset]);
    const PointF tail = beforeTail.sideOf(front) != beforeTail.sideOf(back)
                            ? edge.projectPoint(back) + forward * thresholds[TailOffset]
                            : t1;

    return ShapeInfo(ShapeType::NotchArrow, mirrorHalfOutline({front, corner, join, tail, back}), relevance);
}

}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
