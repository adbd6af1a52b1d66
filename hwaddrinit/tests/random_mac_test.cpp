// Random addresses keep the handset's prefix and upper-case format, log exactly the bytes they hold,
// and differ from draw to draw.
#include "random_mac.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "drawn_mac.h"
#include "testsupport/log_recorder.h"

namespace hwaddrinit {
namespace {

TEST(MakeRandomMac, WritesPrefixedUpperCaseAddressAndLogsItsBytes) {
  std::set<std::string> seen;
  for (int draw = 0; draw < 16; ++draw) {
    testsupport::LogRecorder recorder;
    MacText text;
    text.fill('\0');
    ASSERT_TRUE(make_random_mac(text));
    ASSERT_EQ(text[kMacTextLength], '\0');
    const std::string mac(text.data());
    ASSERT_TRUE(hwaddrinit_test::isDrawnMac(mac)) << mac;
    // The log shows the same three bytes, lower case, dot-separated.
    char expected[32];
    std::snprintf(expected, sizeof expected, "random Bytes are %02x.%02x.%02x",
                  static_cast<unsigned>(std::stoul(mac.substr(9, 2), nullptr, 16)),
                  static_cast<unsigned>(std::stoul(mac.substr(12, 2), nullptr, 16)),
                  static_cast<unsigned>(std::stoul(mac.substr(15, 2), nullptr, 16)));
    const auto lines = recorder.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].priority, ANDROID_LOG_INFO);
    EXPECT_EQ(lines[0].message, expected);
    seen.insert(mac);
  }
  // 16 draws of 24 random bits coincide all at once with probability 2^-360.
  EXPECT_GT(seen.size(), 1u);
}

}  // namespace
}  // namespace hwaddrinit
