// The contour styles 34 to 38: their set-up, the per-stroke output list, and whole characters
// through the beautify call with the contour engine installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calligraphy/contour/contour_style_drawing.h"
#include "width_curve_fitting.h"
#include "calligraphy/engine/beautify.h"
#include "calligraphy/engine/contour_style_path.h"
#include "calligraphy/engine/mem_pool.h"
#include "calligraphy/tests/handwriting.h"
#include "outline_render.h"
#include "style_db_fixture.h"

namespace {

using ContourStyleTest = EngineTest;

class ContourStyleBeautifyTest : public StyledEngineTest {
 protected:
  void SetUp() override {
    StyledEngineTest::SetUp();
    InstallContourStylePath();
  }
  void TearDown() override {
    CbSetContourStylePath(nullptr);
    StyledEngineTest::TearDown();
  }
};

struct Listed {
  int result = -1;
  int bytes = -1;
  std::vector<uint16_t> out;
};

Listed draw(const std::vector<uint16_t>& points, uint16_t style, size_t capacity = kCbResultBytes,
            uint16_t p4 = 100) {
  Listed l;
  l.out.assign(capacity / 2 + 8, 0xABCD);
  l.result = DrawContourStyle(points.data(), int(points.size() / 2), style, p4, 30, l.out.data(), &l.bytes, capacity);
  return l;
}

// Per stroke: whole cubics (four pairs) between (0xFFFF, 0xEEEE) loop ends, at most 1,023 points,
// closed by (0xFFFF, 0); the list ends with (0xFFFF, 0xFFFF) where the byte count says. Returns
// the number of strokes.
int expectContourList(const std::vector<uint16_t>& out, int bytes) {
  EXPECT_GE(bytes, 4);
  const int values = bytes / 2;
  EXPECT_EQ(out[values - 2], 0xFFFF);
  EXPECT_EQ(out[values - 1], 0xFFFF);
  int strokes = 0, strokePoints = 0, cubicPoints = 0;
  for (int v = 0; v + 2 < values; v += 2) {
    if (out[v] != 0xFFFF) {
      ++strokePoints;
      ++cubicPoints;
      continue;
    }
    ++strokePoints;
    if (out[v + 1] == 0xEEEE) {
      EXPECT_EQ(cubicPoints % 4, 0) << v;
      EXPECT_GT(cubicPoints, 0) << v;
      cubicPoints = 0;
    } else {
      EXPECT_EQ(out[v + 1], 0) << v;
      EXPECT_EQ(cubicPoints, 0) << "a loop without its end at " << v;
      EXPECT_LE(strokePoints - 1, 1023);
      strokePoints = 0;
      ++strokes;
    }
  }
  return strokes;
}

TEST_F(ContourStyleTest, SetUpPerStyle) {
  struct Row {
    int style, p4;
    int tangent, enableK, model, fontStyle;
    float paramB, defaultWidth;
  } rows[] = {
      {34, 500, 1, 0, 0, 101, 4.0f, 190.0f},  // only the clamped width stops at 50
      {35, 100, 2, 0, 1, 102, 10.0f, 38.0f},
      {36, 100, 2, 0, 0, 103, 10.0f, 38.0f},
      {37, 1, 1, 1, 0, 104, 10.0f, 2.0f},  // 0.38 pixels, raised to the lower limit
      {38, 300, 2, 1, 1, 105, 10.0f, 50.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    ContourStyleSetup s;
    ASSERT_TRUE(SetUpContourStyle(s, r.style, uint16_t(r.p4), 30, 38));
    EXPECT_EQ(g_TangentCalType, r.tangent);
    EXPECT_EQ(g_enableK, r.enableK);
    EXPECT_EQ(int(s.creator->mHeadTailStyle), r.model);
    EXPECT_EQ(s.creator->mFontStyle, r.fontStyle);
    EXPECT_EQ(s.creator->mParamA, 40);
    EXPECT_EQ(s.creator->mParamB, r.paramB);
    EXPECT_EQ(s.creator->mFitErrorBound, 100);
    EXPECT_EQ(s.creator->mPixelDensity, 38);
    EXPECT_FLOAT_EQ(s.width->defaultWidth, r.defaultWidth);
    EXPECT_EQ(s.creator->mBrush, &s.brush);
    EXPECT_EQ(s.brush.count, 16);
  }
  ContourStyleSetup orient;
  ASSERT_TRUE(SetUpContourStyle(orient, 34, 500, 50, 38));
  const auto* model = dynamic_cast<const COrientToWidthCalulator*>(orient.width.get());
  ASSERT_NE(model, nullptr);
  EXPECT_FLOAT_EQ(model->nibAngle, 1.2566371f);
  EXPECT_FLOAT_EQ(model->minWidth, 190.0f * (0.7f - 50 * 0.6f / 100));
  EXPECT_FLOAT_EQ(model->maxWidth, 190.0f * (1.5f + 50 * 2.5f / 100));
  EXPECT_EQ(orient.brush.vertices[0].y, 1.7484556e-07f);
  ContourStyleSetup other;
  EXPECT_FALSE(SetUpContourStyle(other, 33, 100, 30, 38));
}

TEST_F(ContourStyleTest, StrokesAndLists) {
  const std::vector<uint16_t> two = {100, 100, 140, 110, 180, 130, 0xFFFF, 0, 200, 300, 210, 350, 230, 400,
                                     0xFFFF, 0, 0xFFFF, 0xFFFF};
  for (uint16_t style = 34; style <= 38; ++style) {
    SCOPED_TRACE(style);
    const Listed l = draw(two, style);
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(expectContourList(l.out, l.bytes), 2);
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
  // A last stroke without its (0xFFFF, 0) is dropped: here the list stays empty.
  const Listed open = draw({100, 100, 150, 120, 0xFFFF, 0xFFFF}, 34);
  EXPECT_EQ(open.result, 0);
  EXPECT_EQ(open.bytes, 4);
  // Another style draws nothing and says so.
  const Listed other = draw(two, 33);
  EXPECT_EQ(other.result, 1);
  EXPECT_EQ(other.bytes, -1);
  EXPECT_EQ(other.out[0], 0xABCD);
  std::vector<uint16_t> out(8);
  int bytes = -1;
  EXPECT_EQ(CbBeautifyHwr_CCE(two.data(), 9, 40, 100, 30, out.data(), &bytes, 16), 1);
  // Room for the first stroke only: the list ends after it, well-formed.
  const Listed whole = draw(two, 34);
  int firstEnd = 0;
  while (!(whole.out[firstEnd] == 0xFFFF && whole.out[firstEnd + 1] == 0)) firstEnd += 2;
  const Listed cut = draw(two, 34, size_t(2 * (firstEnd + 2) + 4));
  EXPECT_EQ(cut.bytes, 2 * (firstEnd + 2) + 4);
  EXPECT_EQ(expectContourList(cut.out, cut.bytes), 1);
}

TEST_F(ContourStyleTest, OutlinesAtTheCanvasEdges) {
  // A wide brush reaches past the canvas edge: there the outline is cut at 0 or at 65,534 (the
  // largest value that is no marker) instead of wrapping round to the far side; far from the
  // edges, also beyond the fitter's 16-bit signed range, it stays where the stroke is. The pen
  // points stay inside the fill.
  struct Row {
    const char* name;
    std::vector<uint16_t> stroke;  // one stroke, without its end
    bool reachesZero, reachesTop;
  } rows[] = {
      {"top left corner", {4, 6, 60, 3, 120, 8, 160, 40}, true, false},
      {"middle of the range", {40000, 40006, 40060, 40003, 40120, 40008, 40160, 40040}, false, false},
      {"bottom right corner", {65530, 65528, 65470, 65531, 65410, 65526, 65370, 65490}, false, true},
  };
  for (const Row& r : rows) {
    for (uint16_t style : {34, 37, 38}) {
      SCOPED_TRACE(std::string(r.name) + " style " + std::to_string(style));
      std::vector<uint16_t> list = r.stroke;
      list.insert(list.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
      const Listed l = draw(list, style);
      ASSERT_EQ(l.result, 0);
      ASSERT_EQ(expectContourList(l.out, l.bytes), 1);
      int low = 0xFFFF, high = 0;
      for (size_t p = 0; p < r.stroke.size(); ++p) {
        low = std::min(low, int(r.stroke[p]));
        high = std::max(high, int(r.stroke[p]));
      }
      const int reach = 200;  // well beyond the widest brush
      int seenLow = 0xFFFF, seenHigh = 0;
      for (int v = 0; v + 2 < l.bytes / 2; v += 2) {
        if (l.out[v] == 0xFFFF) continue;
        for (int c = 0; c < 2; ++c) {
          const int value = l.out[v + c];
          EXPECT_GE(value, std::max(0, low - reach)) << v;
          EXPECT_LE(value, std::min(0xFFFE, high + reach)) << v;
          seenLow = std::min(seenLow, value);
          seenHigh = std::max(seenHigh, value);
        }
      }
      EXPECT_EQ(seenLow == 0, r.reachesZero);
      EXPECT_EQ(seenHigh == 0xFFFE, r.reachesTop);
      const int left = std::max(0, low - reach), size = 2 * reach + (high - low);
      const std::vector<uint16_t> outline(l.out.begin(), l.out.begin() + l.bytes / 2);
      const Raster inked = RenderContourOutlines(outline, {}, left, left, size, size);
      for (size_t p = 0; p + 1 < r.stroke.size(); p += 2)
        EXPECT_EQ(inked.at(r.stroke[p] - left, r.stroke[p + 1] - left)[0], 20) << p;
      EXPECT_EQ(cb_check_mempool_point(), 0u);
    }
  }
}

TEST_F(ContourStyleTest, OutlinesCoverTheirStrokes) {
  // Drawn straight from generated handwriting: nearly every pen point lies inside the filled
  // outlines, the closed circle of the Hangul character under the wide constant brush (styles 37
  // and 38, whose start and end caps overlap along one line) included. The pictures go to
  // CALLIGRAPHY_PNG_DIR for a person to look at.
  const char* dir = CALLIGRAPHY_PNG_DIR;
  ::mkdir(dir, 0755);
  for (uint16_t style = 34; style <= 38; ++style) {
    int styleInside = 0, stylePoints = 0;
    for (Glyph glyph : kAllGlyphs) {
      SCOPED_TRACE(std::string(GlyphName(glyph)) + " style " + std::to_string(style));
      PenSampling pen;
      pen.size = 500;
      pen.left = pen.top = 20;  // close to the canvas corner: the widest brushes reach past it
      Handwriting hw = WriteGlyph(glyph, pen);
      const Listed l = draw(hw.list, style);
      ASSERT_EQ(l.result, 0);
      expectContourList(l.out, l.bytes);
      const int left = 0, top = 0, size = 700;
      const std::vector<uint16_t> list(l.out.begin(), l.out.begin() + l.bytes / 2);
      const Raster inked = RenderContourOutlines(list, {}, left, top, size, size);
      int inside = 0, points = 0;
      for (size_t p = 0; p + 1 < hw.list.size(); p += 2) {
        const int x = hw.list[p] - left, y = hw.list[p + 1] - top;
        if (hw.list[p] == 0xFFFF || x < 0 || y < 0 || x >= size || y >= size) continue;
        ++points;
        inside += inked.at(x, y)[0] == 20;
      }
      ASSERT_GT(points, 0);
      EXPECT_GE(inside, points * 95 / 100) << inside << " of " << points;
      styleInside += inside;
      stylePoints += points;
      EXPECT_TRUE(WritePng(RenderContourOutlines(list, hw.list, left, top, size, size),
                           std::string(dir) + "/" + GlyphName(glyph) + "-style" + std::to_string(style) + ".png"));
      EXPECT_EQ(cb_check_mempool_point(), 0u);
    }
    EXPECT_GE(styleInside, stylePoints * 98 / 100) << "style " << style;
  }
}

TEST_F(ContourStyleBeautifyTest, GeneratedCharactersInTheContourStyles) {
  for (int style = 34; style <= 38; ++style) {
    ASSERT_EQ(CbSetStyle(style, block()), 0);
    for (Glyph glyph : kAllGlyphs) {
      SCOPED_TRACE(std::string(GlyphName(glyph)) + " style " + std::to_string(style));
      PenSampling pen;
      pen.size = 500;
      std::vector<uint16_t> points = WriteGlyph(glyph, pen).withEnd();
      std::vector<uint16_t> out(kCbResultBytes / 2 + 8, 0xABCD);
      int bytes = -1;
      ASSERT_EQ(CbeBeautifyHwrInto(points.data(), int(points.size() / 2), block(), out.data(), &bytes,
                                   kCbResultBytes),
                0);
      EXPECT_EQ(block()->style.resultMarker, 1);
      EXPECT_GT(expectContourList(out, bytes), 0);
      EXPECT_EQ(cb_check_mempool_point(), 0u);
    }
  }
}

}  // namespace
