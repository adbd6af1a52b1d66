// Builds the threshold grid of a frame in four passes: sample one pixel per cell into a padded grid
// (mirroring the frame at its edges so border cells see a full window), turn the grid into integral
// images, take each cell's window sums with four lookups, and apply the threshold formula. The window
// sums are the one pass that grows with the frame's cell count and does real arithmetic per cell, so
// they also have a vector form.
#include "lensassist/binarize/threshold_grid.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace lensassist {
namespace {

template <typename T>
bool tryResize(std::vector<T>& buffer, size_t size) {
  try {
    buffer.assign(size, T{});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// A buffer that every pass writes whole before it is read, so it is not cleared first.
std::unique_ptr<uint32_t[]> tryAllocate(size_t size) { return std::unique_ptr<uint32_t[]>(new (std::nothrow) uint32_t[size]); }

int32_t clampTo(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

// Turns a grid of rw x rh cells into its integral image in place. The sums wrap at 32 bits; only
// window sums, which fit, are ever read from it. Each cell is its row's running sum plus the cell
// above: the same values, modulo 2^32, as adding left, above and above-left in one step.
void integrate(uint32_t* g, int32_t rw, int32_t rh) {
  for (int32_t r = 0; r < rh; ++r) {
    uint32_t* row = g + static_cast<size_t>(r) * rw;
    uint32_t running = 0;
    if (r == 0) {
      for (int32_t c = 0; c < rw; ++c) row[c] = running += row[c];
    } else {
      const uint32_t* above = row - rw;
      for (int32_t c = 0; c < rw; ++c) row[c] = (running += row[c]) + above[c];
    }
  }
}

// The window sums of one cell row, from the integral images' rows at the top edge of its windows.
// Cell x of the row gets M, the sum of d over the ws x ws cells below and right of (y, x) exclusive
// of row y and column x, and V = S - (M / ws)^2 (unsigned); returns the row's largest V.
struct WindowRow {
  const uint32_t* average;  // integral image rows y and y + ws
  const uint32_t* averageBelow;
  const uint32_t* square;
  const uint32_t* squareBelow;
  int32_t ws;
  int32_t columns;
  int32_t* mean;
  uint32_t* stdv;
};

uint32_t windowRowScalar(const WindowRow& w, int32_t from) {
  uint32_t rmax = 0;
  for (int32_t x = from; x < w.columns; ++x) {
    const int32_t ws = w.ws;
    const int32_t localMean =
        static_cast<int32_t>(w.average[x] + w.averageBelow[x + ws] - w.averageBelow[x] - w.average[x + ws]);
    const int32_t m = localMean / ws;
    // n x variance = sum(d^2) - (sum d)^2 / n, with (sum d)^2 / n = (sum d / ws)^2.
    const uint32_t localStdv =
        w.square[x] + w.squareBelow[x + ws] - w.squareBelow[x] - w.square[x + ws] - static_cast<uint32_t>(m * m);
    w.mean[x] = localMean;
    w.stdv[x] = localStdv;
    if (localStdv > rmax) rmax = localStdv;
  }
  return rmax;
}

// Four cells at a time. ws is a power of two (the window and the step are), so M / ws truncated
// toward zero is an arithmetic shift of M plus ws - 1 when M is negative. |d| <= 255 gives
// |M / ws| <= 255 ws < 2^15, so m x m is one 16-bit multiply.
uint32_t windowRowVector(const WindowRow& w) {
  int32_t x = 0;
  uint32_t rmax = 0;
  const int32_t ws = w.ws;
  int32_t shift = 0;
  while ((1 << shift) < ws) ++shift;
  if ((1 << shift) != ws || ws >= 128) return windowRowScalar(w, 0);
#if defined(__SSE2__)
  auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i roundUp = _mm_set1_epi32(ws - 1);
  const __m128i shiftBy = _mm_cvtsi32_si128(shift);
  const __m128i lowHalf = _mm_set1_epi32(0xFFFF);
  const __m128i signBit = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
  __m128i largest = signBit;  // 0, biased: unsigned order is signed order after flipping the top bit
  for (; x + 4 <= w.columns; x += 4) {
    const __m128i localMean = _mm_sub_epi32(_mm_sub_epi32(_mm_add_epi32(load(w.average + x), load(w.averageBelow + x + ws)),
                                                          load(w.averageBelow + x)),
                                            load(w.average + x + ws));
    const __m128i m =
        _mm_sra_epi32(_mm_add_epi32(localMean, _mm_and_si128(_mm_srai_epi32(localMean, 31), roundUp)), shiftBy);
    const __m128i m16 = _mm_and_si128(m, lowHalf);
    const __m128i sum2 = _mm_sub_epi32(_mm_sub_epi32(_mm_add_epi32(load(w.square + x), load(w.squareBelow + x + ws)),
                                                     load(w.squareBelow + x)),
                                       load(w.square + x + ws));
    const __m128i localStdv = _mm_sub_epi32(sum2, _mm_madd_epi16(m16, m16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w.mean + x), localMean);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w.stdv + x), localStdv);
    const __m128i biased = _mm_xor_si128(localStdv, signBit);
    const __m128i greater = _mm_cmpgt_epi32(biased, largest);
    largest = _mm_or_si128(_mm_and_si128(greater, biased), _mm_andnot_si128(greater, largest));
  }
  uint32_t lanes[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), _mm_xor_si128(largest, signBit));
  for (uint32_t lane : lanes)
    if (lane > rmax) rmax = lane;
#elif defined(__ARM_NEON)
  const int32x4_t roundUp = vdupq_n_s32(ws - 1);
  const int32x4_t shiftBy = vdupq_n_s32(-shift);
  uint32x4_t largest = vdupq_n_u32(0);
  for (; x + 4 <= w.columns; x += 4) {
    const uint32x4_t sum1 = vsubq_u32(vsubq_u32(vaddq_u32(vld1q_u32(w.average + x), vld1q_u32(w.averageBelow + x + ws)),
                                                vld1q_u32(w.averageBelow + x)),
                                      vld1q_u32(w.average + x + ws));
    const int32x4_t localMean = vreinterpretq_s32_u32(sum1);
    const int32x4_t m = vshlq_s32(vaddq_s32(localMean, vandq_s32(vshrq_n_s32(localMean, 31), roundUp)), shiftBy);
    const uint32x4_t sum2 = vsubq_u32(vsubq_u32(vaddq_u32(vld1q_u32(w.square + x), vld1q_u32(w.squareBelow + x + ws)),
                                                vld1q_u32(w.squareBelow + x)),
                                      vld1q_u32(w.square + x + ws));
    const uint32x4_t localStdv = vsubq_u32(sum2, vreinterpretq_u32_s32(vmulq_s32(m, m)));
    vst1q_s32(w.mean + x, localMean);
    vst1q_u32(w.stdv + x, localStdv);
    largest = vmaxq_u32(largest, localStdv);
  }
  uint32_t lanes[4];
  vst1q_u32(lanes, largest);
  for (uint32_t lane : lanes)
    if (lane > rmax) rmax = lane;
#endif
  const uint32_t rest = windowRowScalar(w, x);
  return rest > rmax ? rest : rmax;
}

}  // namespace

const char* gridBufferName(GridStatus status) {
  switch (status) {
    case GridStatus::kAveragePadImage: return "averagePadImage";
    case GridStatus::kSquarePadImage: return "squarePadImage";
    case GridStatus::kLocalMeanImage: return "LocalMeanImage";
    case GridStatus::kLocalStdvImage: return "LocalStdvImage";
    case GridStatus::kOk:
    case GridStatus::kNoCells: break;
  }
  return "";
}

GridStatus buildThresholdGrid(const FrameParams& p, const uint8_t* gray, ThresholdGrid& grid, Kernel kernel) {
  const int32_t width = p.nWidth, height = p.nHeight, step = p.step, half = p.step_2;
  const int32_t nw = p.nWidthStep, nh = p.nHeightStep;
  const int32_t rw = p.resultPaddingWidthStep, rh = p.resultPaddingHeightStep;
  if (nw <= 0 || nh <= 0) return GridStatus::kNoCells;

  // Coarse frames are averaged over every second cell; fine ones every 8 pixels.
  const int32_t t = step > 7 ? 2 * step : 8;
  grid.averageFloat = ImageAveragingStep(gray, width, height, t);
  grid.averageInt = static_cast<int32_t>(grid.averageFloat + 0.5f);

  // Every cell of the padded grid is written below: the sample rows fill the interior and the
  // horizontal padding of rows padHeiStep ... padHeiStep + NH - 1, the vertical padding the rest.
  const size_t padCells = static_cast<size_t>(rw) * rh;
  const std::unique_ptr<uint32_t[]> average = tryAllocate(padCells);
  if (!average) return GridStatus::kAveragePadImage;
  const std::unique_ptr<uint32_t[]> square = tryAllocate(padCells);
  if (!square) return GridStatus::kSquarePadImage;

  const int32_t mean = grid.averageInt;
  auto put = [&](int32_t gridRow, int32_t gridColumn, uint8_t pixel) {
    const int32_t d = pixel - mean;
    const size_t at = static_cast<size_t>(gridRow) * rw + gridColumn;
    average[at] = static_cast<uint32_t>(d);
    square[at] = static_cast<uint32_t>(d * d);
  };

  // Horizontal padding mirrors the frame pixel by pixel about its first and last columns. A frame
  // narrower than the padding would mirror past its other edge; those samples stay on the frame.
  const int32_t lastColumn = width - 1;
  for (int32_t r = 0; half + r * step < height; ++r) {
    const uint8_t* row = gray + static_cast<int64_t>(half + r * step) * width;
    const int32_t gridRow = p.padHeiStep + r;
    for (int32_t k = 0; half + k * step < width; ++k) put(gridRow, p.padWidStep + k, row[half + k * step]);
    for (int32_t k = 0; k < p.padWidStep; ++k)
      put(gridRow, k, row[clampTo(p.padWid - 1 - half - k * step, 0, lastColumn)]);
    // Written after the interior: a partial last column of cells is replaced by the padding.
    for (int32_t k = 0; k < p.padWidStep; ++k)
      put(gridRow, p.padWidStep + nw + k, row[clampTo(lastColumn - half - k * step, 0, lastColumn)]);
  }

  // Vertical padding mirrors whole grid rows, horizontal padding included. In a frame with fewer cell
  // rows than the padding, a mirror image that would fall past the far edge takes the row at that
  // edge instead of a row never written.
  const size_t rowBytes = static_cast<size_t>(rw) * sizeof(uint32_t);
  for (int32_t o = 0; o < p.padHeiStep; ++o) {
    const int32_t inside = o < nh ? o : nh - 1;
    for (uint32_t* base : {average.get(), square.get()}) {
      std::memcpy(base + static_cast<size_t>(p.padHeiStep - 1 - o) * rw,
                  base + static_cast<size_t>(p.padHeiStep + inside) * rw, rowBytes);
      std::memcpy(base + static_cast<size_t>(p.padHeiStep + nh + o) * rw,
                  base + static_cast<size_t>(p.padHeiStep + nh - 1 - inside) * rw, rowBytes);
    }
  }

  integrate(average.get(), rw, rh);
  integrate(square.get(), rw, rh);

  if (!tryResize(grid.LocalMeanImage, static_cast<size_t>(nw) * nh)) return GridStatus::kLocalMeanImage;
  if (!tryResize(grid.LocalStdvImage, static_cast<size_t>(nw) * nh)) {
    grid.LocalMeanImage.clear();
    grid.LocalMeanImage.shrink_to_fit();
    return GridStatus::kLocalStdvImage;
  }
  // With the padding offset of ws / 2 cells, the window from (y + 1, x + 1) to (y + ws, x + ws) is
  // centred on the cell's own sample.
  const int32_t ws = p.winWidStep;
  uint32_t rmax = 0;
  for (int32_t y = 0; y < nh; ++y) {
    const size_t top = static_cast<size_t>(y) * rw, below = top + static_cast<size_t>(ws) * rw;
    const WindowRow row{average.get() + top, average.get() + below, square.get() + top, square.get() + below, ws, nw,
                        grid.LocalMeanImage.data() + static_cast<size_t>(y) * nw,
                        grid.LocalStdvImage.data() + static_cast<size_t>(y) * nw};
    const uint32_t rowMax = kernel == Kernel::kScalar ? windowRowScalar(row, 0) : windowRowVector(row);
    if (rowMax > rmax) rmax = rowMax;
  }
  grid.RmaxLocalStdv = rmax;
  return GridStatus::kOk;
}

ThresholdFormula thresholdFormula(const ThresholdGrid& grid, float k, int32_t step, int32_t winWid,
                                  int32_t winHei) {
  ThresholdFormula f;
  const float n = static_cast<float>((winWid / step) * (winHei / step));
  f.invN = 1.0f / n;
  f.uniform = grid.RmaxLocalStdv == 0;
  f.invRmax = f.uniform ? 0.0f : 1.0f / static_cast<float>(grid.RmaxLocalStdv);
  f.average = grid.averageFloat;
  f.k = k;
  return f;
}

std::vector<uint8_t> MakeThresholdImage(const ThresholdGrid& grid, const ThresholdFormula& formula,
                                        int32_t columns, int32_t rows, bool extraRow) {
  std::vector<uint8_t> image;
  if (!tryResize(image, static_cast<size_t>(columns) * (rows + (extraRow ? 1 : 0)))) return image;
  if (formula.uniform) return image;  // no local variation: every threshold is 0
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      const size_t at = static_cast<size_t>(y) * columns + x;
      const double t = formula.at(grid.LocalMeanImage[at], grid.LocalStdvImage[at]);
      // T never exceeds the local mean, at most 255.5; negative values (a local mean below 0) give 0.
      image[at] = t <= 0.0 ? 0 : (t >= 255.0 ? 255 : static_cast<uint8_t>(t));
    }
  }
  if (extraRow && rows > 0)
    std::memcpy(image.data() + static_cast<size_t>(rows) * columns,
                image.data() + static_cast<size_t>(rows - 1) * columns, columns);
  return image;
}

std::vector<uint8_t> getThresholdImage(const ThresholdGrid& grid, int32_t width, int32_t height, float k,
                                       int32_t step, int32_t winWid, int32_t winHei) {
  const ThresholdFormula formula = thresholdFormula(grid, k, step, winWid, winHei);
  return MakeThresholdImage(grid, formula, width / step, height / step, height % step != 0);
}

}  // namespace lensassist
