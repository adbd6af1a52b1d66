// The primary contours and the shape code of a control polygon.
#include "primary_contour.h"

#include <gtest/gtest.h>

#include "cubic_helpers.h"
#include "cubic_shape.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"
#include "segment_helpers.h"

namespace {

using PrimaryContourTest = EngineTest;

TEST_F(PrimaryContourTest, StraightSkeletonGetsSidesAtThePenWidth) {
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(100, 200, 300, 200), kStrokeHeng, 4);
  stPointCbe left{}, right{};
  ASSERT_EQ(CalPrimaryContour(&s, 10.0, &left, &right), 0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(left.pt[k].y, 190) << k;
    EXPECT_EQ(right.pt[k].y, 210) << k;
  }
  EXPECT_EQ(left.pt[0].x, 100);
  EXPECT_EQ(left.pt[3].x, 300);
  EXPECT_EQ(right.pt[0].x, 100);
  EXPECT_EQ(right.pt[3].x, 300);
  // Inner points interpolate the samples B(0.25) = 149.7 and B(0.75) = 249.8, truncated to 149
  // and 249 before the fit: x1 = 164.9, x2 = 231.5.
  EXPECT_EQ(left.pt[1].x, 164);
  EXPECT_EQ(left.pt[2].x, 231);
}

TEST_F(PrimaryContourTest, SampleParametersFollowTheLocation) {
  struct Row {
    const char* name;
    int location;
    double r;
    double t[4];
  } rows[] = {
      {"middle, short: fixed inner range", 2, 0.6, {0.15, 0.325, 0.675, 0.85}},
      {"middle, long: one width off each end", 2, 0.1, {0.1, 0.3, 0.7, 0.9}},
      {"last, short", 3, 0.5, {0.15, 0.3625, 0.7875, 1.0}},
      {"last, long", 3, 0.2, {0.2, 0.4, 0.8, 1.0}},
      {"first, short", 1, 0.5, {0.0, 0.2125, 0.6375, 0.85}},
      {"first, long", 1, 0.2, {0.0, 0.2, 0.6, 0.8}},
      {"alone", 4, 0.3, {0.0, 0.25, 0.75, 1.0}},
      {"unknown location as alone", 0, 0.3, {0.0, 0.25, 0.75, 1.0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double t[4];
    CbePrimarySampleParameters(row.location, row.r, t);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(t[k], row.t[k], 1e-12) << k;
  }
}

TEST_F(PrimaryContourTest, BroadNibShrinksTheOffsetTowardTheNib) {
  // An upward stroke: its plain left normal points to -x; the 40-degree nib keeps
  // 0.766 of it, along (0.766, -0.6428).
  stStrokeSegmentCbe s = MakeSegment(StraightCubic(200, 300, 200, 100), kStrokeLine, 4);
  block()->style.currentStyle = 23;
  struct Row {
    const char* name;
    uint16_t style;
    uint16_t flags;
    Point2us l0, l3;
  } rows[] = {
      // 200 - 10 x 0.766 x 0.766 = 194.13; 300 + 10 x 0.766 x 0.6428 = 304.92
      {"style 23, bits 4-5 = 2", 23, 0x20, {194, 304}, {194, 104}},
      {"style 33 likewise", 33, 0x00, {194, 304}, {194, 104}},
      {"downward flag keeps the plain normal", 23, 0x10, {190, 300}, {190, 100}},
      {"other styles keep it", 25, 0x20, {190, 300}, {190, 100}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    block()->style.currentStyle = row.style;
    s.flags = row.flags;
    stPointCbe left{}, right{};
    ASSERT_EQ(CalPrimaryContour(&s, 10.0, &left, &right), 0);
    EXPECT_TRUE(Near(left.pt[0], row.l0, 0)) << left.pt[0].x << "," << left.pt[0].y;
    EXPECT_TRUE(Near(left.pt[3], row.l3, 0)) << left.pt[3].x << "," << left.pt[3].y;
  }
}

TEST_F(PrimaryContourTest, CoincidingEndPointsAndEdgesAndNoBlock) {
  // P1 on P0: the start tangent comes from the repaired P1, not from a zero derivative.
  stStrokeSegmentCbe s = MakeSegment(cubic(100, 100, 100, 100, 200, 100, 300, 100), kStrokeHeng, 4);
  stPointCbe left{}, right{};
  ASSERT_EQ(CalPrimaryContour(&s, 10.0, &left, &right), 0);
  EXPECT_TRUE(Near(left.pt[0], {100, 90}, 0));
  EXPECT_TRUE(Near(right.pt[0], {100, 110}, 0));

  // Near the top edge the left side clamps at 0.
  s = MakeSegment(StraightCubic(100, 4, 300, 4), kStrokeHeng, 4);
  ASSERT_EQ(CalPrimaryContour(&s, 10.0, &left, &right), 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(left.pt[k].y, 0) << k;

  // A skeleton of one point: both sides collapse onto it.
  s = MakeSegment(cubic(50, 60, 50, 60, 50, 60, 50, 60), kStrokeHeng, 4);
  s.length = 0.0;
  ASSERT_EQ(CalPrimaryContour(&s, 10.0, &left, &right), 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(Near(left.pt[k], {50, 60}, 0));
    EXPECT_TRUE(Near(right.pt[k], {50, 60}, 0));
  }
  // With no width either, at any location, the sides lie on the point (within the fit's truncation):
  // no length and no width must not sample the skeleton at NaN, which would store the corner 0, 0.
  for (uint8_t location = 1; location <= 4; ++location) {
    SCOPED_TRACE(testing::Message() << "location " << int(location));
    s = MakeSegment(cubic(50, 60, 50, 60, 50, 60, 50, 60), kStrokeHeng, location);
    s.length = 0.0;
    ASSERT_EQ(CalPrimaryContour(&s, 0.0, &left, &right), 0);
    for (int k = 0; k < 4; ++k) {
      EXPECT_TRUE(Near(left.pt[k], {50, 60}, 1)) << k << ": " << left.pt[k].x << "," << left.pt[k].y;
      EXPECT_TRUE(Near(right.pt[k], {50, 60}, 1)) << k << ": " << right.pt[k].x << "," << right.pt[k].y;
    }
  }

  InitGlobalRam(nullptr);
  const stPointCbe untouched = cubic(1, 2, 3, 4, 5, 6, 7, 8);
  left = right = untouched;
  EXPECT_EQ(CalPrimaryContour(&s, 10.0, &left, &right), kCbNoBlock);
  EXPECT_EQ(CalPrimaryContour_new(&s, 10.0f, &left, &right), kCbNoBlock);
  expectCubic(left, untouched);
  expectCubic(right, untouched);
}

TEST_F(PrimaryContourTest, ShortContourRunsAlongTheChord) {
  // Vertical chord x = 50 from y = 100 to 300, w = 10: the ends move 5 inward, the equal x values
  // are pulled apart to 51 and 49, and the sides lie 8 (0.8 w) to each side.
  stStrokeSegmentCbe s = MakeSegment(cubic(50, 100, 70, 150, 30, 250, 50, 300), kStrokeShu, 4);
  stPointCbe first{}, second{};
  ASSERT_EQ(CalShortPrimaryContour(&s, 10.0, &first, &second), 1);
  expectCubic(first, cubic(59, 105, 58, 168, 57, 231, 57, 295));
  expectCubic(second, cubic(43, 105, 42, 168, 41, 231, 41, 295));

  // A chord of one point gives the skeleton's ends.
  s = MakeSegment(cubic(40, 40, 90, 10, 10, 90, 40, 40), kStrokeShu, 4);
  EXPECT_EQ(CalShortPrimaryContour(&s, 10.0, &first, &second), 0);
  expectCubic(first, cubic(40, 40, 40, 40, 40, 40, 40, 40));
  expectCubic(second, first);
}

TEST_F(PrimaryContourTest, ControlPointOffsetsPullABulgeInward) {
  // A straight skeleton: every control point offset by w along the normal.
  stStrokeSegmentCbe s = MakeSegment(cubic(100, 200, 150, 200, 250, 200, 300, 200), kStrokeHeng, 4);
  stPointCbe left{}, right{};
  ASSERT_EQ(CalPrimaryContour_new(&s, 10.0f, &left, &right), 0);
  expectCubic(left, cubic(100, 190, 150, 190, 250, 190, 300, 190));
  expectCubic(right, cubic(100, 210, 150, 210, 250, 210, 300, 210));

  // An arch bulging up (shape code 9): the right side's inner points move from the skeleton's
  // inner points by w toward (200, 220), 2w below the chord's midpoint.
  s = MakeSegment(cubic(100, 200, 150, 100, 250, 100, 300, 200), kStrokeHeng, 4);
  ASSERT_EQ(CbeCubicShapeCode(&s.bezier), 9);
  ASSERT_EQ(CalPrimaryContour_new(&s, 10.0f, &left, &right), 0);
  EXPECT_TRUE(Near(right.pt[1], {153, 109}, 0)) << right.pt[1].x << "," << right.pt[1].y;
  EXPECT_TRUE(Near(right.pt[2], {246, 109}, 0)) << right.pt[2].x << "," << right.pt[2].y;
  // The outer side keeps its plain offsets, above the skeleton's inner points.
  EXPECT_LT(left.pt[1].y, 100);
}

TEST(CubicShapeTest, CodesOfControlPolygons) {
  struct Row {
    const char* name;
    stPointCbe c;
    int code;
  } rows[] = {
      {"one point", cubic(5, 5, 5, 5, 5, 5, 5, 5), 1},
      {"straight", cubic(0, 0, 10, 0, 20, 0, 30, 0), 2},
      {"arch with negative cross products", cubic(100, 200, 150, 100, 250, 100, 300, 200), 9},
      {"arch with positive cross products", cubic(100, 100, 150, 200, 250, 200, 300, 100), 10},
      {"S shape", cubic(0, 50, 10, 0, 20, 100, 30, 50), 11},
      {"tail straight, bulge negative", cubic(0, 10, 10, 0, 20, 0, 30, 0), 4},
      {"tail straight, bulge positive", cubic(0, 0, 10, 10, 20, 10, 30, 10), 5},
      {"head straight, bulge negative", cubic(0, 0, 10, 0, 20, 0, 30, 10), 6},
      {"head straight, bulge positive", cubic(0, 10, 10, 10, 20, 10, 30, 0), 7},
      {"inner point on the chord", cubic(0, 0, 10, 0, 20, 5, 30, 0), 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CbeCubicShapeCode(&row.c), row.code);
  }
}

}  // namespace
