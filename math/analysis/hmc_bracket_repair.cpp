// Bracket repair in the segment pass: a parenthesis that the ink closes but does not open (or the
// other way round) is looked for among tall thin strokes, and a big operator left bare at the end of
// a chain takes its second reading.
#include "hmc_refine_rules.h"

namespace hmc_refine {

namespace {

// A tall thin single stroke, bare, not shorter than half the segment's digits and letters: what a
// bracket written as another symbol looks like.
bool bracketShape(const Call& call, const Segment& seg, int node) {
  const HMC_SEG_SYMBOL& s = call.symbol(node);
  const HMC_RECT& box = call.boxes[node];
  const int h = height(box);
  if (seg.digitCount > 0 && 2 * h < seg.digitHeight) return false;
  if (seg.letterCount > 0 && 2 * h < seg.letterHeight) return false;
  if (s.codes[0] == '(' || s.codes[0] == ')' || !singleStroke(s) || width(box) >= h) return false;
  if (call.nodes[node].upper >= 0 || call.nodes[node].lower >= 0) return false;
  const HMC_STROKE& stroke = call.ink->strokes[s.firstStroke];
  return h < 1.5 * (stroke.bottom - stroke.top + 1);
}

// Heights within a factor 1.5 of each other.
bool alike(int a, int b) { return 2 * a < 3 * b && 2 * b < 3 * a; }

}  // namespace

void missingOpening(Call& call, Chain&, Segment& seg) {
  const int len = seg.count;
  if (!(seg.opens < seg.closes && len > 2)) return;
  for (int k = 0; k <= len - 2 && seg.opens < seg.closes; ++k) {
    const int node = seg.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(node);
    if (!(seg.closesBefore[k] < seg.closes) || !bracketShape(call, seg, node)) continue;
    const HMC_SYMBOL_CODE x = s.codes[0];
    if (!oneOf(x, {'1', 0x2282, 'C', 'c', ',', '<', 'l', '|', '[', 0x393}) &&
        !hasCandidate(s, '(', 1, s.candidateCount - 1))
      continue;
    if (k == 0) {
      if (call.top(seg.nodes[len - 1]) != ')' || isOperator(call.top(seg.nodes[1]))) continue;
    } else {
      const HMC_SYMBOL_CODE p = call.top(seg.nodes[k - 1]);
      const bool before = oneOf(p, {'F', 'f', 'g', 'h', '\''}) || (p >= 0x4E01 && p <= 0x4E13) ||
                          p == 0x4E15 || p == 0x4E16 || isOperator(p);
      const int nextNode = seg.nodes[k + 1];
      const HMC_SYMBOL_CODE n = call.top(nextNode);
      const bool after = isLetter(n) || isDigit(n) || (n == '-' && call.nodes[nextNode].upper >= 0);
      if (!before || !after) continue;
    }
    int closing = -1;
    for (int j = k + 1; j < len && closing < 0; ++j)
      if (call.top(seg.nodes[j]) == ')') closing = seg.nodes[j];
    if (closing < 0 || !alike(height(call.boxes[node]), height(call.boxes[closing]))) continue;
    if (call.promote(node, '(')) ++seg.opens;
  }
}

void missingClosing(Call& call, Chain&, Segment& seg) {
  const int len = seg.count;
  if (!(seg.closes < seg.opens && len > 2)) return;
  for (int k = 2; k < len && seg.closes < seg.opens; ++k) {
    const int node = seg.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(node);
    if (!(seg.opensBefore[k] >= seg.closesBefore[k]) || !bracketShape(call, seg, node)) continue;
    if (!oneOf(s.codes[0], {'/', '1', ',', '7', '>', ']', 'j', '|', 0x2283}) &&
        !hasCandidate(s, ')', 1, s.candidateCount - 1))
      continue;
    const int prev = seg.nodes[k - 1];
    const HMC_SYMBOL_CODE p = call.top(prev);
    const bool lowerOperand = (isLetter(p) || isDigit(p)) && height(call.boxes[prev]) < height(call.boxes[node]);
    const bool closesTheSegment = k == len - 1 && call.top(seg.nodes[0]) == '(' && !isOperator(p);
    if (!lowerOperand && !closesTheSegment) continue;
    int opening = -1;
    for (int j = k - 1; j >= 0 && opening < 0; --j)
      if (call.top(seg.nodes[j]) == '(') opening = seg.nodes[j];
    if (opening < 0 || !alike(height(call.boxes[node]), height(call.boxes[opening]))) continue;
    if (call.promote(node, ')')) ++seg.closes;
  }
}

void trailingBigOperator(Call& call, Chain&, Segment& seg) {
  if (!seg.endsChain || seg.count == 0) return;
  const int node = seg.nodes[seg.count - 1];
  const HMC_SEG_SYMBOL& s = call.symbol(node);
  if (!isBigOperator(s.codes[0]) || call.nodes[node].upper >= 0 || call.nodes[node].lower >= 0 || s.candidateCount < 2)
    return;
  call.promote(node, s.codes[1]);
}

}  // namespace hmc_refine
