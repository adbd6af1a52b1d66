// The dispatch thread: it builds the daemon's two lookup maps, then serves the event loop, so every
// socket read, request decoding and request handler runs on it.
#ifndef IMSBRIDGE_DAEMON_DISPATCH_THREAD_H
#define IMSBRIDGE_DAEMON_DISPATCH_THREAD_H

namespace telbridged {

// Starts the detached dispatch thread and returns once it has built the maps and initialised the
// loop. Logs and returns at once when the thread cannot be created.
void ImsStartEventLoop();
// True once the dispatch thread has announced that it runs.
bool ImsEventLoopStarted();
// The thread's body. Returns only when the loop cannot be set up; a failing loop kills the
// process group.
void* ImsDispatchThread(void* arg);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_DISPATCH_THREAD_H
