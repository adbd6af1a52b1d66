// Start-up steps of startup.h.
#include "startup.h"

#include <cutils/multiuser.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control_socket.h"
#include "dispatch_thread.h"
#include "event_loop.h"
#include "ims_log.h"
#include "platform/imsstack/orq_ims.h"
#include "stack_callbacks.h"
#include "platform/sysprop/properties.h"

namespace telbridged {
namespace {

OrqIms* g_stack = nullptr;
int g_registered = 0;
imsEvent g_listenEvent;

bool setCapabilities(uint32_t mask) {
  // The 64-bit interface with the upper words zero: the same set as the first (32-bit) interface
  // gives, without the kernel's legacy-interface path.
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  data[0].effective = mask;
  data[0].permitted = mask;
  data[0].inheritable = 0;
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

OrqIms* ImsStack() { return g_stack != nullptr ? g_stack : OrqIms::GetInstance(); }

void SwitchUser() {
  // Only a daemon that started with root rights has anything to give up; one started without them
  // cannot change its identity and runs on as what it is.
  const bool privileged = getuid() == 0 || geteuid() == 0;
  // The capabilities must survive the change of user id.
  if (prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) < 0) IMS_LOGE("prctl(PR_SET_KEEPCAPS) failed errno: %d", errno);

  char value[PROPERTY_VALUE_MAX];
  property_get("sys.ims.current_uid", value, "0");
  const int user = atoi(value);
  const uid_t uid = multiuser_get_uid(static_cast<userid_t>(user), kSystemAppId);

  if (uid == 0 || setuid(uid) != 0 || getuid() != uid || geteuid() != uid) {
    IMS_LOGE("Failed to switch to uid %u errno: %d", static_cast<unsigned>(uid), errno);
    if (privileged) exit(-1);
  }
  if (!setCapabilities(kKeptCapabilities)) {
    IMS_LOGE("Failed to set capabilities errno: %d", errno);
    if (privileged) exit(-1);
  }
  (void)prctl(PR_SET_KEEPCAPS, 0, 0, 0, 0);  // nothing later changes the uid again
}

int ImsSocketFromEnvironment(const char* name) {
  char key[64];
  std::snprintf(key, sizeof key, "ANDROID_SOCKET_%s", name);
  const char* text = std::getenv(key);
  if (text == nullptr || *text == '\0') return -1;
  errno = 0;
  char* end = nullptr;
  long fd = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || fd < 0 || fd >= FD_SETSIZE) return -1;
  if (fcntl(static_cast<int>(fd), F_GETFD) < 0) return -1;
  return static_cast<int>(fd);
}

void ImsRegister() {
  if (g_registered > 0) {
    IMS_LOGE("ImsRegister has been called more than once.");
    IMS_LOGE("Subsequent call ignored");
    return;
  }
  g_stack = OrqIms::GetInstance();
  if (g_stack->Init(&ImsEnvCallbacks) < 0) {
    IMS_LOGE("Ims Stack init failed");
    exit(-1);
  }
  g_registered = 1;
  if (!ImsEventLoopStarted()) ImsStartEventLoop();  // a second try when the first one failed

  const int fd = ImsSocketFromEnvironment("telbridged");
  if (fd < 0) {
    IMS_LOGE("Failed to get socket");
    exit(-1);
  }
  const int result = listen(fd, 4);
  if (result < 0) {
    IMS_LOGE("Failed to listen on control socket '%d':%s", fd, strerror(errno));
    exit(-1);
  }
  ImsSetListeningSocket(fd);
  ImsEventSet(&g_listenEvent, fd, true, ImsAcceptCallback, nullptr);
  ImsEventAdd(&g_listenEvent);
  ImsTriggerEventLoop();
}

}  // namespace telbridged
