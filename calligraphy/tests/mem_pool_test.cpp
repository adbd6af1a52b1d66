// The LIFO pool: alignment counted in the amount, the 8-byte slack of the limit, exhaustion,
// over-large frees and binding.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

using MemPoolTest = EngineTest;

TEST_F(MemPoolTest, AmountIncludesAlignmentBytes) {
  // The pool starts at block offset 623,788, which is 4 modulo 8: an empty pool pads by 4.
  void* p = nullptr;
  EXPECT_EQ(cb_malloc_new(&p, 16), 20);
  EXPECT_EQ(p, reinterpret_cast<uint8_t*>(block()) + 623792);
  EXPECT_EQ(cb_check_mempool_point(), 20u);
  // Used 20: 623,808 is 8-aligned, so no padding.
  void* q = nullptr;
  EXPECT_EQ(cb_malloc_new(&q, 3), 3);
  EXPECT_EQ(q, reinterpret_cast<uint8_t*>(block()) + 623808);
  // Used 23: 623,811 needs 5 bytes of padding.
  void* r = nullptr;
  EXPECT_EQ(cb_malloc_new(&r, 1), 6);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(r) % 8, 0u);
  EXPECT_EQ(cb_check_mempool_point(), 29u);
  // Given back in one call, the amounts add up to an empty pool.
  cb_free(20 + 3 + 6);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(MemPoolTest, RequestNeedsEightBytesOfSlack) {
  // Plan: with 0 in use the largest request is 1,473,363 - 8 = 1,473,355 bytes; one more fails
  // although the pool still has room for exactly that many bytes.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(cb_malloc_new(&p, 1473356), 0);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
  EXPECT_EQ(cb_malloc_new(&p, 1473355), 1473359);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(cb_check_mempool_point(), 1473359u);
  // 4 bytes remain, fewer than the slack: even one byte fails, and the counter stays.
  void* q = reinterpret_cast<void*>(1);
  EXPECT_EQ(cb_malloc_new(&q, 1), 0);
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(cb_check_mempool_point(), 1473359u);
}

TEST_F(MemPoolTest, HugeRequestsFailInsteadOfWrapping) {
  void* p = nullptr;
  ASSERT_EQ(cb_malloc_new(&p, 100), 104);
  // used + 8 + size would wrap around to a small number for these sizes.
  const unsigned long sizes[] = {ULONG_MAX, ULONG_MAX - 111, 0xFFFFFFFFul, 0xFFFFFFFFul - 111};
  for (unsigned long size : sizes) {
    SCOPED_TRACE(size);
    void* q = reinterpret_cast<void*>(1);
    EXPECT_EQ(cb_malloc_new(&q, size), 0);
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(cb_check_mempool_point(), 104u);
  }
}

TEST_F(MemPoolTest, FreeingMoreThanInUseEmptiesThePool) {
  void* p = nullptr;
  ASSERT_EQ(cb_malloc_new(&p, 16), 20);
  cb_free(8);
  EXPECT_EQ(cb_check_mempool_point(), 12u);
  cb_free(13);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
  cb_free(0xFFFFFFFFu);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(MemPoolTest, BindingEmptiesThePoolAndNoBlockGivesNothing) {
  void* p = nullptr;
  ASSERT_GT(cb_malloc_new(&p, 1000), 0);
  EXPECT_EQ(InitGlobalRam(block()), block());
  EXPECT_EQ(cb_check_mempool_point(), 0u);
  InitGlobalRam(nullptr);
  void* q = reinterpret_cast<void*>(1);
  EXPECT_EQ(cb_malloc_new(&q, 16), 0);
  EXPECT_EQ(q, nullptr);
}

TEST_F(MemPoolTest, PaddingCountsFromTheBlockStartNotTheAddress) {
  // A block at an odd address: the pool pads as for an aligned block (4 bytes when empty), so
  // the amounts callers add up do not depend on where the block lies.
  std::vector<uint8_t> bytes(sizeof(stGlobalRamCbe) + 1);
  uint8_t* odd = bytes.data() + (reinterpret_cast<uintptr_t>(bytes.data()) % 2 == 0 ? 1 : 0);
  InitGlobalRam(odd);
  void* p = nullptr;
  EXPECT_EQ(cb_malloc_new(&p, 16), 20);
  EXPECT_EQ(p, odd + 623792);
  void* q = nullptr;
  EXPECT_EQ(cb_malloc_new(&q, 3), 3);
  EXPECT_EQ(q, odd + 623808);
  InitGlobalRam(block());
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

}  // namespace
