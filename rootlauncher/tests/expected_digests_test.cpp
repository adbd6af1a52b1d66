// The built-in digest table against the reference startup set it is made from.
#include "expected_digests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rootlauncher/tools/tzar_writer.h"

namespace {

// Turns each built-in digest into lower-case hex and compares it with the one the tool computes,
// so row i of the table must belong to entry i of the set as read from the folder.
TEST(ExpectedDigestsTest, DefaultBuildAcceptsTheReferenceSet) {
#if !ROOTLAUNCHER_DEFAULT_DIGESTS
  GTEST_SKIP() << "this build takes its digests from another file";
#endif
  std::vector<tzartool::TzarEntry> entries = tzartool::read_startup_set(ROOTLAUNCHER_STARTUP_DIR);
  // Stops here on a wrong count, before the loop indexes the table by entry number.
  ASSERT_EQ(entries.size(), rootlauncher::kStartupFileCount);
  EXPECT_EQ(entries[0].name, "bin/00000004-0004-0004-0404-040404040404");  // the root program
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string built;
    char pair[3];
    for (uint8_t b : rootlauncher::expected_digests()[i]) {
      std::snprintf(pair, sizeof pair, "%02x", b);
      built += pair;
    }
    EXPECT_EQ(built, tzartool::entry_digest_hex(entries[i])) << entries[i].name;
  }
}

}  // namespace
