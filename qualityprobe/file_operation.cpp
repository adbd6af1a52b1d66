// Opening the file to estimate, and a strtok-style tokenizer kept for the library's callers.
#include "file_operation.h"

#include <cstdio>
#include <cstring>

#include "log/platform_log.h"
#include "qualityprobe.h"

namespace {
// Holds the "failed to open" message; the message is cut to fit.
char str1[1000];
}  // namespace

int process_file(const char* file_name) {
  FILE* file = std::fopen(file_name, "rb");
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
