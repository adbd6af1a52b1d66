// Straight-line part of the Bezier toolkit and the two solvers: side tests, intersections,
// projections, overlap trimming, Cramer and Jacobi.
#include <gtest/gtest.h>

#include "bezier_lines.h"
#include "calligraphy/engine/linear_solvers.h"
#include "cubic_helpers.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

TEST(BezierLinesTest, DirectionalDistanceIsExactAtFullRange) {
  const Point2us line[2] = {{0, 0}, {10, 0}};
  EXPECT_EQ(DirectionalDistanceToLine(line, {5, 3}), 30.0f);
  EXPECT_EQ(DirectionalDistanceToLine(line, {5, 0}), 0.0f);
  const Point2us down[2] = {{0, 10}, {10, 10}};
  EXPECT_EQ(DirectionalDistanceToLine(down, {5, 3}), -70.0f);
  // 65535 x 65535 = 4,294,836,225 does not fit an int; the sign must survive.
  const Point2us wide[2] = {{0, 0}, {65535, 0}};
  EXPECT_FLOAT_EQ(DirectionalDistanceToLine(wide, {0, 65535}), 4294836225.0f);
  const Point2us reversed[2] = {{65535, 0}, {0, 0}};
  EXPECT_FLOAT_EQ(DirectionalDistanceToLine(reversed, {0, 65535}), -4294836225.0f);
}

TEST(BezierLinesTest, OverlapMeansThePiecesDoNotCross) {
  struct Row {
    const char* name;
    Point2us a[2], b[2];
    int overlapping;
  };
  const Row rows[] = {
      {"crossing", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, 0},
      {"sharing an end point", {{0, 0}, {10, 10}}, {{10, 10}, {20, 0}}, 0},
      {"b beside a", {{0, 0}, {10, 0}}, {{0, 5}, {10, 6}}, 1},
      {"b's line cuts a, but a lies on one side of b's line", {{0, 0}, {10, 0}}, {{5, 1}, {5, 9}}, 1},
      {"collinear apart", {{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsLineOverlapping(row.a, row.b), row.overlapping);
    const stPointCbe ca = cubic(row.a[0].x, row.a[0].y, 0, 0, 0, 0, row.a[1].x, row.a[1].y);
    const stPointCbe cb = cubic(row.b[0].x, row.b[0].y, 0, 0, 0, 0, row.b[1].x, row.b[1].y);
    EXPECT_EQ(IsBezierOverlapping(&ca, &cb), row.overlapping) << "chords of cubics";
  }
}

TEST(BezierLinesTest, LineIntersections) {
  // (0,0)-(100,100) and (20,100)-(60,0): det = 100 (-100) - 100 (40) = -14000;
  // ta = (20 (-100) - 100 (40)) / det = 3/7, tb = (20 (100) - 100 (100)) / det = 4/7.
  const Point2us a[2] = {{0, 0}, {100, 100}};
  const Point2us b[2] = {{20, 100}, {60, 0}};
  float ta = -1, tb = -1;
  EXPECT_EQ(CalIntersetionPointOfLine(&ta, &tb, a, b), 0);
  EXPECT_FLOAT_EQ(ta, 3.0f / 7.0f);
  EXPECT_FLOAT_EQ(tb, 4.0f / 7.0f);

  struct Row {
    const char* name;
    Point2us a[2], b[2];
  };
  const Row misses[] = {
      {"parallel", {{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}},
      {"crossing beyond a's end", {{0, 0}, {10, 0}}, {{20, 5}, {20, 0}}},
      {"crossing beyond b's end", {{0, 0}, {10, 10}}, {{0, 10}, {4, 6}}},
  };
  for (const Row& row : misses) {
    SCOPED_TRACE(row.name);
    ta = tb = -7;
    EXPECT_EQ(CalIntersetionPointOfLine(&ta, &tb, row.a, row.b), 1);
    EXPECT_EQ(ta, -7) << "outputs untouched";
    EXPECT_EQ(tb, -7);
  }

  const stPointCbe ca = cubic(0, 0, 50, 0, 50, 0, 100, 100);
  const stPointCbe cb = cubic(20, 100, 0, 0, 0, 0, 60, 0);
  EXPECT_EQ(CalIntersetionPointOfBezier(&ta, &tb, &ca, &cb), 0);
  EXPECT_FLOAT_EQ(ta, 3.0f / 7.0f);
  const stPointCbe far = cubic(200, 0, 0, 0, 0, 0, 300, 0);
  EXPECT_EQ(CalIntersetionPointOfBezier(&ta, &tb, &ca, &far), 0);
  EXPECT_EQ(ta, 1.0f);
  EXPECT_EQ(tb, 0.0f);
}

TEST(BezierLinesTest, ProjectionParameter) {
  float u = 0;
  // Q = (30, 40) on the line (0,0)-(100,0) with k = 1/100: 3000 / 10000.
  ProjectPointToLine(0, 0, 100, 0, 0.01f, {30, 40}, &u);
  EXPECT_FLOAT_EQ(u, 0.3f);
  ProjectPointToLine(50, 0, 100, 0, 0.02f, {0, 0}, &u);
  EXPECT_FLOAT_EQ(u, -1.0f);
}

TEST(BezierLinesTest, TrimmingOfOverlappingCubics) {
  // a = 0, 50, 100, 200 and b = 100, 150, 200, 200 along y = 0; the joint line runs from a.P0 to
  // b.P3 (200 long), so u = 0, .25, .5, 1 for a and .5, .75, 1, 1 for b.
  // a: the first point past u4 = .5 is P3, inside the leg 100-200 at its start: 100 of a's 200
  // polygon length, cut 0.5. Halving a: Q01 25, R0 50, S 81.25.
  // b: walking back, the first point below u3 = 1 is P1 (.75), u3 at the end of the leg
  // 150-200: 100 of b's 100, cut 1, which leaves b as its end point.
  stPointCbe a = cubic(0, 0, 50, 0, 100, 0, 200, 0);
  stPointCbe b = cubic(100, 0, 150, 0, 200, 0, 200, 0);
  EXPECT_EQ(RemoveOverlappingPartOfBeziers(&a, &b), 0);
  expectCubic(a, cubic(0, 0, 25, 0, 50, 0, 81, 0));
  expectCubic(b, cubic(200, 0, 200, 0, 200, 0, 200, 0));

  // a.P1 projects before a.P0 on the joint line, so the chords decide; they are parallel.
  stPointCbe c = cubic(100, 100, 0, 0, 0, 0, 160, 150);
  stPointCbe d = cubic(140, 50, 0, 0, 0, 0, 200, 100);
  const stPointCbe c0 = c, d0 = d;
  EXPECT_EQ(RemoveOverlappingPartOfBeziers(&c, &d), 1);
  expectCubic(c, c0);
  expectCubic(d, d0);
}

TEST(BezierLinesTest, StraighteningCuts) {
  float cutA = 0, cutB = 0;
  // ta - tb >= 0 and tb + 1 - ta <= 1.
  CalLineOverlappingRegion(0.75f, 0.25f, &cutA, &cutB);
  EXPECT_FLOAT_EQ(cutA, 0.5f);
  EXPECT_FLOAT_EQ(cutB, 0.5f);
  // ta - tb < 0 gives ta / 2; tb + 1 - ta > 1 gives tb + (1 - tb) / 2.
  CalLineOverlappingRegion(0.25f, 0.5f, &cutA, &cutB);
  EXPECT_FLOAT_EQ(cutA, 0.125f);
  EXPECT_FLOAT_EQ(cutB, 0.75f);

  // Chords (0,0)-(100,100) and (20,100)-(60,0) meet at ta = 3/7, tb = 4/7: a keeps [0, 3/14],
  // b keeps [11/14, 1]. Evenly spaced control points make the parameter linear.
  stPointCbe a = cubic(0, 0, 33, 33, 66, 66, 99, 99);
  stPointCbe b = cubic(20, 100, 33, 66, 46, 33, 59, 0);
  const stPointCbe chordA = cubic(0, 0, 0, 0, 0, 0, 99, 99);
  EXPECT_EQ(IsBezierOverlapping(&chordA, &b), 0);
  EXPECT_EQ(RemoveOverlappingPartOfBeziers_StraightenBezier(&a, &b), 0);
  // a's end: 99 x 3/14 (chord of 99) = 21.2; b's start: 20 + 39 x 11/14 = 50.6, 100 - 100 x 11/14
  // = 21.4 (to within the float parameters).
  EXPECT_NEAR(a.pt[3].x, 21, 1);
  EXPECT_NEAR(b.pt[0].x, 50, 1);
  EXPECT_NEAR(b.pt[0].y, 21, 1);
  EXPECT_EQ(b.pt[3].x, 59);
  EXPECT_EQ(a.pt[0].x, 0);
}

TEST(SolverTest, CramerRule) {
  const double m[4] = {2, 1, 1, 3};
  const double r[2] = {5, 10};
  double x[2] = {0, 0};
  EXPECT_EQ(Cramer(m, r, x), 0);
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  EXPECT_DOUBLE_EQ(x[1], 3.0);
  // det = 1 x 1.005 - 1 x 1 = 0.005, inside (-0.01, 0.01).
  const double nearlySingular[4] = {1, 1, 1, 1.005};
  x[0] = x[1] = 42;
  EXPECT_EQ(Cramer(nearlySingular, r, x), 1);
  EXPECT_EQ(x[0], 42);
}

using JacobiTest = EngineTest;

TEST_F(JacobiTest, ConvergesOnADominantDiagonalAndReturnsItsScratch) {
  // 4x + y = 9, x + 3y = 5 has the solution (2, 1).
  const double a[4] = {4, 1, 1, 3};
  const double b[2] = {9, 5};
  double x[2] = {7, 7};
  EXPECT_EQ(Jacobi(2, a, b, x), 0);
  EXPECT_NEAR(x[0], 2.0, 0.001);
  EXPECT_NEAR(x[1], 1.0, 0.001);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(JacobiTest, StopsAfterAThousandSweeps) {
  // x + 2y = 3, 2x + y = 3: the Jacobi sweep doubles the error each time and never settles.
  const double a[4] = {1, 2, 2, 1};
  const double b[2] = {3, 3};
  double x[2] = {0, 0};
  EXPECT_EQ(Jacobi(2, a, b, x), 1);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(JacobiTest, PoolExhaustionGivesNine) {
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, 1473355);
  ASSERT_GT(taken, 0);
  const double a[4] = {4, 1, 1, 3};
  const double b[2] = {9, 5};
  double x[2] = {7, 7};
  EXPECT_EQ(Jacobi(2, a, b, x), 9);
  EXPECT_EQ(x[0], 7) << "output untouched";
  EXPECT_EQ(cb_check_mempool_point(), static_cast<uint32_t>(taken));
}

}  // namespace
