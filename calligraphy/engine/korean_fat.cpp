// The KoreanFat calculators of style 26: every segment is cut back by the same share at both
// ends, free heads get a broad cap that bulges backwards at one corner, free tails a rounded cap,
// and the sides swell near their start. Where a direction has no length (both sides starting on
// one point, a side whose ends coincide) it contributes no offset, so no cap or swelling ever
// divides by zero.
#include "gungseoche_shapes.h"
#include "korean_calculators.h"

using namespace gungseoche;

namespace {

constexpr double kTiny = 0.0001;

// v / |v|, or no direction at all for a vector without length.
Vec unitOrZero(Vec v) {
  const double n = Norm(v.x, v.y);
  return n < kTiny ? Vec{0.0, 0.0} : Scale(1.0 / n, v);
}
// v turned a quarter turn: (vy, -vx); v mirrored over the diagonal: (vy, vx).
Vec turn(Vec v) { return {v.y, -v.x}; }
Vec swapped(Vec v) { return {v.y, v.x}; }

struct Fat {
  stStrokeSegmentCbe* segment;
  stStrokeSegmentContourCbe* out;
  Point2us* L;
  Point2us* R;
  double w;
  double d = 0.0, e = 0.0;  // the cut shares: d of the whole at the front, then e of the rest
  Vec u{0.0, 0.0};          // R0 - L0 after the front cut
  double B = 0.0;           // |u|, the head's width

  Fat(stStrokeSegmentCbe* s, uint16_t width, stStrokeSegmentContourCbe* o)
      : segment(s), out(o), L(o->leftSide.pt), R(o->rightSide.pt), w(OpenPrimary(s, width, o)) {}

  // Cuts both sides by d at the front and measures the head.
  void cutFront() {
    d = w / segment->length;
    // A pen wider than twice the length, and a ratio that is no number, take 0.3.
    if (!(d <= 0.5)) d = 0.3;
    e = d / (1.0 - d);
    brushcaps::CutFront(L, d);
    brushcaps::CutFront(R, d);
    u = Diff(R[0], L[0]);
    B = Norm(u.x, u.y);
  }
  // Cuts both sides by e at the back: d of the uncut range is gone at each end.
  void cutBack() {
    brushcaps::CutBack(L, e);
    brushcaps::CutBack(R, e);
  }

  void flatHead() { out->headCubics[0] = Cubic(R[0], R[0], L[0], L[0]); }
  void flatTail() { out->tailCubics[0] = Cubic(L[3], L[3], R[3], R[3]); }
  // Backwards from the start by B at one corner and B / 3 at the other.
  void head(double right, double left) {
    const Vec t = turn(u);
    out->headCubics[0] = Cubic(R[0], Add(R[0], Scale(-right, t)), Add(L[0], Scale(-left, t)), L[0]);
  }
  void hengHead() { head(1.0 / 3.0, 1.0); }
  void fatHead() { head(1.0, 1.0 / 3.0); }
  // Beyond the end by kl B at the left corner and kr B at the right, across the final sides.
  void tail(double kl, double kr) {
    const Vec n = turn(unitOrZero(Diff(R[3], L[3])));
    out->tailCubics[0] = Cubic(L[3], Add(L[3], Scale(kl * B, n)), Add(R[3], Scale(kr * B, n)), R[3]);
  }
  void hengTail() { tail(0.5, 0.5); }
  void fatTail() { tail(1.0 / 3.0, 1.0); }
  // The directions along which the sides swell, from their cut ends.
  Vec gL() const { return unitOrZero(swapped(Diff(L[3], L[0]))); }
  Vec gR() const { return unitOrZero(swapped(Diff(R[3], R[0]))); }

  int finish() { return Finish(segment, out, 1, 1); }
};

bool freeHead(int location) { return location == 1 || location == 4; }
bool freeTail(int location) { return location == 3 || location == 4; }

int drawFat(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out, bool swell) {
  Fat f(segment, width, out);
  const int location = segment->location;
  f.cutFront();
  if (freeHead(location)) {
    f.fatHead();
  } else {
    f.flatHead();
  }
  f.cutBack();
  if (swell && freeHead(location)) {
    const Vec gl = f.gL(), gr = f.gR();
    f.L[1] = Add(f.L[1], Scale(f.B / 4.0, gl));
    f.L[2] = Add(f.L[2], Scale(f.B / 5.0, gl));
    f.R[1] = Add(f.R[1], Scale(-f.B / 4.0, gr));
    f.R[2] = Add(f.R[2], Scale(-f.B / 5.0, gr));
  }
  if (freeTail(location)) {
    f.fatTail();
  } else {
    f.flatTail();
  }
  return f.finish();
}

}  // namespace

int CalKoreanFatShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawFat(segment, width, out, true);
}
int CalKoreanFatPie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawFat(segment, width, out, true);
}
int CalKoreanFatNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawFat(segment, width, out, true);
}
int CalKoreanFatTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawFat(segment, width, out, true);
}
int CalKoreanFatHu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return drawFat(segment, width, out, false);
}

int CalKoreanFatHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->kind != kStrokeHeng) return -1;
  Fat f(segment, width, out);
  if (segment->length < f.w * 30.0 * 0.125) {
    // Short: the comma on the uncut sides, its right end drawn halfway to the skeleton's end.
    const Point2us l[4] = {f.L[0], f.L[1], f.L[2], f.L[3]};
    const Point2us r[4] = {f.R[0], f.R[1], f.R[2], f.R[3]};
    return Comma(segment, out, l, r, segment->bezier.pt[0], segment->bezier.pt[3], 2);
  }
  const int location = segment->location;
  f.cutFront();
  if (freeHead(location)) {
    f.hengHead();
  } else {
    f.flatHead();
  }
  f.cutBack();
  const Vec gl = f.gL(), gr = f.gR();
  switch (location) {
    case 4:
      f.L[1] = Add(f.L[1], Scale(-f.B / 3.0, gl));
      f.L[3] = Add(f.L[3], Scale(f.B / 4.0, gl));
      f.R[1] = Add(f.R[1], Scale(f.B / 3.0, gr));
      f.R[3] = Add(f.R[3], Scale(-f.B / 4.0, gr));
      f.hengTail();
      break;
    case 1:
      f.L[1] = Add(f.L[1], Scale(-f.B / 3.0, gl));
      f.R[1] = Add(f.R[1], Scale(f.B / 3.0, gr));
      f.flatTail();
      break;
    case 3:
      f.hengTail();
      break;
    default:
      f.flatTail();
  }
  return f.finish();
}

int CalKoreanFatDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  const Point2us* s = segment->bezier.pt;
  // The sums wrap at 16 bits, as the engine's coordinates do.
  const double cx = uint16_t(uint16_t(s[0].x + s[1].x + s[2].x + s[3].x + 2) >> 2);
  const double cy = uint16_t(uint16_t(s[0].y + s[1].y + s[2].y + s[3].y + 2) >> 2);
  const double r = CbeWidthInPixels(width);
  auto p = [&](double kx, double ky) { return At(cx + kx * r, cy + ky * r); };
  // Up the left edge, along the top, down the right edge; the bottom is the right side.
  out->headCubics[0] = Cubic(p(-1, 1), p(-1.5, 0.5), p(-1.5, -0.5), p(-1, -1));
  out->leftSide = Cubic(p(-1, -1), p(-0.5, -1.5), p(0.5, -1.5), p(1, -1));
  out->tailCubics[0] = Cubic(p(1, -1), p(1.5, -0.5), p(1.5, 0.5), p(1, 1));
  out->rightSide = Cubic(p(-1, 1), p(-0.5, 1.5), p(0.5, 1.5), p(1, 1));
  return Finish(segment, out, 1, 1);
}
