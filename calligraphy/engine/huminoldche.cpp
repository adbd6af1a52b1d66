// The HuminOldChe calculators of style 21. Free ends carry a hooked entry, a knob or a flourish
// that swings past the stroke's end; segments short for their width use straight chord sides and
// smaller shapes, some of which stop just short of the sides (the outline is drawn with that gap).
// Directions at the ends are measured on the stored side points and scaled to the pen width.
#include <cmath>

#include "calligraphy/engine/bezier_curve.h"
#include "gungseoche_calculators.h"
#include "gungseoche_shapes.h"
#include "korean_calculators.h"
#include "primary_contour.h"

using namespace gungseoche;

namespace {

constexpr double kTiny = 0.0001;
// Flags bit 3: the segment is the main piece of its stroke.
constexpr uint16_t kMainPiece = 0x8;

// One outline: the record's sides as they stand, the skeleton's ends and w.
struct Ends {
  stStrokeSegmentCbe* segment;
  stStrokeSegmentContourCbe* out;
  Point2us* L;
  Point2us* R;
  Point2us s0, s3;
  double w;
  int head = 1, tail = 1;

  Ends(stStrokeSegmentCbe* s, stStrokeSegmentContourCbe* o, double width)
      : segment(s), out(o), L(o->leftSide.pt), R(o->rightSide.pt), s0(s->bezier.pt[0]),
        s3(s->bezier.pt[3]), w(width) {}

  // w (to - from) / |to - from|; the callers test for a degenerate leg first, and a zero leg
  // gives no offset.
  Vec unit(Point2us from, Point2us to) const {
    const Vec v = Diff(to, from);
    const double n = Norm(v.x, v.y);
    return n < kTiny ? Vec{0.0, 0.0} : Scale(w / n, v);
  }
  Vec a() const { return unit(R[0], R[1]); }
  Vec b() const { return unit(L[0], L[1]); }
  Vec zL() const { return unit(L[2], L[3]); }
  Vec zR() const { return unit(R[2], R[3]); }
  bool degenerateHead() const { return Dist(R[1], R[0]) < kTiny || Dist(L[1], L[0]) < kTiny; }
  bool degenerateTail() const { return Dist(L[3], L[2]) < kTiny || Dist(R[3], R[2]) < kTiny; }

  void cutFront(double f) {
    brushcaps::CutFront(L, f);
    brushcaps::CutFront(R, f);
  }
  void cutBack(double f) {
    brushcaps::CutBack(L, f);
    brushcaps::CutBack(R, f);
  }
  void setHead(int i, Point2us p0, Point2us p1, Point2us p2, Point2us p3) {
    out->headCubics[i] = Cubic(p0, p1, p2, p3);
  }
  void setTail(int i, Point2us p0, Point2us p1, Point2us p2, Point2us p3) {
    out->tailCubics[i] = Cubic(p0, p1, p2, p3);
  }
  int finish() { return Finish(segment, out, head, tail); }
};

// v turned a quarter turn toward the left side: (vy, -vx).
Vec turn(Vec v) { return {v.y, -v.x}; }
// p + ka a + kb b, stored.
Point2us offset(Point2us p, double ka, Vec a, double kb = 0.0, Vec b = {0.0, 0.0}) {
  return At(p.x + ka * a.x + kb * b.x, p.y + ka * a.y + kb * b.y);
}
// 4q - 3p per coordinate on the stored points; 0 where it would not be positive.
Point2us kick(Point2us p, Point2us q) { return At(4.0 * q.x - 3.0 * p.x, 4.0 * q.y - 3.0 * p.y); }

void flatHead(Ends& e) {
  e.setHead(0, e.R[0], e.R[0], e.L[0], e.L[0]);
  e.head = 1;
}
void flatTail(Ends& e) {
  e.setTail(0, e.L[3], e.L[3], e.R[3], e.R[3]);
  e.tail = 1;
}
void roundedHead(Ends& e) {
  e.setHead(0, e.R[0], Rmid(e.R[0], e.s0), Rmid(e.L[0], e.s0), e.L[0]);
  e.head = 1;
}
void roundedTail(Ends& e) {
  e.setTail(0, e.L[3], Rmid(e.L[3], e.s3), Rmid(e.R[3], e.s3), e.R[3]);
  e.tail = 1;
}

// Backwards from the right start, then a kick over to the left start.
void hookHead(Ends& e, double s) {
  const Vec a = e.a(), b = e.b(), a1 = turn(a);
  const Point2us r0 = e.R[0], l0 = e.L[0];
  const Point2us q = offset(r0, -0.75 * s, a);
  const Point2us bend = offset(r0, -0.5 * s, a, -0.2 * s, a1);
  e.setHead(0, r0, offset(r0, -0.25 * s, a), bend, q);
  e.setHead(1, q, kick(bend, q), offset(l0, -0.25 * s, b), l0);
  e.head = 2;
}

// Out from the left end 3.5s widths past the stroke and back to the right end.
void flourishTail(Ends& e, double s) {
  const Vec zl = e.zL(), zr = e.zR(), zl1 = turn(zl), zr1 = turn(zr);
  const Point2us l3 = e.L[3], r3 = e.R[3];
  const Point2us E = offset(l3, 2.0 * s, zl, 0.25 * s, zl1);
  const Point2us F = offset(l3, 3.5 * s, zl, 0.125 * s, zl1);
  const Point2us G = offset(r3, 2.0 * s, zr, -0.25 * s, zr1);
  const Point2us H = offset(r3, s, zr, -0.125 * s, zr1);
  e.setTail(0, l3, offset(l3, s, zl), E, F);
  e.setTail(1, F, Refl0(E, F), Refl0(H, G), G);
  e.setTail(2, G, H, offset(r3, 0.5 * s, zr), r3);
  e.tail = 3;
}

// A knob behind the start; the mirrored points fall back to 1 (short Shu) or 0 (main Shu).
void knobHead(Ends& e, double s, bool fallbackOne) {
  const Vec a = e.a(), b = e.b(), a1 = turn(a), b1 = turn(b);
  const Point2us r0 = e.R[0], l0 = e.L[0];
  const Point2us K = offset(r0, -1.5 * s, a);
  const Point2us Q = offset(r0, -2.0 * s, a, -0.1 * s, a1);
  const Point2us T = offset(l0, -1.6 * s, b, 0.05 * s, b1);
  const Point2us U = offset(l0, -1.2 * s, b);
  auto mirror = [fallbackOne](Point2us p, Point2us q) { return fallbackOne ? Refl(p, q) : Refl0(p, q); };
  e.setHead(0, r0, offset(r0, -s, a), K, Q);
  e.setHead(1, Q, mirror(K, Q), mirror(U, T), T);
  e.setHead(2, T, U, offset(l0, -0.6 * s, b), l0);
  e.head = 3;
}

void slantedTail(Ends& e) {
  const Point2us l3 = e.L[3], r3 = e.R[3];
  e.setTail(0, l3, offset(l3, 1.5, e.zL()), offset(r3, 1.0, turn(e.zR())), r3);
  e.tail = 1;
}

void pointedHead(Ends& e, double alpha, double beta) {
  e.setHead(0, e.R[0], offset(e.R[0], -alpha, e.a()), offset(e.L[0], -beta, e.b()), e.L[0]);
  e.head = 1;
}
void pointedTail(Ends& e, double gamma, double delta) {
  e.setTail(0, e.L[3], offset(e.L[3], gamma, e.zL()), offset(e.R[3], delta, e.zR()), e.R[3]);
  e.tail = 1;
}

// Set back along the raw end legs by a few hundredths of w: these caps float off the sides.
void setBackHead(Ends& e) {
  const Vec r = Diff(e.R[1], e.R[0]), l = Diff(e.L[1], e.L[0]);
  const double w = e.w;
  e.setHead(0, offset(e.R[0], -0.04 * w, r), offset(e.R[0], -0.05 * w, r), offset(e.L[0], -0.05 * w, l),
            offset(e.L[0], -0.04 * w, l));
  e.head = 1;
}
void setBackTail(Ends& e) {
  const Vec l = Diff(e.L[3], e.L[2]), r = Diff(e.R[3], e.R[2]);
  const double w = e.w;
  e.setTail(0, offset(e.L[3], 0.04 * w, l), offset(e.L[3], 0.05 * w, l), offset(e.R[3], 0.05 * w, r),
            offset(e.R[3], 0.04 * w, r));
  e.tail = 1;
}

// The short calculators' own caps, each as four (point, factor of its direction) pairs.
struct ShortCap {
  double k[4];
};
void shortHead(Ends& e, ShortCap c) {
  const Vec a = e.a(), b = e.b();
  e.setHead(0, offset(e.R[0], -c.k[0], a), offset(e.R[0], -c.k[1], a), offset(e.L[0], -c.k[2], b),
            offset(e.L[0], -c.k[3], b));
  e.head = 1;
}
void shortTail(Ends& e, ShortCap c) {
  const Vec zl = e.zL(), zr = e.zR();
  e.setTail(0, offset(e.L[3], c.k[0], zl), offset(e.L[3], c.k[1], zl), offset(e.R[3], c.k[2], zr),
            offset(e.R[3], c.k[3], zr));
  e.tail = 1;
}
constexpr ShortCap kShortNaHead{{0.25, 0.75, 1.0, 0.5}}, kShortNaTail{{0.5, 1.0, 0.5, 0.0}};
constexpr ShortCap kShortPieHead{{0.5, 0.9, 0.75, 0.25}}, kShortPieTail{{0.0, 0.5, 1.0, 0.5}};
constexpr ShortCap kShortShuTail{{0.5, 1.0, 1.0, 0.75}};

bool freeHead(int location) { return location == 1 || location == 4; }
bool freeTail(int location) { return location == 3 || location == 4; }

enum class Short { kHeng, kNa, kPie, kShu };

int drawShort(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out, Short kind) {
  Ends e(segment, out, CbeWidthInPixels(width));
  if (CalShortPrimaryContour(segment, e.w, &out->leftSide, &out->rightSide) == 0) {
    return FlatEnds(segment, out);
  }
  const int location = segment->location;
  if (kind == Short::kHeng) {
    if (e.degenerateHead()) {
      roundedHead(e);
    } else if (freeHead(location) && !(segment->flags & kHeadTouches)) {
      hookHead(e, 0.5);
    } else {
      setBackHead(e);
    }
    if (e.degenerateTail()) {
      roundedTail(e);
    } else if (freeTail(location) && !(segment->flags & kTailTouches)) {
      flourishTail(e, 0.5);
    } else {
      setBackTail(e);
    }
    return e.finish();
  }

  if (!freeHead(location)) {
    flatHead(e);
  } else if (e.degenerateHead()) {
    roundedHead(e);
  } else if (kind == Short::kNa) {
    shortHead(e, kShortNaHead);
  } else {
    // A cap reaching back past the canvas corner on either side is drawn rounded instead.
    const Vec a = e.a(), b = e.b();
    const bool cornered = (e.R[0].x - a.x < 1.0 && e.R[0].y - a.y < 1.0) ||
                          (e.L[0].x - b.x < 1.0 && e.L[0].y - b.y < 1.0);
    if (cornered) {
      roundedHead(e);
    } else if (kind == Short::kPie) {
      shortHead(e, kShortPieHead);
    } else {
      knobHead(e, 0.5, true);
    }
  }

  if (!freeTail(location)) {
    flatTail(e);
  } else if (e.degenerateTail()) {
    roundedTail(e);
  } else {
    shortTail(e, kind == Short::kNa ? kShortNaTail : kind == Short::kPie ? kShortPieTail : kShortShuTail);
  }
  return e.finish();
}

// g = 1.5 w / length, the share of the stroke one end's shape takes. A ratio that is not a
// number (no width on no length) counts as short.
double endShare(const stStrokeSegmentCbe* segment, double w, bool* isShort) {
  const double g = 1.5 * w / segment->length;
  *isShort = !(g <= 0.3);
  return g;
}

void hookOrRounded(Ends& e) {
  if (e.degenerateHead()) return roundedHead(e);
  hookHead(e, 1.0);
}
void flourishOrRounded(Ends& e) {
  if (e.degenerateTail()) return roundedTail(e);
  flourishTail(e, 1.0);
}

struct Pointed {
  double head4[2], tail4[2], head1[2], tail3[2];
};
constexpr Pointed kPie{{1.0, 0.25}, {0.25, 1.0}, {0.25, 1.0}, {1.0, 0.25}};
constexpr Pointed kNa{{0.25, 1.0}, {1.0, 0.25}, {1.0, 0.25}, {0.25, 1.0}};

int drawPointed(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out,
                const Pointed& p, Short shortKind) {
  const double w = CbeWidthInPixels(width);
  bool isShort;
  const double g = endShare(segment, w, &isShort);
  if (isShort) return drawShort(segment, width, out, shortKind);
  OpenPrimary(segment, width, out);
  Ends e(segment, out, w);
  const double f = g / 2.0, c = f / (1.0 - g);
  auto head = [&e](const double k[2]) {
    if (e.degenerateHead()) return roundedHead(e);
    pointedHead(e, k[0], k[1]);
  };
  auto tail = [&e](const double k[2]) {
    if (e.degenerateTail()) return roundedTail(e);
    pointedTail(e, k[0], k[1]);
  };
  switch (segment->location) {
    case 4:
      e.cutFront(f);
      head(p.head4);
      e.cutBack(c);
      tail(p.tail4);
      break;
    case 1:
      e.cutFront(f);
      head(p.head1);
      flatTail(e);
      break;
    case 3:
      e.cutBack(c);
      flatHead(e);
      tail(p.tail3);
      break;
    default:
      return FlatEnds(segment, out);
  }
  return e.finish();
}

}  // namespace

int CalHuminOldCheShortHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawShort(segment, width, out, Short::kHeng);
}
int CalHuminOldCheShortNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawShort(segment, width, out, Short::kNa);
}
int CalHuminOldCheShortPie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawShort(segment, width, out, Short::kPie);
}
int CalHuminOldCheShortShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawShort(segment, width, out, Short::kShu);
}

int CalHuminOldCheHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  const double w = CbeWidthInPixels(width);
  bool isShort;
  const double g = endShare(segment, w, &isShort);
  if (isShort) return CalHuminOldCheShortHeng(segment, width, out);
  OpenPrimary(segment, width, out);
  Ends e(segment, out, w);
  const uint16_t flags = segment->flags;
  const bool headTouches = flags & kHeadTouches, tailTouches = flags & kTailTouches;
  switch (segment->location) {
    case 4:
      // A touching head on a piece that is not the main one stays whole and flat.
      if (headTouches && !(flags & kMainPiece)) {
        flatHead(e);
      } else {
        e.cutFront(g);
        hookOrRounded(e);
      }
      // The back cut is measured as if the front had been cut, whether or not it was.
      if (tailTouches) {
        flatTail(e);
      } else {
        e.cutBack(2.0 * g / (1.0 - g));
        flourishOrRounded(e);
      }
      break;
    case 1:
      if (headTouches) {
        flatHead(e);
      } else {
        e.cutFront(g);
        hookOrRounded(e);
      }
      flatTail(e);
      break;
    case 3:
      flatHead(e);
      if (tailTouches) {
        flatTail(e);
      } else {
        e.cutBack(2.0 * g);
        flourishOrRounded(e);
      }
      break;
    default:
      return FlatEnds(segment, out);
  }
  return e.finish();
}

int CalHuminOldCheShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  const double w = CbeWidthInPixels(width);
  bool isShort;
  const double g = endShare(segment, w, &isShort);
  if (isShort) return CalHuminOldCheShortShu(segment, width, out);
  OpenPrimary(segment, width, out);
  Ends e(segment, out, w);
  auto knob = [&e]() {
    if (e.degenerateHead()) return roundedHead(e);
    knobHead(e, 1.0, false);
  };
  // Only the left side is cut at the back: the slanted tail closes toward the longer right side.
  auto slanted = [&e](double cut) {
    brushcaps::CutBack(e.L, cut);
    if (e.degenerateTail()) return roundedTail(e);
    slantedTail(e);
  };
  switch (segment->location) {
    case 4:
      e.cutFront(2.0 * g);
      knob();
      slanted(g / (1.0 - 2.0 * g));
      break;
    case 1:
      e.cutFront(2.0 * g);
      knob();
      flatTail(e);
      break;
    case 3:
      flatHead(e);
      slanted(g / (1.0 - g));
      break;
    default:
      return FlatEnds(segment, out);
  }
  return e.finish();
}

int CalHuminOldChePie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawPointed(segment, width, out, kPie, Short::kPie);
}
int CalHuminOldCheNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawPointed(segment, width, out, kNa, Short::kNa);
}
int CalHuminOldCheTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalHuminOldChePie(segment, width, out);
}
int CalHuminOldCheGou(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalHuminOldChePie(segment, width, out);
}
int CalHuminOldCheHu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalHuminOldChePie(segment, width, out);
}

int CalHuminOldCheDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  const Point2us* s = segment->bezier.pt;
  const Vec d = Diff(s[3], s[0]);
  const double m = Norm(d.x, d.y);
  const bool vertical = std::fabs(d.x) < kTiny;
  // The screen slope with y upward.
  const double h = vertical ? 65537.0 : (double(s[0].y) - s[3].y) / d.x;
  if (m < width * 0.005 || segment->pointCount < 8) return CalGungSeoCheSquareDot(segment, width, out);
  // A first leg that bends well off the chord to that side reads as a left-falling stroke.
  const double bend = (double(s[1].x) - s[0].x) * d.y - (double(s[1].y) - s[0].y) * d.x;
  if (m > 0.0 && bend / m / m > 0.1) return CalHuminOldCheShortPie(segment, width, out);
  if (vertical) {
    return s[0].y > s[3].y ? CalHuminOldCheShortNa(segment, width, out)
                           : CalHuminOldCheShortShu(segment, width, out);
  }
  // Bounds at the tangents of 15, 30 and 75 degrees.
  constexpr double kTan15 = 0.26795, kTan30 = 0.57735, kTan75 = 3.73205;
  if (s[3].x > s[0].x) {
    if (h >= -kTan15 && h <= kTan30) return CalHuminOldCheShortHeng(segment, width, out);
    if (h > kTan30 || h >= -kTan75) return CalHuminOldCheShortNa(segment, width, out);
    return CalHuminOldCheShortShu(segment, width, out);
  }
  if (h <= kTan75) return CalHuminOldCheShortPie(segment, width, out);
  return CalHuminOldCheShortShu(segment, width, out);
}
