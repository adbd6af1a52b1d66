// The buddy blocks of the work arena and the pages under them (see work_arena.h).
#include "workmem/work_arena.h"
#include "workmem/code_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORKMEM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WORKMEM_ASAN 1
#endif
#if defined(WORKMEM_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace workmem {
namespace {

constexpr unsigned char kFreshByte = 0xA5;  // debug builds: what a handed-out block holds
constexpr unsigned kChunkOrder = 9;          // kChunkBytes / kUnitBytes == 1 << 9

thread_local WorkArena* t_current = nullptr;

// A free block is poisoned while it waits, so that a step still reading a list it gave back is
// caught by the sanitizer; a handed-out block is open as far as it was asked for.
void closeBlock(void* p, std::size_t bytes) {
#if defined(WORKMEM_ASAN)
  ASAN_POISON_MEMORY_REGION(p, bytes);
#else
  (void)p;
  (void)bytes;
#endif
}
void openBlock(void* p, std::size_t asked, std::size_t bytes) {
#if defined(WORKMEM_ASAN)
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

// The least order whose block holds bytes (bytes > 0).
unsigned orderFor(std::size_t bytes) {
  unsigned order = 0;
  while ((kUnitBytes << order) < bytes) ++order;
  return order;
}

}  // namespace

void* MapPages(std::size_t bytes, std::size_t* mapped) {
  const bool huge = bytes >= kChunkBytes;
  const std::size_t unit = huge ? kChunkBytes : kUnitBytes;
  if (bytes == 0 || bytes > std::size_t(-1) / 2 - unit) return nullptr;
  const std::size_t size = (bytes + unit - 1) / unit * unit;
  // Mapped with room to cut an aligned run out of it; the ends are given back at once.
  const std::size_t slack = huge ? kChunkBytes : 0;
  void* raw = mmap(nullptr, size + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto* start = static_cast<unsigned char*>(raw);
  if (huge) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
    auto* aligned = reinterpret_cast<unsigned char*>((at + kChunkBytes - 1) / kChunkBytes * kChunkBytes);
    const std::size_t head = std::size_t(aligned - start);
    if (head > 0) munmap(start, head);
    if (slack - head > 0) munmap(aligned + size, slack - head);
    start = aligned;
#if defined(MADV_HUGEPAGE)
    madvise(start, size, MADV_HUGEPAGE);  // a hint: kernels without huge pages refuse it, which is fine
#endif
  }
  *mapped = size;
  return start;
}

void UnmapPages(void* pages, std::size_t mapped) noexcept {
  if (pages != nullptr) munmap(pages, mapped);
}

WorkArena::~WorkArena() {
  assert(inUseBytes_ == 0 && smallHandedOut_ == 0);  // every block goes back before its arena
  while (!chunks_.empty()) unmapChunk(chunks_.size() - 1);
}

bool WorkArena::mapChunk(unsigned order) {
  Chunk c;
  c.order = order;
  std::size_t mapped = 0;
  c.base = static_cast<unsigned char*>(MapPages(c.bytes(), &mapped));
  if (c.base == nullptr) return false;
  assert(mapped == c.bytes());
  const std::size_t units = std::size_t(1) << order;
  c.freeOrder.assign(units, -1);
  c.freeLists.resize(order + 1);
  closeBlock(c.base, c.bytes());
  pushFree(c, 0, order);
  chunks_.push_back(std::move(c));
  mappedBytes_ += chunks_.back().bytes();
  highWaterBytes_ = std::max(highWaterBytes_, mappedBytes_);
  return true;
}

void WorkArena::unmapChunk(std::size_t index) noexcept {
  Chunk& c = chunks_[index];
#if defined(WORKMEM_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(c.base, c.bytes());
#endif
  mappedBytes_ -= c.bytes();
  UnmapPages(c.base, c.bytes());
  chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(index));
}

void WorkArena::pushFree(Chunk& c, std::uint32_t unit, unsigned order) {
  c.freeOrder[unit] = static_cast<std::int8_t>(order);
  c.freeLists[order].push_back(unit);
}

void WorkArena::removeFree(Chunk& c, std::uint32_t unit, unsigned order) {
  std::vector<std::uint32_t>& list = c.freeLists[order];
  list.erase(std::find(list.begin(), list.end(), unit));
  c.freeOrder[unit] = -1;
}

void* WorkArena::allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes < kSmallBytes) return allocateSmall(bytes);
  if (bytes > (std::size_t(1) << (sizeof(std::size_t) * 8 - 2))) throw std::bad_alloc();
  const unsigned want = orderFor(bytes);
  void* block = takeBuddy(want, ~0u);
  inUseBytes_ += kUnitBytes << want;
  openBlock(block, bytes, kUnitBytes << want);
  return block;
}

// The smallest free buddy block of order want, halved down from a larger one or from a new chunk;
// only from chunks of at most chunkOrder.
void* WorkArena::takeBuddy(unsigned want, unsigned chunkOrder) {
  Chunk* from = nullptr;
  unsigned fromOrder = 0;
  for (Chunk& c : chunks_) {
    if (c.order > chunkOrder) continue;
    for (unsigned o = want; o <= c.order; ++o) {
      if (c.freeLists[o].empty()) continue;
      if (from == nullptr || o < fromOrder) {
        from = &c;
        fromOrder = o;
      }
      break;
    }
  }
  if (from == nullptr) {
    if (!mapChunk(std::max(want, kChunkOrder))) throw std::bad_alloc();
    from = &chunks_.back();
    fromOrder = from->order;
  }
  const std::uint32_t unit = from->freeLists[fromOrder].back();
  removeFree(*from, unit, fromOrder);
  // Halve down to the wanted order; the upper halves stay free.
  for (unsigned o = fromOrder; o > want; --o) pushFree(*from, unit + (std::uint32_t(1) << (o - 1)), o - 1);
  return from->base + std::size_t(unit) * kUnitBytes;
}

namespace {

constexpr std::size_t kLeastSmallBytes = 16;

// The size class of a small request: blocks of kLeastSmallBytes << class.
unsigned smallClassFor(std::size_t bytes) {
  unsigned k = 0;
  while ((kLeastSmallBytes << k) < bytes) ++k;
  return k;
}

}  // namespace

void WorkArena::pushSmall(void* block, unsigned sizeClass) noexcept {
#if defined(WORKMEM_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
#endif
  *static_cast<void**>(block) = smallFree_[sizeClass];
  smallFree_[sizeClass] = block;
}

void* WorkArena::allocateSmall(std::size_t bytes) {
  const unsigned k = smallClassFor(bytes);
  const std::size_t size = kLeastSmallBytes << k;
  void* block = smallFree_[k];
  if (block != nullptr) {
    smallFree_[k] = *static_cast<void**>(block);
  } else {
    if (std::size_t(slabEnd_ - slabNext_) < size) {
      if ((slabs_.size() + 1) * kSlabBytes > keptLimit_ / 4) return ::operator new(bytes);
      // What the old slab has left goes to the free lists, largest blocks first; the sizes are
      // multiples of the least one, so nothing is lost.
      for (unsigned c = kSmallClasses; c-- > 0;) {
        while (std::size_t(slabEnd_ - slabNext_) >= (kLeastSmallBytes << c)) {
          pushSmall(slabNext_, c);
          slabNext_ += kLeastSmallBytes << c;
        }
      }
      slabs_.reserve(slabs_.size() + 1);  // before the slab is taken: no throw leaves it unlisted
      // A slab stays while the arena is in use, so it comes from a chunk of the least size: one cut
      // from a large request's chunk would keep that chunk beyond the kept limit.
      auto* slab = static_cast<unsigned char*>(takeBuddy(orderFor(kSlabBytes), kChunkOrder));
      slabs_.push_back(slab);
      slabNext_ = slab;
      slabEnd_ = slab + kSlabBytes;
    }
    block = slabNext_;
    slabNext_ += size;
  }
  ++smallHandedOut_;
  inUseBytes_ += size;
  openBlock(block, bytes, size);
  return block;
}

bool WorkArena::inChunk(const void* p) const noexcept {
  const auto* q = static_cast<const unsigned char*>(p);
  for (const Chunk& c : chunks_)
    if (q >= c.base && q < c.base + c.bytes()) return true;
  return false;
}

void WorkArena::deallocateSmall(void* block, std::size_t bytes) noexcept {
  if (!inChunk(block)) {  // taken from operator new when the slabs were at their limit
    ::operator delete(block);
    return;
  }
  const unsigned k = smallClassFor(bytes);
  const std::size_t size = kLeastSmallBytes << k;
  assert(smallHandedOut_ > 0 && inUseBytes_ >= size);
  --smallHandedOut_;
  inUseBytes_ -= size;
  closeBlock(block, size);
  pushSmall(block, k);
}

void WorkArena::mapIn(std::size_t bytes) {
  void* block = allocate(bytes);
  MapInBlock(block, bytes);
  deallocate(block, bytes);
}

void WorkArena::deallocate(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes == 0) bytes = 1;
  if (bytes < kSmallBytes) {
    deallocateSmall(block, bytes);
    return;
  }
  inUseBytes_ -= kUnitBytes << orderFor(bytes);
  giveBuddy(static_cast<unsigned char*>(block), bytes);
}

// A buddy block back to its chunk, merged with its free buddies.
void WorkArena::giveBuddy(unsigned char* p, std::size_t bytes) noexcept {
  for (Chunk& c : chunks_) {
    if (p < c.base || p >= c.base + c.bytes()) continue;
    unsigned order = orderFor(bytes);
    std::uint32_t unit = static_cast<std::uint32_t>(std::size_t(p - c.base) / kUnitBytes);
    assert(order <= c.order && unit % (std::uint32_t(1) << order) == 0);
    closeBlock(p, kUnitBytes << order);
    while (order < c.order) {
      const std::uint32_t buddy = unit ^ (std::uint32_t(1) << order);
      if (c.freeOrder[buddy] != static_cast<std::int8_t>(order)) break;
      removeFree(c, buddy, order);
      unit = std::min(unit, buddy);
      ++order;
    }
    pushFree(c, unit, order);
    return;
  }
  assert(false && "a block this arena did not hand out");
}

void WorkArena::trim() noexcept {
  while (mappedBytes_ > keptLimit_) {
    std::size_t best = chunks_.size();
    for (std::size_t i = 0; i < chunks_.size(); ++i)
      if (chunks_[i].allFree() && (best == chunks_.size() || chunks_[i].order > chunks_[best].order)) best = i;
    if (best == chunks_.size()) return;  // everything mapped is in use
    unmapChunk(best);
  }
}

void WorkArena::release() noexcept {
  if (smallHandedOut_ == 0) {
    for (unsigned char* slab : slabs_) giveBuddy(slab, kSlabBytes);
    slabs_.clear();
    slabNext_ = slabEnd_ = nullptr;
    for (void*& head : smallFree_) head = nullptr;
  }
  for (std::size_t i = chunks_.size(); i-- > 0;)
    if (chunks_[i].allFree()) unmapChunk(i);
  highWaterBytes_ = mappedBytes_;
}

WorkArena::Figures WorkArena::figures() const {
  return {mappedBytes_, inUseBytes_, highWaterBytes_, chunks_.size(), slabs_.size() * kSlabBytes};
}

WorkArena* CurrentArena() { return t_current; }

ScopedArena::ScopedArena(WorkArena* arena) : previous_(t_current) { t_current = arena; }
ScopedArena::~ScopedArena() { t_current = previous_; }

}  // namespace workmem
