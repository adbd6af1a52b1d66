// Group-score rules for symbols of two to four strokes: which stroke pairs make one symbol (a Y, a
// mu, an E, a pi of three strokes, an H) and which are two symbols side by side.
#include "hmc_group_rules.h"

namespace hmc_group_rules {

// The rules of symbols that are not function words; true when one of them fired.
bool GroupRules::symbols(uint16_t C) {
  const int i = i_, s = s_;
  // C2 is the code at rank 1 of the group's own list. The rules for Y, pi, j and k also accept it,
  // so they can act on a reading that has not come first.
  const uint16_t C2 = code(i, s, 1);
  // Fires: adds v to G(i, m) and ends the rules of the group.
  const auto fire = [this](int m, int32_t v) {
    add(m, v);
    return true;
  };
  // Rules are tried from top to bottom and the first that fires returns, so their order is a
  // priority: a rule placed higher can hide those below it. A negative value speaks against
  // joining the strokes, a positive one for it. Y grows downwards, so a smaller top is higher on
  // the page.
  if (s == 2) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    // Y: a backslash and a slash that meet.
    if ((C == 'Y' || C2 == 'Y') && Lin(i, '\\', 2) && Lin(i + 1, '/', 2) && a.right + 0.1 * gw1_ > b.left)
      return fire(2, 5000);
    if (C == 0x3BC && L(i, ')') && L(i + 1, 'u') && b.left < a.right) return fire(2, 5000);
    // A dash before a 2 written well apart is two symbols, not a z.
    if (C == 'z' && L(i, '-') && L(i + 1, '2') && gw1_ > 1.5 * gh1_) return fire(2, -1000);
    // The second stroke rises above the ring. For ';' it may read as anything, for 'j' it must
    // read as ']'.
    if ((C == 'j' || C == ';') && Lany(i, {'0', 'o'}) && (C == ';' || L(i + 1, ']')) && b.top < a.top)
      return fire(2, -200);
    // A dash left of an upright stroke is two symbols.
    if (oneOf(C, {'l', 0x2192, '4', 'Y', 'H'}) && L(i, '-') && (Lin(i + 1, '1', 2) || Lin(i + 1, 'l', 2)) &&
        a.right < b.left)
      return fire(2, -4000);
    if (C == '6' && L(i, '1') && L(i + 1, '0') && a.bottom < b.top) return fire(2, -6000);
  }
  // A false result does not end the group: the later rules for three strokes still get their turn.
  if (s == 3 && (C == kPi || C2 == kPi) && piOfThree(C)) return true;
  if (C == 'E') {
    if (s == 3 && L(i, '-') && reads(i + 1, 2, 't')) return fire(3, 3000);
    if (s == 4 && Lin(i, '1', 2) && reads(i + 1, 3, 0x2261)) return fire(4, 3000);
  }
  // As runner-up, j counts only in a group lower than ref_. C can then be something other than j
  // or ';', and the tall-beside-short test below still applies to it.
  if (s == 2 && (C == 'j' || C == ';' || (C2 == 'j' && gh1_ < ref_))) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    if (C == 'j') {
      // The reference is the stroke that is larger in both height and width. When one is taller
      // and the other wider, big stays null and this rule is skipped.
      const HMC_STROKE* big = (a.bottom - a.top > b.bottom - b.top && a.right - a.left > b.right - b.left) ? &a
                              : (b.bottom - b.top > a.bottom - a.top && b.right - b.left > a.right - a.left) ? &b
                                                                                                            : nullptr;
      // The 1 on both sides cancels, so the gap in x must stay under a fifth of the larger
      // stroke's width: at a width of 50 an overlap of -9 passes and -10 does not.
      if (big != nullptr && xOverlap(a, b) + 1 > -0.2 * (big->right - big->left) + 1) return fire(2, 2000);
    }
    // The ';' test: a tall stroke beside a short one, overlapping in x.
    for (int k = 0; k < 2; ++k) {
      // Either stroke may have been written first, so both role assignments are tried. With q 10
      // high, p must be at least 22 high, and also wider than q.
      const HMC_STROKE &p = k == 0 ? a : b, &q = k == 0 ? b : a;
      if (p.bottom - p.top >= 2 * (q.bottom - q.top + 1) && p.right - p.left > q.right - q.left &&
          xOverlap(a, b) >= 0 && !L(i + 1, '>'))
        return fire(2, 4000);
    }
  }
  if (s == 3 && C == 'K' && Lin(i, '1', 2) && reads(i + 1, 2, 0x393) && xOverlap(S(i), S(i + 1)) >= 0)
    return fire(3, 2000);
  if (s == 3 && C == 'A' && L(i, '1') && reads(i + 1, 2, '+')) return fire(3, 1000);
  if (s == 3 && C == 'H' && hOfThree()) return true;
  // A cross with a separate upright beside it is no H. The crossing strokes must overlap by at
  // least the width of the narrower one, and the third must stand clear of both in x. hOfThree
  // leaves leg, bar, leg groups that read as '+' to this rule.
  if (s == 3 && C == 'H' && reads(i, 2, '+') && Lany(i + 2, {'1', '('}) &&
      xOverlap(S(i), S(i + 1)) >= std::min(S(i).right - S(i).left, S(i + 1).right - S(i + 1).left) &&
      xOverlap(S(i + 2), S(i)) < -1 && xOverlap(S(i + 2), S(i + 1)) < -1)
    return fire(3, -3000);
  // Two strokes that read as 0x3D5 plus two dashes: one dash may come before or after that pair,
  // the other must be last.
  if (s == 4 && C == 0x3D5 &&
      ((L(i, '-') && reads(i + 1, 2, 0x3D5)) || (reads(i, 2, 0x3D5) && L(i + 2, '-'))) && L(i + 3, '-'))
    return fire(4, 7000);
  if (s == 2) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    // The wider stroke is the scale against which the d and 0x393 rules measure the gap in x.
    const int wide = std::max(w1(a), w1(b));
    if (C == 'd' && Lany(i, {'0', 'o'}) && Lany(i + 1, {'|', '1', ',', '/'}) && h1(a) < h1(b) / 2.0 &&
        xOverlap(a, b) + 1 > -wide)
      return fire(2, 4000);
    if ((C == 'k' || C2 == 'k') && L(i, '1') && L(i + 1, 'c') && xOverlap(a, b) >= 0) return fire(2, 2000);
    // The dash must be narrow against the 1: widths of 60 and 30 pass because 60 > 45, while 60
    // and 40 do not.
    if (C == '1' && L(i, '1') && L(i + 1, '-') && w1(a) > 1.5 * w1(b)) return fire(2, 5000);
    // Two dashes that continue each other make one. They may share only a short piece in x: with
    // w1(a) = 100 the overlap must lie between 0 and 8.
    if (C == '-' && L(i, '-') && L(i + 1, '-') && xOverlap(a, b) >= 0 && xOverlap(a, b) + 1 < 0.1 * w1(a) &&
        yOverlap(a, b) >= 0)
      return fire(2, 6000);
    if (C == 0x226A && L(i, '(') && L(i + 1, '(')) return fire(2, -1000);
    if (C == 0x226B && L(i, ')') && L(i + 1, ')')) return fire(2, -1000);
    if (C == 'm' && L(i, 'm') && b.left > a.right) return fire(2, -3000);
    if (C == 0x2219 && a.bottom - a.top >= 3 * h1(b) && a.left > b.right) return fire(2, -5000);
    if (C == 'i' && L(i, 'e') && L(i + 1, '-') && b.left > (a.left + a.right) / 2.0) return fire(2, -1000);
    if (C == 'H' && L(i, '-') && L(i + 1, '1')) return fire(2, -3000);
    // A bar left of a tall upright is two symbols, not an arrow, a 1 with a flag or a y.
    if (C == 0x2192 || C == '1' || C == 'y') {
      // For C == '1' the first stroke may have '-' only at rank 1 or 2, but then its shape must
      // prove it is a bar: at least twice as wide as high, not too short against the upright, and
      // wholly left of it.
      const bool lead = L(i, '-') || (C == '1' && (code(i, 1, 1) == '-' || code(i, 1, 2) == '-') &&
                                      2 * h1(a) <= a.right - a.left && h1(b) < 2 * w1(a) && a.right < b.left);
      if (lead && Lany(i + 1, {'1', 'l'}) && xOverlap(a, b) < 0 && b.bottom - b.top > a.right - a.left &&
          b.bottom - b.top >= 3 * w1(b))
        return fire(2, -8000);
      // The weaker evidence comes second and costs less: here the bar may touch the upright or the
      // second stroke may be less slender, cases that the -8000 rule has let through.
      if (C == '1' && L(i, '-') &&
          ((Lin(i + 1, '1', 2) && a.right < b.right) || (b.bottom - b.top >= 2 * w1(b) && b.left > a.right)))
        return fire(2, -5000);
    }
    // The dash is either wholly left of the digit or flat with its centre left of it. A dash from
    // x = 0 to 40 with h1 = 10 and a digit starting at 25 passes, since 30 <= 40 and 20 < 25,
    // although they overlap in x.
    if ((C == '2' || C == '3') && L(i, '-') && Lany(i + 1, {'2', 'Z', '3'}) &&
        (a.right <= b.left || (3 * h1(a) <= a.right - a.left && (a.left + a.right) / 2.0 < b.left)) &&
        yOverlap(a, b) >= 0)
      return fire(2, -5000);
    const auto bar = [this](int j) { return Lany(j, {'l', '!', '1'}); };
    // 511 is an absolute height in stroke coordinates, unlike the limits that scale with ref_, so
    // this rule depends on the resolution of the ink.
    if ((C == 0x2225 || C == 'p') && a.right < b.left && bar(i) && bar(i + 1) && 2 * h1(b) <= a.bottom - a.top &&
        a.bottom - a.top > 511)
      return fire(2, -5000);
    if ((C == 0x2016 || C == 0x2225) && 3 * gh1_ < ref_ && bar(i) && bar(i + 1) && a.right < b.left)
      return fire(2, -5000);
    // The two penalties above have had their turn, so what is left can be rewarded: a narrow gap,
    // a group more than four times as high as wide, and strokes that share over five sixths of the
    // taller one's height.
    if (C == 0x2225 && b.left - a.right < h1(a) / 8 && 4 * gw1_ < gh1_ && L(i, 'l') && L(i + 1, 'l') &&
        1.2 * (yOverlap(a, b) + 1) > std::max(h1(a), h1(b)))
      return fire(2, 5000);
    // The scores must be well apart and both strokes must start at nearly the same point. The
    // distance is the sum of the x and y differences, so with gh1_ = 320 it must stay below 10.
    if (C == '[' && second_ > 1.35 * best_ && L(i, '-') && L(i + 1, 'L') &&
        std::abs(a.firstX - b.firstX) + std::abs(a.firstY - b.firstY) < gh1_ / 32)
      return fire(2, 15000);
    // Here the corner is where the first stroke ends. The second may start or end there, so its
    // drawing direction does not matter.
    if (C == ']' && second_ > 1.35 * best_ &&
        std::min(std::abs(a.lastX - b.firstX) + std::abs(a.lastY - b.firstY),
                 std::abs(a.lastX - b.lastX) + std::abs(a.lastY - b.lastY)) < gh1_ / 32)
      return fire(2, 10000);
    if (C == 'k' && L(i, '1') && L(i + 1, '-')) return fire(2, -3000);
    if (C == '1' && L(i, 'h') && L(i + 1, '-')) return fire(2, -3000);
    if (C == 0x393 && gw1_ > 1.15 * gh1_ && xOverlap(a, b) + 1 < -0.5 * wide) return fire(2, -5000);
    if (C == 0x2243 && gh1_ > 0.8 * gw1_ && L(i, 'n') && w1(a) < 2 * h1(a)) return fire(2, -8000);
    // A 2 that starts near the lower left corner of the dash, within half the dash's width, counts
    // against 0x2211.
    if (C == 0x2211 && L(i, '-') && L(i + 1, '2') &&
        std::abs(b.firstX - a.left) + std::abs(b.firstY - a.bottom) < w1(a) / 2.0)
      return fire(2, -3000);
    if (C == '2' && L(i, '2') && L(i + 1, '1') && h1(b) > 0.8 * gh1_) return fire(2, -13000);
  }
  if (s == 2 && (C == kRadical || C == '-') && radicalPair(C)) return true;
  // Both dashes must prolong the radical as its roof: they follow from left to right, lie wholly
  // in its upper half and leave gaps of less than about a tenth of its width.
  if (s == 3 && (C == kRadical || C == '-') && L(i, kRadical) && L(i + 1, '-') && L(i + 2, '-')) {
    const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
    const double mid = (a.top + a.bottom) / 2.0;
    if (xOverlap(a, b) + 1 > -0.1 * w1(a) && xOverlap(b, c) + 1 > -0.1 * w1(a) && a.left < b.left &&
        b.left < c.left && b.bottom < mid && c.bottom < mid) {
      // The rule also runs when C is '-', so the score alone would not settle the reading; the
      // list is asked to put kRadical first as well.
      add(3, 4000);
      bringFirst(i, 3, kRadical, 10);
      return true;
    }
  }
  if (s == 3) {
    if ((C == kEllipsis || C == kMidlineEllipsis) && ellipsisGroup()) return true;
    if (dots()) return true;
    if (C == kEllipsis && ellipsisOfBars()) return true;
  }
  // Testing s >= 3 first keeps S(i + 2) inside the group. One gap wider than about a tenth of the
  // group's width is enough to reject it.
  if (C == 0x3BC && s >= 3 &&
      (xOverlap(S(i), S(i + 1)) + 1 < -0.1 * gw1_ || xOverlap(S(i + 1), S(i + 2)) + 1 < -0.1 * gw1_))
    return fire(s, -3000);
  if (s == 2 && C == '!' && 2 * gh1_ < gw1_) return fire(2, -5000);
  if (s == 4 && C == 0x220C && reads(i, 2, 'x') && reads(i + 2, 2, '+')) return fire(4, -5000);
  if (C == '*' && 2 * gw1_ < gh1_ && best_ > 10000) return fire(s, -3000);
  if (s == 2) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    // An i: a short dot over a taller stem, close beside it.
    if ((C == 'i' || C == 'j') && gw1_ < gh1_ && a.left - b.right < ref_ / 4 && b.left - a.right < ref_ / 4) {
      // With equal heights b is taken as the stem, but the reward for i still requires the stem to
      // be strictly taller.
      const bool aTaller = a.bottom - a.top > b.bottom - b.top;
      const HMC_STROKE &stem = aTaller ? a : b, &dot = aTaller ? b : a;
      // The stem may start no higher than the middle of the dot: for a dot from 10 to 20 its top
      // must be at 15 or below on the page.
      if (C == 'i' && stem.bottom - stem.top > dot.bottom - dot.top && 6 * (dot.bottom - dot.top + 1) < ref_ &&
          stem.top >= ((dot.top + dot.bottom) >> 1))
        return fire(2, 2000);
      // A dot that starts in the lower half of the stem, or under it, contradicts both i and j.
      if (dot.top >= ((stem.top + stem.bottom) >> 1)) return fire(2, -2000);
    }
    // A plus has its bars crossing: the wider bar does not also reach lower.
    if (C == '+' && ((a.right - a.left > b.right - b.left && a.bottom > b.bottom) ||
                     (b.right - b.left > a.right - a.left && b.bottom > a.bottom)))
      return fire(2, -10000);
    if (C == 'i' && L(i, '-') && L(i + 1, '1') && b.bottom < a.bottom) return fire(2, -8000);
  }
  // Two rings one above the other with a gap: an 8 or a colon only when they touch.
  if ((C == '8' || C == ':') && s == 2) {
    // A gap counts only beyond a tenth of the group's width: with gw1_ = 100 the overlap plus 1
    // must be below -10, so small breaks between the rings are ignored.
    const bool gap = yOverlap(S(i), S(i + 1)) + 1 < -(gw1_ / 10);
    // A ring is also accepted when 0 is only its second reading. The ref_ test limits the rule to
    // rings whose h1 is more than a fifth of ref_.
    if (C == '8' && gap && (Lany(i, {'0', 'o'}) || Lsecond(i, '0')) && (Lany(i + 1, {'0', 'o'}) || Lsecond(i + 1, '0')) &&
        ref_ < 5 * h1(S(i))) {
      add(2, -17000);
      return true;
    }
    if (C == ':' && gap && Lany(i, {'0', 'o'}) && Lany(i + 1, {'0', 'o'}) && S(i).bottom - S(i).top > 79 &&
        S(i + 1).bottom - S(i + 1).top > 79) {
      add(2, -10000);
      return true;
    }
  }
  if (s == 2) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    // The first stroke is at most half as high as the arc and ends before it does. The arc's pen
    // must also travel down or up by more than twice that height, so a curl that returns to its
    // start does not count.
    if (C == 'D' && L(i + 1, ')') && yOverlap(a, b) >= 0 && a.right < b.right && 2 * h1(a) <= b.bottom - b.top &&
        b.bottom - b.top > 255 && std::abs(b.lastY - b.firstY) > 2 * h1(a))
      return fire(2, -3000);
    if (C == 0x2225 && L(i, '/') && L(i + 1, '/') && gh1_ > gw1_ && 2 * gh1_ > ref_ && xOverlap(a, b) >= -(gh1_ / 4))
      return fire(2, 6000);
  }
  // A unit follows a number.
  if (C >= 0x4F01 && C <= 0x4F27) {
    // The number may end in a digit of one stroke or of two. The tests on i come first so that no
    // index before the first stroke is read.
    const bool afterDigit = (i > 0 && hmcIsDigit(code(i - 1, 1, 0))) || (i > 1 && hmcIsDigit(code(i - 2, 2, 0)));
    if (!afterDigit) {
      add(s, -3000);
      return true;
    }
    // After a digit the group keeps its score, and lateRules is not consulted for these codes.
    return false;
  }
  // Three small dots in a row read as something else are an ellipsis.
  if (s == 3 && (C < 0x4E00 || C > 0x4E00 + 255)) {
    bool small = 6 * gh1_ < ref_ && 2 * gh1_ <= gRight_ - gLeft_ && gw1_ < 1.5 * ref_;
    // Each dot must be small by itself too, since a low group could still hold a long dash. The
    // loop stops at the first stroke that fails.
    for (int k = i; k < i + 3 && small; ++k)
      small = h1(S(k)) < ref_ / 10.0 && w1(S(k)) < ref_ / 6.0 &&
              (S(k).bottom - S(k).top < 99 || S(k).right - S(k).left < 99);
    if (small) {
      // Dots written strictly from left to right are strong evidence, so the group is relabelled
      // and also rewarded.
      if (S(i).right < S(i + 1).left && S(i + 1).right < S(i + 2).left) {
        list(i, 3).codes[0] = kEllipsis;
        add(3, 15000);
        return true;
      }
      // Dots that are apart in x but written in another order are only relabelled; the score stays
      // as it was.
      if (xOverlap(S(i), S(i + 1)) < -1 && xOverlap(S(i + 1), S(i + 2)) < -1 && xOverlap(S(i), S(i + 2)) < -1) {
        list(i, 3).codes[0] = kEllipsis;
        return true;
      }
    }
  }
  return lateRules(C, C2);
}

// Pi in three strokes: two legs under a bar, a 1 and a 7 with an L, a tau with a leg, a bar drawn first
// with two legs drawn downwards, or two legs under a tilde.
bool GroupRules::piOfThree(uint16_t C) {
  const int i = i_;
  const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
  // True when o sticks out past x on both sides, as a bar does over a leg.
  const auto beyond = [](const HMC_STROKE& o, const HMC_STROKE& x) { return o.left < x.left && o.right > x.right; };
  // The 1 keeps a perfectly vertical stroke from having zero width. With k = 3 and right - left =
  // 9 the height must be at least 30.
  const auto tall = [](const HMC_STROKE& x, int k) { return k * (x.right - x.left + 1) <= x.bottom - x.top; };
  const auto leg = [this](int j) { return Lany(j, {'1', '/', 'l', '\\'}) || Lsecond(j, '1'); };
  if (Lin(i, '1', 2) && tall(a, 2) && readsAny(i + 1, 2, {'T', 'x'}) && (beyond(b, a) || beyond(c, a)) &&
      (yOverlap(b, a) + 1 > h1(a) / 2.0 || yOverlap(c, a) + 1 > h1(a) / 2.0)) {
    add(3, 5000);
    return true;
  }
  // The limits on gh1_ and gw1_ restrict this form to small writing, less than half of ref_ each
  // way. The second and third strokes must both begin under the flat first one, the third with a
  // little slack on the right.
  if (readsAny(i, 2, {'1', '7'}) && 2 * h1(a) <= a.right - a.left && 2 * gh1_ < ref_ && 2 * gw1_ < ref_ &&
      Lin(i + 2, 'L', 2) && a.left < b.left && b.left < a.right && a.left < c.left && c.left < a.right + gw1_ / 4 &&
      yOverlap(b, c) + 1 > h1(b) / 2.0) {
    add(3, 5000);
    return true;
  }
  const bool tauLeg = readsAny(i, 2, {0x3C4, 'T'}) && leg(i + 2);
  // The bar may be the first or second stroke, and the last leg must start no more than about 0.3
  // of the group's height below it.
  const bool bar = (L(i, '-') && c.top - a.bottom < 0.3 * gh1_) || (L(i + 1, '-') && c.top - b.bottom < 0.3 * gh1_);
  if (tauLeg && tall(c, 3) && bar && (beyond(b, c) || beyond(a, c)) &&
      (yOverlap(b, c) + 1 > h1(c) / 2.0 || yOverlap(a, c) + 1 > h1(c) / 2.0)) {
    add(3, 5000);
    return true;
  }
  // This form relies on pen direction: the second stroke runs down to the left and the third down
  // to the right. The stroke before the group must end left of it, and i == 0 is tested first
  // because there is none then.
  if (C == kPi && second_ > 1.5 * best_ && tauLeg && L(i, '-') && b.lastX < b.firstX && b.firstY < b.lastY &&
      c.lastX > c.firstX && c.firstY < c.lastY && (i == 0 || S(i - 1).right <= gLeft_) &&
      b.top < a.bottom + 0.6 * gh1_ && c.top < a.bottom + 0.6 * gh1_ && yOverlap(b, c) + 1 > h1(c) / 2.0 &&
      gh1_ < ref_ && gw1_ < ref_) {
    add(3, 8000);
    return true;
  }
  const auto upright = [this](int j) { return Lany(j, {'1', '('}) || Lsecond(j, '1'); };
  // Here the bar is written last. The first leg may stick out on the left, but the second must lie
  // wholly within the bar's width, and both may miss the bar by up to about 0.3 of its width in y.
  if (upright(i) && tall(a, 2) && upright(i + 1) && tall(b, 2) && yOverlap(a, c) + 1 > -0.3 * w1(c) &&
      yOverlap(b, c) + 1 > -0.3 * w1(c) && Lany(i + 2, {'~', '-'}) && c.left < a.right && a.right < c.right &&
      c.left < b.left && b.right < c.right && yOverlap(a, b) + 1 > h1(b) / 2.0) {
    add(3, 15000);
    return true;
  }
  return false;
}

// H in three strokes: leg, bar, leg or leg, leg, bar.
bool GroupRules::hOfThree() {
  const int i = i_;
  const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
  const auto leg = [this](int j) { return Lany(j, {'1', 'l', '/'}) || Lsecond(j, '1'); };
  // Both limits scale with the first leg. With h1(a) = 100 a bar may stop about 15 short of a leg,
  // and an overlap plus 1 below 10 counts as barely touching.
  const double reach = -0.15 * h1(a), touch = 0.1 * h1(a);
  // The last condition rejects a bar that barely touches the first leg yet runs past the second by
  // over a fifth of its own width. The legs must also be within a factor of two in height.
  if (leg(i) && L(i + 1, '-') && leg(i + 2) && !reads(i, 2, '+') && xOverlap(b, c) + 1 < 0.5 * w1(b) &&
      xOverlap(b, a) + 1 > reach && xOverlap(b, c) + 1 > reach && h1(a) < 2 * h1(c) && h1(c) < 2 * h1(a) &&
      !(xOverlap(b, a) + 1 < touch && b.right > c.right + 0.2 * w1(b))) {
    add(3, 6000);
    return true;
  }
  if (leg(i) && leg(i + 1) && L(i + 2, '-') && xOverlap(a, c) + 1 > reach && xOverlap(b, c) + 1 > reach &&
      !(xOverlap(a, c) + 1 < touch && c.right > b.right + 0.2 * w1(c))) {
    add(3, 6000);
    return true;
  }
  return false;
}

}  // namespace hmc_group_rules
