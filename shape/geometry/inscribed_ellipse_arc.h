// Samples of the ellipse inscribed in a parallelogram, between two polar angles: the curved outline of
// the pie shape.
#ifndef SHAPE_GEOMETRY_INSCRIBED_ELLIPSE_ARC_H
#define SHAPE_GEOMETRY_INSCRIBED_ELLIPSE_ARC_H

#include "shape/geometry/point_vector.h"

namespace NRR {

// steps + 1 points at the absolute polar angles start + i * (end - start) / steps about the centre of the
// parallelogram p0, p1, p2 (, p3); empty for no steps, fewer than four corners or a degenerate one.
PointFVector sampleInscribedEllipseArc(const PointFVector& corners, float start, float end, unsigned steps);

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_INSCRIBED_ELLIPSE_ARC_H
