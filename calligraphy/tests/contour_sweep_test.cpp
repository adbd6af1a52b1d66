// The brush sweep: side and cap point counts, the corner rules and the side-1 merge, on the
// 16-vertex circle brush that the calligraphy engine hands the contour engine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calligraphy/contour/brush_sweep.h"
#include "contour_brush.h"

namespace {

ssTagPOINT Pt(int x, int y) { return {x, y, 0.0f, 0.0f}; }

struct Swept {
  Border border;
  std::vector<ssTagPOINTf> side(int s) const {
    const MyArray<ssTagPOINTf>& a = s == 1 ? border.side1Points : border.side2Points;
    const int n = s == 1 ? border.side1Count : border.side2Count;
    return std::vector<ssTagPOINTf>(a.data, a.data + n);
  }
  int flag(int s, int i) const { return (s == 1 ? border.side1Flags : border.side2Flags).data[i]; }
};

void sweep(Swept& out, const std::vector<ssTagPOINT>& points, const std::vector<float>& widths, int planeCaps) {
  const Polygon brush = circleBrush();
  polylinesToBorder(&out.border, points.data(), int(points.size()), &brush, widths.data(), planeCaps);
}

void expectNear(const ssTagPOINTf& p, float x, float y, float tolerance = 1e-3f) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
}

TEST(ContourSweepTest, StraightStrokeSidesAndCaps) {
  // Round caps: 2 offsets + 11 cap points a side; flat caps: 2 + 3.
  struct Row {
    int planeCaps;
    int perSide;
  } rows[] = {{0, 13}, {1, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.planeCaps);
    Swept s;
    sweep(s, {Pt(100, 100), Pt(200, 100)}, {10.0f, 10.0f}, r.planeCaps);
    const std::vector<ssTagPOINTf> side1 = s.side(1), side2 = s.side(2);
    ASSERT_EQ(int(side1.size()), r.perSide);
    ASSERT_EQ(int(side2.size()), r.perSide);
    expectNear(side1[0], 100, 110);
    expectNear(side1[1], 200, 110);
    // The outline closes: side 1 ends where side 2 starts, side 2 ends where side 1 starts.
    expectNear(side1.back(), side2.front().x, side2.front().y);
    expectNear(side2.back(), side1.front().x, side1.front().y);
    expectNear(side2[0], 200, 90);
    expectNear(side2[1], 100, 90);
    // The cap's centre lies the brush's forward reach (10) beyond the end point.
    expectNear(side1[2], 210, 110);
    expectNear(side1[r.perSide - 2], 210, 90);
  }
  // The round cap's arc steps by 3.1415 / 10 from the normal: the fifth point is the tip.
  Swept s;
  sweep(s, {Pt(100, 100), Pt(200, 100)}, {10.0f, 10.0f}, 0);
  expectNear(s.side(1)[7], 220, 100, 2e-3f);
  expectNear(s.side(2)[7], 80, 100, 2e-3f);
}

TEST(ContourSweepTest, RightAngleTurn) {
  // Turning from +x to +y: side 2 is outside and walks the brush vertices 4, 3, 2, 1, 0 around
  // the corner; side 1 is inside and its offset lines meet at (90, 10).
  Swept s;
  sweep(s, {Pt(0, 0), Pt(100, 0), Pt(100, 100)}, {10.0f, 10.0f, 10.0f}, 1);
  const std::vector<ssTagPOINTf> side1 = s.side(1);
  ASSERT_GE(side1.size(), 3u);
  expectNear(side1[0], 0, 10);
  expectNear(side1[1], 90, 10);
  expectNear(side1[2], 90, 100);
  EXPECT_EQ(s.flag(1, 1), 0);
  // Side 2 reversed: its cap-free part runs from the end back to the start.
  const std::vector<ssTagPOINTf> side2 = s.side(2);
  ASSERT_EQ(side2.size(), 7u + 3u);
  expectNear(side2[0], 110, 100);
  const double step = 3.14159265358979 / 8.0;
  for (int v = 0; v <= 4; ++v) {
    SCOPED_TRACE(v);
    const double a = (16 - v) * step;
    expectNear(side2[1 + v], float(100 + 10 * std::cos(a)), float(10 * std::sin(a)));
  }
  expectNear(side2[6], 0, -10);
}

TEST(ContourSweepTest, InnerCornerWithoutCrossingGetsVirtualPoint) {
  // The second segment is too short for the inner offsets to meet: the old extreme's offset is
  // kept as a virtual point (flag 2: the next offset line heads across it), then the new one.
  Swept s;
  sweep(s, {Pt(0, 0), Pt(100, 0), Pt(100, 5)}, {10.0f, 10.0f, 10.0f}, 1);
  const std::vector<ssTagPOINTf> side1 = s.side(1);
  ASSERT_GE(side1.size(), 4u);
  expectNear(side1[1], 100, 10);
  EXPECT_EQ(s.flag(1, 1), 2);
  expectNear(side1[2], 90, 0);
  EXPECT_EQ(s.flag(1, 2), 0);
  // Flags stay with the segment that starts at their point when side 2 is reversed.
  Swept t;
  sweep(t, {Pt(0, 0), Pt(100, 0), Pt(100, -5)}, {10.0f, 10.0f, 10.0f}, 1);
  const std::vector<ssTagPOINTf> side2 = t.side(2);
  int virtualAt = -1;
  for (int i = 0; i < int(side2.size()); ++i)
    if (t.flag(2, i) != 0) virtualAt = i;
  ASSERT_GE(virtualAt, 1);
  // Before reversal the flag sat on (100, -10), starting the segment to (90, 0); reversed, that
  // segment starts at (90, 0) and the flag moved with it.
  expectNear(side2[virtualAt - 1], 90, -5);
  expectNear(side2[virtualAt], 90, 0);
  expectNear(side2[virtualAt + 1], 100, -10);
}

TEST(ContourSweepTest, SideOneMergesNearlyPerpendicularStep) {
  // The width jumps from 2 to 20 at (20, 0): side 1's new segment (10, 2) -> (20, 20) is 61 degrees
  // off the stroke, within 45 of a right angle, so (10, 2) becomes the midpoint (15, 11). Side 2
  // keeps its points.
  Swept s;
  sweep(s, {Pt(0, 0), Pt(10, 0), Pt(20, 0), Pt(30, 0)}, {2.0f, 2.0f, 20.0f, 2.0f}, 1);
  const std::vector<ssTagPOINTf> side1 = s.side(1);
  ASSERT_GE(side1.size(), 3u);
  expectNear(side1[0], 0, 2);
  expectNear(side1[1], 15, 11);
  expectNear(side1[2], 30, 2);
  const std::vector<ssTagPOINTf> side2 = s.side(2);
  bool keptWide = false;
  for (const ssTagPOINTf& p : side2) keptWide |= std::fabs(p.x - 20) < 1e-3f && std::fabs(p.y + 20) < 1e-3f;
  EXPECT_TRUE(keptWide);
}

TEST(ContourSweepTest, ZeroWidthsGiveFinitePoints) {
  // Widths of 0 put every offset and the caps' centres on the stroke points.
  struct Row {
    const char* name;
    std::vector<ssTagPOINT> points;
    std::vector<float> widths;
  } rows[] = {
      {"all zero", {Pt(0, 0), Pt(30, 5), Pt(60, 40), Pt(20, 50)}, {0, 0, 0, 0}},
      {"zero ends", {Pt(0, 0), Pt(30, 5), Pt(60, 40)}, {0, 8, 0}},
      {"repeated start point", {Pt(5, 5), Pt(5, 5), Pt(40, 5)}, {0, 3, 3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (int caps = 0; caps <= 1; ++caps) {
      Swept s;
      sweep(s, r.points, r.widths, caps);
      ASSERT_GT(s.border.side1Count, 0);
      for (int side = 1; side <= 2; ++side)
        for (const ssTagPOINTf& p : s.side(side)) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
  }
  ssTagPOINTf cap[32];
  int n = 0;
  const Polygon brush = circleBrush();
  GetStartArc({7, 9, 0, 0}, &brush, 0.0f, {3, 4}, cap, &n, 0);
  ASSERT_EQ(n, 12);
  for (int i = 0; i < n; ++i) expectNear(cap[i], 7, 9);
}

TEST(ContourSweepTest, ExtremesAcrossTheDirection) {
  const Polygon brush = circleBrush();
  struct Row {
    stVector d;
    int first, second;
  } rows[] = {
      {{1, 0}, 12, 4},   // +y side first
      {{0, 1}, 8, 0},    // -x side first
      {{-1, 0}, 4, 12},
  };
  for (const Row& r : rows) {
    int a = -1, b = -1;
    getBrushOutlineDistanceMaxID(&a, &b, &brush, r.d);
    EXPECT_EQ(a, r.first);
    EXPECT_EQ(b, r.second);
  }
  // A one-point stroke has no direction to sweep along.
  Border border;
  const ssTagPOINT one[] = {Pt(1, 1)};
  const float w[] = {5.0f};
  polylinesToBorder(&border, one, 1, &brush, w, 0);
  EXPECT_EQ(border.side1Count, 0);
  EXPECT_EQ(border.side2Count, 0);
}

}  // namespace
