// Uuid text form, parsing, generation and ordering, and the checked hexadecimal conversion.
#include "services/lib/uuid/uuid.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>

#include "kernel_sandbox.h"

namespace rltest {
namespace {

using namespace secureos;

// Checks the uuid functions on known values: text to fields and back, refused input, values built
// from the clock, and order. The fixture also gives the tests console(), so functions that report
// through the kernel console are checked by their exact text as well as by their result. The
// generation tests take the fields apart again, because a generated value holds plain numbers
// (seconds, a counter and nanoseconds) that can be compared with a clock reading.
class UuidTest : public KernelSandbox {};

TEST_F(UuidTest, ParseAndUnparseTheRootProgramUuid) {
  TEE_UUID uuid;
  ASSERT_EQ(uuid_parse("00000004-0004-0004-0404-040404040404", &uuid), 0);
  EXPECT_EQ(uuid.timeLow, 4u);
  EXPECT_EQ(uuid.timeMid, 4u);
  EXPECT_EQ(uuid.timeHiAndVersion, 4u);
  for (uint8_t b : uuid.clockSeqAndNode) EXPECT_EQ(b, 4u);
  // 36 characters of text, 32 digits and 4 dashes, plus the terminating zero.
  char text[37];
  uuid_unparse_lower(&uuid, text);
  EXPECT_STREQ(text, "00000004-0004-0004-0404-040404040404");
}

TEST_F(UuidTest, FieldsAreBigEndianInTextAndCaseFollowsTheCall) {
  TEE_UUID uuid = {0x12ab34cd, 0x56ef, 0x7a8b, {0x9c, 0x0d, 0xe1, 0xf2, 0x03, 0x14, 0x25, 0x36}};
  char text[37];
  uuid_unparse_lower(&uuid, text);
  EXPECT_STREQ(text, "12ab34cd-56ef-7a8b-9c0d-e1f203142536");
  uuid_unparse_upper(&uuid, text);
  EXPECT_STREQ(text, "12AB34CD-56EF-7A8B-9C0D-E1F203142536");
  TEE_UUID back;
  ASSERT_EQ(uuid_parse(text, &back), 0);  // either case parses
  // Comparing raw memory works because the fields fill the 16 bytes (4 + 2 + 2 + 8) without
  // padding.
  EXPECT_EQ(std::memcmp(&back, &uuid, sizeof uuid), 0);
}

TEST_F(UuidTest, ParseRejects) {
  TEE_UUID uuid;
  // The misplaced dash leaves the text at 36 characters, so a length check alone would let it
  // through. The sign row matters because strtoul itself accepts a leading plus.
  const struct {
    const char* name;
    const char* text;
  } rows[] = {
      {"dash at 9 instead of 8", "000000040-004-0004-0404-040404040404"},
      {"35 characters", "00000004-0004-0004-0404-04040404040"},
      {"37 characters", "00000004-0004-0004-0404-0404040404040"},
      {"non-hexadecimal digit", "0000000g-0004-0004-0404-040404040404"},
      {"sign inside a field", "+0000004-0004-0004-0404-040404040404"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(uuid_parse(row.text, &uuid), -1);
  }
  // A null on either side is an ordinary failure with -1.
  EXPECT_EQ(uuid_parse(nullptr, &uuid), -1);
  EXPECT_EQ(uuid_parse("00000004-0004-0004-0404-040404040404", nullptr), -1);
}

TEST_F(UuidTest, StrtoulSafeReportsEachFailure) {
  unsigned long value = 0;
  EXPECT_EQ(strtoul_safe("ff", &value), 0);
  EXPECT_EQ(value, 255ul);
  EXPECT_EQ(strtoul_safe("ff", nullptr), -1);
  EXPECT_EQ(strtoul_safe("zz", &value), -1);
  // Forty hexadecimal digits are 160 bits, more than an unsigned long holds.
  EXPECT_EQ(strtoul_safe(std::string(40, 'f').c_str(), &value), -1);
  // The messages stand in the order of the three failing calls above, and the successful first
  // call adds none. Moving or adding a failing call changes this text.
  EXPECT_EQ(console(), "strtoul_safe(): Error: invalid input parameter (NULL).\n"
                       "strtoul_safe(): Error: no conversion is performed\n"
                       "strtoul_safe(): Error: value is outside the range of representable values. errno=" +
                           std::to_string(ERANGE) + ", ret val=" + std::to_string(ULONG_MAX) + "\n");
}

TEST_F(UuidTest, GenerateTimeCarriesClockAndCounter) {
  // The bounds come from the clock the kernel reads: time() follows a coarser clock that can still
  // give the last second for a few milliseconds after the fine clock has passed into the next.
  const auto realSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
  };
  time_t before = realSeconds();
  TEE_UUID first, second;
  uuid_generate_time(&first);
  uuid_generate_time(&second);
  time_t after = realSeconds();
  // The 64-bit seconds are split over three fields: bits 0-31, 32-47 and 48-63. The casts come
  // before the shifts because a 16-bit field is otherwise promoted to int, too narrow for a shift
  // by 32.
  uint64_t seconds = first.timeLow | static_cast<uint64_t>(first.timeMid) << 32 |
                     static_cast<uint64_t>(first.timeHiAndVersion) << 48;
  EXPECT_GE(seconds, static_cast<uint64_t>(before));
  EXPECT_LE(seconds, static_cast<uint64_t>(after));
  uint32_t counter1, counter2, nanoseconds;
  std::memcpy(&counter1, first.clockSeqAndNode, 4);
  std::memcpy(&counter2, second.clockSeqAndNode, 4);
  std::memcpy(&nanoseconds, first.clockSeqAndNode + 4, 4);
  // The exact values need a counter that still stands at its start when the first of the two calls
  // is made.
  EXPECT_EQ(counter1, 2u);  // starts at 1, incremented before use
  EXPECT_EQ(counter2, 3u);
  EXPECT_LT(nanoseconds, 1000000000u);
}

TEST_F(UuidTest, GenerateTimePanicsWhenTheClockFails) {
  // Set before the death test so that its child process inherits it, and removed afterwards so
  // that later tests get a working clock.
  setenv("TEEKERNEL_CLOCK_ERRNO", "5", 1);
  TEE_UUID uuid;
  EXPECT_EXIT(uuid_generate_time(&uuid), ::testing::ExitedWithCode(112), "");
  unsetenv("TEEKERNEL_CLOCK_ERRNO");
  EXPECT_EQ(console(), "KERNEL PANIC: code 5\n");
}

TEST_F(UuidTest, CompareNullClearAndOrder) {
  TEE_UUID zero;
  uuid_clear(&zero);
  EXPECT_EQ(uuid_is_null(&zero), 1);
  TEE_UUID one = zero;
  one.clockSeqAndNode[7] = 1;
  EXPECT_EQ(uuid_is_null(&one), 0);
  EXPECT_EQ(uuid_compare(&one, &one), 0);
  // A null pointer ranks as the all-zero uuid: equal to zero, and below one.
  EXPECT_EQ(uuid_compare(nullptr, &zero), 0);
  EXPECT_EQ(uuid_compare(nullptr, &one), -1);
  EXPECT_EQ(uuid_compare(&zero, nullptr), 0);
  EXPECT_EQ(uuid_compare(&one, nullptr), 1);
  EXPECT_EQ(uuid_compare(&one, &zero), 1);  // difference of the last byte
  TEE_UUID a = zero, b = zero;
  a.timeMid = 3;
  b.timeMid = 10;
  // The result is the difference of the first differing field, here 3 - 10, and not just a sign.
  EXPECT_EQ(uuid_compare(&a, &b), -7);
  a.timeLow = 0;
  b.timeLow = 0xFFFFFFFF;  // their 32-bit difference wraps to +1: the order must not
  // The true difference, -4294967295, does not fit 32 signed bits, so only the sign is checked.
  EXPECT_LT(uuid_compare(&a, &b), 0);
  EXPECT_GT(uuid_compare(&b, &a), 0);
}

}  // namespace
}  // namespace rltest
