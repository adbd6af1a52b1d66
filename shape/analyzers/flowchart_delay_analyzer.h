// NRR::Recognition::SmartLines::FlowchartDelayAnalyzer recognises the D-shaped delay symbol: a flat
// end, two straight sides and one rounded end. By the number of parts it tries a short stroke of a line
// and arcs, two parallel sides with their ends, or (failing the sides) a corner of two perpendicular
// lines closed by an arc. analyzeLinesAndArcs offers the same analysis to the cylinder analysis for lines
// and arcs of several strokes.
#ifndef SHAPE_ANALYZERS_FLOWCHART_DELAY_ANALYZER_H
#define SHAPE_ANALYZERS_FLOWCHART_DELAY_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"
#include "shape/analyzers/outline_constructions.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class FlowchartDelayAnalyzer : public AnalyzerBase {
public:
    FlowchartDelayAnalyzer() : AnalyzerBase(true) {}

    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    float getThreshold(ShapeType) const override { return 0.45f; }

    // The sides-and-ends analysis on a model built from the lines and arcs and the points.
    RecognitionItemPtr analyzeLinesAndArcs(const PointFVector& points, const LineVector& lines,
                                           const EllipticArcVector& arcs);

    // Units of 2 or 3 parts: a line and a half disc, a line and two arcs, or two perpendicular lines
    // and an arc.
    RecognitionItemPtr analyzeFewParts(const RecognitionAlgorithms::ShapePartsInfo& unit);
    // Two parallel sides of similar length, the flat end line between one pair of their ends and the
    // rounded end at the other; falls back to analyzeCorner when there are no such sides.
    RecognitionItemPtr analyzeSidesAndEnds(const RecognitionAlgorithms::ShapePartsInfo& unit, LineVector lines,
                                           EllipticArcVector arcs);
    // The two longest lines perpendicular, meeting at a corner, and the longest arc joining both.
    RecognitionItemPtr analyzeCorner(const RecognitionAlgorithms::ShapePartsInfo& unit, LineVector lines,
                                     EllipticArcVector arcs);
    // The delay whose rounded end is the arc, with M the side and A the flat end line.
    RecognitionItemPtr makeDelayFromArc(const RecognitionAlgorithms::ShapePartsInfo& unit, const EllipticArc& arc,
                                        const Line& side, const Line& flatEnd);

    // The shorter length above 0.45 of the longer.
    static bool lengthsSimilar(const Line& first, const Line& second);
    // C across one of the two longest lines (17 degrees), as long as the side spacing h within 0.6 h,
    // and a fourth line, if any, under 0.6 of the longest.
    static bool checkFlatEndLine(const LineVector& lines, const Line& candidate, float spacing);
    // The smallest distance between an end of first and an end of second, and the middle of that pair.
    static float closestLineEnds(const Line& first, const Line& second, PointF& join);
    // An end of the line lies within ratio times the mean of the two lengths of an end of the arc.
    static bool lineJoinsArc(const Line& line, const EllipticArc& arc, float ratio);
    // One arc fitted through the stroke points of the unit's parts that are the given lines.
    static EllipticArcVector fitArcToLineParts(const RecognitionAlgorithms::ShapePartsInfo& unit,
                                               const LineVector& lines);
    // The lines from the third on by the end they lie beyond (or much nearer); side is -1 (end A) or +1
    // (end B) for the third line, 0 when it belongs to neither or there is none.
    static void assignLinesToEnds(const Line& endA, const Line& endB, const LineVector& lines, LineVector& linesA,
                                  LineVector& linesB, int& side);
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_FLOWCHART_DELAY_ANALYZER_H
