// Box functions of segmentation and analysis.
#include <gtest/gtest.h>

#include <vector>

#include "math/core/hmc_segment.h"

namespace {

// Checks the box, distance and stroke-direction functions against values worked out by hand. Boxes
// are written left, right, top, bottom and include both end coordinates. Point lists are flat x, y
// pairs, and the counts passed with them are points, not array elements. Each test builds its own
// input, so no order between them matters.
TEST(HmcSegment, UnionGrowsFromTheEmptyAccumulator) {
  HMC_RECT acc = {0x7FFF, static_cast<int16_t>(0x8000), 0x7FFF, static_cast<int16_t>(0x8000)};
  hmcUnion(&acc, {10, 20, 5, 7});
  hmcUnion(&acc, {-3, 12, 6, 30});
  EXPECT_EQ(acc.left, -3);
  EXPECT_EQ(acc.right, 20);
  EXPECT_EQ(acc.top, 5);
  EXPECT_EQ(acc.bottom, 30);
  hmcUnion(nullptr, {0, 1, 0, 1});  // nothing happens
}

// Both ends count: columns 5 to 10 are 6 and rows 8 to 10 are 3, giving 18. Each row is also run
// with the boxes exchanged, as the area must not depend on their order.
TEST(HmcSegment, OverlapArea) {
  struct Row {
    const char* name;
    HMC_RECT a, b;
    int area;
  } rows[] = {
      {"overlap 6 x 3", {0, 10, 0, 10}, {5, 20, 8, 30}, 6 * 3},
      {"touching edge counts one column", {0, 10, 0, 10}, {10, 20, 0, 10}, 1 * 11},
      {"adjacent, not touching", {0, 10, 0, 10}, {11, 20, 0, 10}, 0},
      {"apart", {0, 10, 0, 10}, {30, 40, 30, 40}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(hmcOverlapArea(r.a, r.b), r.area);
    EXPECT_EQ(hmcOverlapArea(r.b, r.a), r.area);
  }
}

TEST(HmcSegment, MinDistance) {
  const std::vector<uint16_t> a = {0, 0, 10, 10};
  const std::vector<uint16_t> b = {13, 14, 100, 0};
  EXPECT_EQ(hmcGetMinDistance2(a.data(), 2, b.data(), 2), 3 + 4);
  EXPECT_EQ(hmcGetMinDistance2(a.data(), 0, b.data(), 2), 10000);
  const std::vector<uint16_t> far = {20000, 20000};
  EXPECT_EQ(hmcGetMinDistance2(a.data(), 2, far.data(), 1), 10000);  // nothing nearer than the start
}

// 1 means x and y run the same way, 2 that they run opposite ways. The mean point must lie on the
// way: in the bent row x goes 0, 12, 10, so the answer is 0.
TEST(HmcSegment, Diagonal) {
  auto stroke = [](int fx, int fy, int mx, int my, int lx, int ly) {
    HMC_STROKE s{};
    s.firstX = fx, s.firstY = fy, s.meanX = mx, s.meanY = my, s.lastX = lx, s.lastY = ly;
    return s;
  };
  struct Row {
    const char* name;
    HMC_STROKE s;
    int expected;
  } rows[] = {
      {"down-right", stroke(0, 0, 5, 5, 10, 10), 1},
      {"up-left", stroke(10, 10, 5, 5, 0, 0), 1},
      {"up-right", stroke(0, 10, 5, 5, 10, 0), 2},
      {"down-left", stroke(10, 0, 5, 5, 0, 10), 2},
      {"flat", stroke(0, 5, 5, 5, 10, 5), 0},
      {"bent back", stroke(0, 0, 12, 5, 10, 10), 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(hmcIsDiagonal(&r.s), r.expected);
  }
}

TEST(HmcSegment, Multiply) {
  const std::vector<uint16_t> down = {0, 0, 5, 5, 10, 10};
  const std::vector<uint16_t> up = {0, 10, 5, 5, 10, 0};
  EXPECT_EQ(hmcIsMultiply(down.data(), 3, up.data(), 3), 1);
  const std::vector<uint16_t> bar = {0, 0, 10, 0};
  const std::vector<uint16_t> farBar = {20, 5, 30, 5};  // right of and below the bar's right end
  EXPECT_EQ(hmcIsMultiply(bar.data(), 2, farBar.data(), 2), 0);
  EXPECT_EQ(hmcIsMultiply(down.data(), 0, up.data(), 3), 0);
}

}  // namespace
