// The CaoShu transform: copying, kernels, linking by gap and reach, short strokes, the length
// unit at low densities, and the bounds of its output and its pool use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "caoshu.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

using CaoShuTest = EngineTest;

constexpr uint16_t M = 0xFFFF;

// A horizontal stroke of n points `step` pixels apart from (x, y), closed.
void stroke(std::vector<uint16_t>* list, int n, int x, int y, int step) {
  for (int k = 0; k < n; ++k) list->insert(list->end(), {uint16_t(x + k * step), uint16_t(y)});
  list->insert(list->end(), {M, 0});
}

int markers(const std::vector<uint16_t>& out, uint16_t count) {
  int m = 0;
  for (int i = 0; i < count; ++i) m += out[2 * i] == M && out[2 * i + 1] == 0;
  return m;
}

struct CsRun {
  uint16_t result;
  uint16_t count;
  std::vector<uint16_t> out;
};

CsRun run(const std::vector<uint16_t>& in, uint16_t p0, uint16_t p1, uint16_t p3) {
  CsRun r{0, 0, std::vector<uint16_t>(65536 * 2, 0xAAAA)};
  r.result = TransformParamCS(in.data(), static_cast<uint16_t>(in.size() / 2), p0, p1, p3,
                              r.out.data(), &r.count);
  return r;
}

TEST_F(CaoShuTest, AllZeroCopiesAndHalfSizeZeroKeepsPoints) {
  std::vector<uint16_t> in;
  stroke(&in, 12, 100, 100, 7);
  stroke(&in, 3, 500, 140, 9);
  CsRun r = run(in, 0, 0, 0);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.count, in.size() / 2);
  EXPECT_EQ(std::vector<uint16_t>(r.out.begin(), r.out.begin() + in.size()), in);

  // p1 = 0: one weight of 1.0, every point stays; the gap of 350 px (87.5 units) is too wide.
  r = run(in, 6, 0, 20);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(std::vector<uint16_t>(r.out.begin(), r.out.begin() + in.size()), in);
  EXPECT_EQ(r.out[in.size()], M);
  EXPECT_EQ(r.out[in.size() + 1], M) << "the end marker follows the count";
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(CaoShuTest, LinkingByGapAndReach) {
  // Two strokes of 40 units (160 px at u = 4) on one line; the gap between them in pixels. With
  // p1 = 0 the points stay, so the link shows alone: the marker goes and m = gap / u inner
  // points of the connection come before the second stroke's first point.
  struct Row {
    const char* name;
    int gapPixels;
    uint16_t p3;
    bool linked;
  };
  const Row rows[] = {
      {"24 units with reach 20", 96, 20, true},
      {"25 units with reach 20", 100, 20, false},
      {"no gap with reach 10", 0, 10, false},
      {"no gap with reach 11", 4, 11, true},
      {"a reach above 20 counts as 20", 100, 40, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> in;
    stroke(&in, 17, 100, 300, 10);
    stroke(&in, 17, 260 + row.gapPixels, 300, 10);
    CsRun r = run(in, 0, 0, row.p3);
    ASSERT_EQ(r.result, 0);
    const int inner = row.linked ? static_cast<int>(row.gapPixels / 4.0 + 0.5) : 0;
    EXPECT_EQ(markers(r.out, r.count), row.linked ? 1 : 2);
    EXPECT_EQ(r.count, in.size() / 2 - (row.linked ? 1 : 0) + inner);
    if (row.linked) {
      // The connection runs from the end of the first stroke to the start of the second.
      for (int k = 0; k < inner; ++k) {
        const uint16_t x = r.out[2 * (17 + k)];
        EXPECT_GE(x, 260);
        EXPECT_LE(x, 260 + row.gapPixels);
      }
      EXPECT_EQ(r.out[2 * (17 + inner)], 260 + row.gapPixels);
    }
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
}

TEST_F(CaoShuTest, ShortStrokesAreCopiedWhileLongOnesAreSmoothed) {
  // A zigzag of 30 points (long) and a 5-unit stroke (20 px) far from it.
  std::vector<uint16_t> in;
  for (int k = 0; k < 30; ++k) in.insert(in.end(), {uint16_t(100 + 8 * k), uint16_t(k % 2 ? 220 : 200)});
  in.insert(in.end(), {M, 0});
  stroke(&in, 5, 900, 900, 5);
  CsRun r = run(in, 6, 8, 20);
  ASSERT_EQ(r.result, 0);
  ASSERT_EQ(r.count, in.size() / 2);
  // The zigzag's middle is flattened toward y = 210.
  for (int k = 10; k < 20; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GE(r.out[2 * k + 1], 205);
    EXPECT_LE(r.out[2 * k + 1], 215);
  }
  // The short stroke is copied as it is.
  EXPECT_EQ(std::vector<uint16_t>(r.out.begin() + 62, r.out.begin() + 72),
            std::vector<uint16_t>(in.begin() + 62, in.begin() + 72));
}

TEST_F(CaoShuTest, KernelNarrowsForShortStrokes) {
  double kernel[kCaoShuTaps] = {};
  for (int k = -4; k <= 4; ++k) kernel[8 + k] = 1.0 / 9;
  double narrow[kCaoShuTaps];
  // L = 5: r = trunc(2.5) = 2: offsets 3 and 4 on both sides move onto the centre.
  CalStrokeKernel(4, kernel, narrow, 5.0f);
  EXPECT_DOUBLE_EQ(narrow[8], 5.0 / 9);
  EXPECT_EQ(narrow[8 + 3], 0.0);
  EXPECT_EQ(narrow[8 - 4], 0.0);
  EXPECT_DOUBLE_EQ(narrow[8 + 2], 1.0 / 9);
  double sum = 0.0;
  for (double v : narrow) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-12);
  CalStrokeKernel(4, kernel, narrow, 10.0f);  // r = 4: unchanged
  EXPECT_DOUBLE_EQ(narrow[8 + 4], 1.0 / 9);
}

TEST_F(CaoShuTest, LengthsAndGapsInUnits) {
  std::vector<uint16_t> in = {0, 0, 30, 40, M, 0, M, 0, 90, 120, 90, 140, M, 0};
  // At density 38, u = 4.
  EXPECT_FLOAT_EQ(CalStrokeLen(in.data(), 7, 0), 12.5f);
  EXPECT_EQ(CalStrokeLen(in.data(), 7, 2), 0.0f) << "at a marker";
  EXPECT_DOUBLE_EQ(CalStrokeGap(in.data(), 7, 2), 100.0 / 4) << "(30, 40) to (90, 120)";
  EXPECT_DOUBLE_EQ(CalStrokeGap(in.data(), 7, 6), 0.0) << "no point after the last marker";
  EXPECT_DOUBLE_EQ(CalStrokeGap(in.data(), 7, 1), -1.0) << "not at a marker";
  // Densities 1 to 4 give u = 0 by the formula; the unit is kept at 1 pixel.
  ASSERT_EQ(CbSetRect(1280, 1024, 3, block()), 0);
  EXPECT_FLOAT_EQ(CalStrokeLen(in.data(), 7, 0), 50.0f);
  EXPECT_DOUBLE_EQ(CalStrokeGap(in.data(), 7, 2), 100.0);
  CsRun r = run(in, 6, 8, 20);
  EXPECT_EQ(r.result, 0);
  for (int i = 0; i < r.count; ++i) EXPECT_LT(r.out[2 * i + 1], 0xFFFF - 1) << i;
}

TEST_F(CaoShuTest, OutputStaysInsideItsListAndPoolFailuresReport9) {
  // Rows of 2-point strokes of 40 px (10 units) with gaps of 96 px: each link adds 24 points,
  // far more than 65,535 pairs in all.
  std::vector<uint16_t> in;
  for (int row = 0; row < 8; ++row) {
    for (int s = 0; s < 400; ++s) {
      const int x = 10 + s * 136;
      in.insert(in.end(), {uint16_t(x), uint16_t(100 + 40 * row), uint16_t(x + 40),
                           uint16_t(100 + 40 * row), M, 0});
    }
  }
  CsRun r = run(in, 0, 0, 20);
  EXPECT_EQ(r.result, kCbListFull);
  EXPECT_EQ(r.count, 65535);
  EXPECT_EQ(r.out[2 * 65535], M);
  EXPECT_EQ(r.out[2 * 65535 + 1], M);
  EXPECT_EQ(cb_check_mempool_point(), 0u);

  // No room for the kernels.
  void* hog = nullptr;
  int taken = cb_malloc_new(&hog, kCbPoolSize - 8);
  std::vector<uint16_t> two;
  stroke(&two, 17, 100, 300, 10);
  stroke(&two, 17, 300, 300, 10);
  EXPECT_EQ(run(two, 0, 0, 20).result, kCbPoolExhausted);
  cb_free(static_cast<unsigned>(taken));
  // Room for the kernels (two of 136 bytes and one of 68, with alignment) but not for the
  // connection's 10 inner points.
  taken = cb_malloc_new(&hog, kCbPoolSize - 8 - 360);
  EXPECT_EQ(run(two, 0, 0, 20).result, kCbPoolExhausted);
  EXPECT_EQ(cb_check_mempool_point(), static_cast<uint32_t>(taken));
  cb_free(static_cast<unsigned>(taken));
}

}  // namespace
