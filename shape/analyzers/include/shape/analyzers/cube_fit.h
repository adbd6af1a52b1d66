// The fit of an obliquely seen cube to 9 to 20 straight segments: three direction groups of three
// parallel edges (collinear pieces merged), the central vertex where the three middle edges meet, and
// the outline vertices; the result is the front face as a parallelogram and the end of the depth edge.
#ifndef SHAPE_ANALYZERS_CUBE_FIT_H
#define SHAPE_ANALYZERS_CUBE_FIT_H

#include <vector>

#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {

struct FootDistance {
    float distance;  // from the point to the foot of its perpendicular on the line
    bool onSegment;  // the foot lies on the segment
};

// The perpendicular from p onto the line's infinite line; an infinite p meets the invalid line.
FootDistance footDistance(const Line& line, const PointF& p);

// On success out becomes O + a, O, O + b, O + a + b (the front face, O the central vertex) and
// O + depth; on failure out is left as it was.
bool fitCube(const std::vector<Line>& lines, PointFVector& out);

}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_ANALYZERS_CUBE_FIT_H
