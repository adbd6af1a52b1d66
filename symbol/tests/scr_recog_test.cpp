// The symbol classifier on models the tests build. With an all-zero matrix every reduced value is
// 0 - (-65) = 65 whatever the character, so each class's distance is set exactly by its prototypes
// (65 - k in some dimensions adds k^2), and with zero weights the verification score is set by the
// class's bias alone: V = -bias * 80 / 100352.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "symbol/hwr/hwr_math.h"
#include "symbol/hwr/last_error.h"
#include "symbol/hwr/scr_engine.h"
#include "symbol/hwr/scr_interface.h"
#include "symbol/hwr/scr_recog.h"
#include "symbol/model/symbol_model_data.h"
#include "support/recognizer_work.h"

namespace {

using HWR::LastError;
using HWR::MHW_PDS_RECOG_RST;
using HWR::SCRRecog;
using HWR::SymbolModel;
using symbol_model::SymbolModelData;

constexpr int kPerClass = SymbolModel::kPrototypes / SymbolModel::kClasses;

// A plus sign in character points.
std::vector<unsigned char> plus() {
  return {10, 50, 50, 50, 90, 50, 255, 0, 50, 10, 50, 50, 50, 90, 255, 0, 255, 255};
}

// A prototype at squared distance d from the all-65 reduced vector.
std::vector<std::int8_t> prototypeAt(std::uint32_t d) {
  std::vector<std::int8_t> p(SymbolModel::kReduced, 65);
  for (int i = 0; d > 0; ++i) {
    const auto k = std::min<std::uint32_t>(62, static_cast<std::uint32_t>(std::sqrt(double(d))));
    p[i] = static_cast<std::int8_t>(65 - int(k));
    d -= k * k;
  }
  return p;
}

void setClassDistance(SymbolModelData& m, int c, std::uint32_t d) {
  const std::vector<std::int8_t> p = prototypeAt(d);
  for (int k = 0; k < kPerClass; ++k)
    std::copy(p.begin(), p.end(), m.prototypes.begin() + (c * kPerClass + k) * SymbolModel::kReduced);
}

// The bias that makes the verification score exactly v.
std::int32_t biasFor(std::int64_t v) { return static_cast<std::int32_t>(-((v * 100352 + 79) / 80)); }

MHW_PDS_RECOG_RST untouched() {
  MHW_PDS_RECOG_RST r;
  std::memset(&r, 0xAB, sizeof r);
  return r;
}

bool same(const MHW_PDS_RECOG_RST& a, const MHW_PDS_RECOG_RST& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SCRRecogTest, FailuresLeaveTheResultAlone) {
  struct Row {
    const char* name;
    int code;
    std::function<void(HWR::MHW_GLOBAL_PARAMETER_SET&, SymbolModelData&, std::vector<unsigned char>&, short&)> setUp;
  };
  using Area = HWR::MHW_GLOBAL_PARAMETER_SET;
  using Points = std::vector<unsigned char>;
  const Row rows[] = {
      {"slant 46", 0, [](Area&, SymbolModelData&, Points&, short& slant) { slant = 46; }},
      {"slant -46", 0, [](Area&, SymbolModelData&, Points&, short& slant) { slant = -46; }},
      {"no buffer", -10, [](Area& w, SymbolModelData&, Points&, short&) { w.buffer = nullptr; }},
      {"misaligned buffer", -10, [](Area& w, SymbolModelData&, Points&, short&) { w.buffer += 2; }},
      {"empty buffer", -10, [](Area& w, SymbolModelData&, Points&, short&) { w.bufferSize = 0; }},
      {"no room past the character record", -30, [](Area& w, SymbolModelData&, Points&, short&) { w.bufferSize = 280; }},
      {"no room for the features", -40, [](Area& w, SymbolModelData&, Points&, short&) { w.bufferSize = 2328; }},
      {"no scratch", -50, [](Area& w, SymbolModelData&, Points&, short&) { w.bufferSize = 3112; }},
      {"codes out of order", -51, [](Area&, SymbolModelData& m, Points&, short&) { std::swap(m.classCodes[3], m.classCodes[4]); }},
      {"class indexes jump", -51, [](Area&, SymbolModelData& m, Points&, short&) { m.protoClass[20] = 3; }},
      {"no point to normalise", -60, [](Area&, SymbolModelData&, Points& p, short&) { p = {255, 255}; }},
      // Normalisation needs 391 bytes of scratch, the features 4,066.
      {"scratch for normalising only", -70, [](Area& w, SymbolModelData&, Points&, short&) { w.bufferSize = 3112 + 1000; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecognizerWork work;
    SymbolModelData model = symbol_model::placeholder();
    std::vector<unsigned char> points = plus();
    short slant = 0;
    row.setUp(*work.area(), model, points, slant);
    MHW_PDS_RECOG_RST result = untouched();
    LastError::Record(LastError::kNone, "");
    EXPECT_EQ(SCRRecog::RecognizeWithModel(model.view(), work.area(), points.data(),
                                           static_cast<short>(points.size() / 2), slant, &result, 0),
              row.code);
    EXPECT_TRUE(same(result, untouched()));
    EXPECT_EQ(LastError::Get(), LastError::kInvalidArgument);
    EXPECT_STREQ(LastError::GetErrorFunctionName(), "SCRRecog::RecognizeOneSymbolForCJK");
  }
  RecognizerWork work;
  std::vector<unsigned char> points = plus();
  MHW_PDS_RECOG_RST result = untouched();
  EXPECT_EQ(SCRRecog::RecognizeOneSymbolForCJK(work.area(), nullptr, 9, 0, &result, 0), 0);
  EXPECT_EQ(SCRRecog::RecognizeOneSymbolForCJK(work.area(), points.data(), 0, 0, &result, 0), 0);
  EXPECT_TRUE(same(result, untouched()));
  EXPECT_EQ(SCRRecog::RecognizeOneSymbolForCJK(work.area(), points.data(), 9, 0, &result, 1), 100);
  EXPECT_EQ(result.count, 0) << "skip clears the count only";
  EXPECT_EQ(result.code, 0xABAB);
}

TEST(SCRRecogTest, Decisions) {
  // Classes: 0 asterisk, 1 question mark, 2 at, 3 o, 4 U+233E, 5 white star, 6 smiling face, 7 heart.
  struct Row {
    const char* name;
    int best;
    std::uint32_t d1, d2;  // the best class's distance and every other class's
    std::int64_t score;
    std::uint16_t code, distance, confidence;
    short count;
  };
  const Row rows[] = {
      {"at is never found", 2, 0, 100, 5000, 0x0040, 0, 0xABAB, 0},
      {"o is never found", 3, 10, 100, 5000, 0x006F, 10, 0xABAB, 0},
      {"question mark at its largest distance", 1, 3801, 20000, 300, 0x003F, 3801, 300, 1},
      {"question mark beyond its largest distance", 1, 3802, 20000, 300, 0x003F, 3802, 300, 0},
      // d1 = 0 is taken as 1: F = 3 * 100 = 300, confidence 200.
      {"best distance 0", 4, 0, 3, 1, 0x233E, 0, 200, 1},
      {"a verified asterisk is reported as the white star", 0, 100, 1000, 1, 0x2606, 100, 300, 1},
      {"an unverified asterisk keeps its code", 0, 100, 1000, 0, 0x002A, 100, 300, 0},
      // Band edges with d1 = 100, so the confidence is d2 - 100.
      {"confidence 7, score 256", 5, 100, 107, 256, 0x2606, 100, 7, 0},
      {"confidence 7, score 257", 5, 100, 107, 257, 0x2606, 100, 7, 1},
      {"confidence 8, score 128", 5, 100, 108, 128, 0x2606, 100, 8, 0},
      {"confidence 8, score 129", 5, 100, 108, 129, 0x2606, 100, 8, 1},
      {"confidence 19, score 128", 5, 100, 119, 128, 0x2606, 100, 19, 0},
      {"confidence 20, score 64", 5, 100, 120, 64, 0x2606, 100, 20, 0},
      {"confidence 20, score 65", 5, 100, 120, 65, 0x2606, 100, 20, 1},
      {"confidence 34, score 64", 5, 100, 134, 64, 0x2606, 100, 34, 0},
      {"confidence 35, score 0", 5, 100, 135, 0, 0x2606, 100, 35, 0},
      {"confidence 35, score 1", 5, 100, 135, 1, 0x2606, 100, 35, 1},
      {"score capped at 32000", 6, 100, 1000, 40000, 0x263A, 100, 300, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SymbolModelData model = symbol_model::placeholder();
    for (int c = 0; c < SymbolModel::kClasses; ++c) setClassDistance(model, c, c == row.best ? row.d1 : row.d2);
    model.bias[row.best] = biasFor(row.score);
    if (row.best == 2 || row.best == 3) model.maxDistance[row.best] = 1000000;  // accepted, yet never found
    RecognizerWork work;
    std::vector<unsigned char> points = plus();
    MHW_PDS_RECOG_RST result = untouched();
    ASSERT_EQ(SCRRecog::RecognizeWithModel(model.view(), work.area(), points.data(),
                                           static_cast<short>(points.size() / 2), 0, &result, 0),
              100);
    EXPECT_EQ(result.code, row.code);
    EXPECT_EQ(result.distance, row.distance);
    EXPECT_EQ(result.confidence, row.confidence);
    EXPECT_EQ(result.count, row.count);
    if (row.best != 2 && row.best != 3 && row.d1 <= static_cast<std::uint32_t>(model.maxDistance[row.best])) {
      EXPECT_EQ(result.score, std::min<std::int64_t>(row.score, 32000));
    }
    EXPECT_EQ(work.area()->featureOffset, -65);
  }
}

TEST(SCRRecogTest, VerificationSumsDoNotWrap) {
  // Weights of the 32-bit extremes over the character's 784 feature bytes: the sum runs far past 32
  // bits, so a 32-bit sum would wrap to an arbitrary score. The score is held at 32000 above and at
  // the 16-bit floor below.
  struct Row {
    std::int32_t weight;
    std::int16_t score;
    short count;
  };
  for (const Row& row : {Row{INT32_MAX, 32000, 1}, Row{INT32_MIN, INT16_MIN, 0}}) {
    SCOPED_TRACE(row.weight);
    SymbolModelData model = symbol_model::placeholder();
    for (int c = 0; c < SymbolModel::kClasses; ++c) setClassDistance(model, c, c == 5 ? 100 : 1000);
    std::fill_n(model.weights.begin() + 5 * SymbolModel::kFeatures, SymbolModel::kFeatures, row.weight);
    RecognizerWork work;
    std::vector<unsigned char> points = plus();
    MHW_PDS_RECOG_RST result = untouched();
    ASSERT_EQ(SCRRecog::RecognizeWithModel(model.view(), work.area(), points.data(), 9, 0, &result, 0), 100);
    EXPECT_EQ(result.score, row.score);
    EXPECT_EQ(result.count, row.count);
  }
}

TEST(SCRRecogTest, RankedListInTheWorkArea) {
  // Plan: class 6's first prototypes lie far and its last one near, so its distance is the nearest
  // of its run; classes beyond 48000 end the list, which is closed with (0, 48000).
  SymbolModelData model = symbol_model::placeholder();
  const std::uint32_t d[SymbolModel::kClasses] = {900, 60000, 400, 48000, 50000, 48001, 0, 100};
  for (int c = 0; c < SymbolModel::kClasses; ++c) setClassDistance(model, c, d[c]);
  const std::vector<std::int8_t> far = prototypeAt(5000);
  for (int k = 0; k < kPerClass - 1; ++k)
    std::copy(far.begin(), far.end(), model.prototypes.begin() + (6 * kPerClass + k) * SymbolModel::kReduced);
  RecognizerWork work;
  std::vector<unsigned char> points = plus();
  MHW_PDS_RECOG_RST result = untouched();
  ASSERT_EQ(SCRRecog::RecognizeWithModel(model.view(), work.area(), points.data(), 9, 0, &result, 0), 100);
  const HWR::MHW_RANKED_CLASS expected[] = {
      {0x263A, 0}, {0x2661, 100}, {0x0040, 400}, {0x002A, 900}, {0x006F, 48000}, {0, 48000}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(work.area()->ranked[i].code, expected[i].code);
    EXPECT_EQ(work.area()->ranked[i].distance, expected[i].distance);
  }
}

TEST(SCRRecogTest, ThePlaceholderFindsNothing) {
  // Untrained tables of the right layout rank every class alike and verify none.
  const SymbolModelData model = symbol_model::placeholder();
  EXPECT_EQ(model.classCodes[SymbolModel::kClasses + 2], 10504) << "the header words follow the codes";
  RecognizerWork work;
  std::vector<unsigned char> points = plus();
  MHW_PDS_RECOG_RST result = untouched();
  ASSERT_EQ(SCRRecog::RecognizeWithModel(model.view(), work.area(), points.data(), 9, 0, &result, 0), 100);
  EXPECT_EQ(result.count, 0);
}

TEST(SCRFeatureTest, SegmentDirectionsAreThoseOfCalcTangentValue) {
  // The feature pass takes each move's direction (0 right, 90 up, counter-clockwise, y pointing down)
  // from the slope table; the same search as CalcTangentValue, checked over every move of the 0..64
  // grid. A dot (no move) keeps the engine's own direction, 315.
  for (int dx = -64; dx <= 64; ++dx)
    for (int dy = -64; dy <= 64; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int t = HWR::HWRMath::CalcTan2Value(static_cast<short>(dx), static_cast<short>(-dy));
      ASSERT_EQ(MhwSegmentDirection(0, 0, dx, dy), (t + 360) % 360) << dx << ", " << dy;
    }
}

TEST(SCRFeatureTest, LabelsOfTheInnerSteps) {
  alignas(8) unsigned char scratch[5000];
  unsigned char x[1024], y[1024];
  MHW_ONLINE_CHAR_DATA character;
  character.x = x;
  character.y = y;
  std::vector<unsigned char> nothing = {255, 255};
  EXPECT_LT(HWR::SCRPreproc::NormalizeOnlineCharacter(nothing.data(), 1, 0, &character, scratch, sizeof scratch), 1);
  EXPECT_STREQ(LastError::GetErrorFunctionName(), "PrepareOnlineData");
  std::vector<unsigned char> points = plus();
  ASSERT_EQ(HWR::SCRPreproc::NormalizeOnlineCharacter(points.data(), 9, 0, &character, scratch, sizeof scratch), 100);
  unsigned char features[784];
  EXPECT_EQ(HWR::SCRFeature::ExtractCharacterFeatures(&character, features, scratch, 4066), 784);
  EXPECT_EQ(HWR::SCRFeature::ExtractCharacterFeatures(&character, features, scratch, 4065), -20);
  character.x[1] = 200;  // a point off the 0..64 grid
  EXPECT_LT(HWR::SCRFeature::ExtractCharacterFeatures(&character, features, scratch, sizeof scratch), 1);
  EXPECT_STREQ(LastError::GetErrorFunctionName(), "ExtractFeatureBetween2Points");
}

TEST(SCRRecogCommonTest, DebugWritersAppendRecordsToRegularFilesOnly) {
  char dir[] = "/tmp/symbol_plt_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  const unsigned char points[] = {1, 2, 255, 0, 255, 255};
  HWR::SCRRecogCommon::SaveCharToPLT(points, 3);
  HWR::SCRRecogCommon::SaveCharToPLT(points, 3);
  std::ifstream in("img2plt.plt", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 2u * (4 * 3 + 520)) << "two records of 4 * values + 520 bytes";
  std::int16_t head[2], tail[8];
  std::memcpy(head, bytes.data(), sizeof head);
  std::memcpy(tail, bytes.data() + 516, sizeof tail);
  EXPECT_EQ(head[0], 532);
  EXPECT_EQ(head[1], 10);
  const std::int16_t expectedTail[8] = {10, 0, 1, 2, -1, 0, -1, -1};
  EXPECT_EQ(0, std::memcmp(tail, expectedTail, sizeof tail));

  // A FIFO with no reader at the other name is refused without blocking.
  ASSERT_EQ(mkfifo("point2plt.plt", 0600), 0);
  unsigned char x[2] = {3, 4}, y[2] = {5, 6};
  MHW_ONLINE_CHAR_DATA character{};
  character.strokeCount = 1;
  character.pointCount = 2;
  character.strokeEnd[1] = 2;
  character.x = x;
  character.y = y;
  HWR::SCRRecogCommon::SaveCharXYToPLT(&character);
  std::remove("point2plt.plt");
  HWR::SCRRecogCommon::SaveCharXYToPLT(&character);
  struct stat st;
  ASSERT_EQ(stat("point2plt.plt", &st), 0);
  EXPECT_EQ(st.st_size, 4 * (2 + 1) + 524);
  std::remove("point2plt.plt");
  std::remove("img2plt.plt");
  ASSERT_EQ(chdir(previous), 0);
  rmdir(dir);
}

}  // namespace
