// Letter and operator repair in the node pass: look-alikes decided by their neighbours on the
// baseline, the chain's codes and the strokes (node rules 1 to 33 with the perpendicular sign's
// removal, and the node rows of the added rules).
#include "hmc_letter_rules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "hmc_tree_view.h"
#include "math/core/hmc_postproc.h"

namespace hmc_refine {
namespace letters {




// Whether the two strokes of a crossed "X" are steep enough: each falls or rises by more than its
// height over factor.
bool steepStrokes(const Call& call, const HMC_SEG_SYMBOL& s, double factor) {
  for (int k = s.firstStroke; k <= s.lastStroke; ++k) {
    const HMC_STROKE& st = call.ink->strokes[k];
    const int dy = st.firstY > st.lastY ? st.firstY - st.lastY : st.lastY - st.firstY;
    if (!(factor * dy > st.bottom - st.top + 1)) return false;
  }
  return true;
}

bool timesFromX(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  const Code nc = s.codes[0];
  if (a.p < 0 || a.x < 0 || !(nc == 'X' || nc == 'x') || strokeCount(s) != 2 || !bare(call, n)) return false;
  if (!hasCandidate(s, kTimes, 1, 3)) return false;
  const bool pOk = isLetter(a.pc) || a.pc == ')' || isDigit(a.pc) || (nc == 'X' && a.pc == '-' && call.nodes[a.p].upper >= 0);
  const bool xOk = isLetter(a.xc) || a.xc == '(' || isDigit(a.xc) || (nc == 'X' && a.xc == '-' && call.nodes[a.x].upper >= 0);
  if (!pOk || !xOk) return false;
  if (before(chain, 2) == 'm' && before(chain, 1) == 'a') return false;
  if (oneOf(a.xc, {'X', 'y', 'z'})) return false;
  const int after = call.nodes[a.x].next;
  const bool dBeforeLetter = a.xc == 'd' && after >= 0 && hmcIsLatinLetter(call.top(after));
  if (dBeforeLetter) return false;
  if (a.xc == 'x' && hasCandidate(call.symbol(a.x), kTimes, 1, 4)) return false;
  if (isLetter(a.pc) && isLetter(a.xc)) {
    if (a.pc == 'd' || !hasCandidate(s, kTimes, 1, 2)) return false;
    return call.promote(n, kTimes);
  }
  if (isDigit(a.pc) && hmcIsLatinLetter(a.xc)) {
    const HMC_STROKE& u = call.ink->strokes[s.firstStroke];
    const HMC_STROKE& v = call.ink->strokes[s.lastStroke];
    const int overlap = (u.right < v.right ? u.right : v.right) - (u.left > v.left ? u.left : v.left) + 1;
    if (!(width(call.boxes[n]) < 2.5 * overlap) || !steepStrokes(call, s, 1.2)) return false;
    if (!call.promote(n, kTimes)) return false;
    call.symbol(n).scores[0] = static_cast<uint16_t>(call.symbol(n).scores[0] / 2);
    return true;
  }
  return steepStrokes(call, s, 1.3) && call.promote(n, kTimes);
}

// Symbols that stand for a quantity as a letter does: the number sets, the partial sign, infinity,
// the empty set and the box of a blank.
bool isOperandSymbol(Code c) {
  return oneOf(c, {0x2102, 0x2115, 0x211A, 0x211D, 0x2124, kPartial, 0x221E, 0x2205, 0x25A1});
}

// The currency signs, which close an amount written after its number.
bool isCurrency(Code c) { return oneOf(c, {'$', 0xA2, 0xA3, 0xA5, 0x20A9, 0x20AC}); }

// Whether a neighbour of a times sign is one a product has on that side (left: the symbol before it,
// else the one after): an operand, a likely operand among its first two candidates, or a closing
// (left) or opening (right) sign; after it also a function word or big operator, read as such or as
// the second candidate.
bool productNeighbour(const Call& call, int q, bool left) {
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = call.top(q), c1 = candidate(s, 1);
  if (isLetter(c) || isDigit(c) || isOperandSymbol(c)) return true;
  if (isLetter(c1) && 1.2 * s.scores[0] > s.scores[1]) return true;
  if (isDigit(c1) && s.scores[1] < 1.3 * s.scores[0]) return true;
  if (oneOf(c, {'\'', '|', kTimes, kEllipsis, kRadical, kParallel, kNorm})) return true;
  if (left ? oneOf(c, {')', ']', '}'}) : oneOf(c, {'(', '[', '{'})) return true;
  return !left && (c >= 0x4E00 || isBigOperator(c) || c1 >= 0x4E00 || isBigOperator(c1));
}

// A times sign that carries a script, starts or ends its chain, or has beside it a symbol no product
// has there is the letter x.
bool xFromTimes(Call& call, Chain& chain, int n) {
  if (call.top(n) != kTimes) return false;
  const Around a(call, chain, n);
  bool letter = !bare(call, n) || a.p < 0 || a.x < 0;
  if (!letter) {
    const bool pOk = productNeighbour(call, a.p, true);
    const int q = pOk ? a.x : a.p;
    if (q == a.x && productNeighbour(call, a.x, false)) return false;
    letter = isAnyArrowOrArc(call.top(q)) || call.nodes[q].lower < 0;
  }
  if (!letter) return false;
  call.promote(n, 'X');
  return call.promote(n, 'x');
}

bool nFromEta(Call& call, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (s.codes[0] != kEta || candidate(s, 1) != 'n') return false;
  const int h = height(call.boxes[n]), w = width(call.boxes[n]);
  if (!(h < 2 * w)) return false;
  if (h > 1.5 * w && singleStroke(s) && call.ink->strokes[s.firstStroke].lastX < call.boxes[n].right) return false;
  return call.promote(n, 'n');
}

bool iFromOne(Call& call, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (s.codes[0] != '1' || !hasCandidate(s, 'i', 1, 2) || strokeCount(s) != 2) return false;
  if (!(3 * width(call.boxes[n]) < height(call.boxes[n]))) return false;
  const HMC_STROKE& dot = call.ink->strokes[s.firstStroke];
  const HMC_STROKE& stem = call.ink->strokes[s.lastStroke];
  return dot.bottom + 1 < stem.top && call.promote(n, 'i');
}

bool yAndZAfterX(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  if (a.p < 0 || a.x < 0 || !oneOf(before(chain, 2), {'x', 'X', kTimes})) return false;
  if (!(s.codes[0] == 'y' || (s.codes[0] == 'Y' && candidate(s, 1) == 'y'))) return false;
  const HMC_SEG_SYMBOL& z = call.symbol(a.x);
  if (!oneOf(a.xc, {'z', 'Z', '2'}) || !(a.xc == 'z' || hasCandidate(z, 'z', 1, 2))) return false;
  const bool acted = call.promote(n, 'y');
  return call.promote(a.x, 'z') || acted;
}

// The height of the first capital A or B in a list of nodes, 0 when none.
int abHeight(const Call& call, const int16_t* codes, const int16_t* nodes, int count) {
  for (int k = 0; k < count; ++k)
    if (codes[k] == 'A' || codes[k] == 'B') return height(call.boxes[nodes[k]]);
  return 0;
}

bool capitalC(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  const int h = height(call.boxes[n]);
  const Code nc = s.codes[0];
  if (nc == 'c' && (candidate(s, 1) == 'C' || candidate(s, 1) == 'c')) {
    if (1.5 * h > width(call.boxes[n]) && before(chain, 2) == 'A' && before(chain, 1) == 'B') return call.promote(n, 'C');
    if (chain.hasNumerator) {
      const int ab = abHeight(call, chain.numeratorCodes, chain.numeratorNodes, chain.numeratorCount);
      if (ab > 0 && 1.5 * h > ab) return call.promote(n, 'C');
    }
    return false;
  }
  if (nc == kSubset && candidate(s, 1) == 'C') {
    const bool shorterThanCapital = (a.p >= 0 && isLatinCapital(a.pc) && h < height(call.boxes[a.p])) ||
                                    (a.x >= 0 && isLatinCapital(a.xc) && h < height(call.boxes[a.x]));
    return shorterThanCapital && call.promote(n, 'C');
  }
  if (nc == kAngle && hasCandidate(s, 'C', 1, HMC_SEG_CANDIDATES - 1) && a.p >= 0 && isLatinCapital(a.pc))
    return 1.5 * h > height(call.boxes[a.p]) && call.promote(n, 'C');
  return false;
}

// Heights within a fifth of each other.

bool capitalO(Call& call, Chain& chain, int n) {
  const Around a(call, chain, n);
  if (call.top(n) != '0' || a.p < 0 || a.x < 0 || !isLatinCapital(a.pc) || !isLatinCapital(a.xc)) return false;
  const int h = height(call.boxes[n]);
  if (!aboutAsHigh(h, height(call.boxes[a.p])) || !aboutAsHigh(h, height(call.boxes[a.x]))) return false;
  return call.promote(n, 'O');
}



bool oneOrNFromIntersection(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (s.codes[0] != kIntersection || rankOf(s, 'n', HMC_SEG_CANDIDATES) < 0) return false;
  const Around a(call, chain, n);
  if (isLetter(a.pc) && isLetter(a.xc)) return false;
  const HMC_RECT& b = call.boxes[n];
  if (candidate(s, 1) == '1' && singleStroke(s) && call.ink->strokes[s.firstStroke].firstY < b.bottom - height(b) / 4)
    return call.promote(n, '1');
  return call.promote(n, 'n');
}

bool twoOrZ(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  const Code c = s.codes[0];
  if (c == 'z' || c == 'Z') {
    const int k = rankOf(s, '2', 2);
    if (k < 0 || !close(s, k, c == 'Z' ? 1.3 : 1.2)) return false;
    const bool digitBeside = (isDigit(a.pc) && 1.25 * height(call.boxes[n]) > height(call.boxes[a.p])) || isDigit(a.xc);
    return digitBeside && call.promote(n, '2');
  }
  if (c == '2' && candidate(s, 1) == 'z' && close(s, 1, 1.2) && isLetter(a.pc) && isLetter(a.xc)) return call.promote(n, 'z');
  return false;
}

bool twoFromTau(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (s.codes[0] != kTau || rankOf(s, '2', 2) < 0) return false;
  const Around a(call, chain, n);
  const HMC_RECT& b = call.boxes[n];
  for (const int d : {a.p, a.x}) {
    if (d < 0 || !isDigit(call.top(d))) continue;
    const HMC_RECT& e = call.boxes[d];
    const int overlap = (b.bottom < e.bottom ? b.bottom : e.bottom) - (b.top > e.top ? b.top : e.top) + 1;
    if (overlap > 0.75 * height(b)) return call.promote(n, '2');
  }
  return false;
}

bool dFromPartialOrZero(Call& call, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (!(s.codes[0] == kPartial || s.codes[0] == '0') || rankOf(s, 'd', HMC_SEG_CANDIDATES) < 0) return false;
  return height(call.boxes[n]) > 1.8 * width(call.boxes[n]) && call.promote(n, 'd');
}

bool tanWord(Call& call, int n) {
  const int a = call.nodes[n].next;
  if (call.top(n) != 't' || a < 0 || call.top(a) != 'a') return false;
  const int e = call.nodes[a].next;
  return e >= 0 && (call.top(e) == kEta || call.top(e) == kLogicalAnd) && call.promote(e, 'n');
}

// A "{" whose second or third candidate is a letter or digit scoring close to it.
bool braceSwapped(Call& call, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (s.codes[0] != '{') return false;
  for (int k = 1; k <= 2 && k < s.candidateCount; ++k)
    if ((isLetter(s.codes[k]) || isDigit(s.codes[k])) && close(s, k, 1.2)) return call.promote(n, s.codes[k]);
  return false;
}

bool sixFromEight(Call& call, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (s.codes[0] != '8' || candidate(s, 1) != '6' || !(1.3 * s.scores[0] > s.scores[1]) || !singleStroke(s)) return false;
  const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
  return st.firstY - st.lastY > 0.3 * height(call.boxes[n]) && call.promote(n, '6');
}

bool oneFromArc(Call& call, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  // An arc over a group (its lower child) is the arc the writer writes over that group, however flat.
  if (s.codes[0] != kArc || !bare(call, n) || !(height(call.boxes[n]) < width(call.boxes[n]))) return false;
  const int one = rankOf(s, '1', HMC_SEG_CANDIDATES), en = rankOf(s, 'n', HMC_SEG_CANDIDATES);
  return call.promote(n, en > 0 && (one < 0 || en < one) ? 'n' : '1');
}

bool aAmongABC(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (!oneOf(s.codes[0], {kAlpha, 'u', 'd'}) || rankOf(s, 'a', 3) < 0) return false;
  const Around a(call, chain, n);
  return (oneOf(a.pc, {'b', 'c'}) || oneOf(a.xc, {'b', 'c'})) && call.promote(n, 'a');
}

bool uFromMuOrUnion(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (!(s.codes[0] == kMu || s.codes[0] == kUnion) || rankOf(s, 'u', 2) < 0) return false;
  const Around a(call, chain, n);
  const bool place = a.xc == 'v' || (a.p >= 0 && isOperator(a.pc) && isLetter(a.xc));
  return place && call.promote(n, 'u');
}

// A digit whose first candidate is a letter scoring close to it, written between two letters.
bool letterFromDigit(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Code c1 = candidate(s, 1);
  if (!isDigit(s.codes[0]) || !isLetter(c1) || !close(s, 1, 1.1)) return false;
  const Around a(call, chain, n);
  return a.p >= 0 && a.x >= 0 && isLetter(a.pc) && isLetter(a.xc) && call.promote(n, c1);
}

// The stem of a two-stroke "!" stands wholly above its dot, and the dot is small beside it.
bool stemOverDot(const Call& call, const HMC_SEG_SYMBOL& s, int h) {
  const HMC_STROKE* stem = &call.ink->strokes[s.firstStroke];
  const HMC_STROKE* dot = &call.ink->strokes[s.lastStroke];
  if (dot->top < stem->top) {
    const HMC_STROKE* t = stem;
    stem = dot;
    dot = t;
  }
  const int stemHeight = stem->bottom - stem->top + 1, dotHeight = dot->bottom - dot->top + 1;
  return stem->bottom < dot->top && 3 * dotHeight < h && stemHeight >= 2 * dotHeight;
}

// A factorial sign after a letter: a thin two-stroke symbol, a stem over a dot.
bool exclamationMark(Call& call, Chain& chain, int n) {
  HMC_SEG_SYMBOL& s = call.symbol(n);
  if (strokeCount(s) != 2 || !(s.codes[0] == '!' || rankOf(s, '!', 2) > 0)) return false;
  const int h = height(call.boxes[n]);
  if (!(2 * width(call.boxes[n]) < h)) return false;
  const Around a(call, chain, n);
  if (a.p < 0 || !isLetter(a.pc)) return false;
  if (a.x >= 0 && (isDigit(a.xc) || isDigit(candidate(call.symbol(a.x), 1)))) return false;
  if (!stemOverDot(call, s, h)) return false;
  if (!call.promote(n, '!')) return false;
  // Scores are distances of at least 1.
  if (1.2 * s.scores[0] > s.scores[1]) s.scores[0] = static_cast<uint16_t>(s.scores[1] > 1 ? 0.7 * s.scores[1] : 1);
  return true;
}

// Alpha read as "a" (or as the proportional sign) after a function word, and "a" beside beta.
bool alphaInContext(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Code c = s.codes[0];
  if (!(c == 'a' || c == kProportional) || rankOf(s, kAlpha, 2) < 0) return false;
  const Around a(call, chain, n);
  const bool afterWord = a.p >= 0 && a.pc >= 0x4E01 && a.pc <= 0x4E11;
  if (afterWord && (c == kProportional || singleStroke(s))) return call.promote(n, kAlpha);
  return c == 'a' && (a.pc == kBeta || a.xc == kBeta) && call.promote(n, kAlpha);
}

// A one-stroke "a" ends at the bottom right of its box, where a "9" or "G" ends elsewhere.
bool endsBottomRight(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& b) {
  const HMC_STROKE& st = call.ink->strokes[s.lastStroke];
  return 4 * (st.lastX - b.left) >= 3 * width(b) && 4 * (b.bottom - st.lastY) < height(b);
}

// "a" read as "9" or "G": a symbol not much taller than wide, drawn like an "a" or written before
// "b" or "c".
bool aFromNineOrG(Call& call, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const HMC_RECT& b = call.boxes[n];
  const int x = call.nodes[n].next;
  const bool beforeBC = x >= 0 && (call.top(x) == 'b' || call.top(x) == 'c');
  if (s.codes[0] == '9') {
    if (rankOf(s, 'a', 3) < 0 || !singleStroke(s) || !(4 * height(b) < 5 * width(b))) return false;
  } else if (s.codes[0] == 'G') {
    if (rankOf(s, 'a', 2) < 0 || s.firstStroke < 0) return false;
  } else {
    return false;
  }
  return (beforeBC || endsBottomRight(call, s, b)) && call.promote(n, 'a');
}

// A closed stroke: it ends within a quarter of the box's larger side from where it starts.
bool closedStroke(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& b) {
  if (!singleStroke(s)) return false;
  const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
  const int dx = st.lastX > st.firstX ? st.lastX - st.firstX : st.firstX - st.lastX;
  const int dy = st.lastY > st.firstY ? st.lastY - st.firstY : st.firstY - st.lastY;
  const int side = width(b) > height(b) ? width(b) : height(b);
  return 4 * (dx + dy) <= side;
}

// A sigma whose stroke closes on itself is as likely the "0" or "6" behind it: its lead shrinks to
// half. Codes stay.
bool sigmaDoubt(Call& call, int n) {
  HMC_SEG_SYMBOL& s = call.symbol(n);
  const Code c1 = candidate(s, 1);
  if (s.codes[0] != kSigma || !(c1 == '0' || c1 == '6') || !closedStroke(call, s, call.boxes[n])) return false;
  s.scores[0] = static_cast<uint16_t>((s.scores[0] + s.scores[1]) / 2);
  return true;
}

// Brings keep up in symbol q and takes every entry of the look-alikes in drop out of its list, so
// that no later reading of the list (the language model's paths, single-symbol substitutions) brings
// them back.
void decide(Call& call, int q, Code keep, std::initializer_list<Code> drop) {
  HMC_SEG_SYMBOL& s = call.symbol(q);
  call.promote(q, keep);
  for (const Code c : drop)
    while (rankOf(s, c, HMC_SEG_CANDIDATES) > 0) hmcDelete(c, &s);
  call.nodes[q].code = static_cast<int16_t>(s.codes[0]);
}

// Rule 12: "1" for a perpendicular sign beside a digit, with "1" as its candidate 1 or 2 (the foot of a
// written 1 makes the sign of it), and for a comma after an operator sign whose top is not above the
// sign's, with "1" among its candidates 1 .. 4 (a comma has no place right after a sign; a short 1
// written there is read as one).
bool oneFromPerpendicularOrComma(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  if (s.codes[0] == kPerpendicular) {
    const bool besideDigit = (a.p >= 0 && isDigit(a.pc)) || (a.x >= 0 && isDigit(a.xc));
    return besideDigit && hasCandidate(s, '1', 1, 2) && call.promote(n, '1');
  }
  if (s.codes[0] != ',' || a.p < 0 || !isOperator(a.pc) || !hasCandidate(s, '1', 1, 4)) return false;
  return call.boxes[n].top >= call.boxes[a.p].top && call.promote(n, '1');
}

// An equals sign written in one stroke (the upper bar, a return to the left, the lower bar) has the
// path of a z, but not its shape: it is far wider than high, where a z, Z or 2 is about as wide as
// high. In writers' ink a one-stroke "=" is at least 2.18 times as wide as high and a one-stroke z or
// 2 at most 1.58 times; 1.8 lies between with room on both sides. The look-alikes leave the list, so
// that no later reading of it brings them back.
// Wider than 1.8 times its height: between the 1.58 of the widest one-stroke z or 2 and the 2.18 of
// the narrowest one-stroke "=" in writers' ink.
constexpr double kEqualsWidthPerHeight = 1.8;
bool equalsNotZ(Call& call, Chain&, int n) {
  HMC_SEG_SYMBOL& s = call.symbol(n);
  if (!oneOf(s.codes[0], {'z', 'Z', '2'}) || !singleStroke(s) || rankOf(s, '=', HMC_SEG_CANDIDATES) < 0) return false;
  if (!(width(call.boxes[n]) > kEqualsWidthPerHeight * height(call.boxes[n]))) return false;
  decide(call, n, '=', {'z', 'Z', '2'});
  return true;
}

// Node rules 1 to 16 in their order; the first that acts ends the node's turn.
bool firstRules(Call& call, Chain& chain, int n) {
  return timesFromX(call, chain, n) ||                   // 1
         xFromTimes(call, chain, n) ||                   // 2
         oneOrNFromIntersection(call, chain, n) ||       // 3
         nFromEta(call, n) ||                            // 4
         letterFromDigit(call, chain, n) ||              // 5
         exclamationMark(call, chain, n) ||              // 6
         iFromOne(call, n) ||                            // 7
         yAndZAfterX(call, chain, n) ||                  // 8
         twoOrZ(call, chain, n) ||                       // 9
         alphaInContext(call, chain, n) ||               // 10
         aFromNineOrG(call, n) ||                        // 11
         oneFromPerpendicularOrComma(call, chain, n) ||  // 12
         capitalC(call, chain, n) ||                     // 13
         capitalO(call, chain, n) ||                     // 14
         sigmaDoubt(call, n) ||                          // 15
         twoFromTau(call, chain, n);                     // 16
}

bool logWord(Call& call, int n) {
  const int o = call.nodes[n].next;
  if (call.top(n) != '1' || o < 0 || call.top(o) != '0') return false;
  const int g = call.nodes[o].next;
  if (g < 0 || call.top(g) != 'g') return false;
  const bool acted = call.promote(n, 'l');
  return call.promote(o, 'o') || acted;
}

bool fiveFromS(Call& call, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const int x = call.nodes[n].next;
  if (s.codes[0] != 's' || !hasCandidate(s, '5', 1, 2) || x < 0 || !isDigit(call.top(x))) return false;
  const HMC_RECT& b = call.boxes[n];
  const HMC_RECT& d = call.boxes[x];
  return d.top <= b.bottom && d.bottom >= b.top && call.promote(n, '5');
}

bool xFromLambda(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Code c1 = candidate(s, 1);
  if (s.codes[0] != kLambda || !(c1 == kTimes || c1 == 'x') || strokeCount(s) != 2) return false;
  const Around a(call, chain, n);
  const auto operand = [](Code c) { return isLetter(c) || isDigit(c); };
  if (c1 == kTimes && a.p >= 0 && a.x >= 0 && operand(a.pc) && operand(a.xc) && bare(call, n))
    return call.promote(n, kTimes);
  const bool insideF = a.pc == '(' && before(chain, 2) == 'f';
  if (a.p >= 0 && (isBigOperator(a.pc) || a.pc == 'd' || isFunctionWord(a.pc) || insideF)) return call.promote(n, 'x');
  if (a.xc == 'y') return call.promote(n, 'x');
  return false;
}

bool isOperand(Code c) { return isLetter(c) || isDigit(c); }

// A point of one stroke written low between two digits, its top in the lower half of both, is the
// decimal point of their number however large the hand made it: many write it as a comma's stroke,
// which the point rules read as the point inside one number. A mark of two strokes there (the two
// dots of a ratio's colon, 1:5) is no point.
bool decimalPointBetweenDigits(const Call& call, const Around& a, int n) {
  if (a.p < 0 || a.x < 0 || call.top(n) != '.' || !singleStroke(call.symbol(n))) return false;
  if (!isDigit(call.top(a.p)) || !isDigit(call.top(a.x))) return false;
  const int top = call.boxes[n].top;
  auto middleOf = [&](int q) { return (call.boxes[q].top + call.boxes[q].bottom) >> 1; };
  return top >= middleOf(a.p) && top >= middleOf(a.x);
}

// A point far too large for one, with no operand of its size beside it: neither "." nor the bullet.
bool largePoint(Call& call, Chain& chain, int n) {
  HMC_SEG_SYMBOL& s = call.symbol(n);
  const Code c = s.codes[0];
  const int h = height(call.boxes[n]);
  if (!(c == '.' || c == kBullet) || !(call.H < 3 * h) || s.candidateCount <= 1) return false;
  const Around a(call, chain, n);
  for (const int q : {a.p, a.x})
    if (q >= 0 && isOperand(call.top(q)) && 2 * h >= height(call.boxes[q])) return false;
  if (decimalPointBetweenDigits(call, a, n)) return false;
  // Both go, so that the one behind cannot come up in place of the other.
  hmcDelete('.', &s);
  if (s.candidateCount > 1) hmcDelete(kBullet, &s);
  call.nodes[n].code = static_cast<int16_t>(s.codes[0]);
  return true;
}

// A "/" after an operand with the next symbol lower than it is rather a comma: the comma behind it
// draws closer. Codes stay.
bool slashOrComma(Call& call, Chain& chain, int n) {
  HMC_SEG_SYMBOL& s = call.symbol(n);
  if (s.codes[0] != '/' || candidate(s, 1) != ',') return false;
  const Around a(call, chain, n);
  if (a.p < 0 || a.x < 0 || !isOperand(a.pc) || !(middle(call.boxes[a.x]) > middle(call.boxes[n]))) return false;
  const double v = s.scores[1] / 1.3 - 1;
  s.scores[0] = static_cast<uint16_t>(v > 1 ? v : 1);
  return true;
}

// The vertical overlap of two boxes over the smaller height.
double overlapShare(const HMC_RECT& a, const HMC_RECT& b) {
  const int overlap = (a.bottom < b.bottom ? a.bottom : b.bottom) - (a.top > b.top ? a.top : b.top) + 1;
  const int smaller = height(a) < height(b) ? height(a) : height(b);
  return overlap > 0 ? static_cast<double>(overlap) / smaller : 0.0;
}

// A "g" whose stroke ends on the right, written among digits, operators or after a point: "9".
bool nineFromGAt(Call& call, int g, int before, int after) {
  const HMC_SEG_SYMBOL& s = call.symbol(g);
  if (s.codes[0] != 'g' || rankOf(s, '9', 3) < 0 || s.firstStroke < 0) return false;
  const HMC_RECT& b = call.boxes[g];
  if (!(2 * call.ink->strokes[s.lastStroke].lastX > b.left + b.right)) return false;
  for (const int q : {before, after}) {
    if (q < 0) continue;
    const Code c = call.top(q);
    const double share = overlapShare(b, call.boxes[q]);
    if ((isDigit(c) && share > 0.75) || (isOperator(c) && share > 0.9)) return call.promote(g, '9');
  }
  if (before >= 0 && (call.top(before) == '.' || call.top(before) == ',') &&
      middle(call.boxes[before]) + 0.1 * height(b) < b.bottom)
    return call.promote(g, '9');
  return false;
}

bool nineFromG(Call& call, Chain& chain, int n) {
  const Around a(call, chain, n);
  if (nineFromGAt(call, n, a.p, a.x)) return true;
  return a.x >= 0 && nineFromGAt(call, a.x, n, call.nodes[a.x].next);
}

bool xLike(const HMC_SEG_SYMBOL& s) {
  return s.codes[0] == 'x' || s.codes[0] == 'X' || s.codes[0] == kTimes || candidate(s, 1) == 'x';
}

bool closingLike(const HMC_SEG_SYMBOL& s) { return s.codes[0] == ')' || rankOf(s, ')', 2) > 0; }

// f(x): a "(" between a symbol that may be "f" and one that may be "x"; after "f", an opening
// bracket read as "1", "c" or a look-alike, closed two symbols on.
bool functionOfX(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  if (a.p < 0 || a.x < 0) return false;
  const HMC_SEG_SYMBOL& ps = call.symbol(a.p);
  if (s.codes[0] == '(') {
    const int k = rankOf(ps, 'f', 4);
    // An operator before a bracket is as the formula reads; a letter other than "f" needs f close.
    const bool mayBeF = a.pc == 'f' || (k > 0 && k <= 2 && 1.5 * ps.scores[0] > ps.scores[k]) ||
                        (k > 0 && !hmcIsLatinLetter(a.pc));
    if (!mayBeF || isOperator(a.pc) || !xLike(call.symbol(a.x)) || (a.pc == 'f' && a.xc == 'x')) return false;
    bool acted = false;
    if (a.pc != 'f' && call.promote(a.p, 'f')) {
      chain.codes[chain.count - 1] = 'f';
      acted = true;
    }
    if (a.xc != 'x') acted = call.promote(a.x, 'x') || acted;
    return acted;
  }
  if (a.pc != 'f' || !(s.codes[0] == '1' || s.codes[0] == 'c' || rankOf(s, '(', 2) > 0)) return false;
  const int y = call.nodes[a.x].next;
  if (y < 0 || !closingLike(call.symbol(y))) return false;
  const bool acted = call.promote(n, '(');
  return (call.top(y) != ')' && call.promote(y, ')')) || acted;
}

bool secondRules(Call& call, Chain& chain, int n) {
  return largePoint(call, chain, n) || dFromPartialOrZero(call, n) || logWord(call, n) || fiveFromS(call, n) ||
         slashOrComma(call, chain, n) || nineFromG(call, chain, n) || tanWord(call, n) ||
         xFromLambda(call, chain, n) || functionOfX(call, chain, n) || braceSwapped(call, n);
}

// An operand on each side, as a plus sign has: letters, digits, a radical or a fraction.
bool betweenOperands(const Call& call, const Around& a) {
  auto operand = [&](int q, Code c) {
    return q >= 0 && (isOperand(c) || c == kRadical || (c == '-' && call.nodes[q].lower >= 0));
  };
  return operand(a.p, a.pc) && operand(a.x, a.xc);
}

// The two strokes of a two-stroke symbol, the flatter one (by its vertical travel against its
// width) first.
bool barAndStem(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_STROKE** bar, const HMC_STROKE** stem) {
  if (strokeCount(s) != 2) return false;
  const HMC_STROKE* u = &call.ink->strokes[s.firstStroke];
  const HMC_STROKE* v = &call.ink->strokes[s.lastStroke];
  const double fu = static_cast<double>(u->pathY) / (u->right - u->left + 1);
  const double fv = static_cast<double>(v->pathY) / (v->right - v->left + 1);
  *bar = fu <= fv ? u : v;
  *stem = fu <= fv ? v : u;
  return true;
}

// Whether the two strokes of symbol n lie as a plus sign's do: a flat bar, the stem reaching below
// it by less than 1.15 of the symbol's height, and the bar crossing the stem about its middle (that
// of a "t" or "f" crosses the upper part of its stem).
bool plusStrokes(const Call& call, int n) {
  const HMC_STROKE *bar, *stem;
  if (!barAndStem(call, call.symbol(n), &bar, &stem)) return false;
  const int hN = height(call.boxes[n]), stemHeight = stem->bottom - stem->top + 1;
  if (!(bar->pathY < 1.1 * (bar->right - bar->left + 1)) || !(stem->bottom > bar->bottom) ||
      !(stem->bottom - bar->bottom < 1.15 * hN))
    return false;
  const int barY = (bar->top + bar->bottom) / 2;
  return !(4 * (barY - stem->top) < stemHeight || 4 * (stem->bottom - barY) < stemHeight);
}

// Where a "t" or "f" may be a plus sign: between operands, not in "int" (twoBefore is the code two
// places before it) or "tan".
bool plusPlace(const Call& call, const Around& a, Code twoBefore) {
  if (!betweenOperands(call, a)) return false;
  if (twoBefore == 'i' && a.pc == 'n') return false;
  return !(a.xc == 'a' && call.nodes[a.x].next >= 0 && call.top(call.nodes[a.x].next) == 'n');
}

// "+" read as "t" or "f": a flat bar crossing the stem about its middle, between operands, not in
// "int" or "tan".
bool plusFromTOrF(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (!(s.codes[0] == 't' || s.codes[0] == 'f') || candidate(s, 1) != '+' || !bare(call, n)) return false;
  return plusPlace(call, Around(call, chain, n), before(chain, 2)) && plusStrokes(call, n) && call.promote(n, '+');
}

// "+" read as "T": the bar lies within the stem's height, not on top of it.
bool plusFromT(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  if (s.codes[0] != 'T' || rankOf(s, '+', 2) < 0 || !bare(call, n)) return false;
  const Around a(call, chain, n);
  const HMC_STROKE *bar, *stem;
  if (!betweenOperands(call, a) || !barAndStem(call, s, &bar, &stem)) return false;
  return bar->top > stem->top && bar->bottom < stem->bottom && call.promote(n, '+');
}

// The letter x read where only a product fits. The letter rules above turn a two-stroke x into the
// times sign between letters, digits and brackets; beside the other symbols a product has on its
// sides (a number set, a blank box, a currency sign closing an amount, a function word or fraction
// after it) the sign is as likely, and the letter is rare there. The x goes to the times sign when
// the sign comes right behind it among its candidates.
// The times sign at rank 1 or 2: a swap of look-alikes wants the other one close behind.
constexpr int kTimesBesideRank = 2;
bool timesBesideOperandSymbols(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  if (!(s.codes[0] == 'x' || s.codes[0] == 'X') || strokeCount(s) != 2 || !bare(call, n) || a.p < 0 || a.x < 0)
    return false;
  if (rankOf(s, kTimes, kTimesBesideRank) < 0) return false;
  const bool fractionAfter = a.xc == '-' && call.nodes[a.x].upper >= 0 && call.nodes[a.x].lower >= 0;
  // Where both neighbours are of the kinds the times rule weighs, its decision stands.
  const bool pRuled = isLetter(a.pc) || a.pc == ')' || isDigit(a.pc);
  const bool xRuled = isLetter(a.xc) || a.xc == '(' || isDigit(a.xc);
  const bool pOther = isOperandSymbol(a.pc) || isCurrency(a.pc);
  const bool xOther = isOperandSymbol(a.xc) || isFunctionWord(a.xc) || fractionAfter;
  if (!(pRuled || pOther) || !(xRuled || xOther) || (pRuled && xRuled)) return false;
  if (oneOf(a.pc, {'d', kPartial}) || oneOf(a.xc, {'X', 'x', 'y', 'z'})) return false;
  if (before(chain, 2) == 'm' && before(chain, 1) == 'a') return false;
  return call.promote(n, kTimes);
}

// The letter x read between an operand and a bar with a group under it and nothing over it (an
// overlined segment, an arc over its points): the group is an operand as a fraction after the x is,
// which the rule above weighs, and the sign close behind the letter is taken, as it is there. After
// the d of a differential, or the m and a of "max", the letter stays, as the times rules have it.
bool timesBeforeAnOverlinedGroup(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  if (!(s.codes[0] == 'x' || s.codes[0] == 'X') || strokeCount(s) != 2 || !bare(call, n) || a.p < 0 || a.x < 0)
    return false;
  if (rankOf(s, kTimes, kTimesBesideRank) < 0) return false;
  const bool pRuled = isLetter(a.pc) || a.pc == ')' || isDigit(a.pc);
  const bool overlined = a.xc == '-' && call.nodes[a.x].upper < 0 && call.nodes[a.x].lower >= 0;
  if (!pRuled || !overlined || oneOf(a.pc, {'d', kPartial})) return false;
  if (before(chain, 2) == 'm' && before(chain, 1) == 'a') return false;
  return call.promote(n, kTimes);
}

bool lastRules(Call& call, Chain& chain, int n) {
  return sixFromEight(call, n) || plusFromTOrF(call, chain, n) || plusFromT(call, chain, n) || oneFromArc(call, n) ||
         aAmongABC(call, chain, n) || uFromMuOrUnion(call, chain, n);
}

bool dropPerpendicular(Call& call, Chain& chain, int n) {
  HMC_SEG_SYMBOL& s = call.symbol(n);
  const int count = s.candidateCount < HMC_SEG_CANDIDATES ? s.candidateCount : static_cast<int>(HMC_SEG_CANDIDATES);
  if (call.hyp->symbolCount <= 1 || count <= 1) return false;
  const Around a(call, chain, n);
  if (a.p >= 0 && a.x >= 0 && (isLetter(a.pc) || isAnyArrowOrArc(a.pc)) &&
      (isLetter(a.xc) || isAnyArrowOrArc(a.xc) || a.xc == '('))
    return false;
  int at = -1;
  for (int k = 1; k < count; ++k)
    if (s.codes[k] == kPerpendicular) at = at < 0 ? k : at;
  if (s.codes[0] == kPerpendicular && (strokeCount(s) != 2 || 1.2 * s.scores[0] > s.scores[1])) at = 0;
  if (at < 0) return false;
  for (int k = at; k + 1 < count; ++k) {
    s.codes[k] = s.codes[k + 1];
    s.scores[k] = s.scores[k + 1];
  }
  s.codes[count - 1] = 0;
  --s.candidateCount;
  if (at == 0) call.nodes[n].code = static_cast<int16_t>(s.codes[0]);
  return true;
}

}  // namespace letters
}  // namespace hmc_refine
