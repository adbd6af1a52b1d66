// The code an engine runs and the static data and stack it writes, mapped in when the engine is made
// rather than by its first call. A loaded library's code and constant tables are file pages that the
// kernel maps into the process only when they are first touched, up to 64 KB a fault; its static
// storage and the thread's stack get a zeroed page at every first write to a 4 KB page. The first
// recognition call of a process runs through hundreds of kilobytes of code it has never run and deep
// frames no call has used, and stops at every such fault (35-56 us each on a virtualised host, a third
// or more of a small call's whole cost). An engine calls MapInCodeAndDataOf(&someFunction) and
// MapInStack(bytes) when it is made, so that this happens once, up front.
//
// The code pages are only mapped, not locked: the kernel may drop them again under memory pressure,
// as it may any clean file page, and they are shared with every other process that maps the same file.
// Static storage and stack pages are the process's own once written, as they would be after one call.
#ifndef ENGINES_WORKMEM_CODE_PAGES_H
#define ENGINES_WORKMEM_CODE_PAGES_H

#include <cstddef>

namespace workmem {

// Maps in the loadable segments of the loaded object (library or program) that holds address: its
// code and constant data read (populated, then a byte of each page read from the program, as
// MapInData does), its static data and zero-filled storage written. Done the first time an
// address of that object is given in this process; later calls for the same object return at once.
// Returns whether the segments are mapped in; false where the address lies in no loaded object or the
// kernel cannot populate page tables on request (Linux older than 5.14), where the first call simply
// pays for them as before.
bool MapInCodeAndDataOf(const void* address);

// MapInCodeAndDataOf for the C math library, whose code and tables an engine that measures angles and
// arcs runs through in every call.
bool MapInMathLibrary();

// MapInCodeAndDataOf for the C library, whose copying, allocation and string code every call runs.
bool MapInCLibrary();

// Leaves written pages at the top of the calling thread's C library heap: blocks of kHeapBlockBytes
// adding up to bytes are allocated, their pages written, and freed again, the last one first. Those
// are the pages the small lists of an engine's first call land on (what its kept memory does not
// hold: result and candidate lists, a stroke's small copies). A C library gives freed memory at its
// heap's top back to the kernel only beyond a pad (glibc keeps 128 KB by default), so up to that pad
// stays written for the first call; where it keeps less, where the caller allocates on that thread
// between making the engine and its first call, or where the first call runs on another thread with
// a heap of its own, that call may pay for its pages as before. Blocks stay below the size the C
// library would map on its own (glibc maps 128 KB and more apart from its heap).
constexpr std::size_t kHeapBlockBytes = std::size_t(16) << 10;
// The pad glibc keeps at its heap's top by default: what the engines map in, since more would be
// given back to the kernel as soon as it is freed.
constexpr std::size_t kHeapTopPadBytes = std::size_t(128) << 10;
void MapInHeap(std::size_t bytes);

// Room in the calling thread's C library heap that stays written from one of an engine's calls to the
// next. MapInHeap's pages last only up to the C library's top pad: whatever a call frees at the heap's
// top beyond it goes back to the kernel. A call's small allocations do not always fit that pad when
// the call before left its own small leftovers scattered through it (a drawing of ten strokes needs
// more on its second call than on its first, and the heap grows then). A HeapRoom maps in bytes as
// MapInHeap does, then frees all but its last block, which it shrinks to a few bytes and holds: the
// free room lies below a block in use, where the C library keeps it. The held block is freed when
// the room goes (or is assigned another), and the room is then the C library's to keep or give back.
class HeapRoom {
 public:
  HeapRoom() = default;
  explicit HeapRoom(std::size_t bytes);
  ~HeapRoom();
  HeapRoom(HeapRoom&& other) noexcept : held_(other.held_) { other.held_ = nullptr; }
  HeapRoom& operator=(HeapRoom&& other) noexcept;
  HeapRoom(const HeapRoom&) = delete;
  HeapRoom& operator=(const HeapRoom&) = delete;

 private:
  void* held_ = nullptr;
};

// Maps in, writable, the pages under bytes bytes at block: memory an engine keeps and writes in every
// call, which the C library hands out zero-filled and untouched (a large calloc is fresh pages of the
// kernel's). Each page is written from here once, with the value it holds: the contents stay as they
// are.
void MapInBlock(void* block, std::size_t bytes);

// Reads a byte of every page under bytes bytes at data (and nothing outside them): a model or table
// that an engine reads in every call. The kernel has such pages mapped already when a read() filled
// them, yet on this virtualised host the math engine's first recognition took 5-8 ms longer while the
// program itself had not yet read its 5.8 MB model once, with no page fault counted: the cost lies
// below the guest. Reading each page at the engine's start moves it there.
void MapInData(const void* data, std::size_t bytes);

// Writes to the next bytes of the calling thread's stack below the caller's frame, leaving at least
// 64 KB of the thread's stack untouched; so that the first call made from this thread that goes as deep
// finds its frames' pages there. Returns the bytes touched.
std::size_t MapInStack(std::size_t bytes);

}  // namespace workmem

#endif  // ENGINES_WORKMEM_CODE_PAGES_H
