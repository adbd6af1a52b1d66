/* Ink preprocessing, the first step of every recognition request: the request's point list is cleaned
 * (repeated points dropped), shifted to its box and scaled into working units in place; stroke records
 * are filled; a single scratch stroke over earlier result items erases them; a horizontal stroke that
 * continues an earlier fraction bar or radical is absorbed into it; and the strokes are reordered so
 * that the strokes of one symbol follow each other (segmentation only groups consecutive strokes). */
#ifndef MATH_CORE_HMC_PREPROC_H
#define MATH_CORE_HMC_PREPROC_H

#include <stdint.h>

#include "math/core/hmc_segment.h"
#include "math/core/hmc_symbol_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One request's ink and the engine records that the later stages read. The caller fills points,
 * strokes, hypotheses and pointCount and zeroes the rest; preprocessing sets the other fields. A
 * working coordinate v maps back to input coordinates as offset + v / scale, truncated. */
typedef struct HMC_INK_CONTEXT {
  uint16_t* points;               /* (x, y) pairs; x = 0xFFFF ends a stroke, (0xFFFF, 0xFFFF) ends the ink */
  HMC_STROKE* strokes;            /* 128 records */
  HMC_SEG_HYPOTHESIS* hypotheses; /* 8 records */
  uint16_t pointCount;            /* pairs in points, markers included; lowered by preprocessing */
  int16_t strokeCount;            /* 0..127, written at the end */
  int16_t reserved;
  int16_t charWidth;  /* typical symbol width, working units */
  int16_t charHeight; /* typical symbol height, working units */
  int16_t hypothesisCount;
  uint16_t offsetX; /* left edge of the ink box, input units */
  int16_t offsetY;  /* top edge of the ink box, input units */
  float scale;      /* working units per shifted input unit */
} HMC_INK_CONTEXT;

enum {
  HMC_PREPROC_OK = 0,
  HMC_PREPROC_NO_STROKE = 1,
  HMC_PREPROC_TOO_MANY_STROKES = 10,
  HMC_INK_MARK = 0xFFFF,
  HMC_RELATION_SIDE = 128, /* the relation matrix of earlier items is 128 x 128 */
  HMC_MAX_POINTS = 8000,   /* a request holds at most this many pairs */
};

/* Preprocesses the request's ink. items (boxes in input coordinates), itemCodes and relations (128 x
 * 128, row-major) describe the symbols of a previous result and may be null when *itemCount is 0 or
 * itemCount is null; latex is not used. 0 on success, 1 when the ink holds no stroke, 10 at the 128th
 * stroke. After an erase gesture that deleted items it returns 0 with strokeCount 0 and one empty
 * hypothesis. */
int hmcPreproc(HMC_INK_CONTEXT* context, const char* latex, HMC_RECT* items, HMC_SYMBOL_CODE* itemCodes,
               int32_t* relations, uint16_t* itemCount);

/* 1 when the closed segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4) have a common point, else 0. */
int Segments_Intersect(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

/* The dot product of the vectors from a to b and from a to c, kept within the 32-bit range (its sign is
 * always right). */
int PointMutiply(int ax, int ay, int bx, int by, int cx, int cy);

#ifdef __cplusplus
}
#endif

#endif /* MATH_CORE_HMC_PREPROC_H */
