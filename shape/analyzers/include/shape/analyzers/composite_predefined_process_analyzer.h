// NRR::Recognition::SmartLines::CompositeFlowchartPredefinedProcessAnalyzer recognises the predefined
// process symbol drawn with straight strokes: a rectangle and two inner lines parallel to one pair of
// its sides and close to them. The rectangle is left to the polygon analysis of a closed model of the
// four outer lines; the inner lines are checked against the rectangle it finds.
#ifndef SHAPE_ANALYZERS_COMPOSITE_PREDEFINED_PROCESS_ANALYZER_H
#define SHAPE_ANALYZERS_COMPOSITE_PREDEFINED_PROCESS_ANALYZER_H

#include <vector>

#include "shape/analyzers/analyzer_interfaces.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

class CompositeFlowchartPredefinedProcessAnalyzer : public ICompositeAnalyzer {
public:
    ~CompositeFlowchartPredefinedProcessAnalyzer() override = default;

    // One candidate of eight points (the rectangle's corners, then each inner line's ends on the two
    // sides it joins) with the relevance of the rectangle candidate; null otherwise.
    RecognitionItemPtr analyze(const std::vector<RecognitionAlgorithms::ShapePartsInfo>& window,
                               const RecognitionContext& context) override;

    // Joins, in place, lines of one family that continue one another: offset at most 0.34 and gap at
    // most 0.35 of the shorter one's length.
    static void mergeCollinearLines(std::vector<Line>& family);
    // The inner lines each within a third of the width (across E1) of their own side E0 or E2, both
    // between those sides, and each reaching E1 and E3 to within about 0.363 of |E0|.
    static bool checkInnerLines(const Line& e0, const Line& e1, const Line& e2, const Line& e3, const Line& inner1,
                                const Line& inner2);
};

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_COMPOSITE_PREDEFINED_PROCESS_ANALYZER_H
