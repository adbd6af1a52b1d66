// The calligraphy engine's heap scratch, kept between strokes. The contour engine's work lists (its
// arrays, its crossing lists, a scribble's border repair) outgrow the engine block's pool; handed back
// to the C library after each stroke they would go back to the kernel, and the next stroke would pay
// a page fault for every 4 KB it touches again (at a thousand points that cost more than the drawing
// itself, and the first stroke of a process paid it several times over).
//
// Every block comes from a work arena (engines/workmem) that the engine session owns: the arena keeps
// the memory of the largest stroke seen, up to kKeptBytesLimit, once each contour call ends
// (TrimContourScratch), its small lists' slabs included, so that a stroke's small lists do not grow
// the C library's heap either (whose top goes back to the kernel when enough of it is free). Binding
// another engine block starts a new session and gives back what the last one kept;
// ReleaseContourScratch (the engine's close) does the same. Blocks still handed out stay valid
// through either. The engine runs on one thread at a time; a lock keeps the arena sound should two
// threads ever call in.
#ifndef CALLIGRAPHY_ENGINE_SCRATCH_HEAP_H
#define CALLIGRAPHY_ENGINE_SCRATCH_HEAP_H

#include <cstddef>
#include <vector>

#include "workmem/work_arena.h"

// Blocks of this size or more take whole 4 KB units; smaller ones are cut from slabs.
constexpr size_t kLargeBlockBytes = workmem::kSmallBytes;
// The memory of a 4,000-point scribble or tangle in any contour style (4-6 MB at the most mapped at
// once, inkcalli_contour_growth_bench's scratchMiB) stays between strokes with room for longer ones; a
// larger stroke's extra goes back when its call ends.
constexpr size_t kKeptBytesLimit = size_t(16) << 20;

// The arena mapped in when an engine starts (MapInContourScratch): what a contour style's 1,000-point
// scribble takes at once, 4 MB.
constexpr size_t kStartingScratchBytes = size_t(4) << 20;

// A block of at least bytes bytes (aligned for any object); throws std::bad_alloc as new does.
void* TakeScratchBlock(size_t bytes);
// Gives back a block taken with the same byte count.
void GiveScratchBlock(void* block, size_t bytes) noexcept;
// Starts the session of the engine block bound now (giving back what another block's session kept)
// with bytes of the arena mapped in, so that the first stroke finds the pages of its work lists in place.
void MapInContourScratch(size_t bytes);
// The end of a contour call: what the arena holds beyond kKeptBytesLimit goes back.
void TrimContourScratch() noexcept;
// Gives every kept block back to the system.
void ReleaseContourScratch() noexcept;

// Figures for tests: bytes the arena keeps free now (the small lists' slabs included) and holds in
// blocks handed out, and the most mapped at once since the last release.
struct ContourScratchFigures {
  size_t keptBytes;
  size_t inUseBytes;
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
  T* allocate(size_t n) { return static_cast<T*>(TakeScratchBlock(workmem::ArrayBytes<T>(n))); }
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

#endif  // CALLIGRAPHY_ENGINE_SCRATCH_HEAP_H
