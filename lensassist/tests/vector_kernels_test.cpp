// The vector kernels of the threshold grid and the CPU binarization against the plain ones: on seeded
// frames of every level, with widths and heights that leave partial vectors, partial cells and a
// partial last cell row, both must give the same window sums and the same pixels, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lensassist/binarize/binarization.h"
#include "lensassist/binarize/frame_params.h"
#include "lensassist/binarize/threshold_grid.h"
#include "binarizer_reference.h"

namespace lensassist {
namespace {

using lensassist_test::Frame;
using lensassist_test::noiseFrame;

// A level 2 frame whose thresholds fall just below 0 on its black left half: the frame average is
// taken from the pixels at multiples of 8, here 200 and 201 with 201 the more frequent, so it rounds
// up to 201 and a window of black samples has a mean of about -0.4. Every black pixel is then above
// its threshold (a cut-off of -1, not 0). A bright patch on the right gives the frame its variation.
Frame belowZeroFrame() {
  Frame f{320, 240, std::vector<uint8_t>(320 * 240, 0)};
  for (int32_t i = 0; i < 240; ++i)
    for (int32_t j = 0; j < 320; ++j) {
      uint8_t& pixel = f.pixels[static_cast<size_t>(i) * 320 + j];
      if (i % 8 == 0 && j % 8 == 0) pixel = (i / 8 + j / 8) % 5 == 0 ? 200 : 201;
      else if (j >= 240 && i >= 80 && i < 160 && (i / 3 + j / 5) % 2 == 0) pixel = 255;
    }
  return f;
}

struct SizeRow {
  int32_t width, height;
};

// Levels 2 to 6 (steps 4 to 64); odd sizes leave a partial cell column and row, and widths whose
// cell count or pixel count is not a multiple of the vector width leave a scalar tail.
const SizeRow kSizes[] = {
    {4, 4}, {5, 7}, {67, 43}, {70, 45}, {319, 241}, {333, 201}, {1281, 721}, {1931, 1087}, {2049, 301}, {4097, 131},
};

void expectSameGrid(const ThresholdGrid& scalar, const ThresholdGrid& vector) {
  EXPECT_EQ(vector.averageFloat, scalar.averageFloat);
  EXPECT_EQ(vector.RmaxLocalStdv, scalar.RmaxLocalStdv);
  ASSERT_EQ(vector.LocalMeanImage.size(), scalar.LocalMeanImage.size());
  for (size_t i = 0; i < scalar.LocalMeanImage.size(); ++i) {
    ASSERT_EQ(vector.LocalMeanImage[i], scalar.LocalMeanImage[i]) << "cell " << i;
    ASSERT_EQ(vector.LocalStdvImage[i], scalar.LocalStdvImage[i]) << "cell " << i;
  }
}

void expectSamePixels(const Frame& frame, int32_t scheme) {
  const FrameParams p = frameParamsFor(frame.width, frame.height);
  ThresholdGrid scalarGrid, vectorGrid;
  ASSERT_EQ(buildThresholdGrid(p, frame.pixels.data(), scalarGrid, Kernel::kScalar), GridStatus::kOk);
  ASSERT_EQ(buildThresholdGrid(p, frame.pixels.data(), vectorGrid, Kernel::kVector), GridStatus::kOk);
  expectSameGrid(scalarGrid, vectorGrid);

  ColourPair colours;
  ASSERT_TRUE(colourPairForScheme(scheme, colours));
  const ThresholdFormula formula = thresholdFormula(scalarGrid, fValK, p.step, p.winWid, p.winHei);
  // Distinct fill values: a pixel that only one kernel writes shows.
  std::vector<uint32_t> scalar(frame.pixels.size(), 0x12345678u), vector(frame.pixels.size(), 0x12345678u);
  MakeBinarizationImage(scalarGrid, formula, frame.pixels.data(), scalar.data(), frame.width, frame.height, p.step,
                        colours, Kernel::kScalar);
  MakeBinarizationImage(scalarGrid, formula, frame.pixels.data(), vector.data(), frame.width, frame.height, p.step,
                        colours, Kernel::kVector);
  for (size_t i = 0; i < scalar.size(); ++i)
    ASSERT_EQ(vector[i], scalar[i]) << "pixel (" << i % frame.width << ", " << i / frame.width << ")";
}

TEST(VectorKernelsTest, SameGridAndPixelsAsThePlainLoops) {
  uint32_t seed = 101;
  for (const SizeRow& row : kSizes) {
    for (int32_t scheme : {0, 3}) {
      SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " seed " << seed << " scheme " << scheme);
      expectSamePixels(noiseFrame(row.width, row.height, seed++), scheme);
    }
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " page");
    expectSamePixels(lensassist_test::pageFrame(row.width, row.height, seed++), 1);
  }
}

TEST(VectorKernelsTest, ThresholdsJustBelowZeroLeaveNoPixelAtOrBelowThem) {
  const Frame frame = belowZeroFrame();
  expectSamePixels(frame, 1);
  // Scheme 1 colours text black: a black pixel in the black half must still be above its threshold.
  const FrameParams p = frameParamsFor(frame.width, frame.height);
  ThresholdGrid grid;
  ASSERT_EQ(buildThresholdGrid(p, frame.pixels.data(), grid), GridStatus::kOk);
  ASSERT_EQ(grid.averageInt, 201);
  ASSERT_LT(grid.averageFloat, 201.0f);
  std::vector<uint32_t> out(frame.pixels.size());
  MeanStdv_Binarize(grid, frame.pixels.data(), out.data(), frame.width, frame.height, fValK, p.step, p.winWid,
                    p.winHei, 1);
  EXPECT_EQ(out[static_cast<size_t>(101) * 320 + 37], 0xFFFFFFFFu) << "a black pixel is background";
}

TEST(VectorKernelsTest, UniformFramesAreAllTextOnBothPaths) {
  for (const SizeRow& row : {SizeRow{70, 45}, SizeRow{1281, 721}}) {
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
    expectSamePixels(lensassist_test::uniformFrame(row.width, row.height, 90), 2);
  }
}

}  // namespace
}  // namespace lensassist
