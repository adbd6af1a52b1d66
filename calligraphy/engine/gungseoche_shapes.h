// Notation and shapes the GungSeoChe calculators share: directions with their 0.01 floor, the
// reflections that join two cubics smoothly, the rounded-half-up average, the comma that three of
// them draw, and the record's epilogue. The Korean calculators build on the same pieces.
// Coordinates follow the brush families' store rule.
#ifndef CALLIGRAPHY_ENGINE_GUNGSEOCHE_SHAPES_H
#define CALLIGRAPHY_ENGINE_GUNGSEOCHE_SHAPES_H

#include "brush_caps.h"

namespace gungseoche {

using brushcaps::At;
using brushcaps::Diff;
using brushcaps::Dist;
using brushcaps::Mid;
using brushcaps::Norm;
using brushcaps::Vec;

// Flags bit 1: the segment's tail touches another segment; bit 2: its head does.
constexpr uint16_t kTailTouches = 0x2, kHeadTouches = 0x4;

// V / |V|, dividing by 0.01 where |V| is below 0.001 (so a zero vector stays zero).
inline Vec Dir(Vec v) {
  double n = Norm(v.x, v.y);
  if (n < 0.001) n = 0.01;
  return {v.x / n, v.y / n};
}
// V turned a quarter turn: (-V.y, V.x).
inline Vec Perp(Vec v) { return {-v.y, v.x}; }
inline Vec Scale(double k, Vec v) { return {k * v.x, k * v.y}; }
inline Vec Sum(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
// p + v, stored.
inline Point2us Add(Point2us p, Vec v) { return At(p.x + v.x, p.y + v.y); }
// (a - b) / k per coordinate in integers, truncated toward zero.
inline Vec IntDiv(Point2us a, Point2us b, int k) {
  return {double((int(a.x) - int(b.x)) / k), double((int(a.y) - int(b.y)) / k)};
}
// The average rounded half up.
inline Point2us Rmid(Point2us a, Point2us b) {
  return {uint16_t((uint32_t(a.x) + b.x + 1) >> 1), uint16_t((uint32_t(a.y) + b.y + 1) >> 1)};
}
// The point opposite p across j, per coordinate; 1 where 2j does not exceed p.
inline Point2us Refl(Point2us p, Point2us j) {
  auto one = [](int p, int j) { return 2 * j > p ? CbeStoreCoordinate(2.0 * j - p) : uint16_t(1); };
  return {one(p.x, j.x), one(p.y, j.y)};
}
// The same with 0 where 2j - p would be negative.
inline Point2us Refl0(Point2us p, Point2us j) { return At(2.0 * j.x - p.x, 2.0 * j.y - p.y); }
// The cubic at a point.
inline stPointCbe AtPoint(Point2us p) { return {{p, p, p, p}}; }
inline stPointCbe Cubic(Point2us a, Point2us b, Point2us c, Point2us d) { return {{a, b, c, d}}; }
// The straight cubic from a to b, inner points at the thirds (double, then stored).
stPointCbe Straight(Point2us a, Point2us b);
// C(t), stored.
Point2us PointAt(const stPointCbe& c, double t);

// w, and the primary contour stored as the record's sides.
double OpenPrimary(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// The segment's first and last input points (its skeleton's ends when it has none).
void InputEnds(const stStrokeSegmentCbe* segment, Point2us* first, Point2us* last);
// Writes the counts and the flags epilogue; returns the outline's cubic count.
int Finish(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, int head, int tail);
// The flat head and tail on the record's sides, both counts 1.
int FlatEnds(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out);

// The comma on sides l and r about the skeleton's ends s0 and s3: the head turns in through s0,
// the right side closes toward the end, its end drawn toward s3 by 1 / endPull of the way (20 for
// this family; the KoreanFat short Heng draws it halfway). Writes the whole record; both counts 1.
int Comma(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const Point2us l[4],
          const Point2us r[4], Point2us s0, Point2us s3, int endPull = 20);

}  // namespace gungseoche

#endif  // CALLIGRAPHY_ENGINE_GUNGSEOCHE_SHAPES_H
