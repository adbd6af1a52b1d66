// Integer angles, the segment-direction smoothness check and interval overlaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "symbol/hwr/hwr_math.h"
#include "symbol/hwr/last_error.h"

namespace {

using HWR::HWRMath;

TEST(HWRMathTest, CalcTangentValue) {
  struct Row {
    unsigned short a, b;
    short degrees;
  };
  const Row rows[] = {
      {10, 10, 45}, {0, 7, 90}, {7, 0, 0},
      {100, 1, 2},    // ratio 25,600 lies above the table's 43rd entry; the search never returns 44
      {1, 100, 88},
      {10, 9, 43},    // (10 << 8) / 9 = 284 equals no entry: 275 < 284 <= 284.3 gives k = 2
      {254, 127, 27}, // ratio 512: tan(63) = 1.963 -> 502 < 512 <= 525 (tan 64)
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.a << ", " << row.b);
    EXPECT_EQ(HWRMath::CalcTangentValue(row.a, row.b), row.degrees);
  }
  // Against the real angle over the engine's 1..254 sides: within a degree and a quarter (the table
  // step plus the truncated quotient) while the side ratio stays inside the table (below tan 88 =
  // 28.6), and held at 2 or 88 beyond it.
  for (int a = 1; a <= 254; a += 7)
    for (int b = 1; b <= 254; b += 5) {
      const double exact = std::atan2(double(b), double(a)) * 180 / M_PI;
      const short got = HWRMath::CalcTangentValue(a, b);
      if (std::max(a, b) < 28 * std::min(a, b)) {
        EXPECT_NEAR(got, exact, 1.25) << a << ", " << b;
      } else if (std::max(a, b) >= 29 * std::min(a, b)) {
        EXPECT_EQ(got, a > b ? 2 : 88) << a << ", " << b;
      }
    }
}

TEST(HWRMathTest, CalcTan2ValueByQuadrant) {
  struct Row {
    short dx, dy, degrees;
  };
  const Row rows[] = {
      {10, 10, 45}, {10, -10, -45}, {-10, 10, 135}, {-10, -10, -135},
      {0, 5, 90},   {0, -5, -90},   {-5, 0, 180},   {5, 0, 0},
      {0, 0, 45},  // a zero vector takes a == b
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
    EXPECT_EQ(HWRMath::CalcTan2Value(row.dx, row.dy), row.degrees);
  }
}

TEST(HWRMathTest, CheckCurveSmooth1) {
  // Directions: 0 (right), 45, 90 (up): turns of 45 degrees.
  const unsigned short bend[] = {0, 0, 10, 0, 20, 10, 20, 20};
  EXPECT_EQ(HWRMath::CheckCurveSmooth1(bend, 0, 3, 45), 100);
  EXPECT_EQ(HWRMath::CheckCurveSmooth1(bend, 0, 3, 44), -10);
  EXPECT_EQ(HWRMath::CheckCurveSmooth1(bend, 0, 1, 0), 200) << "one segment";
  EXPECT_EQ(HWRMath::CheckCurveSmooth1(bend, 2, 3, 0), 200);
  // Right then left (0 then 180) is a turn of 180; left then down-left (180 then -135) differs by 315
  // without wrapping.
  const unsigned short back[] = {10, 10, 20, 10, 10, 10, 0, 0};
  EXPECT_EQ(HWRMath::CheckCurveSmooth1(back, 0, 2, 179), -10);
  EXPECT_EQ(HWRMath::CheckCurveSmooth1(back, 0, 2, 180), 100);
  EXPECT_EQ(HWRMath::CheckCurveSmooth1(back, 1, 3, 314), -10);
}

TEST(HWRMathTest, CalcOvlpLen) {
  struct Row {
    const char* name;
    unsigned short a1, a2, b1, b2, overlap, span;
  };
  const Row rows[] = {
      {"touching", 0, 10, 10, 20, 0, 20},
      {"touching, other order", 10, 20, 0, 10, 0, 20},
      {"apart", 30, 40, 0, 5, 0, 40},
      {"overlapping", 0, 10, 5, 20, 5, 20},
      {"inside", 0, 30, 5, 10, 5, 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    unsigned short overlap = 999, span = 999;
    EXPECT_EQ(HWRMath::CalcOvlpLen(row.a1, row.a2, row.b1, row.b2, &overlap, &span), 100);
    EXPECT_EQ(overlap, row.overlap);
    EXPECT_EQ(span, row.span);
  }
  unsigned short overlap = 0, span = 0;
  HWR::LastError::SetErrorFunctionName("");
  EXPECT_EQ(HWRMath::CalcOvlpLen(10, 0, 0, 5, &overlap, &span), -10) << "reversed interval";
  EXPECT_STREQ(HWR::LastError::GetErrorFunctionName(), "HWRMath::CalcOvlpLen");
  EXPECT_EQ(HWRMath::CalcOvlpLen(0, 10, 0, 5, nullptr, &span), -10);
}

}  // namespace
