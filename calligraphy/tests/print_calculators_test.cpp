// The HandPrinted, Italic and RoundHand calculators on hand-made segments. The engine's default
// pixel density is 38, so width 100 draws with the half width w = 38 pixels.
#include "print_calculators.h"

#include <gtest/gtest.h>

#include <cstring>

#include "brush_calculator_helpers.h"
#include "cubic_helpers.h"
#include "calligraphy/engine/bezier_curve.h"
#include "default_calculators.h"
#include "engine_fixture.h"
#include "segment_helpers.h"

namespace {

using PrintCalculatorsTest = EngineTest;

stPointCbe cut(stPointCbe c, double t, int keepFront) {
  DivideBezier(t, values(c), keepFront);
  return c;
}

TEST_F(PrintCalculatorsTest, LineCalculatorsRefuseASegmentOfNoLength) {
  struct Row {
    const char* name;
    CalContourFn calculator;
  } rows[] = {
      {"HandPrinted line", CalHandPrintedLine}, {"HandPrinted C arc", CalHandPrintedArcC},
      {"HandPrinted S arc", CalHandPrintedArcS}, {"Italic line", CalItalicLine},
      {"Italic C arc", CalItalicArcC},           {"Italic S arc", CalItalicArcS},
      {"RoundHand line", CalRoundHandLine},
  };
  // Strictly inside (-0.0001, 0.0001): refused; 0.0001 itself is drawn.
  const double refused[] = {0.0, 0.00009, -0.00009};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (double length : refused) {
      stStrokeSegmentCbe s = MakeSegment(StraightCubic(100, 100, 300, 100), kStrokeLine, 4);
      s.length = length;
      s.flags = 0xABCD;
      stStrokeSegmentContourCbe r{};
      EXPECT_EQ(row.calculator(&s, 100, &r), -1) << length;
      const stStrokeSegmentContourCbe zero{};
      ExpectSameRecord(r, zero);
      EXPECT_EQ(s.flags, 0x0BCD) << "the head count cleared, bits 0-11 kept";
    }
    stStrokeSegmentCbe s = MakeSegment(StraightCubic(100, 100, 300, 100), kStrokeLine, 4);
    s.length = 0.0001;
    stStrokeSegmentContourCbe r{};
    EXPECT_GE(row.calculator(&s, 100, &r), 4);
  }
}

TEST_F(PrintCalculatorsTest, ShortHandPrintedLinesAreRoundedBarsAnywhere) {
  // Length 150 is below 8w = 304. Along +x the left normal is (0, -1): the bar's sides lie at
  // y = 162 and y = 238, its round ends reach w = 38 beyond S0 and S3 with handles 19 off the axis.
  const stPointCbe head = cubic(100, 238, 62, 219, 62, 181, 100, 162);
  const stPointCbe left = cubic(100, 162, 100, 162, 250, 162, 250, 162);
  const stPointCbe tail = cubic(250, 162, 288, 181, 288, 219, 250, 238);
  const stPointCbe right = cubic(100, 238, 100, 238, 250, 238, 250, 238);
  for (uint8_t location : {1, 2, 3, 4}) {
    SCOPED_TRACE(int(location));
    stStrokeSegmentCbe s = MakeSegment(cubic(100, 200, 160, 230, 200, 170, 250, 200), kStrokeLine, location);
    s.length = 150.0;
    s.flags = 0x00F3;
    stStrokeSegmentContourCbe r{};
    EXPECT_EQ(CalHandPrintedLine(&s, 100, &r), 4);
    expectCubic(r.headCubics[0], head);
    expectCubic(r.leftSide, left);
    expectCubic(r.tailCubics[0], tail);
    expectCubic(r.rightSide, right);
    EXPECT_EQ(s.flags, 0x11F3);
  }

  // A dot handed to the line calculator is a bar too, however long.
  stStrokeSegmentCbe dot = MakeSegment(StraightCubic(100, 200, 250, 200), kStrokeDian, 2);
  dot.length = 1000.0;
  stStrokeSegmentContourCbe r{};
  EXPECT_EQ(CalHandPrintedLine(&dot, 100, &r), 4);
  expectCubic(r.tailCubics[0], tail);

  // A loop whose chord has no length: the two sides alone, no caps, result 2.
  stStrokeSegmentCbe loop = MakeSegment(cubic(100, 200, 150, 150, 150, 250, 100, 200), kStrokeLine, 4);
  loop.length = 150.0;
  loop.flags = 0xABCD;
  r = {};
  EXPECT_EQ(CalHandPrintedLine(&loop, 100, &r), 2);
  EXPECT_EQ(r.headCount, 0);
  EXPECT_EQ(r.tailCount, 0);
  expectCubic(r.leftSide, cubic(100, 200, 100, 200, 100, 200, 100, 200));
  expectCubic(r.rightSide, r.leftSide);
  EXPECT_EQ(loop.flags, 0x00CD);
}

TEST_F(PrintCalculatorsTest, LongHandPrintedLinesRoundTheirFreeEnds) {
  // Length 400 >= 8w: the sides are cut by G = w / length = 0.095 at each free end.
  const double g = 38.0 / 400.0;
  struct Row {
    const char* name;
    stPointCbe skeleton;
    uint8_t location;
    bool roundHead, roundTail;
  } rows[] = {
      {"alone", StraightCubic(100, 200, 500, 200), 4, true, true},
      {"first", StraightCubic(100, 200, 500, 200), 1, true, false},
      {"last", StraightCubic(100, 200, 500, 200), 3, false, true},
      {"middle", StraightCubic(100, 200, 500, 200), 2, false, false},
      {"alone, S1 on S0 and S2 on S3", cubic(100, 200, 100, 200, 500, 200, 500, 200), 4, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = MakeSegment(row.skeleton, kStrokeLine, row.location);
    s.length = 400.0;
    const Sides sides = Primary(s, 100);
    stStrokeSegmentContourCbe r{};
    EXPECT_EQ(CalHandPrintedLine(&s, 100, &r), 4);
    ExpectClosedRecord(r);
    stPointCbe left = sides.left, right = sides.right;
    if (row.roundHead) left = cut(left, g, 0), right = cut(right, g, 0);
    if (row.roundTail) {
      const double end = row.roundHead ? 1.0 - g / (1.0 - g) : 1.0 - g;
      left = cut(left, end, 1), right = cut(right, end, 1);
    }
    expectCubic(r.leftSide, left);
    expectCubic(r.rightSide, right);
    const stPointCbe& head = r.headCubics[0];
    const stPointCbe& tail = r.tailCubics[0];
    const bool handlesAtEnds = row.skeleton.pt[1].x == row.skeleton.pt[0].x;
    if (!row.roundHead) {
      expectCubic(head, cubic(right.pt[0].x, right.pt[0].y, right.pt[0].x, right.pt[0].y, left.pt[0].x,
                              left.pt[0].y, left.pt[0].x, left.pt[0].y));
    } else if (handlesAtEnds) {
      // rmid: the averages rounded up, halfway to S0 = (100, 200).
      EXPECT_TRUE(Near(head.pt[1], {uint16_t((right.pt[0].x + 101) / 2), uint16_t((right.pt[0].y + 201) / 2)}, 0));
      EXPECT_TRUE(Near(head.pt[2], {uint16_t((left.pt[0].x + 101) / 2), uint16_t((left.pt[0].y + 201) / 2)}, 0));
    } else {
      // u = (1, 0), n = (0, -1): S0 - 0.5w u - 0.5w n = (81, 219), then S0 itself.
      EXPECT_TRUE(Near(head.pt[1], {81, 219}, 0));
      EXPECT_TRUE(Near(head.pt[2], {100, 200}, 0));
    }
    if (row.roundTail && !handlesAtEnds) {
      // S3 + reach w v +- 0.5w n: reach 0.5 alone (519), 1 when last (538).
      const uint16_t x = row.location == 3 ? 538 : 519;
      EXPECT_TRUE(Near(tail.pt[1], {x, 181}, 0));
      EXPECT_TRUE(Near(tail.pt[2], {x, 219}, 0));
    } else if (!row.roundTail) {
      EXPECT_TRUE(Near(tail.pt[1], tail.pt[0], 0));
    }
  }
}

TEST_F(PrintCalculatorsTest, ItalicCutsAndNibEntries) {
  // Straight down from (200, 100) to (200, 400): the left side lies at x = 238, the right at 162.
  struct Row {
    const char* name;
    uint8_t location;
    uint16_t flags;
    int result;
    int headCount;
    // k = w/2 = 19 when first, w/4 = 9.5 when alone: P1 = R' + k bR lies k above R' (9.5 is
    // truncated to 10 from an integer start), P2 = P1 + k a and P3 = P1 + 2k a left of it.
    int p1Rise, p2Left, p3Left;
  } rows[] = {
      {"alone, downward", 4, 0x10, 6, 3, 10, 10, 19},
      {"first, downward", 1, 0x10, 6, 3, 19, 19, 38},
      {"alone, runs up too (bits 4-5 are 3)", 4, 0x30, 4, 1, 0, 0, 0},
      {"first, not downward", 1, 0x00, 4, 1, 0, 0, 0},
      {"last", 3, 0x10, 4, 1, 0, 0, 0},
      {"middle", 2, 0x10, 4, 1, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = MakeSegment(StraightCubic(200, 100, 200, 400), kStrokeLine, row.location);
    s.flags = row.flags;
    stStrokeSegmentContourCbe r{};
    EXPECT_EQ(CalItalicLine(&s, 100, &r), row.result);
    EXPECT_EQ(r.headCount, row.headCount);
    EXPECT_EQ(r.tailCount, 1);
    EXPECT_EQ(s.flags >> 12, row.headCount);
    ExpectClosedRecord(r);
    if (row.p1Rise == 0) continue;
    // R' = (162, y), L' = (238, y); bR = (0, -1), a = unit(R' - L') = (-1, 0), bL = (0, -1).
    const Point2us rs = r.rightSide.pt[0], ls = r.leftSide.pt[0];
    ASSERT_EQ(rs.x, 162);
    const Point2us p1{rs.x, uint16_t(rs.y - row.p1Rise)};
    expectCubic(r.headCubics[0], stPointCbe{{rs, p1, {uint16_t(rs.x - row.p2Left), p1.y},
                                             {uint16_t(rs.x - row.p3Left), p1.y}}});
    EXPECT_TRUE(Near(r.headCubics[1].pt[2], {ls.x, uint16_t(ls.y - 76)}, 0)) << "P4 = L' + 2w bL";
  }

  // t = 0.5w / length: 19 / 30 is above 0.5 and becomes 0.3; the last segment ends at 0.7 of
  // its sides and turns through S3.
  stStrokeSegmentCbe s = MakeSegment(cubic(100, 100, 110, 100, 120, 100, 130, 100), kStrokeLine, 3);
  const Sides sides = Primary(s, 100);
  stStrokeSegmentContourCbe r{};
  EXPECT_EQ(CalItalicLine(&s, 100, &r), 4);
  expectCubic(r.leftSide, cut(sides.left, 0.7, 1));
  expectCubic(r.rightSide, cut(sides.right, 0.7, 1));
  const Point2us b = cut(sides.right, 0.7, 0).pt[1];
  expectCubic(r.tailCubics[0], stPointCbe{{r.leftSide.pt[3], {130, 100}, b, r.rightSide.pt[3]}});
}

TEST_F(PrintCalculatorsTest, SmallDotShapes) {
  // S0 = (300, 300), S3 = (310, 320): M = (305, 310); width 30 gives k = 10.
  const Point2us few[] = {{300, 300}, {305, 310}, {310, 320}};
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(300, 300, 310, 320), kStrokeDian, 4);
  s.points = const_cast<Point2us*>(few);
  s.pointCount = 3;
  stStrokeSegmentContourCbe r{};

  // Rounded square from (295, 300) to (315, 320), edges bulging by s = 5.
  EXPECT_EQ(CalHandPrintedDian(&s, 30, &r), 4);
  expectCubic(r.headCubics[0], cubic(295, 300, 300, 295, 310, 295, 315, 300));
  expectCubic(r.leftSide, cubic(315, 300, 320, 305, 320, 315, 315, 320));
  expectCubic(r.tailCubics[0], cubic(315, 320, 310, 325, 300, 325, 295, 320));
  expectCubic(r.rightSide, cubic(295, 300, 290, 305, 290, 315, 295, 320));

  // Diamond with corners 2k = 20 from M, handles bowed by o = 2 (s = 5 on the lower left).
  r = {};
  EXPECT_EQ(CalItalicDian(&s, 30, &r), 4);
  expectCubic(r.headCubics[0], cubic(285, 310, 297, 302, 297, 302, 305, 290));
  expectCubic(r.leftSide, cubic(305, 290, 317, 298, 317, 298, 325, 310));
  expectCubic(r.tailCubics[0], cubic(325, 310, 317, 322, 317, 322, 305, 330));
  expectCubic(r.rightSide, cubic(285, 310, 300, 315, 300, 315, 305, 330));

  // Egg: E1 = M + 3e(0.7071, -0.7071) = (326.2, 288.8), E2 = (315.6, 320.6), E3 = (287.3, 327.7),
  // E4 = M - 1.2e(0.9659, 0.2588) = (293.4, 306.9); E1's handle toward E2 is E1 + 0.6(m12 - m41)
  // = (332.9, 292.9).
  r = {};
  EXPECT_EQ(CalRoundHandDian(&s, 30, &r), 4);
  EXPECT_TRUE(Near(r.headCubics[0].pt[0], {326, 288}, 0));
  EXPECT_TRUE(Near(r.headCubics[0].pt[1], {332, 292}, 0));
  EXPECT_TRUE(Near(r.leftSide.pt[0], {315, 320}, 0));
  EXPECT_TRUE(Near(r.tailCubics[0].pt[0], {287, 327}, 0));
  EXPECT_TRUE(Near(r.rightSide.pt[3], {293, 306}, 0));
  ExpectClosedRecord(r);

  // At the canvas corner the shapes stop at 0.
  s.bezier = StraightCubic(2, 2, 4, 4);
  r = {};
  CalHandPrintedDian(&s, 30, &r);
  expectCubic(r.headCubics[0], cubic(0, 0, 5, 0, 8, 0, 13, 0));
  r = {};
  CalItalicDian(&s, 30, &r);
  EXPECT_TRUE(Near(r.headCubics[0].pt[0], {0, 3}, 0));
  EXPECT_TRUE(Near(r.leftSide.pt[0], {3, 0}, 0));
  EXPECT_TRUE(Near(r.leftSide.pt[1], {15, 0}, 0)) << "(mid(3, 23) + 2, mid(0, 3) - 2 -> 0)";
}

TEST_F(PrintCalculatorsTest, DotsThatAreNotSmallShapes) {
  Point2us many[8];
  for (int i = 0; i < 8; ++i) many[i] = {uint16_t(300 + 10 * i), 300};
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(300, 300, 370, 300), kStrokeDian, 4);
  s.points = many;
  s.pointCount = 8;

  // Alone with more than 7 points: HandPrinted draws the rounded bar, as its line calculator
  // does for a dot.
  stStrokeSegmentCbe asLine = s;
  stStrokeSegmentContourCbe bar{}, r{};
  EXPECT_EQ(CalHandPrintedLine(&asLine, 100, &bar), 4);
  EXPECT_EQ(CalHandPrintedDian(&s, 100, &r), 4);
  ExpectSameRecord(r, bar);

  // Italic draws the nib's sides: along +x the normal (0, -1) projects on the nib (0.766, -0.6428)
  // as 0.6428 x (0.766, -0.6428); times w = 38 that is (18.7, -15.7) from each skeleton point.
  r = {};
  EXPECT_EQ(CalItalicDian(&s, 100, &r), 4);
  // The skeleton's x at 0.25 and 0.75 is 317.3 and 352.2 (its inner points sit at 323 and 346).
  expectCubic(r.leftSide, cubic(318, 284, 335, 284, 370, 284, 388, 284));
  expectCubic(r.rightSide, cubic(281, 315, 298, 315, 333, 315, 351, 315));
  ExpectClosedRecord(r);
  EXPECT_TRUE(Near(r.headCubics[0].pt[1], r.headCubics[0].pt[0], 0)) << "flat head";

  // RoundHand's egg has no point limit.
  stStrokeSegmentCbe few = s;
  few.pointCount = 2;
  stStrokeSegmentContourCbe egg{};
  CalRoundHandDian(&few, 100, &egg);
  r = {};
  EXPECT_EQ(CalRoundHandDian(&s, 100, &r), 4);
  ExpectSameRecord(r, egg);

  // In a chain's middle every family draws CalDefaultDian's dot; RoundHand does at any place but 4.
  struct Row {
    const char* name;
    CalContourFn calculator;
    uint8_t location;
  } rows[] = {{"HandPrinted", CalHandPrintedDian, 2}, {"Italic", CalItalicDian, 2},
              {"RoundHand", CalRoundHandDian, 2},     {"RoundHand first", CalRoundHandDian, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe a = s, b = s;
    a.location = b.location = row.location;
    stStrokeSegmentContourCbe expected{}, actual{};
    const int result = CalDefaultDian(&a, 100, &expected);
    EXPECT_EQ(row.calculator(&b, 100, &actual), result);
    ExpectSameRecord(actual, expected);
    EXPECT_EQ(a.flags, b.flags);
  }
}

TEST_F(PrintCalculatorsTest, RoundHandLinesAndTheArcEntryPoints) {
  for (uint8_t location : {1, 2, 3, 4}) {
    stStrokeSegmentCbe s = MakeSegment(cubic(100, 100, 150, 90, 250, 130, 300, 200), kStrokeLine, location);
    const Sides sides = Primary(s, 100);
    stStrokeSegmentContourCbe r{};
    EXPECT_EQ(CalRoundHandLine(&s, 100, &r), 4);
    expectCubic(r.leftSide, sides.left);
    expectCubic(r.rightSide, sides.right);
    ExpectClosedRecord(r);
    EXPECT_TRUE(Near(r.headCubics[0].pt[1], r.headCubics[0].pt[0], 0));
    EXPECT_TRUE(Near(r.tailCubics[0].pt[1], r.tailCubics[0].pt[0], 0));
  }

  // The RoundHand arc entry points touch nothing.
  for (CalContourFn arc : {CalRoundHandArcC, CalRoundHandArcS}) {
    stStrokeSegmentCbe s = MakeSegment(StraightCubic(100, 100, 300, 100), kStrokeArcC, 4);
    s.flags = 0xABCD;
    stStrokeSegmentContourCbe r;
    std::memset(&r, 0x5A, sizeof r);
    stStrokeSegmentContourCbe before = r;
    EXPECT_EQ(arc(&s, 100, &r), 0);
    ExpectSameRecord(r, before);
    EXPECT_EQ(s.flags, 0xABCD);
  }

  // The HandPrinted and Italic arcs are their lines.
  const stPointCbe arcSkeleton = cubic(100, 300, 200, 150, 350, 150, 450, 300);
  for (uint8_t location : {1, 2, 3, 4}) {
    SCOPED_TRACE(int(location));
    const CalContourFn families[][3] = {{CalHandPrintedLine, CalHandPrintedArcC, CalHandPrintedArcS},
                                        {CalItalicLine, CalItalicArcC, CalItalicArcS}};
    for (const auto& family : families) {
      stStrokeSegmentCbe line = MakeSegment(arcSkeleton, kStrokeArcC, location);
      line.flags = 0x10;
      stStrokeSegmentContourCbe expected{};
      const int result = family[0](&line, 100, &expected);
      for (int k = 1; k < 3; ++k) {
        stStrokeSegmentCbe s = MakeSegment(arcSkeleton, kStrokeArcC, location);
        s.flags = 0x10;
        stStrokeSegmentContourCbe r{};
        EXPECT_EQ(family[k](&s, 100, &r), result);
        ExpectSameRecord(r, expected);
        EXPECT_EQ(s.flags, line.flags);
      }
    }
  }
}

}  // namespace
