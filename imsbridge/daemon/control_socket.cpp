// The client connection of control_socket.h. The dispatch thread owns the connection's descriptor
// and reader; writers on other threads see the descriptor only through the copy that the write mutex
// guards, so a takeover or a close never leaves a writer with a stale or reused descriptor.
#include "control_socket.h"

#include <cutils/record_stream.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "event_loop.h"
#include "ims_log.h"
#include "request_dispatch.h"

namespace telbridged {
namespace {

int g_listenFd = -1;
// The dispatch thread's view of the connection.
int g_clientFd = -1;
RecordStream* g_reader = nullptr;
imsEvent g_commandEvent = {nullptr, nullptr, -1, -1, false, {0, 0}, nullptr, nullptr};

// The writers' view: the same descriptor, or -1 once the connection has failed for writing.
pthread_mutex_t ImsWriteMutex = PTHREAD_MUTEX_INITIALIZER;
int g_writeFd = -1;

int64_t nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Ends the connection and the daemon: the client is the daemon's only reason to run, and init
// restarts it with a fresh socket.
[[noreturn]] void onCommandsSocketClosed() {
  pthread_mutex_lock(&ImsWriteMutex);
  g_writeFd = -1;
  pthread_mutex_unlock(&ImsWriteMutex);
  close(g_clientFd);
  g_clientFd = -1;
  ImsEventDel(&g_commandEvent);
  record_stream_free(g_reader);
  g_reader = nullptr;
  IMS_LOGE("OnCommandsSocketClosed: reset telbridged");
  close(g_listenFd);
  exit(-1);
}

}  // namespace

void ImsSetListeningSocket(int fd) { g_listenFd = fd; }

void ImsAcceptCallback(int /*fd*/, short /*events*/, void* /*param*/) {
  sockaddr_un peer;
  socklen_t peerLength = sizeof peer;
  int fd = accept(g_listenFd, reinterpret_cast<sockaddr*>(&peer), &peerLength);
  if (fd < 0) {
    IMS_LOGE("Error on accept() errno: %d", errno);
    return;
  }
  if (fd >= FD_SETSIZE) {
    // select could not watch it; the client sees the close and may connect again.
    IMS_LOGE("Error on accept(): descriptor %d out of range", fd);
    close(fd);
    return;
  }
  errno = 0;
  if (fcntl(fd, F_SETFL, O_NONBLOCK) < 0) IMS_LOGE("Error setting O_NONBLOCK errno: %d", errno);
  IMS_LOGV("new connection");

  // A new client takes over: the earlier one is neither read nor written again, so it is closed
  // rather than left open behind the daemon's back. Disarming its watch also keeps it from firing
  // in this wake-up when its input arrived together with the new connection: its reader is freed
  // below.
  ImsEventDel(&g_commandEvent);
  pthread_mutex_lock(&ImsWriteMutex);
  g_writeFd = fd;
  pthread_mutex_unlock(&ImsWriteMutex);
  if (g_reader != nullptr) record_stream_free(g_reader);
  if (g_clientFd >= 0) close(g_clientFd);
  g_clientFd = fd;
  g_reader = record_stream_new(fd, kMaxRecordBytes);

  ImsEventSet(&g_commandEvent, fd, true, ImsCommandSocketCallback, g_reader);
  ImsEventAdd(&g_commandEvent);
  ImsTriggerEventLoop();
}

void ImsCommandSocketCallback(int /*fd*/, short /*events*/, void* param) {
  auto* reader = static_cast<RecordStream*>(param);
  for (;;) {
    void* record = nullptr;
    size_t length = 0;
    int result = record_stream_get_next(reader, &record, &length);
    if (result == 0 && record != nullptr) {
      ImsProcessRequestRecord(record, static_cast<int>(length));
      continue;
    }
    if (result == 0) {
      IMS_LOGV("EOS. Closing command socket");
      onCommandsSocketClosed();
    }
    if (errno == EAGAIN || errno == EINTR) return;
    // Includes a record longer than the reader's limit (EFBIG): the stream cannot resynchronise.
    IMS_LOGE("Error on reading command socket errno: %d", errno);
    onCommandsSocketClosed();
  }
}

int ImsWriteToClient(const void* data, unsigned length) {
  pthread_mutex_lock(&ImsWriteMutex);
  const int fd = g_writeFd;
  if (fd < 0) {
    pthread_mutex_unlock(&ImsWriteMutex);
    return -1;
  }
  if (length > kMaxFrameBytes) {
    pthread_mutex_unlock(&ImsWriteMutex);
    IMS_LOGE("IMS: packet larger than %u (%u)", kMaxFrameBytes, length);
    return -1;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  unsigned written = 0;
  // When the client last took bytes, read from the clock only once the socket is full (-1 until
  // then): a frame that goes out at once never needs it.
  int64_t lastProgress = -1;
  while (written < length) {
    ssize_t n = send(fd, bytes + written, length - written, MSG_NOSIGNAL);
    if (n > 0) {
      written += static_cast<unsigned>(n);
      lastProgress = -1;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // Wait for room, but not forever: every other writer queues behind this mutex, so a client
      // that stopped reading would otherwise hold the stack's threads indefinitely.
      if (lastProgress < 0) lastProgress = nowMs();
      int64_t left = lastProgress + kWriteStallMs - nowMs();
      if (left > 0) {
        pollfd p = {fd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left));
        continue;
      }
      errno = ETIMEDOUT;
    }
    IMS_LOGE("IMS Response: unexpected error on write errno: %d", errno);
    // Only the dispatch thread closes the descriptor (it may be reading it right now); shutting it
    // down makes that thread see the end of the stream and take the close path.
    shutdown(fd, SHUT_RDWR);
    g_writeFd = -1;
    pthread_mutex_unlock(&ImsWriteMutex);
    return -1;
  }
  pthread_mutex_unlock(&ImsWriteMutex);
  return 0;
}

}  // namespace telbridged
