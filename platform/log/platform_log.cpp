// Forwards log records to liblog (on the host: writes the line liblog's host writer would) and shows
// them to a test observer when one is installed.
#include "platform/log/platform_log.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace platform_log {
namespace {

std::mutex g_sinkMutex;
Sink g_sink = nullptr;
void* g_sinkContext = nullptr;
std::atomic<bool> g_sinkInstalled{false};
std::atomic<bool> g_sinkReplaces{false};

const char* capturePath() {
  const char* path = std::getenv("PLATFORM_LOG_CAPTURE");
  return path != nullptr && *path != '\0' ? path : nullptr;
}

#if !defined(__ANDROID__)
// The host writer: liblog's standard-error line, byte for byte. The ids are the kernel's, asked once:
// the process id again in a forked child, the thread id once per thread. The time stamp is formatted
// once a second per thread. Returns 1 once the line is written, as liblog does.
std::atomic<int> g_pid{0};
thread_local int t_tid = 0;

void forgetIdsInChild() {
  g_pid = 0;
  t_tid = 0;  // the child's one thread is the one that forked
}

int hostWrite(int priority, const char* tag, const char* message) {
  static const bool forkHandled = pthread_atfork(nullptr, nullptr, forgetIdsInChild) == 0;
  (void)forkHandled;
  static const char kLetters[] = "XXVDIWEF";  // liblog's table, by priority
  const char letter = priority >= 0 && priority < static_cast<int>(sizeof kLetters) - 1 ? kLetters[priority] : '?';
  int pid = g_pid.load(std::memory_order_relaxed);
  if (pid == 0) g_pid = pid = static_cast<int>(getpid());
  if (t_tid == 0) t_tid = static_cast<int>(syscall(__NR_gettid));
  thread_local time_t stampSecond = -1;
  thread_local char stamp[32];
  const time_t now = time(nullptr);
  if (now != stampSecond) {
    tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%m-%d %H:%M:%S", &local);
    stampSecond = now;
  }
  const uint64_t tid = static_cast<uint64_t>(t_tid);
  char line[4608];
  int length = std::snprintf(line, sizeof line, "%s %c %s %5d %5" PRIu64 " %s\n", tag, letter, stamp, pid, tid, message);
  if (length < 0) return -EINVAL;
  std::string large;
  const char* text = line;
  if (static_cast<size_t>(length) >= sizeof line) {
    large.resize(static_cast<size_t>(length) + 1);
    std::snprintf(large.data(), large.size(), "%s %c %s %5d %5" PRIu64 " %s\n", tag, letter, stamp, pid, tid, message);
    text = large.data();
  }
  for (size_t done = 0; done < static_cast<size_t>(length);) {
    const ssize_t n = ::write(STDERR_FILENO, text + done, static_cast<size_t>(length) - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // liblog's writer does not report a failed write either
    done += static_cast<size_t>(n);
  }
  return 1;
}
#endif

// liblog's own filter: whether it would write a record of this priority and tag.
bool liblogWrites(int priority, const char* tag) {
  return __android_log_is_loggable(priority, tag, ANDROID_LOG_VERBOSE) != 0;
}

// Hands one record to the observers (the capture file named by path, when not null) and, when
// logged, to the log.
int emit(int priority, const char* tag, const char* message, const char* path, bool logged) {
  if (g_sinkInstalled.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink != nullptr) g_sink(g_sinkContext, priority, tag, message);
    if (g_sinkReplaces.load(std::memory_order_relaxed)) return 0;
  }
  // One fopen per record keeps lines from several processes whole (O_APPEND) and needs no state.
  if (path != nullptr) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%c/%s: %s\n", priorityLetter(priority), tag, message);
      std::fclose(f);
    }
  }
  if (!logged) return 0;  // what liblog answers for a record its filter drops
#if defined(__ANDROID__)
  return __android_log_write(priority, tag, message);
#else
  return hostWrite(priority, tag, message);
#endif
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

bool isLoggable(int priority, const char* tag) {
  if (tag == nullptr) tag = "";
  return g_sinkInstalled.load(std::memory_order_acquire) || capturePath() != nullptr || liblogWrites(priority, tag);
}

int write(int priority, const char* tag, const char* message) {
  if (tag == nullptr) tag = "";
  if (message == nullptr) message = "";
  return emit(priority, tag, message, capturePath(), liblogWrites(priority, tag));
}

int vprint(int priority, const char* tag, const char* format, va_list args) {
  if (tag == nullptr) tag = "";
  const char* path = capturePath();
  const bool logged = liblogWrites(priority, tag);
  // Nobody would see it: not formatted at all.
  if (!logged && path == nullptr && !g_sinkInstalled.load(std::memory_order_acquire)) return 0;
  // liblog truncates a record at its own maximum payload; 4068 bytes matches that limit.
  char buffer[4068];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  return emit(priority, tag, buffer, path, logged);
}

int print(int priority, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = vprint(priority, tag, format, args);
  va_end(args);
  return result;
}

void setSink(Sink sink, void* context, SinkMode mode) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = sink;
  g_sinkContext = context;
  g_sinkReplaces.store(sink != nullptr && mode == SinkMode::Replace, std::memory_order_relaxed);
  g_sinkInstalled.store(sink != nullptr, std::memory_order_release);
}

}  // namespace platform_log
