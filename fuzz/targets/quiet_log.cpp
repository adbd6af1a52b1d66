// Linked into every fuzz target: the log lines of rejected inputs are dropped rather than written. A
// run meets millions of them, and its output must stay readable (libFuzzer's own lines) and small.
#include "platform/log/platform_log.h"

namespace {

const bool g_quiet = [] {
  platform_log::setSink([](void*, int, const char*, const char*) {}, nullptr, platform_log::SinkMode::Replace);
  return true;
}();

}  // namespace
