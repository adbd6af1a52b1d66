// Tests of the 512-point transform pair and its tables against a double-precision DFT computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sv_test_util.h"
#include "spatialvoice/vr2d_kernels.h"
#include "vr2d_tables.h"

using svtest::cd;

namespace {

unsigned reverse(unsigned v, int bits) {
  unsigned r = 0;
  for (int b = 0; b < bits; ++b) r |= ((v >> b) & 1u) << (bits - 1 - b);
  return r;
}

int log2i(int n) {
  int b = 0;
  while ((1 << b) < n) ++b;
  return b;
}

// Interleaved int32 pairs as complex doubles and back.
std::vector<cd> toComplex(const std::vector<int32_t>& v) {
  std::vector<cd> out(v.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = cd(v[2 * i], v[2 * i + 1]);
  return out;
}

// Flattens complex values to (re, im, re, im, ...) so that serDb compares both parts.
std::vector<double> flat(const std::vector<cd>& v) {
  std::vector<double> out;
  for (const cd& c : v) {
    out.push_back(c.real());
    out.push_back(c.imag());
  }
  return out;
}

TEST(TransformTables, TwiddlesAreBitReversedQ15) {
  // Worked values: entry 0 is (32767, 0), entry 1 (0, 32767), entry 2 (23169, 23169).
  EXPECT_EQ(vr2d_twiddle_Q15[0], 32767);
  EXPECT_EQ(vr2d_twiddle_Q15[1], 0);
  EXPECT_EQ(vr2d_twiddle_Q15[2], 0);
  EXPECT_EQ(vr2d_twiddle_Q15[3], 32767);
  EXPECT_EQ(vr2d_twiddle_Q15[4], 23169);
  EXPECT_EQ(vr2d_twiddle_Q15[5], 23169);
  for (unsigned g = 0; g < 256; ++g) {
    const double th = 2.0 * M_PI * reverse(g, 8) / 512.0;
    ASSERT_EQ(vr2d_twiddle_Q15[2 * g], static_cast<int>(std::trunc(32767.0 * std::cos(th)))) << g;
    ASSERT_EQ(vr2d_twiddle_Q15[2 * g + 1], static_cast<int>(std::trunc(32767.0 * std::sin(th)))) << g;
  }
}

TEST(TransformTables, BitReversalPairsAndBothPermutationsAgree) {
  // Of 512 indices, 32 are their own 9-bit reversal (palindromes): (512 - 32) / 2 = 240 pairs.
  int last = -1;
  for (int p = 0; p < 240; ++p) {
    const int i = vr2d_bit_rev_table[2 * p], j = vr2d_bit_rev_table[2 * p + 1];
    EXPECT_LT(i, j);
    EXPECT_GT(i, last);
    EXPECT_EQ(static_cast<unsigned>(j), reverse(i, 9));
    last = i;
  }
  for (int n : {1, 2, 4, 8, 64, 512}) {
    SCOPED_TRACE(n);
    std::vector<int32_t> counting(2 * n), tabled(2 * 512);
    for (int i = 0; i < 2 * n; ++i) counting[i] = i;
    vr2d_bit_rev(counting.data(), n);
    for (int i = 0; i < n; ++i) {
      const int src = n <= 2 ? i : static_cast<int>(reverse(i, log2i(n)));
      ASSERT_EQ(counting[2 * i], 2 * src);
      ASSERT_EQ(counting[2 * i + 1], 2 * src + 1);
    }
    if (n == 512) {
      for (int i = 0; i < 1024; ++i) tabled[i] = i;
      vr2d_bit_rev_arm(tabled.data(), 0, nullptr);
      EXPECT_EQ(tabled, counting);
    }
  }
}

// The forward and inverse stages on sizes up to the 512 the convolution uses. The truncated Q15
// twiddles (gain 32767/32768 per stage) bound the accuracy: about 73 to 82 dB measured, 70 dB required.
TEST(Transform, ForwardAndInverseMatchDoubleDft) {
  for (int n : {8, 64, 256, 512}) {
    SCOPED_TRACE(n);
    // Amplitude such that n summed values cannot leave 31 bits.
    const int32_t amp = (1 << 30) / n;
    std::vector<int32_t> x = svtest::noise(2 * n, amp, 7 + n);

    std::vector<int32_t> fwd = x;
    vr2d_fft_radix2_dit_sp(fwd.data(), n, vr2d_twiddle_Q15);
    vr2d_bit_rev(fwd.data(), n);
    const std::vector<cd> wantF = svtest::dft(toComplex(x), -1);
    const double serF = svtest::serDb(flat(wantF), flat(toComplex(fwd)));
    EXPECT_GT(serF, 70.0);

    std::vector<int32_t> inv = x;
    vr2d_bit_rev(inv.data(), n);
    vr2d_ifft_radix2_dif_sp(inv.data(), n, vr2d_twiddle_Q15);
    const std::vector<cd> wantI = svtest::dft(toComplex(x), +1);
    EXPECT_GT(svtest::serDb(flat(wantI), flat(toComplex(inv))), 70.0);

    // Every exported form computes the same.
    std::vector<int32_t> a = x, b = x;
    vr2d_fft_radix2_dit_sp_arm(a.data(), n, vr2d_twiddle_Q15);
    vr2d_fft_radix2_dit_sp_neon(b.data(), n, vr2d_twiddle_Q15);
    vr2d_bit_rev(a.data(), n);
    vr2d_bit_rev(b.data(), n);
    EXPECT_EQ(a, fwd);
    EXPECT_EQ(b, fwd);
  }
}

struct OlsBuffers {
  std::vector<int32_t> A = std::vector<int32_t>(1024), B = std::vector<int32_t>(1024);
  std::vector<int32_t> work = std::vector<int32_t>(1024);
};

// block_fft_ols: two real 256-sample blocks, zero-padded, scaled by 2^-6 (0x7FFFFFFF >> 37).
TEST(Transform, BlockForwardGivesBothRealSpectra) {
  const std::vector<int32_t> a = svtest::noise(256, 1 << 28, 1), b = svtest::noise(256, 1 << 28, 2);
  OlsBuffers buf;
  block_fft_ols(a.data(), b.data(), buf.A.data(), buf.B.data(), &vr2d_depTab, buf.work.data());
  for (int which = 0; which < 2; ++which) {
    const std::vector<int32_t>& sig = which ? b : a;
    std::vector<cd> padded(512);
    for (int i = 0; i < 256; ++i) padded[i] = sig[i] * (0x7FFFFFFF / 137438953472.0);
    std::vector<cd> want = svtest::dft(padded, -1);
    want.resize(257);
    std::vector<int32_t> got(which ? buf.B : buf.A);
    got.resize(2 * 257);
    EXPECT_GT(svtest::serDb(flat(want), flat(toComplex(got))), 70.0) << which;
    EXPECT_EQ(got[1], 0);
    EXPECT_EQ(got[2 * 256 + 1], 0);
  }
}

// block_ifft_ols: spectra >> 3, unnormalised inverse, upper half of the frame.
TEST(Transform, BlockInverseGivesUpperHalfOfBothSignals) {
  // Spectra of real 512-sample frames at a level the renderer's accumulators reach.
  std::vector<int32_t> fa = svtest::noise(512, 1 << 22, 3), fb = svtest::noise(512, 1 << 22, 4);
  OlsBuffers buf;
  std::vector<cd> freqA(512), freqB(512);
  for (int i = 0; i < 512; ++i) {
    freqA[i] = fa[i];
    freqB[i] = fb[i];
  }
  freqA = svtest::dft(freqA, -1);
  freqB = svtest::dft(freqB, -1);
  for (int k = 0; k <= 256; ++k) {
    // Scale so that the inverse (gain 512 / 8) returns frames of about 2^25.
    buf.A[2 * k] = static_cast<int32_t>(std::lround(freqA[k].real() / 8));
    buf.A[2 * k + 1] = static_cast<int32_t>(std::lround(freqA[k].imag() / 8));
    buf.B[2 * k] = static_cast<int32_t>(std::lround(freqB[k].real() / 8));
    buf.B[2 * k + 1] = static_cast<int32_t>(std::lround(freqB[k].imag() / 8));
  }
  // The reference inverse works on the same (rounded) spectra, >> 3 taken exactly.
  std::vector<cd> refA(512), refB(512);
  for (int k = 0; k <= 256; ++k) {
    refA[k] = cd(buf.A[2 * k] >> 3, buf.A[2 * k + 1] >> 3);
    refB[k] = cd(buf.B[2 * k] >> 3, buf.B[2 * k + 1] >> 3);
    if (k > 0 && k < 256) {
      refA[512 - k] = std::conj(refA[k]);
      refB[512 - k] = std::conj(refB[k]);
    }
  }
  refA = svtest::dft(refA, +1);
  refB = svtest::dft(refB, +1);
  std::vector<int32_t> a(256), b(256);
  block_ifft_ols(a.data(), b.data(), buf.A.data(), buf.B.data(), &vr2d_depTab, buf.work.data());
  std::vector<double> wantA, wantB, gotA, gotB;
  for (int i = 0; i < 256; ++i) {
    wantA.push_back(refA[256 + i].real());
    wantB.push_back(refB[256 + i].real());
    gotA.push_back(a[i]);
    gotB.push_back(b[i]);
  }
  EXPECT_GT(svtest::serDb(wantA, gotA), 70.0);
  EXPECT_GT(svtest::serDb(wantB, gotB), 70.0);
}

// The scalings 2^-6, 2^-3 and 512 cancel: a filter of 8192 (1.0 in Q13) in every bin, shifted by 256
// samples so that the block lands in the half the overlap-save keeps, returns the input. Eighteen
// stages of twiddle gain leave about 67 dB; 64 dB required.
TEST(Transform, UnityFilterReturnsTheInput) {
  const std::vector<int32_t> a = svtest::noise(256, 1 << 28, 11), b = svtest::noise(256, 1 << 27, 12);
  OlsBuffers in, acc;
  block_fft_ols(a.data(), b.data(), in.A.data(), in.B.data(), &vr2d_depTab, in.work.data());
  std::vector<int16_t> unity(2 * 257);
  for (int k = 0; k <= 256; ++k) unity[2 * k] = 8192;
  block_conv_inner_single(unity.data(), in.A.data(), acc.A.data(), 257);
  block_conv_inner_single_neon_new(unity.data(), in.B.data(), acc.B.data(), 257);
  EXPECT_TRUE(std::equal(acc.A.begin(), acc.A.begin() + 514, in.A.begin()));
  Delay_256sample(acc.A.data());
  Delay_256sample(acc.B.data());
  std::vector<int32_t> outA(256), outB(256);
  block_ifft_ols(outA.data(), outB.data(), acc.A.data(), acc.B.data(), &vr2d_depTab, acc.work.data());
  std::vector<double> wa(a.begin(), a.end()), wb(b.begin(), b.end());
  std::vector<double> ga(outA.begin(), outA.end()), gb(outB.begin(), outB.end());
  EXPECT_GT(svtest::serDb(wa, ga), 64.0);
  EXPECT_GT(svtest::serDb(wb, gb), 64.0);
}

TEST(Transform, SplitAndPackFormsAgree) {
  std::vector<int32_t> Z = svtest::noise(1024, 1 << 29, 21);
  std::vector<int32_t> A1(1024), B1(1024), A2(1024), B2(1024);
  vr2d_doubleDFT(A1.data(), B1.data(), Z.data());
  vr2d_doubleDFT_arm(A2.data(), B2.data(), Z.data());
  EXPECT_EQ(A1, A2);
  EXPECT_EQ(B1, B2);
  std::vector<int32_t> inPlace = Z, B3(1024);
  vr2d_doubleDFT_neon(inPlace.data(), B3.data());
  EXPECT_TRUE(std::equal(A1.begin(), A1.begin() + 514, inPlace.begin()));
  EXPECT_TRUE(std::equal(B1.begin(), B1.begin() + 514, B3.begin()));

  // Packing the split halves restores Z up to the halving's lowest bit.
  std::vector<int32_t> packed = A1;
  vr2d_doubleIDFT_neon(packed.data(), B1.data());
  for (int i = 2; i < 1024; ++i) {
    if (i == 512 || i == 513) continue;   // the Nyquist pair is copied, not halved
    ASSERT_NEAR(packed[i], Z[i], 1) << i;
  }
  std::vector<int32_t> p2 = A1, p3 = A1;
  vr2d_doubleIDFT(p2.data(), B1.data());
  vr2d_doubleIDFT_arm(p3.data(), B1.data());
  EXPECT_EQ(p2, packed);
  EXPECT_EQ(p3, packed);
}

TEST(Transform, ConjugateCompletionAndShift) {
  std::vector<int32_t> A = svtest::noise(1024, 1 << 30, 31), B = svtest::noise(1024, 1 << 30, 32);
  const std::vector<int32_t> A0 = A, B0 = B;
  vr2d_get_cpx_conj2(A.data(), B.data());
  for (int k = 0; k <= 256; ++k) {
    ASSERT_EQ(A[2 * k], A0[2 * k] >> 3);
    ASSERT_EQ(B[2 * k + 1], B0[2 * k + 1] >> 3);
  }
  for (int k = 257; k < 512; ++k) {
    ASSERT_EQ(A[2 * k], A[2 * (512 - k)]);
    ASSERT_EQ(A[2 * k + 1], -A[2 * (512 - k) + 1]);
    ASSERT_EQ(B[2 * k + 1], -B[2 * (512 - k) + 1]);
  }
  // The three-spectrum form shifts all three and completes only the first.
  std::vector<int32_t> X = A0, Y = B0, W = B0;
  vr2d_get_cpx_conj(X.data(), Y.data(), W.data());
  EXPECT_TRUE(std::equal(X.begin(), X.end(), A.begin()));
  EXPECT_EQ(Y[2 * 100], B0[2 * 100] >> 3);
  EXPECT_EQ(Y[2 * 300], B0[2 * 300]);
  EXPECT_EQ(W[2 * 256 + 1], B0[2 * 256 + 1] >> 3);
}

}  // namespace
