// Logging of the provisioning program: every line goes to the Android log under one tag, at ERROR
// unless it is marked as INFO. Macros keep the compiler's printf format checks.
#ifndef HWADDRINIT_HWADDRINIT_LOG_H
#define HWADDRINIT_HWADDRINIT_LOG_H

#include "platform/log/platform_log.h"
#include "paths.h"

#define HWADDRINIT_LOGE(...) ::platform_log::print(ANDROID_LOG_ERROR, ::hwaddrinit::kLogTag, __VA_ARGS__)
#define HWADDRINIT_LOGI(...) ::platform_log::print(ANDROID_LOG_INFO, ::hwaddrinit::kLogTag, __VA_ARGS__)

#endif  // HWADDRINIT_HWADDRINIT_LOG_H
