// Colours a frame cell by cell. Each cell row's thresholds are spread once into a per-pixel row of
// integer cut-offs, so the pixel loop is a plain compare-and-select over whole rows.
#include "binarize/binarization.h"

#include <cstddef>
#include <vector>

namespace lensassist {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kBlack = kOpaque;
constexpr uint32_t kWhite = kOpaque | 0xFFFFFFu;
constexpr uint32_t kYellow = kOpaque | 0xFFFF00u;
constexpr uint32_t kBlue = kOpaque | 0x0000FFu;

// An integer gray value g is above a threshold T exactly when it is above floor(T); T never leaves
// [0, 255.5] except for a negative local mean, where every pixel is above it.
int16_t cutOff(double threshold) {
  const float t = static_cast<float>(threshold);
  if (t < 0.0f) return -1;
  if (t >= 255.0f) return 255;
  return static_cast<int16_t>(t);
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
                           uint32_t* out, int32_t width, int32_t height, int32_t step, ColourPair colours) {
  const int32_t columns = width / step, rows = height / step;
  if (columns <= 0 || rows <= 0) return;
  const int32_t covered = columns * step;
  std::vector<int16_t> cuts(static_cast<size_t>(covered));

  auto colourBand = [&](int32_t cellRow, int32_t firstRow) {
    for (int32_t x = 0; x < columns; ++x) {
      const size_t at = static_cast<size_t>(cellRow) * columns + x;
      // Nothing is above 255: a uniform frame is all text.
      const int16_t cut =
          formula.uniform ? 255 : cutOff(formula.at(grid.LocalMeanImage[at], grid.LocalStdvImage[at]));
      for (int32_t j = 0; j < step; ++j) cuts[static_cast<size_t>(x) * step + j] = cut;
    }
    for (int32_t i = firstRow; i < firstRow + step; ++i) {
      const uint8_t* g = gray + static_cast<int64_t>(i) * width;
      uint32_t* o = out + static_cast<int64_t>(i) * width;
      for (int32_t j = 0; j < covered; ++j) o[j] = g[j] > cuts[j] ? colours.background : colours.text;
    }
  };

  for (int32_t y = 0; y < rows; ++y) colourBand(y, y * step);
  if (height % step != 0) colourBand(rows - 1, height - step);
}

void MeanStdv_Binarize(const ThresholdGrid& grid, const uint8_t* gray, uint32_t* out, int32_t width,
                       int32_t height, float k, int32_t step, int32_t winWid, int32_t winHei, int32_t scheme) {
  ColourPair colours;
  if (!colourPairForScheme(scheme, colours)) return;
  MakeBinarizationImage(grid, thresholdFormula(grid, k, step, winWid, winHei), gray, out, width, height, step,
                        colours);
}

}  // namespace lensassist
