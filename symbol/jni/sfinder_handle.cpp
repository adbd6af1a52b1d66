// The handle block and the natives' work on it. Each live handle also owns the recognition's work
// area and character buffer, taken when the handle is made and written once then, so that a
// recognition neither maps them afresh (the character buffer is above the C library's mapping
// threshold: handed back after each call, every call would fault its pages in again) nor finds them
// missing on the first call. The block itself keeps its fixed layout; the buffers live beside it.
#include "symbol/jni/sfinder_handle.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "symbol/hwr/scr_engine.h"
#include "symbol/hwr/sfinder.h"
#include "workmem/code_pages.h"

namespace HWR {
namespace sfinder_handle {
namespace {

// Bytes of the calling thread's stack written when the engine is made: a search goes about 5 KB deep.
constexpr std::size_t kStackOfACall = std::size_t(16) << 10;

constexpr int kCharacterBytes = 262140;

// A recognition's buffers: the detection's work area (its size rounded up to a multiple of 4) and
// the character buffer, which each recognition clears.
struct RecogBuffers {
  long workBytes = (SCRMemory::GetBufferingMemorySize() + 3) / 4 * 4;
  std::unique_ptr<std::uint32_t[]> work{new (std::nothrow) std::uint32_t[workBytes / 4]()};
  std::unique_ptr<unsigned char[]> characters{new (std::nothrow) unsigned char[kCharacterBytes]()};
  bool ok() const { return work != nullptr && characters != nullptr; }
};

// The live blocks and their buffers. Different handles may be used on different threads, so the map
// has a lock of its own; a handle's page and buffers are used by one thread at a time.
std::mutex g_liveLock;
std::unordered_map<SFinderHandle*, std::unique_ptr<RecogBuffers>>& live() {
  static auto* map = new std::unordered_map<SFinderHandle*, std::unique_ptr<RecogBuffers>>;
  return *map;
}

// The buffers of a live handle; null for any other block.
RecogBuffers* buffersOf(SFinderHandle* handle) {
  std::lock_guard<std::mutex> lock(g_liveLock);
  const auto it = live().find(handle);
  return it != live().end() ? it->second.get() : nullptr;
}

}  // namespace

SFinderHandle* Init() {
  auto* handle = static_cast<SFinderHandle*>(std::calloc(1, sizeof(SFinderHandle)));
  if (handle == nullptr) return nullptr;
  auto buffers = std::unique_ptr<RecogBuffers>(new (std::nothrow) RecogBuffers);
  try {
    if (buffers == nullptr || !buffers->ok()) throw std::bad_alloc();
    std::lock_guard<std::mutex> lock(g_liveLock);
    live().emplace(handle, std::move(buffers));
  } catch (const std::bad_alloc&) {
    std::free(handle);
    return nullptr;
  }
  // The code and static data of a search (the C library's included), the stack it goes down and the
  // heap its lists take, mapped in now rather than by the first page searched.
  workmem::MapInCodeAndDataOf(reinterpret_cast<const void*>(&Recog));
  workmem::MapInCLibrary();
  workmem::MapInStack(kStackOfACall);
  // The C library's heap pad, which a first page's candidate and result lists (some 80 KB for 100
  // strokes) land on.
  workmem::MapInHeap(workmem::kHeapTopPadBytes);
  return handle;
}

SFinderHandle* Find(std::int64_t address) {
  if (address == 0) return nullptr;
  auto* handle = reinterpret_cast<SFinderHandle*>(static_cast<std::intptr_t>(address));
  std::lock_guard<std::mutex> lock(g_liveLock);
  return live().count(handle) != 0 ? handle : nullptr;
}

int AddStroke(SFinderHandle* handle, const std::int16_t* values, int length, int n) {
  if (handle == nullptr || values == nullptr || n < 0 || n > length) return kBadArgument;
  ++handle->callCount;
  if (handle->valueCount + n > SFinderHandle::kMaxValues) {
    // The stored values are given up; the memory is left as it is.
    handle->valueCount = 0;
    handle->callCount = 0;
    return kOverflow;
  }
  // Each array ends with the ink end (-1, -1): from the second addition on, the one that closed the
  // previous stroke becomes a stroke end (-1, 0), so that the arrays add up to one ink list.
  if (handle->callCount > 1 && handle->valueCount > 0) handle->values[handle->valueCount - 1] = 0;
  std::memcpy(handle->values + handle->valueCount, values, sizeof(std::int16_t) * n);
  handle->valueCount += static_cast<std::uint32_t>(n);
  return kAdded;
}

bool Recog(SFinderHandle* handle, std::u16string& codes) {
  codes.clear();
  // A block that Init did not make (a test's own) gets buffers for this call alone.
  std::unique_ptr<RecogBuffers> own;
  RecogBuffers* buffers = buffersOf(handle);
  if (buffers == nullptr) {
    own.reset(new (std::nothrow) RecogBuffers);
    if (own == nullptr || !own->ok()) return false;
    buffers = own.get();
  }
  std::memset(buffers->characters.get(), 0, kCharacterBytes);  // every recognition starts from zeros
  SFinderSymbol found[SFinderHandle::kSymbols];
  unsigned short count = 0;
  SFinderInterface::HwrRecogSymbolPage(handle->values, handle->valueCount, reinterpret_cast<char*>(found), &count,
                                       reinterpret_cast<char*>(buffers->work.get()),
                                       static_cast<int>(buffers->workBytes), buffers->characters.get());
  for (int j = 0; j < count && j < SFinderHandle::kSymbols; ++j) {
    handle->start[j] = found[j].firstStroke;
    handle->end[j] = found[j].firstStroke + found[j].strokeCount - 1;
    codes.push_back(static_cast<char16_t>(found[j].code));
  }
  return true;
}

void Clear(SFinderHandle* handle) {
  if (handle == nullptr) return;
  std::memset(handle->values, 0, sizeof(std::uint16_t) * handle->valueCount);
  std::memset(handle->start, 0, sizeof handle->start);
  std::memset(handle->end, 0, sizeof handle->end);
  handle->valueCount = 0;
  handle->callCount = 0;
}

void Close(std::int64_t address) {
  SFinderHandle* handle = reinterpret_cast<SFinderHandle*>(static_cast<std::intptr_t>(address));
  {
    std::lock_guard<std::mutex> lock(g_liveLock);
    if (address == 0 || live().erase(handle) == 0) return;
  }
  std::free(handle);
}

int StartIndex(const SFinderHandle* handle, int i) {
  return handle == nullptr || i < 0 || i >= SFinderHandle::kSymbols ? 0 : handle->start[i];
}

int EndIndex(const SFinderHandle* handle, int i) {
  return handle == nullptr || i < 0 || i >= SFinderHandle::kSymbols ? 0 : handle->end[i];
}

}  // namespace sfinder_handle
}  // namespace HWR
