// The select loop of event_loop.h. The watch table, the read set, nfds and the pending list's links
// change only under the loop lock; callbacks run without it, so they may arm and disarm watches.
//
// A callback may disarm or re-prepare a watch that is still waiting on the pending list behind it
// (a new client taking over while the old one has input pending). Such a record leaves the list at
// once, and the loop takes each next record from the list's head only after the callback before it
// has returned, so it never follows a link or calls a parameter that a callback has replaced.
#include "event_loop.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/select.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "ims_log.h"

namespace telbridged {
namespace {

pthread_mutex_t g_listMutex = PTHREAD_MUTEX_INITIALIZER;
imsEvent* g_watchTable[kMaxWatches];
fd_set g_readFds;
int g_nfds = 0;
imsEvent g_pendingList;
int g_wakeReadFd = -1;
std::atomic<int> g_wakeWriteFd{-1};
imsEvent g_wakeEvent;

pthread_t g_loopThread;
std::atomic<bool> g_loopThreadKnown{false};

// Appends ev at the tail of the pending list (loop lock held).
void addToList(imsEvent* ev, imsEvent* list) {
  ev->next = list;
  ev->prev = list->prev;
  ev->prev->next = ev;
  list->prev = ev;
}

void removeFromList(imsEvent* ev) {
  ev->next->prev = ev->prev;
  ev->prev->next = ev->next;
  ev->next = nullptr;
  ev->prev = nullptr;
}

// Takes ev off the pending list if it is there (loop lock held). The list is searched rather than
// ev's links trusted: a record that was never prepared may hold anything in them.
void dropFromPending(imsEvent* ev) {
  for (imsEvent* p = g_pendingList.next; p != &g_pendingList && p != nullptr; p = p->next) {
    if (p == ev) {
      removeFromList(ev);
      return;
    }
  }
}

void ImsEventRecomputeNfds() {
  int highest = 0;  // nothing armed still leaves nfds at 1
  for (imsEvent* ev : g_watchTable)
    if (ev != nullptr && ev->fd > highest) highest = ev->fd;
  g_nfds = highest + 1;
}

// Disarms the watch in slot index (loop lock held).
void removeWatch(imsEvent* ev, int index) {
  g_watchTable[index] = nullptr;
  ev->index = -1;
  FD_CLR(ev->fd, &g_readFds);
  if (ev->fd + 1 == g_nfds) ImsEventRecomputeNfds();
}

void processWakeupCallback(int fd, short /*events*/, void* /*param*/) {
  IMS_LOGV("ProcessWakeupCallback");
  char drain[16];
  for (;;) {
    ssize_t n = read(fd, drain, sizeof drain);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    break;  // 0, or EAGAIN once the non-blocking pipe is empty
  }
}

}  // namespace

void ImsEventSetLoopThread() {
  g_loopThread = pthread_self();
  g_loopThreadKnown = true;
}

void ImsEventInit() {
  pthread_mutex_lock(&g_listMutex);
  FD_ZERO(&g_readFds);
  g_nfds = 0;
  std::memset(&g_pendingList, 0, sizeof g_pendingList);
  g_pendingList.next = &g_pendingList;
  g_pendingList.prev = &g_pendingList;
  g_pendingList.fd = -1;
  for (imsEvent*& slot : g_watchTable) slot = nullptr;
  pthread_mutex_unlock(&g_listMutex);
}

void ImsEventSet(imsEvent* ev, int fd, bool persist, ImsEventCallback func, void* param) {
  // A record re-prepared while it waits to fire must not fire with what it held before.
  pthread_mutex_lock(&g_listMutex);
  dropFromPending(ev);
  pthread_mutex_unlock(&g_listMutex);
  std::memset(ev, 0, sizeof *ev);
  ev->fd = fd;
  ev->index = -1;
  ev->persist = persist;
  ev->func = func;
  ev->param = param;
  // Every watched descriptor is read until EAGAIN, so it must not block. A failure shows up as a
  // blocking read later; nothing better can be done here.
  (void)fcntl(fd, F_SETFL, O_NONBLOCK);
}

void ImsEventAdd(imsEvent* ev) {
  // select cannot watch a descriptor outside its set; arming one would write past the fd_set.
  if (ev->fd < 0 || ev->fd >= FD_SETSIZE) {
    IMS_LOGE("imsEvent: descriptor %d cannot be watched", ev->fd);
    return;
  }
  pthread_mutex_lock(&g_listMutex);
  for (int i = 0; i < kMaxWatches; ++i) {
    if (g_watchTable[i] == nullptr) {
      g_watchTable[i] = ev;
      ev->index = i;
      FD_SET(ev->fd, &g_readFds);
      if (ev->fd >= g_nfds) g_nfds = ev->fd + 1;
      break;
    }
  }
  pthread_mutex_unlock(&g_listMutex);
}

void ImsEventDel(imsEvent* ev) {
  pthread_mutex_lock(&g_listMutex);
  if (ev->index >= 0 && ev->index < kMaxWatches && g_watchTable[ev->index] == ev)
    removeWatch(ev, ev->index);
  // A disarmed watch does not fire, even when it was found ready before it was disarmed.
  dropFromPending(ev);
  pthread_mutex_unlock(&g_listMutex);
}

void ImsEventLoop() {
  for (;;) {
    pthread_mutex_lock(&g_listMutex);
    fd_set readFds = g_readFds;
    int nfds = g_nfds;
    pthread_mutex_unlock(&g_listMutex);

    int ready = select(nfds, &readFds, nullptr, nullptr, nullptr);
    IMS_LOGE("ImsEventLoop: select (%d)", ready);
    if (ready < 0) {
      if (errno == EINTR) continue;
      IMS_LOGE("imsEvent: select error (%d)", errno);
      return;
    }

    pthread_mutex_lock(&g_listMutex);
    for (int i = 0; i < kMaxWatches && ready > 0; ++i) {
      imsEvent* ev = g_watchTable[i];
      if (ev != nullptr && FD_ISSET(ev->fd, &readFds)) {
        addToList(ev, &g_pendingList);
        if (!ev->persist) removeWatch(ev, i);
        --ready;
      }
    }
    pthread_mutex_unlock(&g_listMutex);

    for (;;) {
      pthread_mutex_lock(&g_listMutex);
      imsEvent* ev = g_pendingList.next;
      if (ev == &g_pendingList) {
        pthread_mutex_unlock(&g_listMutex);
        break;
      }
      removeFromList(ev);
      const int fd = ev->fd;
      const ImsEventCallback func = ev->func;
      void* const param = ev->param;
      pthread_mutex_unlock(&g_listMutex);
      func(fd, 0, param);
    }
  }
}

void ImsTriggerEventLoop() {
  if (g_loopThreadKnown && pthread_equal(pthread_self(), g_loopThread)) return;
  const int fd = g_wakeWriteFd;
  if (fd < 0) return;
  ssize_t n;
  do {
    n = write(fd, " ", 1);
  } while (n < 0 && errno == EINTR);
  // Any other failure is ignored: the loop takes up the new set at its next wake-up anyway.
}

bool ImsEventArmWakePipe() {
  int fds[2];
  if (pipe(fds) < 0) {
    IMS_LOGE("Error in pipe() errno: %d", errno);
    return false;
  }
  g_wakeReadFd = fds[0];
  g_wakeWriteFd = fds[1];
  if (fcntl(g_wakeReadFd, F_SETFL, O_NONBLOCK) < 0) {
    IMS_LOGE("Error setting O_NONBLOCK errno: %d", errno);
    return false;
  }
  ImsEventSet(&g_wakeEvent, g_wakeReadFd, true, processWakeupCallback, nullptr);
  ImsEventAdd(&g_wakeEvent);
  ImsTriggerEventLoop();
  return true;
}

int ImsEventNfds() {
  pthread_mutex_lock(&g_listMutex);
  int nfds = g_nfds;
  pthread_mutex_unlock(&g_listMutex);
  return nfds;
}

int ImsEventArmedCount() {
  pthread_mutex_lock(&g_listMutex);
  int count = 0;
  for (imsEvent* ev : g_watchTable) count += ev != nullptr;
  pthread_mutex_unlock(&g_listMutex);
  return count;
}

}  // namespace telbridged
