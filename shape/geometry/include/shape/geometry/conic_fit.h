// Direct least-squares ellipse fit: the conic closest to the points under the constraint
// 4AC - B^2 = 1, which only ellipses satisfy.
#ifndef SHAPE_GEOMETRY_CONIC_FIT_H
#define SHAPE_GEOMETRY_CONIC_FIT_H

#include "shape/geometry/conic.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The fitted ellipse, normalised to 4AC - B^2 = 1; false (out untouched) when no ellipse fits.
bool fitConic(const PointFVector& points, Conic& out);

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_CONIC_FIT_H
