/* The DBN classifier: a fully connected network with three sigmoid hidden layers and a linear output
 * layer over the 784 features, in fixed-point integers with table sigmoid and exponential. */
#ifndef CHARENGINE_MHW_DBN_H
#define CHARENGINE_MHW_DBN_H

#include <stddef.h>
#include <stdint.h>

#include "charengine/mhw_records.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MHW_DBN_LIB_INFO {
  int32_t type; /* always 16 */
  int16_t inputSize;
  int16_t hidden1, hidden2, hidden3;
  int16_t classCount;
  int16_t classCount2;
  const uint16_t* codes;
  const int16_t* w1;
  const int16_t* b1;
  const int16_t* w2;
  const int16_t* b2;
  const int16_t* w3;
  const int16_t* b3;
  const int16_t* w4;
  const int16_t* b4;
  const int32_t* inputScales; /* A1..A4 */
  const int32_t* biasScales;  /* B1..B4 */
} MHW_DBN_LIB_INFO;

/* Validates a DBN block and fills info; 100 or the negative code of the failed check; 0 for a null
 * or misaligned block or a null info. Trusts the block's own size field. */
int PrepareRecogLibraryDBN(const void* block, MHW_DBN_LIB_INFO* info);
/* The same, with the number of bytes really available at block. */
int PrepareRecogLibraryDBNSized(const void* block, size_t available, MHW_DBN_LIB_INFO* info);

/* Recognises one character into the area's candidates (values are probabilities in 1/10,000). */
int RecognizeOneCharacterDBN(MHW_GLOBAL_PARAMETER_SET* area, MHW_CHAR_POINT* points, int pairCount, int slant);

/* sums[i] = sum over j of input[j] * weights[j * outputCount + i]. 100, or 0 for a null pointer, a count
 * of 0 or less, or inputCount != rowCount. Sums are taken in 64 bits and saturate at the 32-bit range. */
int DbnLayerForward(const int16_t* input, int inputCount, const int16_t* weights, int rowCount, int outputCount,
                    int32_t* sums);

#ifdef __cplusplus
}
static_assert(sizeof(MHW_DBN_LIB_INFO) <= MHW_LIB_INFO_BYTES, "the work area header holds the library info");
#endif

#endif /* CHARENGINE_MHW_DBN_H */
