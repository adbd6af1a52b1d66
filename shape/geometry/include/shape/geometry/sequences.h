// Small helpers on sequences and scalars shared by the analyzers: removal of repeated points,
// monotonicity within a tolerance, a three-way sign and a size-ratio test.
#ifndef SHAPE_GEOMETRY_SEQUENCES_H
#define SHAPE_GEOMETRY_SEQUENCES_H

#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {

// Keeps a point only when it differs (tolerantly) from the last point kept.
void removeConsecutiveDuplicates(PointFVector& polyline);

// The values at [first, end) never drop more than the tolerance below their running maximum; false
// for a range that does not fit the vector.
bool isNonDecreasing(const std::vector<float>& values, unsigned first, unsigned end, float tolerance);
// The mirror test against the running minimum.
bool isNonIncreasing(const std::vector<float>& values, unsigned first, unsigned end, float tolerance);
bool isMonotonic(const std::vector<float>& values, unsigned first, unsigned end, float tolerance);

// +1 above the tolerance, -1 below its negative, 0 otherwise (also for NaN).
int signWithTolerance(float value, float tolerance);

// Both sizes non-negative, the ratio in [0, 1], and each size at least ratio times the other.
bool areSimilarSizes(float a, float b, float ratio);

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_SEQUENCES_H
