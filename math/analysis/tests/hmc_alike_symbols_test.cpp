// Digits drawn alike read alike: drawings of one request compared by shape, their lists pooled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "hmc_alike_symbols.h"
#include "math/analysis/hmc_refine_switches.h"

namespace {

using Path = std::vector<std::pair<double, double>>;

// A one-stroke 6 in a unit box: down the left side from the top right, round a lower loop.
Path six() {
  // The straight runs from (0.8, 0.05) down to (0.2, 0.65) in 11 points. With y down, the loop
  // then starts at its left end (0.2, 0.7), passes the bottom at (0.5, 0.95) and closes after 25
  // points, so the path spans 0.2..0.8 by 0.05..0.95.
  Path p;
  for (int k = 0; k <= 10; ++k) p.push_back({0.8 - 0.6 * k / 10.0, 0.05 + 0.6 * k / 10.0});
  for (int k = 0; k <= 24; ++k) {
    const double a = M_PI + 2 * M_PI * k / 24.0;
    p.push_back({0.5 + 0.3 * std::cos(a), 0.7 - 0.25 * std::sin(a)});
  }
  return p;
}

// A one-stroke 9 in the same box: the 6 turned half round.
Path nine() {
  Path p;
  // The half turn maps the span 0.2..0.8 by 0.05..0.95 onto itself, so a 9 and a 6 of one size
  // fill the same box, and a comparison of the two can tell them apart by shape alone.
  for (const auto& [u, v] : six()) p.push_back({1 - u, 1 - v});
  return p;
}

// The same path with `every` times as many points between its corners (the pen sampled faster).
Path denser(const Path& path, int every) {
  // The first point is copied here and each segment then adds `every` points, the last of them its
  // end corner (f = 1). The 36 points of six() become 1 + 35 x 4 = 141 with every = 4. The path
  // must not be empty.
  Path p{path.front()};
  for (size_t k = 1; k < path.size(); ++k)
    for (int q = 1; q <= every; ++q) {
      const double f = static_cast<double>(q) / every;
      p.push_back({path[k - 1].first + f * (path[k].first - path[k - 1].first),
                   path[k - 1].second + f * (path[k].second - path[k - 1].second)});
    }
  return p;
}

// Appends a pen path in working units to the request's points as stroke st: its first point, count,
// box and mean point.
void addStroke(const Path& path, std::vector<uint16_t>* points, HMC_STROKE* st) {
  // Points lie as x, y pairs in one flat list, so a point's index is half the list position. It
  // has to be taken before this stroke's points are appended.
  st->firstPoint = static_cast<int16_t>(points->size() / 2);
  // The box starts inside out, so the first point sets all four sides.
  st->left = st->top = 0x7FFF;
  st->right = st->bottom = -0x8000;
  int sumX = 0, sumY = 0;
  for (const auto& [u, v] : path) {
    const auto px = static_cast<int16_t>(u), py = static_cast<int16_t>(v);
    // Coordinates are stored as unsigned 16-bit values. A negative one, such as the -90 of the
    // minus sign in the foot test, wraps and comes back when read as a signed 16-bit value.
    points->push_back(static_cast<uint16_t>(px));
    points->push_back(static_cast<uint16_t>(py));
    st->left = std::min(st->left, px);
    st->right = std::max(st->right, px);
    st->top = std::min(st->top, py);
    st->bottom = std::max(st->bottom, py);
    sumX += px;
    sumY += py;
  }
  st->pointCount = static_cast<int16_t>(points->size() / 2 - st->firstPoint);
  // The mean is taken from the truncated coordinates, the same values the box and the point list
  // hold. The floor of 1 keeps an empty path from dividing by zero.
  st->meanX = static_cast<int16_t>(sumX / std::max<int>(1, st->pointCount));
  st->meanY = static_cast<int16_t>(sumY / std::max<int>(1, st->pointCount));
}

struct Drawing {
  Path path;
  double size;  // the unit box scaled to this many working units
  // Code and score of each candidate, best first. Scores are distances: the lower one is the
  // better reading.
  std::vector<std::pair<HMC_SYMBOL_CODE, uint16_t>> list;
};

// A request of one-stroke symbols side by side, one symbol a stroke, in one hypothesis.
struct Request {
  std::vector<uint16_t> points;
  HMC_STROKE strokes[HMC_MAX_STROKES] = {};
  HMC_SEG_HYPOTHESIS hyp{};
  // Borrows the points and strokes of this same object, so a Request has to be used where it was
  // built: a copy's ink would still point into the source.
  HMC_INK_CONTEXT ink{};

  // Symbol d owns stroke d alone, so the hypothesis index, the stroke number and the drawing
  // number are the same throughout the request.
  explicit Request(const std::vector<Drawing>& drawings) {
    int x = 0;
    for (size_t d = 0; d < drawings.size(); ++d) {
      Path placed;
      for (const auto& [u, v] : drawings[d].path)
        placed.push_back({x + std::lround(u * drawings[d].size), std::lround(v * drawings[d].size)});
      addStroke(placed, &points, &strokes[d]);
      HMC_SEG_SYMBOL& s = hyp.symbols[d];
      s.firstStroke = s.lastStroke = static_cast<int16_t>(d);
      s.candidateCount = static_cast<int16_t>(drawings[d].list.size());
      for (size_t k = 0; k < drawings[d].list.size(); ++k) {
        s.codes[k] = drawings[d].list[k].first;
        s.scores[k] = drawings[d].list[k].second;
      }
      // The step of one and a half sizes keeps neighbours apart: a 6 of size 200 covers x 40..160,
      // and the next one starts at 300 + 40 = 340.
      x += static_cast<int>(drawings[d].size * 1.5);
    }
    hyp.symbolCount = static_cast<int16_t>(drawings.size());
    // Taken after the last stroke is appended, since appending may move the vector's storage and
    // leave an earlier pointer dangling.
    ink.points = points.data();
    ink.strokes = strokes;
    ink.pointCount = static_cast<uint16_t>(points.size() / 2);
    ink.strokeCount = static_cast<int16_t>(drawings.size());
  }
  std::vector<HMC_SYMBOL_CODE> codes(int k) const {
    const HMC_SEG_SYMBOL& s = hyp.symbols[k];
    return {s.codes, s.codes + s.candidateCount};
  }
};

struct Case {
  const char* name;
  std::vector<Drawing> drawings;
  std::vector<std::vector<HMC_SYMBOL_CODE>> after;  // each symbol's codes afterwards, top first
};

// The expected orders follow from the mean of the two scores per code. For the first case the 6
// gets (1000 + 1050) / 2 = 1025, the b 1050 and the 5 1350, so the digit leads. For bClearly with
// sixClearly the b gets 1075 against 1100 for the 6; a letter leads, so both lists stay. In the
// last case the z, though at 1010, follows the pooled codes because one drawing lacks it, and it
// is not added to the other list.
TEST(AlikeDigits, DrawingsReadApartTakeTheDigitTheyShare) {
  const std::vector<std::pair<HMC_SYMBOL_CODE, uint16_t>> sixFirst{{'6', 1000}, {'b', 1100}, {'5', 1300}},
      bFirst{{'b', 1000}, {'6', 1050}, {'5', 1400}}, bClearly{{'b', 1000}, {'6', 1200}}, sixClearly{{'6', 1000}, {'b', 1150}};
  const Case cases[] = {
      {"a 6 and a b drawn alike: both 6 (pooled 6 1025, b 1050)",
       {{six(), 200, sixFirst}, {six(), 200, bFirst}},
       {{'6', 'b', '5'}, {'6', 'b', '5'}}},
      {"the same pen path sampled four times as densely is drawn alike",
       {{six(), 200, sixFirst}, {denser(six(), 4), 200, bFirst}},
       {{'6', 'b', '5'}, {'6', 'b', '5'}}},
      {"a letter first on the pooled distances: left as read",
       {{six(), 200, bClearly}, {six(), 200, sixClearly}},
       {{'b', '6'}, {'6', 'b'}}},
      {"shapes apart in the same box (a 6 beside a 9): left as read",
       {{six(), 200, sixFirst}, {nine(), 200, bFirst}},
       {{'6', 'b', '5'}, {'b', '6', '5'}}},
      {"the same shape at twice the size: left as read",
       {{six(), 200, sixFirst}, {six(), 400, bFirst}},
       {{'6', 'b', '5'}, {'b', '6', '5'}}},
      {"a code one drawing does not list comes after the pooled ones",
       {{six(), 200, {{'b', 1000}, {'z', 1010}, {'6', 1050}}}, {six(), 200, {{'6', 1000}, {'b', 1100}}}},
       {{'6', 'b', 'z'}, {'6', 'b'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Request r(c.drawings);
    hmc_analysis_alike::readAlikeDigitsAlike(&r.hyp, r.ink);
    for (size_t k = 0; k < c.after.size(); ++k) EXPECT_EQ(r.codes(static_cast<int>(k)), c.after[k]) << "symbol " << k;
  }
  // The pooled scores go with the codes: the 6 of the pair above scores 1025 in both.
  Request r(cases[0].drawings);
  hmc_analysis_alike::readAlikeDigitsAlike(&r.hyp, r.ink);
  // Symbol 1 is the one to look at because it read the b first: here both the order and the scores
  // must have changed.
  EXPECT_EQ(r.hyp.symbols[1].scores[0], 1025);
  EXPECT_EQ(r.hyp.symbols[1].scores[1], 1050);
}

TEST(AlikeDigits, OffTheDrawingsKeepTheirOwnReadings) {
  const int rule = hmc_refine::addedRuleIndex("alikeDigitsReadAlike");
  // An unknown name gives -1; the test stops here rather than pass that on as a row index.
  ASSERT_GE(rule, 0);
  hmc_refine::setAddedRuleOn(rule, false);
  // With the rule on, this pair would pool to 1025 for the 6 and 1050 for the b and both would
  // read 6, so a b still on top shows that the switch took effect.
  Request r({{six(), 200, {{'6', 1000}, {'b', 1100}}}, {six(), 200, {{'b', 1000}, {'6', 1050}}}});
  hmc_analysis_alike::readAlikeDigitsAlike(&r.hyp, r.ink);
  // The switch outlives the test, so it goes back on before anything is checked; otherwise later
  // tests in the process would run without the rule.
  hmc_refine::setAddedRuleOn(rule, true);
  EXPECT_EQ(r.codes(1), (std::vector<HMC_SYMBOL_CODE>{'b', '6'}));
}

// Symbols of one stroke each, in writing order, drawn as polylines in working units.
struct Strokes {
  std::vector<uint16_t> points;
  HMC_STROKE strokes[HMC_MAX_STROKES] = {};
  HMC_SEG_HYPOTHESIS hyp{};
  HMC_INK_CONTEXT ink{};

  // Stroke d is symbol d's; the hypothesis lists the symbols in the given order (by default, writing
  // order).
  explicit Strokes(const std::vector<std::pair<HMC_SYMBOL_CODE, Path>>& symbols, std::vector<int> order = {}) {
    if (order.empty())
      for (size_t d = 0; d < symbols.size(); ++d) order.push_back(static_cast<int>(d));
    for (size_t d = 0; d < symbols.size(); ++d) {
      addStroke(symbols[d].second, &points, &strokes[d]);
      // order[p] names the stroke at hypothesis position p, and the search inverts that. With {0,
      // 2, 1}, stroke 1 lands at position 2 and stroke 2 at position 1. The order must name each
      // stroke once: a missing one would land in the slot past the last symbol.
      HMC_SEG_SYMBOL& s = hyp.symbols[std::find(order.begin(), order.end(), static_cast<int>(d)) - order.begin()];
      s.firstStroke = s.lastStroke = static_cast<int16_t>(d);
      s.candidateCount = 2;
      s.codes[0] = symbols[d].first;
      // read() returns top codes alone, so this runner-up appears in no expected value.
      s.codes[1] = symbols[d].first == '1' ? '7' : '.';
      s.scores[0] = 1000;
      s.scores[1] = 1500;
    }
    hyp.symbolCount = static_cast<int16_t>(symbols.size());
    ink.points = points.data();
    ink.strokes = strokes;
    ink.pointCount = static_cast<uint16_t>(points.size() / 2);
    ink.strokeCount = static_cast<int16_t>(symbols.size());
  }
  // Each symbol's top code and its strokes, in order.
  std::vector<std::tuple<HMC_SYMBOL_CODE, int, int>> read() const {
    std::vector<std::tuple<HMC_SYMBOL_CODE, int, int>> out;
    // Goes by the hypothesis's own count, so a symbol merged into another shows as a shorter list.
    for (int k = 0; k < hyp.symbolCount; ++k)
      out.emplace_back(hyp.symbols[k].codes[0], hyp.symbols[k].firstStroke, hyp.symbols[k].lastStroke);
    return out;
  }
};

// A stem from (x, 0) down to (x, 200), one leaning from (x + 100, 0) down to (x, 200), and a
// horizontal stroke at height y from x0 to x1.
Path stem(int x) { return {{x, 0}, {x, 100}, {x, 200}}; }
Path leaning(int x) { return {{x + 100, 0}, {x + 50, 100}, {x, 200}}; }
Path across(int x0, int x1, int y) { return {{x0, y}, {(x0 + x1) / 2, y}, {x1, y}}; }

// Most cases vary one property of the first, where a stroke 70 long crosses under a stem 200 high,
// 4 units above its lower end. Moving it to y 225 puts it 25 below the stem, moving it to y 100
// puts it across the middle, and 40..150 leaves 10 units left of the stem and 100 right. With the
// leaning stem, a length of 90 joins while 200, equal to the height, does not.
TEST(AlikeDigits, AOnesFootDrawnApartStaysWithIt) {
  using Read = std::vector<std::tuple<HMC_SYMBOL_CODE, int, int>>;
  const Path two{{300, 0}, {360, 20}, {300, 200}, {380, 200}};
  const struct {
    const char* name;
    std::vector<std::pair<HMC_SYMBOL_CODE, Path>> symbols;
    Read after;
  } cases[] = {
      {"a foot after the stem: the 1", {{'1', stem(50)}, {'-', across(20, 90, 196)}}, {{'1', 0, 1}}},
      {"a foot before the stem: the 1", {{'-', across(20, 90, 196)}, {'1', stem(50)}}, {{'1', 0, 1}}},
      {"the symbols after it move up", {{'1', stem(50)}, {'-', across(20, 90, 196)}, {'2', two}}, {{'1', 0, 1}, {'2', 2, 2}}},
      {"a minus sign before the 1 at its middle: stays",
       {{'-', across(-90, -20, 100)}, {'1', stem(50)}},
       {{'-', 0, 0}, {'1', 1, 1}}},
      {"a fraction bar below the 1: stays", {{'1', stem(50)}, {'-', across(0, 150, 225)}}, {{'1', 0, 0}, {'-', 1, 1}}},
      {"a foot under a leaning stem: the 1", {{'1', leaning(0)}, {'-', across(-30, 60, 196)}}, {{'1', 0, 1}}},
      {"a stroke as long as the 1 is high: stays",
       {{'1', leaning(0)}, {'-', across(-40, 160, 196)}},
       {{'1', 0, 0}, {'-', 1, 1}}},
      {"a stroke across the stem's middle: stays", {{'1', stem(50)}, {'-', across(20, 90, 100)}}, {{'1', 0, 0}, {'-', 1, 1}}},
      {"a short bar under the 1: stays", {{'1', stem(50)}, {'-', across(20, 90, 225)}}, {{'1', 0, 0}, {'-', 1, 1}}},
      {"a stroke mostly beside the stem: stays", {{'1', stem(50)}, {'-', across(40, 150, 196)}}, {{'1', 0, 0}, {'-', 1, 1}}},
      {"a symbol written between them: stays",
       {{'1', stem(50)}, {'2', two}, {'-', across(20, 90, 196)}},
       {{'1', 0, 0}, {'2', 1, 1}, {'-', 2, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strokes r(c.symbols);
    hmc_analysis_alike::oneKeepsItsFoot(&r.hyp, r.ink);
    EXPECT_EQ(r.read(), c.after);
  }
  // Next to the 1 in the hypothesis but not in writing order (the 2 was written between): stays.
  Strokes apart({{'1', stem(50)}, {'2', two}, {'-', across(20, 90, 196)}}, {0, 2, 1});
  hmc_analysis_alike::oneKeepsItsFoot(&apart.hyp, apart.ink);
  EXPECT_EQ(apart.read(), (Read{{'1', 0, 0}, {'-', 2, 2}, {'2', 1, 1}}));
  const int rule = hmc_refine::addedRuleIndex("oneKeepsItsFoot");
  ASSERT_GE(rule, 0);
  hmc_refine::setAddedRuleOn(rule, false);
  // The same ink as the first case, which reads as a single 1 over strokes 0..1 while the rule is
  // on.
  Strokes off({{'1', stem(50)}, {'-', across(20, 90, 196)}});
  hmc_analysis_alike::oneKeepsItsFoot(&off.hyp, off.ink);
  hmc_refine::setAddedRuleOn(rule, true);
  EXPECT_EQ(off.read(), (Read{{'1', 0, 0}, {'-', 1, 1}}));
}

// A hypothesis of symbols given by their stroke counts and lists, strokes numbered in order.
HMC_SEG_HYPOTHESIS Listed(const std::vector<std::pair<int, std::vector<std::pair<HMC_SYMBOL_CODE, uint16_t>>>>& symbols) {
  HMC_SEG_HYPOTHESIS hyp{};
  int stroke = 0;
  for (size_t d = 0; d < symbols.size(); ++d) {
    HMC_SEG_SYMBOL& s = hyp.symbols[d];
    // Strokes are dealt out in a running count with both ends included: counts 1, 1, 2 give 0..0,
    // 1..1 and 2..3. No ink is built, as the rule under test takes the hypothesis alone and can
    // learn a symbol's stroke count just from this range.
    s.firstStroke = static_cast<int16_t>(stroke);
    stroke += symbols[d].first;
    s.lastStroke = static_cast<int16_t>(stroke - 1);
    s.candidateCount = static_cast<int16_t>(symbols[d].second.size());
    for (size_t k = 0; k < symbols[d].second.size(); ++k) {
      s.codes[k] = symbols[d].second[k].first;
      s.scores[k] = symbols[d].second[k].second;
    }
  }
  hyp.symbolCount = static_cast<int16_t>(symbols.size());
  return hyp;
}

// The cases mark the rule's limits: the letter must be among the first three candidates, the
// symbol before must have the minus as its top reading, and the stroke count is judged per sign,
// since three strokes pass for an asterisk but not for a plus.
TEST(AlikeDigits, ASignRightAfterAMinusIsItsLetter) {
  using List = std::vector<std::pair<HMC_SYMBOL_CODE, uint16_t>>;
  const List e{{'e', 1000}}, minus{{'-', 800}, {'.', 900}}, equals{{'=', 800}};
  const struct {
    const char* name;
    std::vector<std::pair<int, List>> symbols;
    std::vector<HMC_SYMBOL_CODE> last;  // the last symbol's codes afterwards, top first
  } cases[] = {
      {"a plus with the t second: the t", {{1, e}, {1, minus}, {2, {{'+', 1600}, {'t', 1700}, {'f', 2000}}}}, {'t', '+', 'f'}},
      {"the t third: the t, the others after it in their order",
       {{1, e}, {1, minus}, {2, {{'+', 1600}, {'*', 1650}, {'t', 1700}}}},
       {'t', '+', '*'}},
      {"an asterisk with the x second: the x", {{1, e}, {1, minus}, {3, {{'*', 1600}, {'x', 1700}}}}, {'x', '*'}},
      {"the t fourth: stays", {{1, e}, {1, minus}, {2, {{'+', 1600}, {'*', 1650}, {'f', 1680}, {'t', 1700}}}}, {'+', '*', 'f', 't'}},
      {"a plus of three strokes: stays", {{1, e}, {1, minus}, {3, {{'+', 1600}, {'t', 1700}}}}, {'+', 't'}},
      {"after an equals sign: stays", {{1, e}, {2, equals}, {2, {{'+', 1600}, {'t', 1700}}}}, {'+', 't'}},
      {"after an operand: stays", {{1, e}, {2, {{'+', 1600}, {'t', 1700}}}}, {'+', 't'}},
      {"after a point with the minus second: stays",
       {{1, e}, {1, {{'.', 800}, {'-', 900}}}, {2, {{'+', 1600}, {'t', 1700}}}},
       {'+', 't'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HMC_SEG_HYPOTHESIS hyp = Listed(c.symbols);
    hmc_analysis_alike::letterAfterAMinus(&hyp);
    const HMC_SEG_SYMBOL& s = hyp.symbols[hyp.symbolCount - 1];
    EXPECT_EQ(std::vector<HMC_SYMBOL_CODE>(s.codes, s.codes + s.candidateCount), c.last);
  }
  // The letter takes its own score to the head of the list; the sign keeps its own.
  HMC_SEG_HYPOTHESIS hyp = Listed(cases[0].symbols);
  hmc_analysis_alike::letterAfterAMinus(&hyp);
  // After the move the scores no longer rise along the list (1700, then 1600), so the position of
  // a candidate, not its score, says which reading comes first.
  EXPECT_EQ(hyp.symbols[2].scores[0], 1700);
  EXPECT_EQ(hyp.symbols[2].scores[1], 1600);
  const int rule = hmc_refine::addedRuleIndex("letterAfterAMinus");
  ASSERT_GE(rule, 0);
  hmc_refine::setAddedRuleOn(rule, false);
  HMC_SEG_HYPOTHESIS off = Listed(cases[0].symbols);
  hmc_analysis_alike::letterAfterAMinus(&off);
  hmc_refine::setAddedRuleOn(rule, true);
  EXPECT_EQ(off.symbols[2].codes[0], '+');
}

}  // namespace
