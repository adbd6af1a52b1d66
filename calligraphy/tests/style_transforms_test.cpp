// QingBi shortening, slant, and the width percentages of the segments.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/mem_pool.h"
#include "style_transforms.h"
#include "engine_fixture.h"

namespace {

using StyleTransformsTest = EngineTest;

constexpr uint16_t M = 0xFFFF;

std::vector<uint16_t> diagonal(int n, int step) {
  std::vector<uint16_t> list;
  for (int k = 0; k < n; ++k) {
    list.push_back(static_cast<uint16_t>(100 + k * step));
    list.push_back(static_cast<uint16_t>(100 + k * step));
  }
  return list;
}

TEST_F(StyleTransformsTest, QingBiFactor) {
  // At density 38, u = 4: "near the mean" is within 8 pixels.
  struct Row {
    const char* name;
    std::vector<uint16_t> stroke;
    float factor;
  };
  const Row rows[] = {
      {"all points on one row", {100, 50, 125, 50, 150, 50, 175, 50, 200, 50}, 1.0f},
      // Steps of 2: 7 points near the mean in x and in y, 14 in all, 7 of 41 below a fifth.
      {"14 points near the mean", diagonal(41, 2), 0.5f},
      // Steps of 1: 15 and 15 of 101.
      {"30 points near the mean", diagonal(101, 1), 0.25f},
      {"sparse points", diagonal(5, 30), 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CalQingBiFactor(row.stroke.data(), static_cast<int>(row.stroke.size() / 2), 38),
              row.factor);
  }
}

TEST_F(StyleTransformsTest, QingBiShortensBothEnds) {
  std::vector<uint16_t> longDiagonal = diagonal(101, 1);
  longDiagonal.insert(longDiagonal.end(), {M, 0});
  // Factor 0.25, c = 0.25: 6.25 x sqrt 2 off each end of the 100 x sqrt 2 long diagonal, that is
  // 6.25 in x and in y; points 7..93 lie strictly inside.
  std::vector<uint16_t> cutDiagonal = {106, 106};
  for (uint16_t k = 7; k <= 93; ++k) cutDiagonal.insert(cutDiagonal.end(), {uint16_t(100 + k), uint16_t(100 + k)});
  cutDiagonal.insert(cutDiagonal.end(), {193, 193, M, 0});

  const std::vector<uint16_t> straight = {100, 100, 125, 100, 150, 100, 175, 100, 200, 100, M, 0};
  struct Row {
    const char* name;
    std::vector<uint16_t> in;
    uint16_t p2;
    std::vector<uint16_t> expected;
  };
  const Row rows[] = {
      {"p2 = 0 copies", straight, 0, straight},
      // Factor 1.0, c = 0.25: 25 off each end; (125, 100) lies at the cut, not strictly inside.
      {"p2 = 20 cuts a quarter", straight, 20, {125, 100, 150, 100, 175, 100, M, 0}},
      {"p2 = 4 cuts a tenth", straight, 4, {110, 100, 125, 100, 150, 100, 175, 100, 190, 100, M, 0}},
      {"factor 0.25 cuts 6.25 at each end", longDiagonal, 20, cutDiagonal},
      {"three points are never shortened", {10, 10, 50, 10, 90, 10, M, 0}, 20, {10, 10, 50, 10, 90, 10, M, 0}},
      {"strokes are handled one by one", {10, 10, 50, 10, 90, 10, M, 0, 100, 100, 125, 100, 150, 100, 175, 100, 200, 100, M, 0}, 20,
       {10, 10, 50, 10, 90, 10, M, 0, 125, 100, 150, 100, 175, 100, M, 0}},
      {"a stroke on one spot keeps its end points", {7, 7, 7, 7, 7, 7, 7, 7, M, 0}, 20, {7, 7, 7, 7, M, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> out(row.in.size() + 8, 0xAAAA);
    uint16_t count = 0;
    ASSERT_EQ(TransformParamQB(row.in.data(), static_cast<uint16_t>(row.in.size() / 2), row.p2,
                               out.data(), &count), 0);
    EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + 2 * count), row.expected);
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }

  // Without pool memory for the piece lengths the transform stops with 9; the short stroke
  // before it is already written.
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, kCbPoolSize - 8);
  const std::vector<uint16_t> in = rows[5].in;
  std::vector<uint16_t> out(in.size(), 0);
  uint16_t count = 99;
  EXPECT_EQ(TransformParamQB(in.data(), static_cast<uint16_t>(in.size() / 2), 20, out.data(), &count),
            kCbPoolExhausted);
  EXPECT_EQ(count, 4);
  cb_free(static_cast<unsigned>(taken));
}

TEST_F(StyleTransformsTest, SlantShearsAboutTheMeanX) {
  // Mean x 100: the point 10 right of it moves up by 1.5 and 0.2 toward the mean (109.8, 98.5,
  // truncated); the point 10 left of it moves down by 1.5 and 0.2 toward the mean.
  const std::vector<uint16_t> in = {M, 0, 90, 100, 110, 100, M, 0};
  struct Row {
    int slant;
    std::vector<uint16_t> expected;
  };
  const Row rows[] = {
      {0, {90, 100, 110, 100, M, 0}},
      {1, {90, 101, 109, 98, M, 0}},
      {2, {90, 98, 109, 101, M, 0}},
      {7, {90, 100, 110, 100, M, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.slant);
    std::vector<uint16_t> out(in.size(), 0xAAAA);
    uint16_t count = 0;
    ASSERT_EQ(TransformParamSTR(in.data(), 4, row.slant, out.data(), &count), 0);
    // The empty stroke at the start loses its marker.
    EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + 2 * count), row.expected);
  }
}

stStrokeSegmentCbe segment(uint16_t stroke, uint8_t kind, uint8_t location, stPointCbe cubic,
                           double length = 100.0, uint16_t flags = 0) {
  stStrokeSegmentCbe s{};
  s.strokeWord = static_cast<uint16_t>(0x4000 + stroke);
  s.kind = kind;
  s.location = location;
  s.bezier = cubic;
  s.length = length;
  s.flags = flags;
  return s;
}

const stPointCbe kRight{{{0, 0}, {33, 0}, {67, 0}, {100, 0}}};
const stPointCbe kRightOn{{{100, 0}, {133, 0}, {167, 0}, {200, 0}}};
const stPointCbe kBack{{{100, 0}, {67, 0}, {33, 0}, {0, 0}}};
const stPointCbe kDown{{{0, 0}, {0, 33}, {0, 67}, {0, 100}}};

TEST_F(StyleTransformsTest, WidthPercentagesWithP5Of40) {
  // p5 = 40: g = 100 - 32 = 68. Average length 100 throughout.
  using W = std::vector<std::vector<int>>;
  struct Row {
    const char* name;
    uint16_t style;
    std::vector<stStrokeSegmentCbe> segments;
    W expected;
  };
  const Row rows[] = {
      {"a single Heng", 5, {segment(1, kStrokeHeng, 4, kRight)}, {{90, 80, 80, 84}}},
      {"a single Shu", 5, {segment(1, kStrokeShu, 4, kDown)}, {{100, 89, 78, 68}}},
      // f = 16: from 100 down to 68 along the run.
      {"a run of two smooth segments", 5,
       {segment(1, kStrokeHeng, 1, kRight), segment(1, kStrokeHeng, 3, kRightOn)},
       {{100, 94, 89, 84}, {84, 78, 73, 68}}},
      {"a turn back ends the run", 5,
       {segment(1, kStrokeHeng, 1, kRight), segment(1, kStrokeShu, 3, kBack)},
       {{90, 80, 80, 84}, {100, 89, 78, 68}}},
      {"other strokes are not a run", 5,
       {segment(1, kStrokeHeng, 4, kRight), segment(2, kStrokeHeng, 4, kRightOn)},
       {{90, 80, 80, 84}, {90, 80, 80, 84}}},
      // Bit 0: (0.5g, 0.3g, 0.1g, 0.05g); the single segment after it starts at g.
      {"after a segment with bit 0", 5,
       {segment(1, kStrokeShu, 4, kDown, 100.0, 1), segment(2, kStrokeShu, 4, kDown)},
       {{34, 20, 6, 3}, {68, 89, 78, 68}}},
      // Length below a tenth of the average at a chain end: every value halved, 20 below 41.
      {"a short end piece is halved", 5, {segment(1, kStrokeHeng, 1, kRight, 9.0)}, {{45, 40, 40, 42}}},
      {"a short lone piece keeps its widths", 5, {segment(1, kStrokeHeng, 4, kRight, 9.0)}, {{90, 80, 80, 84}}},
      {"style 21 Heng", 21, {segment(1, kStrokeHeng, 1, kRight)}, {{90, 80, 80, 92}}},
      {"style 21 lone Shu", 21, {segment(1, kStrokeShu, 4, kDown)}, {{85, 80, 80, 85}}},
      {"style 21 other", 21, {segment(1, kStrokeShu, 1, kDown)}, {{80, 80, 80, 80}}},
      {"style 31 draws at 100", 31, {segment(1, kStrokeShu, 4, kDown)}, {{100, 100, 100, 100}}},
      {"style 0 draws at 100", 0, {segment(1, kStrokeHeng, 4, kRight)}, {{100, 100, 100, 100}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<stStrokeSegmentCbe> segs = row.segments;
    ASSERT_EQ(TransformParamYY(segs.data(), static_cast<int>(segs.size()), 100.0, 40, row.style), 0);
    for (size_t i = 0; i < segs.size(); ++i) {
      SCOPED_TRACE(i);
      const std::vector<int> got(segs[i].widthPercent, segs[i].widthPercent + 4);
      EXPECT_EQ(got, row.expected[i]);
    }
  }
}

TEST_F(StyleTransformsTest, WidthRunRulesDependOnStyle) {
  // A long Ti inside a run (location 2, longer than the average) is halved, except in styles 17
  // to 20. Three smooth segments: f = 32 / 3.
  const stPointCbe third{{{200, 0}, {233, 0}, {267, 0}, {300, 0}}};
  std::vector<stStrokeSegmentCbe> run = {segment(1, kStrokeHeng, 1, kRight),
                                         segment(1, kStrokeTi, 2, kRightOn, 150.0),
                                         segment(1, kStrokeHeng, 3, third)};
  ASSERT_EQ(TransformParamYY(run.data(), 3, 100.0, 40, 5), 0);
  // Unhalved: L = 100 - 10.67 = 89.33: (89, 85, 82, 78); halved: (v + 1) / 2, all at least 41.
  EXPECT_EQ(std::vector<int>(run[1].widthPercent, run[1].widthPercent + 4), (std::vector<int>{45, 43, 41, 39}));
  ASSERT_EQ(TransformParamYY(run.data(), 3, 100.0, 40, 18), 0);
  EXPECT_EQ(std::vector<int>(run[1].widthPercent, run[1].widthPercent + 4), (std::vector<int>{89, 85, 82, 78}));
  // p5 = 0: 100 for styles 1 to 20, 80 for style 21.
  ASSERT_EQ(TransformParamYY(run.data(), 3, 100.0, 0, 5), 0);
  EXPECT_EQ(run[2].widthPercent[3], 100);
  ASSERT_EQ(TransformParamYY(run.data(), 3, 100.0, 0, 21), 0);
  EXPECT_EQ(run[0].widthPercent[0], 80);
}

}  // namespace
