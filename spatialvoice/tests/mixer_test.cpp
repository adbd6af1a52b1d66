// Tests of the channel mixer and the headroom shifts on a renderer record.
#include <gtest/gtest.h>

#include "sv_test_util.h"

#include <cmath>
#include <memory>

#include "vr2d_mixer.h"

namespace {

using svtest::StatePtr;

StatePtr makeState(int rate, int config) {
  StatePtr st(Auvira_2DVoiceRCSound_Init());
  st->rate = rate;
  st->chan->count = VR2D_BLOCK;
  st->chan->config = static_cast<SatChanConfig>(config);
  for (int i = 0; i < VR2D_BLOCK; ++i) {
    st->chan->left[i] = (i + 1) << 20;
    st->chan->right[i] = -(i + 3) * (1 << 19);
    st->chan->centre[i] = (100 - i) * (1 << 18);
    st->chan->surroundLeft[i] = (i * 7) << 17;
    st->chan->surroundRight[i] = -(i * 5) * (1 << 17);
  }
  return st;
}

// Each row: configuration, rate, and the weights (in real numbers) of L (or R), C, S1 and S2 in the
// left output and of R, C, S1, S2 in the right output. A bare term weighs 0x7FFFFFFF / 2^31.
TEST(ChannelMixer, EachConfigurationFoldsItsExtraChannelsWithItsWeights) {
  const double one = 2147483647.0 / 2147483648.0, k = 0x5A7EF9DA / 2147483648.0, h = 0x3FFFFFFF / 2147483648.0;
  struct Row {
    const char* name;
    int config, rate;
    double own, c, s1, s2Left, s2Right;
    bool unchanged;
  };
  const Row rows[] = {
      {"2 none", 2, 48000, 0, 0, 0, 0, 0, true},
      {"3 none (new renderer)", 3, 48000, 0, 0, 0, 0, 0, true},
      {"13 none", 13, 48000, 0, 0, 0, 0, 0, true},
      {"14 none (positioning layer)", 14, 96000, 0, 0, 0, 0, 0, true},
      {"4: 0.707 of S1 to both", 4, 48000, one, 0, k, 0, 0, false},
      {"8: 0.707 of C to both", 8, 48000, one, k, 0, 0, 0, false},
      {"9: 0.707 of C and S1 to both", 9, 48000, one, k, k, 0, 0, false},
      {"10 at 48000: none", 10, 48000, 0, 0, 0, 0, 0, true},
      {"10 at 96000: 0.707 own, 0.5 C and side", 10, 96000, k, h, 0, 0, 0, false},
      {"unknown value: none", 7, 48000, 0, 0, 0, 0, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StatePtr st = makeState(row.rate, row.config);
    StatePtr ref = makeState(row.rate, row.config);
    vr2d_mixer_proc(st.get());
    for (int i = 0; i < VR2D_BLOCK; ++i) {
      const Vexa2DVoiceRCChannel_t& in = *ref->chan;
      if (row.unchanged) {
        ASSERT_EQ(st->chan->left[i], in.left[i]);
        ASSERT_EQ(st->chan->right[i], in.right[i]);
        continue;
      }
      // Configuration 10 takes S1 into the left and S2 into the right output at weight h.
      const double sL = row.config == 10 ? h * in.surroundLeft[i] : row.s1 * in.surroundLeft[i];
      const double sR = row.config == 10 ? h * in.surroundRight[i] : row.s1 * in.surroundLeft[i];
      const double wantL = row.own * in.left[i] + row.c * in.centre[i] + sL;
      const double wantR = row.own * in.right[i] + row.c * in.centre[i] + sR;
      // The sum is truncated once: the result is its floor.
      ASSERT_EQ(st->chan->left[i], static_cast<int32_t>(std::floor(wantL))) << i;
      ASSERT_EQ(st->chan->right[i], static_cast<int32_t>(std::floor(wantR))) << i;
    }
  }
}

TEST(ChannelMixer, ConfigurationFiveUsesBothSurroundsAndAvoidsMostNegative) {
  StatePtr st = makeState(48000, 5);
  // (2^31 - 1)(-2^31) / 2^31 = -2^31 + 1, and 0.707 x -1 takes the floor of the sum to -2^31.
  st->chan->left[0] = INT32_MIN;
  st->chan->surroundLeft[0] = -1;
  StatePtr ref = makeState(48000, 5);
  vr2d_mixer_proc(st.get());
  const double k = 0x5A7EF9DA / 2147483648.0, one = 2147483647.0 / 2147483648.0;
  EXPECT_EQ(st->chan->left[0], INT32_MIN + 1);
  for (int i = 1; i < VR2D_BLOCK; ++i) {
    ASSERT_EQ(st->chan->right[i],
              static_cast<int32_t>(std::floor(one * ref->chan->right[i] + k * ref->chan->surroundRight[i])));
  }
}

TEST(Headroom, ShiftsLeftRightAndInConfigurationTenAllChannels) {
  StatePtr st = makeState(48000, 14), ref = makeState(48000, 14);
  vr2d_apply_headroom(st.get());
  EXPECT_EQ(st->chan->left[9], ref->chan->left[9] >> 3);
  EXPECT_EQ(st->chan->centre[9], ref->chan->centre[9]);
  vr2d_cmpns_headroom(st.get());
  EXPECT_EQ(st->chan->left[9], ref->chan->left[9]);   // low bits of these samples are zero

  StatePtr ten = makeState(48000, 10);
  vr2d_apply_headroom_arm(ten.get(), 2);
  EXPECT_EQ(ten->chan->surroundRight[9], ref->chan->surroundRight[9] >> 2);
  vr2d_cmpns_headroom_arm(ten.get(), 2);
  EXPECT_EQ(ten->chan->centre[9], ref->chan->centre[9]);
}

}  // namespace
