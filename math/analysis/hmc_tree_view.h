// The pair measures that the relation and link stages both take of a prepared tree: core box sizes,
// overlaps and core centres, by symbol index. Internal to structure analysis.
#ifndef MATH_ANALYSIS_HMC_TREE_VIEW_H
#define MATH_ANALYSIS_HMC_TREE_VIEW_H

#include <algorithm>

#include "math/analysis/hmc_relations.h"

namespace hmc_analysis {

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
