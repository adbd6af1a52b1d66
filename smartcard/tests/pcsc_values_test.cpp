// Boundaries of the value conversions between Java ints and PC/SC's DWORDs and handles, and of the
// overflow-safe buffer size arithmetic.
#include "pcsc_values.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace smartcard {
namespace {

TEST(PcscValues, JavaIntsAreUnsigned32BitValues) {
  struct Row {
    const char* name;
    jint java;
    uint64_t dword;
  };
  const Row rows[] = {
      {"zero", 0, 0},
      {"INFINITE and SCARD_AUTOALLOCATE's low half", -1, 0xFFFFFFFFu},
      {"top bit set", INT32_MIN, 0x80000000u},
      {"largest positive", INT32_MAX, 0x7FFFFFFFu},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(static_cast<uint64_t>(dwordFromJava(row.java)), row.dword);
    EXPECT_EQ(static_cast<uint64_t>(static_cast<unsigned long>(handleFromJava<SCARDCONTEXT>(row.java))), row.dword);
    EXPECT_TRUE(fitsJavaInt(static_cast<DWORD>(row.dword)));
    EXPECT_EQ(toJavaInt(static_cast<DWORD>(row.dword)), row.java);
  }
}

TEST(PcscValues, WiderValuesDoNotFit) {
  // 2^32 is the first value a Java int cannot carry back; a negative LONG handle cannot either.
  EXPECT_TRUE(fitsJavaInt(uint64_t{0xFFFFFFFFu}));
  EXPECT_FALSE(fitsJavaInt(uint64_t{0x100000000u}));
  EXPECT_FALSE(fitsJavaInt(int64_t{-1}));
  EXPECT_TRUE(fitsJavaInt(uint32_t{0xFFFFFFFFu}));
}

TEST(PcscValues, ArrayBytesRefuseProductsBeyondSizeMax) {
  // Plan: count * size fits exactly when count <= SIZE_MAX / size.
  struct Row {
    const char* name;
    size_t count;
    size_t size;
    bool fits;
  };
  const size_t entry = sizeof(SCARD_READERSTATE);
  const Row rows[] = {
      {"nothing", 0, entry, true},
      {"zero-sized", SIZE_MAX, 0, true},
      {"largest count that fits", SIZE_MAX / entry, entry, true},
      {"one more overflows", SIZE_MAX / entry + 1, entry, false},
      {"name buffers", SIZE_MAX / 129 + 1, 129, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    size_t total = 12345;
    EXPECT_EQ(checkedArrayBytes(row.count, row.size, &total), row.fits);
    if (row.fits) {
      EXPECT_EQ(total, row.count * row.size);
    }
  }
}

}  // namespace
}  // namespace smartcard
