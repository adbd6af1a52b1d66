// The first part of the confusable-pair rules, in their order: each looks at the top code as the rules
// before it left it.
#include "hmc_confusable_rules.h"

namespace hmc_confusable {

// 1: a tiny stroke low between two symbols is a decimal point.
void Rules::rule1() {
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
}

// 2: a wide double arrow up is pi.
void Rules::rule2() {
  if (top() == 0x21D1 && at12(kPi) && 2 * h < w) wins(kPi);
}

// 3: a tall left arrow is the next candidate.
void Rules::rule3() {
  if (top() == 0x2190 && h > 1.5 * w) exchange1();
}

// 4: a flat diagonal arrow points right.
void Rules::rule4() {
  if ((top() == 0x2197 || top() == 0x2198) && 2 * h < w &&
      (at(1) == 0x2192 || ((at(1) == 0x2197 || at(1) == 0x2198) && at(2) == 0x2192)))
    wins(0x2192);
}

// 5: an S of two strokes is rather a 1 with a mark.
void Rules::rule5() {
  if (ns == 2 && (top() == 'S' || top() == 's')) hmcBringUp(&s, '1');
}

// 6: a product sign no taller than its neighbour is pi. Alone in its hypothesis it has nothing to be
// compared with and stays.
void Rules::rule6() {
  if (top() == 0x220F && at(1) == kPi && h < R && ((last() && n >= 2) || (next >= 0 && 1.5 * bx(next).h > h)))
    exchange1();
}

// 7: a t between two letters with one short bar is a plus.
void Rules::rule7() {
  if (ns == 2 && top() == 't' && hasBothNeighbours() && isLetter(topOf(prev)) && isLetter(topOf(next)) &&
      (sb(0).w < 0.3 * w || sb(1).w < 0.3 * w))
    wins('+');
}

// 8: a tall 0 with a short bar across its middle is theta.
void Rules::rule8() {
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
}

// 9: a small big operator is the next candidate.
void Rules::rule9() {
  if (oneOf(top(), {kIntegral, 0x2211, 0x220F}) && count() >= 2 &&
      ((h < 0.8 * R && 1.3 * s.scores[0] > s.scores[1]) || R > 2 * h))
    exchange1();
}

// 10: a narrow > is a parenthesis.
void Rules::rule10() {
  if (ns == 1 && top() == '>' && at12(')') && 0.4 * h > w) wins(')');
}

// 11: a semicolon above its neighbours is j.
void Rules::rule11() {
  if (ns == 2 && top() == ';' &&
      ((first() && n >= 2) || (!first() && t < bx(prev).t) || (next >= 0 && t < bx(next).t)))
    hmcBringUp(&s, 'j');
}

// 12: the times sign or the letter x.
void Rules::rule12() {
  if (top() == kTimes && (at(1) == 'X' || at(1) == 'x') && xTestForLetter()) exchange1();
}

// 13: chi is x.
void Rules::rule13() {
  if (top() == 0x3A7 || top() == 0x3C7) hmcBringUp(&s, 'x');
}

// 14
void Rules::rule14() {
  if (top() == 0x2284 && at(1) == '4') exchange1();
}

// 15: three or four strokes are no minus.
void Rules::rule15() {
  if ((ns == 3 || ns == 4) && top() == '-') hmcReplaceTop(&s, kEllipsis);
}

// 16
void Rules::rule16() {
  if (ns == 2 && top() == 0x3C6 && (at(1) == 0x3D5 || at(1) == '4')) exchange1();
}

// 17: three small strokes side by side.
void Rules::rule17() {
  if (ns >= 3 && ellipsisTest()) hmcPromote(&s, kEllipsis);
}

// 18: a big code no larger than its neighbours.
void Rules::rule18() {
  if (isBig(top()) && hasBothNeighbours() && !isBig(at(1)) && h < 0.8 * R && sizeTest()) exchange1();
}

// 19, 20: a roof over its neighbour is a radical.
void Rules::rules19And20() {
  if (ns == 1 && top() == 'r' && at12(kRadical) && roofOverNeighbour()) wins(kRadical);
  if (top() != kRadical && roofTest()) {
    if (count() < 2 || !hmcBringUp(&s, kRadical)) {
      const bool inside = next >= 0 && bx(next).l >= l && bx(next).r <= r && bx(next).t >= t && bx(next).b < b;
      const bool shape20 = (ns == 1 && st[0].pathY > h) || (ns == 2 && sb(0).r < sb(1).l + 0.3 * sb(1).w) || inside;
      if (R < w && shape.quadrants[3].maxY == 0 && shape.quadrants[1].maxY > 0 && shape20)
        hmcInsertCandidate(&s, kRadical, 0);
    }
  }
}

// 21: a long bar over three symbols is a radical's roof.
void Rules::rule21() {
  if (top() == '-' && w > 5 * W && rankOf(kRadical, 1) >= 1) {
    int inside = 0;
    for (int j = 0; j < n; ++j) {
      const Box o = bx(j);
      if (j != idx && o.l >= l && o.r <= r && o.t >= t && o.b <= b) ++inside;
    }
    if (inside >= 3) force(kRadical);
  }
}

// 22: a J that holds its right neighbour is a radical.
void Rules::rule22() {
  if (top() == 'J' && !last() && next == Rn) {
    const Box q = bx(next);
    if (xOverlap(box, q) + 1 > 0.8 * q.w && yOverlap(box, q) + 1 > 0.9 * q.h) force(kRadical);
  }
}

// 23: a sigma whose ends stay left is a 0.
void Rules::rule23() {
  if (ns == 1 && top() == 0x3C3 && at(1) == '0' && fx < r - 0.1 * w && lx < r - 0.1 * w) hmcDemoteTop(&s);
}

// 24: a flat partial sign with no letter after it.
void Rules::rule24() {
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
}

// 25: a one-stroke e with a 1 close behind is the 1.
void Rules::rule25() {
  if (ns == 1 && top() == 'e' && at12('1')) wins('1');
}

// 26
void Rules::rule26() {
  if (ns == 1 && top() == 0x2283 && at(1) == '0' && fy > ly) hmcDemoteTop(&s);
}

// 27: a comma beside a bracket or lower than its neighbours is a 1.
void Rules::rule27() {
  if (ns == 1 && top() == ',' && at12('1') && h > w) {
    const bool byBracket = (next >= 0 && next == Rn && oneOf(topOf(next), {')', ']'})) ||
                           (prev >= 0 && prev == L && oneOf(topOf(prev), {'(', '['}));
    const bool reaches = (prev >= 0 && bx(prev).cy > cy && b > bx(prev).b) ||
                         (next >= 0 && cy < bx(next).cy && bx(next).b < b);
    if (byBracket || reaches) wins('1');
  }
}

// 28: a stroke hanging under a bar to its left is a 1.
void Rules::rule28() {
  if (ns == 1 && L >= 0 && topOf(L) == '-') {
    const Box a = bx(L);
    if (a.l < l && r < a.r && b < a.t && a.t < b + h) force('1');
  }
}

// 29
void Rules::rule29() {
  if (ns == 1 && top() == '/' && at12('1') && operatorTestForOne()) wins('1');
}

// 30: an I begun at the left edge below the top is a 1 with a flag.
void Rules::rule30() {
  if (ns == 2 && top() == 'I' && at12('1') && fy > t + 0.1 * sb(0).h && fx <= sb(0).l + 9) wins('1');
}

// 31
void Rules::rule31() {
  if (top() == 0x22A5 && at(1) == '1' &&
      ((prev >= 0 && !isLetter(topOf(prev))) || (next >= 0 && !isLetter(topOf(next))) ||
       (ns == 2 && sb(0).b - sb(0).t >= 2 * sb(1).h && fy > sb(0).t + 0.2 * sb(0).h)))
    exchange1();
}

// 32: a wedge outside letters is a 1.
void Rules::rule32() {
  if (ns == 1 && (top() == 0x2227 || top() == '^') &&
      ((n >= 2 && (first() || last())) ||
       (hasBothNeighbours() && (!isLetter(topOf(prev)) || !isLetter(topOf(next)) || t > bx(prev).cy))))
    force('1');
}

// 33: a z before a letter on its line is a 2.
void Rules::rule33() {
  if (ns == 1 && top() == 'z' && at12('2') && next >= 0 && next == Rn) {
    const HMC_SYMBOL_CODE nt = topOf(next);
    if (isLetter(nt) && !oneOf(nt, {'d', 'Z', 'z', 'C', 'c', 'l'}) && closeRight(bx(next)) && onLine(bx(next), 0.3))
      wins('2');
  }
}

// 34: a Z whose first half runs without a sharp corner is a 2.
void Rules::rule34() {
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
}

// 35: a Z that rises to its top from a start below it is a 2.
void Rules::rule35() {
  if (ns == 1 && (top() == 'Z' || top() == 'z') && at12('2') && py(0) > t + 1) {
    for (int k = 1; k < st[0].pointCount; ++k) {
      if (py(k) <= t + 1) {
        const int d = py(0) - py(k);
        if (d > 0.2 * h && std::abs(px(0) - px(k)) < d && px(k) > l + 0.3 * w) wins('2');
        break;
      }
    }
  }
}

// 36: starting upwards.
void Rules::rule36() {
  if (ns == 1 && (top() == 0x3B7 || top() == 'Q') && at12('2') && st[0].pointCount > 9 && py(2) < py(0) &&
      std::abs(px(0) - px(2)) < std::abs(py(0) - py(2)))
    wins('2');
}

// 37, 38: ending in a flat stroke to the right.
void Rules::rules37And38() {
  const int pointsLast = st[ns - 1].pointCount;
  const bool flatEnd = pointsLast >= 3 && ex(3) < ex(1) && 2 * std::abs(ey(3) - ey(1)) < std::abs(ex(3) - ex(1));
  if (ns == 1 && top() == '7' && at12('2') && st[0].pointCount > 9 && flatEnd) wins('2');
  if (ns == 1 && top() == '8' && at12('2') && b < ly + (sb(0).h >> 2) && st[0].pointCount > 9 && flatEnd &&
      ex(1) > r - 0.2 * w && ey(1) > b - 0.2 * h)
    wins('2');
}

// 39: a < beside an operator or beside a symbol it does not face.
void Rules::rule39() {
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
}

// 40: a superset sign ending rightwards is a 2.
void Rules::rule40() {
  if (ns == 1 && top() == 0x2283 && rankOf('2', 1, 4) >= 1 && st[0].pointCount > 14) {
    bool rising = true;
    for (int k = st[0].pointCount - 4; k < st[0].pointCount; ++k)
      if (px(k) < px(k - 1)) rising = false;
    if (rising) force('2');
  }
}

// 41
void Rules::rule41() {
  if (ns == 1 && top() == '~' && rankOf('2') >= 0 &&
      (shape.pathXSum > 1.2 * w || (n >= 2 && rank == n - 1) || (Rn >= 0 && (bx(Rn).cy > b || bx(Rn).cy < t))))
    force('2');
}

// 42: the z of dz after an integral.
void Rules::rule42() {
  if (ns == 1 && top() == '2' && at12('z') && topOf(0) == kIntegral && prev >= 0 && prev == L &&
      topOf(prev) == 'd' && bx(prev).t < t && t < bx(prev).b)
    wins('z');
}

// 43: a small raised 0 after a digit is the degree ring.
void Rules::rule43() {
  if (ns == 1 && top() == '0' && prev >= 0 && prev == L && isDigit(topOf(prev)) && topOf(prev) != '1') {
    const Box p = bx(prev);
    if (cy < p.t && p.r < ((l + r) >> 1) && h < 0.6 * p.h) force(kRing);
  }
}

// 44
void Rules::rule44() {
  if (ns == 2 && top() == 0x2208 && at12('t') && n >= 2 &&
      (last() || (next >= 0 && oneOf(topOf(next), {')', ']', '}'}))))
    wins('t');
}

// 45: phi over a subset sign is the empty set.
void Rules::rule45() {
  if (top() == 0x3D5 && next >= 0 && topOf(next) >= 0x2282 && topOf(next) <= 0x2285 && bx(next).w > 0.8 * w)
    hmcReplaceTop(&s, 0x2205);
}

// 46
void Rules::rule46() {
  if (ns == 2 && top() == 'l' && at(1) == '!') exchange1();
}

// 47: a long stroke over a dot is an exclamation mark.
void Rules::rule47() {
  if (ns == 2 && top() == '1' && rankOf('!') >= 0) {
    for (int k = 0; k < 2; ++k) {
      const Box a = sb(k), z = sb(1 - k);
      if (a.b < z.t && 2 * a.w < a.h && 6 * z.w < a.h && 6 * z.h < a.h) {
        force('!');
        break;
      }
    }
  }
}

// 48
void Rules::rule48() {
  if (ns == 2 && top() == 't' && at12('+') && next >= 0 && isDigit(topOf(next)) && onLine(bx(next), 0.3))
    wins('+');
}

// 49: a plus with a bar started at the right, beside signs, is an f.
void Rules::rule49() {
  if (ns == 2 && top() == '+' && at12('f') && 5 * sb(1).h <= sb(0).h - 1 && sb(0).w > 0.3 * sb(1).w &&
      fx - sb(0).l > 0.8 * sb(0).w && n >= 2) {
    const bool ends = first() || last();
    const bool signs = (prev >= 0 && isSign(topOf(prev))) || (next >= 0 && isSign(topOf(next))) ||
                       (next >= 0 && oneOf(topOf(next), {'(', '[', '{'}) && bx(next).h < h);
    if (ends || signs) wins('f');
  }
}

// The rules of the first part in their order: the numbers they go by, what each decides, its member.
const ConfusableRule kPart1[] = {
    {"1", "a tiny stroke low between two symbols is a decimal point", &Rules::rule1},
    {"2", "a wide double arrow up is pi", &Rules::rule2},
    {"3", "a tall left arrow is the next candidate", &Rules::rule3},
    {"4", "a flat diagonal arrow points right", &Rules::rule4},
    {"5", "an S of two strokes is rather a 1 with a mark", &Rules::rule5},
    {"6", "a product sign no taller than its neighbour is pi", &Rules::rule6},
    {"7", "a t between two letters with one short bar is a plus", &Rules::rule7},
    {"8", "a tall 0 with a short bar across its middle is theta", &Rules::rule8},
    {"9", "a small big operator is the next candidate", &Rules::rule9},
    {"10", "a narrow > is a parenthesis", &Rules::rule10},
    {"11", "a semicolon above its neighbours is j", &Rules::rule11},
    {"12", "the times sign or the letter x", &Rules::rule12},
    {"13", "chi is x", &Rules::rule13},
    {"14", "a not-subset sign with 4 second is the 4", &Rules::rule14},
    {"15", "three or four strokes are no minus", &Rules::rule15},
    {"16", "a two-stroke phi with the other phi or 4 second is that one", &Rules::rule16},
    {"17", "three small strokes side by side", &Rules::rule17},
    {"18", "a big code no larger than its neighbours", &Rules::rule18},
    {"19, 20", "a roof over its neighbour is a radical", &Rules::rules19And20},
    {"21", "a long bar over three symbols is a radical's roof", &Rules::rule21},
    {"22", "a J that holds its right neighbour is a radical", &Rules::rule22},
    {"23", "a sigma whose ends stay left is a 0", &Rules::rule23},
    {"24", "a flat partial sign with no letter after it", &Rules::rule24},
    {"25", "a one-stroke e with a 1 close behind is the 1", &Rules::rule25},
    {"26", "a superset sign drawn upwards with 0 second is no superset sign", &Rules::rule26},
    {"27", "a comma beside a bracket or lower than its neighbours is a 1", &Rules::rule27},
    {"28", "a stroke hanging under a bar to its left is a 1", &Rules::rule28},
    {"29", "a slash beside an operator is the 1", &Rules::rule29},
    {"30", "an I begun at the left edge below the top is a 1 with a flag", &Rules::rule30},
    {"31", "a perpendicular sign beside a non-letter, or a flagged stroke over a bar, is the 1", &Rules::rule31},
    {"32", "a wedge outside letters is a 1", &Rules::rule32},
    {"33", "a z before a letter on its line is a 2", &Rules::rule33},
    {"34", "a Z whose first half runs without a sharp corner is a 2", &Rules::rule34},
    {"35", "a Z that rises to its top from a start below it is a 2", &Rules::rule35},
    {"36", "starting upwards", &Rules::rule36},
    {"37, 38", "ending in a flat stroke to the right", &Rules::rules37And38},
    {"39", "a < beside an operator or beside a symbol it does not face", &Rules::rule39},
    {"40", "a superset sign ending rightwards is a 2", &Rules::rule40},
    {"41", "a tilde that waves wide, ends its row or stands off its neighbour's line is the 2", &Rules::rule41},
    {"42", "the z of dz after an integral", &Rules::rule42},
    {"43", "a small raised 0 after a digit is the degree ring", &Rules::rule43},
    {"44", "a two-stroke element sign ending its group is the t", &Rules::rule44},
    {"45", "phi over a subset sign is the empty set", &Rules::rule45},
    {"46", "a two-stroke l with ! second is the !", &Rules::rule46},
    {"47", "a long stroke over a dot is an exclamation mark", &Rules::rule47},
    {"48", "a two-stroke t before a digit on its line is the plus", &Rules::rule48},
    {"49", "a plus with a bar started at the right, beside signs, is an f", &Rules::rule49},
};

void Rules::part1() {
  for (const ConfusableRule& rule : kPart1) (this->*rule.run)();
}

}  // namespace hmc_confusable
