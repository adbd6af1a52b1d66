// Two-stroke rules: each at and across its thresholds, the symbol alone in its hypothesis unless a row
// needs neighbours.
#include <gtest/gtest.h>

#include <functional>

#include "postproc_rule_fixture.h"

namespace {

using namespace postproc_fixture;

// Runs the two-stroke rules on drawn stroke pairs and compares the candidate list they leave
// behind. Each row gives strokes, codes in rank order and the expected order, and runRows turns it
// into a one-symbol scene, measures it and applies the rules to symbol 0. Many rows come in pairs
// that differ by a unit or two, one on each side of a threshold. A promoted code that was already
// listed trades places with the first one; a code that was not listed goes in front and pushes the
// last one out.
constexpr HMC_SYMBOL_CODE kTimes = 0xD7, kSum = 0x2211, kPlusMinus = 0xB1, kArrow = 0x2192, kTheta = 0x3B8;

struct Row {
  const char* name;
  std::vector<Stroke> strokes;
  Codes codes;
  // Empty gives the fixture's 100, 200, ... by rank.
  Scores scores;
  Codes expected;
  Scores expectedScores;  // empty: not looked at
};

// Every row gets a fresh Scene, so neither strokes nor changed candidates carry over to the next
// one.
void runRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.add(row.strokes, row.codes, row.scores);
    // Must come before shape(0), which reads the symbol's box from the measures, and before the
    // rules, since it also points the context at the finished ink.
    s.measure();
    HMC_SYMBOL_SHAPE shape = s.shape(0);
    hmcTwoStrokeRules(&s.c, &s.hyp(), 0, &s.m, &shape);
    EXPECT_EQ(s.codes(0), row.expected);
    if (!row.expectedScores.empty()) {
      EXPECT_EQ(s.scores(0), row.expectedScores);
    }
  }
}

// In the arc rows the strokes span x 0 to 50 and 32 to 99, so overlap + 1 is 19 against a fifth of
// 100; a bulge one unit larger makes it 20 and the sign stays. In the last two rows the second
// stroke starts at y 11 or 12 under a first one ending at 50, giving 40 or 39 against a limit of
// 40.
TEST(HmcTwoStrokeRules, TimesSignBecomesXOrPlus) {
  runRows({
      {"facing arcs, overlap + 1 below a fifth of the width: x",
       {arc(0, 0, 99, 50), arc(99, 0, 99, -67)}, {kTimes, '+', 'x'}, {}, {'x', '+', kTimes}, {}},
      {"overlap + 1 at a fifth of the width: stays",
       {arc(0, 0, 99, 50), arc(99, 0, 99, -68)}, {kTimes, '+', 'x'}, {}, {kTimes, '+', 'x'}, {}},
      {"crossing diagonals: stays", {line(0, 0, 99, 99), line(99, 0, 0, 99)}, {kTimes, 'x', '+'}, {},
       {kTimes, 'x', '+'}, {}},
      {"strokes one above the other: +", {line(0, 0, 99, 40), line(0, 60, 99, 100)}, {kTimes, 'y', '+'}, {},
       {'+', 'y', kTimes}, {}},
      {"vertical overlap + 1 at 0.4 of the width: stays", {line(0, 0, 99, 50), line(0, 11, 99, 60)},
       {kTimes, 'y', '+'}, {}, {kTimes, 'y', '+'}, {}},
      {"vertical overlap + 1 just below 0.4 of the width: +", {line(0, 0, 99, 50), line(0, 12, 99, 60)},
       {kTimes, 'y', '+'}, {}, {'+', 'y', kTimes}, {}},
  });
}

// The shaft runs from x 0 to 100, so a bar at 74 stands 26 from the end and one at 76 only 24,
// either side of a quarter. The plus is taken from index 1 or 2 of the list; in the last row it
// sits at index 3, counting from 0, and the arrow is kept.
TEST(HmcTwoStrokeRules, ArrowWithAnUprightBarAcrossItsMiddleIsAPlus) {
  const Stroke shaft = line(0, 50, 100, 50);
  runRows({
      {"a bar through the middle, drawn second: +", {shaft, line(50, 0, 50, 100)}, {kArrow, kTheta, '+'}, {},
       {'+', kTheta, kArrow}, {}},
      {"drawn first: +", {line(50, 0, 50, 100), shaft}, {kArrow, '+'}, {}, {'+', kArrow}, {}},
      {"just over a quarter of the shaft from its end: +", {shaft, line(74, 0, 74, 100)}, {kArrow, '+'}, {},
       {'+', kArrow}, {}},
      {"nearer the end, where a head stands: the arrow", {shaft, line(76, 0, 76, 100)}, {kArrow, '+'}, {},
       {kArrow, '+'}, {}},
      {"a bent head at the end: the arrow", {shaft, join({line(70, 20, 100, 50), line(100, 50, 70, 80)})},
       {kArrow, '+'}, {}, {kArrow, '+'}, {}},
      {"a bar not reaching below the shaft: the arrow", {shaft, line(50, 0, 50, 50)}, {kArrow, '+'}, {},
       {kArrow, '+'}, {}},
      {"+ third: the arrow", {shaft, line(50, 0, 50, 100)}, {kArrow, kTheta, 't', '+'}, {},
       {kArrow, kTheta, 't', '+'}, {}},
  });
}

// In the second row the strokes share x 46 to 60, 15 columns, while a quarter of the 61-wide
// stroke is 15.25. In the third both boxes contain y 6, which is enough to keep the Z. The last
// row has no such shared row, as one stroke ends at 30 and the other starts at 31.
TEST(HmcTwoStrokeRules, TwoFlatStrokesAreAnEqualsSign) {
  runRows({
      {"over most of the shorter one: forced", {line(0, 0, 60, 0), line(5, 20, 55, 20)}, {'Z', 'z', '2'}, {},
       {'=', 'Z', 'z'}, {}},
      {"overlap below a quarter of the wider: kept", {line(0, 0, 60, 0), line(46, 20, 106, 20)}, {'Z', 'z', '2'},
       {}, {'Z', 'z', '2'}, {}},
      {"touching strokes: kept", {line(0, 0, 60, 6), line(5, 6, 55, 12)}, {'Z', 'z', '2'}, {}, {'Z', 'z', '2'}, {}},
      {"I with = at rank 2 and both flat", {line(0, 0, 60, 30), line(0, 31, 60, 61)}, {'I', 'l', '='}, {},
       {'=', 'l', 'I'}, {}},
  });
}

// The slanted stem is 21 wide and 84 tall counting both ends, exactly a quarter, so the limit
// itself already keeps the i.
TEST(HmcTwoStrokeRules, DotUnderATallStroke) {
  runRows({
      {"i becomes !", {line(10, 0, 10, 80), dot(10, 95)}, {'i', 'j', '!'}, {}, {'!', 'j', 'i'}, {}},
      {"the dot inside the stem's extent: i stays", {line(10, 0, 10, 80), dot(10, 78)}, {'i', 'j', '!'}, {},
       {'i', 'j', '!'}, {}},
      {"a stem a quarter as wide as tall: i stays", {line(0, 0, 20, 83), dot(10, 95)}, {'i', 'j', '!'}, {},
       {'i', 'j', '!'}, {}},
  });
}

// Lower scores are better, and the rival must score below 1.3 times the leader: 1299 passes
// against 1000, 1300 does not. The winning d gets 1000 - 1000 / 8 = 875, while the second slot
// keeps its 1299. The f stems are drawn in 8 steps, which puts the third point at (32, 25) for the
// slanted stem and (30, 25) for the straight one.
TEST(HmcTwoStrokeRules, ScoreAndShapeRules) {
  // Open to the right: it starts and ends at x 40, where the stem of the a and d rows stands.
  const Stroke bowl = {{40, 45}, {10, 40}, {0, 70}, {10, 100}, {40, 95}};
  // The stem ends at y 95, on the middle of the foot.
  const Stroke oneStem = line(30, 0, 30, 95), foot = line(0, 95, 60, 95);
  runRows({
      {"a with d close in score and a tall stem: d, a score an eighth better", {bowl, line(40, 0, 40, 100)},
       {'a', 'd', 'o'}, {1000, 1299, 1500}, {'d', 'a', 'o'}, {875, 1299, 1500}},
      {"d 1.3 times a's score: a stays", {bowl, line(40, 0, 40, 100)}, {'a', 'd', 'o'}, {1000, 1300, 1500},
       {'a', 'd', 'o'}, {1000, 1300, 1500}},
      {"2 over a 1 with its foot: 1", {oneStem, foot}, {'2', '1'}, {100, 129}, {'1', '2'}, {}},
      {"the 1 1.3 times the 2's score: 2 stays", {oneStem, foot}, {'2', '1'}, {100, 130}, {'2', '1'}, {}},
      // The lower stroke of an f starting at its top: a third point down and right is a + stem; one
      // straight below (not right of the first) changes nothing.
      {"f, stem heading down and right: +", {line(0, 30, 60, 30), line(30, 0, 40, 100, 8)}, {'f', '+'}, {},
       {'+', 'f'}, {}},
      {"f, stem straight down: stays", {line(0, 30, 60, 30), line(30, 0, 30, 100, 8)}, {'f', '+'}, {},
       {'f', '+'}, {}},
      {"J with its dot a fifth of the height above: j", {line(20, 30, 20, 100), dot(20, 0)}, {'J', 'l', 'j'}, {},
       {'j', 'l', 'J'}, {}},
      {"Y whose second stroke ends at the left: y", {line(0, 0, 30, 50), line(60, 0, 0, 100)}, {'Y', 'y'}, {},
       {'y', 'Y'}, {}},
      {"Y whose second stroke ends right: stays", {line(0, 0, 30, 50), line(60, 0, 20, 100)}, {'Y', 'y'}, {},
       {'Y', 'y'}, {}},
  });
}

// The t hook rises 25 units from the bottom at 100, against 24 in the row that stays a plus. The
// tall i spans 400 units, so h / 64 is 6.25: a gap of 6 gives the bracket and 7 does not. When 1
// replaces plus-minus it is put in front with the same score of 100. The k row changes no order,
// only the second score, from 200 to 300.
TEST(HmcTwoStrokeRules, LayoutRulesAtAndAcrossThresholds) {
  const Stroke bar = line(0, 30, 60, 30);
  runRows({
      {"+ whose lowest stroke hooks up a quarter of the height: t", {bar, join({line(30, 0, 30, 100), line(30, 100, 60, 75)})},
       {'+', 't'}, {}, {'t', '+'}, {}},
      {"the hook ends lower: +", {bar, join({line(30, 0, 30, 100), line(30, 100, 60, 76)})}, {'+', 't'}, {},
       {'+', 't'}, {}},
      {"[ of a top bar and a zigzag to the bottom: sum",
       {line(0, 0, 200, 0), join({line(0, 10, 100, 100), line(100, 100, 0, 200), line(0, 200, 200, 200)})},
       {'[', kSum}, {}, {kSum, '['}, {}},
      {"the zigzag ending a quarter above the bottom: [",
       {line(0, 0, 200, 0), join({line(0, 10, 100, 100), line(100, 100, 0, 200), line(0, 200, 200, 150)})},
       {'[', kSum}, {}, {'[', kSum}, {}},
      {"T of a stem with a dot above: i", {dot(10, 0), line(10, 30, 10, 100)}, {'T', 'l', 'i'}, {}, {'i', 'l', 'T'}, {}},
      {"the dot touching the stem: T", {dot(10, 0), line(10, 0, 10, 100)}, {'T', 'l', 'i'}, {}, {'T', 'l', 'i'}, {}},
      {"plus-minus of a stem on a low foot: 1", {line(0, 95, 60, 95), line(30, 0, 30, 100)}, {kPlusMinus, 'x'}, {},
       {'1', kPlusMinus}, {100, 100}},
      {"the foot at 0.8 of the height: plus-minus", {line(0, 80, 60, 80), line(30, 0, 30, 100)}, {kPlusMinus, 'x'}, {},
       {kPlusMinus, 'x'}, {}},
      {"! with a flat stroke low under its stem: 1", {line(30, 0, 30, 80), line(0, 85, 100, 85)}, {'!', 'x'}, {},
       {'1', '!'}, {}},
      {"the flat stroke a tenth below the stem: !", {line(30, 0, 30, 80), line(0, 95, 100, 95)}, {'!', 'x'}, {},
       {'!', 'x'}, {}},
      {"tall i whose strokes are h / 64 apart: [", {line(0, 0, 0, 200), line(20, 206, 20, 400)}, {'i', '['}, {},
       {'[', 'i'}, {}},
      {"further apart: i", {line(0, 0, 0, 200), line(20, 207, 20, 400)}, {'i', '['}, {}, {'i', '['}, {}},
      {"letter whose second stroke ends at its right: b's score raised", {line(0, 0, 0, 100), line(0, 50, 40, 60)},
       {'k', 'b', 'h'}, {}, {'k', 'b', 'h'}, {100, 300, 300}},
      {"second stroke ending left: scores stay", {line(0, 0, 0, 100), line(40, 50, 10, 60)}, {'k', 'b', 'h'}, {},
       {'k', 'b', 'h'}, {100, 200, 300}},
  });
}

}  // namespace
