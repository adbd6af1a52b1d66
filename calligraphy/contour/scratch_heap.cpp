// The kept-block lists of the contour engine's scratch heap (see scratch_heap.h).
#include "calligraphy/contour/scratch_heap.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "calligraphy/engine/engine_block.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONTOUR_SCRATCH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CONTOUR_SCRATCH_ASAN 1
#endif
#if defined(CONTOUR_SCRATCH_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr size_t kMostKeptBlocks = 64;
constexpr unsigned char kFreshByte = 0xA5;  // debug builds: what a handed-out block holds

// A kept block is poisoned while it waits, so that a step still reading a list it gave back is
// caught by the sanitizer; a handed-out block is open only as far as it was asked for.
void closeBlock(void* p, size_t bytes) {
#if defined(CONTOUR_SCRATCH_ASAN)
  ASAN_POISON_MEMORY_REGION(p, bytes);
#else
  (void)p;
  (void)bytes;
#endif
}
void openBlock(void* p, size_t asked, size_t bytes) {
#if defined(CONTOUR_SCRATCH_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(p, asked);
  if (bytes > asked) ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + asked, bytes - asked);
#else
  (void)bytes;
#endif
#if !defined(NDEBUG)
  std::memset(p, kFreshByte, asked);  // no step may rely on what a block held before
#else
  (void)p;
  (void)asked;
#endif
}

// A block goes back to the C library open, as it came.
void openForDelete(void* p, size_t bytes) {
#if defined(CONTOUR_SCRATCH_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
  (void)p;
  (void)bytes;
#endif
}

// Rounded up to a multiple of a quarter of the largest power of two not above bytes.
size_t sizeClass(size_t bytes) {
  size_t top = 1;
  while (top <= bytes / 2) top *= 2;
  const size_t quarter = top >= 4 ? top / 4 : 1;
  return (bytes + quarter - 1) / quarter * quarter;
}

struct KeptBlock {
  void* block;
  size_t bytes;  // its size class
};

// A large block carries its size class in a header in front of it, so that a block handed out
// for a smaller request goes back to the list at its own size.
constexpr size_t kHeaderBytes = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);
size_t& classOf(void* block) { return *reinterpret_cast<size_t*>(static_cast<char*>(block) - kHeaderBytes); }
void* newBlock(size_t bytes) {
  char* raw = static_cast<char*>(::operator new(bytes + kHeaderBytes));
  *reinterpret_cast<size_t*>(raw) = bytes;
  return raw + kHeaderBytes;
}
void deleteBlock(void* block) { ::operator delete(static_cast<char*>(block) - kHeaderBytes); }

struct ScratchHeap {
  std::mutex lock;
  KeptBlock kept[kMostKeptBlocks];
  size_t keptCount = 0;          // entries of kept in use
  size_t keptBytes = 0;          // bytes of the kept blocks
  size_t inUseBytes = 0;         // bytes of large blocks handed out and not given back
  size_t highWaterBytes = 0;     // most of keptBytes + inUseBytes since the last release
  const void* binding = nullptr; // the engine block bound when a block was last taken
  bool closed = false;           // past the end of the program: blocks go straight back

  ~ScratchHeap() {
    std::lock_guard<std::mutex> hold(lock);
    releaseKept();
    closed = true;
  }

  void releaseKept() {
    for (size_t i = 0; i < keptCount; ++i) {
      openForDelete(kept[i].block, kept[i].bytes);
      deleteBlock(kept[i].block);
    }
    keptCount = 0;
    keptBytes = 0;
    highWaterBytes = inUseBytes;
  }
};

ScratchHeap g_heap;

}  // namespace

void* TakeScratchBlock(size_t bytes) {
  if (bytes < kLargeBlockBytes) return ::operator new(bytes > 0 ? bytes : 1);
  const size_t wanted = sizeClass(bytes);
  {
    std::lock_guard<std::mutex> hold(g_heap.lock);
    // A new engine block means a new session of the engine: what the last one kept goes.
    const void* binding = GetGlobalRam();
    if (binding != g_heap.binding) {
      g_heap.releaseKept();
      g_heap.binding = binding;
    }
    size_t best = kMostKeptBlocks;
    for (size_t i = 0; i < g_heap.keptCount; ++i) {
      const size_t b = g_heap.kept[i].bytes;
      if (b >= wanted && b / 2 <= wanted && (best == kMostKeptBlocks || b < g_heap.kept[best].bytes)) best = i;
    }
    if (best != kMostKeptBlocks) {
      const KeptBlock k = g_heap.kept[best];
      g_heap.kept[best] = g_heap.kept[--g_heap.keptCount];
      g_heap.keptBytes -= k.bytes;
      g_heap.inUseBytes += k.bytes;
      openBlock(k.block, bytes, k.bytes);
      return k.block;
    }
  }
  void* block = newBlock(wanted);
  std::lock_guard<std::mutex> hold(g_heap.lock);
  g_heap.inUseBytes += wanted;
  if (g_heap.inUseBytes + g_heap.keptBytes > g_heap.highWaterBytes)
    g_heap.highWaterBytes = g_heap.inUseBytes + g_heap.keptBytes;
  openBlock(block, bytes, wanted);
  return block;
}

void GiveScratchBlock(void* block, size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes < kLargeBlockBytes) {
    ::operator delete(block);
    return;
  }
  const size_t size = classOf(block);
  assert(size >= bytes);
  {
    std::lock_guard<std::mutex> hold(g_heap.lock);
    assert(g_heap.inUseBytes >= size);
    g_heap.inUseBytes -= size;
    if (!g_heap.closed && g_heap.keptCount < kMostKeptBlocks && g_heap.keptBytes + size <= kKeptBytesLimit) {
      closeBlock(block, size);
      g_heap.kept[g_heap.keptCount++] = {block, size};
      g_heap.keptBytes += size;
      return;
    }
  }
  openForDelete(block, size);
  deleteBlock(block);
}

void ReleaseContourScratch() noexcept {
  std::lock_guard<std::mutex> hold(g_heap.lock);
  g_heap.releaseKept();
}

ContourScratchFigures GetContourScratchFigures() {
  std::lock_guard<std::mutex> hold(g_heap.lock);
  return {g_heap.keptBytes, g_heap.keptCount, g_heap.highWaterBytes};
}
