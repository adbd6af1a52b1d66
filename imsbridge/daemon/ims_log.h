// The daemon's log lines: every one goes to the Android log under the tag "[IMS6.0]" through the
// platform's log seam, so tests see exact lines at every priority.
#ifndef IMSBRIDGE_DAEMON_IMS_LOG_H
#define IMSBRIDGE_DAEMON_IMS_LOG_H

#include "log/platform_log.h"

namespace telbridged {
inline constexpr const char kLogTag[] = "[IMS6.0]";
}

#define IMS_LOGV(...) ::platform_log::print(ANDROID_LOG_VERBOSE, ::telbridged::kLogTag, __VA_ARGS__)
#define IMS_LOGD(...) ::platform_log::print(ANDROID_LOG_DEBUG, ::telbridged::kLogTag, __VA_ARGS__)
#define IMS_LOGI(...) ::platform_log::print(ANDROID_LOG_INFO, ::telbridged::kLogTag, __VA_ARGS__)
#define IMS_LOGE(...) ::platform_log::print(ANDROID_LOG_ERROR, ::telbridged::kLogTag, __VA_ARGS__)

#endif  // IMSBRIDGE_DAEMON_IMS_LOG_H
