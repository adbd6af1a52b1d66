// The per-cell threshold grid shared by the GPU and CPU binarization paths: local sums of deviations
// and of squared deviations over a window of subsampled cells, taken from integral images over a
// mirror-padded sample grid, and the local-mean/local-deviation threshold formula applied to them.
#ifndef LENSASSIST_BINARIZE_THRESHOLD_GRID_H
#define LENSASSIST_BINARIZE_THRESHOLD_GRID_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "lensassist/binarize/frame_params.h"

namespace lensassist {

// The k of the threshold formula: the darkest local threshold is 0.75 of the local mean.
constexpr float fValK = 0.25f;

// Local statistics of one frame, one entry per whole cell, row by row (NW entries per row).
struct ThresholdGrid {
  std::vector<int32_t> LocalMeanImage;   // window sum of d = sample - averageInt
  std::vector<uint32_t> LocalStdvImage;  // window variance sum V (n times the local variance)
  uint32_t RmaxLocalStdv = 0;            // largest V of the frame; 0 means no local variation anywhere
  float averageFloat = 128.0f;           // sampled mean gray value of the frame
  int32_t averageInt = 128;              // averageFloat rounded
};

// Which form of the inner loops runs. kScalar is the plain code, kept as the reference and used where
// no vector unit is known; kVector does four cells or sixteen pixels at a time (SSE2 on x86-64, NEON
// on ARM, the plain code elsewhere). Both give the same values, bit for bit.
enum class Kernel { kScalar, kVector };

// Why a grid could not be built; the buffer names are the ones the renderer's log lines give.
enum class GridStatus { kOk, kNoCells, kAveragePadImage, kSquarePadImage, kLocalMeanImage, kLocalStdvImage };

// The buffer that failed to allocate, e.g. "averagePadImage" ("" for kOk and kNoCells).
const char* gridBufferName(GridStatus status);

// Builds the grid of a gray frame of params.nWidth x params.nHeight bytes. A frame without a whole
// cell gives kNoCells. Frames smaller than the padding clamp their mirrored samples to the frame.
GridStatus buildThresholdGrid(const FrameParams& params, const uint8_t* gray, ThresholdGrid& grid,
                              Kernel kernel = Kernel::kVector);

// The threshold of one cell from its window sums (the same formula on both paths):
// mean = M / n + averageFloat (float), s = sqrt(V / Rmax), T = mean x (1 + k (s - 1)) (double).
struct ThresholdFormula {
  float invN;       // 1 / n, n = (winWid / step) x (winHei / step)
  float invRmax;    // 1 / RmaxLocalStdv
  float average;    // averageFloat
  float k;
  bool uniform;     // RmaxLocalStdv is 0: the ratio is undefined

  double at(int32_t localMean, uint32_t localStdv) const {
    const float mean = static_cast<float>(localMean) * invN + average;
    const float ratio = static_cast<float>(localStdv) * invRmax;
    const double s = std::sqrt(static_cast<double>(ratio));
    return static_cast<double>(mean) * (1.0 + static_cast<double>(k) * (s - 1.0));
  }
};

ThresholdFormula thresholdFormula(const ThresholdGrid& grid, float k, int32_t step, int32_t winWid,
                                  int32_t winHei);

// One byte per cell, `columns` per row, `rows` rows, and, when extraRow, one more row equal to the
// last (for frames whose height is not a multiple of the step). A uniform frame gives all zeros.
// Empty when the memory cannot be had.
std::vector<uint8_t> MakeThresholdImage(const ThresholdGrid& grid, const ThresholdFormula& formula,
                                        int32_t columns, int32_t rows, bool extraRow);

// The threshold image of a width x height frame: width / step columns, height / step rows (+1).
std::vector<uint8_t> getThresholdImage(const ThresholdGrid& grid, int32_t width, int32_t height, float k,
                                       int32_t step, int32_t winWid, int32_t winHei);

}  // namespace lensassist

#endif  // LENSASSIST_BINARIZE_THRESHOLD_GRID_H
