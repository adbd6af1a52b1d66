// Point and comma repair in the node pass of refinement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hmc_refine.h"
#include "math/analysis/hmc_refine_switches.h"
#include "tree_scene.h"

namespace {

using hmc_test::TreeScene;

HMC_RECT box(int left, int width, int top, int height) {
  return {static_cast<int16_t>(left), static_cast<int16_t>(left + width - 1), static_cast<int16_t>(top),
          static_cast<int16_t>(top + height - 1)};
}

void refine(TreeScene& s) { hmcRefineTree(s.tree->nodes, 0, s.hyp.get(), s.tree->boxes, &s.ink); }

// H = 40 in these scenes: the digits are 40 high, their tops at 0.
TEST(PointRepair, TinyDot) {
  const struct {
    const char* name;
    int points, size;
    bool dot;
  } cases[] = {
      {"three points, 4 units", 3, 4, true},
      {"four points", 4, 4, false},
      {"three points, 5 units (40 / 8)", 3, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int k = s.add({'x', 'y', 'z'}, box(0, c.size, 0, c.size));
    s.strokes[0].pointCount = static_cast<int16_t>(c.points);
    refine(s);
    EXPECT_EQ(s.symbol(k).codes[0], c.dot ? '.' : 'x');
    EXPECT_EQ(s.symbol(k).codes[1], c.dot ? 0x2219 : 'y');
    EXPECT_EQ(s.symbol(k).candidateCount, c.dot ? 2 : 3);
    EXPECT_EQ(s.node(k).code, c.dot ? '.' : 'x');
  }
}

TEST(PointRepair, BulletOrPointBetweenDigitsByHeight) {
  const struct {
    const char* name;
    int top;
    HMC_SYMBOL_CODE first, second;
  } cases[] = {
      {"a mark at mid height is the product dot", 18, 0x2219, '.'},
      {"a low mark is the point (the segment's three-entry rule)", 34, '.', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int a = s.add({'3'}, box(0, 20, 0, 40));
    const int m = s.add({',', '.', 'x'}, box(24, 2, c.top, 2));
    const int b = s.add({'4'}, box(30, 20, 0, 40));
    s.strokes[static_cast<size_t>(s.symbol(m).firstStroke)].pointCount = 6;  // not a tiny dot
    s.baseline({a, m, b});
    refine(s);
    EXPECT_EQ(s.symbol(m).codes[0], c.first);
    if (c.second != 0) {
      EXPECT_EQ(s.symbol(m).codes[1], c.second);
    }
    EXPECT_EQ(s.node(m).code, static_cast<int16_t>(c.first));
  }
}

// A tapped dot gets the bullet as its first alternative; once its place low between two digits has
// made it a decimal point, the bullet must not stay in the list for later stages to bring back.
TEST(PointRepair, TappedDotLowBetweenDigitsKeepsNoBullet) {
  const struct {
    const char* name;
    bool power;  // the digit before carries an exponent: a product dot after a power
    HMC_SYMBOL_CODE code;
    int count;
  } cases[] = {
      {"a decimal point", false, '.', 1},
      {"after a power", true, 0x2219, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int a = s.add({'8'}, box(0, 20, 0, 40));
    const int m = s.add({'.'}, box(24, 3, 36, 3));
    const int b = s.add({'2'}, box(30, 20, 0, 40));
    s.strokes[static_cast<size_t>(s.symbol(m).firstStroke)].pointCount = 3;
    s.baseline({a, m, b});
    if (c.power) s.node(a).upper = static_cast<int16_t>(s.add({'2'}, box(20, 8, -12, 14)));
    refine(s);
    EXPECT_EQ(s.node(m).code, static_cast<int16_t>(c.code));
    EXPECT_EQ(s.symbol(m).codes[0], c.code);
    ASSERT_EQ(s.symbol(m).candidateCount, c.count);
    for (int k = 1; k < c.count; ++k) EXPECT_NE(s.symbol(m).codes[k], c.code);
  }
}

// A tapped dot 3 high between two digits 40 high (tops at 0), its top at or below their middles so
// that the point rule takes it for the decimal point: with its middle within 0.62 of the digits'
// height (at most 24, doubled under 49.6) it is the product dot and the point leaves its list; lower
// it stays the point, the bullet behind it until the point lies low on the line.
TEST(PointRepair, ADotAtTheDigitsMiddleIsTheProductDot) {
  constexpr HMC_SYMBOL_CODE kBullet = 0x2219;
  const struct {
    const char* name;
    int top;
    std::vector<HMC_SYMBOL_CODE> on, off;  // the dot's candidates with the rule and without it
  } cases[] = {
      {"its top at the digits' middle", 20, {kBullet}, {'.', kBullet}},
      {"its middle at 0.6 of them", 23, {kBullet}, {'.', kBullet}},
      {"its middle at 0.65 of them", 25, {'.', kBullet}, {'.', kBullet}},
      {"low on the line", 36, {'.'}, {'.'}},
  };
  const int rule = hmc_refine::addedRuleIndex("productDotAtTheDigitsMiddle");
  ASSERT_GE(rule, 0);
  for (const bool on : {true, false}) {
    hmc_refine::setAddedRuleOn(rule, on);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      TreeScene s;
      const int a = s.add({'6'}, box(0, 20, 0, 40));
      const int m = s.add({'.'}, box(24, 3, c.top, 3));
      const int b = s.add({'5'}, box(30, 20, 0, 40));
      s.strokes[static_cast<size_t>(s.symbol(m).firstStroke)].pointCount = 3;
      s.baseline({a, m, b});
      refine(s);
      const std::vector<HMC_SYMBOL_CODE>& want = on ? c.on : c.off;
      EXPECT_EQ(s.node(m).code, static_cast<int16_t>(want.front()));
      EXPECT_EQ(std::vector<HMC_SYMBOL_CODE>(s.symbol(m).codes, s.symbol(m).codes + s.symbol(m).candidateCount), want);
    }
  }
  hmc_refine::setAddedRuleOn(rule, true);
}

// A comma low between two digits, small against them (4 wide, 10 high, its top at 30 of the
// digits' 40): inside one number it is the decimal point, between two items of a list it stays.
TEST(PointRepair, CommaBetweenDigitsInsideANumberOrBetweenItems) {
  const struct {
    const char* name;
    std::vector<HMC_SYMBOL_CODE> before, after;  // symbols before the first digit and after the second
    int digitWidth;
    HMC_SYMBOL_CODE expected;
    bool tiny = false;
    HMC_SYMBOL_CODE second = '5';
    int secondWidth = 0;  // 0: digitWidth
  } cases[] = {
      {"2,5 alone: one number", {}, {}, 20, '.'},
      {"x = 12,5 + 1", {'x', '=', '1'}, {'+', '1'}, 20, '.'},
      {"(x - 2,5): inside brackets, not starting an item", {'(', 'x', '-'}, {')'}, 20, '.'},
      // Just fails: a digit 8 wide spans 7, under twice the comma's width of 4.
      {"2,5 with digits narrower than twice the comma", {}, {}, 8, ','},
      {"(2,5): a pair in brackets", {'('}, {')'}, 20, ','},
      {"f(12,56): two arguments of two digits", {'f', '(', '1'}, {'6', ')'}, 20, ','},
      {"[-2,5]: an interval", {'[', '-'}, {']'}, 20, ','},
      {"2,5,7: the list goes on after the digit", {}, {',', '7'}, 20, ','},
      {"1,2,5: a comma before the digit", {'1', ','}, {}, 20, ','},
      {"1.2,5: the first number has its point", {'1', '.'}, {}, 20, ','},
      {"2,5.3: the second number has its point", {}, {'.', '3'}, 20, ','},
      // 2 x 2: small enough for the later rule that takes a low mark between digits for the point.
      {"(2,5) with a tiny comma", {'('}, {')'}, 20, ',', true},
      // A one is a stem: measured by its height (40, over three of the comma's widths).
      {"2,1 with the one as narrow as the comma: one number", {}, {}, 20, '.', false, '1', 4},
      {"2,7 with a seven as narrow: the comma", {}, {}, 20, ',', false, '7', 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    std::vector<int> line;
    int left = 0;
    auto place = [&](HMC_SYMBOL_CODE code, int width) {  // marks small and where they are written
      const HMC_RECT b = code == '.' ? box(left, 4, 36, 4)
                         : code == ',' ? box(left, 4, 30, 10)
                         : code == '-' ? box(left, 16, 18, 3)
                                       : box(left, width, 0, 40);
      line.push_back(s.add({code}, b));
      left = b.right + 5;
    };
    for (const HMC_SYMBOL_CODE code : c.before) place(code, 20);
    place('2', c.digitWidth);
    const int comma = s.add({',', '.', '\''}, c.tiny ? box(left, 2, 34, 2) : box(left, 4, 30, 10));
    s.strokes[static_cast<size_t>(s.symbol(comma).firstStroke)].pointCount = 6;  // not a tapped dot
    line.push_back(comma);
    left += 8;
    place(c.second, c.secondWidth > 0 ? c.secondWidth : c.digitWidth);
    for (const HMC_SYMBOL_CODE code : c.after) place(code, 20);
    for (size_t k = 1; k < line.size(); ++k) s.node(line[k - 1]).next = static_cast<int16_t>(line[k]);
    refine(s);
    EXPECT_EQ(s.node(comma).code, static_cast<int16_t>(c.expected));
    EXPECT_EQ(s.symbol(comma).codes[0], c.expected);
  }
}

TEST(PointRepair, HighCommaAtTheEndLosesTheComma) {
  const struct {
    const char* name;
    int top;
    bool removed;
  } cases[] = {
      {"high beside the letter", 0, true},
      {"low beside the letter", 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int x = s.add({'x'}, box(0, 20, 0, 30));
    const int n = s.add({',', '\''}, box(22, 4, c.top, 12), 1, {900, 1000});
    s.strokes[1].pointCount = 6;
    s.baseline({x, n});
    refine(s);
    EXPECT_EQ(s.symbol(n).codes[0], c.removed ? '\'' : ',');
    EXPECT_EQ(s.symbol(n).scores[0], c.removed ? 1000 : 900);
    EXPECT_EQ(s.symbol(n).candidateCount, c.removed ? 1 : 2);
    EXPECT_EQ(s.node(n).code, c.removed ? '\'' : ',');
  }
}

TEST(PointRepair, SemicolonWithAOnePointDot) {
  TreeScene s;
  const int x = s.add({'x'}, box(0, 20, 0, 30));
  const int n = s.add({';', ','}, box(22, 4, 10, 25), 2);
  const int y = s.add({'y'}, box(30, 20, 0, 30));
  s.baseline({x, n, y});
  s.strokes[2].pointCount = 1;
  refine(s);
  EXPECT_EQ(s.symbol(n).codes[0], ',');
}

TEST(PointRepair, CommaWrittenAsParenthesisAfterAMark) {
  // Rule 5: a low ")" after a taller symbol, with "," as candidate 1, is the comma.
  TreeScene s;
  const int a = s.add({'a'}, box(0, 20, 0, 30));
  const int b = s.add({'b'}, box(25, 20, -10, 40));
  const int c = s.add({')', ','}, box(48, 5, 20, 15));
  const int d = s.add({'d'}, box(58, 20, 0, 30));
  s.baseline({a, b, c, d});
  refine(s);
  EXPECT_EQ(s.symbol(c).codes[0], ',');
  EXPECT_EQ(s.node(c).code, ',');
}

TEST(PointRepair, ListCommasWrittenLow) {
  // ( 2 3 ) with a low "1" as the subscript of the 2: the comma of a list of numbers.
  const struct {
    const char* name;
    HMC_SYMBOL_CODE open;
    bool moved;
  } cases[] = {{"after (", '(', true}, {"after a letter", 'f', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int open = s.add({c.open}, box(0, 10, 0, 40));
    const int two = s.add({'2'}, box(14, 20, 0, 40));
    const int low = s.add({'1'}, box(36, 4, 30, 14));
    const int three = s.add({'3'}, box(44, 20, 0, 40));
    const int close = s.add({')'}, box(68, 10, 0, 40));
    s.baseline({open, two, three, close});
    s.node(two).lower = static_cast<int16_t>(low);
    refine(s);
    EXPECT_EQ(s.node(two).lower, c.moved ? -1 : low);
    EXPECT_EQ(s.node(two).next, c.moved ? low : three);
    if (c.moved) {
      EXPECT_EQ(s.node(low).next, three);
      EXPECT_EQ(s.symbol(low).codes[0], ',');
    }
  }
}

TEST(PointRepair, SubscriptCommaBeforeAClosingBracket) {
  const struct {
    const char* name;
    int height;
    bool moved;
  } cases[] = {{"a small mark", 12, true}, {"a mark more than half as tall as the letter", 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int a = s.add({'a'}, box(0, 20, 10, 30));
    const int low = s.add({'1', 'x', 'y', 'z', ','}, box(22, 4, 30, c.height));
    const int close = s.add({')'}, box(30, 10, 0, 40));
    s.baseline({a, close});
    s.node(a).lower = static_cast<int16_t>(low);
    refine(s);
    EXPECT_EQ(s.node(a).next, c.moved ? low : close);
    EXPECT_EQ(s.symbol(low).codes[0], c.moved ? ',' : '1');
  }
}

TEST(PointRepair, CommasAroundAnEllipsis) {
  // a_1 b) ... t n: the low ")" under b before the ellipsis is the comma, the t after it too; without
  // indexed letters nothing changes.
  const struct {
    const char* name;
    bool indexed;
  } cases[] = {{"a list of indexed letters", true}, {"no indexed letter", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int a = s.add({'a'}, box(0, 20, 10, 30));
    const int one = s.add({'1'}, box(22, 6, 30, 14));
    const int b = s.add({'b'}, box(30, 20, 10, 30));
    const int low = s.add({')', ','}, box(52, 4, 32, 12));
    const int dots = s.add({0x2026}, box(60, 30, 35, 4));
    const int t = s.add({'t', ','}, box(94, 4, 32, 12));
    const int n = s.add({'n'}, box(100, 20, 10, 30));
    s.baseline({a, b, dots, t, n});
    if (c.indexed) {
      s.node(a).lower = static_cast<int16_t>(one);
      s.node(b).lower = static_cast<int16_t>(low);
    }
    refine(s);
    EXPECT_EQ(s.symbol(t).codes[0], c.indexed ? ',' : 't');
    EXPECT_EQ(s.node(b).next, c.indexed ? low : dots);
    EXPECT_EQ(s.symbol(low).codes[0], c.indexed ? ',' : ')');
  }
}

TEST(PointRepair, CommaAfterAFraction) {
  // x, then a fraction a/b taken as the upper of the low ")" written after it, then y.
  const struct {
    const char* name;
    int markHeight;
    bool moved;
  } cases[] = {{"a small mark", 12, true}, {"a mark as tall as a symbol", 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int x = s.add({'x'}, box(0, 20, 10, 30));
    const int bar = s.add({'-'}, box(24, 30, 20, 3));
    const int a = s.add({'a'}, box(30, 20, -10, 25));
    const int b = s.add({'b'}, box(30, 20, 26, 25));
    const int mark = s.add({')', ','}, box(58, 4, 36, c.markHeight));
    const int y = s.add({'y'}, box(66, 20, 10, 30));
    s.baseline({x, mark, y});
    s.node(mark).upper = static_cast<int16_t>(bar);
    s.node(bar).upper = static_cast<int16_t>(a);
    s.node(bar).lower = static_cast<int16_t>(b);
    refine(s);
    EXPECT_EQ(s.node(x).next, c.moved ? bar : mark);
    EXPECT_EQ(s.node(mark).upper, c.moved ? -1 : bar);
    if (c.moved) {
      EXPECT_EQ(s.node(bar).next, mark);
      EXPECT_EQ(s.symbol(mark).codes[0], ',');
    }
  }
}

}  // namespace
