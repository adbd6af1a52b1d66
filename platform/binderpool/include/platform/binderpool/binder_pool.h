// Host stand-in of the binder process and thread state. A daemon starts the pool and then joins it
// with its main thread for the rest of its life; here the pool has no driver to serve, so starting it
// does nothing and joining parks the calling thread until the process ends.
//
// Test seam: BINDER_STANDIN_JOURNAL names a file to which "startThreadPool" and "joinThreadPool"
// lines are appended as the calls happen, so a test can tell that start-up reached the pool.
#ifndef PLATFORM_BINDERPOOL_BINDER_POOL_H
#define PLATFORM_BINDERPOOL_BINDER_POOL_H

#include <memory>

namespace android {

// The process's binder state. self() hands out a strong reference, as the platform's does.
class ProcessState {
 public:
  static std::shared_ptr<ProcessState> self();
  void startThreadPool();
};

// The calling thread's binder state.
class IPCThreadState {
 public:
  static IPCThreadState* self();
  // Serves the pool on this thread; never returns here.
  void joinThreadPool(bool isMain = true);
};

}  // namespace android

#endif  // PLATFORM_BINDERPOOL_BINDER_POOL_H
