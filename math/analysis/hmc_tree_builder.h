/* From links to a tree: EasyEdit items appended to a hypothesis, the grouping of a matrix
 * candidate's symbols into grid cells, and the tree builder, which gives every symbol a structural
 * role, turns the links into a dominance matrix (who hangs under whom, as lower or upper child),
 * derives nesting levels and links each level's symbols into baselines, scripts and matrix
 * elements. All in place on the tree and the hypothesis; nothing is allocated. */
#ifndef MATH_ANALYSIS_HMC_TREE_BUILDER_H
#define MATH_ANALYSIS_HMC_TREE_BUILDER_H

#include <stdint.h>

#include "math/analysis/hmc_expr_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum HMC_ROLE {
  HMC_ROLE_RADICAL = 0,
  HMC_ROLE_BAR = 1,          /* a fraction bar */
  HMC_ROLE_BIG_OPERATOR = 2,
  HMC_ROLE_NUMERAL = 3,      /* digits and the point */
  HMC_ROLE_PLAIN = 4,
  HMC_ROLE_ACCENT = 5,       /* a bar, arrow, arc or dot over another symbol */
  HMC_ROLE_MATRIX_FENCE = 6, /* a fence that opens a matrix */
} HMC_ROLE;

/* Appends itemCount EasyEdit items (boxes, codes, relations as the LaTeX reader left them, whose
 * mirror entries this completes) behind the ink symbols of the hypothesis and into the tree, and
 * clears the relation corner of all symbols. When the items would take the hypothesis beyond 128
 * symbols nothing is written but the counts, which then tell the analysis to give no result. */
void hmcAppendEditItems(HMC_EXPR_TREE* tree, HMC_SEG_HYPOTHESIS* hypothesis, HMC_ENGINE* engine,
                        const HMC_RECT* itemBoxes, const HMC_SYMBOL_CODE* itemCodes, int32_t (*itemRelations)[128],
                        int itemCount);

/* Places the count symbols of list (tree indices) into the 20 x 20 grid at the rows and columns of
 * the candidate; a script of a cell's last member stays out. relation is read through
 * relationIndex. Members beyond a cell's 32 are left out. Returns the cells that got a first member. */
int hmcFillMatrixCells(const HMC_MATRIX_LAYOUT* candidate, int count, const int8_t (*relation)[128],
                       const HMC_RECT* boxes, HMC_MATRIX_CELL* grid, const int16_t* list, const int16_t* relationIndex);

/* Roles, dominance, levels and the tree; returns root (-1 none), or 0 without a tree. */
int hmcBuildTree(HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols);

/* Links the symbols of one level under parent (kind 1 lower children, 2 upper); level 0 with parent
 * -1 builds the main baseline. */
void hmcLinkLevel(int level, int parent, int kind, HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_TREE_BUILDER_H */
