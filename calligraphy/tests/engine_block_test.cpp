// Settings of the engine block: defaults, setters with their limits and result codes, getters,
// and the pen-tip table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/engine_block.h"
#include "engine_fixture.h"

namespace {

using EngineBlockTest = EngineTest;

// The fixture has already initialised this block, so the test dirties it and runs a second init.
// Fields that init skips keep the fill pattern.
TEST_F(EngineBlockTest, InitStoresDefaultsAndKeepsReferenceSize) {
  // Dirty every setting first, so that a default that is never stored shows up.
  std::memset(&block()->settings, 0x5A, sizeof block()->settings);
  // The block starts zeroed, so without a nonzero element the loop below would pass even if init
  // never cleared the array.
  block()->style.penSimState[2] = 7;
  ASSERT_EQ(CbInitEngine(block()), 0);
  const stSettingsCbe& s = block()->settings;
  EXPECT_EQ(s.pixelDensity, 38);
  EXPECT_EQ(s.height, 1024);
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.slantDir, 1);
  EXPECT_EQ(s.beautifyMode, 0);
  EXPECT_EQ(s.distortLevel, 2);
  EXPECT_EQ(s.outContourFlag, 0);
  EXPECT_EQ(s.referenceSizeFlag, 0);
  EXPECT_EQ(s.littleStrokeFlag, 0);
  EXPECT_EQ(s.referenceSize, 0x5A5A) << "the reference size is left as it was";
  EXPECT_EQ(s.unused0[0], 0x5A);
  for (uint16_t v : block()->style.penSimState) EXPECT_EQ(v, 0);
  // Init also binds the block as the global one, which the getters without a block argument read.
  EXPECT_EQ(GetGlobalRam(), block());
}

// A bad side returns 5 before anything is stored, even when the density of 100 is valid. A bad
// density returns 24 after the sides are stored, so 700 x 500 stays beside the old 38.
TEST_F(EngineBlockTest, SetRectChecksSidesBeforeDensity) {
  struct Row {
    const char* name;
    unsigned width, height, density;
    uint16_t result;
    uint16_t storedWidth, storedHeight, storedDensity;
  };
  const Row rows[] = {
      {"all in range", 8000, 600, 512, 0, 8000, 600, 512},
      {"width above 8000 stores nothing", 8001, 600, 100, 5, 1280, 1024, 38},
      {"height above 8000 stores nothing", 600, 8001, 100, 5, 1280, 1024, 38},
      {"density above 512 keeps the sides", 700, 500, 513, 24, 700, 500, 38},
      // Widths and steps are later divided by the density: 0 is refused like a large one.
      {"density 0 is refused", 700, 500, 0, 24, 700, 500, 38},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starting each row from the defaults makes a refused value read back as 1280, 1024 or 38
    // instead of the previous row's.
    ASSERT_EQ(CbInitEngine(block()), 0);
    EXPECT_EQ(CbSetRect(row.width, row.height, row.density, block()), row.result);
    short w = 0, h = 0, d = 0;
    EXPECT_EQ(CbGetRect(&w, &h, &d, block()), 0);
    EXPECT_EQ(static_cast<uint16_t>(w), row.storedWidth);
    EXPECT_EQ(static_cast<uint16_t>(h), row.storedHeight);
    EXPECT_EQ(static_cast<uint16_t>(d), row.storedDensity);
  }
  EXPECT_EQ(CbGetRect(nullptr, nullptr, nullptr, block()), 0) << "null outputs are skipped";
  uint16_t w = 0, h = 0;
  // These read through the global binding and expect what the last row left, so that row must keep
  // 700 x 500 and density 38.
  CbeGetRect(&w, &h);
  EXPECT_EQ(w, 700);
  EXPECT_EQ(h, 500);
  EXPECT_EQ(CbeGetPixelDensity(), 38);
}

TEST_F(EngineBlockTest, FlagSettersAndGetters) {
  // 0x1FF does not fit a byte: its low byte 0xFF is kept and reads back as -1.
  EXPECT_EQ(CbSetSlantDir(0x1FF, block()), 0);
  char c = 0;
  EXPECT_EQ(CbGetSlantDir(&c, block()), 0);
  EXPECT_EQ(c, static_cast<char>(-1)) << "the low byte is stored";
  EXPECT_EQ(GetSlantDir(), -1);

  EXPECT_EQ(CbSetBeautifyMode(2, block()), 0);
  EXPECT_EQ(CbGetBeautifyMode(&c, block()), 0);
  EXPECT_EQ(c, 2);

  // The setter reports success although level 3 is not kept, so its result does not tell a caller
  // which level applies.
  EXPECT_EQ(CbSetDistortLevel(3, block()), 0);
  EXPECT_EQ(CbGetDistortLevel(&c, block()), 0);
  EXPECT_EQ(c, 2) << "the distort level is always 2";

  // Starting at -1 exposes a getter that writes nothing, since the stored flag is 0 or 1: 42
  // becomes 1.
  int flag = -1;
  EXPECT_EQ(CbSetOutContourFlag(42, block()), 0);
  EXPECT_EQ(CbGetOutContourFlag(&flag, block()), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(CbSetOutContourFlag(0, block()), 0);
  EXPECT_EQ(CbGetOutContourFlag(&flag, block()), 0);
  EXPECT_EQ(flag, 0);

  // Negative input counts as set too; the field is read directly here.
  EXPECT_EQ(CbSetDealLittleStrokeFlag(-5, block()), 0);
  EXPECT_EQ(block()->settings.littleStrokeFlag, 1);
}

TEST_F(EngineBlockTest, NullBlockOrOutputGivesTwo) {
  char c;
  int flag;
  EXPECT_EQ(CbInitEngine(nullptr), 2);
  EXPECT_EQ(CbSetRect(10, 10, 10, nullptr), 2);
  // With a valid block, null outputs give 0 here, so this 2 comes from the null block. The
  // single-value getters below refuse a null output as well.
  EXPECT_EQ(CbGetRect(nullptr, nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(CbSetSlantDir(1, nullptr), 2);
  EXPECT_EQ(CbSetBeautifyMode(1, nullptr), 2);
  EXPECT_EQ(CbSetOutContourFlag(1, nullptr), 2);
  EXPECT_EQ(CbSetDealLittleStrokeFlag(1, nullptr), 2);
  EXPECT_EQ(CbSetDistortLevel(1, nullptr), 2);
  EXPECT_EQ(CbSetPenTipDir(1, nullptr), 2);
  EXPECT_EQ(CbGetSlantDir(&c, nullptr), 2);
  EXPECT_EQ(CbGetSlantDir(nullptr, block()), 2);
  EXPECT_EQ(CbGetBeautifyMode(nullptr, block()), 2);
  EXPECT_EQ(CbGetDistortLevel(nullptr, block()), 2);
  EXPECT_EQ(CbGetOutContourFlag(&flag, nullptr), 2);
  EXPECT_EQ(CbGetOutContourFlag(nullptr, block()), 2);
}

// Types 1 to 7 stand for 10 + 5 x type degrees, so type 4 is 30 degrees: 0.866 and -0.5. Type 0
// and types from 8 up give the level direction.
TEST_F(EngineBlockTest, PenTipDirectionByType) {
  // cos and -sin of 15..45 degrees, rounded to four decimals.
  struct Row {
    unsigned type;
    double cosine, negatedSine;
  };
  const Row rows[] = {{0, 1.0, -0.0},         {1, 0.9659, -0.2588}, {2, 0.9397, -0.342},
                      {3, 0.9063, -0.4226},   {4, 0.866, -0.5},     {5, 0.8192, -0.5736},
                      {6, 0.766, -0.6428},    {7, 0.7071, -0.7071}, {8, 1.0, -0.0},
                      {0xFFFFFFFFu, 1.0, -0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(CbSetPenTipDir(row.type, block()), 0);
    double c = 0, s = 0;
    CbeGetPenTipDir(block(), &c, &s);
    // The comparison is exact, so the engine must hold these rounded decimals; a cosine computed
    // at full precision would fail.
    EXPECT_EQ(c, row.cosine);
    EXPECT_EQ(s, row.negatedSine);
  }
  // Negative zero equals zero, so the loop above cannot see the sign; signbit can, and s starts
  // positive to prove it was written.
  double c = 0, s = 1;
  CbSetPenTipDir(0, block());
  CbeGetPenTipDir(block(), &c, &s);
  EXPECT_TRUE(std::signbit(s)) << "type 0 stores negative zero";
}

TEST_F(EngineBlockTest, PointerFieldsLiveInsideTheBlock) {
  // Whatever the pointer size, storing the two pointers must not touch the fields around them.
  std::memset(&block()->style, 0x33, sizeof block()->style);
  // A null pointer is expected to write zero bytes over the 0x33 fill, so a store that is too wide
  // would change a neighbouring 0x3333.
  CbeSetStyleRecords(block(), nullptr);
  CbeSetLastSegments(block(), block()->segments);
  EXPECT_EQ(CbeStyleRecords(block()), nullptr);
  EXPECT_EQ(CbeLastSegments(block()), block()->segments);
  EXPECT_EQ(block()->style.recordCount, 0x3333);
  EXPECT_EQ(block()->style.currentStyle, 0x3333);
  EXPECT_EQ(block()->style.resultMarker, 0x3333);
}

}  // namespace
