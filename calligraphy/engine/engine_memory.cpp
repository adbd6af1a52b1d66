// One mapping for the engine block and the result buffer (see engine_memory.h).
#include "engine/engine_memory.h"

#include <cstring>

#include "engine/beautify.h"
#include "workmem/work_arena.h"

static_assert(kCbEngineBlockSize % 16 == 0, "the result buffer after the block stays aligned");

CbeEngineMemory CbeNewEngineMemory() {
  CbeEngineMemory m;
  void* pages = workmem::MapPages(kCbEngineBlockSize + kCbResultBytes, &m.mapped);
  if (pages == nullptr) return CbeEngineMemory();
  // Written once here, at the engine's start, so that its pages are in place before the first stroke.
  std::memset(pages, 0, m.mapped);
  m.block = static_cast<stGlobalRamCbe*>(pages);
  m.result = reinterpret_cast<uint16_t*>(static_cast<unsigned char*>(pages) + kCbEngineBlockSize);
  return m;
}

void CbeDeleteEngineMemory(CbeEngineMemory* memory) {
  workmem::UnmapPages(memory->block, memory->mapped);
  *memory = CbeEngineMemory();
}
