// Straight lines through index ranges of a stroke: a range counts as a line only when a line explains
// it better than a corner or an arc does.
#ifndef SHAPE_GEOMETRY_LINE_RANGE_FIT_H
#define SHAPE_GEOMETRY_LINE_RANGE_FIT_H

#include "shape/geometry/fit_params.h"
#include "shape/geometry/line.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The segment between the projections of the range's ends onto the fitted line, or the invalid line.
// A last index at or below the first wraps (first == last: the whole closed stroke and its first point
// again). stats (when given) receives the squared chord length, the largest and the mean squared
// distance to the line.
Line fitLineOrArc(const LineArcFitParams& params, const PointFVector& points, unsigned first, unsigned last,
                  float* stats = nullptr);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_LINE_RANGE_FIT_H
