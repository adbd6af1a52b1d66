// The GungSeoChe calculators on hand-made segments: the square dot, the comma, the shapes chosen
// by length, place and touching ends, their limits and the hand-overs to other calculators.
#include "gungseoche_calculators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "brush_calculator_helpers.h"
#include "cubic_helpers.h"
#include "default_calculators.h"
#include "engine_fixture.h"

namespace {

using GungSeoCheCalculatorTest = EngineTest;

// Pen widths at the default pixel density 38: w = 7.6, 19 and 38 pixels.
constexpr uint16_t kThin = 20, kMedium = 50, kThick = 100;
constexpr uint16_t kTailTouches = 0x2, kHeadTouches = 0x4;

Point2us mid(Point2us a, Point2us b) { return {uint16_t((a.x + b.x) >> 1), uint16_t((a.y + b.y) >> 1)}; }
Point2us rmid(Point2us a, Point2us b) {
  return {uint16_t((a.x + b.x + 1) >> 1), uint16_t((a.y + b.y + 1) >> 1)};
}
uint16_t store(double v) { return v < 0.0 ? 0 : uint16_t(v); }

stPointCbe cutFront(const stPointCbe& c, double t) {
  stPointCbe out;
  ShortenBezierCurveAtFront(values(c), values(out), t);
  return out;
}
stPointCbe cutBack(const stPointCbe& c, double t) {
  stPointCbe out;
  ShortenBezierCurveAtBack(values(c), values(out), t);
  return out;
}

void expectSameCubic(const stPointCbe& a, const stPointCbe& b) {
  for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(a.pt[k]), xy(b.pt[k])) << "P" << k;
}

// --- Shared: kinds, square dot ------------------------------------------------------------

TEST_F(GungSeoCheCalculatorTest, OtherKindsAreRefusedButShuDrawsAnyKind) {
  const CalContourFn checking[] = {CalGungSeoCheHeng, CalGungSeoChePie, CalGungSeoCheNa,
                                   CalGungSeoCheTi,   CalGungSeoCheHu,  CalGungSeoCheDian};
  const stStrokeSegmentCbe s = Stroke(StraightCubic(300, 100, 300, 400), kStrokeGou, 4, true);
  for (CalContourFn calculator : checking) ExpectRefused(Draw(calculator, s, kThin), s);
  const Drawn shu = Draw(CalGungSeoCheShu, s, kThin);
  EXPECT_GE(shu.result, 4);
  ExpectClosedRecord(shu.record);
}

TEST_F(GungSeoCheCalculatorTest, SquareDotAboutTheControlPointsMean) {
  // a = 60 / 6 = 10 about the mean (100, 200) of the control points; each edge bulges a unit.
  stStrokeSegmentCbe s = Stroke(cubic(90, 190, 110, 190, 110, 210, 90, 210), kStrokeDian, 4, false);
  Drawn d = Draw(CalGungSeoCheSquareDot, s, 60);
  ExpectCounts(d, s, 1, 1);
  expectSameCubic(d.record.headCubics[0], cubic(90, 190, 91, 189, 109, 189, 110, 190));
  expectSameCubic(d.record.leftSide, cubic(110, 190, 111, 191, 111, 209, 110, 210));
  expectSameCubic(d.record.tailCubics[0], cubic(110, 210, 109, 211, 91, 211, 90, 210));
  expectSameCubic(d.record.rightSide, cubic(90, 190, 89, 191, 89, 209, 90, 210));

  // At the origin the low edges stay at 0, and so do their minus-one neighbours.
  s = Stroke(cubic(0, 0, 0, 0, 0, 0, 0, 0), kStrokeDian, 4, false);
  d = Draw(CalGungSeoCheSquareDot, s, 60);
  ExpectCounts(d, s, 1, 1);
  expectSameCubic(d.record.headCubics[0], cubic(0, 0, 1, 0, 9, 0, 10, 0));
  expectSameCubic(d.record.rightSide, cubic(0, 0, 0, 1, 0, 9, 0, 10));
}

// --- Ti, Hu, Na ---------------------------------------------------------------------------

TEST_F(GungSeoCheCalculatorTest, TiTailsAndTheExtrapolatedHead) {
  const stStrokeSegmentCbe last = Stroke(StraightCubic(100, 400, 400, 300), kStrokeTi, 3, true);
  const Drawn d = Draw(CalGungSeoCheTi, last, kThin);
  ExpectCounts(d, last, 1, 1);
  EXPECT_EQ(xy(d.R()[3]), xy(d.L()[3])) << "pointed onto the left end";
  EXPECT_EQ(xy(d.R()[2]), xy(last.bezier.pt[2]));

  // Shorter than 2w near the origin: t = 2w / length is above 1, so Q = R(t) and the third
  // control point of R[0, t] are extrapolated and clamp at 0.
  const stStrokeSegmentCbe alone = Stroke(cubic(30, 40, 33, 37, 36, 34, 39, 31), kStrokeTi, 4, true);
  const Drawn e = Draw(CalGungSeoCheTi, alone, kThick);
  ExpectCounts(e, alone, 1, 1);
  const double t = 2.0 * CbeWidthInPixels(kThick) / alone.length;
  ASSERT_GT(t, 1.0);
  const Sides sides = Primary(alone, kThick);
  const Point2us* r = sides.right.pt;
  const double u = 1.0 - t;
  auto at = [&](int axis) {
    auto c = [&](int k) { return double(axis == 0 ? r[k].x : r[k].y); };
    return u * u * u * c(0) + 3 * u * u * t * c(1) + 3 * u * t * t * c(2) + t * t * t * c(3);
  };
  auto third = [&](int axis) {
    auto c = [&](int k) { return double(axis == 0 ? r[k].x : r[k].y); };
    return u * u * c(0) + 2 * t * u * c(1) + t * t * c(2);
  };
  EXPECT_EQ(xy(e.H(0)[0]), xy({store(at(0)), store(at(1))}));
  EXPECT_EQ(xy(e.H(0)[1]), xy({store(third(0)), store(third(1))}));
  EXPECT_TRUE(e.H(0)[0].x == 0 || e.H(0)[0].y == 0 || e.H(0)[1].x == 0 || e.H(0)[1].y == 0)
      << "something clamps";
}

TEST_F(GungSeoCheCalculatorTest, ShortHuIsACommaOnlyWhenItStartsRightward) {
  // Length about 33, below 5w = 190.
  const stStrokeSegmentCbe right = Stroke(cubic(100, 100, 110, 110, 115, 120, 120, 125), kStrokeHu, 4, true);
  const Drawn comma = Draw(CalGungSeoCheHu, right, kThick);
  ExpectCounts(comma, right, 1, 1);
  EXPECT_EQ(xy(comma.H(0)[1]), xy(right.bezier.pt[0])) << "the comma turns in through S0";

  const stStrokeSegmentCbe left = Stroke(cubic(100, 100, 90, 110, 110, 120, 120, 125), kStrokeHu, 4, true);
  const Drawn rounded = Draw(CalGungSeoCheHu, left, kThick);
  ExpectCounts(rounded, left, 1, 1);
  const Sides o = Primary(left, kThick);
  expectSameCubic(rounded.record.leftSide, o.left);
  EXPECT_EQ(xy(rounded.H(0)[0]), xy(o.right.pt[0]));
}

TEST_F(GungSeoCheCalculatorTest, LongNaFlaresOnlyForward) {
  // The skeleton ends rising: the left side's end leg points right and up, so the tail extends
  // to the right only.
  const stStrokeSegmentCbe s = Stroke(cubic(100, 100, 200, 180, 300, 260, 400, 240), kStrokeNa, 4, true);
  const Drawn d = Draw(CalGungSeoCheNa, s, kThin);
  ExpectCounts(d, s, 1, 1);
  const Sides sides = Primary(s, kThin);
  const Point2us* l = sides.left.pt;
  const double w = CbeWidthInPixels(kThin);
  const double leg = std::hypot(double(l[3].x) - l[2].x, double(l[3].y) - l[2].y);
  ASSERT_LT(l[3].y, l[2].y) << "the left side ends upward";
  const double fx = std::trunc(w * (double(l[3].x) - l[2].x) / leg);
  EXPECT_EQ(xy(d.T(0)[1]), xy({store(l[3].x + 2.5 * fx), l[3].y}));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(d.H(0)[k]), xy(mid(l[0], sides.right.pt[0])));
}

TEST_F(GungSeoCheCalculatorTest, NaSizesSplitAt100AndKAt70) {
  // Length exactly 100 takes the short shapes: the head is the point R0, not the middle M.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 100, 400, 250), kStrokeNa, 4, true);
  s.length = 100.0;
  const Sides o = Primary(s, kThin);
  Drawn d = Draw(CalGungSeoCheNa, s, kThin);
  ExpectCounts(d, s, 1, 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(d.H(0)[k]), xy(o.right.pt[0]));

  // Exactly 70: k = w / 10, the tail's run k (S3 - S0) / 3 from N = mid(L2, L3).
  s.length = 70.0;
  d = Draw(CalGungSeoCheNa, s, kThin);
  const double k = CbeWidthInPixels(kThin) / 10.0;
  const Point2us n = mid(o.left.pt[2], o.left.pt[3]);
  EXPECT_EQ(xy(d.T(0)[1]), xy({store(n.x + k * 300 / 3.0), store(n.y + k * 150 / 3.0)}));
  s.length = 71.0;  // k = 70 / 71
  d = Draw(CalGungSeoCheNa, s, kThin);
  EXPECT_EQ(xy(d.T(0)[1]), xy({store(n.x + 70.0 / 71.0 * 300 / 3.0), store(n.y + 70.0 / 71.0 * 150 / 3.0)}));
}

TEST_F(GungSeoCheCalculatorTest, MiddleSegmentsAreTheDefaultStyles) {
  struct Row {
    CalContourFn calculator;
    uint8_t kind;
  } rows[] = {{CalGungSeoCheNa, kStrokeNa}, {CalGungSeoCheTi, kStrokeTi},
              {CalGungSeoChePie, kStrokePie}, {CalGungSeoCheHeng, kStrokeHeng}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.kind));
    const stStrokeSegmentCbe s = Stroke(cubic(100, 100, 200, 130, 300, 200, 400, 250), row.kind, 2, true);
    ExpectSameDrawing(Draw(row.calculator, s, kThin), Draw(CalDefaultStyle, s, kThin));
  }
}

// --- Heng ---------------------------------------------------------------------------------

TEST_F(GungSeoCheCalculatorTest, HengCasesByPlaceAndTouchingEnds) {
  struct Row {
    const char* name;
    uint8_t location;
    uint16_t touching;
    uint16_t width;
    int head, tail;
  } rows[] = {
      {"free, long: brush entry and exit", 4, 0, kThin, 3, 3},
      {"tail touches: brush entry, chord bulge", 4, kTailTouches, kThin, 3, 1},
      {"head touches, long: as free", 4, kHeadTouches, kThin, 3, 3},
      {"both touch: chord bulges", 4, kHeadTouches | kTailTouches, kThin, 1, 1},
      {"first: brush entry, flat tail", 1, 0, kThin, 3, 1},
      {"first, head touches", 1, kHeadTouches, kThin, 1, 1},
      {"last: the two-cubic exit", 3, 0, kThin, 1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeHeng, row.location, true);
    s.flags |= row.touching;
    ExpectCounts(Draw(CalGungSeoCheHeng, s, row.width), s, row.head, row.tail);
  }

  // Touching at both ends: bulges of a tenth of the chord (300, 0).
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeHeng, 4, true);
  s.flags |= kHeadTouches | kTailTouches;
  const Drawn d = Draw(CalGungSeoCheHeng, s, kThin);
  const Sides o = Primary(s, kThin);
  EXPECT_EQ(xy(d.H(0)[1]), xy({uint16_t(o.right.pt[0].x - 30), o.right.pt[0].y}));
  EXPECT_EQ(xy(d.T(0)[1]), xy({uint16_t(o.left.pt[3].x + 30), o.left.pt[3].y}));
}

TEST_F(GungSeoCheCalculatorTest, ShortHengIsTheCommaUnlessItsHeadTouches) {
  // Length 25 against 3.75w = 28.5 and 5w = 38.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 125, 300), kStrokeHeng, 4, true);
  const Drawn comma = Draw(CalGungSeoCheHeng, s, kThin);
  ExpectCounts(comma, s, 1, 1);
  EXPECT_EQ(xy(comma.H(0)[1]), xy(s.bezier.pt[0]));
  s.flags |= kHeadTouches;
  const Drawn touching = Draw(CalGungSeoCheHeng, s, kThin);
  ExpectCounts(touching, s, 2, 1);
  EXPECT_EQ(xy(touching.L()[3]), xy(s.bezier.pt[3])) << "ends on the skeleton's end";
}

TEST_F(GungSeoCheCalculatorTest, BrushAUpToQOfExactly033) {
  // q = 4w / length: exactly 0.33 cuts the sides (brush A); just above, the smoothed sides
  // (brush B) start at mid(L0, L1).
  const double w = CbeWidthInPixels(kThin);
  double length = 4.0 * w / 0.33;
  while (4.0 * w / length > 0.33) length = std::nextafter(length, 1e9);
  while (4.0 * w / length < 0.33) length = std::nextafter(length, 0.0);
  ASSERT_EQ(4.0 * w / length, 0.33);
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeHeng, 4, true);
  s.length = length;
  const Sides o = Primary(s, kThin);
  const Drawn a = Draw(CalGungSeoCheHeng, s, kThin);
  const stPointCbe kept = cutBack(cutFront(o.left, 0.33), (1.0 - 2.5 * 0.33) / (1.0 - 0.33));
  expectSameCubic(a.record.leftSide, kept);

  s.length = std::nextafter(length, 0.0);
  ASSERT_GT(4.0 * w / s.length, 0.33);
  const Drawn b = Draw(CalGungSeoCheHeng, s, kThin);
  ExpectCounts(b, s, 3, 3);
  EXPECT_EQ(xy(b.L()[0]), xy(mid(o.left.pt[0], o.left.pt[1])));
}

TEST_F(GungSeoCheCalculatorTest, BrushBScaleLimits) {
  // The second point of brush head B lies M D.x / 6 = 50 M left of mid(R0, R1) on a chord of
  // (300, 0). Limit A: M = 2 above 150 / length = 4, 1.3 above 1.3; limit B (the tail touches):
  // at most 1.3.
  struct Row {
    double length;
    uint16_t width, touching;
    double m;
  } rows[] = {
      {30, kThin, 0, 2.0},    {37.5, kThin, 0, 1.3},      {100, kMedium, 0, 1.3},
      {115.4, kMedium, 0, 150 / 115.4}, {200, kMedium, 0, 0.75}, {30, kThin, kTailTouches, 1.3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.length);
    stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeHeng, 4, true);
    s.length = row.length;
    s.flags |= row.touching;
    ASSERT_GT(4.0 * CbeWidthInPixels(row.width) / row.length, 0.33);
    const Drawn d = Draw(CalGungSeoCheHeng, s, row.width);
    const Sides sides = Primary(s, row.width);
    const Point2us* r = sides.right.pt;
    const Point2us b0 = mid(r[0], r[1]);
    EXPECT_EQ(xy(d.H(0)[0]), xy(b0));
    EXPECT_EQ(d.H(0)[2].x, store(b0.x - row.m * 300 / 6));
  }
}

TEST_F(GungSeoCheCalculatorTest, BrushExitDropJumpsAtWTen) {
  // z = (length / 250) (w / 9 below w = 10, 9 / w from there) lowers the exit's middle by
  // 2 z (S3.y - R3.y) / 3: just below 10 that is more than at 10, though the pen is thinner.
  ASSERT_EQ(CbSetRect(1280, 1024, 40, block()), 0);
  const stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 4100, 300), kStrokeHeng, 4, true);
  auto drop = [&](uint16_t width) {
    const Drawn d = Draw(CalGungSeoCheHeng, s, width);
    EXPECT_EQ(d.record.tailCount, 3);
    const Point2us e = d.T(0)[0], v = d.T(0)[2];
    return double(v.y) - (e.y + (300.0 - e.y) / 2.0);
  };
  ASSERT_EQ(CbeWidthInPixels(25), 10.0);
  const double below = drop(24), at = drop(25);  // w = 9.6 and 10
  EXPECT_LT(below, at - 2.0) << below << " " << at;
}

// --- Shu and Pie --------------------------------------------------------------------------

TEST_F(GungSeoCheCalculatorTest, ShortShuEnds) {
  // A chord below 0.0001: flat ends, result 4.
  stStrokeSegmentCbe s = Stroke(cubic(100, 100, 130, 110, 130, 130, 100, 100), kStrokeShu, 4, true);
  s.length = 20;
  Drawn d = Draw(CalGungSeoCheShu, s, kThick);
  ExpectCounts(d, s, 1, 1);
  EXPECT_EQ(xy(d.H(0)[0]), xy(d.H(0)[1]));

  // Near the origin the serif would reach past it: the midpoint head. Elsewhere the serif.
  s = Stroke(StraightCubic(2, 2, 2, 40), kStrokeShu, 4, true);
  d = Draw(CalGungSeoCheShu, s, kThick);
  ExpectCounts(d, s, 1, 2);
  EXPECT_EQ(xy(d.H(0)[1]), xy(rmid(d.R()[0], s.bezier.pt[0])));
  s = Stroke(StraightCubic(200, 200, 200, 238), kStrokeShu, 4, true);
  ExpectCounts(Draw(CalGungSeoCheShu, s, kThick), s, 3, 2);
}

TEST_F(GungSeoCheCalculatorTest, LongShuTailAndSerifByPlace) {
  stStrokeSegmentCbe s = Stroke(StraightCubic(300, 100, 300, 400), kStrokeShu, 4, true);
  const Drawn alone = Draw(CalGungSeoCheShu, s, kThin);
  ExpectCounts(alone, s, 3, 2);  // result 7
  s.flags |= kTailTouches;
  const Drawn touching = Draw(CalGungSeoCheShu, s, kThin);
  ExpectCounts(touching, s, 3, 1);
  EXPECT_EQ(xy(touching.T(0)[1]), xy(rmid(touching.L()[3], s.bezier.pt[3])));

  // The serif's first cubic ends beside the backward extension: w out alone, 0.75w first.
  // Drawn downward, the right side's outward side is toward smaller x.
  const double w = CbeWidthInPixels(kThin);
  EXPECT_EQ(alone.H(0)[3].x, store(alone.R()[0].x - w));
  s.location = 1;
  const Drawn first = Draw(CalGungSeoCheShu, s, kThin);
  ExpectCounts(first, s, 3, 1);
  EXPECT_EQ(first.H(0)[3].x, store(first.R()[0].x - 0.75 * w));
}

TEST_F(GungSeoCheCalculatorTest, ShuOfLengthExactly4wStartsAtHalf) {
  // K = w / length = 0.25: leftSide L[0.5, 0.75], rightSide R[0.5, 1].
  stStrokeSegmentCbe s = Stroke(StraightCubic(300, 100, 320, 400), kStrokeShu, 4, true);
  s.length = 4.0 * CbeWidthInPixels(kThin);
  const Sides o = Primary(s, kThin);
  const Drawn d = Draw(CalGungSeoCheShu, s, kThin);
  expectSameCubic(d.record.leftSide, cutBack(cutFront(o.left, 0.5), 0.5));
  expectSameCubic(d.record.rightSide, cutFront(o.right, 0.5));
}

TEST_F(GungSeoCheCalculatorTest, PieHookAtWOfExactly2) {
  // Drawn straight down from (300, 100): the hook's first joint J1 = S0 - m w u + 1.5 w u-perp,
  // with g = 2 and m = 4 at w = 2, g = 0.5 and m = 1 above.
  ASSERT_EQ(CbSetRect(1280, 1024, 40, block()), 0);
  ASSERT_EQ(CbeWidthInPixels(5), 2.0);
  const stStrokeSegmentCbe s = Stroke(StraightCubic(300, 100, 300, 400), kStrokePie, 1, true);
  const Drawn two = Draw(CalGungSeoChePie, s, 5);
  ExpectCounts(two, s, 3, 1);
  EXPECT_EQ(xy(two.H(0)[3]), xy({297, 92}));
  // Its first handle P1 = R0 + g w dir(R0 - R1) steps back g w = 4 up the stroke.
  EXPECT_EQ(xy(two.H(0)[1]), xy({two.R()[0].x, uint16_t(two.R()[0].y - 4)}));
  const Drawn wider = Draw(CalGungSeoChePie, s, 6);  // w = 2.4
  EXPECT_EQ(xy(wider.H(0)[3]), xy({296, 97}));
}

TEST_F(GungSeoCheCalculatorTest, ShortLastPieIsAWedge) {
  struct Row {
    const char* name;
    Point2us from, to;
    bool tipAtEnd;
  } rows[] = {
      {"drawn straight up: the tip is the last input point", {200, 300}, {200, 280}, true},
      {"drawn straight down: the tip is A3", {200, 280}, {200, 300}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Point2us points[2] = {row.from, row.to};
    stStrokeSegmentCbe s = Dot(points, 3, true);
    s.kind = kStrokePie;
    const Drawn d = Draw(CalGungSeoChePie, s, kThin);
    ExpectCounts(d, s, 1, 1);
    // A3 = E + w n, n = (d.y, -dx) / |(dx, d.y)| with dx = 0.01 for the vertical chord.
    const double w = CbeWidthInPixels(kThin), dy = double(row.to.y) - row.from.y;
    const double length = std::sqrt(dy * dy + 0.01 * 0.01);
    const Point2us a3 = {store(row.to.x + w * dy / length), store(row.to.y - w * 0.01 / length)};
    const Point2us tip = row.tipAtEnd ? row.to : a3;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(d.T(0)[k]), xy(tip));
  }
  const Point2us same[2] = {{200, 300}, {200, 300}};
  stStrokeSegmentCbe s = Dot(same, 3, true);
  s.kind = kStrokePie;
  ExpectSameDrawing(Draw(CalGungSeoChePie, s, kThin), Draw(CalGungSeoCheSquareDot, s, kThin));
}

// --- Dian ---------------------------------------------------------------------------------

TEST_F(GungSeoCheCalculatorTest, DotShapesBySlopeAndPlace) {
  struct Row {
    const char* name;
    Point2us from, to;
    uint8_t location;
    uint16_t touching;
    int head, tail;
  } rows[] = {
      {"level alone: the comma", {200, 200}, {240, 200}, 4, 0, 1, 1},
      {"level alone, only the head touching", {200, 200}, {240, 200}, 4, kHeadTouches, 2, 1},
      {"level alone, both touching: the comma", {200, 200}, {240, 200}, 4, kHeadTouches | kTailTouches, 1, 1},
      {"vertical alone: steep", {200, 200}, {200, 240}, 4, 0, 2, 1},
      {"slope exactly 0.57 alone: flat ends", {200, 200}, {300, 257}, 4, 0, 1, 1},
      {"slope exactly -0.57 alone: flat ends", {200, 300}, {300, 243}, 4, 0, 1, 1},
      {"slope exactly 2.74 alone: flat ends", {200, 200}, {300, 474}, 4, 0, 1, 1},
      {"steep first", {200, 200}, {210, 240}, 1, 0, 1, 1},
      {"level first", {200, 200}, {240, 205}, 1, 0, 2, 1},
      {"middle: flat ends", {200, 200}, {240, 200}, 2, 0, 1, 1},
      {"last: flat ends", {200, 200}, {210, 240}, 3, 0, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Point2us points[2] = {row.from, row.to};
    stStrokeSegmentCbe s = Dot(points, row.location, true);
    s.flags |= row.touching;
    const Drawn d = Draw(CalGungSeoCheDian, s, kThin);
    ExpectCounts(d, s, row.head, row.tail);
    if (row.head == 1 && row.location != 4 && row.location != 1) {
      EXPECT_EQ(xy(d.H(0)[0]), xy(d.H(0)[1])) << "flat";
    }
  }

  // A vertical chord's normal comes from d itself: the left start lies w to the right.
  const Point2us vertical[2] = {{200, 200}, {200, 240}};
  const Drawn v = Draw(CalGungSeoCheDian, Dot(vertical, 4, true), kThin);
  EXPECT_EQ(xy(v.H(1)[2]), xy({207, 200}));

  // Slopes exactly at the bounds are neither flat nor steep: first, CalDefaultStyle's.
  const Point2us bound[2] = {{200, 200}, {300, 257}};
  const stStrokeSegmentCbe first = Dot(bound, 1, true);
  ExpectSameDrawing(Draw(CalGungSeoCheDian, first, kThin), Draw(CalDefaultStyle, first, kThin));
}

TEST_F(GungSeoCheCalculatorTest, SmallFlatDotIsReducedBeforeTheComma) {
  // |d| w = 40 x 7.6 = 304 keeps the skeleton's start in the comma; 10 x 7.6 = 76 < 160 moves
  // it toward the end by 1 - 38 x 0.06 / 10: to 210 - 2.28.
  const Point2us large[2] = {{200, 200}, {240, 200}};
  EXPECT_EQ(xy(Draw(CalGungSeoCheDian, Dot(large, 4, true), kThin).H(0)[1]), xy({200, 200}));
  const Point2us small[2] = {{200, 200}, {210, 200}};
  EXPECT_EQ(xy(Draw(CalGungSeoCheDian, Dot(small, 4, true), kThin).H(0)[1]), xy({207, 200}));

  const Point2us tap[2] = {{200, 200}, {200, 200}};
  const stStrokeSegmentCbe s = Dot(tap, 4, true);
  ExpectSameDrawing(Draw(CalGungSeoCheDian, s, kThin), Draw(CalGungSeoCheSquareDot, s, kThin));
}

}  // namespace
