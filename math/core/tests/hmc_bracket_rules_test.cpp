// Bracket rules on whole hypotheses: size deletions, look-alikes, brackets without a content side, and
// the pairing of brackets with symbols that hold a bracket among their lower candidates.
#include <gtest/gtest.h>

#include "postproc_rule_fixture.h"

namespace {

using namespace postproc_fixture;

constexpr HMC_SYMBOL_CODE kBullet = 0x2219, kLongLine = 0x23AF, kSubset = 0x2282;

void runBrackets(Scene& s) {
  s.measure();
  hmcBracketRules(&s.c, &s.hyp(), &s.m);
}

// A symbol drawn as a box-filling stroke from its top left to its bottom right.
Stroke boxStroke(int l, int t, int r, int b) { return line(l, t, r, b); }

TEST(HmcBracketRules, SizeDeletions) {
  struct Row {
    const char* name;
    int symbols, w, h;
    Codes expected;
  } rows[] = {
      {"tall in three symbols: no dot, bullet or dash", 3, 40, 150, {'a', 'b'}},
      {"tall in two symbols keeps dot and bullet", 2, 40, 150, {'a', '.', kBullet, 'b'}},
      {"as tall as R keeps them", 3, 40, 100, {'a', '.', kBullet, 'b'}},
      {"wider than tall keeps the dashes", 3, 150, 40, {'a', '.', kBullet, '-', kLongLine, 'b'}},
      {"square keeps the dashes", 3, 60, 60, {'a', '.', kBullet, '-', kLongLine, 'b'}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.add({boxStroke(0, 300, 30, 330)}, {'x', 'y'});
    s.add({boxStroke(100, 0, 100 + row.w - 1, row.h - 1)}, {'a', '.', kBullet, '-', kLongLine, 'b'});
    if (row.symbols == 3) s.add({boxStroke(400, 300, 430, 330)}, {'x', 'y'});
    runBrackets(s);
    EXPECT_EQ(s.codes(1), row.expected);
  }
}

TEST(HmcBracketRules, OneSymbolGetsOnlyDeletionsAndLookAlikes) {
  Scene s;
  s.add({arc(100, 0, 199, -30)}, {kSubset, '(', '-', 'x'});
  runBrackets(s);
  // The subset sign reads as a bracket (first symbol), the dash goes; the lone bracket stays a bracket.
  EXPECT_EQ(s.codes(0), (Codes{'(', kSubset, 'x'}));
}

TEST(HmcBracketRules, OpeningBracketWithNothingToItsRight) {
  struct Row {
    const char* name;
    int bulge;  // width - 1
    Codes codes, expected;
  } rows[] = {
      {"more than four times as tall: a 1 takes its place", 20, {'(', 'x', 'c'}, {'1', 'x', 'c'}},
      {"more than three times as tall with a 1: brought up", 30, {'(', 'x', '1'}, {'1', 'x', '('}},
      {"between three and four times without a 1: the c", 30, {'(', 'x', 'c'}, {'c', 'x', '('}},
      {"no more than three times: the C", 40, {'(', 'C', '1'}, {'C', '(', '1'}},
      {"no more than three times, no C: unchanged", 40, {'(', '1', 'x'}, {'(', '1', 'x'}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.add({boxStroke(0, 40, 40, 80)}, {'a', 'b'});
    s.add({arc(200, 0, 119, -row.bulge)}, row.codes);
    runBrackets(s);
    EXPECT_EQ(s.codes(1), row.expected);
  }
}

TEST(HmcBracketRules, LoneClosingBracketAndTheGreaterSignBehindItGoLast) {
  Scene s;
  s.add({arc(100, 0, 59, 29)}, {')', '>', 'x'});
  s.add({boxStroke(200, 10, 240, 50)}, {'a', 'b'});
  runBrackets(s);
  EXPECT_EQ(s.codes(0), (Codes{'x', ')', '>'}));
  // Scores move up with their codes; the last slot keeps its value each time.
  EXPECT_EQ(s.scores(0), (Scores{300, 300, 300}));

  Scene tall;  // a tall thin ")" with nothing to its left is a 1
  tall.add({arc(100, 0, 119, 20)}, {')', '>', 'x'});
  tall.add({boxStroke(200, 10, 240, 50)}, {'a', 'b'});
  runBrackets(tall);
  EXPECT_EQ(tall.codes(0), (Codes{'1', '>', 'x'}));
}

// "( a" with a tall thin opening bracket: with four symbols the unmatched bracket becomes a 1, with
// three the rule set stops after its first phase.
TEST(HmcBracketRules, FewerThanFourSymbolsStopAfterTheFirstPhase) {
  for (int symbols : {3, 4}) {
    SCOPED_TRACE(symbols);
    Scene s;
    s.add({arc(20, 0, 199, -30)}, {'(', 'x', 'c'});
    s.add({boxStroke(60, 80, 100, 120)}, {'a', 'b'});
    s.add({boxStroke(120, 80, 160, 120)}, {'+', 't'});
    if (symbols == 4) s.add({boxStroke(180, 80, 220, 120)}, {'b', '6'});
    runBrackets(s);
    EXPECT_EQ(s.codes(0), symbols == 4 ? (Codes{'1', '(', 'x'}) : (Codes{'(', 'x', 'c'}));
  }
}

TEST(HmcBracketRules, TwoRealBracketsAreMatchedAndKept) {
  Scene s;
  s.add({arc(20, 0, 199, -30)}, {'(', 'x', 'c'});
  s.add({boxStroke(60, 80, 100, 120)}, {'a', 'b'});
  s.add({boxStroke(120, 80, 160, 120)}, {'+', 't'});
  s.add({boxStroke(180, 80, 220, 120)}, {'b', '6'});
  s.add({arc(260, 0, 199, 30)}, {')', 'x', '1'});
  runBrackets(s);
  EXPECT_EQ(s.codes(0), (Codes{'(', 'x', 'c'}));
  EXPECT_EQ(s.codes(4), (Codes{')', 'x', '1'}));
}

// ( x ) ( y ) whose middle brackets were read as ">" and "<".
TEST(HmcBracketRules, MiddleBracketsOfTwoGroupsComeBack) {
  struct Row {
    const char* name;
    int middleHeight;
    bool restored;
  } rows[] = {{"taller than 2R", 250, true}, {"no taller than 2R", 200, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    const int top = (250 - row.middleHeight) / 2;
    s.add({arc(20, 0, 249, -30)}, {'(', 'x', 'c'});
    s.add({boxStroke(60, 105, 100, 145)}, {'x', 'y'});
    s.add({arc(130, top, top + row.middleHeight - 1, 30)}, {'>', 'y', ')'});
    s.add({arc(240, top, top + row.middleHeight - 1, -30)}, {'<', 'x', '('});
    s.add({boxStroke(270, 105, 310, 145)}, {'y', 'x'});
    s.add({arc(340, 0, 249, 30)}, {')', 'x', '1'});
    runBrackets(s);
    EXPECT_EQ(s.codes(2), row.restored ? (Codes{')', '>', 'y'}) : (Codes{'>', 'y', ')'}));
    EXPECT_EQ(s.codes(3), row.restored ? (Codes{'(', '<', 'x'}) : (Codes{'<', 'x', '('}));
    EXPECT_EQ(s.codes(0)[0], '(');
    EXPECT_EQ(s.codes(5)[0], ')');
  }
}

// Three groups ( a ) ( b ) ( c ) with both middle pairs hidden: the alternation of openers and closers.
TEST(HmcBracketRules, AlternatingOpenersAndClosersOfThreeGroups) {
  Scene s;
  int x = 20;
  const HMC_SYMBOL_CODE closers[2] = {'>', ']'}, openers[2] = {'<', '['};
  s.add({arc(x, 0, 249, -30)}, {'(', 'x'});
  for (int g = 0; g < 3; ++g) {
    s.add({boxStroke(x + 40, 105, x + 80, 145)}, {'a', 'b'});
    if (g < 2) {
      s.add({arc(x + 110, 0, 249, 30)}, {closers[g], 'y', ')'});
      s.add({arc(x + 200, 0, 249, -30)}, {openers[g], 'x', '('});
    } else {
      s.add({arc(x + 110, 0, 249, 30)}, {')', 'x'});
    }
    x += 200;
  }
  runBrackets(s);
  for (int i : {2, 5}) EXPECT_EQ(s.codes(i)[0], ')') << i;
  for (int i : {3, 6}) EXPECT_EQ(s.codes(i)[0], '(') << i;
}

// A stroke read as l that holds "(" lower down, with a closing bracket of its size and line two or more
// places to its right (three symbols, so only the first phase runs).
TEST(HmcBracketRules, HiddenOpeningBracketBeforeAClosingOne) {
  struct Row {
    const char* name;
    int closeX, closeHeight;
    Codes expected;
  } rows[] = {
      {"two places right, same size: (", 200, 200, {'(', 'x', 'l'}},
      {"height 0.2 h less: l", 200, 160, {'l', 'x', '('}},
      {"height just within 0.2 h: (", 200, 161, {'(', 'x', 'l'}},
      {"the next place right: l", 40, 200, {'l', 'x', '('}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.add({line(20, 0, 20, 199)}, {'l', 'x', '('});
    s.add({boxStroke(100, 80, 140, 120)}, {'a', 'b'});
    const int top = 100 - row.closeHeight / 2;
    s.add({arc(row.closeX, top, top + row.closeHeight - 1, 20)}, {')', 'y'});
    runBrackets(s);
    EXPECT_EQ(s.codes(0), row.expected);
  }
}

// The same stroke with a shorter closing bracket after two more symbols: its own look-alike rule
// leaves it, but the pairing finds the one closing bracket that lacks an opening one.
TEST(HmcBracketRules, PairingGivesALoneClosingBracketItsOpeningOne) {
  for (int bracketTop : {20, 150}) {
    SCOPED_TRACE(bracketTop);
    Scene s;
    s.add({line(20, 0, 20, 199)}, {'l', 'x', '('});
    s.add({boxStroke(100, 80, 140, 120)}, {'a', 'b'});
    s.add({boxStroke(160, 80, 190, 120)}, {'+', 't'});
    s.add({arc(250, bracketTop, bracketTop + 159, 20)}, {')', 'y'});
    runBrackets(s);
    // On the stroke's band: paired; below it (no band partner): left alone.
    EXPECT_EQ(s.codes(0), bracketTop == 20 ? (Codes{'(', 'x', 'l'}) : (Codes{'l', 'x', '('}));
  }
}

}  // namespace
