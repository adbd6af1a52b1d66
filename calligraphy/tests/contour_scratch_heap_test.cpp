// The contour engine's scratch heap: large blocks given back are kept and handed out again (never
// for a request less than half their size), go back at their own size, stay within the bound on
// kept bytes, and are dropped when another engine block is bound or the engine is closed.
#include <gtest/gtest.h>

#include "calligraphy/contour/scratch_heap.h"
#include "calligraphy/engine/engine_block.h"
#include "engine_fixture.h"

namespace {

using ContourScratchHeapTest = EngineTest;

size_t keptBlocks() { return GetContourScratchFigures().blocksKept; }
size_t keptBytes() { return GetContourScratchFigures().keptBytes; }

TEST_F(ContourScratchHeapTest, LargeBlocksAreKeptAndHandedOutAgain) {
  ReleaseContourScratch();
  const size_t big = 4 * kLargeBlockBytes;  // a size class of its own
  void* a = TakeScratchBlock(big);
  GiveScratchBlock(a, big);
  EXPECT_EQ(keptBlocks(), 1u);
  EXPECT_EQ(keptBytes(), big);

  // Three quarters of it: the kept block serves, and goes back at its own size.
  void* b = TakeScratchBlock(3 * kLargeBlockBytes);
  EXPECT_EQ(b, a);
  EXPECT_EQ(keptBlocks(), 0u);
  GiveScratchBlock(b, 3 * kLargeBlockBytes);
  EXPECT_EQ(keptBytes(), big);

  // A quarter of it would waste more than half: a new block, and both are kept afterwards.
  void* c = TakeScratchBlock(kLargeBlockBytes);
  EXPECT_NE(c, a);
  EXPECT_EQ(keptBlocks(), 1u);
  GiveScratchBlock(c, kLargeBlockBytes);
  EXPECT_EQ(keptBlocks(), 2u);
  EXPECT_EQ(keptBytes(), big + kLargeBlockBytes);

  // Small blocks go straight back to the C library.
  GiveScratchBlock(TakeScratchBlock(kLargeBlockBytes - 1), kLargeBlockBytes - 1);
  EXPECT_EQ(keptBlocks(), 2u);

  ReleaseContourScratch();
  EXPECT_EQ(keptBlocks(), 0u);
  EXPECT_EQ(keptBytes(), 0u);
}

TEST_F(ContourScratchHeapTest, AnotherBlockBoundDropsWhatWasKept) {
  ReleaseContourScratch();
  const size_t big = 4 * kLargeBlockBytes;
  GiveScratchBlock(TakeScratchBlock(big), big);
  ASSERT_EQ(keptBlocks(), 1u);
  auto other = NewEngineBlock();
  ASSERT_EQ(CbInitEngine(other.get()), 0);
  // The next take, under the new binding, finds nothing kept from the last one.
  void* fresh = TakeScratchBlock(kLargeBlockBytes);
  EXPECT_EQ(keptBlocks(), 0u);
  GiveScratchBlock(fresh, kLargeBlockBytes);
  EXPECT_EQ(keptBlocks(), 1u);
  EXPECT_EQ(keptBytes(), kLargeBlockBytes);
  InitGlobalRam(block());
  ReleaseContourScratch();
}

TEST_F(ContourScratchHeapTest, KeptBytesStayWithinTheBound) {
  ReleaseContourScratch();
  // Two blocks of more than half the bound each: the first given back is kept, the second is not.
  const size_t half = kKeptBytesLimit / 2 + kLargeBlockBytes;
  void* a = TakeScratchBlock(half);
  void* b = TakeScratchBlock(half);
  GiveScratchBlock(a, half);
  GiveScratchBlock(b, half);
  EXPECT_EQ(keptBlocks(), 1u);
  EXPECT_LE(keptBytes(), kKeptBytesLimit);
  EXPECT_GE(GetContourScratchFigures().highWaterBytes, 2 * half);
  ReleaseContourScratch();
}

}  // namespace
