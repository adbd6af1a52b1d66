// Tests of the threshold grid against window sums added up sample by sample, across frame sizes that
// are and are not multiples of the step, frames smaller than the padding, and uniform frames.
#include "lensassist/binarize/threshold_grid.h"

#include <gtest/gtest.h>

#include "binarizer_reference.h"

namespace lensassist {
namespace {

using lensassist_test::Frame;
using lensassist_test::pageFrame;
using lensassist_test::referenceGrid;
using lensassist_test::referenceThresholdImage;
using lensassist_test::uniformFrame;

struct SizeRow {
  const char* name;
  int32_t width, height;
};

// Level 2 frames have a window of 16 cells and 8 cells of padding; level 3 and 4 of 8 and 4.
const SizeRow kSizes[] = {
    {"multiples of the step", 64, 48},
    {"partial last cell column and row", 70, 45},
    {"a partial cell one pixel past half a step", 67, 43},
    {"level 3, partial rows", 336, 203},
    {"level 4 (1920 wide)", 1920, 136},
    {"narrower and lower than the padding", 20, 12},
    {"a single cell", 4, 4},
    {"one cell column, odd sizes", 6, 9},
};

TEST(ThresholdGridTest, MatchesWindowSumsOfTheMirroredSamples) {
  for (const SizeRow& row : kSizes) {
    SCOPED_TRACE(row.name);
    const FrameParams p = frameParamsFor(row.width, row.height);
    const Frame frame = pageFrame(row.width, row.height);
    ThresholdGrid grid;
    ASSERT_EQ(buildThresholdGrid(p, frame.pixels.data(), grid), GridStatus::kOk);
    const auto expected = referenceGrid(p, frame);
    EXPECT_EQ(grid.averageFloat, expected.averageFloat);
    EXPECT_EQ(grid.averageInt, expected.averageInt);
    ASSERT_EQ(grid.LocalMeanImage.size(), expected.mean.size());
    ASSERT_EQ(grid.LocalStdvImage.size(), expected.stdv.size());
    for (size_t i = 0; i < expected.mean.size(); ++i) {
      ASSERT_EQ(grid.LocalMeanImage[i], expected.mean[i]) << "cell " << i % p.nWidthStep << ", " << i / p.nWidthStep;
      ASSERT_EQ(grid.LocalStdvImage[i], expected.stdv[i]) << "cell " << i % p.nWidthStep << ", " << i / p.nWidthStep;
    }
    EXPECT_EQ(grid.RmaxLocalStdv, expected.rmax);

    const std::vector<uint8_t> image = getThresholdImage(grid, row.width, row.height, fValK, p.step, p.winWid, p.winHei);
    EXPECT_EQ(image, referenceThresholdImage(p, expected));
  }
}

TEST(ThresholdGridTest, HandWorkedEightByEightFrame) {
  // Columns 0-3 are 100 and 4-7 are 200. Level 2: step 4, 8 cells of padding, windows of 16 x 16
  // cells, samples at columns 2 and 6. The frame is narrower than the padding, so mirrored columns
  // stay on it: the left padding samples columns 7,7,7,7,7,7,5,1 and the right 5,1,0,0,0,0,0,0, giving
  // the grid row 200 x7, 100 | 100, 200 | 200, 100 x7. The average is the one sample (0, 0) = 100,
  // so d is 100 for 200 and 0 for 100. Every grid row is alike, so a window holds 16 rows of:
  //   x = 0: columns 1-16, eight 200s: M = 16 x 8 x 100 = 12800, S = 1280000, m = 800, V = 640000;
  //   x = 1: columns 2-17, seven 200s: M = 11200, S = 1120000, m = 700, V = 630000.
  // Thresholds: x = 0: mean 12800 / 256 + 100 = 150, ratio 1, T = 150; x = 1: mean 143.75,
  // s = sqrt(630000 / 640000) = 0.99216, T = 143.75 x (1 - 0.25 x 0.00784) = 143.47.
  Frame frame{8, 8, std::vector<uint8_t>(64)};
  for (int32_t i = 0; i < 8; ++i)
    for (int32_t j = 0; j < 8; ++j) frame.pixels[i * 8 + j] = j < 4 ? 100 : 200;
  const FrameParams p = frameParamsFor(8, 8);
  ThresholdGrid grid;
  ASSERT_EQ(buildThresholdGrid(p, frame.pixels.data(), grid), GridStatus::kOk);
  EXPECT_EQ(grid.averageInt, 100);
  EXPECT_EQ(grid.LocalMeanImage, (std::vector<int32_t>{12800, 11200, 12800, 11200}));
  EXPECT_EQ(grid.LocalStdvImage, (std::vector<uint32_t>{640000, 630000, 640000, 630000}));
  EXPECT_EQ(grid.RmaxLocalStdv, 640000u);
  const ThresholdFormula formula = thresholdFormula(grid, fValK, p.step, p.winWid, p.winHei);
  EXPECT_NEAR(formula.at(12800, 640000), 150.0, 1e-4);
  EXPECT_NEAR(formula.at(11200, 630000), 143.4681, 1e-3);
  EXPECT_EQ(getThresholdImage(grid, 8, 8, fValK, p.step, p.winWid, p.winHei),
            (std::vector<uint8_t>{150, 143, 150, 143}));
}

TEST(ThresholdGridTest, ThresholdsLieBetweenThreeQuartersOfTheLocalMeanAndIt) {
  const FrameParams p = frameParamsFor(64, 48);
  const Frame frame = pageFrame(64, 48, 7);
  ThresholdGrid grid;
  ASSERT_EQ(buildThresholdGrid(p, frame.pixels.data(), grid), GridStatus::kOk);
  const ThresholdFormula formula = thresholdFormula(grid, fValK, p.step, p.winWid, p.winHei);
  bool sawRmax = false;
  for (size_t i = 0; i < grid.LocalMeanImage.size(); ++i) {
    const double mean = grid.LocalMeanImage[i] / 256.0 + grid.averageFloat;  // n = 16 x 16 cells
    const double t = formula.at(grid.LocalMeanImage[i], grid.LocalStdvImage[i]);
    EXPECT_GE(t, 0.75 * mean - 1e-3);
    EXPECT_LE(t, mean + 1e-3);
    if (grid.LocalStdvImage[i] == grid.RmaxLocalStdv) {
      sawRmax = true;
      EXPECT_NEAR(t, mean, 1e-3) << "the most varied cell keeps its mean";
    }
  }
  EXPECT_TRUE(sawRmax);
}

TEST(ThresholdGridTest, UniformFrameHasNoVariationAndAZeroThresholdImage) {
  // The frame average divides by whole strides of t = 8: 64 x 48 takes 8 x 6 samples over 8 x 6;
  // 70 x 45 takes 9 x 6 samples over 8 x 5, so its "average" is 137 x 54 / 40.
  struct Row {
    SizeRow size;
    float average;
  } rows[] = {{{"multiples", 64, 48}, 137.0f}, {{"partial row", 70, 45}, 137.0f * 54 / 40}};
  for (const Row& r : rows) {
    const SizeRow& row = r.size;
    SCOPED_TRACE(row.name);
    const FrameParams p = frameParamsFor(row.width, row.height);
    const Frame frame = uniformFrame(row.width, row.height, 137);
    ThresholdGrid grid;
    ASSERT_EQ(buildThresholdGrid(p, frame.pixels.data(), grid), GridStatus::kOk);
    EXPECT_EQ(grid.RmaxLocalStdv, 0u);
    EXPECT_FLOAT_EQ(grid.averageFloat, r.average);
    const std::vector<uint8_t> image = getThresholdImage(grid, row.width, row.height, fValK, p.step, p.winWid, p.winHei);
    const size_t rows = row.height / p.step + (row.height % p.step != 0 ? 1 : 0);
    EXPECT_EQ(image, std::vector<uint8_t>(rows * p.nWidthStep, 0));
  }
}

TEST(ThresholdGridTest, PartialLastRowAddsACopyOfTheLastThresholdRow) {
  // 45 rows at step 4: 11 whole cell rows and one more row of thresholds.
  const FrameParams p = frameParamsFor(70, 45);
  const Frame frame = pageFrame(70, 45, 3);
  ThresholdGrid grid;
  ASSERT_EQ(buildThresholdGrid(p, frame.pixels.data(), grid), GridStatus::kOk);
  const std::vector<uint8_t> image = getThresholdImage(grid, 70, 45, fValK, p.step, p.winWid, p.winHei);
  ASSERT_EQ(image.size(), 17u * 12u);
  const std::vector<uint8_t> last(image.begin() + 10 * 17, image.begin() + 11 * 17);
  const std::vector<uint8_t> extra(image.begin() + 11 * 17, image.end());
  EXPECT_EQ(extra, last);
  EXPECT_NE(last, std::vector<uint8_t>(17, 0));
}

TEST(ThresholdGridTest, FrameWithoutAWholeCellHasNoGrid) {
  const FrameParams p = frameParamsFor(3, 30);
  const Frame frame = pageFrame(3, 30);
  ThresholdGrid grid;
  EXPECT_EQ(buildThresholdGrid(p, frame.pixels.data(), grid), GridStatus::kNoCells);
  EXPECT_STREQ(gridBufferName(GridStatus::kAveragePadImage), "averagePadImage");
  EXPECT_STREQ(gridBufferName(GridStatus::kLocalStdvImage), "LocalStdvImage");
}

}  // namespace
}  // namespace lensassist
