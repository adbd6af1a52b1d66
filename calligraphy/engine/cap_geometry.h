// Point arithmetic of the style calculators that shape heads and tails: vectors in double
// precision between u16 points, the integer midpoints, cuts of a side, the flat caps and the
// closing of a record. Every computed point goes through CbeStoreCoordinate, so a calculator never
// stores anything but the engine's one conversion of a double.
#ifndef CALLIGRAPHY_ENGINE_CAP_GEOMETRY_H
#define CALLIGRAPHY_ENGINE_CAP_GEOMETRY_H

#include <cmath>
#include <cstdint>

#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/cb_types.h"
#include "contour_record.h"
#include "calligraphy/engine/coordinate.h"

namespace capgeo {

// Distances below this count as zero: a construction that would divide by one, or take a
// direction from one, falls back to its flat form instead.
constexpr double kTiny = 0.0001;

struct Vec {
  double x, y;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator-(Vec v) { return {-v.x, -v.y}; }
inline Vec operator*(double s, Vec v) { return {s * v.x, s * v.y}; }

inline Vec vec(Point2us p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }
// P - Q.
inline Vec diff(Point2us p, Point2us q) { return vec(p) - vec(q); }
inline double norm(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline double dist(Point2us p, Point2us q) { return norm(diff(p, q)); }

inline Point2us at(double x, double y) { return {CbeStoreCoordinate(x), CbeStoreCoordinate(y)}; }
inline Point2us at(Vec v) { return at(v.x, v.y); }
// p + s v, stored.
inline Point2us move(Point2us p, double s, Vec v) { return at(vec(p) + s * v); }
inline Point2us move(Point2us p, Vec v) { return move(p, 1.0, v); }

// Per coordinate (P + Q) >> 1 and (P + Q + 1) >> 1.
inline Point2us mid(Point2us p, Point2us q) {
  return {static_cast<uint16_t>((p.x + q.x) >> 1), static_cast<uint16_t>((p.y + q.y) >> 1)};
}
inline uint16_t mid(uint16_t a, uint16_t b) { return static_cast<uint16_t>((a + b) >> 1); }
inline Point2us rmid(Point2us p, Point2us q) {
  return {static_cast<uint16_t>((p.x + q.x + 1) >> 1), static_cast<uint16_t>((p.y + q.y + 1) >> 1)};
}

// unit(P - Q): the unit vector from Q to P; the zero vector when the points lie within kTiny.
inline Vec unit(Point2us p, Point2us q) {
  const Vec d = diff(p, q);
  const double n = norm(d);
  return n <= kTiny ? Vec{0.0, 0.0} : Vec{d.x / n, d.y / n};
}

inline stPointCbe cubicOf(Point2us a, Point2us b, Point2us c, Point2us d) { return {{a, b, c, d}}; }
inline stPointCbe pointCubic(Point2us p) { return {{p, p, p, p}}; }

// C[0, t] and C[t, 1] by de Casteljau subdivision in double precision.
inline stPointCbe keepFront(stPointCbe c, double t) {
  DivideBezier(t, reinterpret_cast<uint16_t*>(c.pt), 1);
  return c;
}
inline stPointCbe keepBack(stPointCbe c, double t) {
  DivideBezier(t, reinterpret_cast<uint16_t*>(c.pt), 0);
  return c;
}

// (R0, R0, L0, L0) and (L3, L3, R3, R3) of the sides as they stand.
inline stPointCbe flatHeadOf(const stPointCbe& left, const stPointCbe& right) {
  return cubicOf(right.pt[0], right.pt[0], left.pt[0], left.pt[0]);
}
inline stPointCbe flatTailOf(const stPointCbe& left, const stPointCbe& right) {
  return cubicOf(left.pt[3], left.pt[3], right.pt[3], right.pt[3]);
}

// The flags epilogue and the calculators' result: headCount + tailCount + 2 as a signed 16-bit value.
inline int finishRecord(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out) {
  CbeStoreCapCounts(segment, out);
  return static_cast<int16_t>(out->headCount + out->tailCount + 2);
}

// The head and tail of a record as one cap run each (at most kCbMaxCapCubics cubics).
template <int N>
void setHead(stStrokeSegmentContourCbe* out, const stPointCbe (&cubics)[N]) {
  static_assert(N <= kCbMaxCapCubics, "a cap holds at most eight cubics");
  for (int i = 0; i < N; ++i) out->headCubics[i] = cubics[i];
  out->headCount = N;
}
template <int N>
void setTail(stStrokeSegmentContourCbe* out, const stPointCbe (&cubics)[N]) {
  static_assert(N <= kCbMaxCapCubics, "a cap holds at most eight cubics");
  for (int i = 0; i < N; ++i) out->tailCubics[i] = cubics[i];
  out->tailCount = N;
}
inline void setFlatHead(stStrokeSegmentContourCbe* out) {
  setHead(out, {flatHeadOf(out->leftSide, out->rightSide)});
}
inline void setFlatTail(stStrokeSegmentContourCbe* out) {
  setTail(out, {flatTailOf(out->leftSide, out->rightSide)});
}

}  // namespace capgeo

#endif  // CALLIGRAPHY_ENGINE_CAP_GEOMETRY_H
