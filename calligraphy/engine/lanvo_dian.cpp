// The Lanvo dot. A main dot standing alone takes its shape from the direction of its left side:
// steep to the left a comma, shallow to the left a slanted cut, to the right a drop or (steeper)
// a swung tick, level or rising a flick, level to the left a point. Joined ends of a chain are
// centred on the dot's middle line.
#include <cmath>

#include "brush_caps.h"
#include "default_calculators.h"
#include "lanvo_calculators.h"

using namespace brushcaps;

namespace {

constexpr double kCos45 = 0.7071067811865476;

// A positive difference of two stored coordinates, else 0.
int pos(int n) { return n > 0 ? n : 0; }

Vec unitOf(Vec v) {
  const double n = Norm(v.x, v.y);
  return {v.x / n, v.y / n};
}

// Left comma: the head turns in from the middle line along the left side's first leg.
void leftCommaHead(Outline& o, const Point2us M[4], double z) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  if (z < kTouch || Touch(L[0], L[1])) return FlatHead(o);
  const Vec d = unitOf(Diff(L[0], L[1]));
  R[0] = Mid(M[0], R[0]);
  const Point2us k = Mid(M[0], L[1]);
  o.setHead(0, R[0], Plus(Mid(M[0], R[0]), z, d), M[0], k);
  o.setHead(1, k, k, L[0], L[0]);
  o.out->headCount = 2;
}

// Its tail: the left side's end pulled most of the way back toward its first inner point, then
// a cap out along the shortened last leg to the middle line's end.
void leftCommaTail(Outline& o, const Point2us M[4], double z) {
  Point2us* L = o.L;
  auto pull = [](uint16_t from, uint16_t to) {
    const float f = static_cast<float>(from), t = static_cast<float>(to);
    return CbeStoreCoordinate(f + (t - f) * 0.8f);
  };
  L[2].x = pull(L[2].x, L[1].x);
  L[3].x = pull(L[3].x, L[1].x);
  const int dx = pos(L[3].x - L[2].x), dy = pos(L[3].y - L[2].y);
  const double a = Norm(dx, dy);
  if (a < kTouch) return FlatTail(o);
  o.R[3] = M[3];
  const Vec step{z * dx / a, z * dy / a};
  o.setTail(0, L[3], Plus(L[3], 1.0, step), Plus(o.Lo[3], 1.0, step), M[3]);
  o.out->tailCount = 1;
}

void slantedHead(Outline& o, const Point2us M[4]) {
  Point2us* R = o.R;
  if (Touch(R[0], R[1])) return FlatHead(o);
  const double k = Dist(R[0], R[1]) * (-0.7071067811865476) * 0.5;
  R[0] = At(R[0].x + k, R[0].y + k);
  const Vec b = Diff(o.Ro[0], R[1]);
  o.setHead(0, R[0], Plus(M[0], 0.5, b), Plus(o.L[0], 0.5, b), o.L[0]);
  o.out->headCount = 1;
}

void closedTail(Outline& o) {
  o.L[3] = o.R[3];
  o.setTail(0, o.R[3], o.R[3], o.R[3], o.R[3]);
  o.out->tailCount = 1;
}

void rightDropHead(Outline& o, const Point2us M[4]) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const double ab = Norm(pos(L[0].x - M[0].x), pos(L[0].y - M[0].y));
  if (ab < kTouch || Touch(L[0], L[1])) return FlatHead(o);
  const Vec d = unitOf(Diff(L[0], L[1]));
  R[0] = Mid(M[0], R[0]);
  L[0] = Mid(M[0], L[0]);
  o.setHead(0, R[0], Plus(R[0], ab, d), Plus(L[0], 0.5 * ab, d), L[0]);
  o.out->headCount = 1;
}

// The drop's round bottom: out along the left side's last leg, round past the right corner and
// back up to the right side's first inner point, where the shortened right side now ends.
void rightDropTail(Outline& o, const Point2us M[4]) {
  Point2us* R = o.R;
  const int px = pos(R[3].x - M[3].x), py = pos(R[3].y - M[3].y);
  const double bp = Norm(px, py);
  if (bp < kTouch || Touch(o.Lo[2], o.Lo[3])) return FlatTail(o);
  const Vec g = unitOf(Diff(o.Lo[3], o.Lo[2]));
  const Point2us a = At(R[1].x + 2.0 * px, R[1].y + 2.0 * py);
  const Point2us ar2 = Mid(a, R[2]);
  o.setTail(0, o.L[3], Plus(M[3], bp, g), o.Ro[3], a);
  o.setTail(1, a, ar2, Mid(R[1], ar2), R[1]);
  o.out->tailCount = 2;
  const Point2us oldR1 = R[1];
  R[3] = oldR1;
  R[2] = Mid(R[0], oldR1);
  R[1] = Mid(R[0], R[2]);
}

void pointedHead(Outline& o) {
  o.L[0] = o.R[0];
  o.setHead(0, o.R[0], o.R[0], o.R[0], o.R[0]);
  o.out->headCount = 1;
}

void swungTail(Outline& o, const Point2us M[4]) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const double z = Dist(L[3], M[3]);
  if (z < kTouch || Touch(L[2], L[3])) return FlatTail(o);
  const Vec g = unitOf(Diff(L[3], L[2]));
  L[3] = Mid(L[3], L[2]);
  R[3] = Mid(R[3], R[2]);
  o.setTail(0, L[3], Plus(o.Lo[3], z, g), Plus(o.Ro[3], z, g), R[3]);
  o.out->tailCount = 1;
}

void loneDot(Outline& o) {
  const Point2us* M = o.M;
  const Vec u = Diff(o.L[3], o.L[0]);
  // The steepness of a falling side; a level or rising one never reads it.
  const double slope = u.y > 0 ? u.y / Norm(u.x, u.y) : 0.0;
  if (u.y > 0 && u.x < 0) {
    if (slope >= kCos45) {
      const double z = Dist(o.L[0], M[0]);
      leftCommaHead(o, M, z);
      leftCommaTail(o, M, z);
    } else {
      slantedHead(o, M);
      closedTail(o);
    }
  } else if (u.y > 0) {
    if (slope < 0.8) {
      rightDropHead(o, M);
      rightDropTail(o, M);
    } else {
      pointedHead(o);
      swungTail(o, M);
    }
  } else if (u.x > 0) {
    FlickedHead(o, M[0]);
    DrawnInTail(o, M[3]);
  } else {
    GuardedRoundedHead(o);
    PointTail(o);
  }
}

}  // namespace

int CalLanvoDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (!IsMain(segment)) return CalDefaultDian(segment, width, out);
  Outline o;
  OpenDot(&o, segment, width, out, o.M);
  static constexpr EndRecipe kEnds = DotEnds(loneDot);
  return DrawEnds(kEnds, o, width);
}
