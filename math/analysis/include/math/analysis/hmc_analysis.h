/* Structure analysis of one recognition request: every scored segmentation hypothesis becomes an
 * expression tree (relations, links, roles, refinement, the language model), every tree and
 * language-model alternative is written as a LaTeX candidate, the candidates are ranked, and the
 * first that reads as well-formed mathematics within reach of the best segmentation score becomes
 * the result. Not reentrant: the tree lives in the engine and the writer's counter is shared. */
#ifndef MATH_ANALYSIS_HMC_ANALYSIS_H
#define MATH_ANALYSIS_HMC_ANALYSIS_H

#include <stdint.h>

#include "math/analysis/hmc_expr_tree.h"
#include "math/analysis/hmc_latex_writer.h"
#include "math/core/hmc_preproc.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { HMC_MAX_CANDIDATES = 92 };

/* The candidate list of one request. */
typedef struct HMC_CANDIDATE_LIST {
  char latex[HMC_MAX_CANDIDATES][HMC_LATEX_BYTES];
  int32_t lmScore[HMC_MAX_CANDIDATES];
  int32_t recogScore[HMC_MAX_CANDIDATES];
  int32_t segScore[HMC_MAX_CANDIDATES];
  int16_t hypothesis[HMC_MAX_CANDIDATES];
  double total[HMC_MAX_CANDIDATES]; /* ranking value, after ranking */
  int32_t count;
  int32_t bestSeg;  /* the reference segmentation score of the request */
  int32_t hasMatrix;
} HMC_CANDIDATE_LIST;

/* Analyses the hypotheses of ink into result (latex[0], hypothesisIndex, count). The EasyEdit items
 * of an earlier result (boxes, codes, their 128 x 128 relations, itemCount of them) join every
 * hypothesis; they may be null with itemCount 0. */
void hmcAnalysis(HMC_INK_CONTEXT* ink, HMC_LATEX_RESULT* result, HMC_ENGINE* engine, const HMC_RECT* itemBoxes,
                 const HMC_SYMBOL_CODE* itemCodes, int32_t (*itemRelations)[128], int itemCount);

/* The same with the caller's candidate list, which keeps the ranked candidates afterwards. */
void hmcAnalysisWithList(HMC_INK_CONTEXT* ink, HMC_LATEX_RESULT* result, HMC_ENGINE* engine,
                         const HMC_RECT* itemBoxes, const HMC_SYMBOL_CODE* itemCodes, int32_t (*itemRelations)[128],
                         int itemCount, HMC_CANDIDATE_LIST* list);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_ANALYSIS_H */
