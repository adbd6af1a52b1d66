// The confusable-pair rules that close the per-symbol pass of candidate post-processing. The
// classifiers see one stroke group at a time, so they confuse codes that differ only in size, in their
// place against the neighbours or in stroke layout (a decimal point and a dot, the times sign and x, a
// radical and r, 2 and z, 1 and /, brackets without a partner). Each rule looks at the top code as the
// rules before it left it, so the order of the sequence matters and is kept as one list: its first
// and second parts are in hmc_confusable_part1.cpp and hmc_confusable_part2.cpp; this file holds the
// tests the rules call and the entry.
#include "hmc_confusable_rules.h"

namespace hmc_confusable {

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

}  // namespace hmc_confusable

using hmc_confusable::Rules;

extern "C" void hmcConfusablePairRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                                       const HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE* shape) {
  if (context == nullptr || hypothesis == nullptr || measures == nullptr || shape == nullptr) return;
  if (symbol < 0 || symbol >= std::min<int>(hypothesis->symbolCount, HMC_MAX_SYMBOLS)) return;
  const HMC_SEG_SYMBOL& s = hypothesis->symbols[symbol];
  if (s.firstStroke < 0 || s.lastStroke < s.firstStroke || s.lastStroke >= HMC_MAX_STROKES) return;
  if (shape->strokes < 1) return;
  Rules(*context, *hypothesis, symbol, *measures, *shape).run();
}
