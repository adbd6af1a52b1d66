// The relation stage: preparation of the geometry, features, the rulebook's pair rules at and across
// their thresholds, mirroring over generated formulas, and a full hypothesis of 128 symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "math/analysis/hmc_refine_switches.h"
#include "math/analysis/testing/relation_fixture.h"
#include "tree_scene.h"

namespace {

// Runs body with the added rule named name on and then off, and leaves it on again whatever the body
// asserts.
void forRuleOnAndOff(const char* name, const std::function<void(bool on)>& body) {
  const int rule = hmc_refine::addedRuleIndex(name);
  ASSERT_GE(rule, 0) << name;
  struct BackOn {
    int rule;
    ~BackOn() { hmc_refine::setAddedRuleOn(rule, true); }
  } backOn{rule};
  for (const bool on : {true, false}) {
    hmc_refine::setAddedRuleOn(rule, on);
    body(on);
  }
}

// Hand-made hypotheses: one stroke per symbol (two for a two-stroke "="), each given by its box; the
// stroke's points are its box corners, so a radical's contour is its left edge.
struct Hand {
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  std::unique_ptr<HMC_SEG_HYPOTHESIS[]> hypotheses{new HMC_SEG_HYPOTHESIS[HMC_MAX_HYPOTHESES]()};
  HMC_INK_CONTEXT ink{};
  int strokeCount = 0;

  Hand() { points.reserve(4 * 2 * HMC_MAX_STROKES); }
  int addStroke(HMC_RECT b) {
    HMC_STROKE& s = strokes[static_cast<size_t>(strokeCount)];
    s = HMC_STROKE{};
    s.left = b.left, s.right = b.right, s.top = b.top, s.bottom = b.bottom;
    s.meanX = static_cast<int16_t>((b.left + b.right) / 2);
    s.meanY = static_cast<int16_t>((b.top + b.bottom) / 2);
    s.firstPoint = static_cast<int16_t>(points.size() / 2);
    s.pointCount = 2;
    for (int16_t v : {b.left, b.top, b.right, b.bottom}) points.push_back(static_cast<uint16_t>(v));
    return strokeCount++;
  }
  // A symbol of `count` strokes sharing the box.
  void add(HMC_SYMBOL_CODE code, HMC_RECT b, int count = 1) {
    HMC_SEG_HYPOTHESIS& h = hypotheses[0];
    HMC_SEG_SYMBOL& s = h.symbols[h.symbolCount++];
    s = HMC_SEG_SYMBOL{};
    s.codes[0] = code;
    s.candidateCount = 1;
    s.firstStroke = static_cast<int16_t>(addStroke(b));
    for (int k = 1; k < count; ++k) addStroke(b);
    s.lastStroke = static_cast<int16_t>(strokeCount - 1);
  }
  void addWithTick(HMC_SYMBOL_CODE code, HMC_RECT tick, HMC_RECT main) {
    add(code, tick);
    HMC_SEG_SYMBOL& s = hypotheses[0].symbols[hypotheses[0].symbolCount - 1];
    addStroke(main);
    s.lastStroke = static_cast<int16_t>(strokeCount - 1);
  }
  HMC_INK_CONTEXT* context() {
    ink.points = points.data();
    ink.strokes = strokes.data();
    ink.hypotheses = hypotheses.get();
    ink.strokeCount = static_cast<int16_t>(strokeCount);
    return &ink;
  }
};

// A model whose best class is always g - 1 and second s - 1 (codes g and s), whatever the features:
// no inverse variance, so a class costs its constant term.
struct Forced {
  std::vector<uint32_t> block;
  SGM_REL rel{};
  Forced(int g, int s) {
    mhw::RelationModel m;
    for (int c = 0; c < 10; ++c)
      for (int j = 0; j < 64; ++j) m.classes[c].constantTerms[j] = c == g - 1 ? 1.0f : (c == s - 1 ? 2.0f : 3.0f);
    block = mhw::writeRelationModel(m);
    hcrLoadSGM_REL(block.data(), &rel);
  }
};

TEST(RelationStage, PreparationShapesCentresAndCores) {
  Hand h;
  h.add('d', {0, 9, 0, 99});        // ascender: core top moves down 0.3 of the height
  h.add('y', {20, 29, 0, 99});       // descender: core bottom moves up
  h.add('7', {40, 49, 10, 29});      // digit: feature centre y is the box middle
  h.add(0x221A, {60, 99, 0, 39});    // radical: feature centre is the box centre
  h.add(0x4E03, {110, 139, 0, 19});  // \tan: centre and top lowered by 0.1 of the height
  auto engine = std::make_unique<HMC_ENGINE>();
  auto work = std::make_unique<HMC_ANALYSIS_WORK>();
  HMC_EXPR_TREE* t = hmcEngineTree(engine.get());
  t->links[3][5] = 9;
  ASSERT_EQ(hmcPrepareTree(t, &h.hypotheses[0], h.context(), 0, work.get()), 0);
  EXPECT_EQ(t->symbolCount, 5);
  EXPECT_EQ(t->root, -1);
  EXPECT_EQ(t->links[3][5], -1);
  EXPECT_EQ(t->codes[0], 'd');
  EXPECT_EQ(h.hypotheses[0].symbols[0].matrixId, 0);  // the first hypothesis marks matrix detection
  EXPECT_EQ(h.hypotheses[0].symbols[1].matrixId, -1);
  // 'd': feature y (bottom + mean) / 2 = (99 + 49) / 2; core top 0 + 99 x 0.3 = 29; centre y
  // (29 + 99) >> 1 = 64, + 0.1 x 71 = 71.
  EXPECT_EQ(work->my[0], 74);
  EXPECT_EQ(t->boxes[0].top, 29);
  EXPECT_EQ(work->savedBoxes[0].top, 0);
  EXPECT_EQ(work->cy[0], 71);
  // 'y': feature y (0 + 49) / 2; core bottom trunc(99 - 29.7) = 69; centre (0 + 69) >> 1 = 34, - 7.0.
  EXPECT_EQ(work->my[1], 24);
  EXPECT_EQ(t->boxes[1].bottom, 69);
  EXPECT_EQ(work->cy[1], 27);
  EXPECT_EQ(work->my[2], 19);
  EXPECT_EQ(work->mx[3], 79);
  EXPECT_EQ(work->my[3], 19);
  EXPECT_EQ(work->contour[3][0], 60);
  EXPECT_EQ(work->contour[3][3], 99);  // a band without points keeps the right edge
  EXPECT_EQ(work->cy[4], 9 + 2);
  EXPECT_EQ(t->boxes[4].top, 2);
  // avgH: core heights 71 + 70 + 20 + 40 + 18 over 5.
  EXPECT_EQ(work->avgH, (71 + 70 + 20 + 40 + 18) / 5);

  // A hypothesis of 0 or 129 symbols is refused.
  h.hypotheses[1].symbolCount = 0;
  EXPECT_EQ(hmcPrepareTree(t, &h.hypotheses[1], h.context(), 1, work.get()), -1);
  h.hypotheses[1].symbolCount = 129;
  EXPECT_EQ(hmcPrepareTree(t, &h.hypotheses[1], h.context(), 1, work.get()), -1);
}

TEST(RelationStage, FeaturesScaleAndClamp) {
  auto work = std::make_unique<HMC_ANALYSIS_WORK>();
  mhw::RelationModel head;
  for (int k = 0; k < 9; ++k) head.offsets[k] = 100, head.scales[k] = 0.5f;
  const std::vector<uint32_t> block = mhw::writeRelationModel(head);
  SGM_REL rel{};
  hcrLoadSGM_REL(block.data(), &rel);
  struct Case {
    const char* name;
    HMC_RECT a, b;
    int myA;
    float want[9];
  } cases[] = {
      // Identical box centres: d = 1, features are raw differences x 1000. Height 10 and left
      // difference 10 are exactly 10.0: normalised to 0.0; -10.0 becomes -10000 and is normalised.
      {"identical centres at exactly 10 and -10", {0, 20, 0, 0}, {10, 10, -4, 5}, 3,
       {0.0f, -50, 1450, -5050, 0.0f, -5050, 1950, -2050, 2450}},
      {"beyond 10 and -10", {0, 24, 0, 0}, {12, 12, -6, 6}, 0,
       {0.0f, -50, -50, -5050, 0.0f, -5050, 2950, -3050, 2950}},
      // Centres (0, 0) and (3, 4): d = 5; height 1 gives 200, left difference 3 gives 600.
      {"divided by the centre distance", {0, 0, 0, 0}, {3, 3, 4, 4}, 0,
       {50, -50, -50, 250, 250, 250, -450, 350, 350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    work->savedBoxes[0] = c.a;
    work->savedBoxes[1] = c.b;
    work->mx[0] = work->mx[1] = 7;
    work->my[0] = static_cast<int16_t>(c.myA);
    work->my[1] = 0;
    float f[9];
    hmcRelationFeatures(work.get(), 0, 1, &rel, f);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(f[k], c.want[k]) << "feature " << k;
  }
}

struct Sym {
  HMC_SYMBOL_CODE code;
  HMC_RECT box;
  int strokes = 1;
  bool item = false;
  // When set, a first stroke of its own before the box's stroke: a radical's tick, so that its top
  // left contour lies at the main stroke's left edge, right of the tick.
  HMC_RECT tick = {0, 0, 0, 0};
};

// A prepared tree of hand-made symbols, items appended behind the ink as the item step does.
struct HandStage {
  Hand h;
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  std::unique_ptr<HMC_ANALYSIS_WORK> work{new HMC_ANALYSIS_WORK()};
  HMC_EXPR_TREE* t = hmcEngineTree(engine.get());

  explicit HandStage(const std::vector<Sym>& symbols) {
    int items = 0;
    for (const Sym& y : symbols) {
      if (!y.item) {
        if (y.tick.right > 0) h.addWithTick(y.code, y.tick, y.box);
        else h.add(y.code, y.box, y.strokes);
        continue;
      }
      HMC_SEG_HYPOTHESIS& hyp = h.hypotheses[0];
      HMC_SEG_SYMBOL& item = hyp.symbols[hyp.symbolCount];
      item = HMC_SEG_SYMBOL{};
      item.codes[0] = y.code;
      item.candidateCount = 1;
      item.firstStroke = item.lastStroke = -1;
      t->boxes[hyp.symbolCount++] = y.box;
      ++items;
    }
    t->itemCount = static_cast<int16_t>(items);
    hmcPrepareTree(t, &h.hypotheses[0], h.context(), 0, work.get());
  }
};

TEST(RelationStage, PairRulesAtAndAcrossTheirThresholds) {
  const HMC_RECT a = {0, 19, 10, 29};  // a letter 20 high
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    int g, s, i, j, want;
  } cases[] = {
      {"a low comma after a letter, last: right", {{'a', a}, {',', {22, 25, 28, 36}}}, 3, 1, 0, 1, 1},
      {"a low comma followed by an operator stays a subscript",
       {{'a', a}, {',', {22, 25, 28, 36}}, {'+', {30, 40, 15, 25}}}, 3, 1, 0, 1, 3},
      {"a low comma followed by a letter: right", {{'a', a}, {',', {22, 25, 28, 36}}, {'x', {30, 40, 15, 25}}}, 3, 1,
       0, 1, 1},
      {"a comma 0.2 of the letter's height below it stays a subscript", {{'a', a}, {',', {22, 25, 34, 40}}}, 3, 2, 0, 1,
       3},
      {"a comma nearer than that: right", {{'a', a}, {',', {22, 25, 33, 40}}}, 3, 2, 0, 1, 1},
      {"a symbol whose top is above an integral's centre stays on the baseline",
       {{0x222B, {0, 20, 0, 99}}, {'x', {25, 40, 40, 60}}}, 3, 1, 0, 1, 1},
      {"a tall symbol starting just above centre + 0.1 of the integral's height: right",
       {{0x222B, {0, 20, 0, 99}}, {'x', {25, 40, 58, 90}}}, 3, 1, 0, 1, 1},
      {"starting at centre + 0.1 of the height: below the integral",
       {{0x222B, {0, 20, 0, 99}}, {'x', {25, 40, 59, 90}}}, 3, 1, 0, 1, 2},
      {"a raised symbol overlapping a capital delta by 0.7 of the smaller height: right",
       {{0x394, {0, 19, 20, 29}}, {'2', {20, 29, 4, 26}}}, 3, 1, 0, 1, 1},
      {"overlapping by less stays a subscript", {{0x394, {0, 19, 20, 29}}, {'2', {20, 29, 4, 25}}}, 3, 1, 0, 1, 3},
      {"a symbol starting at the bottom of a p: right", {{'p', {0, 19, 0, 29}}, {'2', {20, 29, 29, 38}}}, 4, 1, 0, 1,
       1},
      {"starting one above it stays a superscript", {{'p', {0, 19, 0, 29}}, {'2', {20, 29, 28, 37}}}, 4, 1, 0, 1, 4},
      {"a symbol under a sum, left of its centre: below", {{0x2211, {0, 29, 0, 29}}, {'i', {10, 17, 35, 44}}}, 3, 1, 0,
       1, 2},
      {"a symbol under a minus sign and overlapping it: below", {{'-', {0, 29, 20, 21}}, {'2', {30, 39, 25, 34}}}, 3, 1,
       0, 1, 2},
      {"one unit further right: left as the model said", {{'-', {0, 29, 20, 21}}, {'2', {31, 40, 25, 34}}}, 3, 1, 0,
       1, 3},
      {"a narrower symbol inside a radical", {{0x221A, {0, 59, 0, 29}}, {'x', {15, 30, 8, 25}}}, 1, 6, 0, 1, 5},
      {"a symbol beside a logic symbol overlapping 0.4 of the height: right",
       {{0x2200, {0, 9, 0, 9}}, {'x', {12, 21, 6, 15}}}, 3, 1, 0, 1, 1},
      {"overlapping less stays a subscript", {{0x2200, {0, 9, 0, 9}}, {'x', {12, 21, 7, 16}}}, 3, 1, 0, 1, 3},
      {"a closing bracket's low neighbour overlapping it by more than 0.6: right",
       {{')', {0, 5, 0, 29}}, {'2', {8, 15, 23, 32}}}, 3, 1, 0, 1, 1},
      {"by 0.6 exactly stays a subscript", {{')', {0, 5, 0, 29}}, {'2', {8, 15, 24, 33}}}, 3, 1, 0, 1, 3},
      {"a two-stroke = is no script", {{'x', a}, {'=', {22, 35, 14, 31}, 2}}, 3, 1, 0, 1, 1},
      {"a one-stroke = reaching below the letter is", {{'x', a}, {'=', {22, 35, 14, 31}, 1}}, 3, 1, 0, 1, 3},
      {"a one-stroke = not below the letter's bottom: right", {{'x', a}, {'=', {22, 35, 14, 29}, 1}}, 3, 1, 0, 1, 1},
      {"the model's container for a non-radical: its second choice", {{'x', a}, {'y', {22, 35, 14, 24}}}, 10, 1, 0, 1,
       1},
      {"an item inside a non-radical: the second choice", {{'x', a}, {'y', {22, 35, 14, 24}, 1, true}}, 5, 1, 0, 1, 1},
      {"two stacked bars that do not overlap are unrelated", {{'-', {0, 29, 20, 21}}, {'-', {40, 59, 30, 31}}}, 2, 1, 0,
       1, 0},
      // The shorter bar (1) sits over a third bar (2) centred within 0.4 of that bar's width.
      {"a short bar in a column of bars keeps the stacking",
       {{'-', {0, 29, 20, 21}}, {'-', {40, 59, 30, 31}}, {'-', {38, 61, 40, 41}}}, 2, 1, 0, 1, 2},
      {"the column bar's centre 0.4 of its width away: unrelated",
       {{'-', {0, 29, 20, 21}}, {'-', {40, 59, 30, 31}}, {'-', {48, 71, 40, 41}}}, 2, 1, 0, 1, 0},
      {"a letter level with a U+03D5's middle: right", {{'x', {0, 9, 20, 29}}, {0x3D5, {12, 25, 0, 39}}}, 4, 1, 0, 1, 1},
      {"a letter in the U+03D5's lower fifth stays a script", {{'x', {0, 9, 20, 29}}, {0x3D5, {12, 25, 0, 29}}}, 4, 1,
       0, 1, 4},
      {"a letter on a Greek letter's bottom line: right", {{0x3B1, a}, {'n', {22, 31, 20, 29}}}, 3, 1, 0, 1, 1},
      {"0.1 of the height below it stays a subscript", {{0x3B1, a}, {'n', {22, 31, 22, 31}}}, 3, 1, 0, 1, 3},
      {"a prime close after a letter: right", {{'x', a}, {'\'', {22, 24, 4, 12}}}, 4, 1, 0, 1, 1},
      {"half the letter's height away stays a superscript", {{'x', a}, {'\'', {29, 31, 4, 12}}}, 4, 1, 0, 1, 4},
      // Pass 1 with an item as j.
      {"an item radical the model contains, apart from it: the second choice",
       {{'x', a}, {0x221A, {30, 79, 0, 39}, 1, true}}, 10, 1, 0, 1, 1},
      {"overlapping it: kept", {{'x', a}, {0x221A, {10, 79, 0, 39}, 1, true}}, 10, 1, 0, 1, 10},
      {"an item the model puts under a minus beside it: the second choice",
       {{'-', {0, 29, 20, 21}}, {'x', {40, 49, 25, 34}, 1, true}}, 2, 1, 0, 1, 1},
      {"under the minus: kept", {{'-', {0, 29, 20, 21}}, {'x', {20, 29, 25, 34}, 1, true}}, 2, 1, 0, 1, 2},
      {"an item inside a radical: kept", {{0x221A, {0, 59, 0, 29}}, {'x', {15, 30, 8, 25}, 1, true}}, 5, 1, 0, 1, 5},
      {"an item bar over more than 0.8 of the symbol, as its subscript: the second choice",
       {{'x', {0, 9, 20, 29}}, {'-', {0, 29, 10, 11}, 1, true}}, 8, 7, 0, 1, 7},
      {"over 0.8 of it exactly: kept", {{'x', {0, 9, 20, 29}}, {'-', {2, 29, 10, 11}, 1, true}}, 8, 7, 0, 1, 8},
      {"a symbol up-left of an item radical is its degree",
       {{'3', {0, 9, 0, 19}}, {0x221A, {5, 64, 5, 44}, 1, true}}, 1, 6, 0, 1, 3},
      {"reaching the radical's centre height it is not", {{'3', {0, 9, 0, 25}}, {0x221A, {5, 64, 5, 44}, 1, true}}, 1,
       6, 0, 1, 1},
      {"an item integral the model puts below a symbol level with it: the second choice",
       {{'x', a}, {0x222B, {30, 39, 0, 99}, 1, true}}, 8, 1, 0, 1, 1},
      {"the symbol at 0.2 of the integral's height above its bottom: kept",
       {{'x', {0, 19, 70, 89}}, {0x222B, {30, 39, 0, 99}, 1, true}}, 8, 1, 0, 1, 8},
      {"an item bar the model puts above a symbol beside it: the second choice",
       {{'x', a}, {'-', {30, 59, 5, 6}, 1, true}}, 7, 1, 0, 1, 1},
      {"over it: kept", {{'x', a}, {'-', {10, 59, 5, 6}, 1, true}}, 7, 1, 0, 1, 7},
      {"an item sum right of a symbol and below its line: the second choice",
       {{'x', a}, {0x2211, {30, 59, 40, 69}, 1, true}}, 1, 3, 0, 1, 3},
      {"overlapping its height: kept", {{'x', a}, {0x2211, {30, 59, 20, 49}, 1, true}}, 1, 3, 0, 1, 1},

      // Pass 1 between ink symbols, the tabled rules in their order.
      {"a product bullet close after a letter: right", {{'x', a}, {0x2219, {22, 25, 20, 23}}}, 3, 1, 0, 1, 1},
      {"one reaching back over 0.1 of the wider width stays a subscript", {{'x', a}, {0x2219, {16, 19, 20, 23}}}, 3, 1,
       0, 1, 3},
      {"a letter after a comma, raised within 0.2 of its height: right",
       {{',', {0, 3, 25, 33}}, {'x', {6, 25, 10, 29}}}, 4, 2, 0, 1, 1},
      {"raised by 0.2 of its height it stays a superscript", {{',', {0, 3, 34, 42}}, {'x', {6, 25, 10, 29}}}, 4, 2, 0,
       1, 4},
      {"a symbol ending above a pi's bottom: right", {{0x3C0, a}, {'2', {22, 29, 15, 28}}}, 3, 1, 0, 1, 1},
      {"one ending below it stays a subscript", {{0x3C0, a}, {'2', {22, 29, 20, 33}}}, 3, 1, 0, 1, 3},
      // b: core top 0 + 0.3 x 29 = 8, height 22, centre 18 + 2.2.
      {"a symbol on a b's bottom line reaching above its centre: right",
       {{'b', {0, 19, 0, 29}}, {'2', {22, 31, 12, 29}}}, 3, 1, 0, 1, 1},
      {"ending 0.1 of the smaller height lower it stays a subscript", {{'b', {0, 19, 0, 29}}, {'2', {22, 31, 12, 31}}},
       3, 1, 0, 1, 3},
      {"an integral's superscript ending below its centre: above it", {{0x222B, {0, 19, 0, 99}}, {'x', {25, 40, 34, 49}}},
       4, 1, 0, 1, 7},
      {"ending past its centre: right", {{0x222B, {0, 19, 0, 99}}, {'x', {25, 40, 35, 50}}}, 4, 1, 0, 1, 1},
      {"an integral whose superscript the symbol is, overlapping it: below it",
       {{'x', {0, 19, 0, 19}}, {0x222B, {10, 29, 20, 119}}}, 9, 1, 0, 1, 2},
      {"not overlapping: kept", {{'x', {0, 19, 0, 19}}, {0x222B, {20, 39, 20, 119}}}, 9, 1, 0, 1, 9},
      {"an integral whose subscript the symbol is, overlapping it: above it",
       {{'x', {0, 19, 0, 19}}, {0x222B, {10, 29, 20, 119}}}, 8, 1, 0, 1, 7},
      {"not overlapping: kept as well", {{'x', {0, 19, 0, 19}}, {0x222B, {20, 39, 20, 119}}}, 8, 1, 0, 1, 8},
      {"a symbol right of an integral ending 0.1 of its height above its centre: above",
       {{0x222B, {0, 19, 0, 99}}, {'x', {10, 25, 0, 20}}}, 1, 6, 0, 1, 7},
      {"one starting 0.1 of its height below the centre: below", {{0x222B, {0, 19, 0, 99}}, {'x', {10, 25, 80, 99}}},
       1, 6, 0, 1, 2},
      {"one about its centre stays right", {{0x222B, {0, 19, 0, 99}}, {'x', {10, 25, 20, 39}}}, 1, 6, 0, 1, 1},
      {"a thin symbol high before an integral is its upper limit",
       {{'n', {10, 17, 0, 9}}, {0x222B, {0, 19, 20, 119}}}, 1, 6, 0, 1, 2},
      {"its centre 0.3 of the integral's height above the integral's centre: kept",
       {{'n', {10, 17, 35, 44}}, {0x222B, {0, 19, 20, 119}}}, 1, 6, 0, 1, 1},
      {"a half-height symbol right under a sum, directly after it: below",
       {{0x2211, {0, 29, 0, 29}}, {'x', {20, 29, 28, 37}}}, 3, 1, 0, 1, 2},
      {"a symbol half the sum's height: left as the model said", {{0x2211, {0, 29, 0, 29}}, {'x', {20, 29, 14, 28}}}, 3,
       1, 0, 1, 3},
      {"a symbol under a limit word whose superscript the model made it: below",
       {{0x4E19, {0, 29, 10, 29}}, {'x', {5, 14, 35, 44}}}, 9, 1, 0, 1, 2},
      {"a product first in the formula takes no such limit", {{0x220F, {0, 29, 10, 29}}, {'x', {5, 14, 35, 44}}}, 9, 1,
       0, 1, 6},
      {"a sum's superscript touching it over more than half the narrower width: above",
       {{0x2211, {0, 29, 10, 39}}, {'n', {22, 31, 0, 10}}}, 4, 1, 0, 1, 7},
      {"over less: kept", {{0x2211, {0, 29, 10, 39}}, {'n', {26, 35, 0, 10}}}, 4, 1, 0, 1, 4},
      {"clear of it in height: kept", {{0x2211, {0, 29, 10, 39}}, {'n', {22, 31, 0, 9}}}, 4, 1, 0, 1, 4},
      {"two stacked bars overlapping: stacked", {{'-', {0, 29, 20, 21}}, {'-', {10, 39, 30, 31}}}, 2, 1, 0, 1, 2},
      {"a bar the model puts low right of a symbol, overlapping it: above it",
       {{'x', a}, {'-', {5, 30, 5, 6}}}, 8, 1, 0, 1, 7},
      {"not overlapping: kept", {{'x', a}, {'-', {20, 40, 5, 6}}}, 8, 1, 0, 1, 8},
      {"a bar narrower than half a letter as its subscript: superscript",
       {{'x', a}, {'-', {22, 30, 30, 31}}}, 3, 1, 0, 1, 4},
      {"half as wide: kept", {{'x', a}, {'-', {22, 31, 30, 31}}}, 3, 1, 0, 1, 3},
      {"a bar overlapping less than half of an = beside it: right", {{'=', {0, 19, 10, 19}}, {'-', {15, 34, 14, 15}}}, 2,
       1, 0, 1, 1},
      {"overlapping half of it: kept", {{'=', {0, 19, 10, 19}}, {'-', {10, 29, 14, 15}}}, 2, 1, 0, 1, 2},
      {"a 1 beside a minus well below its line: unrelated", {{'-', {0, 19, 10, 11}}, {'1', {25, 28, 20, 39}}}, 1, 6, 0,
       1, 0},
      {"a 1 on its line: right", {{'-', {0, 19, 10, 11}}, {'1', {25, 28, 0, 19}}}, 1, 6, 0, 1, 1},
      {"an arrow over more than 0.4 of a letter, its subscript by the model: above",
       {{'x', a}, {0x2192, {0, 19, 0, 5}}}, 8, 1, 0, 1, 7},
      {"over 0.4 exactly: kept", {{'x', a}, {0x2192, {12, 31, 0, 5}}}, 8, 1, 0, 1, 8},
      {"a letter under an arrow, its superscript by the model: below", {{0x2192, {0, 19, 0, 5}}, {'x', a}}, 4, 1, 0, 1,
       2},
      {"under 0.4 of it exactly: kept", {{0x2192, {0, 19, 0, 5}}, {'x', {12, 31, 10, 29}}}, 4, 1, 0, 1, 4},
      {"an arrow beside a letter the model puts over it: right", {{'x', a}, {0x2192, {25, 44, 0, 5}}}, 7, 1, 0, 1, 1},
      {"overlapping it: kept", {{'x', a}, {0x2192, {15, 34, 0, 5}}}, 7, 1, 0, 1, 7},
      {"a symbol level with a minus, its subscript by the model: right", {{'-', {0, 19, 10, 13}}, {'x', {25, 44, 5, 24}}},
       3, 1, 0, 1, 1},
      {"overlapping the minus by half its height: kept", {{'-', {0, 19, 10, 13}}, {'x', {25, 44, 12, 31}}}, 3, 1, 0, 1,
       3},
      // The radical's top-left contour is its main stroke's left edge, 30.
      {"a digit up-left of a radical, left of its contour: the degree",
       {{0x221A, {30, 79, 20, 59}, 1, false, {20, 25, 50, 59}}, {'3', {22, 28, 10, 32}}}, 1, 6, 0, 1, 8},
      {"touching the contour: not", {{0x221A, {30, 79, 20, 59}, 1, false, {20, 25, 50, 59}}, {'3', {22, 30, 10, 32}}},
       1, 6, 0, 1, 1},
      {"a digit written before the radical, left of its contour: the degree",
       {{'3', {22, 28, 10, 32}}, {0x221A, {30, 79, 20, 59}, 1, false, {20, 25, 50, 59}}}, 1, 6, 0, 1, 3},
      {"touching the contour: not either",
       {{'3', {22, 30, 10, 32}}, {0x221A, {30, 79, 20, 59}, 1, false, {20, 25, 50, 59}}}, 1, 6, 0, 1, 1},
      {"a digit written right after the radical, less than 0.1 of its height left of its box: the degree",
       {{0x221A, {30, 79, 20, 59}, 1, false, {20, 25, 50, 59}}, {'3', {8, 18, 10, 32}}}, 1, 6, 0, 1, 8},
      {"a digit up-left of a radical but clear of its box: not",
       {{0x221A, {30, 79, 20, 59}, 1, false, {20, 25, 50, 59}}, {'3', {8, 16, 10, 32}}}, 1, 6, 0, 1, 1},
      {"written before the radical, clear of its box: not either",
       {{'3', {8, 16, 10, 32}}, {0x221A, {30, 79, 20, 59}, 1, false, {20, 25, 50, 59}}}, 1, 6, 0, 1, 1},
      {"a radical the model made a subscript of a symbol before it, no degree: unrelated",
       {{'x', a}, {0x221A, {30, 79, 0, 39}}}, 3, 1, 0, 1, 0},
      {"a bar reaching out of a radical is not inside", {{0x221A, {0, 59, 0, 29}}, {'-', {50, 69, 15, 16}}}, 1, 6, 0,
       1, 1},
      {"a radical's subscript that is no degree: unrelated", {{0x221A, {0, 59, 0, 29}}, {'x', {70, 89, 0, 9}}}, 8, 1, 0,
       1, 0},
      // A radical three times wider than high with a + under its right part, not next to it.
      {"a + under a wide radical's end, past a symbol: right",
       {{0x221A, {0, 99, 10, 39}}, {'x', {10, 19, 20, 29}}, {'+', {70, 79, 2, 11}}}, 5, 1, 0, 2, 1},
      {"directly after the radical: kept", {{0x221A, {0, 99, 10, 39}}, {'+', {70, 79, 2, 11}}}, 5, 1, 0, 1, 5},
      {"a letter low after an opening bracket: right", {{'(', {0, 5, 0, 29}}, {'x', {8, 27, 15, 29}}}, 3, 1, 0, 1, 1},
      {"overlapping it by 0.6 of its height: kept", {{'(', {0, 5, 0, 29}}, {'x', {8, 27, 21, 35}}}, 3, 1, 0, 1, 3},
      {"a bracket after a letter the model raised: right", {{'x', a}, {'(', {25, 30, 0, 27}}}, 4, 2, 0, 1, 1},
      {"overlapping 0.8 of the letter: kept", {{'x', a}, {'(', {25, 30, 0, 24}}}, 4, 2, 0, 1, 4},
      {"less, with right the second choice: right", {{'x', a}, {'(', {25, 30, 0, 17}}}, 4, 1, 0, 1, 1},
      {"after an f of two strokes: kept", {{'f', a, 2}, {'(', {25, 30, 0, 27}}}, 4, 2, 0, 1, 4},
      {"a digit of a letter's height, the model's subscript: right", {{'x', a}, {'2', {22, 31, 12, 31}}}, 3, 1, 0, 1, 1},
      {"at 1.25 of the letter's height: kept", {{'x', a}, {'2', {22, 31, 5, 29}}}, 3, 1, 0, 1, 3},
      {"an n low after a t, right the second choice: right", {{'t', {0, 19, 0, 29}}, {'n', {22, 31, 15, 34}}}, 3, 1, 0,
       1, 1},
      {"with another second choice: kept", {{'t', {0, 19, 0, 29}}, {'n', {22, 31, 15, 34}}}, 3, 2, 0, 1, 3},
      {"a z low after a d: right", {{'d', {0, 19, 0, 29}}, {'z', {22, 37, 20, 39}}}, 3, 2, 0, 1, 1},
      {"overlapping the d's core by 0.3 of the z: kept", {{'d', {0, 19, 0, 29}}, {'z', {22, 37, 24, 43}}}, 3, 2, 0, 1,
       3},
      {"the model's radicand right of the radical: right", {{0x221A, {0, 59, 0, 29}}, {'x', {62, 75, 8, 25}}}, 5, 1, 0,
       1, 1},
      {"centred on the radical's right edge it stays inside", {{0x221A, {0, 59, 0, 29}}, {'x', {48, 71, 8, 25}}}, 5, 1,
       0, 1, 5},
      {"a symbol inside a word only by the model: the second choice", {{0x4E23, {0, 59, 0, 39}}, {'1', {50, 56, 20, 36}}},
       5, 3, 0, 1, 3},
      {"a digit after a point: right", {{'.', {0, 3, 26, 29}}, {'5', {6, 15, 10, 29}}}, 4, 2, 0, 1, 1},
      {"a point far below the digit leaves it a superscript", {{'.', {0, 3, 36, 39}}, {'5', {6, 15, 10, 29}}}, 4, 2, 0,
       1, 4},
      {"an item pair keeps the item step's relation",
       {{'x', a}, {'y', {22, 35, 14, 24}, 1, true}, {'z', {40, 45, 14, 24}, 1, true}}, 1, 6, 1, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    if (r.t->itemCount >= 2) hmcSetRelation(r.t, 1, 2, 4);  // as the item step wrote it
    const Forced model(c.g, c.s);
    hmcSpatialRelations(r.t, r.work.get(), &model.rel, HMC_REL_PASS_PAIRS);
    EXPECT_EQ(r.t->relation[c.i][c.j], c.want);
    EXPECT_EQ(r.t->relation[c.j][c.i], hmcInverseRelation(c.want));
  }
}

TEST(RelationStage, ACommaBetweenTwoSymbolsKeepsThemOnOneBaseline) {
  for (int passes : {int{HMC_REL_PASS_PAIRS}, HMC_REL_PASS_PAIRS | HMC_REL_PASS_COMMAS}) {
    SCOPED_TRACE(passes);
    HandStage r({{'x', {0, 19, 10, 29}}, {',', {22, 25, 26, 34}}, {'y', {30, 49, 10, 29}}});
    const Forced model(3, 2);  // every pair a subscript by the model
    hmcSpatialRelations(r.t, r.work.get(), &model.rel, passes);
    EXPECT_EQ(r.t->relation[0][1], 1);  // pass 1: a low comma before a non-operator
    EXPECT_EQ(r.t->relation[0][2], passes == HMC_REL_PASS_PAIRS ? 3 : 1);
    EXPECT_EQ(r.t->relation[2][0], passes == HMC_REL_PASS_PAIRS ? 8 : 6);
  }
}

// The later passes on hand-set relations, each pass alone: {i, j, code} before, and after.
TEST(RelationStage, LaterPasses) {
  struct Rel {
    int i, j, code;
  };
  const HMC_RECT x = {0, 19, 10, 29};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    int pass;
    std::vector<Rel> before, after;
  } cases[] = {
      // A sum (0) with an upper limit (1), a lower limit (2) and its operand (3) on its line.
      {"limits are no scripts of the operand",
       {{0x2211, {0, 29, 20, 49}}, {'n', {10, 19, 5, 14}}, {'i', {10, 17, 55, 64}}, {'x', {35, 50, 28, 45}}},
       HMC_REL_PASS_LIMITS,
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 1}, {1, 3, 3}, {2, 3, 4}, {1, 2, 2}},
       {{1, 3, 0}, {2, 3, 0}, {1, 2, 2}, {0, 3, 1}}},
      {"what stands beyond a fraction bar under the sum is no limit",
       {{0x2211, {0, 29, 20, 49}}, {'n', {10, 19, 5, 14}}, {'i', {10, 17, 55, 64}}, {'x', {35, 50, 28, 45}},
        {'-', {0, 60, 51, 52}}},
       HMC_REL_PASS_LIMITS,
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 1}, {1, 3, 3}, {2, 3, 4}},
       {{1, 3, 0}, {2, 3, 4}}},
      // A small sum (0) whose limits run past its right end: n at its top right corner, i=1 along its foot.
      {"limits written past a small sum's end are its limits, and stay stacked on it",
       {{0x2211, {0, 29, 20, 49}}, {'n', {25, 36, 16, 27}}, {'i', {24, 28, 45, 56}}, {'=', {31, 39, 48, 52}},
        {'1', {42, 44, 44, 56}}, {'x', {52, 67, 26, 45}}},
       HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS,
       {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 5, 1}, {1, 2, 2}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {1, 5, 1}},
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 5, 1}, {2, 3, 1}, {3, 4, 1}}},
      // A sum 29 high and wide: limits wholly past its end start at most 7 (a quarter of its height) beyond it.
      {"limits written wholly past a small sum's end, one over the other, are its limits",
       {{0x2211, {0, 29, 20, 49}}, {'n', {36, 44, 16, 25}}, {'i', {35, 38, 45, 56}}, {'=', {40, 46, 48, 52}},
        {'1', {49, 51, 44, 56}}, {'x', {58, 73, 26, 45}}},
       HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS,
       {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}, {1, 2, 2}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {1, 5, 1}},
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 5, 1}, {2, 3, 1}, {3, 4, 1}}},
      {"further beyond its end they are not",
       {{0x2211, {0, 29, 20, 49}}, {'n', {37, 45, 16, 25}}, {'i', {37, 40, 45, 56}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 2}}, {{0, 1, 1}, {0, 2, 1}}},
      {"nor is one alone past the end, the other limit under the sum",
       {{0x2211, {0, 29, 20, 49}}, {'n', {32, 40, 16, 25}}, {'i', {20, 23, 52, 60}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 4}, {0, 2, 2}, {1, 2, 2}}, {{0, 1, 4}, {0, 2, 2}}},
      {"one past the end is, the other begun at the sum's foot and running on past its end",
       {{0x2211, {0, 29, 20, 49}}, {'n', {32, 40, 16, 25}}, {'i', {27, 31, 45, 56}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 2}}, {{0, 1, 7}, {0, 2, 2}}},
      // With no upper limit past the end, a lower row there counts when it reads a variable and its start value.
      {"a lone lower limit wholly past a small sum's end that reads i=1 is its limit",
       {{0x2211, {0, 29, 20, 49}}, {'i', {35, 38, 45, 56}}, {'=', {40, 46, 48, 52}}, {'1', {49, 51, 44, 56}},
        {'x', {58, 73, 26, 45}}},
       HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS,
       {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {0, 4, 1}}},
      {"one that reads no start value (i+1) is not",
       {{0x2211, {0, 29, 20, 49}}, {'i', {35, 38, 45, 56}}, {'+', {40, 46, 46, 54}}, {'1', {49, 51, 44, 56}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}},
      {"nor one whose value is no number (i=n)",
       {{0x2211, {0, 29, 20, 49}}, {'i', {35, 38, 45, 56}}, {'=', {40, 46, 48, 52}}, {'n', {49, 54, 47, 56}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}},
      {"nor a fraction bar at the sum's foot",
       {{0x2211, {0, 29, 20, 49}}, {'n', {32, 40, 16, 25}}, {'-', {33, 60, 44, 45}}, {'k', {40, 50, 47, 56}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 2}, {2, 3, 2}}, {{0, 1, 1}, {0, 2, 1}}},
      {"after i=1 a letter written as low is the operand, on the sum's line",
       {{0x2211, {0, 25, 20, 49}}, {'n', {10, 19, 5, 14}}, {'i', {10, 13, 50, 60}}, {'=', {14, 19, 54, 58}},
        {'1', {21, 23, 50, 60}}, {'i', {26, 29, 46, 58}}},
       HMC_REL_PASS_LIMITS,
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 5, 2}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}},
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 5, 1}}},
      {"a row spaced 0.6 of its first symbol's height goes on, level with that symbol past a flat equals sign",
       {{0x2211, {0, 20, 20, 49}}, {'n', {8, 16, 50, 60}}, {'=', {22, 28, 54, 58}}, {'0', {31, 35, 47, 57}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 1}}, {{0, 2, 2}, {0, 3, 2}}},
      {"spaced further it ends",
       {{0x2211, {0, 20, 20, 49}}, {'n', {8, 16, 50, 60}}, {'=', {23, 29, 54, 58}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 2}, {0, 2, 1}, {1, 2, 1}}, {{0, 2, 1}}},
      {"a digit there goes on with the limit (i=10)",
       {{0x2211, {0, 25, 20, 49}}, {'n', {10, 19, 5, 14}}, {'i', {10, 13, 50, 60}}, {'=', {14, 19, 54, 58}},
        {'1', {21, 23, 50, 60}}, {'0', {26, 30, 50, 60}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 7}, {0, 2, 2}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}},
       {{0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 5, 2}}},
      {"a sum's superscript over its end, its bottom above the sum's middle, is its upper limit",
       {{0x2211, {0, 29, 20, 49}}, {'n', {22, 31, 18, 32}}}, HMC_REL_PASS_LIMITS, {{0, 1, 4}}, {{0, 1, 7}}},
      {"the model's right neighbour there is not",
       {{0x2211, {0, 29, 20, 49}}, {'n', {22, 31, 18, 32}}}, HMC_REL_PASS_LIMITS, {{0, 1, 1}}, {{0, 1, 1}}},
      {"nor a superscript reaching below the middle",
       {{0x2211, {0, 29, 20, 49}}, {'n', {22, 31, 22, 36}}}, HMC_REL_PASS_LIMITS, {{0, 1, 4}}, {{0, 1, 4}}},
      {"a denominator written low right after the lower limit is no part of it",
       {{0x2211, {0, 29, 20, 49}}, {'i', {24, 28, 45, 56}}, {'=', {31, 39, 48, 52}}, {'1', {42, 44, 44, 56}},
        {'-', {46, 70, 40, 41}}, {'k', {48, 58, 44, 56}}},
       HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS,
       {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}, {1, 2, 1}, {2, 3, 1}, {3, 5, 1}, {4, 5, 2}},
       {{0, 3, 2}, {0, 4, 1}, {0, 5, 1}, {4, 5, 2}}},
      {"a denominator the model put under the sum, past its end, is the fraction's (k^{2} at the sum's foot)",
       {{0x2211, {0, 29, 20, 49}}, {'-', {35, 60, 36, 37}}, {'k', {40, 50, 44, 56}}, {'2', {52, 56, 40, 46}},
        {'1', {45, 48, 22, 33}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 2}, {0, 3, 2}, {0, 4, 4}, {1, 2, 2}, {1, 3, 2}, {1, 4, 7}},
       {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 2}}},
      {"so is one begun left of its bar, past the sum's end",
       {{0x2211, {0, 29, 20, 49}}, {'-', {40, 60, 36, 37}}, {'k', {33, 43, 44, 56}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 1}}},
      {"but the last symbol of a limit row touching the bar's end stays in the limit",
       {{0x2211, {0, 29, 20, 49}}, {'i', {24, 28, 45, 56}}, {'=', {31, 39, 48, 52}}, {'1', {42, 46, 44, 56}},
        {'-', {45, 70, 40, 41}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 1}, {0, 3, 2}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 7}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}}},
      {"so is a product's",
       {{0x220F, {0, 29, 20, 49}}, {'-', {35, 60, 36, 37}}, {'k', {40, 50, 44, 56}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 1}}},
      {"a limit under the sum's end, the bar beside it, stays its limit",
       {{0x2211, {0, 29, 20, 49}}, {'-', {20, 60, 36, 37}}, {'k', {18, 34, 44, 56}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 2}}},
      {"what stands under a bar that is no neighbour of the sum stays",
       {{0x2211, {0, 29, 20, 49}}, {'-', {35, 60, 36, 37}}, {'k', {40, 50, 44, 56}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 2}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 2}}},
      // A sum (0) with its lower limit i (1) under it and its operand x (2), whose subscript k (3) the
      // model also stacked under the sum.
      {"the operand's subscript past the sum's end is no limit of the sum",
       {{0x2211, {0, 29, 20, 49}}, {'i', {10, 13, 50, 60}}, {'x', {35, 50, 28, 45}}, {'k', {52, 56, 42, 52}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 1}, {0, 3, 2}, {2, 3, 3}}, {{0, 1, 2}, {0, 2, 1}, {0, 3, 1}, {2, 3, 3}}},
      {"one the model does not read as the operand's subscript stays a limit",
       {{0x2211, {0, 29, 20, 49}}, {'i', {10, 13, 50, 60}}, {'x', {35, 50, 28, 45}}, {'k', {52, 56, 42, 52}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 1}, {0, 3, 2}, {2, 3, 1}}, {{0, 3, 2}}},
      {"a symbol reaching back over the sum at its middle is its operand",
       {{0x2211, {0, 29, 20, 49}}, {'x', {25, 40, 28, 44}}}, HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS,
       {{0, 1, 1}}, {{0, 1, 1}}},
      {"a denominator overlapping the sum's end is no limit",
       {{0x2211, {0, 29, 20, 49}}, {'-', {25, 50, 40, 41}}, {'k', {26, 38, 44, 56}}},
       HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS, {{0, 1, 1}, {0, 2, 1}, {1, 2, 2}}, {{0, 2, 1}, {1, 2, 2}}},
      {"limits begun just past a small sum's end are its limits",
       {{0x2211, {0, 29, 20, 49}}, {'n', {31, 38, 16, 27}}, {'i', {31, 34, 45, 56}}, {'=', {37, 43, 48, 52}},
        {'1', {46, 48, 44, 56}}, {'x', {56, 70, 26, 45}}},
       HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS,
       {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 5, 1}, {1, 2, 2}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {1, 5, 1}},
       {{0, 1, 7}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 5, 1}}},
      {"begun farther past it they are not", {{0x2211, {0, 29, 20, 49}}, {'n', {35, 42, 16, 27}}},
       HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS, {{0, 1, 1}}, {{0, 1, 1}}},
      {"an operand written low just past the sum's end, reaching above its foot, is no limit",
       {{0x2211, {0, 29, 20, 49}}, {'i', {32, 40, 30, 50}}}, HMC_REL_PASS_LIMITS | HMC_REL_PASS_OPERATORS, {{0, 1, 1}},
       {{0, 1, 1}}},
      {"a flat 1 is a bar", {{'1', {0, 29, 20, 23}}, {'a', {5, 14, 5, 14}}, {'b', {5, 14, 30, 39}}},
       HMC_REL_PASS_ONE_AS_BAR, {{0, 1, 4}, {0, 2, 3}}, {{0, 1, 7}, {0, 2, 2}}},
      {"an upright 1 is not", {{'1', {0, 5, 20, 39}}, {'a', {0, 9, 5, 14}}}, HMC_REL_PASS_ONE_AS_BAR, {{0, 1, 4}},
       {{0, 1, 4}}},
      {"a small low symbol after log is its base", {{0x4E23, {0, 29, 10, 29}}, {'2', {31, 36, 22, 31}}},
       HMC_REL_PASS_LOG_BASE, {{0, 1, 1}}, {{0, 1, 3}}},
      {"a full-sized one is its argument", {{0x4E23, {0, 29, 10, 29}}, {'x', {31, 45, 12, 29}}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 3}}, {{0, 1, 1}}},
      // Written logs and limits: a log 50 high (its lowest fifth from 39 down), a lim 40 high.
      {"a writer's base reaching into the word's lowest fifth, an argument after it (log_{3}7)",
       {{0x4E23, {0, 59, 0, 49}}, {'3', {62, 75, 15, 45}}, {'7', {80, 100, 0, 40}}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 1}, {0, 2, 1}}, {{0, 1, 3}, {0, 2, 1}}},
      {"a base of two digits, the full-sized argument after it (log_{10}5)",
       {{0x4E23, {0, 59, 0, 49}}, {'1', {62, 66, 15, 45}}, {'0', {69, 80, 16, 45}}, {'5', {85, 105, 0, 40}}},
       HMC_REL_PASS_LOG_BASE, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}, {{0, 1, 3}, {0, 2, 3}, {0, 3, 1}}},
      {"the same ink followed by an operator is the argument (log a+)",
       {{0x4E23, {0, 59, 0, 49}}, {'a', {62, 75, 25, 45}}, {'+', {80, 95, 25, 40}}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 1}, {0, 2, 1}}, {{0, 1, 1}}},
      {"and so it is at the end", {{0x4E23, {0, 59, 0, 49}}, {'a', {62, 75, 25, 45}}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 1}}, {{0, 1, 1}}},
      {"an item behind the ink is no argument after the run",
       {{0x4E23, {0, 59, 0, 49}}, {'a', {62, 75, 25, 45}}, {'x', {85, 100, 0, 40}, 1, true}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 1}, {0, 2, 1}}, {{0, 1, 1}}},
      {"a letter the model raised but resting on the word's line is the argument",
       {{0x4E23, {0, 59, 0, 49}}, {'x', {62, 78, 25, 47}}}, HMC_REL_PASS_LOG_BASE, {{0, 1, 4}}, {{0, 1, 1}}},
      {"a base the model made takes the rest of its run at its depth (log_{10}7)",
       {{0x4E23, {0, 59, 0, 49}}, {'1', {62, 66, 24, 42}}, {'0', {68, 75, 25, 39}}, {'7', {80, 100, 0, 40}}},
       HMC_REL_PASS_LOG_BASE, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 1}}, {{0, 1, 3}, {0, 2, 3}, {0, 3, 1}}},
      {"a raised one stays a superscript", {{0x4E23, {0, 59, 0, 49}}, {'2', {62, 72, 0, 18}}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 4}}, {{0, 1, 4}}},
      // The 3 ends at 37, above the word's lowest fifth (from 39), the argument 5 ends at 30.
      {"a base above the word's lowest fifth, half the size of the argument after it and lower (log_{3}5)",
       {{0x4E23, {0, 59, 0, 49}}, {'3', {62, 72, 20, 37}}, {'5', {76, 96, 0, 30}}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 1}, {0, 2, 1}}, {{0, 1, 3}, {0, 2, 1}}},
      {"and a base the model made stays, the rest of its run with it (log_{10}5)",
       {{0x4E23, {0, 59, 0, 49}}, {'1', {62, 65, 20, 37}}, {'0', {68, 76, 21, 37}}, {'5', {80, 100, 0, 30}}},
       HMC_REL_PASS_LOG_BASE, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}, {{0, 1, 3}, {0, 2, 3}, {0, 3, 1}}},
      {"a symbol level with the argument's foot is its first digit (log 35)",
       {{0x4E23, {0, 59, 0, 49}}, {'3', {62, 72, 15, 32}}, {'5', {76, 96, 0, 30}}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 1}, {0, 2, 1}}, {{0, 1, 1}, {0, 2, 1}}},
      {"and so is one as large as the argument (log 35)",
       {{0x4E23, {0, 59, 0, 49}}, {'3', {62, 72, 12, 37}}, {'5', {76, 96, 0, 30}}}, HMC_REL_PASS_LOG_BASE,
       {{0, 1, 3}, {0, 2, 1}}, {{0, 1, 1}, {0, 2, 1}}},
      // lim (0) 40 high, its middle at 19; x\to 0 under its right end with the 0 rising to 29.
      {"the symbol after the arrow of lim's limit, nearer the arrow's height than lim's middle, ends the limit",
       {{0x4E19, {0, 89, 0, 39}}, {'x', {60, 72, 36, 50}}, {0x2192, {75, 90, 30, 36}}, {'0', {94, 104, 18, 40}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 2}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}}},
      {"one level with lim's middle is its operand",
       {{0x4E19, {0, 89, 0, 39}}, {'x', {60, 72, 36, 50}}, {0x2192, {75, 90, 30, 36}}, {'0', {94, 104, 5, 33}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 2}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 1}}},
      {"and so is one over a fraction bar",
       {{0x4E19, {0, 89, 0, 39}}, {'x', {60, 72, 36, 50}}, {0x2192, {75, 90, 30, 36}}, {'0', {94, 104, 18, 40}},
        {'-', {92, 130, 44, 45}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 2}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {4, 3, 7}},
       {{0, 1, 2}, {0, 2, 2}, {0, 3, 1}}},
      {"a writer's limit low at lim's right end, the operand after it on the line",
       {{0x4E19, {0, 89, 0, 39}}, {'n', {85, 99, 32, 46}}, {0x2192, {102, 120, 34, 42}}, {0x221E, {123, 140, 32, 44}},
        {'1', {150, 160, 0, 30}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}}, {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {0, 4, 1}}},
      {"a first symbol not reaching below lim is on its line",
       {{0x4E19, {0, 89, 0, 39}}, {'n', {92, 106, 24, 38}}, {'1', {150, 160, 0, 30}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 1}}, {{0, 1, 1}, {0, 2, 1}}},
      {"a middle symbol of its neighbours' size is on their line",
       {{'x', x}, {'a', {22, 41, 5, 24}}, {'c', {44, 63, 5, 24}}}, HMC_REL_PASS_TRIPLES, {{0, 1, 4}, {0, 2, 1}},
       {{0, 1, 1}}},
      {"a smaller one stays a script", {{'x', x}, {'a', {22, 33, 5, 14}}, {'c', {44, 63, 5, 24}}}, HMC_REL_PASS_TRIPLES,
       {{0, 1, 4}, {0, 2, 1}}, {{0, 1, 4}}},
      // Mean height (2 + 2 + 20) / 3 = 8: bars level within 1.6 follow each other.
      {"a bar level with the next one, apart from it, is followed by it",
       {{'-', {0, 29, 20, 21}}, {'-', {40, 79, 21, 22}}, {'x', {90, 109, 10, 29}}}, HMC_REL_PASS_BAR_ROWS,
       {{0, 1, 2}}, {{0, 1, 1}}},
      {"two units lower it is not", {{'-', {0, 29, 20, 21}}, {'-', {40, 79, 22, 23}}, {'x', {90, 109, 10, 29}}},
       HMC_REL_PASS_BAR_ROWS, {{0, 1, 2}}, {{0, 1, 2}}},
      {"what follows a primed letter follows the prime", {{'x', x}, {'\'', {21, 23, 4, 12}}, {'z', {28, 45, 10, 29}}},
       HMC_REL_PASS_PRIMES, {{0, 1, 1}, {0, 2, 1}, {1, 2, 3}}, {{1, 2, 1}}},
      {"an operator level with its base is on its line", {{'x', x}, {'+', {22, 33, 14, 25}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 3}}, {{0, 1, 1}}},
      {"so is a subset sign", {{'I', {0, 9, 10, 29}}, {0x2288, {14, 30, 14, 33}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 3}}, {{0, 1, 1}}},
      {"an operator on the line of a subscript goes on with it (a_{k+1})",
       {{'a', x}, {'n', {22, 33, 25, 36}}, {'+', {36, 47, 26, 37}}, {'1', {50, 55, 24, 37}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {{0, 2, 3}, {0, 3, 3}}},
      {"a product dot takes no subscript", {{'x', x}, {0x2219, {22, 23, 19, 20}}, {0x4E04, {26, 80, 8, 29}}},
       HMC_REL_PASS_OPERATORS, {{1, 2, 3}}, {{1, 2, 1}}},
      {"a degree ring stays a superscript", {{'3', x}, {0x2218, {21, 26, 6, 11}}}, HMC_REL_PASS_OPERATORS, {{0, 1, 4}},
       {{0, 1, 4}}},
      // The model puts the minus and the 1 of a^{n-1} on the line of a.
      {"a superscript's operator and operand written after it go on with it",
       {{'a', {0, 19, 30, 49}}, {'n', {22, 31, 20, 29}}, {'-', {34, 41, 24, 25}}, {'1', {44, 47, 18, 29}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 2, 4}, {0, 3, 4}}},
      {"an operand level with the base stays on its line (a^{2}c)",
       {{'a', {0, 19, 30, 49}}, {'2', {22, 29, 20, 29}}, {'c', {32, 51, 30, 49}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 4}, {0, 2, 1}, {1, 2, 1}}, {{0, 2, 1}}},
      // u^{n} and a sign level with both the n and the 9 written high right after it, the 9 over a bar.
      {"a sign between an exponent and a numerator's first digit stays on the line (u^{n}+\\frac{9}{c})",
       {{'u', {0, 19, 30, 49}}, {'n', {22, 31, 20, 29}}, {'+', {34, 45, 22, 33}}, {'9', {52, 60, 8, 24}},
        {'-', {48, 80, 28, 29}}, {'c', {58, 68, 34, 44}}},
       HMC_REL_PASS_OPERATORS,
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 4}, {0, 4, 1}, {0, 5, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 2}, {4, 5, 2}},
       {{0, 2, 1}}},
      {"over a bar under the base too the sign goes on with the exponent (\\frac{u^{n+9}}{c})",
       {{'u', {0, 19, 30, 49}}, {'n', {22, 31, 20, 29}}, {'+', {34, 45, 22, 33}}, {'9', {52, 60, 8, 24}},
        {'-', {0, 80, 55, 56}}, {'c', {30, 40, 60, 70}}},
       HMC_REL_PASS_OPERATORS,
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 4}, {0, 4, 2}, {1, 4, 2}, {2, 4, 2}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 2}, {4, 5, 2}},
       {{0, 2, 4}}},
      {"and so when the numerator begins left of its bar, the sign over it (\\frac{u^{n+9}}{c})",
       {{'u', {0, 19, 30, 49}}, {'n', {22, 31, 20, 29}}, {'+', {34, 45, 22, 33}}, {'9', {52, 60, 8, 24}},
        {'-', {30, 80, 55, 56}}, {'c', {50, 60, 60, 70}}},
       HMC_REL_PASS_OPERATORS,
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 4}, {0, 4, 1}, {1, 4, 2}, {2, 4, 2}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 2}, {4, 5, 2}},
       {{0, 2, 4}}},
      {"and so under a minus beside the digit that does not span it",
       {{'u', {0, 19, 30, 49}}, {'n', {22, 31, 20, 29}}, {'+', {34, 45, 22, 33}}, {'9', {52, 60, 8, 24}},
        {'-', {66, 76, 26, 27}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 4}, {0, 4, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 2}},
       {{0, 2, 4}}},
      {"a bar close over symbols is no script of the symbol before it",
       {{0x22A5, x}, {'-', {22, 60, 2, 3}}, {'I', {24, 34, 6, 29}}}, HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {1, 2, 2}},
       {{0, 1, 1}}},
      {"a script's minus far above what it overlaps stays a script",
       {{'a', {0, 19, 30, 49}}, {'-', {22, 30, 20, 21}}, {'8', {20, 30, 60, 79}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 4}, {1, 2, 2}}, {{0, 1, 4}}},
      {"nothing stands under an equals sign it does not overlap", {{'=', {0, 19, 14, 22}}, {'2', {25, 35, 30, 49}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 2}}, {{0, 1, 1}}},
      {"what overlaps it may", {{'=', {0, 19, 14, 22}}, {'2', {15, 25, 30, 49}}}, HMC_REL_PASS_OPERATORS, {{0, 1, 2}},
       {{0, 1, 2}}},
      // The 1 that ends a sum's lower limit and the f after the sum.
      {"a letter does not stand over a digit it does not overlap", {{'1', {0, 9, 30, 49}}, {'n', {14, 30, 10, 29}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 7}}, {{0, 1, 1}}},
      {"over one it overlaps it may", {{'1', {0, 9, 30, 49}}, {'n', {5, 20, 10, 29}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 7}}, {{0, 1, 7}}},
      {"a subscript does not stand under the minus after it", {{'i', {0, 9, 30, 39}}, {'-', {14, 40, 20, 21}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 7}}, {{0, 1, 1}}},
      {"a numerator stands over its bar", {{'a', {10, 20, 5, 15}}, {'-', {0, 40, 20, 21}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 2}}, {{0, 1, 2}}},
      // x_{i}^{2}: the two scripts of x, one over the other, and a subscript i of y under the 2 of x^{2}.
      {"the superscript and the subscript of one base are not stacked",
       {{'x', x}, {'2', {22, 27, 2, 12}}, {'i', {22, 26, 24, 34}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 4}, {0, 2, 3}, {1, 2, 2}}, {{0, 1, 4}, {0, 2, 3}, {1, 2, 0}}},
      {"nor when the subscript was written first",
       {{'x', x}, {'i', {22, 26, 24, 34}}, {'2', {22, 27, 2, 12}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 3}, {0, 2, 4}, {1, 2, 7}}, {{0, 1, 3}, {0, 2, 4}, {1, 2, 0}}},
      {"a superscript over the subscript of another base stays over it",
       {{'x', x}, {'2', {22, 27, 2, 12}}, {'y', {30, 49, 10, 29}}, {'i', {22, 26, 24, 34}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 4}, {2, 3, 3}, {1, 3, 2}}, {{0, 1, 4}, {2, 3, 3}, {1, 3, 2}}},
      // A root whose foot is at 29, and a denominator's first letter written after it, lower.
      {"nothing stands under a radical it does not overlap",
       {{0x221A, {0, 40, 0, 29}}, {'k', {60, 70, 35, 45}}}, HMC_REL_PASS_OPERATORS, {{0, 1, 2}}, {{0, 1, 1}}},
      {"nor over one", {{'k', {0, 10, 0, 10}}, {0x221A, {20, 60, 15, 44}}}, HMC_REL_PASS_OPERATORS, {{0, 1, 2}},
       {{0, 1, 1}}},
      {"what it overlaps may", {{0x221A, {0, 40, 0, 29}}, {'k', {30, 45, 35, 45}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 2}}, {{0, 1, 2}}},
      {"and apart from a bracket it may", {{'(', {0, 5, 0, 29}}, {'k', {20, 30, 35, 45}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 2}}, {{0, 1, 2}}},
      // A sign before a fraction, and the first letter of the denominator begun left of the bar, below it.
      {"a sign stands over no letter it does not overlap (\\approx \\frac{a}{\\Delta})",
       {{0x2248, {0, 20, 10, 16}}, {'-', {30, 80, 20, 21}}, {'a', {50, 60, 5, 18}}, {0x394, {24, 34, 24, 40}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}}, {{0, 3, 0}, {1, 3, 2}}},
      // A star after a number, the bar after it, and the subscript m of the denominator's f under the bar.
      {"a star over a denominator's subscript it does not overlap is on another row (*\\frac{a}{f_{m}})",
       {{'*', {0, 10, 5, 15}}, {'-', {12, 60, 20, 21}}, {'f', {20, 28, 24, 40}}, {'m', {30, 38, 34, 42}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 1}, {0, 3, 2}, {1, 2, 2}, {1, 3, 2}}, {{0, 3, 0}, {1, 3, 2}}},
      {"a numerator's star over a denominator's digit it does not overlap is on another row",
       {{'*', {20, 28, 5, 18}}, {'-', {12, 60, 20, 21}}, {'2', {40, 48, 24, 38}}}, HMC_REL_PASS_OPERATORS,
       {{0, 1, 2}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 0}}},
      // A function word's exponent 2, and the infinity sign after it, lower, both over one bar.
      {"an exponent over the sign after it that it does not overlap is on another level (\\tan^{2}\\infty)",
       {{0x4E03, {0, 30, 8, 18}}, {'2', {32, 37, 0, 8}}, {0x221E, {40, 52, 10, 16}}, {'-', {0, 60, 20, 21}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 1}, {1, 2, 2}, {3, 0, 7}, {3, 1, 7}, {3, 2, 7}},
       {{1, 2, 0}, {0, 1, 4}}},
      {"a star over a symbol it overlaps stays over it",
       {{'*', {0, 10, 5, 15}}, {'-', {12, 60, 20, 21}}, {'f', {20, 28, 24, 40}}, {'m', {8, 16, 34, 42}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 1}, {0, 3, 2}, {1, 2, 2}, {1, 3, 2}}, {{0, 3, 2}}},
      {"an arrow may carry what it does not overlap", {{0x2192, {0, 20, 10, 16}}, {0x394, {24, 34, 24, 40}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 2}}, {{0, 1, 2}}},
      {"so may a function word taking limits", {{0x4E18, {0, 60, 0, 30}}, {'*', {64, 75, 32, 40}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 2}}, {{0, 1, 2}}},
      // A numerator's last letter l (19 high) over a bar ending at 30, and its exponent x past that end.
      {"a base's script past the bar's end stands over the bar with its base (l^{x} ending a numerator)",
       {{'l', {20, 28, 0, 18}}, {'-', {10, 30, 22, 23}}, {'x', {33, 40, 0, 8}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 2}, {0, 2, 4}, {1, 2, 1}}, {{1, 2, 7}, {0, 2, 4}}},
      {"a denominator's subscript written after its exponent, past the end, stands under the bar (n^{2}_{i})",
       {{'-', {10, 30, 10, 11}}, {'n', {20, 28, 14, 24}}, {'2', {31, 36, 13, 19}}, {'i', {31, 35, 22, 30}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 2}, {1, 2, 4}, {1, 3, 3}, {2, 3, 2}, {0, 2, 1}, {0, 3, 1}},
       {{0, 2, 2}, {0, 3, 2}}},
      {"one farther past the end than its base's height stays beside the bar",
       {{'l', {20, 28, 0, 18}}, {'-', {10, 30, 22, 23}}, {'x', {50, 57, 0, 8}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 2}, {0, 2, 4}, {1, 2, 1}}, {{1, 2, 1}}},
      {"one reaching down to the bar's line stays beside it",
       {{'l', {20, 28, 0, 18}}, {'-', {10, 30, 22, 23}}, {'x', {33, 40, 6, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 2}, {0, 2, 4}, {1, 2, 1}}, {{1, 2, 1}}},
      {"a minus after the fraction, a little high, read as a numerator digit's script, stays on the bar's line",
       {{'5', {20, 28, 0, 18}}, {'-', {10, 30, 22, 23}}, {'-', {33, 40, 18, 19}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 2}, {0, 2, 3}, {1, 2, 1}}, {{1, 2, 1}}},
      {"one begun over the bar is left to the bar's own tests",
       {{'l', {20, 28, 0, 18}}, {'-', {10, 30, 22, 23}}, {'x', {28, 35, 0, 8}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 2}, {0, 2, 4}, {1, 2, 1}}, {{1, 2, 1}}},
      {"a symbol past the end that is no script of the base stays beside the bar",
       {{'l', {20, 28, 0, 18}}, {'-', {10, 30, 22, 23}}, {'x', {33, 40, 0, 8}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 2}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      {"nor does a script over a bar of its own",
       {{'l', {20, 28, 0, 18}}, {'-', {10, 30, 22, 23}}, {'x', {33, 40, 0, 8}}, {'-', {32, 42, 10, 11}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 2}, {0, 2, 4}, {1, 2, 1}, {3, 2, 7}, {1, 3, 1}}, {{1, 2, 1}}},
      // A numerator's plus and the 1 written after it, past the end of the bar (drawn last) at 30.
      {"the symbol written after a numerator's last one, past the bar's end, stays over the bar",
       {{'+', {22, 29, 6, 14}}, {'1', {31, 34, 2, 18}}, {'-', {10, 30, 22, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}}, {{2, 1, 7}}},
      {"and the run goes on after it",
       {{'+', {22, 29, 6, 14}}, {'1', {31, 34, 2, 18}}, {'2', {37, 44, 2, 18}}, {'-', {10, 30, 22, 23}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 3, 2}, {0, 1, 1}, {1, 2, 1}, {3, 1, 1}, {3, 2, 1}}, {{3, 1, 7}, {3, 2, 7}}},
      {"a denominator's row past the end stays under the bar",
       {{'-', {10, 30, 10, 11}}, {'+', {22, 29, 16, 24}}, {'1', {31, 34, 14, 30}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 2}, {1, 2, 1}, {0, 2, 1}}, {{0, 2, 2}}},
      {"one mostly over the bar is left to the bar's own tests",
       {{'+', {22, 29, 6, 14}}, {'1', {27, 32, 2, 18}}, {'-', {10, 30, 22, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}}, {{2, 1, 1}}},
      {"one starting farther past the end than the symbol before it is high stays beside the bar",
       {{'+', {22, 29, 6, 14}}, {'1', {40, 43, 2, 18}}, {'-', {10, 30, 22, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}}, {{2, 1, 1}}},
      {"one reaching down to the bar's line stays beside it (a term after the fraction)",
       {{'+', {22, 29, 6, 14}}, {'x', {31, 40, 4, 24}}, {'-', {10, 30, 22, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}}, {{2, 1, 1}}},
      {"so does a minus after the fraction, nearer the bar's line than the numerator's middle",
       {{'5', {20, 28, 0, 18}}, {'-', {33, 40, 18, 19}}, {'-', {10, 30, 22, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}}, {{2, 1, 1}}},
      {"and a bracket, left to the bracket rules",
       {{'+', {22, 29, 6, 14}}, {'(', {31, 34, 2, 18}}, {'-', {10, 30, 22, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}}, {{2, 1, 1}}},
      {"one not beside the symbol before it stays",
       {{'+', {22, 29, 6, 14}}, {'1', {31, 34, 2, 18}}, {'-', {10, 30, 22, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 2, 2}, {0, 1, 7}, {2, 1, 1}}, {{2, 1, 1}}},
      {"one over a bar of its own stays",
       {{'+', {22, 29, 6, 14}}, {'1', {31, 34, 2, 18}}, {'-', {10, 30, 22, 23}}, {'-', {30, 40, 20, 21}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}, {3, 1, 7}, {2, 3, 1}}, {{2, 1, 1}}},
      // The root of a fraction: the degree 5 written left of the numerator 2, over 9, under the root.
      {"a radical's degree does not start the numerator under the root",
       {{0x221A, {0, 100, 0, 60}}, {'5', {2, 8, 10, 20}}, {'2', {22, 30, 5, 25}}, {'-', {20, 90, 30, 31}},
        {'9', {50, 58, 36, 56}}},
       HMC_REL_PASS_SHORT_BARS, {{1, 0, 3}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {1, 2, 1}, {2, 3, 2}, {3, 4, 2}},
       {{1, 0, 3}, {1, 3, 0}}},
      // A degree tucked into the hook under the bar, which the model took into the radicand, before
      // x (26 high) + 1.
      {"a small letter high in the hook before the radicand is the degree (\\sqrt[n]{x+1})",
       {{0x221A, {0, 100, 0, 60}}, {'n', {5, 12, 8, 16}}, {'x', {20, 35, 25, 50}}, {'+', {40, 55, 30, 45}},
        {'1', {60, 70, 20, 50}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 5}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {1, 2, 1}}, {{0, 1, 8}}},
      {"one ending a little below the radical's centre is the degree too",
       {{0x221A, {0, 100, 0, 60}}, {'n', {5, 12, 22, 32}}, {'x', {20, 35, 25, 50}}, {'+', {40, 55, 30, 45}},
        {'1', {60, 70, 20, 50}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 5}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {1, 2, 1}}, {{0, 1, 8}}},
      {"one reaching further below it stays inside",
       {{0x221A, {0, 100, 0, 60}}, {'n', {5, 12, 28, 38}}, {'x', {20, 35, 25, 50}}, {'+', {40, 55, 30, 45}},
        {'1', {60, 70, 20, 50}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 5}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {1, 2, 1}}, {{0, 1, 5}}},
      {"one of the radicand's size stays inside (\\sqrt{4x+1})",
       {{0x221A, {0, 100, 0, 60}}, {'4', {5, 14, 8, 26}}, {'x', {20, 35, 25, 50}}, {'+', {40, 55, 30, 45}},
        {'1', {60, 70, 20, 50}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 5}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {1, 2, 1}}, {{0, 1, 5}}},
      {"one reaching past the next symbol's start stays inside",
       {{0x221A, {0, 100, 0, 60}}, {'n', {5, 22, 8, 16}}, {'x', {20, 35, 25, 50}}, {'+', {40, 55, 30, 45}},
        {'1', {60, 70, 20, 50}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 5}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {1, 2, 4}}, {{0, 1, 5}}},
      {"a numerator's first letter over its bar stays inside",
       {{0x221A, {0, 100, 0, 60}}, {'a', {5, 12, 8, 16}}, {'-', {14, 90, 20, 21}}, {'9', {40, 70, 25, 55}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 5}, {0, 2, 5}, {0, 3, 5}, {1, 2, 2}, {2, 3, 2}}, {{0, 1, 5}}},
      {"a symbol as placed before a letter's numerator does",
       {{'x', {0, 100, 0, 60}}, {'5', {2, 8, 10, 20}}, {'2', {22, 30, 5, 25}}, {'-', {20, 90, 30, 31}},
        {'9', {50, 58, 36, 56}}},
       HMC_REL_PASS_SHORT_BARS, {{1, 0, 3}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {1, 2, 1}, {2, 3, 2}, {3, 4, 2}},
       {{1, 3, 2}}},
      // Script sizes: x (a small letter, a digit's 0.6) and a 4 on one line give a digit height of 31;
      // the candidate after x is a script below 0.75 of that and shifted by more than 0.12 of it.
      {"a small raised digit after a letter is its superscript",
       {{'x', x}, {'2', {22, 29, 4, 18}}, {'4', {34, 49, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}, {0, 2, 1}}},
      {"a small lowered one its subscript", {{'x', x}, {'2', {22, 29, 22, 36}}, {'4', {34, 49, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 3}, {0, 2, 1}}},
      {"a small one on the base's bottom line stays on the line",
       {{'x', x}, {'2', {22, 29, 14, 28}}, {'4', {34, 49, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      {"a raised one of the line's size stays on the line",
       {{'x', x}, {'2', {22, 35, 0, 25}}, {'4', {34, 49, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      {"an equals sign read as a 2 is no script", {{'x', x}, {'2', {22, 45, 12, 20}}, {'4', {50, 65, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      // The same ink after a capital: as a digit it is small, as a small letter it has its kind's size.
      {"a raised digit of a small letter's height after a capital is its superscript",
       {{'A', {0, 19, 0, 29}}, {'2', {22, 35, 8, 24}}, {'4', {40, 55, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}}},
      {"a small letter there is on the line", {{'A', {0, 19, 0, 29}}, {'x', {22, 35, 8, 24}}, {'4', {40, 55, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      {"a minus before a small raised symbol goes up with it (e^{-x})",
       {{'e', {0, 19, 10, 29}}, {'-', {22, 29, 12, 13}}, {'x', {31, 40, 6, 18}}, {'4', {44, 59, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 1}, {2, 3, 1}}},
      {"a raised minus before an operand the model raised goes up with it (h^{-1})",
       {{'h', {0, 19, 0, 29}}, {'-', {21, 27, 4, 5}}, {'1', {29, 32, 0, 12}}, {'+', {36, 46, 10, 20}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 4}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 1}}},
      {"a minus under the base's middle stays on the line",
       {{'x', x}, {'-', {21, 27, 21, 22}}, {'1', {29, 32, 12, 30}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 4}, {1, 2, 1}}, {{0, 1, 1}}},
      {"one nearly of the line's size raised by a third of it is a superscript",
       {{'x', {0, 19, 20, 39}}, {'2', {22, 33, 2, 26}}, {'4', {40, 55, 10, 39}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}}},
      {"raised less it stays on the line", {{'x', {0, 19, 20, 39}}, {'2', {22, 33, 10, 34}}, {'4', {40, 55, 10, 39}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      {"operands of the script's size after a plus go on with it (x^{a+b})",
       {{'x', x}, {'a', {22, 29, 4, 15}}, {'+', {31, 37, 6, 12}}, {'b', {39, 45, 0, 15}}, {'4', {50, 65, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {0, 4, 1}}},
      {"a script the model made goes on over a plus with operands of its size (x^{2+3})",
       {{'x', x}, {'2', {22, 29, 4, 18}}, {'+', {31, 37, 6, 12}}, {'3', {39, 45, 2, 16}}, {'4', {60, 75, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {0, 4, 1}}},
      {"without the plus the next symbol keeps its line",
       {{'x', x}, {'2', {22, 29, 4, 18}}, {'3', {31, 37, 2, 16}}, {'4', {60, 75, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 1}}, {{0, 1, 4}, {0, 2, 1}}},
      {"a full-sized one after the plus is back on the line (x^{2}+3)",
       {{'x', x}, {'2', {22, 29, 4, 18}}, {'+', {33, 45, 14, 26}}, {'3', {48, 63, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      // A sum, the bar after it, a numerator 1 over it and a denominator i written low, under the sum's line.
      {"a denominator clear of the sum is no limit of it",
       {{0x2211, {0, 29, 0, 29}}, {'-', {40, 60, 14, 15}}, {'1', {47, 52, 0, 11}}, {'i', {44, 49, 18, 40}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}, {2, 3, 2}},
       {{0, 3, 1}, {1, 3, 2}}},
      {"a symbol under the sum's line clear of it and of any bar stays as the model put it",
       {{0x2211, {0, 29, 0, 29}}, {'-', {60, 80, 14, 15}}, {'i', {44, 49, 18, 40}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 2}, {1, 2, 0}}, {{0, 2, 2}}},
      // An integral, the bar of the integrand's fraction after it, 1 over it and z begun low beside the foot.
      {"a denominator clear of an integral is no limit of it",
       {{0x222B, {0, 20, 0, 40}}, {'-', {30, 70, 19, 20}}, {'1', {45, 52, 2, 16}}, {'z', {24, 37, 30, 44}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}}, {{0, 3, 1}, {1, 3, 2}}},
      {"nor when the integrand's bar, too wide for a limit, is still under the integral",
       {{0x222B, {0, 20, 0, 40}}, {'-', {18, 70, 41, 42}}, {'1', {45, 52, 26, 38}}, {'z', {24, 37, 44, 56}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}}, {{0, 3, 1}}},
      {"under a bar as narrow as a limit it stays under the integral",
       {{0x222B, {0, 20, 0, 40}}, {'-', {18, 40, 41, 42}}, {'z', {24, 37, 44, 56}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 2}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 2}}},
      {"as does one the bar covers less than half of",
       {{0x222B, {0, 20, 0, 40}}, {'-', {34, 70, 19, 20}}, {'z', {24, 37, 30, 44}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 2}}},
      {"and a symbol it overlaps stays its limit",
       {{0x222B, {0, 20, 0, 40}}, {'-', {15, 70, 19, 20}}, {'z', {14, 27, 30, 44}}}, HMC_REL_PASS_LIMITS,
       {{0, 1, 1}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 2}}},
      {"a function word that takes no limits is left alone",
       {{0x4E03, {0, 60, 0, 30}}, {'-', {62, 110, 14, 15}}, {'a', {80, 90, 0, 11}}, {'t', {64, 75, 18, 30}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}}, {{0, 3, 2}}},
      {"the denominator's first letter after sup is no limit of it",
       {{0x4E18, {0, 60, 0, 30}}, {'-', {62, 110, 14, 15}}, {'a', {80, 90, 0, 11}}, {'t', {64, 75, 18, 30}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}}, {{0, 3, 1}}},
      {"a limit the model put under lim goes on with the low run after it",
       {{0x4E19, {0, 89, 0, 39}}, {'n', {80, 92, 30, 45}}, {0x2192, {94, 108, 32, 42}}, {0x221E, {110, 124, 34, 42}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 2}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 1}}, {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}}},
      {"the parts of a fraction after lim are no limit or script of it",
       {{0x4E19, {0, 89, 0, 39}}, {'1', {112, 118, 0, 15}}, {'-', {105, 125, 18, 19}}, {'n', {108, 122, 22, 34}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 2}, {1, 2, 2}, {2, 3, 2}}, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}},
      {"so are those of a fraction begun under lim's end, their middles past it",
       {{0x4E19, {0, 89, 0, 39}}, {'1', {87, 93, 0, 15}}, {'-', {84, 110, 18, 19}}, {'n', {86, 100, 22, 34}}},
       HMC_REL_PASS_LIMITS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 2}, {1, 2, 2}, {2, 3, 2}}, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}},
      // An equals sign (0), a minus (1), a numerator's b (2) over its bar (3).
      {"a minus before a numerator that the bar reaches more than halfway to starts it",
       {{'=', {0, 9, 17, 24}}, {'-', {14, 23, 9, 10}}, {'b', {30, 37, 2, 16}}, {'-', {25, 80, 20, 21}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 2}}, {{1, 3, 2}}},
      {"so does one on the numerator's row that the bar stops short of",
       {{'=', {0, 9, 17, 24}}, {'-', {14, 23, 9, 10}}, {'b', {30, 37, 2, 16}}, {'-', {28, 80, 20, 21}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 2}}, {{1, 3, 2}}},
      {"one nearer the equals sign's line stays on that line",
       {{'=', {0, 9, 17, 24}}, {'-', {14, 23, 17, 18}}, {'b', {30, 37, 2, 16}}, {'-', {28, 80, 20, 21}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 2}}, {{1, 3, 0}}},
      // The same with the bar begun under the b (3 at 33, the b from 30 to 37).
      {"a minus before a numerator whose first symbol starts left of the bar starts it",
       {{'=', {0, 9, 17, 24}}, {'-', {14, 23, 9, 10}}, {'b', {30, 37, 2, 16}}, {'-', {33, 80, 20, 21}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 2}}, {{1, 3, 2}}},
      {"there one on the equals sign's line stays on that line",
       {{'=', {0, 9, 17, 24}}, {'-', {14, 23, 17, 18}}, {'b', {30, 37, 2, 16}}, {'-', {33, 80, 20, 21}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 2}}, {{1, 3, 0}}},
      {"and one before a symbol the bar starts past stays beside it",
       {{'=', {0, 9, 17, 24}}, {'-', {14, 23, 9, 10}}, {'b', {30, 37, 2, 16}}, {'-', {40, 80, 20, 21}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {2, 3, 2}}, {{1, 3, 0}}},
      // A numerator's plus (0) written wholly past the end of its bar (2, ending at 30), and the 1 after it
      // 14 past that end: farther than the plus is high (9), nearer it than the taller one's height (16).
      // The d (3) is the denominator.
      {"a numerator's row running on past the bar's end goes on over the bar",
       {{'+', {32, 39, 6, 14}}, {'1', {44, 47, 2, 18}}, {'-', {10, 30, 22, 23}}, {'d', {15, 22, 27, 37}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}, {2, 3, 2}}, {{2, 1, 7}}},
      {"not over a bar with nothing under it (an overline)",
       {{'+', {32, 39, 6, 14}}, {'1', {44, 47, 2, 18}}, {'-', {10, 30, 22, 23}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}}, {{2, 1, 1}}},
      {"nor after a symbol whose middle is over the bar",
       {{'+', {24, 33, 6, 14}}, {'1', {44, 47, 2, 18}}, {'-', {10, 30, 22, 23}}, {'d', {15, 22, 27, 37}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}, {2, 3, 2}}, {{2, 1, 1}}},
      {"nor one starting after it farther than the taller one's height",
       {{'+', {32, 39, 6, 14}}, {'1', {58, 61, 2, 18}}, {'-', {10, 30, 22, 23}}, {'d', {15, 22, 27, 37}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}, {2, 3, 2}}, {{2, 1, 1}}},
      // The minus (0) of a denominator 1-k under a fraction bar (1) ending at 30; a 6 after the fraction.
      {"a bar over the bar of a part is no symbol of its row",
       {{'-', {2, 8, 25, 26}}, {'-', {0, 30, 10, 11}}, {'6', {32, 38, 4, 16}}, {'k', {2, 8, 30, 38}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 7}, {1, 2, 1}, {0, 2, 1}, {0, 3, 2}}, {{0, 2, 1}}},
      {"a comparison does not continue a part",
       {{'+', {32, 39, 6, 14}}, {'=', {44, 52, 6, 14}}, {'-', {10, 30, 22, 23}}, {'d', {15, 22, 27, 37}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 2, 2}, {0, 1, 1}, {2, 1, 1}, {2, 3, 2}}, {{2, 1, 1}}},
      {"a closing bracket there goes over the bar when its opening one stands over it",
       {{'(', {12, 16, 0, 16}}, {'k', {18, 26, 6, 16}}, {'+', {32, 39, 6, 14}}, {')', {44, 48, 0, 18}},
        {'-', {10, 30, 22, 23}}, {'d', {15, 22, 27, 37}}},
       HMC_REL_PASS_SHORT_BARS,
       {{0, 4, 2}, {1, 4, 2}, {2, 4, 2}, {0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 6}, {4, 5, 2}}, {{3, 4, 2}}},
      {"not without one",
       {{'k', {18, 26, 6, 16}}, {'+', {32, 39, 6, 14}}, {')', {44, 48, 0, 18}}, {'-', {10, 30, 22, 23}},
        {'d', {15, 22, 27, 37}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 3, 2}, {1, 3, 2}, {0, 1, 1}, {1, 2, 1}, {2, 3, 6}, {3, 4, 2}}, {{2, 3, 6}}},
      // A numerator's y (0) with its superscript 2 (1) past the end of the bar (2).
      {"a script written right after a numerator's last symbol past the bar's end stays over the bar",
       {{'y', {30, 39, 2, 16}}, {'2', {42, 47, 0, 8}}, {'-', {0, 40, 20, 21}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 4}, {0, 2, 2}, {1, 2, 6}}, {{1, 2, 2}}},
      {"one reaching down to the bar's line is not",
       {{'y', {30, 39, 2, 16}}, {'2', {42, 47, 12, 24}}, {'-', {0, 40, 20, 21}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 4}, {0, 2, 2}, {1, 2, 6}}, {{1, 2, 6}}},
      // n(n+1) over a bar (3) that ends before the closing bracket (2).
      {"a closing bracket past the bar's end whose opening one is over the bar stays over it",
       {{'(', {2, 6, 0, 16}}, {'1', {10, 14, 0, 16}}, {')', {42, 46, 0, 19}}, {'-', {0, 40, 18, 23}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}, {0, 3, 2}, {1, 3, 2}, {2, 3, 6}}, {{2, 3, 2}}},
      {"one reaching past the bar's middle is not",
       {{'(', {2, 6, 0, 16}}, {'1', {10, 14, 0, 16}}, {')', {42, 46, 0, 21}}, {'-', {0, 40, 18, 23}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}, {0, 3, 2}, {1, 3, 2}, {2, 3, 6}}, {{2, 3, 6}}},
      {"nor one whose opening bracket is not over the bar",
       {{'(', {2, 6, 0, 40}}, {'1', {10, 14, 0, 16}}, {')', {42, 46, 0, 16}}, {'-', {8, 40, 18, 23}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}, {0, 3, 1}, {1, 3, 2}, {2, 3, 6}}, {{2, 3, 6}}},
      // A numerator's a (0) over its bar (1); the denominator 8x, its 8 (2) ending before the bar's start
      // (20) and its x (3) under the bar.
      {"a symbol ending just before the bar, under it on the row of the denominator's first symbol, starts it",
       {{'a', {30, 45, 2, 16}}, {'-', {20, 80, 20, 21}}, {'8', {5, 16, 25, 40}}, {'x', {22, 35, 28, 40}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 2}, {0, 2, 6}, {1, 2, 6}, {1, 3, 2}, {2, 3, 1}}, {{1, 2, 2}}},
      {"one farther from the bar's start than 0.75 of the mean height stays beside it",
       {{'a', {40, 55, 2, 16}}, {'-', {30, 90, 20, 21}}, {'8', {5, 16, 25, 40}}, {'x', {32, 45, 28, 40}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 2}, {0, 2, 6}, {1, 2, 6}, {1, 3, 2}, {2, 3, 1}}, {{1, 2, 6}}},
      {"so does one reaching up to the bar's line",
       {{'a', {30, 45, 2, 16}}, {'-', {20, 80, 20, 21}}, {'8', {5, 16, 19, 40}}, {'x', {22, 35, 28, 40}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 2}, {0, 2, 6}, {1, 2, 6}, {1, 3, 2}, {2, 3, 1}}, {{1, 2, 6}}},
      // 8 over 100: the 1 (2) ends before a bar (1) that stops short of the last 0 (4), 1.9 times as wide
      // as the first 0 (3).
      {"a denominator's 1 before a bar drawn short of the row starts it",
       {{'8', {40, 52, 2, 16}}, {'-', {30, 66, 20, 21}}, {'1', {20, 24, 25, 40}}, {'0', {32, 50, 25, 40}},
        {'0', {54, 72, 25, 40}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 2}, {0, 2, 6}, {1, 2, 6}, {1, 3, 2}, {1, 4, 2}, {2, 3, 1}, {3, 4, 1}},
       {{1, 2, 2}}},
      {"not before a bar no wider than 1.5 of that 0: a minus",
       {{'8', {40, 52, 2, 16}}, {'-', {30, 56, 20, 21}}, {'1', {20, 24, 25, 40}}, {'0', {32, 50, 25, 40}},
        {'0', {54, 72, 25, 40}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 2}, {0, 2, 6}, {1, 2, 6}, {1, 3, 2}, {1, 4, 2}, {2, 3, 1}, {3, 4, 1}},
       {{1, 2, 6}}},
      // n(n+1) over 2: the first n (0) ends before the bar (2), the bracket (1) is over it.
      {"a numerator's first symbol before the bar's start joins the numerator",
       {{'n', {5, 16, 4, 14}}, {'(', {22, 26, 0, 16}}, {'-', {20, 80, 20, 21}}, {'2', {40, 50, 25, 40}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {1, 2, 2}, {2, 3, 2}}, {{0, 2, 2}}},
      // y^{2} before a fraction a over b: the 2 (1) ends just before the bar (3) at the a's height.
      {"an exponent of the symbol before the fraction stays its script",
       {{'y', {0, 10, 12, 30}}, {'2', {12, 17, 2, 10}}, {'a', {24, 34, 2, 14}}, {'-', {20, 80, 20, 21}},
        {'b', {40, 50, 25, 38}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 4}, {1, 2, 1}, {1, 3, 1}, {2, 3, 2}, {3, 4, 2}}, {{1, 3, 1}}},
      // A denominator I*1 under a bar (3) begun under the 1 (2); the I (0) and * (1) end before the bar starts.
      {"a row begun before the bar goes on before it, against writing order",
       {{'I', {2, 10, 25, 40}}, {'*', {14, 20, 28, 36}}, {'1', {24, 28, 25, 40}}, {'-', {26, 90, 20, 21}},
        {'a', {40, 50, 2, 16}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {1, 3, 1}, {2, 3, 7}, {3, 4, 7}},
       {{1, 3, 7}, {0, 3, 7}}},
      {"not before a symbol begun past the bar's start (the rule above takes only an operand there)",
       {{'I', {2, 10, 25, 40}}, {'*', {14, 20, 28, 36}}, {'1', {27, 31, 25, 40}}, {'-', {26, 90, 20, 21}},
        {'a', {40, 50, 2, 16}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {1, 3, 1}, {2, 3, 7}, {3, 4, 7}},
       {{1, 3, 1}, {0, 3, 1}}},
      // -b over a: the minus (0) on the row of the b (1), which starts before the bar (3) and overlaps it,
      // the plus-minus (2) over the bar.
      {"a minus before a numerator's row begun before the bar starts the numerator",
       {{'-', {2, 10, 7, 8}}, {'b', {14, 22, 0, 16}}, {0xB1, {26, 32, 2, 14}}, {'-', {20, 90, 20, 21}},
        {'a', {40, 50, 25, 38}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {1, 3, 2}, {2, 3, 2}, {3, 4, 2}}, {{0, 3, 2}}},
      {"one on the bar's line is the sign before the fraction",
       {{'-', {2, 10, 20, 21}}, {'b', {14, 22, 0, 16}}, {0xB1, {26, 32, 2, 14}}, {'-', {20, 90, 20, 21}},
        {'a', {40, 50, 25, 38}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {1, 3, 2}, {2, 3, 2}, {3, 4, 2}}, {{0, 3, 1}}},
      {"and a fraction's bar before the row starts no part of another fraction",
       {{'-', {0, 10, 7, 8}}, {'b', {14, 22, 0, 16}}, {0xB1, {26, 32, 2, 14}}, {'-', {20, 90, 20, 21}},
        {'a', {40, 50, 25, 38}}, {'c', {2, 8, 0, 5}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {1, 3, 2}, {2, 3, 2}, {3, 4, 2}, {5, 0, 2}},
       {{0, 3, 1}}},
      // m+2 over (s over 20): the numerator's 2 (2) stands over the nested bar (4) too, past the outer
      // bar (3) between them; the m (0) and the plus (1) end before the nested bar, over it.
      {"a row goes on before a bar only from a symbol with no nearer bar on that side",
       {{'m', {0, 8, 10, 20}}, {'+', {11, 17, 12, 18}}, {'2', {20, 26, 0, 10}}, {'-', {18, 90, 22, 23}},
        {'-', {22, 60, 40, 41}}, {'s', {30, 36, 30, 38}}, {'0', {30, 36, 44, 52}}},
       HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {1, 3, 1}, {2, 3, 2}, {0, 4, 1}, {1, 4, 1}, {2, 4, 2}, {4, 5, 7},
        {4, 6, 2}, {3, 5, 2}, {3, 4, 2}},
       {{0, 4, 1}, {1, 4, 1}, {0, 3, 1}, {1, 3, 1}}},
      {"and no comparison starts a part",
       {{'=', {11, 17, 28, 34}}, {'*', {14, 20, 28, 36}}, {'1', {24, 28, 25, 40}}, {'-', {26, 90, 20, 21}},
        {'a', {40, 50, 2, 16}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {1, 3, 1}, {2, 3, 7}, {3, 4, 7}},
       {{1, 3, 7}, {0, 3, 1}}},
      // i over (x+1) with a bracket (0) before the fraction: the model stacks the x (3) under the bracket's
      // top, left of it, as under the bar (1).
      {"a part's symbol is stacked on nothing beside the bar that it does not overlap",
       {{'(', {0, 6, 0, 40}}, {'-', {10, 50, 18, 19}}, {'i', {25, 28, 2, 14}}, {'x', {9, 18, 24, 34}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}, {2, 3, 2}},
       {{0, 3, 0}, {1, 3, 2}}},
      {"not beside a bar with nothing over it",
       {{'(', {0, 6, 0, 40}}, {'-', {10, 50, 18, 19}}, {'x', {9, 18, 24, 34}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 1}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 2}}},
      {"nor under a symbol that stands on a bar itself (an outer fraction's numerator)",
       {{'(', {0, 6, 0, 40}}, {'-', {10, 50, 18, 19}}, {'i', {25, 28, 2, 14}}, {'x', {9, 18, 24, 34}},
        {'-', {0, 60, 45, 46}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}, {2, 3, 2}, {0, 4, 2}},
       {{0, 3, 2}, {1, 3, 2}}},
      // 3-t over a bar (2) begun just after the 3 (0): the minus (1) beside the 3 stands over the bar too.
      {"a bar keeps a symbol over it beside another bar over it",
       {{'3', {0, 7, 2, 16}}, {'-', {10, 16, 9, 10}}, {'-', {9, 60, 20, 21}}}, HMC_REL_PASS_SHORT_BARS,
       {{0, 1, 1}, {0, 2, 2}, {1, 2, 2}}, {{0, 2, 2}, {1, 2, 2}}},
      {"one it overlaps stays (a limit)",
       {{0x222B, {0, 12, 0, 40}}, {'-', {14, 50, 18, 19}}, {'i', {25, 28, 2, 14}}, {'x', {9, 18, 44, 54}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 1}, {0, 2, 1}, {0, 3, 2}, {1, 2, 7}, {1, 3, 2}, {2, 3, 2}},
       {{0, 3, 2}, {1, 3, 2}}},
      // A sum's upper limit n (1) just before the fraction 1 over k.
      {"a limit of a sum before the fraction stays the sum's",
       {{0x2211, {0, 20, 10, 40}}, {'n', {5, 14, 0, 8}}, {'1', {22, 26, 0, 14}}, {'-', {18, 60, 18, 19}},
        {'k', {24, 34, 22, 34}}},
       HMC_REL_PASS_SHORT_BARS, {{0, 1, 7}, {1, 2, 1}, {1, 3, 1}, {2, 3, 2}, {3, 4, 2}}, {{1, 3, 1}}},
      // The x stands for a line 33 high, the 4 for 30 (31 between them); the 2 is 15 high, its bottom 2
      // above the x's, too little for the other tiers.
      {"a digit of half the line's height slightly raised is a superscript (ax^{2})",
       {{'x', {0, 19, 10, 29}}, {'2', {22, 29, 13, 27}}, {'4', {40, 55, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}}},
      // 7^{4}= with the model's equals sign under the raised 4, which it does not reach: the operator
      // pass undoes that, so it keeps the 4 from its base no more.
      {"a digit's exponent over an equals sign it does not overlap is the exponent",
       {{'7', {0, 20, 0, 30}}, {'4', {22, 32, 3, 21}}, {'=', {34, 44, 16, 22}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 2}}, {{0, 1, 4}}},
      {"over a sign it overlaps it belongs elsewhere",
       {{'7', {0, 20, 0, 30}}, {'4', {22, 32, 3, 21}}, {'=', {30, 44, 22, 26}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 2}}, {{0, 1, 1}}},
      {"a letter of that size stays on the line", {{'x', {0, 19, 10, 29}}, {'n', {22, 29, 18, 27}}, {'4', {40, 55, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      {"so does a small zero (a degree sign, a part of a percent sign)",
       {{'x', {0, 19, 10, 29}}, {'0', {22, 29, 13, 27}}, {'4', {40, 55, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      {"and a digit of two thirds of the line's height", {{'x', {0, 19, 10, 29}}, {'2', {22, 29, 8, 27}}, {'4', {40, 55, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      // a's ink stands for a line 33 high, the 4 for 30: the line's digit height is 30.
      {"a small script barely off the line goes on over a sign level with it (a_{n+1})",
       {{'a', {0, 19, 10, 29}}, {'n', {21, 28, 22, 31}}, {'+', {30, 36, 24, 30}}, {'1', {38, 41, 18, 32}},
        {'4', {60, 75, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {0, 4, 1}}},
      {"a full-sized operand after the sign stays on the line (a_{n}+1)",
       {{'a', {0, 19, 10, 29}}, {'n', {21, 28, 22, 31}}, {'+', {30, 36, 24, 30}}, {'1', {38, 43, 2, 32}},
        {'4', {60, 75, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      {"a script does not end in its own sign: a full-sized one goes on after it (a_{k+1})",
       {{'a', {0, 19, 10, 29}}, {'k', {21, 30, 14, 36}}, {'+', {32, 38, 24, 32}}, {'1', {40, 43, 18, 36}},
        {'4', {60, 75, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 3}, {0, 2, 3}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {0, 4, 1}}},
      {"unless it stands nearer the base's middle",
       {{'a', {0, 19, 10, 29}}, {'k', {21, 30, 14, 36}}, {'+', {32, 38, 24, 32}}, {'1', {40, 43, 8, 28}},
        {'4', {60, 75, 0, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 3}, {0, 2, 3}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 1}}},
      {"a small lowered x after a b is its subscript",
       {{'b', {0, 19, 0, 29}}, {'x', {22, 31, 22, 33}}, {'4', {40, 55, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 3}}},
      {"after a d it is a differential on the line",
       {{'d', {0, 19, 0, 29}}, {'x', {22, 31, 22, 33}}, {'4', {40, 55, 0, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      {"a small raised numerator after a digit stays over its bar",
       {{'2', {0, 15, 0, 29}}, {'1', {20, 25, 0, 12}}, {'-', {18, 32, 14, 15}}, {'2', {20, 30, 17, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 2}, {1, 3, 2}, {2, 3, 2}},
       {{0, 1, 1}, {1, 2, 2}}},
      // A 6 (ink 30 high) and what follows it, measured against the 6 itself: an a of 0.6 of its
      // height has a digit's size by its kind, so the line gives no cue.
      {"a letter raised off a digit's bottom by a quarter of it is its superscript (6^{a})",
       {{'6', {0, 15, 0, 29}}, {'a', {18, 28, 4, 21}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"so is a digit a little larger than the base, raised by a third (6^{3})",
       {{'6', {0, 15, 10, 39}}, {'3', {18, 33, 0, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"raised by 0.15 of it the letter stays on the line (6a)", {{'6', {0, 15, 0, 29}}, {'a', {18, 28, 8, 25}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"so does a number's next digit raised by as much (61)", {{'6', {0, 15, 10, 39}}, {'1', {18, 24, 4, 35}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a raised letter above 1.2 times the digit's height is no script of it",
       {{'6', {0, 15, 20, 49}}, {'b', {18, 30, 0, 38}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"nor is one after a one, as often a bar read as a one (|b|)",
       {{'1', {0, 4, 0, 39}}, {'b', {8, 18, 0, 30}}, {'1', {22, 26, 0, 39}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}},
      {"a digit under a sum, its limit, takes no script from a raised letter after it", {{0x2211, {0, 29, 0, 29}}, {'0', {10, 20, 35, 54}},
       {'n', {23, 31, 32, 44}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 2}, {0, 2, 2}, {1, 2, 1}}, {{1, 2, 1}}},
      {"a raised minus and the letter after it are a digit's superscript (3^{-x})",
       {{'3', {0, 15, 0, 29}}, {'-', {18, 24, 8, 9}}, {'x', {27, 36, 0, 16}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}, {0, 2, 4}}},
      {"a minus at the digit's middle before a letter on the line is not (3-x)",
       {{'3', {0, 15, 0, 29}}, {'-', {18, 24, 14, 15}}, {'x', {27, 36, 12, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}, {0, 2, 1}}},
      {"a script led by a minus takes no operand after it (2^{-x}+5, the 5 written high)",
       {{'2', {0, 15, 0, 29}}, {'-', {18, 24, 8, 9}}, {'x', {27, 36, 0, 16}}, {'+', {40, 48, 8, 20}},
        {'5', {52, 62, 0, 20}}},
       HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 1}, {0, 4, 1}}},
      // 7^{a+n}: the a (1) raised off the 7 (0); the operand after the plus (2) rests near the a's bottom.
      {"the operands after a digit's superscript go on with it when they rest at the script's bottom",
       {{'7', {0, 15, 0, 29}}, {'a', {18, 26, 2, 18}}, {'+', {28, 36, 4, 14}}, {'n', {38, 46, 4, 20}},
        {'=', {50, 60, 14, 20}}},
       HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {0, 4, 1}}},
      {"an operand nearer the digit's bottom is back on the line (7^{a}+n)",
       {{'7', {0, 15, 0, 29}}, {'a', {18, 26, 2, 18}}, {'+', {28, 36, 12, 22}}, {'n', {38, 46, 13, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      {"so is one barely raised, nearer the digit's bottom than the script's",
       {{'7', {0, 15, 0, 29}}, {'a', {18, 26, 4, 20}}, {'+', {28, 36, 10, 20}}, {'n', {38, 46, 9, 25}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      // 8^{3+n} barely raised: the 3 is 0.22 of the 8 off its bottom, the n 0.15, nearer the 3's bottom.
      {"a barely raised operand nearer the script's bottom goes on with it (8^{3+n})",
       {{'8', {0, 15, 0, 39}}, {'3', {18, 31, 0, 30}}, {'+', {32, 42, 8, 24}}, {'n', {44, 52, 18, 33}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}}},
      // Letters measured against their own ink: an x 20 high (0), a b 30 high. Scripts drawn as large as the
      // base, whose size gives no cue.
      {"a letter as large as an x-height letter, raised off it by a fifth, is its superscript (x^{a})",
       {{'x', {0, 19, 10, 29}}, {'a', {22, 34, 6, 25}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"raised by a tenth it stays on the line (xa)", {{'x', {0, 19, 10, 29}}, {'a', {22, 34, 8, 27}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      // A j rests on its line 0.3 of its ink height above its tail's end.
      {"a j with its tail at the letter's foot but its body raised off it is its superscript (x^{j})",
       {{'x', {0, 19, 10, 29}}, {'j', {22, 30, 6, 28}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"a j whose body rests on a tall letter's line, its tail below it, stays on the line (bj)",
       {{'b', {0, 12, 0, 29}}, {'j', {15, 22, 8, 36}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a digit as large as a tall letter, raised off it by 0.4, is its superscript (b^{2})",
       {{'b', {0, 12, 0, 29}}, {'2', {15, 26, -12, 17}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"a letter raised off a tall letter by a fifth stays on the line (ba)",
       {{'b', {0, 12, 0, 29}}, {'a', {15, 24, 10, 23}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a letter reaching below the line gives no bottom to measure from (ga)",
       {{'g', {0, 15, 10, 39}}, {'a', {18, 28, 10, 29}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      // Trigonometric words measured against their own ink: a cos 24 high, a sin 30 high with the i's dot.
      // Scripts drawn as large as the word's letters, whose size gives no cue.
      {"a digit raised off cos by a sixth is its exponent (\\cos^{2}x)",
       {{0x4E02, {0, 59, 6, 29}}, {'2', {62, 74, 0, 25}}, {'x', {78, 92, 10, 29}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}, {0, 2, 1}}},
      {"a letter raised as much is its argument (\\cos x)", {{0x4E02, {0, 59, 6, 29}}, {'x', {62, 74, 0, 25}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a digit raised off sin by a third is its exponent (\\sin^{2})", {{0x4E01, {0, 59, 0, 29}}, {'2', {62, 74, -6, 19}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"raised by a fifth it stays on the line (\\sin 2)", {{0x4E01, {0, 59, 0, 29}}, {'2', {62, 74, 2, 23}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      // ax^{2} with the x read as a times sign (1) that the model or the sizes already gave the 2.
      {"a times sign with a symbol raised as an x's exponent keeps it, so the sign reads as x",
       {{'a', {0, 15, 10, 29}}, {0xD7, {18, 33, 8, 33}}, {'2', {32, 42, 6, 24}}},
       HMC_REL_PASS_SCRIPT_SIZES | HMC_REL_PASS_OPERATORS, {{0, 1, 1}, {0, 2, 1}, {1, 2, 4}}, {{1, 2, 4}, {0, 1, 1}}},
      {"the sign takes a raised symbol it stood beside on the line too",
       {{'a', {0, 15, 10, 29}}, {0xD7, {18, 33, 8, 33}}, {'2', {32, 42, 6, 24}}},
       HMC_REL_PASS_SCRIPT_SIZES | HMC_REL_PASS_OPERATORS, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 4}}},
      {"a product's right operand, resting below the sign's foot, stays on the line (a\\times 2)",
       {{'a', {0, 15, 10, 29}}, {0xD7, {18, 30, 14, 26}}, {'2', {33, 42, 16, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES | HMC_REL_PASS_OPERATORS, {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      {"an x-height letter carrying its own exponent is no script of the letter before it (ax^{2})",
       {{'a', {0, 15, 10, 29}}, {'x', {18, 30, 6, 25}}, {'2', {32, 38, 0, 12}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 4}}, {{0, 1, 1}, {1, 2, 4}}},
      // A minus the model raised already, before a digit's raised operand.
      {"a raised minus goes up with the digit's operand whichever side the model put it (3^{-x})",
       {{'3', {0, 15, 0, 29}}, {'-', {18, 24, 8, 9}}, {'x', {27, 36, 0, 16}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 4}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}, {0, 2, 4}}},
      // An x 20 high (0); the operands after the minus as large as the x, whose size gives no cue.
      {"a minus above a letter's middle and an operand raised by half the letter are its superscript (x^{-x})",
       {{'x', {0, 19, 10, 29}}, {'-', {22, 28, 12, 13}}, {'x', {31, 40, 2, 19}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}, {0, 2, 4}}},
      {"raised by a quarter after a minus it stays on the line (x-x)",
       {{'x', {0, 19, 10, 29}}, {'-', {22, 28, 12, 13}}, {'x', {31, 40, 6, 24}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}, {0, 2, 1}}},
      // x^{a+n}: the a (1) already the x's superscript, raised 0.4 of the x but 0.75 of its size, too
      // little of either for the line's sizes to tell; the n rests at the a's bottom.
      {"the operands after a letter's superscript go on with it over a small sign (x^{a+n})",
       {{'x', {0, 19, 10, 29}}, {'a', {21, 31, 7, 21}}, {'+', {33, 39, 10, 16}}, {'n', {41, 51, 6, 20}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}}},
      {"not over a sign as large as the letter (x^{a}+x, the second x written high)",
       {{'x', {0, 19, 10, 29}}, {'a', {21, 31, 7, 21}}, {'+', {33, 47, 2, 20}}, {'n', {49, 59, 6, 20}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      {"nor to an operand as large as the letter (x^{a}-a)",
       {{'x', {0, 19, 10, 29}}, {'a', {21, 31, 0, 17}}, {'-', {33, 41, 8, 9}}, {'a', {43, 55, 0, 18}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      // An a 20 high (0); a small n whose top is well below the a's, its foot a little below the a's.
      {"a symbol whose top lies low beside an x-height letter, its foot below the letter's, is its subscript (a_{n})",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 22, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 3}}},
      {"so is one the model put under the letter, starting right of its middle",
       {{'a', {0, 19, 10, 29}}, {'n', {12, 22, 22, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 2}}, {{0, 1, 3}}},
      {"one as large as the letter by kind stays on the line (zx, a capital read as the small letter)",
       {{'a', {0, 19, 10, 29}}, {'x', {22, 38, 17, 33}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"and so does one whose foot is barely below the letter's",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 22, 30}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      // G\times a with the sign read as an x floating above the line (foot 29) that the G and the a rest on.
      {"and one resting on the line of the letter or digit before the letter",
       {{'G', {0, 19, 5, 34}}, {'x', {22, 37, 8, 29}}, {'a', {40, 50, 20, 35}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      {"one whose top is level with the letter's stays on the line (an)",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 34, 12, 30}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      // a_{n+1}: the plus (2), which the model put under the a, and the 1 stand at the n's height.
      {"a sign and operand at the subscript's height go on with it (a_{n+1})",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 22, 31}}, {'+', {30, 36, 21, 29}}, {'1', {38, 40, 18, 31}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 2}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}},
      {"a 1 drawn at the letter's height whose foot is at the subscript's goes on with it",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 22, 31}}, {'+', {30, 36, 21, 29}}, {'1', {38, 40, 10, 31}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 2}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}},
      {"one whose foot is at the letter's stays on the line",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 22, 31}}, {'+', {30, 36, 21, 29}}, {'1', {38, 40, 9, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 2}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 3, 1}}},
      {"an operand the model put under the letter, past its end, goes on too",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 22, 31}}, {'+', {30, 36, 21, 29}}, {'1', {38, 40, 18, 31}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 2}, {0, 3, 2}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}},
      {"a sign at the letter's middle ends the subscript (a_{n}+1)",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 22, 31}}, {'+', {30, 38, 15, 23}}, {'1', {40, 42, 10, 29}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      // A capital N 31 high (middle at x 10) and what follows it: a subscript's top lies more than 18.6
      // below the N's top and its foot more than 3.1 below the N's.
      {"a small digit the model put under a capital, right of its middle, is its subscript (N_{2})",
       {{'N', {0, 20, 0, 30}}, {'2', {12, 20, 20, 34}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 2}}, {{0, 1, 3}}},
      {"not left of its middle",
       {{'N', {0, 20, 0, 30}}, {'2', {8, 16, 20, 34}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 2}}, {{0, 1, 2}}},
      {"nor one whose top is higher",
       {{'N', {0, 20, 0, 30}}, {'n', {12, 22, 17, 34}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 2}}, {{0, 1, 2}}},
      {"nor one whose foot is at the capital's",
       {{'N', {0, 20, 0, 30}}, {'2', {12, 20, 20, 32}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 2}}, {{0, 1, 2}}},
      {"nor one whose foot is at that of a letter before the capital on a sloping line",
       {{'a', {0, 14, 22, 34}}, {'N', {16, 36, 0, 30}}, {'2', {28, 36, 20, 34}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 2}}, {{1, 2, 2}}},
      // A capital T 31 high and what follows it, short of those drops: a subscript is below 23.25 by its
      // kind, its top more than 12.4 below the T's and its foot below the T's.
      {"a small letter with its foot just below a capital's, its top in the lower part, is its subscript (T_{k})",
       {{'T', {0, 20, 0, 30}}, {'k', {22, 30, 16, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 3}}},
      {"not one as large by its kind as a letter on the capital's line",
       {{'T', {0, 20, 0, 30}}, {'k', {22, 34, 13, 36}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"nor a small x that size, drawn at its kind's height (Tx)",
       {{'T', {0, 20, 0, 30}}, {'x', {22, 32, 16, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"nor a capital X that size: it is measured as the small x of its shape",
       {{'T', {0, 20, 0, 30}}, {'X', {22, 32, 16, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"nor one whose top lies in the capital's upper part",
       {{'T', {0, 20, 0, 30}}, {'k', {22, 30, 10, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"nor one whose foot is level with the T's",
       {{'T', {0, 20, 0, 30}}, {'k', {22, 30, 16, 30}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"nor one whose foot is at that of a letter on the line before the capital, the line sloping",
       {{'a', {0, 14, 20, 32}}, {'T', {16, 36, 0, 30}}, {'k', {38, 46, 16, 31}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      {"a script before the capital has no foot on its line to compare",
       {{'a', {-24, -10, 16, 29}}, {'2', {-8, 0, 25, 40}}, {'T', {2, 22, 0, 30}}, {'k', {24, 32, 16, 31}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {{2, 3, 3}}},
      // A number set R (or the empty set) 31 high and what follows it on the line, measured against its
      // own ink: an exponent's foot is raised more than 6.2 off the set's, its top less than 15.5 under
      // the set's top.
      {"a small letter raised off a number set's foot by a third is its exponent (\\mathbb{R}^{n})",
       {{0x211D, {0, 20, 0, 30}}, {'n', {23, 31, 6, 20}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"so is a digit raised as much off the empty set (\\emptyset^{2})",
       {{0x2205, {0, 20, 0, 30}}, {'2', {23, 31, 4, 20}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"an n raised as much but 0.7 of the set's height is as often the cap sign and stays on the line",
       {{0x211D, {0, 20, 0, 30}}, {'n', {23, 40, 0, 22}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"so is a j whose body is raised as much, its tail near the set's foot (\\mathbb{R}^{j})",
       {{0x211D, {0, 20, 0, 30}}, {'j', {23, 30, 2, 28}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"raised by a tenth it stays on the line", {{0x211D, {0, 20, 0, 30}}, {'n', {23, 31, 15, 27}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"so does one raised enough whose top lies below the number set's middle",
       {{0x211D, {0, 20, 0, 30}}, {'n', {23, 31, 16, 23}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"and a raised letter above 1.2 times the number set's height",
       {{0x211D, {0, 20, 0, 30}}, {'b', {23, 35, -14, 23}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a number set that is itself an exponent takes none",
       {{'x', {-20, -5, 20, 35}}, {0x211D, {0, 20, 0, 30}}, {'n', {23, 31, 6, 20}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 4}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      {"a sign and operand at the exponent's foot go on with it (\\mathbb{R}^{k+1})",
       {{0x211D, {0, 20, 0, 30}}, {'k', {23, 31, 4, 20}}, {'+', {33, 39, 8, 16}}, {'1', {41, 43, 6, 20}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}}},
      {"an operand back at the number set's foot ends it (\\mathbb{R}^{k}+1)",
       {{0x211D, {0, 20, 0, 30}}, {'k', {23, 31, 4, 20}}, {'+', {33, 39, 14, 22}}, {'1', {41, 43, 8, 30}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      {"as does a sign and operand drawn as large as the number set (\\mathbb{R}^{k}+Q)",
       {{0x211D, {0, 20, 0, 30}}, {'k', {23, 31, 4, 20}}, {'+', {33, 39, 8, 16}}, {'Q', {41, 60, -5, 21}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      // A lambda 31 high and what follows it on the line, measured against its own ink: an exponent's
      // foot is raised more than 6.2 off the lambda's, its ink below 24.8. A digit of 24 raised by 7 is
      // too large and too little raised for the line's sizes.
      {"a digit raised off a Greek letter's foot by a fifth of its ink is its exponent (\\lambda^{2})",
       {{0x3BB, {0, 20, 0, 30}}, {'2', {23, 35, 0, 23}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"so is one raised as much off a capital Gamma (\\Gamma^{3})",
       {{0x393, {0, 20, 0, 30}}, {'3', {23, 35, 0, 23}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 4}}},
      {"raised by 6 it stays on the line", {{0x3BB, {0, 20, 0, 30}}, {'2', {23, 35, 1, 24}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"so does one raised enough but 0.8 of the Greek letter's height",
       {{0x3BB, {0, 20, 0, 30}}, {'2', {23, 35, -2, 23}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a Greek letter reaching below the line (rho) has no foot on it to measure from",
       {{0x3C1, {0, 20, 0, 30}}, {'2', {23, 35, 0, 23}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a Greek letter that is itself an exponent takes none",
       {{'x', {-20, -5, 20, 35}}, {0x3BB, {0, 20, 0, 30}}, {'2', {23, 35, 0, 23}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 4}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      // sup and arg 31 high, their p and g reaching 12 below the line their other letters end on; a 3 on
      // that line gives the line's digit height (25).
      {"the letter on the line after sup, whose ink reaches below it, is its argument (\\sup x)",
       {{0x4E18, {0, 60, 0, 30}}, {'x', {64, 76, 6, 18}}, {'3', {80, 92, -6, 18}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}, {0, 2, 1}}},
      {"and so after arg (\\arg a)",
       {{0x4E14, {0, 60, 0, 30}}, {'a', {64, 76, 6, 18}}, {'3', {80, 92, -6, 18}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}, {0, 2, 1}}},
      {"a digit whose foot stands above the word's middle is its exponent (\\sup^{2})",
       {{0x4E18, {0, 60, 0, 30}}, {'2', {64, 72, 0, 12}}, {'3', {80, 92, -6, 18}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}, {0, 2, 1}}},
      {"an x placed so but with its middle at the bracket's is as often a times sign and stays on the line",
       {{')', {0, 8, 0, 40}}, {'x', {11, 21, 14, 26}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 1}}},
      {"an x with its middle less than 0.42 of the bracket's height below its top is the exponent",
       {{')', {0, 8, 0, 40}}, {'x', {11, 21, 8, 20}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 4}}},
      {"a j with its tail near the bracket's foot and its body raised off it is the exponent",
       {{')', {0, 8, 0, 40}}, {'j', {11, 19, 8, 34}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 4}}},
      {"so is one whose ink with its tail is 0.85 of the bracket's height: its body is smaller",
       {{')', {0, 8, 0, 40}}, {'j', {11, 19, 6, 40}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 4}}},
      {"a j whose body rests at the bracket's foot, its tail below it, is on the line",
       {{')', {0, 8, 0, 40}}, {'j', {11, 19, 12, 48}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 1}}},
      // A y 30 high (ink 0..29) whose line lies about 18 below its top: a subscript's foot lies less than
      // 6 above the y's foot, and its ink is below 27 by its kind.
      {"a letter whose foot is near a descender letter's foot is its subscript (y_{k})",
       {{'y', {0, 19, 0, 29}}, {'k', {21, 29, 2, 24}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 3}}},
      {"one the model put under the letter, right of its middle, too",
       {{'p', {0, 19, 0, 29}}, {'4', {12, 22, 6, 24}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 2}}, {{0, 1, 3}}},
      {"one whose foot is a fifth of the letter above its foot stays on the line",
       {{'y', {0, 19, 0, 29}}, {'k', {21, 29, 2, 23}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"and so does a letter resting on the descender letter's line (yx)",
       {{'y', {0, 19, 0, 29}}, {'x', {22, 35, 2, 19}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a digit below 0.9 of the letter is its subscript (q_{8})",
       {{'q', {0, 19, 0, 29}}, {'8', {21, 33, -1, 24}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 3}}},
      {"one 0.9 as large stays on the line (98 with the 9 read as q)",
       {{'q', {0, 19, 0, 29}}, {'8', {21, 33, -2, 24}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a letter reaching above the line as well (beta) gives no such line",
       {{0x3B2, {0, 19, 0, 29}}, {'k', {21, 29, 2, 24}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a sign and operand at the subscript's height go on with it (y_{k+1})",
       {{'y', {0, 19, 0, 29}}, {'k', {21, 29, 2, 24}}, {'+', {31, 37, 14, 22}}, {'1', {39, 41, 6, 24}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}},
      {"and so they do after a subscript the model made",
       {{'y', {0, 19, 0, 29}}, {'k', {21, 29, 2, 24}}, {'+', {31, 37, 14, 22}}, {'1', {39, 41, 6, 24}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}},
      {"a sign at the letter's middle ends the subscript (y_{k}+1)",
       {{'y', {0, 19, 0, 29}}, {'k', {21, 29, 2, 24}}, {'+', {31, 39, 4, 12}}, {'1', {41, 43, -4, 18}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      // The a_{n} of above after an equals sign or a fraction that the model gave the a as a script.
      {"a letter the model put low right of an equals sign is no script and takes its own",
       {{'=', {0, 12, 16, 22}}, {'a', {20, 39, 10, 29}}, {'n', {42, 48, 22, 31}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 3}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 3}}},
      {"nor is one the model put low right of a numerator's symbol",
       {{'2', {0, 10, 0, 12}}, {'-', {0, 14, 16, 17}}, {'3', {2, 12, 20, 28}}, {'a', {20, 39, 10, 29}},
        {'n', {42, 48, 22, 31}}},
       HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 2}, {0, 2, 2}, {1, 2, 2}, {0, 3, 3}, {1, 3, 1}, {2, 3, 1}, {0, 4, 1}, {1, 4, 1}, {2, 4, 1}, {3, 4, 1}},
       {{3, 4, 3}}},
      {"a letter that is a letter's subscript takes none of its own",
       {{'x', {0, 19, 0, 19}}, {'a', {20, 39, 10, 29}}, {'n', {42, 48, 22, 31}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 3}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      // A t 25 high (ink 0..24): a subscript's foot lies more than 3.75 below the t's.
      {"a symbol whose foot lies low after a t is its subscript (t_{n})",
       {{'t', {0, 11, 0, 24}}, {'n', {14, 22, 18, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 3}}},
      {"one whose foot is less than 0.15 of the t below its foot stays on the line",
       {{'t', {0, 11, 0, 24}}, {'n', {14, 22, 16, 27}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"and a one reaching above the t, a bar closing |t|",
       {{'t', {0, 11, 0, 24}}, {'1', {14, 17, -1, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"and a Greek letter, whose foot may lie below the line (\\alpha+\\beta with the plus read as t)",
       {{'t', {0, 11, 0, 24}}, {0x3B2, {14, 24, 2, 33}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"or a letter reaching below it",
       {{'t', {0, 11, 0, 24}}, {'q', {14, 24, 12, 33}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"so does one after a digit, whose subscripts are rare (8n)",
       {{'8', {0, 11, 0, 24}}, {'n', {14, 22, 18, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"and one resting on the line of a letter before the t",
       {{'a', {0, 14, 20, 34}}, {'t', {16, 27, 0, 24}}, {'n', {30, 38, 18, 31}}}, HMC_REL_PASS_SCRIPT_SIZES,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      {"a differential stays on the line (dx)",
       {{'d', {0, 14, 0, 24}}, {'x', {16, 26, 20, 31}}}, HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a sign and operand at the height of an f's subscript go on with it (f_{n-1})",
       {{'f', {0, 11, 0, 24}}, {'n', {14, 22, 18, 31}}, {'-', {24, 30, 24, 25}}, {'1', {32, 34, 16, 31}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}},
      {"a sign at the f's middle ends it (f_{n}-1)",
       {{'f', {0, 11, 0, 24}}, {'n', {14, 22, 18, 31}}, {'-', {24, 30, 12, 13}}, {'1', {32, 34, 2, 24}}},
       HMC_REL_PASS_SCRIPT_SIZES, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      // A closing bracket 41 high and 9 wide (middle at 20) and what follows it on the line; its
      // exponent raised only a little, its foot below the bracket's middle.
      {"a small symbol after a bracket, its foot raised off the bracket's, is its exponent",
       {{')', {0, 8, 0, 40}}, {'n', {11, 21, 8, 20}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 4}}},
      {"a tall letter resting at the bracket's foot is on the line",
       {{')', {0, 8, 0, 40}}, {'b', {11, 20, 12, 40}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a tall letter resting on the line inside a bracket that reaches below it is on the line ((n-1)d)",
       {{'1', {0, 4, 8, 31}}, {')', {10, 18, 0, 40}}, {'d', {21, 30, 6, 31}}}, HMC_REL_PASS_CLOSING,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 1}}},
      {"a symbol raised off that line is the exponent",
       {{'1', {0, 4, 8, 31}}, {')', {10, 18, 0, 40}}, {'n', {21, 31, 8, 20}}}, HMC_REL_PASS_CLOSING,
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{1, 2, 4}}},
      // (a^{2})^{n}: the exponent 2 (1) of the a (0) inside the bracket stands as high as the n does.
      {"a script before the bracket is off the line: the symbol raised off its base's line is the exponent",
       {{'a', {-20, -8, 18, 31}}, {'2', {-6, 0, 6, 20}}, {')', {10, 18, 0, 40}}, {'n', {21, 31, 8, 20}}},
       HMC_REL_PASS_CLOSING, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {{2, 3, 4}}},
      {"a letter resting on that base's line is on the line ((a^{2})d)",
       {{'a', {-20, -8, 18, 31}}, {'2', {-6, 0, 6, 20}}, {')', {10, 18, 0, 40}}, {'d', {21, 30, 6, 31}}},
       HMC_REL_PASS_CLOSING, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {{2, 3, 1}}},
      {"one at the bracket's middle, its top low, is on the line (a times sign read as x)",
       {{')', {0, 8, 0, 40}}, {'x', {11, 21, 15, 27}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 1}}},
      {"one nearly as large as the bracket is on the line",
       {{')', {0, 8, 0, 40}}, {'k', {11, 25, 0, 31}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 1}}},
      {"one far past the bracket is on the line",
       {{')', {0, 8, 0, 40}}, {'n', {23, 33, 8, 20}}}, HMC_REL_PASS_CLOSING, {{0, 1, 1}}, {{0, 1, 1}}},
      {"a sign and operand at the exponent's height go on with it ((a)^{k+1})",
       {{')', {0, 8, 0, 40}}, {'k', {11, 19, 4, 20}}, {'+', {21, 27, 8, 16}}, {'1', {29, 31, 6, 20}}},
       HMC_REL_PASS_CLOSING, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}}},
      {"a sign at the bracket's middle ends the exponent ((a)^{k}+1)",
       {{')', {0, 8, 0, 40}}, {'k', {11, 19, 4, 20}}, {'+', {21, 29, 16, 24}}, {'1', {31, 33, 6, 20}}},
       HMC_REL_PASS_CLOSING, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      {"an operand after the sign as large as the bracket ends it ((a)^{k}+Q)",
       {{')', {0, 8, 0, 40}}, {'k', {11, 19, 4, 20}}, {'+', {21, 27, 8, 16}}, {'Q', {29, 45, -3, 29}}},
       HMC_REL_PASS_CLOSING, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      // A script, then a sign and a 1 drawn as tall as the base that the model left on the base's line;
      // in each row before: the first symbol's script (1), the rest right of it and of each other.
      {"a tall 1 standing on the subscript's foot goes on with it over the sign (a_{n+1})",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 24, 33}}, {'+', {30, 36, 23, 31}}, {'1', {38, 40, 14, 33}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}},
      {"one standing on the base's foot stays on the line (a_{n}+1)",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 24, 33}}, {'+', {30, 36, 23, 31}}, {'1', {38, 40, 10, 29}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      {"a sign nearer the base's middle than the subscript's ends it",
       {{'a', {0, 19, 10, 29}}, {'n', {22, 28, 24, 33}}, {'+', {30, 38, 17, 25}}, {'1', {40, 42, 14, 33}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      // The exponent barely raised, its middle below the capital's; the minus above its foot.
      {"a minus above a low superscript's foot and a 1 on that foot go on with it (A^{n-1})",
       {{'A', {0, 19, 0, 29}}, {'n', {21, 27, 10, 22}}, {'-', {25, 31, 12, 12}}, {'1', {33, 35, 4, 21}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}}},
      {"a minus below the capital's middle ends the superscript",
       {{'A', {0, 19, 0, 29}}, {'n', {21, 27, 10, 22}}, {'-', {25, 31, 15, 15}}, {'1', {33, 35, 4, 21}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      {"an operand whose foot the line's next letter shares is on a drifting line (yx^{3}+cx)",
       {{'x', {0, 19, 10, 29}}, {'3', {21, 27, 6, 20}}, {'+', {29, 37, 10, 18}}, {'c', {39, 50, 10, 21}},
        {'x', {52, 65, 9, 21}}},
       HMC_REL_PASS_OPERATORS,
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}}},
      {"an operand taller than the base is on the line (m^{2}+5)",
       {{'a', {0, 19, 30, 49}}, {'m', {21, 28, 24, 36}}, {'+', {30, 36, 26, 34}}, {'5', {38, 45, 0, 40}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}}},
      {"a closing bracket's exponent goes on the same way ((a)^{n+1})",
       {{')', {0, 8, 0, 40}}, {'n', {11, 19, 8, 24}}, {'+', {21, 27, 12, 20}}, {'1', {29, 31, 5, 25}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}}},
      {"and a double-struck letter's",
       {{0x2124, {0, 19, 20, 49}}, {'n', {21, 27, 26, 36}}, {'+', {29, 35, 27, 33}}, {'1', {37, 39, 17, 36}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 1}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}}},
      // The model made the sign and the 1 after a script's k (p) scripts of the k (p) as well as of
      // the base; the k's core starts 0.3 of its height below its ink's top (the p's ends above its
      // ink's foot), and the sign lies between the two.
      {"a sign and a 1 reaching below the exponent's middle stand on its line (a^{k-1})",
       {{'a', {0, 19, 30, 49}}, {'k', {22, 30, 10, 28}}, {'-', {32, 38, 12, 12}}, {'1', {40, 42, 4, 26}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {1, 2, 4}, {1, 3, 4}, {2, 3, 1}},
       {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {1, 2, 1}, {1, 3, 1}}},
      {"a 1 whose foot stays above that middle is the exponent's exponent (a^{k^{-1}})",
       {{'a', {0, 19, 30, 49}}, {'k', {22, 30, 10, 28}}, {'-', {32, 38, 12, 12}}, {'1', {40, 42, 2, 18}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {1, 2, 4}, {1, 3, 4}, {2, 3, 1}},
       {{1, 2, 4}, {1, 3, 4}}},
      {"so is a sign above the exponent's ink",
       {{'a', {0, 19, 30, 49}}, {'k', {22, 30, 10, 28}}, {'-', {32, 38, 8, 8}}, {'1', {40, 42, 4, 26}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {1, 2, 4}, {1, 3, 4}, {2, 3, 1}},
       {{1, 2, 4}, {1, 3, 4}}},
      {"not after a script the model hung on a symbol before the one it follows",
       {{'a', {0, 19, 30, 49}}, {'c', {22, 41, 30, 49}}, {'k', {44, 52, 10, 28}}, {'-', {54, 60, 12, 12}},
        {'1', {62, 64, 4, 26}}},
       HMC_REL_PASS_OPERATORS,
       {{0, 1, 1}, {0, 2, 4}, {0, 3, 4}, {0, 4, 4}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 3, 4}, {2, 4, 4}, {3, 4, 1}},
       {{2, 3, 4}, {2, 4, 4}}},
      {"a sign and a 1 reaching above a subscript's middle stand on its line (a_{p-1})",
       {{'a', {0, 19, 10, 29}}, {'p', {22, 30, 22, 40}}, {'-', {32, 38, 37, 37}}, {'1', {40, 42, 24, 44}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 2, 3}, {1, 3, 3}, {2, 3, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 2, 1}, {1, 3, 1}}},
      {"nor when the sign lies below the subscript's ink",
       {{'a', {0, 19, 10, 29}}, {'p', {22, 30, 22, 40}}, {'-', {32, 38, 42, 42}}, {'1', {40, 42, 24, 44}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 2, 3}, {1, 3, 3}, {2, 3, 1}},
       {{1, 2, 3}, {1, 3, 3}}},
      {"not when the 1 stays below that middle (a_{p_{-1}})",
       {{'a', {0, 19, 10, 29}}, {'p', {22, 30, 22, 40}}, {'-', {32, 38, 37, 37}}, {'1', {40, 42, 30, 46}}},
       HMC_REL_PASS_OPERATORS, {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 2, 3}, {1, 3, 3}, {2, 3, 1}},
       {{1, 2, 3}, {1, 3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    for (const Rel& e : c.before) hmcSetRelation(r.t, e.i, e.j, e.code);
    hmcCorrectRelations(r.t, r.work.get(), c.pass);
    for (const Rel& e : c.after) {
      EXPECT_EQ(r.t->relation[e.i][e.j], e.code) << e.i << "," << e.j;
      EXPECT_EQ(r.t->relation[e.j][e.i], hmcInverseRelation(e.code)) << e.j << "," << e.i;
    }
  }
}

// An e and a 4 on one line (a digit height of 31), a minus and the operand after it, all put on the
// line by the model: the operand barely raised off the e's foot, on it, of the line's size, a digit,
// or with no minus before it.
TEST(RelationStage, ASmallLetterAfterAMinusIsTheExponent) {
  const Sym e{'e', {0, 19, 10, 29}}, four{'4', {44, 59, 0, 29}}, minus{'-', {22, 29, 12, 13}};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    bool raisedOn, raisedOff;  // whether the symbols after the e end as its superscript, the rule on and off
  } cases[] = {
      {"a small letter raised 0.06 of the line goes up with the minus (e^{-x})",
       {e, minus, {'x', {31, 40, 14, 27}}, four}, true, false},
      {"one small enough for the size margins goes up either way",
       {e, minus, {'x', {31, 40, 6, 18}}, four}, true, true},
      {"one on the e's foot stays on the line", {e, {'-', {22, 29, 17, 18}}, {'x', {31, 39, 17, 29}}, four}, false,
       false},
      {"one of the line's size stays on the line", {e, minus, {'x', {31, 40, 8, 27}}, four}, false, false},
      {"a digit as small after a digit's minus stays on the line (7-5)",
       {{'7', {0, 15, 0, 29}}, {'-', {18, 27, 14, 15}}, {'5', {31, 40, 10, 27}}, four}, false, false},
      {"without the minus the small letter stays on the line (ex)", {e, {'x', {22, 31, 14, 27}}, four}, false,
       false},
  };
  forRuleOnAndOff("smallLetterAfterAMinusRaised", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r(c.symbols);
      const int n = static_cast<int>(c.symbols.size());
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      const int want = (on ? c.raisedOn : c.raisedOff) ? HMC_REL_SUP : HMC_REL_RIGHT;
      for (int k = 1; k + 1 < n; ++k) EXPECT_EQ(r.t->relation[0][k], want) << k;
      EXPECT_EQ(r.t->relation[0][n - 1], HMC_REL_RIGHT);
    }
  });
}

// A 2 or 3 right after a small letter on its line is the letter's exponent once its foot stands off
// the letter's by more than 0.1 of the letter's height, where the size margins leave it: beside a
// tall b (ink 30) a 2 at the b's top, 0.87 of its height and raised 0.13, stays under the tall
// letters' 0.28; beside an x-height letter (ink 40) a 2 raised 0.125, 0.71 of the line's digit
// height, stays under the margins' 0.12 of that height.
TEST(RelationStage, ADigitRaisedOffASmallLetterIsItsExponent) {
  const Sym b{'b', {0, 19, 0, 29}}, four{'4', {34, 45, 0, 29}}, raised{'2', {22, 31, 0, 25}};
  const Sym small4{'4', {64, 83, 0, 59}}, smallRaised{'2', {42, 61, 10, 54}};
  const auto letter = [](HMC_SYMBOL_CODE c) { return Sym{c, {0, 39, 20, 59}}; };
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    HMC_SYMBOL_CODE second;  // the base's second candidate
    bool raisedOn, raisedOff;
  } cases[] = {
      {"a 2 raised 0.13 off a b's foot goes up (b^{2})", {b, raised, four}, 0, true, false},
      {"a 3 so raised as well", {b, {'3', {22, 31, 0, 25}}, four}, 0, true, false},
      {"a 2 raised 0.125 off an a's foot goes up (a^{2})", {letter('a'), smallRaised, small4}, 0, true, false},
      {"one raised 0.07 rests on the line", {b, {'2', {22, 31, 0, 27}}, four}, 0, false, false},
      {"a 5 so raised stays on the line", {b, {'5', {22, 31, 0, 25}}, four}, 0, false, false},
      {"after an x, the times sign's look-alike, it stays", {letter('x'), smallRaised, small4}, 0, false, false},
      {"after a y, whose foot is its tail's, it stays", {{'y', {0, 39, 20, 59}}, smallRaised, small4}, 0, false, false},
      {"after a capital it stays", {{'B', {0, 19, 0, 29}}, raised, four}, 0, false, false},
      {"after a b that lists the 6 second it stays (63)", {b, raised, four}, '6', false, false},
  };
  forRuleOnAndOff("digitRaisedOffASmallLetter", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r(c.symbols);
      r.work->second[0] = c.second;
      for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      EXPECT_EQ(r.t->relation[0][1], (on ? c.raisedOn : c.raisedOff) ? HMC_REL_SUP : HMC_REL_RIGHT);
      EXPECT_EQ(r.t->relation[0][2], HMC_REL_RIGHT);
    }
  });
}

// A zero with the ring operator tied beside it in its list, or the ring itself, between an x and an
// 8: where it stands decides whether it is the ring on their line or a raised zero (a degree ring).
// A q_{4} by its place after the letter (ink 30 high, the 4's foot 5 above the q's): a q whose list holds
// a digit is as often a 9, and the digit after it the number's next digit.
TEST(RelationStage, ADigitAfterADescenderLetterThatMayBeADigitStaysOnTheLine) {
  const struct {
    HMC_SYMBOL_CODE second;
    int want;
  } cases[] = {{0, 3}, {'g', 3}, {'9', 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    HandStage r({{'q', {0, 19, 0, 29}}, {'4', {21, 31, 0, 24}}});
    r.work->second[0] = c.second;
    hmcSetRelation(r.t, 0, 1, 1);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
    EXPECT_EQ(r.t->relation[0][1], c.want);
  }
}

// A Greek letter reaching below the line and what follows it, through the size passes with each rule
// on and off. gamma and chi 30 high (ink 0..29) rest on a line about 18 below their top: a subscript's
// foot lies less than 6 above theirs, its ink below 27 by its kind. psi 40 high (ink 0..39) reaches
// above the x-height too, its line nearer its foot: a subscript's foot lies less than 4.8 above it.
// An exponent's foot stands above the letter's middle and its top above the letter's, its ink below
// 0.8 of the letter's. The size stage's own passes are held off: alone on the line the letter gives
// the line's digit height, which raises whatever is much smaller.
TEST(RelationStage, ScriptsOfAGreekLetterReachingBelowTheLine) {
  struct Rel {
    int i, j, code;
  };
  const Sym gamma{0x3B3, {0, 19, 0, 29}}, chi{0x3C7, {0, 19, 0, 29}}, psi{0x3C8, {0, 19, 0, 39}},
      phi{0x3D5, {0, 19, 0, 39}};
  struct Case {
    const char* name;
    const char* rule;
    std::vector<Sym> symbols;
    std::vector<Rel> before, on, off;
  } cases[] = {
      {"a digit with its foot near gamma's is its subscript (\\gamma_{7})", "lowScriptsOfDescendingGreekLetters",
       {gamma, {'7', {21, 31, 6, 26}}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_SUB}}, {{0, 1, HMC_REL_RIGHT}}},
      {"so is one the model raised against the tall letter (\\chi_{7} read as \\chi^{7})",
       "lowScriptsOfDescendingGreekLetters", {chi, {'7', {21, 31, 6, 26}}}, {{0, 1, HMC_REL_SUP}},
       {{0, 1, HMC_REL_SUB}}, {{0, 1, HMC_REL_SUP}}},
      {"a letter resting on gamma's line stays on it (\\gamma x)", "lowScriptsOfDescendingGreekLetters",
       {gamma, {'x', {22, 35, 6, 18}}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}},
      {"a digit 0.9 as large as gamma stays on the line", "lowScriptsOfDescendingGreekLetters",
       {gamma, {'7', {21, 33, -1, 26}}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}},
      {"psi takes a letter whose foot is within 0.12 of its ink of its own (\\psi_{k})",
       "lowScriptsOfDescendingGreekLetters", {psi, {'k', {21, 29, 20, 37}}}, {{0, 1, HMC_REL_RIGHT}},
       {{0, 1, HMC_REL_SUB}}, {{0, 1, HMC_REL_RIGHT}}},
      {"but not one 0.15 of its ink above its foot, where gamma's would be", "lowScriptsOfDescendingGreekLetters",
       {psi, {'k', {21, 29, 16, 33}}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}},
      {"a sign and operand at the subscript's height go on with it (\\psi_{n+1})",
       "lowScriptsOfDescendingGreekLetters",
       {psi, {'n', {21, 29, 28, 37}}, {'+', {31, 37, 29, 35}}, {'1', {39, 41, 26, 37}}},
       {{0, 1, HMC_REL_RIGHT}, {0, 2, HMC_REL_RIGHT}, {0, 3, HMC_REL_RIGHT}, {1, 2, HMC_REL_RIGHT},
        {1, 3, HMC_REL_RIGHT}, {2, 3, HMC_REL_RIGHT}},
       {{0, 1, HMC_REL_SUB}, {0, 2, HMC_REL_SUB}, {0, 3, HMC_REL_SUB}},
       {{0, 1, HMC_REL_RIGHT}, {0, 2, HMC_REL_RIGHT}, {0, 3, HMC_REL_RIGHT}}},
      {"a raised digit whose foot is above the open phi's middle is its exponent (\\phi^{6})",
       "exponentsOfDescendingGreekLetters", {phi, {'6', {22, 30, -4, 14}}}, {{0, 1, HMC_REL_RIGHT}},
       {{0, 1, HMC_REL_SUP}}, {{0, 1, HMC_REL_RIGHT}}},
      {"a digit reaching above gamma's top but resting on its line stays (\\gamma 6)",
       "exponentsOfDescendingGreekLetters", {gamma, {'6', {22, 30, -4, 18}}}, {{0, 1, HMC_REL_RIGHT}},
       {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}},
      {"so does one raised above phi's middle whose top is below phi's", "exponentsOfDescendingGreekLetters",
       {phi, {'6', {22, 30, 4, 16}}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}},
      {"and one as large as 0.8 of phi", "exponentsOfDescendingGreekLetters", {phi, {'6', {22, 34, -14, 18}}},
       {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}, {{0, 1, HMC_REL_RIGHT}}},
  };
  const int sizes = hmc_refine::addedRuleIndex("scriptSizesPass");
  ASSERT_GE(sizes, 0);
  hmc_refine::setAddedRuleOn(sizes, false);
  for (const Case& c : cases) {
    const int rule = hmc_refine::addedRuleIndex(c.rule);
    ASSERT_GE(rule, 0) << c.rule;
    for (const bool on : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      hmc_refine::setAddedRuleOn(rule, on);
      HandStage r(c.symbols);
      for (const Rel& e : c.before) hmcSetRelation(r.t, e.i, e.j, e.code);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      for (const Rel& e : on ? c.on : c.off) EXPECT_EQ(r.t->relation[e.i][e.j], e.code) << e.i << "," << e.j;
      hmc_refine::setAddedRuleOn(rule, true);
    }
  }
  hmc_refine::setAddedRuleOn(sizes, true);
}

TEST(RelationStage, ARingAtOperatorHeightBetweenOperandsIsOnTheLine) {
  const HMC_RECT x = {0, 19, 10, 29}, eight = {32, 45, 0, 29};
  const HMC_RECT ring = {22, 29, 12, 22};  // its bottom below the x's middle
  struct Case {
    const char* name;
    HMC_RECT zero;
    HMC_SYMBOL_CODE after;
    int ringScore;  // the ring's score beside the zero's 1000; 0: not listed
    int want;
    HMC_SYMBOL_CODE code = '0';  // the symbol's top code
  } cases[] = {
      {"tied, at operator height between operands: the ring's line", ring, '8', 1000, 1},
      {"not listed: the raised zero stays", ring, '8', 0, 4},
      {"listed below the zero: the raised zero stays", ring, '8', 1200, 4},
      {"clear of the x's lower half: a raised zero", {22, 29, 2, 12}, '8', 1000, 4},
      {"reaching under the x: no raised symbol", {22, 29, 22, 31}, '8', 1000, 4},
      {"followed by an operator: a raised zero (x^{0}+8)", ring, '+', 1000, 4},
      {"followed by a function word", ring, 0x4E05, 1000, 1},
      {"read as the ring itself, at operator height: the ring's line", ring, '8', 0, 1, 0x2218},
      {"read as the ring, clear of the x's lower half: the degree ring", {22, 29, 2, 12}, '8', 0, 4, 0x2218},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r({{'x', x}, {c.code, c.zero}, {c.after, eight}});
    HMC_SEG_SYMBOL& zero = r.h.hypotheses[0].symbols[1];
    zero.scores[0] = 1000;
    if (c.ringScore > 0) {
      zero.codes[1] = 'o';
      zero.scores[1] = 1000;
      zero.codes[2] = 0x2218;
      zero.scores[2] = static_cast<uint16_t>(c.ringScore);
      zero.candidateCount = 3;
    }
    hmcPrepareTree(r.t, &r.h.hypotheses[0], r.h.context(), 0, r.work.get());
    // The model's raised zero; the size pass and the operator pass after it.
    for (const auto& e : {std::array<int, 3>{0, 1, 4}, {0, 2, 1}, {1, 2, 1}}) hmcSetRelation(r.t, e[0], e[1], e[2]);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES | HMC_REL_PASS_OPERATORS);
    EXPECT_EQ(r.t->relation[0][1], c.want);
  }
}

// A zero tied with the ring, raised by the model after an operand, whose bottom stays above the base's
// middle: the row decides. Under half the row's digit height (60 here) high and its middle less than
// 0.6 of it (36) above the base's foot, with an operand or a fraction after it, it is the ring on the
// line; larger, higher or before a sign it stays the raised zero.
TEST(RelationStage, ARingOnTheRowsAxisIsOnTheLine) {
  const HMC_RECT five = {0, 19, 0, 59}, after = {40, 59, 0, 59}, axis = {22, 35, 19, 29};
  const Sym eight{'8', after}, plus{'+', {40, 59, 25, 35}}, bar{'-', {40, 79, 29, 31}};
  const Sym over{'3', {45, 60, 0, 24}}, under{'4', {45, 60, 36, 59}};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;  // the base, the zero right after it, then the rest
    int base;
    int want;
    int ringScore = 1000;  // the ring's score beside the zero's 1000
    int afterRel = 1;      // the relation of the base to the symbol after the zero
  } cases[] = {
      {"small, its middle 35 above the 5's foot: the ring's line", {{'5', five}, {'0', axis}, eight}, 0, 1},
      {"its middle 36 above: the raised zero stays", {{'5', five}, {'0', {22, 35, 18, 29}}, eight}, 0, 4},
      {"reaching below the 5's foot: no ring floating there", {{'5', five}, {'0', {22, 35, 50, 59}}, eight}, 0, 4},
      {"the ring listed below the zero: the raised zero stays", {{'5', five}, {'0', axis}, eight}, 0, 4, 1200},
      {"followed by a plus sign: the raised zero stays", {{'5', five}, {'0', axis}, plus}, 0, 4},
      {"the 8 after it raised too: the raised zero stays", {{'5', five}, {'0', axis}, eight}, 0, 4, 1000, 4},
      {"followed by @, a sign standing for a quantity: the ring's line", {{'5', five}, {'0', axis}, {'@', after}}, 0, 1},
      {"followed by a fraction's bar: the ring's line", {{'5', five}, {'0', axis}, bar, over, under}, 0, 1},
      {"followed by a bar with nothing over it: the raised zero stays", {{'5', five}, {'0', axis}, bar}, 0, 4},
      {"after an x 36 high (a row of 60), 29 high: the ring's line", {{'x', {0, 19, 24, 59}}, {'0', {22, 35, 13, 41}}, eight},
       0, 1},
      {"30 high, half the row: the raised zero stays", {{'x', {0, 19, 24, 59}}, {'0', {22, 35, 12, 41}}, eight}, 0, 4},
      {"after an x read as the times sign, which raised it: the ring's line",
       {{'2', five}, {0xD7, {25, 44, 24, 59}}, {'0', {47, 60, 19, 34}}, {'8', {65, 84, 0, 59}}}, 1, 1},
      // After a symbol the row holds as a term that is no operand's start the same limits hold; a
      // sign of arithmetic, a comparison, a closing bracket, a prime or a big operator keeps the zero.
      {"followed by the angle sign: the ring's line", {{'5', five}, {'0', axis}, {0x2220, after}}, 0, 1},
      {"followed by an ampersand: the ring's line", {{'5', five}, {'0', axis}, {'&', after}}, 0, 1},
      {"followed by the intersection sign: the ring's line", {{'5', five}, {'0', axis}, {0x2229, after}}, 0, 1},
      {"the angle raised too: the raised zero stays", {{'5', five}, {'0', axis}, {0x2220, after}}, 0, 4, 1000, 4},
      {"before the angle, its middle 36 above: the raised zero stays",
       {{'5', five}, {'0', {22, 35, 18, 29}}, {0x2220, after}}, 0, 4},
      {"before the angle, below the 5's foot: the raised zero stays",
       {{'5', five}, {'0', {22, 35, 50, 59}}, {0x2220, after}}, 0, 4},
      {"before the angle, 30 high: the raised zero stays",
       {{'x', {0, 19, 24, 59}}, {'0', {22, 35, 12, 41}}, {0x2220, after}}, 0, 4},
      {"before the angle, the ring listed below: the raised zero stays", {{'5', five}, {'0', axis}, {0x2220, after}}, 0, 4, 1200},
      {"followed by an approximately-equal sign: the raised zero stays", {{'5', five}, {'0', axis}, {0x2248, after}}, 0, 4},
      {"followed by a closing bracket: the raised zero stays", {{'5', five}, {'0', axis}, {')', after}}, 0, 4},
      {"followed by a comma: the raised zero stays", {{'5', five}, {'0', axis}, {',', {40, 45, 50, 65}}}, 0, 4},
      {"followed by a prime: the raised zero stays", {{'5', five}, {'0', axis}, {0x2032, after}}, 0, 4},
      {"followed by a sum sign: the raised zero stays", {{'5', five}, {'0', axis}, {0x2211, after}}, 0, 4},
      {"followed by a double bar: the raised zero stays", {{'5', five}, {'0', axis}, {0x2016, after}}, 0, 4},
      {"followed by the parallel sign: the raised zero stays", {{'5', five}, {'0', axis}, {0x2225, after}}, 0, 4},
      {"followed by another ring: the raised zero stays", {{'5', five}, {'0', axis}, {0x2218, after}}, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    const int b = c.base, z = b + 1, k = b + 2;
    HMC_SEG_SYMBOL& zero = r.h.hypotheses[0].symbols[z];
    zero.scores[0] = 1000;
    zero.codes[1] = 0x2218;
    zero.scores[1] = static_cast<uint16_t>(c.ringScore);
    zero.candidateCount = 2;
    hmcPrepareTree(r.t, &r.h.hypotheses[0], r.h.context(), 0, r.work.get());
    // The model's raised zero; the rest on the base's line, the fraction's rows over and under its bar.
    for (int i = 0; i < static_cast<int>(c.symbols.size()); ++i)
      for (int j = i + 1; j < static_cast<int>(c.symbols.size()); ++j) hmcSetRelation(r.t, i, j, 1);
    hmcSetRelation(r.t, b, z, 4);
    hmcSetRelation(r.t, b, k, c.afterRel);
    if (c.symbols.size() == 5 && c.symbols[2].code == '-') {
      hmcSetRelation(r.t, k, k + 1, 7);
      hmcSetRelation(r.t, k, k + 2, 2);
      hmcSetRelation(r.t, k + 1, k + 2, 0);
      for (const int m : {k + 1, k + 2}) hmcSetRelation(r.t, b, m, 0), hmcSetRelation(r.t, z, m, 0);
    }
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES | HMC_REL_PASS_OPERATORS);
    EXPECT_EQ(r.t->relation[b][z], c.want);
  }
}

// A two-stroke x raised by the model after an operand, with an operand after it on the base's line:
// at least 0.35 of the row's digit height (60 here, so 21) high and its middle less than 0.6 of it (36)
// above the base's foot, it floats where a times sign does and goes back on the line; smaller, higher,
// of one stroke or before a sign it stays the raised x.
TEST(RelationStage, ATimesSignOnTheRowsAxisIsOnTheLine) {
  const HMC_RECT five = {0, 19, 0, 59}, axis = {22, 37, 16, 39};
  const Sym eight{'8', {40, 59, 0, 59}}, two{'2', {-30, -11, 0, 59}};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;  // the base, the x right after it, then the rest
    int base;
    int want;
    int afterRel = 1;  // the relation of the base to the symbol after the x
  } cases[] = {
      {"24 high, its middle 32 above the 5's foot: on the line", {{'5', five}, {'x', axis, 2}, eight}, 0, 1},
      {"a zero of two strokes there: the raised zero stays", {{'5', five}, {'0', axis, 2}, eight}, 0, 4},
      {"the 8 after it raised too: the raised x stays", {{'5', five}, {'x', axis, 2}, eight}, 0, 4, 4},
      {"21 high: on the line", {{'5', five}, {'x', {22, 37, 19, 39}, 2}, eight}, 0, 1},
      {"20 high: the raised x stays", {{'5', five}, {'x', {22, 37, 20, 39}, 2}, eight}, 0, 4},
      {"its middle 35 above the foot: on the line", {{'5', five}, {'x', {22, 37, 12, 36}, 2}, eight}, 0, 1},
      {"its middle 36 above the foot: the raised x stays", {{'5', five}, {'x', {22, 37, 11, 35}, 2}, eight}, 0, 4},
      {"reaching the 5's foot: the raised x stays", {{'5', five}, {'x', {22, 37, 36, 59}, 2}, eight}, 0, 4},
      {"one stroke: the raised x stays", {{'5', five}, {'x', axis, 1}, eight}, 0, 4},
      {"followed by a plus sign: the raised x stays", {{'5', five}, {'x', axis, 2}, {'+', {40, 59, 25, 35}}}, 0, 4},
      {"after a closing bracket: on the line", {two, {')', five}, {'x', axis, 2}, eight}, 1, 1},
      {"after an exclamation mark: the raised x stays", {two, {'!', five}, {'x', axis, 2}, eight}, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    const int b = c.base;
    for (int i = 0; i < static_cast<int>(c.symbols.size()); ++i)
      for (int j = i + 1; j < static_cast<int>(c.symbols.size()); ++j) hmcSetRelation(r.t, i, j, 1);
    hmcSetRelation(r.t, b, b + 1, 4);
    hmcSetRelation(r.t, b, b + 2, c.afterRel);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES | HMC_REL_PASS_OPERATORS);
    EXPECT_EQ(r.t->relation[b][b + 1], c.want);
  }
}

// A letter or digit that the search read first as its look-alike sign (a 1 as a bar or slash, an n
// as the intersection sign): the size pass measures it as the letter or digit its list holds, so it
// joins a script as that one would (a_{n+1}, 6^{3+n}); a letter so read is a base as the letter is.
TEST(RelationStage, ALookAlikeWithItsLetterListedIsMeasuredAsTheLetter) {
  const HMC_RECT a = {0, 19, 10, 29}, four = {60, 75, 0, 29};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    HMC_SYMBOL_CODE listed;  // candidate 1 of the look-alike
    std::vector<std::array<int, 3>> model, want;
    int at = 3;  // the look-alike
  } cases[] = {
      {"a bar with a 1 listed after a subscript's plus goes on with it (a_{n+1})",
       {{'a', a}, {'n', {21, 28, 22, 31}}, {'+', {30, 36, 24, 30}}, {'|', {38, 41, 18, 32}}, {'4', four}}, '1',
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {0, 4, 1}}},
      {"so does a slash with a 1 listed",
       {{'a', a}, {'n', {21, 28, 22, 31}}, {'+', {30, 36, 24, 30}}, {'/', {38, 41, 18, 32}}, {'4', four}}, '1',
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {0, 4, 1}}},
      {"a bar without a 1 listed stays on the line",
       {{'a', a}, {'n', {21, 28, 22, 31}}, {'+', {30, 36, 24, 30}}, {'|', {38, 41, 18, 32}}, {'4', four}}, 'I',
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      {"a bar of two strokes stays on the line",
       {{'a', a}, {'n', {21, 28, 22, 31}}, {'+', {30, 36, 24, 30}}, {'|', {38, 41, 18, 32}, 2}, {'4', four}}, '1',
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      {"an intersection sign with an n listed after a subscript's plus goes on with it",
       {{'a', a}, {'n', {21, 28, 22, 31}}, {'+', {30, 36, 24, 30}}, {0x2229, {38, 45, 22, 31}}, {'4', four}}, 'n',
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {0, 4, 1}}},
      {"without an n listed it stays on the line",
       {{'a', a}, {'n', {21, 28, 22, 31}}, {'+', {30, 36, 24, 30}}, {0x2229, {38, 45, 22, 31}}, {'4', four}}, 'o',
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
       {{0, 1, 3}, {0, 2, 1}, {0, 3, 1}}},
      {"an intersection sign with an n listed takes a small raised digit as an n does (7n^{2})",
       {{0x2229, a}, {'2', {22, 29, 2, 16}}, {'4', four}}, 'n', {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 4}}, 0},
      {"without an n listed it takes none", {{0x2229, a}, {'2', {22, 29, 2, 16}}, {'4', four}}, 'o',
       {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}}, 0},
      {"a bar with a 1 listed takes no raised letter as a base (|x-5|)",
       {{'|', {0, 3, 0, 29}}, {'x', {6, 15, 0, 12}}, {'4', four}}, '1', {{0, 1, 1}, {0, 2, 1}, {1, 2, 1}}, {{0, 1, 1}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    HMC_SEG_SYMBOL& stroke = r.h.hypotheses[0].symbols[c.at];
    stroke.codes[1] = c.listed;
    stroke.candidateCount = 2;
    hmcPrepareTree(r.t, &r.h.hypotheses[0], r.h.context(), 0, r.work.get());
    for (const auto& e : c.model) hmcSetRelation(r.t, e[0], e[1], e[2]);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
    for (const auto& e : c.want) EXPECT_EQ(r.t->relation[e[0]][e[1]], e[2]) << e[0] << "-" << e[1];
  }
}

// Writers end a radical's bar short of the radicand's last symbols. A radical (0) over its first
// symbols; the relations of the model as before, then the radicand pass and the container links.
TEST(RelationStage, ARadicandRunsPastAShortBar) {
  struct Rel {
    int i, j, code;
  };
  const HMC_RECT root = {0, 59, 0, 39};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    std::vector<Rel> before;
    std::vector<int> joined, kept;  // symbols that go into the radicand, and that stay after it
  } cases[] = {
      {"a script written right after a digit inside goes in (\\sqrt{a^{2}+3^{2}})",
       {{0x221A, root}, {'3', {40, 52, 8, 35}}, {'2', {62, 70, 4, 16}}},
       {{0, 1, 5}, {0, 2, 1}, {1, 2, 4}}, {2}, {}},
      {"one above the bar's reach is the radical's own",
       {{0x221A, {0, 59, 10, 49}}, {'3', {40, 52, 18, 45}}, {'2', {62, 70, 0, 12}}},
       {{0, 1, 5}, {0, 2, 1}, {1, 2, 4}}, {}, {2}},
      {"another radical's degree stays with it",
       {{0x221A, root}, {'3', {40, 52, 8, 35}}, {'4', {62, 70, 4, 16}}, {0x221A, {66, 120, 0, 39}}},
       {{0, 1, 5}, {0, 2, 1}, {1, 2, 4}, {3, 2, 8}}, {}, {2}},
      {"the operand after a plus that ends the radicand goes in (\\sqrt{x+}x)",
       {{0x221A, root}, {'x', {10, 25, 15, 35}}, {'+', {35, 50, 18, 32}}, {'x', {70, 85, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {3}, {}},
      {"and the digits of its number with it (\\sqrt{8-62}), not what follows",
       {{0x221A, root},
        {'8', {10, 22, 5, 35}},
        {'-', {30, 45, 20, 21}},
        {'6', {65, 77, 5, 35}},
        {'2', {82, 94, 5, 35}},
        {'x', {100, 112, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}, {3, 4}, {5}},
      {"a letter the bar reaches more than halfway to goes in (\\sqrt{4+9t})",
       {{0x221A, root}, {'9', {30, 44, 5, 35}}, {'x', {58, 70, 15, 35}}}, {{0, 1, 5}, {0, 2, 1}, {1, 2, 1}}, {2}, {}},
      {"one it reaches less than halfway to follows the radical (\\sqrt{9}x)",
       {{0x221A, {0, 50, 0, 39}}, {'9', {30, 44, 5, 35}}, {'x', {60, 72, 15, 35}}},
       {{0, 1, 5}, {0, 2, 1}, {1, 2, 1}}, {}, {2}},
      {"an equals sign read as a z is no operand",
       {{0x221A, root}, {'9', {30, 44, 5, 35}}, {'z', {50, 80, 15, 22}}}, {{0, 1, 5}, {0, 2, 1}, {1, 2, 1}}, {}, {2}},
      // The bar (to 59) ends over the a (42-56), which started 10 past the 4; the c starts 8, 20 or 24
      // past the a.
      {"a letter after a bar ending within the last symbol goes in, as close as that symbol came (\\sqrt{4ac})",
       {{0x221A, root}, {'4', {20, 32, 5, 35}}, {'a', {42, 56, 15, 35}}, {'c', {64, 76, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {3}, {}},
      {"and twice as far",
       {{0x221A, root}, {'4', {20, 32, 5, 35}}, {'a', {42, 56, 15, 35}}, {'c', {76, 88, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {3}, {}},
      {"twice as far after a bar ending before the last symbol, it follows the radical",
       {{0x221A, {0, 40, 0, 39}}, {'4', {20, 32, 5, 35}}, {'a', {42, 56, 15, 35}}, {'c', {76, 88, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {}, {3}},
      {"farther off it follows the radical (\\sqrt{4a}c)",
       {{0x221A, root}, {'4', {20, 32, 5, 35}}, {'a', {42, 56, 15, 35}}, {'c', {80, 92, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {}, {3}},
      // The a (28-60) overlaps the 4 (20-32): the c goes in where it touches the a, not apart from it.
      {"after a symbol overlapping the one before it, one touching it goes in",
       {{0x221A, root}, {'4', {20, 32, 5, 35}}, {'a', {28, 60, 15, 35}}, {'c', {60, 72, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {3}, {}},
      {"one apart from it follows the radical",
       {{0x221A, root}, {'4', {20, 32, 5, 35}}, {'a', {28, 60, 15, 35}}, {'c', {66, 78, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {}, {3}},
      {"an equals sign under the bar's end, with the next symbol after it, follows the radical (\\sqrt{9}=x)",
       {{0x221A, root}, {'9', {10, 24, 5, 35}}, {'=', {35, 55, 15, 25}}, {'x', {65, 77, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {}, {2}},
      {"with nothing written after it, it stays inside",
       {{0x221A, root}, {'9', {10, 24, 5, 35}}, {'=', {35, 55, 15, 25}}}, {{0, 1, 5}, {0, 2, 5}, {1, 2, 1}}, {2}, {}},
      {"nor when what is written next stands left of it",
       {{0x221A, root}, {'9', {10, 24, 5, 35}}, {'=', {35, 55, 15, 25}}, {'n', {2, 8, 0, 8}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 8}, {1, 2, 1}, {1, 3, 6}, {2, 3, 6}}, {2}, {}},
      {"nor when another symbol inside stands right of it",
       {{0x221A, root}, {'9', {40, 54, 5, 35}}, {'=', {10, 30, 15, 25}}, {'x', {65, 77, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 6}, {1, 3, 1}, {2, 3, 1}}, {2}, {}},
      {"and so it does after a bar reaching well past the last symbol",
       {{0x221A, {0, 119, 0, 39}}, {'4', {10, 22, 5, 35}}, {'a', {80, 94, 15, 35}}, {'c', {144, 156, 15, 35}}},
       {{0, 1, 5}, {0, 2, 5}, {0, 3, 1}, {1, 2, 1}, {1, 3, 1}, {2, 3, 1}}, {}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    for (const Rel& e : c.before) hmcSetRelation(r.t, e.i, e.j, e.code);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SHORT_BARS);
    hmcNeighbourLinks(r.t, r.work.get(), HMC_LINK_REPAIR_RADICAND);
    for (int m : c.joined) {
      EXPECT_EQ(r.t->relation[0][m], 5) << m;
      EXPECT_EQ(r.t->relation[m][0], 10) << m;
      EXPECT_EQ(r.t->links[m][HMC_LINK_CONTAINER], 0) << m;  // the link repair keeps it
    }
    for (int m : c.kept) {
      EXPECT_NE(r.t->relation[0][m], 5) << m;
      EXPECT_EQ(r.t->links[m][HMC_LINK_CONTAINER], -1) << m;
    }
  }
}

// A radicand's last symbol that cannot close it: what the writer put next completes the radicand
// though the bar (0 to 59) ends well short of it. The radical (0) over a 4 (1) and its last symbol
// (2) at 40-52, the next symbols (3, 4) from 80 on; the model put them after the radical, on the
// last symbol's line. A point sits low (31-35) unless the case moves it to mid-height (19-23).
TEST(RelationStage, WhatCannotCloseARadicandTakesTheNextSymbolIn) {
  const HMC_RECT root = {0, 59, 0, 39}, first = {20, 32, 8, 35}, last = {40, 52, 8, 35};
  const HMC_RECT next = {80, 92, 8, 35}, after = {98, 110, 8, 35};
  struct Case {
    const char* name;
    HMC_SYMBOL_CODE last, next, after;  // after is 0 for none
    std::vector<int> joined, kept;
    int lastToNext = 1;  // the relation of the next symbol to the last one
    bool midHeight = false;  // the point at mid-height
    HMC_SYMBOL_CODE first = '4';
    bool raisedAfter = false;  // the symbol after the next one raised off the line
  } cases[] = {
      {"a ring's operand goes in (\\sqrt{10\\circ z})", 0x2218, 'z', 0, {3}, {}},
      {"so does a star's (\\sqrt{2*k})", '*', 'k', 0, {3}, {}},
      {"and a product dot's number set", 0x2219, 0x211D, 0, {3}, {}},
      {"a ring before an equals sign leaves it out", 0x2218, '=', 0, {}, {3}},
      {"a function word's argument goes in (\\sqrt{\\sin y})", 0x4E01, 'y', 0, {3}, {}},
      {"the digits after a decimal point go in (\\sqrt{4.97})", '.', '9', '7', {3, 4}, {}},
      {"a letter after a point does not", '.', 'x', 0, {}, {3}},
      {"nor a bar read as a flat 1", '.', '1', 0, {}, {3}},
      {"nor a digit after a dot at mid-height", '.', '9', 0, {}, {3}, 1, true},
      {"the rest of a number goes in (\\sqrt{455})", '5', '5', 0, {3}, {}},
      {"an equals sign read as a flat 1 does not, nor what follows it", '5', '1', '2', {}, {3, 4}},
      {"the currency sign closing an amount goes in (\\sqrt{42\\yen})", '2', 0xA5, 0, {3}, {}},
      {"a point between digits goes in with the digit after it (\\sqrt{46.1})", '6', '.', '1', {3, 4}, {}},
      {"a point before a letter does not", '6', '.', 'x', {}, {3, 4}},
      {"nor a dot at mid-height before a digit", '6', '.', '1', {}, {3, 4}, 1, true},
      {"nor a point before a raised digit", '6', '.', '1', {}, {3, 4}, 1, false, '4', true},
      {"a letter after a letter is left to the bar's reach (\\sqrt{4a}b)", 'a', 'b', 0, {}, {3}},
      {"a closing bracket's exponent goes in (\\sqrt{4(c)^{t}})", ')', 't', 0, {3}, {}, 4},
      {"what follows the bracket on its line does not", ')', 't', 0, {}, {3}},
      {"the bracket closing one the radicand opened goes in (\\sqrt{[x]})", 'x', ']', 0, {3}, {}, 1, false, '['},
      {"one closing a bracket opened before the radical does not ((\\sqrt{4x}))", 'x', ')', 0, {}, {3}},
      {"nor one of another kind", 'x', ')', 0, {}, {3}, 1, false, '['},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HMC_RECT point = c.midHeight ? HMC_RECT{44, 48, 19, 23} : HMC_RECT{44, 48, 31, 35};
    std::vector<Sym> symbols = {{0x221A, root}, {c.first, first}, {c.last, c.last == '.' ? point : last}, {c.next, next}};
    if (c.next == '1') symbols[3].box = {62, 92, 18, 24};  // a flat 1
    if (c.next == '.') symbols[3].box = c.midHeight ? HMC_RECT{60, 64, 19, 23} : HMC_RECT{60, 64, 31, 35};
    if (c.after != 0) symbols.push_back({c.after, c.raisedAfter ? HMC_RECT{98, 106, 0, 12} : after});
    HandStage r(symbols);
    hmcSetRelation(r.t, 0, 1, 5);
    hmcSetRelation(r.t, 0, 2, 5);
    hmcSetRelation(r.t, 1, 2, 1);
    for (int k = 3; k < static_cast<int>(symbols.size()); ++k) {
      hmcSetRelation(r.t, 0, k, 1);
      hmcSetRelation(r.t, 1, k, 1);
      hmcSetRelation(r.t, 2, k, k == 3 ? c.lastToNext : 1);
      if (k == 4) hmcSetRelation(r.t, 3, 4, 1);
    }
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SHORT_BARS);
    for (int m : c.joined) EXPECT_EQ(r.t->relation[0][m], 5) << m;
    for (int m : c.kept) EXPECT_NE(r.t->relation[0][m], 5) << m;
  }
}

// A relation sign that the radical's bar reaches over ends no radicand: the radical (0) over a 4 (1)
// and a sign (2) at 40-52; the symbol written next (3) follows it. Where the next symbol starts right
// of the sign's middle, the comparison rule after it takes the sign out as well; where it starts over
// the sign's right half (at 44), only this rule does.
TEST(RelationStage, ARelationSignEndsNoRadicand) {
  const HMC_RECT root = {0, 59, 0, 39}, first = {20, 32, 8, 35}, sign = {40, 52, 16, 26};
  struct Case {
    const char* name;
    HMC_SYMBOL_CODE last;
    HMC_RECT next;
    bool nextInside;  // the model put the next symbol in the radicand too
    int want;         // the sign's relation to the radical
  } cases[] = {
      {"an equals sign before a symbol that starts over its right half: after the radical", '=', {44, 56, 8, 35}, false, 1},
      {"a plus sign stays in", '+', {44, 56, 8, 35}, false, 5},
      {"the next symbol in the radicand too: the sign stays in", '=', {44, 56, 8, 35}, true, 5},
      {"the next symbol starting left of the sign: the sign stays in", '=', {36, 48, 8, 35}, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r({{0x221A, root}, {'4', first}, {c.last, sign}, {'7', c.next}});
    hmcSetRelation(r.t, 0, 1, 5);
    hmcSetRelation(r.t, 0, 2, 5);
    hmcSetRelation(r.t, 1, 2, 1);
    hmcSetRelation(r.t, 0, 3, c.nextInside ? 5 : 1);
    hmcSetRelation(r.t, 1, 3, 1);
    hmcSetRelation(r.t, 2, 3, 1);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SHORT_BARS);
    EXPECT_EQ(r.t->relation[0][2], c.want);
    EXPECT_EQ(r.t->relation[0][1], 5);
  }
}

// A closing bracket written short and high, which the model made the superscript of the x before it:
// with its opening bracket on the x's line it goes on that line.
TEST(RelationStage, AClosingBracketStaysOnItsOpeningBracketsLine) {
  const Sym f{'f', {0, 14, 5, 40}}, x{'x', {30, 44, 18, 40}}, high{')', {48, 53, 2, 22}}, equals{'=', {60, 72, 22, 30}};
  struct Case {
    const char* name;
    std::vector<Sym> row;  // the x is symbol 2 and the raised bracket symbol 3
    int openToX;           // the relation of symbol 1 to the x
    int want;              // the x's relation to the bracket
  } cases[] = {
      {"f(x^{)}: on the line", {f, {'(', {20, 26, 2, 42}}, x, high, equals}, 1, 1},
      {"the opening bracket's x not on its line: stays", {f, {'(', {20, 26, 2, 42}}, x, high, equals}, 4, 4},
      {"no opening bracket: stays", {f, {'a', {20, 28, 18, 40}}, x, high, equals}, 1, 4},
      {"the bracket before closed already ((a)x^{)}): stays",
       {{'(', {0, 6, 2, 42}}, {'a', {8, 16, 18, 40}}, {')', {18, 24, 2, 42}}, x, high, equals}, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.row);
    const int n = static_cast<int>(c.row.size()), xAt = n - 3, bracket = n - 2;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) hmcSetRelation(r.t, i, j, 1);
    hmcSetRelation(r.t, xAt - 1, xAt, c.openToX);
    hmcSetRelation(r.t, xAt, bracket, 4);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_CLOSING);
    EXPECT_EQ(r.t->relation[xAt][bracket], c.want);
  }
}

// A bracket's exponent is found after the radicand: one written right after a closing bracket of
// the radicand goes in with it, past the bar's end (0 to 59), and the radical reaches to it. The
// radical (0) over "(x" and the closing bracket (3), the exponent 2 (4) at 64-72.
TEST(RelationStage, TheExponentOfARadicandsClosingBracketGoesIn) {
  struct Case {
    const char* name;
    int rootToBracket, bracketToTwo;
    bool joined;
  } cases[] = {
      {"the exponent of a bracket inside goes in (\\sqrt{(x)^{2}})", 5, 4, true},
      {"a symbol on the bracket's line does not", 5, 1, false},
      {"nor the exponent of a bracket after the radical ((\\sqrt{x})^{2})", 1, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r({{0x221A, {0, 59, 0, 39}},
                 {'(', {10, 16, 4, 38}},
                 {'x', {20, 32, 15, 35}},
                 {')', {40, 46, 4, 38}},
                 {'2', {64, 72, 16, 30}}});
    hmcSetRelation(r.t, 0, 1, 5);
    hmcSetRelation(r.t, 0, 2, 5);
    hmcSetRelation(r.t, 0, 3, c.rootToBracket);
    hmcSetRelation(r.t, 0, 4, 1);
    hmcSetRelation(r.t, 3, 4, c.bracketToTwo);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_CLOSING);
    hmcNeighbourLinks(r.t, r.work.get(), HMC_LINK_REPAIR_RADICAND);
    EXPECT_EQ(r.t->relation[0][4] == 5, c.joined);
    EXPECT_EQ(r.t->links[4][HMC_LINK_CONTAINER] == 0, c.joined);  // the link repair keeps it
  }
}

// A radical (0) over x (1), its bar ending at 59 and its top at 10; what is written after the radicand
// and where the model put it: the radicand's last symbol's exponent or the radical's right neighbour.
TEST(RelationStage, AnExponentOfARadicalStandsAboveItsEnd) {
  struct Rel {
    int i, j, code;
  };
  const Sym root{0x221A, {0, 59, 10, 49}}, x{'x', {20, 32, 22, 45}};
  struct Case {
    const char* name;
    std::vector<Sym> after;
    std::vector<Rel> before;  // besides x inside the radical
    std::vector<int> raised;  // the symbols that end as the radical's superscript
  } cases[] = {
      {"a digit past the bar's end, its middle above the radical's top, is its exponent (\\sqrt{x}^{9})",
       {{'9', {62, 70, 0, 14}}}, {{0, 2, 1}, {1, 2, 4}}, {2}},
      {"so are a sign and an operand after it there (\\sqrt{x}^{n-1})",
       {{'n', {62, 68, 2, 14}}, {'-', {71, 76, 6, 7}}, {'1', {79, 81, 0, 14}}},
       {{0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 4}, {2, 3, 1}, {3, 4, 1}}, {2, 3, 4}},
      {"one whose middle lies below the radical's top stays the radicand's exponent",
       {{'2', {62, 70, 8, 20}}}, {{0, 2, 1}, {1, 2, 4}}, {}},
      {"one whose middle lies over the bar's end does too", {{'2', {50, 58, 0, 14}}}, {{0, 2, 1}, {1, 2, 4}}, {}},
      {"an operand after a sign below the radical's top is the line's (\\sqrt{x}^{2}-1)",
       {{'2', {62, 70, 0, 14}}, {'-', {74, 80, 28, 29}}, {'1', {84, 86, 18, 40}}},
       {{0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 2, 4}, {2, 3, 1}, {3, 4, 1}}, {2}},
  };
  forRuleOnAndOff("exponentOfARadical", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      std::vector<Sym> symbols{root, x};
      symbols.insert(symbols.end(), c.after.begin(), c.after.end());
      HandStage r(symbols);
      hmcSetRelation(r.t, 0, 1, 5);
      for (const Rel& e : c.before) hmcSetRelation(r.t, e.i, e.j, e.code);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_CLOSING);
      for (int k = 2; k < static_cast<int>(symbols.size()); ++k) {
        const bool raised = on && std::find(c.raised.begin(), c.raised.end(), k) != c.raised.end();
        EXPECT_EQ(r.t->relation[0][k] == HMC_REL_SUP, raised) << k;
      }
      if (!c.raised.empty()) {
        EXPECT_EQ(r.t->relation[1][2], on ? HMC_REL_NONE : HMC_REL_SUP);
      }
    }
  });
}

// \sqrt{x}^{n-1} with the 1 already taken for the radical's superscript and the minus for a symbol
// after it: the minus goes on the exponent with the 1.
TEST(RelationStage, AnExponentOfARadicalGoesOnPastAnOperandAlreadyRaised) {
  const std::vector<Sym> symbols{{0x221A, {0, 59, 10, 49}}, {'x', {20, 32, 22, 45}}, {'n', {62, 68, 2, 14}},
                                 {'-', {71, 76, 6, 7}},      {'1', {79, 81, 0, 14}}};
  struct Case {
    const char* name;
    int oneFromRoot;        // the relation the model left from the radical to the 1
    int minusOn, minusOff;  // the radical's relation to the minus with the rule and without it
  } cases[] = {
      {"the 1 raised already: the minus goes on the exponent", HMC_REL_SUP, HMC_REL_SUP, HMC_REL_RIGHT},
      {"the 1 after the radical: both go on as before", HMC_REL_RIGHT, HMC_REL_SUP, HMC_REL_SUP},
  };
  forRuleOnAndOff("exponentOfARadicalGoesOn", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r(symbols);
      hmcSetRelation(r.t, 0, 1, HMC_REL_INSIDE);
      hmcSetRelation(r.t, 0, 2, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 0, 3, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 0, 4, c.oneFromRoot);
      hmcSetRelation(r.t, 1, 2, HMC_REL_SUP);
      hmcSetRelation(r.t, 2, 3, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 3, 4, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_CLOSING);
      EXPECT_EQ(r.t->relation[0][2], HMC_REL_SUP);
      EXPECT_EQ(r.t->relation[0][3], on ? c.minusOn : c.minusOff);
      EXPECT_EQ(r.t->relation[0][4], HMC_REL_SUP);
    }
  });
}

// z_{8}^{x} written with the 8 under the x: the pairs take the 8 for z's right neighbour and the x
// over it. z is 20 high (middle 19.5), its foot at 29.
TEST(RelationStage, ASubscriptUnderItsLettersExponentIsTheSubscript) {
  struct Rel {
    int i, j, code;
  };
  const Sym z{'z', {0, 12, 10, 29}}, x{'x', {14, 20, 0, 12}};
  struct Case {
    const char* name;
    std::vector<Sym> lower;   // the symbols after z on or under its line, from index 2
    std::vector<Rel> before;  // besides x as z's superscript
    std::vector<int> subscripts;  // the symbols that end as z's subscript with the rule
  } cases[] = {
      {"a digit lowered under z's exponent is z's subscript", {{'8', {14, 20, 22, 38}}},
       {{0, 2, HMC_REL_RIGHT}, {2, 1, HMC_REL_ABOVE}}, {2}},
      {"a sign and operand on its line go on with it (z_{n-1}^{x})",
       {{'n', {14, 19, 24, 32}}, {'-', {21, 25, 28, 29}}, {'1', {27, 29, 22, 34}}},
       {{0, 2, HMC_REL_RIGHT}, {0, 3, HMC_REL_RIGHT}, {0, 4, HMC_REL_RIGHT}, {2, 1, HMC_REL_ABOVE},
        {2, 3, HMC_REL_RIGHT}, {3, 4, HMC_REL_RIGHT}},
       {2, 3, 4}},
      {"one level with z stays on its line", {{'8', {14, 20, 12, 29}}},
       {{0, 2, HMC_REL_RIGHT}, {2, 1, HMC_REL_ABOVE}}, {}},
      {"one wholly under z's foot (a next row) stays", {{'8', {14, 20, 31, 45}}},
       {{0, 2, HMC_REL_RIGHT}, {2, 1, HMC_REL_ABOVE}}, {}},
      {"without the exponent over it, it stays", {{'8', {14, 20, 22, 38}}}, {{0, 2, HMC_REL_RIGHT}}, {}},
  };
  forRuleOnAndOff("subscriptUnderItsExponent", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      std::vector<Sym> symbols{z, x};
      symbols.insert(symbols.end(), c.lower.begin(), c.lower.end());
      HandStage r(symbols);
      hmcSetRelation(r.t, 0, 1, HMC_REL_SUP);
      for (const Rel& e : c.before) hmcSetRelation(r.t, e.i, e.j, e.code);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_OPERATORS);
      for (int k = 2; k < static_cast<int>(symbols.size()); ++k) {
        const bool sub = on && std::find(c.subscripts.begin(), c.subscripts.end(), k) != c.subscripts.end();
        EXPECT_EQ(r.t->relation[0][k], sub ? HMC_REL_SUB : HMC_REL_RIGHT) << k;
      }
      EXPECT_EQ(r.t->relation[0][1], HMC_REL_SUP);
      if (!c.subscripts.empty()) {
        EXPECT_EQ(r.t->relation[2][1], on ? HMC_REL_NONE : HMC_REL_ABOVE);
      }
    }
  });
}

// x_{n-1}: x 20 high (middle 19.5), its subscript n (middle 33) and a sign and a tall 1 after it, as
// font hands draw them; the model left the sign as the table says, the subscript under the x. Other
// stages may take the 1 into the subscript; the sign is this rule's.
TEST(RelationStage, ASubscriptsSignAndOperandGoOnWithIt) {
  struct Case {
    const char* name;
    HMC_SYMBOL_CODE letter;
    Sym script, sign, operand;
    int scriptRel, signRel;  // the model's relations of the letter to n and to the sign
    bool goesOn;
  } cases[] = {
      {"a minus the model raised after x's subscript goes on with it (x_{n-1})", 'x', {'n', {22, 29, 28, 38}},
       {'-', {32, 38, 32, 33}}, {'1', {41, 43, 19, 37}}, HMC_REL_SUB, HMC_REL_SUP, true},
      {"so does a plus (x_{n+1})", 'x', {'n', {22, 29, 28, 38}}, {'+', {32, 38, 29, 36}}, {'1', {41, 43, 19, 37}},
       HMC_REL_SUB, HMC_REL_SUP, true},
      {"a sign above the subscript's ink ends it (x_{n}-1)", 'x', {'n', {22, 29, 28, 38}}, {'-', {32, 38, 24, 25}},
       {'1', {41, 43, 19, 37}}, HMC_REL_SUB, HMC_REL_SUP, false},
      {"an operand nearer x's middle than the subscript's ends it", 'x', {'n', {22, 29, 28, 38}},
       {'-', {32, 38, 32, 33}}, {'1', {41, 43, 8, 32}}, HMC_REL_SUB, HMC_REL_SUP, false},
      {"after a neighbour on x's line nothing goes on", 'x', {'n', {22, 29, 28, 38}}, {'-', {32, 38, 32, 33}},
       {'1', {41, 43, 19, 37}}, HMC_REL_RIGHT, HMC_REL_SUP, false},
  };
  forRuleOnAndOff("subscriptRowGoesOn", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({{c.letter, {0, 19, 10, 29}}, c.script, c.sign, c.operand});
      hmcSetRelation(r.t, 0, 1, c.scriptRel);
      hmcSetRelation(r.t, 0, 2, c.signRel);
      hmcSetRelation(r.t, 0, 3, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 1, 2, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 1, 3, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 2, 3, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_OPERATORS);
      const bool goesOn = on && c.goesOn;
      EXPECT_EQ(r.t->relation[0][2], goesOn ? HMC_REL_SUB : c.signRel);
      if (goesOn) {
        EXPECT_EQ(r.t->relation[0][1], HMC_REL_SUB);
        EXPECT_EQ(r.t->relation[0][3], HMC_REL_SUB);
      }
    }
  });
}

// An m or w is drawn wider than twice its height: a 3 (30 high) or an x-height a, then the letter
// after it, placed on their line by the model; the letter's box decides whether it goes up.
TEST(RelationStage, AWideLetterIsAScriptByItsSizeAndPlace) {
  const Sym three{'3', {0, 19, 0, 29}};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    bool raisedWithTheRule;  // whether symbol 1 ends as symbol 0's superscript with the rule on
  } cases[] = {
      {"a small m (2.2 times as wide as high) raised off a digit's foot is its exponent (3^{m})",
       {three, {'m', {22, 45, 4, 14}}}, true},
      {"a w raised after an x-height letter is its exponent (a^{w})", {{'a', {0, 19, 10, 29}}, {'w', {22, 45, 0, 10}}}, true},
      {"one wider than three times its height is a bar read as a letter and stays on the line",
       {three, {'m', {22, 60, 4, 14}}}, false},
      {"a wide m a little raised that carries an exponent of its own stays on the line (3m^{2})",
       {three, {'m', {22, 47, 13, 23}}, {'2', {50, 55, 2, 10}}}, false},
      {"a wide letter other than m or w stays on the line", {three, {'n', {22, 45, 4, 14}}}, false},
  };
  forRuleOnAndOff("wideLetterOperands", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r(c.symbols);
      for (int i = 0; i < static_cast<int>(c.symbols.size()); ++i)
        for (int j = i + 1; j < static_cast<int>(c.symbols.size()); ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      if (c.symbols.size() > 2) {  // the 2 up from both, as the model puts it
        hmcSetRelation(r.t, 0, 2, HMC_REL_SUP);
        hmcSetRelation(r.t, 1, 2, HMC_REL_SUP);
      }
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      EXPECT_EQ(r.t->relation[0][1], on && c.raisedWithTheRule ? HMC_REL_SUP : HMC_REL_RIGHT);
    }
  });
}

// A hand whose x is as tall as its digits: a 2 (30 high) first on the line, an x 37 high reaching
// lower, a minus, then a digit that the model put on the line (2x-9 or 2x^{-9}).
TEST(RelationStage, ADigitAsLargeAsTheLinesDigitsIsNoScript) {
  const Sym two{'2', {0, 15, 10, 39}}, x{'x', {20, 40, 10, 46}}, minus{'-', {45, 52, 24, 25}};
  struct Case {
    const char* name;
    Sym first, base, last;
    bool raisedWithTheRule;  // whether the last digit ends as the base's superscript with the rule on
  } cases[] = {
      {"a digit as large as the 2 and on its foot stays on the line (2x-9)", two, x, {'9', {56, 71, 11, 39}}, false},
      {"one nearly as large (0.83) standing at the 2's foot stays on the line too", two, x, {'9', {56, 71, 15, 39}}, false},
      {"one nearly as large raised a quarter of the 2 off its foot is the exponent", two, x, {'9', {56, 71, 8, 32}}, true},
      {"a digit clearly smaller than the 2 is the exponent (2x^{-9})", two, x, {'9', {56, 66, 18, 38}}, true},
      {"one as large but raised off the 2's foot is the exponent", two, x, {'9', {56, 71, 0, 28}}, true},
      {"so it is of a p, which no other size test raises it off (2p^{-9})", two, {'p', {20, 40, 14, 50}},
       {'9', {56, 71, 0, 28}}, true},
      {"without a digit starting an operand on the line the size decides alone (bx^{-9})", {'b', {0, 15, 10, 39}}, x,
       {'9', {56, 71, 11, 39}}, true},
  };
  const int rule = hmc_refine::addedRuleIndex("digitsAsLargeAsTheLines");
  ASSERT_GE(rule, 0);
  // The digits here stand 0.2 of the x off its foot, where a digit after a letter's minus is the
  // line's by its foot (digitAfterAMinusOnTheLine): that rule is held off to see the size's.
  const int byTheFoot = hmc_refine::addedRuleIndex("digitAfterAMinusOnTheLine");
  ASSERT_GE(byTheFoot, 0);
  hmc_refine::setAddedRuleOn(byTheFoot, false);
  for (const bool on : {true, false}) {
    hmc_refine::setAddedRuleOn(rule, on);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({c.first, c.base, minus, c.last});
      for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      const int want = on && !c.raisedWithTheRule ? HMC_REL_RIGHT : HMC_REL_SUP;
      EXPECT_EQ(r.t->relation[1][2], want);
      EXPECT_EQ(r.t->relation[1][3], want);
    }
  }
  hmc_refine::setAddedRuleOn(rule, true);
  hmc_refine::setAddedRuleOn(byTheFoot, true);
}

// A hand whose x is drawn as tall as its digits (31 high, so the line's digit height taken from it
// is about 52), a minus at its middle, then an operand the model put on the line: the size alone
// makes a 9 of 27 an exponent (y=x-9 read y=x^{-9}); its foot tells the line.
TEST(RelationStage, ADigitAfterALettersMinusRestsOnItsLine) {
  const Sym x{'x', {20, 40, 10, 40}}, minus{'-', {45, 55, 20, 21}};
  struct Case {
    const char* name;
    Sym base, operand;
    bool raisedOn, raisedOff;  // whether the minus and operand end as the base's superscript, the rule on and off
  } cases[] = {
      {"a 9 raised 0.23 of the x off its foot stays on the line (x-9)", x, {'9', {58, 70, 7, 33}}, false, true},
      {"one raised 0.26 of it too", x, {'9', {58, 70, 6, 32}}, false, true},
      {"a 9 standing at the x's foot is the line's either way", x, {'9', {58, 70, 13, 40}}, false, false},
      {"one raised 0.35 of the x is the negative exponent (x^{-9})", x, {'9', {58, 70, 2, 29}}, true, true},
      {"a small letter after the minus goes by its size (x^{-n})", x, {'n', {58, 68, 20, 33}}, true, true},
      {"after a y, whose ink reaches below the line, the size decides alone (y^{-9})", {'y', {20, 40, 10, 48}},
       {'9', {58, 70, 2, 26}}, true, true},
  };
  forRuleOnAndOff("digitAfterAMinusOnTheLine", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({c.base, minus, c.operand});
      for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      const int want = (on ? c.raisedOn : c.raisedOff) ? HMC_REL_SUP : HMC_REL_RIGHT;
      EXPECT_EQ(r.t->relation[0][1], want);
      EXPECT_EQ(r.t->relation[0][2], want);
    }
  });
}

// A tall x (35 high) with a small raised 2, then a minus and an operand after it, all put on the
// line by the model, or the 2 already raised (the 2's line sits high on the x, the next operand
// higher still where a drifting line takes it).
TEST(RelationStage, AnOperandFarLargerThanTheScriptIsTheLines) {
  const Sym x{'x', {0, 22, 6, 40}}, two{'2', {27, 31, 19, 28}}, minus{'-', {38, 50, 19, 23}};
  struct Case {
    const char* name;
    Sym operand;
    bool twoRaised;          // the model raised the 2 already
    bool goesOnWithTheRule;  // whether the sign and operand end in the x's exponent with the rule on
  } cases[] = {
      {"a 7 two and a half times the 2's size is the line's (x^{2}-7)", {'7', {64, 93, 2, 27}}, false, false},
      {"so it is after a 2 the model raised", {'7', {64, 93, 2, 27}}, true, false},
      {"one at the 2's size goes on with it (x^{2-7})", {'7', {54, 60, 17, 28}}, false, true},
  };
  forRuleOnAndOff("scriptOperandsAtTheScriptsSize", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({x, two, minus, c.operand});
      for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      if (c.twoRaised) hmcSetRelation(r.t, 0, 1, HMC_REL_SUP);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      EXPECT_EQ(r.t->relation[0][1], HMC_REL_SUP);
      const int want = !on || c.goesOnWithTheRule ? HMC_REL_SUP : HMC_REL_RIGHT;
      EXPECT_EQ(r.t->relation[0][2], want);
      EXPECT_EQ(r.t->relation[0][3], want);
    }
  });
}

// A coefficient 4 (30 high), an a hanging 9 below the 4's foot, then a symbol the model put on the
// line after the a (4ac or 4a^{c}).
TEST(RelationStage, AnExponentOfALetterIsRaisedOffTheDigitBeforeIt) {
  const Sym four{'4', {0, 19, 0, 29}}, a{'a', {22, 40, 6, 38}};
  struct Case {
    const char* name;
    Sym first, after;
    bool raisedWithTheRule;  // whether the symbol after the a ends as its superscript with the rule on
  } cases[] = {
      {"a c at the 4's foot stays on the line (4ac)", four, {'c', {44, 60, 8, 28}}, false},
      {"one raised off the 4's foot is the a's exponent (4a^{c})", four, {'c', {44, 62, 0, 22}}, true},
      {"one clearly smaller than the a is its exponent however low (4a^{n})", four, {'n', {44, 54, 20, 33}}, true},
      {"after a letter rather than a digit the a's own ink decides (ba^{c})", {'b', {0, 19, 0, 29}},
       {'c', {44, 60, 8, 28}}, true},
  };
  forRuleOnAndOff("exponentRaisedOffTheDigitBefore", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({c.first, a, c.after});
      for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      EXPECT_EQ(r.t->relation[1][2], on && !c.raisedWithTheRule ? HMC_REL_RIGHT : HMC_REL_SUP);
    }
    // Under a radical whose bar ends before the c, the raise keeps the c with the a: on the line it
    // would fall out of the radicand.
    SCOPED_TRACE(on ? "the c past a short radical's bar" : "the c past a short radical's bar, the rule off");
    HandStage r({{0x221A, {0, 50, 0, 47}}, {'4', {10, 29, 8, 37}}, {'a', {32, 50, 14, 46}}, {'c', {54, 70, 16, 36}}});
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j) hmcSetRelation(r.t, i, j, i == 0 && j < 3 ? HMC_REL_INSIDE : HMC_REL_RIGHT);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
    EXPECT_EQ(r.t->relation[2][3], HMC_REL_SUP);
  });
}

// A b 40 high (0-39), then a symbol the model put on the line after it. The rule that raises a 2 or
// 3 off a small letter's foot by more than 0.1 of its height is held off: it would raise every 2
// here.
TEST(RelationStage, AnExponentAtATallLettersTopIsRaised) {
  const hmc_test::RuleOff digitRule("digitRaisedOffASmallLetter");
  const Sym b{'b', {0, 19, 0, 39}};
  struct Case {
    const char* name;
    Sym after;
    bool raisedOff, raisedOn;  // whether it ends as the b's superscript with the rule off and on
  } cases[] = {
      {"a 2 at the b's top, smaller, raised 0.23 of it (b^{2})", {'2', {22, 34, 0, 30}}, false, true},
      {"as large as 0.8 of the b it is the line's (b2)", {'2', {22, 36, 0, 31}}, false, false},
      {"its top under the b's it is an x-height letter of the line (bz)", {'z', {22, 34, 4, 30}}, false, false},
      {"raised off the foot by under 0.14 it stays (b2)", {'2', {22, 34, 0, 34}}, false, false},
      {"raised 0.3 of the b it is the exponent by the tall letters' raise", {'2', {22, 34, 0, 27}}, true, true},
      {"a 1 there is as often a bracket (f(x) read t1x)", {'1', {22, 26, 0, 30}}, false, false},
  };
  forRuleOnAndOff("exponentAtATallLettersTop", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({b, c.after});
      hmcSetRelation(r.t, 0, 1, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SCRIPT_SIZES);
      EXPECT_EQ(r.t->relation[0][1], (on ? c.raisedOn : c.raisedOff) ? HMC_REL_SUP : HMC_REL_RIGHT);
    }
  });
}

// The model took a sign and what follows it into a radicand under a bar drawn on past them: a
// radical (0) with its bar to 119 over an x, the sign and a b (70-82), all inside.
TEST(RelationStage, AComparisonAndWhatFollowsItLeaveTheRadicand) {
  struct Rel {
    int i, j, code;
  };
  const HMC_RECT root = {0, 119, 0, 39}, x = {10, 22, 8, 35}, sign = {40, 52, 15, 28}, b = {70, 82, 8, 35};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    std::vector<Rel> before;  // besides everything inside the radical
    std::vector<int> joined, kept;
  } cases[] = {
      {"a less-than sign and the b after it follow the radical (\\sqrt{x}<b)",
       {{0x221A, root}, {'x', x}, {'<', sign}, {'b', b}}, {{1, 2, 1}, {2, 3, 1}}, {1}, {2, 3}},
      {"so do an arrow and its right side",
       {{0x221A, root}, {'x', x}, {0x2192, {40, 52, 18, 24}}, {'b', b}}, {{1, 2, 1}, {2, 3, 1}}, {1}, {2, 3}},
      {"a plus stays in (\\sqrt{x+b})",
       {{0x221A, root}, {'x', x}, {'+', sign}, {'b', b}}, {{1, 2, 1}, {2, 3, 1}}, {1, 2, 3}, {}},
      {"a sign that is the x's exponent stays in with it",
       {{0x221A, root}, {'x', x}, {'=', {24, 32, 0, 6}}, {'b', b}}, {{1, 2, 4}, {1, 3, 1}}, {1, 2, 3}, {}},
      {"an arrow written last inside, the b after it outside, follows the radical",
       {{0x221A, root}, {'x', x}, {0x2192, {40, 52, 18, 24}}, {'b', {125, 137, 8, 35}}}, {{1, 2, 1}, {2, 3, 1}, {0, 3, 1}},
       {1}, {2}},
      {"a b overlapping the sign still counts as right of it",
       {{0x221A, root}, {'x', x}, {'<', sign}, {'b', {48, 60, 8, 35}}}, {{1, 2, 1}, {2, 3, 1}}, {1}, {2, 3}},
      {"a symbol left of the sign stays in, though written after it",
       {{0x221A, root}, {'=', sign}, {'b', b}, {'x', x}}, {{1, 2, 1}, {3, 1, 1}, {3, 2, 1}}, {3}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    for (int k = 1; k <= 3; ++k) hmcSetRelation(r.t, 0, k, 5);
    for (const Rel& e : c.before) hmcSetRelation(r.t, e.i, e.j, e.code);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SHORT_BARS);
    for (int m : c.joined) EXPECT_EQ(r.t->relation[0][m], 5) << m;
    for (int m : c.kept) EXPECT_EQ(r.t->relation[0][m], 1) << m;
  }
}

// A fraction written as an exponent stands only a little raised: an e (0), 35 high from 74, a 1 over
// (1) a bar (2) and a 2 under it (3), then a sign (4) and an x (5), where the model put the fraction on
// the e's line and the sign and the x under the bar, past its end.
TEST(RelationStage, AFractionRaisedAfterALetterIsItsExponent) {
  struct Rel {
    int i, j, code;
  };
  const Sym e{'e', {0, 25, 74, 108}}, x{'x', {180, 205, 76, 108}}, sum{0x2211, {0, 30, 20, 66}};
  const std::vector<Rel> model = {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}, {1, 2, 2}, {2, 3, 2},
                                  {2, 4, 2}, {2, 5, 2}, {3, 4, 1}, {4, 5, 1}};
  struct Case {
    const char* name;
    int barTop;  // the bar, from 32 to 117, one unit thick
    HMC_SYMBOL_CODE sign;
    HMC_RECT signBox;
    bool underASum;  // the e is a sum's limit (a sum written over it as symbol 6)
    bool raised, signLeaves;
  } cases[] = {
      {"a bar about the base's top makes the fraction its exponent, the comparison after it on the e's line",
       70, '=', {127, 170, 80, 95}, false, true, true},
      {"an arrow after it leaves the fraction too", 70, 0x21D4, {127, 170, 78, 98}, false, true, true},
      {"a plus after it is left as the model put it", 80, '+', {127, 160, 74, 104}, false, true, false},
      {"a comparison starting over the bar stays in the denominator's row", 70, '=', {110, 150, 80, 95}, false, true,
       false},
      {"a bar about the base's middle is a fraction on the line (e\\frac{1}{2}=x)", 90, '=', {127, 170, 80, 95}, false,
       false, false},
      {"a bar far above the base is no exponent of it", 52, '=', {127, 170, 80, 95}, false, false, false},
      {"a sum's limit is no base (\\sum_{e}\\frac{1}{2})", 70, '=', {127, 170, 80, 95}, true, false, false},
  };
  forRuleOnAndOff("fractionAsExponent", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      // A y coordinate dy below the bar's top.
      const auto at = [&c](int dy) { return static_cast<int16_t>(c.barTop + dy); };
      std::vector<Sym> symbols{e,
                               {'1', {46, 53, at(-30), at(-6)}},
                               {'-', {32, 117, at(0), at(1)}},
                               {'2', {35, 46, at(6), at(32)}},
                               {c.sign, c.signBox},
                               x};
      if (c.underASum) symbols.push_back(sum);
      HandStage r(symbols);
      for (const Rel& m : model) hmcSetRelation(r.t, m.i, m.j, m.code);
      if (c.underASum) hmcSetRelation(r.t, 0, 6, HMC_REL_ABOVE);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SHORT_BARS);
      const bool raised = on && c.raised, leaves = on && c.signLeaves;
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(r.t->relation[0][k], raised ? HMC_REL_SUP : HMC_REL_RIGHT) << k;
      EXPECT_EQ(r.t->relation[0][4], HMC_REL_RIGHT);
      EXPECT_EQ(r.t->relation[2][4], leaves ? HMC_REL_RIGHT : HMC_REL_BELOW);
      EXPECT_EQ(r.t->relation[2][5], leaves ? HMC_REL_RIGHT : HMC_REL_BELOW);
      EXPECT_EQ(r.t->relation[3][4], leaves ? HMC_REL_NONE : HMC_REL_RIGHT);
    }
  });
}

// Two fraction bars stacked: an x (0) over a bar (1) over a b (2) over a wider bar (3) over a 2 (4),
// then a sign (5) and a Q (6) after the lower bar, where the model put the sign under the upper bar.
TEST(RelationStage, AFractionInANumeratorStandsOverTheOuterBar) {
  struct Rel {
    int i, j, code;
  };
  const std::vector<Rel> model = {{0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {1, 2, 2}, {1, 3, 2}, {1, 4, 2},
                                  {2, 3, 2}, {2, 4, 2}, {3, 4, 2}, {0, 5, 1}, {2, 5, 1}, {4, 5, 1}, {5, 6, 1},
                                  {3, 6, 1}};
  struct Case {
    const char* name;
    HMC_RECT upperBar;
    HMC_SYMBOL_CODE sign;
    HMC_RECT signBox;
    int upperToSign, lowerToSign;  // the model's relations from the bars to the sign
    bool apart;
  } cases[] = {
      {"a narrower bar over the one the equals sign follows is the numerator's (\\frac{\\frac{x}{b}}{2}=Q)",
       {3, 20, 18, 19}, '=', {29, 55, 43, 52}, 2, 1, true},
      {"so with an arrow", {3, 20, 18, 19}, 0x2192, {29, 55, 44, 50}, 2, 1, true},
      {"an equals sign on the upper bar's line makes the lower bar a denominator's (\\frac{x}{\\frac{b}{2}}=Q)",
       {3, 20, 18, 19}, '=', {29, 55, 14, 23}, 1, 1, false},
      {"a plus after the lower bar tells no line", {3, 20, 18, 19}, '+', {29, 55, 38, 58}, 2, 1, false},
      {"an upper bar as wide as the lower one stays stacked on it", {0, 22, 18, 19}, '=', {29, 55, 43, 52}, 2, 1,
       false},
  };
  forRuleOnAndOff("fractionInANumerator", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({{'x', {5, 17, 0, 14}}, {'-', c.upperBar}, {'b', {5, 17, 29, 44}}, {'-', {0, 22, 49, 50}},
                   {'2', {5, 16, 55, 80}}, {c.sign, c.signBox}, {'Q', {63, 86, 29, 63}}});
      for (const Rel& m : model) hmcSetRelation(r.t, m.i, m.j, m.code);
      hmcSetRelation(r.t, 1, 5, c.upperToSign);
      hmcSetRelation(r.t, 3, 5, c.lowerToSign);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SHORT_BARS);
      EXPECT_EQ(r.t->relation[3][1], on && c.apart ? HMC_REL_NONE : HMC_REL_ABOVE);
      EXPECT_EQ(r.t->relation[3][2], HMC_REL_ABOVE);  // the parts stay on the bars
      EXPECT_EQ(r.t->relation[1][2], HMC_REL_BELOW);
    }
  });
}

// A colon after a letter, which the model reads as the letter's script: a q (0) 24 high from 19, the
// colon (1) and a Q (2) after it (q:\mathbb{Q}).
TEST(RelationStage, AColonStandsOnTheLine) {
  struct Case {
    const char* name;
    HMC_RECT colon;
    int model;         // the model's relation from the q to the colon
    bool overABar;     // a bar (3) under the colon, the colon standing over it
    int after;         // the relation with the rule on
  } cases[] = {
      {"a colon across the q's middle read as its exponent is its right neighbour", {21, 23, 22, 41}, HMC_REL_SUP, false,
       HMC_REL_RIGHT},
      {"so is one read as its index", {21, 23, 24, 43}, HMC_REL_SUB, false, HMC_REL_RIGHT},
      {"a colon wholly above the q's middle stays its script", {21, 23, 0, 14}, HMC_REL_SUP, false, HMC_REL_SUP},
      {"a colon over a bar is a fraction's part and left to it", {21, 23, 22, 41}, HMC_REL_SUP, true, HMC_REL_SUP},
  };
  forRuleOnAndOff("colonOnTheLine", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      std::vector<Sym> symbols{{'q', {0, 16, 19, 42}}, {':', c.colon}, {0x211A, {28, 50, 14, 45}}};
      if (c.overABar) symbols.push_back({'-', {18, 40, 46, 47}});
      HandStage r(symbols);
      hmcSetRelation(r.t, 0, 1, c.model);
      hmcSetRelation(r.t, 0, 2, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 1, 2, HMC_REL_RIGHT);
      if (c.overABar) hmcSetRelation(r.t, 1, 3, HMC_REL_BELOW);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_OPERATORS);
      EXPECT_EQ(r.t->relation[0][1], on ? c.after : c.model);
    }
  });
}

// A colon written small in the lower half of the symbol before it (0, 40 high from 0, its middle at
// 20), which the model reads as that symbol's script, and an R (2) after it (V:\mathbb{R}).
TEST(RelationStage, AColonInTheLowerHalfStandsOnTheLine) {
  struct Case {
    const char* name;
    HMC_SYMBOL_CODE base;
    HMC_RECT colon;
    int model;  // the model's relation from the base to the colon
    int after;  // the relation with the rule on
  } cases[] = {
      {"after a capital, read as its index: its right neighbour", 'V', {34, 37, 22, 40}, HMC_REL_SUB, HMC_REL_RIGHT},
      {"read as its exponent: the same", 'V', {34, 37, 22, 40}, HMC_REL_SUP, HMC_REL_RIGHT},
      {"after a unit word", 0x4F11, {34, 37, 22, 44}, HMC_REL_SUB, HMC_REL_RIGHT},
      {"its foot more than an eighth below the capital's: an index", 'V', {34, 37, 28, 46}, HMC_REL_SUB, HMC_REL_SUB},
      {"after a digit (a ratio): as the model read it", '2', {34, 37, 22, 40}, HMC_REL_SUB, HMC_REL_SUB},
  };
  forRuleOnAndOff("colonStandingOnTheLine", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({{c.base, {0, 30, 0, 40}}, {':', c.colon}, {0x211D, {44, 74, 0, 40}}});
      hmcSetRelation(r.t, 0, 1, c.model);
      hmcSetRelation(r.t, 0, 2, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 1, 2, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_OPERATORS);
      EXPECT_EQ(r.t->relation[0][1], on ? c.after : c.model);
    }
  });
}

// A limit word 120 x 40 (0), its row n (1), an arrow (2) and a 0 (3) under it, and an m (4) and a
// plus (5) on its line after it, where the model raised the m and the plus off the 0.
TEST(RelationStage, ALimitWordsLineLeavesItsLimitRow) {
  struct Rel {
    int i, j, code;
  };
  const std::vector<Rel> model = {{0, 1, 2}, {0, 2, 2}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}, {0, 5, 1},
                                  {4, 5, 1}, {3, 4, 4}, {3, 5, 4}};
  struct Case {
    const char* name;
    HMC_SYMBOL_CODE word;
    HMC_RECT zero, m;
    int wordToZero;  // the model's relation from the word to the 0
    bool leaves;
  } cases[] = {
      {"an operand raised off the row's end is on the word's line (\\liminf_{n\\searrow 0}m+n)", 0x4E20,
       {80, 92, 42, 60}, {130, 150, 12, 39}, 2, true},
      {"the same after limsup", 0x4E21, {80, 92, 42, 60}, {130, 150, 12, 39}, 2, true},
      {"the row's end written just past the word, unrelated to it", 0x4E21, {122, 134, 42, 60}, {150, 170, 12, 39}, 0,
       true},
      {"a row's end far past the word is no limit", 0x4E21, {150, 162, 42, 60}, {175, 195, 12, 39}, 0, false},
      {"a script at the row's height stays the 0's", 0x4E20, {80, 92, 42, 60}, {122, 130, 36, 50}, 2, false},
      {"a word that takes no limits beneath it", 0x4E01, {80, 92, 42, 60}, {130, 150, 12, 39}, 2, false},
  };
  forRuleOnAndOff("limitRowLeavesTheLine", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({{c.word, {0, 119, 0, 39}}, {'n', {50, 60, 45, 60}}, {0x2198, {63, 75, 44, 58}}, {'0', c.zero},
                   {'m', c.m}, {'+', {static_cast<int16_t>(c.m.right + 5), static_cast<int16_t>(c.m.right + 20),
                                  static_cast<int16_t>(c.m.top + 3), static_cast<int16_t>(c.m.bottom - 3)}}});
      for (const Rel& e : model) hmcSetRelation(r.t, e.i, e.j, e.code);
      hmcSetRelation(r.t, 0, 3, c.wordToZero);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_LIMITS);
      const int want = on && c.leaves ? HMC_REL_NONE : HMC_REL_SUP;
      EXPECT_EQ(r.t->relation[3][4], want);
      EXPECT_EQ(r.t->relation[3][5], want);
      EXPECT_EQ(r.t->relation[2][3], HMC_REL_RIGHT);  // the row stays one
    }
  });
}

// lim (0) with its limit row x (1) and an arrow (2) under its right end, the row's value (3) written
// right after the arrow, a fraction bar (4) begun over that value with sin (5) over it, and a
// denominator x (6) under it; the model stacked the value under the bar and left it unrelated to lim
// (\lim_{x\to 0}\frac{\sin x}{x} read \lim_{x\to}\frac{\sin x}{0x}).
TEST(RelationStage, ALimitRowsValueBeforeABarStaysInTheRow) {
  struct Case {
    const char* name;
    HMC_RECT value;
    bool denominator;  // whether the bar has its x under it besides the value
    bool takenWithTheRule;
  } cases[] = {
      {"a 0 right after the arrow, far from the denominator's x, is the row's value", {92, 102, 34, 48}, true, true},
      {"a 0 nearer the denominator's x than the arrow is the denominator's (\\frac{\\sin x}{0x})", {124, 134, 34, 48},
       true, false},
      {"a bar with nothing else under it keeps the 0", {92, 102, 34, 48}, false, false},
      {"a 0 level with lim's middle rather than the arrow is no value of the row", {92, 102, 10, 24}, true, false},
  };
  forRuleOnAndOff("limitValueBeforeABar", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      std::vector<Sym> symbols = {{0x4E19, {0, 89, 0, 39}}, {'x', {60, 72, 36, 50}}, {0x2192, {75, 90, 39, 43}},
                                  {'0', c.value},           {'-', {98, 200, 28, 30}}, {0x4E01, {110, 170, 4, 24}}};
      if (c.denominator) symbols.push_back({'x', {140, 152, 36, 50}});
      HandStage r(symbols);
      const int n = static_cast<int>(symbols.size());
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 0, 1, HMC_REL_BELOW);
      hmcSetRelation(r.t, 0, 2, HMC_REL_BELOW);
      hmcSetRelation(r.t, 0, 3, HMC_REL_NONE);
      hmcSetRelation(r.t, 4, 3, HMC_REL_BELOW);
      hmcSetRelation(r.t, 4, 5, HMC_REL_ABOVE);
      if (c.denominator) hmcSetRelation(r.t, 4, 6, HMC_REL_BELOW);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_LIMITS);
      const bool taken = on && c.takenWithTheRule;
      EXPECT_EQ(r.t->relation[0][3], taken ? HMC_REL_BELOW : HMC_REL_NONE);
      EXPECT_EQ(r.t->relation[4][3], taken ? HMC_REL_NONE : HMC_REL_BELOW);
      if (c.denominator) {
        EXPECT_EQ(r.t->relation[4][6], HMC_REL_BELOW);  // the denominator stays
      }
    }
  });
}

// A log 50 high (its middle at 24, its lowest fifth from 39 down), a base run half the argument's
// size standing lower, and the argument: the model put the base under the word's end or raised the
// argument over the word (log_{2}7 read log 27 or log 2^{7}).
TEST(RelationStage, ALogBaseMeasuredAgainstItsArgument) {
  struct Rel {
    int i, j, code;
  };
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    std::vector<Rel> model;
    std::vector<int> wantWithTheRule;  // the relations from the word to symbols 1, 2, ... with the rule on
    std::vector<int> wantWithout;
  } cases[] = {
      {"a base under the word's end, the argument beside it (log_{2}7)",
       {{0x4E23, {0, 59, 0, 49}}, {'2', {55, 65, 20, 37}}, {'7', {70, 90, 0, 30}}},
       {{0, 1, HMC_REL_BELOW}, {0, 2, HMC_REL_RIGHT}},
       {HMC_REL_SUB, HMC_REL_RIGHT},
       {HMC_REL_BELOW, HMC_REL_RIGHT}},
      {"a base beside the word, the argument raised over it",
       {{0x4E23, {0, 59, 0, 49}}, {'2', {62, 72, 20, 37}}, {'7', {76, 96, 0, 24}}},
       {{0, 1, HMC_REL_RIGHT}, {0, 2, HMC_REL_SUP}},
       {HMC_REL_SUB, HMC_REL_RIGHT},
       {HMC_REL_RIGHT, HMC_REL_SUP}},
      {"a run of two, its second digit under the word's end (log_{10}5)",
       {{0x4E23, {0, 59, 0, 49}}, {'1', {50, 53, 20, 37}}, {'0', {56, 64, 21, 37}}, {'5', {70, 90, 0, 30}}},
       {{0, 1, HMC_REL_BELOW}, {0, 2, HMC_REL_BELOW}, {0, 3, HMC_REL_RIGHT}},
       {HMC_REL_SUB, HMC_REL_SUB, HMC_REL_RIGHT},
       {HMC_REL_BELOW, HMC_REL_BELOW, HMC_REL_RIGHT}},
      {"its 1 drawn shorter than the 0 after it (1.3 times its size), the 1 beside the word",
       {{0x4E23, {0, 59, 0, 49}}, {'1', {60, 63, 24, 37}}, {'0', {66, 74, 20, 37}}, {'5', {80, 100, 0, 30}}},
       {{0, 1, HMC_REL_RIGHT}, {0, 2, HMC_REL_SUB}, {0, 3, HMC_REL_RIGHT}},
       {HMC_REL_SUB, HMC_REL_SUB, HMC_REL_RIGHT},
       {HMC_REL_RIGHT, HMC_REL_SUB, HMC_REL_RIGHT}},
      {"a digit as large as the argument raised over the word is its exponent (log^{2}7 stays)",
       {{0x4E23, {0, 59, 0, 49}}, {'2', {62, 80, 14, 37}}, {'7', {84, 104, 0, 24}}},
       {{0, 1, HMC_REL_RIGHT}, {0, 2, HMC_REL_SUP}},
       {HMC_REL_RIGHT, HMC_REL_SUP},
       {HMC_REL_RIGHT, HMC_REL_SUP}},
      {"a symbol level with the argument's foot is its first digit (log 35)",
       {{0x4E23, {0, 59, 0, 49}}, {'3', {55, 65, 13, 30}}, {'5', {70, 90, 0, 30}}},
       {{0, 1, HMC_REL_BELOW}, {0, 2, HMC_REL_RIGHT}},
       {HMC_REL_BELOW, HMC_REL_RIGHT},
       {HMC_REL_BELOW, HMC_REL_RIGHT}},
  };
  forRuleOnAndOff("logBaseRunAgainstItsArgument", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r(c.symbols);
      const int n = static_cast<int>(c.symbols.size());
      for (int i = 1; i < n; ++i)
        for (int j = i + 1; j < n; ++j) hmcSetRelation(r.t, i, j, HMC_REL_RIGHT);
      for (const Rel& e : c.model) hmcSetRelation(r.t, e.i, e.j, e.code);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_LOG_BASE);
      const std::vector<int>& want = on ? c.wantWithTheRule : c.wantWithout;
      for (int k = 1; k < n; ++k) EXPECT_EQ(r.t->relation[0][k], want[static_cast<size_t>(k - 1)]) << "symbol " << k;
    }
  });
}

// A sum (0) 30 high with its lower limit row n (1), a sign (2) and a 1 (3), the n at the sum's right
// end, the sign and the 1 past it; the sign stands at the operators' axis, above the n's middle, and
// the model put it on the sum's line (\sum_{n=1} read \sum_{n1}^{}=).
TEST(RelationStage, ASignBetweenTwoSymbolsOfALimitRowIsInIt) {
  struct Case {
    const char* name;
    Sym sign;
    bool inTheRowWithTheRule;
  } cases[] = {
      {"an equals sign between the n and the 1, above the n, is in the row", {'=', {35, 41, 48, 51}}, true},
      {"so is a minus there", {'-', {35, 41, 50, 50}}, true},
      {"one reaching over the 1 is not between them", {'=', {35, 47, 48, 51}}, false},
      {"one above the row's height stands on the sum's line", {'=', {35, 41, 36, 39}}, false},
      {"a letter there is no sign", {'x', {35, 41, 46, 52}}, false},
  };
  forRuleOnAndOff("signInALimitRow", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({{0x2211, {0, 29, 20, 49}}, {'n', {24, 32, 52, 58}}, c.sign, {'1', {44, 46, 42, 58}}});
      hmcSetRelation(r.t, 0, 1, HMC_REL_BELOW);
      hmcSetRelation(r.t, 0, 2, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 0, 3, HMC_REL_BELOW);
      hmcSetRelation(r.t, 1, 3, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 2, 3, HMC_REL_RIGHT);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_LIMITS);
      EXPECT_EQ(r.t->relation[0][2], on && c.inTheRowWithTheRule ? HMC_REL_BELOW : HMC_REL_RIGHT);
      EXPECT_EQ(r.t->relation[0][3], HMC_REL_BELOW);  // the row's 1 stays
    }
  });
}

// A word (0) 40 x 56, taller than the sum (1) 41 high from 60 (the word dy with its descender), and
// the sum's limit k (2) begun left of the sum under the gap, where the model stacked it under both
// (\int 9dy\equiv\sum_{k=1}); a word much taller than the operator is not cleared as its line's.
TEST(RelationStage, ALimitStandsUnderItsOperatorNotAWordBefore) {
  struct Case {
    const char* name;
    HMC_SYMBOL_CODE word;
    HMC_RECT k;
    bool leaves;
  } cases[] = {
      {"a limit overlapping the sum leaves dy", 0x4E25, {55, 65, 45, 60}, true},
      {"the same left of a product", 0x4E25, {55, 65, 45, 60}, true},
      {"a symbol overlapping no operator stays", 0x4E25, {44, 52, 45, 60}, false},
      {"a symbol overlapping the word too stays", 0x4E25, {35, 65, 45, 60}, false},
      {"a word that takes limits beneath it keeps it", 0x4E21, {55, 65, 45, 60}, false},
  };
  forRuleOnAndOff("limitStandsUnderItsOperator", [&](bool on) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      const HMC_SYMBOL_CODE op = i == 1 ? 0x220F : 0x2211;
      HandStage r({{c.word, {0, 39, -8, 47}}, {op, {60, 90, 0, 40}}, {'k', c.k}});
      hmcSetRelation(r.t, 0, 1, HMC_REL_RIGHT);
      hmcSetRelation(r.t, 2, 0, HMC_REL_ABOVE);
      hmcSetRelation(r.t, 2, 1, HMC_REL_ABOVE);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_LIMITS);
      EXPECT_EQ(r.t->relation[2][0], on && c.leaves ? HMC_REL_NONE : HMC_REL_ABOVE);
    }
  });
}

// \lim_{n\to\infty}\sum_{j=0}: lim (0) with n, the arrow and infinity under it (1-3), the sum (4), and the
// sum's row j, =, 0 (5-7) with the j begun under lim's end, its middle past it. The model stacked the
// j under lim, beside infinity, and the = and 0 under the sum.
TEST(RelationStage, ALimitRowBegunUnderAWordsEndIsTheNextOperators) {
  struct Rel {
    int i, j, code;
  };
  struct Case {
    const char* name;
    HMC_SYMBOL_CODE first, second;  // the codes of symbols 5 and 6
    HMC_RECT firstBox;
    bool underTheSumToo;  // the model stacked symbol 5 under the sum as well
    bool moves;
  } cases[] = {
      {"the index begun under lim's end starts the sum's row", 'j', '=', {44, 52, 40, 60}, false, true},
      {"so it does when the model stacked it under both", 'j', '=', {44, 52, 40, 60}, true, true},
      {"an infinity ending lim's row past its end stays", 0x221E, '=', {44, 52, 40, 60}, false, false},
      {"a letter followed by no equals sign stays", 'j', '+', {44, 52, 40, 60}, false, false},
      {"a letter whose middle lies under lim stays", 'j', '=', {36, 44, 40, 60}, false, false},
  };
  forRuleOnAndOff("limitRowOfTheNextOperator", [&](bool on) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? "" : ", the rule off"));
      HandStage r({{0x4E19, {0, 46, 6, 35}},
                   {'n', {2, 9, 42, 50}},
                   {0x2192, {13, 27, 43, 47}},
                   {0x221E, {30, 40, 42, 48}},
                   {0x2211, {51, 76, 5, 34}},
                   {c.first, c.firstBox},
                   {c.second, {53, 66, 46, 52}},
                   {'0', {70, 80, 40, 56}}});
      const std::vector<Rel> model = {
          {0, 1, HMC_REL_BELOW}, {0, 2, HMC_REL_BELOW}, {0, 3, HMC_REL_BELOW}, {0, 4, HMC_REL_RIGHT},
          {0, 5, HMC_REL_BELOW}, {1, 2, HMC_REL_RIGHT}, {1, 3, HMC_REL_RIGHT}, {2, 3, HMC_REL_RIGHT},
          {1, 5, HMC_REL_RIGHT}, {2, 5, HMC_REL_RIGHT}, {3, 5, HMC_REL_RIGHT}, {4, 6, HMC_REL_BELOW},
          {4, 7, HMC_REL_BELOW}, {5, 7, HMC_REL_RIGHT}, {6, 7, HMC_REL_RIGHT}};
      for (const Rel& e : model) hmcSetRelation(r.t, e.i, e.j, e.code);
      if (c.underTheSumToo) hmcSetRelation(r.t, 4, 5, HMC_REL_BELOW);
      hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_LIMITS);
      const bool moved = on && c.moves;
      EXPECT_EQ(r.t->relation[0][5], moved ? HMC_REL_NONE : HMC_REL_BELOW);
      EXPECT_EQ(r.t->relation[4][5], moved || c.underTheSumToo ? HMC_REL_BELOW : HMC_REL_NONE);
      EXPECT_EQ(r.t->relation[3][5], moved ? HMC_REL_NONE : HMC_REL_RIGHT);
      if (moved) {
        EXPECT_EQ(r.t->relation[5][6], HMC_REL_RIGHT);
      }
    }
  });
}

// A degree drawn across the hook's rise: the model put it up-left of the radical (8), the rule of
// pairs unrelated it. A radical (0) from 20, a 3 written after it (1) and the radicand x (2), 31 high.
TEST(RelationStage, ADegreeDrawnOverTheHookIsTheDegree) {
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    std::vector<std::array<int, 3>> model;  // relations as the model and the rule of pairs left them
    std::vector<std::array<int, 4>> best;   // i, j, the model's best, the relation after the pair rules
    std::vector<std::array<int, 3>> want;
  } cases[] = {
      {"a small digit high over the hook's start is the degree (\\sqrt[3]{x})",
       {{0x221A, {20, 120, 0, 60}}, {'3', {10, 22, 8, 20}}, {'x', {40, 60, 25, 55}}}, {{0, 2, 5}, {1, 2, 1}},
       {{0, 1, 8, 0}}, {{0, 1, 8}}},
      {"one the model put elsewhere stays unrelated",
       {{0x221A, {20, 120, 0, 60}}, {'3', {10, 22, 8, 20}}, {'x', {40, 60, 25, 55}}}, {{0, 2, 5}, {1, 2, 1}},
       {{0, 1, 1, 0}}, {{0, 1, 0}}},
      {"one starting right of the radical's start does too",
       {{0x221A, {20, 120, 0, 60}}, {'3', {25, 35, 8, 20}}, {'x', {40, 60, 25, 55}}}, {{0, 2, 5}, {1, 2, 1}},
       {{0, 1, 8, 0}}, {{0, 1, 0}}},
      {"one reaching the radical's lower part does too",
       {{0x221A, {20, 120, 0, 60}}, {'3', {10, 22, 28, 40}}, {'x', {40, 60, 25, 55}}}, {{0, 2, 5}, {1, 2, 1}},
       {{0, 1, 8, 0}}, {{0, 1, 0}}},
      {"one of the radicand's size does too (3\\sqrt{x})",
       {{0x221A, {20, 120, 0, 60}}, {'3', {10, 22, 2, 22}}, {'x', {40, 60, 25, 55}}}, {{0, 2, 5}, {1, 2, 1}},
       {{0, 1, 8, 0}}, {{0, 1, 0}}},
      {"one reaching past the radicand's start does too",
       {{0x221A, {20, 120, 0, 60}}, {'3', {10, 42, 8, 20}}, {'x', {40, 60, 25, 55}}}, {{0, 2, 5}, {1, 2, 1}},
       {{0, 1, 8, 0}}, {{0, 1, 0}}},
      {"the degree of an inner radical stays its own (\\sqrt{\\sqrt[5]{x}})",
       {{0x221A, {20, 140, 0, 60}}, {'5', {10, 22, 8, 20}}, {0x221A, {30, 130, 10, 58}}, {'x', {60, 80, 25, 55}}},
       {{0, 2, 5}, {0, 3, 5}, {2, 3, 5}, {2, 1, 8}, {1, 3, 1}}, {{0, 1, 8, 0}}, {{0, 1, 0}, {2, 1, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    for (const auto& e : c.model) hmcSetRelation(r.t, e[0], e[1], e[2]);
    for (const auto& e : c.best) {
      r.work->modelBest[e[0]][e[1]] = static_cast<int8_t>(e[2]);
      r.work->modelBest[e[1]][e[0]] = static_cast<int8_t>(hmcInverseRelation(e[2]));
      hmcSetRelation(r.t, e[0], e[1], e[3]);
    }
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SHORT_BARS);
    for (const auto& e : c.want) EXPECT_EQ(r.t->relation[e[0]][e[1]], e[2]) << e[0] << "-" << e[1];
  }
}

// A degree written right after its radical, high over the hook: drawn tall it is no script of the
// radical by size, and a symbol before the radical takes it as its limit or exponent. A radical (0
// or 1) from 30 to 130, 20 to 70 high, its radicand x; {i, j, code} as the model left them.
TEST(RelationStage, ADegreeWrittenAfterTheRadicalIsItsAlone) {
  const HMC_RECT root = {30, 130, 20, 70}, x = {50, 70, 35, 65};
  struct Case {
    const char* name;
    std::vector<Sym> symbols;
    std::vector<std::array<int, 3>> before;
    std::vector<std::array<int, 3>> want;
  } cases[] = {
      {"a tall digit rising above the bar is the degree (\\sqrt[3]{x})",
       {{0x221A, root}, {'3', {18, 32, 5, 40}}, {'x', x}}, {{0, 2, 5}, {1, 2, 1}}, {{0, 1, 8}}},
      {"one not rising above the bar stays unrelated", {{0x221A, root}, {'3', {18, 32, 22, 40}}, {'x', x}},
       {{0, 2, 5}, {1, 2, 1}}, {{0, 1, 0}}},
      {"one reaching past the radicand's start stays unrelated", {{0x221A, root}, {'3', {18, 52, 5, 40}}, {'x', x}},
       {{0, 2, 5}, {1, 2, 1}}, {{0, 1, 0}}},
      {"a sign there stays unrelated", {{0x221A, root}, {'+', {18, 32, 5, 40}}, {'x', x}}, {{0, 2, 5}, {1, 2, 1}},
       {{0, 1, 0}}},
      {"the degree of an inner radical stays its own (\\sqrt{\\sqrt[5]{x}})",
       {{0x221A, root}, {'5', {18, 32, 5, 40}}, {0x221A, {40, 128, 30, 68}}, {'x', {60, 80, 40, 66}}},
       {{0, 2, 5}, {0, 3, 5}, {2, 3, 5}, {2, 1, 8}, {1, 3, 1}}, {{0, 1, 0}, {2, 1, 8}}},
      {"an integral's upper limit that is the degree is the radical's alone (\\int \\sqrt[5]{x})",
       {{0x222B, {0, 12, 0, 90}}, {0x221A, root}, {'5', {20, 32, 5, 40}}, {'x', x}},
       {{0, 1, 1}, {0, 2, 7}, {1, 2, 8}, {1, 3, 5}, {0, 3, 1}}, {{0, 2, 0}, {1, 2, 8}}},
      {"so is an exponent of the symbol before the radical",
       {{'a', {0, 15, 45, 65}}, {0x221A, root}, {'5', {20, 32, 5, 40}}, {'x', x}},
       {{0, 1, 1}, {0, 2, 4}, {1, 2, 8}, {1, 3, 5}, {0, 3, 1}}, {{0, 2, 0}, {1, 2, 8}}},
      {"a digit ending below the radical's centre keeps its script",
       {{'a', {0, 15, 45, 65}}, {0x221A, root}, {'5', {20, 32, 25, 52}}, {'x', x}},
       {{0, 1, 1}, {0, 2, 4}, {1, 2, 8}, {1, 3, 5}, {0, 3, 1}}, {{0, 2, 4}}},
      {"a digit starting right of the radical's start keeps its script",
       {{'a', {0, 15, 45, 65}}, {0x221A, root}, {'5', {34, 44, 5, 30}}, {'x', x}},
       {{0, 1, 1}, {0, 2, 4}, {1, 2, 8}, {1, 3, 5}, {0, 3, 1}}, {{0, 2, 4}}},
      {"one written before the radical keeps its script",
       {{'a', {0, 15, 45, 65}}, {'5', {20, 32, 5, 40}}, {0x221A, root}, {'x', x}},
       {{0, 2, 1}, {0, 1, 4}, {2, 1, 8}, {2, 3, 5}, {0, 3, 1}}, {{0, 1, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandStage r(c.symbols);
    for (const auto& e : c.before) hmcSetRelation(r.t, e[0], e[1], e[2]);
    hmcCorrectRelations(r.t, r.work.get(), HMC_REL_PASS_SHORT_BARS);
    for (const auto& e : c.want) EXPECT_EQ(r.t->relation[e[0]][e[1]], e[2]) << e[0] << "-" << e[1];
  }
}

// Every relation written is mirrored with its inverse, after each stage, on generated formulas; the
// links name no symbol itself and lie in range.
TEST(RelationStage, RelationsAreMirroredAndLinksSane) {
  const std::vector<uint32_t> block = mhw::writeRelationModel(hmc_test::fitRelationModel(1000, 40));
  SGM_REL model{};
  hcrLoadSGM_REL(block.data(), &model);
  hmc_test::Stage stage;
  hmc_test::DrawOptions o;
  int checked = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    hmc_test::Analysed a;
    if (!a.build(hmc_test::randomFormula(seed, o))) continue;
    ++checked;
    // Each stage in turn added to the ones before it: 0, 1, 3, 7, ... up to every pass.
    for (int passes = 0; passes <= HMC_REL_PASSES_ALL; passes = passes * 2 + 1) {
      SCOPED_TRACE(passes);
      stage.run(&a, &model, passes, HMC_LINK_REPAIRS_ALL);
      const HMC_EXPR_TREE& t = *stage.tree();
      const int n = t.symbolCount;
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          if (i == j) continue;
          ASSERT_EQ(t.relation[j][i], hmcInverseRelation(t.relation[i][j])) << a.formula.latex;
        }
        for (int slot = 0; slot < 8; ++slot) {
          ASSERT_NE(t.links[i][slot], i);
          ASSERT_GE(t.links[i][slot], -1);
          ASSERT_LT(t.links[i][slot], n);
        }
      }
    }
  }
  EXPECT_GT(checked, 30);
}

// The model's two classes of every pair, as full scoring of the pair ranks them, on generated
// formulas, each related twice (the second time from what the first kept): a kept answer is the one
// of the pair's own features.
TEST(RelationStage, ModelRelationsAreThoseOfFullScoring) {
  const std::vector<uint32_t> block = mhw::writeRelationModel(hmc_test::fitRelationModel(1000, 40));
  SGM_REL model{};
  hcrLoadSGM_REL(block.data(), &model);
  hmc_test::Stage stage;
  hmc_test::DrawOptions o;
  long pairs = 0;
  for (uint32_t seed = 2001; seed <= 2030; ++seed) {
    hmc_test::Analysed a;
    if (!a.build(hmc_test::randomFormula(seed, o))) continue;
    for (int round = 0; round < 2; ++round) {
      stage.run(&a, &model, HMC_REL_PASSES_ALL, HMC_LINK_REPAIRS_ALL);
      const HMC_ANALYSIS_WORK& w = *stage.work;
      const int n = stage.tree()->symbolCount;
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
          float f[SGM_REL_FEATURES];
          hmcRelationFeatures(&w, i, j, &model, f);
          int scores[SGM_REL_CLASSES], marks[SGM_REL_CLASSES];
          const int best = getGmmScore_REL(f, &model, 0, scores, marks);
          int second = -1;
          for (int c = 0, low = 9999999; c < SGM_REL_CLASSES; ++c)
            if (c != best && scores[c] < low) low = scores[c], second = c;
          ASSERT_EQ(w.modelBest[i][j], best + 1) << a.formula.latex << " " << i << " " << j << " round " << round;
          ASSERT_EQ(w.modelSecond[i][j], second + 1) << a.formula.latex << " " << i << " " << j;
          ++pairs;
        }
    }
  }
  EXPECT_GT(pairs, 2000);
}

// New values bound at the same address are used at once: nothing scored with the old ones is reused.
TEST(RelationStage, ModelRelationsFollowTheModelsValues) {
  HandStage r({{'x', {0, 19, 10, 29}}, {'y', {30, 49, 10, 29}}, {'z', {60, 79, 10, 29}}});
  Forced model(1, 2);
  const Forced first(1, 2), other(3, 5);
  for (int g : {1, 3, 1}) {
    const std::vector<uint32_t>& values = g == 1 ? first.block : other.block;
    std::copy(values.begin(), values.end(), model.block.begin());
    hmcSpatialRelations(r.t, r.work.get(), &model.rel, HMC_REL_PASSES_ALL);
    for (int j : {1, 2}) {
      EXPECT_EQ(r.work->modelBest[0][j], g) << j;
      EXPECT_EQ(r.work->modelSecond[0][j], g == 1 ? 2 : 5) << j;
    }
  }
}

TEST(RelationStage, AHypothesisOf128SymbolsFillsEveryArray) {
  Hand h;
  for (int k = 0; k < 128; ++k) {
    const int16_t x = static_cast<int16_t>(30 * (k % 16)), y = static_cast<int16_t>(40 * (k / 16));
    h.add(k % 2 == 0 ? 'x' : '+', {x, static_cast<int16_t>(x + 19), y, static_cast<int16_t>(y + 19)});
  }
  auto engine = std::make_unique<HMC_ENGINE>();
  auto work = std::make_unique<HMC_ANALYSIS_WORK>();
  HMC_EXPR_TREE* t = hmcEngineTree(engine.get());
  std::memset(t, 0x5A, sizeof *t);
  t->itemCount = 0;
  ASSERT_EQ(hmcPrepareTree(t, &h.hypotheses[0], h.context(), 0, work.get()), 0);
  const Forced model(1, 2);
  hmcSpatialRelations(t, work.get(), &model.rel, HMC_REL_PASSES_ALL);
  hmcNeighbourLinks(t, work.get(), HMC_LINK_REPAIRS_ALL);
  EXPECT_EQ(t->symbolCount, 128);
  EXPECT_EQ(t->codes[127], '+');
  EXPECT_EQ(t->boxes[127].left, 30 * 15);
  EXPECT_EQ(t->boxes[127].bottom, 40 * 7 + 19);
  EXPECT_EQ(t->relation[0][127], 1);
  EXPECT_EQ(t->relation[127][0], 6);
  EXPECT_EQ(t->relation[126][127], 1);
  EXPECT_EQ(t->links[126][HMC_LINK_RIGHT], 127);
  EXPECT_EQ(t->links[127][HMC_LINK_LEFT], 126);
  EXPECT_EQ(t->links[127][HMC_LINK_RIGHT], -1);
  EXPECT_EQ(work->modelBest[127][0], 6);
  EXPECT_EQ(h.hypotheses[0].symbols[127].matrixId, -1);
}

}  // namespace
