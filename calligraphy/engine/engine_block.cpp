// Binding of the engine block and the exported settings of the calligraphy engine.
#include "calligraphy/engine/engine_block.h"

#include <cstring>

#include "calligraphy/engine/mem_pool.h"
#include "calligraphy/engine/scratch_heap.h"
#include "workmem/code_pages.h"

namespace {

stGlobalRamCbe* g_boundBlock = nullptr;

constexpr uint16_t kDefaultPixelDensity = 38;
constexpr uint16_t kDefaultHeight = 1024;
constexpr uint16_t kDefaultWidth = 1280;
constexpr uint16_t kMaxRectSide = 8000;
constexpr uint16_t kMaxPixelDensity = 512;
// Whatever the caller asks for, the engine runs at this distort level.
constexpr int8_t kFixedDistortLevel = 2;

// Pen-tip angles of types 1..7 (15 to 45 degrees in steps of 5), as the rounded pair
// (cosine, negated sine) that callers read back.
constexpr double kPenTipDirs[7][2] = {
    {0.9659, -0.2588}, {0.9397, -0.342}, {0.9063, -0.4226}, {0.866, -0.5},
    {0.8192, -0.5736}, {0.766, -0.6428}, {0.7071, -0.7071},
};

void storePenTipDir(stGlobalRamCbe* block, double cosine, double negatedSine) {
  std::memcpy(block->penTipDir, &cosine, sizeof cosine);
  std::memcpy(block->penTipDir + sizeof cosine, &negatedSine, sizeof negatedSine);
}

// A pointer of the style state lives in its 32-bit slot on the 32-bit target and in its home
// among the unused bytes on a 64-bit build.
template <typename T>
T* readPointer(uint32_t slot32, T* home64) {
  if constexpr (kCbPointers32) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(slot32));
  } else {
    return home64;
  }
}

template <typename T>
void writePointer(uint32_t* slot32, T** home64, T* pointer) {
  if constexpr (kCbPointers32) {
    *slot32 = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
  } else {
    *home64 = pointer;
  }
}

}  // namespace

stStyleParamCbe* CbeStyleRecords(const stGlobalRamCbe* block) {
  return readPointer(block->style.styleRecordsSlot32, block->styleRecords64);
}

void CbeSetStyleRecords(stGlobalRamCbe* block, stStyleParamCbe* records) {
  writePointer(&block->style.styleRecordsSlot32, &block->styleRecords64, records);
}

stStrokeSegmentCbe* CbeLastSegments(const stGlobalRamCbe* block) {
  return readPointer(block->style.lastSegmentsSlot32, block->lastSegments64);
}

void CbeSetLastSegments(stGlobalRamCbe* block, stStrokeSegmentCbe* segments) {
  writePointer(&block->style.lastSegmentsSlot32, &block->lastSegments64, segments);
}

void CbeGetPenTipDir(const stGlobalRamCbe* block, double* cosine, double* negatedSine) {
  std::memcpy(cosine, block->penTipDir, sizeof *cosine);
  std::memcpy(negatedSine, block->penTipDir + sizeof *cosine, sizeof *negatedSine);
}

void* InitGlobalRam(void* block) {
  g_boundBlock = static_cast<stGlobalRamCbe*>(block);
  uint8_t* const pool = block != nullptr ? static_cast<uint8_t*>(block) + kCbPoolOffset : nullptr;
  CbeBindPool(pool, kCbPoolSize, static_cast<uint32_t>(kCbPoolOffset));
  return block;
}

stGlobalRamCbe* GetGlobalRam() { return g_boundBlock; }

uint16_t CbInitEngine(stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  InitGlobalRam(block);
  stSettingsCbe& s = block->settings;
  s.pixelDensity = kDefaultPixelDensity;
  s.height = kDefaultHeight;
  s.width = kDefaultWidth;
  s.slantDir = 1;
  s.beautifyMode = 0;
  s.distortLevel = kFixedDistortLevel;
  s.outContourFlag = 0;
  s.referenceSizeFlag = 0;
  s.littleStrokeFlag = 0;
  // unused0 and referenceSize keep what the caller left there.
  std::memset(block->style.penSimState, 0, sizeof block->style.penSimState);
  // The first stroke's work memory, its large lists' and its small ones' (the pad the C library keeps
  // at its heap's top, which a 1,000-point stroke's small lists, some 150 KB, mostly fill), mapped in
  // now rather than by that stroke.
  MapInContourScratch(kStartingScratchBytes);
  workmem::MapInHeap(workmem::kHeapTopPadBytes);
  return kCbOk;
}

uint16_t CbSetRect(unsigned width, unsigned height, unsigned pixelDensity, stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  if (width > kMaxRectSide || height > kMaxRectSide) return kCbRectTooLarge;
  block->settings.width = static_cast<uint16_t>(width);
  block->settings.height = static_cast<uint16_t>(height);
  // Widths, steps and the preprocessing's curve fill divide by the density, so 0 is refused
  // like a density that is too large.
  if (pixelDensity == 0 || pixelDensity > kMaxPixelDensity) return kCbBadPixelDensity;
  block->settings.pixelDensity = static_cast<uint16_t>(pixelDensity);
  return kCbOk;
}

uint16_t CbGetRect(short* width, short* height, short* pixelDensity, stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  if (width != nullptr) *width = static_cast<short>(block->settings.width);
  if (height != nullptr) *height = static_cast<short>(block->settings.height);
  if (pixelDensity != nullptr) *pixelDensity = static_cast<short>(block->settings.pixelDensity);
  return kCbOk;
}

uint16_t CbSetSlantDir(int slant, stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  block->settings.slantDir = static_cast<int8_t>(slant);
  return kCbOk;
}

uint16_t CbSetBeautifyMode(int mode, stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  block->settings.beautifyMode = static_cast<int8_t>(mode);
  return kCbOk;
}

uint16_t CbSetOutContourFlag(int flag, stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  block->settings.outContourFlag = flag != 0 ? 1 : 0;
  return kCbOk;
}

uint16_t CbSetDealLittleStrokeFlag(int flag, stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  block->settings.littleStrokeFlag = flag != 0 ? 1 : 0;
  return kCbOk;
}

uint16_t CbSetDistortLevel(int /*level*/, stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  block->settings.distortLevel = kFixedDistortLevel;
  return kCbOk;
}

uint16_t CbGetSlantDir(char* out, stGlobalRamCbe* block) {
  if (block == nullptr || out == nullptr) return kCbNoBlock;
  *out = static_cast<char>(block->settings.slantDir);
  return kCbOk;
}

uint16_t CbGetBeautifyMode(char* out, stGlobalRamCbe* block) {
  if (block == nullptr || out == nullptr) return kCbNoBlock;
  *out = static_cast<char>(block->settings.beautifyMode);
  return kCbOk;
}

uint16_t CbGetDistortLevel(char* out, stGlobalRamCbe* block) {
  if (block == nullptr || out == nullptr) return kCbNoBlock;
  *out = static_cast<char>(block->settings.distortLevel);
  return kCbOk;
}

uint16_t CbGetOutContourFlag(int* out, stGlobalRamCbe* block) {
  if (block == nullptr || out == nullptr) return kCbNoBlock;
  *out = block->settings.outContourFlag;
  return kCbOk;
}

uint16_t CbSetPenTipDir(unsigned type, stGlobalRamCbe* block) {
  if (block == nullptr) return kCbNoBlock;
  if (type >= 1 && type <= 7) {
    storePenTipDir(block, kPenTipDirs[type - 1][0], kPenTipDirs[type - 1][1]);
  } else {
    storePenTipDir(block, 1.0, -0.0);
  }
  return kCbOk;
}

uint16_t CbeGetPixelDensity() {
  return g_boundBlock != nullptr ? g_boundBlock->settings.pixelDensity : 0;
}

void CbeGetRect(uint16_t* width, uint16_t* height) {
  if (width != nullptr) *width = g_boundBlock != nullptr ? g_boundBlock->settings.width : 0;
  if (height != nullptr) *height = g_boundBlock != nullptr ? g_boundBlock->settings.height : 0;
}

int8_t GetSlantDir() { return g_boundBlock != nullptr ? g_boundBlock->settings.slantDir : 0; }
