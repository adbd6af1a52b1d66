// The pie analyzer: the two radii, the arc over the parts between them (the part's own arc, an ellipse
// fit over their points, or the ellipse analyzer's box fit squared onto the rims), and its sweep.
#include "pie_analyzer.h"

#include <cmath>

#include "shape/analyzers/ellipse_analyzer.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/ellipse_range_fit.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

const float RadiusDirectionCos = 0.90630776f;  // pointing at the middle within 25 degrees
const float WidestOpeningCos = -0.9396926f;   // an opening under 160 degrees
const float MinSweep = 2.9670596f;            // 170 degrees
const float WidenedSweep = 3.3161256f;        // 190 degrees: shallower pies are drawn this wide

// points[i mod n] for i from `from` up to, not including, `to` (plus n when to < from).
void copyCyclicRange(const PointFVector& points, unsigned from, unsigned to, PointFVector& out)
{
    const std::size_t n = points.size();
    if (n == 0) {
        return;
    }
    // With ten points, from 8 to 3 gives an end of 13 and copies points 8, 9, 0, 1 and 2. Equal
    // indexes copy nothing.
    const std::size_t end = to < from ? to + n : to;
    for (std::size_t i = from; i < end; ++i) {
        out.push_back(points[i % n]);
    }
}

// Walks the cycle from `from` to `to`, both included, so equal indexes measure one part. The
// totals are added to, so the caller must zero them, and `to` must be a valid index or the walk
// would not end.
void sumPartLengths(const ShapePartsInfo& unit, std::size_t from, std::size_t to, float& straightLength, float& arcLength)
{
    const ShapePartVector& parts = unit.getParts();
    const std::size_t n = parts.size();
    for (std::size_t i = from;; i = (i + 1) % n) {
        const ShapePart& part = parts[i];
        // A part with a usable segment counts as straight even if it also holds an arc, so no part
        // is counted twice.
        if (part.segment.p1.isValid() && part.segment.p2.isValid() && !PointF::compare(part.segment.p1, part.segment.p2)) {
            straightLength += part.segment.length();
        } else if (part.arc.isValid()) {
            arcLength += part.arc.length();
        }
        if (i == to) {
            break;
        }
    }
}

// The sign is tested before the cast, which would turn a negative index into a huge one.
bool inside(int index, const PointFVector& points) { return index >= 0 && static_cast<std::size_t>(index) < points.size(); }

// The arc from the ellipse analyzer's box fit of the range, turned so that it runs between the two
// rims counter-clockwise about its centre.
EllipticArc boxFitArc(const PointFVector& range, const PointF& rimIn, const PointF& rimOut)
{
    if (range.size() < 4) {
        return EllipticArc();
    }
    EllipseAnalyzer fitter(2.1f, 1.6f, 0.6f, false);
    PointFVector corners = fitter.fitEllipseBox(range, 0.034f, true);
    if (corners.size() < 4) {
        return EllipticArc();
    }
    corners.resize(4);
    // The first arc is built only to obtain the ellipse of the box, so the midpoint of one side
    // stands in as both its start and its finish.
    const PointF mid = (corners[0] + corners[1]) * 0.5f;
    PointFVector polygon = corners;
    polygon.push_back(mid);
    polygon.push_back(mid);
    const EllipticArc first = EllipticArc::fromPoints(polygon);
    if (!first.isValid()) {
        return EllipticArc();
    }
    const Ellipse& e = first.getEllipse();
    const PointF c = e.center();
    // Each rim point is moved onto the ellipse along its direction from the centre, since the
    // drawn ends seldom lie exactly on the fitted curve.
    const PointF a = e.pointAtAngle(PointF::orientedAngle(PointF(1, 0), rimIn - c));
    const PointF b = e.pointAtAngle(PointF::orientedAngle(PointF(1, 0), rimOut - c));
    // The sign of this cross product fixes the order of the ends. With the centre at (0, 0), a at
    // (1, 0) and b at (0, 1) it is -1, so b goes in first; swapping a and b gives +1 and the same
    // order.
    const bool aFirst = (c.x - a.x) * (b.y - a.y) - (b.x - a.x) * (c.y - a.y) > 0.0f;
    polygon.resize(4);
    polygon.push_back(aFirst ? a : b);
    polygon.push_back(aFirst ? b : a);
    return EllipticArc::fromPoints(polygon);
}

}  // namespace

// Finds the two radii first, then checks their opening and how much of the rest is curved, and
// only then settles the arc. Any failed step returns an empty pointer. The weightFactor member is
// reset on each call and lowered for doubtful shapes.
RecognitionItemPtr PieAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext&)
{
    const ShapePartVector& parts = unit.getParts();
    const std::size_t n = parts.size();
    const unsigned arcs = unit.countArcParts();
    weightFactor = 1.0f;
    // The negated comparisons here and below also turn away a NaN, which a plain greater-than test
    // would let through.
    if (n < 3 || n > 9 || !(unit.getStraightPartsRatio() <= 0.9f) || arcs < 1 || arcs > 4) {
        return RecognitionItemPtr();
    }
    const PointFVector& points = unit.getPoints();
    const RectF b = unit.getBounds();
    const float side = std::min(b.getWidth(), b.getHeight());
    // The middle of the bounds serves as a provisional centre until the apex is known. For bounds
    // of 200 by 100 the inner box is inset by 20 and the nearMiddle box by 5. A radius must have
    // its inner end within nearMiddle and its outer end outside inner.
    const PointF m((b.left() + b.right()) / 2.0f, (b.top() + b.bottom()) / 2.0f);
    const RectF inner(b.left() + 0.2f * side, b.top() + 0.2f * side, b.right() - 0.2f * side, b.bottom() - 0.2f * side);
    const RectF nearMiddle(b.left() + 0.05f * side, b.top() + 0.05f * side, b.right() - 0.05f * side,
                           b.bottom() - 0.05f * side);

    // Incoming is the radius drawn towards the middle and outgoing the one drawn away from it; -1
    // means not found yet.
    int incoming = -1;
    int outgoing = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const ShapePart& part = parts[i];
        if (!part.isFlatterThan(0.16f)) {
            continue;
        }
        const Line& chord = part.chord;
        const bool p2Inner = PointF::distance(chord.p2, m) < PointF::distance(chord.p1, m);
        const PointF innerEnd = p2Inner ? chord.p2 : chord.p1;
        const PointF outerEnd = p2Inner ? chord.p1 : chord.p2;
        if (!nearMiddle.containsPoint(innerEnd) || inner.containsPoint(outerEnd) ||
            !(std::fabs(PointF::cosAngle(outerEnd - m, chord.p2 - chord.p1)) >= RadiusDirectionCos)) {
            continue;
        }
        int& slot = p2Inner ? incoming : outgoing;
        if (slot >= 0) {
            return RecognitionItemPtr();  // two radii of one kind
        }
        slot = static_cast<int>(i);
    }
    if (incoming < 0 || outgoing < 0) {
        return RecognitionItemPtr();
    }
    // The radii must be neighbours in the cycle, also across the start of the stroke: with five
    // parts, indexes 0 and 4 differ by 4, which is n - 1.
    const int gap = std::abs(incoming - outgoing);
    if (gap != 1 && gap != static_cast<int>(n) - 1) {
        return RecognitionItemPtr();
    }
    // The rim runs from the part after the outgoing radius to the part before the incoming one.
    // With five parts, incoming 1 and outgoing 2, it covers parts 3, 4 and 0.
    const std::size_t s = (static_cast<std::size_t>(outgoing) + 1) % n;
    const std::size_t e = incoming == 0 ? n - 1 : static_cast<std::size_t>(incoming) - 1;
    const Line& in = parts[incoming].chord;
    const Line& out = parts[outgoing].chord;
    // The chords are extended to their crossing, since the drawn radii may stop short of each
    // other or overshoot.
    const PointF apex = Line::intersection(in, out);
    const PointF rimIn = in.p1;
    const PointF rimOut = out.p2;
    if (!apex.isValid() || !rimIn.isValid() || !rimOut.isValid() || PointF::compare(rimIn, rimOut)) {
        return RecognitionItemPtr();
    }
    // A wider opening has a lower cosine: 170 degrees gives about -0.985 and is refused.
    if (PointF::cosAngle(rimIn - apex, rimOut - apex) < WidestOpeningCos) {
        return RecognitionItemPtr();
    }
    // Radii that passed the 0.16 test but fail this stricter one each cost a factor of 0.8, so two
    // of them leave 0.64.
    for (int r : {incoming, outgoing}) {
        if (!parts[r].isFlatterThan(0.1f)) {
            weightFactor *= 0.8f;
        }
    }
    float straightLength = 0.0f;
    float arcLength = 0.0f;
    sumPartLengths(unit, s, e, straightLength, arcLength);
    // If both lengths are zero the share is NaN and the test below refuses it. Equal lengths give
    // 0.5, which is accepted at a reduced weight.
    const float share = arcLength / (arcLength + straightLength);
    if (!(share >= 0.4f)) {
        return RecognitionItemPtr();
    }
    if (share < 0.6f) {
        weightFactor *= 0.8f;
    }

    EllipticArc arc;
    if (s == e && parts[s].arc.isValid()) {
        arc = parts[s].arc;
    } else {
        if (!inside(parts[s].firstIndex, points) || !inside(parts[e].lastIndex, points)) {
            return RecognitionItemPtr();
        }
        const unsigned first = static_cast<unsigned>(parts[s].firstIndex);
        const unsigned last = static_cast<unsigned>(parts[e].lastIndex);
        RecognitionAlgorithms::EllipseFitParams params;
        params.initForAnalyzers();
        float angles[2] = {0.0f, 0.0f};
        PointFVector range;
        bool haveRange = false;
        Ellipse ellipse;
        // A range that crosses the start of the point list is first copied into one continuous
        // run, because the fit takes ascending indexes.
        if (first < last) {
            ellipse = RecognitionAlgorithms::fitEllipseToRangeChecked(params, points, first, last, angles, true);
        } else {
            copyCyclicRange(points, first, last, range);
            haveRange = true;
            // Shorter runs are not fitted, and boxFitArc turns them down as well.
            if (range.size() > 3) {
                ellipse = RecognitionAlgorithms::fitEllipseToRangeChecked(
                    params, range, 0, static_cast<unsigned>(range.size() - 1), angles, true);
            }
        }
        if (ellipse.isValid()) {
            arc = EllipticArc(ellipse, angles[0], angles[1]);
        } else {
            if (!haveRange) {
                copyCyclicRange(points, first, last, range);
            }
            arc = boxFitArc(range, rimIn, rimOut);
        }
    }
    // The sweep is signed by direction, so its size is compared.
    if (!arc.isValid() || !(std::fabs(arc.getSweepAngle()) >= MinSweep)) {
        return RecognitionItemPtr();
    }
    const std::pair<double, double> axes = arc.getEllipse().semiAxes();
    // The first semi-axis may be at most 1.5 times the second: 30 against 20 passes, 31 does not.
    if (!(axes.first <= 1.5 * axes.second)) {
        return RecognitionItemPtr();
    }
    // The start angle and the sign are kept, so only the finish moves: a sweep of -175 degrees
    // becomes -190, while 200 stays as it is.
    if (std::fabs(arc.getSweepAngle()) < WidenedSweep) {
        arc.setAngles(arc.getStartAngle(), arc.getSweepAngle() < 0.0f ? -WidenedSweep : WidenedSweep);
    }
    const PointFVector outline = arc.boundingPolygon();
    if (outline.empty()) {
        return RecognitionItemPtr();
    }
    return createRecognitionItem(unit, ShapeType::Pie, outline);
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
