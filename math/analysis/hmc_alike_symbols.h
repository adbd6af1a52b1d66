// Internal to structure analysis: digits one hand drew alike read alike.
#ifndef MATH_ANALYSIS_HMC_ALIKE_SYMBOLS_H
#define MATH_ANALYSIS_HMC_ALIKE_SYMBOLS_H

#include "math/core/hmc_preproc.h"
#include "math/core/hmc_segment.h"

namespace hmc_analysis_alike {

// For each letter or digit of the hypothesis drawn like others of the request (the same number of
// strokes, resampled by arc length, close point by point at the same size) and read apart from one
// of them: its candidates re-ranked by the drawings' pooled distances, when a digit then comes first.
// The ink context holds the request's points and strokes.
void readAlikeDigitsAlike(HMC_SEG_HYPOTHESIS* hyp, const HMC_INK_CONTEXT& ink);

}  // namespace hmc_analysis_alike

#endif  // MATH_ANALYSIS_HMC_ALIKE_SYMBOLS_H
