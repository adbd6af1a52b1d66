// The engine interface: start-up codes, the settings and their stored values, ink conversion, list
// helpers and the slant retries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/mhw_filters.h"
#include "mhw_engine.h"
#include "model_fixtures.h"

namespace {

using Words = std::vector<uint32_t>;

using mhw_test::Area;

// Gives each test a started engine of its own. The test framework builds a new fixture object for
// every test, so settings changed in one area do not reach the next.
class Engine : public ::testing::Test {
 protected:
  // Runs after the members below are constructed, so library and area are ready. A failed
  // assertion here keeps the test body from running on an engine that did not start.
  void SetUp() override { ASSERT_EQ(WTRecognizeInit(a_.area, a_.size(), lib_.data()), 0); }
  Words lib_ = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  // Exactly the size the engine asks for, with nothing to spare; one byte less is refused in
  // ResultCodes.
  Area a_{WTGetRamSize()};
};

// Pins the state that later tests build on. A beam of 24 with a limit of 1400 is also what speed
// levels 11 and 1000 fall back to.
TEST_F(Engine, StartUpDefaults) {
  const MHW_GLOBAL_PARAMETER_SET* h = a_.area;
  EXPECT_EQ(h->rangeMask, -1);
  EXPECT_EQ(h->candidateNumber, 10);
  EXPECT_EQ(h->clusterBeam, 24);
  EXPECT_EQ(h->speedLimit, 1400);
  EXPECT_EQ(h->slantAngle, 0);
  EXPECT_EQ(h->slantCertainty, 100);
  // Header and scratch share the caller's one area: the scratch starts right behind the header
  // bytes and takes all that remains.
  EXPECT_EQ(h->scratch, reinterpret_cast<unsigned char*>(a_.area) + MHW_HEADER_BYTES);
  EXPECT_EQ(h->scratchSize, a_.size() - MHW_HEADER_BYTES);
}

// Each call breaks one condition and leaves the others met, so the code returned identifies that
// condition.
TEST(EngineStartUp, ResultCodes) {
  const Words lib = mhw::writeRecogLibrary(mhw_test::tinyLibrary());
  const Words dbn = mhw::writeDbn(mhw_test::tinyDbn());
  // Sized for the larger network start, so the same area serves both kinds of start. The 16 extra
  // bytes leave room for the shifted pointer below.
  Area a(WTGetRamSizeDBN() + 16);
  auto* misaligned = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(reinterpret_cast<unsigned char*>(a.area) + 4);
  Words broken = lib;
  broken[1] = 0;  // library type 0
  EXPECT_EQ(WTRecognizeInit(nullptr, a.size(), lib.data()), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeInit(a.area, a.size(), nullptr), MHW_ERR_ARGUMENT);
  // The size drops by 8 so that the area, shifted by 4, still ends inside the buffer. It stays
  // above the required minimum, so the alignment error is not hidden by a size error.
  EXPECT_EQ(WTRecognizeInit(misaligned, a.size() - 8, lib.data()), MHW_ERR_ALIGNMENT);
  EXPECT_EQ(WTRecognizeInit(a.area, WTGetRamSize() - 1, lib.data()), MHW_ERR_AREA_SIZE);
  EXPECT_EQ(WTRecognizeInit(a.area, a.size(), broken.data()), MHW_ERR_LIBRARY);
  // The sized start is told that 4 bytes fewer exist than the library's own size field claims,
  // which is refused as a library error.
  EXPECT_EQ(WTRecognizeInitSized(a.area, a.size(), lib.data(), lib.size() * 4 - 4), MHW_ERR_LIBRARY);
  EXPECT_EQ(WTRecognizeInitdbn(a.area, WTGetRamSizeDBN() - 1, dbn.data()), MHW_ERR_AREA_SIZE);
  EXPECT_EQ(WTRecognizeInitdbn(a.area, a.size(), lib.data()), MHW_ERR_LIBRARY);
  EXPECT_EQ(WTRecognizeInitdbn(a.area, a.size(), dbn.data()), MHW_OK);
  // A left edge of -1, and in the next call a bottom edge equal to the top, are refused as
  // arguments.
  EXPECT_EQ(WTRecognizeInitEx(a.area, a.size(), lib.data(), -1, 0, 100, 100), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeInitEx(a.area, a.size(), lib.data(), 0, 0, 100, 0), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeEnd(nullptr), MHW_ERR_ARGUMENT);
  EXPECT_EQ(WTRecognizeEnd(a.area), MHW_OK);
  // The area belongs to the test, so the header can still be read after the end call.
  EXPECT_EQ(a.area->candidateNumber, 0);  // header cleared
#if UINTPTR_MAX <= 0xFFFFFFFFu
  // Checked on 32-bit targets only, since structures that hold pointers change size with the
  // pointer width.
  EXPECT_EQ(WTGetRamSize(), 9776);
  EXPECT_EQ(WTGetRamSizeDBN(), 34080);
#endif
  EXPECT_EQ(GetBufferingMemorySize(), WTGetRamSize());
  EXPECT_EQ(GetBufferingMemorySizeDBN(), WTGetRamSizeDBN());
}

// Shows which values are limited, which fall back to a default and which are refused: 45
// candidates become 30, but 0 is an error.
TEST_F(Engine, SettingsFollowTheirTables) {
  MHW_GLOBAL_PARAMETER_SET* h = a_.area;
  EXPECT_EQ(WTSetCandidateNumber(45, h), 0);
  EXPECT_EQ(h->candidateNumber, 30);
  EXPECT_EQ(WTSetCandidateNumber(0, h), MHW_ERR_ARGUMENT);
  EXPECT_EQ(h->candidateNumber, 30);  // a failed call changes nothing

  // Level 0 and the levels up to 10 shown have their own pairs, as does 999. Levels 11 and 1000
  // are accepted but get the start-up pair, while a negative level is refused.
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
  // -50 is the lowest angle shown to be accepted. Its survival proves that neither the angle of 51
  // nor the certainty of 101 stored anything.
  EXPECT_EQ(h->slantAngle, -50);
}

// The stored area has to fit the byte range of character points, so a longer side above 254 is
// brought down to 254 and the other side shrinks in proportion.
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
  // 1200 * 254 / 2400 = 127. The original longer side is kept apart in writeAreaSide, so the scale
  // is not lost.
  EXPECT_EQ(h->writeArea[3], 127);
  EXPECT_EQ(h->writeAreaSide, 2400);
  EXPECT_EQ(h->fullScreen, 1);
  EXPECT_EQ(g_nFullScreenTag, 1);
  EXPECT_EQ(g_WTShortStrokeLen, 12);  // the thresholds follow the stored (scaled) area: 127 / 10
  EXPECT_EQ(WTSetWriteArea(0, 0, 100, 100, 0, 0, nullptr), MHW_ERR_ARGUMENT);
  // Left and right are both 10, so the area has no width.
  EXPECT_EQ(WTSetWriteArea(10, 0, 10, 100, 0, 0, h), MHW_ERR_ARGUMENT);

  // The start-up with an area of the system's size stores (0, 0, 254, 254) without full screen.
  Area b(WTGetRamSize());
  ASSERT_EQ(WTRecognizeInitEx(b.area, b.size(), lib_.data(), 0, 0, 2400, 2400), 0);
  EXPECT_EQ(b.area->writeArea[2], 254);
  EXPECT_EQ(b.area->writeArea[3], 254);
  EXPECT_EQ(b.area->fullScreen, 0);
}

// The conversions write character points over the ink in the same buffer, so the result is read
// back through the other point type. The returned copy stays valid when the ink is reassigned;
// `pairs` must not exceed what was converted.
std::vector<MHW_CHAR_POINT> asChar(const std::vector<MHW_INK_POINT>& ink, size_t pairs) {
  const auto* p = reinterpret_cast<const MHW_CHAR_POINT*>(ink.data());
  return std::vector<MHW_CHAR_POINT>(p, p + pairs);
}

bool samePoints(const std::vector<MHW_CHAR_POINT>& got, const std::vector<std::pair<int, int>>& want) {
  // Has to come before the loop, which indexes both vectors by the length of the first.
  if (got.size() != want.size()) return false;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i].x != want[i].first || got[i].y != want[i].second) return false;
  return true;
}

// Covers three conversions: fitted to the ink's own extent, placed relative to the writing area,
// and stretched on each axis separately. In all of them the 0xFFFF markers must come out as 255
// markers and coordinates must stay at 254 or below.
TEST_F(Engine, InkConversions) {
  // Extent 1,000: the far corner maps to 254, the aspect is kept (500 -> 127).
  std::vector<MHW_INK_POINT> ink = {{100, 200}, {1100, 700}, {0xFFFF, 0}, {600, 450}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  ASSERT_EQ(WTNormData(ink.data(), static_cast<int32_t>(ink.size()), a_.area), 0);
  // The last real point is (500, 250) from the corner: 500 * 254 / 1000 = 127, and 250 * 254 /
  // 1000 = 63.5 is cut to 63.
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
  // x = 1500 would scale to 381 and is held at 254; y = 3 gives 0.76 and is cut to 0.
  EXPECT_TRUE(samePoints(asChar(ink, 4), {{127, 254}, {254, 0}, {255, 0}, {255, 255}}));
  // A side of 200 already fits, so coordinates pass unscaled: 10 stays 10 and 255 is held at 254.
  ASSERT_EQ(WTSetWriteArea(0, 0, 200, 200, 0, 0, a_.area), 0);
  ink = {{255, 10}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};  // low byte 255 would read as a marker
  ASSERT_EQ(WTNormDataEx2(ink.data(), 3, a_.area), 0);
  EXPECT_TRUE(samePoints(asChar(ink, 3), {{254, 10}, {255, 0}, {255, 255}}));

  // Each axis on its own: 0..999 wide and 0..499 high both reach the top of the range.
  ink = {{0, 0}, {999, 499}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  NormalizeUShortInk(ink.data(), 4);
  EXPECT_TRUE(samePoints(asChar(ink, 4), {{0, 0}, {254, 254}, {255, 0}, {255, 255}}));
}

// The 32 in first place stays, while the later 32 and the 8 are dropped. The rest close up and the
// freed tail is filled with 0xFFFF, so the length does not change.
TEST(EngineLists, RemoveControlCodes) {
  std::vector<uint16_t> codes = {32, 'a', 32, 'b', 8, 'c'};
  WTRemoveControlCodes(codes.data(), 6);
  EXPECT_EQ(codes, (std::vector<uint16_t>{32, 'a', 'b', 'c', 0xFFFF, 0xFFFF}));
}

// Confidence is the gap between the two best values as a percentage of the first: (180 - 100) *
// 100 / 100 = 80. It is capped at 100, so the gap of 400 gives 100 too.
TEST(EngineLists, CandidateConfidence) {
  const MHW_CANDIDATE gap[2] = {{'a', 100}, {'b', 180}};
  const MHW_CANDIDATE wide[2] = {{'a', 100}, {'b', 500}};
  const MHW_CANDIDATE reversed[2] = {{'a', 100}, {'b', 90}};
  const MHW_CANDIDATE zero[2] = {{'a', 0}, {'b', 90}};
  EXPECT_EQ(CalcCandidateConfidence(gap, 2), 80);
  EXPECT_EQ(CalcCandidateConfidence(wide, 2), 100);
  // A second value below the first means the list is out of order. That gives the fixed value
  // -100, not the -10 the formula would yield.
  EXPECT_EQ(CalcCandidateConfidence(reversed, 2), -100);
  // A first value of 0 cannot be divided by and counts as full confidence, as does a single
  // candidate. No candidates or no list give 0.
  EXPECT_EQ(CalcCandidateConfidence(zero, 2), 100);
  EXPECT_EQ(CalcCandidateConfidence(gap, 1), 100);
  EXPECT_EQ(CalcCandidateConfidence(gap, 0), 0);
  EXPECT_EQ(CalcCandidateConfidence(nullptr, 2), 0);
}

// The reporter is a plain function pointer and cannot carry state, so its calls are collected in
// globals that the test clears before use.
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
  // Filled with a value no candidate has, so an untouched output can be told from a written one.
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
  // One report for each failing call, in call order: 50 is the empty ink, 10 a bad argument, 100
  // the argument error of the extended entries.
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
  // The reporter is set without an engine handle and outlives this fixture, so it is removed
  // before other tests run.
  WTSetErrorReporter(nullptr);
}

TEST_F(Engine, SlantRetriesKeepTheMostConfidentList) {
  // A certainty below 50 tries up to five angles; with a zero transform every angle gives the same
  // list (confidence (49 - 40) * 100 / 40 = 22), so the list stays as it was.
  ASSERT_EQ(WTSetSlantAngle(10, 30, a_.area), 0);
  // One stroke of two points, then the stroke end and the ink end; the count passed to the
  // recognizer includes both markers.
  std::vector<MHW_CHAR_POINT> stroke = {{3, 3}, {40, 90}, {255, 0}, {255, 255}};
  std::vector<uint16_t> codes(32);
  ASSERT_EQ(WTRecognize(stroke.data(), 4, codes.data(), a_.area), 0);
  EXPECT_EQ(codes[0], 0x31);
  // Lower values rank first. Together with the code 0x31 above, this shows that the retries left
  // both order and values as a single pass gives them.
  EXPECT_EQ(a_.area->candidates[0].value, 40);
  EXPECT_EQ(a_.area->candidates[1].value, 49);
}

}  // namespace
