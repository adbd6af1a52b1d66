// The outline-font reader: pen strokes traced from a handwriting font the tests reach (Debian's
// fonts-humor-sans, whose small letters are capitals' shapes), the centreline through junctions,
// the font styles' writers, and the kept-out fonts refused by every reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "test_library.h"
#include "tools/ink/font_ink.h"
#include "tools/ink/font_readers.h"
#include "tools/ink/handwriting_fonts.h"

namespace ink {
namespace {

const FontStrokes& testFont() {
  static const FontStrokes font = [] {
    std::string error;
    auto f = readFontStrokes(INK_TEST_FONT, fontInkCodes(), &error);
    if (!f) ADD_FAILURE() << error;
    return f ? *f : FontStrokes{};
  }();
  return font;
}

// The test font's index among the handwriting fonts, or -1.
int testFontIndex() {
  for (size_t i = 0; i < handwritingFonts().size(); ++i)
    if (fontFilePath(handwritingFonts()[i]) == INK_TEST_FONT) return static_cast<int>(i);
  return -1;
}

const Glyph& glyphOf(char c) {
  static const Glyph none;
  const auto it = testFont().glyphs.find(static_cast<uint8_t>(c));
  return it == testFont().glyphs.end() ? none : it->second;
}

// How a stroke runs, from its first point to its last: down or up, right or left, by more than a
// fifth of a capital ('.' where it moves less).
std::string way(const Stroke& s) {
  const float dx = s.back().x - s.front().x, dy = s.back().y - s.front().y;
  std::string w;
  w += dy > 0.2f ? 'D' : dy < -0.2f ? 'U' : '.';
  w += dx > 0.2f ? 'R' : dx < -0.2f ? 'L' : '.';
  return w;
}

TEST(FontInk, GlyphsOfKnownStructureComeOutInWritingOrder) {
  struct Row {
    char c;
    std::vector<std::string> ways;  // per stroke, in writing order
  };
  const Row rows[] = {
      {'l', {"DR"}},        // this font's l is an L: down, then along the baseline
      {'+', {"D.", ".R"}},  // the upright first (it starts higher), then the bar from the left
      {'x', {"DR", "DL"}},  // from the top left first, both downwards
      {'4', {"DR", "D."}},  // the open 4: down and across, then the upright
      {'7', {"DR"}},        // bar and diagonal in one stroke from the top left
      {'t', {".R", "D."}},  // a capital's t: the bar from the left, then the stem down
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(1, r.c));
    const Glyph& g = glyphOf(r.c);
    ASSERT_EQ(g.strokes.size(), r.ways.size());
    for (size_t k = 0; k < g.strokes.size(); ++k) EXPECT_EQ(way(g.strokes[k]), r.ways[k]) << "stroke " << k;
  }
  // The 7's bar is drawn before its diagonal: the pen first goes right along the top.
  const Stroke& seven = glyphOf('7').strokes.at(0);
  EXPECT_GT(seven[seven.size() / 4].x, seven.front().x + 0.2f);
  EXPECT_LT(std::fabs(seven[seven.size() / 4].y - seven.front().y), 0.1f);
}

TEST(FontInk, ClosedLoopStartsAtTheTopAnticlockwise) {
  for (char c : std::string("oO0")) {
    SCOPED_TRACE(std::string(1, c));
    const Glyph& g = glyphOf(c);
    ASSERT_EQ(g.strokes.size(), 1u);
    const Stroke& s = g.strokes[0];
    float top = 1e9f, bottom = -1e9f, area = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) area += s[i].x * s[i + 1].y - s[i + 1].x * s[i].y;
    for (const Point& p : s) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    EXPECT_LT(std::hypot(s.front().x - s.back().x, s.front().y - s.back().y), 0.05f) << "closed";
    EXPECT_LT(s.front().y, top + 0.1f * (bottom - top)) << "starts at the top";
    EXPECT_LT(area, 0.0f) << "anticlockwise on the page (y down)";
    EXPECT_LT(s[s.size() / 8].x, s.front().x) << "first leftwards";
  }
}

TEST(FontInk, EveryStrokePointLiesInsideTheOutline) {
  int glyphs = 0;
  for (const auto& [code, g] : testFont().glyphs) {
    const auto outline = readGlyphOutline(INK_TEST_FONT, code);
    ASSERT_TRUE(outline.has_value()) << code;
    ++glyphs;
    for (size_t k = 0; k < g.strokes.size(); ++k)
      for (const Point& p : g.strokes[k]) EXPECT_TRUE(insideOutline(*outline, p)) << "U+" << std::hex << code << " stroke " << k << " at " << p.x << "," << p.y;
  }
  EXPECT_EQ(glyphs, 94);  // every printable ASCII character of the font
}

// A picture of thick straight bars, as a font would have them.
Bitmap bars(const std::vector<std::pair<Point, Point>>& lines, int size, float width) {
  Bitmap b;
  b.width = b.height = size;
  b.on.assign(static_cast<size_t>(size) * size, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      for (const auto& [a, c] : lines) {
        const float vx = c.x - a.x, vy = c.y - a.y, t = std::clamp(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        if (std::hypot(a.x + t * vx - x, a.y + t * vy - y) <= width / 2) b.on[static_cast<size_t>(y) * size + x] = 1;
      }
  return b;
}

float straightness(const Stroke& s) {
  float length = 0;
  for (size_t i = 1; i < s.size(); ++i) length += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
  return std::hypot(s.back().x - s.front().x, s.back().y - s.front().y) / length;
}

TEST(FontInk, JunctionsAreTracedThroughByTheSmallestTurn) {
  // A lambda: a long diagonal and a leg leaving its middle. The diagonal goes on straight through
  // the junction; the leg, which would turn sharply into either half, is a stroke of its own.
  {
    const auto strokes = centerlineStrokes(bars({{{40, 20}, {160, 180}}, {{100, 100}, {40, 180}}}, 200, 16), 160);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_GT(straightness(strokes[0]), 0.97f);
    EXPECT_NEAR(strokes[0].front().x, 40, 8);  // from its top down
    EXPECT_NEAR(strokes[0].back().y, 180, 8);
    EXPECT_NEAR(strokes[1].front().x, 100, 10);  // the leg from the junction (the higher end)
    EXPECT_NEAR(strokes[1].back().x, 40, 8);
  }
  // Two bars crossing at 50 degrees: each goes straight through, neither bends into the other.
  {
    const auto strokes = centerlineStrokes(bars({{{20, 30}, {180, 170}}, {{150, 20}, {60, 180}}}, 200, 14), 160);
    ASSERT_EQ(strokes.size(), 2u);
    for (const Stroke& s : strokes) EXPECT_GT(straightness(s), 0.97f);
  }
  // A ring with a tail leaving at its right (a 9): one stroke, the ring anticlockwise, then the tail.
  {
    Bitmap b = bars({{{120, 70}, {118, 190}}}, 200, 14);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (std::fabs(std::hypot(x - 85.0f, y - 70.0f) - 35.0f) <= 7.0f) b.on[static_cast<size_t>(y) * 200 + x] = 1;
    const auto strokes = centerlineStrokes(b, 160);
    ASSERT_EQ(strokes.size(), 1u);
    const Stroke& s = strokes[0];
    EXPECT_GT(s.back().y, 180);  // ends at the tail's foot
    float area = 0;
    size_t loopEnd = 0;
    for (size_t i = 1; i < s.size(); ++i)
      if (std::hypot(s[i].x - s.front().x, s[i].y - s.front().y) < 4 && i > 10) loopEnd = i;
    ASSERT_GT(loopEnd, 0u) << "the ring closes where it started";
    for (size_t i = 0; i < loopEnd; ++i) area += s[i].x * s[i + 1].y - s[i + 1].x * s[i].y;
    EXPECT_LT(area, 0.0f) << "anticlockwise";
  }
}

TEST(FontInk, SmallBlobsAreTapsAndDotsComeAfterTheirStem) {
  const Glyph& i = glyphOf('!');
  ASSERT_EQ(i.strokes.size(), 2u);
  EXPECT_EQ(i.strokes[1].size(), 1u) << "the point is a tap";
  EXPECT_GT(i.strokes[1][0].y, i.strokes[0].back().y) << "below the bar";
  const Glyph& colon = glyphOf(':');
  ASSERT_EQ(colon.strokes.size(), 2u);
  EXPECT_LT(colon.strokes[0][0].y, colon.strokes[1][0].y) << "top dot first";
}

TEST(FontInk, KeptOutFontsAreRefusedByEveryReader) {
  const std::string dir = ::testing::TempDir() + "kept-out/";
  std::filesystem::create_directories(dir + "node_modules/@fontsource/caveat/files");
  std::filesystem::create_directories(dir + "node_modules/hersheytext/fonts");
  // Readable fonts under kept-out names: refused by their name, whatever they hold.
  const std::vector<std::string> keptOut = {
      "node_modules/@fontsource/caveat/files/caveat-latin-400-normal.woff2", "CaveatBrush-Regular.ttf",
      "Kalam-Regular.ttf", "patrick-hand-latin-400-normal.woff2", "IndieFlower-Regular.ttf", "GochiHand.otf",
      "shadows-into-light-latin-400-normal.woff2", "HomemadeApple.ttf", "ReenieBeanie.woff2",
      "node_modules/@fontsource/caveat/files/latin.woff2", "node_modules/hersheytext/fonts/x.ttf"};
  for (const std::string& name : keptOut) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(INK_TEST_FONT, dir + name, std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(isReservedFont(dir + name));
    std::string error;
    EXPECT_FALSE(readFontStrokes(dir + name, fontInkCodes(), &error).has_value());
    EXPECT_NE(error.find("kept out"), std::string::npos) << error;
    EXPECT_FALSE(readGlyphOutline(dir + name, 'a').has_value());
    EXPECT_FALSE(readJhf(dir + name).has_value());
    EXPECT_FALSE(readLff(dir + name).has_value());
  }
  for (const char* name : {"scripts.jhf", "scriptc.jhf", "cursive.jhf", "kst32b.lff", "azomix.lff", "azomix_i.lff"})
    EXPECT_TRUE(isReservedFont(std::string("/usr/share/x/") + name)) << name;
  // The same file under its own name is read.
  EXPECT_FALSE(isReservedFont(INK_TEST_FONT));
  // No font a style or tool can load is kept out: every file of both splits, by path and package.
  for (const HandwritingFont& f : handwritingFonts()) {
    SCOPED_TRACE(f.name);
    EXPECT_FALSE(isReservedFont(fontFilePath(f)));
    if (f.greek[0] != '\0') {
      EXPECT_FALSE(isReservedFont(fontFilePath(f, true)));
    }
    EXPECT_FALSE(isReservedFont(std::string("/") + f.package + "/" + f.name + ".ttf"));
  }
  // And the writers of every style draw only those fonts, or none.
  for (Style style : {Style::Train, Style::HeldOut, Style::WriterTrain, Style::WriterHeldOut, Style::FontTrain, Style::FontValidation}) {
    if (!byWriters(style)) continue;
    for (uint64_t seed = 0; seed < 200; ++seed) {
      const Writer w = drawWriter(style, seed);
      EXPECT_EQ(w.font >= 0, byFonts(style)) << styleName(style);
      if (w.font >= 0) {
        EXPECT_FALSE(isReservedFont(fontFilePath(handwritingFonts().at(static_cast<size_t>(w.font)))));
      }
    }
  }
}

TEST(FontInk, FontStylesDrawTheirSplitsFontsByWritersOfTheirRange) {
  for (const char* name : {"font-train", "font-validation"}) {
    Style style;
    ASSERT_TRUE(parseStyle(name, &style)) << name;
    EXPECT_STREQ(styleName(style), name);
    EXPECT_TRUE(byWriters(style));
    const FontSplit split = style == Style::FontValidation ? FontSplit::Validation : FontSplit::Train;
    std::set<int> seen;
    for (uint64_t seed = 0; seed < 400; ++seed) {
      const Writer w = drawWriter(style, seed);
      ASSERT_GE(w.font, 0);
      EXPECT_EQ(handwritingFonts()[static_cast<size_t>(w.font)].split, split);
      EXPECT_EQ(writerRange(w), style == Style::FontValidation ? WriterRange::HeldOut : WriterRange::Train);
      seen.insert(w.font);
    }
    EXPECT_EQ(seen.size(), fontsOf(split).size()) << "every font of the split is drawn";
  }
  EXPECT_GE(fontsOf(FontSplit::Train).size(), 30u);
  EXPECT_GE(fontsOf(FontSplit::Validation).size(), 6u);
  // The further training fonts come last, so that every other font keeps the index a writer names.
  const std::vector<int> more = fontsOf(FontSplit::TrainMore);
  ASSERT_FALSE(more.empty());
  EXPECT_EQ(static_cast<size_t>(more.back()), handwritingFonts().size() - 1);
  EXPECT_EQ(static_cast<size_t>(more.back() - more.front()) + 1, more.size());
}

// The run that traces a font must see what later runs read from the cache, or ink made with a cold
// cache differs from ink made with a warm one: every traced value is one the cache's text keeps.
TEST(FontInk, ATracedFontIsWhatItsCacheKeeps) {
  std::string dir = ::testing::TempDir() + "traced-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  setenv("INK_FONT_CACHE", dir.c_str(), 1);  // empty: this process traces the font
  const int humor = testFontIndex();
  ASSERT_GE(humor, 0);
  const FontStrokes* font = handwritingFontStrokes(humor);
  ASSERT_NE(font, nullptr);
  // A process keeps the fonts it has read: if another test of this run read this one first, nothing
  // was traced here and the check below would hold whatever the tracing does.
  if (std::filesystem::is_empty(dir)) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "the font was read earlier in this process; run this test on its own";
  }
  const auto kept = [](float v) {
    std::ostringstream out;
    out << v;
    return std::stof(out.str()) == v;
  };
  size_t values = 0, lost = 0;
  for (const auto& [code, glyph] : font->glyphs)
    for (const Stroke& stroke : glyph.strokes)
      for (const Point& p : stroke) {
        values += 2;
        lost += !kept(p.x) + !kept(p.y);
      }
  EXPECT_GT(values, 1000u);
  EXPECT_EQ(lost, 0u);
  std::filesystem::remove_all(dir);
}

TEST(FontInk, AFontWriterDrawsTheFontsGlyphsAndTheLibrarysElsewhere) {
  setenv("INK_FONT_CACHE", (::testing::TempDir() + "font-cache").c_str(), 1);
  const int humor = testFontIndex();
  ASSERT_GE(humor, 0);
  Writer w = drawWriter(Style::FontTrain, 7);
  w.font = static_cast<int16_t>(humor);
  const GlyphLibrary& lib = testLibrary();
  std::vector<AllographUse> uses;
  const Glyph plus = lib.writerGlyph(*lib.find('+'), w, 1, &uses);
  ASSERT_EQ(plus.strokes.size(), glyphOf('+').strokes.size());
  EXPECT_EQ(plus.strokes[0].size(), glyphOf('+').strokes[0].size());
  EXPECT_TRUE(uses.empty()) << "a font glyph is no library allograph";
  // The integral sign is in no handwriting font: the writer's library form.
  lib.writerGlyph(*lib.find(0x222B), w, 1, &uses);
  EXPECT_EQ(uses.size(), 1u);
  // And the glyph is drawn as ink like any allograph.
  const Ink ink = lib.sample(*lib.find('+'), w, {100, 100, 200}, 3);
  EXPECT_GE(ink.strokes.size(), 1u);
  EXPECT_LE(ink.strokes.size(), 3u);
}

}  // namespace
}  // namespace ink
