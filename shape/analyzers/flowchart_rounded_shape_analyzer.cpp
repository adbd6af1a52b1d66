// The rounded flowchart shapes: the two long sides, the end lines joining their ends, the parts of each
// end merged into one arc, and whether each end bulges out or is hollow.
#include "shape/analyzers/flowchart_rounded_shape_analyzer.h"

#include <algorithm>
#include <cmath>

#include "shape/geometry/tolerance.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

namespace {

const float ParallelTolerance = 0.2617994f;  // 15 degrees

PointF midpoint(const Line& line) { return (line.p1 + line.p2) * 0.5f; }

// A segment with an invalid end or with coinciding ends has no direction, so it can't stand for a
// side.
bool hasTwoEnds(const Line& line)
{
    return line.p1.isValid() && line.p2.isValid() && !PointF::compare(line.p1, line.p2);
}

// Beyond the end line, on the side away from the other end.
bool liesBeyond(const Line& endLine, const PointF& otherEndMiddle, const PointF& p)
{
    // The product is -1 only for opposite sides. A product of 0 doesn't count as beyond, which
    // leaves such a part to the distance test in analyze.
    return endLine.sideOf(p) * endLine.sideOf(otherEndMiddle) == -1;
}

}  // namespace

float FlowchartRoundedShapeAnalyzer::getWeight(ShapeType type) const
{
    if (type == ShapeType::FlowchartTerminator || type == ShapeType::FlowchartStoredData) {
        return 1.03f;
    }
    return AnalyzerBase::getWeight(type);
}

float FlowchartRoundedShapeAnalyzer::getThreshold(ShapeType type) const
{
    if (type == ShapeType::FlowchartTerminator) {
        return 0.5f;
    }
    if (type == ShapeType::FlowchartStoredData) {
        return 0.4f;
    }
    return AnalyzerBase::getThreshold(type);
}

float FlowchartRoundedShapeAnalyzer::pointLineDistance(const PointF& a, const PointF& b, const PointF& p)
{
    return PointF::distanceToLine(a, b, p);
}

// Shortens the caller's list in place and succeeds only when exactly two lines survive. Lengths
// 100, 90 and 30 give a limit of 65 and leave two; 100, 90 and 70 leave three and fail.
bool FlowchartRoundedShapeAnalyzer::keepLongLines(LineVector& lines)
{
    if (lines.size() < 2) {
        return false;
    }
    float longest = 0.0f;
    for (const Line& line : lines) {
        longest = std::max(longest, line.length());
    }
    if (longest == 0.0f || std::fabs(longest) < FloatTolerance) {
        return false;
    }
    // Walking backwards keeps the indices still to be visited valid after an erase, and the test
    // before the decrement stops the unsigned index at 0.
    for (std::size_t k = lines.size(); k-- > 0;) {
        if (lines[k].length() < 0.65f * longest) {
            lines.erase(lines.begin() + static_cast<long>(k));
        }
    }
    return lines.size() == 2;
}

// The end style must already be known, because it sets the upper limit of the spacing. With a mean
// length of 100, the sides must lie more than 7 apart and less than 100 for style 1, or less than
// 250 for the others.
bool FlowchartRoundedShapeAnalyzer::checkSideLines(const Line& first, const Line& second, int endStyle)
{
    if (!first.isParallelTo(second, ParallelTolerance)) {
        return false;
    }
    const float mean = (first.length() + second.length()) / 2.0f;
    // The sides may diverge by up to 15 degrees, so the distances of both ends are averaged.
    const float spacing = (pointLineDistance(first.p1, first.p2, second.p1) +
                           pointLineDistance(first.p1, first.p2, second.p2)) / 2.0f;
    const float limit = endStyle == 1 ? mean : 2.5f * mean;
    if (!(0.07f * mean < spacing && spacing < limit)) {
        return false;
    }
    return linesAcrossAxis(first, second);
}

bool FlowchartRoundedShapeAnalyzer::arcFitsEndLine(const EllipticArc& arc, const Line& endLine)
{
    return arcChordAlongLine(endLine, arc) && lengthsComparable(endLine, arc) && arcEndsAlongLine(endLine, arc);
}

// Finds the two sides first, then gives the remaining parts to the ends and merges each group into
// one arc. The direction in which the arcs bulge gives the end style, which the side check and the
// outline both need.
RecognitionItemPtr FlowchartRoundedShapeAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext&)
{
    const ShapePartVector& parts = unit.getParts();
    if (parts.size() < 4 || parts.size() > 8) {
        return RecognitionItemPtr();
    }
    LineVector lines;
    for (const ShapePart& part : parts) {
        if (hasTwoEnds(part.segment)) {
            lines.push_back(part.segment);
        }
    }
    if (!keepLongLines(lines)) {
        return RecognitionItemPtr();
    }
    // These refer into the list, so it must not change from here on.
    const Line& l0 = lines[0];
    const Line& l1 = lines[1];
    Line endA;
    Line endB;
    if (!connectLineEnds(l0, l1, endA, endB)) {
        return RecognitionItemPtr();
    }
    const PointF middleA = midpoint(endA);
    const PointF middleB = midpoint(endB);
    ShapePartVector partsA;
    ShapePartVector partsB;
    for (const ShapePart& part : parts) {
        const PointF m = midpoint(part.chord);
        // End A is tested first, so a part beyond both end lines goes to A.
        if (liesBeyond(endA, middleB, m)) {
            partsA.push_back(part);
        } else if (liesBeyond(endB, middleA, m)) {
            partsB.push_back(part);
        } else {
            const float dA = endA.squaredDistanceTo(m);
            const float dB = endB.squaredDistanceTo(m);
            // The distances are squared, so the factor 4 means more than twice as near. A side's
            // middle, say 45 from both ends, joins neither group; a part 20 from A and 70 from B
            // (1600 against 4900) joins A.
            if (dA > 4.0f * dB) {
                partsB.push_back(part);
            } else if (dB > 4.0f * dA) {
                partsA.push_back(part);
            }
        }
    }
    const EllipticArc arcA = mergePartsIntoArc(partsA);
    const EllipticArc arcB = mergePartsIntoArc(partsB);
    if (!arcA.isValid() || !arcB.isValid() || !arcFitsEndLine(arcA, endA) || !arcFitsEndLine(arcB, endB)) {
        return RecognitionItemPtr();
    }
    // An end is hollow when its arc bulges toward the opposite end.
    const bool hollowA = arcBulgesToward(arcA, middleB);
    const bool hollowB = arcBulgesToward(arcB, middleA);
    if (hollowA && hollowB) {
        return RecognitionItemPtr();
    }
    // Style 1 has both ends bulging out, 2 has B hollow and 3 has A hollow.
    const int endStyle = hollowB ? 2 : (hollowA ? 3 : 1);
    if (!checkSideLines(l0, l1, endStyle)) {
        return RecognitionItemPtr();
    }
    PointFVector outline;
    buildRoundedEndsOutline(endA, endB, arcA.getMiddlePoint(), arcB.getMiddlePoint(), endStyle, outline);
    return createRecognitionItem(unit, roundedEndsShapeType(endStyle), outline);
}

// Returns an empty outline and leaves the type Unknown on failure. The caller's lines are cut down
// to the long ones even if a later step fails.
PointFVector FlowchartRoundedShapeAnalyzer::buildOutlineFromLinesAndArcs(LineVector& lines,
                                                                        const EllipticArcVector& arcs, ShapeType& type)
{
    type = ShapeType::Unknown;
    if (arcs.size() < 2 || !keepLongLines(lines)) {
        return PointFVector();
    }
    const Line l0 = lines[0];
    const Line l1 = lines[1];
    Line endA;
    Line endB;
    if (!connectLineEnds(l0, l1, endA, endB)) {
        return PointFVector();
    }
    EllipticArcVector arcsA;
    EllipticArcVector arcsB;
    if (!splitArcsBetweenEnds(endA, endB, arcs, arcsA, arcsB)) {
        return PointFVector();
    }
    EllipticArc arcA;
    EllipticArc arcB;
    int endStyle = 0;
    // The order matters: checkRoundedEnds sets the end style that checkSideLines then reads.
    if (!checkRoundedEnds(arcsA, arcsB, endA, endB, arcA, arcB, endStyle) || !checkSideLines(l0, l1, endStyle)) {
        return PointFVector();
    }
    PointFVector outline;
    buildRoundedEndsOutline(endA, endB, arcA.getMiddlePoint(), arcB.getMiddlePoint(), endStyle, outline);
    type = roundedEndsShapeType(endStyle);
    return outline;
}

RecognitionItemPtr FlowchartRoundedShapeAnalyzer::analyzeLinesAndArcs(const PointFVector& points, LineVector& lines,
                                                                      const EllipticArcVector& arcs)
{
    ShapeType type = ShapeType::Unknown;
    const PointFVector outline = buildOutlineFromLinesAndArcs(lines, arcs, type);
    if (outline.empty()) {
        return RecognitionItemPtr();
    }
    // By now the lines hold just the two sides, so the model used for scoring omits the dropped
    // short lines but keeps all the arcs.
    return createRecognitionItem(buildPartsInfo(lines, arcs, points), type, outline);
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
