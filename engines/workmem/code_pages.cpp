// Mapping in what an engine's first call would fault in: its code, static storage, blocks, data and
// stack (see code_pages.h).
#include "workmem/code_pages.h"

#include <link.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

// The generic kernel values, the same on every architecture, for C libraries whose headers predate them.
#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace workmem {
namespace {

struct Segment {
  std::uintptr_t begin, end;
};

struct Search {
  std::uintptr_t address = 0;
  std::uintptr_t objectBase = 0;
  std::vector<Segment> readOnly, writable;  // of the object holding address, page-aligned
  bool found = false;
};

int visitObject(dl_phdr_info* info, std::size_t, void* data) {
  auto& search = *static_cast<Search*>(data);
  bool holds = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& h = info->dlpi_phdr[i];
    if (h.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = info->dlpi_addr + h.p_vaddr;
    if (search.address >= begin && search.address < begin + h.p_memsz) holds = true;
  }
  if (!holds) return 0;
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  // The part of the writable segment made read-only after relocation: relocation touched it already,
  // and it can no longer be written.
  std::uintptr_t relroEnd = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& h = info->dlpi_phdr[i];
    if (h.p_type == PT_GNU_RELRO) relroEnd = info->dlpi_addr + h.p_vaddr + h.p_memsz;
  }
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& h = info->dlpi_phdr[i];
    if (h.p_type != PT_LOAD || h.p_memsz == 0) continue;
    const std::uintptr_t start = info->dlpi_addr + h.p_vaddr;
    if ((h.p_flags & PF_W) == 0) {
      search.readOnly.push_back({start & ~(page - 1), (start + h.p_filesz + page - 1) & ~(page - 1)});
    } else {
      // Static data and zero-filled storage (.data, .bss): written by the first call that uses them.
      const std::uintptr_t first = (std::max(start, relroEnd) + page - 1) & ~(page - 1);
      const std::uintptr_t end = (start + h.p_memsz + page - 1) & ~(page - 1);
      if (first < end) search.writable.push_back({first, end});
    }
  }
  search.objectBase = info->dlpi_addr;
  search.found = true;
  return 1;
}

}  // namespace

bool MapInCodeAndDataOf(const void* address) {
  static std::mutex mutex;
  struct Done {
    std::uintptr_t objectBase;
    bool mapped;
  };
  static std::vector<Done> done;
  Search search;
  search.address = reinterpret_cast<std::uintptr_t>(address);
  dl_iterate_phdr(visitObject, &search);
  if (!search.found) return false;
  const std::lock_guard<std::mutex> lock(mutex);
  for (const Done& d : done)
    if (d.objectBase == search.objectBase) return d.mapped;
  bool mapped = true;
  for (const Segment& s : search.readOnly) {
    if (madvise(reinterpret_cast<void*>(s.begin), s.end - s.begin, MADV_POPULATE_READ) != 0) mapped = false;
    // Read from the program too: see MapInData.
    MapInData(reinterpret_cast<const void*>(s.begin), s.end - s.begin);
  }
  for (const Segment& s : search.writable)
    if (madvise(reinterpret_cast<void*>(s.begin), s.end - s.begin, MADV_POPULATE_WRITE) != 0) mapped = false;
  // A kernel without the request refuses it each time alike: it is not asked again.
  done.push_back({search.objectBase, mapped});
  return mapped;
}

bool MapInMathLibrary() {
  return MapInCodeAndDataOf(reinterpret_cast<const void*>(static_cast<double (*)(double, double)>(&std::atan2)));
}

bool MapInCLibrary() {
  return MapInCodeAndDataOf(reinterpret_cast<const void*>(&std::memmove));
}

namespace {

// Blocks of kHeapBlockBytes adding up to bytes, their pages written. All are allocated before any is
// freed, so that they lie one above the other at the heap's top; freed from the top down, each joins
// the free space there at once.
std::vector<void*> WrittenHeapBlocks(std::size_t bytes) {
  std::vector<void*> blocks;
  blocks.reserve((bytes + kHeapBlockBytes - 1) / kHeapBlockBytes);
  for (std::size_t taken = 0; taken < bytes; taken += kHeapBlockBytes) {
    void* block = std::malloc(kHeapBlockBytes);
    if (block == nullptr) break;
    MapInBlock(block, kHeapBlockBytes);
    blocks.push_back(block);
  }
  return blocks;
}

void FreeFromTheTopDown(const std::vector<void*>& blocks) {
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

}  // namespace

void MapInHeap(std::size_t bytes) { FreeFromTheTopDown(WrittenHeapBlocks(bytes)); }

HeapRoom::HeapRoom(std::size_t bytes) {
  std::vector<void*> blocks = WrittenHeapBlocks(bytes);
  if (blocks.empty()) return;
  // The last block lies highest: shrunk where it stands (the C library splits it in place and its
  // tail joins the free space above), it holds the room below it.
  void* last = blocks.back();
  blocks.pop_back();
  held_ = std::realloc(last, 16);
  if (held_ == nullptr) held_ = last;
  FreeFromTheTopDown(blocks);
}

HeapRoom::~HeapRoom() { std::free(held_); }

HeapRoom& HeapRoom::operator=(HeapRoom&& other) noexcept {
  if (this != &other) {
    std::free(held_);
    held_ = other.held_;
    other.held_ = nullptr;
  }
  return *this;
}

void MapInBlock(void* block, std::size_t bytes) {
  if (block == nullptr || bytes == 0) return;
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes + page - 1) & ~(page - 1);
  // The pages that hold the block belong to the process's heap or to the block's own mapping: one
  // request maps them all in; each page's first byte is then written as it stands, from here, which a
  // kernel without the request needs anyway.
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
  auto* bytesOfBlock = static_cast<volatile unsigned char*>(block);
  for (std::uintptr_t at = 0; at < bytes; at += page) bytesOfBlock[at] = bytesOfBlock[at];
}

// Not checked by the address sanitizer: a library's constant pages hold its guard bytes between
// variables, and this reads whole pages on purpose.
__attribute__((no_sanitize("address"))) void MapInData(const void* data, std::size_t bytes) {
  if (data == nullptr || bytes == 0) return;
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  const auto* bytesOfData = static_cast<const volatile unsigned char*>(data);
  // A read through a volatile pointer is made, though its value goes nowhere.
  for (std::size_t at = 0; at < bytes; at += page) (void)bytesOfData[at];
}

namespace {

constexpr std::size_t kStackFrameBytes = std::size_t(16) << 10;
constexpr std::size_t kStackReserveBytes = std::size_t(64) << 10;

// One frame of kStackFrameBytes written a page apart, then the next frame below it. Not inlined and
// with work after the inner call, so that every level keeps its own frame.
__attribute__((noinline)) std::size_t touchFrames(std::size_t frames, std::size_t page) {
  volatile unsigned char frame[kStackFrameBytes];
  // Every page the frame spans, its last one included.
  for (std::size_t at = 0; at < kStackFrameBytes; at += page) frame[at] = 0;
  frame[kStackFrameBytes - 1] = 0;
  const std::size_t below = frames > 1 ? touchFrames(frames - 1, page) : 0;
  return below + kStackFrameBytes + frame[0];
}

}  // namespace

std::size_t MapInStack(std::size_t bytes) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* lowest = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attr, &lowest, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!known || lowest == nullptr) return 0;
  // The stack grows down from here to lowest; what lies under the caller's frame is free.
  const unsigned char here = 0;
  const std::uintptr_t sp = reinterpret_cast<std::uintptr_t>(&here);
  const std::uintptr_t bottom = reinterpret_cast<std::uintptr_t>(lowest);
  if (sp <= bottom + kStackReserveBytes) return 0;
  const std::size_t room = sp - bottom - kStackReserveBytes;
  const std::size_t frames = std::min(bytes, room) / kStackFrameBytes;
  if (frames == 0) return 0;
  return touchFrames(frames, std::size_t(sysconf(_SC_PAGESIZE)));
}

}  // namespace workmem
