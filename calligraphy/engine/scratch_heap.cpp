// The engine session's work arena behind the scratch heap (see scratch_heap.h).
#include "calligraphy/engine/scratch_heap.h"

#include <mutex>

#include "calligraphy/engine/engine_block.h"

namespace {

struct ScratchHeap {
  std::mutex lock;
  workmem::WorkArena arena{kKeptBytesLimit};
  const void* binding = nullptr;  // the engine block bound when a block was last taken
};

// Never destroyed: an array of a static object may still give its block back while the program
// ends. The kernel takes the pages back with the process.
ScratchHeap& heap() {
  static ScratchHeap* h = new ScratchHeap;
  return *h;
}

// A new engine block means a new session of the engine: what the last one kept goes. Called with the
// lock held.
void bindToCurrentBlock(ScratchHeap& h) {
  const void* binding = GetGlobalRam();
  if (binding != h.binding) {
    h.arena.release();
    h.binding = binding;
  }
}

}  // namespace

void* TakeScratchBlock(size_t bytes) {
  ScratchHeap& h = heap();
  std::lock_guard<std::mutex> hold(h.lock);
  bindToCurrentBlock(h);
  return h.arena.allocate(bytes);
}

void MapInContourScratch(size_t bytes) {
  ScratchHeap& h = heap();
  std::lock_guard<std::mutex> hold(h.lock);
  bindToCurrentBlock(h);
  h.arena.mapIn(bytes);
}

void GiveScratchBlock(void* block, size_t bytes) noexcept {
  if (block == nullptr) return;
  ScratchHeap& h = heap();
  std::lock_guard<std::mutex> hold(h.lock);
  h.arena.deallocate(block, bytes);
}

void TrimContourScratch() noexcept {
  ScratchHeap& h = heap();
  std::lock_guard<std::mutex> hold(h.lock);
  h.arena.trim();
}

void ReleaseContourScratch() noexcept {
  ScratchHeap& h = heap();
  std::lock_guard<std::mutex> hold(h.lock);
  h.arena.release();
}

ContourScratchFigures GetContourScratchFigures() {
  ScratchHeap& h = heap();
  std::lock_guard<std::mutex> hold(h.lock);
  const workmem::WorkArena::Figures f = h.arena.figures();
  return {f.mappedBytes - f.inUseBytes, f.inUseBytes, f.highWaterBytes};
}
