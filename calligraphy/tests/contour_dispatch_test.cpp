// The dispatcher, its table and fallback, and the default calculators.
#include "contour_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brush_calculator_helpers.h"
#include "cubic_helpers.h"
#include "calligraphy/engine/bezier_curve.h"
#include "default_calculators.h"
#include "engine_fixture.h"
#include "segment_helpers.h"

namespace {

using ContourDispatchTest = EngineTest;

// Test calculators: recognisable cubics, a chosen number of cap cubics.
stPointCbe numbered(int k) {
  // Cubic k holds 10k to 10k + 7, so numbered(1) is 10 to 17 and numbered(30) is 300 to 307. The
  // ranges of different k never overlap, so a misplaced cubic or a swapped point shows up by
  // value.
  const uint16_t v = static_cast<uint16_t>(10 * k);
  return cubic(v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7);
}
template <int Head, int Tail>
int countingCalculator(stStrokeSegmentCbe* segment, uint16_t, stStrokeSegmentContourCbe* out) {
  // The loops stop at kCbMaxCapCubics so that a template count of 9 cannot write past the record's
  // arrays, while headCount and tailCount below still report the full 9. That mismatch is what
  // gives the dispatcher a run it has to refuse.
  for (int i = 0; i < Head && i < kCbMaxCapCubics; ++i) out->headCubics[i] = numbered(1 + i);
  for (int i = 0; i < Tail && i < kCbMaxCapCubics; ++i) out->tailCubics[i] = numbered(20 + i);
  out->leftSide = numbered(10);
  out->rightSide = numbered(30);
  out->headCount = Head;
  out->tailCount = Tail;
  CbeStoreCapCounts(segment, out);
  // The 2 stands for the left and right sides. The dispatcher does not pass this total on:
  // countingCalculator<1, 1> returns 4, yet its row expects the result 0.
  return Head + Tail + 2;
}

// Drives the dispatcher through a private table under style 40, so the order of the output can be
// checked apart from any real geometry. The order is head cubics, left side, tail cubics, then the
// right side with its four points reversed, which lets the outline run round in one direction:
// numbered(30) comes out as 306, 307 first and 300, 301 last.
TEST_F(ContourDispatchTest, WritesTheRecordInDrawingOrder) {
  const stCalContourEntryCbe table[] = {
      {40, kStrokeShu, countingCalculator<1, 1>},
      {40, kStrokeHeng, countingCalculator<0, 0>},
      {40, kStrokePie, countingCalculator<9, 1>},
      {40, kStrokeNa, countingCalculator<1, 9>},
  };
  struct Row {
    const char* name;
    uint8_t kind;
    int result;
    std::vector<stPointCbe> cubics;  // empty: nothing written
  } rows[] = {
      {"one head, one tail: four cubics, right side reversed", kStrokeShu, 0,
       {numbered(1), numbered(10), numbered(20), cubic(306, 307, 304, 305, 302, 303, 300, 301)}},
      {"no caps: the two sides", kStrokeHeng, 0,
       {numbered(10), cubic(306, 307, 304, 305, 302, 303, 300, 301)}},
      {"a head run of nine", kStrokePie, 1, {}},
      {"a tail run of nine", kStrokeNa, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = MakeSegment(StraightCubic(10, 10, 100, 10), row.kind, 4);
    uint16_t out[kCbMaxSegmentCubics * 8];
    // Filling the buffer with 0xAB makes each untouched uint16_t read 0xABAB, and 77 does the same
    // job for the count.
    std::memset(out, 0xAB, sizeof out);
    uint16_t count = 77;
    EXPECT_EQ(CbeCalContourWithTable(table, 4, &s, 100, out, &count, 40), row.result);
    // A refused record must leave both outputs as they were: the count stays 77 and no value in
    // the buffer changes, not even for the cubics that would have fitted.
    if (row.cubics.empty()) {
      EXPECT_EQ(count, 77);
      for (uint16_t v : out) ASSERT_EQ(v, 0xABAB);
      continue;
    }
    ASSERT_EQ(count, row.cubics.size()) << "the count is in cubics";
    for (size_t i = 0; i < row.cubics.size(); ++i) {
      SCOPED_TRACE(i);
      expectCubic(reinterpret_cast<const stPointCbe*>(out)[i], row.cubics[i]);
    }
    // A cubic takes eight uint16_t values, four points of x and y. With four cubics the outline
    // fills indices 0 to 31, and index 32 must still hold the fill. This read needs a row with
    // fewer than kCbMaxSegmentCubics cubics.
    EXPECT_EQ(out[count * 8], 0xABAB) << "nothing beyond the outline";
  }
}

// Function pointers are not compared. Each row runs the expected calculator directly on a copy of
// the segment and requires CalContour to produce the same cubics and the same flags.
TEST_F(ContourDispatchTest, TableRowsAndTheFallback) {
  // Style 25 (and every style without rows) is drawn by CalDefaultStyle; style 18 by its own two.
  struct Row {
    const char* name;
    uint16_t style;
    uint8_t kind;
    CalContourFn expected;
  } rows[] = {
      {"style 25 Heng", 25, kStrokeHeng, CalDefaultStyle},
      {"style 25 Shu", 25, kStrokeShu, CalDefaultStyle},
      {"style 25 Dian", 25, kStrokeDian, CalDefaultStyle},
      {"absent style 99", 99, kStrokeNa, CalDefaultStyle},
      {"style 18 without a Line row", 18, kStrokeLine, CalDefaultStyle},
      {"style 18 Heng", 18, kStrokeHeng, CalDefaultStyle2},
      {"style 18 Gou", 18, kStrokeGou, CalDefaultStyle2},
      {"style 18 Hu", 18, kStrokeHu, CalDefaultStyle2},
      {"style 18 Dian", 18, kStrokeDian, CalDefaultDian2},
  };
  const Point2us dot[] = {{200, 200}, {203, 206}, {206, 211}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = MakeSegment(cubic(100, 100, 150, 90, 250, 130, 300, 200), row.kind, 4);
    s.points = const_cast<Point2us*>(dot);
    s.pointCount = 3;
    // The copy is taken before either call because the calculators write to the segment's flags;
    // both runs must start from the same state. The copy still shares the array of raw points.
    stStrokeSegmentCbe direct = s;
    stStrokeSegmentContourCbe record{};
    row.expected(&direct, 100, &record);
    // The record keeps head, sides and tail in separate fields, so it is put into drawing order
    // before it can be matched with the dispatcher's flat buffer.
    const std::vector<stPointCbe> expected = RecordInDrawingOrder(record);

    uint16_t out[kCbMaxSegmentCubics * 8];
    uint16_t count = 0;
    ASSERT_EQ(CalContour(&s, 100, out, &count, row.style), 0);
    ASSERT_EQ(count, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      expectCubic(reinterpret_cast<const stPointCbe*>(out)[i], expected[i]);
    }
    EXPECT_EQ(s.flags, direct.flags);
  }
}

// Returns one part of c split at t: keepFront 1 gives the part from 0 to t, 0 the part from t to
// 1. DivideBezier works in place, so c is taken by value and the caller's side stays whole for the
// next cut.
stPointCbe cut(stPointCbe c, double t, int keepFront) {
  DivideBezier(t, values(c), keepFront);
  return c;
}

TEST_F(ContourDispatchTest, DefaultStyleEndsByLocationAndKind) {
  // Width 100 at density 38 is w = 38; a segment of length 152 gives t = 2w / length = 0.5.
  const stPointCbe skeleton = cubic(100, 300, 160, 290, 240, 310, 300, 300);
  // The result is the number of cubics in the record, two sides plus the caps: 1 + 1 + 2 = 4, or 1
  // + 2 + 2 = 5 for a Heng that is last or alone.
  struct Row {
    const char* name;
    uint8_t kind, location;
    int result;
    uint16_t headCount, tailCount;
  } rows[] = {
      {"first Shu", kStrokeShu, 1, 4, 1, 1},     {"first Heng", kStrokeHeng, 1, 4, 1, 1},
      {"last Heng: two tail cubics", kStrokeHeng, 3, 5, 1, 2},
      {"last Pie", kStrokePie, 3, 4, 1, 1},      {"last Ti", kStrokeTi, 3, 4, 1, 1},
      {"alone Gou", kStrokeGou, 4, 4, 1, 1},     {"alone Na", kStrokeNa, 4, 4, 1, 1},
      {"alone Heng", kStrokeHeng, 4, 5, 1, 2},   {"middle Shu", kStrokeShu, 2, 4, 1, 1},
      {"alone Hu: flat", kStrokeHu, 4, 4, 1, 1}, {"alone unclassified", 0, 4, 4, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stStrokeSegmentCbe s = MakeSegment(skeleton, row.kind, row.location);
    // The length is set by hand, so t depends on this value and not on the skeleton's own extent.
    s.length = 152.0;
    // Only the upper byte may change: head count in bits 12 and up, tail count from bit 8. With
    // one head and two tail cubics 0xABCD becomes 0x12CD; the old AB must go and the CD must
    // survive.
    s.flags = 0xABCD;
    stStrokeSegmentContourCbe r{};
    EXPECT_EQ(CalDefaultStyle(&s, 100, &r), row.result);
    EXPECT_EQ(r.headCount, row.headCount);
    EXPECT_EQ(r.tailCount, row.tailCount);
    EXPECT_EQ(s.flags, 0x00CD | (row.headCount << 12) | (row.tailCount << 8));
    const std::vector<stPointCbe> outline = RecordInDrawingOrder(r);
    ExpectClosedOutline(values(const_cast<stPointCbe&>(outline[0])), int(outline.size()), 1);
  }

  // The cut at t: the first Shu's head ends at L(0.5) and its left side runs on from there; the
  // first Heng's head starts at R(0.5) and bends through S0.
  stStrokeSegmentCbe s = MakeSegment(skeleton, kStrokeShu, 1);
  s.length = 152.0;
  const Sides sides = Primary(s, 100);
  stStrokeSegmentContourCbe r{};
  CalDefaultStyle(&s, 100, &r);
  const stPointCbe l05 = cut(sides.left, 0.5, 1);
  // The head runs from the right side's start, with S0 as its first control point, into the last
  // two points of the cut-off front part. The left side's remainder starts at that same L(0.5), so
  // the outline has no gap there.
  expectCubic(r.headCubics[0], stPointCbe{{sides.right.pt[0], skeleton.pt[0], l05.pt[2], l05.pt[3]}});
  expectCubic(r.leftSide, cut(sides.left, 0.5, 0));
  // The Shu's cut shortens only the left side; the right side stays whole.
  expectCubic(r.rightSide, sides.right);
  // Doubling each end point as its control point makes the cubic a straight line, which is how a
  // flat end is written throughout these tests.
  expectCubic(r.tailCubics[0], stPointCbe{{sides.left.pt[3], sides.left.pt[3], sides.right.pt[3],
                                           sides.right.pt[3]}});
  // A length of 150 makes 2w / length 0.507, above 0.5: the cut falls back to 0.3.
  s.length = 150.0;
  const Sides sides150 = Primary(s, 100);
  r = {};
  CalDefaultStyle(&s, 100, &r);
  const stPointCbe l03 = cut(sides150.left, 0.3, 1);
  EXPECT_TRUE(Near(r.headCubics[0].pt[3], l03.pt[3], 0));
  expectCubic(r.leftSide, cut(sides150.left, 0.3, 0));

  s = MakeSegment(skeleton, kStrokeHeng, 1);
  s.length = 152.0;
  r = {};
  CalDefaultStyle(&s, 100, &r);
  const stPointCbe r05 = cut(sides.right, 0.5, 1);
  // Mirror image of the Shu: here the right side is cut. It is drawn backwards, towards the head,
  // so the front part's points appear in reverse, pt[3] before pt[2], and the head ends on the
  // left side's start.
  expectCubic(r.headCubics[0], stPointCbe{{r05.pt[3], r05.pt[2], skeleton.pt[0], sides.left.pt[0]}});
  expectCubic(r.rightSide, cut(sides.right, 0.5, 0));
}

TEST_F(ContourDispatchTest, LastGouGetsAHookOrFlatEnds) {
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(200, 100, 200, 400), kStrokeGou, 3);
  const Sides sides = Primary(s, 100);
  stStrokeSegmentContourCbe r{};
  EXPECT_EQ(CalDefaultStyle(&s, 100, &r), 4);
  // Downward: the right side lies at x = 200 - 38; g = |S3 - R3| = 38.
  ASSERT_EQ(sides.right.pt[3].x, 162);
  // With g = 38 this is (188, 362), the point where both sides of the hook meet.
  const Point2us k{162 + 26, 400 - 38};        // (R3.x + 0.7 g, R3.y - g), 26.6 truncated
  // The offsets are 1.5 g = 57 across and g = 38 down. The casts are needed because brace
  // initialisation rejects narrowing the int sums to uint16_t.
  const Point2us h{uint16_t(sides.right.pt[0].x + 57), uint16_t(sides.right.pt[0].y + 38)};
  expectCubic(r.headCubics[0], stPointCbe{{h, h, sides.left.pt[0], sides.left.pt[0]}});
  expectCubic(r.leftSide, stPointCbe{{sides.left.pt[0], sides.left.pt[1], {200, 400}, k}});
  // Both sides already end at k, so the tail has nothing to bridge. It is still written, shrunk to
  // a single point, and counts towards the result of 4.
  expectCubic(r.tailCubics[0], stPointCbe{{k, k, k, k}});
  expectCubic(r.rightSide, stPointCbe{{h, sides.right.pt[1], sides.right.pt[3], k}});

  // No width at the end: the right side ends on S3, and the ends are flat.
  s.widthPercent[3] = 0;
  const Sides narrow = Primary(s, 100);
  ASSERT_TRUE(Near(narrow.right.pt[3], {200, 400}, 0));
  r = {};
  CalDefaultStyle(&s, 100, &r);
  expectCubic(r.headCubics[0], stPointCbe{{narrow.right.pt[0], narrow.right.pt[0], narrow.left.pt[0],
                                           narrow.left.pt[0]}});
  expectCubic(r.leftSide, narrow.left);
  expectCubic(r.tailCubics[0], stPointCbe{{narrow.left.pt[3], narrow.left.pt[3], narrow.right.pt[3],
                                           narrow.right.pt[3]}});
}

TEST_F(ContourDispatchTest, DotsFromTheirRawPoints) {
  // A dot whose points coincide is widened to the 8 x 8 diagonal: from (96, 96) to (104, 104).
  // Width 10 at density 38 is w = 3.8 along the left normal (1, -1) / sqrt 2.
  const Point2us single[] = {{100, 100}, {100, 100}};
  // The skeleton is a single point and has no direction; the outline expected below follows from
  // the raw points attached next.
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(100, 100, 100, 100), kStrokeDian, 4);
  s.points = const_cast<Point2us*>(single);
  s.pointCount = 2;
  stStrokeSegmentContourCbe r{};
  EXPECT_EQ(CalDefaultStyle(&s, 10, &r), 4) << "handed to CalDefaultDian";
  // L0 = (98.7, 93.3), L3 = (106.7, 101.3); the inner points at the thirds of the stored ends.
  expectCubic(r.leftSide, cubic(98, 93, 100, 95, 103, 98, 106, 101));
  // The right side is the same offset taken the other way: R0 = (93.3, 98.7) and R3 = (101.3,
  // 106.7), truncated to whole pixels.
  expectCubic(r.rightSide, cubic(93, 98, 95, 100, 98, 103, 101, 106));
  // Round ends 5 pixels beyond each end along the sides' directions.
  expectCubic(r.headCubics[0], cubic(93, 98, 89, 94, 94, 89, 98, 93));
  expectCubic(r.tailCubics[0], cubic(106, 101, 109, 104, 104, 109, 101, 106));
  std::vector<stPointCbe> outline = RecordInDrawingOrder(r);
  ExpectClosedOutline(values(outline[0]), int(outline.size()), 0);

  struct Row {
    const char* name;
    CalContourFn calculator;
    uint8_t location;
    bool roundHead, roundTail;
  } rows[] = {
      {"first", CalDefaultDian, 1, true, false},     {"last", CalDefaultDian, 3, false, true},
      {"middle", CalDefaultDian, 2, false, false},   {"style 18: flat", CalDefaultDian2, 4, false, false},
      {"style 18 Heng code path", CalDefaultStyle2, 4, true, true},
      {"smooth style", CalSmoothStyle, 4, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    s.location = row.location;
    r = {};
    EXPECT_EQ(row.calculator(&s, 10, &r), 4);
    // An end counts as flat when its first control point coincides with its start; a round end
    // moves that point outwards.
    const bool headFlat = r.headCubics[0].pt[1].x == r.headCubics[0].pt[0].x &&
                          r.headCubics[0].pt[1].y == r.headCubics[0].pt[0].y;
    const bool tailFlat = r.tailCubics[0].pt[1].x == r.tailCubics[0].pt[0].x &&
                          r.tailCubics[0].pt[1].y == r.tailCubics[0].pt[0].y;
    EXPECT_EQ(!headFlat, row.roundHead);
    EXPECT_EQ(!tailFlat, row.roundTail);
  }

  // At the canvas edge the widened start clamps at 0.
  const Point2us corner[] = {{2, 2}};
  // Widening (2, 2) by 4 each way would start at (-2, -2). After the clamp to (0, 0) the left
  // offset of (2.7, -2.7) goes below zero in y again, so the stored y is clamped too.
  s.points = const_cast<Point2us*>(corner);
  s.pointCount = 1;
  s.location = 4;
  r = {};
  CalDefaultDian(&s, 10, &r);
  EXPECT_TRUE(Near(r.leftSide.pt[0], {2, 0}, 0)) << "A = (0, 0), B = (6, 6)";
}

// Location has no effect in this style: a Heng keeps both primary sides uncut with one straight
// cubic at each end, where CalDefaultStyle would cut the right side of a first Heng.
TEST_F(ContourDispatchTest, StyleTwoHasFlatEndsEverywhere) {
  for (uint8_t location : {1, 2, 3, 4}) {
    SCOPED_TRACE(int(location));
    stStrokeSegmentCbe s = MakeSegment(cubic(100, 100, 150, 90, 250, 130, 300, 200), kStrokeHeng, location);
    const Sides sides = Primary(s, 100);
    stStrokeSegmentContourCbe r{};
    EXPECT_EQ(CalDefaultStyle2(&s, 100, &r), 4);
    expectCubic(r.leftSide, sides.left);
    expectCubic(r.rightSide, sides.right);
    expectCubic(r.headCubics[0], stPointCbe{{sides.right.pt[0], sides.right.pt[0], sides.left.pt[0],
                                             sides.left.pt[0]}});
    // One head and one tail cubic give 0x1000 | 0x0100.
    EXPECT_EQ(s.flags, 0x1100);
  }
}

}  // namespace
