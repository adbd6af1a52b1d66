// Working memory that a recognizer or engine keeps between its calls. A handwriting call is made once
// per stroke, often after a pause; memory handed back to the C library after each call goes back to
// the kernel (large blocks are mapped and unmapped), and the next call pays a page fault for every
// 4 KB it touches again, which can cost more than the call's own work. An engine object owns a
// WorkArena instead: its work lists come from the arena, the arena keeps what they used up to a
// stated limit, and the first call of a process touches fresh memory only once.
//
// Algorithm: a binary buddy allocator over chunks mapped from the system. A chunk is a power of two
// of at least kChunkBytes (2 MB), aligned to 2 MB and advised as huge pages where the kernel offers
// them, so that a fresh chunk costs one fault per 2 MB rather than one per 4 KB. A block is a power
// of two of at least kUnitBytes (4 KB) inside one chunk; a request takes the smallest free block that
// holds it (splitting larger ones in halves), a block given back merges with its free buddy. A request
// larger than every free block maps a new chunk of its own size (rounded up to a power of two).
//
// Small requests (below kSmallBytes) come from the arena too, so that a call's small lists (a
// stroke's copies, candidate and result lists) keep their pages as its large ones do: slabs of
// kSlabBytes cut from the chunks hand out blocks of a power of two from 16 bytes to 16 KB, and a block
// given back waits on its size's free list for the next request of that size. Slabs stay until
// release() finds no small block handed out; they take at most a quarter of the kept limit, and
// small requests beyond that go to operator new.
//
// Bounds: the arena never refuses a request for its limit (a call must finish); trim(), called by the
// owner after each call, gives back whole free chunks until at most keptLimit bytes stay mapped, and
// release() gives back every free chunk. Blocks waste at most half of their size; the metadata is one
// byte per 4 KB unit. One thread at a time: the owner's calls are serialised.
#ifndef ENGINES_WORKMEM_WORK_ARENA_H
#define ENGINES_WORKMEM_WORK_ARENA_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace workmem {

constexpr std::size_t kUnitBytes = std::size_t(4) << 10;
constexpr std::size_t kChunkBytes = std::size_t(2) << 20;

// Zeroed pages of at least bytes bytes: whole 2 MB units aligned to 2 MB and advised as huge pages
// for 2 MB or more, whole 4 KB pages otherwise. *mapped receives the byte count to give back; null
// when the system has no memory. For blocks an object keeps for its lifetime (an engine block).
void* MapPages(std::size_t bytes, std::size_t* mapped);
void UnmapPages(void* pages, std::size_t mapped) noexcept;

// Requests below this many bytes are cut from the arena's slabs rather than given 4 KB units of their own.
constexpr std::size_t kSmallBytes = std::size_t(16) << 10;

class WorkArena {
 public:
  explicit WorkArena(std::size_t keptLimit) : keptLimit_(keptLimit) {}
  ~WorkArena();
  WorkArena(const WorkArena&) = delete;
  WorkArena& operator=(const WorkArena&) = delete;

  // A block of at least bytes bytes, aligned to 4 KB (16 bytes below kSmallBytes); its contents are
  // undefined (debug builds fill it with 0xA5). Throws std::bad_alloc when the system has no memory.
  void* allocate(std::size_t bytes);
  // Gives back a block taken with the same byte count.
  void deallocate(void* block, std::size_t bytes) noexcept;

  // Has a block of bytes bytes' room mapped now, its pages written, and free again: an engine calls it
  // when it is made, so that its first call finds the chunk its work lists come from in place rather
  // than faulting it in. Throws std::bad_alloc as allocate does.
  void mapIn(std::size_t bytes);

  // Unmaps free chunks, the largest first, until at most the kept limit is mapped.
  void trim() noexcept;
  // Unmaps every free chunk (the small blocks' slabs too when none of their blocks is handed out).
  void release() noexcept;

  std::size_t keptLimit() const { return keptLimit_; }

  // For tests and benchmarks: bytes mapped now, bytes in blocks handed out (small ones at their
  // size's power of two), the most mapped at once since the last release, the chunk count, and the
  // bytes of the small blocks' slabs.
  struct Figures {
    std::size_t mappedBytes;
    std::size_t inUseBytes;
    std::size_t highWaterBytes;
    std::size_t chunks;
    std::size_t slabBytes;
  };
  Figures figures() const;

 private:
  struct Chunk {
    unsigned char* base;
    unsigned order;                           // the chunk holds kUnitBytes << order bytes
    std::vector<std::int8_t> freeOrder;       // per unit: order of the free block starting there, or -1
    std::vector<std::vector<std::uint32_t>> freeLists;  // per order: first units of free blocks
    std::size_t bytes() const { return kUnitBytes << order; }
    bool allFree() const { return !freeLists[order].empty(); }  // one free block spans it
  };

  static constexpr unsigned kSmallClasses = 11;  // 16 bytes << 0 .. 10
  static constexpr std::size_t kSlabBytes = std::size_t(64) << 10;

  void* takeBuddy(unsigned want, unsigned chunkOrder);
  void giveBuddy(unsigned char* p, std::size_t bytes) noexcept;
  void* allocateSmall(std::size_t bytes);
  void deallocateSmall(void* block, std::size_t bytes) noexcept;
  void pushSmall(void* block, unsigned sizeClass) noexcept;
  bool inChunk(const void* p) const noexcept;
  bool mapChunk(unsigned order);
  void unmapChunk(std::size_t index) noexcept;
  static void pushFree(Chunk& c, std::uint32_t unit, unsigned order);
  static void removeFree(Chunk& c, std::uint32_t unit, unsigned order);

  std::vector<Chunk> chunks_;
  std::size_t keptLimit_;
  std::size_t mappedBytes_ = 0;
  std::size_t inUseBytes_ = 0;
  std::size_t highWaterBytes_ = 0;
  void* smallFree_[kSmallClasses] = {};         // per size class: first free block, linked through it
  std::vector<unsigned char*> slabs_;
  unsigned char* slabNext_ = nullptr;           // what the newest slab has not cut yet
  unsigned char* slabEnd_ = nullptr;
  std::size_t smallHandedOut_ = 0;              // small blocks of the slabs handed out now
};

// The arena of the call running on this thread, set by a ScopedArena for the length of an engine's
// call, so that work lists deep inside it can find it; null outside such a call.
WorkArena* CurrentArena();

class ScopedArena {
 public:
  explicit ScopedArena(WorkArena* arena);
  ~ScopedArena();
  ScopedArena(const ScopedArena&) = delete;
  ScopedArena& operator=(const ScopedArena&) = delete;

 private:
  WorkArena* previous_;
};

// The bytes of n objects of type T; throws std::bad_alloc, as new does, when they overflow.
template <typename T>
std::size_t ArrayBytes(std::size_t n) {
  if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
  return n * sizeof(T);
}

// An allocator for standard containers over an arena: the current arena when it is constructed
// (operator new when there is none). A container that uses it must not outlive the arena, so only
// work lists of one call take it.
template <typename T>
class WorkAllocator {
 public:
  using value_type = T;
  WorkAllocator() noexcept : arena_(CurrentArena()) {}
  explicit WorkAllocator(WorkArena* arena) noexcept : arena_(arena) {}
  template <typename U>
  WorkAllocator(const WorkAllocator<U>& other) noexcept : arena_(other.arena()) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = ArrayBytes<T>(n);
    if (arena_ == nullptr) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(arena_->allocate(bytes));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (arena_ == nullptr) ::operator delete(p);
    else arena_->deallocate(p, n * sizeof(T));
  }
  WorkArena* arena() const noexcept { return arena_; }

  template <typename U>
  bool operator==(const WorkAllocator<U>& other) const noexcept {
    return arena_ == other.arena();
  }
  template <typename U>
  bool operator!=(const WorkAllocator<U>& other) const noexcept {
    return arena_ != other.arena();
  }

 private:
  WorkArena* arena_;
};

template <typename T>
using WorkVector = std::vector<T, WorkAllocator<T>>;

}  // namespace workmem

#endif  // ENGINES_WORKMEM_WORK_ARENA_H
