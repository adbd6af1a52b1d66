// The confusable-pair rules that close the per-symbol pass of candidate post-processing. The
// classifiers see one stroke group at a time, so they confuse codes that differ only in size, in their
// place against the neighbours or in stroke layout (a decimal point and a dot, the times sign and x, a
// radical and r, 2 and z, 1 and /, brackets without a partner). Each rule looks at the top code as the
// rules before it left it, so the order of the sequence matters and is kept as one list.
#include <algorithm>
#include <cstdlib>

#include "math/core/hmc_postproc.h"
#include "math/core/hmc_symbol_codes.h"
#include "math/core/hmc_vocabulary.h"

namespace {

constexpr HMC_SYMBOL_CODE kBullet = 0x2219, kRadical = 0x221A, kPi = 0x3C0, kEllipsis = 0x2026, kTimes = 0xD7,
                          kDivide = 0xF7, kNotEqual = 0x2260, kLessEqual = 0x2264, kGreaterEqual = 0x2265,
                          kPlusMinus = 0xB1, kIntegral = 0x222B, kUnion = 0x222A, kRing = 0x2218;

using hmc_vocab::isDigit;
using hmc_vocab::isLetter;
using hmc_vocab::isOperator;
using hmc_vocab::oneOf;

bool isLetterOrBracketOpen(HMC_SYMBOL_CODE c) { return isLetter(c) || c == '[' || c == '{'; }
bool isSign(HMC_SYMBOL_CODE c) {
  return oneOf(c, {'+', '/', kDivide, '%', '<', '=', '>', kNotEqual, kLessEqual, kGreaterEqual, kPlusMinus});
}
bool isBig(HMC_SYMBOL_CODE c) {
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

Box strokeBox(const HMC_STROKE& s) { return Box(HMC_RECT{s.left, s.right, s.top, s.bottom}); }
int xOverlap(const Box& a, const Box& b) { return std::min(a.r, b.r) - std::max(a.l, b.l); }
int yOverlap(const Box& a, const Box& b) { return std::min(a.b, b.b) - std::max(a.t, b.t); }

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

bool Rules::xTestForLetter() const {
  if (first() || last()) return true;
  const Box p = bx(prev), q = bx(next);
  const bool lookPrev = idx == 1 || bx(idx - 2).r < ((p.l + p.r) >> 1) || (p.l < l && r < p.r);
  if (lookPrev && oneOf(topOf(prev), {'+', '-', kTimes, kDivide, '%', '<', '=', '>', kNotEqual, kLessEqual,
                                      kGreaterEqual, kPlusMinus, '(', '['}))
    return true;
  const HMC_SYMBOL_CODE nt = topOf(next);
  if (oneOf(nt, {'+', kTimes, kDivide, '%', '<', '=', '>', kNotEqual, kLessEqual, kGreaterEqual, kPlusMinus, ')',
                 ']'}))
    return true;
  const bool nextLast = next == n - 1;
  const int nextMid = (q.l + q.r) >> 1;
  if (nt == '-' && (nextLast || nextMid < bx(next + 1).l || (q.l < l && r < q.r))) return true;
  if (((l + r) >> 1) < q.l && (nextLast || nextMid < bx(next + 1).l || bx(next + 1).l < l)) {
    if ((q.cy < t && q.b < cy) || (b < q.cy && cy < q.t)) return true;
  }
  if (p.r < l && (idx == 1 || bx(idx - 2).r < p.l)) {
    if ((cy < p.t || cy > p.b) && w <= p.r - p.l && h <= p.b - p.t) return true;
  }
  return false;
}

bool Rules::ellipsisTest() const {
  if (!(w > 2 * h)) return false;
  if (!(ns == 3 || (ns == 4 && st[3].pointCount <= 2))) return false;
  for (int k = 0; k < 3; ++k) {
    const Box a = sb(k);
    if (st[k].pointCount > 2 && !(w > 8 * a.h && w > 8 * a.w)) return false;
    for (int j = k + 1; j < 3; ++j)
      if (!(xOverlap(a, sb(j)) < -1)) return false;
  }
  return true;
}

bool Rules::sizeTest() const {
  for (int o : {prev, next}) {
    if (o < 0) continue;
    const HMC_SYMBOL_CODE ot = topOf(o);
    const int oh = bx(o).h;
    if (oneOf(ot, {'-', '=', '.'})) {
      if (h <= oh) return true;
    } else if (!isBig(ot)) {
      if (h <= (oh >> 1)) return true;
    }
  }
  return false;
}

bool Rules::roofOverNeighbour() const {
  for (int o : {next, prev}) {
    if (o < 0) continue;
    const Box q = bx(o);
    if (xOverlap(box, q) + 1 > q.w / 2.0 && q.t >= t && q.cy < b && l < q.l) return true;
  }
  if (next >= 0) {
    const Box q = bx(next);
    if (xOverlap(box, q) + 1 > 0.3 * q.w && q.t >= t && q.b <= b && l < q.l) return true;
  }
  if (prev >= 0) {
    const Box q = bx(prev);
    if (xOverlap(box, q) + 1 > 0.3 * q.w && q.t >= t && q.b < b && l < q.l) return true;
  }
  return false;
}

bool Rules::roofTest() const {
  if (next >= 0) {
    const Box q = bx(next);
    if (xOverlap(box, q) + 1 > 0.8 * q.w && q.t >= t && q.cy < b && w > h) return true;
  }
  if (prev >= 0) {
    const Box q = bx(prev);
    if (xOverlap(box, q) + 1 > 0.8 * q.w && yOverlap(box, q) + 1 > 0.8 * q.h && b - ly > 0.7 * h &&
        fy - t > 0.4 * h)
      return true;
  }
  return false;
}

// Whether a "/" between x neighbours is rather a "1": an operator beside it makes it an operand,
// unless that operator sits above or below it (apart vertically while overlapping horizontally).
bool Rules::operatorTestForOne() const {
  auto stacked = [&](int o) {
    const Box q = bx(o);
    return xOverlap(box, q) > -2 && yOverlap(box, q) < 0;
  };
  if (L >= 0 && isOperator(topOf(L)) && topOf(L) != '/' && !stacked(L)) return true;
  if (Rn >= 0 && isOperator(topOf(Rn)) && topOf(Rn) != '/' && !stacked(Rn)) return true;
  return false;
}

void Rules::commaTests() {
  if (prev >= 0) {
    const Box p = bx(prev);
    if (p.cy < t && p.r < l + 0.2 * w && p.r > l - h && std::abs(p.cy - cy) <= h - 1 && h < 0.8 * p.h) {
      hmcBringUp(&s, ',');
      return;
    }
  }
  if (rank < 1 || rank + 1 >= n) return;
  const Box a = bx(L), z = bx(Rn);
  if (!(a.cy < t || (t > a.t + 0.3 * a.h && t - a.t < b - a.b))) return;
  if (!(h < 1.5 * a.h && t > z.t + 0.2 * z.h)) return;
  const int limit = static_cast<int>(a.l + 0.1 * a.w);
  for (int pos = 0; pos <= rank - 2; ++pos)
    if (bx(m.xOrder[pos]).r > limit) return;
  force(',');
}

bool Rules::operandTest() const {
  if (first() || last()) return true;
  const HMC_SYMBOL_CODE pt = topOf(prev), nt = topOf(next);
  return isSign(pt) || oneOf(pt, {'(', '[', '{'}) || isSign(nt) || oneOf(nt, {')', ']', '}'});
}

bool Rules::flatBarTest() const {
  for (int k = 0; k < 2; ++k) {
    const Box f = sb(k), tt = sb(1 - k);
    const int tfx = st[1 - k].firstX;
    if (f.b < tt.b && 5 * f.h <= tt.b - tt.t && tfx < tt.l + 0.6 * tt.w && tfx < f.l + 0.1 * w) return true;
  }
  return false;
}

bool Rules::integralTest() const {
  if (rank >= 1) {
    const Box a = bx(L);
    const HMC_SYMBOL_CODE lt = topOf(L);
    const bool operand = (hmcIsLatinLetter(lt) && lt != 'l') || hmcIsGreekSmall(lt) || hmcIsGreekCapital(lt) ||
                         (isDigit(lt) && lt != '1');
    if (closeLeft(a) && std::abs(a.cy - cy) < h / 2.0 && a.b - a.t >= h && operand) return true;
  }
  if (Rn >= 0) {
    const Box z = bx(Rn);
    if (closeRight(z) && onLine(z, 0.5) && isSign(topOf(Rn))) return true;
  }
  return false;
}

bool Rules::partnerFound(bool leftwards) const {
  for (int pos = rank + (leftwards ? -1 : 1); pos >= 0 && pos < n; pos += leftwards ? -1 : 1) {
    const Box o = bx(m.xOrder[pos]);
    if (leftwards ? o.r < l - 2 * h : o.l > r + 2 * h) break;
    if (std::abs(o.cy - cy) < std::max(0.5 * o.h, 0.5 * h)) return true;
  }
  return false;
}

bool Rules::unionTest() const {
  if (L >= 0) {
    const Box a = bx(L);
    const HMC_SYMBOL_CODE lt = topOf(L);
    if (closeLeft(a) && onLine(a, 0.3) && !(isLetter(lt) || oneOf(lt, {')', ']', '}'}))) return true;
  }
  if (Rn < 0) return false;
  const Box z = bx(Rn);
  const HMC_SYMBOL_CODE rt = topOf(Rn);
  if (closeRight(z) && onLine(z, 0.3) && !(isLetterOrBracketOpen(rt) || rt == '(')) return true;
  if (closeRight(z) && onLine(z, 0.5) && z.h < 0.5 * h) return true;
  return z.b < t + 0.2 * h;
}

void Rules::part1() {
  // 1: a tiny stroke low between two symbols is a decimal point.
  if (ns == 1 && top() != kBullet && hasBothNeighbours()) {
    const Box p = bx(prev), q = bx(next);
    const auto digitish = [](HMC_SYMBOL_CODE x) { return isDigit(x) || x == '/' || x == '\\'; };
    const int mh = std::min(p.h, q.h);
    const bool tiny = (w < 0.1 * W && h < 0.1 * R) ||
                      (digitish(topOf(prev)) && digitish(topOf(next)) && w < 0.15 * mh && h < 0.15 * mh);
    const int k = rankOf('.');
    if (p.cy < t && q.cy < t && tiny && yOverlap(p, box) >= 0 && yOverlap(q, box) >= 0 && k >= 0) {
      if (k > 0) hmcExchangeTop(&s, k);
      s.scores[0] = static_cast<uint16_t>(std::max(0, s.scores[0] - 500));
    }
  }
  // 2: a wide double arrow up is pi.
  if (top() == 0x21D1 && at12(kPi) && 2 * h < w) wins(kPi);
  // 3: a tall left arrow is the next candidate.
  if (top() == 0x2190 && h > 1.5 * w) exchange1();
  // 4: a flat diagonal arrow points right.
  if ((top() == 0x2197 || top() == 0x2198) && 2 * h < w &&
      (at(1) == 0x2192 || ((at(1) == 0x2197 || at(1) == 0x2198) && at(2) == 0x2192)))
    wins(0x2192);
  // 5: an S of two strokes is rather a 1 with a mark.
  if (ns == 2 && (top() == 'S' || top() == 's')) hmcBringUp(&s, '1');
  // 6: a product sign no taller than its neighbour is pi. Alone in its hypothesis it has nothing to be
  // compared with and stays.
  if (top() == 0x220F && at(1) == kPi && h < R && ((last() && n >= 2) || (next >= 0 && 1.5 * bx(next).h > h)))
    exchange1();
  // 7: a t between two letters with one short bar is a plus.
  if (ns == 2 && top() == 't' && hasBothNeighbours() && isLetter(topOf(prev)) && isLetter(topOf(next)) &&
      (sb(0).w < 0.3 * w || sb(1).w < 0.3 * w))
    wins('+');
  // 8: a tall 0 with a short bar across its middle is theta.
  if (ns == 2 && top() == '0') {
    const Box a = sb(0), z = sb(1);
    const int mid = (z.t + z.b) >> 1;
    const int k = rankOf(0x3B8, 1);
    if (a.b - a.t >= 4 * z.h && mid > a.t + 0.3 * a.h && mid < a.b - 0.3 * a.h && k >= 1) {
      const HMC_SYMBOL_CODE old1 = s.codes[1];
      s.codes[0] = 0x3B8;
      s.codes[1] = '0';
      if (k > 1) s.codes[k] = old1;
    }
  }
  // 9: a small big operator is the next candidate.
  if (oneOf(top(), {kIntegral, 0x2211, 0x220F}) && count() >= 2 &&
      ((h < 0.8 * R && 1.3 * s.scores[0] > s.scores[1]) || R > 2 * h))
    exchange1();
  // 10: a narrow > is a parenthesis.
  if (ns == 1 && top() == '>' && at12(')') && 0.4 * h > w) wins(')');
  // 11: a semicolon above its neighbours is j.
  if (ns == 2 && top() == ';' &&
      ((first() && n >= 2) || (!first() && t < bx(prev).t) || (next >= 0 && t < bx(next).t)))
    hmcBringUp(&s, 'j');
  // 12: the times sign or the letter x.
  if (top() == kTimes && (at(1) == 'X' || at(1) == 'x') && xTestForLetter()) exchange1();
  // 13: chi is x.
  if (top() == 0x3A7 || top() == 0x3C7) hmcBringUp(&s, 'x');
  // 14
  if (top() == 0x2284 && at(1) == '4') exchange1();
  // 15: three or four strokes are no minus.
  if ((ns == 3 || ns == 4) && top() == '-') hmcReplaceTop(&s, kEllipsis);
  // 16
  if (ns == 2 && top() == 0x3C6 && (at(1) == 0x3D5 || at(1) == '4')) exchange1();
  // 17: three small strokes side by side.
  if (ns >= 3 && ellipsisTest()) hmcPromote(&s, kEllipsis);
  // 18: a big code no larger than its neighbours.
  if (isBig(top()) && hasBothNeighbours() && !isBig(at(1)) && h < 0.8 * R && sizeTest()) exchange1();
  // 19, 20: a roof over its neighbour is a radical.
  if (ns == 1 && top() == 'r' && at12(kRadical) && roofOverNeighbour()) wins(kRadical);
  if (top() != kRadical && roofTest()) {
    if (count() < 2 || !hmcBringUp(&s, kRadical)) {
      const bool inside = next >= 0 && bx(next).l >= l && bx(next).r <= r && bx(next).t >= t && bx(next).b < b;
      const bool shape20 = (ns == 1 && st[0].pathY > h) || (ns == 2 && sb(0).r < sb(1).l + 0.3 * sb(1).w) || inside;
      if (R < w && shape.quadrants[3].maxY == 0 && shape.quadrants[1].maxY > 0 && shape20)
        hmcInsertCandidate(&s, kRadical, 0);
    }
  }
  // 21: a long bar over three symbols is a radical's roof.
  if (top() == '-' && w > 5 * W && rankOf(kRadical, 1) >= 1) {
    int inside = 0;
    for (int j = 0; j < n; ++j) {
      const Box o = bx(j);
      if (j != idx && o.l >= l && o.r <= r && o.t >= t && o.b <= b) ++inside;
    }
    if (inside >= 3) force(kRadical);
  }
  // 22: a J that holds its right neighbour is a radical.
  if (top() == 'J' && !last() && next == Rn) {
    const Box q = bx(next);
    if (xOverlap(box, q) + 1 > 0.8 * q.w && yOverlap(box, q) + 1 > 0.9 * q.h) force(kRadical);
  }
  // 23: a sigma whose ends stay left is a 0.
  if (ns == 1 && top() == 0x3C3 && at(1) == '0' && fx < r - 0.1 * w && lx < r - 0.1 * w) hmcDemoteTop(&s);
  // 24: a flat partial sign with no letter after it.
  if (ns == 1 && top() == 0x2202 && at(1) == '0' && ly - fy < 0.3 * h && s.scores[1] - s.scores[0] < 1000 &&
      rank < n - 1) {
    bool letterAfter = false;
    for (int pos = rank + 1; pos < n; ++pos) {
      const int o = m.xOrder[pos];
      const HMC_SYMBOL_CODE ot = topOf(o);
      if (closeRight(bx(o)) && onLine(bx(o), 0.5) && (isLetterOrBracketOpen(ot) || ot == '(')) letterAfter = true;
    }
    if (!letterAfter) hmcDemoteTop(&s);
  }
  // 25: a one-stroke e with a 1 close behind is the 1.
  if (ns == 1 && top() == 'e' && at12('1')) wins('1');
  // 26
  if (ns == 1 && top() == 0x2283 && at(1) == '0' && fy > ly) hmcDemoteTop(&s);
  // 27: a comma beside a bracket or lower than its neighbours is a 1.
  if (ns == 1 && top() == ',' && at12('1') && h > w) {
    const bool byBracket = (next >= 0 && next == Rn && oneOf(topOf(next), {')', ']'})) ||
                           (prev >= 0 && prev == L && oneOf(topOf(prev), {'(', '['}));
    const bool reaches = (prev >= 0 && bx(prev).cy > cy && b > bx(prev).b) ||
                         (next >= 0 && cy < bx(next).cy && bx(next).b < b);
    if (byBracket || reaches) wins('1');
  }
  // 28: a stroke hanging under a bar to its left is a 1.
  if (ns == 1 && L >= 0 && topOf(L) == '-') {
    const Box a = bx(L);
    if (a.l < l && r < a.r && b < a.t && a.t < b + h) force('1');
  }
  // 29
  if (ns == 1 && top() == '/' && at12('1') && operatorTestForOne()) wins('1');
  // 30: an I begun at the left edge below the top is a 1 with a flag.
  if (ns == 2 && top() == 'I' && at12('1') && fy > t + 0.1 * sb(0).h && fx <= sb(0).l + 9) wins('1');
  // 31
  if (top() == 0x22A5 && at(1) == '1' &&
      ((prev >= 0 && !isLetter(topOf(prev))) || (next >= 0 && !isLetter(topOf(next))) ||
       (ns == 2 && sb(0).b - sb(0).t >= 2 * sb(1).h && fy > sb(0).t + 0.2 * sb(0).h)))
    exchange1();
  // 32: a wedge outside letters is a 1.
  if (ns == 1 && (top() == 0x2227 || top() == '^') &&
      ((n >= 2 && (first() || last())) ||
       (hasBothNeighbours() && (!isLetter(topOf(prev)) || !isLetter(topOf(next)) || t > bx(prev).cy))))
    force('1');
  // 33: a z before a letter on its line is a 2.
  if (ns == 1 && top() == 'z' && at12('2') && next >= 0 && next == Rn) {
    const HMC_SYMBOL_CODE nt = topOf(next);
    if (isLetter(nt) && !oneOf(nt, {'d', 'Z', 'z', 'C', 'c', 'l'}) && closeRight(bx(next)) && onLine(bx(next), 0.3))
      wins('2');
  }
  // 34: a Z whose first half runs without a sharp corner is a 2.
  if (ns == 1 && (top() == 'Z' || top() == 'z')) {
    const bool one = at(1) == '2' && 1.3 * s.scores[0] > s.scores[1];
    const bool two = at(1) != '2' && at(2) == '2' && 1.3 * s.scores[0] > s.scores[2];
    if (one || two) {
      const int pts = st[0].pointCount, a = static_cast<int>(0.1 * pts), e = static_cast<int>(0.5 * pts);
      if (hmcIsStraight(p0, a, e, 90) > 0 && hmcIsStraight(p0, a, e, 135) > 0) {
        if (one) {
          hmcExchangeTop(&s, 1);
        } else {
          const HMC_SYMBOL_CODE oldTop = s.codes[0], old1 = s.codes[1];
          s.codes[0] = '2';
          s.codes[1] = oldTop;
          s.codes[2] = old1;
        }
      }
    }
  }
  // 35: a Z that rises to its top from a start below it is a 2.
  if (ns == 1 && (top() == 'Z' || top() == 'z') && at12('2') && py(0) > t + 1) {
    for (int k = 1; k < st[0].pointCount; ++k) {
      if (py(k) <= t + 1) {
        const int d = py(0) - py(k);
        if (d > 0.2 * h && std::abs(px(0) - px(k)) < d && px(k) > l + 0.3 * w) wins('2');
        break;
      }
    }
  }
  // 36: starting upwards.
  if (ns == 1 && (top() == 0x3B7 || top() == 'Q') && at12('2') && st[0].pointCount > 9 && py(2) < py(0) &&
      std::abs(px(0) - px(2)) < std::abs(py(0) - py(2)))
    wins('2');
  // 37, 38: ending in a flat stroke to the right.
  const int pointsLast = st[ns - 1].pointCount;
  const bool flatEnd = pointsLast >= 3 && ex(3) < ex(1) && 2 * std::abs(ey(3) - ey(1)) < std::abs(ex(3) - ex(1));
  if (ns == 1 && top() == '7' && at12('2') && st[0].pointCount > 9 && flatEnd) wins('2');
  if (ns == 1 && top() == '8' && at12('2') && b < ly + (sb(0).h >> 2) && st[0].pointCount > 9 && flatEnd &&
      ex(1) > r - 0.2 * w && ey(1) > b - 0.2 * h)
    wins('2');
  // 39: a < beside an operator or beside a symbol it does not face.
  if (ns == 1 && top() == '<' && at12('2')) {
    bool two = false;
    if (L >= 0) {
      const Box a = bx(L);
      if (isOperator(topOf(L)))
        two = true;
      else if (a.b - a.t >= h && (b < a.t + 0.2 * a.h || t > a.b - 0.2 * a.h))
        two = true;
    }
    if (Rn >= 0 && isOperator(topOf(Rn))) two = true;
    if (two) wins('2');
  }
  // 40: a superset sign ending rightwards is a 2.
  if (ns == 1 && top() == 0x2283 && rankOf('2', 1, 4) >= 1 && st[0].pointCount > 14) {
    bool rising = true;
    for (int k = st[0].pointCount - 4; k < st[0].pointCount; ++k)
      if (px(k) < px(k - 1)) rising = false;
    if (rising) force('2');
  }
  // 41
  if (ns == 1 && top() == '~' && rankOf('2') >= 0 &&
      (shape.pathXSum > 1.2 * w || (n >= 2 && rank == n - 1) || (Rn >= 0 && (bx(Rn).cy > b || bx(Rn).cy < t))))
    force('2');
  // 42: the z of dz after an integral.
  if (ns == 1 && top() == '2' && at12('z') && topOf(0) == kIntegral && prev >= 0 && prev == L &&
      topOf(prev) == 'd' && bx(prev).t < t && t < bx(prev).b)
    wins('z');
  // 43: a small raised 0 after a digit is the degree ring.
  if (ns == 1 && top() == '0' && prev >= 0 && prev == L && isDigit(topOf(prev)) && topOf(prev) != '1') {
    const Box p = bx(prev);
    if (cy < p.t && p.r < ((l + r) >> 1) && h < 0.6 * p.h) force(kRing);
  }
  // 44
  if (ns == 2 && top() == 0x2208 && at12('t') && n >= 2 &&
      (last() || (next >= 0 && oneOf(topOf(next), {')', ']', '}'}))))
    wins('t');
  // 45: phi over a subset sign is the empty set.
  if (top() == 0x3D5 && next >= 0 && topOf(next) >= 0x2282 && topOf(next) <= 0x2285 && bx(next).w > 0.8 * w)
    hmcReplaceTop(&s, 0x2205);
  // 46
  if (ns == 2 && top() == 'l' && at(1) == '!') exchange1();
  // 47: a long stroke over a dot is an exclamation mark.
  if (ns == 2 && top() == '1' && rankOf('!') >= 0) {
    for (int k = 0; k < 2; ++k) {
      const Box a = sb(k), z = sb(1 - k);
      if (a.b < z.t && 2 * a.w < a.h && 6 * z.w < a.h && 6 * z.h < a.h) {
        force('!');
        break;
      }
    }
  }
  // 48
  if (ns == 2 && top() == 't' && at12('+') && next >= 0 && isDigit(topOf(next)) && onLine(bx(next), 0.3))
    wins('+');
  // 49: a plus with a bar started at the right, beside signs, is an f.
  if (ns == 2 && top() == '+' && at12('f') && 5 * sb(1).h <= sb(0).h - 1 && sb(0).w > 0.3 * sb(1).w &&
      fx - sb(0).l > 0.8 * sb(0).w && n >= 2) {
    const bool ends = first() || last();
    const bool signs = (prev >= 0 && isSign(topOf(prev))) || (next >= 0 && isSign(topOf(next))) ||
                       (next >= 0 && oneOf(topOf(next), {'(', '[', '{'}) && bx(next).h < h);
    if (ends || signs) wins('f');
  }
}

void Rules::part2() {
  const HMC_QUADRANT* q = shape.quadrants;
  // 50: a short stroke low beside a tall letter or bracket is a comma.
  if (ns == 1 && (top() == '1' || top() == '/') && prev >= 0) {
    const Box p = bx(prev);
    const HMC_SYMBOL_CODE pt = topOf(prev);
    if (p.h > 2.5 * h && shape.pathXSum < 1.2 * w && shape.pathYSum < 1.2 * h && p.t < b && b < p.cy &&
        (pt == ')' || isLetter(pt)))
      force(',');
  }
  // 51: a large bullet goes to the end (its score stays with its rank).
  if (ns == 1 && top() == kBullet && (h > R / 2 || w > W / 2)) {
    const int k = count();
    for (int i = 0; i + 1 < k; ++i) s.codes[i] = s.codes[i + 1];
    if (k >= 1) s.codes[k - 1] = kBullet;
  }
  // 52: a tiny comma raised between digits is a point.
  if (ns == 1 && top() == ',' && hasBothNeighbours() && isDigit(topOf(prev)) && isDigit(topOf(next)) && bx(prev).cy < cy &&
      bx(next).cy < cy && h < 0.1 * bx(prev).h)
    force('.');
  // 53
  if (ns == 1 && top() == '1' && at12('/') && shape.pathXSum < 1.2 * w && shape.pathYSum < 1.2 * h && hasBothNeighbours() &&
      !isOperator(topOf(prev)) && !isOperator(topOf(next)) && lx < ((l + r) >> 1) && R < h && bx(prev).h < h &&
      bx(next).h < h && onLine(bx(next), 0.3) && onLine(bx(prev), 0.3))
    wins('/');
  // 54
  if (ns == 1 && top() == '1' && hasBothNeighbours() && t < bx(prev).b + h && bx(prev).cy < t && isDigit(topOf(prev)) &&
      !isOperator(topOf(next)) && count() >= 2)
    hmcBringUp(&s, ',');
  // 55
  if (ns == 1 && top() == ')' && prev >= 0 && bx(prev).cy < t && t < bx(prev).b && h < 0.8 * bx(prev).h)
    hmcBringUp(&s, ',');
  // 56: a union sign among operators is a U.
  if (ns == 1 && top() == kUnion && n >= 2) {
    const int k = (at(1) == 'U' || at(1) == 'u') ? 1 : (at(2) == 'U' || at(2) == 'u') ? 2 : 0;
    if (k > 0 && (first() || last() || isOperator(topOf(prev)) || isOperator(topOf(next)))) hmcExchangeTop(&s, k);
  }
  // 57: a dot between two letters is a product dot.
  if (ns == 1 && top() == '.' && at(1) == kBullet && hasBothNeighbours() &&
      (isLetter(topOf(prev)) || oneOf(topOf(prev), {')', ']', '}'})) &&
      (isLetterOrBracketOpen(topOf(next)) || topOf(next) == '('))
    exchange1();
  // 58: an arc with no letter under it.
  if (ns == 1 && top() == 0x2312) {
    bool letterUnder = false;
    for (int pos = rank - 1; pos >= 0 && bx(m.xOrder[pos]).r >= l; --pos)
      if (isLetter(topOf(m.xOrder[pos])) && bx(m.xOrder[pos]).t > cy) letterUnder = true;
    for (int pos = rank + 1; pos < n && bx(m.xOrder[pos]).l <= r; ++pos)
      if (isLetter(topOf(m.xOrder[pos])) && bx(m.xOrder[pos]).t > cy) letterUnder = true;
    if (!letterUnder) {
      toLast();
      if (top() == 0x2229 &&
          ((prev >= 0 && !(isLetter(topOf(prev)) || oneOf(topOf(prev), {')', ']', '}'}))) ||
           (next >= 0 && !(isLetterOrBracketOpen(topOf(next)) || topOf(next) == '('))))
        toLast();
    }
  }
  // 59, 60: letters before a digit on their line are digits.
  if (ns == 1 && next >= 0 && closeRight(bx(next)) && onLine(bx(next), 0.3) && isDigit(topOf(next))) {
    if ((top() == 'g' || top() == 'q') && at12('9')) wins('9');
    if (top() == 's' && at12('5')) wins('5');
  }
  // 61: a tiny dash low between digits is a point.
  if (ns == 1 && top() == '-' && hasBothNeighbours() && isDigit(topOf(prev)) && isDigit(topOf(next)) && bx(prev).cy < t &&
      bx(next).cy < t && w < 0.3 * W && h < 0.3 * R)
    hmcBringUp(&s, '.');
  // 62
  if (ns == 1 && top() == '/') commaTests();
  // 63
  if (ns == 1 && top() == 'm' && at12('n') && fy > b - 0.2 * h && w < h) wins('n');
  // 64: a subset sign that is not between signs is a C.
  if (ns == 1 && top() == 0x2282 && n >= 2) {
    const int k = (at(1) == 'C' || at(1) == 'c') ? 1 : (at(2) == 'C' || at(2) == 'c') ? 2 : 0;
    const bool keep = hasBothNeighbours() && t + 0.3 * h <= bx(next).b && t + 0.3 * h <= bx(prev).b && !isSign(topOf(prev)) &&
                      !isSign(topOf(next));
    if (k > 0 && !keep) hmcExchangeTop(&s, k);
  }
  // 65: a slash beside a sign is a 1.
  if (ns == 1 && top() == '/' && at12('1')) {
    const bool byPrev = prev >= 0 && isSign(topOf(prev)) && topOf(prev) != '/';
    const bool byNext = next >= 0 && isSign(topOf(next)) && topOf(next) != '/';
    if (byPrev || byNext) wins('1');
  }
  // 66
  if (top() == 0x3C1 && at12('p') && fy < t + 0.2 * h && st[ns - 1].lastY < t + 0.7 * h) wins('p');
  // 67: a wide colon of flat strokes is an equals sign.
  if (ns == 2 && top() == ':' && at(1) == '=' && w > W / 2 &&
      (5 * sb(0).h <= sb(0).w - 1 || 5 * sb(1).h <= sb(1).w - 1))
    exchange1();
  // 68
  if (ns == 1 && top() == 'i' && next >= 0 && closeRight(bx(next)) && onLine(bx(next), 0.3) && isDigit(topOf(next)))
    hmcBringUp(&s, '1');
  // 69
  if (ns == 2 && oneOf(top(), {';', 'i', 'j'}) && at12('!')) {
    for (int k = 0; k < 2; ++k) {
      const Box a = sb(k), z = sb(1 - k);
      if (a.b < z.t && a.b - a.t >= 2 * z.h) {
        wins('!');
        break;
      }
    }
  }
  // 70
  if (ns == 1 && top() == 0x3B5 && at(1) == 0x2211 && h > 1.5 * R && next >= 0 && bx(next).h < h) exchange1();
  // 71, 72: an operand between signs.
  if (ns == 1 && top() == 0x221D && at12(0x3B1) && n >= 2 && operandTest()) wins(0x3B1);
  if (ns == 1 && top() == kUnion && n >= 2) {
    const int k = oneOf(at(1), {'U', 'V', 'u', 'v'}) ? 1 : oneOf(at(2), {'U', 'V', 'u', 'v'}) ? 2 : 0;
    if (k > 0 && operandTest()) hmcExchangeTop(&s, k);
  }
  // 73: a short stroke at the top right of a letter is a prime.
  if (ns == 1 && (top() == '1' || top() == ',') && shape.pathYSum < 1.1 * h && prev >= 0 && prev == L &&
      oneOf(topOf(prev), {'f', 'x', 'y', 'z', ')'})) {
    const Box p = bx(prev);
    const bool under = rank + 2 < n && bx(m.xOrder[rank + 1]).l <= l && bx(m.xOrder[rank + 2]).l <= l;
    if (h < 0.6 * p.h && std::abs(b - p.t) < 0.3 * p.h && !under) hmcPromote(&s, 0x27);
  }
  // 74: a wide integral sign is an s.
  if (top() == kIntegral && at12('s') && 0.8 * h < w &&
      (shape.pathXSum > 2 * w || (h < 2.5 * R && shape.pathXSum > 1.8 * w)))
    wins('s');
  // 75
  if (ns == 1 && top() == 'e' && at12('l') && h > 2 * w && (fx <= l + 10 || fy >= b - 10)) force('l');
  // 76
  if (ns == 2 && top() == ';' && rank >= 1 && hyp.symbols[L].centreY > b) toLast();
  // 77
  if (ns == 2 && top() == 'J' && at12('5') && flatBarTest()) force('5');
  // 78: two flat strokes are an equals sign.
  if (ns == 2 && top() == ':' && rankOf('=', 1, 3) >= 1) {
    const int sw0 = sb(0).w, sh0 = sb(0).h, sw1 = sb(1).w, sh1 = sb(1).h;
    const bool flat = (3 * sh0 < sw0 && 3 * sh1 < sw1) || (2 * sh0 < sw0 && 5 * sh1 < sw1) ||
                      (2 * sh1 < sw1 && 5 * sh0 < sw0);
    if ((flat && w > 0.6 * h) || (w > h && sw0 > 2 * sh0 && sw1 > 2 * sh1)) force('=');
  }
  // 79: a speck low between digits is a point, below an absolute size.
  if (ns == 1 && h < R / 2 && w < W / 2 && h < 20 && w < 20 && hasBothNeighbours() && isDigit(topOf(prev)) &&
      isDigit(topOf(next)) && prev == L && next == Rn && bx(prev).cy < t && bx(next).cy < t)
    force('.');
  // 80
  if (ns == 1 && top() == 0x2220 && at12('L') &&
      (rank == n - 1 || !(isDigit(topOf(Rn)) || (topOf(Rn) >= 'A' && topOf(Rn) <= 'Z'))))
    wins('L');
  // 81: an s beside a digit on its line is a 5.
  if (ns == 1 && top() == 's' && at12('5')) {
    bool five = false;
    if (L >= 0) {
      const Box a = bx(L);
      five = isDigit(topOf(L)) && closeLeft(a) && onLine(a, 0.4) &&
             (rank == 1 || hyp.symbols[L].centreX > bx(m.xOrder[rank - 2]).r);
    }
    if (!five && Rn >= 0) {
      const Box z = bx(Rn);
      five = isDigit(topOf(Rn)) && closeRight(z) && onLine(z, 0.4) &&
             (rank + 2 == n || hyp.symbols[Rn].centreX < bx(m.xOrder[rank + 2]).l);
    }
    if (five) wins('5');
  }
  // 82
  if (ns == 1 && top() == '8' && rankOf('2', 1, 4) >= 1 && b < fy + h / 6 && ly < ((t + b) >> 1) &&
      st[0].pointCount > 9 && px(3) < px(0) && 2 * std::abs(py(0) - py(3)) < std::abs(px(0) - px(3)) &&
      px(0) > r - 0.3 * w && py(3) > b - 0.2 * h)
    force('2');
  // 83: a tall straight stroke matching another bar is a bar.
  if (ns == 1 && top() == '1' && at12('|') && h > 2 * R && shape.pathYSum < 1.2 * h) {
    for (int j = 0; j < n; ++j) {
      const Box o = bx(j);
      if (j != idx && oneOf(topOf(j), {'1', 'l', '|'}) && 0.8 * h < o.h && o.h < 1.2 * h &&
          std::abs(o.cy - cy) < 0.15 * h) {
        force('|');
        s.scores[0] = static_cast<uint16_t>(0.8 * s.scores[0]);
        break;
      }
    }
  }
  // 84: a straight stroke in (a, b) is a comma.
  if (ns == 1 && top() == '1' && shape.pathYSum < 1.1 * h && 1 < rank && rank + 2 < n && isLetter(topOf(L)) &&
      isLetter(topOf(Rn)) && topOf(m.xOrder[rank - 2]) == '(' && topOf(m.xOrder[rank + 2]) == ')')
    force(',');
  // 85
  if (ns == 1 && top() == '1' && at12(',') && rank >= 1 && isDigit(topOf(L))) {
    const Box a = bx(L);
    if (a.b - 0.2 * a.h < t && t < a.b + 0.1 * a.h && h <= a.b - a.t) wins(',');
  }
  // 86
  if (ns == 1 && (top() == 0x40 || top() == 0x3B8) && at12('.') && h < 0.4 * R && w < 0.4 * R) wins('.');
  // 87: an integral sign with an operand left of it or a sign right of it.
  if (ns == 1 && top() == kIntegral && integralTest()) toLast();
  // 88: a u begun right of its end is a closed ring.
  if (ns == 1 && top() == 'u' && rankOf('0') >= 0 && fx > lx - 0.1 * w) {
    hmcForceCandidate('0', &s, 0);
    hmcForceCandidate('o', &s, 1);
    hmcForceCandidate('O', &s, 2);
    hmcForceCandidate(kRing, &s, 3);
  }
  // 89
  if (ns == 1 && top() == '9' && at12('1') && fx <= l + 9 && fy > t + 0.2 * h) force('1');
  // 90: a tilde ending low on the right is a 1 with a flag.
  if (ns == 1 && top() == '~' && rankOf('1', 1, 4) >= 1) {
    const int d = std::max(q[1].maxY, q[3].maxY) - std::max(q[0].maxY, q[2].maxY);
    if ((d > 0.2 * h && ly > b - 0.1 * h) || (fy > b - 0.4 * h && ly >= q[3].maxY - 9)) force('1');
  }
  // 91
  if (top() == 0x2190 && rankOf('t', 1, 3) >= 1 &&
      (w < h || (prev >= 0 && isSign(topOf(prev))) || (next >= 0 && isSign(topOf(next))) ||
       (Rn >= 0 && bx(Rn).l > r && (bx(Rn).t > b || bx(Rn).b < t))))
    force('t');
  // 92, 93
  if (ns == 1 && top() == 0x2283 && w < h && rank >= 1 && !isLetter(topOf(L))) toLast();
  if (ns == 1 && top() == 0x25A1 && next >= 0 && !isLetter(topOf(next))) toLast();
  // 94, 95: brackets without a partner on their line.
  for (const bool closing : {true, false}) {
    const auto kind = [closing](HMC_SYMBOL_CODE x) {
      return closing ? oneOf(x, {')', ']', '}'}) : oneOf(x, {'(', '[', '{'});
    };
    if (ns == 1 && kind(top()) && n >= 2 && !partnerFound(closing)) {
      toLast();
      if (kind(top())) toLast();
    }
  }
  // 96
  if (ns == 1 && top() == 0x3C8 && at(1) == 'y') exchange1();
  // 97, 98: an arrow with a flat bar across its middle is a plus.
  if (ns == 2 && top() == 0x2193 && at12('+') && 5 * sb(1).h <= sb(1).w - 1 && sb(1).b < sb(0).b) force('+');
  if (ns == 2 && top() == 0x2191 && at12('+') && 5 * sb(1).h <= sb(1).w - 1 && sb(0).t < sb(1).t) force('+');
  // 99
  if (ns == 2 && top() == 0x22A5 && rankOf('+', 1, 4) >= 1 &&
      ((prev >= 0 && !isLetter(topOf(prev))) || (next >= 0 && !isLetter(topOf(next)))))
    force('+');
  // 100: a radical with nothing under it.
  if (top() == kRadical && n >= 2 && (Rn < 0 || bx(Rn).l > r) && (L < 0 || bx(L).r < l)) toLast();
  // 101
  if (ns == 1 && top() == 'm' && at(1) == 'n' && s.scores[1] - s.scores[0] < 1000 &&
      (fy > cy || (fy > t + 0.2 * h && st[0].pointCount >= 3 && py(0) > py(2))))
    exchange1();
  // 102: a small mark low between two digits is a point.
  if (ns == 1 && top() != ',' && top() != '-' && rank >= 1 && rank <= n - 2 && isDigit(topOf(L)) &&
      isDigit(topOf(Rn))) {
    const Box a = bx(L), z = bx(Rn);
    if (h < 0.3 * a.h && w < 0.3 * a.h && h < 0.3 * z.h && w < 0.3 * z.h && a.cy < t && z.cy < t && b < a.b + h &&
        b < z.b + h)
      force('.');
  }
  // 103
  if (ns == 1 && top() == 'J' && at(1) == 0x2283 && fx < r - 0.3 * w && q[1].maxX <= q[3].maxX && prev >= 0 &&
      isLetter(topOf(prev)) && next >= 0 && isLetter(topOf(next)))
    exchange1();
  // 104
  if (ns == 1 && top() == kUnion && at12('U') && unionTest()) wins('U');
  // 105: a dot between non-digits is a product dot, its old score made a little worse.
  if (ns == 1 && top() == '.' && at(1) == kBullet && rank >= 1 && !isDigit(topOf(L)) && Rn >= 0 &&
      !isDigit(topOf(Rn))) {
    exchange1();
    s.scores[1] = static_cast<uint16_t>(1.1 * s.scores[1]);
  }
  // 106: an element sign with no operand after it.
  if (ns == 2 && top() == 0x2208 && Rn >= 0 && closeRight(bx(Rn)) && onLine(bx(Rn), 0.7)) {
    const HMC_SEG_SYMBOL& o = hyp.symbols[Rn];
    const HMC_SYMBOL_CODE second = o.candidateCount >= 2 ? o.codes[1] : 0;
    if (!(isLetter(o.codes[0]) || oneOf(o.codes[0], {'(', '[', '{'})) &&
        !(isLetterOrBracketOpen(second) || second == '('))
      toLast();
  }
  // 107
  if (ns == 2 && top() == 0x2207 && at(1) == 0x221E && xOverlap(sb(0), sb(1)) + 1 < 0.1 * w) toLast();
  // 108: parallel bars as a norm.
  if (top() == 0x2225 &&
      ((ns == 2 && (rank == 0 || rank == n - 1)) ||
       (ns == 2 && !(L >= 0 && isLetter(topOf(L))) && !(Rn >= 0 && isLetter(topOf(Rn)))) || (4 * R < h && 4 * w < h)))
    hmcPromote(&s, 0x2016);
  // 109: a small ring in the middle of the line is the ring operator. A zero or a letter o stands on
  // the line, an exponent rises above its base and an index sinks below it; only the operator floats
  // between the top and the foot of the operands beside it. The classifier scores the four alike, so
  // the look-alikes leave the list: no later choice among equal scores brings one back.
  if (ns == 1 && oneOf(top(), {'0', 'o', 'O'}) && rankOf(kRing, 1) >= 1 && ringBetweenOperands()) {
    force(kRing);
    for (const HMC_SYMBOL_CODE c : {'0', 'o', 'O'})
      while (rankOf(c, 1) >= 1) hmcDelete(c, &s);
    // A loop over a fifth of the writer's character height is no speck: the point and the centred
    // dot listed behind the ring go too (after a fraction a language model path took the dot). A
    // smaller one may be the product dot drawn round (x^{2}\cdot x^{3}) and keeps them.
    if (5 * h > R)
      for (const HMC_SYMBOL_CODE c : {HMC_SYMBOL_CODE{'.'}, kBullet})
        while (rankOf(c, 1) >= 1) hmcDelete(c, &s);
  }
}

// Both x neighbours stand beside the symbol (gap under their height) and are at least 1.3 times as
// high; the symbol lies inside the height of each, its foot above theirs by 0.15 of that height. A
// bracket measures it only from outside, as in (f)\circ(g): a small zero at the end of a number
// shares the middle of the bracket that closes after it, and so does one that opens a group; a bar
// or a double bar, closing or opening alike, measures nothing. A fraction or a radical beside it
// has no such neighbour in x order (its nearest symbol is a small part of it), so on one side it
// may stand in: see operandBeside.
bool Rules::ringBetweenOperands() const {
  int beside = 0;
  for (const int j : {L, Rn}) {
    if (operandBeside(j, j == L)) continue;
    if (beside++ > 0 || !(j == L ? fractionOrRadicalBefore() : fractionAfter())) return false;
  }
  return true;
}

bool Rules::operandBeside(int j, bool before) const {
  if (j < 0 || oneOf(topOf(j), {'|', 0x2016})) return false;
  if (oneOf(topOf(j), before ? std::initializer_list<HMC_SYMBOL_CODE>{'(', '[', '{'}
                             : std::initializer_list<HMC_SYMBOL_CODE>{')', ']', '}'}))
    return false;
  const Box o = bx(j);
  const int gap = before ? l - o.r : o.l - r;
  if (o.h < 1.3 * h || gap > o.h || gap < -0.2 * w) return false;
  return t > o.t && b <= o.b - 0.15 * o.h;
}

// A fraction bar ends or starts just beside the symbol (gap under the symbol's height), at least
// twice as long as the symbol is high, with something over it and under it, and runs through the
// symbol's height: the ring floats on the bar's line, as an operator after a fraction does.
bool Rules::fractionBeside(bool before) const {
  for (int j = 0; j < n; ++j) {
    if (j == idx || topOf(j) != '-') continue;
    const Box o = bx(j);
    const int gap = before ? l - o.r : o.l - r;
    if (gap > h || gap < -0.2 * w || o.w < 2 * h || o.cy <= t || o.cy >= b) continue;
    bool over = false, under = false;
    for (int k = 0; k < n && !(over && under); ++k) {
      if (k == idx || k == j) continue;
      const Box p = bx(k);
      if (xOverlap(p, o) <= 0) continue;
      over = over || p.b < o.t;
      under = under || p.t > o.b;
    }
    if (over && under) return true;
  }
  return false;
}

// Before the symbol a fraction, or a radical whose sign ends just left of it (its box holds its
// radicand) and measures it as an operand does.
bool Rules::fractionOrRadicalBefore() const {
  if (fractionBeside(true)) return true;
  for (int j = 0; j < n; ++j)
    if (j != idx && topOf(j) == kRadical && bx(j).r < l && operandBeside(j, true)) return true;
  return false;
}

bool Rules::fractionAfter() const { return fractionBeside(false); }

void Rules::run() {
  part1();
  part2();
}

}  // namespace

extern "C" void hmcConfusablePairRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                                       const HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE* shape) {
  if (context == nullptr || hypothesis == nullptr || measures == nullptr || shape == nullptr) return;
  if (symbol < 0 || symbol >= std::min<int>(hypothesis->symbolCount, HMC_MAX_SYMBOLS)) return;
  const HMC_SEG_SYMBOL& s = hypothesis->symbols[symbol];
  if (s.firstStroke < 0 || s.lastStroke < s.firstStroke || s.lastStroke >= HMC_MAX_STROKES) return;
  if (shape->strokes < 1) return;
  Rules(*context, *hypothesis, symbol, *measures, *shape).run();
}
