// Merging of the straight lines made from the strokes of a window before shafts and heads are looked
// for: a shaft drawn in two pieces, a stroke continued by another past a small gap, a retraced wing.
#ifndef SHAPE_ANALYZERS_ARROW_LINE_MERGING_H
#define SHAPE_ANALYZERS_ARROW_LINE_MERGING_H

#include <vector>

#include "shape/analyzers/arrows_analysis_params.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

// Copies lines into merged (empty on entry) and joins, first, lines that continue each other end to
// end and then lines that lie on top of each other. True when merged is not empty.
bool mergeLines(const std::vector<Line>& lines, std::vector<Line>& merged, const ArrowsAnalysisParams& params);

// The one line that replaces two. Touching lines give the line from the far end of one to the far
// end of the other; otherwise a line through (nearly) the shorter line's middle, turned toward the
// longer line's direction by a normal weight of their length ratio (deviation sigma, mean mu), and
// clipped to the box of the four end points.
Line mergeLinePair(const Line& first, const Line& second, bool touching, float sigma, float mu);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_ARROW_LINE_MERGING_H
