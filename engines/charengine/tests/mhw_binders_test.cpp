// Every check of the two block binders, one broken field at a time on an otherwise valid block.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "charengine/mhw_dbn.h"
#include "charengine/mhw_engine.h"
#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/model_fixtures.h"

namespace {

using Words = std::vector<uint32_t>;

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
  block.resize(bytes / 4);
  block[0] = bytes;
  return block;
}

TEST(RecogLibraryBinder, ValidBlocksBind) {
  MHW_RECOG_LIB_INFO info;
  const Words plain = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  ASSERT_EQ(PrepareRecogLibrary(plain.data(), &info), 100);
  EXPECT_EQ(info.classCount, 2);
  EXPECT_EQ(info.protoCount, 3);
  EXPECT_EQ(info.reducedDim, 4);
  EXPECT_EQ(info.clusterCount, 2);
  EXPECT_EQ(info.memberCount, 3);
  EXPECT_EQ(info.classCodes[1], 0x32);
  EXPECT_EQ(info.classMeans, nullptr);
  EXPECT_EQ(info.means, nullptr);

  auto withSubspace = mhw_test::tinyLibrary();
  mhw_test::addSubspace(withSubspace);
  EXPECT_EQ(bindLibrary(mhw::writeRecogLibrary(withSubspace)), 100);
  auto withMixture = mhw_test::tinyLibrary();
  mhw_test::addMixture(withMixture);
  EXPECT_EQ(bindLibrary(mhw::writeRecogLibrary(withMixture)), 100);
}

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
         mhw_test::addMixture(s); s.mixtureDim = -2;
         s.means.assign(2 * 2, 0); s.deviations.assign(2 * 2, 10);
         s.projections.assign(2 * 2 * 4, 1); s.projectionDivisors = {127, 126}; }, -610},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Model model = mhw_test::tinyLibrary();
    row.breakIt(model);
    EXPECT_EQ(bindLibrary(mhw::writeRecogLibrary(model)), row.expected);
  }
}

TEST(RecogLibraryBinder, SizeFieldAndEnd) {
  const Words valid = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  MHW_RECOG_LIB_INFO info;
  struct Row {
    const char* name;
    uint32_t sizeField;
    int expected;
  } rows[] = {
      {"size 0", 0, -10},         {"size not a multiple of 4", 6, -10}, {"size 8", 8, -20},
      {"size 16", 16, -40},       {"size 20", 20, -60},                 {"size beyond 0x10000000", 0x10000004, -10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Words block = valid;
    block[0] = row.sizeField;
    EXPECT_EQ(PrepareRecogLibrary(block.data(), &info), row.expected);
  }
  // A block that claims more bytes than there are is refused before anything is read.
  Words longer = valid;
  longer[0] += 4;
  EXPECT_EQ(bindLibrary(longer), -10);
  // One extra word at the end. After a member list ending on a 4-byte boundary it is too short for a
  // mixture section and the sections no longer end the block; after an odd member count (3 here) the
  // pad and the word read as the start of a mixture section whose dimension, zero padding, is 0.
  Words extra = valid;
  extra.push_back(0);
  extra[0] += 4;
  EXPECT_EQ(bindLibrary(extra), -490);
  auto evenMembers = mhw_test::tinyLibrary();
  evenMembers.clusterMasks = {1, 3};
  evenMembers.clusterStarts = {0, 2, 4};
  evenMembers.members = {0, 1, 1, 2};
  Words evenExtra = mhw::writeRecogLibrary(evenMembers);
  ASSERT_EQ(bindLibrary(evenExtra), 100);
  evenExtra.push_back(0);
  evenExtra[0] += 4;
  EXPECT_EQ(bindLibrary(evenExtra), -700);
  // Cut where the class masks, then the prototype classes, no longer fit.
  EXPECT_EQ(bindLibrary(cut(valid, 24)), -120);
  EXPECT_EQ(bindLibrary(cut(valid, 36)), -140);
  // Null, misaligned or no info.
  EXPECT_EQ(PrepareRecogLibrary(nullptr, &info), 0);
  EXPECT_EQ(PrepareRecogLibrary(reinterpret_cast<const unsigned char*>(valid.data()) + 2, &info), 0);
  EXPECT_EQ(PrepareRecogLibrary(valid.data(), nullptr), 0);
}

// Section offsets of the tiny library (type 1, E = H = 4, N = 2, P = 3, K = 2, M = 3): class codes at
// 20, class masks at 24, prototype classes at 32, prototypes at 40, the i16 transform (4 x 784) at 52
// and its offset at 6324, K at 6328, M at 6332, centres at 6336, cluster masks at 6344, cluster
// starts at 6352, members at 6364 up to 6370. A subspace section (G = 1) then has its means at 6372,
// eigen weights at 6380, eigenvectors at 6384, constants at 6392, V at 6396, W at 6400 and X at
// 6404; a mixture section (R = 4) its R at 6370, T at 6372, component counts at 6374, first
// components at 6380, means at 6384, deviations at 6400 and weights at 6416.
TEST(RecogLibraryBinder, SectionsThatDoNotFitOrDisagree) {
  using Model = mhw::RecogLibraryModel;
  auto plain = [](Model&) {};
  auto pairCoded = [](Model& s) {  // prototypes and centres as pair codes over 256-pair codebooks
    s.reducedDim = -4;
    s.centreDim = -4;
    s.protoCodebook.assign(512, 0);
    s.codedProtos.assign(3 * 2, 0);
    s.centreCodebook.assign(512, 0);
    s.codedCentres.assign(2 * 2, 0);
  };
  auto int8Transform = [](Model& s) {
    s.type = 13;
    s.transform8.assign(4 * 784, 0);
  };
  auto subspace = [](Model& s) { mhw_test::addSubspace(s); };
  auto mixture = [](Model& s) { mhw_test::addMixture(s); };
  auto projectedMixture = [](Model& s) {  // R = -2: a per-class projection of 2 x 4 and its divisor
    mhw_test::addMixture(s);
    s.mixtureDim = -2;
    s.means.assign(2 * 2, 0);
    s.deviations.assign(2 * 2, 10);
    s.projections.assign(2 * 2 * 4, 1);
    s.projectionDivisors = {200, 200};
  };
  auto startBeyondMembers = [](Model& s) { s.clusterStarts = {0, 4, 3}; };
  struct Row {
    const char* name;
    std::function<void(Model&)> model;
    uint32_t cutAt;  // 0: not cut
    std::function<void(unsigned char*)> patch;
    int expected;
  } rows[] = {
      {"class codes beyond the block", plain, 0,
       [](unsigned char* b) { const uint16_t many[2] = {20000, 20000}; std::memcpy(b + 16, many, 4); }, -80},
      {"plain prototypes cut", plain, 44, nullptr, -180},
      {"prototype codebook cut", pairCoded, 300, nullptr, -180},
      {"coded prototypes cut", pairCoded, 556, nullptr, -185},
      {"i16 transform cut", plain, 100, nullptr, -190},
      {"i8 transform cut", int8Transform, 100, nullptr, -190},
      {"transform offset cut", plain, 6324, nullptr, -210},
      {"K cut", plain, 6328, nullptr, -220},
      {"M cut", plain, 6332, nullptr, -240},
      {"plain centres cut", plain, 6340, nullptr, -260},
      // Pair-coded: prototype codes at 552, the transform at 560, M at 6840, the centre codebook at
      // 6844 and the centre codes at 7356.
      {"centre codebook cut", pairCoded, 7000, nullptr, -260},
      {"coded centres cut", pairCoded, 7356, nullptr, -265},
      {"cluster masks cut", plain, 6348, nullptr, -270},
      {"cluster starts cut", plain, 6356, nullptr, -280},
      {"members cut", plain, 6368, nullptr, -290},
      {"a cluster start beyond M", startBeyondMembers, 0, nullptr, -350},
      {"class means cut", subspace, 6376, nullptr, -360},
      {"eigen weights cut", subspace, 6380, nullptr, -370},
      {"eigenvectors cut", subspace, 6388, nullptr, -400},
      {"class constants cut", subspace, 6392, nullptr, -410},
      {"X cut", subspace, 6404, nullptr, -470},
      {"component counts cut", mixture, 6376, nullptr, -500},
      {"first components cut", mixture, 6380, nullptr, -510},
      {"component total differs from the counts", mixture, 0,
       [](unsigned char* b) { const uint16_t t = 3; std::memcpy(b + 6372, &t, 2); }, -530},
      {"mixture means cut", mixture, 6396, nullptr, -540},
      {"mixture deviations cut", mixture, 6412, nullptr, -560},
      {"component weights cut", mixture, 6416, nullptr, -580},
      {"projections cut", projectedMixture, 6416, nullptr, -590},
      {"projection divisors cut", projectedMixture, 6420, nullptr, -600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Model model = mhw_test::tinyLibrary();
    row.model(model);
    Words block = mhw::writeRecogLibrary(model);
    if (row.cutAt != 0) {
      ASSERT_LT(row.cutAt, block.size() * 4);
      block = cut(block, row.cutAt);
    }
    if (row.patch) row.patch(reinterpret_cast<unsigned char*>(block.data()));
    EXPECT_EQ(bindLibrary(block), row.expected);
  }
}

// Little-endian bytes appended field by field, with padding to 4 from the block start.
class ByteBlock {
 public:
  template <typename T>
  ByteBlock& put(T value) {
    for (size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<unsigned char>(uint64_t(value) >> (8 * i)));
    return *this;
  }
  template <typename T>
  ByteBlock& put(std::initializer_list<T> values) {
    for (T v : values) put(v);
    return *this;
  }
  ByteBlock& pad() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    return *this;
  }
  Words words() {
    pad();
    const uint32_t size = static_cast<uint32_t>(bytes_.size());
    for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<unsigned char>(size >> (8 * i));
    Words out(bytes_.size() / 4);
    std::memcpy(out.data(), bytes_.data(), bytes_.size());
    return out;
  }

 private:
  std::vector<unsigned char> bytes_;
};

TEST(RecogLibraryBinder, MixtureSectionFollowsAnOddMemberListDirectly) {
  // The tiny library (M = 3) with one mixture component per class, laid out field by field.
  ByteBlock b;
  b.put<uint32_t>(0).put<uint32_t>(1).put<uint16_t>(784).put<int16_t>({4, 4, 4}).put<uint16_t>({2, 3});
  b.put<uint16_t>({0x31, 0x32}).pad();
  b.put<int32_t>({1, 2}).put<uint16_t>({0, 0, 1}).pad();
  b.put<int8_t>({5, 5, 0, 0, 6, 2, 0, 0, 7, 0, 0, 0}).pad();
  for (int i = 0; i < 4 * 784; ++i) b.put<int16_t>(0);
  b.put<int16_t>(0).pad();                                 // transform offset
  b.put<int16_t>(2).pad().put<int32_t>(3);                 // K, M
  b.put<int8_t>({5, 3, 0, 0, 7, 0, 0, 0}).pad();           // centres
  b.put<int32_t>({1, 2}).put<int32_t>({0, 2, 3});          // cluster masks and starts
  b.put<uint16_t>({0, 1, 2});                              // members, ending at 6370
  b.put<int16_t>(4).put<uint16_t>(2).put<uint16_t>({1, 1}).pad();  // R, T, component counts
  b.put<uint16_t>({0, 1}).pad();                                   // first components
  b.put<int16_t>({0, 0, 0, 0, 20, 20, 20, 20}).pad();              // means
  b.put<int16_t>({10, 10, 10, 10, 10, 10, 10, 10}).pad();          // deviations
  b.put<int16_t>({3, 25});                                         // weights
  const Words assembled = b.words();
  ASSERT_EQ(assembled.size() * 4, 6420u);
  MHW_RECOG_LIB_INFO info;
  ASSERT_EQ(PrepareRecogLibrarySized(assembled.data(), assembled.size() * 4, &info), 100);
  EXPECT_EQ(info.mixtureDim, 4);
  EXPECT_EQ(info.componentTotal, 2);
  EXPECT_EQ(info.weights[1], 25);

  auto model = mhw_test::tinyLibrary();
  mhw_test::addMixture(model);
  model.weights = {3, 25};
  for (int j = 0; j < 4; ++j) model.means[4 + j] = 20;
  EXPECT_EQ(mhw::writeRecogLibrary(model), assembled);

  // It recognises as the written one does: class '2' (score 9) ahead of class '1' (score 3).
  mhw_test::Area a(WTGetRamSize());
  ASSERT_EQ(WTRecognizeInit(a.area, a.size(), assembled.data()), 0);
  std::vector<MHW_CHAR_POINT> stroke = {{3, 3}, {40, 90}, {255, 0}, {255, 255}};
  ASSERT_EQ(RecognizeOneCharacter(a.area, stroke.data(), 4, 0), 100);
  ASSERT_EQ(a.area->candidateCount, 2);
  EXPECT_EQ(a.area->candidates[0].code, 0x32);
  EXPECT_EQ(static_cast<int16_t>(a.area->candidates[0].value), 9);
  EXPECT_EQ(a.area->candidates[1].code, 0x31);
  EXPECT_EQ(static_cast<int16_t>(a.area->candidates[1].value), 3);
}

TEST(DbnBinder, ValidBlockBinds) {
  MHW_DBN_LIB_INFO info;
  const Words block = mhw::writeDbn(mhw_test::tinyDbn());
  ASSERT_EQ(PrepareRecogLibraryDBN(block.data(), &info), 100);
  EXPECT_EQ(info.type, 16);
  EXPECT_EQ(info.classCount, 2);
  EXPECT_EQ(info.codes[1], 0x62);
  EXPECT_EQ(info.biasScales[3], 1000);
}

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
  block[0] = 16;
  EXPECT_EQ(PrepareRecogLibraryDBN(block.data(), &info), -20);
  block[0] = 18;
  EXPECT_EQ(PrepareRecogLibraryDBN(block.data(), &info), -10);
  Words badInput = valid;
  reinterpret_cast<int16_t*>(badInput.data())[2] = 783;
  EXPECT_EQ(bindDbn(badInput), -30);

  // Section starts for H = 2, N = 2: codes at 16, then W1 (784 x 2 i16), b1, W2, b2, W3, b3, W4, b4,
  // A (4 i32), B (4 i32). Cutting the block at each start makes that section not fit.
  struct Row {
    uint32_t at;
    int expected;
  } rows[] = {{20, -50}, {3156, -60}, {3160, -70}, {3168, -80}, {3172, -90},
              {3180, -100}, {3184, -110}, {3192, -120}, {3196, -130}, {3212, -150}};
  ASSERT_EQ(valid.size() * 4, 3228u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    EXPECT_EQ(bindDbn(cut(valid, row.at)), row.expected);
  }
  Words extra = valid;
  extra.push_back(0);
  extra[0] += 4;
  EXPECT_EQ(bindDbn(extra), -150);
  EXPECT_EQ(PrepareRecogLibraryDBN(nullptr, &info), 0);
}

}  // namespace
