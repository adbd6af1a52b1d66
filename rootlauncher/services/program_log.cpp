// Program name buffer and console log lines.
#include "rootlauncher/services/program_log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "proc.h"
#include "syscalls.h"

namespace secureos {
namespace {

char g_programName[kProgramNameSize] = "UNKNOWN";
char g_logLine[kLogLineSize];

// Large enough for any version text the kernel writes (it writes a zero-terminated text).
constexpr size_t kVersionBufferSize = 128;

void write_console(const char* text) { sys_console_write(text, std::strlen(text)); }

}  // namespace

void set_program_name(const char* name) {
  std::strncpy(g_programName, name, kProgramNameSize);
  g_programName[kProgramNameSize - 1] = '\0';
}

const char* program_name() { return g_programName; }

void log_print(const char* level, const char* function, const char* format, ...) {
  // Callers log and then return with errno set for their own caller.
  int savedErrno = errno;
  if (std::strncmp(level, "ERR", 3) == 0) {
    char version[kVersionBufferSize] = {};
    if (proc_get_version(version) == 0) {
      version[sizeof version - 1] = '\0';
      console_printf("SECUREOS VERSION: %s\n", version);
    }
  }
  int prefix = std::snprintf(g_logLine, sizeof g_logLine, "%s: %s %s() pid=%d: ", level, g_programName, function,
                             sys_getpid());
  if (prefix >= 0 && static_cast<size_t>(prefix) < sizeof g_logLine) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_logLine + prefix, sizeof g_logLine - static_cast<size_t>(prefix), format, args);
    va_end(args);
  }
  write_console(g_logLine);
  errno = savedErrno;
}

void console_printf(const char* format, ...) {
  char text[kLogLineSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  write_console(text);
}

}  // namespace secureos
