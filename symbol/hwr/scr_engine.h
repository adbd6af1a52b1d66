// The parts of the single-character engine that the symbol finder calls under its own names: the
// work-area size, the stroke thresholds kept in the work area, and the distance, ranking and
// feature-reduction primitives of the classifier.
#ifndef SYMBOL_HWR_SCR_ENGINE_H
#define SYMBOL_HWR_SCR_ENGINE_H

#include "hwr/work_area.h"

namespace HWR {

class SCRMemory {
 public:
  // Bytes a work area needs: the 240-byte header and the work buffer.
  static constexpr long kWorkAreaBytes = 9548;

  static long GetBufferingMemorySize() { return kWorkAreaBytes; }
  // Sets count bytes of block to the low byte of value; returns block.
  static void* __memset__(void* block, int value, long count);
};

class SCRPostproc {
 public:
  // Derives the stroke thresholds from the writing area's height (left and right are not read) and
  // stores them in work; returns the delta value.
  static unsigned short SetGlobal(unsigned short left, unsigned short top, unsigned short right,
                                  unsigned short bottom, MHW_GLOBAL_PARAMETER_SET* work);
  // Stores the full-screen flag in the work area; 0.
  static short SetFullScreen(short flag, char* work);
};

class SCRRecogCommon {
 public:
  // Squared distance of two i8 vectors; with a non-zero limit it may stop once the running sum
  // exceeds the limit and return that partial sum.
  static unsigned long EuclideanDistance2_CC(const signed char* a, const signed char* b, short length,
                                             unsigned long limit);
  // Sorts codes and distances together by ascending distance, ties in their order; 100.
  static int ResortCandidateSet(unsigned short* codes, unsigned int* distances, int count);
  // outCount values: output i = round(sum_j features[j] * matrix[i][j] / 2^15), half away from zero,
  // minus offset, clamped to -128..127. Each matrix row holds count rounded up to a multiple of 4
  // values (the padding is not read). The sums are kept in 64 bits: 784 features of up to 255 times
  // 16-bit entries overflow 32. Returns 100.
  static int TransformFeatureVector(const unsigned char* features, short count, signed char* out, short outCount,
                                    const short* matrix, short offset);
};

}  // namespace HWR

#endif  // SYMBOL_HWR_SCR_ENGINE_H
