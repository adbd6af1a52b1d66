// The engine block's regions and the container header.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "charengine/mhw_records.h"
#include "math/core/hmc_engine.h"

namespace {

TEST(HmcEngine, RegionsLieAtTheirFixedOffsets) {
  // Checked at compile time too; here a change of any region size shows up as a failed test.
  EXPECT_EQ(sizeof(HMC_ENGINE), 272316u);
  EXPECT_EQ(offsetof(HMC_ENGINE, charArea), 512u);
  EXPECT_EQ(offsetof(HMC_ENGINE, hypotheses), 512u + 11008u);
  EXPECT_EQ(offsetof(HMC_ENGINE, strokes), 512u + 11008u + 8u * 7432u);
  EXPECT_EQ(offsetof(HMC_ENGINE, exprTree), 91200u);
  EXPECT_EQ(offsetof(HMC_ENGINE, dbnArea), 232316u);
  EXPECT_EQ(offsetof(HMC_ENGINE, dbnArea) + sizeof(HMC_ENGINE::dbnArea), sizeof(HMC_ENGINE));
  EXPECT_LE(offsetof(HMC_ENGINE, headerWord10) + 2, 512u);
}

TEST(HmcEngine, WorkAreasFitTheirRegions) {
  auto engine = std::make_unique<HMC_ENGINE>();
  // The character area must take a prototype work area; the DBN region a DBN work area, after the
  // alignment its pointers need.
  EXPECT_LE(MHW_HEADER_BYTES + MHW_PROTOTYPE_SCRATCH_BYTES, HMC_CHAR_AREA_BYTES);
  int32_t size = 0;
  void* dbn = hmcDbnWorkArea(engine.get(), &size);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(dbn) % alignof(void*), 0u);
  EXPECT_GE(static_cast<unsigned char*>(dbn), engine->dbnArea);
  EXPECT_EQ(static_cast<unsigned char*>(dbn) + size, engine->dbnArea + HMC_DBN_AREA_BYTES);
  EXPECT_LE(MHW_HEADER_BYTES + MHW_DBN_SCRATCH_BYTES, size);
#if UINTPTR_MAX <= 0xFFFFFFFFu
  EXPECT_EQ(MHW_HEADER_BYTES + MHW_PROTOTYPE_SCRATCH_BYTES, 9776);
  EXPECT_EQ(MHW_HEADER_BYTES + MHW_DBN_SCRATCH_BYTES, 34080);
#endif
}

TEST(HmcEngine, ReadsContainerHeaderLittleEndian) {
  std::vector<unsigned char> image(64, 0);
  auto put = [&](int word, uint32_t v) {
    for (int b = 0; b < 4; ++b) image[4 * word + b] = static_cast<unsigned char>(v >> (8 * b));
  };
  put(0, 40);
  put(1, 44);
  put(2, 0x00012345);
  put(3, 0x0A0B0C0D);
  put(4, 0);
  put(10, 0xDEADBEEF);
  HMC_DATA_HEADER h{};
  ASSERT_EQ(hmcReadDataHeader(image.data(), image.size(), &h), 0);
  EXPECT_EQ(h.mark, 40u);
  EXPECT_EQ(h.libraryOffset, 44u);
  EXPECT_EQ(h.gmmOffset, 0x00012345u);
  EXPECT_EQ(h.relationOffset, 0x0A0B0C0Du);
  EXPECT_EQ(h.dbnOffset, 0u);
  EXPECT_EQ(h.headerWord10, 0xDEADBEEFu);
  EXPECT_EQ(hmcReadDataHeader(image.data(), 43, &h), -1);  // shorter than the header
  EXPECT_EQ(hmcReadDataHeader(nullptr, 64, &h), -1);
}

}  // namespace
