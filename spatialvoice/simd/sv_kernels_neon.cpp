// The renderer's kernels on NEON (32-bit ARMv7 with NEON and 64-bit ARMv8), chosen at build time. NEON
// forms the products of the portable code exactly: 32 x 32-bit multiplies into 64-bit lanes (VMULL,
// VMLAL, VMLSL, which wrap like the portable code's 64-bit sums) narrowed by a right shift that keeps the
// low 32 bits (VSHRN), and halving adds and subtracts for the spectrum split. Complex buffers are loaded
// with VLD2, which separates real and imaginary parts, four values at a time. Only intrinsics that both
// ARM instruction sets have are used.
#if defined(__ARM_NEON) || defined(__ARM_NEON__)

#include <arm_neon.h>

#include "spatialvoice/sv_dispatch.h"
#include "vr2d_tables.h"

namespace sv {
namespace {

const int kFrame = 512;
const int kBlock = 256;

// Low 32 bits of (a b) >> N, lane by lane, the products exact in 64 bits.
template <int N>
inline int32x4_t mulShr(int32x4_t a, int32x4_t b) {
  return vcombine_s32(vshrn_n_s64(vmull_s32(vget_low_s32(a), vget_low_s32(b)), N),
                      vshrn_n_s64(vmull_s32(vget_high_s32(a), vget_high_s32(b)), N));
}

// (a c + b t) >> 15 and (a c - b t) >> 15 with the sums in 64 bits.
inline int32x4_t mulAddShr15(int32x4_t a, int32x4_t c, int32x4_t b, int32x4_t t) {
  return vcombine_s32(
      vshrn_n_s64(vmlal_s32(vmull_s32(vget_low_s32(a), vget_low_s32(c)), vget_low_s32(b), vget_low_s32(t)), 15),
      vshrn_n_s64(vmlal_s32(vmull_s32(vget_high_s32(a), vget_high_s32(c)), vget_high_s32(b), vget_high_s32(t)), 15));
}
inline int32x4_t mulSubShr15(int32x4_t a, int32x4_t c, int32x4_t b, int32x4_t t) {
  return vcombine_s32(
      vshrn_n_s64(vmlsl_s32(vmull_s32(vget_low_s32(a), vget_low_s32(c)), vget_low_s32(b), vget_low_s32(t)), 15),
      vshrn_n_s64(vmlsl_s32(vmull_s32(vget_high_s32(a), vget_high_s32(c)), vget_high_s32(b), vget_high_s32(t)), 15));
}

// The four lanes in reverse order.
inline int32x4_t reverse(int32x4_t v) {
  const int32x4_t r = vrev64q_s32(v);
  return vcombine_s32(vget_high_s32(r), vget_low_s32(r));
}

// Twiddles of four consecutive groups as vectors of c and t.
inline void twiddles4(int g, int32x4_t& c, int32x4_t& t) {
  const int16x4x2_t ct = vld2_s16(vr2d_twiddle_Q15 + 2 * g);
  c = vmovl_s16(ct.val[0]);
  t = vmovl_s16(ct.val[1]);
}
// Twiddles of groups g and g + 1, each for two lanes.
inline void twiddles2(int g, int32x4_t& c, int32x4_t& t) {
  c = vcombine_s32(vdup_n_s32(vr2d_twiddle_Q15[2 * g]), vdup_n_s32(vr2d_twiddle_Q15[2 * g + 2]));
  t = vcombine_s32(vdup_n_s32(vr2d_twiddle_Q15[2 * g + 1]), vdup_n_s32(vr2d_twiddle_Q15[2 * g + 3]));
}

// Forward butterfly on separated parts: v = rotated up, lo' = lo + v, up' = lo - v.
inline void ditButterfly(int32x4_t& lr, int32x4_t& li, int32x4_t& ur, int32x4_t& ui, int32x4_t c, int32x4_t t) {
  const int32x4_t vr = mulAddShr15(ur, c, ui, t);
  const int32x4_t vi = mulSubShr15(ui, c, ur, t);
  ur = vsubq_s32(lr, vr);
  ui = vsubq_s32(li, vi);
  lr = vaddq_s32(lr, vr);
  li = vaddq_s32(li, vi);
}

// Inverse butterfly: d = lo - up, lo' = lo + up, up' = d rotated the other way.
inline void difButterfly(int32x4_t& lr, int32x4_t& li, int32x4_t& ur, int32x4_t& ui, int32x4_t c, int32x4_t t) {
  const int32x4_t dr = vsubq_s32(lr, ur), di = vsubq_s32(li, ui);
  lr = vaddq_s32(lr, ur);
  li = vaddq_s32(li, ui);
  ur = mulSubShr15(dr, c, di, t);
  ui = mulAddShr15(di, c, dr, t);
}

template <bool Forward>
inline void butterfly(int32x4_t& lr, int32x4_t& li, int32x4_t& ur, int32x4_t& ui, int32x4_t c, int32x4_t t) {
  if (Forward) {
    ditButterfly(lr, li, ur, ui, c, t);
  } else {
    difButterfly(lr, li, ur, ui, c, t);
  }
}

// One stage: `groups` groups of 2 span pairs, group g using twiddle g (the forward stages of the
// portable code with Forward, the inverse ones without).
template <bool Forward>
void stage(int32_t* buf, int groups, int span) {
  if (span >= 4) {
    for (int g = 0; g < groups; ++g) {
      const int32x4_t c = vdupq_n_s32(vr2d_twiddle_Q15[2 * g]), t = vdupq_n_s32(vr2d_twiddle_Q15[2 * g + 1]);
      int32_t* lo = buf + 4 * span * g;
      int32_t* up = lo + 2 * span;
      for (int i = 0; i < 2 * span; i += 8) {
        int32x4x2_t l = vld2q_s32(lo + i), u = vld2q_s32(up + i);
        butterfly<Forward>(l.val[0], l.val[1], u.val[0], u.val[1], c, t);
        vst2q_s32(lo + i, l);
        vst2q_s32(up + i, u);
      }
    }
  } else if (span == 2) {
    // Two groups per step: [lo lo up up] of group g, then of g + 1.
    for (int g = 0; g < groups; g += 2) {
      int32_t* at = buf + 8 * g;
      const int32x4x2_t a = vld2q_s32(at), b = vld2q_s32(at + 8);
      int32x4_t lr = vcombine_s32(vget_low_s32(a.val[0]), vget_low_s32(b.val[0]));
      int32x4_t li = vcombine_s32(vget_low_s32(a.val[1]), vget_low_s32(b.val[1]));
      int32x4_t ur = vcombine_s32(vget_high_s32(a.val[0]), vget_high_s32(b.val[0]));
      int32x4_t ui = vcombine_s32(vget_high_s32(a.val[1]), vget_high_s32(b.val[1]));
      int32x4_t c, t;
      twiddles2(g, c, t);
      butterfly<Forward>(lr, li, ur, ui, c, t);
      int32x4x2_t oa, ob;
      oa.val[0] = vcombine_s32(vget_low_s32(lr), vget_low_s32(ur));
      oa.val[1] = vcombine_s32(vget_low_s32(li), vget_low_s32(ui));
      ob.val[0] = vcombine_s32(vget_high_s32(lr), vget_high_s32(ur));
      ob.val[1] = vcombine_s32(vget_high_s32(li), vget_high_s32(ui));
      vst2q_s32(at, oa);
      vst2q_s32(at + 8, ob);
    }
  } else {
    // Four groups per step: [lo up] of groups g ... g + 3.
    for (int g = 0; g < groups; g += 4) {
      int32_t* at = buf + 4 * g;
      const int32x4x2_t a = vld2q_s32(at), b = vld2q_s32(at + 8);
      const int32x4x2_t re = vuzpq_s32(a.val[0], b.val[0]), im = vuzpq_s32(a.val[1], b.val[1]);
      int32x4_t lr = re.val[0], li = im.val[0], ur = re.val[1], ui = im.val[1];
      int32x4_t c, t;
      twiddles4(g, c, t);
      butterfly<Forward>(lr, li, ur, ui, c, t);
      const int32x4x2_t zr = vzipq_s32(lr, ur), zi = vzipq_s32(li, ui);
      int32x4x2_t oa, ob;
      oa.val[0] = zr.val[0];
      oa.val[1] = zi.val[0];
      ob.val[0] = zr.val[1];
      ob.val[1] = zi.val[1];
      vst2q_s32(at, oa);
      vst2q_s32(at + 8, ob);
    }
  }
}

void fftFrom(int32_t* buf, int first) {
  for (int s = first; s < 9; ++s) stage<true>(buf, 1 << s, kBlock >> s);
}
void fft512(int32_t* buf) { fftFrom(buf, 0); }
void ifft512(int32_t* buf) {
  for (int s = 0; s < 9; ++s) stage<false>(buf, kBlock >> s, 1 << s);
}

// (x * 0x7FFFFFFF) >> 37 exactly.
inline int32x4_t scaleByGain(int32x4_t x) {
  const int32x4_t g = vdupq_n_s32(0x7FFFFFFF);
  return vcombine_s32(vshrn_n_s64(vshrq_n_s64(vmull_s32(vget_low_s32(x), vget_low_s32(g)), 5), 32),
                      vshrn_n_s64(vshrq_n_s64(vmull_s32(vget_high_s32(x), vget_high_s32(g)), 5), 32));
}

void fillHalf(const int32_t* a, const int32_t* b, int32_t* work, int32_t* copy) {
  for (int i = 0; i < kBlock; i += 4) {
    int32x4x2_t w;
    w.val[0] = scaleByGain(vld1q_s32(a + i));
    w.val[1] = scaleByGain(vld1q_s32(b + i));
    vst2q_s32(work + 2 * i, w);
    if (copy) vst2q_s32(copy + 2 * i, w);
  }
}

void fill(const int32_t* a, const int32_t* b, int32_t* work, int32_t G_Q31) {
  if (G_Q31 != 0x7FFFFFFF) {
    scalar::fill(a, b, work, G_Q31);
    return;
  }
  fillHalf(a, b, work, nullptr);
}

// The first stage of a frame whose upper half is zero rotates zeros: it copies the lower half up.
void forwardBlock(const int32_t* a, const int32_t* b, int32_t* work) {
  fillHalf(a, b, work, work + 2 * kBlock);
  fftFrom(work, 1);
}

void split(int32_t* A, int32_t* B, const int32_t* Z) {
  int k = 1;
  for (; k + 3 < kBlock; k += 4) {
    const int32x4x2_t z = vld2q_s32(Z + 2 * k), wv = vld2q_s32(Z + 2 * (kFrame - k - 3));
    const int32x4_t wr = reverse(wv.val[0]), wi = reverse(wv.val[1]);
    int32x4x2_t a, b;
    a.val[0] = vhaddq_s32(z.val[0], wr);
    a.val[1] = vhsubq_s32(z.val[1], wi);
    b.val[0] = vhaddq_s32(z.val[1], wi);
    b.val[1] = vhsubq_s32(wr, z.val[0]);
    vst2q_s32(A + 2 * k, a);
    vst2q_s32(B + 2 * k, b);
  }
  scalar::splitFrom(A, B, Z, k);
}

void pack(int32_t* A, const int32_t* B) {
  int k = 1;
  for (; k + 3 < kBlock; k += 4) {
    const int32x4x2_t a = vld2q_s32(A + 2 * k), b = vld2q_s32(B + 2 * k);
    int32x4x2_t lo, hi;
    lo.val[0] = vsubq_s32(a.val[0], b.val[1]);
    lo.val[1] = vaddq_s32(b.val[0], a.val[1]);
    hi.val[0] = reverse(vaddq_s32(a.val[0], b.val[1]));
    hi.val[1] = reverse(vsubq_s32(b.val[0], a.val[1]));
    vst2q_s32(A + 2 * k, lo);
    vst2q_s32(A + 2 * (kFrame - k - 3), hi);
  }
  scalar::packFrom(A, B, k);
}

void splitCurrent(int32_t* A, int32_t* copy, const int32_t* Z) {
  int k = 1;
  for (; k + 3 < kBlock; k += 4) {
    const int32x4x2_t z = vld2q_s32(Z + 2 * k), wv = vld2q_s32(Z + 2 * (kFrame - k - 3));
    const int32x4_t wr = reverse(wv.val[0]), wi = reverse(wv.val[1]);
    int32x4x2_t a;
    a.val[0] = vhaddq_s32(z.val[0], wr);
    a.val[1] = vhsubq_s32(z.val[1], wi);
    vst2q_s32(A + 2 * k, a);
    vst2q_s32(copy + 2 * k, a);
  }
  scalar::splitCurrentFrom(A, copy, Z, k);
}

void packScaled(int32_t* A, const int32_t* B) {
  int k = 1;
  for (; k + 3 < kBlock; k += 4) {
    int32x4x2_t a = vld2q_s32(A + 2 * k), b = vld2q_s32(B + 2 * k);
    for (int part = 0; part < 2; ++part) {
      a.val[part] = vshrq_n_s32(a.val[part], 3);
      b.val[part] = vshrq_n_s32(b.val[part], 3);
    }
    int32x4x2_t lo, hi;
    lo.val[0] = vsubq_s32(a.val[0], b.val[1]);
    lo.val[1] = vaddq_s32(b.val[0], a.val[1]);
    hi.val[0] = reverse(vaddq_s32(a.val[0], b.val[1]));
    hi.val[1] = reverse(vsubq_s32(b.val[0], a.val[1]));
    vst2q_s32(A + 2 * k, lo);
    vst2q_s32(A + 2 * (kFrame - k - 3), hi);
  }
  scalar::packScaledFrom(A, B, k);
}

void scaleConjugate(int32_t* X) {
  int i = 0;
  for (; i + 4 <= 2 * (kBlock + 1); i += 4) vst1q_s32(X + i, vshrq_n_s32(vld1q_s32(X + i), 3));
  for (; i < 2 * (kBlock + 1); ++i) X[i] >>= 3;
  int k = kBlock + 1;
  for (; k + 3 < kFrame; k += 4) {
    const int32x4x2_t v = vld2q_s32(X + 2 * (kFrame - k - 3));
    int32x4x2_t o;
    o.val[0] = reverse(v.val[0]);
    o.val[1] = vnegq_s32(reverse(v.val[1]));
    vst2q_s32(X + 2 * k, o);
  }
  scalar::conjugateFrom(X, k);
}

void unpackUpper(int32_t* a, int32_t* b, const int32_t* buf) {
  for (int i = 0; i < kBlock; i += 4) {
    const int32x4x2_t v = vld2q_s32(buf + 2 * (kBlock + i));
    vst1q_s32(a + i, v.val[0]);
    vst1q_s32(b + i, v.val[1]);
  }
}

// ---- Multiply-accumulate: the products of four bins, each >> 13 ----

struct Sums {
  int32x4_t re, im;
};

inline void terms(const int32x4x2_t& x, const int16_t* h, Sums& s) {
  const int16x4x2_t hv = vld2_s16(h);
  const int32x4_t hr = vmovl_s16(hv.val[0]), hi = vmovl_s16(hv.val[1]);
  s.re = vaddq_s32(s.re, vsubq_s32(mulShr<13>(x.val[0], hr), mulShr<13>(x.val[1], hi)));
  s.im = vaddq_s32(s.im, vaddq_s32(mulShr<13>(x.val[0], hi), mulShr<13>(x.val[1], hr)));
}

inline void storeSums(int32_t* at, const Sums& s) {
  int32x4x2_t o;
  o.val[0] = s.re;
  o.val[1] = s.im;
  vst2q_s32(at, o);
}

void complexMac(const int16_t* h, const int32_t* x, int32_t* acc, int bins) {
  int k = 0;
  for (; k + 4 <= bins; k += 4) {
    const int32x4x2_t a = vld2q_s32(acc + 2 * k);
    Sums s = {a.val[0], a.val[1]};
    terms(vld2q_s32(x + 2 * k), h + 2 * k, s);
    storeSums(acc + 2 * k, s);
  }
  if (k < bins) scalar::complexMac(h + 2 * k, x + 2 * k, acc + 2 * k, bins - k);
}

// One ear at a time; the sums are stored, not added, so the last step may overlap the one before.
void accumulate(const EarSpectra* ears, int earCount, const ConvInputs& in) {
  const int bins = in.bins, parts = in.g - 2;
  if (bins < 4) {
    scalar::accumulateFrom(ears, earCount, in, 0);
    return;
  }
  const int32_t* slots[16];
  for (int j = 1; j <= parts; ++j) slots[j - 1] = in.history + 2 * bins * ((in.p + 1 + j) % in.g);
  for (int e = 0; e < earCount; ++e) {
    const EarSpectra& ear = ears[e];
    const int16_t* room = ear.brir + 2 * bins;
    for (int k = 0;; k += 4) {
      if (k > bins - 4) k = bins - 4;
      Sums cur = {vdupq_n_s32(0), vdupq_n_s32(0)};
      for (int j = 0; j < parts; ++j) terms(vld2q_s32(slots[j] + 2 * k), room + 2 * bins * j + 2 * k, cur);
      const int32x4x2_t xc = vld2q_s32(in.xCur + 2 * k), xp = vld2q_s32(in.xPrev + 2 * k);
      Sums prev = cur;
      terms(xc, ear.hCur + 2 * k, cur);
      terms(xp, ear.cCur + 2 * k, cur);
      storeSums(ear.accCur + 2 * k, cur);
      if (!in.prevIsCur) {
        terms(xc, ear.hPrev + 2 * k, prev);
        terms(xp, ear.cPrev + 2 * k, prev);
        storeSums(ear.accPrev + 2 * k, prev);
      }
      if (k == bins - 4) break;
    }
  }
}

// ---- Cross-fade, sample conversions, combined spectra, limiter ----

void crossFadeGain(int32_t* L, int32_t* R, const int32_t* sL, const int32_t* sR, int32_t G_Q30) {
  const int32x4_t gain = vdupq_n_s32(G_Q30);
  for (int i = 0; i < kBlock; i += 4) {
    const int32x4_t wl = vld1q_s32(vr2d_hanTab_L + i), wr = vld1q_s32(vr2d_hanTab_R + i);
    const int32x4_t l = vaddq_s32(mulShr<31>(wl, vld1q_s32(L + i)), mulShr<31>(wr, vld1q_s32(sL + i)));
    const int32x4_t r = vaddq_s32(mulShr<31>(wl, vld1q_s32(R + i)), mulShr<31>(wr, vld1q_s32(sR + i)));
    vst1q_s32(L + i, mulShr<30>(l, gain));
    vst1q_s32(R + i, mulShr<30>(r, gain));
  }
}

void toQ28(const int16_t* frames, int32_t* left, int32_t* right) {
  for (int i = 0; i < kBlock; i += 4) {
    const int16x4x2_t f = vld2_s16(frames + 2 * i);
    vst1q_s32(left + i, vshll_n_s16(f.val[0], 13));
    vst1q_s32(right + i, vshll_n_s16(f.val[1], 13));
  }
}

void fromQ28(const int32_t* left, const int32_t* right, int16_t* frames) {
  for (int i = 0; i < kBlock; i += 4) {
    int16x4x2_t f;
    f.val[0] = vshrn_n_s32(vld1q_s32(left + i), 13);
    f.val[1] = vshrn_n_s32(vld1q_s32(right + i), 13);
    vst2_s16(frames + 2 * i, f);
  }
}

void monoMix(int32_t* L, int32_t* R) {
  for (int i = 0; i < kBlock; i += 4) {
    vst1q_s32(L + i, vaddq_s32(vshrq_n_s32(vld1q_s32(L + i), 1), vshrq_n_s32(vld1q_s32(R + i), 1)));
    vst1q_s32(R + i, vdupq_n_s32(0));
  }
}

// out = b + h on even bins, b - h on odd bins (16-bit wrapping); four bins per step.
void combine(int16_t* out, const int16_t* h, const int16_t* b) {
  const int16_t signs[8] = {1, 1, -1, -1, 1, 1, -1, -1};
  const int16x8_t sign = vld1q_s16(signs);
  int k = 0;
  for (; k + 4 <= kBlock + 1; k += 4) {
    vst1q_s16(out + 2 * k, vaddq_s16(vld1q_s16(b + 2 * k), vmulq_s16(vld1q_s16(h + 2 * k), sign)));
  }
  for (; k <= kBlock; ++k) {
    for (int part = 0; part < 2; ++part) {
      const int i = 2 * k + part;
      out[i] = static_cast<int16_t>(k % 2 == 0 ? b[i] + h[i] : b[i] - h[i]);
    }
  }
}

// 2 ((x w) >> 16) for four samples.
inline int32x4_t windowed(int32x4_t x, int32x4_t w) { return vshlq_n_s32(mulShr<16>(x, w), 1); }

void windowAdd(int32_t* acc, const int32_t* x, const int16_t* w_Q15, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    vst1q_s32(acc + i, vaddq_s32(vld1q_s32(acc + i), windowed(vld1q_s32(x + i), vmovl_s16(vld1_s16(w_Q15 + i)))));
  }
  if (i < n) scalar::windowAdd(acc + i, x + i, w_Q15 + i, n - i);
}

void windowWrite(int32_t* out, const int32_t* x, const int16_t* w_Q15, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) vst1q_s32(out + i, windowed(vld1q_s32(x + i), vmovl_s16(vld1_s16(w_Q15 + i))));
  if (i < n) scalar::windowWrite(out + i, x + i, w_Q15 + i, n - i);
}

void applyGain(int32_t* x, int n, int32_t g_Q31) {
  const int32x4_t g = vdupq_n_s32(g_Q31 >> 16);
  int i = 0;
  for (; i + 4 <= n; i += 4) vst1q_s32(x + i, windowed(vld1q_s32(x + i), g));
  if (i < n) scalar::applyGain(x + i, n - i, g_Q31);
}

// The saturating absolute value takes INT32_MIN to INT32_MAX, as the limiter's magnitude does.
int32_t peak(const int32_t* l, const int32_t* r, int n) {
  int32x4_t most = vdupq_n_s32(0);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    most = vmaxq_s32(most, vmaxq_s32(vqabsq_s32(vld1q_s32(l + i)), vqabsq_s32(vld1q_s32(r + i))));
  }
  int32x2_t m2 = vpmax_s32(vget_low_s32(most), vget_high_s32(most));
  m2 = vpmax_s32(m2, m2);
  int32_t m = vget_lane_s32(m2, 0);
  if (i < n) {
    const int32_t rest = scalar::peak(l + i, r + i, n - i);
    m = rest > m ? rest : m;
  }
  return m;
}

void forwardOrdered(const int32_t* a, const int32_t* b, int32_t* work) {
  forwardBlock(a, b, work);
  scalar::bitReverse(work);
}

void inverseOrdered(int32_t* buf) {
  scalar::bitReverse(buf);
  ifft512(buf);
}

}  // namespace

const KernelSet& neonKernels() {
  static const KernelSet set = {
      KernelLevel::kNeon, "neon",     fill,         forwardBlock, fft512,      ifft512,
      split,              pack,       scaleConjugate, unpackUpper, complexMac, accumulate,
      crossFadeGain,      toQ28,      fromQ28,      monoMix,     combine,     windowAdd,
      windowWrite,        applyGain,  peak,        scalar::bitReverse,
      nullptr,   // the limiter step by step, with the kernels above
      splitCurrent,       packScaled, forwardOrdered, inverseOrdered,
  };
  return set;
}

}  // namespace sv

#endif  // __ARM_NEON
