// Which address texts the program accepts, in which order the rules apply, what each logs, and how
// much of a file it reads.
#include "hwaddrinit/mac_text.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "testsupport/log_recorder.h"

namespace hwaddrinit {
namespace {

TEST(CheckWifiMac, AcceptsSixHexPairsAndRejectsReservedAddresses) {
  struct Row {
    const char* name;
    const char* text;
    int expected;
    int priority;
    const char* message;
  };
  const Row rows[] = {
      {"lower case", "0a:1b:2c:3d:4e:5f", 0, ANDROID_LOG_INFO, "WIFI MAC is valid"},
      {"upper case folds", "AA:BB:CC:DD:EE:FF", 0, ANDROID_LOG_INFO, "WIFI MAC is valid"},
      {"new random prefix", "00:12:36:01:02:03", 0, ANDROID_LOG_INFO, "WIFI MAC is valid"},
      {"all zero", "00:00:00:00:00:00", -1, ANDROID_LOG_ERROR, "It's NULL MAC!!"},
      // The factory placeholder also carries the old prefix; its own message must win.
      {"factory placeholder", "00:12:34:00:0D:EF", -1, ANDROID_LOG_ERROR, "It's not COB MAC!!"},
      {"placeholder compared case-sensitively", "00:12:34:00:0d:ef", -1, ANDROID_LOG_ERROR,
       "It's old mac prefix!!\n"},
      {"old prefix 34", "00:12:34:56:78:9A", -1, ANDROID_LOG_ERROR, "It's old mac prefix!!\n"},
      {"old prefix 35", "00:12:35:56:78:9a", -1, ANDROID_LOG_ERROR, "It's old mac prefix!!\n"},
      {"empty", "", -1, ANDROID_LOG_ERROR, "WIFI MAC is invalid"},
      {"too short", "aa:bb:cc:dd:ee:f", -1, ANDROID_LOG_ERROR, "WIFI MAC is invalid"},
      // A line end after the address is not part of the text the program reads (17 bytes at most),
      // but a text that holds one does not match.
      {"line end", "aa:bb:cc:dd:ee:f\n", -1, ANDROID_LOG_ERROR, "WIFI MAC is invalid"},
      {"not hex", "aa:bb:cc:dd:ee:fg", -1, ANDROID_LOG_ERROR, "WIFI MAC is invalid"},
      {"dashes", "aa-bb-cc-dd-ee-ff", -1, ANDROID_LOG_ERROR, "WIFI MAC is invalid"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::LogRecorder recorder;
    EXPECT_EQ(check_wifi_mac(row.text), row.expected);
    const auto lines = recorder.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].priority, row.priority);
    EXPECT_EQ(lines[0].tag, "hwaddrinit");
    EXPECT_EQ(lines[0].message, row.message);
  }
}

// Writes `content` into a pipe and reads it back with read_mac_text.
MacText readThroughPipe(const std::string& content) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ::close(fds[1]);
  MacText text;
  text.fill('#');  // must be cleared, not merely overwritten
  EXPECT_TRUE(read_mac_text(fds[0], text));
  ::close(fds[0]);
  return text;
}

TEST(ReadMacText, ReadsAtMostSeventeenBytesIntoAZeroedBuffer) {
  EXPECT_EQ(std::string(readThroughPipe("aa:bb:cc:dd:ee:ff\n").data()), "aa:bb:cc:dd:ee:ff");
  EXPECT_EQ(std::string(readThroughPipe("aa:bb:cc:dd:ee:ff:00:11").data()), "aa:bb:cc:dd:ee:ff");
  const MacText shortText = readThroughPipe("12:34");
  EXPECT_EQ(std::string(shortText.data()), "12:34");
  for (size_t i = 5; i < shortText.size(); ++i) EXPECT_EQ(shortText[i], '\0') << i;
}

TEST(ReadMacText, ReadErrorLeavesTheBufferCleared) {
  MacText text;
  text.fill('#');
  EXPECT_FALSE(read_mac_text(-1, text));
  for (char c : text) EXPECT_EQ(c, '\0');
}

}  // namespace
}  // namespace hwaddrinit
