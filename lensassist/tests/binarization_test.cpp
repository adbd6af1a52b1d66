// Tests of the CPU binarization: colours of the four schemes per whole cell, the bottom band of a
// partial last cell row, untouched columns past the last whole cell, uniform frames, unknown schemes.
#include "lensassist/binarize/binarization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "binarizer_reference.h"

namespace lensassist {
namespace {

using lensassist_test::Frame;
using lensassist_test::pageFrame;
using lensassist_test::referenceGrid;
using lensassist_test::referenceThreshold;

// A value no scheme writes, so untouched pixels show.
constexpr uint32_t kUntouched = 0x12345678u;

// Colours of the scheme table, 0xAARRGGBB.
struct SchemeRow {
  int32_t scheme;
  uint32_t background, text;
};
const SchemeRow kSchemes[] = {
    {0, 0xFF000000u, 0xFFFFFFFFu},  // white text on black
    {1, 0xFFFFFFFFu, 0xFF000000u},  // black text on white
    {2, 0xFF000000u, 0xFFFFFF00u},  // yellow text on black
    {3, 0xFFFFFFFFu, 0xFF0000FFu},  // blue text on white
};

std::string describe(const std::vector<uint32_t>& out, const std::vector<uint32_t>& expected, int32_t width) {
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != expected[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%08X, expected 0x%08X", static_cast<int>(i % width),
                    static_cast<int>(i / width), out[i], expected[i]);
      return text;
    }
  }
  return "";
}

// Expected pixels: whole cells by their own thresholds, then the bottom band of `step` rows again by
// the last cell row's, columns past the last whole cell left alone.
std::vector<uint32_t> expectedImage(const Frame& f, const SchemeRow& s) {
  const FrameParams p = frameParamsFor(f.width, f.height);
  const auto grid = referenceGrid(p, f);
  std::vector<uint32_t> out(f.pixels.size(), kUntouched);
  auto colour = [&](int32_t i, int32_t j, int32_t cellRow) {
    const size_t cell = static_cast<size_t>(cellRow) * p.nWidthStep + j / p.step;
    const bool text = grid.rmax == 0 || !(static_cast<float>(f.at(i, j)) >
                                          static_cast<float>(referenceThreshold(p, grid, cell)));
    out[static_cast<size_t>(i) * f.width + j] = text ? s.text : s.background;
  };
  for (int32_t i = 0; i < p.nHeightStep * p.step; ++i)
    for (int32_t j = 0; j < p.nWidthStep * p.step; ++j) colour(i, j, i / p.step);
  if (f.height % p.step != 0)
    for (int32_t i = f.height - p.step; i < f.height; ++i)
      for (int32_t j = 0; j < p.nWidthStep * p.step; ++j) colour(i, j, p.nHeightStep - 1);
  return out;
}

std::vector<uint32_t> binarize(const Frame& f, int32_t scheme) {
  const FrameParams p = frameParamsFor(f.width, f.height);
  ThresholdGrid grid;
  EXPECT_EQ(buildThresholdGrid(p, f.pixels.data(), grid), GridStatus::kOk);
  std::vector<uint32_t> out(f.pixels.size(), kUntouched);
  MeanStdv_Binarize(grid, f.pixels.data(), out.data(), f.width, f.height, fValK, p.step, p.winWid, p.winHei, scheme);
  return out;
}

TEST(BinarizationTest, EverySchemeColoursWholeCellsByTheirThresholds) {
  // Noise over the whole gray range puts pixels on both sides of every threshold, so a pixel
  // coloured by a neighbouring cell's threshold shows.
  const Frame frames[] = {pageFrame(64, 48), pageFrame(336, 200, 5), lensassist_test::noiseFrame(70, 45, 11),
                          lensassist_test::noiseFrame(1281, 721, 12)};
  for (const Frame& frame : frames) {
    for (const SchemeRow& s : kSchemes) {
      SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height << " scheme " << s.scheme);
      const auto out = binarize(frame, s.scheme);
      EXPECT_EQ(describe(out, expectedImage(frame, s), frame.width), "");
      EXPECT_NE(std::count(out.begin(), out.end(), s.text), 0) << "the frame has text";
      EXPECT_NE(std::count(out.begin(), out.end(), s.background), 0) << "and background";
    }
  }
}

TEST(BinarizationTest, PartialCellsGetTheBottomBandAndKeepTheirRightColumns) {
  // 70 x 45 at step 4: cells cover columns 0-67 and rows 0-43; rows 41-44 are coloured again with
  // the thresholds of cell row 10; columns 68 and 69 stay as they were.
  const Frame frame = pageFrame(70, 45, 9);
  const auto out = binarize(frame, 1);
  EXPECT_EQ(describe(out, expectedImage(frame, kSchemes[1]), frame.width), "");
  for (int32_t i = 0; i < 45; ++i) {
    EXPECT_EQ(out[static_cast<size_t>(i) * 70 + 68], kUntouched) << "row " << i;
    EXPECT_EQ(out[static_cast<size_t>(i) * 70 + 69], kUntouched) << "row " << i;
    EXPECT_NE(out[static_cast<size_t>(i) * 70 + 67], kUntouched) << "row " << i;
  }
}

TEST(BinarizationTest, UniformFrameIsAllTextColour) {
  const Frame frame = lensassist_test::uniformFrame(64, 45, 200);
  for (const SchemeRow& s : kSchemes) {
    SCOPED_TRACE(s.scheme);
    const auto out = binarize(frame, s.scheme);
    EXPECT_EQ(describe(out, std::vector<uint32_t>(out.size(), s.text), frame.width), "");
  }
}

TEST(BinarizationTest, UnknownSchemesWriteNothing) {
  const Frame frame = pageFrame(64, 48);
  for (int32_t scheme : {7, 4, -1}) {
    SCOPED_TRACE(scheme);
    const auto out = binarize(frame, scheme);
    EXPECT_EQ(out, std::vector<uint32_t>(out.size(), kUntouched));
  }
}

}  // namespace
}  // namespace lensassist
