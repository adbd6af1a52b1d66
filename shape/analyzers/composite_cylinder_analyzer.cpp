// The cylinder from several strokes: the chain of the window's parts yields a pair of long parallel
// side lines; the parts before, between and after them become caps (full-ellipse boxes or arcs), and
// the mix of caps decides between a cylinder, a cylinder with a complete bottom ellipse, and nothing.
#include "shape/analyzers/composite_cylinder_analyzer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <boost/make_shared.hpp>

#include "shape/analyzers/ellipse_analyzer.h"
#include "flowchart_delay_analyzer.h"
#include "shape/analyzers/flowchart_rounded_shape_analyzer.h"
#include "shape/geometry/ellipse_range_fit.h"
#include "shape/geometry/fit_params.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/recognition_item.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

// 15 degrees in radians.
const float kParallelTolerance = 15.0f * static_cast<float>(M_PI) / 180.0f;
// 320 degrees in radians. An arc that sweeps further than this is treated as a full ellipse.
const float kFullCapSweep = 5.58505344f;

PointF mid(const PointF& a, const PointF& b) { return (a + b) * 0.5f; }

// Squared distance. Limits compared with it must be squared as well.
float sqd(const PointF& a, const PointF& b)
{
    const PointF d = a - b;
    return d.x * d.x + d.y * d.y;
}

Line reversedLine(const Line& l) { return Line(l.p2, l.p1); }

// The two side lines of the body. Both must run the same way, so that the p1 ends form the top and
// the p2 ends the bottom; analyze() arranges this, and the changes made later reverse both lines
// together or swap them whole.
struct Sides {
    Line s0;
    Line s1;

    // With both lines running the same way, a point between them lies on opposite sides of the
    // two. If one line were reversed, the answer would flip.
    bool between(const PointF& p) const { return s0.sideOf(p) != s1.sideOf(p); }
    PointF end0(bool top) const { return top ? s0.p1 : s0.p2; }
    PointF end1(bool top) const { return top ? s1.p1 : s1.p2; }
    void reverseBoth()
    {
        s0 = reversedLine(s0);
        s1 = reversedLine(s1);
    }
    // 0 .. 3 for S0.p1, S0.p2, S1.p1, S1.p2, the first of equally near ends winning.
    int nearestEnd(const PointF& p) const
    {
        const PointF ends[4] = {s0.p1, s0.p2, s1.p1, s1.p2};
        int best = 0;
        for (int k = 1; k < 4; ++k) {
            if (sqd(ends[k], p) < sqd(ends[best], p)) {
                best = k;
            }
        }
        return best;
    }
};

// The four corners of the body between two side lines: bottom and top on A, then top and bottom on B.
PointFVector quadBetweenLines(const Line& a, const Line& b)
{
    // Both sides are replaced by lines through their midpoints along the averaged direction, and
    // shared end points are projected onto them, which squares the body. Sides (0,0)-(0,100) and
    // (50,10)-(50,90) give direction (0,90) and the corners (0,95), (0,5), (50,5), (50,95).
    const PointF dir = ((a.p2 - a.p1) + (b.p2 - b.p1)) * 0.5f;
    const PointF ma = mid(a.p1, a.p2);
    const PointF mb = mid(b.p1, b.p2);
    const Line la(ma, ma + dir);
    const Line lb(mb, mb + dir);
    const PointF m1 = mid(a.p1, b.p1);
    const PointF m2 = mid(a.p2, b.p2);
    return {la.projectPoint(m2), la.projectPoint(m1), lb.projectPoint(m1), lb.projectPoint(m2)};
}

// Here w is the squared width of the cap. Each cap end may miss its side's end by at most 0.4 of
// that side's length and 0.45 of the cap width. With sides of 100 and a cap 60 wide, the limits
// are 40 and 27, so 27 decides.
bool endsNear(const Sides& sides, const PointF& e0, const PointF& at0, const PointF& e1, const PointF& at1, float w)
{
    const float l0 = sides.s0.length();
    const float l1 = sides.s1.length();
    return sqd(e0, at0) <= 0.16f * l0 * l0 && sqd(e0, at0) <= 0.2025f * w && sqd(e1, at1) <= 0.16f * l1 * l1 &&
           sqd(e1, at1) <= 0.2025f * w;
}

// A box is read with c0-c1 and c2-c3 as its end edges, whose midpoints must meet the sides, and
// c1-c2 as its width. A box whose corners start on another edge would be measured wrongly.
bool boxJoinsSideEnds(const Sides& sides, const PointFVector& box, bool top)
{
    return endsNear(sides, sides.end0(top), mid(box[0], box[1]), sides.end1(top), mid(box[2], box[3]),
                    sqd(box[1], box[2]));
}

// The arc bulges away from the top ends of the side lines.
bool arcBulgesOutward(const Sides& sides, const EllipticArc& arc)
{
    const Line k(arc.getStartPoint(), arc.getEndPoint());
    return k.sideOf(arc.getMiddlePoint()) != k.sideOf(mid(sides.s0.p1, sides.s1.p1));
}

// The arc must already start at S0's end, because its start is compared with S0 and its end with
// S1. The callers turn it first.
bool arcJoinsSideEnds(const Sides& sides, const EllipticArc& arc, bool top, bool bulgeTest)
{
    const PointF& s = arc.getStartPoint();
    const PointF& e = arc.getEndPoint();
    if (!endsNear(sides, sides.end0(top), s, sides.end1(top), e, sqd(s, e))) {
        return false;
    }
    return !bulgeTest || arcBulgesOutward(sides, arc);
}

// Orients the side lines so that the box's c0-c1 midpoint sits at S0's top end, then checks the box
// against the top ends.
bool alignSidesToBox(Sides& sides, const PointFVector& box)
{
    // Reversing always affects both lines, so they keep running the same way. In case 3 the
    // nearest end is S1.p2: reversing makes it S1.p1, and the swap then makes it S0.p1.
    switch (sides.nearestEnd(mid(box[0], box[1]))) {
    case 1:
        sides.reverseBoth();
        break;
    case 2:
        std::swap(sides.s0, sides.s1);
        break;
    case 3:
        sides.reverseBoth();
        std::swap(sides.s0, sides.s1);
        break;
    default:
        break;
    }
    return boxJoinsSideEnds(sides, box, true);
}

// Turns the arc in place so that it starts at S0's bottom end. classify() relies on this later
// when it compares the chords of two bottom arcs.
bool placeBottomArc(const Sides& sides, EllipticArc& arc, bool bulgeTest)
{
    if (sqd(arc.getStartPoint(), sides.s1.p2) < sqd(arc.getStartPoint(), sides.s0.p2)) {
        arc = arc.reversed();
    }
    return arcJoinsSideEnds(sides, arc, false, bulgeTest);
}

// +1 for an arc joining the top ends, -1 for the bottom ends, 0 for neither; the arc is turned to
// start at S0's end.
int classifyArcEnd(const Sides& sides, EllipticArc& arc)
{
    const int nearest = sides.nearestEnd(arc.getStartPoint());
    if (nearest >= 2) {
        arc = arc.reversed();
    }
    // Ends 0 and 2 are the p1 ends, hence the top. Reversing the arc does not change which end of
    // the body it belongs to.
    const bool top = nearest == 0 || nearest == 2;
    if (!arcJoinsSideEnds(sides, arc, top, false)) {
        return 0;
    }
    return top ? 1 : -1;
}

// The caps found so far, in chain order. classify() decides by the two counts and, where the order
// matters, takes the first box as the top.
struct Caps {
    std::vector<PointFVector> boxes;
    std::vector<EllipticArc> arcs;
};

// One cap from the chain parts first .. last: a full ellipse's box when the points close into one,
// otherwise the arc fitted through them (a box again when it sweeps nearly all the way round).
bool buildCap(const ShapePartsInfo& chain, int first, int last, Caps& caps)
{
    const PointFVector& all = chain.getPoints();
    const ShapePart& f = chain.getParts()[first];
    const ShapePart& l = chain.getParts()[last];
    const int n = static_cast<int>(all.size());
    if (n == 0) {
        return false;
    }
    const int from = f.firstIndex;
    int to = l.lastIndex;
    // A range may run past the end of the point list. With n = 100, from 95 to 5 becomes 95 to
    // 105, which the modulo below reads as 95..99 and then 0..5. The double modulo also keeps a
    // negative index in range.
    if (to < from) {
        to += n;
    }
    PointFVector points;
    for (int k = from; k <= to; ++k) {
        points.push_back(all[((k % n) + n) % n]);
    }
    if (points.size() >= 4) {
        EllipseAnalyzer analyzer(2.1f, 1.18f, 0.2f, false);
        const PointFVector box = analyzer.fitEllipseBox(points, 0.034f, false);
        if (box.size() == 4) {
            caps.boxes.push_back(box);
            return true;
        }
    }
    // The points did not close into a full ellipse, so an elliptic arc is fitted to the same index
    // range. Without a valid ellipse the cap fails, and with it the whole attempt.
    RecognitionAlgorithms::EllipseFitParams params;
    params.initForAnalyzers();
    float angles[2] = {0.0f, 0.0f};
    const Ellipse ellipse = RecognitionAlgorithms::fitEllipseToRangeChecked(
        params, all, static_cast<unsigned>(f.firstIndex), static_cast<unsigned>(l.lastIndex), angles, true);
    if (!ellipse.isValid()) {
        return false;
    }
    const EllipticArc arc(ellipse, angles[0], angles[1]);
    float widestGap = 0.0f;
    for (int k = first; k < last; ++k) {
        const Line& a = chain.getParts()[k].chord;
        const Line& b = chain.getParts()[k + 1].chord;
        // The nearest pair of ends counts as the gap, so it does not matter in which direction
        // either part was drawn.
        const float gap = std::min(std::min(PointF::distance(a.p1, b.p1), PointF::distance(a.p1, b.p2)),
                                   std::min(PointF::distance(a.p2, b.p1), PointF::distance(a.p2, b.p2)));
        widestGap = std::max(widestGap, gap);
    }
    // Parts too far apart do not form one cap. With a second semi-axis of 10, a gap of 15 gives
    // 1.5 and is rejected.
    if (widestGap / static_cast<float>(ellipse.semiAxes().second) > 1.4f) {
        return false;
    }
    if (std::fabs(arc.getSweepAngle()) <= kFullCapSweep) {
        caps.arcs.push_back(arc);
        return true;
    }
    PointFVector corners = ellipse.boundingCorners();
    if (corners.size() != 4) {
        return false;
    }
    // Rotates the corners so that c0-c1 is a short edge, the layout that boxJoinsSideEnds() and
    // buildCylinderItem() expect.
    if (sqd(corners[0], corners[1]) > sqd(corners[1], corners[2])) {
        std::rotate(corners.begin(), corners.begin() + 1, corners.end());
    }
    caps.boxes.push_back(corners);
    return true;
}

// The result has five points: the four body corners, then the apex of the top cap. The apex lies
// half the box's c0-c1 edge beyond the middle of the top edge. With top corners (0,5) and (50,5),
// bottom corners at y = 95 and an edge of 20, it is (25,-5).
RecognitionItemPtr buildCylinderItem(const Sides& sides, ShapeType type, const PointFVector& box)
{
    PointFVector points = quadBetweenLines(sides.s0, sides.s1);
    const PointF along = points[1] - points[0];
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // A body without height has no direction, so a fixed unit vector avoids dividing by zero.
    const PointF u = (length > 0.0f && !PointF::compare(points[0], points[1])) ? along * (1.0f / length)
                                                                               : PointF(1.0f, 0.0f);
    const PointF apex = mid(points[1], points[2]) + u * (PointF::distance(box[0], box[1]) * 0.5f);
    points.push_back(apex);
    const RecognitionItemPtr item = boost::make_shared<RecognitionItem>();
    item->getShapeInfos().push_back(ShapeInfo(type, points, ShapeInfo::DefaultRelevance));
    return item;
}

// A pair that is practically straight, with a summed bulge under 0.01, comes before one above that
// limit. Otherwise length counts, reduced by the bulge: 200 at 0.1 scores 180 and loses to 190 at
// 0.02, which scores 186.2.
bool orderedBefore(const ShapePartsInfo& chain, const SidePair& r, const SidePair& q)
{
    const auto bulge = [&](const SidePair& p) {
        return chain.getParts()[p.first].arcBulge() + chain.getParts()[p.second].arcBulge();
    };
    const float br = bulge(r);
    const float bq = bulge(q);
    if (br < 0.01f && bq > 0.01f) {
        return true;
    }
    if (bq < 0.01f && br > 0.01f) {
        return false;
    }
    return (r.firstLength + r.secondLength) * (1.0f - br) > (q.firstLength + q.secondLength) * (1.0f - bq);
}

// The stretch of chord A that chord B covers when projected onto it; invalid without one.
Line overlapOf(const Line& a, const Line& b)
{
    const PointF q1 = a.projectPoint(b.p1);
    const PointF q2 = a.projectPoint(b.p2);
    const bool c1 = a.containsPoint(q1);
    const bool c2 = a.containsPoint(q2);
    if (c1 && c2) {
        return Line(q1, q2);
    }
    // Only one end of B lands on A, so the overlap runs from there to the end of A that B covers.
    if (c1 || c2) {
        const PointF& inside = c1 ? q1 : q2;
        return Line(inside, Line(q1, q2).containsPoint(a.p1) ? a.p1 : a.p2);
    }
    return Line();
}

// Collects flat, long chords into groups of parallel, overlapping ones and keeps the two longest
// of each group as a pair. The best pair comes first in the result, which is empty if no chord
// found a partner.
std::vector<SidePair> findSidePairs(const ShapePartsInfo& chain, float total)
{
    const auto& parts = chain.getParts();
    std::vector<SidePair> pairs;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        const Line& chord = parts[i].chord;
        const float len = chord.length();
        // A side must be at least a tenth of the whole drawn length. The negated comparison also
        // skips a length that is not a number.
        if (!parts[i].isFlatterThan(0.12f) || !(len >= total / 10.0f)) {
            continue;
        }
        bool matched = false;
        for (SidePair& r : pairs) {
            const Line& cr = parts[r.first].chord;
            // Neighbours in the chain that share an end point are pieces of one bent line, not
            // opposite sides. Which ends are compared depends on which part comes first.
            const bool touch = r.first < i ? PointF::compare(cr.p2, chord.p1) : PointF::compare(chord.p2, cr.p1);
            if (std::abs(r.first - i) <= 1 && touch) {
                continue;
            }
            if (!chord.isParallelTo(cr, kParallelTolerance)) {
                continue;
            }
            const float lr = cr.length();
            // The longer chord is passed first because overlapOf() finds nothing when B reaches
            // past both ends of A. The overlap must cover half the shorter chord: for 100 and 60,
            // at least 30.
            const Line overlap = lr >= len ? overlapOf(cr, chord) : overlapOf(chord, cr);
            if (!overlap.isValid() || overlap.length() < 0.5f * std::min(lr, len)) {
                continue;
            }
            // A new longest chord pushes the former longest into second place. A chord shorter
            // than both changes nothing, yet counts as matched and starts no group of its own.
            if (len > r.firstLength) {
                r = SidePair{i, r.first, len, r.firstLength};
            } else if (len > r.secondLength) {
                r.second = i;
                r.secondLength = len;
            }
            matched = true;
        }
        if (!matched) {
            pairs.push_back(SidePair{i, -1, len, 0.0f});
        }
    }
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const SidePair& p) { return p.second == -1; }),
                pairs.end());
    // Restores chain order, since first was the longer chord until now. analyze() cuts the chain
    // into regions before, between and after the pair and needs first < second.
    for (SidePair& p : pairs) {
        if (p.first > p.second) {
            std::swap(p.first, p.second);
            std::swap(p.firstLength, p.secondLength);
        }
    }
    // A stable sort, so pairs of equal rank keep the order in which they were found.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [&](const SidePair& a, const SidePair& b) { return orderedBefore(chain, a, b); });
    return pairs;
}

// Splits one region of chain parts into runs at the parts not connected to their predecessor and
// builds a cap from each run; false for two or more breaks or a cap that fails.
bool capsOfRegion(const ShapePartsInfo& chain, int from, int to, float d, Caps& caps)
{
    // An empty region is no failure; it simply adds no cap.
    if (from > to) {
        return true;
    }
    const auto& parts = chain.getParts();
    std::vector<int> breaks;
    for (int k = from + 1; k <= to; ++k) {
        // Parts farther apart than d belong to different caps. A single break at 6 in the region
        // 4..7 gives one cap from 4..5 and another from 6..7.
        if (!(PointF::distance(parts[k - 1].chord.p2, parts[k].chord.p1) < d)) {
            breaks.push_back(k);
        }
    }
    if (breaks.size() >= 2) {
        return false;
    }
    if (breaks.empty()) {
        return buildCap(chain, from, to, caps);
    }
    return buildCap(chain, from, breaks[0] - 1, caps) && buildCap(chain, breaks[0], to, caps);
}

// Chooses the shape by the number of boxes and arcs. The sides and caps are turned in place, so
// within a branch the top must be aligned before the bottom is placed against it.
RecognitionItemPtr classify(Sides& sides, Caps& caps, const std::vector<ShapePartsInfo>& window,
                            const RecognitionContext& context)
{
    const std::size_t b = caps.boxes.size();
    const std::size_t a = caps.arcs.size();
    const auto centre = [](const PointFVector& box) { return mid(box[0], box[2]); };
    if (b == 2 && a == 0) {
        if (!sides.between(centre(caps.boxes[0])) || !sides.between(centre(caps.boxes[1])) ||
            !alignSidesToBox(sides, caps.boxes[0])) {
            return RecognitionItemPtr();
        }
        PointFVector& bottom = caps.boxes[1];
        // Turns the box by half so that its c0-c1 edge faces S0's bottom end. The layout of edges
        // stays the same.
        const PointF m = mid(bottom[0], bottom[1]);
        if (sqd(sides.s1.p2, m) < sqd(sides.s0.p2, m)) {
            bottom = PointFVector{bottom[2], bottom[3], bottom[0], bottom[1]};
        }
        if (!boxJoinsSideEnds(sides, bottom, false)) {
            return RecognitionItemPtr();
        }
        return buildCylinderItem(sides, ShapeType::Cylinder_Fusion, caps.boxes[0]);
    }
    // One full ellipse on top and one arc below. The arc must bulge away from the top, or it would
    // cut into the body.
    if (b == 1 && a == 1) {
        if (!sides.between(centre(caps.boxes[0])) || !sides.between(caps.arcs[0].getMiddlePoint()) ||
            !alignSidesToBox(sides, caps.boxes[0]) || !placeBottomArc(sides, caps.arcs[0], true)) {
            return RecognitionItemPtr();
        }
        return buildCylinderItem(sides, ShapeType::Cylinder, caps.boxes[0]);
    }
    // The two arcs together form the bottom ellipse, so the bulge test is left out here: one of
    // them has to curve towards the top.
    if (b == 1 && a == 2) {
        if (!sides.between(centre(caps.boxes[0])) || !sides.between(caps.arcs[0].getMiddlePoint()) ||
            !sides.between(caps.arcs[1].getMiddlePoint()) || !alignSidesToBox(sides, caps.boxes[0]) ||
            !placeBottomArc(sides, caps.arcs[0], false) || !placeBottomArc(sides, caps.arcs[1], false)) {
            return RecognitionItemPtr();
        }
        const Line k0(caps.arcs[0].getStartPoint(), caps.arcs[0].getEndPoint());
        const Line k1(caps.arcs[1].getStartPoint(), caps.arcs[1].getEndPoint());
        const PointF& m0 = caps.arcs[0].getMiddlePoint();
        const PointF& m1 = caps.arcs[1].getMiddlePoint();
        // Both arcs start at S0, so their chords run the same way and the sides can be compared.
        // The arcs must bulge in opposite directions, and each middle must lie across the other's
        // chord.
        if (k0.sideOf(m0) == k1.sideOf(m1) || k0.sideOf(m0) == k0.sideOf(m1) || k1.sideOf(m1) == k1.sideOf(m0)) {
            return RecognitionItemPtr();
        }
        return buildCylinderItem(sides, ShapeType::Cylinder_Fusion, caps.boxes[0]);
    }
    // Two arcs form the ellipse at one end and the third closes the other end.
    if (b == 0 && a == 3) {
        std::vector<EllipticArc>& arcs = caps.arcs;
        int e[3];
        for (int j = 0; j < 3; ++j) {
            if (!sides.between(arcs[j].getMiddlePoint())) {
                return RecognitionItemPtr();
            }
        }
        for (int j = 0; j < 3; ++j) {
            e[j] = classifyArcEnd(sides, arcs[j]);
            if (e[j] == 0) {
                return RecognitionItemPtr();
            }
        }
        // Each value is +1 or -1, so two arcs at one end and one at the other give a sum of 1 or
        // -1, while three at the same end give 3 or -3 and are rejected.
        const int sum = e[0] + e[1] + e[2];
        if (std::abs(sum) != 1) {
            return RecognitionItemPtr();
        }
        // Two arcs at the bottom mean the body is upside down. Reversing the sides makes that end
        // the top, and the arcs still start at S0 because the sides are not swapped.
        if (sum == -1) {
            sides.reverseBoth();
            for (int& v : e) {
                v = -v;
            }
        }
        // Moves the two top arcs to places 0 and 1 and the bottom arc to 2. Signs of (1, -1, 1)
        // swap the last two; (1, 1, -1) is already in order.
        if (e[0] > 0 && e[2] > 0) {
            std::swap(arcs[1], arcs[2]);
        } else if (e[1] > 0 && e[2] > 0) {
            std::swap(arcs[0], arcs[2]);
        }
        const Line k0(arcs[0].getStartPoint(), arcs[0].getEndPoint());
        const Line k1(arcs[1].getStartPoint(), arcs[1].getEndPoint());
        if (!arcBulgesOutward(sides, arcs[2]) || k0.sideOf(arcs[0].getMiddlePoint()) == k1.sideOf(arcs[1].getMiddlePoint())) {
            return RecognitionItemPtr();
        }
        // Lines through the arcs' middles, parallel to their chords, bound the top ellipse from
        // above and below. The quad between them serves as its box.
        const Line t0 = k0.parallelThrough(arcs[0].getMiddlePoint());
        const Line t1 = k1.parallelThrough(arcs[1].getMiddlePoint());
        const Line t0b = t0.parallelThrough(t0.projectPoint(arcs[0].getStartPoint()));
        const Line t1b = t1.parallelThrough(t1.projectPoint(arcs[1].getStartPoint()));
        PointFVector box = quadBetweenLines(t0b, t1b);
        // The quad starts with an edge along the chords. Rotating puts the shorter edge, the
        // ellipse's height, at c0-c1, from which the apex is measured.
        if (sqd(box[1], box[2]) < sqd(box[0], box[1])) {
            std::rotate(box.begin(), box.begin() + 1, box.end());
        }
        return buildCylinderItem(sides, ShapeType::Cylinder, box);
    }
    // Two sides closed by two arcs in a single unit are no cylinder and go to the flowchart
    // analyzers. Delay is tried only if the rounded shapes gave nothing.
    if (b == 0 && a == 2 && window.size() == 1) {
        const PointFVector& points = window.front().getPoints();
        LineVector lines{sides.s0, sides.s1};
        RecognitionItemPtr result;
        if (context.shouldRecognize(ShapeType::FlowchartTerminator) ||
            context.shouldRecognize(ShapeType::FlowchartStoredData)) {
            FlowchartRoundedShapeAnalyzer rounded;
            result = rounded.analyzeLinesAndArcs(points, lines, caps.arcs);
        }
        if (!result && context.shouldRecognize(ShapeType::FlowchartDelay)) {
            FlowchartDelayAnalyzer delay;
            result = delay.analyzeLinesAndArcs(points, lines, caps.arcs);
        }
        return result;
    }
    return RecognitionItemPtr();
}

}  // namespace

// Tries the units in rotated orders until the best side pair sits usefully in the chain. The first
// such order is final: its caps either make a shape or the result is null.
RecognitionItemPtr CompositeCylinderAnalyzer::analyze(const std::vector<ShapePartsInfo>& window,
                                                      const RecognitionContext& context)
{
    int straight = 0;
    int arcs = 0;
    for (const ShapePartsInfo& unit : window) {
        for (const ShapePart& part : unit.getParts()) {
            if (part.segment.isValid()) {
                ++straight;
            } else if (part.arc.getEllipse().isValid()) {
                ++arcs;
            }
        }
    }
    // A cheap screen before any fitting. Two sides and two arcs just reach the minimum of 4 parts.
    if (straight < 2 || straight > 7 || arcs < 1 || arcs > 6 || straight + arcs < 4 || straight + arcs > 10) {
        return RecognitionItemPtr();
    }
    const int n = static_cast<int>(window.size());
    Caps caps;
    // With three units the orders are 0 1 2, 1 2 0 and 2 0 1. At r == n the window's own order
    // returns, but with every unit appended with false.
    for (int r = 0; r <= n; ++r) {
        ShapePartsInfo chain;
        for (int u = r; u < n; ++u) {
            chain.appendParts(window[u], true);
        }
        for (int u = 0; u < r; ++u) {
            chain.appendParts(window[u], false);
        }
        const auto& parts = chain.getParts();
        const int count = static_cast<int>(parts.size());
        if (count <= 3) {
            return RecognitionItemPtr();
        }
        float total = 0.0f;
        for (const ShapePart& part : parts) {
            total += part.segment.isValid() ? part.segment.length() : part.arc.length();
        }
        const std::vector<SidePair> pairs = findSidePairs(chain, total);
        if (pairs.empty()) {
            return RecognitionItemPtr();
        }
        const int i1 = pairs.front().first;
        const int i2 = pairs.front().second;
        // Adjacent sides at the start or end of the chain leave all other parts in one region.
        // Another starting unit may separate them, so this is the one case that goes on to the
        // next order. No cap has been built yet, so caps is still empty then.
        if (i2 == i1 + 1 && (i1 == 0 || i2 == count - 1)) {
            continue;
        }
        Sides sides{parts[i1].chord, parts[i2].chord};
        const PointF v0 = sides.s0.p2 - sides.s0.p1;
        const PointF v1 = sides.s1.p2 - sides.s1.p1;
        // A negative dot product means the sides were drawn in opposite directions, as in one
        // continuous outline. S1 is reversed to meet the rule that both run the same way.
        if (sides.s0.length() * sides.s1.length() != 0.0f && v0.x * v1.x + v0.y * v1.y < 0.0f) {
            sides.s1 = reversedLine(sides.s1);
        }
        const float d = 0.9f * std::min(sides.s0.length(), sides.s1.length());
        // The regions before, between and after the sides add to the same caps in chain order. A
        // single cap that fails ends the search.
        if (!capsOfRegion(chain, 0, i1 - 1, d, caps) || !capsOfRegion(chain, i1 + 1, i2 - 1, d, caps) ||
            !capsOfRegion(chain, i2 + 1, count - 1, d, caps)) {
            return RecognitionItemPtr();
        }
        const std::size_t b = caps.boxes.size();
        const std::size_t a = caps.arcs.size();
        // Lets through just the mixes that classify() has a branch for.
        if (!((b == 1 && (a == 1 || a == 2)) || (b == 2 && a == 0) || (b == 0 && (a == 2 || a == 3)))) {
            return RecognitionItemPtr();
        }
        return classify(sides, caps, window, context);
    }
    // Reached when the best pair sat at the edge of the chain in every order.
    return RecognitionItemPtr();
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
