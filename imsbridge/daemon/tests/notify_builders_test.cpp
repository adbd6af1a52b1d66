// The notification builders in-process, for what a process cannot show: a null record, which the
// callback stops before any builder, reaches every builder of the table, and each refuses it with
// its own line and leaves the Notify untouched.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "imsCommonStruc.pb.h"
#include "testsupport/log_recorder.h"
#include "notify_builders.h"
#include "stack_callbacks.h"

namespace telbridged {
namespace {

TEST(NotifyBuilders, EveryBuilderRefusesANullRecordWithItsOwnLine) {
  const std::map<int, std::string> variants = {
      {11001, "invalid notify: NULL"},
      {12001, "invalid notify: NULL"},
      {18000, "null notification!"},
      {11008, "PrepareNotifyImMessageReportReceived: invalid response: NULL"},
      {12005, "PrepareNotifyFtIncomingSession: invalid response: NULL"},
      {18001, "PrepareNotifyFtIncomingSession: invalid response: NULL"},
  };
  for (size_t i = 1; i < ImsNotifyTableSize; ++i) {
    const NotifyInfo& info = ImsNotifyTable[i];
    SCOPED_TRACE(info.notifyId);
    testsupport::LogRecorder log;
    imsCommonStruc::Notify notify;
    ASSERT_NE(info.builder, nullptr);
    EXPECT_EQ(info.builder(notify, nullptr), -1);
    EXPECT_EQ(notify.ByteSizeLong(), 0u);
    const auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    auto it = variants.find(info.notifyId);
    EXPECT_EQ(lines.back().message, it == variants.end() ? "invalid response: NULL" : it->second);
    EXPECT_EQ(lines.back().priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(lines.back().tag, "[IMS6.0]");
  }
}

}  // namespace
}  // namespace telbridged
