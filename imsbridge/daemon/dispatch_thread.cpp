// Start-up handshake and body of the dispatch thread (dispatch_thread.h).
#include "dispatch_thread.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>

#include "event_loop.h"
#include "ims_log.h"
#include "request_dispatch.h"
#include "stack_callbacks.h"

namespace telbridged {
namespace {

pthread_mutex_t g_startMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_startCond = PTHREAD_COND_INITIALIZER;
int g_started = 0;
pthread_t g_dispatchThread;

}  // namespace

void* ImsDispatchThread(void* /*arg*/) {
  ImsEventSetLoopThread();
  // The maps are written only here, before the main thread is released; afterwards every thread
  // reads them without a lock.
  BuildCommandMap();
  BuildNotifyMap();
  ImsEventInit();

  pthread_mutex_lock(&g_startMutex);
  g_started = 1;
  pthread_cond_broadcast(&g_startCond);
  pthread_mutex_unlock(&g_startMutex);

  if (!ImsEventArmWakePipe()) return nullptr;
  ImsEventLoop();
  IMS_LOGE("Error in eventLoopBase errno: %d", errno);
  // The loop cannot be trusted any more; the supervisor restarts the whole group.
  kill(0, SIGKILL);
  return nullptr;
}

void ImsStartEventLoop() {
  pthread_mutex_lock(&g_startMutex);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  int result = pthread_create(&g_dispatchThread, &attr, ImsDispatchThread, nullptr);
  pthread_attr_destroy(&attr);
  if (result != 0) {
    IMS_LOGE("Failed to create dispatch thread errno: %d", result);
    pthread_mutex_unlock(&g_startMutex);
    return;
  }
  while (g_started == 0) pthread_cond_wait(&g_startCond, &g_startMutex);
  pthread_mutex_unlock(&g_startMutex);
}

bool ImsEventLoopStarted() {
  pthread_mutex_lock(&g_startMutex);
  bool started = g_started != 0;
  pthread_mutex_unlock(&g_startMutex);
  return started;
}

}  // namespace telbridged
