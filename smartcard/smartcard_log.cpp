// Log helpers of the bridge: one tag for every line, and a hex dump of byte buffers for diagnostics.
#include "smartcard_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/log/platform_log.h"

extern "C" {

const char* szTag = "cardOvo";
int MaxLogVerbosity = 0;

void log_message(int priority, const char* format, ...) {
  va_list args;
  va_start(args, format);
  platform_log::vprint(priority, szTag, format, args);
  va_end(args);
}

namespace {
constexpr size_t kDumpBufferSize = 600;
// Where the "..." marker may start at the latest: it and its terminating zero end the buffer.
constexpr size_t kEllipsisLimit = kDumpBufferSize - 4;
char g_dumpBuffer[kDumpBufferSize];
}  // namespace

void log_byte_array(int priority, const unsigned char* data, int size) {
  if (size < 0 || data == nullptr) size = 0;
  int used = std::snprintf(g_dumpBuffer, kDumpBufferSize, "%d bytes: ", size);
  size_t pos = used > 0 ? static_cast<size_t>(used) : 0;
  for (int i = 0; i < size; ++i) {
    // Each byte takes 4 characters ("[xx]"); one that would run past the marker's place is dropped,
    // and the marker goes right behind the last byte shown so the line visibly ends cut short.
    if (pos + 4 > kEllipsisLimit) {
      std::memcpy(g_dumpBuffer + pos, "...", 4);
      break;
    }
    std::snprintf(g_dumpBuffer + pos, kDumpBufferSize - pos, "[%02x]", data[i]);
    pos += 4;
  }
  log_message(priority, "%s", g_dumpBuffer);
}

}  // extern "C"
