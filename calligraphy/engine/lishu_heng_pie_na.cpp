// The LiShu horizontal, left-falling and right-falling strokes. A long main horizontal swells
// below and behind its start and runs out into a swallow tail; a steep right-falling stroke ends
// in a wave-shaped foot; a left-falling stroke sweeps its tail out along its right side or cuts
// it off level with its left corner.
#include "brush_caps.h"
#include "lishu_calculators.h"

using namespace brushcaps;

namespace {

// The cosine of 48 degrees with pi taken as 3.1415: a falling stroke closer than that to the
// vertical is steep.
constexpr double kCos48 = 0.6691489674974999;

bool fallsSteeply(const Outline& o) {
  const Vec d = Diff(o.P3, o.P0);
  const double chord = Norm(d.x, d.y);
  return chord > 0.0 && d.y / chord > kCos48;
}

// --- Heng ---------------------------------------------------------------------------------

// Two cubics: the start lowered and cut, the head swelling below it and reaching 2 d behind it.
void swollenHead(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const double d = Dist(L[0], o.P0);
  if (d < kTouch) return FlatHead(o);
  const Point2us ld = At(o.Lo[0].x, o.Lo[0].y + 1.1 * d), rd = At(o.Ro[0].x, o.Ro[0].y + 1.1 * d);
  L[0] = ld;
  R[0] = rd;
  CutFront(R, o.r);
  CutFront(L, o.r);
  R[0] = At(R[0].x, R[0].y + 0.5 * d);
  R[1].y = CbeStoreCoordinate(R[1].y + 0.2 * d);
  L[0] = At(L[0].x, L[0].y - 0.1 * d);
  const Point2us back = At(rd.x - 2.0 * d, rd.y);
  o.setHead(0, R[0], At(rd.x, rd.y + d), At(rd.x - 2.0 * d, rd.y + d), back);
  o.setHead(1, back, At(ld.x - 1.6 * d, ld.y), At(ld.x, ld.y - 0.1 * d), L[0]);
  o.out->headCount = 2;
}

// Two cubics: the ends lowered and cut, the tail running out 2 e beyond and below the skeleton's
// end and back under the right side.
void swallowTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const Point2us p3 = o.P3;
  const double e = Dist(o.Lo[3], p3);
  if (e < kTouch) return FlatTail(o);
  L[3] = At(L[3].x, L[3].y + 1.1 * e);
  R[3] = At(R[3].x, R[3].y + 1.1 * e);
  const Point2us ld3 = L[3], rd3 = R[3], pd = At(p3.x, p3.y + 1.1 * e);
  CutBack(R, o.r);
  CutBack(L, o.r);
  const Point2us tip = At(p3.x + 2.0 * e, pd.y);
  o.setTail(0, L[3], ld3, At(Mid(p3.x, ld3.x) + 2.0 * e, Mid(ld3.y, pd.y)), tip);
  const Point2us end = At(Mid(R[2].x, R[3].x), Mid(R[3].y, R[2].y) + 0.7 * e);
  o.setTail(1, tip, At(rd3.x, rd3.y + 1.5 * e), At(R[3].x, R[3].y + 1.3 * e), end);
  R[3] = end;
  o.out->tailCount = 2;
}

void droppedRoundedHead(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  if (Touch(L[0], o.P0)) return FlatHead(o);
  const double d = 0.8 * Dist(L[0], o.P0);
  const Point2us ld = At(L[0].x, L[0].y + d), rd = At(R[0].x, R[0].y + d);
  o.setHead(0, Mid(rd, R[1]), rd, ld, Mid(ld, L[1]));
  R[0] = o.head(0).pt[0];
  L[0] = o.head(0).pt[3];
  o.out->headCount = 1;
}

void droppedRoundedTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  if (Touch(L[3], o.P3)) return FlatTail(o);
  const double e = 0.8 * Dist(L[3], o.P3);
  const Point2us ld3 = At(L[3].x, L[3].y + e), rd3 = At(R[3].x, R[3].y + e);
  o.setTail(0, Mid(ld3, L[2]), ld3, rd3, Mid(rd3, R[2]));
  L[3] = o.tail(0).pt[0];
  R[3] = o.tail(0).pt[3];
  o.out->tailCount = 1;
}

// Two cubics: the start lowered a little and cut, the head hooking back 1.5 d behind the
// skeleton's start.
void hookedBackHead(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const Point2us p0 = o.P0;
  const double d = Dist(L[0], p0);
  if (d < kTouch) return FlatHead(o);
  const double a = 0.3 * d;
  const Point2us ld = At(o.Lo[0].x, o.Lo[0].y + a), rd = At(o.Ro[0].x, o.Ro[0].y + a);
  const Point2us pa = At(p0.x, p0.y + a);
  L[0] = ld;
  R[0] = rd;
  CutFront(R, o.r);
  CutFront(L, o.r);
  const Point2us bend = At(p0.x - 1.5 * d, pa.y);
  o.setHead(0, At(Mid(R[0].x, R[1].x), Mid(R[0].y, R[1].y) + 0.2 * d), At(R[0].x, R[0].y + 0.6 * d),
            At(rd.x, rd.y + 0.8 * d), bend);
  R[0] = o.head(0).pt[0];
  o.setHead(1, bend, At(Mid(p0.x, ld.x) - 1.5 * d, Mid(pa.y, ld.y)), ld, L[0]);
  o.out->headCount = 2;
}

void loweredRoundedTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  if (Touch(o.Lo[3], o.P3)) return FlatTail(o);
  const double e = 1.1 * Dist(o.Lo[3], o.P3);
  const Point2us ld3 = At(L[3].x, L[3].y + e), rd3 = At(R[3].x, R[3].y + e);
  L[3] = {Mid(L[3].x, L[2].x), Mid(L[2].y, ld3.y)};
  R[3] = {Mid(R[2].x, R[3].x), Mid(R[2].y, rd3.y)};
  o.setTail(0, L[3], ld3, rd3, R[3]);
  o.out->tailCount = 1;
}

// --- Na -----------------------------------------------------------------------------------

// A shallow stroke pinches its end; a steep long one runs out into a wave of two cubics; a steep
// short one pushes its left corner out by the corner's offset from the skeleton.
void fallingTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const Vec G = Diff(o.Lo[3], o.P3);
  const double d = Norm(G.x, G.y);
  if (d < kTouch) return FlatTail(o);
  if (!fallsSteeply(o)) return PinchedTail(o);
  if (8.0 * o.hw < o.len) {
    L[2] = Mid(L[2], L[1]);
    const Point2us a = Plus(Mid(o.Lo[2], o.Lo[3]), 0.7, G);
    L[3] = Mid(L[2], a);
    const uint16_t g = CbeStoreCoordinate(o.Lo[3].x + 1.2 * G.x);
    const uint16_t h = CbeStoreCoordinate(o.Lo[3].y + 1.2 * G.y);
    const Point2us tip = At(g + 1.2 * d, h);
    o.setTail(0, L[3], a, At(g + 0.5 * G.x, h + 0.5 * G.y), tip);
    R[3].x = Mid(R[3].x, R[2].x);
    R[2].y = CbeStoreCoordinate(R[3].y - d);
    R[3].y = Mid(R[3].y, R[2].y);
    o.setTail(1, tip, At(g + 1.2 * d, o.Lo[3].y), o.Ro[3], R[3]);
    o.out->tailCount = 2;
    return;
  }
  R[3] = Mid(R[3], R[2]);
  L[3] = Plus(Mid(L[2], L[3]), 1.0, G);
  o.setTail(0, L[3], o.Lo[3], o.Ro[3], R[3]);
  L[2] = Mid(L[3], L[1]);
  o.out->tailCount = 1;
}

// --- Pie ----------------------------------------------------------------------------------

void sweepingTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const Point2us lo3 = o.Lo[3], ro3 = o.Ro[3], p3 = o.P3;
  if (!fallsSteeply(o)) {
    // The right side swings out along its own offset from the skeleton's end.
    if (Touch(ro3, p3)) return FlatTail(o);
    const Vec e = Diff(ro3, p3);
    R[2] = Plus(R[2], 2.6, e);
    const Point2us f = Plus(R[3], 3.0, e);
    R[3] = Mid(R[2], f);
    L[3] = Mid(L[3], L[2]);
    o.setTail(0, L[3], lo3, Mid(R[3], f), R[3]);
    o.out->tailCount = 1;
    return;
  }
  if (!(8.0 * o.hw < o.len)) {
    if (Touch(ro3, p3)) return FlatTail(o);
    return PinchedTail(o);
  }
  // Cut off level with the left corner, in two cubics.
  if (Touch(lo3, p3)) return FlatTail(o);
  const Point2us a = At(L[3].x + (3 * (L[2].x - L[3].x)) / 4, Mid(L[3].y, L[2].y));
  L[2] = Mid(L[1], a);
  L[3] = Mid(a, L[2]);
  const Point2us corner{ro3.x, lo3.y};
  o.setTail(0, L[3], a, lo3, corner);
  const Point2us* rs = o.Ro;
  const Point2us b = At(rs[2].x + (3 * (rs[3].x - rs[2].x)) / 4, rs[2].y + (rs[3].y - rs[2].y) / 3);
  R[2] = Mid(R[2], R[1]);
  R[3] = Mid(b, R[2]);
  o.setTail(1, corner, ro3, b, R[3]);
  o.out->tailCount = 2;
}

// --- The recipes ----------------------------------------------------------------------------

// A long stroke swells at its head and swallows its tail, a short one is anchored at both ends, and
// one in between has dropped, rounded ends.
void mainHengWholeEnds(Outline& o) {
  if (9.0 * o.hw < o.len) {
    swollenHead(o);
    swallowTail(o);
  } else if (6.0 * o.hw > o.len) {
    AnchoredHead(o);
    AnchoredTail(o);
  } else {
    droppedRoundedHead(o);
    droppedRoundedTail(o);
  }
}

// A long first segment hooks its head back; a shorter one is flat where the left start touches the
// skeleton's start and rounded otherwise.
void mainHengFirstHead(Outline& o) {
  if (6.0 * o.hw < o.len) {
    hookedBackHead(o);
  } else {
    Touch(o.L[0], o.P0) ? FlatHead(o) : RoundedHead(o);
  }
}

void anchoredOrFlatHead(Outline& o) { Touch(o.L[0], o.P0) ? FlatHead(o) : AnchoredHead(o); }

constexpr EndRecipe kMainHeng{{mainHengWholeEnds, nullptr},
                              {mainHengFirstHead, FlatTail},
                              {FlatHead, loweredRoundedTail},
                              kFlatSteps};
constexpr EndRecipe kPieceHeng{{AnchoredHead, AnchoredTail}, {AnchoredHead, FlatTail}, {FlatHead, AnchoredTail},
                               kFlatSteps};
constexpr EndRecipe kMainNa{{AnchoredHead, fallingTail}, {anchoredOrFlatHead, FlatTail}, {FlatHead, fallingTail},
                            kFlatSteps};
constexpr EndRecipe kMainPie{{AnchoredHead, sweepingTail}, {RoundedHead, FlatTail}, {FlatHead, sweepingTail},
                             kFlatSteps};
// A stroke that is not a main segment: rounded where free.
constexpr EndRecipe kPiece{{RoundedHead, RoundedTail}, {RoundedHead, FlatTail}, {FlatHead, RoundedTail},
                           kFlatSteps};

}  // namespace

int CalLiShuHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeHeng) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLiShuDian(segment, width, out);
  return DrawEnds(IsMain(segment) ? kMainHeng : kPieceHeng, o, width);
}

int CalLiShuNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  // Any kind is drawn as a right-falling stroke.
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLiShuDian(segment, width, out);
  return DrawEnds(IsMain(segment) ? kMainNa : kPiece, o, width);
}

int CalLiShuPie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokePie) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLiShuDian(segment, width, out);
  return DrawEnds(IsMain(segment) ? kMainPie : kPiece, o, width);
}
