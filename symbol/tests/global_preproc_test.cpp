// Stroke preprocessing on hand-made ink and profiles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "symbol/hwr/global_preproc.h"
#include "symbol/hwr/last_error.h"

namespace {

using HWR::GlobalPreproc;
// (M, 0) closes a stroke and (M, M) closes the ink. Both are pairs like any point, so the pair
// counts passed below include them.
constexpr unsigned short M = 0xFFFF;

TEST(GlobalPreprocTest, ResizePntDataShiftsSmallInkAndScalesLargeInk) {
  struct Row {
    const char* name;
    std::vector<unsigned short> ink;
    std::vector<unsigned char> expected;
  };
  const Row rows[] = {
      // A box of 20 units: moved to the origin only; the stroke end becomes (255, 0).
      {"shift", {10, 20, 30, 40, M, 0, 15, 25}, {0, 0, 20, 20, 255, 0, 5, 5, 255, 255}},
      // A box of 1000 units: scaled by 254 / 1000 after the shift.
      {"scale", {100, 100, 1100, 600, M, 0, 600, 100}, {0, 0, 254, 127, 255, 0, 127, 0, 255, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Prefilled with a byte that no expected row holds, so an output byte left unwritten fails the
    // comparison.
    std::vector<unsigned char> out(row.expected.size(), 0xAA);
    int outCount = 0;
    const short count = static_cast<short>(row.ink.size() / 2);
    ASSERT_EQ(GlobalPreproc::ResizePntData(row.ink.data(), count, out.data(), &outCount), 0);
    EXPECT_EQ(out, row.expected);
    // The output has one pair more than the input, the closing (255, 255): four pairs in give five
    // out, so a caller's buffer needs 2 * (count + 1) bytes.
    EXPECT_EQ(outCount, count + 1);
  }
  unsigned char out[4];
  int outCount = 0;
  const unsigned short one[] = {1, 1};
  EXPECT_EQ(GlobalPreproc::ResizePntData(one, 0, out, &outCount), -1);
  EXPECT_STREQ(HWR::LastError::GetErrorFunctionName(), "lobalPreproc::ResizePntData");
  EXPECT_EQ(GlobalPreproc::ResizePntData(nullptr, 1, out, &outCount), -1);
}

TEST(GlobalPreprocTest, ModifyBoundaryTrimsThinRunsShorterThanAnEighth) {
  // Plan: a thin run of r entries at an end of a range of n is cut when 8 r < n, so a run of exactly
  // an eighth stays. Rows use the row profiles; the column range is fully wide and must not move.
  struct Row {
    const char* name;
    int n, leadingThin, trailingThin;
    // Both ends are inclusive indices, so an untouched range of n entries reads 0 and n - 1.
    int expectFirst, expectLast;
  };
  // For n = 17 and a leading run of 2, 16 < 17 moves the first row to 2; for n = 16 the same run
  // stays. In the row with both ends, 4 and 1 thin entries together would be exactly an eighth of
  // 40, yet both go, so each end is judged by its own run.
  const Row rows[] = {
      {"leading run of exactly an eighth stays", 16, 2, 0, 0, 15},
      {"leading run below an eighth is cut", 17, 2, 0, 2, 16},
      {"trailing run of exactly an eighth stays", 24, 0, 3, 0, 23},
      {"trailing run below an eighth is cut", 25, 0, 3, 0, 21},
      {"both ends", 40, 4, 1, 4, 38},
      {"all thin: nothing moves", 8, 8, 8, 0, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    unsigned char left[64], right[64], top[64], bottom[64];
    std::memset(top, 10, sizeof top);
    std::memset(bottom, 50, sizeof bottom);
    for (int i = 0; i < 64; ++i) {
      // Entries from n on count as thin too, in each row. They lie outside the range passed in, so
      // they must not influence the trailing run.
      const bool thin = i < row.leadingThin || i >= row.n - row.trailingThin;
      left[i] = 20;
      right[i] = thin ? 21 : 40;  // near + 1 >= far
    }
    unsigned short firstCol = 5, lastCol = 30, firstRow = 0, lastRow = static_cast<unsigned short>(row.n - 1);
    GlobalPreproc::ModifyBoundary(left, right, top, bottom, &firstCol, &lastCol, &firstRow, &lastRow);
    EXPECT_EQ(firstRow, row.expectFirst);
    EXPECT_EQ(lastRow, row.expectLast);
    EXPECT_EQ(firstCol, 5);
    EXPECT_EQ(lastCol, 30);
  }
}

TEST(GlobalPreprocTest, ModifyBoundary2BlanksNarrowRunsBesideEmptyEntries) {
  //                        0   1   2   3    4   5   6   7
  unsigned char nearP[8] = {10, 10, 10, 255, 10, 10, 10, 10};
  // A width is far - near + 1, so 10 and 11 make 2. Entry 3 is empty by its near value of 255,
  // although its far value is 0.
  unsigned char farP[8] = {30, 11, 12, 0, 11, 10, 30, 11};
  // Widths: 21, 2, 3, empty, 2, 1, 21, 2. Before the empty entry, entry 2 is 3 wide: nothing goes.
  // After it, entries 4 and 5 (2 and 1 wide) go; entry 6 stops the run.
  GlobalPreproc::ModifyBoundary2(nearP, farP, 0, 7);
  // Entries 1 and 7 are only 2 wide but survive: entry 2 stops the run going back from the gap
  // before it reaches entry 1, and entry 7 ends the range with no empty entry beside it. The empty
  // entry itself comes back as 255 on both sides.
  const unsigned char expectNear[8] = {10, 10, 10, 255, 255, 255, 10, 10};
  const unsigned char expectFar[8] = {30, 11, 12, 255, 255, 255, 30, 11};
  EXPECT_EQ(0, std::memcmp(nearP, expectNear, 8));
  EXPECT_EQ(0, std::memcmp(farP, expectFar, 8));
}

// Profile values from index 0, the rest empty.
std::vector<unsigned char> profile(std::vector<int> values) {
  // 255 marks an empty entry. The loop below has no bound check, so a list may hold at most 64
  // values.
  std::vector<unsigned char> p(64, 255);
  for (std::size_t i = 0; i < values.size(); ++i) p[i] = static_cast<unsigned char>(values[i]);
  return p;
}

TEST(GlobalPreprocTest, IsBoundarySmoothExCountsTurnsGapsAndDropsSmallSwings) {
  struct Row {
    const char* name;
    std::vector<int> values;
    int minima, maxima, gaps;
  };
  // In the first row the middle 10 is the minimum and the two 30s are the maxima. A gap counts
  // once however many empty entries it has, and it does not break the curve: in the third row the
  // 30s on either side of it form a single maximum, which gives 3 maxima and not 4.
  const Row rows[] = {
      // The range's own ends never count as turning points.
      {"two humps", {10, 30, 10, 30, 10}, 1, 2, 0},
      {"one hump with a dip of 1 (threshold 2)", {10, 30, 29, 30, 10}, 0, 1, 0},
      {"three humps split by a gap", {10, 30, 10, 30, 255, 255, 30, 10, 30, 10}, 2, 3, 1},
      {"two gaps", {10, 20, 255, 20, 255, 255, 20, 10}, 0, 1, 2},
      {"empty ends are gaps, not values", {255, 10, 30, 10, 255}, 0, 1, 2},
      {"all empty", {255, 255}, 0, 0, 1},
      {"flat", {20, 20, 20, 20}, 0, 0, 0},
      {"one entry", {20}, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<unsigned char> p = profile(row.values);
    // Starting at -1 shows that each count is written even when the result is 0, as for the flat
    // and one-entry rows.
    int minima = -1, maxima = -1, gaps = -1;
    EXPECT_EQ(GlobalPreproc::IsBoundarySmoothEx(p.data(), 0, static_cast<unsigned short>(row.values.size() - 1),
                                                &minima, &maxima, &gaps),
              1);
    EXPECT_EQ(minima, row.minima);
    EXPECT_EQ(maxima, row.maxima);
    EXPECT_EQ(gaps, row.gaps);
  }
}

TEST(GlobalPreprocTest, IsBoundarySmoothFromTheSidesWaveCounts) {
  // Left and top profiles carry maxima and gaps, bottom minima; right stays flat. Widths stay above
  // 2 so that the blanking around gaps removes nothing. S = left maxima + gaps + top maxima + gaps +
  // bottom minima + right minima.
  const std::vector<int> threeHumpsAndGap = {10, 30, 10, 30, 255, 255, 30, 10, 30, 10};   // 3 maxima, 1 gap
  const std::vector<int> threeHumps = {10, 30, 10, 30, 10, 30, 10, 10, 10, 10};            // 3 maxima
  const std::vector<int> fourHumpsAndGap = {10, 30, 10, 30, 255, 30, 10, 30, 10, 30, 10};   // 4 maxima, 1 gap
  // Eleven entries, as long as the longest profile below. A shorter one would leave empty entries
  // inside the range and add gaps to the sum.
  const std::vector<int> flat(11, 60);
  const std::vector<int> twoDips = {60, 40, 60, 40, 60, 60, 60, 60, 60, 60};               // 2 minima
  struct Row {
    const char* name;
    std::vector<int> left, top, bottom;
    int wave, expected;
  };
  // S = 6 stays 0 even with a wave of 9. S = 8 is 3 + 1 from the left and 3 + 1 from the top, and
  // only the wave of 3 tips it to 1. With the two dips S = 10 and needs no wave. The last row also
  // has S = 8 with no wave, but its top side alone gives 4 + 1 = 5, which is enough.
  const Row rows[] = {
      {"S = 6", threeHumps, threeHumps, flat, 9, 0},
      {"S = 8, wave 2", threeHumpsAndGap, threeHumpsAndGap, flat, 2, 0},
      {"S = 8, wave 3", threeHumpsAndGap, threeHumpsAndGap, flat, 3, 1},
      {"S = 10", threeHumpsAndGap, threeHumpsAndGap, twoDips, 0, 1},
      {"top side of 5", threeHumps, fourHumpsAndGap, flat, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Built anew for each row, so that nothing a call blanks in these arrays can carry over into
    // the next row.
    std::vector<unsigned char> left = profile(row.left), right = profile(flat), top = profile(row.top),
                               bottom = profile(row.bottom);
    const auto rowsLast = static_cast<unsigned short>(row.left.size() - 1);
    const auto colsLast = static_cast<unsigned short>(row.top.size() - 1);
    // The column range comes before the row range. Left and right are indexed by row and top and
    // bottom by column, so swapping the two would go unnoticed wherever both have the same length.
    EXPECT_EQ(GlobalPreproc::IsBoundarySmooth(left.data(), right.data(), top.data(), bottom.data(), 0, colsLast, 0,
                                              rowsLast, row.wave),
              row.expected);
  }
}

TEST(GlobalPreprocTest, CheckDot) {
  struct Row {
    const char* name;
    short code;
    unsigned short flags;
    std::vector<unsigned short> ink;
    // A character code (46 full stop, 58 colon, 45 hyphen, 8230 ellipsis), 0xFFFF for no
    // character, or 0 when the check leaves the ink undecided.
    unsigned short expected;
  };
  const unsigned short size = 100;
  const std::vector<unsigned short> colon = {50, 10, M, 0, 51, 60, M, 0};
  // Three dots from left to right at nearly one height. The last row below swaps the first two,
  // which is enough to lose the ellipsis.
  const std::vector<unsigned short> ellipsis = {10, 50, M, 0, 30, 50, M, 0, 50, 51, M, 0, M, M};
  // The same ink can give all three kinds of answer: the ellipsis dots yield 8230 for code 1 with
  // flag 16, 0xFFFF for code 84 and 0 for code 65.
  const Row rows[] = {
      {"single point, flag 8", 0, 8, {5, 5, M, 0}, 46},
      {"single point and ink end, flag 8", 0, 8, {5, 5, M, 0, M, M}, 46},
      {"colon, flag 8", 0, 8, colon, 58},
      {"colon without flag 8 is no character", 0, 0, colon, 0xFFFF},
      {"flat stroke, flag 8", 0, 8, {10, 50, 40, 52, 70, 51, M, 0}, 45},
      {"nothing, flag 8", 0, 8, {}, 45},
      {"nothing", 0, 0, {}, 0xFFFF},
      {"upright stroke, flag 8: no decision", 0, 8, {10, 10, 11, 30, M, 0}, 0},
      {"tiny single stroke", 0, 0, {10, 10, 12, 11, M, 0}, 0xFFFF},
      {"ellipsis asked for with flag 16", 1, 16, ellipsis, 8230},
      {"ellipsis for code 84", 84, 0, ellipsis, 0xFFFF},
      {"ellipsis for another code", 65, 16, ellipsis, 0},
      {"dots out of order are no ellipsis", 1, 16, {30, 50, M, 0, 10, 50, M, 0, 50, 51, M, 0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GlobalPreproc::CheckDot(row.code, row.flags, row.ink.data(),
                                      static_cast<unsigned short>(row.ink.size() / 2), size),
              row.expected);
  }
}

TEST(GlobalPreprocTest, GetStroStruInfo) {
  const unsigned short ink[] = {10, 20, 30, 5, M, 0, 7, 8, M, 0, M, M};
  HWR::stCursiveStrokeHcr s[2];
  int count = 0;
  ASSERT_EQ(GlobalPreproc::GetStroStruInfo(ink, 0, s, &count), 0);
  ASSERT_EQ(count, 2);
  // The box comes from all points and not from the stroke's ends in order: the smallest y, 5,
  // belongs to the second point.
  EXPECT_EQ(s[0].minX, 10); EXPECT_EQ(s[0].maxX, 30); EXPECT_EQ(s[0].minY, 5); EXPECT_EQ(s[0].maxY, 20);
  EXPECT_EQ(s[0].pointCount, 2); EXPECT_EQ(s[0].firstPair, 0);
  EXPECT_EQ(s[1].minX, 7); EXPECT_EQ(s[1].maxY, 8); EXPECT_EQ(s[1].pointCount, 1);
  // firstPair counts pairs, not values. Stroke 0 takes two points and its end pair, so stroke 1
  // starts at pair 3.
  EXPECT_EQ(s[1].strokeIndex, 1); EXPECT_EQ(s[1].strokeIndex2, 1); EXPECT_EQ(s[1].firstPair, 3);

  // 2049 one-point strokes: the last one no longer fits.
  std::vector<unsigned short> many;
  for (int i = 0; i < 2049; ++i) many.insert(many.end(), {1, 1, M, 0});
  many.insert(many.end(), {M, M});
  std::vector<HWR::stCursiveStrokeHcr> out(GlobalPreproc::kMaxStrokes);
  EXPECT_EQ(GlobalPreproc::GetStroStruInfo(many.data(), 0, out.data(), &count), 1);
  // On overflow the count still includes the stroke that was not stored, so it exceeds the array.
  // A caller must check the return value before using it as a bound.
  EXPECT_EQ(count, 2049);
  EXPECT_STREQ(HWR::LastError::GetErrorFunctionName(), "GlobalPreproc::GetStroStruInfo");
  EXPECT_EQ(out[2047].firstPair, 2047 * 2);
}

// Appends a stroke of the given points and its end pair.
void addStroke(std::vector<unsigned short>& ink, std::vector<unsigned short> points) {
  ink.insert(ink.end(), points.begin(), points.end());
  ink.insert(ink.end(), {M, 0});
}

TEST(GlobalPreprocTest, RemoveNPointCutsNoiseBesideAWord) {
  // A word of four strokes 40 high, a speck far above it before, a single-point speck above it in the
  // middle, and a speck far to the right after it.
  std::vector<unsigned short> word;
  addStroke(word, {100, 100, 120, 140, 130, 100});
  addStroke(word, {140, 100, 160, 140});
  addStroke(word, {180, 100, 200, 140});
  addStroke(word, {220, 100, 250, 140});
  std::vector<unsigned short> ink;
  addStroke(ink, {10, 10, 12, 12});
  // Stroke 1 takes 8 values and stroke 2 takes 6, end pairs included, so the word is split after
  // 14 values.
  ink.insert(ink.end(), word.begin(), word.begin() + 14);  // strokes 1 and 2
  addStroke(ink, {175, 20});
  ink.insert(ink.end(), word.begin() + 14, word.end());    // strokes 3 and 4
  // Level with the word but 350 units right of its last point, so only the horizontal distance
  // sets it apart.
  addStroke(ink, {600, 120, 602, 122});
  ink.insert(ink.end(), {M, M});
  const int pairs = static_cast<int>(ink.size() / 2);
  unsigned short start = 0, pairCount = 0;
  // The result is the number of strokes removed. The ink is edited in place: the leading speck is
  // skipped by moving the start, while the middle one is closed up so that the word becomes
  // contiguous.
  EXPECT_EQ(GlobalPreproc::RemoveNPoint(ink.data(), pairs, &start, &pairCount, 100, 65), 3);
  EXPECT_EQ(start, 6) << "the leading speck (two points and its end) is cut off";
  std::vector<unsigned short> expected = word;
  expected.insert(expected.end(), {M, M});
  // Asserted, not merely expected, because the next line uses pairCount to build its range. The
  // start is an index of values while pairCount counts pairs, hence the factor 2 on the count
  // alone.
  ASSERT_EQ(pairCount, expected.size() / 2);
  EXPECT_EQ(std::vector<unsigned short>(ink.begin() + start, ink.begin() + start + 2 * pairCount), expected);
}

TEST(GlobalPreprocTest, RemoveNPointKeepsDotsAndShortInk) {
  struct Row {
    const char* name;
    std::vector<unsigned short> ink;
  };
  // The last row has two strokes far apart, and still neither is taken for noise beside the other.
  const Row rows[] = {
      {"three dots", {10, 50, 11, 51, M, 0, 40, 50, M, 0, 70, 52, M, 0, M, M}},
      {"four dots", {10, 50, M, 0, 40, 50, M, 0, 70, 52, M, 0, 100, 50, M, 0, M, M}},
      {"two strokes", {10, 10, M, 0, 300, 300, 340, 380, M, 0, M, M}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<unsigned short> ink = row.ink;
    // Values that no row expects, so both outputs must be set even when nothing is removed.
    unsigned short start = 9, pairCount = 9;
    EXPECT_EQ(GlobalPreproc::RemoveNPoint(ink.data(), static_cast<int>(ink.size() / 2), &start, &pairCount, 100, 1),
              0);
    EXPECT_EQ(ink, row.ink);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(pairCount, ink.size() / 2);
  }
}

}  // namespace
