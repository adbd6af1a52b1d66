// The dispatch tables: a code or id listed twice would silently replace the earlier record when the
// maps are built, so each must be unique, and record 0 must serve nothing.
#include <set>

#include <gtest/gtest.h>

#include "request_dispatch.h"
#include "stack_callbacks.h"

namespace telbridged {
namespace {

TEST(Tables, CodesAndIdsAreUniqueAndRecordZeroServesNothing) {
  std::set<int> codes;
  for (size_t i = 0; i < ImsCommandTableSize; ++i)
    EXPECT_TRUE(codes.insert(ImsCommandTable[i].requestCode).second) << ImsCommandTable[i].requestCode;
  EXPECT_EQ(ImsCommandTableSize, 101u);  // 100 request codes and the empty record
  EXPECT_EQ(ImsCommandTable[0].requestCode, 0);
  EXPECT_EQ(ImsCommandTable[0].handler, nullptr);
  EXPECT_EQ(ImsCommandTable[0].builder, nullptr);

  std::set<int> ids;
  for (size_t i = 0; i < ImsNotifyTableSize; ++i)
    EXPECT_TRUE(ids.insert(ImsNotifyTable[i].notifyId).second) << ImsNotifyTable[i].notifyId;
  EXPECT_EQ(ImsNotifyTableSize, 71u);  // 70 notify ids and the empty record
  EXPECT_EQ(ImsNotifyTable[0].builder, nullptr);
}

TEST(Tables, EveryCodeHasAHandlerAndAResponseBuilder) {
  // Answers may arrive for any code the stack knows, so every code names its builder; and every
  // code but record 0's is served.
  for (size_t i = 1; i < ImsCommandTableSize; ++i) {
    EXPECT_NE(ImsCommandTable[i].handler, nullptr) << ImsCommandTable[i].requestCode;
    EXPECT_NE(ImsCommandTable[i].builder, nullptr) << ImsCommandTable[i].requestCode;
  }
}

TEST(Tables, EveryNotifyIdHasABuilder) {
  for (size_t i = 1; i < ImsNotifyTableSize; ++i) EXPECT_NE(ImsNotifyTable[i].builder, nullptr) << ImsNotifyTable[i].notifyId;
}

}  // namespace
}  // namespace telbridged
