/* Writing an expression tree as LaTeX, and the clean-up of script groups that make no sense in
 * LaTeX. The writer numbers the symbols in the order it emits them (outputIndex), with one running
 * counter for the library that the caller resets before each candidate. A candidate never exceeds
 * 511 characters: text beyond that is cut off, and the cut text still ends with its zero byte. */
#ifndef MATH_ANALYSIS_HMC_LATEX_WRITER_H
#define MATH_ANALYSIS_HMC_LATEX_WRITER_H

#include <stdint.h>

#include "math/analysis/hmc_expr_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { HMC_LATEX_BYTES = 512 };

/* The running output counter: the number the writer gives the next symbol it emits. */
extern int hmcOutputCounter;

/* Writes node, its children and the rest of its baseline into destination (512 bytes, all cleared
 * first) and returns the number of characters written; 0 for a node left out of the output
 * (nodeStates negative), which also leaves out the rest of its baseline. */
int hmcWriteLatex(const HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols, int node, char* destination);

/* Removes sub- and superscripts that make no sense in LaTeX and repairs a few misreadings inside
 * scripts, in place; *length is updated. Texts of 4 characters or fewer are left as they are. */
void hmcFixLatexScripts(char* text, int16_t* length);

/* Joins runs of letters that spell function words into one command ("sinx" becomes "\\sin x") and
 * renumbers the outputIndex of the hypothesis's symbols so that each merged run counts as one
 * symbol; in place, *length updated. A replacement that would take the text beyond 511 characters
 * is not made. */
void hmcMergeFunctionWords(char* text, int16_t* length, HMC_SEG_HYPOTHESIS* hypothesis);

/* Pairs every \left with a \right in the same brace group: a \right without its \left gets a
 * "\left." at the start of its group, a \left without its \right a "\right." at the end of its
 * group (a group left open by a cut text ends with the text). When the text would grow beyond 511
 * characters, the unpaired fences are written plain instead ("\right)" becomes ")"). In place,
 * *length updated. */
void hmcBalanceFences(char* text, int16_t* length);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_LATEX_WRITER_H */
