// Node rules of tree refinement for scripts and limits: small exponents and indices are classified
// without context, so a "2" comes out as "z", an "n" as "h" or eta, a prime as "1" or "/". These
// rules bring the right candidate up from the symbol's own list by its score against the top one, and
// move an exponent that is really a prime or a bar onto the baseline.
#include "hmc_refine_rules.h"

#include <algorithm>
#include <initializer_list>

namespace hmc_refine {

namespace {

using Code = HMC_SYMBOL_CODE;

constexpr Code kSum = 0x2211, kProduct = 0x220F, kIntegral = 0x222B, kContour = 0x222E, kMin = 0x4E12,
               kMax = 0x4E13, kLim = 0x4E19, kRadical = 0x221A, kLog = 0x4E23, kEta = 0x3B7, kPsi = 0x3C8,
               kIntersection = 0x2229, kReversedTilde = 0x223D, kBullet = 0x2219, kLimInf = 0x4E20,
               kLimSup = 0x4E21;

bool takesLimits(Code c) {
  return c == kProduct || c == kSum || c == kIntegral || c == kContour || c == kMin || c == kMax || c == kLim;
}

// The view of one child symbol the rules read.
struct Child {
  const Call& call;
  int i;
  const HMC_SEG_SYMBOL& s() const { return call.symbol(i); }
  Code top() const { return s().codes[0]; }
  Code node() const { return static_cast<Code>(call.nodes[i].code); }
  int count() const { return s().candidateCount; }
  Code at(int k) const { return k < count() ? s().codes[k] : 0; }
  double score(int k) const { return s().scores[k]; }
  // The smallest rank 1 .. count-1 holding c, -1 when none does.
  int rank(Code c, int maxRank = HMC_SEG_CANDIDATES) const {
    for (int k = 1; k < count() && k < HMC_SEG_CANDIDATES && k <= maxRank; ++k)
      if (s().codes[k] == c) return k;
    return -1;
  }
  bool single() const { return singleStroke(s()); }
  bool bare() const { return call.nodes[i].upper < 0 && call.nodes[i].lower < 0; }
  bool alone() const { return bare() && call.nodes[i].next < 0; }
  const HMC_RECT& box() const { return call.boxes[i]; }
  int h() const { return box().bottom - box().top + 1; }
  int w() const { return box().right - box().left + 1; }
};

// A script whose base takes exponents: not a big operator, and a minus only when the script's first
// candidate is not clearly ahead of its second.
bool exponentGuard(Code n, const Child& u, bool allowMinus) {
  if (takesLimits(n)) return false;
  if (n != '-') return true;
  return allowMinus && !(u.score(0) * 1.25 < u.score(1));
}

// Moves the upper child of n onto the baseline right after n, out of the chain queue.
void upperToBaseline(Call& call, int n) {
  const int u = call.nodes[n].upper;
  call.nodes[n].upper = -1;
  call.nodes[u].next = call.nodes[n].next;
  call.nodes[n].next = static_cast<int16_t>(u);
  call.dropHead(u);
}

// A plus sign whose box ends where its one stroke ends: a "2" written with a flat tail.
bool flatTailPlus(const Call& call, int i) {
  const HMC_SEG_SYMBOL& s = call.symbol(i);
  return s.codes[0] == '+' && s.firstStroke >= 0 && call.boxes[i].right == call.ink->strokes[s.firstStroke].lastX;
}

// The exponent looks like a two: "z", "2", "~", gamma, such a plus, or "2" among its candidates 1 .. 8.
bool twoLike(const Call& call, int i, bool withZ) {
  const Child c{call, i};
  const Code t = c.top();
  return (withZ && (t == 'Z' || t == 'z')) || t == '2' || t == '~' || t == 0x3B3 || flatTailPlus(call, i) ||
         c.rank('2', 8) > 0;
}

bool sameLetterGroup(Code a, Code b) {
  return (a >= 'a' && a <= 'd' && b >= 'a' && b <= 'd') || (a >= 'x' && a <= 'z' && b >= 'x' && b <= 'z');
}

// The exponent of y when y is another letter of n's group ("a" .. "d" or "x" .. "z"), else -1.
int likeLetterExponent(const Call& call, int n, int y) {
  const Code N = static_cast<Code>(call.nodes[n].code);
  if (y < 0 || call.nodes[y].code == N || !sameLetterGroup(N, static_cast<Code>(call.nodes[y].code))) return -1;
  return call.nodes[y].upper;
}

// 3. The exponent of n and the exponent of a like letter two places on (or next to it) are both twos.
bool pairedExponents(Call& call, int n) {
  const int ui = call.nodes[n].upper;
  const Child u{call, ui};
  if (!twoLike(call, ui, true) || !u.single() || !u.alone()) return false;
  auto pairWith = [&](int y) {
    const int vi = likeLetterExponent(call, n, y);
    if (vi < 0) return false;
    const Child v{call, vi};
    if (!(v.single() || v.top() == '2') || !twoLike(call, vi, true)) return false;
    bool acted = false;
    if (u.top() != '2') acted = call.promote(ui, '2');
    if (v.top() != '2') acted = call.promote(vi, '2') || acted;
    return acted;
  };
  const int x = call.nodes[n].next;
  if (x < 0) return false;
  if (pairWith(call.nodes[x].next)) return true;
  const Code t = u.top();
  return t != 'Z' && t != 'z' && t != '2' && u.rank('2', 8) > 0 && pairWith(x);
}

// 4. An exponent x (or read as "X" or the times sign) paired with the exponent of a like letter.
bool pairedExponentsX(Call& call, int n) {
  const int ui = call.nodes[n].upper;
  const Child u{call, ui};
  const Code t = u.top();
  if (!(t == 'x' || t == 'X' || t == 0xD7 || u.at(1) == 'x' || u.at(2) == 'x') || !u.alone()) return false;
  auto pairWith = [&](int y) {
    const int vi = likeLetterExponent(call, n, y);
    if (vi < 0) return false;
    const Child v{call, vi};
    if ((v.top() == 'y' || v.top() == 'x') && t != 'x') return call.promote(ui, 'x');
    if (t == 'x' && (v.top() == 'X' || v.top() == 0xD7 || v.at(1) == 'x' || v.at(2) == 'x')) return call.promote(vi, 'x');
    return false;
  };
  const int x = call.nodes[n].next;
  return x >= 0 && (pairWith(call.nodes[x].next) || pairWith(x));
}

}  // namespace

bool upperChildRules(Call& call, Chain&, int n) {
  const int ui = call.nodes[n].upper;
  if (ui < 0) return false;
  const Child u{call, ui};
  const Code N = static_cast<Code>(call.nodes[n].code);
  const double s0 = u.score(0);
  // 1. An exponent "z" that is a two.
  if (u.count() > 2 && (u.top() == 'Z' || u.top() == 'z') && u.single() && u.alone() && exponentGuard(N, u, true) &&
      (u.at(1) == '2' ||
       (u.at(2) == '2' && (1.6 * s0 > u.score(2) || (u.at(1) == 'z' && u.score(2) < 1.6 * u.score(1))))))
    return call.promote(ui, '2');
  // 2. A two close behind by score.
  if (u.count() > 2 && u.single() && u.alone() && exponentGuard(N, u, false)) {
    if ((u.at(1) == '2' && 1.3 * s0 > u.score(1)) || (u.at(2) == '2' && 1.4 * s0 > u.score(2)) ||
        (u.at(3) == '2' && 1.3 * s0 > u.score(1)) || (u.at(4) == '2' && 1.3 * s0 > u.score(1)))
      return call.promote(ui, '2');
    const int k = u.rank('2');
    if (u.top() != '2' && u.top() != 'n' && !isDigit(u.top()) && k > 0 && 1.4 * s0 > u.score(k))
      return call.promote(ui, '2');
  }
  // 3. Paired exponents: a + b squared, where one exponent came out as "z" and the other as "2".
  if (pairedExponents(call, n)) return true;
  // 4. Paired exponents x.
  if (pairedExponentsX(call, n)) return true;
  // 5. An exponent n read as eta, "h", "M" or the intersection sign.
  {
    const Code t = u.top();
    const bool lookalike = t == kEta || t == kReversedTilde || t == 'M' || t == 'h' || t == kIntersection ||
                           (!isDigit(t) && u.at(1) == 'n' && 1.1 * s0 > u.score(1));
    const int k = u.rank('n', 4);
    if (lookalike && t != 'n' && k > 0 && 1.6 * s0 > u.score(k) && u.single() && u.alone() &&
        exponentGuard(N, u, true))
      return call.promote(ui, 'n');
  }
  // 6. A capital K as exponent is a small one.
  if (u.top() == 'K' && u.at(1) == 'k' && u.bare() && N != '-') return call.promote(ui, 'k');
  // 7. An exponent one: a thin upright stroke.
  if (u.alone()) {
    const Code c = u.node();
    const bool thinCode = c == '!' || c == '(' || c == ')' || c == ',' || c == '-' || c == '.' || c == '/' ||
                          c == 'I' || c == '[' || c == '\\' || c == ']' || c == '{' || c == '|' || c == '}' ||
                          c == '~' || c == kBullet;
    const int k4 = u.rank('1', 4);
    const bool likelyOne = u.top() != '1' && !isDigit(u.top()) && k4 > 0 && u.single() && 1.6 * s0 > u.score(k4);
    const int h1 = u.box().bottom - u.box().top;
    if ((thinCode || likelyOne) && call.H < 3 * h1 + 3 && h1 >= 2 * u.w()) return call.promote(ui, '1');
    const int k3 = u.rank('1', 3);
    if (u.top() != '1' && u.top() != '2' && k3 > 0 && u.single() && call.H < 3 * u.h() && 1.3 * s0 > u.score(k3))
      return call.promote(ui, '1');
  }
  return false;
}

// A prime written above the baseline, in a chain that already has one, read as "/" or ",".
bool primeAboveBaseline(Call& call, Chain& chain, int n) {
  const int ui = call.nodes[n].upper;
  if (ui < 0 || chain.count == 0 || !isLetter(call.top(n))) return false;
  bool primed = false;
  for (int k = 0; k < chain.count && !primed; ++k) primed = chain.codes[k] == '\'';
  const Child u{call, ui};
  const HMC_RECT& b = call.boxes[n];
  if (!primed || !u.alone() || (u.top() != '/' && u.top() != ',') || u.h() >= b.bottom - b.top + 1 ||
      u.box().bottom >= (b.top + b.bottom) / 2)
    return false;
  if (!call.promote(ui, '\'')) return false;
  upperToBaseline(call, n);
  return true;
}

bool lowerChildRules(Call& call, Chain&, int n) {
  const int di = call.nodes[n].lower;
  if (di < 0) return false;
  const Child d{call, di};
  const Code N = static_cast<Code>(call.nodes[n].code), t = d.top();
  const double s0 = d.score(0);
  const int next = call.nodes[di].next;
  const bool nextIsSign = next < 0 || call.top(next) == '+' || call.top(next) == '-';
  const bool radicalOrArrow = N == kRadical || isArrowOrArc(N);
  // 8. An index n read as "h", eta, "M" or the intersection sign.
  {
    const bool lookalike = t == 'h' || t == kEta || t == 'M' || t == kIntersection ||
                           (!isDigit(t) && t != 'n' && d.at(1) == 'n' && 1.1 * s0 > d.score(1));
    const int k = d.rank('n', 5);
    if (d.count() > 2 && lookalike && k > 0 && 1.5 * s0 > d.score(k) && d.bare() && nextIsSign &&
        (N != '-' || !(d.score(1) > 1.25 * s0)) && (t != 'h' || d.box().bottom - d.box().top < 2 * d.w()) &&
        !radicalOrArrow)
      return call.promote(di, 'n');
  }
  // 9. An index n after a letter.
  {
    const int k = d.rank('n', 2);
    if (isLetter(N) && d.count() > 2 && t != 'n' && k > 0 && 1.3 * s0 > d.score(k) && d.single() && d.bare() &&
        nextIsSign)
      return call.promote(di, 'n');
  }
  // 10. A capital K as index, and as the symbol after the index.
  if (!radicalOrArrow) {
    bool acted = false;
    if (t == 'K' && d.at(1) == 'k' && d.bare()) acted = call.promote(di, 'k');
    if (next >= 0) {
      const Child z{call, next};
      if (z.top() == 'K' && z.at(1) == 'k' && z.bare()) acted = call.promote(next, 'k') || acted;
    }
    if (acted) return true;
  }
  const bool plainIndex = d.single() && d.bare() && next < 0;
  // 11. An index "z" that is a two.
  if (d.count() > 2 && (t == 'z' || t == 'Z') &&
      ((d.at(1) == '2' && 1.5 * s0 > d.score(1)) || (d.at(2) == '2' && 1.5 * s0 > d.score(2))) && plainIndex &&
      !takesLimits(N) && N != '-' && !radicalOrArrow)
    return call.promote(di, '2');
  const int k2 = d.rank('2');
  // 12. A two under a bar or radical; under a fraction of x or y a "z" stays (it may be the variable).
  if (t != '3' && k2 > 0 && (1.2 * s0 > d.score(k2) || s0 + 999 >= d.score(k2)) && plainIndex &&
      (N == '-' || N == kRadical)) {
    const int up = call.nodes[n].upper;
    const bool variableAbove =
        N == '-' && up >= 0 &&
        (call.top(up) == 'x' || call.top(up) == 'y' || (call.nodes[up].next >= 0 && call.top(call.nodes[up].next) == 'x'));
    if (!(variableAbove && t == 'z')) return call.promote(di, '2');
  }
  // 13. A two under a fraction bar with a single letter or digit above.
  if (k2 > 0 && (1.4 * s0 > d.score(k2) || s0 + 1299 >= d.score(k2)) && plainIndex && N == '-') {
    const int up = call.nodes[n].upper;
    if (up >= 0 && call.nodes[up].next < 0) {
      const Code a = static_cast<Code>(call.nodes[up].code);
      if ((a >= 'A' && a <= 'W') || (a >= 'a' && a <= 'z') || hmcIsGreekSmall(a) || isDigit(a))
        return call.promote(di, '2');
    }
  }
  // 14. The base of a logarithm written as a two.
  if (N == kLog && plainIndex) {
    for (int k = 0; k <= 5 && k < d.count(); ++k)
      if (d.at(k) == '2') return call.promote(di, '2');
  }
  // 15. An index four read as psi.
  if (t == kPsi && d.at(1) == '4' && N != '-' && N != kSum && N != kIntegral && N != kContour && N != kMin &&
      N != kMax && N != kLim && !isArrowOrArc(N))
    return call.promote(di, '4');
  // 16. Paired indices one and two: x_1 ... x_2 with the one read as a thin stroke or the two as a look-alike.
  if (isLetter(N) && plainIndex &&
      (t == '1' || d.rank('1', 8) > 0 || t == ',' || t == 'l' || t == '/' || t == '.' || t == 0x22A5 || t == '|' ||
       t == '\\' || t == 0x2227)) {
    const int x = call.nodes[n].next;
    const int y = x >= 0 ? call.nodes[x].next : -1;
    for (const int other : {y, x}) {
      if (other < 0 || call.nodes[other].code != call.nodes[n].code || call.nodes[other].lower < 0) continue;
      const int ei = call.nodes[other].lower;
      const Child e{call, ei};
      const Code te = e.top();
      if (!(e.single() || te == '2') ||
          !(te == '2' || e.rank('2', 8) > 0 || te == 'v' || te == '~' || te == 0x3B3 || te == 'z' || te == 'Z'))
        continue;
      bool acted = false;
      if (!isDigit(t)) acted = call.promote(di, '1');
      if (!isDigit(te)) acted = call.promote(ei, '2') || acted;
      return acted;
    }
  }
  return false;
}

// 17. A radical's index n read as a look-alike.
bool radicalIndexRule(Call& call, Chain&, int n) {
  if (call.nodes[n].code != kRadical || call.nodes[n].degree < 0) return false;
  const Child d{call, call.nodes[n].degree};
  const Code t = d.top();
  const double s0 = d.score(0);
  const bool lookalike = t == 'h' || t == kEta || t == 'M' || t == kIntersection ||
                         (!isDigit(t) && t != 'n' && d.at(1) == 'n' && 1.2 * s0 > d.score(1));
  const int k = d.rank('n', 5);
  if (d.count() > 2 && lookalike && k > 0 && 1.5 * s0 > d.score(k) && d.bare() &&
      (t != 'h' || d.box().bottom - d.box().top < 2 * d.w()))
    return call.promote(d.i, 'n');
  return false;
}

// The prime of a function's name, f'(x), written as a short stroke high beside the letter, is read as
// a thin letter or sign as often as the 1 that the rule below takes there: an exponent l, i, j, I,
// bar, slash, backslash or comma of y, f or g before "(", alone and of one stroke, under half the
// letter's height, with the prime among its candidates, is the prime on the baseline. An exponent
// written at a script's size reaches above half its base's height.
// Rule 18 takes an exponent whose node code is the 1; this row, after it, the others.
// The prime stands under half its letter's height; an exponent at a script's size reaches above it.
constexpr Share kPrimeUnderLetter{1, 2};
bool primeReadAsAThinStroke(Call& call, Chain&, int n) {
  const int ui = call.nodes[n].upper, x = call.nodes[n].next;
  const Code N = call.top(n);
  if (ui < 0 || call.nodes[n].lower >= 0 || call.nodes[ui].code == '1') return false;
  if (!oneOf(N, {'y', 'f', 'g'}) || x < 0 || call.top(x) != '(') return false;
  const Child u{call, ui};
  const int hN = call.boxes[n].bottom - call.boxes[n].top + 1;
  if (!oneOf(u.top(), {'l', 'i', 'j', 'I', '|', '/', '\\', ','}) || !u.single() || !u.alone() || u.rank('\'') < 0 ||
      !under(u.h(), kPrimeUnderLetter, hN))
    return false;
  if (!call.promote(ui, '\'')) return false;
  upperToBaseline(call, n);
  return true;
}

// 18. An exponent "1" that is a bar (as tall as its base), a prime (short and drawn upward) or a two.
bool exponentOneRule(Call& call, Chain&, int n) {
  const int ui = call.nodes[n].upper;
  if (ui < 0 || call.nodes[n].lower >= 0) return false;
  const Child u{call, ui};
  if (u.node() != '1' || !u.single() || !u.alone()) return false;
  const int h1 = u.box().bottom - u.box().top, hN = call.boxes[n].bottom - call.boxes[n].top + 1;
  if (h1 >= hN && u.top() != '|' && u.rank('|') > 0) {
    call.promote(ui, u.at(1));
    upperToBaseline(call, n);
    return true;
  }
  const HMC_STROKE& st = call.ink->strokes[u.s().firstStroke];
  const int x = call.nodes[n].next;
  const Code N = call.top(n);
  if (((h1 + 1) * 1.5 < hN && st.lastX < st.firstX) ||
      ((N == 'y' || N == 'f' || N == 'g') && x >= 0 && call.top(x) == '(')) {
    if (!call.promote(ui, '\'')) return false;
    upperToBaseline(call, n);
    return true;
  }
  const int k = u.rank('2', 3);
  if (h1 + 1 < 2 * u.w() && u.top() != '2' && k > 0 && 1.4 * u.score(0) > u.score(1)) return call.promote(ui, '2');
  return false;
}

// 19. An index written on the baseline: a small "i" .. "n" (or eta) right after a letter, standing
// clearly lower than it, is the letter's subscript, with a following "j" after an "i" as well.
bool indexOnBaseline(Call& call, Chain&, int n) {
  const Code N = call.top(n);
  if (!(N >= 'a' && N <= 'z') || N == 'd' || (N >= 'i' && N <= 'n') || call.nodes[n].lower >= 0) return false;
  const int x = call.nodes[n].next;
  if (x < 0 || call.nodes[x].upper >= 0 || call.nodes[x].lower >= 0) return false;
  const Code tx = call.top(x);
  if (tx != kEta && !(tx >= 'i' && tx <= 'n')) return false;
  const HMC_RECT& b = call.boxes[n];
  const int hN = b.bottom - b.top + 1, e = hN / 10, f = hN / 3;
  auto low = [&](int k) {
    const HMC_RECT& q = call.boxes[k];
    const bool reaches = (N == 'b' || N == 'h') ? b.bottom < q.bottom : b.bottom < q.bottom + e;
    return reaches && b.top < q.top && (q.top > b.top + f || q.bottom > b.bottom + f);
  };
  if (!low(x)) return false;
  const int y = call.nodes[x].next;
  if (y < 0 || !hmcIsLatinLetter(call.top(y))) {
    call.nodes[n].lower = static_cast<int16_t>(x);
    call.nodes[n].next = static_cast<int16_t>(y);
    call.nodes[x].next = -1;
    return true;
  }
  const int z = call.nodes[y].next;
  if (call.top(y) == tx + 1 && low(y) && (z < 0 || !hmcIsLatinLetter(call.top(z)))) {
    call.nodes[n].lower = static_cast<int16_t>(x);
    call.nodes[n].next = static_cast<int16_t>(z);
    call.nodes[y].next = -1;
    return true;
  }
  return false;
}

namespace {

bool isEllipsis(Code c) { return c == 0x2026 || c == 0x22EF; }

// Whether the row that starts at s, all bare, is an ellipsis or a comma and an ellipsis.
bool ellipsisRow(const Call& call, int s, bool* withComma) {
  const Child first{call, s};
  if (!first.bare()) return false;
  const int e = call.nodes[s].next;
  *withComma = first.top() == ',';
  if (!*withComma) return isEllipsis(first.top()) && e < 0;
  const Child second{call, e};
  return e >= 0 && second.alone() && isEllipsis(second.top());
}

}  // namespace

// An ellipsis that continues a list written after a letter (x, y, z, ...), taken for the letter's
// exponent or index: the ellipsis, with a comma before it, goes onto the baseline after the letter.
bool ellipsisScripts(Call& call, Chain& chain, int n) {
  if (!isLetter(static_cast<Code>(call.nodes[n].code))) return false;
  bool listBefore = false;
  for (int k = 0; k < chain.count && !listBefore; ++k) listBefore = chain.codes[k] == ',';
  for (int16_t* slot : {&call.nodes[n].upper, &call.nodes[n].lower}) {
    const int s = *slot;
    bool withComma = false;
    if (s < 0 || !ellipsisRow(call, s, &withComma) || !(withComma || listBefore)) continue;
    const int end = withComma ? call.nodes[s].next : s;
    *slot = -1;
    call.nodes[end].next = call.nodes[n].next;
    call.nodes[n].next = static_cast<int16_t>(s);
    call.dropHead(s);
    return true;
  }
  return false;
}

namespace {

// A double integral written as two signs: the limits drawn at the first belong to the pair, and the
// writer puts them on the second, which has none of its own. Codes stay.
bool secondIntegral(Call& call, int n) {
  HMC_TREE_NODE& first = call.nodes[n];
  const int x = first.next;
  if ((first.code != kIntegral && first.code != kContour) || (first.upper < 0 && first.lower < 0) || x < 0) return false;
  HMC_TREE_NODE& second = call.nodes[x];
  const HMC_RECT &a = call.boxes[n], &b = call.boxes[x];
  if (second.code != first.code || second.upper >= 0 || second.lower >= 0 || b.left - a.right >= a.right - a.left + 1)
    return false;
  second.upper = first.upper;
  second.lower = first.lower;
  first.upper = first.lower = -1;
  // The limits' chains, still waiting in the queue, now hang from the second sign.
  for (int q = 0; q < call.queueLength; ++q)
    if (call.heads[q] >= 0 && (call.heads[q] == second.upper || call.heads[q] == second.lower))
      call.parents[q] = static_cast<int16_t>(x);
  return true;
}

// Words whose limits are written beneath them.
bool limitsBeneath(Code c) { return c == kLim || c == kMin || c == kMax || c == kLimInf || c == kLimSup; }

}  // namespace

// A function's argument written high after its word (\frac{\sin x}{x}, the x level with the word's
// middle) reads as the word's exponent, but a word raised to a power with nothing after it to act on
// is no formula people write. A function word that takes no limits, with an exponent holding a
// letter and not led by a minus, no subscript, and nothing after it on its line but a relation sign
// or a plus or minus, takes the exponent onto the line as its argument. Codes stay.
bool argumentRaisedAfterAWord(Call& call, Chain&, int n) {
  HMC_TREE_NODE& word = call.nodes[n];
  const Code c = static_cast<Code>(word.code);
  if (!isFunctionWord(c) || limitsBeneath(c) || word.upper < 0 || word.lower >= 0) return false;
  const auto code = [&](int k) { return static_cast<Code>(call.nodes[k].code); };
  if (const int x = word.next; x >= 0) {
    const Code xc = code(x);
    const bool sign = (xc == '+' || xc == '-') && call.nodes[x].upper < 0 && call.nodes[x].lower < 0;
    if (!sign && !isEqualsOrOrder(xc)) return false;
  }
  if (code(word.upper) == '-') return false;
  bool letter = false;
  int last = word.upper;
  for (int k = word.upper, steps = 0; k >= 0 && steps < kMaxNodes; k = call.nodes[k].next, ++steps) {
    letter = letter || isLetter(code(k));
    last = k;
  }
  if (!letter || call.nodes[last].next >= 0) return false;
  // The whole run goes onto the line, the word's next after its end.
  const int u = word.upper;
  word.upper = -1;
  call.nodes[last].next = word.next;
  word.next = static_cast<int16_t>(u);
  call.dropHead(u);
  return true;
}

// A limit row written under such a word towards its right end comes out of the tree, wholly or in
// part, as symbols on the word's baseline: liminf and limsup are not big operators and take no lower
// child from the tree, and lim, min and max can lose the row or its first or last symbols to the
// baseline. A symbol sits low against the word when its middle lies in the word's lowest third or
// below and it is shorter than the word; minus signs and symbols with both children (fraction bars,
// operators with limits) never count. When the word has no lower child, its
// next symbol, when low and starting no farther right than half the word's height past its end,
// becomes its lower child together with the low symbols that follow it; not so for lim, whose tall
// "l" lets an operand letter after it sit low. When the word has a row already, the row's own symbols
// tell an operand (which rises above the row) from a lost limit: a low next symbol whose top lies no
// more than a quarter of the row's height above the row's top goes before the row when its centre
// lies left of the row's first symbol, or after it, with the following such symbols, when it starts
// within half the word's height of the row's end. The first symbol that does not qualify stays on the
// baseline. Codes stay.
// A low symbol's middle lies in the word's lowest third (a word's own letters stand above it); a
// lost limit rises at most a quarter of the row's height above the row's top (an operand, written at
// the line's size, rises above the row); a symbol starts at most half the word's height past its end
// or the row's end to join the row (the gap between a word's letters).
constexpr Share kLowInTheWord{2, 3}, kLimitRise{1, 4}, kJoinsTheRow{1, 2};
bool limitRowAfterWord(Call& call, Chain&, int n) {
  HMC_TREE_NODE& word = call.nodes[n];
  const int x = word.next, d = word.lower;
  if (!limitsBeneath(static_cast<Code>(word.code)) || word.upper >= 0 || x < 0) return false;
  if (d < 0 && word.code == kLim) return false;
  const HMC_RECT& w = call.boxes[n];
  const int h = w.bottom - w.top + 1;
  int rowTop = d >= 0 ? call.boxes[d].top : 0, rowBottom = d >= 0 ? call.boxes[d].bottom : 0, end = d;
  for (int k = d, steps = 0; k >= 0 && steps < kMaxNodes; k = call.nodes[k].next, ++steps) {
    rowTop = std::min<int>(rowTop, call.boxes[k].top);
    rowBottom = std::max<int>(rowBottom, call.boxes[k].bottom);
    end = k;
  }
  auto low = [&](int k) {
    const HMC_RECT& b = call.boxes[k];
    const Code c = static_cast<Code>(call.nodes[k].code);
    if (c == '-' || (call.nodes[k].upper >= 0 && call.nodes[k].lower >= 0)) return false;
    if (d >= 0 && over(rowTop - b.top, kLimitRise, rowBottom - rowTop + 1)) return false;
    return b.bottom - b.top + 1 < h && over(((b.top + b.bottom) >> 1) - w.top, kLowInTheWord, h);
  };
  if (!low(x)) return false;
  const HMC_RECT& bx = call.boxes[x];
  int last = x;
  for (int steps = 0; call.nodes[last].next >= 0 && low(call.nodes[last].next) && steps < kMaxNodes; ++steps)
    last = call.nodes[last].next;
  if (d < 0) {
    if (over(bx.left - w.right, kJoinsTheRow, h)) return false;
    word.lower = static_cast<int16_t>(x);
  } else {
    const HMC_RECT &bd = call.boxes[d], &be = call.boxes[end];
    if (bx.left + bx.right < bd.left + bd.right) {
      // Only the one symbol goes before the row.
      word.lower = static_cast<int16_t>(x);
      word.next = call.nodes[x].next;
      call.nodes[x].next = static_cast<int16_t>(d);
      return true;
    }
    if (over(bx.left - be.right, kJoinsTheRow, h)) return false;
    call.nodes[end].next = static_cast<int16_t>(x);
  }
  word.next = call.nodes[last].next;
  call.nodes[last].next = -1;
  return true;
}

// The row under such a word is written from under its middle on (lim inf and lim sup are wide), and
// the tree puts the row's symbols whose middles lie left of the word's before the word on the
// baseline (t=n\searrow\liminf_{0} for t=\liminf_{n\searrow 0}). When the word has no lower child
// yet, the symbols just before it on its chain that sit low against it, as the rule above measures,
// and start right of the word's start, are its lower row, the chain going on from the symbol before
// them to the word, and the low symbols after the word that follow the row closely end it. A row
// that would start the chain is left to it.
bool limitRowBeforeWord(Call& call, Chain& chain, int n) {
  HMC_TREE_NODE& word = call.nodes[n];
  if (!limitsBeneath(static_cast<Code>(word.code)) || word.upper >= 0 || word.lower >= 0) return false;
  const HMC_RECT& w = call.boxes[n];
  const int h = w.bottom - w.top + 1;
  auto low = [&](int k) {
    const HMC_RECT& b = call.boxes[k];
    const Code c = static_cast<Code>(call.nodes[k].code);
    if (c == '-' || (call.nodes[k].upper >= 0 && call.nodes[k].lower >= 0) || b.left <= w.left) return false;
    return b.bottom - b.top + 1 < h && over(((b.top + b.bottom) >> 1) - w.top, kLowInTheWord, h);
  };
  int first = chain.count;
  while (first > 0 && low(chain.nodes[first - 1])) --first;
  if (first == chain.count || first == 0) return false;
  const int before = chain.nodes[first - 1], start = chain.nodes[first], last = chain.nodes[chain.count - 1];
  if (call.nodes[before].next != start || call.nodes[last].next != n) return false;
  call.nodes[before].next = static_cast<int16_t>(n);
  call.nodes[last].next = -1;
  word.lower = static_cast<int16_t>(start);
  chain.count = first;
  // The row goes on past the word's middle: the low symbols after the word, each starting less than
  // half the word's height past the row's end (the gap between a word's letters), are its end.
  int end = last;
  for (int x = word.next; x >= 0 && low(x) && !over(call.boxes[x].left - call.boxes[end].right, kJoinsTheRow, h);
       x = word.next) {
    word.next = call.nodes[x].next;
    call.nodes[x].next = -1;
    call.nodes[end].next = static_cast<int16_t>(x);
    end = x;
  }
  return true;
}

// Limits of a big operator or an arrow in the slot their boxes contradict: a limit whose middle lies
// below the operator's middle is its lower limit, one above it its upper limit. Codes stay.
bool limitsByPosition(Call& call, Chain&, int n) {
  if (secondIntegral(call, n)) return true;
  const Code N = static_cast<Code>(call.nodes[n].code);
  if (!takesLimits(N) && N != 0x2190 && N != 0x2192) return false;
  HMC_TREE_NODE& node = call.nodes[n];
  auto mid = [&](int k) { return (call.boxes[k].top + call.boxes[k].bottom) >> 1; };
  const int m = mid(n), u = node.upper, d = node.lower;
  if (u >= 0 && d >= 0) {
    if (mid(u) <= mid(d)) return false;
    node.upper = static_cast<int16_t>(d);
    node.lower = static_cast<int16_t>(u);
    return true;
  }
  if (u >= 0 && mid(u) > m) {
    node.lower = static_cast<int16_t>(u);
    node.upper = -1;
    return true;
  }
  if (d >= 0 && mid(d) < m) {
    node.upper = static_cast<int16_t>(d);
    node.lower = -1;
    return true;
  }
  return false;
}

}  // namespace hmc_refine
