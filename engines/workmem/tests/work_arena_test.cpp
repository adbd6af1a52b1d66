// The work arena: blocks that never overlap whatever the order of taking and giving back, buddies
// merging back into whole chunks, the kept limit, and the allocator that standard containers use.
#include "workmem/work_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace workmem {
namespace {

struct Taken {
  unsigned char* p;
  std::size_t bytes;
  unsigned char mark;
};

// Every live block keeps the byte it was filled with: no block was handed out twice.
void expectIntact(const std::vector<Taken>& live) {
  for (const Taken& t : live) {
    ASSERT_EQ(t.p[0], t.mark);
    ASSERT_EQ(t.p[t.bytes - 1], t.mark);
    ASSERT_EQ(t.p[t.bytes / 2], t.mark);
  }
}

TEST(WorkArena, RandomTakingAndGivingBackNeverOverlapsAndMergesBackIntoWholeChunks) {
  WorkArena arena(0);
  std::mt19937 rng(3);
  // Sizes from a byte to 3 MB, so that requests span several orders and some need a chunk of their own.
  std::uniform_int_distribution<int> shift(0, 21), coin(0, 2);
  std::vector<Taken> live;
  for (int step = 0; step < 3000; ++step) {
    if (live.empty() || coin(rng) != 0) {
      const std::size_t bytes = std::size_t(1) + (rng() % (std::size_t(1) << shift(rng)));
      auto* p = static_cast<unsigned char*>(arena.allocate(bytes));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % (bytes < kSmallBytes ? 16 : kUnitBytes), 0u);
      const auto mark = static_cast<unsigned char>(step);
      std::memset(p, mark, bytes);
      live.push_back({p, bytes, mark});
    } else {
      const std::size_t k = rng() % live.size();
      arena.deallocate(live[k].p, live[k].bytes);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (step % 100 == 0) expectIntact(live);
  }
  expectIntact(live);
  for (const Taken& t : live) arena.deallocate(t.p, t.bytes);
  const WorkArena::Figures held = arena.figures();
  EXPECT_EQ(held.inUseBytes, 0u);
  EXPECT_GT(held.mappedBytes, 0u);
  // Every block merged back with its buddies: each chunk is whole again, so trimming to a limit of 0
  // gives everything back.
  arena.trim();
  EXPECT_EQ(arena.figures().mappedBytes, 0u);
  EXPECT_EQ(arena.figures().chunks, 0u);
}

TEST(WorkArena, KeepsWhatACallUsedUpToItsLimitAndReusesIt) {
  // Plan: a call of 8 MB of lists (one 4 MB list and 32 lists of 128 KB) leaves 8 MB mapped; with a
  // 16 MB limit trim keeps it and the same call again maps nothing; with a 4 MB limit it goes back.
  const auto call = [](WorkArena& arena) {
    std::vector<void*> lists;
    void* big = arena.allocate(std::size_t(4) << 20);
    for (int i = 0; i < 32; ++i) lists.push_back(arena.allocate(std::size_t(128) << 10));
    for (void* p : lists) arena.deallocate(p, std::size_t(128) << 10);
    arena.deallocate(big, std::size_t(4) << 20);
    arena.trim();
  };
  WorkArena kept(std::size_t(16) << 20);
  call(kept);
  const WorkArena::Figures first = kept.figures();
  EXPECT_EQ(first.mappedBytes, std::size_t(8) << 20);  // a 4 MB chunk for the big list, two 2 MB chunks
  call(kept);
  EXPECT_EQ(kept.figures().mappedBytes, first.mappedBytes);
  EXPECT_EQ(kept.figures().chunks, first.chunks);
  EXPECT_EQ(kept.figures().highWaterBytes, first.mappedBytes);
  kept.release();
  EXPECT_EQ(kept.figures().mappedBytes, 0u);

  WorkArena small(std::size_t(4) << 20);
  call(small);
  EXPECT_LE(small.figures().mappedBytes, std::size_t(4) << 20);
  EXPECT_EQ(small.figures().highWaterBytes, std::size_t(8) << 20);
}

TEST(WorkArena, TrimLeavesChunksThatHoldABlock) {
  WorkArena arena(0);
  void* p = arena.allocate(kSmallBytes);
  arena.trim();
  EXPECT_EQ(arena.figures().mappedBytes, kChunkBytes);
  arena.deallocate(p, kSmallBytes);
  arena.trim();
  EXPECT_EQ(arena.figures().mappedBytes, 0u);
}

TEST(WorkArena, BlocksAreAsLargeAsAskedAtEveryBoundary) {
  // Plan: sizes just below, at and above each power of two from the unit to two chunks; each block
  // is written over its whole length while its neighbours (taken before and after) keep their bytes.
  WorkArena arena(0);
  for (std::size_t power = kUnitBytes; power <= 2 * kChunkBytes; power *= 2) {
    for (std::size_t bytes : {power - 1, power, power + 1}) {
      SCOPED_TRACE(bytes);
      auto* before = static_cast<unsigned char*>(arena.allocate(kUnitBytes));
      auto* p = static_cast<unsigned char*>(arena.allocate(bytes));
      auto* after = static_cast<unsigned char*>(arena.allocate(kUnitBytes));
      std::memset(before, 1, kUnitBytes);
      std::memset(after, 3, kUnitBytes);
      std::memset(p, 2, bytes);
      EXPECT_EQ(before[kUnitBytes - 1], 1);
      EXPECT_EQ(after[0], 3);
      arena.deallocate(after, kUnitBytes);
      arena.deallocate(p, bytes);
      arena.deallocate(before, kUnitBytes);
    }
  }
  EXPECT_EQ(arena.figures().inUseBytes, 0u);
}

TEST(WorkArena, SmallBlocksWaitForTheNextCallInTheirSlabs) {
  // Plan: a call takes 2,000 small blocks of mixed sizes (some given back on the way) and gives them
  // all back; the same call again finds every block in the slabs and maps nothing, and no two live
  // blocks overlap. release() then gives the slabs back.
  const auto call = [](WorkArena& arena, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Taken> live;
    for (int step = 0; step < 2000; ++step) {
      const std::size_t bytes = std::size_t(1) + rng() % (rng() % 4 == 0 ? kSmallBytes - 1 : 200);
      auto* p = static_cast<unsigned char*>(arena.allocate(bytes));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
      const auto mark = static_cast<unsigned char>(step);
      std::memset(p, mark, bytes);
      live.push_back({p, bytes, mark});
      if (rng() % 3 == 0) {
        const std::size_t k = rng() % live.size();
        arena.deallocate(live[k].p, live[k].bytes);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
    expectIntact(live);
    for (const Taken& t : live) arena.deallocate(t.p, t.bytes);
    arena.trim();
  };
  WorkArena arena(std::size_t(16) << 20);
  call(arena, 5);
  const WorkArena::Figures first = arena.figures();
  EXPECT_EQ(first.inUseBytes, 0u);
  EXPECT_GT(first.slabBytes, 0u);
  EXPECT_LE(first.slabBytes, first.mappedBytes);
  call(arena, 5);
  EXPECT_EQ(arena.figures().slabBytes, first.slabBytes);
  EXPECT_EQ(arena.figures().mappedBytes, first.mappedBytes);
  arena.release();
  EXPECT_EQ(arena.figures().slabBytes, 0u);
  EXPECT_EQ(arena.figures().mappedBytes, 0u);
}

TEST(WorkArena, SmallBlocksBeyondTheSlabLimitComeFromTheHeap) {
  // A kept limit of four slabs lets the small blocks have one: 64 blocks of 1 KB fill it, the next
  // comes from operator new and goes back there.
  WorkArena arena(std::size_t(256) << 10);
  std::vector<void*> blocks;
  for (int i = 0; i < 65; ++i) blocks.push_back(arena.allocate(1024));
  EXPECT_EQ(arena.figures().slabBytes, std::size_t(64) << 10);
  EXPECT_EQ(arena.figures().inUseBytes, std::size_t(64) << 10);
  for (void* p : blocks) arena.deallocate(p, 1024);
  EXPECT_EQ(arena.figures().inUseBytes, 0u);
}

TEST(WorkArena, SlabsComeFromTheLeastChunksAndOutliveAReleaseWhileTheirBlocksAreOut) {
  // A slab cut from a large request's chunk would keep that chunk mapped beyond the limit.
  WorkArena arena(std::size_t(4) << 20);
  const std::size_t big = std::size_t(4) << 20;
  arena.deallocate(arena.allocate(big), big);
  void* small = arena.allocate(100);
  EXPECT_EQ(arena.figures().chunks, 2u);
  arena.trim();  // 6 MB mapped: the free 4 MB chunk goes
  EXPECT_EQ(arena.figures().mappedBytes, kChunkBytes);
  std::memset(small, 1, 100);
  arena.release();  // a small block is out: its slab stays
  EXPECT_EQ(arena.figures().mappedBytes, kChunkBytes);
  arena.deallocate(small, 100);
  arena.release();
  EXPECT_EQ(arena.figures().mappedBytes, 0u);
}

TEST(WorkAllocator, TakesListsFromTheCurrentArena) {
  WorkArena arena(kChunkBytes);
  EXPECT_EQ(CurrentArena(), nullptr);
  {
    ScopedArena scope(&arena);
    EXPECT_EQ(CurrentArena(), &arena);
    WorkVector<int> small(100, 7);
    EXPECT_EQ(arena.figures().inUseBytes, 512u);  // 400 bytes: a 512-byte block of a slab
    WorkVector<int> large(100000, 9);
    EXPECT_EQ(arena.figures().inUseBytes, (std::size_t(512) << 10) + 512);  // 400,000 bytes in a 512 KB block
    large.resize(300000, 9);  // grows inside the arena; the old block goes back
    EXPECT_EQ(arena.figures().inUseBytes, (std::size_t(2) << 20) + 512);
    EXPECT_EQ(large[299999], 9);
    EXPECT_EQ(small[99], 7);
    {
      WorkArena inner(0);
      ScopedArena nested(&inner);
      EXPECT_EQ(CurrentArena(), &inner);
    }
    EXPECT_EQ(CurrentArena(), &arena);
  }
  EXPECT_EQ(CurrentArena(), nullptr);
  EXPECT_EQ(arena.figures().inUseBytes, 0u);
  // Without an arena the allocator is operator new's.
  WorkVector<double> plain(1 << 20, 1.0);
  EXPECT_EQ(plain.get_allocator().arena(), nullptr);
}

TEST(WorkAllocator, SplitsAtTheSmallLimitAndRefusesOverflowingCounts) {
  EXPECT_EQ(ArrayBytes<std::uint64_t>(3), 24u);
  const std::size_t tooMany = std::size_t(-1) / sizeof(std::uint64_t) + 1;
  EXPECT_THROW(ArrayBytes<std::uint64_t>(tooMany), std::bad_alloc);
  WorkArena arena(std::size_t(4) << 20);
  WorkAllocator<std::uint64_t> allocator(&arena);
  EXPECT_THROW(allocator.allocate(tooMany), std::bad_alloc);
  // A list of exactly the limit takes buddy units, one a word short of it a slab's largest block.
  std::uint64_t* atLimit = allocator.allocate(kSmallBytes / sizeof(std::uint64_t));
  EXPECT_EQ(arena.figures().inUseBytes, kSmallBytes);
  EXPECT_EQ(arena.figures().slabBytes, 0u);
  std::uint64_t* below = allocator.allocate(kSmallBytes / sizeof(std::uint64_t) - 1);
  EXPECT_EQ(arena.figures().inUseBytes, 2 * kSmallBytes);
  EXPECT_EQ(arena.figures().slabBytes, std::size_t(64) << 10);
  allocator.deallocate(below, kSmallBytes / sizeof(std::uint64_t) - 1);
  allocator.deallocate(atLimit, kSmallBytes / sizeof(std::uint64_t));
  EXPECT_EQ(arena.figures().inUseBytes, 0u);
}

TEST(MapPages, GivesZeroedWholeUnits) {
  const struct Row {
    std::size_t asked, mapped;
  } rows[] = {
      {1, kUnitBytes},
      {kUnitBytes + 1, 2 * kUnitBytes},
      {kChunkBytes - 1, kChunkBytes},  // below a chunk: 4 KB pages
      {kChunkBytes, kChunkBytes},
      {kChunkBytes + 1, 2 * kChunkBytes},  // a chunk or more: whole 2 MB units, 2 MB aligned
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.asked);
    std::size_t mapped = 0;
    auto* p = static_cast<unsigned char*>(MapPages(r.asked, &mapped));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mapped, r.mapped);
    if (r.asked >= kChunkBytes) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kChunkBytes, 0u);
    }
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[mapped - 1], 0);
    p[mapped - 1] = 1;
    UnmapPages(p, mapped);
  }
  std::size_t mapped = 0;
  EXPECT_EQ(MapPages(0, &mapped), nullptr);
}

}  // namespace
}  // namespace workmem
