// The renderer's kernels written once over a register width, for the SSE2 and AVX2 translation units.
// Each unit defines its register traits in an unnamed namespace, so every instantiation is local to the
// unit: nothing compiled for one instruction set is ever linked into a caller of the other. For the same
// reason this code calls no inline function of the standard library.
//
// The 32 x 16-bit products of the transforms are formed without 64-bit lanes by splitting each 32-bit
// value u into its upper half h = u >> 16 and its lower half moved to a signed 16-bit s = (u & 0xFFFF) -
// 2^15 (u XOR 0x8000, read as 16-bit halves), so u = 2^16 h + s + 2^15. A rotated value
// (a u.re + b u.im) >> 15 of the portable code is then exactly
//     2 (a h.re + b h.im) + (a s.re + b s.im) >> 15 + (a + b)     (mod 2^32)
// where both multiply-adds are 16 x 16-bit pairs summed in 32 bits (PMADDWD). Neither sum can overflow:
// |a|, |b| <= 32767 (the twiddles are truncated 32767 cos, sin) and the halves lie within -32768 ... 32767.
//
// Traits T provide: V, kPairs (complex values per register), load/store, the 32-bit lane operations,
// the 16-bit pair multiply-add, the half shuffles, the small-span permutes of the last transform stages,
// mulShr<N> (the low 32 bits of the full signed product shifted right by N), and the 16-bit adds.
#ifndef SPATIALVOICE_SIMD_SV_X86_KERNELS_H
#define SPATIALVOICE_SIMD_SV_X86_KERNELS_H

#include <cstdint>

#include "spatialvoice/sv_dispatch.h"
#include "vr2d_tables.h"

template <class T>
struct X86Kernels {
  using V = typename T::V;
  static constexpr int P = T::kPairs;   // complex values per register
  static constexpr int L = 2 * P;       // 32-bit lanes per register
  static constexpr int kFrame = 512;
  static constexpr int kBlock = 256;
  static constexpr int kHalf = 128;

  // The rotated value of the butterflies, see the file comment. k: the pair coefficients as 16-bit words
  // per complex value, e: their sums per lane.
  static V rotate(V u, V k, V e) {
    const V w = T::bxor(u, T::set1(0x8000));
    const V hi = T::madd16(T::highHalves(w), k);
    const V lo = T::madd16(T::lowHalves(w), k);
    return T::add(T::add(T::add(hi, hi), T::template srai<15>(lo)), e);
  }

  // ---- Forward transform: stage s has 2^s groups of span 256 >> s, natural in, bit-reversed out ----
  //
  // Two stages at a time where both spans hold whole registers (each value loaded and stored once for
  // both), then the stages whose spans are shorter than a register all on one register pair at a time.
  // The butterflies and their order within each value's path are those of the portable code.

  static constexpr int kLogP = P == 8 ? 3 : P == 4 ? 2 : 1;

  // Stages `first` ... 8, or, without `small`, only those whose spans hold whole registers (the rest are
  // left to forwardTail).
  static void fftStages(int32_t* buf, int first, bool small = true) {
    const sv::TransformCoefficients& tc = sv::transformCoefficients();
    int s = first;
    for (; (kBlock >> (s + 1)) >= P; s += 2) {
      const int groups = 1 << s, span = kBlock >> s, half = span / 2;
      for (int g = 0; g < groups; ++g) {
        const V k = T::broadcast64(tc.fwdK[g]), e = T::broadcast64(tc.fwdE[g]);
        const V k0 = T::broadcast64(tc.fwdK[2 * g]), e0 = T::broadcast64(tc.fwdE[2 * g]);
        const V k1 = T::broadcast64(tc.fwdK[2 * g + 1]), e1 = T::broadcast64(tc.fwdE[2 * g + 1]);
        int32_t* lo = buf + 4 * span * g;
        int32_t* up = lo + 2 * span;
        for (int i = 0; i < 2 * half; i += L) {
          const V x0 = T::load(lo + i), x1 = T::load(lo + 2 * half + i);
          const V v2 = rotate(T::load(up + i), k, e), v3 = rotate(T::load(up + 2 * half + i), k, e);
          const V a0 = T::add(x0, v2), a2 = T::sub(x0, v2), a1 = T::add(x1, v3), a3 = T::sub(x1, v3);
          const V w1 = rotate(a1, k0, e0), w3 = rotate(a3, k1, e1);
          T::store(lo + i, T::add(a0, w1));
          T::store(lo + 2 * half + i, T::sub(a0, w1));
          T::store(up + i, T::add(a2, w3));
          T::store(up + 2 * half + i, T::sub(a2, w3));
        }
      }
    }
    for (; (kBlock >> s) >= P; ++s) {
      const int groups = 1 << s, span = kBlock >> s;
      for (int g = 0; g < groups; ++g) {
        const V k = T::broadcast64(tc.fwdK[g]), e = T::broadcast64(tc.fwdE[g]);
        int32_t* lo = buf + 4 * span * g;
        int32_t* up = lo + 2 * span;
        for (int i = 0; i < 2 * span; i += L) {
          const V l = T::load(lo + i);
          const V v = rotate(T::load(up + i), k, e);
          T::store(lo + i, T::add(l, v));
          T::store(up + i, T::sub(l, v));
        }
      }
    }
    if (!small) return;
    // Spans P / 2 ... 1 (stages 9 - kLogP ... 8): a register pair holds P / span whole groups, the first
    // of them group at / (4 span).
    for (int at = 0; at < 4 * kBlock; at += 2 * L) {
      V a = T::load(buf + at), b = T::load(buf + at + L);
#pragma GCC unroll 3
      for (int t = 9 - kLogP; t < 9; ++t) {
        const int span = kBlock >> t, g = at / (4 * span);
        V lo, up;
        T::splitSmall(span, a, b, lo, up);
        const V v = rotate(up, T::coefSmall(span, tc.fwdK + g), T::coefSmall(span, tc.fwdE + g));
        T::mergeSmall(span, T::add(lo, v), T::sub(lo, v), a, b);
      }
      T::store(buf + at, a);
      T::store(buf + at + L, b);
    }
  }

  // ---- Inverse transform: stage s has 256 >> s groups of span 2^s, bit-reversed in, natural out ----

  // All stages, or, without `small`, only those whose spans hold whole registers (inverseHead did the
  // others).
  static void ifftStages(int32_t* buf, bool small = true) {
    const sv::TransformCoefficients& tc = sv::transformCoefficients();
    // Spans 1 ... P / 2 (stages 0 ... kLogP - 1) on one register pair at a time.
    for (int at = 0; small && at < 4 * kBlock; at += 2 * L) {
      V a = T::load(buf + at), b = T::load(buf + at + L);
#pragma GCC unroll 3
      for (int t = 0; t < kLogP; ++t) {
        const int span = 1 << t, g = at / (4 * span);
        V lo, up;
        T::splitSmall(span, a, b, lo, up);
        const V v = rotate(T::sub(lo, up), T::coefSmall(span, tc.invK + g), T::coefSmall(span, tc.invE + g));
        T::mergeSmall(span, T::add(lo, up), v, a, b);
      }
      T::store(buf + at, a);
      T::store(buf + at + L, b);
    }
    int s = kLogP;
    // Two stages at a time: stage s's groups 2 g and 2 g + 1 make up stage s + 1's group g.
    for (; s + 1 < 9; s += 2) {
      const int groups = kBlock >> (s + 1), span = 1 << s;
      for (int g = 0; g < groups; ++g) {
        const V k = T::broadcast64(tc.invK[g]), e = T::broadcast64(tc.invE[g]);
        const V k0 = T::broadcast64(tc.invK[2 * g]), e0 = T::broadcast64(tc.invE[2 * g]);
        const V k1 = T::broadcast64(tc.invK[2 * g + 1]), e1 = T::broadcast64(tc.invE[2 * g + 1]);
        int32_t* q = buf + 8 * span * g;
        for (int i = 0; i < 2 * span; i += L) {
          const V x0 = T::load(q + i), x1 = T::load(q + 2 * span + i);
          const V x2 = T::load(q + 4 * span + i), x3 = T::load(q + 6 * span + i);
          const V a0 = T::add(x0, x1), a1 = rotate(T::sub(x0, x1), k0, e0);
          const V a2 = T::add(x2, x3), a3 = rotate(T::sub(x2, x3), k1, e1);
          T::store(q + i, T::add(a0, a2));
          T::store(q + 4 * span + i, rotate(T::sub(a0, a2), k, e));
          T::store(q + 2 * span + i, T::add(a1, a3));
          T::store(q + 6 * span + i, rotate(T::sub(a1, a3), k, e));
        }
      }
    }
    for (; s < 9; ++s) {
      const int groups = kBlock >> s, span = 1 << s;
      for (int g = 0; g < groups; ++g) {
        const V k = T::broadcast64(tc.invK[g]), e = T::broadcast64(tc.invE[g]);
        int32_t* lo = buf + 4 * span * g;
        int32_t* up = lo + 2 * span;
        for (int i = 0; i < 2 * span; i += L) {
          const V l = T::load(lo + i), u = T::load(up + i);
          T::store(lo + i, T::add(l, u));
          T::store(up + i, rotate(T::sub(l, u), k, e));
        }
      }
    }
  }

  static void fft512(int32_t* buf) { fftStages(buf, 0); }

  // ---- The 512-point bit reversal as P x P transposes of complex pairs ----
  //
  // Pair i = (512 / P) a + P b + c (a and c below P, b below B = 512 / P^2) moves to
  // (512 / P) r(c) + P r'(b) + r(a), r and r' reversing the bits of a, c and of b. Register B a + b holds
  // lane c: for one b, the registers a = r(0) ... r(P - 1) transposed give, in their column c, the
  // register B r(c) + r'(b). Sets b and r'(b) are both read before either is written, so the
  // permutation stays in place. T::transpose transposes P registers of P pairs.
  //
  // The transforms' stages of spans below P pair values within a register, which takes lane permutes;
  // next to the bit reversal they pair whole registers instead. The forward transform's last kLogP
  // stages pair c with c + span: after the transpose, registers c and c + span, lane a of group
  // i / (2 span) for its pair i. The inverse transform's first kLogP stages pair, in the bit-reversed
  // order, a with a + span: before the transpose, registers a and a + span, lane c of group
  // r9(i) / (2 span). forwardTail and inverseHead do them there, with each lane's twiddle from a table.

  static constexpr int kSets = kFrame / (P * P);
  static constexpr int log2(int v) { return v <= 1 ? 0 : 1 + log2(v / 2); }
  // r(v) for v below P (bits kLogP) and r'(v) for v below kSets, made at compile time.
  struct Reversal {
    int v[kSets];
    constexpr Reversal(int bits) : v() {
      for (int i = 0; i < kSets; ++i) {
        for (int b = 0; b < bits; ++b) v[i] |= ((i >> b) & 1) << (bits - 1 - b);
      }
    }
  };
  static constexpr Reversal kLanes{kLogP}, kSetOf{log2(kSets)};

  static void loadSetRaw(const int32_t* buf, int b, V* m) {
#pragma GCC unroll 8
    for (int a = 0; a < P; ++a) m[a] = T::load(buf + L * (kSets * kLanes.v[a] + b));
  }
  static void loadSet(const int32_t* buf, int b, V* m) {
    loadSetRaw(buf, b, m);
    T::transpose(m);
  }
  static void storeSet(int32_t* buf, int b, const V* m) {
#pragma GCC unroll 8
    for (int c = 0; c < P; ++c) T::store(buf + L * (kSets * kLanes.v[c] + kSetOf.v[b]), m[c]);
  }

  static void bitReverse(int32_t* buf) {
    for (int b = 0; b < kSets; ++b) {
      const int rb = kSetOf.v[b];
      if (rb < b) continue;
      V m[P], n[P];
      loadSet(buf, b, m);
      if (rb != b) loadSet(buf, rb, n);
      storeSet(buf, b, m);
      if (rb != b) storeSet(buf, rb, n);
    }
  }

  // The twiddle entries (as TransformCoefficients holds them) of the small-span stages, lane by lane:
  // [stage t][set b][group q within the register set][lane]. Forward stage t has span P >> (t + 1),
  // inverse stage t span 1 << t.
  struct SmallStages {
    uint64_t fwdK[kLogP][kSets][P / 2][P], fwdE[kLogP][kSets][P / 2][P];
    uint64_t invK[kLogP][kSets][P / 2][P], invE[kLogP][kSets][P / 2][P];
  };
  static const SmallStages& smallStages() {
    static const SmallStages table = [] {
      const sv::TransformCoefficients& tc = sv::transformCoefficients();
      SmallStages t{};
      for (int st = 0; st < kLogP; ++st) {
        const int fwdShift = kLogP - st, invShift = st + 1;   // log2 (2 span)
        for (int b = 0; b < kSets; ++b) {
          for (int q = 0; q < (P >> fwdShift); ++q) {
            for (int a = 0; a < P; ++a) {
              const int g = ((kFrame / P) >> fwdShift) * kLanes.v[a] + (P >> fwdShift) * b + q;
              t.fwdK[st][b][q][a] = tc.fwdK[g];
              t.fwdE[st][b][q][a] = tc.fwdE[g];
            }
          }
          for (int q = 0; q < (P >> invShift); ++q) {
            for (int c = 0; c < P; ++c) {
              const int g = ((kFrame / P) >> invShift) * kLanes.v[c] + (P >> invShift) * kSetOf.v[b] + q;
              t.invK[st][b][q][c] = tc.invK[g];
              t.invE[st][b][q][c] = tc.invE[g];
            }
          }
        }
      }
      return t;
    }();
    return table;
  }
  static V coefficients(const uint64_t* lanes) { return T::load(reinterpret_cast<const int32_t*>(lanes)); }

  // Set b's registers, transposed, through the forward transform's last kLogP stages.
  static void smallForward(V* m, int b, const SmallStages& ss) {
#pragma GCC unroll 3
    for (int st = 0; st < kLogP; ++st) {
      const int span = P >> (st + 1);
#pragma GCC unroll 8
      for (int c = 0; c < P; ++c) {
        if (c & span) continue;
        const int q = c / (2 * span);
        const V v = rotate(m[c + span], coefficients(ss.fwdK[st][b][q]), coefficients(ss.fwdE[st][b][q]));
        const V lo = m[c];
        m[c] = T::add(lo, v);
        m[c + span] = T::sub(lo, v);
      }
    }
  }

  // Set b's registers, not yet transposed, through the inverse transform's first kLogP stages.
  static void smallInverse(V* m, int b, const SmallStages& ss) {
#pragma GCC unroll 3
    for (int st = 0; st < kLogP; ++st) {
      const int span = 1 << st;
#pragma GCC unroll 8
      for (int a = 0; a < P; ++a) {
        if (a & span) continue;
        const int q = a / (2 * span);
        const V lo = m[a], up = m[a + span];
        m[a] = T::add(lo, up);
        m[a + span] = rotate(T::sub(lo, up), coefficients(ss.invK[st][b][q]), coefficients(ss.invE[st][b][q]));
      }
    }
  }

  // The forward transform's last kLogP stages and the bit reversal in one pass.
  static void forwardTail(int32_t* buf) {
    const SmallStages& ss = smallStages();
    for (int b = 0; b < kSets; ++b) {
      const int rb = kSetOf.v[b];
      if (rb < b) continue;
      V m[P], n[P];
      loadSet(buf, b, m);
      smallForward(m, b, ss);
      if (rb != b) {
        loadSet(buf, rb, n);
        smallForward(n, rb, ss);
      }
      storeSet(buf, b, m);
      if (rb != b) storeSet(buf, rb, n);
    }
  }

  // The bit reversal and the inverse transform's first kLogP stages in one pass.
  static void inverseHead(int32_t* buf) {
    const SmallStages& ss = smallStages();
    for (int b = 0; b < kSets; ++b) {
      const int rb = kSetOf.v[b];
      if (rb < b) continue;
      V m[P], n[P];
      loadSetRaw(buf, b, m);
      smallInverse(m, b, ss);
      T::transpose(m);
      if (rb != b) {
        loadSetRaw(buf, rb, n);
        smallInverse(n, rb, ss);
        T::transpose(n);
      }
      storeSet(buf, b, m);
      if (rb != b) storeSet(buf, rb, n);
    }
  }

  // forwardBlock followed by bitReverse: the block's spectrum in natural order.
  static void forwardOrdered(const int32_t* a, const int32_t* b, int32_t* work) {
    fillHalf(a, b, work, work + 2 * kBlock);
    fftStages(work, 1, false);
    forwardTail(work);
  }

  // bitReverse followed by ifft512.
  static void inverseOrdered(int32_t* buf) {
    inverseHead(buf);
    ifftStages(buf, false);
  }

  static void ifft512(int32_t* buf) { ifftStages(buf); }

  // ---- Packing ----

  // (x * 0x7FFFFFFF) >> 37 without the product: with q = x >> 6 and r = x & 63, the result is q, except
  // q - 1 for r = 0 and q > 0 (the product falls just short of the multiple of 2^37).
  static V scaleByGain(V x) {
    const V q = T::template srai<6>(x);
    const V exact = T::cmpeq(T::band(x, T::set1(63)), T::zero());
    return T::add(q, T::band(exact, T::cmpgt(q, T::zero())));
  }

  static void fillHalf(const int32_t* a, const int32_t* b, int32_t* work, int32_t* copy) {
    for (int i = 0; i < kBlock; i += L) {
      V w0, w1;
      T::interleave(scaleByGain(T::load(a + i)), scaleByGain(T::load(b + i)), w0, w1);
      T::store(work + 2 * i, w0);
      T::store(work + 2 * i + L, w1);
      if (copy) {
        T::store(copy + 2 * i, w0);
        T::store(copy + 2 * i + L, w1);
      }
    }
  }

  static void fill(const int32_t* a, const int32_t* b, int32_t* work, int32_t G_Q31) {
    if (G_Q31 != 0x7FFFFFFF) {
      sv::scalar::fill(a, b, work, G_Q31);
      return;
    }
    fillHalf(a, b, work, nullptr);
  }

  // The first stage of a frame whose upper half is zero rotates zeros: it copies the lower half up.
  static void forwardBlock(const int32_t* a, const int32_t* b, int32_t* work) {
    fillHalf(a, b, work, work + 2 * kBlock);
    fftStages(work, 1);
  }

  // floor((x + y) / 2) and floor((x - y) / 2) in 32 bits.
  static V halfSum(V x, V y) {
    return T::add(T::add(T::template srai<1>(x), T::template srai<1>(y)), T::band(T::band(x, y), T::set1(1)));
  }
  static V halfDiff(V x, V y) {
    return T::sub(T::sub(T::template srai<1>(x), T::template srai<1>(y)), T::band(T::bandnot(x, y), T::set1(1)));
  }

  static void split(int32_t* A, int32_t* B, const int32_t* Z) {
    int k = 1;
    for (; k + P - 1 < kBlock; k += P) {
      const V z = T::load(Z + 2 * k);
      const V w = T::reversePairs(T::load(Z + 2 * (kFrame - k - P + 1)));
      T::store(A + 2 * k, T::blendEvenOdd(halfSum(z, w), halfDiff(z, w)));
      const V zs = T::swapReIm(z), ws = T::swapReIm(w);
      T::store(B + 2 * k, T::blendEvenOdd(halfSum(zs, ws), halfDiff(ws, zs)));
    }
    sv::scalar::splitFrom(A, B, Z, k);
  }

  // split's A alone, stored twice.
  static void splitCurrent(int32_t* A, int32_t* copy, const int32_t* Z) {
    int k = 1;
    for (; k + P - 1 < kBlock; k += P) {
      const V z = T::load(Z + 2 * k);
      const V w = T::reversePairs(T::load(Z + 2 * (kFrame - k - P + 1)));
      const V a = T::blendEvenOdd(halfSum(z, w), halfDiff(z, w));
      T::store(A + 2 * k, a);
      T::store(copy + 2 * k, a);
    }
    sv::scalar::splitCurrentFrom(A, copy, Z, k);
  }

  static V neg(V x) { return T::sub(T::zero(), x); }

  // pack on bins scaled by 2^-3 as they are loaded.
  static void packScaled(int32_t* A, const int32_t* B) {
    int k = 1;
    for (; k + P - 1 < kBlock; k += P) {
      const V a = T::template srai<3>(T::load(A + 2 * k)), bs = T::swapReIm(T::template srai<3>(T::load(B + 2 * k)));
      T::store(A + 2 * k, T::add(a, T::blendEvenOdd(neg(bs), bs)));
      T::store(A + 2 * (kFrame - k - P + 1), T::reversePairs(T::add(T::blendEvenOdd(a, neg(a)), bs)));
    }
    sv::scalar::packScaledFrom(A, B, k);
  }

  static void pack(int32_t* A, const int32_t* B) {
    int k = 1;
    for (; k + P - 1 < kBlock; k += P) {
      const V a = T::load(A + 2 * k), bs = T::swapReIm(T::load(B + 2 * k));
      T::store(A + 2 * k, T::add(a, T::blendEvenOdd(neg(bs), bs)));
      T::store(A + 2 * (kFrame - k - P + 1), T::reversePairs(T::add(T::blendEvenOdd(a, neg(a)), bs)));
    }
    sv::scalar::packFrom(A, B, k);
  }

  static void scaleConjugate(int32_t* X) {
    const int values = 2 * (kBlock + 1);
    int i = 0;
    for (; i + L <= values; i += L) T::store(X + i, T::template srai<3>(T::load(X + i)));
    for (; i < values; ++i) X[i] >>= 3;
    int k = kBlock + 1;
    for (; k + P - 1 < kFrame; k += P) {
      const V v = T::reversePairs(T::load(X + 2 * (kFrame - k - P + 1)));
      T::store(X + 2 * k, T::blendEvenOdd(v, neg(v)));
    }
    sv::scalar::conjugateFrom(X, k);
  }

  static void unpackUpper(int32_t* a, int32_t* b, const int32_t* buf) {
    for (int i = 0; i < kBlock; i += L) {
      V re, im;
      T::deinterleave(T::load(buf + 2 * (kBlock + i)), T::load(buf + 2 * (kBlock + i) + L), re, im);
      T::store(a + i, re);
      T::store(b + i, im);
    }
  }

  // ---- Sample conversions ----

  // A frame of two int16 is one 32-bit lane: left = low half << 13, right = high half << 13.
  static void toQ28(const int16_t* frames, int32_t* left, int32_t* right) {
    const V high = T::set1(static_cast<int32_t>(0xFFFF0000u));
    for (int i = 0; i < kBlock; i += L) {
      const V f = T::load16(frames + 2 * i);
      T::store(left + i, T::template srai<3>(T::template slli<16>(f)));
      T::store(right + i, T::template srai<3>(T::band(f, high)));
    }
  }

  static void fromQ28(const int32_t* left, const int32_t* right, int16_t* frames) {
    const V low = T::set1(0xFFFF);
    for (int i = 0; i < kBlock; i += L) {
      const V l = T::band(T::template srai<13>(T::load(left + i)), low);
      const V r = T::template slli<16>(T::template srai<13>(T::load(right + i)));
      T::store16(frames + 2 * i, T::bor(l, r));
    }
  }

  static void monoMix(int32_t* Lch, int32_t* Rch) {
    for (int i = 0; i < kBlock; i += L) {
      T::store(Lch + i, T::add(T::template srai<1>(T::load(Lch + i)), T::template srai<1>(T::load(Rch + i))));
      T::store(Rch + i, T::zero());
    }
  }

  // ---- Cross-fade, gain, combined spectra, limiter ----

  static void crossFadeGain(int32_t* Lch, int32_t* Rch, const int32_t* sL, const int32_t* sR, int32_t G_Q30) {
    const V gain = T::set1(G_Q30);
    for (int i = 0; i < kBlock; i += L) {
      const V wl = T::load(vr2d_hanTab_L + i), wr = T::load(vr2d_hanTab_R + i);
      const V l = T::add(T::template mulShr<31>(wl, T::load(Lch + i)), T::template mulShr<31>(wr, T::load(sL + i)));
      const V r = T::add(T::template mulShr<31>(wl, T::load(Rch + i)), T::template mulShr<31>(wr, T::load(sR + i)));
      T::store(Lch + i, T::template mulShr<30>(l, gain));
      T::store(Rch + i, T::template mulShr<30>(r, gain));
    }
  }

  // out = b + h on even bins, b - h on odd bins, 16-bit wrapping; a bin is one 32-bit lane of int16 pairs.
  static void combine(int16_t* out, const int16_t* h, const int16_t* b) {
    const V odd = T::blendEvenOdd(T::zero(), T::set1(-1));
    int k = 0;
    for (; k + L <= kBlock + 1; k += L) {
      const V hv = T::load16(h + 2 * k);
      T::store16(out + 2 * k, T::add16(T::load16(b + 2 * k), T::sub16(T::bxor(hv, odd), odd)));
    }
    for (; k <= kBlock; ++k) {
      for (int part = 0; part < 2; ++part) {
        const int i = 2 * k + part;
        out[i] = static_cast<int16_t>(k % 2 == 0 ? b[i] + h[i] : b[i] - h[i]);
      }
    }
  }

  static int32_t windowedScalar(int32_t x, int32_t w) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>((static_cast<int64_t>(x) * w) >> 16)) << 1);
  }

  static void windowAdd(int32_t* acc, const int32_t* x, const int16_t* w_Q15, int n) {
    int i = 0;
    for (; i + L <= n; i += L) {
      const V v = T::template slli<1>(T::template mulShr<16>(T::load(x + i), T::load16to32(w_Q15 + i)));
      T::store(acc + i, T::add(T::load(acc + i), v));
    }
    for (; i < n; ++i) acc[i] = static_cast<int32_t>(static_cast<uint32_t>(acc[i]) + static_cast<uint32_t>(windowedScalar(x[i], w_Q15[i])));
  }

  static void windowWrite(int32_t* out, const int32_t* x, const int16_t* w_Q15, int n) {
    int i = 0;
    for (; i + L <= n; i += L) {
      T::store(out + i, T::template slli<1>(T::template mulShr<16>(T::load(x + i), T::load16to32(w_Q15 + i))));
    }
    for (; i < n; ++i) out[i] = windowedScalar(x[i], w_Q15[i]);
  }

  static void applyGain(int32_t* x, int n, int32_t g_Q31) {
    const int32_t g16 = g_Q31 >> 16;
    const V g = T::set1(g16);
    int i = 0;
    for (; i + L <= n; i += L) T::store(x + i, T::template slli<1>(T::template mulShr<16>(T::load(x + i), g)));
    for (; i < n; ++i) x[i] = windowedScalar(x[i], g16);
  }

  // 2 ((x w) >> 16), the windowed or gained value.
  static V windowed(V x, V w) { return T::template slli<1>(T::template mulShr<16>(x, w)); }

  // The limiter's two frames of one channel in one pass: frame A is prevHalf and the block's first half,
  // frame B the block; each gained where its gain is not 0 (with the gain's upper 16 bits), windowed and
  // overlap-added as the step by step road does.
  static void limitChannel(int32_t* io, int32_t* acc, int32_t* prevHalf, const int16_t* w, int32_t gainA,
                           int32_t gainB) {
    const V gA = T::set1(gainA >> 16), gB = T::set1(gainB >> 16);
    for (int i = 0; i < kHalf; i += L) {
      const V x0 = T::load(io + i), x1 = T::load(io + kHalf + i);
      V a0 = T::load(prevHalf + i), a1 = x0, b0 = x0, b1 = x1;
      if (gainA != 0) {
        a0 = windowed(a0, gA);
        a1 = windowed(a1, gA);
      }
      if (gainB != 0) {
        b0 = windowed(b0, gB);
        b1 = windowed(b1, gB);
      }
      const V w0 = T::load16to32(w + i), w1 = T::load16to32(w + kHalf + i);
      const V o0 = T::load(acc + i), o1 = T::load(acc + kHalf + i);
      T::store(io + i, o0);
      T::store(io + kHalf + i, T::add(o1, windowed(a0, w0)));
      T::store(acc + i, T::add(windowed(a1, w1), windowed(b0, w0)));
      T::store(acc + kHalf + i, windowed(b1, w1));
      T::store(prevHalf + i, x1);
    }
  }

  // |x| with INT32_MIN taken as INT32_MAX.
  static V magnitude(V x) {
    const V sign = T::template srai<31>(x);
    const V a = T::sub(T::bxor(x, sign), sign);
    return T::add(a, T::template srai<31>(a));
  }

  static int32_t magnitudeScalar(int32_t v) { return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v); }

  static int32_t peak(const int32_t* l, const int32_t* r, int n) {
    V most = T::zero();
    int i = 0;
    for (; i + L <= n; i += L) {
      most = T::max32(most, T::max32(magnitude(T::load(l + i)), magnitude(T::load(r + i))));
    }
    int32_t lanes[L];
    T::store(lanes, most);
    int32_t m = 0;
    for (int j = 0; j < L; ++j) m = lanes[j] > m ? lanes[j] : m;
    for (; i < n; ++i) {
      const int32_t a = magnitudeScalar(l[i]), b = magnitudeScalar(r[i]);
      m = a > m ? a : m;
      m = b > m ? b : m;
    }
    return m;
  }
};

// The frequency-domain multiply-accumulate over a register of bins, given the instruction set's product
// terms M: M::kBins bins per step, M::In a prepared spectrum register (M::input), M::Acc the running sums
// (M::zero), M::terms adds x h (each product >> 13) and M::finish gives the (re, im) register. Sums are
// 32-bit and wrap, so the partitions may be added in any order and the result is that of the portable
// code's sequence of block_conv_inner_single calls.
template <class T, class M>
struct MacKernels {
  using V = typename T::V;

  static void complexMac(const int16_t* h, const int32_t* x, int32_t* acc, int bins) {
    int k = 0;
    for (; k + M::kBins <= bins; k += M::kBins) {
      typename M::Acc a = M::zero();
      M::terms(M::input(x + 2 * k), h + 2 * k, a);
      T::store(acc + 2 * k, T::add(T::load(acc + 2 * k), M::finish(a)));
    }
    if (k < bins) sv::scalar::complexMac(h + 2 * k, x + 2 * k, acc + 2 * k, bins - k);
  }

  // E ears at once: each history register is loaded once for all of them, and the sums stay in
  // registers across the partitions. The sums are stored, not added, so the last step may overlap the
  // one before it instead of leaving bins to the portable code.
  template <int E>
  static void accumulateEars(const sv::EarSpectra* ears, const sv::ConvInputs& in) {
    const int bins = in.bins, parts = in.g - 2;
    if (bins < M::kBins) {
      sv::scalar::accumulateFrom(ears, E, in, 0);
      return;
    }
    const int32_t* slots[16];
    for (int j = 1; j <= parts; ++j) slots[j - 1] = in.history + 2 * bins * ((in.p + 1 + j) % in.g);
    const int16_t* room[E];
    for (int e = 0; e < E; ++e) room[e] = ears[e].brir + 2 * bins;   // partition 1
    for (int k = 0;; k += M::kBins) {
      if (k > bins - M::kBins) k = bins - M::kBins;
      typename M::Acc cur[E];
#pragma GCC unroll 2
      for (int e = 0; e < E; ++e) cur[e] = M::zero();
      for (int j = 0; j < parts; ++j) {
        const typename M::In x = M::input(slots[j] + 2 * k);
#pragma GCC unroll 2
        for (int e = 0; e < E; ++e) M::terms(x, room[e] + 2 * bins * j + 2 * k, cur[e]);
      }
      const typename M::In xc = M::input(in.xCur + 2 * k), xp = M::input(in.xPrev + 2 * k);
#pragma GCC unroll 2
      for (int e = 0; e < E; ++e) {
        typename M::Acc prev = cur[e];
        M::terms(xc, ears[e].hCur + 2 * k, cur[e]);
        M::terms(xp, ears[e].cCur + 2 * k, cur[e]);
        const V sum = M::finish(cur[e]);
        T::store(ears[e].accCur + 2 * k, sum);
        if (!in.prevIsCur) {
          M::terms(xc, ears[e].hPrev + 2 * k, prev);
          M::terms(xp, ears[e].cPrev + 2 * k, prev);
          T::store(ears[e].accPrev + 2 * k, M::finish(prev));
        }
      }
      if (k == bins - M::kBins) break;
    }
  }

  static void accumulate(const sv::EarSpectra* ears, int earCount, const sv::ConvInputs& in) {
    int e = 0;
    for (; e + 2 <= earCount; e += 2) accumulateEars<2>(ears + e, in);
    for (; e < earCount; ++e) accumulateEars<1>(ears + e, in);
  }
};

#endif  // SPATIALVOICE_SIMD_SV_X86_KERNELS_H
