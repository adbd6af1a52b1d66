// The special-symbol detection: its stages on hand-made strokes, and whole detections with models
// that always give one answer, watched through the window observer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "symbol/hwr/last_error.h"
#include "symbol/hwr/scr_engine.h"
#include "symbol/hwr/sfinder.h"
#include "symbol/hwr/sfinder_stages.h"
#include "symbol/tests/support/symbol_pages.h"

namespace {

using HWR::LastError;
using HWR::SFinderStroke;
using HWR::SFindSymForCJK;
using HWR::SFinderSymbol;
using namespace symbol_pages;

struct Window {
  int firstStroke, strokeCount;
};

struct Detected {
  int code = 0;
  std::vector<SFinderSymbol> symbols;
  std::vector<Window> classified;
};

Detected detect(const std::vector<std::uint16_t>& pairs, const symbol_model::SymbolModelData* model = nullptr) {
  Detected out;
  HWR::SFinderHooks hooks;
  const HWR::SymbolModel view = model != nullptr ? model->view() : HWR::SymbolModel{};
  hooks.model = model != nullptr ? &view : nullptr;
  hooks.context = &out;
  hooks.onWindow = [](void* context, const unsigned char*, int, int, const HWR::MHW_PDS_RECOG_RST&, int first,
                      int count) { static_cast<Detected*>(context)->classified.push_back({first, count}); };
  std::vector<std::uint32_t> work(HWR::SCRMemory::GetBufferingMemorySize() / 4);
  std::vector<unsigned char> characters(2 * pairs.size() + 8);
  SFinderSymbol found[SFindSymForCJK::kMaxSymbols];
  std::memset(found, 0, sizeof found);
  unsigned short count = 0;
  out.code = SFindSymForCJK::hcrDectectSpecialSymbol_CJK(
      pairs.data(), static_cast<int>(pairs.size() / 2), reinterpret_cast<char*>(found), &count,
      reinterpret_cast<char*>(work.data()), static_cast<int>(work.size() * 4), characters.data(), &hooks);
  out.symbols.assign(found, found + count);
  return out;
}

Detected detect(const std::vector<Stroke>& strokes, const symbol_model::SymbolModelData* model = nullptr) {
  return detect(ink(strokes), model);
}

std::vector<SFinderStroke> table(const std::vector<Stroke>& strokes) {
  const std::vector<std::uint16_t> pairs = ink(strokes);
  std::vector<SFinderStroke> out;
  EXPECT_EQ(HWR::sfinder::BuildStrokeTable(pairs.data(), static_cast<int>(pairs.size() / 2), out), 0);
  return out;
}

std::vector<int> candidateStarts(const std::vector<Stroke>& strokes) {
  std::vector<int> starts;
  for (const auto& c : HWR::sfinder::PreSegment(table(strokes))) starts.push_back(c.firstStroke);
  return starts;
}

// A stroke of the given box drawn as its top edge and right side.
// (Shifted right by 200, so that the tables can go left of 0.)
Stroke boxStroke(int x0, int x1, int y0, int y1) {
  return polyline({{x0 + 200, y0}, {x1 + 200, y0}, {x1 + 200, y1}});
}

TEST(SFinderStrokeTableTest, EndsAndLimits) {
  struct Row {
    const char* name;
    std::vector<std::uint16_t> pairs;
    int code;
    int strokes;
  };
  const std::uint16_t M = 0xFFFF;
  const Row rows[] = {
      {"no strokes", {}, 0, 0},
      {"only the ink end", {M, M}, 1004, 0},
      {"two end pairs in a row", {5, 5, 6, 6, M, 0, M, 0, 7, 7, M, M}, 1004, 1},
      {"an end pair whatever its y", {5, 5, M, 17, 6, 6, M, M}, 0, 2},
      {"points after the last end pair", {5, 5, M, M, 9, 9, 10, 10}, 0, 1},
      {"a last stroke without its end pair", {5, 5, 6, 6}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<SFinderStroke> strokes;
    LastError::Record(LastError::kNone, "");
    EXPECT_EQ(HWR::sfinder::BuildStrokeTable(row.pairs.data(), static_cast<int>(row.pairs.size() / 2), strokes),
              row.code);
    if (row.code == 0) { EXPECT_EQ(static_cast<int>(strokes.size()), row.strokes); }
    if (row.code != 0) { EXPECT_STREQ(LastError::GetErrorFunctionName(), "SFindSymForCJK::Dectect"); }
    // The whole detection stops with the same code and finds nothing, whatever the model says.
    const auto model = constantModel(kCircleJot);
    const Detected d = detect(row.pairs, &model);
    EXPECT_EQ(d.code, row.code);
    EXPECT_TRUE(d.symbols.empty());
  }
  // A stroke's record: box, extents, centre, mean, first pair, points and ends.
  const std::vector<SFinderStroke> s = table({{{4, 9}}, {{10, 20}, {30, 21}, {11, 40}}});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].minX, 10);
  EXPECT_EQ(s[1].maxX, 30);
  EXPECT_EQ(s[1].width, 21);
  EXPECT_EQ(s[1].height, 21);
  EXPECT_EQ(s[1].centreX, 20);
  EXPECT_EQ(s[1].centreY, 30);
  EXPECT_EQ(s[1].meanX, 17);
  EXPECT_EQ(s[1].meanY, 27);
  EXPECT_EQ(s[1].firstPair, 2);
  EXPECT_EQ(s[1].pointCount, 3);
  EXPECT_EQ(s[1].lastY, 40);
}

TEST(SFinderStrokeTableTest, A2049thStrokeStopsTheDetection) {
  for (int n : {2048, 2049}) {
    SCOPED_TRACE(n);
    // Circles far apart: with a model that takes every window as U+233E, each would be reported.
    std::vector<Stroke> strokes;
    for (int i = 0; i < n; ++i) strokes.push_back(i < 4 ? circle({40 + 100 * i, 40}, 20) : Stroke{{i * 3, 900}});
    const auto model = constantModel(kCircleJot);
    const Detected d = detect(strokes, &model);
    EXPECT_EQ(d.code, n == 2048 ? 0 : 1);
    EXPECT_EQ(d.symbols.size(), n == 2048 ? 4u : 0u);
  }
}

TEST(SFinderStagesTest, DirectionCodes) {
  struct Row {
    const char* name;
    Stroke stroke;
    int code;
  };
  const Row rows[] = {
      {"top-left to bottom-right", {{0, 0}, {5, 4}, {10, 10}}, 22},
      {"top-right to bottom-left", {{10, 0}, {3, 6}, {0, 10}}, 23},
      {"bottom-right to top-left", {{10, 10}, {0, 0}}, 24},
      {"bottom-left to bottom-right", {{0, 10}, {5, 0}, {10, 10}}, 20},
      {"top-left to top-left", {{0, 0}, {10, 10}, {1, 1}}, 7},
      {"first point on the vertical centre line", {{5, 0}, {0, 6}, {10, 10}}, 2},
      {"last point on the horizontal centre line", {{0, 0}, {10, 10}, {10, 5}}, 2},
      {"a single point", {{3, 3}}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<SFinderStroke> s = table({row.stroke});
    HWR::sfinder::SetDirectionCodes(s);
    EXPECT_EQ(s[0].shape, row.code);
  }
}

TEST(SFinderStagesTest, PreSegmentation) {
  struct Row {
    const char* name;
    std::vector<Stroke> strokes;
    std::vector<int> starts;
  };
  const Row rows[] = {
      {"a stroke whose x-range covers the previous one joins it, however tall",
       {boxStroke(10, 20, 0, 10), boxStroke(5, 30, 300, 900)}, {0}},
      {"a stroke starting inside the group's x-range and y-range joins it",
       {boxStroke(0, 100, 0, 100), boxStroke(30, 95, 40, 60)}, {0}},
      {"a stroke that meets no rule and lies wholly below, far to the side, starts a candidate",
       {boxStroke(0, 30, 0, 30), boxStroke(20, 28, 5, 12), boxStroke(35, 50, 50, 60), boxStroke(-5, 35, 2, 28)},
       {0, 1, 2, 3}},
      // Here the first stroke's group takes in the fourth, clearing the first gap; the second stroke's
      // own look-ahead splits it from the third.
      {"the same stroke at the group's height is passed over, and a later covering stroke joins",
       {boxStroke(0, 30, 0, 30), boxStroke(20, 28, 5, 12), boxStroke(35, 50, 10, 20), boxStroke(-5, 35, 2, 28)},
       {0, 2}},
      {"a stroke that joins can still be split off by the distance rule",
       {boxStroke(0, 100, 0, 100), boxStroke(-100, -95, 40, 50), boxStroke(10, 150, 20, 60)}, {0, 2}},
      {"strokes apart", {boxStroke(0, 10, 0, 10), boxStroke(100, 110, 0, 10)}, {0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(candidateStarts(row.strokes), row.starts);
  }
  // Candidate fields: box, strokes, extents, point-weighted mean, points, first stroke.
  const auto c = HWR::sfinder::PreSegment(table({{{10, 10}, {20, 10}, {30, 10}}, {{0, 40}, {40, 40}}}));
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].minX, 0);
  EXPECT_EQ(c[0].maxY, 40);
  EXPECT_EQ(c[0].strokeCount, 2);
  EXPECT_EQ(c[0].width, 41);
  EXPECT_EQ(c[0].height, 31);
  EXPECT_EQ(c[0].meanX, 20);
  EXPECT_EQ(c[0].meanY, 22);  // (10 * 3 + 40 * 2) / 5
  EXPECT_EQ(c[0].pointCount, 5);
}

TEST(SFinderStagesTest, FiveHundredAndTwelveCandidatesAtMost) {
  std::vector<Stroke> strokes;
  for (int i = 0; i < 600; ++i) strokes.push_back(circle({30 + 60 * (i % 100), 30 + 60 * (i / 100)}, 12));
  LastError::Record(LastError::kNone, "");
  EXPECT_EQ(HWR::sfinder::PreSegment(table(strokes)).size(), 512u);
  EXPECT_EQ(LastError::Get(), LastError::kInvalidArgument);
  EXPECT_STREQ(LastError::GetErrorFunctionName(), "PreSegmentChnKorJap");
  // The detection goes on with the first 512 candidates: every one is tested, none after.
  const auto model = constantModel(kSmallO);
  const Detected d = detect(strokes, &model);
  EXPECT_EQ(d.code, 0);
  std::vector<bool> started(600, false);
  for (const Window& w : d.classified) started[w.firstStroke] = true;
  for (int i = 0; i < 600; ++i) EXPECT_EQ(started[i], i < 512) << i;
}

TEST(SFinderStagesTest, WaveCounts) {
  struct Row {
    const char* name;
    Stroke stroke;
    int threshold;
    int waves;
  };
  const Row rows[] = {
      {"two waves to the right", {{0, 0}, {10, 50}, {20, 0}, {30, 50}, {40, 0}}, 5, 2},
      {"the second wave lies left of the first", {{40, 0}, {30, 50}, {20, 0}, {10, 50}, {0, 0}}, 5, 1},
      {"swings within the threshold are dropped", {{0, 0}, {10, 50}, {20, 46}, {30, 50}, {40, 0}}, 5, 1},
      {"no turning point", {{0, 0}, {10, 10}, {20, 20}}, 5, 0},
      {"flat", {{0, 5}, {10, 5}, {20, 5}}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<std::uint16_t> pairs = ink({row.stroke});
    bool full = true;
    EXPECT_EQ(HWR::sfinder::WaveCount(pairs.data(), static_cast<int>(row.stroke.size()), row.threshold, &full),
              row.waves);
    EXPECT_FALSE(full);
  }
  // Through the stage: a single point, and a stroke flatter than the threshold, get 0; with 2h <= H
  // the threshold is h / 4.
  const std::vector<Stroke> strokes = {{{0, 0}, {10, 50}, {20, 0}, {30, 50}, {40, 0}},
                                       {{100, 0}, {110, 9}, {120, 0}, {130, 9}, {140, 0}},
                                       {{200, 200}}};
  std::vector<SFinderStroke> s = table(strokes);
  const int t = HWR::sfinder::WaveThreshold(s);
  EXPECT_EQ(t, 12);  // h = 51, H = 200
  HWR::sfinder::SetWaveCounts(ink(strokes).data(), s, t);
  EXPECT_EQ(s[0].shape, 2);
  EXPECT_EQ(s[1].shape, 0);
  EXPECT_EQ(s[2].shape, 0);
}

std::vector<Stroke> questionMark(int x, int y) {
  return {polyline({{x + 6, y + 18}, {x + 12, y + 5}, {x + 30, y}, {x + 48, y + 5}, {x + 54, y + 18}, {x + 45, y + 29},
                    {x + 30, y + 35}, {x + 30, y + 47}}),
          {{x + 30, y + 57}, {x + 31, y + 58}}};
}

// Concentric rings, inner first (one candidate: each covers the one before). Drawn from the top a
// ring has one wave; drawn from the bottom, none.
std::vector<Stroke> rings(int n, bool fromTop) {
  std::vector<Stroke> out;
  for (int k = 0; k < n; ++k) out.push_back(circle({100, 100}, 10 + 4 * k, fromTop ? -90 : 90));
  return out;
}

TEST(SFinderWindowTest, QuestionMarks) {
  const auto model = constantModel(kQuestion);
  std::vector<Stroke> dotFirst = questionMark(100, 100);
  std::swap(dotFirst[0], dotFirst[1]);
  std::vector<Stroke> two = questionMark(100, 100);
  for (const Stroke& s : questionMark(200, 100)) two.push_back(s);
  struct Row {
    const char* name;
    std::vector<Stroke> strokes;
    std::vector<int> firsts;
  };
  const Row rows[] = {
      {"hook then dot", questionMark(100, 100), {0}},
      {"the dot first: the upper stroke is still the hook", dotFirst, {0}},
      // Once found, a window is not reused: the next one starts at the second hook, never at the first
      // dot (which with the second hook would make a question mark of strokes 1 and 2).
      {"two in a row", two, {0, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Detected d = detect(row.strokes, &model);
    ASSERT_EQ(d.symbols.size(), row.firsts.size());
    for (std::size_t i = 0; i < row.firsts.size(); ++i) {
      EXPECT_EQ(d.symbols[i].code, 0x003F);
      EXPECT_EQ(d.symbols[i].firstStroke, row.firsts[i]);
      EXPECT_EQ(d.symbols[i].strokeCount, 2);
    }
    for (const Window& w : d.classified) EXPECT_NE(w.firstStroke % 2, 1) << "a window started at a dot";
  }
  // A hook that bends the other way (drawn mirrored) is not sent to the classifier.
  std::vector<Stroke> mirrored = questionMark(100, 100);
  for (Point& p : mirrored[0]) p.x = 260 - p.x;
  mirrored[1] = {{130, 157}, {129, 158}};
  EXPECT_TRUE(detect(mirrored, &model).symbols.empty());
}

TEST(SFinderWindowTest, WhatReachesTheClassifier) {
  const auto model = constantModel(kSmallO);  // classified, never found: every window is watched
  struct Row {
    const char* name;
    std::vector<Stroke> strokes;
    bool classified;
  };
  const Row rows[] = {
      {"a ten-stroke candidate starts windows", rings(10, false), true},
      {"an eleven-stroke candidate starts none", rings(11, false), false},
      {"a circle", {circle({100, 100}, 20)}, true},
      {"a window of 4 x 4", {circle({100, 100}, 1), Stroke{{98, 98}, {102, 102}}}, false},
      {"a wave sum of 5", rings(5, true), true},
      {"a wave sum of 6 ends the extensions", rings(6, true), false},
      {"three times as wide as high", {polyline({{0, 0}, {100, 0}, {100, 32}, {0, 32}, {0, 0}})}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(candidateStarts(row.strokes).size(), 1u);
    const Detected d = detect(row.strokes, &model);
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(!d.classified.empty(), row.classified);
  }
}

TEST(SFinderWindowTest, Acceptance) {
  // Two concentric circles: a closed drawing whose middle rows are crossed four times.
  const std::vector<Stroke> rings = {circle({100, 100}, 40), circle({100, 100}, 34)};
  std::mt19937 rng(3);
  const std::vector<Stroke> star = drawSymbol(kStar, 60, 60, 80, rng);
  // A circle in four arcs with gaps of 45 degrees between them: each gap is within half the box,
  // but together they are wider than it.
  std::vector<Stroke> open;
  for (int k = 0; k < 4; ++k) {
    Stroke arc;
    for (int d = -22; d <= 22; d += 4) {
      const double a = (90 * k + d) * 3.14159265358979 / 180;
      arc.push_back({100 + int(std::lround(30 * std::cos(a))), 100 + int(std::lround(30 * std::sin(a)))});
    }
    open.push_back(arc);
  }
  struct Row {
    const char* name;
    SymbolClass answer;
    std::vector<Stroke> strokes;
    int code;  // 0 for nothing reported
  };
  const Row rows[] = {
      {"U+233E as it is", kCircleJot, {circle({100, 100}, 30)}, 0x233E},
      {"a smiling face as it is", kSmile, {circle({100, 100}, 30)}, 0x263A},
      {"a star that closes", kStar, star, 0x2606},
      {"a verified asterisk needs the star's tests and passes them", kAsterisk, star, 0x2606},
      {"a verified asterisk whose ends stay open", kAsterisk, open, 0},
      {"a heart crossed twice per row", kHeart, {circle({100, 100}, 30)}, 0x2661},
      {"rows crossed four times are no heart", kHeart, rings, 0},
      {"rings are a star", kStar, rings, 0x2606},
      {"at is never reported", kAt, {circle({100, 100}, 30)}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto model = constantModel(row.answer);
    const Detected d = detect(row.strokes, &model);
    EXPECT_FALSE(d.classified.empty());
    ASSERT_EQ(d.symbols.size(), row.code != 0 ? 1u : 0u);
    if (row.code != 0) {
      EXPECT_EQ(d.symbols[0].code, row.code);
      EXPECT_EQ(d.symbols[0].firstStroke, 0);
      EXPECT_EQ(d.symbols[0].strokeCount, row.strokes.size());
    }
  }
}

TEST(SFinderWindowTest, HeartRowsCountEveryLastPointButThePagesLast) {
  // Rows 0..9: four strokes leave rows 3..9 crossed three times or more only when the last stroke's
  // single point counts; 7 of 10 rows is more than 0.65 of them.
  const std::uint16_t M = 0xFFFF;
  std::vector<std::uint16_t> pairs = {0, 0, 0, 9, M, 0, 0, 9, 0, 3, M, 0, 0, 4, 0, 9, M, 0, 0, 3, M, M};
  const HWR::sfinder::Box box{0, 0, 0, 9};
  const int n = static_cast<int>(pairs.size() / 2);
  EXPECT_TRUE(HWR::sfinder::HeartRowsPass(pairs.data(), n, box)) << "the ink end adds nothing";
  pairs.back() = 0;
  EXPECT_FALSE(HWR::sfinder::HeartRowsPass(pairs.data(), n, box)) << "a stroke end adds its last point's row";
}

TEST(SFinderWindowTest, StopsAndFailures) {
  std::vector<Stroke> circles;
  for (int i = 0; i < 40; ++i) circles.push_back(circle({40 + 100 * i, 40}, 20));
  const auto model = constantModel(kCircleJot);
  LastError::Record(LastError::kNone, "");
  Detected d = detect(circles, &model);
  EXPECT_EQ(d.code, 0);
  EXPECT_EQ(d.symbols.size(), 32u) << "a 33rd symbol ends the detection";
  EXPECT_EQ(d.symbols[31].firstStroke, 31);
  EXPECT_STREQ(LastError::GetErrorFunctionName(), "SFindSymForCJK::Dectect");

  auto broken = model;
  std::swap(broken.classCodes[3], broken.classCodes[4]);
  d = detect(circles, &broken);
  EXPECT_EQ(d.code, 1) << "a failing classifier stops the detection";
  EXPECT_TRUE(d.symbols.empty());
  EXPECT_STREQ(LastError::GetErrorFunctionName(), "SFindSymForCJK::Dectect");

  // Too small a work area: the engine's set-up code.
  const std::vector<std::uint16_t> pairs = ink(circles);
  std::vector<std::uint32_t> work(100);
  std::vector<unsigned char> characters(2 * pairs.size() + 8);
  SFinderSymbol found[SFindSymForCJK::kMaxSymbols];
  unsigned short count = 0;
  EXPECT_EQ(SFindSymForCJK::hcrDectectSpecialSymbol_CJK(pairs.data(), static_cast<int>(pairs.size() / 2),
                                                        reinterpret_cast<char*>(found), &count,
                                                        reinterpret_cast<char*>(work.data()), 400, characters.data()),
            20);
  EXPECT_EQ(count, 0);
}

TEST(SFinderWindowTest, HookResamplingStopsAtItsLimit) {
  const std::vector<std::uint16_t> hook = {0, 0, 60000, 0, 60000, 60000, 0xFFFF, 0xFFFF};
  const std::vector<std::int32_t> r = HWR::sfinder::ResampleHook(hook.data(), 3);
  EXPECT_EQ(r.size(), 2u * HWR::sfinder::kMaxHookPoints);
  EXPECT_EQ(r[2 * 29999], 59998) << "the first stretch: 30,000 steps of 2";
  EXPECT_TRUE(HWR::sfinder::HookBends(hook.data(), 3));
}

// The grid cell without a division must be the integer quotient for every box side a page can have,
// at every cell boundary (where a rounded reciprocal would fall one short) and for offsets far out.
TEST(SFinderWindowTest, GridCellsAreTheIntegerQuotient) {
  for (int side = 1; side <= 65536; ++side) {
    const HWR::sfinder::GridScale scale(side);
    for (int c = 0; c <= 64; ++c) {
      const int first = (c * side + 63) / 64;  // the first offset in cell c
      for (int offset : {first - 1, first, first + 1}) {
        if (offset < 0) continue;
        ASSERT_EQ(scale.cell(offset), offset * 64 / side) << "side " << side << ", offset " << offset;
      }
    }
    for (int offset : {65535, 65535 - side, -1, -side, -65535})
      ASSERT_EQ(scale.cell(offset), offset * 64 / side) << "side " << side << ", offset " << offset;
  }
}

}  // namespace
