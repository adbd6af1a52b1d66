// Curve part of the Bezier toolkit: write-back rule, evaluation, lengths, sampling, tangents,
// splitting and trimming. Expected values are worked by hand from the control points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/coordinate.h"
#include "cubic_helpers.h"

namespace {

TEST(CoordinateTest, WriteBackRule) {
  struct Row {
    double value;
    uint16_t stored;
  };
  const Row rows[] = {{-0.5, 0},       {-70000.0, 0},     {0.0, 0},        {12.9, 12},
                      {65535.99, 65535}, {65536.0, 0},     {70000.7, 4464}, // 70000 - 65536
                      {std::numeric_limits<double>::quiet_NaN(), 0},
                      {std::numeric_limits<double>::infinity(), 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(CbeStoreCoordinate(row.value), row.stored);
  }
}

TEST(BezierCurveTest, EvaluationAndLengths) {
  EXPECT_FLOAT_EQ(CalBezierCoordinate(0.5f, 0.0f, 10.0f, 20.0f, 30.0f), 15.0f);
  EXPECT_FLOAT_EQ(CalBezierCoordinate(0.0f, 7.0f, 10.0f, 20.0f, 30.0f), 7.0f);

  // Legs 3-4-5, 0-6 and 8-6-10.
  const stPointCbe c = cubic(0, 0, 3, 4, 3, 10, 11, 16);
  float legs[3];
  calBezierLineLength(legs, &c);
  EXPECT_FLOAT_EQ(legs[0], 5.0f);
  EXPECT_FLOAT_EQ(legs[1], 6.0f);
  EXPECT_FLOAT_EQ(legs[2], 10.0f);
  EXPECT_FLOAT_EQ(calBezierLength(&c), 21.0f);

  // Evenly spaced on a line: the five chords add up to the line's length.
  EXPECT_DOUBLE_EQ(CalBezierLen(values(cubic(0, 0, 20, 0, 40, 0, 60, 0))), 60.0);
  // An arch: B(t) = (60 (3t^2 - 2t^3), 180 t (1 - t)) at t = 0, .2, ..., 1 gives the points
  // (0, 0), (6.24, 28.8), (21.12, 43.2), (38.88, 43.2), (53.76, 28.8), (60, 0); the chords are
  // 29.46834, 20.70687, 17.76, 20.70687, 29.46834, 118.11023 in all (the control polygon
  // would give 180).
  EXPECT_NEAR(CalBezierLen(values(cubic(0, 0, 0, 60, 60, 60, 60, 0))), 118.11023, 1e-4);
}

TEST(BezierCurveTest, ContourPointsRoundHalfUpAndSkipTheEnd) {
  // On a line from (0, 0) to (10, 0) with x(t) = 10 (3t^2 - 2t^3): length 10, so at step 20
  // n = trunc(10 * 20 / 20 + 0.5) = 10. x(i/10) + 0.5 truncated: 0.28, 1.04, 2.16, 3.52, 5,
  // 6.48, 7.84, 8.96, 9.72 give 0, 1, 2, 4, 5, 6, 8, 9, 10 after P0.
  const stPointCbe c = cubic(0, 7, 0, 7, 10, 7, 10, 7);
  uint16_t out[2 * 16];
  std::memset(out, 0xEE, sizeof out);
  uint16_t n = 0;
  EXPECT_EQ(CalContourPoint(values(c), 20, out, &n), 0);
  ASSERT_EQ(n, 10);
  const uint16_t expectedX[] = {0, 0, 1, 2, 4, 5, 6, 8, 9, 10};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(out[2 * i], expectedX[i]) << "point " << i;
    EXPECT_EQ(out[2 * i + 1], 7) << "point " << i;
  }
  EXPECT_EQ(out[20], 0xEEEE) << "nothing beyond the n points";

  // Step 0 asks for no samples rather than an unbounded number.
  n = 99;
  EXPECT_EQ(CalContourPoint(values(c), 0, out, &n), 0);
  EXPECT_EQ(n, 0);
  // A curve too short for one sample: 1 * 20 / 100 + 0.5 < 1.
  EXPECT_EQ(CbeContourSampleCount(values(cubic(0, 0, 0, 0, 1, 0, 1, 0)), 100), 0);
}

TEST(BezierCurveTest, TangentVectors) {
  stStrokeSegmentCbe segment{};
  const double t[4] = {0.0, 0.25, 0.75, 1.0};
  int16_t out[8];
  // Evenly spaced on a line: B'(t) = P3 - P0 everywhere.
  segment.bezier = cubic(0, 0, 10, 0, 20, 0, 30, 0);
  EXPECT_EQ(CalTangentVector(&segment, t, out), 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(out[2 * k], 30);
    EXPECT_EQ(out[2 * k + 1], 0);
  }
  // The arch: B'(0) = 3 (P1 - P0) = (0, 180); B'(.25) = 1.6875 (0, 60) + 1.125 (60, 0) +
  // 0.1875 (0, -60) = (67.5, 90); B'(.75) = (67.5, -90); B'(1) = 3 (P3 - P2) = (0, -180).
  segment.bezier = cubic(0, 0, 0, 60, 60, 60, 60, 0);
  CalTangentVector(&segment, t, out);
  const int16_t expected[8] = {0, 180, 67, 90, 67, -90, 0, -180};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(out[k], expected[k]) << k;
}

TEST(BezierCurveTest, SplitAtAParameter) {
  // De Casteljau at 0.5 of (0,0) (30,60) (90,60) (120,0): Q01 (15,30), Q12 (60,60), Q23 (105,30),
  // R0 (37.5,45), R1 (82.5,45), S (60,45).
  const stPointCbe source = cubic(0, 0, 30, 60, 90, 60, 120, 0);
  const stPointCbe front = cubic(0, 0, 15, 30, 37, 45, 60, 45);
  const stPointCbe back = cubic(60, 45, 82, 45, 105, 30, 120, 0);
  // The three splits differ in precision, in where they write and in how they name the part.
  enum Split { kInPlace, kToDest, kDivide };
  struct Row {
    const char* name;
    Split split;
    float t;
    int type;  // 1 front, 2 back (kDivide: keepFront = type == 1)
    stPointCbe expected;
  };
  const Row rows[] = {
      {"in place, front", kInPlace, 0.5f, 1, front},
      {"in place, back", kInPlace, 0.5f, 2, back},
      {"in place, other type unchanged", kInPlace, 0.5f, 3, source},
      {"in place, back from 0 is the whole", kInPlace, 0.0f, 2, source},
      {"in place, front to 1 is the whole", kInPlace, 1.0f, 1, source},
      {"to dest, front", kToDest, 0.5f, 1, front},
      {"to dest, back", kToDest, 0.5f, 2, back},
      {"divide, front", kDivide, 0.5f, 1, front},
      {"divide, back", kDivide, 0.5f, 2, back},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stPointCbe c = source;
    if (row.split == kInPlace) SplitCubieBezierCurve(row.t, &c, row.type);
    if (row.split == kToDest) SplitCubieBezierCurve2(&c, row.t, &source, row.type);
    if (row.split == kDivide) DivideBezier(row.t, values(c), row.type == 1 ? 1 : 0);
    expectCubic(c, row.expected);
  }

  // SplitCubieBezierCurve2 writes nothing for another type, and never changes its source.
  stPointCbe dest = cubic(1, 2, 3, 4, 5, 6, 7, 8);
  const stPointCbe untouched = dest;
  SplitCubieBezierCurve2(&dest, 0.5f, &source, 0);
  expectCubic(dest, untouched);
  expectCubic(source, cubic(0, 0, 30, 60, 90, 60, 120, 0));
}

TEST(BezierCurveTest, ShorteningCutsAShareOffOneEnd) {
  // Evenly spaced on a line, the parameter is proportional to x.
  const stPointCbe line = cubic(0, 9, 40, 9, 80, 9, 120, 9);
  struct Row {
    const char* name;
    bool atBack;
    double t;
    stPointCbe expected;
  };
  const Row rows[] = {
      {"back 0.25 keeps [0, 0.75]", true, 0.25, cubic(0, 9, 30, 9, 60, 9, 90, 9)},
      {"front 0.25 keeps [0.25, 1]", false, 0.25, cubic(30, 9, 60, 9, 90, 9, 120, 9)},
      {"back 1 collapses to P0", true, 1.0, cubic(0, 9, 0, 9, 0, 9, 0, 9)},
      {"front 1 collapses to P3", false, 1.0, cubic(120, 9, 120, 9, 120, 9, 120, 9)},
      {"back 3 clamps to 1", true, 3.0, cubic(0, 9, 0, 9, 0, 9, 0, 9)},
      {"front -1 clamps to 0", false, -1.0, line},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    stPointCbe dest{};
    const int result = row.atBack ? ShortenBezierCurveAtBack(values(line), values(dest), row.t)
                                  : ShortenBezierCurveAtFront(values(line), values(dest), row.t);
    EXPECT_EQ(result, 0);
    expectCubic(dest, row.expected);
  }
}

TEST(BezierCurveTest, CopyReverseAddAndJoin) {
  stPointCbe c = cubic(1, 2, 3, 4, 5, 6, 7, 8);
  reverseCubicBezier(&c);
  expectCubic(c, cubic(7, 8, 5, 6, 3, 4, 1, 2));
  stPointCbe copy{};
  CopyBezier(&copy, &c);
  expectCubic(copy, c);

  uint16_t out[24] = {};
  int position = 1;  // in points
  AddBezier(out, &position, &copy);
  EXPECT_EQ(position, 5);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 7);
  EXPECT_EQ(out[9], 2);
  EXPECT_EQ(out[10], 0);

  stPointCbe joint{};
  const stPointCbe a = cubic(0, 0, 1, 1, 2, 2, 10, 20);
  const stPointCbe b = cubic(30, 40, 0, 0, 0, 0, 0, 0);
  JointTwoBeziers(&joint, &a, &b);
  expectCubic(joint, cubic(10, 20, 10, 20, 30, 40, 30, 40));
}

}  // namespace
