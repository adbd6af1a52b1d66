// The delay symbol's three families of configurations, each ending in the five-point delay outline.
#include "flowchart_delay_analyzer.h"

#include <algorithm>
#include <cmath>

#include "shape/analyzers/arrow_geometry.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/ellipse_range_fit.h"
#include "shape/geometry/tolerance.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

// Recognises the flowchart delay symbol, a body with one flat and one rounded end, from a unit
// already divided into line and arc parts. The number of parts picks the route: two or three go to
// analyzeFewParts, four to six to analyzeSidesAndEnds, which looks for two parallel sides and
// falls back on analyzeCorner when there is no usable pair. Each route finds the flat end and the
// apex of the round one and passes them to buildDelayOutline; an empty pointer means no match. The
// order of the line list carries meaning: longest first, then sides at 0 and 1 and the flat end at
// 2.
const float PerpendicularTolerance = 0.296706f;  // 17 degrees
const float SideParallelTolerance = 0.349066f;   // 20 degrees
// A half disc sweeps 180 degrees; the rest is slack for an arc that runs on a little into a side.
const float MaxCornerArcSweep = 3.4906585f;      // 200 degrees

PointF midpoint(const Line& line) { return (line.p1 + line.p2) * 0.5f; }
PointF midpoint(const PointF& a, const PointF& b) { return (a + b) * 0.5f; }

void sortByLength(LineVector& lines)
{
    // Stable, so lines of equal length keep their drawn order and the result does not vary.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.length() > b.length(); });
}

bool liesBeyond(const Line& endLine, const PointF& otherEndMiddle, const PointF& p)
{
    // The product is -1 only when the two points lie strictly on opposite sides of the end line; a
    // point on the line is not beyond it.
    return endLine.sideOf(p) * endLine.sideOf(otherEndMiddle) == -1;
}

// The smallest of the distances of the pairs in order, and the middle of the first pair at it.
float closestPair(const PointF (&pairs)[4][2], PointF& join)
{
    float d[4];
    float best = 0.0f;
    for (int k = 0; k < 4; ++k) {
        d[k] = PointF::distance(pairs[k][0], pairs[k][1]);
        best = k == 0 ? d[k] : std::min(best, d[k]);
    }
    // A second pass, so that among pairs that compare equal to the minimum the earliest one
    // supplies the join.
    for (int k = 0; k < 4; ++k) {
        if (Float::compare(d[k], best)) {
            join = midpoint(pairs[k][0], pairs[k][1]);
            break;
        }
    }
    return best;
}

}  // namespace

bool FlowchartDelayAnalyzer::lengthsSimilar(const Line& first, const Line& second)
{
    const float a = first.length();
    const float b = second.length();
    // The shorter must exceed 45% of the longer: 46 against 100 passes, 45 does not. Two zero
    // lengths fail, since 0 > 0 is false.
    return std::min(a, b) > 0.45f * std::max(a, b);
}

float FlowchartDelayAnalyzer::closestLineEnds(const Line& first, const Line& second, PointF& join)
{
    // Either line may have been drawn in either direction, so all four pairings of ends are tried.
    const PointF pairs[4][2] = {{first.p1, second.p1}, {first.p1, second.p2}, {first.p2, second.p1}, {first.p2, second.p2}};
    return closestPair(pairs, join);
}

bool FlowchartDelayAnalyzer::lineJoinsArc(const Line& line, const EllipticArc& arc, float ratio)
{
    const PointF pairs[4][2] = {{line.p1, arc.getStartPoint()},
                                {line.p1, arc.getEndPoint()},
                                {line.p2, arc.getStartPoint()},
                                {line.p2, arc.getEndPoint()}};
    PointF join;
    // The permitted gap grows with the mean of the two lengths: a line of 100 and an arc of 140 at
    // ratio 0.22 must come closer than 26.4.
    return closestPair(pairs, join) < ratio * (line.length() + arc.length()) / 2.0f;
}

// Expects the two sides at indexes 0 and 1; spacing is the distance between them, which the flat
// end has to bridge.
bool FlowchartDelayAnalyzer::checkFlatEndLine(const LineVector& lines, const Line& candidate, float spacing)
{
    if (lines.size() < 2) {
        return false;
    }
    // One perpendicular side is enough, because the sides themselves may be up to 20 degrees from
    // parallel.
    if (!candidate.isPerpendicularTo(lines[0], PerpendicularTolerance) &&
        !candidate.isPerpendicularTo(lines[1], PerpendicularTolerance)) {
        return false;
    }
    // With sides 100 apart the candidate must be longer than 40 and shorter than 160.
    if (!(std::fabs(spacing - candidate.length()) < 0.6f * spacing)) {
        return false;
    }
    // Index 3 holds the longest line left over after the sides and the flat end. At 60% of the
    // first side or more it is no mere fragment, and the shape is something else.
    return lines.size() < 4 || lines[3].length() < 0.6f * lines[0].length();
}

void FlowchartDelayAnalyzer::assignLinesToEnds(const Line& endA, const Line& endB, const LineVector& lines,
                                               LineVector& linesA, LineVector& linesB, int& side)
{
    side = 0;
    const PointF middleA = midpoint(endA);
    const PointF middleB = midpoint(endB);
    for (std::size_t k = 2; k < lines.size(); ++k) {
        const PointF m = midpoint(lines[k]);
        int found = 0;
        if (liesBeyond(endA, middleB, m)) {
            found = -1;
        } else if (liesBeyond(endB, middleA, m)) {
            found = 1;
        } else {
            const float dA = endA.squaredDistanceTo(m);
            const float dB = endB.squaredDistanceTo(m);
            // A line between the ends goes to the nearer one only if the other is more than twice
            // as far; the distances are squared, hence the 4. At 30 from A and 14 from B, 900 >
            // 784 gives B; at 30 and 16 the line goes to neither list.
            found = dA > 4.0f * dB ? 1 : (dB > 4.0f * dA ? -1 : 0);
        }
        if (found == -1) {
            linesA.push_back(lines[k]);
        } else if (found == 1) {
            linesB.push_back(lines[k]);
        }
        if (k == 2) {
            side = found;
        }
    }
}

EllipticArcVector FlowchartDelayAnalyzer::fitArcToLineParts(const ShapePartsInfo& unit, const LineVector& lines)
{
    const PointFVector& points = unit.getPoints();
    const std::size_t n = points.size();
    PointFVector collected;
    for (const ShapePart& part : unit.getParts()) {
        const Line& line = part.segment.isValid() ? part.segment : part.chord;
        // Parts are found by comparing lines for equality, so the caller must pass lines exactly
        // as they came from the parts.
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            continue;
        }
        // Indexes come from the model; a part reaching outside its points contributes nothing.
        if (part.firstIndex < 0 || part.lastIndex < 0 || static_cast<std::size_t>(part.firstIndex) >= n ||
            static_cast<std::size_t>(part.lastIndex) >= n) {
            continue;
        }
        // The points form a ring, and a part may run over its end: with n = 10, first 8 and last 1
        // it collects 8, 9, 0, 1. Both indexes are below n, as checked above, so the loop is sure
        // to meet lastIndex.
        for (std::size_t k = static_cast<std::size_t>(part.firstIndex);; k = (k + 1) % n) {
            collected.push_back(points[k]);
            if (k == static_cast<std::size_t>(part.lastIndex)) {
                break;
            }
        }
    }
    // Must come before the fit, where size() - 1 would wrap round for an empty list.
    if (collected.empty()) {
        return EllipticArcVector();
    }
    RecognitionAlgorithms::EllipseFitParams params;
    params.initForAnalyzers();
    float angles[2] = {0.0f, 0.0f};
    const Ellipse ellipse = RecognitionAlgorithms::fitEllipseToRangeChecked(
        params, collected, 0, static_cast<unsigned>(collected.size() - 1), angles, true);
    if (!ellipse.isValid()) {
        return EllipticArcVector();
    }
    return EllipticArcVector{EllipticArc(ellipse, angles[0], angles[1])};
}

// Finds the apex when the arc may cover a corner or part of a side as well as the round end, so
// the arc's middle cannot be relied on. Three candidates are tried in turn, and the round end is
// then a copy of the flat end centred on the apex.
RecognitionItemPtr FlowchartDelayAnalyzer::makeDelayFromArc(const ShapePartsInfo& unit, const EllipticArc& arc,
                                                            const Line& side, const Line& flatEnd)
{
    PointFVector samples;
    arc.samplePoints(samples, 75);
    const PointF c = midpoint(flatEnd);
    // First choice: the sampled arc point farthest from the middle of the flat end, provided it
    // lies straight ahead within 17 degrees.
    const PointF far = RecognitionAlgorithms::findFarthestFromPoint(c, samples);
    PointF apex;
    if (Line(far, c).isPerpendicularTo(flatEnd, PerpendicularTolerance)) {
        apex = far;
    } else {
        const PointF& start = arc.getStartPoint();
        const PointF& end = arc.getEndPoint();
        // Second choice: whichever end of the arc is farther from the flat end, under the same
        // condition.
        const PointF e = PointF::distance(end, c) <= PointF::distance(start, c) ? start : end;
        if (Line(e, c).isPerpendicularTo(flatEnd, PerpendicularTolerance)) {
            apex = e;
        } else {
            // Last resort: halfway between that arc end and the far end of the side, which lie at
            // the two corners of the round end.
            const PointF sideEnd = PointF::distance(side.p2, c) <= PointF::distance(side.p1, c) ? side.p1 : side.p2;
            apex = midpoint(e, sideEnd);
        }
    }
    const PointF half = (flatEnd.p2 - flatEnd.p1) * 0.5f;
    PointFVector outline;
    buildDelayOutline(flatEnd, Line(apex - half, apex + half), apex, false, outline);
    return createRecognitionItem(unit, ShapeType::FlowchartDelay, outline);
}

RecognitionItemPtr FlowchartDelayAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext&)
{
    const std::size_t n = unit.getParts().size();
    // More than six parts are too many for a delay symbol; four to six allow for sides and ends
    // drawn in pieces.
    if (n >= 7) {
        return RecognitionItemPtr();
    }
    if (n >= 4) {
        LineVector lines;
        EllipticArcVector arcs;
        splitPartsIntoLinesAndArcs(unit.getParts(), lines, arcs);
        return analyzeSidesAndEnds(unit, lines, arcs);
    }
    return analyzeFewParts(unit);
}

RecognitionItemPtr FlowchartDelayAnalyzer::analyzeFewParts(const ShapePartsInfo& unit)
{
    if (unit.getParts().size() < 2) {
        return RecognitionItemPtr();
    }
    LineVector lines;
    EllipticArcVector arcs;
    splitPartsIntoLinesAndArcs(unit.getParts(), lines, arcs);
    if (lines.empty() || arcs.empty()) {
        return RecognitionItemPtr();
    }
    sortByLength(lines);
    if (lines.size() == 1 && arcs.size() == 1) {
        // A line closed by a half disc or more.
        const Line& m = lines[0];
        const EllipticArc& r = arcs[0];
        // The absolute value is needed because the sign of the sweep depends on the drawing
        // direction.
        if (!(std::fabs(r.getSweepAngle()) >= PiF)) {
            return RecognitionItemPtr();
        }
        const auto axes = r.getEllipse().axisLines();
        // The line must run along the shorter axis, so that the arc bulges away from the flat end
        // along the longer one.
        const Line s = axes.first.length() < axes.second.length() ? axes.first : axes.second;
        const Line chord(r.getStartPoint(), r.getEndPoint());
        if (!s.isValid() || !chord.isValid() || !m.isParallelTo(chord, SideParallelTolerance) ||
            !m.isParallelTo(s, SideParallelTolerance)) {
            return RecognitionItemPtr();
        }
        // The middles of line and chord may be apart by 20% of their mean length: 19 for lengths
        // of 100 and 90.
        if (!(PointF::distance(midpoint(m), midpoint(chord)) <= (m.length() + chord.length()) * 0.2f * 0.5f)) {
            return RecognitionItemPtr();
        }
        const PointF apex = r.getMiddlePoint();
        const PointF half = (m.p2 - m.p1) * 0.5f;
        PointFVector outline;
        buildDelayOutline(m, Line(apex - half, apex + half), apex, false, outline);
        return createRecognitionItem(unit, ShapeType::FlowchartDelay, outline);
    }
    if (lines.size() == 1 && arcs.size() == 2) {
        // A line closed by two arcs meeting at the apex.
        const Line& m = lines[0];
        const EllipticArc& r1 = arcs[0];
        const EllipticArc& r2 = arcs[1];
        const PointF pairs[4][2] = {{r1.getStartPoint(), r2.getStartPoint()},
                                    {r1.getStartPoint(), r2.getEndPoint()},
                                    {r1.getEndPoint(), r2.getStartPoint()},
                                    {r1.getEndPoint(), r2.getEndPoint()}};
        PointF join;
        // The closest ends of the two arcs should be at the apex. If they are the ends near the
        // flat line instead, k below comes out too short and the shape is rejected.
        const float d = closestPair(pairs, join);
        if (!(d < (r1.length() + r2.length()) * 0.22f * 0.5f) || !lineJoinsArc(m, r1, 0.22f) ||
            !lineJoinsArc(m, r2, 0.22f)) {
            return RecognitionItemPtr();
        }
        const Line k(join, midpoint(m));
        // The body must be at least as long as the flat end and at a right angle to it, and the
        // distance between the arcs' middles, a measure of its width, must be similar to the flat
        // end.
        if (!(k.length() >= m.length()) || !k.isPerpendicularTo(m, PerpendicularTolerance) ||
            !lengthsSimilar(m, Line(r1.getMiddlePoint(), r2.getMiddlePoint()))) {
            return RecognitionItemPtr();
        }
        const PointF half = (m.p2 - m.p1) * 0.5f;
        PointFVector outline;
        buildDelayOutline(m, Line(join - half, join + half), join, false, outline);
        return createRecognitionItem(unit, ShapeType::FlowchartDelay, outline);
    }
    if (lines.size() == 2 && arcs.size() == 1) {
        // Two perpendicular lines (a flat end and a side) and the arc round the rest.
        const Line& l0 = lines[0];
        const Line& l1 = lines[1];
        const EllipticArc& r = arcs[0];
        if (!(std::fabs(r.getSweepAngle()) <= MaxCornerArcSweep) || !l0.isPerpendicularTo(l1, PerpendicularTolerance)) {
            return RecognitionItemPtr();
        }
        const float sum = l0.length() + l1.length();
        PointF join;
        // For lines of 60 and 40 the sum is 100, so their ends must come closer than 11 and the
        // arc may be at most 135 long.
        if (!(closestLineEnds(l0, l1, join) < sum * 0.22f * 0.5f) || !lineJoinsArc(l0, r, 0.22f) ||
            !lineJoinsArc(l1, r, 0.22f) || !(r.length() <= sum * 1.35f)) {
            return RecognitionItemPtr();
        }
        const Line* side = &l0;
        const Line* flatEnd = &l1;
        // A line more than three times the other is the side outright. Otherwise the line better
        // aligned with the arc's longer axis is, since the body extends that way; l0 is never the
        // shorter of the two after sorting.
        if (!(l0.length() > 3.0f * l1.length())) {
            const auto axes = r.getEllipse().axisLines();
            const Line s = axes.first.length() > axes.second.length() ? axes.first : axes.second;
            const float c0 = std::fabs(cosAngleBetween(l0, s));
            const float c1 = std::fabs(cosAngleBetween(l1, s));
            if (!(c0 > c1)) {
                side = &l1;
                flatEnd = &l0;
            }
        }
        return makeDelayFromArc(unit, r, *side, *flatEnd);
    }
    return RecognitionItemPtr();
}

RecognitionItemPtr FlowchartDelayAnalyzer::analyzeSidesAndEnds(const ShapePartsInfo& unit, LineVector lines,
                                                               EllipticArcVector arcs)
{
    // analyzeCorner has the same limits on the number of lines, so these counts end without a
    // match there.
    if (lines.size() < 2 || lines.size() > 5) {
        return analyzeCorner(unit, lines, arcs);
    }
    sortByLength(lines);
    // The list is sorted, so the pairs are tried from the longest lines down and the first
    // parallel pair becomes the sides.
    static const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    bool found = false;
    for (const auto& pair : pairs) {
        if (static_cast<std::size_t>(pair[1]) >= lines.size()) {
            break;
        }
        if (lines[pair[0]].isParallelTo(lines[pair[1]], SideParallelTolerance)) {
            // The order of the two swaps matters. For pair 1-2 the first gives 1, 0, 2 and the
            // second 1, 2, 0, which leaves the sides in front and the longest other line at index
            // 2.
            if (pair[0] != 0) {
                std::swap(lines[0], lines[static_cast<std::size_t>(pair[0])]);
            }
            std::swap(lines[1], lines[static_cast<std::size_t>(pair[1])]);
            found = true;
            break;
        }
    }
    // Passing the reordered list on does no harm, as analyzeCorner sorts it again. Once the sides
    // are accepted, a later failure ends the search without trying the corner family.
    if (!found || !lengthsSimilar(lines[0], lines[1])) {
        return analyzeCorner(unit, lines, arcs);
    }
    // Copies, because a push_back further down may move the list's storage.
    const Line a = lines[0];
    const Line b = lines[1];
    if (!linesAcrossAxis(a, b)) {
        return RecognitionItemPtr();
    }
    const float mean = (a.length() + b.length()) / 2.0f;
    const float h = PointF::distanceToLine(a.p1, a.p2, midpoint(b));
    // For sides of mean length 100 the gap between them must be more than 7 and less than 300.
    if (!(0.07f * mean < h && h < 3.0f * mean)) {
        return RecognitionItemPtr();
    }
    Line endA;
    Line endB;
    if (!connectLineEnds(a, b, endA, endB)) {
        return RecognitionItemPtr();
    }
    Line flat;
    if (lines.size() == 2) {
        // Only the sides: a flat arc at one end stands for the flat end line.
        if (arcs.size() < 2) {
            return RecognitionItemPtr();
        }
        bool taken = false;
        for (std::size_t k = 0; k < arcs.size(); ++k) {
            const Line chord(arcs[k].getStartPoint(), arcs[k].getEndPoint());
            const float bulge = std::sqrt(std::fabs(chord.squaredDistanceTo(arcs[k].getMiddlePoint())));
            if (bulge <= 0.15f * chord.length() && checkFlatEndLine(lines, chord, h)) {
                arcs.erase(arcs.begin() + static_cast<long>(k));
                lines.push_back(chord);
                taken = true;
                break;
            }
        }
        if (!taken) {
            return RecognitionItemPtr();
        }
    }
    LineVector linesA;
    LineVector linesB;
    int side = 0;
    assignLinesToEnds(endA, endB, lines, linesA, linesB, side);
    // A nonzero side also guarantees that a third line exists, which the access below depends on.
    if (side == 0) {
        return RecognitionItemPtr();
    }
    flat = lines[2];
    if (!checkFlatEndLine(lines, flat, h)) {
        return RecognitionItemPtr();
    }
    const Line& flatEnd = side == -1 ? endA : endB;
    // The flat line's middle, dropped onto the line joining the side ends, must fall between the
    // sides and not past one of them.
    if (!flatEnd.containsPoint(flatEnd.projectPoint(midpoint(flat)))) {
        return RecognitionItemPtr();
    }
    if (arcs.empty()) {
        // A rounded end drawn as short straight pieces.
        const LineVector& roundLines = side == 1 ? linesA : linesB;
        if (roundLines.empty()) {
            return RecognitionItemPtr();
        }
        arcs = fitArcToLineParts(unit, roundLines);
    }
    EllipticArcVector arcsA;
    EllipticArcVector arcsB;
    // Exactly one end may have arcs. A fit that produced none leaves both lists empty and is
    // turned away here too.
    if (!splitArcsBetweenEnds(endA, endB, arcs, arcsA, arcsB) || arcsA.empty() == arcsB.empty()) {
        return RecognitionItemPtr();
    }
    const bool roundIsA = !arcsA.empty();
    const LineVector& flatLines = roundIsA ? linesB : linesA;
    const LineVector& roundLines = roundIsA ? linesA : linesB;
    const Line& roundEnd = roundIsA ? endA : endB;
    const PointF otherMiddle = midpoint(roundIsA ? endB : endA);
    if (flatLines.empty()) {
        return RecognitionItemPtr();
    }
    // Short lines drawn along with the arc are accepted only outside the body; one inside would be
    // an extra stroke.
    for (const Line& line : roundLines) {
        if (!liesBeyond(roundEnd, otherMiddle, midpoint(line))) {
            return RecognitionItemPtr();
        }
    }
    const PointF centre = midpoint(midpoint(endA), midpoint(endB));
    EllipticArc merged;
    if (!checkRoundedEnd(roundIsA ? arcsA : arcsB, centre, (endA.length() + endB.length()) / 2.0f, merged)) {
        return RecognitionItemPtr();
    }
    if (!((side == 1 && roundIsA) || (side == -1 && !roundIsA))) {
        return RecognitionItemPtr();
    }
    PointFVector outline;
    buildDelayOutline(endA, endB, merged.getMiddlePoint(), roundIsA, outline);
    return createRecognitionItem(unit, ShapeType::FlowchartDelay, outline);
}

// For shapes in which only one side and the flat end are clear lines and one arc covers the rest.
// The two longest lines are used; shorter ones are ignored.
RecognitionItemPtr FlowchartDelayAnalyzer::analyzeCorner(const ShapePartsInfo& unit, LineVector lines,
                                                         EllipticArcVector arcs)
{
    if (lines.size() < 2 || lines.size() > 5 || arcs.empty() || arcs.size() > 3) {
        return RecognitionItemPtr();
    }
    sortByLength(lines);
    const Line& l0 = lines[0];
    const Line& l1 = lines[1];
    if (!l0.isPerpendicularTo(l1, PerpendicularTolerance)) {
        return RecognitionItemPtr();
    }
    std::stable_sort(arcs.begin(), arcs.end(),
                     [](const EllipticArc& a, const EllipticArc& b) { return a.length() > b.length(); });
    // After sorting, the first arc must dominate: next to one of 100, a second of 40 is a
    // fragment, while 41 means a second real curve.
    if (arcs.size() >= 2 && !(arcs[1].length() <= 0.4f * arcs[0].length())) {
        return RecognitionItemPtr();
    }
    const EllipticArc& r = arcs[0];
    const float sum = l0.length() + l1.length();
    PointF join;
    // The arc must start close to the flat end l1, but may stop farther from the side l0, where a
    // leftover piece can fill the gap.
    if (!lineJoinsArc(l1, r, 0.22f) || !(closestLineEnds(l0, l1, join) < sum * 0.22f * 0.5f) ||
        !lineJoinsArc(l0, r, 0.42f) || !(r.length() <= sum * 1.35f)) {
        return RecognitionItemPtr();
    }
    return makeDelayFromArc(unit, r, l0, l1);
}

RecognitionItemPtr FlowchartDelayAnalyzer::analyzeLinesAndArcs(const PointFVector& points, const LineVector& lines,
                                                               const EllipticArcVector& arcs)
{
    // Starts behind the part count check of analyze. The temporary parts info lives until the call
    // returns, so the reference to it stays valid throughout.
    return analyzeSidesAndEnds(buildPartsInfo(lines, arcs, points), lines, arcs);
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
