// Generated characters through the beautify call in the Lanvo styles (1, 2, 3, 31), the LiShu
// style (16) and the GungSeoChe style (17), with the shipped style database: well-formed lists of closed outlines, every
// segment's cap counts in its flags, the pool given back. The pictures go to CALLIGRAPHY_PNG_DIR
// for a person to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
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

using BrushStylesBeautifyTest = StyleDbTest;

struct ListWalk {
  int outlines = 0, copies = 0;
  bool separator = false;
};

// Cubics, each outline closed by (0xFFFF, 0), an optional separator (0xFFFF, 7) before the outer
// copies, and the end marker where the byte count says.
ListWalk walkList(const std::vector<uint16_t>& out, int bytes) {
  ListWalk walk;
  EXPECT_GE(bytes, 4);
  const size_t values = size_t(bytes) / 2;
  EXPECT_EQ(out[values - 2], 0xFFFF);
  EXPECT_EQ(out[values - 1], 0xFFFF);
  size_t start = 0;
  for (size_t p = 0; p + 2 < values;) {
    if (out[p] != 0xFFFF) {
      p += 8;
      continue;
    }
    const uint16_t y = out[p + 1];
    if (y == 7) {
      EXPECT_FALSE(walk.separator) << "one separator";
      EXPECT_EQ(p, start) << "the separator follows a closed outline";
      walk.separator = true;
    } else {
      EXPECT_EQ(y, 0) << "at value " << p;
      const int n = int((p - start) / 8);
      EXPECT_GT(n, 0) << "no empty outline";
      if (n > 0) ExpectClosedOutline(&out[start], n, 1);
      (walk.separator ? walk.copies : walk.outlines)++;
    }
    p += 2;
    start = p;
  }
  EXPECT_EQ(start, values - 2) << "nothing between the last outline and the end marker";
  return walk;
}

std::string pngDir() {
  const char* dir = CALLIGRAPHY_PNG_DIR;
  ::mkdir(dir, 0755);
  return dir;
}

TEST_F(BrushStylesBeautifyTest, GeneratedCharactersInTheBrushStyles) {
  struct Style {
    int id;
    int maxHead, maxTail;  // the family's largest caps
  } styles[] = {{1, 3, 4}, {2, 3, 4}, {3, 3, 4}, {31, 3, 4}, {16, 2, 2}, {17, 3, 3}};
  for (const Style& style : styles) {
    ASSERT_EQ(CbSetStyle(style.id, block()), 0);
    // A pen of 15 pixels half width: the shipped widths make segmentation take most pieces of
    // these characters for dots.
    const uint16_t p4 = 40;
    ASSERT_EQ(CbSetStyleParam(4, p4, block()), 0);
    int shaped = 0;  // segments with a cap of several cubics
    for (Glyph glyph : kAllGlyphs) {
      SCOPED_TRACE(std::string(GlyphName(glyph)) + " style " + std::to_string(style.id));
      PenSampling pen;
      pen.size = 500;
      const Handwriting hw = WriteGlyph(glyph, pen);
      std::vector<uint16_t> points = hw.withEnd();
      std::vector<uint16_t> out(kCbResultBytes / 2, 0xABCD);
      int bytes = 0;
      ASSERT_EQ(CbBeautifyHwr(points.data(), int(points.size() / 2), block(), out.data(), &bytes), 0);
      EXPECT_EQ(cb_check_mempool_point(), 0u) << "the pool is given back";
      const ListWalk walk = walkList(out, bytes);
      EXPECT_GT(walk.outlines, 0);
      EXPECT_EQ(walk.separator, style.id == 31) << "only style 31 adds the outer outline";
      if (style.id == 31) {
        EXPECT_GT(walk.copies, 0);
      }

      // The flags epilogue: each segment's cap counts are those of the outline its calculator
      // draws for it (drawn again here from a copy), within the family's largest caps.
      const int segments = block()->style.resultMarker;
      ASSERT_GT(segments, 0);
      for (int i = 0; i < segments; ++i) {
        SCOPED_TRACE(i);
        stStrokeSegmentCbe copy = block()->segments[i];
        const int head = copy.flags >> 12, tail = (copy.flags >> 8) & 0xF;
        EXPECT_GE(head, 1);
        EXPECT_GE(tail, 1);
        EXPECT_LE(head, style.maxHead);
        EXPECT_LE(tail, style.maxTail);
        shaped += head + tail > 2;
        copy.flags &= 0xFF;
        uint16_t cubics[kCbMaxSegmentCubics * 8];
        uint16_t n = 0;
        ASSERT_EQ(CalContour(&copy, p4, cubics, &n, uint16_t(style.id)), 0);
        EXPECT_EQ(n, head + tail + 2);
        EXPECT_EQ(copy.flags, block()->segments[i].flags);
      }

      std::vector<uint16_t> list(out.begin(), out.begin() + bytes / 2);
      const int left = 50, top = 50, size = 650;
      EXPECT_GT(FilledShare(list, left, top, size, size), 0.03) << "the strokes are drawn";
      const std::string name =
          pngDir() + "/beautify-" + GlyphName(glyph) + "-style" + std::to_string(style.id) + ".png";
      EXPECT_TRUE(WritePng(RenderOutlines(list, hw.list, left, top, size, size), name));
    }
    EXPECT_GT(shaped, 0) << "style " << style.id << " draws some long caps";
  }
}

}  // namespace
