// The GungSeoChe dot. A dot is short, so its outline is built on the straight chord from its
// first to its last input point; the chord's slope picks a flat shape (a comma, or a dot drawn
// in from a touching head), a steep shape, or plain flat ends.
#include <cmath>

#include "calligraphy/engine/bezier_curve.h"
#include "default_calculators.h"
#include "calligraphy/engine/engine_block.h"
#include "gungseoche_calculators.h"
#include "gungseoche_shapes.h"

using namespace gungseoche;

namespace {

// Slopes between these are flat; beyond the steep ones, steep.
constexpr double kFlatSlope = 0.57, kSteepSlope = 2.74;

// The straight side from a to b with its inner points at (2a + b) / 3 and (a + 2b) / 3.
stPointCbe chordSide(Point2us a, Point2us b) {
  return Cubic(a, At((2.0 * a.x + b.x) / 3.0, (2.0 * a.y + b.y) / 3.0),
               At((a.x + 2.0 * b.x) / 3.0, (a.y + 2.0 * b.y) / 3.0), b);
}

struct Chord {
  stPointCbe a, b;  // the left and right chord sides
  double length;    // |d|
  double slope;     // d.y / dx, dx = 0.01 for a vertical chord
};

Chord chordOf(const stStrokeSegmentCbe* segment, Point2us p, Point2us e, double w) {
  const Vec d = Diff(e, p);
  Chord c;
  c.length = Norm(d.x, d.y);
  const Vec n{d.y / c.length, -d.x / c.length};
  const double f0 = segment->widthPercent[0] / 100.0 * w, f3 = segment->widthPercent[3] / 100.0 * w;
  c.a = chordSide(Add(p, Scale(f0, n)), Add(e, Scale(f3, n)));
  c.b = chordSide(Add(p, Scale(-f0, n)), Add(e, Scale(-f3, n)));
  c.slope = d.y / (d.x != 0.0 ? d.x : 0.01);
  return c;
}

stPointCbe cutFront(const stPointCbe& c, double t) {
  stPointCbe out;
  ShortenBezierCurveAtFront(reinterpret_cast<const uint16_t*>(c.pt), reinterpret_cast<uint16_t*>(out.pt), t);
  return out;
}

// The comma on the chord sides; a small dot is first shortened toward its end point so that the
// comma keeps the size the pixel density gives it.
int chordComma(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, Chord c, double w) {
  Point2us s0 = segment->bezier.pt[0];
  const Point2us s3 = segment->bezier.pt[3];
  if (c.length * w * 0.125 < 20.0) {
    const double i = CbeGetPixelDensity() * 0.06 / c.length;
    auto toward = [i](Point2us end, Point2us start) { return Add(end, Scale(-i, Diff(end, start))); };
    c.a = chordSide(toward(c.a.pt[3], c.a.pt[0]), c.a.pt[3]);
    c.b = chordSide(toward(c.b.pt[3], c.b.pt[0]), c.b.pt[3]);
    s0 = toward(s3, s0);
  }
  return Comma(segment, out, c.a.pt, c.b.pt, s0, s3);
}

// The head touches another segment and the tail is free: the head is drawn in from the cut right
// side and the dot ends on the skeleton.
int touchingFlatDot(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const Chord& c, double w) {
  const Point2us* s = segment->bezier.pt;
  const Point2us* a = c.a.pt;
  const Point2us* b = c.b.pt;
  double kc = Dist(a[3], a[0]);
  if (kc < 0.001) kc = 0.01;
  Point2us q = s[3], f = s[1];
  if (kc * w * 0.125 < 20.0) {
    const double k = CbeGetPixelDensity() * 0.06 / kc;
    const Vec run = Diff(s[3], s[0]);
    q = Add(s[0], Scale(k, run));
    f = Add(s[0], Scale(k / 3.0, run));
  }
  const stPointCbe cut = cutFront(c.b, 0.1);
  const Point2us* bc = cut.pt;
  const double wy = double(int(a[0].y) - int(b[0].y));
  const Vec quarter = Scale(0.25, Diff(a[0], b[0]));
  const Point2us h1 = Add(b[0], quarter);
  out->headCubics[0] = Cubic(bc[0], b[0], h1, h1);
  out->headCubics[1] = Cubic(h1, {Mid(s[0], f).x, s[0].y}, a[1], a[2]);
  out->leftSide = Cubic(a[2], {Mid(a[2], a[3]).x, a[2].y}, Add(a[3], Scale(-1.0, quarter)), q);
  const Point2us z = At(Mid(bc[2], bc[3]).x, bc[2].y - wy / 8.0);
  out->rightSide = Cubic(bc[0], At(bc[1].x, bc[1].y - wy / 10.0), At(bc[2].x, bc[2].y - wy / 8.0), z);
  out->tailCubics[0] = Cubic(q, b[3], z, z);
  return Finish(segment, out, 2, 1);
}

// A steep dot ends on the chord's right third, its tail leaning along the skeleton's chord.
int steepDot(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const Chord& c) {
  const Point2us* s = segment->bezier.pt;
  const Point2us a0 = c.a.pt[0], a3 = c.a.pt[3], b0 = c.b.pt[0], b3 = c.b.pt[3];
  const Vec third = IntDiv(a3, b3, 3);
  const Point2us z0 = Add(b3, Scale(2.0, third)), z3 = Add(b3, third);
  const Vec d = Diff(s[3], s[0]), back = Diff(s[0], s[3]);
  const Point2us h0 = Add(b0, Scale(-0.2, Diff(b0, z3)));
  const Point2us y = Add(b0, Sum(Scale(0.25, Diff(b0, a0)), Scale(1.0 / 7.0, back)));
  const Point2us x = Add(y, Sum(Scale(1.0 / 3.0, Diff(a0, y)), Scale(0.1, back)));
  const Point2us v = Add(a0, Scale(0.2, Diff(z0, a0)));
  out->headCubics[0] = Cubic(h0, b0, y, x);
  out->headCubics[1] = Cubic(x, Add(x, Scale(1.0 / 3.0, Diff(a0, y))), a0, v);
  out->leftSide = Straight(v, z0);
  out->tailCubics[0] = Cubic(z0, Add(z0, Scale(0.1, d)), Add(z3, Scale(0.1, d)), z3);
  out->rightSide = Straight(h0, z3);
  return Finish(segment, out, 2, 1);
}

// A steep first dot on the primary sides, pinched at the right start toward the skeleton's.
int steepChainStart(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const Chord& c,
                    const stPointCbe& left, const stPointCbe& right, double w) {
  const Point2us* s = segment->bezier.pt;
  const Point2us* l = left.pt;
  const Point2us* r = right.pt;
  const double k = w <= 10.0 ? w / 10.0 : 10.0 / w;
  const Point2us m = Mid(r[0], s[0]);
  const Vec width0 = Diff(l[0], r[0]);
  const stPointCbe cut = cutFront(right, 0.1);
  out->headCubics[0] = Cubic(cut.pt[0], r[0], m, m);
  out->leftSide = Cubic(m, Add(l[1], Scale(3.0 * k, width0)), Add(c.a.pt[2], Scale(0.5 * k, width0)), c.a.pt[3]);
  out->tailCubics[0] = Cubic(c.a.pt[3], c.a.pt[3], r[3], r[3]);
  out->rightSide = Cubic(cut.pt[0], s[1], s[2], cut.pt[3]);
  return Finish(segment, out, 1, 1);
}

// A flat first dot: the left side pushed back from the skeleton's start, the right side starting
// five ninths along the chord, and a head of two cubics between them.
int flatChainStart(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const Chord& c) {
  const Point2us* s = segment->bezier.pt;
  const Point2us a0 = c.a.pt[0], a3 = c.a.pt[3], b1 = c.b.pt[1], b3 = c.b.pt[3];
  const Point2us pm = Add(a0, Scale(0.5, Diff(a0, s[0])));
  out->leftSide = Straight(pm, a3);
  const Vec down = Diff(b1, b3);
  const Point2us n0 = Add(b3, Scale(2.0 / 3.0, down));
  out->rightSide = Cubic(n0, n0, Add(b3, Scale(1.0 / 3.0, down)), b3);
  const Point2us c1 = Add(n0, IntDiv(s[0], s[1], 2));
  const Point2us g2 = At(double(s[0].x) + n0.x - s[1].x - (double(pm.x) - s[0].x) / 2.0,
                         double(s[0].y) + n0.y - s[1].y - (double(pm.y) - s[0].y) / 2.0);
  const Point2us m1 = out->leftSide.pt[1];
  const Vec e{(2.0 * pm.x - m1.x - g2.x) / 3.0, (2.0 * pm.y - m1.y - g2.y) / 3.0};
  const Point2us g3 = Add(g2, e);
  out->headCubics[0] = Cubic(n0, c1, g2, g3);
  out->headCubics[1] = Cubic(g3, Add(g3, e), At(g3.x + 2.0 * e.x, pm.y), pm);
  out->tailCubics[0] = Cubic(a3, a3, b3, b3);
  return Finish(segment, out, 2, 1);
}

}  // namespace

int CalGungSeoCheDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeDian) return -1;
  const double w = OpenPrimary(segment, width, out);
  const stPointCbe left = out->leftSide, right = out->rightSide;
  Point2us p, e;
  InputEnds(segment, &p, &e);
  if (p.x == e.x && p.y == e.y) return CalGungSeoCheSquareDot(segment, width, out);
  const Chord c = chordOf(segment, p, e, w);
  out->leftSide = c.a;
  out->rightSide = c.b;
  const bool flat = -kFlatSlope < c.slope && c.slope < kFlatSlope;
  const bool steep = c.slope > kSteepSlope || c.slope < -kSteepSlope;
  switch (segment->location) {
    case 4:
      if (flat) {
        const bool onlyHeadTouches = !(segment->flags & kTailTouches) && (segment->flags & kHeadTouches);
        return onlyHeadTouches ? touchingFlatDot(segment, out, c, w) : chordComma(segment, out, c, w);
      }
      if (steep) return steepDot(segment, out, c);
      return FlatEnds(segment, out);
    case 1:
      if (steep) return steepChainStart(segment, out, c, left, right, w);
      if (flat) return flatChainStart(segment, out, c);
      return CalDefaultStyle(segment, width, out);
    default:
      return FlatEnds(segment, out);
  }
}
