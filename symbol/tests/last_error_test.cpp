// The last-error record: label length limit and per-thread isolation.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "symbol/hwr/last_error.h"

namespace {

using HWR::LastError;

TEST(LastErrorTest, LabelsOfUpTo254CharactersAreKept) {
  // The earlier label makes a refusal visible: if 254 characters were too many, "first" would be
  // read back.
  LastError::SetErrorFunctionName("first");
  const std::string longest(254, 'a');
  LastError::SetErrorFunctionName(longest.c_str());
  EXPECT_EQ(LastError::GetErrorFunctionName(), longest);
  const std::string tooLong(255, 'b');
  // An overlong label is dropped whole, not cut to fit.
  LastError::SetErrorFunctionName(tooLong.c_str());
  EXPECT_EQ(LastError::GetErrorFunctionName(), longest) << "a 255-character label leaves the previous one";
}

TEST(LastErrorTest, EachThreadSeesOnlyItsOwnRecord) {
  LastError::Record(LastError::kBufferTooSmall, "main");
  // Both variables start at values the checks below reject, so a thread that never wrote them
  // would fail the test.
  LastError::Type seenType = LastError::kBufferTooSmall;
  std::string seenLabel = "unset";
  std::thread other([&] {
    seenType = LastError::Get();
    seenLabel = LastError::GetErrorFunctionName();
    LastError::Record(LastError::kMisaligned, "other");
  });
  // The thread writes through captured references, so they are read only after it has ended.
  other.join();
  EXPECT_EQ(seenType, LastError::kNone);
  EXPECT_EQ(seenLabel, "");
  EXPECT_EQ(LastError::Get(), LastError::kBufferTooSmall) << "the other thread's error is not seen here";
  EXPECT_STREQ(LastError::GetErrorFunctionName(), "main");
}

}  // namespace
