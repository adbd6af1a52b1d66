// Scratch blocks of one call taken from the engine's pool and all given back together, on every
// path out of the call (the pool is last-in-first-out, so the sum of the takings is given back).
#ifndef CALLIGRAPHY_ENGINE_POOL_SCRATCH_H
#define CALLIGRAPHY_ENGINE_POOL_SCRATCH_H

#include "calligraphy/engine/mem_pool.h"

class CbePoolScratch {
 public:
  CbePoolScratch() = default;
  CbePoolScratch(const CbePoolScratch&) = delete;
  CbePoolScratch& operator=(const CbePoolScratch&) = delete;
  ~CbePoolScratch() { giveBack(); }

  // A block of bytes, or null when the pool cannot give it.
  void* take(unsigned long bytes) {
    void* p = nullptr;
    taken_ += static_cast<unsigned>(cb_malloc_new(&p, bytes));
    return p;
  }
  void giveBack() {
    if (taken_ > 0) cb_free(taken_);
    taken_ = 0;
  }

 private:
  unsigned taken_ = 0;
};

#endif  // CALLIGRAPHY_ENGINE_POOL_SCRATCH_H
