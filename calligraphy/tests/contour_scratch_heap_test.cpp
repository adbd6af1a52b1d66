// The calligraphy engine's scratch heap: what a contour call's large work lists used stays for the
// next call (within the kept limit), the arrays of the contour engine keep their zeroed-storage
// promise on reused memory, and what was kept goes when another engine block is bound or the
// engine is closed.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "calligraphy/contour/contour_records.h"
#include "calligraphy/contour/contour_style_drawing.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/scratch_heap.h"
#include "engine_fixture.h"
#include "calligraphy/tests/stroke_shapes.h"

namespace {

using ContourScratchHeapTest = EngineTest;

size_t keptBytes() { return GetContourScratchFigures().keptBytes; }
size_t inUseBytes() { return GetContourScratchFigures().inUseBytes; }

// One contour-style call on a scribble of n points, through the bridge the beautify call uses.
int drawScribble(int n, int style) {
  std::vector<uint16_t> list;
  for (const ssTagPOINT& p : MakeStroke(StrokeShape::kScribble, n, uint32_t(n))) {
    list.push_back(uint16_t(p.x));
    list.push_back(uint16_t(p.y));
  }
  list.insert(list.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
  std::vector<uint16_t> out(1 << 19);
  int bytes = 0;
  DrawContourStyle(list.data(), int(list.size() / 2), uint16_t(style), 100, 30, out.data(), &bytes, out.size() * 2);
  return bytes;
}

TEST_F(ContourScratchHeapTest, AContourCallKeepsItsWorkListsForTheNextAndNeedsNoMore) {
  ReleaseContourScratch();
  const int bytes = drawScribble(1000, 34);
  EXPECT_GT(bytes, 4);
  EXPECT_EQ(inUseBytes(), 0u);  // everything went back at the end of the call
  const size_t kept = keptBytes();
  EXPECT_GT(kept, 0u);
  EXPECT_LE(kept, kKeptBytesLimit);
  // The same stroke again: the same output from the kept memory, and nothing more mapped.
  EXPECT_EQ(drawScribble(1000, 34), bytes);
  EXPECT_EQ(keptBytes(), kept);
  EXPECT_EQ(GetContourScratchFigures().highWaterBytes, kept);
  ReleaseContourScratch();
  EXPECT_EQ(keptBytes(), 0u);
}

TEST_F(ContourScratchHeapTest, ReusedStorageOfTheContourArraysStartsZeroed) {
  ReleaseContourScratch();
  const unsigned n = unsigned(kLargeBlockBytes / sizeof(int)) * 4;  // large enough for the arena
  {
    MyArray<int> dirty;
    EnsureArrayRoom(dirty, n);
    for (unsigned i = 0; i < n; ++i) dirty[i] = -1;
  }
  // The same block comes back for the same size; array new's zeros are kept on it.
  MyArray<int> again;
  EnsureArrayRoom(again, n);
  for (unsigned i = 0; i < n; i += 97) ASSERT_EQ(again.data[i], 0) << i;
  again[2 * n] = 5;  // growth through the index copies what was there and zeroes the rest
  EXPECT_EQ(again.data[n], 0);
  EXPECT_EQ(again.data[2 * n - 1], 0);
  EXPECT_EQ(again.data[2 * n], 5);
}

TEST_F(ContourScratchHeapTest, AnotherBlockBoundDropsWhatWasKept) {
  ReleaseContourScratch();
  const size_t big = 4 * kLargeBlockBytes;
  GiveScratchBlock(TakeScratchBlock(big), big);
  ASSERT_GT(keptBytes(), 0u);
  auto other = NewEngineBlock();
  ASSERT_EQ(CbInitEngine(other.get()), 0);
  // The new session starts with its own first stroke's memory mapped in, and nothing kept from the
  // last session; the next take comes from that memory.
  EXPECT_EQ(keptBytes(), kStartingScratchBytes);
  void* fresh = TakeScratchBlock(kLargeBlockBytes);
  EXPECT_EQ(GetContourScratchFigures().highWaterBytes, kStartingScratchBytes);
  GiveScratchBlock(fresh, kLargeBlockBytes);
  InitGlobalRam(block());
  ReleaseContourScratch();
}

TEST_F(ContourScratchHeapTest, TheEndOfACallKeepsNoMoreThanTheLimit) {
  ReleaseContourScratch();
  // A list of more than the limit (a stroke far beyond the largest planned for) is kept while the
  // call holds it and goes back when the call ends.
  const size_t huge = kKeptBytesLimit + kLargeBlockBytes;
  void* p = TakeScratchBlock(huge);
  TrimContourScratch();
  EXPECT_GE(inUseBytes(), huge);
  GiveScratchBlock(p, huge);
  TrimContourScratch();
  EXPECT_LE(keptBytes(), kKeptBytesLimit);
  EXPECT_GE(GetContourScratchFigures().highWaterBytes, huge);
  // A small block is cut from a slab that stays with the session, and a count whose bytes overflow is
  // refused as new refuses it.
  void* small = TakeScratchBlock(kLargeBlockBytes - 1);
  EXPECT_EQ(inUseBytes(), kLargeBlockBytes);
  GiveScratchBlock(small, kLargeBlockBytes - 1);
  EXPECT_EQ(inUseBytes(), 0u);
  TrimContourScratch();
  EXPECT_EQ(TakeScratchBlock(kLargeBlockBytes - 1), small);  // the same block for the next call
  GiveScratchBlock(small, kLargeBlockBytes - 1);
  EXPECT_THROW(ScratchAllocator<double>().allocate(size_t(-1) / sizeof(double) + 1), std::bad_alloc);
  ReleaseContourScratch();
}

}  // namespace
