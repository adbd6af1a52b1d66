// The Lanvo calculators on hand-made segments: the cap chosen by direction, length and place in
// the chain, the shapes' defining points, the guards and the hand-overs to other calculators.
#include "lanvo_calculators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "brush_calculator_helpers.h"
#include "cubic_helpers.h"
#include "default_calculators.h"
#include "engine_fixture.h"

namespace {

using LanvoCalculatorTest = EngineTest;

// Pen widths at the default pixel density 38: w = 7.6 and w = 38 pixels.
constexpr uint16_t kThin = 20, kThick = 100;

Point2us mid(Point2us a, Point2us b) {
  return {uint16_t((a.x + b.x) >> 1), uint16_t((a.y + b.y) >> 1)};
}

// --- Dian ---------------------------------------------------------------------------------

TEST_F(LanvoCalculatorTest, DotShapeFollowsItsDirectionAndPlace) {
  // `built` is the same main dot in the middle of a chain: flat ends, its sides as first built.
  struct Row {
    const char* name;
    Point2us from, to;
    uint8_t location;
    int head, tail;
    void (*check)(const Drawn& d, const Drawn& built);
  } rows[] = {
      {"falling right at Uy/u exactly 0.8 (chord 30, 40): pointed head, swung tail",
       {200, 200}, {230, 240}, 4, 1, 1,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.L()[0]), xy(d.R()[0])) << "the head is a point";
         for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(d.H(0)[k]), xy(built.R()[0]));
         EXPECT_EQ(xy(d.L()[3]), xy(mid(built.L()[3], built.L()[2])));
         EXPECT_EQ(xy(d.R()[3]), xy(mid(built.R()[3], built.R()[2])));
       }},
      {"falling right just below 0.8 (chord 31, 40): the drop, its tail of two cubics",
       {200, 200}, {231, 240}, 4, 1, 2,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.R()[3]), xy(built.R()[1])) << "right side ends on its old first inner point";
         EXPECT_EQ(xy(d.T(0)[2]), xy(built.R()[3])) << "the bottom passes the right corner";
       }},
      {"steep to the left: a comma with two head cubics", {200, 200}, {190, 240}, 4, 2, 1,
       [](const Drawn& d, const Drawn& built) {
         const Point2us m0 = mid(built.L()[0], built.R()[0]), m3 = mid(built.L()[3], built.R()[3]);
         EXPECT_EQ(xy(d.L()[0]), xy(built.L()[0])) << "the left side keeps its start";
         EXPECT_EQ(xy(d.H(0)[2]), xy(m0));
         EXPECT_EQ(xy(d.R()[3]), xy(m3)) << "the tail ends on the middle line";
       }},
      {"shallow to the left: slanted head, closed tail", {200, 200}, {160, 210}, 4, 1, 1,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.L()[3]), xy(built.R()[3]));
         for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(d.T(0)[k]), xy(built.R()[3]));
       }},
      {"rising to the right: flicked head, tail drawn in to the middle", {200, 200}, {240, 190}, 4, 1, 1,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.T(0)[2]), xy(mid(built.L()[3], built.R()[3])));
       }},
      {"rising to the left: rounded head, point tail", {200, 200}, {160, 190}, 4, 1, 1,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.R()[3]), xy(built.L()[3]));
         EXPECT_EQ(xy(d.H(0)[1]), xy(built.R()[0]));
       }},
      {"first of a chain: centred head", {200, 200}, {230, 240}, 1, 1, 1,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.H(0)[1]), xy(mid(built.R()[0], mid(built.L()[0], built.R()[0]))));
         EXPECT_EQ(xy(d.T(0)[0]), xy(built.L()[3])) << "flat tail";
       }},
      {"last of a chain: centred tail", {200, 200}, {230, 240}, 3, 1, 1,
       [](const Drawn& d, const Drawn& built) {
         EXPECT_EQ(xy(d.T(0)[1]), xy(mid(built.L()[3], mid(built.L()[3], built.R()[3]))));
         EXPECT_EQ(xy(d.H(0)[0]), xy(built.R()[0])) << "flat head";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Point2us points[2] = {row.from, row.to};
    const stStrokeSegmentCbe s = Dot(points, row.location, true);
    stStrokeSegmentCbe middle = s;
    middle.location = 2;
    const Drawn built = Draw(CalLanvoDian, middle, kThin);
    ExpectCounts(built, middle, 1, 1);
    const Drawn d = Draw(CalLanvoDian, s, kThin);
    ExpectCounts(d, s, row.head, row.tail);
    row.check(d, built);

    // Only the first and the fourth width percentages shape the dot.
    stStrokeSegmentCbe other = s;
    other.widthPercent[1] = 10;
    other.widthPercent[2] = 250;
    ExpectSameDrawing(Draw(CalLanvoDian, other, kThin), d);
  }
}

TEST_F(LanvoCalculatorTest, TapIsTheRightDropAlongTheDiagonal) {
  // A tap at (200, 200) is drawn from (196, 196) to (204, 204), falling to the right at 45
  // degrees, which a main dot standing alone draws as the drop.
  const Point2us tap[2] = {{200, 200}, {200, 200}};
  const stStrokeSegmentCbe middle = Dot(tap, 2, true);
  const Drawn built = Draw(CalLanvoDian, middle, kThin);
  EXPECT_TRUE(Near(mid(built.L()[0], built.R()[0]), {196, 196}, 1));
  EXPECT_TRUE(Near(mid(built.L()[3], built.R()[3]), {204, 204}, 1));
  const stStrokeSegmentCbe alone = Dot(tap, 4, true);
  ExpectCounts(Draw(CalLanvoDian, alone, kThin), alone, 1, 2);
}

TEST_F(LanvoCalculatorTest, DotThatIsNotAMainSegmentIsTheDefaultDot) {
  const Point2us points[2] = {{200, 200}, {190, 240}};
  for (uint8_t location : {1, 2, 3, 4}) {
    SCOPED_TRACE(int(location));
    const stStrokeSegmentCbe s = Dot(points, location, false);
    ExpectSameDrawing(Draw(CalLanvoDian, s, kThin), Draw(CalDefaultDian, s, kThin));
  }
}

// --- Heng and Shu -------------------------------------------------------------------------

struct CapRow {
  const char* name;
  uint8_t location;
  bool main;
  uint16_t width;
  int head, tail;
};

void expectCaps(CalContourFn calculator, const stPointCbe& skeleton, uint8_t kind,
                const CapRow* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const CapRow& row = rows[i];
    SCOPED_TRACE(row.name);
    const stStrokeSegmentCbe s = Stroke(skeleton, kind, row.location, row.main);
    ExpectCounts(Draw(calculator, s, row.width), s, row.head, row.tail);
  }
}

TEST_F(LanvoCalculatorTest, HengCapsByLengthAndPlace) {
  // Length 300; hw = 2w: 15.2 at the thin pen (8 hw < 300), 76 at the thick one (8 hw >= 300,
  // 6 hw >= 300, 2 hw <= 300).
  const CapRow rows[] = {
      {"main alone, 8 hw < len: dipped head, hooked tail (0x24)", 4, true, kThin, 2, 4},
      {"main alone, 8 hw >= len: stepped head, short hooked tail (0x22)", 4, true, kThick, 2, 2},
      {"main first: dropped head", 1, true, kThin, 2, 1},
      {"main first, 6 hw >= len: the stepped head", 1, true, kThick, 2, 1},
      {"main last, 6 hw < len: bent tail", 3, true, kThin, 1, 2},
      {"main last, 6 hw >= len: lowered tail", 3, true, kThick, 1, 1},
      {"main middle: flat", 2, true, kThin, 1, 1},
      {"not main, alone: split head, lifted tail", 4, false, kThin, 1, 1},
  };
  expectCaps(CalLanvoHeng, StraightCubic(100, 300, 400, 300), kStrokeHeng, rows, std::size(rows));
}

TEST_F(LanvoCalculatorTest, HengHooksBelowItsEnd) {
  const stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeHeng, 4, true);
  const Drawn d = Draw(CalLanvoHeng, s, kThin);
  ASSERT_EQ(d.record.tailCount, 4);
  const Sides o = Primary(s, kThin);
  // The hook's lowest point lies below the right side's end, its rightmost beyond the skeleton.
  int lowest = 0, rightmost = 0;
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) {
      lowest = std::max(lowest, int(d.T(i)[k].y));
      rightmost = std::max(rightmost, int(d.T(i)[k].x));
    }
  }
  EXPECT_GT(lowest, o.right.pt[3].y);
  EXPECT_GT(rightmost, 400);
}

TEST_F(LanvoCalculatorTest, FirstHengWithItsCornerOnTheSkeletonKeepsUncutSides) {
  // A first percentage of 0 puts the left start on the skeleton's start: d = 0, so the head is
  // flat and neither side is cut.
  stStrokeSegmentCbe s = Stroke(StraightCubic(100, 300, 400, 300), kStrokeHeng, 1, true);
  s.widthPercent[0] = 0;
  const Sides o = Primary(s, kThin);
  ASSERT_EQ(xy(o.left.pt[0]), xy(s.bezier.pt[0]));
  const Drawn d = Draw(CalLanvoHeng, s, kThin);
  ExpectCounts(d, s, 1, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(xy(d.L()[k]), xy(o.left.pt[k]));
    EXPECT_EQ(xy(d.R()[k]), xy(o.right.pt[k]));
  }
  EXPECT_EQ(xy(d.H(0)[0]), xy(o.right.pt[0]));
  EXPECT_EQ(xy(d.H(0)[2]), xy(o.left.pt[0]));
}

TEST_F(LanvoCalculatorTest, ShuCapsByLengthAndPlace) {
  const CapRow rows[] = {
      {"main alone, 8 hw > len: pressed head, bulb tail (0x33)", 4, true, kThick, 3, 3},
      {"main alone, 8 hw <= len: pressed head, needle tail (0x32)", 4, true, kThin, 3, 2},
      {"main last, 8 hw > len: bulb tail", 3, true, kThick, 1, 3},
      {"main last, 8 hw <= len: short needle tail", 3, true, kThin, 1, 1},
      {"main middle: flat", 2, true, kThin, 1, 1},
  };
  expectCaps(CalLanvoShu, StraightCubic(300, 100, 300, 400), kStrokeShu, rows, std::size(rows));
}

TEST_F(LanvoCalculatorTest, ShuNeedlePointsBeyondTheRightEnd) {
  // Drawn downward, the right side lies to the screen's left; the needle runs on below its end.
  const stStrokeSegmentCbe s = Stroke(StraightCubic(300, 100, 300, 400), kStrokeShu, 4, true);
  const Drawn d = Draw(CalLanvoShu, s, kThin);
  ASSERT_EQ(d.record.tailCount, 2);
  const Sides o = Primary(s, kThin);
  const Point2us needle = d.T(0)[3];
  EXPECT_EQ(needle.x, o.right.pt[3].x);
  EXPECT_GT(needle.y, o.right.pt[3].y + 10);
  EXPECT_EQ(xy(d.R()[3]), xy(o.right.pt[3])) << "the right side is not cut";
}

TEST_F(LanvoCalculatorTest, FirstOrSecondaryStrokesGoToTheDefaultStyle) {
  // Shu first or not main, and Na and Gou first, are drawn exactly as CalDefaultStyle draws them.
  struct Row {
    const char* name;
    CalContourFn calculator;
    uint8_t kind;
    uint8_t location;
    bool main;
  } rows[] = {
      {"Shu first", CalLanvoShu, kStrokeShu, 1, true},
      {"Shu not main", CalLanvoShu, kStrokeShu, 4, false},
      {"Na first", CalLanvoNa, kStrokeNa, 1, true},
      {"Gou first", CalLanvoGou, kStrokeGou, 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const stStrokeSegmentCbe s = Stroke(cubic(300, 100, 320, 200, 330, 300, 300, 400), row.kind,
                                        row.location, row.main);
    ExpectSameDrawing(Draw(row.calculator, s, kThin), Draw(CalDefaultStyle, s, kThin));
  }
}

// --- Na -----------------------------------------------------------------------------------

TEST_F(LanvoCalculatorTest, NaFootRunsLevelToTheRight) {
  // Not steep (150 / 335 below the cosine of 35 degrees) and long (7 hw = 106 < 335): the
  // first tail cubic runs through x = Lo3x + g, + 2g, + 3g at the height Lo3y - g.
  const stStrokeSegmentCbe s = Stroke(StraightCubic(100, 100, 400, 250), kStrokeNa, 4, true);
  const Drawn d = Draw(CalLanvoNa, s, kThin);
  ExpectCounts(d, s, 1, 2);
  EXPECT_EQ(d.flagsHigh(), 0x12);
  const Point2us lo3 = Primary(s, kThin).left.pt[3], p3 = s.bezier.pt[3];
  const double g = std::hypot(double(lo3.x) - p3.x, double(lo3.y) - p3.y);
  const uint16_t level = uint16_t(lo3.y - g);
  uint16_t x = lo3.x;
  for (int k = 1; k <= 3; ++k) {
    x = uint16_t(x + g);  // each point is stored before the next adds g
    EXPECT_EQ(xy(d.T(0)[k]), xy({x, level})) << k;
  }
}

TEST_F(LanvoCalculatorTest, NaOtherFeet) {
  struct Row {
    const char* name;
    stPointCbe skeleton;
    uint8_t location;
    uint16_t width;
    int head, tail;
  } rows[] = {
      {"not steep, 7 hw >= len: the foot pushed toward the skeleton", StraightCubic(100, 100, 400, 250),
       4, kThick, 1, 2},
      {"last, not steep", StraightCubic(100, 100, 400, 250), 3, kThin, 1, 2},
      {"steep alone: anchored head, pushed tail", StraightCubic(100, 100, 150, 400), 4, kThin, 1, 1},
      {"steep last: pushed tail", StraightCubic(100, 100, 150, 400), 3, kThin, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const stStrokeSegmentCbe s = Stroke(row.skeleton, kStrokeNa, row.location, true);
    ExpectCounts(Draw(CalLanvoNa, s, row.width), s, row.head, row.tail);
  }

  // Within 35 degrees of the vertical: the head passes the skeleton's start and the tail is
  // pushed out by the left corner's offset G from the skeleton's end.
  const stStrokeSegmentCbe s = Stroke(StraightCubic(100, 100, 150, 400), kStrokeNa, 4, true);
  const Drawn d = Draw(CalLanvoNa, s, kThin);
  const Point2us lo3 = Primary(s, kThin).left.pt[3], p3 = s.bezier.pt[3];
  EXPECT_EQ(xy(d.H(0)[2]), xy(s.bezier.pt[0]));
  EXPECT_EQ(xy(d.T(0)[1]), xy({uint16_t(2 * lo3.x - p3.x), uint16_t(2 * lo3.y - p3.y)}));
}

// --- Pie ----------------------------------------------------------------------------------

TEST_F(LanvoCalculatorTest, PieTailLeavesWhicheverEndTheBowFrees) {
  const Sides down = Primary(Stroke(cubic(400, 100, 400, 200, 200, 400, 100, 400), kStrokePie, 4, true), kThin);
  {
    // Bowed above its chord (toward smaller y): the right end moves out and the tail leaves the
    // left end level to the right.
    const stStrokeSegmentCbe s = Stroke(cubic(400, 100, 300, 100, 100, 300, 100, 400), kStrokePie, 4, true);
    const Drawn d = Draw(CalLanvoPie, s, kThin);
    ExpectCounts(d, s, 2, 1);
    const Sides o = Primary(s, kThin);
    EXPECT_NE(xy(d.R()[3]), xy(o.right.pt[3])) << "the right end moves";
    EXPECT_EQ(d.T(0)[1].y, d.L()[3].y);
    EXPECT_EQ(d.T(0)[2].y, d.L()[3].y);
    EXPECT_GT(d.T(0)[2].x, d.L()[3].x);
  }
  {
    // Bowed below: the right side stays and the left end moves.
    const stStrokeSegmentCbe s = Stroke(cubic(400, 100, 400, 200, 200, 400, 100, 400), kStrokePie, 4, true);
    const Drawn d = Draw(CalLanvoPie, s, kThin);
    ExpectCounts(d, s, 2, 1);
    EXPECT_EQ(xy(d.R()[3]), xy(down.right.pt[3]));
    EXPECT_NE(d.T(0)[1].y, d.L()[3].y);
  }
}

TEST_F(LanvoCalculatorTest, FirstPieCutsOnlyItsLeftSide) {
  const stStrokeSegmentCbe s = Stroke(StraightCubic(400, 100, 100, 400), kStrokePie, 1, false);
  const Drawn d = Draw(CalLanvoPie, s, kThin);
  ExpectCounts(d, s, 2, 1);
  const Sides o = Primary(s, kThin);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(d.R()[k]), xy(o.right.pt[k])) << k;
  EXPECT_NE(xy(d.L()[0]), xy(o.left.pt[0])) << "cut at its start";
  EXPECT_EQ(xy(d.L()[3]), xy(o.left.pt[3]));
  EXPECT_EQ(xy(d.H(1)[3]), xy(d.L()[0]));
}

// --- Gou and Ti ---------------------------------------------------------------------------

TEST_F(LanvoCalculatorTest, LoneGouWithItsRightEndOnTheSkeletonStillGetsTheHookHead) {
  // A fourth percentage of 0 puts both ends on the skeleton's end: the tail is flat, the sides
  // and the right start stay, and the head still bulges below the start.
  stStrokeSegmentCbe s = Stroke(StraightCubic(300, 100, 300, 400), kStrokeGou, 4, true);
  s.widthPercent[3] = 0;
  const Sides o = Primary(s, kThin);
  ASSERT_EQ(xy(o.right.pt[3]), xy(s.bezier.pt[3]));
  const Drawn d = Draw(CalLanvoGou, s, kThin);
  ExpectCounts(d, s, 1, 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(xy(d.R()[k]), xy(o.right.pt[k]));
  const Point2us p0 = s.bezier.pt[0], l0 = o.left.pt[0];
  const double x = std::hypot(double(l0.x) - p0.x, double(l0.y) - p0.y);
  EXPECT_EQ(xy(d.H(0)[2]), xy({p0.x, uint16_t(p0.y + x)}));
  EXPECT_EQ(xy(d.H(0)[1]), xy({o.right.pt[0].x, uint16_t(o.right.pt[0].y + 2 * x)}));

  // With the full width the hook shrinks both ends to one point and moves the right start.
  s.widthPercent[3] = 100;
  const Drawn hooked = Draw(CalLanvoGou, s, kThin);
  ExpectCounts(hooked, s, 1, 1);
  EXPECT_EQ(xy(hooked.L()[3]), xy(hooked.R()[3]));
  EXPECT_GT(hooked.R()[0].y, o.right.pt[0].y);
}

TEST_F(LanvoCalculatorTest, LoneMainTiAlwaysDrawsItsTailIn) {
  // Even with both ends on the skeleton's end there is no guard: the tail passes through it.
  for (uint8_t last : {100, 0}) {
    SCOPED_TRACE(int(last));
    stStrokeSegmentCbe s = Stroke(StraightCubic(100, 400, 400, 200), kStrokeTi, 4, true);
    s.widthPercent[3] = last;
    const Drawn d = Draw(CalLanvoTi, s, kThin);
    ExpectCounts(d, s, 1, 1);
    EXPECT_EQ(xy(d.T(0)[2]), xy(s.bezier.pt[3]));
    EXPECT_NE(xy(d.T(0)[0]), xy(d.T(0)[1])) << "not the flat tail";
  }
}

// --- Common frame -------------------------------------------------------------------------

TEST_F(LanvoCalculatorTest, WrongKindIsRefusedAndShortStrokesAreDots) {
  const CalContourFn calculators[] = {CalLanvoHeng, CalLanvoShu, CalLanvoPie,
                                      CalLanvoNa,   CalLanvoTi,  CalLanvoGou};
  const uint8_t kinds[] = {kStrokeHeng, kStrokeShu, kStrokePie, kStrokeNa, kStrokeTi, kStrokeGou};
  const Point2us points[2] = {{300, 300}, {310, 315}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    stStrokeSegmentCbe s = Stroke(StraightCubic(300, 300, 400, 350), kStrokeHu, 4, true);
    ExpectRefused(Draw(calculators[i], s, kThin), s);

    // 2 hw = 152 beyond a length of 18: the dot of the same record.
    s = Stroke(StraightCubic(300, 300, 310, 315), kinds[i], 4, true);
    s.points = const_cast<Point2us*>(points);
    s.pointCount = 2;
    ExpectSameDrawing(Draw(calculators[i], s, kThick), Draw(CalLanvoDian, s, kThick));
  }
}

}  // namespace
