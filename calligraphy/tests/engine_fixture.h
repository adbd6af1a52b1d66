// A zeroed engine block, bound and initialised, as every test of the engine needs one.
#ifndef CALLIGRAPHY_TESTS_ENGINE_FIXTURE_H
#define CALLIGRAPHY_TESTS_ENGINE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/engine_block.h"

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// A block as the Java interface allocates it: 2 MB, zeroed, from the heap.
inline std::unique_ptr<stGlobalRamCbe, FreeDeleter> NewEngineBlock() {
  return std::unique_ptr<stGlobalRamCbe, FreeDeleter>(
      static_cast<stGlobalRamCbe*>(std::calloc(1, sizeof(stGlobalRamCbe))));
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    block_ = NewEngineBlock();
    ASSERT_NE(block_, nullptr);
    ASSERT_EQ(CbInitEngine(block_.get()), 0);
  }
  void TearDown() override { InitGlobalRam(nullptr); }

  stGlobalRamCbe* block() { return block_.get(); }

 private:
  std::unique_ptr<stGlobalRamCbe, FreeDeleter> block_;
};

#endif  // CALLIGRAPHY_TESTS_ENGINE_FIXTURE_H
