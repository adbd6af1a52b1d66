/* The expression-tree record that structure analysis builds for one segmentation hypothesis and that
 * the role pass, refinement, the language model and the LaTeX writer read and rewrite. It lives in its
 * fixed region of the engine block and is rebuilt from scratch for every hypothesis; nothing in it is
 * allocated. The record holds no pointers, so its layout is the same on the 32-bit target and the
 * 64-bit host. Also the relation codes, the link slots, the language-model path record and the two
 * records of matrix grouping. */
#ifndef MATH_ANALYSIS_HMC_EXPR_TREE_H
#define MATH_ANALYSIS_HMC_EXPR_TREE_H

#include <stdint.h>

#include "math/core/hmc_engine.h"
#include "math/core/hmc_segment.h"

#ifdef __cplusplus
extern "C" {
#endif

/* relation[i][j] = c: where symbol j stands as seen from symbol i. Codes 1-5 and 6-10 are pairwise
 * inverse (c + 5, c - 5). */
typedef enum HMC_RELATION {
  HMC_REL_NONE = 0,
  HMC_REL_RIGHT = 1,
  HMC_REL_BELOW = 2,
  HMC_REL_SUB = 3,
  HMC_REL_SUP = 4,
  HMC_REL_INSIDE = 5,
  HMC_REL_LEFT = 6,
  HMC_REL_ABOVE = 7,
  HMC_REL_SUB_BASE = 8,
  HMC_REL_SUP_BASE = 9,
  HMC_REL_CONTAINER = 10,
} HMC_RELATION;

/* The eight neighbour slots of links[i]; -1 is none. */
typedef enum HMC_LINK {
  HMC_LINK_RADICAL_OF = 0, /* radicalOf: the radical whose degree i is */
  HMC_LINK_ABOVE = 1,      /* above: the bar above i; for a bar, the nearest symbol above it */
  HMC_LINK_CONTAINER = 2,  /* container: the radical that contains i */
  HMC_LINK_LEFT = 3,       /* left: the symbol that has i as its right neighbour */
  HMC_LINK_RIGHT = 4,      /* right: i's right neighbour on its baseline */
  HMC_LINK_SUP_BASE = 5,   /* supBase: the base of which i is a superscript */
  HMC_LINK_BELOW = 6,      /* below: the bar below i; for a bar, the nearest symbol below it */
  HMC_LINK_SUB_BASE = 7,   /* subBase: the base of which i is a subscript (never a radical) */
  HMC_LINK_SLOTS = 8,
} HMC_LINK;

/* One node per symbol; -1 is none. */
typedef struct HMC_TREE_NODE {
  int16_t next;      /* next node on the same baseline */
  int16_t upper;     /* numerator, upper limit or superscript */
  int16_t lower;     /* denominator, lower limit, subscript, radicand, content under an accent */
  int16_t linkCount; /* how often the builder attached the node; 0 = still free */
  int16_t code;      /* HMC_SYMBOL_CODE, copied from codes */
  int16_t degree;    /* node of a radical's degree */
  int16_t firstCell; /* for a fence opening a matrix: its first element */
  int16_t closingFence;
  int16_t row, column; /* for a matrix element */
  int16_t nextCell;    /* next element of the same matrix, row by row */
} HMC_TREE_NODE;

typedef struct HMC_EXPR_TREE {
  int8_t relation[HMC_MAX_SYMBOLS][HMC_MAX_SYMBOLS]; /* HMC_RELATION codes, later dominance values */
  int16_t links[HMC_MAX_SYMBOLS][HMC_LINK_SLOTS];
  HMC_TREE_NODE nodes[HMC_MAX_SYMBOLS];
  HMC_RECT boxes[HMC_MAX_SYMBOLS];
  int16_t roles[HMC_MAX_SYMBOLS];
  int16_t levels[HMC_MAX_SYMBOLS];
  int16_t nodeStates[HMC_MAX_SYMBOLS]; /* 0 not built, 1 built, negative left out of the output */
  HMC_SYMBOL_CODE codes[HMC_MAX_SYMBOLS];
  int16_t spare; /* cleared per hypothesis, read by nobody */
  int16_t symbolCount; /* EasyEdit items included, 1..128 */
  int16_t root;
  int16_t overlapFlag;
  int16_t itemCount; /* EasyEdit items behind the ink symbols */
} HMC_EXPR_TREE;

/* One alternative that the language model scores or produces. */
typedef struct HMC_LM_PATH {
  int32_t lmScore;    /* higher is better */
  int32_t recogScore; /* mean recognition score of the chosen candidates, lower is better */
  int8_t choice[HMC_MAX_SYMBOLS]; /* candidate index per symbol, -1 none */
} HMC_LM_PATH;

/* One cell of the 20 x 20 working grid of matrix grouping. */
typedef struct HMC_MATRIX_CELL {
  int8_t members[32];
  int16_t left, right, top, bottom; /* union box of the members */
  int16_t spare;
  int16_t count;
} HMC_MATRIX_CELL;

/* One matrix layout candidate. */
typedef struct HMC_MATRIX_LAYOUT {
  int8_t rowOf[HMC_MAX_SYMBOLS];    /* per member, in member order */
  int8_t columnOf[HMC_MAX_SYMBOLS];
  int16_t rows, columns; /* 1..20 each */
  int32_t score;
} HMC_MATRIX_LAYOUT;

/* The tree record in its engine region. */
HMC_EXPR_TREE* hmcEngineTree(HMC_ENGINE* engine);

/* The inverse relation code: c + 5 for 1..5, c - 5 for 6..10, 0 for anything else. */
int hmcInverseRelation(int code);

/* Sets relation[i][j] = code and relation[j][i] = its inverse. */
void hmcSetRelation(HMC_EXPR_TREE* tree, int i, int j, int code);

#ifdef __cplusplus
}
static_assert(sizeof(HMC_TREE_NODE) == 22, "11 i16 fields");
static_assert(sizeof(HMC_EXPR_TREE) == HMC_EXPR_TREE_BYTES, "the tree fills its engine region exactly");
static_assert(sizeof(HMC_LM_PATH) == 136, "two i32 and 128 choices");
static_assert(sizeof(HMC_MATRIX_CELL) == 44, "32 members and six i16");
static_assert(sizeof(HMC_MATRIX_LAYOUT) == 264, "two 128-byte maps, two i16 and an i32");
static_assert(HMC_EXPR_TREE_OFFSET % alignof(HMC_EXPR_TREE) == 0, "the region is aligned for the record");
#endif

#endif /* MATH_ANALYSIS_HMC_EXPR_TREE_H */
