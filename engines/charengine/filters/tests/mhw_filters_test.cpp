// Stroke thresholds, building blocks and candidate filters on small hand-made characters. Expected
// lists are worked out by hand from each rule (the comments give the arithmetic); the writing area is
// the system's 2,400 x 2,400 area as stored, (0, 0, 254, 254): dot size 9, short stroke 18, long
// stroke 45, thirds of the area at 84 and 169.
#include "charengine/mhw_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Coordinates are plain ints so that the brace literals in the tables need no casts. character()
// narrows them to uint8_t, so test ink must stay within 0..254: an x of 255 would read as a
// marker, and 256 would wrap to 0 without an error.
struct Pt {
  int x;
  int y;
};
using Stroke = std::vector<Pt>;
using Strokes = std::vector<Stroke>;
using Codes = std::vector<uint16_t>;

// A character as the engine holds it: points, (255, 0) after each stroke, (255, 255) at the end.
std::vector<MHW_CHAR_POINT> character(const Strokes& strokes) {
  std::vector<MHW_CHAR_POINT> out;
  for (const Stroke& s : strokes) {
    for (const Pt& p : s) out.push_back({static_cast<uint8_t>(p.x), static_cast<uint8_t>(p.y)});
    // The marker counts as a pair, so a character takes its points plus one pair per stroke plus
    // one for the end. The pair counts passed to the filters include these markers.
    out.push_back({255, 0});
  }
  // This is added even when there are no strokes. character({}) is therefore one pair long, which
  // is why the empty-character checks pass 1 as the pair count.
  out.push_back({255, 255});
  return out;
}

constexpr uint16_t kBack = 8;     // erase gesture
constexpr uint16_t kReturn = 13;  // return gesture
constexpr uint16_t kSpace = 32;
constexpr uint16_t kMiddleDot = 0xB7;
// Filters that shorten a list fill the freed slots with this value, so expected lists carry it as
// padding to keep the length of the input.
constexpr uint16_t kEnd = 0xFFFF;

// Lists are compared as text so that a failing row prints readable codes instead of raw numbers.
// The space, code 32, falls outside the printable range used here and so cannot be mistaken for
// the separator.
std::string show(const Codes& codes) {
  std::string s;
  for (uint16_t c : codes) {
    if (!s.empty()) s += ' ';
    if (c > 32 && c < 127)
      s += static_cast<char>(c);
    else
      s += "0x" + std::to_string(c);
  }
  return s;
}

// One filter case: a character, the list handed in and the list expected back.
struct FilterCase {
  const char* name;
  Strokes strokes;
  // Filters work in place and runCases compares the whole buffer, so in and out need the same
  // length. A row where codes are dropped must pad out with kEnd.
  Codes in;
  Codes out;
};

// The filters take their arguments in different orders, so the tests pass a lambda that maps one
// fixed order (ink, pair count, codes, code count) onto the filter at hand. Add a new filter the
// same way rather than changing the call here.
template <class Filter>
void runCases(const std::vector<FilterCase>& cases, Filter filter) {
  for (const FilterCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<MHW_CHAR_POINT> data = character(row.strokes);
    // The copy is needed because the filter overwrites the list while the table row is const.
    Codes codes = row.in;
    filter(data.data(), static_cast<int>(data.size()), codes.data(), static_cast<int>(codes.size()));
    EXPECT_EQ(show(codes), show(row.out));
  }
}

// The filters read their thresholds and the full-screen flag from globals, which other tests
// change: the threshold test ends on an area of height 0, and the write-position test ends in
// full-screen mode. Use this fixture for a test whose result depends on those values; a plain TEST
// runs with whatever the previous test left behind.
class Filters : public ::testing::Test {
 protected:
  void SetUp() override {
    WTSetGlobal(0, 0, 254, 254);
    WTSetFullScreen(0, nullptr);
  }
};

// ---- Thresholds ----

TEST(WTSetGlobal, DerivesThresholdsFromTheAreaHeight) {
  struct Row {
    const char* name;
    uint16_t left, top, right, bottom;
    // The rows fit integer division of the height h = bottom - top: dot is h / 20 held to 5..9,
    // delta is 3h / 100 up to 5, short is h / 10 up to 18 and long is h / 4 up to 45. For 50..204,
    // h is 154: 154 / 20 = 7, 462 / 100 = 4, 154 / 10 = 15 and 154 / 4 = 38. At 254 the plain
    // quotients 12, 7, 25 and 63 are all cut to their caps.
    uint16_t dot, delta, shortLen, longLen;
  } rows[] = {
      {"h 100: 100/20 = 5, 300/100 = 3, 10, 25", 0, 0, 100, 100, 5, 3, 10, 25},
      {"h 254: every value at its cap", 0, 0, 254, 254, 9, 5, 18, 45},
      {"h 40: dot size raised to 5; 1, 4, 10", 0, 0, 40, 40, 5, 1, 4, 10},
      {"h 154 from top 50: 7, 4, 15, 38", 10, 50, 254, 204, 7, 4, 15, 38},
      // A bottom above the top has no height; unsigned wrap-around would give huge thresholds.
      {"bottom above top counts as height 0", 0, 100, 10, 50, 5, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The call returns 0 and stores the four edges as given even when bottom lies above top; it is
    // the derived thresholds that treat that area as height 0.
    EXPECT_EQ(WTSetGlobal(row.left, row.top, row.right, row.bottom), 0);
    EXPECT_EQ(g_WTWritingArea[0], row.left);
    EXPECT_EQ(g_WTWritingArea[1], row.top);
    EXPECT_EQ(g_WTWritingArea[2], row.right);
    EXPECT_EQ(g_WTWritingArea[3], row.bottom);
    EXPECT_EQ(g_WTDotSize, row.dot);
    EXPECT_EQ(g_WTDeltaValue, row.delta);
    EXPECT_EQ(g_WTShortStrokeLen, row.shortLen);
    EXPECT_EQ(g_WTLongStrokeLen, row.longLen);
  }
}

TEST(WTSetFullScreen, StoresTheFlagAndIgnoresTheArea) {
  // Value-initialised so that fullScreen starts at 0. The later check on it then shows that the
  // flag went to the global and was not written into the struct.
  MHW_GLOBAL_PARAMETER_SET area{};
  EXPECT_EQ(WTSetFullScreen(1, &area), 0);
  EXPECT_EQ(g_nFullScreenTag, 1);
  EXPECT_EQ(area.fullScreen, 0);
  // A null area is accepted, and this call also puts the flag back to windowed for the tests that
  // follow.
  EXPECT_EQ(WTSetFullScreen(0, nullptr), 0);
  EXPECT_EQ(g_nFullScreenTag, 0);
}

// ---- Building blocks ----

TEST(MakeArrange, RegroupsByListKeepingBothOrders) {
  // Code lists handed to MakeArrange end with a 0. Their own order has no effect on the result:
  // this one names c before a, yet a comes out first because it came first among the candidates.
  const uint16_t ca[] = {'c', 'a', 0};
  const uint16_t b[] = {'b', 0};
  const uint16_t a[] = {'a', 0};
  const uint16_t none[] = {'z', 0};
  struct Row {
    const char* name;
    Codes codes;
    const uint16_t* list;
    int mode;
    int n;
    Codes expected;
    // In mode 0 the rows give back n itself, even when a 0 ends the codes early. In mode 1 the
    // result is the number of non-members now in front, so a caller can tell where the demoted
    // codes begin: {b, d, a, c} gives 2.
    int result;
  } rows[] = {
      {"mode 0 brings members forward", {'a', 'b', 'c', 'd'}, ca, 0, 4, {'a', 'c', 'b', 'd'}, 4},
      {"mode 1 sends members back", {'a', 'b', 'c', 'd'}, ca, 1, 4, {'b', 'd', 'a', 'c'}, 2},
      {"codes behind a 0 stay put", {'a', 'b', 0, 'c'}, b, 0, 4, {'b', 'a', 0, 'c'}, 4},
      {"codes beyond n stay put", {'b', 'a', 'c', 'a'}, a, 0, 2, {'a', 'b', 'c', 'a'}, 2},
      // A demoted code stays in front of the 0xFFFF end, where callers still see it.
      {"demotion stops at the 0xFFFF end", {'a', 'b', kEnd, kEnd}, a, 1, 4, {'b', 'a', kEnd, kEnd}, 1},
      {"no member: mode 1 keeps all in front", {'a', 'b', 'c'}, none, 1, 3, {'a', 'b', 'c'}, 3},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MakeArrange(row.n, row.codes.data(), row.list, row.mode), row.result);
    EXPECT_EQ(show(row.codes), show(row.expected));
  }
}

TEST(AbcMakeArrange, SwapsCaseFormsByMode) {
  // The list holds lower-case forms, and the capital is found from them. Unlike MakeArrange, the
  // two forms trade places and nothing else shifts: in {X, a, x, b} slots 0 and 2 are exchanged
  // while a and b stay where they are. If one form is absent, nothing is put in.
  const uint16_t lower[] = {'x', 'o', 0};
  struct Row {
    const char* name;
    Codes codes;
    int mode;
    Codes expected;
  } rows[] = {
      {"mode 0: lower-case moves in front of its capital", {'X', 'a', 'x', 'b'}, 0, {'x', 'a', 'X', 'b'}},
      {"mode 0: already in front", {'x', 'X'}, 0, {'x', 'X'}},
      {"mode 1: capital moves in front", {'x', 'a', 'X'}, 1, {'X', 'a', 'x'}},
      {"no capital to swap with", {'o', 'x', 'a'}, 1, {'o', 'x', 'a'}},
      {"letters outside the list are left", {'A', 'a'}, 0, {'A', 'a'}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    AbcMakeArrange(static_cast<int>(row.codes.size()), row.codes.data(), lower, row.mode);
    EXPECT_EQ(show(row.codes), show(row.expected));
  }
}

// Lower scores are better here, and the limit is the first score times the factor, with equality
// counted: 50 x 1.0 still admits the second 50 but not 51. Counting ends at the first score over
// the limit, so in 100, 130, 110 the 110 is not reached although it is below 120. The result does
// not drop below 1, even for n = 0.
TEST(SelectCandidate, CountsLeadingScoresWithinTheFactor) {
  struct Row {
    const char* name;
    Codes scores;
    float factor;
    int n;
    int expected;
  } rows[] = {
      {"100, 110 within 120; 140 not", {100, 110, 140}, 1.2f, 3, 2},
      {"all within 150", {100, 110, 140}, 1.5f, 3, 3},
      {"stops at the first score beyond", {100, 130, 110}, 1.2f, 3, 1},
      {"equal scores with factor 1", {50, 50, 51}, 1.0f, 3, 2},
      {"one candidate", {100}, 1.2f, 1, 1},
      {"no candidate still gives 1", {100}, 1.2f, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SelectCandidate(row.scores.data(), row.factor, row.n), row.expected);
  }
}

TEST(Geometry, BoxesStrokesAndTravel) {
  // Stroke 0 from (10, 20) to (40, 60); stroke 1 from (50, 5) to (52, 8).
  const auto data = character({{{10, 20}, {30, 25}, {40, 60}}, {{50, 5}, {52, 8}}});
  // Three points and a marker, two points and a marker, then the end marker: 8 pairs.
  const int pairs = static_cast<int>(data.size());
  int16_t rect[4];
  // The box comes back as left, top, right, bottom. GetInkAreaRect and GetStrokeRect take no pair
  // count, so their input must carry the (255, 255) end marker; the unmarked data of the next test
  // must not be given to them.
  GetInkAreaRect(rect, data.data());
  EXPECT_EQ(rect[0], 10);
  EXPECT_EQ(rect[1], 5);
  EXPECT_EQ(rect[2], 52);
  EXPECT_EQ(rect[3], 60);
  GetStrokeRect(rect, data.data(), 1);
  EXPECT_EQ(rect[0], 50);
  EXPECT_EQ(rect[1], 5);
  EXPECT_EQ(rect[2], 52);
  EXPECT_EQ(rect[3], 8);
  GetStrokeRect(rect, data.data(), 2);  // no such stroke: the starting values
  // With no point to take in, the box keeps its starting values and left stays greater than right.
  // An empty character gives the same inverted box, so its width must not be used as if it were
  // real.
  EXPECT_EQ(rect[0], 10000);
  EXPECT_EQ(rect[1], 10000);
  EXPECT_EQ(rect[2], 0);
  EXPECT_EQ(rect[3], 0);

  EXPECT_EQ(GetStrokeNum(data.data(), pairs), 2);
  EXPECT_EQ(GetStrokeNum(data.data(), 4), 1);  // the first four pairs hold one stroke end
  // Stroke 0: |40 - 10| + 1 = 31, |60 - 20| + 1 = 41; stroke 1: 3 and 4.
  EXPECT_EQ(GetMaxStrokeLen(data.data(), pairs), 41);
  // (10, 20) to (52, 8): +42 in x, -12 (0xFFF4) in y.
  EXPECT_EQ(GetStroDelta(data.data(), pairs), 42u | 0xFFF4u << 16);

  const auto empty = character({});
  EXPECT_EQ(GetStroDelta(empty.data(), 1), 0u);
  EXPECT_EQ(GetStrokeNum(empty.data(), 1), 0);
  EXPECT_EQ(GetMaxStrokeLen(empty.data(), 1), 0);
  GetInkAreaRect(rect, empty.data());
  EXPECT_EQ(rect[0], 10000);
  EXPECT_EQ(rect[2], 0);
}

TEST(Geometry, PairCountBoundsEveryRead) {
  // No markers at all: only the pair count says where the data ends (ASan checks the reads).
  const std::vector<MHW_CHAR_POINT> raw = {{10, 10}, {50, 60}, {90, 20}};
  // Strokes are counted by their end markers, so unmarked points give 0 strokes, while the length
  // and travel functions still measure them as one run.
  EXPECT_EQ(GetStrokeNum(raw.data(), 3), 0);
  EXPECT_EQ(GetMaxStrokeLen(raw.data(), 3), 81);  // (10, 10) to (90, 20)
  EXPECT_EQ(GetMaxStrokeLen(raw.data(), 2), 51);  // (10, 10) to (50, 60)
  EXPECT_EQ(GetStroDelta(raw.data(), 3), 80u | 10u << 16);
  EXPECT_EQ(IsDotStroke(raw.data(), 3, 9), 0);
  // The ink above spans 80 x 50 on purpose. For a dot, SymbolCharProc may put in a code that is
  // missing and drop the last one, and the comparison of sorted lists below would then fail.
  Codes codes = {'a', '1', '.', 'c', kEnd};
  const Codes before = codes;
  // The calls share one list, so each filter gets the order left by the one before. The final
  // order is not checked, because it depends on thresholds this plain TEST does not set.
  SymbolCharProc(codes.data(), 5, raw.data(), 3, 0);
  AbcCharProc(codes.data(), 5, raw.data(), 3);
  NumberCharProc(codes.data(), 5, raw.data(), 3);
  PublicPostProc(codes.data(), raw.data(), 3, 5);
  DistinguishEngCharwithBack(codes.data(), raw.data(), 3, 5);
  // Reordering only: the same codes come back.
  Codes sorted = codes;
  Codes sortedBefore = before;
  std::sort(sorted.begin(), sorted.end());
  std::sort(sortedBefore.begin(), sortedBefore.end());
  // Comparing sorted copies accepts any order but catches a code that was lost, doubled or
  // overwritten.
  EXPECT_EQ(sorted, sortedBefore);
}

TEST(IsDotStroke, SmallInkWithinTheLimit) {
  // The box is measured as right - left, without the + 1 that GetMaxStrokeLen adds, so x 10 to 18
  // counts as 8 here and 9 there. The box covers the ink of all strokes, not the distance from
  // first to last point: the fourth row ends 1 away from its start but is 10 wide. Ink without
  // points is not a dot.
  struct Row {
    const char* name;
    Strokes strokes;
    int expected;
  } rows[] = {
      {"a single point", {{{100, 100}}}, 1},
      {"8 wide: below 9", {{{10, 10}, {18, 10}}}, 1},
      {"9 wide: not below 9", {{{10, 10}, {19, 10}}}, 0},
      {"ends together but the box is 10 wide", {{{10, 10}, {20, 15}, {10, 11}}}, 0},
      {"two close strokes", {{{10, 10}}, {{13, 12}}}, 1},
      {"no points", {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto data = character(row.strokes);
    EXPECT_EQ(IsDotStroke(data.data(), static_cast<int>(data.size()), 9), row.expected);
  }
}

// The weight is taken from both end quarters and a clear difference either way gives 1. A plain
// vertical gives 25 x 8 = 200 at each end. The level top of a 7 adds 8 x 101 = 808 to the 200 of
// its slanting leg. The bars mark the limit: a difference of 80 is still even, while 88 is not.
TEST(IsNotEqualYWay, WeighsTopAgainstBottomQuarter) {
  // Rows of a box 0..100: top quarter 0..24, bottom quarter 76..100, 25 rows each. A steep segment
  // adds 8 per row; a level segment 8 (|dx| + 1) on its one row.
  struct Row {
    const char* name;
    Strokes strokes;
    int expected;
  } rows[] = {
      {"a 1: 200 against 200", {{{50, 0}, {50, 100}}}, 0},
      {"a 7: 808 + 200 against 200", {{{0, 0}, {100, 0}, {50, 100}}}, 1},
      {"bar 11 wide: 88 more on top", {{{0, 0}, {0, 100}}, {{0, 0}, {10, 0}}}, 1},
      {"bar 10 wide: 80 more on top", {{{0, 0}, {0, 100}}, {{0, 0}, {9, 0}}}, 0},
      {"bar at the bottom counts too", {{{0, 0}, {0, 100}}, {{0, 100}, {10, 100}}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto data = character(row.strokes);
    int16_t rect[4];
    // The box has to be worked out first, since the quarters are cut from it. It is passed on as
    // two corners, rect for left and top and rect + 2 for right and bottom.
    GetInkAreaRect(rect, data.data());
    EXPECT_EQ(IsNotEqualYWay(data.data(), static_cast<int>(data.size()), rect, rect + 2), row.expected);
  }
}

// Three words with two 16-bit halves, the first-named value in the low half. Width and height are
// plain differences, so 0 to 100 is stored as 100 and not 101. ReSortOrder reads this layout, and
// its test packs the same words by hand, so a change here must be made there too.
TEST(GetStrokeInfo, PacksCountShapeAndTravel) {
  const auto seven = character({{{0, 0}, {100, 0}, {50, 100}}});
  uint32_t info[3];
  GetStrokeInfo(info, seven.data(), static_cast<int>(seven.size()));
  EXPECT_EQ(info[0], 1u | 1u << 16);      // one stroke, top-heavy
  EXPECT_EQ(info[1], 100u | 100u << 16);  // 100 wide, 100 high
  EXPECT_EQ(info[2], 50u | 100u << 16);   // (0, 0) to (50, 100)
}

// The result codes are not in top-to-bottom order: 1 is high, 3 is middle and 2 is low. The high
// test goes first. For 10..40, t = 20 and 10 + 20 = 30 is below 84, giving 1 although the middle
// test (169 >= 20) would hold as well. For 200..250, t = 33 and 250 - 33 = 217 is over 169, giving
// 2.
TEST_F(Filters, SymbolWritePositionByThirds) {
  // Ink from y0 to y1 with t = 2 (y1 - y0) / 3. Windowed: high when y0 + t < 84, middle when
  // 169 >= y1 - t. Full screen: 35 and 219.
  struct Row {
    const char* name;
    int fullScreen;
    int y0, y1;
    int expected;
  } rows[] = {
      {"10..40: 30 < 84", 0, 10, 40, 1},
      {"100..130: 169 >= 110", 0, 100, 130, 3},
      {"200..250: 169 < 217", 0, 200, 250, 2},
      {"0..254: 169 >= 85", 0, 0, 254, 3},
      {"53..98: 83 < 84", 0, 53, 98, 1},
      {"54..99: 84 is not above 84", 0, 54, 99, 3},
      {"169..169: 169 >= 169", 0, 169, 169, 3},
      {"170..170: 169 < 170", 0, 170, 170, 2},
      {"full screen 40..70: 60 >= 35, 219 >= 50", 1, 40, 70, 3},
      {"full screen 10..20: 16 < 35", 1, 10, 20, 1},
      {"full screen 200..250: 219 >= 217", 1, 200, 250, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set for every row because the table mixes both modes. The last row leaves full-screen on,
    // and SetUp clears it for the next fixture test.
    WTSetFullScreen(static_cast<int16_t>(row.fullScreen), nullptr);
    const auto data = character({{{100, row.y0}, {110, row.y1}}});
    EXPECT_EQ(SymbolWritePosition(data.data()), row.expected);
  }
}

TEST(PreCalCandRlt, KeepsCalculatorCodes) {
  struct Row {
    const char* name;
    Codes in;
    Codes out;
    // The number of codes left in front; the slots after them become 0xFFFF, and ends already
    // present in the input are not counted. In {0xF7, /, a, 7, end} the first sign becomes /, the
    // second / goes as a duplicate and a is no calculator code, which leaves / and 7, so 2.
    int kept;
  } rows[] = {
      {"x dropped, the times sign becomes *", {'x', '1', '+', '2', 0xD7}, {'1', '+', '2', '*', kEnd}, 4},
      {"one / for the division signs", {0xF7, '/', 'a', '7', kEnd}, {'/', '7', kEnd, kEnd, kEnd}, 2},
      {"one * for the multiplication signs", {'X', 0xD7, '*', '8', '('}, {'*', '8', '(', kEnd, kEnd}, 3},
      {"gesture 8, plus-minus, point, brackets",
       {kBack, 0xB1, '.', ')', '=', '-'},
       {kBack, 0xB1, '.', ')', '=', '-'},
       6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Codes codes = row.in;
    EXPECT_EQ(PreCalCandRlt(codes.data(), static_cast<int>(codes.size())), row.kept);
    EXPECT_EQ(show(codes), show(row.out));
  }
}

// ---- Filters ----

TEST_F(Filters, SymbolFilteringResult) {
  // The rules run one after another on the same list, so an expected list shows the sum of those
  // that apply. The curled comma fails the flat test, yet its space still moves up: the one-stroke
  // rule brings both codes forward in their existing order, giving comma, space, a. When adding a
  // row, check its box, stroke lengths, stroke count and position against the other rules too, and
  // pick codes they do not touch.
  const std::vector<FilterCase> cases = {
      // "," rule: x travel 60 > 3/4 of 60 wide, y travel 1 < 10/4; then one-stroke codes forward.
      {"comma drawn flat gets the space first",
       {{{100, 120}, {130, 130}, {160, 121}}},
       {',', 'a', kSpace},
       {kSpace, ',', 'a'}},
      {"a curled comma keeps its place",
       {{{100, 100}, {105, 110}, {98, 125}}},
       {',', 'a', kSpace},
       {',', kSpace, 'a'}},
      {"a level line is flat", {{{100, 120}, {160, 120}}}, {',', 'a', kSpace}, {kSpace, ',', 'a'}},
      // Box shape.
      {"a tall box sends flat codes back",
       {{{100, 100}, {102, 130}}},
       {0x2026, 'a', ':'},
       {'a', ':', 0x2026}},
      {"a wide box sends tall codes back",
       {{{100, 100}, {130, 102}}},
       {0x2026, ':', 'a'},
       {0x2026, 'a', ':'}},
      // Largest stroke 6 < 18 brings dot codes forward; 31 leaves them.
      {"short strokes bring dot codes forward",
       {{{100, 110}, {105, 114}}, {{120, 110}, {125, 114}}},
       {'a', 0x3002, 'b'},
       {0x3002, 'a', 'b'}},
      {"longer strokes leave dot codes",
       {{{100, 110}, {130, 114}}, {{140, 110}, {170, 114}}},
       {'a', 0x3002, 'b'},
       {'a', 0x3002, 'b'}},
      // Largest stroke 101 > 45 sends dot codes back; 31 sends upright codes back instead.
      {"a long stroke sends dot codes back",
       {{{120, 60}, {122, 160}}, {{130, 100}, {140, 100}}},
       {0x3002, '(', 'a'},
       {'(', 'a', 0x3002}},
      {"no long stroke sends upright codes back",
       {{{120, 100}, {122, 130}}, {{130, 110}, {140, 110}}},
       {0x3002, '(', 'a'},
       {0x3002, 'a', '('}},
      // Stroke count lists.
      {"one stroke", {{{100, 100}, {100, 120}}}, {'a', '>'}, {'>', 'a'}},
      {"two strokes", {{{100, 100}, {100, 120}}, {{110, 100}, {110, 120}}}, {'a', '?'}, {'?', 'a'}},
      {"three strokes",
       {{{100, 100}, {100, 120}}, {{110, 100}, {110, 120}}, {{120, 100}, {120, 120}}},
       {'a', '#'},
       {'#', 'a'}},
      {"four strokes",
       {{{100, 100}, {100, 120}},
        {{110, 100}, {110, 120}},
        {{120, 100}, {120, 120}},
        {{130, 100}, {130, 120}}},
       {'a', '#'},
       {'#', 'a'}},
      {"five strokes: no list",
       {{{100, 100}, {100, 120}},
        {{110, 100}, {110, 120}},
        {{120, 100}, {120, 120}},
        {{130, 100}, {130, 120}},
        {{140, 100}, {140, 120}}},
       {'a', '#'},
       {'a', '#'}},
      // Position in the area.
      {"high ink sends low codes back",
       {{{100, 10}, {130, 10}}, {{100, 40}, {130, 40}}},
       {'_', 'a'},
       {'a', '_'}},
      {"low ink sends high codes back",
       {{{100, 200}, {130, 200}}, {{100, 240}, {130, 240}}},
       {0x2018, 'a'},
       {'a', 0x2018}},
      {"middle ink: '-' before a leading '_'",
       {{{100, 110}, {130, 110}}, {{100, 140}, {130, 140}}},
       {'_', 'a', '-'},
       {'-', '_', 'a'}},
      {"middle ink: '_' not first",
       {{{100, 110}, {130, 110}}, {{100, 140}, {130, 140}}},
       {'a', '_', '-'},
       {'a', '_', '-'}},
      // ":" rule: h0 40, w0 2: 40 / 3 = 13 > 2 and 40 / (2 + 1) = 13 > 3.
      {"a tall stroke over a dot is no colon",
       {{{100, 100}, {102, 140}}, {{101, 150}, {103, 152}}},
       {':', 'i'},
       {'i', ':'}},
      {"a dot over a tall stroke is no colon",
       {{{101, 90}, {103, 92}}, {{100, 100}, {102, 140}}},
       {':', 'i'},
       {'i', ':'}},
      {"two dots stay a colon", {{{100, 100}, {102, 102}}, {{100, 130}, {102, 132}}}, {':', 'i'}, {':', 'i'}},
      // h1 12, w1 3, h0 2: 12 / 4 = 3 >= 3 and 12 / 3 = 4 >= 4.
      {"second test holds at its bounds",
       {{{100, 110}, {102, 112}}, {{100, 120}, {103, 132}}},
       {':', 'i'},
       {'i', ':'}},
      // h0 12, w0 3, h1 3: 12 / 4 = 3 > 2 but 12 / 4 = 3 is not > 3.
      {"first test is strict", {{{100, 110}, {103, 122}}, {{100, 130}, {102, 133}}}, {':', 'i'}, {':', 'i'}},
  };
  runCases(cases, [](const MHW_CHAR_POINT* d, int pairs, uint16_t* codes, int n) {
    SymbolFilteringResult(d, pairs, codes, n);
  });
}

TEST_F(Filters, SymbolCharProc) {
  // A dot or colon that is missing from the list is put in at the front and the last code falls
  // off, since the length is fixed: {a, b, c} becomes middle dot, a, b. The full stop needs y
  // strictly above 169, so 169 and 170 form the boundary pair.
  const std::vector<FilterCase> cases = {
      {"a dot low in the area is a full stop", {{{120, 200}}}, {'a', 'b', '.'}, {'.', 'a', 'b'}},
      {"a dot higher up is a middle dot, put in when missing",
       {{{120, 100}, {122, 101}}},
       {'a', 'b', 'c'},
       {kMiddleDot, 'a', 'b'}},
      {"a dot at y 169 is not below two thirds", {{{120, 169}}}, {'a', 'b'}, {kMiddleDot, 'a'}},
      {"a dot at y 170 is", {{{120, 170}}}, {'a', 'b'}, {'.', 'a'}},
      {"larger ink sends both dots back",
       {{{100, 100}, {100, 130}}, {{110, 100}, {110, 130}}},
       {'.', 'a', kMiddleDot, 'b'},
       {'a', 'b', '.', kMiddleDot}},
      {"two single points far apart are a colon", {{{100, 100}}, {{100, 140}}}, {'a', 'b'}, {':', 'a'}},
      // One-stroke codes forward, then the line rules: right to left and rising puts 8 first.
      {"line rules run last", {{{150, 110}, {100, 100}}}, {'-', 'a', kBack}, {kBack, '-', 'a'}},
  };
  runCases(cases, [](const MHW_CHAR_POINT* d, int pairs, uint16_t* codes, int n) {
    SymbolCharProc(codes, n, d, pairs, 0);
  });
}

TEST_F(Filters, AcrossCharProc) {
  // Y grows downward, so rising means the last y is smaller than the first. In the first row,
  // leftward travel turns {-, a, 8, /} into {8, /, -, a}, and rising then brings 8 and - forward
  // to give {8, -, /, a}. The first code decides whether the rules run: with a in front the same
  // ink changes nothing, and with e in front it has to go back and up.
  const std::vector<FilterCase> cases = {
      // Leftward: "/" and 8 forward; rising: 8, "-", "_" forward.
      {"leftward, rising", {{{150, 110}, {100, 100}}}, {'-', 'a', kBack, '/'}, {kBack, '-', '/', 'a'}},
      {"leftward, falling", {{{150, 100}, {100, 110}}}, {'-', 'a', kBack, '/'}, {kBack, '/', '-', 'a'}},
      {"rightward, rising", {{{100, 110}, {150, 100}}}, {'-', 'a', kBack, '/'}, {'-', kBack, 'a', '/'}},
      {"rightward, falling", {{{100, 100}, {150, 110}}}, {'-', 'a', kBack, '/'}, {'-', kBack, '/', 'a'}},
      {"another first code", {{{150, 110}, {100, 100}}}, {'a', kBack, '-'}, {'a', kBack, '-'}},
      {"e drawn back and up", {{{150, 110}, {100, 100}}}, {'e', 'a', kBack}, {kBack, 'e', 'a'}},
      {"e drawn back and down", {{{150, 100}, {100, 110}}}, {'e', 'a', kBack}, {'e', 'a', kBack}},
      {"comma drawn back and up", {{{150, 110}, {100, 100}}}, {',', kBack}, {kBack, ','}},
  };
  runCases(cases, [](const MHW_CHAR_POINT* d, int pairs, uint16_t* codes, int n) {
    AcrossCharProc(codes, n, d, pairs);
  });
}

// Height is bottom - top, so 50..151 is 101 and just under the lower limit; heights 102 to 168
// leave the case order alone. Stroke length adds 1, so y 100 to 126 is 27, right at the limit: {o,
// B, a} first loses o to the back, giving {B, a, o}, then B, giving {a, o, B}. The stroke rows
// list no letter in both cases, which keeps the case rule out of their results.
TEST_F(Filters, AbcCharProc) {
  // Case limits: round(0.4 x 254) = 102, round(0.66 x 254) = 168. Tall letters go back when the
  // largest stroke is at most 27 (1.5 x 18).
  const std::vector<FilterCase> cases = {
      {"one-stroke n drawn flat gets the space first",
       {{{50, 120}, {90, 128}, {130, 121}}},
       {'n', 'h', kSpace},
       {kSpace, 'n', 'h'}},
      {"one-stroke A drawn flat too",
       {{{50, 120}, {90, 128}, {130, 121}}},
       {'A', 'n', kSpace},
       {kSpace, 'A', 'n'}},
      {"a steep n keeps its place", {{{100, 100}, {110, 140}}}, {'n', 'h', kSpace}, {'n', 'h', kSpace}},
      {"height 101: lower case first", {{{100, 50}, {140, 151}}}, {'X', 'a', 'x'}, {'x', 'a', 'X'}},
      {"height 102: order kept", {{{100, 50}, {140, 152}}}, {'X', 'a', 'x'}, {'X', 'a', 'x'}},
      {"height 168: order kept", {{{100, 50}, {140, 218}}}, {'x', 'a', 'X'}, {'x', 'a', 'X'}},
      {"height 169: upper case first", {{{100, 50}, {140, 219}}}, {'x', 'a', 'X'}, {'X', 'a', 'x'}},
      {"stroke 11 brings round letters forward", {{{100, 100}, {110, 110}}}, {'l', 'o'}, {'o', 'l'}},
      {"stroke 27 sends o and tall letters back",
       {{{100, 100}, {100, 126}}},
       {'o', 'B', 'a'},
       {'a', 'o', 'B'}},
      {"stroke 28 sends only o back", {{{100, 100}, {100, 127}}}, {'o', 'B', 'a'}, {'B', 'a', 'o'}},
      {"two strokes", {{{100, 100}, {100, 140}}, {{110, 100}, {110, 140}}}, {'c', 'f'}, {'f', 'c'}},
      {"three strokes",
       {{{100, 100}, {100, 140}}, {{110, 100}, {110, 140}}, {{120, 100}, {120, 140}}},
       {'c', 'E'},
       {'E', 'c'}},
      {"look-alike rules run last: one-stroke t",
       {{{100, 100}, {100, 140}}},
       {'t', 'a', '6'},
       {'6', 't', 'a'}},
  };
  runCases(cases, [](const MHW_CHAR_POINT* d, int pairs, uint16_t* codes, int n) {
    AbcCharProc(codes, n, d, pairs);
  });
}

TEST_F(Filters, ConfuseAbcProc) {
  // A one-stroke z in the box 100..130 by 80..110, shared by three rows that differ in the extra
  // dot: above it at y 60, below it at y 130, or absent. Moving this shape can put a dot on the
  // wrong side of it.
  const Stroke zBody = {{100, 80}, {130, 80}, {100, 110}, {130, 110}};
  // The leading code picks the look-alike rule, so each row starts with the letter under test. For
  // v, U and w the end must lie more than the short stroke of 18 below the start: 19 moves the
  // letter back and 18 does not. The two narrow C rows use the same points in opposite order,
  // which shows that the direction of writing counts and not just the shape.
  const std::vector<FilterCase> cases = {
      // End (122, 102) within sqrt(8) of the start: 3 x 2.8 < 18.
      {"c closing on its start is an o",
       {{{120, 100}, {100, 110}, {110, 130}, {130, 125}, {122, 102}}},
       {'c', 'a', 'o'},
       {'o', 'c', 'a'}},
      // Nearest early point to the end (130, 140) is (100, 120): 3 x 36 > 18.
      {"an open c stays",
       {{{130, 100}, {105, 105}, {100, 120}, {105, 135}, {130, 140}}},
       {'c', 'a', 'o'},
       {'c', 'a', 'o'}},
      {"one-stroke t", {{{100, 100}, {100, 140}}}, {'t', 'a', '6', 'l'}, {'6', 'l', 't', 'a'}},
      {"two-stroke t stays",
       {{{100, 100}, {100, 140}}, {{90, 110}, {120, 110}}},
       {'t', 'a', '6', 'l'},
       {'t', 'a', '6', 'l'}},
      {"v ending 40 below its start", {{{100, 100}, {110, 130}, {120, 140}}}, {'v', 'l'}, {'l', 'v'}},
      {"v ending 18 below stays", {{{100, 100}, {110, 130}, {120, 118}}}, {'v', 'l'}, {'v', 'l'}},
      {"U ending 19 below", {{{100, 100}, {110, 130}, {120, 119}}}, {'U', 'l'}, {'l', 'U'}},
      {"w ending below",
       {{{100, 100}, {110, 130}, {120, 110}, {130, 130}, {140, 140}}},
       {'w', 'u'},
       {'u', 'w'}},
      {"w ending level stays",
       {{{100, 100}, {110, 130}, {120, 110}, {130, 130}, {140, 100}}},
       {'w', 'u'},
       {'w', 'u'}},
      {"z with a dot on top is an i", {{{110, 60}, {112, 61}}, zBody}, {'z', 'i'}, {'i', 'z'}},
      {"z with a dot below stays", {zBody, {{110, 130}, {112, 131}}}, {'z', 'i'}, {'z', 'i'}},
      {"one-stroke z stays", {zBody}, {'z', 'i'}, {'z', 'i'}},
      {"i without a dot is a t", {{{100, 100}, {100, 140}}}, {'i', 't'}, {'t', 'i'}},
      {"i with its dot stays", {{{100, 80}, {101, 81}}, {{100, 100}, {100, 140}}}, {'i', 't'}, {'i', 't'}},
      {"e 50 high, 4 wide", {{{100, 100}, {104, 130}, {102, 150}}}, {'e', 'l'}, {'l', 'e'}},
      {"a round e stays", {{{100, 100}, {120, 110}, {105, 120}}}, {'e', 'l'}, {'e', 'l'}},
      {"narrow C from the top", {{{110, 100}, {100, 125}, {110, 150}}}, {'C', 'l'}, {'l', 'C'}},
      {"narrow C from the bottom stays", {{{110, 150}, {100, 125}, {110, 100}}}, {'C', 'l'}, {'C', 'l'}},
  };
  runCases(cases, [](const MHW_CHAR_POINT* d, int pairs, uint16_t* codes, int n) {
    ConfuseAbcProc(codes, n, d, pairs);
  });
}

TEST_F(Filters, NumberCharProc) {
  // Lengths again include the + 1: 11 is short, 101 is beyond the long stroke of 45, and 31 lies
  // between and changes nothing. The last two rows also have a stroke of 101, which would send 0
  // and 8 back, so their lists leave those digits out and show the rule for 1 alone.
  const std::vector<FilterCase> cases = {
      {"stroke 11 brings 8 and 0 forward", {{{100, 100}, {110, 110}}}, {'1', '0', '8'}, {'0', '8', '1'}},
      {"stroke 101 sends them back", {{{100, 50}, {100, 150}}}, {'0', '8', '1'}, {'1', '0', '8'}},
      {"stroke 31 leaves them", {{{100, 100}, {100, 130}}}, {'0', '1'}, {'0', '1'}},
      {"two strokes bring 4, 5, 7 forward",
       {{{100, 100}, {100, 130}}, {{110, 100}, {110, 130}}},
       {'1', '7', '4'},
       {'7', '4', '1'}},
      {"a 1 heavy on top brings 7 and 6 forward",
       {{{0, 0}, {100, 0}, {50, 100}}},
       {'1', '2', '7', '6'},
       {'7', '6', '1', '2'}},
      {"an even 1 stays", {{{100, 50}, {100, 150}}}, {'1', '2', '7', '6'}, {'1', '2', '7', '6'}},
  };
  runCases(cases, [](const MHW_CHAR_POINT* d, int pairs, uint16_t* codes, int n) {
    NumberCharProc(codes, n, d, pairs);
  });
}

TEST(ReSortOrder, CalculatorRulesFromStrokeInfo) {
  // Negative travel goes through uint16_t before it is widened. -11 then becomes 0xFFF5 in the low
  // half; widened directly it would be 0xFFFFFFF5, and its upper bits would overwrite dy.
  const auto info = [](int strokes, int uneven, int w, int h, int dx, int dy) {
    return std::vector<uint32_t>{static_cast<uint32_t>(strokes) | static_cast<uint32_t>(uneven) << 16,
                                 static_cast<uint32_t>(w) | static_cast<uint32_t>(h) << 16,
                                 static_cast<uint16_t>(dx) | static_cast<uint32_t>(static_cast<uint16_t>(dy))
                                                                 << 16};
  };
  // ReSortOrder sees these three words and no ink, so the numbers need not describe a drawable
  // character. In the first row the erase gesture is put in at the front and the 0 falls off the
  // end. The two / rows bracket the ratio limit: 26 high by 10 wide moves it back, 25 by 10 does
  // not.
  struct Row {
    const char* name;
    std::vector<uint32_t> info;
    Codes in;
    Codes out;
  } rows[] = {
      {"flat, x travel -11: erase gesture first",
       info(1, 0, 100, 20, -11, 0),
       {'-', '=', '0'},
       {kBack, '-', '='}},
      // -10 is not enough; one stroke sends "=" back; travel 10 < 25 and 0 < 5 brings "0" forward.
      {"x travel -10", info(1, 0, 100, 20, -10, 0), {'-', '=', '0'}, {'0', '-', '='}},
      {"two strokes", info(2, 0, 50, 50, 40, 40), {'a', '+', '='}, {'+', '=', 'a'}},
      {"three strokes", info(3, 0, 50, 50, 40, 40), {'=', '*'}, {'*', '='}},
      {"travel 60 > 55 sends 0 and 8 back", info(1, 0, 80, 80, 60, 0), {'0', '8', '3'}, {'3', '0', '8'}},
      {"travel 60 within half of 200 wide", info(1, 0, 200, 50, 60, 0), {'0', '8', '3'}, {'0', '8', '3'}},
      {"a 1 heavy at one end", info(1, 1, 50, 100, 0, 100), {'1', '7', '6'}, {'7', '6', '1'}},
      {"an even 1", info(1, 0, 50, 100, 0, 100), {'1', '7', '6'}, {'1', '7', '6'}},
      {"a / 2.6 times as high as wide", info(1, 0, 10, 26, -10, 25), {'/', '1'}, {'1', '/'}},
      {"a / 2.5 times as high as wide", info(1, 0, 10, 25, -10, 25), {'/', '1'}, {'/', '1'}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    ReSortOrder(row.in.data(), static_cast<int>(row.in.size()), row.info.data());
    EXPECT_EQ(show(row.in), show(row.out));
  }
}

TEST_F(Filters, CalFilteringResult) {
  struct Row {
    const char* name;
    Strokes strokes;
    Codes in;
    Codes out;
    // Traced for the second row: sending = and 0xF7 back gives 1, x, 2, 3, 4, =, 0xF7. The first
    // five are 1, x, 2, 3, 4, the x is dropped, and 4 codes remain with the other three slots set
    // to the end value. In the dot row the point goes in front and pushes out the 2, then a is
    // dropped, leaving 2.
    int kept;
  } rows[] = {
      // 3 x 2 box, below the dot size 9 both ways.
      {"a dot is a point", {{{100, 100}, {103, 102}}}, {'a', '1', '2'}, {'.', '1', kEnd}, 2},
      // One stroke sends "=" and the division sign back; then the first five are filtered.
      {"a stroke keeps the first five calculator codes",
       {{{100, 60}, {100, 160}}},
       {'=', '1', 'x', '2', 0xF7, '3', '4'},
       {'1', '2', '3', '4', kEnd, kEnd, kEnd},
       4},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto data = character(row.strokes);
    EXPECT_EQ(CalFilteringResult(data.data(), static_cast<int>(data.size()), row.in.data(),
                                 static_cast<int>(row.in.size())),
              row.kept);
    EXPECT_EQ(show(row.in), show(row.out));
  }
}

TEST(PinyinFilteringResult, FoldsMarksThenPromotesPinyin) {
  // The acute mark is folded into / before duplicates are removed, so the earlier of the two
  // positions survives. The resulting mark then moves forward together with the letters: {., 1,
  // middle dot, x} becomes {middle dot, 1, x} and then {middle dot, x, 1}, with the freed slot set
  // to the end value.
  constexpr uint16_t kAcute = 0x2CA;
  struct Row {
    const char* name;
    Codes in;
    Codes out;
  } rows[] = {
      {"acute becomes / and the other / goes", {kAcute, 'a', '/', 'b'}, {'/', 'a', 'b', kEnd}},
      {"the earlier / is kept", {'1', '/', kAcute}, {'/', '1', kEnd}},
      {". becomes the middle dot", {'.', '1', kMiddleDot, 'x'}, {kMiddleDot, 'x', '1', kEnd}},
      {"no marks: letters forward", {'1', 'a', '2'}, {'a', '1', '2'}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Null ink with 0 pairs is accepted: the result rests on the code list.
    PinyinFilteringResult(nullptr, 0, row.in.data(), static_cast<int>(row.in.size()));
    EXPECT_EQ(show(row.in), show(row.out));
  }
}

TEST(ReorderResByT9Lib, AllowedCodesForwardUnlessFirstIsAllowed) {
  // This list has no closing 0, unlike those for MakeArrange; its length is passed separately. The
  // codes brought forward keep the candidates' order, so c stays ahead of b. If the first
  // candidate is already allowed, the rest is left alone: in {b, a, c} the c does not move past a.
  const uint16_t allowed[] = {'b', 'c'};
  struct Row {
    const char* name;
    Codes in;
    Codes out;
  } rows[] = {
      {"allowed codes forward in their order", {'a', 'c', 'b', 'd'}, {'c', 'b', 'a', 'd'}},
      {"first already allowed", {'b', 'a', 'c'}, {'b', 'a', 'c'}},
      {"none allowed", {'a', 'd'}, {'a', 'd'}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    ReorderResByT9Lib(row.in.data(), static_cast<int>(row.in.size()), allowed, 2);
    EXPECT_EQ(show(row.in), show(row.out));
  }
}

TEST_F(Filters, PublicPostProc) {
  // A stem from y 100 to 150 and a last bar at the given height.
  const auto withBarAt = [](int y) { return Strokes{{{100, 100}, {100, 150}}, {{90, y}, {110, y}}}; };
  // The two lists are swaps of each other: 0x5E72 trades places with 0x4E8E, and T with 0x4E01. At
  // 3 or more above the bottom the first becomes the second, at the bottom the second becomes the
  // first, and at 2 neither changes. A lone member of the pair is left in place.
  const Codes ganFirst = {0x5E72, 'T', 0x4E8E, 0x4E01};
  const Codes yuFirst = {0x4E8E, 0x4E01, 0x5E72, 'T'};
  const std::vector<FilterCase> cases = {
      {"last point 20 above the bottom", withBarAt(130), ganFirst, yuFirst},
      {"3 above", withBarAt(147), ganFirst, yuFirst},
      {"2 above: no change", withBarAt(148), ganFirst, ganFirst},
      {"2 above: no change either way", withBarAt(148), yuFirst, yuFirst},
      {"at the bottom", withBarAt(150), yuFirst, ganFirst},
      {"only one of the pair", withBarAt(130), {0x5E72, 'a'}, {0x5E72, 'a'}},
  };
  runCases(cases, [](const MHW_CHAR_POINT* d, int pairs, uint16_t* codes, int n) {
    PublicPostProc(codes, d, pairs, n);
  });
}

TEST_F(Filters, DistinguishEngCharwithBack) {
  // One stroke must run right to left without turning back: the third row ends far to the left,
  // but its single step from 150 to 155 is enough to rule it out. Flat ink brings 13 and 8 forward
  // past a, while steep ink does so when the list starts with x or e and leaves a in front. Pure
  // vertical travel does not count as leftward.
  const std::vector<FilterCase> cases = {
      {"flat and right to left",
       {{{150, 100}, {120, 102}, {100, 101}}},
       {'a', kReturn, kBack},
       {kReturn, kBack, 'a'}},
      {"flat and left to right",
       {{{100, 100}, {120, 102}, {150, 101}}},
       {'a', kReturn, kBack},
       {'a', kReturn, kBack}},
      {"a step to the right",
       {{{150, 100}, {155, 101}, {100, 100}}},
       {'a', kReturn, kBack},
       {'a', kReturn, kBack}},
      {"steep, first a", {{{150, 100}, {140, 160}}}, {'a', kBack}, {'a', kBack}},
      {"steep, first x", {{{150, 100}, {140, 160}}}, {'x', kBack}, {kBack, 'x'}},
      {"steep, first e", {{{150, 100}, {140, 160}}}, {'e', kReturn}, {kReturn, 'e'}},
      {"straight down is not right to left", {{{100, 100}, {100, 150}}}, {'x', kBack}, {'x', kBack}},
      {"two strokes", {{{150, 100}, {100, 101}}, {{150, 120}, {100, 121}}}, {'a', kBack}, {'a', kBack}},
  };
  runCases(cases, [](const MHW_CHAR_POINT* d, int pairs, uint16_t* codes, int n) {
    DistinguishEngCharwithBack(codes, d, pairs, n);
  });
}

TEST_F(Filters, EmptyCharacterLeavesListsAlone) {
  const auto empty = character({});
  // The codes are ones the rules above do move, such as the space, 8 and the full stop, so a rule
  // firing on absent ink would disturb this order. The filters run in turn on one list, which has
  // to come through all of them unchanged.
  const Codes before = {'.', 'a', kSpace, kBack};
  Codes codes = before;
  const int n = static_cast<int>(codes.size());
  SymbolFilteringResult(empty.data(), 1, codes.data(), n);
  SymbolCharProc(codes.data(), n, empty.data(), 1, 0);
  AcrossCharProc(codes.data(), n, empty.data(), 1);
  AbcCharProc(codes.data(), n, empty.data(), 1);
  NumberCharProc(codes.data(), n, empty.data(), 1);
  PublicPostProc(codes.data(), empty.data(), 1, n);
  DistinguishEngCharwithBack(codes.data(), empty.data(), 1, n);
  EXPECT_EQ(show(codes), show(before));
}

}  // namespace
