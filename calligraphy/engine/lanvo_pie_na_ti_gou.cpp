// The Lanvo left-falling, right-falling, rising and hook strokes. The left-falling stroke turns
// its head against its start direction and sweeps its tail out level; the right-falling stroke
// ends in a long foot, or a pushed-out corner when it falls steeply; the rising stroke flicks its
// head and draws its tail in; the hook shrinks to a point beside the skeleton's end.
#include <cmath>

#include "calligraphy/engine/bezier_curve.h"
#include "brush_caps.h"
#include "default_calculators.h"
#include "lanvo_calculators.h"
#include "point_utils.h"

using namespace brushcaps;

namespace {

constexpr double k12 = 1.2f, k17 = 1.7f, k07 = 0.7f, k14 = 1.4f;
// The cosine of 35 degrees with pi taken as 3.1415: a right-falling stroke closer than that to
// the vertical is steep.
constexpr double kCos35 = 0.8191623776952458;

// --- Gou ----------------------------------------------------------------------------------

// Both sides end in one point K beside the skeleton's end, and the right side starts lower and
// further right; a right side that already ends on the skeleton keeps its sides, flat-tailed.
void shrunkHookTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const double v = Dist(R[3], o.P3);
  if (v < kTouch) return FlatTail(o);
  R[2] = o.Ro[3];
  L[2] = o.P3;
  const Point2us k = At(o.Ro[3].x + 0.7 * v, o.Ro[3].y - v);
  R[3] = k;
  L[3] = k;
  o.setTail(0, k, k, k, k);
  o.out->tailCount = 1;
  R[0] = At(R[0].x + 1.5 * v, R[0].y + v);
}

// --- Na -----------------------------------------------------------------------------------

// The foot: both sides cut, then a level run to the right of the left corner and back down
// under the stroke. Returns g = |Lo3 P3|, which the pointed head scales by.
double footTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  CutBack(L, o.r);
  CutBack(R, o.r);
  const Point2us lo3 = o.Lo[3], ro3 = o.Ro[3], p3 = o.P3;
  const Vec G = Diff(lo3, p3);
  const double g = Norm(G.x, G.y);
  const double v = Dist(p3, R[3]);
  if (g < kTouch || v < kTouch) {
    FlatTail(o);
    return g;
  }
  if (7.0 * o.hw < o.len) {
    L[2].y = CbeStoreCoordinate(L[2].y - g);
    L[3] = At(L[3].x, L[3].y - g);
    const Point2us b1 = At(lo3.x + g, lo3.y - g);
    const Point2us b2 = At(b1.x + g, b1.y);
    const Point2us b3 = At(b2.x + g, b1.y);
    o.setTail(0, L[3], b1, b2, b3);
    R[2].y = CbeStoreCoordinate(R[2].y + k12 * g);
    R[3].y = CbeStoreCoordinate(R[3].y + k17 * g);
    const Point2us rg = At(ro3.x, ro3.y + g);
    o.setTail(1, b3, Mid(b3, rg), rg, R[3]);
  } else {
    L[2].y = CbeStoreCoordinate(L[2].y - k07 * g);
    L[3] = At(L[3].x, L[3].y - g);
    const Vec u{g * (double(p3.x) - R[3].x) / v, g * (double(p3.y) - R[3].y) / v};
    const Point2us b1 = At(lo3.x + u.x, lo3.y - g + u.y);
    const Point2us b2 = Plus(b1, 1.0, u);
    R[2].y = CbeStoreCoordinate(R[2].y + k12 * g);
    R[3].y = CbeStoreCoordinate(R[3].y + k17 * g);
    const Point2us z = At(ro3.x, ro3.y + 1.5 * g);
    const Point2us c2 = Plus(z, 1.0, u);
    const Point2us c1 = Plus(c2, 1.0, u);
    const Point2us m = Mid(b2, c1);
    const Point2us b3 = At(m.x + u.x - G.x, m.y + u.y - G.y);
    o.setTail(0, L[3], b1, b2, b3);
    o.setTail(1, b3, c1, c2, R[3]);
  }
  o.out->tailCount = 2;
  return g;
}

// A thin head: the right side starts halfway between the skeleton's start and the left corner.
void pointedHead(Outline& o, double g) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  R[0] = Mid(o.P0, L[0]);
  R[1].y = CbeStoreCoordinate(R[1].y - k12 * g);
  const Vec b = Diff(R[0], R[1]);
  const double bn = Norm(b.x, b.y);
  if (bn < kTouch) return FlatHead(o);
  o.setHead(0, R[0], Plus(R[0], 0.5 * g / bn, b), Plus(L[0], g / bn, b), L[0]);
  o.out->headCount = 1;
}

void pushedTail(Outline& o) {
  const Vec g = Diff(o.Lo[3], o.P3);
  if (Norm(g.x, g.y) < kTouch) return FlatTail(o);
  o.R[3] = Mid(o.Ro[3], o.R[2]);
  o.L[2] = Plus(o.Lo[2], 0.5, g);
  o.L[3] = Plus(Mid(o.Lo[2], o.Lo[3]), 1.0, g);
  o.setTail(0, o.L[3], Plus(o.Lo[3], 1.0, g), o.Ro[3], o.R[3]);
  o.out->tailCount = 1;
}

// --- Pie ----------------------------------------------------------------------------------

// Whether a side's second inner point lies above (toward smaller y) its chord.
bool bowsAboveChord(const Point2us* side) {
  const Point2us s0 = side[0], s2 = side[2], s3 = side[3];
  if (s0.x != s3.x) {
    const float bound = float(s0.y) + float(int(s3.y) - int(s0.y)) * float(int(s2.x) - int(s0.x)) /
                                          float(int(s3.x) - int(s0.x));
    return s2.y < bound;
  }
  return s2.x < s0.x;
}

// The left side cut, then a tail that runs level to the right out of whichever end the bow of
// the left side leaves free.
void sweptTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  const double u = Dist(o.Lo[3], o.P3);
  if (u < kTouch) return FlatTail(o);
  CutBack(L, o.r);
  const double x = k14 * u;
  if (!bowsAboveChord(L)) {
    const Point2us old = L[3];
    const uint16_t reach = CbeStoreCoordinate(old.x + x);
    L[3] = At(Mid(L[2].x, L[3].x) + k12 * u, Mid(L[3].y, L[2].y));
    o.setTail(0, L[3], {reach, old.y}, {Mid(R[3].x, reach), Mid(old.y, R[3].y)}, R[3]);
  } else {
    R[3] = At(Mid(R[2].x, R[3].x) + k12 * u, Mid(R[2].y, R[3].y));
    const uint16_t reach = CbeStoreCoordinate(L[3].x + x);
    o.setTail(0, L[3], {Mid(L[3].x, reach), L[3].y}, {reach, L[3].y}, R[3]);
  }
  o.out->tailCount = 1;
}

void shortSweptTail(Outline& o) {
  Point2us* L = o.L;
  Point2us* R = o.R;
  auto halfway = [](Point2us a, Point2us b) { return At((a.x + b.x) * 0.5, (a.y + b.y) * 0.5); };
  if (!bowsAboveChord(L)) {
    const Point2us g = Mid(L[3], L[2]);
    L[3] = halfway(g, L[3]);
    o.setTail(0, L[3], halfway(g, o.Lo[3]), Mid(R[3], o.P3), R[3]);
  } else {
    const Point2us g = Mid(R[3], R[2]);
    R[3] = halfway(g, R[3]);
    o.setTail(0, L[3], halfway(g, o.Ro[3]), Mid(L[3], o.P3), R[3]);
  }
  o.out->tailCount = 1;
}

// Two cubics: back against the start direction (turned by 45 degrees), then out to its left and
// onto the cut left side.
void turnedHead(Outline& o) {
  const double w = Dist(o.Lo[0], o.P0);
  if (w < kTouch) return FlatHead(o);
  CutFront(o.L, o.r);
  const double at[4] = {0.0, 0.25, 0.75, 1.0};
  int16_t tangents[8];
  CalTangentVector(o.segment, at, tangents);
  const float tx = tangents[0], ty = tangents[1];
  float ax = tx + ty, ay = ty - tx;
  normalized2f(&ax, &ay);
  float bx = -ay, by = ax;
  normalized2f(&bx, &by);
  float cx = ty, cy = -tx;
  normalized2f(&cx, &cy);
  float ex = tx, ey = ty;
  normalized2f(&ex, &ey);
  const Point2us r0 = o.R[0];
  const Point2us h3 = At(r0.x - w * (1.32 * ax + 0.5 * bx), r0.y - w * (1.32 * ay + 0.5 * by));
  o.setHead(0, r0, At(r0.x - w * (0.66 * ax + 0.5 * bx), r0.y - w * (0.66 * ay + 0.5 * by)), h3, h3);
  o.setHead(1, h3, At(h3.x - 0.66 * w * ex + 0.5 * w * cx, h3.y - 0.66 * w * ey + 0.5 * w * cy),
            At(h3.x - 1.32 * w * ex + 4.0 * w * cx, h3.y - 1.32 * w * ey + 4.0 * w * cy), o.L[0]);
  o.out->headCount = 2;
}

// --- The recipes ----------------------------------------------------------------------------

// A non-main stroke whose left side starts and ends in one point gets flat ends.
bool degenerate(const Outline& o) { return Touch(o.Lo[0], o.Lo[3]); }

// A right-falling stroke closer than 35 degrees to the vertical is steep: it ends in a pushed-out
// corner, under an anchored head when it is the whole stroke; otherwise it ends in a foot, and the
// whole stroke's head is pointed by the foot's size.
bool steep(const Outline& o) {
  const Vec d = Diff(o.P3, o.P0);
  const double chord = Norm(d.x, d.y);
  return chord > 0.0 && d.y / chord > kCos35;
}
void mainNaWholeEnds(Outline& o) {
  if (steep(o)) {
    AnchoredHead(o);
    pushedTail(o);
  } else {
    pointedHead(o, footTail(o));
  }
}
void pushedOrFootTail(Outline& o) { steep(o) ? pushedTail(o) : static_cast<void>(footTail(o)); }

void flickedHeadFromStart(Outline& o) { FlickedHead(o, o.P0); }
void drawnInTailToEnd(Outline& o) { DrawnInTail(o, o.P3); }
void tippedTailOverSkeleton(Outline& o) { TippedTail(o, Dist(o.Lo[3], o.P3), 1.5); }
void tippedTailAcross(Outline& o) { TippedTail(o, Dist(o.Lo[3], o.Ro[3]), 0.7); }

// The hook's tail comes first: the whole stroke's head, and the last segment's flat one, are built
// from the sides as the tail left them.
constexpr EndRecipe kMainGou{{shrunkHookTail, HookHead}, kDefaultStyleEnds, {shrunkHookTail, FlatHead}, kFlatSteps};
constexpr EndRecipe kPieceGou{{GuardedRoundedHead, PointTail}, {GuardedRoundedHead, FlatTail}, {FlatHead, PointTail},
                              kFlatSteps};
constexpr EndRecipe kMainTi{{flickedHeadFromStart, drawnInTailToEnd},
                            {GuardedRoundedHead, FlatTail},
                            {FlatHead, tippedTailOverSkeleton},
                            kFlatSteps};
constexpr EndRecipe kPieceTi{{GuardedRoundedHead, PointTail}, {GuardedRoundedHead, FlatTail},
                             {FlatHead, tippedTailAcross}, kFlatSteps};
constexpr EndRecipe kMainNa{{mainNaWholeEnds, nullptr}, kDefaultStyleEnds, {FlatHead, pushedOrFootTail}, kFlatSteps};
// The whole stroke's tail comes first: the turned head starts from the right side as the tail left it.
constexpr EndRecipe kPie{{sweptTail, turnedHead}, {turnedHead, FlatTail}, {FlatHead, shortSweptTail}, kFlatSteps};

// A stroke of `kind` (-1 for any other): drawn as a dot when it is too short for its width, else after
// its main recipe or, for a piece that is not main, its piece recipe unless the piece is degenerate.
int drawStroke(E_StrokeKind kind, const EndRecipe& main, const EndRecipe& piece, stStrokeSegmentCbe* segment,
               uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kind) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLanvoDian(segment, width, out);
  if (IsMain(segment)) return DrawEnds(main, o, width);
  return DrawEnds(degenerate(o) ? kFlatEnds : piece, o, width);
}

}  // namespace

int CalLanvoGou(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawStroke(kStrokeGou, kMainGou, kPieceGou, segment, width, out);
}

int CalLanvoTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawStroke(kStrokeTi, kMainTi, kPieceTi, segment, width, out);
}

int CalLanvoNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawStroke(kStrokeNa, kMainNa, kSplitLiftedEnds, segment, width, out);
}

// Every Pie segment, main or piece, degenerate or not, is drawn after the one recipe.
int CalLanvoPie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokePie) return -1;
  Outline o;
  if (!OpenSides(&o, segment, width, out)) return CalLanvoDian(segment, width, out);
  return DrawEnds(kPie, o, width);
}
