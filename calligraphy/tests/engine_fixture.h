// A zeroed engine block, bound and initialised, as every test of the engine needs one.
#ifndef CALLIGRAPHY_TESTS_ENGINE_FIXTURE_H
#define CALLIGRAPHY_TESTS_ENGINE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/style_database.h"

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

#ifdef CALLIGRAPHY_STYLE_DB_PATH
// An engine with the built style database loaded and a 1280 x 1024 canvas at 38 dots per cm.
class StyleDbTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::ifstream file(CALLIGRAPHY_STYLE_DB_PATH, std::ios::binary);
    ASSERT_TRUE(file.good()) << CALLIGRAPHY_STYLE_DB_PATH;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    db_.assign((bytes.size() + 1) / 2, 0);
    std::memcpy(db_.data(), bytes.data(), bytes.size());
    ASSERT_EQ(CbLoadPDB(int(bytes.size()), db_.data(), block()), 0);
    ASSERT_EQ(CbSetRect(1280, 1024, 38, block()), 0);
  }

 private:
  std::vector<uint16_t> db_;  // the engine keeps pointing into it
};
#endif

#endif  // CALLIGRAPHY_TESTS_ENGINE_FIXTURE_H
