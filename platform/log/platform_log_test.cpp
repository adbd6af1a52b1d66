// The log door must hand every record, at every priority, to the observers tests rely on.
#include "log/platform_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "log_recorder.h"

namespace {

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

TEST(PlatformLog, CaptureFileGetsOneLinePerRecord) {
  char path[] = "/tmp/platform_log_testXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  setenv("PLATFORM_LOG_CAPTURE", path, 1);
  platform_log::write(ANDROID_LOG_INFO, "T", "first");
  platform_log::print(ANDROID_LOG_WARN, "U", "second %s", "line");
  unsetenv("PLATFORM_LOG_CAPTURE");
  platform_log::write(ANDROID_LOG_INFO, "T", "not captured");

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path);
  EXPECT_EQ(text.str(), "I/T: first\nW/U: second line\n");
}

TEST(PlatformLog, LongMessagesAreCutNotOverrun) {
  testsupport::LogRecorder recorder;
  const std::string big(10000, 'x');
  platform_log::print(ANDROID_LOG_ERROR, "T", "%s", big.c_str());
  ASSERT_EQ(recorder.lines().size(), 1u);
  EXPECT_EQ(recorder.lines()[0].message, std::string(4067, 'x'));
}

}  // namespace
