// The 512-point transform pair of the block convolution: two real blocks travel as the real and
// imaginary parts of one complex transform, forward with a 2^-6 input scaling and no scaling between
// stages, inverse after a 2^-3 spectrum scaling and unnormalised, so that the three scalings cancel.
// Also the packing, splitting and overlap helpers around the transforms.
#include "spatialvoice/vr2d_kernels.h"

#include <cstring>

#include "spatialvoice/sv_dispatch.h"
#include "sv_fixed.h"
#include "vr2d_tables.h"

extern "C" const DepTab_t vr2d_depTab = {vr2d_twiddle_Q15, vr2d_bit_rev_table, vr2d_bandEdgeTab_A,
                                         vr2d_bandEdgeTab_B, vr2d_sinTab};

namespace {

const int kFrame = 512;   // transform size in pairs
const int kBlock = 256;   // samples per block
const int kBins = 257;    // bins 0 ... 256 of a real signal's spectrum

// Forward stages: stage s has 2^s groups of span (n/2) >> s; group g uses twiddle g = (c, t); the upper
// value u is rotated by e^(-j th) and the pair becomes (lower + v, lower - v). Natural in, bit-reversed out.
void fftDit(int32_t* buf, int n, const int16_t* tw) {
  for (int groups = 1, span = n / 2; span >= 1; groups <<= 1, span >>= 1) {
    for (int g = 0; g < groups; ++g) {
      const int32_t c = tw[2 * g];
      const int32_t t = tw[2 * g + 1];
      int32_t* lo = buf + 2 * (g * 2 * span);
      int32_t* up = lo + 2 * span;
      for (int i = 0; i < span; ++i) {
        const int32_t ur = up[2 * i], ui = up[2 * i + 1];
        const int32_t vr = sv_low32(sv_add64w(sv_mul32x32(ur, c), sv_mul32x32(ui, t)) >> 15);
        const int32_t vi = sv_low32(sv_sub64w(sv_mul32x32(ui, c), sv_mul32x32(ur, t)) >> 15);
        const int32_t lr = lo[2 * i], li = lo[2 * i + 1];
        up[2 * i] = sv_sub32w(lr, vr);
        up[2 * i + 1] = sv_sub32w(li, vi);
        lo[2 * i] = sv_add32w(lr, vr);
        lo[2 * i + 1] = sv_add32w(li, vi);
      }
    }
  }
}

// Inverse stages mirror the forward ones: stage s has (n/2) >> s groups of span 2^s; the difference is
// rotated by e^(+j th). Bit-reversed in, natural out, gain n.
void ifftDif(int32_t* buf, int n, const int16_t* tw) {
  for (int groups = n / 2, span = 1; groups >= 1; groups >>= 1, span <<= 1) {
    for (int g = 0; g < groups; ++g) {
      const int32_t c = tw[2 * g];
      const int32_t t = tw[2 * g + 1];
      int32_t* lo = buf + 2 * (g * 2 * span);
      int32_t* up = lo + 2 * span;
      for (int i = 0; i < span; ++i) {
        const int32_t dr = sv_sub32w(lo[2 * i], up[2 * i]);
        const int32_t di = sv_sub32w(lo[2 * i + 1], up[2 * i + 1]);
        lo[2 * i] = sv_add32w(lo[2 * i], up[2 * i]);
        lo[2 * i + 1] = sv_add32w(lo[2 * i + 1], up[2 * i + 1]);
        up[2 * i] = sv_low32(sv_sub64w(sv_mul32x32(dr, c), sv_mul32x32(di, t)) >> 15);
        up[2 * i + 1] = sv_low32(sv_add64w(sv_mul32x32(di, c), sv_mul32x32(dr, t)) >> 15);
      }
    }
  }
}

// A pair moves as one 64-bit word.
void swapPairs(int32_t* buf, int i, int j) {
  int64_t a, b;
  std::memcpy(&a, buf + 2 * i, sizeof a);
  std::memcpy(&b, buf + 2 * j, sizeof b);
  std::memcpy(buf + 2 * i, &b, sizeof b);
  std::memcpy(buf + 2 * j, &a, sizeof a);
}

// (a + b) >> 1 formed wider than 32 bits, like a halving add: it cannot overflow.
int32_t halfSum(int64_t a, int64_t b) { return static_cast<int32_t>((a + b) >> 1); }

// A[k], B[k] from Z[k] and W = Z[512 - k]. Reads Z[k] before A[k] may overwrite it, so A may alias Z.
void splitSpectra(int32_t* A, int32_t* B, const int32_t* Z, int from = 1) {
  const int32_t z0r = Z[0], z0i = Z[1], zNr = Z[2 * kBlock], zNi = Z[2 * kBlock + 1];
  for (int k = from; k < kBlock; ++k) {
    const int32_t zr = Z[2 * k], zi = Z[2 * k + 1];
    const int32_t wr = Z[2 * (kFrame - k)], wi = Z[2 * (kFrame - k) + 1];
    A[2 * k] = halfSum(zr, wr);
    A[2 * k + 1] = halfSum(zi, -static_cast<int64_t>(wi));
    B[2 * k] = halfSum(zi, wi);
    B[2 * k + 1] = halfSum(wr, -static_cast<int64_t>(zr));
  }
  A[0] = z0r;
  A[1] = 0;
  B[0] = z0i;
  B[1] = 0;
  A[2 * kBlock] = zNr;
  A[2 * kBlock + 1] = 0;
  B[2 * kBlock] = zNi;
  B[2 * kBlock + 1] = 0;
}

// Z = A + jB over 512 pairs in A's buffer. Bin k and 512 - k are both formed from A[k] before either is
// written; the upper bins lie beyond A's 257.
void packSpectra(int32_t* A, const int32_t* B, int from = 1) {
  for (int k = from; k < kBlock; ++k) {
    const int32_t ar = A[2 * k], ai = A[2 * k + 1], br = B[2 * k], bi = B[2 * k + 1];
    A[2 * k] = sv_sub32w(ar, bi);
    A[2 * k + 1] = sv_add32w(br, ai);
    A[2 * (kFrame - k)] = sv_add32w(ar, bi);
    A[2 * (kFrame - k) + 1] = sv_sub32w(br, ai);
  }
  A[1] = B[0];
  A[2 * kBlock + 1] = B[2 * kBlock];
}

void shiftBins(int32_t* X, int count, int sh) {
  for (int i = 0; i < 2 * count; ++i) X[i] >>= sh;
}

void conjugateComplete(int32_t* X, int from = kBins) {
  for (int k = from; k < kFrame; ++k) {
    X[2 * k] = X[2 * (kFrame - k)];
    X[2 * k + 1] = sv_neg32w(X[2 * (kFrame - k) + 1]);
  }
}

void fillWindowed(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w, int n) {
  for (int i = 0; i < n; ++i) {
    work[2 * i] = sv_mulShr(a[i], w[i], 37);
    work[2 * i + 1] = sv_mulShr(b[i], w[i], 37);
  }
}

void overlapSave(int32_t* a, int32_t* b, const int32_t* buf) {
  for (int i = 0; i < kBlock; ++i) {
    a[i] = buf[2 * (kBlock + i)];
    b[i] = buf[2 * (kBlock + i) + 1];
  }
}

// Window products of the overlap-add forms: Q31 ((x w) >> 32, doubled) or the window's upper 16 bits.
int32_t windowQ31(int32_t x, int32_t w) { return static_cast<int32_t>(static_cast<uint32_t>(sv_mulShr(x, w, 32)) << 1); }
int32_t windowQ15(int32_t x, int32_t w) { return static_cast<int32_t>(static_cast<uint32_t>(sv_mulShr(x, w >> 16, 16)) << 1); }

template <int32_t (*Mul)(int32_t, int32_t)>
void overlapAdd(int32_t* out1, int32_t* out2, int32_t* saved1, int32_t* saved2, const int32_t* window,
                const int32_t* buf) {
  for (int i = 0; i < kBlock; ++i) {
    out1[i] = sv_add32w(saved1[i], Mul(buf[2 * i], window[i]));
    saved1[i] = Mul(buf[2 * (kBlock + i)], window[kBlock + i]);
    if (out2) {
      out2[i] = sv_add32w(saved2[i], Mul(buf[2 * i + 1], window[i]));
      saved2[i] = Mul(buf[2 * (kBlock + i) + 1], window[kBlock + i]);
    }
  }
}

// The road's transform forms run in the vectorised set only with the library's own 512-point table;
// any other table or size takes the portable code.
bool ownTable(int n, const int16_t* twiddle) { return n == kFrame && twiddle == vr2d_twiddle_Q15; }

}  // namespace

namespace sv {
namespace scalar {

void fill(const int32_t* a, const int32_t* b, int32_t* work, int32_t G_Q31) {
  for (int i = 0; i < kBlock; ++i) {
    work[2 * i] = sv_mulShr(a[i], G_Q31, 37);
    work[2 * i + 1] = sv_mulShr(b[i], G_Q31, 37);
  }
}

void forwardBlock(const int32_t* a, const int32_t* b, int32_t* work) {
  std::memset(work + 2 * kBlock, 0, sizeof(int32_t) * 2 * kBlock);
  fill(a, b, work, 0x7FFFFFFF);
  fftDit(work, kFrame, vr2d_twiddle_Q15);
}

void fft(int32_t* buf, int n, const int16_t* twiddle) { fftDit(buf, n, twiddle); }
void ifft(int32_t* buf, int n, const int16_t* twiddle) { ifftDif(buf, n, twiddle); }
void fft512(int32_t* buf) { fftDit(buf, kFrame, vr2d_twiddle_Q15); }
void ifft512(int32_t* buf) { ifftDif(buf, kFrame, vr2d_twiddle_Q15); }
void split(int32_t* A, int32_t* B, const int32_t* Z) { splitSpectra(A, B, Z); }
void pack(int32_t* A, const int32_t* B) { packSpectra(A, B); }
void splitFrom(int32_t* A, int32_t* B, const int32_t* Z, int from) { splitSpectra(A, B, Z, from); }
void packFrom(int32_t* A, const int32_t* B, int from) { packSpectra(A, B, from); }
void conjugateFrom(int32_t* X, int from) { conjugateComplete(X, from); }

void scaleConjugate(int32_t* X) {
  shiftBins(X, kBins, 3);
  conjugateComplete(X);
}

void unpackUpper(int32_t* a, int32_t* b, const int32_t* buf) { overlapSave(a, b, buf); }

void splitCurrentFrom(int32_t* A, int32_t* copy, const int32_t* Z, int from) {
  int32_t B[2 * kBins];
  splitSpectra(A, B, Z, from);
  std::memcpy(copy + 2 * from, A + 2 * from, sizeof(int32_t) * 2 * (kBins - from));
  std::memcpy(copy, A, sizeof(int32_t) * 2);   // bin 0, which split writes whatever `from` is
}
void splitCurrent(int32_t* A, int32_t* copy, const int32_t* Z) { splitCurrentFrom(A, copy, Z, 1); }

void packScaledFrom(int32_t* A, const int32_t* B, int from) {
  for (int k = from; k < kBlock; ++k) {
    const int32_t ar = A[2 * k] >> 3, ai = A[2 * k + 1] >> 3, br = B[2 * k] >> 3, bi = B[2 * k + 1] >> 3;
    A[2 * k] = sv_sub32w(ar, bi);
    A[2 * k + 1] = sv_add32w(br, ai);
    A[2 * (kFrame - k)] = sv_add32w(ar, bi);
    A[2 * (kFrame - k) + 1] = sv_sub32w(br, ai);
  }
  A[0] >>= 3;
  A[1] = B[0] >> 3;
  A[2 * kBlock] >>= 3;
  A[2 * kBlock + 1] = B[2 * kBlock] >> 3;
}

// The literal steps, which the one-pass forms are held to.
void packScaled(int32_t* A, const int32_t* B) {
  int32_t scaledB[2 * kFrame];
  std::memcpy(scaledB, B, sizeof(int32_t) * 2 * kBins);
  scaleConjugate(A);
  scaleConjugate(scaledB);
  packSpectra(A, scaledB);
}

void bitReverse(int32_t* buf) {
  for (int p = 0; p < 240; ++p) swapPairs(buf, vr2d_bit_rev_table[2 * p], vr2d_bit_rev_table[2 * p + 1]);
}

void forwardOrdered(const int32_t* a, const int32_t* b, int32_t* work) {
  forwardBlock(a, b, work);
  bitReverse(work);
}

void inverseOrdered(int32_t* buf) {
  bitReverse(buf);
  ifft512(buf);
}

}  // namespace scalar
}  // namespace sv

extern "C" {

void vr2d_fill_cpxbuf_ols_neon(const int32_t* a, const int32_t* b, int32_t* work, int32_t G_Q31) {
  sv::kernels().fill(a, b, work, G_Q31);
}

void vr2d_fft_radix2_dit_sp_neon(int32_t* buf, int n, const int16_t* twiddle) {
  if (ownTable(n, twiddle)) {
    sv::kernels().fft512(buf);
  } else {
    fftDit(buf, n, twiddle);
  }
}
void vr2d_fft_radix2_dit_sp(int32_t* buf, int n, const int16_t* twiddle) { fftDit(buf, n, twiddle); }
void vr2d_fft_radix2_dit_sp_arm(int32_t* buf, int n, const int16_t* twiddle) { fftDit(buf, n, twiddle); }
void vr2d_ifft_radix2_dif_sp_neon(int32_t* buf, int n, const int16_t* twiddle) {
  if (ownTable(n, twiddle)) {
    sv::kernels().ifft512(buf);
  } else {
    ifftDif(buf, n, twiddle);
  }
}
void vr2d_ifft_radix2_dif_sp(int32_t* buf, int n, const int16_t* twiddle) { ifftDif(buf, n, twiddle); }
void vr2d_ifft_radix2_dif_sp_arm(int32_t* buf, int n, const int16_t* twiddle) { ifftDif(buf, n, twiddle); }

void vr2d_bit_rev_arm(int32_t* buf, int /*n*/, const int32_t* /*table*/) { sv::kernels().bitReverse(buf); }

void vr2d_bit_rev(int32_t* buf, int n) {
  if (n <= 2) return;
  int j = 0;
  for (int i = 0; i < n - 1; ++i) {
    if (i < j) swapPairs(buf, i, j);
    int k = n >> 1;
    while (k <= j) {
      j -= k;
      k >>= 1;
    }
    j += k;
  }
}

void vr2d_doubleDFT(int32_t* A, int32_t* B, const int32_t* Z) {
  // The vectorised split reads ahead of what it writes: only for an A apart from Z.
  if (A != Z) {
    sv::kernels().split(A, B, Z);
  } else {
    splitSpectra(A, B, Z);
  }
}
void vr2d_doubleDFT_arm(int32_t* A, int32_t* B, const int32_t* Z) { splitSpectra(A, B, Z); }
void vr2d_doubleDFT_neon(int32_t* Z, int32_t* B) { splitSpectra(Z, B, Z); }

void vr2d_doubleIDFT_neon(int32_t* A, const int32_t* B) { sv::kernels().pack(A, B); }
void vr2d_doubleIDFT(int32_t* A, const int32_t* B) { packSpectra(A, B); }
void vr2d_doubleIDFT_arm(int32_t* A, const int32_t* B) { packSpectra(A, B); }

void vr2d_get_cpx_conj2(int32_t* A, int32_t* B) {
  const sv::KernelSet& k = sv::kernels();
  k.scaleConjugate(A);
  if (B) k.scaleConjugate(B);
}

void vr2d_get_cpx_conj(int32_t* A, int32_t* B, int32_t* C) {
  shiftBins(A, kBins, 3);
  if (B) shiftBins(B, kBins, 3);
  if (C) shiftBins(C, kBins, 3);
  conjugateComplete(A);
}
void vr2d_get_cpx_conj_arm(int32_t* A, int32_t* B, int32_t* C) { vr2d_get_cpx_conj(A, B, C); }

void vr2d_overlabsave_neon(int32_t* a, int32_t* b, const int32_t* buf) { sv::kernels().unpackUpper(a, b, buf); }
void vr2d_overlab_save(int32_t* a, int32_t* b, const int32_t* buf) { overlapSave(a, b, buf); }

void vr2d_overlab_save_shuffle(int32_t* a, int32_t* b, const int32_t* buf) {
  for (int i = 0; i < kBlock; ++i) {
    const int32_t re = buf[2 * (kBlock + i)], im = buf[2 * (kBlock + i) + 1];
    a[i] = sv_add32w(re, im);
    b[i] = sv_sub32w(re, im);
  }
}

void vr2d_overlabadd(int32_t* out1, int32_t* out2, int32_t* saved1, int32_t* saved2,
                     const int32_t* window_Q31, const int32_t* buf) {
  overlapAdd<windowQ31>(out1, out2, saved1, saved2, window_Q31, buf);
}
void vr2d_overlabadd_16bit_asm(int32_t* out1, int32_t* out2, int32_t* saved1, int32_t* saved2,
                               const int32_t* window_Q31, const int32_t* buf) {
  overlapAdd<windowQ15>(out1, out2, saved1, saved2, window_Q31, buf);
}
void vr2d_overlabadd_asm3(int32_t* out1, int32_t* out2, int32_t* saved1, int32_t* saved2,
                          const int32_t* window_Q31, const int32_t* buf) {
  overlapAdd<windowQ15>(out1, out2, saved1, saved2, window_Q31, buf);
}

void vr2d_fill_cpxbuf(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w_Q31, int n) {
  fillWindowed(a, b, work, w_Q31, n);
}
void vr2d_fill_cpxbuf_arm(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w_Q31, int n) {
  fillWindowed(a, b, work, w_Q31, n);
}
void vr2d_fill_cpxbuf_16bit_neon(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w_Q31,
                                 int n) {
  fillWindowed(a, b, work, w_Q31, n);
}

void vr2d_fill_cpxbuf_arm2(const int32_t* a, const int32_t* b, int32_t* work, int32_t gain_Q31, int n) {
  for (int i = 0; i < n; ++i) {
    work[2 * i] = sv_mulShr(a[i], gain_Q31, 37);
    work[2 * i + 1] = sv_mulShr(b[i], gain_Q31, 37);
  }
}

void vr2d_fill_cpxbuf_16bit_arm(const int32_t* a, const int32_t* b, int32_t* work, const int32_t* w_Q31,
                                int shift, int n) {
  const int extra = shift - 32;
  for (int i = 0; i < n; ++i) {
    const int32_t w16 = w_Q31[i] >> 16;
    work[2 * i] = sv_mulShr(a[i], w16, 16) >> extra;
    work[2 * i + 1] = sv_mulShr(b[i], w16, 16) >> extra;
  }
}

void vr2d_fill_cpxbuf_ols(const int32_t* a, const int32_t* b, int32_t* work) {
  for (int i = 0; i < kBlock; ++i) {
    work[2 * i] = a[i] >> 6;
    work[2 * i + 1] = b[i] >> 6;
  }
}

void block_fft_ols(const int32_t* a, const int32_t* b, int32_t* A, int32_t* B, const DepTab_t* tab,
                   int32_t* work) {
  if (tab->twiddle == vr2d_twiddle_Q15) {
    // Zero padding, scaling and transform in one step (the first stage of a half-zero frame is a copy).
    sv::kernels().forwardBlock(a, b, work);
  } else {
    std::memset(work + 2 * kBlock, 0, sizeof(int32_t) * 2 * kBlock);
    vr2d_fill_cpxbuf_ols_neon(a, b, work, 0x7FFFFFFF);
    vr2d_fft_radix2_dit_sp_neon(work, kFrame, tab->twiddle);
  }
  vr2d_bit_rev_arm(work, kFrame, tab->bitRevTable);
  vr2d_doubleDFT(A, B, work);
}

void block_ifft_ols(int32_t* a, int32_t* b, int32_t* A, int32_t* B, const DepTab_t* tab,
                    int32_t* /*work*/) {
  vr2d_get_cpx_conj2(A, B);
  vr2d_doubleIDFT_neon(A, B);
  vr2d_bit_rev_arm(A, kFrame, tab->bitRevTable);
  vr2d_ifft_radix2_dif_sp_neon(A, kFrame, tab->twiddle);
  vr2d_overlabsave_neon(a, b, A);
}

void Delay_256sample(int32_t* spectrum) {
  for (int k = 1; k < kBlock; k += 2) {
    spectrum[2 * k] = sv_neg32w(spectrum[2 * k]);
    spectrum[2 * k + 1] = sv_neg32w(spectrum[2 * k + 1]);
  }
}

}  // extern "C"
