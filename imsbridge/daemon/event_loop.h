// The dispatch thread's select loop: up to eight watched descriptors, each with a callback that runs
// on the loop's thread. Other threads arm and disarm watches and wake the loop through a pipe so it
// takes up the changed set.
#ifndef IMSBRIDGE_DAEMON_EVENT_LOOP_H
#define IMSBRIDGE_DAEMON_EVENT_LOOP_H

#include <sys/time.h>

namespace telbridged {

using ImsEventCallback = void (*)(int fd, short events, void* param);

// One watch. Every watch of the daemon is a static record owned by whoever arms it.
struct imsEvent {
  imsEvent* next;    // pending-list links; null when not pending
  imsEvent* prev;
  int fd;
  int index;         // slot in the watch table, -1 when not armed
  bool persist;      // stays armed after it fires
  timeval timeout;   // always zero: the daemon arms no timed watches
  ImsEventCallback func;
  void* param;
};

// The limit of armed watches.
inline constexpr int kMaxWatches = 8;

// Initialises the loop state; once, on the loop's thread, before any other call.
void ImsEventInit();
// Prepares a record (does not arm it) and makes fd non-blocking. A record found ready but not yet
// called is taken off the pending list first, so it never fires with what it held before.
void ImsEventSet(imsEvent* ev, int fd, bool persist, ImsEventCallback func, void* param);
// Arms a record in the lowest free slot; a ninth watch, or a descriptor select cannot hold, is not
// armed. Any thread.
void ImsEventAdd(imsEvent* ev);
// Disarms a record; one that is not armed is left alone. A disarmed record found ready but not yet
// called does not fire. Any thread.
void ImsEventDel(imsEvent* ev);
// Runs the loop on the calling thread. Returns only when select fails (errno tells why).
void ImsEventLoop();
// Wakes the loop so that it rebuilds its descriptor set. Writes nothing on the loop's own thread.
void ImsTriggerEventLoop();
// Sets up the wake pipe and arms its watch. False, with the failing call and errno logged, when
// that fails.
bool ImsEventArmWakePipe();
// Marks the calling thread as the loop's thread.
void ImsEventSetLoopThread();

// What tests read of the loop state.
int ImsEventNfds();
int ImsEventArmedCount();

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_EVENT_LOOP_H
