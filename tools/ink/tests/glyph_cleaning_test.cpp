// Cleaning of font paths into pen paths, on small hand-made fixtures (glyph space, y down).
#include <gtest/gtest.h>

#include "glyph_cleaning.h"

namespace ink {
namespace {

TEST(GlyphCleaning, FontQuirksBecomePenPaths) {
  struct Row {
    const char* name;
    std::vector<Stroke> in;
    size_t strokes;       // after cleaning
    size_t firstPoints;   // points of the first stroke left
  };
  const Row rows[] = {
      // Hershey's period: a diamond 0.1 across is a tap.
      {"polygon dot", {{{0.5f, 0.9f}, {0.45f, 0.95f}, {0.5f, 1.0f}, {0.55f, 0.95f}, {0.5f, 0.9f}}}, 1, 1},
      // A heavy stem drawn twice, 0.05 apart: one stem stays.
      {"doubled stem", {{{0.2f, 0.0f}, {0.2f, 1.0f}}, {{0.25f, 0.0f}, {0.25f, 1.0f}}}, 1, 2},
      // A bar between two legs has both ends on them but is not a copy of either.
      {"bar between legs", {{{0.0f, 1.0f}, {0.5f, 0.0f}}, {{0.5f, 0.0f}, {1.0f, 1.0f}}, {{0.25f, 0.5f}, {0.75f, 0.5f}}}, 3, 2},
      // Two rings of a heavy dot: one tap.
      {"dot drawn twice", {{{0.5f, 0.9f}, {0.55f, 0.95f}, {0.5f, 0.9f}}, {{0.51f, 0.91f}, {0.53f, 0.93f}, {0.51f, 0.91f}}}, 1, 1},
      // A dot just off the end of a bar stays a dot.
      {"dot beside a bar", {{{0.0f, 0.4f}, {1.0f, 0.4f}}, {{1.05f, 0.45f}, {1.08f, 0.48f}, {1.05f, 0.45f}}}, 2, 2},
      // '=' bars 0.3 apart are two strokes.
      {"equals", {{{0.0f, 0.4f}, {1.0f, 0.4f}}, {{0.0f, 0.7f}, {1.0f, 0.7f}}}, 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Stroke> s = row.in;
    cleanFontStrokes(s);
    ASSERT_EQ(s.size(), row.strokes);
    EXPECT_EQ(s[0].size(), row.firstPoints);
  }
}

TEST(GlyphCleaning, SplitPathsAreJoinedWhateverTheirDirection) {
  // An 'O' cut into a right half and a left half, the second stored backwards, and a separate bar.
  std::vector<Stroke> s = {{{0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}},
                           {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}},
                           {{2.0f, 0.0f}, {2.0f, 1.0f}}};
  joinSplitPaths(s);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].size(), 5u);
  EXPECT_FLOAT_EQ(s[0].front().x, s[0].back().x);
  EXPECT_FLOAT_EQ(s[0].front().y, s[0].back().y);
  // A subset sign stored as an arc and a bar that both start at the top right.
  std::vector<Stroke> subset = {{{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 1.0f}}, {{1.0f, 0.0f}, {1.5f, 0.0f}}};
  joinSplitPaths(subset);
  ASSERT_EQ(subset.size(), 1u);
  EXPECT_EQ(subset[0].size(), 4u);
}

TEST(GlyphCleaning, StrokesRunTheWayPeopleDrawThem) {
  std::vector<Stroke> s = {
      {{1.0f, 0.5f}, {0.0f, 0.5f}},                                    // bar drawn right to left
      {{0.3f, 1.0f}, {0.2f, 0.0f}},                                    // stem drawn upwards
      {{1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.0f}, {1.0f, 0.5f}},  // loop from the right, clockwise
      {{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}},                      // a caret: a curve, kept as it is
  };
  humanDirections(s);
  EXPECT_LT(s[0].front().x, s[0].back().x);
  EXPECT_LT(s[1].front().y, s[1].back().y);
  // The loop now starts at its top and first moves left (anticlockwise on the page).
  EXPECT_FLOAT_EQ(s[2].front().y, 0.0f);
  EXPECT_LT(s[2][1].x, s[2][0].x);
  EXPECT_FLOAT_EQ(s[3].front().x, 0.0f);
}

}  // namespace
}  // namespace ink
