// Tests of the NV21 to RGB conversion against the fixed-point formula written out per pixel, on frames
// with odd and even sizes held in buffers of exactly the size the conversion may read.
#include "binarize/nv21_to_rgb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lensassist {
namespace {

// R, G, B of one pixel: Y' = 1192 max(Y - 16, 0); R = Y' + 1634 V', G = Y' - 833 V' - 400 U',
// B = Y' + 2066 U' with U' = U - 128, V' = V - 128; clamped to 18 bits and shifted right by 10.
void referencePixel(int y, int u, int v, uint8_t rgb[3]) {
  const int luma = 1192 * std::max(y - 16, 0);
  const int values[3] = {luma + 1634 * (v - 128), luma - 833 * (v - 128) - 400 * (u - 128),
                         luma + 2066 * (u - 128)};
  for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(std::min(std::max(values[c], 0), 262143) >> 10);
}

TEST(Nv21ToRgbTest, WorkedGrayValues) {
  // Black at Y = 16 and (1192 x 219) >> 10 = 254 at Y = 235, with neutral chroma.
  struct Row {
    uint8_t y;
    uint8_t expected;
  } rows[] = {{16, 0}, {235, 254}, {0, 0}, {255, 255}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.y));
    std::vector<uint8_t> nv21{row.y, row.y, row.y, row.y, 128, 128};
    std::vector<uint8_t> rgb(12, 0xAB);
    NvsLib_YUV420ToRGB_UChar(nv21.data(), rgb.data(), 2, 2);
    EXPECT_EQ(rgb, std::vector<uint8_t>(12, row.expected));
  }
}

TEST(Nv21ToRgbTest, FrameBytesCoverTheLastChromaPair) {
  // Y plane + chroma rows of stride W; with odd W the last pair ends one byte into the next row.
  EXPECT_EQ(nv21FrameBytes(4, 4), 16 + 8);
  EXPECT_EQ(nv21FrameBytes(4, 3), 12 + 8);
  EXPECT_EQ(nv21FrameBytes(5, 3), 15 + 10 + 1);
  EXPECT_EQ(nv21FrameBytes(1920, 1080), 1920 * 1080 * 3 / 2);
}

TEST(Nv21ToRgbTest, MatchesTheFormulaOnOddAndEvenSizes) {
  struct Row {
    int32_t width, height;
  } rows[] = {{4, 4}, {6, 2}, {5, 3}, {7, 7}, {1, 1}, {16, 9}};
  uint32_t state = 99;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
    // Exactly the bytes the conversion may read, so a read past them is a sanitizer error.
    std::vector<uint8_t> nv21(static_cast<size_t>(nv21FrameBytes(row.width, row.height)));
    for (uint8_t& b : nv21) b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 23);
    std::vector<uint8_t> rgb(static_cast<size_t>(row.width) * row.height * 3, 0xAB);
    NvsLib_YUV420ToRGB_UChar(nv21.data(), rgb.data(), row.width, row.height);
    const size_t ySize = static_cast<size_t>(row.width) * row.height;
    for (int32_t k = 0; k < row.height; ++k) {
      for (int32_t l = 0; l < row.width; ++l) {
        // The pair of the pixel's 2 x 2 block: V at an even offset, U after it.
        const size_t pair = ySize + static_cast<size_t>(row.width) * (k / 2) + 2 * (l / 2);
        uint8_t expected[3];
        referencePixel(nv21[static_cast<size_t>(k) * row.width + l], nv21[pair + 1], nv21[pair], expected);
        const uint8_t* got = &rgb[(static_cast<size_t>(k) * row.width + l) * 3];
        ASSERT_EQ(got[0], expected[0]) << "R at " << l << ", " << k;
        ASSERT_EQ(got[1], expected[1]) << "G at " << l << ", " << k;
        ASSERT_EQ(got[2], expected[2]) << "B at " << l << ", " << k;
      }
    }
  }
}

}  // namespace
}  // namespace lensassist
