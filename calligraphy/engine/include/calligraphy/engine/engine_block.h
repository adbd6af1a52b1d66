// The 2 MB engine block of the calligraphy engine (`stGlobalRamCbe`): its fixed layout, the
// binding of the block that the pool and the accessors work on, and the exported setters and
// getters of its settings. Callers allocate and zero the block; every Cb function takes it last.
//
// Layout (byte offsets are binding; a 64-bit build keeps every offset and the block size):
//         0  transformed point list, 65,536 u16 pairs
//   262,144  segment array, 7,509 records of 48 bytes (+16 spare)
//   622,592  settings, 1,100 bytes
//   623,692  pen-tip direction, two f64 (byte array: the offset is not 8-aligned)
//   623,708  style state and results of the last call, 32 bytes
//   623,740  48 bytes not used by the 32-bit target
//   623,788  pool, 1,473,363 bytes; the block's last byte is never used
// The style state holds two pointers at 623,708 and 623,720, 4 bytes each on the 32-bit target.
// A 64-bit build leaves those two slots unused and keeps the pointers in the unused bytes at
// 623,744 and 623,752 (8-aligned); read and write them only through the accessors below.
#ifndef CALLIGRAPHY_ENGINE_ENGINE_BLOCK_H
#define CALLIGRAPHY_ENGINE_ENGINE_BLOCK_H

#include <cstddef>
#include <cstdint>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/stroke_segment.h"

struct stStyleParamCbe;

constexpr size_t kCbEngineBlockSize = 2097152;
constexpr size_t kCbPointListPairs = 65536;
constexpr size_t kCbSegmentCapacity = 7509;
constexpr size_t kCbPoolOffset = 623788;
constexpr uint32_t kCbPoolSize = 1473363;

constexpr bool kCbPointers32 = sizeof(void*) == 4;

struct stSettingsCbe {
  uint16_t pixelDensity;   // pixels per unit of the style widths
  uint16_t height;         // writing area
  uint16_t width;
  int8_t slantDir;
  int8_t beautifyMode;     // 0 full, 1 full with reference-size scaling, 2 smoothing only
  int8_t distortLevel;
  int8_t outContourFlag;   // 0 or 1
  int8_t referenceSizeFlag;
  int8_t littleStrokeFlag; // 0 or 1
  uint8_t unused0[2];
  uint16_t referenceSize;
  uint8_t unused1[1084];
};
static_assert(sizeof(stSettingsCbe) == 1100, "settings record size");

struct stStyleStateCbe {
  // Pointer to record 0 of the bound style database on the 32-bit target; unused on 64-bit.
  uint32_t styleRecordsSlot32;
  uint16_t recordCount;
  uint16_t firstUserSlot;
  uint16_t usedCount;
  uint16_t currentStyle;
  // Pointer to the segment array of the last call on the 32-bit target; unused on 64-bit.
  uint32_t lastSegmentsSlot32;
  uint16_t pointCountAfterPreprocess;
  uint16_t pointCountAfterQingBi;
  uint8_t unused[2];
  int16_t resultMarker;    // 4 dot, 1 contour engine, otherwise the segment count
  uint16_t penSimState[4];
};
static_assert(sizeof(stStyleStateCbe) == 32, "style state size");

struct stGlobalRamCbe {
  uint16_t points[kCbPointListPairs * 2];
  stStrokeSegmentCbe segments[kCbSegmentCapacity];
  uint8_t segmentSpare[16];
  stSettingsCbe settings;
  uint8_t penTipDir[16];   // cosine, negated sine; f64 each, accessed by memcpy
  stStyleStateCbe style;
  uint8_t unusedPad[4];
  // Pointer homes of a 64-bit build (see the file comment); the 32-bit target leaves them unused.
  stStyleParamCbe* styleRecords64;
  stStrokeSegmentCbe* lastSegments64;
  uint8_t unusedTail[44 - 2 * sizeof(void*)];  // the rest of the 48 unused bytes
  uint8_t pool[kCbPoolSize];
  uint8_t lastByte;
};

static_assert(sizeof(stGlobalRamCbe) == kCbEngineBlockSize, "the engine block is 2 MB");
static_assert(offsetof(stGlobalRamCbe, points) == 0, "point list offset");
static_assert(offsetof(stGlobalRamCbe, segments) == 262144, "segment array offset");
static_assert(offsetof(stGlobalRamCbe, settings) == 622592, "settings offset");
static_assert(offsetof(stGlobalRamCbe, settings) + offsetof(stSettingsCbe, referenceSize) == 622606,
              "reference size offset");
static_assert(offsetof(stGlobalRamCbe, penTipDir) == 623692, "pen-tip direction offset");
static_assert(offsetof(stGlobalRamCbe, style) == 623708, "style state offset");
static_assert(offsetof(stGlobalRamCbe, style) + offsetof(stStyleStateCbe, currentStyle) == 623718,
              "current style offset");
static_assert(offsetof(stGlobalRamCbe, style) + offsetof(stStyleStateCbe, resultMarker) == 623730,
              "result marker offset");
static_assert(offsetof(stGlobalRamCbe, styleRecords64) == 623744, "64-bit style pointer home");
static_assert(offsetof(stGlobalRamCbe, lastSegments64) == 623744 + sizeof(void*),
              "64-bit segment pointer home (623,752 on 64-bit)");
static_assert(offsetof(stGlobalRamCbe, pool) == kCbPoolOffset, "pool offset");

// Pointer fields of the style state, wherever this build keeps them.
stStyleParamCbe* CbeStyleRecords(const stGlobalRamCbe* block);
void CbeSetStyleRecords(stGlobalRamCbe* block, stStyleParamCbe* records);
stStrokeSegmentCbe* CbeLastSegments(const stGlobalRamCbe* block);
void CbeSetLastSegments(stGlobalRamCbe* block, stStrokeSegmentCbe* segments);

// The pen-tip direction pair (cosine, negated sine).
void CbeGetPenTipDir(const stGlobalRamCbe* block, double* cosine, double* negatedSine);

// Binds block for the pool, the random generator's users and the accessors, and empties the
// pool. Returns block.
void* InitGlobalRam(void* block);
// The block bound last (null before the first binding).
stGlobalRamCbe* GetGlobalRam();

uint16_t CbInitEngine(stGlobalRamCbe* block);
uint16_t CbSetRect(unsigned width, unsigned height, unsigned pixelDensity, stGlobalRamCbe* block);
uint16_t CbGetRect(short* width, short* height, short* pixelDensity, stGlobalRamCbe* block);
uint16_t CbSetSlantDir(int slant, stGlobalRamCbe* block);
uint16_t CbSetBeautifyMode(int mode, stGlobalRamCbe* block);
uint16_t CbSetOutContourFlag(int flag, stGlobalRamCbe* block);
uint16_t CbSetDealLittleStrokeFlag(int flag, stGlobalRamCbe* block);
uint16_t CbSetDistortLevel(int level, stGlobalRamCbe* block);
uint16_t CbGetSlantDir(char* out, stGlobalRamCbe* block);
uint16_t CbGetBeautifyMode(char* out, stGlobalRamCbe* block);
uint16_t CbGetDistortLevel(char* out, stGlobalRamCbe* block);
uint16_t CbGetOutContourFlag(int* out, stGlobalRamCbe* block);
uint16_t CbSetPenTipDir(unsigned type, stGlobalRamCbe* block);

// Accessors of the bound block; with no block bound they report 0.
uint16_t CbeGetPixelDensity();
void CbeGetRect(uint16_t* width, uint16_t* height);
int8_t GetSlantDir();

#endif  // CALLIGRAPHY_ENGINE_ENGINE_BLOCK_H
