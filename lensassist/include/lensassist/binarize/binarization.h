// The CPU binarization: every pixel of a whole cell becomes the background colour of a colour scheme
// when it is brighter than its cell's threshold, else the text colour.
#ifndef LENSASSIST_BINARIZE_BINARIZATION_H
#define LENSASSIST_BINARIZE_BINARIZATION_H

#include <cstdint>

#include "lensassist/binarize/threshold_grid.h"

namespace lensassist {

// ARGB pixels as Java's int[] holds them: 0xFF000000 | R << 16 | G << 8 | B.
struct ColourPair {
  uint32_t background;  // gray value above the threshold
  uint32_t text;        // at or below
};

// The colours of schemes 0 (white on black), 1 (black on white), 2 (yellow on black) and 3 (blue on
// white). False for any other scheme.
bool colourPairForScheme(int32_t scheme, ColourPair& pair);

// Colours the pixels of every whole cell into out (width x height values) and, when the height is not
// a multiple of the step, the bottom band of `step` rows again with the last cell row's thresholds.
// Columns right of the last whole cell are not written. A uniform frame (no local variation) gets
// the text colour everywhere. Both kernels give the same pixels; kVector colours 16 at a time.
void MakeBinarizationImage(const ThresholdGrid& grid, const ThresholdFormula& formula, const uint8_t* gray,
                           uint32_t* out, int32_t width, int32_t height, int32_t step, ColourPair colours,
                           Kernel kernel = Kernel::kVector);

// Binarizes a frame in one of the four schemes; an unknown scheme writes nothing.
void MeanStdv_Binarize(const ThresholdGrid& grid, const uint8_t* gray, uint32_t* out, int32_t width,
                       int32_t height, float k, int32_t step, int32_t winWid, int32_t winHei, int32_t scheme);

}  // namespace lensassist

#endif  // LENSASSIST_BINARIZE_BINARIZATION_H
