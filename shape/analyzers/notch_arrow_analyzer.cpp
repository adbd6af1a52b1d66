// The notched-arrow analyzer and its outline construction.
#include "notch_arrow_analyzer.h"

#include <algorithm>
#include <cfloat>

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {

namespace {

// A point this many axis lengths behind the front head stands for the far tail.
const float FarPointDistance = 5000.0f;

PointF midpoint(const PointF& a, const PointF& b) { return PointF((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

}  // namespace

// match reads the angles and the two wing band values from this table, while buildShapeInfo reads
// the sizes, which are in the units of the points.
CompositeNotchArrowAnalyzer::CompositeNotchArrowAnalyzer() : IArrowAnalyzer(2, 2, 0.6f)
{
    thresholds[BisectorAngle] = 0.7853982f;  // 45 degrees
    thresholds[ConeAngle] = 0.43633232f;     // 25 degrees
    thresholds[WingBandDivisor] = 0.3f;
    thresholds[ShaftParallel] = 0.61086524f;  // 35 degrees
    thresholds[MinShaftWidth] = 8.0f;         // here the least half width
    thresholds[HeadMargin] = 4.0f;
    thresholds[MinShaftLength] = 8.0f;        // here the axis length kept free behind the head
    thresholds[BandWidening] = 0.15f;
    thresholds[MinHeadDepth] = 16.0f;
    thresholds[TailOffset] = 20.0f;
    thresholds[19] = 7.0f;                    // kept with the table; nothing reads it
}

// Needs two shafts and two heads, since they are indexed without a size test. The heads may come
// in either order.
bool CompositeNotchArrowAnalyzer::match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const
{
    const Line& s0 = shafts[0];
    const Line& s1 = shafts[1];
    // If the first head fails this test, the second is only assumed to be the front one, so the
    // condition below tests the chosen front head again.
    const bool inOrder = isMidLineBehindHead(s0, s1, heads[0]);
    const ArrowHead& front = inOrder ? heads[0] : heads[1];
    const ArrowHead& notch = inOrder ? heads[1] : heads[0];
    if (!isParallelBeside(s0, s1, thresholds[ShaftParallel]) ||
        !isMidLineAlignedWithHead(s0, s1, front, thresholds[BisectorAngle]) ||
        !isMidLineAlignedWithHead(s0, s1, notch, thresholds[BisectorAngle]) ||
        !isHeadInForwardCone(s0, s1, front, 2.0f * std::max(s0.length(), s1.length()), thresholds[ConeAngle], 0.0f) ||
        !isBetweenLines(notch.apex, s0, s1) || !isMidLineBehindHead(s0, s1, front)) {
        return false;
    }
    const Line m = midLine(s0, s1);
    const PointF middle = midpoint(m.p1, m.p2);
    // The far point lies on the ray from the tip through the middle of the shaft. That it must be
    // behind the notch head too ties the notch to the direction of the front head.
    if (!isBehindHead(front.apex + (middle - front.apex) * FarPointDistance, notch)) {
        return false;
    }
    // Wings may reach out in proportion to the shaft's width: edges 30 apart give a reach of 100.
    const float reach = std::fabs(lineSpacing(s0, s1)) / thresholds[WingBandDivisor];
    if (!areWingsBesideShafts(s0, s1, front, reach, true, thresholds[BandWidening]) ||
        !areWingsBesideShafts(s0, s1, notch, reach, false, 0.0f)) {
        return false;
    }
    // Exactly one apex lies behind the other head.
    return isBehindHead(front.apex, notch) != isBehindHead(notch.apex, front);
}

// Uses the same ordering test as match, so both take the same head as the front one.
ShapeInfo CompositeNotchArrowAnalyzer::createShapeInfo(const std::vector<Line>& shafts,
                                                      const std::vector<ArrowHead>& heads) const
{
    const ShapeInfo shape = isMidLineBehindHead(shafts[0], shafts[1], heads[0])
                                ? buildShapeInfo(shafts, heads)
                                : buildShapeInfo(shafts, {heads[1], heads[0]});
    return finiteShape(shape.getShapeType(), shape.getRecognizedPoints());
}

// Builds one half of the outline from tip to notch and mirrors it about the axis. The caller must
// pass the front head first.
ShapeInfo CompositeNotchArrowAnalyzer::buildShapeInfo(const std::vector<Line>& shafts,
                                                     const std::vector<ArrowHead>& heads) const
{
    const Line& s0 = shafts[0];
    const Line& s1 = shafts[1];
    const ArrowHead& head = heads[0];
    const ArrowHead& notch = heads[1];
    // Averaging the projections on both edges centres the point between them even when the drawn
    // apex is off centre; the notch end is treated the same way.
    const PointF front = midpoint(s0.projectPoint(head.apex), s1.projectPoint(head.apex));
    const PointF back = midpoint(s0.projectPoint(notch.apex), s1.projectPoint(notch.apex));
    const Line axis(front, back);

    // Edges 10 apart would give a half width of 5, which is raised to 8.
    const float halfWidth = std::max(lineSpacing(s0, s1) / 2.0f, thresholds[MinShaftWidth]);
    const Line across = axis.perpendicularThrough(front);
    const PointF side = PointF::normalized(across.p2 - across.p1);
    const Line edge = axis.parallelThrough(front + side * halfWidth);

    const PointF f1 = axis.projectPoint(head.w1);
    const PointF f2 = axis.projectPoint(head.w2);
    // Width and depth of the head are averages over its two wings, so an uneven drawing gives an
    // even head.
    const float lateral = (PointF::distance(head.w1, f1) + PointF::distance(head.w2, f2)) / 2.0f;
    const float headDepth = (PointF::distance(front, f1) + PointF::distance(front, f2)) / 2.0f;
    // Keeps the head at least 8 wider than the shaft on each side: for a half width of 20 the
    // head's is 28 or more.
    const float headHalf = std::max(halfWidth + 2.0f * thresholds[HeadMargin], lateral);
    // The room left on the axis overrides the least depth. A drawn depth of 10 becomes 16 on an
    // axis of 100, but only 12 on an axis of 20, where 8 must stay free behind the head.
    const float depth = std::min(std::max(thresholds[MinHeadDepth], headDepth),
                                 PointF::distance(back, front) - thresholds[MinShaftLength]);

    // This runs from the tip towards the tail, so adding a multiple of it moves backwards along
    // the arrow.
    const PointF forward = PointF::normalized(back - front);
    const Line headBack = axis.perpendicularThrough(front + forward * depth);
    const PointF corner = Line::intersection(headBack, axis.parallelThrough(front + side * headHalf));
    const PointF join = Line::intersection(headBack, edge);

    const PointF t1 = edge.projectPoint(notch.w1);
    const Line beforeTail = axis.perpendicularThrough(t1 - forward * thresholds[TailOffset]);
    // With the tip at 0 and the notch at 100, a wing at 110 puts the test line at 90, between
    // them, and the tail corner moves to 120. A wing at 130 puts the line at 110, past both, and
    // the corner stays at 130.
    const PointF tail = beforeTail.sideOf(front) != beforeTail.sideOf(back)
                            ? edge.projectPoint(back) + forward * thresholds[TailOffset]
                            : t1;

    return ShapeInfo(ShapeType::NotchArrow, mirrorHalfOutline({front, corner, join, tail, back}), relevance);
}

}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
