// The pair measures that the relation and link stages both take of a prepared tree: core box sizes,
// overlaps and core centres, by symbol index. Internal to structure analysis.
#ifndef MATH_ANALYSIS_HMC_TREE_VIEW_H
#define MATH_ANALYSIS_HMC_TREE_VIEW_H

#include <algorithm>
#include <cstring>

#include "math/analysis/hmc_relations.h"

namespace hmc_analysis {

// A small Latin letter without ascender or descender (a, c, e, m, n, o, r, s, u, v, w, x, z).
inline bool isXHeightLatin(HMC_SYMBOL_CODE c) {
  return c < 0x80 && c != 0 && std::strchr("acemnorsuvwxz", static_cast<int>(c)) != nullptr;
}

// How tall a symbol's ink stands against a digit of the same hand: letters without ascender or
// descender reach about 0.6 of it, i and t about 0.8, the rest (digits, capitals, tall letters) all of it.
inline double heightShare(HMC_SYMBOL_CODE c) {
  if (isXHeightLatin(c) || c == 0x3B1 || c == 0x3B5 || c == 0x3B9 || c == 0x3BA || c == 0x3BD || c == 0x3BF ||
      c == 0x3C0 || c == 0x3C3 || c == 0x3C4 || c == 0x3C5 || c == 0x3C9)
    return 0.6;
  if (c == 'i' || c == 't') return 0.8;
  return 1.0;
}

struct TreeView {
  const HMC_EXPR_TREE* view;
  const HMC_ANALYSIS_WORK* geometry;

  HMC_SYMBOL_CODE code(int i) const { return view->codes[i]; }
  const HMC_RECT& box(int i) const { return view->boxes[i]; }
  int W(int i) const { return box(i).right - box(i).left + 1; }
  int H(int i) const { return box(i).bottom - box(i).top + 1; }
  // Horizontal and vertical overlap of two core boxes, negative across a gap.
  int ox(int i, int j) const { return std::min(box(i).right, box(j).right) - std::max(box(i).left, box(j).left) + 1; }
  int oy(int i, int j) const { return std::min(box(i).bottom, box(j).bottom) - std::max(box(i).top, box(j).top) + 1; }
  int CX(int i) const { return geometry->cx[i]; }
  int CY(int i) const { return geometry->cy[i]; }
};

}  // namespace hmc_analysis

#endif  // MATH_ANALYSIS_HMC_TREE_VIEW_H
