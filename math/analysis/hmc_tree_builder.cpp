// Items, matrix cells, roles, dominance, levels and level linking.
#include "hmc_tree_builder.h"

#include <algorithm>
#include <cstring>

#include "math/core/hmc_vocabulary.h"

namespace {

using Code = HMC_SYMBOL_CODE;
using hmc_vocab::isBigOperator;
using hmc_vocab::isLetterOrDigit;

// Opening brackets only, plus "|" and U+2016, which open and close with one code; roles() has to
// tell the two ends of such a pair apart by position.
bool isFence(Code c) { return c == '[' || c == '{' || c == '|' || c == '(' || c == 0x2016; }
Code closingOf(Code c) { return c == '[' ? ']' : (c == '(' ? ')' : (c == '{' ? '}' : c)); }

// A view over the tree and its symbols, owning neither. The methods are const because they write
// through the pointers. They depend on each other's results: roles() reads links and codes,
// dominance() reads roles, levels() reads the dominance relation, so they run in that order.
struct Builder {
  HMC_EXPR_TREE* t;
  HMC_SEG_SYMBOL* s;
  int n;

  // A positive entry means a dominates b, a negative one that b dominates a, and 0 that neither
  // does. The size is the kind: 1 for what stands under or inside the dominator, 2 for what stands
  // above it or is a radical's index.
  int8_t& d(int a, int b) const { return t->relation[a][b]; }
  // Writes both directions, so the matrix stays antisymmetric and a later call for the same pair
  // replaces an earlier verdict. The order of the rules in dominance() therefore matters.
  void dominate(int p, int c, int v) const {
    d(p, c) = static_cast<int8_t>(v);
    d(c, p) = static_cast<int8_t>(-v);
  }
  int link(int i, int slot) const { return t->links[i][slot]; }
  int role(int i) const { return t->roles[i]; }
  Code code(int i) const { return t->codes[i]; }
  const HMC_RECT& box(int i) const { return t->boxes[i]; }
  int spanX(int i) const { return box(i).right - box(i).left; }
  bool sameCell(int a, int b) const {
    return s[a].matrixRow == s[b].matrixRow && s[a].matrixColumn == s[b].matrixColumn;
  }

  void roles() const;
  void dominance() const;
  void levels() const;
};

void Builder::roles() const {
  for (int i = 0; i < n; ++i) {
    const Code f = code(i);
    const int above = link(i, HMC_LINK_ABOVE), below = link(i, HMC_LINK_BELOW);
    // Something beneath makes a sign an accent, except a minus or a big operator, which keeps its
    // own hold on the sign above it.
    auto accentOver = [&]() { return below >= 0 && code(below) != '-' && !isBigOperator(code(below)); };
    int16_t r;
    if (f == 0x221A) {
      r = HMC_ROLE_RADICAL;
    } else if (isBigOperator(f)) {
      r = HMC_ROLE_BIG_OPERATOR;
    } else if (f == '-') {
      // A minus with neighbours on both sides is a fraction bar. With a symbol only above it stays
      // plain and dominates nothing; with one only below it may be an accent.
      if (above >= 0 && below >= 0) {
        const int base = link(above, HMC_LINK_SUP_BASE);
        if (code(below) == '-' && link(below, HMC_LINK_BELOW) >= 0 && base >= 0 && link(base, HMC_LINK_BELOW) == below) {
          // The upper bar of two stacked bars: its numerator's script belongs with the lower one.
          t->links[above][HMC_LINK_BELOW] = static_cast<int16_t>(below);
          continue;
        }
        r = HMC_ROLE_BAR;
      } else if (above >= 0) {
        r = HMC_ROLE_PLAIN;
      } else {
        r = accentOver() ? HMC_ROLE_ACCENT : HMC_ROLE_PLAIN;
      }
    } else if (f == 0x2190 || f == 0x2192 || f == 0x2312 || f == 0x2E) {
      // A dot over a symbol is an accent; otherwise it counts as part of a number, like the
      // digits.
      r = accentOver() ? HMC_ROLE_ACCENT : (f == 0x2E ? HMC_ROLE_NUMERAL : HMC_ROLE_PLAIN);
    } else if (isFence(f) && s[i].matrixId >= 0 && s[i].matrixRow == -1 && s[i].matrixColumn == -1) {
      r = HMC_ROLE_MATRIX_FENCE;
      // Both ends of a "|" pair reach this point. The one with a twin of the same matrix to its
      // left is the closing end and becomes plain, which leaves the left one to own the cells.
      if (f == '|' || f == 0x2016)
        for (int k = 0; k < n; ++k)
          if (k != i && code(k) == f && s[k].matrixId == s[i].matrixId && s[k].centreX < s[i].centreX) r = HMC_ROLE_PLAIN;
    } else {
      r = hmcIsDigit(f) ? HMC_ROLE_NUMERAL : HMC_ROLE_PLAIN;
    }
    t->roles[i] = r;
  }
}

// Turns the neighbour links into a relation of who contains whom. It reuses the relation matrix
// and clears it first, so relations stored there earlier must be read before this runs.
void Builder::dominance() const {
  for (int i = 0; i < n; ++i) std::memset(t->relation[i], 0, static_cast<size_t>(n));
  for (int f = 0; f < n; ++f) {
    if (role(f) != HMC_ROLE_MATRIX_FENCE) continue;
    // The closing fence is dominated too when it carries the same matrixId. The opening fence then
    // stands for the whole matrix in the outer chain, with the contents at least one level deeper.
    for (int c = 0; c < n; ++c)
      if (c != f && s[c].matrixId == s[f].matrixId) dominate(f, c, 1);
  }
  // A link that leads into another matrix cell counts as no link, so a bar in one cell cannot
  // claim a symbol of its neighbour.
  auto in = [&](int i, int slot) {
    const int k = link(i, slot);
    return k >= 0 && sameCell(k, i) ? k : -1;
  };
  auto w1 = [&](int k) { return spanX(k) + 1; };
  for (int i = 0; i < n; ++i) {
    const int above = in(i, HMC_LINK_ABOVE), below = in(i, HMC_LINK_BELOW);
    const int container = in(i, HMC_LINK_CONTAINER), radicalOf = in(i, HMC_LINK_RADICAL_OF);
    const int ri = role(i);
    auto is = [&](int k, int r) { return k >= 0 && role(k) == r; };
    if (is(above, HMC_ROLE_BAR)) dominate(above, i, 1);
    if (is(below, HMC_ROLE_BAR)) {
      const int barAbove = link(below, HMC_LINK_ABOVE);
      // A bar narrower than the operator above it, with another symbol linked as its numerator, is
      // a fraction within the operator's lower limit: spans 40 and 25 put the bar under the
      // operator. Otherwise the operator belongs to the bar's numerator.
      if (ri == HMC_ROLE_BIG_OPERATOR && barAbove > 0 && barAbove != i && spanX(below) < spanX(i)) dominate(i, below, 1);
      else dominate(below, i, 2);
    }
    if (is(container, HMC_ROLE_RADICAL)) dominate(container, i, 1);
    if (is(radicalOf, HMC_ROLE_RADICAL)) dominate(radicalOf, i, 2);
    if (is(above, HMC_ROLE_BAR) && is(below, HMC_ROLE_BAR) && ri != HMC_ROLE_BAR) {
      // The symbol between two bars is the denominator of one and the numerator of the other, so
      // the wider bar is the main one. Widths 40 above and 20 below nest the lower fraction in the
      // denominator; at equal widths the lower bar wins.
      if (w1(below) < w1(above)) dominate(above, below, 1);
      else dominate(below, above, 2);
    }
    if (is(above, HMC_ROLE_BIG_OPERATOR)) {
      // A bar wider than the operator above it has that operator in its numerator, instead of
      // being part of the operator's limit.
      if (ri == HMC_ROLE_BAR && spanX(above) < spanX(i)) dominate(i, above, 2);
      else dominate(above, i, 1);
    }
    if (is(below, HMC_ROLE_BIG_OPERATOR)) {
      if (ri == HMC_ROLE_BAR && spanX(below) < spanX(i)) dominate(i, below, 1);
      else dominate(below, i, 2);
    }
    if (((is(above, HMC_ROLE_BAR) && is(below, HMC_ROLE_BIG_OPERATOR)) ||
         (is(above, HMC_ROLE_BIG_OPERATOR) && is(below, HMC_ROLE_BAR))) &&
        ri != HMC_ROLE_BAR) {
      // Width alone does not decide between a bar and an operator. To win, the upper one must also
      // begin left of the lower one's middle and end above its top; failing any of these, the
      // lower one dominates.
      if (w1(below) < w1(above) && box(above).left < (box(below).left + box(below).right) / 2 &&
          box(above).bottom < box(below).top)
        dominate(above, below, 1);
      else
        dominate(below, above, 2);
    }
    if (is(above, HMC_ROLE_ACCENT)) dominate(above, i, 1);
    if (((is(above, HMC_ROLE_BAR) && is(below, HMC_ROLE_ACCENT)) || (is(above, HMC_ROLE_ACCENT) && is(below, HMC_ROLE_BAR))) &&
        ri != HMC_ROLE_BAR && ri != HMC_ROLE_ACCENT) {
      if (w1(below) < w1(above)) dominate(above, below, 1);
      else dominate(below, above, 2);
    }
  }
  // Nested bars: a bar k under bar i and over bar m; the narrower of i and m goes under the other.
  for (int k = 0; k < n; ++k) {
    // Bar k may have been placed under i and over m by the symbols between them, leaving i and m
    // unrelated. With spans 90 for i and 50 for m, m goes under i and k keeps only m, the nearer
    // of the two; otherwise i goes into m's numerator and k keeps only i.
    if (role(k) != HMC_ROLE_BAR) continue;
    for (int i = 0; i < n; ++i) {
      if (i == k || role(i) != HMC_ROLE_BAR || d(k, i) != -1 || i == link(k, HMC_LINK_ABOVE)) continue;
      for (int m = 0; m < n; ++m) {
        if (m == k || m == i || role(m) != HMC_ROLE_BAR || d(k, m) != -2 || m == link(k, HMC_LINK_BELOW)) continue;
        if (spanX(m) < spanX(i)) {
          dominate(i, m, 1);
          d(i, k) = d(k, i) = 0;
        } else {
          dominate(m, i, 2);
          d(m, k) = d(k, m) = 0;
        }
        break;
      }
    }
  }
}

// Assigns depth by the longest chain of dominators: 0 for a symbol that nothing dominates,
// otherwise one more than its deepest dominator.
void Builder::levels() const {
  bool any = false;
  for (int i = 0; i < n; ++i) {
    bool dominated = false;
    for (int j = 0; j < n && !dominated; ++j) dominated = d(i, j) < 0;
    t->levels[i] = static_cast<int16_t>(dominated ? -1 : 0);
    any = any || !dominated;
  }
  // When every symbol is dominated, no round could start. All go to level 0, so that the tree
  // still gets a root.
  if (!any) {
    for (int i = 0; i < n; ++i) t->levels[i] = 0;
    return;
  }
  // A symbol waits until all its dominators have levels. Dominated by one symbol of level 0 and
  // one of level 1, it is not ready while highest is 0, and gets level 2 in the round where
  // highest is 1.
  for (int highest = 0;; ++highest) {
    bool open = false, assigned = false;
    int16_t next[HMC_MAX_SYMBOLS];
    for (int i = 0; i < n; ++i) {
      next[i] = t->levels[i];
      if (t->levels[i] != -1) continue;
      open = true;
      bool ready = true;
      for (int j = 0; j < n && ready; ++j)
        if (d(i, j) < 0) ready = t->levels[j] >= 0 && t->levels[j] <= highest;
      if (ready) {
        next[i] = static_cast<int16_t>(highest + 1);
        assigned = true;
      }
    }
    if (!open) return;
    if (!assigned)  // a cycle of dominance: the rest goes one level down
      for (int i = 0; i < n; ++i)
        if (next[i] == -1) next[i] = static_cast<int16_t>(highest + 1);
    std::memcpy(t->levels, next, sizeof(int16_t) * static_cast<size_t>(n));
  }
}

}  // namespace

extern "C" {

// Adds items that have a code and a box but no ink behind the hypothesis's own symbols, in both
// tree and hypothesis. The two symbol counts are kept equal, and a negative itemCount counts as
// none.
void hmcAppendEditItems(HMC_EXPR_TREE* tree, HMC_SEG_HYPOTHESIS* hyp, HMC_ENGINE* /*engine*/, const HMC_RECT* boxes,
                        const HMC_SYMBOL_CODE* codes, int32_t (*rel)[128], int itemCount) {
  const int k = hyp->symbolCount, n = itemCount < 0 ? 0 : itemCount;
  if (k + n > HMC_MAX_SYMBOLS) {
    // Too many symbols for the tree: the counts say so and the analysis yields no result.
    tree->itemCount = static_cast<int16_t>(n);
    tree->symbolCount = hyp->symbolCount = static_cast<int16_t>(k + n);
    return;
  }
  // Only the upper triangle is taken as input. The mirrored entry is the opposite relation, five
  // away: 3 becomes 8 and 8 becomes 3. This writes into the caller's array.
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      const int r = rel[a][b];
      if (r != 0) rel[b][a] = r > 5 ? r - 5 : r + 5;
    }
  tree->itemCount = static_cast<int16_t>(n);
  tree->symbolCount = hyp->symbolCount = static_cast<int16_t>(k + n);
  for (int i = 0; i < n; ++i) {
    tree->codes[k + i] = codes[i];
    tree->boxes[k + i] = boxes[i];
    HMC_SEG_SYMBOL& s = hyp->symbols[k + i];
    // One candidate with score 0 and stroke indices of -1 mark a symbol without strokes; code that
    // looks up its ink has to test for the -1.
    s.codes[0] = codes[i];
    s.scores[0] = 0;
    s.firstStroke = s.lastStroke = -1;
    s.centreX = static_cast<int16_t>((boxes[i].left + boxes[i].right) / 2);
    s.centreY = static_cast<int16_t>((boxes[i].top + boxes[i].bottom) / 2);
    s.candidateCount = 1;
  }
  // The whole square is cleared, including the relations among the first k symbols; afterwards
  // only the block of the new items holds values.
  for (int a = 0; a < k + n; ++a) std::memset(tree->relation[a], 0, static_cast<size_t>(k + n));
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) tree->relation[k + a][k + b] = static_cast<int8_t>(rel[a][b]);
}

// Distributes the listed symbols over a 20 by 20 grid by the candidate's rows and columns and
// returns how many cells are occupied. The index e runs over list entries, list[e] is the symbol,
// and relationIndex turns a symbol into its row of the relation matrix.
int hmcFillMatrixCells(const HMC_MATRIX_LAYOUT* candidate, int count, const int8_t (*relation)[128],
                       const HMC_RECT* boxes, HMC_MATRIX_CELL* grid, const int16_t* list, const int16_t* relationIndex) {
  // Only the counts are reset. A cell's box and members have no meaning until its count is above
  // 0.
  for (int c = 0; c < 400; ++c) grid[c].count = 0;
  int cells = 0;
  for (int e = 0; e < count && e < HMC_MAX_SYMBOLS; ++e) {
    const int row = candidate->rowOf[e], column = candidate->columnOf[e];
    // Entries outside the grid are passed over, so a row or column of -1 leaves the symbol out of
    // all cells.
    if (row < 0 || row >= 20 || column < 0 || column >= 20) continue;
    HMC_MATRIX_CELL& cell = grid[20 * row + column];
    const int sym = list[e];
    const HMC_RECT& b = boxes[sym];
    if (cell.count == 0) {
      cell.members[0] = static_cast<int8_t>(sym);
      cell.left = b.left, cell.right = b.right, cell.top = b.top, cell.bottom = b.bottom;
      cell.count = 1;
      ++cells;
      continue;
    }
    // Comparison is with the last member kept. As scripts are not kept, a second script is still
    // measured against the same base.
    const int last = cell.members[cell.count - 1];
    const HMC_RECT& l = boxes[last];
    const int r = relation[relationIndex[last]][relationIndex[sym]];
    const double wl = l.right - l.left + 1, hl = l.bottom - l.top + 1, hs = b.bottom - b.top + 1;
    const int overlap = std::min(l.bottom, b.bottom) - std::max(l.top, b.top);
    // A script is close behind and clearly smaller. After a symbol 20 wide and 30 high, one 18
    // high qualifies by 18 * 1.5 = 27 < 30 if the gap is below 22. A taller one must still be
    // lower than the base and overlap it by a quarter of its own height.
    const bool script = (r == 3 || r == 4) && b.left - l.right < 1.1 * wl &&
                        (hs * 1.5 < hl || (b.bottom - b.top < l.bottom - l.top && overlap >= (static_cast<int>(hs) >> 2)));
    // A script, or a symbol beyond the 32 members, is left out and does not widen the cell's box
    // either.
    if (script || cell.count >= 32) continue;
    cell.members[cell.count++] = static_cast<int8_t>(sym);
    cell.left = std::min(cell.left, b.left);
    cell.right = std::max(cell.right, b.right);
    cell.top = std::min(cell.top, b.top);
    cell.bottom = std::max(cell.bottom, b.bottom);
  }
  return cells;
}

// Returns the root's index, -1 for a tree without symbols, but 0 for a null tree.
int hmcBuildTree(HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols) {
  if (tree == nullptr) return 0;
  const Builder b{tree, symbols, tree->symbolCount};
  b.roles();
  b.dominance();
  b.levels();
  for (int i = 0; i < b.n; ++i)
    tree->nodes[i] = HMC_TREE_NODE{-1, -1, -1, 0, 0, -1, tree->nodes[i].firstCell, tree->nodes[i].closingFence, -1, -1, -1};
  tree->overlapFlag = 0;
  tree->root = -1;
  int highest = 0;
  for (int i = 0; i < b.n; ++i) highest = std::max<int>(highest, tree->levels[i]);
  hmcLinkLevel(0, -1, 1, tree, symbols);
  // Levels go from the outside in, because linking a level resets its nodes: a parent must have
  // been reset before its children are attached to it. Both kinds are linked for each parent, 1
  // for what is below or inside and 2 for what is above.
  for (int level = 1; level <= highest; ++level)
    for (int p = 0; p < b.n; ++p) {
      if (tree->levels[p] != level - 1) continue;
      hmcLinkLevel(level, p, 1, tree, symbols);
      hmcLinkLevel(level, p, 2, tree, symbols);
    }
  return tree->root;
}

// Links the symbols of one level under one parent: it gathers them, orders them, hangs the first
// from the parent and chains the rest as next, script or matrix cell. Level 0 has no parent, and
// its first symbol becomes the root.
void hmcLinkLevel(int level, int parent, int kind, HMC_EXPR_TREE* tree, HMC_SEG_SYMBOL* symbols) {
  if (tree == nullptr || (kind != 1 && kind != 2)) return;
  const Builder b{tree, symbols, tree->symbolCount};
  const int n = b.n;
  HMC_TREE_NODE* nodes = tree->nodes;
  // 1. Gather.
  int list[HMC_MAX_SYMBOLS], x[HMC_MAX_SYMBOLS], count = 0;
  for (int c = 0; c < n; ++c) {
    if (tree->levels[c] != level) continue;
    // A symbol can have several dominators on the previous level; the first parent that attaches
    // it keeps it.
    if (level != 0 && (parent < 0 || b.d(c, parent) != -kind || nodes[c].linkCount >= 1)) continue;
    list[count] = c;
    x[count++] = (tree->boxes[c].left + tree->boxes[c].right) >> 1;
  }
  if (count == 0) return;
  auto swap = [&](int k) {
    std::swap(list[k], list[k + 1]);
    std::swap(x[k], x[k + 1]);
  };
  // 2. Order.
  const bool matrix = parent >= 0 && tree->roles[parent] == HMC_ROLE_MATRIX_FENCE;
  int closing = -1;  // the matrix's closing fence, kept last
  if (matrix) {
    const Code want = closingOf(b.code(parent));
    // The test for matrixRow -1 keeps a bracket inside a cell from being taken for the matrix's
    // own. Moving the fence by neighbour swaps preserves the order of the others.
    for (int k = 0; k < count; ++k)
      if (b.code(list[k]) == want && symbols[list[k]].matrixRow == -1) {
        for (int j = k; j + 1 < count; ++j) swap(j);
        closing = list[count - 1];
        break;
      }
    const int sortable = closing >= 0 ? count - 1 : count;
    // Row, then column, then middle: the symbols of a cell end up side by side, which the linking
    // of cells below depends on.
    auto later = [&](int a, int c, int xa, int xc) {
      const HMC_SEG_SYMBOL &p = symbols[a], &q = symbols[c];
      if (p.matrixRow != q.matrixRow) return p.matrixRow > q.matrixRow;
      if (p.matrixColumn != q.matrixColumn) return p.matrixColumn > q.matrixColumn;
      return xa > xc;
    };
    for (bool moved = true; moved;) {
      moved = false;
      for (int k = 0; k + 1 < sortable; ++k)
        if (later(list[k], list[k + 1], x[k], x[k + 1])) swap(k), moved = true;
    }
  } else {
    // Pairs that keep their present order even when their middles say otherwise: the two scripts
    // of one base, and an exponent before the symbol to the right of its base, since a wide
    // exponent can have its middle past that symbol's.
    auto scriptsOfOneBase = [&](int a, int c) {
      const int supA = b.link(a, HMC_LINK_SUP_BASE), subA = b.link(a, HMC_LINK_SUB_BASE);
      const int supC = b.link(c, HMC_LINK_SUP_BASE), subC = b.link(c, HMC_LINK_SUB_BASE);
      if ((supA >= 0 && supA == subC) || (subA >= 0 && subA == supC)) return true;
      const int right = b.link(c, HMC_LINK_RIGHT);
      return supA >= 0 && b.link(c, HMC_LINK_LEFT) == supA && right >= 0 && right != a;
    };
    // The held pairs make this no plain sort by x, but it still ends, because each swap removes
    // one pair whose middles were out of order.
    for (bool moved = true; moved;) {
      moved = false;
      for (int k = 0; k + 1 < count; ++k)
        if (x[k] > x[k + 1] && !scriptsOfOneBase(list[k], list[k + 1])) swap(k), moved = true;
    }
  }
  // 3. Initialise.
  for (int k = 0; k < count; ++k) {
    const int c = list[k];
    tree->nodeStates[c] = 1;
    nodes[c] = HMC_TREE_NODE{-1, -1, -1, 0, static_cast<int16_t>(tree->codes[c]), nodes[c].degree, -1, -1,
                             symbols[c].matrixRow, symbols[c].matrixColumn, -1};
  }
  // linkCount 0 means free. Raising it here is what stops a symbol from being linked a second
  // time, by a later pair or under another parent.
  auto attach = [&](int16_t& slot, int c) {
    slot = static_cast<int16_t>(c);
    ++nodes[c].linkCount;
  };
  // 4. The first node under its parent.
  const int first = list[0];
  if (level == 0) {
    tree->root = static_cast<int16_t>(first);
    nodes[first].linkCount = 1;
  } else {
    // The kind selects the slot: 1 is the lower one, 2 the upper one or, for a radical, the
    // degree. Accents have only a lower slot and a matrix fence only its first cell.
    const int v = b.d(parent, first);
    const Code pc = b.code(parent);
    HMC_TREE_NODE& p = nodes[parent];
    if (tree->roles[parent] == HMC_ROLE_MATRIX_FENCE) {
      if (v == 1) attach(p.firstCell, first);
    } else if (pc == '-' || isBigOperator(pc)) {
      if (v == 1) attach(p.lower, first);
      else if (v == 2) attach(p.upper, first);
    } else if (pc == 0x2190 || pc == 0x2192 || pc == 0x2312 || pc == 0x2E) {
      if (v == 1) attach(p.lower, first);
    } else if (pc == 0x221A) {
      if (v == 1) attach(p.lower, first);
      else if (v == 2) attach(p.degree, first);
    }
  }
  // 5. Chain the others.
  auto position = [&](int c) {
    for (int k = 0; k < count; ++k)
      if (list[k] == c) return k;
    return -1;
  };
  auto isFree = [&](int c) { return c >= 0 && nodes[c].linkCount == 0; };
  auto laterFree = [&](int c, int after) { return c >= 0 && position(c) > after && isFree(c); };
  auto minusWith = [&](int c, int slot) { return b.code(c) == '-' && b.link(c, slot) >= 0; };
  for (int k = 0; k + 1 < count; ++k) {
    const int P = list[k], C = list[k + 1];
    // Scripts and right neighbours are often attached ahead of their turn; they are skipped here
    // as C but still serve as P in the next pair.
    if (nodes[C].linkCount > 0) continue;
    const HMC_RECT &bp = tree->boxes[P], &bc = tree->boxes[C];
    // a. Scripts of a matrix's fence.
    if (isFence(b.code(P)) && symbols[P].matrixId >= 0 && symbols[C].matrixId < 0 &&
        (isLetterOrDigit(b.code(C)) || b.code(C) == '-')) {
      // The fence's node represents the whole matrix here, so scripts are judged against the
      // fence's middle and height. For a fence from 0 to 99, h is 100 and y is 49.
      const int y = (bp.top + bp.bottom) >> 1;
      const double h = bp.bottom - bp.top + 1;
      // In that example C is an exponent when its bottom is at 29 or higher on the page.
      if (y >= bc.bottom + 0.2 * h) {
        attach(nodes[P].upper, C);
        for (int j = k + 2; j < count; ++j) {
          const int c = list[j];
          if (!isFree(c)) continue;
          if (tree->boxes[c].bottom + 0.2 * h >= y) {
            attach(nodes[P].next, c);
            break;
          }
          if (isLetterOrDigit(b.code(c)) && tree->boxes[c].top - 0.25 * h > y) attach(nodes[P].lower, c);
        }
        continue;
      }
      // An index must start more than a quarter of the height below the middle, past 74 in the
      // example. The baseline symbol searched for next has its bottom between 29 and 74.
      if (y < bc.top - 0.25 * h && b.code(C) != '-') {
        attach(nodes[P].lower, C);
        for (int j = k + 2; j < count; ++j) {
          const int c = list[j];
          if (!isFree(c)) continue;
          const HMC_RECT& bx = tree->boxes[c];
          if (y >= bx.bottom - 0.25 * h && y <= bx.bottom + 0.2 * h) {
            attach(nodes[P].next, c);
            break;
          }
          if (bx.bottom + 0.2 * h < y) attach(nodes[P].upper, c);
        }
        continue;
      }
    }
    // b. Cells of a matrix.
    if (matrix && !b.sameCell(P, C)) {
      if (C == closing) {
        attach(nodes[parent].closingFence, C);
      } else {
        // Cells are chained through their first symbols: nextCell is set on the head of P's cell,
        // not on P, which may stand further along in it. Empty cells have no node; the row and
        // column stored in the nodes tell the position.
        int head = P;
        for (int j = 0; j < count; ++j)
          if (b.sameCell(list[j], P)) {
            head = list[j];
            break;
          }
        attach(nodes[head].nextCell, C);
      }
      continue;
    }
    if (!b.sameCell(P, C)) continue;
    // c. The links of structure analysis.
    const int right = b.link(P, HMC_LINK_RIGHT);
    // Big operators, radicals and a minus with something beneath take no index in this way; what
    // stands below them was attached through dominance.
    const bool scriptBase = !isBigOperator(b.code(P)) && b.code(P) != 0x221A && !minusWith(P, HMC_LINK_BELOW);
    if (right == C) {
      attach(nodes[P].next, C);
      continue;
    }
    if (b.link(C, HMC_LINK_SUP_BASE) == P && !isBigOperator(b.code(P)) && !minusWith(P, HMC_LINK_ABOVE)) {
      attach(nodes[P].upper, C);
      // The scripts stand between P and its right neighbour in the list, so the two would not meet
      // as a pair. The neighbour is attached now, provided it comes later and is still free.
      if (laterFree(right, k) && b.sameCell(P, right)) attach(nodes[P].next, right);
      if (scriptBase)
        for (int j = k + 2; j <= k + 4 && j < count; ++j) {
          const int c = list[j];
          const int left = b.link(c, HMC_LINK_LEFT);
          // The index must begin at c. If c's left neighbour is an index of P as well, c is a
          // later symbol of that row and reaches it through next.
          if (isFree(c) && b.link(c, HMC_LINK_SUB_BASE) == P && (left <= P || isFree(left)) &&
              (left < 0 || b.link(left, HMC_LINK_SUB_BASE) != P)) {
            attach(nodes[P].lower, c);
            break;
          }
        }
      continue;
    }
    if (b.link(C, HMC_LINK_SUB_BASE) == P && scriptBase && b.code(C) != '=') {
      attach(nodes[P].lower, C);
      if (laterFree(right, k) && b.sameCell(P, right)) attach(nodes[P].next, right);
      for (int j = k + 2; j <= k + 4 && j < count; ++j) {
        const int c = list[j];
        if (j == k + 2 && (isBigOperator(b.code(P)) || b.code(P) == '-')) continue;
        if (isFree(c) && b.link(c, HMC_LINK_SUP_BASE) == P) {
          attach(nodes[P].upper, c);
          break;
        }
      }
      continue;
    }
    if (k > 0) {
      const int X = list[k - 1];
      const HMC_RECT& bx = tree->boxes[X];
      // Both scripts of X can follow it in the list, so C may belong to X although P stands
      // between. The gap limit is 0.8 of X's height: under 32 for an X 40 high.
      const bool near = bc.left - bx.right < 0.8 * (bx.bottom - bx.top + 1);
      if (b.link(C, HMC_LINK_SUP_BASE) == X && (b.link(P, HMC_LINK_ABOVE) == C || bc.bottom < bp.top) &&
          nodes[X].upper < 0 && near) {
        attach(nodes[X].upper, C);
        if (laterFree(right, k)) attach(nodes[P].next, right);
        continue;
      }
      if (b.link(P, HMC_LINK_SUP_BASE) == X && b.link(P, HMC_LINK_BELOW) == C && b.link(C, HMC_LINK_SUB_BASE) == X &&
          nodes[X].lower < 0 && near) {
        attach(nodes[X].lower, C);
        if (laterFree(right, k)) attach(nodes[P].next, right);
        continue;
      }
    }
    // d. Otherwise the next symbol on the baseline.
    attach(nodes[P].next, C);
    // Neighbours on one baseline should not be stacked. When a link says they are and they share
    // over 0.4 of the narrower width, more than 8 for widths 20 and 30, the tree is flagged.
    // hmcBuildTree clears the flag once, so one such pair on any level marks the whole tree.
    const bool under = b.link(P, HMC_LINK_BELOW) == C, over = b.link(P, HMC_LINK_ABOVE) == C;
    if (under || over) {
      const int wp = bp.right - bp.left + 1, wc = bc.right - bc.left + 1;
      const int ox = std::min(bp.right, bc.right) - std::max(bp.left, bc.left) + 1;
      bool flag = ox > 0.4 * std::min(wp, wc);
      // A comma or closing parenthesis may tuck under its neighbour, and a minus about as wide as
      // the symbol below it may lie over it, without raising the flag. The next line is the mirror
      // case.
      if (under && (b.code(C) == ',' || b.code(C) == ')' || (b.code(P) == '-' && wp >= 0.8 * wc))) flag = false;
      if (over && (b.code(P) == ',' || b.code(P) == ')' || (b.code(C) == '-' && wc >= 0.8 * wp))) flag = false;
      if (flag) tree->overlapFlag = 1;
    }
  }
}

}  // extern "C"
