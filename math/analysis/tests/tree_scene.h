// Small hand-made trees for the tests of the language model, refinement and analysis: symbols with
// candidate lists, scores, boxes and strokes, linked by hand.
#ifndef MATH_ANALYSIS_TESTS_TREE_SCENE_H
#define MATH_ANALYSIS_TESTS_TREE_SCENE_H

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "math/analysis/hmc_expr_tree.h"
#include "math/analysis/hmc_refine_switches.h"
#include "math/core/hmc_preproc.h"

namespace hmc_test {

struct TreeScene {
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  HMC_EXPR_TREE* tree = hmcEngineTree(engine.get());
  std::unique_ptr<HMC_SEG_HYPOTHESIS> hyp{new HMC_SEG_HYPOTHESIS()};
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  HMC_INK_CONTEXT ink{};
  int strokeCount = 0;

  TreeScene() {
    ink.strokes = strokes.data();
    ink.charHeight = 40;
    ink.charWidth = 30;
  }
  HMC_SEG_SYMBOL& symbol(int i) { return hyp->symbols[i]; }
  HMC_TREE_NODE& node(int i) { return tree->nodes[i]; }

  // A symbol with candidates and scores (1000, 1100, ... when none are given), its box, and strokes
  // of their own (0 strokes: an EasyEdit item). Returns its index.
  int add(std::initializer_list<HMC_SYMBOL_CODE> codes, HMC_RECT box, int strokeCount_ = 1,
          std::initializer_list<uint16_t> scores = {}) {
    const int k = tree->symbolCount++;
    hyp->symbolCount = tree->symbolCount;
    HMC_SEG_SYMBOL& s = hyp->symbols[k];
    s = HMC_SEG_SYMBOL{};
    int c = 0;
    for (HMC_SYMBOL_CODE code : codes) s.codes[c++] = code;
    s.candidateCount = static_cast<int16_t>(c);
    for (int j = 0; j < HMC_SEG_CANDIDATES; ++j) s.scores[j] = static_cast<uint16_t>(1000 + 100 * j);
    c = 0;
    for (uint16_t v : scores) s.scores[c++] = v;
    s.matrixId = s.matrixRow = s.matrixColumn = -1;
    s.centreX = static_cast<int16_t>((box.left + box.right) / 2);
    s.centreY = static_cast<int16_t>((box.top + box.bottom) / 2);
    if (strokeCount_ == 0) {
      s.firstStroke = s.lastStroke = -1;
    } else {
      if (strokeCount + strokeCount_ > HMC_MAX_STROKES) throw std::length_error("more than 128 strokes");
      s.firstStroke = static_cast<int16_t>(strokeCount);
      for (int j = 0; j < strokeCount_; ++j) {
        HMC_STROKE& st = strokes[static_cast<size_t>(strokeCount++)];
        st = HMC_STROKE{};
        st.left = box.left;
        st.right = box.right;
        st.top = box.top;
        st.bottom = box.bottom;
        st.pointCount = 1;
      }
      s.lastStroke = static_cast<int16_t>(strokeCount - 1);
      ink.strokeCount = static_cast<int16_t>(strokeCount);
    }
    tree->codes[k] = s.codes[0];
    tree->boxes[k] = box;
    tree->nodes[k] = HMC_TREE_NODE{-1, -1, -1, 0, static_cast<int16_t>(s.codes[0]), -1, -1, -1, -1, -1, -1};
    return k;
  }
  // Links the symbols into one baseline in the given order.
  void baseline(std::initializer_list<int> order) {
    int last = -1;
    for (int k : order) {
      if (last >= 0) tree->nodes[last].next = static_cast<int16_t>(k);
      last = k;
    }
  }
};

// Turns an added rule off for its scope and on again when the scope ends, however the test leaves it.
class RuleOff {
 public:
  explicit RuleOff(const char* name) : rule_(hmc_refine::addedRuleIndex(name)) {
    EXPECT_GE(rule_, 0) << name;
    if (rule_ >= 0) hmc_refine::setAddedRuleOn(rule_, false);
  }
  ~RuleOff() {
    if (rule_ >= 0) hmc_refine::setAddedRuleOn(rule_, true);
  }
  RuleOff(const RuleOff&) = delete;
  RuleOff& operator=(const RuleOff&) = delete;

 private:
  int rule_;
};

}  // namespace hmc_test

#endif  // MATH_ANALYSIS_TESTS_TREE_SCENE_H
