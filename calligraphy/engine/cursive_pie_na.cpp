// The Cursive Pie and Na calculators: the falling strokes, whose main pieces end in tails of up
// to three cubics that sweep beyond the skeleton's end. Whether a stroke falls steeply or lies
// shallow is read from its chord; a chord of no length (a closed loop) has no direction to read,
// so such a piece gets flat ends.
#include "cursive_calculators.h"
#include "cursive_frame.h"
#include "default_calculators.h"

using namespace capgeo;

namespace {

// cos 45 and cos 50 degrees, computed with pi taken as 3.1415.
constexpr double kPieShallowMax = 0.7071231599922605;
constexpr double kNaShallowMax = 0.6428073252424229;

Point2us shifted(Point2us p, double dx, double dy) { return at(p.x + dx, p.y + dy); }

int flatEnds(CursivePiece& p) {
  p.flatHead();
  p.flatTail();
  return p.finish();
}

// Pie ------------------------------------------------------------------------------------------

// The brush pressed in at the head: the stroke starts behind the right side's start, against the
// writing direction.
void piePressedHead(CursivePiece& p) {
  const Point2us l0 = p.L.pt[0], r0 = p.R.pt[0];
  const Point2us lc = p.left().pt[1], rc = p.right().pt[1];
  const Vec d0 = diff(l0, p.S[0]);
  if (norm(d0) < kTiny || dist(l0, lc) < kTiny) return p.flatHead();
  const Point2us a1 = mid(l0, lc), b1 = mid(r0, rc);
  const Point2us p1 = move(r0, -0.8, d0), p2 = move(r0, -2.0 / 3.0, d0);
  const Point2us inner = mid(a1, l0);
  p.left().pt[0] = a1;
  p.right().pt[0] = b1;
  setHead(p.out, {cubicOf(b1, mid(b1, p1), p1, p2), cubicOf(p2, mid(p2, inner), inner, a1)});
}

// The left side runs into the right side's end.
void piePointedTail(CursivePiece& p) {
  const Point2us r3 = p.R.pt[3];
  p.left().pt[2] = mid(p.L.pt[2], p.R.pt[2]);
  p.left().pt[3] = r3;
  setTail(p.out, {pointCubic(r3)});
}

// A long steep Pie sweeps out through S3 and back up beside the right side's cut end.
void pieSweepTail(CursivePiece& p) {
  const Point2us l3 = p.L.pt[3], r3 = p.R.pt[3], s3 = p.S[3];
  const double n = dist(r3, s3);
  double t;
  if (n < kTiny || !p.cutFraction(false, &t)) return p.flatTail();
  p.cutBack(t);
  const Point2us lc = p.left().pt[3], rc = p.right().pt[3];
  const Point2us up = shifted(r3, 0.0, -n), high = shifted(rc, 0.0, -2.0 * n);
  setTail(p.out, {cubicOf(lc, l3, s3, r3), cubicOf(r3, up, Point2us{mid(r3.x, rc.x), mid(up.y, high.y)}, high),
                  cubicOf(high, high, rc, rc)});
}

// A short steep Pie ends heavily: the left side's end drops and the right side's rises.
void pieHeavyTail(CursivePiece& p) {
  const Point2us l3 = p.L.pt[3], r3 = p.R.pt[3];
  const double n = dist(l3, p.S[3]);
  double t;
  if (n < kTiny || !p.cutFraction(false, &t)) return p.flatTail();
  p.cutBack(t);
  const Point2us le = shifted(p.left().pt[3], 0.0, n), re = shifted(p.right().pt[3], 0.0, -n);
  p.left().pt[3] = le;
  p.right().pt[3] = re;
  setTail(p.out, {cubicOf(le, shifted(l3, 0.0, 2.0 * n), shifted(r3, 0.0, -n), re)});
}

void pieHeavyHead(CursivePiece& p) {
  const Point2us r0 = p.R.pt[0], s0 = p.S[0];
  const Point2us lc = p.left().pt[1], rc = p.right().pt[1];
  const double o = dist(p.L.pt[0], s0), r = dist(r0, rc);
  if (o < kTiny || r < kTiny) return p.flatHead();
  const Point2us m = mid(s0, r0);
  const Vec e = unit(r0, rc);
  p.left().pt[0] = m;
  p.left().pt[1] = mid(lc, rc);
  setHead(p.out, {cubicOf(r0, move(r0, o, e), move(m, o, e), m)});
}

// A first Pie starts with a loop of the brush beyond the right side's start.
void pieFirstHead(CursivePiece& p) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  const double n = dist(l[0], p.S[0]);
  if (n < kTiny) return p.flatHead();
  const Point2us a1 = mid(l[0], l[1]), b1 = mid(r[0], r[1]);
  p.left().pt[0] = a1;
  p.right().pt[0] = b1;
  if (dist(r[0], a1) < kTiny) return p.flatHead();
  const Vec u = unit(r[0], a1);
  const Point2us r2 = move(r[0], 2.0 * n, u), l2 = move(l[0], 2.0 * n, u);
  setHead(p.out, {cubicOf(b1, r[0], move(r[0], n, u), r2),
                  cubicOf(r2, move(r[0], 3.0 * n, u), mid(move(l[0], 3.0 * n, u), move(r[0], 3.0 * n, u)), l2),
                  cubicOf(l2, move(l[0], n, u), l[0], a1)});
}

int pieEnds(CursivePiece& p) {
  const int location = p.location();
  if (location != 1 && location != 3 && location != 4) return flatEnds(p);
  if (location == 1) {
    pieFirstHead(p);
    p.flatTail();
    return p.finish();
  }
  double s;
  if (!CbeCursiveSteepness(p, &s)) return flatEnds(p);
  const bool shallow = s <= kPieShallowMax;
  const bool sweep = p.length() > 8.0 * dist(p.L.pt[0], p.R.pt[0]);
  // Tails first: the heads read the sides' second control points after any cut.
  if (shallow) {
    piePointedTail(p);
  } else if (sweep) {
    pieSweepTail(p);
  } else {
    pieHeavyTail(p);
  }
  if (location == 3) {
    p.flatHead();
  } else if (shallow || sweep) {
    piePressedHead(p);
  } else {
    pieHeavyHead(p);
  }
  return p.finish();
}

// Na -------------------------------------------------------------------------------------------

struct NaEnd {
  Vec dR, dL;  // R3 - S3 and L3 - S3
  Vec e;       // unit(R3 - R2)
  double z;    // |R3 - R2|
};

NaEnd naEnd(const CursivePiece& p) {
  const Point2us r2 = p.R.pt[2], r3 = p.R.pt[3], s3 = p.S[3];
  return {diff(r3, s3), diff(p.L.pt[3], s3), unit(r3, r2), dist(r3, r2)};
}

// The head thinned to the left half: the right side starts between S0 and L0.
void naThinnedHead(CursivePiece& p, double d) {
  const Point2us l0 = p.L.pt[0];
  const Point2us rn = mid(p.S[0], l0), inner = mid(p.S[1], p.left().pt[1]);
  p.right().pt[0] = rn;
  p.right().pt[1] = inner;
  if (dist(rn, inner) < kTiny) return setHead(p.out, {cubicOf(rn, rn, l0, l0)});
  const Vec g = unit(rn, inner);
  setHead(p.out, {cubicOf(rn, move(rn, 0.5 * d, g), move(l0, d, g), l0)});
}

// A thin shallow Na: the right side ends at R2 and the tail swings out below and beyond it.
void naThinShallowTail(CursivePiece& p, double reach, Point2us leftHandle) {
  const Point2us* r = p.R.pt;
  p.right() = cubicOf(r[0], r[1], mid(r[1], r[2]), r[2]);
  const double d = dist(r[3], p.S[3]);
  setTail(p.out, {cubicOf(p.L.pt[3], leftHandle, shifted(r[2], reach * d, d), r[2])});
}

// Cuts both sides at the back for a Na tail of the given size; false, with the flat tail written,
// where there is no cut fraction or the size or |R3 - R2| counts as zero.
bool cutForNaTail(CursivePiece& p, double size, double z) {
  double t;
  if (p.cutFraction(false, &t)) {
    p.cutBack(t);
    if (size >= kTiny && z >= kTiny) return true;
  }
  p.flatTail();
  return false;
}

// A thick shallow lone Na: the foot of the stroke, pressed out down and to the right. Returns
// |R3 - S3|, the size of the thinned head.
double naThickShallowAloneTail(CursivePiece& p) {
  const Point2us l3 = p.L.pt[3], r3 = p.R.pt[3], s3 = p.S[3];
  const NaEnd end = naEnd(p);
  const double w = norm(end.dR);
  if (!cutForNaTail(p, w, end.z)) return w;
  const Point2us lc = p.left().pt[3], rc = p.right().pt[3], rc2 = p.right().pt[2];
  const Point2us rb = move(rc, 1.5, end.dR);
  const Point2us re = mid(rc2, rb);
  const Point2us tq = at(rc.x + 4.0 * end.dR.x - 2.0 * w, rc.y + 4.0 * end.dR.y);
  const Point2us foot = move(s3, w, end.e);
  p.right().pt[3] = re;
  setTail(p.out, {cubicOf(lc, l3, move(l3, 0.5 * w, end.e), foot),
                  cubicOf(foot, move(r3, w, end.e), move(r3, end.dR), tq),
                  cubicOf(tq, move(rc, 2.0, end.dR), mid(rb, re), re)});
  return w;
}

// A thick shallow last Na: the same foot, lowered by |R3 - S3|.
void naThickShallowLastTail(CursivePiece& p) {
  const Point2us l3 = p.L.pt[3], r3 = p.R.pt[3], s3 = p.S[3];
  const NaEnd end = naEnd(p);
  const double u = norm(end.dR);
  if (!cutForNaTail(p, u, end.z)) return;
  const Point2us rc = p.right().pt[3], rc2 = p.right().pt[2];
  const Point2us ru = shifted(r3, 0.0, u), rcu = shifted(rc, 0.0, u);
  const Point2us tq = at(rc.x + 5.0 * end.dR.x - 2.0 * u, rc.y + u + 5.0 * end.dR.y);
  const Point2us third = shifted(rc2, 0.0, u);
  const Point2us re{mid(rc.x, rc2.x), mid(third.y, rcu.y)};
  const Point2us foot = move(s3, u, end.e);
  const Point2us lc = p.left().pt[3];
  p.right().pt[2] = third;
  p.right().pt[3] = re;
  setTail(p.out, {cubicOf(lc, l3, move(l3, 0.5 * u, end.e), foot),
                  cubicOf(foot, move(ru, u, end.e), move(ru, 2.0, end.dR), tq),
                  cubicOf(tq, move(rcu, 3.0, end.dR), move(rcu, 2.0, end.dR), re)});
}

// A thin steep Na: the left side is lifted at its end and the tail runs out along L3 - S3 and back
// round S3. Returns |L3 - S3|, the size of the thinned head.
double naThinSteepTail(CursivePiece& p) {
  const Point2us l3 = p.L.pt[3], r3 = p.R.pt[3], s3 = p.S[3];
  const NaEnd end = naEnd(p);
  const double w = norm(end.dL);
  if (!cutForNaTail(p, w, end.z)) return w;
  const Point2us lc2 = p.left().pt[2], lc3 = p.left().pt[3], rc = p.right().pt[3];
  const Point2us third = shifted(lc2, 0.0, -w);
  const Point2us lw = shifted(lc3, 0.0, -w), lv = shifted(l3, 0.0, -w);
  const Point2us le{mid(lc3.x, lc2.x), mid(third.y, lw.y)};
  const Point2us re = move(rc, -1.0, end.dL);
  const Point2us far = move(lw, 12.0, end.dL), round = move(s3, 0.5 * w, end.e);
  p.left().pt[2] = third;
  p.left().pt[3] = le;
  p.right().pt[3] = re;
  setTail(p.out, {cubicOf(le, move(lw, 2.0, end.dL), move(lw, 6.0, end.dL), far),
                  cubicOf(far, move(lv, 11.0, end.dL), move(lv, w, end.e), round),
                  cubicOf(round, move(r3, 0.5 * w, end.e), move(r3, -1.0, end.dL), re)});
  return w;
}

// A thick steep Na: both sides' ends move out along L3 - S3 and the right side's end direction.
void naThickSteepTail(CursivePiece& p, bool alongRight) {
  const Point2us* l = p.L.pt;
  const Point2us* r = p.R.pt;
  const NaEnd end = naEnd(p);
  const double a = norm(end.dL);
  if (a < kTiny || (alongRight && end.z < kTiny)) return p.flatTail();
  const Point2us le = move(mid(l[2], l[3]), end.dL);
  const Point2us corner = alongRight ? move(r[3], a, end.e) : r[3];
  const Point2us re = mid(corner, r[2]);
  p.left().pt[2] = move(l[2], 0.5, end.dL);
  p.left().pt[3] = le;
  p.right().pt[3] = re;
  setTail(p.out, {cubicOf(le, move(l[3], end.dL), corner, re)});
}

int naEnds(CursivePiece& p) {
  const int location = p.location();
  if (location == 1) return CalDefaultStyle(p.segment, p.width, p.out);
  if (location != 3 && location != 4) return flatEnds(p);
  double s;
  if (!CbeCursiveSteepness(p, &s)) return flatEnds(p);
  const bool shallow = s <= kNaShallowMax;
  const bool thick = 6.0 * dist(p.L.pt[0], p.R.pt[0]) >= p.length();
  const Point2us s0 = p.S[0], s3 = p.S[3], l0 = p.L.pt[0], l3 = p.L.pt[3];

  if (location == 3) {
    if (shallow && !thick) {
      naThinShallowTail(p, 1.0, mid(s3, l3));
    } else if (shallow) {
      naThickShallowLastTail(p);
    } else if (!thick) {
      naThinSteepTail(p);
    } else {
      naThickSteepTail(p, false);
    }
    p.flatHead();
    return p.finish();
  }

  if (shallow && thick) {
    naThinnedHead(p, naThickShallowAloneTail(p));
  } else if (shallow) {
    naThinShallowTail(p, 1.5, s3);
    naThinnedHead(p, dist(l0, s0));
  } else if (!thick) {
    naThinnedHead(p, naThinSteepTail(p));
  } else {
    const Point2us rs = mid(p.R.pt[0], p.R.pt[1]), ls = mid(s0, p.L.pt[1]);
    p.left().pt[0] = ls;
    p.right().pt[0] = rs;
    setHead(p.out, {cubicOf(rs, p.R.pt[0], s0, ls)});
    naThickSteepTail(p, true);
  }
  return p.finish();
}

}  // namespace

int CalCursivePie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CbeCursiveFrame(segment, width, out, kStrokePie, CursiveTurn::kTowardRight,
                         CursiveTurn::kTowardLeft, pieEnds);
}

int CalCursiveNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CbeCursiveFrame(segment, width, out, kStrokeNa, CursiveTurn::kTowardLeft,
                         CursiveTurn::kTowardRight, naEnds);
}
