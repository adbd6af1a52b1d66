// The GungSeoChe notation's functions, the comma and the square dot.
#include "gungseoche_shapes.h"

#include "gungseoche_calculators.h"
#include "primary_contour.h"

namespace gungseoche {

// Inner points at the thirds make the cubic run evenly from a to b, so equal steps of t cover
// equal lengths, up to rounding of the points.
stPointCbe Straight(Point2us a, Point2us b) {
  const Vec d = Diff(b, a);
  return Cubic(a, Add(a, Scale(1.0 / 3.0, d)), Add(a, Scale(2.0 / 3.0, d)), b);
}

// Bernstein weights that sum to 1: at t = 0.5 they are 1/8, 3/8, 3/8, 1/8, so x values 0, 0, 80,
// 80 give 40.
Point2us PointAt(const stPointCbe& c, double t) {
  const double s = 1.0 - t;
  const double a = s * s * s, b = 3.0 * s * s * t, d = 3.0 * s * t * t, e = t * t * t;
  const Point2us* p = c.pt;
  return At(a * p[0].x + b * p[1].x + d * p[2].x + e * p[3].x,
            a * p[0].y + b * p[1].y + d * p[2].y + e * p[3].y);
}

// Overwrites both sides of the record; a calculator that reshapes them but still needs the
// originals copies them first.
double OpenPrimary(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  const double w = CbeWidthInPixels(width);
  CalPrimaryContour(segment, w, &out->leftSide, &out->rightSide);
  return w;
}

void InputEnds(const stStrokeSegmentCbe* segment, Point2us* first, Point2us* last) {
  *first = segment->bezier.pt[0];
  *last = segment->bezier.pt[3];
  // Without input points the skeleton's own ends stand.
  if (segment->points != nullptr && segment->pointCount > 0) {
    *first = segment->points[0];
    *last = segment->points[segment->pointCount - 1];
  }
}

// Last step of a calculator, once the cubics are in place. The result adds the two sides to the
// caps: 3 head and 3 tail cubics give 8.
int Finish(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, int head, int tail) {
  out->headCount = uint16_t(head);
  out->tailCount = uint16_t(tail);
  CbeStoreCapCounts(segment, out);
  return static_cast<int16_t>(head + tail + 2);
}

// Reads the sides from the record, so they must be set before the call. Doubled control points
// make each cap a straight line, the head from right to left, the tail from left to right.
int FlatEnds(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out) {
  const Point2us* l = out->leftSide.pt;
  const Point2us* r = out->rightSide.pt;
  out->headCubics[0] = Cubic(r[0], r[0], l[0], l[0]);
  out->tailCubics[0] = Cubic(l[3], l[3], r[3], r[3]);
  return Finish(segment, out, 1, 1);
}

int Comma(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const Point2us sideL[4],
          const Point2us sideR[4], Point2us s0, Point2us s3, int endPull) {
  // The sides may be the record's own, which the comma overwrites.
  const Point2us l[4] = {sideL[0], sideL[1], sideL[2], sideL[3]};
  const Point2us r[4] = {sideR[0], sideR[1], sideR[2], sideR[3]};
  const Point2us mr = Mid(r[1], r[2]);
  // A fifth of the way from the right side's middle toward the skeleton's start.
  const Point2us g = Add(mr, IntDiv(s0, mr, 5));
  const Point2us ml = Mid(l[0], l[1]);
  const Point2us t = Add(l[3], IntDiv(s3, l[3], 3));
  // The right end moved by the same step as g, then toward s3 by 1/endPull of what separates r[3]
  // from it, so a larger endPull pulls less and zero is not allowed. With mr (100,100), g
  // (100,110), r[3] (200,100), s3 (200,120) and endPull 4, q is (200,115).
  const Point2us q = Add(Add(g, Diff(r[3], mr)), IntDiv(s3, r[3], endPull));
  const Vec run = Scale(1.0 / 3.0, Diff(s3, s0));
  out->headCubics[0] = Cubic(g, s0, l[0], ml);
  out->leftSide = Straight(ml, t);
  out->tailCubics[0] = Cubic(t, Add(t, run), Add(q, run), q);
  out->rightSide = Cubic(g, mr, Add(g, Scale(0.5, Diff(q, g))), q);
  return Finish(segment, out, 1, 1);
}

}  // namespace gungseoche

using namespace gungseoche;

int CalGungSeoCheSquareDot(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  const uint16_t a = uint16_t(width / 6);
  const Point2us* s = segment->bezier.pt;
  // The sums wrap at 16 bits, as the engine's coordinates do.
  const uint16_t cx = uint16_t(uint16_t(s[0].x + s[1].x + s[2].x + s[3].x + 2) >> 2);
  const uint16_t cy = uint16_t(uint16_t(s[0].y + s[1].y + s[2].y + s[3].y + 2) >> 2);
  // Near the origin the low edges stop at 0 instead of wrapping: centre 5 with a = 10 gives 0 and
  // 15.
  const uint16_t xl = cx > a ? uint16_t(cx - a) : 0, xr = uint16_t(cx + a);
  const uint16_t yt = cy > a ? uint16_t(cy - a) : 0, yb = uint16_t(cy + a);
  // Zero stays zero here, since one less would wrap to 65535.
  auto minus = [](uint16_t v) { return v == 0 ? uint16_t(0) : uint16_t(v - 1); };
  auto plus = [](uint16_t v) { return uint16_t(v + 1); };
  // Each edge bulges one unit outward.
  out->headCubics[0] = Cubic({xl, yt}, {plus(xl), minus(yt)}, {minus(xr), minus(yt)}, {xr, yt});
  out->leftSide = Cubic({xr, yt}, {plus(xr), plus(yt)}, {plus(xr), minus(yb)}, {xr, yb});
  out->tailCubics[0] = Cubic({xr, yb}, {minus(xr), plus(yb)}, {plus(xl), plus(yb)}, {xl, yb});
  // Runs downward like leftSide, from the head's start to the tail's end, which closes the
  // outline.
  out->rightSide = Cubic({xl, yt}, {minus(xl), plus(yt)}, {minus(xl), minus(yb)}, {xl, yb});
  return Finish(segment, out, 1, 1);
}
