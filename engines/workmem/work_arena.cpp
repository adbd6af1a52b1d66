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
  assert(inUseBytes_ == 0);  // every block goes back before its arena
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
  if (bytes > (std::size_t(1) << (sizeof(std::size_t) * 8 - 2))) throw std::bad_alloc();
  const unsigned want = orderFor(bytes);
  // The smallest free block that holds the request, over every chunk.
  Chunk* from = nullptr;
  unsigned fromOrder = 0;
  for (Chunk& c : chunks_) {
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
  void* block = from->base + std::size_t(unit) * kUnitBytes;
  inUseBytes_ += kUnitBytes << want;
  openBlock(block, bytes, kUnitBytes << want);
  return block;
}

void WorkArena::mapIn(std::size_t bytes) {
  void* block = allocate(bytes);
  MapInBlock(block, bytes);
  deallocate(block, bytes);
}

void WorkArena::deallocate(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes == 0) bytes = 1;
  auto* p = static_cast<unsigned char*>(block);
  for (Chunk& c : chunks_) {
    if (p < c.base || p >= c.base + c.bytes()) continue;
    unsigned order = orderFor(bytes);
    std::uint32_t unit = static_cast<std::uint32_t>(std::size_t(p - c.base) / kUnitBytes);
    assert(order <= c.order && unit % (std::uint32_t(1) << order) == 0);
    inUseBytes_ -= kUnitBytes << order;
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
  for (std::size_t i = chunks_.size(); i-- > 0;)
    if (chunks_[i].allFree()) unmapChunk(i);
  highWaterBytes_ = mappedBytes_;
}

WorkArena::Figures WorkArena::figures() const { return {mappedBytes_, inUseBytes_, highWaterBytes_, chunks_.size()}; }

WorkArena* CurrentArena() { return t_current; }

ScopedArena::ScopedArena(WorkArena* arena) : previous_(t_current) { t_current = arena; }
ScopedArena::~ScopedArena() { t_current = previous_; }

}  // namespace workmem
