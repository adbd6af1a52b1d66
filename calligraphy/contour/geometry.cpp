// The contour engine's point records and stateless geometry routines.
#include "calligraphy/contour/geometry.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Shared answer for lines that do not meet and for bad segment indexes; width and pressure are
// zero.
ssTagPOINTf noPointF() { return {float(kNoPointCoord), float(kNoPointCoord), 0.0f, 0.0f}; }

// The squares are summed in double, so large float coordinates neither overflow nor lose digits
// before the root; only the result is narrowed.
float len2(float x, float y) { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y)); }

// Measures to the endless line through a and b, not to the segment between them. A vertical line
// has no slope and is answered from x alone. Example: p (0,5), a (0,0), b (4,3) gives k = 0.75 and
// 5 / 1.25 = 4.
float distToLine(float px, float py, float ax, float ay, float bx, float by) {
  if (ax == bx) return std::fabs(px - ax);
  const float k = (by - ay) / (bx - ax);
  return std::fabs(py - k * px + k * ax - ay) / std::sqrt(1.0f + k * k);
}

// Zero for parallel vectors or a zero vector; otherwise the sign tells to which side of u the
// vector v turns.
float cross(float ux, float uy, float vx, float vy) { return ux * vy - uy * vx; }

// The two offsets have opposite signs, or one is zero, exactly when the coordinate lies between
// the corners, so the corners may come in either order and the edges count as inside.
bool inBox(float x, float y, const ssTagPOINTf& p0, const ssTagPOINTf& p1) {
  return (x - p0.x) * (x - p1.x) <= 0.0f && (y - p0.y) * (y - p1.y) <= 0.0f;
}

// Gives the angle between the sides pa and pb, opposite ab. Sides 3, 4 and 5 give acos(0), a right
// angle. Both pa and pb must be non-zero, since they form the divisor.
float lawOfCosines(float pa, float pb, float ab) {
  return std::acos((pb * pb + pa * pa - ab * ab) / (2.0f * pa * pb));
}

// Scales about (cx, cy) and touches x and y only, so widths and pressures keep their size. The
// cast goes to the coordinate's own type, which is why integer points ask for rounding: centre 10,
// point 13 and scale 1.5 give 14.5, stored as 15 instead of being cut to 14.
template <typename P>
void zoomAll(P* points, int n, float cx, float cy, double scale, bool round) {
  for (int i = 0; i < n; ++i) {
    const double x = cx + (points[i].x - double(cx)) * scale;
    const double y = cy + (points[i].y - double(cy)) * scale;
    points[i].x = static_cast<decltype(points[i].x)>(round ? std::round(x) : x);
    points[i].y = static_cast<decltype(points[i].y)>(round ? std::round(y) : y);
  }
}

}  // namespace

float maxx(float a, float b) { return a >= b ? a : b; }
float minn(float a, float b) { return a <= b ? a : b; }

// Normalizes in place and returns the former length. A zero vector returns 0 and leaves NaN in
// both components, so callers must test the length before using the direction.
float normalizeVec2(float* x, float* y) {
  const float l = len2(*x, *y);
  *x /= l;
  *y /= l;
  return l;
}

// Unlike normalizeVec2, a zero vector stays zero and the result is 1, so no NaN arises; the return
// value therefore cannot tell a zero vector from a unit one.
float HBLib_normalizeVec2(float* x, float* y) {
  const float l = len2(*x, *y);
  if (l == 0.0f) return 1.0f;
  *x /= l;
  *y /= l;
  return l;
}

// The direction runs from a to b and the result is their distance; coincident points follow
// normalizeVec2's zero rule.
float CalNormalizedVector(float* outX, float* outY, ssTagPOINT a, ssTagPOINT b) {
  *outX = float(b.x - a.x);
  *outY = float(b.y - a.y);
  return normalizeVec2(outX, outY);
}

float HBLib_CalNormalizedVector(float* outX, float* outY, Point2i a, Point2i b) {
  *outX = float(b.x - a.x);
  *outY = float(b.y - a.y);
  return HBLib_normalizeVec2(outX, outY);
}

void swap2f(float* a, float* b) {
  const float t = *a;
  *a = *b;
  *b = t;
}

// A quarter turn that takes (1,0) to (0,1). The inputs are passed by value, so the outputs may be
// the same variables.
void OrthoVec2f(float* outX, float* outY, float x, float y) {
  *outX = -y;
  *outY = x;
}

Point2f HBLib_OrthoVector2f(Point2f v) { return {-v.y, v.x}; }
Point2f HBLib_NormalizedVector2f(Point2f v) {
  HBLib_normalizeVec2(&v.x, &v.y);
  return v;
}
float CalLengthVec2f(float x, float y) { return len2(x, y); }
float HBLib_CalVector2fLength(Point2f v) { return len2(v.x, v.y); }
float HBLib_L2(Point2f v) { return len2(v.x, v.y); }
Point2f HBLib_SubVector2f(Point2f a, Point2f b) { return {a.x - b.x, a.y - b.y}; }
Point2f HBLib_AddVector2f(Point2f a, Point2f b) { return {a.x + b.x, a.y + b.y}; }
Point2f ScaleVector2f(Point2f v, float s) { return {v.x * s, v.y * s}; }
float HBLib_DotVector2f(Point2f a, Point2f b) { return a.x * b.x + a.y * b.y; }
double dotVector(stVector u, stVector v) { return double(u.x) * v.x + double(u.y) * v.y; }
double lengthOfVector(stVector v) { return std::sqrt(dotVector(v, v)); }
// Both vectors need a length, because a zero one makes this 0 / 0.
double cosOfTwoVectorAngle(stVector u, stVector v) {
  return dotVector(u, v) / (lengthOfVector(u) * lengthOfVector(v));
}

// Direction 1 turns by the angle and any other value turns back by it, so a call with 1 followed
// by one with 0 restores the vector apart from rounding.
void RotateVector(float* x, float* y, float cosA, float sinA, int direction) {
  // Both results need both old components, so they are copied before x is overwritten.
  const float x0 = *x, y0 = *y;
  if (direction == 1) {
    *x = x0 * cosA - y0 * sinA;
    *y = y0 * cosA + x0 * sinA;
  } else {
    *x = x0 * cosA + y0 * sinA;
    *y = y0 * cosA - x0 * sinA;
  }
}

// t is not limited to 0..1; values outside extend the line past a or b.
float HBLib_Flerp(float a, float b, float t) { return a + (b - a) * t; }
// The upper bound is applied last, so it wins if lo is greater than hi.
int ClampInt(int v, int lo, int hi) {
  const int m = v > lo ? v : lo;
  return m < hi ? m : hi;
}
// Halves go upwards, towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2, where
// std::round would give -3.
int floatToInt(float x) { return static_cast<int>(std::floor(x + 0.5f)); }

// Both 0 and a full turn are left as they are, so the range is closed at both ends. The input must
// be finite, since stepping from infinity never ends.
float HBLib_convertAngleTo0_360(float a) {
  while (a < 0.0f) a += kTwoPi;
  while (a > kTwoPi) a -= kTwoPi;
  return a;
}

// Moves the last quarter of the turn below zero, so directions on either side of 0 become
// neighbours: 300 degrees becomes -60, and 270 itself becomes -90.
float HBLib_convertAngleToNegative90_270(float a) {
  a = HBLib_convertAngleTo0_360(a);
  if (a >= 3.0f * kPi / 2.0f && a <= kTwoPi) a -= kTwoPi;
  return a;
}

// std::atan2 answers between minus and plus half a turn, hence the wrap. A zero vector gives 0.
float HBLib_Vec2iOrientation(Point2i v) {
  return HBLib_convertAngleTo0_360(std::atan2(float(v.y), float(v.x)));
}
float HBLib_LineOrientation(Line l) {
  return HBLib_Vec2iOrientation({l.end.x - l.start.x, l.end.y - l.start.y});
}

// The division by the length leaves the angle unchanged, but makes a zero vector give NaN, unlike
// HBLib_Vec2iOrientation.
float get_rad(ssTagPOINT v) {
  const float l = len2(float(v.x), float(v.y));
  float a = std::atan2(v.y / l, v.x / l);
  if (a < 0.0f) a += kTwoPi;
  return a;
}

// Returns the ellipse parameter t of the form (a cos t, b sin t), not the geometric angle:
// dividing by the half-axes first maps the ellipse to a circle. With a = 2, b = 1 and p = (2,1) it
// gives 45 degrees, while the point itself lies at about 26.6. p must be in the ellipse's own
// frame.
float get_rad_ellipse(ssTagPOINT p, float a, float b) {
  float r = std::atan2(p.y / b, p.x / a);
  if (r < 0.0f) r += kTwoPi;
  return r;
}

float get_rad_ellipse_f(stPointf p, float a, float b) {
  float r = std::atan2(p.y / b, p.x / a);
  if (r < 0.0f) r += kTwoPi;
  return r;
}

// Only the position is a difference; width and pressure are taken over from a.
ssTagPOINT subPoint(ssTagPOINT a, ssTagPOINT b) { return {a.x - b.x, a.y - b.y, a.width, a.pressure}; }
stPointf POINT_2_POINT_F(ssTagPOINT p) { return {float(p.x), float(p.y)}; }
// The casts cut towards zero, so -1.7 becomes -1, and width and pressure start at zero.
ssTagPOINT POINT_F_2_POINT(stPointf p) { return {int32_t(p.x), int32_t(p.y), 0.0f, 0.0f}; }
ssTagPOINTf rtbPOINT_rtbPOINTf(ssTagPOINT p) { return {float(p.x), float(p.y), p.width, p.pressure}; }
ssTagPOINT rtbPOINTf_rtbPOINT(ssTagPOINTf p) { return {int32_t(p.x), int32_t(p.y), p.width, p.pressure}; }

// The squares need 64 bits: an offset of 50,000 squares to 2.5 billion, past a 32-bit int.
float get_Distance(ssTagPOINT a, ssTagPOINT b) {
  const long long dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(float(dx * dx + dy * dy));
}
float get_DistancePoint2s(Point2S_ a, Point2S_ b) { return len2(float(a.x - b.x), float(a.y - b.y)); }
float HBLib_get_Distance(Point2i a, Point2i b) { return len2(float(a.x - b.x), float(a.y - b.y)); }
float HBLib_get_Distance(Point2f a, Point2f b) { return len2(a.x - b.x, a.y - b.y); }

bool pointsEqual(ssTagPOINT a, ssTagPOINT b) { return a.x == b.x && a.y == b.y; }
bool IsSamePoint(ssTagPOINTf a, ssTagPOINTf b) {
  return std::fabs(double(a.x) - b.x) >= 0.001 || std::fabs(double(a.y) - b.y) >= 0.001;
}
bool IsSamePoint(ssTagPOINT a, ssTagPOINT b) { return a.x != b.x || a.y != b.y; }

// The angle at p in the triangle p, a, b; p must differ from both a and b, or a side length in the
// divisor is zero.
float get_Alpha(ssTagPOINT p, ssTagPOINT a, ssTagPOINT b) {
  return lawOfCosines(get_Distance(p, a), get_Distance(p, b), get_Distance(a, b));
}
float HBLib_get_Alpha(Point2i p, Point2i a, Point2i b) {
  return lawOfCosines(HBLib_get_Distance(p, a), HBLib_get_Distance(p, b), HBLib_get_Distance(a, b));
}

float get_distance_toline(ssTagPOINT p, ssTagPOINT a, ssTagPOINT b) {
  return distToLine(float(p.x), float(p.y), float(a.x), float(a.y), float(b.x), float(b.y));
}
float get_distance_toline(ssTagPOINTf p, ssTagPOINTf a, ssTagPOINTf b) {
  return distToLine(p.x, p.y, a.x, a.y, b.x, b.y);
}
float get_distance_toline(ssTagPOINTf p, ssTagPOINTf a, ssTagPOINT b) {
  return distToLine(p.x, p.y, a.x, a.y, float(b.x), float(b.y));
}
float HBLib_get_distance_toline(Point2i p, Point2i a, Point2i b) {
  return distToLine(float(p.x), float(p.y), float(a.x), float(a.y), float(b.x), float(b.y));
}

// For a sloped line the sign is positive when p.y exceeds the line's y at p.x, whichever way a and
// b are ordered. For a vertical line the sign depends on that order, so swapping a and b flips it.
float get_directional_distance_toline(ssTagPOINTf p, ssTagPOINTf a, ssTagPOINTf b) {
  if (a.x == b.x) return (a.x - p.x) * (a.y < b.y ? 1.0f : -1.0f);
  const float k = (b.y - a.y) / (b.x - a.x);
  return (p.y - k * p.x + k * a.x - a.y) / std::sqrt(1.0f + k * k);
}

// Parallelogram area divided by base length, so vertical lines need no case of their own.
// Measuring from end instead of start gives the same area. The line must have a length.
float get_P_L_Distance(stLinef l, ssTagPOINTf p) {
  const float dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
  return std::fabs(cross(dx, dy, p.x - l.end.x, p.y - l.end.y)) / len2(dx, dy);
}

// This is the distance multiplied by the length of the base, so results compare directly only for
// bases of equal length; calAbsolutePointDistanceToLine does the division.
float calPointDistanceToLine(float x1, float y1, float x2, float y2, float x3, float y3) {
  return std::fabs(cross(x2 - x1, y2 - y1, x3 - x1, y3 - y1));
}
// Example: base (0,0) to (4,0) and third point (1,3) give a cross product of 12, divided by 4 for
// a distance of 3.
float calAbsolutePointDistanceToLine(float x1, float y1, float x2, float y2, float x3, float y3) {
  return calPointDistanceToLine(x1, y1, x2, y2, x3, y3) / len2(x2 - x1, y2 - y1);
}
// A signed cross product that still grows with the length of a to b, so it is no plain distance.
float DirectionalLengthToLine(const ssTagPOINT* p, const ssTagPOINT* a, const ssTagPOINT* b) {
  return CalSideToLine(float(p->x), float(p->y), float(a->x), float(a->y), float(b->x), float(b->y));
}
// Zero on the line, with opposite signs on its two sides. For a (0,0), b (4,0) and p (1,3) the
// result is 12.
float CalSideToLine(float px, float py, float ax, float ay, float bx, float by) {
  return cross(bx - ax, by - ay, px - ax, py - ay);
}
// The sign is the reverse of CalSideToLine's: the line (0,0) to (4,0) with p (1,3) gives -12 here.
// The products are plain integers, so coordinates must be small enough for them to fit.
int HBLib_SideOfLine(Point2i p, Line l) {
  return (l.end.y - l.start.y) * (p.x - l.start.x) - (p.y - l.start.y) * (l.end.x - l.start.x);
}
// Compares the distance along the line with its length: 2 is before the start, 3 past the end, 1
// between them with both ends included. A zero-length line has a zero direction after
// HBLib_normalizeVec2, so d is 0 and the answer is 1.
int HBLib_ProjectionOfLine(Point2i p, Line l) {
  float ux = float(l.end.x - l.start.x), uy = float(l.end.y - l.start.y);
  const float length = HBLib_normalizeVec2(&ux, &uy);
  const float d = (p.x - l.start.x) * ux + (p.y - l.start.y) * uy;
  if (d < 0.0f) return 2;
  if (d > length) return 3;
  return 1;
}
// n counts points, not ints; fewer than two points give 0.
float HBLib_GetTotalLength(const int* pairs, int n) {
  float total = 0.0f;
  for (int i = 1; i < n; ++i)
    total += HBLib_get_Distance(Point2i{pairs[2 * i - 2], pairs[2 * i - 1]}, Point2i{pairs[2 * i], pairs[2 * i + 1]});
  return total;
}

void stLineInit(stLinef* l, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  l->start.x = x0;
  l->start.y = y0;
  l->end.x = x1;
  l->end.y = y1;
}
void SwapLinePoints(stLinef* l) {
  const ssTagPOINTf t = l->start;
  l->start = l->end;
  l->end = t;
}
float CalPrimitiveLineLength(stLinef l) { return get_Distance(l.start, l.end); }
// The returned length is how callers recognise a line without direction, whose components come out
// as NaN.
float CalDirectionOfLine(float* outX, float* outY, const stLinef* l) {
  *outX = l->end.x - l->start.x;
  *outY = l->end.y - l->start.y;
  return normalizeVec2(outX, outY);
}
int IsLineParallelToVector(stPointf v, const stLinef* l) {
  float ux, uy;
  CalDirectionOfLine(&ux, &uy, l);
  return std::fabs(ux * v.x + uy * v.y) <= 0.93f ? 1 : 0;
}
bool IsTwoLineParallel(const stLinef* l1, const stLinef* l2) {
  float a = get_Intersection_Angle(*l1, *l2);
  // Folding angles above a right angle makes opposite directions count as parallel; the limit of
  // 0.175 radians is about 10 degrees.
  if (a > kPi / 2.0f) a = kPi - a;
  return a < 0.175f;
}
bool CheckParallel(stLinef l1, stLinef l2) {
  float x1, y1, x2, y2;
  // Lines shorter than 1 are refused before their directions are compared, which also keeps a
  // zero-length line's NaN out of the product.
  if (CalDirectionOfLine(&x1, &y1, &l1) < 1.0f || CalDirectionOfLine(&x2, &y2, &l2) < 1.0f) return false;
  // The limit is the cosine of 10 degrees; the absolute value accepts opposite directions.
  return std::fabs(x1 * x2 + y1 * y2) > 0.98480775f;
}
// Turns l2 about its own start until it runs along l1, keeping its length, which is returned.
// Example: l1 (0,0) to (10,0) and l2 (0,0) to (-3,4) give length 5 and a new end at (-5,0).
float AdjustLineParallelism(const stLinef* l1, stLinef* l2) {
  float ux, uy, vx, vy;
  CalDirectionOfLine(&ux, &uy, l1);
  const float length = CalDirectionOfLine(&vx, &vy, l2);
  // Takes the sense of l1 nearer to l2, so l2 turns by at most a right angle and does not flip
  // over.
  if (ux * vx + uy * vy < 0.0f) {
    ux = -ux;
    uy = -uy;
  }
  // The end is cut to whole coordinates, so the new length and angle are only as exact as that
  // grid.
  l2->end.x = float(int(l2->start.x + length * ux));
  l2->end.y = float(int(l2->start.y + length * uy));
  return length;
}
float get_Intersection_Angle(stLinef l1, stLinef l2) {
  float x1, y1, x2, y2;
  // A zero-length line has no angle; the answer is two full turns, outside the range of std::acos,
  // so a caller can tell it from a real angle.
  if (CalDirectionOfLine(&x1, &y1, &l1) == 0.0f || CalDirectionOfLine(&x2, &y2, &l2) == 0.0f)
    return 12.566371f;
  return std::acos(x1 * x2 + y1 * y2);
}
float GetLineInnerAngle(stLinef l1, stLinef l2) {
  // Moves the local copy of l2 so both lines share a start, making the angle a corner of a
  // triangle. The shift is held in 16 bits, so the starts meet exactly only for whole offsets
  // within that range.
  const int16_t dx = int16_t(l1.start.x - l2.start.x), dy = int16_t(l1.start.y - l2.start.y);
  l2.start.x += dx;
  l2.start.y += dy;
  l2.end.x += dx;
  l2.end.y += dy;
  const float a = get_Distance(l1.start, l1.end), b = get_Distance(l2.start, l2.end);
  // A side without length would divide by zero in lawOfCosines; such a pair counts as a straight
  // angle.
  if (a == 0.0f || b == 0.0f) return kPi;
  return lawOfCosines(a, b, get_Distance(l1.end, l2.end));
}
bool IsPointInLineMiddlePart(const stLine* l, const ssTagPOINT* p) {
  const long long ax = p->x - l->start.x, ay = p->y - l->start.y;
  const long long bx = p->x - l->end.x, by = p->y - l->end.y;
  // A positive product means p lies outside the circle that has the segment as its diameter, which
  // rules out points beyond either end.
  if (ax * bx + ay * by > 0) return false;
  // p need not lie on the line, as its straight distance from the start is compared. For (0,0) to
  // (10,0), the point (5,3) gives 0.58 and passes, while (5,4) gives 0.64 and fails.
  const float r = get_Distance(*p, l->start) / get_Distance(l->start, l->end);
  return r > 0.4f && r < 0.6f;
}

// Determinant form, which needs no slopes. Parallel lines make d zero, so the calls below rule
// them out first. Example: (0,0)-(2,2) with (0,2)-(2,0) has d = -8 and both numerators -8, giving
// (1,1).
Point2f HBLib_calIntersectPointXYf(Point2f a1, Point2f a2, Point2f b1, Point2f b2) {
  const float d = (a1.x - a2.x) * (b1.y - b2.y) - (a1.y - a2.y) * (b1.x - b2.x);
  const float ca = a1.x * a2.y - a1.y * a2.x, cb = b1.x * b2.y - b1.y * b2.x;
  return {(ca * (b1.x - b2.x) - (a1.x - a2.x) * cb) / d, (ca * (b1.y - b2.y) - (a1.y - a2.y) * cb) / d};
}
Point2i HBLib_calIntersectPointXY(Point2i a1, Point2i a2, Point2i b1, Point2i b2) {
  // In double: integer products of screen coordinates would overflow, and a zero determinant
  // must not trap.
  const double d = double(a1.x - a2.x) * (b1.y - b2.y) - double(a1.y - a2.y) * (b1.x - b2.x);
  const double ca = double(a1.x) * a2.y - double(a1.y) * a2.x, cb = double(b1.x) * b2.y - double(b1.y) * b2.x;
  const double x = (ca * (b1.x - b2.x) - (a1.x - a2.x) * cb) / d;
  const double y = (ca * (b1.y - b2.y) - (a1.y - a2.y) * cb) / d;
  // Converting NaN, infinity or a value too large to int32_t is undefined in C++, so such a
  // coordinate becomes kNoPointCoord; x and y are judged separately.
  auto toInt = [](double v) { return std::isfinite(v) && std::fabs(v) < 2e9 ? int32_t(v) : kNoPointCoord; };
  return {toInt(x), toInt(y)};
}

namespace {

// The slope rules shared by the line intersections; false when the lines give no point.
bool slopeIntersection(float a1x, float a1y, float a2x, float a2y, float b1x, float b1y, float b2x,
                       float b2y, float* x, float* y) {
  const bool va = a1x == a2x, vb = b1x == b2x;
  // Two vertical lines give no point, even when they coincide.
  if (va && vb) return false;
  // The zero slope of a vertical line is a placeholder; the branches below then use the other
  // line's slope.
  const float ka = va ? 0.0f : (a2y - a1y) / (a2x - a1x);
  const float kb = vb ? 0.0f : (b2y - b1y) / (b2x - b1x);
  if (va) {
    *x = a1x;
    *y = b1y + (a1x - b1x) * kb;
    return true;
  }
  if (vb) {
    *x = b1x;
    *y = a1y + (b1x - a1x) * ka;
    return true;
  }
  // Also keeps the division below away from zero. The rule compares slopes, not angles: slopes 0
  // and 0.005 count as parallel, while 100 and 101 do not, though the latter pair is closer in
  // angle.
  if (std::fabs(ka - kb) < 0.01f) return false;
  *x = (b1y - a1y + ka * a1x - kb * b1x) / (ka - kb);
  *y = a1y + ka * (*x - a1x);
  return true;
}

}  // namespace

// The slope rule decides whether there is a point; for two sloped lines the determinant form then
// computes it. With a vertical line the slope rule's own point is returned.
Point2f HBLib_CalIntersectPointOfTwoLinef(Point2f a1, Point2f a2, Point2f b1, Point2f b2) {
  float x, y;
  if (!slopeIntersection(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &x, &y))
    return {float(kNoPointCoord), float(kNoPointCoord)};
  if (a1.x == a2.x || b1.x == b2.x) return {x, y};
  return HBLib_calIntersectPointXYf(a1, a2, b1, b2);
}
Point2i HBLib_CalIntersectPointOfTwoLine(Point2i a1, Point2i a2, Point2i b1, Point2i b2) {
  float x, y;
  if (!slopeIntersection(float(a1.x), float(a1.y), float(a2.x), float(a2.y), float(b1.x), float(b1.y),
                         float(b2.x), float(b2.y), &x, &y))
    return {kNoPointCoord, kNoPointCoord};
  // This path cuts towards zero without the range check that HBLib_calIntersectPointXY applies to
  // sloped lines.
  if (a1.x == a2.x || b1.x == b2.x) return {int32_t(x), int32_t(y)};
  return HBLib_calIntersectPointXY(a1, a2, b1, b2);
}
// Returns the slope rule's point for sloped lines too, so its last digit can differ from
// HBLib_CalIntersectPointOfTwoLine.
ssTagPOINT CalIntersectPointOfTwoLine(ssTagPOINT a1, ssTagPOINT a2, ssTagPOINT b1, ssTagPOINT b2) {
  float x, y;
  if (!slopeIntersection(float(a1.x), float(a1.y), float(a2.x), float(a2.y), float(b1.x), float(b1.y),
                         float(b2.x), float(b2.y), &x, &y))
    return {kNoPointCoord, kNoPointCoord, 0.0f, 0.0f};
  return {int32_t(x), int32_t(y), 0.0f, 0.0f};
}

ssTagPOINTf get_Cross_Point(stLinef l1, stLinef l2, int* onFirst, int* onSecond) {
  *onFirst = 0;
  *onSecond = 0;
  // Catches exactly parallel lines and zero-length segments, leaving both flags 0. Nearly parallel
  // ones pass here and receive the no-point coordinates from the slope rule.
  if (cross(l1.end.x - l1.start.x, l1.end.y - l1.start.y, l2.end.x - l2.start.x, l2.end.y - l2.start.y) == 0.0f)
    return noPointF();
  const Point2f p = HBLib_CalIntersectPointOfTwoLinef({l1.start.x, l1.start.y}, {l1.end.x, l1.end.y},
                                                      {l2.start.x, l2.start.y}, {l2.end.x, l2.end.y});
  *onFirst = inBox(p.x, p.y, l1.start, l1.end) ? 1 : 0;
  *onSecond = inBox(p.x, p.y, l2.start, l2.end) ? 1 : 0;
  return {p.x, p.y, 0.0f, 0.0f};
}
// The flags are dropped, so the point may lie outside either segment.
ssTagPOINTf get_2Segment_Cross_Point(ssTagPOINTf a1, ssTagPOINTf a2, ssTagPOINTf b1, ssTagPOINTf b2) {
  int f1, f2;
  return get_Cross_Point({a1, a2}, {b1, b2}, &f1, &f2);
}
ssTagPOINTf get_Self_Cross_Point(const ssTagPOINTf* polyline, int count, int i, int j) {
  // i and j name the segments from i to i + 1 and from j to j + 1, so the last valid index is
  // count - 2.
  if (polyline == nullptr || i < 0 || j < 0 || i > count - 2 || j > count - 2) return noPointF();
  // get_Cross_Point's point with the same arithmetic, without the on-segment flags nobody asks
  // for here, and without the slope rule's own point where the general formula gives the answer
  // (a border repair asks this for every crossing of a scribble).
  const ssTagPOINTf &a1 = polyline[i], &a2 = polyline[i + 1], &b1 = polyline[j], &b2 = polyline[j + 1];
  if (cross(a2.x - a1.x, a2.y - a1.y, b2.x - b1.x, b2.y - b1.y) == 0.0f) return noPointF();
  if (a1.x == a2.x || b1.x == b2.x) {
    float x, y;
    if (!slopeIntersection(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &x, &y)) return noPointF();
    return {x, y, 0.0f, 0.0f};
  }
  const float ka = (a2.y - a1.y) / (a2.x - a1.x), kb = (b2.y - b1.y) / (b2.x - b1.x);
  // slopeIntersection's limit repeated, because two sloped lines do not go through that function
  // here; the two limits must stay equal for this to agree with get_Cross_Point.
  if (std::fabs(ka - kb) < 0.01f) return noPointF();
  const Point2f p = HBLib_calIntersectPointXYf({a1.x, a1.y}, {a2.x, a2.y}, {b1.x, b1.y}, {b2.x, b2.y});
  return {p.x, p.y, 0.0f, 0.0f};
}
// Solves a x + b y = 1 together with c x + d y = 1. Example: a = b = c = 1 and d = -1 give det = 2
// and the point (1,0). A zero det means the equations have no single solution.
ssTagPOINTf solve_equation(float a, float b, float c, float d) {
  const float det = c * b - a * d;
  return {(b - d) / det, (c - a) / det, 0.0f, 0.0f};
}
int IsPointInPolygon(const stPolygon* polygon, ssTagPOINT p) {
  const int n = polygon->count;
  if (n <= 0) return 0;
  int first = 0;
  for (int i = 0; i < n; ++i) {
    const ssTagPOINT& a = polygon->vertices[i];
    const ssTagPOINT& b = polygon->vertices[(i + 1) % n];
    const int sign = CalSideToLine(float(p.x), float(p.y), float(a.x), float(a.y), float(b.x), float(b.y)) >= 0.0f ? 1 : -1;
    if (i == 0) first = sign;
    else if (sign != first) return 1;
  }
  return 0;
}

// Both unit tangents point into the arc: out[0] forwards from the start, out[1] backwards from the
// end. For centre (0,0), start (5,0), end (0,5) and direction 1 they are (0,1) and (1,0). Returns
// the radius, measured at the end point.
float CalCircleArcEndPointsTangentVector(stPointf out[2], const stArc* arc) {
  float sx = float(arc->start.x - arc->center.x), sy = float(arc->start.y - arc->center.y);
  float ex = float(arc->end.x - arc->center.x), ey = float(arc->end.y - arc->center.y);
  normalizeVec2(&sx, &sy);
  const float r = normalizeVec2(&ex, &ey);
  if (arc->direction == 1) {
    out[0] = {-sy, sx};
    out[1] = {ey, -ex};
  } else {
    out[0] = {sy, -sx};
    out[1] = {-ey, ex};
  }
  return r;
}
// Direction 1 goes from the ellipse's frame to the page, rotating and then shifting. Any other
// value goes back and must undo the steps in reverse order, shift first.
stPointf TransformEllipsePointF(stPointf p, ssTagPOINT center, float cosA, float sinA, int direction) {
  if (direction == 1)
    return {p.x * cosA - p.y * sinA + center.x, p.x * sinA + p.y * cosA + center.y};
  const float x = p.x - center.x, y = p.y - center.y;
  return {x * cosA + y * sinA, y * cosA - x * sinA};
}
float CalEllipseArcEndPointsTangentVector(stPointf out[2], const stEllipseArc* arc) {
  const stPointf s0 = TransformEllipsePointF(POINT_2_POINT_F(arc->start), arc->center, arc->cosAngle, arc->sinAngle, 0);
  const stPointf e0 = TransformEllipsePointF(POINT_2_POINT_F(arc->end), arc->center, arc->cosAngle, arc->sinAngle, 0);
  const float a = arc->a, b = arc->b;
  const float s = get_rad_ellipse_f(s0, a, b);
  float e = get_rad_ellipse_f(e0, a, b);
  if (arc->direction == 1) {
    if (s > e) e += kTwoPi;
  } else if (s < e) {
    e -= kTwoPi;
  }
  // One fiftieth of a turn, 7.2 degrees of the parameter. The direction is a factor here, so the
  // opposite sense has to be -1; a zero would leave no step.
  const float step = arc->direction * kTwoPi / 50.0f;
  auto onEllipse = [&](float t) {
    return TransformEllipsePointF({a * std::cos(t), b * std::sin(t)}, arc->center, arc->cosAngle, arc->sinAngle, 1);
  };
  // The start steps forwards and the end backwards, so both chords lead into the arc; they stand
  // in for the exact tangents.
  const stPointf ps = onEllipse(s + step), pe = onEllipse(e - step);
  out[0] = {ps.x - arc->start.x, ps.y - arc->start.y};
  out[1] = {pe.x - arc->end.x, pe.y - arc->end.y};
  normalizeVec2(&out[0].x, &out[0].y);
  // The result is the length of the end's short chord, not a radius as in the circle version.
  return normalizeVec2(&out[1].x, &out[1].y);
}
void CopyEllipseFromEllipseArc(stEllipse_* ellipse, const stEllipseArc* arc) {
  ellipse->center = arc->center;
  ellipse->a = arc->a;
  ellipse->b = arc->b;
  ellipse->cosAngle = arc->cosAngle;
  ellipse->sinAngle = arc->sinAngle;
}

// Coordinates are cut towards zero, while width and pressure keep their fractions.
ssTagPOINT interpolateBetweenTwoPoints(ssTagPOINT a, ssTagPOINT b, float t) {
  const float u = 1.0f - t;
  return {int32_t(b.x * t + a.x * u), int32_t(b.y * t + a.y * u), b.width * t + a.width * u,
          b.pressure * t + a.pressure * u};
}
namespace {
ssTagPOINT weigh3(ssTagPOINT a, ssTagPOINT b, ssTagPOINT c, float wa, float wb, float wc) {
  return {int32_t(a.x * wa + b.x * wb + c.x * wc), int32_t(a.y * wa + b.y * wb + c.y * wc),
          a.width * wa + b.width * wb + c.width * wc, a.pressure * wa + b.pressure * wb + c.pressure * wc};
}
}  // namespace
ssTagPOINT interpolateQuadBezier(ssTagPOINT a, ssTagPOINT b, ssTagPOINT c, float t) {
  return weigh3(a, b, c, (1 - t) * (1 - t), 2 * t * (1 - t), t * t);
}
// The type picks the piece of an open spline, and the weights sum to 1 in each. Type 0 starts at a
// and ends midway between b and c; type 1 runs from the midpoint of a and b to that of b and c;
// type 2 starts at the first midpoint and ends at c. Matching midpoints join the pieces. Other
// types give a zero point.
ssTagPOINT InterpolateQuadBSpline(ssTagPOINT a, ssTagPOINT b, ssTagPOINT c, float t, int type) {
  const float u = 1.0f - t;
  switch (type) {
    case 0: return weigh3(a, b, c, u * u, 2 * t - 1.5f * t * t, 0.5f * t * t);
    case 1: return weigh3(a, b, c, 0.5f * u * u, 0.5f + t - t * t, 0.5f * t * t);
    case 2: return weigh3(a, b, c, 0.5f * u * u, 0.5f + t - 1.5f * t * t, t * t);
    default: return weigh3(a, b, c, 0.0f, 0.0f, 0.0f);
  }
}
Point2i HBLib_linearInterpolating(Point2i a, Point2i b, float t) {
  return {int32_t(a.x + (b.x - a.x) * t), int32_t(a.y + (b.y - a.y) * t)};
}
void zoomPoints(ssTagPOINT* points, int n, ssTagPOINT center, double scale) {
  zoomAll(points, n, float(center.x), float(center.y), scale, true);
}
void zoomPointsf(ssTagPOINTf* points, int n, ssTagPOINTf center, double scale) {
  zoomAll(points, n, center.x, center.y, scale, false);
}
void zoomPoints(MyArray<ssTagPOINT>& points, int n, ssTagPOINT center, double scale) {
  zoomPoints(points.data, n, center, scale);
}
void zoomPointsf(MyArray<ssTagPOINTf>& points, int n, ssTagPOINTf center, double scale) {
  zoomPointsf(points.data, n, center, scale);
}

void HBLib_memcpy(void* dst, const void* src, int n) {
  // A negative n converted to size_t would become a huge length, so it copies nothing.
  if (n > 0) std::memcpy(dst, src, size_t(n));
}
void HBLib_memset(void* dst, int value, int n) {
  if (n > 0) std::memset(dst, value, size_t(n));
}
// The caller owns the block and must release it with delete[] as char*. A count of zero or less
// still yields a non-null pointer, and the bytes are not initialised.
void HBLib_AllocateMem(void** out, int n) { *out = new char[n > 0 ? size_t(n) : 0u]; }
// The append helpers here advance *count and check no capacity; the caller provides the room.
void HBLib_CancatPrefix(Point2i* list, int* count, Prefix x, Prefix y) { list[(*count)++] = {x, y}; }
void HBLib_CancatPointList(Point2i* list, int* count, const Point2i* src, int n) {
  for (int i = 0; i < n; ++i) list[(*count)++] = src[i];
}
void HBLib_CancatPointList(Point2i* list, int* count, Point2i p) { list[(*count)++] = p; }
void HBLib_CancatPointListFromUSList(Point2i* list, int* count, const uint16_t* pairs, int n) {
  for (int i = 0; i < n; ++i) list[(*count)++] = {pairs[2 * i], pairs[2 * i + 1]};
}
// *count counts pairs, so the write position is twice that.
void HBLib_CancatUSListFromUSList(uint16_t* list, int* count, const uint16_t* pairs, int n) {
  for (int i = 0; i < n; ++i, ++*count) {
    list[2 * *count] = pairs[2 * i];
    list[2 * *count + 1] = pairs[2 * i + 1];
  }
}
// The conversion keeps the low 16 bits, so -1 is stored as 0xFFFF, the value that marks.
void HBLib_CancatUSListFromIntList(uint16_t* list, int* count, const int* pairs, int n) {
  for (int i = 0; i < n; ++i, ++*count) {
    list[2 * *count] = uint16_t(pairs[2 * i]);
    list[2 * *count + 1] = uint16_t(pairs[2 * i + 1]);
  }
}
// end is exclusive. Skipping pairs that touch a marker keeps lines from bridging two strokes: A,
// B, marker, C, D gives A-B and C-D.
void HBLib_RetrieveLinesFromPointList(Line* out, int* count, const Point2i* pts, int first, int end) {
  for (int k = first; k < end - 1; ++k)
    if (IsPrefix(pts[k]) && IsPrefix(pts[k + 1])) out[(*count)++] = {pts[k], pts[k + 1]};
}
// On a miss *index keeps its old value, so the return value must be tested first.
int HBLib_ListHasNumberAsY(int* index, const Point2i* pts, int first, int count, int value) {
  for (int i = first; i < count; ++i)
    if (pts[i].y == value) return *index = i, 1;
  return 0;
}
int HBLib_ListHasNumberAsX(int* index, const Point2i* pts, int first, int count, int value) {
  for (int i = first; i < count; ++i)
    if (pts[i].x == value) return *index = i, 1;
  return 0;
}
// True for an ordinary point and false for a marker, judged by x alone; the IsPrefixAll forms are
// false only when both coordinates are 0xFFFF.
bool IsPrefix(Point2i p) { return p.x != kPrefixMarker; }
bool IsPrefixAll(Point2i p) { return !(p.x == 0xFFFF && p.y == 0xFFFF); }
bool IsPrefixAll(Point2us p) { return !(p.x == 0xFFFF && p.y == 0xFFFF); }
// The walk has no bound, so an x of 0xFFFF must exist at or after first.
int HBLib_GetNxtPrefixFlagIdx(const int* pairs, int /*unused*/, int first) {
  int i = first;
  while (pairs[2 * i] != 0xFFFF) ++i;
  return i;
}
// Counts the (0xFFFF, 0) pairs, so a last stroke without its end mark is not counted, nor is
// (0xFFFF, 0xFFFF).
int GetStrokeNumber(const uint8_t* pairs, int n) {
  int strokes = 0;
  for (int i = 0; i < n; ++i) {
    uint16_t p[2];
    // Copying the four bytes avoids reading uint16_t through a byte pointer that may not be
    // aligned.
    std::memcpy(p, pairs + 4 * i, 4);
    if (p[0] == 0xFFFF && p[1] == 0) ++strokes;
  }
  return strokes;
}

namespace {
// Both point kinds walk alike. The point at start is only read inside the list, so a start at
// or past the count cannot read beyond it.
template <typename P>
int nextStrokePos(int* next, const P* pts, int start, int count) {
  if (start > count) {
    *next = 0;
    return 1;
  }
  // The end-of-list pair returns 2 and leaves *next untouched.
  if (start < count && start >= 0 && pts[start].x == 0xFFFF && pts[start].y == 0xFFFF) return 2;
  // Any x of 0xFFFF stops the walk, and *next is the index after it: a mark at 3 gives 4. Without
  // a mark *next is count + 1, which the next call answers with 1.
  int i = start;
  while (i < count && pts[i].x != 0xFFFF) ++i;
  *next = i + 1;
  return 0;
}
}  // namespace

int HBLib_GetNextStrokePos(int* next, const Point2i* pts, int start, int count) {
  return nextStrokePos(next, pts, start, count);
}
int HBLib_GetNextStrokePos_US(int* next, const Point2us* pts, int start, int count) {
  return nextStrokePos(next, pts, start, count);
}
