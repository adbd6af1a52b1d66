// The work area of the symbol finder's single-character engine: a caller's 4-byte-aligned block
// whose first 240 bytes are this header and whose rest is the work buffer in which the classifier
// normalises a character, extracts its features and ranks the classes.
//
// Unlike the math recogniser's header, this one binds no library (the symbol model is compiled in),
// keeps the stroke thresholds and the full-screen flag of its writing area itself rather than in
// process globals (so threads on separate areas do not disturb each other), and holds the
// classifier's feature offset and its ranked list of eight classes. The header stays 240 bytes on a
// 64-bit host too: only the work-buffer pointer grows, taken out of the reserved tail. Offsets on the
// 32-bit target (64-bit host in brackets where they differ): range 0, settings 4-39, ranked list
// 40-71, buffer pointer 72, buffer size 76 [80], reserved 80 [84] to 240.
#ifndef SYMBOL_HWR_WORK_AREA_H
#define SYMBOL_HWR_WORK_AREA_H

#include <cstddef>
#include <cstdint>

namespace HWR {

// One entry of the ranked list: a class code and its distance (smaller is better).
struct MHW_RANKED_CLASS {
  std::uint16_t code;
  std::uint16_t distance;
};

constexpr int kRankedClasses = 8;

struct MHW_GLOBAL_PARAMETER_SET {
  std::int32_t rangeMask;         // recognition range; -1 after set-up
  std::uint16_t candidateNumber;  // 10 after set-up
  std::uint16_t clusterBeam;      // 100 after set-up
  std::uint16_t reserved1[2];     // 0 after set-up
  std::int16_t writeArea[4];      // left, top, right, bottom in the engine's 0..254 space
  std::uint16_t writeAreaSide;    // larger of right and bottom before any scaling
  std::uint16_t fullScreen;       // 1 once an area with a side over 254 was set
  std::int16_t slantAngle;        // -50..50
  std::int16_t slantCertainty;    // 0..100
  std::int16_t featureOffset;     // subtracted from each reduced feature; the classifier sets -65
  // Stroke thresholds derived from the writing area's height (SCRPostproc::SetGlobal).
  std::uint16_t dotSize;
  std::uint16_t deltaValue;
  std::uint16_t shortStrokeLen;
  std::uint16_t longStrokeLen;
  std::uint16_t reserved2;
  MHW_RANKED_CLASS ranked[kRankedClasses];  // the classifier's last ranking, best first
  unsigned char* buffer;                    // first byte after the header
  std::int32_t bufferSize;                  // block size minus the header
  unsigned char reserved3[sizeof(void*) == 8 ? 156 : 160];
};

constexpr int kHeaderBytes = 240;
static_assert(sizeof(MHW_GLOBAL_PARAMETER_SET) == kHeaderBytes, "the work area header is 240 bytes");
static_assert(offsetof(MHW_GLOBAL_PARAMETER_SET, writeArea) == 12, "header layout");
static_assert(offsetof(MHW_GLOBAL_PARAMETER_SET, featureOffset) == 28, "header layout");
static_assert(offsetof(MHW_GLOBAL_PARAMETER_SET, ranked) == 40, "header layout");
static_assert(offsetof(MHW_GLOBAL_PARAMETER_SET, buffer) == 72, "header layout");
static_assert(offsetof(MHW_GLOBAL_PARAMETER_SET, bufferSize) == 72 + sizeof(void*), "header layout");

}  // namespace HWR

#endif  // SYMBOL_HWR_WORK_AREA_H
