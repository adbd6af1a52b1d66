/* Matrices: detection of fence pairs around symbols in rows and columns, the layout check, the
 * refinement of matrix cells, and the candidate helper both use. Detection marks the symbols of the
 * first hypothesis (matrixId, matrixRow, matrixColumn); the language model, refinement and the writer
 * then treat marked groups as matrices. Everything works in place; nothing is allocated. */
#ifndef MATH_ANALYSIS_HMC_MATRIX_H
#define MATH_ANALYSIS_HMC_MATRIX_H

#include <stdint.h>

#include "math/analysis/hmc_expr_tree.h"
#include "math/core/hmc_preproc.h"
#include "math/analysis/hmc_relations.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  HMC_MATRIX_GRID = 20,       /* rows and columns of the cell grid */
  HMC_MATRIX_CELL_MEMBERS = 32,
};

/* Brings code to position 0 of the symbol's first candidateCount codes; when absent, the last
 * candidate falls out. candidateCount and scores stay. */
void hmcMoveToFront(HMC_SYMBOL_CODE code, HMC_SEG_SYMBOL* symbol);

/* Checks a layout of memberCount members (symbol indices into boxes) in the given shape mode
 * (1 full, 2 upper triangle, 3 lower triangle, 4 diagonal, 5 anti-diagonal): 0 plausible, -1 reject. */
int hmcCheckMatrixLayout(const HMC_MATRIX_LAYOUT* layout, const HMC_RECT* boxes, const int16_t* members,
                         int memberCount, int mode);

/* Matrix detection on the prepared hypothesis (relations filled, work.savedBoxes saved). Runs only
 * when symbol 0 carries the detection mark (matrixId 0), which it takes back first. Marks fences
 * (row and column -1) and members of every accepted fence pair; returns the number of matrices. */
int hmcDetectMatrices(HMC_EXPR_TREE* tree, HMC_SEG_HYPOTHESIS* hypothesis, const HMC_ANALYSIS_WORK* work,
                      const HMC_INK_CONTEXT* ink);

/* Refines a hypothesis with matrices: cell rules per matrix element, tree refinement per cell, then
 * tree refinement over the whole tree with the fences shielded (their firstStroke reads -1 after the
 * call). Without matrices it is tree refinement alone. */
void hmcRefineMatrix(HMC_TREE_NODE* nodes, int16_t root, HMC_SEG_HYPOTHESIS* hypothesis, const HMC_RECT* boxes,
                     const HMC_INK_CONTEXT* ink);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_MATRIX_H */
