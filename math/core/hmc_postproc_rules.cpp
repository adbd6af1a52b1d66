// The rule sets of candidate post-processing that follow the elimination rules: brackets over a whole
// hypothesis, letters by their context, one-stroke and two-stroke shapes, and the closing sequence of
// confusable pairs. The pass already calls each at its place; their rules arrive set by set, and until
// a set has rules its place leaves the candidate lists as they are.
#include "hmc_postproc.h"

extern "C" {

void hmcBracketRules(HMC_INK_CONTEXT*, HMC_SEG_HYPOTHESIS*, HMC_HYPOTHESIS_MEASURES*) {}

void hmcLetterContextRules(HMC_INK_CONTEXT*, HMC_SEG_HYPOTHESIS*, int, HMC_HYPOTHESIS_MEASURES*,
                           const HMC_SYMBOL_SHAPE*) {}

void hmcOneStrokeRules(HMC_INK_CONTEXT*, HMC_SEG_HYPOTHESIS*, int, const HMC_HYPOTHESIS_MEASURES*,
                       const HMC_SYMBOL_SHAPE*) {}

void hmcTwoStrokeRules(HMC_INK_CONTEXT*, HMC_SEG_HYPOTHESIS*, int, const HMC_HYPOTHESIS_MEASURES*,
                       const HMC_SYMBOL_SHAPE*) {}

}  // extern "C"
