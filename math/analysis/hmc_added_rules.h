// The added rules of structure analysis and tree refinement as ids the passes test: one id a row of
// hmc_added_rules.def. Each pass's driver runs its specified rules in their order, then its rows in
// list order, each unless a tool or a test turned it off. Internal to structure analysis.
#ifndef MATH_ANALYSIS_HMC_ADDED_RULES_H
#define MATH_ANALYSIS_HMC_ADDED_RULES_H

#include <utility>
#include <vector>

namespace hmc_refine {

enum class AddedRule : int {
#define HMC_RELATION_STAGE(pass, after, function, decides, pinnedBy) function,
#define HMC_NODE_RULE(group, function, decides, pinnedBy) function,
#define HMC_INLINE_RULE(function, slot, decides, pinnedBy) function,
#define HMC_SIZE_RULE(function, decides, pinnedBy) function,
#define HMC_CHAIN_RULE(function, decides, pinnedBy) function,
#include "hmc_added_rules.def"
  kCount
};

// Whether an added rule runs: all do, unless a tool or a test turned one off to measure it.
bool addedRuleOn(AddedRule rule);

// Counting the runs in which a row changed something, for tools that measure what turning it off
// could change (a row that changed nothing ran as if it were off). Off in the engine: the drivers
// take a copy of what a row may change only while a tool counts.
bool countingActs();
void countAct(AddedRule rule);

// Watches one run of a row: `state` gives a copy of what the row may change (as bytes), taken only
// while a tool counts; after(rule) counts an act when the row changed any of it.
template <class State>
class ActWatch {
 public:
  explicit ActWatch(State state) : state_(std::move(state)) {
    if (countingActs()) before_ = state_();
  }
  void after(AddedRule rule) const {
    if (countingActs() && state_() != before_) countAct(rule);
  }

 private:
  State state_;
  std::vector<unsigned char> before_;
};

}  // namespace hmc_refine

#endif  // MATH_ANALYSIS_HMC_ADDED_RULES_H
