// The test handwriting itself: placed and sized as asked, pen-like spacing, repeatable by seed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calligraphy/tests/handwriting.h"

namespace {

TEST(HandwritingTest, GlyphsArePlacedSizedAndSampledLikeAPen) {
  for (Glyph glyph : kAllGlyphs) {
    SCOPED_TRACE(GlyphName(glyph));
    PenSampling pen;
    pen.left = 1000;
    pen.top = 2000;
    pen.size = 250;
    const Handwriting hw = WriteGlyph(glyph, pen);
    EXPECT_EQ(hw.strokeCount, static_cast<int>(GlyphStrokes(glyph).size()));
    int markers = 0;
    std::vector<double> steps;
    for (int i = 0; i < hw.pairCount(); ++i) {
      const uint16_t x = hw.list[2 * i], y = hw.list[2 * i + 1];
      if (x == 0xFFFF) {
        EXPECT_EQ(y, 0);
        ++markers;
        continue;
      }
      EXPECT_GE(x, 995);
      EXPECT_LE(x, 1255);
      EXPECT_GE(y, 1995);
      EXPECT_LE(y, 2255);
      if (i > 0 && hw.list[2 * i - 2] != 0xFFFF) {
        steps.push_back(std::hypot(x - hw.list[2 * i - 2], y - hw.list[2 * i - 1]));
      }
    }
    EXPECT_EQ(markers, hw.strokeCount);
    EXPECT_EQ(hw.list[hw.list.size() - 2], 0xFFFF) << "the last stroke is closed";
    const std::vector<uint16_t> ended = hw.withEnd();
    EXPECT_EQ(ended[ended.size() - 1], 0xFFFF);
    // Uneven spacing about the asked 6 pixels.
    double sum = 0.0, sq = 0.0;
    for (double s : steps) {
      sum += s;
      sq += s * s;
    }
    const double mean = sum / steps.size();
    EXPECT_NEAR(mean, 6.0, 1.5);
    EXPECT_GT(std::sqrt(sq / steps.size() - mean * mean), 1.0);
    // The same seed writes the same points; another seed other points.
    EXPECT_EQ(WriteGlyph(glyph, pen).list, hw.list);
    pen.seed = 2;
    EXPECT_NE(WriteGlyph(glyph, pen).list, hw.list);
  }
}

}  // namespace
