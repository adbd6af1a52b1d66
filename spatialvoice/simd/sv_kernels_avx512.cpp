// The renderer's kernels on AVX-512 (foundation and byte/word instructions): sixteen 32-bit lanes. This
// unit alone is compiled for AVX-512 and is only called after the CPU was found to support it. The
// arithmetic is that of the AVX2 form, with twice the values per instruction; the transforms' stages of
// span 4, 2 and 1 (within one register pair) regroup their values with two-source permutes.
// GCC 12's AVX-512 intrinsics pass an undefined register as the unused merge source of their masked
// built-ins, which its flow analysis reports as uninitialised once they are inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "sv_x86_kernels.h"
#include "spatialvoice/vr2d_responses.h"

namespace sv {
namespace {

using V = __m512i;

// Permute indexes of 64-bit values (complex pairs) within a register, or across two (a: 0-7, b: 8-15).
V pairIndex(int i0, int i1, int i2, int i3, int i4, int i5, int i6, int i7) {
  return _mm512_setr_epi64(i0, i1, i2, i3, i4, i5, i6, i7);
}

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

  // Eight registers of eight pairs transposed.
  static void transpose(V* m) {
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

// ---- The room partitions with 52-bit multiply-adds (AVX-512 IFMA), where the CPU has them ----
//
// With the unsigned x' = x + 2^31 and h' = h + 2^15, a product of the portable code is
//     (x h) >> 13 = ((x' h') >> 13) - 4 x' - 2^18 h'     (mod 2^32)
// and (x' h') >> 13 is the upper part of the 104-bit product of x' 2^7 and h' 2^32, which VPMADD52HUQ
// forms exactly and adds to a 64-bit sum in one instruction (the 64-bit products need a multiply, a
// shift and an add each). The terms in x' are summed over the partitions as they go, those in h' come
// summed with the room's prepared form, and everything is taken modulo 2^32 at the end. Only the
// library's own room tables are prepared (once per process, shared by every renderer); other tables,
// and the head-related and combined spectra, which change with the direction, take the 64-bit products.

// The two rooms are read in the order the accumulation walks them, one stream from start to end: for
// each step of eight bins (the last step takes bins 249 ... 256, overlapping the one before), for each
// partition, for each ear, the eight hr' and then the eight hi', as 16-bit words. Read this way, with
// half the bytes of 32-bit words, the tables cost far less cache traffic when many renderers run.
struct IfmaRooms {
  static constexpr int kParts = 15, kBins = 257, kSteps = 33;
  static int stepBin(int s) { return s < kSteps - 1 ? 8 * s : kBins - 8; }
  alignas(64) uint16_t steps[kSteps][kParts - 1][2][16];   // partitions 1 ... 14
  int32_t hTerms[2][kParts][2 * kBins];   // per ear: sums over partitions 1 ... j of (-2^18 (hr' - hi'), -2^18 (hi' + hr'))
};

void prepareIfmaRoom(const int16_t* brir, int ear, IfmaRooms* out) {
  int32_t(*hTerms)[2 * IfmaRooms::kBins] = out->hTerms[ear];
  for (int k = 0; k < 2 * IfmaRooms::kBins; ++k) hTerms[0][k] = 0;
  auto biased = [brir](int j, int k, int part) {
    return static_cast<uint32_t>(brir[2 * (IfmaRooms::kBins * j + k) + part] + 32768);
  };
  for (int j = 1; j < IfmaRooms::kParts; ++j) {
    for (int k = 0; k < IfmaRooms::kBins; ++k) {
      const uint32_t hr = biased(j, k, 0), hi = biased(j, k, 1);
      const uint32_t* before = reinterpret_cast<const uint32_t*>(hTerms[j - 1]) + 2 * k;
      hTerms[j][2 * k] = static_cast<int32_t>(before[0] - ((hr - hi) << 18));
      hTerms[j][2 * k + 1] = static_cast<int32_t>(before[1] - ((hi + hr) << 18));
    }
    for (int s = 0; s < IfmaRooms::kSteps; ++s) {
      for (int b = 0; b < 8; ++b) {
        out->steps[s][j - 1][ear][b] = static_cast<uint16_t>(biased(j, IfmaRooms::stepBin(s) + b, 0));
        out->steps[s][j - 1][ear][8 + b] = static_cast<uint16_t>(biased(j, IfmaRooms::stepBin(s) + b, 1));
      }
    }
  }
}

// The prepared rooms of the library's two tables; null where the CPU has no IFMA.
const IfmaRooms* ifmaRooms() {
  static const IfmaRooms* const rooms = []() -> const IfmaRooms* {
    if (!__builtin_cpu_supports("avx512ifma")) return nullptr;
    static IfmaRooms both;
    prepareIfmaRoom(brirLEFT_48k, 0, &both);
    prepareIfmaRoom(brirRGHT_48k, 1, &both);
    return &both;
  }();
  return rooms;
}

// The room words of one ear in the 64-bit lanes, as h' 2^32: word 2 of lane b takes word `first` + b of
// the step's 32 words (both ears' hr' and hi').
inline V roomWordsIndex(int first) {
  return _mm512_set_epi16(0, first + 7, 0, 0, 0, first + 6, 0, 0, 0, first + 5, 0, 0, 0, first + 4, 0, 0, 0,
                          first + 3, 0, 0, 0, first + 2, 0, 0, 0, first + 1, 0, 0, 0, first, 0, 0);
}

// side[e]: which of the prepared rooms ear e uses (0 left, 1 right).
template <int E>
__attribute__((target("avx512ifma"))) void accumulateIfmaEars(const sv::EarSpectra* ears, const IfmaRooms& rooms,
                                                              const int* side, const sv::ConvInputs& in) {
  const int bins = in.bins, parts = in.g - 2;
  const int32_t* slots[16];
  for (int j = 1; j <= parts; ++j) slots[j - 1] = in.history + 2 * bins * ((in.p + 1 + j) % in.g);
  const V bias = _mm512_set1_epi32(static_cast<int32_t>(0x80000000u));
  const V lowWords = _mm512_set1_epi64(0xFFFFFFFFll), highWords = _mm512_set1_epi64(~0xFFFFFFFFll);
  // The biases of the history values, summed over the partitions (the x values are summed as they are).
  const V biases = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(parts) << 31));
  V hrIndex[E], hiIndex[E];
  for (int e = 0; e < E; ++e) {
    hrIndex[e] = roomWordsIndex(16 * side[e]);
    hiIndex[e] = roomWordsIndex(16 * side[e] + 8);
  }
  for (int s = 0; s < IfmaRooms::kSteps; ++s) {
    const int k = IfmaRooms::stepBin(s);
    V rr[E], ii[E], ri[E], ir[E];
    V xs = _mm512_setzero_si512();
#pragma GCC unroll 2
    for (int e = 0; e < E; ++e) rr[e] = ii[e] = ri[e] = ir[e] = _mm512_setzero_si512();
    const uint16_t(*step)[2][16] = rooms.steps[s];
    for (int j = 0; j < parts; ++j) {
      // The history slots are fourteen streams at once, more than the hardware follows ahead.
      _mm_prefetch(reinterpret_cast<const char*>(slots[j] + 2 * k + 32), _MM_HINT_T0);
      const V x = Avx512::load(slots[j] + 2 * k);
      xs = _mm512_add_epi32(xs, x);
      // xr' 2^7 and xi' 2^7 alone in the 52 bits that the multiply-add reads: the bias and the mask in
      // one ternary operation ((x ^ bias) & mask), then the shift.
      const V xr = _mm512_slli_epi64(_mm512_ternarylogic_epi64(x, bias, lowWords, 0x28), 7);
      const V xi = _mm512_srli_epi64(_mm512_ternarylogic_epi64(x, bias, highWords, 0x28), 25);
      const V words = _mm512_load_si512(step[j]);
#pragma GCC unroll 2
      for (int e = 0; e < E; ++e) {
        const V hr = _mm512_maskz_permutexvar_epi16(0x44444444u, hrIndex[e], words);
        const V hi = _mm512_maskz_permutexvar_epi16(0x44444444u, hiIndex[e], words);
        rr[e] = _mm512_madd52hi_epu64(rr[e], xr, hr);
        ii[e] = _mm512_madd52hi_epu64(ii[e], xi, hi);
        ri[e] = _mm512_madd52hi_epu64(ri[e], xr, hi);
        ir[e] = _mm512_madd52hi_epu64(ir[e], xi, hr);
      }
    }
    xs = _mm512_add_epi32(xs, biases);
    // The terms in x', summed over the partitions: re gains 4 (xi' - xr'), im -4 (xr' + xi').
    const V xsSwap = _mm512_shuffle_epi32(xs, _MM_PERM_CDAB);
    const V reTerms = _mm512_sub_epi32(xsSwap, xs);
    const V imTerms = _mm512_sub_epi32(_mm512_setzero_si512(), _mm512_add_epi32(xs, xsSwap));
    const V xTerms = _mm512_slli_epi32(Avx512::blendEvenOdd(reTerms, imTerms), 2);
    const Avx512Mac::In xc = Avx512Mac::input(in.xCur + 2 * k), xp = Avx512Mac::input(in.xPrev + 2 * k);
#pragma GCC unroll 2
    for (int e = 0; e < E; ++e) {
      const V re = _mm512_sub_epi64(rr[e], ii[e]), im = _mm512_add_epi64(ri[e], ir[e]);
      const V room = _mm512_add_epi32(_mm512_add_epi32(Avx512::blendEvenOdd(re, _mm512_slli_epi64(im, 32)), xTerms),
                                      Avx512::load(rooms.hTerms[side[e]][parts] + 2 * k));
      Avx512Mac::Acc cur = Avx512Mac::zero();
      Avx512Mac::terms(xc, ears[e].hCur + 2 * k, cur);
      Avx512Mac::terms(xp, ears[e].cCur + 2 * k, cur);
      Avx512::store(ears[e].accCur + 2 * k, _mm512_add_epi32(room, Avx512Mac::finish(cur)));
      if (!in.prevIsCur) {
        Avx512Mac::Acc prev = Avx512Mac::zero();
        Avx512Mac::terms(xc, ears[e].hPrev + 2 * k, prev);
        Avx512Mac::terms(xp, ears[e].cPrev + 2 * k, prev);
        Avx512::store(ears[e].accPrev + 2 * k, _mm512_add_epi32(room, Avx512Mac::finish(prev)));
      }
    }
  }
}

void accumulate(const sv::EarSpectra* ears, int earCount, const sv::ConvInputs& in) {
  const IfmaRooms* rooms = ifmaRooms();
  int side[2] = {0, 0};
  bool ifma = rooms != nullptr && earCount <= 2 && in.bins == IfmaRooms::kBins && in.g <= IfmaRooms::kParts + 1;
  for (int e = 0; ifma && e < earCount; ++e) {
    side[e] = ears[e].brir == brirLEFT_48k ? 0 : 1;
    ifma = ears[e].brir == brirLEFT_48k || ears[e].brir == brirRGHT_48k;
  }
  if (!ifma) {
    M::accumulate(ears, earCount, in);
  } else if (earCount == 2) {
    accumulateIfmaEars<2>(ears, *rooms, side, in);
  } else if (earCount == 1) {
    accumulateIfmaEars<1>(ears, *rooms, side, in);
  }
}

}  // namespace

const KernelSet& avx512Kernels() {
  ifmaRooms();   // prepared with the set, before any block
  static const KernelSet set = {
      KernelLevel::kAvx512, "avx512", K::fill,       K::forwardBlock, K::fft512,        K::ifft512,
      K::split,             K::pack,  K::scaleConjugate, K::unpackUpper, M::complexMac,  accumulate,
      K::crossFadeGain,     K::toQ28, K::fromQ28,   K::monoMix,       K::combine, K::windowAdd, K::windowWrite,  K::applyGain,     K::peak,
      K::bitReverse,      K::limitChannel, K::splitCurrent, K::packScaled, K::forwardOrdered, K::inverseOrdered,
  };
  return set;
}

}  // namespace sv
