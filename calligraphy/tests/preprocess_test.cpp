// Stroke preprocessing: the main resampling, the little-word and trajectory variants, the
// fixed-step variants, and the bound on the 65,536-pair output.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/mem_pool.h"
#include "preprocess.h"
#include "engine_fixture.h"

namespace {

using PreprocessTest = EngineTest;

constexpr uint16_t M = 0xFFFF;

// An output list of exactly the size the pipeline gives: a write past it is a sanitizer error.
std::vector<uint16_t> workList() { return std::vector<uint16_t>(65536 * 2, 0xAAAA); }

std::vector<uint16_t> head(const std::vector<uint16_t>& list, unsigned pairs) {
  return std::vector<uint16_t>(list.begin(), list.begin() + 2 * pairs);
}

TEST_F(PreprocessTest, MainPathBridgesGapsAndEndsAtTheLastMidpoint) {
  struct Row {
    const char* name;
    std::vector<uint16_t> in;
    std::vector<uint16_t> expected;
  };
  const Row rows[] = {
      // L = 100 / 30.4 = 3.3: four points at D = 0, 1/4, 1/2, 3/4, then the midpoint of
      // (100, 0) and (101, 0).
      {"a gap bridged at quarters", {0, 0, 100, 0, 101, 0, M, 0},
       {0, 0, 25, 0, 50, 0, 75, 0, 100, 0, M, 0}},
      {"two points are copied", {5, 6, 300, 400, M, 0}, {5, 6, 300, 400, M, 0}},
      {"one point is copied", {5, 6, M, 0}, {5, 6, M, 0}},
      // L = (10 + 5) / 30.4 is below 1: A and C, then the midpoint (15, 0).
      {"three close points end at the last midpoint", {0, 0, 10, 0, 20, 0}, {0, 0, 10, 0, 15, 0, M, 0}},
      // Marker pairs between strokes are skipped; each stroke is closed.
      {"markers between strokes", {M, 0, 1, 1, M, 0, M, M, 7, 7, 9, 9, M, 0},
       {1, 1, M, 0, 7, 7, 9, 9, M, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> out = workList();
    uint16_t count = 0;
    EXPECT_EQ(CbePreProc_New(row.in.data(), static_cast<unsigned>(row.in.size() / 2), 38,
                             out.data(), &count), 0);
    EXPECT_EQ(head(out, count), row.expected);
  }
}

TEST_F(PreprocessTest, MainPathSpacesPointsAboutFourFifthsOfTheDensity) {
  // A slow, crowded horizontal stroke: points every 2 pixels from 0 to 400 at y = 50.
  std::vector<uint16_t> in;
  for (uint16_t x = 0; x <= 400; x += 2) in.insert(in.end(), {x, 50});
  std::vector<uint16_t> out = workList();
  uint16_t count = 0;
  ASSERT_EQ(CbePreProc_New(in.data(), static_cast<unsigned>(in.size() / 2), 38, out.data(), &count), 0);
  ASSERT_GE(count, 3);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2 * (count - 2)], 399) << "the midpoint of the last two points";
  EXPECT_EQ(out[2 * (count - 1)], M);
  for (unsigned i = 1; i + 1 < count; ++i) {
    const int gap = out[2 * i] - out[2 * i - 2];
    EXPECT_GE(gap, 0) << "at " << i;
    EXPECT_LE(gap, 31) << "at " << i << ": never more than 0.8 x 38 apart";
    EXPECT_EQ(out[2 * i + 1], 50);
  }
}

TEST_F(PreprocessTest, LittleStrokeGapsAtDensity38) {
  // minGap 6, step 12, maxLinear 57 (ceil of 6d/40, 6d/20, 6d/4).
  struct Row {
    const char* name;
    std::vector<uint16_t> in;
    std::vector<uint16_t> expected;
  };
  const Row rows[] = {
      // Nothing placed before the final anchor: the anchor and the anchor + (12, 12).
      {"one point", {100, 100, M, 0}, {100, 100, 112, 112, M, 0}},
      {"a gap of 5 is dropped", {100, 100, 105, 100, M, 0}, {100, 100, 112, 112, M, 0}},
      {"a gap of 6 keeps the anchor", {100, 100, 106, 100, M, 0}, {100, 100, 106, 100, M, 0}},
      {"a gap of 12 keeps the anchor", {100, 100, 112, 100, M, 0}, {100, 100, 112, 100, M, 0}},
      // 12 < 30 < 57: every 12 pixels along x while more than 12 short, y on the line (10 x 12 /
      // 30 = 4). Two points before the final anchor (130, 110), which equals the last input
      // point: the extension (F.x + 4, F.y + 4).
      {"a gap of 30 is filled linearly", {100, 100, 130, 110, M, 0},
       {100, 100, 112, 104, 130, 110, 134, 114, M, 0}},
      {"a gap of exactly 57 keeps the anchor", {100, 100, 157, 100, M, 0}, {100, 100, 157, 100, M, 0}},
      // Above 57: the cubic (A, A, P, P) (first point, no point two places on) at k = 5
      // parameters i / (2 x 80 / 38 + 1), values from that cubic. At the second parameter the
      // Bernstein weights of the level y sum to a hair below 1, so truncation stores 99.
      {"a gap of 80 is filled by a curve", {100, 100, 180, 100, M, 0},
       {100, 100, 107, 99, 126, 100, 149, 100, 169, 100, 180, 100, M, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> out = workList();
    uint16_t count = 0;
    EXPECT_EQ(CbePreProc4LittleStroke(row.in.data(), static_cast<unsigned>(row.in.size() / 2), 38,
                                      out.data(), &count), 0);
    EXPECT_EQ(head(out, count), row.expected);
  }
}

TEST_F(PreprocessTest, ExtensionPointFollowsTheLastInputPoint) {
  // Points 20 apart with step 12, maxLinear 57: the first gap emits its anchor, the second is
  // dropped (below minGap 6) so the final anchor F differs from the last input point Z.
  struct Row {
    const char* name;
    std::vector<uint16_t> in;
    Point2us extension;
  };
  const Row rows[] = {
      {"Z below and right of F", {100, 100, 110, 100, 120, 100, 123, 103}, {132, 112}},
      {"Z above and right of F: x moves by 4", {100, 100, 110, 100, 120, 100, 123, 97}, {124, 88}},
      {"Z level and left of F", {100, 100, 110, 100, 120, 100, 117, 100}, {108, 100}},
      {"Z straight below F", {100, 100, 110, 100, 120, 100, 120, 105}, {120, 112}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint16_t> out(64);
    uint16_t count = 0;
    ASSERT_EQ(ResampleStroke(row.in.data(), 4, 6, 12, 57, out.data(), &count, 32), 0);
    // (100, 100) and (110, 100) for the two anchors, the final anchor (120, 100), the extension.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(out[4], 120);
    EXPECT_EQ(out[6], row.extension.x);
    EXPECT_EQ(out[7], row.extension.y);
  }
}

TEST_F(PreprocessTest, OutputNeverPassesItsList) {
  // A gap of 65,000 pixels at density 1 asks for about 81,000 points.
  const uint16_t wide[] = {0, 0, 65000, 0, 65001, 0, M, 0};
  std::vector<uint16_t> out = workList();
  uint16_t count = 0;
  EXPECT_EQ(CbePreProc_New(wide, 4, 1, out.data(), &count), kCbListFull);
  EXPECT_EQ(count, 65535);
  EXPECT_EQ(out[2 * 65535], 0xAAAA) << "the last pair stays free";

  // 30,000 single-point strokes resample to three pairs each: 90,000 pairs.
  std::vector<uint16_t> dots;
  for (int i = 0; i < 30000; ++i) dots.insert(dots.end(), {static_cast<uint16_t>(i % 1000), 5, M, 0});
  count = 0;
  EXPECT_EQ(CbePreProc4LittleStroke(dots.data(), 60000, 38, out.data(), &count), kCbListFull);
  EXPECT_EQ(count, 65535);
  count = 0;
  EXPECT_EQ(CbePreProc(dots.data(), 60000, 38, out.data(), &count), kCbListFull);
  EXPECT_EQ(count, 65535);

  // A step of 0 would fill a gap with endless points; it is taken as 1.
  const uint16_t gap[] = {0, 0, 10, 0};
  EXPECT_EQ(ResampleStroke(gap, 2, 0, 0, 100, out.data(), &count, 100), 0);
  EXPECT_EQ(head(out, count), (std::vector<uint16_t>{0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 10, 0}));

  std::vector<uint16_t> small(8, 0xAAAA);
  EXPECT_EQ(ResampleStroke(wide, 2, 1, 1, 2, small.data(), &count, 4), kCbListFull);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(PreprocessTest, TrajectoryVariantsScaleInPlaceAndBack) {
  // 21 points 1 pixel apart, extent 20 at d = 38: scaled by the single-precision 11.4 (a hair
  // below) about (100, 100) and left so, truncated. The plain variant fills the scaled gaps of
  // about 11 pixels every 4 (minGap 4, step 4, maxLinear 19); the TTH variant drops them
  // (minGap 18), so it keeps fewer points.
  using Variant = uint16_t (*)(uint16_t*, unsigned, unsigned, uint16_t*, uint16_t*);
  const Variant variants[] = {CbePreProc, CbePreProcForTTH};
  unsigned counts[2] = {};
  for (int v = 0; v < 2; ++v) {
    SCOPED_TRACE(v);
    std::vector<uint16_t> in;
    for (uint16_t k = 0; k <= 20; ++k) in.insert(in.end(), {uint16_t(100 + k), 100});
    in.insert(in.end(), {M, 0});
    std::vector<uint16_t> out = workList();
    uint16_t count = 0;
    ASSERT_EQ(variants[v](in.data(), 22, 38, out.data(), &count), 0);
    EXPECT_EQ(in[0], 100);
    EXPECT_EQ(in[2], 111);
    EXPECT_EQ(in[40], 327);
    ASSERT_GE(count, 3);
    counts[v] = count;
    EXPECT_EQ(out[2 * (count - 1)], M);
    EXPECT_EQ(out[0], 100);
    for (unsigned i = 0; i + 1 < count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_GE(out[2 * i], 100);
      EXPECT_LE(out[2 * i], 121) << "back in the stroke's own box";
      EXPECT_GE(out[2 * i + 1], 99);
      EXPECT_LE(out[2 * i + 1], 100);
    }
  }
  EXPECT_LT(counts[1], counts[0]);
}

TEST_F(PreprocessTest, FixedStepVariants) {
  // Gap 10 > 4: filled every 4 pixels while more than 4 short; two points before the final
  // anchor give the extension (14, 4).
  const uint16_t in[] = {0, 0, 10, 0, M, 0};
  std::vector<uint16_t> out = workList();
  uint16_t count = 0;
  ASSERT_EQ(InterpolatePointsDirect(in, 3, 0, out.data(), &count), 0);
  EXPECT_EQ(head(out, count), (std::vector<uint16_t>{0, 0, 4, 0, 10, 0, 14, 4, M, 0}));

  // Doubled first: (0, 0), (20, 0); four points before the final anchor, no extension.
  float scale = 1.0f;
  ASSERT_EQ(PreProc2(in, 3, 0, &scale, out.data(), &count), 0);
  EXPECT_EQ(scale, 2.0f);
  EXPECT_EQ(head(out, count), (std::vector<uint16_t>{0, 0, 4, 0, 8, 0, 12, 0, 20, 0, M, 0}));
  EXPECT_EQ(cb_check_mempool_point(), 0u);

  // No room for the doubled copy.
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, 1400000);
  ASSERT_NE(hog, nullptr);
  scale = 1.0f;
  EXPECT_EQ(PreProc2(in, 3, 0, &scale, out.data(), &count), 1);
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(count, 0);
  cb_free(static_cast<unsigned>(taken));

  // Markers are not counted by TruncateStroke.
  const uint16_t two[] = {1, 2, 3, 4, M, 0, 5, 6, M, 0, M, M};
  ASSERT_EQ(TruncateStroke(two, 6, 0, out.data(), &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(head(out, 5), (std::vector<uint16_t>{1, 2, 3, 4, M, 0, 5, 6, M, 0}));
}

}  // namespace
