/* The prototype classifier: binding of a recognition-library block and recognition of one character
 * by a two-level nearest-prototype search with optional subspace or mixture refinement.
 *
 * A library block is little-endian and used in place: it must start on a 4-byte boundary and outlive
 * every area bound to it. */
#ifndef CHARENGINE_MHW_RECOG_LIB_H
#define CHARENGINE_MHW_RECOG_LIB_H

#include <stddef.h>
#include <stdint.h>

#include "charengine/mhw_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where the sections of a bound library lie, and its dimensions. Absent sections are null. */
typedef struct MHW_RECOG_LIB_INFO {
  int32_t type;
  uint16_t classCount; /* N */
  uint16_t protoCount; /* P */
  const uint16_t* classCodes;
  const int32_t* classMasks;
  const uint16_t* protoClass;
  const int8_t* protoCodebook; /* 256 pairs, for pair-coded prototypes */
  const uint8_t* codedProtos;
  const int8_t* plainProtos;
  uint16_t featureDim;      /* 784 */
  uint16_t reducedDim;      /* |E| */
  int16_t centreDim;        /* |H| */
  int16_t subspaceCount;    /* max(G, 0) */
  int16_t codedProtoBytes;  /* |E| / 2 for pair-coded prototypes, else 0 */
  int16_t codedCentreBytes; /* |H| / 2 for pair-coded centres, else 0 */
  const int8_t* transform8;   /* types 13 and 16 */
  const int16_t* transform16; /* other types */
  int16_t transformDivisor;
  int16_t transformOffset;
  int16_t clusterCount; /* K */
  int32_t memberCount;  /* M */
  const int8_t* centreCodebook;
  const uint8_t* codedCentres;
  const int8_t* plainCentres;
  const int32_t* clusterMasks;
  const int32_t* clusterStarts; /* K + 1 entries */
  const uint16_t* members;
  const int8_t* classMeans;
  const int16_t* eigenWeights;
  const int8_t* eigenvectors;
  const int16_t* classConstants;
  int16_t subspaceScaleV;
  uint16_t subspaceScaleW;
  float subspaceDivisorX;
  int16_t mixtureDim;      /* R, signed: negative with per-class projections */
  uint16_t componentTotal; /* T */
  const uint16_t* componentCounts;
  const uint16_t* componentStarts;
  const int16_t* means;
  const int16_t* deviations;
  const int16_t* weights;
  const int8_t* projections;
  const int16_t* projectionDivisors;
} MHW_RECOG_LIB_INFO;

/* Validates a library block and fills info; 100 or the negative code of the failed check; 0 for a
 * null or misaligned block or a null info. Trusts the block's own size field. */
int PrepareRecogLibrary(const void* block, MHW_RECOG_LIB_INFO* info);
/* The same, with the number of bytes really available at block: a size field beyond them is
 * rejected (-10) before anything else is read. */
int PrepareRecogLibrarySized(const void* block, size_t available, MHW_RECOG_LIB_INFO* info);

/* Recognises one character (MHW_CHAR_POINT pairs) into the area's candidates. 100 on success; 0 for
 * bad arguments; negative codes for the failed step. */
int RecognizeOneCharacter(MHW_GLOBAL_PARAMETER_SET* area, MHW_CHAR_POINT* points, int pairCount, int slant);

/* Projects 784 features onto the library's reduced space: reducedDim signed bytes, from the library's
 * transform (type, transform8 or transform16, transformDivisor, transformOffset). */
void MhwProjectFeatures(const MHW_RECOG_LIB_INFO* lib, const uint8_t* features, int8_t* y);

/* Squared distance of two i8 vectors; with a non-zero limit it may stop once the sum passes it. */
uint32_t EuclideanDistance2_CC(const int8_t* a, const int8_t* b, int n, uint32_t limit);
/* Squared distance of an i8 vector to a pair-coded one (code byte i stands for dimensions 2i, 2i+1). */
uint32_t EuclideanDistance2_VQ(const int8_t* x, const uint8_t* codes, const int8_t* codebook, int n, uint32_t limit);
/* Sorts classes and distances together by ascending distance; returns 100. */
int ResortCandidateSet(uint16_t* classes, uint32_t* distances, int n);
/* The best component score of one class's Gaussian mixture (larger is better). */
int32_t GmmClassScore(const int32_t* x, int dim, int components, const int16_t* means, const int16_t* deviations,
                      const int16_t* weights);

#ifdef __cplusplus
}
static_assert(sizeof(MHW_RECOG_LIB_INFO) <= MHW_LIB_INFO_BYTES, "the work area header holds the library info");
#endif

#endif /* CHARENGINE_MHW_RECOG_LIB_H */
