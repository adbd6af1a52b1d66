// Letter and operator repair through the refinement driver: look-alikes on one baseline decided by
// their neighbours, the chain's codes, their strokes and their sizes.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "hmc_refine.h"
#include "math/analysis/hmc_refine_switches.h"
#include "tree_scene.h"

namespace {

using hmc_test::RuleOff;
using hmc_test::TreeScene;
using Code = HMC_SYMBOL_CODE;

constexpr Code kIntersection = 0x2229, kPartial = 0x2202, kArc = 0x2312, kAlpha = 0x3B1, kMu = 0x3BC,
               kLogicalAnd = 0x2227, kIntegral = 0x222B;
constexpr Code kBeta = 0x3B2, kProportional = 0x221D, kSigma = 0x3C3, kBullet = 0x2219, kSin = 0x4E01;
constexpr Code kChi = 0x3C7, kDivide = 0xF7, kGamma = 0x3B3;
constexpr Code kTimes = 0xD7, kEta = 0x3B7, kLambda = 0x3BB, kTau = 0x3C4, kPi = 0x3C0, kProduct = 0x220F,
               kPerpendicular = 0x22A5;

// One symbol of the row: candidates, strokes, scores, and its box size (30 x 40 by default, on a
// common top edge).
struct Sym {
  std::vector<Code> codes;
  int strokes = 1;
  std::vector<uint16_t> scores = {};
  int w = 30, h = 40, top = 0;
  int gap = 5;  // empty columns before the next symbol
};

// Scores of an X listed well ahead of its x (the x at 1.3 times the X's score), for tests of other
// rules: within a fifth the x is taken for the X (AnXScoredAlikeWithXIsTheX).
const std::vector<uint16_t> kClearX{1000, 1300, 1400};

// Builds the row left to right, 35 units apart, links it and refines it.
struct Row {
  TreeScene s;
  std::vector<int> ids;
  explicit Row(const std::vector<Sym>& syms) {
    int x = 0;
    for (const Sym& y : syms) {
      const HMC_RECT b{static_cast<int16_t>(x), static_cast<int16_t>(x + y.w - 1), static_cast<int16_t>(y.top),
                       static_cast<int16_t>(y.top + y.h - 1)};
      const int id = s.add({}, b, y.strokes);
      HMC_SEG_SYMBOL& sym = s.symbol(id);
      for (size_t c = 0; c < y.codes.size(); ++c) sym.codes[c] = y.codes[c];
      sym.candidateCount = static_cast<int16_t>(y.codes.size());
      s.tree->codes[id] = y.codes[0];
      s.node(id).code = static_cast<int16_t>(y.codes[0]);
      for (size_t c = 0; c < y.scores.size(); ++c) s.symbol(id).scores[c] = y.scores[c];
      ids.push_back(id);
      x += y.w + y.gap;
    }
    for (size_t k = 1; k < ids.size(); ++k) s.node(ids[k - 1]).next = static_cast<int16_t>(ids[k]);
  }
  HMC_STROKE& stroke(int symbol, int k) {
    return s.strokes[static_cast<size_t>(s.symbol(ids[static_cast<size_t>(symbol)]).firstStroke + k)];
  }
  void refine() { hmcRefineTree(s.tree->nodes, static_cast<int16_t>(ids[0]), s.hyp.get(), s.tree->boxes, &s.ink); }
};

struct Case {
  const char* name;
  std::vector<Sym> row;
  int target;
  Code want;
  std::function<void(Row&)> ink = nullptr;
};

// Stroke k of the given symbol drawn from (x0, y0) to (x1, y1), counted from its box's left and top
// edges.
std::function<void(Row&)> strokeFrom(int symbol, int k, int x0, int y0, int x1, int y1) {
  return [=](Row& r) {
    HMC_STROKE& st = r.stroke(symbol, k);
    st.firstX = static_cast<int16_t>(st.left + x0);
    st.firstY = static_cast<int16_t>(st.top + y0);
    st.lastX = static_cast<int16_t>(st.left + x1);
    st.lastY = static_cast<int16_t>(st.top + y1);
  };
}
std::function<void(Row&)> firstStrokeFrom(int symbol, int x0, int y0, int x1, int y1) {
  return strokeFrom(symbol, 0, x0, y0, x1, y1);
}

// Two strokes of symbol 1 running from its top to dy below, the second moved right by shift (its
// overlap with the first is the width less shift).
std::function<void(Row&)> crossing(int dy, int shift) {
  return [dy, shift](Row& r) {
    for (int k = 0; k < 2; ++k) {
      HMC_STROKE& st = r.stroke(1, k);
      st.firstY = st.top;
      st.lastY = static_cast<int16_t>(st.top + dy);
    }
    r.stroke(1, 1).left = static_cast<int16_t>(r.stroke(1, 1).left + shift);
  };
}

// The dot of a two-stroke "1" from 0 to dotBottom, its stem from 10 down.
std::function<void(Row&)> dotted(int dotBottom) {
  return [dotBottom](Row& r) {
    r.stroke(0, 0).bottom = static_cast<int16_t>(dotBottom);
    r.stroke(0, 1).top = 10;
  };
}

// The single stroke of symbol k ends at x, y.
std::function<void(Row&)> endsAt(int k, int x, int y) {
  return [k, x, y](Row& r) {
    r.stroke(k, 0).lastX = static_cast<int16_t>(x);
    r.stroke(k, 0).lastY = static_cast<int16_t>(y);
  };
}

void run(const Case& c) {
  SCOPED_TRACE(c.name);
  Row r(c.row);
  if (c.ink) c.ink(r);
  r.refine();
  const int t = r.ids[static_cast<size_t>(c.target)];
  EXPECT_EQ(r.s.symbol(t).codes[0], c.want);
  EXPECT_EQ(r.s.node(t).code, static_cast<int16_t>(c.want));
}

TEST(LetterRules, TimesSignFromX) {
  const Sym two{{'2'}}, a{{'a'}}, b{{'b'}}, m{{'m'}};
  const Sym crossed{{'X', kTimes}, 2};
  const Case cases[] = {
      {"a digit, a steep crossed X and a letter: the times sign", {two, crossed, a}, 1, kTimes, crossing(34, 0)},
      {"strokes a little flatter: X stays", {two, crossed, a}, 1, 'X', crossing(33, 0)},
      {"strokes overlapping by 13 of 30: the times sign", {two, crossed, a}, 1, kTimes, crossing(39, 17)},
      {"by 12: X stays", {two, crossed, a}, 1, 'X', crossing(39, 18)},
      {"letters around an X with the times sign second: the times sign", {a, {{'X', 'K', kTimes}, 2}, b}, 1, kTimes},
      {"the times sign third between letters: X stays", {a, {{'X', 'K', 'Y', kTimes}, 2}, b}, 1, 'X'},
      {"after m, a the X stays", {m, a, {{'X', kTimes}, 2}, b}, 2, 'X'},
      {"before y the X stays", {a, {{'X', kTimes}, 2}, {{'y'}}}, 1, 'X'},
      {"a single-stroke X stays", {a, {{'X', kTimes}, 1}, b}, 1, 'X'},
  };
  for (const Case& c : cases) run(c);
}

// Symbol 2 becomes the upper child of symbol 1, whose next is then symbol 3.
void raiseThird(Row& r) {
  r.s.node(r.ids[1]).next = static_cast<int16_t>(r.ids[3]);
  r.s.node(r.ids[1]).upper = static_cast<int16_t>(r.ids[2]);
  r.s.node(r.ids[2]).next = -1;
}

TEST(LetterRules, LetterXFromTheTimesSign) {
  const Sym two{{'2'}}, three{{'3'}}, a{{'a'}}, b{{'b'}}, plus{{'+'}}, times{{kTimes, 'X', 'x'}, 2, {}, 30, 25};
  const Case cases[] = {
      {"first in its chain", {times, plus, two}, 0, 'x'},
      {"last in its chain", {two, plus, times}, 2, 'x'},
      {"between digits", {two, times, three}, 1, kTimes},
      {"between letters", {a, times, b}, 1, kTimes},
      {"between letters, with an exponent", {a, times, two, b}, 1, 'x', raiseThird},
      {"after an arrow", {{{0x2192}}, times, two}, 1, 'x'},
      {"after a plus sign", {two, plus, times, three}, 2, 'x'},
      {"after a letter, before an equals sign", {a, times, {{'='}}}, 1, 'x'},
      {"after a letter, before an opening bracket", {a, times, {{'('}}}, 1, kTimes},
      {"before a function word's look-alike", {a, times, {{'s', 0x4E01}, 1, {1000, 3000}}}, 1, kTimes},
      {"before a function word read as one", {a, times, {{0x4E01}}}, 1, kTimes},
      {"before a big operator read as one", {a, times, {{0x2211}}}, 1, kTimes},
      {"between a letter and a number set", {a, times, {{0x211D}}}, 1, kTimes},
      {"between a norm's bar and a digit", {{{0x2016}}, times, two}, 1, kTimes},
      {"between a digit and a blank's box", {two, times, {{0x25A1}}}, 1, kTimes},
      {"after a plus sign that is likely a t", {{{'+', 't'}, 1, {1000, 1190}}, times, two}, 1, kTimes},
      {"after a plus sign that is hardly a t", {{{'+', 't'}, 1, {1000, 1210}}, times, two}, 1, 'x'},
  };
  for (const Case& c : cases) run(c);
}

// Symbol `bar` becomes a fraction bar ending its row: over it the symbols after it up to `upperLast`,
// under it the symbols from there up to `lowerLast`, each part a row of its own.
void stackFraction(Row& r, size_t bar, size_t upperLast, size_t lowerLast) {
  TreeScene& s = r.s;
  s.node(r.ids[bar]).next = -1;
  s.node(r.ids[bar]).upper = static_cast<int16_t>(r.ids[bar + 1]);
  s.node(r.ids[bar]).lower = static_cast<int16_t>(r.ids[upperLast + 1]);
  s.node(r.ids[upperLast]).next = s.node(r.ids[lowerLast]).next = -1;
}

// Symbol 2 is a fraction bar, the end of the row, over symbol 3 and under it symbol 4.
void fractionAfterTwo(Row& r) { stackFraction(r, 2, 3, 4); }

TEST(LetterRules, TimesSignBesideOperandSymbols) {
  const Sym two{{'2'}}, a{{'a'}}, m{{'m'}}, box{{0x25A1}}, reals{{0x211D}}, complex{{0x2102}};
  const Sym x{{'x', kTimes}, 2}, bar{{'-'}, 1, {}, 60, 4};
  const Case cases[] = {
      {"a letter, x and a blank's box: the times sign", {a, x, box}, 1, kTimes},
      {"between number sets: the times sign", {complex, x, reals}, 1, kTimes},
      {"a digit, x and a function word: the times sign", {two, x, {{kSin}}}, 1, kTimes},
      {"after a currency sign: the times sign", {two, {{'$'}}, x, a}, 2, kTimes},
      {"a digit, x and a fraction: the times sign", {two, x, bar, two, two}, 1, kTimes, fractionAfterTwo},
      {"the times sign third: x stays", {a, {{'x', 'K', 'Y', kTimes}, 2}, box}, 1, 'x'},
      {"a single-stroke x stays", {a, {{'x', kTimes}, 1}, box}, 1, 'x'},
      {"after the partial sign x stays", {{{kPartial}}, x, box}, 1, 'x'},
      {"before y x stays", {box, x, {{'y'}}}, 1, 'x'},
      {"after m, a x stays", {m, a, x, box}, 2, 'x'},
      {"a digit and a letter, flat strokes: the times rule keeps x", {two, x, a}, 1, 'x', crossing(33, 0)},
  };
  for (const Case& c : cases) run(c);
}

// Runs each case with the named added rule on or off, and turns it back on.
struct Toggled {
  bool on;
  Case c;
};
void runToggled(const char* rule, const Toggled* cases, size_t count) {
  const int index = hmc_refine::addedRuleIndex(rule);
  ASSERT_GE(index, 0);
  for (size_t k = 0; k < count; ++k) {
    hmc_refine::setAddedRuleOn(index, cases[k].on);
    run(cases[k].c);
    hmc_refine::setAddedRuleOn(index, true);
  }
}

// Symbol 2 is a bar, the end of the row, over symbols 3 and 4 and under nothing: an overlined pair.
void overlineAfterTwo(Row& r) {
  TreeScene& s = r.s;
  s.node(r.ids[2]).next = -1;
  s.node(r.ids[2]).lower = static_cast<int16_t>(r.ids[3]);
}

// An x with the times sign close behind, between an operand and an overlined group, is the sign, as
// before a fraction; before a bare minus it stays the letter.
TEST(LetterRules, TimesSignBeforeAnOverlinedGroup) {
  const Sym two{{'2'}}, a{{'a'}}, p{{'P'}}, q{{'Q'}}, bar{{'-'}, 1, {}, 60, 4};
  const Sym x{{'x', kTimes}, 2};
  const Toggled cases[] = {
      {true, {"a letter, x and an overlined pair: the times sign", {a, x, bar, p, q}, 1, kTimes, overlineAfterTwo}},
      {false, {"turned off: x", {a, x, bar, p, q}, 1, 'x', overlineAfterTwo}},
      {true, {"a digit before it: the times sign", {two, x, bar, p, q}, 1, kTimes, overlineAfterTwo}},
      {true, {"a bare minus after it: x", {a, x, bar, p}, 1, 'x'}},
      {true, {"after d: x", {{{'d'}}, x, bar, p, q}, 1, 'x', overlineAfterTwo}},
      {true, {"the sign third: x", {a, {{'x', 'K', 'Y', kTimes}, 2}, bar, p, q}, 1, 'x', overlineAfterTwo}},
      {true, {"a single-stroke x: x", {a, {{'x', kTimes}, 1}, bar, p, q}, 1, 'x', overlineAfterTwo}},
  };
  runToggled("timesBeforeAnOverlinedGroup", cases, std::size(cases));
}

TEST(LetterRules, LettersFromTheirLookAlikes) {
  const Sym a{{'a'}}, capA{{'A'}}, capB{{'B'}}, plus{{'+'}};
  const Case cases[] = {
      {"eta with n second, lower than twice its width: n", {a, {{kEta, 'n'}, 1, {}, 30, 59}}, 1, 'n', endsAt(1, 64, 80)},
      {"twice its width: eta stays", {a, {{kEta, 'n'}, 1, {}, 30, 60}}, 1, kEta, endsAt(1, 64, 80)},
      {"tall, its stroke ending left of the box: eta stays", {a, {{kEta, 'n'}, 1, {}, 30, 50}}, 1, kEta,
       endsAt(1, 50, 80)},
      {"tall, its stroke ending at the right edge: n", {a, {{kEta, 'n'}, 1, {}, 30, 50}}, 1, 'n', endsAt(1, 64, 80)},
      {"a thin two-stroke 1 with its dot apart: i", {{{'1', 'i'}, 2, {}, 13, 40}, plus}, 0, 'i', dotted(5)},
      {"the dot touching the stem: 1 stays", {{{'1', 'i'}, 2, {}, 13, 40}, plus}, 0, '1', dotted(9)},
      {"three widths as high as the height: 1 stays", {{{'1', 'i'}, 2, {}, 14, 42}, plus}, 0, '1', dotted(5)},
      {"y after x = and then a 2 with z second: z", {{{'x'}}, {{'='}}, {{'Y', 'y'}}, {{'2', 'z'}}}, 3, 'z'},
      {"and the Y becomes y", {{{'x'}}, {{'='}}, {{'Y', 'y'}}, {{'2', 'z'}}}, 2, 'y'},
      {"after a instead of x: 2 stays", {a, {{'='}}, {{'Y', 'y'}}, {{'2', 'z'}}}, 3, '2'},
      {"c with C second after A, B: C", {capA, capB, {{'c', 'C'}}}, 2, 'C'},
      {"after a, b: c stays", {a, {{'b'}}, {{'c', 'C'}}}, 2, 'c'},
      {"0 between capitals of its height: O", {capA, {{'0'}}, capB}, 1, 'O'},
      {"0 a fifth shorter: still O", {capA, {{'0'}, 1, {}, 30, 32}, capB}, 1, 'O'},
      {"shorter still: 0 stays", {capA, {{'0'}, 1, {}, 30, 31}, capB}, 1, '0'},
      {"0 after a small letter: 0 stays", {a, {{'0'}}, capB}, 1, '0'},
      {"1 0 g: l of log", {{{'1'}}, {{'0'}}, {{'g'}}}, 0, 'l'},
      {"and the 0 an o", {{{'1'}}, {{'0'}}, {{'g'}}}, 1, 'o'},
      {"1 0 9 stays", {{{'1'}}, {{'0'}}, {{'9'}}}, 0, '1'},
      {"s with 5 second before a digit beside it: 5", {{{'s', '5'}}, {{'3'}}}, 0, '5'},
      {"a digit wholly below: s stays", {{{'s', '5'}}, {{'3'}, 1, {}, 30, 20, 45}}, 0, 's'},
      {"two-stroke lambda with the times sign second between letters: the times sign",
       {a, {{kLambda, kTimes}, 2}, {{'b'}}}, 1, kTimes},
      {"single-stroke lambda: stays", {a, {{kLambda, kTimes}, 1}, {{'b'}}}, 1, kLambda},
      {"lambda with x second after d: x", {{{'d'}}, {{kLambda, 'x'}, 2}, plus}, 1, 'x'},
      {"lambda with x second before y: x", {plus, {{kLambda, 'x'}, 2}, {{'y'}}}, 1, 'x'},
      {"lambda with x second between + and 1: stays", {plus, {{kLambda, 'x'}, 2}, {{'1'}}}, 1, kLambda},
  };
  for (const Case& c : cases) run(c);
}

TEST(LetterRules, SizesAgainstTheChain) {
  const Sym capA{{'A'}}, capD{{'D'}}, plus{{'+'}}, x{{'x'}};
  const Case cases[] = {
      {"c two thirds of A's height: C", {capA, plus, {{'c'}, 1, {}, 30, 27}}, 2, 'C'},
      {"a little shorter: c", {capA, plus, {{'c'}, 1, {}, 30, 26}}, 2, 'c'},
      {"no A or B in the chain: c, however tall", {x, plus, {{'c'}, 1, {}, 30, 60}}, 2, 'c'},
      {"before d: c", {capA, plus, {{'c'}}, {{'d'}}}, 2, 'c'},
      {"x with X second, five sixths of D: X", {capD, plus, {{'x', 'X'}, 1, {}, 30, 34}}, 2, 'X'},
      {"a little shorter: x", {capD, plus, {{'x', 'X'}, 1, {}, 30, 33}}, 2, 'x'},
      {"X third: x", {capD, plus, {{'x', 'y', 'K', 'X'}, 1, {}, 30, 35}}, 2, 'x'},
      {"C below 1.2 times the a: c", {{{'a'}, 1, {}, 30, 30}, plus, {{'C'}, 1, {}, 30, 35}}, 2, 'c'},
      {"C at 1.2 times: C", {{{'a'}, 1, {}, 30, 30}, plus, {{'C'}, 1, {}, 30, 36}}, 2, 'C'},
      {"a small product sign with pi second: pi", {x, {{kProduct, kPi}, 2, {}, 30, 59}, {{'y'}}}, 1, kPi},
      {"one and a half times the character height: the product sign", {x, {{kProduct, kPi}, 2, {}, 30, 60}, {{'y'}}}, 1,
       kProduct},
      {"tau with T second beside a capital: T", {capA, {{kTau, 'T'}}}, 1, 'T'},
      {"beside a small letter: tau", {x, {{kTau, 'T'}}}, 1, kTau},
      {"a bar with 1 second in a chain of two: 1", {{{'|', '1'}}, {{'2'}}}, 0, '1'},
      {"in a chain of three: the bar", {{{'|', '1'}}, {{'a'}}, {{'3'}}}, 0, '|'},
      {"x over twice the small letters' height: X", {{{'a'}, 1, {}, 30, 20}, plus, {{'x', 'X'}, 1, {}, 30, 41}}, 2, 'X'},
      {"twice their height: x", {{{'a'}, 1, {}, 30, 20}, plus, {{'x', 'X'}, 1, {}, 30, 40}}, 2, 'x'},
      {"s after an element sign: S", {{{'a'}, 1, {}, 30, 40}, {{0x2208}}, {{'s', 'S'}, 1, {}, 30, 20}}, 2, 'S'},
      {"without S among its candidates: s", {{{'a'}, 1, {}, 30, 40}, {{0x2208}}, {{'s', '5'}, 1, {}, 30, 20}}, 2, 's'},
      {"with a small letter of its height in the chain: s", {{{'a'}, 1, {}, 30, 20}, {{0x2208}}, {{'s', 'S'}, 1, {}, 30, 20}},
       2, 's'},
      {"z over 1.2 times the x: Z", {{{'x'}, 1, {}, 30, 30}, plus, {{'z', 'Z'}, 1, {}, 30, 37}}, 2, 'Z'},
      {"1.2 times: z", {{{'x'}, 1, {}, 30, 30}, plus, {{'z', 'Z'}, 1, {}, 30, 36}}, 2, 'z'},
      {"Z under 0.8 times the x: z", {{{'x'}, 1, {}, 30, 30}, plus, {{'Z', 'z'}, 1, {}, 30, 23}}, 2, 'z'},
      {"0.8 times: Z", {{{'x'}, 1, {}, 30, 30}, plus, {{'Z', 'z'}, 1, {}, 30, 24}}, 2, 'Z'},
  };
  for (const Case& c : cases) run(c);
}

// A case whose target symbol's whole candidate list is looked at afterwards.
struct ListAt {
  const char* name;
  std::vector<Sym> row;
  int target;
  std::vector<Code> codes;  // the target's list afterwards, top first
  std::function<void(Row&)> ink = nullptr;
};

void runListAt(const ListAt& c) {
  SCOPED_TRACE(c.name);
  Row r(c.row);
  if (c.ink) c.ink(r);
  r.refine();
  const int t = r.ids[static_cast<size_t>(c.target)];
  const HMC_SEG_SYMBOL& s = r.s.symbol(t);
  EXPECT_EQ(std::vector<Code>(s.codes, s.codes + s.candidateCount), c.codes);
  EXPECT_EQ(r.s.node(t).code, static_cast<int16_t>(c.codes[0]));
}

// The node of the row's symbol j.
int16_t nodeOf(const Row& r, int j) { return static_cast<int16_t>(r.ids[static_cast<size_t>(j)]); }

// Symbol 0 holds symbol 1 in the given slot (a fraction's upper part, a radical's degree) and symbol 2
// as its lower part; its row goes on with symbol 3.
std::function<void(Row&)> holdsTheNextTwo(int16_t HMC_TREE_NODE::*slot) {
  return [slot](Row& r) {
    r.s.node(nodeOf(r, 0)).*slot = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).lower = nodeOf(r, 2);
    r.s.node(nodeOf(r, 0)).next = nodeOf(r, 3);
    r.s.node(nodeOf(r, 1)).next = r.s.node(nodeOf(r, 2)).next = -1;
  };
}

// Symbol 0 holds the rest of the row in the given slot as one chain (a script, a limit, a radicand);
// nothing follows it.
std::function<void(Row&)> holdsTheRest(int16_t HMC_TREE_NODE::*slot) {
  return [slot](Row& r) {
    r.s.node(nodeOf(r, 0)).*slot = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).next = -1;
  };
}

// One case with the named added rule off.
void runWithRuleOff(const char* rule, const ListAt& c) {
  const RuleOff off(rule);
  runListAt(c);
}

// Against a full height of 40: small below 32, capital above 36.8; between, capital above 1.35 times
// the chain's letters of the x-height, above 34 where it has none (not x or z), else the classifier's
// order.
TEST(LetterRules, SameShapeCaseByHeightAgainstTheFullHeight) {
  const Sym plus{{'+'}}, one{{'1'}, 1, {}, 30, 40}, seven{{'7'}, 1, {}, 30, 40};
  const ListAt cases[] = {
      {"X under 0.8 of the digit's height, x among its candidates: x, and X goes",
       {{{'X', 'K', 'x'}, 1, {}, 30, 31}, plus, one}, 0, {'x', 'K'}},
      {"X at 0.8: left to the classifier", {{{'X', 'x'}, 1, kClearX, 30, 32}, plus, one}, 0, {'X', 'x'}},
      {"x at 0.8: left to the classifier", {{{'x', 'X'}, 1, {}, 30, 32}, plus, one}, 0, {'x', 'X'}},
      {"x under 0.8: X goes", {{{'x', 'K', 'X'}, 1, {}, 30, 31}, plus, one}, 0, {'x', 'K'}},
      {"x at 0.92: left to the classifier", {{{'x', 'X'}, 1, {}, 30, 36}, plus, one}, 0, {'x', 'X'}},
      {"v above 0.92: V, and v goes", {{{'v', 'V'}, 1, {}, 30, 37}, plus, one}, 0, {'V'}},
      {"V above 0.92: v goes", {{{'V', 'v', 'K'}, 1, {}, 30, 37}, plus, one}, 0, {'V', 'K'}},
      {"without a letter of the x-height in the chain, c above 0.85 of its digit: C, and c goes",
       {{{'c', 'C'}, 1, {}, 30, 35}, plus, one}, 0, {'C'}},
      {"the same against a capital of another shape: O", {{{'o', 'O'}, 1, {}, 30, 35}, plus, {{'A'}, 1, {}, 30, 40}}, 0,
       {'O'}},
      {"c at 0.85 of the digit: left to the classifier", {{{'c', 'C'}, 1, {}, 30, 34}, plus, one}, 0, {'c', 'C'}},
      {"a u of the x-height elsewhere, c at 0.875: left to the classifier",
       {{{'c', 'C'}, 1, {}, 30, 35}, plus, one, plus, {{'u'}, 1, {}, 30, 30}}, 0, {'c', 'C'}},
      {"an ascender is no such reference: c at 0.875 of a d, left to the classifier",
       {{{'c', 'C'}, 1, {}, 30, 35}, plus, {{'d'}, 1, {}, 30, 40}}, 0, {'c', 'C'}},
      {"nor is a capital of the same shape: c at 0.875 of a V beside a d, left to the classifier",
       {{{'c', 'C'}, 1, {}, 30, 35}, plus, {{'V'}, 1, {}, 30, 40}, plus, {{'d'}, 1, {}, 30, 40}}, 0, {'c', 'C'}},
      {"z at 0.875 of the digit: left to the size pass's own z rule", {{{'z', '2', 'Z'}, 1, {}, 30, 35}, plus, one}, 0,
       {'z', '2', 'Z'}},
      {"x as tall as the digit without X among its candidates: x", {{{'x', 'K'}, 1, {}, 30, 40}, plus, one}, 0, {'x', 'K'}},
      {"X at half the digit's height, x not listed: x all the same", {{{'X', 'K'}, 1, {}, 30, 20}, plus, one}, 0,
       {'x', 'K'}},
      {"X listed twice with chi: x alone", {{{'X', kChi, kChi, 'X'}, 1, {}, 30, 20}, plus, one}, 0, {'x'}},
      {"a small x elsewhere in the chain keeps a tall x small",
       {{{'x', 'X'}, 1, {}, 30, 40}, plus, one, plus, {{'x'}, 1, {}, 30, 25}}, 0, {'x', 'X'}},
      {"a small x elsewhere does not keep a tall s small: S",
       {{{'s', 'S'}, 1, {}, 30, 38}, plus, one, plus, {{'x'}, 1, {}, 30, 25}}, 0, {'S'}},
      {"c between 0.8 and 0.92, over 1.35 times the chain's x-height letter: C",
       {{{'c', 'C'}, 1, {}, 30, 34}, plus, one, plus, {{'a'}, 1, {}, 30, 25}}, 0, {'C'}},
      {"the same above a small x: V", {{{'v', 'V'}, 1, {}, 30, 34}, {{'x'}, 1, {}, 30, 25}, plus, one}, 0, {'V'}},
      {"c between 0.8 and 0.92, 1.32 times the x-height letter: left to the classifier",
       {{{'c', 'C'}, 1, {}, 30, 33}, plus, one, plus, {{'a'}, 1, {}, 30, 25}}, 0, {'c', 'C'}},
      {"an i as high as it is no small letter of its height: C",
       {{{'c', 'C'}, 1, {}, 30, 38}, plus, one, plus, {{'i'}, 1, {}, 30, 38}}, 0, {'C'}},
      {"nor is a t: S", {{{'s', 'S'}, 1, {}, 30, 38}, plus, one, plus, {{'t'}, 1, {}, 30, 36}}, 0, {'S'}},
      {"an n of its height is: c stays", {{{'c', 'C'}, 1, {}, 30, 38}, plus, one, plus, {{'n'}, 1, {}, 30, 38}}, 0,
       {'c', 'C'}},
      {"no full-height symbol in the chain: X", {{{'X', 'x'}, 1, kClearX, 30, 20}, plus, {{'y'}, 1, {}, 30, 40}}, 0,
       {'X', 'x'}},
      {"only a number set: c as high as it, C", {{{'c', 'C'}, 1, {}, 30, 38}, {{0x220B}}, {{0x211D}, 1, {}, 30, 40}}, 0,
       {'C'}},
      {"only a number set: S under 0.8 of it, s", {{{'S', 's'}, 1, {}, 30, 25}, {{0x2208}}, {{0x2124}, 1, {}, 30, 40}}, 0,
       {'s'}},
      {"only a number set: c at 0.875 of it, C", {{{'c', 'C'}, 1, {}, 30, 35}, {{0x220B}}, {{0x211D}, 1, {}, 30, 40}}, 0,
       {'C'}},
      {"only a number set: c at 0.85 of it, left to the classifier",
       {{{'c', 'C'}, 1, {}, 30, 34}, {{0x220B}}, {{0x211D}, 1, {}, 30, 40}}, 0, {'c', 'C'}},
      {"only a Greek capital: W", {{{'w', 'W'}, 1, {}, 30, 39}, plus, {{0x3A9}, 1, {}, 30, 40}}, 0, {'W'}},
      {"beside a digit a taller number set is no reference: C",
       {{{'c', 'C'}, 1, {}, 30, 38}, plus, one, plus, {{0x211D}, 1, {}, 30, 50}, {{0x211D}, 1, {}, 30, 50}}, 0, {'C'}},
      {"against a capital of another shape: s", {{{'A'}, 1, {}, 30, 40}, plus, {{'S', '5', 's'}, 1, {}, 30, 25}}, 2,
       {'s', '5'}},
      {"against a letter with an ascender: c", {{{'C', 'c'}, 1, {}, 30, 20}, {{'d'}, 1, {}, 30, 40}}, 0, {'c'}},
      {"a capital of the same shape is no reference: W", {{{'W', 'w'}, 1, {}, 30, 20}, plus, {{'V'}, 1, {}, 30, 40}}, 0,
       {'W', 'w'}},
      {"the median of the full heights, not the tallest: Z",
       {{{'Z', 'z'}, 1, {}, 30, 34}, plus, {{'1'}, 1, {}, 30, 40}, {{'2'}, 1, {}, 30, 40}, {{'3'}, 1, {}, 30, 200}}, 0,
       {'Z', 'z'}},
      {"nor the shortest: u",
       {{{'U', 'u'}, 1, {}, 30, 20}, plus, {{'1'}, 1, {}, 30, 10}, {{'2'}, 1, {}, 30, 40}, {{'3'}, 1, {}, 30, 40}}, 0,
       {'u'}},
      {"the D rule keeps its X", {{{'D'}}, plus, {{'x', 'X'}, 1, {}, 30, 34}, seven}, 2, {'X', 'x'}},
      {"of two full heights the upper one (a script left on the line is short): x",
       {{{'X', 'x'}, 1, {}, 30, 30}, {{'2'}, 1, {}, 30, 20}, plus, {{'4'}, 1, {}, 30, 40}}, 0, {'x'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// An x as high as the digits, as some hands and handwriting fonts write it, is not taken as X by any
// height: the classifier's order of the two stands and neither leaves the list; the small case by
// height still holds. Other letters of one shape in both cases, and the rule turned off, go by the
// height.
TEST(LetterRules, XCaseByItsStrokesHoweverHigh) {
  const Sym plus{{'+'}}, one{{'1'}, 1, {}, 30, 40};
  const Sym ink{{'i'}, 1, {}, 30, 20}, nib{{'n'}, 1, {}, 30, 20};
  const ListAt cases[] = {
      {"x above 0.92 of the digit, scored better than X: x, X stays listed",
       {{{'x', 'X'}, 1, {569, 1515}, 30, 39}, plus, one}, 0, {'x', 'X'}},
      {"scored alike: the order stands", {{{'x', 'X'}, 1, {700, 700}, 30, 39}, plus, one}, 0, {'x', 'X'}},
      {"X above 0.92: x stays listed", {{{'X', 'x', 'K'}, 1, kClearX, 30, 37}, plus, one}, 0, {'X', 'x', 'K'}},
      {"twice as high as the letters of the x-height: the order stands",
       {{{'x', 'X'}, 1, {}, 30, 34}, plus, one, plus, ink, nib}, 0, {'x', 'X'}},
      {"x under 0.8 of the digit: X goes", {{{'X', 'x'}, 1, {}, 30, 31}, plus, one}, 0, {'x'}},
      {"the same order for s says nothing: S", {{{'s', 'S'}, 1, {569, 1515}, 30, 39}, plus, one}, 0, {'S'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("xCaseByItsStrokes",
                 {"turned off: X by the height", {{{'x', 'X'}, 1, {569, 1515}, 30, 39}, plus, one}, 0, {'X'}});
}

// An X with x second, scoring within a fifth of it, is the x however high (X stays listed; under
// 0.8 of the full height the height's own rule drops it); a clearer X, an x further down, another
// letter of one shape, and the rule turned off keep the capital.
TEST(LetterRules, AnXScoredAlikeWithXIsTheX) {
  const Sym plus{{'+'}}, one{{'1'}, 1, {}, 30, 40};
  const ListAt cases[] = {
      {"x at 1.19 times the X, as high as the digit: x", {{{'X', 'x'}, 1, {500, 595}, 30, 40}, plus, one}, 0,
       {'x', 'X'}},
      {"under 0.8 of the digit: x, and X goes by the height", {{{'X', 'x'}, 1, {500, 595}, 30, 31}, plus, one}, 0,
       {'x'}},
      {"x at 1.2 times: X", {{{'X', 'x'}, 1, {500, 600}, 30, 40}, plus, one}, 0, {'X', 'x'}},
      {"x third: X", {{{'X', 'K', 'x'}, 1, {500, 500, 500}, 30, 40}, plus, one}, 0, {'X', 'K', 'x'}},
      {"the same for S and s: S", {{{'S', 's'}, 1, {500, 595}, 30, 40}, plus, one}, 0, {'S'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("smallXScoredAlike",
                 {"turned off: X", {{{'X', 'x'}, 1, {500, 595}, 30, 40}, plus, one}, 0, {'X', 'x'}});
}

// "O" or "o" with "0" among its first three candidates scoring within a fifth: the digit where a number
// stands (and the letters leave its list). Where the O stays, the 5 of the chain's height has the small
// o leave its list.
TEST(LetterRules, ZeroForAnOWhereANumberStands) {
  const Sym c{{'c'}}, five{{'5'}}, equals{{'='}}, plus{{'+'}}, open{{'('}}, close{{')'}};
  const Sym dot{{kBullet}, 1, {}, 6, 6, 17}, point{{'.'}, 1, {}, 6, 6, 34}, yen{{0xA5}};
  const auto o = [](std::vector<uint16_t> scores, std::vector<Code> codes = {'O', 'o', '0'}) {
    return Sym{codes, 1, scores};
  };
  const std::vector<uint16_t> alike{100, 100, 100};
  const Sym small2{{'2'}, 1, {}, 20, 20, 0};
  // Symbol k carries the next symbol as its exponent and goes on with the one after it.
  const auto exponentOf = [](int k) {
    return [k](Row& r) {
      const auto at = [&r](int j) { return r.ids[static_cast<size_t>(j)]; };
      r.s.node(at(k)).upper = static_cast<int16_t>(at(k + 1));
      r.s.node(at(k)).next = static_cast<int16_t>(at(k + 2));
      r.s.node(at(k + 1)).next = -1;
    };
  };
  const ListAt cases[] = {
      {"after an equals sign at the chain's end: 0", {c, equals, o(alike)}, 2, {'0'}},
      {"between digits and operators: 0", {five, plus, o(alike), five}, 2, {'0'}},
      {"0 scoring 1.19 times the top: 0", {c, equals, o({100, 100, 119})}, 2, {'0'}},
      {"1.2 times: O stays", {c, equals, o({100, 100, 120})}, 2, {'O', 'o', '0'}},
      {"0 fourth: O stays", {c, equals, o({100, 100, 100, 100}, {'O', 'o', 'Q', '0'})}, 2, {'O', 'o', 'Q', '0'}},
      {"first in its chain, before an equals sign: O stays", {o(alike), equals, five}, 0, {'O', '0'}},
      {"after a letter: O stays", {five, c, o(alike), plus, five}, 2, {'O', '0'}},
      {"before an opening bracket, as in O(n): O stays", {five, plus, o(alike), open, c, close}, 2, {'O', '0'}},
      {"inside brackets: 0", {c, open, o(alike), close}, 2, {'0'}},
      {"after a digit, before the product dot: 0", {c, equals, five, o(alike), dot, c}, 3, {'0'}},
      {"after a decimal point, before a currency sign: 0", {five, point, o(alike), yen}, 2, {'0'}},
      {"after a plus sign, before the product dot: O stays", {five, plus, o(alike), dot, c}, 2, {'O', '0'}},
      {"raised to a power between signs (+O^{2}+): O stays", {five, plus, o(alike), small2, plus, five}, 2, {'O', '0'},
       exponentOf(2)},
      {"raised to a power after a digit (50^{2}): 0", {c, equals, five, o(alike), small2, plus, five}, 3, {'0'},
       exponentOf(3)},
  };
  for (const ListAt& t : cases) runListAt(t);
}

void subscriptOfFirstInARow(Row& r);

// A lone 0 (o and O listed alike) before a letter or carrying a script is the letter, its case by
// its height against the digits (40 high).
TEST(LetterRules, LetterOForALoneZero) {
  const Sym c{{'c'}, 1, {}, 30, 25, 15}, five{{'5'}}, plus{{'+'}}, point{{'.'}, 1, {}, 6, 6, 34},
      two{{'2'}, 1, {}, 20, 20, 30};
  const auto zero = [](int h, std::vector<Code> codes = {'0', 'o', 'O'}, std::vector<uint16_t> scores = {100, 100, 100}) {
    return Sym{codes, 1, scores, 30, h, 40 - h};
  };
  const ListAt cases[] = {
      {"small, heading the chain before a letter: o", {zero(25), c, plus, five}, 0, {'o'}},
      {"as high as the digits, before a letter: O", {zero(40), c, plus, five}, 0, {'O'}},
      {"after a plus sign, before a letter: o", {five, plus, zero(25), c}, 2, {'o'}},
      {"carrying a subscript, as high as the digits: O", {zero(40), two, plus, five}, 0, {'O'}, subscriptOfFirstInARow},
      {"after a digit: stays", {five, zero(25), c}, 1, {'0', 'o', 'O'}},
      {"raised to a power after an upright stroke that may be a 1 (10^{3}): the 0, its look-alikes gone",
       {{{'l', 'I', '1'}, 1, {}, 6, 40}, zero(40), two}, 1, {'0'},
       [](Row& r) {
         r.s.node(r.ids[1]).next = -1;
         r.s.node(r.ids[1]).upper = static_cast<int16_t>(r.ids[2]);
       }},
      {"after a decimal point: stays", {five, point, zero(25), c}, 2, {'0', 'o', 'O'}},
      {"bare before a sign: stays", {c, plus, zero(40), plus, five}, 2, {'0', 'o', 'O'}},
      {"o third: stays", {zero(25, {'0', 'O', 'Q', 'o'}, {100, 100, 100, 100}), c, plus, five}, 0, {'0', 'O', 'Q', 'o'}},
      {"o scoring 1.2 times the 0: stays", {zero(25, {'0', 'o', 'O'}, {100, 120, 120}), c, plus, five}, 0, {'0', 'o', 'O'}},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// Symbol 1 and the ones after it become symbol 0's subscript, a row of their own.
void subscriptOfFirst(Row& r);

// A d with 1 second ending its chain right after an equals sign is the 1.
TEST(LetterRules, OneForADEndingAnEquation) {
  const Sym x{{'x'}, 1, {}, 30, 25, 15}, equals{{'='}, 2, {}, 30, 12, 14}, plus{{'+'}};
  const auto d = [](std::vector<Code> codes) { return Sym{codes, 1, {}, 20, 40}; };
  const std::vector<Code> kept{'d', '1', 'i'}, one{'1', 'i'};
  const ListAt cases[] = {
      {"after an equals sign ending the formula: 1", {x, equals, d(kept)}, 2, one},
      {"1 third: stays", {x, equals, d({'d', 'a', '1'})}, 2, {'d', 'a', '1'}},
      {"after a plus sign: stays", {x, plus, d(kept)}, 2, kept},
      {"before another symbol: stays", {x, equals, d(kept), plus, x}, 2, kept},
      {"carrying an exponent: stays", {x, equals, d(kept), x}, 2, kept,
       [](Row& r) {
         r.s.node(r.ids[2]).next = -1;
         r.s.node(r.ids[2]).upper = static_cast<int16_t>(r.ids[3]);
       }},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// A 0 / o / O that ties with the ring operator, between digits 40 high standing on the line at 39:
// the ring when under 0.7 of their height and over a fifth of it, and its foot more than a quarter
// of its height above the line.
TEST(LetterRules, RingOperatorBySizeAndPlace) {
  constexpr Code kRing = 0x2218;
  const Sym five{{'5'}}, plus{{'+'}}, close{{')'}}, open{{'('}}, theta{{0x3B8}}, mu{{kMu}};
  const Sym b{{'b'}}, crossedX{{'x', kTimes}, 2}, timesFirst{{kTimes, 'X', 'x'}, 2};
  const auto ring = [](int h, int top, std::vector<uint16_t> scores = {100, 100, 100, 100}) {
    return Sym{{'0', 'o', 'O', kRing}, 1, scores, 20, h, top};
  };
  const std::vector<Code> stays{'0', 'o', 'O', kRing};
  // Beside currency signs or a fraction no neighbour stands on the line: the row measures the ring.
  const Sym euro{{0x20AC}}, a{{'a'}}, bar{{'-'}, 1, {}, 30, 2, 19}, percent{{'%'}};
  // Symbol 1 is a fraction bar over symbol 4 and under symbol 5; the row goes on with symbols 2 and 3.
  const auto fractionOverTheFifth = [](Row& r) {
    r.s.node(r.ids[1]).upper = static_cast<int16_t>(r.ids[4]);
    r.s.node(r.ids[1]).lower = static_cast<int16_t>(r.ids[5]);
    r.s.node(r.ids[3]).next = r.s.node(r.ids[4]).next = -1;
  };
  const ListAt cases[] = {
      {"small and raised between digits: the ring", {five, ring(20, 10), five}, 1, {kRing}},
      {"foot 6 above the line at 20 high: the ring", {five, ring(20, 14), five}, 1, {kRing}},
      {"foot 5 above the line: stays", {five, ring(20, 15), five}, 1, stays},
      {"standing on the line: stays", {five, ring(20, 20), five}, 1, stays},
      {"27 high: the ring", {five, ring(27, 0), five}, 1, {kRing}},
      {"28 high (0.7): stays", {five, ring(28, 0), five}, 1, stays},
      {"8 high, a point: stays", {five, ring(8, 10), five}, 1, stays},
      {"the ring scoring below the top: stays", {five, ring(20, 10, {100, 100, 100, 101}), five}, 1, stays},
      {"after a plus sign: stays", {five, plus, ring(20, 10), five}, 2, stays},
      {"after a percent sign, which ends an operand: the ring", {five, percent, ring(20, 10), five}, 2, {kRing}},
      {"before one: the ring", {five, ring(20, 10), percent, five}, 1, {kRing}},
      {"at the chain's end: stays", {five, five, ring(20, 10)}, 2, stays},
      {"no full-height symbol, between a closing and an opening bracket: measured against them, the ring",
       {close, ring(20, 10), open}, 1, {kRing}},
      {"inside a pair of brackets: stays", {five, open, ring(20, 10), close}, 2, stays},
      {"between Greek letters, nothing else to measure against: the ring", {theta, ring(20, 10), mu}, 1, {kRing}},
      {"between them, standing on their line: no ring", {theta, ring(20, 20), mu}, 1, {'o', '0', 'O', kRing}},
      {"after an x that the 0 made a times sign: the ring", {b, crossedX, ring(20, 10), five}, 2, {kRing},
       crossing(34, 0)},
      {"and the x is the letter again", {b, crossedX, ring(20, 10), five}, 1, {'x', kTimes}, crossing(34, 0)},
      {"standing on the line, a 0: the times sign stays", {b, crossedX, ring(20, 20), five}, 1, {kTimes, 'x'},
       crossing(34, 0)},
      {"after a times sign read first, the letter listed behind it: the ring", {b, timesFirst, ring(20, 10), five}, 2,
       {kRing}},
      {"and the sign is the letter listed", {b, timesFirst, ring(20, 10), five}, 1, {'x', kTimes, 'X'}},
      {"after a times sign without a letter x listed: stays", {b, {{kTimes, '+'}, 2}, ring(20, 10), five}, 2, stays},
      {"the point and the dot listed too: they go with the 0",
       {five, {{'0', '.', kBullet, kRing}, 1, {100, 100, 100, 100}, 20, 20, 10}, five}, 1, {kRing}},
      {"between currency signs, raised above the row's digit: the ring", {five, euro, ring(20, 10), euro}, 2, {kRing}},
      // Left by the ring rule; half a digit's height, on the line and away from digits and letters, the
      // small-o rule then takes it for the letter.
      {"between them, standing on the row's line: no ring", {five, euro, ring(20, 20), euro}, 2, {'o', 'O', kRing}},
      {"between bars, measured by the row: stays", {five, {{'|'}}, ring(20, 10), {{'|'}}}, 2, stays},
      {"between double bars: stays", {five, {{0x2016}}, ring(20, 10), {{0x2016}}}, 2, stays},
      {"after a comma: stays", {five, {{','}, 1, {}, 10, 10, 35}, ring(20, 10), euro}, 2, stays},
      {"after an opening bracket: stays", {five, open, ring(20, 10), euro}, 2, stays},
      {"before a closing bracket: stays", {five, euro, ring(20, 10), close}, 2, stays},
      {"after a fraction, nothing of full height on the row: its parts measure it, the ring",
       {a, bar, ring(20, 10), euro, five, five}, 2, {kRing}, fractionOverTheFifth},
      {"after it, standing on the row's line: stays", {a, bar, ring(20, 20), euro, five, five}, 2, stays,
       fractionOverTheFifth},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// A point or a dot with the ring listed between two digits 40 high, by its height: over a fifth of
// theirs (8) and under 0.7 (28), the ring.
TEST(LetterRules, RingDrawnSmallIsNoPoint) {
  constexpr Code kRing = 0x2218;
  const Sym nine{{'9'}}, eight{{'8'}};
  const auto speck = [](Code top, int h, int strokes = 1) { return Sym{{top, '0', kRing}, strokes, {}, h, h, 10}; };
  const std::vector<Code> ring{kRing, '0'};
  const ListAt cases[] = {
      {"a point 9 high: the ring", {nine, speck('.', 9), eight}, 1, ring},
      {"a dot 27 high: the ring", {nine, speck(kBullet, 27), eight}, 1, ring},
      {"8 high: stays", {nine, speck('.', 8), eight}, 1, {'.', '0', kRing}},
      {"28 high: stays", {nine, speck(kBullet, 28), eight}, 1, {kBullet, '0', kRing}},
      {"at the chain's end: stays", {nine, eight, speck('.', 12)}, 2, {'.', '0', kRing}},
      {"two strokes: stays", {nine, speck('.', 12, 2), eight}, 1, {'.', '0', kRing}},
      {"the ring not listed: stays", {nine, {{'.', '0'}, 1, {}, 12, 12, 10}, eight}, 1, {'.', '0'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}


// A symbol read as the ring between an x and a digit 40 high (their foot at 39): under an eighth of
// the digit's height both ways (5) and its middle over a quarter of it (10) above the foot, the
// centred dot.
TEST(LetterRules, DotDrawnAsATinyLoopIsNoRing) {
  constexpr Code kRing = 0x2218;
  const Sym x{{'x'}, 1, {}, 30, 20, 20}, eight{{'8'}};
  const auto loop = [](int w, int h, int top, int strokes = 1) { return Sym{{kRing, 'c'}, strokes, {}, w, h, top}; };
  const std::vector<Code> dot{kBullet}, stays{kRing, 'c'};
  // A loop is drawn with many points; a mark of three or fewer is a speck to the point rules.
  const auto drawn = [](int symbol) { return [symbol](Row& r) { r.stroke(symbol, 0).pointCount = 12; }; };
  const ListAt cases[] = {
      {"4 by 4 at the digit's middle: the dot", {x, loop(4, 4, 18), eight}, 1, dot, drawn(1)},
      {"5 high: stays", {x, loop(4, 5, 18), eight}, 1, stays, drawn(1)},
      {"5 wide: stays", {x, loop(5, 4, 18), eight}, 1, stays, drawn(1)},
      {"its middle 10.5 above the foot: the dot", {x, loop(4, 4, 27), eight}, 1, dot, drawn(1)},
      {"its middle 9.5 above the foot: stays", {x, loop(4, 4, 28), eight}, 1, stays, drawn(1)},
      {"two strokes: stays", {x, loop(4, 4, 18, 2), eight}, 1, stays, drawn(1)},
      {"at the chain's end: stays", {x, eight, loop(4, 4, 18)}, 2, stays, drawn(2)},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// An n or u with the cap or cup sign listed, between sets 40 high: the sign from 0.7 of their height.
TEST(LetterRules, CapAndCupBetweenSets) {
  constexpr Code kUnion = 0x222A, kRationals = 0x211A;
  const Sym a{{'A'}}, b{{'B'}}, q{{kRationals}}, close{{')'}}, open{{'('}}, x{{'x'}}, y{{'y'}};
  const Sym smallS{{'s', 'S'}, 1, {100, 100}, 30, 35, 5}, zero{{'0', 'O', 'o'}, 1, {100, 100, 100}};
  const Sym subsetEq{{0x2286}}, member{{0x2208}};
  const auto sym = [](std::vector<Code> codes, int h) { return Sym{codes, 1, {}, 30, h, 40 - h}; };
  const ListAt cases[] = {
      {"between capitals, as tall: cap", {a, sym({'n', kIntersection, 'h'}, 40), b}, 1, {kIntersection, 'h'}},
      {"28 high (0.7): cap", {a, sym({'n', kIntersection}, 28), b}, 1, {kIntersection}},
      {"27 high: n stays", {a, sym({'n', kIntersection}, 27), b}, 1, {'n', kIntersection}},
      {"between number sets: cup", {q, sym({'u', kUnion, 'v'}, 38), q}, 1, {kUnion, 'v'}},
      {"beside a number set, 20 high: cap", {q, sym({'n', kIntersection}, 20), b}, 1, {kIntersection}},
      {"a capital U beside a number set: cup", {a, sym({'U', 'u', kUnion}, 38), q}, 1, {kUnion}},
      {"a capital U between capitals: stays", {a, sym({'U', 'u', kUnion}, 38), b}, 1, {'U', kUnion}},
      {"after a bracket, before a set: cap", {close, sym({'n', kIntersection}, 40), b}, 1, {kIntersection}},
      {"brackets on both sides, no set to measure: n stays", {close, sym({'n', kIntersection}, 40), open}, 1,
       {'n', kIntersection}},
      {"between small letters: n stays", {x, sym({'n', kIntersection}, 40), y}, 1, {'n', kIntersection}},
      {"at the chain's end: u stays", {a, sym({'u', kUnion}, 40)}, 1, {'u', kUnion}},
      {"the sign not listed: n stays", {a, sym({'n', 'h'}, 40), b}, 1, {'n', 'h'}},
      {"after a number set, before an s with S listed: cap", {q, sym({'n', kIntersection}, 30), smallS}, 1,
       {kIntersection}},
      {"and the s is the set S", {q, sym({'n', kIntersection}, 30), smallS}, 2, {'S', 's'}},
      {"a 0 with O listed after it: the set O", {q, sym({'n', kIntersection}, 30), zero}, 2, {'O', '0', 'o'}},
      {"before an s without S listed: n stays", {q, sym({'n', kIntersection}, 30), {{'s', '5'}}}, 1,
       {'n', kIntersection}},
      {"an s with S listed after a capital, no number set, 20 high: n stays",
       {a, sym({'n', kIntersection}, 20), smallS}, 1, {'n', kIntersection}},
      // After a sign relating sets (B \subseteq S \cap A), the place decides as beside a number set.
      {"after a subset sign, 20 high, beside an s with S listed: cap",
       {b, subsetEq, smallS, sym({'n', kIntersection}, 20), a}, 3, {kIntersection}},
      {"and the s is the set S", {b, subsetEq, smallS, sym({'n', kIntersection}, 20), a}, 2, {'S', 's'}},
      {"after a membership sign, an x with X listed after it: the set X",
       {b, member, a, sym({'n', kIntersection}, 20), {{'x', 'X'}}}, 4, {'X', 'x'}},
      {"a capital U between capitals after a subset sign: cup", {b, subsetEq, a, sym({'U', 'u', kUnion}, 38), b}, 3,
       {kUnion}},
      {"the subset sign after the n: n stays", {a, sym({'n', kIntersection}, 20), b, subsetEq, a}, 1,
       {'n', kIntersection}},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// Double bars (two strokes, 80 high) pair around an operand as a norm; one alone keeps its reading.
TEST(LetterRules, DoubleBarsPairedAroundAnOperandAreANorm) {
  constexpr Code kParallel = 0x2225, kNorm = 0x2016;
  const Sym plus{{'+'}}, k{{'k'}}, a{{'a'}}, b{{'b'}};
  const Sym par{{kParallel, kNorm}, 2, {}, 20, 80}, parOnly{{kParallel}, 2, {}, 20, 80};
  const ListAt cases[] = {
      {"opening bar of a pair", {plus, par, k, par, plus}, 1, {kNorm}},
      {"closing bar of a pair", {plus, par, k, par, plus}, 3, {kNorm}},
      {"paired with a bar that has one reading", {plus, parOnly, k, par, plus}, 3, {kNorm}},
      {"alone between letters: stays", {a, par, b}, 1, {kParallel, kNorm}},
      {"two bars around an operator only: stays", {a, par, plus, par, b}, 3, {kParallel, kNorm}},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// A double bar read as the norm's, with parallel listed, that nothing in the formula could pair is
// parallel.
TEST(LetterRules, ParallelForADoubleBarWithoutAPartner) {
  constexpr Code kParallel = 0x2225, kNorm = 0x2016;
  const Sym plus{{'+'}}, a{{'a'}}, b{{'b'}}, norm{{kNorm, kParallel, 'n'}, 2, {}, 20, 80};
  const std::vector<Code> parallel{kParallel, 'n'}, kept{kNorm, kParallel, 'n'};
  const ListAt cases[] = {
      {"alone between letters: parallel", {a, norm, b}, 1, parallel},
      {"parallel fourth: stays", {a, {{kNorm, 'n', 'u', kParallel}, 2, {}, 20, 80}, b}, 1, {kNorm, 'n', 'u', kParallel}},
      {"another double bar read: stays", {a, norm, {{kNorm}, 2, {}, 20, 80}, b}, 1, kept},
      {"another double bar listed: stays", {a, norm, b, plus, {{'u', kNorm}}}, 1, kept},
      {"a single bar read: stays", {a, norm, b, plus, {{'|'}, 1, {}, 12, 80}}, 1, kept},
      {"a single bar right behind a 1: stays", {a, norm, b, plus, {{'1', '|'}, 1, {}, 12, 80}}, 1, kept},
      {"a single bar third behind a 1: parallel", {a, norm, b, plus, {{'1', 'l', '|'}, 1, {}, 12, 80}}, 1, parallel},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("parallelNotNorm", {"turned off: stays", {a, norm, b}, 1, kept});
}

// A one-stroke l or I with "1" among its candidates: the digit after an operator sign or an opening
// bracket and before an operator sign, a digit, a closing bracket or the chain's end.
TEST(LetterRules, OneForAnLWhereOnlyANumberStands) {
  const Sym n{{'n'}}, two{{'2'}}, plus{{'+'}}, equals{{'='}}, open{{'('}}, close{{')'}}, w{{'w'}};
  const Sym l{{'l', 'I', '|', '1'}}, capI{{'I', 'l', '1'}};
  const auto tall = [](int h) { return Sym{{'l', 'I', '|', '1'}, 1, {}, 30, h}; };
  const ListAt cases[] = {
      {"n+l at the chain's end: 1", {n, plus, l}, 2, {'1', '|'}},
      {"I between an equals sign and a plus sign: 1", {n, equals, capI, plus, two}, 2, {'1'}},
      {"after an opening bracket, before a digit: 1", {n, open, l, two, close}, 2, {'1', '|'}},
      {"after a digit as high, before a plus sign: 1", {two, l, plus, w}, 1, {'1', '|'}},
      {"after a digit, at the chain's end: 1", {plus, two, l}, 2, {'1', '|'}},
      {"50 high after a 40-high digit: 1", {two, tall(50), plus, w}, 1, {'1', '|'}},
      {"51 high, as the ascender of 2l: stays", {two, tall(51), plus, w}, 1, {'l', 'I', '|', '1'}},
      {"after a digit as high, before a letter: stays", {two, l, w}, 1, {'l', 'I', '|', '1'}},
      {"between two digits: 1", {two, l, two, plus, w}, 1, {'1', '|'}},
      {"after a digit, before a point: stays", {two, l, {{'.'}, 1, {}, 6, 6, 34}, two}, 1, {'l', 'I', '|', '1'}},
      {"before a letter, as in +lw: stays", {two, plus, l, w}, 2, {'l', 'I', '|', '1'}},
      {"first in its chain: stays", {l, equals, two}, 0, {'l', 'I', '|', '1'}},
      {"first before a plus sign, no letter in the formula: 1", {l, plus, two, equals, two}, 0, {'1', '|'}},
      {"I so, before a minus sign: 1", {capI, {{'-'}, 1, {}, 30, 4, 18}, two, equals, two}, 0, {'1'}},
      {"first before a plus sign, a letter elsewhere: stays", {l, plus, two, equals, w}, 0, {'l', 'I', '|', '1'}},
      {"without 1 among its candidates: stays", {n, plus, {{'l', 'I'}}}, 2, {'l', 'I'}},
      {"two strokes: stays", {n, plus, {{'l', '1'}, 2}}, 2, {'l', '1'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A 9 with g listed heading a chain before a bracket around one letter and "=": the function g.
TEST(LetterRules, FunctionNameNotNine) {
  const Sym open{{'('}}, close{{')'}}, x{{'x'}}, equals{{'='}}, two{{'2'}}, plus{{'+'}};
  const ListAt cases[] = {
      {"9(x) = 2: g", {{{'9', 'g', 'q'}}, open, x, close, equals, two}, 0, {'g', 'q'}},
      {"g third: g", {{{'9', 'q', 'g'}}, open, x, close, equals, two}, 0, {'g', 'q'}},
      {"g fourth: 9", {{{'9', 'q', 'a', 'g'}}, open, x, close, equals, two}, 0, {'9', 'q', 'a', 'g'}},
      {"a digit in the brackets: 9", {{{'9', 'g'}}, open, two, close, equals, two}, 0, {'9', 'g'}},
      {"more than a letter in the brackets: 9", {{{'9', 'g'}}, open, x, plus, two, close, equals, two}, 0, {'9', 'g'}},
      {"no equals sign after the brackets: 9", {{{'9', 'g'}}, open, x, close, plus, two}, 0, {'9', 'g'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A symbol read as "1", 40 high, at least 1.1 of its height wide (44): not a 1; "1" leaves its list
// (a flat arc read as 1 keeps it: LookAlikesByIntent).
TEST(LetterRules, NoOneWiderThanHigh) {
  const Sym plus{{'+'}}, two{{'2'}};
  const auto one = [](std::vector<Code> codes, int w) { return Sym{codes, 1, {}, w, 40}; };
  const ListAt cases[] = {
      {"44 wide with a second: a", {one({'1', 'a', '7'}, 44), plus, two}, 0, {'a', '7'}},
      {"43 wide: 1 stays", {one({'1', 'a', '7'}, 43), plus, two}, 0, {'1', 'a', '7'}},
      {"listed twice: both go", {two, plus, one({'1', '1', 'a'}, 48)}, 2, {'a'}},
      {"the only candidate: stays", {one({'1'}, 48), plus, two}, 0, {'1'}},
      {"with the intersection sign listed: stays", {one({'1', 'a', 0x2229}, 48), plus, two}, 0, {'1', 'a', 0x2229}},
      {"beside a digit: stays", {two, one({'1', 'a'}, 48), plus}, 1, {'1', 'a'}},
      {"with the perpendicular sign listed, between letters: the perpendicular sign",
       {{{'F'}}, one({'1', 0x22A5, 'a'}, 48), {{'V'}}}, 1, {0x22A5, 'a'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Symbol 1 becomes the only symbol of symbol 0's subscript.
void subscriptOfFirst(Row& r) {
  r.s.node(r.ids[0]).next = -1;
  r.s.node(r.ids[0]).lower = static_cast<int16_t>(r.ids[1]);
}

// Symbol 0 is a fraction bar over symbol 1 and under it symbol 2; the bar's next is symbol 3.
void fractionOfNextTwo(Row& r) {
  stackFraction(r, 0, 1, 2);
  if (r.ids.size() > 3) r.s.node(r.ids[0]).next = static_cast<int16_t>(r.ids[3]);
}

// A fraction's part without a full-height symbol of its own (a lone letter, too) is measured against
// the other part, else the row the bar stands on.
TEST(LetterRules, CaseOfAFractionsPartByTheFraction) {
  const Sym bar{{'-'}, 1, {}, 90, 4}, two{{'2'}}, four{{'4'}}, equals{{'='}}, n{{'n'}, 1, {}, 30, 25};
  // Both cases scored alike: only the height tells them apart.
  const auto letter = [](Code c, Code other, int h) { return Sym{{c, other}, 1, {1000, 1000}, 30, h}; };
  const ListAt cases[] = {
      {"a lone X over a digit, 0.625 of its height: x", {bar, letter('X', 'x', 25), two, equals, four}, 1, {'x'},
       fractionOfNextTwo},
      {"a lone v as tall as the digit under it: V", {bar, letter('v', 'V', 38), two, equals, four}, 1, {'V'},
       fractionOfNextTwo},
      {"over n, against the row's 4: x", {bar, letter('X', 'x', 25), n, equals, four}, 1, {'x'}, fractionOfNextTwo},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Symbol 0 is a fraction bar over symbols 1 and 2 and under it symbols 3 and 4.
void fractionOfTwoOverTwo(Row& r) { stackFraction(r, 0, 2, 4); }

// In dy over dx the X after the denominator's d, 0.85 of its height (where its height leaves the
// case to the classifier), is the x.
TEST(LetterRules, XOfADerivative) {
  const Sym bar{{'-'}, 1, {}, 90, 4}, d{{'d'}}, y{{'y'}};
  const auto letter = [](std::vector<Code> codes) { return Sym{codes, 1, kClearX, 30, 34}; };
  const ListAt cases[] = {
      {"dy over dX: x", {bar, d, y, d, letter({'X', 'x'})}, 4, {'x'}, fractionOfTwoOverTwo},
      {"x third: x", {bar, d, y, d, letter({'X', 'K', 'x'})}, 4, {'x', 'K'}, fractionOfTwoOverTwo},
      {"x fourth: X", {bar, d, y, d, letter({'X', 'K', 'Y', 'x'})}, 4, {'X', 'K', 'Y', 'x'}, fractionOfTwoOverTwo},
      {"yy over dX: X", {bar, y, y, d, letter({'X', 'x'})}, 4, {'X', 'x'}, fractionOfTwoOverTwo},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A round one-stroke d read as D: a fraction of two-symbol parts each led by D or d is a derivative.
// The denominator's capital after the d takes its small letter; the numerator's keeps its case.
TEST(LetterRules, DerivativeWrittenWithCapitals) {
  const Sym bar{{'-'}, 1, {}, 90, 4}, D{{'D', '0', 'o'}}, d{{'d'}}, y{{'y'}}, two{{'2'}};
  const auto letter = [](std::vector<Code> codes) { return Sym{codes, 1, kClearX, 30, 34}; };
  const Sym T = letter({'T', 't'}), A = letter({'A', 'a'});
  const std::function<void(Row&)> twoOverThree = [](Row& r) { stackFraction(r, 0, 2, 5); };
  const ListAt cases[] = {
      {"Dy over DT: the numerator's d", {bar, D, y, D, T}, 1, {'d', '0'}, fractionOfTwoOverTwo},
      {"Dy over DT: the denominator's d", {bar, D, y, D, T}, 3, {'d', '0'}, fractionOfTwoOverTwo},
      {"Dy over DT: t", {bar, D, y, D, T}, 4, {'t'}, fractionOfTwoOverTwo},
      {"dA over DT: the A stays", {bar, d, A, D, T}, 2, {'A', 'a'}, fractionOfTwoOverTwo},
      {"t fourth: T", {bar, D, y, D, letter({'T', 'K', 'Y', 't'})}, 4, {'T', 'K', 'Y', 't'}, fractionOfTwoOverTwo},
      {"yy over DT: stays", {bar, y, y, D, T}, 3, {'D', '0', 'o'}, fractionOfTwoOverTwo},
      {"Dy over DT2, three symbols: the denominator's D stays", {bar, D, y, D, T, two}, 3, {'D', '0', 'o'}, twoOverThree},
      {"Dy over DT2, three symbols: the numerator's D stays", {bar, D, y, D, T, two}, 1, {'D', '0', 'o'}, twoOverThree},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("derivativeNotCapitalD", {"turned off: stays", {bar, D, y, D, T}, 3, {'D', '0', 'o'}, fractionOfTwoOverTwo});
}

// Two fractions side by side, 2 over symbol 2 plus 8 over 3 (symbols 0-2 and 4-6, a plus between):
// a b with the 6 listed in a part is the 6 where the formula reads no other letter.
TEST(LetterRules, SixInFractionsOfNumbers) {
  const Sym bar{{'-'}, 1, {}, 90, 4}, two{{'2'}}, three{{'3'}}, eight{{'8'}}, plus{{'+'}}, x{{'x'}};
  const Sym b{{'b', '6', 'h'}}, bWithout6{{'b', 'h', 'k'}};
  const auto twoFractions = [](Row& r) {
    stackFraction(r, 0, 1, 2);
    stackFraction(r, 4, 5, 6);
    r.s.node(r.ids[0]).next = static_cast<int16_t>(r.ids[3]);
    r.s.node(r.ids[3]).next = static_cast<int16_t>(r.ids[4]);
  };
  const ListAt cases[] = {
      {"2 over b plus 8 over 3: the 6", {bar, two, b, plus, bar, eight, three}, 2, {'6', 'h'}, twoFractions},
      {"the 6 not listed: stays", {bar, two, bWithout6, plus, bar, eight, three}, 2, {'b', 'h', 'k'}, twoFractions},
      {"another letter in the formula: stays", {bar, two, b, plus, bar, eight, x}, 2, {'b', '6', 'h'}, twoFractions},
      {"one fraction: stays", {bar, two, b, plus, eight}, 2, {'b', '6', 'h'}, fractionOfNextTwo},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("sixInFractionsOfNumbers",
                 {"turned off: stays", {bar, two, b, plus, bar, eight, three}, 2, {'b', '6', 'h'}, twoFractions});
}

// Bases raised to powers (each symbol after a bare sign raised to the digit after it): one read
// otherwise than all the others, theirs listed close behind, is theirs.
TEST(LetterRules, BasesOfPowersReadAlike) {
  // The a at the x-height, as the 9 of a hand that draws it small (the 9-by-height rule leaves it).
  const Sym nine{{'9'}}, a{{'a', '9', 'q'}, 1, {}, 30, 25, 15}, two{{'2'}, 1, {}, 20, 25, -12}, three{{'3'}, 1, {}, 20, 25, -12},
      times{{kTimes}, 2, {}, 30, 30, 10}, equals{{'='}, 2, {}, 30, 12, 14}, x{{'x'}, 1, {}, 30, 25, 15};
  // Symbols 0, 3 and 6 raised to symbols 1, 4 and 7; 2 and 5 signs between them.
  const auto threePowers = [](Row& r) {
    for (const int b : {0, 3, 6}) {
      r.s.node(nodeOf(r, b)).upper = nodeOf(r, b + 1);
      r.s.node(nodeOf(r, b)).next = b + 2 < static_cast<int>(r.ids.size()) ? nodeOf(r, b + 2) : -1;
      r.s.node(nodeOf(r, b + 1)).next = -1;
    }
  };
  const ListAt cases[] = {
      {"a^{2} x 9^{3} = 9^{5}: 9", {a, two, times, nine, three, equals, nine, two}, 0, {'9', 'q'}, threePowers},
      {"9^{2} x a^{3} = 9^{5}: 9", {nine, two, times, a, three, equals, nine, two}, 3, {'9', 'q'}, threePowers},
      {"a^{2} x x^{3} = 9^{5}, the others apart: stays", {a, two, times, x, three, equals, nine, two}, 0,
       {'a', '9', 'q'}, threePowers},
      {"the 9 not listed: stays", {Sym{{'a', 'q', 'd'}, 1, {}, 30, 25, 15}, two, times, nine, three, equals, nine, two}, 0,
       {'a', 'q', 'd'}, threePowers},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("basesOfPowersReadAlike",
                 {"turned off: stays", {a, two, times, nine, three, equals, nine, two}, 0, {'a', '9', 'q'}, threePowers});
}

// Three letters spelling a function word, some of them read otherwise (capitals, an f) with the word's
// letter listed.
TEST(LetterRules, FunctionWordSpelledInCapitals) {
  const Sym T{{'T', 't', '7'}}, A{{'A', 'a', 'H'}}, N{{'N', 'n', 'W'}}, B{{'B', 'b', '8'}}, x{{'x'}, 1, {}, 30, 25, 15},
      a{{'a'}, 1, {}, 30, 25, 15}, t{{'t'}}, equals{{'='}, 2, {}, 30, 12, 14};
  const ListAt cases[] = {
      {"TANx: t", {T, A, N, x}, 0, {'t', '7'}},
      {"TANx: n", {T, A, N, x}, 2, {'n', 'W'}},
      {"tAN = x: a", {t, A, N, equals, x}, 1, {'a', 'H'}},
      {"fanx, the t behind the f: t", {Sym{{'f', 't', 'F'}}, a, Sym{{'n'}, 1, {}, 30, 25, 15}, x}, 0, {'t', 'F'}},
      {"TAB, no word: stays", {T, A, B, x}, 0, {'T', 't', '7'}},
      {"xTAN, after a letter: stays", {x, T, A, N}, 1, {'T', 't', '7'}},
      {"the t not listed: stays", {Sym{{'T', '7', 'J'}}, a, N, x}, 2, {'N', 'n', 'W'}},
      {"TANx, the N's n fifth: n", {T, A, Sym{{'N', 'W', 'H', 'M', 'n'}}, x}, 2, {'n', 'W', 'H', 'M'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("wordSpelledInCapitals", {"turned off: stays", {T, A, N, x}, 0, {'T', 't', '7'}});
}

// An upright stroke and a round, the round raised to one symbol (symbol 2), alone on the line: 10 to
// a power.
TEST(LetterRules, PowerOfTenWrittenAlone) {
  const auto raised = [](Row& r) {
    r.s.node(nodeOf(r, 1)).upper = nodeOf(r, 2);
    r.s.node(nodeOf(r, 1)).next = -1;
  };
  // The same with a plus and an x after the power on the line.
  const auto raisedThenMore = [](Row& r) {
    r.s.node(nodeOf(r, 1)).upper = nodeOf(r, 2);
    r.s.node(nodeOf(r, 2)).next = -1;
    r.s.node(nodeOf(r, 1)).next = nodeOf(r, 3);
  };
  const Sym l{{'l', 'I', '|'}, 1, {}, 8, 40}, o{{'o', 'O', '0'}}, c{{'c', 'C', 'u'}}, three{{'3'}, 1, {}, 20, 25, -12};
  const Sym S{{'S', 's', '5'}, 1, {}, 20, 25, -12}, b{{'b', '5', '6'}, 1, {}, 20, 25, -12}, x{{'x'}, 1, {}, 30, 25, 15},
      plus{{'+'}, 1, {}, 30, 30, 10};
  const ListAt cases[] = {
      {"lo^{3}: the 1", {l, o, three}, 0, {'1'}},
      {"lo^{3}: the 0", {l, o, three}, 1, {'0'}},
      {"lc^{3}, the 0 not listed: the 0", {l, c, three}, 1, {'0'}},
      {"lo^{S}: the 5", {l, o, S}, 2, {'5', 's'}},
      {"lo^{b}, two digits listed: left to the rules of the exponent's line (the 6 of a 10's power)", {l, o, b}, 2,
       {'6', '5'}},
      {"xo^{3}, no upright stroke: stays", {x, o, three}, 1, {'o', 'O', '0'}},
      {"lo^{3}+x, more on the line: no 0", {l, o, three, plus, x}, 1, {'O', '0'}, raisedThenMore},
  };
  for (ListAt c2 : cases) {
    if (!c2.ink) c2.ink = raised;
    runListAt(c2);
  }
  runWithRuleOff("powerOfTenAlone", {"turned off: no 0", {l, o, three}, 1, {'O', 'o', '0'}, raised});
}

// A b, a point and a digit (the b 40 high from 0): the point at the foot is the decimal point of a 6.
TEST(LetterRules, SixBeforeADecimalPoint) {
  const Sym b{{'b', '6', '5'}}, one{{'1'}}, x{{'x'}, 1, {}, 30, 25, 15}, plus{{'+'}, 1, {}, 30, 30, 10};
  const Sym low{{'.'}, 1, {}, 4, 4, 36}, middle{{'.'}, 1, {}, 4, 4, 18};
  const std::vector<Code> kept{'b', '6', '5'};
  const ListAt cases[] = {
      {"b.1, the point at the foot: 6", {b, low, one}, 0, {'6', '5'}},
      {"b.1, the point at the foot: the decimal point", {b, low, one}, 1, {'.'}},
      {"x + b.1: 6", {x, plus, b, low, one}, 2, {'6', '5'}},
      {"the point at the middle: stays", {b, middle, one}, 0, kept},
      {"after a letter: stays", {x, b, low, one}, 1, kept},
      {"a letter after the point: stays", {b, low, x}, 0, kept},
      {"the 6 not listed: stays", {{{'b', 'h', 'k'}}, low, one}, 0, {'b', 'h', 'k'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("sixBeforeADecimalPoint", {"turned off: stays", {b, low, one}, 0, kept});
}

// A b alone as a fraction's part over or under a number or pi (symbol 0 the bar over symbol 1 and
// under symbol 2) is the 6; over a number only where no function word names a side.
TEST(LetterRules, SixAloneBesideANumber) {
  const Sym bar{{'-'}, 1, {}, 90, 4}, four{{'4'}}, pi{{kPi}}, x{{'x'}}, sine{{kSin}}, equals{{'='}};
  const Sym b{{'b', '6', 'h'}}, bWithout6{{'b', 'h', 'k'}}, bSixFourth{{'b', '5', 's', '6'}};
  const auto sineEquals = [](Row& r) {  // sin x = the fraction of symbols 3 to 5
    r.s.node(r.ids[0]).next = static_cast<int16_t>(r.ids[1]);
    r.s.node(r.ids[1]).next = static_cast<int16_t>(r.ids[2]);
    r.s.node(r.ids[2]).next = static_cast<int16_t>(r.ids[3]);
    stackFraction(r, 3, 4, 5);
  };
  const ListAt cases[] = {
      {"4 over b: the 6", {bar, four, b}, 2, {'6', 'h'}, fractionOfNextTwo},
      {"pi over b: the 6", {bar, pi, b}, 2, {'6', 'h'}, fractionOfNextTwo},
      {"b over 4: the 6", {bar, b, four}, 1, {'6', 'h'}, fractionOfNextTwo},
      {"the 6 fourth: the 6", {bar, four, bSixFourth}, 2, {'6', '5', 's'}, fractionOfNextTwo},
      {"the 6 not listed: stays", {bar, four, bWithout6}, 2, {'b', 'h', 'k'}, fractionOfNextTwo},
      {"over a letter: stays", {bar, x, b}, 2, {'b', '6', 'h'}, fractionOfNextTwo},
      {"b over 4 after sin x =: stays", {sine, x, equals, bar, b, four}, 4, {'b', '6', 'h'}, sineEquals},
      {"4 over b after sin x =: the 6", {sine, x, equals, bar, four, b}, 5, {'6', 'h'}, sineEquals},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("sixAloneBesideANumber", {"turned off: stays", {bar, four, b}, 2, {'b', '6', 'h'}, fractionOfNextTwo});
}

// A row with nothing of full height of its own is measured against the parts of the fraction on it
// (digits 40 high): under 0.8 of them (32) the small letter, the capital only above their height.
TEST(LetterRules, CaseOfARowByItsFractionsParts) {
  const Sym bar{{'-'}, 1, {}, 90, 4}, four{{'4'}}, three{{'3'}}, equals{{'='}}, n{{'n'}, 1, {}, 30, 25};
  const auto letter = [](Code c, Code other, int h) { return Sym{{c, other}, 1, kClearX, 30, h}; };
  const ListAt cases[] = {
      {"v 44 high before = \\frac{4}{3}: V", {letter('v', 'V', 44), equals, bar, four, three}, 0, {'V'},
       fractionAfterTwo},
      {"v 41 high: V", {letter('v', 'V', 41), equals, bar, four, three}, 0, {'V'}, fractionAfterTwo},
      {"v as high as the parts' digits: left to the classifier", {letter('v', 'V', 40), equals, bar, four, three}, 0,
       {'v', 'V'}, fractionAfterTwo},
      {"X 31 high: x", {letter('X', 'x', 31), equals, bar, four, three}, 0, {'x'}, fractionAfterTwo},
      {"parts without a full-height symbol: left to the classifier", {letter('v', 'V', 44), equals, bar, n, n}, 0,
       {'v', 'V'}, fractionAfterTwo},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A script with nothing of full height in it is measured against the symbol that carries it: under
// 0.55 of a carrier 40 high (21 or less) the small letter; a capital is not taken there.
TEST(LetterRules, CaseOfAScriptByItsCarrier) {
  const Sym two{{'2'}}, n{{'n'}, 1, {}, 30, 25};
  const auto letter = [](Code c, Code other, int h) { return Sym{{c, other}, 1, kClearX, 30, h}; };
  const ListAt cases[] = {
      {"X 21 high in a digit's script: x", {two, letter('X', 'x', 21)}, 1, {'x'}, subscriptOfFirst},
      {"X 22 high: stays", {two, letter('X', 'x', 22)}, 1, {'X', 'x'}, subscriptOfFirst},
      {"x as high as the digit: no capital taken", {two, letter('x', 'X', 40)}, 1, {'x', 'X'}, subscriptOfFirst},
      {"in the script of a small letter: stays", {n, letter('X', 'x', 12)}, 1, {'X', 'x'}, subscriptOfFirst},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Symbol 1 becomes the only symbol of symbol 0's subscript, and symbol 2 follows symbol 0.
void subscriptOfFirstInARow(Row& r) {
  r.s.node(r.ids[0]).next = static_cast<int16_t>(r.ids[2]);
  r.s.node(r.ids[0]).lower = static_cast<int16_t>(r.ids[1]);
  r.s.node(r.ids[1]).next = -1;
}

// A letter with nothing of full height in its chain, its fraction or its carrier is measured against
// the formula's full-height symbols (40 high here): the small letter under 0.8 of them on the line,
// under 0.55 in a script; no capital is taken by them.
TEST(LetterRules, CaseByTheFormulasFullHeight) {
  const Sym equals{{'='}}, bar{{'-'}, 1, {}, 90, 4}, two{{'2'}}, four{{'4'}}, y{{'y'}};
  const auto letter = [](Code c, Code other, int h) { return Sym{{c, other}, 1, kClearX, 30, h}; };
  const ListAt cases[] = {
      {"X 31 high before a fraction of digits: x", {letter('X', 'x', 31), equals, bar, two, four}, 0, {'x'},
       fractionAfterTwo},
      {"X 32 high: stays", {letter('X', 'x', 32), equals, bar, two, four}, 0, {'X', 'x'}, fractionAfterTwo},
      {"x as high as the digits: no capital taken", {letter('x', 'X', 40), equals, bar, two, four}, 0, {'x', 'X'},
       fractionAfterTwo},
      {"X 21 high in the script of a y, a 4 on the line: x", {y, letter('X', 'x', 21), equals, four}, 1, {'x'},
       subscriptOfFirstInARow},
      {"X 22 high there: stays", {y, letter('X', 'x', 22), equals, four}, 1, {'X', 'x'}, subscriptOfFirstInARow},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A two-stroke x with the times sign listed, 24 high, between two operands of which at least one is
// not a letter, digit or bracket: the times sign when its foot stays above the line of the chain's
// digits (bottom 39) by more than a twelfth of its height (2), else the letter.
TEST(LetterRules, TimesSignFloatingAboveTheLine) {
  constexpr Code kForAll = 0x2200, kElement = 0x2208, kCdot = 0x2219, kApprox = 0x2248, kArrow = 0x2192,
                 kAngle = 0x2220;
  const Sym two{{'2'}}, three{{'3'}}, pct{{'%'}}, at{{'@'}}, plus{{'+'}}, open{{'('}}, forAll{{kForAll}},
      element{{kElement}}, capital{{'A'}};
  const auto x = [](int top, int strokes = 2) { return Sym{{'x', kTimes}, strokes, {}, 30, 24, top}; };
  const ListAt cases[] = {
      {"after %, its foot 3 above the line: the times sign", {two, pct, x(13), three}, 2, {kTimes}},
      {"before @: the times sign", {two, x(12), at, three}, 1, {kTimes}},
      {"its foot 2 above the line: x", {two, pct, x(14), three}, 2, {'x'}},
      {"one stroke: x", {two, pct, x(12, 1), three}, 2, {'x'}},
      {"between digits, where the times rules decide: x", {two, x(12), three}, 1, {'x', kTimes}},
      {"before a plus sign: x", {two, pct, x(12), plus, three}, 2, {'x'}},
      {"before a product dot: x", {two, pct, x(12), {{kCdot}}, three}, 2, {'x'}},
      {"before the approximation sign: x", {two, pct, x(12), {{kApprox}}, three}, 2, {'x'}},
      {"after an arrow: x", {two, {{kArrow}}, x(12), pct, three}, 2, {'x'}},
      {"after the angle sign: x", {two, {{kAngle}}, x(12), pct, three}, 2, {'x'}},
      {"after an opening bracket: x", {two, open, x(12), pct, three}, 2, {'x'}},
      {"for all x in A: x", {forAll, x(12), element, capital}, 1, {'x'}},
      {"nothing of the chain on the line: x", {pct, x(12), at}, 1, {'x'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Chi stays among an x's candidates only where the x reaches below the line, and is read where no
// neighbour stands on the line but the chain's line shows the tail; the times sign stays only where a
// product can stand.
TEST(LetterRules, LookAlikesOfXKeptOnlyWhereTheirShapeOrPlaceFits) {
  const Sym a{{'a'}}, n{{'n'}}, b{{'b'}}, two{{'2'}}, three{{'3'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14};
  // An x with chi listed, h high, w wide, its top at the given row; small letters and digits h high
  // standing on the same line as the 40 high digits (bottom 39).
  const auto low = [](int h, int w, int top) { return Sym{{'x', kChi}, 1, {}, w, h, top}; };
  const auto small = [](int h) { return Sym{{'n'}, 1, {}, 30, h, 40 - h}; };
  const auto digit = [](int h) { return Sym{{'4'}, 1, {}, 30, h}; };
  const ListAt cases[] = {
      {"chi second on the line: chi goes", {a, {{'x', kChi}}, n}, 1, {'x'}},
      {"reaching more than a quarter of its height below the line: chi stays", {a, {{'x', kChi}, 1, {}, 30, 40, 11}, n},
       1, {'x', kChi}},
      {"a quarter: chi goes", {a, {{'x', kChi}, 1, {}, 30, 40, 10}, n}, 1, {'x'}},
      {"beside a raised digit only: chi goes", {{{'x', kChi}}, {{'2'}, 1, {}, 20, 15}}, 0, {'x'}},
      {"below a neighbour with a descender only: chi goes", {{{'y'}, 1, {}, 30, 60}, {{'x', kChi}, 1, {}, 30, 40, 20}}, 1,
       {'x'}},
      {"between operators, a third below the chain's line: chi", {two, plus, low(40, 30, 12), equals, three}, 2, {kChi}},
      {"a quarter below it: chi goes", {two, plus, low(40, 30, 10), equals, three}, 2, {'x'}},
      {"half below it: chi goes", {two, plus, low(40, 30, 20), equals, three}, 2, {'x'}},
      {"capital X a third below it: chi", {two, plus, {{'X', 'x', kChi}, 1, {}, 30, 40, 12}, equals, three}, 2, {kChi}},
      {"29 wide and 36 high there: chi", {two, plus, low(36, 29, 16), equals, three}, 2, {kChi}},
      {"30 wide, 1.2 times as tall: chi goes", {two, plus, low(36, 30, 16), equals, three}, 2, {'x'}},
      {"beside small letters 30 high: chi", {small(30), plus, low(40, 30, 12), equals, small(30)}, 2, {kChi}},
      {"31 high, not 1.3 times as tall: chi goes", {small(31), plus, low(40, 30, 12), equals, small(31)}, 2, {'x'}},
      {"beside digits 49 high: chi", {digit(49), plus, low(40, 30, 21), equals, digit(49)}, 2, {kChi}},
      {"50 high, not more than 0.8 of them: chi goes", {digit(50), plus, low(40, 30, 22), equals, digit(50)}, 2, {'x'}},
      {"no symbol of the chain on the line: chi goes", {plus, low(40, 30, 12), equals}, 1, {'x'}},
      {"the times sign between a digit and a letter: stays", {two, {{'x', kTimes}}, a}, 1, {'x', kTimes}},
      {"first in its chain: goes", {{{'x', kTimes}}, plus, two}, 0, {'x'}},
      {"after a plus sign: goes", {two, plus, {{'x', kTimes}}, three}, 2, {'x'}},
      {"with an exponent: goes", {a, {{'x', kTimes}}, two, b}, 1, {'x'}, raiseThird},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A one-stroke symbol read as z, Z or 2 with "=" among its candidates, 40 high: the equals sign when
// it is more than 1.8 times as wide (over 72), and its look-alikes leave the list.
TEST(LetterRules, EqualsSignWrittenInOneStroke) {
  const Sym y{{'y'}}, n{{'n'}};  // neither a digit nor a full-height letter: no other rule acts
  const auto wide = [](std::vector<Code> codes, int w, int strokes = 1) { return Sym{codes, strokes, {}, w, 40}; };
  const ListAt cases[] = {
      {"z 73 wide: =", {y, wide({'z', '=', 'Z', '2', 'I'}, 73), n}, 1, {'=', 'I'}},
      {"72 wide: z stays", {y, wide({'z', '=', 'Z', '2', 'I'}, 72), n}, 1, {'z', '=', 'Z', '2', 'I'}},
      // z second would let rule 9 swap 2 and z between letters first.
      {"a wide 2 with = fourth: =", {y, wide({'2', '1', 'z', '=', '7'}, 120), n}, 1, {'=', '1', '7'}},
      {"a wide Z first in its chain: =", {wide({'Z', 'z', '='}, 120), n}, 0, {'='}},
      {"two strokes: z stays", {y, wide({'z', '='}, 120, 2), n}, 1, {'z', '='}},
      {"without = among its candidates: z stays", {y, wide({'z', '2'}, 120), n}, 1, {'z', '2'}},
      {"a wide symbol read as another letter: stays", {y, wide({'m', '='}, 120), n}, 1, {'m', '='}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A bar with "1" among its candidates: the bars of a chain pair around an operand; one without a
// partner, with a number's place on each side, is the 1 (and the bar leaves its list).
TEST(LetterRules, OneForABarWithoutAPartner) {
  const Sym two{{'2'}}, three{{'3'}}, x{{'x'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14};
  const auto bar = [](int h = 40) { return Sym{{'|', 'I', 'l', '1'}, 1, {}, 8, h}; };
  const std::vector<Code> bar1{'|', 'I', 'l', '1'}, one{'1', 'I', 'l'};
  const ListAt cases[] = {
      {"after an equals sign, before a digit: 1", {three, equals, bar(), two, plus, x}, 2, one},
      {"at the end after a plus sign: 1", {x, plus, bar()}, 2, one},
      {"an absolute value's opening bar stays", {bar(), x, plus, two, bar(), plus, three}, 0, bar1},
      {"and its closing bar", {bar(), x, plus, two, bar(), plus, three}, 4, bar1},
      {"two bars around an equals sign only: the first a 1", {bar(), equals, bar(), plus, x}, 0, one},
      {"and the second", {bar(), equals, bar(), plus, x}, 2, one},
      {"between letters, as a conditional: stays", {x, bar(), {{'y'}}, plus, two}, 1, bar1},
      {"carrying limits below, as after an antiderivative: stays", {two, plus, bar(), three, two}, 2, bar1,
       [](Row& r) {
         r.s.node(r.ids[2]).next = static_cast<int16_t>(r.ids[4]);
         r.s.node(r.ids[2]).lower = static_cast<int16_t>(r.ids[3]);
         r.s.node(r.ids[3]).next = -1;
       }},
      {"without 1 among its candidates: stays", {three, plus, {{'|', 'I'}, 1, {}, 8, 40}, two}, 2, {'|', 'I'}},
      {"just under 1.5 times the digits' height: 1", {three, plus, bar(59), two}, 2, one},
      {"at 1.5 times, as a fence around rows: stays", {three, plus, bar(60), two}, 2, bar1},
      {"first, before an opening bracket, as a factor: 1", {bar(), {{'('}}, x, plus, two, {{')'}}}, 0, one},
      {"between letters, before an opening bracket: stays", {x, bar(), {{'('}}, {{'y'}}, {{')'}}}, 1, bar1},
      {"after a closing bracket: stays", {{{'('}}, x, {{')'}}, bar(), x}, 3, bar1},
      {"between ratio colons' numbers: 1", {three, {{':'}}, bar(), equals, two}, 2, one},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// An X that its chain's full-height symbols do not make a capital is the x when a small letter of the
// formula stands about as high as it (an a 25 high: up to 31).
TEST(LetterRules, XAsHighAsTheSmallLetters) {
  const Sym plus{{'+'}}, two{{'2'}}, y{{'y'}, 1, {}, 30, 40};
  const auto a = [](int h) { return Sym{{'a'}, 1, {}, 30, h}; };
  const auto cross = [](int h) { return Sym{{'X', 'x'}, 2, kClearX, 30, h}; };
  const ListAt cases[] = {
      {"beside an a as high, no full-height symbol: x", {a(25), plus, cross(25)}, 2, {'x'}},
      {"1.24 times the a: x", {a(25), plus, cross(31)}, 2, {'x'}},
      {"1.28 times: stays", {a(25), plus, cross(32)}, 2, {'X', 'x'}},
      {"as high as the chain's digit: stays", {a(31), two, cross(38)}, 2, {'X', 'x'}},
      {"no small letter of its height in the formula: stays", {plus, cross(25), y}, 1, {'X', 'x'}},
      {"x not listed: stays", {a(25), plus, {{'X', 'K'}, 2, {}, 30, 25}}, 2, {'X', 'K'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Phi with the empty set listed at a like score, by its place: the empty set where a set stands.
TEST(LetterRules, EmptySetWhereASetStands) {
  constexpr Code kPhi = 0x3A6, kEmpty = 0x2205, kIn = 0x2208;
  const Sym x{{'x'}}, a{{'a'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14}, in{{kIn}};
  const Sym open{{'('}, 1, {}, 12, 48}, brace{{'{'}, 1, {}, 12, 48}, closeBrace{{'}'}, 1, {}, 12, 48};
  const auto phi = [](uint16_t emptyScore = 500) {
    return Sym{{kPhi, kEmpty, 0x3D5}, 2, {500, emptyScore, 1700}};
  };
  const std::vector<Code> empty{kEmpty, 0x3D5}, kept{kPhi, kEmpty, 0x3D5};
  const ListAt cases[] = {
      {"after a membership sign: the empty set", {x, in, phi()}, 2, empty},
      {"before an equals sign", {phi(), equals, a}, 0, empty},
      {"inside braces", {brace, phi(), closeBrace}, 1, empty},
      {"the empty set's score 1.19 times phi's", {x, in, phi(595)}, 2, empty},
      {"1.2 times: stays", {x, in, phi(600)}, 2, kept},
      {"between a letter and a plus sign: stays", {a, phi(), plus, x}, 1, kept},
      {"after a set sign, before an opening bracket: stays", {x, in, phi(), open, x}, 2, kept},
      {"after a set sign, carrying an exponent: stays", {in, phi(), a, equals}, 1, kept, raiseThird},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Phi with the empty set listed, 30 x 40, between a letter and a plus sign (no set's place), by the
// bar through its ring (its second stroke, from the box's left and top edges): running across by a
// fifth of its fall or more, over half the height, the empty set wherever it stands.
TEST(LetterRules, EmptySetByTheSlantOfItsBar) {
  constexpr Code kPhi = 0x3A6, kEmpty = 0x2205;
  const Sym a{{'a'}}, plus{{'+'}}, x{{'x'}}, phi{{kPhi, kEmpty, 0x3D5}, 2, {500, 500, 1700}};
  const std::vector<Code> empty{kEmpty, 0x3D5}, kept{kPhi, kEmpty, 0x3D5};
  const auto bar = [](int x0, int y0, int x1, int y1) { return strokeFrom(1, 1, x0, y0, x1, y1); };
  const ListAt cases[] = {
      {"a slash from the top right to the bottom left: the empty set", {a, phi, plus, x}, 1, empty, bar(28, 0, 2, 39)},
      {"8 across over 39 down", {a, phi, plus, x}, 1, empty, bar(11, 0, 19, 39)},
      {"7 across: stays", {a, phi, plus, x}, 1, kept, bar(11, 0, 18, 39)},
      {"upright, as the phi's bar: stays", {a, phi, plus, x}, 1, kept, bar(15, 0, 15, 39)},
      {"drawn upwards, aslant", {a, phi, plus, x}, 1, empty, bar(2, 39, 28, 0)},
      {"aslant but over 19 of the 40 only: stays", {a, phi, plus, x}, 1, kept, bar(10, 10, 20, 29)},
      {"aslant, carrying an exponent", {a, phi, plus, x}, 1, empty,
       [&bar](Row& r) {
         bar(28, 0, 2, 39)(r);
         raiseThird(r);
       }},
      {"the empty set not listed: stays", {a, {{kPhi, 0x3D5}, 2}, plus, x}, 1, {kPhi, 0x3D5}, bar(28, 0, 2, 39)},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Y with y listed, 40 high, by its foot against the line its chain stands on (the digits' feet at 39):
// more than 10 below, the y.
TEST(LetterRules, SmallYHangsBelowTheLine) {
  const Sym two{{'2'}}, three{{'3'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14}, g{{'g'}, 1, {}, 30, 40, 15};
  const auto fork = [](int top) { return Sym{{'Y', 'y', 0x3B3}, 2, {}, 30, 40, top}; };
  const ListAt cases[] = {
      {"foot 11 below the digits' line: y", {two, fork(11), equals, three}, 1, {'y', 0x3B3}},
      {"10 below: stays", {two, fork(10), equals, three}, 1, {'Y', 'y', 0x3B3}},
      {"on the line: stays", {two, fork(0), plus, three}, 1, {'Y', 'y', 0x3B3}},
      {"nothing on the line beside it, a g only: stays", {g, fork(15), plus}, 1, {'Y', 'y', 0x3B3}},
      {"y not listed: stays", {two, {{'Y', 0x3B3}, 2, {}, 30, 40, 15}, three}, 1, {'Y', 0x3B3}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// The number sets by the doubled stroke of their letter: R and N with four strokes, Q with three,
// anywhere; C and Z with two only after a set sign. The set need not be listed.
TEST(LetterRules, NumberSetByItsDoubleStroke) {
  constexpr Code kIn = 0x2208, kSubset = 0x2282, kCent = 0xA2, kEpsilon = 0x3B5;
  constexpr Code kC = 0x2102, kN = 0x2115, kQ = 0x211A, kR = 0x211D, kZ = 0x2124;
  const Sym k{{'k'}}, plus{{'+'}}, in{{kIn}}, subset{{kSubset}};  // k: a full-height letter, no case rule moves C
  const auto letter = [](std::vector<Code> codes, int strokes) { return Sym{codes, strokes}; };
  const std::vector<Code> rs{'R', 'P', 'E'}, qs{'Q', 0xA9, '0'}, cs{'C', kEpsilon}, zs{'Z', '='};
  // The second stroke of symbol 2 (30 x 40) made a line from left to right and top to bottom.
  const auto inner = [](int left, int right, int top, int bottom) {
    return [=](Row& r) {
      HMC_STROKE& st = r.stroke(2, 1);
      st.right = static_cast<int16_t>(st.left + right);
      st.left = static_cast<int16_t>(st.left + left);
      st.bottom = static_cast<int16_t>(st.top + bottom);
      st.top = static_cast<int16_t>(st.top + top);
    };
  };
  const ListAt cases[] = {
      {"R in four strokes after membership: the reals", {k, in, letter(rs, 4)}, 2, {kR, 'P'}},
      {"R in three strokes: stays", {k, in, letter(rs, 3)}, 2, rs},
      {"N in four strokes after a plus sign: the naturals", {k, plus, letter({'N', 'w', 'W'}, 4)}, 2, {kN, 'w'}},
      {"Q in three strokes, first in its chain: the rationals", {letter(qs, 3), plus, k}, 0, {kQ, 0xA9}},
      {"Q in two strokes: stays", {k, in, letter(qs, 2)}, 2, qs},
      {"C in two strokes after membership: the complex numbers", {k, in, letter(cs, 2)}, 2, {kC}},
      {"the cent sign in two strokes after a subset sign", {k, subset, letter({kCent, 'C'}, 2)}, 2, {kC}},
      {"C in two strokes after a plus sign: stays", {k, plus, letter(cs, 2)}, 2, cs},
      {"C in one stroke after membership: stays", {k, in, letter(cs, 1)}, 2, cs},
      {"C after a plus sign with an upright line inside: the complex numbers", {k, plus, letter(cs, 2)}, 2, {kC},
       inner(5, 9, 4, 36)},
      {"the line 6 wide (a fifth of the C): stays", {k, plus, letter(cs, 2)}, 2, cs, inner(5, 10, 4, 36)},
      {"the line 20 high (half the C): stays", {k, plus, letter(cs, 2)}, 2, cs, inner(5, 9, 10, 29)},
      {"the line running out at the top, as the cent sign's: stays", {k, plus, letter(cs, 2)}, 2, cs,
       inner(5, 9, 0, 36)},
      {"Z in two strokes after a subset sign: the integers", {k, subset, letter(zs, 2)}, 2, {kZ}},
      {"Z with a crossbar before membership, an element: stays", {letter(zs, 2), in, letter(qs, 3)}, 0, zs,
       [](Row& r) {
         HMC_STROKE& bar = r.stroke(0, 1);
         bar.top = 19;
         bar.bottom = 21;
       }},
      {"Z after a plus sign, both strokes 32 high: the integers", {k, plus, letter(zs, 2)}, 2, {kZ},
       inner(0, 29, 4, 35)},
      {"the second 31 high: stays", {k, plus, letter(zs, 2)}, 2, zs, inner(0, 29, 4, 34)},
      {"a crossbar: stays", {k, plus, letter(zs, 2)}, 2, zs, inner(5, 25, 19, 21)},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A one-stroke L with the angle listed, 30 wide, by where its stroke starts and ends (counted from
// its left edge): both at 20 or beyond, the angle.
TEST(LetterRules, AngleByTheEndsOfItsStroke) {
  constexpr Code kAngle = 0x2220;
  const Sym b{{'B'}}, c{{'C'}}, corner{{'L', '[', kAngle}};
  const auto ends = [](int first, int last) { return firstStrokeFrom(1, first, 0, last, 39); };
  const ListAt cases[] = {
      {"both ends on the right: the angle", {b, corner, c}, 1, {kAngle, '['}, ends(29, 28)},
      {"both at 20: the angle", {b, corner, c}, 1, {kAngle, '['}, ends(20, 20)},
      {"starting at 19: stays", {b, corner, c}, 1, {'L', '[', kAngle}, ends(19, 29)},
      {"starting at the stem, on the left: stays", {b, corner, c}, 1, {'L', '[', kAngle}, ends(0, 29)},
      {"two strokes: stays", {b, {{'L', '[', kAngle}, 2}, c}, 1, {'L', '[', kAngle}, ends(29, 28)},
      {"the angle not listed: stays", {b, {{'L', '['}}, c}, 1, {'L', '['}, ends(29, 28)},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// "=" with the approximately-equal sign listed, 30 wide: both bars running up and down over 9 (more
// than 0.28 of the width), the sign.
TEST(LetterRules, ApproximatelyEqualByBothBarsWaving) {
  constexpr Code kApprox = 0x2248;
  const Sym a{{'a'}}, five{{'5'}}, equals{{'=', 'z', kApprox}, 2}, plain{{'=', 'z'}, 2};
  const auto bars = [](int path0, int path1) {
    return [=](Row& r) {
      r.stroke(1, 0).pathY = static_cast<int16_t>(path0);
      r.stroke(1, 1).pathY = static_cast<int16_t>(path1);
    };
  };
  const ListAt cases[] = {
      {"both 9: the sign", {a, equals, five}, 1, {kApprox, 'z'}, bars(9, 9)},
      {"the upper 8: stays", {a, equals, five}, 1, {'=', 'z', kApprox}, bars(8, 9)},
      {"the lower 8: stays", {a, equals, five}, 1, {'=', 'z', kApprox}, bars(9, 8)},
      {"the sign not listed: stays", {a, plain, five}, 1, {'=', 'z'}, bars(9, 9)},
      {"in the limit of a sum: stays", {{{0x2211}, 1, {}, 40, 40}, a, equals, five}, 2, {'=', 'z', kApprox},
       [](Row& r) {
         subscriptOfFirst(r);
         r.stroke(2, 0).pathY = 9;
         r.stroke(2, 1).pathY = 9;
       }},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// The head of a chain before "=", 40 high: a Y or gamma with y listed whose foot hangs more than 4
// below the digits' line (their feet at 39) is the y.
TEST(LetterRules, YNamedBeforeAnEqualsSign) {
  const Sym two{{'2'}}, plus{{'+'}}, open{{'('}}, equals{{'='}, 2, {}, 30, 12, 14};
  const auto fork = [](int top, std::vector<Code> codes = {'Y', 'y', kGamma}) { return Sym{codes, 2, {}, 30, 40, top}; };
  const std::vector<Code> gamma{kGamma, 'v', 'y'};
  const ListAt cases[] = {
      {"Y = 2, 5 below the line: y", {fork(5), equals, two}, 0, {'y', kGamma}},
      {"4 below: stays", {fork(4), equals, two}, 0, {'Y', 'y', kGamma}},
      {"gamma = 2, 5 below: y", {fork(5, gamma), equals, two}, 0, {'y', 'v'}},
      {"not the head: stays", {two, plus, fork(5, gamma), equals, two}, 2, gamma},
      {"before a plus sign: stays", {fork(5, gamma), plus, two}, 0, gamma},
      {"y not listed: stays", {fork(5, {kGamma, 'v'}), equals, two}, 0, {kGamma, 'v'}},
      {"nothing on the line: stays", {fork(5), equals, open}, 0, {'Y', 'y', kGamma}},
      {"g = 2, the y second: y", {fork(5, {'g', 'y', 'j'}), equals, two}, 0, {'y', 'j'}},
      {"g = 2, the y fourth: stays", {fork(5, {'g', 'j', 'q', 'y'}), equals, two}, 0, {'g', 'j', 'q', 'y'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A two-stroke q with 9 listed, 40 high, by its foot against the digits' line (their feet at 39): no
// more than 10 below, the 9.
TEST(LetterRules, NineStandsOnTheLine) {
  const Sym two{{'2'}}, three{{'3'}}, plus{{'+'}};
  const auto q = [](int top, std::vector<Code> codes = {'q', '9', 'a'}, int strokes = 2) {
    return Sym{codes, strokes, {}, 30, 40, top};
  };
  // Symbol 3 the only symbol of symbol 2's subscript (or exponent), symbol 4 next to symbol 2.
  const auto scriptOfThird = [](bool lower) {
    return [lower](Row& r) {
      r.s.node(r.ids[2]).next = static_cast<int16_t>(r.ids[4]);
      (lower ? r.s.node(r.ids[2]).lower : r.s.node(r.ids[2]).upper) = static_cast<int16_t>(r.ids[3]);
      r.s.node(r.ids[3]).next = -1;
    };
  };
  const ListAt cases[] = {
      {"on the line: 9", {two, plus, q(0), plus, three}, 2, {'9', 'a'}},
      {"10 below: 9", {two, plus, q(10), plus, three}, 2, {'9', 'a'}},
      {"11 below: stays", {two, plus, q(11), plus, three}, 2, {'q', '9', 'a'}},
      {"9 at rank 2: 9", {two, plus, q(0, {'q', 'a', '9'}), plus, three}, 2, {'9', 'a'}},
      {"9 at rank 3: 9", {two, plus, q(0, {'q', 'a', 'g', '9'}), plus, three}, 2, {'9', 'a', 'g'}},
      {"one stroke: stays", {two, plus, q(0, {'q', '9', 'a'}, 1), plus, three}, 2, {'q', '9', 'a'}},
      {"with a subscript: stays", {two, plus, q(0), two, three}, 2, {'q', '9', 'a'}, scriptOfThird(true)},
      {"with an exponent: stays", {two, plus, q(0), two, three}, 2, {'q', '9', 'a'}, scriptOfThird(false)},
  };
  for (const ListAt& c : cases) runListAt(c);
  // A q ending a term after the plus is the 9 by its place alone (DigitForAZOrQEndingATerm).
  runWithRuleOff("digitEndingATerm", {"nothing on the line beside it: stays", {plus, q(0)}, 1, {'q', '9', 'a'}});
}

// The head of a chain before "=" between 0.8 and 0.92 of the digits' height (32 to 36.8 against a 2
// 40 high): above 1.25 times the chain's x-height letters, the capital (anywhere in the chain the case
// rule asks 1.35 times, so the rows elsewhere stand between the two).
TEST(LetterRules, CapitalNamedBeforeAnEqualsSign) {
  const Sym two{{'2'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14};
  const auto r = [](int h) { return Sym{{'r'}, 1, {}, 30, h, 40 - h}; };
  const auto named = [](int h, std::vector<Code> codes = {'c', 'C'}) { return Sym{codes, 1, {}, 30, h, 40 - h}; };
  const ListAt cases[] = {
      {"33 high beside an r 26 high: C", {named(33), equals, two, r(26)}, 0, {'C'}},
      {"beside an r 27 high: stays", {named(33), equals, two, r(27)}, 0, {'c', 'C'}},
      {"no letter of the x-height: stays", {named(33), equals, two}, 0, {'c', 'C'}},
      {"C not listed: stays", {named(33, {'c', 'e'}), equals, two, r(20)}, 0, {'c', 'e'}},
      {"before a plus sign: stays", {named(33), plus, two, r(25)}, 0, {'c', 'C'}},
      {"above the band, a small x in the chain: left to the classifier",
       {named(38, {'x', 'X'}), equals, two, {{'x'}, 1, {}, 30, 20, 20}}, 0, {'x', 'X'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// T with tau listed against the chain's digits 40 high: under 32 high, the tau.
TEST(LetterRules, TauSmallerThanACapitalT) {
  const Sym two{{'2'}}, plus{{'+'}}, a{{'A'}}, b{{'B'}}, m{{'m'}};
  const auto tee = [](int h, std::vector<Code> codes = {'T', kTau, 0x2191}) {
    return Sym{codes, 2, {}, 30, h, 40 - h};
  };
  const ListAt cases[] = {
      {"31 high: tau", {two, plus, tee(31)}, 2, {kTau, 0x2191}},
      {"32 high: stays", {two, plus, tee(32)}, 2, {'T', kTau, 0x2191}},
      {"nothing of full height in its chain: stays", {m, plus, tee(25)}, 2, {'T', kTau, 0x2191}},
      {"tau not listed: stays", {two, plus, tee(25, {'T', 0x2191})}, 2, {'T', 0x2191}},
      {"a tau that the capitals beside it made a T: stays", {a, tee(30, {kTau, 'T'}), b}, 1, {'T', kTau}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// The name before "=" of a matrix (its cells right of the sign): an upright stroke with I listed is
// the I, a same-shape small letter the capital where nothing of full height measures it.
TEST(LetterRules, MatrixNamedByACapital) {
  const Sym equals{{'='}}, open{{'['}, 1, {}, 12, 48}, five{{'5'}}, m{{'m'}};
  const Sym l{{'l', 'I', '1'}}, c{{'c', 'C'}, 1, {100, 100}, 30, 25, 15};
  const auto cell = [](int symbol) { return [symbol](Row& r) { r.s.symbol(r.ids[symbol]).matrixId = 0; }; };
  const ListAt cases[] = {
      {"l before a matrix: I", {l, equals, open, five}, 0, {'I', '1'}, cell(3)},
      {"c before a matrix, nothing to measure it: C", {c, equals, open}, 0, {'C'}, cell(2)},
      {"c before a matrix, a digit of full height in its chain: small by the size rule", {c, equals, open, five}, 0,
       {'c'}, cell(3)},
      {"no matrix: stays", {l, equals, open, five}, 0, {'l', 'I', '1'}},
      {"a small letter in the chain: stays", {l, equals, open, m}, 0, {'l', 'I', '1'}, cell(3)},
      {"I not listed: stays", {{{'l', '1'}}, equals, open, five}, 0, {'l', '1'}, cell(3)},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// After the angle sign, three symbols name the angle's points: a stroke read l, 1 or the bar is the
// I, a 0 is the O, where listed.
TEST(LetterRules, AngleNamedByThreePoints) {
  constexpr Code kAngle = 0x2220;
  const Sym angle{{kAngle}}, o{{'O'}}, t{{'T'}}, k{{'K'}}, equals{{'='}};
  const Sym l{{'l', 'I', '1'}}, bar{{'|', 'l', 'I'}}, zero{{'0', 'O', 'o'}};
  const ListAt cases[] = {
      {"the third an l: I", {angle, o, t, l, equals}, 3, {'I', '1'}},
      {"the second a bar: I", {angle, k, bar, t}, 2, {'I', 'l'}},
      {"the first a 0: O", {angle, zero, t, k}, 1, {'O', 'o'}},
      {"a lone l after the angle sign: stays", {angle, l, equals}, 1, {'l', 'I', '1'}},
      {"four letters after it: stays", {angle, o, t, k, l}, 4, {'l', 'I', '1'}},
      {"I not listed: stays", {angle, o, t, {{'l', '1'}}}, 3, {'l', '1'}},
      {"no angle sign: stays", {equals, o, t, l}, 3, {'l', 'I', '1'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Symbol 0 (a bar, an arrow or an arc) stands over symbols 1 and 2, its only chain; with four
// symbols, symbol 3 carries symbol 2's subscript, with five, symbols 3 and 4 stand over the bar.
void overTheNextTwo(Row& r) {
  TreeScene& s = r.s;
  s.node(r.ids[0]).next = -1;
  s.node(r.ids[0]).lower = static_cast<int16_t>(r.ids[1]);
  s.node(r.ids[2]).next = -1;
  if (r.ids.size() == 4) s.node(r.ids[2]).lower = static_cast<int16_t>(r.ids[3]);
  if (r.ids.size() == 5) s.node(r.ids[0]).upper = static_cast<int16_t>(r.ids[3]);
}

// Symbol 0 (an arrow or a bar) stands over symbol 1 alone (over symbols 1 and 2 with `points`) and
// goes on with the equals sign after them; the symbols after the sign but its first hang from that
// one as its lower chain, off the arrow's line, as a matrix's cells do.
void overTheNextOne(Row& r, bool points) {
  TreeScene& s = r.s;
  const size_t equals = points ? 3 : 2;
  s.node(r.ids[0]).lower = static_cast<int16_t>(r.ids[1]);
  s.node(r.ids[0]).next = static_cast<int16_t>(r.ids[equals]);
  s.node(r.ids[equals - 1]).next = -1;
  s.node(r.ids[equals + 1]).next = -1;
  if (r.ids.size() > equals + 2) s.node(r.ids[equals + 1]).lower = static_cast<int16_t>(r.ids[equals + 2]);
}

// A vector named by one same-shape letter under an arrow, \overrightarrow{v} = x_{57}: nothing on
// the arrow's line is of full height; the letter under 0.8 of the formula's digits' middle height
// (32 of 40) is small, where its list holds the small one.
TEST(LetterRules, AVectorsLetterBelowTheDigitsIsSmall) {
  constexpr Code kRightArrow = 0x2192;
  const Sym arrow{{kRightArrow}, 2, {}, 30, 6}, bar{{'-'}, 1, {}, 30, 3}, equals{{'='}, 2, {}, 30, 10, 25},
      x{{'x'}, 1, {}, 30, 25, 21}, five{{'5'}, 1, {}, 30, 40, 30}, seven{{'7'}, 1, {}, 30, 40, 30},
      c{{'c'}, 1, {}, 30, 25, 30};
  const auto v = [](std::vector<Code> codes, int h) { return Sym{codes, 1, {}, 30, h, 46 - h}; };
  const auto one = [](Row& r) { overTheNextOne(r, false); };
  const auto two = [](Row& r) { overTheNextOne(r, true); };
  const ListAt cases[] = {
      {"V 31 high: v, V goes", {arrow, v({'V', 'v'}, 31), equals, x, five, seven}, 1, {'v'}, one},
      {"read v, 31 high: V goes", {arrow, v({'v', 'V'}, 31), equals, x, five, seven}, 1, {'v'}, one},
      {"V 32 high: stays", {arrow, v({'V', 'v'}, 32), equals, x, five, seven}, 1, {'V', 'v'}, one},
      {"small v not listed: stays", {arrow, v({'V', 'U'}, 31), equals, x, five, seven}, 1, {'V', 'U'}, one},
      {"no digit in the formula: stays", {arrow, v({'V', 'v'}, 31), equals, x, c}, 1, {'V', 'v'}, one},
      {"under a bar, not an arrow: stays", {bar, v({'V', 'v'}, 31), equals, x, five, seven}, 1, {'V', 'v'}, one},
      {"two letters under the arrow, points: stays",
       {arrow, v({'V', 'v'}, 31), v({'W', 'w'}, 31), equals, x, five, seven}, 1, {'V', 'v'}, two},
  };
  const int rule = hmc_refine::addedRuleIndex("smallNameUnderAnArrow");
  ASSERT_GE(rule, 0);
  for (const ListAt& c : cases) runListAt(c);
  // Off, the first case keeps the classifier's order.
  hmc_refine::setAddedRuleOn(rule, false);
  runListAt({"V 31 high, the rule off: stays", {arrow, v({'V', 'v'}, 31), equals, x, five, seven}, 1, {'V', 'v'}, one});
  hmc_refine::setAddedRuleOn(rule, true);
}

// The end points of a segment, ray or arc and the three points of an angle are capitals, where one
// of them is read as one; k is 30 high, z 34 (between the heights that decide its case), against
// capitals 40 high.
TEST(LetterRules, PointsNamedByCapitals) {
  constexpr Code kAngle = 0x2220, kRightArrow = 0x2192;
  const Sym bar{{'-'}, 1, {}, 80, 4}, arrow{{kRightArrow}, 1, {}, 80, 10}, arc{{kArc}, 1, {}, 80, 10};
  const Sym k{{'k', 'K'}, 1, {}, 30, 30, 10}, z{{'z', 'Z'}, 1, {}, 30, 34, 6}, l{{'L'}}, g{{'G'}}, f{{'F'}},
      five{{'5'}}, angle{{kAngle}}, h{{'h'}}, two{{'2'}, 1, {}, 20, 20, 30};
  const ListAt cases[] = {
      {"under a bar, beside a capital: K", {bar, k, l}, 1, {'K'}, overTheNextTwo},
      {"under an arrow, after a capital: K", {arrow, g, k}, 2, {'K'}, overTheNextTwo},
      {"under an arc: Z", {arc, z, l}, 1, {'Z'}, overTheNextTwo},
      {"no capital among the two: stays", {bar, k, k}, 1, {'k', 'K'}, overTheNextTwo},
      {"the capital carrying a subscript: stays", {bar, k, l, two}, 1, {'k', 'K'}, overTheNextTwo},
      {"a fraction's denominator: stays", {bar, k, l, f, g}, 1, {'k', 'K'}, overTheNextTwo},
      {"K not listed: stays", {bar, {{'k', 'h'}, 1, {}, 30, 30, 10}, l}, 1, {'k', 'h'}, overTheNextTwo},
      {"a chain of three under the bar: stays",
       {bar, k, l, g},
       1,
       {'k', 'K'},
       [](Row& r) {
         r.s.node(r.ids[0]).next = -1;
         r.s.node(r.ids[0]).lower = static_cast<int16_t>(r.ids[1]);
       }},
      {"not under anything: stays", {k, l}, 0, {'k', 'K'}},
      {"the second of an angle's points: Z", {angle, f, z, g}, 2, {'Z'}},
      {"a letter after the angle's three: stays", {angle, f, z, g, h}, 2, {'z', 'Z'}},
      {"a digit among the angle's three: stays", {angle, f, z, five}, 2, {'z', 'Z'}},
      {"an angle's S under 0.8 of the M beside it: S", {angle, {{'M'}}, {{'S', 's'}, 1, {}, 30, 31}, {{'H'}}}, 2,
       {'S'}},
      {"an angle's points all under 0.8 of the 5 before it: s, S listed",
       {five, angle, {{'S', 's'}, 1, {}, 30, 31}, {{'w', 'W'}, 1, {}, 30, 31}, {{'x', 'X'}, 1, {}, 30, 31}}, 2,
       {'s', 'S'}},
      {"an S under 0.8 of the M beside it, no angle sign: s", {{{'M'}}, {{'S', 's'}, 1, {}, 30, 31}, {{'H'}}}, 1,
       {'s'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Symbol 2, an accent, ends its row; under it symbols 3 and 4.
void accentOverTheLastTwo(Row& r) {
  TreeScene& s = r.s;
  s.node(r.ids[2]).next = -1;
  s.node(r.ids[2]).lower = static_cast<int16_t>(r.ids[3]);
}

// The points under an accent are measured against the row it stands on (a G 40 high): the capital
// above 36.8, the small letter under 32, between the two the classifier's order.
TEST(LetterRules, CaseUnderAnAccentByItsRow) {
  constexpr Code kRightArrow = 0x2192;
  const Sym g{{'G'}}, equals{{'='}}, n{{'n'}, 1, {}, 30, 25}, bar{{'-'}, 1, {}, 80, 4},
      arrow{{kRightArrow}, 1, {}, 80, 10}, arc{{kArc}, 1, {}, 80, 10};
  // Both cases scored alike: only the height tells them apart.
  const auto letter = [](Code c, Code other, int h) { return Sym{{c, other}, 1, {1000, 1000}, 30, h}; };
  const ListAt cases[] = {
      {"w 38 high under a bar: W", {g, equals, bar, letter('w', 'W', 38), letter('v', 'V', 38)}, 3, {'W'},
       accentOverTheLastTwo},
      {"X 31 high under an arrow: x, X listed for the points",
       {g, equals, arrow, letter('U', 'u', 31), letter('X', 'x', 31)}, 4, {'x', 'X'}, accentOverTheLastTwo},
      {"S 31 high under an arc: s, S listed for the points", {g, equals, arc, letter('S', 's', 31), letter('X', 'x', 31)},
       3, {'s', 'S'}, accentOverTheLastTwo},
      {"S 31 high under an arc beside a capital T: S", {g, equals, arc, letter('S', 's', 31), {{'T'}}}, 3, {'S'},
       accentOverTheLastTwo},
      {"S 31 high beside a capital T, no accent: s", {g, equals, letter('S', 's', 31), {{'T'}}}, 2, {'s'}},
      {"w 34 high: stays", {g, equals, bar, letter('w', 'W', 34), letter('x', 'X', 34)}, 3, {'w', 'W'},
       accentOverTheLastTwo},
      {"a row without a full-height symbol: stays", {n, equals, bar, letter('w', 'W', 38), letter('x', 'X', 38)}, 3,
       {'w', 'W'}, accentOverTheLastTwo},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A z made a capital by the formula's typical height (40: above 52) is measured again against its
// chain's full-height symbols (a b 80 high): under 64 the small letter.
TEST(LetterRules, SmallUnderItsChainsFullHeight) {
  const Sym b{{'b'}, 1, {}, 30, 80}, equals{{'='}}, plus{{'+'}};
  const auto letter = [](Code c, Code other, int h) { return Sym{{c, other}, 1, kClearX, 30, h}; };
  const ListAt cases[] = {
      {"z 60 high after a b 80 high: z", {b, equals, letter('z', 'Z', 60)}, 2, {'z'}},
      {"z 64 high: Z", {b, equals, letter('z', 'Z', 64)}, 2, {'Z', 'z'}},
      {"nothing of full height in the chain: Z", {plus, equals, letter('z', 'Z', 60)}, 2, {'Z', 'z'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// The term after a sum whose limit is a 1 24 high, with nothing of full height in its chain: the
// capital above 1.65 times the limit (39.6).
TEST(LetterRules, CapitalTermByTheLimitsOfItsSum) {
  const Sym sum{{0x2211}, 1, {}, 40, 80}, limit{{'1'}, 1, {}, 12, 24}, equals{{'='}}, a{{'a'}, 1, {}, 30, 28};
  const auto letter = [](Code c, Code other, int h) { return Sym{{c, other}, 1, kClearX, 30, h}; };
  const ListAt cases[] = {
      {"v 40 high: V", {sum, limit, letter('v', 'V', 40), equals, a}, 2, {'V'}, subscriptOfFirstInARow},
      {"v 39 high: stays", {sum, limit, letter('v', 'V', 39), equals, a}, 2, {'v', 'V'}, subscriptOfFirstInARow},
      {"a small letter of its height in the chain: stays",
       {sum, limit, letter('v', 'V', 40), equals, {{'n'}, 1, {}, 30, 38}}, 2, {'v', 'V'}, subscriptOfFirstInARow},
      {"a digit in the chain, the v between its bands: stays",
       {sum, limit, letter('v', 'V', 40), equals, {{'2'}, 1, {}, 30, 48}}, 2, {'v', 'V'}, subscriptOfFirstInARow},
      {"after a letter, not a sum: stays", {{{kAlpha}, 1, {}, 30, 40}, limit, letter('v', 'V', 40), equals, a}, 2,
       {'v', 'V'}, subscriptOfFirstInARow},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Symbols 1 to 3 become the lower limit of symbol 0, which is followed by symbol 4 and the rest of the
// row; symbol carrier of that row takes the symbol after it as its only subscript.
std::function<void(Row&)> limitAndSubscript(int carrier) {
  return [carrier](Row& r) {
    const auto id = [&r](int k) { return static_cast<int16_t>(k < static_cast<int>(r.ids.size()) ? r.ids[k] : -1); };
    r.s.node(id(0)).lower = id(1);
    r.s.node(id(3)).next = -1;
    r.s.node(id(0)).next = id(4);
    r.s.node(id(carrier)).lower = id(carrier + 1);
    r.s.node(id(carrier)).next = id(carrier + 2);
    r.s.node(id(carrier + 1)).next = -1;
  };
}

// The term's subscript read as another letter with the index of the sum or product before it listed
// as candidate 1 or 2 is that index: \sum_{j=1} c_{j}.
TEST(LetterRules, SubscriptTakesTheIndexOfItsSum) {
  constexpr Code kSum = 0x2211;
  // The limit j = 1 under the sum, the term on the sum's middle line.
  const Sym sum{{kSum}, 1, {}, 40, 80}, j{{'j'}, 1, {}, 12, 24, 85}, equals{{'='}, 2, {}, 20, 8, 93},
      one{{'1'}, 1, {}, 12, 24, 85}, c{{'c'}, 1, {}, 30, 24, 30}, a{{'a'}, 1, {}, 30, 24, 30},
      plus{{'+'}, 2, {}, 30, 24, 30};
  const auto sub = [](std::vector<Code> codes) { return Sym{codes, 1, {}, 12, 24, 48}; };
  const ListAt cases[] = {
      {"c_{i} after a sum over j, j listed: j", {sum, j, equals, one, c, sub({'i', 'j'}), plus, a}, 5, {'j'},
       limitAndSubscript(4)},
      {"j as candidate 2: j", {sum, j, equals, one, c, sub({'i', 'l', 'j'}), plus, a}, 5, {'j', 'l'},
       limitAndSubscript(4)},
      {"j as candidate 3: stays", {sum, j, equals, one, c, sub({'i', 'l', '1', 'j'}), plus, a}, 5,
       {'i', 'l', '1', 'j'}, limitAndSubscript(4)},
      {"after a product over j, two symbols on: j",
       {{{kProduct}, 1, {}, 40, 80}, j, equals, one, a, c, sub({'i', 'j'})}, 6, {'j'}, limitAndSubscript(5)},
      {"a plus sign between the sum and the term: stays", {sum, j, equals, one, a, plus, c, sub({'i', 'j'})}, 7,
       {'i', 'j'}, limitAndSubscript(6)},
      {"after an integral: stays", {{{kIntegral}, 1, {}, 40, 80}, j, equals, one, c, sub({'i', 'j'}), plus, a}, 5,
       {'i', 'j'}, limitAndSubscript(4)},
      {"the limit without an equals sign: stays", {sum, j, {{'<'}}, one, c, sub({'i', 'j'}), plus, a}, 5, {'i', 'j'},
       limitAndSubscript(4)},
      {"a capital at the limit's head: stays",
       {sum, {{'J'}, 1, {}, 12, 24, 85}, equals, one, c, sub({'j', 'J'}), plus, a}, 5, {'j', 'J'},
       limitAndSubscript(4)},
      {"a digit subscript: stays", {sum, j, equals, one, c, sub({'1', 'j'}), plus, a}, 5, {'1', 'j'},
       limitAndSubscript(4)},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// An E in one stroke with epsilon listed behind it is epsilon; in two strokes it stays.
TEST(LetterRules, EpsilonForAOneStrokeE) {
  constexpr Code kEpsilon = 0x03B5;
  const Sym plus{{'+'}}, x{{'x'}};
  const ListAt cases[] = {
      {"one stroke, epsilon second: epsilon", {x, plus, {{'E', kEpsilon, '{'}}}, 2, {kEpsilon, '{'}},
      {"one stroke, epsilon third: epsilon", {x, plus, {{'E', '{', kEpsilon}}}, 2, {kEpsilon, '{'}},
      {"epsilon fourth: stays", {x, plus, {{'E', '{', '3', kEpsilon}}}, 2, {'E', '{', '3', kEpsilon}},
      {"two strokes: stays", {x, plus, {{'E', kEpsilon}, 2}}, 2, {'E', kEpsilon}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("epsilonNotE", {"turned off: stays", {x, plus, {{'E', kEpsilon, '{'}}}, 2, {'E', kEpsilon, '{'}});
}

// f:A -> B with the colon read as an exclamation mark that lists it.
TEST(LetterRules, ColonOfAFunctionsSignature) {
  constexpr Code kArrow = 0x2192, kNaturals = 0x2115;
  const Sym f{{'f'}}, a{{'A'}}, b{{'B'}}, naturals{{kNaturals}}, arrow{{kArrow}, 2, {}, 40, 10, 15}, two{{'2'}},
      plus{{'+'}}, mark{{'!', ':', ';'}, 2, {}, 8, 30, 10};
  const ListAt cases[] = {
      {"f!A -> B: the colon", {f, mark, a, arrow, b}, 1, {':', ';'}},
      {"before a number set: the colon", {f, mark, naturals, arrow, b}, 1, {':', ';'}},
      {"the colon not listed: stays", {f, {{'!', ';'}, 2, {}, 8, 30, 10}, a, arrow, b}, 1, {'!', ';'}},
      {"no arrow after the set (a factorial): stays", {f, mark, a, plus, b}, 1, {'!', ':', ';'}},
      {"after a digit: stays", {two, mark, a, arrow, b}, 1, {'!', ':', ';'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("colonOfASignature", {"turned off: stays", {f, mark, a, arrow, b}, 1, {'!', ':', ';'}});
}

// The lower row n -> infinity of lim (0x4E19; symbols 1 to 3 under symbol 0, symbol 4 after it) whose
// arrow was read as another sign with the arrow listed.
TEST(LetterRules, ArrowInALimitRow) {
  constexpr Code kArrow = 0x2192, kInfinity = 0x221E, kSum = 0x2211;
  const auto underTheFirst = [](Row& r) {
    r.s.node(r.ids[0]).lower = static_cast<int16_t>(r.ids[1]);
    r.s.node(r.ids[3]).next = -1;
    r.s.node(r.ids[0]).next = static_cast<int16_t>(r.ids[4]);
  };
  const Sym lim{{0x4E19}, 1, {}, 60, 30}, n{{'n'}, 1, {}, 12, 14, 44}, x{{'x'}, 1, {}, 12, 14, 44},
      m{{'m'}, 1, {}, 12, 14, 44}, infinity{{kInfinity}, 1, {}, 16, 10, 46}, zero{{'0'}, 1, {}, 10, 20, 38},
      a{{'a'}};
  const auto sign = [](std::vector<Code> codes) { return Sym{codes, 2, {}, 20, 4, 50}; };
  const ListAt cases[] = {
      {"a minus, the arrow listed: the arrow", {lim, n, sign({'-', kArrow, 'y'}), infinity, a}, 2, {kArrow, 'y'},
       underTheFirst},
      {"a dot before a digit: the arrow", {lim, x, sign({0x2219, 'y', kArrow}), zero, a}, 2, {kArrow, 'y'}, underTheFirst},
      {"the arrow not listed: stays", {lim, n, sign({'-', 'y'}), infinity, a}, 2, {'-', 'y'}, underTheFirst},
      {"between two letters: stays", {lim, n, sign({'-', kArrow}), m, a}, 2, {'-', kArrow}, underTheFirst},
      {"under a sum: stays", {{{kSum}, 1, {}, 40, 30}, n, sign({'-', kArrow}), infinity, a}, 2, {'-', kArrow},
       underTheFirst},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("arrowInALimitRow",
                 {"turned off: stays", {lim, n, sign({'-', kArrow, 'y'}), infinity, a}, 2, {'-', kArrow, 'y'}, underTheFirst});
}

// A bar over a row of two, 80 wide, against a typical symbol height of 40: from 4 high (a tenth of
// it) it is the arc when drawn in one stroke and the right arrow in two, where the list holds them.
TEST(LetterRules, AccentNotBarByHeight) {
  constexpr Code kRightArrow = 0x2192;
  const auto bar = [](int strokes, int h, std::vector<Code> codes) { return Sym{codes, strokes, {}, 80, h}; };
  const std::vector<Code> both{'-', kArc, kRightArrow};
  const Sym g{{'G'}}, l{{'L'}}, f{{'F'}};
  const ListAt cases[] = {
      {"one stroke 4 high: the arc", {bar(1, 4, both), g, l}, 0, {kArc, '-', kRightArrow}, overTheNextTwo},
      {"two strokes 4 high: the arrow", {bar(2, 4, both), g, l}, 0, {kRightArrow, '-', kArc}, overTheNextTwo},
      {"one stroke 3 high: stays", {bar(1, 3, both), g, l}, 0, both, overTheNextTwo},
      {"two strokes 3 high: stays", {bar(2, 3, both), g, l}, 0, both, overTheNextTwo},
      {"three strokes: stays", {bar(3, 6, both), g, l}, 0, both, overTheNextTwo},
      {"the arc not listed: stays", {bar(1, 6, {'-', kRightArrow}), g, l}, 0, {'-', kRightArrow}, overTheNextTwo},
      {"the arrow not listed: stays", {bar(2, 6, {'-', kArc}), g, l}, 0, {'-', kArc}, overTheNextTwo},
      {"a fraction bar (a row above too): stays", {bar(1, 6, both), g, l, f, g}, 0, both, overTheNextTwo},
      {"a minus sign in the row: stays", {g, bar(1, 6, both), l}, 1, both},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A v with nu listed, 30 wide and 40 high, by where its first stroke ends (from its left and top
// edges): in the lowest quarter (30 down or more) and the left quarter (under 7.5 across), the nu.
TEST(LetterRules, NuByTheEndOfItsFirstStroke) {
  constexpr Code kNu = 0x3BD;
  const Sym a{{'a'}}, b{{'b'}}, vee{{'v', kNu, 'V'}, 2};
  const auto end = [](int across, int down) { return firstStrokeFrom(1, 0, 0, across, down); };
  const ListAt cases[] = {
      {"the first arm upright to the bottom left: nu", {a, vee, b}, 1, {kNu, 'V'}, end(1, 39)},
      {"ending 7 across, 30 down: nu", {a, vee, b}, 1, {kNu, 'V'}, end(7, 30)},
      {"8 across: stays", {a, vee, b}, 1, {'v', kNu, 'V'}, end(8, 39)},
      {"29 down: stays", {a, vee, b}, 1, {'v', kNu, 'V'}, end(1, 29)},
      {"the vertex in the middle, as a v's: stays", {a, vee, b}, 1, {'v', kNu, 'V'}, end(15, 39)},
      {"one stroke: stays", {a, {{'v', kNu, 'V'}}, b}, 1, {'v', kNu, 'V'}, end(1, 39)},
      {"nu not listed: stays", {a, {{'v', 'V'}, 2}, b}, 1, {'v', 'V'}, end(1, 39)},
  };
  for (const ListAt& t : cases) runListAt(t);
}

// Two-stroke n and y with eta and gamma listed, 30 wide and 40 high, by their first stroke (from the
// box's left and top edges): an n's leg ending above 32 down, on the left, is the eta; a y's first
// stroke from the left down to 34 or lower is the gamma.
TEST(LetterRules, EtaAndGammaByTheirFirstStroke) {
  constexpr Code kEta = 0x3B7, kGamma = 0x3B3;
  const Sym a{{'a'}}, b{{'b'}}, t{{'t'}}, x{{'x'}}, z{{'z'}}, n{{'n', kEta, 'h'}, 2}, y{{'y', kGamma, 'Y'}, 2};
  const std::vector<Code> nStays{'n', kEta, 'h'}, yStays{'y', kGamma, 'Y'};
  const ListAt cases[] = {
      {"n, the left leg ending 26 down: eta", {a, n, b}, 1, {kEta, 'h'}, firstStrokeFrom(1, 2, 8, 5, 26)},
      {"ending 31 down: eta", {a, n, b}, 1, {kEta, 'h'}, firstStrokeFrom(1, 2, 8, 5, 31)},
      {"ending 32 down: stays", {a, n, b}, 1, nStays, firstStrokeFrom(1, 2, 8, 5, 32)},
      {"ending at the middle: stays", {a, n, b}, 1, nStays, firstStrokeFrom(1, 2, 8, 15, 26)},
      {"drawn upwards: stays", {a, n, b}, 1, nStays, firstStrokeFrom(1, 2, 39, 5, 8)},
      {"in the word tan: stays", {t, a, n, b}, 2, nStays, firstStrokeFrom(2, 2, 8, 5, 26)},
      {"y, from the left down to 34: gamma", {a, y, b}, 1, {kGamma, 'Y'}, firstStrokeFrom(1, 2, 4, 12, 34)},
      {"down to 33: stays", {a, y, b}, 1, yStays, firstStrokeFrom(1, 2, 4, 12, 33)},
      {"the long right arm first: stays", {a, y, b}, 1, yStays, firstStrokeFrom(1, 28, 0, 2, 39)},
      {"after an x: stays", {x, y, z}, 1, yStays, firstStrokeFrom(1, 2, 4, 12, 39)},
      {"one stroke: stays", {a, {{'y', kGamma, 'Y'}}, b}, 1, yStays, firstStrokeFrom(1, 2, 4, 12, 39)},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A 1 heading a chain before "=": the letter listed behind it when the other side holds a letter.
TEST(LetterRules, LetterForAOneThatIsDefined) {
  const Sym two{{'2'}}, r{{'r'}}, equals{{'='}, 2, {}, 30, 12, 14}, plus{{'+'}};
  const auto one = [](std::vector<Code> codes, int strokes = 1) { return Sym{codes, strokes, {}, 8, 40}; };
  const ListAt cases[] = {
      {"l = 2r: l", {one({'1', 'l', 'I'}), equals, two, r}, 0, {'l', 'I'}},
      {"I listed before l: I", {one({'1', 'I', 'l'}), equals, two, r}, 0, {'I', 'l'}},
      {"only I listed: I", {one({'1', '|', 'I'}), equals, two, r}, 0, {'I', '|'}},
      {"1 = 2 + 2, no letter: stays", {one({'1', 'I', 'l'}), equals, two, plus, two}, 0, {'1', 'I', 'l'}},
      {"1 + 2 = r, not before the equals sign: stays", {one({'1', 'I', 'l'}), plus, two, equals, r}, 0,
       {'1', 'I', 'l'}},
      {"two strokes: stays", {one({'1', 'I', 'l'}, 2), equals, two, r}, 0, {'1', 'I', 'l'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// The same place for a stroke read as the bar or a slash: the letter where the classifier listed one
// ahead of the 1, the l when both letters are; elsewhere the 1 by its place.
TEST(LetterRules, LetterForABarThatIsDefined) {
  const Sym two{{'2'}}, r{{'r'}}, equals{{'='}, 2, {}, 30, 12, 14}, plus{{'+'}};
  const auto head = [](std::vector<Code> codes, int strokes = 1) { return Sym{codes, strokes, {}, 8, 40}; };
  const ListAt cases[] = {
      {"l = 2r read |=2r: l", {head({'|', 'l', 'I', '1'}), equals, two, r}, 0, {'l', 'I'}},
      {"I listed before l: l", {head({'|', 'I', 'l', '1'}), equals, two, r}, 0, {'l', 'I'}},
      {"only I listed: I", {head({'|', 'I', '1'}), equals, two, r}, 0, {'I'}},
      {"no 1 listed: l", {head({'|', 'l'}), equals, two, r}, 0, {'l'}},
      {"a slash: l", {head({'/', 'l', '1'}), equals, two, r}, 0, {'l'}},
      {"a backslash: l", {head({'\\', 'I', 'l', '1'}), equals, two, r}, 0, {'l', 'I'}},
      {"1 listed ahead of the letters: 1", {head({'|', '1', 'l'}), equals, two, r}, 0, {'1', 'l'}},
      {"no letter after the equals sign: 1", {head({'|', 'l', '1'}), equals, two, plus, two}, 0, {'1', 'l'}},
      {"not before the equals sign: 1", {head({'|', 'l', '1'}), plus, two, equals, r}, 0, {'1', 'l'}},
      {"two strokes: 1", {head({'|', 'l', '1'}, 2), equals, two, r}, 0, {'1', 'l'}},
      {"another bar in the chain: 1 as it", {head({'|', 'l', '1'}), equals, head({'|', 'l', '1'}), plus, r}, 0,
       {'1', 'l'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A one-stroke slash with "1" or the bar listed divides only with an operand on each side; elsewhere
// it is the 1 (and the slash leaves its list).
TEST(LetterRules, OneForASlashThatDividesNothing) {
  const Sym two{{'2'}}, five{{'5'}}, x{{'x'}}, minus{{'-'}, 1, {}, 30, 4, 18}, equals{{'='}, 2, {}, 30, 12, 14};
  const Sym open{{'('}, 1, {}, 12, 48}, close{{')'}, 1, {}, 12, 48};
  const auto slash = [](int h = 40) { return Sym{{'/', 'I', '|', '1'}, 1, {}, 14, h}; };
  const std::vector<Code> kept{'/', 'I', '|', '1'}, one{'1', 'I', '|'};
  const Sym backslash{{'\\', '|', '1'}, 1, {}, 14, 40};
  const ListAt cases[] = {
      {"at the chain's end after a minus sign: 1", {five, x, minus, slash()}, 3, one},
      {"first, before an opening bracket: 1", {slash(), open, x, close}, 0, one},
      {"between two digits: stays", {five, slash(), two}, 1, kept},
      {"after a closing bracket, before a digit: stays", {open, x, close, slash(), two}, 3, kept},
      {"the bar listed, not 1: 1", {two, equals, {{'/', 'I', '|'}, 1, {}, 14, 40}}, 2, {'1', 'I'}},
      {"neither 1 nor the bar listed: stays", {two, equals, {{'/', 'I'}, 1, {}, 14, 40}}, 2, {'/', 'I'}},
      {"two strokes: stays", {two, equals, {{'/', 'I', '|', '1'}, 2, {}, 14, 40}}, 2, kept},
      {"carrying an exponent: stays", {two, slash(), five, equals}, 1, kept, raiseThird},
      {"just under 1.5 times the digits' height: 1", {two, equals, slash(59)}, 2, one},
      {"at 1.5 times: stays", {two, equals, slash(60)}, 2, kept},
      {"a backslash between a plus and an equals sign: 1", {five, {{'+'}}, backslash, equals, two}, 2, {'1', '|'}},
      {"a backslash first, before a digit: 1", {backslash, two, equals, five}, 0, {'1', '|'}},
      {"a backslash after a minus sign, before a letter: stays", {five, minus, backslash, x}, 2, {'\\', '|', '1'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A symbol read as a with 9 behind it, against the digits' height of 40: the 9 above 36.8.
TEST(LetterRules, NineForAnAAsHighAsTheDigits) {
  const Sym plus{{'+'}}, x{{'x'}, 1, {}, 30, 25, 15}, one{{'1'}, 1, {}, 30, 40};
  const auto a = [](std::vector<Code> codes, int h) { return Sym{codes, 1, {}, 30, h, 40 - h}; };
  const std::vector<Code> kept{'a', '9', 'q'};
  const ListAt cases[] = {
      {"37 high beside a 1: 9", {a(kept, 37), x, plus, one}, 0, {'9', 'q'}},
      {"9 second behind alpha: 9", {a({'a', kAlpha, '9'}, 37), x, plus, one}, 0, {'9', kAlpha}},
      {"36 high: stays", {a(kept, 36), x, plus, one}, 0, kept},
      {"9 third: stays", {a({'a', kAlpha, 'q', '9'}, 37), x, plus, one}, 0, {'a', kAlpha, 'q', '9'}},
      {"no full-height symbol in the chain: stays", {a(kept, 37), x, plus, x}, 0, kept},
      {"a 9 that the rules before made an a (before b): stays", {a({'9', 'a'}, 37), {{'b'}}}, 0, {'a', '9'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// Symbol 0 a fraction bar over symbols 1 and 2 (in a row) and under symbol 3.
void fractionOfTwoOverOne(Row& r) { stackFraction(r, 0, 2, 3); }

// Symbol 0 with symbol 2 as the upper child of symbol 1 (its only symbol), the fraction bar symbol
// 0 over symbol 1 and under symbol 3.
void fractionOverOneWithExponent(Row& r) {
  fractionOfTwoOverOne(r);
  r.s.node(r.ids[1]).next = -1;
  r.s.node(r.ids[1]).upper = static_cast<int16_t>(r.ids[2]);
}

// An upright stroke alone over a number or a letter, or at an integral's limit.
TEST(LetterRules, OneAloneOverANumberOrAtALimit) {
  const Sym bar{{'-'}, 1, {}, 60, 4}, two{{'2'}}, x{{'x'}}, integral{{kIntegral}, 1, {}, 30, 80};
  // The 1 scored too far behind for the exponent rules, which read a lone upper child alike.
  const auto thin = [](std::vector<Code> codes, int strokes = 1) {
    return Sym{codes, strokes, {1000, 1100, 1700}, 8, 40};
  };
  const std::vector<Code> l{'l', 'I', '1'}, one{'1', 'I'};
  const ListAt cases[] = {
      {"l alone over 2: 1", {bar, thin(l), two}, 1, one, fractionOfNextTwo},
      {"l the lower limit of an integral: 1", {integral, thin(l)}, 1, one, subscriptOfFirst},
      {"over a letter: 1", {bar, thin(l), x}, 1, one, fractionOfNextTwo},
      {"under 2: stays", {bar, two, thin(l)}, 2, l, fractionOfNextTwo},
      {"under a letter: stays", {bar, x, thin(l)}, 2, l, fractionOfNextTwo},
      {"over a plus sign: stays", {bar, thin(l), {{'+'}}}, 1, l, fractionOfNextTwo},
      {"beside another symbol in the numerator: stays", {bar, thin(l), x, two}, 1, l, fractionOfTwoOverOne},
      {"1 not listed: stays", {bar, thin({'l', 'I', 'i'}), two}, 1, {'l', 'I', 'i'}, fractionOfNextTwo},
      {"two strokes: stays", {bar, thin(l, 2), two}, 1, l, fractionOfNextTwo},
      {"an i: stays", {bar, thin({'i', 'l', '1'}), two}, 1, {'i', 'l', '1'}, fractionOfNextTwo},
      {"carrying an exponent: stays", {bar, thin(l), two, two}, 1, l, fractionOverOneWithExponent},
      {"the lower limit of a sum: stays", {{{0x2211}, 1, {}, 40, 40}, thin(l)}, 1, l, subscriptOfFirst},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A capital of a same-shape pair in the exponent of an e 40 high: the small letter under 28.
TEST(LetterRules, SmallLetterInTheScriptOfE) {
  const Sym e{{'e'}}, n{{'n'}}, three{{'3'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14};
  const auto script = [](std::vector<Code> codes, int h) { return Sym{codes, 2, kClearX, 20, h}; };
  const ListAt cases[] = {
      {"X 27 high on e: x", {equals, e, script({'X', 'x'}, 27), plus}, 2, {'x'}, raiseThird},
      {"C on e: c", {equals, e, script({'C', 'c'}, 27), plus}, 2, {'c'}, raiseThird},
      {"X 28 high: stays", {equals, e, script({'X', 'x'}, 28), plus}, 2, {'X', 'x'}, raiseThird},
      {"x not listed: stays", {equals, e, script({'X', 'K'}, 20), plus}, 2, {'X', 'K'}, raiseThird},
      {"P with p listed, a capital of its own shape: stays", {equals, e, script({'P', 'p'}, 20), plus}, 2, {'P', 'p'},
       raiseThird},
      {"on a digit: stays", {equals, three, script({'X', 'x'}, 27), plus}, 2, {'X', 'x'}, raiseThird},
      {"on n: stays", {equals, n, script({'X', 'x'}, 27), plus}, 2, {'X', 'x'}, raiseThird},
      {"beside e on the line: stays", {equals, e, script({'X', 'x'}, 27), plus}, 2, {'X', 'x'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// The prime of f'(x) on the line, read as a thin letter or sign: under half the letter's height (40
// from 0) with its foot above the letter's middle (19).
TEST(LetterRules, PrimeOfAFunctionNameOnTheLine) {
  const Sym f{{'f'}}, g{{'g'}}, x{{'x'}}, two{{'2'}}, open{{'('}, 1, {}, 12, 48};
  const auto thin = [](std::vector<Code> codes, int h, int top, int strokes = 1) {
    return Sym{codes, strokes, {}, 4, h, top};
  };
  const std::vector<Code> kept{'I', '\'', '1'}, prime{'\'', '1'};
  const ListAt cases[] = {
      {"an I high beside f before (: prime", {f, thin(kept, 14, 0), open, x}, 1, prime},
      {"a bar beside g: prime", {g, thin({'|', '\'', '1'}, 14, 0), open, x}, 1, prime},
      {"foot on the letter's middle: stays", {f, thin(kept, 12, 8), open, x}, 1, kept},
      {"half the letter's height: stays", {f, thin(kept, 20, -10), open, x}, 1, kept},
      {"before x, not (: stays", {f, thin(kept, 14, 0), x}, 1, kept},
      {"after x: stays", {x, thin(kept, 14, 0), open, x}, 1, kept},
      {"the prime not listed: stays", {f, thin({'I', '1'}, 14, 0), open, x}, 1, {'I', '1'}},
      {"an a with the prime listed: stays", {f, thin({'a', '\'', '1'}, 14, 0), open, x}, 1, {'a', '\'', '1'}},
      {"two strokes: stays", {f, thin(kept, 14, 0, 2), open, x}, 1, kept},
      {"carrying an exponent: stays", {f, thin(kept, 14, 0), two, open, x}, 1, kept, raiseThird},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A one-stroke dot between f, g, h or y and "(", more than twice as tall as wide with its foot above
// the letter's middle (19), is the prime.
TEST(LetterRules, PrimeForAnUprightDot) {
  const Sym f{{'f'}}, h{{'h'}}, x{{'x'}}, open{{'('}, 1, {}, 12, 48};
  const auto dot = [](int w, int h, int top, int strokes = 1) {
    return Sym{{kBullet}, strokes, {}, w, h, top};
  };
  // The prime is not listed: a dot listing it is taken for the prime by the prime rules before this one.
  const std::vector<Code> kept{kBullet}, prime{'\''};
  const ListAt cases[] = {
      {"an upright dot beside f before (: prime", {f, dot(5, 14, 0), open, x}, 1, prime},
      {"beside h: prime", {h, dot(5, 14, 0), open, x}, 1, prime},
      {"a round dot: stays", {f, dot(6, 6, 4), open, x}, 1, kept},
      {"its foot below the letter's middle: stays", {f, dot(5, 14, 10), open, x}, 1, kept},
      {"before x, not (: stays", {f, dot(5, 14, 0), x}, 1, kept},
      {"after x: stays", {x, dot(5, 14, 0), open, x}, 1, kept},
      {"two strokes: stays", {f, dot(5, 14, 0, 2), open, x}, 1, kept},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("primeNotDot", {"turned off: stays", {f, dot(5, 14, 0), open, x}, 1, kept});
}

// A one-stroke dot between two operands, at least 2.5 times as wide as tall and 0.4 times as wide as
// its neighbours (40) are high, is the minus sign.
TEST(LetterRules, MinusForAWideDot) {
  const Sym x{{'x'}}, one{{'1'}}, seven{{'7'}}, nine{{'9'}}, equals{{'='}, 2, {}, 30, 12, 14},
      open{{'('}, 1, {}, 12, 48};
  const auto dot = [](int w, int h, int strokes = 1, int top = 18) { return Sym{{kBullet, '.'}, strokes, {}, w, h, top}; };
  const std::vector<Code> kept{kBullet, '.'}, minus{'-'};
  const ListAt cases[] = {
      {"x.1, a dash: minus", {x, dot(20, 6), one}, 1, minus},
      {"7.9, between digits: minus", {seven, dot(20, 6), nine}, 1, minus},
      {"x.(, before a bracket: minus", {x, dot(20, 6), open, one}, 1, minus},
      {"twice as wide as tall: stays", {x, dot(18, 9), one}, 1, kept},
      {"short and thick, a quarter of the hand's height wide: minus", {seven, dot(10, 4), nine}, 1, minus},
      {"short and thick, under a quarter: stays", {seven, dot(9, 4), nine}, 1, kept},
      {"small beside its operands, at their foot: stays", {x, dot(14, 4, 1, 34), one}, 1, kept},
      {"a dash at their foot: minus", {x, dot(20, 4, 1, 34), one}, 1, minus},
      {"after =: stays", {x, equals, dot(20, 6), one}, 2, kept},
      {"two strokes: stays", {x, dot(20, 6, 2), one}, 1, kept},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("minusNotDot", {"turned off: stays", {x, dot(20, 6), one}, 1, kept});
}

// A z or Z with the 2, or a q or g with the 9, among its first three candidates is the digit alone as
// a fraction's part whose other part is a number, or alone as an integral's upper limit over a number.
TEST(LetterRules, DigitForALetterAloneBesideANumber) {
  constexpr Code kIntegral = 0x222B;
  const Sym bar{{'-'}, 1, {}, 60, 4}, one{{'1'}}, seven{{'7'}}, four{{'4'}}, x{{'x'}, 1, {}, 30, 25, 15},
      plus{{'+'}, 1, {}, 30, 30, 10}, integral{{kIntegral}, 1, {}, 30, 70, -15},
      z{{'z', 'y', '2'}, 1, {1000, 1100, 3000}, 30, 25, 15}, q{{'q', '9'}, 2, {}, 30, 40, 15};
  // The z scored well ahead of its 2, so that the script rules for a 2 under a bar leave it.
  // Limits below and above the integral sign.
  const Sym lowOne{{'1'}, 1, {}, 14, 16, 60}, lowA{{'a'}, 1, {}, 14, 12, 62},
      highZ{{'z', 'y', '2'}, 1, {1000, 1100, 3000}, 14, 12, -20};
  const std::vector<Code> two{'2', 'y'}, nine{'9'}, keptZ{'z', 'y', '2'};
  // Symbol 0 holds symbol 1 above it and symbols 2 on below it as one chain; nothing follows it.
  const auto parts = [](Row& r) {
    r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).lower = nodeOf(r, 2);
    r.s.node(nodeOf(r, 0)).next = r.s.node(nodeOf(r, 1)).next = -1;
  };
  // The integral's lower limit is symbol 1, its upper limit symbols 2 on.
  const auto limits = [](Row& r) {
    r.s.node(nodeOf(r, 0)).lower = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 2);
    r.s.node(nodeOf(r, 0)).next = r.s.node(nodeOf(r, 1)).next = -1;
  };
  const ListAt cases[] = {
      {"\\frac{1}{z}: 2", {bar, one, z}, 2, two, parts},
      {"\\frac{q}{74}: 9", {bar, q, seven, four}, 1, nine, parts},
      {"\\frac{q}{74}, the 9 fifth: 9", {bar, Sym{{'q', 'y', 'a', 'g', '9'}, 2, {}, 30, 40, 15}, seven, four}, 1,
       {'9', 'y', 'a', 'g'}, parts},
      {"\\int_{1}^{z}: 2", {integral, lowOne, highZ}, 2, two, limits},
      {"\\frac{x}{z}, a letter over it: stays", {bar, x, z}, 2, keptZ, parts},
      {"\\frac{1}{z+1}, not alone: stays", {bar, one, z, plus, one}, 2, keptZ, parts},
      {"\\int_{a}^{z}, from a letter: stays", {integral, lowA, highZ}, 2, keptZ, limits},
      {"\\frac{1}{t}, the 4 fourth: 4", {bar, one, Sym{{'t', '9', '+', '4'}}}, 2, {'4', '9', '+'}, parts},
      {"\\frac{t}{4}, the 7 second: 7", {bar, Sym{{'t', '7', '+'}}, four}, 1, {'7', '+'}, parts},
      {"\\frac{t}{4}, the 7 fourth: stays", {bar, Sym{{'t', '+', 'f', '7'}}, four}, 1, {'t', '+', 'f', '7'}, parts},
      {"\\int_{1}^{t}: stays", {integral, lowOne, Sym{{'t', '+', '4'}, 1, {}, 14, 12, -20}}, 2, {'t', '+', '4'}, limits},
      {"\\frac{x}{t}: stays", {bar, x, Sym{{'t', '+', '4'}}}, 2, {'t', '+', '4'}, parts},
      {"the 2 fourth: 2", {bar, one, Sym{{'z', 'x', 'y', '2'}, 1, {1000, 1100, 1200, 3000}, 30, 25, 15}}, 2,
       {'2', 'x', 'y'}, parts},
      {"\\frac{x}{z}, the 2 fourth: stays", {bar, x, Sym{{'z', 'x', 'y', '2'}, 1, {1000, 1100, 1200, 3000}, 30, 25, 15}},
       2, {'z', 'x', 'y', '2'}, parts},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("digitAloneBesideANumber", {"turned off: stays", {bar, one, z}, 2, keptZ, parts});
}

// An X bare and alone in the brackets right after f, g or h is the x.
TEST(LetterRules, XForTheArgumentOfAFunction) {
  const Sym f{{'f'}}, g{{'g'}}, y{{'y'}}, open{{'('}, 1, {}, 12, 48}, close{{')'}, 1, {}, 12, 48},
      equals{{'='}, 2, {}, 30, 12, 14}, two{{'2'}}, plus{{'+'}, 1, {}, 30, 30, 10};
  // Scored well ahead of its x, as tall as the brackets' digits, so that the case rules keep the capital.
  const Sym capital{{'X', 'x'}, 2, {1000, 2000}};
  const std::vector<Code> small{'x'}, kept{'X', 'x'};
  const ListAt cases[] = {
      {"f(X)=2: x", {f, open, capital, close, equals, two}, 2, small},
      {"g(X): x", {g, open, capital, close}, 2, small},
      {"y(X), not a function's name: stays", {y, open, capital, close, equals, two}, 2, kept},
      {"f(X+2), not alone: stays", {f, open, capital, plus, two, close}, 2, kept},
      {"f X, no bracket: stays", {f, capital, equals, two}, 1, kept},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("xArgumentOfAFunction", {"turned off: stays", {f, open, capital, close, equals, two}, 2, kept});
}

// Nearly straight brackets read as slashes, bars or ones: a pair around operands is the brackets where
// one of the two lists its bracket among its first three candidates.
TEST(LetterRules, BracketsForBarsAroundAnOperand) {
  const Sym f{{'f'}}, x{{'x'}}, y{{'y'}}, two{{'2'}}, three{{'3'}}, four{{'4'}}, plus{{'+'}, 1, {}, 30, 30, 10},
      equals{{'='}, 2, {}, 30, 12, 14}, open{{'('}, 1, {}, 12, 48}, close{{')'}, 1, {}, 12, 48};
  const Sym slash{{'/', 'I'}, 1, {}, 14, 48}, slashOrClose{{'/', ',', ')'}, 1, {}, 14, 48},
      barOrOpen{{'|', '(', 'I'}, 1, {}, 12, 48}, bar{{'|', 'I'}, 1, {}, 12, 48}, oneOrOpen{{'1', '(', 'I'}, 1, {}, 12, 48};
  const std::vector<Code> opening{'('}, closing{')', ','}, opened{'(', 'I'};
  const ListAt cases[] = {
      {"f/x/ = 2, the second listing ): the opening bracket", {f, slash, x, slashOrClose, equals, two}, 1, opening},
      {"f/x/ = 2, the second listing ): the closing bracket", {f, slash, x, slashOrClose, equals, two}, 3, closing},
      {"|x + 2| = 3, the first listing (: the opening bracket", {barOrOpen, x, plus, two, bar, equals, three}, 0, opened},
      {"|x + 2| = 3, the first listing (: the closing bracket", {barOrOpen, x, plus, two, bar, equals, three}, 4, {')'}},
      {"neither lists its bracket: stays", {f, slash, x, slash, equals, two}, 1, {'/', 'I'}},
      {"a comparison between them: stays", {barOrOpen, x, equals, two, bar}, 0, {'|', '(', 'I'}},
      {"side by side: stays", {x, barOrOpen, bar, y}, 1, {'|', '(', 'I'}},
      {"before a \")\" closing a bracket opened before them: stays", {f, slash, x, plus, y, slashOrClose, close}, 1, {'/', 'I'}},
      {"a 1 going on from a number: stays", {three, four, oneOrOpen, plus, two, slashOrClose}, 2, {'1', '(', 'I'}},
      {"two strokes: stays", {f, {{'/', 'I'}, 2, {}, 14, 48}, x, slashOrClose, equals, two}, 1, {'/', 'I'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("bracketsNotBars", {"turned off: stays", {f, slash, x, slashOrClose, equals, two}, 3, {'/', ',', ')'}});
}

// Upright strokes read as ones around operands and signs, taller than what stands between them (50
// high, the operands 40): an absolute value's bars. (Around a sum of two lone operands the bar
// repair pairs them already; these stand around a longer term, |x-7y|.)
TEST(LetterRules, AbsoluteValueBarsForOnes) {
  const Sym x{{'x'}}, y{{'y'}}, seven{{'7'}}, five{{'5'}}, minus{{'-'}, 1, {}, 30, 4, 18}, less{{'<'}, 1, {}, 30, 30, 5};
  const Sym oneOrBar{{'1', '|', 'I'}, 1, {}, 8, 50, -5}, one{{'1', 'I', 'l'}, 1, {}, 8, 50, -5},
      shortOne{{'1', '|', 'I'}, 1, {}, 8, 40};
  const std::vector<Code> bar{'|'};
  const std::vector<Sym> absolute{oneOrBar, x, minus, seven, y, one, less, five};
  const ListAt cases[] = {
      {"1x-7y1<5, the first lists the bar: the opening bar", absolute, 0, bar},
      {"and the closing bar", absolute, 5, bar},
      {"neither lists the bar: stays", {one, x, minus, seven, y, one, less, five}, 0, {'1', 'I', 'l'}},
      {"as tall as the y: stays", {oneOrBar, x, minus, seven, y, shortOne, less, five}, 5, {'1', '|', 'I'}},
      {"no sign between them: stays", {oneOrBar, x, seven, y, oneOrBar, less, five}, 0, {'1', '|', 'I'}},
      {"after a letter: stays", {y, oneOrBar, x, minus, seven, y, oneOrBar, less, five}, 1, {'1', '|', 'I'}},
      {"the second going on into a number: stays", {oneOrBar, x, minus, seven, y, oneOrBar, five}, 0, {'1', '|', 'I'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("absoluteBarsNotOnes", {"turned off: stays", absolute, 0, {'1', '|', 'I'}});
}

// A d with the b listed is the b where the formula reads a b elsewhere and no other d.
TEST(LetterRules, BForADBesideTheFormulasB) {
  const Sym a{{'a'}}, b{{'b'}}, d{{'d'}}, plus{{'+'}}, equals{{'='}};
  const Sym dOrB{{'d', 'b', '6'}}, dThenB{{'d', 'a', 'b'}}, dWithout{{'d', 'a', 'o'}};
  const ListAt cases[] = {
      {"a + d = b, b second: b", {a, plus, dOrB, equals, b}, 2, {'b', '6'}},
      {"b third: b", {a, plus, dThenB, equals, b}, 2, {'b', 'a'}},
      {"b not listed: stays", {a, plus, dWithout, equals, b}, 2, {'d', 'a', 'o'}},
      {"no b elsewhere: stays", {a, plus, dOrB, equals, a}, 2, {'d', 'b', '6'}},
      {"another d in the formula: stays", {d, plus, dOrB, equals, b}, 2, {'d', 'b', '6'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("bNotD", {"turned off: stays", {a, plus, dOrB, equals, b}, 2, {'d', 'b', '6'}});
}

// An r with the n listed close behind it is the n where the formula reads an n elsewhere and no
// other r; an n right after a letter may end a word and does not count.
TEST(LetterRules, NForAnRBesideTheFormulasN) {
  const Sym n{{'n'}}, a{{'a'}}, x{{'x'}}, r{{'r'}}, plus{{'+'}, 1, {}, 30, 30, 10};
  const auto rOrN = [](std::vector<uint16_t> scores) { return Sym{{'r', 'n', 'i'}, 1, scores}; };
  const Sym close = rOrN({1000, 1500, 2000});
  const ListAt cases[] = {
      {"n + r: n", {n, plus, close}, 2, {'n', 'i'}},
      {"the n at 1.6 times the r's score: stays", {n, plus, rOrN({1000, 1600, 2000})}, 2, {'r', 'n', 'i'}},
      {"n fourth: stays", {n, plus, {{'r', 'i', 'v', 'n'}, 1, {1000, 1100, 1200, 1300}}}, 2, {'r', 'i', 'v', 'n'}},
      {"another r in the formula: stays", {r, plus, n, plus, close}, 4, {'r', 'n', 'i'}},
      {"the only n right after a letter: stays", {a, n, plus, close}, 3, {'r', 'n', 'i'}},
      {"no n elsewhere: stays", {x, plus, close}, 2, {'r', 'n', 'i'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("nNotR", {"turned off: stays", {n, plus, close}, 2, {'r', 'n', 'i'}});
}

// A font hand's small a drawn in the capital's shape: where the formula reads the small a elsewhere
// at the capital's height, the capital is that a.
TEST(LetterRules, SmallLetterForACapitalOfItsTwinsHeight) {
  constexpr Code kAngle = 0x2220, kArrow = 0x2192;
  const Sym plus{{'+'}, 1, {}, 30, 30, 10}, capital{{'A', 'a', 'q'}, 1, {1000, 2000, 2500}};
  const auto a = [](int h) { return Sym{{'a'}, 1, {}, 30, h}; };
  const std::vector<Code> small{'a', 'q'}, kept{'A', 'a', 'q'};
  // Symbol 3 is an arrow over symbol 4, as over a vector's name.
  const auto arrowOverTheLast = [](Row& r) {
    r.s.node(nodeOf(r, 3)).lower = nodeOf(r, 4);
    r.s.node(nodeOf(r, 2)).next = nodeOf(r, 3);
    r.s.node(nodeOf(r, 3)).next = -1;
  };
  const ListAt cases[] = {
      {"an a of its height elsewhere: a", {capital, plus, a(40)}, 0, small},
      {"an a of 0.8 of its height: a", {capital, plus, a(32)}, 0, small},
      {"an a under 0.8 of its height: stays", {capital, plus, a(31)}, 0, kept},
      {"an a 1.25 times its height: a", {capital, plus, a(50)}, 0, small},
      {"an a over 1.25 times its height: stays", {capital, plus, a(51)}, 0, kept},
      {"no a elsewhere: stays", {capital, plus, {{'c'}}}, 0, kept},
      {"the a third: stays", {{{'A', 'q', 'R', 'a'}, 1, {1000, 1100, 1200, 1300}}, plus, a(40)}, 0, {'A', 'q', 'R', 'a'}},
      {"the a at three times the A's score: stays", {{{'A', 'a', 'q'}, 1, {1000, 3000, 3100}}, plus, a(40)}, 0, kept},
      {"another A in the formula: stays", {capital, plus, a(40), plus, {{'A'}}}, 0, kept},
      {"an angle sign in the formula: stays", {capital, plus, a(40), plus, {{kAngle}}}, 0, kept},
      {"an arrow in the row: a", {capital, plus, a(40), {{kArrow}}, {{'b'}}}, 0, small},
      {"an arrow over a name: stays", {capital, plus, a(40), {{kArrow}}, {{'b'}}}, 0, kept, arrowOverTheLast},
      {"a B with a b of its height: stays", {{{'B', 'b', 'q'}, 1, {1000, 2000, 2500}}, plus, {{'b'}}}, 0, {'B', 'b', 'q'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("smallLetterAsItsTwin", {"turned off: stays", {capital, plus, a(40)}, 0, kept});
}

// A capital shaped unlike its small letter, that letter second within 1.25 times its score, in a
// formula of small letters: Ax + c is ax + c.
TEST(LetterRules, SmallLetterDrawnAsItsCapitalAmongSmallLetters) {
  constexpr Code kAngle = 0x2220;
  const Sym plus{{'+'}, 1, {}, 30, 30, 10}, equals{{'='}, 2, {}, 30, 12, 14}, x{{'x'}, 1, {}, 30, 25, 15},
      c{{'c'}, 1, {}, 30, 25, 15}, two{{'2'}};
  const Sym A{{'A', 'a', 'q'}, 1, {1000, 1200, 2500}}, B{{'B', 'b', '8'}, 1, {1000, 1240, 2500}};
  const std::vector<Code> a{'a', 'q'}, kept{'A', 'a', 'q'};
  const ListAt cases[] = {
      {"Ax + c: a", {A, x, plus, c}, 0, a},
      {"Ax + Bx + c: both small", {A, x, plus, B, x, plus, c}, 3, {'b', '8'}},
      {"Px + c: p", {{{'P', 'p', 'D'}, 1, {1000, 1100, 2500}}, x, plus, c}, 0, {'p', 'D'}},
      {"the a at 1.3 times the A's score: stays", {{{'A', 'a', 'q'}, 1, {1000, 1300, 2500}}, x, plus, c}, 0, kept},
      {"the a third: a", {{{'A', 'q', 'a'}, 1, {1000, 1100, 1200}}, x, plus, c}, 0, {'a', 'q'}},
      {"the a fourth: stays", {{{'A', 'q', 'R', 'a'}, 1, {1000, 1100, 1150, 1200}}, x, plus, c}, 0, {'A', 'q', 'R', 'a'}},
      {"another capital, T, in the formula: stays", {A, x, plus, {{'T', 't'}, 1, {1000, 1050}}}, 0, kept},
      {"a T with its t close: stays", {{{'T', 't'}, 1, {1000, 1050}}, x, plus, c}, 0, {'T', 't'}},
      {"no small letter: stays", {A, plus, two}, 0, kept},
      {"heading the formula before =: stays", {A, equals, x, plus, c}, 0, kept},
      {"an angle sign in the formula: stays", {A, x, plus, c, {{kAngle}}}, 0, kept},
  };
  for (const ListAt& k : cases) runListAt(k);
  runWithRuleOff("smallAmongSmallLetters", {"turned off: stays", {A, x, plus, c}, 0, kept});
}

// A two-stroke perpendicular sign scored well ahead of its 1 (so that the node rules keep it) relates
// two operands; without one on a side it is the 1, and the sign leaves its list.
TEST(LetterRules, OneForAPerpendicularSignWithoutAnOperand) {
  const Sym a{{'a'}}, b{{'b'}}, n{{'n'}}, x{{'x'}}, two{{'2'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14};
  const Sym open{{'('}, 1, {}, 12, 48}, close{{')'}, 1, {}, 12, 48};
  const Sym perp{{kPerpendicular, ']', '1'}, 2, {1000, 2000, 2100}};
  const std::vector<Code> kept{kPerpendicular, ']', '1'}, one{'1', ']'};
  const ListAt cases[] = {
      {"ending the chain after an equals sign: 1", {x, equals, perp}, 2, one},
      {"after a plus sign, before a closing bracket: 1", {open, n, plus, perp, close}, 3, one},
      {"heading the chain, before a letter: 1", {perp, x}, 0, one},
      {"between two letters: stays", {a, perp, b}, 1, kept},
      {"alone in its chain: stays", {perp}, 0, kept},
      {"1 not listed: stays", {x, equals, {{kPerpendicular, ']'}, 2, {1000, 2000}}}, 2, {kPerpendicular, ']'}},
      {"after an equals sign, carrying an exponent: stays", {equals, perp, two, plus}, 1, kept, raiseThird},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A plus sign joins two operands; a two-stroke "+" with "t" listed where it lacks one (after a
// function name, before a closing bracket, a relation or another sign) is the t.
TEST(LetterRules, TWhereAPlusSignHasNoOperand) {
  const Sym a{{'a'}}, b{{'b'}}, plus{{'+'}, 2}, minus{{'-'}, 1, {}, 30, 4, 18}, equals{{'='}, 2, {}, 30, 12, 14};
  const Sym open{{'('}, 1, {}, 12, 48}, close{{')'}, 1, {}, 12, 48}, subset{{0x2286}}, arrow{{0x2192}, 1, {}, 30, 12, 14};
  const Sym sine{{kSin}, 3, {}, 60, 40}, plusT{{'+', 't'}, 2};
  const std::vector<Code> t{'t'}, kept{'+', 't'};
  const ListAt cases[] = {
      {"before a set relation: t", {plusT, subset, b}, 0, t},
      {"before an arrow: t", {plusT, arrow, b}, 0, t},
      {"before another plus sign: t", {a, equals, plusT, plus, b}, 2, t},
      {"after a d, before an equals sign: stays", {{{'d'}}, plusT, equals, b}, 1, kept},
      {"before a plus sign that may be a t too: stays", {a, equals, plusT, plusT, b}, 2, kept},
      {"between brackets: t", {a, open, plusT, close}, 2, t},
      {"before a closing bracket with none opened: stays", {a, plusT, close}, 1, kept},
      {"after a function name, before a letter: t", {sine, plusT, b}, 1, t},
      {"after a big operator: stays", {{{0x222B}, 1, {}, 20, 60}, plusT, open, b, close}, 1, kept},
      {"ending the chain: stays", {a, plus, plusT}, 2, kept},
      {"before a cap sign: stays", {a, plusT, {{0x2229}}, b}, 1, kept},
      {"between letters: stays", {a, plusT, b}, 1, kept},
      {"before a minus sign: stays", {a, plusT, minus, b}, 1, kept},
      {"alone in its chain: stays", {plusT}, 0, kept},
      {"one stroke: stays", {a, equals, {{'+', 't'}, 1}, plus, b}, 2, kept},
      {"t not listed: stays", {a, {{'+', 'f'}, 2}, equals, b}, 1, {'+', 'f'}},
      {"t at rank 3: stays", {a, {{'+', 'f', 'T', 't'}, 2}, equals, b}, 1, {'+', 'f', 'T', 't'}},
      {"before a percent sign: stays", {a, plusT, {{'%'}}, b}, 1, kept},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A stroke read as a prime with "1" behind it, by where its foot sits against its base's middle (the
// base 40 high from 0: middle 19; the margin a tenth of the taller of the two).
TEST(LetterRules, PrimeOrOneByPlace) {
  const Sym x{{'x'}}, two{{'2'}}, f{{'f'}}, equals{{'='}, 2, {}, 30, 12, 20};
  const auto prime = [](int h, int top) { return Sym{{'\'', '1', 'l'}, 1, {}, 8, h, top}; };
  const ListAt cases[] = {
      {"high beside its letter: prime", {f, prime(14, 0), x}, 1, {'\'', '1', 'l'}},
      {"foot 3 below the middle, inside the margin: prime", {f, prime(23, 0)}, 1, {'\'', '1', 'l'}},
      {"foot 5 below: 1, and the prime goes", {f, prime(25, 0)}, 1, {'1', 'l'}},
      {"spanning the digit height on the line: 1", {two, prime(40, 0)}, 1, {'1', 'l'}},
      {"after an equals sign, on the line of a script: 1", {x, equals, prime(30, 10)}, 2, {'1', 'l'}},
      {"without 1 among its candidates: prime", {two, {{'\'', 'l'}, 1, {}, 8, 40, 0}}, 1, {'\'', 'l'}},
      {"first on the main line: prime", {prime(40, 0), two}, 0, {'\'', '1', 'l'}},
      {"alone in a subscript: 1", {{{'m'}}, prime(25, 30)}, 1, {'1', 'l'}, subscriptOfFirst},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// The single stroke of symbol k starts at y and ends at y + dy.
std::function<void(Row&)> fallsFrom(int k, int y, int dy) {
  return [k, y, dy](Row& r) {
    r.stroke(k, 0).firstY = static_cast<int16_t>(y);
    r.stroke(k, 0).lastY = static_cast<int16_t>(y + dy);
  };
}

TEST(LetterRules, LookAlikesByIntent) {
  const Sym a{{'a'}}, b{{'b'}}, plus{{'+'}}, three{{'3'}};
  const Case cases[] = {
      {"an intersection sign with n among its candidates after +: n", {plus, {{kIntersection, 'm', 'n'}}, three}, 1,
       'n'},
      {"between letters: the intersection sign", {a, {{kIntersection, 'n'}}, b}, 1, kIntersection},
      {"with 1 second, its stroke starting high: 1", {plus, {{kIntersection, '1', 'n'}}, three}, 1, '1',
       fallsFrom(1, 28, 10)},
      {"its stroke starting at the lowest quarter: n", {plus, {{kIntersection, '1', 'n'}}, three}, 1, 'n',
       fallsFrom(1, 29, 10)},
      {"z with 2 second close behind, before a digit: 2", {plus, {{'z', '2'}, 1, {1000, 1199}}, three}, 1, '2'},
      {"2 at 1.2 times the score: z", {plus, {{'z', '2'}, 1, {1000, 1200}}, three}, 1, 'z'},
      {"Z takes 2 up to 1.3 times: 2", {plus, {{'Z', '2'}, 1, {1000, 1299}}, three}, 1, '2'},
      {"2 between letters with z close: z", {a, {{'2', 'z'}, 1, {1000, 1100}}, b}, 1, 'z'},
      {"tau with 2 second beside a digit of its height: 2", {three, {{kTau, '2'}}}, 1, '2'},
      {"the digit overlapping it by three quarters: tau", {three, {{kTau, '2'}, 1, {}, 30, 40, 10}}, 1, kTau},
      {"a partial sign 1.8 times as high as wide with d: d", {plus, {{kPartial, 'd'}, 1, {}, 20, 37}}, 1, 'd'},
      {"exactly 1.8 times: the partial sign", {plus, {{kPartial, 'd'}, 1, {}, 20, 36}}, 1, kPartial},
      {"t a eta: the n of tan", {{{'t'}}, a, {{kEta, 'y'}, 1, {}, 30, 80}}, 2, 'n'},
      {"t a and the logical and: n", {{{'t'}}, a, {{kLogicalAnd}}}, 2, 'n'},
      {"{ with a digit second close behind: the digit", {{{'{', '1'}, 1, {1000, 1100}}, plus}, 0, '1'},
      {"the digit far behind: {", {{{'{', '1'}, 1, {1000, 1200}}, plus}, 0, '{'},
      {"8 with 6 close, its stroke ending high: 6", {{{'8', '6'}, 1, {1000, 1200}}, plus}, 0, '6',
       fallsFrom(0, 39, -13)},
      {"ending less high: 8", {{{'8', '6'}, 1, {1000, 1200}}, plus}, 0, '8', fallsFrom(0, 39, -12)},
      {"a flat arc with n before 1: n", {plus, {{kArc, 'n', 'm'}, 1, {}, 30, 20}}, 1, 'n'},
      {"a flat arc with 1 before n: 1", {plus, {{kArc, '1', 'n'}, 1, {}, 30, 20}}, 1, '1'},
      {"an arc as high as wide: stays", {plus, {{kArc, '1'}, 1, {}, 30, 30}}, 1, kArc},
      {"a flat arc over a letter: stays", {plus, {{kArc, '1', 'n'}, 1, {}, 30, 20}, a}, 1, kArc,
       [](Row& r) {
         r.s.node(r.ids[1]).next = -1;
         r.s.node(r.ids[1]).lower = static_cast<int16_t>(r.ids[2]);
       }},
      {"alpha with a second next to b: a", {{{kAlpha, 'a'}}, b}, 0, 'a'},
      {"next to y: alpha", {{{kAlpha, 'a'}}, {{'y'}}}, 0, kAlpha},
      {"mu with u second before v: u", {{{kMu, 'u'}}, {{'v'}}}, 0, 'u'},
      {"mu with u second before w: mu", {{{kMu, 'u'}}, {{'w'}}}, 0, kMu},
      {"d among the candidates after an integral, a quarter higher than its neighbour: d",
       {{{kIntegral}, 1, {}, 30, 80}, {{'x'}, 1, {}, 30, 40, 40}, {{'a', 'd'}, 1, {}, 30, 40, 30}}, 2, 'd'},
      {"less than a quarter higher: a", {{{kIntegral}, 1, {}, 30, 80}, {{'x'}, 1, {}, 30, 40, 40},
                                         {{'a', 'd'}, 1, {}, 30, 40, 31}}, 2, 'a'},
      {"X with x second after an integral: x", {{{kIntegral}, 1, {}, 30, 80}, {{'X', 'x'}}}, 1, 'x'},
  };
  for (const Case& c : cases) run(c);
}

// The two strokes of symbol k span top0 .. bottom0 and top1 .. bottom1.
std::function<void(Row&)> twoStrokes(int k, int top0, int bottom0, int top1, int bottom1) {
  return [=](Row& r) {
    r.stroke(k, 0).top = static_cast<int16_t>(top0);
    r.stroke(k, 0).bottom = static_cast<int16_t>(bottom0);
    r.stroke(k, 1).top = static_cast<int16_t>(top1);
    r.stroke(k, 1).bottom = static_cast<int16_t>(bottom1);
  };
}

// A cross of symbol 1 (30 wide): a vertical stem over its whole height and a flat bar from barTop
// to barTop + 2 whose vertical travel is barPath.
std::function<void(Row&)> cross(int barTop, int barPath = 4) {
  return [=](Row& r) {
    HMC_STROKE& bar = r.stroke(1, 0);
    bar.top = static_cast<int16_t>(barTop);
    bar.bottom = static_cast<int16_t>(barTop + 2);
    bar.pathY = static_cast<int16_t>(barPath);
    HMC_STROKE& stem = r.stroke(1, 1);
    stem.left = static_cast<int16_t>(stem.left + 14);
    stem.right = static_cast<int16_t>(stem.left + 2);
    stem.pathY = static_cast<int16_t>(stem.bottom - stem.top);
  };
}

TEST(LetterRules, DigitsLettersAndMarksByContext) {
  const Sym a{{'a'}}, b{{'b'}}, n{{'n'}}, plus{{'+'}}, two{{'2'}}, word{{kSin}, 3, {}, 60, 40};
  // A thin two-stroke "1" with "!" second: a stem from 0 to 25 over a dot from 33 to 39.
  const Sym bang{{'1', '!'}, 2, {}, 10, 40};
  const Case cases[] = {
      {"a digit with a letter close behind between letters: the letter", {a, {{'1', 'l'}, 1, {1000, 1099}}, b}, 1, 'l'},
      {"the letter at 1.1 times the score: the digit", {a, {{'1', 'l'}, 1, {1000, 1100}}, b}, 1, '1'},
      {"after a digit: the digit", {two, {{'1', 'l'}, 1, {1000, 1099}}, b}, 1, '1'},
      {"a stem over a dot after a letter: !", {n, bang}, 1, '!', twoStrokes(1, 0, 25, 33, 39)},
      {"before a digit: 1", {n, bang, two}, 1, '1', twoStrokes(1, 0, 25, 33, 39)},
      {"after a digit: 1", {two, bang}, 1, '1', twoStrokes(1, 0, 25, 33, 39)},
      {"the dot touching the stem: 1", {n, bang}, 1, '1', twoStrokes(1, 0, 33, 33, 39)},
      {"a dot a third of the height: 1", {n, bang}, 1, '1', twoStrokes(1, 0, 25, 26, 39)},
      {"half as wide as high: 1", {n, {{'1', '!'}, 2, {}, 20, 40}}, 1, '1', twoStrokes(1, 0, 25, 33, 39)},
      {"a one-stroke a with alpha second after sin: alpha", {word, {{'a', kAlpha}}}, 1, kAlpha},
      {"alpha third: alpha", {word, {{'a', 'o', kAlpha}}}, 1, kAlpha},
      {"alpha fourth: a", {word, {{'a', 'o', 'd', kAlpha}}}, 1, 'a'},
      {"a two-stroke a: a", {word, {{'a', kAlpha}, 2}}, 1, 'a'},
      {"the proportional sign after sin: alpha", {word, {{kProportional, kAlpha}, 2}}, 1, kAlpha},
      {"the proportional sign after +: stays", {plus, {{kProportional, kAlpha}, 2}}, 1, kProportional},
      {"a beside beta: alpha", {{{'a', kAlpha}}, {{kBeta}}}, 0, kAlpha},
      {"a beside b: a", {{{'a', kAlpha}}, b}, 0, 'a'},
      {"a before a sign and beta: alpha", {{{'a', kAlpha}}, plus, {{kBeta}}}, 0, kAlpha},
      {"a after beta and a minus sign, alpha third: alpha", {{{kBeta}}, {{'-'}}, {{'a', 'o', kAlpha}}}, 2, kAlpha},
      {"alpha fourth: a", {{{'a', 'o', 'd', kAlpha}}, plus, {{kBeta}}}, 0, 'a'},
      {"a before a sign and b: a", {{{'a', kAlpha}}, plus, b}, 0, 'a'},
      {"a before a letter and beta: a", {{{'a', kAlpha}}, n, {{kBeta}}}, 0, 'a'},
      {"a 9 little taller than wide before b: a", {{{'9', 'a'}, 1, {}, 30, 37}, b}, 0, 'a'},
      {"five quarters as tall: 9", {{{'9', 'a'}, 1, {}, 30, 38}, b}, 0, '9'},
      {"ending at its bottom right: a", {{{'9', 'a'}, 1, {}, 30, 36}, plus}, 0, 'a', endsAt(0, 23, 27)},
      {"ending left of the last quarter: 9", {{{'9', 'a'}, 1, {}, 30, 36}, plus}, 0, '9', endsAt(0, 22, 27)},
      {"ending above the lowest quarter: 9", {{{'9', 'a'}, 1, {}, 30, 36}, plus}, 0, '9', endsAt(0, 23, 26)},
      {"G with a second before c: a", {{{'G', 'a'}, 2}, {{'c'}}}, 0, 'a'},
      {"G with a third before c: a", {{{'G', 'o', 'a'}, 2}, {{'c'}}}, 0, 'a'},
      {"G with a fourth: G", {{{'G', 'o', 'e', 'a'}, 2}, {{'c'}}}, 0, 'G'},
  };
  for (const Case& c : cases) run(c);
}

TEST(LetterRules, OperatorsAndBrackets) {
  const Sym a{{'a'}}, b{{'b'}}, plus{{'+'}}, three{{'3'}}, x{{'x'}};
  const Sym g{{'g', 'q', '9'}};
  const Case cases[] = {
      {"g ending on the right beside a digit of its height: 9", {three, g}, 1, '9', endsAt(1, 50, 20)},
      {"ending left of its middle: g", {three, g}, 1, 'g', endsAt(1, 49, 20)},
      {"a digit overlapping it by 0.775: 9", {g, {{'3'}, 1, {}, 30, 40, 9}}, 0, '9', endsAt(0, 20, 20)},
      {"by 0.75: g", {g, {{'3'}, 1, {}, 30, 40, 10}}, 0, 'g', endsAt(0, 20, 20)},
      {"9 fourth: 9", {three, {{'g', 'q', 'y', '9'}}}, 1, '9', endsAt(1, 50, 20)},
      {"9 fifth: g", {three, {{'g', 'q', 'y', 'j', '9'}}}, 1, 'g', endsAt(1, 50, 20)},
      {"beside a plus sign within its height: 9", {g, {{'+'}, 1, {}, 30, 20, 10}}, 0, '9', endsAt(0, 20, 20)},
      {"after a decimal point at the baseline: 9", {{{'.'}, 1, {}, 5, 5, 30}, g}, 1, '9', endsAt(1, 30, 20)},
      {"after a point at its lowest tenth: g", {{{'.'}, 1, {}, 5, 5, 34}, g}, 1, 'g', endsAt(1, 30, 20)},
      {"t with f close before ( and x: f", {{{'t', 'f'}, 1, {1000, 1499}}, {{'('}}, x}, 0, 'f'},
      {"f at 1.5 times the score: t", {{{'t', 'f'}, 1, {1000, 1500}}, {{'('}}, x}, 0, 't'},
      {"a digit with f fourth before ( and x: f", {{{'1', 'l', 't', 'i', 'f'}}, {{'('}}, x}, 0, 'f'},
      {"f before ( and the times sign: x", {{{'f'}}, {{'('}}, {{kTimes, 'x'}}}, 2, 'x'},
      {"a plus sign before ( and x: stays", {{{'+', 'f'}}, {{'('}}, x}, 0, '+'},
      {"before ( and y: t", {{{'t', 'f'}, 1, {1000, 1100}}, {{'('}}, {{'y'}}}, 0, 't'},
      {"f, a 1, x, a 1 with ) second: (", {{{'f'}}, {{'1'}}, x, {{'1', ')'}}}, 1, '('},
      {"and )", {{{'f'}}, {{'1'}}, x, {{'1', ')'}}}, 3, ')'},
      {"without a closing look-alike: 1", {{{'f'}}, {{'1'}}, x, {{'1', 'l'}}}, 1, '1'},
      {"a symbol with ( second after f: (", {{{'f'}}, {{'t', '('}}, x, {{'l', ')'}}}, 1, '('},
      {"with ( third: (", {{{'f'}}, {{'t', 'l', '('}}, x, {{'l', ')'}}}, 1, '('},
      {"with ( fourth: it stays", {{{'f'}}, {{'t', 'l', 'j', '('}}, x, {{'l', ')'}}}, 1, 't'},
      {"t between letters, its bar across the middle of the stem: +", {a, {{'t', '+'}, 2}, b}, 1, '+', cross(10)},
      {"its bar in the upper quarter: t", {a, {{'t', '+'}, 2}, b}, 1, 't', cross(8)},
      {"a bar as steep as 1.1 times its width: t", {a, {{'t', '+'}, 2}, b}, 1, 't', cross(10, 33)},
      {"after i, n: t", {{{'i'}}, {{'n'}}, {{'t', '+'}, 2}, b}, 2, 't', cross(10)},
      {"before a, n: t", {b, {{'t', '+'}, 2}, a, {{'n'}}}, 1, 't', cross(10)},
      {"after +: t", {plus, {{'t', '+'}, 2}, b}, 1, 't', cross(10)},
      {"t with the division sign before +, its bar across the middle: +", {a, {{'t', kDivide, '+'}, 2}, b}, 1, '+',
       cross(10)},
      {"f so: +", {three, {{'f', kDivide, '+'}, 2}, x}, 1, '+', cross(10)},
      {"its bar in the upper quarter: t", {a, {{'t', kDivide, '+'}, 2}, b}, 1, 't', cross(8)},
      {"another sign before +: t", {a, {{'t', '=', '+'}, 2}, b}, 1, 't', cross(10)},
      {"+ fourth behind the division sign: t", {a, {{'t', kDivide, 'f', '+'}, 2}, b}, 1, 't', cross(10)},
      {"after + with the division sign second: t", {plus, {{'t', kDivide, '+'}, 2}, b}, 1, 't', cross(10)},
      {"two strokes read as the division sign, + second, bar across the middle: +", {a, {{kDivide, '+'}, 2}, b}, 1,
       '+', cross(10)},
      {"+ third, after a plus sign: +", {plus, {{kDivide, 't', '+'}, 2}, b}, 1, '+', cross(10)},
      {"+ fourth: the division sign", {a, {{kDivide, 't', 'f', '+'}, 2}, b}, 1, kDivide, cross(10)},
      {"its bar in the upper quarter: the division sign", {a, {{kDivide, '+'}, 2}, b}, 1, kDivide, cross(8)},
      {"three strokes: the division sign", {a, {{kDivide, '+'}, 3}, b}, 1, kDivide},
      {"T with its bar inside the stem's height: +", {three, {{'T', '+'}, 2}, b}, 1, '+', cross(1)},
      {"its bar on top of the stem: T", {three, {{'T', '+'}, 2}, b}, 1, 'T', cross(0)},
      {"+ third: T", {three, {{'T', 'I', '+'}, 2}, b}, 1, '+', cross(1)},
      {"+ fourth: T", {three, {{'T', 'I', 'J', '+'}, 2}, b}, 1, 'T', cross(1)},
  };
  for (const Case& c : cases) run(c);
}

// Rules that change a symbol's list or scores and not the code it shows.
struct ListCase {
  const char* name;
  std::vector<Sym> row;
  std::function<void(Row&)> ink;
  std::vector<Code> codes;  // symbol 1 afterwards
  uint16_t score0;
};

void runList(const ListCase& c) {
  SCOPED_TRACE(c.name);
  Row r(c.row);
  if (c.ink) c.ink(r);
  r.refine();
  const HMC_SEG_SYMBOL& s = r.s.symbol(r.ids[1]);
  ASSERT_EQ(s.candidateCount, static_cast<int16_t>(c.codes.size()));
  for (size_t k = 0; k < c.codes.size(); ++k) EXPECT_EQ(s.codes[k], c.codes[k]);
  EXPECT_EQ(r.s.node(r.ids[1]).code, static_cast<int16_t>(c.codes[0]));
  EXPECT_EQ(s.scores[0], c.score0);
}

TEST(LetterRules, ScoresAndListsByContext) {
  const Sym a{{'a'}}, plus{{'+'}}, eq{{'='}};
  const Sym bang{{'1', '!'}, 2, {1000, 1199}, 10, 40};
  // A sigma whose single stroke starts at its top and ends dx, dy away (its box is 30 x 40).
  auto sigmaEnds = [](int dx, int dy) {
    return [=](Row& r) {
      HMC_STROKE& st = r.stroke(1, 0);
      st.firstX = 55;
      st.firstY = 0;
      st.lastX = static_cast<int16_t>(55 + dx);
      st.lastY = static_cast<int16_t>(dy);
    };
  };
  const Sym sigma{{kSigma, '0'}, 1, {1000, 1401}};
  const ListCase cases[] = {
      {"a closing sigma: half its lead", {plus, sigma}, sigmaEnds(4, 6), {kSigma, '0'}, 1200},
      {"ending just too far: kept", {plus, sigma}, sigmaEnds(5, 6), {kSigma, '0'}, 1000},
      {"a large point between operators: . goes", {plus, {{'.', 'o'}, 1, {}, 14, 14}, eq}, nullptr, {'o'}, 1100},
      {"and the bullet too", {plus, {{'.', kBullet, 'o'}, 1, {}, 14, 14}, eq}, nullptr, {'o'}, 1200},
      {"a third of the character height: kept", {plus, {{'.', 'o'}, 1, {}, 13, 13}, eq}, nullptr, {'.', 'o'}, 1000},
      {"beside a letter twice its height: kept", {{{'a'}, 1, {}, 30, 28}, {{'.', 'o'}, 1, {}, 14, 14}, eq}, nullptr,
       {'.', 'o'}, 1000},
      {"beside a taller letter: . goes", {{{'a'}, 1, {}, 30, 29}, {{'.', 'o'}, 1, {}, 14, 14}, eq}, nullptr, {'o'}, 1100},
      {"low between digits, its top at their middle: the decimal point, kept",
       {{{'5'}}, {{'.', 'o'}, 1, {}, 14, 14, 19}, {{'3'}}}, nullptr, {'.', 'o'}, 1000},
      {"its top a unit above their middle: . goes", {{{'5'}}, {{'.', 'o'}, 1, {}, 14, 14, 18}, {{'3'}}}, nullptr, {'o'},
       1100},
      {"two strokes there: . goes", {{{'5'}}, {{'.', 'o'}, 2, {}, 14, 14, 19}, {{'3'}}}, nullptr, {'o'}, 1100},
      {"low after a letter, before a digit: . goes", {{{'a'}}, {{'.', 'o'}, 1, {}, 14, 14, 19}, {{'3'}}}, nullptr, {'o'},
       1100},
      {"/ with , second after a letter, the next symbol lower: its score drawn closer",
       {a, {{'/', ','}, 1, {1000, 1300}}, {{'b'}, 1, {}, 30, 40, 10}}, nullptr, {'/', ','}, 999},
      {"the next symbol on its level: kept", {a, {{'/', ','}, 1, {1000, 1300}}, {{'b'}}}, nullptr, {'/', ','}, 1000},
      {"after +: kept", {plus, {{'/', ','}, 1, {1000, 1300}}, {{'b'}, 1, {}, 30, 40, 10}}, nullptr, {'/', ','}, 1000},
      {"! promoted close to its second: its score at 0.7 of that", {{{'n'}}, bang}, twoStrokes(1, 0, 25, 33, 39),
       {'!', '1'}, 839},
      {"! far ahead already: its score kept", {{{'n'}}, {{'!', '1'}, 2, {1000, 1200}, 10, 40}},
       twoStrokes(1, 0, 25, 33, 39), {'!', '1'}, 1000},
  };
  for (const ListCase& c : cases) runList(c);
}

TEST(LetterRules, CapitalAfterSineOrCosine) {
  const Sym word{{kSin}, 3, {}, 60, 40};
  const Case cases[] = {
      {"c as tall as nine tenths of sin, close after it: C", {word, {{'c', 'C'}, 1, {}, 30, 36}}, 1, 'C'},
      {"a little shorter: c", {word, {{'c', 'C'}, 1, {}, 30, 35}}, 1, 'c'},
      {"a gap less than its height: S", {{{kSin}, 3, {}, 60, 40, 0, 35}, {{'s', 'S'}, 1, {}, 30, 36}}, 1, 'S'},
      {"a gap of its height: s", {{{kSin}, 3, {}, 60, 40, 0, 36}, {{'s', 'S'}, 1, {}, 30, 36}}, 1, 's'},
      {"after cos: C", {{{0x4E02}, 3, {}, 60, 40}, {{'c', 'C'}, 1, {}, 30, 40}}, 1, 'C'},
      {"after tan: c", {{{0x4E03}, 3, {}, 60, 40}, {{'c', 'C'}, 1, {}, 30, 40}}, 1, 'c'},
      {"with a small letter of its height in the chain: c",
       {word, {{'c', 'C'}, 1, {}, 30, 40}, {{'+'}}, {{'a'}, 1, {}, 30, 40}}, 1, 'c'},
  };
  for (const Case& c : cases) run(c);
}

TEST(LetterRules, QBecomesNine) {
  const Sym q{{'q', '9'}}, eq{{'='}}, five{{'5'}};
  const Case cases[] = {
      {"q ending at its bottom before =: 9", {q, eq, five}, 0, '9', endsAt(0, 15, 37)},
      {"its stroke ending three units up: q", {q, eq, five}, 0, 'q', endsAt(0, 15, 36)},
      {"a p in the hypothesis: q", {q, eq, {{'p'}}}, 0, 'q', endsAt(0, 15, 39)},
      {"after a letter: q", {{{'a'}}, q, eq, five}, 1, 'q', endsAt(1, 50, 39)},
      {"before ( and a letter: q", {q, {{'('}}, {{'x'}}}, 0, 'q', endsAt(0, 15, 39)},
      {"before ( and a digit: 9", {q, {{'('}}, five}, 0, '9', endsAt(0, 15, 39)},
  };
  for (const Case& c : cases) run(c);
}

// Node rule 12: the perpendicular sign with 1 listed close behind is the 1 beside a digit, and so is a
// comma after an operator sign with 1 among its first candidates, not above the sign's top. The sign
// is two strokes scored well ahead of the 1, so that no removal of the sign decides the case.
TEST(LetterRules, OneFromPerpendicularOrComma) {
  const Sym two{{'2'}}, three{{'3'}}, a{{'a'}}, b{{'b'}}, plus{{'+'}, 1, {}, 30, 20, 10}, open{{'('}}, close{{')'}};
  const auto perp = [](std::vector<Code> codes) { return Sym{codes, 2, {1000, 1300, 1400}}; };
  const auto comma = [](std::vector<Code> codes, int top) { return Sym{codes, 1, {}, 10, 20, top}; };
  const Case cases[] = {
      {"between digits, 1 second: 1", {two, perp({kPerpendicular, '1'}), three}, 1, '1'},
      {"after a digit, 1 third: 1", {close, two, perp({kPerpendicular, 'T', '1'}), b}, 2, '1'},
      {"before a digit: 1", {open, perp({kPerpendicular, '1'}), three}, 1, '1'},
      {"1 fourth: the sign stays", {two, perp({kPerpendicular, 'T', 'L', '1'}), three}, 1, kPerpendicular},
      {"between letters: the sign stays", {a, perp({kPerpendicular, '1'}), b}, 1, kPerpendicular},
      {"a comma after a plus sign, its top level with the sign's: 1", {two, plus, comma({',', '1'}, 10), three}, 2, '1'},
      {"1 fifth: 1", {two, plus, comma({',', '.', ')', 'J', '1'}, 15), three}, 2, '1'},
      {"1 sixth: the comma stays", {two, plus, comma({',', '.', ')', 'J', '/', '1'}, 15), three}, 2, ','},
      {"its top above the sign's: the comma stays", {two, plus, comma({',', '1'}, 9), three}, 2, ','},
      {"after a letter: the comma stays", {two, a, comma({',', '1'}, 20), three}, 2, ','},
  };
  for (const Case& c : cases) run(c);
}

// The cost tool measures a rule again only where it acted: a row counts an act exactly when it
// changed the tree or the lists, and one turned off neither acts nor counts.
TEST(LetterRules, AnAddedRuleCountsTheRunsItChangedSomethingIn) {
  const int rule = hmc_refine::addedRuleIndex("equalsNotZ");
  ASSERT_GE(rule, 0);
  const Sym y{{'y'}}, n{{'n'}};
  const auto wide = [](int w) { return Sym{{'z', '=', 'Z', '2', 'I'}, 1, {}, w, 40}; };
  struct Case {
    const char* name;
    int width;
    bool on;
    long acts;
    Code top;
  } cases[] = {
      {"acting: counted", 73, true, 1, '='},
      {"not acting: not counted", 72, true, 0, 'z'},
      {"turned off: neither acts nor counts", 73, false, 0, 'z'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Row r({y, wide(c.width), n});
    hmc_refine::setAddedRuleOn(rule, c.on);
    hmc_refine::clearAddedRuleActs();
    hmc_refine::setAddedRuleCounting(true);
    r.refine();
    hmc_refine::setAddedRuleCounting(false);
    hmc_refine::setAddedRuleOn(rule, true);
    EXPECT_EQ(hmc_refine::addedRuleActs(rule), c.acts);
    EXPECT_EQ(r.s.symbol(r.ids[1]).codes[0], c.top);
  }
}

// The added rules run after the specified ones of their pass. In the node pass rule 9 reads a z with
// 2 listed beside a digit of its height as 2 before the added rule for an equals sign written in one
// stroke is asked; at a chain's end the last rule reads q as 9 before the added rules look at the
// chain, so that the O after it stands in a number.
TEST(LetterRules, AddedRulesRunAfterTheSpecifiedOnes) {
  const Sym three{{'3'}, 1, {}, 30, 30}, five{{'5'}}, plus{{'+'}};
  const Case cases[] = {
      {"a wide one-stroke z with 2 and = listed after a digit: 2 (rule 9)",
       {three, {{'z', '2', '='}, 1, {1000, 1100, 1200}, 60, 30}, three}, 1, '2'},
      {"a wide one-stroke 2 with z second between letters: z (rule 9 swaps them)",
       {{{'y'}}, {{'2', 'z', '1', '=', '7'}, 1, {}, 120, 40}, {{'n'}}}, 1, 'z'},
      {"q read as 9 before the O after it is weighed: 0",
       {five, plus, {{'q', '9'}}, {{'O', 'o', '0'}, 1, {100, 100, 100}}}, 3, '0', endsAt(2, 85, 39)},
  };
  for (const Case& c : cases) run(c);
}

TEST(LetterRules, PerpendicularSignRemoved) {
  struct PCase {
    const char* name;
    Code before, after;
    std::vector<Code> codes;
    int strokes;
    std::vector<uint16_t> scores;
    std::vector<Code> want;
  };
  const PCase cases[] = {
      {"ranked second between digits: dropped", '2', '3', {'+', kPerpendicular, '-'}, 1, {}, {'+', '-'}},
      {"between letters: kept", 'a', 'b', {'+', kPerpendicular, '-'}, 1, {}, {'+', kPerpendicular, '-'}},
      // Brackets around the sign: no digit beside it (node rule 12 would take the 1 first) and an
      // operand on each side (the chain's end rules would).
      {"on top, one stroke: dropped", ')', '(', {kPerpendicular, '1'}, 1, {}, {'1'}},
      {"on top, two strokes, second 1.2 times the first: kept", ')', '(', {kPerpendicular, '1'}, 2, {1000, 1200},
       {kPerpendicular, '1'}},
      {"on top, two strokes, a closer second: dropped", ')', '(', {kPerpendicular, '1'}, 2, {1000, 1199}, {'1'}},
  };
  for (const PCase& c : cases) {
    SCOPED_TRACE(c.name);
    Row r({{{c.before}}, {c.codes, c.strokes, c.scores}, {{c.after}}});
    r.refine();
    const HMC_SEG_SYMBOL& s = r.s.symbol(r.ids[1]);
    ASSERT_EQ(s.candidateCount, static_cast<int16_t>(c.want.size()));
    for (size_t k = 0; k < c.want.size(); ++k) EXPECT_EQ(s.codes[k], c.want[k]);
    EXPECT_EQ(s.codes[c.want.size()], 0);
    EXPECT_EQ(r.s.node(r.ids[1]).code, static_cast<int16_t>(c.want[0]));
  }
}

}  // namespace

namespace {

HMC_RECT rect(int left, int right, int top, int bottom) {
  return {static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(top),
          static_cast<int16_t>(bottom)};
}

// A fraction a over b whose bar lies at 49 .. 50, then a symbol and a d on its line, refined.
struct FractionThenSymbol {
  TreeScene s;
  int bar, b, after, d;
  FractionThenSymbol(HMC_RECT denominator, Code code, int top, int bottom) {
    bar = s.add({'-'}, rect(0, 60, 49, 50));
    const int a = s.add({'a'}, rect(10, 40, 5, 44));
    b = s.add({'b'}, denominator);
    after = s.add({code}, rect(65, 95, top, bottom));
    d = s.add({'d'}, rect(100, 130, 30, 69));
    s.baseline({bar, after, d});
    s.node(bar).upper = static_cast<int16_t>(a);
    s.node(bar).lower = static_cast<int16_t>(b);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(bar), s.hyp.get(), s.tree->boxes, &s.ink);
  }
};

// A symbol after a fraction that reaches down beside its denominator (a tall equals sign) goes under
// the bar only when its middle is nearer the denominator's row than the bar.
TEST(LetterRules, ASignAfterAFractionStaysBesideIt) {
  struct Place {
    const char* name;
    int top, bottom;
    bool on, moves;
  };
  // The bar lies at 49 .. 50, the denominator's b at 55 .. 94 (its middle 74.5).
  const Place cases[] = {
      {"a tall sign, its top within a quarter of its height above the bar, its middle by the bar: stays", 41, 80, true,
       false},
      {"the same with the rule off: into the denominator", 41, 80, false, true},
      {"on the denominator's row: into the denominator", 53, 92, true, true},
  };
  const int rule = hmc_refine::addedRuleIndex("signAfterAFractionStaysOut");
  ASSERT_GE(rule, 0);
  for (const Place& c : cases) {
    SCOPED_TRACE(c.name);
    hmc_refine::setAddedRuleOn(rule, c.on);
    FractionThenSymbol f(rect(10, 40, 55, 94), '=', c.top, c.bottom);
    hmc_refine::setAddedRuleOn(rule, true);
    EXPECT_EQ(f.s.node(f.bar).next, c.moves ? f.d : f.after);
    EXPECT_EQ(f.s.node(f.b).next, c.moves ? f.after : -1);
  }
}

TEST(LetterRules, SymbolAfterABarOrRadicalMovesUnderIt) {
  // The top of the symbol after the bar or radical, and whether it moves under it.
  struct Place {
    const char* name;
    int top;
    bool moves;
  };
  // The bar lies at 49 .. 50, the denominator's b just under it (51 .. 80), the symbol after it is
  // 40 high.
  const Place bars[] = {
      {"its top a quarter of its height above the bar: into the denominator", 40, true},
      {"one unit higher: it stays after the fraction", 39, false},
  };
  for (const Place& c : bars) {
    SCOPED_TRACE(c.name);
    FractionThenSymbol f(rect(10, 40, 51, 80), 'c', c.top, c.top + 39);
    EXPECT_EQ(f.s.node(f.bar).next, c.moves ? f.d : f.after);
    EXPECT_EQ(f.s.node(f.b).next, c.moves ? f.after : -1);
    EXPECT_EQ(f.s.node(f.after).next, c.moves ? -1 : f.d);
    EXPECT_EQ(f.s.symbol(f.after).codes[0], 'c');
  }
  // The radical spans 0 .. 49, the ")" after it is 40 high.
  const Place roots[] = {
      {"a closing bracket inside the radical's box: into the radicand", 9, true},
      {"overlapping it by 0.8 of its height: it stays", 18, false},
  };
  for (const Place& c : roots) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int root = s.add({0x221A}, rect(0, 100, 0, 49));
    const int open = s.add({'('}, rect(20, 30, 8, 47));
    const int x = s.add({'x'}, rect(35, 60, 15, 45));
    const int close = s.add({')'}, rect(90, 100, c.top, c.top + 39));
    s.baseline({open, x});
    s.baseline({root, close});
    s.node(root).lower = static_cast<int16_t>(open);
    hmcRefineTree(s.tree->nodes, static_cast<int16_t>(root), s.hyp.get(), s.tree->boxes, &s.ink);
    EXPECT_EQ(s.node(x).next, c.moves ? close : -1);
    EXPECT_EQ(s.node(root).next, c.moves ? -1 : close);
  }
}

}  // namespace

// Union, intersection and inclusion join sets, membership takes one on its right: an upright stroke
// or a ring there is the capital I or O.
TEST(LetterRules, CapitalWhereASetStands) {
  constexpr Code kUnion = 0x222A, kSubset = 0x2282, kElement = 0x2208;
  const Sym a{{'A'}}, x{{'x'}}, five{{'5'}}, plus{{'+'}}, cup{{kUnion}}, cap{{kIntersection}}, subset{{kSubset}},
      in{{kElement}}, n{{'N'}};
  const Sym one{{'1', 'I', 'l'}, 1, {}, 8, 40}, ring{{'0', 'o', 'O'}}, bar{{'|', 'I', '1'}, 1, {}, 8, 40};
  const std::vector<Code> oneKept{'1', 'I', 'l'};
  const ListAt cases[] = {
      {"after a union sign: I", {a, cup, one}, 2, {'I'}},
      {"before an inclusion sign: I", {one, subset, a}, 0, {'I'}},
      {"right of a membership sign: I", {x, in, one}, 2, {'I'}},
      {"left of a membership sign, an element: stays", {one, in, a}, 0, oneKept},
      {"a ring after an intersection sign: O", {a, cap, ring}, 2, {'O'}},
      {"beside a digit, inside a number: stays", {a, cup, one, five}, 2, oneKept},
      {"a number on the sign's other side: stays", {five, cup, one}, 2, oneKept},
      {"and before the sign", {one, cup, five}, 0, oneKept},
      {"a letter on its other side (a number set's stroke): stays", {a, cup, one, n}, 2, oneKept},
      {"I not listed: stays", {a, cup, {{'1', '7'}}}, 2, {'1', '7'}},
      {"a lone bar: I", {a, cup, bar, plus, five}, 2, {'I'}},
      {"a bar closing an absolute value: stays", {bar, x, cup, bar}, 3, {'|', 'I', '1'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// A ring read as 0 outside a number, under three quarters of the digits' height (40) or, without
// digits, of the full-height symbols', is the small o.
TEST(LetterRules, SmallOForAZeroBelowTheDigits) {
  const Sym five{{'5'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14}, c{{'c'}, 1, {}, 30, 25, 15},
      x{{'x'}, 1, {}, 30, 25, 15}, m{{'M'}, 1, {}, 40, 56, -16};
  const auto zero = [](int h) { return Sym{{'0', 'o', 'O'}, 1, {}, 30, h, 40 - h}; };
  const std::vector<Code> kept{'0', 'o', 'O'};
  const ListAt cases[] = {
      {"between signs, 29 high: o", {five, plus, zero(29), plus, five}, 2, {'o', 'O'}},
      {"30 high: stays", {five, plus, zero(30), plus, five}, 2, kept},
      {"raised off the line, as the ring operator: stays", {five, plus, {{'0', 'o', 'O'}, 1, {}, 30, 20, 10}, plus, five},
       2, kept},
      {"measured against the digits, not a taller capital: stays", {m, plus, five, plus, zero(32)}, 4, kept},
      {"against the lower middle of two digits: stays",
       {five, plus, {{'1'}, 1, {}, 8, 56, -16}, plus, zero(32)}, 4, kept},
      {"against a capital without digits: o", {m, plus, x, plus, zero(29)}, 4, {'o', 'O'}},
      {"after a comparison: stays", {m, plus, x, equals, zero(29)}, 4, kept},
      {"after a digit: stays", {five, zero(25), plus, five}, 1, kept},
      {"beside a letter: stays", {five, plus, c, zero(25), plus}, 3, kept},
      {"nothing of full height in its chain: stays", {x, equals, zero(20)}, 2, kept},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// An upright stroke read as the bar beside a digit (40 high) and level with it is the 1.
TEST(LetterRules, OneForABarLevelWithADigit) {
  const Sym five{{'5'}}, x{{'x'}, 1, {}, 30, 25, 15};
  const auto bar = [](int h, int top) { return Sym{{'|', 'I', 'l', '1'}, 1, {}, 8, h, top}; };
  const std::vector<Code> kept{'|', 'I', 'l', '1'}, one{'1', 'I', 'l'};
  const ListAt cases[] = {
      {"after a digit, before a letter: 1", {five, bar(40, 0), x}, 1, one},
      {"before a digit, after a letter: 1", {x, bar(40, 0), five}, 1, one},
      {"1.25 times the digit, top and foot within a fifth: 1", {five, bar(50, -5), x}, 1, one},
      {"taller than 1.25 times: stays", {five, bar(51, -5), x}, 1, kept},
      {"its foot more than a fifth below the digit's: stays", {five, bar(49, 0), x}, 1, kept},
      {"its top more than a fifth above the digit's: stays", {five, bar(49, -9), x}, 1, kept},
      {"reaching above and below the digit it fences: stays", {bar(56, -8), five, bar(56, -8), x}, 0, kept},
      {"a pair both level with the digit between them (191): 1", {bar(40, 0), five, bar(40, 0), x}, 0, one},
      {"and its partner", {bar(40, 0), five, bar(40, 0), x}, 2, one},
      {"its partner beside a letter, as a fence is: stays", {bar(40, 0), five, x, bar(40, 0)}, 0, kept},
      {"beside capitals only: stays", {{{'A'}}, bar(40, 0), {{'B'}}}, 1, kept},
      {"without 1 among its candidates: stays", {five, {{'|', 'I', 'l'}, 1, {}, 8, 40}, x}, 1, {'|', 'I', 'l'}},
  };
  for (const ListAt& c : cases) runListAt(c);
}

// In a formula of numbers alone, a capital S, B, G or Z with its digit among its first three
// candidates is the digit; a letter or word elsewhere, a small s and a digit listed further down
// leave it. The S among small letters has a rule of its own (FiveForACapitalSAmongSmallLetters),
// off here.
TEST(LetterRules, DigitForALetterAmongNumbersAlone) {
  const RuleOff amongSmall("fiveAmongSmallLetters");
  const Sym two{{'2'}}, four{{'4'}}, minus{{'-'}, 1, {}, 30, 4, 18}, equals{{'='}, 2, {}, 30, 12, 14};
  const Sym capS{{'S', '5', '3'}}, x{{'x'}, 1, {}, 30, 25, 15}, ln{{0x4E22}, 2, {}, 40, 40};
  const ListAt cases[] = {
      {"2-4=S, 5 second: 5, S goes", {two, minus, four, equals, capS}, 4, {'5', '3'}},
      {"5 third: 5", {two, minus, four, equals, {{'S', '3', '5'}}}, 4, {'5', '3'}},
      {"5 fourth: stays", {two, minus, four, equals, {{'S', '3', '8', '5'}}}, 4, {'S', '3', '8', '5'}},
      {"B with 8 second: 8", {{{'B', '8'}}, minus, four, equals, two}, 0, {'8'}},
      {"G with 6 second: 6", {two, minus, {{'G', '6', 'C'}}, equals, four}, 2, {'6', 'C'}},
      {"Z with 2 second: 2", {{{'Z', '2', '7'}}, minus, four, equals, four}, 0, {'2', '7'}},
      {"a small z: stays", {four, minus, {{'z', '2'}, 1, {}, 30, 25, 15}, equals, four}, 2, {'z', '2'}},
      {"two capitals among numbers: the first a digit", {capS, minus, four, equals, {{'B', '8'}}}, 0, {'5', '3'}},
      {"and the second", {capS, minus, four, equals, {{'B', '8'}}}, 4, {'8'}},
      {"a letter elsewhere in the formula: stays", {x, minus, four, equals, capS}, 4, {'S', '5', '3'}},
      {"a function word: stays", {ln, capS, equals, two}, 1, {'S', '5', '3'}},
      {"a small s: stays", {two, minus, {{'s', '5'}, 1, {}, 30, 25, 15}, equals, four}, 2, {'s', '5'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("digitAmongNumbersOnly", {"turned off: S", {two, minus, four, equals, capS}, 4, {'S', '5', '3'}});
}

// An x with no script after a digit or closing bracket and before a digit, or between two powers, is
// the times sign (put at the head of its list, which keeps its length); beside a letter, raised
// itself, or a two-stroke x with the times sign listed (the node pass's times rules decide it), it
// stays.
TEST(LetterRules, TimesSignForAnXBetweenFactors) {
  const Sym two{{'2'}}, three{{'3'}}, four{{'4'}}, close{{')'}}, a{{'a'}}, y{{'y'}}, m{{'m'}}, b{{'b'}};
  const Sym x{{'x'}, 1, {}, 30, 25, 15}, capX{{'X', 'x'}, 2, kClearX};
  // Symbols 0 and 3 carry the symbol after each as its exponent: 3^{m} x 3^{b}.
  const auto powers = [](Row& r) {
    const auto at = [&r](int j) { return static_cast<int16_t>(r.ids[static_cast<size_t>(j)]); };
    r.s.node(at(0)).upper = at(1);
    r.s.node(at(0)).next = at(2);
    r.s.node(at(1)).next = -1;
    r.s.node(at(3)).upper = at(4);
    r.s.node(at(3)).next = -1;
  };
  const ListAt cases[] = {
      {"(7+2)x10, one stroke: times", {close, x, {{'1'}}, {{'0'}}}, 1, {kTimes}},
      {"4 X 2: times", {four, capX, two}, 1, {kTimes, 'X'}},
      {"chi between digits: stays", {four, {{kChi, 'x'}}, two}, 1, {kChi, 'x'}},
      {"after a letter: stays", {a, x, two}, 1, {'x'}},
      {"before a letter: stays", {four, x, y}, 1, {'x'}},
      {"raised itself: stays", {four, x, two, three}, 1, {'x'}, raiseThird},
      {"between two powers: times", {three, m, x, three, b}, 2, {kTimes}, powers},
      {"one stroke, times listed behind the x: brought up", {four, {{'x', kTimes}}, two}, 1, {kTimes, 'x'}},
      {"two strokes, times listed: left to the times rules", {four, {{'x', kTimes}, 2, {}, 30, 25, 15}, two}, 1,
       {'x', kTimes}},
      {"a power before, a bare digit after, no number before it: stays", {three, m, x, four}, 2, {'x'},
       [](Row& r) {
         r.s.node(r.ids[0]).upper = static_cast<int16_t>(r.ids[1]);
         r.s.node(r.ids[0]).next = static_cast<int16_t>(r.ids[2]);
         r.s.node(r.ids[1]).next = -1;
       }},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("timesBetweenFactors", {"turned off: x", {four, capX, two}, 1, {'X', 'x'}});
}

// A slashed zero read as the empty set (or phi) with the 0 listed is the 0 inside a number, and alone
// after "=" when the left side computes a number and the formula names no set.
TEST(LetterRules, ZeroForAnEmptySetWhereANumberStands) {
  constexpr Code kEmptySet = 0x2205, kCapitalPhi = 0x3A6, kUnion = 0x222A;
  const Sym x{{'x'}, 1, {}, 30, 25, 15}, y{{'y'}}, one{{'1'}}, two{{'2'}}, plus{{'+'}}, close{{')'}},
      equals{{'='}, 2, {}, 30, 12, 14}, point{{'.'}, 1, {}, 6, 6, 34}, capA{{'A'}}, bar{{'-'}, 1, {}, 60, 4};
  const Sym empty{{kEmptySet, kCapitalPhi, '0'}};
  const std::vector<Code> zero{'0'}, kept{kEmptySet, kCapitalPhi, '0'};
  // The bar is a fraction over the two symbols after it, then goes on with the equals sign.
  const auto fraction = holdsTheNextTwo(&HMC_TREE_NODE::upper);
  const ListAt cases[] = {
      {"x+2=, at the chain's end: 0", {x, plus, two, equals, empty}, 4, zero},
      {"after a closing bracket's side: 0", {x, close, equals, empty}, 3, zero},
      {"phi so: 0", {x, plus, two, equals, {{kCapitalPhi, kEmptySet, '0'}}}, 4, zero},
      {"after a digit, as in 10: 0", {x, equals, one, empty}, 3, zero},
      {"before a decimal point: 0", {x, equals, empty, point, two}, 2, zero},
      {"0 fourth: stays", {x, plus, two, equals, {{kEmptySet, kCapitalPhi, 'o', '0'}}}, 4,
       {kEmptySet, kCapitalPhi, 'o', '0'}},
      {"nothing computed on the left: stays", {x, equals, empty}, 2, kept},
      {"a fraction on the left: stays", {bar, one, two, equals, empty}, 4, kept, fraction},
      {"a capital in the formula: stays", {capA, plus, x, equals, empty}, 4, kept},
      {"a set sign in the formula: stays", {x, plus, y, {{kUnion}}, y, equals, empty}, 6, kept},
      {"not at the chain's end: stays", {x, plus, two, equals, empty, plus, y}, 4, kept},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("zeroNotEmptySet", {"turned off: stays", {x, plus, two, equals, empty}, 4, kept});
}

// A capital S with the 5 listed is the 5 in a formula with no other capital and no set sign, unless
// it heads the formula before "=" or stands alone.
TEST(LetterRules, FiveForACapitalSAmongSmallLetters) {
  const Sym x{{'x'}, 1, {}, 30, 25, 15}, two{{'2'}}, plus{{'+'}}, minus{{'-'}, 1, {}, 30, 4, 18},
      equals{{'='}, 2, {}, 30, 12, 14}, capS{{'S', '5', '3'}};
  const std::vector<Code> five{'5', '3'}, kept{'S', '5', '3'};
  const ListAt cases[] = {
      {"x-S: 5", {x, minus, capS}, 2, five},
      {"Sx+2, heading the formula without =: 5", {capS, x, plus, two}, 0, five},
      {"x+S=2: 5", {x, plus, capS, equals, two}, 2, five},
      {"S=x+2, a name defined: stays", {capS, equals, x, plus, two}, 0, kept},
      {"another capital: stays", {{{'A'}}, plus, x, minus, capS}, 4, kept},
      {"a Greek capital: stays", {{{0x3A9}}, plus, x, minus, capS}, 4, kept},
      {"a set sign: stays", {x, {{0x222A}}, capS}, 2, kept},
      {"5 fourth: stays", {x, minus, {{'S', '8', '3', '5'}}}, 2, {'S', '8', '3', '5'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("fiveAmongSmallLetters", {"turned off: stays", {x, minus, capS}, 2, kept});
}

// A radical's degree of one symbol read as a letter shaped like a digit, with the digit listed, is
// the digit; the n, a degree with its own script, and a degree without the digit listed stay.
TEST(LetterRules, DigitForARadicalsDegree) {
  constexpr Code kRadical = 0x221A;
  const Sym radical{{kRadical}, 1, {}, 60, 50, -5}, seven{{'7'}}, equals{{'='}, 2, {}, 30, 12, 14};
  const auto degree = [](std::vector<Code> codes) { return Sym{codes, 1, {}, 14, 16, -10}; };
  // Symbol 1 is the radical's degree and symbol 2 its radicand; the row goes on with symbol 3.
  const auto rooted = holdsTheNextTwo(&HMC_TREE_NODE::degree);
  const ListAt cases[] = {
      {"s with 5 listed: 5", {radical, degree({'s', 'S', '5'}), seven, equals, seven}, 1, {'5', 'S'}, rooted},
      {"z with 2 listed last: 2", {radical, degree({'z', 'v', 'r', '2'}), seven, equals, seven}, 1, {'2', 'v', 'r'},
       rooted},
      {"n: stays", {radical, degree({'n', '4'}), seven, equals, seven}, 1, {'n', '4'}, rooted},
      {"r with n listed: n", {radical, degree({'r', 'i', 'v', 'n'}), seven, equals, seven}, 1, {'n', 'i', 'v'}, rooted},
      {"s without 5: stays", {radical, degree({'s', 'S'}), seven, equals, seven}, 1, {'s', 'S'}, rooted},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("digitDegreeOfARadical",
                 {"turned off: s", {radical, degree({'s', 'S', '5'}), seven, equals, seven}, 1, {'s', 'S', '5'},
                  rooted});
}

// A zero left open, read as a capital C with the 0 listed, is the 0 inside a number, alone after "="
// when the left side computes a number and no other capital or set sign is in the formula, and at the
// end of a limit's chain after "=" or an arrow.
TEST(LetterRules, ZeroForACapitalCWhereANumberStands) {
  constexpr Code kArrow = 0x2192;
  const Sym x{{'x'}, 1, {}, 30, 25, 15}, one{{'1'}}, two{{'2'}}, plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14},
      capC{{'C', '0', 'o'}}, sum{{0x2211}, 1, {}, 50, 60, -10};
  const std::vector<Code> zero{'0', 'o'}, kept{'C', '0', 'o'};
  // Symbols 1 to 3 are the sum's lower limit (n = C); the row goes on with symbol 4.
  const auto lowerLimit = [](Row& r) {
    const auto at = [&r](int j) { return static_cast<int16_t>(r.ids[static_cast<size_t>(j)]); };
    r.s.node(at(0)).lower = at(1);
    r.s.node(at(0)).next = at(4);
    r.s.node(at(3)).next = -1;
  };
  const ListAt cases[] = {
      {"after a digit, as in 10: 0", {x, equals, one, capC}, 3, zero},
      {"x+2=C: 0", {x, plus, two, equals, capC}, 4, zero},
      {"another capital in the formula: stays", {{{'A'}}, plus, two, equals, capC}, 4, kept},
      {"nothing computed on the left: stays", {x, equals, capC}, 2, kept},
      {"0 fourth: 0", {x, plus, two, equals, {{'C', 'G', 'E', '0'}}}, 4, {'0', 'G', 'E'}},
      {"a sum's limit n=C, with capitals elsewhere: 0", {sum, {{'n'}}, equals, capC, {{'A'}}}, 3, zero, lowerLimit},
      {"x to C as a limit: 0", {sum, x, {{kArrow}}, capC, x}, 3, zero, lowerLimit},
      {"the limit's chain going on: stays", {sum, x, {{kArrow}}, capC, x}, 3, kept,
       [](Row& r) {
         r.s.node(r.ids[0]).lower = static_cast<int16_t>(r.ids[1]);
         r.s.node(r.ids[0]).next = -1;
       }},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("zeroNotCapitalC", {"turned off: stays", {x, plus, two, equals, capC}, 4, kept});
}

// A 1 that post-processing forced over the classifier's digit keeps that digit right behind it with
// the same score: the digit comes back, but for the 7 and for a digit scored behind the 1.
TEST(LetterRules, DigitForAOneForcedOverIt) {
  const Sym x{{'x'}, 1, {}, 30, 25, 15}, plus{{'+'}};
  const auto one = [](Code second, uint16_t score) { return Sym{{'1', second, 'q'}, 1, {1500, score, 2400}}; };
  const ListAt cases[] = {
      {"the 9 tied behind it: 9", {x, plus, one('9', 1500)}, 2, {'9', 'q'}},
      {"the 3 tied behind it: 3", {x, plus, one('3', 1500)}, 2, {'3', 'q'}},
      {"the 9 scored behind it: stays", {x, plus, one('9', 1600)}, 2, {'1', '9', 'q'}},
      {"the 7 tied behind it: stays", {x, plus, one('7', 1500)}, 2, {'1', '7', 'q'}},
      {"a letter tied behind it: stays", {x, plus, one('l', 1500)}, 2, {'1', 'l', 'q'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("digitNotForcedOne", {"turned off: stays", {x, plus, one('9', 1500)}, 2, {'1', '9', 'q'}});
}

// A z raised alone over a letter, digit or bracket with the 2 in its list is the 2.
TEST(LetterRules, TwoForAZRaisedAlone) {
  const Sym r{{'r'}, 1, {}, 30, 25, 15}, plus{{'+'}}, one{{'1'}};
  // The 2 scored far behind, out of reach of the specified exponent-two rule.
  const auto z = [](std::vector<Code> codes) {
    std::vector<uint16_t> scores{1000};
    for (size_t k = 1; k < codes.size(); ++k) scores.push_back(static_cast<uint16_t>(codes[k] == '2' ? 2600 : 1800 + 10 * k));
    return Sym{codes, 1, scores, 14, 16, -10};
  };
  // Symbol 0 carries symbol 1 as its exponent, which goes on with symbol 2 when there is one.
  const auto raised = [](Row& r) {
    r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).next = -1;
  };
  const auto raisedRun = [raised](Row& r) {
    raised(r);
    r.s.node(nodeOf(r, 1)).next = nodeOf(r, 2);
    r.s.node(nodeOf(r, 2)).next = nodeOf(r, 3);
    r.s.node(nodeOf(r, 3)).next = -1;
  };
  const ListAt cases[] = {
      {"r^{z}, the 2 fifth: 2", {r, z({'z', 'v', 'V', 'y', '2'})}, 1, {'2', 'v', 'V', 'y'}, raised},
      {"r^{Z}, the 2 fourth: 2", {r, z({'Z', 'v', 'z', '2'})}, 1, {'2', 'v'}, raised},
      {"the 2 not listed: stays", {r, z({'z', 'v', 'V'})}, 1, {'z', 'v', 'V'}, raised},
      {"on the line after the r: stays", {r, z({'z', '2'})}, 1, {'z', '2'}},
      {"r^{z+1}, not alone: stays", {r, z({'z', '2'}), plus, one}, 1, {'z', '2'}, raisedRun},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("twoRaisedAlone", {"turned off: stays", {r, z({'z', 'v', 'V', 'y', '2'})}, 1, {'z', 'v', 'V', 'y', '2'}, raised});
}

// A zero with a tail reads as the small sigma or alpha with the 0 close behind it: where a number
// stands, the letter is the 0.
TEST(LetterRules, ZeroForASigmaOrAlphaWhereANumberStands) {
  constexpr Code kArrow = 0x2192, kSigma = 0x3C3, kAlpha = 0x3B1;
  const Sym x{{'x'}, 1, {}, 30, 25, 15}, y{{'y'}, 1, {}, 30, 25, 15}, one{{'1'}}, two{{'2'}}, plus{{'+'}},
      equals{{'='}, 2, {}, 30, 12, 14}, sigma{{kSigma, '0', 'o'}, 1, {1000, 1100, 1100}}, sum{{0x2211}, 1, {}, 50, 60, -10};
  const std::vector<Code> zero{'0', 'o'}, kept{kSigma, '0', 'o'};
  // Symbols 1 to 3 are the sum's lower limit (x \to sigma); the row goes on with symbol 4.
  const auto lowerLimit = [](Row& r) {
    r.s.node(nodeOf(r, 0)).lower = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).next = nodeOf(r, 4);
    r.s.node(nodeOf(r, 3)).next = -1;
  };
  const ListAt cases[] = {
      {"after a digit, as in 10: 0", {x, equals, one, sigma}, 3, zero},
      {"x+2=sigma: 0", {x, plus, two, equals, sigma}, 4, zero},
      {"x to sigma as a limit: 0", {sum, x, {{kArrow}}, sigma, y}, 3, zero, lowerLimit},
      {"nothing computed on the left: stays", {x, equals, sigma}, 2, kept},
      {"between letters: stays", {x, sigma, y}, 1, kept},
      {"the 0 at twice the sigma's score, the stroke open: stays",
       {x, plus, two, equals, {{kSigma, '0', 'o'}, 1, {1000, 2000, 2000}}}, 4, kept, firstStrokeFrom(4, 0, 0, 29, 39)},
      {"within twice, the stroke open: 0", {x, plus, two, equals, {{kSigma, '0', 'o'}, 1, {1000, 1900, 2000}}}, 4, zero,
       firstStrokeFrom(4, 0, 0, 29, 39)},
      {"0 fourth: stays", {x, equals, one, {{kSigma, 'o', 'u', '0'}, 1, {1000, 1100, 1100, 1100}}}, 3,
       {kSigma, 'o', 'u', '0'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  const Sym alpha{{kAlpha, '0', 'o'}, 1, {1000, 1100, 1100}};
  const std::vector<Code> alphaKept{kAlpha, '0', 'o'};
  const ListAt alphas[] = {
      {"x+2=alpha: 0", {x, plus, two, equals, alpha}, 4, zero},
      {"x to alpha as a limit: 0", {sum, x, {{kArrow}}, alpha, y}, 3, zero, lowerLimit},
      {"alpha after a digit, as in 2 alpha: stays", {x, equals, one, alpha}, 3, alphaKept},
  };
  for (const ListAt& c : alphas) runListAt(c);
  runWithRuleOff("zeroNotSigmaOrAlpha", {"turned off: stays", {x, equals, one, sigma}, 3, kept});
}

// A small o with the a anywhere in its list is the a, but not inside a word or before a bracket.
TEST(LetterRules, AForASmallO) {
  const Sym x{{'x'}, 1, {}, 30, 25, 15}, c{{'c'}, 1, {}, 30, 25, 15}, s{{'s'}, 1, {}, 30, 25, 15}, two{{'2'}},
      plus{{'+'}}, open{{'('}}, close{{')'}};
  const auto o = [](std::vector<Code> codes) { return Sym{codes, 1, {}, 30, 25, 15}; };
  const ListAt cases[] = {
      {"ox+2: a", {o({'o', 'a', 'e'}), x, plus, two}, 0, {'a', 'e'}},
      {"2+o, the a listed last: a", {two, plus, o({'o', 'c', 'e', 'u', 'a'})}, 2, {'a', 'c', 'e', 'u'}},
      {"inside cos: stays", {c, o({'o', 'a'}), s, x}, 1, {'o', 'a'}},
      {"before a bracket: stays", {two, plus, o({'o', 'a'}), open, x, close}, 2, {'o', 'a'}},
      {"a not listed: stays", {two, plus, o({'o', 'c'})}, 2, {'o', 'c'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("aNotSmallO", {"turned off: stays", {o({'o', 'a', 'e'}), x, plus, two}, 0, {'o', 'a', 'e'}});
}

// A small s with the 5 listed is the 5 as the bare coefficient of one letter not after a letter, and
// alone as a fraction's part or a radicand.
TEST(LetterRules, FiveForASmallS) {
  constexpr Code kRadical = 0x221A;
  const auto small = [](std::vector<Code> codes) { return Sym{codes, 1, {}, 30, 25, 15}; };
  const Sym x = small({'x'}), i = small({'i'}), n = small({'n'}), c = small({'c'}), o = small({'o'}),
            two{{'2'}}, plus{{'+'}}, minus{{'-'}, 1, {}, 30, 4, 18}, bar{{'-'}, 1, {}, 60, 4}, radical{{kRadical}, 1, {}, 60, 50, -5}, equals{{'='}, 2, {}, 30, 12, 14};
  const Sym s = small({'s', 'e', '5'});
  const std::vector<Code> five{'5', 'e'}, kept{'s', 'e', '5'};
  // The bar holds symbol 1 over it and symbol 2 under it; nothing follows.
  const auto fraction = [](Row& r) {
    r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).lower = nodeOf(r, 2);
    r.s.node(nodeOf(r, 0)).next = r.s.node(nodeOf(r, 1)).next = r.s.node(nodeOf(r, 2)).next = -1;
  };
  const auto rooted = holdsTheRest(&HMC_TREE_NODE::lower);
  const ListAt cases[] = {
      {"sx+2, a coefficient: 5", {s, x, plus, two}, 0, five},
      {"the 5 listed last: 5", {small({'s', 'z', 'e', 'u', '5'}), x, plus, two}, 0, {'5', 'z', 'e', 'u'}},
      {"alone under a fraction bar: 5", {bar, two, s}, 2, five, fraction},
      {"alone over a fraction bar: 5", {bar, s, two}, 1, five, fraction},
      {"alone under a radical: 5", {radical, s}, 1, five, rooted},
      {"sin x, before two letters: stays", {s, i, n, x}, 0, kept},
      {"cos x, after a letter: stays", {c, o, s, x}, 2, kept},
      {"x-s at the chain's end: stays", {x, minus, s}, 2, kept},
      {"x=s, alone after =: 5", {x, equals, s}, 2, five},
      {"s-x=s, a second s: stays", {s, minus, x, equals, s}, 4, kept},
      {"sin x=s, a function word: stays", {Sym{{kSin}, 3, {}, 90, 25, 15}, x, equals, s}, 3, kept},
      {"x=s+2, not alone: stays", {x, equals, s, plus, two}, 2, kept},
      {"s+x over the bar, not alone: stays", {bar, s, two, plus, x}, 1, kept,
       [](Row& r) {
         r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 1);
         r.s.node(nodeOf(r, 0)).lower = nodeOf(r, 2);
         r.s.node(nodeOf(r, 0)).next = r.s.node(nodeOf(r, 2)).next = r.s.node(nodeOf(r, 4)).next = -1;
         r.s.node(nodeOf(r, 1)).next = nodeOf(r, 3);
         r.s.node(nodeOf(r, 3)).next = nodeOf(r, 4);
       }},
      {"the 5 not listed: stays", {small({'s', 'e'}), x, plus, two}, 0, {'s', 'e'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("fiveNotSmallS", {"turned off: stays", {s, x, plus, two}, 0, kept});
}

// A 7 with the 1 among its first three candidates is the 1 ending a script after a letter and a
// sign, as an exponent's -1, heading a 10 raised to a power and as a sum's or integral's lower limit.
TEST(LetterRules, OneForASeven) {
  constexpr Code kIntegral = 0x222B;
  const Sym a{{'a'}, 1, {}, 30, 25, 15}, n{{'n'}, 1, {}, 14, 12, 40}, x{{'x'}, 1, {}, 30, 25, 15},
      plus{{'+'}, 1, {}, 14, 14, 40}, minus{{'-'}, 1, {}, 14, 3, 0}, zero{{'0'}}, three{{'3'}, 1, {}, 14, 16, -10},
      integral{{kIntegral}, 1, {}, 30, 70, -15}, digitOne{{'1'}};
  const auto seven = [](std::vector<Code> codes, int w, int h, int top) { return Sym{codes, 1, {}, w, h, top}; };
  const Sym low = seven({'7', '1'}, 14, 16, 40), high = seven({'7', '1'}, 14, 16, -10), line = seven({'7', '1'}, 30, 40, 0);
  const auto subscript = holdsTheRest(&HMC_TREE_NODE::lower), exponent = holdsTheRest(&HMC_TREE_NODE::upper);
  // The 0 after the 7 carries the 3 as its exponent.
  const auto power = [](Row& r) {
    r.s.node(nodeOf(r, 1)).upper = nodeOf(r, 2);
    r.s.node(nodeOf(r, 1)).next = r.s.node(nodeOf(r, 2)).next = -1;
  };
  const auto powerAfterADigit = [](Row& r) {
    r.s.node(nodeOf(r, 2)).upper = nodeOf(r, 3);
    r.s.node(nodeOf(r, 2)).next = r.s.node(nodeOf(r, 3)).next = -1;
  };
  const std::vector<Code> one{'1'}, kept{'7', '1'};
  const ListAt cases[] = {
      {"a_{n+7}: 1", {a, n, plus, low}, 3, one, subscript},
      {"x^{-7}: 1", {x, minus, high}, 2, one, exponent},
      {"70^{3}: 10^{3}", {line, zero, three}, 0, one, power},
      {"\\int_{7}: 1", {integral, low}, 1, one, subscript},
      {"n+7 on the line: stays", {n, plus, line}, 2, kept},
      {"a_{n+7}, the 1 fourth: stays", {a, n, plus, seven({'7', 'z', 'y', '1'}, 14, 16, 40)}, 3, {'7', 'z', 'y', '1'},
       subscript},
      {"170^{3}, inside a number: stays", {digitOne, line, zero, three}, 1, kept, powerAfterADigit},
      {"a_{7}, alone under a letter: stays", {a, low}, 1, kept, subscript},
      {"n+7 on the line, 10 wide and 40 high: 1", {n, plus, seven({'7', '1'}, 10, 40, 0)}, 2, one},
      {"13 wide: stays", {n, plus, seven({'7', '1'}, 13, 40, 0)}, 2, kept},
      {"10 wide, the 1 fourth: stays", {n, plus, seven({'7', 'z', 'y', '1'}, 10, 40, 0)}, 2, {'7', 'z', 'y', '1'}},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("oneNotSeven", {"turned off: stays", {x, minus, high}, 2, kept, exponent});
}

// A small c with the 0 anywhere in its list is the 0 ending a limit's or script's chain
// after "=" or an arrow, and alone as an integral's lower limit.
TEST(LetterRules, ZeroForASmallC) {
  constexpr Code kIntegral = 0x222B, kSum = 0x2211, kLim = 0x4E19, kArrow = 0x2192;
  const auto low = [](std::vector<Code> codes) { return Sym{codes, 1, {}, 14, 12, 50}; };
  const Sym x = low({'x'}), i = low({'i'}), arrow = low({kArrow}), equals = low({'='}), c = low({'c', 'e', '0'}),
            lim{{kLim}, 1, {}, 60, 30}, sum{{kSum}, 1, {}, 40, 40}, integral{{kIntegral}, 1, {}, 30, 70, -15},
            onTheLine{{'c', 'e', '0'}, 1, {}, 30, 25, 15}, xOnTheLine{{'x'}, 1, {}, 30, 25, 15},
            equalsOnTheLine{{'='}, 2, {}, 30, 12, 14};
  const auto beneath = holdsTheRest(&HMC_TREE_NODE::lower), above = holdsTheRest(&HMC_TREE_NODE::upper);
  const std::vector<Code> zero{'0', 'e'}, kept{'c', 'e', '0'};
  const ListAt cases[] = {
      {"lim under x -> c: 0", {lim, x, arrow, c}, 3, zero, beneath},
      {"sum from i = c: 0", {sum, i, equals, c}, 3, zero, beneath},
      {"an integral from c: 0", {integral, c}, 1, zero, beneath},
      {"an integral up to c: stays", {integral, Sym{{'c', 'e', '0'}, 1, {}, 14, 12, -25}}, 1, kept, above},
      {"x = c on the line: stays", {xOnTheLine, equalsOnTheLine, onTheLine}, 2, kept},
      {"the 0 fourth: 0", {integral, low({'c', 'e', 'u', '0'})}, 1, {'0', 'e', 'u'}, beneath},
  };
  for (const ListAt& c : cases) runListAt(c);
  runWithRuleOff("zeroNotSmallC", {"turned off: stays", {integral, c}, 1, kept, beneath});
}

// In a formula that reads a small a and a small c, a 6 with the b listed outside a number is the b.
TEST(LetterRules, BForASixBesideAAndC) {
  const auto small = [](Code code) { return Sym{{code}, 1, {}, 30, 25, 15}; };
  const Sym a = small('a'), c = small('c'), x = small('x'), plus{{'+'}}, equals{{'='}, 2, {}, 30, 12, 14},
            zero{{'0'}}, two{{'2'}}, six{{'6', 'b'}};
  const std::vector<Code> b{'b'}, kept{'6', 'b'};
  const ListAt cases[] = {
      {"a+6x+c=0: b", {a, plus, six, x, plus, c, equals, zero}, 2, b},
      {"a+6x=0, no c: stays", {a, plus, six, x, equals, zero}, 2, kept},
      {"c+6x=0, no a: stays", {c, plus, six, x, equals, zero}, 2, kept},
      {"a+c=26, inside a number: stays", {a, plus, c, equals, two, six}, 5, kept},
      {"the b fourth: stays", {a, plus, Sym{{'6', 'G', 'o', 'b'}}, x, plus, c}, 2, {'6', 'G', 'o', 'b'}},
  };
  for (const ListAt& k : cases) runListAt(k);
  runWithRuleOff("bBetweenAAndC", {"turned off: stays", {a, plus, six, x, plus, c, equals, zero}, 2, kept});
}

// A bare small b with the 6 among its first three candidates is the 6 as the coefficient of one
// letter, after a plus or minus sign ending the line or a radicand, and alone after a comparison
// ending the line as the formula's only b, with no function word to name it.
TEST(LetterRules, SixForASmallB) {
  constexpr Code kRadical = 0x221A, kCos = 0x4E02;
  const auto small = [](Code code) { return Sym{{code}, 1, {}, 30, 25, 15}; };
  const Sym a = small('a'), c = small('c'), x = small('x'), h = small('h'), m = small('m'), plus{{'+'}, 1, {}, 30, 30, 10},
            minus{{'-'}, 1, {}, 30, 4, 18}, equals{{'='}, 2, {}, 30, 12, 14}, bar{{'-'}, 1, {}, 60, 4}, one{{'1'}},
            two{{'2'}}, eight{{'8'}}, nine{{'9'}}, radical{{kRadical}, 1, {}, 60, 50, -5}, cos{{kCos}, 3, {}, 90, 25, 15},
            b{{'b', 'h', '6'}};
  const std::vector<Code> six{'6', 'h'}, kept{'b', 'h', '6'};
  // Symbol 2 alone raised on symbol 1, the end of the row.
  const auto raisedOnTheZero = [](Row& r) {
    r.s.node(nodeOf(r, 1)).upper = nodeOf(r, 2);
    r.s.node(nodeOf(r, 1)).next = -1;
  };
  const ListAt cases[] = {
      {"bx-9, a coefficient: 6", {b, x, minus, nine}, 0, six},
      {"x-b=8, after a minus: 6", {x, minus, b, equals, eight}, 2, six},
      {"x=b, alone after =: 6", {x, equals, b}, 2, six},
      {"\\sqrt{m+b}: 6", {radical, m, plus, b}, 3, six, holdsTheRest(&HMC_TREE_NODE::lower)},
      {"ax+bx, beside an a: stays", {a, x, plus, b, x}, 3, kept},
      {"bxh, before two letters: stays", {b, x, h}, 0, kept},
      {"\\frac{1}{2}bh, after a fraction: stays", {bar, one, two, b, h}, 3, kept, holdsTheNextTwo(&HMC_TREE_NODE::upper)},
      {"9^{m+b}, in an exponent: stays", {nine, m, plus, b}, 3, kept, holdsTheRest(&HMC_TREE_NODE::upper)},
      {"b-x=b, the second b: stays", {b, minus, x, equals, b}, 4, kept},
      {"cos x=b, a function word: stays", {cos, x, equals, b}, 3, kept},
      {"a+c-b, beside a and c: stays", {a, plus, c, minus, b}, 4, kept},
      {"the 6 fourth: stays", {x, minus, Sym{{'b', 'h', 'o', '6'}}}, 2, {'b', 'h', 'o', '6'}},
      {"b\\%, before a percent sign: 6", {b, Sym{{'%'}}, equals, eight}, 0, six},
      {"x b\\%, after a letter: stays", {x, b, Sym{{'%'}}}, 1, kept},
      {"10^{b}: 6", {one, Sym{{'0'}}, b}, 2, six, raisedOnTheZero},
      {"40^{b}, no 10: stays", {Sym{{'4'}}, Sym{{'0'}}, b}, 2, kept, raisedOnTheZero},
  };
  for (const ListAt& k : cases) runListAt(k);
  runWithRuleOff("sixNotSmallB", {"turned off: stays", {x, minus, b, equals, eight}, 2, kept});
}

// A capital Z with the 2, or a small q with the 9, anywhere in its list is the digit where it ends a
// term of the line or a radicand after a plus or minus sign.
TEST(LetterRules, DigitForAZOrQEndingATerm) {
  constexpr Code kRadical = 0x221A;
  const auto small = [](std::vector<Code> codes) { return Sym{codes, 1, {}, 30, 25, 15}; };
  const Sym x = small({'x'}), y = small({'y'}), m = small({'m'}), plus{{'+'}, 1, {}, 30, 30, 10},
            minus{{'-'}, 1, {}, 30, 4, 18}, equals{{'='}, 2, {}, 30, 12, 14}, open{{'('}, 1, {}, 12, 50, -5},
            close{{')'}, 1, {}, 12, 50, -5}, one{{'1'}}, three{{'3'}},
            radical{{kRadical}, 1, {}, 60, 50, -5}, z{{'Z', '2'}}, q{{'q', '9'}, 2, {}, 30, 40, 15};
  const std::vector<Code> two{'2'}, nine{'9'}, keptZ{'Z', '2'}, keptQ{'q', '9'};
  const ListAt cases[] = {
      {"y=x-Z: 2", {y, equals, x, minus, z}, 4, two},
      {"3x-q=y: 9", {three, x, minus, q, equals, y}, 3, nine},
      {"(x+Z): 2", {open, x, plus, z, close}, 3, two},
      {"\\sqrt{m+q}: 9", {radical, m, plus, q}, 3, nine, holdsTheRest(&HMC_TREE_NODE::lower)},
      {"x-Z+1, inside the term: stays", {x, minus, z, plus, one}, 2, keptZ},
      {"x-Zy, before a letter: stays", {x, minus, z, y}, 2, keptZ},
      {"x=Z, after a comparison: stays", {x, equals, z}, 2, keptZ},
      {"x^{m+q}, in an exponent: stays", {x, m, plus, q}, 3, keptQ, holdsTheRest(&HMC_TREE_NODE::upper)},
      {"a small z: stays", {x, minus, small({'z', '2'})}, 2, {'z', '2'}},
      {"the 2 fourth: 2", {x, minus, Sym{{'Z', 'L', 'S', '2'}}}, 2, {'2', 'L', 'S'}},
  };
  for (const ListAt& k : cases) runListAt(k);
  runWithRuleOff("digitEndingATerm", {"turned off: stays", {y, equals, x, minus, z}, 4, keptZ});
}

// In a formula that reads a small a, a 6 with the b among its first three candidates is the b raised
// to a power where an a is, alone as a power where an a is, and as an integral's upper limit over a.
TEST(LetterRules, BForASixPairedWithAnA) {
  constexpr Code kIntegral = 0x222B;
  const Sym a{{'a'}, 1, {}, 30, 25, 15}, x{{'x'}, 1, {}, 30, 25, 15}, plus{{'+'}, 1, {}, 30, 30, 10},
      two{{'2'}, 1, {}, 14, 16, -10}, three{{'3'}}, zero{{'0'}, 1, {}, 14, 16, 60}, six{{'6', 'b'}},
      integral{{kIntegral}, 1, {}, 30, 70, -15};
  const std::vector<Code> b{'b'}, kept{'6', 'b'};
  // Symbols 0 and 3 each carry the next one as their power; 0 goes on with 2, the rest end.
  const auto twoPowers = [](Row& r) {
    r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).next = nodeOf(r, 2);
    r.s.node(nodeOf(r, 3)).upper = nodeOf(r, 4);
    r.s.node(nodeOf(r, 1)).next = r.s.node(nodeOf(r, 3)).next = r.s.node(nodeOf(r, 4)).next = -1;
  };
  // The integral's lower limit is symbol 1, its upper limit symbol 2.
  const auto limits = [](Row& r) {
    r.s.node(nodeOf(r, 0)).lower = nodeOf(r, 1);
    r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 2);
    r.s.node(nodeOf(r, 0)).next = r.s.node(nodeOf(r, 1)).next = r.s.node(nodeOf(r, 2)).next = -1;
  };
  const ListAt cases[] = {
      {"a^{2}+6^{2}: b", {a, two, plus, six, two}, 3, b, twoPowers},
      {"a^{2}+s^{2}, the b fourth: b", {a, two, plus, Sym{{'s', '5', 'S', 'b'}, 1, {}, 30, 25, 15}, two}, 3, {'b', '5', 'S'},
       twoPowers},
      {"x^{2}+s^{2}, no a: stays", {x, two, plus, Sym{{'s', 'b'}, 1, {}, 30, 25, 15}, two}, 3, {'s', 'b'}, twoPowers},
      {"a^{2}+h^{2}, the b third: b", {a, two, plus, Sym{{'h', 'n', 'b'}, 1, {}, 30, 40}, two}, 3, {'b', 'n'}, twoPowers},
      {"a+h^{2}, the a not raised: stays", {a, plus, Sym{{'h', 'b'}, 1, {}, 30, 40}, two}, 2, {'h', 'b'},
       [](Row& r) {
         r.s.node(nodeOf(r, 2)).upper = nodeOf(r, 3);
         r.s.node(nodeOf(r, 2)).next = r.s.node(nodeOf(r, 3)).next = -1;
       }},
      {"3^{a}+3^{6}: b", {three, a, plus, three, six}, 4, b, twoPowers},
      {"\\int_{a}^{6}: b", {integral, a, six}, 2, b, limits},
      {"x^{2}+6^{2}, no a: stays", {x, two, plus, six, two}, 3, kept, twoPowers},
      {"a+6^{2}, the a not raised: stays", {a, plus, six, two}, 2, kept,
       [](Row& r) {
         r.s.node(nodeOf(r, 2)).upper = nodeOf(r, 3);
         r.s.node(nodeOf(r, 2)).next = r.s.node(nodeOf(r, 3)).next = -1;
       }},
      {"3^{x}+3^{6} beside an a: stays", {three, x, plus, three, six, plus, a}, 4, kept,
       [](Row& r) {
         r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 1);
         r.s.node(nodeOf(r, 0)).next = nodeOf(r, 2);
         r.s.node(nodeOf(r, 3)).upper = nodeOf(r, 4);
         r.s.node(nodeOf(r, 3)).next = nodeOf(r, 5);
         r.s.node(nodeOf(r, 1)).next = r.s.node(nodeOf(r, 4)).next = -1;
       }},
      {"\\int_{0}^{6} beside an a: stays", {integral, zero, six, a}, 2, kept,
       [](Row& r) {
         r.s.node(nodeOf(r, 0)).lower = nodeOf(r, 1);
         r.s.node(nodeOf(r, 0)).upper = nodeOf(r, 2);
         r.s.node(nodeOf(r, 0)).next = nodeOf(r, 3);
         r.s.node(nodeOf(r, 1)).next = r.s.node(nodeOf(r, 2)).next = -1;
       }},
      {"the b fourth: stays", {a, two, plus, Sym{{'6', 'G', 'o', 'b'}}, two}, 3, {'6', 'G', 'o', 'b'}, twoPowers},
  };
  for (const ListAt& k : cases) runListAt(k);
  runWithRuleOff("bPairedWithA", {"turned off: stays", {a, two, plus, six, two}, 3, kept, twoPowers});
}
