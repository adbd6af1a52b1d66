// telbridged: bridges the handset's IMS framework, its one client on the control socket, to the IMS
// protocol stack. The main thread starts everything and then serves the binder thread pool.
#include "platform/binderpool/binder_pool.h"
#include "dispatch_thread.h"
#include "startup.h"

int main() {
  telbridged::SwitchUser();
  telbridged::ImsStartEventLoop();
  telbridged::ImsRegister();
  android::ProcessState::self()->startThreadPool();
  android::IPCThreadState::self()->joinThreadPool(true);
  return 0;
}
