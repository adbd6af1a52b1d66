// The Cursive calculators on hand-made segments. At the default pixel density 38, width 100 draws
// with w = 38: a straight skeleton's sides lie 38 pixels to each side and the head is 76 wide.
#include "cursive_calculators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "brush_calculator_helpers.h"
#include "cubic_helpers.h"
#include "default_calculators.h"
#include "segment_analysis.h"
#include "engine_fixture.h"
#include "segment_helpers.h"

namespace {

using CursiveCalculatorsTest = EngineTest;

Sides primary(const stStrokeSegmentCbe& s) { return Primary(s, 100); }
bool isFlat(const stPointCbe& c) { return Near(c.pt[0], c.pt[1], 0) && Near(c.pt[2], c.pt[3], 0); }
Point2us mid(Point2us p, Point2us q) { return {uint16_t((p.x + q.x) >> 1), uint16_t((p.y + q.y) >> 1)}; }

struct Calculator {
  const char* name;
  CalContourFn fn;
  uint8_t kind;
};
const Calculator kStrokeCalculators[] = {
    {"Heng", CalCursiveHeng, kStrokeHeng}, {"Shu", CalCursiveShu, kStrokeShu},
    {"Pie", CalCursivePie, kStrokePie},    {"Na", CalCursiveNa, kStrokeNa},
    {"Ti", CalCursiveTi, kStrokeTi},       {"Gou", CalCursiveGou, kStrokeGou},
};

TEST_F(CursiveCalculatorsTest, OtherKindsAreRefusedAndShortSegmentsAreDots) {
  for (const Calculator& c : kStrokeCalculators) {
    SCOPED_TRACE(c.name);
    const uint8_t other = c.kind == kStrokeHeng ? kStrokeShu : kStrokeHeng;
    stStrokeSegmentCbe s = MakeSegment(StraightCubic(100, 100, 400, 300), other, 4);
    s.flags = 0xABCD;
    stStrokeSegmentContourCbe r;
    std::memset(&r, 0x5A, sizeof r);
    const stStrokeSegmentContourCbe before = r;
    EXPECT_EQ(c.fn(&s, 100, &r), -1);
    ExpectSameRecord(r, before);
    EXPECT_EQ(s.flags, 0xABCD);

    // Length 70 against a head 76 wide: twice the head is wider, so the dot calculator draws it,
    // for main pieces and others alike.
    const Point2us raw[] = {{100, 100}, {130, 120}, {160, 140}};
    for (uint16_t flags : {0, int(kSegmentMain)}) {
      stStrokeSegmentCbe a = MakeSegment(StraightCubic(100, 100, 160, 140), c.kind, 4);
      a.length = 70.0;
      a.points = const_cast<Point2us*>(raw);
      a.pointCount = 3;
      a.flags = flags;
      stStrokeSegmentCbe b = a;
      stStrokeSegmentContourCbe dot{}, actual{};
      const int result = CalCursiveDian(&a, 100, &dot);
      EXPECT_EQ(c.fn(&b, 100, &actual), result);
      ExpectSameRecord(actual, dot);
      EXPECT_EQ(a.flags, b.flags);
    }
  }
}

TEST_F(CursiveCalculatorsTest, SoftEndsOnlyAtTheFreeEndsOfOtherPieces) {
  // Long skeletons in each kind's direction, without the main-piece bit.
  const stPointCbe skeletons[] = {StraightCubic(100, 300, 600, 300), StraightCubic(300, 100, 300, 600),
                                  StraightCubic(500, 100, 100, 500), StraightCubic(100, 100, 500, 500),
                                  StraightCubic(100, 500, 500, 100), StraightCubic(300, 100, 300, 600)};
  for (size_t k = 0; k < 6; ++k) {
    const Calculator& c = kStrokeCalculators[k];
    for (uint8_t location : {1, 2, 3, 4, 0}) {
      SCOPED_TRACE(std::string(c.name) + " location " + std::to_string(location));
      stStrokeSegmentCbe s = MakeSegment(skeletons[k], c.kind, location);
      s.flags = 0x0077;  // bit 3 clear
      stStrokeSegmentContourCbe r{};
      EXPECT_EQ(c.fn(&s, 100, &r), 4);
      EXPECT_EQ(s.flags, 0x1177);
      ExpectClosedRecord(r);
      EXPECT_EQ(!isFlat(r.headCubics[0]), location == 1 || location == 4);
      EXPECT_EQ(!isFlat(r.tailCubics[0]), location == 3 || location == 4);
    }
  }

  // Heng turns its head toward L and its tail toward R; Shu the other way round.
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(100, 300, 600, 300), kStrokeHeng, 4);
  const Sides h = primary(s);
  const Point2us s0{100, 300}, s3{600, 300};
  stStrokeSegmentContourCbe r{};
  CalCursiveHeng(&s, 100, &r);
  const Point2us* l = h.left.pt;
  const Point2us* rr = h.right.pt;
  expectCubic(r.headCubics[0], stPointCbe{{mid(s0, rr[1]), s0, mid(s0, l[0]), mid(mid(s0, l[0]), l[1])}});
  expectCubic(r.tailCubics[0], stPointCbe{{mid(s3, l[2]), s3, mid(s3, rr[3]), mid(mid(s3, rr[3]), rr[2])}});
  EXPECT_TRUE(Near(r.leftSide.pt[1], l[1], 0)) << "inner points as the primary contour gave them";

  s = MakeSegment(StraightCubic(300, 100, 300, 600), kStrokeShu, 4);
  const Sides v = primary(s);
  const Point2us t0{300, 100}, t3{300, 600};
  r = {};
  CalCursiveShu(&s, 100, &r);
  expectCubic(r.headCubics[0], stPointCbe{{mid(mid(t0, v.right.pt[0]), v.right.pt[1]), mid(t0, v.right.pt[0]),
                                           t0, mid(t0, v.left.pt[1])}});
  expectCubic(r.tailCubics[0], stPointCbe{{mid(mid(t3, v.left.pt[3]), v.left.pt[2]), mid(t3, v.left.pt[3]),
                                           t3, mid(t3, v.right.pt[2])}});

  // A closed loop drawn without width has its left side start where it ends: flat ends.
  s = MakeSegment(cubic(100, 100, 300, 100, 300, 300, 100, 100), kStrokeHeng, 4);
  r = {};
  EXPECT_EQ(CalCursiveHeng(&s, 0, &r), 4);
  EXPECT_TRUE(isFlat(r.headCubics[0]));
  EXPECT_TRUE(isFlat(r.tailCubics[0]));
}

TEST_F(CursiveCalculatorsTest, MainPiecesHaveTheirKindsEnds) {
  // Head 76 wide (m = H = 76): Heng is short below 8m = 608 when alone and below 6m = 456 when
  // first; Shu likewise. Pie sweeps above 8H; Na is thick up to 6H = 456. Pie is shallow up to
  // s = 0.70712, Na up to 0.64281.
  struct Row {
    const char* name;
    CalContourFn fn;
    uint8_t kind;
    stPointCbe skeleton;
    uint8_t location;
    int headCount, tailCount;
  } rows[] = {
      {"Heng short alone: pressed head, rounded tail", CalCursiveHeng, kStrokeHeng, StraightCubic(100, 300, 500, 300), 4, 2, 2},
      {"Heng long alone: dabbed head", CalCursiveHeng, kStrokeHeng, StraightCubic(100, 300, 800, 300), 4, 3, 2},
      {"Heng short first", CalCursiveHeng, kStrokeHeng, StraightCubic(100, 300, 500, 300), 1, 2, 1},
      {"Heng long first", CalCursiveHeng, kStrokeHeng, StraightCubic(100, 300, 800, 300), 1, 2, 1},
      {"Heng last", CalCursiveHeng, kStrokeHeng, StraightCubic(100, 300, 500, 300), 3, 1, 2},
      {"Heng middle", CalCursiveHeng, kStrokeHeng, StraightCubic(100, 300, 500, 300), 2, 1, 1},
      {"Shu short alone", CalCursiveShu, kStrokeShu, StraightCubic(300, 100, 300, 500), 4, 1, 1},
      {"Shu long alone", CalCursiveShu, kStrokeShu, StraightCubic(300, 100, 300, 800), 4, 1, 1},
      {"Shu short first", CalCursiveShu, kStrokeShu, StraightCubic(300, 100, 300, 500), 1, 1, 1},
      {"Shu long first: knotted head", CalCursiveShu, kStrokeShu, StraightCubic(300, 100, 300, 800), 1, 2, 1},
      {"Shu last", CalCursiveShu, kStrokeShu, StraightCubic(300, 100, 300, 800), 3, 1, 1},
      {"Ti alone", CalCursiveTi, kStrokeTi, StraightCubic(100, 500, 400, 200), 4, 2, 1},
      {"Ti last", CalCursiveTi, kStrokeTi, StraightCubic(100, 500, 400, 200), 3, 1, 1},
      {"Gou alone", CalCursiveGou, kStrokeGou, StraightCubic(300, 100, 300, 500), 4, 1, 1},
      {"Gou last", CalCursiveGou, kStrokeGou, StraightCubic(300, 100, 300, 500), 3, 1, 1},
      {"Pie shallow alone", CalCursivePie, kStrokePie, StraightCubic(500, 100, 100, 300), 4, 2, 1},
      {"Pie steep long alone: 7 cubics", CalCursivePie, kStrokePie, StraightCubic(400, 100, 150, 800), 4, 2, 3},
      {"Pie steep short alone: heavy", CalCursivePie, kStrokePie, StraightCubic(400, 100, 250, 500), 4, 1, 1},
      {"Pie first: looped head", CalCursivePie, kStrokePie, StraightCubic(400, 100, 250, 500), 1, 3, 1},
      {"Pie shallow last", CalCursivePie, kStrokePie, StraightCubic(500, 100, 100, 300), 3, 1, 1},
      {"Pie steep long last", CalCursivePie, kStrokePie, StraightCubic(400, 100, 150, 800), 3, 1, 3},
      {"Pie steep short last", CalCursivePie, kStrokePie, StraightCubic(400, 100, 250, 500), 3, 1, 1},
      {"Na shallow thick alone", CalCursiveNa, kStrokeNa, StraightCubic(100, 100, 500, 300), 4, 1, 3},
      {"Na shallow thin alone", CalCursiveNa, kStrokeNa, StraightCubic(100, 100, 600, 350), 4, 1, 1},
      {"Na steep thin alone", CalCursiveNa, kStrokeNa, StraightCubic(100, 100, 350, 600), 4, 1, 3},
      {"Na steep thick alone", CalCursiveNa, kStrokeNa, StraightCubic(100, 100, 300, 500), 4, 1, 1},
      {"Na shallow thick last", CalCursiveNa, kStrokeNa, StraightCubic(100, 100, 500, 300), 3, 1, 3},
      {"Na shallow thin last", CalCursiveNa, kStrokeNa, StraightCubic(100, 100, 600, 350), 3, 1, 1},
      {"Na steep thin last", CalCursiveNa, kStrokeNa, StraightCubic(100, 100, 350, 600), 3, 1, 3},
      {"Na steep thick last", CalCursiveNa, kStrokeNa, StraightCubic(100, 100, 300, 500), 3, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = MakeSegment(row.skeleton, row.kind, row.location);
    s.flags = 0x00F8;
    stStrokeSegmentContourCbe r{};
    EXPECT_EQ(row.fn(&s, 100, &r), row.headCount + row.tailCount + 2);
    EXPECT_EQ(r.headCount, row.headCount);
    EXPECT_EQ(r.tailCount, row.tailCount);
    EXPECT_EQ(s.flags, 0x00F8 | (row.headCount << 12) | (row.tailCount << 8));
    ExpectClosedRecord(r);
  }

  // First main Ti, Gou and Na pieces are CalDefaultStyle's.
  for (const Calculator& c : kStrokeCalculators) {
    if (c.kind != kStrokeTi && c.kind != kStrokeGou && c.kind != kStrokeNa) continue;
    SCOPED_TRACE(c.name);
    stStrokeSegmentCbe a = MakeSegment(StraightCubic(100, 100, 400, 300), c.kind, 1);
    a.flags = kSegmentMain;
    stStrokeSegmentCbe b = a;
    stStrokeSegmentContourCbe expected{}, actual{};
    const int result = CalDefaultStyle(&a, 100, &expected);
    EXPECT_EQ(c.fn(&b, 100, &actual), result);
    ExpectSameRecord(actual, expected);
  }
}

TEST_F(CursiveCalculatorsTest, HooksAndPointsAtTheEnd) {
  // A last Gou straight down: R3 lies 38 left of S3 = (300, 500), so g = 38, the tip K =
  // (R3.x + 26.6, R3.y - 38) and the right side starts at H = R0 + (57, 38).
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(300, 100, 300, 500), kStrokeGou, 3);
  s.flags = kSegmentMain;
  const Sides sides = primary(s);
  ASSERT_TRUE(Near(sides.right.pt[3], {262, 500}, 0));
  stStrokeSegmentContourCbe r{};
  EXPECT_EQ(CalCursiveGou(&s, 100, &r), 4);
  const Point2us k{288, 462};
  const Point2us h{uint16_t(sides.right.pt[0].x + 57), uint16_t(sides.right.pt[0].y + 38)};
  expectCubic(r.headCubics[0], stPointCbe{{h, h, sides.left.pt[0], sides.left.pt[0]}});
  expectCubic(r.leftSide, stPointCbe{{sides.left.pt[0], sides.left.pt[1], {300, 500}, k}});
  expectCubic(r.tailCubics[0], stPointCbe{{k, k, k, k}});
  expectCubic(r.rightSide, stPointCbe{{h, sides.right.pt[1], sides.right.pt[3], k}});

  // With no width at the end the right side ends on S3: flat ends, no hook.
  s.widthPercent[3] = 0;
  const Sides narrow = primary(s);
  ASSERT_TRUE(Near(narrow.right.pt[3], {300, 500}, 0));
  r = {};
  EXPECT_EQ(CalCursiveGou(&s, 100, &r), 4);
  expectCubic(r.leftSide, narrow.left);
  expectCubic(r.rightSide, narrow.right);
  EXPECT_TRUE(isFlat(r.headCubics[0]));
  EXPECT_TRUE(isFlat(r.tailCubics[0]));

  // A last Ti rising to the right: its right side bows out by 0.9K and 0.8K (K = |L3 - S3| = 38,
  // so 34.2 and 30.4) and closes onto L3.
  s = MakeSegment(StraightCubic(100, 500, 400, 200), kStrokeTi, 3);
  s.flags = kSegmentMain;
  const Sides ti = primary(s);
  r = {};
  EXPECT_EQ(CalCursiveTi(&s, 100, &r), 4);
  const double bigK = std::hypot(double(ti.left.pt[3].x) - 400, double(ti.left.pt[3].y) - 200);
  EXPECT_EQ(r.rightSide.pt[1].x, uint16_t(ti.right.pt[1].x + 0.8999999761581421 * bigK));
  EXPECT_EQ(r.rightSide.pt[2].x, uint16_t(ti.right.pt[2].x + 0.800000011920929 * bigK));
  EXPECT_TRUE(Near(r.rightSide.pt[3], ti.left.pt[3], 0));
  expectCubic(r.tailCubics[0], stPointCbe{{ti.left.pt[3], ti.left.pt[3], ti.left.pt[3], ti.left.pt[3]}});
}

TEST_F(CursiveCalculatorsTest, FallingStrokesAtTheirLimits) {
  // The Pie's steepness limit is cos 45 degrees with pi as 3.1415, 0.7071231599922605. Among
  // chords within u16 reach, (-21586, 21587) gives s 5.5e-10 below it and (-21585, 21586)
  // 2.1e-10 above (found by scanning dy with dx near 0.99995 dy); both lie above the true
  // cos 45 = 0.70711, so only the exact limit tells them apart.
  struct Row {
    int dx, dy;
    bool shallow;
  } rows[] = {{-21586, 21587, true}, {-21585, 21586, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dx);
    const double s = row.dy / std::sqrt(double(row.dx) * row.dx + double(row.dy) * row.dy);
    ASSERT_EQ(s <= 0.7071231599922605, row.shallow);
    ASSERT_GT(s, 0.70711);
    stStrokeSegmentCbe seg = MakeSegment(StraightCubic(30000, 100, 30000 + row.dx, 100 + row.dy), kStrokePie, 4);
    seg.flags = kSegmentMain;
    const Sides sides = primary(seg);
    stStrokeSegmentContourCbe r{};
    CalCursivePie(&seg, 100, &r);
    if (row.shallow) {
      // The pointed tail: the left side runs into R3.
      EXPECT_EQ(r.tailCount, 1);
      EXPECT_TRUE(Near(r.leftSide.pt[3], sides.right.pt[3], 0));
    } else {
      EXPECT_EQ(r.tailCount, 3) << "the sweep of a long steep Pie";
    }
  }

  // A thick shallow lone Na whose right side ends on S3 (no width at the end): W = 0 keeps the
  // flat tail, and the thinned head with D = 0 is (Rn, Rn, L0, L0), Rn = mid(S0, L0).
  stStrokeSegmentCbe na = MakeSegment(StraightCubic(100, 100, 500, 300), kStrokeNa, 4);
  na.flags = kSegmentMain;
  na.widthPercent[3] = 0;
  const Sides sides = primary(na);
  ASSERT_TRUE(Near(sides.right.pt[3], {500, 300}, 0));
  stStrokeSegmentContourCbe r{};
  EXPECT_EQ(CalCursiveNa(&na, 100, &r), 4);
  const Point2us rn = mid({100, 100}, sides.left.pt[0]);
  expectCubic(r.headCubics[0], stPointCbe{{rn, rn, sides.left.pt[0], sides.left.pt[0]}});
  EXPECT_TRUE(isFlat(r.tailCubics[0]));
  ExpectClosedRecord(r);

  // A falling stroke whose chord closes on itself has no steepness: flat ends.
  for (const Calculator& c : kStrokeCalculators) {
    if (c.kind != kStrokePie && c.kind != kStrokeNa) continue;
    SCOPED_TRACE(c.name);
    stStrokeSegmentCbe loop = MakeSegment(cubic(200, 200, 500, 300, 100, 500, 200, 200), c.kind, 4);
    loop.flags = kSegmentMain;
    r = {};
    EXPECT_EQ(c.fn(&loop, 100, &r), 4);
    EXPECT_TRUE(isFlat(r.headCubics[0]));
    EXPECT_TRUE(isFlat(r.tailCubics[0]));
  }
}

TEST_F(CursiveCalculatorsTest, DotsTakeTheirShapeFromTheirDirection) {
  // Raw points from A = (200, 200); equal first and fourth width percentages, so the left side
  // runs exactly along B - A.
  struct Row {
    const char* name;
    Point2us b;
    int headCount, tailCount;
    bool headIsPoint;  // the falling drops start on one point
  } rows[] = {
      {"down-left, flat: teardrop", {170, 210}, 2, 1, false},
      {"exactly 45 degrees down-left: falling drop", {188, 212}, 1, 1, true},
      {"steeply down-left: falling drop", {195, 230}, 1, 1, true},
      {"straight down: falling drop to the right", {200, 230}, 1, 1, true},
      {"steeply down-right: falling drop", {205, 230}, 1, 1, true},
      {"down-right, flat: slanted drop", {230, 210}, 1, 2, false},
      {"a tap: slanted drop", {200, 200}, 1, 2, false},
      {"horizontal right: comma", {230, 200}, 2, 1, false},
      {"up-right: comma", {230, 170}, 2, 1, false},
      {"horizontal left: hook", {170, 200}, 1, 1, false},
      {"up-left: hook", {170, 170}, 1, 1, false},
  };
  // The 45-degree row divides 12 by sqrt(288), which is 0.7071067811865476 exactly in doubles.
  ASSERT_EQ(12.0 / std::sqrt(288.0), 0.7071067811865476);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Point2us raw[] = {{200, 200}, row.b};
    stStrokeSegmentCbe s = MakeSegment(StraightCubic(200, 200, row.b.x, row.b.y), kStrokeDian, 4);
    s.points = const_cast<Point2us*>(raw);
    s.pointCount = 2;
    s.length = 40.0;
    s.flags = kSegmentMain;
    stStrokeSegmentContourCbe r{};
    EXPECT_EQ(CalCursiveDian(&s, 100, &r), row.headCount + row.tailCount + 2);
    EXPECT_EQ(r.headCount, row.headCount);
    EXPECT_EQ(r.tailCount, row.tailCount);
    EXPECT_EQ(s.flags, kSegmentMain | (row.headCount << 12) | (row.tailCount << 8));
    ExpectClosedRecord(r);
    const stPointCbe& head = r.headCubics[0];
    EXPECT_EQ(Near(head.pt[0], head.pt[3], 0) && Near(head.pt[1], head.pt[2], 0), row.headIsPoint);
  }

  // The hook, written to the left: with the straight sides L and R of the dot and their midline,
  // f = |R3 - Mid3|, K = (R3.x + 0.7f, R3.y - f), H = (R0.x + 1.5f, R0.y + f).
  const Point2us raw[] = {{200, 200}, {170, 200}};
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(200, 200, 170, 200), kStrokeDian, 4);
  s.points = const_cast<Point2us*>(raw);
  s.pointCount = 2;
  stStrokeSegmentCbe plain = s;
  s.flags = kSegmentMain;
  stPointCbe l{}, rr{};
  CbeDotSides(&s, 100, &l, &rr);
  // Written along -x the left normal is (0, 1): L at y = 238, R at y = 162.
  ASSERT_TRUE(Near(rr.pt[3], {170, 162}, 0));
  const Point2us mid3 = mid(l.pt[3], rr.pt[3]);  // (170, 200): f = 38
  stStrokeSegmentContourCbe r{};
  CalCursiveDian(&s, 100, &r);
  const Point2us k{196, 124}, h{uint16_t(rr.pt[0].x + 57), uint16_t(rr.pt[0].y + 38)};
  expectCubic(r.leftSide, stPointCbe{{l.pt[0], l.pt[1], mid3, k}});
  expectCubic(r.rightSide, stPointCbe{{h, rr.pt[1], rr.pt[2], k}});

  // Without the main-piece bit it is CalDefaultDian's dot, at every place.
  for (uint8_t location : {1, 2, 3, 4}) {
    stStrokeSegmentCbe a = plain, b = plain;
    a.location = b.location = location;
    stStrokeSegmentContourCbe expected{}, actual{};
    const int result = CalDefaultDian(&a, 100, &expected);
    EXPECT_EQ(CalCursiveDian(&b, 100, &actual), result);
    ExpectSameRecord(actual, expected);
  }

  // Main dots in a chain: soft caps at a free end only.
  struct Place {
    uint8_t location;
    bool softHead, softTail;
  } places[] = {{1, true, false}, {3, false, true}, {2, false, false}};
  for (const Place& place : places) {
    SCOPED_TRACE(int(place.location));
    stStrokeSegmentCbe c = s;
    c.location = place.location;
    r = {};
    EXPECT_EQ(CalCursiveDian(&c, 100, &r), 4);
    ExpectClosedRecord(r);
    EXPECT_EQ(!isFlat(r.headCubics[0]), place.softHead);
    EXPECT_EQ(!isFlat(r.tailCubics[0]), place.softTail);
  }
}

}  // namespace
