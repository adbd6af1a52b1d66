// Float-to-int conversions of the stamp brushes that stay defined for every float: a stamp's radius,
// an opacity or a stamp count may be NaN or far beyond int when a pen is given a NaN or infinite size or
// coordinate, and a plain conversion of such a value is undefined behaviour.
#ifndef PENBRUSH_FRAMEWORK_SAFE_CONVERT_H
#define PENBRUSH_FRAMEWORK_SAFE_CONVERT_H

#include <climits>
#include <cmath>

namespace Quill {

// The whole part of v (truncated towards 0): `ifNaN` for NaN, INT_MIN or INT_MAX past the ends of int.
inline int SaturatedInt(double v, int ifNaN = 0) {
  if (std::isnan(v)) return ifNaN;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

// The whole part of a stamp radius, as the point offset of a stamp GL object records it: a NaN radius
// (from a NaN size, which SetSize stores) counts as the radius of size 0; beyond 2^24, where floats no
// longer hold every integer, it stays at 2^24, far beyond any stamp that can be drawn.
inline float TruncatedRadius(float r) {
  constexpr float kLimit = 16777216.0f;
  if (std::isnan(r)) return 0.0f;
  return std::trunc(std::fmin(kLimit, std::fmax(-kLimit, r)));
}

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_SAFE_CONVERT_H
