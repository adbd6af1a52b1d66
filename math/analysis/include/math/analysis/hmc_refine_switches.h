// The added rules of structure analysis and tree refinement as a measuring tool sees them: each
// row's name, the pass it runs in, what it decides and the test that pins it, and a switch that turns one row off so that a
// tool can measure what the rule is worth on formula sets. The engine itself never turns a rule off;
// the switch is for tools and tests, which set it before they recognize and on one thread.
#ifndef MATH_ANALYSIS_HMC_REFINE_SWITCHES_H
#define MATH_ANALYSIS_HMC_REFINE_SWITCHES_H

namespace hmc_refine {

struct AddedRuleRow {
  const char* name;
  const char* pass;  // where it runs: after the specified rules of its pass or group, or inside one
  const char* decides;
  const char* pinnedBy;  // the test that fails without it
};

int addedRuleCount();
// Row index (0 .. addedRuleCount() - 1), in the order the rows run within their pass.
const AddedRuleRow& addedRuleRow(int index);
// The index of the row named name, or -1.
int addedRuleIndex(const char* name);
void setAddedRuleOn(int index, bool on);
// A tool's off=<rule> words: turns each named row off and takes the words out of argv (from argv[1]
// on), *argc counting what is left. False when a word names no row; *unknown is then that name.
bool takeAddedRulesOff(int* argc, char** argv, const char** unknown);

// Counting, per added rule, the runs in which it changed something: a row that changed nothing in a
// recognition ran as if it were off, so turning it off can change only the recognitions it acted in.
// Counting copies what each row may change before it runs, so it is for tools alone.
void setAddedRuleCounting(bool on);
long addedRuleActs(int index);
void clearAddedRuleActs();

}  // namespace hmc_refine

#endif  // MATH_ANALYSIS_HMC_REFINE_SWITCHES_H
