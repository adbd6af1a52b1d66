// Script and limit repair through the refinement driver: exponents and indices brought to the right
// candidate by their scores, and exponents moved onto the baseline as primes or bars.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "hmc_refine.h"
#include "math/analysis/hmc_refine_switches.h"
#include "tree_scene.h"

namespace {

using hmc_test::RuleOff;
using hmc_test::TreeScene;

HMC_RECT box(int left, int width, int top, int height) {
  return {static_cast<int16_t>(left), static_cast<int16_t>(left + width - 1), static_cast<int16_t>(top),
          static_cast<int16_t>(top + height - 1)};
}

enum Where { kUpper, kLower, kDegree };

// Links the nodes into one row in the given order.
void chain(TreeScene& s, const std::vector<int>& order) {
  for (size_t k = 1; k < order.size(); ++k) s.node(order[k - 1]).next = static_cast<int16_t>(order[k]);
}

// Runs body with the added rule on, then off, and leaves it on.
void onAndOff(const char* rule, const std::function<void(bool on)>& body) {
  const int index = hmc_refine::addedRuleIndex(rule);
  ASSERT_GE(index, 0);
  for (const bool on : {true, false}) {
    hmc_refine::setAddedRuleOn(index, on);
    body(on);
  }
  hmc_refine::setAddedRuleOn(index, true);
}

// A base 30 x 40 (the request's character height is 40), a child with its candidates, scores and box,
// symbols after the base on its line, and symbols after the child in its row.
struct Case {
  const char* name;
  HMC_SYMBOL_CODE base;
  Where where;
  std::initializer_list<HMC_SYMBOL_CODE> child;
  std::initializer_list<uint16_t> scores;  // empty: 1000, 1100, 1200, ...
  HMC_RECT childBox;
  std::vector<HMC_SYMBOL_CODE> after, childRow, aboveBar;
  HMC_SYMBOL_CODE want;
  bool toBaseline;  // the child becomes the base's next, before what followed the base
  bool drawnBackwards = false;
  int childStrokes = 1;
};

TEST(ScriptRules, ExponentsAndIndices) {
  const HMC_RECT small = box(32, 12, 30, 16), raised = box(32, 12, 0, 16);
  const Case cases[] = {
      {"x with an exponent z whose second candidate is 2: 2", 'x', kUpper, {'z', '2', 'Z'}, {}, raised, {}, {}, {}, '2',
       false},
      {"the same exponent on a sum sign stays", 0x2211, kUpper, {'z', '2', 'Z'}, {}, raised, {}, {}, {}, 'z', false},
      {"a third candidate 2 within 1.6 times the score: 2", 'x', kUpper, {'z', 'y', '2'}, {1000, 1100, 1599}, raised,
       {}, {}, {}, '2', false},
      {"at 1.6 times: z stays", 'x', kUpper, {'z', 'y', '2'}, {1000, 1100, 1600}, raised, {}, {}, {}, 'z', false},
      // A narrow eta, which no letter rule reads as n by its shape.
      {"an exponent eta with n close behind: n", 'x', kUpper, {0x3B7, 'n', 'k'}, {1000, 1500}, box(32, 8, 0, 16), {},
       {}, {}, 'n', false},
      {"n at 1.6 times: eta stays", 'x', kUpper, {0x3B7, 'n', 'k'}, {1000, 1600}, box(32, 8, 0, 16), {}, {}, {},
       0x3B7, false},
      {"an exponent ( thin and a third of the height: 1", 'x', kUpper, {'(', '1'}, {}, box(32, 6, 0, 14), {}, {}, {},
       '1', false},
      {"a little shorter: ( stays", 'x', kUpper, {'(', '1'}, {}, box(32, 6, 0, 13), {}, {}, {}, '(', false},
      {"a subscript h of a followed by +1, n close behind: n", 'a', kLower, {'h', 'n', 'k'}, {}, small, {},
       {'+', '1'}, {}, 'n', false},
      {"n at 1.5 times: h stays", 'a', kLower, {'h', 'n', 'k'}, {1000, 1500}, small, {}, {'+', '1'}, {}, 'h', false},
      {"log with a subscript z, 2 its sixth candidate: 2", 0x4E23, kLower, {'z', 'Z', 'y', 'x', 't', '2'}, {}, small,
       {}, {}, {}, '2', false},
      {"2 its seventh candidate: z stays", 0x4E23, kLower, {'z', 'Z', 'y', 'x', 't', 's', '2'}, {}, small, {}, {}, {},
       'z', false},
      {"an index psi with 4 second: 4", 'x', kLower, {0x3C8, '4'}, {}, small, {}, {}, {}, '4', false},
      {"under a sum sign it stays", 0x2211, kLower, {0x3C8, '4'}, {}, small, {}, {}, {}, 0x3C8, false},
      {"a z under a fraction bar with a over it: 2", '-', kLower, {'z', '2', 'Z'}, {}, small, {}, {}, {'a'}, '2',
       false},
      {"under y + 1 it may be the variable: z stays", '-', kLower, {'z', '2', 'Z'}, {}, small, {}, {}, {'y', '+'}, 'z',
       false},
      {"a radical's index h with n close behind: n", 0x221A, kDegree, {'h', 'n', 'k'}, {}, small, {}, {}, {}, 'n',
       false},
      {"n at 1.5 times: the index h stays", 0x221A, kDegree, {'h', 'n', 'k'}, {1000, 1500}, small, {}, {}, {}, 'h',
       false},
      // The exponent's height less one reaches the base's height.
      {"f with an exponent 1 as tall as f, | among its candidates: | on the baseline", 'f', kUpper, {'1', '|', 'l'},
       {}, box(32, 6, 0, 41), {'x'}, {}, {}, '|', true},
      {"one unit shorter: 1 stays up", 'f', kUpper, {'1', '|', 'l'}, {}, box(32, 6, 0, 40), {'x'}, {}, {}, '1', false},
      {"a short exponent 1 drawn right to left: a prime on the baseline", 'x', kUpper, {'1', '/'}, {},
       box(32, 6, 0, 10), {'y'}, {}, {}, '\'', true, true},
      {"drawn left to right it stays", 'x', kUpper, {'1', '/'}, {}, box(32, 6, 0, 10), {'y'}, {}, {}, '1', false},
      {"the exponent 1 of y before (: a prime on the baseline", 'y', kUpper, {'1'}, {}, box(32, 6, 0, 30), {'('}, {},
       {}, '\'', true},
      // A prime read as a thin letter or sign (no 1 listed): under half the base's height of 40.
      {"an exponent l of f before (, 19 high, the prime listed: a prime on the baseline", 'f', kUpper,
       {'l', '\'', 'I'}, {}, box(32, 6, 0, 19), {'('}, {}, {}, '\'', true},
      {"a bar of g: a prime on the baseline", 'g', kUpper, {'|', 'I', '\''}, {}, box(32, 6, 0, 19), {'('}, {}, {},
       '\'', true},
      {"20 high: l stays up", 'f', kUpper, {'l', '\'', 'I'}, {}, box(32, 6, 0, 20), {'('}, {}, {}, 'l', false},
      {"the prime not listed: l stays up", 'f', kUpper, {'l', 'I', 'i'}, {}, box(32, 6, 0, 19), {'('}, {}, {}, 'l',
       false},
      {"before x: l stays up", 'f', kUpper, {'l', '\'', 'I'}, {}, box(32, 6, 0, 19), {'x'}, {}, {}, 'l', false},
      {"of x before (: l stays up", 'x', kUpper, {'l', '\'', 'I'}, {}, box(32, 6, 0, 19), {'('}, {}, {}, 'l', false},
      {"a 2 with the prime listed: stays up", 'f', kUpper, {'2', '\'', 'z'}, {}, box(32, 6, 0, 19), {'('}, {}, {}, '2',
       false},
      {"followed by a 2 in its row: l stays up", 'f', kUpper, {'l', '\'', 'I'}, {}, box(32, 6, 0, 19), {'('}, {'2'},
       {}, 'l', false},
      {"two strokes: l stays up", 'f', kUpper, {'l', '\'', 'I'}, {}, box(32, 6, 0, 19), {'('}, {}, {}, 'l', false,
       false, 2},
  };
  // The specified rules alone: the added rule that reads a z raised alone with the 2 anywhere in its
  // list (LetterRules.TwoForAZRaisedAlone) would read the "z stays" cases as the 2.
  const RuleOff twoRaisedAlone("twoRaisedAlone");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int n = s.add({c.base}, box(0, 30, 0, 40));
    std::vector<int> line{n};
    const int ch = s.add(c.child, c.childBox, c.childStrokes, c.scores);
    if (c.drawnBackwards) {
      HMC_STROKE& st = s.strokes[static_cast<size_t>(s.symbol(ch).firstStroke)];
      st.firstX = 40;
      st.lastX = 33;
    }
    int x = 60;
    for (HMC_SYMBOL_CODE a : c.after) {
      line.push_back(s.add({a}, box(x, 30, 0, 40)));
      x += 35;
    }
    chain(s, line);
    std::vector<int> row{ch};
    for (HMC_SYMBOL_CODE a : c.childRow) {
      row.push_back(s.add({a}, box(x, 12, 30, 16)));
      x += 15;
    }
    chain(s, row);
    if (c.where == kUpper) s.node(n).upper = static_cast<int16_t>(ch);
    if (c.where == kLower) s.node(n).lower = static_cast<int16_t>(ch);
    if (c.where == kDegree) s.node(n).degree = static_cast<int16_t>(ch);
    std::vector<int> numerator;
    for (HMC_SYMBOL_CODE a : c.aboveBar) {
      numerator.push_back(s.add({a}, box(x, 20, 0, 20)));
      x += 25;
    }
    if (!numerator.empty()) {
      chain(s, numerator);
      s.node(n).upper = static_cast<int16_t>(numerator[0]);
    }
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(n), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.symbol(ch).codes[0], c.want);
    EXPECT_EQ(s.node(ch).code, c.want);
    if (c.toBaseline) {
      EXPECT_EQ(s.node(n).upper, -1);
      EXPECT_EQ(s.node(n).next, ch);
      EXPECT_EQ(s.node(ch).next, line.size() > 1 ? line[1] : -1);
    } else if (c.where == kUpper) {
      EXPECT_EQ(s.node(n).upper, ch);
    }
  }
}

// a + b with exponents, the first read as "z": both exponents are twos when the letters are of one
// group and differ; "x^y y^2" pairs the adjacent letters when "2" is among the first exponent's
// candidates.
TEST(ScriptRules, PairedExponents) {
  const struct {
    const char* name;
    HMC_SYMBOL_CODE first, between, second;
    std::initializer_list<HMC_SYMBOL_CODE> exponent;
    HMC_SYMBOL_CODE want;
  } cases[] = {
      {"a^z + b^2: 2", 'a', '+', 'b', {'z', 'Z'}, '2'},
      {"a^z + a^2, one letter twice: z stays", 'a', '+', 'a', {'z', 'Z'}, 'z'},
      {"a^z + x^2, letters of two groups: z stays", 'a', '+', 'x', {'z', 'Z'}, 'z'},
      {"x^y directly before y^2, 2 among its candidates: 2", 'x', 0, 'y', {'y', '2'}, '2'},
      {"without 2 among them: y stays", 'x', 0, 'y', {'y', 'v'}, 'y'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    std::vector<int> line{s.add({c.first}, box(0, 30, 10, 40))};
    const int u = s.add(c.exponent, box(32, 12, 0, 16));
    if (c.between != 0) line.push_back(s.add({c.between}, box(50, 30, 10, 40)));
    const int y = s.add({c.second}, box(90, 30, 10, 40));
    line.push_back(y);
    const int v = s.add({'2'}, box(122, 12, 0, 16));
    chain(s, line);
    s.node(line[0]).upper = static_cast<int16_t>(u);
    s.node(y).upper = static_cast<int16_t>(v);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(line[0]), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.symbol(u).codes[0], c.want);
    EXPECT_EQ(s.symbol(v).codes[0], '2');
  }
}

// "x" 40 high from 0, then "i" (and "j"): an index written on the baseline when it reaches below x's
// bottom less a tenth of its height, starts below x's top and stands out by a third of its height.
TEST(ScriptRules, IndexWrittenOnTheBaseline) {
  const struct {
    const char* name;
    HMC_RECT index;
    HMC_SYMBOL_CODE after;
    bool moved, both;
  } cases[] = {
      {"a low i: x's subscript", box(32, 10, 20, 30), 0, true, false},
      {"an i starting within a third of x's height from its top: left", box(32, 10, 5, 38), 0, false, false},
      {"a low i before a y: left on the line", box(32, 10, 20, 30), 'y', false, false},
      {"a low i and a low j: both the subscript", box(32, 10, 20, 30), 'j', true, true},
      {"a low i before a +: x's subscript, + after x", box(32, 10, 20, 30), '+', true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int x = s.add({'x'}, box(0, 30, 0, 40));
    const int i = s.add({'i'}, c.index);
    std::vector<int> line{x, i};
    int after = -1;
    if (c.after != 0) {
      after = s.add({c.after}, c.after == 'j' ? box(44, 10, 22, 30) : box(60, 30, 0, 40));
      line.push_back(after);
    }
    chain(s, line);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(x), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.node(x).lower, c.moved ? i : -1);
    if (!c.moved) {
      EXPECT_EQ(s.node(x).next, i);
      continue;
    }
    EXPECT_EQ(s.node(x).next, c.both ? -1 : after);
    EXPECT_EQ(s.node(i).next, c.both ? after : -1);
  }
}

// Rule pairs over like letters: exponents x, and indices one and two. The second letter's child is
// fixed; the first's is checked, and the second's where the pair changes it.
TEST(ScriptRules, PairedScriptsOfLikeLetters) {
  const struct {
    const char* name;
    bool lower;
    HMC_SYMBOL_CODE first, second;
    std::initializer_list<HMC_SYMBOL_CODE> child, otherChild;
    HMC_SYMBOL_CODE want, otherWant;
  } cases[] = {
      {"a^X + b^y: x", false, 'a', 'b', {'X', 'x'}, {'y'}, 'x', 'y'},
      {"a^x + b^X: the second becomes x", false, 'a', 'b', {'x'}, {'X', 'x'}, 'x', 'x'},
      {"a^X + a^y, one letter twice: X stays", false, 'a', 'a', {'X', 'x'}, {'y'}, 'X', 'y'},
      {"x_| + x_z: 1 and 2", true, 'x', 'x', {'|', 'l'}, {'z', 'Z'}, '1', '2'},
      {"x_| + y_z, two letters: both stay", true, 'x', 'y', {'|', 'l'}, {'z', 'Z'}, '|', 'z'},
      {"x_1 + x_2 already: unchanged", true, 'x', 'x', {'1'}, {'2'}, '1', '2'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int n = s.add({c.first}, box(0, 30, 10, 40));
    // The X well ahead of its x (1.3 times its score): within a fifth the x would be taken for it.
    const int d = s.add(c.child, c.lower ? box(32, 8, 40, 16) : box(32, 12, 0, 16), 1, {1000, 1300});
    const int plus = s.add({'+'}, box(50, 30, 10, 40));
    const int y = s.add({c.second}, box(90, 30, 10, 40));
    const int e = s.add(c.otherChild, c.lower ? box(122, 12, 40, 16) : box(122, 12, 0, 16));
    chain(s, {n, plus, y});
    (c.lower ? s.node(n).lower : s.node(n).upper) = static_cast<int16_t>(d);
    (c.lower ? s.node(y).lower : s.node(y).upper) = static_cast<int16_t>(e);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(n), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.symbol(d).codes[0], c.want);
    EXPECT_EQ(s.symbol(e).codes[0], c.otherWant);
  }
}

// A sum 40 high from 20 (middle 39) with limits whose slots contradict their boxes.
TEST(ScriptRules, LimitsMovedByPosition) {
  const HMC_RECT above = box(5, 10, 0, 12), below = box(5, 10, 65, 12);
  const struct {
    const char* name;
    HMC_SYMBOL_CODE base;
    bool withUpper, withLower;
    HMC_RECT upperBox, lowerBox;
    bool upperEndsLow, lowerEndsHigh;  // where the child given as upper / lower ends up
  } cases[] = {
      {"an upper limit below the sum: its lower limit", 0x2211, true, false, below, {}, true, false},
      {"a lower limit above the sum: its upper limit", 0x2211, false, true, {}, above, false, true},
      {"both the wrong way round: swapped", 0x2211, true, true, below, above, true, true},
      {"both in place: kept", 0x2211, true, true, above, below, false, false},
      {"an exponent of a letter stays whatever its box", 'x', true, false, below, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int n = s.add({c.base}, box(0, 30, 20, 40));
    const int u = c.withUpper ? s.add({'n'}, c.upperBox) : -1;
    const int d = c.withLower ? s.add({'i'}, c.lowerBox) : -1;
    s.node(n).upper = static_cast<int16_t>(u);
    s.node(n).lower = static_cast<int16_t>(d);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(n), s.hyp.get(), s.tree->boxes, &s.ink);
    if (u >= 0) {
      EXPECT_EQ(c.upperEndsLow ? s.node(n).lower : s.node(n).upper, u);
    }
    if (d >= 0) {
      EXPECT_EQ(c.lowerEndsHigh ? s.node(n).upper : s.node(n).lower, d);
    }
    EXPECT_EQ(s.symbol(u >= 0 ? u : d).codes[0], u >= 0 ? 'n' : 'i');
  }
}

// Two integral signs side by side, limits on the first: they go to the second.
TEST(ScriptRules, SecondIntegralTakesTheLimits) {
  for (int gap : {5, 30}) {
    SCOPED_TRACE(gap);
    TreeScene s;
    const int first = s.add({0x222B}, box(0, 30, 20, 40));
    const int second = s.add({0x222B}, box(30 + gap, 30, 20, 40));
    const int up = s.add({'b'}, box(20, 10, 0, 12)), low = s.add({'a'}, box(5, 10, 65, 12));
    chain(s, {first, second});
    s.node(first).upper = static_cast<int16_t>(up);
    s.node(first).lower = static_cast<int16_t>(low);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(first), s.hyp.get(), s.tree->boxes, &s.ink);
    const bool moved = gap < 30;  // the gap less than the first sign's width
    EXPECT_EQ(s.node(second).upper, moved ? up : -1);
    EXPECT_EQ(s.node(second).lower, moved ? low : -1);
    EXPECT_EQ(s.node(first).upper, moved ? -1 : up);
  }
}

// A word 120 x 60 followed on its line by a limit row written low under its right end (n, an arrow,
// infinity) and then a tall "1" on the baseline: the row becomes the word's lower child when it starts
// near the word and its symbols sit low and are shorter than the word; the "1" stays the word's next.
TEST(ScriptRules, LimitRowAfterAWordTakingLimitsBeneath) {
  constexpr HMC_SYMBOL_CODE kLimInf = 0x4E20, kLimSup = 0x4E21, kMax = 0x4E13, kLim = 0x4E19, kInf = 0x4E17;
  const HMC_RECT underEnd = box(100, 15, 45, 20);
  const struct {
    const char* name;
    HMC_SYMBOL_CODE word, first;  // the row's first symbol
    HMC_RECT firstBox;
    bool ownUpper;  // the word has an upper child
    bool moves;
  } cases[] = {
      {"limsup with its row under its end: the row is its lower child", kLimSup, 'n', underEnd, false, true},
      {"liminf the same", kLimInf, 'n', underEnd, false, true},
      {"max the same", kMax, 'n', underEnd, false, true},
      {"a row starting just within half the word's height past its end", kLimSup, 'n', box(149, 15, 45, 20), false,
       true},
      {"lim, whose tall l lets an operand sit low, takes no row it has not got", kLim, 'n', underEnd, false, false},
      {"the word inf is not one of them: stays", kInf, 'n', underEnd, false, false},
      {"a first symbol more than half the word's height past its end: stays", kLimSup, 'n', box(150, 15, 45, 20),
       false, false},
      {"a first symbol with its middle in the word's middle third: stays", kLimSup, 'n', box(100, 15, 25, 20), false,
       false},
      {"a low first symbol as tall as the word: stays", kLimSup, 'n', box(100, 15, 30, 60), false, false},
      {"a low minus sign: stays", kLimSup, '-', box(100, 15, 45, 2), false, false},
      {"a word with an upper child: stays", kLimSup, 'n', underEnd, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int word = s.add({c.word}, box(0, 120, 0, 60), 6);
    const int first = s.add({c.first}, c.firstBox);
    const int shift = c.firstBox.left - underEnd.left;
    const int arrow = s.add({0x2192}, box(118 + shift, 20, 50, 8));
    const int infinity = s.add({0x221E}, box(140 + shift, 20, 48, 12));
    const int one = s.add({'1'}, box(170 + shift, 12, 5, 50));
    const int own = c.ownUpper ? s.add({'k'}, box(40, 10, -20, 15)) : -1;
    chain(s, {word, first, arrow, infinity, one});
    s.node(word).upper = static_cast<int16_t>(own);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(word), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.node(word).lower, c.moves ? first : -1);
    EXPECT_EQ(s.node(word).next, c.moves ? one : first);
    EXPECT_EQ(s.node(infinity).next, c.moves ? -1 : one);
    EXPECT_EQ(s.node(first).next, arrow);
    EXPECT_EQ(s.symbol(first).codes[0], c.first);
  }
}

// A word 120 x 60 after t = on its line, the first symbols of its limit row under its left half,
// before it in the chain (where the tree puts the symbols whose middles lie left of the word's), a
// third symbol of the row under its right half after it, then an operand on the line.
TEST(ScriptRules, LimitRowBegunBeforeAWordsMiddle) {
  constexpr HMC_SYMBOL_CODE kLimInf = 0x4E20, kLimSup = 0x4E21, kMin = 0x4E12;
  const struct {
    const char* name;
    HMC_SYMBOL_CODE word;
    HMC_RECT first;   // the row's first symbol (n)
    bool headOfChain;  // the row starts the chain (no t = before it)
    bool moves;
  } cases[] = {
      {"the row begun under limsup's left half is its lower row, with its end after the word", kLimSup,
       box(30, 15, 45, 20), false, true},
      {"the same under liminf", kLimInf, box(30, 15, 45, 20), false, true},
      {"the same under min", kMin, box(30, 15, 45, 20), false, true},
      {"a first symbol starting left of the word is no limit of it", kLimSup, box(-5, 15, 45, 20), false, false},
      {"a first symbol with its middle in the word's middle third is no limit", kLimSup, box(30, 15, 20, 20), false,
       false},
      {"a row that would start the chain is left to it", kLimSup, box(30, 15, 45, 20), true, false},
  };
  onAndOff("limitRowBeforeWord", [&](bool on) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      TreeScene s;
      const int t = s.add({'t'}, box(-70, 20, 10, 40)), eq = s.add({'='}, box(-40, 25, 25, 10));
      const int n = s.add({'n'}, c.first), arrow = s.add({0x2198}, box(50, 20, 50, 8));
      const int word = s.add({c.word}, box(0, 120, 0, 60), 6);
      const int zero = s.add({'0'}, box(75, 12, 45, 20)), m = s.add({'m'}, box(130, 20, 25, 25));
      if (c.headOfChain) chain(s, {n, arrow, word, zero, m});
      else chain(s, {t, eq, n, arrow, word, zero, m});
      hmcRefineTree(s.tree->nodes, static_cast<int16_t>(c.headOfChain ? n : t), s.hyp.get(), s.tree->boxes, &s.ink);
      const bool moves = on && c.moves;
      EXPECT_EQ(s.node(word).lower == n, moves);
      if (!c.headOfChain) {
        EXPECT_EQ(s.node(eq).next, moves ? word : n);
      }
      if (moves) {
        EXPECT_EQ(s.node(arrow).next, zero);  // the row ends with the 0 from after the word
        EXPECT_EQ(s.node(zero).next, -1);
        EXPECT_EQ(s.node(word).next, m);
      }
    }
  });
}

// A function word 90 x 60 raised to a short run (its exponent), with one symbol or none after it on the
// line: a run holding a letter with nothing after the word to act on but a sign is its argument.
TEST(ScriptRules, ArgumentRaisedAfterAWordWithNothingToActOn) {
  constexpr HMC_SYMBOL_CODE kSin = 0x4E01, kLog = 0x4E23, kMax = 0x4E13;
  const struct {
    const char* name;
    HMC_SYMBOL_CODE word;
    std::vector<HMC_SYMBOL_CODE> raised;
    HMC_SYMBOL_CODE after;  // 0: nothing after the word
    bool base;              // the word has a subscript
    bool moves;
  } cases[] = {
      {"sin^{x} ending its line: sin x", kSin, {'x'}, 0, false, true},
      {"sin^{x} before =: sin x", kSin, {'x'}, '=', false, true},
      {"sin^{2x} before +: sin 2x", kSin, {'2', 'x'}, '+', false, true},
      {"a letter after the word to act on: stays", kSin, {'x'}, 'y', false, false},
      {"sin^{2} ending its line: stays", kSin, {'2'}, 0, false, false},
      {"sin^{-x}, led by a minus: stays", kSin, {'-', 'x'}, 0, false, false},
      {"a word taking limits: stays", kMax, {'x'}, 0, false, false},
      {"log with a base: stays", kLog, {'x'}, 0, true, false},
  };
  onAndOff("argumentRaisedAfterAWord", [&](bool on) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      TreeScene s;
      const int word = s.add({c.word}, box(0, 90, 0, 60), 3);
      std::vector<int> raised;
      for (size_t k = 0; k < c.raised.size(); ++k)
        raised.push_back(s.add({c.raised[k]}, box(100 + 25 * static_cast<int>(k), 20, 5, 25)));
      chain(s, raised);
      s.node(word).upper = static_cast<int16_t>(raised[0]);
      const int base = c.base ? s.add({'2'}, box(95, 15, 50, 20)) : -1;
      s.node(word).lower = static_cast<int16_t>(base);
      const int after = c.after != 0 ? s.add({c.after}, box(170, 25, 25, 10)) : -1;
      s.node(word).next = static_cast<int16_t>(after);
      hmcRefineTree(s.tree->nodes, static_cast<int16_t>(word), s.hyp.get(), s.tree->boxes, &s.ink);
      const bool moves = on && c.moves;
      EXPECT_EQ(s.node(word).upper, moves ? -1 : raised[0]);
      EXPECT_EQ(s.node(word).next, moves ? raised[0] : after);
      if (moves) {
        EXPECT_EQ(s.node(raised.back()).next, after);
      }
    }
  });
}

// A word 120 x 60 whose lower row (x, an arrow) lies under its right end, 45 to 64 from the top, with a
// symbol after the word on its line: a lost limit joins the row before or after it; an operand that
// rises above the row, or starts far from it, stays on the baseline.
TEST(ScriptRules, LostLimitJoinsTheWordsRow) {
  constexpr HMC_SYMBOL_CODE kLim = 0x4E19, kMin = 0x4E12, kLimSup = 0x4E21;
  const struct {
    const char* name;
    HMC_SYMBOL_CODE word;
    HMC_RECT after;  // the symbol after the word
    HMC_SYMBOL_CODE code;  // of the symbol after the word; "-" and the sum sign get both children
    int where;  // 0 stays, 1 goes before the row, 2 after it
  } cases[] = {
      {"infinity right after the row: after it", kLim, box(142, 20, 48, 12), 0x221E, 2},
      {"the same under min", kMin, box(142, 20, 48, 12), 0x221E, 2},
      {"the same under limsup", kLimSup, box(142, 20, 48, 12), 0x221E, 2},
      {"a symbol left of the row's first: before it", kLim, box(80, 15, 45, 20), 0x221E, 1},
      {"top a quarter of the row's height above the row's top: after it", kLim, box(142, 20, 40, 22), 0x221E, 2},
      {"an operand rising higher above the row: stays", kLim, box(142, 20, 39, 22), 0x221E, 0},
      {"infinity more than half the word's height past the row's end: stays", kLim, box(170, 20, 48, 12), 0x221E, 0},
      {"a fraction bar at that height: stays", kLim, box(142, 40, 50, 2), '-', 0},
      {"a sum sign with its own limits there: stays", kLim, box(142, 20, 40, 22), 0x2211, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int word = s.add({c.word}, box(0, 120, 0, 60), 3);
    const int x = s.add({'x'}, box(100, 15, 45, 20));
    const int arrow = s.add({0x2192}, box(118, 20, 50, 8));
    const int after = s.add({c.code}, c.after);
    const int equals = s.add({'='}, box(200, 20, 20, 15));
    chain(s, {word, after, equals});
    chain(s, {x, arrow});
    s.node(word).lower = static_cast<int16_t>(x);
    if (c.code == '-' || c.code == 0x2211) {
      s.node(after).upper = static_cast<int16_t>(s.add({'a'}, box(150, 15, 20, 20)));
      s.node(after).lower = static_cast<int16_t>(s.add({'b'}, box(150, 15, 60, 20)));
    }
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(word), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.node(word).next, c.where == 0 ? after : equals);
    EXPECT_EQ(s.node(word).lower, c.where == 1 ? after : x);
    EXPECT_EQ(s.node(arrow).next, c.where == 2 ? after : -1);
    EXPECT_EQ(s.node(after).next, c.where == 0 ? equals : (c.where == 1 ? x : -1));
  }
}

// A chain that already holds a prime: a later letter's exponent "/" high on it is another prime.
TEST(ScriptRules, PrimeWrittenAboveTheBaseline) {
  for (bool primed : {true, false}) {
    SCOPED_TRACE(primed);
    TreeScene s;
    const int f = s.add({'f'}, box(0, 30, 0, 40));
    const int p = s.add({primed ? HMC_SYMBOL_CODE{'\''} : HMC_SYMBOL_CODE{'+'}}, box(32, 4, 0, 10));
    const int g = s.add({'g'}, box(40, 30, 0, 40));
    const int u = s.add({'/'}, box(72, 4, 0, 10));
    s.baseline({f, p, g});
    s.node(g).upper = static_cast<int16_t>(u);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(f), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.symbol(u).codes[0], primed ? '\'' : '/');
    EXPECT_EQ(s.node(g).next, primed ? u : -1);
    EXPECT_EQ(s.node(g).upper, primed ? -1 : u);
  }
}

// x, y, z with an ellipsis (or a comma and an ellipsis) taken for an exponent or index of the z: the
// list goes on along the baseline.
TEST(ScriptRules, EllipsisContinuingAListLeavesTheScripts) {
  constexpr HMC_SYMBOL_CODE kEllipsis = 0x2026, kMidlineEllipsis = 0x22EF;
  const struct {
    const char* name;
    bool listBefore, withComma, asUpper;
    HMC_SYMBOL_CODE dots, base;
    bool moves;
  } cases[] = {
      {"an ellipsis as index after a list: onto the baseline", true, false, false, kEllipsis, 'z', true},
      {"a midline ellipsis as exponent: onto the baseline", true, false, true, kMidlineEllipsis, 'z', true},
      {"a comma and an ellipsis as index, without a list before: onto the baseline", false, true, false, kEllipsis,
       'z', true},
      {"an ellipsis alone without a list before: stays", false, false, false, kEllipsis, 'z', false},
      {"dots that are not an ellipsis: stay", true, false, false, '.', 'z', false},
      {"the index of a digit: stays", true, false, false, kEllipsis, '3', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    std::vector<int> row;
    if (c.listBefore) {
      row.push_back(s.add({'x'}, box(0, 30, 0, 40)));
      row.push_back(s.add({','}, box(35, 5, 35, 10)));
    } else {
      row.push_back(s.add({'x'}, box(0, 30, 0, 40)));
      row.push_back(s.add({'+'}, box(35, 30, 10, 20)));
    }
    const int z = s.add({c.base}, box(70, 30, 0, 40));
    row.push_back(z);
    const int eq = s.add({'='}, box(160, 30, 10, 20));
    row.push_back(eq);
    chain(s, row);
    std::vector<int> script;
    if (c.withComma) script.push_back(s.add({','}, box(102, 5, 35, 10)));
    script.push_back(s.add({c.dots}, box(110, 40, c.asUpper ? -5 : 38, 6)));
    chain(s, script);
    (c.asUpper ? s.node(z).upper : s.node(z).lower) = static_cast<int16_t>(script[0]);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(row[0]), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.node(z).upper, c.moves || !c.asUpper ? -1 : script[0]);
    EXPECT_EQ(s.node(z).lower, c.moves || c.asUpper ? -1 : script[0]);
    EXPECT_EQ(s.node(z).next, c.moves ? script[0] : eq);
    EXPECT_EQ(s.node(script.back()).next, c.moves ? eq : -1);
    EXPECT_EQ(s.symbol(script.back()).codes[0], c.dots);
  }
}

}  // namespace
