// The driver of the letter and operator repair: the node pass's rule groups and the chain's end run
// the specified rules in their order, then the rows of the added rules (hmc_added_rules.def) in list
// order, each unless a tool turned it off; the node pass runs every group's rows from here. Also the chain-end rules of a fraction bar or a radical
// and the last rule ("q" read as "9").
#include "hmc_letter_rules.h"

#include <cstdlib>

namespace hmc_refine {
namespace letters {

// The other script of the chain's parent when the chain is its upper or lower, -1 otherwise.
int otherScript(const Call& call, const Chain& chain) {
  if (chain.parent < 0) return -1;
  const HMC_TREE_NODE& p = call.nodes[chain.parent];
  if (p.upper == chain.head) return p.lower;
  if (p.lower == chain.head) return p.upper;
  return -1;
}

void qToNine(Call& call, Chain& chain) {
  for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i)
    if (call.initialCodes[i] == 'p' || call.initialCodes[i] == 'P') return;
  const int other = otherScript(call, chain);
  if (other >= 0 && call.top(other) == 'p') return;
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'q' || candidate(s, 1) != '9' || !singleStroke(s)) continue;
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    if (!(16 * (st.bottom - st.lastY) < st.bottom - st.top + 1)) continue;
    const int r = call.nodes[q].next;
    if (r >= 0) {
      const Code rc = call.top(r);
      const HMC_RECT& rb = call.boxes[r];
      const HMC_RECT& qb = call.boxes[q];
      if (isOperator(rc) && rb.top + rb.bottom < qb.top + qb.bottom) continue;
      const int after = call.nodes[r].next;
      if (rc == '(' && !(after >= 0 && isDigit(call.top(after)))) continue;
    }
    if (k > 0 && isLetter(call.top(chain.nodes[k - 1]))) continue;
    if (call.nodes[q].lower >= 0) continue;
    s.codes[0] = '9';
    s.codes[1] = 'q';
    call.nodes[q].code = '9';
  }
}

// The last node of the row that starts at head.
int rowEnd(const Call& call, int head) {
  int a = head;
  for (int steps = 0; call.nodes[a].next >= 0 && steps < kMaxNodes; ++steps) a = call.nodes[a].next;
  return a;
}

// Whether the symbol after a fraction's bar stands on its denominator's row: its middle nearer the
// middle of the row's last symbol than the bar's. A sign written after the fraction at the bar's
// height but tall, or a little low, reaches down beside the denominator (handwriting fonts draw an
// equals sign as high as a small letter), yet its middle stays by the bar.
bool onTheDenominatorsRow(const Call& call, int n, int x) {
  if (!addedRuleOn(AddedRule::signAfterAFractionStaysOut)) return true;
  const HMC_RECT& b = call.boxes[n];
  const HMC_RECT& e = call.boxes[x];
  const HMC_RECT& d = call.boxes[rowEnd(call, call.nodes[n].lower)];
  const int middle = e.top + e.bottom;  // doubled, as the two below
  const bool onRow = std::abs(middle - (d.top + d.bottom)) < std::abs(middle - (b.top + b.bottom));
  if (!onRow && countingActs()) countAct(AddedRule::signAfterAFractionStaysOut);
  return onRow;
}

// Whether the symbol after a fraction bar or a radical belongs under it by its box: below the bar
// (its top at most a quarter of its height above the bar, and on the denominator's row), or a
// closing bracket lying within the radical's box for more than 0.8 of its height.
bool belongsUnder(const Call& call, int n, int x) {
  const HMC_RECT& b = call.boxes[n];
  const HMC_RECT& e = call.boxes[x];
  if (call.top(n) == '-') return 4 * (b.bottom - e.top) <= height(e) && onTheDenominatorsRow(call, n, x);
  const int across = (b.right < e.right ? b.right : e.right) - (b.left > e.left ? b.left : e.left) + 1;
  const int overlap = (b.bottom < e.bottom ? b.bottom : e.bottom) - (b.top > e.top ? b.top : e.top) + 1;
  return call.top(x) == ')' && across > 0 && overlap > 0.8 * height(e);
}

// Moves the symbol that follows a fraction bar or a radical to the end of its denominator or
// radicand when its box puts it there; codes stay as they are.
void chainEnd(Call& call, Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int n = chain.nodes[k];
    HMC_TREE_NODE& node = call.nodes[n];
    const Code c = call.top(n);
    const int x = node.next;
    if (x < 0 || node.lower < 0 || !((c == '-' && node.upper >= 0) || c == 0x221A)) continue;
    if (!belongsUnder(call, n, x)) continue;
    const int end = rowEnd(call, node.lower);
    node.next = call.nodes[x].next;
    call.nodes[x].next = -1;
    call.nodes[end].next = static_cast<int16_t>(x);
    call.dropHead(x);
  }
}

namespace {

// The node pass's rows of the added rules, in list order; the first that acts ends the node's turn.
// The script rows are the script repair's (hmc_script_rules.cpp), the others the letter repair's.
struct NodeRow {
  int group;
  AddedRule id;
  bool (*run)(Call&, Chain&, int);
};
const NodeRow kNodeRows[] = {
#define HMC_NODE_RULE(group, function, decides, pinnedBy) {group, AddedRule::function, function},
#include "hmc_added_rules.def"
};


// The size pass's rows of the added rules, in list order.
struct SizeRow {
  AddedRule id;
  void (*run)(Call&, const Chain&, int);
};
const SizeRow kSizeRows[] = {
#define HMC_SIZE_RULE(function, decides, pinnedBy) {AddedRule::function, function},
#include "hmc_added_rules.def"
};

// The size pass skips a chain of one symbol; a lone letter as a fraction's part still has a case.
void loneLetterCase(Call& call, const Chain& chain) {
  if (chain.count == 1) caseFromHeight(call, chain, 0);
}

void oneNotPrime(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) oneNotPrimeAt(call, chain, k);
}

// The chain-end rows of the added rules, in list order.
struct ChainRow {
  AddedRule id;
  void (*run)(Call&, const Chain&);
};
const ChainRow kChainRows[] = {
#define HMC_CHAIN_RULE(function, decides, pinnedBy) {AddedRule::function, function},
#include "hmc_added_rules.def"
};

}  // namespace

void addedSizeRules(Call& call, const Chain& chain, int k) {
  for (const SizeRow& row : kSizeRows) {
    if (!addedRuleOn(row.id)) continue;
    const RowWatch watch(call);
    row.run(call, chain, k);
    watch.after(row.id);
  }
}

}  // namespace letters

bool addedNodeRules(int group, Call& call, Chain& chain, int node) {
  for (const letters::NodeRow& row : letters::kNodeRows) {
    if (row.group != group || !addedRuleOn(row.id)) continue;
    const RowWatch watch(call);
    const bool acted = row.run(call, chain, node);
    watch.after(row.id);
    if (acted) return true;
  }
  return false;
}

bool lettersFirstRules(Call& call, Chain& chain, int node) { return letters::firstRules(call, chain, node); }
bool lettersSecondRules(Call& call, Chain& chain, int node) { return letters::secondRules(call, chain, node); }
bool perpendicularRemoved(Call& call, Chain& chain, int node) { return letters::dropPerpendicular(call, chain, node); }
bool lettersLastRules(Call& call, Chain& chain, int node) { return letters::lastRules(call, chain, node); }
void letterSizePass(Call& call, Chain& chain) { letters::sizePass(call, chain); }

// The specified last rule first, then the added rows.
void lastChainRules(Call& call, Chain& chain) {
  letters::qToNine(call, chain);
  for (const letters::ChainRow& row : letters::kChainRows) {
    if (!addedRuleOn(row.id)) continue;
    const RowWatch watch(call);
    row.run(call, chain);
    watch.after(row.id);
  }
}
void symbolUnderBarOrRadical(Call& call, Chain& chain) { letters::chainEnd(call, chain); }

}  // namespace hmc_refine
