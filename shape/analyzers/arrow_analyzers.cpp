// The arrow, double arrow and block arrow analyzers.
#include "arrow_analyzers.h"

#include <algorithm>
#include <cmath>

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {

namespace {

// Each analyzer works in two steps on lines and heads that were found beforehand: match decides
// whether they form its arrow, and createShapeInfo then draws a regular version of it. Both index
// the vectors directly, so the counts tested by accepts must hold first. The limits live in the
// thresholds array that each constructor fills, and the shared tests receive slot numbers into it,
// so one test serves analyzers with different limits. The drawing step does not repeat the tests
// of match; impossible geometry shows up there as non-finite points, which finiteShape turns into
// an empty shape.
float squaredDistance(const PointF& p, const PointF& q)
{
    const PointF d = p - q;
    return d.x * d.x + d.y * d.y;
}

float headWidth(const ArrowHead& head) { return PointF::distance(head.w1, head.w2); }

// Distance of pt from its foot on the line.
float lateralDistance(const Line& line, const PointF& pt) { return PointF::distance(pt, line.projectPoint(pt)); }

// A unit vector across the line.
PointF acrossDirection(const Line& line, const PointF& through)
{
    // Which of the two opposite directions comes out depends on the perpendicular line, so callers
    // use both +u and -u and sort out the sides themselves.
    const Line across = line.perpendicularThrough(through);
    return PointF::normalized(across.p2 - across.p1);
}

// The single-head tests against one shaft: width, aim, direction, balance and the forward cone.
bool matchesShaftHead(const float* t, const Line& shaft, const ArrowHead& head, unsigned widthMin, unsigned widthMax,
                      unsigned aim, unsigned footShare, unsigned balance, unsigned cone, unsigned coneStart)
{
    const float length = shaft.length();
    const float width = headWidth(head);
    // The width limits are shares of the shaft length: with 0.05 and 0.85, a shaft of 200 takes
    // heads from 10 to 170 wide.
    return t[widthMin] * length <= width && width <= t[widthMax] * length && isHeadAlignedWith(shaft, head, t[aim]) &&
           isShaftBehindHead(shaft, head) && areWingsBalanced(shaft, head, t[footShare], t[balance]) &&
           isHeadInForwardCone(shaft, shaft, head, 2.0f * length, t[cone], t[coneStart]);
}

// Refused: a head about as wide as the shaft band cannot be told from the band itself.
bool isHeadAsWideAsBand(const ArrowHead& head, float spacing, float ratioLimit)
{
    const float ratio = headWidth(head) / spacing;
    // With a limit of 1.1 and a spacing of 40, widths from about 36.4 to 44 are refused. Narrower
    // heads pass here; the wing test has to deal with them.
    return 1.0f / ratioLimit <= ratio && ratio <= ratioLimit;
}

// The tests of one head of a block arrow against the two shaft edges.
bool matchesBandHead(const float* t, const Line& s0, const Line& s1, const ArrowHead& head, float spacing,
                     unsigned aim, unsigned bandDivisor, unsigned widening, unsigned bandRatio, unsigned cone,
                     float coneStart)
{
    return isMidLineAlignedWithHead(s0, s1, head, t[aim]) && isMidLineBehindHead(s0, s1, head) &&
           areWingsBesideShafts(s0, s1, head, std::fabs(spacing) / t[bandDivisor], true, t[widening]) &&
           !isHeadAsWideAsBand(head, spacing, t[bandRatio]) &&
           isHeadInForwardCone(s0, s1, head, 2.0f * std::max(s0.length(), s1.length()), t[cone], coneStart);
}

}  // namespace

CompositeArrowAnalyzer::CompositeArrowAnalyzer() : IArrowAnalyzer(1, 1, 0.95f)
{
    thresholds[MinHeadWidth] = 0.05f;
    thresholds[MaxHeadWidth] = 0.85f;
    thresholds[BisectorAngle] = 0.8726646f;  // 50 degrees
    thresholds[WingFootShare] = 0.6f;
    // Compared with a ratio of squared distances, so one wing may stand about 5.2 times as far
    // from the shaft as the other.
    thresholds[WingBalanceLimit] = 27.0f;
    thresholds[ConeAngle] = 0.43633232f;  // 25 degrees
    // The cone starts this share of the shaft's length back from the end near the head.
    thresholds[ConeStart] = 0.4f;
}

bool CompositeArrowAnalyzer::match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const
{
    return matchesShaftHead(thresholds, shafts[0], heads[0], MinHeadWidth, MaxHeadWidth, BisectorAngle, WingFootShare,
                            WingBalanceLimit, ConeAngle, ConeStart);
}

ShapeInfo CompositeArrowAnalyzer::createShapeInfo(const std::vector<Line>& shafts,
                                                 const std::vector<ArrowHead>& heads) const
{
    const Line& shaft = shafts[0];
    const ArrowHead g = symmetricHead(shaft, shaft, heads[0]);
    // The tail is the shaft end farther from the tip, since a shaft may have been drawn in either
    // direction.
    const PointF tail = squaredDistance(shaft.p1, g.apex) > squaredDistance(shaft.p2, g.apex) ? shaft.p1 : shaft.p2;
    return finiteShape(ShapeType::Arrow, {g.apex, g.w1, g.w2, tail});
}

CompositeDoubleArrowAnalyzer::CompositeDoubleArrowAnalyzer() : IArrowAnalyzer(1, 2, 1.0f)
{
    thresholds[MinHeadWidth] = 0.05f;
    thresholds[MaxHeadWidth] = 0.85f;
    thresholds[BisectorAngle] = 0.8726646f;  // 50 degrees
    thresholds[WingFootShare] = 0.7f;
    // As a ratio of squares this allows one wing to be about 31.6 times as far out as the other,
    // far looser than for the single arrow.
    thresholds[WingBalanceLimit] = 1000.0f;
    thresholds[ConeAngle] = 0.7853982f;  // 45 degrees
    thresholds[ConeStart] = 0.29f;
    thresholds[HeadsApart] = 0.17f;
}

bool CompositeDoubleArrowAnalyzer::match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const
{
    const Line& shaft = shafts[0];
    // Each head must pass alone against the same shaft before the two are compared with each
    // other.
    for (const ArrowHead& head : heads) {
        if (!matchesShaftHead(thresholds, shaft, head, MinHeadWidth, MaxHeadWidth, BisectorAngle, WingFootShare,
                              WingBalanceLimit, ConeAngle, ConeStart)) {
            return false;
        }
    }
    return areHeadsApart(shaft, heads[0], heads[1], thresholds[HeadsApart]);
}

ShapeInfo CompositeDoubleArrowAnalyzer::createShapeInfo(const std::vector<Line>& shafts,
                                                       const std::vector<ArrowHead>& heads) const
{
    const Line& shaft = shafts[0];
    ArrowHead g[2] = {symmetricHead(shaft, shaft, heads[0]), symmetricHead(shaft, shaft, heads[1])};
    // One opening (the mean cosine's angle) and one depth for both heads.
    const double opening = std::acos((headOpeningCos(g[0]) + headOpeningCos(g[1])) / 2.0f);
    // A mean of squared depths, the unit that scaleHeadDepth expects: 100 and 400 give 250, a
    // depth of about 15.8.
    const float target = (headDepthSquared(g[0]) + headDepthSquared(g[1])) / 2.0f;
    PointFVector points;
    for (ArrowHead& head : g) {
        const Line bisector = headBisector(head);
        // Turning the wing's foot on the bisector by half the opening about the apex gives the new
        // arm's direction. The distance from the apex stays that of the foot, so the depth is not
        // right yet.
        const PointF r1 = PointF::rotate(bisector.projectPoint(head.w1), head.apex, opening / 2.0);
        const PointF r2 = PointF::rotate(bisector.projectPoint(head.w2), head.apex, -opening / 2.0);
        // Which rotated point belongs to which wing depends on the order of the wings, so the
        // assignment is turned round when r1 misses w1 by more than r2 misses w2.
        const ArrowHead turned = squaredDistance(r1, head.w1) > squaredDistance(r2, head.w2)
                                     ? ArrowHead{r2, head.apex, r1}
                                     : ArrowHead{r1, head.apex, r2};
        // Has to follow the rotation, which shortens the depth: a foot 20 from the apex turned by
        // 30 degrees ends only 17.3 deep.
        head = scaleHeadDepth(turned, target);
        points.insert(points.end(), {head.apex, head.w1, head.w2});
    }
    return finiteShape(ShapeType::DoubleArrow, points);
}

CompositeLeftArrowAnalyzer::CompositeLeftArrowAnalyzer() : IArrowAnalyzer(2, 1, 1.0f)
{
    thresholds[BisectorAngle] = 0.7853982f;  // 45 degrees
    thresholds[ConeAngle] = 0.5235988f;      // 30 degrees
    thresholds[WingBandDivisor] = 0.17f;
    thresholds[ShaftParallel] = 0.2617994f;  // 15 degrees
    thresholds[ShaftOverlap] = 0.6f;
    thresholds[HeadBandRatio] = 1.1f;
    // This floor and the two below are absolute lengths that keep the drawn arrow from collapsing
    // when the ink is tiny; the others are angles and ratios.
    thresholds[MinShaftWidth] = 8.0f;
    thresholds[HeadMargin] = 4.0f;
    thresholds[MinShaftLength] = 8.0f;
    thresholds[BandWidening] = 1.3f;
}

bool CompositeLeftArrowAnalyzer::match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const
{
    const Line& s0 = shafts[0];
    const Line& s1 = shafts[1];
    const ArrowHead& head = heads[0];
    const float spacing = lineSpacing(s0, s1);
    if (!isParallelBeside(s0, s1, thresholds[ShaftParallel]) || !doSegmentsOverlap(s0, s1, thresholds[ShaftOverlap])) {
        return false;
    }
    for (const Line& shaft : shafts) {
        // A wing end within one unit of a shaft end, on either edge, refuses the arrow.
        if (hasEndPointNear(shaft, head.w1, 1.0f) || hasEndPointNear(shaft, head.w2, 1.0f)) {
            return false;
        }
    }
    // ConeStart is not set in this constructor and still holds FLT_MAX, so the start of the cone
    // is given as a plain 0: it opens at the near end of the band.
    return matchesBandHead(thresholds, s0, s1, head, spacing, BisectorAngle, WingBandDivisor, BandWidening,
                           HeadBandRatio, ConeAngle, 0.0f);
}

ShapeInfo CompositeLeftArrowAnalyzer::createShapeInfo(const std::vector<Line>& shafts,
                                                     const std::vector<ArrowHead>& heads) const
{
    const ArrowHead& head = heads[0];
    const PointF& apex = head.apex;
    // The drawn arrow is centred on the apex and takes its direction from the first shaft; the
    // second shaft only adds to width and length.
    const Line axis = shafts[0].parallelThrough(apex);
    const float shaftWidth = std::max(std::sqrt(shafts[0].squaredDistanceTo(shafts[1].p1)), thresholds[MinShaftWidth]);
    const PointF u = acrossDirection(axis, apex) * (shaftWidth / 2.0f);
    const Line edges[2] = {axis.parallelThrough(apex + u), axis.parallelThrough(apex - u)};

    const bool w2Inside = edges[0].sideOf(head.w2) == edges[0].sideOf(edges[1].p1);
    const PointF k = w2Inside ? head.w1 : head.w2;
    const PointF m = w2Inside ? head.w2 : head.w1;
    const float dk = lateralDistance(axis, k);
    const float dm = lateralDistance(axis, m);
    // The head reaches at least 4 units past the shaft on each side. With a shaft width of 20,
    // wings at 18 and 16 give 34, while wings at 10 and 12 give 22 and are raised to 28.
    const float width = std::max(shaftWidth + 2.0f * thresholds[HeadMargin], dk + dm);
    const PointF far = dk <= dm ? m : k;

    // The wing farther from the axis sets the depth of the head; the nearer one adds only to its
    // width.
    const Line back = axis.perpendicularThrough(far);
    const PointF cb = Line::intersection(back, axis);
    const PointF g = Line::intersection(back, edges[0]);
    // g lies half a shaft width from the axis, so this factor moves it out to half the head width:
    // 34 / 20 = 1.7 takes 10 to 17.
    const float s = (width / 2.0f) / (shaftWidth / 2.0f);
    const PointF corner1 = cb + (g - cb) * s;
    const PointF corner2 = cb - (g - cb) * s;

    // Pairs corner1 with the edge on its own side; otherwise the outline would cross itself at the
    // notches.
    const unsigned i = edges[0].sideOf(corner1) == edges[0].sideOf(edges[1].p1) ? 1 : 0;
    const unsigned j = 1 - i;
    const PointF notch1 = Line::intersection(back, edges[i]);
    const PointF notch2 = Line::intersection(back, edges[j]);

    // The shaft ends away from the apex give the tail's length.
    const auto tailEnd = [&](const Line& shaft, const Line& edge) {
        const PointF end = squaredDistance(shaft.p2, apex) > squaredDistance(shaft.p1, apex) ? shaft.p2 : shaft.p1;
        return edge.projectPoint(end);
    };
    const PointF ti = tailEnd(shafts[i], edges[i]);
    const PointF tj = tailEnd(shafts[j], edges[j]);
    // The longer of the two edges decides, so that both sides end level even if one was drawn
    // short.
    const float length =
        std::max({PointF::distance(notch1, ti), PointF::distance(notch2, tj), thresholds[MinShaftLength]});
    const PointF q = Line::intersection(edges[i], axis.perpendicularThrough(apex));
    // From q, level with the apex, to the notch is the direction away from the head. With 30
    // between them and a length of 90 the step is taken 3 times. If both coincide, the division
    // gives non-finite points and no shape results.
    const PointF tail1 = notch1 + (notch1 - q) * (length / PointF::distance(notch1, q));
    // Projecting the first tail point onto the other edge keeps the end of the shaft square.
    const PointF tail2 = edges[j].projectPoint(tail1);
    return finiteShape(ShapeType::LeftArrow_Fusion, {apex, corner1, notch1, tail1, tail2, notch2, corner2});
}

CompositeLeftRightArrowAnalyzer::CompositeLeftRightArrowAnalyzer() : IArrowAnalyzer(2, 2, 1.0f)
{
    thresholds[BisectorAngle] = 0.7853982f;  // 45 degrees
    thresholds[ConeAngle] = 0.61086524f;     // 35 degrees
    thresholds[ConeStart] = 0.05f;
    thresholds[HeadsApart] = 0.125f;
    thresholds[WingBandDivisor] = 0.15f;
    // Wider than the 15 degrees of the single block arrow, so its two edges may lean further.
    thresholds[ShaftParallel] = 0.61086524f;  // 35 degrees
    thresholds[ShaftOverlap] = 0.6f;
    thresholds[HeadBandRatio] = 1.1f;
    thresholds[MinShaftWidth] = 8.0f;
    thresholds[HeadMargin] = 4.0f;
    thresholds[MinShaftLength] = 8.0f;
    thresholds[BandWidening] = 1.2f;
}

bool CompositeLeftRightArrowAnalyzer::match(const std::vector<Line>& shafts, const std::vector<ArrowHead>& heads) const
{
    const Line& s0 = shafts[0];
    const Line& s1 = shafts[1];
    const float spacing = lineSpacing(s0, s1);
    if (!isParallelBeside(s0, s1, thresholds[ShaftParallel]) || !doSegmentsOverlap(s0, s1, thresholds[ShaftOverlap])) {
        return false;
    }
    for (const ArrowHead& head : heads) {
        if (!matchesBandHead(thresholds, s0, s1, head, spacing, BisectorAngle, WingBandDivisor, BandWidening,
                             HeadBandRatio, ConeAngle, thresholds[ConeStart])) {
            return false;
        }
    }
    // Each tip must lie behind the other head, which makes the heads point away from each other.
    return isBehindHead(heads[0].apex, heads[1]) && isBehindHead(heads[1].apex, heads[0]) &&
           areHeadsApart(midLine(s0, s1), heads[0], heads[1], thresholds[HeadsApart]);
}

ShapeInfo CompositeLeftRightArrowAnalyzer::createShapeInfo(const std::vector<Line>& shafts,
                                                          const std::vector<ArrowHead>& heads) const
{
    const PointF& apex0 = heads[0].apex;
    const PointF& apex1 = heads[1].apex;
    // The axis joins the two tips, so the drawn shafts give only the width of the band and not its
    // direction.
    const Line axis(apex0, apex1);
    const float shaftWidth = std::max(std::sqrt(shafts[0].squaredDistanceTo(shafts[1].p1)), thresholds[MinShaftWidth]);
    const PointF across = acrossDirection(axis, apex0);
    const PointF u = across * (shaftWidth / 2.0f);
    const Line e0 = axis.parallelThrough(apex0 + u);
    const Line e1 = axis.parallelThrough(apex0 - u);

    float lateral = 0.0f;
    float depthSum = 0.0f;
    for (const ArrowHead& head : heads) {
        for (const PointF& w : {head.w1, head.w2}) {
            const PointF foot = axis.projectPoint(w);
            lateral += PointF::distance(w, foot);
            // Both sums run over four wing ends, hence the division by 4 below; the two heads come
            // out equal.
            depthSum += PointF::distance(head.apex, foot);
        }
    }
    const float headHalf = std::max(shaftWidth + 2.0f * thresholds[HeadMargin], lateral / 4.0f);
    // Caps the depth so that the minimum shaft length remains between the heads: tips 100 apart
    // allow at most (100 - 8) / 2 = 46.
    const float depth = std::min(depthSum / 4.0f, (PointF::distance(apex0, apex1) - thresholds[MinShaftLength]) / 2.0f);

    const PointF v = PointF::normalized(apex1 - apex0) * depth;
    const Line b0 = axis.perpendicularThrough(apex0 + v);
    const Line b1 = axis.perpendicularThrough(apex1 - v);
    // The minus puts k0 on the side of e1 and k1 on the side of e0; the order of the points below
    // relies on this pairing.
    const PointF o = across * -headHalf;
    const Line k0 = axis.parallelThrough(apex0 + o);
    const Line k1 = axis.parallelThrough(apex0 - o);
    const auto x = [](const Line& p, const Line& q) { return Line::intersection(p, q); };
    // Runs along the e0 side from the first tip to the second, then back along the e1 side.
    return finiteShape(ShapeType::LeftRightArrow_Fusion,
                       {apex0, x(k1, b0), x(e0, b0), x(e0, b1), x(k1, b1), apex1, x(k0, b1), x(e1, b1), x(e1, b0),
                        x(k0, b0)});
}

}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
