// One-stroke rules: the bar rule and its score cut, l against e, the 1 rules, and the closing score
// adjustments.
#include <gtest/gtest.h>

#include "postproc_rule_fixture.h"

namespace {

using namespace postproc_fixture;

constexpr HMC_SYMBOL_CODE kDivide = 0xF7;

// The scene has to be complete before this call, since measure() runs first and the rules read
// both s.m and the shape of symbol i. Only hmcOneStrokeRules is run, and only for that symbol, so
// every change a test sees comes from this one step.
void oneStroke(Scene& s, int i) {
  s.measure();
  HMC_SYMBOL_SHAPE shape = s.shape(i);
  hmcOneStrokeRules(&s.c, &s.hyp(), i, &s.m, &shape);
}

// A letter, a tall straight stroke close right of it on its line, and a shorter symbol after it.
void letterBarSymbol(Scene& s, int symbols, HMC_SYMBOL_CODE after, int barScore) {
  // The letter covers x 50 to 90 and y 100 to 150, so the stroke at x 100 stands 10 to its right
  // and reaches past it above and below.
  s.add({line(50, 100, 90, 150)}, {'a', 'o'});
  // From y 0 to 249 the stroke is 250 high against 51 for either neighbour. The last argument of
  // line() counts steps, not points. barScore belongs to the 1 on top, and 900 to the l behind it.
  s.add({line(100, 0, 100, 249, 10)}, {'1', 'l'}, {barScore, 900});
  if (symbols >= 3) s.add({line(150, 100, 190, 150)}, {after, 'o'});
}

// Where the rule applies, the bar goes in front and the list grows from two codes to three. With
// two symbols a bar still appears, but at rank 1 in place of the l, as in
// BarBecomesSecondCandidateOfATallThinOne. The cut turns 600 into 100. For 300 it has to stop at
// 0, because a 16-bit unsigned score would otherwise wrap to 65336.
TEST(HmcOneStrokeRules, BarRule) {
  struct Row {
    const char* name;
    int symbols;
    HMC_SYMBOL_CODE after;
    // Score of the 1 going in. The expected score is read from slot 0 afterwards, so it belongs to
    // whichever code is on top by then.
    int score;
    Codes expected;
    int expectedScore;
  } rows[] = {
      {"two symbols: no bar rule", 2, 'b', 600, {'1', '|'}, 600},
      {"after a letter, taller than both neighbours: bar, score cut by 500", 3, 'b', 600, {'|', '1', 'l'}, 100},
      {"the cut stops at 0", 3, 'b', 300, {'|', '1', 'l'}, 0},
      {"a 0 after it: no cut", 3, '0', 600, {'|', '1', 'l'}, 600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    letterBarSymbol(s, row.symbols, row.after, row.score);
    // Index 1 is the tall stroke, because letterBarSymbol adds the letter before it.
    oneStroke(s, 1);
    EXPECT_EQ(s.codes(1), row.expected);
    EXPECT_EQ(s.scores(1)[0], row.expectedScore);
  }
}

// The bracket runs from y 0 to 449 and is the first symbol added. Four symbols leave its list
// alone; with five the bar goes in front and the list grows from two codes to three, so nothing is
// lost.
TEST(HmcOneStrokeRules, LeftmostTallClosingBracketInFiveSymbols) {
  for (int symbols : {4, 5}) {
    SCOPED_TRACE(symbols);
    Scene s;
    s.add({arc(20, 0, 449, 20)}, {')', '1'});
    // The loop starts at 1 because the bracket already counts as a symbol. The others are 51 high
    // and stand at x 100, 200 and so on, which keeps the bracket leftmost.
    for (int k = 1; k < symbols; ++k) s.add({line(100 * k, 200, 100 * k + 40, 250)}, {'a', 'o'});
    oneStroke(s, 0);
    EXPECT_EQ(s.codes(0), symbols == 5 ? (Codes{'|', ')', '1'}) : (Codes{')', '1'}));
  }
}

// Whichever of the two letters comes first, l ends on top with a score just under the other slot's
// score divided by 1.3, cut to a whole number. 1300 / 1.3 would be exactly 1000, yet 999 is
// expected, and 13000 gives 9999. A change to the arithmetic that hits the round value fails here.
// The smallest row, 2, gives 1.54 and so 1.
TEST(HmcOneStrokeRules, LOverEStartingAtTheBottom) {
  struct Row {
    // eScore is the score in slot 1. With e on top that slot starts out holding l, but an exchange
    // moves the codes and leaves the scores in their slots, so it ends up as the score of e.
    int eScore, expected;
  } rows[] = {{1300, 999}, {2, 1}, {13000, 9999}};
  for (const Row& row : rows) {
    for (HMC_SYMBOL_CODE top : {'l', 'e'}) {
      SCOPED_TRACE(testing::Message() << row.eScore << " " << static_cast<char>(top));
      Scene s;
      // y grows downwards, so a stroke from y 100 to y 0 starts at the bottom. The 5000 in slot 0
      // is there to be overwritten: it must not survive in either order.
      s.add({line(0, 100, 50, 0)}, {top, static_cast<HMC_SYMBOL_CODE>(top == 'l' ? 'e' : 'l')}, {5000, row.eScore});
      oneStroke(s, 0);
      EXPECT_EQ(s.codes(0), (Codes{'l', 'e'}));
      EXPECT_EQ(s.scores(0), (Scores{row.expected, row.eScore}));
    }
  }
  Scene fromTop;  // starting at the top: the scores stay
  fromTop.add({line(0, 0, 50, 100)}, {'l', 'e'}, {5000, 1300});
  oneStroke(fromTop, 0);
  EXPECT_EQ(fromTop.scores(0), (Scores{5000, 1300}));
}

// The first row meets every condition and each later one breaks a single condition. On a height of
// 101 the first point must lie lower than a fifth, so 30 passes and 20 does not, and the last
// point must lie lower than 0.8, so 100 passes and 80 does not. The last row is 61 wide and only
// 41 high. A change swaps ranks 0 and 2 and leaves the x between them.
TEST(HmcOneStrokeRules, ROrOne) {
  struct Row {
    const char* name;
    Stroke stroke;
    Codes expected;
  } rows[] = {
      {"rises then runs to the bottom: 1", {{0, 30}, {5, 0}, {10, 100}}, {'1', 'x', 'r'}},
      {"first point at a fifth of the height: r", {{0, 20}, {5, 0}, {10, 100}}, {'r', 'x', '1'}},
      {"last point at 0.8 of the height: r", {{0, 30}, {5, 0}, {10, 100}, {10, 80}}, {'r', 'x', '1'}},
      {"wide and short: r", {{0, 30}, {5, 0}, {60, 40}}, {'r', 'x', '1'}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.add({row.stroke}, {'r', 'x', '1'});
    oneStroke(s, 0);
    EXPECT_EQ(s.codes(0), row.expected);
  }
}

TEST(HmcOneStrokeRules, TallThinIWithOneAtRankFour) {
  for (int width : {15, 25}) {
    SCOPED_TRACE(width);
    Scene s;
    s.add({line(0, 0, width - 1, 59)}, {'I', 'a', 'b', 'c', '1'});
    oneStroke(s, 0);
    EXPECT_EQ(s.codes(0), width == 15 ? (Codes{'1', 'a', 'b', 'c', 'I'}) : (Codes{'I', 'a', 'b', 'c', '1'}));
    EXPECT_EQ(s.scores(0), (Scores{100, 200, 300, 400, 500}));
  }
}

// Two closing steps are checked here: the divide sign leaves the ranked codes, and the scores of
// certain signs go up without passing the 16-bit limit.
TEST(HmcOneStrokeRules, ClosingScoresAndDivideSign) {
  Scene s;
  s.add({line(0, 0, 60, 40)}, {'x', kDivide, 'y'});
  oneStroke(s, 0);
  // The divide sign is kept in slot 9, past the counted candidates, instead of being dropped.
  EXPECT_EQ(s.symbol(0).codes[9], kDivide);
  EXPECT_EQ(s.codes(0), (Codes{'x', 'y', 0}));
  // The count stays 3 although two codes are left, so the last counted slot holds 0. Code that
  // walks the list up to the count has to expect that.
  EXPECT_EQ(s.symbol(0).candidateCount, 3);

  Scene eq;
  eq.add({line(0, 0, 60, 40)}, {'x', '=', 'y'}, {100, 5000, 300});
  eq.symbol(0).codes[8] = '+';  // beyond the count, still adjusted
  eq.symbol(0).scores[8] = 65000;
  oneStroke(eq, 0);
  // Only the equals sign goes up, by 500 on 5000; x and y keep their scores.
  EXPECT_EQ(eq.scores(0), (Scores{100, 5500, 300}));
  // Adding 500 to 65000 would still fit at 65500, so the limit is reached only by a larger rise. A
  // tenth, which also explains the 5500 above, would give 71500.
  EXPECT_EQ(eq.symbol(0).scores[8], 65535);  // held, not wrapped
}

// The stroke is 150 high and a single column wide. The bar enters at rank 1 with the score of the
// 1, so both have 100, and the l falls out because the list keeps its length of two.
TEST(HmcOneStrokeRules, BarBecomesSecondCandidateOfATallThinOne) {
  Scene s;
  s.add({line(10, 0, 10, 149)}, {'1', 'l'}, {100, 200});
  oneStroke(s, 0);
  EXPECT_EQ(s.codes(0), (Codes{'1', '|'}));
  EXPECT_EQ(s.scores(0), (Scores{100, 100}));

  // Both neighbours are 200 high and stand 40 away on either side, against 150 for the stroke in
  // the middle.
  Scene between;  // between two close taller neighbours it stays a 1 with its l
  between.add({line(0, 0, 0, 199)}, {'a', 'o'});
  between.add({line(40, 20, 40, 169)}, {'1', 'l'});
  between.add({line(80, 0, 80, 199)}, {'b', 'o'});
  oneStroke(between, 1);
  EXPECT_EQ(between.codes(1), (Codes{'1', 'l'}));
}

// The rows come in pairs around a limit, mostly one unit apart. A wide dot 19 high turns into a
// minus, since five heights are 95 and it is 100 wide; one unit more makes that 100 and it stays.
// A comma must be more than 20 high, so 21 passes and 20 does not, and it must be narrower than
// half its height, so 15 wide on 30 high fails.
TEST(HmcOneStrokeRules, BracketDotMinusComma) {
  struct Row {
    const char* name;
    Stroke stroke;
    Codes codes, expected;
    // Left empty, the row runs with the default scores chosen in the loop below.
    Scores scores = {};
  } rows[] = {
      {"1 at twice the score: )", arc(10, 0, 69, 20), {')', '1'}, {')', '1'}, {100, 200}},
      {"wide flat dot: minus", line(0, 50, 99, 68), {'.', 'x', '-'}, {'-', 'x', '.'}},
      {"path no longer than five heights: dot", line(0, 50, 99, 69), {'.', 'x', '-'}, {'.', 'x', '-'}},
      {"half W wide: dot", line(0, 50, 39, 51), {'.', 'x', '-'}, {'.', 'x', '-'}},
      {"minus at rank 3: dot", line(0, 50, 99, 51), {'.', 'x', 'y', '-'}, {'.', 'x', 'y', '-'}},
      {"thin ) no taller than R, 1 within twice its score: 1", arc(10, 0, 69, 20), {')', '1'}, {'1', ')'}},
      {"taller than R: )", arc(10, 0, 100, 20), {')', '1'}, {')', '1'}},
      {"three times as tall as wide: )", arc(10, 0, 69, 23), {')', '1'}, {')', '1'}},
      {"tall thin dot: comma", line(10, 0, 14, 20), {'.', ','}, {',', '.'}},
      {"a fifth of R tall: dot", line(10, 0, 14, 19), {'.', ','}, {'.', ','}},
      {"half as wide as tall: dot", line(10, 0, 24, 29), {'.', ','}, {'.', ','}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    // 199 is the largest second score still under twice the first. The default therefore lets a 1
    // replace the bracket, while the row that sets 200 sits exactly on the limit and keeps it.
    s.add({row.stroke}, row.codes, row.scores.empty() ? Scores{100, 199, 300, 400} : row.scores);
    oneStroke(s, 0);
    EXPECT_EQ(s.codes(0), row.expected);
  }
}

// A stroke near x = 200 with optional symbols to its left and right, and the codes it ends with.
struct StrokeRow {
  const char* name;
  // Codes of the neighbours. They also decide where the tested stroke is stored: index 0 without a
  // left neighbour, index 1 with one.
  HMC_SYMBOL_CODE left, right;  // 0: none
  Stroke stroke;
  Codes codes, expected;
};

// Builds each row in a new scene, left to right, and runs the rules on the middle stroke. It does
// not go through oneStroke(), because that would measure and run in one go and leave no moment to
// set the digit height. The neighbours are 41 by 41 boxes from y 50 to 90, ending at x 140 on the
// left and starting at x 300 on the right.
template <size_t N>
void runStrokeRows(const StrokeRow (&rows)[N], int meanDigitHeight) {
  for (const StrokeRow& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    if (row.left) s.add({line(100, 50, 140, 90)}, {row.left});
    const int i = s.add({row.stroke}, row.codes);
    if (row.right) s.add({line(300, 50, 340, 90)}, {row.right});
    s.measure();
    // This must follow measure(), which fills s.m. It puts the height of the table in place of
    // anything measured from a neighbour such as the '2' in one of the rows.
    s.m.meanDigitHeight = static_cast<int16_t>(meanDigitHeight);
    HMC_SYMBOL_SHAPE shape = s.shape(i);
    hmcOneStrokeRules(&s.c, &s.hyp(), i, &s.m, &shape);
    EXPECT_EQ(s.codes(i), row.expected);
  }
}

// Strokes read as something else, with '1' among their candidates.
TEST(HmcOneStrokeRules, StrokesThatAreAOne) {
  // Starts at the left, 20 down, rises to the top and then drops straight to y 60, like a 1 with
  // its flag. The mirrored stroke in the rows starts at the right and stays an s.
  const Stroke flagged = join({line(200, 20, 215, 0), line(215, 0, 215, 60)});
  // Each reading that turns into a 1 is followed by near misses. A dot 10 wide must be more than
  // 20 high, so 21 passes and 20 does not. A backslash 60 high may be 20 wide but not 21. An l
  // must start more than a fifth down its 60, so y 15 passes and y 12 does not. The 1 and the old
  // top trade places, and the codes between them stay.
  const StrokeRow rows[] = {
      {"dot between operators: 1", '+', '-', line(200, 80, 209, 100), {'.', '1'}, {'1', '.'}},
      {"dot after a digit", '2', '-', line(200, 80, 209, 100), {'.', '1'}, {'.', '1'}},
      {"dot no taller than twice its width", '+', '-', line(200, 80, 209, 99), {'.', '1'}, {'.', '1'}},
      {"backslash down between symbols: 1", 'a', 'b', line(200, 0, 219, 59), {'\\', 'x', '1'}, {'1', 'x', '\\'}},
      {"backslash a third as wide as tall", 'a', 'b', line(200, 0, 220, 59), {'\\', 'x', '1'}, {'\\', 'x', '1'}},
      {"backslash drawn upwards", 'a', 'b', line(200, 59, 219, 0), {'\\', 'x', '1'}, {'\\', 'x', '1'}},
      {"s starting left: 1", 0, 0, flagged, {'s', '1'}, {'1', 's'}},
      {"s starting right", 0, 0, join({line(215, 20, 200, 0), line(200, 0, 200, 60)}), {'s', '1'}, {'s', '1'}},
      {"tall tilde: 1", 0, 0, join({line(200, 0, 210, 30), line(210, 30, 200, 60), line(200, 60, 210, 89)}),
       {'~', 'x', '1'}, {'1', 'x', '~'}},
      {"tilde 0.8 R tall", 0, 0, join({line(200, 0, 210, 26), line(210, 26, 200, 53), line(200, 53, 210, 79)}),
       {'~', 'x', '1'}, {'~', 'x', '1'}},
      {"slash with nothing on its right: 1", 'a', 0, line(219, 0, 200, 59), {'/', 'x', '1'}, {'1', 'x', '/'}},
      {"slash between symbols", 'a', 'b', line(219, 0, 200, 59), {'/', 'x', '1'}, {'/', 'x', '1'}},
      {"bent slash", 'a', 0, join({line(219, 0, 200, 30), line(200, 30, 219, 59)}), {'/', 'x', '1'}, {'/', 'x', '1'}},
      {"l starting a quarter down: 1", 0, 0, join({line(200, 15, 210, 0), line(210, 0, 210, 59)}), {'l', 'x', '1'},
       {'1', 'x', 'l'}},
      {"l starting a fifth down", 0, 0, join({line(200, 12, 210, 0), line(210, 0, 210, 59)}), {'l', 'x', '1'},
       {'l', 'x', '1'}},
      {"7 crossed only by a flag: 1", 0, 0, join({line(200, 20, 220, 0), line(220, 0, 220, 60)}), {'7', '1'},
       {'1', '7'}},
      {"7 with its bar", 0, 0, join({line(200, 0, 220, 0), line(220, 0, 205, 60)}), {'7', '1'}, {'7', '1'}},
  };
  runStrokeRows(rows, 0);
}

// Shapes of one stroke: r or 2, 0 or theta, h or n, L or 2, 8 or f, y or 8, g or 6 or y, q or 9, a cap or
// n, a slash or minus.
TEST(HmcOneStrokeRules, LettersAndDigitsByStrokeShape) {
  constexpr HMC_SYMBOL_CODE kTheta = 0x3B8;
  // The first arc goes down from y 0 to 99 and the second comes back up on the other side, so
  // together they close a ring between x 200 and 260. That is also the span of the bar that makes
  // it a theta.
  const Stroke ring = arc(230, 0, 99, 30), back = arc(230, 99, 0, -30);
  // A short rise at the top, a slant down to the lower left and a base to the right: the path of a
  // 2 drawn in one stroke.
  const Stroke two = join({line(200, 10, 240, 0), line(240, 0, 200, 59), line(200, 59, 240, 59)});
  constexpr HMC_SYMBOL_CODE kCap = 0x2229;
  // The parameter moves only the last point. On a height of 100 the bottom fifth begins at y 80,
  // so 80 gives f and 79 leaves the 8.
  auto fStroke = [](int lastY) { return join({line(240, 5, 210, 0), line(210, 0, 230, 99), line(230, 99, 210, lastY)}); };
  // Starts at x 220 and comes round to lastX near the top. The loop is 41 wide, a fifth of which
  // is 8, so ending at 228 counts as closed and at 229 does not.
  auto loop = [](int lastX) {
    return join({line(220, 0, 240, 50), line(240, 50, 220, 99), line(220, 99, 200, 50), line(200, 50, lastX, 2)});
  };
  // Only the height of the end changes: at y 65 the stroke curls into its lower bowl and reads as
  // 6, at y 80 it ends too low and stays g.
  auto six = [](int lastY) {
    return join({line(230, 0, 200, 60), line(200, 60, 215, 99), line(215, 99, 230, 80), line(230, 80, 210, lastY)});
  };
  // The last piece starts again at the top of the bowl, so the stroke climbs the right side before
  // the tail comes down. A tail ending at x 220, half way across the bowl, gives 9; ending at 240
  // or 205 it keeps the first reading.
  auto bowlAndTail = [](int lastX) {
    return join({line(240, 0, 200, 0), line(200, 0, 200, 40), line(200, 40, 240, 40), line(240, 0, lastX, 99)});
  };
  const Stroke cap = join({line(200, 99, 200, 30), arc(220, 30, 30, 20), line(240, 30, 240, 99)});
  // The start height is the only difference between the h and the n. 31 gives n and 30 does not,
  // so on a height of 100 the limit lies at about 0.3.
  auto hump = [](int firstY) {
    return join({line(215, firstY, 200, 0), line(200, 0, 200, 99), line(200, 99, 230, 60), line(230, 60, 230, 99)});
  };
  // The r ending at its base shows the margins used: on 60 rows a fifth is 12, so the end must lie
  // below 59 - 12 = 47, and 48 passes while 47 does not. Most changes swap the top with the wanted
  // code, which is why an x placed between them keeps its rank.
  const StrokeRow rows[] = {
      {"r ending at its base right: 2", 0, 0, join({line(200, 0, 240, 0), line(240, 0, 200, 59), line(200, 59, 240, 48)}),
       {'r', 'x', '2'}, {'2', 'x', 'r'}},
      {"r ending above a fifth of its height", 0, 0,
       join({line(200, 0, 240, 0), line(240, 0, 200, 59), line(200, 59, 240, 47)}), {'r', 'x', '2'}, {'r', 'x', '2'}},
      {"0 with a bar across its middle: theta", 0, 0, join({ring, back, line(200, 0, 200, 50), line(200, 50, 260, 50)}),
       {'0', kTheta}, {kTheta, '0'}},
      {"0 ending at its top", 0, 0, join({ring, back, line(200, 0, 260, 0)}), {'0', kTheta}, {'0', kTheta}},
      {"h starting below a third of its height: n", 0, 0, hump(31), {'h', 'x', 'n'}, {'n', 'x', 'h'}},
      {"h starting at a third of its height", 0, 0, hump(30), {'h', 'x', 'n'}, {'h', 'x', 'n'}},
      {"L with an arc and a slant: 2", 0, 0, two, {'L', '2'}, {'2', 'L'}},
      {"L down and across", 0, 0, join({line(200, 0, 200, 59), line(200, 59, 240, 59)}), {'L', '2'}, {'L', '2'}},
      {"8 ending in its bottom fifth: f", 0, 0, fStroke(80), {'8', 'f'}, {'f', '8'}},
      {"8 ending above it", 0, 0, fStroke(79), {'8', 'f'}, {'8', 'f'}},
      {"y ending near its start: 8", 0, 0, loop(228), {'y', 'x', '8'}, {'8', 'x', 'y'}},
      {"y ending a fifth of its width away", 0, 0, loop(229), {'y', 'x', '8'}, {'y', 'x', '8'}},
      {"g ending in its lower bowl: 6", 0, 0, six(65), {'g', '6', 'y'}, {'6', 'g', 'y'}},
      {"g ending low", 0, 0, six(80), {'g', '6', 'y'}, {'g', '6', 'y'}},
      {"g starting on the left arm: y", 0, 0,
       join({line(200, 0, 215, 50), line(215, 50, 230, 0), line(230, 0, 200, 99)}), {'g', '6', 'y'}, {'y', '6', 'g'}},
      {"q with its tail ending in the middle: 9", 0, 0, bowlAndTail(220), {'q', '9'}, {'9', 'q'}},
      {"q with its tail straight down on the right", 0, 0, bowlAndTail(240), {'q', '9'}, {'q', '9'}},
      {"g with its tail back left", 0, 0, bowlAndTail(205), {'g', '9'}, {'g', '9'}},
      {"cap after a small letter: n", 'a', 0, cap, {kCap, 'n'}, {'n', kCap}},
      {"cap after a capital", 'A', 0, cap, {kCap, 'n'}, {kCap, 'n'}},
      {"slash under a fifth of its path tall: minus", 0, 0, line(200, 50, 299, 68), {'/', '-'}, {'-', '/'}},
      {"slash a fifth of its path tall", 0, 0, line(200, 50, 299, 69), {'/', '-'}, {'/', '-'}},
  };
  runStrokeRows(rows, 0);
}

// Signs and letters by whether the stroke closes, where it ends, and the neighbours.
TEST(HmcOneStrokeRules, SignsAndLettersByClosingAndNeighbours) {
  constexpr HMC_SYMBOL_CODE kNabla = 0x2207, kTheta = 0x3B8, kSigma = 0x3C3, kCap = 0x2229, kArc = 0x2312;
  // The loop begins and ends at its top, (220, 20), so a tail can be added from there. The 20
  // units left free above it let the tail of the sigma rise higher than the loop.
  const Stroke ring = join({arc(220, 20, 99, 20), arc(220, 99, 20, -20)});
  const Stroke brace = arc(220, 0, 99, -15);
  // Not all changes are exchanges. The tall arc moves down to rank 2 and the two codes behind it
  // move up one place each, while the c at rank 3 stays. The nabla gives way to whatever is second
  // when its end stays away from its start, as in the open V.
  const StrokeRow rows[] = {
      {"open nabla: the next reading", 0, 0, join({line(200, 0, 220, 59), line(220, 59, 240, 0)}), {kNabla, 'v'},
       {'v', kNabla}},
      {"closed nabla", 0, 0, join({line(200, 0, 240, 0), line(240, 0, 220, 59), line(220, 59, 200, 0)}), {kNabla, 'v'},
       {kNabla, 'v'}},
      {"opening brace last: closing one", 'a', 0, brace, {'{', '}'}, {'}', '{'}},
      {"opening brace before a symbol", 'a', 'b', brace, {'{', '}'}, {'{', '}'}},
      {"theta with a tail to the top right: sigma", 0, 0, join({ring, line(220, 20, 250, 0)}), {kTheta, 'x', kSigma},
       {kSigma, 'x', kTheta}},
      {"theta ending at its middle", 0, 0, join({ring, line(220, 20, 250, 50)}), {kTheta, 'x', kSigma},
       {kTheta, 'x', kSigma}},
      {"T leaning from the right: 7", 0, 0, join({line(200, 0, 260, 0), line(260, 0, 240, 99)}), {'T', '7'}, {'7', 'T'}},
      {"T with its stem in the middle", 0, 0, join({line(200, 0, 260, 0), line(260, 0, 230, 0), line(230, 0, 230, 99)}),
       {'T', '7'}, {'T', '7'}},
      {"q starting on a left arm: y", 0, 0, join({line(200, 0, 215, 50), line(215, 50, 230, 0), line(230, 0, 205, 99)}),
       {'q', 'y'}, {'y', 'q'}},
      {"q starting at the right of its bowl", 0, 0,
       join({line(230, 0, 200, 0), line(200, 0, 200, 40), line(200, 40, 230, 40), line(230, 40, 230, 99)}), {'q', 'y'},
       {'q', 'y'}},
      {"cap going up its stem again: n", 0, 0,
       join({line(200, 0, 200, 99), line(200, 99, 200, 30), line(200, 30, 220, 0), line(220, 0, 240, 30),
             line(240, 30, 240, 99)}),
       {kCap, 'n'}, {'n', kCap}},
      {"cap", 0, 0, join({line(200, 99, 200, 30), line(200, 30, 220, 0), line(220, 0, 240, 30), line(240, 30, 240, 99)}),
       {kCap, 'n'}, {kCap, 'n'}},
      {"tall arc: to rank 2", 0, 0, arc(220, 0, 99, 20), {kArc, 'a', 'b', 'c'}, {'a', 'b', kArc, 'c'}},
      {"flat arc", 0, 0, join({line(200, 20, 230, 0), line(230, 0, 260, 20)}), {kArc, 'a', 'b', 'c'},
       {kArc, 'a', 'b', 'c'}},
  };
  runStrokeRows(rows, 0);
}

// Arrows, signs, a large 0, dots, commas and the integral sign, against a mean digit height of 100.
TEST(HmcOneStrokeRules, ArrowsSignsDotsAndTheIntegral) {
  constexpr HMC_SYMBOL_CODE kArrow = 0x2192, kGreaterEqual = 0x2265, kPartial = 0x2202, kIntegral = 0x222B;
  // The shaft runs from x 150 to 290, which leaves 10 units to the neighbour on either side. That
  // is the closeness the first row needs; the second row keeps the same distances and changes only
  // the left code to a plus.
  const Stroke arrow = join({line(150, 70, 290, 70), line(290, 70, 280, 60)});
  const Stroke two = join({line(200, 10, 240, 0), line(240, 0, 200, 59), line(200, 59, 240, 59)});
  // The height is bottom + 1. With digits of 100 the limit is 130, so a bottom of 130 gives 131
  // and an O, and 129 gives exactly 130 and stays 0.
  auto ring = [](int bottom) { return join({arc(230, 0, bottom, 30), arc(230, bottom, 0, -30)}); };
  // The stroke is 41 wide whatever the parameter, and 2.5 times that is 102.5. A bottom of 110
  // makes it 111 high and an integral; 101 makes it 102, just short.
  auto tallS = [](int bottom) {
    return join({line(240, 5, 230, 0), line(230, 0, 210, bottom), line(210, bottom, 200, bottom - 5)});
  };
  const StrokeRow rows[] = {
      {"arrow between close letters: the next reading", 'a', 'b', arrow, {kArrow, 'x'}, {'x', kArrow}},
      {"arrow after a plus", '+', 'b', arrow, {kArrow, 'x'}, {kArrow, 'x'}},
      {"greater-or-equal rising first: 2", 0, 0, two, {kGreaterEqual, '2'}, {'2', kGreaterEqual}},
      {"greater-or-equal from its corner", 0, 0, join({line(200, 0, 240, 20), line(240, 20, 200, 40), line(200, 59, 240, 59)}),
       {kGreaterEqual, '2'}, {kGreaterEqual, '2'}},
      {"0 taller than 1.3 digits: O", 0, 0, ring(130), {'0', 'x', 'O'}, {'O', 'x', '0'}},
      {"0 of 1.3 digits", 0, 0, ring(129), {'0', 'x', 'O'}, {'0', 'x', 'O'}},
      {"partial sign ending at its base right: 2", 0, 0, two, {kPartial, '2'}, {'2', kPartial}},
      {"partial sign ending in its bowl", 0, 0, join({line(240, 0, 240, 59), line(240, 59, 200, 45), line(200, 45, 240, 30)}),
       {kPartial, '2'}, {kPartial, '2'}},
      {"small round comma: dot", 0, 0, line(200, 50, 205, 54), {',', '.'}, {'.', ','}},
      {"comma of 0.15 symbols", 0, 0, line(200, 50, 212, 64), {',', '.'}, {',', '.'}},
      {"comma over half a symbol: slash", 0, 0, line(220, 0, 200, 50), {',', '/'}, {'/', ','}},
      {"comma of half a symbol", 0, 0, line(220, 0, 200, 49), {',', '/'}, {',', '/'}},
      {"tall f 2.5 times its width: integral", 0, 0, tallS(110), {'f', 'x', kIntegral}, {kIntegral, 'x', 'f'}},
      {"f under 2.5 times its width", 0, 0, tallS(101), {'f', 'x', kIntegral}, {'f', 'x', kIntegral}},
  };
  runStrokeRows(rows, 100);
}

// A small mark beside a symbol from y 50 to 90 (centre 70, height 41).
TEST(HmcOneStrokeRules, DotOrBulletByItsHeightOnTheLine) {
  constexpr HMC_SYMBOL_CODE kBullet = 0x2219;
  // A mark of 5 by 5 centred on cy, so the rows can state distances from the neighbour's centre at
  // y 70 directly.
  auto mark = [](int cy) { return line(200, cy - 2, 204, cy + 2); };
  // The neighbour is 41 high, and the limit falls between 16 and 17 below its centre, about 0.4 of
  // that height. The other way round, a bullet 20 below the centre turns into a dot and brings the
  // comma up to rank 1, but one 30 above stays a bullet.
  const StrokeRow rows[] = {
      {"dot at the middle: bullet", 'a', 0, mark(70), {'.', ',', kBullet}, {kBullet, ',', '.'}},
      {"dot 16 below the middle: bullet", 'a', 0, mark(86), {'.', ',', kBullet}, {kBullet, ',', '.'}},
      {"dot 17 below the middle", 'a', 0, mark(87), {'.', ',', kBullet}, {'.', ',', kBullet}},
      {"bullet low: dot with comma second", 0, 'b', mark(90), {kBullet, 'x', '.', ','}, {'.', ',', kBullet, 'x'}},
      {"bullet high stays", 0, 'b', mark(40), {kBullet, 'x', '.', ','}, {kBullet, 'x', '.', ','}},
      {"a dot alone stays", 0, 0, mark(70), {'.', ',', kBullet}, {'.', ',', kBullet}},
  };
  runStrokeRows(rows, 0);
}

// Against a mean digit height of 100.
TEST(HmcOneStrokeRules, SlashesDotsRadicalsAndFlatStrokes) {
  constexpr HMC_SYMBOL_CODE kRadical = 0x221A;
  const Stroke slash = line(219, 0, 200, 59);
  // A short hook, a rise to the top and a bar ending at the given x. The right neighbour starts at
  // x 300, so a bar ending at 300 covers nothing and one ending at 301 reaches over it. Without a
  // neighbour even 301 does not make it a radical.
  auto radical = [](int right) { return join({line(200, 60, 210, 80), line(210, 80, 230, 0), line(230, 0, right, 0)}); };
  // For the tall dot the factor 1.5 applies to the stroke, not to the digit: 1.5 x 70 = 105 is
  // above 100, while 1.5 x 66 = 99 is not. The 1 behind a slash is used at rank 2 but not at rank
  // 4. The two L strokes travel 100 sideways, and five heights are 95 for the first and 100 for
  // the second.
  const StrokeRow rows[] = {
      {"slash after a plus: 1", '+', 'b', slash, {'/', 'x', '1'}, {'1', 'x', '/'}},
      {"slash before a closing bracket: 1", 'a', ')', slash, {'/', 'x', '1'}, {'1', 'x', '/'}},
      {"slash with its 1 at rank 4", '+', 'b', slash, {'/', 'x', 'y', 'z', '1'}, {'/', 'x', 'y', 'z', '1'}},
      {"dot 1.5 times as tall as a digit: l", 0, 0, line(200, 0, 205, 69), {'.', 'l'}, {'l', '.'}},
      {"comma as tall: the first of l and 1", 0, 0, line(200, 0, 205, 69), {',', 'l', '1'}, {'l', ',', '1'}},
      {"dot of two thirds of a digit", 0, 0, line(200, 0, 205, 65), {'.', 'l'}, {'.', 'l'}},
      {"radical ending where the next symbol starts", 0, 'b', radical(300), {kRadical, 'v'}, {'v', kRadical}},
      {"radical over the next symbol", 0, 'b', radical(301), {kRadical, 'v'}, {kRadical, 'v'}},
      {"radical with nothing right of it", 'a', 0, radical(301), {kRadical, 'v'}, {'v', kRadical}},
      {"L under a fifth of its path tall: minus", 0, 0, join({line(200, 0, 200, 18), line(200, 18, 300, 18)}),
       {'L', '-'}, {'-', 'L'}},
      {"L a fifth of its path tall", 0, 0, join({line(200, 0, 200, 19), line(200, 19, 300, 19)}), {'L', '-'},
       {'L', '-'}},
      {"narrow minus: dot", 0, 0, line(200, 50, 206, 52), {'-', '.'}, {'.', '-'}},
      {"minus a tenth of a symbol wide", 0, 0, line(200, 50, 207, 52), {'-', '.'}, {'-', '.'}},
  };
  runStrokeRows(rows, 100);
}

// Against a mean digit height of 100.
TEST(HmcOneStrokeRules, CommaOrOneByTheDigitHeight) {
  struct Row {
    // Height of the stroke against digits of 100. A comma becomes a 1 at 70 but not at 66, and a 1
    // becomes a comma at 33 but not at 34. Between a third and two thirds neither rule acts, so
    // the two cannot undo each other.
    int h;
    Codes codes, expected;
  } rows[] = {
      {70, {',', 'x', '1'}, {'1', 'x', ','}}, {66, {',', 'x', '1'}, {',', 'x', '1'}},
      {33, {'1', ','}, {',', '1'}},           {34, {'1', ','}, {'1', ','}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.h);
    Scene s;
    s.add({line(0, 0, 10, row.h - 1)}, row.codes);
    s.measure();
    // Set after measure() so that the stroke under test, itself read as a 1 in two rows, has no
    // say in the height it is compared with.
    s.m.meanDigitHeight = 100;
    HMC_SYMBOL_SHAPE shape = s.shape(0);
    hmcOneStrokeRules(&s.c, &s.hyp(), 0, &s.m, &shape);
    EXPECT_EQ(s.codes(0), row.expected);
  }
}

}  // namespace
