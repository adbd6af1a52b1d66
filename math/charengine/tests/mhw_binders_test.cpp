// Every check of the two block binders, one broken field at a time on an otherwise valid block.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mhw_dbn.h"
#include "mhw_recog_lib.h"
#include "model_fixtures.h"

namespace {

using Words = std::vector<uint32_t>;

// Binds through the sized entry point, which is told how many bytes really exist (words times 4),
// so a size field that claims more can be refused. The filled info goes away on return, so this
// helper suits tests that look at the result code alone.
int bindLibrary(const Words& block) {
  MHW_RECOG_LIB_INFO info;
  return PrepareRecogLibrarySized(block.data(), block.size() * 4, &info);
}

int bindDbn(const Words& block) {
  MHW_DBN_LIB_INFO info;
  return PrepareRecogLibraryDBNSized(block.data(), block.size() * 4, &info);
}

// A block cut after `bytes` bytes, its size field saying so.
Words cut(Words block, uint32_t bytes) {
  // `bytes` has to be a multiple of 4: the division drops a remainder, and the size field would
  // then claim more than the vector holds.
  block.resize(bytes / 4);
  // The size field follows the cut, so the binder gets past its size check and the code returned
  // names the section that no longer fits.
  block[0] = bytes;
  return block;
}

// 100 is the success code. The plain block is checked field by field, while the two optional
// extensions are each added to a fresh tiny model and checked by code only.
TEST(RecogLibraryBinder, ValidBlocksBind) {
  MHW_RECOG_LIB_INFO info;
  const Words plain = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  // An assertion rather than an expectation, because the lines below read fields of info that are
  // meaningful only after a successful bind.
  ASSERT_EQ(PrepareRecogLibrary(plain.data(), &info), 100);
  EXPECT_EQ(info.classCount, 2);
  EXPECT_EQ(info.protoCount, 3);
  EXPECT_EQ(info.reducedDim, 4);
  EXPECT_EQ(info.clusterCount, 2);
  EXPECT_EQ(info.memberCount, 3);
  EXPECT_EQ(info.classCodes[1], 0x32);
  // The tiny library has neither class means nor mixture means, and a section that is absent shows
  // up as a null pointer.
  EXPECT_EQ(info.classMeans, nullptr);
  EXPECT_EQ(info.means, nullptr);

  auto withSubspace = mhw_test::tinyLibrary();
  mhw_test::addSubspace(withSubspace);
  EXPECT_EQ(bindLibrary(mhw::writeRecogLibrary(withSubspace)), 100);
  auto withMixture = mhw_test::tinyLibrary();
  mhw_test::addMixture(withMixture);
  EXPECT_EQ(bindLibrary(mhw::writeRecogLibrary(withMixture)), 100);
}

// Each row changes a fresh tiny model before it is written out, so the size field matches the
// block and only the named rule is broken. A row must still satisfy the checks that answer before
// its own, which is why some rows resize several arrays together.
TEST(RecogLibraryBinder, EachBrokenFieldGivesItsCode) {
  using Model = mhw::RecogLibraryModel;
  struct Row {
    const char* name;
    std::function<void(Model&)> breakIt;
    int expected;
  } rows[] = {
      {"type 0", [](Model& s) { s.type = 0; }, -30},
      {"type 19", [](Model& s) { s.type = 19; }, -30},
      {"E 0", [](Model& s) { s.reducedDim = 0; }, -50},
      {"odd negative E", [](Model& s) { s.reducedDim = -3; }, -50},
      {"H above E", [](Model& s) { s.centreDim = 5; }, -50},
      {"G 0", [](Model& s) { s.subspaceCount = 0; }, -50},
      {"more than 32 prototypes a class",
       [](Model& s) { s.classCodes = {0x31}; s.classMasks = {1}; s.protoClass.assign(33, 0); }, -70},
      {"fewer prototypes than classes", [](Model& s) { s.protoClass = {0}; }, -70},
      {"first code 0", [](Model& s) { s.classCodes[0] = 0; }, -90},
      {"codes not ascending", [](Model& s) { s.classCodes = {0x32, 0x31}; }, -100},
      {"last code 0xFFFF", [](Model& s) { s.classCodes[1] = 0xFFFF; }, -110},
      {"class mask 0", [](Model& s) { s.classMasks[1] = 0; }, -130},
      {"first prototype not of class 0", [](Model& s) { s.protoClass = {1, 1, 1}; }, -150},
      {"prototype classes decrease", [](Model& s) { s.protoClass = {0, 1, 0}; }, -160},
      {"last prototype not of the last class", [](Model& s) { s.protoClass = {0, 0, 0}; }, -170},
      {"int8 transform divisor 0",
       [](Model& s) { s.type = 13; s.transform8.assign(4 * 784, 0); s.transformDivisor = 0; }, -200},
      {"int8 transform divisor 1280",
       [](Model& s) { s.type = 16; s.transform8.assign(4 * 784, 0); s.transformDivisor = 1280; }, -200},
      {"offset 81", [](Model& s) { s.transformOffset = 81; }, -210},
      {"K above P", [](Model& s) {
         // Four clusters against three prototypes. Starts, members and centres all grow along with
         // the masks (16 centre values, four a cluster), so the count comparison is what fails and
         // not a section size.
         s.clusterMasks = {1, 1, 2, 2}; s.clusterStarts = {0, 1, 2, 3, 4}; s.members = {0, 1, 2, 2};
         s.plainCentres.assign(16, 0); }, -230},
      {"M below P", [](Model& s) { s.clusterStarts = {0, 1, 2}; s.members = {0, 2}; }, -250},
      {"first cluster start not 0", [](Model& s) { s.clusterStarts = {1, 2, 3}; }, -300},
      {"empty cluster", [](Model& s) { s.clusterStarts = {0, 0, 3}; }, -310},
      {"member beyond P", [](Model& s) { s.members = {0, 1, 3}; }, -320},
      {"members not ascending", [](Model& s) { s.members = {1, 0, 2}; }, -330},
      {"cluster mask not the OR of its classes", [](Model& s) { s.clusterMasks = {1, 3}; }, -340},
      {"first eigen weight 0", [](Model& s) { mhw_test::addSubspace(s); s.eigenWeights[1] = 0; }, -380},
      {"negative class constant", [](Model& s) { mhw_test::addSubspace(s); s.classConstants[0] = -1; }, -420},
      {"V below 256", [](Model& s) { mhw_test::addSubspace(s); s.subspaceScaleV = 255; }, -430},
      {"W below 127", [](Model& s) { mhw_test::addSubspace(s); s.subspaceScaleW = 126; }, -440},
      {"X below 0.1", [](Model& s) { mhw_test::addSubspace(s); s.subspaceDivisorX = 0.05f; }, -480},
      {"R positive but not E", [](Model& s) { mhw_test::addMixture(s); s.mixtureDim = 3; }, -490},
      {"class without components", [](Model& s) { mhw_test::addMixture(s); s.componentCounts = {0, 2}; }, -520},
      {"mean beyond 3200", [](Model& s) { mhw_test::addMixture(s); s.means[2] = 3201; }, -550},
      {"deviation 0", [](Model& s) { mhw_test::addMixture(s); s.deviations[5] = 0; }, -570},
      {"projection divisor below 127", [](Model& s) {
         // A mixtureDim of -2 needs arrays of new sizes: 2 * 2 means and deviations, and 2 * 2 * 4
         // projections, the 4 being reducedDim. Of the two divisors, 127 sits exactly on the limit
         // and passes, so 126 alone causes -610.
         mhw_test::addMixture(s); s.mixtureDim = -2;
         s.means.assign(2 * 2, 0); s.deviations.assign(2 * 2, 10);
         s.projections.assign(2 * 2 * 4, 1); s.projectionDivisors = {127, 126}; }, -610},
  };
  for (const Row& row : rows) {
    // The rows share one expectation line, so the trace is what names the failing row in the test
    // output.
    SCOPED_TRACE(row.name);
    Model model = mhw_test::tinyLibrary();
    row.breakIt(model);
    EXPECT_EQ(bindLibrary(mhw::writeRecogLibrary(model)), row.expected);
  }
}

// Covers what a changed model cannot express: a wrong size word, a block that is too long or too
// short, and unusable pointers.
TEST(RecogLibraryBinder, SizeFieldAndEnd) {
  const Words valid = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  MHW_RECOG_LIB_INFO info;
  struct Row {
    const char* name;
    // Written over word 0 only. Sizes 8, 16 and 20 pass the first size check and then fail one
    // after another as the header and the sections behind it run out: -20, -40, -60.
    uint32_t sizeField;
    int expected;
  } rows[] = {
      {"size 0", 0, -10},         {"size not a multiple of 4", 6, -10}, {"size 8", 8, -20},
      {"size 16", 16, -40},       {"size 20", 20, -60},                 {"size beyond 0x10000000", 0x10000004, -10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The copy keeps its full length whatever the size field says, so small claimed sizes still
    // point at real memory. The huge one must be refused from the size word alone.
    Words block = valid;
    block[0] = row.sizeField;
    EXPECT_EQ(PrepareRecogLibrary(block.data(), &info), row.expected);
  }
  // A block that claims more bytes than there are is refused before anything is read.
  Words longer = valid;
  longer[0] += 4;
  EXPECT_EQ(bindLibrary(longer), -10);
  // One extra word at the end: the sections no longer end the block.
  Words extra = valid;
  extra.push_back(0);
  // Raising the size field along with the buffer keeps the two equal. Without it the added word
  // would lie outside the claimed block and go unnoticed.
  extra[0] += 4;
  EXPECT_EQ(bindLibrary(extra), -700);
  // Cut where the class masks, then the prototype classes, no longer fit.
  EXPECT_EQ(bindLibrary(cut(valid, 24)), -120);
  EXPECT_EQ(bindLibrary(cut(valid, 36)), -140);
  // Null, misaligned or no info.
  EXPECT_EQ(PrepareRecogLibrary(nullptr, &info), 0);
  // Two bytes into a vector of 32-bit words is never a multiple of 4. Unusable arguments give 0,
  // which differs from both success (100) and the negative codes for bad content.
  EXPECT_EQ(PrepareRecogLibrary(reinterpret_cast<const unsigned char*>(valid.data()) + 2, &info), 0);
  EXPECT_EQ(PrepareRecogLibrary(valid.data(), nullptr), 0);
}

// The network block has its own binder and info type but shares the success code 100. Checking the
// last of the four bias scales shows that the sections before it were stepped over correctly.
TEST(DbnBinder, ValidBlockBinds) {
  MHW_DBN_LIB_INFO info;
  const Words block = mhw::writeDbn(mhw_test::tinyDbn());
  ASSERT_EQ(PrepareRecogLibraryDBN(block.data(), &info), 100);
  EXPECT_EQ(info.type, 16);
  EXPECT_EQ(info.classCount, 2);
  EXPECT_EQ(info.codes[1], 0x62);
  EXPECT_EQ(info.biasScales[3], 1000);
}

// Same scheme as for the library: a fresh tiny network for each row, one rule broken, one code
// expected. The row names count from 1 and the arrays from 0, so A2 is inputScales[1] and B3 is
// biasScales[2].
TEST(DbnBinder, EachBrokenFieldGivesItsCode) {
  using Model = mhw::DbnModel;
  struct Row {
    const char* name;
    std::function<void(Model&)> breakIt;
    int expected;
  } rows[] = {
      {"H1 0", [](Model& s) { s.hidden1 = 0; }, -31},
      {"H2 4096", [](Model& s) { s.hidden2 = 4096; }, -32},
      {"H3 0", [](Model& s) { s.hidden3 = 0; }, -33},
      {"no classes", [](Model& s) { s.codes.clear(); s.classCountAgain = 0; }, -34},
      {"second class count differs", [](Model& s) { s.classCountAgain = 3; }, -35},
      {"A2 0", [](Model& s) { s.inputScales[1] = 0; }, -140},
      {"B3 0", [](Model& s) { s.biasScales[2] = 0; }, -160},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Model model = mhw_test::tinyDbn();
    row.breakIt(model);
    EXPECT_EQ(bindDbn(mhw::writeDbn(model)), row.expected);
  }
}

TEST(DbnBinder, SizesAndSectionsThatDoNotFit) {
  const Words valid = mhw::writeDbn(mhw_test::tinyDbn());
  MHW_DBN_LIB_INFO info;
  Words block = valid;
  // Only the size word changes here and at the next assignment: 16 is a multiple of 4 but too
  // small (-20), while 18 already fails the multiple-of-4 rule (-10).
  block[0] = 16;
  EXPECT_EQ(PrepareRecogLibraryDBN(block.data(), &info), -20);
  block[0] = 18;
  EXPECT_EQ(PrepareRecogLibraryDBN(block.data(), &info), -10);
  Words badInput = valid;
  // The third 16-bit value starts at byte 4, directly behind the size word. 783 is one short of
  // the 784 inputs that W1 is laid out for.
  reinterpret_cast<int16_t*>(badInput.data())[2] = 783;
  EXPECT_EQ(bindDbn(badInput), -30);

  // Section starts for H = 2, N = 2: codes at 16, then W1 (784 x 2 i16), b1, W2, b2, W3, b3, W4, b4,
  // A (4 i32), B (4 i32). Cutting the block at each start makes that section not fit.
  struct Row {
    // Byte length to cut to, which is also where the missing section would start. For example, the
    // codes take 16 to 20 and W1 takes 784 * 2 * 2 = 3136 bytes, so b1 starts at 3156.
    uint32_t at;
    int expected;
  } rows[] = {{20, -50}, {3156, -60}, {3160, -70}, {3168, -80}, {3172, -90},
              {3180, -100}, {3184, -110}, {3192, -120}, {3196, -130}, {3212, -150}};
  // Guards the offsets in the table: B starts at 3212 and its four 32-bit values end at 3228. If
  // the tiny network changes shape, this stops the test before stale offsets mislead.
  ASSERT_EQ(valid.size() * 4, 3228u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    EXPECT_EQ(bindDbn(cut(valid, row.at)), row.expected);
  }
  Words extra = valid;
  extra.push_back(0);
  extra[0] += 4;
  // The code is the same as for a B section that does not fit, so -150 covers both cases: B has to
  // end exactly at the end of the block.
  EXPECT_EQ(bindDbn(extra), -150);
  EXPECT_EQ(PrepareRecogLibraryDBN(nullptr, &info), 0);
}

}  // namespace
