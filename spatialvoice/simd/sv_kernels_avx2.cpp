// The renderer's kernels on AVX2: eight 32-bit lanes. This unit alone is compiled for AVX2 and is only
// called after the CPU was found to support it. The frequency-domain multiply-accumulate forms its
// products exactly in 64-bit lanes (VPMULDQ), four per instruction.
#include <immintrin.h>

#include "sv_x86_kernels.h"

namespace sv {
namespace {

struct Avx2 {
  using V = __m256i;
  static constexpr int kPairs = 4;

  static V load(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void store(int32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static V load16(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void store16(int16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // Eight int16 sign-extended to eight lanes.
  static V load16to32(const int16_t* p) {
    return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }

  static V add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
  static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V bxor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V band(V a, V b) { return _mm256_and_si256(a, b); }
  static V bor(V a, V b) { return _mm256_or_si256(a, b); }
  static V bandnot(V a, V b) { return _mm256_andnot_si256(a, b); }   // ~a & b
  static V set1(int32_t v) { return _mm256_set1_epi32(v); }
  static V zero() { return _mm256_setzero_si256(); }
  template <int N>
  static V srai(V a) {
    return _mm256_srai_epi32(a, N);
  }
  template <int N>
  static V slli(V a) {
    return _mm256_slli_epi32(a, N);
  }
  static V cmpeq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  static V cmpgt(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
  static V max32(V a, V b) { return _mm256_max_epi32(a, b); }
  static V madd16(V a, V b) { return _mm256_madd_epi16(a, b); }

  // Per complex value (re, im lanes): the upper halves (re, im, re, im) / the lower halves likewise.
  static V highHalves(V w) {
    const V m = _mm256_setr_epi8(2, 3, 6, 7, 2, 3, 6, 7, 10, 11, 14, 15, 10, 11, 14, 15,
                                 2, 3, 6, 7, 2, 3, 6, 7, 10, 11, 14, 15, 10, 11, 14, 15);
    return _mm256_shuffle_epi8(w, m);
  }
  static V lowHalves(V w) {
    const V m = _mm256_setr_epi8(0, 1, 4, 5, 0, 1, 4, 5, 8, 9, 12, 13, 8, 9, 12, 13,
                                 0, 1, 4, 5, 0, 1, 4, 5, 8, 9, 12, 13, 8, 9, 12, 13);
    return _mm256_shuffle_epi8(w, m);
  }

  static V broadcast64(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  static V reversePairs(V v) { return _mm256_permute4x64_epi64(v, _MM_SHUFFLE(0, 1, 2, 3)); }
  static V swapReIm(V v) { return _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)); }
  static V blendEvenOdd(V even, V odd) { return _mm256_blend_epi32(even, odd, 0xAA); }

  // Low 32 bits of (a b) >> N per lane (N <= 32), the products exact in 64 bits.
  template <int N>
  static V mulShr(V a, V b) {
    const V even = _mm256_srli_epi64(_mm256_mul_epi32(a, b), N);
    const V odd = _mm256_slli_epi64(_mm256_mul_epi32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32)), 32 - N);
    return blendEvenOdd(even, odd);
  }

  // The stages of span 2 and 1: two and four groups per register pair. Span 1 takes the groups in the
  // order g, g + 2, g + 1, g + 3 (how the 64-bit unpacks pair them up), and coefSmall matches it.
  static void splitSmall(int span, V a, V b, V& lo, V& up) {
    if (span == 2) {
      lo = _mm256_permute2x128_si256(a, b, 0x20);
      up = _mm256_permute2x128_si256(a, b, 0x31);
    } else {
      lo = _mm256_unpacklo_epi64(a, b);
      up = _mm256_unpackhi_epi64(a, b);
    }
  }
  static void mergeSmall(int span, V lo, V up, V& a, V& b) {
    if (span == 2) {
      a = _mm256_permute2x128_si256(lo, up, 0x20);
      b = _mm256_permute2x128_si256(lo, up, 0x31);
    } else {
      a = _mm256_unpacklo_epi64(lo, up);
      b = _mm256_unpackhi_epi64(lo, up);
    }
  }
  static V coefSmall(int span, const uint64_t* table) {
    if (span == 2) {
      const V two = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
      return _mm256_permute4x64_epi64(two, _MM_SHUFFLE(1, 1, 0, 0));
    }
    return _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(table)), _MM_SHUFFLE(3, 1, 2, 0));
  }

  // Four registers of four pairs transposed.
  static void transpose(V* m) {
    const V t0 = _mm256_unpacklo_epi64(m[0], m[1]), t1 = _mm256_unpackhi_epi64(m[0], m[1]);
    const V t2 = _mm256_unpacklo_epi64(m[2], m[3]), t3 = _mm256_unpackhi_epi64(m[2], m[3]);
    m[0] = _mm256_permute2x128_si256(t0, t2, 0x20);
    m[1] = _mm256_permute2x128_si256(t1, t3, 0x20);
    m[2] = _mm256_permute2x128_si256(t0, t2, 0x31);
    m[3] = _mm256_permute2x128_si256(t1, t3, 0x31);
  }

  static void interleave(V re, V im, V& v0, V& v1) {
    const V lo = _mm256_unpacklo_epi32(re, im), hi = _mm256_unpackhi_epi32(re, im);
    v0 = _mm256_permute2x128_si256(lo, hi, 0x20);
    v1 = _mm256_permute2x128_si256(lo, hi, 0x31);
  }
  static void deinterleave(V v0, V v1, V& re, V& im) {
    const V t0 = _mm256_shuffle_epi32(v0, _MM_SHUFFLE(3, 1, 2, 0)), t1 = _mm256_shuffle_epi32(v1, _MM_SHUFFLE(3, 1, 2, 0));
    re = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(t0, t1), _MM_SHUFFLE(3, 1, 2, 0));
    im = _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(t0, t1), _MM_SHUFFLE(3, 1, 2, 0));
  }
};

using K = X86Kernels<Avx2>;
using V = __m256i;

// The products of four bins, each exact in 64 bits and >> 13 (the low 32 bits of each 64-bit lane hold
// the result). In: the spectrum and its imaginary parts moved to the real lanes. re gains
// (xr hr) >> 13 - (xi hi) >> 13 per bin, im (xr hi) >> 13 + (xi hr) >> 13.
struct Avx2Mac {
  static constexpr int kBins = 4;
  struct In {
    V x, xo;
  };
  struct Acc {
    V re, im;
  };
  static In input(const int32_t* x) {
    const V v = Avx2::load(x);
    return {v, _mm256_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 1, 1))};
  }
  static Acc zero() { return {_mm256_setzero_si256(), _mm256_setzero_si256()}; }
  static void terms(const In& in, const int16_t* h, Acc& a) {
    const V hv = Avx2::load16to32(h);
    const V ho = _mm256_shuffle_epi32(hv, _MM_SHUFFLE(3, 3, 1, 1));
    a.re = _mm256_add_epi32(a.re, _mm256_sub_epi32(_mm256_srli_epi64(_mm256_mul_epi32(in.x, hv), 13),
                                                   _mm256_srli_epi64(_mm256_mul_epi32(in.xo, ho), 13)));
    a.im = _mm256_add_epi32(a.im, _mm256_add_epi32(_mm256_srli_epi64(_mm256_mul_epi32(in.x, ho), 13),
                                                   _mm256_srli_epi64(_mm256_mul_epi32(in.xo, hv), 13)));
  }
  static V finish(const Acc& a) { return _mm256_blend_epi32(a.re, _mm256_slli_epi64(a.im, 32), 0xAA); }
};

using M = MacKernels<Avx2, Avx2Mac>;

}  // namespace

const KernelSet& avx2Kernels() {
  static const KernelSet set = {
      KernelLevel::kAvx2, "avx2",   K::fill,       K::forwardBlock, K::fft512,        K::ifft512,
      K::split,           K::pack,  K::scaleConjugate, K::unpackUpper, M::complexMac,  M::accumulate,
      K::crossFadeGain,   K::toQ28,   K::fromQ28,   K::monoMix,       K::combine, K::windowAdd, K::windowWrite,  K::applyGain,     K::peak,
      K::bitReverse,      K::limitChannel, K::splitCurrent, K::packScaled, K::forwardOrdered, K::inverseOrdered,
  };
  return set;
}

}  // namespace sv
