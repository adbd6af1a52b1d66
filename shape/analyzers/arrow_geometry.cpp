// Line and head operations of the arrow analyzers.
#include "shape/analyzers/arrow_geometry.h"

#include <cmath>
#include <limits>

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

// Supplies the geometry behind the arrow tests and drawings: measures between two lines,
// predicates that place a head relative to a shaft or band, and functions that rebuild a head
// evenly. Nothing is stored; each function takes its input by const reference and returns a new
// value. A pair of shaft edges is reduced to its middle line wherever possible, and the direction
// of a line matters, so lines are often turned to start at the apex first. Front and back of a
// head are decided through two mirrored corner points.
float squaredDistance(const PointF& p, const PointF& q)
{
    const PointF d = p - q;
    return d.x * d.x + d.y * d.y;
}

PointF midpoint(const PointF& a, const PointF& b) { return PointF((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

// The point behind the apex (corner of the parallelogram on the wings) and its mirror in front.
PointF behindCorner(const ArrowHead& h) { return h.w1 + h.w2 - h.apex; }
// Mirroring the corner behind through the apex gives 2 * apex - (w1 + w2 - apex). An apex at (0,
// 0) with wings at (-3, 2) and (-3, -2) has its corners at (-6, 0) and (6, 0).
PointF frontCorner(const ArrowHead& h) { return h.apex * 3.0f - h.w1 - h.w2; }

}  // namespace

Line orientLineFrom(const Line& line, const PointF& pt)
{
    if (squaredDistance(pt, line.p1) > squaredDistance(pt, line.p2)) {
        return Line(line.p2, line.p1);
    }
    return line;
}

// The factor is the new length relative to the old. For a line of 10 and a factor of 1.5, mode 0
// moves p1 out by 5, mode 1 moves p2 by 5, and mode 2 moves both by 2.5.
Line extendLine(const Line& line, float factor, int mode)
{
    const PointF d = line.p2 - line.p1;
    switch (mode) {
    case 0:
        return Line(line.p1 - d * (factor - 1.0f), line.p2);
    case 1:
        return Line(line.p1, line.p2 + d * (factor - 1.0f));
    case 2:
        return Line(line.p1 - d * ((factor - 1.0f) / 2.0f), line.p2 + d * ((factor - 1.0f) / 2.0f));
    default:
        return Line::invalid();
    }
}

LongestLine longestLine(const std::vector<Line>& lines)
{
    LongestLine best{0.0f, Line::invalid()};
    for (const Line& line : lines) {
        const float length = line.length();
        // The strict comparison keeps the first of several equally long lines.
        if (length > best.length) {
            best.length = length;
            best.line = line;
        }
    }
    // An empty list or lines of at most 0.1 give an invalid line, though length keeps its value;
    // test the line, not the length.
    if (!(best.length > 0.1f)) {
        best.line = Line::invalid();
    }
    return best;
}

bool hasEndPointNear(const Line& line, const PointF& pt, float r)
{
    const float r2 = r * r;
    return squaredDistance(line.p2, pt) <= r2 || squaredDistance(line.p1, pt) <= r2;
}

// Only end points are compared, so lines that cross in the middle do not touch in this sense.
bool linesTouch(const Line& a, const Line& b, float r) { return hasEndPointNear(a, b.p1, r) || hasEndPointNear(a, b.p2, r); }

std::pair<float, float> endPointDistances(const Line& a, const Line& b)
{
    const auto distance = [&a](const PointF& p) {
        if (!a.containsPoint(a.projectPoint(p))) {
            // A foot beyond the ends of a counts as infinitely far. As the larger distance comes
            // first, a finite first value means that both ends of b lie beside a.
            return std::numeric_limits<float>::infinity();
        }
        return std::sqrt(a.squaredDistanceTo(p));
    };
    const float d1 = distance(b.p1);
    const float d2 = distance(b.p2);
    return d1 >= d2 ? std::make_pair(d1, d2) : std::make_pair(d2, d1);
}

float cosAngleBetween(const Line& a, const Line& b) { return PointF::cosAngle(PointF(a.b, -a.a), PointF(b.b, -b.a)); }

Line midLine(const Line& a, const Line& b)
{
    const PointF x2 = Line::intersection(b, a.perpendicularThrough(a.p1));
    // The result has the direction of a, not of the bisector, so for lines that are not quite
    // parallel the order of the arguments matters.
    return a.parallelThrough(midpoint(a.p1, x2));
}

float lineSpacing(const Line& a, const Line& b)
{
    // Measured at a.p1 only; with lines that lean towards each other another point would give
    // another value.
    return PointF::distance(a.p1, Line::intersection(b, a.perpendicularThrough(a.p1)));
}

Line projectSegment(const Line& line, const Line& s) { return Line(line.projectPoint(s.p1), line.projectPoint(s.p2)); }

bool separatesPoints(const Line& line, const PointF& p, const PointF& q) { return line.sideOf(p) != line.sideOf(q); }

bool isParallelBeside(const Line& a, const Line& b, float angle)
{
    // The side test refuses a line that crosses a at a small angle and would otherwise pass as
    // parallel.
    return a.isParallelTo(b, angle) && !separatesPoints(a, b.p1, b.p2);
}

bool isBetweenLines(const PointF& pt, const Line& a, const Line& b)
{
    return a.sideOf(pt) == a.sideOf(b.p1) && b.sideOf(pt) == b.sideOf(a.p1);
}

bool doSegmentsOverlap(const Line& a, const Line& b, float share)
{
    if (!a.isValid() || !b.isValid()) {
        return false;
    }
    const bool bLonger = a.length() < b.length();
    const Line& longer = bLonger ? b : a;
    const Line& shorter = bLonger ? a : b;
    const PointF f1 = longer.projectPoint(shorter.p1);
    const PointF f2 = longer.projectPoint(shorter.p2);
    const bool on1 = longer.containsPoint(f1);
    const bool on2 = longer.containsPoint(f2);
    Line overlap;
    if (on1 && on2) {
        // The shorter segment's shadow lies wholly on the longer one.
        overlap = Line(f1, f2);
    } else if (on1 || on2) {
        const Line feet(f1, f2);
        // The shadow hangs over one end, so the overlap runs from the foot that landed to that
        // end. A longer segment from 0 to 100 and a shadow from 80 to 130 share 20, which fails a
        // share of 0.6 of 50.
        overlap = Line(on1 ? f1 : f2, feet.containsPoint(longer.p1) ? longer.p1 : longer.p2);
    } else {
        return false;
    }
    return overlap.isValid() && overlap.length() > share * shorter.length();
}

bool isBehindHead(const PointF& pt, const ArrowHead& head)
{
    // Equal distances count as behind, so the apex itself does too.
    return squaredDistance(pt, behindCorner(head)) <= squaredDistance(pt, frontCorner(head));
}

Line headBisector(const ArrowHead& head)
{
    // Both arms are reduced to unit length first, so a longer wing does not pull the bisector
    // towards itself. Arms in exactly opposite directions cancel out and leave a line without
    // length.
    return Line(head.apex,
                head.apex + PointF::normalized(head.w1 - head.apex) + PointF::normalized(head.w2 - head.apex));
}

Line headAxis(const ArrowHead& head)
{
    const Line bisector = headBisector(head);
    const Line first(head.apex, bisector.projectPoint(head.w1));
    const Line second(head.apex, bisector.projectPoint(head.w2));
    // The line starts at the apex and ends at the deeper wing's foot; areHeadsApart relies on p2
    // being the back of the head.
    return first.length() > second.length() ? first : second;
}

float headOpeningCos(const ArrowHead& head) { return PointF::cosAngle(head.w1 - head.apex, head.w2 - head.apex); }

float headDepthSquared(const ArrowHead& head)
{
    const Line bisector = headBisector(head);
    return (squaredDistance(bisector.projectPoint(head.w1), head.apex) +
            squaredDistance(bisector.projectPoint(head.w2), head.apex)) /
           2.0f;
}

bool isHeadAlignedWith(const Line& line, const ArrowHead& head, float angle)
{
    return line.isParallelTo(headBisector(head), angle);
}

bool isShaftBehindHead(const Line& shaft, const ArrowHead& head)
{
    const PointF a = shaft.projectPoint(head.apex);
    PointF g = shaft.projectPoint(head.w1);
    // A wing that stands almost straight across from the apex gives no reliable direction, so the
    // other wing is tried.
    if (PointF::distance(g, a) < 0.1f) {
        g = shaft.projectPoint(head.w2);
    }
    const float reach = PointF::distance(g, a);
    if (!(reach > 0.0f)) {
        // Both wings stand across the apex's foot: there is no direction back along the shaft.
        return false;
    }
    // Steps one shaft length back from the apex's foot towards the wings: with a reach of 20 and a
    // shaft of 200 the factor is 10.
    return isBehindHead(a + (g - a) * (shaft.length() / reach), head);
}

bool areWingsBalanced(const Line& shaft, const ArrowHead& head, float share, float limit)
{
    if (shaft.sideOf(head.w1) == shaft.sideOf(head.w2)) {
        return false;
    }
    // Turned first so that share is counted from the end near the head.
    const Line s = orientLineFrom(shaft, head.apex);
    const Line front(s.projectPoint(head.apex), s.p1 + (s.p2 - s.p1) * share);
    const PointF v1 = front.projectPoint(head.w1);
    const PointF v2 = front.projectPoint(head.w2);
    if (!front.containsPoint(v1) || !front.containsPoint(v2)) {
        return false;
    }
    // A ratio of squares: wings 10 and 20 from the shaft give 0.25. A second wing exactly on the
    // shaft gives infinity or NaN, and both fail the limits.
    const float ratio = squaredDistance(v1, head.w1) / squaredDistance(v2, head.w2);
    return 1.0f / limit <= ratio && ratio <= limit;
}

bool isMidLineAlignedWithHead(const Line& a, const Line& b, const ArrowHead& head, float angle)
{
    return midLine(a, b).isParallelTo(headBisector(head), angle);
}

bool isMidLineBehindHead(const Line& a, const Line& b, const ArrowHead& head)
{
    const Line m = midLine(a, b);
    // Only the end farther from the apex is tested, as the near end may reach into the head.
    const bool secondNearer = squaredDistance(m.p2, head.apex) <= squaredDistance(m.p1, head.apex);
    return isBehindHead(secondNearer ? m.p1 : m.p2, head);
}

bool isHeadInForwardCone(const Line& a, const Line& b, const ArrowHead& head, float maxDistance, float angle,
                         float share)
{
    const PointF& apex = head.apex;
    const Line m = orientLineFrom(midLine(orientLineFrom(a, apex), orientLineFrom(b, apex)), apex);
    const PointF v = m.p1 - m.p2;
    // m.p1 is the end near the apex, so a share of 0.4 on a line of 100 puts the start of the cone
    // 40 back from that end.
    const PointF t = m.p2 + v * (1.0f - share);
    if (squaredDistance(t, apex) > maxDistance * maxDistance) {
        return false;
    }
    const PointF u = t + v;
    const PointF fa = a.projectPoint(t);
    const PointF fb = b.projectPoint(t);
    PointF r1 = PointF::rotate(u, t, angle);
    PointF r2 = PointF::rotate(u, t, -angle);
    const PointF ut = u - t;
    const PointF at = fa - t;
    // The sign of the cross product tells on which side of the axis fa lies; the swap gives each
    // edge the ray that opens outwards. For a single shaft both feet fall on t and either order
    // describes the same cone.
    if (ut.x * at.y - ut.y * at.x <= 0.0f) {
        std::swap(r1, r2);
    }
    r1 += fa - t;
    r2 += fb - t;
    const Line c0(fa, fb);
    const Line c1(fa, r1);
    const Line c2(fb, r2);
    // The apex must lie between the two rays: on the side of each ray where the other one is.
    if (c1.sideOf(r2) != c1.sideOf(apex) || c2.sideOf(r1) != c2.sideOf(apex)) {
        return false;
    }
    // The line between the feet is the base of the cone, and the apex must be ahead of it. A
    // single shaft has no base to speak of, so this test is passed.
    return !(c0.length() > 0.1f) || c0.sideOf(r1) == c0.sideOf(apex);
}

bool areHeadsApart(const Line& line, const ArrowHead& first, const ArrowHead& second, float share)
{
    const Line q1 = projectSegment(line, headAxis(first));
    const Line q2 = projectSegment(line, headAxis(second));
    if (q1.containsPoint(q2.p1) || q1.containsPoint(q2.p2)) {
        return false;
    }
    // Compares the backs of the heads, not the tips: a share of 0.17 on a line of 200 asks for
    // more than 34 between them.
    return PointF::distance(q1.p2, q2.p2) / line.length() > share;
}

bool areWingsBesideShafts(const Line& a, const Line& b, const ArrowHead& head, float r, bool widen, float factor)
{
    const PointF& apex = head.apex;
    const PointF& w1 = head.w1;
    const PointF& w2 = head.w2;
    if (a.isNearFirstPointAlong(apex, 1.0f)) {
        return b.squaredDistanceTo(w1) < a.squaredDistanceTo(apex) || b.squaredDistanceTo(w2) < a.squaredDistanceTo(w2);
    }
    if (b.isNearFirstPointAlong(apex, 1.0f)) {
        return a.squaredDistanceTo(apex) < b.squaredDistanceTo(apex) || a.squaredDistanceTo(w2) < b.squaredDistanceTo(w2);
    }
    const bool w1NearA = a.squaredDistanceTo(w1) < b.squaredDistanceTo(w1);
    PointF wingA = w1NearA ? w1 : w2;
    PointF wingB = w1NearA ? w2 : w1;
    const PointF midA = midpoint(a.p1, a.p2);
    const PointF midB = midpoint(b.p1, b.p2);
    // Each wing must stand outside its own edge, seen from the middle of the other edge.
    if (a.sideOf(wingA) == a.sideOf(midB) || b.sideOf(wingB) == b.sideOf(midA)) {
        return false;
    }
    if (widen) {
        const Line m = midLine(a, b);
        const PointF x = Line::intersection(m.perpendicularThrough(m.p1), a);
        const PointF v = (x - m.p1) * factor;
        const Line wa = a.parallelThrough(m.p1 + v);
        const Line wb = b.parallelThrough(m.p1 - v);
        // One wing beyond the widened band is enough. Edges 40 apart with a factor of 1.3 ask for
        // a wing more than 26 from the middle line.
        if (wa.sideOf(wingA) == wa.sideOf(midpoint(wb.p1, wb.p2)) &&
            wb.sideOf(wingB) == wb.sideOf(midpoint(wa.p1, wa.p2))) {
            return false;
        }
    } else {
        const bool w1InsideA = a.sideOf(w1) == a.sideOf(midB);
        wingA = w1InsideA ? w2 : w1;
        wingB = w1InsideA ? w1 : w2;
    }
    return a.isNearFirstPointAlong(wingA, r) && b.isNearFirstPointAlong(wingB, r);
}

ArrowHead orderWings(const Line& a, const Line& b, const ArrowHead& head)
{
    if (a.squaredDistanceTo(head.w1) < b.squaredDistanceTo(head.w2)) {
        return ArrowHead{head.w2, head.apex, head.w1};
    }
    return head;
}

ArrowHead symmetricHead(const Line& a, const Line& b, const ArrowHead& head)
{
    const Line ao = orientLineFrom(a, head.apex);
    const Line bo = orientLineFrom(b, head.apex);
    const Line m = midLine(ao, bo);
    const PointF tip = m.projectPoint(head.apex);
    const Line axis = ao.parallelThrough(tip);

    const ArrowHead g = orderWings(ao, bo, head);
    const Line across = axis.perpendicularThrough(tip);
    const PointF x1 = Line::intersection(across.parallelThrough(g.w1), ao);
    const PointF x2 = Line::intersection(across.parallelThrough(g.w2), bo);
    const float depth = (PointF::distance(ao.projectPoint(tip), x1) + PointF::distance(bo.projectPoint(tip), x2)) / 2.0f;

    const PointF y = Line::intersection(axis, across.parallelThrough(g.w1));
    // Moves the first wing's level along the axis to the mean depth: wings 20 and 30 back give 25,
    // so y is moved by a factor of 1.25.
    const PointF back = tip + (y - tip) * (depth / PointF::distance(y, tip));
    // Cutting the line from the wing to the tip keeps that arm's direction while its depth
    // changes.
    const PointF first = Line::intersection(Line(head.w1, tip), across.parallelThrough(back));

    // Reflect first about a's line, then carry it over to b's.
    const PointF dir = PointF::normalized(ao.p2 - ao.p1);
    const PointF rel = first - ao.p1;
    const float along = rel.x * dir.x + rel.y * dir.y;
    // Twice the part along the line minus the whole vector is the mirror image: (5, 3) about the x
    // axis becomes (10, 0) - (5, 3) = (5, -3).
    const PointF mirrored = ao.p1 + dir * (2.0f * along) - rel;
    const PointF second = mirrored + ((bo.p2 - bo.p1) - (ao.p2 - ao.p1));
    return ArrowHead{first, tip, second};
}

ArrowHead scaleHeadDepth(const ArrowHead& head, float target)
{
    // Both values are squared depths, so the root gives the factor for lengths: a target of 400
    // and a present 100 double the depth.
    const float s = std::sqrt(target / headDepthSquared(head));
    const Line bisector = headBisector(head);
    const auto moved = [&](const PointF& w) {
        const PointF p = head.apex + (bisector.projectPoint(w) - head.apex) * s;
        // Each wing end slides along its own arm, so the opening of the head stays the same.
        return Line::intersection(Line(w, head.apex), bisector.perpendicularThrough(p));
    };
    return ArrowHead{moved(head.w1), head.apex, moved(head.w2)};
}

PointFVector mirrorHalfOutline(const PointFVector& points)
{
    PointFVector outline = points;
    // Without a point between the two ends there is nothing to mirror.
    if (points.size() < 3) {
        return outline;
    }
    const Line axis(points.front(), points.back());
    // Runs backwards so that the outline continues round the shape: A, B, C, D gains the images of
    // C and then B. The ends lie on the axis and are not repeated, and stopping at 1 keeps the
    // unsigned index from wrapping.
    for (std::size_t k = points.size() - 2; k >= 1; --k) {
        const PointF foot = axis.projectPoint(points[k]);
        outline.push_back(foot * 2.0f - points[k]);
    }
    return outline;
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
