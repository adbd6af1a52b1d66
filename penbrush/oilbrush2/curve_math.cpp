// Curve geometry of the oil brush.
#include "penbrush/oilbrush2/curve_math.h"

#include <cfloat>
#include <cmath>

#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/safe_convert.h"

namespace Quill {

// Computes the geometry of quadratic curves and line segments from its arguments alone, with no
// state kept between calls. Curves are given by start, control and end point, and can be
// evaluated, cut to a part and tested for their turn. calcDividingParameter reduces its search for
// a split to a cubic and takes the first root of solveCubicEquation that lies on the curve.
Vec2 unit(const Vec2& v) { return v / std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 calcQuadBezierPoint(const Vec2& p0, const Vec2& c, const Vec2& p2, float t) {
  const float u = 1.0f - t;
  return p0 * (u * u) + c * (2.0f * t * u) + p2 * (t * t);
}

// Gives the control point of the part between parameters a and b. With a = 0 and b = 0.5 it is the
// midpoint of p0 and c, the control point of the first half.
Vec2 calcQuadBezierCtrlPoint(const Vec2& p0, const Vec2& c, const Vec2& p2, float a, float b) {
  const Vec2 first = p0 + (c - p0) * a;
  const Vec2 second = c + (p2 - c) * a;
  return second * b + first * (1.0f - b);
}

int checkStrokeDirection(const Vec2& p0, const Vec2& c, const Vec2& p2) {
  const Vec2 u = c - p0;
  const Vec2 w = p2 - c;
  const float cross = u.x * w.y - u.y * w.x;
  return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

float getLength(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 slerp(const Vec2& a, const Vec2& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f || (std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f)) return b;
  const float w = std::acos(a.dot(b) / (getLength(a) * getLength(b)));
  // Parallel vectors of different lengths pass the equality test above but have no angle, and
  // sin(w) would divide by zero.
  if (w == 0.0f) return b;
  return (a * std::sin((1.0f - t) * w) + b * std::sin(t * w)) / std::sin(w);
}

std::vector<float> solveCubicEquation(float a, float b, float c, float d) {
  std::vector<float> roots;
  if (std::fabs(a) < FLT_EPSILON) {
    if (std::fabs(b) < FLT_EPSILON) {
      roots.push_back(-d / c);
      return roots;
    }
    const float disc = c * c - 4.0f * b * d;
    if (disc < 0) return roots;
    roots.push_back((std::sqrt(disc) - c) / (2.0f * b));
    roots.push_back((-c - std::sqrt(disc)) / (2.0f * b));
    return roots;
  }
  // Substituting t = x - b / (3a) removes the square term, leaving x^3 + px + q; each root gets
  // the shift taken off again.
  const float p = (3.0f * a * c - b * b) / (3.0f * a * a);
  const float q = (2.0f * b * b * b - 9.0f * a * b * c + 27.0f * a * a * d) / (27.0f * a * a * a);
  const float disc = p * p * p / 27.0f + q * q / 4.0f;
  const float shift = b / (3.0f * a);
  if (std::fabs(disc) < FLT_EPSILON) {
    roots.push_back(2.0f * std::cbrt(-q / 2.0f) - shift);
  } else if (disc > FLT_EPSILON) {
    roots.push_back(std::cbrt(-q / 2.0f + std::sqrt(disc)) + std::cbrt(-q / 2.0f - std::sqrt(disc)) - shift);
  } else {
    // A negative disc implies a negative p, so the square roots are real. The roots in x sum to
    // zero, which gives the middle one: t^3 - t yields 1, 0, -1.
    const float r = 2.0f * std::sqrt(-p / 3.0f);
    const float phi = std::acos((3.0f * q / (2.0f * p)) * std::sqrt(-3.0f / p)) / 3.0f;
    const float third = 4.0f * static_cast<float>(M_PI) / 3.0f;
    roots.push_back(r * std::cos(phi) - shift);
    roots.push_back(-r * std::cos(phi) - r * std::cos(phi - third) - shift);
    roots.push_back(r * std::cos(phi - third) - shift);
  }
  return roots;
}

float calcDividingParameter(const Vec2& p0, const Vec2& c, const Vec2& p2) {
  const Vec2 u = c - p0;
  const Vec2 w = p2 - c;
  const Vec2 wu = w - u;
  const float uu = u.dot(u);
  const float wdu = w.dot(u);
  // The cubic is -|u|^2 at 0 and |w|^2 at 1, so a root lies between. Evenly spaced points on a
  // line give 0.5; coinciding points give NaN and reach the fallback.
  for (float root : solveCubicEquation(wu.dot(wu), 3.0f * (wdu - uu), 3.0f * uu - wdu, -uu))
    if (root >= 0.0f && root <= 1.0f) return root;
  return 0.5f;
}

int calcSegmentsNumber(float distance, float cosine) {
  // Distance 95 and cosine 0.5 give 3 + 6.28, cut to 9. A cosine rounded past 1 makes acos NaN and
  // adds nothing.
  const float lengthPart = std::trunc(distance / 30.0f);
  const float angle = 6.0f * std::acos(cosine);
  const float anglePart = std::isnan(angle) ? 0.0f : angle;
  platform_log::print(ANDROID_LOG_DEBUG, kGLTag, "SegmentCount = %d, distance = %f, angle = %f",
                      SaturatedInt(lengthPart), distance, angle);
  const float n = std::trunc(lengthPart + anglePart);
  if (!(n >= 1.0f)) return 1;
  return n > 20.0f ? 20 : static_cast<int>(n);
}

float checkIntersectLine(const Vec4& a, const Vec4& b, const Vec4& c, const Vec4& d, Vec4* x) {
  const float rx = b.x - a.x, ry = b.y - a.y;
  const float sx = d.x - c.x, sy = d.y - c.y;
  const float den = rx * sy - sx * ry;
  const float u = (rx * (a.y - c.y) - ry * (a.x - c.x)) / den;
  const float t = (sx * (a.y - c.y) - sy * (a.x - c.x)) / den;
  // Written so that a NaN (parallel segments) also counts as no crossing.
  if (!(u >= 0.0f && u <= 1.0f && t >= 0.0f && t <= 1.0f)) return 0.0f;
  *x = Vec4(a.x + t * rx, a.y + t * ry, a.z + t * (b.z - a.z), a.w + t * (b.w - a.w));
  const float toC = std::hypot(c.x - x->x, c.y - x->y);
  const float toD = std::hypot(d.x - x->x, d.y - x->y);
  // The share of c-d before the crossing. A crossing exactly at c also returns 0, like no
  // crossing, but then x has been written.
  return toC / (toC + toD);
}

}  // namespace Quill
