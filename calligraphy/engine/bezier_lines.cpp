// Straight-line tests and overlap trimming of u16 cubics.
#include "bezier_lines.h"

#include <cmath>
#include <cstdint>

#include "calligraphy/engine/bezier_curve.h"

namespace {

// (B - A) x (Q - A) in 64 bits: with u16 coordinates each product reaches 2^32, beyond int.
int64_t cross(Point2us a, Point2us b, Point2us q) {
  return (int64_t{b.x} - a.x) * (int64_t{q.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{q.x} - a.x);
}

int sign(int64_t v) { return (v > 0) - (v < 0); }

// A point on the line has sign 0 and counts for neither side, so touching pieces fail this test.
// So does a line whose two points coincide, since its cross products are all 0.
bool strictlyOneSide(const Point2us line[2], Point2us p, Point2us q) {
  const int sp = sign(cross(line[0], line[1], p));
  const int sq = sign(cross(line[0], line[1], q));
  return sp != 0 && sp == sq;
}

// Control-polygon length from P0 to the point at fraction f of leg `leg` (0..2).
float polygonLengthTo(const float legs[3], int leg, float f) {
  // With legs 10, 20, 30, leg 1 and f = 0.5 the result is 10 + 10 = 20.
  float length = 0.0f;
  for (int k = 0; k < leg; ++k) length += legs[k];
  return length + f * legs[leg];
}

float fractionOf(float value, float from, float to) {
  const float span = to - from;
  // Two equal projections leave no span to divide by; the start of the leg is taken.
  return span != 0.0f ? (value - from) / span : 0.0f;
}

}  // namespace

// Despite the name, the value grows with the line's length; dividing by that length would give a
// distance in pixels.
float DirectionalDistanceToLine(const Point2us line[2], Point2us q) {
  return static_cast<float>(cross(line[0], line[1], q));
}

// One separated pair is enough to rule out a crossing. Pieces on one common line give 0 even with
// a gap between them, since all the cross products are 0.
int IsLineOverlapping(const Point2us a[2], const Point2us b[2]) {
  return strictlyOneSide(a, b[0], b[1]) || strictlyOneSide(b, a[0], a[1]) ? 1 : 0;
}

int CalIntersetionPointOfLine(float* ta, float* tb, const Point2us a[2], const Point2us b[2]) {
  const double d1x = static_cast<double>(a[1].x) - a[0].x, d1y = static_cast<double>(a[1].y) - a[0].y;
  const double d2x = static_cast<double>(b[1].x) - b[0].x, d2y = static_cast<double>(b[1].y) - b[0].y;
  const double det = d1x * d2y - d1y * d2x;
  // The coordinates are integers and the products fit a double exactly, so this catches parallel
  // lines and lines of zero length.
  if (static_cast<int64_t>(det) == 0) return 1;
  const double ex = static_cast<double>(b[0].x) - a[0].x, ey = static_cast<double>(b[0].y) - a[0].y;
  // For A from (0, 5) to (10, 5) and B from (5, 0) to (5, 10), det is 100, e is (5, -5), and both
  // parameters come out as 0.5.
  const double sa = (ex * d2y - ey * d2x) / det;
  const double sb = (ex * d1y - ey * d1x) / det;
  if (sa < 0.0 || sa > 1.0 || sb < 0.0 || sb > 1.0) return 1;
  *ta = static_cast<float>(sa);
  *tb = static_cast<float>(sb);
  return 0;
}

int CalIntersetionPointOfBezier(float* ta, float* tb, const stPointCbe* a, const stPointCbe* b) {
  const Point2us chordA[2] = {a->pt[0], a->pt[3]};
  const Point2us chordB[2] = {b->pt[0], b->pt[3]};
  // The fallback means the end of a and the start of b, so a caller cutting there would remove
  // nothing.
  if (CalIntersetionPointOfLine(ta, tb, chordA, chordB) != 0) {
    *ta = 1.0f;
    *tb = 0.0f;
  }
  return 0;
}

void ProjectPointToLine(float x0, float y0, float x1, float y1, float k, Point2us q, float* out) {
  // One factor k turns the dot product into a length along the line, the second into a share of
  // it: 25 along a line of 100 gives 2500 * 0.01 * 0.01 = 0.25.
  const float dot = (static_cast<float>(q.x) - x0) * (x1 - x0) + (static_cast<float>(q.y) - y0) * (y1 - y0);
  *out = dot * k * k;
}

int IsBezierOverlapping(const stPointCbe* a, const stPointCbe* b) {
  const Point2us chordA[2] = {a->pt[0], a->pt[3]};
  const Point2us chordB[2] = {b->pt[0], b->pt[3]};
  return IsLineOverlapping(chordA, chordB);
}

// The cuts are shares of control polygon length, later used as curve parameters, so the trimmed
// ends meet approximately.
void RetrieveOverlappingRegion(const stPointCbe* a, const stPointCbe* b, const float u[8],
                               float* cutA, float* cutB) {
  float legsA[3], legsB[3];
  calBezierLineLength(legsA, a);
  calBezierLineLength(legsB, b);
  const float totalA = legsA[0] + legsA[1] + legsA[2];
  const float totalB = legsB[0] + legsB[1] + legsB[2];

  // a is cut where b starts (u[4]) inside the first leg of a that passes it.
  *cutA = 1.0f;
  // If no point of a passes b's start, a stays whole; if its first point already does, the cut is
  // 0. With u = 0, 0.2, 0.4, 0.6, b starting at 0.3 and equal legs of 10, the cut lies halfway
  // along the second leg: 15 / 30 = 0.5.
  for (int j = 0; j < 4; ++j) {
    if (u[j] > u[4]) {
      const float at = j == 0 ? 0.0f : polygonLengthTo(legsA, j - 1, fractionOf(u[4], u[j - 1], u[j]));
      *cutA = totalA > 0.0f ? at / totalA : 0.0f;
      break;
    }
  }
  // b is cut where a ends (u[3]), walking b's points back from its end.
  *cutB = 0.0f;
  // When b's end also lies before a's end, k is 3 and the cut is 1, which shrinks b to its end
  // point. If no point of b lies before it, b stays whole.
  for (int k = 3; k >= 0; --k) {
    if (u[4 + k] < u[3]) {
      const float at = k == 3 ? totalB : polygonLengthTo(legsB, k, fractionOf(u[3], u[4 + k], u[5 + k]));
      *cutB = totalB > 0.0f ? at / totalB : 1.0f;
      break;
    }
  }
}

void CalLineOverlappingRegion(float ta, float tb, float* cutA, float* cutB) {
  *cutA = ta - tb;
  // Keeps the cut from going negative: ta = 0.8 and tb = 0.3 give 0.5, while ta = 0.2 and tb = 0.6
  // would give -0.4 and take 0.1 instead.
  if (*cutA < 0.0f) *cutA = ta / 2.0f;
  *cutB = tb + (1.0f - ta);
  // Past the end, the cut goes halfway between tb and 1: ta = 0.2 and tb = 0.6 would give 1.4 and
  // take 0.8.
  if (*cutB > 1.0f) *cutB = tb + (1.0f - tb) / 2.0f;
}

int RemoveOverlappingPartOfBeziers_StraightenBezier(stPointCbe* a, stPointCbe* b) {
  const Point2us chordA[2] = {a->pt[0], a->pt[3]};
  const Point2us chordB[2] = {b->pt[0], b->pt[3]};
  float ta = 0.0f, tb = 0.0f;
  // A failed intersection returns before either cubic is changed.
  if (CalIntersetionPointOfLine(&ta, &tb, chordA, chordB) != 0) return 1;
  float cutA = 0.0f, cutB = 0.0f;
  CalLineOverlappingRegion(ta, tb, &cutA, &cutB);
  SplitCubieBezierCurve(cutA, a, 1);
  SplitCubieBezierCurve(cutB, b, 2);
  return 0;
}

int RemoveOverlappingPartOfBeziers(stPointCbe* a, stPointCbe* b) {
  const float x0 = a->pt[0].x, y0 = a->pt[0].y, x1 = b->pt[3].x, y1 = b->pt[3].y;
  const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
  // Integer coordinates make a length below 1 mean coinciding ends. Then k = 1 avoids dividing by
  // zero, the projections are all 0 and nothing is trimmed.
  const float k = length < 1.0f ? 1.0f : 1.0f / length;
  float u[8];
  for (int j = 0; j < 4; ++j) ProjectPointToLine(x0, y0, x1, y1, k, a->pt[j], &u[j]);
  for (int j = 0; j < 4; ++j) ProjectPointToLine(x0, y0, x1, y1, k, b->pt[j], &u[4 + j]);
  // A control point behind the start of the joint line makes the projections unusable for the
  // walk, so the chords decide instead.
  for (float v : u) {
    if (v < 0.0f) return RemoveOverlappingPartOfBeziers_StraightenBezier(a, b);
  }
  float cutA = 1.0f, cutB = 0.0f;
  RetrieveOverlappingRegion(a, b, u, &cutA, &cutB);
  SplitCubieBezierCurve(cutA, a, 1);
  SplitCubieBezierCurve(cutB, b, 2);
  return 0;
}
