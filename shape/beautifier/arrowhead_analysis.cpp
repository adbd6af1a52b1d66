// Arrowhead analysis at connector ends.
#include "arrowhead_analysis.h"

#include <algorithm>
#include <cmath>

namespace NRR {
namespace Recognition {

namespace {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;
using RecognitionAlgorithms::ShapePartVector;

// Decides which head, if any, is drawn at each end of a connector and moves that end to the head's
// tip. analyzeArrowhead builds a frame from the end point and its neighbour, then chooses a
// matcher by the number of head parts: one arc, two parts, or three after the shortest are
// dropped. The matchers for more parts fall back on those for fewer, and they write their result
// only on success. An end without parts counts as explained, but one unexplained end makes
// analyzeArrowheads clear the whole connector.
const float ArcTipShare = 0.49f;           // one arc: its middle and the chord's crossing within this of its length
const float BarbCrossingShare = 0.8f;      // two barbs cross within this share of the head length of the end
const float TipOffLineShare = 0.5f;        // the tip lies within this share of the head length of the line
const float ApexNearRatio = 0.1f;          // shaft length per apex distance from the shaft's nearer end
const float OpeningCos = 0.61f;            // the barbs open back along the line
const float BaseAngle = 0.48869219f;       // 28 degrees: a base stands across the line
const float HalfArcBaseAngle = 0.19198622f;  // 11 degrees
// Limits for a head closed by a base: the tip's distance from the shaft's nearer end, per distance
// from tip to base middle, and the cosine between shaft and head axis, about 39 degrees.
const float ClosedTipRatio = 2.62f;
const float ClosedTipCos = 0.78f;
// Shares of the total head length: for a length of 120 the base must be longer than about 20 and
// its middle within 60 of the end point.
const float BaseLengthShare = 0.1667f;
const float BaseMiddleShare = 0.5f;
const float PerimeterError = 0.3f;
const float PerimeterRatioMin = 0.67f;
const float PerimeterRatioMax = 1.38f;
const float SideBalance = 0.14f;
const float AcrossAngle = 0.17453292f;     // 10 degrees
const float ParallelPairAngle = 0.6981317f;  // 40 degrees
const std::size_t MaxHeadParts = 5;

PointF mid(const PointF& a, const PointF& b) { return (a + b) * 0.5f; }

// The line with p1 the end nearer x (reversed only when x is strictly nearer p2).
Line turnedToward(const Line& line, const PointF& x)
{
    return PointF::distance(x, line.p2) < PointF::distance(x, line.p1) ? Line(line.p2, line.p1) : line;
}

// With x at the crossing of two barbs, this is the barb's open end.
PointF farEnd(const Line& chord, const PointF& x) { return turnedToward(chord, x).p2; }

bool isArc(const ShapePart& p) { return p.arc.getEllipse().isValid(); }
bool isStraight(const ShapePart& p) { return p.segment.isValid(); }

// One end of the connector: its point T and the shaft line S from T to its neighbour.
struct EndFrame {
    PointF t;
    Line s;
    PointF direction() const { return s.p2 - s.p1; }

    bool apexNear(const PointF& apex) const
    {
        const PointF nearer = PointF::distance(s.p2, apex) < PointF::distance(s.p1, apex) ? s.p2 : s.p1;
        // Allows an apex up to ten shaft lengths from the nearer end: 500 for a shaft of 50.
        return PointF::distance(s.p1, s.p2) / PointF::distance(apex, nearer) > ApexNearRatio;
    }
    bool opensTowardShaft(const PointF& apex, const PointF& p, const PointF& q) const
    {
        // Compares the shaft's direction with the line from the apex to the middle of the open
        // ends; a cosine of 0.61 allows about 52 degrees between them.
        return PointF::cosAngle(direction(), mid(p, q) - apex) > OpeningCos;
    }
    // A point lying on the line has no side, so the product is not -1 and the test fails.
    bool oppositeSides(const PointF& p, const PointF& q) const { return s.sideOf(p) * s.sideOf(q) == -1; }
};

// Type 0 means no head, 1 an open head made of an arc or two barbs, 2 a head closed by a base.
struct HeadResult {
    int type;
    PointF tip;
};

bool matchOneArc(const EndFrame& f, const ShapePart& part, HeadResult& out)
{
    if (!isArc(part)) {
        return false;
    }
    const float a = part.arc.length();
    const PointF x = Line::intersection(part.chord, f.s);
    const PointF m = part.arc.getMiddlePoint();
    // For an arc of length 100, both its middle and the chord's crossing with the shaft must lie
    // within 49 of the end point. The arc's ends must also straddle the shaft.
    if (!x.isValid() || !(PointF::distance(m, f.t) < ArcTipShare * a) || !(PointF::distance(x, f.t) < ArcTipShare * a) ||
        !f.oppositeSides(part.arc.getStartPoint(), part.arc.getEndPoint())) {
        return false;
    }
    out = HeadResult{1, m};
    return true;
}

// Two barbs: the tip where their lines cross.
bool matchBarbs(const EndFrame& f, const ShapePart& h0, const ShapePart& h1, float length, HeadResult& out)
{
    if (!h0.chord.isValid() || !h1.chord.isValid()) {
        return false;
    }
    const PointF x = Line::intersection(h0.chord, h1.chord);
    const PointF f0 = farEnd(h0.chord, x);
    const PointF f1 = farEnd(h1.chord, x);
    const Line& s = f.s;
    // A shaft whose two points coincide gives a line without direction, so a distance from it
    // would mean nothing.
    if (s.a == 0.0f && s.b == 0.0f) {
        return false;
    }
    // With a head length of 100 the crossing must lie less than 50 from the shaft's line.
    if (!f.opensTowardShaft(x, f0, f1) || !(std::sqrt(s.squaredDistanceTo(x)) < TipOffLineShare * length) ||
        !f.apexNear(x)) {
        return false;
    }
    out = HeadResult{1, x};
    return true;
}

// A straight base across the line and an arc closing the triangle, or an arc whose one half is the base.
bool matchArcWithBase(const EndFrame& f, const ShapePart& base, const ShapePart& arcPart, HeadResult& out)
{
    const EllipticArc& arc = arcPart.arc;
    const Line sTurned = turnedToward(f.s, mid(base.segment.p1, base.segment.p2));
    const PointF m = arc.getMiddlePoint();
    const PointF g = mid(arcPart.chord.p1, arcPart.chord.p2);
    // First reading: the arc forms both slanted sides and its middle is the tip. If the tip is 20
    // from the chord's middle, the shaft's nearer end must be less than 52.4 from it. The absolute
    // cosine accepts a head axis running either way along the shaft.
    if (f.oppositeSides(arc.getStartPoint(), arc.getEndPoint()) && f.s.isPerpendicularTo(base.segment, BaseAngle) &&
        PointF::distance(m, sTurned.p1) / PointF::distance(m, g) < ClosedTipRatio &&
        std::fabs(PointF::cosAngle(sTurned.p2 - sTurned.p1, m - g)) > ClosedTipCos) {
        out = HeadResult{2, m};
        return true;
    }
    // Second reading: one half of the arc is the base and the tip is the arc's end on the other
    // half. The first half is tried first, so it wins when both stand across the shaft.
    const Line h1(arc.getStartPoint(), m);
    const Line h2(m, arc.getEndPoint());
    Line halfBase;
    PointF p;
    if (f.s.isPerpendicularTo(h1, HalfArcBaseAngle)) {
        halfBase = h1;
        p = arc.getEndPoint();
    } else if (f.s.isPerpendicularTo(h2, HalfArcBaseAngle)) {
        halfBase = h2;
        p = arc.getStartPoint();
    } else {
        return false;
    }
    const PointF c = mid(halfBase.p1, halfBase.p2);
    const Line sToBase = turnedToward(f.s, c);
    if (f.oppositeSides(halfBase.p1, halfBase.p2) && PointF::distance(p, sTurned.p1) / PointF::distance(p, c) < ClosedTipRatio &&
        std::fabs(PointF::cosAngle(sToBase.p2 - sToBase.p1, p - c)) > ClosedTipCos) {
        out = HeadResult{2, p};
        return true;
    }
    return false;
}

bool matchTwoPartHead(const EndFrame& f, const ShapePart& h0, const ShapePart& h1, float length, HeadResult& out)
{
    const bool straight0 = isStraight(h0);
    const bool straight1 = isStraight(h1);
    if (straight0 && straight1) {
        const PointF x = Line::intersection(h0.chord, h1.chord);
        // Two straight barbs must cross within 80 of the end point for a head length of 100, with
        // their open ends on opposite sides of the shaft. Failing this rejects the head outright,
        // without the looser barb test below.
        if (!x.isValid() || PointF::distance(x, f.t) > BarbCrossingShare * length ||
            !f.oppositeSides(farEnd(h0.chord, x), farEnd(h1.chord, x))) {
            return false;
        }
    } else if (straight0 != straight1) {
        const ShapePart& arcPart = isArc(h0) ? h0 : h1;
        const ShapePart& base = &arcPart == &h0 ? h1 : h0;
        // The part that is not straight need not be an arc, so both kinds are checked before the
        // arc's geometry is used.
        if (isArc(arcPart) && isStraight(base) && matchArcWithBase(f, base, arcPart, out)) {
            return true;
        }
    }
    // Also reached by two parts that are both not straight, and by a straight part and an arc that
    // do not form a closed head; their chords then serve as barbs.
    return matchBarbs(f, h0, h1, length, out);
}

bool matchParallelPairHead(const EndFrame& f, const ShapePartVector& parts, unsigned i, unsigned j, float length,
                           HeadResult& out)
{
    if (!parts[i].chord.isParallelTo(parts[j].chord, ParallelPairAngle)) {
        return false;
    }
    // Two nearly parallel parts are treated as one side drawn twice, and the shorter is dropped, i
    // on a tie. Its length leaves the head length too: 100 with a dropped part of 15 continues as
    // 85. Exactly two parts must remain, so the list has to hold three.
    const unsigned dropped = parts[i].chord.length() <= parts[j].chord.length() ? i : j;
    ShapePartVector kept;
    for (unsigned k = 0; k < parts.size(); ++k) {
        if (k != dropped) {
            kept.push_back(parts[k]);
        }
    }
    return matchTwoPartHead(f, kept[0], kept[1], length - parts[dropped].chord.length(), out);
}

bool matchMultiPartHead(const EndFrame& f, const ShapePartVector& parts, float length, HeadResult& out)
{
    const PointF& t = f.t;
    // Needs exactly three parts. Each is tried as the base of a triangle, and the other two are
    // the sides meeting at the tip.
    for (unsigned i = 0; i < 3; ++i) {
        const Line& base = parts[i].chord;
        const Line& cj = parts[(i + 1) % 3].chord;
        const Line& ck = parts[(i + 2) % 3].chord;
        if (!f.s.isPerpendicularTo(base, BaseAngle) || !(base.length() > BaseLengthShare * length) ||
            !(PointF::distance(mid(base.p1, base.p2), t) < BaseMiddleShare * length)) {
            continue;
        }
        const PointF a = Line::intersection(ck, cj);
        const PointF p = farEnd(ck, a);
        const PointF q = farEnd(cj, a);
        // The perimeter uses the sides' drawn far ends, while lineTriangle below uses their
        // crossings with the base line. Comparing the two shows how far the sides overshoot or
        // fall short of the base.
        const float perimeter = PointF::distance(a, p) + PointF::distance(p, q) + PointF::distance(q, a);
        const PointF x1 = Line::intersection(base, cj);
        const PointF x3 = Line::intersection(ck, base);
        const float lineTriangle = PointF::distance(x1, a) + PointF::distance(a, x3) + PointF::distance(x3, x1);
        const float ratio = perimeter / lineTriangle;
        const float dp = PointF::distance(p, t);
        const float dq = PointF::distance(q, t);
        // A perimeter of 90 against a head length of 120 is off by 0.25 and passes; against a line
        // triangle of 100 its ratio is 0.9, also within limits. The last test keeps the shaft near
        // the middle: distances of 10 and 80 give 0.125 and fail.
        if (f.opensTowardShaft(a, p, q) && std::fabs(perimeter - length) / length < PerimeterError &&
            PerimeterRatioMin < ratio && ratio < PerimeterRatioMax && f.oppositeSides(p, q) && f.apexNear(a) &&
            std::min(dp, dq) / std::max(dp, dq) > SideBalance) {
            out = HeadResult{2, a};
            return true;
        }
    }
    for (unsigned i = 0; i < 3; ++i) {
        // A part within 10 degrees of standing across the shaft is not taken as the first of a
        // doubled pair.
        if (f.s.isPerpendicularTo(parts[i].chord, AcrossAngle)) {
            continue;
        }
        if (matchParallelPairHead(f, parts, i, (i + 1) % 3, length, out) ||
            matchParallelPairHead(f, parts, i, (i + 2) % 3, length, out)) {
            return true;
        }
    }
    return false;
}

// Removes the part with the shortest chord (the first of equally short ones).
void dropShortest(ShapePartVector& parts)
{
    // Needs a non-empty list; the caller drops parts only while more than three remain.
    std::size_t shortest = 0;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        if (parts[k].chord.length() < parts[shortest].chord.length()) {
            shortest = k;
        }
    }
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(shortest));
}

}  // namespace

bool analyzeArrowhead(const ShapePartsInfo& head, bool atBegin, ConnectorInfo& connector)
{
    const PointFVector& bends = connector.bendPoints();
    const PointF t = atBegin ? connector.getBeginPoint() : connector.getEndPoint();
    // The neighbour is the adjoining bend, or the opposite end when the connector has no bends.
    const PointF n = bends.empty() ? (atBegin ? connector.getEndPoint() : connector.getBeginPoint())
                                   : (atBegin ? bends.front() : bends.back());
    const EndFrame frame{t, Line(t, n)};
    ShapePartVector parts = head.hasParts() ? head.getParts() : ShapePartVector();
    // Measured before any part is dropped, so the triangle's perimeter is later compared with the
    // full drawn length, small strokes included.
    const float length = parts.empty() ? 0.0f : head.getTotalLength();
    HeadResult result{0, t};
    bool explained = false;
    switch (parts.size()) {
    case 0:
        explained = true;
        break;
    case 1:
        explained = matchOneArc(frame, parts[0], result);
        break;
    case 2:
        explained = matchTwoPartHead(frame, parts[0], parts[1], length, result);
        break;
    default:
        // More than five parts are not tried at all and leave the end unexplained.
        if (parts.size() <= MaxHeadParts) {
            while (parts.size() > 3) {
                dropShortest(parts);
            }
            explained = matchMultiPartHead(frame, parts, length, result);
        }
        break;
    }
    if (!explained) {
        // An unexplained end is still written back, with type 0 and its original point, so the
        // setters below run either way.
        result = HeadResult{0, t};
    }
    if (atBegin) {
        connector.setBeginPointType(result.type);
        connector.setBeginPoint(result.tip);
    } else {
        connector.setEndPointType(result.type);
        connector.setEndPoint(result.tip);
    }
    return explained;
}

void analyzeArrowheads(const ShapePartsInfo& model, const ShapePartVector& beginParts, const ShapePartVector& endParts,
                       ConnectorInfo& connector)
{
    // The begin comes first, and its tip is stored before the end is examined. In a connector
    // without bends, the end's shaft therefore starts from the moved begin point, so swapping the
    // two calls could change the result.
    const ShapePartsInfo beginHead(beginParts, model.getPoints(), 0, false);
    if (!analyzeArrowhead(beginHead, true, connector)) {
        connector = ConnectorInfo();
        return;
    }
    const ShapePartsInfo endHead(endParts, model.getPoints(), 0, false);
    if (!analyzeArrowhead(endHead, false, connector)) {
        connector = ConnectorInfo();
    }
}

}  // namespace Recognition
}  // namespace NRR
