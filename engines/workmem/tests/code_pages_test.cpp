// Mapping in an engine's code, static storage, blocks, data and stack ahead of its first call: which
// pages are in the page table afterwards (the present bit of /proc/self/pagemap), contents left alone,
// nothing read past the data's end, and the stack never touched closer than the reserve to its end.
#include "workmem/code_pages.h"
#include "workmem/work_arena.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace workmem {
namespace {

const std::uintptr_t kPage = std::uintptr_t(sysconf(_SC_PAGESIZE));

// How many of the pages under [begin, end) are in this process's page table; -1 when pagemap cannot
// be read.
long presentPages(std::uintptr_t begin, std::uintptr_t end) {
  const int fd = open("/proc/self/pagemap", O_RDONLY);
  if (fd < 0) return -1;
  long present = 0;
  for (std::uintptr_t page = begin & ~(kPage - 1); page < end; page += kPage) {
    std::uint64_t entry = 0;
    if (pread(fd, &entry, sizeof entry, off_t(page / kPage * sizeof entry)) != sizeof entry) {
      present = -1;
      break;
    }
    if ((entry >> 63) != 0) ++present;
  }
  close(fd);
  return present;
}

long pagesUnder(std::uintptr_t begin, std::uintptr_t end) {
  return long(((end + kPage - 1) & ~(kPage - 1)) - (begin & ~(kPage - 1))) / long(kPage);
}

// Zero-filled static storage of this program that nothing else reads or writes.
unsigned char g_untouched[std::size_t(256) << 10];

__attribute__((noinline)) int functionOfThisProgram(int x) { return x * 3 + 1; }

bool kernelPopulates() {
  void* p = mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const bool ok = madvise(p, kPage, 23 /* MADV_POPULATE_WRITE */) == 0;
  munmap(p, kPage);
  return ok;
}

TEST(CodePages, TheObjectsStaticStorageIsMappedInOnceAndAnAddressOutsideEveryObjectIsRefused) {
  if (!kernelPopulates()) GTEST_SKIP() << "the kernel cannot populate page tables on request";
  const auto begin = reinterpret_cast<std::uintptr_t>(&g_untouched[0]);
  const auto end = begin + sizeof g_untouched;
  const long before = presentPages(begin, end);
  if (before < 0) GTEST_SKIP() << "pagemap cannot be read";
  // The storage lies in whole pages that no other variable shares, except at its two ends.
  EXPECT_LE(before, 2);

  EXPECT_TRUE(MapInCodeAndDataOf(reinterpret_cast<const void*>(&functionOfThisProgram)));
  EXPECT_EQ(presentPages(begin, end), pagesUnder(begin, end));
  for (unsigned char b : g_untouched) ASSERT_EQ(b, 0);
  EXPECT_TRUE(MapInCodeAndDataOf(reinterpret_cast<const void*>(&functionOfThisProgram)));

  void* heap = std::malloc(64);
  EXPECT_FALSE(MapInCodeAndDataOf(heap));
  std::free(heap);
  EXPECT_FALSE(MapInCodeAndDataOf(nullptr));
}

TEST(CodePages, ABlocksPagesAreMappedInWithTheirContentsKept) {
  const std::size_t bytes = 64 * kPage;
  auto* block = static_cast<unsigned char*>(
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(block, MAP_FAILED);
  // Two pages written before, the rest fresh; the block given starts and ends inside a page.
  block[5 * kPage + 7] = 0x5A;
  block[40 * kPage] = 0xC3;
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const long before = presentPages(begin, begin + bytes);
  if (before < 0) GTEST_SKIP() << "pagemap cannot be read";
  EXPECT_EQ(before, 2);

  MapInBlock(block + 100, bytes - 200);
  EXPECT_EQ(presentPages(begin, begin + bytes), 64);
  EXPECT_EQ(block[5 * kPage + 7], 0x5A);
  EXPECT_EQ(block[40 * kPage], 0xC3);
  for (std::size_t i = 0; i < bytes; ++i) {
    if (i != 5 * kPage + 7 && i != 40 * kPage) {
      ASSERT_EQ(block[i], 0) << i;
    }
  }
  MapInBlock(nullptr, bytes);  // nothing to do
  munmap(block, bytes);
}

TEST(CodePages, DataIsReadUpToItsLastByteAndNoFurther) {
  // The data ends a byte before a page that may not be read: a read past its end would end the test.
  auto* pages = static_cast<unsigned char*>(
      mmap(nullptr, 4 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(mprotect(pages + 3 * kPage, kPage, PROT_NONE), 0);
  std::memset(pages, 0x3C, 3 * kPage);
  for (std::size_t start : {std::size_t(0), std::size_t(1), kPage - 1, 3 * kPage - 1}) {
    MapInData(pages + start, 3 * kPage - start);
  }
  MapInData(pages + 5, 0);
  MapInData(nullptr, kPage);
  for (std::size_t i = 0; i < 3 * kPage; ++i) ASSERT_EQ(pages[i], 0x3C);
  munmap(pages, 4 * kPage);
}

struct StackRun {
  std::size_t asked = 0;
  std::size_t touched = 0;
  long presentBelow = -1;  // pages present in the touched range below the caller
  long pagesBelow = 0;
};

void* touchStack(void* data) {
  auto& run = *static_cast<StackRun*>(data);
  const unsigned char here = 0;
  const auto top = reinterpret_cast<std::uintptr_t>(&here);
  run.touched = MapInStack(run.asked);
  // The frames of MapInStack lie below this one; the range it wrote starts under them.
  const std::uintptr_t low = top - run.touched + (std::uintptr_t(4) << 10);
  if (run.touched > (std::size_t(8) << 10)) {
    run.pagesBelow = pagesUnder(low, top - (std::uintptr_t(4) << 10));
    run.presentBelow = presentPages(low, top - (std::uintptr_t(4) << 10));
  }
  return nullptr;
}

// Runs touchStack on a new thread with a stack of stackBytes.
StackRun onThread(std::size_t stackBytes, std::size_t asked) {
  StackRun run;
  run.asked = asked;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  EXPECT_EQ(pthread_create(&thread, &attr, touchStack, &run), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return run;
}

TEST(CodePages, TheStackIsWrittenAsDeepAsAskedButNeverIntoItsLast64KB) {
  // Room enough: the touched bytes are what was asked, rounded down to whole 16 KB frames, and every
  // page under them is in the page table.
  const StackRun deep = onThread(std::size_t(1) << 20, std::size_t(200) << 10);
  EXPECT_EQ(deep.touched, std::size_t(192) << 10);
  if (deep.presentBelow >= 0) {
    EXPECT_EQ(deep.presentBelow, deep.pagesBelow);
  }

  // A 128 KB stack leaves less than 64 KB under the reserve: the touched bytes stop above it (a
  // write past it would have ended the process).
  const StackRun small = onThread(std::size_t(128) << 10, std::size_t(1) << 20);
  EXPECT_LE(small.touched, std::size_t(64) << 10);

  EXPECT_EQ(onThread(std::size_t(1) << 20, 0).touched, 0u);
}

TEST(CodePages, AnArenaMappedInFindsItsFirstBlocksPagesInPlace) {
  WorkArena arena(std::size_t(16) << 20);
  arena.mapIn(kChunkBytes);
  const WorkArena::Figures figures = arena.figures();
  EXPECT_EQ(figures.chunks, 1u);
  EXPECT_EQ(figures.mappedBytes, kChunkBytes);
  EXPECT_EQ(figures.inUseBytes, 0u);  // mapped, and free again

  // The block a first call takes lies in that chunk, every page of it already in the page table.
  void* block = arena.allocate(kChunkBytes / 2);
  EXPECT_EQ(arena.figures().chunks, 1u);
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const long present = presentPages(begin, begin + kChunkBytes / 2);
  if (present >= 0) {
    EXPECT_EQ(present, pagesUnder(begin, begin + kChunkBytes / 2));
  }
  arena.deallocate(block, kChunkBytes / 2);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// On a thread of its own, whose heap nothing else uses: after MapInHeap, small blocks adding up to
// less than the C library's top pad land on pages that are in the page table before anything writes
// them. (The address sanitizer's allocator keeps no such heap: there the test has nothing to check.)
TEST(CodePages, SmallBlocksAfterTheHeapIsMappedInLandOnPresentPages) {
  struct Run {
    long present = 0, pages = 0;
  } run;
  pthread_t thread;
  const auto body = [](void* arg) -> void* {
    auto& r = *static_cast<Run*>(arg);
    MapInHeap(kHeapTopPadBytes);
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i) blocks.push_back(std::malloc(kHeapBlockBytes - 64));
    for (void* b : blocks) {
      const auto begin = reinterpret_cast<std::uintptr_t>(b);
      const long present = presentPages(begin, begin + kHeapBlockBytes - 64);
      if (present < 0 || r.present < 0) {
        r.present = -1;
      } else {
        r.present += present;
        r.pages += pagesUnder(begin, begin + kHeapBlockBytes - 64);
      }
    }
    for (void* b : blocks) std::free(b);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, nullptr, body, &run), 0);
  pthread_join(thread, nullptr);
  if (run.present < 0) GTEST_SKIP() << "pagemap cannot be read";
  EXPECT_EQ(run.present, run.pages);
}

// A call's small blocks adding up to more than the top pad, freed, then asked for again as the next
// call does: with a HeapRoom held they land on present pages both times, where the C library would
// have given back to the kernel what the first round freed beyond its pad. A room that goes frees
// its hold, and the C library is free to give the room back.
TEST(CodePages, AHeapRoomStaysWrittenFromOneRoundOfBlocksToTheNext) {
  struct Run {
    long present[2] = {0, 0};
    long pages = 0;
  } run;
  pthread_t thread;
  const auto body = [](void* arg) -> void* {
    auto& r = *static_cast<Run*>(arg);
    const HeapRoom room(2 * kHeapTopPadBytes);
    for (long& present : r.present) {
      std::vector<void*> blocks;
      for (int i = 0; i < 12; ++i) blocks.push_back(std::malloc(kHeapBlockBytes - 64));
      r.pages = 0;
      for (void* b : blocks) {
        const auto begin = reinterpret_cast<std::uintptr_t>(b);
        const long p = presentPages(begin, begin + kHeapBlockBytes - 64);
        present = p < 0 || present < 0 ? -1 : present + p;
        r.pages += pagesUnder(begin, begin + kHeapBlockBytes - 64);
      }
      for (void* b : blocks) std::free(b);
    }
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, nullptr, body, &run), 0);
  pthread_join(thread, nullptr);
  if (run.present[0] < 0 || run.present[1] < 0) GTEST_SKIP() << "pagemap cannot be read";
  EXPECT_EQ(run.present[0], run.pages);
  EXPECT_EQ(run.present[1], run.pages);
}
#endif

}  // namespace
}  // namespace workmem
