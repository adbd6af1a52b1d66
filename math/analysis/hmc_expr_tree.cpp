// The tree record's place in the engine and the relation-code helpers.
#include "math/analysis/hmc_expr_tree.h"

extern "C" {

HMC_EXPR_TREE* hmcEngineTree(HMC_ENGINE* engine) { return reinterpret_cast<HMC_EXPR_TREE*>(engine->exprTree); }

int hmcInverseRelation(int code) {
  if (code >= 1 && code <= 5) return code + 5;
  if (code >= 6 && code <= 10) return code - 5;
  return 0;
}

void hmcSetRelation(HMC_EXPR_TREE* tree, int i, int j, int code) {
  tree->relation[i][j] = static_cast<int8_t>(code);
  tree->relation[j][i] = static_cast<int8_t>(hmcInverseRelation(code));
}

}  // extern "C"
