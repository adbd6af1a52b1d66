// The whole style table checked as one: its rows against the table of families written out here
// by style and kind, its grouping order, the pairs that fall back to CalDefaultStyle, and the
// aliases, which must draw exactly what their targets draw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brush_calculator_helpers.h"
#include "cubic_helpers.h"
#include "contour_dispatch.h"
#include "cursive_calculators.h"
#include "default_calculators.h"
#include "gungseoche_calculators.h"
#include "korean_calculators.h"
#include "lanvo_calculators.h"
#include "lishu_calculators.h"
#include "print_calculators.h"
#include "engine_fixture.h"

namespace {

using StyleTableTest = EngineTest;

// One family's row: its style ids and its calculator for kinds 1 to 11 (null: no row).
struct Family {
  std::vector<uint16_t> styles;
  // Kinds left out at the end of an initializer become null, so a brush family that lists eight
  // entries has no rows for kinds 8 to 11.
  CalContourFn byKind[12];  // index 0 unused
};

// Each style id belongs to exactly one family. A family gives its number of styles times its
// non-null calculators: the first gives 4 * 7 = 28 rows, the last 1 * 2 = 2, and all together 129.
const Family kFamilies[] = {
    {{1, 2, 3, 31},
     {nullptr, CalLanvoHeng, CalLanvoShu, CalLanvoPie, CalLanvoNa, CalLanvoTi, CalLanvoGou, CalLanvoDian}},
    {{10, 11},
     {nullptr, CalCursiveHeng, CalCursiveShu, CalCursivePie, CalCursiveNa, CalCursiveTi, CalCursiveGou,
      CalCursiveDian}},
    {{16}, {nullptr, CalLiShuHeng, CalLiShuShu, CalLiShuPie, CalLiShuNa, CalLiShuTi, CalLiShuGou, CalLiShuDian}},
    {{17},
     {nullptr, CalGungSeoCheHeng, CalGungSeoCheShu, CalGungSeoChePie, CalGungSeoCheNa, CalGungSeoCheTi, nullptr,
      CalGungSeoCheDian, CalGungSeoCheHu}},
    {{18},
     {nullptr, CalDefaultStyle2, CalDefaultStyle2, CalDefaultStyle2, CalDefaultStyle2, CalDefaultStyle2,
      CalDefaultStyle2, CalDefaultDian2, CalDefaultStyle2}},
    {{19, 27, 28},
     {nullptr, CalKoreanGulim, CalKoreanGulim, CalKoreanGulim, CalKoreanGulim, CalKoreanGulim, CalKoreanGulim,
      CalKoreanGulim, CalKoreanGulim}},
    {{20},
     {nullptr, CalKoreanHeadline, CalKoreanHeadline, CalKoreanHeadline, CalKoreanHeadline, CalKoreanHeadline,
      CalKoreanHeadline, CalKoreanHeadline, CalHuminOldCheHu}},
    {{21},
     {nullptr, CalHuminOldCheHeng, CalHuminOldCheShu, CalHuminOldChePie, CalHuminOldCheNa, CalHuminOldCheTi,
      CalHuminOldCheGou, CalKoreanGulim, CalHuminOldCheHu}},
    {{26},
     {nullptr, CalKoreanFatHeng, CalKoreanFatShu, CalKoreanFatPie, CalKoreanFatNa, CalKoreanFatTi, nullptr,
      CalKoreanFatDian, CalKoreanFatHu}},
    {{22},
     {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CalHandPrintedDian, nullptr,
      CalHandPrintedLine, CalHandPrintedArcC, CalHandPrintedArcS}},
    {{23, 29, 30},
     {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CalItalicDian, nullptr, CalItalicLine,
      CalItalicArcC, CalItalicArcS}},
    {{24},
     {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CalRoundHandDian, nullptr,
      CalRoundHandLine, nullptr, nullptr}},
};

// The rows in the table's order: by style id in the grouping order, within a style ascending
// kind with Hu before Dian, and the print styles' Line, ArcC, ArcS before Dian.
std::vector<stCalContourEntryCbe> expectedRows() {
  // Not numeric order: 26 comes between 21 and 22, while 27 to 31 follow 24. A new style must be
  // added both here and to a family, or it yields no rows.
  const uint16_t order[] = {1, 2, 3, 10, 11, 16, 17, 18, 19, 20, 21, 26, 22, 23, 24, 27, 28, 29, 30, 31};
  const int brushKinds[] = {1, 2, 3, 4, 5, 6, 8, 7};
  const int printKinds[] = {9, 10, 11, 7};
  std::vector<stCalContourEntryCbe> rows;
  for (uint16_t style : order) {
    for (const Family& family : kFamilies) {
      bool member = false;
      for (uint16_t id : family.styles) member |= id == style;
      if (!member) continue;
      // A Line calculator marks a print family; 22, 23 and 24 with their fellow styles have one
      // and the brush families don't.
      const bool print = family.byKind[9] != nullptr;
      for (int kind : print ? std::vector<int>(printKinds, printKinds + 4)
                            : std::vector<int>(brushKinds, brushKinds + 8)) {
        // Null kinds are dropped without disturbing the order: style 24 gives Line then Dian, and
        // style 26 gives kinds 1 to 5, then 8, then 7.
        if (family.byKind[kind] != nullptr) rows.push_back({style, uint16_t(kind), family.byKind[kind]});
      }
    }
  }
  return rows;
}

TEST_F(StyleTableTest, RowsAreTheFamiliesInGroupingOrder) {
  const std::vector<stCalContourEntryCbe> expected = expectedRows();
  // Guards the handwritten families themselves, so that dropping the same row from both tables is
  // still noticed.
  ASSERT_EQ(expected.size(), 129u);
  // Must be fatal, since the loop below indexes the real table up to the expected size.
  ASSERT_EQ(g_CalContourTableSize, expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(g_CalContourTable[i].styleId, expected[i].styleId);
    EXPECT_EQ(g_CalContourTable[i].kind, expected[i].kind);
    // Compares the function addresses and not what they draw; the drawings of aliases are compared
    // in the last test.
    EXPECT_TRUE(g_CalContourTable[i].calculator == expected[i].calculator);
  }
  // Matching the expected rows doesn't rule out repeats: a style entered in two families here and
  // twice in the table would pass the loop above. Comparing each pair of rows once finds it.
  for (size_t i = 0; i < g_CalContourTableSize; ++i) {
    for (size_t j = i + 1; j < g_CalContourTableSize; ++j) {
      EXPECT_FALSE(g_CalContourTable[i].styleId == g_CalContourTable[j].styleId &&
                   g_CalContourTable[i].kind == g_CalContourTable[j].kind)
          << "rows " << i << " and " << j << " repeat a pair";
    }
  }
}

// CalContour's output for a segment against the drawing order of calculator's record.
void expectDispatchedTo(uint16_t style, uint8_t kind, CalContourFn calculator) {
  SCOPED_TRACE("style " + std::to_string(style) + " kind " + std::to_string(kind));
  static const Point2us points[] = {{300, 300}, {305, 308}, {310, 316}, {315, 324},
                                    {320, 332}, {325, 340}, {330, 348}, {335, 356}};
  stStrokeSegmentCbe s = Stroke(cubic(300, 300, 320, 380, 380, 420, 460, 430), kind, 4, true);
  s.points = const_cast<Point2us*>(points);
  s.pointCount = 8;
  const Drawn direct = Draw(calculator, s, 50);
  // Builds the contour as one loop: head cap, left side, tail cap, then the right side. The right
  // side is reversed so that the path returns along it toward the head.
  std::vector<stPointCbe> order(direct.record.headCubics, direct.record.headCubics + direct.record.headCount);
  order.push_back(direct.record.leftSide);
  order.insert(order.end(), direct.record.tailCubics, direct.record.tailCubics + direct.record.tailCount);
  stPointCbe back = direct.record.rightSide;
  reverseCubicBezier(&back);
  order.push_back(back);

  // CalContour gets its own copy, whose flags are then compared with those the direct drawing left
  // in its segment.
  stStrokeSegmentCbe copy = s;
  uint16_t out[kCbMaxSegmentCubics * 8];
  uint16_t count = 0;
  ASSERT_EQ(CalContour(&copy, 50, out, &count, style), 0);
  ASSERT_EQ(count, order.size());
  for (size_t i = 0; i < order.size(); ++i) expectCubic(reinterpret_cast<const stPointCbe*>(out)[i], order[i]);
  EXPECT_EQ(copy.flags, direct.segment.flags);
}

// The first four pairs belong to styles that have rows for other kinds, so the fallback has to
// work per pair and not only per style.
TEST_F(StyleTableTest, PairsWithoutARowFallBackAndTheKoreanCrossings) {
  expectDispatchedTo(17, kStrokeGou, CalDefaultStyle);
  expectDispatchedTo(22, kStrokeHeng, CalDefaultStyle);
  expectDispatchedTo(26, kStrokeGou, CalDefaultStyle);
  expectDispatchedTo(24, kStrokeArcC, CalDefaultStyle);
  // Style 25 is in no family, so each kind falls back, including 0, which no family gives a
  // calculator.
  for (uint8_t kind = 0; kind <= 11; ++kind) expectDispatchedTo(25, kind, CalDefaultStyle);
  // These styles borrow across families: 20 takes its Hu from the HuminOldChe calculators, 21
  // takes its Dian from Gulim, and 27 shares the family of 19.
  expectDispatchedTo(20, kStrokeHu, CalHuminOldCheHu);
  expectDispatchedTo(21, kStrokeDian, CalKoreanGulim);
  expectDispatchedTo(27, kStrokePie, CalKoreanGulim);
}

// Calls alias and target directly on identical segments, without the table. Giving an alias
// behaviour of its own means taking its row out of this list.
TEST_F(StyleTableTest, AliasesDrawWhatTheirTargetsDraw) {
  struct Row {
    const char* name;
    CalContourFn alias, target;
  } rows[] = {
      {"HandPrinted ArcC", CalHandPrintedArcC, CalHandPrintedLine},
      {"HandPrinted ArcS", CalHandPrintedArcS, CalHandPrintedLine},
      {"Italic ArcC", CalItalicArcC, CalItalicLine},
      {"Italic ArcS", CalItalicArcS, CalItalicLine},
      {"HuminOldChe Ti", CalHuminOldCheTi, CalHuminOldChePie},
      {"HuminOldChe Gou", CalHuminOldCheGou, CalHuminOldChePie},
      {"HuminOldChe Hu", CalHuminOldCheHu, CalHuminOldChePie},
  };
  // The chords are about 361, 32 and 0 long. The last one has no direction from end to end, which
  // makes it the degenerate case for both functions.
  const stPointCbe skeletons[] = {cubic(100, 100, 200, 150, 250, 250, 300, 400),  // long
                                  StraightCubic(100, 100, 130, 110),              // short
                                  cubic(200, 200, 210, 190, 190, 210, 200, 200)};  // ends coincide
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const stPointCbe& skeleton : skeletons) {
      // Includes kinds the table would not send to a given alias, so one that branches on kind or
      // location shows up. Three skeletons, five kinds and four locations make 60 comparisons for
      // each alias.
      for (uint8_t kind : {kStrokePie, kStrokeLine, kStrokeArcC, kStrokeArcS, kStrokeHu}) {
        for (uint8_t location : {1, 2, 3, 4}) {
          const stStrokeSegmentCbe s = Stroke(skeleton, kind, location, true);
          ExpectSameDrawing(Draw(row.alias, s, 50), Draw(row.target, s, 50));
        }
      }
    }
  }
}

}  // namespace
