// The second part of the confusable-pair rules, in their order: each looks at the top code as the rules
// before it left it.
#include "hmc_confusable_rules.h"

namespace hmc_confusable {

// 50: a short stroke low beside a tall letter or bracket is a comma.
void Rules::rule50() {
  if (ns == 1 && (top() == '1' || top() == '/') && prev >= 0) {
    const Box p = bx(prev);
    const HMC_SYMBOL_CODE pt = topOf(prev);
    if (p.h > 2.5 * h && shape.pathXSum < 1.2 * w && shape.pathYSum < 1.2 * h && p.t < b && b < p.cy &&
        (pt == ')' || isLetter(pt)))
      force(',');
  }
}

// 51: a large bullet goes to the end (its score stays with its rank).
void Rules::rule51() {
  if (ns == 1 && top() == kBullet && (h > R / 2 || w > W / 2)) {
    const int k = count();
    for (int i = 0; i + 1 < k; ++i) s.codes[i] = s.codes[i + 1];
    if (k >= 1) s.codes[k - 1] = kBullet;
  }
}

// 52: a tiny comma raised between digits is a point.
void Rules::rule52() {
  if (ns == 1 && top() == ',' && hasBothNeighbours() && isDigit(topOf(prev)) && isDigit(topOf(next)) && bx(prev).cy < cy &&
      bx(next).cy < cy && h < 0.1 * bx(prev).h)
    force('.');
}

// 53
void Rules::rule53() {
  if (ns == 1 && top() == '1' && at12('/') && shape.pathXSum < 1.2 * w && shape.pathYSum < 1.2 * h && hasBothNeighbours() &&
      !isOperator(topOf(prev)) && !isOperator(topOf(next)) && lx < ((l + r) >> 1) && R < h && bx(prev).h < h &&
      bx(next).h < h && onLine(bx(next), 0.3) && onLine(bx(prev), 0.3))
    wins('/');
}

// 54
void Rules::rule54() {
  if (ns == 1 && top() == '1' && hasBothNeighbours() && t < bx(prev).b + h && bx(prev).cy < t && isDigit(topOf(prev)) &&
      !isOperator(topOf(next)) && count() >= 2)
    hmcBringUp(&s, ',');
}

// 55
void Rules::rule55() {
  if (ns == 1 && top() == ')' && prev >= 0 && bx(prev).cy < t && t < bx(prev).b && h < 0.8 * bx(prev).h)
    hmcBringUp(&s, ',');
}

// 56: a union sign among operators is a U.
void Rules::rule56() {
  if (ns == 1 && top() == kUnion && n >= 2) {
    const int k = (at(1) == 'U' || at(1) == 'u') ? 1 : (at(2) == 'U' || at(2) == 'u') ? 2 : 0;
    if (k > 0 && (first() || last() || isOperator(topOf(prev)) || isOperator(topOf(next)))) hmcExchangeTop(&s, k);
  }
}

// 57: a dot between two letters is a product dot.
void Rules::rule57() {
  if (ns == 1 && top() == '.' && at(1) == kBullet && hasBothNeighbours() &&
      (isLetter(topOf(prev)) || oneOf(topOf(prev), {')', ']', '}'})) &&
      (isLetterOrBracketOpen(topOf(next)) || topOf(next) == '('))
    exchange1();
}

// 58: an arc with no letter under it.
void Rules::rule58() {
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
}

// 59, 60: letters before a digit on their line are digits.
void Rules::rules59And60() {
  if (ns == 1 && next >= 0 && closeRight(bx(next)) && onLine(bx(next), 0.3) && isDigit(topOf(next))) {
    if ((top() == 'g' || top() == 'q') && at12('9')) wins('9');
    if (top() == 's' && at12('5')) wins('5');
  }
}

// 61: a tiny dash low between digits is a point.
void Rules::rule61() {
  if (ns == 1 && top() == '-' && hasBothNeighbours() && isDigit(topOf(prev)) && isDigit(topOf(next)) && bx(prev).cy < t &&
      bx(next).cy < t && w < 0.3 * W && h < 0.3 * R)
    hmcBringUp(&s, '.');
}

// 62
void Rules::rule62() {
  if (ns == 1 && top() == '/') commaTests();
}

// 63
void Rules::rule63() {
  if (ns == 1 && top() == 'm' && at12('n') && fy > b - 0.2 * h && w < h) wins('n');
}

// 64: a subset sign that is not between signs is a C.
void Rules::rule64() {
  if (ns == 1 && top() == 0x2282 && n >= 2) {
    const int k = (at(1) == 'C' || at(1) == 'c') ? 1 : (at(2) == 'C' || at(2) == 'c') ? 2 : 0;
    const bool keep = hasBothNeighbours() && t + 0.3 * h <= bx(next).b && t + 0.3 * h <= bx(prev).b && !isSign(topOf(prev)) &&
                      !isSign(topOf(next));
    if (k > 0 && !keep) hmcExchangeTop(&s, k);
  }
}

// 65: a slash beside a sign is a 1.
void Rules::rule65() {
  if (ns == 1 && top() == '/' && at12('1')) {
    const bool byPrev = prev >= 0 && isSign(topOf(prev)) && topOf(prev) != '/';
    const bool byNext = next >= 0 && isSign(topOf(next)) && topOf(next) != '/';
    if (byPrev || byNext) wins('1');
  }
}

// 66
void Rules::rule66() {
  if (top() == 0x3C1 && at12('p') && fy < t + 0.2 * h && st[ns - 1].lastY < t + 0.7 * h) wins('p');
}

// 67: a wide colon of flat strokes is an equals sign.
void Rules::rule67() {
  if (ns == 2 && top() == ':' && at(1) == '=' && w > W / 2 &&
      (5 * sb(0).h <= sb(0).w - 1 || 5 * sb(1).h <= sb(1).w - 1))
    exchange1();
}

// 68
void Rules::rule68() {
  if (ns == 1 && top() == 'i' && next >= 0 && closeRight(bx(next)) && onLine(bx(next), 0.3) && isDigit(topOf(next)))
    hmcBringUp(&s, '1');
}

// 69
void Rules::rule69() {
  if (ns == 2 && oneOf(top(), {';', 'i', 'j'}) && at12('!')) {
    for (int k = 0; k < 2; ++k) {
      const Box a = sb(k), z = sb(1 - k);
      if (a.b < z.t && a.b - a.t >= 2 * z.h) {
        wins('!');
        break;
      }
    }
  }
}

// 70
void Rules::rule70() {
  if (ns == 1 && top() == 0x3B5 && at(1) == 0x2211 && h > 1.5 * R && next >= 0 && bx(next).h < h) exchange1();
}

// 71, 72: an operand between signs.
void Rules::rules71And72() {
  if (ns == 1 && top() == 0x221D && at12(0x3B1) && n >= 2 && operandTest()) wins(0x3B1);
  if (ns == 1 && top() == kUnion && n >= 2) {
    const int k = oneOf(at(1), {'U', 'V', 'u', 'v'}) ? 1 : oneOf(at(2), {'U', 'V', 'u', 'v'}) ? 2 : 0;
    if (k > 0 && operandTest()) hmcExchangeTop(&s, k);
  }
}

// 73: a short stroke at the top right of a letter is a prime.
void Rules::rule73() {
  if (ns == 1 && (top() == '1' || top() == ',') && shape.pathYSum < 1.1 * h && prev >= 0 && prev == L &&
      oneOf(topOf(prev), {'f', 'x', 'y', 'z', ')'})) {
    const Box p = bx(prev);
    const bool under = rank + 2 < n && bx(m.xOrder[rank + 1]).l <= l && bx(m.xOrder[rank + 2]).l <= l;
    if (h < 0.6 * p.h && std::abs(b - p.t) < 0.3 * p.h && !under) hmcPromote(&s, 0x27);
  }
}

// 74: a wide integral sign is an s.
void Rules::rule74() {
  if (top() == kIntegral && at12('s') && 0.8 * h < w &&
      (shape.pathXSum > 2 * w || (h < 2.5 * R && shape.pathXSum > 1.8 * w)))
    wins('s');
}

// 75
void Rules::rule75() {
  if (ns == 1 && top() == 'e' && at12('l') && h > 2 * w && (fx <= l + 10 || fy >= b - 10)) force('l');
}

// 76
void Rules::rule76() {
  if (ns == 2 && top() == ';' && rank >= 1 && hyp.symbols[L].centreY > b) toLast();
}

// 77
void Rules::rule77() {
  if (ns == 2 && top() == 'J' && at12('5') && flatBarTest()) force('5');
}

// 78: two flat strokes are an equals sign.
void Rules::rule78() {
  if (ns == 2 && top() == ':' && rankOf('=', 1, 3) >= 1) {
    const int sw0 = sb(0).w, sh0 = sb(0).h, sw1 = sb(1).w, sh1 = sb(1).h;
    const bool flat = (3 * sh0 < sw0 && 3 * sh1 < sw1) || (2 * sh0 < sw0 && 5 * sh1 < sw1) ||
                      (2 * sh1 < sw1 && 5 * sh0 < sw0);
    if ((flat && w > 0.6 * h) || (w > h && sw0 > 2 * sh0 && sw1 > 2 * sh1)) force('=');
  }
}

// 79: a speck low between digits is a point, below an absolute size.
void Rules::rule79() {
  if (ns == 1 && h < R / 2 && w < W / 2 && h < 20 && w < 20 && hasBothNeighbours() && isDigit(topOf(prev)) &&
      isDigit(topOf(next)) && prev == L && next == Rn && bx(prev).cy < t && bx(next).cy < t)
    force('.');
}

// 80
void Rules::rule80() {
  if (ns == 1 && top() == 0x2220 && at12('L') &&
      (rank == n - 1 || !(isDigit(topOf(Rn)) || (topOf(Rn) >= 'A' && topOf(Rn) <= 'Z'))))
    wins('L');
}

// 81: an s beside a digit on its line is a 5.
void Rules::rule81() {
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
}

// 82
void Rules::rule82() {
  if (ns == 1 && top() == '8' && rankOf('2', 1, 4) >= 1 && b < fy + h / 6 && ly < ((t + b) >> 1) &&
      st[0].pointCount > 9 && px(3) < px(0) && 2 * std::abs(py(0) - py(3)) < std::abs(px(0) - px(3)) &&
      px(0) > r - 0.3 * w && py(3) > b - 0.2 * h)
    force('2');
}

// 83: a tall straight stroke matching another bar is a bar.
void Rules::rule83() {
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
}

// 84: a straight stroke in (a, b) is a comma.
void Rules::rule84() {
  if (ns == 1 && top() == '1' && shape.pathYSum < 1.1 * h && 1 < rank && rank + 2 < n && isLetter(topOf(L)) &&
      isLetter(topOf(Rn)) && topOf(m.xOrder[rank - 2]) == '(' && topOf(m.xOrder[rank + 2]) == ')')
    force(',');
}

// 85
void Rules::rule85() {
  if (ns == 1 && top() == '1' && at12(',') && rank >= 1 && isDigit(topOf(L))) {
    const Box a = bx(L);
    if (a.b - 0.2 * a.h < t && t < a.b + 0.1 * a.h && h <= a.b - a.t) wins(',');
  }
}

// 86
void Rules::rule86() {
  if (ns == 1 && (top() == 0x40 || top() == 0x3B8) && at12('.') && h < 0.4 * R && w < 0.4 * R) wins('.');
}

// 87: an integral sign with an operand left of it or a sign right of it.
void Rules::rule87() {
  if (ns == 1 && top() == kIntegral && integralTest()) toLast();
}

// 88: a u begun right of its end is a closed ring.
void Rules::rule88() {
  if (ns == 1 && top() == 'u' && rankOf('0') >= 0 && fx > lx - 0.1 * w) {
    hmcForceCandidate('0', &s, 0);
    hmcForceCandidate('o', &s, 1);
    hmcForceCandidate('O', &s, 2);
    hmcForceCandidate(kRing, &s, 3);
  }
}

// 89
void Rules::rule89() {
  if (ns == 1 && top() == '9' && at12('1') && fx <= l + 9 && fy > t + 0.2 * h) force('1');
}

// 90: a tilde ending low on the right is a 1 with a flag.
void Rules::rule90() {
  const HMC_QUADRANT* q = shape.quadrants;
  if (ns == 1 && top() == '~' && rankOf('1', 1, 4) >= 1) {
    const int d = std::max(q[1].maxY, q[3].maxY) - std::max(q[0].maxY, q[2].maxY);
    if ((d > 0.2 * h && ly > b - 0.1 * h) || (fy > b - 0.4 * h && ly >= q[3].maxY - 9)) force('1');
  }
}

// 91
void Rules::rule91() {
  if (top() == 0x2190 && rankOf('t', 1, 3) >= 1 &&
      (w < h || (prev >= 0 && isSign(topOf(prev))) || (next >= 0 && isSign(topOf(next))) ||
       (Rn >= 0 && bx(Rn).l > r && (bx(Rn).t > b || bx(Rn).b < t))))
    force('t');
}

// 92, 93
void Rules::rules92And93() {
  if (ns == 1 && top() == 0x2283 && w < h && rank >= 1 && !isLetter(topOf(L))) toLast();
  if (ns == 1 && top() == 0x25A1 && next >= 0 && !isLetter(topOf(next))) toLast();
}

// 94, 95: brackets without a partner on their line.
void Rules::rules94And95() {
  for (const bool closing : {true, false}) {
    const auto kind = [closing](HMC_SYMBOL_CODE x) {
      return closing ? oneOf(x, {')', ']', '}'}) : oneOf(x, {'(', '[', '{'});
    };
    if (ns == 1 && kind(top()) && n >= 2 && !partnerFound(closing)) {
      toLast();
      if (kind(top())) toLast();
    }
  }
}

// 96
void Rules::rule96() {
  if (ns == 1 && top() == 0x3C8 && at(1) == 'y') exchange1();
}

// 97, 98: an arrow with a flat bar across its middle is a plus.
void Rules::rules97And98() {
  if (ns == 2 && top() == 0x2193 && at12('+') && 5 * sb(1).h <= sb(1).w - 1 && sb(1).b < sb(0).b) force('+');
  if (ns == 2 && top() == 0x2191 && at12('+') && 5 * sb(1).h <= sb(1).w - 1 && sb(0).t < sb(1).t) force('+');
}

// 99
void Rules::rule99() {
  if (ns == 2 && top() == 0x22A5 && rankOf('+', 1, 4) >= 1 &&
      ((prev >= 0 && !isLetter(topOf(prev))) || (next >= 0 && !isLetter(topOf(next)))))
    force('+');
}

// 100: a radical with nothing under it.
void Rules::rule100() {
  if (top() == kRadical && n >= 2 && (Rn < 0 || bx(Rn).l > r) && (L < 0 || bx(L).r < l)) toLast();
}

// 101
void Rules::rule101() {
  if (ns == 1 && top() == 'm' && at(1) == 'n' && s.scores[1] - s.scores[0] < 1000 &&
      (fy > cy || (fy > t + 0.2 * h && st[0].pointCount >= 3 && py(0) > py(2))))
    exchange1();
}

// 102: a small mark low between two digits is a point.
void Rules::rule102() {
  if (ns == 1 && top() != ',' && top() != '-' && rank >= 1 && rank <= n - 2 && isDigit(topOf(L)) &&
      isDigit(topOf(Rn))) {
    const Box a = bx(L), z = bx(Rn);
    if (h < 0.3 * a.h && w < 0.3 * a.h && h < 0.3 * z.h && w < 0.3 * z.h && a.cy < t && z.cy < t && b < a.b + h &&
        b < z.b + h)
      force('.');
  }
}

// 103
void Rules::rule103() {
  const HMC_QUADRANT* q = shape.quadrants;
  if (ns == 1 && top() == 'J' && at(1) == 0x2283 && fx < r - 0.3 * w && q[1].maxX <= q[3].maxX && prev >= 0 &&
      isLetter(topOf(prev)) && next >= 0 && isLetter(topOf(next)))
    exchange1();
}

// 104
void Rules::rule104() {
  if (ns == 1 && top() == kUnion && at12('U') && unionTest()) wins('U');
}

// 105: a dot between non-digits is a product dot, its old score made a little worse.
void Rules::rule105() {
  if (ns == 1 && top() == '.' && at(1) == kBullet && rank >= 1 && !isDigit(topOf(L)) && Rn >= 0 &&
      !isDigit(topOf(Rn))) {
    exchange1();
    s.scores[1] = static_cast<uint16_t>(1.1 * s.scores[1]);
  }
}

// 106: an element sign with no operand after it.
void Rules::rule106() {
  if (ns == 2 && top() == 0x2208 && Rn >= 0 && closeRight(bx(Rn)) && onLine(bx(Rn), 0.7)) {
    const HMC_SEG_SYMBOL& o = hyp.symbols[Rn];
    const HMC_SYMBOL_CODE second = o.candidateCount >= 2 ? o.codes[1] : 0;
    if (!(isLetter(o.codes[0]) || oneOf(o.codes[0], {'(', '[', '{'})) &&
        !(isLetterOrBracketOpen(second) || second == '('))
      toLast();
  }
}

// 107
void Rules::rule107() {
  if (ns == 2 && top() == 0x2207 && at(1) == 0x221E && xOverlap(sb(0), sb(1)) + 1 < 0.1 * w) toLast();
}

// 108: parallel bars as a norm.
void Rules::rule108() {
  if (top() == 0x2225 &&
      ((ns == 2 && (rank == 0 || rank == n - 1)) ||
       (ns == 2 && !(L >= 0 && isLetter(topOf(L))) && !(Rn >= 0 && isLetter(topOf(Rn)))) || (4 * R < h && 4 * w < h)))
    hmcPromote(&s, 0x2016);
}

// 109: a small ring in the middle of the line is the ring operator. A zero or a letter o stands on
// the line, an exponent rises above its base and an index sinks below it; only the operator floats
// between the top and the foot of the operands beside it. The classifier scores the four alike, so
// the look-alikes leave the list: no later choice among equal scores brings one back.
void Rules::rule109() {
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

// The rules of the second part in their order: the numbers they go by, what each decides, its member.
const ConfusableRule kPart2[] = {
    {"50", "a short stroke low beside a tall letter or bracket is a comma", &Rules::rule50},
    {"51", "a large bullet goes to the end (its score stays with its rank)", &Rules::rule51},
    {"52", "a tiny comma raised between digits is a point", &Rules::rule52},
    {"53", "a curved 1 between low neighbours on its line is the slash", &Rules::rule53},
    {"54", "a 1 hanging low after a digit is the comma", &Rules::rule54},
    {"55", "a small ) low after a symbol is the comma", &Rules::rule55},
    {"56", "a union sign among operators is a U", &Rules::rule56},
    {"57", "a dot between two letters is a product dot", &Rules::rule57},
    {"58", "an arc with no letter under it", &Rules::rule58},
    {"59, 60", "letters before a digit on their line are digits", &Rules::rules59And60},
    {"61", "a tiny dash low between digits is a point", &Rules::rule61},
    {"62", "a slash: the comma tests", &Rules::rule62},
    {"63", "an m begun at its foot, narrower than high, is the n", &Rules::rule63},
    {"64", "a subset sign that is not between signs is a C", &Rules::rule64},
    {"65", "a slash beside a sign is a 1", &Rules::rule65},
    {"66", "a rho begun high and ending high is the p", &Rules::rule66},
    {"67", "a wide colon of flat strokes is an equals sign", &Rules::rule67},
    {"68", "an i before a digit on its line is the 1", &Rules::rule68},
    {"69", "a tall stroke over a small one is the !", &Rules::rule69},
    {"70", "a tall epsilon before smaller symbols is the sum", &Rules::rule70},
    {"71, 72", "an operand between signs", &Rules::rules71And72},
    {"73", "a short stroke at the top right of a letter is a prime", &Rules::rule73},
    {"74", "a wide integral sign is an s", &Rules::rule74},
    {"75", "a tall thin e begun at an edge is the l", &Rules::rule75},
    {"76", "a semicolon above its left neighbour's middle goes to the end", &Rules::rule76},
    {"77", "a J with a flat bar is the 5", &Rules::rule77},
    {"78", "two flat strokes are an equals sign", &Rules::rule78},
    {"79", "a speck low between digits is a point, below an absolute size", &Rules::rule79},
    {"80", "an angle sign not before a digit or capital is the L", &Rules::rule80},
    {"81", "an s beside a digit on its line is a 5", &Rules::rule81},
    {"82", "an 8 ending in a flat stroke to the right is the 2", &Rules::rule82},
    {"83", "a tall straight stroke matching another bar is a bar", &Rules::rule83},
    {"84", "a straight stroke in (a, b) is a comma", &Rules::rule84},
    {"85", "a 1 at the foot of a digit before it is the comma", &Rules::rule85},
    {"86", "a small @ or theta is the point", &Rules::rule86},
    {"87", "an integral sign with an operand left of it or a sign right of it", &Rules::rule87},
    {"88", "a u begun right of its end is a closed ring", &Rules::rule88},
    {"89", "a 9 begun at its left edge below the top is the 1", &Rules::rule89},
    {"90", "a tilde ending low on the right is a 1 with a flag", &Rules::rule90},
    {"91", "a left arrow narrower than high, beside a sign or off its neighbour's line, is the t", &Rules::rule91},
    {"92, 93", "a narrow superset sign after a non-letter, and a box before a non-letter, go to the end",
     &Rules::rules92And93},
    {"94, 95", "brackets without a partner on their line", &Rules::rules94And95},
    {"96", "psi with y second is the y", &Rules::rule96},
    {"97, 98", "an arrow with a flat bar across its middle is a plus", &Rules::rules97And98},
    {"99", "a two-stroke perpendicular sign beside a non-letter is the plus", &Rules::rule99},
    {"100", "a radical with nothing under it", &Rules::rule100},
    {"101", "an m begun low with n second is the n", &Rules::rule101},
    {"102", "a small mark low between two digits is a point", &Rules::rule102},
    {"103", "a J with the superset sign second, between letters, is that sign", &Rules::rule103},
    {"104", "a union sign between operands is the U", &Rules::rule104},
    {"105", "a dot between non-digits is a product dot, its old score made a little worse", &Rules::rule105},
    {"106", "an element sign with no operand after it", &Rules::rule106},
    {"107", "a nabla over an infinity sign goes to the end", &Rules::rule107},
    {"108", "parallel bars as a norm", &Rules::rule108},
    {"109", "a small ring in the middle of the line is the ring operator. A zero or a letter o stands on",
     &Rules::rule109},
};

void Rules::part2() {
  for (const ConfusableRule& rule : kPart2) (this->*rule.run)();
}

}  // namespace hmc_confusable
