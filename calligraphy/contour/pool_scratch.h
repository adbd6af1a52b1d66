// Scratch lists of the contour engine: taken from the engine pool, and from the scratch heap when
// the pool cannot hold them. A scribbled stroke's border crosses itself so often that its crossing
// lists and cut border outgrow the pool, and a long stroke's resampling room does too; the steps
// must still finish, so they never depend on the pool having room.
#ifndef CALLIGRAPHY_CONTOUR_POOL_SCRATCH_H
#define CALLIGRAPHY_CONTOUR_POOL_SCRATCH_H

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/scratch_heap.h"
#include "engine/mem_pool.h"

class PoolScratch {
 public:
  PoolScratch() = default;
  PoolScratch(const PoolScratch&) = delete;
  PoolScratch& operator=(const PoolScratch&) = delete;
  ~PoolScratch() { release(); }

  // Pool blocks go back in one amount, as every pool taker does; heap blocks go back to the
  // scratch heap. The scratch can be taken from again afterwards.
  void release() {
    if (taken_ > 0) cb_free(unsigned(taken_));
    taken_ = 0;
    for (auto it = heap_.rbegin(); it != heap_.rend(); ++it) GiveScratchBlock(it->first, it->second);
    heap_.clear();
  }

  // Room for count elements of a plain record type (at least one); never null.
  template <typename T>
  T* take(unsigned count) {
    const unsigned long bytes = sizeof(T) * (count > 0 ? count : 1ul);
    void* p = nullptr;
    taken_ += cb_malloc_new(&p, bytes);
    if (p == nullptr) {
      heap_.reserve(heap_.size() + 1);  // so that the block is recorded once it is taken
      p = TakeScratchBlock(bytes);      // aligned for any record
      heap_.emplace_back(p, size_t(bytes));
      ++heapServed_;
    }
    return static_cast<T*>(p);
  }

  // Requests, over every scratch so far, that the pool could not hold and the heap served. A step
  // that compares the figure before and after its requests learns whether it outgrew the pool.
  static unsigned long heapServed() { return heapServed_; }

 private:
  int taken_ = 0;  // bytes of the pool
  std::vector<std::pair<void*, size_t>> heap_;  // blocks of the scratch heap and their sizes
  static inline unsigned long heapServed_ = 0;  // the engine runs one call at a time
};

#endif  // CALLIGRAPHY_CONTOUR_POOL_SCRATCH_H
