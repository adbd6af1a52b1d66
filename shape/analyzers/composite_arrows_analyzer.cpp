// The composite arrows analyzer: line extraction and the two passes over the window.
#include "shape/analyzers/composite_arrows_analyzer.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "arrow_analyzers.h"
#include "arrow_line_merging.h"
#include "arrow_pairing.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

namespace {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;

// The two lines that replace a curved part, cut at the arc's middle point (mode 1) or at the point of
// the unit's stroke farthest from the part's chord (mode 0).
void cutCurvedPart(const ShapePartsInfo& unit, const ShapePart& part, int mode, Line& first, Line& second)
{
    const PointF& start = part.arc.getStartPoint();
    const PointF& end = part.arc.getEndPoint();
    // The arc's middle is the default cut. Mode 0 keeps it too when the unit has no points, an
    // index is negative or the index found is out of range.
    PointF cut = part.arc.getMiddlePoint();
    if (mode == 0) {
        const PointFVector& points = unit.getPoints();
        if (!points.empty() && part.firstIndex >= 0 && part.lastIndex >= 0) {
            const unsigned index = Line::farthestPointIndex(part.chord, points, static_cast<unsigned>(part.firstIndex),
                                                            static_cast<unsigned>(part.lastIndex));
            if (index < points.size()) {
                cut = points[index];
            }
        }
    }
    // Both lines share the cut point and follow the arc's direction, so the second starts where
    // the first ends.
    first = Line(start, cut);
    second = Line(cut, end);
}

}  // namespace

// The order of this list is a priority, since matchArrow() stops at the first analyzer that yields
// a shape. A type the context does not ask for gets no analyzer at all.
CompositeArrowsAnalyzer::ArrowAnalyzerList CompositeArrowsAnalyzer::enabledArrowAnalyzers(const RecognitionContext& context)
{
    ArrowAnalyzerList analyzers;
    if (context.shouldRecognize(ShapeType::Arrow)) {
        analyzers.push_back(boost::make_shared<ArrowAnalyzers::CompositeArrowAnalyzer>());
    }
    if (context.shouldRecognize(ShapeType::DoubleArrow)) {
        analyzers.push_back(boost::make_shared<ArrowAnalyzers::CompositeDoubleArrowAnalyzer>());
    }
    if (context.shouldRecognize(ShapeType::LeftArrow_Fusion)) {
        analyzers.push_back(boost::make_shared<ArrowAnalyzers::CompositeLeftArrowAnalyzer>());
    }
    if (context.shouldRecognize(ShapeType::LeftRightArrow_Fusion)) {
        analyzers.push_back(boost::make_shared<ArrowAnalyzers::CompositeLeftRightArrowAnalyzer>());
    }
    return analyzers;
}

// Yields null when no arrow type is enabled, when the window has too many parts or when neither
// pass matches. Otherwise the item holds one candidate per successful pass, so two at most.
RecognitionItemPtr CompositeArrowsAnalyzer::analyze(const std::vector<ShapePartsInfo>& window,
                                                    const RecognitionContext& context)
{
    const ArrowAnalyzerList analyzers = enabledArrowAnalyzers(context);
    if (analyzers.empty()) {
        return RecognitionItemPtr();
    }
    const ArrowsAnalysisParams params;
    ShapeInfo result;
    const RecognitionItemPtr item = boost::make_shared<RecognitionItem>();

    std::size_t partCount = 0;
    for (const ShapePartsInfo& unit : window) {
        partCount += unit.hasParts() ? unit.getParts().size() : 0;
    }
    // Checked before any geometry, because extractLines() compares each curved part with the parts
    // of the whole window and the work grows quickly with their number.
    if (partCount > params.maxParts) {
        return RecognitionItemPtr();
    }

    std::vector<Line> lines;
    std::vector<Line> splitLines;
    std::vector<Line> mergedLines;
    std::vector<Line> shafts;
    std::vector<ArrowHead> heads;
    // Pass 1 cuts curves at the arc's middle, pass 2 at the drawn point farthest from the chord.
    for (int mode : {1, 0}) {
        // The vectors are shared by both passes. Without clearing, the lines and heads of the
        // first cut would mix with those of the second.
        lines.clear();
        splitLines.clear();
        mergedLines.clear();
        shafts.clear();
        heads.clear();
        if (!extractLines(window, lines, splitLines, params, mode)) {
            // Without lines (or with a loop) the other cut finds nothing either.
            break;
        }
        // Each step fills the input of the next, so the short-circuit order is required. The
        // search for heads also receives splitLines, which tells it which lines came from a cut
        // curve.
        if (mergeLines(lines, mergedLines, params) && findShaftsAndHeads(mergedLines, shafts, heads, splitLines, params) &&
            matchArrow(analyzers, shafts, heads, result)) {
            item->add(result);
        }
    }
    if (item->getShapeInfos().empty()) {
        return RecognitionItemPtr();
    }
    // Equal relevances keep the order of the passes.
    std::stable_sort(item->getShapeInfos().begin(), item->getShapeInfos().end(), RecognitionItem::relevanceGreater);
    return item;
}

// Flat parts become their chords and rounder ones two lines each. The cut halves go into both
// lines and splitLines. False means that no line came out or that the window contains a loop.
bool CompositeArrowsAnalyzer::extractLines(const std::vector<ShapePartsInfo>& window, std::vector<Line>& lines,
                                           std::vector<Line>& splitLines, const ArrowsAnalysisParams& params, int mode)
{
    std::vector<ShapePart> curved;
    for (const ShapePartsInfo& unit : window) {
        if (!unit.hasParts()) {
            continue;
        }
        for (const ShapePart& part : unit.getParts()) {
            if (!part.chord.isValid()) {
                continue;
            }
            // Flat parts are collected first and curved ones set aside, because the loop test
            // below needs the longest flat line before any halves are added.
            if (part.isFlatterThan(params.flatnessThreshold)) {
                lines.push_back(part.chord);
            } else {
                curved.push_back(part);
            }
        }
    }
    const float longest = longestLine(lines).length;
    for (const ShapePart& part : curved) {
        const EllipticArc& arc = part.arc;
        // A part is a loop when it both sweeps far and is long compared with the longest flat
        // line. A small curl passes, while one real loop rejects the whole window.
        if (arc.getEllipse().isValid() && std::fabs(arc.getSweepAngle()) > params.loopSweepAngle &&
            arc.length() > longest / params.loopLengthDivisor) {
            return false;
        }
        // The curved list holds parts without their unit, yet the cut needs that unit's points.
        // The unit is found again by comparing arcs.
        for (const ShapePartsInfo& unit : window) {
            if (!unit.hasParts()) {
                continue;
            }
            for (const ShapePart& other : unit.getParts()) {
                if (!(other.arc == arc)) {
                    continue;
                }
                Line first;
                Line second;
                cutCurvedPart(unit, other, mode, first, second);
                // Halves go to the front, so they precede the flat chords, and those of a later
                // curve precede those of an earlier one. Both vectors keep the same order of
                // halves.
                lines.insert(lines.begin(), {first, second});
                splitLines.insert(splitLines.begin(), {first, second});
            }
        }
    }
    return !lines.empty();
}

// The first analyzer that accepts, matches and builds a known shape wins. When none does, result
// is left as it was.
bool CompositeArrowsAnalyzer::matchArrow(const ArrowAnalyzerList& analyzers, const std::vector<Line>& shafts,
                                         const std::vector<ArrowHead>& heads, ShapeInfo& result)
{
    for (const boost::shared_ptr<ArrowAnalyzers::IArrowAnalyzer>& analyzer : analyzers) {
        if (!analyzer->accepts(shafts, heads) || !analyzer->match(shafts, heads)) {
            continue;
        }
        const ShapeInfo shape = analyzer->createShapeInfo(shafts, heads);
        // A construction that degenerated (a zero length divided it) is no candidate.
        if (shape.getShapeType() == ShapeType::Unknown) {
            continue;
        }
        result = shape;
        return true;
    }
    return false;
}

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
