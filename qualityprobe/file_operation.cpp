// Opening the file to estimate, and a strtok-style tokenizer kept for the library's callers.
#include "qualityprobe/file_operation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/log/platform_log.h"
#include "qualityprobe/qualityprobe.h"

namespace {
// Holds the "failed to open" message; the message is cut to fit.
char str1[1000];

// Opens a regular file for reading. The path comes from the caller and may name a FIFO, which would
// block the open (and the caller's thread) until a writer appears, or a device that never ends: the
// open does not wait, and anything but a regular file counts as a file that cannot be opened.
FILE* open_regular_file(const char* file_name) {
  const int fd = open(file_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return nullptr;
  }
  FILE* file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
}

}  // namespace

int process_file(const char* file_name) {
  FILE* file = open_regular_file(file_name);
  if (file == nullptr) {
    std::snprintf(str1, sizeof str1, "ERROR: failed to open %s", file_name);
    platform_log::write(ANDROID_LOG_ERROR, __FILE__, str1);
    return 1;
  }
  const int result = Extract_JPEG_QT_Process(file);
  std::fclose(file);
  return result;
}

char* extract_token(char* text, const char* separators) {
  thread_local char* next = nullptr;
  char* start = text != nullptr ? text : next;
  if (start == nullptr) return nullptr;
  start += std::strspn(start, separators);
  if (*start == '\0') {
    next = nullptr;
    return nullptr;
  }
  char* end = start + std::strcspn(start, separators);
  if (*end == '\0') {
    next = nullptr;
  } else {
    *end = '\0';
    next = end + 1;
  }
  return start;
}
