// The second part of the confusable-pair rules, in their order: each looks at the top code as the rules
// before it left it.
#include "hmc_confusable_rules.h"

namespace hmc_confusable {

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

}  // namespace hmc_confusable
