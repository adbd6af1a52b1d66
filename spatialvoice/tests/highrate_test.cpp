// Tests of the high-rate band split: a sine split, decimated, interpolated and recombined keeps its
// frequency and level; the high band is delayed by 512 samples.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "sv_test_util.h"
#include "vr2d_highrate.h"

namespace {

// Runs `blocks` pairs of 512 samples of a sine (cycles per sample, amplitude 2^26) through split,
// high-band delay and recombination, with the low band passed through unrendered.
std::vector<double> splitAndMerge(double cycles, int pairs) {
  svtest::StatePtr st(Auvira_2DVoiceRCSound_Init());
  vr2d_highrate_reset(st.get());
  std::vector<double> out;
  for (int p = 0; p < pairs; ++p) {
    for (int i = 0; i < VR2D_FRAME; ++i) {
      const int32_t v = static_cast<int32_t>(std::lround((1 << 26) * std::sin(2 * M_PI * cycles * (p * VR2D_FRAME + i))));
      st->bandIn[0][i] = v;
      st->bandIn[1][i] = -v;
    }
    vr2d_splitBand(st.get(), st->bandIn[0], st->bandIn[1]);
    vr2d_doDelay_proc_high(st.get(), st->highBand[0], st->highBand[1], VR2D_FRAME);
    upSampleMixing(st.get());
    // The right channel carries the negated sine through its own filter states: it must mirror the left
    // up to the floors of the fixed-point arithmetic.
    for (int i = 0; i < VR2D_FRAME; ++i) {
      out.push_back(st->bandOut[0][i]);
      EXPECT_NEAR(st->bandOut[1][i], -st->bandOut[0][i], 64);
    }
  }
  return out;
}

// Sines well inside each band at the three rates that use the path (the coefficients are shared, so the
// response scales with the rate). Levels within 0.2 dB, frequencies within 0.1 %.
TEST(BandSplit, SineKeepsFrequencyAndLevel) {
  struct Row {
    const char* name;
    double hz, rate;
  };
  const Row rows[] = {
      {"96000 low band 4 kHz", 4000, 96000},   {"96000 low band 12 kHz", 12000, 96000},
      {"96000 high band 32 kHz", 32000, 96000}, {"88200 low band 8 kHz", 8000, 88200},
      {"88200 high band 30 kHz", 30000, 88200}, {"64000 low band 6 kHz", 6000, 64000},
      {"64000 high band 22 kHz", 22000, 64000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double cycles = row.hz / row.rate;
    const std::vector<double> out = splitAndMerge(cycles, 24);
    const size_t from = 4 * VR2D_FRAME;   // past the filters' and the delay line's start-up
    const double level = svtest::rms(out, from, out.size());
    EXPECT_NEAR(20 * std::log10(level / ((1 << 26) / std::sqrt(2.0))), 0.0, 0.2);
    EXPECT_NEAR(svtest::measuredCycles(out, from) / cycles, 1.0, 1e-3);
  }
}

// The high band leaves through the 512-sample delay line: an impulse in the high band only comes out
// 512 samples later; the delay line keeps its contents across a reset of the band buffers.
TEST(BandSplit, HighBandDelayIs512Samples) {
  svtest::StatePtr st(Auvira_2DVoiceRCSound_Init());
  std::vector<int32_t> l(VR2D_FRAME), r(VR2D_FRAME);
  l[3] = 1000;
  r[7] = -2000;
  vr2d_doDelay_proc_high(st.get(), l.data(), r.data(), VR2D_FRAME);
  EXPECT_EQ(l, std::vector<int32_t>(VR2D_FRAME, 0));
  vr2d_highrate_reset(st.get());
  std::vector<int32_t> l2(VR2D_FRAME), r2(VR2D_FRAME);
  vr2d_doDelay_proc_high(st.get(), l2.data(), r2.data(), 256);
  vr2d_doDelay_proc_high(st.get(), l2.data() + 256, r2.data() + 256, 256);
  EXPECT_EQ(l2[3], 1000);
  EXPECT_EQ(r2[7], -2000);
  EXPECT_EQ(st->delayPos, 0);
}

}  // namespace
