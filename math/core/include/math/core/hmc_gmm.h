/* Stroke-group scoring for segmentation. Every run of 1 to 6 consecutive strokes is recognized by the
 * single-character engine (what symbol would these strokes be) and described by 75 integer features,
 * 46 of which are scored against a two-set Gaussian mixture, the symbol GMM (how plausible is it that
 * they form one symbol): the distance to the set of non-symbols minus the distance to the set of true
 * symbols, so higher group scores mean more plausible symbols. The GMM is a block of the model
 * container, bound in place. */
#ifndef MATH_CORE_HMC_GMM_H
#define MATH_CORE_HMC_GMM_H

#include <stdint.h>

#include "charengine/mhw_records.h"
#include "math/core/hmc_engine.h"
#include "math/core/hmc_preproc.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  HMC_GMM_FEATURES = 46,      /* features scored */
  HMC_GMM_COMPONENTS = 1500,  /* components per set */
  HMC_GMM_BLOCK_BYTES = 1128368,
  HMC_RAW_FEATURES = 75,      /* features computed per group */
  HMC_FEATURE_NONE = 10000,   /* a feature that does not apply, and the cap of every feature */
  HMC_GROUP_REJECTED = -20000, /* wide group with a large inner gap */
  HMC_CODE_STROKE_ROWS_COUNT = 248,
  HMC_SCALE_FAILED = 0x2004,  /* the scale of a failed recognition */
};

/* The symbol-GMM binding; every pointer points into the container's block. */
typedef struct HMC_GMM_MODEL {
  const unsigned char* block;
  const float* featureMean;  /* [46] */
  const float* featureScale; /* [46] */
  const float* weightTerm1;  /* [1500], the set of non-symbols */
  const float* means1;       /* [1500][46] */
  const float* precisions1;  /* [1500][46] */
  const float* normTerm1;    /* [1500] */
  const float* weightTerm2;  /* [1500], the set of true symbols */
  const float* means2;
  const float* precisions2;
  const float* normTerm2;
  int32_t reserved;
  uint16_t componentCount;
} HMC_GMM_MODEL;

/* Per stroke (plus a closing entry holding the stroke count as strokeIndex and the reference size as
 * pointCount): the stroke's box moved toward its point mean, its points and mean. 16 i16. */
typedef struct HMC_STROKE_BOX {
  int16_t left, right, top, bottom;
  int16_t spare0[4];
  int32_t pointCount;
  int16_t strokeIndex;
  int16_t meanX, meanY;
  int16_t spare1[3];
} HMC_STROKE_BOX;

/* A group's candidates: codes best first (0xFFFF ends the list, first when nothing was recognized)
 * and their distances. */
typedef struct HMC_GROUP_CANDIDATES {
  uint16_t codes[10];
  uint16_t scores[10];
} HMC_GROUP_CANDIDATES;

/* {code, samples written with 1..6 strokes}; 247 rows and a zero row. */
extern const uint16_t codeStroke[HMC_CODE_STROKE_ROWS_COUNT][7];
/* floor(127 r / sqrt(r^2 + c^2)) at [r][c]; 0 at [0][0]. */
extern const uint8_t hmcDirectionTable[21][21];
/* Raw feature index of each scored feature, in scoring order. */
extern const uint8_t hmcGmmFeatureIndex[HMC_GMM_FEATURES];

/* Binds the block (nothing when it is null) and sets reserved 0 and componentCount 1500. */
void hmcLoadGmmModel(const void* block, HMC_GMM_MODEL* model);
/* Clears every field. */
void hmcReleaseGmmModel(HMC_GMM_MODEL* model);

/* One set's distance: min over components of normTerm - weightTerm + sum (x - mean)^2 x precision,
 * components abandoned once their sum is not below the best, x 100 truncated and saturated to the
 * int range. set is 1 or 2. */
int32_t hmcGmmSetDistance(const HMC_GMM_MODEL* model, int set, const float* x);
/* Group score of 75 raw features: normalised (a value of 10000 gives 0), set 1 minus set 2. */
int32_t hmcGmmScore(const HMC_GMM_MODEL* model, const int16_t* raw);

/* Counts points (x not 0xFFFF) in a 3 x 3 grid over box scaled by f; counters[3 x row + column]. */
void hmcZoneHistogram(const uint16_t* points, int count, HMC_RECT box, double f, uint16_t* counters);

/* Recognizes a run of ink pairs (markers included) with the prototype work area: 10 candidates into
 * list, the ratio 100 x score[min(c - 1, 6)] / score[0] and the scale score[0] / 16. On failure the
 * list starts with 0xFFFF, the ratio is 0 and the scale 0x2004. Returns the engine's result code.
 * ratio, scale and list may be null. */
int hmcRecognizeByWt(const uint16_t* pairs, int pairCount, uint16_t* ratio, uint16_t* scale,
                     HMC_GROUP_CANDIDATES* list, MHW_GLOBAL_PARAMETER_SET* area);

/* Scores every group of 1 to 6 consecutive strokes of the preprocessed ink. boxes holds
 * strokeCount + 1 records; lists is indexed [start][size - 1] (128 x 6); scores receives the group
 * scores packed row by row, min(6, n - i) per start i. Returns n, or 0 when n < 2 (then only
 * lists[0][0] is filled, from the whole ink). model may be unbound only when features is given. */
int hmcScoreStrokeGroups(const HMC_INK_CONTEXT* context, const HMC_GMM_MODEL* model, HMC_STROKE_BOX* boxes,
                         int32_t* ref, MHW_GLOBAL_PARAMETER_SET* area, HMC_GROUP_CANDIDATES (*lists)[6],
                         int32_t* scores);

/* The same, also writing each group's 75 raw features to features[start][size - 1] (all 10000 for a
 * rejected group), for training the model on exactly these definitions. An unbound model scores 0. */
int hmcScoreStrokeGroupsWithFeatures(const HMC_INK_CONTEXT* context, const HMC_GMM_MODEL* model,
                                     HMC_STROKE_BOX* boxes, int32_t* ref, MHW_GLOBAL_PARAMETER_SET* area,
                                     HMC_GROUP_CANDIDATES (*lists)[6], int32_t* scores,
                                     int16_t (*features)[6][HMC_RAW_FEATURES]);

#ifdef __cplusplus
}
static_assert(sizeof(HMC_GMM_MODEL) <= HMC_GMM_MODEL_BYTES, "the binding lives in the engine's gmmModel region");
static_assert(sizeof(HMC_STROKE_BOX) == 32, "16 i16");
#endif

#endif /* MATH_CORE_HMC_GMM_H */
