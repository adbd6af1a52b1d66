// The built-in answers of the "sys://proc" device and the test handler that may replace them.
#include "platform/teekernel/proc_device.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/teekernel/host_config.h"

namespace teekernel {
namespace {

// Answers control commands for the process-information device, through an installed handler if
// there is one and through the built-in answers otherwise. procControl makes that choice anew on
// each call. The mutex keeps handler and context a matching pair, as they are set together and
// read together.
std::mutex g_mutex;
ProcHandler g_handler = nullptr;
void* g_context = nullptr;

}  // namespace

void setProcHandler(ProcHandler handler, void* context) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_handler = handler;
  g_context = context;
}

long defaultProcControl(uint32_t command, uintptr_t argument) {
  switch (command) {
    case kProcCommandVersion: {
      if (argument == 0) return -EFAULT;
      std::string text = versionText();
      // One byte is kept back for the terminator, so a text of 80 bytes is cut to 63.
      size_t length = std::min(text.size(), kVersionTextMax - 1);
      char* out = reinterpret_cast<char*>(argument);
      std::memcpy(out, text.data(), length);
      out[length] = '\0';
      return 0;
    }
    case kProcCommandRegionCount:
      if (argument == 0) return -EFAULT;
      *reinterpret_cast<uint32_t*>(argument) = 0;
      return 0;
    case kProcCommandRegionInfo:
      return -EINVAL;  // there are no regions to describe
    default:
      return -ENOSYS;
  }
}

long procControl(uint32_t command, uintptr_t argument) {
  ProcHandler handler;
  void* context;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handler = g_handler;
    context = g_context;
  }
  // Called after the lock is released, so a handler may itself call setProcHandler or procControl
  // without deadlock.
  return handler != nullptr ? handler(context, command, argument) : defaultProcControl(command, argument);
}

}  // namespace teekernel
