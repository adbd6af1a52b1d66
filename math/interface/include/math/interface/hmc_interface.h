/* The exported engine interface of the math recognizer: bind an engine block to a model container
 * already in memory, set the writing area, and recognize one handwritten formula (optionally beside
 * the symbols of a formula recognized earlier) into UTF-16 candidate strings and a per-symbol stroke
 * report. The engine keeps no state outside the block; one call at a time per block.
 *
 * Result codes: 0 success; 1 speed setting, writing area, no hypothesis or no candidate; 2 no engine
 * block (or one that no start-up made ready); 3 no container image; 4 container rejected; 5 more than
 * 8,000 points; 9 writing area below 10; 10 128 strokes or more; 13 no points; 14 item count not
 * matching the previous LaTeX; 10, 20, 30, 40 from the single-character engine's start-up; others
 * from preprocessing and segmentation. */
#ifndef MATH_INTERFACE_HMC_INTERFACE_H
#define MATH_INTERFACE_HMC_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#include "math/core/hmc_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  HMC_OK = 0,
  HMC_ERR_FAILED = 1,
  HMC_ERR_NO_ENGINE = 2,
  HMC_ERR_NO_IMAGE = 3,
  HMC_ERR_CONTAINER = 4,
  HMC_ERR_TOO_MANY_POINTS = 5,
  HMC_ERR_AREA = 9,
  HMC_ERR_TOO_MANY_STROKES = 10,
  HMC_ERR_NO_POINTS = 13,
  HMC_ERR_ITEM_COUNT = 14,
  HMC_CANDIDATE_UNITS = 512,   /* most units one candidate contributes before its 0xFFFF */
  HMC_OUTPUT_UNITS = 4105,     /* 8 x (512 + 1) + 1: the least output room */
  HMC_REPORT_SYMBOLS = 128,
  HMC_REPORT_STROKES = 20,
};

/* Binds engine (zero-filled by the caller) to the container image and starts every model in it. The
 * image is used in place and must outlive the engine's use; its block offsets are taken as given. */
int HmcInit(const void* image, HMC_ENGINE* engine);

/* The same for an image of imageBytes bytes: 4 also for a block outside the image, at an offset that is
 * not a multiple of 4 or that overlaps the header or another block, and for a symbol-GMM or relation
 * block without room for its fixed size. Each library is bound knowing the bytes from its offset to
 * the next block or the image's end. */
int HmcInitSized(const void* image, size_t imageBytes, HMC_ENGINE* engine);

/* Sets the writing area; dotsPerCm is accepted and not used. */
int HmcSetRect(uint16_t width, uint16_t height, uint16_t dotsPerCm, HMC_ENGINE* engine);

/* Recognizes pointCount (x, y) pairs (x = 0xFFFF ends a stroke) beside the itemCount symbols of
 * latex, whose boxes are four i16 each (left, top, right, bottom). output takes each candidate, a
 * 0xFFFF unit after each and a 0 after the last (at least HMC_OUTPUT_UNITS units); report takes
 * *symbolCount records (at most 128). */
int HmcRecogForEasyEdit(const uint16_t* points, int32_t pointCount, HMC_ENGINE* engine, const char* latex,
                        const int16_t* itemBoxes, uint16_t itemCount, uint16_t* output, HMC_CHAR_INFO* report,
                        int16_t* symbolCount);

/* HmcRecogForEasyEdit for a fresh formula. */
int HmcRecog(const uint16_t* points, int32_t pointCount, HMC_ENGINE* engine, uint16_t* output, HMC_CHAR_INFO* report,
             int16_t* symbolCount);

/* Test seams: observers of what the engine does, which may also change the result record before it
 * is written out. Process-wide; null removes them. Never used by the library itself. */
typedef struct HMC_TEST_HOOKS {
  void (*result)(HMC_LATEX_RESULT* result, void* context);
  void (*setRect)(uint16_t width, uint16_t height, uint16_t dotsPerCm, void* context);
  void* context;
} HMC_TEST_HOOKS;
void hmcSetTestHooks(const HMC_TEST_HOOKS* hooks);

#ifdef __cplusplus
}
#endif

#endif /* MATH_INTERFACE_HMC_INTERFACE_H */
