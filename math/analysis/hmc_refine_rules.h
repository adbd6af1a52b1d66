// The work state of one refinement call and the rule slots the driver runs, in their order. The
// repair sets for brackets, bars, commas, points, scripts, limits, letters and operators plug into
// these slots; a slot without a rule is skipped. Internal to structure analysis.
#ifndef MATH_ANALYSIS_HMC_REFINE_RULES_H
#define MATH_ANALYSIS_HMC_REFINE_RULES_H

#include <stdint.h>

#include <vector>

#include "hmc_added_rules.h"
#include "hmc_refine.h"
#include "math/core/hmc_vocabulary.h"

namespace hmc_refine {

constexpr int kMaxNodes = HMC_MAX_SYMBOLS;
constexpr int kQueue = 128;

// One segment of a chain: its nodes in chain order and the statistics its rules read.
struct Segment {
  int16_t nodes[kMaxNodes];
  int count = 0;
  int16_t opensBefore[kMaxNodes], closesBefore[kMaxNodes];  // "(" and ")" at the positions before each
  int opens = 0, closes = 0;
  int digitCount = 0, digitHeight = 0;    // mean box height of the digits, 0 without digits
  int letterCount = 0, letterHeight = 0;  // mean letter height, ascender and descender letters at 0.6
  bool endsChain = false;                 // the chain ends with it (not at an equals sign)
};

// The chain under the node pass.
struct Chain {
  int head = -1, parent = -1;
  int16_t codes[kMaxNodes] = {}, nodes[kMaxNodes] = {};  // visited so far, in chain order
  int count = 0;
  bool hasNumerator = false;  // a denominator whose numerator chain was refined just before
  int16_t numeratorCodes[kMaxNodes] = {}, numeratorNodes[kMaxNodes] = {};
  int numeratorCount = 0;
};

struct Call {
  HMC_TREE_NODE* nodes;
  HMC_SEG_HYPOTHESIS* hyp;
  const HMC_RECT* boxes;
  const HMC_INK_CONTEXT* ink;
  int H, W;  // typical symbol height and width of the request
  int16_t heads[kQueue] = {}, parents[kQueue] = {};
  int queueLength = 0;
  HMC_SYMBOL_CODE initialCodes[HMC_MAX_SYMBOLS] = {};
  // The lists of the chain refined last, for the denominator that follows its numerator.
  int16_t lastCodes[kMaxNodes] = {}, lastNodes[kMaxNodes] = {};
  int lastCount = 0, lastHead = -1;

  Call(HMC_TREE_NODE* nodes_, HMC_SEG_HYPOTHESIS* hyp_, const HMC_RECT* boxes_, const HMC_INK_CONTEXT* ink_)
      : nodes(nodes_), hyp(hyp_), boxes(boxes_), ink(ink_), H(ink_->charHeight), W(ink_->charWidth) {}

  HMC_SEG_SYMBOL& symbol(int i) const { return hyp->symbols[i]; }
  HMC_SYMBOL_CODE top(int i) const { return hyp->symbols[i].codes[0]; }
  // Brings code up in symbol i and into its node; a symbol without strokes keeps its codes.
  bool promote(int i, HMC_SYMBOL_CODE code) const;
  // Removes a chain head from the queue (it became somebody's next).
  void dropHead(int node);
};

// What a row of the added rules may change in a call: the hypothesis's symbols, the tree's nodes and
// the chain queue.
struct CallState {
  const Call& call;
  std::vector<unsigned char> operator()() const;
};
// The watch of a row's run in a call (see ActWatch).
class RowWatch : public ActWatch<CallState> {
 public:
  explicit RowWatch(const Call& call) : ActWatch<CallState>(CallState{call}) {}
};

// A threshold as a share num / den of another measure, compared in integers: under(a, t, b) is
// den * a < num * b, over(a, t, b) is den * a > num * b, atLeast(a, t, b) is den * a >= num * b.
struct Share {
  int num, den;
};
inline bool under(int a, Share t, int b) { return t.den * a < t.num * b; }
inline bool over(int a, Share t, int b) { return t.den * a > t.num * b; }
inline bool atLeast(int a, Share t, int b) { return t.den * a >= t.num * b; }

// Where the next segment of a chain starts after the one that begins at first (filled into out); -1
// when the chain has no further segment.
int cutSegment(const Call& call, int first, Segment* out);

// The math vocabulary: code classes, box measures and candidate look-ups.
using hmc_vocab::hasCandidate;
using hmc_vocab::isArrowOrArc;
using hmc_vocab::height;
using hmc_vocab::isBigOperator;
using hmc_vocab::isDigit;
using hmc_vocab::isFunctionWord;
using hmc_vocab::isLetter;
using hmc_vocab::isOperator;
using hmc_vocab::middle;
using hmc_vocab::oneOf;
using hmc_vocab::singleStroke;
using hmc_vocab::spanY;
using hmc_vocab::strokeCount;
using hmc_vocab::width;

// An equals, inequality or order sign: what divides an equation or inequality into its two sides.
inline bool isEqualsOrOrder(HMC_SYMBOL_CODE c) {
  return oneOf(c, {'=', '<', '>', hmc_vocab::kLessEqual, hmc_vocab::kGreaterEqual, hmc_vocab::kNotEqual});
}

// Rule T1 at node n of the collection walk; true when it relinked.
bool commaTakenForSubscript(Call& call, int n);

using SegmentRule = void (*)(Call&, Chain&, Segment&);
using NodeRule = bool (*)(Call&, Chain&, int node);  // true when a rule of the group acted
using ChainRule = void (*)(Call&, Chain&);

enum class After { kNextGroup, kEndTurn };

struct NodeGroup {
  const char* what;
  NodeRule rule;  // null until its repair set exists
  After after;
};

// The bracket rules of the segment pass.
void missingOpening(Call& call, Chain& chain, Segment& segment);
void missingClosing(Call& call, Chain& chain, Segment& segment);
void trailingBigOperator(Call& call, Chain& chain, Segment& segment);
void barsAndBrackets(Call& call, Chain& chain, Segment& segment);
void commasAndPoints(Call& call, Chain& chain, Segment& segment);

// The point and comma rules of the node pass.
bool tinyDot(Call& call, Chain& chain, int node);
bool pointsAndCommas(Call& call, Chain& chain, int node);
bool semicolonAndTrailingComma(Call& call, Chain& chain, int node);
bool listCommas(Call& call, Chain& chain, int node);
bool subscriptCommas(Call& call, Chain& chain, int node);

// Script and limit repair: the rules on the upper child, the prime written above the baseline, the
// rules on the lower child, the index of a radical, an exponent one that is a bar, a prime or a two,
// an index written on the baseline, and limits moved to a second integral sign or between upper and
// lower by their position; each true when it acted.
bool upperChildRules(Call& call, Chain& chain, int node);
bool primeAboveBaseline(Call& call, Chain& chain, int node);
bool lowerChildRules(Call& call, Chain& chain, int node);
bool radicalIndexRule(Call& call, Chain& chain, int node);
bool exponentOneRule(Call& call, Chain& chain, int node);
bool indexOnBaseline(Call& call, Chain& chain, int node);
bool limitsByPosition(Call& call, Chain& chain, int node);
// Added script rows (hmc_added_rules.def): the prime of a function's name read as a thin stroke,
// after rule 18; a limit row left on the line after a word that takes limits beneath, after the
// further limit relinks.
bool primeReadAsAThinStroke(Call& call, Chain& chain, int node);
bool limitRowAfterWord(Call& call, Chain& chain, int node);
bool limitRowBeforeWord(Call& call, Chain& chain, int node);
bool argumentRaisedAfterAWord(Call& call, Chain& chain, int node);
// An ellipsis (after a comma) taken for a letter's exponent or index, moved onto the baseline.
bool ellipsisScripts(Call& call, Chain& chain, int node);

// Letter and operator repair: look-alikes decided by their neighbours, the chain's codes, strokes and
// sizes (the first and second node rules, removing the perpendicular sign), the pass that picks
// small or capital letters by height, and the last chain rules: a prime below its base's middle read
// as "1", a bar without a partner where a number may stand read as "1", and "q" read as "9".
bool lettersFirstRules(Call& call, Chain& chain, int node);
bool lettersSecondRules(Call& call, Chain& chain, int node);
bool perpendicularRemoved(Call& call, Chain& chain, int node);
bool lettersLastRules(Call& call, Chain& chain, int node);
void letterSizePass(Call& call, Chain& chain);
void lastChainRules(Call& call, Chain& chain);
// The rows of the added node rules of a group (1 .. 16), in list order; true when one acted.
bool addedNodeRules(int group, Call& call, Chain& chain, int node);
// The symbol after a fraction bar or a radical moved into its denominator or radicand by its box.
void symbolUnderBarOrRadical(Call& call, Chain& chain);

// Segment rules in order: missing "(", missing ")", trailing big operator, bars and brackets,
// commas and decimal points.
extern const SegmentRule kSegmentRules[5];
constexpr int kGroups = 16;
extern const NodeGroup kNodeGroups[kGroups];
extern const ChainRule kChainEndRule, kSizePass, kLastRule;

}  // namespace hmc_refine

#endif  // MATH_ANALYSIS_HMC_REFINE_RULES_H
