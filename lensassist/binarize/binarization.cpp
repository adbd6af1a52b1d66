// Colours a frame cell by cell. Each cell row's thresholds are spread once into a per-pixel row of
// integer cut-offs, so the pixel loop is a plain compare-and-select over whole rows; that loop is
// where the time goes (four output bytes a pixel), so it also has a vector form.
#include "lensassist/binarize/binarization.h"

#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace lensassist {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kBlack = kOpaque;
constexpr uint32_t kWhite = kOpaque | 0xFFFFFFu;
constexpr uint32_t kYellow = kOpaque | 0xFFFF00u;
constexpr uint32_t kBlue = kOpaque | 0x0000FFu;

// An integer gray value g is above a threshold T exactly when it is above floor(T); T never leaves
// [0, 255.5] except for a negative local mean, where every pixel is above it. The cut-offs span
// -1 ... 255, so they are compared as 16-bit values.
int16_t cutOff(double threshold) {
  const float t = static_cast<float>(threshold);
  if (t < 0.0f) return -1;
  if (t >= 255.0f) return 255;
  return static_cast<int16_t>(t);
}

// The cut-offs of `count` cells from their window sums (not for a uniform frame).
void cellCutsScalar(const ThresholdFormula& formula, const int32_t* localMean, const uint32_t* localStdv,
                    int32_t count, int16_t* cuts) {
  for (int32_t x = 0; x < count; ++x) cuts[x] = cutOff(formula.at(localMean[x], localStdv[x]));
}

// The same, four cells at a time where the target has double-precision vectors, each step in the
// scalar formula's order and precision: M and V to float (V through its two exact 16-bit halves, so
// the one rounding is that of the scalar conversion), the float mean, the float ratio, then sqrt,
// T and its float in double. Without fused multiply-adds (never contracted here), every value is
// the scalar one.
void cellCutsVector(const ThresholdFormula& formula, const int32_t* localMean, const uint32_t* localStdv,
                    int32_t count, int16_t* cuts) {
  int32_t x = 0;
#if defined(__SSE2__)
  const __m128 invN = _mm_set1_ps(formula.invN), average = _mm_set1_ps(formula.average);
  const __m128 invRmax = _mm_set1_ps(formula.invRmax), half16 = _mm_set1_ps(65536.0f);
  const __m128i low16 = _mm_set1_epi32(0xFFFF);
  const __m128d one = _mm_set1_pd(1.0), k = _mm_set1_pd(static_cast<double>(formula.k));
  const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f);
  auto threshold = [&](__m128d mean, __m128d ratio) {
    return _mm_cvtpd_ps(_mm_mul_pd(mean, _mm_add_pd(one, _mm_mul_pd(k, _mm_sub_pd(_mm_sqrt_pd(ratio), one)))));
  };
  for (; x + 4 <= count; x += 4) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(localMean + x));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(localStdv + x));
    const __m128 mean = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(m), invN), average);
    const __m128 vf = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(v, 16)), half16),
                                 _mm_cvtepi32_ps(_mm_and_si128(v, low16)));
    const __m128 ratio = _mm_mul_ps(vf, invRmax);
    const __m128 low = threshold(_mm_cvtps_pd(mean), _mm_cvtps_pd(ratio));
    const __m128 high = threshold(_mm_cvtps_pd(_mm_movehl_ps(mean, mean)), _mm_cvtps_pd(_mm_movehl_ps(ratio, ratio)));
    const __m128 t = _mm_movelh_ps(low, high);
    // -1 below 0, 255 from 255 on, else truncated: (t < 0 ? -1 : trunc) then 255 where t >= 255.
    const __m128i below = _mm_castps_si128(_mm_cmplt_ps(t, zero));
    const __m128i atTop = _mm_castps_si128(_mm_cmpge_ps(t, top));
    __m128i cut = _mm_or_si128(_mm_andnot_si128(below, _mm_cvttps_epi32(t)), below);
    cut = _mm_or_si128(_mm_andnot_si128(atTop, cut), _mm_and_si128(atTop, _mm_set1_epi32(255)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cuts + x), _mm_packs_epi32(cut, cut));
  }
#elif defined(__ARM_NEON) && defined(__aarch64__)
  const float32x4_t invN = vdupq_n_f32(formula.invN), average = vdupq_n_f32(formula.average);
  const float32x4_t invRmax = vdupq_n_f32(formula.invRmax);
  const float64x2_t one = vdupq_n_f64(1.0), k = vdupq_n_f64(static_cast<double>(formula.k));
  auto threshold = [&](float64x2_t mean, float64x2_t ratio) {
    return vcvt_f32_f64(vmulq_f64(mean, vaddq_f64(one, vmulq_f64(k, vsubq_f64(vsqrtq_f64(ratio), one)))));
  };
  for (; x + 4 <= count; x += 4) {
    const float32x4_t mean = vaddq_f32(vmulq_f32(vcvtq_f32_s32(vld1q_s32(localMean + x)), invN), average);
    const float32x4_t ratio = vmulq_f32(vcvtq_f32_u32(vld1q_u32(localStdv + x)), invRmax);
    const float32x4_t t = vcombine_f32(threshold(vcvt_f64_f32(vget_low_f32(mean)), vcvt_f64_f32(vget_low_f32(ratio))),
                                       threshold(vcvt_high_f64_f32(mean), vcvt_high_f64_f32(ratio)));
    int32x4_t cut = vcvtq_s32_f32(t);  // truncates
    cut = vbslq_s32(vcltq_f32(t, vdupq_n_f32(0.0f)), vdupq_n_s32(-1), cut);
    cut = vbslq_s32(vcgeq_f32(t, vdupq_n_f32(255.0f)), vdupq_n_s32(255), cut);
    vst1_s16(cuts + x, vmovn_s32(cut));
  }
#endif
  cellCutsScalar(formula, localMean + x, localStdv + x, count - x, cuts + x);
}

// Spreads each cell's cut-off over the `Step` pixels of the cell.
template <int32_t Step>
void spreadCuts(const int16_t* cellCuts, int32_t columns, int16_t* cuts) {
  for (int32_t x = 0; x < columns; ++x)
    for (int32_t j = 0; j < Step; ++j) cuts[x * Step + j] = cellCuts[x];
}

void spreadCuts(const int16_t* cellCuts, int32_t columns, int32_t step, int16_t* cuts) {
  switch (step) {
    case 4: spreadCuts<4>(cellCuts, columns, cuts); return;
    case 8: spreadCuts<8>(cellCuts, columns, cuts); return;
    case 16: spreadCuts<16>(cellCuts, columns, cuts); return;
    case 32: spreadCuts<32>(cellCuts, columns, cuts); return;
    default:
      for (int32_t x = 0; x < columns; ++x)
        for (int32_t j = 0; j < step; ++j) cuts[static_cast<size_t>(x) * step + j] = cellCuts[x];
  }
}

// The reference: out[j] is the background colour when gray[j] > cuts[j], else the text colour.
void colourRowScalar(const uint8_t* gray, const int16_t* cuts, uint32_t* out, int32_t count, ColourPair colours) {
  for (int32_t j = 0; j < count; ++j) out[j] = gray[j] > cuts[j] ? colours.background : colours.text;
}

// The same, 16 pixels at a time: the gray bytes are widened to 16 bits, compared with the cut-offs,
// and each all-ones or all-zero lane, widened to 32 bits, selects the colour.
void colourRowVector(const uint8_t* gray, const int16_t* cuts, uint32_t* out, int32_t count, ColourPair colours) {
  int32_t j = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i text = _mm_set1_epi32(static_cast<int32_t>(colours.text));
  const __m128i flip = _mm_set1_epi32(static_cast<int32_t>(colours.background ^ colours.text));
  auto select = [&](uint32_t* at, __m128i above) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_xor_si128(text, _mm_and_si128(above, flip)));
  };
  for (; j + 16 <= count; j += 16) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray + j));
    const __m128i low = _mm_cmpgt_epi16(_mm_unpacklo_epi8(pixels, zero),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(cuts + j)));
    const __m128i high = _mm_cmpgt_epi16(_mm_unpackhi_epi8(pixels, zero),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(cuts + j + 8)));
    select(out + j, _mm_unpacklo_epi16(low, low));
    select(out + j + 4, _mm_unpackhi_epi16(low, low));
    select(out + j + 8, _mm_unpacklo_epi16(high, high));
    select(out + j + 12, _mm_unpackhi_epi16(high, high));
  }
#elif defined(__ARM_NEON)
  const uint32x4_t text = vdupq_n_u32(colours.text);
  const uint32x4_t background = vdupq_n_u32(colours.background);
  auto select = [&](uint32_t* at, uint16x4_t above) {
    const uint32x4_t mask = vreinterpretq_u32_s32(vmovl_s16(vreinterpret_s16_u16(above)));
    vst1q_u32(at, vbslq_u32(mask, background, text));
  };
  for (; j + 16 <= count; j += 16) {
    const uint8x16_t pixels = vld1q_u8(gray + j);
    const uint16x8_t low =
        vcgtq_s16(vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(pixels))), vld1q_s16(cuts + j));
    const uint16x8_t high =
        vcgtq_s16(vreinterpretq_s16_u16(vmovl_u8(vget_high_u8(pixels))), vld1q_s16(cuts + j + 8));
    select(out + j, vget_low_u16(low));
    select(out + j + 4, vget_high_u16(low));
    select(out + j + 8, vget_low_u16(high));
    select(out + j + 12, vget_high_u16(high));
  }
#endif
  colourRowScalar(gray + j, cuts + j, out + j, count - j, colours);
}

}  // namespace

bool colourPairForScheme(int32_t scheme, ColourPair& pair) {
  switch (scheme) {
    case 0: pair = {kBlack, kWhite}; return true;
    case 1: pair = {kWhite, kBlack}; return true;
    case 2: pair = {kBlack, kYellow}; return true;
    case 3: pair = {kWhite, kBlue}; return true;
    default: return false;
  }
}

void MakeBinarizationImage(const ThresholdGrid& grid, const ThresholdFormula& formula, const uint8_t* gray,
                           uint32_t* out, int32_t width, int32_t height, int32_t step, ColourPair colours,
                           Kernel kernel) {
  const int32_t columns = width / step, rows = height / step;
  if (columns <= 0 || rows <= 0) return;
  const int32_t covered = columns * step;
  std::vector<int16_t> cuts(static_cast<size_t>(covered));
  // Nothing is above 255: a uniform frame is all text.
  std::vector<int16_t> cellCuts(static_cast<size_t>(columns), 255);
  const bool scalar = kernel == Kernel::kScalar;
  const auto colourRow = scalar ? colourRowScalar : colourRowVector;
  const auto cellRowCuts = scalar ? cellCutsScalar : cellCutsVector;

  for (int32_t y = 0; y < rows; ++y) {
    const size_t at = static_cast<size_t>(y) * columns;
    if (!formula.uniform)
      cellRowCuts(formula, grid.LocalMeanImage.data() + at, grid.LocalStdvImage.data() + at, columns, cellCuts.data());
    spreadCuts(cellCuts.data(), columns, step, cuts.data());
    // The bottom band of a partial last cell row, rows H - step ... H - 1, takes the last cell row's
    // thresholds: its rows above y x step + step were just coloured with those same thresholds, so
    // only the rows below are left.
    const int32_t lastRow = y + 1 < rows ? (y + 1) * step : height;
    for (int32_t i = y * step; i < lastRow; ++i)
      colourRow(gray + static_cast<int64_t>(i) * width, cuts.data(), out + static_cast<int64_t>(i) * width, covered,
                colours);
  }
}

void MeanStdv_Binarize(const ThresholdGrid& grid, const uint8_t* gray, uint32_t* out, int32_t width,
                       int32_t height, float k, int32_t step, int32_t winWid, int32_t winHei, int32_t scheme) {
  ColourPair colours;
  if (!colourPairForScheme(scheme, colours)) return;
  MakeBinarizationImage(grid, thresholdFormula(grid, k, step, winWid, winHei), gray, out, width, height, step,
                        colours);
}

}  // namespace lensassist
