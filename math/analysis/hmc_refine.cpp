// The refinement driver: the chain queue, segments, their statistics, the node pass and rule T1.
#include <algorithm>
#include <cstring>

#include "hmc_refine_rules.h"
#include "math/analysis/hmc_refine_switches.h"

namespace hmc_refine {

namespace {

// An equals sign written as two flat strokes one above the other, confidently read.
bool confidentEquals(const Call& call, int b) {
  // The lower score is the better one here. With a top score of 1000, a runner-up above 1500
  // passes at once, one from 1251 to 1500 still needs the two strokes to look like an equals sign,
  // and one of 1250 or less fails.
  const HMC_SEG_SYMBOL& s = call.symbol(b);
  if (s.codes[0] != '=' || s.firstStroke < 0 || s.lastStroke != s.firstStroke + 1 || s.candidateCount < 2) return false;
  const double d0 = s.scores[0], d1 = s.scores[1];
  if (d0 * 1.5 < d1) return true;
  if (!(d1 > d0 * 1.25)) return false;
  const HMC_STROKE& u = call.ink->strokes[s.firstStroke];
  const HMC_STROKE& v = call.ink->strokes[s.firstStroke + 1];
  // The upper of the two bottoms must lie above the lower of the two tops, so the test holds
  // whichever stroke was drawn first: strokes at 10..12 and 20..22 give 12 < 20.
  const bool apartVertically = (u.bottom < v.bottom ? u.bottom : v.bottom) < (u.top > v.top ? u.top : v.top);
  const bool overlapHorizontally = (u.right < v.right ? u.right : v.right) >= (u.left > v.left ? u.left : v.left);
  const HMC_RECT& box = call.boxes[b];
  return apartVertically && overlapHorizontally && box.bottom - box.top < box.right - box.left;
}

}  // namespace

namespace {

// Rows, switches and counters share one index, the AddedRule value. The rows must therefore stand
// in the order of the enum, or switching a rule off by name would silence another one.
constexpr int kAddedRules = static_cast<int>(AddedRule::kCount);

// Two steps, so that an argument which is itself a macro is expanded before it is turned into
// text.
#define HMC_STR2(x) #x
#define HMC_STR(x) HMC_STR2(x)
const AddedRuleRow kAddedRuleRows[kAddedRules] = {
#define HMC_RELATION_STAGE(pass, after, function, decides, pinnedBy) \
  {#function, "spatial relations, after the specified stage " #after " (" #pass ")", decides, pinnedBy},
#define HMC_INLINE_RULE(function, slot, decides, pinnedBy) {#function, slot, decides, pinnedBy},
#define HMC_NODE_RULE(group, function, decides, pinnedBy) \
  {#function, "node group " HMC_STR(group) ", after its specified rules", decides, pinnedBy},
#define HMC_SIZE_RULE(function, decides, pinnedBy) \
  {#function, "size pass, on each node after its specified rules", decides, pinnedBy},
#define HMC_CHAIN_RULE(function, decides, pinnedBy) {#function, "chain end, after the last rule", decides, pinnedBy},
#include "hmc_added_rules.def"
};
#undef HMC_STR
#undef HMC_STR2

// Kept as "off" so that zero initialisation leaves the added rules switched on. These three live
// outside Call and carry over from one refinement to the next.
bool gAddedRuleOff[kAddedRules] = {};
bool gCounting = false;
long gActs[kAddedRules] = {};

}  // namespace

bool countingActs() { return gCounting; }
// Counts whether or not counting is on; the switch is merely reported by countingActs().
void countAct(AddedRule rule) { ++gActs[static_cast<int>(rule)]; }
void setAddedRuleCounting(bool on) { gCounting = on; }
long addedRuleActs(int index) { return index >= 0 && index < kAddedRules ? gActs[index] : 0; }
void clearAddedRuleActs() {
  for (long& a : gActs) a = 0;
}

// Flattens the state that rules change into raw bytes, so that two snapshots can be compared for
// any difference. Symbols and nodes are limited to those in use, but the queue arrays go in whole,
// including slots behind queueLength.
std::vector<unsigned char> CallState::operator()() const {
  const int n = std::min<int>(call.hyp->symbolCount, HMC_MAX_SYMBOLS);
  std::vector<unsigned char> bytes;
  const auto add = [&bytes](const void* at, size_t size) {
    const unsigned char* b = static_cast<const unsigned char*>(at);
    bytes.insert(bytes.end(), b, b + size);
  };
  add(call.hyp->symbols, sizeof(HMC_SEG_SYMBOL) * static_cast<size_t>(n));
  add(call.nodes, sizeof(HMC_TREE_NODE) * static_cast<size_t>(n));
  add(call.heads, sizeof call.heads);
  add(call.parents, sizeof call.parents);
  add(&call.queueLength, sizeof call.queueLength);
  return bytes;
}

bool addedRuleOn(AddedRule rule) { return !gAddedRuleOff[static_cast<int>(rule)]; }

int addedRuleCount() { return kAddedRules; }
const AddedRuleRow& addedRuleRow(int index) { return kAddedRuleRows[index]; }
int addedRuleIndex(const char* name) {
  for (int k = 0; k < kAddedRules; ++k)
    if (std::strcmp(kAddedRuleRows[k].name, name) == 0) return k;
  return -1;
}
// An index out of range, such as the -1 of an unknown name, changes nothing.
void setAddedRuleOn(int index, bool on) {
  if (index >= 0 && index < kAddedRules) gAddedRuleOff[index] = !on;
}
// Squeezes the "off=" arguments out of argv in place: {prog, off=name, file} becomes {prog, file}
// with a count of 2. On an unknown name *argc keeps its old value, *unknown points into argv, and
// rules named before it are already off.
bool takeAddedRulesOff(int* argc, char** argv, const char** unknown) {
  int kept = 1;
  for (int a = 1; a < *argc; ++a) {
    if (std::strncmp(argv[a], "off=", 4) != 0) {
      argv[kept++] = argv[a];
      continue;
    }
    const int k = addedRuleIndex(argv[a] + 4);
    if (k < 0) {
      *unknown = argv[a] + 4;
      return false;
    }
    setAddedRuleOn(k, false);
  }
  *argc = kept;
  return true;
}

// Keeps the node's code in step with the symbol's first candidate, as rules read either one. A
// symbol without ink (firstStroke -1) is refused; a code already on top still counts as success.
bool Call::promote(int i, HMC_SYMBOL_CODE code) const {
  HMC_SEG_SYMBOL& s = symbol(i);
  if (s.firstStroke == -1) return false;
  hmcPromoteCandidate(code, &s);
  nodes[i].code = static_cast<int16_t>(code);
  return true;
}

// Needed when a queued child is moved onto its parent's baseline, or it would be refined again as
// a chain of its own. Drop only heads behind the driver's current position: removing an earlier
// one would shift the next head under the loop index and it would be skipped.
void Call::dropHead(int node) {
  for (int q = 0; q < queueLength; ++q) {
    if (heads[q] != node) continue;
    for (int k = q; k + 1 < queueLength; ++k) {
      heads[k] = heads[k + 1];
      parents[k] = parents[k + 1];
    }
    heads[queueLength - 1] = parents[queueLength - 1] = -1;
    --queueLength;
    return;
  }
}

// Cuts at a confident equals sign, which belongs to neither side: "a+b=c" gives the segment a+b
// and returns the node of c. Returns -1 when nothing follows. The first node is not tested, so a
// chain that starts with an equals sign keeps it in its segment.
int cutSegment(const Call& call, int first, Segment* out) {
  Segment& s = *out;
  s = Segment{};
  int nextStart = -1;
  for (int a = first; a >= 0 && s.count < kMaxNodes;) {
    const HMC_SYMBOL_CODE c = call.top(a);
    // Recorded before this node is counted, so a bracket does not include itself: for "(a)"
    // opensBefore is 0, 1, 1 and closesBefore is 0, 0, 0.
    s.opensBefore[s.count] = static_cast<int16_t>(s.opens);
    s.closesBefore[s.count] = static_cast<int16_t>(s.closes);
    s.nodes[s.count++] = static_cast<int16_t>(a);
    s.opens += c == '(' ? 1 : 0;
    s.closes += c == ')' ? 1 : 0;
    const int h = height(call.boxes[a]);
    if (isDigit(c)) {
      ++s.digitCount;
      s.digitHeight += h;
    } else if (isLetter(c)) {
      ++s.letterCount;
      // A letter with an ascender or descender counts for 0.6 of its height, to compare with
      // letters that have neither: one 50 high adds 30.
      s.letterHeight = hmc_vocab::hasAscenderOrDescender(c) ? static_cast<int>(s.letterHeight + 0.6 * h) : s.letterHeight + h;
    }
    const int b = call.nodes[a].next;
    if (b < 0) {
      s.endsChain = true;
      break;
    }
    if (confidentEquals(call, b)) {
      nextStart = call.nodes[b].next;
      break;
    }
    a = b;
  }
  // The sums become means here; 0 stands for a segment without such symbols.
  s.digitHeight = s.digitCount > 0 ? s.digitHeight / s.digitCount : 0;
  s.letterHeight = s.letterCount > 0 ? s.letterHeight / s.letterCount : 0;
  return nextStart;
}

// Turns n with subscript d and follower x into the baseline run n, d, x, with d read as a comma.
// The mark must be a lone single stroke, no taller than n, with the comma already among its
// candidates.
bool commaTakenForSubscript(Call& call, int n) {
  HMC_TREE_NODE* nodes = call.nodes;
  const HMC_SYMBOL_CODE nc = static_cast<HMC_SYMBOL_CODE>(nodes[n].code);
  const int d = nodes[n].lower, x = nodes[n].next;
  if (!(isLetter(nc) || isDigit(nc)) || d < 0 || x < 0 || nodes[d].next >= 0) return false;
  const HMC_SEG_SYMBOL& s = call.symbol(d);
  const HMC_SYMBOL_CODE dc = static_cast<HMC_SYMBOL_CODE>(nodes[d].code);
  const HMC_SYMBOL_CODE xc = static_cast<HMC_SYMBOL_CODE>(nodes[x].code);
  // The ink check also ensures that the promotion below cannot be refused once the links are about
  // to change.
  if (!singleStroke(s) || s.firstStroke == -1) return false;
  if (!(dc == 'J' || dc == 'j' || dc == ')' || dc == '>' || dc == '.' || dc == '/' || dc == 0x2283)) return false;
  if (call.boxes[d].bottom - call.boxes[d].top > call.boxes[n].bottom - call.boxes[n].top) return false;
  if (!hasCandidate(s, ',', 1, 3) || nodes[d].upper >= 0 || nodes[d].lower >= 0) return false;
  if (!(isLetter(xc) || isDigit(xc) || xc == '-')) return false;
  call.promote(d, ',');
  nodes[n].lower = -1;
  nodes[n].next = static_cast<int16_t>(d);
  nodes[d].next = static_cast<int16_t>(x);
  return true;
}

namespace {

// The ellipsis and list comma rules, then the relink of an ellipsis that continues a list.
bool ellipsisAndLists(Call& call, Chain& chain, int node) {
  return listCommas(call, chain, node) || ellipsisScripts(call, chain, node);
}

}  // namespace

// The slots of the repair sets, in the order they run.
const SegmentRule kSegmentRules[5] = {missingOpening, missingClosing, trailingBigOperator, barsAndBrackets, commasAndPoints};
// The order matters: a group sees what the earlier ones left, and kEndTurn keeps the later groups
// from a node once the group has acted. A row's position plus one is the number under which its
// added rules are looked up, so inserting a row renumbers those behind it.
const NodeGroup kNodeGroups[kGroups] = {
    {"rules on the upper child", upperChildRules, After::kNextGroup},
    {"prime written above the baseline", primeAboveBaseline, After::kNextGroup},
    {"rules on the lower child", lowerChildRules, After::kNextGroup},
    {"index of a radical", radicalIndexRule, After::kNextGroup},
    {"tiny dot", tinyDot, After::kNextGroup},
    {"points and commas between operands", pointsAndCommas, After::kNextGroup},
    {"exponent one that is a bar, a prime or a two", exponentOneRule, After::kEndTurn},
    {"ellipsis and list commas", ellipsisAndLists, After::kEndTurn},
    {"letters and operators, first rules", lettersFirstRules, After::kEndTurn},
    {"letters and operators, second rules", lettersSecondRules, After::kEndTurn},
    {"limit and script relinks, index on the baseline", indexOnBaseline, After::kEndTurn},
    {"semicolon as comma, removing commas", semicolonAndTrailingComma, After::kEndTurn},
    {"removing the perpendicular sign", perpendicularRemoved, After::kEndTurn},
    {"further limit relinks", limitsByPosition, After::kEndTurn},
    {"letters and operators, last rules", lettersLastRules, After::kEndTurn},
    {"subscript commas in lists", subscriptCommas, After::kEndTurn},
};
const ChainRule kChainEndRule = symbolUnderBarOrRadical, kSizePass = letterSizePass, kLastRule = lastChainRules;

namespace {

// Does not check for room; the caller makes sure that queueLength is below kQueue.
void push(Call& call, int head, int parent) {
  call.heads[call.queueLength] = static_cast<int16_t>(head);
  call.parents[call.queueLength] = static_cast<int16_t>(parent);
  ++call.queueLength;
}

// Queues the upper child directly before the lower one, so a numerator is finished just before its
// denominator; nodePass relies on this. The step limit ends the walk even if the links form a
// loop.
void collect(Call& call, int head) {
  int steps = 0;
  for (int a = head; a >= 0 && steps < kMaxNodes; a = call.nodes[a].next, ++steps) {
    // Must come before the children are read: a subscript that becomes a comma is then no longer a
    // child, is not queued, and is visited as the next baseline node.
    commaTakenForSubscript(call, a);
    const int children[2] = {call.nodes[a].upper, call.nodes[a].lower};
    for (const int child : children) {
      if (child < 0) continue;
      if (call.queueLength >= kQueue) return;
      push(call, child, a);
    }
    if (call.queueLength >= kQueue) return;
  }
}

void segmentPass(Call& call, Chain& chain) {
  Segment segment;
  for (int first = chain.head, guard = 0; first >= 0 && guard < kMaxNodes; ++guard) {
    // The next start is fetched before the rules run, so their relinking does not change where the
    // next segment begins.
    first = cutSegment(call, first, &segment);
    for (SegmentRule rule : kSegmentRules)
      if (rule != nullptr) rule(call, chain, segment);
  }
}

void nodePass(Call& call, Chain& chain) {
  const int parent = chain.parent;
  // This chain is the denominator of a fraction bar and the chain refined just before it was the
  // numerator, so its codes and nodes are handed on to the rules.
  if (parent >= 0 && call.top(parent) == '-' && call.nodes[parent].lower == chain.head &&
      call.nodes[parent].upper == call.lastHead && call.lastCount >= 1) {
    chain.hasNumerator = true;
    chain.numeratorCount = call.lastCount;
    std::memcpy(chain.numeratorCodes, call.lastCodes, sizeof chain.numeratorCodes);
    std::memcpy(chain.numeratorNodes, call.lastNodes, sizeof chain.numeratorNodes);
  }
  // The link is read after the rules have run, so a comma moved in right behind this node gets its
  // own turn.
  for (int a = chain.head; a >= 0 && chain.count < kMaxNodes; a = call.nodes[a].next) {
    for (int g = 0; g < kGroups; ++g) {
      const NodeGroup& group = kNodeGroups[g];
      if (group.rule == nullptr) continue;
      // The specified rules of the group, then its added rows.
      const bool acted = group.rule(call, chain, a) || addedNodeRules(g + 1, call, chain, a);
      if (acted && group.after == After::kEndTurn) break;
    }
    // Stored once the groups are done: during a node's turn the last entry is its left neighbour,
    // with the code the rules settled on.
    chain.codes[chain.count] = static_cast<int16_t>(call.top(a));
    chain.nodes[chain.count++] = static_cast<int16_t>(a);
  }
}

}  // namespace

}  // namespace hmc_refine

extern "C" {

// Moves the code to the front and shifts those before it down: promoting c in a, b, c gives c, a,
// b. An unlisted d gives d, a, b and the last candidate is lost. Scores stay in their slots, and
// an empty list gets the code but keeps its count of 0.
void hmcPromoteCandidate(HMC_SYMBOL_CODE code, HMC_SEG_SYMBOL* symbol) {
  const int n = symbol->candidateCount;
  if (n < 0) return;
  if (n == 0) {
    symbol->codes[0] = code;
    return;
  }
  if (symbol->codes[0] == code) return;
  const int count = n < HMC_SEG_CANDIDATES ? n : HMC_SEG_CANDIDATES;
  int at = count - 1;  // not listed: the last candidate makes room
  for (int i = 1; i < count; ++i)
    if (symbol->codes[i] == code) {
      at = i;
      break;
    }
  for (int i = at; i > 0; --i) symbol->codes[i] = symbol->codes[i - 1];
  symbol->codes[0] = code;
}

int hmcRefineTree(HMC_TREE_NODE* nodes, int16_t root, HMC_SEG_HYPOTHESIS* hypothesis, const HMC_RECT* boxes,
                  const HMC_INK_CONTEXT* ink) {
  using namespace hmc_refine;
  if (root < 0) return 0xFFFF;
  Call call(nodes, hypothesis, boxes, ink);
  // Keeps the first reading of the symbols before the rules overwrite it.
  for (int i = 0; i < hypothesis->symbolCount && i < HMC_MAX_SYMBOLS; ++i) call.initialCodes[i] = hypothesis->symbols[i].codes[0];
  for (int q = 0; q < kQueue; ++q) call.heads[q] = call.parents[q] = -1;
  push(call, root, -1);
  // The queue grows while it is worked off, so chains are refined breadth first, parents before
  // their scripts.
  for (int q = 0; q < kQueue && q < call.queueLength && call.heads[q] != -1; ++q) {
    Chain chain;
    chain.head = call.heads[q];
    chain.parent = call.parents[q];
    // The children are queued before the passes run, which is why rules that move a child to the
    // baseline later have to drop its head.
    collect(call, chain.head);
    segmentPass(call, chain);
    nodePass(call, chain);
    kChainEndRule(call, chain);
    if (chain.count >= 2) kSizePass(call, chain);
    kLastRule(call, chain);
    // Saved after the last rule, for the next chain in case it is the denominator over this one.
    std::memcpy(call.lastCodes, chain.codes, sizeof call.lastCodes);
    std::memcpy(call.lastNodes, chain.nodes, sizeof call.lastNodes);
    call.lastCount = chain.count;
    call.lastHead = chain.head;
  }
  return 0;
}

}  // extern "C"
