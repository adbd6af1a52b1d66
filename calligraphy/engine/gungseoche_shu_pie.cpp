// The GungSeoChe vertical (Shu) and left-falling (Pie) strokes. Both enter with a serif-like head
// of three cubics that reaches back beyond the skeleton's start; the vertical ends in a rounded
// tail of two cubics, the left-falling stroke in a point (or, short and last, a wedge).
#include <cmath>

#include "calligraphy/engine/bezier_curve.h"
#include "default_calculators.h"
#include "gungseoche_calculators.h"
#include "gungseoche_shapes.h"
#include "primary_contour.h"

using namespace gungseoche;

namespace {

constexpr double kLegTouch = 0.0001;

Vec unitAlong(Point2us from, Point2us to) {
  const Vec v = Diff(to, from);
  const double n = Norm(v.x, v.y);
  return {v.x / n, v.y / n};
}

Point2us offset(Point2us p, double a, Vec u, double b, Vec v) {
  return At(p.x + a * u.x + b * v.x, p.y + a * u.y + b * v.y);
}

void cutFront(stPointCbe* side, double t) {
  uint16_t* values = reinterpret_cast<uint16_t*>(side->pt);
  ShortenBezierCurveAtFront(values, values, t);
}
void cutBack(stPointCbe* side, double t) {
  uint16_t* values = reinterpret_cast<uint16_t*>(side->pt);
  ShortenBezierCurveAtBack(values, values, t);
}

// --- Shu ----------------------------------------------------------------------------------

// Both start legs (or both end legs) of the sides are long enough to take a direction from.
bool startLegs(const stStrokeSegmentContourCbe* out) {
  return Dist(out->leftSide.pt[1], out->leftSide.pt[0]) >= kLegTouch &&
         Dist(out->rightSide.pt[1], out->rightSide.pt[0]) >= kLegTouch;
}
bool endLegs(const stStrokeSegmentContourCbe* out) {
  return Dist(out->leftSide.pt[3], out->leftSide.pt[2]) >= kLegTouch &&
         Dist(out->rightSide.pt[3], out->rightSide.pt[2]) >= kLegTouch;
}

int midpointHead(stStrokeSegmentContourCbe* out, Point2us s0) {
  const Point2us l0 = out->leftSide.pt[0], r0 = out->rightSide.pt[0];
  out->headCubics[0] = Cubic(r0, Rmid(r0, s0), Rmid(l0, s0), l0);
  return 1;
}
int midpointTail(stStrokeSegmentContourCbe* out, Point2us s3) {
  const Point2us l3 = out->leftSide.pt[3], r3 = out->rightSide.pt[3];
  out->tailCubics[0] = Cubic(l3, Rmid(l3, s3), Rmid(r3, s3), r3);
  return 1;
}
int flatHead(stStrokeSegmentContourCbe* out) {
  const Point2us l0 = out->leftSide.pt[0], r0 = out->rightSide.pt[0];
  out->headCubics[0] = Cubic(r0, r0, l0, l0);
  return 1;
}
int flatTail(stStrokeSegmentContourCbe* out) {
  const Point2us l3 = out->leftSide.pt[3], r3 = out->rightSide.pt[3];
  out->tailCubics[0] = Cubic(l3, l3, r3, r3);
  return 1;
}

// The serif head's reach along the start directions, in units of w: the right side runs back by
// c1 and c2 to J1 (c2 and J1 bent outward by c2Side and j1Side), the left side back from J2 by e1
// and e2.
struct Serif {
  double c1, c2, c2Side, j1, j1Side, j2, j2Side, e1, e2;
};

// Three cubics from the right start back beyond the skeleton's start and round to the left
// start; the middle cubic's handles are reflections so that it meets the others smoothly.
int serifHead(stStrokeSegmentContourCbe* out, double w, const Serif& k) {
  const Point2us l0 = out->leftSide.pt[0], r0 = out->rightSide.pt[0];
  const Vec ur = unitAlong(r0, out->rightSide.pt[1]), ul = unitAlong(l0, out->leftSide.pt[1]);
  const Vec pr = Perp(ur), pl = Perp(ul);
  const Point2us c1 = offset(r0, -k.c1 * w, ur, 0.0, pr);
  const Point2us c2 = offset(r0, -k.c2 * w, ur, k.c2Side * w, pr);
  const Point2us j1 = offset(r0, -k.j1 * w, ur, k.j1Side * w, pr);
  const Point2us j2 = offset(l0, -k.j2 * w, ul, k.j2Side * w, pl);
  const Point2us e1 = offset(l0, -k.e1 * w, ul, 0.0, pl);
  const Point2us e2 = offset(l0, -k.e2 * w, ul, 0.0, pl);
  out->headCubics[0] = Cubic(r0, c1, c2, j1);
  out->headCubics[1] = Cubic(j1, Refl(c2, j1), Refl(e1, j2), j2);
  out->headCubics[2] = Cubic(j2, e1, e2, l0);
  return 3;
}

// The rounded tail's reach along the end directions, in units of w.
struct Round {
  double a, b, bSide, t, tSide, d, dSide, f;
};

// Two cubics out beyond the end and back to the right side's end.
int roundedTail(stStrokeSegmentContourCbe* out, double w, const Round& k) {
  const Point2us l3 = out->leftSide.pt[3], r3 = out->rightSide.pt[3];
  const Vec ul = unitAlong(out->leftSide.pt[2], l3), ur = unitAlong(out->rightSide.pt[2], r3);
  const Vec pl = Perp(ul), pr = Perp(ur);
  const Point2us t = offset(r3, k.t * w, ur, k.tSide * w, pr);
  out->tailCubics[0] = Cubic(l3, offset(l3, k.a * w, ul, 0.0, pl), offset(l3, k.b * w, ul, k.bSide * w, pl), t);
  out->tailCubics[1] = Cubic(t, offset(r3, k.d * w, ur, k.dSide * w, pr), offset(r3, k.f * w, ur, 0.0, pr), r3);
  return 2;
}

constexpr Serif kShortSerif{0.5, 0.75, 0.0, 1.0, 0.05, 0.8, -0.025, 0.6, 0.3};
constexpr Round kShortRound{1.0, 1.25, 0.25, 1.0, 0.0, 0.5, 0.0, 0.25};
constexpr Round kLongRound{2.0, 2.5, 0.5, 2.0, -0.25, 1.0, -0.25, 0.5};
// The long serif's J1 is bent outward by s w, s depending on the place in the chain.
Serif longSerif(double s) { return {1.0, 1.5, 0.5, 3.0, s, 1.6, 0.0, 1.2, 0.6}; }

int shortShu(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, double w) {
  const Point2us* s = segment->bezier.pt;
  if (CalShortPrimaryContour(segment, w, &out->leftSide, &out->rightSide) == 0) return FlatEnds(segment, out);
  const int location = segment->location;
  int head = 0, tail = 0;
  if (location == 4 || location == 1) {
    bool nearOrigin = true;
    if (startLegs(out)) {
      // A serif that would reach past the canvas origin in both coordinates is not drawn.
      const Point2us l0 = out->leftSide.pt[0], r0 = out->rightSide.pt[0];
      const Vec ur = unitAlong(r0, out->rightSide.pt[1]), ul = unitAlong(l0, out->leftSide.pt[1]);
      const double ax = r0.x - w * ur.x, ay = r0.y - w * ur.y, bx = l0.x - w * ul.x, by = l0.y - w * ul.y;
      nearOrigin = (ax < 1.0 && ay < 1.0) || (bx < 1.0 && by < 1.0);
    }
    head = nearOrigin ? midpointHead(out, s[0]) : serifHead(out, w, kShortSerif);
  } else {
    head = flatHead(out);
  }
  if (location == 3 || location == 4) {
    tail = endLegs(out) ? roundedTail(out, w, kShortRound) : midpointTail(out, s[3]);
  } else {
    tail = flatTail(out);
  }
  return Finish(segment, out, head, tail);
}

int longShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out, double w) {
  const Point2us* s = segment->bezier.pt;
  OpenPrimary(segment, width, out);
  double k = w / segment->length;
  if (!(k <= 0.3)) k = 0.3;
  const bool tailTouches = (segment->flags & kTailTouches) != 0;
  auto tail = [&]() {
    return endLegs(out) && !tailTouches ? roundedTail(out, w, kLongRound) : midpointTail(out, s[3]);
  };
  auto head = [&](double side) {
    return startLegs(out) ? serifHead(out, w, longSerif(side)) : midpointHead(out, s[0]);
  };
  switch (segment->location) {
    case 4: {
      cutFront(&out->leftSide, 2.0 * k);
      cutFront(&out->rightSide, 2.0 * k);
      const int h = head(1.0);
      cutBack(&out->leftSide, k / (1.0 - 2.0 * k));  // keeps L[2K, 1 - K]
      return Finish(segment, out, h, tail());
    }
    case 1: {
      cutFront(&out->leftSide, 2.0 * k);
      cutFront(&out->rightSide, 2.0 * k);
      const int h = head(0.75);
      return Finish(segment, out, h, flatTail(out));
    }
    case 3:
      cutBack(&out->leftSide, k / (1.0 - k));
      flatHead(out);
      return Finish(segment, out, 1, tail());
    default:
      return FlatEnds(segment, out);
  }
}

// --- Pie ----------------------------------------------------------------------------------

// Three cubics that hook back behind the skeleton's start and sideways before returning to the
// left side.
void hookHead(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, double w) {
  const Point2us* s = segment->bezier.pt;
  const Point2us* l = out->leftSide.pt;
  const Point2us* r = out->rightSide.pt;
  const Vec u = Dir(Diff(s[1], s[0])), up = Perp(u);
  const double g = w > 2.0 ? 0.5 : 2.0, m = w > 2.0 ? 1.0 : 4.0;
  const Point2us p1 = Add(r[0], Scale(g * w, Dir(Diff(r[0], r[1]))));
  const Point2us b = Add(s[0], Scale(-m * w, u));
  const Point2us j1 = Add(b, Scale(1.5 * w, up));
  const Point2us f = Add(s[0], Scale(-2.0 * w, u));
  const Point2us j2 = Add(f, Scale(w, up));
  out->headCubics[0] = Cubic(r[0], p1, Mid(p1, j1), j1);
  out->headCubics[1] = Cubic(j1, Add(j1, Scale(2.0 * w, Dir(Diff(j1, p1)))), Refl0(f, j2), j2);
  out->headCubics[2] = Cubic(j2, f, Add(l[0], Scale(w, Dir(Diff(l[0], l[1])))), l[0]);
}

// The left side ends on the right side's end, pulled toward the skeleton's third point; the
// tail is that one point.
void pointedTail(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out) {
  const Point2us r3 = out->rightSide.pt[3];
  out->leftSide.pt[2] = segment->bezier.pt[2];
  out->leftSide.pt[3] = r3;
  out->tailCubics[0] = AtPoint(r3);
}

// A short last piece: a wedge on the chord of its input points, pointed at its end.
int wedge(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out, double w) {
  Point2us a, e;
  InputEnds(segment, &a, &e);
  if (a.x == e.x && a.y == e.y) return CalGungSeoCheSquareDot(segment, width, out);
  const double dy = double(e.y) - a.y;
  const double dx = e.x != a.x ? double(e.x) - a.x : 0.01;
  const double length = std::sqrt(dy * dy + dx * dx);
  const Vec n{dy / length, -dx / length};
  const double f0 = segment->widthPercent[0] / 100.0 * w, f3 = segment->widthPercent[3] / 100.0 * w;
  const Point2us a0 = Add(a, Scale(f0, n)), b0 = Add(a, Scale(-f0, n));
  const Point2us a3 = Add(e, Scale(f3, n));
  // Drawn up and to the left (or straight up) the tip is the last input point.
  const Point2us tip = dy / dx <= -0.8 ? e : a3;
  const Point2us m = Mid(At((2.0 * a0.x + a3.x) / 3.0, (2.0 * a0.y + a3.y) / 3.0),
                         At((a0.x + 2.0 * a3.x) / 3.0, (a0.y + 2.0 * a3.y) / 3.0));
  const Vec third = Scale(1.0 / 3.0, Diff(tip, b0));
  const Point2us p = Add(b0, third);
  out->headCubics[0] = Cubic(b0, b0, a0, a0);
  out->leftSide = Cubic(a0, m, Add(m, Scale(0.5, Diff(tip, m))), tip);
  out->tailCubics[0] = AtPoint(tip);
  out->rightSide = Cubic(b0, p, Add(p, third), tip);
  return Finish(segment, out, 1, 1);
}

}  // namespace

int CalGungSeoCheShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  // The kind is not checked: any segment handed here is drawn as a vertical.
  const double w = CbeWidthInPixels(width);
  return segment->length < 4.0 * w ? shortShu(segment, out, w) : longShu(segment, width, out, w);
}

int CalGungSeoChePie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokePie) return -1;
  const double w = OpenPrimary(segment, width, out);
  const Point2us* s = segment->bezier.pt;
  switch (segment->location) {
    case 4:
      if (segment->flags & kHeadTouches) {
        const Vec back = Scale(1.0 / 3.0, Diff(s[0], s[1]));
        const Point2us l0 = out->leftSide.pt[0], r0 = out->rightSide.pt[0];
        out->headCubics[0] = Cubic(r0, Add(r0, back), Add(l0, back), l0);
        pointedTail(segment, out);
        return Finish(segment, out, 1, 1);
      }
      hookHead(segment, out, w);
      pointedTail(segment, out);
      return Finish(segment, out, 3, 1);
    case 1:
      hookHead(segment, out, w);
      flatTail(out);
      return Finish(segment, out, 3, 1);
    case 3:
      if (segment->length < 40.0 * w * 0.125) return wedge(segment, width, out, w);
      flatHead(out);
      pointedTail(segment, out);
      return Finish(segment, out, 1, 1);
    default:
      return CalDefaultStyle(segment, width, out);
  }
}
