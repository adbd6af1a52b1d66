// Tests of the frame parameters: the level chosen per frame size, the sizes derived from it, the
// defaults before the first frame size, and the sampled frame average.
#include "lensassist/binarize/frame_params.h"

#include <gtest/gtest.h>

#include <vector>

namespace lensassist {
namespace {

TEST(FrameParamsTest, LevelFollowsTheLargerDimensionClass) {
  // Class bounds: <= 320 is 2, < 1920 is 3, <= 2048 is 4, <= 4096 is 5, else 6.
  struct Row {
    const char* name;
    int32_t width, height, level;
  } rows[] = {
      {"both at 320", 320, 320, 2},
      {"height one past 320", 320, 321, 3},
      {"just below the strict 1920 bound", 1919, 100, 3},
      {"1920 is already class 4", 1920, 100, 4},
      {"1920 in the height", 100, 1920, 4},
      {"2048 is still class 4", 2048, 2048, 4},
      {"2049 is class 5", 2049, 100, 5},
      {"4096 is still class 5", 4096, 4096, 5},
      {"4097 is class 6", 4097, 100, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FrameParams p = frameParamsFor(row.width, row.height);
    EXPECT_EQ(p.stepEx, row.level);
    EXPECT_EQ(p.step, 1 << row.level);
  }
}

TEST(FrameParamsTest, WorkedFrameSizes) {
  // Windows: 64 for levels 2-3, 128 for 4-5, 256 for 6; grid sizes worked by hand from the table of
  // parameters (e.g. 1920 x 1080: RW = 2048 >> 4 = 128, RH = 1208 >> 4 = 75).
  struct Row {
    int32_t width, height;
    int32_t step, window, pad, padStep, ws, nw, nh, rw, rh, stepWidth;
  } rows[] = {
      {1280, 720, 8, 64, 32, 4, 8, 160, 90, 168, 98, 1344 * 8},
      {1920, 1080, 16, 128, 64, 4, 8, 120, 67, 128, 75, 2048 * 16},
      {320, 240, 4, 64, 32, 8, 16, 80, 60, 96, 76, 384 * 4},
      {4097, 100, 64, 256, 128, 2, 4, 64, 1, 68, 5, 4353 * 64},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
    const FrameParams p = frameParamsFor(row.width, row.height);
    EXPECT_EQ(p.nWidth, row.width);
    EXPECT_EQ(p.nHeight, row.height);
    EXPECT_EQ(p.step, row.step);
    EXPECT_EQ(p.step_2, row.step / 2);
    EXPECT_EQ(p.winWid, row.window);
    EXPECT_EQ(p.winHei, row.window);
    EXPECT_EQ(p.padWid, row.pad);
    EXPECT_EQ(p.padHei, row.pad);
    EXPECT_EQ(p.padWidStep, row.padStep);
    EXPECT_EQ(p.padHeiStep, row.padStep);
    EXPECT_EQ(p.winWidStep, row.ws);
    EXPECT_EQ(p.winHeiStep, row.ws);
    EXPECT_EQ(p.resultPaddingWidth, row.width + row.window);
    EXPECT_EQ(p.resultPaddingHeight, row.height + row.window);
    EXPECT_EQ(p.nWidthStep, row.nw);
    EXPECT_EQ(p.nHeightStep, row.nh);
    EXPECT_EQ(p.sizeLocalStep, row.nw * row.nh);
    EXPECT_EQ(p.nWidthXStep, row.width * row.step);
    EXPECT_EQ(p.nHeightXStep, row.height * row.step);
    EXPECT_EQ(p.resultPaddingWidthStep, row.rw);
    EXPECT_EQ(p.resultPaddingHeightStep, row.rh);
    EXPECT_EQ(p.sizePadImageStep, row.rw * row.rh);
    EXPECT_EQ(p.step_width, row.stepWidth);
  }
}

TEST(FrameParamsTest, LevelThreeDefaultsUntilTheFirstFrameSize) {
  const FrameParams& p = currentFrameParams();
  EXPECT_EQ(p.stepEx, 3);
  EXPECT_EQ(p.step, 8);
  EXPECT_EQ(p.step_2, 4);
  EXPECT_EQ(p.winWid, 64);
  EXPECT_EQ(p.padWid, 32);
  EXPECT_EQ(p.padWidStep, 4);
  EXPECT_EQ(p.winWidStep, 8);
  EXPECT_EQ(p.nWidth, 0);
  EXPECT_EQ(p.sizeLocalStep, 0);
  EXPECT_FALSE(frameFitsParams(p, 0, 0)) << "no frame fits before InitBinaryImage";

  EXPECT_EQ(InitBinaryImage(640, 480), 0);
  EXPECT_EQ(currentFrameParams().nWidthStep, 80);
  EXPECT_TRUE(frameFitsParams(currentFrameParams(), 640, 480));
  EXPECT_FALSE(frameFitsParams(currentFrameParams(), 480, 640));
  EXPECT_FALSE(frameFitsParams(frameParamsFor(3, 100), 3, 100)) << "narrower than one cell";
  EXPECT_FALSE(frameFitsParams(frameParamsFor(-64, 64), -64, 64)) << "negative width";
  // Sizes no Java array holds; the padded width would wrap past 32 bits.
  EXPECT_FALSE(frameFitsParams(frameParamsFor(0x7FFFFFF0, 64), 0x7FFFFFF0, 64));
}

TEST(FrameParamsTest, AveragingDividesByWholeStrides) {
  // 5 x 5 frame, value = 10 x row + column. Stride 2 samples rows and columns 0, 2, 4: the sum is
  // 3 x (0 + 20 + 40) + 3 x (0 + 2 + 4) = 198, divided by (5 / 2) x (5 / 2) = 4, not by 9 samples.
  std::vector<uint8_t> frame(25);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) frame[i * 5 + j] = static_cast<uint8_t>(10 * i + j);
  EXPECT_FLOAT_EQ(ImageAveragingStep(frame.data(), 5, 5, 2), 198.0f / 4.0f);
  // 4 x 4 with stride 2: (0 + 2 + 20 + 22) / 4.
  std::vector<uint8_t> small{0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
  EXPECT_FLOAT_EQ(ImageAveragingStep(small.data(), 4, 4, 2), 44.0f / 4.0f);
  // Stride past the frame: (4 / 8) x (4 / 8) would be a division by 0; the one sample is the mean.
  EXPECT_FLOAT_EQ(ImageAveragingStep(small.data(), 4, 4, 8), 0.0f);
  EXPECT_FLOAT_EQ(ImageAveragingStep(small.data() + 5, 3, 3, 8), 11.0f);
}

}  // namespace
}  // namespace lensassist
