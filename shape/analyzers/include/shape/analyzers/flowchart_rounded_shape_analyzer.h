// NRR::Recognition::SmartLines::FlowchartRoundedShapeAnalyzer recognises a closed stroke of two long
// parallel sides and two rounded ends: a FlowchartTerminator when both ends bulge out, a
// FlowchartStoredData when one of them is hollow. The same shape gathered from the lines and arcs of
// several strokes is offered to the cylinder analysis through analyzeLinesAndArcs.
#ifndef SHAPE_ANALYZERS_FLOWCHART_ROUNDED_SHAPE_ANALYZER_H
#define SHAPE_ANALYZERS_FLOWCHART_ROUNDED_SHAPE_ANALYZER_H

#include "shape/analyzers/analyzer_base.h"
#include "shape/analyzers/outline_constructions.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class FlowchartRoundedShapeAnalyzer : public AnalyzerBase {
public:
    FlowchartRoundedShapeAnalyzer() : AnalyzerBase(true) {}

    // At most one candidate, for a unit of 4 to 8 parts.
    RecognitionItemPtr analyze(const RecognitionAlgorithms::ShapePartsInfo& unit,
                               const RecognitionContext& context) override;
    // 1.03 for both of its types.
    float getWeight(ShapeType type) const override;
    // 0.5 for a terminator, 0.4 for stored data.
    float getThreshold(ShapeType type) const override;

    // The shape from lines and arcs of several strokes, scored against a model of them and the points.
    // lines keeps only its long lines afterwards (also when nothing is recognised).
    RecognitionItemPtr analyzeLinesAndArcs(const PointFVector& points, LineVector& lines, const EllipticArcVector& arcs);

    // Drops, from the last line to the first, every line shorter than 0.65 of the longest; true when
    // exactly two remain.
    static bool keepLongLines(LineVector& lines);
    // Parallel within 15 degrees, spaced between 0.07 and 1 (end style 1) or 2.5 (styles 2, 3) times
    // their mean length, and lying across the axis between them.
    static bool checkSideLines(const Line& first, const Line& second, int endStyle);
    // The arc runs along the end line, is comparable in length and ends along it.
    static bool arcFitsEndLine(const EllipticArc& arc, const Line& endLine);
    // The six-point outline and its type from lines and arcs; empty when they make no such shape.
    static PointFVector buildOutlineFromLinesAndArcs(LineVector& lines, const EllipticArcVector& arcs, ShapeType& type);
    // Distance of p from the infinite line through a and b (double precision); NaN when a equals b.
    static float pointLineDistance(const PointF& a, const PointF& b, const PointF& p);
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_FLOWCHART_ROUNDED_SHAPE_ANALYZER_H
