// Records every log line written through platform_log while it lives, so tests can check exact lines.
#ifndef TESTSUPPORT_LOG_RECORDER_H
#define TESTSUPPORT_LOG_RECORDER_H

#include <mutex>
#include <string>
#include <vector>

#include "platform/log/platform_log.h"

namespace testsupport {

struct LogLine {
  int priority;
  std::string tag;
  std::string message;
};

class LogRecorder {
 public:
  LogRecorder() { platform_log::setSink(&LogRecorder::record, this); }
  ~LogRecorder() { platform_log::setSink(nullptr, nullptr); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<LogLine> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // True when some record has exactly this priority, tag and message.
  bool contains(int priority, const std::string& tag, const std::string& message) const {
    for (const LogLine& line : lines())
      if (line.priority == priority && line.tag == tag && line.message == message) return true;
    return false;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 private:
  static void record(void* self, int priority, const char* tag, const char* message) {
    auto* recorder = static_cast<LogRecorder*>(self);
    std::lock_guard<std::mutex> lock(recorder->mutex_);
    recorder->lines_.push_back({priority, tag, message});
  }
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace testsupport

#endif  // TESTSUPPORT_LOG_RECORDER_H
