/* The spatial-relation model: a Gaussian mixture of 64 diagonal components per relation class over
 * nine pair features, used in place inside the model container. The binding holds pointers into the
 * block; the block itself is never copied or converted. */
#ifndef MATH_ANALYSIS_HMC_RELATION_MODEL_H
#define MATH_ANALYSIS_HMC_RELATION_MODEL_H

#include "math/core/hmc_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SGM_REL_FEATURES = 9,
  SGM_REL_CLASSES = 10,
  SGM_REL_COMPONENTS = 64,
  SGM_REL_CLASS_BYTES = 5120,
  SGM_REL_BLOCK_BYTES = 51272,
  SGM_REL_NO_CLASS = 999999, /* a class scoring this or more is never chosen */
};

/* One class's arrays inside the block. */
typedef struct SGM_REL_CLASS {
  const float* weightTerms;      /* 64 */
  const float* means;            /* 64 x 9, component by component */
  const float* inverseVariances; /* 64 x 9 */
  const float* constantTerms;    /* 64 */
} SGM_REL_CLASS;

/* The binding: 42 pointers. */
typedef struct SGM_REL {
  const float* offsets; /* 9: subtracted from the raw features */
  const float* scales;  /* 9: multiplied after */
  SGM_REL_CLASS classes[SGM_REL_CLASSES];
} SGM_REL;

/* Binds the block (51,272 bytes, 4-aligned). A null block binds nothing and keeps the previous
 * pointers. */
void hcrLoadSGM_REL(const void* block, SGM_REL* binding);
/* Clears all 42 pointers. */
void hcrReleaseSGM_REL(SGM_REL* binding);
/* Scores normalised features against every class: scores[c] = 100 x the smallest component cost
 * (lower is better, saturating at the int range), marks[c] = -1. Returns the class with the strictly
 * lowest score below 999,999 (the lower class on a tie), or -1. ignored is not used. */
int getGmmScore_REL(const float* features, const SGM_REL* binding, int ignored, int* scores, int* marks);

/* The two classes getGmmScore_REL's scores rank first, as structure analysis takes them: *best is
 * its result, *second the other class with the strictly lowest score below 9,999,999 (the lower class
 * on a tie), or -1. Classes that cannot rank first or second are dropped as soon as that is certain,
 * which gives the same answer as scoring every class fully only when every inverse variance is zero
 * or more; use it when hmcRelationModelMonotone holds. firstTry (a class, or -1) is scored first: the
 * answer does not depend on it, the time does. */
void hmcRelationBestTwo(const float* features, const SGM_REL* binding, int firstTry, int* best, int* second);
/* Whether every inverse variance of the bound model is zero or more (none is a NaN), so that a
 * component's running cost never falls as features are added. */
int hmcRelationModelMonotone(const SGM_REL* binding);

/* The binding in its engine region. */
SGM_REL* hmcEngineRelationModel(HMC_ENGINE* engine);

#ifdef __cplusplus
}
static_assert(sizeof(SGM_REL) == 42 * sizeof(void*), "two pointers and four per class");
static_assert(sizeof(SGM_REL) <= HMC_RELATION_MODEL_BYTES, "the binding fits its engine region");
#endif

#endif /* MATH_ANALYSIS_HMC_RELATION_MODEL_H */
