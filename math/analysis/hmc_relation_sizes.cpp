// The relation rulebook's passes by size: ring and times signs on a row's axis, and the script sizes
// pass (scripts of digits, of tall, small and descending letters, of named sets and Greek letters).
#include <cctype>

#include "hmc_relation_stage.h"
#include "hmc_added_rules.h"

namespace hmc_relation_rules {

// Thresholds of the size stage (an added stage, hmc_added_rules.def) and the sub-passes it runs,
// beside the ones each pass names for itself, from the writers' ink the comments describe.
// A ring between operands stands under 0.7 of their height (a zero of the line as high as they).
constexpr double kRingSize = 0.7;
// A minus going up with the symbol after it stands level with it, or above its top by under 0.3 of
// its height.
constexpr double kMinusAbove = 0.3;
// The least raise of an exponent off its base's foot, over the base's ink height: an x-height
// letter's neighbours on the line rest within 0.1 of it and its exponents stand 0.17 and more above,
// a tall letter's 0.19 and 0.37, a digit's exponents more than 0.2 (cos is written in x-height
// letters, sin and tan reach higher with the i's dot and the t).
constexpr double kXHeightRaise = 0.14, kTallRaise = 0.28, kDigitRaise = 0.2;
// An x-height symbol is under 0.7 of a digit's height.
constexpr double kXHeightShare = 0.7;
// An operand drawn at a letter's size reaches within 1.1 of the letter's ink height.
constexpr double kAtLetterSize = 1.1;

namespace {

// The kind a symbol is measured by: a capital of the same shape as its small letter (X for x) as the
// small one, since its case is what the size has to tell.
Code measuredKind(Code c) {
  const bool caseInDoubt = c < 0x80 && c != 0 && std::strchr("COSUVWXZ", static_cast<int>(c)) != nullptr;
  return caseInDoubt ? static_cast<Code>(c + ('a' - 'A')) : c;
}

}  // namespace

// The widest an m or w is drawn, over its ink height, as one letter: its arches side by side run
// wider than twice its height in many hands and handwriting fonts (2.0 to 2.5 in font-drawn
// exponents), while a bar or an equals sign read as a letter runs further.
constexpr double kWideLetter = 3.0;

// Letters and digits are taken as operands, scripts by their size among them, only when no wider than
// twice their height: wider, a bar or an equals sign was read as a letter. An m and a w are wide by
// their shape and stay operands up to kWideLetter; otherwise the m of a^{m} never goes up however
// small and high it is written.
bool Stage::wideLetterOperand(int k, Code c) const {
  if ((c != 'm' && c != 'w') || !hmc_refine::addedRuleOn(hmc_refine::AddedRule::wideLetterOperands)) return false;
  const HMC_RECT& b = saved(k);
  const int width = b.right - b.left + 1, height = b.bottom - b.top + 1;
  if (width <= 2 * height || width > kWideLetter * height) return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::wideLetterOperands);
  return true;
}

// The largest a script's operand is drawn against the script's first symbol, both by their kind's
// height share: an x-height letter after a digit (9^{2+n}) reaches 1.5 of it in font-drawn
// exponents, an operand of the line after an exponent's sign twice it and more (x^{2}-7x).
constexpr double kOutgrowsTheScript = 1.8;

// A script's operands are written at its size: one after the script's sign far larger by its kind
// than the script's first symbol is the line's, however small the line's digit height makes it look
// or near the script's foot it stands (x^{2}-7x with the 7 more than twice the 2's size and the x
// drawn taller still). A capital of the same shape as its small letter counts as the small one.
bool Stage::outgrowsTheScript(int script, int o) const {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::scriptOperandsAtTheScriptsSize)) return false;
  const auto size = [this](int k) {
    return inkH(k) / hmc_analysis::heightShare(measuredKind(kindOf(k)));
  };
  if (size(o) <= kOutgrowsTheScript * size(script)) return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::scriptOperandsAtTheScriptsSize);
  return true;
}

// The least raise of a letter's exponent off the foot of the digit before the letter, over the
// digit's ink height: a symbol of the line after a font-drawn letter ends within 0.14 of that foot.
// A symbol of the line after a letter is drawn at 0.66 of the letter's size by kind and more, an
// exponent that low at 0.44 of it.
constexpr double kRaisedOffTheDigit = 0.2, kAtTheLettersSize = 0.55;

// A letter is measured against its own ink, so a letter drawn larger or lower than the digit before
// it makes a symbol of the line after it look raised (4ac with the a hanging below the 4's foot and
// the c level with that foot). A coefficient's digit stands on the line: a symbol after the letter
// whose foot is not clearly raised off the digit's is on the line too.
bool Stage::footAtTheDigitBefore(int base, int s) const {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::exponentRaisedOffTheDigitBefore) || !isLetter(code(base)))
    return false;
  const int p = base - 1;
  if (p < 0 || !hmcIsDigit(code(p)) || rel(p, base) != HMC_REL_RIGHT || isScriptOrLimit(p)) return false;
  // A base inside a structure (a radicand, a fraction's part) that the symbol misses keeps it by the
  // raise: a symbol of the line there hangs past a short bar as often, and on the line it would fall
  // out of the structure.
  if (standsApart(s, base)) return false;
  if (saved(p).bottom - footOnLine(s) > kRaisedOffTheDigit * inkH(p)) return false;
  // An exponent written clearly smaller than its letter is one however low (7x^{n}).
  const auto size = [this](int k) { return inkH(k) / hmc_analysis::heightShare(kindOf(k)); };
  if (size(s) < kAtTheLettersSize * size(base)) return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::exponentRaisedOffTheDigitBefore);
  return true;
}

// A tall letter's neighbours on the line reach 0.19 of its ink height above its foot, which is why
// its exponent must stand 0.28 above it; but a neighbour raised that far is either an x-height
// letter, whose top stays well under the tall letter's, or a digit or tall letter drawn as large as
// the letter. Writers and fonts that set an exponent barely off the line (b^{2}, X^{2} with the 2
// raised 0.19 to 0.23 of the letter) draw it at the letter's top and smaller: a symbol whose top lies
// less than 0.05 of the letter's ink height below the letter's top, below 0.8 of that height, needs
// only the x-height letters' raise of 0.14. At 0.9 of the height a real writer's x drawn as two
// arcs, read D and c, took the c as the D's exponent; at 0.1 below the top a held-out template's
// letter of the line went up. A one is left out: an opening bracket read as 1 stands at a letter's
// top as well (f(x) read t1x).
constexpr double kTallTopLevel = 0.05, kTallTopInk = 0.8;

bool Stage::exponentAtATallLettersTop(int base, int s) const {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::exponentAtATallLettersTop)) return false;
  const int h = inkH(base);
  if (code(s) == '1' || !(saved(s).top - saved(base).top < kTallTopLevel * h) || !(inkH(s) < kTallTopInk * h))
    return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::exponentAtATallLettersTop);
  return true;
}

// The most a digit after a letter and a minus stands raised off the letter's foot, over the letter's
// ink height, and still rests on the letter's line: the digits of a letter's negative exponent
// (x^{-1}, k^{-1}) stood 0.3 and more above its foot in font-drawn hands and the template formulas,
// those after a binary minus that the size raised (x-9 in a hand whose x is as tall as its digits)
// 0.13 to 0.32; those from 0.28 up the foot cannot tell.
constexpr double kDigitOffTheLettersFoot = 0.28;

// A letter after a minus (e^{-x}) goes up with it below this share of the line's digit height, its
// foot raised off the base's by more than kLetterAfterAMinusRaise of that height: writers set such an
// exponent barely off the line, and a letter after a binary minus stands as tall as the line's. The
// share was measured from 0.6 to 0.9: at 0.9 letters of the line after a binary minus went up too.
constexpr double kLetterAfterAMinus = 0.8, kLetterAfterAMinusRaise = 0.05;

// Whether the letter s after base's minus, left on the line by the size margins, is base's exponent
// by its size. Digits are left to the margins: a small digit after a minus is as often the line's
// (7-5z, x-6).
bool Stage::smallLetterAfterAMinus(int base, int s, int row) const {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::smallLetterAfterAMinusRaised)) return false;
  const Code c = kindOf(s);
  if (!isLetter(c) || standsApart(base, s)) return false;
  const double size = inkH(s) / hmc_analysis::heightShare(c);
  if (size >= kLetterAfterAMinus * row || box(s).bottom - box(base).bottom >= -kLetterAfterAMinusRaise * row)
    return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::smallLetterAfterAMinusRaised);
  return true;
}

// The least raise of a 2 or 3 off the foot of the small letter before it, over the letter's ink
// height, for it to be the letter's exponent: an x-height letter's neighbours on the line rest within
// 0.1 of it (kXHeightRaise), and the feet of a number's digits stand as near.
constexpr double kDigitOffASmallLetter = 0.1;

// No formula of either template family or of the school formulas writes a digit right after a
// letter on the letter's line (a coefficient stands before its letter); a digit there is the letter's
// script, so one raised off the letter's foot by more than the line's own spread is its exponent,
// however large or little raised the size margins find it (b^{2}, h^{2} raised 0.15 to 0.2 of the
// letter, under the tall letters' 0.28). Only a small letter with a foot of its own (not f g j p q y)
// and a 2 or 3, the exponents written after a letter: an i or l is as often a 1 and an x the times
// sign, both with a digit of the line after them, and other digits there are as often a letter split
// in two (an h read b and 1) or misread (a c read 6). A letter whose list holds a digit second may be
// the digit itself, the one after it the number's next digit (93 read n3).
bool Stage::digitRaisedOffASmallLetter(int base, int s) const {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::digitRaisedOffASmallLetter)) return false;
  const Code c = kindOf(base), d = kindOf(s);
  if (c >= 0x80 || !std::islower(static_cast<int>(c)) || std::strchr("fgjpqyilx", static_cast<int>(c)) != nullptr)
    return false;
  if ((d != '2' && d != '3') || hmcIsDigit(w->second[base]) || standsApart(base, s)) return false;
  if (!(saved(base).bottom - saved(s).bottom > kDigitOffASmallLetter * inkH(base))) return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::digitRaisedOffASmallLetter);
  return true;
}

// The size stage measures a script against the line's digit height, which it takes from the line's
// letters scaled by their kind; a hand or font whose x-height letters run as tall as its digits
// makes that height too large, and the digit after a binary minus then looks small enough to be an
// exponent (y=x-9 read y=x^{-9}). A digit's foot marks its line as a letter's does: a digit after a
// letter and a minus whose foot is not clearly raised off the letter's stands on that line, and the
// minus with it. A letter whose ink may reach below the line (f g j p q y Q) has no foot to measure
// from.
bool Stage::digitAfterMinusOnTheLine(int base, int s) const {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::digitAfterAMinusOnTheLine)) return false;
  const Code c = kindOf(base);
  if (!isLetter(c) || (c < 0x80 && std::strchr("fgjpqyQ", static_cast<int>(c)) != nullptr)) return false;
  if (!hmcIsDigit(kindOf(s))) return false;
  if (saved(base).bottom - footOnLine(s) > kDigitOffTheLettersFoot * inkH(base)) return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::digitAfterAMinusOnTheLine);
  return true;
}

// A digit of the line is drawn at least 0.85 of the size of the digits that start an operand there,
// its foot within 0.3 of their height of theirs, or at least 0.75 of it with its foot within 0.2;
// the exponents of font-drawn letters reach 0.81 of that size standing 0.22 above that foot, or
// stand 0.36 above it when as large.
constexpr double kAsLargeAsTheLinesDigits = 0.85, kOnTheLinesDigitFoot = 0.3;
constexpr double kNearlyAsLarge = 0.75, kAtTheLinesDigitFoot = 0.2;

// The size pass measures a candidate script against the line's digit height, which it takes from the
// line's letters and digits each scaled by its kind; a hand or font whose small letters run as tall
// as its digits makes that height too large, and a digit of the line after the letter's minus then
// looks small (y=2x-9 with the x as tall as the 2). The digits that start an operand on the base's
// line, first on it or after a comparison or an opening bracket, are no script of anything and give
// the digit's own size and foot there: a digit as large as they are and standing at their foot is
// no script by its size.
bool Stage::asLargeAsTheLinesDigits(int base, int s) const {
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::digitsAsLargeAsTheLines)) return false;
  int heights[HMC_MAX_SYMBOLS], feet[HMC_MAX_SYMBOLS];
  int count = 0;
  for (int k = 0; k < ink; ++k) {
    if (k == s || !hmcIsDigit(code(k)) || (k != base && !is(rel(base, k), {HMC_REL_RIGHT, HMC_REL_LEFT}))) continue;
    const int p = k - 1;
    if (p >= 0 && !isComparison(code(p)) && !in(code(p), "([{")) continue;
    heights[count] = inkH(k);
    feet[count++] = saved(k).bottom;
  }
  if (count == 0) return false;
  const auto median = [count](int* v) {
    std::sort(v, v + count);
    return count % 2 == 1 ? v[count / 2] : (v[count / 2 - 1] + v[count / 2]) / 2;
  };
  const int digit = median(heights), foot = median(feet);
  const int size = inkH(s), off = std::abs(saved(s).bottom - foot);
  const bool onTheLine = (size >= kAsLargeAsTheLinesDigits * digit && off < kOnTheLinesDigitFoot * digit) ||
                         (size >= kNearlyAsLarge * digit && off < kAtTheLinesDigitFoot * digit);
  if (!onTheLine) return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::digitsAsLargeAsTheLines);
  return true;
}

// A small round symbol read as the ring, or as a zero or an o with the ring operator next in its
// list, standing between two operands with its bottom below the middle of the one before it, sits at an
// operator's height: it is the ring between them (ax∘8), not a raised zero. A raised zero stays
// clear of its base's lower half.
bool Stage::ringBetweenOperands(int base, int j) const {
  const int k = j + 1;
  if (k >= ink || !((in(code(j), "0oO") && w->ringTied[j]) || code(j) == kRing)) return false;
  if (!startsOperand(code(base)) && code(base) != ')') return false;
  if (!startsOperand(code(k)) || rel(base, k) != HMC_REL_RIGHT) return false;
  return H(j) < kRingSize * std::max(H(base), H(k)) && box(j).bottom > CY(base) && box(j).bottom < box(base).bottom;
}

// Writers raise a script barely off the line, so a raised zero may end as low as a ring between two
// operands, and a ring may end above its base's middle; what tells them apart is the row. The ring
// is small and floats at the operators' axis: under half the row's digit height high, its middle
// less than 0.6 of that height above the base's foot and its own foot above it. A zero raised as an
// exponent is written larger or higher, and is mostly followed by a sign rather than an operand.
// The base may be an x the search read as the times sign, which carries no script of its own.
bool Stage::ringOnTheRowsAxis(int base, int j) const {
  const int k = j + 1;
  if (k >= ink || !((in(code(j), "0oO") && w->ringTied[j]) || code(j) == kRing)) return false;
  if (!startsOperand(code(base)) && code(base) != ')' && code(base) != 0xD7) return false;
  if (!operandAfterSign(k) || rel(base, k) != HMC_REL_RIGHT) return false;
  const int row = rowHeight(base, j, k);
  return row > 0 && 2 * H(j) < row && 10 * (box(base).bottom - CY(j)) < 6 * row && box(j).bottom < box(base).bottom;
}


// A raised zero is followed on its base's line by a sign of arithmetic, a comparison, an arrow, a
// closing bracket or a punctuation mark, when anything other than an operand follows it. A small
// ring at the row's operator axis (the same limits as above) followed there by any other symbol,
// one the row holds as a term (the angle sign, the ampersand, a set sign written in place of an
// operand), is the ring between two terms.
bool Stage::ringBeforeASign(int base, int j) const {
  const int k = j + 1;
  if (k >= ink || !((in(code(j), "0oO") && w->ringTied[j]) || code(j) == kRing)) return false;
  if (!startsOperand(code(base)) && code(base) != ')' && code(base) != 0xD7) return false;
  const Code ck = code(k);
  if (rel(base, k) != HMC_REL_RIGHT || isOperator(ck) || isComparisonOrArrow(ck) || in(ck, ")]}|,.;:!'") ||
      isPrime(ck) || isBigOperator(ck) || ck == 0x2016 || ck == 0x2225 || ck == kRing)
    return false;
  const int row = rowHeight(base, j, k);
  return row > 0 && 2 * H(j) < row && 10 * (box(base).bottom - CY(j)) < 6 * row && box(j).bottom < box(base).bottom;
}

// What may stand right after a sign between two operands: an operand that starts as a letter or
// bracket does, a sign that stands for a quantity (the partial sign, infinity, the empty set, the
// ellipsis, @, the copyright sign, an opening bracket or brace), or a fraction, whose bar has
// something over and under it.
bool Stage::operandAfterSign(int k) const {
  bool over = false, under = false;
  for (int m = 0; code(k) == '-' && m < n; ++m) {
    over = over || rel(k, m) == HMC_REL_ABOVE;
    under = under || rel(k, m) == HMC_REL_BELOW;
  }
  return startsOperand(code(k)) || (over && under) || in(code(k), "[{@") || code(k) == 0xA9 || code(k) == 0x2202 ||
         code(k) == 0x221E || code(k) == 0x2205 || code(k) == 0x2026;
}

// The times sign is read as x as often as not, and writers' exponents stand barely off the line, so
// the model raises a times sign between two operands as an x's exponent. The row tells them apart: a
// two-stroke x after an operand, with an operand after it on the base's line, at least 0.35 of the
// row's digit height high, its middle less than 0.6 of that height above the base's foot and its
// own foot above it, floats at the operators' axis as large as the sign is written; a raised x is
// written smaller (about a third of the row or less) or higher. It goes back on the line, where the
// letter rules weigh the sign.
bool Stage::timesOnTheRowsAxis(int base, int j) const {
  const int k = j + 1;
  if (k >= ink || !in(code(j), "xX") || w->strokeCount[j] != 2) return false;
  if (!startsOperand(code(base)) && code(base) != ')') return false;
  if (!operandAfterSign(k) || rel(base, k) != HMC_REL_RIGHT) return false;
  const int row = rowHeight(base, j, k);
  return row > 0 && 100 * H(j) >= 35 * row && 10 * (box(base).bottom - CY(j)) < 6 * row &&
         box(j).bottom < box(base).bottom;
}

// The height of a digit on the base's line: the median over the base and the letters and digits
// on its line (the script candidate and the symbol after it left out), each scaled by its kind's
// share; 0 when there is none.
int Stage::rowHeight(int base, int script, int after) const {
  int heights[HMC_MAX_SYMBOLS];
  int count = 0;
  for (int k = 0; k < ink; ++k) {
    if (k == script || k == after || !isLetterOrDigit(code(k))) continue;
    if (k != base && !is(rel(base, k), {HMC_REL_RIGHT, HMC_REL_LEFT})) continue;
    const HMC_RECT& b = saved(k);
    heights[count++] = static_cast<int>((b.bottom - b.top + 1) / hmc_analysis::heightShare(code(k)));
  }
  if (count == 0) return 0;
  std::sort(heights, heights + count);
  return count % 2 == 1 ? heights[count / 2] : (heights[count / 2 - 1] + heights[count / 2]) / 2;
}

// The candidate stands above or below something the base does not (a fraction bar, a radical): it
// belongs to another structure. A stacking that the operator pass will undo, over or under a sign or
// a letter or digit that it does not overlap at all, is none (the equals sign after 7^{4} that the
// model put under the raised 4).
bool Stage::standsApart(int base, int script) const {
  for (int k = 0; k < n; ++k) {
    if (k == base || k == script || !is(rel(script, k), {HMC_REL_BELOW, HMC_REL_ABOVE, HMC_REL_INSIDE, HMC_REL_CONTAINER}) || rel(base, k) == rel(script, k)) continue;
    if (is(rel(script, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) && stackingApart(script, k)) continue;
    return true;
  }
  return false;
}

// Whether m stands over or under a bar spanning more than half its width that does not reach over
// the sign before m: m is a fraction's, not one of the script's. A numerator's first digit lies high
// right of the symbol before the fraction, and a sign between that symbol's exponent and the numerator
// is level with both (u^{n}\geq \frac{9}{c}); the sign stays on the line. A numerator begun left of
// its bar (\frac{n^{k+1}}{c}) has the sign over the bar, and the base left of the sign is no nearer it.
bool Stage::overBarApart(int sign, int m) const {
  for (int b = 0; b < n; ++b)
    if (b != m && code(b) == '-' && is(rel(m, b), {HMC_REL_BELOW, HMC_REL_ABOVE}) && 2 * ox(m, b) > W(m) && ox(sign, b) <= 0)
      return true;
  return false;
}

// Whether a symbol that the model put low or high right of another is that one's script: a sign that
// takes no script has none, and neither has a symbol in another structure (a sum's limit beside the
// summand, a numerator's symbol beside what follows the fraction), which the links do not join.
bool Stage::scriptOf(int base, int script) const {
  return !takesNoScript(code(base)) && !standsApart(base, script) && !standsApart(script, base);
}

// Whether an earlier symbol holds the symbol as its script or, for a big operator, as its limit:
// such a symbol takes no script of its own in the size passes.
bool Stage::isScriptOrLimit(int i) const {
  for (int k = 0; k < i; ++k)
    if ((is(rel(k, i), {HMC_REL_SUB, HMC_REL_SUP}) && scriptOf(k, i)) || (is(rel(k, i), {HMC_REL_BELOW, HMC_REL_ABOVE}) && isBigOperator(code(k)))) return true;
  return false;
}

// Writers raise a script less than a typeset formula does; what gives it away is its size. The
// symbol after a letter, digit or function word that the stage left on its line is the base's
// superscript (subscript) when its ink is clearly smaller than its kind stands on that line and its
// bottom clearly above (below) the base's. A minus written before such a symbol goes with it
// (e^{-x}), and so do the operands after it of the same size and shift, with a plus or minus
// between them (x^{a+b}). Both margins are fractions of the line's digit height: below 0.75 of it
// and shifted by more than 0.12 of it, or below 0.9 and shifted by more than 0.3. A symbol more than
// twice as wide as high is no script by its size.
void Stage::scriptSizesPass() const {
  std::vector<int> before(static_cast<size_t>(n) * n);  // the relations the size passes start from
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) before[static_cast<size_t>(i) * n + k] = rel(i, k);
  constexpr double kSmaller = 0.75, kShifted = 0.12, kNearSize = 0.9, kFarShifted = 0.3, kTiny = 0.6, kTinyShift = 0.05;
  constexpr double kFlat = 2.0;
  // The search often reads a 1 first as a bar or slash, an n as the intersection sign (a_{n+1},
  // x^{-1}, 6^{3+n}): by size and as a script's operand such a symbol counts as the letter or digit
  // its list holds (kindOf).
  // The relation that its size and shift give s to the base i on a line of that digit height, or 0.
  const auto bySize = [this](int i, int s, int row) {
    if (!isLetterOrDigit(kindOf(s)) || standsApart(i, s)) return HMC_REL_NONE;
    const HMC_RECT& b = saved(s);
    const int inkH = b.bottom - b.top + 1;
    // An equals sign or a bar read as a letter; a wide m or w is a letter, but one that carries an
    // exponent of its own stands on the line (3m^{2}).
    const bool carries = s + 1 < ink && rel(s, s + 1) == HMC_REL_SUP;
    if (b.right - b.left + 1 > kFlat * inkH && (carries || !wideLetterOperand(s, kindOf(s)))) return HMC_REL_NONE;
    if (hmcIsDigit(kindOf(s)) && asLargeAsTheLinesDigits(i, s)) return HMC_REL_NONE;
    const double size = inkH / hmc_analysis::heightShare(kindOf(s));
    const int shift = box(s).bottom - box(i).bottom;
    if (size < kNearSize * row && std::abs(shift) > kFarShifted * row) return shift < 0 ? HMC_REL_SUP : HMC_REL_SUB;
    // A digit below 0.6 of the line's digit height is no symbol of the line: a slight shift tells its
    // side (ax^{2} with the 2 level with the x's top). Letters are left out: writers' small letters
    // vary too much in size; so is a zero, as a small ring is as often a degree sign or the part of a
    // percent sign.
    if (hmcIsDigit(kindOf(s)) && kindOf(s) != '0' && size < kTiny * row && std::abs(shift) > kTinyShift * row)
      return shift < 0 ? HMC_REL_SUP : HMC_REL_SUB;
    if (size >= kSmaller * row) return HMC_REL_NONE;
    return shift < -kShifted * row ? HMC_REL_SUP : (shift > kShifted * row ? HMC_REL_SUB : HMC_REL_NONE);
  };
  // The height of s's ink taken to a digit's by its kind's share; a capital of the same shape as its
  // small letter (X for x) counts as the small one, the larger of the two.
  const auto size = [this](int s) {
    const HMC_RECT& b = saved(s);
    return (b.bottom - b.top + 1) / hmc_analysis::heightShare(measuredKind(kindOf(s)));
  };
  // Operands after the script's symbol s of the same size and shift, with a plus or minus between
  // them, join the script r of i.
  const auto goOn = [this, &bySize](int i, int s, int r, int row) {
    for (int k = s + 1; k < ink;) {
      const int o = code(k) == '+' || code(k) == '-' ? k + 1 : k;
      if (o >= ink || rel(i, k) != HMC_REL_RIGHT || rel(i, o) != HMC_REL_RIGHT || bySize(i, o, row) != r) break;
      if (outgrowsTheScript(s, o)) break;
      for (int m = k; m <= o; ++m) set(i, m, r);
      k = o + 1;
    }
  };
  for (int i = 0; i + 1 < ink; ++i) {
    // A letter read as its look-alike is a base as the letter is; a bar read first stays what it is
    // here, as often the opening bar of an absolute value (|x-5|).
    const Code ci = hmcIsDigit(kindOf(i)) ? code(i) : kindOf(i);
    if (!isLetterOrDigit(ci) && !(hmcIsFunctionWord(ci) && ci != kLog && !isBigOperator(ci))) continue;
    const int j = i + 1;
    int s = j;  // the symbol whose size decides; j is the first of the script
    if (code(j) == '-') {
      // The minus may already be the script's; it stands level with the symbol after it, or a little
      // above it.
      s = j + 1;
      if (s >= ink || !is(rel(i, j), {HMC_REL_RIGHT, HMC_REL_SUB, HMC_REL_SUP}) || is(rel(j, s), {HMC_REL_BELOW, HMC_REL_ABOVE})) continue;
      if (CY(j) < box(s).top - kMinusAbove * H(s) || CY(j) > box(s).bottom) continue;
      // The model raised the operand but left the raised minus before it on the line (h^{-1}).
      if (rel(i, s) == HMC_REL_SUP && rel(i, j) == HMC_REL_RIGHT && CY(j) < CY(i)) {
        set(i, j, HMC_REL_SUP);
        continue;
      }
      if (rel(i, s) != HMC_REL_RIGHT) continue;
    } else if (rel(i, j) != HMC_REL_RIGHT) {
      // A script the stage already made, confirmed by its size: operands after it go on with it.
      // Only a letter's or digit's, over a plus or minus (x^{2+3}).
      if (!is(rel(i, j), {HMC_REL_SUB, HMC_REL_SUP}) || !isLetterOrDigit(ci) || j + 1 >= ink || !in(code(j + 1), "+-")) continue;
      if (ci == 'd' && (in(code(j), "txyzTXYZ") || code(j) == 0xD7)) continue;
      const int row = rowHeight(i, j, -1), r = rel(i, j);
      if (row <= 0) continue;
      if (bySize(i, j, row) == r) goOn(i, j, r, row);
      // Writers set a script barely off the line (a_{n+1}, x^{2+n}): a script of a script's size
      // goes on over a sign level with it (its centre no nearer the base's) to operands of a script's
      // size whose bottom lies on the script's side of the base's.
      const bool smallScript = size(j) < kSmaller * row;
      for (int k = j + 1; k + 1 < ink && in(code(k), "+-") && is(rel(i, k), {HMC_REL_RIGHT, r}) && rel(i, k + 1) == HMC_REL_RIGHT; k += 2) {
        const int o = k + 1, shift = box(o).bottom - box(i).bottom;
        if (!isLetterOrDigit(kindOf(o)) || standsApart(i, o) || outgrowsTheScript(j, o)) break;
        if (rel(i, k) == r) {
          // The sign is the script's already: a script does not end in it, so the operand after it
          // goes on unless it stands nearer the base's middle than the sign's.
          if (std::abs(CY(o) - CY(k)) >= std::abs(CY(o) - CY(i))) break;
        } else if (!smallScript || size(o) >= kSmaller * row || (r == HMC_REL_SUP ? shift >= 0 : shift <= 0) ||
                   std::abs(CY(k) - CY(k - 1)) > std::abs(CY(k) - CY(i))) {
          break;
        }
        set(i, k, r);
        set(i, o, r);
      }
      continue;
    }
    // A differential keeps its line whatever the sizes (dx).
    if (ci == 'd' && (in(code(s), "txyzTXYZ") || code(s) == 0xD7)) continue;
    const int row = rowHeight(i, s, s == j ? -1 : j);
    if (row <= 0) continue;
    int r = bySize(i, s, row);
    if (r == HMC_REL_NONE && s != j && smallLetterAfterAMinus(i, s, row)) r = HMC_REL_SUP;
    if (r == HMC_REL_NONE && s == j && digitRaisedOffASmallLetter(i, s)) r = HMC_REL_SUP;
    if (r == HMC_REL_NONE || (s != j && (r == HMC_REL_SUB || !is(rel(i, j), {HMC_REL_RIGHT, r})))) continue;
    if (s != j && digitAfterMinusOnTheLine(i, s)) continue;
    set(i, j, r);
    set(i, s, r);
    goOn(i, s, r, row);
  }
  scriptsOfDigits();
  lowScriptsOfTallLetters();
  smallLowScriptsOfTallLetters();
  lowScriptsOfDescenderLetters();
  lowScriptsOfSmallAscendingLetters();
  exponentsOfNamedSets();
  exponentsOfGreekLetters();
  raisesOffDescendingWords(before);
}

// A function word with a letter that reaches below the line (arg, inf, sup and the words built on
// them) has its ink's foot below its line, so measured against that foot the symbol written on the
// line after it looks raised (\sup x, \arg \theta): the size passes' exponent of such a word is one
// only when its foot stands above the word's ink middle, about where the word's x-height letters end.
void Stage::raisesOffDescendingWords(const std::vector<int>& before) const {
  const auto was = [&](int i, int k) { return before[static_cast<size_t>(i) * n + k]; };
  for (int i = 0; i + 1 < ink; ++i) {
    const Code c = code(i);
    if (!((c >= 0x4E14 && c <= 0x4E18) || c == 0x4E20 || c == 0x4E21)) continue;
    int s = -1;  // the first letter or digit raised by the size passes
    for (int k = i + 1; k < ink && s < 0; ++k)
      if (rel(i, k) == HMC_REL_SUP && was(i, k) != HMC_REL_SUP && isLetterOrDigit(kindOf(k))) s = k;
    // A lone stroke there (1, l, I) is as often a stray piece of the word's own ink (arg max written
    // apart), which a script of the word keeps out of the reading.
    if (s < 0 || in(code(s), "1lI")) continue;
    const HMC_RECT& b = saved(i);
    if (2 * footOnLine(s) < b.top + b.bottom) continue;
    for (int k = i + 1; k < ink; ++k)
      if (rel(i, k) == HMC_REL_SUP && was(i, k) != HMC_REL_SUP) set(i, k, was(i, k));
  }
}

// A trigonometric word takes its exponent right after it (\sin^{2}x, \cos^{-1}) and is measured
// against its own ink like a letter: cos is written in letters of the x-height, sin and tan reach
// higher with the i's dot and the t. Its exponent is a number; a raised letter after it is its
// argument (\cos x with the x written high). 0 for other symbols.
double trigWordRaise(HMC_SYMBOL_CODE c) {
  if (c == 0x4E02) return kXHeightRaise;
  return c == 0x4E01 || c == 0x4E03 ? kTallRaise : 0.0;
}

// A digit's ink spans the whole line, so a symbol after it is measured against the digit itself
// rather than against the line, whose height counts its letters and the scripts the stage missed.
// Writers raise a digit's exponent only a little and draw it nearly as large (6^{a}, 10^{3}): a
// letter or digit right after a digit on the line is its superscript when its bottom is raised off
// the digit's by more than 0.2 of the digit's ink height, its top lies less than half that height
// under the digit's top and its ink is below 1.2 times the digit's; the digits of a number and the
// letters after a coefficient rest on the digit's bottom line. A letter is measured the same way
// against its own ink: an x-height letter's neighbours on the line rest within 0.1 of its height of
// its bottom and its exponents stand 0.17 and more above it, so 0.14 parts them; a tall letter's
// neighbours reach 0.19 and its exponents 0.37, so 0.28. A letter whose ink may reach below the line
// (f g j p q y Q) has no bottom to measure from, and an x-height symbol that carries an exponent of
// its own stands on the line (ax^{2} with the x drawn high). A times sign is the letter x when the
// symbol after it is raised as an x's exponent (ax^{2} read with a times sign): a product's right
// operand rests on the line, at or below the sign's foot; the letter rules then read the sign that
// carries a script as x. A minus written between a digit or letter and such a symbol, level with it
// and above the base's middle, goes up with it (3^{-x}, k^{-1}), also when the model raised the minus
// alone. The operands after a superscript, with a plus or minus between them, go on with it when
// their bottoms stand nearer the bottom of the script's last symbol than the base's, within 0.2 of
// the base's height (7^{a+n}, 8^{3+n}, x^{a+n}). A letter's subscript is told by its top rather than
// its foot, and operands at its height go on with it (a_{n+1}). A base that is itself a script or a
// big operator's limit is left alone, and so is a one.
void Stage::scriptsOfDigits() const {
  constexpr double kTop = 0.5, kInk = 1.2, kXHeight = kXHeightRaise, kLowered = 0.3,
                   kLedBySign = 0.3, kSubSize = 0.75, kFoot = 0.06;
  constexpr Code kTimes = 0xD7;
  // The least raise of an exponent off the base's bottom, over the base's ink height; 0 for no base.
  const auto raisedBy = [](Code c) {
    if (hmcIsDigit(c)) return c == '1' ? 0.0 : kDigitRaise;  // a one is as often a bar (|b|)
    if (trigWordRaise(c) > 0.0) return trigWordRaise(c);
    if (c == kTimes || (c < 0x80 && hmc_analysis::heightShare(c) < kXHeightShare)) return kXHeight;
    const bool tall = c < 0x80 && std::isalpha(static_cast<int>(c));
    return tall && std::strchr("fgjpqyQ", static_cast<int>(c)) == nullptr ? kTallRaise : 0.0;
  };
  for (int i = 0; i + 1 < ink; ++i) {
    const double raised = raisedBy(code(i));
    if (raised == 0.0) continue;
    if (isScriptOrLimit(i)) continue;
    const int j = i + 1, h = inkH(i);
    // s: the symbol whose place decides, after a minus that the script starts with (3^{-x}): the minus
    // stands level with it and above the base's middle.
    const bool digit = hmcIsDigit(code(i));
    const int s = code(i) != kTimes && code(j) == '-' ? j + 1 : j;
    if (s >= ink) continue;
    const HMC_RECT &base = saved(i), &first = saved(s);
    const bool signLevel = s == j || (is(rel(i, j), {HMC_REL_RIGHT, HMC_REL_SUP}) && CY(j) < CY(i) && CY(j) > box(s).top - kMinusAbove * H(s) && CY(j) < box(s).bottom);
    const bool carries = !digit && s + 1 < ink && rel(s, s + 1) == HMC_REL_SUP;
    // A times sign's exponent may have been put up already; the sign keeps it only by this test.
    const bool onLine = rel(i, s) == HMC_REL_RIGHT || (code(i) == kTimes && s == j && rel(i, s) == HMC_REL_SUP);
    // After a letter a minus is as often the line's (x-3): the operands after a binary minus stand
    // raised 0.25 of the letter's height at most, those of a negative exponent 0.35 and more.
    const double least = digit || s == j ? raised : std::max(raised, kLedBySign);
    // Raised enough by the base's kind, or, after a tall letter, by the x-height letters' raise when
    // the symbol stands at the letter's top (asked last: it counts its acts).
    const int raise = base.bottom - footOnLine(s);
    const bool raisedEnough = raise > least * h;
    const bool atTallTop = !raisedEnough && raised == kTallRaise && s == j && raise > kXHeight * h;
    if (onLine && !carries && signLevel && compactOperand(s) && !standsApart(i, s) && (trigWordRaise(code(i)) == 0.0 || hmcIsDigit(code(s))) &&
        (raisedEnough || atTallTop) && first.top - base.top < kTop * h && inkH(s) < kInk * h &&
        !footAtTheDigitBefore(i, s) && (raisedEnough || exponentAtATallLettersTop(i, s))) {
      set(i, j, HMC_REL_SUP);
      set(i, s, HMC_REL_SUP);
      raisedTimes[i] = code(i) == kTimes;
    }
    // A subscript is written barely below the line but clearly lower than its letter: the top of an
    // x-height letter's subscript lies 0.37 of the letter's height and more below the letter's top,
    // its neighbours' on the line 0.14 at most, so 0.3 parts them; the subscript's foot is below the
    // letter's (0.1 of its height and more drawn; a capital read as the small letter stands on the
    // line within 0.03, so 0.06), and it is smaller by kind (below 0.75 of the letter; 0.65 at most
    // drawn, a neighbour on the line as large). The model puts such a subscript under the letter as
    // often as beside it, also when it starts right of the letter's middle.
    const bool xHeight = raised == kXHeight && code(i) != kTimes && trigWordRaise(code(i)) == 0.0;
    const bool besideOrUnder = rel(i, j) == HMC_REL_RIGHT || (rel(i, j) == HMC_REL_BELOW && box(j).left > CX(i));
    const bool smaller =
        inkH(j) / hmc_analysis::heightShare(code(j)) < kSubSize * h / hmc_analysis::heightShare(code(i));
    // Its foot is clearly below the letter's and below that of a letter or digit on the line before
    // the letter (a times sign read as x floats above the line: G\times a).
    const bool footBelow = [&] {
      if (first.bottom - base.bottom <= kFoot * h) return false;
      const int p = i - 1;
      return p < 0 || !isLetterOrDigit(code(p)) || rel(p, i) != HMC_REL_RIGHT || first.bottom - saved(p).bottom > kFoot * h;
    }();
    if (xHeight && s == j && besideOrUnder && compactOperand(j) && !standsApart(i, j) && smaller && footBelow &&
        first.top - base.top > kLowered * h)
      set(i, j, HMC_REL_SUB);
    // The operands after a letter's subscript, with a plus or minus between them, go on with it when
    // the sign and the operand stand nearer the height of the script's symbol before them than the
    // letter's, the operand's foot not above the letter's (a_{n+1}). The model may have put the sign
    // or the operand under the letter, which they do not overlap.
    if (!digit && code(i) != kTimes && s == j && rel(i, j) == HMC_REL_SUB && compactOperand(j)) {
      for (int k = j + 1; k + 1 < ink && in(code(k), "+-"); k += 2) {
        const int o = k + 1, last = k - 1;
        const bool sign = is(rel(i, k), {HMC_REL_RIGHT, HMC_REL_SUB}) || (is(rel(i, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) && ox(i, k) < 0);
        const bool onward = is(rel(i, o), {HMC_REL_RIGHT, HMC_REL_SUB}) || (is(rel(i, o), {HMC_REL_BELOW, HMC_REL_ABOVE}) && ox(i, o) < 0);
        if (!sign || !onward || !compactOperand(o) || standsApart(i, o)) break;
        // A one or other tall operand drawn at the letter's size (within 1.1 of its ink height) has
        // its middle at the letter's: its foot at the script's line tells it as well (a_{n+1} with a
        // full-height 1); a taller one is the line's.
        const bool operandNear =
            std::abs(CY(o) - CY(last)) < std::abs(CY(o) - CY(i)) ||
            (inkH(o) <= kAtLetterSize * h &&
             std::abs(saved(o).bottom - saved(last).bottom) < std::abs(saved(o).bottom - base.bottom));
        if (std::abs(CY(k) - CY(last)) >= std::abs(CY(k) - CY(i)) || !operandNear || saved(o).bottom < base.bottom)
          break;
        set(i, k, HMC_REL_SUB);
        set(i, o, HMC_REL_SUB);
      }
      continue;
    }
    // A script led by a minus ends with its operand: a negative exponent of more terms is rare
    // (2^{-x}+5 with the 5 written high).
    if (s != j || rel(i, j) != HMC_REL_SUP || !compactOperand(j)) continue;
    // A letter's line drifts more than a digit's: the sign and operand of its script are written at
    // the script's size, below 0.8 of the letter (0.67 at most in drawn cases), those of the line at
    // the letter's (x^{2}+x with the second x written high, 8x^{2}-a with the a as large as the x).
    exponentGoesOn(i, j, !digit);
  }
}

// A tall letter (a capital, b h k l, theta, delta, lambda) has no x-height to part its line's
// neighbours from its subscript: a small letter on its line has its top up to half the letter's height
// below the letter's top and its foot at the letter's, while writers set a subscript with its top
// lower still and its foot clearly below. A letter or digit right after such a letter on its line
// whose top lies more than 0.6 of the letter's ink height below the letter's top, whose foot lies
// more than 0.1 of it below the letter's foot (and below that of a letter or digit on the line before
// the letter, lest a sloping line pass for it) is the letter's subscript (N_{2}, G_{1}). A base that is
// itself a script or a big operator's limit is left alone.
void Stage::lowScriptsOfTallLetters() const {
  constexpr double kTopDrop = 0.6, kFootDrop = 0.1;
  for (int i = 0; i + 1 < ink; ++i) {
    const Code c = code(i);
    if (!isFullHeightLetter(c)) continue;
    const int j = i + 1, h = inkH(i);
    // The model puts such a subscript under the letter as often as beside it.
    const bool besideOrUnder = rel(i, j) == HMC_REL_RIGHT || (rel(i, j) == HMC_REL_BELOW && box(j).left > CX(i));
    if (!besideOrUnder || !compactOperand(j) || standsApart(i, j))
      continue;
    if (isScriptOrLimit(i)) continue;
    const HMC_RECT &base = saved(i), &s = saved(j);
    if (s.top - base.top <= kTopDrop * h || s.bottom - base.bottom <= kFootDrop * h) continue;
    const int p = i - 1;
    if (p >= 0 && isLetterOrDigit(code(p)) && rel(p, i) == HMC_REL_RIGHT && s.bottom - saved(p).bottom <= kFootDrop * h) continue;
    set(i, j, HMC_REL_SUB);
  }
}

// Writers often set a tall letter's subscript with its foot barely below the letter's and its top
// not so far down (T_{n}, k_{t}, O_{k}), out of reach of the drops above. What parts such a script
// from a letter on the line is its size by its kind: a letter on a capital's line is drawn at its
// kind's height against the capital (Vx, Ux), a script clearly smaller. A letter or digit right after
// a tall letter on its line that by its kind is below 0.75 of the letter's ink, whose top lies more
// than 0.4 of that ink below the letter's top and whose foot lies below the letter's foot (and below
// that of a letter or digit on the line before the letter, lest a sloping line pass for it; a script
// or limit there is not on the line) is the letter's subscript. A base that is itself a script or a
// big operator's limit is left alone.
void Stage::smallLowScriptsOfTallLetters() const {
  constexpr double kSmall = 0.75, kTop = 0.4, kFoot = 0.0;
  for (int i = 0; i + 1 < ink; ++i) {
    const Code c = code(i);
    if (!isFullHeightLetter(c)) continue;
    const int j = i + 1, h = inkH(i);
    // One the model put under the letter is left to the drops above: so near the foot it is as often
    // a mark of the letter's own line.
    if (rel(i, j) != HMC_REL_RIGHT || !compactOperand(j) || standsApart(i, j) || isScriptOrLimit(i)) continue;
    if (inkH(j) / hmc_analysis::heightShare(measuredKind(code(j))) >= kSmall * h) continue;
    const HMC_RECT &base = saved(i), &s = saved(j);
    if (s.top - base.top <= kTop * h || s.bottom - base.bottom <= kFoot * h) continue;
    const int p = i - 1;
    if (p >= 0 && isLetterOrDigit(code(p)) && rel(p, i) == HMC_REL_RIGHT && !isScriptOrLimit(p) &&
        s.bottom - saved(p).bottom <= kFoot * h)
      continue;
    set(i, j, HMC_REL_SUB);
  }
}

// A letter whose ink reaches below the line (g p q y) has its line about 0.6 of its ink below its
// top: the letters and digits that follow it on the line rest there, their feet 0.21 to 0.5 of the
// letter's ink above its foot, while writers set its subscript with the foot lower, within a fifth of
// that ink of the letter's foot or below it (y_{k}, p_{4}, q_{n}). A letter or digit right after such
// a letter whose foot lies less than 0.2 of the letter's ink height above the letter's foot, and which
// is by its kind smaller than 0.9 of the letter (a script is drawn smaller; the next digit of a number
// whose 9 was read as q, or the letter after a capital Y read as y, is as large), is its subscript;
// signs and operands after it at its height go on with it (y_{k+1}), also after a subscript the model
// made. A digit after a letter whose list holds a digit is left alone: it is as often the number's next
// digit. A base that is itself a script or a big operator's limit is left alone.
void Stage::lowScriptsOfDescenderLetters() const {
  constexpr double kFootAbove = 0.2, kSmaller = 0.9;
  for (int i = 0; i + 1 < ink; ++i) {
    const Code c = code(i);
    if (!in(c, "gpqy")) continue;
    const int j = i + 1, h = inkH(i);
    const bool besideOrUnder = rel(i, j) == HMC_REL_RIGHT || (rel(i, j) == HMC_REL_BELOW && box(j).left > CX(i));
    if ((!besideOrUnder && rel(i, j) != HMC_REL_SUB) || !compactOperand(j) || standsApart(i, j)) continue;
    if (isScriptOrLimit(i)) continue;
    if (rel(i, j) == HMC_REL_SUB) {
      if (compactOperand(j)) subscriptGoesOn(i, j);
      continue;
    }
    const HMC_RECT &base = saved(i), &s = saved(j);
    if (base.bottom - s.bottom >= kFootAbove * h) continue;
    if (inkH(j) / hmc_analysis::heightShare(code(j)) >= kSmaller * h / hmc_analysis::heightShare(c)) continue;
    if (hmcIsDigit(code(j)) && hmcIsDigit(w->second[i])) continue;
    set(i, j, HMC_REL_SUB);
    subscriptGoesOn(i, j);
  }
}

// A small letter that reaches above the x-height (d f i t: the i's dot, the t's cross) has no top to
// part its line's neighbours from its subscript, but its foot does: the letters and digits on its line
// rest within 0.13 of its ink height of its foot, while writers set its subscript's foot lower (i_{n},
// t_{0}, f_{k}). A digit or a Latin letter standing on the line (not f g j p q y, nor a Greek letter,
// whose foot may lie below it: the beta of \alpha+\beta with the plus read as t) right after such a
// letter on its line whose foot lies more than 0.15 of the letter's ink height below the letter's
// foot, and below that of a letter or digit on the line before the letter (lest a sloping line pass
// for it), and whose top lies below the letter's (a bar read as a one, closing |t|, spans the letter)
// is its subscript; signs and operands after it at its height go on with it. A differential keeps its
// line (dx), and a base that is itself a script or a big operator's limit is left alone.
void Stage::lowScriptsOfSmallAscendingLetters() const {
  constexpr double kFootDrop = 0.15;
  for (int i = 0; i + 1 < ink; ++i) {
    const Code c = code(i);
    if (!in(c, "dfit")) continue;
    const int j = i + 1, h = inkH(i);
    if (c == 'd' && (in(code(j), "txyzTXYZ") || code(j) == 0xD7)) continue;
    // Only a symbol standing on the line has a foot that tells: a letter reaching below it has none.
    if (in(code(j), "fgjpqy") || hmcIsGreekSmall(code(j)) || hmcIsGreekCapital(code(j))) continue;
    const bool besideOrUnder = rel(i, j) == HMC_REL_RIGHT || (rel(i, j) == HMC_REL_BELOW && box(j).left > CX(i));
    if ((!besideOrUnder && rel(i, j) != HMC_REL_SUB) || !compactOperand(j) || standsApart(i, j)) continue;
    if (isScriptOrLimit(i)) continue;
    if (rel(i, j) != HMC_REL_SUB) {
      const HMC_RECT &base = saved(i), &s = saved(j);
      if (s.bottom - base.bottom <= kFootDrop * h || s.top <= base.top) continue;
      const int p = i - 1;
      if (p >= 0 && isLetterOrDigit(code(p)) && rel(p, i) == HMC_REL_RIGHT && s.bottom - saved(p).bottom <= kFootDrop * h) continue;
      set(i, j, HMC_REL_SUB);
    }
    subscriptGoesOn(i, j);
  }
}

// The signs and operands after a letter's subscript go on with it while each stands nearer the height
// of the script's symbol before it than the letter's middle (y_{k+1}, t_{n-1}); the model may have put
// one under the letter, which it does not overlap.
void Stage::subscriptGoesOn(int base, int script) const {
  for (int k = script + 1; k + 1 < ink && in(code(k), "+-"); k += 2) {
    const int o = k + 1, last = k - 1;
    const bool sign = is(rel(base, k), {HMC_REL_RIGHT, HMC_REL_SUB}) || (is(rel(base, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) && ox(base, k) < 0);
    const bool onward = is(rel(base, o), {HMC_REL_RIGHT, HMC_REL_SUB}) || (is(rel(base, o), {HMC_REL_BELOW, HMC_REL_ABOVE}) && ox(base, o) < 0);
    if (!sign || !onward || !compactOperand(o) || standsApart(base, o)) break;
    if (std::abs(CY(k) - CY(last)) >= std::abs(CY(k) - CY(base)) ||
        std::abs(CY(o) - CY(last)) >= std::abs(CY(o) - CY(base)))
      break;
    set(base, k, HMC_REL_SUB);
    set(base, o, HMC_REL_SUB);
  }
}

// The signs and operands after a superscript go on with it while each operand rests nearer the foot of
// the script's symbol before it than the base's, within 0.2 of the base's ink height of it, and below
// 1.2 of the base's ink; drawn at a script's size, the sign and operand also stay below 0.8 of it.
void Stage::exponentGoesOn(int base, int script, bool atScriptSize) const {
  constexpr double kInk = 1.2, kSign = 0.8, kNear = 0.2;
  const int h = inkH(base);
  for (int k = script + 1; k + 1 < ink && in(code(k), "+-") && is(rel(base, k), {HMC_REL_RIGHT, HMC_REL_SUP}) && rel(base, k + 1) == HMC_REL_RIGHT; k += 2) {
    const int o = k + 1, last = k - 1;
    if (!compactOperand(o) || standsApart(base, o) || inkH(o) >= kInk * h || outgrowsTheScript(script, o)) break;
    if (atScriptSize && (inkH(k) >= kSign * h || inkH(o) >= kSign * h)) break;
    const int toScript = std::abs(saved(o).bottom - saved(last).bottom);
    const int toBase = std::abs(saved(o).bottom - saved(base).bottom);
    if (toScript >= toBase || toScript >= kNear * h) break;
    set(base, k, HMC_REL_SUP);
    set(base, o, HMC_REL_SUP);
  }
}

// A named set, a number set (R^{n}, C^{k+1}) or the empty set, is a symbol whose ink spans the line
// like a digit's, but it is no letter or digit, so neither the sizes of the line nor the digit's own
// measure look at what follows it, and writers raise its exponent as little as a digit's. It is
// measured against its own ink as a digit is: a letter or digit right after it on the line whose foot
// is raised off the set's by more than 0.2 of the set's ink height, whose top lies less than half that
// height under the set's top and whose ink is below 1.2 times the set's is its superscript; the
// operands after it with a plus or minus between them go on with it when they are drawn at a script's
// size (below 0.8 of the set) and rest nearer the script's foot than the set's, within 0.2 of its
// height. Sets are joined by the cap and cup signs, written about as tall as the sets and often read
// as n, u or U: such a letter of 0.7 of the set's height or more stays on the line for the letter
// rules to read. A set that is itself a script or a big operator's limit is left alone.
void Stage::exponentsOfNamedSets() const {
  constexpr double kRaised = 0.2, kTop = 0.5, kInk = 1.2, kCapOrCup = 0.7;
  for (int i = 0; i + 1 < ink; ++i) {
    if (!isDoubleStruck(code(i)) && code(i) != kEmptySet) continue;
    const int j = i + 1, h = inkH(i);
    if (rel(i, j) != HMC_REL_RIGHT || !compactOperand(j) || standsApart(i, j)) continue;
    if (in(code(j), "nuU") && inkH(j) >= kCapOrCup * h) continue;
    bool script = false;
    for (int k = 0; k < i && !script; ++k)
      script = is(rel(k, i), {HMC_REL_SUB, HMC_REL_SUP}) || (is(rel(k, i), {HMC_REL_BELOW, HMC_REL_ABOVE}) && isBigOperator(code(k)));
    if (script) continue;
    const HMC_RECT &base = saved(i), &first = saved(j);
    if (base.bottom - footOnLine(j) <= kRaised * h || first.top - base.top >= kTop * h || inkH(j) >= kInk * h) continue;
    set(i, j, HMC_REL_SUP);
    exponentGoesOn(i, j, true);
  }
}

// The small Greek letters whose ink reaches below the line: beta gamma zeta eta mu xi rho phi chi
// psi and the open phi; of them beta zeta xi psi and the open phi reach above the x-height as well.
namespace {
bool reachesAboveTheXHeight(Code c) { return c == 0x3B2 || c == 0x3B6 || c == 0x3BE || c == 0x3C8 || c == kPhi; }
bool descendsBelowTheLine(Code c) {
  return reachesAboveTheXHeight(c) || c == 0x3B3 || c == 0x3B7 || c == 0x3BC || c == 0x3C1 || c == 0x3C6 || c == 0x3C7;
}
}  // namespace

// A Greek letter's ink tells nothing of its line to the line's sizes: its share of a digit's height
// varies with the writer more than a Latin letter's, and writers raise its exponent as little as a
// digit's (\lambda^{0}, \Gamma^{2}). It is measured against its own ink: a letter or digit right
// after it on the line whose foot is raised off the Greek letter's by more than 0.2 of that letter's
// ink height, and whose ink is below 0.8 of the letter's (a symbol of the line as tall as the letter
// may stand a little higher on a rising line), is its superscript. A Greek letter that reaches below
// the line has no foot on it to measure from and is left alone, as is one that is itself a script or
// a big operator's limit.
void Stage::exponentsOfGreekLetters() const {
  constexpr double kRaised = 0.2, kSmaller = 0.8;
  for (int i = 0; i + 1 < ink; ++i) {
    const Code c = code(i);
    if (!hmcIsGreekSmall(c) && !hmcIsGreekCapital(c)) continue;
    if (descendsBelowTheLine(c) || c == 0x3C2) continue;  // the final sigma reaches below the line too
    const int j = i + 1, h = inkH(i);
    if (rel(i, j) != HMC_REL_RIGHT || !compactOperand(j) || standsApart(i, j) || isScriptOrLimit(i)) continue;
    if (saved(i).bottom - footOnLine(j) <= kRaised * h || inkH(j) >= kSmaller * h) continue;
    set(i, j, HMC_REL_SUP);
  }
}

// A Greek letter that reaches below the line has its foot there, not on the line: the model, which
// measures the pair by their boxes and middles, takes the subscript written beside the descender for
// the letter's right neighbour (\psi_{k} read as \psi k) or, the script being small against the tall
// letter, for its superscript (\chi_{7} read as \chi^{7}). What follows such a letter on its line
// rests well above its foot, as after g p q y; writers set its subscript with the foot within 0.2 of
// the letter's ink height of the letter's foot or below it. A letter that reaches above the x-height
// too has its line nearer its foot, and its subscript's foot stands within 0.12 of it (psi_{k} 0.03
// to 0.08 in font-drawn ink, a symbol of the line a quarter of the ink up). A letter or digit right
// after it, on its line, under it right of its middle or raised by the model, whose foot lies that
// low and which is by its kind smaller than 0.9 of the letter, is its subscript; signs and operands
// after it at its height go on with it. A digit after a letter whose list holds a digit is left alone
// (as the Latin letters' rule does), and so is a base that is itself a script or a big operator's
// limit.
void Stage::lowScriptsOfDescendingGreekLetters() const {
  constexpr double kFootAbove = 0.2, kTallFootAbove = 0.12, kSmaller = 0.9;
  for (int i = 0; i + 1 < ink; ++i) {
    if (!descendsBelowTheLine(code(i))) continue;
    const int j = i + 1, h = inkH(i);
    const double footAbove = reachesAboveTheXHeight(code(i)) ? kTallFootAbove : kFootAbove;
    const bool besideOrUnder = rel(i, j) == HMC_REL_RIGHT || (rel(i, j) == HMC_REL_BELOW && box(j).left > CX(i));
    if (!(besideOrUnder || rel(i, j) == HMC_REL_SUP) || !compactOperand(j) || standsApart(i, j) || isScriptOrLimit(i))
      continue;
    const HMC_RECT &base = saved(i), &s = saved(j);
    if (base.bottom - s.bottom >= footAbove * h) continue;
    if (inkH(j) / hmc_analysis::heightShare(code(j)) >= kSmaller * h) continue;
    if (hmcIsDigit(code(j)) && hmcIsDigit(w->second[i])) continue;
    set(i, j, HMC_REL_SUB);
    subscriptGoesOn(i, j);
  }
}

// Such a letter's exponent is told by the same want of a foot on the line: the sizes pass and the
// Greek letters' exponent rule, which measure a raise off the letter's foot, leave it on the line
// (\phi^{6} read as \phi 6). What follows the letter on its line rests with its foot at the line,
// below the letter's ink middle (at about 0.6 of the ink under the top of gamma, eta, mu, rho, chi,
// lower under the ascender of beta, phi, psi). A letter or digit right after it on its line whose foot
// stands above the letter's ink middle, whose top stands above the letter's top (a digit of the line
// after gamma reaches above the x-height, but its foot is at the line) and whose ink is below 0.8 of
// the letter's (a symbol of the line as tall as the letter may stand higher on a rising line) is its
// superscript; signs and operands after it at the script's size go on with it.
void Stage::exponentsOfDescendingGreekLetters() const {
  constexpr double kSmaller = 0.8;
  for (int i = 0; i + 1 < ink; ++i) {
    if (!descendsBelowTheLine(code(i))) continue;
    const int j = i + 1, h = inkH(i);
    if (rel(i, j) != HMC_REL_RIGHT || !compactOperand(j) || standsApart(i, j) || isScriptOrLimit(i)) continue;
    const HMC_RECT &base = saved(i), &s = saved(j);
    if (2 * footOnLine(j) >= base.top + base.bottom || s.top >= base.top || inkH(j) >= kSmaller * h) continue;
    set(i, j, HMC_REL_SUP);
    exponentGoesOn(i, j, true);
  }
}

}  // namespace hmc_relation_rules
