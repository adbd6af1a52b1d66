// The fixed-end least-squares cubic fit, its end rules and its pool use.
#include <gtest/gtest.h>

#include "calligraphy/engine/bezier_fit.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

using BezierFitTest = EngineTest;

TEST_F(BezierFitTest, PointsOnALineGiveInnerPointsOnIt) {
  // 11 evenly spaced points from (0, 0) to (200, 100): the chord parameters are i/10 and the
  // exact fit is the evenly spaced cubic, P1 = (66.67, 33.33), P2 = (133.33, 66.67).
  uint16_t points[22];
  for (int i = 0; i <= 10; ++i) {
    points[2 * i] = static_cast<uint16_t>(20 * i);
    points[2 * i + 1] = static_cast<uint16_t>(10 * i);
  }
  stPointCbe out{};
  EXPECT_EQ(FitBesierCurve(points, 11, &out), 0);
  EXPECT_EQ(out.pt[0].x, 0);
  EXPECT_EQ(out.pt[0].y, 0);
  EXPECT_EQ(out.pt[1].x, 66);
  EXPECT_EQ(out.pt[1].y, 33);
  EXPECT_EQ(out.pt[2].x, 133);
  EXPECT_EQ(out.pt[2].y, 66);
  EXPECT_EQ(out.pt[3].x, 200);
  EXPECT_EQ(out.pt[3].y, 100);
  EXPECT_EQ(cb_check_mempool_point(), 0u) << "the scratch is given back";
}

TEST_F(BezierFitTest, InnerPointAtTheOriginBecomesTheEndPoint) {
  // Worked in double precision outside the engine: the least-squares P1 of these points is
  // (-63.05, -23.01), which the write-back turns into (0, 0) and the fit then replaces by P0;
  // P2 is (65.03, 7.07).
  const uint16_t points[] = {40, 40, 5, 5, 0, 0, 2, 2, 20, 0, 60, 0, 100, 0};
  stPointCbe out{};
  EXPECT_EQ(FitBesierCurve(points, 7, &out), 0);
  EXPECT_EQ(out.pt[1].x, 40);
  EXPECT_EQ(out.pt[1].y, 40);
  EXPECT_EQ(out.pt[2].x, 65);
  EXPECT_EQ(out.pt[2].y, 7);
  EXPECT_EQ(out.pt[3].x, 100);
}

TEST_F(BezierFitTest, DegenerateRunsKeepTheirEnds) {
  struct Row {
    const char* name;
    uint16_t points[6];
    uint16_t n;
  };
  // One point: the only parameter is 1; two points or a run of one place: no inner information.
  const Row rows[] = {
      {"one point", {9, 8, 0, 0, 0, 0}, 1},
      {"two points", {9, 8, 30, 40, 0, 0}, 2},
      {"three equal points", {9, 8, 9, 8, 9, 8}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stPointCbe out{};
    EXPECT_EQ(FitBesierCurve(row.points, row.n, &out), 0);
    const Point2us first{row.points[0], row.points[1]};
    const Point2us last{row.points[2 * (row.n - 1)], row.points[2 * (row.n - 1) + 1]};
    EXPECT_EQ(out.pt[0].x, first.x);
    EXPECT_EQ(out.pt[1].x, first.x);
    EXPECT_EQ(out.pt[1].y, first.y);
    EXPECT_EQ(out.pt[2].x, last.x);
    EXPECT_EQ(out.pt[2].y, last.y);
    EXPECT_EQ(out.pt[3].y, last.y);
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
}

TEST_F(BezierFitTest, NoPointOrShortPoolLeavesTheOutputAlone) {
  const uint16_t points[] = {0, 0, 10, 10, 20, 20};
  stPointCbe out{};
  out.pt[0] = {77, 77};
  EXPECT_EQ(FitBesierCurve(points, 0, &out), 1);
  EXPECT_EQ(out.pt[0].x, 77);

  // Leave room for the parameters but not for the chord lengths.
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, 1473355 - 40);
  ASSERT_GT(taken, 0);
  EXPECT_EQ(FitBesierCurve(points, 3, &out), 1);
  EXPECT_EQ(out.pt[0].x, 77);
  EXPECT_EQ(cb_check_mempool_point(), static_cast<uint32_t>(taken)) << "partial takes given back";
}

}  // namespace
