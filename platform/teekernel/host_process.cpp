// Process start-up and own queues for host programs that play secure-OS processes.
#include "platform/teekernel/host_process.h"

#include <fcntl.h>
#include <mqueue.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/teekernel/host_config.h"
#include "platform/teekernel/queue_envelope.h"

namespace teekernel {

int createOwnQueue(int pid) {
  mq_attr attributes = queueAttributes();
  mqd_t q = mq_open(ownQueueHostName(pid).c_str(), O_CREAT | O_RDWR, 0600, &attributes);
  if (q == static_cast<mqd_t>(-1)) return -errno;
  mq_close(q);
  return 0;
}

void removeOwnQueue(int pid) { mq_unlink(ownQueueHostName(pid).c_str()); }

pid_t launchProcess(const char* program, char* const argv[]) {
  // The child reports on a close-on-exec pipe: end of file means its queue exists and the program
  // runs, so a message sent after this returns finds the queue; an error number means it failed.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (pid == 0) {
    close(report[0]);
    int result = createOwnQueue(currentPid());
    if (result == 0) {
      execv(program, argv);
      result = -errno;
    }
    int error = -result;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  ssize_t n;
  do {
    n = read(report[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n > 0) {
    waitpid(pid, nullptr, 0);
    removeOwnQueue(pid);
    errno = error;
    return -1;
  }
  return pid;
}

long receiveOnOwnQueue(void* buffer, size_t size, uint32_t* sender, int timeoutMs) {
  mqd_t q = mq_open(ownQueueHostName(currentPid()).c_str(), O_RDONLY);
  if (q == static_cast<mqd_t>(-1)) return -errno;
  long result = receiveEnvelope(q, buffer, size, sender, timeoutMs);
  mq_close(q);
  return result;
}

}  // namespace teekernel
