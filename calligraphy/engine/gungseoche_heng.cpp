// The GungSeoChe horizontal stroke. A free stroke gets a brush entry of three cubics that dips
// below its start and rises behind it, and a brush exit of three cubics that swells toward the
// skeleton's end: built on sides cut short (brush A) or, when the front cut would take a third of
// the stroke, on the smoothed sides with offsets scaled by M (brush B). Short strokes become the
// comma; touching and chained ends get simpler caps.
#include <cmath>

#include "calligraphy/engine/bezier_curve.h"
#include "default_calculators.h"
#include "gungseoche_calculators.h"
#include "gungseoche_shapes.h"

using namespace gungseoche;

namespace {

// tr(n / k) of an integer n: the quotient truncated toward zero.
double itr(int numerator, int k) { return double(numerator / k); }

struct Heng {
  stStrokeSegmentCbe* segment;
  stStrokeSegmentContourCbe* out;
  double w, length;
  Point2us s[4];
  stPointCbe L, R;  // as the primary contour gave them
  Vec d;            // the chord S3 - S0
};

void setSides(Heng& h, const stPointCbe& left, const stPointCbe& right) {
  h.out->leftSide = left;
  h.out->rightSide = right;
}

stPointCbe cutFront(const stPointCbe& c, double t) {
  stPointCbe out;
  ShortenBezierCurveAtFront(reinterpret_cast<const uint16_t*>(c.pt), reinterpret_cast<uint16_t*>(out.pt), t);
  return out;
}
stPointCbe cutBack(const stPointCbe& c, double t) {
  stPointCbe out;
  ShortenBezierCurveAtBack(reinterpret_cast<const uint16_t*>(c.pt), reinterpret_cast<uint16_t*>(out.pt), t);
  return out;
}

// The sides with their ends drawn to the middles of their end legs.
stPointCbe smoothed(const stPointCbe& c) {
  const Point2us* p = c.pt;
  return Cubic(Mid(p[0], p[1]), p[1], p[2], Mid(p[2], p[3]));
}

// Brush head A from the cut sides' starts and the uncut sides.
void brushHeadA(Heng& h, const stPointCbe& cutL, const stPointCbe& cutR) {
  const Point2us l0 = h.L.pt[0], r0 = h.R.pt[0], lc = cutL.pt[0], rc = cutR.pt[0];
  const Point2us m = Mid(r0, rc);
  const Point2us p1 = At(rc.x - itr(rc.x - m.x, 3), rc.y);
  const Point2us p2 = At(m.x, m.y - itr(lc.y - rc.y, 2));
  // J lies behind the left start and below it by half the start width.
  const Point2us j = At(l0.x + itr(l0.x - lc.x, 2), l0.y + itr(l0.y - r0.y, 2));
  const Point2us p3 = At(m.x + (j.x - m.x) / 3.0, p2.y + (j.y - p2.y) / 3.0);
  const Point2us p5 = At(j.x + (l0.x - j.x) / 2.0, j.y);
  const Point2us q = At(p5.x + (lc.x - p5.x) / 4.0, j.y + (lc.y - j.y) / 4.0);
  const Point2us p7 = At(q.x + (lc.x - p5.x) / 4.0, q.y + (lc.y - j.y) / 4.0);
  h.out->headCubics[0] = Cubic(rc, p1, p2, p3);
  h.out->headCubics[1] = Cubic(p3, j, p5, q);
  h.out->headCubics[2] = Cubic(q, p7, {uint16_t((l0.x + lc.x) >> 1), lc.y}, lc);
}

// Brush tail A from the twice-cut sides' ends E and F, the uncut right end and the skeleton's end.
void brushTailA(Heng& h, Point2us e, Point2us f) {
  const Point2us r3 = h.R.pt[3], s3 = h.s[3];
  const double w = h.w;
  const double z = (h.length / 250.0) * (w < 10.0 ? w / 9.0 : 9.0 / w);
  const double drop = 2.0 * z * (double(s3.y) - r3.y) / 3.0;
  const Point2us v = At(e.x + (s3.x - e.x) / 2.0, e.y + (s3.y - e.y) / 2.0 + drop);
  const Point2us v3 = Add(v, Scale(1.0 / 3.0, Diff(r3, v)));
  const Point2us x = At(r3.x - (r3.x - f.x) / 3.0, r3.y - (r3.y - f.y) / 3.0 - drop);
  const Point2us k = At(f.x + (r3.x - f.x) / 4.0, f.y + (r3.y - f.y) / 4.0);
  const Point2us u = At(x.x + (k.x - x.x) / 2.0, x.y + z * (k.y - x.y) / 2.0);
  h.out->tailCubics[0] = Cubic(e, At(e.x + (s3.x - e.x) / 4.0, e.y + z * (s3.y - e.y) / 4.0), v, v3);
  h.out->tailCubics[1] = Cubic(v3, r3, x, u);
  h.out->tailCubics[2] = Cubic(u, At(k.x, f.y + z * (r3.y - f.y) / 4.0), f, f);
}

// M = 150 / length; limit A caps it at 2 above 4 and at 1.3 above 1.3, limit B at 1.3.
double scaleM(double length, bool limitA) {
  double m = 150.0 / length;
  if (limitA && m > 4.0) return 2.0;
  if (m > 1.3) return 1.3;
  return m;
}

// Brush head B on the smoothed sides a (left) and b (right).
void brushHeadB(Heng& h, const stPointCbe& a, const stPointCbe& b, double m) {
  const Point2us a0 = a.pt[0], b0 = b.pt[0], a3 = a.pt[3], b3 = b.pt[3], l1 = h.L.pt[1];
  const double kh = (double(a3.y) - b3.y) / 2.0;
  const int w0y = int(h.L.pt[0].y) - int(h.R.pt[0].y);
  const Point2us p2 = At(b0.x - m * h.d.x / 6.0, b0.y - h.d.y / 6.0 - kh);
  const Point2us p1 = At(b0.x - m * itr(b0.x - p2.x, 3), b0.y);
  const Point2us j = At(a0.x + 2.5 * m * (double(a0.x) - l1.x), a0.y + itr(w0y, 3));
  const Point2us p3 = At(p2.x + m * (double(j.x) - p2.x) / 3.0, p2.y + (double(j.y) - p2.y) / 3.0);
  const Point2us p5 = At(j.x + m * (double(a0.x) - j.x) / 5.0, j.y);
  const double stepX = 0.25 * m * (double(a0.x) - p5.x), stepY = 0.25 * (double(a0.y) - j.y);
  const Point2us p6 = At(p5.x + stepX, j.y + stepY);
  const Point2us p7 = At(p6.x + stepX, p6.y + stepY);
  const Point2us p8 = At(a0.x - m * itr(a0.x - p7.x, 3), a0.y);
  h.out->headCubics[0] = Cubic(b0, p1, p2, p3);
  h.out->headCubics[1] = Cubic(p3, j, p5, p6);
  h.out->headCubics[2] = Cubic(p6, p7, p8, a0);
}

// Brush tail B on the smoothed sides.
void brushTailB(Heng& h, const stPointCbe& a, const stPointCbe& b, double m) {
  const Point2us a3 = a.pt[3], b3 = b.pt[3];
  const double kh = (double(a3.y) - b3.y) / 2.0;
  const Point2us t2 = At(a3.x + m * h.d.x / 6.0, a3.y + h.d.y / 6.0 + kh);
  const Point2us t1 = At(a3.x + m * itr(t2.x - a3.x, 4), a3.y);
  const Point2us u = At(b3.x + 0.375 * m * h.d.x, b3.y - kh);
  const Point2us t3 = At(t2.x + m * (double(u.x) - t2.x) / 3.0, t2.y + (double(u.y) - t2.y) / 3.0);
  const Point2us t5 = At(u.x - 0.125 * m * h.d.x, u.y);
  const double stepX = m * (double(b3.x) - t5.x) / 3.0, stepY = (double(b3.y) - t5.y) / 3.0;
  const Point2us t6 = At(t5.x + stepX, t5.y + stepY);
  const Point2us t7 = At(t6.x + stepX, t6.y + stepY);
  const Point2us t8 = At(b3.x + m * itr(t7.x - b3.x, 4), b3.y);
  h.out->tailCubics[0] = Cubic(a3, t1, t2, t3);
  h.out->tailCubics[1] = Cubic(t3, u, t5, t6);
  h.out->tailCubics[2] = Cubic(t6, t7, t8, b3);
}

// The end bulging along the chord by a fraction of it.
stPointCbe chordTail(Point2us l3, Point2us r3, Vec bulge) {
  return Cubic(l3, Add(l3, bulge), Add(r3, bulge), r3);
}

// The free brush entry and exit, by q: brush A on the cut sides, brush B on the smoothed ones.
int freeBrush(Heng& h, double q) {
  if (q <= 0.33) {
    const stPointCbe cutL = cutFront(h.L, q), cutR = cutFront(h.R, q);
    brushHeadA(h, cutL, cutR);
    // The sides keep L[q, 2.5q]; the exit spans the rest of the stroke.
    const double back = (1.0 - 2.5 * q) / (1.0 - q);
    const stPointCbe left = cutBack(cutL, back), right = cutBack(cutR, back);
    setSides(h, left, right);
    brushTailA(h, left.pt[3], right.pt[3]);
  } else {
    const stPointCbe a = smoothed(h.L), b = smoothed(h.R);
    const double m = scaleM(h.length, true);
    brushHeadB(h, a, b, m);
    setSides(h, a, b);
    brushTailB(h, a, b, m);
  }
  return Finish(h.segment, h.out, 3, 3);
}

// The brush entry with an exit that bulges a tenth (brush A) or a sixth (brush B) of the chord.
int brushEntry(Heng& h, double q, bool flatExit) {
  if (q <= 0.33) {
    const stPointCbe cutL = cutFront(h.L, q), cutR = cutFront(h.R, q);
    brushHeadA(h, cutL, cutR);
    setSides(h, cutL, cutR);
    h.out->tailCubics[0] = flatExit ? Cubic(cutL.pt[3], cutL.pt[3], cutR.pt[3], cutR.pt[3])
                                    : chordTail(cutL.pt[3], cutR.pt[3], Scale(0.1, h.d));
  } else {
    const stPointCbe a = smoothed(h.L), b = smoothed(h.R);
    brushHeadB(h, a, b, scaleM(h.length, false));
    setSides(h, a, b);
    h.out->tailCubics[0] = chordTail(a.pt[3], b.pt[3], Scale(1.0 / 6.0, h.d));
  }
  return Finish(h.segment, h.out, 3, 1);
}

// A short stroke whose head touches: the head drawn in from the cut right side, the stroke ending
// on the skeleton's end.
int touchingHead(Heng& h) {
  const Point2us* l = h.L.pt;
  const Point2us* r = h.R.pt;
  const Point2us* s = h.s;
  const stPointCbe cutR = cutFront(h.R, 0.1);
  const Point2us* rc = cutR.pt;
  const double jw = double(int(l[0].y) - int(r[0].y));
  const Point2us head = At(r[0].x, r[0].y + jw / 4.0);
  h.out->headCubics[0] = Cubic(rc[0], r[0], head, head);
  h.out->headCubics[1] = Cubic(head, {Mid(s[0], s[1]).x, s[0].y}, l[1], l[2]);
  h.out->leftSide = Cubic(l[2], {Mid(l[2], l[3]).x, l[2].y}, At(l[3].x, l[3].y - jw / 4.0), s[3]);
  const Point2us p = At(Mid(rc[2], rc[3]).x, rc[2].y - jw / 8.0);
  h.out->rightSide = Cubic(rc[0], At(rc[1].x, rc[1].y - jw / 10.0), At(rc[2].x, rc[2].y - jw / 8.0), p);
  h.out->tailCubics[0] = Cubic(s[3], r[3], p, p);
  return Finish(h.segment, h.out, 2, 1);
}

// The exit of a last segment: straight sides to the left's third point and the middle of the
// right's last leg, and two cubics that bulge by half the start width before closing.
int lastExit(Heng& h) {
  const Point2us* l = h.L.pt;
  const Point2us* r = h.R.pt;
  const Point2us mr = Mid(r[2], r[3]);
  const Vec endLeg = Diff(h.s[3], h.s[2]);
  const Vec width0 = Diff(l[0], r[0]);
  h.out->headCubics[0] = Cubic(r[0], r[0], l[0], l[0]);
  const Point2us l0 = l[0], l2 = l[2], r0 = r[0];
  h.out->leftSide = Straight(l0, l2);
  h.out->rightSide = Straight(r0, mr);
  const Point2us v = Add(l2, Sum(Scale(0.5, endLeg), Scale(0.5, width0)));
  const Vec rest{double(mr.x) + endLeg.x - v.x, double(mr.y) + endLeg.y - v.y};
  const Point2us t = Add(v, Scale(1.0 / 3.0, rest));
  const Point2us c1 = At(t.x + rest.x / 5.0, t.y + rest.y / 3.0);
  const Point2us c2 = At(c1.x + rest.x / 5.0, c1.y + rest.y / 3.0);
  h.out->tailCubics[0] = Cubic(l2, Add(l2, Scale(0.25, endLeg)), v, t);
  h.out->tailCubics[1] = Cubic(t, c1, c2, mr);
  return Finish(h.segment, h.out, 1, 2);
}

}  // namespace

int CalGungSeoCheHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeHeng) return -1;
  Heng h{segment, out, OpenPrimary(segment, width, out), segment->length, {}, out->leftSide, out->rightSide, {}};
  for (int k = 0; k < 4; ++k) h.s[k] = segment->bezier.pt[k];
  h.d = Diff(h.s[3], h.s[0]);
  const double w = h.w, length = h.length;
  const double q = 4.0 * w / length;
  const bool headTouches = (segment->flags & kHeadTouches) != 0;
  const bool tailTouches = (segment->flags & kTailTouches) != 0;
  const Point2us* l = h.L.pt;
  const Point2us* r = h.R.pt;
  switch (segment->location) {
    case 4:
      if (headTouches && tailTouches) {
        // Bulges of a tenth of the chord at both ends.
        const Vec tenth = Scale(0.1, h.d);
        out->headCubics[0] = Cubic(r[0], Add(r[0], Scale(-1.0, tenth)), Add(l[0], Scale(-1.0, tenth)), l[0]);
        out->tailCubics[0] = chordTail(l[3], r[3], tenth);
        return Finish(segment, out, 1, 1);
      }
      if (tailTouches) {
        if (length < 30.0 * w * 0.125) return Comma(segment, out, l, r, h.s[0], h.s[3]);
        return brushEntry(h, q, false);
      }
      if (headTouches && length < 40.0 * w * 0.125) return touchingHead(h);
      if (length < 30.0 * w * 0.125) return Comma(segment, out, l, r, h.s[0], h.s[3]);
      return freeBrush(h, q);
    case 1:
      if (headTouches) {
        const Vec sixth = Scale(1.0 / 6.0, h.d);
        out->headCubics[0] = Cubic(r[0], Add(r[0], Scale(-1.0, sixth)), Add(l[0], Scale(-1.0, sixth)), l[0]);
        out->tailCubics[0] = Cubic(l[3], l[3], r[3], r[3]);
        return Finish(segment, out, 1, 1);
      }
      return brushEntry(h, q, true);
    case 3:
      return lastExit(h);
    default:
      return CalDefaultStyle(segment, width, out);
  }
}
