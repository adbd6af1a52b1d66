// Connection list and process-to-process messages over the kernel's queues.
#include "msg.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "mq.h"
#include "rootlauncher/services/program_log.h"
#include "syscalls.h"

namespace secureos {
namespace {

constexpr int kRootTaPid = 2;

// One node per process this program talks to, in connection order.
struct msg_connection {
  msg_connection* next;
  msg_connection** pprev;  // the previous node's next field (or the list head)
  int fd;
  int pid;
};

msg_connection* g_connections = nullptr;
int g_ownQueue = -1;

// The root program gets its messages another way; these functions must never run inside it.
void refuse_in_root_ta(const char* function) {
  if (sys_getpid() == kRootTaPid) {
    log_print("ERR", function, "Don't call %s from root ta\n", function);
    sys_panic(0);
  }
}

msg_connection* find_connection(int pid) {
  for (msg_connection* node = g_connections; node != nullptr; node = node->next) {
    if (node->pid == pid) return node;
  }
  return nullptr;
}

void append_connection(msg_connection* node) {
  msg_connection** tail = &g_connections;
  while (*tail != nullptr) tail = &(*tail)->next;
  node->next = nullptr;
  node->pprev = tail;
  *tail = node;
}

}  // namespace

int root_ta_pid() { return kRootTaPid; }

int msgconnect(int pid) {
  refuse_in_root_ta(__func__);
  if (find_connection(pid) != nullptr) return 0;
  msg_connection* node = static_cast<msg_connection*>(std::malloc(sizeof(msg_connection)));
  if (node == nullptr) {
    SECUREOS_LOG_ERR("Failed to allocate memory for sending message. errno: %d\n", errno);
    return -1;
  }
  int own = sys_getpid();
  char name[kQueueNameBufferSize];
  uint32_t flags;
  if (pid == kRootTaPid) {
    // The root program reads one queue per sender, named after the sender.
    std::snprintf(name, sizeof name, "mq://rta-%08x", static_cast<unsigned>(own));
    flags = O_WRITE | O_CREATE;
  } else {
    std::snprintf(name, sizeof name, "mq://msg-%08x", static_cast<unsigned>(pid));
    flags = pid == own ? (O_READ | O_WRITE) : O_WRITE;
  }
  int fd = mq_open(name, flags, kQueueCreateMode);
  if (fd < 0) {
    SECUREOS_LOG_ERR("connection to pid: %d failed ret:%d errno:%d\n", pid, fd, errno);
    std::free(node);
    return -1;
  }
  node->fd = fd;
  node->pid = pid;
  append_connection(node);
  if (pid == own) g_ownQueue = fd;
  return 0;
}

void msgdisconnect(int pid) {
  refuse_in_root_ta(__func__);
  msg_connection* node = find_connection(pid);
  if (node == nullptr) {
    SECUREOS_LOG_ERR("connection to %d not found\n", pid);
    return;
  }
  mq_close(node->fd);
  if (node->fd == g_ownQueue) g_ownQueue = -1;
  *node->pprev = node->next;
  if (node->next != nullptr) node->next->pprev = node->pprev;
  std::free(node);
}

int msgsnd(int pid, const void* buffer, size_t length) {
  refuse_in_root_ta(__func__);
  msg_connection* node = find_connection(pid);
  if (node == nullptr) {
    if (msgconnect(pid) != 0) {
      SECUREOS_LOG_ERR("msgconnect failed: errno %d\n", errno);
      return -1;
    }
    node = find_connection(pid);
  }
  if (node == nullptr) {
    SECUREOS_LOG_ERR("connection failed\n");
    errno = EINVAL;
    return -1;
  }
  long result;
  do {
    result = mq_send(node->fd, buffer, length);
  } while (result < 0 && errno == EINTR);
  if (result < 0) {
    SECUREOS_LOG_ERR("msgsnd failed ret:%ld errno:%d\n", result, errno);
    return -1;
  }
  return 0;
}

long msgrcv(int* pid, void* buffer, size_t size) {
  refuse_in_root_ta(__func__);
  if (g_ownQueue == -1) {
    SECUREOS_LOG_ERR("own mq was not set\n");
    errno = EEXIST;
    return -1;
  }
  if (pid == nullptr) {
    SECUREOS_LOG_ERR("Pid must be not NULL\n");
    errno = EINVAL;
    return -1;
  }
  // The sender also writes its id into bytes 4-7 of the message, but any process may write any
  // value there; the kernel's record of the sender is the one to answer to.
  uint32_t sender = 0;
  long length;
  do {
    length = mq_receive_from(g_ownQueue, buffer, size, &sender);
  } while (length < 0 && errno == EINTR);
  if (length < 0) {
    SECUREOS_LOG_ERR("mq_receive() failed errno:%d, buf: %p, size: %zu\n", errno, buffer, size);
    return -1;
  }
  *pid = static_cast<int>(sender);
  return length;
}

}  // namespace secureos
