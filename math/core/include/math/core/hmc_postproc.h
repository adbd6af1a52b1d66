/* Candidate post-processing: after segmentation every symbol of every hypothesis holds a ranked list
 * of candidate codes from classifiers that saw one stroke group at a time. The pass corrects those
 * lists with hand-made rules that look at the symbol's size, stroke layout and neighbours: codes the
 * geometry excludes are deleted, better codes further down are brought up, and missing ones are
 * inserted. It never changes the segmentation itself. */
#ifndef MATH_CORE_HMC_POSTPROC_H
#define MATH_CORE_HMC_POSTPROC_H

#include <stdint.h>

#include "math/core/hmc_preproc.h"
#include "math/core/hmc_segment.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Measures of one hypothesis that every rule may read (working units, y down). */
typedef struct HMC_HYPOTHESIS_MEASURES {
  HMC_RECT boxes[HMC_MAX_SYMBOLS];  /* union of each symbol's stroke boxes */
  int16_t xOrder[HMC_MAX_SYMBOLS];  /* symbol numbers by x key, ascending; equal keys in storage order */
  int16_t rank[HMC_MAX_SYMBOLS];    /* each symbol's position in xOrder */
  int16_t latinCount, smallLatinCount, greekCount, smallGreekCount; /* by top code */
  int16_t meanDigitHeight; /* of symbols with a digit on top, when there are two or more; else 0 */
} HMC_HYPOTHESIS_MEASURES;

/* Extents of the points of one symbol in each quarter of its box (0 upper left, 1 upper right, 2 lower
 * left, 3 lower right); an empty quarter keeps min 32767 and max 0. */
typedef struct HMC_QUADRANT {
  int16_t minX, maxX, minY, maxY;
} HMC_QUADRANT;

/* Measures of the symbol under the per-symbol rules, taken before its first rule. */
typedef struct HMC_SYMBOL_SHAPE {
  HMC_RECT box;
  int w, h;        /* right - left + 1, bottom - top + 1 */
  int strokes;     /* ns */
  HMC_QUADRANT quadrants[4];
  int32_t pathXSum, pathYSum; /* absolute steps between consecutive real points of the symbol */
} HMC_SYMBOL_SHAPE;

/* Corrects the candidate lists of all hypotheses of the context in place. */
void hmcRecogPostproc(HMC_INK_CONTEXT* context);

/* The measures the pass takes of a hypothesis before its rules; rewrites the symbols' centres. */
void hmcMeasureHypothesis(const HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis,
                          HMC_HYPOTHESIS_MEASURES* measures);
/* The measures of one symbol with the given box; 0 (nothing measured) for a symbol without strokes. */
int hmcMeasureSymbol(const HMC_INK_CONTEXT* context, const HMC_SEG_SYMBOL* symbol, HMC_RECT box,
                     HMC_SYMBOL_SHAPE* shape);

/* Candidate-list operations. Scores belong to ranks unless an operation says it moves them. */

/* Removes the first candidate equal to code; later codes and scores move up; the freed code slot
 * becomes 0. */
void hmcDelete(HMC_SYMBOL_CODE code, HMC_SEG_SYMBOL* symbol);
/* Puts code at rank: exchanged with its own rank when listed (scores stay), else inserted there with
 * the rank's score, codes and scores behind moving down and the last dropped. The count never
 * changes. Returns code. */
HMC_SYMBOL_CODE hmcForceCandidate(HMC_SYMBOL_CODE code, HMC_SEG_SYMBOL* symbol, int rank);
/* The codes at rank 0 and rank k trade places. */
void hmcExchangeTop(HMC_SEG_SYMBOL* symbol, int k);
/* Exchanges the top with the first rank k >= 1 holding code; 1 when it did. */
int hmcBringUp(HMC_SEG_SYMBOL* symbol, HMC_SYMBOL_CODE code);
/* Moves code (or, when absent, writes it over the last candidate) to rank 0 with the top's score, the
 * codes and scores before it moving down one rank. */
void hmcPromote(HMC_SEG_SYMBOL* symbol, HMC_SYMBOL_CODE code);
/* Codes of ranks k .. count - 2 move down one (scores stay), the last code is dropped, code is written
 * at rank k. */
void hmcInsertCandidate(HMC_SEG_SYMBOL* symbol, HMC_SYMBOL_CODE code, int k);
/* The top code becomes code. */
void hmcReplaceTop(HMC_SEG_SYMBOL* symbol, HMC_SYMBOL_CODE code);
/* Moves the top code down to rank m = min(count - 1, 4), codes and scores of ranks 1 .. m moving up. */
void hmcDemoteTop(HMC_SEG_SYMBOL* symbol);

/* Direction of (dx, dy) in whole degrees, -180 < angle <= 180, from the tangent table (0, 2..88, 90
 * and their mirrors; never 1 or 89). */
int hmcAngle(int16_t dx, int16_t dy);
/* Whether points start .. end of a (x, y) pair list run straight: 200 when there are too few, -10 when
 * the direction turns by more than threshold degrees between neighbouring steps, else 100. */
int hmcIsStraight(const uint16_t* points, int start, int end, int threshold);

/* 256 tan(45 + i degrees), rounded, for i = 0 .. 44, then 0. */
extern const uint16_t hmcTanTable[46];

/* The rule sets that follow the elimination rules, in the order the pass runs them. */
void hmcBracketRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, HMC_HYPOTHESIS_MEASURES* measures);
void hmcLetterContextRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                           HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE* shape);
void hmcOneStrokeRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                       const HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE* shape);
void hmcTwoStrokeRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                       const HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE* shape);
void hmcConfusablePairRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                            const HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE* shape);

#ifdef __cplusplus
}
#endif

#endif /* MATH_CORE_HMC_POSTPROC_H */
