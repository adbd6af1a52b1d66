/* The symbol language model: how usual a reading of an expression tree is. Every code maps to one of
 * 74 classes; each relation of the tree (a symbol and its next on the baseline, a symbol and its
 * upper child, a symbol and its lower child) is scored from a class-pair table of that relation kind,
 * corrected by geometric and code-specific penalties, and a recognition punishment keeps low-ranked
 * candidates from winning on context alone. One operation scores the tree as it reads; the other
 * searches a beam of 72 alternatives over each symbol's first three candidates and may write the
 * winner into the tree. Scores are integers; sums of products are kept in 64 bits. */
#ifndef MATH_ANALYSIS_HMC_LANGUAGE_MODEL_H
#define MATH_ANALYSIS_HMC_LANGUAGE_MODEL_H

#include <stdint.h>

#include "math/analysis/hmc_expr_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  HMC_LM_CLASSES = 74,
  HMC_LM_BEAM = 72,
  HMC_LM_QUEUE = 128,
  HMC_LM_BASELINE = 0, /* relation types: the second symbol is the first's next */
  HMC_LM_UPPER = 1,    /* ... its upper child */
  HMC_LM_LOWER = 2,    /* ... its lower child */
};

/* The three class-pair tables T0, T1, T2, one after the other: [type][first class][second class]; 0
 * for a pair that is not usual at all, else 381..5000, larger is more usual. */
extern const int16_t (*const hmcLmTables)[HMC_LM_CLASSES][HMC_LM_CLASSES];

/* Sets the four recognition-punishment coefficients (process-wide; 1200, 2200, 2200, 2400 at start). */
void hmcSetRecPunishCoef(int32_t p1, int32_t p2, int32_t p3, int32_t p4);

/* The class 1..73 of a code (44 for codes without a class of their own). */
int hmcGetLmClass(HMC_SYMBOL_CODE code);

/* The classes of the candidates of symbol s as the model uses them (structure overrides, context,
 * implausible candidates folded onto the first one's class). */
void hmcGetCandidateClasses(const HMC_EXPR_TREE* tree, const HMC_SEG_SYMBOL* symbols, int s, int* classes);

/* The penalty of the pair (a, b) in relation type with candidate positions ia and ib. */
int32_t hmcGetRelationPenalty(int a, int b, int type, const int* classesA, const int* classesB,
                              const HMC_SEG_SYMBOL* symbols, const HMC_RECT* boxes, int ia, int ib);

/* Subtracts the fence-balance cost of one baseline (list of length nodes) read with the path's
 * choices (null: every symbol's first candidate) from *total. */
void hmcCheckFenceBalance(const int16_t* list, int length, const HMC_SEG_SYMBOL* symbols, const HMC_LM_PATH* path,
                          int64_t* total);
/* The same for every path of the beam (from its lmScore) and, with the first candidates, for *reference. */
void hmcCheckPathsFenceBalance(const int16_t* list, int length, const HMC_SEG_SYMBOL* symbols, HMC_LM_PATH* beam,
                               int pathCount, int64_t* reference);

/* Extends the beam by the relation (a, b); returns the new path count (at most 72). */
int hmcExpandLmPaths(HMC_LM_PATH* beam, int pathCount, int a, int b, int type, const int* classesA,
                     const int* classesB, const HMC_SEG_SYMBOL* symbols, int symbolCount, const HMC_RECT* boxes);

/* Orders the beam by lmScore minus punishment, best first (the earlier path wins a tie); with
 * subtract set, each lmScore also loses its punishment. */
void hmcRankLmPaths(HMC_LM_PATH* beam, int pathCount, const HMC_SEG_SYMBOL* symbols, int symbolCount, int subtract);

/* Scores the tree's current reading from root: fills path, writes its recognition score to *recogScore
 * and returns its lmScore (0 without relations). context is not used. */
int32_t hmcGetPathScoreByLm(const void* context, int root, const HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                            HMC_LM_PATH* path, int32_t* recogScore);

/* Searches the beam (72 paths) for a better reading and may rewrite node codes; the ranked beam and
 * its count stay for the caller. Returns the score of the adopted reading. context is not used. */
int32_t hmcAdjustTreeByLm(const void* context, int root, HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                          HMC_LM_PATH* beam, int* pathCount);


/* The matrix variants. Symbols of a matrix stay out of their baseline's fence balance and, as the
 * first of a baseline pair, read as a closing bracket; after the walk the cells of every matrix
 * opened by "(" or "[" are scored like small trees (at most 20 x 20 cells of 20 members). */
int32_t hmcGetMatrixPathScoreByLm(const void* context, int root, const HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                                  HMC_LM_PATH* path, int32_t* recogScore);
/* The beam search of the matrix variant: children inside a matrix are not scored, and a matrix symbol
 * as the second of a pair offers no alternatives. */
int32_t hmcLmIncludeMatrix(const void* context, int root, HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                           HMC_LM_PATH* beam, int* pathCount);
/* The per-matrix steps: the cells of matrix number `matrix` added into the path's running total and
 * relation count, or into the beam (its count, the reference total and the relation count). */
void hmcMatrixPathLm(const void* context, int matrix, const HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols,
                     HMC_LM_PATH* path, int64_t* total, long* relations);
void hmcMatrixLm(const void* context, int matrix, HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols, HMC_LM_PATH* beam,
                 int* pathCount, int64_t* reference, long* relations);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_LANGUAGE_MODEL_H */
