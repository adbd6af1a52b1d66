// Tests of the polyphase all-pass rate conversion: sections, DC behaviour, lengths, saturation, odd
// lengths across calls, and a sine's frequency and level through halving and doubling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "spatialvoice/auvira_src.h"
#include "sv_test_util.h"

namespace {

std::vector<int16_t> constantFrames(int n, int16_t v) { return std::vector<int16_t>(2 * n, v); }

// Each section is an all-pass: a sine keeps its level (measured in double precision after settling).
TEST(AllPassSections, SectionsKeepTheLevel) {
  const int n = 4096;
  std::vector<int32_t> x(n), y(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<int32_t>(std::lround((1 << 20) * std::sin(0.3 * i)));
  struct Row {
    const char* name;
    void (*fn)(const int32_t*, int32_t*, int, const int16_t*, int32_t*);
    const int16_t* coef;
  };
  const Row rows[] = {{"first order", Auvira_SRC_all_Fs_ap_IIR1, D2coeff},
                      {"second order A", Auvira_SRC_all_Fs_ap_biquad, D2coeff + 2},
                      {"second order B", Auvira_SRC_all_Fs_ap_biquad, D2coeff + 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int32_t state[2] = {};
    row.fn(x.data(), y.data(), n, row.coef, state);
    std::vector<double> xd(x.begin(), x.end()), yd(y.begin(), y.end());
    EXPECT_NEAR(svtest::rms(yd, n / 2, n) / svtest::rms(xd, n / 2, n), 1.0, 1e-3);
  }
  EXPECT_EQ(D2ord[0], 3);
  EXPECT_EQ(D2ord[1], 2);
}

// Worked first steps of the first-order section (a = 763) on an impulse of 2^20:
// w0 = x, s = 4 w0, y0 = (0 >> 2) + ((4 w0 * 763) >> 16); y1 = (s >> 2) + ((4 w1 * 763) >> 16) with
// w1 = 0 + ((s * -763) >> 16).
TEST(AllPassSections, FirstOrderWorkedValues) {
  int32_t x[2] = {1 << 20, 0}, y[2];
  int32_t state[2] = {};
  Auvira_SRC_all_Fs_ap_IIR1(x, y, 2, D2coeff, state);
  const int64_t s0 = 4LL << 20;
  EXPECT_EQ(y[0], (s0 * 763) >> 16);
  const int64_t w1 = (s0 * -763) >> 16;
  EXPECT_EQ(y[1], (s0 >> 2) + ((4 * w1 * 763) >> 16));
  EXPECT_EQ(state[0], 4 * w1);
}

// A constant v converges to v - 1 in both directions; -32768 stays -32768 after saturation.
TEST(RateConversion, ConstantInputConverges) {
  for (int cls : {1, 2}) {
    for (int16_t v : {int16_t(1000), int16_t(-20000), int16_t(32767), int16_t(-32768)}) {
      SCOPED_TRACE(std::to_string(cls) + " " + std::to_string(v));
      Auvira_SRC_t src;
      DownSmpl2_Init(&src);
      const std::vector<int16_t> in = constantFrames(256, v);
      std::vector<int16_t> down(256 * 2), up(256 * 2);
      int m = 0;
      for (int block = 0; block < 20; ++block) m = DownSmpl2_polyphase(&src, down.data(), in.data(), 256, cls);
      ASSERT_EQ(m, 256 >> cls);
      const int16_t want = v == -32768 ? -32768 : static_cast<int16_t>(v - 1);
      EXPECT_EQ(down[2 * (m - 1)], want);
      EXPECT_EQ(down[2 * (m - 1) + 1], want);
      const std::vector<int16_t> narrow = constantFrames(256 >> cls, v);
      int k = 0;
      for (int block = 0; block < 20; ++block) k = UpSmpl2_polyphase(&src, up.data(), narrow.data(), 256 >> cls, cls);
      ASSERT_EQ(k, 256);
      EXPECT_EQ(up[2 * 255], want);
      EXPECT_EQ(up[2 * 254 + 1], want);
    }
  }
}

// A full-scale square wave overshoots in the filters: the output saturates rather than wrapping.
TEST(RateConversion, OvershootSaturates) {
  Auvira_SRC_t src;
  DownSmpl2_Init(&src);
  std::vector<int16_t> in(2 * 256), down(2 * 256), up(2 * 256);
  for (int i = 0; i < 256; ++i) in[2 * i] = in[2 * i + 1] = ((i / 16) % 2) ? -32768 : 32767;
  int most = 0, least = 0;
  for (int block = 0; block < 4; ++block) {
    const int m = DownSmpl2_polyphase(&src, down.data(), in.data(), 256, 1);
    UpSmpl2_polyphase(&src, up.data(), down.data(), m, 1);
    for (int i = 0; i < 2 * 256; ++i) {
      most = std::max<int>(most, up[i]);
      least = std::min<int>(least, up[i]);
      // No wrapped sample: a value far from the signal's sign at the middle of a half period.
    }
    for (int i = 0; i < 256; i += 32) EXPECT_GT(up[2 * (i + 10)], 0) << i;
  }
  EXPECT_EQ(most, 32767);
  EXPECT_EQ(least, -32768);
}

// Odd lengths: the decimator's parity and carry are kept per channel, so splitting a signal into calls
// of any lengths gives the same outputs as one call, and both channels stay in step.
TEST(RateConversion, OddLengthsAcrossCallsMatchOneCall) {
  const std::vector<int32_t> n = svtest::noise(2 * 240, 12000, 3);
  std::vector<int16_t> in(n.begin(), n.end());
  for (int i = 0; i < 240; ++i) in[2 * i + 1] = in[2 * i];   // right = left
  for (int cls : {1, 2}) {
    SCOPED_TRACE(cls);
    Auvira_SRC_t whole, split;
    DownSmpl2_Init(&whole);
    DownSmpl2_Init(&split);
    std::vector<int16_t> a(2 * 240), b;
    const int m = DownSmpl2_polyphase(&whole, a.data(), in.data(), 240, cls);
    a.resize(2 * m);
    int at = 0;
    for (int len : {1, 3, 7, 2, 5, 33, 101, 88}) {
      std::vector<int16_t> part(2 * 256);
      const int got = DownSmpl2_polyphase(&split, part.data(), in.data() + 2 * at, len, cls);
      b.insert(b.end(), part.begin(), part.begin() + 2 * got);
      at += len;
    }
    ASSERT_EQ(at, 240);
    EXPECT_EQ(b, a);
    for (size_t i = 0; i < b.size(); i += 2) ASSERT_EQ(b[i], b[i + 1]) << "channels in step at " << i;
  }
}

// Halving then doubling keeps a sine's frequency and level (below a quarter of the input rate for one
// stage, an eighth for two).
TEST(RateConversion, SineKeepsFrequencyAndLevel) {
  struct Row {
    int cls;
    double cycles;   // per input sample
  };
  for (const Row& row : {Row{1, 0.02}, Row{1, 0.15}, Row{2, 0.02}, Row{2, 0.07}}) {
    SCOPED_TRACE(std::to_string(row.cls) + " " + std::to_string(row.cycles));
    Auvira_SRC_t src;
    DownSmpl2_Init(&src);
    std::vector<double> out;
    for (int block = 0; block < 32; ++block) {
      std::vector<int16_t> in(2 * 256), down(2 * 256), up(2 * 256);
      for (int i = 0; i < 256; ++i)
        in[2 * i] = in[2 * i + 1] = static_cast<int16_t>(std::lround(20000 * std::sin(2 * M_PI * row.cycles * (block * 256 + i))));
      const int m = DownSmpl2_polyphase(&src, down.data(), in.data(), 256, row.cls);
      const int k = UpSmpl2_polyphase(&src, up.data(), down.data(), m, row.cls);
      ASSERT_EQ(k, 256);
      for (int i = 0; i < 256; ++i) out.push_back(up[2 * i]);
    }
    const size_t from = 4096;
    EXPECT_NEAR(20 * std::log10(svtest::rms(out, from, out.size()) / (20000 / std::sqrt(2.0))), 0.0, 0.1);
    EXPECT_NEAR(svtest::measuredCycles(out, from) / row.cycles, 1.0, 2e-3);
  }
}

}  // namespace
