// The daemon's log lines: every one goes to the Android log under the tag "[IMS6.0]" through the
// platform's log seam, so tests see exact lines at every priority. A verbose or debug line that
// nobody would see (the host's liblog drops both priorities) costs one test: its arguments are not
// even evaluated, let alone formatted or written.
#ifndef IMSBRIDGE_DAEMON_IMS_LOG_H
#define IMSBRIDGE_DAEMON_IMS_LOG_H

#include "platform/log/platform_log.h"

namespace telbridged {
inline constexpr const char kLogTag[] = "[IMS6.0]";
}

#define IMS_LOG_IF_LOGGABLE(priority, ...)                                                   \
  do {                                                                                       \
    if (::platform_log::isLoggable(priority, ::telbridged::kLogTag))                         \
      ::platform_log::print(priority, ::telbridged::kLogTag, __VA_ARGS__);                   \
  } while (0)

#define IMS_LOGV(...) IMS_LOG_IF_LOGGABLE(ANDROID_LOG_VERBOSE, __VA_ARGS__)
#define IMS_LOGD(...) IMS_LOG_IF_LOGGABLE(ANDROID_LOG_DEBUG, __VA_ARGS__)
#define IMS_LOGI(...) ::platform_log::print(ANDROID_LOG_INFO, ::telbridged::kLogTag, __VA_ARGS__)
#define IMS_LOGE(...) ::platform_log::print(ANDROID_LOG_ERROR, ::telbridged::kLogTag, __VA_ARGS__)

#endif  // IMSBRIDGE_DAEMON_IMS_LOG_H
