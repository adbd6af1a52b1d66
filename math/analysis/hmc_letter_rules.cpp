// Node and chain rules of tree refinement for look-alike letters, digits and operators: a classifier
// cannot tell "x" from the times sign, "0" from "O", "c" from "C" or "q" from "9" by the ink alone, so
// these rules decide from the neighbours on the baseline, the chain's codes, the strokes and the sizes.
#include "math/core/hmc_postproc.h"
#include "hmc_refine_rules.h"
#include "hmc_tree_view.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace hmc_refine {

namespace {

using Code = HMC_SYMBOL_CODE;

constexpr Code kTimes = 0xD7, kEta = 0x3B7, kLambda = 0x3BB, kTau = 0x3C4, kPi = 0x3C0, kProduct = 0x220F,
               kSubset = 0x2282, kAngle = 0x2220, kPerpendicular = 0x22A5, kArc = 0x2312,
               kIntersection = 0x2229, kPartial = 0x2202, kLogicalAnd = 0x2227, kAlpha = 0x3B1, kMu = 0x3BC,
               kUnion = 0x222A, kIntegral = 0x222B, kBeta = 0x3B2, kProportional = 0x221D, kSigma = 0x3C3,
               kBullet = 0x2219, kRadical = 0x221A, kSin = 0x4E01, kCos = 0x4E02, kArcsin = 0x4E07,
               kArccos = 0x4E08, kEllipsis = 0x2026, kParallel = 0x2225, kNorm = 0x2016, kChi = 0x3C7,
               kRing = 0x2218, kEmptySet = 0x2205, kCapitalPhi = 0x3A6, kCent = 0xA2,
               kComplex = 0x2102, kNaturals = 0x2115, kRationals = 0x211A, kReals = 0x211D, kIntegers = 0x2124,
               kNu = 0x3BD, kGamma = 0x3B3, kDivide = 0xF7, kApprox = 0x2248;

using hmc_vocab::isAnyArrowOrArc;
using hmc_vocab::isLatinCapital;
bool bare(const Call& call, int i) { return call.nodes[i].upper < 0 && call.nodes[i].lower < 0; }
Code candidate(const HMC_SEG_SYMBOL& s, int k) { return k < s.candidateCount && k < HMC_SEG_CANDIDATES ? s.codes[k] : 0; }

// The neighbours of node n in its chain: the node visited before it and its next.
struct Around {
  int p, x;
  Code pc, xc;
  Around(const Call& call, const Chain& chain, int n)
      : p(chain.count > 0 ? chain.nodes[chain.count - 1] : -1),
        x(call.nodes[n].next),
        pc(p >= 0 ? call.top(p) : 0),
        xc(x >= 0 ? call.top(x) : 0) {}
};

// The code k places before the node under its turn in the chain's code list, 0 before the head.
Code before(const Chain& chain, int k) { return chain.count >= k ? static_cast<Code>(chain.codes[chain.count - k]) : 0; }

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
    const int q = productNeighbour(call, a.p, true) ? a.x : a.p;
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
bool aboutAsHigh(int h, int g) { return 5 * h >= 4 * g && 5 * g >= 4 * h; }

bool capitalO(Call& call, Chain& chain, int n) {
  const Around a(call, chain, n);
  if (call.top(n) != '0' || a.p < 0 || a.x < 0 || !isLatinCapital(a.pc) || !isLatinCapital(a.xc)) return false;
  const int h = height(call.boxes[n]);
  if (!aboutAsHigh(h, height(call.boxes[a.p])) || !aboutAsHigh(h, height(call.boxes[a.x]))) return false;
  return call.promote(n, 'O');
}

// Whether candidate k of s scores within factor of the top one.
bool close(const HMC_SEG_SYMBOL& s, int k, double factor) { return s.scores[k] < factor * s.scores[0]; }
// The rank 1 .. last of code in s, -1 when it is not there.
int rankOf(const HMC_SEG_SYMBOL& s, Code code, int last) {
  for (int k = 1; k <= last && k < s.candidateCount && k < HMC_SEG_CANDIDATES; ++k)
    if (s.codes[k] == code) return k;
  return -1;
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
bool equalsNotZ(Call& call, Chain&, int n) {
  HMC_SEG_SYMBOL& s = call.symbol(n);
  if (!oneOf(s.codes[0], {'z', 'Z', '2'}) || !singleStroke(s) || rankOf(s, '=', HMC_SEG_CANDIDATES) < 0) return false;
  if (!(width(call.boxes[n]) > 1.8 * height(call.boxes[n]))) return false;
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
bool timesBesideOperandSymbols(Call& call, Chain& chain, int n) {
  const HMC_SEG_SYMBOL& s = call.symbol(n);
  const Around a(call, chain, n);
  if (!(s.codes[0] == 'x' || s.codes[0] == 'X') || strokeCount(s) != 2 || !bare(call, n) || a.p < 0 || a.x < 0)
    return false;
  if (rankOf(s, kTimes, 2) < 0) return false;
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

// Height statistics of one chain by the top codes of its nodes.
struct Stats {
  int capitals = 0, capitalHeight = 0, ab = 0, abHeight = 0, dep = 0, depHeight = 0;
  static int mean(int sum, int count) { return count > 0 ? sum / count : 0; }
};

Stats chainStats(const Call& call, const Chain& chain) {
  Stats st;
  for (int k = 0; k < chain.count; ++k) {
    const int i = chain.nodes[k];
    const Code c = call.top(i);
    const int h = height(call.boxes[i]);
    if (oneOf(c, {'A', 'B', 'D', 'E', 'F', 'G', 'H', 'M', 'N', 'P', 'Q', 'R', 'T'})) {
      ++st.capitals;
      st.capitalHeight += h;
    }
    if (c == 'A' || c == 'B') {
      ++st.ab;
      st.abHeight += h;
    }
    if (c == 'D' || c == 'E' || c == 'P') {
      ++st.dep;
      st.depHeight += h;
    }
  }
  return st;
}

bool isSetSign(Code c) { return (c >= 0x2282 && c <= 0x2289) || (c >= 0x2208 && c <= 0x220C) || c == kIntersection || c == kUnion; }
bool isSmallLetter(Code c) { return oneOf(c, {'a', 'e', 'i', 'm', 'n', 'r', 's', 't', 'x', 'z'}); }
bool isTallSmallLetter(Code c) { return oneOf(c, {'b', 'd', 'f', 'g', 'h', 'j', 'k', 'l', 'y'}); }

// Letters whose small and capital forms differ only in size, told apart by the heights of the chain's
// other letters: true when it changed the node at position k. The classifier must have seen the other
// case too: a letter without it among its candidates keeps its case.
bool smallOrCapital(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const Code c = call.top(q);
  const int h = height(call.boxes[q]);
  int small = 0, smallSum = 0, tall = 0, tallSum = 0, xyz = 0, xyzSum = 0;
  bool smallOfItsHeight = false;
  for (int j = 0; j < chain.count; ++j) {
    if (j == k) continue;
    const int i = chain.nodes[j];
    const Code d = call.top(i);
    const int g = height(call.boxes[i]);
    if (isSmallLetter(d)) {
      ++small;
      smallSum += g;
      smallOfItsHeight = smallOfItsHeight || d == 'x' || aboutAsHigh(h, g);
    }
    if (isTallSmallLetter(d)) {
      ++tall;
      tallSum += g;
    }
    if (oneOf(d, {'x', 'y', 'z'})) {
      ++xyz;
      xyzSum += g;
    }
  }
  if (c == 'z' || c == 'Z') {
    const Code other = c == 'z' ? 'Z' : 'z';
    if (rankOf(call.symbol(q), other, 2) < 0) return false;
    const double mean = xyz > 0 ? static_cast<double>(xyzSum) / xyz : 0;
    if (c == 'z' && (xyz > 0 ? h > 1.2 * mean : h > 1.3 * call.H)) return call.promote(q, 'Z');
    if (c == 'Z' && xyz > 0 && h < 0.8 * mean) return call.promote(q, 'z');
    return false;
  }
  if (!oneOf(c, {'c', 's', 'u', 'v', 'w', 'x', 'o'}) || smallOfItsHeight) return false;
  const Code capital = static_cast<Code>(c - 0x20);
  if (rankOf(call.symbol(q), capital, HMC_SEG_CANDIDATES) < 0) return false;
  const bool large = (small > 0 && 2 * (smallSum / small) < h) || (tall > 0 && tallSum / tall < 1.1 * h);
  const Code prev = k > 0 ? call.top(chain.nodes[k - 1]) : 0;
  const bool afterSetOrCapital =
      k > 0 && (isSetSign(prev) || (isLatinCapital(prev) && aboutAsHigh(h, height(call.boxes[chain.nodes[k - 1]]))));
  // An angle after sin or cos, written close to the word and as tall as it (the dotted "i" reaches
  // the height of a capital).
  bool afterSine = false;
  if (k > 0 && oneOf(prev, {kSin, kCos, kArcsin, kArccos})) {
    const HMC_RECT& word = call.boxes[chain.nodes[k - 1]];
    afterSine = call.boxes[q].left - word.right - 1 < h && 10 * h >= 9 * height(word);
  }
  return (large || afterSetOrCapital || afterSine) && call.promote(q, capital);
}

// Whether an integral sign (or, for the x rule, a function word) comes before position k of the chain.
bool afterIntegral(const Call& call, const Chain& chain, int k) {
  for (int j = 0; j < k; ++j) {
    const Code c = call.top(chain.nodes[j]);
    if (c == kIntegral || isFunctionWord(c)) return true;
  }
  return false;
}

// Letters whose capital has the small letter's shape, so that only the size tells them apart.
bool sameShapeCapital(Code c) { return oneOf(c, {'C', 'O', 'S', 'U', 'V', 'W', 'X', 'Z'}); }
bool sameShapeSmall(Code c) { return oneOf(c, {'c', 'o', 's', 'u', 'v', 'w', 'x', 'z'}); }

// The median height of the full-height symbols (digits, capitals of other shapes, letters with an
// ascender) among count nodes, leaving out the node skip; 0 without any. Of an even count the upper
// middle one: a script that the structure left on the line is a short digit or letter, where a
// full-height symbol is rarely written taller than its neighbours.
int fullHeightOf(const Call& call, const int16_t* nodes, int count, int skip) {
  int heights[HMC_MAX_SYMBOLS];
  int found = 0;
  for (int j = 0; j < count && found < HMC_MAX_SYMBOLS; ++j) {
    const int i = nodes[j];
    const Code d = call.top(i);
    if (i == skip || !(isDigit(d) || (isLatinCapital(d) && !sameShapeCapital(d)) || oneOf(d, {'b', 'd', 'f', 'h', 'k', 'l'})))
      continue;
    heights[found++] = height(call.boxes[i]);
  }
  if (found == 0) return 0;
  for (int a = 1; a < found; ++a)
    for (int b = a; b > 0 && heights[b - 1] > heights[b]; --b) std::swap(heights[b - 1], heights[b]);
  return heights[found / 2];
}

// The median height of the chain's number sets and Greek capitals, written at a capital's height;
// 0 without any.
int capitalSignHeight(const Call& call, const Chain& chain) {
  int heights[kMaxNodes];
  int found = 0;
  for (int j = 0; j < chain.count && found < kMaxNodes; ++j) {
    const Code d = call.top(chain.nodes[j]);
    if (oneOf(d, {kComplex, kNaturals, kRationals, kReals, kIntegers}) || (d >= 0x391 && d <= 0x3A9))
      heights[found++] = height(call.boxes[chain.nodes[j]]);
  }
  if (found == 0) return 0;
  std::sort(heights, heights + found);
  return heights[found / 2];
}

// The nodes of the row that starts at head, in order (at most kMaxNodes); their number.
int rowNodes(const Call& call, int head, int16_t* out) {
  int count = 0;
  for (int a = head; a >= 0 && count < kMaxNodes; a = call.nodes[a].next) out[count++] = static_cast<int16_t>(a);
  return count;
}

// The full height of a fraction's numerator or denominator without a full-height symbol of its own:
// that of the fraction's other part, else that of the row the fraction bar stands on (the parts are
// written at the row's size, unlike a script). 0 for other chains and without any.
int fractionFullHeight(const Call& call, const Chain& chain) {
  const int bar = chain.parent;
  if (bar < 0 || call.top(bar) != '-') return 0;
  const HMC_TREE_NODE& b = call.nodes[bar];
  if (b.upper < 0 || b.lower < 0 || (b.upper != chain.head && b.lower != chain.head)) return 0;
  int16_t row[kMaxNodes];
  int count = rowNodes(call, b.upper == chain.head ? b.lower : b.upper, row);
  const int other = fullHeightOf(call, row, count, -1);
  if (other > 0) return other;
  for (int q = 0; q < call.queueLength; ++q) {
    count = rowNodes(call, call.heads[q], row);
    for (int j = 0; j < count; ++j)
      if (row[j] == bar) return fullHeightOf(call, row, count, -1);
  }
  return 0;
}

// The full height of the fractions that stand on a chain: the median height of the full-height
// symbols of their numerators and denominators together, 0 without any. A chain with nothing of
// full height of its own ("V = \frac{4}{3}\pi r^{3}") is measured against it.
int partsFullHeight(const Call& call, const Chain& chain) {
  int16_t parts[HMC_MAX_SYMBOLS];
  int count = 0;
  for (int j = 0; j < chain.count; ++j) {
    const HMC_TREE_NODE& b = call.nodes[chain.nodes[j]];
    if (call.top(chain.nodes[j]) != '-' || b.upper < 0 || b.lower < 0) continue;
    for (const int head : {static_cast<int>(b.upper), static_cast<int>(b.lower)})
      for (int a = head; a >= 0 && count < HMC_MAX_SYMBOLS; a = call.nodes[a].next)
        parts[count++] = static_cast<int16_t>(a);
  }
  return fullHeightOf(call, parts, count, -1);
}

// The full height of the row an accent stands on, for the chain it covers (\overline{WX},
// \overrightarrow{SX}, \wideparen{ZS}: the points or the segment it marks), which is written at the
// row's size, not small as a script is: the median height of the row's full-height symbols; 0 for
// other chains and without any.
int accentRowFullHeight(const Call& call, const Chain& chain) {
  const int accent = chain.parent;
  if (accent < 0) return 0;
  const HMC_TREE_NODE& a = call.nodes[accent];
  if (a.lower != chain.head || a.upper >= 0 || !oneOf(call.top(accent), {'-', 0x2190, 0x2192, kArc})) return 0;
  int16_t row[kMaxNodes];
  for (int q = 0; q < call.queueLength; ++q) {
    const int count = rowNodes(call, call.heads[q], row);
    for (int j = 0; j < count; ++j)
      if (row[j] == accent) return fullHeightOf(call, row, count, -1);
  }
  return 0;
}

// The full height a letter at position k of the chain is measured against: the chain's own, else
// its fraction's.
int fullHeight(const Call& call, const Chain& chain, int k) {
  const int own = fullHeightOf(call, chain.nodes, chain.count, chain.nodes[k]);
  return own > 0 ? own : fractionFullHeight(call, chain);
}

// The height of the full-height symbol (a digit, a capital of its own shape, a letter with an
// ascender) that carries the chain as its sub- or superscript; 0 for other chains.
int scriptBaseHeight(const Call& call, const Chain& chain) {
  const int carrier = chain.parent;
  if (carrier < 0) return 0;
  const HMC_TREE_NODE& c = call.nodes[carrier];
  if (c.upper != chain.head && c.lower != chain.head) return 0;
  const int16_t node[1] = {static_cast<int16_t>(carrier)};
  return fullHeightOf(call, node, 1, -1);
}

// Whether the chain is written small against the symbol above or below it: a script or a limit,
// not a fraction's part nor a radicand, which are written at the row's size.
bool smallChain(const Call& call, const Chain& chain) {
  const int p = chain.parent;
  if (p < 0) return false;
  const HMC_TREE_NODE& node = call.nodes[p];
  if (node.upper != chain.head && node.lower != chain.head) return false;
  const Code c = call.top(p);
  return !(c == kRadical || (c == '-' && node.upper >= 0 && node.lower >= 0));
}

// The full height of the whole formula: the median of the full-height symbols of every chain of the
// hypothesis (scripts included, which only lowers it), leaving out the node skip; 0 without any.
int formulaFullHeight(const Call& call, int skip) {
  int16_t all[HMC_MAX_SYMBOLS];
  int count = 0;
  for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i)
    if (call.symbol(i).firstStroke >= 0) all[count++] = static_cast<int16_t>(i);
  return fullHeightOf(call, all, count, skip);
}

// A letter of a same-shape pair takes its case from its height against the chain's own full-height
// symbols: the small letter when it is not about as high as they are (below 0.8 of their median,
// as the rules that put a capital between capitals reckon it), the capital above 0.92 of it
// (written small letters stay below 0.8 of the digits' height in 19 of 20 cases and go above 0.92
// hardly ever; capitals fall below 0.85 of it only rarely); between the two the capital when it
// stands more than 1.35 times as high as the median of the chain's other letters of the x-height
// (written capitals stand about half as high again as those, the small letters of one writer within
// a fifth of each other), else the classifier's order. A small x elsewhere in the chain keeps an x
// small (one writer's x's differ in size more than a fifth), but says nothing of the case of another
// letter clearly taller than it (the Sx of a polynomial's term). An i (with its dot) or a t stands
// above the x-height, often as high as a capital, so neither is a small letter of its height.
// A capital shape written that low is the small letter
// whether or not the classifier listed it (the two are one shape); a capital is taken only when the
// classifier offered it, and not when a small letter of its height stands elsewhere in the chain.
// The letter's entries of the case its height rules out become the other case (once) or go, so that
// no later reading of the list (the language model's paths, single-symbol substitutions) brings
// that case back. A script with nothing of full height in it is written at 0.6 to 0.75 of its
// carrier's size: a capital there stands at 0.6 of a digit carrier's height or more, a small letter
// at 0.5 or less, so only a letter under 0.55 of its carrier is decided, as the small one. A chain
// with nothing of full height but fractions standing on it is measured against their parts, which
// writers put down smaller than the row: there a capital stands above the parts' full height (V
// beside \frac{4}{3} measured 1.0 to 1.6 of it) while small letters, under 0.8 as a rule, came up to
// 0.97 of it (once 1.08); so the capital is taken only above the full height itself.
// A chain under an accent with nothing of full height (the points of \overline{WX}) is written at
// the row's size and measured against the row the accent stands on, as a chain of its own.
// A chain with nothing of full height but number sets or Greek capitals ("C \ni \mathbb{R} \cup W")
// is measured against those, at a capital's height; they are no reference beside a digit or a
// capital of its own shape, as the double strokes of a number set often stand taller than those.
// Capitals beside them stand a little lower (0.86 to 0.94 of them in the ink measured), so there the
// capital is taken above 0.85 of them.
// With none of these (e^{x} + 8), the full-height symbols of the whole formula measure it, for the
// small letter only, by the same fractions: under 0.8 of them on a row, under 0.55 in a script or
// limit (in writers' ink such an x stood at 0.27 to 0.70 of them). Scripts among them only lower that
// height, so no capital is taken by it.
int xHeightOf(const Call& call, const Chain& chain, int skip);
bool capitalWithoutXHeightLetters(const Call& call, const Chain& chain, int k);
bool mayNameAPoint(const Call& call, const Chain& chain, int k);
bool caseFromHeight(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if ((!sameShapeCapital(c) && !sameShapeSmall(c)) || s.firstStroke < 0) return false;
  int full = fullHeight(call, chain, k);
  if (full == 0) full = accentRowFullHeight(call, chain);  // see above
  const bool bySigns = full == 0 && (full = capitalSignHeight(call, chain)) > 0;  // see above
  const bool byParts = full == 0 && (full = partsFullHeight(call, chain)) > 0;  // see above
  const int base = full == 0 ? scriptBaseHeight(call, chain) : 0;
  const int formula = full == 0 && base == 0 ? formulaFullHeight(call, q) : 0;
  if (full == 0 && base == 0 && formula == 0) return false;
  const int h = height(call.boxes[q]);
  const Code small = static_cast<Code>(c | 0x20), capital = static_cast<Code>(c & ~0x20);
  bool smallOfItsHeight = false;
  for (int j = 0; j < chain.count && !smallOfItsHeight; ++j) {
    const Code d = call.top(chain.nodes[j]);
    smallOfItsHeight = j != k && isSmallLetter(d) && d != 'i' && d != 't' &&
                       ((d == 'x' && small == 'x') || aboutAsHigh(h, height(call.boxes[chain.nodes[j]])));
  }
  Code keep = 0, drop = 0;
  if (base > 0) {
    if (20 * h < 11 * base) {
      keep = small;
      drop = capital;
    }
  } else if (formula > 0) {
    if (smallChain(call, chain) ? 20 * h < 11 * formula : 5 * h < 4 * formula) {
      keep = small;
      drop = capital;
    }
  } else if (5 * h < 4 * full) {
    keep = small;
    drop = capital;
  } else if ((byParts ? h > full : bySigns ? 20 * h > 17 * full : 25 * h > 23 * full) && !smallOfItsHeight) {
    keep = capital;
    drop = small;
  } else if (!byParts && !smallOfItsHeight && 20 * h > 27 * xHeightOf(call, chain, k)) {
    keep = capital;
    drop = small;
  } else if (capitalWithoutXHeightLetters(call, chain, k)) {
    keep = capital;
    drop = small;
  }
  bool listed = false;
  for (int j = 0; j < s.candidateCount && j < HMC_SEG_CANDIDATES; ++j) listed = listed || s.codes[j] == keep;
  if (keep == 0 || (keep == capital && !listed)) return false;
  if (keep == small && listed && mayNameAPoint(call, chain, k)) {
    call.promote(q, keep);  // the capital stays listed for the points rule (see mayNameAPoint)
    return c != keep;
  }
  for (int j = 0; j < s.candidateCount && j < HMC_SEG_CANDIDATES;) {
    if (s.codes[j] != drop) {
      ++j;
    } else if (!listed) {
      s.codes[j++] = keep;
      listed = true;
    } else {
      hmcDelete(drop, &s);
    }
  }
  call.promote(q, keep);
  return c != keep;
}

// A Latin letter of the x-height (neither ascender nor descender).
bool isXHeightLetter(Code d) { return d < 0x80 && hmc_analysis::heightShare(d) < 0.7; }

// Between the bands of caseFromHeight (0.8 to 0.92 of the chain's full-height symbols) the chain's
// other letters of the x-height tell the case; a chain without any (\sum W_{k} \approx 2.2, the
// O_{t} - 688 of a numerator) has only its full-height symbols to go by. Of those, its digits and
// capitals of another shape are written at one height; a letter's ascender (the f of f(x), the d of
// dx) is often shorter. Written small letters reach 0.85 of the median digit or capital rarely,
// capitals fall below it rarely: in writers' ink of such chains capitals between 0.85 and 0.92 of
// the full height outnumbered small letters more than ten to one, between 0.8 and 0.85 only about
// two to one. So there a same-shape letter above 0.85 of the chain's digits and capitals is the
// capital. Not x and z, which the size pass weighs by rules of their own (the x against D, E or P,
// the z against the chain's x, y and z), and which name variables far more often than points or sets.
bool capitalWithoutXHeightLetters(const Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  if (oneOf(call.top(q), {'x', 'X', 'z', 'Z'})) return false;
  int heights[kMaxNodes];
  int found = 0;
  for (int j = 0; j < chain.count; ++j) {
    const Code d = call.top(chain.nodes[j]);
    if (j == k) continue;
    if (isXHeightLetter(d)) return false;
    if (isDigit(d) || (isLatinCapital(d) && !sameShapeCapital(d))) heights[found++] = height(call.boxes[chain.nodes[j]]);
  }
  if (found == 0) return false;
  std::sort(heights, heights + found);
  return 20 * height(call.boxes[q]) > 17 * heights[found / 2];
}

// A symbol that sits on the line: a digit, a capital, a small letter without a descender.
bool standsOnLine(Code d) {
  return isDigit(d) || isLatinCapital(d) || (d >= 'a' && d <= 'z' && !oneOf(d, {'g', 'j', 'p', 'q', 'y'}));
}

// The line the symbols beside position k of the chain stand on: the lowest bottom of the symbol
// before and after it that sit on the line (digits, capitals, letters without a descender); with
// lowerHalf only those that end in the symbol's lower half (a neighbour ending higher is raised, as
// a misplaced script is). -1 when none does.
int lineOf(const Call& call, const Chain& chain, int k, bool lowerHalf) {
  const int q = chain.nodes[k];
  int base = -1;
  for (const int i : {k > 0 ? chain.nodes[k - 1] : -1, static_cast<int>(call.nodes[q].next)}) {
    if (i < 0) continue;
    const bool onLine = standsOnLine(call.top(i));
    const int bottom = call.boxes[i].bottom;
    const bool inLowerHalf = 2 * (bottom - call.boxes[q].top) >= height(call.boxes[q]);
    if (onLine && (inLowerHalf || !lowerHalf) && bottom > base) base = bottom;
  }
  return base;
}

// Whether the symbol at position k of the chain reaches below the baseline of its neighbours (those
// ending in its lower half) by more than a quarter of its height, as the tail of chi does.
bool descends(const Call& call, const Chain& chain, int k) {
  const int base = lineOf(call, chain, k, true);
  return base >= 0 && 4 * (call.boxes[chain.nodes[k]].bottom - base) > height(call.boxes[chain.nodes[k]]);
}

int median(std::vector<int>& v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// What the chain's other symbols say of its line and sizes: the middle bottom of those standing on
// the line, the middle height of its small letters (neither ascender nor descender) and that of its
// other symbols on the line (digits, capitals, letters with an ascender); -1 where there are none.
struct ChainMeasure {
  int line = -1, small = -1, full = -1;
};
ChainMeasure measureChain(const Call& call, const Chain& chain, int k) {
  std::vector<int> bottoms, smalls, fulls;
  for (int j = 0; j < chain.count; ++j) {
    const int i = chain.nodes[j];
    const Code d = call.top(i);
    if (j == k || !standsOnLine(d)) continue;
    bottoms.push_back(call.boxes[i].bottom);
    (isXHeightLetter(d) ? smalls : fulls)
        .push_back(height(call.boxes[i]));
  }
  return {median(bottoms), median(smalls), median(fulls)};
}

// An x with chi listed and no neighbour on the line (between operators, beside a bracket) is chi when
// the chain's other symbols show its tail: it reaches below their line by more than a quarter of its
// height but stands above it by more than half (a symbol lower than that has left the line and says
// nothing of its own shape), it is more than 1.2 times as tall as wide, more than 1.3 times as tall
// as the chain's small letters and more than 0.8 times as tall as its digits and capitals. An x sits
// on the line; one written low in hand is about as wide as tall and small beside the digits.
bool chiBelowTheChainLine(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const HMC_RECT& r = call.boxes[q];
  const int h = height(r);
  // The symbol's own shape first: most x's fail it, and the chain's measures cost a pass over it.
  if (!(5 * h > 6 * width(r)) || rankOf(call.symbol(q), kChi, HMC_SEG_CANDIDATES) < 0) return false;
  if (lineOf(call, chain, k, false) >= 0) return false;
  const ChainMeasure m = measureChain(call, chain, k);
  if (m.line < 0) return false;
  const int below = r.bottom - m.line;
  if (!(4 * below > h && 2 * below < h)) return false;
  if ((m.small >= 0 && !(10 * h > 13 * m.small)) || (m.full >= 0 && !(10 * h > 8 * m.full))) return false;
  decide(call, q, kChi, {'x', 'X'});
  return true;
}

// Writers draw chi as wide as an x or wider, so the shape test above leaves many out; the chain's own
// letters and digits measure it instead. An x stands at the small letters' height, chi reaches from
// their top to below the line: an x or X with chi listed whose foot lies below the chain's line (the
// middle foot of its other symbols standing on it) by more than a quarter of its height but less
// than half (a symbol lower than that has left the line) is chi when it is more than 1.3 times as
// tall as the chain's small letters and more than 0.8 times its digits and capitals (where it has
// any), or, in a chain without small letters, taller than its digits and capitals; the letter leaves
// its list. Scripts are chains of their own and are measured within their level.
bool chiBelowTheChainLetters(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const HMC_RECT& r = call.boxes[q];
  const int h = height(r);
  if (rankOf(call.symbol(q), kChi, HMC_SEG_CANDIDATES) < 0) return false;
  const ChainMeasure m = measureChain(call, chain, k);
  const bool tall = m.small >= 0 ? 10 * h > 13 * m.small && (m.full < 0 || 10 * h > 8 * m.full) : m.full >= 0 && h > m.full;
  if (!tall) return false;
  const int below = r.bottom - m.line;
  if (!(4 * below > h && 2 * below < h)) return false;
  decide(call, q, kChi, {'x', 'X'});
  return true;
}

// The term of a sum or product is indexed by the operator's own index: \sum_{j=1}^{n} c_{j}. The
// letters that name indices (i and j, k and K, n and h) are look-alikes to the classifier, and a
// subscript is small and written fast; the index under the operator is written first and in the open.
// A subscript of one symbol, read as a letter with the operator's index listed as candidate 1 or 2,
// on a symbol of the term (walking back from it to the operator over no operator sign) of a sum or
// product whose lower limit begins with that letter and "=", is that letter; the letter read leaves
// its list. Indices are small letters: a capital read at the head of the limit is no index to follow.
int previousNode(const Call& call, int x) {
  for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i)
    if (call.nodes[i].next == x) return i;
  return -1;
}
void subscriptTakesTheIndex(Call& call, const Chain& chain) {
  const int q = chain.head, carrier = chain.parent;
  if (chain.count != 1 || carrier < 0 || call.nodes[carrier].lower != q) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if (!isLetter(c) || s.firstStroke < 0) return;
  int op = previousNode(call, carrier);
  for (int steps = 0; op >= 0 && steps < kMaxNodes && !oneOf(call.top(op), {0x2211, kProduct}); ++steps) {
    if (isOperator(call.top(op))) return;
    op = previousNode(call, op);
  }
  if (op < 0) return;
  const int index = call.nodes[op].lower;
  if (index < 0 || call.nodes[index].next < 0 || call.top(call.nodes[index].next) != '=') return;
  const Code v = call.top(index);
  if (!(v >= 'a' && v <= 'z') || v == c || rankOf(s, v, 2) < 1) return;
  decide(call, q, v, {c});
}

// A times sign is written about the middle of the line's full-height symbols, floating above the
// line, where the letter x sits on it (in the template ink the sign's foot stays above the line by
// 0.08 to 0.17 of its height). Where a neighbour is of a kind the times rules above do not weigh (a
// sign such as %, @, ?, a quantifier, a radical, a fraction), a two-stroke x with the times sign
// listed and no script, between two operands of its chain, whose foot stays above the middle bottom
// of the chain's other symbols on the line by more than a twelfth of its own height is the times
// sign; the letters leave its list. Where both neighbours are letters, digits or brackets the times
// rules above decide.
bool timesAboveTheLine(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (strokeCount(s) != 2 || !bare(call, q) || k == 0 || call.nodes[q].next < 0 ||
      rankOf(s, kTimes, HMC_SEG_CANDIDATES) < 0)
    return false;
  const Code pc = call.top(chain.nodes[k - 1]), xc = call.top(call.nodes[q].next);
  const bool pRuled = isLetter(pc) || pc == ')' || isDigit(pc);
  const bool xRuled = isLetter(xc) || xc == '(' || isDigit(xc);
  if (pRuled && xRuled) return false;
  // A product has an operand on each side: not an operator, relation, arrow or set sign (a fraction
  // bar stands for its fraction), not the angle sign that names the points after it, nor a bracket
  // that opens on its left or closes on its right.
  for (const bool left : {true, false}) {
    const int i = left ? chain.nodes[k - 1] : call.nodes[q].next;
    const Code c = call.top(i);
    if (c == '-' && call.nodes[i].lower >= 0) continue;
    if ((isOperator(c) && c != '%') || isSetSign(c) || (c >= 0x2190 && c <= 0x21FF) || oneOf(c, {',', '*', kRing, kBullet, kAngle}) ||
        oneOf(c, {kProportional, 0x223D, 0x2243, kApprox, 0x224C, 0x2252, 0x2261, 0x2262, 0x226A, 0x226B}) ||
        (left ? oneOf(c, {'(', '[', '{'}) : oneOf(c, {')', ']', '}'})))
      return false;
  }
  const ChainMeasure m = measureChain(call, chain, k);
  const HMC_RECT& r = call.boxes[q];
  if (m.line < 0 || !(12 * (m.line - r.bottom) > height(r))) return false;
  decide(call, q, kTimes, {'x', 'X'});
  return true;
}

// The letter x keeps its look-alikes among its candidates only where their own shape or place could
// say so: chi where the symbol descends below the line, the times sign where a product can stand
// (no script, and on either side a symbol a product has there). Otherwise they go, so that no later
// reading of the list turns the x into one of them.
void xLookAlikes(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  HMC_SEG_SYMBOL& s = call.symbol(q);
  if (!(s.codes[0] == 'x' || s.codes[0] == 'X') || s.firstStroke < 0) return;
  if (chiBelowTheChainLine(call, chain, k)) return;
  if (chiBelowTheChainLetters(call, chain, k)) return;
  if (timesAboveTheLine(call, chain, k)) return;
  if (!descends(call, chain, k))
    while (rankOf(s, kChi, HMC_SEG_CANDIDATES) > 0) hmcDelete(kChi, &s);
  if (rankOf(s, kTimes, HMC_SEG_CANDIDATES) > 0) {
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    const bool product = bare(call, q) && p >= 0 && x >= 0 && productNeighbour(call, p, true) &&
                         productNeighbour(call, x, false);
    while (!product && rankOf(s, kTimes, HMC_SEG_CANDIDATES) > 0) hmcDelete(kTimes, &s);
  }
}

// A prime rides high beside its base: its foot stays above the base's middle. A short stroke read as
// a prime whose foot reaches below that middle, by more than a tenth of the taller of the two, stands
// on the line or hangs below it as a subscript does, and is the "1" the classifier listed behind it.
// The base is the symbol before it on its line; the first symbol of a script is measured against the
// symbol that carries the script (no prime is a subscript). The prime's entries go, so that no later
// reading of the list brings it back.
bool oneNotPrimeAt(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != '\'' || s.firstStroke < 0 || rankOf(s, '1', HMC_SEG_CANDIDATES) < 0) return false;
  int base = k > 0 ? chain.nodes[k - 1] : -1;
  if (k == 0 && chain.parent >= 0 &&
      (call.nodes[chain.parent].upper == chain.head || call.nodes[chain.parent].lower == chain.head))
    base = chain.parent;
  if (base < 0) return false;
  const HMC_RECT& b = call.boxes[base];
  const HMC_RECT& r = call.boxes[q];
  const int taller = height(b) > height(r) ? height(b) : height(r);
  if (!(10 * (r.bottom - middle(b)) > taller)) return false;
  decide(call, q, '1', {'\''});
  return true;
}

// The prime of a function's name written on the line, f'(x) read fI(x), f|(x) or f/(x): a short
// stroke high beside the letter. A one-stroke symbol read as l, I, bar, slash, backslash or comma,
// with the prime listed and no script, between y, f or g and "(", under half the letter's height and
// with its foot above the letter's middle (where oneNotPrimeAt leaves a prime) is the prime; the
// look-alike leaves its list. A 1 or l of the line stands as high as the letter.
void primeOfAFunctionName(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!oneOf(c, {'l', 'I', '|', '/', '\\', ','}) || !singleStroke(s) || !bare(call, q) ||
        rankOf(s, '\'', HMC_SEG_CANDIDATES) < 0)
      continue;
    if (!oneOf(call.top(p), {'y', 'f', 'g'}) || x < 0 || call.top(x) != '(') continue;
    const HMC_RECT& b = call.boxes[p];
    const HMC_RECT& r = call.boxes[q];
    if (!(2 * height(r) < height(b) && r.bottom < middle(b))) continue;
    decide(call, q, '\'', {c});
  }
}

// Whether the chain's symbols strictly between positions i and j include an operand: anything but an
// operator sign (a fraction bar, which has a lower, counts as an operand).
bool operandBetween(const Call& call, const Chain& chain, int i, int j) {
  for (int k = i + 1; k < j; ++k) {
    const int q = chain.nodes[k];
    if (!isOperator(call.top(q)) || call.nodes[q].lower >= 0) return true;
  }
  return false;
}

// Where a number may stand beside a bar: the chain's end, an operator sign, a digit, or the bracket
// that opens (on the left) or closes (on the right) around it.
bool numberSide(const Call& call, int q, bool left) {
  if (q < 0) return true;
  const Code c = call.top(q);
  if (isDigit(c) || (isOperator(c) && call.nodes[q].lower < 0)) return true;
  return left ? oneOf(c, {'(', '['}) : oneOf(c, {')', ']'});
}

// Where a number may stand beside a bar that has no partner: as numberSide reckons it, beside a
// ratio's colon (7:1 = 9:3), and before an opening bracket, as a factor does (1(x - 5)); a bar there
// that opened an absolute value would have its partner.
bool barSide(const Call& call, int q, bool left) {
  if (numberSide(call, q, left)) return true;
  const Code c = call.top(q);
  return c == ':' || (!left && oneOf(c, {'(', '['}));
}

// A bar stands beside its partner around an operand (an absolute value); one without a partner is a
// conditional or a divides sign between two quantities, or the digit one the classifier listed
// behind it. The bars of the chain pair in order, each with the next one when an operand lies
// between them. An unpaired bar with no script, "1" among its candidates, less than one and a half
// times the height of the chain's full-height symbols where it has any (a fence around the rows of a
// determinant is taller), and on each side a place a number may stand (not a letter, as in a
// conditional or a divides sign; see barSide) becomes the 1; the bar leaves its list, so that no
// later reading of it brings the bar back.
void oneNotLoneBar(Call& call, const Chain& chain) {
  int bars[kMaxNodes];
  int count = 0;
  for (int k = 0; k < chain.count; ++k)
    if (call.top(chain.nodes[k]) == '|') bars[count++] = k;
  for (int b = 0; b < count; ++b) {
    if (b + 1 < count && operandBetween(call, chain, bars[b], bars[b + 1])) {
      ++b;  // the pair's closing bar
      continue;
    }
    const int k = bars[b], q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.firstStroke < 0 || !bare(call, q) || rankOf(s, '1', HMC_SEG_CANDIDATES) < 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full > 0 && !(2 * height(call.boxes[q]) < 3 * full)) continue;  // a fence around rows, not a digit
    if (!barSide(call, k > 0 ? chain.nodes[k - 1] : -1, true) || !barSide(call, call.nodes[q].next, false)) continue;
    decide(call, q, '1', {'|'});
  }
}

// The division sign takes three strokes, its bar and its two dots, so that a two-stroke symbol cannot
// be one; the rule above that reads a "t" or "f" as the plus sign looks only at the candidate after
// the letter, where the classifier may have put that sign before the "+". A two-stroke symbol read as
// "t" or "f" with the division sign next and "+" after it, with no script, between operands and with
// a plus sign's strokes (not in "int" or "tan", as above) is the plus sign.
void plusBehindADivisionSign(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!(s.codes[0] == 't' || s.codes[0] == 'f') || strokeCount(s) != 2 || candidate(s, 1) != kDivide ||
        candidate(s, 2) != '+' || !bare(call, q))
      continue;
    // The chain is whole here: the symbol before is the one at k - 1, not the chain's last.
    Around a(call, chain, q);
    a.p = k > 0 ? chain.nodes[k - 1] : -1;
    a.pc = a.p >= 0 ? call.top(a.p) : 0;
    const Code twoBefore = k >= 2 ? call.top(chain.nodes[k - 2]) : 0;
    if (plusPlace(call, a, twoBefore) && plusStrokes(call, q)) call.promote(q, '+');
  }
}

// The same count of strokes decides a symbol read as the division sign itself: its bar and its two
// dots are three marks, so a two-stroke symbol read so, with "+" as candidate 1 or 2 and a plus
// sign's strokes (the bar crossing the stem about its middle), is the plus sign, in a script
// (k^{i+1}) as on the line; the division sign leaves its list.
void plusNotTwoStrokeDivisionSign(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != kDivide || rankOf(s, '+', 2) < 0 || !plusStrokes(call, q)) continue;  // two strokes
    decide(call, q, '+', {kDivide});
  }
}

// Alpha and beta are written together, as a's neighbour beta makes the a an alpha in the rules above;
// across an operator sign too (\alpha + \beta, \beta - \alpha), where the letter counts of the
// post-processing pass, which see one Greek letter against the Latin ones, put the "a" first. A
// symbol read as "a" with alpha as candidate 1 or 2, no script, and beta on the far side of an
// operator sign beside it is the alpha.
void alphaAcrossASignFromBeta(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'a' || rankOf(s, kAlpha, 2) < 0 || !bare(call, q)) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, pp = k > 1 ? chain.nodes[k - 2] : -1;
    const int x = call.nodes[q].next, xx = x >= 0 ? call.nodes[x].next : -1;
    const bool before = pp >= 0 && isOperator(call.top(p)) && bare(call, p) && call.top(pp) == kBeta;
    const bool after = xx >= 0 && isOperator(call.top(x)) && bare(call, x) && call.top(xx) == kBeta;
    if (before || after) call.promote(q, kAlpha);
  }
}

// A formula of numbers alone begins with a number. An upright stroke read as the letter l or I at the
// head of a chain, before an operator sign other than "=" (before "=" a formula names what it
// defines, as the rule above reads it), with "1" listed, where no other symbol of the formula is read
// as a Latin letter, is the 1 (1 + 83 = 6); the letters leave its list.
void oneHeadingNumbers(Call& call, const Chain& chain) {
  if (chain.count < 2) return;
  const int q = chain.nodes[0], x = call.nodes[q].next;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  if (!(s.codes[0] == 'l' || s.codes[0] == 'I') || !singleStroke(s) || !bare(call, q) ||
      rankOf(s, '1', HMC_SEG_CANDIDATES) < 0)
    return;
  if (x < 0 || !isOperator(call.top(x)) || call.top(x) == '=' || call.nodes[x].lower >= 0) return;
  for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i)
    if (i != q && hmcIsLatinLetter(call.top(i))) return;
  decide(call, q, '1', {'l', 'I'});
}

// A derivative is written \frac{dy}{dx}: its numerator and denominator each begin with the d. There
// the x after the denominator's d is the small variable however tall it is written, as the size
// pass reads the x after an integral. A symbol read as X with x as candidate 1 or 2, no script,
// right after the d that begins a fraction's part whose other part begins with d too, is the x; the
// capital leaves its list.
void xOfADerivative(Call& call, const Chain& chain) {
  const int bar = chain.parent;
  if (chain.count < 2 || bar < 0 || call.top(bar) != '-') return;
  const HMC_TREE_NODE& b = call.nodes[bar];
  if (b.upper < 0 || b.lower < 0 || (b.upper != chain.head && b.lower != chain.head)) return;
  const int other = b.upper == chain.head ? b.lower : b.upper;
  if (call.top(chain.nodes[0]) != 'd' || call.top(other) != 'd') return;
  const int q = chain.nodes[1];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != 'X' || rankOf(s, 'x', 2) < 0 || !bare(call, q)) return;
  decide(call, q, 'x', {'X'});
}

// A formula names what it defines first: a function by its letter and its variable in brackets,
// g(x) = ... . The g and the 9 are one shape to the classifier; a number does not stand before a
// bracket holding one letter to be defined. A 9 at the head of a chain, with g as candidate 1 or 2,
// no script, followed by an opening bracket, one letter, the closing bracket and "=", is the g; the
// 9 leaves its list (3(x+2) = 12 holds more than a letter in its brackets and keeps its digit).
void functionNameNotNine(Call& call, const Chain& chain) {
  if (chain.count < 5) return;
  const int q = chain.nodes[0];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != '9' || rankOf(s, 'g', 2) < 0 || !bare(call, q)) return;
  const Code open = call.top(chain.nodes[1]), letter = call.top(chain.nodes[2]);
  const Code close = call.top(chain.nodes[3]), equals = call.top(chain.nodes[4]);
  if (open != '(' || !hmcIsLatinLetter(letter) || close != ')' || equals != '=') return;
  for (int k = 1; k < 4; ++k)
    if (!bare(call, chain.nodes[k])) return;
  decide(call, q, 'g', {'9'});
}

// The small letter of a symbol read as the capital of a same-shape pair with that small letter
// listed; 0 for any other symbol.
Code listedSmallOfCapital(const HMC_SEG_SYMBOL& s) {
  const Code c = s.codes[0];
  if (!sameShapeCapital(c) || s.firstStroke < 0) return 0;
  const Code small = static_cast<Code>(c | 0x20);
  return rankOf(s, small, HMC_SEG_CANDIDATES) < 0 ? 0 : small;
}

// The size pass may make a capital of a same-shape letter by its height against the formula's
// typical symbol (the z against 1.3 H), which the small scripts and limits of a sum or an integral
// pull down; the chain's own full-height symbols (digits, capitals of other shapes, letters with an
// ascender) measure it better. A letter read as a capital of a same-shape pair, with its small
// letter listed, under 0.8 of their median height (where caseFromHeight takes the small letter) is
// the small letter; the capital leaves its list.
void smallUnderItsChainFullHeight(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code small = listedSmallOfCapital(s);
    if (small == 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full == 0 || !(5 * height(call.boxes[q]) < 4 * full)) continue;
    decide(call, q, small, {s.codes[0]});
  }
}

// The term right after a sum or product sign stands on the row, its limits are written small. A
// same-shape letter there, with nothing of full height in its chain to measure it, is the capital
// when it stands above 1.65 times the full-height symbols of the sign's limits (the digits of
// i=1): capitals measured 1.7 to 2.0 times them, small letters up to 1.5. Not with a small letter
// of its height in the chain. The small letter leaves its list.
void capitalTermByItsLimits(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], op = chain.nodes[k - 1];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!sameShapeSmall(c) || s.firstStroke < 0 || !oneOf(call.top(op), {0x2211, kProduct})) continue;
    const Code capital = static_cast<Code>(c & ~0x20);
    if (rankOf(s, capital, HMC_SEG_CANDIDATES) < 0 || fullHeight(call, chain, k) > 0) continue;
    int16_t limits[2 * kMaxNodes];
    int count = 0;
    for (const int head : {static_cast<int>(call.nodes[op].upper), static_cast<int>(call.nodes[op].lower)})
      for (int a = head; a >= 0 && count < 2 * kMaxNodes; a = call.nodes[a].next) limits[count++] = static_cast<int16_t>(a);
    const int limit = fullHeightOf(call, limits, count, -1), h = height(call.boxes[q]);
    if (limit == 0 || !(20 * h > 33 * limit)) continue;
    bool smallOfItsHeight = false;
    for (int j = 0; j < chain.count && !smallOfItsHeight; ++j)
      smallOfItsHeight = j != k && isSmallLetter(call.top(chain.nodes[j])) && aboutAsHigh(h, height(call.boxes[chain.nodes[j]]));
    if (!smallOfItsHeight) decide(call, q, capital, {c});
  }
}

// The 9 and the a are one loop with a stem to the classifier, which may put the a first; their sizes
// differ: the a stands at the x-height, the 9 as high as the other digits (written small letters stay
// below 0.8 of the digits' height, hardly ever above 0.92, as caseFromHeight reckons it). A symbol read
// as a with 9 as candidate 1 or 2, higher than 0.92 of its chain's full height (its fraction's when
// the chain has none), is the 9; the a leaves its list. Only where the classifier put the a first: a
// 9 that the rules before made an a by its shape or place (before b or c) stays one.
void nineNotAByHeight(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'a' || call.initialCodes[q] != 'a' || s.firstStroke < 0 || rankOf(s, '9', 2) < 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full == 0 || !(25 * height(call.boxes[q]) > 23 * full)) continue;
    decide(call, q, '9', {'a'});
  }
}

// A script is written smaller than the symbol that carries it. The exponential's e, a small letter
// of the x-height, carries the variable as its exponent (e^{x}, e^{-x}): a capital of a same-shape
// pair there stands about as high as the e or higher (a script's capital at 0.6 of the digits'
// height and more, the x-height letters at 0.6 to 0.76 of it), the small letter well under it (in
// writers' ink at 0.45 to 0.5 of the e). A letter of such a pair read as the capital, with its small
// letter listed, in a script of e and under 0.7 of its height, is the small letter; the capital
// leaves its list. The case rules above measure a script only against a carrier of full height.
void smallScriptOfE(Call& call, const Chain& chain) {
  const int carrier = chain.parent;
  if (carrier < 0 || call.top(carrier) != 'e') return;  // a chain under e is its script
  const int carrierHeight = height(call.boxes[carrier]);
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code small = listedSmallOfCapital(s);
    if (small == 0 || !(10 * height(call.boxes[q]) < 7 * carrierHeight)) continue;
    decide(call, q, small, {s.codes[0]});
  }
}

// An upright stroke standing alone over a number or a letter, or at an integral's limit, is the 1:
// unit fractions (\frac{1}{2}, \frac{1}{6y^{2}}, \frac{1}{n}, \frac{1}{k^{2}}) and the limit 1 are
// common, the length l alone over a number or a variable or as a limit is rare. A symbol read as l, I
// or a bar, of one stroke, with 1 listed and no script, that is the whole numerator of a fraction
// whose denominator begins with a digit or a letter, or the whole limit of an integral, is the 1;
// the look-alike leaves its list.
void oneAloneOverANumber(Call& call, const Chain& chain) {
  const int p = chain.parent;
  if (chain.count != 1 || p < 0) return;
  const int q = chain.nodes[0];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if (!oneOf(c, {'l', 'I', '|'}) || !singleStroke(s) || !bare(call, q) || rankOf(s, '1', HMC_SEG_CANDIDATES) < 0) return;
  const HMC_TREE_NODE& n = call.nodes[p];
  // A fraction's denominator holds the symbol itself first.
  const bool overNumber = call.top(p) == '-' && n.lower >= 0 && isDigit(call.top(n.lower));
  const bool overLetter = call.top(p) == '-' && n.upper == chain.head && n.lower >= 0 && isLetter(call.top(n.lower));
  const bool limit = call.top(p) == kIntegral && (n.upper == chain.head || n.lower == chain.head);
  if (overNumber || overLetter || limit) decide(call, q, '1', {c});
}

// A symbol read as the capital X, which its chain's full-height symbols do not make a capital (none,
// or under 0.92 of them), takes the small case when a small letter of the x-height stands elsewhere
// in the formula about as high as it is (within a fifth, as aboutAsHigh reckons it): written
// capitals stand half as high again as the small letters beside them. The capital leaves its list.
// Only the X: the other capitals of that shape keep the rules that weigh them against the small
// letters of their chain.
void smallLikeItsLetters(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'X' || s.firstStroke < 0 || rankOf(s, 'x', HMC_SEG_CANDIDATES) < 0) continue;
    const int h = height(call.boxes[q]), full = fullHeight(call, chain, k);
    if (full > 0 && 25 * h > 23 * full) continue;
    bool besideSmall = false;
    for (int j = 0; j < call.hyp->symbolCount && !besideSmall; ++j) {
      const Code d = call.top(j);
      besideSmall = j != q && call.symbol(j).firstStroke >= 0 &&
                    (sameShapeSmall(d) || oneOf(d, {'a', 'e', 'm', 'n', 'r'})) && aboutAsHigh(h, height(call.boxes[j]));
    }
    if (!besideSmall) continue;
    decide(call, q, 'x', {'X'});
  }
}

// Whether the second of two strokes is an upright line inside the first one's box, off its edges,
// as the doubling of a C is: under a fifth of the box wide and over half as high (the doublings
// measured stay under 0.15 and over 0.6); a C written in two pieces has two wide arcs, and the cent
// sign's bar runs out of the C.
bool innerUpright(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box) {
  const HMC_STROKE& line = call.ink->strokes[s.lastStroke];
  const HMC_RECT r{line.left, line.right, line.top, line.bottom};
  return 5 * width(r) < width(box) && 2 * height(r) > height(box) && r.left > box.left && r.top > box.top &&
         r.bottom < box.bottom;
}

// Whether both strokes of a two-stroke symbol run over at least 0.8 of its height, as the Z and the
// doubled diagonal of the integers' sign do (measured at 0.97 and more); a Z written with a
// crossbar or in two pieces has a flat stroke.
bool bothTall(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box) {
  for (const int k : {s.firstStroke, s.lastStroke})
    if (!(5 * (call.ink->strokes[k].bottom - call.ink->strokes[k].top + 1) >= 4 * height(box))) return false;
  return true;
}

// The number sets are written as their letter with a doubled stroke: R and N with four strokes, Q
// with three, one more than the plain capital takes. C and Z with two, which a plain C or Z may also
// have: after a set relation or operation (membership, subset, cap, cup), where a set stands (before
// one an element may stand: "Z \in \mathbb{Q}"), or where the strokes show the doubling (a C's
// second stroke an upright line inside it, both strokes of a Z running from its top to its bottom).
// The classifier scores the doubled letter alike with the plain one and may not list the set at all;
// the strokes and the place decide it, and the letter (and the cent sign, a C with a stroke) leaves
// its list.
void numberSetByItsDoubleStroke(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    const int strokes = strokeCount(s);
    const bool afterSetSign = k > 0 && isSetSign(call.top(chain.nodes[k - 1]));
    if (c == 'R' && strokes == 4) {
      decide(call, q, kReals, {'R'});
    } else if (c == 'N' && strokes == 4) {
      decide(call, q, kNaturals, {'N'});
    } else if (c == 'Q' && strokes == 3) {
      decide(call, q, kRationals, {'Q'});
    } else if (oneOf(c, {'C', 'c', kCent}) && strokes == 2 && (afterSetSign || innerUpright(call, s, call.boxes[q]))) {
      decide(call, q, kComplex, {'C', 'c', kCent});
    } else if (c == 'Z' && strokes == 2 && (afterSetSign || bothTall(call, s, call.boxes[q]))) {
      decide(call, q, kIntegers, {'Z', 'z'});
    }
  }
}

// The angle sign and the L are one shape turned about, which the classifier may score alike; the
// pen tells them apart. An L's stroke starts at its stem, on the left; the angle's one stroke starts
// and ends on its right, at the ends of its two arms, whichever way it is drawn (in writers' ink both
// ends lie beyond 0.86 of the width from the left, an L's first point within 0.22 of it). A
// one-stroke symbol read as L with the angle listed whose stroke starts and ends in the right third
// of its box is the angle; the L leaves its list.
void angleNotL(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'L' || !singleStroke(s) || rankOf(s, kAngle, HMC_SEG_CANDIDATES) < 0) continue;
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    const HMC_RECT& b = call.boxes[q];
    const int third = b.left + 2 * width(b) / 3;
    if (!(st.firstX >= third && st.lastX >= third)) continue;
    decide(call, q, kAngle, {'L'});
  }
}

// The v and the nu are one shape to the classifier, which scores them alike; the pen tells them
// apart. A v's first stroke runs down to the vertex in the middle of its box; the nu's left arm is
// upright, so that its first stroke ends at the bottom on the left (in writers' ink within a tenth
// of the width from the left edge, a v's from 0.4 of it). A symbol of two or more strokes read as
// v or V with nu listed whose first stroke ends in the lowest quarter of its box and within its left
// quarter is the nu; the letter leaves its list.
void nuNotV(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!(c == 'v' || c == 'V') || strokeCount(s) < 2 || rankOf(s, kNu, HMC_SEG_CANDIDATES) < 0) continue;
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    const HMC_RECT& b = call.boxes[q];
    if (!(4 * (st.lastY - b.top) >= 3 * height(b) && 4 * (st.lastX - b.left) < width(b))) continue;
    decide(call, q, kNu, {c});
  }
}

// Where the first stroke of a two-stroke letter ends tells eta from n and gamma from y, which the
// classifier scores alike. The first stroke of an n is its left leg and ends on the line; the eta's
// left leg is as short as the n's but its right leg descends, so that the leg ends well above its
// box's bottom (in writers' ink at 0.6 to 0.7 of the height, an n's at 0.9 or lower). A y's first
// stroke is either its short left arm, ending at the fork half-way down, or its long right arm,
// starting on the right; the gamma's first stroke runs from the left down to the bottom of its
// tail (a y's left arm ends at 0.7 of the height at most, the gamma's at the bottom). Each acts only
// where the classifier put the letter first and listed the Greek one, and not where the rules
// before decided the letter from its place (an eta read as n after "ta", a y between x and z).
void greekByTheFirstStroke(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!(c == 'n' || c == 'y') || strokeCount(s) != 2 || call.initialCodes[q] != c) continue;
    const Code greek = c == 'n' ? kEta : kGamma;
    if (rankOf(s, greek, HMC_SEG_CANDIDATES) < 0) continue;
    const Code p1 = k > 0 ? call.top(chain.nodes[k - 1]) : 0, p2 = k > 1 ? call.top(chain.nodes[k - 2]) : 0;
    if ((c == 'n' && p2 == 't' && p1 == 'a') || (c == 'y' && oneOf(p1, {'x', 'X', kTimes}))) continue;
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    const HMC_RECT& b = call.boxes[q];
    const int h = height(b), w = width(b);
    if (!(st.lastY > st.firstY && 4 * (st.firstX - b.left) < w)) continue;  // down from the left
    const int end = st.lastY - b.top;
    const bool greekEnd = c == 'n' ? 10 * end < 8 * h && 3 * (st.lastX - b.left) < w : 20 * end >= 17 * h;
    if (!greekEnd) continue;
    decide(call, q, greek, {c});
  }
}

// A slash divides the operands on its two sides, as a backslash takes one set from another; one
// stroke read as either without an operand on a side (the chain's end, an operator sign, a bracket
// that opens on its right or closes on its left) divides nothing and is the upright 1 when the
// classifier listed 1 or the bar behind it; the slash leaves its list. A backslash, which also
// stands alone for itself, only where a number stands on both sides (as numberSide reckons it).
// Not one that carries a script, nor one half as tall again as the chain's full-height symbols.
// Whether node q (the one before a sign when left, else the one after it) is an operand the sign
// can take on that side: not the chain's end, an operator sign (a fraction bar is an operand), nor a
// bracket that opens on its right or closes on its left.
bool operandBeside(const Call& call, int q, bool left) {
  if (q < 0) return false;
  const Code c = call.top(q);
  if (isOperator(c) && call.nodes[q].lower < 0) return false;
  return left ? !oneOf(c, {'(', '[', '{'}) : !oneOf(c, {')', ']', '}'});
}

void oneNotSlash(Call& call, const Chain& chain) {
  const auto operand = [&call](int q, bool left) { return operandBeside(call, q, left); };
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!(c == '/' || c == '\\') || !singleStroke(s) || !bare(call, q)) continue;
    if (rankOf(s, '1', HMC_SEG_CANDIDATES) < 0 && rankOf(s, '|', HMC_SEG_CANDIDATES) < 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full > 0 && !(2 * height(call.boxes[q]) < 3 * full)) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    if (operand(p, true) && operand(x, false)) continue;
    if (c == '\\' && !(numberSide(call, p, true) && numberSide(call, x, false))) continue;
    decide(call, q, '1', {c});
  }
}

// The perpendicular sign relates the operands on its two sides; one without an operand on a side
// (the chain's start or end, an operator sign, a bracket as operandBeside reckons it) relates
// nothing, and is the 1 that the classifier listed behind it: "= 1" ending a formula, "(n + 1)",
// "k = 1" under a sum, the 1 heading "10^{7}". The node rules keep the sign two strokes scored well
// ahead of the 1 (the foot of a written 1 makes it so) and promote the 1 only beside a digit. Not a
// sign standing alone in its chain (a script V^{\perp} names a complement), nor one with a script.
// The sign leaves the list, so that no later reading of it brings it back.
void oneNotPerpendicular(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != kPerpendicular || s.firstStroke < 0 || !bare(call, q) || rankOf(s, '1', HMC_SEG_CANDIDATES) < 0)
      continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    if ((p < 0 && x < 0) || (operandBeside(call, p, true) && operandBeside(call, x, false))) continue;
    decide(call, q, '1', {kPerpendicular});
  }
}

// Whether a two-stroke ring with a bar has its bar aslant: the stroke whose ends lie farther apart in
// height falls over at least half the symbol's height and runs across by at least a fifth of its
// fall. The empty set's bar is a slash (in the template ink it runs across by 0.26 of its fall and
// more), the phi's bar is upright.
bool slantedBar(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box) {
  if (strokeCount(s) != 2) return false;
  int fall = -1, run = 0;
  for (int k = s.firstStroke; k <= s.lastStroke; ++k) {
    const HMC_STROKE& st = call.ink->strokes[k];
    const int dy = std::abs(st.lastY - st.firstY);
    if (dy > fall) {
      fall = dy;
      run = std::abs(st.lastX - st.firstX);
    }
  }
  return 2 * fall >= height(box) && 5 * run >= fall;
}

// The empty set and the capital phi are one shape to the classifier, which scores them alike; the
// bar's slant decides, else the place. A symbol read as phi with the empty set listed within a fifth
// of its score is the empty set when its bar is aslant, wherever it stands; with an upright bar or
// none told apart, where a set stands (after or before an equals sign, a set relation or operation,
// or inside braces), but not with a script, or before an opening bracket (a function's argument).
// Phi leaves its list.
void emptySetWhereASetStands(Call& call, const Chain& chain) {
  const auto setSide = [](Code c) { return c == '=' || c == 0x2260 || c == 0x2216 || isSetSign(c); };
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const int r = rankOf(s, kEmptySet, HMC_SEG_CANDIDATES);
    if (s.codes[0] != kCapitalPhi || s.firstStroke < 0 || r < 0 || !close(s, r, 1.2)) continue;
    if (!slantedBar(call, s, call.boxes[q])) {
      const Code pc = k > 0 ? call.top(chain.nodes[k - 1]) : 0, xc = x >= 0 ? call.top(x) : 0;
      if (!bare(call, q) || xc == '(' || !(setSide(pc) || pc == '{' || setSide(xc) || xc == '}')) continue;
    }
    decide(call, q, kEmptySet, {kCapitalPhi});
  }
}

// The median foot of the symbols of the chain that stand on its line (digits, capitals other than
// Y, small letters without a descender), leaving out position skip; -1 without any.
int lineFoot(const Call& call, const Chain& chain, int skip) {
  int feet[kMaxNodes];
  int found = 0;
  for (int j = 0; j < chain.count; ++j) {
    const Code d = call.top(chain.nodes[j]);
    if (j != skip && standsOnLine(d) && d != 'Y')
      feet[found++] = call.boxes[chain.nodes[j]].bottom;
  }
  if (found == 0) return -1;
  std::nth_element(feet, feet + found / 2, feet + found);
  return feet[found / 2];
}

// The small y hangs below the line that its chain stands on, the capital Y stands on it. A symbol
// read as Y with y listed whose foot lies more than a quarter of its height below the median foot of
// the chain's symbols that stand on the line (digits, capitals other than Y, small letters without a
// descender) is the y; the capital leaves its list.
void smallYBelowTheLine(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'Y' || s.firstStroke < 0 || rankOf(s, 'y', HMC_SEG_CANDIDATES) < 0) continue;
    const int foot = lineFoot(call, chain, k);
    if (foot < 0 || !(4 * (call.boxes[q].bottom - foot) > height(call.boxes[q]))) continue;
    decide(call, q, 'y', {'Y'});
  }
}

// The letter a times sign at node p was read from: its initial code when the search read an x or X
// first, else the x or X listed behind the sign (the small one first); 0 when there is none.
Code letterOfATimesSign(const Call& call, int p) {
  const Code initial = call.initialCodes[p];
  if (initial != kTimes) return initial;
  for (const Code c : {Code{'x'}, Code{'X'}})
    if (rankOf(call.symbol(p), c, HMC_SEG_CANDIDATES) > 0) return c;
  return 0;
}

// Between two fractions, two radicals or a number set and a fraction (\frac{a}{b}\circ\sqrt{c}) no
// neighbour of the ring stands on the line, yet the row does: the middle foot of the chain's symbols
// that stand on it gives the line, and where the chain has no full-height symbol of its own, its
// fractions' parts give the height, as they are written at the row's size. Leaves line as it is
// without any such symbol, and where a neighbour shows that no operand stands on that side (a
// bracket opening before it or closing after it, a bar, a comma): a 0 inside a pair of brackets or
// bars, or an item of a list, is no ring. full is set only where it is still unknown.
void rowMeasuresTheRing(const Call& call, const Chain& chain, int k, int* full, int* line) {
  const int q = chain.nodes[k], x = call.nodes[q].next;
  const Code pc = call.top(chain.nodes[k - 1]), xc = x >= 0 ? call.top(x) : 0;
  if (oneOf(pc, {'(', '[', '{'}) || oneOf(xc, {')', ']', '}'})) return;
  for (const Code c : {pc, xc})
    if (oneOf(c, {'|', kNorm, ','})) return;
  *line = lineFoot(call, chain, k);
  if (*full == 0) *full = partsFullHeight(call, chain);
}

// The ring operator, the digit 0 and the letter o are one shape, which the classifier scores alike;
// size and place tell them apart. The ring of f \circ g is small and floats at the operators' height
// between two operands: less than 0.7 of the chain's full-height symbols high (written rings stay
// below 0.65 of them, a 0 is about as high as the other digits; a point, under a fifth, is no ring)
// and its foot above the line of its neighbours by more than a quarter of its height (a 0 or an o
// stands on the line). Where the chain has no full-height symbol or neither neighbour stands on the
// line as a digit or Latin letter does, its operands measure it: the taller of them and the lower
// of their feet, when they are letters (Greek too) or brackets around it from outside, as in
// (f)\circ(g); a 0 inside a pair of brackets is no ring. A symbol read as 0, o or O with the ring
// listed at the top score, with no script and an operand on each side, that is that small and that
// high is the ring; the look-alikes leave its list, so that no later reading of it brings them back.
// So do the point and the centred dot: over a fifth of the full height it is no speck (see
// ringNotAPoint), and left in the list the dot came back as a product between the two operands.
void ringNotZero(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!oneOf(s.codes[0], {'0', 'o', 'O'}) || s.firstStroke < 0 || !bare(call, q) || x < 0) continue;
    const int ring = rankOf(s, kRing, HMC_SEG_CANDIDATES);
    if (ring < 0 || s.scores[ring] != s.scores[0]) continue;
    // An x before it read as the times sign because the ring looked like a digit is the letter again.
    // The search may have listed the sign first and the letter behind it: the letter listed is taken.
    const Code letterX = letterOfATimesSign(call, p);
    const bool timesFromTheX = call.top(p) == kTimes && oneOf(letterX, {'x', 'X'}) && bare(call, p) &&
                               rankOf(call.symbol(p), letterX, HMC_SEG_CANDIDATES) > 0;
    const Code pc = timesFromTheX ? letterX : call.top(p), xc = call.top(x);
    // A percent sign is a quantity's unit, written as an operand is (50\%\circ x, a\circ\%): no sign.
    const auto sign = [&call](Code c, int i) { return isOperator(c) && c != '%' && call.nodes[i].lower < 0; };
    if (sign(pc, p) || sign(xc, x)) continue;
    // Without a full-height symbol or a neighbour on the line to measure against, the operands
    // beside it stand in: letters, a bracket closing on its left or opening on its right.
    int besideHeight = 0, besideLine = -1;
    for (const int i : {p, x}) {
      const Code c = call.top(i);
      if (!(isLetter(c) || (i == p && oneOf(c, {')', ']'})) || (i == x && oneOf(c, {'(', '['})))) continue;
      besideHeight = std::max(besideHeight, height(call.boxes[i]));
      besideLine = std::max(besideLine, static_cast<int>(call.boxes[i].bottom));
    }
    const int own = fullHeight(call, chain, k), h = height(call.boxes[q]);
    const int onLine = lineOf(call, chain, k, false);
    int full = own > 0 ? own : besideHeight, line = onLine >= 0 ? onLine : besideLine;
    if (line < 0) rowMeasuresTheRing(call, chain, k, &full, &line);
    if (full == 0 || line < 0 || !(10 * h < 7 * full) || !(5 * h > full)) continue;
    if (!(4 * (line - call.boxes[q].bottom) > h)) continue;
    decide(call, q, kRing, {'0', 'o', 'O', '.', kBullet});
    if (timesFromTheX) call.promote(p, letterX);
  }
}

// A point or a centred dot is a speck: in writers' ink under a tenth of the full-height symbols of
// its chain high. A one-stroke symbol between two others read as either, with the ring listed
// anywhere, that stands over a fifth of them high (and under 0.7, as the ring rule above measures)
// is the ring drawn small; the point and the dot leave its list.
void ringNotAPoint(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!oneOf(s.codes[0], {'.', kBullet}) || !singleStroke(s) || !bare(call, q) || call.nodes[q].next < 0) continue;
    if (rankOf(s, kRing, HMC_SEG_CANDIDATES) < 0) continue;
    const int full = fullHeight(call, chain, k), h = height(call.boxes[q]);
    if (full == 0 || !(5 * h > full) || !(10 * h < 7 * full)) continue;
    decide(call, q, kRing, {'.', kBullet});
  }
}

// The converse: the centred dot written as a tiny loop scores as the ring. A ring is written at least
// a fifth of the row's full-height symbols high (see ringNotAPoint); under an eighth of them both
// ways, floating with its middle above the line by over a quarter of that height (at the operators'
// axis, where a decimal point does not stand), a one-stroke symbol read as the ring between two
// others is the centred dot. The line is that of its neighbours, else the row's; the height the
// chain's, else its fractions' parts'. The ring leaves its list.
void dotNotRing(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != kRing || !singleStroke(s) || !bare(call, q) || call.nodes[q].next < 0) continue;
    const int own = fullHeight(call, chain, k), full = own > 0 ? own : partsFullHeight(call, chain);
    const int onLine = lineOf(call, chain, k, false), line = onLine >= 0 ? onLine : lineFoot(call, chain, k);
    const HMC_RECT& b = call.boxes[q];
    if (full == 0 || line < 0 || !(8 * height(b) < full) || !(8 * width(b) < full)) continue;
    if (!(4 * (2 * line - b.top - b.bottom) > 2 * full)) continue;
    decide(call, q, kBullet, {kRing});
  }
}

// The double bar has two meanings: a pair of them around an operand is a norm, one alone between two
// quantities is "parallel". Double bars of the chain (either reading on top, the other listed) pair
// in order, each with the next one when an operand lies between them; both bars of a pair read as the
// norm sign, and "parallel" leaves their lists, so that no later reading of them brings it back. An
// unpaired double bar keeps what the rules before decided.
void normPairs(Call& call, const Chain& chain) {
  int bars[kMaxNodes];
  int count = 0;
  for (int k = 0; k < chain.count; ++k) {
    const HMC_SEG_SYMBOL& s = call.symbol(chain.nodes[k]);
    const Code c = s.codes[0];
    if (s.firstStroke >= 0 && (c == kNorm || c == kParallel) && rankOf(s, c == kNorm ? kParallel : kNorm, HMC_SEG_CANDIDATES) > 0)
      bars[count++] = k;
    else if (c == kNorm || c == kParallel)
      bars[count++] = -1 - k;  // a double bar with one reading: it still takes its place in the pairing
  }
  for (int b = 0; b + 1 < count; ++b) {
    const int i = bars[b] >= 0 ? bars[b] : -1 - bars[b], j = bars[b + 1] >= 0 ? bars[b + 1] : -1 - bars[b + 1];
    if (!operandBetween(call, chain, i, j)) continue;
    for (const int e : {bars[b], bars[b + 1]})
      if (e >= 0) decide(call, chain.nodes[e], kNorm, {kParallel});
    ++b;  // the pair's closing bar
  }
}

// A set's name: a capital, a number set, the empty set.
bool setOperand(Code c) { return isLatinCapital(c) || oneOf(c, {0x2102, 0x2115, 0x211A, 0x211D, 0x2124, 0x2205}); }

// The capital that a symbol read as a same-shape small letter (or a 0 for the O) may be, when its
// list holds it; 0 when none.
Code capitalOf(Code c) { return c == '0' ? 'O' : sameShapeSmall(c) ? static_cast<Code>(c - 0x20) : 0; }
bool smallOfACapital(const Call& call, int q) {
  const Code capital = capitalOf(call.top(q));
  return capital != 0 && rankOf(call.symbol(q), capital, HMC_SEG_CANDIDATES) > 0;
}

// Intersection and union are written about as tall as the sets they join, where the letters n and u
// are small letters: a symbol read as n or u with the cap or cup sign listed, with no script, between
// two sets (a capital or a number set; on the left also a closing, on the right an opening bracket)
// and at least 0.7 of the height of the taller of them, stands where an operator is expected and is
// the sign (written signs misread as the letter stand at 0.62 to 0.86 of that height). Beside a
// number set or the empty set, which no product of letters holds, the place alone decides it, and
// the capital U (the cup's own shape) is the cup there too; a U between two capitals may be a
// matrix of a product and stays. The letter leaves its list, so that no later reading of it brings
// it back.
void capOrCupNotLetter(Call& call, const Chain& chain) {
  const auto namedSet = [](Code c) { return oneOf(c, {0x2102, 0x2115, 0x211A, 0x211D, 0x2124, kEmptySet}); };
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!oneOf(c, {'n', 'u', 'U'}) || s.firstStroke < 0 || !bare(call, q) || x < 0) continue;
    const Code sign = c == 'n' ? kIntersection : kUnion;
    if (rankOf(s, sign, HMC_SEG_CANDIDATES) < 0) continue;
    const Code pc = call.top(p), xc = call.top(x);
    // Beside a number set, the set on the other side may have been read as its small look-alike.
    const int small = namedSet(pc) && bare(call, x) && smallOfACapital(call, x)   ? x
                      : namedSet(xc) && bare(call, p) && smallOfACapital(call, p) ? p
                                                                                   : -1;
    const bool leftSet = setOperand(pc) || oneOf(pc, {')', '}'}) || small == p;
    if (!leftSet || !(setOperand(xc) || oneOf(xc, {'(', '{'}) || small == x)) continue;
    int tallest = 0;
    for (const int i : {p, x})
      if (setOperand(call.top(i)) && height(call.boxes[i]) > tallest) tallest = height(call.boxes[i]);
    const bool besideNamedSet = namedSet(pc) || namedSet(xc);
    const bool asTall = tallest > 0 && 10 * height(call.boxes[q]) >= 7 * tallest;
    if (!besideNamedSet && (c == 'U' || !asTall)) continue;
    decide(call, q, sign, {c});
    if (small >= 0) call.promote(small, capitalOf(call.top(small)));
  }
}

// A small n is as tall as the other small letters, under the request's typical symbol height; the
// intersection sign is written as tall as a capital or taller. A bare one-stroke n with the sign at
// rank 1 or 2, taller than 1.1 typical heights, with neither a letter nor a digit on either side (no
// word or product it could belong to), is the sign. The letter leaves its list.
void capTallerThanALetter(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'n' || !singleStroke(s) || !bare(call, q) || x < 0 || rankOf(s, kIntersection, 2) < 0) continue;
    const Code pc = call.top(p), xc = call.top(x);
    if (isLetter(pc) || isDigit(pc) || isLetter(xc) || isDigit(xc)) continue;
    if (10 * height(call.boxes[q]) <= 11 * call.H) continue;
    decide(call, q, kIntersection, {'n'});
  }
}

// The letter o and the digit 0 are one shape, which the classifier scores alike. A symbol read as
// "O" or "o" with "0" among its first three candidates at a score within a fifth of the top one is
// the digit where a number stands: before it an operator sign, a digit or an opening bracket, after
// it the same, a closing bracket or the chain's end. Inside a number too: after a digit or a
// decimal point that follows one, and before what a number carries after it (a currency sign, the
// product dot: "60 \cdot", "90\yen", "54.0"). A letter beside it or the bracket of O(n) keeps the
// letter, and so does the first place of a chain, where a formula names what it defines ("O = ...").
// So does a script it carries outside a number (M^{2} \times O^{4}): a number takes no index and a
// lone zero is hardly ever raised to a power, as letterNotZero reckons it; after a digit, a decimal
// point or an upright stroke that may be a 1 (10^{3}) it is the digit all the same.
// The letters leave its list, so that no later reading of it brings them back.
void zeroNotO(Call& call, const Chain& chain) {
  const auto after = [](Code c) { return oneOf(c, {'$', 0xA2, 0xA3, 0xA5, 0x20A9, 0x20AC, kBullet}); };
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!(s.codes[0] == 'O' || s.codes[0] == 'o') || s.firstStroke < 0) continue;
    const int zero = rankOf(s, '0', 2);
    if (zero < 0 || !close(s, zero, 1.2)) continue;
    const bool inNumber =
        isDigit(call.top(p)) || (call.top(p) == '.' && k > 1 && isDigit(call.top(chain.nodes[k - 2])));
    const bool left = inNumber || numberSide(call, p, true);
    if (!left || !(numberSide(call, x, false) || (inNumber && after(call.top(x))))) continue;
    const Code pc = call.top(p);
    const bool oneBefore = oneOf(pc, {'l', 'I', '|'}) && rankOf(call.symbol(p), '1', HMC_SEG_CANDIDATES) > 0;
    if (!bare(call, q) && !inNumber && !oneBefore) continue;  // see above
    decide(call, q, '0', {'O', 'o'});
  }
}

// The 0 and the G are near one shape to the classifier (a ring whose end turns in), which may put the
// G first. Where a value ends a chain after an equals sign ("= 0", the sum's "i = 0"), or after the
// arrow of a script ("x \to 0" under a limit), or stands alone as an integral's limit, a lone capital
// G is hardly ever written and the 0 is common. A bare symbol read as G with 0 listed in such a place
// is the 0; the G leaves its list.
void zeroNotG(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'G' || s.firstStroke < 0 || !bare(call, q) || call.nodes[q].next >= 0 ||
        rankOf(s, '0', HMC_SEG_CANDIDATES) < 0)
      continue;
    const Code pc = k > 0 ? call.top(chain.nodes[k - 1]) : 0;
    const int p = chain.parent;
    const bool limit = chain.count == 1 && p >= 0 && call.top(p) == kIntegral;
    if (!(limit || pc == '=' || (pc == 0x2192 && p >= 0))) continue;
    decide(call, q, '0', {'G'});
  }
}

// A written 1 with its flag and foot can come out of the classifier as a d, the upright stroke with
// something at its side, and then with the 1 right behind it; a written d has its bowl, which puts
// other round shapes (a, the partial sign, 0) behind it. The value that ends a formula after its
// equals sign ("\frac{\sin x}{x} = 1", "\sin^{2}x + \cos^{2}x = 1") is a number far more often
// than a lone d. A bare symbol read as d with 1 as its second candidate, ending its chain right
// after an equals sign, is the 1; the d leaves its list.
void oneEndingAnEquation(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'd' || s.firstStroke < 0 || !bare(call, q) || call.nodes[q].next >= 0 ||
        s.candidateCount < 2 || s.codes[1] != '1')
      continue;
    if (call.top(chain.nodes[k - 1]) != '=') continue;
    decide(call, q, '1', {'d'});
  }
}

// The other way round: a lone zero (no digit or decimal point before it, so no place inside a
// number, nor an upright stroke that may be the 1 of 10^{3}) that carries a script, or that stands
// bare right before a Latin letter, is the letter o. A number takes no index and a zero is hardly
// ever raised to a power, and a zero written before a variable makes no product worth writing
// (ox^{3} + ...). With the o listed at rank 1 or 2 close to the 0 (the classifier's one shape), the o
// is taken, its case then set by its height as any letter's is; the zero leaves the list, so that no
// later reading of it brings it back.
void letterNotZero(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k], x = call.nodes[q].next;
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '0' || s.firstStroke < 0) continue;
    const int o = rankOf(s, 'o', 2);
    if (o < 0 || !close(s, o, 1.2)) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1;
    const Code pc = p >= 0 ? call.top(p) : 0;
    if (isDigit(pc) || pc == '.') continue;
    if (oneOf(pc, {'l', 'I', '|'}) && rankOf(call.symbol(p), '1', HMC_SEG_CANDIDATES) > 0) continue;
    if (bare(call, q) && !(x >= 0 && hmcIsLatinLetter(call.top(x)))) continue;
    decide(call, q, 'o', {'0'});
    caseFromHeight(call, chain, k);
  }
}

// A plain upright stroke read as the letter l or I, with "1" among its candidates, is the digit where
// only a number can stand: after an operator sign or an opening bracket, and before an operator sign,
// a digit, a closing bracket or the chain's end ("n+1"), or between two digits ("317": no letter
// stands inside a number), or after a digit it is about as high as (within a fifth both ways) and
// before the same places ("91 \leq", "21" at the end: the number goes on; measured, a 1 after a digit
// is 0.87 to 1.11 of its height). After a digit it stays a letter otherwise (2l with the l taller
// than the 2), before a letter too (lw), and so at the first place of a chain, where a formula names
// what it defines. The letters leave its list, so that no later reading of it brings them back.
void oneNotL(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!(s.codes[0] == 'l' || s.codes[0] == 'I') || !singleStroke(s) || !bare(call, q)) continue;
    if (rankOf(s, '1', HMC_SEG_CANDIDATES) < 0) continue;
    const bool afterDigit = isDigit(call.top(p));
    const bool betweenDigits = afterDigit && x >= 0 && isDigit(call.top(x));
    const bool numberGoesOn = afterDigit && aboutAsHigh(height(call.boxes[q]), height(call.boxes[p]));
    if (!betweenDigits && (!(numberGoesOn || (!afterDigit && numberSide(call, p, true))) || !numberSide(call, x, false)))
      continue;
    decide(call, q, '1', {'l', 'I'});
  }
}

// The head of a chain that stands where a formula names what it defines: one stroke, no script,
// before an equals sign whose other side holds a letter; -1 when the chain has none.
int definedHead(const Call& call, const Chain& chain) {
  if (chain.count < 3) return -1;
  const int q = chain.nodes[0];
  if (!singleStroke(call.symbol(q)) || !bare(call, q) || call.top(chain.nodes[1]) != '=') return -1;
  bool letter = false;
  for (int k = 2; k < chain.count && !letter; ++k) letter = isLetter(call.top(chain.nodes[k]));
  return letter ? q : -1;
}

// A formula names what it defines first: an upright stroke read as the 1 at the head of a chain,
// before an equals sign whose other side holds a letter ("l = 2\pi r"), is the letter l or I that the
// classifier listed behind it (the first of them); a number alone does not stand before "=" to be
// defined. Only a 1 the classifier read itself: a 1 the rules before made of a bar by its place
// keeps their decision. The 1 leaves its list.
void letterNotOneDefined(Call& call, const Chain& chain) {
  const int q = definedHead(call, chain);
  if (q < 0) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != '1' || call.initialCodes[q] != '1') return;
  const int l = rankOf(s, 'l', HMC_SEG_CANDIDATES), capitalI = rankOf(s, 'I', HMC_SEG_CANDIDATES);
  if (l < 0 && capitalI < 0) return;
  decide(call, q, l >= 0 && (capitalI < 0 || l < capitalI) ? 'l' : 'I', {'1'});
}

// The same place for an upright stroke read as the bar, a slash or a backslash: nothing stands on
// its left to fence or divide, and the rules after would make it the 1 by its place. Where the
// classifier listed the letter l or I ahead of the 1 (or no 1 at all), the stroke is a letter: the
// l where listed, one upright stroke being the l's whole shape (writers' l = 2\pi r came back as the
// bar with the I listed ahead of the l about as often as behind it), else the I; the bar or slash
// and the 1 leave its list. A 1 listed ahead of both keeps those rules' decision, and so does a
// chain with another stroke read as it (1 = 1 + x: the two are read alike).
void letterNotBarDefined(Call& call, const Chain& chain) {
  const int q = definedHead(call, chain);
  if (q < 0) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if (!oneOf(c, {'|', '/', '\\'})) return;
  const int l = rankOf(s, 'l', HMC_SEG_CANDIDATES), capitalI = rankOf(s, 'I', HMC_SEG_CANDIDATES);
  const int one = rankOf(s, '1', HMC_SEG_CANDIDATES);
  const int letter = l < 0 ? capitalI : capitalI < 0 ? l : std::min(l, capitalI);
  if (letter < 0 || (one >= 0 && one < letter)) return;
  for (int k = 1; k < chain.count; ++k)
    if (call.top(chain.nodes[k]) == c) return;  // read alike with another stroke of the chain: decided alike
  decide(call, q, l >= 0 ? 'l' : 'I', {c, '1'});
}

// A written 1 is narrow: in writers' ink its box is under 0.9 of its height wide, flag and foot
// included. A symbol read as "1" that is as wide is another shape that the classifier scores alike
// (an a, a 2, the perpendicular sign): "1" leaves its list and the next candidate comes up. Not
// beside a digit, nor where the list holds a flat arc or the intersection sign: there the rules
// before read wide shapes (those two, the perpendicular sign beside a digit) as a 1 by their place.
void notAOne(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '1' || s.firstStroke < 0 || s.candidateCount < 2) continue;
    const int x = call.nodes[q].next;
    const bool besideDigit = (k > 0 && isDigit(call.top(chain.nodes[k - 1]))) || (x >= 0 && isDigit(call.top(x)));
    if (besideDigit || rankOf(s, kArc, HMC_SEG_CANDIDATES) > 0 || rankOf(s, kIntersection, HMC_SEG_CANDIDATES) > 0)
      continue;
    if (!(10 * width(call.boxes[q]) >= 9 * height(call.boxes[q]))) continue;
    while (s.candidateCount > 1 && (s.codes[0] == '1' || rankOf(s, '1', HMC_SEG_CANDIDATES) > 0)) hmcDelete('1', &s);
    call.nodes[q].code = static_cast<int16_t>(s.codes[0]);
  }
}

// The upper and lower strokes of a two-stroke symbol read as "=" with the approximately-equal sign
// 0x2243 listed; false for any other symbol.
bool equalsBarsWithSimeqListed(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_STROKE** upper,
                               const HMC_STROKE** lower) {
  if (s.codes[0] != '=' || strokeCount(s) != 2 || rankOf(s, 0x2243, HMC_SEG_CANDIDATES) < 0) return false;
  const HMC_STROKE &a = call.ink->strokes[s.firstStroke], &b = call.ink->strokes[s.lastStroke];
  *upper = a.meanY <= b.meanY ? &a : &b;
  *lower = a.meanY <= b.meanY ? &b : &a;
  return true;
}

// The approximately-equal sign 0x2243 is an equals sign whose upper bar is a tilde: the tilde's
// stroke runs up and down over at least half its width (measured, 0.73 to 0.79 of it), a bar of an
// equals sign at most a third (0.34 in the template ink, 0.36 in writers'). A two-stroke symbol
// read as "=" with the sign listed whose upper stroke waves that much and whose lower one does not
// is the sign; "=" leaves its list.
void simeqNotEquals(Call& call, const Chain& chain) {
  const auto waves = [](const HMC_STROKE& st) { return 2 * st.pathY >= st.right - st.left + 1; };
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const HMC_STROKE *upper, *lower;
    if (!equalsBarsWithSimeqListed(call, s, &upper, &lower)) continue;
    if (!waves(*upper) || waves(*lower)) continue;
    decide(call, q, 0x2243, {'='});
  }
}

// Writers' tildes over the bar of the asymptotically-equal sign are often flatter than the half of
// their width the rule above wants: in writers' ink they ran up and down over 0.36 to 0.49 of it,
// the bar under them over at most 0.15, while an equals sign's upper bar stayed within 0.25. A
// two-stroke symbol read as "=" with the sign listed whose upper stroke runs up and down over a third
// of its width or more, the lower one over under a fifth, is the sign; "=" leaves its list. Not in a
// script or a limit (n = 0 under a sum), where bars written that small shake by as much.
void simeqWithAFlatBar(Call& call, const Chain& chain) {
  if (smallChain(call, chain)) return;
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const HMC_STROKE *upper, *lower;
    if (!equalsBarsWithSimeqListed(call, s, &upper, &lower)) continue;
    const int upperWidth = upper->right - upper->left + 1, lowerWidth = lower->right - lower->left + 1;
    if (!(3 * upper->pathY >= upperWidth) || !(5 * lower->pathY < lowerWidth)) continue;
    decide(call, q, 0x2243, {'='});
  }
}

// The approximately-equal sign 0x2248 is an equals sign both of whose bars are tildes. Writers'
// tildes there run up and down over 0.30 to 0.47 of their width, the bars of an "=" mostly under a
// fifth of it and hardly ever over a quarter for both. A two-stroke symbol read as "=" with the sign
// listed whose two strokes both run up and down over more than 0.28 of their width is the sign; "="
// leaves its list. Not in a script or a limit (n = 0 under a product): bars written that small
// shake by as much.
void approxNotEquals(Call& call, const Chain& chain) {
  if (smallChain(call, chain)) return;
  const auto waves = [](const HMC_STROKE& st) { return 25 * st.pathY >= 7 * (st.right - st.left + 1); };
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '=' || strokeCount(s) != 2 || rankOf(s, kApprox, HMC_SEG_CANDIDATES) < 0) continue;
    if (!waves(call.ink->strokes[s.firstStroke]) || !waves(call.ink->strokes[s.lastStroke])) continue;
    decide(call, q, kApprox, {'='});
  }
}

// The median height of the chain's other letters of the x-height (no ascender nor descender), with
// a large value when there is none, so that nothing stands above 1.4 times it.
int xHeightOf(const Call& call, const Chain& chain, int skip) {
  int heights[kMaxNodes];
  int found = 0;
  for (int j = 0; j < chain.count; ++j) {
    const Code d = call.top(chain.nodes[j]);
    if (j != skip && isXHeightLetter(d))
      heights[found++] = height(call.boxes[chain.nodes[j]]);
  }
  if (found == 0) return 0x7FFF / 14;
  std::nth_element(heights, heights + found / 2, heights + found);
  return heights[found / 2];
}

// An n stands at the x-height; a symbol read as "n" about as high as its chain's full-height
// symbols (above 0.92 of them, the margin at which caseFromHeight takes a capital) is the letter
// with the ascender, h, where the classifier listed it (writers' bh came back as bn, the h as high
// as the b). In a chain with nothing of full height (h(x) = \sqrt{6}) the chain's other letters of
// the x-height measure it: an h stood at 1.6 to 1.9 times the x of h(x), an n about as high as
// its neighbours, so above 1.4 times their median. Not one whose list has the eta ahead of the h (a tall n with its tail is the eta, as
// the template ink's eta read n showed), nor one beside a capital, where the rules of the cap sign
// measure it (A n B). Not in a script or a limit, whose symbols are all written small. The n leaves
// its list.
void hNotNByHeight(Call& call, const Chain& chain) {
  const int carrier = chain.parent;
  if (carrier >= 0 && call.top(carrier) != '-' &&
      (call.nodes[carrier].upper == chain.head || call.nodes[carrier].lower == chain.head))
    return;  // a script or a limit: written small, measured by the script rules
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'n' || s.firstStroke < 0) continue;
    const int h = rankOf(s, 'h', HMC_SEG_CANDIDATES), eta = rankOf(s, kEta, HMC_SEG_CANDIDATES);
    if (h < 1 || (eta >= 0 && eta < h)) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    if ((p >= 0 && isLatinCapital(call.top(p))) || (x >= 0 && isLatinCapital(call.top(x)))) continue;  // the cap sign's place
    const int full = fullHeight(call, chain, k);
    if (full > 0 ? !(25 * height(call.boxes[q]) > 23 * full) : !(10 * height(call.boxes[q]) > 14 * xHeightOf(call, chain, k)))
      continue;
    decide(call, q, 'h', {'n'});
  }
}

// The head of a chain right before "=", the name that the formula defines; -1 in any other chain.
int definedName(const Call& call, const Chain& chain) {
  return chain.count >= 2 && call.top(chain.nodes[1]) == '=' ? chain.nodes[0] : -1;
}

// "y =" defines a function far more often than a gamma or a capital Y stands as the name a formula
// defines (definedName). A symbol read as the gamma or Y at that place, with y listed, whose foot
// hangs below the line of the chain by more than a tenth of its height, is the y (writers' y there
// hung 0.15 to 0.25 of its height below it, where the rule for a Y anywhere in the chain asks a
// quarter; a capital Y stands on the line); the look-alike leaves its list.
void yDefined(Call& call, const Chain& chain) {
  const int q = definedName(call, chain);
  if (q < 0) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if (!(c == 'Y' || c == kGamma) || s.firstStroke < 0 || rankOf(s, 'y', HMC_SEG_CANDIDATES) < 0) return;
  const int foot = lineFoot(call, chain, 0);
  if (foot < 0 || !(10 * (call.boxes[q].bottom - foot) > height(call.boxes[q]))) return;
  decide(call, q, 'y', {c});
}

// A 9 stands on the line, a q hangs below it by its stem. A symbol of two or more strokes read as q
// (a bowl and a stem written apart, which the single-stroke rule of the chain's end does not weigh)
// with 9 listed at rank 1 or 2, with no script (q^{t}, q_{n}: a letter's place), whose foot lies no more than a quarter of its
// height below the line of its chain (lineFoot; a small y is told from a Y by the same quarter) is
// the 9; the q leaves its list.
void nineOnTheLine(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'q' || strokeCount(s) < 2 || !bare(call, q) || rankOf(s, '9', 2) < 1) continue;
    const int foot = lineFoot(call, chain, k);
    if (foot < 0 || 4 * (call.boxes[q].bottom - foot) > height(call.boxes[q])) continue;
    decide(call, q, '9', {'q'});
  }
}

// Between the bands of caseFromHeight (0.8 to 0.92 of the chain's full-height symbols), where it
// asks 1.35 times the chain's other letters of the x-height for a capital, those letters tell the
// case of the name a formula defines (the head of its chain right before "=") with less: a letter of
// a same-shape pair there above 1.25 times their median height is the capital, where the classifier
// listed it (C = 2\pi r with the C at 0.81 of the 2 and 1.33 times the r). Not elsewhere in the
// chain, where a small x carrying its exponent stands as high. The small letter leaves its list.
void capitalDefinedAboveTheXHeight(Call& call, const Chain& chain) {
  const int q = definedName(call, chain);
  if (q < 0) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if ((!sameShapeCapital(c) && !sameShapeSmall(c)) || s.firstStroke < 0) return;
  const Code capital = static_cast<Code>(c & ~0x20), small = static_cast<Code>(c | 0x20);
  if (rankOf(s, capital, HMC_SEG_CANDIDATES) < 0) return;
  const int full = fullHeight(call, chain, 0), h = height(call.boxes[q]);
  if (full == 0 || 5 * h < 4 * full || 25 * h > 23 * full) return;  // decided by caseFromHeight
  if (4 * h > 5 * xHeightOf(call, chain, 0)) decide(call, q, capital, {small});
}

// The tau is a small letter, the T a capital of the same shape to the classifier. A symbol the
// classifier itself read as T, with tau listed, under 0.8 of its chain's full-height symbols high
// (the same-shape case rule's small threshold; capital T measured at 0.87 of them and more) is the
// tau; T leaves its list. A T that the size pass made of a tau beside capitals keeps that decision.
void tauNotT(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'T' || call.initialCodes[q] != 'T' || s.firstStroke < 0) continue;
    if (rankOf(s, kTau, HMC_SEG_CANDIDATES) < 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full == 0 || !(5 * height(call.boxes[q]) < 4 * full)) continue;
    decide(call, q, kTau, {'T'});
  }
}

// A matrix is named by a capital (A = \left[ ... \right]). The head of a chain before "=", with a
// matrix of the hypothesis right of that sign and no small letter elsewhere in the chain, takes the
// capital where its list holds it: the I for an upright stroke read l, 1 or the bar, and the capital
// of a same-shape small letter where the chain has no full-height symbol to measure it against.
void matrixNamedByACapital(Call& call, const Chain& chain) {
  if (chain.count < 2 || call.top(chain.nodes[1]) != '=' || !bare(call, chain.nodes[0])) return;
  const int q = chain.nodes[0], equals = chain.nodes[1];
  bool matrix = false;
  for (int i = 0; i < call.hyp->symbolCount && !matrix; ++i)
    matrix = call.hyp->symbols[i].matrixId >= 0 && call.boxes[i].left > call.boxes[equals].right;
  for (int k = 2; k < chain.count && matrix; ++k) {
    const Code d = call.top(chain.nodes[k]);
    matrix = !isSmallLetter(d) && !sameShapeSmall(d);
  }
  const Code c = call.top(q);
  const bool unmeasured = sameShapeSmall(c) && fullHeight(call, chain, 0) == 0;
  const Code capital = oneOf(c, {'l', '1', '|'}) ? 'I' : unmeasured ? static_cast<Code>(c - 0x20) : 0;
  if (matrix && capital != 0 && rankOf(call.symbol(q), capital, HMC_SEG_CANDIDATES) > 0) decide(call, q, capital, {c});
}

// An accent over a row is read as a bar when the classifier prefers the flat reading, yet a bar is
// drawn flat: the arc and the arrow rise well above their ends (the arc's bulge, the arrow's head),
// where a written overline stays under a tenth of the typical symbol height. A bar with only a row
// below it that is at least that high becomes the arc when it is one stroke and the right arrow when
// it is two (shaft and head), where the list holds that reading.
void accentNotBarByHeight(Call& call, const Chain& chain) {
  if (chain.parent < 0) return;
  const int a = chain.parent;
  const HMC_TREE_NODE& accent = call.nodes[a];
  if (call.top(a) != '-' || accent.upper >= 0) return;
  const HMC_SEG_SYMBOL& s = call.symbol(a);
  const HMC_RECT& b = call.boxes[a];
  if (s.firstStroke < 0 || 10 * (b.bottom - b.top + 1) < call.H) return;
  const int strokes = s.lastStroke - s.firstStroke + 1;
  const Code accentCode = strokes == 1 ? kArc : strokes == 2 ? Code{0x2192} : 0;
  if (accentCode != 0 && rankOf(s, accentCode, HMC_SEG_CANDIDATES) > 0) decide(call, a, accentCode, {});
}

// Points are named by capitals: the two ends of a segment, ray or arc (\overline{AB},
// \overrightarrow{PQ}, \wideparen{CD}: a chain of exactly two symbols under a bar, an arrow or an
// arc) and the three points of an angle (\angle ABC: the three symbols after the angle sign, no letter
// after them). Where all of them are bare letters and one is read as a capital, each small Latin
// letter among them with its capital listed takes the capital, and the small letter leaves its list.
// Without a capital among them (\overline{zw}) nothing says they are points, and the heights decide
// as elsewhere.
void capitalPoints(Call& call, const int* points, int count) {
  bool capital = false;
  for (int j = 0; j < count; ++j) {
    const int q = points[j];
    if (!bare(call, q) || !isLetter(call.top(q))) return;
    capital = capital || isLatinCapital(call.top(q));
  }
  if (!capital) return;
  for (int j = 0; j < count; ++j) {
    const int q = points[j];
    const Code c = call.top(q), cap = static_cast<Code>(c - 0x20);
    if (c >= 'a' && c <= 'z' && rankOf(call.symbol(q), cap, HMC_SEG_CANDIDATES) > 0) decide(call, q, cap, {c});
  }
}

// A letter that may name a point where pointsNamedByCapitals looks for points: one of the two
// symbols of a chain under a bar, an arrow or an arc, or one of the three after an angle sign with
// no letter after them. Points are written at one size no more than letters are (the S of
// \angle MSH stood under 0.8 of the M beside it, yet above the H), so a small reading by height
// there keeps the capital listed: a capital among the points still names them all, and without one
// the small reading stands.
bool mayNameAPoint(const Call& call, const Chain& chain, int k) {
  if (chain.parent >= 0 && chain.count == 2) {
    const HMC_TREE_NODE& accent = call.nodes[chain.parent];
    if (oneOf(static_cast<Code>(accent.code), {'-', 0x2190, 0x2192, kArc}) && accent.lower == chain.head &&
        accent.upper < 0)
      return true;
  }
  for (int a = k > 3 ? k - 3 : 0; a < k; ++a) {
    if (call.top(chain.nodes[a]) != kAngle || a + 3 >= chain.count) continue;
    if (a + 4 < chain.count && isLetter(call.top(chain.nodes[a + 4]))) continue;
    return true;
  }
  return false;
}

void pointsNamedByCapitals(Call& call, const Chain& chain) {
  if (chain.parent >= 0 && chain.count == 2) {
    const HMC_TREE_NODE& accent = call.nodes[chain.parent];
    if (oneOf(static_cast<Code>(accent.code), {'-', 0x2190, 0x2192, kArc}) && accent.lower == chain.head &&
        accent.upper < 0) {
      const int points[2] = {chain.nodes[0], chain.nodes[1]};
      capitalPoints(call, points, 2);
    }
  }
  for (int k = 0; k + 3 < chain.count; ++k) {
    if (call.top(chain.nodes[k]) != kAngle) continue;
    if (k + 4 < chain.count && isLetter(call.top(chain.nodes[k + 4]))) continue;
    const int points[3] = {chain.nodes[k + 1], chain.nodes[k + 2], chain.nodes[k + 3]};
    capitalPoints(call, points, 3);
  }
}

// An angle named by three points (\angle ABC) names them with capitals. After the angle sign, a
// run of exactly three bare symbols that may each be a point (a letter, or an upright stroke or a 0
// with the I or the O listed) takes the I for a stroke read l, 1 or the bar and the O for a 0, where
// its list holds it. A lone letter after the angle sign (\angle x, a measure) stays as read. The
// case of same-shape letters stays with the size pass, which decides it by their heights, and with
// the rule above, where a capital among the points names them all.
void angleNamesItsPoints(Call& call, const Chain& chain) {
  const auto capital = [](Code c) -> Code { return oneOf(c, {'l', '1', '|'}) ? 'I' : c == '0' ? 'O' : 0; };
  for (int k = 0; k + 3 < chain.count; ++k) {
    if (call.top(chain.nodes[k]) != kAngle) continue;
    int points[3];
    bool named = true;
    for (int j = 0; j < 3 && named; ++j) {
      const int q = chain.nodes[k + 1 + j];
      const Code c = call.top(q), cap = capital(c);
      named = bare(call, q) && (isLetter(c) || (cap != 0 && rankOf(call.symbol(q), cap, HMC_SEG_CANDIDATES) > 0));
      points[j] = q;
    }
    const int after = k + 4 < chain.count ? chain.nodes[k + 4] : -1;
    if (!named || (after >= 0 && isLetter(call.top(after)))) continue;
    for (const int q : points) {
      const Code cap = capital(call.top(q));
      if (cap != 0 && rankOf(call.symbol(q), cap, HMC_SEG_CANDIDATES) > 0) decide(call, q, cap, {call.top(q)});
    }
  }
}

void sizePass(Call& call, Chain& chain) {
  const Stats st = chainStats(call, chain);
  int aHeight = 0;
  for (int k = 0; k < chain.count && aHeight == 0; ++k)
    if (call.top(chain.nodes[k]) == 'a') aHeight = height(call.boxes[chain.nodes[k]]);
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    const int h = height(call.boxes[q]);
    const Code prev = k > 0 ? call.top(chain.nodes[k - 1]) : 0;
    const int next = call.nodes[q].next;
    const Code nextCode = next >= 0 ? call.top(next) : 0;
    if (c == 'c' && st.ab > 0 && 1.5 * h > Stats::mean(st.abHeight, st.ab) && prev != 'a' && prev != 'b' &&
        nextCode != 'd' && nextCode != 'a') {
      call.promote(q, 'C');
    } else if (c == 'x' && st.dep > 0 && 1.2 * h > Stats::mean(st.depHeight, st.dep) && hasCandidate(s, 'X', 1, 2)) {
      call.promote(q, 'X');
    } else if (c == 'C' && aHeight > 0 && h < 1.2 * aHeight && bare(call, q)) {
      call.promote(q, 'c');
    } else if (c == kProduct && candidate(s, 1) == kPi && strokeCount(s) <= 3 && h < 1.5 * call.H && bare(call, q)) {
      call.promote(q, kPi);
    } else if (c == kTau && candidate(s, 1) == 'T' && st.capitals > 0) {
      call.promote(q, 'T');
    } else if (chain.count == 2 && c == '|' && hasCandidate(s, '1', 1, 2)) {
      call.promote(q, '1');
    } else if (smallOrCapital(call, chain, k)) {
    } else if (k > 0 && afterIntegral(call, chain, k)) {
      // A d written taller than its neighbour, or an x, in the variable of an integral.
      const HMC_RECT& before = call.boxes[chain.nodes[k - 1]];
      if (c != 'd' && rankOf(s, 'd', HMC_SEG_CANDIDATES) > 0 && 4 * (before.top - call.boxes[q].top) >= h)
        call.promote(q, 'd');
      else if (c == 'X' && rankOf(s, 'x', 2) > 0)
        call.promote(q, 'x');
      else
        caseFromHeight(call, chain, k);
    } else {
      caseFromHeight(call, chain, k);
    }
    xLookAlikes(call, chain, k);
  }
}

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

// Whether the symbol after a fraction bar or a radical belongs under it by its box: below the bar
// (its top at most a quarter of its height above the bar), or a closing bracket lying within the
// radical's box for more than 0.8 of its height.
bool belongsUnder(const Call& call, int n, int x) {
  const HMC_RECT& b = call.boxes[n];
  const HMC_RECT& e = call.boxes[x];
  if (call.top(n) == '-') return 4 * (b.bottom - e.top) <= height(e);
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


// The node pass's rows of the added rules, in list order; the first that acts ends the node's turn.
struct NodeRow {
  int group;
  AddedRule id;
  bool (*run)(Call&, Chain&, int);
};
const NodeRow kNodeRows[] = {
#define HMC_NODE_RULE(group, function, decides, pinnedBy) {group, AddedRule::function, function},
#include "hmc_added_rules.def"
};

bool addedNodeRules(int group, Call& call, Chain& chain, int node) {
  for (const NodeRow& row : kNodeRows)
    if (row.group == group && addedRuleOn(row.id) && row.run(call, chain, node)) return true;
  return false;
}

}  // namespace

bool lettersFirstRules(Call& call, Chain& chain, int node) {
  return firstRules(call, chain, node) || addedNodeRules(9, call, chain, node);
}
bool lettersSecondRules(Call& call, Chain& chain, int node) { return secondRules(call, chain, node); }
bool perpendicularRemoved(Call& call, Chain& chain, int node) { return dropPerpendicular(call, chain, node); }
bool lettersLastRules(Call& call, Chain& chain, int node) {
  return lastRules(call, chain, node) || addedNodeRules(15, call, chain, node);
}
void letterSizePass(Call& call, Chain& chain) { sizePass(call, chain); }
// What a plus sign cannot have on its right: no operand comes before a closing bracket (one that
// closes a bracket opened before the sign: a 1 may be listed as a bracket in a script's n + 1) or
// before another sign that joins two operands (an operator sign but the minus, which may open a negative
// operand, and the percent sign, which the formulas also use as a quantity of its own; a relation or
// set relation; a product or composition mark). The chain's end is not taken for such a place: a
// script's chain may end early where its last symbol was linked elsewhere (n + 1 with the 1 lost),
// and the cap and cup signs are written as quantities too.
bool noOperandAfter(const Call& call, int x, bool opened) {
  if (x < 0) return false;
  const Code c = call.top(x);
  if (opened && oneOf(c, {')', ']', '}'})) return true;
  if (oneOf(c, {'*', 0x2218, 0x2219, 0x22C5, 0x221D, 0x2248, 0x2243, 0x2245, 0x2252, 0x2261,
                0x2262, 0x223C, 0x223D, 0x226A, 0x226B, 0x2216}))
    return true;
  if ((c >= 0x2190 && c <= 0x21FF) || (c >= 0x2208 && c <= 0x220C) || (c >= 0x2282 && c <= 0x2289)) return true;
  // A "+" that may be a t itself leaves the pair undecided: either of the two may be the letter.
  if (c == '+' && rankOf(call.symbol(x), 't', 2) > 0) return false;
  return c != '-' && c != '%' && isOperator(c) && call.nodes[x].lower < 0 && call.nodes[x].upper < 0;
}

// The two strokes of a t cross as a plus sign's do, and the classifier scores the two alike; a plus
// sign joins two operands, a letter stands where an operand does. A bare two-stroke symbol read as
// "+" with "t" right behind it (rank 1 or 2: a swap of look-alikes wants the other one close) is the
// t where a plus sign has no operand on one side: right after a function name, which takes an
// argument (\sup t, \arcsin t), or where no operand follows (noOperandAfter: t \subseteq, (t),
// = t + x). Not after a big operator, where the f of \int f(x) is read as "+" as well. The plus
// sign leaves its list.
void tWhereAPlusHasNoOperand(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '+' || strokeCount(s) != 2 || !bare(call, q) || rankOf(s, 't', 2) < 0) continue;
    const Code pc = k > 0 ? call.top(chain.nodes[k - 1]) : 0;
    if (pc == 'd') continue;  // the variable of a differential is left to the rules that read dt whole
    bool opened = false;
    for (int j = 0; j < k && !opened; ++j) opened = oneOf(call.top(chain.nodes[j]), {'(', '[', '{'});
    if (!(isFunctionWord(pc) || noOperandAfter(call, call.nodes[q].next, opened))) continue;
    decide(call, q, 't', {'+'});
  }
}

namespace {

// Signs that join or relate two sets: union, intersection, set difference and the subset family.
bool joinsSets(Code c) { return c == kUnion || c == kIntersection || c == 0x2216 || (c >= 0x2282 && c <= 0x228B); }

// A number is no set: union, intersection, difference and inclusion take a set on both sides, and
// membership a set on its right (on its left for the reversed sign), where sets are named by
// capitals. An upright stroke read as 1, l or the bar, or a ring read as 0 or o, standing there
// alone (no digit or point beside it, as inside a number; no letter on its other side) is the
// capital I or O, when the classifier listed it; a bar only where no other bar of the chain could
// pair with it. Not beside a sign with a number on its other side (2|\cap l for 2hl, its h split
// in two): such a sign joins no sets and is a misread letter. The look-alikes leave the list.
void capitalBesideASetSign(Call& call, const Chain& chain) {
  int bars = 0;
  for (int k = 0; k < chain.count; ++k) bars += call.top(chain.nodes[k]) == '|';
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    const bool upright = oneOf(c, {'1', 'l'}) || (c == '|' && bars == 1);
    const Code capital = upright ? 'I' : oneOf(c, {'0', 'o'}) ? 'O' : 0;
    if (capital == 0 || s.firstStroke < 0 || !bare(call, q) || rankOf(s, capital, HMC_SEG_CANDIDATES) < 0) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    const Code pc = p >= 0 ? call.top(p) : 0, xc = x >= 0 ? call.top(x) : 0;
    if (isDigit(pc) || pc == '.' || isDigit(xc) || xc == '.') continue;
    const bool setBefore = joinsSets(pc) || oneOf(pc, {0x2208, 0x2209});
    const bool setAfter = joinsSets(xc) || oneOf(xc, {0x220B, 0x220C});
    if (!setBefore && !setAfter) continue;
    // A letter on its other side makes the stroke a piece of a longer name (the double stroke of a
    // number set written apart from its letter).
    if ((setBefore && x >= 0 && isLetter(xc)) || (setAfter && p >= 0 && isLetter(pc))) continue;
    const int across = setBefore ? (k >= 2 ? chain.nodes[k - 2] : -1) : call.nodes[x].next;
    if (across >= 0 && isDigit(call.top(across))) continue;
    if (capital == 'I')
      decide(call, q, 'I', {'1', 'l', '|'});
    else
      decide(call, q, 'O', {'0', 'o'});
  }
}

// A digit is written as high as the other digits of its chain, a small o at the height of the small
// letters, sitting on the line. A ring read as 0 outside a number (no digit, point or comma beside
// it, nor an upright stroke before it that may be a 1) and outside a word (no letter beside it,
// which the word and letter rules weigh), standing on the line (its foot within a quarter of its
// height of the line of its neighbours, else of the chain's: a small raised ring is rather the ring
// operator) and under three quarters of the middle height of its chain's other digits (of its
// full-height symbols when it has no digit) is the small o, when the classifier listed it; the 0
// leaves the list.
void smallONotZeroByHeight(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '0' || s.firstStroke < 0 || rankOf(s, 'o', HMC_SEG_CANDIDATES) < 0) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    const Code pc = p >= 0 ? call.top(p) : 0, xc = x >= 0 ? call.top(x) : 0;
    if (isDigit(pc) || isDigit(xc) || oneOf(pc, {'.', ',', 'l', 'I', '|'}) || oneOf(xc, {'.', ','})) continue;
    if (isLetter(pc) || isLetter(xc)) continue;
    // After a comparison a lone 0 is the value compared with (x=0, k=0 under a sum), however small.
    if (oneOf(pc, {'=', '<', '>', 0x2260, 0x2264, 0x2265})) continue;
    const HMC_RECT& b = call.boxes[q];
    const int beside = lineOf(call, chain, k, false);
    const int line = beside >= 0 ? beside : measureChain(call, chain, k).line;
    if (line >= 0 && 4 * (line - b.bottom) > height(b)) continue;
    std::vector<int> digits;
    for (int j = 0; j < chain.count; ++j)
      if (j != k && isDigit(call.top(chain.nodes[j]))) digits.push_back(height(call.boxes[chain.nodes[j]]));
    // Of an even count the lower middle one: a 1 is often written taller than the digits beside it.
    std::sort(digits.begin(), digits.end());
    const int full = digits.empty() ? fullHeight(call, chain, k) : digits[(digits.size() - 1) / 2];
    if (!(4 * height(b) < 3 * full)) continue;  // also without anything to measure against
    decide(call, q, 'o', {'0'});
  }
}

// Whether the upright stroke at position k of the chain stands level with a digit beside it: as high
// as the digit within a fifth both ways, its top and its foot within a fifth of the digit's height
// of the digit's.
bool levelWithADigit(const Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const HMC_RECT& b = call.boxes[q];
  for (const int d : {k > 0 ? static_cast<int>(chain.nodes[k - 1]) : -1, static_cast<int>(call.nodes[q].next)}) {
    if (d < 0 || !isDigit(call.top(d))) continue;
    const HMC_RECT& e = call.boxes[d];
    const int h = height(e);
    if (aboutAsHigh(height(b), h) && 5 * std::abs(b.top - e.top) <= h && 5 * std::abs(b.bottom - e.bottom) <= h)
      return true;
  }
  return false;
}

// The digit 1 is written at its number's height, top and foot level with the digits beside it; a
// bar that fences a value reaches above and below what it fences, and its partner stands beside
// whatever the value ends with. Bars pair as oneNotLoneBar pairs them. An upright stroke read as the
// bar with 1 listed, one stroke and no script, level with a digit beside it (levelWithADigit) is the
// 1 of the number when it has no partner, or when its partner is level with a digit too (191 read
// as |9|); the bar leaves the list.
void oneLevelWithADigit(Call& call, const Chain& chain) {
  int bars[kMaxNodes];
  int count = 0;
  for (int k = 0; k < chain.count; ++k)
    if (call.top(chain.nodes[k]) == '|') bars[count++] = k;
  const auto digitLike = [&](int k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    return singleStroke(s) && bare(call, q) && rankOf(s, '1', HMC_SEG_CANDIDATES) >= 0 && levelWithADigit(call, chain, k);
  };
  for (int b = 0; b < count; ++b) {
    const bool paired = b + 1 < count && operandBetween(call, chain, bars[b], bars[b + 1]);
    const bool ones = digitLike(bars[b]) && (!paired || digitLike(bars[b + 1]));
    if (ones) {
      decide(call, chain.nodes[bars[b]], '1', {'|'});
      if (paired) decide(call, chain.nodes[bars[b + 1]], '1', {'|'});
    }
    if (paired) ++b;  // the pair's closing bar
  }
}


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

// The specified last rule first, then the added rows.
void lastChainRules(Call& call, Chain& chain) {
  qToNine(call, chain);
  for (const ChainRow& row : kChainRows)
    if (addedRuleOn(row.id)) row.run(call, chain);
}
void symbolUnderBarOrRadical(Call& call, Chain& chain) { chainEnd(call, chain); }

}  // namespace hmc_refine
