// Generated characters, a Hangul syllable among them, through the beautify call in the Korean
// styles (19, 20, 21, 26, 27, 28) with the database the build generates: well-formed lists of
// closed outlines, every segment's cap counts in its flags, the pool given back. Then one contact
// sheet of every style of the table and style 25 on the same characters, for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calligraphy/engine/beautify.h"
#include "contour_dispatch.h"
#include "calligraphy/engine/mem_pool.h"
#include "calligraphy/engine/style_database.h"
#include "engine_fixture.h"
#include "calligraphy/tests/handwriting.h"
#include "outline_render.h"
#include "segment_helpers.h"

namespace {

class KoreanStylesBeautifyTest : public StyleDbTest {
 protected:
  // Beautifies glyph in the current style; the output list up to and with its end marker.
  std::vector<uint16_t> beautify(const Handwriting& hw) {
    std::vector<uint16_t> points = hw.withEnd();
    std::vector<uint16_t> out(kCbResultBytes / 2, 0xABCD);
    int bytes = -1;
    EXPECT_EQ(CbBeautifyHwr(points.data(), int(points.size() / 2), block(), out.data(), &bytes), 0);
    EXPECT_EQ(cb_check_mempool_point(), 0u) << "the pool is given back";
    EXPECT_GE(bytes, 4);
    out.resize(size_t(std::max(bytes, 0)) / 2);
    return out;
  }
};

// A pen of 15 pixels half width (p4 = 40 at density 38): the shipped widths make segmentation
// take most pieces of these characters for dots.
constexpr uint16_t kPenWidth = 40;

Handwriting written(Glyph glyph) {
  PenSampling pen;
  pen.size = 500;
  return WriteGlyph(glyph, pen);
}

// Walks the list: cubics, each outline closed by (0xFFFF, 0) and closing within a unit (the
// joints weld neighbours), the end marker last. Returns the number of outlines.
int walkList(const std::vector<uint16_t>& out) {
  EXPECT_GE(out.size(), 2u);
  if (out.size() < 2) return 0;
  EXPECT_EQ(out[out.size() - 2], 0xFFFF);
  EXPECT_EQ(out[out.size() - 1], 0xFFFF);
  int outlines = 0;
  size_t start = 0;
  for (size_t p = 0; p + 2 < out.size();) {
    if (out[p] != 0xFFFF) {
      p += 8;
      continue;
    }
    EXPECT_EQ(out[p + 1], 0) << "a stroke-end marker at " << p;
    const int n = int((p - start) / 8);
    EXPECT_GT(n, 0) << "no empty outline";
    if (n > 0) ExpectClosedOutline(&out[start], n, 1);
    ++outlines;
    p += 2;
    start = p;
  }
  EXPECT_EQ(start, out.size() - 2) << "nothing between the last outline and the end marker";
  return outlines;
}

TEST_F(KoreanStylesBeautifyTest, GeneratedCharactersInTheKoreanStyles) {
  // Style 21's short shapes and set-back caps may stop short of their sides; on these characters
  // the joints leave every outline closed within a unit all the same, in every Korean style.
  struct Style {
    uint16_t id;
    int maxHead, maxTail;
  } styles[] = {// Gou in style 26 is CalDefaultStyle's, whose last hook may have two tail cubics.
                {19, 1, 1}, {20, 1, 1}, {21, 3, 3}, {26, 1, 2}, {27, 1, 1}, {28, 1, 1}};
  for (const Style& style : styles) {
    ASSERT_EQ(CbSetStyle(style.id, block()), 0);
    ASSERT_EQ(CbSetStyleParam(4, kPenWidth, block()), 0);
    for (Glyph glyph : kAllGlyphs) {
      SCOPED_TRACE(std::string(GlyphName(glyph)) + " style " + std::to_string(style.id));
      const Handwriting hw = written(glyph);
      const std::vector<uint16_t> list = beautify(hw);
      EXPECT_GT(walkList(list), 0);

      // The flags epilogue: each segment's cap counts are those its calculator gives it again.
      const int segments = block()->style.resultMarker;
      ASSERT_GT(segments, 0);
      const stStrokeSegmentCbe* drawn = CbeLastSegments(block());
      for (int i = 0; i < segments; ++i) {
        SCOPED_TRACE(i);
        stStrokeSegmentCbe copy = drawn[i];
        const int head = copy.flags >> 12, tail = (copy.flags >> 8) & 0xF;
        EXPECT_LE(head, style.maxHead);
        EXPECT_LE(tail, style.maxTail);
        copy.flags &= 0xFF;
        uint16_t cubics[kCbMaxSegmentCubics * 8];
        uint16_t n = 0;
        ASSERT_EQ(CalContour(&copy, kPenWidth, cubics, &n, style.id), 0);
        EXPECT_EQ(n, head + tail + 2);
        EXPECT_EQ(copy.flags, drawn[i].flags);
      }
      const int left = 50, top = 50, size = 650;
      EXPECT_GT(FilledShare(list, left, top, size, size), 0.03) << "the strokes are drawn";
      const std::string name =
          OutlinePngDir() + "/korean-" + GlyphName(glyph) + "-style" + std::to_string(style.id) + ".png";
      EXPECT_TRUE(WritePng(RenderOutlines(list, hw.list, left, top, size, size), name));
    }
  }
}

// The contact sheet: one column per style in table order (1, 2, 3, 10, 11, 16, 17, 18, 19, 20,
// 21, 26, 22, 23, 24, 27, 28, 29, 30, 31, then 25), one row per character, each cell the 600-pixel
// window around the character at half scale, a grey rule between cells.
TEST_F(KoreanStylesBeautifyTest, ContactSheetOfEveryStyle) {
  const uint16_t styles[] = {1, 2, 3, 10, 11, 16, 17, 18, 19, 20, 21, 26, 22, 23, 24, 27, 28, 29, 30, 31, 25};
  const Glyph glyphs[] = {Glyph::kYong, Glyph::kHangul, Glyph::kLatin};
  const int window = 600, cell = window / 2, rule = 2;
  const int columns = int(std::size(styles)), rows = int(std::size(glyphs));
  Raster sheet;
  sheet.width = columns * (cell + rule);
  sheet.height = rows * (cell + rule);
  sheet.rgb.assign(size_t(sheet.width) * sheet.height * 3, 160);
  for (int c = 0; c < columns; ++c) {
    ASSERT_EQ(CbSetStyle(styles[c], block()), 0);
    const uint16_t id = styles[c];
    const bool print = id == 22 || id == 23 || id == 24 || id == 29 || id == 30;
    // The print styles keep the database's pens, made for their thin lines.
    if (!print) {
      ASSERT_EQ(CbSetStyleParam(4, kPenWidth, block()), 0);
    }
    for (int r = 0; r < rows; ++r) {
      SCOPED_TRACE(std::string(GlyphName(glyphs[r])) + " style " + std::to_string(styles[c]));
      const Handwriting hw = written(glyphs[r]);
      const std::vector<uint16_t> list = beautify(hw);
      EXPECT_GT(FilledShare(list, 50, 50, window, window), 0.01) << "something is drawn";
      const Raster picture = RenderOutlines(list, hw.list, 50, 50, window, window);
      // Half scale, each pixel the mean of four.
      for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
          int sum[3] = {0, 0, 0};
          for (int k = 0; k < 4; ++k) {
            const uint8_t* p = picture.at(2 * x + (k & 1), 2 * y + (k >> 1));
            for (int ch = 0; ch < 3; ++ch) sum[ch] += p[ch];
          }
          sheet.set(c * (cell + rule) + x, r * (cell + rule) + y, uint8_t(sum[0] / 4), uint8_t(sum[1] / 4),
                    uint8_t(sum[2] / 4));
        }
      }
    }
  }
  EXPECT_TRUE(WritePng(sheet, OutlinePngDir() + "/contact-sheet-all-styles.png"));
}

}  // namespace
