/* Tree refinement: the symbol codes of a freshly built expression tree are still the classifiers'
 * first choices, and many errors only show in the structure (a comma taken for a subscript, a bar
 * read as a one, a decimal point between digits). hmcRefineTree walks every chain of the tree once,
 * breadth first, cuts each chain into segments at confident equals signs and runs an ordered set of
 * hand-made rules on segments, nodes and chain ends; a rule brings another candidate to the top,
 * writes a code, or relinks nodes. Everything is in place; nothing is allocated. */
#ifndef MATH_ANALYSIS_HMC_REFINE_H
#define MATH_ANALYSIS_HMC_REFINE_H

#include <stdint.h>

#include "math/analysis/hmc_expr_tree.h"
#include "math/core/hmc_preproc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Refines the tree below root; 0xFFFF (and nothing changed) when root is negative, else a value
 * without meaning. */
int hmcRefineTree(HMC_TREE_NODE* nodes, int16_t root, HMC_SEG_HYPOTHESIS* hypothesis, const HMC_RECT* boxes,
                  const HMC_INK_CONTEXT* ink);

/* Brings code to the top of the symbol's candidate list; scores stay with their ranks. A code not
 * listed pushes the last candidate out; a symbol without candidates gets it as codes[0]; a negative
 * candidate count leaves the symbol alone. */
void hmcPromoteCandidate(HMC_SYMBOL_CODE code, HMC_SEG_SYMBOL* symbol);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_REFINE_H */
