// Sampling an outline list into points, and the byte count that goes with it.
#include <gtest/gtest.h>

#include <vector>

#include "contour_sampling.h"

namespace {

// Runs hand-made outline lists through CbGetContourSize and CbComputeContour and checks that the
// two agree. A list is made of x, y pairs: four pairs form a cubic, and an x of 0xFFFF makes a
// pair a marker, with y 0 ending a stroke and y 0xFFFF ending the list. The size call comes first
// because its byte count tells how large the output buffer must be. Spare values preset to 0xEEEE
// then show where writing stopped.
constexpr uint16_t M = 0xFFFF;

TEST(ContourSamplingTest, StraightHundredPixelCurveAtStepTwenty) {
  // One cubic on the line y = 50 from x = 10 to x = 110 (x(t) = 10 + 100 (3t^2 - 2t^3), a
  // 100-pixel curve), one stroke end, the list end: 100 samples B(i/100), i = 0..99.
  const std::vector<uint16_t> outline = {10, 50, 10, 50, 110, 50, 110, 50, M, 0, M, M};
  const int pairs = static_cast<int>(outline.size() / 2);

  int bytes = 0;
  EXPECT_EQ(CbGetContourSize(outline.data(), pairs, 20, &bytes), 0);
  EXPECT_EQ(bytes, 408) << "100 samples and two markers, 4 bytes each";

  // The byte count halved gives 16-bit values, 408 / 2 = 204, so the eight extra values start at
  // out[204].
  std::vector<uint16_t> out(bytes / 2 + 8, 0xEEEE);
  int count = 0;
  EXPECT_EQ(CbComputeContour(outline.data(), pairs, 20, out.data(), &count), 0);
  EXPECT_EQ(count, 101) << "100 samples and the stroke end; the list end is not counted";
  // Adding 5000 before dividing by 10000 rounds to the nearest pixel. For i = 50 that is 505000 /
  // 10000 = 50, so x = 60; i = 99 already rounds to 110 although t = 1 is not sampled.
  for (int i = 0; i < 100; ++i) {
    // x(i/100) + 0.5 truncated, in integers: 100 (3t^2 - 2t^3) = (300 i^2 - 2 i^3) / 10000.
    const int expectedX = 10 + (300 * i * i - 2 * i * i * i + 5000) / 10000;
    ASSERT_EQ(out[2 * i], expectedX) << "sample " << i;
    ASSERT_EQ(out[2 * i + 1], 50) << "sample " << i;
  }
  EXPECT_EQ(out[200], M);
  EXPECT_EQ(out[201], 0);
  EXPECT_EQ(out[202], M);
  EXPECT_EQ(out[203], M);
  EXPECT_EQ(out[204], 0xEEEE) << "exactly the reported bytes are written";
}

TEST(ContourSamplingTest, MarkersShortCurvesAndTruncatedLists) {
  struct Row {
    const char* name;
    std::vector<uint16_t> outline;
    int pairs;  // -1: the whole list
    unsigned step;
    int count;
    int bytes;
  };
  // The byte figure includes the list end, the count does not: the first row writes a sample, a
  // stroke end and a list end, so count 2 but 12 bytes.
  const Row rows[] = {
      // 1 x 20 / 20 + 0.5 = 1.5: one sample.
      {"a 1-pixel curve gives one sample", {0, 0, 0, 0, 1, 0, 1, 0, M, 0, M, M}, -1, 20, 2, 12},
      // 1 x 20 / 100 + 0.5 < 1.
      {"too short for a sample", {0, 0, 0, 0, 1, 0, 1, 0, M, 0, M, M}, -1, 100, 1, 8},
      {"(0xFFFF, 7) is copied, not counted", {M, 7, M, 0, M, M}, -1, 20, 1, 12},
      {"a cubic cut short by the count ends the walk", {M, 0, 0, 0, 50, 0, 100, 0}, -1, 20, 1, 4},
      {"no pairs", {M, 0}, 0, 20, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const unsigned step = row.step;
    const int pairs = row.pairs < 0 ? static_cast<int>(row.outline.size() / 2) : row.pairs;
    // Starting at -1 proves that both calls store a result even when it is zero, as in the row
    // with no pairs.
    int bytes = -1, count = -1;
    std::vector<uint16_t> out(64, 0xEEEE);
    EXPECT_EQ(CbGetContourSize(row.outline.data(), pairs, step, &bytes), 0);
    EXPECT_EQ(CbComputeContour(row.outline.data(), pairs, step, out.data(), &count), 0);
    EXPECT_EQ(count, row.count);
    EXPECT_EQ(bytes, row.bytes);
    EXPECT_EQ(out[row.bytes / 2], 0xEEEE);
  }
}

TEST(ContourSamplingTest, StepZeroAndNullArgumentsAreRefused) {
  const uint16_t outline[] = {0, 0, 0, 0, 100, 0, 100, 0, M, 0, M, M};
  uint16_t out[8] = {};
  // Nonzero starting values show that a refused step also clears the outputs.
  int count = 5, bytes = 5;
  EXPECT_EQ(CbComputeContour(outline, 6, 0, out, &count), 2);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(CbGetContourSize(outline, 6, 0, &bytes), 2);
  EXPECT_EQ(bytes, 0);
  EXPECT_EQ(CbComputeContour(nullptr, 6, 20, out, &count), 2);
  EXPECT_EQ(CbComputeContour(outline, 6, 20, nullptr, &count), 2);
  EXPECT_EQ(CbComputeContour(outline, 6, 20, out, nullptr), 2);
  EXPECT_EQ(CbGetContourSize(outline, 6, 20, nullptr), 2);
}

TEST(ContourSamplingTest, ListsBeyondSixteenBitIndexesEnd) {
  // 40,000 stroke ends: a 16-bit value index would wrap at 32,768 pairs and never finish.
  std::vector<uint16_t> outline;
  // No list end is appended, so only the pair count can stop the walk.
  for (int i = 0; i < 40000; ++i) {
    outline.push_back(M);
    outline.push_back(0);
  }
  int bytes = 0, count = 0;
  EXPECT_EQ(CbGetContourSize(outline.data(), 40000, 20, &bytes), 0);
  EXPECT_EQ(bytes, 160000);
  std::vector<uint16_t> out(outline.size());
  EXPECT_EQ(CbComputeContour(outline.data(), 40000, 20, out.data(), &count), 0);
  EXPECT_EQ(count, 40000);
}

}  // namespace
