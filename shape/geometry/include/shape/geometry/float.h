// NRR::Float: a float whose only property is tolerant equality. Coordinates of strokes carry rounding
// from many float operations, so two points are "the same" when they differ by less than a fixed
// absolute tolerance.
#ifndef SHAPE_GEOMETRY_FLOAT_H
#define SHAPE_GEOMETRY_FLOAT_H

#include <cmath>

#include "shape/geometry/tolerance.h"

namespace NRR {

class Float {
public:
    Float(float v = 0.0f) : value(v) {}  // NOLINT: implicit on purpose, so floats compare as Float

    // Equal when exactly equal (which also makes two equal infinities equal) or closer than the
    // tolerance (strict); NaN equals nothing.
    static bool compare(float a, float b) { return a == b || std::fabs(a - b) < FloatTolerance; }

    bool operator==(const Float& other) const { return compare(value, other.value); }
    bool operator!=(const Float& other) const { return !compare(value, other.value); }

    float get() const { return value; }

    float value;
};

// Tolerant equality of one coordinate, per coordinate type.
inline bool tolerantEqual(float a, float b) { return Float::compare(a, b); }
inline bool tolerantEqual(const Float& a, const Float& b) { return a == b; }
inline bool tolerantEqual(double a, double b) { return a == b || std::fabs(a - b) < DoubleTolerance; }

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_FLOAT_H
