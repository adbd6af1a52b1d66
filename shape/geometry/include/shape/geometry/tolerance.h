// Tolerances that decide when two coordinates count as equal. They are namespace-scope constants with
// internal linkage, so every source file that includes this header has its own copy, ready before any
// code of the library runs.
#ifndef SHAPE_GEOMETRY_TOLERANCE_H
#define SHAPE_GEOMETRY_TOLERANCE_H

#include <cfloat>

namespace NRR {

// Absolute, never relative to the size of the values compared.
const float FloatTolerance = 5.0f * FLT_EPSILON;     // 5.9604645e-7
const double DoubleTolerance = 5.0 * DBL_EPSILON;   // 1.1102230246251565e-15

// The looser and the tighter double tolerances that some curve routines use.
const double LooseDoubleTolerance = 2.220446049250313e-11;
const double TightDoubleTolerance = 2.220446049250313e-16;

}  // namespace NRR

#endif  // SHAPE_GEOMETRY_TOLERANCE_H
