// Generated characters through the stages and the outline calculators: the outline lists are
// well formed and every outline closes. The pictures go to CALLIGRAPHY_PNG_DIR for a person to
// look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"
#include "outline_driver.h"
#include "outline_render.h"
#include "segment_helpers.h"

namespace {

using OutlineStructureTest = EngineTest;

struct ListShape {
  int outlines = 0;        // before the separator
  int copies = 0;          // after it
  bool separator = false;
  std::vector<int> cubicsPerOutline, cubicsPerCopy;
};

// Walks the list, checking each outline's closure (within one unit: the default calculators cut
// some sides in sequence and compute the cut point again for the cap) and the end marker.
ListShape checkList(const std::vector<uint16_t>& list, int byteCount) {
  ListShape shape;
  EXPECT_EQ(size_t(byteCount), list.size() * 2);
  EXPECT_GE(list.size(), 2u);
  size_t start = 0;
  for (size_t p = 0; p + 1 < list.size();) {
    if (list[p] != 0xFFFF) {
      p += 8;
      continue;
    }
    const uint16_t y = list[p + 1];
    if (y == 0xFFFF) {
      EXPECT_EQ(p + 2, list.size()) << "the end marker ends the list";
      break;
    }
    if (y == 7) {
      EXPECT_FALSE(shape.separator);
      EXPECT_EQ(p, start) << "the separator follows a closed outline";
      shape.separator = true;
    } else {
      EXPECT_EQ(y, 0);
      const int n = int((p - start) / 8);
      EXPECT_GT(n, 0) << "no empty outline";
      if (n > 0) ExpectClosedOutline(&list[start], n, 1);
      (shape.separator ? shape.copies : shape.outlines)++;
      (shape.separator ? shape.cubicsPerCopy : shape.cubicsPerOutline).push_back(n);
    }
    p += 2;
    start = p;
  }
  return shape;
}

std::string pngDir() {
  const char* dir = CALLIGRAPHY_PNG_DIR;
  ::mkdir(dir, 0755);
  return dir;
}

TEST_F(OutlineStructureTest, GeneratedCharactersGiveClosedWellFormedOutlines) {
  for (DriverStyle style : {DefaultStyle25(), DefaultStyle18()}) {
    for (bool outer : {false, true}) {
      style.outer = outer;
      for (Glyph glyph : kAllGlyphs) {
        for (unsigned seed : {1u, 2u}) {
          SCOPED_TRACE(std::string(GlyphName(glyph)) + " style " + std::to_string(style.styleId) +
                       (outer ? " outer" : "") + " seed " + std::to_string(seed));
          PenSampling pen;
          pen.size = 500;
          pen.seed = seed;
          const Handwriting hw = WriteGlyph(glyph, pen);
          const DriverResult r = DriveToOutlines(block(), hw, style);
          ASSERT_EQ(r.stage, 0);
          ASSERT_EQ(r.weldResult, 0);
          EXPECT_EQ(cb_check_mempool_point(), 0u);

          const ListShape shape = checkList(r.list, r.byteCount);
          // One closed outline per chain of segments.
          int chains = 0;
          for (int i = 0; i < r.segmentCount; ++i) {
            const stStrokeSegmentCbe& s = block()->segments[i];
            chains += s.location == 3 || s.location == 4;
            // Flags: bits 0-7 kept, the default family's one head cubic and one or two tail
            // cubics in bits 12-15 and 8-11, adding up to the cubics the dispatcher wrote.
            SCOPED_TRACE(i);
            EXPECT_EQ(s.flags & 0xFF, r.flagsBefore[i] & 0xFF);
            const int head = s.flags >> 12, tail = (s.flags >> 8) & 0xF;
            EXPECT_EQ(head, 1);
            EXPECT_TRUE(tail == 1 || tail == 2);
            EXPECT_EQ(head + tail + 2, r.cubicCounts[i]);
          }
          EXPECT_EQ(shape.outlines, chains);
          EXPECT_EQ(shape.separator, outer);
          if (outer) {
            EXPECT_EQ(shape.cubicsPerCopy, shape.cubicsPerOutline);
          }

          const int left = 50, top = 50, size = 600;
          EXPECT_GT(FilledShare(r.list, left, top, size, size), 0.03) << "the strokes are drawn";
          if (seed == 1) {
            const std::string name = pngDir() + "/" + GlyphName(glyph) + "-style" +
                                     std::to_string(style.styleId) + (outer ? "-outer" : "") + ".png";
            EXPECT_TRUE(WritePng(RenderOutlines(r.list, hw.list, left, top, size, size), name));
          }
        }
      }
    }
  }
}

}  // namespace
