// Tests of the output limiter: its window, unity behaviour at and below the threshold, gain above it,
// the look-back of each rate class, and a most-negative input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "sv_test_util.h"
#include "spatialvoice/vr2d_limiter.h"
#include "vr2d_tables.h"

namespace {

using svtest::StatePtr;

StatePtr makeLimiter(int rate) {
  StatePtr st(Auvira_2DVoiceRCSound_Init());
  st->rate = rate;
  st->chan->count = VR2D_BLOCK;
  vr2d_Table_init(st.get());
  vr2d_limiter_init(st.get());
  return st;
}

// Feeds the blocks (left = x, right = -x / 2) and returns the concatenated left output.
std::vector<int32_t> run(Vexa2DVoiceRC_t* st, const std::vector<int32_t>& x) {
  std::vector<int32_t> out;
  for (size_t b = 0; b + VR2D_BLOCK <= x.size(); b += VR2D_BLOCK) {
    for (int i = 0; i < VR2D_BLOCK; ++i) {
      st->chan->left[i] = x[b + i];
      st->chan->right[i] = -(x[b + i] / 2);
    }
    vr2d_limiter_proc(st);
    out.insert(out.end(), st->chan->left, st->chan->left + VR2D_BLOCK);
  }
  return out;
}

const int kRates[] = {16000, 22050, 24000, 32000, 44100, 48000, 64000, 88200, 96000};

TEST(LimiterWindow, HannShapeWithPairwiseSums) {
  const int16_t* w = vr2d_limiterWindow_Q15;
  EXPECT_EQ(w[0], 0);
  EXPECT_EQ(w[128], 32767);
  EXPECT_EQ(w[255], 1);
  for (int i = 0; i < 128; ++i) {
    const int sum = w[i] + w[i + 128];
    EXPECT_TRUE(sum == 32767 || sum == 32766) << i << ": " << sum;
    EXPECT_LE(w[i], w[i + 1]) << "rises to the middle";
    if (i > 0) {
      EXPECT_GE(w[127 + i], w[128 + i]) << "falls after it";
    }
    // Within a unit of sin^2 on the rising half (the last entry is pinned to end the frame at 1).
    if (i < 127) {
      EXPECT_NEAR(w[i], 32767 * std::pow(std::sin(M_PI * i / 256), 2), 1.0) << i;
    }
  }
}

// At or below the threshold a block passes one block late, scaled only by the two overlapping
// windows: (w[i] + w[i + 128]) / 32768, that is 1 - 1/32768 or 1 - 2/32768, each of the two windowed
// terms floored once after doubling (at most 2 units each).
TEST(Limiter, AtAndBelowThresholdPassesWithWindowGainOnly) {
  for (int rate : kRates) {
    SCOPED_TRACE(rate);
    StatePtr st = makeLimiter(rate);
    std::vector<int32_t> x = svtest::noise(VR2D_BLOCK * 8, VR2D_LIMITER_THRESHOLD, rate);
    x[VR2D_BLOCK * 3 + 17] = VR2D_LIMITER_THRESHOLD;      // exactly at the threshold
    x[VR2D_BLOCK * 5 + 200] = -VR2D_LIMITER_THRESHOLD;
    const std::vector<int32_t> out = run(st.get(), x);
    for (int i = 0; i < VR2D_BLOCK; ++i) ASSERT_EQ(out[i], 0) << "the first block after init is silence";
    const int16_t* w = vr2d_limiterWindow_Q15;
    for (size_t j = VR2D_BLOCK; j < out.size(); ++j) {
      const int32_t in = x[j - VR2D_BLOCK];
      const int i = static_cast<int>(j % VR2D_HALF);
      const double want = static_cast<double>(in) * (w[i] + w[i + VR2D_HALF]) / 32768.0;
      ASSERT_NEAR(out[j], want, 4.0) << j;
    }
  }
}

// Above the threshold every frame is gained so that its peak, and every peak in its look-back, is at
// most the threshold: a sustained sine at 4x full scale comes out at no more than full scale and,
// once the look-back only holds the sine's own peaks, close to it.
TEST(Limiter, AboveThresholdStaysBelowFullScale) {
  for (int rate : kRates) {
    SCOPED_TRACE(rate);
    StatePtr st = makeLimiter(rate);
    std::vector<int32_t> x(VR2D_BLOCK * 40);
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<int32_t>(4.0 * VR2D_LIMITER_THRESHOLD * std::sin(0.05 * i));
    const std::vector<int32_t> out = run(st.get(), x);
    int32_t most = 0;
    for (int32_t v : out) most = std::max(most, std::abs(v));
    EXPECT_LE(most, VR2D_LIMITER_THRESHOLD);
    EXPECT_GT(most, VR2D_LIMITER_THRESHOLD * 0.99);
  }
}

// A single spike over the threshold in a steady signal below it: the spike's two frames and every frame
// whose look-back still holds one of their peaks are reduced by one and the same gain; the next frame is
// back at unity at once. With look-back L that is min(L, 32) + 1 frames (the ring holds 32 peaks), so
// min(L, 32) + 2 output half-blocks are affected. A rate outside the table has look-back 0: no gain.
TEST(Limiter, LookBackOfEachRateClass) {
  struct Row {
    int rate, lookBack;
  };
  const Row rows[] = {{16000, 7},  {22050, 9},  {24000, 9},  {32000, 12}, {44100, 17},
                      {48000, 17}, {64000, 22}, {88200, 33}, {96000, 33}, {12345, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rate);
    StatePtr st = makeLimiter(row.rate);
    EXPECT_EQ(st->lookBack, row.lookBack);
    const int32_t level = 1 << 26;
    std::vector<int32_t> x(VR2D_BLOCK * 30, level);
    x[VR2D_BLOCK * 4 + 200] = 4 * VR2D_LIMITER_THRESHOLD;   // in frame B of block 4 and frame A of block 5
    const std::vector<int32_t> out = run(st.get(), x);
    // The middle sample of each output half-block weighs its two frames equally (w[64] ~ w[192]).
    int affected = 0;
    std::vector<int32_t> fullyGained;
    for (size_t half = 4; half < out.size() / VR2D_HALF; ++half) {
      const size_t j = half * VR2D_HALF + 64;
      if (j - VR2D_BLOCK == VR2D_BLOCK * 4 + 200) continue;
      if (out[j] < level * 0.99) {
        ++affected;
        fullyGained.push_back(out[j]);
      }
    }
    const int want = row.lookBack == 0 ? 0 : std::min(row.lookBack, 32) + 2;
    EXPECT_EQ(affected, want);
    if (want > 2) {
      // The first and last affected halves mix a gained and a unity frame; the others share one gain.
      const std::vector<int32_t> inner(fullyGained.begin() + 1, fullyGained.end() - 1);
      EXPECT_EQ(*std::min_element(inner.begin(), inner.end()), *std::max_element(inner.begin(), inner.end()));
      EXPECT_NEAR(inner[0], level / 4.0, level / 4.0 * 0.01);
    }
  }
}

// The peak of a frame holding the most negative sample cannot be taken as a 32-bit magnitude; it is
// taken as 2^31 - 1, and the frame still comes out within full scale.
TEST(Limiter, MostNegativeSampleIsLimited) {
  StatePtr st = makeLimiter(48000);
  std::vector<int32_t> x(VR2D_BLOCK * 4, 1000);
  x[VR2D_BLOCK + 10] = INT32_MIN;
  x[VR2D_BLOCK + 11] = INT32_MAX;
  const std::vector<int32_t> out = run(st.get(), x);
  for (int32_t v : out) EXPECT_LE(std::abs(static_cast<int64_t>(v)), VR2D_LIMITER_THRESHOLD);
  EXPECT_EQ(*std::max_element(st->peakRing, st->peakRing + VR2D_LIMITER_RING), INT32_MAX);
  EXPECT_LT(out[VR2D_BLOCK * 2 + 10], -(VR2D_LIMITER_THRESHOLD / 2));
}

}  // namespace
