// Group-score rules on hand-made group tables: strokes with boxes, the candidate list of every group
// that a row names, and the score table before and after the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "math/core/hmc_search.h"

namespace {

struct Groups {
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  std::vector<HMC_STROKE_BOX> boxes = std::vector<HMC_STROKE_BOX>(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists{new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]};
  int32_t scores[HMC_MAX_STROKES][HMC_GROUP_SIZES] = {};
  HMC_INK_CONTEXT c{};
  int n = 0;
  int ref = 100;

  Groups() {
    for (int i = 0; i < HMC_MAX_STROKES; ++i)
      for (int s = 0; s < 6; ++s) read(i, s + 1, {});
  }
  // A stroke with the given box whose own list reads codes.
  int stroke(int l, int t, int r, int b, std::vector<uint16_t> codes) {
    HMC_STROKE& s = strokes[n];
    s = HMC_STROKE{};
    s.left = static_cast<int16_t>(l), s.right = static_cast<int16_t>(r);
    s.top = static_cast<int16_t>(t), s.bottom = static_cast<int16_t>(b);
    s.firstX = s.left, s.firstY = s.top, s.lastX = s.right, s.lastY = s.bottom;
    s.meanX = static_cast<int16_t>((l + r) / 2), s.meanY = static_cast<int16_t>((t + b) / 2);
    s.pointCount = 10;
    HMC_STROKE_BOX& x = boxes[n];
    x = HMC_STROKE_BOX{};
    x.left = s.left, x.right = s.right, x.top = s.top, x.bottom = s.bottom;
    x.meanX = s.meanX, x.meanY = s.meanY, x.pointCount = 10, x.strokeIndex = static_cast<int16_t>(n);
    read(n, 1, codes);
    return n++;
  }
  // G(start, size) reads codes, with the given scores (100, 200, ... when not given).
  void read(int start, int size, const std::vector<uint16_t>& codes, const std::vector<int>& sc = {}) {
    HMC_GROUP_CANDIDATES& l = lists[start][size - 1];
    std::fill(std::begin(l.codes), std::end(l.codes), uint16_t{0xFFFF});
    std::fill(std::begin(l.scores), std::end(l.scores), uint16_t{0xFFFF});
    for (size_t k = 0; k < codes.size(); ++k) {
      l.codes[k] = codes[k];
      l.scores[k] = static_cast<uint16_t>(k < sc.size() ? sc[k] : 100 * (k + 1));
    }
  }
  void run() {
    c.strokes = strokes.data();
    c.strokeCount = static_cast<int16_t>(n);
    hmcGroupScoreRules(&c, lists.get(), boxes.data(), ref, scores);
  }
};

// A row: the scene, the group looked at (start, size) and its score after the rules (from 0).
struct Row {
  const char* name;
  std::function<void(Groups&)> build;
  int start, size;
  int32_t expected;
};

void runRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Groups g;
    row.build(g);
    g.run();
    EXPECT_EQ(g.scores[row.start][row.size - 1], row.expected);
  }
}

constexpr uint16_t kCos = 0x4E02, kSin = 0x4E01, kEllipsis = 0x2026, kEta = 0x3B7;

// c, o, s side by side, 60 high and 150 wide.
void cosStrokes(Groups& g) {
  g.stroke(0, 20, 40, 80, {'c', '('});
  g.stroke(55, 20, 95, 80, {'o', '0'});
  g.stroke(110, 20, 150, 80, {'s', '5'});
}

TEST(HmcGroupRules, CosInThreeStrokesWinsTheBeam) {
  Groups g;
  cosStrokes(g);
  g.read(0, 3, {kCos, 'a'});
  // Before the rules every single stroke scores better than the group.
  for (int i = 0; i < 3; ++i) g.scores[i][0] = 4000;
  g.run();
  EXPECT_EQ(g.scores[0][2], 17000);
  EXPECT_EQ(g.scores[0][0], 4000);

  std::unique_ptr<HMC_SEARCH_BLOCK, void (*)(void*)> work{
      static_cast<HMC_SEARCH_BLOCK*>(std::calloc(1, sizeof(HMC_SEARCH_BLOCK))), std::free};
  std::copy(&g.scores[0][0], &g.scores[0][0] + HMC_MAX_STROKES * HMC_GROUP_SIZES, &work->groupScores[0][0]);
  g.boxes[3] = HMC_STROKE_BOX{};
  const int count = hmcBeamSearch(work.get(), g.lists.get(), g.boxes.data(), g.strokes.data(), 3, g.ref);
  const int kept = hmcRankHypotheses(work.get(), count, 3, g.ref);
  ASSERT_GE(kept, 1);
  EXPECT_EQ(work->hypotheses[0].symbolCount, 1);
  EXPECT_EQ(work->hypotheses[0].symbols[0].strokeCount, 3);
}

TEST(HmcGroupRules, FunctionWords) {
  runRows({
      {"cos: higher than wide gets nothing",
       [](Groups& g) {
         g.stroke(0, 0, 40, 200, {'c'});
         g.stroke(55, 0, 95, 200, {'o'});
         g.stroke(110, 0, 150, 200, {'s'});
         g.read(0, 3, {kCos});
       },
       0, 3, 0},
      {"cos: the third stroke not an s",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'c'});
         g.stroke(55, 20, 95, 80, {'o'});
         g.stroke(110, 20, 150, 80, {'x'});
         g.read(0, 3, {kCos});
       },
       0, 3, 0},
      {"cos in two strokes before a stroke that is no h: +4000",
       [](Groups& g) {
         cosStrokes(g);
         g.read(0, 2, {kCos});
       },
       0, 2, 4000},
      {"sin: s, i, n: +10000",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'s'});
         g.stroke(50, 20, 55, 80, {'i'});
         g.stroke(60, 20, 100, 80, {'n'});
         g.read(0, 3, {kSin});
       },
       0, 3, 10000},
      // sin with s among the first five: 15000 - best, held within 5000 .. 10000.
      {"sin, best 2000: +10000",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'a', 's'});
         g.stroke(50, 20, 90, 80, {'x'});
         g.read(0, 2, {kSin}, {2000});
       },
       0, 2, 10000},
      {"sin, best 8000: +7000",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'a', 's'});
         g.stroke(50, 20, 90, 80, {'x'});
         g.read(0, 2, {kSin}, {8000});
       },
       0, 2, 7000},
      {"sin, best 12000: +5000",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'a', 's'});
         g.stroke(50, 20, 90, 80, {'x'});
         g.read(0, 2, {kSin}, {12000});
       },
       0, 2, 5000},
      {"sin, first stroke a 3: nothing",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'3', 's'});
         g.stroke(50, 20, 90, 80, {'x'});
         g.read(0, 2, {kSin}, {2000});
       },
       0, 2, 0},
      {"sin alone, best 7999: +3000", [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'a'});
         g.read(0, 1, {kSin}, {7999});
       },
       0, 1, 3000},
      {"sin alone, best 8000: nothing", [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'a'});
         g.read(0, 1, {kSin}, {8000});
       },
       0, 1, 0},
      {"lim in two strokes: +1000",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'l'});
         g.stroke(50, 20, 90, 80, {'m'});
         g.read(0, 2, {0x4E19});
       },
       0, 2, 1000},
      {"ln in three strokes: -5000",
       [](Groups& g) {
         for (int k = 0; k < 3; ++k) g.stroke(50 * k, 20, 50 * k + 40, 80, {'x'});
         g.read(0, 3, {0x4E22});
       },
       0, 3, -5000},
      {"log: l, o, g: +5000",
       [](Groups& g) {
         g.stroke(0, 0, 10, 80, {'l'});
         g.stroke(20, 40, 60, 80, {'o'});
         g.stroke(70, 40, 110, 120, {'g'});
         g.read(0, 3, {0x4E23});
       },
       0, 3, 5000},
  });
}

TEST(HmcGroupRules, SinWithEtaTakesTheN) {
  Groups g;
  g.stroke(0, 20, 40, 80, {'s'});
  g.stroke(50, 20, 55, 80, {'i'});
  g.stroke(60, 20, 100, 80, {kEta, 'n'});
  g.read(0, 3, {kSin});
  g.run();
  EXPECT_EQ(g.scores[0][2], 10000);
  EXPECT_EQ(g.lists[2][0].codes[0], 'n');
  EXPECT_EQ(g.lists[2][0].codes[1], kEta);
}

TEST(HmcGroupRules, SymbolRulesAtTheirThresholds) {
  // A '-' and a '2' whose group box is w1 wide and 40 high.
  const auto dashTwo = [](int w1) {
    return [w1](Groups& g) {
      g.stroke(0, 20, 19, 20, {'-'});
      g.stroke(30, 0, w1 - 1, 39, {'2'});
      g.read(0, 2, {'z'});
    };
  };
  // Two rings 100 high one above the other, with a gap, and a group box 50 wide (w1 / 10 = 5).
  const auto rings = [](int gap, uint16_t code, int ref) {
    return [gap, code, ref](Groups& g) {
      g.ref = ref;
      g.stroke(0, 0, 49, 99, {'0'});
      g.stroke(0, 100 + gap, 49, 199 + gap, {'o'});
      g.read(0, 2, {code});
    };
  };
  runRows({
      {"z: exactly 1.5 x as wide as high: nothing", dashTwo(60), 0, 2, 0},
      {"z: wider: -1000", dashTwo(61), 0, 2, -1000},
      // y overlap + 1 = -gap; below -(50 / 10) = -5 from a gap of 6.
      {"8: a gap of 5 is no gap", rings(5, '8', 400), 0, 2, 0},
      {"8: a gap of 6: -17000", rings(6, '8', 400), 0, 2, -17000},
      {"8: ref of 5 x the first ring's height: nothing", rings(6, '8', 500), 0, 2, 0},
      {"colon of rings more than 79 high with a gap: -10000", rings(6, ':', 400), 0, 2, -10000},
      {"colon of rings touching: nothing", rings(5, ':', 400), 0, 2, 0},
      {"a unit after a digit keeps its score",
       [](Groups& g) {
         g.stroke(0, 0, 40, 80, {'5'});
         g.stroke(50, 40, 90, 80, {'c'});
         g.stroke(100, 40, 140, 80, {'m'});
         g.read(1, 2, {0x4F05});
       },
       1, 2, 0},
      {"a unit after a two-stroke digit keeps its score",
       [](Groups& g) {
         g.stroke(0, 0, 40, 80, {'-'});
         g.stroke(0, 0, 40, 80, {'l'});
         g.stroke(50, 40, 90, 80, {'c'});
         g.stroke(100, 40, 140, 80, {'m'});
         g.read(0, 2, {'5'});
         g.read(2, 2, {0x4F05});
       },
       2, 2, 0},
      {"a unit first in the ink: -3000",
       [](Groups& g) {
         g.stroke(50, 40, 90, 80, {'c'});
         g.stroke(100, 40, 140, 80, {'m'});
         g.read(0, 2, {0x4F05});
       },
       0, 2, -3000},
  });
}

// Two strokes (boxes left, top, right, bottom) read a and b, the group reading code, then second.
std::function<void(Groups&)> pair(std::vector<int> s0, uint16_t a, std::vector<int> s1, uint16_t b, uint16_t code,
                                  uint16_t second = 'q') {
  return [=](Groups& g) {
    g.stroke(s0[0], s0[1], s0[2], s0[3], {a});
    g.stroke(s1[0], s1[1], s1[2], s1[3], {b});
    g.read(0, 2, {code, second});
  };
}

TEST(HmcGroupRules, TwoStrokeRulesAtTheirThresholds) {
  runRows({
      // 1 then '-': the first stroke more than 1.5 x as wide (w1) as the second.
      {"1: 16 against 10 wide: +5000", pair({0, 0, 15, 80}, '1', {0, 40, 9, 40}, '-', '1'), 0, 2, 5000},
      {"1: 15 against 10 wide: nothing", pair({0, 0, 14, 80}, '1', {0, 40, 9, 40}, '-', '1'), 0, 2, 0},
      // 6: a 1 wholly above a 0.
      {"6: the 1 ends above the 0: -6000", pair({0, 0, 5, 49}, '1', {0, 50, 30, 80}, '0', '6'), 0, 2, -6000},
      {"6: touching: nothing", pair({0, 0, 5, 50}, '1', {0, 50, 30, 80}, '0', '6'), 0, 2, 0},
      // Two dashes overlapping in x by less than a tenth of the first one's width (w1 = 100).
      {"-: overlap + 1 = 9: +6000", pair({0, 40, 99, 42}, '-', {91, 40, 190, 42}, '-', '-'), 0, 2, 6000},
      {"-: overlap + 1 = 10: nothing", pair({0, 40, 99, 42}, '-', {90, 40, 190, 42}, '-', '-'), 0, 2, 0},
      // 2 then 1: the second stroke's height + 1 above 0.8 x the group's (100).
      {"2: 81 high: -13000", pair({0, 0, 40, 99}, '2', {50, 19, 55, 99}, '1', '2'), 0, 2, -13000},
      {"2: 80 high: nothing", pair({0, 0, 40, 99}, '2', {50, 20, 55, 99}, '1', '2'), 0, 2, 0},
      // !: 2 x h1 < w1 (h1 = 30).
      {"!: 61 wide: -5000", pair({0, 0, 30, 29}, 'l', {50, 0, 60, 10}, '.', '!'), 0, 2, -5000},
      {"!: 60 wide: nothing", pair({0, 0, 29, 29}, 'l', {49, 0, 59, 10}, '.', '!'), 0, 2, 0},
      {"m: a second stroke right of the m: -3000", pair({0, 0, 40, 40}, 'm', {41, 0, 60, 40}, 'x', 'm'), 0, 2, -3000},
      {"m: overlapping: nothing", pair({0, 0, 40, 40}, 'm', {40, 0, 60, 40}, 'x', 'm'), 0, 2, 0},
      {"+: the wider bar reaches lower: -10000", pair({0, 0, 5, 60}, '1', {-20, 61, 30, 61}, '-', '+'), 0, 2, -10000},
      {"+: bars crossing: nothing", pair({0, 0, 5, 60}, '1', {-20, 30, 30, 30}, '-', '+'), 0, 2, 0},
      {"Y as second code: a backslash meeting a slash: +5000",
       pair({0, 0, 30, 40}, '\\', {25, 0, 55, 40}, '/', 'X', 'Y'), 0, 2, 5000},
      {"mu: ) then u overlapping: +5000", pair({0, 0, 10, 60}, ')', {5, 10, 40, 50}, 'u', 0x3BC), 0, 2, 5000},
      {"<<: two opening brackets: -1000", pair({0, 0, 10, 60}, '(', {20, 0, 30, 60}, '(', 0x226A), 0, 2, -1000},
  });
}

// Three strokes with the given boxes, each read code, the group reading group.
std::function<void(Groups&)> three(int ref, std::vector<std::vector<int>> b, uint16_t code, uint16_t group) {
  return [=](Groups& g) {
    g.ref = ref;
    for (const auto& x : b) g.stroke(x[0], x[1], x[2], x[3], {code});
    g.read(0, 3, {group});
  };
}

TEST(HmcGroupRules, DotsEllipsesAndRadicals) {
  const std::vector<std::vector<int>> falling = {{0, 0, 5, 5}, {10, 10, 15, 15}, {20, 20, 25, 25}};
  runRows({
      // Dots 6 high and wide must stay below ref / 6.
      {"falling dots, ref 37: +10000", three(37, falling, 'o', 'x'), 0, 3, 10000},
      {"falling dots, ref 36: nothing", three(36, falling, 'o', 'x'), 0, 3, 0},
      {"an ellipsis of small backslashes: +25000",
       three(100, {{0, 0, 9, 9}, {20, 0, 29, 9}, {40, 0, 49, 9}}, '\\', 0x2026), 0, 3, 25000},
      {"too large for the first test, three backslashes: +30000",
       three(100, {{0, 0, 30, 30}, {40, 0, 70, 30}, {80, 0, 110, 30}}, '\\', 0x2026), 0, 3, 30000},
      {"a bar over an upright stroke: +12000", pair({0, 50, 100, 52}, '-', {50, 0, 55, 40}, '1', '-'), 0, 2, 12000},
      {"the upright reaching below the bar's middle: nothing",
       pair({0, 50, 100, 52}, '-', {50, 0, 55, 51}, '1', '-'), 0, 2, 0},
  });
}

TEST(HmcGroupRules, MultiStrokeSymbols) {
  runRows({
      {"pi: two tall legs under a tilde: +15000",
       [](Groups& g) {
         g.stroke(10, 10, 14, 80, {'1'});
         g.stroke(40, 10, 44, 80, {'('});
         g.stroke(0, 0, 60, 8, {'-'});
         g.read(0, 3, {0x3C0});
       },
       0, 3, 15000},
      {"pi: the second leg reaching past the bar: nothing",
       [](Groups& g) {
         g.stroke(10, 10, 14, 80, {'1'});
         g.stroke(40, 10, 61, 80, {'('});
         g.stroke(0, 0, 60, 8, {'-'});
         g.read(0, 3, {0x3C0});
       },
       0, 3, 0},
      {"H: leg, bar, leg: +6000",
       [](Groups& g) {
         g.stroke(0, 0, 4, 100, {'1'});
         g.stroke(0, 48, 50, 52, {'-'});
         g.stroke(46, 0, 50, 100, {'l'});
         g.read(0, 3, {'H'});
       },
       0, 3, 6000},
      {"H: legs of very different heights: nothing",
       [](Groups& g) {
         g.stroke(0, 0, 4, 100, {'1'});
         g.stroke(0, 48, 50, 52, {'-'});
         g.stroke(46, 60, 50, 100, {'l'});  // 41 against 101 high
         g.read(0, 3, {'H'});
       },
       0, 3, 0},
      {"x: two similar strokes: +5000", pair({0, 0, 30, 40}, '7', {20, 0, 50, 40}, 'l', 'x'), 0, 2, 5000},
      {"x as second code: +2000", pair({0, 0, 30, 40}, 'a', {20, 0, 50, 40}, 'b', 'y', 'x'), 0, 2, 2000},
      {"x of strokes of very different heights: nothing", pair({0, 0, 30, 40}, '7', {20, 0, 50, 90}, 'l', 'x'), 0, 2, 0},
      {"i: a dot over its stem: +2000", pair({20, 0, 24, 4}, '.', {20, 20, 24, 80}, '1', 'i'), 0, 2, 2000},
      {"i: the dot under the stem's middle: -2000", pair({20, 90, 24, 94}, '.', {20, 20, 24, 80}, '1', 'i'), 0, 2, -2000},
      {"1: a bar left of a tall upright: -8000", pair({0, 40, 30, 42}, '-', {40, 0, 45, 100}, '1', '1'), 0, 2, -8000},
      {"T: the stroke after it inside its box: -3000",
       [](Groups& g) {
         g.stroke(0, 0, 40, 4, {'-'});
         g.stroke(18, 0, 22, 60, {'1'});
         g.stroke(10, 20, 30, 40, {'o'});
         g.read(0, 2, {'T'});
       },
       0, 2, -3000},
  });
}

// An upright stroke 100 high (x 95..96), the stroke after it and a third stroke; G(0, 2) reads code.
std::function<void(Groups&)> uprightOver(uint16_t upright, std::vector<int> bar, std::vector<int> third,
                                         uint16_t code) {
  return [=](Groups& g) {
    g.stroke(95, 0, 96, 99, {upright});
    g.stroke(bar[0], bar[1], bar[2], bar[3], {'-'});
    g.stroke(third[0], third[1], third[2], third[3], {'2'});
    g.read(0, 2, {code, '1'});
  };
}

TEST(HmcGroupRules, AnUprightOverABarWithInkUnderItIsANumerator) {
  constexpr uint16_t kUpTack = 0x22A5;
  // A fraction bar 15 below the upright, reaching 45 beyond it on each side, and a 2 under the bar.
  const std::vector<int> bar = {50, 115, 141, 118}, two = {60, 135, 130, 230};
  runRows({
      {"read as 1: -10000", uprightOver('1', bar, two, '1'), 0, 2, -10000},
      {"read as the up tack: -10000", uprightOver('|', bar, two, kUpTack), 0, 2, -10000},
      {"the up tack, its bar reaching 21 beyond on each side: -10000",
       uprightOver('|', {74, 115, 117, 118}, {80, 135, 110, 230}, kUpTack), 0, 2, -10000},
      {"the up tack, a foot reaching 20 beyond: nothing",
       uprightOver('|', {75, 115, 116, 118}, {80, 135, 110, 230}, kUpTack), 0, 2, 0},
      {"the up tack touching its bar: nothing", uprightOver('|', {50, 100, 141, 103}, two, kUpTack), 0, 2, 0},
      {"nothing under the bar, the next stroke beside it: nothing",
       uprightOver('|', bar, {160, 40, 220, 118}, kUpTack), 0, 2, 0},
      {"a round first stroke over the bar: nothing",
       [&](Groups& g) {
         uprightOver('|', bar, two, kUpTack)(g);
         g.strokes[0].left = 80, g.strokes[0].right = 113;  // 34 wide, 100 high
       },
       0, 2, 0},
      {"a third stroke wider than the bar: nothing", uprightOver('|', bar, {40, 135, 150, 230}, kUpTack), 0, 2, 0},
  });
}

TEST(HmcGroupRules, ADotBesideASymbolAndLevelWithItStandsAlone) {
  // ref 100: a dot is below 16.7 on its larger side. The first stroke is the symbol, the second the
  // dot, unless the row gives them the other way round; the pair reads y, which no other rule names.
  auto pair = [](std::vector<int> first, std::vector<int> second) {
    return [=](Groups& g) {
      g.stroke(first[0], first[1], first[2], first[3], {'1'});
      g.stroke(second[0], second[1], second[2], second[3], {'.'});
      g.read(0, 2, {'y'});
    };
  };
  const std::vector<int> one = {0, 0, 20, 100};
  runRows({
      {"a decimal point after a 1, on its line: -20000", pair(one, {35, 92, 43, 100}), 0, 2, -20000},
      {"a point written before the digit: -20000", pair({0, 92, 8, 100}, {20, 0, 60, 100}), 0, 2, -20000},
      {"a centred dot after a letter: -20000", pair({0, 40, 50, 100}, {60, 66, 68, 74}), 0, 2, -20000},
      {"its middle a dot's size under the line: -20000", pair(one, {35, 105, 43, 113}), 0, 2, -20000},
      {"further down: nothing", pair(one, {35, 106, 43, 114}), 0, 2, 0},
      {"an i's dot above its stem, a little to the right: nothing", pair({0, 40, 8, 100}, {12, 20, 20, 28}), 0, 2, 0},
      {"a dot in the top quarter beside a 1: nothing", pair(one, {35, 10, 43, 18}), 0, 2, 0},
      {"just below the top quarter: -20000", pair(one, {35, 24, 43, 32}), 0, 2, -20000},
      {"a !'s dot under its stroke: nothing", pair({0, 0, 8, 80}, {0, 92, 8, 100}), 0, 2, 0},
      {"a dot touching the symbol's side: nothing", pair(one, {20, 92, 28, 100}), 0, 2, 0},
      {"a stroke of a sixth of the line: nothing", pair(one, {35, 84, 51, 100}), 0, 2, 0},
      {"just under a sixth: -20000", pair(one, {35, 85, 50, 100}), 0, 2, -20000},
      {"two dots (no larger rest): nothing", pair({0, 92, 8, 100}, {20, 92, 28, 100}), 0, 2, 0},
      {"the rest 2.5 dots high: -20000", pair({0, 80, 8, 100}, {20, 92, 27, 99}), 0, 2, -20000},
      {"the dot in the middle of a group: nothing",
       [](Groups& g) {
         g.stroke(0, 0, 20, 100, {'1'});
         g.stroke(35, 92, 43, 100, {'.'});
         g.stroke(60, 0, 100, 100, {'2'});
         g.read(0, 3, {'y'});
       },
       0, 3, 0},
  });
}

TEST(HmcGroupRules, AnIWithItsNeighbourInOneGroupLoses) {
  // ref 100. An i: a stem 9 wide and 71 high, its dot 7 across and 14 above it; a 2 beside it. The
  // group of the three reads y (or the code a row gives), which no other rule names.
  auto scene = [](std::vector<int> dot, std::vector<int> other, uint16_t reads = 'y', bool iFirst = true) {
    return [=](Groups& g) {
      if (!iFirst) g.stroke(other[0], other[1], other[2], other[3], {'2'});
      g.stroke(0, 60, 8, 130, {'1'});
      g.stroke(dot[0], dot[1], dot[2], dot[3], {'.'});
      if (iFirst) g.stroke(other[0], other[1], other[2], other[3], {'2'});
      g.read(0, 3, {reads});
    };
  };
  const std::vector<int> dot = {2, 40, 8, 46}, two = {30, 70, 80, 130}, twoBefore = {-80, 70, -30, 130};
  runRows({
      {"i then 2: -20000", scene(dot, two), 0, 3, -20000},
      {"2 then i: -20000", scene(dot, twoBefore, 'y', false), 0, 3, -20000},
      {"the dot 10 right of the stem: -20000", scene({18, 40, 24, 46}, two), 0, 3, -20000},
      {"11 right: nothing", scene({19, 40, 25, 46}, two), 0, 3, 0},
      {"the dot 50 above the stem: -20000", scene({2, 4, 8, 10}, two), 0, 3, -20000},
      {"51 above: nothing", scene({2, 3, 8, 9}, two), 0, 3, 0},
      {"the dot level with the stem's top: nothing", scene({2, 62, 8, 68}, two), 0, 3, 0},
      {"a dot of a sixth of ref: nothing", scene({2, 30, 18, 46}, two), 0, 3, 0},
      {"the other stroke under the dot: nothing", scene(dot, {5, 70, 55, 130}), 0, 3, 0},
      {"read as a function word: nothing", scene(dot, two, 0x4E20), 0, 3, 0},
      {"read as a unit: only the -3000 of a unit after no number", scene(dot, two, 0x4F20), 0, 3, -3000},
      {"the i alone: nothing", scene(dot, two), 0, 2, 0},
      {"a wide stroke under the dot: nothing",
       [](Groups& g) {
         g.stroke(0, 90, 40, 130, {'o'});
         g.stroke(17, 70, 23, 76, {'.'});
         g.stroke(60, 70, 110, 130, {'2'});
         g.read(0, 3, {'y'});
       },
       0, 3, 0},
  });
}

TEST(HmcGroupRules, AMarkBesideAStemReadWithItAsOneLoses) {
  // A stem 21 wide and 101 high (a 1) and a second stroke; the pair reads the code the row gives. The
  // marks are larger than a dot (ref 100), so only this rule speaks.
  auto pair = [](std::vector<int> stem, std::vector<int> mark, uint16_t reads, bool stemFirst = true) {
    return [=](Groups& g) {
      if (!stemFirst) g.stroke(mark[0], mark[1], mark[2], mark[3], {'o'});
      g.stroke(stem[0], stem[1], stem[2], stem[3], {'1'});
      if (stemFirst) g.stroke(mark[0], mark[1], mark[2], mark[3], {'o'});
      g.read(0, 2, {reads});
    };
  };
  const std::vector<int> one = {0, 0, 20, 100}, ring = {35, 60, 75, 100};
  runRows({
      {"a ring after a 1, read 1: -20000", pair(one, ring, '1'), 0, 2, -20000},
      {"read !: -20000", pair(one, ring, '!'), 0, 2, -20000},
      // With the -2000 of an i's dot that stands under its stem's middle.
      {"read i: -22000", pair(one, ring, 'i'), 0, 2, -22000},
      {"read j: -22000", pair(one, ring, 'j'), 0, 2, -22000},
      {"read as another symbol: nothing", pair(one, ring, 'y'), 0, 2, 0},
      {"the ring under the line of a raised 1: -20000", pair(one, {35, 90, 85, 140}, '1'), 0, 2, -20000},
      {"the ring written first, left of the 1: -20000", pair({50, 0, 70, 100}, {0, 60, 40, 100}, '1', false), 0, 2,
       -20000},
      {"a flag in the 1's top quarter: nothing", pair(one, {-20, 16, -5, 34}, '1'), 0, 2, 0},
      {"just below the top quarter: -20000", pair(one, {-20, 17, -5, 35}, '1'), 0, 2, -20000},
      {"the mark touching the stem's side: nothing", pair(one, {20, 60, 60, 100}, '1'), 0, 2, 0},
      {"one unit apart: -20000", pair(one, {21, 60, 61, 100}, '1'), 0, 2, -20000},
      {"a mark of 0.6 of the stem: -20000", pair(one, {35, 41, 94, 100}, '1'), 0, 2, -20000},
      {"one unit larger: nothing", pair(one, {35, 40, 95, 100}, '1'), 0, 2, 0},
      {"a bar beside the stem: nothing", pair(one, {35, 60, 75, 79}, '1'), 0, 2, 0},
      {"a bar half as high as wide: -20000", pair(one, {35, 60, 75, 80}, '1'), 0, 2, -20000},
      // Under the line of a raised 1, where a dot level with it no longer counts as one.
      {"a thin dot just under a sixth of ref: -20000", pair(one, {35, 110, 35, 125}, '1'), 0, 2, -20000},
      {"a thin stroke of a sixth: nothing", pair(one, {35, 110, 35, 126}, '1'), 0, 2, 0},
      {"an upright beside the stem: nothing", pair(one, {35, 40, 54, 80}, '1'), 0, 2, 0},
      {"a stem half as wide as high: nothing", pair({0, 0, 50, 100}, {65, 60, 105, 100}, '1'), 0, 2, 0},
      {"a group of three: nothing",
       [](Groups& g) {
         g.stroke(0, 0, 20, 100, {'1'});
         g.stroke(35, 60, 75, 100, {'o'});
         g.stroke(35, 110, 75, 120, {'-'});
         g.read(0, 3, {'1'});
       },
       0, 3, 0},
  });
}

TEST(HmcGroupRules, ARingBesideASymbolAndLevelWithItStandsAlone) {
  // ref 100. A 3 100 high and a ring before it (after it when the row says so) whose own list reads
  // the code the row gives; the pair reads y (or the code a row gives), which no other rule names.
  auto pair = [](std::vector<int> ring, uint16_t ringReads = 'o', uint16_t reads = 'y', bool ringFirst = true,
                 std::vector<int> other = {40, 0, 90, 100}) {
    return [=](Groups& g) {
      if (!ringFirst) g.stroke(other[0], other[1], other[2], other[3], {'3'});
      g.stroke(ring[0], ring[1], ring[2], ring[3], {ringReads, '0'});
      if (ringFirst) g.stroke(other[0], other[1], other[2], other[3], {'3'});
      g.read(0, 2, {reads});
    };
  };
  const std::vector<int> ring = {0, 40, 30, 70};
  runRows({
      {"a ring before a 3, level with its middle: -20000", pair(ring), 0, 2, -20000},
      {"after the 3: -20000", pair({100, 40, 130, 70}, 'o', 'y', false), 0, 2, -20000},
      {"the ring read as the ring: -20000", pair(ring, 0x2218), 0, 2, -20000},
      {"read as zero: -20000", pair(ring, '0'), 0, 2, -20000},
      {"the ring read as a c: nothing", pair(ring, 'c'), 0, 2, 0},
      {"read as a function word (no word begins or ends with an o): -20000", pair(ring, 'o', 0x4E20), 0, 2, -20000},
      {"a ring of 0.6 of the 3's height: -20000", pair({0, 20, 59, 79}, 'o', 'y', true, {70, 0, 120, 100}), 0, 2,
       -20000},
      {"one unit larger: nothing", pair({0, 20, 60, 80}, 'o', 'y', true, {70, 0, 120, 100}), 0, 2, 0},
      {"a gap of a tenth of the ring: -20000", pair({0, 40, 29, 69}, 'o', 'y', true, {32, 0, 82, 100}), 0, 2, -20000},
      {"one unit closer (a loop at its stem): nothing", pair({0, 40, 29, 69}, 'o', 'y', true, {31, 0, 81, 100}), 0,
       2, 0},
      // The 3's height + 1 is 101: its middle band runs from 25.25 to 74.75.
      {"its middle 26 under the 3's top: -20000", pair({0, 11, 30, 41}), 0, 2, -20000},
      {"25 (a degree ring): nothing", pair({0, 10, 30, 40}), 0, 2, 0},
      {"its middle 74 under the 3's top: -20000", pair({0, 59, 30, 89}), 0, 2, -20000},
      {"75 (the loop of a b): nothing", pair({0, 60, 30, 90}), 0, 2, 0},
      // A dot is below 16.7 on its larger side (besideDot's -20000 alone).
      {"a ring of a sixth of ref: -20000", pair({0, 45, 16, 61}), 0, 2, -20000},
      {"a dot: its own -20000 alone", pair({0, 45, 15, 60}), 0, 2, -20000},
      {"a ring half as high as wide: -20000", pair({0, 50, 30, 65}), 0, 2, -20000},
      {"a flat stroke: nothing", pair({0, 50, 30, 64}), 0, 2, 0},
      {"a ring half as wide as high: -20000", pair({0, 30, 20, 71}), 0, 2, -20000},
      {"an upright stroke: nothing", pair({0, 30, 19, 71}), 0, 2, 0},
      {"beside a stem read 1: the mark's -20000 alone", pair({0, 40, 30, 70}, 'o', '1', true, {40, 0, 55, 100}), 0, 2,
       -20000},
      {"after a two-stroke x: -20000",
       [](Groups& g) {
         g.stroke(0, 40, 50, 100, {'\\'});
         g.stroke(0, 40, 50, 100, {'/'});
         g.stroke(60, 55, 90, 85, {'o'});
         g.read(0, 3, {'y'});
       },
       0, 3, -20000},
      {"the ring written between the strokes of the rest: nothing",
       [](Groups& g) {
         g.stroke(0, 40, 50, 100, {'\\'});
         g.stroke(60, 55, 90, 85, {'o'});
         g.stroke(0, 40, 50, 100, {'/'});
         g.read(0, 3, {'y'});
       },
       0, 3, 0},
  });
}

TEST(HmcGroupRules, AStemWithItsDotUnderItIsAnExclamationMark) {
  // ref 100: a dot is below 16.7 on its larger side. A stem 11 wide and 61 high, then its dot (the dot
  // first when the row says so); the pair reads the code the row gives.
  auto pair = [](std::vector<int> stem, std::vector<int> dot, uint16_t reads = '!', bool dotFirst = false) {
    return [=](Groups& g) {
      if (dotFirst) g.stroke(dot[0], dot[1], dot[2], dot[3], {'.'});
      g.stroke(stem[0], stem[1], stem[2], stem[3], {'l', '1'});
      if (!dotFirst) g.stroke(dot[0], dot[1], dot[2], dot[3], {'.'});
      g.read(0, 2, {reads, '1'});
    };
  };
  const std::vector<int> stem = {0, 0, 10, 60}, dot = {3, 80, 8, 85};
  runRows({
      {"a dot under its stem: +20000", pair(stem, dot), 0, 2, 20000},
      {"the dot written first: +20000", pair(stem, dot, '!', true), 0, 2, 20000},
      {"read as another symbol: nothing", pair(stem, dot, 'y'), 0, 2, 0},
      // The stem's height + 1 is 60 here: the dot may start 36 under it.
      {"the dot 36 under the stem: +20000", pair({0, 0, 10, 59}, {3, 95, 8, 100}), 0, 2, 20000},
      {"37 under it: nothing", pair({0, 0, 10, 59}, {3, 96, 8, 101}), 0, 2, 0},
      {"the dot one unit under the stem: +20000", pair(stem, {3, 61, 8, 66}), 0, 2, 20000},
      {"the dot touching it: nothing", pair(stem, {3, 60, 8, 65}), 0, 2, 0},
      {"the dot's middle a tenth of ref right of the stem: +20000", pair(stem, {17, 80, 23, 86}), 0, 2, 20000},
      // Further off, a mark beside the stem is a symbol of its own (-20000 of the mark rule).
      {"further right (a point after a 1): -20000", pair(stem, {18, 80, 24, 86}), 0, 2, -20000},
      {"a tenth of ref left of it: +20000", pair(stem, {-13, 80, -7, 86}), 0, 2, 20000},
      {"further left: -20000", pair(stem, {-14, 80, -8, 86}), 0, 2, -20000},
      {"a dot just under a sixth of ref: +20000", pair(stem, {0, 80, 15, 95}), 0, 2, 20000},
      {"a sixth of ref: nothing", pair(stem, {0, 80, 16, 96}), 0, 2, 0},
      {"a stem three times as high as wide: +20000", pair({0, 0, 19, 60}, {8, 80, 13, 85}), 0, 2, 20000},
      {"wider: nothing", pair({0, 0, 20, 60}, {8, 80, 13, 85}), 0, 2, 0},
      {"a stem 2.5 times the dot's size: +20000", pair({0, 0, 5, 39}, {0, 50, 15, 65}), 0, 2, 20000},
      {"shorter: nothing", pair({0, 0, 5, 38}, {0, 50, 15, 65}), 0, 2, 0},
  });
}

TEST(HmcGroupRules, ARadicalAndItsRoofReadAsTheLongLineAreOneSymbol) {
  static constexpr uint16_t kRadical = 0x221A, kLongLine = 0x23AF;
  // A radical 41 wide and 81 high (its middle at 60), then the roof the row gives; with a tick before
  // it the tick and the radical read as the radical together. G(0, size) reads the code the row gives.
  auto scene = [=](std::vector<int> roof, uint16_t roofReads, bool tick = false, uint16_t reads = 0x221A,
                   std::vector<int> more = {}) {
    return [=](Groups& g) {
      if (tick) g.stroke(-20, 60, -5, 100, {'\\'});
      g.stroke(0, 20, 40, 100, {tick ? uint16_t{'/'} : kRadical, 'v'});
      g.stroke(roof[0], roof[1], roof[2], roof[3], {roofReads, '-'});
      if (!more.empty()) g.stroke(more[0], more[1], more[2], more[3], {kLongLine});
      if (tick) g.read(0, 2, {kRadical, 'v'});
      g.read(0, tick ? 3 : 2, {reads, kRadical});
    };
  };
  const std::vector<int> roof = {38, 0, 200, 4};
  runRows({
      {"a long roof from the radical's top: +8000", scene(roof, kLongLine), 0, 2, 8000},
      {"the group read as v: +8000", scene(roof, kLongLine, false, 'v'), 0, 2, 8000},
      {"tick, radical and roof: +8000", scene(roof, kLongLine, true, 0x393), 0, 3, 8000},
      {"the roof read as the minus: the radical's own rule, +4000", scene(roof, '-'), 0, 2, 4000},
      {"a roof starting at the radical's left: nothing", scene({0, 0, 200, 4}, kLongLine), 0, 2, 0},
      {"a line ending over the radical: nothing", scene({20, 0, 40, 4}, kLongLine), 0, 2, 0},
      {"a line under the radical's middle: nothing", scene({38, 60, 200, 64}, kLongLine), 0, 2, 0},
      {"a line just above it: +8000", scene({38, 55, 200, 59}, kLongLine), 0, 2, 8000},
      {"a line starting over a tenth of the radical's width past it: not this rule; the radical in pieces, +12000",
       scene({46, 0, 200, 4}, kLongLine), 0, 2, 12000},
      {"one unit closer: +8000", scene({45, 0, 200, 4}, kLongLine), 0, 2, 8000},
      {"a roof going on in the next stroke: nothing", scene(roof, kLongLine, false, kRadical, {195, 0, 300, 4}), 0,
       2, 0},
      {"a line under the middle after the roof: +8000", scene(roof, kLongLine, false, kRadical, {195, 70, 300, 74}),
       0, 2, 8000},
  });
  Groups g;
  scene(roof, kLongLine, true, 0x393)(g);
  g.run();
  EXPECT_EQ(g.lists[0][2].codes[0], kRadical);
}

TEST(HmcGroupRules, ARadicalWrittenInPiecesIsOneSymbol) {
  static constexpr uint16_t kRadical = 0x221A, kLongLine = 0x23AF, kGamma = 0x393;
  // The pieces the row gives as boxes {left, top, right, bottom}, in writing order; each reads the
  // line, the tick or a v on its own, and G(0, pieces) reads the row's codes.
  using Box = std::vector<int>;
  auto scene = [=](std::vector<Box> pieces, std::vector<uint16_t> reads = {0x393, 0x221A}, Box next = {}) {
    return [=](Groups& g) {
      for (const Box& p : pieces) g.stroke(p[0], p[1], p[2], p[3], {p[2] - p[0] >= 100 ? kLongLine : uint16_t{'\\'}});
      if (!next.empty()) g.stroke(next[0], next[1], next[2], next[3], {kLongLine});
      g.read(0, static_cast<int>(pieces.size()), reads);
    };
  };
  const Box tick = {0, 50, 20, 100}, rising = {25, 0, 45, 100}, roof = {40, 0, 250, 5};
  runRows({
      {"tick, then the rest running on into the roof: +12000", scene({tick, {25, 0, 250, 100}}), 0, 2, 12000},
      {"tick, roof and rising stroke: +12000", scene({tick, roof, rising}), 0, 3, 12000},
      {"tick, rising stroke and roof: +12000", scene({tick, rising, roof}), 0, 3, 12000},
      {"the roof before a V: +12000", scene({{45, 0, 250, 5}, {0, 10, 45, 100}}, {'v', 'r', kRadical}), 0, 2, 12000},
      {"the radical fourth in the list: nothing", scene({tick, roof, rising}, {kGamma, 'v', 'r', kRadical}), 0, 3, 0},
      {"the longest stroke under the group's top: nothing", scene({tick, {40, 30, 250, 35}, rising}), 0, 3, 0},
      {"a group under half the reference size high: nothing", scene({{0, 20, 15, 45}, {18, 0, 250, 45}}), 0, 2, 0},
      {"a right stroke narrower than the reference size: nothing", scene({tick, {25, 0, 115, 100}}), 0, 2, 0},
      {"a rising stroke reaching over a fifth of the reference size past the roof's start: nothing",
       scene({tick, roof, {25, 0, 61, 100}}), 0, 3, 0},
      {"reaching a fifth past it: +12000", scene({tick, roof, {25, 0, 60, 100}}), 0, 3, 12000},
      {"a V starting where the roof starts: nothing", scene({{45, 0, 250, 5}, {45, 10, 60, 100}}), 0, 2, 0},
      {"a mark in the group's upper half before it: nothing", scene({{0, 0, 15, 30}, {18, 0, 250, 100}}), 0, 2, 0},
      {"a roof going on in the next stroke: nothing", scene({tick, rising, roof}, {kGamma, kRadical}, {245, 0, 350, 5}),
       0, 3, 0},
  });
  Groups g;
  scene({tick, roof, rising})(g);
  g.run();
  EXPECT_EQ(g.lists[0][2].codes[0], kRadical);
}

TEST(HmcGroupRules, AFourOfThreeStrokesIsOneSymbol) {
  // The left stroke, the bar and the stem as boxes {left, top, right, bottom}, written in the row's order;
  // G(0, 3) reads the row's codes.
  using Box = std::vector<int>;
  const Box left = {20, 10, 35, 70}, bar = {15, 65, 120, 72}, stem = {80, 0, 95, 130};
  auto scene = [](std::vector<Box> strokes, std::vector<uint16_t> reads = {'4', '+'}) {
    return [=](Groups& g) {
      for (const Box& b : strokes)
        g.stroke(b[0], b[1], b[2], b[3], {b[2] - b[0] > b[3] - b[1] ? uint16_t{'-'} : uint16_t{'1'}});
      g.read(0, 3, reads);
    };
  };
  runRows({
      {"left stroke, bar, stem: +10000", scene({left, bar, stem}), 0, 3, 10000},
      {"stem, left stroke, bar: +10000", scene({stem, left, bar}), 0, 3, 10000},
      {"bar, left stroke, stem: +10000", scene({bar, left, stem}), 0, 3, 10000},
      {"the group read as the plus: nothing", scene({left, bar, stem}, {'+', '4'}), 0, 3, 0},
      {"a bar under three times as wide as high: nothing", scene({left, {15, 45, 120, 85}, stem}), 0, 3, 0},
      {"a stem starting at the bar: nothing", scene({left, bar, {80, 65, 95, 130}}), 0, 3, 0},
      {"a stem ending a fifth of the height under the bar: nothing", scene({left, bar, {80, 0, 95, 85}}), 0, 3, 0},
      {"a bar ending before the stem's middle: nothing", scene({left, {15, 65, 85, 72}, stem}), 0, 3, 0},
      {"a left stroke reaching the stem: nothing", scene({{70, 10, 85, 70}, bar, stem}), 0, 3, 0},
      {"a left stroke ending well under the bar (1 and plus): nothing", scene({{20, 10, 35, 100}, bar, stem}), 0, 3, 0},
      {"a left stroke starting near the bar: nothing", scene({{20, 50, 35, 70}, bar, stem}), 0, 3, 0},
      {"a bar starting right of the left stroke: nothing", scene({left, {40, 65, 120, 72}, stem}), 0, 3, 0},
  });
}

TEST(HmcGroupRules, ALogOfFourStrokesIsOneWord) {
  // Boxes {left, top, right, bottom} of a drawn log with its o in two pieces, and of one with its l in two
  // pieces; every stroke's own list reads (, so the three-stroke rules of the word stay out.
  using Box = std::vector<int>;
  const Box l = {0, 46, 16, 240}, o1 = {50, 108, 142, 240}, o2 = {84, 110, 152, 234}, g = {184, 132, 282, 312};
  const Box l1 = {0, 0, 14, 80}, l2 = {12, 68, 32, 176}, o = {74, 58, 204, 180}, g2 = {228, 52, 346, 230};
  auto scene = [](std::vector<Box> strokes, int size = 4, std::vector<uint16_t> reads = {0x4E23, 'b'},
                  std::vector<int> scores = {3300, 6800}) {
    return [=](Groups& g) {
      for (const Box& b : strokes) g.stroke(b[0], b[1], b[2], b[3], {'('});
      g.read(0, size, reads, scores);
    };
  };
  runRows({
      {"l, o in two pieces, g: +6000", scene({l, o1, o2, g}), 0, 4, 6000},
      {"l in two pieces, o, g: +6000", scene({l1, l2, o, g2}), 0, 4, 6000},
      {"the second reading within 1.3 times the first: nothing", scene({l, o1, o2, g}, 4, {0x4E23, 'b'}, {3300, 4200}),
       0, 4, 0},
      {"the group read as b: nothing", scene({l, o1, o2, g}, 4, {'b', 0x4E23}), 0, 4, 0},
      {"a first stroke under the group's top: nothing", scene({{0, 120, 16, 240}, o1, o2, g}), 0, 4, 0},
      {"a first stroke right of the group's left: nothing", scene({{60, 46, 76, 240}, o1, o2, g}), 0, 4, 0},
      {"a last stroke ending level with the others (log and a letter): nothing",
       scene({l, o1, o2, {184, 132, 282, 250}}), 0, 4, 0},
      {"three strokes read log before a lower stroke: nothing for the four", scene({l, o, g2, {360, 52, 380, 330}}, 3),
       0, 4, 0},
  });
}

TEST(HmcGroupRules, TwoBarsApartAreTwoSymbols) {
  static constexpr uint16_t kLongLine = 0x23AF;
  // Two strokes as boxes {left, top, right, bottom}, each read as the row's stroke code; G(0, 2) reads the
  // row's codes. ref 100: bars more than 8 apart are two symbols.
  using Box = std::vector<int>;
  auto scene = [](Box a, Box b, std::vector<uint16_t> reads = {'-', '='}, uint16_t piece = '-') {
    return [=](Groups& g) {
      g.stroke(a[0], a[1], a[2], a[3], {piece});
      g.stroke(b[0], b[1], b[2], b[3], {piece});
      g.read(0, 2, reads);
    };
  };
  const Box bar = {0, 100, 100, 104};
  runRows({
      {"a minus beside a bar, 20 apart: -20000", scene(bar, {120, 100, 220, 104}), 0, 2, -20000},
      {"the second bar left of the first: -20000", scene({120, 100, 220, 104}, bar), 0, 2, -20000},
      {"read as the long line in long-line pieces: -20000",
       scene(bar, {120, 98, 220, 102}, {kLongLine, '-'}, kLongLine), 0, 2, -20000},
      {"a gap of 8 (a bar drawn in two pieces): nothing", scene(bar, {108, 100, 220, 104}), 0, 2, 0},
      {"the group read as the equals sign: nothing", scene(bar, {120, 100, 220, 104}, {'=', '-'}), 0, 2, 0},
      {"a stroke under three times as wide as high: nothing", scene(bar, {120, 95, 150, 106}), 0, 2, 0},
      {"the strokes read as something else: nothing", scene(bar, {120, 100, 220, 104}, {'-'}, '~'), 0, 2, 0},
  });
}

TEST(HmcGroupRules, ANumeratorOverItsBarInEitherOrderIsNoSymbol) {
  constexpr uint16_t kUpTack = 0x22A5;
  // An upright (read as a slash) 100 high, a bar reaching 45 beyond it on each side 15 under it, and a 2
  // under the bar, as boxes {left, top, right, bottom}; the upright and the bar in the row's order, the 2
  // after them. G(0, 2) reads the row's code.
  using Box = std::vector<int>;
  const Box upright = {95, 0, 96, 99}, bar = {50, 115, 141, 118}, two = {60, 135, 130, 230};
  auto scene = [](Box first, Box second, Box third, uint16_t code) {
    return [=](Groups& g) {
      for (const Box& b : {first, second})
        g.stroke(b[0], b[1], b[2], b[3], {b[2] - b[0] > b[3] - b[1] ? uint16_t{'-'} : uint16_t{'/'}});
      g.stroke(third[0], third[1], third[2], third[3], {'2'});
      g.read(0, 2, {code, '1'});
    };
  };
  runRows({
      {"upright, bar, 2, read as L: -10000", scene(upright, bar, two, 'L'), 0, 2, -10000},
      {"bar, upright, 2, read as the up tack: -10000", scene(bar, upright, two, kUpTack), 0, 2, -10000},
      {"upright first read as the up tack: -10000 once", scene(upright, bar, two, kUpTack), 0, 2, -10000},
      {"nothing under the bar, the next stroke beside it: nothing",
       scene(bar, upright, {160, 135, 220, 230}, kUpTack), 0, 2, 0},
      {"a third stroke wider than the bar: nothing", scene(bar, upright, {40, 135, 150, 230}, kUpTack), 0, 2, 0},
      {"a third stroke reaching up over the bar: nothing", scene(bar, upright, {60, 110, 130, 230}, kUpTack), 0, 2,
       0},
      {"an upright within a tenth of the group's height of the bar: nothing",
       scene(bar, {95, 0, 96, 104}, two, kUpTack), 0, 2, 0},
      {"a bar reaching a fifth of the upright's height beyond it on the left: nothing",
       scene({75, 115, 141, 118}, upright, {70, 135, 110, 230}, kUpTack), 0, 2, 0},
      {"a bar reaching a fifth of the upright's height beyond it on the right: nothing",
       scene({50, 115, 116, 118}, upright, {70, 135, 110, 230}, kUpTack), 0, 2, 0},
      {"an upright under three times as high as wide: nothing", scene(bar, {80, 0, 113, 99}, two, kUpTack), 0, 2,
       0},
      {"a bar under three times as wide as high: nothing",
       scene({50, 125, 141, 155}, upright, {60, 160, 130, 230}, kUpTack), 0, 2, 0},
  });
}

TEST(HmcGroupRules, ALettersSubscriptUprightIsNoPartOfIt) {
  // A letter 101 high (one stroke, or two) and an upright after it as boxes {left, top, right, bottom}; the
  // letter's strokes read a, the upright 1; the group of all reads q. The upright starting below half the
  // letter's height (50.5) and ending a tenth of it (10.1) under the letter are the limits.
  using Box = std::vector<int>;
  auto scene = [](std::vector<Box> letter, Box upright) {
    return [=](Groups& g) {
      for (const Box& b : letter) g.stroke(b[0], b[1], b[2], b[3], {'a'});
      g.stroke(upright[0], upright[1], upright[2], upright[3], {'1'});
      g.read(0, static_cast<int>(letter.size()) + 1, {'q', 'a'});
    };
  };
  const Box a = {0, 0, 100, 100};
  runRows({
      {"a, then a 1 beside its foot: -10000", scene({a}, {110, 60, 115, 120}), 0, 2, -10000},
      {"an a of two strokes, then the 1: -10000", scene({{0, 0, 60, 100}, {50, 0, 100, 100}}, {110, 60, 115, 120}),
       0, 3, -10000},
      {"an upright touching the letter: nothing", scene({a}, {100, 60, 105, 120}), 0, 2, 0},
      {"an upright starting at the letter's middle: nothing", scene({a}, {110, 50, 115, 120}), 0, 2, 0},
      {"an upright ending a tenth of the letter's height under it: nothing", scene({a}, {110, 60, 115, 110}), 0, 2,
       0},
      {"an upright taller than the letter: nothing", scene({a}, {110, 60, 115, 162}), 0, 2, 0},
      {"a stroke under three times as high as wide: nothing", scene({a}, {110, 60, 131, 120}), 0, 2, 0},
      {"a letter under half as wide as high: nothing", scene({{0, 0, 49, 100}}, {60, 60, 65, 120}), 0, 2, 0},
      {"half as wide as high: -10000", scene({{0, 0, 50, 100}}, {60, 60, 65, 120}), 0, 2, -10000},
  });
}

TEST(HmcGroupRules, AnArrowOverASymbolIsNoPartOfIt) {
  // A vector's name: an arrow 63 wide and 25 high (a shaft and a head, or one stroke) over a letter 71
  // high, as boxes {left, top, right, bottom}, in writing order; `arrow` names the group of the strokes
  // that reads as the arrow and its list, `merged` the group that reads as one symbol with the letter.
  // The arrow's foot at most a tenth of the letter's height (7.1) under its top, the letter at least
  // twice the arrow's height (50) high and the arrow over it by half the narrower's width are the limits.
  using Box = std::vector<int>;
  struct Group {
    int start, size;
    std::vector<uint16_t> codes;
  };
  auto scene = [](std::vector<Box> strokes, Group arrow, Group merged) {
    return [=](Groups& g) {
      for (const Box& b : strokes) g.stroke(b[0], b[1], b[2], b[3], {'-'});
      g.read(arrow.start, arrow.size, arrow.codes);
      g.read(merged.start, merged.size, merged.codes);
    };
  };
  constexpr uint16_t kRight = 0x2192, kLeft = 0x2190, kNabla = 0x2207;
  const Box shaft = {0, 10, 60, 14}, head = {46, 0, 62, 24}, y = {5, 30, 60, 100};
  const Group arrow = {0, 2, {kRight, '='}}, nabla = {0, 3, {kNabla, 'y'}};
  runRows({
      {"shaft, head, then the letter, read as one: -10000", scene({shaft, head, y}, arrow, nabla), 0, 3, -10000},
      {"the head read with the letter: -10000", scene({shaft, head, y}, arrow, {1, 2, {'d'}}), 1, 2, -10000},
      {"the letter first, then the arrow: -10000", scene({y, shaft, head}, {1, 2, {kLeft}}, nabla), 0, 3, -10000},
      {"an arrow of one stroke: -10000", scene({{0, 0, 62, 24}, y}, {0, 1, {kRight}}, {0, 2, {'7'}}), 0, 2, -10000},
      {"the arrow second in its list: -10000", scene({shaft, head, y}, {0, 2, {'=', kRight}}, nabla), 0, 3, -10000},
      {"the strokes over the letter not read as an arrow: nothing",
       scene({shaft, head, y}, {0, 2, {'=', 'z', kRight}}, nabla), 0, 3, 0},
      {"the arrow's foot 7 under the letter's top: -10000", scene({{0, 20, 60, 24}, {46, 13, 62, 37}, y}, arrow, nabla),
       0, 3, -10000},
      {"the arrow's foot 8 under the letter's top: nothing", scene({{0, 21, 60, 25}, {46, 14, 62, 38}, y}, arrow, nabla),
       0, 3, 0},
      {"a letter under twice the arrow's height: nothing", scene({shaft, head, {5, 30, 60, 78}}, arrow, nabla), 0, 3,
       0},
      {"an arrow read second, under twice as wide as high: nothing",
       scene({{0, 10, 40, 14}, {26, 0, 42, 24}, {0, 30, 40, 100}}, {0, 2, {'=', kRight}}, nabla), 0, 3, 0},
      {"an arrow read second, twice as wide as high: -10000",
       scene({{0, 10, 48, 14}, {34, 0, 49, 24}, {0, 30, 48, 100}}, {0, 2, {'=', kRight}}, nabla), 0, 3, -10000},
      // Read as the arrow first, 0.7 of its height wide is enough: over a narrow l.
      {"a narrow arrow read first, 18 wide and 25 high: -10000",
       scene({{0, 10, 17, 14}, {8, 0, 17, 24}, {4, 30, 12, 100}}, {0, 2, {kRight}}, {0, 3, {'i'}}), 0, 3, -10000},
      {"a narrow arrow read first, 17 wide and 25 high: nothing",
       scene({{0, 10, 16, 14}, {8, 0, 16, 24}, {4, 30, 12, 100}}, {0, 2, {kRight}}, {0, 3, {'i'}}), 0, 3, 0},
      {"a narrow arrow read second: nothing",
       scene({{0, 10, 17, 14}, {8, 0, 17, 24}, {4, 30, 12, 100}}, {0, 2, {'=', kRight}}, {0, 3, {'i'}}), 0, 3, 0},
      {"the arrow beside the letter, not over it: nothing", scene({shaft, head, {40, 30, 95, 100}}, arrow, nabla), 0,
       3, 0},
  });
}

TEST(HmcGroupRules, AnArrowsPairOverASymbolIsTheArrow) {
  // The arrow's shaft and head (63 by 25, read as an equals sign first and the arrow second) over a
  // letter 71 high written just before or after them, as boxes {left, top, right, bottom}: the pair
  // gains 10000 and reads the arrow first. Without a symbol under it, or not listing the arrow among
  // its first two codes, it stays as it was.
  using Box = std::vector<int>;
  constexpr uint16_t kRight = 0x2192;
  const Box shaft = {0, 10, 60, 14}, head = {46, 0, 62, 24}, y = {5, 30, 60, 100};
  const struct {
    const char* name;
    std::vector<Box> strokes;
    int pair;
    std::vector<uint16_t> codes;
    int32_t score;
    uint16_t first;
  } cases[] = {
      {"the letter after the pair", {shaft, head, y}, 0, {'=', kRight}, 10000, kRight},
      {"the letter before the pair", {y, shaft, head}, 1, {'=', kRight}, 10000, kRight},
      {"the next stroke beside the pair, not under it", {shaft, head, {80, 30, 135, 100}}, 0, {'=', kRight}, 0, '='},
      {"the arrow third in the pair's list", {shaft, head, y}, 0, {'=', 'z', kRight}, 0, '='},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Groups g;
    for (const Box& b : c.strokes) g.stroke(b[0], b[1], b[2], b[3], {'-'});
    g.read(c.pair, 2, c.codes);
    g.run();
    EXPECT_EQ(g.scores[c.pair][1], c.score);
    EXPECT_EQ(g.lists[c.pair][1].codes[0], c.first);
  }
}

TEST(HmcGroupRules, GroupsOutsideTheInkFailTheirTests) {
  runRows({
      // The unit starts at stroke 1: G(-1, 2) does not exist, and L(0) is no digit.
      {"a unit at stroke 1 after a letter: -3000",
       [](Groups& g) {
         g.stroke(0, 0, 40, 80, {'a'});
         g.stroke(50, 40, 90, 80, {'c'});
         g.stroke(100, 40, 140, 80, {'m'});
         g.read(1, 2, {0x4F05});
       },
       1, 2, -3000},
      {"cos of two strokes at the end of the ink: no stroke follows",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'c'});
         g.stroke(55, 20, 95, 80, {'o'});
         g.read(0, 2, {kCos});
       },
       0, 2, 0},
      {"sin of three strokes ending the ink with no n: the fallback bonus only",
       [](Groups& g) {
         g.stroke(0, 20, 40, 80, {'s'});
         g.stroke(50, 20, 55, 80, {'i'});
         g.stroke(60, 20, 100, 80, {'x'});
         g.read(0, 3, {kSin}, {7000});
       },
       0, 3, 8000},
  });
}

TEST(HmcGroupRules, SmallDotsBecomeAnEllipsis) {
  // ref 400: dots below 40 high and 66 wide; the group below 66 high.
  struct Case {
    const char* name;
    int x0, x1, x2;
    int32_t score;
  } cases[] = {
      {"in a row, left to right: the ellipsis with +15000", 0, 30, 60, 15000},
      {"written right to left: the ellipsis, no bonus", 60, 30, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Groups g;
    g.ref = 400;
    for (int x : {k.x0, k.x1, k.x2}) g.stroke(x, 10, x + 5, 15, {'.'});
    g.read(0, 3, {'x', 'y'});
    g.run();
    EXPECT_EQ(g.lists[0][2].codes[0], kEllipsis);
    EXPECT_EQ(g.scores[0][2], k.score);
  }
  Groups big;  // dots too large against ref 100
  big.ref = 100;
  for (int x : {0, 30, 60}) big.stroke(x, 10, x + 15, 25, {'.'});
  big.read(0, 3, {'x'});
  big.run();
  EXPECT_EQ(big.lists[0][2].codes[0], 'x');
}

}  // namespace
