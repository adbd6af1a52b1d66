// Link choice per slot and the consistency repairs.
#include "math/analysis/hmc_links.h"

#include "hmc_added_rules.h"
#include "hmc_tree_view.h"
#include "math/core/hmc_vocabulary.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Code = HMC_SYMBOL_CODE;
using hmc_vocab::isBigOperator;
using hmc_vocab::isIntegral;
using hmc_vocab::isLimitWord;

bool isBar(Code c) { return c == '-' || hmc_vocab::isArrowOrArc(c); }
bool isThin(Code c) {
  return c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '(' || c == '[' || c == '{' || c == '|' || c == '-';
}

struct Linker : hmc_analysis::TreeView {
  HMC_EXPR_TREE* t;
  const HMC_ANALYSIS_WORK* w;
  int n;
  Linker(HMC_EXPR_TREE* tree, const HMC_ANALYSIS_WORK* work) : TreeView{tree, work}, t(tree), w(work), n(tree->symbolCount) {}

  int16_t& link(int i, int slot) const { return t->links[i][slot]; }
  static uint32_t sq(long v) { return static_cast<uint32_t>(v * v); }
  uint32_t rightMeasure(int i, int j) const { return sq(box(i).right - box(j).left) + 3 * sq(CY(i) - CY(j)); }

  void choose(int i) const;
  void choosePair(int i, int code, int mySlot, int otherSlot) const;
  void repairs(int mask) const;
  template <class Begun>
  void takeNeighboursBar(Begun begun) const;
  void rowBegunAtBarStart() const;
  void shapeRepairs(int mask) const;
  void limitsUnderTheirOperator() const;
  double letterHeight(int b, int except) const;
  void dropRight(int i) const {
    const int k = link(i, HMC_LINK_RIGHT);
    if (k < 0) return;
    link(i, HMC_LINK_RIGHT) = -1;
    if (link(k, HMC_LINK_LEFT) == i) link(k, HMC_LINK_LEFT) = -1;
  }
  void dropLeft(int i) const {
    const int l = link(i, HMC_LINK_LEFT);
    if (l < 0) return;
    link(i, HMC_LINK_LEFT) = -1;
    if (link(l, HMC_LINK_RIGHT) == i) link(l, HMC_LINK_RIGHT) = -1;
  }
};

// Slots 1 and 6: the nearest symbol above (relation 7) or below (relation 2), with the bar tests.
void Linker::choosePair(int i, int rel, int mySlot, int otherSlot) const {
  const bool above = rel == HMC_REL_ABOVE;
  int best = -1;
  uint32_t bestD = 0;
  for (int j = 0; j < n; ++j) {
    if (j == i || t->relation[i][j] != rel || j == link(i, HMC_LINK_CONTAINER) || j == link(i, HMC_LINK_SUP_BASE)) continue;
    const int bar = above ? j : i, other = above ? i : j;
    if (isBar(code(bar))) {
      const int o = ox(i, j);
      const bool thinUnder = isThin(code(other)) && o > -W(bar) && (box(bar).top + box(bar).bottom) / 2 < box(other).top;
      const bool qualifies = o >= 0.2 * std::min(W(bar), W(other)) || (!above && W(bar) >= 1.5 * W(other)) || thinUnder;
      if (!qualifies) continue;
    }
    const uint32_t d = above ? sq(CY(i) - box(j).bottom) : sq(CY(i) - CY(j));
    if (above && best >= 0 && isLimitWord(code(best)) && code(i) == '-' && CY(j) > CY(best)) continue;
    if (best < 0 || d < bestD) {
      best = j;
      bestD = d;
    }
  }
  if (best < 0) return;
  link(i, mySlot) = static_cast<int16_t>(best);
  const int current = link(best, otherSlot);
  auto distance = [&](int k) { return above ? sq(CY(k) - box(best).bottom) : sq(CY(k) - CY(best)); };
  if (current < 0 || distance(i) < distance(current)) link(best, otherSlot) = static_cast<int16_t>(i);
}

void Linker::choose(int i) const {
  // 1. The base of a superscript: in a nested script the outer base, not the inner one that is itself
  // a subscript of the outer.
  {
    auto d = [&](int j) { return sq(CX(i) - box(j).right) + sq(CY(i) - box(j).top); };
    int best = -1;
    for (int j = 0; j < n; ++j) {
      if (j == i || t->relation[i][j] != HMC_REL_SUP_BASE) continue;
      bool passed = false;
      for (int k = 0; k < n && !passed; ++k)
        passed = k != j && k != i && t->relation[i][k] == HMC_REL_SUP_BASE && t->relation[j][k] == HMC_REL_SUB_BASE &&
                 H(j) < 1.5 * H(k) && d(k) >= 0.3 * d(j) && d(k) <= 3.5 * d(j);
      if (!passed && (best < 0 || d(j) < d(best))) best = j;
    }
    link(i, HMC_LINK_SUP_BASE) = static_cast<int16_t>(best);
  }
  // 2. A radical's degree; another symbol's subscript base.
  if (code(i) == 0x221A) {
    for (int j = 0; j < n; ++j)
      if (j != i && t->relation[i][j] == HMC_REL_SUB_BASE) link(j, HMC_LINK_RADICAL_OF) = static_cast<int16_t>(i);
  } else {
    auto d = [&](int j) { return sq(CX(i) - box(j).right) + sq(CY(i) - box(j).bottom); };
    auto size = [&](int k) { return std::max(W(k), H(k)); };
    int best = -1;
    for (int j = 0; j < n; ++j) {
      if (j == i || t->relation[i][j] != HMC_REL_SUB_BASE || box(i).left - box(j).right > size(i) + size(j)) continue;
      if (best < 0 || d(j) < d(best)) best = j;
    }
    link(i, HMC_LINK_SUB_BASE) = static_cast<int16_t>(best);
  }
  // 3. The containing radical.
  {
    auto d = [&](int j) { return sq(CX(i) - box(j).left) + sq(CY(i) - box(j).top); };
    int best = -1;
    for (int j = 0; j < n; ++j) {
      if (j == i || t->relation[i][j] != HMC_REL_CONTAINER || j == link(i, HMC_LINK_SUP_BASE)) continue;
      if (best < 0 || d(j) < d(best)) best = j;
    }
    link(i, HMC_LINK_CONTAINER) = static_cast<int16_t>(best);
  }
  // 4, 5. Above and below.
  choosePair(i, HMC_REL_ABOVE, HMC_LINK_ABOVE, HMC_LINK_BELOW);
  choosePair(i, HMC_REL_BELOW, HMC_LINK_BELOW, HMC_LINK_ABOVE);
  // 6. The right neighbour: the nearest; at an equal distance a bar, or a symbol left of the current
  // choice, takes over from it (a fraction bar drawn after its numerator is still the next thing on
  // the baseline). A bar farther away does not: the minus of a later term would otherwise take the
  // place of every symbol before it.
  int best = -1;
  uint32_t bestD = 0;
  for (int j = 0; j < n; ++j) {
    if (j == i || t->relation[i][j] != HMC_REL_RIGHT) continue;
    const uint32_t dx2 = sq(box(i).right - box(j).left), dy2 = sq(CY(i) - CY(j));
    uint32_t d;
    if (code(i) == '-' || code(j) == '-') d = dx2 + dy2 / 5;
    else if (code(i) == '.' || code(i) == ',' || code(i) == '\'' || code(j) == '.' || code(j) == ',' || code(j) == '\'')
      d = dx2;
    else d = dx2 + 3 * dy2;
    if (best < 0 || d < bestD || (d == bestD && (code(j) == '-' || CX(j) < box(best).left))) {
      best = j;
      bestD = d;
    }
  }
  if (best < 0) return;
  link(i, HMC_LINK_RIGHT) = static_cast<int16_t>(best);
  const int current = link(best, HMC_LINK_LEFT);
  if (current < 0 || rightMeasure(i, best) < rightMeasure(current, best)) link(best, HMC_LINK_LEFT) = static_cast<int16_t>(i);
}

// The step both row-before-bar repairs share: a symbol stacked on the fraction bar that its right
// neighbour has in a slot takes that bar in the same slot, in place of nothing or of a symbol on the
// bar's other side, where `begun(symbol, bar, slot)` says the symbol begins the part before the bar.
template <class Begun>
void Linker::takeNeighboursBar(Begun begun) const {
  for (int i = 0; i < n; ++i) {
    const int r = link(i, HMC_LINK_RIGHT);
    if (r < 0) continue;
    for (int slot : {HMC_LINK_ABOVE, HMC_LINK_BELOW}) {
      const int b = link(r, slot), mine = link(i, slot);
      const int rel = slot == HMC_LINK_ABOVE ? HMC_REL_ABOVE : HMC_REL_BELOW;
      if (b < 0 || b == mine || code(b) != '-' || t->relation[i][b] != rel || !begun(i, b, slot)) continue;
      if (mine >= 0 && t->relation[mine][b] != HMC_REL_ABOVE + HMC_REL_BELOW - rel) continue;
      link(i, slot) = static_cast<int16_t>(b);
    }
  }
}

void Linker::repairs(int mask) const {
  const int avgH = w->avgH;
  if (mask & HMC_LINK_REPAIR_SHARED_RIGHT) {
    for (int i = 0; i < n; ++i) {
      const int k = link(i, HMC_LINK_RIGHT);
      if (k < 0) continue;
      for (int j = 0; j < n; ++j) {
        if (j == i || link(j, HMC_LINK_RIGHT) != k ||
            (link(j, HMC_LINK_SUP_BASE) != i && link(j, HMC_LINK_SUB_BASE) != i))
          continue;
        const int vi = std::abs(CY(i) - CY(k)), vj = std::abs(CY(j) - CY(k));
        const int winner = vi <= vj ? i : j, loser = vi <= vj ? j : i;
        const double ratio = static_cast<double>(H(k)) / H(winner);
        if (box(k).left - box(i).right > 3 * avgH || std::abs(vi - vj) <= avgH / 2.0 || ratio < 0.7 || ratio > 1.3)
          continue;
        link(loser, HMC_LINK_RIGHT) = -1;
        link(k, HMC_LINK_LEFT) = static_cast<int16_t>(winner);
      }
    }
  }
  if (mask & HMC_LINK_REPAIR_LIMITS) {
    for (int i = 0; i < n; ++i) {
      const int k = link(i, HMC_LINK_RIGHT);
      if (k < 0) continue;
      const int a = link(k, HMC_LINK_ABOVE);
      if (a < 0 || a == i || link(k, HMC_LINK_SUP_BASE) != i) continue;
      if (!isBigOperator(code(a)) && !(isBar(code(a)) && W(a) > W(i))) continue;
      int best = -1;
      for (int j = 0; j < n; ++j) {
        if (j == i || j == k || t->relation[i][j] != HMC_REL_RIGHT || CX(j) <= CX(i) || link(j, HMC_LINK_ABOVE) == a)
          continue;
        if (best < 0 || rightMeasure(i, j) < rightMeasure(i, best)) best = j;
      }
      link(i, HMC_LINK_RIGHT) = static_cast<int16_t>(best);
      if (link(k, HMC_LINK_LEFT) == i) link(k, HMC_LINK_LEFT) = -1;
      if (best >= 0 && link(best, HMC_LINK_LEFT) < 0) link(best, HMC_LINK_LEFT) = static_cast<int16_t>(i);
    }
  }
  if (mask & HMC_LINK_REPAIR_MUTUAL) {
    for (int i = 0; i < n; ++i)
      for (int slot : {HMC_LINK_RIGHT, HMC_LINK_LEFT}) {
        const int j = link(i, slot);
        if (j <= i || link(j, slot) != i) continue;
        const int opposite = slot == HMC_LINK_RIGHT ? HMC_LINK_LEFT : HMC_LINK_RIGHT;
        link(j, slot) = -1;
        link(j, opposite) = static_cast<int16_t>(i);
        // The first's opposite slot named the second only because of the link just cleared.
        if (link(i, opposite) == j) link(i, opposite) = -1;
      }
  }
  if (mask & HMC_LINK_REPAIR_LOW_LEFT) {
    for (int i = 0; i < n; ++i) {
      const int l = link(i, HMC_LINK_LEFT), s = link(i, HMC_LINK_SUP_BASE);
      if (l < 0 || s < 0 || l == s) continue;
      if (CX(l) < CX(s) && CY(l) > CY(s) && oy(l, s) > 0) {
        link(i, HMC_LINK_LEFT) = -1;
        if (link(l, HMC_LINK_RIGHT) == i) link(l, HMC_LINK_RIGHT) = -1;
      }
    }
  }
  if (mask & HMC_LINK_REPAIR_FAR_RIGHT) {
    for (int i = 0; i < n; ++i) {
      const int k = link(i, HMC_LINK_RIGHT);
      if (k < 0) continue;
      // The gap is measured from the end of the base's scripts: a long script (a_{n+1}) is no gap.
      bool base = false;
      int end = box(i).right;
      for (int j = 0; j < n; ++j) {
        if (link(j, HMC_LINK_SUP_BASE) != i && link(j, HMC_LINK_SUB_BASE) != i) continue;
        base = true;
        for (int e = j, steps = 0; e >= 0 && e != k && box(e).right < box(k).left && steps < n; e = link(e, HMC_LINK_RIGHT), ++steps)
          end = std::max<int>(end, box(e).right);
      }
      if (base && box(k).left - end > std::max(2 * avgH, 2 * H(i))) {
        link(i, HMC_LINK_RIGHT) = -1;
        if (link(k, HMC_LINK_LEFT) == i) link(k, HMC_LINK_LEFT) = -1;
      }
    }
  }
  if (mask & HMC_LINK_REPAIR_FAR_LIMITS) {
    // A limit wider than its operator stands centred over (or under) it, so its first symbol may begin
    // well beside the operator: such a symbol stays in the limit when the symbol after it, or a script
    // of it, hangs over (under) the same operator.
    auto limitGoesOn = [&](int i, int k, int back) {
      for (int j = 0; j < n; ++j)
        if (j != k && link(j, back) == i &&
            (link(k, HMC_LINK_RIGHT) == j || link(j, HMC_LINK_SUB_BASE) == k || link(j, HMC_LINK_SUP_BASE) == k))
          return true;
      return false;
    };
    for (int i = 0; i < n; ++i) {
      if (!isBigOperator(code(i))) continue;
      for (int slot : {HMC_LINK_ABOVE, HMC_LINK_BELOW}) {
        const int k = link(i, slot);
        if (k < 0) continue;
        const int back = slot == HMC_LINK_ABOVE ? HMC_LINK_BELOW : HMC_LINK_ABOVE;
        const auto tooFar = [&](int m) {
          const int gap = slot == HMC_LINK_ABOVE ? box(i).top - box(m).bottom : box(m).top - box(i).bottom;
          return gap > 1.3 * W(i) || (ox(i, m) < -0.5 * W(i) && !limitGoesOn(i, m, back));
        };
        if (!tooFar(k)) continue;
        // A sum's or product's lower limit row (k=1) begun under it may run on well past its end, and
        // its last symbol be the nearest to the operator's middle (the tall 1): the operator takes the
        // row's symbol nearer it, found back along the row through symbols hung on the operator, the
        // equals sign among them. The far symbol is no script (of the operand after the operator) and
        // each step back is a mutual neighbour.
        const bool sumLike = (code(i) == 0x2211 || code(i) == 0x220F) && slot == HMC_LINK_BELOW;
        int m = sumLike && link(k, HMC_LINK_SUB_BASE) < 0 && link(k, HMC_LINK_SUP_BASE) < 0 ? k : -1;
        bool equals = m >= 0 && code(m) == '=';
        for (int steps = 0; m >= 0 && steps < n && tooFar(m); ++steps) {
          const int l = link(m, HMC_LINK_LEFT);
          const bool onRow = l >= 0 && l != k && link(l, HMC_LINK_RIGHT) == m && link(l, back) == i;
          m = onRow && box(l).left < box(m).left ? l : -1;
          equals = equals || (m >= 0 && code(m) == '=');
        }
        if (m >= 0 && m != k && equals) {
          link(i, slot) = static_cast<int16_t>(m);
          continue;
        }
        link(i, slot) = -1;
        // A symbol that goes on lim's limit row begun nearer the word (the infinity of n\to\infty
        // written low right of lim) keeps the word: its left neighbour names it too. So does one that
        // ends an integral's limit wholly under (over) the sign: the row is centred on the narrow
        // sign's foot or head, so the last digits of a limit such as 751 lie well right of it.
        const int l = link(k, HMC_LINK_LEFT);
        const int gap = slot == HMC_LINK_ABOVE ? box(i).top - box(k).bottom : box(k).top - box(i).bottom;
        const bool limitRow = code(i) == 0x4E19 || (isIntegral(code(i)) && gap > 0);
        const bool rowGoesOn = limitRow && l >= 0 && link(l, back) == i;
        if (link(k, back) == i && !rowGoesOn) link(k, back) = -1;
      }
    }
  }
  if (mask & HMC_LINK_REPAIR_FAR_LIMITS) {
    // A lower limit row written wide runs on under the operand that follows the operator, so a later
    // symbol of the row (the 1 of n=1 under the h of h_n) finds the operand above it nearer than the
    // operator. When its left neighbour on the row hangs under the operator, it lies wholly below the
    // operator's foot, it is no script and it starts left of the operand (the operand's index, which
    // lies there too, starts under or after the operand's body), it hangs under the operator as well;
    // the operand no longer names it below.
    for (int m = 0; m < n; ++m) {
      const int l = link(m, HMC_LINK_LEFT), a = link(m, HMC_LINK_ABOVE);
      if (l < 0 || link(m, HMC_LINK_SUB_BASE) >= 0 || link(m, HMC_LINK_SUP_BASE) >= 0) continue;
      const int op = link(l, HMC_LINK_ABOVE);
      if (op < 0 || op == a || !isBigOperator(code(op)) || box(m).top <= box(op).bottom) continue;
      if (a < 0 || isBar(code(a)) || isBigOperator(code(a)) || box(m).left >= box(a).left) continue;
      link(m, HMC_LINK_ABOVE) = static_cast<int16_t>(op);
      if (link(a, HMC_LINK_BELOW) == m) link(a, HMC_LINK_BELOW) = -1;
    }
  }
  if ((mask & HMC_LINK_REPAIR_OWN_OPERATOR) && hmc_refine::addedRuleOn(hmc_refine::AddedRule::limitsUnderTheirOperator)) {
    const hmc_refine::ActWatch watch([this] {
      const auto* bytes = reinterpret_cast<const unsigned char*>(t->links);
      return std::vector<unsigned char>(bytes, bytes + sizeof t->links);
    });
    limitsUnderTheirOperator();
    watch.after(hmc_refine::AddedRule::limitsUnderTheirOperator);
  }
}

// A limit is written under (over) its own operator: two operators side by side (\lim\sum_{j=1})
// both stand over the first symbol of the second one's limit row, and the first operator's foot,
// lying lower, is the nearer by height. A symbol that an operator holds as its limit without
// overlapping it at all is the limit of another operator stacked with it the same way that it
// overlaps, or, overlapping none, of the one that holds the next symbol of its row, when it lies
// nearer that one across.
void Linker::limitsUnderTheirOperator() const {
  for (int i = 0; i < n; ++i)
    for (const int slot : {HMC_LINK_ABOVE, HMC_LINK_BELOW}) {
      const int op = link(i, slot), other = slot == HMC_LINK_ABOVE ? HMC_LINK_BELOW : HMC_LINK_ABOVE;
      const int rel = slot == HMC_LINK_ABOVE ? HMC_REL_ABOVE : HMC_REL_BELOW;
      if (op < 0 || !isBigOperator(code(op)) || ox(i, op) > 0) continue;
      const auto stacked = [&](int j) { return j >= 0 && j != i && j != op && isBigOperator(code(j)) && t->relation[i][j] == rel; };
      int best = -1;
      for (int j = 0; j < n; ++j)
        if (stacked(j) && ox(i, j) > 0 && (best < 0 || ox(i, j) > ox(i, best))) best = j;
      const int r = link(i, HMC_LINK_RIGHT), rowOp = r >= 0 ? link(r, slot) : -1;
      if (best < 0 && stacked(rowOp) && ox(i, rowOp) > ox(i, op)) best = rowOp;
      if (best < 0) continue;
      link(i, slot) = static_cast<int16_t>(best);
      if (link(op, other) == i) link(op, other) = -1;
      if (link(best, other) < 0) link(best, other) = static_cast<int16_t>(i);
    }
}

// The repairs tied to symbol shapes, after the repairs of doubly claimed neighbours.
void Linker::shapeRepairs(int mask) const {
  if (mask & HMC_LINK_REPAIR_BRACKET) {
    // A closing square bracket ends a group of its own height: a neighbour beyond 1.2 of that height,
    // or whose centre is off the bracket's middle by more than 0.8 of its half height, is not on its line.
    for (int i = 0; i < n; ++i) {
      if (code(i) != ']') continue;
      const int r = link(i, HMC_LINK_RIGHT), l = link(i, HMC_LINK_LEFT);
      auto off = [&](int k, int gap) { return gap > 1.2 * H(i) || std::abs(CY(k) - CY(i)) > 0.8 * H(i) / 2; };
      if (r >= 0 && off(r, box(r).left - box(i).right)) dropRight(i);
      if (l >= 0 && off(l, box(i).left - box(l).right)) dropLeft(i);
    }
  }
  if (mask & HMC_LINK_REPAIR_LEVEL) {
    // "=" and a minus (a bar with nothing over or under it) sit at the middle of their line: their
    // right neighbour is the nearest by centre height, not the nearest along a fraction bar's line.
    for (int i = 0; i < n; ++i) {
      if (code(i) != '=' && !(code(i) == '-' && link(i, HMC_LINK_ABOVE) < 0 && link(i, HMC_LINK_BELOW) < 0)) continue;
      int best = -1;
      for (int j = 0; j < n; ++j)
        if (j != i && t->relation[i][j] == HMC_REL_RIGHT && (best < 0 || rightMeasure(i, j) < rightMeasure(i, best)))
          best = j;
      const int current = link(i, HMC_LINK_RIGHT);
      if (best < 0 || best == current) continue;
      dropRight(i);
      link(i, HMC_LINK_RIGHT) = static_cast<int16_t>(best);
      const int before = link(best, HMC_LINK_LEFT);
      if (before < 0 || rightMeasure(i, best) < rightMeasure(before, best)) {
        if (before >= 0 && link(before, HMC_LINK_RIGHT) == best) link(before, HMC_LINK_RIGHT) = -1;
        link(best, HMC_LINK_LEFT) = static_cast<int16_t>(i);
      }
    }
  }
  if (mask & HMC_LINK_REPAIR_LONE_BAR) {
    // A minus (a bar with nothing related above or below it) follows a symbol on its own line: a left
    // neighbour whose centre is off the bar's by more than half that neighbour's height stands on
    // another line. A bar as the neighbour is left alone, its height being only a pen width. (The
    // tighter bound 0.1 cuts true neighbours of handwritten minus signs, which wander about the
    // middle of the line.)
    for (int i = 0; i < n; ++i) {
      const int l = link(i, HMC_LINK_LEFT);
      if (code(i) != '-' || l < 0 || isBar(code(l))) continue;
      bool stacked = false;
      for (int j = 0; j < n && !stacked; ++j)
        stacked = t->relation[i][j] == HMC_REL_ABOVE || t->relation[i][j] == HMC_REL_BELOW;
      if (!stacked && std::abs(CY(l) - CY(i)) > 0.5 * H(l)) dropLeft(i);
    }
  }
  if (mask & HMC_LINK_REPAIR_RADICAND) {
    // A radical's contents lie under its bar: a symbol whose centre is right of the radical (and of
    // what the relation stage took into its radicand past a short bar), or off its centre by more
    // than 0.8 of its height, is beyond it.
    for (int i = 0; i < n; ++i) {
      const int r = link(i, HMC_LINK_CONTAINER);
      if (r < 0) continue;
      const int reach = std::max<int>(box(r).right, w->radicandRight[r]);
      if (CX(i) > reach || std::abs(CY(i) - CY(r)) > 0.8 * H(r)) link(i, HMC_LINK_CONTAINER) = -1;
    }
  }
  if (mask & HMC_LINK_REPAIR_SCRIPT_REACH) {
    // A letter's script starts within 0.3 of the letter's height after it: the height of its ink, as
    // its core box leaves out an ascender or descender, and taken to its line's full height for a
    // letter without either (an x is about 0.6 of it); writers leave the same gap after an x as after
    // a k. A later symbol of a script (the n of x^{a+n}) is measured from the script's symbol before
    // it rather than from the letter.
    for (int i = 0; i < n; ++i)
      for (int slot : {HMC_LINK_SUP_BASE, HMC_LINK_SUB_BASE}) {
        const int b = link(i, slot);
        if (b < 0 || !hmc_vocab::isLetter(code(b))) continue;
        int from = box(b).right;
        for (int k = 0; k < n; ++k)
          if (k != i && k != b && t->relation[k][b] == t->relation[i][b] && box(k).left < box(i).left)
            from = std::max<int>(from, box(k).right);
        if (box(i).left - from > 0.3 * letterHeight(b, i)) link(i, slot) = -1;
      }
  }
  if (mask & HMC_LINK_REPAIR_ROW_BEFORE_BAR) {
    // A symbol over (under) a fraction bar that ends before the bar starts, as the relation stage
    // puts a numerator's (denominator's) first symbol, is no part of it by overlap, nor, when it is a
    // minus, by the bar tests of its own slot; it is when its right neighbour stands over (under)
    // that bar. It takes the bar in place of a symbol of the other part that it stands under (over).
    takeNeighboursBar([this](int i, int b, int) { return box(i).right < box(b).left; });
  }
  if (mask & HMC_LINK_REPAIR_ROW_BEFORE_BAR) rowBegunAtBarStart();
  if (mask & HMC_LINK_REPAIR_STACKED_BARS) {
    // Stacked fractions: a lower bar whose nearest symbol above is the denominator of an upper bar of
    // similar width (the lower less than 1.5 times as wide, the upper less than 1.2 times) has that
    // upper bar for its upper part; the denominator stands under the upper bar alone.
    for (int l = 0; l < n; ++l) {
      const int k = link(l, HMC_LINK_ABOVE);
      if (code(l) != '-' || k < 0 || code(k) == '-') continue;
      for (int u = 0; u < n; ++u) {
        if (u == l || u == k || code(u) != '-' || t->relation[l][u] != HMC_REL_ABOVE || link(u, HMC_LINK_BELOW) != k)
          continue;
        if (W(l) >= 1.5 * W(u) || W(u) >= 1.2 * W(l)) continue;
        link(l, HMC_LINK_ABOVE) = static_cast<int16_t>(u);
        if (link(k, HMC_LINK_BELOW) == l) link(k, HMC_LINK_BELOW) = -1;
        if (link(u, HMC_LINK_BELOW) < 0) link(u, HMC_LINK_BELOW) = static_cast<int16_t>(l);
        break;
      }
    }
  }
}

// A letter's height as its line's full height: its ink height over its kind's share, or, when
// larger, the median of that measure over the letters and digits on its line (the letter among
// them, the symbol `except` left out). Hands draw one kind of small letter smaller than another (an
// r lower than an n, hardly more than half a digit's height), so one letter's ink alone may tell its
// line's height short; the line tells it by most of its symbols.
double Linker::letterHeight(int b, int except) const {
  const auto full = [this](int k) {
    return (w->savedBoxes[k].bottom - w->savedBoxes[k].top + 1) / hmc_analysis::heightShare(code(k));
  };
  double heights[HMC_MAX_SYMBOLS];
  int count = 0;
  heights[count++] = full(b);
  for (int k = 0; k < n; ++k)
    if (k != b && k != except && hmc_vocab::isLetterOrDigit(code(k)) &&
        (t->relation[b][k] == HMC_REL_RIGHT || t->relation[b][k] == HMC_REL_LEFT))
      heights[count++] = full(k);
  std::sort(heights, heights + count);
  const double line = count % 2 == 1 ? heights[count / 2] : (heights[count / 2 - 1] + heights[count / 2]) / 2;
  return std::max(full(b), line);
}

// Writers also begin a numerator's (denominator's) first symbol before the bar and let the bar start
// under (over) its end: the symbol stands over (under) the bar but overlaps it too little for the bar
// test of its slot, and a symbol of the other part that it stands over (under) takes the bar's place.
// A symbol whose middle lies before the bar's start, stacked on the bar, whose right neighbour has the
// bar in that slot, takes the bar in place of nothing or of a symbol on the bar's other side, when
// the bar has a part on that side too (a fraction's, not an overline's).
void Linker::rowBegunAtBarStart() const {
  takeNeighboursBar([this](int i, int b, int slot) { return CX(i) < box(b).left && link(b, slot) >= 0; });
}

}  // namespace

extern "C" void hmcNeighbourLinks(HMC_EXPR_TREE* tree, const HMC_ANALYSIS_WORK* work, int repairs) {
  const Linker l(tree, work);
  for (int i = 0; i < l.n; ++i)
    for (int16_t& s : tree->links[i]) s = -1;
  for (int i = 0; i < l.n; ++i) l.choose(i);
  l.repairs(repairs);
  l.shapeRepairs(repairs);
}
