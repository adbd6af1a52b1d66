// Internal to structure analysis: symbols as one hand draws them (digits drawn alike, a 1's foot), and
// a sign that cannot stand where it was read.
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

// A writer who gives the 1 a foot may draw it as a stroke of its own, before or after the stem, which
// the segmentation reads as a minus beside the 1 (-1 for 1, \frac{-1}{3}). A one-stroke minus written
// right before or after a one-stroke 1, across the 1's foot, becomes part of the 1: shorter than 0.9
// of the 1's height, its middle from 0.15 of that height above the 1's bottom to 0.05 below it, and
// at least 0.4 of its length over the 1's box widened by a tenth of that height on each side (an
// upright stem has no width of its own to be crossed). A minus sign before a 1 stands at its middle height, to its
// left; a fraction bar lies below the 1's foot. The 1 keeps its list; the minus leaves the hypothesis.
void oneKeepsItsFoot(HMC_SEG_HYPOTHESIS* hyp, const HMC_INK_CONTEXT& ink);

// No operand stands between a minus and the symbol after it, so a sign there is a letter the search
// read as its look-alike (y=e^{-t} read y=e-+, y=e^{-x} read y=e-*): a two-stroke plus sign right
// after a minus, with the t second or third in its list, is the t, and an asterisk there with the x
// so listed is the x. The letter moves to the head of the list with its score, before the relation
// stage weighs the symbol as a script.
void letterAfterAMinus(HMC_SEG_HYPOTHESIS* hyp);

}  // namespace hmc_analysis_alike

#endif  // MATH_ANALYSIS_HMC_ALIKE_SYMBOLS_H
