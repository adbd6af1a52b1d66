// The Korean calculators on hand-made segments: Gulim's square, stadium and cut ends, Headline's
// square ends, the HuminOldChe hand-overs, cuts, caps and dot directions, and KoreanFat's cuts,
// short Heng, square dot and its safe directions.
#include "korean_calculators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "brush_calculator_helpers.h"
#include "cubic_helpers.h"
#include "gungseoche_calculators.h"
#include "engine_fixture.h"

namespace {

using KoreanCalculatorTest = EngineTest;

// Pen widths at the default pixel density 38: w = 19 and 38 pixels.
constexpr uint16_t kMedium = 50, kThick = 100;
constexpr uint16_t kTailTouches = 0x2, kHeadTouches = 0x4;

Point2us mid(Point2us a, Point2us b) { return {uint16_t((a.x + b.x) >> 1), uint16_t((a.y + b.y) >> 1)}; }
Point2us rmid(Point2us a, Point2us b) {
  return {uint16_t((a.x + b.x + 1) >> 1), uint16_t((a.y + b.y + 1) >> 1)};
}
uint16_t store(double v) { return v < 0.0 ? 0 : uint16_t(v); }
Point2us at(double x, double y) { return {store(x), store(y)}; }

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
stPointCbe flat(Point2us a, Point2us b) { return stPointCbe{{a, a, b, b}}; }

void expectSame(const stPointCbe& a, const stPointCbe& b) {
  for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(a.pt[k]), xy(b.pt[k])) << "P" << k;
}

// w (q - p) / |q - p|, as the caps measure their directions.
struct V {
  double x, y;
};
V unit(Point2us p, Point2us q, double w) {
  const double dx = double(q.x) - p.x, dy = double(q.y) - p.y, n = std::hypot(dx, dy);
  return {w * dx / n, w * dy / n};
}

// --- Gulim ---------------------------------------------------------------------------------

TEST_F(KoreanCalculatorTest, GulimZeroLengthIsTheSquareSizedByTheBareWidth) {
  // r = 60 / 6 = 10 (not 60 x 0.01 x 38 = 22.8) about the rounded mean (100, 200).
  stStrokeSegmentCbe s = Stroke(cubic(90, 190, 110, 190, 110, 210, 90, 210), kStrokeHeng, 4, true);
  s.length = 0.0;
  Drawn d = Draw(CalKoreanGulim, s, 60);
  ExpectCounts(d, s, 1, 1);
  expectSame(d.record.headCubics[0], cubic(90, 190, 91, 189, 109, 189, 110, 190));
  expectSame(d.record.leftSide, cubic(110, 190, 111, 191, 111, 209, 110, 210));
  expectSame(d.record.tailCubics[0], cubic(110, 210, 109, 211, 91, 211, 90, 210));
  expectSame(d.record.rightSide, cubic(90, 190, 89, 191, 89, 209, 90, 210));

  // About (3, 5): the left and top edges clamp at 0, the head's P1 x is then 1.
  s = Stroke(cubic(3, 5, 3, 5, 3, 5, 3, 5), kStrokePie, 2, false);
  s.length = 0.0;
  d = Draw(CalKoreanGulim, s, 60);
  ExpectCounts(d, s, 1, 1);
  expectSame(d.record.headCubics[0], cubic(0, 0, 1, 0, 12, 0, 13, 0));
  expectSame(d.record.rightSide, cubic(0, 0, 0, 1, 0, 14, 0, 15));
}

TEST_F(KoreanCalculatorTest, GulimShortSegmentsAreStadiumsOrBareSides) {
  // Ends that coincide (the length still counts the wandering inner points): two sides, no caps.
  stStrokeSegmentCbe s = Stroke(cubic(200, 200, 210, 205, 205, 210, 200, 200), kStrokeHeng, 4, true);
  Drawn d = Draw(CalKoreanGulim, s, kMedium);
  ExpectCounts(d, s, 0, 0);
  EXPECT_EQ(d.result, 2);
  EXPECT_EQ(d.segment.flags & 0xFF00, 0) << "bits 8-15 cleared";
  expectSame(d.record.leftSide, cubic(200, 200, 200, 200, 200, 200, 200, 200));
  expectSame(d.record.rightSide, d.record.leftSide);

  // A dot 100 long rightward at w = 19: n = (0, 19) toward the right side, t = (19, 0).
  s = Stroke(StraightCubic(100, 100, 200, 100), kStrokeDian, 2, false);
  d = Draw(CalKoreanGulim, s, kMedium);
  ExpectCounts(d, s, 1, 1);
  expectSame(d.record.headCubics[0], cubic(100, 119, 81, 109, 81, 90, 100, 81));
  expectSame(d.record.leftSide, cubic(100, 81, 100, 81, 200, 81, 200, 81));
  expectSame(d.record.tailCubics[0], cubic(200, 81, 219, 90, 219, 109, 200, 119));
  expectSame(d.record.rightSide, cubic(100, 119, 100, 119, 200, 119, 200, 119));

  // A Heng just shorter than 4w is the same stadium; at 4w the main path cuts the sides.
  s = Stroke(StraightCubic(100, 100, 175, 100), kStrokeHeng, 4, true);
  s.length = 75.9;
  d = Draw(CalKoreanGulim, s, kMedium);
  EXPECT_EQ(xy(d.record.leftSide.pt[1]), xy(d.record.leftSide.pt[0])) << "straight stadium side";
  s.length = 76.0;
  d = Draw(CalKoreanGulim, s, kMedium);
  EXPECT_EQ(xy(d.record.leftSide.pt[0]), xy(cutFront(Primary(s, kMedium).left, 0.25).pt[0]));
}

TEST_F(KoreanCalculatorTest, GulimCutsByWOverLengthByLocation) {
  // Length 300 at w = 19: k = 19 / 300 (not 2w / length).
  const stPointCbe skeleton = cubic(100, 300, 200, 280, 300, 320, 400, 300);
  const double k = 19.0 / 300.0;
  for (uint8_t location : {1, 2, 3, 4}) {
    SCOPED_TRACE(int(location));
    stStrokeSegmentCbe s = Stroke(skeleton, kStrokeShu, location, true);
    s.length = 300.0;
    const Drawn d = Draw(CalKoreanGulim, s, kMedium);
    ExpectCounts(d, s, 1, 1);
    const Sides o = Primary(s, kMedium);
    const Point2us s0 = skeleton.pt[0], s3 = skeleton.pt[3];
    stPointCbe l = o.left, r = o.right, head = flat(o.right.pt[0], o.left.pt[0]);
    bool roundTail = false;
    switch (location) {
      case 4:
        l = cutFront(l, k), r = cutFront(r, k);
        head = {{r.pt[0], mid(r.pt[0], s0), mid(l.pt[0], s0), l.pt[0]}};
        l = cutBack(l, k / (1 - k)), r = cutBack(r, k / (1 - k));
        roundTail = true;
        break;
      case 1:
        // From the uncut R0 to L(k); the tail from the uncut L3 to R(1 - k).
        l = cutFront(l, k), r = cutBack(r, k);
        head = {{o.right.pt[0], mid(o.right.pt[0], s0), mid(l.pt[0], s0), l.pt[0]}};
        EXPECT_EQ(xy(d.T(0)[0]), xy(o.left.pt[3]));
        break;
      case 3:
        l = cutBack(l, k), r = cutBack(r, k);
        roundTail = true;
        break;
    }
    expectSame(d.record.leftSide, l);
    expectSame(d.record.rightSide, r);
    expectSame(d.record.headCubics[0], head);
    expectSame(d.record.tailCubics[0], roundTail ? stPointCbe{{l.pt[3], mid(l.pt[3], s3), mid(r.pt[3], s3), r.pt[3]}}
                                                 : flat(l.pt[3], r.pt[3]));
  }
}

// --- Headline ------------------------------------------------------------------------------

TEST_F(KoreanCalculatorTest, HeadlineAlwaysSquaresTheEnds) {
  struct Row {
    const char* name;
    stPointCbe skeleton;
    uint8_t kind, location;
  } rows[] = {
      {"long Heng alone", StraightCubic(100, 100, 400, 120), kStrokeHeng, 4},
      {"long curved Hu first", cubic(100, 100, 200, 50, 300, 150, 400, 100), kStrokeHu, 1},
      {"long dot", StraightCubic(100, 100, 400, 300), kStrokeDian, 3},
      {"short Shu", StraightCubic(100, 100, 100, 130), kStrokeShu, 4},
      {"ends that coincide", cubic(100, 100, 110, 110, 120, 100, 100, 100), kStrokeNa, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const stStrokeSegmentCbe s = Stroke(row.skeleton, row.kind, row.location, true);
    const Drawn d = Draw(CalKoreanHeadline, s, kMedium);
    ExpectCounts(d, s, 1, 1);
    expectSame(d.record.headCubics[0], flat(d.R()[0], d.L()[0]));
    expectSame(d.record.tailCubics[0], flat(d.L()[3], d.R()[3]));
  }

  // Shorter than 2w: sides 0.8w x the first and the fourth width percentages off the chord.
  // n = (0, 19); L0 = (100, 100 - 15.2), L3 = (130, 100 - 7.6); thirds in integers.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 100, 130, 100), kStrokeHeng, 4, true);
  s.widthPercent[3] = 50;
  s.widthPercent[1] = s.widthPercent[2] = 10;  // not read
  const Drawn d = Draw(CalKoreanHeadline, s, kMedium);
  expectSame(d.record.leftSide, cubic(100, 84, 110, 86, 120, 89, 130, 92));
  expectSame(d.record.rightSide, cubic(100, 115, 110, 112, 120, 109, 130, 107));
}

// --- HuminOldChe ---------------------------------------------------------------------------

TEST_F(KoreanCalculatorTest, HuminOldCheHandsShortSegmentsOverAtGAbove0_3) {
  // g = 1.5 w / length = 28.5 / length: exactly 0.3 at length 95.
  struct Row {
    CalContourFn main, shortOne;
  } rows[] = {{CalHuminOldCheHeng, CalHuminOldCheShortHeng},
              {CalHuminOldCheShu, CalHuminOldCheShortShu},
              {CalHuminOldChePie, CalHuminOldCheShortPie},
              {CalHuminOldCheNa, CalHuminOldCheShortNa}};
  for (const Row& row : rows) {
    stStrokeSegmentCbe s = Stroke(StraightCubic(100, 100, 195, 140), kStrokeHeng, 2, true);
    s.length = 95.0;
    ASSERT_EQ(1.5 * CbeWidthInPixels(kMedium) / s.length, 0.3);
    const Drawn mainPath = Draw(row.main, s, kMedium);
    ExpectCounts(mainPath, s, 1, 1);
    expectSame(mainPath.record.leftSide, Primary(s, kMedium).left);
    s.length = 94.9;
    ExpectSameDrawing(Draw(row.main, s, kMedium), Draw(row.shortOne, s, kMedium));
  }
}

TEST_F(KoreanCalculatorTest, HuminOldCheHengHookAndFlourish) {
  // Length 300, w = 19: g = 0.095.
  const stPointCbe skeleton = StraightCubic(100, 300, 400, 300);
  const double g = 28.5 / 300.0;
  struct Row {
    const char* name;
    uint8_t location;
    bool main;
    uint16_t touching;
    int head, tail;
    double front, back;  // the cuts applied, in order
  } rows[] = {
      {"alone: hook and flourish", 4, true, 0, 2, 3, g, 2 * g / (1 - g)},
      {"alone, head touches, not main: uncut flat head, same back cut", 4, false, kHeadTouches, 1, 3, 0,
       2 * g / (1 - g)},
      {"alone, head touches, main: hook", 4, true, kHeadTouches, 2, 3, g, 2 * g / (1 - g)},
      {"alone, tail touches: flat tail", 4, true, kTailTouches, 2, 1, g, 0},
      {"first", 1, true, 0, 2, 1, g, 0},
      {"first, head touches", 1, true, kHeadTouches, 1, 1, 0, 0},
      {"last: back cut 2g", 3, true, 0, 1, 3, 0, 2 * g},
      {"middle", 2, true, 0, 1, 1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = Stroke(skeleton, kStrokeHeng, row.location, row.main);
    s.length = 300.0;
    s.flags |= row.touching;
    const Drawn d = Draw(CalHuminOldCheHeng, s, kMedium);
    ExpectCounts(d, s, row.head, row.tail);
    EXPECT_EQ(d.flagsHigh(), (row.head << 4) | row.tail);
    const Sides o = Primary(s, kMedium);
    expectSame(d.record.leftSide, cutBack(cutFront(o.left, row.front), row.back));
    if (row.head == 1) expectSame(d.record.headCubics[0], flat(d.R()[0], d.L()[0]));
  }

  // The flourish on the alone stroke: 3.5 widths beyond the left end, F = L3 + 3.5 zL + ...
  stStrokeSegmentCbe s = Stroke(skeleton, kStrokeHeng, 4, true);
  s.length = 300.0;
  const Drawn d = Draw(CalHuminOldCheHeng, s, kMedium);
  const Point2us l3 = d.L()[3], l2 = d.L()[2];
  const V z = unit(l2, l3, 19.0);
  EXPECT_EQ(xy(d.T(0)[3]), xy(at(l3.x + 3.5 * z.x + 0.125 * z.y, l3.y + 3.5 * z.y - 0.125 * z.x)));
  // The hook goes back from the right start: Q = R0 - 0.75 a.
  const Sides o = Primary(s, kMedium);
  const stPointCbe cut = cutFront(o.right, g);
  const V a = unit(cut.pt[0], cut.pt[1], 19.0);
  EXPECT_EQ(xy(d.H(0)[3]), xy(at(cut.pt[0].x - 0.75 * a.x, cut.pt[0].y - 0.75 * a.y)));
}

TEST_F(KoreanCalculatorTest, HuminOldCheKnobMirrorsFallBackTo0Or1) {
  // Downward Shus whose right side starts at x = 1: Q = R0 - 2s a - 0.1s a' is stored at x <= 1
  // and K = R0 - 1.5s a at x >= 2Q.x, so the mirror 2Q.x - K.x would be 0 or below.
  struct Row {
    const char* name;
    CalContourFn calculator;
    int x, endY;
    double s;
    uint16_t fallback;
  } rows[] = {{"main Shu", CalHuminOldCheShu, 20, 500, 1.0, 0},
              {"short Shu", CalHuminOldCheShortShu, 16, 160, 0.5, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const stStrokeSegmentCbe s = Stroke(StraightCubic(row.x, 100, row.x, row.endY), kStrokeShu, 4, true);
    const Drawn d = Draw(row.calculator, s, kMedium);
    EXPECT_EQ(d.record.headCount, 3);
    EXPECT_EQ(d.result, 6);
    // The right side is cut at the front only, so the record holds the sides the knob used.
    const Point2us r0 = d.R()[0];
    ASSERT_EQ(r0.x, 1);
    const V a = unit(r0, d.R()[1], 19.0);
    const double k = row.s;
    const Point2us kp = at(r0.x - 1.5 * k * a.x, r0.y - 1.5 * k * a.y);
    const Point2us q = at(r0.x - 2 * k * a.x - 0.1 * k * a.y, r0.y - 2 * k * a.y + 0.1 * k * a.x);
    EXPECT_EQ(xy(d.H(0)[2]), xy(kp));
    EXPECT_EQ(xy(d.H(0)[3]), xy(q));
    ASSERT_LE(2 * q.x, kp.x) << "the x mirror has no room";
    EXPECT_EQ(d.H(1)[1].x, row.fallback);
    EXPECT_EQ(d.H(1)[1].y, 2 * q.y - kp.y) << "y mirrors normally";
  }
}

TEST_F(KoreanCalculatorTest, HuminOldChePieAndNaSwapTheirFactors) {
  // Length 300, w = 19: g = 0.095, front cut g / 2, back cut (g / 2) / (1 - g).
  const stPointCbe skeleton = cubic(400, 100, 350, 200, 250, 300, 150, 350);
  const double g = 28.5 / 300.0, f = g / 2, c = f / (1 - g);
  struct Row {
    const char* name;
    CalContourFn calculator;
    uint8_t location;
    double alpha, beta;  // the head's, or the tail's gamma and delta for location 3
  } rows[] = {
      {"Pie alone", CalHuminOldChePie, 4, 1, 0.25}, {"Na alone", CalHuminOldCheNa, 4, 0.25, 1},
      {"Pie first", CalHuminOldChePie, 1, 0.25, 1}, {"Na first", CalHuminOldCheNa, 1, 1, 0.25},
      {"Pie last", CalHuminOldChePie, 3, 1, 0.25},  {"Na last", CalHuminOldCheNa, 3, 0.25, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = Stroke(skeleton, kStrokePie, row.location, true);
    s.length = 300.0;
    const Drawn d = Draw(row.calculator, s, kMedium);
    ExpectCounts(d, s, 1, 1);
    const Sides o = Primary(s, kMedium);
    if (row.location == 3) {
      const stPointCbe l = cutBack(o.left, c), r = cutBack(o.right, c);
      const V zl = unit(l.pt[2], l.pt[3], 19.0), zr = unit(r.pt[2], r.pt[3], 19.0);
      expectSame(d.record.tailCubics[0],
                 {{l.pt[3], at(l.pt[3].x + row.alpha * zl.x, l.pt[3].y + row.alpha * zl.y),
                   at(r.pt[3].x + row.beta * zr.x, r.pt[3].y + row.beta * zr.y), r.pt[3]}});
      continue;
    }
    // The head is built on the sides after the front cut, before any back cut.
    const stPointCbe l = cutFront(o.left, f), r = cutFront(o.right, f);
    const V a = unit(r.pt[0], r.pt[1], 19.0), b = unit(l.pt[0], l.pt[1], 19.0);
    expectSame(d.record.headCubics[0],
               {{r.pt[0], at(r.pt[0].x - row.alpha * a.x, r.pt[0].y - row.alpha * a.y),
                 at(l.pt[0].x - row.beta * b.x, l.pt[0].y - row.beta * b.y), l.pt[0]}});
  }
}

TEST_F(KoreanCalculatorTest, HuminOldCheDianPicksByDirection) {
  Point2us points[8];
  struct Row {
    const char* name;
    double degrees;  // the chord's angle, counterclockwise from rightward on the screen
    CalContourFn expected;
  } rows[] = {
      {"rising right at 20 degrees", 20, CalHuminOldCheShortHeng},
      {"rising right at 45 degrees", 45, CalHuminOldCheShortNa},
      {"falling right at 80 degrees", -80, CalHuminOldCheShortShu},
      {"falling left at 10 degrees", 190, CalHuminOldCheShortPie},
      {"falling left at 74 degrees", 254, CalHuminOldCheShortPie},
      {"falling left at 80 degrees", 260, CalHuminOldCheShortShu},
      {"straight up", 90, CalHuminOldCheShortNa},
      {"straight down", -90, CalHuminOldCheShortShu},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double t = row.degrees * 3.14159265358979 / 180.0;
    const int x3 = int(std::lround(300 + 60 * std::cos(t))), y3 = int(std::lround(300 - 60 * std::sin(t)));
    stStrokeSegmentCbe s = Stroke(StraightCubic(300, 300, x3, y3), kStrokeDian, 4, true);
    for (int i = 0; i < 8; ++i) points[i] = {uint16_t(300 + (x3 - 300) * i / 7), uint16_t(300 + (y3 - 300) * i / 7)};
    s.points = points;
    s.pointCount = 8;
    ExpectSameDrawing(Draw(CalHuminOldCheDian, s, kMedium), Draw(row.expected, s, kMedium));
    // Seven points, or a chord shorter than width x 0.005, make the square.
    s.pointCount = 7;
    ExpectSameDrawing(Draw(CalHuminOldCheDian, s, kMedium), Draw(CalGungSeoCheSquareDot, s, kMedium));
    s.pointCount = 8;
    ExpectSameDrawing(Draw(CalHuminOldCheDian, s, 20000), Draw(CalGungSeoCheSquareDot, s, 20000));
  }
  // A first leg far off a rightward chord makes it a Pie.
  stStrokeSegmentCbe s = Stroke(cubic(300, 300, 300, 260, 330, 290, 360, 300), kStrokeDian, 4, true);
  s.points = points;
  s.pointCount = 8;
  ExpectSameDrawing(Draw(CalHuminOldCheDian, s, kMedium), Draw(CalHuminOldCheShortPie, s, kMedium));
}

TEST_F(KoreanCalculatorTest, HuminOldCheShortCalculatorsOnADegenerateChord) {
  for (CalContourFn calculator : {CalHuminOldCheShortHeng, CalHuminOldCheShortNa, CalHuminOldCheShortPie,
                                  CalHuminOldCheShortShu}) {
    const stStrokeSegmentCbe s = Stroke(cubic(200, 200, 205, 210, 210, 205, 200, 200), kStrokeHeng, 4, true);
    const Drawn d = Draw(calculator, s, kMedium);
    ExpectCounts(d, s, 1, 1);
    expectSame(d.record.leftSide, flat({200, 200}, {200, 200}));
    expectSame(d.record.headCubics[0], flat({200, 200}, {200, 200}));
  }
  // A short Heng alone and free: the half-size hook and flourish (result 7); touching at both
  // ends the set-back caps, which float off the sides by 0.04 w of their end legs.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 100, 160, 100), kStrokeHeng, 4, true);
  Drawn d = Draw(CalHuminOldCheShortHeng, s, kMedium);
  EXPECT_EQ(d.result, 7);
  EXPECT_EQ(d.flagsHigh(), 0x23);
  s.flags |= kHeadTouches | kTailTouches;
  d = Draw(CalHuminOldCheShortHeng, s, kMedium);
  EXPECT_EQ(d.result, 4);
  const Point2us r0 = d.R()[0], r1 = d.R()[1];
  EXPECT_EQ(xy(d.H(0)[0]), xy(at(r0.x - 0.04 * 19 * (r1.x - r0.x), r0.y - 0.04 * 19 * (double(r1.y) - r0.y))));
}

TEST_F(KoreanCalculatorTest, HuminOldCheShortHeadsPastTheCanvasCornerAreRounded) {
  // Steeply down from the origin: the right start sits at x = 0, and R0 - a lies below 1 in both
  // coordinates. Short Pie and short Shu then round the head through S0; short Na has no such rule.
  // Moved to (100, 100) the same segment gets each calculator's own head.
  struct Row {
    const char* name;
    CalContourFn calculator;
    bool roundedAtCorner;
  } rows[] = {{"short Pie", CalHuminOldCheShortPie, true},
              {"short Shu", CalHuminOldCheShortShu, true},
              {"short Na", CalHuminOldCheShortNa, false}};
  for (const Row& row : rows) {
    for (int at0 : {0, 100}) {
      SCOPED_TRACE(std::string(row.name) + " from " + std::to_string(at0));
      const stStrokeSegmentCbe s = Stroke(StraightCubic(at0, at0, at0 + 8, at0 + 40), kStrokePie, 4, true);
      const Drawn d = Draw(row.calculator, s, kMedium);
      const Point2us r0 = d.R()[0], l0 = d.L()[0], s0 = s.bezier.pt[0];
      const V a = unit(r0, d.R()[1], 19.0);
      ASSERT_EQ(r0.x - a.x < 1 && r0.y - a.y < 1, at0 == 0);
      const bool rounded = xy(d.H(0)[0]) == xy(r0) && xy(d.H(0)[3]) == xy(l0) &&
                           xy(d.H(0)[1]) == xy(rmid(r0, s0)) && xy(d.H(0)[2]) == xy(rmid(l0, s0));
      EXPECT_EQ(rounded, row.roundedAtCorner && at0 == 0);
    }
  }
}

TEST_F(KoreanCalculatorTest, HuminOldCheMainCalculatorsCloseTheirOutlines) {
  struct Row {
    CalContourFn calculator;
    int head[5], tail[5];  // by location 0..4
  } rows[] = {
      {CalHuminOldCheHeng, {1, 2, 1, 1, 2}, {1, 1, 1, 3, 3}},
      {CalHuminOldCheShu, {1, 3, 1, 1, 3}, {1, 1, 1, 1, 1}},
      {CalHuminOldChePie, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
      {CalHuminOldCheNa, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
      {CalHuminOldCheGou, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
  };
  for (const Row& row : rows) {
    for (uint8_t location = 0; location <= 4; ++location) {
      SCOPED_TRACE(int(location));
      stStrokeSegmentCbe s = Stroke(cubic(100, 100, 200, 150, 250, 250, 300, 400), kStrokeTi, location, true);
      ExpectCounts(Draw(row.calculator, s, kMedium), s, row.head[location], row.tail[location]);
    }
  }
}

// --- KoreanFat -----------------------------------------------------------------------------

TEST_F(KoreanCalculatorTest, KoreanFatShuPieNaTiAreOneCalculation) {
  const stPointCbe skeleton = cubic(300, 100, 320, 200, 280, 300, 250, 400);
  for (uint8_t location : {1, 2, 3, 4}) {
    SCOPED_TRACE(int(location));
    const stStrokeSegmentCbe shu = Stroke(skeleton, kStrokeShu, location, true);
    const Drawn first = Draw(CalKoreanFatShu, shu, kMedium);
    ExpectCounts(first, shu, 1, 1);
    const uint8_t kinds[] = {kStrokePie, kStrokeNa, kStrokeTi};
    const CalContourFn others[] = {CalKoreanFatPie, CalKoreanFatNa, CalKoreanFatTi};
    for (int i = 0; i < 3; ++i) {
      stStrokeSegmentCbe s = shu;
      s.kind = kinds[i];
      const Drawn d = Draw(others[i], s, kMedium);
      EXPECT_EQ(d.result, first.result);
      EXPECT_EQ(std::memcmp(&d.record, &first.record, sizeof d.record), 0);
    }
  }
}

TEST_F(KoreanCalculatorTest, KoreanFatMiddleLosesDAtBothEnds) {
  // Length 200, w = 19: d = 0.095 of the uncut range gone at each end, flat ends.
  const double dd = 19.0 / 200.0;
  for (CalContourFn calculator : {CalKoreanFatShu, CalKoreanFatHu, CalKoreanFatHeng}) {
    stStrokeSegmentCbe s = Stroke(cubic(100, 300, 150, 280, 250, 320, 300, 300), kStrokeHeng, 2, true);
    s.length = 200.0;
    const Drawn d = Draw(calculator, s, kMedium);
    ExpectCounts(d, s, 1, 1);
    const Sides o = Primary(s, kMedium);
    expectSame(d.record.leftSide, cutBack(cutFront(o.left, dd), dd / (1 - dd)));
    expectSame(d.record.rightSide, cutBack(cutFront(o.right, dd), dd / (1 - dd)));
  }
  // Above 0.5 the share is 0.3: a segment 30 long at w = 19.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 130, 300), kStrokeHu, 2, true);
  const Drawn d = Draw(CalKoreanFatHu, s, kMedium);
  const Sides o = Primary(s, kMedium);
  expectSame(d.record.leftSide, cutBack(cutFront(o.left, 0.3), 0.3 / (1 - 0.3)));
}

TEST_F(KoreanCalculatorTest, KoreanFatHengShortRefusedAndShaped) {
  // Shorter than 3.75 w = 71.25: the comma on the uncut sides, whatever the location (which
  // only moves the primary contour's samples). The head starts a fifth of the way from mid(R1, R2)
  // to S0; the left side ends a third of the way from L3 to S3.
  const stStrokeSegmentCbe alone = Stroke(StraightCubic(100, 300, 170, 300), kStrokeHeng, 4, true);
  const Point2us s0{100, 300}, s3{170, 300};
  for (uint8_t location : {1, 2, 3, 4}) {
    SCOPED_TRACE(int(location));
    stStrokeSegmentCbe s = alone;
    s.location = location;
    const Drawn d = Draw(CalKoreanFatHeng, s, kMedium);
    ExpectCounts(d, s, 1, 1);
    const Sides o = Primary(s, kMedium);
    const Point2us mr = mid(o.right.pt[1], o.right.pt[2]), l3 = o.left.pt[3];
    const Point2us a{uint16_t(mr.x + (s0.x - mr.x) / 5), uint16_t(mr.y + (s0.y - mr.y) / 5)};
    expectSame(d.record.headCubics[0], {{a, s0, o.left.pt[0], mid(o.left.pt[0], o.left.pt[1])}});
    EXPECT_EQ(xy(d.L()[3]), xy({uint16_t(l3.x + (s3.x - l3.x) / 3), uint16_t(l3.y + (s3.y - l3.y) / 3)}));
  }
  // Any other kind: -1, record and flags untouched.
  stStrokeSegmentCbe shu = alone;
  shu.kind = kStrokeShu;
  ExpectRefused(Draw(CalKoreanFatHeng, shu, kMedium), shu);

  // Long and alone: the Heng head bulges back by B at its left corner, the tail counts 1.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeHeng, 4, true);
  const Drawn longOne = Draw(CalKoreanFatHeng, s, kMedium);
  ExpectCounts(longOne, s, 1, 1);
  const Point2us* h = longOne.H(0);
  EXPECT_LT(h[2].x, h[1].x) << "left corner further back";
}

TEST_F(KoreanCalculatorTest, KoreanFatDianIsASquareOfSide2W) {
  // A long dot about its centre (250, 100), r = w = 19.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 100, 400, 100), kStrokeDian, 3, true);
  Drawn d = Draw(CalKoreanFatDian, s, kMedium);
  ExpectCounts(d, s, 1, 1);
  expectSame(d.record.headCubics[0], cubic(231, 119, 221, 109, 221, 90, 231, 81));
  expectSame(d.record.leftSide, cubic(231, 81, 240, 71, 259, 71, 269, 81));
  expectSame(d.record.tailCubics[0], cubic(269, 81, 278, 90, 278, 109, 269, 119));
  expectSame(d.record.rightSide, cubic(231, 119, 240, 128, 259, 128, 269, 119));
  // Near the origin the low coordinates clamp at 0.
  s = Stroke(cubic(5, 5, 5, 5, 5, 5, 5, 5), kStrokeDian, 4, true);
  d = Draw(CalKoreanFatDian, s, kMedium);
  ExpectCounts(d, s, 1, 1);
  expectSame(d.record.headCubics[0], cubic(0, 24, 0, 14, 0, 0, 0, 0));
}

TEST_F(KoreanCalculatorTest, KoreanFatDirectionsWithoutLengthGiveNoOffset) {
  // All control points on one spot: both sides start and end there, B = 0 and every direction
  // is undefined; the outline stays on the spot instead of a stored 0.
  for (CalContourFn calculator : {CalKoreanFatHeng, CalKoreanFatShu, CalKoreanFatHu}) {
    stStrokeSegmentCbe s = Stroke(cubic(300, 300, 300, 300, 300, 300, 300, 300), kStrokeHeng, 4, true);
    s.length = 100.0;
    const Drawn d = Draw(calculator, s, kMedium);
    EXPECT_EQ(d.result, 4);
    for (const stPointCbe& c : {d.record.headCubics[0], d.record.leftSide, d.record.tailCubics[0],
                                d.record.rightSide}) {
      for (const Point2us& p : c.pt) EXPECT_EQ(xy(p), xy({300, 300}));
    }
  }
  // No width on a real stroke: B = 0 and the tail's direction has no length; the caps are flat.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeShu, 4, true);
  const Drawn d = Draw(CalKoreanFatShu, s, 0);
  ExpectCounts(d, s, 1, 1);
  expectSame(d.record.tailCubics[0], flat(d.L()[3], d.R()[3]));
  expectSame(d.record.headCubics[0], flat(d.R()[0], d.L()[0]));
}

}  // namespace
