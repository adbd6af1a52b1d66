// Circular arcs through index ranges of a stroke, and the two angle measures of a range that the arc
// tests use: the vote of its vertex angles and the angle it covers around a centre.
#ifndef SHAPE_GEOMETRY_ARC_RANGE_FIT_H
#define SHAPE_GEOMETRY_ARC_RANGE_FIT_H

#include <utility>

#include "shape/geometry/circular_arc.h"
#include "shape/geometry/fit_params.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The arc through the range's ends and its point farthest from the chord, when the points follow it
// better than a corner or a short polyline explains them; the arc through three infinite points
// otherwise. A last index below the first wraps. stats (when given) receives the squared chord length
// and the squared sagitta.
CircularArc fitEllipticArc(const ArcFitParams& params, const PointFVector& points, unsigned first, unsigned last,
                           float* stats = nullptr);

// Whether the vertex angles of the range (a last index at or below the first wraps) read as a gentle
// bend rather than straight stretches and corners; false for fewer than 7 points.
bool angleProfileInRange(const ArcAngleParams& params, const PointFVector& points, unsigned first, unsigned last);

// The direction interval (start, span) that points[first..last] sweep around c, growing
// counter-clockwise or clockwise as the walk goes; (0, 2*pi) once the walk has gone all the way round.
std::pair<float, float> angularCoverage(const PointFVector& points, unsigned first, unsigned last, const PointF& c);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_ARC_RANGE_FIT_H
