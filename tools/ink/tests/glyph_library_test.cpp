// The glyph library built from the installed fonts: its classes, its allographs and the held-out
// allographs that only the held-out style may draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/ink/font_readers.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/rng.h"
#include "test_library.h"

namespace ink {
namespace {

TEST(GlyphLibrary, HoldsEveryClassWithUsablePenPaths) {
  const auto& classes = testLibrary().classes();
  ASSERT_EQ(classes.size(), 291u);  // 247 recognizer codes, 4 finder symbols, 40 jamo
  std::set<uint16_t> codes;
  for (const GlyphClass& c : classes) codes.insert(c.code);
  ASSERT_EQ(codes.size(), classes.size());
  // Spot checks of the code set: printable ASCII but '"', '^', '_' and '`'; the finder's symbols;
  // the first and last function word and unit; the jamo.
  for (uint16_t code = 0x21; code <= 0x7E; ++code) {
    const bool expected = code != 0x22 && code != 0x5E && code != 0x5F && code != 0x60;
    EXPECT_EQ(codes.count(code) == 1, expected) << std::hex << code;
  }
  for (uint16_t code : {0x233E, 0x2606, 0x263A, 0x2661, 0x4E01, 0x4E28, 0x4F01, 0x4F27, 0x3131, 0x3163}) {
    EXPECT_EQ(codes.count(code), 1u) << std::hex << code;
  }
  for (const GlyphClass& c : classes) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    // The range styles' set is the one the committed models learnt: two to seven a class.
    size_t range = 0;
    for (const Allograph& a : c.allographs) range += a.forRanges();
    EXPECT_GE(range, 2u);
    EXPECT_LE(range, 7u);
    for (const Allograph& a : c.allographs) {
      ASSERT_FALSE(a.glyph.strokes.empty());
      for (const Stroke& s : a.glyph.strokes) {
        ASSERT_FALSE(s.empty());
        for (const Point& p : s) {
          ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
          ASSERT_TRUE(p.x > -1.0f && p.x < 12.0f && p.y > -1.0f && p.y < 2.0f) << p.x << "," << p.y;
        }
      }
    }
  }
}

TEST(GlyphLibrary, TrainStyleNeverDrawsAHeldOutAllograph) {
  size_t heldOutDrawn = 0;
  for (const GlyphClass& c : testLibrary().classes()) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    size_t heldOut = 0, range = 0, lastRange = 0;
    for (size_t k = 0; k < c.allographs.size(); ++k) {
      heldOut += c.allographs[k].heldOut;
      if (c.allographs[k].forRanges()) ++range, lastRange = k;
      // What the range styles hold out, held-out writers alone draw too.
      if (c.allographs[k].heldOut) { EXPECT_TRUE(c.allographs[k].writerHeldOut); }
    }
    // A class with three or more range allographs holds exactly one out (its last).
    ASSERT_EQ(heldOut, range >= 3 ? 1u : 0u);
    if (heldOut) {
      ASSERT_TRUE(c.allographs[lastRange].heldOut);
    }
    for (uint64_t seed = 0; seed < 40; ++seed) {
      size_t pick = 99;
      const Ink ink = testLibrary().sample(c, Style::Train, {}, seed, &pick);
      ASSERT_LT(pick, c.allographs.size());
      ASSERT_FALSE(c.allographs[pick].heldOut);
      ASSERT_FALSE(ink.strokes.empty());
      testLibrary().sample(c, Style::HeldOut, {}, seed, &pick);
      heldOutDrawn += c.allographs[pick].heldOut;
    }
  }
  EXPECT_GT(heldOutDrawn, 0u);
}

// Real writers' stroke counts (1 to 6 strokes, out of about 2,048) of five classes; the weights of
// their allographs must make train-style samples come out in the same shares, joins included. The
// rare counts of '!' (3 strokes) and '(' (2) have no allograph of their own.
TEST(GlyphLibrary, TrainStyleStrokeCountsFollowWritersCounts) {
  struct Row {
    uint16_t code;
    double counts[6];
  };
  const Row rows[] = {
      {0x21, {0, 2045, 2, 0, 0, 0}},      {0x23, {0, 5, 37, 1987, 16, 0}},
      {0x25, {58, 238, 1703, 41, 5, 0}},  {0x28, {2044, 3, 0, 0, 0, 0}},
      {0x4F27, {6, 136, 279, 1092, 533, 0}},
  };
  const uint64_t n = 8000;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.code);
    const GlyphClass* c = testLibrary().find(row.code);
    ASSERT_NE(c, nullptr);
    double drawn[7] = {};
    for (uint64_t i = 0; i < n; ++i) {
      const size_t strokes = testLibrary().sample(*c, Style::Train, {}, sampleSeed(82, i)).strokes.size();
      ASSERT_GE(strokes, 1u);
      drawn[std::min<size_t>(strokes, 7) - 1] += 1.0;
    }
    EXPECT_EQ(drawn[6], 0.0) << "samples of more than six strokes";
    double total = 0.0;
    for (double v : row.counts) total += v;
    for (int k = 0; k < 6; ++k) {
      // Four standard deviations of a binomial count, and a little for the counts left out: a
      // weight off by half for the 41 four-stroke '%' or the 37 three-stroke '#' fails.
      const double expected = n * row.counts[k] / total;
      const double tolerance = 4.0 * std::sqrt(expected * (1.0 - row.counts[k] / total)) + 0.002 * n;
      EXPECT_NEAR(drawn[k], expected, tolerance) << (k + 1) << " strokes";
    }
  }
}

TEST(GlyphLibrary, SourcesComeOutAsPenPaths) {
  const GlyphLibrary& lib = testLibrary();
  struct Row {
    const char* name;
    uint16_t code;
    size_t allograph;
    size_t strokes;
  };
  // Stroke counts after cleaning, read off the contact sheets.
  const Row rows[] = {
      {"Hershey period: a polygon becomes a tap", '.', 0, 1},
      {"Hershey '!': bar and tap", '!', 0, 2},
      {"Hershey 'o': one loop", 'o', 0, 1},
      {"ne: equals and a slash, composed", 0x2260, 0, 3},
      {"not-in: element-of and a slash", 0x2209, 0, 3},
      {"smiling face: face, two eyes, smile", 0x263A, 0, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const GlyphClass* c = lib.find(row.code);
    ASSERT_NE(c, nullptr);
    ASSERT_LT(row.allograph, c->allographs.size());
    EXPECT_EQ(c->allographs[row.allograph].glyph.strokes.size(), row.strokes);
  }
  EXPECT_EQ(lib.find('.')->allographs[0].glyph.strokes[0].size(), 1u);
  EXPECT_EQ(lib.find('!')->allographs[0].glyph.strokes[1].size(), 1u);
  // The 'o' loop starts at its top and sets off leftwards.
  const Stroke& o = lib.find('o')->allographs[0].glyph.strokes[0];
  for (const Point& p : o) EXPECT_GE(p.y, o[0].y);
  EXPECT_LT(o[1].x, o[0].x);
  // A word is its letters side by side: "sin" has the strokes of 's', 'i' and 'n', left to right.
  const Glyph& sin = lib.find(0x4E01)->allographs[0].glyph;
  size_t letters = 0;
  for (uint16_t ch : {'s', 'i', 'n'}) letters += lib.find(ch)->allographs[0].glyph.strokes.size();
  EXPECT_EQ(sin.strokes.size(), letters);
  EXPECT_LT(sin.strokes.front().front().x, sin.strokes.back().front().x);
  EXPECT_EQ(lib.find(0x4E01)->allographs[0].spec->source, Source::Word);
}

bool isWordClass(const GlyphClass& c) {
  for (const Allograph& a : c.allographs)
    if (a.spec->source != Source::Word) return false;
  return true;
}

// Writers draw at least four forms of every class, eight of the digits, the letters and operators
// formulas use most and the common Greek letters; function words and units are written in the
// writer's own letters, so their forms are the letters' forms.
TEST(GlyphLibrary, WritersDrawEnoughFormsOfEveryClass) {
  std::set<uint16_t> many;
  for (uint16_t c = '0'; c <= '9'; ++c) many.insert(c);
  for (const char* p = "abcdefghijkmnpqrstuvwxyzABCDEFGHKLMNPQRSTUVWXYZ+-=/()[]{}|"; *p; ++p) many.insert(*p);
  for (uint16_t c : {0xD7, 0xF7, 0x221A, 0x3B1, 0x3B2, 0x3B3, 0x3B4, 0x3B8, 0x3BB, 0x3BC, 0x3C0, 0x3C3, 0x3C6, 0x3C9})
    many.insert(c);
  for (const GlyphClass& c : testLibrary().classes()) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    if (isWordClass(c)) continue;
    size_t forms = 0;
    for (const Allograph& a : c.allographs) forms += a.forWriters();
    EXPECT_GE(forms, many.count(c.code) ? 8u : 4u);
  }
}

// Which way a closed stroke runs on the page (y down): positive is clockwise.
float turning(const Stroke& s) {
  float area = 0.0f;
  for (size_t i = 0; i + 1 < s.size(); ++i) area += s[i].x * s[i + 1].y - s[i + 1].x * s[i].y;
  return area;
}

// The forms that readers of people's writing must know are among the ones train writers draw: the
// stroke counts of each, and rings in both directions.
TEST(GlyphLibrary, TrainWritersDrawTheFormsPeopleUse) {
  struct Row {
    const char* name;
    uint16_t code;
    std::vector<size_t> strokeCounts;
  };
  const Row rows[] = {
      {"x: one looped stroke, two crossing ones", 'x', {1, 2}},
      {"1: bare, with flag or base apart", '1', {1, 2}},
      {"4: in one, two or three strokes", '4', {1, 2, 3}},
      {"7: plain, barred", '7', {1, 2}},
      {"z: plain, barred, in three", 'z', {1, 2, 3}},
      {"root: bar in the sign's stroke or apart", 0x221A, {1, 2}},
      {"star: pentagram in one, two or five strokes", 0x2606, {1, 2, 5}},
      {"heart: one or two strokes", 0x2661, {1, 2}},
      {"asterisk: three or four lines", '*', {3, 4}},
      {"question mark with its dot or dash", '?', {2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const GlyphClass* c = testLibrary().find(row.code);
    ASSERT_NE(c, nullptr);
    std::set<size_t> counts;
    for (const Allograph& a : c->allographs)
      if (a.forWriters() && !a.writerHeldOut) counts.insert(a.glyph.strokes.size());
    for (size_t n : row.strokeCounts) EXPECT_TRUE(counts.count(n)) << n << " strokes";
  }
  // Rings: the circle with a ring inside, the face and the 0 each way round.
  for (uint16_t code : {uint16_t{0x233E}, uint16_t{0x263A}, uint16_t{'0'}, uint16_t{'o'}}) {
    SCOPED_TRACE(testing::Message() << std::hex << code);
    bool clockwise = false, anticlockwise = false;
    for (const Allograph& a : testLibrary().find(code)->allographs) {
      if (!a.forWriters() || a.writerHeldOut) continue;
      const Stroke* longest = &a.glyph.strokes[0];
      for (const Stroke& s : a.glyph.strokes)
        if (s.size() > longest->size()) longest = &s;
      (turning(*longest) > 0 ? clockwise : anticlockwise) = true;
    }
    EXPECT_TRUE(clockwise);
    EXPECT_TRUE(anticlockwise);
  }
}

TEST(GlyphLibrary, MissingFontIsReported) {
  std::string error;
  EXPECT_FALSE(GlyphLibrary::load({"/nonexistent", defaultLffPath()}, &error).has_value());
  EXPECT_NE(error.find("Hershey"), std::string::npos) << error;
}

}  // namespace
}  // namespace ink
