// The oil brush's curve helpers against values worked out by hand or from the curve's definition.
#include "penbrush/oilbrush2/curve_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Quill {
namespace {

TEST(CurveMath, QuadraticPointsAndSplitControlPoints) {
  const Vec2 p0(0, 0), c(2, 4), p2(4, 0);
  // B(0.5) = 0.25 P0 + 0.5 C + 0.25 P2.
  const Vec2 mid = calcQuadBezierPoint(p0, c, p2, 0.5f);
  EXPECT_FLOAT_EQ(mid.x, 2.0f);
  EXPECT_FLOAT_EQ(mid.y, 2.0f);
  // The part [0, t] with its control point passes through B(t / 2) at its own middle and ends at B(t).
  for (float t : {0.3f, 0.5f, 0.8f}) {
    SCOPED_TRACE(t);
    const Vec2 end = calcQuadBezierPoint(p0, c, p2, t);
    const Vec2 first = calcQuadBezierCtrlPoint(p0, c, p2, 0.0f, t);
    const Vec2 half = calcQuadBezierPoint(p0, first, end, 0.5f);
    const Vec2 expected = calcQuadBezierPoint(p0, c, p2, t / 2);
    EXPECT_NEAR(half.x, expected.x, 1e-5);
    EXPECT_NEAR(half.y, expected.y, 1e-5);
    const Vec2 second = calcQuadBezierCtrlPoint(p0, c, p2, t, 1.0f);
    const Vec2 half2 = calcQuadBezierPoint(end, second, p2, 0.5f);
    const Vec2 expected2 = calcQuadBezierPoint(p0, c, p2, (1 + t) / 2);
    EXPECT_NEAR(half2.x, expected2.x, 1e-5);
    EXPECT_NEAR(half2.y, expected2.y, 1e-5);
  }
}

TEST(CurveMath, StrokeDirectionIsTheTurnSign) {
  EXPECT_EQ(checkStrokeDirection({0, 0}, {1, 0}, {2, 1}), 1);    // turning towards +y
  EXPECT_EQ(checkStrokeDirection({0, 0}, {1, 0}, {2, -1}), -1);
  EXPECT_EQ(checkStrokeDirection({0, 0}, {1, 1}, {3, 3}), 0);    // collinear
}

TEST(CurveMath, SlerpEndsAndMiddle) {
  const Vec2 a(1, 0), b(0, 1);
  EXPECT_EQ(slerp(a, b, 0), a);
  EXPECT_EQ(slerp(a, b, 1), b);
  EXPECT_EQ(slerp(a, Vec2(1.0000001f, 0), 0.5f), Vec2(1.0000001f, 0)) << "equal within 1e-6 gives b";
  const Vec2 m = slerp(a, b, 0.5f);
  EXPECT_NEAR(m.x, std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(m.y, std::sqrt(0.5), 1e-6);
}

TEST(CurveMath, CubicRootsOfKnownPolynomials) {
  struct Row {
    const char* name;
    float a, b, c, d;
    std::vector<float> roots;  // sorted
  } rows[] = {
      {"(t-1)(t-2)(t-3): three real roots", 1, -6, 11, -6, {1, 2, 3}},
      {"(t+1)(t^2-t+2): one real root", 1, 0, 1, 2, {-1}},
      {"(t-2)^3: one triple root", 1, -6, 12, -8, {2}},
      {"t^2-3t+2: quadratic", 0, 1, -3, 2, {1, 2}},
      {"t^2+1: no real root", 0, 1, 0, 1, {}},
      {"2t-4: linear", 0, 0, 2, -4, {2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<float> roots = solveCubicEquation(row.a, row.b, row.c, row.d);
    std::sort(roots.begin(), roots.end());
    ASSERT_EQ(roots.size(), row.roots.size());
    for (size_t i = 0; i < roots.size(); ++i) EXPECT_NEAR(roots[i], row.roots[i], 2e-3);
  }
}

TEST(CurveMath, DividingParameterIsTheCurvePointNearestTheControlPoint) {
  // A symmetric curve is nearest to its control point in the middle.
  EXPECT_NEAR(calcDividingParameter({0, 0}, {2, 4}, {4, 0}), 0.5f, 1e-4);
  // Otherwise check against a dense search of |B(t) - C|.
  const Vec2 p0(0, 0), c(1, 3), p2(6, 1);
  float bestT = 0, best = 1e9f;
  for (int i = 0; i <= 10000; ++i) {
    const float t = i / 10000.0f;
    const float d = getLength(calcQuadBezierPoint(p0, c, p2, t) - c);
    if (d < best) best = d, bestT = t;
  }
  EXPECT_NEAR(calcDividingParameter(p0, c, p2), bestT, 2e-3);
}

TEST(CurveMath, SegmentCountGrowsWithLengthAndTurning) {
  struct Row {
    const char* name;
    float distance, cosine;
    int expected;
  } rows[] = {
      {"short and straight", 10, 1, 1},
      {"95 long: 3 by length", 95, 1, 3},
      {"half turn: 6 pi", 0, -1, 18},
      {"long: at most 20", 700, 1, 20},
      {"cosine a rounding above 1 counts no angle", 65, 1.0000001f, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(calcSegmentsNumber(row.distance, row.cosine), row.expected);
  }
}

TEST(CurveMath, SegmentCrossings) {
  Vec4 x;
  // The diagonals of a 2 x 2 square cross in the middle.
  EXPECT_FLOAT_EQ(checkIntersectLine({0, 0, 0, 0}, {2, 2, 0, 0}, {0, 2, 0, 0}, {2, 0, 0, 0}, &x), 0.5f);
  EXPECT_FLOAT_EQ(x.x, 1.0f);
  EXPECT_FLOAT_EQ(x.y, 1.0f);
  // AB along y = 1 crosses CD (from (1, 0) to (1, 4)) a quarter of the way from C.
  EXPECT_FLOAT_EQ(checkIntersectLine({0, 1, 0, 0}, {3, 1, 0, 0}, {1, 0, 0, 0}, {1, 4, 0, 0}, &x), 0.25f);
  // Apart, and parallel: no crossing.
  EXPECT_EQ(checkIntersectLine({0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 2, 0, 0}, &x), 0.0f);
  EXPECT_EQ(checkIntersectLine({0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, &x), 0.0f);
}

}  // namespace
}  // namespace Quill
