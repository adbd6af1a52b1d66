// The engine's process-wide memory as the Java layer keeps it: the 2 MB engine block and, beside
// it, the 1 MB result buffer of the beautify call. Both are taken at once in one mapping that the
// system may back with huge pages, and zeroed by writing, so that the first stroke finds its block
// and its result buffer in place rather than faulting in their 768 pages one by one.
#ifndef CALLIGRAPHY_ENGINE_ENGINE_MEMORY_H
#define CALLIGRAPHY_ENGINE_ENGINE_MEMORY_H

#include <cstddef>
#include <cstdint>

#include "engine/engine_block.h"

struct CbeEngineMemory {
  stGlobalRamCbe* block = nullptr;  // kCbEngineBlockSize bytes
  uint16_t* result = nullptr;       // kCbResultBytes bytes, right after the block
  size_t mapped = 0;                // bytes to give back
};

// Zeroed memory for both; both null when the system has none.
CbeEngineMemory CbeNewEngineMemory();
// Gives both back; the record is emptied.
void CbeDeleteEngineMemory(CbeEngineMemory* memory);

#endif  // CALLIGRAPHY_ENGINE_ENGINE_MEMORY_H
