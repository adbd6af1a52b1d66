// The print and Cursive styles end to end: their style-table rows reach their calculators, and
// generated characters and a Latin word go through the beautify call in each of the seven styles
// with the database the build generates. The pictures go to CALLIGRAPHY_PNG_DIR for a person to
// look at.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brush_calculator_helpers.h"
#include "calligraphy/engine/beautify.h"
#include "contour_dispatch.h"
#include "cursive_calculators.h"
#include "default_calculators.h"
#include "calligraphy/engine/mem_pool.h"
#include "print_calculators.h"
#include "segment_analysis.h"
#include "calligraphy/engine/style_database.h"
#include "engine_fixture.h"
#include "calligraphy/tests/handwriting.h"
#include "outline_render.h"

namespace {

using StyleFamiliesTest = StyleDbTest;

// Draws the same segment twice, once by calling the row's calculator directly and once through
// CalContour, and requires equal cubics and equal flags. The Gou, Hu and ArcC rows that expect
// CalDefaultStyle cover pairs with no row of their own.
TEST_F(StyleFamiliesTest, TableRowsReachTheirCalculators) {
  struct Row {
    uint16_t style;
    uint8_t kind;
    CalContourFn expected;
  } rows[] = {
      {10, kStrokeHeng, CalCursiveHeng},  {10, kStrokeShu, CalCursiveShu},   {10, kStrokePie, CalCursivePie},
      {10, kStrokeNa, CalCursiveNa},      {10, kStrokeTi, CalCursiveTi},     {10, kStrokeGou, CalCursiveGou},
      {10, kStrokeDian, CalCursiveDian},  {11, kStrokeNa, CalCursiveNa},     {11, kStrokeDian, CalCursiveDian},
      {10, kStrokeHu, CalDefaultStyle},   {22, kStrokeLine, CalHandPrintedLine},
      {22, kStrokeArcC, CalHandPrintedArcC}, {22, kStrokeArcS, CalHandPrintedArcS},
      {22, kStrokeDian, CalHandPrintedDian}, {22, kStrokeHeng, CalDefaultStyle},
      {23, kStrokeLine, CalItalicLine},   {23, kStrokeArcS, CalItalicArcS},  {23, kStrokeDian, CalItalicDian},
      {29, kStrokeArcC, CalItalicArcC},   {30, kStrokeDian, CalItalicDian},
      {24, kStrokeLine, CalRoundHandLine}, {24, kStrokeDian, CalRoundHandDian},
      {24, kStrokeArcC, CalDefaultStyle}, {24, kStrokeArcS, CalDefaultStyle},
  };
  const Point2us raw[] = {{200, 200}, {230, 215}, {260, 240}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.style) + " kind " + std::to_string(row.kind));
    block()->style.currentStyle = row.style;
    stStrokeSegmentCbe s = MakeSegment(stPointCbe{{{100, 100}, {200, 90}, {350, 180}, {400, 300}}}, row.kind, 4);
    s.points = const_cast<Point2us*>(raw);
    s.pointCount = 3;
    s.flags = kSegmentMain | 0x10;
    // Copied before either call, because a calculator is handed a mutable segment. Both runs must
    // start from the same flags for the comparison at the end to mean anything.
    stStrokeSegmentCbe direct = s;
    stStrokeSegmentContourCbe record{};
    row.expected(&direct, 100, &record);
    const std::vector<stPointCbe> expected = RecordInDrawingOrder(record);

    // Eight values a cubic: four points of x and y. The count that comes back is in cubics, so the
    // byte comparison scales it by sizeof(stPointCbe).
    uint16_t out[kCbMaxSegmentCubics * 8];
    uint16_t count = 0;
    ASSERT_EQ(CalContour(&s, 100, out, &count, row.style), 0);
    ASSERT_EQ(count, expected.size());
    EXPECT_EQ(std::memcmp(out, expected.data(), count * sizeof(stPointCbe)), 0);
    EXPECT_EQ(s.flags, direct.flags);
  }
}

// Selects each style once and then sends every glyph through the whole beautify call. It checks
// the marker structure first, then the segment flags, then the drawn area, since the later checks
// rely on a well-formed list.
TEST_F(StyleFamiliesTest, GeneratedCharactersInEveryStyle) {
  const uint16_t styles[] = {10, 11, 22, 23, 24, 29, 30};
  for (uint16_t style : styles) {
    // Holds only for the ids listed above, where 10 and 11 are Cursive and the rest print. It is
    // no general test: 26, for instance, is a brush style.
    const bool print = style >= 22;
    ASSERT_EQ(CbSetStyle(style, block()), 0);
    for (Glyph glyph : kAllGlyphs) {
      SCOPED_TRACE(std::string(GlyphName(glyph)) + " style " + std::to_string(style));
      PenSampling pen;
      pen.size = 500;
      const Handwriting hw = WriteGlyph(glyph, pen);
      std::vector<uint16_t> points = hw.withEnd();
      // The size constant is in bytes, hence the halving. The filler differs from 0xFFFF, so a
      // slot that was not written can't pass for a marker.
      std::vector<uint16_t> out(kCbResultBytes / 2, 0xABCD);
      int bytes = -1;
      ASSERT_EQ(CbBeautifyHwr(points.data(), int(points.size() / 2), block(), out.data(), &bytes), 0);
      EXPECT_EQ(cb_check_mempool_point(), 0u) << "the pool is back to empty";

      // Markers: outlines closed by (0xFFFF, 0), the list by (0xFFFF, 0xFFFF) where the byte
      // count says; every outline closes within a unit (the joints weld neighbours).
      ASSERT_GE(bytes, 4);
      const size_t values = size_t(bytes) / 2;
      ASSERT_EQ(out[values - 2], 0xFFFF);
      ASSERT_EQ(out[values - 1], 0xFFFF);
      int outlines = 0;
      size_t start = 0;
      // Stops before the final pair, stepping 8 values over a cubic and 2 over a marker. For one
      // outline of 7 cubics the marker is at 56 and the list end at 58, so values is 60 and the
      // walk ends with p and start both 58.
      for (size_t p = 0; p + 2 < values;) {
        if (out[p] != 0xFFFF) {
          p += 8;
          continue;
        }
        ASSERT_EQ(out[p + 1], 0) << "a stroke-end marker at " << p;
        ASSERT_GT(p, start) << "no empty outline";
        ExpectClosedOutline(&out[start], int((p - start) / 8), 1);
        ++outlines;
        p += 2;
        start = p;
      }
      // Fails if cubics follow the last marker, or if a step of 8 jumps over the list end, because
      // start moves only when a marker is consumed.
      EXPECT_EQ(start, values - 2) << "the list ends after a whole outline";
      EXPECT_GT(outlines, 0);

      // The flags epilogue of every segment: bits 12-15 and 8-11 hold cap counts of these
      // families (up to three cubics a cap, seven in all).
      const int segmentCount = block()->style.resultMarker;
      ASSERT_GT(segmentCount, 0) << "the segment count";
      const stStrokeSegmentCbe* segments = CbeLastSegments(block());
      for (int i = 0; i < segmentCount; ++i) {
        // Flags of 0x3210 would read as head 3 and tail 2. The 2 added below stands for the two
        // sides, so 3 + 2 + 2 just meets the limit of 7, and caps of three at both ends would
        // break it.
        const int head = segments[i].flags >> 12, tail = (segments[i].flags >> 8) & 0xF;
        EXPECT_LE(head, 3) << i;
        EXPECT_LE(tail, 3) << i;
        EXPECT_LE(head + tail + 2, 7) << i;
        if (print) {
          const uint8_t kind = segments[i].kind;
          // The print styles have rows for these four kinds alone; a brush kind here would be
          // drawn by CalDefaultStyle instead.
          EXPECT_TRUE(kind == kStrokeLine || kind == kStrokeArcC || kind == kStrokeArcS ||
                      kind == kStrokeDian)
              << "kind " << int(kind);
        }
      }

      // Cut to the reported length, so the filler behind the list end isn't rendered.
      const std::vector<uint16_t> list(out.begin(), out.begin() + long(values));
      const int left = 50, top = 50, size = 600;
      EXPECT_GT(FilledShare(list, left, top, size, size), 0.02) << "the strokes are drawn";
      const std::string name = OutlinePngDir() + "/" + GlyphName(glyph) + "-style" + std::to_string(style) + ".png";
      EXPECT_TRUE(WritePng(RenderOutlines(list, hw.list, left, top, size, size), name));
    }
  }
}

}  // namespace
