// The daemon's verbose and debug lines cost nothing while nobody would see them: their arguments
// (which may build strings) are not evaluated; once someone observes the log they are written whole.
#include "ims_log.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/log_recorder.h"

namespace telbridged {
namespace {

TEST(ImsLog, VerboseAndDebugArgumentsAreBuiltOnlyWhenSomeoneSeesTheLine) {
  unsetenv("PLATFORM_LOG_CAPTURE");
  int built = 0;
  auto argument = [&built] {
    ++built;
    return std::string("data");
  };
  IMS_LOGV("%s", argument().c_str());
  IMS_LOGD("%s: size = %d", argument().c_str(), 3);
  EXPECT_EQ(built, 0) << "the host's liblog drops both priorities";

  testsupport::LogRecorder recorder;
  IMS_LOGV("%s", argument().c_str());
  IMS_LOGD("%s: size = %d", argument().c_str(), 3);
  IMS_LOGI("%s()", "DispatchUADeletion");
  EXPECT_EQ(built, 2);
  EXPECT_TRUE(recorder.contains(ANDROID_LOG_VERBOSE, "[IMS6.0]", "data"));
  EXPECT_TRUE(recorder.contains(ANDROID_LOG_DEBUG, "[IMS6.0]", "data: size = 3"));
  EXPECT_TRUE(recorder.contains(ANDROID_LOG_INFO, "[IMS6.0]", "DispatchUADeletion()"));
}

}  // namespace
}  // namespace telbridged
