// Chooses the binarizer's level and grid sizes from the frame size.
#include "lensassist/binarize/frame_params.h"

namespace lensassist {
namespace {

FrameParams gFrameParams;

// Class of one dimension. The bound at 1920 is strict and the one at 2048 inclusive, so both 1920 and
// 2048 are class 4: camera frames of 1920 get the coarser grid.
int32_t dimensionClass(int32_t x) {
  if (x <= 320) return 2;
  if (x < 1920) return 3;
  if (x <= 2048) return 4;
  if (x <= 4096) return 5;
  return 6;
}

// Window side in pixels for a level: the window grows with the step so that it spans 8 to 16 cells.
int32_t windowForLevel(int32_t level) {
  if (level <= 3) return 64;
  if (level <= 5) return 128;
  return 256;
}

}  // namespace

FrameParams frameParamsFor(int32_t width, int32_t height) {
  const int32_t wc = dimensionClass(width), hc = dimensionClass(height);
  const int32_t level = wc > hc ? wc : hc;
  const int32_t window = windowForLevel(level);
  // Sizes come from Java unchecked: derived values are computed wide and wrap when stored, and
  // frameFitsParams refuses parameters whose sizes wrapped.
  const int64_t w = width, h = height;
  auto narrow = [](int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); };
  FrameParams p;
  p.nWidth = width;
  p.nHeight = height;
  p.stepEx = level;
  p.step = 1 << level;
  p.step_2 = p.step / 2;
  p.winWid = p.winHei = window;
  p.padWid = p.padHei = window / 2;
  p.padWidStep = p.padWid / p.step;
  p.padHeiStep = p.padHei / p.step;
  p.winWidStep = window / p.step;
  p.winHeiStep = window / p.step;
  p.resultPaddingWidth = narrow(w + window);
  p.resultPaddingHeight = narrow(h + window);
  p.nWidthStep = width >> level;
  p.nHeightStep = height >> level;
  p.sizeLocalStep = narrow(static_cast<int64_t>(p.nWidthStep) * p.nHeightStep);
  p.nWidthXStep = narrow(w * p.step);
  p.nHeightXStep = narrow(h * p.step);
  p.resultPaddingWidthStep = narrow((w + window) >> level);
  p.resultPaddingHeightStep = narrow((h + window) >> level);
  p.sizePadImageStep = narrow(((w + window) >> level) * ((h + window) >> level));
  p.step_width = narrow((w + window) * p.step);
  return p;
}

const FrameParams& currentFrameParams() { return gFrameParams; }

int InitBinaryImage(int32_t width, int32_t height) {
  gFrameParams = frameParamsFor(width, height);
  return 0;
}

bool frameFitsParams(const FrameParams& params, int32_t width, int32_t height) {
  // A frame fits in a Java array, so its padded grid fits in 32 bits unless a size wrapped.
  const int64_t paddedCells = static_cast<int64_t>(params.resultPaddingWidthStep) * params.resultPaddingHeightStep;
  return width == params.nWidth && height == params.nHeight && params.nWidthStep > 0 &&
         params.nHeightStep > 0 && params.resultPaddingWidth > width && params.resultPaddingHeight > height &&
         paddedCells == params.sizePadImageStep;
}

float ImageAveragingStep(const uint8_t* gray, int32_t width, int32_t height, int32_t t) {
  int64_t sum = 0;
  int64_t samples = 0;
  for (int32_t i = 0; i < height; i += t) {
    const uint8_t* row = gray + static_cast<int64_t>(i) * width;
    for (int32_t j = 0; j < width; j += t) {
      sum += row[j];
      ++samples;
    }
  }
  int64_t divisor = static_cast<int64_t>(height / t) * (width / t);
  if (divisor == 0) divisor = samples;
  return divisor == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(divisor);
}

}  // namespace lensassist
