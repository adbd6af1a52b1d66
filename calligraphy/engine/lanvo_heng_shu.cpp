// The Lanvo horizontal and vertical strokes. A main horizontal standing alone dips at its start
// and swells into a hook below its end; a main vertical presses up and to the left at its start
// and ends in a rounded bulb when it is short for its width, in a needle point when long.
#include <cmath>

#include "calligraphy/engine/bezier_curve.h"
#include "brush_caps.h"
#include "default_calculators.h"
#include "lanvo_calculators.h"
#include "point_utils.h"

using namespace brushcaps;

namespace {

// Single-precision constants widened to double, as the tail shapes use them.
constexpr double k08 = 0.8f, k27 = 2.7f, k13 = 1.3f, k085 = 0.85f, k145 = 1.45f, k165 = 1.65f,
                 k115 = 1.15f, k07 = 0.7f, k11 = 1.1f, k015 = 0.15f;

Point2us atF(float x, float y) { return At(x, y); }
float distF(Point2us a, Point2us b) {
  const float dx = float(a.x) - float(b.x), dy = float(a.y) - float(b.y);
  return std::sqrt(dx * dx + dy * dy);
}
Point2us add(Point2us p, double x, double y) { return At(p.x + x, p.y + y); }

// --- Heng ---------------------------------------------------------------------------------

// Four cubics: out from the cut left end past the skeleton's end, round and back up under the
// stroke to the cut right end.
void hookedTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  CutBack(R, o.r);
  CutBack(L, o.r);
  const float gx = float(o.Lo[3].x - o.P3.x) * 2.0f / 3.0f;
  const float gy = float(o.Lo[3].y - o.P3.y) * 2.0f / 3.0f;
  const double n = Norm(gx, gy);
  const Vec k = Diff(o.Lo[3], L[3]);
  const double kn = Norm(k.x, k.y);
  if (n < kTouch || kn < kTouch) return FlatTail(o);
  const double s = o.len / (o.len + 1.5 * n);
  const Vec g{s * gx, s * gy}, d{k.x / kn, k.y / kn};
  const Point2us ro3 = o.Ro[3];
  auto fromRo3 = [&](double a, double b) { return add(ro3, a * n * d.x - b * g.x, a * n * d.y - b * g.y); };
  L[3] = Plus(Mid(L[3], o.Lo[3]), k08, g);
  const Point2us q1 = fromRo3(k27, k145), q2 = fromRo3(k13, k165), q3 = fromRo3(-k085, k115);
  const Point2us q4 = Plus(R[3], -k145, g), q5 = Plus(Mid(ro3, R[3]), -k07, g);
  o.setTail(0, L[3], Plus(o.Lo[3], 3.5 * n, d), Plus(ro3, 3.5 * n, d), q1);
  o.setTail(1, q1, q2, q2, q3);
  o.setTail(2, q3, q3, q4, q4);
  o.setTail(3, q4, q5, q5, R[3]);
  o.out->tailCount = 4;
}

// Two cubics that dip below the start along the left side's first leg; drawn after the tail.
void dippedHead(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const Vec e = Diff(o.Lo[0], o.P0), f = Diff(o.Lo[0], o.Lo[1]);
  const double d = Norm(e.x, e.y), g = Norm(f.x, f.y);
  if (d < kTouch || g < kTouch) return FlatHead(o);
  const Point2us lw0 = L[0], rw0 = R[0];
  CutFront(R, o.r);
  CutFront(L, o.r);
  const Vec u{f.x / g, f.y / g};
  R[0] = add(R[0], -0.5 * d * u.x - e.x / 3.0, -0.5 * d * u.y - e.y / 3.0);
  const Point2us corner = Plus(lw0, d, u), dip = Plus(lw0, 1.0, e);
  o.setHead(0, R[0], add(rw0, k11 * d * u.x - (2.0 / 3.0) * e.x, k11 * d * u.y - (2.0 / 3.0) * e.y),
            Plus(rw0, 1.5 * d, u), corner);
  L[0] = Plus(Mid(lw0, L[0]), k015, e);
  o.setHead(1, corner, dip, dip, L[0]);
  o.out->headCount = 2;
}

// Two cubics that step down from the right side's first leg and up over the left corner.
void steppedHead(Outline& o, bool guarded) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const double d = Dist(o.Lo[0], o.P0);
  if (guarded && (d < kTouch || Touch(o.Lo[0], o.Lo[1]))) return FlatHead(o);
  const Point2us b = Mid(R[1], R[0]);
  const Point2us h2 = At(b.x, b.y + 0.2 * d);
  const Point2us h1 = At(Mid(R[1].x, b.x), Mid(R[1].y, b.y) + 0.2 * d);
  R[0] = Mid(R[1], h1);
  const Point2us j = At(o.Lo[0].x, o.Lo[0].y - 0.3 * d);
  const Point2us h3 = Mid(h2, j);
  o.setHead(0, R[0], h1, h2, h3);
  const Point2us jd = At(o.Lo[0].x, o.Lo[0].y - 0.4 * d);
  L[0] = Mid(L[1], jd);
  o.setHead(1, h3, j, jd, L[0]);
  o.out->headCount = 2;
}

void shortHookedTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const double e = Dist(o.Lo[3], o.P3);
  if (e < kTouch) return FlatTail(o);
  L[3] = {Mid(L[3].x, L[2].x), CbeStoreCoordinate(Mid(L[2].y, L[3].y) - 0.25 * e)};
  R[3] = Mid(R[3], R[2]);
  const Point2us ro3 = o.Ro[3];
  const Point2us hook = At(ro3.x + 0.5 * e, ro3.y);
  o.setTail(0, L[3], o.Lo[3], At(o.P3.x + 0.5 * e, o.P3.y), hook);
  o.setTail(1, hook, At(hook.x, ro3.y + 0.25 * e), At(ro3.x, ro3.y + 0.25 * e), R[3]);
  o.out->tailCount = 2;
}

// The head of a first segment: both sides cut at the front, then a drop below the start (long
// strokes) or the stepped head.
void droppedHead(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const double d = Dist(o.Lo[0], o.P0);
  if (d < kTouch) return FlatHead(o);
  CutFront(R, o.r);
  CutFront(L, o.r);
  if (!(6.0 * o.hw < o.len)) return steppedHead(o, false);
  const Point2us lo0 = o.Lo[0];
  R[0] = At(R[0].x, R[0].y + 0.5 * d);
  const Point2us a = At((Mid(lo0.x, L[0].x) + L[0].x) * 0.5, (Mid(lo0.y, L[0].y) + L[0].y) * 0.5 - d);
  const Point2us h2 = At(lo0.x - 0.2 * d, lo0.y);
  const Point2us h3{Mid(h2.x, a.x), Mid(lo0.y, a.y)};
  o.setHead(0, R[0], At(o.Ro[0].x - 0.6 * d, o.Ro[0].y + 0.5 * d), h2, h3);
  o.setHead(1, h3, a, At(L[0].x, L[0].y - d), L[0]);
  o.out->headCount = 2;
}

void bentTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  CutBack(R, o.r);
  CutBack(L, o.r);
  const Vec g = Diff(o.Lo[3], o.P3), k = Diff(o.Lo[3], L[3]);
  const double n = Norm(g.x, g.y), q = Norm(k.x, k.y);
  if (n < kTouch || q < kTouch) return FlatTail(o);
  const Vec d{k.x / q, k.y / q};
  const Point2us ro3 = o.Ro[3];
  L[2] = Plus(o.Lo[2], 0.5, g);
  L[3] = Plus(o.Lo[3], 1.0 / 3.0, g);
  const Point2us bk = add(ro3, 2.0 * n * d.x - g.x / 3.0, 2.0 * n * d.y - g.y / 3.0);
  o.setTail(0, L[3], Plus(o.Lo[3], 2.0 * n, d), Plus(ro3, 3.0 * n, d), bk);
  o.setTail(1, bk, add(ro3, n * d.x - 0.5 * g.x, n * d.y - 0.5 * g.y), Plus(ro3, -0.5, g), R[3]);
  o.out->tailCount = 2;
}

void loweredTail(Outline& o) {
  const double e = Dist(o.Lo[3], o.P3);
  if (e < kTouch) return FlatTail(o);
  CutBack(o.R, o.r);
  CutBack(o.L, o.r);
  o.L[3] = At(o.L[3].x, o.L[3].y - 0.5 * e);
  o.setTail(0, o.L[3], o.Lo[3], o.Ro[3], o.R[3]);
  o.out->tailCount = 1;
}

// --- Shu ----------------------------------------------------------------------------------

// Three cubics round a bulb that reaches I right of the left corner and 1.8 I left of the right
// one; single precision throughout.
void bulbTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  CutBack(R, o.r);
  CutBack(L, o.r);
  const Point2us lo3 = o.Lo[3], ro3 = o.Ro[3], p3 = o.P3;
  const float i = distF(lo3, p3);
  const float kx = float(lo3.x) - float(L[3].x), ky = float(lo3.y) - float(L[3].y);
  const float kn = std::sqrt(kx * kx + ky * ky);
  if (i < 0.0001f || kn < 0.0001f) return FlatTail(o);
  const Point2us start = Mid(L[3], L[2]);
  const Point2us out = atF(float(lo3.x) + i, float(lo3.y));
  o.setTail(0, start, L[3], atF(float(Mid(L[3].x, lo3.x)) + 0.7f * i, float(Mid(L[3].y, lo3.y))), out);
  L[3] = start;
  o.setTail(1, out, atF(float(lo3.x) + 0.5f * kx, float(lo3.y) + 0.5f * ky),
            atF(float(p3.x) + 0.25f * kx, float(p3.y) + 0.25f * ky), ro3);
  const Point2us end = atF(float(Mid(R[3].x, R[2].x)) - 0.8f * i, float(Mid(R[3].y, R[2].y)));
  o.setTail(2, ro3, atF(float(Mid(R[3].x, ro3.x)) - 1.8f * i, float(Mid(ro3.y, R[3].y))),
            atF(float(R[3].x) - 1.8f * i, float(R[3].y)), end);
  R[3] = end;
  o.out->tailCount = 3;
}

// Two cubics out to a needle point beyond the right side's end along the skeleton's end
// direction, and straight back.
void needleTail(Outline& o) {
  Point2us* L = o.L;
  const Point2us* R = o.R;
  const float a = distF(o.Lo[3], o.P3);
  if (a < 0.0001f) return FlatTail(o);
  CutBack(o.L, o.r);
  const double at[4] = {0.0, 0.25, 0.75, 1.0};
  int16_t tangents[8];
  CalTangentVector(o.segment, at, tangents);
  float ax = tangents[7], ay = -tangents[6], bx = tangents[6], by = tangents[7];
  normalized2f(&ax, &ay);
  normalized2f(&bx, &by);
  L[3].x = CbeStoreCoordinate(L[3].x + 2.5 * a * ax);
  const Point2us nd = atF(float(R[3].x) + 4.0f * a * bx, float(R[3].y) + 4.0f * a * by);
  float ex = float(nd.x) - float(L[3].x), ey = float(nd.y) - float(L[3].y);
  normalized2f(&ex, &ey);
  const Vec n{ey, -ex}, span = Diff(nd, L[3]);
  auto along = [&](double k) {
    return add(L[3], k * span.x + 2.0 * a * n.x, k * span.y + 2.0 * a * n.y);
  };
  o.setTail(0, L[3], along(0.33), along(0.66), nd);
  o.setTail(1, nd, nd, R[3], R[3]);
  o.out->tailCount = 2;
}

void shortNeedleTail(Outline& o) {
  Point2us* L = o.L;
  const float a = distF(o.Lo[3], o.P3);
  if (a < 0.0001f) return FlatTail(o);
  CutBack(L, o.r);
  const uint16_t x = CbeStoreCoordinate(float(L[3].x) + 1.4f * a);
  o.setTail(0, L[3], {x, L[3].y}, {Mid(x, o.R[3].x), Mid(L[3].y, o.R[3].y)}, o.R[3]);
  o.out->tailCount = 1;
}

// Three cubics that climb from the right corner up and to the left and curl back onto the cut
// left side; single precision, drawn after the tail.
void pressedHead(Outline& o) {
  const Point2us* R = o.R;
  const Point2us lo0 = o.Lo[0];
  const float d = distF(lo0, o.P0);
  if (d < 0.0001f) return FlatHead(o);
  CutFront(o.L, o.r);
  const float k = -0.70710677f * d;
  const Point2us a1 = atF(float(R[0].x) + k, float(R[0].y) + k);
  const Point2us a2 = atF(float(a1.x) + k, float(a1.y) + k);
  const Point2us b = atF(float(a2.x) + d / 3.0f, float(a2.y));
  const Point2us pc{Mid(b.x, lo0.x), CbeStoreCoordinate((float(lo0.y) - d + float(a2.y)) * 0.5f)};
  o.setHead(0, R[0], R[0], a1, a1);
  o.setHead(1, a1, a2, b, pc);
  o.setHead(2, pc, atF(float(lo0.x), float(lo0.y) - 0.5f * d), atF(float(lo0.x) + d / 3.0f, float(lo0.y)),
            o.L[0]);
  o.out->headCount = 3;
}

// --- The recipes ----------------------------------------------------------------------------

// A long stroke ends in a hook and dips its head (built on the sides as the hook left them); a
// shorter one steps its head and ends in a short hook.
void mainHengWholeEnds(Outline& o) {
  if (8.0 * o.hw < o.len) {
    hookedTail(o);
    dippedHead(o);
  } else {
    steppedHead(o, true);
    shortHookedTail(o);
  }
}

void bentOrLoweredTail(Outline& o) { 6.0 * o.hw < o.len ? bentTail(o) : loweredTail(o); }

// A thick vertical (a pen width that is more than an eighth of its length) ends in a bulb.
bool thick(const Outline& o) { return 8.0 * o.hw > o.len; }
void bulbOrNeedleTail(Outline& o) { thick(o) ? bulbTail(o) : needleTail(o); }
void bulbOrShortNeedleTail(Outline& o) { thick(o) ? bulbTail(o) : shortNeedleTail(o); }

constexpr EndRecipe kMainHeng{{mainHengWholeEnds, nullptr}, {droppedHead, FlatTail}, {FlatHead, bentOrLoweredTail},
                              kFlatSteps};
// The tail is drawn first: the whole stroke's head is pressed on the sides as the tail left them.
constexpr EndRecipe kMainShu{{bulbOrNeedleTail, pressedHead}, kDefaultStyleEnds, {FlatHead, bulbOrShortNeedleTail},
                             kFlatSteps};

}  // namespace

int CalLanvoHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeHeng) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLanvoDian(segment, width, out);
  if (IsMain(segment)) return DrawEnds(kMainHeng, o, width);
  return DrawEnds(Touch(o.Lo[0], o.Lo[3]) ? kFlatEnds : kSplitLiftedEnds, o, width);
}

int CalLanvoShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeShu) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLanvoDian(segment, width, out);
  if (!IsMain(segment)) return CalDefaultStyle(segment, width, out);
  return DrawEnds(kMainShu, o, width);
}
