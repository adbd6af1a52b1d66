// Letter-context rules: Greek letters against Latin look-alikes by shape and by the balance of letters
// in the hypothesis, which each decision updates for the symbols after it.
#include <gtest/gtest.h>

#include "postproc_rule_fixture.h"

namespace {

using namespace postproc_fixture;

constexpr HMC_SYMBOL_CODE kAlpha = 0x3B1, kBeta = 0x3B2, kEta = 0x3B7, kMu = 0x3BC, kNu = 0x3BD;

void letterRules(Scene& s, int i) {
  HMC_SYMBOL_SHAPE shape = s.shape(i);
  hmcLetterContextRules(&s.c, &s.hyp(), i, &s.m, &shape);
}
std::vector<int> counts(const HMC_HYPOTHESIS_MEASURES& m) {
  return {m.smallLatinCount, m.latinCount, m.smallGreekCount, m.greekCount};
}

// An "a" drawn from its upper left towards the right (its first point left of its fourth).
Stroke aStroke(int x) { return {{x, 10}, {x + 10, 5}, {x + 20, 5}, {x + 30, 10}, {x + 30, 40}, {x + 10, 40}, {x, 25}}; }
// A mu from its upper left, down its stem, up its right side.
Stroke muStroke() { return join({line(0, 10, 0, 80), line(0, 80, 40, 40), line(40, 40, 40, 0)}); }
// An "n" without a descender.
Stroke nStroke(int x) { return join({line(x, 50, x, 0), line(x, 0, x + 40, 0), line(x + 40, 0, x + 40, 50)}); }

TEST(HmcLetterContextRules, LatinAWithAsManyGreekLettersBecomesAlpha) {
  for (int greek : {1, 2}) {
    SCOPED_TRACE(greek);
    Scene s;
    s.add({aStroke(0)}, {'a', kAlpha});
    for (int g = 0; g < greek; ++g) s.add({line(100 + 60 * g, 0, 130 + 60 * g, 40)}, {kBeta, 'B'});
    s.measure();
    ASSERT_LE(s.m.latinCount, s.m.greekCount);
    letterRules(s, 0);
    // Two Greek letters outnumber the one small Latin letter; one does not.
    EXPECT_EQ(s.codes(0)[0], greek == 2 ? kAlpha : 'a');
    if (greek == 2) {
      EXPECT_EQ(counts(s.m), (std::vector<int>{0, 0, 3, 3}));
    }
  }
}

TEST(HmcLetterContextRules, NarrowMuBecomesNEvenWithoutAnNCandidate) {
  Scene s;
  s.add({aStroke(200)}, {'x', 'y'});  // one small Latin letter
  s.add({muStroke()}, {kMu, 'u', 'v'});
  s.measure();
  letterRules(s, 1);
  EXPECT_EQ(s.codes(1), (Codes{'n', 'u', 'v'}));
  EXPECT_EQ(counts(s.m), (std::vector<int>{2, 2, 0, 0}));

  Scene alone;  // no small Latin letter around: mu stays
  alone.add({muStroke()}, {kMu, 'u', 'v'});
  alone.measure();
  letterRules(alone, 0);
  EXPECT_EQ(alone.codes(0)[0], kMu);
}

// An eta read as n makes the hypothesis Latin enough for the nu after it to become v; on its own the nu
// stays.
TEST(HmcLetterContextRules, LaterSymbolsSeeTheCountsChangedByEarlierOnes) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first);
    Scene s;
    s.add({nStroke(0)}, {kEta, 'n'}, {100, 140});  // n close enough in score
    s.add({join({line(100, 0, 120, 50), line(120, 50, 140, 0)})}, {kNu, 'v'}, {100, 140});
    s.measure();
    if (first) {
      letterRules(s, 0);
      EXPECT_EQ(s.codes(0)[0], 'n');
    }
    letterRules(s, 1);
    EXPECT_EQ(s.codes(1)[0], first ? 'v' : kNu);
  }
}

TEST(HmcLetterContextRules, StageTwoNeverRunsOnATopScoreOfZero) {
  for (int score : {0, 100}) {
    SCOPED_TRACE(score);
    Scene s;
    s.add({aStroke(200)}, {'x', 'y'});
    s.add({join({line(0, 0, 20, 50), line(20, 50, 40, 0)})}, {kNu, 'v'}, {score, 120});
    s.measure();
    letterRules(s, 1);
    EXPECT_EQ(s.codes(1)[0], score == 0 ? kNu : 'v');
  }
}

TEST(HmcLetterContextRules, EpsilonToSumAndGammaToY) {
  struct Row {
    const char* name;
    int height;            // of the epsilon
    HMC_SYMBOL_CODE next;  // the symbol close on its right
    Codes expected;
  } rows[] = {
      {"as tall as R: the sum sign", 100, 'x', {0x2211, 'E', 0x3B5}},
      {"shorter than R: epsilon", 99, 'x', {0x3B5, 'E', 0x2211}},
      {"closed by a bracket on its line: epsilon", 100, ')', {0x3B5, 'E', 0x2211}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.add({join({line(60, 0, 0, row.height / 2), line(0, row.height / 2, 60, row.height)})}, {0x3B5, 'E', 0x2211});
    s.add({line(70, 10, 90, row.height - 10)}, {row.next, 'y'});
    s.measure();
    letterRules(s, 0);
    EXPECT_EQ(s.codes(0), row.expected);
  }

  Scene g;  // a one-stroke gamma ending below its centre line: Y, the y behind it moving up
  g.add({join({line(0, 0, 20, 50), line(20, 50, 40, 0), line(40, 0, 20, 100)})}, {0x3B3, 'Y', 'x', 'y'});
  g.measure();
  letterRules(g, 0);
  EXPECT_EQ(g.codes(0), (Codes{'Y', 'y', 'x', 0x3B3}));
}

}  // namespace
