// Internal to the confusable-pair rules of candidate post-processing: the symbol under the rules with
// its neighbours and the list operations, shared by the rule lists (hmc_confusable_part1.cpp,
// hmc_confusable_part2.cpp) and the tests they call (hmc_confusable_rules.cpp).
#ifndef MATH_CORE_HMC_CONFUSABLE_RULES_H
#define MATH_CORE_HMC_CONFUSABLE_RULES_H

#include <algorithm>
#include <cstdlib>

#include "math/core/hmc_postproc.h"
#include "math/core/hmc_symbol_codes.h"
#include "math/core/hmc_vocabulary.h"

namespace hmc_confusable {

constexpr HMC_SYMBOL_CODE kBullet = 0x2219, kRadical = 0x221A, kPi = 0x3C0, kEllipsis = 0x2026, kTimes = 0xD7,
                          kDivide = 0xF7, kNotEqual = 0x2260, kLessEqual = 0x2264, kGreaterEqual = 0x2265,
                          kPlusMinus = 0xB1, kIntegral = 0x222B, kUnion = 0x222A, kRing = 0x2218;

using hmc_vocab::isDigit;
using hmc_vocab::isLetter;
using hmc_vocab::isOperator;
using hmc_vocab::oneOf;

inline bool isLetterOrBracketOpen(HMC_SYMBOL_CODE c) { return isLetter(c) || c == '[' || c == '{'; }
inline bool isSign(HMC_SYMBOL_CODE c) {
  return oneOf(c, {'+', '/', kDivide, '%', '<', '=', '>', kNotEqual, kLessEqual, kGreaterEqual, kPlusMinus});
}
inline bool isBig(HMC_SYMBOL_CODE c) {
  return c > 0x4F24 || oneOf(c, {kRadical, 0x2211, 0x220F, '{', '}', 0x222E, 0x4E23, 0x2229, kUnion, kIntegral,
                                 0x2225, 0x2227, 0x2191, 0x2193, 0x21D1, 0x21D3, 0x2195, 0x21D5});
}

// A box with the sizes the rules compare (width and height count both edges).
struct Box {
  int l = 0, r = 0, t = 0, b = 0, w = 0, h = 0, cy = 0;
  Box() = default;
  explicit Box(const HMC_RECT& x)
      : l(x.left), r(x.right), t(x.top), b(x.bottom), w(x.right - x.left + 1), h(x.bottom - x.top + 1),
        cy((x.top + x.bottom) >> 1) {}
};

inline Box strokeBox(const HMC_STROKE& s) { return Box(HMC_RECT{s.left, s.right, s.top, s.bottom}); }
inline int xOverlap(const Box& a, const Box& b) { return std::min(a.r, b.r) - std::max(a.l, b.l); }
inline int yOverlap(const Box& a, const Box& b) { return std::min(a.b, b.b) - std::max(a.t, b.t); }

// The symbol under the rules, its neighbours in storage and x order, and the list operations.
struct Rules {
  const HMC_INK_CONTEXT& c;
  HMC_SEG_HYPOTHESIS& hyp;
  const HMC_HYPOTHESIS_MEASURES& m;
  const HMC_SYMBOL_SHAPE& shape;
  HMC_SEG_SYMBOL& s;
  int idx, n, ns, rank;
  int prev, next, L, Rn;  // symbol numbers, -1 when absent
  Box box;
  int l, r, t, b, w, h, cy;
  double W, R;
  const HMC_STROKE* st;  // the symbol's strokes
  const uint16_t* p0;    // points of s0
  int fx, fy, lx, ly;

  Rules(const HMC_INK_CONTEXT& ctx, HMC_SEG_HYPOTHESIS& hy, int i, const HMC_HYPOTHESIS_MEASURES& me,
        const HMC_SYMBOL_SHAPE& sh)
      : c(ctx), hyp(hy), m(me), shape(sh), s(hy.symbols[i]), idx(i),
        n(std::min<int>(hy.symbolCount, HMC_MAX_SYMBOLS)), ns(sh.strokes), rank(me.rank[i]) {
    prev = idx > 0 ? idx - 1 : -1;
    next = idx + 1 < n ? idx + 1 : -1;
    L = rank > 0 ? m.xOrder[rank - 1] : -1;
    Rn = rank + 1 < n ? m.xOrder[rank + 1] : -1;
    box = Box(sh.box);
    l = box.l, r = box.r, t = box.t, b = box.b, w = sh.w, h = sh.h, cy = box.cy;
    W = c.charWidth;
    R = c.charHeight;
    st = c.strokes + s.firstStroke;
    p0 = c.points + 2 * st[0].firstPoint;
    fx = st[0].firstX, fy = st[0].firstY, lx = st[0].lastX, ly = st[0].lastY;
  }

  int count() const { return std::max(0, std::min<int>(s.candidateCount, HMC_SEG_CANDIDATES)); }
  HMC_SYMBOL_CODE top() const { return s.codes[0]; }
  HMC_SYMBOL_CODE at(int k) const { return k < count() ? s.codes[k] : 0; }
  int rankOf(HMC_SYMBOL_CODE x, int from = 0, int to = HMC_SEG_CANDIDATES - 1) const {
    for (int k = from; k <= to && k < count(); ++k)
      if (s.codes[k] == x) return k;
    return -1;
  }
  bool at12(HMC_SYMBOL_CODE x) const { return at(1) == x || at(2) == x; }
  // X wins: exchange with X at rank 1, else at rank 2.
  void wins(HMC_SYMBOL_CODE x) {
    if (at(1) == x)
      hmcExchangeTop(&s, 1);
    else if (at(2) == x)
      hmcExchangeTop(&s, 2);
  }
  void force(HMC_SYMBOL_CODE x) { hmcForceCandidate(x, &s, 0); }
  void exchange1() {
    if (count() >= 2) hmcExchangeTop(&s, 1);
  }
  // The top code takes the last rank; codes and scores of the others move up one rank.
  void toLast() {
    const int k = count();
    if (k < 2) return;
    const HMC_SYMBOL_CODE old = s.codes[0];
    for (int i = 0; i + 1 < k; ++i) {
      s.codes[i] = s.codes[i + 1];
      s.scores[i] = s.scores[i + 1];
    }
    s.codes[k - 1] = old;
  }

  HMC_SYMBOL_CODE topOf(int j) const { return hyp.symbols[j].codes[0]; }
  Box bx(int j) const { return Box(m.boxes[j]); }
  Box sb(int k) const { return strokeBox(st[k]); }
  bool hasBothNeighbours() const { return prev >= 0 && next >= 0; }
  bool first() const { return idx == 0; }
  bool last() const { return idx == n - 1; }
  bool closeRight(const Box& o) const { return o.l > r - 0.2 * w && o.l < r + h; }
  bool closeLeft(const Box& o) const { return o.r < l + 0.2 * w && o.r > l - h; }
  bool onLine(const Box& o, double k) const { return std::abs(o.cy - cy) < k * h; }
  int px(int k) const { return p0[2 * k]; }
  int py(int k) const { return p0[2 * k + 1]; }
  // Point k counted from the end of the symbol's last stroke (1 is the last point).
  int ex(int k) const { return lastPoints()[2 * (st[ns - 1].pointCount - k)]; }
  int ey(int k) const { return lastPoints()[2 * (st[ns - 1].pointCount - k) + 1]; }
  const uint16_t* lastPoints() const { return c.points + 2 * st[ns - 1].firstPoint; }

  void run();
  void part1();
  void part2();
  // The numbered rules of the two parts, in hmc_confusable_part1.cpp and hmc_confusable_part2.cpp.
  void rule1(); void rule2(); void rule3(); void rule4(); void rule5(); void rule6(); void rule7(); void rule8();
  void rule9(); void rule10(); void rule11(); void rule12(); void rule13(); void rule14(); void rule15();
  void rule16(); void rule17(); void rule18(); void rules19And20(); void rule21(); void rule22(); void rule23();
  void rule24(); void rule25(); void rule26(); void rule27(); void rule28(); void rule29(); void rule30();
  void rule31(); void rule32(); void rule33(); void rule34(); void rule35(); void rule36(); void rules37And38();
  void rule39(); void rule40(); void rule41(); void rule42(); void rule43(); void rule44(); void rule45();
  void rule46(); void rule47(); void rule48(); void rule49(); void rule50(); void rule51(); void rule52();
  void rule53(); void rule54(); void rule55(); void rule56(); void rule57(); void rule58(); void rules59And60();
  void rule61(); void rule62(); void rule63(); void rule64(); void rule65(); void rule66(); void rule67();
  void rule68(); void rule69(); void rule70(); void rules71And72(); void rule73(); void rule74(); void rule75();
  void rule76(); void rule77(); void rule78(); void rule79(); void rule80(); void rule81(); void rule82();
  void rule83(); void rule84(); void rule85(); void rule86(); void rule87(); void rule88(); void rule89();
  void rule90(); void rule91(); void rules92And93(); void rules94And95(); void rule96(); void rules97And98();
  void rule99(); void rule100(); void rule101(); void rule102(); void rule103(); void rule104(); void rule105();
  void rule106(); void rule107(); void rule108(); void rule109();
  bool xTestForLetter() const;
  bool ellipsisTest() const;
  bool sizeTest() const;
  bool roofOverNeighbour() const;
  bool roofTest() const;
  bool operatorTestForOne() const;
  void commaTests();
  bool operandTest() const;
  bool flatBarTest() const;
  bool integralTest() const;
  bool partnerFound(bool leftwards) const;
  bool unionTest() const;
  bool ringBetweenOperands() const;
  bool operandBeside(int j, bool before) const;
  bool fractionBeside(bool before) const;
  bool fractionOrRadicalBefore() const;
  bool fractionAfter() const;
};

// One numbered rule of a part: the numbers it goes by, what it decides, the member that runs it.
struct ConfusableRule {
  const char* numbers;
  const char* decides;
  void (Rules::*run)();
};

}  // namespace hmc_confusable

#endif  // MATH_CORE_HMC_CONFUSABLE_RULES_H
