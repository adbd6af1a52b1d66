// Gulim and Headline: the two Korean calculators that serve every stroke kind with one body.
// Gulim rounds each free end through the skeleton's end point; Headline squares every end off.
#include <cmath>

#include "gungseoche_calculators.h"
#include "gungseoche_shapes.h"
#include "korean_calculators.h"

using namespace gungseoche;

namespace {

// Ends closer than this have no chord to draw along; a length below it is no stroke at all.
constexpr double kTiny = 0.0001;

// The chord S3 - S0 of the skeleton and its length.
struct Chord {
  Point2us s0, s3;
  Vec d;
  double length;
};
Chord chordOf(const stStrokeSegmentCbe* segment) {
  Chord c;
  c.s0 = segment->bezier.pt[0];
  c.s3 = segment->bezier.pt[3];
  c.d = Diff(c.s3, c.s0);
  c.length = Norm(c.d.x, c.d.y);
  return c;
}

// A stadium of half width w along the chord: straight sides, a round cap at each end.
int stadium(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const Chord& c, double w) {
  const Point2us s0 = c.s0, s3 = c.s3;
  if (c.length < kTiny) {
    // No direction: the two sides alone, the caps left uncounted.
    out->headCubics[0] = AtPoint(s0);
    out->tailCubics[0] = AtPoint(s3);
    out->leftSide = Cubic(s0, s0, s3, s3);
    out->rightSide = out->leftSide;
    return Finish(segment, out, 0, 0);
  }
  const Vec n = Scale(w / c.length, {-c.d.y, c.d.x});  // toward the right side
  const Vec t = Scale(w / c.length, c.d);              // along the chord
  const Vec half = Scale(0.5, n);
  const Vec minusN = Scale(-1.0, n);
  const Point2us r0 = Add(s0, n), l0 = Add(s0, minusN), r3 = Add(s3, n), l3 = Add(s3, minusN);
  out->headCubics[0] = Cubic(r0, At(s0.x + half.x - t.x, s0.y + half.y - t.y),
                             At(s0.x - half.x - t.x, s0.y - half.y - t.y), l0);
  out->leftSide = Cubic(l0, l0, l3, l3);
  out->tailCubics[0] = Cubic(l3, At(s3.x + t.x - half.x, s3.y + t.y - half.y),
                             At(s3.x + t.x + half.x, s3.y + t.y + half.y), r3);
  out->rightSide = Cubic(r0, r0, r3, r3);
  return Finish(segment, out, 1, 1);
}

// The cap from p through the middles toward the skeleton's end s to q.
stPointCbe roundCap(Point2us p, Point2us q, Point2us s) { return Cubic(p, Mid(p, s), Mid(q, s), q); }

}  // namespace

int CalKoreanGulim(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (std::fabs(segment->length) < kTiny) return CalGungSeoCheSquareDot(segment, width, out);
  const double w = CbeWidthInPixels(width);
  const Chord c = chordOf(segment);
  if (segment->kind == kStrokeDian || segment->length < 4.0 * w) return stadium(segment, out, c, w);

  OpenPrimary(segment, width, out);
  Point2us* L = out->leftSide.pt;
  Point2us* R = out->rightSide.pt;
  // Only reached with length >= 4w, so k stays at or below 0.25; the 0.3 guards the ratio itself.
  double k = w / segment->length;
  if (k > 0.5) k = 0.3;
  switch (segment->location) {
    case 4:
      // The head is taken between the two cuts: from the front-cut starts.
      brushcaps::CutFront(L, k);
      brushcaps::CutFront(R, k);
      out->headCubics[0] = roundCap(R[0], L[0], c.s0);
      brushcaps::CutBack(L, k / (1.0 - k));
      brushcaps::CutBack(R, k / (1.0 - k));
      out->tailCubics[0] = roundCap(L[3], R[3], c.s3);
      break;
    case 1:
      // The left side loses its front and the right its back: both ends run slanted.
      brushcaps::CutFront(L, k);
      brushcaps::CutBack(R, k);
      out->headCubics[0] = roundCap(R[0], L[0], c.s0);
      out->tailCubics[0] = Cubic(L[3], L[3], R[3], R[3]);
      break;
    case 3:
      brushcaps::CutBack(L, k);
      brushcaps::CutBack(R, k);
      out->headCubics[0] = Cubic(R[0], R[0], L[0], L[0]);
      out->tailCubics[0] = roundCap(L[3], R[3], c.s3);
      break;
    default:
      return FlatEnds(segment, out);
  }
  return Finish(segment, out, 1, 1);
}

int CalKoreanHeadline(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  const double w = CbeWidthInPixels(width);
  if (segment->kind == kStrokeDian || 2.0 * w > segment->length) {
    const Chord c = chordOf(segment);
    if (c.length < kTiny) {
      out->leftSide = Cubic(c.s0, c.s0, c.s3, c.s3);
      out->rightSide = out->leftSide;
    } else {
      const Vec n = Scale(w / c.length, {-c.d.y, c.d.x});
      const double a = 0.8 * segment->widthPercent[0] / 100.0, b = 0.8 * segment->widthPercent[3] / 100.0;
      // Inner points at the thirds of the stored ends, in integers.
      auto straight = [](Point2us p0, Point2us p3) {
        auto third = [](int u, int v) { return uint16_t((2 * u + v) / 3); };
        return Cubic(p0, {third(p0.x, p3.x), third(p0.y, p3.y)}, {third(p3.x, p0.x), third(p3.y, p0.y)}, p3);
      };
      out->leftSide = straight(Add(c.s0, Scale(-a, n)), Add(c.s3, Scale(-b, n)));
      out->rightSide = straight(Add(c.s0, Scale(a, n)), Add(c.s3, Scale(b, n)));
    }
  } else {
    OpenPrimary(segment, width, out);
  }
  return FlatEnds(segment, out);
}
