// Hook removal and the closing extension point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "stroke_cleanup.h"

namespace {

constexpr uint16_t M = 0xFFFF;

void add(std::vector<uint16_t>* s, int x, int y) {
  s->push_back(static_cast<uint16_t>(x));
  s->push_back(static_cast<uint16_t>(y));
}

// A horizontal stroke from (100, 100) to (500, 100) every 5 pixels, with optional hooks: at the
// head it lands at (120, 120) and runs up-left to (100, 100); at the tail it runs back down-left
// from (500, 100) to (480, 120).
std::vector<uint16_t> hooked(bool head, bool tail) {
  std::vector<uint16_t> s;
  if (head) for (int k = 0; k < 5; ++k) add(&s, 120 - 4 * k, 120 - 4 * k);
  for (int x = 100; x <= 500; x += 5) add(&s, x, 100);
  if (tail) for (int k = 1; k <= 5; ++k) add(&s, 500 - 4 * k, 100 + 4 * k);
  return s;
}

TEST(StrokeCleanupTest, HooksAreCutAtTheirCorners) {
  const std::vector<uint16_t> clean = hooked(false, false);
  struct Row {
    const char* name;
    std::vector<uint16_t> stroke;
    std::vector<uint16_t> expected;
  };
  const std::vector<uint16_t> shortHook = {120, 120, 110, 110, 100, 100, 150, 100, 200, 100};
  const Row rows[] = {
      // Each hook's first 10 points walk 48.3 pixels but their chord is 20: the corner (100, 100)
      // or (500, 100) lies farthest from it.
      {"a hook at each end", hooked(true, true), clean},
      {"a hook at the head", hooked(true, false), clean},
      {"a hook at the tail", hooked(false, true), clean},
      {"a straight stroke", clean, clean},
      {"a stroke shorter than 256 pixels", shortHook, shortHook},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> in = row.stroke;
    in.insert(in.end(), {M, 0, M, 0});  // an extra marker between strokes is skipped
    in.insert(in.end(), {7, 7, M, 0});
    std::vector<uint16_t> out(in.size() + 16, 0xAAAA);
    uint16_t count = 0;
    ASSERT_EQ(CbeRemoveHookAtHeadAndTail(in.data(), static_cast<unsigned>(in.size() / 2), out.data(), &count), 0);
    std::vector<uint16_t> expected = row.expected;
    expected.insert(expected.end(), {M, 0, 7, 7, M, 0});
    EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + 2 * count), expected);
  }
}

TEST(StrokeCleanupTest, HookHelpers) {
  const uint16_t s[] = {0, 0, 3, 4, 6, 8, 9, 12};
  EXPECT_EQ(GetTotalLength(s, 4), 15);
  EXPECT_EQ(getPointNumLongerThanBefore(s, 4, 10.0f), 3) << "5 + 5 reaches 10 at the third point";
  EXPECT_EQ(getPointNumLongerThanAfter(s, 4, 10.0f), 3);
  EXPECT_EQ(getPointNumLongerThanBefore(s, 4, 100.0f), 4);
  EXPECT_EQ(getPointNumLongerThanBefore(s, 1, 1.0f), 1);
  EXPECT_EQ(checkHeadHook(s, 4, 4), -1) << "h covers the stroke";
  EXPECT_EQ(checkHeadHook(s, 4, 2), -1) << "h - 1 at most 1";
  EXPECT_EQ(checkHeadHook(s, 5, 4), -1) << "a straight run is no hook";

  uint16_t list[] = {1, 1, 2, 2, 3, 3, 4, 4};
  RemoveElementAt(list, 0, 1, 4);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[2], 4);
  uint16_t unchanged[] = {1, 1, 2, 2};
  RemoveElementAt(unchanged, 1, 1, 2);  // nothing follows last
  RemoveElementAt(unchanged, 1, 0, 2);  // out of order
  EXPECT_EQ(unchanged[2], 2);
  const uint16_t markers[] = {1, 1, 2, 2, M, 0, 3, 3};
  EXPECT_EQ(GetNxtPrefixFlagIdx(markers, 0, 4), 2u);
  EXPECT_EQ(GetNxtPrefixFlagIdx(markers, 3, 4), 4u);
}

TEST(StrokeCleanupTest, VectorsAndPolygonAngles) {
  float x = 0.0f, y = 0.0f;
  EXPECT_EQ(NormalizeVector2f(&x, &y), 0.0001f);
  EXPECT_EQ(x, 1.0f);
  x = 0.0f;
  y = 2.0f;
  EXPECT_EQ(NormalizeVector2f(&x, &y), 2.0f);
  RotateVector2f(&x, &y, 0.0f, 1.0f);  // a quarter turn: (0, 1) -> (-1, 0)
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, 0.0f);

  float angles[2], lengths[3], bisectors[4];
  const short straight[8] = {0, 0, 10, 0, 20, 0, 30, 0};
  EXPECT_FLOAT_EQ(GetRotateAngleAndLengthOfBezier(angles, lengths, bisectors, straight), 2.0f);
  EXPECT_EQ(angles[0], 0.0f);
  EXPECT_EQ(lengths[2], 10.0f);
  EXPECT_EQ(bisectors[2], 1.0f);
  // Right, then down (+y), then left: with the x component first the angles are measured from
  // the y axis, so each quarter turn reads as -pi/2.
  const short turning[8] = {0, 0, 10, 0, 10, 10, 0, 10};
  GetRotateAngleAndLengthOfBezier(angles, lengths, bisectors, turning);
  EXPECT_FLOAT_EQ(angles[0], -static_cast<float>(M_PI) / 2);
  EXPECT_FLOAT_EQ(std::fabs(angles[1]), static_cast<float>(M_PI) / 2);
}

TEST(StrokeCleanupTest, NearlyClosedStrokesGetAnExtensionPoint) {
  // Most of a circle of radius 50 about (200, 200), from the top clockwise, ending 8 pixels short
  // of its start; the last points run right and up.
  std::vector<uint16_t> loop;
  for (int k = 0; k <= 34; ++k) {
    const double a = -M_PI / 2 + 2 * M_PI * k / 36.0;
    add(&loop, static_cast<int>(200 + 50 * std::cos(a)), static_cast<int>(200 + 50 * std::sin(a)));
  }
  const int values = static_cast<int>(loop.size());
  loop.resize(loop.size() + 2, 0xAAAA);
  int newCount = 0;
  AddExtraPoints(loop.data(), values, &newCount, 100);
  ASSERT_EQ(newCount, values + 2);
  // 15 pixels on from the last point, turning further toward the start.
  const double ex = loop[values] - loop[values - 2], ey = loop[values + 1] - loop[values - 1];
  EXPECT_NEAR(std::hypot(ex, ey), 15.0, 1.5);
  EXPECT_GT(ex, 0.0);
  EXPECT_LE(ey, 0.0);

  // An open stroke gets nothing.
  std::vector<uint16_t> open = hooked(false, false);
  AddExtraPoints(open.data(), static_cast<int>(open.size()), &newCount, 100);
  EXPECT_EQ(newCount, static_cast<int>(open.size()));
}

}  // namespace
