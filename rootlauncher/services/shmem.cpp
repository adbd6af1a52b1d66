// Shared-memory pipe functions over the kernel's "iwshmem://" name space.
#include "shmem.h"

#include <cerrno>
#include <cstdio>

#include "syscalls.h"

namespace secureos {
namespace {

// Turns a numeric id into a kernel object name and works on the object through the open, control,
// map and unlink stubs. Functions that take an id format the name first, so an id that does not
// fit fails before the kernel is called. Those that take a descriptor leave closing it to the
// caller, while shmem_set_size and shmem_open_map close the one they open even when their middle
// step fails.
constexpr size_t kNameBufferSize = 16;

// Formats "iwshmem://<id>"; false (errno EINVAL) when the name does not fit the 16-byte buffer.
bool format_name(uint32_t id, char (&name)[kNameBufferSize]) {
  int length = std::snprintf(name, sizeof name, "iwshmem://%u", id);
  // The prefix takes 10 characters, which leaves room for 5 digits and the zero byte. Id 99999
  // gives length 15 and passes; 100000 gives 16 and is refused, since its cut-off text would name
  // object 10000.
  if (length < 0 || static_cast<size_t>(length) >= sizeof name) {
    errno = EINVAL;
    return false;
  }
  return true;
}

}  // namespace

int shmem_open(uint32_t id, uint32_t flags) {
  char name[kNameBufferSize];
  if (!format_name(id, name)) return -1;
  return sys_open(name, flags, kShmemCreateMode);
}

int shmem_open_rw(uint32_t id) { return shmem_open(id, O_READ | O_WRITE); }

int shmem_create(uint32_t id) { return shmem_open(id, O_READ | O_WRITE | O_CREATE); }

int shmem_close(int fd) { return sys_close(fd); }

long shmem_set_size(uint32_t id, uint32_t size) {
  int fd = shmem_open_rw(id);
  if (fd < 0) return -1;
  long result = sys_control(fd, teekernel::kControlSetSize, size);
  int saved = errno;
  if (sys_close(fd) != 0) sys_panic(errno);
  errno = saved;
  return result;
}

int shmem_unlink(uint32_t id) {
  char name[kNameBufferSize];
  if (!format_name(id, name)) return -1;
  return sys_unlink(name);
}

void* shmem_map(int fd, size_t size, bool writable) {
  return sys_mmap(nullptr, size, writable ? PROT_RW : PROT_R, MAPF_SHMEM, fd, 0);
}

void* shmem_open_map(uint32_t id, size_t size, bool writable) {
  int fd = shmem_open_rw(id);
  if (fd < 0) return map_failed();
  void* address = shmem_map(fd, size, writable);
  int saved = errno;
  if (sys_close(fd) != 0) sys_panic(errno);
  errno = saved;
  return address;
}

long shmem_get_size(int fd, uintptr_t argument) { return sys_control(fd, teekernel::kControlGetSize, argument); }

}  // namespace secureos
