// Queue functions over the kernel's "mq://" name space.
#include "mq.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "rootlauncher/services/program_log.h"
#include "syscalls.h"

namespace secureos {

int mq_open(const char* name, uint32_t flags, uint32_t mode) {
  if (name == nullptr) {
    errno = ENOENT;
    return -1;
  }
  if (std::strncmp(name, "mq://", 5) != 0) {
    errno = EINVAL;
    return -1;
  }
  return sys_open(name, flags, mode);
}

int mq_unlink(const char* name) { return sys_unlink(name); }

int mq_close(int fd) { return sys_close(fd); }

long mq_send(int fd, const void* buffer, size_t length) { return sys_write(fd, buffer, length); }

long mq_receive(int fd, void* buffer, size_t size) { return sys_queue_receive(fd, buffer, size, nullptr); }

long mq_receive_from(int fd, void* buffer, size_t size, uint32_t* sender) {
  return sys_queue_receive(fd, buffer, size, sender);
}

int form_queue_name(char* buffer, const char* a, const char* b) {
  // snprintf returns the length the full name needs, so a result of 1024 or more means it was cut;
  // a and b together may have 1017 characters.
  int length = std::snprintf(buffer, kQueueNameBufferSize, "mq://%s-%s", a, b);
  return (length < 0 || static_cast<size_t>(length) >= kQueueNameBufferSize) ? 1 : 0;
}

int mq_open_named(const char* a, const char* b, uint32_t flags, uint32_t mode) {
  char name[kQueueNameBufferSize];
  if (form_queue_name(name, a, b) != 0) {
    errno = ENAMETOOLONG;
    console_printf("form_queue_name() failed. errno = %d\n", errno);
    return -1;
  }
  return mq_open(name, flags, mode);
}

}  // namespace secureos
