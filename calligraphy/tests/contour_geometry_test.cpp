// Geometry records and routines: degenerate intersections, equality thresholds, the stroke walk
// and rounding of the zoom.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "calligraphy/contour/geometry.h"

namespace {

ssTagPOINTf P(float x, float y) { return {x, y, 0.0f, 0.0f}; }

TEST(ContourGeometryTest, CrossPointOfParallelAndNearlyParallelLines) {
  struct Row {
    const char* name;
    stLinef l1, l2;
    float x, y;
    int onFirst, onSecond;
  } rows[] = {
      // Cross product of the directions exactly 0: no point, flags cleared.
      {"parallel", {P(0, 0), P(10, 10)}, {P(0, 5), P(10, 15)}, -1024, -1024, 0, 0},
      // Slopes 1 and 1.005 differ by less than 0.01: the line intersection gives no point,
      // but the flags are computed for (-1024, -1024), which lies in neither box.
      {"nearly parallel", {P(0, 0), P(100, 100)}, {P(0, 1), P(200, 202)}, -1024, -1024, 0, 0},
      // (-1024, -1024) lies inside the box of a segment that spans it.
      {"nearly parallel, marker inside", {P(-2000, -2000), P(0, 0)}, {P(-2000, -1990), P(0, 0.05f)}, -1024, -1024, 1, 1},
      {"crossing", {P(0, 0), P(10, 10)}, {P(0, 10), P(10, 0)}, 5, 5, 1, 1},
      {"crossing outside the second", {P(0, 0), P(10, 10)}, {P(20, 0), P(30, -10)}, 10, 10, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int f1 = -7, f2 = -7;
    const ssTagPOINTf p = get_Cross_Point(r.l1, r.l2, &f1, &f2);
    EXPECT_NEAR(p.x, r.x, 1e-3);
    EXPECT_NEAR(p.y, r.y, 1e-3);
    EXPECT_EQ(p.width, 0.0f);
    EXPECT_EQ(f1, r.onFirst);
    EXPECT_EQ(f2, r.onSecond);
  }
}

TEST(ContourGeometryTest, SelfCrossPointRejectsIndexesOutsideTheSegments) {
  const ssTagPOINTf line[] = {P(0, 0), P(10, 10), P(10, 0), P(0, 10)};
  const ssTagPOINTf inside = get_Self_Cross_Point(line, 4, 0, 2);
  EXPECT_FLOAT_EQ(inside.x, 5.0f);
  EXPECT_FLOAT_EQ(inside.y, 5.0f);
  for (int i : {-1, 3}) {  // 3 == count - 1 has no following point
    const ssTagPOINTf p = get_Self_Cross_Point(line, 4, i, 0);
    EXPECT_EQ(p.x, -1024.0f);
    EXPECT_EQ(p.y, -1024.0f);
  }
  EXPECT_EQ(get_Self_Cross_Point(nullptr, 4, 0, 2).x, -1024.0f);
}

TEST(ContourGeometryTest, SelfCrossPointIsTheCrossPointOfItsTwoSegments) {
  // Bit for bit get_Cross_Point's point, over the slope rule's cases (either or both segments
  // vertical, parallel, slopes closer than 0.01, a point repeated, a NaN) and seeded segments,
  // half of them on a coarse grid where vertical and parallel segments are common.
  const float nan = std::nanf("");
  std::vector<std::array<ssTagPOINTf, 4>> cases = {
      {P(3, 0), P(3, 9), P(0, 4), P(8, 6)},       {P(0, 4), P(8, 6), P(3, 0), P(3, 9)},
      {P(3, 0), P(3, 9), P(5, 0), P(5, 9)},       {P(0, 0), P(10, 10), P(0, 5), P(10, 15)},
      {P(0, 0), P(100, 100), P(0, 1), P(200, 202)}, {P(0, 2), P(9, 2), P(4, 0), P(5, 7)},
      {P(1, 1), P(1, 1), P(0, 3), P(4, 0)},       {P(0, 0), P(nan, 5), P(0, 5), P(5, 0)},
  };
  std::mt19937 random(98);
  std::uniform_real_distribution<float> any(-50.0f, 50.0f);
  std::uniform_int_distribution<int> grid(-4, 4);
  for (int k = 0; k < 4000; ++k) {
    std::array<ssTagPOINTf, 4> c;
    for (ssTagPOINTf& p : c) p = k % 2 == 0 ? P(any(random), any(random)) : P(float(grid(random)), float(grid(random)));
    cases.push_back(c);
  }
  int points = 0;
  for (size_t t = 0; t < cases.size(); ++t) {
    SCOPED_TRACE(t);
    const std::array<ssTagPOINTf, 4>& c = cases[t];
    int f1, f2;
    const ssTagPOINTf expected = get_Cross_Point({c[0], c[1]}, {c[2], c[3]}, &f1, &f2);
    const ssTagPOINTf got = get_Self_Cross_Point(c.data(), 4, 0, 2);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got.x << "," << got.y << " vs " << expected.x << "," << expected.y;
    points += expected.x != -1024.0f;
  }
  EXPECT_GT(points, 2000);
}

TEST(ContourGeometryTest, EqualityThresholds) {
  struct Row {
    float d;
    bool differs, equal;
  } rows[] = {{0.0005f, false, true}, {0.001f, true, false}, {0.0f, false, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.d);
    // Around 0, so the offsets are exact floats.
    EXPECT_EQ(IsSamePoint(P(0, 0), P(r.d, 0)), r.differs);
    EXPECT_EQ(IsSamePoint(P(0, 0), P(0, -r.d)), r.differs);
    EXPECT_EQ(pointsEqual(P(0, 0), P(r.d, 0)), r.equal);
    EXPECT_EQ(pointsEqual(P(0, 0), P(0, -r.d)), r.equal);
  }
  EXPECT_TRUE(IsSamePoint(ssTagPOINT{1, 2, 0, 0}, ssTagPOINT{1, 3, 0, 0}));
  EXPECT_TRUE(pointsEqual(ssTagPOINT{1, 2, 5, 0}, ssTagPOINT{1, 2, 0, 9}));
}

TEST(ContourGeometryTest, NextStrokePositionWalk) {
  // Two strokes, then the list end.
  const Point2us list[] = {{0xFFFF, 0}, {5, 5}, {6, 6}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  struct Row {
    int start, count, result, next;
  } rows[] = {
      {0, 5, 0, 1},  // a leading stroke end: an empty stroke, the next starts at 1
      {1, 5, 0, 4},
      {4, 5, 2, -9},  // the list end
      {1, 3, 0, 4},   // no marker before the count: count + 1
      {3, 3, 0, 4},   // start == count
      {4, 3, 1, 0},   // start past the count
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.start);
    int next = -9;
    EXPECT_EQ(HBLib_GetNextStrokePos_US(&next, list, r.start, r.count), r.result);
    EXPECT_EQ(next, r.next);
  }
}

TEST(ContourGeometryTest, ZoomRoundsHalfAwayFromZero) {
  ssTagPOINT pts[] = {{3, -3, 1.5f, 2.5f}, {5, 1, 0, 0}};
  zoomPoints(pts, 2, ssTagPOINT{0, 0, 0, 0}, 0.5);
  EXPECT_EQ(pts[0].x, 2);
  EXPECT_EQ(pts[0].y, -2);
  EXPECT_EQ(pts[0].width, 1.5f);  // only coordinates move
  EXPECT_EQ(pts[1].x, 3);
  EXPECT_EQ(pts[1].y, 1);
  ssTagPOINTf f[] = {P(3, -3)};
  zoomPointsf(f, 1, P(1, 1), 0.5);
  EXPECT_FLOAT_EQ(f[0].x, 2.0f);
  EXPECT_FLOAT_EQ(f[0].y, -1.0f);
}

TEST(ContourGeometryTest, LineIntersectionSlopeRules) {
  struct Row {
    const char* name;
    Point2f a1, a2, b1, b2;
    float x, y;
  } rows[] = {
      {"both vertical", {1, 0}, {1, 5}, {3, 0}, {3, 5}, -1024, -1024},
      {"first vertical", {2, 0}, {2, 9}, {0, 0}, {4, 8}, 2, 4},
      {"second vertical", {0, 0}, {4, 8}, {2, 0}, {2, 9}, 2, 4},
      {"general", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 5, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Point2f p = HBLib_CalIntersectPointOfTwoLinef(r.a1, r.a2, r.b1, r.b2);
    EXPECT_NEAR(p.x, r.x, 1e-4);
    EXPECT_NEAR(p.y, r.y, 1e-4);
  }
}

TEST(ContourGeometryTest, DistancesAndAngles) {
  EXPECT_FLOAT_EQ(get_distance_toline(P(3, 7), P(0, 0), ssTagPOINT{0, 10, 0, 0}), 3.0f);  // vertical
  EXPECT_NEAR(get_distance_toline(P(0, 2), P(0, 0), P(2, 2)), std::sqrt(2.0f), 1e-5);
  EXPECT_FLOAT_EQ(calPointDistanceToLine(0, 0, 4, 0, 1, 3), 12.0f);  // twice the area
  EXPECT_FLOAT_EQ(get_P_L_Distance({P(0, 0), P(4, 0)}, P(1, 3)), 3.0f);
  float x = 0, y = 0;
  EXPECT_EQ(HBLib_normalizeVec2(&x, &y), 1.0f);  // a zero vector stays
  EXPECT_EQ(x, 0.0f);
  EXPECT_NEAR(HBLib_convertAngleTo0_360(-0.5f), 6.2831855f - 0.5f, 1e-6);
  stPolygon square{4, {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}}};
  EXPECT_EQ(IsPointInPolygon(&square, {5, 5, 0, 0}), 0);
  EXPECT_EQ(IsPointInPolygon(&square, {15, 5, 0, 0}), 1);
}

}  // namespace
