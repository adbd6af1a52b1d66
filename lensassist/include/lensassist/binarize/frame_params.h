// The frame-size dependent parameters of the binarizer: the subsampling level, cell step, window and
// the padded grid sizes that every frame of one size shares, chosen once by InitBinaryImage.
#ifndef LENSASSIST_BINARIZE_FRAME_PARAMS_H
#define LENSASSIST_BINARIZE_FRAME_PARAMS_H

#include <cstdint>

namespace lensassist {

// Every field is a count of pixels unless it ends in "Step" (a count of grid cells) or says otherwise.
struct FrameParams {
  int32_t nWidth = 0, nHeight = 0;      // the frame size W, H
  int32_t stepEx = 3;                   // level L (2..6)
  int32_t step = 8;                     // 2^L: subsampling step and cell size
  int32_t step_2 = 4;                   // offset of a cell's sample inside the cell
  int32_t winWid = 64, winHei = 64;     // window of the local statistics
  int32_t padWid = 32, padHei = 32;     // window / 2
  int32_t padWidStep = 4, padHeiStep = 4;
  int32_t winWidStep = 8, winHeiStep = 8;
  int32_t resultPaddingWidth = 0, resultPaddingHeight = 0;  // W + window, H + window
  int32_t nWidthStep = 0, nHeightStep = 0;                  // NW, NH: whole cells across and down
  int32_t sizeLocalStep = 0;                                // NW x NH
  int32_t nWidthXStep = 0, nHeightXStep = 0;                // W << L (bytes in `step` frame rows), H << L
  int32_t resultPaddingWidthStep = 0, resultPaddingHeightStep = 0;  // RW, RH: padded grid size
  int32_t sizePadImageStep = 0;                                     // RW x RH
  int32_t step_width = 0;                                           // (W + window) x step
};

// The parameters for a W x H frame. The level is the larger of the two dimensions' classes:
// 2 up to 320, 3 below 1920, 4 up to 2048, 5 up to 4096, 6 above.
FrameParams frameParamsFor(int32_t width, int32_t height);

// The parameters in force for the frames being processed (level 3 defaults, sizes 0, until the first
// InitBinaryImage). Process-global: frames are processed one at a time by one thread.
const FrameParams& currentFrameParams();

// Sets the process-global parameters for frames of W x H; always 0.
int InitBinaryImage(int32_t width, int32_t height);

// True when a frame of width x height may be binarized with `params`: it has the size the parameters
// were made for and at least one whole cell (smaller frames have no threshold grid).
bool frameFitsParams(const FrameParams& params, int32_t width, int32_t height);

// Sum of the pixels at rows and columns 0, t, 2t, ... divided by (H / t) x (W / t) in integer
// divisions (so the divisor undercounts the samples when W or H is not a multiple of t).
// A frame narrower or lower than t would divide by 0; it is divided by the number of samples instead.
float ImageAveragingStep(const uint8_t* gray, int32_t width, int32_t height, int32_t t);

}  // namespace lensassist

#endif  // LENSASSIST_BINARIZE_FRAME_PARAMS_H
