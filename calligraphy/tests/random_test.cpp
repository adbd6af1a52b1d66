// The random generator: the sequence from seed 1, the uniform range and the Gaussian values.
#include <gtest/gtest.h>

#include <cmath>

#include "random.h"

namespace {

TEST(RandomTest, SequenceFromSeedOne) {
  // The classic portable generator (seed * 1103515245 + 12345, bits 16-30) from seed 1; the
  // first value is the worked one, 16,838 with the seed then 1,103,527,590.
  const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
  cb_srand(1);
  for (int value : expected) EXPECT_EQ(cb_rand(), value);
}

TEST(RandomTest, UniformValues) {
  cb_srand(1);
  EXPECT_DOUBLE_EQ(CbeGetUniformValue(10.0, 20.0), 10.0 + 10.0 * (16838 / 32767.0));
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(CbeGetUniformValue(3.5, 3.5), 3.5);
    const double u = CbeGetUniformValue(-2.0, 2.0);
    EXPECT_GE(u, -2.0);
    EXPECT_LE(u, 2.0);
  }
}

TEST(RandomTest, GaussianValuesAreFiniteWithTheirMoments) {
  // 40,000 draws pass the generator's zero many times; every value must still be finite, and the
  // sample mean and deviation must match within a few standard errors.
  cb_srand(7);
  const int n = 40000;
  double sum = 0.0, squares = 0.0;
  for (int i = 0; i < n; ++i) {
    const double g = CbeGetGaussValue(5.0, 2.0);
    ASSERT_TRUE(std::isfinite(g)) << "draw " << i;
    sum += g;
    squares += g * g;
  }
  const double mean = sum / n;
  const double deviation = std::sqrt(squares / n - mean * mean);
  EXPECT_NEAR(mean, 5.0, 0.05);
  EXPECT_NEAR(deviation, 2.0, 0.05);
}

}  // namespace
