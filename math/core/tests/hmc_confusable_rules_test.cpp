// The confusable-pair rules on their own: each scene is measured as the pass measures it and only this
// rule set runs on the symbol under test, so the rows show what these rules do, not the earlier sets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "postproc_scene.h"

namespace {

using namespace postproc_scene;

constexpr HMC_SYMBOL_CODE kRadical = 0x221A, kTimes = 0xD7, kEllipsis = 0x2026, kBullet = 0x2219;

void applyConfusableRules(Scene& s, int i) {
  s.finish();
  HMC_HYPOTHESIS_MEASURES m;
  hmcMeasureHypothesis(&s.c, &s.hyp(), &m);
  HMC_SYMBOL_SHAPE shape;
  ASSERT_TRUE(hmcMeasureSymbol(&s.c, &s.symbol(i), m.boxes[i], &shape));
  hmcConfusablePairRules(&s.c, &s.hyp(), i, &m, &shape);
}

struct Row {
  const char* name;
  std::function<int(Scene&)> build;  // returns the symbol under test
  Codes expected;
  std::vector<int> expectedScores = {};  // checked when given
};

void runRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    const int i = row.build(s);
    applyConfusableRules(s, i);
    EXPECT_EQ(s.codes(i), row.expected);
    if (!row.expectedScores.empty()) {
      EXPECT_EQ(s.scores(i), row.expectedScores);
    }
  }
}

// Digits 101 high either side of a small mark.
int digitsAround(Scene& s, const Stroke& mark, const Codes& codes, const std::vector<int>& scores = {}) {
  s.add({line(0, 0, 10, 100)}, {'1', 'l'});
  const int i = s.add({mark}, codes, scores);
  s.add({line(60, 0, 70, 100)}, {'1', 'l'});
  return i;
}

// A one-stroke radical: a small tick rising into a long roof at y = 10 (its lower right quarter is
// empty, its upper right quarter holds the roof).
const Stroke kRoof = {{0, 70}, {15, 110}, {30, 10}, {115, 10}, {200, 10}};
// A symbol under that roof.
int underRoof(Scene& s) { return s.add({line(60, 30, 150, 100)}, {'a', 'b'}); }

// A 2 with a round top: an arc begun a little below the top (too little for the rise that rule 35
// looks for), a diagonal and a base line (31 points).
Stroke roundTwo() {
  Stroke arc;
  for (int deg = 150; deg >= 0; deg -= 15) {
    const double a = deg * 3.14159265358979 / 180;
    arc.push_back({static_cast<int>(std::lround(50 + 40 * std::cos(a))), static_cast<int>(std::lround(40 - 40 * std::sin(a)))});
  }
  return path({arc, line(90, 40, 0, 140, 10), line(0, 140, 100, 140, 10)});
}
// A Z with sharp corners.
Stroke sharpZ() { return path({line(0, 0, 100, 0, 10), line(100, 0, 0, 100, 10), line(0, 100, 100, 100, 10)}); }

TEST(HmcConfusableRules, FirstSequenceEdgeCases) {
  runRows({
      // Rule 1: a 5 x 5 mark low between two digits (w < 0.1 W, h < 0.1 R).
      {"1: top score 100 drops to 0, not below", [](Scene& s) { return digitsAround(s, blob(30, 95, 5), {'o', '.'}); },
       {'.', 'o'}, {0, 200}},
      {"1: with . already on top only the score changes",
       [](Scene& s) { return digitsAround(s, blob(30, 95, 5), {'.', 'o'}, {700, 800}); }, {'.', 'o'}, {200, 800}},
      {"1: on the digits' centre line it stays", [](Scene& s) { return digitsAround(s, blob(30, 48, 5), {'o', '.'}); },
       {'o', '.'}},
      {"25: a one-stroke e with 1 at rank 2", [](Scene& s) { return s.add({line(0, 0, 5, 50)}, {'e', 'a', '1'}); },
       {'1', 'a', 'e'}},
      {"25: without a 1 near the top", [](Scene& s) { return s.add({line(0, 0, 5, 50)}, {'e', 'a', 'c', '1'}); },
       {'e', 'a', 'c', '1'}},
      {"20: a single candidate becomes the radical",
       [](Scene& s) {
         const int i = s.add({kRoof}, {'7'});
         underRoof(s);
         return i;
       },
       {kRadical}},
      {"20: several candidates without it: inserted on top, the last dropped",
       [](Scene& s) {
         const int i = s.add({kRoof}, {'7', 'T', 'v'});
         underRoof(s);
         return i;
       },
       {kRadical, '7', 'T'}},
      {"20: listed further down, it wins from its rank",
       [](Scene& s) {
         const int i = s.add({kRoof}, {'7', 'T', 'v', kRadical});
         underRoof(s);
         return i;
       },
       {kRadical, 'T', 'v', '7'}},
      {"20: nothing under the roof",
       [](Scene& s) {
         const int i = s.add({kRoof}, {'7', 'T'});
         s.add({line(400, 30, 450, 100)}, {'a', 'b'});
         return i;
       },
       {'7', 'T'}},
      // The symbol written after the bar lies outside it, so that rule 20 does not see a roof.
      {"21: a long bar over three symbols is a radical",
       [](Scene& s) {
         const int i = s.add({line(0, 60, 500, 0)}, {'-', 'a', kRadical});
         s.add({blob(600, 30, 10)}, {'a', 'b'});
         for (int x : {100, 200, 300}) s.add({blob(x, 30, 10)}, {'a', 'b'});
         return i;
       },
       {kRadical, 'a', '-'}},
      {"21: two symbols inside are not enough",
       [](Scene& s) {
         const int i = s.add({line(0, 60, 500, 0)}, {'-', 'a', kRadical});
         s.add({blob(600, 30, 10)}, {'a', 'b'});
         for (int x : {100, 200}) s.add({blob(x, 30, 10)}, {'a', 'b'});
         return i;
       },
       {'-', 'a', kRadical}},
      // Rule 34 needs 1.3 x score 0 > the score of the 2.
      {"34: a round-topped z with 2 at rank 1", [](Scene& s) { return s.add({roundTwo()}, {'z', '2'}, {100, 120}); },
       {'2', 'z'}},
      {"34: from rank 2 the top three become 2, the old top, the old rank 1",
       [](Scene& s) { return s.add({roundTwo()}, {'z', 'a', '2', 'b'}, {100, 110, 120, 130}); }, {'2', 'z', 'a', 'b'}},
      {"34: a sharp corner keeps the Z", [](Scene& s) { return s.add({sharpZ()}, {'Z', '2'}, {100, 120}); },
       {'Z', '2'}},
      {"34: the 2 scores too far behind", [](Scene& s) { return s.add({roundTwo()}, {'z', '2'}, {100, 130}); },
       {'z', '2'}},
      {"6: a product sign alone in its hypothesis stays",
       [](Scene& s) { return s.add({line(0, 0, 50, 0), line(10, 0, 10, 60), line(40, 0, 40, 60)}, {0x220F, 0x3C0}); },
       {0x220F, 0x3C0}},
      {"6: the last of two, lower than R: pi",
       [](Scene& s) {
         s.add({line(-100, 0, -60, 60)}, {'a', 'b'});
         return s.add({line(0, 0, 50, 0), line(10, 0, 10, 60), line(40, 0, 40, 60)}, {0x220F, 0x3C0});
       },
       {0x3C0, 0x220F}},
  });
}

// The times sign at x 60..100 on the line y 30..70, with its neighbours.
int timesSign(Scene& s) { return s.add({line(60, 30, 100, 70), line(100, 30, 60, 70)}, {kTimes, 'x'}); }
int operand(Scene& s, int x) { return s.add({line(x, 0, x + 40, 100)}, {'2', 'z'}); }

TEST(HmcConfusableRules, TimesSignOrLetter) {
  runRows({
      {"between two operands on its line it stays",
       [](Scene& s) {
         operand(s, 0);
         const int i = timesSign(s);
         operand(s, 120);
         return i;
       },
       {kTimes, 'x'}},
      {"first of the hypothesis: x",
       [](Scene& s) {
         const int i = timesSign(s);
         operand(s, 120);
         return i;
       },
       {'x', kTimes}},
      {"last of the hypothesis: x",
       [](Scene& s) {
         operand(s, 0);
         return timesSign(s);
       },
       {'x', kTimes}},
      {"after a plus: x",
       [](Scene& s) {
         s.add({line(-60, 50, -20, 50), line(-40, 30, -40, 70)}, {'+', 't'});
         const int i = timesSign(s);
         operand(s, 120);
         return i;
       },
       {'x', kTimes}},
      {"before an equals sign: x",
       [](Scene& s) {
         operand(s, 0);
         const int i = timesSign(s);
         s.add({line(120, 40, 160, 40), line(120, 60, 160, 60)}, {'=', ':'});
         return i;
       },
       {'x', kTimes}},
      {"with a raised script after it: x",
       [](Scene& s) {
         operand(s, 0);
         const int i = timesSign(s);
         s.add({line(105, 0, 125, 20)}, {'2', 'z'});
         return i;
       },
       {'x', kTimes}},
  });
}

TEST(HmcConfusableRules, EllipsisTest) {
  // Three dashes 11 wide: the group must be more than 8 x 11 wide.
  const auto dashes = [](int gap) {
    return [gap](Scene& s) {
      return s.add({line(0, 0, 10, 0), line(gap, 0, gap + 10, 0), line(2 * gap, 0, 2 * gap + 10, 0)},
                   {'a', 'b', kEllipsis});
    };
  };
  runRows({
      {"91 wide: promoted with its score", dashes(40), {kEllipsis, 'a', 'b'}, {100, 100, 200}},
      {"81 wide: too narrow for its strokes", dashes(35), {'a', 'b', kEllipsis}},
      {"single points count no size", [](Scene& s) { return s.add({dot(0, 0), dot(30, 0), dot(60, 0)}, {'a', kEllipsis}); },
       {kEllipsis, 'a'}},
      {"strokes touching in x", [](Scene& s) { return s.add({dot(0, 0), dot(1, 0), dot(60, 0)}, {'a', kEllipsis}); },
       {'a', kEllipsis}},
  });
}

TEST(HmcConfusableRules, SecondSequenceEdgeCases) {
  // A u drawn from its right end round to its left end, and the other way.
  const Stroke uLeftwards = {{100, 0}, {100, 80}, {50, 100}, {0, 80}, {0, 0}};
  const Stroke uRightwards = {{0, 0}, {0, 80}, {50, 100}, {100, 80}, {100, 0}};
  // Digits 60 high on y 40..99 around a speck at y 80 (rule 102 needs specks below 0.3 x 60).
  const auto speck = [](int side) {
    return [side](Scene& s) {
      s.add({line(0, 40, 10, 99)}, {'1', 'l'});
      const int i = s.add({blob(30, 80, side)}, {'a', 'b'});
      s.add({line(60, 40, 70, 99)}, {'1', 'l'});
      return i;
    };
  };
  runRows({
      {"88: a u begun at the right is a ring", [&](Scene& s) { return s.add({uLeftwards}, {'u', 'a', 'b', '0', 'c'}); },
       {'0', 'o', 'O', 0x2218, 'a'}},
      {"88: begun at the left it stays", [&](Scene& s) { return s.add({uRightwards}, {'u', 'a', 'b', '0', 'c'}); },
       {'u', 'a', 'b', '0', 'c'}},
      {"100: a lone radical goes last",
       [](Scene& s) {
         const int i = s.add({kRoof}, {kRadical, 'a', 'b'});
         s.add({line(400, 0, 440, 100)}, {'a', 'b'});
         return i;
       },
       {'a', 'b', kRadical}, {200, 300, 300}},
      {"100: with a symbol under its roof it stays",
       [](Scene& s) {
         const int i = s.add({kRoof}, {kRadical, 'a', 'b'});
         underRoof(s);
         return i;
       },
       {kRadical, 'a', 'b'}},
      {"95: an opening bracket without a partner goes last, and the next bracket too",
       [](Scene& s) {
         const int i = s.add({line(20, 0, 0, 100)}, {'(', '[', 'c'});
         s.add({line(300, 0, 340, 100)}, {'a', 'b'});
         return i;
       },
       {'c', '(', '['}},
      {"95: a symbol on its line within two heights is a partner",
       [](Scene& s) {
         const int i = s.add({line(20, 0, 0, 100)}, {'(', '[', 'c'});
         s.add({line(200, 20, 240, 80)}, {'a', 'b'});
         return i;
       },
       {'(', '[', 'c'}},
      {"79: a 19-unit speck between digits is a point", speck(19), {'.', 'a'}},
      {"79: at 20 units it is not", speck(20), {'a', 'b'}},
      {"83: a tall bar beside another: forced, its score to 80 %",
       [](Scene& s) {
         s.add({line(0, 0, 2, 249)}, {'1', 'l'});
         return s.add({line(100, 0, 102, 249)}, {'1', '|'}, {333, 400});
       },
       {'|', '1'}, {266, 400}},
      {"105: a dot between non-digits: the old top's score 10 % worse",
       [](Scene& s) {
         s.add({line(0, 50, 40, 50), line(20, 30, 20, 70)}, {'+', 't'});
         const int i = s.add({blob(60, 48, 5)}, {'.', kBullet}, {100, 333});
         s.add({line(80, 50, 120, 50), line(100, 30, 100, 70)}, {'+', 't'});
         return i;
       },
       {kBullet, '.'}, {100, 366}},
      {"51: a large bullet goes last, the scores stay",
       [](Scene& s) { return s.add({blob(0, 0, 60)}, {kBullet, 'a', 'b'}); }, {'a', 'b', kBullet}, {100, 200, 300}},
      {"51: a small one stays", [](Scene& s) { return s.add({blob(0, 0, 30)}, {kBullet, 'a', 'b'}); },
       {kBullet, 'a', 'b'}},
      // Rule 10 turns the narrow > into ")", which rule 94 then finds without a partner.
      {"10 then 94: a narrow > becomes ) and, alone on its line, goes last",
       [](Scene& s) {
         const int i = s.add({{{0, 0}, {20, 50}, {0, 100}}}, {'>', ')', 'a'});
         s.add({line(300, 0, 340, 100)}, {'a', 'b'});
         return i;
       },
       {'>', 'a', ')'}},
      {"10: with a partner it stays )",
       [](Scene& s) {
         s.add({{{-60, 0}, {-80, 50}, {-60, 100}}}, {'(', 'c'});
         return s.add({{{0, 0}, {20, 50}, {0, 100}}}, {'>', ')', 'a'});
       },
       {')', '>', 'a'}},
  });
}

// A closed loop of the given height (and width) with its top at y = top, drawn as one stroke.
Stroke loop(int x, int top, int h) {
  Stroke s;
  for (int deg = 90; deg <= 450; deg += 30) {
    const double a = deg * 3.14159265358979 / 180;
    s.push_back({static_cast<int>(std::lround(x + h / 2.0 + h / 2.0 * std::cos(a))),
                 static_cast<int>(std::lround(top + h / 2.0 - h / 2.0 * std::sin(a)))});
  }
  return s;
}

// Rule 109: a small round symbol read as 0, o or O, the ring listed, between two operands 100 high
// (y 0..99) and 20 away on either side.
TEST(HmcConfusableRules, RingBetweenOperands) {
  constexpr HMC_SYMBOL_CODE kRing = 0x2218;
  const Codes zero{'0', 'o', 'O', kRing};
  const auto between = [&](HMC_SYMBOL_CODE left, HMC_SYMBOL_CODE right, int top, int h, int neighbour = 100) {
    return [=](Scene& s) {
      s.add({line(0, 100 - neighbour, 40, 99)}, {left, 'a'});
      const int i = s.add({loop(60, top, h)}, zero);
      s.add({line(80 + h, 100 - neighbour, 120 + h, 99)}, {right, 'a'});
      return i;
    };
  };
  runRows({
      {"40 high at mid height between x and 7: the ring, its look-alikes gone", between('x', '7', 30, 40), {kRing}},
      {"between a closing and an opening bracket: the ring", between(')', '(', 30, 40), {kRing}},
      {"foot on the operands' line: stays (a zero or an o)", between('x', '7', 59, 40), zero},
      {"foot 0.14 of their height above it: stays", between('x', '7', 45, 40), zero},
      {"top above the operands' top: stays (an exponent)", between('x', '7', -5, 40), zero},
      {"a closing bracket after it: stays (a zero ending a number)", between('4', ')', 30, 40), zero},
      {"an opening bracket before it: stays", between('(', '7', 30, 40), zero},
      {"a bar after it: stays (|40|)", between('4', '|', 30, 40), zero},
      {"neighbours 60 high (1.5 times): the ring", between('x', '7', 42, 40, 60), {kRing}},
      {"neighbours 50 high (1.25 times): stays", between('x', '7', 51, 40, 50), zero},
      {"at the end, one neighbour: stays",
       [&](Scene& s) {
         s.add({line(0, 0, 40, 99)}, {'x', 'a'});
         return s.add({loop(60, 30, 40)}, zero);
       },
       zero},
  });
}

// Rule 109 with a fraction or a radical on one side: its nearest symbol is a small part of it, so
// the bar (through the symbol's height, something over and under it) or the radical sign stands in.
// The ring is 40 high at y 30..69, the operand on its other side 100 high (y 0..99).
TEST(HmcConfusableRules, RingBesideFractionOrRadical) {
  constexpr HMC_SYMBOL_CODE kRing = 0x2218, kRadical = 0x221A, kBullet = 0x2219;
  const Codes zero{'0', 'o', 'O', kRing}, withSpecks{'0', 'o', 'O', kRing, '.', kBullet};
  // A fraction at x0..x0+100, bar at y = bar, parts 40 high over and under it unless bare.
  const auto fraction = [](Scene& s, int x0, int bar, bool parts) {
    if (parts) s.add({line(x0 + 30, bar - 45, x0 + 70, bar - 5)}, {'2', 'a'});
    s.add({line(x0, bar, x0 + 100, bar)}, {'-', '1'});
    if (parts) s.add({line(x0 + 30, bar + 5, x0 + 70, bar + 45)}, {'3', 'a'});
  };
  const auto ringAfter = [&](int bar, bool parts, int top = 30, Codes codes = {}) {
    return [=](Scene& s) {
      fraction(s, 0, bar, parts);
      const int i = s.add({loop(120, top, 40)}, codes.empty() ? zero : codes);
      s.add({line(180, 0, 220, 99)}, {'x', 'a'});
      return i;
    };
  };
  runRows({
      {"after a fraction, the bar through it, before x: the ring", ringAfter(50, true), {kRing}},
      {"before a fraction: the ring",
       [&](Scene& s) {
         s.add({line(0, 0, 40, 99)}, {'x', 'a'});
         const int i = s.add({loop(60, 30, 40)}, zero);
         fraction(s, 120, 50, true);
         return i;
       },
       {kRing}},
      {"the point and the dot listed behind it go too", ringAfter(50, true, 30, withSpecks), {kRing}},
      {"under a fifth of the character height (a round product dot): they stay",
       [&](Scene& s) {
         s.c.charHeight = 250;
         return ringAfter(50, true, 30, withSpecks)(s);
       },
       {kRing, '.', kBullet}},
      {"a bar with nothing over or under it (a minus): stays", ringAfter(50, false), zero},
      {"the bar above it: stays", ringAfter(20, true, 44), zero},
      {"a fraction on both sides: stays",
       [&](Scene& s) {
         fraction(s, 0, 50, true);
         const int i = s.add({loop(120, 30, 40)}, zero);
         fraction(s, 180, 50, true);
         return i;
       },
       zero},
      {"after a radical over a small radicand: the ring",
       [&](Scene& s) {
         s.add({line(0, 99, 100, 0)}, {kRadical, 'v'});
         s.add({line(50, 60, 90, 89)}, {'a', 'o'});
         const int i = s.add({loop(120, 30, 40)}, zero);
         s.add({line(180, 0, 220, 99)}, {'x', 'a'});
         return i;
       },
       {kRing}},
  });
}

TEST(HmcConfusableRules, IgnoresSymbolsWithoutStrokesAndBadIndices) {
  Scene s;
  const int i = s.add({line(0, 0, 5, 50)}, {'e', 'a', '1'});
  s.finish();
  HMC_HYPOTHESIS_MEASURES m;
  hmcMeasureHypothesis(&s.c, &s.hyp(), &m);
  HMC_SYMBOL_SHAPE shape;
  ASSERT_TRUE(hmcMeasureSymbol(&s.c, &s.symbol(i), m.boxes[i], &shape));
  hmcConfusablePairRules(&s.c, &s.hyp(), 5, &m, &shape);
  hmcConfusablePairRules(&s.c, &s.hyp(), -1, &m, &shape);
  s.symbol(i).firstStroke = -1;
  hmcConfusablePairRules(&s.c, &s.hyp(), i, &m, &shape);
  EXPECT_EQ(s.codes(i), (Codes{'e', 'a', '1'}));
}

}  // namespace
