// The contour editing operations on small hand-made contours.
#include "contour_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cubic_helpers.h"
#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"
#include "segment_helpers.h"

namespace {

using ContourEditingTest = EngineTest;

// Cubics as u16 values, closed by (0xFFFF, 0).
std::vector<uint16_t> contourOf(const std::vector<stPointCbe>& cubics) {
  std::vector<uint16_t> out;
  for (const stPointCbe& c : cubics) {
    for (const Point2us& p : c.pt) out.insert(out.end(), {p.x, p.y});
  }
  out.insert(out.end(), {0xFFFF, 0});
  return out;
}

// A rounded square from (100, 100) to (200, 200), starting at the top edge's middle and running
// clockwise on the y-down canvas.
std::vector<stPointCbe> roundedSquare() {
  return {cubic(150, 100, 190, 100, 200, 110, 200, 150), cubic(200, 150, 200, 190, 190, 200, 150, 200),
          cubic(150, 200, 110, 200, 100, 190, 100, 150), cubic(100, 150, 100, 110, 110, 100, 150, 100)};
}
std::vector<stPointCbe> reversed(std::vector<stPointCbe> cubics) {
  std::vector<stPointCbe> out(cubics.rbegin(), cubics.rend());
  for (stPointCbe& c : out) reverseCubicBezier(&c);
  return out;
}

TEST_F(ContourEditingTest, ExtremesAndOrientation) {
  std::vector<uint16_t> square = contourOf(roundedSquare());
  MostIndex most;
  GetLRBTMostPointIndex(&most, square.data());
  // Leftmost x = 100 first at (100, 190), point 10; rightmost (200, 110), point 2; topmost
  // (150, 100), point 0; bottommost (190, 200), point 6.
  EXPECT_EQ(most.left, 10);
  EXPECT_EQ(most.right, 2);
  EXPECT_EQ(most.top, 0);
  EXPECT_EQ(most.bottom, 6);
  // At point 10 the neighbours (110, 200) and (100, 150) give s = 10 x 0 + (-40)(-10) = 400.
  EXPECT_EQ(GetLoopOrderOfContour(&most, square.data()), 1);
  int index = -1;
  GetReasonableMostPointIdx(&index, &most, square.data());
  EXPECT_EQ(index, 10);
  GetLRBTBezierIndex(&most);
  EXPECT_EQ(most.left, 8);
  EXPECT_EQ(most.right, 0);
  EXPECT_EQ(most.bottom, 4);

  std::vector<uint16_t> back = contourOf(reversed(roundedSquare()));
  GetLRBTMostPointIndex(&most, back.data());
  EXPECT_EQ(GetLoopOrderOfContour(&most, back.data()), 2);

  const std::vector<stPointCbe> cubics = roundedSquare();
  EXPECT_EQ(GetLeftMostCPIdxInContour(cubics.data(), 4), 1) << "cubic 2 of the first three: 4 - 1 - 2";
  EXPECT_EQ(GetLeftMostCPIdxInContour(cubics.data(), 1), -1);

  int offset = -1;
  EXPECT_EQ(IsInterpolatingPoint(&offset, {200, 150}, square.data()), 0);
  EXPECT_EQ(offset, 8);
  EXPECT_EQ(IsInterpolatingPoint(&offset, {190, 100}, square.data()), 1) << "a control point, no cubic start";
}

TEST_F(ContourEditingTest, ReorderAndCopies) {
  std::vector<uint16_t> square = contourOf(roundedSquare());
  std::vector<uint8_t> flags(16);
  for (int i = 0; i < 16; ++i) flags[i] = uint8_t(i);
  ReorderContourBeginWithIdx(8, square.data(), flags.data());
  std::vector<stPointCbe> rotated = roundedSquare();
  std::rotate(rotated.begin(), rotated.begin() + 2, rotated.end());
  EXPECT_EQ(square, contourOf(rotated));
  EXPECT_EQ(flags[0], 8);
  EXPECT_EQ(flags[15], 7);
  EXPECT_EQ(cb_check_mempool_point(), 0u);

  // The split keeps every cubic whole: a copy, with a 0 flag byte per cubic.
  std::vector<uint16_t> copy(square.size(), 0xABCD);
  std::vector<uint8_t> cubicFlags(4, 0x5A);
  const Point2us cut[2] = {{0, 150}, {300, 150}};
  EXPECT_EQ(SplitContourAtInterpolatePoints(copy.data(), cubicFlags.data(), square.data(), cut, 1), 0);
  EXPECT_EQ(copy, square);
  EXPECT_EQ(cubicFlags, std::vector<uint8_t>(4, 0));

  // Boxes overlap only strictly in both directions.
  struct Row {
    BBox a, b;
    int overlap;
  } rows[] = {
      {{0, 10, 0, 10}, {5, 15, 5, 15}, 1},
      {{0, 10, 0, 10}, {10, 20, 0, 10}, 0},  // touching edges: the union is as wide as both
      {{0, 10, 0, 10}, {5, 15, 20, 30}, 0},
      {{0, 30, 0, 30}, {10, 20, 10, 20}, 1},  // one inside the other
  };
  for (const Row& row : rows) EXPECT_EQ(IsOverlapOfBoundingBox(&row.a, &row.b), row.overlap);
}

TEST_F(ContourEditingTest, ResamplingSplitsByControlLength) {
  // Legs of 10, 10, 10: three pieces, each the first 1 / (3 - k) of what is left. The rest is
  // truncated after every cut: after the first it is (10, 16, 23, 30), whose middle B(0.5) =
  // 19.6 ends the second piece at 19. A cubic with legs of 6 in all stays one piece.
  const stPointCbe in[2] = {cubic(0, 0, 10, 0, 20, 0, 30, 0), cubic(30, 0, 32, 0, 34, 0, 36, 0)};
  stPointCbe out[8];
  int count = 0;
  ResamplingContour(out, &count, in, 8);
  ASSERT_EQ(count, 4);
  expectCubic(out[0], cubic(0, 0, 3, 0, 6, 0, 10, 0));
  expectCubic(out[1], cubic(10, 0, 13, 0, 16, 0, 19, 0));
  expectCubic(out[2], cubic(19, 0, 23, 0, 26, 0, 30, 0));
  expectCubic(out[3], in[1]);
}

TEST_F(ContourEditingTest, MergeWalksTheOuterBoundary) {
  // Two squares drawn clockwise that meet at (200, 100) and (100, 200): the merge runs round A
  // and crosses to B's outer part at the first meeting point and back at the second.
  auto line = [](int x0, int y0, int x1, int y1) {
    return cubic(uint16_t(x0), uint16_t(y0), uint16_t(x0 + (x1 - x0) / 3), uint16_t(y0 + (y1 - y0) / 3),
                 uint16_t(x0 + 2 * (x1 - x0) / 3), uint16_t(y0 + 2 * (y1 - y0) / 3), uint16_t(x1), uint16_t(y1));
  };
  const std::vector<stPointCbe> a = {line(0, 0, 200, 0),     line(200, 0, 200, 100), line(200, 100, 200, 200),
                                     line(200, 200, 100, 200), line(100, 200, 0, 200), line(0, 200, 0, 0)};
  const std::vector<stPointCbe> b = {line(100, 100, 200, 100), line(200, 100, 300, 100), line(300, 100, 300, 300),
                                     line(300, 300, 100, 300), line(100, 300, 100, 200), line(100, 200, 100, 100)};
  std::vector<uint16_t> ca = contourOf(a), cb = contourOf(b);
  std::vector<uint16_t> out(200, 0xABCD);
  int position = 0;
  EXPECT_EQ(MergeTwoContours(out.data(), &position, ca.data(), cb.data(), nullptr, nullptr), 0);
  EXPECT_EQ(position, 8 * 4 + 1);
  out.resize(size_t(2 * position));
  EXPECT_EQ(out, contourOf({a[0], a[1], b[1], b[2], b[3], b[4], a[4], a[5]}));
}

TEST_F(ContourEditingTest, CrossingsAndOverlaps) {
  float x = 0, y = 0;
  EXPECT_EQ(IsInterpolateOfTwoLine(&x, &y, {0, 0}, {10, 10}, {0, 10}, {10, 0}), 1);
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_FLOAT_EQ(y, 5.0f);
  EXPECT_EQ(IsInterpolateOfTwoLine(&x, &y, {0, 0}, {10, 0}, {0, 5}, {10, 8}), 0) << "wholly above";
  CalInterpolatePoint(&x, &y, {0, 0}, {10, 0}, {0, 4}, {10, 4});
  EXPECT_FLOAT_EQ(x, 5.0f) << "parallel: the average of the four points";
  EXPECT_FLOAT_EQ(y, 2.0f);
  CalInterpolatePoint(&x, &y, {0, 0}, {0, 10}, {20, 5}, {30, 5});
  EXPECT_FLOAT_EQ(x, 20.0f) << "the crossing lies before b0: clamped to it";

  // A polyline cut by the vertical x = 45.
  const Point2us cutLine[2] = {{45, 0}, {45, 100}};
  Point2us tail[4] = {{0, 50}, {30, 50}, {60, 50}, {90, 50}};
  EXPECT_EQ(RemoveTailPartOfLinesByInterpolatedLine(tail, 4, cutLine), 3);
  EXPECT_TRUE(Near(tail[2], {45, 50}, 0));
  Point2us head[4] = {{0, 50}, {30, 50}, {60, 50}, {90, 50}};
  EXPECT_EQ(RemoveHeadPartOfLinesByInterpolatedLine(head, 4, cutLine), 3);
  EXPECT_TRUE(Near(head[0], {45, 50}, 0));
  EXPECT_TRUE(Near(head[2], {90, 50}, 0));
  const Point2us away[2] = {{200, 0}, {200, 100}};
  EXPECT_EQ(RemoveTailPartOfLinesByInterpolatedLine(tail, 3, away), 3);

  // Two crossing cubics: A along y = 100 and B down x = 145 cut each other's middle legs at
  // (145, 100). A keeps 3 points, B its last 3; with P = A's start and Q = B's end (145, 130),
  // d = (45, 30) and both become halves of the line P-Q.
  stPointCbe a = cubic(100, 100, 130, 100, 160, 100, 190, 100);
  stPointCbe b = cubic(145, 70, 145, 90, 145, 110, 145, 130);
  RemoveBezierOverlapPart(&a, &b);
  expectCubic(a, cubic(100, 100, 105, 103, 116, 111, 122, 115));
  expectCubic(b, cubic(122, 115, 128, 118, 139, 126, 145, 130));

  // Cubics whose polygons do not cross stay as they were.
  stPointCbe c = cubic(100, 100, 130, 100, 160, 100, 190, 100);
  stPointCbe d = cubic(300, 70, 300, 90, 300, 110, 300, 130);
  RemoveBezierOverlapPart(&c, &d);
  expectCubic(c, cubic(100, 100, 130, 100, 160, 100, 190, 100));
  expectCubic(d, cubic(300, 70, 300, 90, 300, 110, 300, 130));
}

}  // namespace
