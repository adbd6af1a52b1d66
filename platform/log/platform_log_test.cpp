// The log door must hand every record, at every priority, to the observers tests rely on.
#include "platform/log/platform_log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "log_recorder.h"

namespace {

// Checks the log door from the observing side: a test sends records through write() or print(),
// then compares what reached a sink, the capture file or standard error. The two helper classes
// borrow process-wide state, an environment variable and the standard-error descriptor, and give
// it back when they go out of scope, so they must not outlive the test that declares them. Their
// text() ends the redirection before it reads the file, which is why records logged afterwards do
// not show up in the result.
TEST(PlatformLog, SinkSeesEveryPriorityVerbatim) {
  testsupport::LogRecorder recorder;
  platform_log::print(ANDROID_LOG_VERBOSE, "TagV", "file=%s", "a.jpg");
  platform_log::print(ANDROID_LOG_DEBUG, "TagD", "%d-%d", 1, 2);
  platform_log::write(ANDROID_LOG_ERROR, "TagE", "plain %d text");
  const auto lines = recorder.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(recorder.contains(ANDROID_LOG_VERBOSE, "TagV", "file=a.jpg"));
  EXPECT_TRUE(recorder.contains(ANDROID_LOG_DEBUG, "TagD", "1-2"));
  // write() must not interpret its message as a format.
  EXPECT_TRUE(recorder.contains(ANDROID_LOG_ERROR, "TagE", "plain %d text"));
}

// A capture file named in PLATFORM_LOG_CAPTURE while it is open.
class CaptureFile {
 public:
  // mkstemp fills in the X's of the array in place, so it has to be a writable local. The
  // descriptor is closed at once because the log opens the file again by name for each record;
  // setenv keeps its own copy of the path.
  CaptureFile() {
    char path[] = "/tmp/platform_log_testXXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    path_ = path;
    setenv("PLATFORM_LOG_CAPTURE", path, 1);
  }
  ~CaptureFile() {
    unsetenv("PLATFORM_LOG_CAPTURE");
    std::remove(path_.c_str());
  }
  // Ends the capture and returns what was captured.
  std::string text() {
    // The log reads the variable anew for each record, so unsetting it stops the capture at once.
    // The file stays until the destructor, so a second call returns the same text.
    unsetenv("PLATFORM_LOG_CAPTURE");
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::string path_;
};

TEST(PlatformLog, CaptureFileGetsOneLinePerRecord) {
  CaptureFile capture;
  platform_log::write(ANDROID_LOG_INFO, "T", "first");
  platform_log::print(ANDROID_LOG_WARN, "U", "second %s", "line");
  const std::string text = capture.text();
  // Logged after the capture has ended; the second text() below would differ if this record still
  // reached the file.
  platform_log::write(ANDROID_LOG_INFO, "T", "not captured");
  EXPECT_EQ(text, "I/T: first\nW/U: second line\n");
  EXPECT_EQ(capture.text(), text);
}

TEST(PlatformLog, LongMessagesAreCutNotOverrun) {
  testsupport::LogRecorder recorder;
  const std::string big(10000, 'x');
  platform_log::print(ANDROID_LOG_ERROR, "T", "%s", big.c_str());
  ASSERT_EQ(recorder.lines().size(), 1u);
  // print() formats into 4068 bytes and the terminating null takes one of them, so 4067 of the
  // 10000 characters remain.
  EXPECT_EQ(recorder.lines()[0].message, std::string(4067, 'x'));
}

// Standard error, redirected to a file while it lives.
class StderrFile {
 public:
  // The duplicate keeps the original standard error open, so that restore() can put it back after
  // dup2 has replaced it.
  StderrFile() : saved_(dup(STDERR_FILENO)) {
    char path[] = "/tmp/platform_log_stderrXXXXXX";
    const int fd = mkstemp(path);
    path_ = path;
    // Flushed before the switch, so that text already buffered goes to the old destination and not
    // into the file.
    std::fflush(stderr);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StderrFile() {
    restore();
    std::remove(path_.c_str());
  }
  // Puts standard error back and returns what was written to it.
  std::string text() {
    restore();
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  void restore() {
    // text() and the destructor both come here; the -1 set below makes the second call do nothing,
    // so a closed descriptor is never used again.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  int saved_;
  std::string path_;
};

// The text with every "MM-DD hh:mm:ss" made the same.
std::string withoutTimeStamps(std::string text) {
  // A '0' here stands for any digit and other characters must match exactly, so "03-07 12:00:59"
  // matches. The replacement has the same 14 characters, which keeps the length and the loop's
  // positions valid.
  const std::string shape = "00-00 00:00:00";
  for (size_t at = 0; at + shape.size() <= text.size(); ++at) {
    bool matches = true;
    for (size_t k = 0; k < shape.size() && matches; ++k)
      matches = shape[k] == '0' ? std::isdigit(static_cast<unsigned char>(text[at + k])) != 0 : text[at + k] == shape[k];
    if (matches) text.replace(at, shape.size(), "MM-DD hh:mm:ss");
  }
  return text;
}

TEST(PlatformLog, OnlyWhatSomeoneSeesIsLoggable) {
  // A set variable alone makes every priority loggable, so it is cleared before liblog's filter
  // can be seen by itself.
  unsetenv("PLATFORM_LOG_CAPTURE");
  // The host's liblog drops verbose and debug records and writes the rest.
  EXPECT_FALSE(platform_log::isLoggable(ANDROID_LOG_VERBOSE, "T"));
  EXPECT_FALSE(platform_log::isLoggable(ANDROID_LOG_DEBUG, "T"));
  EXPECT_TRUE(platform_log::isLoggable(ANDROID_LOG_INFO, "T"));
  EXPECT_TRUE(platform_log::isLoggable(ANDROID_LOG_ERROR, nullptr));
  {
    testsupport::LogRecorder recorder;
    // With no capture file and a priority that liblog drops, only an installed sink can make this
    // true.
    EXPECT_TRUE(platform_log::isLoggable(ANDROID_LOG_VERBOSE, "T"));
  }
  EXPECT_FALSE(platform_log::isLoggable(ANDROID_LOG_DEBUG, "T"));
  // The path need not be usable: isLoggable only checks that the variable is not empty and never
  // opens the file.
  setenv("PLATFORM_LOG_CAPTURE", "/nonexistent/capture", 1);
  EXPECT_TRUE(platform_log::isLoggable(ANDROID_LOG_DEBUG, "T"));
  unsetenv("PLATFORM_LOG_CAPTURE");
}

TEST(PlatformLog, HostLinesAreTheOnesLiblogWrites) {
  // The same records through liblog's own standard-error writer and through this door, in the same
  // thread: the lines must agree byte for byte but for the time stamp, which may tick in between.
  unsetenv("PLATFORM_LOG_CAPTURE");
  struct Record {
    int priority;
    const char* tag;
    const char* message;
  } records[] = {{ANDROID_LOG_INFO, "[IMS6.0]", "DispatchUADeletion()"},
                 {ANDROID_LOG_ERROR, "T", "IMS_onResponse() Resp Id:103"},
                 {ANDROID_LOG_WARN, "", "empty tag, 100% literal %s"},
                 {ANDROID_LOG_FATAL, "tag with spaces", ""}};
  StderrFile liblog;
  for (const Record& r : records) {
    __android_logger_data data = {sizeof data, -1, r.priority, r.tag, nullptr, 0};
    __android_log_stderr_logger(&data, r.message);
  }
  // Reading here also restores standard error, so the next StderrFile saves the real one and not
  // this file.
  const std::string expected = liblog.text();
  StderrFile ours;
  for (const Record& r : records) EXPECT_EQ(platform_log::write(r.priority, r.tag, r.message), 1);
  // The filter drops debug records and nobody observes them, so the result is 0 and no fifth line
  // is written.
  EXPECT_EQ(platform_log::print(ANDROID_LOG_DEBUG, "T", "%s", "dropped"), 0);
  const std::string written = ours.text();
  // Without this count, two empty captures would compare equal and the test would pass without
  // having checked anything.
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 4);
  EXPECT_EQ(withoutTimeStamps(written), withoutTimeStamps(expected));
}

TEST(PlatformLog, AReplacingSinkIsTheOnlyOneToSeeRecords) {
  CaptureFile capture;
  int seen = 0;
  StderrFile quiet;
  // The lambda captures nothing, so it converts to the plain function pointer that Sink requires;
  // the counter travels through the context pointer instead. The sink is removed below while the
  // counter is still alive.
  platform_log::setSink([](void* context, int, const char*, const char*) { ++*static_cast<int*>(context); }, &seen,
                        platform_log::SinkMode::Replace);
  EXPECT_TRUE(platform_log::isLoggable(ANDROID_LOG_VERBOSE, "T"));
  platform_log::write(ANDROID_LOG_ERROR, "T", "rejected input");
  platform_log::print(ANDROID_LOG_VERBOSE, "T", "%d", 1);
  platform_log::setSink(nullptr, nullptr);
  platform_log::write(ANDROID_LOG_ERROR, "T", "after");
  EXPECT_EQ(capture.text(), "E/T: after\n");
  // One error and one verbose record came while the sink was installed; "after" was written once
  // it was gone.
  EXPECT_EQ(seen, 2);
  const std::string written = quiet.text();
  EXPECT_EQ(written.find("rejected input"), std::string::npos) << written;
  EXPECT_NE(written.find("after"), std::string::npos) << written;
}

TEST(PlatformLog, AForkedChildWritesItsOwnProcessId) {
  unsetenv("PLATFORM_LOG_CAPTURE");
  StderrFile file;
  // This record makes the door cache the parent's id. Without it the child would look up its own
  // id anyway, and a stale cache would go unnoticed.
  platform_log::write(ANDROID_LOG_INFO, "T", "parent");  // the parent's id is now known
  const pid_t child = fork();
  if (child == 0) {
    platform_log::write(ANDROID_LOG_INFO, "T", "child");
    // _exit skips destructors, so the child neither deletes the file that the parent still reads
    // nor carries on with the remaining tests.
    _exit(0);
  }
  int status = 0;
  // Waiting ensures that the child's line is in the file before it is read.
  waitpid(child, &status, 0);
  const std::string text = file.text();
  char expected[64];
  // The thread that forked is the child's main thread, whose id on Linux equals the process id,
  // hence the same number twice.
  std::snprintf(expected, sizeof expected, " %5d %5d child\n", static_cast<int>(child), static_cast<int>(child));
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

}  // namespace
