// System-call stubs of the secure OS's standard library, over the kernel's numbered calls.
#include "syscalls.h"

#include <cerrno>
#include <cstdlib>

namespace secureos {
namespace {

// Packs arguments into machine words for teekernel::call and hands most raw answers to
// kernel_result, which separates values from error numbers. sys_mmap also checks its offset before
// the call and reports failure as map_failed().
uintptr_t word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

}  // namespace

// A raw -22 sets errno to 22 and gives -1, while -4096 comes back unchanged, so a mapped address
// that reads as a negative long is not taken for an error. Success leaves errno as it was, so
// errno has meaning only after a failure.
long kernel_result(long raw) {
  if (raw >= -4095 && raw <= -1) {
    errno = static_cast<int>(-raw);
    return -1;
  }
  return raw;
}

int sys_open(const char* path, uint32_t flags, uint32_t mode) {
  return static_cast<int>(kernel_result(teekernel::call(teekernel::kCallOpen, word(path), flags, mode)));
}

int sys_close(int fd) {
  return static_cast<int>(kernel_result(teekernel::call(teekernel::kCallClose, static_cast<uintptr_t>(fd))));
}

long sys_write(int fd, const void* buffer, size_t length) {
  return kernel_result(teekernel::call(teekernel::kCallWrite, static_cast<uintptr_t>(fd), word(buffer), length));
}

long sys_queue_receive(int fd, void* buffer, size_t size, uint32_t* sender) {
  return kernel_result(teekernel::call(teekernel::kCallQueueReceive, static_cast<uintptr_t>(fd), word(buffer),
                                       size, word(sender)));
}

void* sys_mmap(void* hint, size_t length, uint32_t protection, uint32_t flags, int fd, int64_t offset) {
  // The kernel is given a page number, so a remainder would be lost without notice: offset 8192
  // travels as page 2, offset 100 is refused.
  if (offset < 0 || offset % static_cast<int64_t>(PAGE_SIZE_BYTES) != 0) {
    errno = EINVAL;
    return map_failed();
  }
  uint64_t page = static_cast<uint64_t>(offset) / PAGE_SIZE_BYTES;
  // A page number above 32 bits would lose its top bits where a word is 32 bits wide. With
  // 4096-byte pages the first refused offset is 2^44.
  if (page > UINT32_MAX) {
    errno = ENXIO;
    return map_failed();
  }
  long result = kernel_result(teekernel::call(teekernel::kCallMap, static_cast<uintptr_t>(fd), word(hint),
                                              length, protection, flags, static_cast<uintptr_t>(page)));
  // A raw -1 is itself an error number, so -1 cannot be a mapped address here. Address 0 counts as
  // success, so callers must compare with map_failed() and not with null.
  return result == -1 ? map_failed() : reinterpret_cast<void*>(static_cast<uintptr_t>(result));
}

int sys_munmap(void* address, size_t length) {
  return static_cast<int>(kernel_result(teekernel::call(teekernel::kCallUnmap, word(address), length)));
}

long sys_control(int fd, uint32_t command, uintptr_t argument) {
  return kernel_result(teekernel::call(teekernel::kCallControl, static_cast<uintptr_t>(fd), command, argument));
}

int sys_unlink(const char* path) {
  return static_cast<int>(kernel_result(teekernel::call(teekernel::kCallUnlink, word(path))));
}

// Skips kernel_result, so this stub leaves errno alone.
int sys_getpid() { return static_cast<int>(teekernel::call(teekernel::kCallGetPid)); }

int sys_spawn(const char* path, const void* attributes) {
  return static_cast<int>(kernel_result(teekernel::call(teekernel::kCallSpawn, word(path), word(attributes))));
}

long sys_console_write(const char* text, size_t length) {
  return kernel_result(teekernel::call(teekernel::kCallConsoleWrite, teekernel::kConsoleChannel, word(text), length));
}

int sys_clock_read(uint32_t clock, TimeRecord* record) {
  return static_cast<int>(kernel_result(teekernel::call(teekernel::kCallClockRead, clock, word(record))));
}

void sys_panic(int code) {
  teekernel::call(teekernel::kCallPanic, static_cast<uintptr_t>(static_cast<intptr_t>(code)));
  std::abort();  // the kernel does not return from a panic
}

void sys_exit(uint32_t status) {
  teekernel::call(teekernel::kCallExit, status);
  // Keeps the noreturn promise: running on after the call would be undefined behaviour.
  std::abort();
}

}  // namespace secureos
