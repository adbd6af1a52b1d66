/* The relation stage of structure analysis for one hypothesis: the per-symbol geometry the stage
 * works on (saved and core boxes, feature and core centres, radical contours, the average height),
 * the statistical relation of every symbol pair from the relation model, and the rulebook that
 * corrects it where the shapes of the symbols say otherwise. Every relation written is mirrored with
 * its inverse code; pairs whose first symbol is an EasyEdit item keep what the item step wrote. */
#ifndef MATH_ANALYSIS_HMC_RELATIONS_H
#define MATH_ANALYSIS_HMC_RELATIONS_H

#include <stdint.h>

#include "math/analysis/hmc_expr_tree.h"
#include "math/core/hmc_preproc.h"
#include "math/analysis/hmc_relation_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Per-symbol working values of one hypothesis (working units, y down). */
typedef struct HMC_ANALYSIS_WORK {
  HMC_RECT savedBoxes[HMC_MAX_SYMBOLS]; /* symbol boxes before the core trimming */
  int16_t mx[HMC_MAX_SYMBOLS], my[HMC_MAX_SYMBOLS]; /* feature centres */
  int16_t cx[HMC_MAX_SYMBOLS], cy[HMC_MAX_SYMBOLS]; /* core centres */
  int16_t contour[HMC_MAX_SYMBOLS][8]; /* radicals: smallest x in each of 8 horizontal bands */
  int16_t firstStroke[HMC_MAX_SYMBOLS]; /* -1 for an EasyEdit item */
  int16_t strokeCount[HMC_MAX_SYMBOLS];
  HMC_SYMBOL_CODE second[HMC_MAX_SYMBOLS]; /* candidate 1, 0 when none */
  int8_t ringTied[HMC_MAX_SYMBOLS]; /* 1 when the ring operator is listed with candidate 0's score */
  HMC_SYMBOL_CODE standIn[HMC_MAX_SYMBOLS]; /* the letter or digit a look-alike read first stands for, 0 when none */
  int16_t radicandRight[HMC_MAX_SYMBOLS]; /* radicals: right end of the symbols the relation stage took
                                             into the radicand past the bar; INT16_MIN when none */
  int32_t avgH; /* mean core height */
  int8_t modelBest[HMC_MAX_SYMBOLS][HMC_MAX_SYMBOLS]; /* model relation codes, mirrored; 0 none */
  int8_t modelSecond[HMC_MAX_SYMBOLS][HMC_MAX_SYMBOLS];
} HMC_ANALYSIS_WORK;

/* Prepares the tree for hypothesis number `index`: the header, links cleared, codes and boxes of the
 * symbols (an item keeps the box the item step wrote), the matrix fields reset (symbol 0 of the first
 * hypothesis marked for matrix detection), feature centres, saved boxes, core boxes and centres,
 * radical contours and the average height. -1 with nothing prepared when the hypothesis holds 0 or
 * more than 128 symbols, else 0. */
int hmcPrepareTree(HMC_EXPR_TREE* tree, HMC_SEG_HYPOTHESIS* hypothesis, const HMC_INK_CONTEXT* ink, int index,
                   HMC_ANALYSIS_WORK* work);

/* The correction passes, each one bit, for the caller that needs to leave some out. They run in
 * this order: pairs, context, one bar, limits, bar rows, flat "1", log base, script sizes,
 * operators, short bars, closing bracket, triples, commas, primes. */
enum {
  HMC_REL_PASS_PAIRS = 1,       /* pass 1: the rulebook of pairs */
  HMC_REL_PASS_CONTEXT = 2,     /* pass 2: relations carried over three consecutive symbols */
  HMC_REL_PASS_ONE_BAR = 4,     /* pass 3: one bar per symbol */
  HMC_REL_PASS_OPERATORS = 8,   /* operators take no scripts */
  HMC_REL_PASS_CLOSING = 16,    /* a closing bracket with a superscript */
  HMC_REL_PASS_COMMAS = 32,     /* a comma between two symbols of one baseline */
  HMC_REL_PASS_LIMITS = 64,     /* limits of a big operator are unrelated to its line */
  HMC_REL_PASS_ONE_AS_BAR = 128, /* a flat "1" is a bar */
  HMC_REL_PASS_LOG_BASE = 256,  /* the base of a logarithm */
  HMC_REL_PASS_TRIPLES = 512,   /* runs of three symbols of one size */
  HMC_REL_PASS_PRIMES = 1024,   /* a prime stands on its symbol's baseline */
  HMC_REL_PASS_BAR_ROWS = 2048, /* bars side by side on one line */
  HMC_REL_PASS_SCRIPT_SIZES = 4096, /* a small raised or lowered neighbour is a script */
  HMC_REL_PASS_SHORT_BARS = 8192, /* a radicand or numerator going on past a short bar */
  HMC_REL_PASSES_ALL = 16383,
};

/* Model relations of every pair, then the correction passes named in `passes`. */
void hmcSpatialRelations(HMC_EXPR_TREE* tree, HMC_ANALYSIS_WORK* work, const SGM_REL* model, int passes);

/* The correction passes named in `passes` over the relations the tree holds, the model's choices
 * taken from work (pass 1 starts every pair led by an ink symbol from the model's best). */
void hmcCorrectRelations(HMC_EXPR_TREE* tree, HMC_ANALYSIS_WORK* work, int passes);

/* A raw feature clamped at the top of its range; it normalises to 0 whatever the model's head. */
#define HMC_REL_FEATURE_CLAMP 10000.0f

/* The nine raw features of the pair (i, j): sizes and offsets of the two boxes over the distance of
 * their centres, x 1000, clamped to -10000..10000 and truncated to 16-bit integers. Analysis and the
 * training dump share it. */
void hmcRelationRawFeatures(const HMC_ANALYSIS_WORK* work, int i, int j, float* raw);

/* The nine normalised features of the pair (i, j). */
void hmcRelationFeatures(const HMC_ANALYSIS_WORK* work, int i, int j, const SGM_REL* model, float* features);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_RELATIONS_H */
