// A zeroed engine block, initialised and bound for the benchmark's lifetime, unbound when it ends.
#ifndef BENCH_CALLIGRAPHY_BOUND_ENGINE_BLOCK_H
#define BENCH_CALLIGRAPHY_BOUND_ENGINE_BLOCK_H

#include <cstdlib>

#include "calligraphy/engine/engine_block.h"

struct BoundEngineBlock {
  stGlobalRamCbe* block = static_cast<stGlobalRamCbe*>(std::calloc(1, sizeof(stGlobalRamCbe)));
  BoundEngineBlock() { CbInitEngine(block); }
  ~BoundEngineBlock() {
    InitGlobalRam(nullptr);
    std::free(block);
  }
  BoundEngineBlock(const BoundEngineBlock&) = delete;
  BoundEngineBlock& operator=(const BoundEngineBlock&) = delete;
};

#endif  // BENCH_CALLIGRAPHY_BOUND_ENGINE_BLOCK_H
