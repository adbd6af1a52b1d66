/* Segmentation: the strokes are cut into symbols of 1 to 6 consecutive strokes by a beam search over
 * such partitions, scored per stroke group by the symbol GMM and the single-character engine, and the
 * best partitions become the request's segmentation hypotheses. The search records below live only
 * inside one call, in one work block. */
#ifndef MATH_CORE_HMC_SEARCH_H
#define MATH_CORE_HMC_SEARCH_H

#include <stdint.h>

#include "math/core/hmc_engine.h"
#include "math/core/hmc_gmm.h"
#include "math/core/hmc_preproc.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  HMC_SEARCH_HYPOTHESES = 64, /* room in the work block */
  HMC_BEAM_WIDTH = 62,        /* hypotheses the beam keeps */
  HMC_GROUP_SIZES = 6,        /* a symbol has 1 to 6 strokes */
  HMC_SEARCH_KEPT = 10,       /* search hypotheses ranked and kept */
  HMC_SEG_NO_WORK_BLOCK = 20, /* hmcSegAndRecog could not allocate its work block */
};

/* One symbol of a partial segmentation, 34 i16. */
typedef struct HMC_SEARCH_SYMBOL {
  int16_t left, right, top, bottom; /* union of its strokes' boxes; empty is 0x7FFF, 0, 0x7FFF, 0 */
  int32_t confidence;               /* 100 x a lower-ranked distance / the best, -100 without candidates */
  uint16_t codes[10];
  uint16_t scores[10]; /* distances of the single-character engine, smaller is better */
  int16_t candidateCount;
  int16_t strokeCount;
  int16_t mergedHeight, mergedWidth; /* set only by the function-word merges */
  int16_t centreX, centreY;          /* point-weighted mean of its strokes' means */
  int16_t pointCount;
  int16_t firstStroke;
} HMC_SEARCH_SYMBOL;

typedef struct HMC_SEARCH_HYPOTHESIS {
  int32_t score; /* higher is better */
  HMC_SEARCH_SYMBOL symbols[HMC_MAX_SYMBOLS];
  int16_t symbolCount; /* closed symbols */
} HMC_SEARCH_HYPOTHESIS;

/* Everything the search keeps during one call (about 560 KB, so it is allocated per request). */
typedef struct HMC_SEARCH_BLOCK {
  HMC_SEARCH_HYPOTHESIS hypotheses[HMC_SEARCH_HYPOTHESES];
  int16_t openStart[HMC_SEARCH_HYPOTHESES]; /* first stroke of each hypothesis's open group */
  int16_t openSize[HMC_SEARCH_HYPOTHESES];  /* its size index 0..5 (size - 1) */
  int32_t groupScores[HMC_MAX_STROKES][HMC_GROUP_SIZES]; /* (start stroke, size index), higher is better */
} HMC_SEARCH_BLOCK;

/* Segments the preprocessed ink of context into up to 8 hypotheses with ranked candidates, then runs
 * candidate post-processing on them. 0 on success, 10 for more than 128 strokes, 1 for none, and
 * HMC_SEG_NO_WORK_BLOCK when the work block cannot be allocated (the hypotheses then hold one symbol
 * per stroke without candidates and hypothesisCount is 0). */
int hmcSegAndRecog(HMC_INK_CONTEXT* context, HMC_ENGINE* engine);

/* The search over a zeroed work block; returns the number of search hypotheses kept (1 to 10), ranked
 * best first, with their candidate lists fused and expanded. */
int hmcGmmScoring(HMC_INK_CONTEXT* context, HMC_ENGINE* engine, HMC_SEARCH_BLOCK* work);

/* The steps of the search, for tests and tools. lists, boxes and ref are those of the group scoring. */
/* Grows the beam stroke by stroke over work->groupScores; returns the number of search hypotheses. */
int hmcBeamSearch(HMC_SEARCH_BLOCK* work, const HMC_GROUP_CANDIDATES (*lists)[6],
                  const HMC_STROKE_BOX* boxes, const HMC_STROKE* strokes, int strokeCount, int ref);
/* Final scores, ranking (best first, ties in their order) and the cut to 10; returns the number kept. */
int hmcRankHypotheses(HMC_SEARCH_BLOCK* work, int count, int strokeCount, int ref);
/* Adjusts the group score table (and some candidate lists) for groups whose best code has rules:
 * function words, multi-stroke symbols and strokes that are merely side by side. */
void hmcGroupScoreRules(const HMC_INK_CONTEXT* context, HMC_GROUP_CANDIDATES (*lists)[6],
                        const HMC_STROKE_BOX* boxes, int ref, int32_t (*groupScores)[HMC_GROUP_SIZES]);
/* Three letters m, a, x (or m, i, n) on one line become the function word max (min). */
void hmcMergeMaxMinLetters(HMC_SEARCH_HYPOTHESIS* hypothesis);
/* An m, an a and an x (or the times sign or chi), or an m, an i and an n, each its symbol's best or second
 * reading, in a row on one line and not after a letter, digit or point: max (min). */
void hmcMergeMaxMinLookAlikes(HMC_SEARCH_HYPOTHESIS* hypothesis);

/* d and a small x, y, z or t close behind it on its line, after an integral sign: one differential symbol
 * (0x4E24-0x4E27), one per integral. */
void hmcMergeDifferentials(HMC_SEARCH_HYPOTHESIS* hypothesis);

/* The two parts of a function word the search cannot take in one group (lim inf, lim sup, arg min,
 * arg max, arc sin/cos/tan, sin/cos/tan/cot h) close together on one line: the one word. */
void hmcMergeWordParts(HMC_SEARCH_HYPOTHESIS* hypothesis);

/* An upright stroke, a round and a g (or the 9, 8, s, S or 5 it reads as) reaching below the stroke's
 * foot, in a row on one line and not after a digit or point: the function word log (0x4E23), which the
 * classifier read letter by letter. */
void hmcMergeLogLetters(HMC_SEARCH_HYPOTHESIS* hypothesis);

/* A c, a round at least 0.6 of its height and an s in a row on one line, not after a letter, digit or
 * point: the function word cos (0x4E02). */
void hmcMergeCosLetters(HMC_SEARCH_HYPOTHESIS* hypothesis);

/* An s, an i (or an l or L) and an n (or the tilde, reversed tilde or cap sign) in a row on one line,
 * not after a letter, digit or point: the function word sin (0x4E01). */
void hmcMergeSinLetters(HMC_SEARCH_HYPOTHESIS* hypothesis);

/* Behind a digit, letters close together on one line that spell a unit (kg, \mu m, kHz, ...): the unit
 * symbol (0x4F01-0x4F27). */
void hmcMergeUnits(HMC_SEARCH_HYPOTHESIS* hypothesis);

/* A ring, a slash and a ring, the first ring above and left of the second, both small against the
 * slash that reaches them: the percent sign. */
void hmcMergePercentParts(HMC_SEARCH_HYPOTHESIS* hypothesis);

/* Two single-stroke bars end to end on one line, each with symbols over and under it: one fraction
 * bar drawn in two strokes. */
void hmcMergeBarHalves(HMC_SEARCH_HYPOTHESIS* hypothesis);

#ifdef __cplusplus
}
static_assert(sizeof(HMC_SEARCH_SYMBOL) == 68, "34 i16");
#endif

#endif /* MATH_CORE_HMC_SEARCH_H */
