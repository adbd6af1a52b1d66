// The line, arc and elliptic-arc analyzers of open strokes.
#include "shape/analyzers/line_arc_analyzers.h"

#include <cmath>

#include "shape_area.h"
#include "shape/analyzers/sshape_predicates.h"
#include "shape/geometry/arc_range_fit.h"
#include "shape/geometry/ellipse_range_fit.h"
#include "shape/geometry/fit_params.h"
#include "shape/geometry/line_range_fit.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;

// Proposes a line, a circular arc or an elliptic arc for one stroke unit. Each analyzer first
// turns units away by their parts, then fits a curve to a range of the unit's points and passes
// points of that curve to createRecognitionItem; an empty item means no proposal. The line
// analyzer cuts hooks off the ends before it fits, the arc analyzer leaves its fallbacks to
// fitStrokeArc, and the elliptic one sets weightFactor before it creates its item. Part indexes
// are checked against the point array before a fit uses them.
const float LineHookAngle = static_cast<float>(9.0 * M_PI / 180.0);        // 0.157079637
const float LargestEllipticSweep = static_cast<float>(315.0 * M_PI / 180.0);  // 5.497787

bool isFinite(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A straight part whose line has two finite, different end points.
bool hasStraightLine(const ShapePart& part)
{
    return part.segment.isValid() && isFinite(part.segment.p1) && isFinite(part.segment.p2);
}

// A short end part that runs back along its neighbour: at most 0.6 of its length, turned back by at
// least 180 degrees minus angle.
bool isLineEndHook(const ShapePart& end, const ShapePart& neighbour, float angle)
{
    // A curved end part is measured along its arc, while the neighbour is measured by its chord.
    // With a neighbour chord of 100 the end part may be up to 60 long.
    const float length = end.arc.isValid() ? end.arc.length() : end.chord.length();
    if (length > 0.6f * neighbour.chord.length()) {
        return false;
    }
    // For 9 degrees the limit is -0.988, so the two chords must differ in direction by 171 degrees
    // or more: 175 degrees (cosine -0.996) is a hook, 165 degrees (-0.966) is not.
    return PointF::cosAngle(end.chord.p2 - end.chord.p1, neighbour.chord.p2 - neighbour.chord.p1) <= -std::cos(angle);
}

bool isIndexOf(const PointFVector& points, int index) { return index >= 0 && static_cast<std::size_t>(index) < points.size(); }

}  // namespace

// Hooks are removed by moving start and end inward, and the line is then fitted to the points left
// between them. If that fails, a stroke of one part gets a second fit over the part's own range,
// and after that the part's segment itself may serve.
RecognitionItemPtr LineAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    if (isRefusedJoinedUnit(unit, context)) {
        return RecognitionItemPtr();
    }
    const PointFVector& points = unit.getPoints();
    const std::vector<ShapePart>& parts = unit.getParts();
    const std::size_t n = parts.size();
    int start = 0;
    int end = points.empty() ? 0 : static_cast<int>(points.size()) - 1;
    if (n >= 2) {
        std::size_t remaining = n;
        // With two straight parts both tests look at the same pair in swapped roles. The 0.6
        // length limit lets at most one of them count as a hook: for lengths 50 and 100 only the
        // first can.
        if (parts[1].segment.isValid() && isLineEndHook(parts[0], parts[1], LineHookAngle)) {
            start = parts[1].firstIndex;
            --remaining;
        }
        if (parts[n - 2].segment.isValid() && isLineEndHook(parts[n - 1], parts[n - 2], LineHookAngle)) {
            end = parts[n - 2].lastIndex + 1;  // one point past the corner
            --remaining;
        }
        // One part must remain once the hooks are taken off, so hook, line, hook passes with three
        // parts, while four parts leave at least two and are refused.
        if (remaining > 1) {
            return RecognitionItemPtr();
        }
    }
    // A corner at the stroke's last point puts end one past the array, hence the index tests on
    // both values. An empty unit stops here too, before parts[0] is read below.
    if ((start == 0 && end == 0) || n == 0 || !isIndexOf(points, start) || !isIndexOf(points, end)) {
        return RecognitionItemPtr();
    }
    const RecognitionAlgorithms::LineArcFitParams params;
    Line line = RecognitionAlgorithms::fitLineOrArc(params, points, static_cast<unsigned>(start), static_cast<unsigned>(end));
    if (!line.isValid()) {
        const ShapePart& part = parts[0];
        const bool spansStroke = part.firstIndex == 0 && part.lastIndex == static_cast<int>(points.size()) - 1;
        // A second fit makes sense only when the single part covers less than the stroke;
        // otherwise it would repeat the range that has just failed.
        if (n >= 2 || spansStroke || !isIndexOf(points, part.firstIndex) || !isIndexOf(points, part.lastIndex)) {
            return RecognitionItemPtr();
        }
        line = RecognitionAlgorithms::fitLineOrArc(params, points, static_cast<unsigned>(part.firstIndex),
                                                   static_cast<unsigned>(part.lastIndex));
        if (!line.isValid()) {
            // A stroke too short to fit (under 0.3 inch) may still be a line: its part's own.
            const float ppi = context.getPPI();
            // The resolution is compared with zero first because it is the divisor. At 96 pixels
            // per inch the limit of 0.3 inch is 28.8 pixels.
            if (ppi != 0.0f && part.segment.isValid() && !part.arc.isValid() && part.chord.length() / ppi < 0.3f) {
                line = part.segment;
            } else {
                return RecognitionItemPtr();
            }
        }
    }
    return createRecognitionItem(unit, ShapeType::Line, {line.p1, line.p2});
}

// The score is a product, so a low value of either measure pulls it down: 0.9 and 0.5 give 0.45.
// Without points or without an outline neither measure is taken and acceptScore receives 0.
ShapeInfo LineAnalyzer::computeScore(const ShapePartsInfo& stroke, ShapeType type, const PointFVector& shapePoints) const
{
    const PointFVector& points = stroke.getPoints();
    const PointFVector outline = outlineLikeStroke(stroke, type, shapePoints);
    float score = 0.0f;
    if (!points.empty() && !outline.empty()) {
        score = polylineSimilarity(points, outline) * SShape::straightnessScore(points, outline);
    }
    return acceptScore(score, type, shapePoints);
}

// Tries three fits in turn: the whole stroke, the range from the first part's start to the last
// part's end, and a circle fitted as an ellipse. A centre at the infinite point marks a failed
// fit, and ArcAnalyzer::analyze tests for that mark.
CircularArc fitStrokeArc(const ShapePartsInfo& unit)
{
    const PointFVector& points = unit.getPoints();
    if (points.size() < 4) {
        return CircularArc();
    }
    const unsigned last = static_cast<unsigned>(points.size() - 1);
    const RecognitionAlgorithms::ArcFitParams params(false);
    const CircularArc arc = RecognitionAlgorithms::fitEllipticArc(params, points, 0, last);
    const std::vector<ShapePart>& parts = unit.getParts();
    // Returns early in two cases: the first fit succeeded, or it failed and the parts give no
    // usable range for another try.
    if (!PointF::compare(arc.centre, PointF::infinitePoint()) || parts.empty() ||
        !isIndexOf(points, parts.front().firstIndex) || !isIndexOf(points, parts.back().lastIndex)) {
        return arc;
    }
    const unsigned first = static_cast<unsigned>(parts.front().firstIndex);
    const unsigned end = static_cast<unsigned>(parts.back().lastIndex);
    // If the parts already span the stroke, this fit would only repeat the first one.
    if (first != 0 || end != last) {
        const CircularArc inner = RecognitionAlgorithms::fitEllipticArc(params, points, first, end);
        if (!PointF::compare(inner.centre, PointF::infinitePoint())) {
            return inner;
        }
    }
    // The order of the two indexes is tested because a part may run across the stroke's start and
    // then have its first index above its last.
    if (parts.size() <= 2 && first <= end) {
        RecognitionAlgorithms::EllipseFitParams circleParams;
        circleParams.initForAnalyzers();
        float angles[2] = {0.0f, 0.0f};
        const Ellipse circle = RecognitionAlgorithms::fitEllipseToRange(circleParams, points, first, end, angles, true, true);
        if (circle.isValid()) {
            // The fitted angles are turned into start, middle and end points, from which the
            // circular arc is built.
            const EllipticArc on(circle, angles[0], angles[1]);
            return CircularArc(on.getStartPoint(), on.getMiddlePoint(), on.getEndPoint());
        }
    }
    return arc;
}

RecognitionItemPtr ArcAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    // The test for empty parts has to come before the calls to front() below.
    if (isRefusedJoinedUnit(unit, context) || unit.getParts().empty() || unit.isClosed()) {
        return RecognitionItemPtr();
    }
    if (unit.getParts().size() == 1 && hasStraightLine(unit.getParts().front())) {
        return RecognitionItemPtr();  // a single straight part is no arc
    }
    CircularArc arc = fitStrokeArc(unit);
    if (PointF::compare(arc.centre, PointF::infinitePoint())) {
        return RecognitionItemPtr();
    }
    // Normalizing comes before the item is created because the item's points are read from the
    // arc.
    arc.normalizeThroughPoint();
    return createRecognitionItem(unit, ShapeType::Arc, {arc.start, arc.middle, arc.end, arc.centre});
}

// A single part supplies its own arc without a new fit. Two to four parts are fitted together as
// one ellipse, provided enough of their length is curved.
RecognitionItemPtr EllipticArcAnalyzer::analyze(const ShapePartsInfo& unit, const RecognitionContext& context)
{
    const std::vector<ShapePart>& parts = unit.getParts();
    if (isRefusedJoinedUnit(unit, context) || parts.empty() || parts.size() > 4) {
        return RecognitionItemPtr();
    }
    EllipticArc arc;
    if (parts.size() == 1) {
        arc = parts.front().arc;
    } else {
        float arcLength = 0.0f;
        float lineLength = 0.0f;
        for (const ShapePart& part : parts) {
            if (part.arc.isValid()) {
                arcLength += part.arc.length();
            } else if (hasStraightLine(part)) {
                lineLength += part.segment.length();
            }
        }
        // Arcs of 40 beside lines of 60 give 0.4 and pass; 20 beside 80 gives 0.2 and fails. Parts
        // that are neither count in neither sum. The negated comparison also refuses the NaN that
        // 0/0 yields when both sums are zero.
        if (!(arcLength / (arcLength + lineLength) > 0.3f)) {
            return RecognitionItemPtr();
        }
        const PointFVector& points = unit.getPoints();
        if (points.size() < 3) {
            return RecognitionItemPtr();
        }
        RecognitionAlgorithms::EllipseFitParams params;
        params.initForAnalyzers();
        float angles[2] = {0.0f, 0.0f};
        const Ellipse ellipse = RecognitionAlgorithms::fitEllipseToRangeChecked(
            params, points, 0, static_cast<unsigned>(points.size() - 1), angles, true);
        if (!ellipse.isEllipse()) {
            return RecognitionItemPtr();
        }
        arc = EllipticArc(ellipse, angles[0], angles[1]);
    }
    // Nearly closed ellipses are left to the analyzers of closed shapes.
    if (!arc.isValid() || std::fabs(arc.getSweepAngle()) > LargestEllipticSweep) {
        return RecognitionItemPtr();
    }
    // Assigned only once the arc has passed its tests, and before the item is created, so that the
    // member already matches this arc by then.
    weightFactor = SShape::ellipticArcEccentricityScore(arc);
    return createRecognitionItem(unit, ShapeType::Elliptic_Arc, arc.boundingPolygon());
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
