// Console and event journal of the host stand-in kernel. Each write opens the file in append mode, so
// lines from several processes stay whole and no state is kept.
#include "platform/teekernel/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace teekernel {
namespace {

void appendTo(const char* path, const char* text, size_t length) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  while (length > 0) {
    ssize_t n = write(fd, text, length);
    if (n <= 0) break;
    text += n;
    length -= static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace

void writeConsole(const char* text, size_t length) {
  const char* path = std::getenv("TEEKERNEL_CONSOLE");
  if (path != nullptr && *path != '\0') {
    appendTo(path, text, length);
  } else {
    // Best effort, like a serial console: a failed write is not the caller's error.
    ssize_t ignored = write(STDERR_FILENO, text, length);
    (void)ignored;
  }
}

void journal(const char* format, ...) {
  const char* path = std::getenv("TEEKERNEL_JOURNAL");
  if (path == nullptr || *path == '\0') return;
  char line[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line - 1, format, args);
  va_end(args);
  if (n < 0) return;
  size_t length = std::strlen(line);
  line[length++] = '\n';
  appendTo(path, line, length);
}

int countJournalLines(const char* prefix) {
  const char* path = std::getenv("TEEKERNEL_JOURNAL");
  if (path == nullptr || *path == '\0') return 0;
  FILE* f = std::fopen(path, "re");
  if (f == nullptr) return 0;
  int count = 0;
  char line[512];
  bool atLineStart = true;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (atLineStart && std::strncmp(line, prefix, std::strlen(prefix)) == 0) ++count;
    atLineStart = std::strchr(line, '\n') != nullptr;
  }
  std::fclose(f);
  return count;
}

}  // namespace teekernel
