// The GungSeoChe rising (Ti), curved (Hu) and right-falling (Na) strokes.
#include <algorithm>
#include <cmath>

#include "calligraphy/engine/bezier_curve.h"
#include "default_calculators.h"
#include "gungseoche_calculators.h"
#include "gungseoche_shapes.h"

using namespace gungseoche;

namespace {

stPointCbe flatHead(const Point2us* l, const Point2us* r) { return Cubic(r[0], r[0], l[0], l[0]); }

// The end direction of the left side over a leg length, 0.01 standing in for a length below
// 0.001.
Vec alongLeftEnd(const Point2us* l, double legLength) {
  if (legLength < 0.001) legLength = 0.01;
  return Scale(1.0 / legLength, Diff(l[3], l[2]));
}

// w U with negative components dropped and the others truncated: the flare never turns back.
Vec forwardPart(double w, Vec u) {
  auto part = [](double v) { return v < 0.0 ? 0.0 : std::trunc(v); };
  return {part(w * u.x), part(w * u.y)};
}

int longNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out, double w) {
  const Point2us* s = segment->bezier.pt;
  const Point2us l[4] = {out->leftSide.pt[0], out->leftSide.pt[1], out->leftSide.pt[2], out->leftSide.pt[3]};
  const Point2us r[4] = {out->rightSide.pt[0], out->rightSide.pt[1], out->rightSide.pt[2], out->rightSide.pt[3]};
  const Vec ul = alongLeftEnd(l, Dist(l[3], l[2])), ur = alongLeftEnd(l, Dist(r[3], r[2]));
  switch (segment->location) {
    case 4: {
      // The head closes to one point between the sides; the tail flares forward only.
      const Point2us m = Mid(l[0], r[0]);
      out->headCubics[0] = AtPoint(m);
      out->leftSide = Cubic(m, Add(l[1], IntDiv(l[1], s[1], 3)), l[2], l[3]);
      out->rightSide = Cubic(m, Add(r[1], IntDiv(r[1], s[1], 3)), r[2], r[3]);
      const Vec fl = forwardPart(w, ul), fr = forwardPart(w, ur);
      out->tailCubics[0] = Cubic(l[3], Add(l[3], Scale(2.5, fl)), Add(r[3], Scale(2.5, fr)), r[3]);
      return Finish(segment, out, 1, 1);
    }
    case 1:
      // The tail stays as the caller zeroed it: the joint takes its place.
      out->headCubics[0] = Cubic(r[0], Add(r[0], Scale(2.0 * w, Dir(Diff(r[0], r[1])))),
                                 Add(l[0], Scale(2.0 * w, Dir(Diff(l[0], l[1])))), l[0]);
      return Finish(segment, out, 1, 1);
    case 3:
      out->headCubics[0] = flatHead(l, r);
      out->tailCubics[0] = Cubic(l[3], Add(l[3], Scale(2.5 * w, ul)), Add(r[3], Scale(2.5 * w, ur)), r[3]);
      return Finish(segment, out, 1, 1);
    default:
      return CalDefaultStyle(segment, width, out);
  }
}

int shortNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out, double w) {
  const Point2us* s = segment->bezier.pt;
  const Point2us l[4] = {out->leftSide.pt[0], out->leftSide.pt[1], out->leftSide.pt[2], out->leftSide.pt[3]};
  const Point2us r[4] = {out->rightSide.pt[0], out->rightSide.pt[1], out->rightSide.pt[2], out->rightSide.pt[3]};
  const double length = segment->length;
  switch (segment->location) {
    case 4: {
      const Point2us n = Mid(l[2], l[3]);
      const double k = length > 70.0 ? 70.0 / length : w / 10.0;
      const Vec chord = Diff(s[3], s[0]);
      const Vec run{k * chord.x / 3.0, k * chord.y / 3.0};
      out->headCubics[0] = AtPoint(r[0]);
      out->leftSide = Cubic(r[0], Mid(r[0], r[1]), l[2], n);
      out->tailCubics[0] = Cubic(n, Add(n, run), Add(r[3], run), r[3]);
      return Finish(segment, out, 1, 1);
    }
    case 1: {
      // The head pinches the right start toward the skeleton's; the left side is pushed out
      // along the start's width vector.
      stPointCbe shortened;
      ShortenBezierCurveAtBack(reinterpret_cast<const uint16_t*>(r), reinterpret_cast<uint16_t*>(shortened.pt), 0.1);
      const Point2us e = shortened.pt[3];
      const Point2us m = Mid(r[0], s[0]);
      const double k = w <= 10.0 ? w / 10.0 : 10.0 / w;
      const Vec width0 = Diff(l[0], r[0]);
      out->headCubics[0] = Cubic(r[0], r[0], m, m);
      out->leftSide = Cubic(m, Add(l[1], Scale(3.0 * k, width0)), Add(l[2], Scale(0.5 * k, width0)), l[3]);
      out->tailCubics[0] = Cubic(l[3], l[3], e, e);
      out->rightSide = Cubic(r[0], s[1], s[2], e);
      return Finish(segment, out, 1, 1);
    }
    case 3: {
      const Vec end = Diff(l[3], l[2]);
      const double nl = Dist(l[3], l[2]), nr = Dist(r[3], r[2]);
      const Point2us p1 = nl < 0.0001 ? l[3] : Add(l[3], Scale(2.5 * w / nl, end));
      const Point2us p2 = nr < 0.0001 ? r[3] : Add(r[3], Scale(2.5 * w / nr, end));
      out->headCubics[0] = flatHead(l, r);
      out->tailCubics[0] = Cubic(l[3], p1, p2, r[3]);
      return Finish(segment, out, 1, 1);
    }
    default:
      return CalDefaultStyle(segment, width, out);
  }
}

}  // namespace

int CalGungSeoCheTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeTi) return -1;
  const double w = OpenPrimary(segment, width, out);
  const Point2us* s = segment->bezier.pt;
  const Point2us* l = out->leftSide.pt;
  const stPointCbe right = out->rightSide;
  const Point2us* r = right.pt;
  switch (segment->location) {
    case 1:
      return FlatEnds(segment, out);
    case 3:
      // The right side ends on the left side's end, pulled toward the skeleton's third point.
      out->headCubics[0] = flatHead(l, r);
      out->tailCubics[0] = AtPoint(l[3]);
      out->rightSide = Cubic(r[0], r[1], s[2], l[3]);
      return Finish(segment, out, 1, 1);
    case 4: {
      // t is not limited: a stroke shorter than 2w extrapolates the right side.
      const double t = 2.0 * w / segment->length, u = 1.0 - t;
      const Point2us q = PointAt(right, t);
      const Point2us d = At(u * u * r[0].x + 2.0 * t * u * r[1].x + t * t * r[2].x,
                            u * u * r[0].y + 2.0 * t * u * r[1].y + t * t * r[2].y);
      out->headCubics[0] = Cubic(q, d, s[0], l[0]);
      out->tailCubics[0] = AtPoint(l[3]);
      out->rightSide = Cubic(q, r[1], s[2], l[3]);
      return Finish(segment, out, 1, 1);
    }
    default:
      return CalDefaultStyle(segment, width, out);
  }
}

int CalGungSeoCheHu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeHu) return -1;
  const double w = OpenPrimary(segment, width, out);
  const Point2us* s = segment->bezier.pt;
  const Point2us* l = out->leftSide.pt;
  const Point2us* r = out->rightSide.pt;
  if (segment->length < 40.0 * w * 0.125 && s[1].x > s[0].x) return Comma(segment, out, l, r, s[0], s[3]);
  // Rounded ends bulge along the skeleton's end legs, at most a quarter of each leg.
  const double k = std::min(200.0 / segment->length, 1.0);
  const Vec m = Scale(0.25 * k, Diff(s[0], s[1])), n = Scale(0.25 * k, Diff(s[3], s[2]));
  out->headCubics[0] = Cubic(r[0], Add(r[0], m), Add(l[0], m), l[0]);
  out->tailCubics[0] = Cubic(l[3], Add(l[3], n), Add(r[3], n), r[3]);
  return Finish(segment, out, 1, 1);
}

int CalGungSeoCheNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeNa) return -1;
  const double w = OpenPrimary(segment, width, out);
  return segment->length > 100.0 ? longNa(segment, width, out, w) : shortNa(segment, width, out, w);
}
