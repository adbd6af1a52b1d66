// One mapping for the engine block and the result buffer (see engine_memory.h).
#include "calligraphy/engine/engine_memory.h"

#include <cstring>

#include "calligraphy/engine/beautify.h"
#include "workmem/code_pages.h"
#include "workmem/work_arena.h"

// Bytes of the calling thread's stack written when the engine is made: a beautify call goes about 7 KB deep.
constexpr std::size_t kStackOfACall = std::size_t(16) << 10;

static_assert(kCbEngineBlockSize % 16 == 0, "the result buffer after the block stays aligned");

CbeEngineMemory CbeNewEngineMemory() {
  CbeEngineMemory m;
  void* pages = workmem::MapPages(kCbEngineBlockSize + kCbResultBytes, &m.mapped);
  if (pages == nullptr) return CbeEngineMemory();
  // Written once here, at the engine's start, so that its pages are in place before the first stroke.
  std::memset(pages, 0, m.mapped);
  // Likewise the code and static data of a beautify call (the C and math libraries' included), and the stack
  // it goes down.
  workmem::MapInCodeAndDataOf(reinterpret_cast<const void*>(&CbBeautifyHwr));
  workmem::MapInCLibrary();
  workmem::MapInMathLibrary();
  workmem::MapInStack(kStackOfACall);
  m.block = static_cast<stGlobalRamCbe*>(pages);
  m.result = reinterpret_cast<uint16_t*>(static_cast<unsigned char*>(pages) + kCbEngineBlockSize);
  return m;
}

void CbeDeleteEngineMemory(CbeEngineMemory* memory) {
  workmem::UnmapPages(memory->block, memory->mapped);
  *memory = CbeEngineMemory();
}
