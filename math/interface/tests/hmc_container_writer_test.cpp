// The container writer: the header locates each block, blocks start 4-aligned, and the engine's own
// header reader reads back what was written.
#include <gtest/gtest.h>

#include <cstring>

#include "math/core/writer/hmc_container_writer.h"

namespace {

TEST(ContainerWriter, HeaderLocatesEveryBlockInOrder) {
  hmc::ContainerBlocks b;
  b.library = {10, 11, 12};
  b.gmm = {20, 21};
  b.relation = {30};
  b.dbn = {40, 41, 42, 43};
  b.buildId[0] = 0xB11D;
  b.word10 = 0x12345678;
  const std::vector<uint32_t> image = hmc::writeContainer(b);
  ASSERT_EQ(image.size(), 11u + 3 + 2 + 1 + 4);
  HMC_DATA_HEADER h;
  ASSERT_EQ(hmcReadDataHeader(image.data(), image.size() * 4, &h), 0);
  EXPECT_EQ(h.mark, 40u);
  EXPECT_EQ(h.libraryOffset, 44u);
  EXPECT_EQ(h.gmmOffset, 44u + 12);
  EXPECT_EQ(h.relationOffset, 44u + 20);
  EXPECT_EQ(h.dbnOffset, 44u + 24);
  EXPECT_EQ(h.unused[0], 0xB11Du);
  EXPECT_EQ(h.headerWord10, 0x12345678u);
  // Each block's first word is where the header says.
  for (const auto& [offset, first] : {std::pair<uint32_t, uint32_t>{h.libraryOffset, 10}, {h.gmmOffset, 20},
                                      {h.relationOffset, 30}, {h.dbnOffset, 40}}) {
    EXPECT_EQ(offset % 4, 0u);
    EXPECT_EQ(image[offset / 4], first);
  }
  EXPECT_EQ(std::memcmp(&h, image.data(), sizeof h), 0) << "the header struct is the file's first 44 bytes";
}

TEST(ContainerWriter, AbsentBlocksGetOffsetZero) {
  hmc::ContainerBlocks b;
  b.library = {1};
  b.relation = {2};
  const HMC_DATA_HEADER h = hmc::containerHeader(b);
  EXPECT_EQ(h.gmmOffset, 0u);
  EXPECT_EQ(h.relationOffset, 48u);
  EXPECT_EQ(h.dbnOffset, 0u);
}

TEST(ContainerWriter, BuildIdIsTheSourceCommitInWordsFiveToNine) {
  hmc::ContainerBlocks b;
  b.library = {1};
  ASSERT_TRUE(hmc::setBuildId(&b, "0123456789abcdefFEDCBA9876543210c3325fc2"));
  const std::vector<uint32_t> image = hmc::writeContainer(b);
  // The file's bytes 20-39 are the commit's 20 bytes in order.
  const uint8_t want[20] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC,
                            0xBA, 0x98, 0x76, 0x54, 0x32, 0x10, 0xC3, 0x32, 0x5F, 0xC2};
  EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(image.data()) + 20, want, 20), 0);
  // Anything but 40 hex digits leaves the id as it was.
  for (const char* bad : {"", "0123", "0123456789abcdefFEDCBA9876543210c3325fcg",
                          "0123456789abcdefFEDCBA9876543210c3325fc2ff"})
    EXPECT_FALSE(hmc::setBuildId(&b, bad)) << bad;
  EXPECT_EQ(b.buildId[0], 0x67452301u);
}

}  // namespace
