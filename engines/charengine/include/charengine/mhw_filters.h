/* Stroke thresholds and candidate filters of the single-character engine. The filters reorder a
 * recognised code list with simple geometric tests on the character (its box, stroke count, stroke
 * lengths, where it lies in the writing area) and with lists of codes that such a shape makes more or
 * less likely. The thresholds they compare against are process-wide and follow the writing area.
 *
 * Characters are MHW_CHAR_POINT data with their pair count, markers included (one stroke of p points
 * is p + 2 pairs). Candidate lists are u16 code arrays of length n whose end, when short, is 0 or
 * 0xFFFF as the caller left it. */
#ifndef CHARENGINE_MHW_FILTERS_H
#define CHARENGINE_MHW_FILTERS_H

#include <stdint.h>

#include "charengine/mhw_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Process-wide values, written by WTSetGlobal and WTSetFullScreen without a lock. */
extern uint16_t g_WTWritingArea[4]; /* left, top, right, bottom of the scaled writing area */
extern uint16_t g_WTDotSize;        /* h / 20 limited to 5..9, h = bottom - top */
extern uint16_t g_WTDeltaValue;     /* min(3h / 100, 5) */
extern uint16_t g_WTShortStrokeLen; /* min(h / 10, 18) */
extern uint16_t g_WTLongStrokeLen;  /* min(h / 4, 45) */
extern int16_t g_nFullScreenTag;    /* the flag last given to WTSetFullScreen */

/* The stroke thresholds of a writing area from its height h = bottom - top (0 when the bottom is above
 * the top). The symbol finder's build keeps them in its work area rather than in the globals below. */
typedef struct MHW_STROKE_THRESHOLDS {
  uint16_t dotSize;        /* h / 20 limited to 5..9 */
  uint16_t deltaValue;     /* min(3h / 100, 5) */
  uint16_t shortStrokeLen; /* min(h / 10, 18) */
  uint16_t longStrokeLen;  /* min(h / 4, 45) */
} MHW_STROKE_THRESHOLDS;
MHW_STROKE_THRESHOLDS MhwStrokeThresholds(uint16_t top, uint16_t bottom);

/* Stores the writing area and derives the stroke thresholds from its height; returns 0 like the
 * engine's other setters (it has no failure). A bottom above the top counts as height 0. */
uint16_t WTSetGlobal(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom);
/* Stores flag in g_nFullScreenTag; area is not used. Returns 0 like the engine's other setters. */
uint16_t WTSetFullScreen(int16_t flag, MHW_GLOBAL_PARAMETER_SET* area);

/* ---- Building blocks ---- */

/* Stable regrouping of the first n codes (up to the list's end marker, 0 or 0xFFFF) by membership in
 * the 0-terminated list: mode 0 moves members to the front and returns n; mode 1 moves them to the
 * back and returns how many codes stayed in front. Codes beyond n are not touched. */
int MakeArrange(int n, uint16_t* codes, const uint16_t* list, int mode);
/* For every lower-case code of the first n that is in the 0-terminated list and whose upper-case
 * form (code - 32) is also among them, swaps the two: mode 0 when the lower-case one stands behind,
 * mode 1 when it stands in front. Reorders in place, so it returns nothing. */
void AbcMakeArrange(int n, uint16_t* codes, const uint16_t* list, int mode);
/* The number of leading scores that are at most factor times the first (at least 1; 1 when n <= 1). */
int SelectCandidate(const uint16_t* scores, float factor, int n);

/* rect = minimum x, minimum y, maximum x, maximum y of all points up to the character end; an empty
 * character leaves (10000, 10000, 0, 0). */
void GetInkAreaRect(int16_t rect[4], const MHW_CHAR_POINT* data);
/* The same for stroke k, counting from 0. */
void GetStrokeRect(int16_t rect[4], const MHW_CHAR_POINT* data, int k);
/* The number of stroke ends among the first pairs. */
int GetStrokeNum(const MHW_CHAR_POINT* data, int pairs);
/* Over all strokes, the largest of |x_last - x_first| + 1 and |y_last - y_first| + 1 (0 if empty). */
int GetMaxStrokeLen(const MHW_CHAR_POINT* data, int pairs);
/* 1 when the first and last point differ by at most limit in x and in y and the box of all points is
 * narrower and lower than limit; 0 otherwise or for no points. */
int IsDotStroke(const MHW_CHAR_POINT* data, int pairs, int limit);
/* x_last - x_first in the low 16 bits, y_last - y_first in the high 16 bits, each as a two's
 * complement 16-bit value; 0 for no points. */
uint32_t GetStroDelta(const MHW_CHAR_POINT* data, int pairs);
/* 1 when the ink's stroke weight in the top quarter of the box (minCorner = x, y of its top left,
 * maxCorner = x, y of its bottom right) differs from that in the bottom quarter by more than 87: a
 * stroke that is heavy at one end only, like the bar of a "7". */
int IsNotEqualYWay(const MHW_CHAR_POINT* data, int pairs, const int16_t minCorner[2],
                   const int16_t maxCorner[2]);
/* out[0] = stroke count | IsNotEqualYWay << 16; out[1] = width | height << 16 of the ink box;
 * out[2] = GetStroDelta. */
void GetStrokeInfo(uint32_t out[3], const MHW_CHAR_POINT* data, int pairs);
/* Where the ink lies in the writing area: 1 high, 2 low, 3 middle. */
int SymbolWritePosition(const MHW_CHAR_POINT* data);

/* ---- Filters: codes is the candidate list, n its length; all reorder in place ---- */

/* Punctuation and symbols by box shape, stroke lengths, stroke count and position. */
void SymbolFilteringResult(const MHW_CHAR_POINT* data, int pairs, uint16_t* codes, int n);
/* Dots and colons first, then SymbolFilteringResult and AcrossCharProc. count is accepted for callers
 * and not used: the stroke count comes from the data. */
void SymbolCharProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs, int count);
/* Lines and the erase gesture (8) by the direction of the stroke. */
void AcrossCharProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs);
/* Latin letters: case by ink height, round and tall letters by stroke length, then ConfuseAbcProc. */
void AbcCharProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs);
/* Look-alike Latin letters told apart by shape. */
void ConfuseAbcProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs);
/* Digits by stroke length and count. */
void NumberCharProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs);
/* Calculator input: reorders, keeps calculator codes among the first min(n, 5), fills the rest of
 * the n places with 0xFFFF and returns the number kept. */
int CalFilteringResult(const MHW_CHAR_POINT* data, int pairs, uint16_t* codes, int n);
/* Calculator reordering from GetStrokeInfo's three words. */
void ReSortOrder(uint16_t* codes, int n, const uint32_t strokeInfo[3]);
/* Keeps only calculator codes (one "*" for the first of multiplication signs, one "/" for the first
 * of division signs), closes the list up with 0xFFFF and returns the count kept. */
int PreCalCandRlt(uint16_t* codes, int n);
/* Pinyin input: folds the acute tone mark into "/" and "." into the middle dot, then Latin letters
 * and pinyin marks first. data and pairs are not used. */
void PinyinFilteringResult(const MHW_CHAR_POINT* data, int pairs, uint16_t* codes, int n);
/* Unless the first code is already allowed, moves the codes found in allowed[0..m) to the front in
 * their order. */
void ReorderResByT9Lib(uint16_t* codes, int n, const uint16_t* allowed, int m);
/* Two look-alike pairs (0x5E72/0x4E8E, "T"/0x4E01) ordered by how high the last point ends. */
void PublicPostProc(uint16_t* codes, const MHW_CHAR_POINT* data, int pairs, int n);
/* A right-to-left stroke promotes the erase (8) and return (13) gestures. */
void DistinguishEngCharwithBack(uint16_t* codes, const MHW_CHAR_POINT* data, int pairs, int n);

#ifdef __cplusplus
}
#endif

#endif /* CHARENGINE_MHW_FILTERS_H */
