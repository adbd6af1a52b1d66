// Forwards log records to liblog and shows them to a test observer when one is installed.
#include "log/platform_log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform_log {
namespace {

std::mutex g_sinkMutex;
Sink g_sink = nullptr;
void* g_sinkContext = nullptr;

void capture(int priority, const char* tag, const char* message) {
  {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink != nullptr) g_sink(g_sinkContext, priority, tag, message);
  }
  const char* path = std::getenv("PLATFORM_LOG_CAPTURE");
  if (path == nullptr || *path == '\0') return;
  // One fopen per record keeps lines from several processes whole (O_APPEND) and needs no state.
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%c/%s: %s\n", priorityLetter(priority), tag, message);
    std::fclose(f);
  }
}

}  // namespace

char priorityLetter(int priority) {
  switch (priority) {
    case ANDROID_LOG_VERBOSE: return 'V';
    case ANDROID_LOG_DEBUG: return 'D';
    case ANDROID_LOG_INFO: return 'I';
    case ANDROID_LOG_WARN: return 'W';
    case ANDROID_LOG_ERROR: return 'E';
    case ANDROID_LOG_FATAL: return 'F';
    default: return '?';
  }
}

int write(int priority, const char* tag, const char* message) {
  if (tag == nullptr) tag = "";
  if (message == nullptr) message = "";
  capture(priority, tag, message);
  return __android_log_write(priority, tag, message);
}

int vprint(int priority, const char* tag, const char* format, va_list args) {
  // liblog truncates a record at its own maximum payload; 4068 bytes matches that limit.
  char buffer[4068];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  return write(priority, tag, buffer);
}

int print(int priority, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = vprint(priority, tag, format, args);
  va_end(args);
  return result;
}

void setSink(Sink sink, void* context) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = sink;
  g_sinkContext = context;
}

}  // namespace platform_log
