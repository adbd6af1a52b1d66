// Builds the threshold grid of a frame in four passes: sample one pixel per cell into a padded grid
// (mirroring the frame at its edges so border cells see a full window), turn the grid into integral
// images, take each cell's window sums with four lookups, and apply the threshold formula.
#include "binarize/threshold_grid.h"

#include <cmath>
#include <cstring>
#include <new>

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

int32_t clampTo(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

// Turns a grid of rw x rh cells into its integral image in place. The sums wrap at 32 bits; only
// window sums, which fit, are ever read from it.
void integrate(std::vector<uint32_t>& grid, int32_t rw, int32_t rh) {
  uint32_t* g = grid.data();
  for (int32_t c = 1; c < rw; ++c) g[c] += g[c - 1];
  for (int32_t r = 1; r < rh; ++r) g[r * rw] += g[(r - 1) * rw];
  for (int32_t r = 1; r < rh; ++r) {
    uint32_t* row = g + r * rw;
    const uint32_t* above = row - rw;
    for (int32_t c = 1; c < rw; ++c) row[c] += row[c - 1] + above[c] - above[c - 1];
  }
}

// Sum over the ws x ws cells below and right of (y, x), exclusive of row y and column x.
uint32_t windowSum(const std::vector<uint32_t>& integral, int32_t rw, int32_t y, int32_t x, int32_t ws) {
  const uint32_t* top = integral.data() + y * rw;
  const uint32_t* bottom = top + ws * rw;
  return top[x] + bottom[x + ws] - bottom[x] - top[x + ws];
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

GridStatus buildThresholdGrid(const FrameParams& p, const uint8_t* gray, ThresholdGrid& grid) {
  const int32_t width = p.nWidth, height = p.nHeight, step = p.step, half = p.step_2;
  const int32_t nw = p.nWidthStep, nh = p.nHeightStep;
  const int32_t rw = p.resultPaddingWidthStep, rh = p.resultPaddingHeightStep;
  if (nw <= 0 || nh <= 0) return GridStatus::kNoCells;

  // Coarse frames are averaged over every second cell; fine ones every 8 pixels.
  const int32_t t = step > 7 ? 2 * step : 8;
  grid.averageFloat = ImageAveragingStep(gray, width, height, t);
  grid.averageInt = static_cast<int32_t>(grid.averageFloat + 0.5f);

  std::vector<uint32_t> average, square;
  if (!tryResize(average, static_cast<size_t>(rw) * rh)) return GridStatus::kAveragePadImage;
  if (!tryResize(square, static_cast<size_t>(rw) * rh)) return GridStatus::kSquarePadImage;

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
    for (std::vector<uint32_t>* g : {&average, &square}) {
      uint32_t* base = g->data();
      std::memcpy(base + static_cast<size_t>(p.padHeiStep - 1 - o) * rw,
                  base + static_cast<size_t>(p.padHeiStep + inside) * rw, rowBytes);
      std::memcpy(base + static_cast<size_t>(p.padHeiStep + nh + o) * rw,
                  base + static_cast<size_t>(p.padHeiStep + nh - 1 - inside) * rw, rowBytes);
    }
  }

  integrate(average, rw, rh);
  integrate(square, rw, rh);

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
    for (int32_t x = 0; x < nw; ++x) {
      const int32_t localMean = static_cast<int32_t>(windowSum(average, rw, y, x, ws));
      const int32_t m = localMean / ws;
      // n x variance = sum(d^2) - (sum d)^2 / n, with (sum d)^2 / n = (sum d / ws)^2.
      const uint32_t localStdv = windowSum(square, rw, y, x, ws) - static_cast<uint32_t>(m * m);
      grid.LocalMeanImage[static_cast<size_t>(y) * nw + x] = localMean;
      grid.LocalStdvImage[static_cast<size_t>(y) * nw + x] = localStdv;
      if (localStdv > rmax) rmax = localStdv;
    }
  }
  grid.RmaxLocalStdv = rmax;
  return GridStatus::kOk;
}

double ThresholdFormula::at(int32_t localMean, uint32_t localStdv) const {
  const float mean = static_cast<float>(localMean) * invN + average;
  const float ratio = static_cast<float>(localStdv) * invRmax;
  const double s = std::sqrt(static_cast<double>(ratio));
  return static_cast<double>(mean) * (1.0 + static_cast<double>(k) * (s - 1.0));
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
