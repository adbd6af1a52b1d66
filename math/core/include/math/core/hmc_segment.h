/* Records in which segmentation hands its result on (one symbol with its ranked candidates, one
 * segmentation hypothesis), the stroke and box records they refer to, and the small box functions
 * the later stages share. */
#ifndef MATH_CORE_HMC_SEGMENT_H
#define MATH_CORE_HMC_SEGMENT_H

#include <stdint.h>

#include "math/core/hmc_symbol_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HMC_RECT {
  int16_t left, right, top, bottom;
} HMC_RECT;

/* One preprocessed stroke (working units). */
typedef struct HMC_STROKE {
  int16_t left, right, top, bottom; /* box of its points */
  int16_t lastX, lastY;
  int16_t firstX, firstY;
  int16_t meanX, meanY;   /* mean of its points, unsigned integer division */
  int16_t firstPoint;     /* index of its first pair in the point list */
  int16_t pointCount;
  int16_t pathX, pathY;   /* sums of absolute coordinate differences along the stroke */
  int16_t strokeNumber;   /* position in writing order; travels with the record */
} HMC_STROKE;

enum { HMC_SEG_CANDIDATES = 10, HMC_MAX_SYMBOLS = 128, HMC_MAX_HYPOTHESES = 8, HMC_MAX_STROKES = 128 };

typedef struct HMC_SEG_SYMBOL {
  HMC_SYMBOL_CODE codes[HMC_SEG_CANDIDATES]; /* best first */
  uint16_t scores[HMC_SEG_CANDIDATES];       /* distances, smaller is better, at least 1 */
  int16_t firstStroke;                       /* -1: taken from an EasyEdit item */
  int16_t lastStroke;
  int16_t centreX, centreY;
  int16_t candidateCount;
  int16_t outputIndex;
  int16_t matrixId, matrixRow, matrixColumn;
} HMC_SEG_SYMBOL;

typedef struct HMC_SEG_HYPOTHESIS {
  HMC_SEG_SYMBOL symbols[HMC_MAX_SYMBOLS];
  float score; /* higher is better */
  int16_t symbolCount;
} HMC_SEG_HYPOTHESIS;

/* Grows *accumulator by box (smaller left/top, larger right/bottom win); nothing for a null
 * accumulator. Accumulators start at left = top = 0x7FFF, right = bottom = 0x8000. */
void hmcUnion(HMC_RECT* accumulator, HMC_RECT box);

/* (min right - max left + 1) x (min bottom - max top + 1), or 0 when either factor is negative. */
int hmcOverlapArea(HMC_RECT a, HMC_RECT b);

/* Smallest |dx| + |dy| between two runs of (x, y) u16 pairs, starting from 10000. */
int hmcGetMinDistance2(const uint16_t* a, int countA, const uint16_t* b, int countB);

/* 1 when x and y both grow or both shrink strictly from first point to mean to last point, 2 when
 * one grows while the other shrinks, 0 otherwise. */
int hmcIsDiagonal(const HMC_STROKE* stroke);

/* 1 when two point runs cross like the bars of a multiplication sign, else 0. */
int hmcIsMultiply(const uint16_t* a, int countA, const uint16_t* b, int countB);

#ifdef __cplusplus
}
static_assert(sizeof(HMC_RECT) == 8 && sizeof(HMC_STROKE) == 30, "stroke records are fixed formats");
static_assert(sizeof(HMC_SEG_SYMBOL) == 58, "29 u16 fields");
static_assert(sizeof(HMC_SEG_HYPOTHESIS) == 7432, "eight of them fill their engine region");
#endif

#endif /* MATH_CORE_HMC_SEGMENT_H */
