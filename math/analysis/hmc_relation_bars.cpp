// The relation rulebook's passes on bars and radicals: radicands joined and completed, leading signs,
// rows past a bar's end or starting before it, and the degree of a radical.
#include "hmc_added_rules.h"
#include "hmc_relation_stage.h"

namespace hmc_relation_rules {

// Thresholds of the added stages on bars and radicals (hmc_added_rules.def), each from the writers'
// ink the rule's comment describes.
// A symbol joining a radicand reaches below three tenths of the radical's height (a degree stays
// above it); a bar ending within a radicand's last symbol stops short of a quarter of its width past it.
constexpr double kRadicandReach = 0.3, kBarEndsWithin = 0.25, kRadicandGapGrowth = 2.0;
// A degree ends above the radical's centre or within a tenth of its height below it, and stands
// under 0.6 of the radicand's tallest symbol (a script's size against the line's).
constexpr double kDegreeBelowCentre = 0.1, kDegreeSize = 0.6;
// A fraction bar is more than twice as wide as the symbol that starts its part; a letter or digit
// more than twice as wide as high is an equals sign or a bar read as one.
constexpr int kBarWiderThanPart = 2, kFlatLetter = 2;
// A bar that a row begins before is a fraction's once something stands on its other side, so it need
// only be clearly wider than the row's symbol under (over) its start: real writers stop the bar short
// under a three-digit denominator (100 under a bar 1.9 times as wide as its first 0).
constexpr double kBarWiderThanRowStart = 1.5;
// A symbol goes on past a bar's end when more than half of its width lies past it.
constexpr double kPastTheBarEnd = 0.5;
// A part begun before its bar ends less than 0.75 of the mean symbol height short of the bar's start
// (the gap between two symbols of one row).
constexpr double kStartBeforeBar = 0.75;
// A decimal point's middle lies more than a quarter of the digit's height below the digit's middle,
// and the digits on both sides stand level within that quarter (a product dot stands at mid-height).
constexpr double kPointLow = 0.25;
// A fraction raised as an exponent has its bar's middle above 0.35 of its base's height below the
// base's top (at most 0.25 in the writers' raised fractions; a fraction on the line stands about 0.5),
// and below half that height above it (-0.25 at the highest; a limit under a sum or lim, written just
// before the summand's fraction, lies far below its bar).
constexpr double kExponentBarBelowTop = 0.35, kExponentBarAboveTop = 0.5;

// Whether m, written after a radical's radicand and not yet inside it, belongs to the radicand:
// it stands under the bar's height, belongs to no other radical, and either is the script written
// right after a letter or digit inside (the 2 of \sqrt{a^{2}+b^{2}}), follows an operator that ends
// the radicand (a radicand never ends in a plus or minus), or is the operand next on the line of the
// radicand's last symbol, the bar covering more than half the gap to it or ending within that symbol.
bool Stage::joinsRadicand(int root, int m) const {
  if (is(rel(root, m), {HMC_REL_INSIDE, HMC_REL_LEFT, HMC_REL_ABOVE, HMC_REL_BELOW}) || box(m).bottom < box(root).top + kRadicandReach * H(root) || CX(m) < CX(root))
    return false;
  for (int k = 0; k < ink; ++k)
    if (k != root && code(k) == kRadical && is(rel(k, m), {HMC_REL_INSIDE, HMC_REL_SUB_BASE})) return false;
  // A letter or digit more than twice as wide as high is an equals sign or bar read as one.
  const bool operand = isLetterOrDigit(code(m)) && saved(m).right - saved(m).left <= kFlatLetter * (saved(m).bottom - saved(m).top);
  int last = -1;  // the radicand's last symbol in writing order
  for (int k = 0; k < ink; ++k)
    if (k != m && rel(root, k) == HMC_REL_INSIDE) last = k;
  if (last < 0 || m != last + 1) return false;
  if (operand && isLetterOrDigit(code(last)) && is(rel(last, m), {HMC_REL_SUB, HMC_REL_SUP})) return true;
  if (completesRadicand(root, last, m, operand) && is(rel(root, m), {HMC_REL_NONE, HMC_REL_RIGHT})) return true;
  if (rel(last, m) != HMC_REL_RIGHT || !is(rel(root, m), {HMC_REL_NONE, HMC_REL_RIGHT})) return false;
  if (isOperator(code(last))) return (operand || (startsOperand(code(m)) && !isLetterOrDigit(code(m)))) && code(last) != '=';
  // The writer's bar stops short: it covers more than half the gap to the next letter or digit.
  if (!operand || !isLetterOrDigit(code(last))) return false;
  if (2 * box(root).right > box(last).right + box(m).left) return true;
  // Or it ends short of a quarter of the radicand's last symbol's width past it, and the next one
  // follows that symbol no farther than it followed the radicand's symbol before it, overlapping ones
  // counting as touching; twice as far where the bar ends over the last symbol (\sqrt{b^{2}-4ac} with
  // the bar ending over the a: the writer stopped it within the radicand).
  const int prev = last - 1;
  if (prev <= root || rel(root, prev) != HMC_REL_INSIDE) return false;
  const int gap = box(m).left - box(last).right, before = std::max(0, box(last).left - box(prev).right);
  const double growth = box(root).right > box(last).left ? kRadicandGapGrowth : 1.0;
  return box(root).right < box(last).right + kBarEndsWithin * W(last) && gap <= growth * before;
}

// Symbols that cannot close a radicand, so that what the writer put next completes it whatever the
// bar's reach: a product sign's operand (\sqrt{10\circ z}), a function word's argument
// (\sqrt{t\tanh y}), the digits after a decimal point (\sqrt{144.9}, a point only between digits),
// the rest of a number and the currency sign that closes it (\sqrt{155}, \sqrt{2\yen}), the
// exponent of a closing bracket (\sqrt{(c-5)^{t}}), and the closing bracket of one the radicand
// opened (\sqrt{\{x\}}). Each is the next symbol written, on the line of the last one (the exponent
// above it).
bool Stage::completesRadicand(int root, int last, int m, bool operand) const {
  const Code c = code(last), next = code(m);
  if (c == ')' && operand) return rel(last, m) == HMC_REL_SUP;
  if (rel(last, m) != HMC_REL_RIGHT) return false;
  if (next == ')' || next == ']' || next == '}') {
    const Code open = next == ')' ? '(' : (next == ']' ? '[' : '{');
    int depth = 0;  // brackets of its kind the radicand leaves open
    for (int k = 0; k < ink; ++k)
      if (k != root && rel(root, k) == HMC_REL_INSIDE) depth += code(k) == open ? 1 : (code(k) == next ? -1 : 0);
    return depth > 0;
  }
  if (c == '*' || isDotOrRing(c) || c == 0x22C5) return operand || (startsOperand(next) && !isLetterOrDigit(next));
  if (hmcIsFunctionWord(c) && !isBigOperator(c)) return operand || startsOperand(next);
  // A decimal point sits low between two digits of one line; a product dot stands at mid-height.
  const auto pointBetween = [this](int before, int point, int after) {
    const int h = H(before);
    return hmcIsDigit(code(before)) && hmcIsDigit(code(after)) && CY(point) > CY(before) + kPointLow * h &&
           std::abs(CY(after) - CY(before)) < kPointLow * h;
  };
  if (c == '.') return operand && last > 0 && rel(last - 1, last) == HMC_REL_RIGHT && pointBetween(last - 1, last, m);
  if (!hmcIsDigit(c)) return false;
  // A number does not end at the bar's end either (a flat "1" is a bar).
  if (hmcIsDigit(next)) return operand;
  const bool currency = next == '$' || next == 0xA2 || next == 0xA3 || next == 0xA5 || next == 0x20A9 || next == 0x20AC;
  const bool point = next == '.' && m + 1 < ink && rel(m, m + 1) == HMC_REL_RIGHT && pointBetween(last, m, m + 1);
  return currency || point;
}

// Writers draw a fraction bar short of the numerator's ends. A minus or plus-minus written just
// before a numerator's first symbol, on that symbol's row and clear above the bar, which the bar
// reaches more than halfway to, starts the numerator (-b over 2a).
void Stage::leadingSignsPass() const {
  for (int j = 0; j + 1 < ink; ++j) {
    const int k = j + 1;
    if ((code(j) != '-' && code(j) != 0xB1) || rel(j, k) != HMC_REL_RIGHT) continue;
    for (int bar = 0; bar < ink; ++bar) {
      if (bar == j || bar == k || code(bar) != '-' || rel(k, bar) != HMC_REL_BELOW || is(rel(j, bar), {HMC_REL_BELOW, HMC_REL_ABOVE})) continue;
      if (W(bar) <= kBarWiderThanPart * W(k) || box(j).bottom >= box(bar).top || box(bar).left > box(k).left) continue;
      if (std::abs(CY(j) - CY(k)) >= std::abs(CY(j) - CY(bar))) continue;
      // The bar reaches more than halfway from the first symbol to the sign, or the sign stands on
      // the numerator's row rather than on the line of the symbol before it (x = -b over 2a).
      const int p = j - 1;
      const bool offLine = p >= 0 && rel(p, bar) == HMC_REL_RIGHT && std::abs(CY(j) - CY(k)) < std::abs(CY(j) - CY(p));
      if (2 * box(bar).left < box(j).right + box(k).left || offLine) set(j, bar, HMC_REL_BELOW);
    }
  }
  // A script written right after a symbol over (under) a bar, past the bar's end, is over (under)
  // it with its base (the 2 of y^{2} at a numerator's end); so is a closing bracket whose opening one
  // stands over (under) the bar, written right after such a symbol (n(n+1) over 2).
  const auto opensOver = [this](int close, int bar) {
    int depth = 0;
    for (int k = close - 1; k >= 0; --k) {
      if (code(k) == ')') ++depth;
      if (code(k) == '(' && depth-- == 0) return rel(k, bar) == rel(close - 1, bar);
    }
    return false;
  };
  for (int k = 0; k + 1 < ink; ++k) {
    const int m = k + 1;
    const bool script = isLetterOrDigit(code(k)) && isLetterOrDigit(code(m)) && is(rel(k, m), {HMC_REL_SUB, HMC_REL_SUP});
    if (!script && (code(m) != ')' || rel(k, m) != HMC_REL_RIGHT)) continue;
    for (int bar = 0; bar < ink; ++bar) {
      if (bar == k || bar == m || code(bar) != '-' || !is(rel(k, bar), {HMC_REL_BELOW, HMC_REL_ABOVE}) || is(rel(m, bar), {HMC_REL_BELOW, HMC_REL_ABOVE})) continue;
      if (!script && !opensOver(m, bar)) continue;
      const bool over = rel(k, bar) == HMC_REL_BELOW;
      if (box(m).left <= box(bar).right || box(m).left - box(bar).right > H(k)) continue;
      // A bracket, as tall as its row, reaches to a slanted bar's middle.
      const int top = script ? box(bar).top : CY(bar), bottom = script ? box(bar).bottom : CY(bar);
      if (over ? box(m).bottom < top : box(m).top > bottom) set(m, bar, rel(k, bar));
    }
  }
}

// A script of a symbol over (under) a fraction bar hangs past the bar's end when the writer stops the
// bar at the base (the x of l_{t}^{x} at a numerator's end, read after the fraction). A script of such
// a base that stands over or under no bar, starts past the bar's end less than the base's height
// beyond it, lies wholly on the base's side of the bar and nearer the base's middle than the bar's
// line (a minus after the fraction, written a little high, stays on the bar's line), stands over
// (under) it with its base.
void Stage::scriptsPastBarEnd() const {
  for (int bar = 0; bar < ink; ++bar) {
    if (code(bar) != '-') continue;
    for (int k = 0; k < ink; ++k) {
      if (k == bar || !is(rel(k, bar), {HMC_REL_BELOW, HMC_REL_ABOVE})) continue;
      const bool over = rel(k, bar) == HMC_REL_BELOW;
      for (int m = 0; m < ink; ++m) {
        if (m == k || m == bar || !is(rel(k, m), {HMC_REL_SUB, HMC_REL_SUP}) || overOrUnderBar(m)) continue;
        if (box(m).left <= box(bar).right || box(m).left - box(bar).right >= H(k)) continue;
        if (std::abs(CY(m) - CY(k)) >= std::abs(CY(m) - CY(bar))) continue;
        if (over ? box(m).bottom < box(bar).top : box(m).top > box(bar).bottom) set(m, bar, rel(k, bar));
      }
    }
  }
}

// So does the numerator's (denominator's) row itself: the symbol written right after one over
// (under) a bar, beside it on its row, more than half past the bar's end and starting less than that
// symbol's height beyond it, over or under no bar, wholly on that side of the bar and nearer the
// middle of the symbol before it than the bar's line, goes over (under) the bar too (the q ending
// y_{2}-q, the 1 of B_{k+1} over a bar stopped at the plus). Taken in writing order, a run goes on.
// Brackets are left to the rule of closing brackets above, which asks for the opening one.
void Stage::rowPastBarEnd() const {
  for (int k = 0; k + 1 < ink; ++k) {
    const int m = k + 1;
    if (rel(k, m) != HMC_REL_RIGHT || in(code(m), "()[]{}|") || overOrUnderBar(m)) continue;
    for (int bar = 0; bar < ink; ++bar) {
      if (bar == k || bar == m || code(bar) != '-' || !is(rel(k, bar), {HMC_REL_BELOW, HMC_REL_ABOVE})) continue;
      if (box(m).right - box(bar).right <= kPastTheBarEnd * W(m) || box(m).left - box(bar).right >= H(k)) continue;
      if (std::abs(CY(m) - CY(k)) >= std::abs(CY(m) - CY(bar))) continue;
      const bool over = rel(k, bar) == HMC_REL_BELOW;
      if (over ? box(m).bottom < box(bar).top : box(m).top > box(bar).bottom) {
        set(m, bar, rel(k, bar));
        break;
      }
    }
  }
}


// Once a numerator's (denominator's) row runs on past the bar's end, its later symbols are measured
// from the row, not from the bar: the symbol written right after one over (under) a bar whose middle
// lies past the bar's end, beside it on its row and starting less than the taller one's height after
// it, over or under no bar, wholly on that side of the bar and nearer the middle of the symbol before
// it than the bar's line, goes over (under) the bar too (the 1 of k+1 after a plus written past a
// short bar's end). A closing bracket does when its opening one stands on that side. In writing order
// a run goes on. The bar is a fraction's, with symbols on both sides (an overline or an arc read as
// a bar has none over it); a bar over or under the bar is a fraction's, no symbol of a row (the bar of
// a fraction over the minus of its denominator's 1-7k, with =6.8 after it), and a comparison or an
// arrow, which joins the two sides of a statement, continues no part.
void Stage::rowRunsOnPastBarEnd() const {
  const auto opensOn = [this](int close, int bar, int side) {
    for (int k = close - 1; k >= 0; --k)
      if (in(code(k), "([{") && rel(k, bar) == side) return true;
    return false;
  };
  for (int k = 0; k + 1 < ink; ++k) {
    const int m = k + 1;
    if (rel(k, m) != HMC_REL_RIGHT || in(code(m), "([{|") || overOrUnderBar(m) || code(k) == '-' || isComparisonOrArrow(code(m)))
      continue;
    for (int bar = 0; bar < ink; ++bar) {
      if (bar == k || bar == m || code(bar) != '-' || !is(rel(k, bar), {HMC_REL_BELOW, HMC_REL_ABOVE}) || is(rel(m, bar), {HMC_REL_BELOW, HMC_REL_ABOVE})) continue;
      if (CX(k) <= box(bar).right || box(m).left <= box(k).left || !carriesBothSides(bar)) continue;
      if (box(m).left - box(k).right >= std::max(H(k), H(m))) continue;
      if (std::abs(CY(m) - CY(k)) >= std::abs(CY(m) - CY(bar))) continue;
      const int side = rel(k, bar);
      if (in(code(m), ")]}") && !opensOn(m, bar, side)) continue;
      if (side == HMC_REL_BELOW ? box(m).bottom < box(bar).top : box(m).top > box(bar).bottom) {
        set(m, bar, side);
        break;
      }
    }
  }
}

// A numerator's first symbol may itself start left of the bar (the bar begun under it). A minus or
// plus-minus written just before that symbol, clear above the bar, on its row rather than on the line
// of the symbol before the sign, starts the numerator too (x = -b over 2a with the bar begun under
// the b); the bar still reaches under the first symbol.
void Stage::signBeforeOverhangingNumerator() const {
  for (int j = 1; j + 1 < ink; ++j) {
    const int k = j + 1, p = j - 1;
    if ((code(j) != '-' && code(j) != 0xB1) || rel(j, k) != HMC_REL_RIGHT) continue;
    for (int bar = 0; bar < ink; ++bar) {
      if (bar == j || bar == k || bar == p || code(bar) != '-' || rel(k, bar) != HMC_REL_BELOW || is(rel(j, bar), {HMC_REL_BELOW, HMC_REL_ABOVE})) continue;
      if (W(bar) <= kBarWiderThanPart * W(k) || box(j).bottom >= box(bar).top) continue;
      if (box(bar).left <= box(k).left || box(bar).left > box(k).right) continue;
      if (std::abs(CY(j) - CY(k)) >= std::abs(CY(j) - CY(bar))) continue;
      if (rel(p, bar) == HMC_REL_RIGHT && std::abs(CY(j) - CY(k)) < std::abs(CY(j) - CY(p))) set(j, bar, HMC_REL_BELOW);
    }
  }
}

// Whether a symbol already has its place: stacked on another symbol or on a bar, big operator or
// arrow, a radical's degree, or a script of the symbol written before it (an exponent before a
// fraction stays with its base). The rules that start a fraction's part before its bar leave it.
bool Stage::placedOutsideAPart(int s) const {
  for (int k = 0; k < n; ++k) {
    const bool barLike = code(k) == '-' || isBigOperator(code(k)) || isArrowOrArc(code(k));
    const bool degree = rel(s, k) == HMC_REL_SUB && code(k) == kRadical;
    if (k != s && (is(rel(s, k), {HMC_REL_INSIDE, HMC_REL_CONTAINER}) || (is(rel(s, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) && barLike) || degree)) return true;
  }
  return s > 0 && is(rel(s - 1, s), {HMC_REL_SUB, HMC_REL_SUP}) && !takesNoScript(code(s - 1));
}

// The side (HMC_REL_BELOW over, HMC_REL_ABOVE under) of a fraction bar that u stands on, where
// something other than u and s stands on the bar's other side (a fraction's bar, not an overline);
// HMC_REL_NONE for no such bar.
int Stage::sideOfAFraction(int u, int s, int bar) const {
  const int side = bar == s || bar == u || code(bar) != '-' ? HMC_REL_NONE : rel(u, bar);
  if (side != HMC_REL_BELOW && side != HMC_REL_ABOVE) return HMC_REL_NONE;
  for (int k = 0; k < n; ++k)
    if (k != s && k != u && rel(k, bar) == (side == HMC_REL_BELOW ? HMC_REL_ABOVE : HMC_REL_BELOW)) return side;
  return HMC_REL_NONE;
}

// Writers start a numerator or denominator left of the fraction bar's start. A symbol written just
// before the first symbol over (under) a bar that stands over (under) something on the other side,
// on that symbol's row, wholly above (below) the bar, ending before the bar's start and less than
// 0.75 of the mean height short of it, starts the same part (8x-6.6 under the bar, the 1 of 100,
// n(n+1) over 2). It stands over or under nothing else, is no script of the symbol written before it
// (an exponent before a fraction stays with its base) nor the degree of a radical (the root of a
// fraction), and the bar is more than 1.5 times as wide as the row's symbol.
void Stage::rowStartsBeforeBar() const {
  for (int s = 0; s + 1 < ink; ++s) {
    const int u = s + 1;
    if (rel(s, u) != HMC_REL_RIGHT || !(startsOperand(code(s)) || code(s) == '-' || code(s) == 0xB1)) continue;
    if (placedOutsideAPart(s)) continue;
    for (int bar = 0; bar < ink; ++bar) {
      const int side = sideOfAFraction(u, s, bar);
      if (side == HMC_REL_NONE || W(bar) <= kBarWiderThanRowStart * W(u) || box(s).right >= box(bar).left) continue;
      if (box(bar).left - box(s).right >= kStartBeforeBar * w->avgH) continue;
      if (side == HMC_REL_BELOW ? box(s).bottom >= box(bar).top : box(s).top <= box(bar).bottom) continue;
      if (std::abs(CY(s) - CY(u)) >= std::abs(CY(s) - CY(bar))) continue;
      set(s, bar, side);
      break;
    }
  }
}

// A row begun before the bar may hold more than its first symbol there (the 56* of 56*14 over a bar
// begun under the 1). Taken against writing order, so that a run goes on: the symbol written just
// before one over (under) a bar that itself starts before the bar's start, beside it on its row,
// ending before the bar starts and less than 0.75 of the mean height before that symbol, wholly above
// (below) the bar and nearer that symbol's middle than the bar's line, starts the same part, with the
// tests of the rule above: something stands on the bar's other side, the symbol stands over or under
// nothing else, is no script of the symbol written before it nor a radical's degree. The bar is the
// nearest one on that side of the symbol after it (a numerator over a nested fraction in the
// denominator stands over that fraction's bar too), and a comparison or an arrow, which joins the two
// sides of a statement, starts no part. A minus starts one when nothing stands over or under it (a
// bar of its own fraction does not): the sign of -b over 2a, written on the numerator's row before a
// b that itself starts before the bar, whichever the writer drew first, the bar or the numerator.
void Stage::rowStartsFurtherBeforeBar() const {
  for (int s = ink - 2; s >= 0; --s) {
    const int u = s + 1;
    if (rel(s, u) != HMC_REL_RIGHT || (code(s) == '-' && stackedOnAny(s)) || isComparisonOrArrow(code(s))) continue;
    if (placedOutsideAPart(s)) continue;
    for (int bar = 0; bar < ink; ++bar) {
      const int side = sideOfAFraction(u, s, bar);
      if (side == HMC_REL_NONE || box(u).left >= box(bar).left || box(s).right >= box(bar).left) continue;
      if (box(u).left - box(s).right >= kStartBeforeBar * w->avgH) continue;
      bool nearer = false;
      for (int c = 0; c < ink && !nearer; ++c)
        nearer = c != bar && c != u && code(c) == '-' && rel(u, c) == side &&
                 (side == HMC_REL_BELOW ? CY(c) < CY(bar) : CY(c) > CY(bar));
      if (nearer) continue;
      if (side == HMC_REL_BELOW ? box(s).bottom >= box(bar).top : box(s).top <= box(bar).bottom) continue;
      if (std::abs(CY(s) - CY(u)) >= std::abs(CY(s) - CY(bar))) continue;
      set(s, bar, side);
      break;
    }
  }
}

// Whether something stands over the bar and something under it.
bool Stage::carriesBothSides(int bar) const {
  bool over = false, under = false;
  for (int k = 0; k < n; ++k) {
    over = over || (k != bar && rel(bar, k) == HMC_REL_ABOVE);
    under = under || (k != bar && rel(bar, k) == HMC_REL_BELOW);
  }
  return over && under;
}

// Whether symbol k stands over or under another symbol: a part of a fraction or a limit.
bool Stage::stackedOnAny(int k) const {
  for (int c = 0; c < n; ++c)
    if (c != k && is(rel(k, c), {HMC_REL_BELOW, HMC_REL_ABOVE})) return true;
  return false;
}

// A fraction's parts lie between its bar and the symbols on the bar's line: a symbol over (under) a
// fraction bar stands under (over) nothing that stands beside that bar on its line and that it does
// not overlap at all (the bracket, function word or operator before the fraction, whose top or foot
// is nearer a denominator's first symbol than the bar is, would take the bar's place in the links).
// Such a pair is unrelated. The bar carries symbols on both sides (a fraction's, not a minus in a
// script over a denominator), and the symbol beside it stands on no bar itself (the numerator of an
// outer fraction beside a nested one, or the bar of a nested fraction, which stands over or under
// the symbols beside the outer bar's ends as a fraction does).
void Stage::nothingStackedBesideABar() const {
  const auto stackedOnABar = [this](int j) {
    for (int c = 0; c < n; ++c)
      if (c != j && code(c) == '-' && is(rel(j, c), {HMC_REL_BELOW, HMC_REL_ABOVE})) return true;
    return false;
  };
  for (int bar = 0; bar < ink; ++bar) {
    if (code(bar) != '-' || !carriesBothSides(bar)) continue;
    for (int k = 0; k < ink; ++k) {
      if (k == bar || !is(rel(k, bar), {HMC_REL_BELOW, HMC_REL_ABOVE})) continue;
      for (int j = 0; j < n; ++j)
        if (j != k && j != bar && rel(k, j) == rel(k, bar) && is(rel(j, bar), {HMC_REL_RIGHT, HMC_REL_LEFT}) && ox(j, k) < 0 &&
            !stackedOnABar(j))
          set(k, j, HMC_REL_NONE);
    }
  }
}

// Writers end a radical's bar short of its radicand's last symbols, and the model then puts them
// after the radical. The digits of a number go in with its first digit (\sqrt{8x-62}).
void Stage::radicandsPass() const {
  for (int root = 0; root < ink; ++root) {
    if (code(root) != kRadical) continue;
    for (int m = root + 1; m < ink; ++m) {
      if (!joinsRadicand(root, m)) continue;
      set(root, m, HMC_REL_INSIDE);
      while (m + 1 < ink && hmcIsDigit(code(m)) && hmcIsDigit(code(m + 1)) && rel(m, m + 1) == HMC_REL_RIGHT &&
             is(rel(root, m + 1), {HMC_REL_NONE, HMC_REL_RIGHT}))
        set(root, ++m, HMC_REL_INSIDE);
      // The link stage measures the radical's reach to here.
      w->radicandRight[root] = static_cast<int16_t>(std::max<int>(w->radicandRight[root], box(m).right));
    }
  }
}

// Writers set a radical's exponent (\sqrt[4]{x}^{9}) above the end of its bar, where the model takes
// it for the exponent of the radicand's last symbol or for a symbol after the radical. The letter or
// digit written right after the radicand, whose middle lies past the radical's right end and above
// its top, is the radical's superscript, and so are a plus or minus and an operand after it whose
// middles lie there too (\sqrt{y}^{i-1}); the radicand's symbols no longer hold it as a script.
void Stage::exponentOfARadical() const {
  for (int root = 0; root < ink; ++root) {
    if (code(root) != kRadical) continue;
    int last = -1;  // the radicand's last symbol in writing order
    for (int k = 0; k < ink; ++k)
      if (k != root && rel(root, k) == HMC_REL_INSIDE) last = k;
    const auto raised = [&](int k) {
      return is(rel(root, k), {HMC_REL_RIGHT, HMC_REL_NONE}) && CX(k) > box(root).right && CY(k) < box(root).top;
    };
    const auto raise = [&](int k) {
      for (int m = 0; m < ink; ++m)
        if (rel(root, m) == HMC_REL_INSIDE && rel(m, k) == HMC_REL_SUP) set(m, k, HMC_REL_NONE);
      set(root, k, HMC_REL_SUP);
    };
    const int j = last + 1;
    if (last < 0 || j >= ink || !isLetterOrDigit(code(j)) || !compactOperand(j) || !raised(j)) continue;
    raise(j);
    // The model may take the operand after the sign for the radical's exponent already, the sign
    // between them for a symbol after the radical: that operand goes on the exponent's line as well.
    using hmc_refine::AddedRule;
    const bool goesOn = hmc_refine::addedRuleOn(AddedRule::exponentOfARadicalGoesOn);
    const auto alreadyRaised = [&](int k) {
      return rel(root, k) == HMC_REL_SUP && CX(k) > box(root).right && CY(k) < box(root).top;
    };
    for (int k = j + 1; k + 1 < ink && in(code(k), "+-") && raised(k) && compactOperand(k + 1); k += 2) {
      if (!raised(k + 1)) {
        if (!goesOn || !alreadyRaised(k + 1)) break;
        if (hmc_refine::countingActs()) hmc_refine::countAct(AddedRule::exponentOfARadicalGoesOn);
      }
      raise(k);
      raise(k + 1);
    }
  }
}

// Writers set a fraction as the exponent of a letter or digit (e^{\frac{a}{b}}) only a little raised:
// its bar stands about the base's top and its denominator reaches down beside the base, so the model
// takes the fraction for one on the base's line and the comparison after it for a denominator's end.
// A fraction whose parts were written right after a letter or digit that stands over or under
// nothing, whose bar starts after the base's middle and less than the base's height past its right
// end, and whose bar's middle stands above 0.35 of the base's height below its top (a fraction on the
// line has its bar about the base's middle) and below half that height above it, is the base's
// superscript, its parts with it. A comparison or arrow written after the parts and starting past
// the bar's end follows the base on its line, and so does what comes after it: none of them stands
// under or over the bar, nor goes on a part's row.
void Stage::fractionAsExponent() const {
  const auto stackedOn = [this](int k, int bar) { return is(rel(k, bar), {HMC_REL_BELOW, HMC_REL_ABOVE}); };
  for (int bar = 0; bar < ink; ++bar) {
    if (code(bar) != '-' || !carriesBothSides(bar)) continue;
    // the fraction's parts: the symbols stacked on the bar whose middles lie over or under it
    int first = ink, last = -1;
    for (int k = 0; k < ink; ++k)
      if (k != bar && stackedOn(k, bar) && CX(k) >= box(bar).left && CX(k) <= box(bar).right) {
        first = std::min(first, k);
        last = std::max(last, std::max(k, bar));
      }
    const int base = std::min(first, bar) - 1;
    if (last < 0 || base < 0 || !isLetterOrDigit(code(base)) || !compactOperand(base)) continue;
    if (!is(rel(base, bar), {HMC_REL_RIGHT, HMC_REL_NONE, HMC_REL_SUP})) continue;
    if (box(bar).left <= CX(base) || box(bar).left - box(base).right >= H(base)) continue;
    if (CY(bar) >= box(base).top + kExponentBarBelowTop * H(base) || CY(bar) <= box(base).top - kExponentBarAboveTop * H(base))
      continue;
    if (stackedOnAny(base)) continue;  // a limit or a part of a fraction is no base here
    set(base, bar, HMC_REL_SUP);
    for (int k = base + 1; k <= last; ++k)
      if (k != bar && is(rel(base, k), {HMC_REL_RIGHT, HMC_REL_NONE})) set(base, k, HMC_REL_SUP);
    const int sign = last + 1;
    if (sign >= ink || !isComparisonOrArrow(code(sign)) || box(sign).left <= box(bar).right) continue;
    for (int k = sign; k < ink; ++k) {
      if (box(k).left <= box(bar).right) continue;
      if (stackedOn(k, bar)) set(k, bar, HMC_REL_LEFT);
      for (int p = base + 1; p <= last; ++p)
        if (p != bar && rel(p, k) == HMC_REL_RIGHT) set(p, k, HMC_REL_NONE);
    }
    if (is(rel(base, sign), {HMC_REL_NONE, HMC_REL_SUP})) set(base, sign, HMC_REL_RIGHT);
  }
}

// A fraction written as a numerator (\frac{\frac{x}{b}}{2}=Q) has its bar over the outer one, which
// is wider and carries the comparison or arrow that follows the whole on the line, past its end and
// nearer its line than the inner bar's. Read stacked on each other, the bars would put the outer one
// in the inner fraction's denominator; the inner fraction stands over the outer bar through its
// parts, so the two bars are left unrelated.
void Stage::fractionInANumerator() const {
  for (int outer = 0; outer < ink; ++outer) {
    if (code(outer) != '-' || !carriesBothSides(outer)) continue;
    for (int inner = 0; inner < ink; ++inner) {
      if (inner == outer || code(inner) != '-' || rel(outer, inner) != HMC_REL_ABOVE || W(inner) >= W(outer) ||
          !carriesBothSides(inner))
        continue;
      bool onTheLine = false;
      for (int s = 0; s < ink && !onTheLine; ++s)
        onTheLine = isComparisonOrArrow(code(s)) && rel(outer, s) == HMC_REL_RIGHT && rel(inner, s) != HMC_REL_RIGHT &&
                    box(s).left > box(outer).right && std::abs(CY(s) - CY(outer)) < std::abs(CY(s) - CY(inner));
      if (onTheLine) set(outer, inner, HMC_REL_NONE);
    }
  }
}

// Writers tuck a root's degree into the crook of the hook, small and high, so the radical takes it
// into its radicand. The radicand's first letter or digit, ending above the radical's centre (or
// within a tenth of its height below it) and before any other symbol of the radicand starts, stacked
// over nothing, and less than 0.6 of the height of the radicand's tallest other symbol, is the degree
// (the n of \sqrt[n]{x+1}).
void Stage::degreeInTheHook() const {
  for (int root = 0; root < ink; ++root) {
    if (code(root) != kRadical) continue;
    for (int j = 0; j < ink; ++j) {
      if (j == root || rel(root, j) != HMC_REL_INSIDE || !(hmcIsDigit(code(j)) || hmcIsLatinLetter(code(j)))) continue;
      if (box(j).bottom >= CY(root) + kDegreeBelowCentre * H(root)) continue;
      int tallest = 0;
      bool first = true;
      for (int k = 0; k < n && first; ++k) {
        if (k == j || k == root || rel(root, k) != HMC_REL_INSIDE) continue;
        tallest = std::max(tallest, H(k));
        first = box(k).left > box(j).right && !is(rel(j, k), {HMC_REL_BELOW, HMC_REL_ABOVE});
      }
      if (first && H(j) < kDegreeSize * tallest) set(root, j, HMC_REL_SUB_BASE);
    }
  }
}

// Writers also draw the degree over the hook's rise rather than left of it, and the rule of pairs
// then unrelates what the model placed as the degree. A letter or digit written right before or after
// the radical that the model put up-left of it, starting no later than the radical, standing in its
// upper part, ending before the radicand starts, and less than 0.6 of the height of the radicand's
// tallest symbol, is its degree (the 3 of \sqrt[3]{x} drawn across the hook), unless another
// radical holds it.
void Stage::degreeOverTheHook() const {
  for (int root = 0; root < ink; ++root) {
    if (code(root) != kRadical) continue;
    for (int j : {root - 1, root + 1}) {
      if (j < 0 || j >= ink || rel(root, j) != HMC_REL_NONE || w->modelBest[root][j] != HMC_REL_SUB_BASE) continue;
      if (!(hmcIsDigit(code(j)) || hmcIsLatinLetter(code(j)))) continue;
      if (box(j).left > box(root).left || box(j).bottom >= CY(root) + kDegreeBelowCentre * H(root)) continue;
      int tallest = 0, start = box(root).right;
      bool taken = false;  // the degree or radicand of another radical (\sqrt[5]{\sqrt{x}})
      for (int k = 0; k < n; ++k) {
        taken = taken || (k != root && code(k) == kRadical && is(rel(k, j), {HMC_REL_INSIDE, HMC_REL_SUB_BASE}));
        if (k != j && k != root && rel(root, k) == HMC_REL_INSIDE) {
          tallest = std::max(tallest, H(k));
          start = std::min<int>(start, box(k).left);
        }
      }
      if (!taken && box(j).right < start && H(j) < kDegreeSize * tallest) set(root, j, HMC_REL_SUB_BASE);
    }
  }
}

// A root's degree is written right after its radical, high over the hook's left end, where no
// radicand symbol stands; yet writers draw it tall, so that it passes for no script of the radical,
// and a symbol before the radical (an integral, a word, an operator) takes it as its exponent or
// upper limit, the writer then putting it there. A letter or digit written right after the radical,
// starting left of it, ending above its centre (or within a tenth of its height below it) and before
// the radicand starts, is its degree when the radical holds it so or it rises above the radical's
// bar; and it is no other symbol's script or limit.
void Stage::degreeWrittenAfterTheRadical() const {
  for (int root = 0; root + 1 < ink; ++root) {
    const int j = root + 1;
    if (code(root) != kRadical || !(hmcIsDigit(code(j)) || hmcIsLatinLetter(code(j)))) continue;
    if (box(j).left > box(root).left || box(j).bottom >= CY(root) + kDegreeBelowCentre * H(root)) continue;
    if (rel(root, j) != HMC_REL_SUB_BASE) {
      int start = box(root).right;
      bool taken = false;  // the degree or radicand of another radical
      for (int k = 0; k < n; ++k) {
        taken = taken || (k != root && code(k) == kRadical && is(rel(k, j), {HMC_REL_INSIDE, HMC_REL_SUB_BASE}));
        if (k != j && k != root && rel(root, k) == HMC_REL_INSIDE) start = std::min<int>(start, box(k).left);
      }
      if (taken || box(j).right >= start || box(j).top >= box(root).top) continue;
      set(root, j, HMC_REL_SUB_BASE);
    }
    for (int k = 0; k < root; ++k)
      if (is(rel(k, j), {HMC_REL_BELOW, HMC_REL_SUB, HMC_REL_SUP, HMC_REL_ABOVE})) set(k, j, HMC_REL_NONE);
  }
}

// Writers draw a radical's bar on past its radicand, over the relation sign after it. A radicand
// never ends in a relation sign: one that is the radicand's last symbol, written and standing last,
// with the next symbol written outside the radical and right of it, follows the radical
// (\sqrt{920}=[..] with the bar over the equals sign).
void Stage::relationSignEndsNoRadicand() const {
  for (int root = 0; root < ink; ++root) {
    if (code(root) != kRadical) continue;
    int last = -1;
    for (int k = 0; k < ink; ++k)
      if (rel(root, k) == HMC_REL_INSIDE) last = k;
    if (last < 0 || last + 1 >= ink || !isComparison(code(last))) continue;
    const int next = last + 1;
    if (next == root || is(rel(root, next), {HMC_REL_INSIDE, HMC_REL_CONTAINER}) || box(next).left <= box(last).left) continue;
    bool rightmost = true;
    for (int k = 0; k < n && rightmost; ++k)
      rightmost = k == last || rel(root, k) != HMC_REL_INSIDE || box(k).left < box(last).left;
    if (rightmost) set(root, last, HMC_REL_RIGHT);
  }
}


// A comparison or an arrow joins the two sides of a statement and stands in no radicand. Writers
// draw the bar on over it and what follows (\sqrt{x+1}<b with the bar reaching over the b), and the
// model then takes the sign and the rest in, or the arrow the bar reaches over: the leftmost such
// sign on the radicand's line (no script, stacked on nothing), with the symbol written next right of
// it, and every symbol of the radicand starting from it follow the radical.
void Stage::comparisonLeavesRadicand() const {
  for (int root = 0; root < ink; ++root) {
    if (code(root) != kRadical) continue;
    int sign = -1;
    for (int k = 0; k < ink; ++k) {
      if (rel(root, k) != HMC_REL_INSIDE || !isComparisonOrArrow(code(k))) continue;
      bool onLine = true;
      for (int q = 0; q < n && onLine; ++q) onLine = q == k || !is(rel(k, q), {HMC_REL_BELOW, HMC_REL_ABOVE, HMC_REL_SUB_BASE, HMC_REL_SUP_BASE});
      if (onLine && (sign < 0 || box(k).left < box(sign).left)) sign = k;
    }
    // The symbol written next stands right of the sign, and no symbol of the radicand written
    // before the sign does.
    if (sign < 0 || sign + 1 >= ink || box(sign + 1).left <= CX(sign)) continue;
    bool before = false;
    for (int k = 0; k < sign && !before; ++k) before = rel(root, k) == HMC_REL_INSIDE && box(k).left > CX(sign);
    if (before) continue;
    for (int k = 0; k < ink; ++k)
      if (rel(root, k) == HMC_REL_INSIDE && box(k).left >= box(sign).left) set(root, k, HMC_REL_RIGHT);
  }
}

}  // namespace hmc_relation_rules
