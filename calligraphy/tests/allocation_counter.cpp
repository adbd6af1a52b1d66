// Program-wide operator new and delete over malloc and free, with a counter.
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts calls of operator new while watching is set; the array form forwards to the scalar one,
// and direct malloc calls go uncounted.
std::atomic<bool> watching{false};
std::atomic<int> counted{0};
}  // namespace

void StartCountingAllocations() {
  // Reset before watching opens, or another thread's first allocations could be wiped.
  counted = 0;
  watching = true;
}

int StopCountingAllocations() {
  watching = false;
  return counted;
}

void* operator new(std::size_t size) {
  if (watching) ++counted;
  // malloc(0) may return null, which would throw here as if memory had run out.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
