// Scratch lists of the contour engine: taken from the engine pool, and from the heap when the pool
// cannot hold them. A scribbled stroke's border crosses itself so often that its crossing lists
// and cut border outgrow the pool, and a long stroke's resampling room does too; the steps must
// still finish, so they never depend on the pool having room.
#ifndef CALLIGRAPHY_CONTOUR_POOL_SCRATCH_H
#define CALLIGRAPHY_CONTOUR_POOL_SCRATCH_H

#include <memory>
#include <vector>

#include "engine/mem_pool.h"

class PoolScratch {
 public:
  PoolScratch() = default;
  PoolScratch(const PoolScratch&) = delete;
  PoolScratch& operator=(const PoolScratch&) = delete;
  ~PoolScratch() { release(); }

  // Pool blocks go back in one amount, as every pool taker does; heap blocks are freed. The
  // scratch can be taken from again afterwards.
  void release() {
    if (taken_ > 0) cb_free(unsigned(taken_));
    taken_ = 0;
    heap_.clear();
  }

  // Room for count elements of a plain record type (at least one); never null.
  template <typename T>
  T* take(unsigned count) {
    const unsigned long bytes = sizeof(T) * (count > 0 ? count : 1ul);
    void* p = nullptr;
    taken_ += cb_malloc_new(&p, bytes);
    if (p == nullptr) {
      heap_.emplace_back(new unsigned char[bytes]);  // operator new[] aligns for any record
      p = heap_.back().get();
    }
    return static_cast<T*>(p);
  }

 private:
  int taken_ = 0;  // bytes of the pool
  std::vector<std::unique_ptr<unsigned char[]>> heap_;
};

#endif  // CALLIGRAPHY_CONTOUR_POOL_SCRATCH_H
