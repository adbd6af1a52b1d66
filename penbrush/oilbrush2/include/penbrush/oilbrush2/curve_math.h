// The oil brush's small curve geometry: quadratic Bezier points and split control points, turning
// direction, spherical interpolation of normals, the real roots of a cubic, the parameter nearest to a
// control point, adaptive segment counts and segment crossings.
#ifndef PENBRUSH_OILBRUSH2_CURVE_MATH_H
#define PENBRUSH_OILBRUSH2_CURVE_MATH_H

#include <vector>

#include "platform/penengine/quill_math.h"

namespace Quill {

using Vec2 = Vector2<float>;
using Vec4 = Vector4<float>;

// v divided by its length (non-finite for a zero vector).
Vec2 unit(const Vec2& v);
// The normal (d.y, -d.x) of a direction.
inline Vec2 normalOf(const Vec2& d) { return Vec2(d.y, -d.x); }

// B(t) = (1 - t)^2 P0 + 2t(1 - t) C + t^2 P2.
Vec2 calcQuadBezierPoint(const Vec2& p0, const Vec2& c, const Vec2& p2, float t);
// b * lerp(C, P2, a) + (1 - b) * lerp(P0, C, a): with (0, t) the control point of the part [0, t], with
// (t, 1) that of [t, 1].
Vec2 calcQuadBezierCtrlPoint(const Vec2& p0, const Vec2& c, const Vec2& p2, float a, float b);
// Sign (1, -1, 0) of (C - P0) x (P2 - C).
int checkStrokeDirection(const Vec2& p0, const Vec2& c, const Vec2& p2);
float getLength(const Vec2& v);
Vec2 slerp(const Vec2& a, const Vec2& b, float t);
// Real roots of a t^3 + b t^2 + c t + d, in the order of the closed-form cases.
std::vector<float> solveCubicEquation(float a, float b, float c, float d);
// The parameter of the curve point nearest to C: the first root in [0, 1], or 0.5.
float calcDividingParameter(const Vec2& p0, const Vec2& c, const Vec2& p2);
// Segments of a curve of this length whose end normals have this cosine: 1 to 20.
int calcSegmentsNumber(float distance, float cosine);
// Crossing of the segments AB and CD (x and y only): 0 when they do not cross, else the crossing's
// relative position from C to D; X receives the crossing point.
float checkIntersectLine(const Vec4& a, const Vec4& b, const Vec4& c, const Vec4& d, Vec4* x);

}  // namespace Quill

#endif  // PENBRUSH_OILBRUSH2_CURVE_MATH_H
