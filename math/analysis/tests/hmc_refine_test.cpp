// Tree refinement: the driver's segments, rule T1, promoting a candidate, and the tree staying a tree.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "hmc_refine_rules.h"
#include "hmc_tree_builder.h"
#include "tree_scene.h"

namespace {

using hmc_test::TreeScene;

// Exercises the tree refinement on small hand-built scenes and on generated formulas. A test adds
// symbols with boxes to a TreeScene, links their nodes by the indices that add returns, runs the
// whole refinement or one of its steps, and reads nodes and candidate lists back from the same
// scene. The links can therefore be set only after the symbols exist. The closing test needs no
// expected result per formula: it checks that refined trees are still trees and that some nodes
// were relinked.
HMC_RECT box(int left, int width = 30, int top = 0, int height = 40) {
  // Edges are inclusive, hence the minus one: box(32, 8, 30, 20) covers x 32 to 39 and y 30 to 49.
  return {static_cast<int16_t>(left), static_cast<int16_t>(left + width - 1), static_cast<int16_t>(top),
          static_cast<int16_t>(top + height - 1)};
}

// Refines the scene in place from the node index root, so a test must copy beforehand whatever it
// wants to compare.
int refine(TreeScene& s, int root) {
  return hmcRefineTree(s.tree->nodes, static_cast<int16_t>(root), s.hyp.get(), s.tree->boxes, &s.ink);
}

TEST(Refine, NegativeRootChangesNothing) {
  TreeScene s;
  s.add({'x', ','}, box(0));
  // A copy, since s.node refers into the tree that the call works on.
  const HMC_TREE_NODE before = s.node(0);
  // The result arrives as the positive int 65535, so a comparison with -1 would fail.
  EXPECT_EQ(refine(s, -1), 0xFFFF);
  EXPECT_EQ(std::memcmp(&before, &s.node(0), sizeof before), 0);
}

// "x" with a low ")" as its subscript, then "y".
struct CommaScene {
  TreeScene s;
  int x, d, y;
  // The base x covers y 0 to 39 and the low mark starts at y 30. A lowHeight of 20 lets it hang 10
  // below the base, while 50 makes it taller than the base's 40.
  CommaScene(std::initializer_list<HMC_SYMBOL_CODE> low, int lowHeight, int lowStrokes, HMC_SYMBOL_CODE next = 'y') {
    x = s.add({'x'}, box(0));
    d = s.add(low, box(32, 8, 30, lowHeight), lowStrokes);
    y = s.add({next}, box(45));
    s.node(x).lower = static_cast<int16_t>(d);
    s.node(x).next = static_cast<int16_t>(y);
  }
};

TEST(Refine, CommaTakenForSubscript) {
  const struct {
    const char* name;
    // Candidates of the low mark, best first. A comma at rank four still counts, one at rank five
    // does not.
    std::initializer_list<HMC_SYMBOL_CODE> low;
    int height, strokes;
    HMC_SYMBOL_CODE next;
    // True when the mark leaves the base's lower link and is spliced into the row between the base
    // and the next symbol.
    bool moved;
  } cases[] = {
      {"a ) with a comma among its candidates", {')', '1', ','}, 20, 1, 'y', true},
      {"the comma as fourth candidate", {')', '1', 'l', ','}, 20, 1, 'y', true},
      {"the comma as fifth candidate", {')', '1', 'l', 'j', ','}, 20, 1, 'y', false},
      {"no comma", {')', '1'}, 20, 1, 'y', false},
      {"taller than the base", {')', ','}, 50, 1, 'y', false},
      {"two strokes", {')', ','}, 20, 2, 'y', false},
      {"an item (no strokes)", {')', ','}, 20, 0, 'y', false},
      {"an operator follows", {')', ','}, 20, 1, '+', false},
      {"a minus follows", {'j', ','}, 20, 1, '-', true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommaScene t(c.low, c.height, c.strokes, c.next);
    // Read before refining, because a promotion replaces the code at rank 0.
    const HMC_SYMBOL_CODE top = t.s.symbol(t.d).codes[0];
    refine(t.s, t.x);
    if (c.moved) {
      EXPECT_EQ(t.s.node(t.x).lower, -1);
      EXPECT_EQ(t.s.node(t.x).next, t.d);
      EXPECT_EQ(t.s.node(t.d).next, t.y);
      // Node and symbol each hold the chosen code, and both must change together.
      EXPECT_EQ(t.s.node(t.d).code, ',');
      EXPECT_EQ(t.s.symbol(t.d).codes[0], ',');
      // The old top slides down one rank: { ) 1 , } becomes { , ) 1 }.
      EXPECT_EQ(t.s.symbol(t.d).codes[1], top);
    } else {
      EXPECT_EQ(t.s.node(t.x).lower, t.d);
      EXPECT_EQ(t.s.node(t.x).next, t.y);
      EXPECT_EQ(t.s.symbol(t.d).codes[0], top);
    }
  }
}

// Splits the row starting at head into segments and lists the node indices of each, in order.
std::vector<std::vector<int>> segments(TreeScene& s, int head) {
  hmc_refine::Call call(s.tree->nodes, s.hyp.get(), s.tree->boxes, &s.ink);
  std::vector<std::vector<int>> out;
  hmc_refine::Segment seg;
  for (int first = head; first >= 0;) {
    // Returns the node where the next segment starts, or a negative value at the end of the row,
    // which ends the loop.
    first = hmc_refine::cutSegment(call, first, &seg);
    // The one Segment is refilled by each call, so its nodes are copied out before the next cut.
    out.emplace_back(seg.nodes, seg.nodes + seg.count);
  }
  return out;
}

TEST(Refine, SegmentsAtConfidentEqualsSigns) {
  const struct {
    const char* name;
    std::initializer_list<HMC_SYMBOL_CODE> equals;
    // The ratio of score 1 to score 0 measures confidence. 1600 to 1000 splits for a two-stroke
    // sign whatever its bars, 1300 to 1000 needs two bars stacked with a gap, and 1200 to 1000
    // does not split.
    std::initializer_list<uint16_t> scores;
    int strokes;
    HMC_RECT lower;  // the second stroke's box; the first is the upper bar
    size_t segments;
  } cases[] = {
      {"score 1 at least 1.5 times score 0", {'=', 'z'}, {1000, 1600}, 2, box(40, 30, 20, 4), 2},
      {"a single candidate", {'='}, {1000}, 2, box(40, 30, 20, 4), 1},
      {"one stroke", {'=', 'z'}, {1000, 1600}, 1, box(40, 30, 20, 4), 1},
      {"1.3 times with two bars apart", {'=', 'z'}, {1000, 1300}, 2, box(40, 30, 20, 4), 2},
      {"1.3 times with touching bars", {'=', 'z'}, {1000, 1300}, 2, box(40, 30, 8, 4), 1},
      {"1.3 times with bars side by side", {'=', 'z'}, {1000, 1300}, 2, box(80, 30, 20, 4), 1},
      {"1.2 times", {'=', 'z'}, {1000, 1200}, 2, box(40, 30, 20, 4), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeScene s;
    const int a = s.add({'a'}, box(0));
    const int eq = s.add(c.equals, box(40, 30, 10, 14), c.strokes, c.scores);
    const int b = s.add({'b'}, box(80));
    s.baseline({a, eq, b});
    if (c.strokes == 2) {
      HMC_STROKE& upper = s.strokes[static_cast<size_t>(s.symbol(eq).firstStroke)];
      // Flattens the first stroke to a line at y 10. A lower bar at 20 to 23 then leaves a gap,
      // while one at 8 to 11 touches it.
      upper.top = upper.bottom = 10;
      HMC_STROKE& lower = s.strokes[static_cast<size_t>(s.symbol(eq).lastStroke)];
      lower.left = c.lower.left;
      lower.right = c.lower.right;
      lower.top = c.lower.top;
      lower.bottom = c.lower.bottom;
    }
    const auto got = segments(s, a);
    ASSERT_EQ(got.size(), c.segments);
    if (c.segments == 2) {
      // The equals sign that splits the row belongs to neither segment.
      EXPECT_EQ(got[0], std::vector<int>{a});
      EXPECT_EQ(got[1], std::vector<int>{b});
    } else {
      // Without a split the equals sign stays an ordinary member of the row.
      EXPECT_EQ(got[0], (std::vector<int>{a, eq, b}));
    }
  }
}

TEST(Refine, SegmentStatistics) {
  // ( 2 b ) 4 x: ascender letters count 0.6 of their height.
  TreeScene s;
  const int n0 = s.add({'('}, box(0, 10, 0, 50));
  const int n1 = s.add({'2'}, box(20, 20, 0, 40));
  const int n2 = s.add({'b'}, box(50, 20, 0, 50));
  const int n3 = s.add({')'}, box(80, 10, 0, 50));
  const int n4 = s.add({'4'}, box(100, 20, 0, 30));
  // Height 31 makes the letter sum odd, 30 + 31 = 61, so the expected mean of 30 also pins the
  // truncation.
  const int n5 = s.add({'x'}, box(130, 20, 10, 31));
  s.baseline({n0, n1, n2, n3, n4, n5});
  hmc_refine::Call call(s.tree->nodes, s.hyp.get(), s.tree->boxes, &s.ink);
  hmc_refine::Segment seg;
  EXPECT_EQ(hmc_refine::cutSegment(call, n0, &seg), -1);
  EXPECT_EQ(seg.count, 6);
  EXPECT_EQ(seg.opens, 1);
  EXPECT_EQ(seg.closes, 1);
  // The running counts leave out the symbol at the index itself: the closing bracket at index 3
  // first shows at index 4.
  EXPECT_EQ(seg.opensBefore[1], 1);
  EXPECT_EQ(seg.closesBefore[4], 1);
  EXPECT_EQ(seg.closesBefore[3], 0);
  EXPECT_EQ(seg.digitCount, 2);
  EXPECT_EQ(seg.digitHeight, 35);   // (40 + 30) / 2
  EXPECT_EQ(seg.letterCount, 2);
  EXPECT_EQ(seg.letterHeight, 30);  // (trunc(0.6 x 50) + 31) / 2
}

TEST(Refine, PromoteCandidate) {
  const struct {
    const char* name;
    std::vector<HMC_SYMBOL_CODE> codes;
    // Set apart from the codes, so that slots past the count hold known values and a stray write
    // to them shows.
    int count;
    HMC_SYMBOL_CODE code;
    std::vector<HMC_SYMBOL_CODE> expected;
  } cases[] = {
      {"a listed code", {'1', 'l', 'x'}, 3, 'x', {'x', '1', 'l'}},
      {"a code not listed loses the last", {'1', 'l', 'x'}, 3, 'y', {'y', '1', 'l'}},
      {"already on top", {'1', 'l', 'x'}, 3, '1', {'1', 'l', 'x'}},
      {"no candidates", {'1', 'l', 'x'}, 0, 'y', {'y', 'l', 'x'}},
      {"a removed symbol", {'1', 'l', 'x'}, -1, 'y', {'1', 'l', 'x'}},
      {"beyond the count is not looked at", {'1', 'l', 'x'}, 2, 'x', {'x', '1', 'x'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HMC_SEG_SYMBOL s{};
    for (size_t k = 0; k < c.codes.size(); ++k) {
      s.codes[k] = c.codes[k];
      s.scores[k] = static_cast<uint16_t>(10 + k);
    }
    s.candidateCount = static_cast<int16_t>(c.count);
    hmcPromoteCandidate(c.code, &s);
    // With a count of 2, the x in slot 2 is not found: l, the last counted candidate, drops out, 1
    // moves to rank 1 and slot 2 keeps its x.
    EXPECT_EQ(std::vector<HMC_SYMBOL_CODE>(s.codes, s.codes + 3), c.expected);
    EXPECT_EQ(s.candidateCount, c.count);
    EXPECT_EQ(s.scores[0], 10);  // scores stay with their ranks
    EXPECT_EQ(s.scores[2], 12);
  }
}

// Every node reached at most once from the root, following next, upper and lower.
bool isTree(const HMC_EXPR_TREE& t, int root) {
  std::vector<int> seen(HMC_MAX_SYMBOLS, 0);
  std::vector<int> stack{root};
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    // A negative link means no child.
    if (n < 0) continue;
    // The range test comes first and guards the index into seen. Failing on a second visit also
    // ends the walk when the links form a cycle.
    if (n >= t.symbolCount || seen[static_cast<size_t>(n)]++ > 0) return false;
    stack.push_back(t.nodes[n].next);
    stack.push_back(t.nodes[n].upper);
    stack.push_back(t.nodes[n].lower);
  }
  return true;
}

TEST(Refine, KeepsTheTreeATree) {
  // Generated formulas built from their true links, with random candidate lists that often offer a
  // comma, scripts that are sometimes an ellipsis, and random heights, so that the rules relink.
  std::mt19937 rng(7);
  const HMC_SYMBOL_CODE pool[] = {',', ')', 'j', '.', '1', 'x', '2', '-', '/', 0x2283};
  int relinked = 0, trees = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const hmc_test::Formula f = hmc_test::randomFormula(seed, hmc_test::DrawOptions{});
    // Skipped before any symbol is added, so that the strokes cannot outgrow their array.
    if (f.symbols.size() > HMC_MAX_STROKES / 2) continue;  // up to two strokes each
    TreeScene s;
    for (const hmc_test::FormulaSymbol& sym : f.symbols) {
      const int k = s.add({sym.code}, sym.box, 1 + static_cast<int>(rng() % 4 == 0));
      HMC_SEG_SYMBOL& h = s.symbol(k);
      h.candidateCount = static_cast<int16_t>(1 + rng() % 4);
      for (int c = 1; c < h.candidateCount; ++c) h.codes[c] = pool[rng() % 10];
      // Picks a closing bracket, a j or a point as the top reading for about half the symbols.
      if (rng() % 2 == 0) h.codes[0] = pool[1 + rng() % 3];
      // Subscripts that may be commas, and operators after them that may be letters.
      if (f.links[static_cast<size_t>(k)][HMC_LINK_SUB_BASE] >= 0 && rng() % 2 == 0) {
        h.codes[0] = ')';
        h.codes[1] = ',';
        h.candidateCount = 2;
      }
      if (h.codes[0] == '+' && rng() % 2 == 0) h.codes[0] = 'y';
      // Scripts that may be an ellipsis continuing a list.
      const bool script = f.links[static_cast<size_t>(k)][HMC_LINK_SUB_BASE] >= 0 ||
                          f.links[static_cast<size_t>(k)][HMC_LINK_SUP_BASE] >= 0;
      if (script && rng() % 4 == 0) h.codes[0] = 0x2026;
      // The top codes were changed after add, so the tree's copy has to be brought in line before
      // building.
      s.tree->codes[k] = h.codes[0];
    }
    for (size_t i = 0; i < f.symbols.size(); ++i)
      for (int slot = 0; slot < HMC_LINK_SLOTS; ++slot) s.tree->links[i][slot] = f.links[i][static_cast<size_t>(slot)];
    const int root = hmcBuildTree(s.tree, s.hyp->symbols);
    // Refinement is only held to keeping a tree it was given, so formulas that do not build into
    // one are passed over.
    if (root < 0 || !isTree(*s.tree, root)) continue;
    std::vector<int16_t> before;
    // The next links before refining, compared afterwards to count the nodes that moved.
    for (int k = 0; k < s.tree->symbolCount; ++k) before.push_back(s.node(k).next);
    refine(s, root);
    SCOPED_TRACE(f.latex);
    EXPECT_TRUE(isTree(*s.tree, root));
    ++trees;
    for (int k = 0; k < s.tree->symbolCount; ++k) relinked += before[static_cast<size_t>(k)] != s.node(k).next ? 1 : 0;
  }
  // Guards against the skips above leaving too little tested.
  EXPECT_GT(trees, 100);
  EXPECT_GT(relinked, 0);  // the rules did move nodes
}

}  // namespace
