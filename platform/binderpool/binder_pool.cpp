// The parked binder pool of binder_pool.h.
#include "platform/binderpool/binder_pool.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace android {
namespace {

// Appends a line to the file named by BINDER_STANDIN_JOURNAL; when the variable is unset or the
// file cannot be opened, the line is dropped silently. Closing the file on each call flushes the
// line, so the joinThreadPool entry is already written when its caller parks for good.
void journal(const char* line) {
  const char* path = std::getenv("BINDER_STANDIN_JOURNAL");
  if (path == nullptr) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line);
    std::fclose(f);
  }
}

}  // namespace

std::shared_ptr<ProcessState> ProcessState::self() {
  // A function-local static is built once, on the first call, even when several threads race to
  // it; it keeps one reference itself, so callers dropping theirs do not destroy the object.
  static const std::shared_ptr<ProcessState> instance = std::make_shared<ProcessState>();
  return instance;
}

void ProcessState::startThreadPool() { journal("startThreadPool"); }

IPCThreadState* IPCThreadState::self() {
  // One object per thread, destroyed when that thread exits, so the pointer must not be kept
  // beyond it or handed to another thread.
  static thread_local IPCThreadState state;
  return &state;
}

void IPCThreadState::joinThreadPool(bool /*isMain*/) {
  journal("joinThreadPool");
  // pause() returns after a signal handler has run, so the loop is needed to park the thread
  // again.
  for (;;) pause();
}

}  // namespace android
