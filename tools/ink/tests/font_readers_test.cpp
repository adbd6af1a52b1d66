// The readers against the installed fonts and the committed hanzi-writer-data subset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/ink/font_readers.h"

namespace ink {
namespace {

std::string tempFile(const std::string& name, const std::string& contents) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

// Stroke counts as the sources give them (pen-up separated paths, before any cleaning); the
// futural counts were read off the file by hand, the hanzi ones are the characters' stroke counts.
TEST(FontReaders, StrokeCountsOfKnownGlyphs) {
  const auto futural = readJhf(defaultHersheyDir() + "/futural.jhf");
  ASSERT_TRUE(futural.has_value());
  ASSERT_EQ(futural->size(), 96u);  // ASCII 32..127
  struct Row {
    const char* name;
    size_t strokes;
    size_t actual;
  };
  auto hanzi = [](const char* file) -> size_t {
    const auto g = readHanziMedians(std::string(INK_HANZI_DIR) + "/" + file);
    return g ? g->strokes.size() : 0;
  };
  const Row rows[] = {
      {"futural ?", 2, (*futural)['?' - 32].strokes.size()},  // hook, then the dot
      {"futural *", 3, (*futural)['*' - 32].strokes.size()},
      {"futural @", 4, (*futural)['@' - 32].strokes.size()},
      {"futural o", 1, (*futural)['o' - 32].strokes.size()},
      {"hanzi 口", 3, hanzi("口.json")},
      {"hanzi 永", 5, hanzi("永.json")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.actual, row.strokes);
  }
  // Coordinates come through as offsets from 'R': the bar of futural '-' runs from x -9 to 9 at y 0.
  const Stroke& bar = (*futural)['-' - 32].strokes.at(0);
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[0].x, -9.0f);
  EXPECT_EQ(bar[1].x, 9.0f);
  EXPECT_EQ(bar[0].y, 0.0f);
}

TEST(FontReaders, LffResolvesReferencesAndFlattensArcs) {
  const std::string path = tempFile("arc.lff",
                                    "# test font\n"
                                    "[0041] A\n0,0;1,1\n\n"
                                    "[0042] B\nC0041\n0,0;2,0,A1\n\n"
                                    "[0043] C\nC0044\n\n[0044] D\nC0043\n0,0;0,1\n");
  const auto glyphs = readLff(path);
  ASSERT_TRUE(glyphs.has_value());
  const Glyph& b = glyphs->at(0x42);
  ASSERT_EQ(b.strokes.size(), 2u);  // A's path, then its own
  const Stroke& arc = b.strokes[1];
  ASSERT_GT(arc.size(), 4u);
  // A bulge of 1 is a half circle, counter-clockwise from (0,0) to (2,0): it dips to y = -1.
  float lowest = 0.0f;
  for (const Point& p : arc) {
    EXPECT_NEAR(std::hypot(p.x - 1.0f, p.y), 1.0f, 1e-4f);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_NEAR(lowest, -1.0f, 0.02f);
  EXPECT_EQ(arc.back().x, 2.0f);
  // A reference loop contributes each glyph's own paths once.
  EXPECT_EQ(glyphs->at(0x43).strokes.size(), 1u);

  const auto installed = readLff(defaultLffPath());
  ASSERT_TRUE(installed.has_value());
  EXPECT_EQ(installed->at('!').strokes.size(), 2u);
  // A vertex with one number is dropped, the rest of its path kept.
  const auto slip = readLff(tempFile("slip.lff", "[0041] A\n0,0;8.;1,1\n"));
  ASSERT_TRUE(slip.has_value());
  EXPECT_EQ(slip->at('A').strokes.at(0).size(), 2u);
}

TEST(FontReaders, RejectBrokenFiles) {
  struct Row {
    const char* name;
    std::string contents;
    int kind;  // 0 jhf, 1 lff, 2 hanzi
  };
  const Row rows[] = {
      {"jhf record cut short", "12345  9MWRFRT RRYQZR[\n", 0},  // 9 pairs announced, 8 given
      {"jhf count not a number", "12345 xxMWRF\n", 0},
      {"lff path before any glyph", "0,0;1,1\n", 1},
      {"lff code not hexadecimal", "[00G1] A\n0,0;1,1\n", 1},
      {"hanzi point with three numbers", "{\"medians\": [[[1, 2, 3]]]}", 2},
      {"hanzi unbalanced", "{\"medians\": [[[1, 2]]", 2},
      {"hanzi no medians", "{\"strokes\": []}", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = tempFile("broken", row.contents);
    if (row.kind == 0) {
      EXPECT_FALSE(readJhf(path).has_value());
    }
    if (row.kind == 1) {
      EXPECT_FALSE(readLff(path).has_value());
    }
    if (row.kind == 2) {
      EXPECT_FALSE(readHanziMedians(path).has_value());
    }
  }
  EXPECT_FALSE(readJhf("/nonexistent.jhf").has_value());
}

// The faces kept for an independent check are never opened, wherever they lie: a readable copy of
// a good font under a reserved name reads as nothing.
TEST(FontReaders, ReservedFacesAreNeverRead) {
  struct Row {
    const char* path;
    bool reserved;
  };
  const Row rows[] = {
      {"/usr/share/hershey-fonts/scripts.jhf", true}, {"/usr/share/hershey-fonts/scriptc.jhf", true},
      {"/usr/share/hershey-fonts/cursive.jhf", true},  {"/usr/share/librecad/fonts/cursive.lff", true},
      {"/usr/share/librecad/fonts/kst32b.lff", true},  {"/usr/share/librecad/fonts/azomix.lff", true},
      {"/usr/share/librecad/fonts/azomix_i.lff", true}, {"AZOMIX.LFF", true},
      {"/usr/share/librecad/fonts/iso3098.lff", false}, {"/usr/share/hershey-fonts/rowmans.jhf", false},
      {"/tmp/scripts-notes/rowmans.jhf", false},       {"/usr/share/librecad/fonts/azomix_ii.lff", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(isReservedFont(row.path), row.reserved);
  }
  const auto good = readJhf(defaultHersheyDir() + "/rowmans.jhf");
  ASSERT_TRUE(good.has_value());
  std::ifstream in(defaultHersheyDir() + "/rowmans.jhf", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string dir = testing::TempDir() + "/reserved-names";
  std::filesystem::create_directories(dir);
  for (const char* name : {"/scripts.jhf", "/cursive.jhf"}) {
    std::ofstream(dir + name, std::ios::binary) << bytes.str();
    EXPECT_FALSE(readJhf(dir + name).has_value()) << name;
  }
  std::ofstream(dir + "/kst32b.lff") << "[0041] A\n0,0;1,1\n";
  EXPECT_FALSE(readLff(dir + "/kst32b.lff").has_value());
}

}  // namespace
}  // namespace ink
