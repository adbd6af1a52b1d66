// Items, matrix cells, roles, dominance, levels and level linking; and generated formulas whose
// tree, built from their true links, writes exactly their LaTeX.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/analysis/hmc_latex_writer.h"
#include "hmc_tree_builder.h"

namespace {

struct Built {
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  HMC_EXPR_TREE* t = hmcEngineTree(engine.get());
  std::unique_ptr<HMC_SEG_HYPOTHESIS> hyp{new HMC_SEG_HYPOTHESIS()};

  // Symbols with their codes, boxes and links; matrix fields unset.
  void add(HMC_SYMBOL_CODE code, HMC_RECT box) {
    const int k = t->symbolCount++;
    t->codes[k] = code;
    t->boxes[k] = box;
    for (int16_t& l : t->links[k]) l = -1;
    HMC_SEG_SYMBOL& s = hyp->symbols[k];
    s = HMC_SEG_SYMBOL{};
    s.codes[0] = code;
    s.matrixId = s.matrixRow = s.matrixColumn = -1;
    s.centreX = static_cast<int16_t>((box.left + box.right) / 2);
    hyp->symbolCount = t->symbolCount;
  }
  void link(int i, int slot, int j) { t->links[i][slot] = static_cast<int16_t>(j); }
  std::string write() {
    const int root = hmcBuildTree(t, hyp->symbols);
    char text[HMC_LATEX_BYTES];
    hmcOutputCounter = 0;
    hmcWriteLatex(t, hyp->symbols, root, text);
    return text;
  }
};

TEST(TreeBuilder, GeneratedFormulasWriteTheirLatex) {
  hmc_test::DrawOptions o;
  int written = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    const hmc_test::Formula f = hmc_test::randomFormula(seed, o);
    if (f.symbols.size() > HMC_MAX_SYMBOLS || f.latex.size() > 511) continue;
    // Matrices are built from the cells that detection finds, which codes and boxes alone lack.
    if (std::any_of(f.symbols.begin(), f.symbols.end(), [](const hmc_test::FormulaSymbol& s) { return s.inMatrix; })) continue;
    // The builder takes limits below a word only for lim, min and max; those of inf, sup, arg, argmin,
    // argmax, liminf and limsup stand below them all the same.
    bool wordLimits = false;
    for (size_t k = 0; k < f.symbols.size(); ++k) {
      const int base = f.links[k][HMC_LINK_SUB_BASE];
      const HMC_SYMBOL_CODE c = base >= 0 ? f.symbols[static_cast<size_t>(base)].code : 0;
      wordLimits = wordLimits || (c >= 0x4E14 && c <= 0x4E21 && c != 0x4E19);
    }
    if (wordLimits) continue;
    SCOPED_TRACE(f.latex);
    Built b;
    for (const hmc_test::FormulaSymbol& s : f.symbols) b.add(s.code, s.box);
    for (size_t i = 0; i < f.symbols.size(); ++i)
      for (int slot = 0; slot < HMC_LINK_SLOTS; ++slot) b.link(static_cast<int>(i), slot, f.links[i][static_cast<size_t>(slot)]);
    EXPECT_EQ(b.write(), f.latex);
    ++written;
  }
  EXPECT_GT(written, 150);
}

TEST(TreeBuilder, AppendsItems) {
  struct Case {
    const char* name;
    int ink, items;
    int32_t rel01;
  } cases[] = {
      {"no items: only the corner is cleared", 3, 0, 0},
      {"a subscript item relation is mirrored as 8", 2, 2, 3},
      {"a missing relation stays 0 both ways", 2, 2, 0},
      {"items beyond 128 symbols: nothing written", 127, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b;
    for (int k = 0; k < c.ink; ++k) b.add('x', {static_cast<int16_t>(10 * k), static_cast<int16_t>(10 * k + 5), 0, 5});
    std::memset(b.t->relation, 9, sizeof b.t->relation);
    const HMC_RECT boxes[2] = {{10, 20, 30, 41}, {-9, -4, 30, 41}};
    const HMC_SYMBOL_CODE codes[2] = {'a', 'b'};
    std::unique_ptr<int32_t[][128]> rel(new int32_t[128][128]());
    rel[0][1] = c.rel01;
    hmcAppendEditItems(b.t, b.hyp.get(), b.engine.get(), boxes, codes, rel.get(), c.items);
    const int total = c.ink + c.items;
    EXPECT_EQ(b.t->symbolCount, total);
    EXPECT_EQ(b.hyp->symbolCount, total);
    EXPECT_EQ(b.t->itemCount, c.items);
    if (total > HMC_MAX_SYMBOLS) {
      EXPECT_EQ(b.t->relation[0][0], 9);  // nothing written
      continue;
    }
    for (int i = 0; i < total; ++i)
      for (int j = 0; j < total; ++j) {
        if (i >= c.ink && j >= c.ink) continue;  // item pairs: checked below
        EXPECT_EQ(b.t->relation[i][j], 0);
      }
    EXPECT_EQ(b.t->relation[0][total], 9);  // outside the corner
    if (c.items == 0) continue;
    const int k = c.ink;
    EXPECT_EQ(b.t->relation[k][k + 1], c.rel01);
    EXPECT_EQ(b.t->relation[k + 1][k], c.rel01 == 0 ? 0 : 8);
    EXPECT_EQ(b.t->codes[k], 'a');
    const HMC_SEG_SYMBOL& item = b.hyp->symbols[k];
    EXPECT_EQ(item.centreX, 15);
    EXPECT_EQ(item.centreY, 35);
    EXPECT_EQ(b.hyp->symbols[k + 1].centreX, -6);  // toward zero
    EXPECT_EQ(item.firstStroke, -1);
    EXPECT_EQ(item.scores[0], 0);
    EXPECT_EQ(item.candidateCount, 1);
  }
}

TEST(TreeBuilder, RolesDominanceAndLevels) {
  {
    SCOPED_TRACE("the three roles of a minus sign");
    Built b;
    b.add('a', {0, 9, 0, 9});
    b.add('-', {0, 9, 12, 13});  // a above, b below: a bar
    b.add('b', {0, 9, 16, 25});
    b.add('-', {20, 29, 0, 1});  // c below only: an overline
    b.add('c', {20, 29, 4, 13});
    b.add('-', {40, 49, 5, 6});  // nothing below: plain
    b.link(0, HMC_LINK_BELOW, 1);
    b.link(1, HMC_LINK_ABOVE, 0);
    b.link(1, HMC_LINK_BELOW, 2);
    b.link(2, HMC_LINK_ABOVE, 1);
    b.link(3, HMC_LINK_BELOW, 4);
    b.link(4, HMC_LINK_ABOVE, 3);
    b.link(1, HMC_LINK_RIGHT, 3);
    b.link(3, HMC_LINK_RIGHT, 5);
    EXPECT_EQ(b.write(), "\\frac{a}{b}\\overline{c}-");
    EXPECT_EQ(b.t->roles[1], HMC_ROLE_BAR);
    EXPECT_EQ(b.t->roles[3], HMC_ROLE_ACCENT);
    EXPECT_EQ(b.t->roles[5], HMC_ROLE_PLAIN);
    EXPECT_EQ(b.t->relation[1][0], 2);
    EXPECT_EQ(b.t->relation[0][1], -2);
    EXPECT_EQ(b.t->relation[1][2], 1);
    EXPECT_EQ(b.t->levels[1], 0);
    EXPECT_EQ(b.t->levels[0], 1);
  }
  {
    SCOPED_TRACE("two | fences of one matrix: the left one opens it");
    Built b;
    b.add('|', {0, 2, 0, 30});
    b.add('x', {5, 10, 10, 20});
    b.add('|', {15, 17, 0, 30});
    for (int k = 0; k < 3; ++k) b.hyp->symbols[k].matrixId = 0;
    b.hyp->symbols[1].matrixRow = b.hyp->symbols[1].matrixColumn = 0;
    EXPECT_EQ(b.write(), "\\left|\\begin{matrix} x \\end{matrix}\\right|");
    EXPECT_EQ(b.t->roles[0], HMC_ROLE_MATRIX_FENCE);
    EXPECT_EQ(b.t->roles[2], HMC_ROLE_PLAIN);
  }
  {
    SCOPED_TRACE("a dominance cycle: the fallback level");
    // Three bars, each under the next round the circle; each has a letter below, which no rule makes
    // dominate it. The letters are dominated by nobody.
    Built b;
    for (int k = 0; k < 3; ++k) b.add('-', {static_cast<int16_t>(20 * k), static_cast<int16_t>(20 * k + 9), 10, 11});
    for (int k = 0; k < 3; ++k) b.add('x', {static_cast<int16_t>(20 * k), static_cast<int16_t>(20 * k + 9), 14, 23});
    for (int k = 0; k < 3; ++k) {
      b.link(k, HMC_LINK_ABOVE, (k + 2) % 3);
      b.link(k, HMC_LINK_BELOW, k + 3);
    }
    hmcBuildTree(b.t, b.hyp->symbols);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(b.t->roles[k], HMC_ROLE_BAR);
      EXPECT_EQ(b.t->relation[(k + 2) % 3][k], 1);
      EXPECT_EQ(b.t->levels[k], 1);
      EXPECT_EQ(b.t->levels[k + 3], 0);
    }
  }
}

TEST(TreeBuilder, OverlapFlag) {
  struct Case {
    const char* name;
    HMC_SYMBOL_CODE under;
    HMC_RECT underBox;
    int flag;
  } cases[] = {
      {"a letter chained after the symbol it stands under, overlapping half", 'b', {5, 14, 12, 21}, 1},
      {"a comma under a letter", ',', {5, 14, 12, 21}, 0},
      {"overlapping only a third", 'b', {7, 16, 12, 21}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b;
    b.add('a', {0, 9, 0, 9});
    b.add(c.under, c.underBox);
    b.link(0, HMC_LINK_BELOW, 1);  // recorded as below, but nothing hangs under a letter
    b.write();
    EXPECT_EQ(b.t->nodes[0].next, 1);
    EXPECT_EQ(b.t->overlapFlag, c.flag);
  }
}

}  // namespace

namespace {

TEST(TreeBuilder, FillsMatrixCells) {
  // 40 symbols in cell (0, 0), one in (2, 3); symbol 1 is a small superscript of symbol 0 and stays
  // out; the rest join, but a cell keeps 32 members.
  std::unique_ptr<HMC_MATRIX_LAYOUT> layout(new HMC_MATRIX_LAYOUT());
  std::unique_ptr<int8_t[][128]> rel(new int8_t[128][128]());
  std::vector<HMC_RECT> boxes(128);
  std::vector<int16_t> list, index(128);
  for (int e = 0; e < 41; ++e) {
    const int16_t x = static_cast<int16_t>(20 * e);
    boxes[static_cast<size_t>(e)] = e == 1 ? HMC_RECT{12, 16, 0, 5} : HMC_RECT{x, static_cast<int16_t>(x + 9), 10, 29};
    layout->rowOf[e] = static_cast<int8_t>(e == 40 ? 2 : 0);
    layout->columnOf[e] = static_cast<int8_t>(e == 40 ? 3 : 0);
    list.push_back(static_cast<int16_t>(e));
    index[static_cast<size_t>(e)] = static_cast<int16_t>(e);
  }
  rel[0][1] = 4;
  std::vector<HMC_MATRIX_CELL> grid(400);
  grid[5].count = 7;  // cleared first
  EXPECT_EQ(hmcFillMatrixCells(layout.get(), 41, rel.get(), boxes.data(), grid.data(), list.data(), index.data()), 2);
  EXPECT_EQ(grid[0].count, 32);
  EXPECT_EQ(grid[0].members[0], 0);
  EXPECT_EQ(grid[0].members[1], 2);   // the superscript stayed out
  EXPECT_EQ(grid[0].members[31], 32);
  EXPECT_EQ(grid[0].right, 20 * 32 + 9);  // members beyond 32 do not grow the box
  EXPECT_EQ(grid[0].top, 10);
  EXPECT_EQ(grid[5].count, 0);
  EXPECT_EQ(grid[2 * 20 + 3].count, 1);
  EXPECT_EQ(grid[2 * 20 + 3].members[0], 40);
}

}  // namespace
