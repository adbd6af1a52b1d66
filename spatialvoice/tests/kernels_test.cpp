// Tests of the second-order sections, packing and overlap helpers, the gain smoother, the table square
// root and the direct/ambient estimator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sv_test_util.h"
#include "vr2d_highrate.h"
#include "spatialvoice/vr2d_kernels.h"
#include "vr2d_tables.h"

namespace {

// Runs a sine of `cycles` per sample through the three sections starting at `first` and returns the
// steady-state gain in dB, measured in double precision.
double cascadeGainDb(int first, double cycles, int shiftedSections = 0) {
  const int n = 8192;
  std::vector<int32_t> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<int32_t>(std::lround((1 << 26) * std::sin(2 * M_PI * cycles * i)));
  std::vector<int32_t> y = x;
  int32_t state[3][4] = {};
  for (int s = 0; s < 3; ++s) {
    if (s < shiftedSections) {
      vr2d_df1_2nd_filtBuf_arm_coef16(y.data(), y.data(), vr2d_bandSplitCoef_Q30[first + s], state[s], n);
    } else {
      vr2d_df1_2nd_filtBuf(y.data(), y.data(), vr2d_bandSplitCoef_Q30[first + s], state[s], n, 1);
    }
  }
  std::vector<double> xd(x.begin(), x.end()), yd(y.begin(), y.end());
  return 20 * std::log10(svtest::rms(yd, n / 2, n) / svtest::rms(xd, n / 2, n));
}

// The cascades' shape: unity pass band, crossing near 0.22 of the rate (-3 dB at 0.2175 for the
// low-pass and 0.2216 for the high-pass), sixth-order stop bands.
TEST(SecondOrderSection, BandSplitCascadesPassStopAndCrossNearAQuarterOfTheRate) {
  struct Row {
    const char* name;
    int first;
    double cycles;
    double lowDb, highDb;
  };
  const Row rows[] = {
      {"low-pass pass band", 0, 0.05, -0.05, 0.05},
      {"low-pass edge", 0, 0.2175, -3.3, -2.7},
      {"low-pass stop band", 0, 0.40, -200, -40},
      {"high-pass pass band", 3, 0.40, -0.05, 0.05},
      {"high-pass edge", 3, 0.2216, -3.3, -2.7},
      {"high-pass stop band", 3, 0.05, -200, -40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double db = cascadeGainDb(row.first, row.cycles);
    EXPECT_GE(db, row.lowDb);
    EXPECT_LE(db, row.highDb);
  }
}

// Worked start of an impulse response through low-pass 1 with s = 1 (coefficients in Q30):
// y0 = b0 x >> 30, y1 = (b1 x - a1 y0) >> 30, y2 = (b2 x - a1 y1 - a2 y0) >> 30 for x = 2^28.
TEST(SecondOrderSection, ImpulseResponseFollowsTheDifferenceEquation) {
  const int32_t* c = vr2d_bandSplitCoef_Q30[0];
  int32_t in[3] = {1 << 28, 0, 0}, out[3];
  int32_t state[4] = {};
  vr2d_df1_2nd_filtBuf(in, out, c, state, 3, 1);
  const double x = 1 << 28;
  const long long y0 = static_cast<long long>(std::floor(c[0] * x / 1073741824.0));
  const long long y1 = static_cast<long long>(std::floor((c[1] * x - c[3] * static_cast<double>(y0)) / 1073741824.0));
  const long long y2 = static_cast<long long>(
      std::floor((c[2] * x - c[3] * static_cast<double>(y1) - c[4] * static_cast<double>(y0)) / 1073741824.0));
  EXPECT_EQ(out[0], y0);
  EXPECT_EQ(out[1], y1);
  EXPECT_EQ(out[2], y2);
  EXPECT_EQ(state[0], 0);   // x1: the last input
  EXPECT_EQ(state[2], out[2]);
  EXPECT_EQ(state[3], out[1]);

  // The Q30 forms are the same section; splitting a run in two keeps the state.
  std::vector<int32_t> sig = svtest::noise(64, 1 << 28, 5), a(64), b(64), d(64);
  int32_t s1[4] = {}, s2[4] = {}, s3[4] = {};
  vr2d_df1_2nd_filtBuf(sig.data(), a.data(), c, s1, 64, 1);
  vr2d_df1_2nd_filtBuf_arm(sig.data(), b.data(), c, s2, 32);
  vr2d_df1_2nd_filtBuf_neon(sig.data() + 32, b.data() + 32, c, s2, 32);
  vr2d_df1_2nd_filtBuf_neon(sig.data(), d.data(), c, s3, 64);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, d);
}

// The 16-bit-coefficient form keeps the response within the precision of 14-bit coefficients.
TEST(SecondOrderSection, SixteenBitCoefficientFormTracksTheFullForm) {
  EXPECT_NEAR(cascadeGainDb(0, 0.05, 3), 0.0, 0.1);
  EXPECT_NEAR(cascadeGainDb(3, 0.40, 3), 0.0, 0.1);
  EXPECT_LT(cascadeGainDb(0, 0.40, 3), -40.0);
}

TEST(Packing, GainAndWindowScalings) {
  // Each row: input sample, Q31 gain or window word, expected pair value ((x w) >> 37), worked by hand.
  struct Row {
    int32_t x, w, want;
  };
  const Row rows[] = {
      {1 << 28, 1 << 30, 1 << 21},        // 2^28 * 0.5 / 2^6
      {1 << 28, 0x7FFFFFFF, (1 << 22) - 1},  // almost exactly 2^-6: floor(2^22 - 2^-9)
      {-(1 << 28), 0x7FFFFFFF, -(1 << 22)},  // floor rounds toward minus infinity
      {-1, 1, -1},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x1FFFFFF},   // floor((2^31 - 1)^2 / 2^37)
  };
  for (const Row& row : rows) {
    std::vector<int32_t> a(256, row.x), b(256, -row.x), w(256, row.w), work(512), work2(512), work3(512);
    vr2d_fill_cpxbuf_ols_neon(a.data(), b.data(), work.data(), row.w);
    vr2d_fill_cpxbuf(a.data(), b.data(), work2.data(), w.data(), 256);
    vr2d_fill_cpxbuf_arm2(a.data(), b.data(), work3.data(), row.w, 256);
    EXPECT_EQ(work[0], row.want);
    EXPECT_EQ(work[511], static_cast<int32_t>((static_cast<int64_t>(-row.x) * row.w) >> 37));
    EXPECT_EQ(work2, work);
    EXPECT_EQ(work3, work);
  }
  // Without gain: >> 6; with the window's upper 16 bits and shift 38: ((x * w16) >> 16) >> 6.
  std::vector<int32_t> a(256, 1 << 28), b(256, -(1 << 20)), w(256, 1 << 30), work(512);
  vr2d_fill_cpxbuf_ols(a.data(), b.data(), work.data());
  EXPECT_EQ(work[0], 1 << 22);
  EXPECT_EQ(work[1], -(1 << 14));
  vr2d_fill_cpxbuf_16bit_arm(a.data(), b.data(), work.data(), w.data(), 38, 256);
  EXPECT_EQ(work[0], (1 << 26) >> 6);   // 2^28 * 2^14 >> 16 = 2^26
}

TEST(Overlap, SaveShuffleAndWindowedAdd) {
  std::vector<int32_t> buf(1024);
  for (int i = 0; i < 512; ++i) {
    buf[2 * i] = 1000 * i;
    buf[2 * i + 1] = -3 * i;
  }
  std::vector<int32_t> a(256), b(256), c(256), d(256);
  vr2d_overlabsave_neon(a.data(), b.data(), buf.data());
  vr2d_overlab_save(c.data(), d.data(), buf.data());
  EXPECT_EQ(a[5], 1000 * 261);
  EXPECT_EQ(b[5], -3 * 261);
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, d);
  vr2d_overlab_save_shuffle(a.data(), b.data(), buf.data());
  EXPECT_EQ(a[5], 1000 * 261 - 3 * 261);
  EXPECT_EQ(b[5], 1000 * 261 + 3 * 261);

  // A rectangular half-scale window (0.5 in Q31): out = saved + x/2, saved = upper half x/2.
  std::vector<int32_t> win(512, 1 << 30), saved1(256, 7), saved2(256, 9), out1(256), out2(256);
  vr2d_overlabadd(out1.data(), out2.data(), saved1.data(), saved2.data(), win.data(), buf.data());
  // Q31 products are (x w) >> 32 doubled, so x/2 loses its lowest bit: 2 floor(x / 4).
  auto half = [](int x) { return 2 * static_cast<int32_t>(std::floor(x / 4.0)); };
  EXPECT_EQ(out1[10], 7 + half(1000 * 10));
  EXPECT_EQ(out2[10], 9 + half(-3 * 10));
  EXPECT_EQ(saved1[10], half(1000 * 266));
  EXPECT_EQ(saved2[11], half(-3 * 267));
  std::vector<int32_t> s3(256, 7), o3(256);
  vr2d_overlabadd_16bit_asm(o3.data(), nullptr, s3.data(), nullptr, win.data(), buf.data());
  EXPECT_EQ(o3[10], out1[10]);
  EXPECT_EQ(s3[10], saved1[10]);
  vr2d_overlabadd_asm3(o3.data(), nullptr, s3.data(), nullptr, win.data(), buf.data());
  EXPECT_EQ(o3[10], saved1[10] + half(1000 * 10));

  std::vector<int32_t> x(8, 1), y(8, 2), z(8, 3), sum(8);
  make_surround(sum.data(), x.data(), y.data(), z.data(), 8);
  EXPECT_EQ(sum, std::vector<int32_t>(8, 6));
}

TEST(SquareRoot, TableRootIsAccurate) {
  // Linear interpolation between entries i and i + 1 errs by at most 1/(32 i^2) relative: below 8e-3 from
  // entry 2 on, below 1e-4 from entry 32 (1/64 of full scale) on.
  struct Row {
    int64_t from;
    double bound;
  };
  for (const Row& row : {Row{2 << 20, 8e-3}, Row{32 << 20, 1e-4}}) {
    double worst = 0;
    for (int64_t x = row.from; x < 0x7FFFFFFF; x += 99991) {
      const double want = std::sqrt(static_cast<double>(x) / 2147483648.0) * 2147483648.0;
      worst = std::max(worst, std::fabs(vr2d_fsqrt(static_cast<int32_t>(x)) - want) / want);
    }
    EXPECT_LT(worst, row.bound) << row.from;
  }
  EXPECT_EQ(vr2d_fsqrt(0), 0);
  EXPECT_EQ(vr2d_fsqrt(1 << 29), 1 << 30);   // sqrt(0.25) = 0.5
}

TEST(GainSmoother, ConvergesToTargetAndReportsPeak) {
  // k0 = 0.25, k1 = 0.75: the gain moves a quarter of the way to the target per sample.
  vr2d_CompGain_t par = {1 << 29, 3 << 29, 1 << 30, 0x7FFFFFFF, 0};
  std::vector<int32_t> left(256, 1 << 28), right(256, -(1 << 27));
  vr2d_Limiter_Apply_CompGain_arm(left.data(), right.data(), 256, &par);
  EXPECT_NEAR(par.gain, 1 << 30, 4);
  EXPECT_NEAR(left[255], 1 << 27, 4);
  EXPECT_NEAR(right[255], -(1 << 26), 4);
  // First sample: g = 0.25 * 0.5 + 0.75 * 1.0 = 0.875.
  EXPECT_NEAR(left[0], 0.875 * (1 << 28), 4);
  EXPECT_EQ(par.maxOut, left[0]);
}

TEST(DirectAmbient, TwoGainWriteScales) {
  // (a + b) * g1 * g2 * 2 / 2^64 with Q31 gains is the mean of a and b times both gains:
  // 2^29 * 0.5 * 0.5 = 2^27.
  std::vector<int32_t> a(4, 1 << 29), b(4, 1 << 29), out(4);
  vr2d_Write_cpxC_DAS_arm(out.data(), a.data(), b.data(), 2, 1 << 30, 1 << 30);
  EXPECT_EQ(out[0], 1 << 27);
  EXPECT_EQ(out[3], 1 << 27);
}

TEST(DirectAmbient, CoherentChannelsPassAndOneSidedPowerDiffers) {
  std::vector<int32_t> X = svtest::noise(514, 1 << 24, 41), Z(514, 0), Y(514);
  vr2d_DAS_t st;
  vr2d_das_init(&st, vr2d_bandEdgeTab_B, VR2D_BAND_EDGES_B);
  for (int frame = 0; frame < 60; ++frame) vr2d_direct_ambient_seperation_proc_arm(X.data(), X.data(), Y.data(), &st);
  // Identical channels are fully coherent: the gain is 1 and the output is level x the mean of the two.
  for (int band = 0; band < VR2D_BAND_EDGES_B - 1; ++band) EXPECT_GT(st.bandGain[band], 0x7FF00000) << band;
  const int k = vr2d_bandEdgeTab_B[20];
  EXPECT_NEAR(Y[2 * k], X[2 * k] * (vr2d_levelTab_Q31[20] / 2147483648.0), 4);
  EXPECT_NEAR(st.powerDiff, 0, 64);

  // Only the second channel carries power: the mean difference approaches +1; nothing is coherent.
  vr2d_das_init(&st, vr2d_bandEdgeTab_A, VR2D_BAND_EDGES_A);
  for (int frame = 0; frame < 60; ++frame) vr2d_direct_ambient_seperation_proc_arm(Z.data(), X.data(), Y.data(), &st);
  EXPECT_GT(st.powerDiff, 0x7FFFFFFF - 35 * 2);
  EXPECT_EQ(st.bandGain[10], 0);

  // Independent noise in the two channels, new every frame: coherence falls well below 1.
  vr2d_das_init(&st, vr2d_bandEdgeTab_A, VR2D_BAND_EDGES_A);
  for (int frame = 0; frame < 200; ++frame) {
    std::vector<int32_t> a = svtest::noise(514, 1 << 24, 1000 + frame), b = svtest::noise(514, 1 << 24, 5000 + frame);
    vr2d_direct_ambient_seperation_proc_arm(a.data(), b.data(), Y.data(), &st);
  }
  EXPECT_LT(st.bandGain[30], 0x7FFFFFFF / 2);
}

TEST(DirectAmbient, BandEdgeTablesRiseFromZeroTo257) {
  for (const auto& [tab, n] : {std::pair<const int32_t*, int>{vr2d_bandEdgeTab_A, VR2D_BAND_EDGES_A},
                               std::pair<const int32_t*, int>{vr2d_bandEdgeTab_B, VR2D_BAND_EDGES_B}}) {
    EXPECT_EQ(tab[0], 0);
    EXPECT_EQ(tab[n - 1], 257);
    for (int i = 1; i < n; ++i) EXPECT_GT(tab[i], tab[i - 1]);
  }
  EXPECT_EQ(vr2d_depTab.bandEdgesA, vr2d_bandEdgeTab_A);
  EXPECT_EQ(vr2d_depTab.sinTab[128], 0x7FFFFFFF);
}

}  // namespace
