// The LiShu dot, hook, rising and vertical strokes. The dot takes its shape from the direction of
// its left side; the hook and the rising stroke end beside or on the skeleton's end; a main
// vertical runs out into a point on the skeleton's end.
#include "brush_caps.h"
#include "default_calculators.h"
#include "lishu_calculators.h"

using namespace brushcaps;

namespace {

constexpr double kCos45 = 0.7071067811865476;
// The cosine of 40 degrees with pi taken as 3.1415: a rising stroke closer than that to the
// vertical is steep.
constexpr double kCos40 = 0.7660576777520476;

// --- Dian ---------------------------------------------------------------------------------

void steepDotHead(Outline& o, const Point2us M[4]) {
  const Point2us q = Mid(o.R[0], M[0]);
  o.setHead(0, Mid(o.R[1], q), q, M[0], Mid(M[0], o.L[1]));
  o.R[0] = o.head(0).pt[0];
  o.L[0] = o.head(0).pt[3];
  o.out->headCount = 1;
}

// The dot's foot flicked out to the right of the left corner (sign +1) or to the left of the
// right corner (sign -1), the other side drawn in.
void fallingDotTail(Outline& o, const Point2us M[4], bool toTheRight) {
  Point2us* out = toTheRight ? o.L : o.R;
  Point2us* in = toTheRight ? o.R : o.L;
  const double sign = toTheRight ? 1.0 : -1.0;
  const double d = Dist(out[3], M[3]);
  if (d < kTouch) return FlatTail(o);
  const uint16_t oldX = out[2].x;
  out[2] = At(out[2].x + sign * 0.8 * d, out[2].y);
  out[3] = At(Mid(oldX, out[3].x) + sign * 1.5 * d, Mid(out[2].y, out[3].y));
  const Point2us g = Mid(in[2], in[3]);
  in[3] = At((g.x + in[2].x) * 0.5, (g.y + in[2].y) * 0.5);
  if (toTheRight) {
    o.setTail(0, o.L[3], At(o.Lo[3].x + 2.0 * d, o.Lo[3].y), g, o.R[3]);
  } else {
    o.setTail(0, o.L[3], g, At(o.Ro[3].x - 2.0 * d, o.Ro[3].y), o.R[3]);
  }
  o.out->tailCount = 1;
}

void loneDot(Outline& o) {
  const Point2us* M = o.M;
  Point2us* L = o.L;
  Point2us* R = o.R;
  const Vec u = Diff(L[3], L[0]);
  if (u.y <= 0) {
    RoundedHead(o);
    const Point2us l3 = Mid(L[2], L[3]), r3 = Mid(R[2], M[3]);
    o.setTail(0, l3, o.Lo[3], M[3], r3);
    L[3] = l3;
    R[3] = r3;
    return;
  }
  const bool steep = u.y / Norm(u.x, u.y) >= kCos45;
  if (steep) {
    steepDotHead(o, M);
    return fallingDotTail(o, M, u.x >= 0);
  }
  if (u.x >= 0) {
    o.setHead(0, Mid(R[0], R[1]), o.Ro[0], M[0], Mid(M[0], L[1]));
  } else {
    o.setHead(0, Mid(M[0], R[1]), M[0], o.Lo[0], Mid(L[0], L[1]));
  }
  R[0] = o.head(0).pt[0];
  L[0] = o.head(0).pt[3];
  RoundedTail(o);
}

// --- Gou, Ti, Shu -------------------------------------------------------------------------

// Both sides cut, the left one ending beside the skeleton's end, the cap through it.
void hookTail(Outline& o) {
  if (Touch(o.Ro[3], o.P3)) return FlatTail(o);
  CutBack(o.R, o.r);
  CutBack(o.L, o.r);
  const Point2us a = Mid(o.P3, o.L[2]);
  o.L[3] = a;
  o.setTail(0, a, o.P3, o.Ro[3], o.R[3]);
  o.out->tailCount = 1;
}

// A shallow stroke bends its right side over onto the left end; a steep one reflects the
// skeleton's end through the left corner and closes through it.
void risingTail(Outline& o, bool steep) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const Vec g = Diff(o.Lo[3], o.P3);
  const double d = Norm(g.x, g.y);
  if (d < kTouch) return FlatTail(o);
  if (!steep) return TippedTail(o, d, 1.5);
  CutBack(R, o.r);
  CutBack(L, o.r);
  const Point2us k = Plus(o.Lo[3], 1.0, g);
  L[3] = Mid(k, L[2]);
  R[2] = At(R[2].x - (2.0 * g.x) / 3.0, R[2].y - (2.0 * g.y) / 3.0);
  R[3] = Mid(o.Lo[3], R[2]);
  o.setTail(0, L[3], k, o.Lo[3], R[3]);
  o.out->tailCount = 1;
}

// Two cubics meeting in a point on the skeleton's end, each pushed outward by |L3 P3|.
void pointedTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const Point2us p3 = o.P3;
  const double d = Dist(L[3], p3);
  const Point2us a = At(d + L[2].x + (2 * (L[3].x - L[2].x)) / 3, L[2].y + (2 * (L[3].y - L[2].y)) / 3);
  L[3] = Mid(L[2], a);
  o.setTail(0, L[3], a, At(p3.x + d / 2.0, p3.y), p3);
  const Point2us b = At(R[2].x + (2 * (R[3].x - R[2].x)) / 3 - d, R[2].y + (2 * (R[3].y - R[2].y)) / 3);
  R[3] = Mid(R[2], b);
  o.setTail(1, p3, At(p3.x - d / 2.0, p3.y), b, R[3]);
  o.out->tailCount = 2;
}

// The head of a first vertical: from the right side's first leg through the middle of the right
// corner and the skeleton's start to k and the left side.
void shuFirstHead(Outline& o, Point2us k) {
  const Point2us q = Mid(o.P0, o.R[0]);
  o.setHead(0, Mid(o.R[1], q), q, k, Mid(o.L[1], k));
  o.R[0] = o.head(0).pt[0];
  o.L[0] = o.head(0).pt[3];
  o.out->headCount = 1;
}

// --- The recipes ----------------------------------------------------------------------------

// A rising stroke closer than 40 degrees to the vertical is steep.
void risingTailByChord(Outline& o) {
  const Vec d = Diff(o.P3, o.P0);
  const double chord = Norm(d.x, d.y);
  risingTail(o, chord > 0.0 && -d.y / chord > kCos40);
}

// A vertical's head: flat where the left start touches the skeleton's start, otherwise rounded
// (the whole stroke) or the first vertical's head through k (its first segment).
void mainShuWholeHead(Outline& o) { Touch(o.L[0], o.P0) ? FlatHead(o) : RoundedHead(o); }
void mainShuFirstHead(Outline& o) { Touch(o.L[0], o.P0) ? FlatHead(o) : shuFirstHead(o, o.P0); }
void pieceShuFirstHead(Outline& o) { Touch(o.L[0], o.P0) ? FlatHead(o) : shuFirstHead(o, Mid(o.P0, o.L[0])); }
// A vertical's pointed tail, flat where the left end touches the skeleton's end (or, for the whole
// stroke, where the right side's last leg has no length).
void mainShuWholeTail(Outline& o) {
  Touch(o.L[3], o.P3) || Touch(o.R[3], o.R[2]) ? FlatTail(o) : pointedTail(o);
}
void mainShuLastTail(Outline& o) { Touch(o.L[3], o.P3) ? FlatTail(o) : pointedTail(o); }

constexpr EndRecipe kGou{{HookHead, hookTail}, kDefaultStyleEnds, {FlatHead, hookTail}, kFlatSteps};
// The tail is drawn first: the whole stroke's head is rounded from the sides as the tail left them.
constexpr EndRecipe kTi{{risingTailByChord, RoundedHead}, kDefaultStyleEnds, {FlatHead, risingTailByChord},
                        kFlatSteps};
constexpr EndRecipe kMainShu{{mainShuWholeHead, mainShuWholeTail},
                             {mainShuFirstHead, FlatTail},
                             {FlatHead, mainShuLastTail},
                             kFlatSteps};
constexpr EndRecipe kPieceShu{{RoundedHead, RoundedTail}, {pieceShuFirstHead, FlatTail}, {FlatHead, RoundedTail},
                              kFlatSteps};

}  // namespace

int CalLiShuDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  Outline o;
  OpenDot(&o, segment, width, out, o.M);
  static constexpr EndRecipe kEnds = DotEnds(loneDot);
  return DrawEnds(kEnds, o, width);
}

int CalLiShuGou(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeGou) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLiShuDian(segment, width, out);
  return DrawEnds(kGou, o, width);
}

int CalLiShuTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeTi) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLiShuDian(segment, width, out);
  return DrawEnds(kTi, o, width);
}

int CalLiShuShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeShu) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLiShuDian(segment, width, out);
  return DrawEnds(IsMain(segment) ? kMainShu : kPieceShu, o, width);
}
