// Link choice and repairs on hand-set relations: the tie rules of the right neighbour, nested
// scripts, a bar with two symbols under it, and the repairs of doubly claimed neighbours.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "math/analysis/hmc_links.h"
#include "math/analysis/hmc_refine_switches.h"

namespace {

struct Links {
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  std::unique_ptr<HMC_ANALYSIS_WORK> work{new HMC_ANALYSIS_WORK()};
  HMC_EXPR_TREE* t = hmcEngineTree(engine.get());

  // Symbols by code and core box; centres are the box centres.
  Links(const std::vector<std::pair<HMC_SYMBOL_CODE, HMC_RECT>>& symbols) {
    int k = 0;
    for (const auto& [code, box] : symbols) {
      t->codes[k] = code;
      t->boxes[k] = box;
      work->cx[k] = static_cast<int16_t>((box.left + box.right) >> 1);
      work->cy[k] = static_cast<int16_t>((box.top + box.bottom) >> 1);
      ++k;
    }
    t->symbolCount = static_cast<int16_t>(k);
    work->avgH = 10;
  }
  void rel(int i, int j, int code) { hmcSetRelation(t, i, j, code); }
  int link(int i, int slot) const { return t->links[i][slot]; }
  void run(int repairs = HMC_LINK_REPAIRS_ALL) { hmcNeighbourLinks(t, work.get(), repairs); }
};

TEST(NeighbourLinks, EqualRightCandidatesGoToTheLowerIndex) {
  // Distances from a (right edge 9, centre y 4): dx^2 + 3 dy^2, or dx^2 + dy^2 / 5 to a bar.
  struct Case {
    const char* name;
    HMC_RECT firstBox;
    HMC_SYMBOL_CODE second;
    HMC_RECT secondBox;
    int want;
  } cases[] = {
      {"two equal candidates (121 each): the lower index", {20, 29, 0, 9}, 'y', {20, 29, 0, 9}, 1},
      {"the later one a bar at the same 121: the bar", {20, 29, 0, 9}, '-', {20, 29, 4, 5}, 2},
      {"a bar farther away (256): the nearer symbol", {20, 29, 0, 9}, '-', {25, 34, 4, 5}, 1},
      // 441 each: the first 21 to the right, the second 3 to the right and 12 lower.
      {"the later one left of the first's left edge at the same distance: the later", {30, 39, 0, 9}, 'y',
       {12, 17, 12, 20}, 2},
      {"left of the first's left edge but farther: the first", {20, 29, 0, 9}, 'y', {12, 17, 30, 39}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Links l({{'a', {0, 9, 0, 9}}, {'x', c.firstBox}, {c.second, c.secondBox}});
    l.rel(0, 1, 1);
    l.rel(0, 2, 1);
    l.run(0);
    EXPECT_EQ(l.link(0, HMC_LINK_RIGHT), c.want);
    EXPECT_EQ(l.link(c.want, HMC_LINK_LEFT), 0);
  }
}

TEST(NeighbourLinks, NestedScriptLinksToTheOuterBase) {
  for (bool innerIsSubscript : {true, false}) {
    SCOPED_TRACE(innerIsSubscript);
    // x with subscript a; 2 raised after both and nearer to a's corner than to x's.
    Links l({{'x', {0, 19, 10, 29}}, {'a', {22, 29, 15, 24}}, {'2', {32, 39, 0, 9}}});
    l.rel(2, 0, 9);
    l.rel(2, 1, 9);
    if (innerIsSubscript) l.rel(1, 0, 8);
    l.run(0);
    EXPECT_EQ(l.link(2, HMC_LINK_SUP_BASE), innerIsSubscript ? 0 : 1);
  }
}

TEST(NeighbourLinks, BarTakesTheNearestOfTwoBelow) {
  Links l({{'-', {0, 49, 20, 21}}, {'a', {5, 14, 25, 34}}, {'b', {30, 39, 28, 37}}});
  l.rel(0, 1, 2);
  l.rel(0, 2, 2);
  l.run();
  EXPECT_EQ(l.link(0, HMC_LINK_BELOW), 1);
  EXPECT_EQ(l.link(1, HMC_LINK_ABOVE), 0);
  EXPECT_EQ(l.link(2, HMC_LINK_ABOVE), 0);
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < HMC_LINK_SLOTS; ++s) EXPECT_NE(l.link(i, s), i);
}

TEST(NeighbourLinks, ChoiceRules) {
  // A radical's degree, a container that is not the superscript base, and a subscript base too far
  // away.
  Links l({{'3', {0, 5, 0, 7}}, {0x221A, {2, 40, 5, 30}}, {'x', {15, 25, 12, 28}}, {'b', {100, 109, 0, 9}},
           {'i', {200, 203, 8, 13}}});
  l.rel(1, 0, 8);   // 3 up-left of the radical
  l.rel(2, 1, 10);  // x inside the radical
  l.rel(4, 3, 8);   // i a subscript of b, 91 units away: beyond both sizes
  l.run();
  EXPECT_EQ(l.link(0, HMC_LINK_RADICAL_OF), 1);
  EXPECT_EQ(l.link(1, HMC_LINK_SUB_BASE), -1);  // never for a radical
  EXPECT_EQ(l.link(2, HMC_LINK_CONTAINER), 1);
  EXPECT_EQ(l.link(4, HMC_LINK_SUB_BASE), -1);
}

TEST(NeighbourLinks, Repairs) {
  {
    SCOPED_TRACE("a base and its superscript claiming one right neighbour: the level one keeps it");
    Links l({{'x', {0, 9, 10, 19}}, {'2', {11, 15, 0, 5}}, {'y', {20, 29, 10, 19}}});
    l.rel(1, 0, 9);
    l.rel(0, 2, 1);
    l.rel(1, 2, 1);
    l.run(0);
    EXPECT_EQ(l.link(1, HMC_LINK_RIGHT), 2);
    l.run(HMC_LINK_REPAIR_SHARED_RIGHT);
    EXPECT_EQ(l.link(1, HMC_LINK_RIGHT), -1);
    EXPECT_EQ(l.link(0, HMC_LINK_RIGHT), 2);
    EXPECT_EQ(l.link(2, HMC_LINK_LEFT), 0);
  }
  {
    SCOPED_TRACE("two symbols naming each other as right neighbour: the first keeps it");
    Links l({{'a', {0, 9, 0, 9}}, {'b', {20, 29, 0, 9}}});
    l.rel(0, 1, 1);
    l.t->relation[1][0] = 1;  // an inconsistent matrix, as corrections may leave among links
    l.run(0);
    ASSERT_EQ(l.link(0, HMC_LINK_RIGHT), 1);
    ASSERT_EQ(l.link(1, HMC_LINK_RIGHT), 0);
    l.run(HMC_LINK_REPAIR_MUTUAL);
    EXPECT_EQ(l.link(0, HMC_LINK_RIGHT), 1);
    EXPECT_EQ(l.link(1, HMC_LINK_RIGHT), -1);
    EXPECT_EQ(l.link(1, HMC_LINK_LEFT), 0);
  }
  {
    SCOPED_TRACE("a left neighbour lower than the script's base and left of it loses the link");
    Links l({{'a', {0, 9, 14, 23}}, {'x', {12, 21, 10, 19}}, {'2', {23, 27, 0, 5}}});
    l.rel(2, 1, 9);
    l.rel(0, 2, 1);
    l.run(0);
    ASSERT_EQ(l.link(2, HMC_LINK_LEFT), 0);
    l.run(HMC_LINK_REPAIR_LOW_LEFT);
    EXPECT_EQ(l.link(2, HMC_LINK_LEFT), -1);
    EXPECT_EQ(l.link(0, HMC_LINK_RIGHT), -1);
  }
}

// One repair at a time: each row's links checked without any repair and then with the row's repair.
TEST(NeighbourLinks, RepairsOneAtATime) {
  struct Rel {
    int i, j, code;
    bool mirrored = true;  // false: only relation[i][j], as corrections may leave a matrix
  };
  struct Slot {
    int symbol, slot, before, after;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<HMC_SYMBOL_CODE, HMC_RECT>> symbols;
    std::vector<Rel> relations;
    int repair;
    std::vector<Slot> slots;
  } cases[] = {
      // x's right neighbour 2 is under a bar wider than x and names x as its base.
      {"the right neighbour of a base under a bar moves on along the line",
       {{'x', {0, 9, 20, 29}}, {'-', {12, 40, 10, 11}}, {'2', {20, 25, 14, 18}}, {'y', {45, 54, 20, 29}}},
       {{0, 2, 1, false}, {2, 0, 9, false}, {2, 1, 7}, {0, 3, 1}},
       HMC_LINK_REPAIR_LIMITS,
       {{0, HMC_LINK_RIGHT, 2, 3}, {3, HMC_LINK_LEFT, -1, 0}}},
      {"a square bracket's neighbour beyond 1.2 of its height is dropped",
       {{']', {0, 5, 0, 29}}, {'x', {43, 52, 10, 19}}}, {{0, 1, 1}}, HMC_LINK_REPAIR_BRACKET,
       {{0, HMC_LINK_RIGHT, 1, -1}, {1, HMC_LINK_LEFT, 0, -1}}},
      {"one at 1.2 of its height is kept", {{']', {0, 5, 0, 29}}, {'x', {41, 50, 10, 19}}}, {{0, 1, 1}},
       HMC_LINK_REPAIR_BRACKET, {{0, HMC_LINK_RIGHT, 1, 1}}},
      // Along a bar's line the low z is nearer; by centre height the level y is.
      {"a minus takes its right neighbour by centre height",
       {{'-', {0, 9, 5, 6}}, {'y', {25, 34, 0, 9}}, {'z', {9, 18, 20, 29}}}, {{0, 1, 1}, {0, 2, 1}},
       HMC_LINK_REPAIR_LEVEL, {{0, HMC_LINK_RIGHT, 2, 1}, {1, HMC_LINK_LEFT, -1, 0}, {2, HMC_LINK_LEFT, 0, -1}}},
      {"a lone minus loses a left neighbour off its line", {{'a', {0, 9, 0, 9}}, {'-', {20, 29, 20, 21}}},
       {{0, 1, 1}}, HMC_LINK_REPAIR_LONE_BAR, {{1, HMC_LINK_LEFT, 0, -1}, {0, HMC_LINK_RIGHT, 1, -1}}},
      {"half its height off is still on its line", {{'a', {0, 9, 11, 20}}, {'-', {20, 29, 20, 21}}}, {{0, 1, 1}},
       HMC_LINK_REPAIR_LONE_BAR, {{1, HMC_LINK_LEFT, 0, 0}}},
      {"a fraction bar before it stays, whatever its height", {{'-', {0, 29, 30, 31}}, {'-', {40, 49, 20, 21}}},
       {{0, 1, 1}}, HMC_LINK_REPAIR_LONE_BAR, {{1, HMC_LINK_LEFT, 0, 0}}},
      {"so does the left neighbour of a bar with a symbol over it",
       {{'a', {0, 9, 0, 9}}, {'-', {20, 29, 20, 21}}, {'x', {20, 29, 10, 17}}}, {{0, 1, 1}, {1, 2, 7}},
       HMC_LINK_REPAIR_LONE_BAR, {{1, HMC_LINK_LEFT, 0, 0}}},
      {"a symbol right of a radical is not inside it", {{0x221A, {0, 49, 0, 29}}, {'x', {60, 69, 10, 19}}},
       {{1, 0, 10}}, HMC_LINK_REPAIR_RADICAND, {{1, HMC_LINK_CONTAINER, 0, -1}}},
      {"one under its bar is", {{0x221A, {0, 49, 0, 29}}, {'x', {30, 39, 10, 19}}}, {{1, 0, 10}},
       HMC_LINK_REPAIR_RADICAND, {{1, HMC_LINK_CONTAINER, 0, 0}}},
      // An x 10 high stands for a line 10 / 0.6 high: its reach is 0.3 of that, 5.
      {"a letter's script more than 0.3 of its height away is dropped", {{'x', {0, 9, 10, 19}}, {'2', {15, 18, 0, 5}}},
       {{1, 0, 9}}, HMC_LINK_REPAIR_SCRIPT_REACH, {{1, HMC_LINK_SUP_BASE, 0, -1}}},
      {"at 0.3 it is kept", {{'x', {0, 9, 10, 19}}, {'2', {14, 17, 0, 5}}}, {{1, 0, 9}}, HMC_LINK_REPAIR_SCRIPT_REACH,
       {{1, HMC_LINK_SUP_BASE, 0, 0}}},
      // The k's core box leaves out its ascender (15 high, 0.3 of it 4.5); its ink is 20 high.
      {"a k keeps a script 0.3 of its ink's height away", {{'k', {0, 9, 0, 19}}, {'2', {15, 18, 0, 5}}}, {{1, 0, 9}},
       HMC_LINK_REPAIR_SCRIPT_REACH, {{1, HMC_LINK_SUP_BASE, 0, 0}}},
      {"and drops one beyond", {{'k', {0, 9, 0, 19}}, {'2', {16, 19, 0, 5}}}, {{1, 0, 9}},
       HMC_LINK_REPAIR_SCRIPT_REACH, {{1, HMC_LINK_SUP_BASE, 0, -1}}},
      // An r 10 high stands for a line 10 / 0.6 high (reach 5); after two digits 20 high its line is
      // 20 high by the median (reach 6). Its script starts 6 past it.
      {"a letter drawn short for its kind keeps a script within 0.3 of its line's height",
       {{'3', {0, 9, 0, 19}}, {'4', {12, 21, 0, 19}}, {'r', {24, 33, 10, 19}}, {'2', {39, 42, 0, 5}}},
       {{3, 2, 9}, {0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, HMC_LINK_REPAIR_SCRIPT_REACH, {{3, HMC_LINK_SUP_BASE, 2, 2}}},
      {"alone on its line it keeps one within 0.3 of its own", {{'r', {24, 33, 10, 19}}, {'2', {39, 42, 0, 5}}},
       {{1, 0, 9}}, HMC_LINK_REPAIR_SCRIPT_REACH, {{1, HMC_LINK_SUP_BASE, 0, -1}}},
      // x^{a+n}: the n starts 12 past the x but 2 past the plus before it in the x's script.
      {"a script's later symbol is measured from the script's symbol before it",
       {{'x', {0, 9, 10, 19}}, {'a', {12, 15, 2, 7}}, {'+', {16, 19, 2, 7}}, {'n', {21, 24, 2, 7}}},
       {{1, 0, 9}, {2, 0, 9}, {3, 0, 9}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_SCRIPT_REACH,
       {{3, HMC_LINK_SUP_BASE, 0, 0}, {2, HMC_LINK_SUP_BASE, 0, 0}}},
      {"as far off alone it is dropped", {{'x', {0, 9, 10, 19}}, {'n', {21, 24, 2, 7}}}, {{1, 0, 9}},
       HMC_LINK_REPAIR_SCRIPT_REACH, {{1, HMC_LINK_SUP_BASE, 0, -1}}},
      // The infinity ends lim's low limit row and is the nearest to lim's bottom, but lies beyond half
      // lim's width from it: lim drops it as its lower limit.
      {"a symbol going on lim's limit row keeps lim over it",
       {{0x4E19, {0, 39, 0, 19}}, {'n', {30, 37, 22, 29}}, {0x2192, {39, 50, 21, 27}}, {0x221E, {62, 72, 19, 23}}},
       {{1, 0, 7}, {2, 0, 7}, {3, 0, 7}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_BELOW, 3, -1}, {3, HMC_LINK_ABOVE, 0, 0}}},
      {"not under a sum",
       {{0x2211, {0, 39, 0, 19}}, {'n', {30, 37, 22, 29}}, {0x2192, {39, 50, 21, 27}}, {0x221E, {62, 72, 19, 23}}},
       {{1, 0, 7}, {2, 0, 7}, {3, 0, 7}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_BELOW, 3, -1}, {3, HMC_LINK_ABOVE, 0, -1}}},
      {"a base's right neighbour beyond twice its height is dropped",
       {{'a', {0, 9, 10, 19}}, {'2', {11, 15, 0, 5}}, {'=', {45, 54, 12, 16}}}, {{1, 0, 9}, {0, 2, 1}},
       HMC_LINK_REPAIR_FAR_RIGHT, {{0, HMC_LINK_RIGHT, 2, -1}, {2, HMC_LINK_LEFT, 0, -1}}},
      // The gap after a_{n+1} starts at the 1's right edge (27), not at the a's (9).
      {"the gap is measured from the end of the base's script",
       {{'a', {0, 9, 10, 19}}, {'n', {10, 15, 16, 22}}, {'+', {17, 23, 16, 22}}, {'1', {25, 27, 14, 22}},
        {'=', {35, 44, 12, 16}}},
       {{1, 0, 8}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}}, HMC_LINK_REPAIR_FAR_RIGHT, {{0, HMC_LINK_RIGHT, 4, 4}}},
      // x is the upper bar's denominator and the symbol nearest above the lower bar.
      {"a lower bar of a stack names the upper bar above it",
       {{'-', {0, 29, 10, 11}}, {'x', {10, 19, 14, 23}}, {'-', {0, 29, 30, 31}}}, {{0, 1, 2}, {2, 1, 7}, {2, 0, 7}},
       HMC_LINK_REPAIR_STACKED_BARS,
       {{2, HMC_LINK_ABOVE, 1, 0}, {1, HMC_LINK_BELOW, 2, -1}, {0, HMC_LINK_BELOW, 1, 1}}},
      // A contour integral 20 wide (100-119) under the limit 670 (6 begins 24 left of it, 7 and 0 over it).
      {"a limit's first symbol well beside its operator stays when the next hangs there too",
       {{0x222E, {100, 119, 40, 99}}, {'6', {60, 75, 2, 22}}, {'7', {80, 95, 0, 20}}, {'0', {100, 115, 0, 20}}},
       {{0, 1, 7}, {0, 2, 7}, {0, 3, 7}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_ABOVE, 1, 1}, {1, HMC_LINK_BELOW, 0, 0}, {2, HMC_LINK_BELOW, 0, 0}}},
      {"alone it is dropped", {{0x222E, {100, 119, 40, 99}}, {'6', {60, 75, 2, 22}}}, {{0, 1, 7}},
       HMC_LINK_REPAIR_FAR_LIMITS, {{0, HMC_LINK_ABOVE, 1, -1}, {1, HMC_LINK_BELOW, 0, -1}}},
      {"so is one more than 1.3 widths above, the limit going on or not",
       {{0x222E, {100, 119, 60, 119}}, {'6', {60, 75, 2, 22}}, {'7', {80, 95, 0, 20}}, {'0', {100, 115, 0, 20}}},
       {{0, 1, 7}, {0, 2, 7}, {0, 3, 7}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_ABOVE, 1, -1}, {1, HMC_LINK_BELOW, 0, -1}}},
      // The lower limit r_n: r begins 30 left of the integral, its subscript n stands under it.
      {"a lower limit's first symbol stays when its script hangs under the operator",
       {{0x222B, {100, 119, 0, 99}}, {'r', {70, 85, 105, 120}}, {'n', {88, 95, 115, 125}}},
       {{0, 1, 2}, {0, 2, 2}, {2, 1, 8}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_BELOW, 1, 1}, {1, HMC_LINK_ABOVE, 0, 0}, {2, HMC_LINK_SUB_BASE, 1, 1}}},
      {"not when the script is beside it as well",
       {{0x222B, {100, 119, 0, 99}}, {'r', {70, 85, 105, 120}}, {'n', {88, 95, 115, 125}}},
       {{0, 1, 2}, {2, 1, 8}}, HMC_LINK_REPAIR_FAR_LIMITS, {{0, HMC_LINK_BELOW, 1, -1}, {1, HMC_LINK_ABOVE, 0, -1}}},
      // A fraction bar (0) with a over it; the denominator's 8 (2) ends before the bar starts, its x (3)
      // stands under the bar, nearer to it than the 8 (the bar's own nearest symbol below).
      {"a symbol under a bar it does not reach takes it when its right neighbour stands under it",
       {{'-', {20, 80, 20, 21}}, {'a', {40, 55, 2, 16}}, {'8', {5, 16, 27, 44}}, {'x', {22, 35, 24, 36}}},
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {2, 3, 1}}, HMC_LINK_REPAIR_ROW_BEFORE_BAR, {{2, HMC_LINK_ABOVE, -1, 0}}},
      {"not when the relation stage left it beside the bar",
       {{'-', {20, 80, 20, 21}}, {'a', {40, 55, 2, 16}}, {'8', {5, 16, 27, 44}}, {'x', {22, 35, 24, 36}}},
       {{0, 1, 7}, {0, 3, 2}, {2, 3, 1}}, HMC_LINK_REPAIR_ROW_BEFORE_BAR, {{2, HMC_LINK_ABOVE, -1, -1}}},
      {"nor when its right neighbour is not under the bar (a y is)",
       {{'-', {20, 80, 20, 21}}, {'a', {40, 55, 2, 16}}, {'8', {5, 16, 27, 44}}, {'x', {22, 35, 24, 36}},
        {'y', {40, 50, 22, 34}}},
       {{0, 1, 7}, {0, 2, 2}, {0, 4, 2}, {2, 3, 1}}, HMC_LINK_REPAIR_ROW_BEFORE_BAR, {{2, HMC_LINK_ABOVE, -1, -1}}},
      // The 8 stands under the numerator's 7 (1) that begins left of the bar: the bar replaces the 7.
      {"it takes the bar in place of a numerator's symbol above it",
       {{'-', {20, 80, 20, 21}}, {'7', {6, 18, 0, 16}}, {'8', {5, 16, 27, 44}}, {'x', {22, 35, 24, 36}}},
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {1, 2, 2}, {2, 3, 1}}, HMC_LINK_REPAIR_ROW_BEFORE_BAR,
       {{2, HMC_LINK_ABOVE, 1, 0}}},
      {"but not in place of a symbol above it that is over no part of the bar",
       {{'-', {20, 80, 20, 21}}, {'7', {6, 18, 0, 16}}, {'8', {5, 16, 27, 44}}, {'x', {22, 35, 24, 36}}},
       {{0, 2, 2}, {0, 3, 2}, {1, 2, 2}, {2, 3, 1}}, HMC_LINK_REPAIR_ROW_BEFORE_BAR, {{2, HMC_LINK_ABOVE, 1, 1}}},
      // The denominator's f (2) begins before the bar and reaches 2 under its start: too little for the
      // bar test (0.2 of the f's width), and the numerator's 1 (1) over it is its nearest above.
      {"a symbol reaching a little under the bar's start takes it when its right neighbour stands under it",
       {{'-', {20, 80, 20, 21}}, {'1', {8, 18, 0, 16}}, {'f', {9, 21, 27, 44}}, {'x', {26, 35, 24, 36}}},
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {1, 2, 2}, {2, 3, 1}}, HMC_LINK_REPAIR_ROW_BEFORE_BAR,
       {{2, HMC_LINK_ABOVE, 1, 0}}},
      {"nor under a bar with nothing over it (an overline)",
       {{'-', {20, 80, 20, 21}}, {'f', {9, 21, 27, 44}}, {'x', {26, 35, 24, 36}}}, {{0, 1, 2}, {0, 2, 2}, {1, 2, 1}},
       HMC_LINK_REPAIR_ROW_BEFORE_BAR, {{1, HMC_LINK_ABOVE, -1, -1}}},
      {"not one whose middle lies past the bar's start (here past its end)",
       {{'-', {20, 80, 20, 21}}, {'1', {8, 18, 0, 16}}, {'f', {82, 94, 27, 44}}, {'x', {26, 35, 24, 36}}},
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {1, 2, 2}, {2, 3, 1}}, HMC_LINK_REPAIR_ROW_BEFORE_BAR,
       {{2, HMC_LINK_ABOVE, 1, 1}}},
      // A minus (1) before a numerator's b (2), farther from the bar (0) than its own width.
      {"a minus over a bar it does not reach takes it as the bar below it",
       {{'-', {20, 80, 20, 21}}, {'-', {0, 9, 9, 10}}, {'b', {22, 30, 2, 16}}, {'2', {40, 50, 25, 40}}},
       {{0, 1, 7}, {0, 2, 7}, {0, 3, 2}, {1, 2, 1}}, HMC_LINK_REPAIR_ROW_BEFORE_BAR, {{1, HMC_LINK_BELOW, -1, 0}}},
      // A sum 40 wide over its limit row k=1 whose tall 1 ends it 22 past the sum's end, the row's
      // symbol nearest the sum's middle.
      {"a sum's limit row running past its end: the sum takes the row's symbol nearer it",
       {{0x2211, {0, 39, 0, 39}}, {'k', {10, 20, 45, 55}}, {'=', {30, 45, 48, 52}}, {'1', {62, 64, 30, 60}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_BELOW, 3, 2}, {3, HMC_LINK_ABOVE, 0, 0}}},
      {"an integral's is dropped",
       {{0x222B, {0, 39, 0, 39}}, {'k', {10, 20, 45, 55}}, {'=', {30, 45, 48, 52}}, {'1', {62, 64, 30, 60}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_BELOW, 3, -1}, {3, HMC_LINK_ABOVE, 0, -1}}},
      // An integral 20 wide (100-119) over its lower limit 751, whose 1 ends 16 past its end.
      {"the last symbol of a limit row wholly under an integral keeps it",
       {{0x222B, {100, 119, 0, 99}}, {'7', {80, 92, 105, 125}}, {'5', {95, 107, 105, 125}}, {'1', {135, 138, 103, 125}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_BELOW, 3, -1}, {3, HMC_LINK_ABOVE, 0, 0}}},
      {"under a sum it does not",
       {{0x2211, {100, 119, 0, 99}}, {'7', {80, 92, 105, 125}}, {'5', {95, 107, 105, 125}}, {'1', {135, 138, 103, 125}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {1, 2, 1}, {2, 3, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_BELOW, 3, -1}, {3, HMC_LINK_ABOVE, 0, -1}}},
      {"so is a far symbol that is a script (of an a after the sum)",
       {{0x2211, {0, 39, 0, 39}}, {'k', {10, 20, 45, 55}}, {'=', {30, 45, 48, 52}}, {'1', {62, 64, 30, 60}},
        {'a', {48, 58, 20, 40}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {1, 2, 1}, {2, 3, 1}, {3, 4, 8}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{0, HMC_LINK_BELOW, 3, -1}, {3, HMC_LINK_ABOVE, 0, -1}}},
      // A sum 40 x 40 with its limit row n = 1 under its foot, the 1 written under the start of the h
      // after the sum (whose core box, 19 to 40, ends nearer the 1's middle than the sum's foot).
      {"a row's symbol under the operand after a sum hangs under the sum",
       {{0x2211, {0, 39, 0, 39}}, {'n', {5, 12, 45, 55}}, {'=', {15, 28, 48, 52}}, {'1', {33, 35, 44, 60}},
        {'h', {36, 60, 10, 40}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {4, 3, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{3, HMC_LINK_ABOVE, 4, 0}, {4, HMC_LINK_BELOW, 3, -1}}},
      {"one reaching up to the sum's foot keeps the operand",
       {{0x2211, {0, 39, 0, 39}}, {'n', {5, 12, 45, 55}}, {'=', {15, 28, 48, 52}}, {'1', {33, 35, 39, 60}},
        {'h', {36, 60, 10, 40}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {4, 3, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{3, HMC_LINK_ABOVE, 4, 4}}},
      {"one starting under the operand's body keeps it (an index of the operand)",
       {{0x2211, {0, 39, 0, 39}}, {'n', {5, 12, 45, 55}}, {'=', {15, 28, 48, 52}}, {'1', {33, 35, 44, 60}},
        {'h', {33, 60, 10, 40}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {4, 3, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{3, HMC_LINK_ABOVE, 4, 4}}},
      {"a script keeps its place",
       {{0x2211, {0, 39, 0, 39}}, {'n', {5, 12, 45, 55}}, {'=', {15, 28, 48, 52}}, {'1', {33, 35, 44, 60}},
        {'h', {36, 60, 10, 40}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {4, 3, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}, {3, 1, 8}},
       HMC_LINK_REPAIR_FAR_LIMITS, {{3, HMC_LINK_ABOVE, 4, 4}, {3, HMC_LINK_SUB_BASE, 1, 1}}},
      {"one with nothing above it is left alone",
       {{0x2211, {0, 39, 0, 39}}, {'n', {5, 12, 45, 55}}, {'=', {15, 28, 48, 52}}, {'1', {33, 35, 44, 60}},
        {'h', {36, 60, 10, 40}}},
       {{0, 1, 2}, {0, 2, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{3, HMC_LINK_ABOVE, -1, -1}}},
      {"under a letter's subscript row nothing changes",
       {{'x', {0, 39, 0, 39}}, {'n', {5, 12, 45, 55}}, {'=', {15, 28, 48, 52}}, {'1', {33, 35, 44, 60}},
        {'h', {36, 60, 10, 40}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {4, 3, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{3, HMC_LINK_ABOVE, 4, 4}}},
      {"nor when what is above it is a bar",
       {{0x2211, {0, 39, 0, 39}}, {'n', {5, 12, 45, 55}}, {'=', {15, 28, 48, 52}}, {'1', {33, 35, 44, 60}},
        {'-', {36, 60, 40, 41}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {4, 3, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{3, HMC_LINK_ABOVE, 4, 4}}},
      {"nor when it is a second sum's",
       {{0x2211, {0, 39, 0, 39}}, {'n', {5, 12, 45, 55}}, {'=', {15, 28, 48, 52}}, {'1', {33, 35, 44, 60}},
        {0x2211, {36, 60, 10, 40}}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {4, 3, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}}, HMC_LINK_REPAIR_FAR_LIMITS,
       {{3, HMC_LINK_ABOVE, 4, 4}}},
      {"not when the lower bar is 1.5 times as wide",
       {{'-', {0, 29, 10, 11}}, {'x', {10, 19, 14, 23}}, {'-', {0, 44, 30, 31}}}, {{0, 1, 2}, {2, 1, 7}, {2, 0, 7}},
       HMC_LINK_REPAIR_STACKED_BARS, {{2, HMC_LINK_ABOVE, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Links l({});
    for (size_t k = 0; k < c.symbols.size(); ++k) {
      // The given box is the ink's; the core box leaves out an ascender (0.3 of the height), as
      // preparation does.
      const HMC_RECT ink = c.symbols[k].second;
      HMC_RECT b = ink;
      const HMC_SYMBOL_CODE code = c.symbols[k].first;
      if (code == 'b' || code == 'd' || code == 'h' || code == 'i' || code == 'k')
        b.top = static_cast<int16_t>(b.top + (b.bottom - b.top) * 0.3);
      l.t->codes[k] = code;
      l.t->boxes[k] = b;
      l.work->savedBoxes[k] = ink;
      l.work->cx[k] = static_cast<int16_t>((b.left + b.right) >> 1);
      l.work->cy[k] = static_cast<int16_t>((b.top + b.bottom) >> 1);
    }
    l.t->symbolCount = static_cast<int16_t>(c.symbols.size());
    for (const Rel& r : c.relations) {
      if (r.mirrored) l.rel(r.i, r.j, r.code);
      else l.t->relation[r.i][r.j] = static_cast<int8_t>(r.code);
    }
    l.run(0);
    for (const Slot& s : c.slots) EXPECT_EQ(l.link(s.symbol, s.slot), s.before) << "before, " << s.symbol;
    l.run(c.repair);
    for (const Slot& s : c.slots) EXPECT_EQ(l.link(s.symbol, s.slot), s.after) << "after, " << s.symbol;
  }
}

}  // namespace

// lim (0) 40 wide with its foot at 30 and a sum (1) beside it with its foot at 26, both over a limit
// row's first symbol (2), whose middle (35) lies nearer lim's foot by height.
TEST(NeighbourLinks, ALimitBelongsToTheOperatorItStandsUnder) {
  constexpr HMC_SYMBOL_CODE kLim = 0x4E19, kSum = 0x2211;
  struct Case {
    const char* name;
    std::vector<std::pair<HMC_SYMBOL_CODE, HMC_RECT>> symbols;
    std::vector<std::pair<int, int>> under;  // (symbol, operator) pairs the relations stack
    std::vector<std::pair<int, int>> right;  // (symbol, right neighbour)
    int above, aboveRuleOff;                 // the limit's operator, with the rule and without it
    int limBelow;                            // lim's limit, with the rule
  } cases[] = {
      {"it overlaps the sum only: the sum's", {{kLim, {0, 39, 0, 30}}, {kSum, {44, 70, 0, 26}}, {'j', {42, 48, 30, 40}}},
       {{2, 0}, {2, 1}}, {}, 1, 0, -1},
      {"overlapping neither, it takes the operator over the next symbol of its row, the nearer across",
       {{kLim, {0, 39, 0, 30}}, {kSum, {44, 70, 0, 26}}, {'j', {41, 43, 30, 40}}, {'=', {46, 52, 33, 37}}},
       {{2, 0}, {2, 1}, {3, 1}}, {{2, 3}}, 1, 0, -1},
      {"nearer lim across, it stays lim's",
       {{kLim, {0, 39, 0, 30}}, {kSum, {46, 70, 0, 26}}, {'j', {40, 43, 30, 40}}, {'=', {47, 52, 33, 37}}},
       {{2, 0}, {2, 1}, {3, 1}}, {{2, 3}}, 0, 0, 2},
      {"it overlaps lim: lim's", {{kLim, {0, 39, 0, 30}}, {kSum, {44, 70, 0, 26}}, {'j', {36, 46, 30, 40}}},
       {{2, 0}, {2, 1}}, {}, 0, 0, 2},
      {"under one operator only it stays", {{kLim, {0, 39, 0, 30}}, {'j', {42, 48, 30, 40}}}, {{1, 0}}, {}, 0, 0, 1},
  };
  const int rule = hmc_refine::addedRuleIndex("limitsUnderTheirOperator");
  ASSERT_GE(rule, 0);
  for (const bool on : {true, false}) {
    hmc_refine::setAddedRuleOn(rule, on);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      Links l(c.symbols);
      for (const auto& [symbol, op] : c.under) l.rel(symbol, op, HMC_REL_ABOVE);
      for (const auto& [symbol, next] : c.right) l.rel(symbol, next, HMC_REL_RIGHT);
      l.run(HMC_LINK_REPAIR_OWN_OPERATOR);
      const int limit = c.under.front().first;
      EXPECT_EQ(l.link(limit, HMC_LINK_ABOVE), on ? c.above : c.aboveRuleOff);
      if (on) {
        EXPECT_EQ(l.link(0, HMC_LINK_BELOW), c.limBelow);
      }
    }
  }
  hmc_refine::setAddedRuleOn(rule, true);
}
