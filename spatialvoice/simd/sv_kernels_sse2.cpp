// The renderer's kernels on SSE2 (every x86-64 CPU): four 32-bit lanes. SSE2 has no signed 32 x 32-bit
// multiply, so the frequency-domain multiply-accumulate splits each 32-bit spectrum value into 16-bit
// halves (see sv_x86_kernels.h) and the few full products (cross-fade, gains) correct the unsigned
// multiply for the operands' signs.
#include <emmintrin.h>

#include "sv_x86_kernels.h"

namespace sv {
namespace {

struct Sse2 {
  using V = __m128i;
  static constexpr int kPairs = 2;

  static V load(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store(int32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static V load16(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store16(int16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // Four int16 sign-extended to four lanes.
  static V load16to32(const int16_t* p) {
    const V v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
  }

  static V add(V a, V b) { return _mm_add_epi32(a, b); }
  static V sub(V a, V b) { return _mm_sub_epi32(a, b); }
  static V add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V bxor(V a, V b) { return _mm_xor_si128(a, b); }
  static V band(V a, V b) { return _mm_and_si128(a, b); }
  static V bor(V a, V b) { return _mm_or_si128(a, b); }
  static V bandnot(V a, V b) { return _mm_andnot_si128(a, b); }   // ~a & b
  static V set1(int32_t v) { return _mm_set1_epi32(v); }
  static V zero() { return _mm_setzero_si128(); }
  template <int N>
  static V srai(V a) {
    return _mm_srai_epi32(a, N);
  }
  template <int N>
  static V slli(V a) {
    return _mm_slli_epi32(a, N);
  }
  static V cmpeq(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  static V cmpgt(V a, V b) { return _mm_cmpgt_epi32(a, b); }
  static V max32(V a, V b) {
    const V m = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
  }
  static V madd16(V a, V b) { return _mm_madd_epi16(a, b); }

  // Per complex value (re, im lanes): the upper halves (re, im, re, im) / the lower halves likewise.
  static V highHalves(V w) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 1, 3, 1)), _MM_SHUFFLE(3, 1, 3, 1));
  }
  static V lowHalves(V w) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, _MM_SHUFFLE(2, 0, 2, 0)), _MM_SHUFFLE(2, 0, 2, 0));
  }

  static V broadcast64(uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
  static V reversePairs(V v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)); }
  static V swapReIm(V v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)); }
  static V blendEvenOdd(V even, V odd) {
    const V m = _mm_set_epi32(0, -1, 0, -1);
    return _mm_or_si128(_mm_and_si128(m, even), _mm_andnot_si128(m, odd));
  }

  // Signed 32 x 32 -> 64-bit products of the even lanes: the unsigned product less 2^32 times each
  // operand where the other is negative.
  static V mulEven(V a, V b) {
    const V p = _mm_mul_epu32(a, b);
    const V corr = _mm_add_epi32(_mm_and_si128(_mm_srai_epi32(a, 31), b), _mm_and_si128(_mm_srai_epi32(b, 31), a));
    return _mm_sub_epi64(p, _mm_slli_epi64(corr, 32));
  }
  // Low 32 bits of (a b) >> N per lane (N <= 32).
  template <int N>
  static V mulShr(V a, V b) {
    const V even = _mm_srli_epi64(mulEven(a, b), N);
    const V odd = _mm_slli_epi64(mulEven(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32)), 32 - N);
    return blendEvenOdd(even, odd);
  }

  // The last forward / first inverse stage (span 1): two groups per register pair.
  static void splitSmall(int /*span*/, V a, V b, V& lo, V& up) {
    lo = _mm_unpacklo_epi64(a, b);
    up = _mm_unpackhi_epi64(a, b);
  }
  static void mergeSmall(int /*span*/, V lo, V up, V& a, V& b) {
    a = _mm_unpacklo_epi64(lo, up);
    b = _mm_unpackhi_epi64(lo, up);
  }
  static V coefSmall(int /*span*/, const uint64_t* table) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table)); }

  static void interleave(V re, V im, V& v0, V& v1) {
    v0 = _mm_unpacklo_epi32(re, im);
    v1 = _mm_unpackhi_epi32(re, im);
  }
  // Two registers of two pairs transposed.
  static void transpose(V* m) {
    const V t = _mm_unpacklo_epi64(m[0], m[1]);
    m[1] = _mm_unpackhi_epi64(m[0], m[1]);
    m[0] = t;
  }
  static void deinterleave(V v0, V v1, V& re, V& im) {
    const V t0 = _mm_shuffle_epi32(v0, _MM_SHUFFLE(3, 1, 2, 0)), t1 = _mm_shuffle_epi32(v1, _MM_SHUFFLE(3, 1, 2, 0));
    re = _mm_unpacklo_epi64(t0, t1);
    im = _mm_unpackhi_epi64(t0, t1);
  }
};

using K = X86Kernels<Sse2>;
using V = __m128i;

// The four products of two bins, each >> 13, with x split into halves (w = x XOR 0x8000, see
// sv_x86_kernels.h): (x h) >> 13 = 8 hi(x) h + ((s h) >> 13) + 4 h exactly. Per bin, lanes
// [(xr hr) >> 13, (xi hi) >> 13] come from w and lanes [(xi hr) >> 13, (xr hi) >> 13] from w with its
// real and imaginary lanes swapped (ws), both against the same h; re is the difference of the first
// pair, im the sum of the second. The sums keep their parts apart — the products of the upper halves
// unscaled (the factor 8 is applied once), the lower halves' shifted products, and 4 h — and finish
// puts them together, all modulo 2^32.
struct Sse2Mac {
  static constexpr int kBins = 2;
  struct In {
    V w, ws;
  };
  struct Acc {
    V high1, low1, high2, low2, fours;
  };
  static In input(const int32_t* x) {
    const V w = _mm_xor_si128(Sse2::load(x), _mm_set1_epi32(0x8000));
    return {w, Sse2::swapReIm(w)};
  }
  static Acc zero() {
    const V z = _mm_setzero_si128();
    return {z, z, z, z, z};
  }
  static void terms(const In& in, const int16_t* h, Acc& a) {
    const V hv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(h));
    const V lowH = _mm_unpacklo_epi16(hv, _mm_setzero_si128());   // 16-bit pairs (h, 0) per lane
    const V highH = _mm_slli_epi32(lowH, 16);                       // (0, h)
    a.high1 = _mm_add_epi32(a.high1, _mm_madd_epi16(in.w, highH));
    a.low1 = _mm_add_epi32(a.low1, _mm_srai_epi32(_mm_madd_epi16(in.w, lowH), 13));
    a.high2 = _mm_add_epi32(a.high2, _mm_madd_epi16(in.ws, highH));
    a.low2 = _mm_add_epi32(a.low2, _mm_srai_epi32(_mm_madd_epi16(in.ws, lowH), 13));
    a.fours = _mm_add_epi32(a.fours, _mm_srai_epi32(highH, 14));
  }
  static V finish(const Acc& a) {
    const V p1 = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(a.high1, 3), a.low1), a.fours);
    const V p2 = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(a.high2, 3), a.low2), a.fours);
    return Sse2::blendEvenOdd(_mm_sub_epi32(p1, Sse2::swapReIm(p1)), _mm_add_epi32(p2, Sse2::swapReIm(p2)));
  }
};

using M = MacKernels<Sse2, Sse2Mac>;

}  // namespace

const KernelSet& sse2Kernels() {
  static const KernelSet set = {
      KernelLevel::kSse2, "sse2",   K::fill,       K::forwardBlock, K::fft512,        K::ifft512,
      K::split,           K::pack,  K::scaleConjugate, K::unpackUpper, M::complexMac,  M::accumulate,
      K::crossFadeGain,   K::toQ28,   K::fromQ28,   K::monoMix,       K::combine, K::windowAdd, K::windowWrite,  K::applyGain,     K::peak,
      K::bitReverse,      K::limitChannel, K::splitCurrent, K::packScaled, K::forwardOrdered, K::inverseOrdered,
  };
  return set;
}

}  // namespace sv
