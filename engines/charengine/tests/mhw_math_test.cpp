// Square roots and the constant tables: each checked against a double-precision computation of the
// rule that defines it, and at a few entries against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "charengine/mhw_features.h"
#include "charengine/mhw_math.h"

namespace {

const double kPi = 3.14159265358979323846;
double rad(double degrees) { return degrees * kPi / 180.0; }

TEST(MhwMath, SquareRootTableIsRoundedRoot) {
  ASSERT_EQ(g_usSquareRootValueNum, 14400);
  for (uint32_t i = 0; i < 14400; ++i)
    ASSERT_EQ(g_pucSquareRootValueLUT[i], std::lround(std::sqrt(static_cast<double>(i)))) << i;
}

TEST(MhwMath, FastSqrtIsFloorOrOneAbove) {
  EXPECT_EQ(FastSqrt(0), 0);
  EXPECT_EQ(FastSqrt(1), 1);
  EXPECT_EQ(FastSqrt(3), 2);
  EXPECT_EQ(FastSqrt2(14399), 120);
  EXPECT_EQ(FastSqrt2(14400), FastSqrt(14400));
  for (uint64_t v = 1; v <= 0xFFFFFFFFull; v = v * 3 + 1) {
    const uint32_t floorRoot = static_cast<uint32_t>(std::floor(std::sqrt(static_cast<double>(v))));
    const uint16_t r = FastSqrt(static_cast<uint32_t>(v));
    EXPECT_TRUE(r == floorRoot || r == floorRoot + 1) << v << " gave " << r;
  }
}

TEST(MhwMath, ConstantTablesFollowTheirFormulas) {
  EXPECT_EQ(g_mhwDirectionWeight[0], 200);
  EXPECT_EQ(g_mhwDirectionWeight[22], 111);
  EXPECT_EQ(g_mhwDirectionWeight[44], 5);
  EXPECT_EQ(g_mhwDirectionWeight[45], 0);
  EXPECT_EQ(g_mhwSlope[0], 256);
  EXPECT_EQ(g_mhwSlope[1], 265);
  EXPECT_EQ(g_mhwSlope[44], 14666);
  for (int t = 0; t <= 45; ++t)
    EXPECT_EQ(g_mhwDirectionWeight[t], std::lround(200 * (std::cos(rad(t)) - std::sin(rad(t))))) << t;
  for (int k = 0; k <= 44; ++k) EXPECT_EQ(g_mhwSlope[k], std::lround(256 * std::tan(rad(45 + k)))) << k;
  for (int k = 0; k <= 65; ++k) {
    EXPECT_EQ(g_mhwSin[k], std::lround(65536 * std::sin(rad(k)))) << k;
    EXPECT_EQ(g_mhwCos[k], std::lround(65536 * std::cos(rad(k)))) << k;
  }
  // The blur mask is symmetric about its centre.
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      EXPECT_EQ(g_mhwBlurMask[i][j], g_mhwBlurMask[6 - i][j]);
      EXPECT_EQ(g_mhwBlurMask[i][j], g_mhwBlurMask[j][i]);
    }
  EXPECT_EQ(g_mhwBlurMask[3][3], 65536);
}

TEST(MhwMath, ExponentialAndSigmoidTablesFollowTheirFormulas) {
  for (int i = 0; i < 1020; ++i) ASSERT_EQ(g_pnExpLUT[i], std::lround(1000.0 * std::exp(i / 100.0))) << i;
  for (int i = 0; i < 4000; ++i)
    ASSERT_EQ(g_psSigmoidLUT[i], std::lround(1000.0 / (1.0 + std::exp(-i / 500.0)))) << i;
  // A few entries by hand: e^0, e^1 and e^10; the sigmoid's centre, its value at 1 and its top.
  EXPECT_EQ(g_pnExpLUT[0], 1000);
  EXPECT_EQ(g_pnExpLUT[100], 2718);
  EXPECT_EQ(g_pnExpLUT[1000], 22026466);
  EXPECT_EQ(g_psSigmoidLUT[0], 500);
  EXPECT_EQ(g_psSigmoidLUT[500], 731);
  EXPECT_EQ(g_psSigmoidLUT[3999], 1000);
}

}  // namespace
