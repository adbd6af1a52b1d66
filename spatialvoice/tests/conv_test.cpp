// Tests of the binaural block convolution through the renderer's plain functions: directions, the
// impulse response per ear, accuracy against the double-precision model, direction changes and sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "render_reference.h"
#include "sv_test_util.h"
#include "vr2d_conv.h"
#include "spatialvoice/vr2d_renderer.h"
#include "spatialvoice/vr2d_responses.h"
#include "vr2d_tables.h"

namespace {

using svtest::StatePtr;

// A renderer record configured as the positioning layer uses it: mode 2, channel configuration 14.
StatePtr makeRenderer(int rateCode) {
  StatePtr st(Auvira_2DVoiceRCSound_Init());
  Auvira_2DVoiceRCSound_SamplingRateConfig(st.get(), rateCode);
  Auvira_2DVoiceRCSound_ChannelConfig(st.get(), 14);
  Auvira_2DVoiceRCSound_ModeConfig(st.get(), 2);
  Auvira_2DVoiceRCSound_CenterGainConfig(st.get(), 0x7FFFFFFF);
  return st;
}

// Runs interleaved stereo frames in 256-frame calls, setting the angle of each block before it.
std::vector<int16_t> render(Vexa2DVoiceRC_t* st, const std::vector<int16_t>& in, const std::vector<int>& angles) {
  std::vector<int16_t> out(in.size());
  for (size_t b = 0; b * 256 * 2 < in.size(); ++b) {
    Auvira_2DVoiceRCSound_SetListenerLookAt(st, angles[std::min(b, angles.size() - 1)]);
    Auvira_2DVoiceRCSound_Exe(st, &in[b * 512], nullptr, nullptr, &out[b * 512], 256);
  }
  return out;
}

// Speech-like test signal: low-passed noise with a 4 Hz syllable envelope, left and right different.
std::vector<int16_t> speechLike(int frames, double peak, uint32_t seed) {
  const std::vector<int32_t> n = svtest::noise(2 * frames, 1 << 20, seed);
  std::vector<int16_t> out(2 * frames);
  double lpL = 0, lpR = 0;
  for (int i = 0; i < frames; ++i) {
    lpL = 0.85 * lpL + 0.15 * n[2 * i] / double(1 << 20);
    lpR = 0.85 * lpR + 0.15 * n[2 * i + 1] / double(1 << 20);
    const double env = 0.2 + 0.8 * std::pow(std::sin(M_PI * 4.0 * i / 48000.0), 2);
    out[2 * i] = static_cast<int16_t>(std::lround(peak * 3.0 * env * lpL));
    out[2 * i + 1] = static_cast<int16_t>(std::lround(peak * 3.0 * env * (0.7 * lpR + 0.3 * lpL)));
  }
  return out;
}

TEST(Directions, AnglesMapToTheirDirectionRowsAndWrap) {
  struct Row {
    int angle, dir;
  };
  // Worked values, the edges of neighbouring rows, and angles outside -180 ... 179 wrapped into it.
  const Row rows[] = {{-45, 3},  {0, 12},   {45, 21},   {-180, 37}, {179, 37}, {-178, 37}, {178, 37},
                      {-89, 0},  {-90, 25}, {90, 24},   {91, 49},   {-73, 0},  {-72, 1},   {-177, 36},
                      {180, 37}, {200, 33}, {-181, 37}, {540, 37},  {-360, 12}, {INT32_MAX, vr2d_direction_for_angle(INT32_MAX % 360 - 360)},
                      {INT32_MIN, vr2d_direction_for_angle(INT32_MIN % 360 + 360)}};
  for (const Row& row : rows) EXPECT_EQ(vr2d_direction_for_angle(row.angle), row.dir) << row.angle;
  std::vector<int> seen(50, 0);
  for (int a = -180; a < 180; ++a) seen[vr2d_direction_for_angle(a)]++;
  for (int d = 0; d < 50; ++d) EXPECT_GT(seen[d], 0) << d;
}

TEST(ResponseTables, CombinedSpectraFitSixteenBits) {
  // Direction spectrum plus room partition 0 (odd bins subtracted) must not wrap in 16 bits.
  const int16_t* h[2] = {hrirLEFT, hrirRGHT};
  const int16_t* b[2] = {brirLEFT_48k, brirRGHT_48k};
  for (int e = 0; e < 2; ++e) {
    for (int d = 0; d < 50; ++d) {
      for (int i = 0; i < 2 * 257; ++i) {
        const int k = i / 2;
        const int sum = (k % 2 == 0) ? b[e][i] + h[e][d * 514 + i] : b[e][i] - h[e][d * 514 + i];
        ASSERT_LE(std::abs(sum), 32767) << e << " " << d << " " << i;
      }
    }
  }
  // The response sits in the upper half of its frame: the lower half holds only quantisation leakage.
  const std::vector<double> f = svtest::tableFrame(hrirLEFT + 12 * 514);
  double lower = 0, upper = 0;
  for (int n = 0; n < 256; ++n) {
    lower += f[n] * f[n];
    upper += f[256 + n] * f[256 + n];
  }
  EXPECT_LT(lower, upper * 1e-6);
}

// The direction cross-fade's windows: sine-squared halves over the block that add to 2^31 - 2 at every
// index, the rising one reaching the full sum at the block's last sample.
TEST(ResponseTables, CrossFadeWindowsSumToFullScale) {
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(static_cast<int64_t>(vr2d_hanTab_L[i]) + vr2d_hanTab_R[i], 2147483646LL) << i;
    if (i > 0) {
      ASSERT_GT(vr2d_hanTab_L[i], vr2d_hanTab_L[i - 1]) << i;
    }
    ASSERT_NEAR(vr2d_hanTab_L[i] / 2147483646.0, std::pow(std::sin(M_PI * (i + 1) / 512), 2), 1e-9) << i;
  }
  EXPECT_EQ(vr2d_hanTab_L[255], 2147483646);
  EXPECT_EQ(vr2d_hanTab_R[255], 0);
}

// An impulse on both inputs at the start of the second block after a restart, the angle set before
// every block: each ear gives the direction's response, followed one block later by the room response,
// scaled by 1.27 and the windows' sum (and the limiter window), one renderer latency (512 frames) later.
TEST(BlockConvolution, ImpulseGivesDirectionThenRoom) {
  const svtest::ReferenceRenderer ref(16, VR2D_OUTPUT_GAIN_Q30 / 1073741824.0);
  for (int angle : {-45, 0, 60, 180}) {
    SCOPED_TRACE(angle);
    StatePtr st = makeRenderer(0);
    std::vector<int16_t> in(2 * 256 * 20, 0);
    const int amp = 16384;
    in[2 * 256] = in[2 * 256 + 1] = amp;
    const std::vector<int16_t> out = render(st.get(), in, {angle});
    const int dir = vr2d_direction_for_angle(angle);
    const double scale = amp * (VR2D_OUTPUT_GAIN_Q30 / 1073741824.0) * (2147483646.0 / 2147483648.0);
    for (int ear = 0; ear < 2; ++ear) {
      // Expected response: the direction's 256 taps, then the room's 14 segments.
      std::vector<double> want;
      for (int n = 0; n < 256; ++n) want.push_back(ref.hrirFrame(ear, dir)[256 + n]);
      for (int j = 0; j < 14; ++j)
        for (int n = 0; n < 256; ++n) want.push_back(ref.roomFrame(ear, j)[256 + n]);
      for (size_t m = 0; m < want.size() && 768 + m < out.size() / 2; ++m) {
        const double lim = (vr2d_limiterWindow_Q15[m % 128] + vr2d_limiterWindow_Q15[m % 128 + 128]) / 32768.0;
        ASSERT_NEAR(out[2 * (768 + m) + ear], std::floor(scale * want[m] * lim), 2.0) << "ear " << ear << " tap " << m;
      }
      for (int m = 0; m < 768; ++m) ASSERT_EQ(out[2 * m + ear], 0) << "nothing before the impulse";
    }
  }
}

// Against the double-precision model with the same tables, on speech-like noise at a level that keeps
// the limiter out: at least 60 dB signal-to-error ratio per ear, also across direction changes.
TEST(BlockConvolution, MatchesDoublePrecisionModel) {
  struct Row {
    const char* name;
    std::vector<int> angles;
  };
  const Row rows[] = {{"constant 30", {30}}, {"moving", {0, 0, 0, 10, 20, 30, 60, 90, 120, -150, -100, -30}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int blocks = 40;
    const std::vector<int16_t> in = speechLike(256 * blocks, 5000, 77);
    std::vector<int> angles(blocks), dirs(blocks);
    for (int b = 0; b < blocks; ++b) {
      angles[b] = row.angles[std::min<size_t>(b / 3, row.angles.size() - 1)];
      dirs[b] = vr2d_direction_for_angle(angles[b]);
    }
    StatePtr st = makeRenderer(0);
    const std::vector<int16_t> out = render(st.get(), in, angles);
    svtest::ReferenceRenderer ref(16, VR2D_OUTPUT_GAIN_Q30 / 1073741824.0);
    const std::vector<double> want = ref.stream(in, dirs);
    for (int ear = 0; ear < 2; ++ear) {
      std::vector<double> w, g;
      for (size_t i = 512; i < out.size() / 2; ++i) {
        w.push_back(want[2 * i + ear]);
        g.push_back(out[2 * i + ear] + 0.5);   // the final >> 13 floors
        ASSERT_LT(std::fabs(want[2 * i + ear]), 30000.0) << "the model does not limit";
      }
      EXPECT_GT(svtest::serDb(w, g), 60.0) << "ear " << ear;
      RecordProperty(std::string(row.name == rows[0].name ? "constant" : "moving") + "_ser_db_ear" + std::to_string(ear),
                     std::to_string(svtest::serDb(w, g)));
    }
  }
}

// An angle change between two blocks gives one block of cross-fade, then the new direction only: after
// it, the output is bit for bit that of a renderer that was at the new angle all along. The cross-fade
// makes no click: no sample-to-sample step larger than the larger of the two steady renderings'.
TEST(BlockConvolution, AngleChangeCrossFadesWithoutClick) {
  const int blocks = 24, change = 12;
  std::vector<int16_t> in(2 * 256 * blocks);
  for (int i = 0; i < 256 * blocks; ++i) in[2 * i] = in[2 * i + 1] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 700.0 * i / 48000));
  std::vector<int> moving(blocks, -60);
  for (int b = change; b < blocks; ++b) moving[b] = 75;
  StatePtr a = makeRenderer(0), b = makeRenderer(0), c = makeRenderer(0);
  const std::vector<int16_t> out = render(a.get(), in, moving);
  const std::vector<int16_t> atNew = render(b.get(), in, {75});
  const std::vector<int16_t> atOld = render(c.get(), in, {-60});
  // Block `change` is output 512 frames later; from the block after it on, the outputs agree.
  const size_t settled = 2 * (256 * (change + 1) + 512);
  EXPECT_TRUE(std::equal(out.begin() + settled, out.end(), atNew.begin() + settled));
  auto maxStep = [](const std::vector<int16_t>& x, size_t from, size_t to, int ear) {
    int most = 0;
    for (size_t i = from + 1; i < to; ++i) most = std::max(most, std::abs(x[2 * i + ear] - x[2 * (i - 1) + ear]));
    return most;
  };
  for (int ear = 0; ear < 2; ++ear) {
    const size_t from = 256 * 8 + 512, to = 256 * blocks;
    const int steady = std::max(maxStep(atNew, from, to, ear), maxStep(atOld, from, to, ear));
    EXPECT_LE(maxStep(out, from, to, ear), steady * 1.05 + 2) << "ear " << ear;
  }
}

// A positive angle places the voice to the listener's right (a negative one to the left).
TEST(BlockConvolution, PositiveAngleIsLouderInTheRightEar) {
  const std::vector<int16_t> in = speechLike(256 * 30, 2500, 5);
  for (int angle : {30, 60, 90, 135, -30, -90, -135}) {
    SCOPED_TRACE(angle);
    StatePtr st = makeRenderer(0);
    const std::vector<int16_t> out = render(st.get(), in, {angle});
    double el = 0, er = 0;
    for (size_t i = 1024; i < out.size() / 2; ++i) {
      el += double(out[2 * i]) * out[2 * i];
      er += double(out[2 * i + 1]) * out[2 * i + 1];
    }
    const double db = 10 * std::log10(er / el);
    if (angle > 0) {
      EXPECT_GT(db, 3.0);
    } else {
      EXPECT_LT(db, -3.0);
    }
  }
}

// At 16000 Hz (g = 8) only partitions 0 ... 6 of the room contribute: nothing is left 8 blocks after an
// impulse.
TEST(BlockConvolution, SixteenKiloHertzUsesSevenRoomPartitions) {
  StatePtr st = makeRenderer(5);
  EXPECT_EQ(st->rate, 16000);
  EXPECT_EQ(st->partitions, 8);
  std::vector<int16_t> in(2 * 256 * 16, 0);
  in[2 * 256] = in[2 * 256 + 1] = 16384;
  const std::vector<int16_t> out = render(st.get(), in, {0});
  double before = 0;
  for (size_t m = 768 + 256 * 6; m < 768 + 256 * 8; ++m) before += std::abs(out[2 * m]);
  EXPECT_GT(before, 0.0) << "partition 6 still sounds";
  for (size_t m = 768 + 256 * 8; m < out.size() / 2; ++m) ASSERT_EQ(out[2 * m], 0) << m;
}

}  // namespace
