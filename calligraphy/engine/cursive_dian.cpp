// The Cursive dot calculator. A dot is outlined on straight sides from its first to its last raw
// point (those of CalDefaultDian) and their midline; a lone dot's shape follows the direction in
// which its left side runs, so that a dot flicked up and to the right becomes a comma and one
// pressed down and to the left a teardrop.
#include "cap_geometry.h"
#include "cursive_calculators.h"
#include "default_calculators.h"
#include "segment_analysis.h"

using namespace capgeo;

namespace {

constexpr double kDiagonal = 0.7071067811865476;  // sin 45 degrees
constexpr double kSteepRight = 0.8;

struct Dot {
  stStrokeSegmentContourCbe* out;
  Point2us L[4], R[4], mids[4];  // the straight sides and their midline

  stPointCbe& left() { return out->leftSide; }
  stPointCbe& right() { return out->rightSide; }
};

Point2us shifted(Point2us p, double dx, double dy) { return at(p.x + dx, p.y + dy); }

void flatHead(Dot& d) { setFlatHead(d.out); }
void flatTail(Dot& d) { setFlatTail(d.out); }

// The left side closes onto the right side's end.
void pointedOnRight(Dot& d) {
  d.left().pt[3] = d.R[3];
  setTail(d.out, {pointCubic(d.R[3])});
}

// Written down and to the left, flatter than 45 degrees.
void teardrop(Dot& d) {
  const Point2us* l = d.L;
  const Point2us* r = d.R;
  const double a = dist(r[0], d.mids[0]), rr = dist(r[0], r[1]);
  if (a < kTiny || rr < kTiny) {
    flatHead(d);
  } else {
    const Point2us rs = mid(r[1], mid(r[0], r[1]));
    const Point2us hr = mid(r[0], rs);
    const Point2us pk = move(hr, 0.5, diff(r[0], d.mids[0]));
    const Vec e = unit(r[0], r[1]);
    const Point2us ls = mid(l[0], l[1]);
    d.right().pt[0] = rs;
    d.left().pt[0] = ls;
    setHead(d.out, {cubicOf(rs, mid(rs, hr), hr, pk), cubicOf(pk, move(r[0], a, e), move(l[0], a, e), ls)});
  }
  pointedOnRight(d);
}

// Written steeply down and to the left: the right side starts on the left side's start and the
// left side swings back toward its second control point at the end.
void fallingLeft(Dot& d) {
  const Point2us* l = d.L;
  const double f = 0.800000011920929;
  d.right().pt[0] = l[0];
  setHead(d.out, {pointCubic(l[0])});
  const Point2us third = at(l[2].x + f * (l[1].x - l[2].x), l[2].y);
  const Point2us le = at(l[3].x + f * (l[1].x - l[3].x), l[3].y);
  d.left().pt[2] = third;
  d.left().pt[3] = le;
  if (dist(le, third) < kTiny) return flatTail(d);
  const double a = dist(l[0], d.mids[0]);
  const Vec g = unit(le, third);
  d.right().pt[3] = d.mids[3];
  setTail(d.out, {cubicOf(le, move(le, a, g), move(l[3], a, g), d.mids[3])});
}

// Written steeply down, toward the right or straight.
void fallingRight(Dot& d) {
  const Point2us* l = d.L;
  const Point2us* r = d.R;
  d.left().pt[0] = r[0];
  setHead(d.out, {pointCubic(r[0])});
  const double a = dist(l[3], d.mids[3]);
  if (a < kTiny || dist(l[3], l[2]) < kTiny) return flatTail(d);
  const Vec g = unit(l[3], l[2]);
  const Point2us le = mid(l[3], l[2]), re = mid(r[3], r[2]);
  d.left().pt[3] = le;
  d.right().pt[3] = re;
  setTail(d.out, {cubicOf(le, move(l[3], a, g), move(r[3], a, g), re)});
}

// Written down and to the right, flatter than the falling drop: a drop whose right side is
// shortened to R1 and closed by a two-cubic tail.
void slantedDrop(Dot& d) {
  const Point2us* l = d.L;
  const Point2us* r = d.R;
  const double a = dist(l[0], d.mids[0]);
  if (a < kTiny || dist(l[0], l[1]) < kTiny) {
    flatHead(d);
  } else {
    const Vec g = unit(l[0], l[1]);
    const Point2us rs = mid(d.mids[0], r[0]), ls = mid(d.mids[0], l[0]);
    d.right().pt[0] = rs;
    d.left().pt[0] = ls;
    setHead(d.out, {cubicOf(rs, move(rs, a, g), move(ls, 0.5 * a, g), ls)});
  }
  const double rr = dist(r[3], d.mids[3]);
  if (rr < kTiny || dist(l[3], l[2]) < kTiny) return flatTail(d);
  const Vec f = unit(l[3], l[2]);
  const Point2us p1 = move(r[1], 2.0, diff(r[3], d.mids[3]));
  const Point2us start = d.right().pt[0];
  d.right() = cubicOf(start, mid(start, mid(r[1], start)), mid(start, r[1]), r[1]);
  const Point2us back = mid(p1, r[2]);
  setTail(d.out, {cubicOf(l[3], move(d.mids[3], rr, f), r[3], p1), cubicOf(p1, back, mid(r[1], back), r[1])});
}

// Written up and to the right: the head is cut back by the cut fraction and hooked, the tail
// pointed on the left side's end.
void comma(Dot& d, const stStrokeSegmentCbe* segment, double w) {
  const Point2us* l = d.L;
  if (segment->length >= kTiny) {
    double t = 2.0 * w / segment->length;
    if (t >= 1.0 || t <= 0.0) t = 0.5;
    d.left() = keepBack(d.left(), t);
    d.right() = keepBack(d.right(), t);
    const Point2us lc = d.left().pt[0], rc = d.right().pt[0];
    if (dist(l[0], d.mids[0]) < kTiny) {
      flatHead(d);
    } else {
      const Point2us mh = mid(l[0], lc);
      const Point2us tip = move(mh, diff(l[0], d.mids[0]));
      setHead(d.out, {cubicOf(rc, d.R[0], l[0], tip), cubicOf(tip, mh, mid(lc, mh), lc)});
    }
  } else {
    // No length to take a cut fraction from: the head stays flat.
    flatHead(d);
  }
  d.right().pt[3] = l[3];
  setTail(d.out, {pointCubic(l[3])});
}

// Written up or to the left: the hook of the Gou, round the midline's end.
void hook(Dot& d) {
  const Point2us* l = d.L;
  const Point2us* r = d.R;
  const double f = dist(r[3], d.mids[3]);
  const Point2us k = shifted(r[3], 0.7 * f, -f);
  const Point2us h = shifted(r[0], 1.5 * f, f);
  const double hh = dist(l[0], d.mids[0]);
  d.left() = cubicOf(l[0], l[1], d.mids[3], k);
  d.right() = cubicOf(h, r[1], r[2], k);
  setTail(d.out, {pointCubic(k)});
  setHead(d.out, {cubicOf(h, shifted(r[0], 0.0, 2.0 * hh), shifted(d.mids[0], 0.0, hh), l[0])});
}

void alone(Dot& d, const stStrokeSegmentCbe* segment, double w) {
  const Vec dir = diff(d.L[3], d.L[0]);
  const double n = norm(dir);
  if (dir.y > 0.0 && dir.x < 0.0) {
    if (dir.y / n < kDiagonal) return teardrop(d);
    return fallingLeft(d);
  }
  if (dir.y > 0.0) {
    if (dir.y / n >= kSteepRight) return fallingRight(d);
    return slantedDrop(d);
  }
  if (dir.x > 0.0) return comma(d, segment, w);
  hook(d);
}

void first(Dot& d) {
  const Point2us* l = d.L;
  const Point2us* r = d.R;
  if (dist(r[1], r[0]) < kTiny || dist(l[0], r[0]) < kTiny) {
    flatHead(d);
    return flatTail(d);
  }
  const Point2us mr = mid(r[0], d.mids[0]), ml = mid(d.mids[0], l[0]);
  const Point2us rs = mid(r[1], mr), ls = mid(l[1], ml);
  d.right().pt[0] = rs;
  d.left().pt[0] = ls;
  setHead(d.out, {cubicOf(rs, mr, ml, ls)});
  flatTail(d);
}

void last(Dot& d) {
  const Point2us* l = d.L;
  const Point2us* r = d.R;
  if (dist(r[3], r[2]) < kTiny || dist(l[3], r[3]) < kTiny) {
    flatHead(d);
    return flatTail(d);
  }
  const Point2us ml = mid(d.mids[3], l[3]), mr = mid(d.mids[3], r[3]);
  const Point2us le = mid(l[2], ml), re = mid(r[2], mr);
  d.left().pt[3] = le;
  d.right().pt[3] = re;
  setTail(d.out, {cubicOf(le, ml, mr, re)});
  flatHead(d);
}

}  // namespace

int CalCursiveDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if ((segment->flags & kSegmentMain) == 0) return CalDefaultDian(segment, width, out);
  Dot d{out, {}, {}, {}};
  CbeDotSides(segment, width, &out->leftSide, &out->rightSide);
  for (int i = 0; i < 4; ++i) {
    d.L[i] = out->leftSide.pt[i];
    d.R[i] = out->rightSide.pt[i];
    d.mids[i] = mid(d.L[i], d.R[i]);
  }
  switch (segment->location) {
    case 4:
      alone(d, segment, CbeWidthInPixels(width));
      break;
    case 1:
      first(d);
      break;
    case 3:
      last(d);
      break;
    default:
      flatHead(d);
      flatTail(d);
  }
  return finishRecord(segment, out);
}
