// Bracket repair in the segment pass of refinement: missing "(" and ")" and a trailing big operator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hmc_refine.h"
#include "tree_scene.h"

namespace {

using hmc_test::TreeScene;

// The first entry of codes is the top candidate and also becomes the node's code. A stroke count
// of 0 stands for an item, which has a box and a code but no ink.
struct Sym {
  std::vector<HMC_SYMBOL_CODE> codes;
  int width, height, strokes;
};

// One baseline of symbols 40 units apart, bottoms aligned; returns the top codes after refinement.
std::string refined(const std::vector<Sym>& row, TreeScene* out = nullptr) {
  // A scene passed in must be empty: the baseline and the refinement start at node 0, and the
  // returned string covers every symbol in the scene.
  TreeScene local;
  TreeScene& s = out != nullptr ? *out : local;
  int x = 0;
  for (const Sym& sym : row) {
    // A symbol 60 high spans 0 to 59. A taller one gets a negative top, such as -35 for the 1 of
    // height 95.
    const int k = s.add({}, {static_cast<int16_t>(x), static_cast<int16_t>(x + sym.width - 1),
                             static_cast<int16_t>(60 - sym.height), 59},
                        sym.strokes);
    HMC_SEG_SYMBOL& h = s.symbol(k);
    for (size_t c = 0; c < sym.codes.size(); ++c) h.codes[c] = sym.codes[c];
    h.candidateCount = static_cast<int16_t>(sym.codes.size());
    s.node(k).code = static_cast<int16_t>(h.codes[0]);
    if (k > 0) s.node(k - 1).next = static_cast<int16_t>(k);
    // The step ignores the width, so a symbol wider than 40 would overlap its neighbour.
    x += 40;
  }
  hmcRefineTree(s.tree->nodes, 0, s.hyp.get(), s.tree->boxes, &s.ink);
  std::string codes;
  for (int k = 0; k < s.tree->symbolCount; ++k) {
    const HMC_SYMBOL_CODE c = s.symbol(k).codes[0];
    // Codes outside ASCII print as #, so an unchanged sum sign shows up as #.
    codes += c < 128 ? static_cast<char>(c) : '#';
    EXPECT_EQ(s.node(k).code, static_cast<int16_t>(c));
  }
  return codes;
}

// The tall 1 is as high as the brackets but has no bracket among its candidates, so turning it
// into one rests on its shape and place.
const Sym kOpen{{'('}, 12, 60, 1}, kClose{{')'}, 12, 60, 1}, kA{{'a'}, 30, 40, 1}, kB{{'b'}, 30, 40, 1},
    kPlus{{'+'}, 30, 30, 2}, kTallOne{{'1', 'l'}, 10, 60, 1};

// The rejected closings each change one property of the accepted 1 (height 60, one stroke): height
// 38, two strokes, height 95, or the code x. Position matters as well: before an operator the tall
// 1 stays, since no group can start there.
TEST(BracketRepair, MissingBrackets) {
  const struct {
    const char* name;
    std::vector<Sym> row;
    const char* expected;
  } cases[] = {
      {"a tall 1 closes the bracket", {kOpen, kA, kPlus, kB, kTallOne}, "(a+b)"},
      {"a tall 1 opens the bracket", {kTallOne, kA, kPlus, kB, kClose}, "(a+b)"},
      {"a short 1 does not close", {kOpen, kA, kPlus, kB, {{'1'}, 10, 38, 1}}, "(a+b1"},
      {"a 1 of two strokes does not close", {kOpen, kA, kPlus, kB, {{'1'}, 10, 60, 2}}, "(a+b1"},
      {"a 1 far taller than the bracket does not close", {kOpen, kA, kPlus, kB, {{'1'}, 10, 95, 1}}, "(a+b1"},
      {"an x is no bracket", {kOpen, kA, kPlus, kB, {{'x'}, 10, 60, 1}}, "(a+bx"},
      {"a v with ) as candidate closes", {kOpen, kA, kPlus, kB, {{'v', ')'}, 10, 60, 1}}, "(a+b)"},
      {"an opening after an operator", {kA, kPlus, kTallOne, kB, kPlus, kA, kClose}, "a+(b+a)"},
      {"no opening before an operator", {kA, kPlus, kTallOne, kPlus, kB, kClose}, "a+1+b)"},
      {"a balanced segment is left alone", {kOpen, kA, kClose, kTallOne}, "(a)1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refined(c.row), c.expected);
  }
}

TEST(BracketRepair, ItemsKeepTheirCodes) {
  TreeScene s;
  Sym item = kTallOne;
  // This is the row of the first case above with only the stroke count changed, so the missing ink
  // alone keeps the 1 from becoming ")".
  item.strokes = 0;
  EXPECT_EQ(refined({kOpen, kA, kPlus, kB, item}, &s), "(a+b1");
}

TEST(BracketRepair, TrailingBigOperator) {
  const Sym sum{{0x2211, 'E'}, 30, 40, 1};
  // A sum sign that ends the baseline has nothing to sum, so its second candidate E takes over.
  EXPECT_EQ(refined({kA, kPlus, sum}), "a+E");
  EXPECT_EQ(refined({kA, kPlus, {{0x2211}, 30, 40, 1}}), "a+#");  // a single candidate stays
  EXPECT_EQ(refined({sum, kA}), "#a");                             // not at the end
  // With something under it, it is a sum.
  TreeScene t;
  // These boxes match what refined() builds for a, + and the sum sign, so the n below is the only
  // difference from the row that gave "a+E". The a is added first because refinement starts at
  // node 0.
  const int a = t.add({'a'}, {0, 29, 20, 59});
  const int plus = t.add({'+'}, {40, 69, 30, 59}, 2);
  const int sigma = t.add({0x2211, 'E'}, {80, 109, 20, 59});
  const int n = t.add({'n'}, {85, 100, 65, 80});
  t.baseline({a, plus, sigma});
  // The n hangs below the sum sign and is not on the baseline, so the sign is still last there and
  // only this link keeps it a sum.
  t.node(sigma).lower = static_cast<int16_t>(n);
  hmcRefineTree(t.tree->nodes, 0, t.hyp.get(), t.tree->boxes, &t.ink);
  EXPECT_EQ(t.symbol(sigma).codes[0], 0x2211);
}

}  // namespace
