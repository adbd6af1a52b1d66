// Candidate post-processing: the direction helpers, the list operations, the measures of a hypothesis
// and the elimination rules at and across their thresholds. Scenes are drawn in working units with a
// typical symbol height R of 100.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "math/core/hmc_postproc.h"
#include "postproc_rule_fixture.h"

namespace {

using namespace postproc_fixture;

// --- Direction helpers --------------------------------------------------------------------------------

TEST(HmcPostproc, AngleOfAxesAndDiagonals) {
  // The rows cover the special cases: no direction at all gives 45, and the smallest tilts give 2
  // or 88 and never 1 or 89. For (1, 257) the scaled ratio is 65792, just too large for 16 bits.
  // -32768 has no positive counterpart in int16_t, so its size must be taken in a wider type.
  struct Row {
    int dx, dy, degrees;
  } rows[] = {{0, 0, 45},   {5, 0, 0},     {-5, 0, 180},  {0, -5, -90}, {0, 5, 90},   {5, 5, 45},
              {-5, 5, 135}, {-5, -5, -135}, {5, -5, -45}, {100, 1, 2},  {257, 1, 2},  {1, 257, 88},
              {-32768, 1, 178}, {3, 4, 53}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
    EXPECT_EQ(hmcAngle(static_cast<int16_t>(row.dx), static_cast<int16_t>(row.dy)), row.degrees);
  }
}

// Compares hmcAngle with a plain search through the same table. For (3, 4) the ratio is 4 x 256 /
// 3 = 341; the entry for 53 degrees is 340 and the one for 54 is 352, so the index is 8 and the
// angle 45 + 8 = 53.
TEST(HmcPostproc, AngleOverASweepFollowsTheTableAndSkipsOneAnd89) {
  for (int i = 0; i <= 44; ++i) EXPECT_EQ(hmcTanTable[i], std::lround(256 * std::tan((45 + i) * M_PI / 180))) << i;
  // The tangent of 90 degrees has no finite value, so the last entry is 0 and the check above
  // stops at index 44.
  EXPECT_EQ(hmcTanTable[45], 0);
  // The different step widths give many uneven ratios and still some equal pairs, such as 1 and 1
  // or 36 and 36, which take the branch for 45.
  for (int dx = 1; dx <= 600; dx += 7) {
    for (int dy = 1; dy <= 600; dy += 5) {
      const int d = hmcAngle(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
      ASSERT_NE(d, 1);
      ASSERT_NE(d, 89);
      // The largest index whose tangent lies below the ratio, found by a plain search.
      const int big = std::max(dx, dy), small = std::min(dx, dy);
      int i = 0;
      // The search stops at 43 and not at 44. The outermost results are therefore 45 - 43 = 2 and
      // 45 + 43 = 88, which is why 1 and 89 cannot occur.
      for (int k = 0; k <= 43; ++k)
        if (hmcTanTable[k] < std::min(big * 256 / small, 0xFFFF)) i = k;
      const int expected = dx == dy ? 45 : (dx > dy ? 45 - i : 45 + i);
      ASSERT_EQ(d, expected) << dx << ", " << dy;
      // The tolerance has to be this wide: a pair like (596, 1) lies at about 0.1 degrees and is
      // reported as 2.
      EXPECT_NEAR(d, std::atan2(dy, dx) * 180 / M_PI, 2.0) << dx << ", " << dy;  // 1 and 89 are skipped
      // The four quadrants mirror it.
      ASSERT_EQ(hmcAngle(static_cast<int16_t>(dx), static_cast<int16_t>(-dy)), -d);
      // Turning x round mirrors the angle at the vertical axis, and turning both round points it
      // the opposite way, so results stay between -180 and 180.
      ASSERT_EQ(hmcAngle(static_cast<int16_t>(-dx), static_cast<int16_t>(dy)), 180 - d);
      ASSERT_EQ(hmcAngle(static_cast<int16_t>(-dx), static_cast<int16_t>(-dy)), d - 180);
    }
  }
}

TEST(HmcPostproc, Straightness) {
  // hmcIsStraight reads coordinates as one flat run of x, y, x, y, while its two index arguments
  // count points: 0 to 20 covers 21 points and so 42 values.
  auto pairs = [](const Stroke& s) {
    std::vector<uint16_t> out;
    for (auto [x, y] : s) {
      out.push_back(static_cast<uint16_t>(x));
      out.push_back(static_cast<uint16_t>(y));
    }
    return out;
  };
  const auto straight = pairs(line(0, 0, 200, 100, 20));
  Stroke bent = line(0, 0, 100, 0, 10);
  // Starts at y 10 because (100, 0) is already in the list. That keeps 21 points in all, with the
  // corner at index 10, the middle of the range tested below.
  for (auto p : line(100, 10, 100, 100, 9)) bent.push_back(p);  // a right angle
  const auto corner = pairs(bent);
  // Two neighbouring points have nothing between them that could bend, and get the separate value
  // 200 instead of the 100 of a longer straight run.
  EXPECT_EQ(hmcIsStraight(straight.data(), 3, 4, 30), 200);  // two points
  EXPECT_EQ(hmcIsStraight(straight.data(), 0, 1, 30), 200);
  EXPECT_EQ(hmcIsStraight(straight.data(), 0, 20, 30), 100);
  // The negative value is the answer for a bend above the tolerance, here a right angle against 30
  // degrees.
  EXPECT_EQ(hmcIsStraight(corner.data(), 0, 20, 30), -10);
  EXPECT_EQ(hmcIsStraight(corner.data(), 0, 20, 90), 100);  // a turn of exactly 90 is within 90
  EXPECT_EQ(hmcIsStraight(corner.data(), 0, 20, 89), -10);
}

// --- List operations ------------------------------------------------------------------------------------

HMC_SEG_SYMBOL listOf(const Codes& codes) {
  // The empty braces set every slot to 0, so a code that a test finds beyond the count was put
  // there by the operation.
  HMC_SEG_SYMBOL s{};
  s.candidateCount = static_cast<int16_t>(codes.size());
  for (size_t k = 0; k < codes.size(); ++k) {
    s.codes[k] = codes[k];
    // Scores of 10, 20, 30 and so on are all different, so the expected lists show whether a score
    // moved with its code or stayed in its slot.
    s.scores[k] = static_cast<uint16_t>(10 * (k + 1));
  }
  return s;
}
// Reads a fixed number of slots whatever the count says. This also pins down what an operation
// leaves behind the end: after a delete the last code is 0, but its score of 40 is still there.
std::vector<int> codesAndScores(const HMC_SEG_SYMBOL& s, int slots) {
  std::vector<int> out;
  for (int k = 0; k < slots; ++k) out.push_back(s.codes[k]);
  for (int k = 0; k < slots; ++k) out.push_back(s.scores[k]);
  out.push_back(s.candidateCount);
  return out;
}

// The operations differ in what they do to the scores. Exchanges leave them in place. Forcing in a
// new code shifts them, so 20 appears twice, but hmcInsertCandidate shifts codes only. Promoting
// gives the new top the old top score, hence 10 twice. Demoting moves the scores up and leaves the
// last one doubled. A full list does not grow: the last code drops out.
TEST(HmcPostproc, ListOperations) {
  struct Row {
    const char* name;
    std::function<void(HMC_SEG_SYMBOL*)> op;
    std::vector<int> expected;  // codes of the four slots, their scores, the count
  } rows[] = {
      {"delete b", [](HMC_SEG_SYMBOL* s) { hmcDelete('b', s); }, {'a', 'c', 'd', 0, 10, 30, 40, 40, 3}},
      {"delete an absent code", [](HMC_SEG_SYMBOL* s) { hmcDelete('z', s); }, {'a', 'b', 'c', 'd', 10, 20, 30, 40, 4}},
      {"delete the first of two equal", [](HMC_SEG_SYMBOL* s) { s->codes[2] = 'a'; hmcDelete('a', s); },
       {'b', 'a', 'd', 0, 20, 30, 40, 40, 3}},
      {"force a listed code: exchanged, scores stay", [](HMC_SEG_SYMBOL* s) { hmcForceCandidate('d', s, 1); },
       {'a', 'd', 'c', 'b', 10, 20, 30, 40, 4}},
      {"force a new code: inserted, the last dropped",
       [](HMC_SEG_SYMBOL* s) { EXPECT_EQ(hmcForceCandidate('x', s, 1), 'x'); }, {'a', 'x', 'b', 'c', 10, 20, 20, 30, 4}},
      {"force on an empty list writes the slot only",
       [](HMC_SEG_SYMBOL* s) { s->candidateCount = 0; hmcForceCandidate('x', s, 0); },
       {'x', 'b', 'c', 'd', 10, 20, 30, 40, 0}},
      {"exchange with rank 2", [](HMC_SEG_SYMBOL* s) { hmcExchangeTop(s, 2); }, {'c', 'b', 'a', 'd', 10, 20, 30, 40, 4}},
      {"bring up d", [](HMC_SEG_SYMBOL* s) { EXPECT_EQ(hmcBringUp(s, 'd'), 1); },
       {'d', 'b', 'c', 'a', 10, 20, 30, 40, 4}},
      {"bring up the top itself: nothing", [](HMC_SEG_SYMBOL* s) { EXPECT_EQ(hmcBringUp(s, 'a'), 0); },
       {'a', 'b', 'c', 'd', 10, 20, 30, 40, 4}},
      {"promote c", [](HMC_SEG_SYMBOL* s) { hmcPromote(s, 'c'); }, {'c', 'a', 'b', 'd', 10, 10, 20, 40, 4}},
      {"promote an absent code over the last", [](HMC_SEG_SYMBOL* s) { hmcPromote(s, 'x'); },
       {'x', 'a', 'b', 'c', 10, 10, 20, 30, 4}},
      {"insert at rank 1: codes only", [](HMC_SEG_SYMBOL* s) { hmcInsertCandidate(s, 'x', 1); },
       {'a', 'x', 'b', 'c', 10, 20, 30, 40, 4}},
      {"replace the top", [](HMC_SEG_SYMBOL* s) { hmcReplaceTop(s, 'x'); }, {'x', 'b', 'c', 'd', 10, 20, 30, 40, 4}},
      {"demote the top to rank 3", [](HMC_SEG_SYMBOL* s) { hmcDemoteTop(s); }, {'b', 'c', 'd', 'a', 20, 30, 40, 40, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new list for each row, so no operation sees the result of the one before.
    HMC_SEG_SYMBOL s = listOf({'a', 'b', 'c', 'd'});
    row.op(&s);
    EXPECT_EQ(codesAndScores(s, 4), row.expected);
  }
  // Demotion goes at most to rank 4.
  HMC_SEG_SYMBOL six = listOf({'a', 'b', 'c', 'd', 'e', 'f'});
  // In the list of four the top went to the last place, rank 3. With six codes it stops at rank 4
  // and the f behind it keeps its place.
  hmcDemoteTop(&six);
  EXPECT_EQ(Codes(six.codes, six.codes + 6), (Codes{'b', 'c', 'd', 'e', 'a', 'f'}));
}

// --- Measures -------------------------------------------------------------------------------------------

TEST(HmcPostproc, MeasuresOfAHypothesis) {
  Scene s;
  s.add({line(100, 0, 140, 100)}, {'a', 'b'});            // x key 120
  s.add({line(110, 0, 130, 50), dot(120, 80)}, {'2', 'z'});  // x key 120 as well
  s.add({line(0, 0, 40, 100)}, {0x3B1, 'a'});             // x key 20
  s.add({line(300, 0, 300, 60)}, {'3', '8'});              // x key 300
  // This test calls hmcMeasureHypothesis directly, so it sets the stroke pointer itself, and does
  // so after the last add(), when the stroke array has its final size.
  s.c.strokes = s.strokes.data();
  HMC_HYPOTHESIS_MEASURES m;
  hmcMeasureHypothesis(&s.c, &s.hyp(), &m);
  // Equal keys keep storage order.
  EXPECT_EQ(std::vector<int>(m.xOrder, m.xOrder + 4), (std::vector<int>{2, 0, 1, 3}));
  // rank is the inverse of xOrder: xOrder starts with symbol 2, so rank[2] is 0.
  EXPECT_EQ(std::vector<int>(m.rank, m.rank + 4), (std::vector<int>{1, 2, 0, 3}));
  // The box spans both strokes of the symbol: the left edge comes from the stem and the bottom
  // from the dot under it.
  EXPECT_EQ(m.boxes[1].left, 110);
  EXPECT_EQ(m.boxes[1].bottom, 80);
  // The centre weights each stroke's mean by its points: (5 x (120, 24) + 1 x (120, 80)) / 6.
  EXPECT_EQ(s.symbol(1).centreX, 120);
  // The result is 200 / 6 = 33. Without the weights it would be (24 + 80) / 2 = 52, so a dot
  // hardly moves the centre of a long stroke.
  EXPECT_EQ(s.symbol(1).centreY, (5 * 24 + 80) / 6);  // the stem's mean y is 124 / 5
  // Only the first candidate counts. The alpha has an a behind it and the a has a b, yet there is
  // one Latin and one Greek letter, and the two digits are in neither group.
  EXPECT_EQ(m.latinCount, 1);
  EXPECT_EQ(m.smallLatinCount, 1);
  EXPECT_EQ(m.greekCount, 1);
  EXPECT_EQ(m.smallGreekCount, 1);
  // The 2 is 81 high including its dot, and the 3 is 61, since both end rows count. The mean is
  // 71, and the letters have no part in it.
  EXPECT_EQ(m.meanDigitHeight, (81 + 61) / 2);
}

TEST(HmcPostproc, QuadrantsAndPathSumsOfASymbol) {
  Scene s;
  // Two steps give three points per stroke, few enough to assign each to its quadrant by hand.
  s.add({line(0, 0, 100, 100, 2), line(100, 0, 0, 100, 2)}, {'x', 'y'});
  s.run();
  HMC_SYMBOL_SHAPE shape;
  ASSERT_EQ(hmcMeasureSymbol(&s.c, &s.symbol(0), {0, 100, 0, 100}, &shape), 1);
  EXPECT_EQ(shape.strokes, 2);
  // Sizes include both end points, so x from 0 to 100 is 101 wide. Many limits in the rule tests
  // depend on this extra unit.
  EXPECT_EQ(shape.w, 101);
  // Points (0,0) (50,50) (100,100) and (100,0) (50,50) (0,100); the centre (50, 50) counts to the upper
  // left, as x > 50 and y > 50 are needed for the other sides.
  EXPECT_EQ(shape.quadrants[0].minX, 0);
  EXPECT_EQ(shape.quadrants[0].maxX, 50);
  // The order is upper left, upper right, lower left, lower right. Index 1 holds the single point
  // (100, 0), so its smallest x is 100 and its largest y is 0.
  EXPECT_EQ(shape.quadrants[1].minX, 100);
  EXPECT_EQ(shape.quadrants[1].maxY, 0);
  EXPECT_EQ(shape.quadrants[2].minY, 100);
  EXPECT_EQ(shape.quadrants[3].maxX, 100);
  // The move from the first stroke's end to the second's start is not a step.
  EXPECT_EQ(shape.pathXSum, 200);
  // Each stroke adds 100. Counting the jump from (100, 100) to (100, 0) as well would make it 300.
  EXPECT_EQ(shape.pathYSum, 200);
  Scene empty;
  empty.add({dot(5, 5)}, {'.', ','});
  // A copy, so the scene keeps its valid symbol. With a first stroke of -1 there are no points to
  // measure, and the return value 0 tells the caller so.
  HMC_SEG_SYMBOL item = empty.symbol(0);
  item.firstStroke = -1;  // an item of an earlier result
  EXPECT_EQ(hmcMeasureSymbol(&empty.c, &item, {0, 1, 0, 1}, &shape), 0);
}

// --- Elimination rules ----------------------------------------------------------------------------------

// A scene, the symbol to look at, and its codes after the pass.
struct RuleRow {
  const char* name;
  std::function<int(Scene&)> build;  // returns the symbol to look at
  Codes expected;
};

// s.run() applies the whole pass and not just the rule in the row's name. A stroke must therefore
// be chosen so that the other rules leave it alone, and a change to one rule can fail rows of
// another.
void runRows(const std::vector<RuleRow>& rows) {
  for (const RuleRow& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    // The index has to come from the builder, because neighbours may be added before or after the
    // symbol under test.
    const int i = row.build(s);
    s.run();
    EXPECT_EQ(s.codes(i), row.expected);
  }
}

TEST(HmcPostproc, EliminationRulesE1ToE6) {
  // Strokes too wide to pass for a 1 (which E17 would insert at rank 1).
  const Stroke tallOne = line(500, 0, 540, 129);  // 130 high (R = 100)
  runRows({
      {"E1: the midline ellipsis becomes the ellipsis",
       [](Scene& s) { return s.add({dot(0, 0), dot(0, 30), dot(0, 60)}, {'a', 0x22EF, 'b'}); }, {'a', 0x2026, 'b'}},
      {"E2: a comma first of two symbols goes",
       [](Scene& s) {
         // The comma is listed twice, and both entries have to go.
         s.add({line(0, 0, 5, 20)}, {',', ')', ','});
         // The partner is added last, so one less than its index is the comma. It also makes two
         // symbols, without which the comma would stay.
         return s.add({line(100, 0, 100, 100)}, {'1', 'l'}) - 1;
       },
       {')'}},
      {"E2: alone it stays", [](Scene& s) { return s.add({line(0, 0, 5, 20)}, {',', ')'}); }, {',', ')'}},
      {"E2: 130 high beside a 100 high symbol (4 h > 5 R, h > R)",
       [&](Scene& s) {
         s.add({line(400, 10, 400, 109)}, {'1', 'l'});
         // 4 x 130 = 520 is above 5 x 100 = 500, and 130 is above the 100 of the neighbour, so
         // both conditions hold.
         return s.add({tallOne}, {')', ','});
       },
       {')'}},
      {"E2: 125 high: 4 h = 5 R, kept",
       [](Scene& s) {
         s.add({line(400, 10, 400, 109)}, {'1', 'l'});
         return s.add({line(500, 0, 540, 124)}, {')', ','});
       },
       {')', ','}},
      {"E2: after an ellipsis, kept",
       [&](Scene& s) {
         // The dots reach from y 10 to 109, as the 1 does in the rows above, so the neighbour's
         // height is the same and only its code differs.
         s.add({dot(400, 10), dot(400, 60), dot(400, 109)}, {0x2026, 'l'});
         return s.add({tallOne}, {')', ','});
       },
       {')', ','}},
      {"E3: a bullet over a colon, 51 high, ends on the left: )",
       [](Scene& s) {
         // The middle point lies to the right of both ends, which gives the bulge of a closing
         // bracket. The bracket takes the place of the bullet, and the colon disappears from the
         // list.
         s.add({{{10, 0}, {30, 25}, {10, 50}}}, {0x2219, ':', 'o'});
         s.add({line(100, 0, 100, 100)}, {'1', 'l'});
         s.add({line(0, 0, 5, 50)}, {'l', 'c'});  // a partner, so the bracket keeps its place
         return 0;
       },
       {')', 'o'}},
      {"E3: ends on the right: (",
       [](Scene& s) {
         s.add({{{30, 0}, {10, 25}, {30, 50}}}, {0x2219, ':', 'o'});
         s.add({line(100, 0, 100, 100)}, {'1', 'l'});
         return 0;
       },
       {'(', 'o'}},
      {"E3: 50 high is not above R / 2",
       [](Scene& s) {
         // One unit lower than in the rows above: 50 is not more than half of 100, so no bracket
         // is made. The colon goes all the same.
         s.add({{{10, 0}, {30, 25}, {10, 49}}}, {0x2219, ':', 'o'});
         s.add({line(100, 0, 100, 100)}, {'1', 'l'});
         return 0;
       },
       {0x2219, 'o'}},
      {"E3: not in a hypothesis of one symbol",
       [](Scene& s) { return s.add({{{10, 0}, {30, 25}, {10, 50}}}, {0x2219, ':', 'o'}); },
       {'o', 0x2219}},  // the bullet stays, and the closing rules move a bullet this large last
      {"E4: one stroke makes none of the multi-stroke codes",
       [](Scene& s) { return s.add({line(0, 0, 60, 60)}, {'a', '!', 0x2260, 0x2252, 0x21D4, 0xB1, 'b'}); },
       {'a', 'b'}},
      {"E4: two strokes may",
       [](Scene& s) { return s.add({line(0, 0, 60, 0), line(0, 20, 60, 20)}, {'=', 0x2260, 0xB1}); },
       {'=', 0x2260, 0xB1}},
      {"E5: a column of dots under a colon becomes the vertical ellipsis",
       [](Scene& s) {
         // The new code goes in front and the list keeps its length of three, so the x at the end
         // drops out.
         s.add({dot(0, 0), dot(0, 40), dot(0, 80)}, {':', 'i', 'x'});
         s.add({line(100, 0, 100, 100)}, {'1', 'l'});
         return 0;
       },
       {0x22EE, ':', 'i'}},
      {"E5: under the identity sign it goes second",
       [](Scene& s) {
         // The same dots as in the row before. Only the top code differs, and the identity sign
         // keeps its place ahead of the ellipsis.
         s.add({dot(0, 0), dot(0, 40), dot(0, 80)}, {0x2261, 'i', 'x'});
         s.add({line(100, 0, 100, 100)}, {'1', 'l'});
         return 0;
       },
       {0x2261, 0x22EE, 'i'}},
      {"E5: a rising diagonal",
       [](Scene& s) {
         // y grows downwards, so dots going from y 80 to y 0 while x increases climb to the right.
         s.add({dot(0, 80), dot(40, 40), dot(80, 0)}, {'\\', 'a'});
         s.add({line(200, 0, 200, 100)}, {'1', 'l'});
         return 0;
       },
       {0x22F0, '\\'}},
      {"E5: a falling diagonal",
       [](Scene& s) {
         s.add({dot(0, 0), dot(40, 40), dot(80, 80)}, {':', 'a'});
         s.add({line(200, 0, 200, 100)}, {'1', 'l'});
         return 0;
       },
       {0x22F1, ':'}},
      {"E5: not in a hypothesis of one symbol",
       [](Scene& s) { return s.add({dot(0, 0), dot(0, 40), dot(0, 80)}, {':', 'i', 'x'}); }, {':', 'i', 'x'}},
      {"E6: one stroke is no ellipsis", [](Scene& s) { return s.add({line(0, 0, 60, 0)}, {'-', 0x2026}); }, {'-'}},
  });
}

TEST(HmcPostproc, EliminationRulesE7ToE12) {
  runRows({
      {"E7: 60 high beside a 100 high symbol: no dot",
       [](Scene& s) {
         const int i = s.add({line(0, 0, 20, 59)}, {'.', 0x2219, 'l'});
         s.add({line(100, 0, 100, 99)}, {'1', 'l'});
         return i;
       },
       {'l'}},
      {"E7: beside a 120 high one (60 is not above 60)",
       [](Scene& s) {
         const int i = s.add({line(0, 0, 20, 59)}, {'.', 0x2219, 'l'});
         s.add({line(100, 0, 100, 119)}, {'1', 'l'});
         return i;
       },
       {'.', 0x2219, 'l'}},
      {"E7: beside a minus",
       [](Scene& s) {
         // The minus is almost flat, so by height alone the 60 of the stroke would be far too
         // much. It stays a dot, which shows that a minus does not serve as the measure here.
         const int i = s.add({line(0, 0, 20, 59)}, {'.', 0x2219, 'l'});
         s.add({line(100, 50, 150, 50)}, {'-', '_'});
         return i;
       },
       {'.', 0x2219, 'l'}},
      {"E8: a dot above the hook is no question mark",
       [](Scene& s) { return s.add({line(0, 50, 20, 100), dot(10, 20)}, {'?', 'i'}); }, {'i'}},
      {"E8: a dot below is", [](Scene& s) { return s.add({line(0, 50, 20, 100), dot(10, 120)}, {'?', 'i'}); },
       {'?', 'i'}},
      {"E9: taller than wide is no dash",
       [](Scene& s) { return s.add({line(0, 0, 10, 60)}, {'-', 0x23AF, '1'}); }, {'1'}},
      {"E9: 11 wide and 11 high keeps it", [](Scene& s) { return s.add({line(0, 0, 10, 10)}, {'-', '.'}); },
       {'-', '.'}},
      {"E10: a stroke going down once is no y",
       [](Scene& s) { return s.add({line(0, 0, 50, 60)}, {'y', 'v'}); }, {'v'}},
      {"E10: down, up and down again may be",
       [](Scene& s) { return s.add({{{0, 0}, {20, 60}, {30, 30}, {40, 61}}}, {'y', 'v'}); }, {'y', 'v'}},
      {"E11: a flat straight stroke is no upright one",
       [](Scene& s) { return s.add({line(0, 0, 100, 0)}, {'-', '|', '\\', '/', '1', 'l'}); }, {'-'}},
      {"E11: twice as wide as high keeps the slash",
       [](Scene& s) { return s.add({line(0, 0, 19, 9)}, {'-', '/', '|'}); }, {'-', '/'}},
      {"E11: a wavy wide stroke keeps 1 and l",
       [](Scene& s) { return s.add({{{0, 0}, {30, 40}, {60, 0}, {90, 40}}}, {'w', '1', 'l'}); }, {'w', '1', 'l'}},
      {"E12: a small stroke hanging low between two tall ones is no bracket",
       [](Scene& s) {
         s.add({line(0, 0, 0, 100)}, {'l', '1'});  // letters: between digits it would become a point
         // Its top at y 60 lies below 50, the centre line of the two strokes beside it. The three
         // upright readings go and only the c is left.
         const int i = s.add({line(20, 60, 30, 80)}, {'(', 'c', ')', '|'});
         s.add({line(50, 0, 50, 100)}, {'l', '1'});
         return i;
       },
       {'c'}},
      {"E12: its top at the neighbours' centre line keeps them",
       [](Scene& s) {
         s.add({line(0, 0, 0, 100)}, {'1', 'l'});
         // The top is at y 50, exactly on the centre line, and that does not yet count as hanging
         // low.
         const int i = s.add({line(20, 50, 30, 70)}, {'(', 'x', ')', '|'});  // no C for the bracket rules
         s.add({line(50, 0, 50, 100)}, {'1', 'l'});
         return i;
       },
       {'(', 'x', ')', '|'}},
  });
}

TEST(HmcPostproc, EliminationRulesE13ToE17) {
  runRows({
      {"E13: two strokes side by side have no dot",
       [](Scene& s) { return s.add({line(0, 0, 0, 80), line(20, 0, 20, 80)}, {'i', '!', 'u', ';'}); }, {'u'}},
      {"E13: a dot above a stem keeps them",
       [](Scene& s) { return s.add({line(0, 30, 0, 80), dot(0, 0)}, {'i', '!', 'u'}); }, {'i', '!', 'u'}},
      {"E14: a unit with nothing on its left goes",
       [](Scene& s) {
         // The only number stands to the right. A unit needs one on its left, so both unit codes
         // go and the letters around them close up.
         const int i = s.add({line(0, 0, 60, 60)}, {'m', 0x4F05, 0x4F01, 'n'});
         s.add({line(200, 0, 260, 60)}, {'2', 'z'});
         return i;
       },
       {'m', 'n'}},
      {"E14: after a number on its line it stays",
       [](Scene& s) {
         s.add({line(0, 0, 60, 60)}, {'2', 'z'});
         return s.add({line(100, 0, 160, 60)}, {'m', 0x4F05});
       },
       {'m', 0x4F05}},
      {"E14: a number above is not on its line",
       [](Scene& s) {
         s.add({line(0, 0, 60, 60)}, {'2', 'z'});
         // The number does come first from left to right, but it ends at y 60 and this symbol
         // starts at y 200, so they share no line.
         return s.add({line(100, 200, 160, 260)}, {'m', 0x4F05});
       },
       {'m'}},
      {"E14: alone it stays", [](Scene& s) { return s.add({line(0, 0, 60, 60)}, {'m', 0x4F05}); }, {'m', 0x4F05}},
      {"E15: a first stroke under half its neighbour's height is no arrow",
       [](Scene& s) {
         const int i = s.add({line(0, 0, 39, 39)}, {0x2197, 0x2198, '/'});
         s.add({line(100, 0, 100, 99)}, {'1', 'l'});
         return i;
       },
       {'/'}},
      {"E15: half its height exactly keeps them",
       [](Scene& s) {
         // Twice 50 is exactly the neighbour's 100, and the rule asks for less than half. At 40
         // high, as in the row above, twice the height is only 80.
         const int i = s.add({line(0, 0, 49, 49)}, {0x2197, 0x2198, '/'});
         s.add({line(100, 0, 100, 99)}, {'1', 'l'});
         return i;
       },
       {0x2197, 0x2198, '/'}},
      {"E15: before an operator none",
       [](Scene& s) {
         const int i = s.add({line(0, 0, 49, 49)}, {0x2197, 0x2198, '/'});
         // The plus is 51 high, so the 50 of the stroke is well over half of it. The arrows go
         // because of the operator, not because of the size.
         s.add({line(100, 50, 150, 50), line(125, 25, 125, 75)}, {'+', 't'});
         return i;
       },
       {'/'}},
      {"E16: a number set after a letter is none",
       [](Scene& s) {
         s.add({line(0, 0, 60, 60)}, {'x', 0x3C7});
         return s.add({line(100, 0, 100, 100), line(100, 0, 150, 50)}, {0x211D, 'R', 0x2115});
       },
       {'R'}},
      {"E16: before a letter",
       [](Scene& s) {
         const int i = s.add({line(100, 0, 100, 100), line(100, 0, 150, 50)}, {0x2124, 'Z'});
         // A Greek letter counts as a letter here just like a Latin one, and it is its first
         // candidate that matters.
         s.add({line(200, 0, 260, 60)}, {0x3B1, 'a'});
         return i;
       },
       {'Z'}},
      {"E16: between digits it stays",
       [](Scene& s) {
         s.add({line(0, 0, 60, 60)}, {'2', 'z'});
         const int i = s.add({line(100, 0, 100, 100), line(100, 0, 150, 50)}, {0x211D, 'R'});
         // With digits on both sides there is no letter next to the symbol, so the number set
         // keeps its place on top.
         s.add({line(200, 0, 260, 60)}, {'3', 'z'});
         return i;
       },
       {0x211D, 'R'}},
      // Below 0.7 R, so that no bar joins the candidates of the one-stroke rules.
      {"E17: a thin straight upright stroke may be a 1",
       [](Scene& s) { return s.add({line(0, 0, 0, 60)}, {'l', 'I', '|'}); }, {'l', '1', 'I'}},
      {"E17: twice R high is not",
       [](Scene& s) { return s.add({line(0, 0, 0, 199)}, {'l', 'I', '|'}); }, {'l', 'I', '|'}},
      {"E17: 1 already listed", [](Scene& s) { return s.add({line(0, 0, 0, 60)}, {'l', 'I', '1'}); },
       {'l', 'I', '1'}},
  });
}

TEST(HmcPostproc, PassSkipsShortListsAndItems) {
  Scene s;
  // One stroke would lose its ellipsis under E6, but deleting the only candidate would leave the
  // list empty.
  s.add({line(0, 0, 60, 0)}, {0x2026});                // one candidate: left alone
  // This symbol needs both rules in order: E1 turns the midline ellipsis into the plain one, and
  // E6 then removes that because there is only one stroke.
  s.add({line(100, 0, 160, 0)}, {0x22EF, '-'});        // two: E1 then E6
  const int item = s.add({line(200, 0, 260, 0)}, {0x2026, '-'});
  // Without strokes of its own the item cannot be judged by shape. Its list stays as it was,
  // though symbol 1 loses the same code.
  s.symbol(item).firstStroke = s.symbol(item).lastStroke = -1;  // from an earlier result
  s.run();
  EXPECT_EQ(s.codes(0), (Codes{0x2026}));
  EXPECT_EQ(s.codes(1), (Codes{'-'}));
  EXPECT_EQ(s.codes(item), (Codes{0x2026, '-'}));
  // The scores moved with the deleted code's followers.
  EXPECT_EQ(s.symbol(1).scores[0], 200);
  // No hypothesis: nothing happens.
  Scene none;
  none.add({line(0, 0, 60, 0)}, {0x22EF, '-'});
  // The symbol still has a list that E1 would change, so the unchanged codes show that the pass
  // returns before it touches any symbol.
  none.c.hypothesisCount = 0;
  none.run();
  EXPECT_EQ(none.codes(0), (Codes{0x22EF, '-'}));
}

}  // namespace
