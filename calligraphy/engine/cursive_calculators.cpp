// The Cursive frame and the Heng, Shu, Ti and Gou calculators. The ends of a main piece are built
// from the primary sides L and R; a cut is made before any end point of a side is replaced, so
// a replaced end stays where its construction put it.
#include "cursive_calculators.h"

#include "cursive_frame.h"
#include "default_calculators.h"
#include "primary_contour.h"
#include "segment_analysis.h"

using namespace capgeo;

bool CursivePiece::cutFraction(bool nonPositiveToHalf, double* t) const {
  // 2w / length has no finite value for a zero length and no pen; the half-way rule below only
  // covers a fraction of 1 or more, so such a segment gets flat ends instead.
  if (!(segment->length >= kTiny)) return false;
  *t = 2.0 * w / segment->length;
  if (*t >= 1.0 || (nonPositiveToHalf && *t <= 0.0)) *t = 0.5;
  return true;
}

void CursivePiece::cutFront(double t) {
  out->leftSide = keepBack(out->leftSide, t);
  out->rightSide = keepBack(out->rightSide, t);
}

void CursivePiece::cutBack(double t) {
  out->leftSide = keepFront(out->leftSide, 1.0 - t);
  out->rightSide = keepFront(out->rightSide, 1.0 - t);
}

bool CbeCursiveSteepness(const CursivePiece& piece, double* s) {
  const double chord = dist(piece.S[3], piece.S[0]);
  if (chord < kTiny) return false;
  *s = (static_cast<double>(piece.S[3].y) - piece.S[0].y) / chord;
  return true;
}

namespace {

// A soft head leaves the side it turns toward from halfway between S0 and that side's start, and
// the other side straight from S0.
void softHead(CursivePiece& p, CursiveTurn turn) {
  const Point2us s0 = p.S[0];
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  if (turn == CursiveTurn::kTowardLeft) {
    const Point2us bend = mid(s0, l[0]);
    p.left().pt[0] = mid(bend, l[1]);
    p.right().pt[0] = mid(s0, r[1]);
    setHead(p.out, {cubicOf(p.right().pt[0], s0, bend, p.left().pt[0])});
  } else {
    const Point2us bend = mid(s0, r[0]);
    p.right().pt[0] = mid(bend, r[1]);
    p.left().pt[0] = mid(s0, l[1]);
    setHead(p.out, {cubicOf(p.right().pt[0], bend, s0, p.left().pt[0])});
  }
}

void softTail(CursivePiece& p, CursiveTurn turn) {
  const Point2us s3 = p.S[3];
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  if (turn == CursiveTurn::kTowardRight) {
    const Point2us bend = mid(s3, r[3]);
    p.right().pt[3] = mid(bend, r[2]);
    p.left().pt[3] = mid(s3, l[2]);
    setTail(p.out, {cubicOf(p.left().pt[3], s3, bend, p.right().pt[3])});
  } else {
    const Point2us bend = mid(s3, l[3]);
    p.left().pt[3] = mid(bend, l[2]);
    p.right().pt[3] = mid(s3, r[2]);
    setTail(p.out, {cubicOf(p.left().pt[3], bend, s3, p.right().pt[3])});
  }
}

Point2us shifted(Point2us p, double dx, double dy) { return at(p.x + dx, p.y + dy); }

// Heng -----------------------------------------------------------------------------------------

// The brush pressed in at the head: the right side starts a little inside and lower, the left
// side's start is lifted.
void hengPressedHead(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  const double a = dist(l[0], p.S[0]);
  if (a < kTiny || dist(l[0], l[1]) < kTiny) return p.flatHead();
  const Point2us rm = mid(r[0], r[1]);
  const Point2us hc = shifted(rm, 0.0, 0.1 * a);
  const Point2us f = at(mid(r[1].x, rm.x), mid(r[1].y, rm.y) + 0.1 * a);
  const Point2us rs = mid(r[1], f);
  const Point2us lp = shifted(l[0], 0.0, -0.2 * a), lq = shifted(l[0], 0.0, -0.3 * a);
  const Point2us j{mid(rm.x, l[0].x), mid(hc.y, lp.y)};
  const Point2us ls{mid(l[1].x, l[0].x), mid(l[1].y, lq.y)};
  p.right().pt[0] = rs;
  p.left().pt[0] = ls;
  setHead(p.out, {cubicOf(rs, f, hc, j), cubicOf(j, lp, lq, ls)});
}

// A short lone Heng: the tail rounds off below and beyond the right side's end.
void hengShortTail(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  const double d = dist(l[3], p.S[3]);
  if (d < kTiny) return p.flatTail();
  const Point2us le = at(mid(l[3].x, l[2].x), mid(l[3].y, l[2].y) - 0.2 * d);
  const Point2us re = mid(r[3], r[2]);
  const Point2us beyond = shifted(r[3], 0.5 * d, 0.0);
  p.left().pt[3] = le;
  p.right().pt[3] = re;
  setTail(p.out, {cubicOf(le, l[3], shifted(p.S[3], 0.5 * d, 0.0), beyond),
                  cubicOf(beyond, shifted(r[3], 0.5 * d, 0.2 * d), shifted(r[3], 0.0, 0.2 * d), re)});
}

// A long lone Heng: the head is dabbed on above the left side in three cubics.
void hengLongHead(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us s0 = p.S[0];
  const double d = dist(l[0], s0);
  double t;
  if (d < kTiny || !p.cutFraction(true, &t)) return p.flatHead();
  p.cutFront(t);
  const Point2us rc = p.right().pt[0], lc = p.left().pt[0];
  const Point2us back = shifted(l[0], -0.5 * d, -d);
  const Point2us pa{mid(s0.x, back.x), mid(s0.y, back.y)};
  const Point2us mq = mid(l[0], lc);
  const Point2us n = at(mid(l[0].x, mq.x), l[0].y - 1.5 * d);
  setHead(p.out, {cubicOf(rc, mid(s0, rc), s0, pa), cubicOf(pa, back, shifted(l[0], 0.0, -2.0 * d), n),
                  cubicOf(n, shifted(l[0], 0.0, -d), shifted(mq, 0.0, -0.5 * d), lc)});
}

void hengLongTail(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  const double m = dist(l[3], p.S[3]);
  if (m < kTiny) return p.flatTail();
  const Point2us le = at((mid(l[3].x, l[2].x) + l[3].x) / 2.0, (mid(l[3].y, l[2].y) + l[3].y) / 2.0);
  const Point2us re = at((mid(r[2].x, r[3].x) + r[3].x) / 2.0, (mid(r[2].y, r[3].y) + r[3].y) / 2.0);
  const Point2us z = at(mid(l[2].x, le.x), mid(le.y, l[2].y) - 2.0 * m);
  p.left().pt[3] = le;
  p.right().pt[3] = re;
  setTail(p.out, {cubicOf(le, le, z, z),
                  cubicOf(z, shifted(l[3], m, 0.0), shifted(r[3], m, 0.5 * m), re)});
}

// A long first Heng: the brush comes in from above and behind the left side's start.
void hengFirstHead(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us r0 = p.R.pt[0];
  double t;
  if (!p.cutFraction(true, &t)) return p.flatHead();
  p.cutFront(t);
  const Point2us lc = p.left().pt[0], rc = p.right().pt[0];
  // The entry's direction runs from the cut start back to L0; where they coincide there is none.
  if (dist(l[0], lc) < kTiny) return p.flatHead();
  const double d = dist(l[0], p.S[0]);
  const Vec e = unit(l[0], lc), d0 = diff(l[0], p.S[0]);
  const Point2us rs = at(vec(rc) - 0.5 * d * e - (1.0 / 3.0) * d0);
  const Point2us ls = at(vec(mid(lc, l[0])) + 0.15000000596046448 * d0);
  const Point2us entry = move(l[0], d, e);
  p.right().pt[0] = rs;
  p.left().pt[0] = ls;
  setHead(p.out, {cubicOf(rs, at(vec(r0) + 1.100000023841858 * d * e - (2.0 / 3.0) * d0),
                          move(r0, 1.5 * d, e), entry),
                  cubicOf(entry, move(l[0], d0), move(l[0], d0), ls)});
}

// A last Heng turns down and back under its end.
void hengLastEnds(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  double t;
  if (!p.cutFraction(true, &t)) {
    p.flatHead();
    return p.flatTail();
  }
  p.cutBack(t);
  const Point2us lc = p.left().pt[3], rc = p.right().pt[3];
  const float m = static_cast<float>(dist(l[3], p.S[3])) * 2.0f / 3.0f;
  const double q = dist(l[3], lc);
  p.flatHead();
  if (m < kTiny || q < kTiny) return p.flatTail();
  const Vec e = unit(l[3], lc);
  const Point2us le = shifted(lc, 0.0, -m);
  const Point2us turn = move(r[3], 1.5 * m, e);
  p.left().pt[3] = le;
  setTail(p.out, {cubicOf(le, shifted(l[3], 0.0, -m), move(l[3], 3.5 * m, e), turn),
                  cubicOf(turn, r[3], r[3], rc)});
}

int hengEnds(CursivePiece& p) {
  const double m = dist(p.L.pt[0], p.R.pt[0]);
  switch (p.location()) {
    case 4:
      if (p.length() < 8.0 * m) {
        hengPressedHead(p);
        hengShortTail(p);
      } else {
        hengLongHead(p);  // cuts at the front before the tail replaces the ends
        hengLongTail(p);
      }
      break;
    case 1:
      if (p.length() < 6.0 * m) {
        hengPressedHead(p);
      } else {
        hengFirstHead(p);
      }
      p.flatTail();
      break;
    case 3:
      hengLastEnds(p);
      break;
    default:
      p.flatHead();
      p.flatTail();
  }
  return p.finish();
}

// Shu ------------------------------------------------------------------------------------------

void shuTail(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  const double h = dist(l[0], r[0]);
  const double d = dist(l[3], p.S[3]);
  double t;
  if (!p.cutFraction(false, &t)) return p.flatTail();
  if (p.length() < 8.0 * h) {
    // Short: both sides pulled in toward the skeleton at the end.
    p.cutBack(t);
    if (d < kTiny) return p.flatTail();
    const Point2us lc = p.left().pt[3], rc = p.right().pt[3];
    const Point2us le = shifted(lc, d, 0.0), re = shifted(rc, -d, 0.0);
    p.left().pt[3] = le;
    p.right().pt[3] = re;
    return setTail(p.out, {cubicOf(le, shifted(l[3], d, 0.0), r[3], re)});
  }
  // Long: the left side swings out to the right side's uncut end.
  p.left() = keepFront(p.left(), 1.0 - t);
  if (d < kTiny) return p.flatTail();
  const Point2us l2 = p.left().pt[2], l3 = p.left().pt[3];
  const Point2us t1 = shifted(l3, 1.399999976158142 * d, 0.0);
  const Point2us e = at(mid(l3.x, l2.x) + 1.2000000476837158 * d, mid(l3.y, l2.y));
  p.left().pt[3] = e;
  setTail(p.out, {cubicOf(e, t1, Point2us{mid(t1.x, r[3].x), mid(l3.y, r[3].y)}, r[3])});
}

void shuAloneHead(CursivePiece& p) {
  const Point2us s0 = p.S[0];
  const double a = dist(p.L.pt[0], s0);
  if (a < kTiny) return p.flatHead();
  const Point2us m = mid(s0, p.R.pt[0]);
  p.left().pt[0] = s0;
  p.right().pt[0] = m;
  setHead(p.out, {cubicOf(m, shifted(m, 0.0, -a), shifted(s0, 0.0, -a), s0)});
}

void shuFirstHead(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  const Point2us s0 = p.S[0];
  const double h = dist(l[0], r[0]);
  if (p.length() > 6.0 * h) {
    // The stroke starts with a knot beyond the right side's start.
    const double c = dist(r[0], s0), rr = dist(r[0], r[1]);
    if (c < kTiny || rr < kTiny) return p.flatHead();
    const Point2us a1 = mid(l[0], l[1]), rm = mid(r[0], r[1]);
    const Point2us x1 = at(2.0 * r[0].x - s0.x, 2.0 * r[0].y - s0.y);
    const Point2us x2 = move(x1, 0.5 * c, unit(r[0], r[1]));
    const Point2us a2 = mid(a1, l[0]);
    const Point2us y = mid(x2, a2);
    p.left().pt[0] = a1;
    p.right().pt[0] = rm;
    return setHead(p.out, {cubicOf(rm, x1, x2, y), cubicOf(y, mid(a2, y), a2, a1)});
  }
  if (dist(l[0], s0) < kTiny) return p.flatHead();
  const Point2us rs = mid(r[0], r[1]), ls = mid(s0, l[1]);
  p.right().pt[0] = rs;
  p.left().pt[0] = ls;
  setHead(p.out, {cubicOf(rs, r[0], s0, ls)});
}

int shuEnds(CursivePiece& p) {
  switch (p.location()) {
    case 4:
      shuTail(p);
      shuAloneHead(p);
      break;
    case 1:
      shuFirstHead(p);
      p.flatTail();
      break;
    case 3:
      shuTail(p);
      p.flatHead();
      break;
    default:
      p.flatHead();
      p.flatTail();
  }
  return p.finish();
}

// Ti -------------------------------------------------------------------------------------------

// The right side closes onto the left side's end: the stroke runs out to a point.
void pointedTail(CursivePiece& p) {
  const Point2us tip = p.left().pt[3];
  p.right().pt[3] = tip;
  setTail(p.out, {pointCubic(tip)});
}

int tiEnds(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  switch (p.location()) {
    case 4: {
      double t;
      if (!p.cutFraction(true, &t)) {
        p.flatHead();
      } else {
        p.cutFront(t);
        const Point2us lc = p.left().pt[0], rc = p.right().pt[0];
        if (dist(l[0], p.S[0]) < kTiny) {
          p.flatHead();
        } else {
          const Point2us mh = mid(l[0], lc);
          const Point2us tip = move(mh, diff(l[0], p.S[0]));
          setHead(p.out, {cubicOf(rc, p.R.pt[0], l[0], tip), cubicOf(tip, mh, mid(lc, mh), lc)});
        }
      }
      pointedTail(p);
      return p.finish();
    }
    case 1:
      return CalDefaultStyle(p.segment, p.width, p.out);
    case 3: {
      const double k = dist(l[3], p.S[3]);
      // The right side bows out to the right toward the point.
      Point2us* r = p.right().pt;
      r[1].x = CbeStoreCoordinate(r[1].x + 0.8999999761581421 * k);
      r[2].x = CbeStoreCoordinate(r[2].x + 0.800000011920929 * k);
      if (k >= kTiny && dist(l[3], l[2]) >= kTiny) {
        pointedTail(p);
      } else {
        p.flatTail();
      }
      p.flatHead();
      return p.finish();
    }
    default:
      p.flatHead();
      p.flatTail();
      return p.finish();
  }
}

// Gou ------------------------------------------------------------------------------------------

// The hook at the skeleton's end: the tip K flicks up and to the right of the right side's end,
// and the right side starts lower and further right at H. Returns H.
Point2us gouHook(CursivePiece& p, double g) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  const Point2us k = shifted(r[3], 0.7 * g, -g);
  const Point2us h = shifted(r[0], 1.5 * g, g);
  p.left() = cubicOf(l[0], l[1], p.S[3], k);
  p.right() = cubicOf(h, r[1], r[3], k);
  setTail(p.out, {pointCubic(k)});
  return h;
}

int gouEnds(CursivePiece& p) {
  const Point2us l0 = p.L.pt[0], r0 = p.R.pt[0], s0 = p.S[0];
  const double g = dist(p.R.pt[3], p.S[3]);
  switch (p.location()) {
    case 4: {
      Point2us h = r0;
      if (g >= kTiny) {
        h = gouHook(p, g);
      } else {
        p.flatTail();
      }
      const double q = dist(l0, s0);
      if (q < kTiny) {
        setHead(p.out, {cubicOf(h, h, l0, l0)});
      } else {
        setHead(p.out, {cubicOf(h, shifted(r0, 0.0, 2.0 * q), shifted(s0, 0.0, q), l0)});
      }
      return p.finish();
    }
    case 1:
      return CalDefaultStyle(p.segment, p.width, p.out);
    case 3:
      if (g >= kTiny) {
        const Point2us h = gouHook(p, g);
        setHead(p.out, {cubicOf(h, h, l0, l0)});
        return p.finish();
      }
      [[fallthrough]];
    default:
      p.flatHead();
      p.flatTail();
      return p.finish();
  }
}

}  // namespace

int CbeCursiveFrame(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out,
                    uint8_t kind, CursiveTurn softHeadTurn, CursiveTurn softTailTurn,
                    CursiveMainEnds mainEnds) {
  if (segment->kind != kind) return -1;
  CursivePiece p{segment, width, out, CbeWidthInPixels(width), {}, {}, segment->bezier.pt};
  CalPrimaryContour(segment, p.w, &p.L, &p.R);
  out->leftSide = p.L;
  out->rightSide = p.R;
  if (2.0 * dist(p.L.pt[0], p.R.pt[0]) > segment->length) {
    return CalCursiveDian(segment, width, out);
  }
  if ((segment->flags & kSegmentMain) != 0) return mainEnds(p);

  const int location = segment->location;
  const bool soft = dist(p.L.pt[0], p.L.pt[3]) >= kTiny;
  if (soft && (location == 4 || location == 1)) {
    softHead(p, softHeadTurn);
  } else {
    p.flatHead();
  }
  if (soft && (location == 4 || location == 3)) {
    softTail(p, softTailTurn);
  } else {
    p.flatTail();
  }
  return p.finish();
}

int CalCursiveHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CbeCursiveFrame(segment, width, out, kStrokeHeng, CursiveTurn::kTowardLeft,
                         CursiveTurn::kTowardRight, hengEnds);
}

int CalCursiveShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CbeCursiveFrame(segment, width, out, kStrokeShu, CursiveTurn::kTowardRight,
                         CursiveTurn::kTowardLeft, shuEnds);
}

int CalCursiveTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CbeCursiveFrame(segment, width, out, kStrokeTi, CursiveTurn::kTowardLeft,
                         CursiveTurn::kTowardRight, tiEnds);
}

int CalCursiveGou(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CbeCursiveFrame(segment, width, out, kStrokeGou, CursiveTurn::kTowardLeft,
                         CursiveTurn::kTowardRight, gouEnds);
}
