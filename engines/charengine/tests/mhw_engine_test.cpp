// The engine interface: start-up codes, the settings and their stored values, ink conversion, list
// helpers and the slant retries.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "charengine/mhw_engine.h"
#include "charengine/mhw_filters.h"
#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/model_fixtures.h"

namespace {

using Words = std::vector<uint32_t>;

using mhw_test::Area;
using Vec3 = std::array<int, 3>;

class Engine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(WTRecognizeInit(a_.area, a_.size(), lib_.data()), 0); }
  Words lib_ = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  Area a_{WTGetRamSize()};
};

TEST_F(Engine, StartUpDefaults) {
  const MHW_GLOBAL_PARAMETER_SET* h = a_.area;
  EXPECT_EQ(h->rangeMask, -1);
  EXPECT_EQ(h->candidateNumber, 10);
  EXPECT_EQ(h->clusterBeam, 24);
  EXPECT_EQ(h->speedLimit, 1400);
  EXPECT_EQ(h->slantAngle, 0);
  EXPECT_EQ(h->slantCertainty, 100);
  EXPECT_EQ(h->scratch, reinterpret_cast<unsigned char*>(a_.area) + MHW_HEADER_BYTES);
  EXPECT_EQ(h->scratchSize, a_.size() - MHW_HEADER_BYTES);
}

TEST(EngineStartUp, ResultCodes) {
  const Words lib = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  const Words dbn = mhw::writeDbn(mhw_test::tinyDbn());
  Area a(WTGetRamSizeDBN() + 16);
  auto* misaligned = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(reinterpret_cast<unsigned char*>(a.area) + 4);
  Words broken = lib;
  broken[1] = 0;  // library type 0
  EXPECT_EQ(WTRecognizeInit(nullptr, a.size(), lib.data()), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeInit(a.area, a.size(), nullptr), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeInit(misaligned, a.size() - 8, lib.data()), MHW_ERR_ALIGNMENT);
  EXPECT_EQ(WTRecognizeInit(a.area, WTGetRamSize() - 1, lib.data()), MHW_ERR_AREA_SIZE);
  EXPECT_EQ(WTRecognizeInit(a.area, a.size(), broken.data()), MHW_ERR_LIBRARY);
  EXPECT_EQ(WTRecognizeInitSized(a.area, a.size(), lib.data(), lib.size() * 4 - 4), MHW_ERR_LIBRARY);
  EXPECT_EQ(WTRecognizeInitdbn(a.area, WTGetRamSizeDBN() - 1, dbn.data()), MHW_ERR_AREA_SIZE);
  EXPECT_EQ(WTRecognizeInitdbn(a.area, a.size(), lib.data()), MHW_ERR_LIBRARY);
  EXPECT_EQ(WTRecognizeInitdbn(a.area, a.size(), dbn.data()), MHW_OK);
  EXPECT_EQ(WTRecognizeInitEx(a.area, a.size(), lib.data(), -1, 0, 100, 100), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeInitEx(a.area, a.size(), lib.data(), 0, 0, 100, 0), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeEnd(nullptr), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeEnd(a.area), MHW_OK);
  EXPECT_EQ(a.area->candidateNumber, 0);  // header cleared
#if UINTPTR_MAX <= 0xFFFFFFFFu
  EXPECT_EQ(WTGetRamSize(), 9776);
  EXPECT_EQ(WTGetRamSizeDBN(), 34080);
#endif
  EXPECT_EQ(GetBufferingMemorySize(), WTGetRamSize());
  EXPECT_EQ(GetBufferingMemorySizeDBN(), WTGetRamSizeDBN());
}

TEST_F(Engine, SettingsFollowTheirTables) {
  MHW_GLOBAL_PARAMETER_SET* h = a_.area;
  EXPECT_EQ(WTSetCandidateNumber(45, h), 0);
  EXPECT_EQ(h->candidateNumber, 30);
  EXPECT_EQ(WTSetCandidateNumber(0, h), MHW_ERR_ARGUMENT);
  EXPECT_EQ(h->candidateNumber, 30);  // a failed call changes nothing

  struct Speed {
    int level;
    uint16_t beam, limit;
  } speeds[] = {{0, 24, 2700}, {1, 20, 2200}, {5, 8, 1400}, {9, 2, 600}, {10, 1, 200},
                {11, 24, 1400}, {999, 128, 20000}, {1000, 24, 1400}};
  for (const Speed& s : speeds) {
    SCOPED_TRACE(s.level);
    EXPECT_EQ(WTSetSpeed(s.level, h), 0);
    EXPECT_EQ(h->clusterBeam, s.beam);
    EXPECT_EQ(h->speedLimit, s.limit);
  }
  EXPECT_EQ(WTSetSpeed(-1, h), MHW_ERR_ARGUMENT);

  EXPECT_EQ(WTSetRange(0x0F, h), 0);
  EXPECT_EQ(h->rangeMask, 0x0F);
  EXPECT_EQ(WTSetSlantAngle(-50, 0, h), 0);
  EXPECT_EQ(WTSetSlantAngle(51, 0, h), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTSetSlantAngle(0, 101, h), MHW_ERR_ARGUMENT);
  EXPECT_EQ(h->slantAngle, -50);
}

TEST_F(Engine, WriteAreaIsScaledToFitAByte) {
  MHW_GLOBAL_PARAMETER_SET* h = a_.area;
  ASSERT_EQ(WTSetWriteArea(0, 0, 200, 100, 0, 0, h), 0);
  EXPECT_EQ(h->writeArea[2], 200);
  EXPECT_EQ(h->writeArea[3], 100);
  EXPECT_EQ(h->writeAreaSide, 200);
  EXPECT_EQ(h->fullScreen, 0);
  ASSERT_EQ(WTSetWriteArea(0, 0, 2400, 1200, 0, 0, h), 0);
  EXPECT_EQ(h->writeArea[0], 0);
  EXPECT_EQ(h->writeArea[1], 0);
  EXPECT_EQ(h->writeArea[2], 254);
  EXPECT_EQ(h->writeArea[3], 127);
  EXPECT_EQ(h->writeAreaSide, 2400);
  EXPECT_EQ(h->fullScreen, 1);
  EXPECT_EQ(g_nFullScreenTag, 1);
  EXPECT_EQ(g_WTShortStrokeLen, 12);  // the thresholds follow the stored (scaled) area: 127 / 10
  EXPECT_EQ(WTSetWriteArea(0, 0, 100, 100, 0, 0, nullptr), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTSetWriteArea(10, 0, 10, 100, 0, 0, h), MHW_ERR_ARGUMENT);

  // The start-up with an area of the system's size stores (0, 0, 254, 254) without full screen.
  Area b(WTGetRamSize());
  ASSERT_EQ(WTRecognizeInitEx(b.area, b.size(), lib_.data(), 0, 0, 2400, 2400), 0);
  EXPECT_EQ(b.area->writeArea[2], 254);
  EXPECT_EQ(b.area->writeArea[3], 254);
  EXPECT_EQ(b.area->fullScreen, 0);
}

std::vector<MHW_CHAR_POINT> asChar(const std::vector<MHW_INK_POINT>& ink, size_t pairs) {
  const auto* p = reinterpret_cast<const MHW_CHAR_POINT*>(ink.data());
  return std::vector<MHW_CHAR_POINT>(p, p + pairs);
}

bool samePoints(const std::vector<MHW_CHAR_POINT>& got, const std::vector<std::pair<int, int>>& want) {
  if (got.size() != want.size()) return false;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i].x != want[i].first || got[i].y != want[i].second) return false;
  return true;
}

TEST_F(Engine, InkConversions) {
  // Extent 1,000: the far corner maps to 254, the aspect is kept (500 -> 127).
  std::vector<MHW_INK_POINT> ink = {{100, 200}, {1100, 700}, {0xFFFF, 0}, {600, 450}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  ASSERT_EQ(WTNormData(ink.data(), static_cast<int32_t>(ink.size()), a_.area), 0);
  EXPECT_TRUE(samePoints(asChar(ink, 6), {{0, 0}, {254, 127}, {255, 0}, {127, 63}, {255, 0}, {255, 255}}));

  // Ink that fits in 254 is only shifted to the origin; a one-point stroke is one pair and its end.
  ink = {{50, 60}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  ASSERT_EQ(WTNormData(ink.data(), 3, a_.area), 0);
  EXPECT_TRUE(samePoints(asChar(ink, 3), {{0, 0}, {255, 0}, {255, 255}}));

  EXPECT_EQ(WTNormData(nullptr, 3, a_.area), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTNormData(ink.data(), 0, a_.area), MHW_ERR_ARGUMENT);

  // Relative to the writing area; points beyond it stay inside the character range.
  EXPECT_EQ(WTNormDataEx2(ink.data(), 3, a_.area), MHW_ERR_NO_WRITE_AREA);
  ASSERT_EQ(WTSetWriteArea(0, 0, 1000, 1000, 0, 0, a_.area), 0);
  ink = {{500, 1000}, {1500, 3}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  ASSERT_EQ(WTNormDataEx2(ink.data(), 4, a_.area), 0);
  EXPECT_TRUE(samePoints(asChar(ink, 4), {{127, 254}, {254, 0}, {255, 0}, {255, 255}}));
  ASSERT_EQ(WTSetWriteArea(0, 0, 200, 200, 0, 0, a_.area), 0);
  ink = {{255, 10}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};  // low byte 255 would read as a marker
  ASSERT_EQ(WTNormDataEx2(ink.data(), 3, a_.area), 0);
  EXPECT_TRUE(samePoints(asChar(ink, 3), {{254, 10}, {255, 0}, {255, 255}}));

  // Each axis on its own: 0..999 wide and 0..499 high both reach the top of the range.
  ink = {{0, 0}, {999, 499}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  NormalizeUShortInk(ink.data(), 4);
  EXPECT_TRUE(samePoints(asChar(ink, 4), {{0, 0}, {254, 254}, {255, 0}, {255, 255}}));
}

TEST(EngineLists, RemoveControlCodes) {
  std::vector<uint16_t> codes = {32, 'a', 32, 'b', 8, 'c'};
  WTRemoveControlCodes(codes.data(), 6);
  EXPECT_EQ(codes, (std::vector<uint16_t>{32, 'a', 'b', 'c', 0xFFFF, 0xFFFF}));
}

TEST(EngineLists, CandidateConfidence) {
  const MHW_CANDIDATE gap[2] = {{'a', 100}, {'b', 180}};
  const MHW_CANDIDATE wide[2] = {{'a', 100}, {'b', 500}};
  const MHW_CANDIDATE reversed[2] = {{'a', 100}, {'b', 90}};
  const MHW_CANDIDATE zero[2] = {{'a', 0}, {'b', 90}};
  EXPECT_EQ(CalcCandidateConfidence(gap, 2), 80);
  EXPECT_EQ(CalcCandidateConfidence(wide, 2), 100);
  EXPECT_EQ(CalcCandidateConfidence(reversed, 2), -100);
  EXPECT_EQ(CalcCandidateConfidence(zero, 2), 100);
  EXPECT_EQ(CalcCandidateConfidence(gap, 1), 100);
  EXPECT_EQ(CalcCandidateConfidence(gap, 0), 0);
  EXPECT_EQ(CalcCandidateConfidence(nullptr, 2), 0);
}

std::vector<int> g_reported;
std::vector<std::string> g_reportedFunctions;
void recordError(MHW_RESULT code, const char* function) {
  g_reported.push_back(code);
  g_reportedFunctions.push_back(function);
}

TEST_F(Engine, RecognitionEntryChecksAndTheErrorReporter) {
  WTSetErrorReporter(&recordError);
  g_reported.clear();
  g_reportedFunctions.clear();
  std::vector<uint16_t> codes(32, 0x1234);
  std::vector<MHW_CHAR_POINT> empty = {{255, 255}};
  EXPECT_EQ(WTRecognize(empty.data(), 1, codes.data(), a_.area), MHW_ERR_EMPTY);
  EXPECT_EQ(codes[0], 0x1234);  // the classifier was not called
  EXPECT_EQ(WTRecognize(empty.data(), 0, codes.data(), a_.area), MHW_ERR_ARGUMENT);
  std::vector<uint16_t> values(4);
  EXPECT_EQ(WTRecognizeEx(empty.data(), 1, 0, codes.data(), values.data(), a_.area), MHW_ERR_EX_ARGUMENT);
  // Ex2 takes only the library types 13 and 16.
  std::vector<MHW_CHAR_POINT> dot = {{3, 3}, {255, 0}, {255, 255}};
  EXPECT_EQ(WTRecognizeEx2(dot.data(), 0, 3, 4, codes.data(), values.data(), 0, 0, a_.area), MHW_ERR_EX_ARGUMENT);
  std::vector<MHW_INK_POINT> inkEnd = {{0xFFFF, 0xFFFF}};
  EXPECT_EQ(WTRecognizeUShort(inkEnd.data(), 1, codes.data(), a_.area), MHW_ERR_EMPTY);
  EXPECT_EQ(g_reported, (std::vector<int>{50, 10, 100, 100, 50}));
  EXPECT_EQ(g_reportedFunctions[0], "WTRecognize");
  EXPECT_EQ(g_reportedFunctions[3], "WTRecognizeEx2");

  // A dot with the start-up settings: no slant retry, both classes listed, the end marked.
  g_reported.clear();
  ASSERT_EQ(WTRecognize(dot.data(), 3, codes.data(), a_.area), 0);
  EXPECT_EQ(codes[0], 0x31);
  EXPECT_EQ(codes[1], 0x32);
  EXPECT_EQ(codes[2], 0xFFFF);
  EXPECT_TRUE(g_reported.empty());
  WTSetErrorReporter(nullptr);
}

TEST_F(Engine, SlantRetriesKeepTheMostConfidentList) {
  // A certainty below 50 tries up to five angles; with a zero transform every angle gives the same
  // list (confidence (49 - 40) * 100 / 40 = 22), so the list stays as it was.
  ASSERT_EQ(WTSetSlantAngle(10, 30, a_.area), 0);
  std::vector<MHW_CHAR_POINT> stroke = {{3, 3}, {40, 90}, {255, 0}, {255, 255}};
  std::vector<uint16_t> codes(32);
  ASSERT_EQ(WTRecognize(stroke.data(), 4, codes.data(), a_.area), 0);
  EXPECT_EQ(codes[0], 0x31);
  EXPECT_EQ(a_.area->candidates[0].value, 40);
  EXPECT_EQ(a_.area->candidates[1].value, 49);
}

// --- Slant retries --------------------------------------------------------------------------------

// A plus sign: turned by t degrees its bars run at t off the axes, so the 45-degree planes next to
// the axes (1 for a left turn, 5 for a right one) fill as |t| grows.
std::vector<MHW_CHAR_POINT> plusSign() {
  std::vector<MHW_CHAR_POINT> out;
  for (int y = 0; y <= 200; y += 10) out.push_back({100, static_cast<uint8_t>(y)});
  out.push_back({255, 0});
  for (int x = 0; x <= 200; x += 10) out.push_back({static_cast<uint8_t>(x), 100});
  out.push_back({255, 0});
  out.push_back({255, 255});
  return out;
}

// Two classes whose first distance shrinks as the slant grows: the projection's first value sums
// planes 1 and 5 of the stroke half (the rest project to -80); class '1' lies at (127, -80, -80, -80)
// and class '2' at `apart` from it. The confidence (d2 - d1) * 100 / d1 = |apart|^2 * 100 / d1 then
// rises with |slant|.
Words slantLibrary(int32_t type, Vec3 apart) {
  mhw::RecogLibraryModel s;
  s.type = type;
  s.reducedDim = s.centreDim = s.subspaceCount = 4;
  s.classCodes = {'1', '2'};
  s.classMasks = {1, 1};
  s.protoClass = {0, 1};
  s.plainProtos = {127, -80, -80, -80, 127, static_cast<int8_t>(-80 + apart[0]), static_cast<int8_t>(-80 + apart[1]),
                   static_cast<int8_t>(-80 + apart[2])};
  s.plainCentres = s.plainProtos;
  s.transform8.assign(4 * 784, 0);
  for (int j = 49; j < 98; ++j) s.transform8[j] = 1;
  for (int j = 245; j < 294; ++j) s.transform8[j] = 1;
  s.transformDivisor = 5;
  s.transformOffset = 80;
  s.clusterMasks = {1, 1};
  s.clusterStarts = {0, 1, 2};
  s.members = {0, 1};
  return mhw::writeRecogLibrary(s);
}

struct Listing {
  std::vector<MHW_CANDIDATE> list;
  int confidence;
};

// The list the classifier gives at each slant from -45 to 45.
std::map<int, Listing> listsBySlant(const Words& lib) {
  Area a(WTGetRamSize());
  EXPECT_EQ(WTRecognizeInit(a.area, a.size(), lib.data()), 0);
  std::map<int, Listing> out;
  for (int t = -45; t <= 45; ++t) {
    auto points = plusSign();
    EXPECT_EQ(RecognizeOneCharacter(a.area, points.data(), static_cast<int>(points.size()), t), 100);
    Listing& l = out[t];
    l.list.assign(a.area->candidates, a.area->candidates + a.area->candidateCount + 1);
    l.confidence = CalcCandidateConfidence(a.area->candidates, a.area->candidateCount);
  }
  return out;
}

bool sameList(const std::vector<MHW_CANDIDATE>& a, const std::vector<MHW_CANDIDATE>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].value != b[i].value) return false;
  return true;
}

TEST(SlantRetries, TheMostConfidentTrialWins) {
  const Vec3 rising = {21, 0, 0};
  const Words lib = slantLibrary(16, rising);
  const auto lists = listsBySlant(lib);
  // What the cases below rely on: the confidence grows with |slant| over the angles they try, is the
  // same either way round, stays below 50, and 4 degrees already change the list.
  const int steps[] = {0, 4, 10, 20, 30, 40, 41, 45};
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    const int t = steps[i];
    SCOPED_TRACE(t);
    ASSERT_LT(lists.at(t).confidence, 50);
    ASSERT_EQ(lists.at(t).confidence, lists.at(-t).confidence);
    if (i > 0) {
      ASSERT_GT(lists.at(t).confidence, lists.at(steps[i - 1]).confidence);
    }
  }
  for (int t : {25, 31, 35}) ASSERT_GT(lists.at(t).confidence, lists.at(t - 5).confidence) << t;
  ASSERT_FALSE(sameList(lists.at(4).list, lists.at(0).list));
  ASSERT_EQ(lists.at(-11).confidence, lists.at(9).confidence);  // a tie of different lists
  ASSERT_FALSE(sameList(lists.at(-11).list, lists.at(9).list));

  struct Row {
    int angle, certainty;
    int winner;  // the slant whose list ends up in the area
  } rows[] = {
      {20, 100, 20},   // certainty 100: the angle alone
      {10, 100, 10},
      {20, 70, 30},    // 50..99: a - 10, a, a + 10
      {20, 30, 40},    // below 50: a - 20 .. a + 20
      {0, 30, -20},    // a slant of 0 with a low certainty still retries (-20 and 20 give one list)
      {-1, 70, -11},   // -11 and 9 are as confident: the first tried stays
      {30, 30, 40},    // 50 clamps to 45, within 9 of its neighbour 40: dropped
      {25, 30, 45},    // 45 kept: 10 from its neighbour 35
      {40, 70, 45},    // 50 clamps to 45, 5 from a: kept
      {41, 70, 41},    // 51 clamps to 45, within 4 of a: dropped
      {41, 30, 41},    // and the 20-away angle with it, its neighbour being within 9 of a
      {-30, 30, -40},  // the same at the low end
      {-25, 30, -45},
      {-40, 70, -45},
      {-41, 70, -41},
      {4, 100, 0},     // within -4..4: not tried, the upright list stays
      {-4, 100, 0},
      {5, 100, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "slant " << row.angle << " certainty " << row.certainty);
    Area a(WTGetRamSize());
    ASSERT_EQ(WTRecognizeInit(a.area, a.size(), lib.data()), 0);
    ASSERT_EQ(WTSetSlantAngle(static_cast<int16_t>(row.angle), static_cast<int16_t>(row.certainty), a.area), 0);
    auto points = plusSign();
    std::vector<uint16_t> codes(32, 0);
    ASSERT_EQ(WTRecognize(points.data(), static_cast<int32_t>(points.size()), codes.data(), a.area), 0);
    const std::vector<MHW_CANDIDATE>& want = lists.at(row.winner).list;
    const std::vector<MHW_CANDIDATE> got(a.area->candidates, a.area->candidates + a.area->candidateCount + 1);
    EXPECT_TRUE(sameList(got, want)) << "first value " << got[0].value << ", expected " << want[0].value;
    EXPECT_EQ(codes[0], want[0].code);
    EXPECT_EQ(codes[1], want[1].code);
  }
}

TEST(SlantRetries, TheyStopAtConfidence50AndNeverStartAboveIt) {
  // Class '2' further off: the confidence reaches 50 by 30 degrees, so a slant of 20 with a low
  // certainty stops there rather than trying 40.
  const Words stopping = slantLibrary(16, {41, 0, 0});
  const auto lists = listsBySlant(stopping);
  ASSERT_LT(lists.at(20).confidence, 50);
  ASSERT_GE(lists.at(30).confidence, 50);
  ASSERT_GT(lists.at(40).confidence, lists.at(30).confidence);
  // Further still: the upright list is already confident enough, though a slanted one is more so.
  const Words confident = slantLibrary(16, {127, 85, 0});
  const auto confidentLists = listsBySlant(confident);
  ASSERT_GE(confidentLists.at(0).confidence, 50);
  ASSERT_GT(confidentLists.at(10).confidence, confidentLists.at(0).confidence);
  // A library of type 13 makes no retry for a low certainty alone.
  const Words type13 = slantLibrary(13, {21, 0, 0});
  const auto type13Lists = listsBySlant(type13);
  ASSERT_GT(type13Lists.at(20).confidence, type13Lists.at(0).confidence);

  struct Row {
    const char* name;
    const Words* lib;
    const std::map<int, Listing>* lists;
    int angle, certainty, winner;
  } rows[] = {
      {"stops at the first list reaching 50", &stopping, &lists, 20, 30, 30},
      {"no retry after a confident upright list", &confident, &confidentLists, 20, 30, 0},
      {"type 13, slant 0, low certainty: no retry", &type13, &type13Lists, 0, 30, 0},
      {"type 13 with a slant retries", &type13, &type13Lists, 20, 100, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Area a(WTGetRamSize());
    ASSERT_EQ(WTRecognizeInit(a.area, a.size(), row.lib->data()), 0);
    ASSERT_EQ(WTSetSlantAngle(static_cast<int16_t>(row.angle), static_cast<int16_t>(row.certainty), a.area), 0);
    auto points = plusSign();
    std::vector<uint16_t> codes(32, 0);
    ASSERT_EQ(WTRecognize(points.data(), static_cast<int32_t>(points.size()), codes.data(), a.area), 0);
    const std::vector<MHW_CANDIDATE> got(a.area->candidates, a.area->candidates + a.area->candidateCount + 1);
    EXPECT_TRUE(sameList(got, row.lists->at(row.winner).list));
  }
}

}  // namespace
