// The contour engine's heap scratch, kept between strokes. A scribbled stroke's border repair needs
// several megabytes of work lists for a moment; handed back to the C library after each stroke they
// go back to the kernel, and the next stroke pays a page fault for every 4 KB it touches again (at
// a thousand points that cost more than the repair itself). Large blocks given back here are kept
// instead and handed out again to the next stroke's steps.
//
// Algorithm: blocks of kLargeBlockBytes or more are rounded up to a size class (a multiple of a
// quarter of the largest power of two not above the size, so at most a quarter is wasted) and,
// when given back, kept on a free list. A request takes the smallest kept block that holds it and
// is at most twice its size, else a new block from operator new. Smaller blocks come from and go
// straight back to operator new and delete.
//
// Bound: at most kKeptBytesLimit bytes are kept free; a block given back beyond that goes back to
// the C library. ReleaseContourScratch gives back everything kept (the engine calls it when it is
// closed or bound to a new block). The engine runs on one thread at a time; a lock keeps the lists
// sound should two threads ever call in.
#ifndef CALLIGRAPHY_CONTOUR_SCRATCH_HEAP_H
#define CALLIGRAPHY_CONTOUR_SCRATCH_HEAP_H

#include <cstddef>
#include <new>
#include <vector>

constexpr size_t kLargeBlockBytes = size_t(64) << 10;
constexpr size_t kKeptBytesLimit = size_t(8) << 20;

// A block of at least bytes bytes (aligned for any object); throws std::bad_alloc as new does.
void* TakeScratchBlock(size_t bytes);
// Gives back a block taken with the same byte count.
void GiveScratchBlock(void* block, size_t bytes) noexcept;
// Gives every kept block back to the C library.
void ReleaseContourScratch() noexcept;

// Figures for tests: bytes kept free now, and the most ever kept or in use at once since the last
// release (blocks of kLargeBlockBytes or more only).
struct ContourScratchFigures {
  size_t keptBytes;
  size_t blocksKept;
  size_t highWaterBytes;
};
ContourScratchFigures GetContourScratchFigures();

// An allocator for std::vector over the scratch heap, so that work lists keep their pages.
template <typename T>
struct ScratchAllocator {
  using value_type = T;
  ScratchAllocator() noexcept = default;
  template <typename U>
  ScratchAllocator(const ScratchAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(TakeScratchBlock(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { GiveScratchBlock(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const ScratchAllocator<U>&) const noexcept {
    return true;
  }
  template <typename U>
  bool operator!=(const ScratchAllocator<U>&) const noexcept {
    return false;
  }
};

template <typename T>
using ScratchVector = std::vector<T, ScratchAllocator<T>>;

#endif  // CALLIGRAPHY_CONTOUR_SCRATCH_HEAP_H
