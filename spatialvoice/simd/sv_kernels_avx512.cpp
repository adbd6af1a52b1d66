// The renderer's kernels on AVX-512 (foundation and byte/word instructions): sixteen 32-bit lanes. This
// unit alone is compiled for AVX-512 and is only called after the CPU was found to support it. The
// arithmetic is that of the AVX2 form, with twice the values per instruction; the transforms' stages of
// span 4, 2 and 1 (within one register pair) regroup their values with two-source permutes.
// GCC 12's AVX-512 intrinsics pass an undefined register as the unused merge source of their masked
// built-ins, which its flow analysis reports as uninitialised once they are inlined here.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include "simd/sv_x86_kernels.h"

namespace sv {
namespace {

using V = __m512i;

// Permute indexes of 64-bit values (complex pairs) within a register, or across two (a: 0-7, b: 8-15).
V pairIndex(int i0, int i1, int i2, int i3, int i4, int i5, int i6, int i7) { return _mm512_setr_epi64(i0, i1, i2, i3, i4, i5, i6, i7); }

struct Avx512 {
  using V = __m512i;
  static constexpr int kPairs = 8;

  static V load(const int32_t* p) { return _mm512_loadu_si512(p); }
  static void store(int32_t* p, V v) { _mm512_storeu_si512(p, v); }
  static V load16(const int16_t* p) { return _mm512_loadu_si512(p); }
  static void store16(int16_t* p, V v) { _mm512_storeu_si512(p, v); }
  // Sixteen int16 sign-extended to sixteen lanes.
  static V load16to32(const int16_t* p) {
    return _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }

  static V add(V a, V b) { return _mm512_add_epi32(a, b); }
  static V sub(V a, V b) { return _mm512_sub_epi32(a, b); }
  static V add16(V a, V b) { return _mm512_add_epi16(a, b); }
  static V sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
  static V bxor(V a, V b) { return _mm512_xor_si512(a, b); }
  static V band(V a, V b) { return _mm512_and_si512(a, b); }
  static V bor(V a, V b) { return _mm512_or_si512(a, b); }
  static V bandnot(V a, V b) { return _mm512_andnot_si512(a, b); }   // ~a & b
  static V set1(int32_t v) { return _mm512_set1_epi32(v); }
  static V zero() { return _mm512_setzero_si512(); }
  template <int N>
  static V srai(V a) {
    return _mm512_srai_epi32(a, N);
  }
  template <int N>
  static V slli(V a) {
    return _mm512_slli_epi32(a, N);
  }
  // Comparisons as all-ones lanes, like the narrower forms.
  static V cmpeq(V a, V b) { return _mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(a, b), set1(-1)); }
  static V cmpgt(V a, V b) { return _mm512_maskz_mov_epi32(_mm512_cmpgt_epi32_mask(a, b), set1(-1)); }
  static V max32(V a, V b) { return _mm512_max_epi32(a, b); }
  static V madd16(V a, V b) { return _mm512_madd_epi16(a, b); }

  // Per complex value (re, im lanes): the upper halves (re, im, re, im) / the lower halves likewise.
  static V highHalves(V w) {
    const V m = _mm512_broadcast_i32x4(_mm_setr_epi8(2, 3, 6, 7, 2, 3, 6, 7, 10, 11, 14, 15, 10, 11, 14, 15));
    return _mm512_shuffle_epi8(w, m);
  }
  static V lowHalves(V w) {
    const V m = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 4, 5, 0, 1, 4, 5, 8, 9, 12, 13, 8, 9, 12, 13));
    return _mm512_shuffle_epi8(w, m);
  }
  static V broadcast64(uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
  static V reversePairs(V v) { return _mm512_permutexvar_epi64(pairIndex(7, 6, 5, 4, 3, 2, 1, 0), v); }
  static V swapReIm(V v) { return _mm512_shuffle_epi32(v, _MM_PERM_CDAB); }
  static V blendEvenOdd(V even, V odd) { return _mm512_mask_blend_epi32(0xAAAA, even, odd); }

  // Low 32 bits of (a b) >> N per lane (N <= 32), the products exact in 64 bits.
  template <int N>
  static V mulShr(V a, V b) {
    const V even = _mm512_srli_epi64(_mm512_mul_epi32(a, b), N);
    const V odd = _mm512_slli_epi64(_mm512_mul_epi32(_mm512_srli_epi64(a, 32), _mm512_srli_epi64(b, 32)), 32 - N);
    return blendEvenOdd(even, odd);
  }

  // The stages of span 4, 2 and 1: two, four and eight groups per register pair (pairs 0-7 in a, 8-15
  // in b), the lower halves of the groups gathered in lo and the upper halves in up, groups in order.
  static V lowIndex(int span) {
    switch (span) {
      case 4:
        return pairIndex(0, 1, 2, 3, 8, 9, 10, 11);
      case 2:
        return pairIndex(0, 1, 4, 5, 8, 9, 12, 13);
      default:
        return pairIndex(0, 2, 4, 6, 8, 10, 12, 14);
    }
  }
  static V highIndex(int span) { return _mm512_add_epi64(lowIndex(span), _mm512_set1_epi64(span)); }
  static void splitSmall(int span, V a, V b, V& lo, V& up) {
    lo = _mm512_permutex2var_epi64(a, lowIndex(span), b);
    up = _mm512_permutex2var_epi64(a, highIndex(span), b);
  }
  // The inverse regrouping: pair i of the result comes from lo or up (8 + index) as splitSmall took it.
  static void mergeSmall(int span, V lo, V up, V& a, V& b) {
    switch (span) {
      case 4:
        a = _mm512_permutex2var_epi64(lo, pairIndex(0, 1, 2, 3, 8, 9, 10, 11), up);
        b = _mm512_permutex2var_epi64(lo, pairIndex(4, 5, 6, 7, 12, 13, 14, 15), up);
        break;
      case 2:
        a = _mm512_permutex2var_epi64(lo, pairIndex(0, 1, 8, 9, 2, 3, 10, 11), up);
        b = _mm512_permutex2var_epi64(lo, pairIndex(4, 5, 12, 13, 6, 7, 14, 15), up);
        break;
      default:
        a = _mm512_permutex2var_epi64(lo, pairIndex(0, 8, 1, 9, 2, 10, 3, 11), up);
        b = _mm512_permutex2var_epi64(lo, pairIndex(4, 12, 5, 13, 6, 14, 7, 15), up);
        break;
    }
  }
  // The coefficients of the groups in lo/up order: each group's entry repeated over its span.
  static V coefSmall(int span, const uint64_t* table) {
    switch (span) {
      case 4:
        return _mm512_permutexvar_epi64(pairIndex(0, 0, 0, 0, 1, 1, 1, 1),
                                        _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table))));
      case 2:
        return _mm512_permutexvar_epi64(pairIndex(0, 0, 1, 1, 2, 2, 3, 3),
                                        _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(table))));
      default:
        return _mm512_loadu_si512(table);
    }
  }

  // Sixteen real parts and sixteen imaginary parts to sixteen pairs in order, and back.
  static void interleave(V re, V im, V& v0, V& v1) {
    v0 = _mm512_permutex2var_epi32(re, _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23), im);
    v1 = _mm512_permutex2var_epi32(re, _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31), im);
  }
  static void deinterleave(V v0, V v1, V& re, V& im) {
    re = _mm512_permutex2var_epi32(v0, _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30), v1);
    im = _mm512_permutex2var_epi32(v0, _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31), v1);
  }
};

using K = X86Kernels<Avx512>;

// The 512-point bit reversal as 8 x 8 transposes of complex pairs. Pair i = 64 a + 8 b + c (a, b, c of
// three bits) moves to 64 r(c) + 8 r(b) + r(a), r reversing three bits. Register 8 a + b holds lane c:
// for one b, the eight registers a = r(0) ... r(7) transposed give, in their column r(c), the register
// 8 r(c) + r(b). Both sets b and r(b) are read before either is written, so the permutation stays in
// place.
constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};

inline void transpose8(V* m) {
  V t[8], u[8];
#pragma GCC unroll 4
  for (int i = 0; i < 8; i += 2) {
    t[i] = _mm512_unpacklo_epi64(m[i], m[i + 1]);       // columns 0, 2, 4, 6 of rows i, i + 1
    t[i + 1] = _mm512_unpackhi_epi64(m[i], m[i + 1]);   // columns 1, 3, 5, 7
  }
  const V evenBlocks = pairIndex(0, 1, 8, 9, 4, 5, 12, 13), oddBlocks = pairIndex(2, 3, 10, 11, 6, 7, 14, 15);
#pragma GCC unroll 2
  for (int i = 0; i < 8; i += 4) {
    u[i] = _mm512_permutex2var_epi64(t[i], evenBlocks, t[i + 2]);          // columns 0 | 4 of four rows
    u[i + 2] = _mm512_permutex2var_epi64(t[i], oddBlocks, t[i + 2]);       // columns 2 | 6
    u[i + 1] = _mm512_permutex2var_epi64(t[i + 1], evenBlocks, t[i + 3]);  // columns 1 | 5
    u[i + 3] = _mm512_permutex2var_epi64(t[i + 1], oddBlocks, t[i + 3]);   // columns 3 | 7
  }
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c) {
    m[c] = _mm512_shuffle_i64x2(u[c], u[c + 4], _MM_SHUFFLE(1, 0, 1, 0));
    m[c + 4] = _mm512_shuffle_i64x2(u[c], u[c + 4], _MM_SHUFFLE(3, 2, 3, 2));
  }
}

// The registers of set b (8 r(a) + b, a = 0 ... 7), transposed.
inline void loadSet(const int32_t* buf, int b, V* m) {
#pragma GCC unroll 8
  for (int a = 0; a < 8; ++a) m[a] = Avx512::load(buf + 16 * (8 * kRev3[a] + b));
  transpose8(m);
}
inline void storeSet(int32_t* buf, int b, const V* m) {
#pragma GCC unroll 8
  for (int c = 0; c < 8; ++c) Avx512::store(buf + 16 * (8 * kRev3[c] + kRev3[b]), m[c]);
}

// Sets 0, 2, 5 and 7 map onto themselves, 1 and 4, 3 and 6 onto each other.
void bitReverse(int32_t* buf) {
  for (int b : {0, 2, 5, 7}) {
    V m[8];
    loadSet(buf, b, m);
    storeSet(buf, b, m);
  }
  for (int b : {1, 3}) {
    V m[8], n[8];
    loadSet(buf, b, m);
    loadSet(buf, kRev3[b], n);
    storeSet(buf, b, m);
    storeSet(buf, kRev3[b], n);
  }
}

// The products of eight bins, each exact in 64 bits and >> 13 (the low 32 bits of each 64-bit lane hold
// the result), as in the AVX2 form.
struct Avx512Mac {
  static constexpr int kBins = 8;
  struct In {
    V x, xo;
  };
  struct Acc {
    V re, im;
  };
  static In input(const int32_t* x) {
    const V v = Avx512::load(x);
    return {v, _mm512_shuffle_epi32(v, _MM_PERM_DDBB)};
  }
  static Acc zero() { return {_mm512_setzero_si512(), _mm512_setzero_si512()}; }
  static void terms(const In& in, const int16_t* h, Acc& a) {
    const V hv = Avx512::load16to32(h);
    const V ho = _mm512_shuffle_epi32(hv, _MM_PERM_DDBB);
    a.re = _mm512_add_epi32(a.re, _mm512_sub_epi32(_mm512_srli_epi64(_mm512_mul_epi32(in.x, hv), 13),
                                                   _mm512_srli_epi64(_mm512_mul_epi32(in.xo, ho), 13)));
    a.im = _mm512_add_epi32(a.im, _mm512_add_epi32(_mm512_srli_epi64(_mm512_mul_epi32(in.x, ho), 13),
                                                   _mm512_srli_epi64(_mm512_mul_epi32(in.xo, hv), 13)));
  }
  static V finish(const Acc& a) { return _mm512_mask_blend_epi32(0xAAAA, a.re, _mm512_slli_epi64(a.im, 32)); }
};

using M = MacKernels<Avx512, Avx512Mac>;

}  // namespace

const KernelSet& avx512Kernels() {
  static const KernelSet set = {
      KernelLevel::kAvx512, "avx512", K::fill,       K::forwardBlock, K::fft512,        K::ifft512,
      K::split,             K::pack,  K::scaleConjugate, K::unpackUpper, M::complexMac,  M::accumulate,
      K::crossFadeGain,     K::toQ28, K::fromQ28,   K::monoMix,       K::combine, K::windowAdd, K::windowWrite,  K::applyGain,     K::peak,
      bitReverse,
  };
  return set;
}

}  // namespace sv
