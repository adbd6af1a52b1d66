/* Candidate fusion: when the prototype classifier's list for a symbol is ambiguous, the DBN classifier
 * is asked for a second opinion and the two ranked lists are merged by rank; then every list has its
 * confusable codes expanded so that case and shape twins (c and C, o and 0, x and chi) stand side by
 * side for the later stages. */
#ifndef MATH_CORE_HMC_FUSION_H
#define MATH_CORE_HMC_FUSION_H

#include <stdint.h>

#include "math/core/hmc_engine.h"
#include "math/core/hmc_search.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Times the DBN answered with candidates for a symbol; nothing reads it. */
extern int32_t count;

/* Rewrites the candidate lists of the symbols of hypotheses[0 .. hypothesisCount - 1] in place, asking
 * the DBN work area of engine about ambiguous ones (points and strokes are the ink context's, the
 * symbols' firstStroke, strokeCount and pointCount locate their ink). Returns 0. */
int hmcRescoreByDbn(const uint16_t* points, const HMC_STROKE* strokes, HMC_ENGINE* engine,
                    HMC_SEARCH_HYPOTHESIS* hypotheses, int hypothesisCount);

/* Replaces each candidate of a confusable group by the whole group (each with its score) while the list
 * keeps *candidateCount entries; a lone '.' gains U+2219 beside it. */
void hmcExpandConfusables(uint16_t* codes, uint16_t* scores, int16_t* candidateCount);

#ifdef __cplusplus
}
#endif

#endif /* MATH_CORE_HMC_FUSION_H */
