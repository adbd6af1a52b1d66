// The parts of the single-character engine that the symbol finder calls under its own names: the
// work-area size, the stroke thresholds kept in the work area, and the distance, ranking and
// feature-reduction primitives of the classifier.
#ifndef SYMBOL_HWR_SCR_ENGINE_H
#define SYMBOL_HWR_SCR_ENGINE_H

#include "charengine/mhw_features.h"
#include "symbol/hwr/work_area.h"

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

class SCRPreproc {
 public:
  // Normalises count character points ((255, 0) ends a stroke, (255, 255) the character) with the
  // given slant into out, whose x and y the caller points at 1,024 bytes each. Below 1 on failure,
  // recorded in LastError: "PrepareOnlineData" when the points cannot be prepared (no point, stroke
  // ends that do not add up, a slant beyond 50), "SCRPreproc::NormalizeOnlineCharacter" for too
  // little scratch (391 bytes needed).
  static int NormalizeOnlineCharacter(unsigned char* points, short count, short slant, MHW_ONLINE_CHAR_DATA* out,
                                      unsigned char* scratch, long size);
};

class SCRFeature {
 public:
  // Scratch the extraction needs: its blur temporary ends at byte 4,066.
  static constexpr long kScratchBytes = MHW_FEATURE_WORK_MIN;

  // Writes the 784 feature bytes of a normalised character; 784, or below 1 on failure recorded in
  // LastError: -20 for less than kScratchBytes of scratch, and a segment that leaves the grid
  // ("ExtractFeatureBetween2Points"). Segment directions come from the engine's slope table, the
  // same table and search as HWRMath::CalcTangentValue, so the angles are equal.
  static int ExtractCharacterFeatures(const MHW_ONLINE_CHAR_DATA* character, unsigned char* features,
                                      unsigned char* scratch, long size);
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

  // Debug writers that nothing in the library calls; each appends one record to a file in the
  // working directory ("img2plt.plt", "point2plt.plt"), and only to a regular file (or a new one):
  // a FIFO or device planted there is refused without blocking.
  // The character points, each byte widened to 16 bits (255 becoming -1); count pairs.
  static void SaveCharToPLT(const unsigned char* points, int count);
  // A normalised character's points per stroke, each stroke closed by (-1, 0), the whole by (-1, -1).
  static void SaveCharXYToPLT(const MHW_ONLINE_CHAR_DATA* character);
};

}  // namespace HWR

#endif  // SYMBOL_HWR_SCR_ENGINE_H
