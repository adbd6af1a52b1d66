// Added rules at a chain's end for digits, bars and signs: primes, ones for bars, slashes and the
// perpendicular sign, plus signs, number sets, angles, Greek letters by their strokes, the empty set.
#include "hmc_letter_rules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "hmc_tree_view.h"
#include "math/core/hmc_postproc.h"

namespace hmc_refine {
namespace letters {

// A prime rides high beside its base: its foot stays above the base's middle. A short stroke read as
// a prime whose foot reaches below that middle, by more than a tenth of the taller of the two, stands
// on the line or hangs below it as a subscript does, and is the "1" the classifier listed behind it.
// The base is the symbol before it on its line; the first symbol of a script is measured against the
// symbol that carries the script (no prime is a subscript). The prime's entries go, so that no later
// reading of the list brings it back.
bool oneNotPrimeAt(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != '\'' || s.firstStroke < 0 || rankOf(s, '1', HMC_SEG_CANDIDATES) < 0) return false;
  int base = k > 0 ? chain.nodes[k - 1] : -1;
  if (k == 0 && chain.parent >= 0 &&
      (call.nodes[chain.parent].upper == chain.head || call.nodes[chain.parent].lower == chain.head))
    base = chain.parent;
  if (base < 0) return false;
  const HMC_RECT& b = call.boxes[base];
  const HMC_RECT& r = call.boxes[q];
  const int taller = height(b) > height(r) ? height(b) : height(r);
  if (!(10 * (r.bottom - middle(b)) > taller)) return false;
  decide(call, q, '1', {'\''});
  return true;
}

// The prime of a function's name written on the line, f'(x) read fI(x), f|(x) or f/(x): a short
// stroke high beside the letter. A one-stroke symbol read as l, I, bar, slash, backslash or comma,
// with the prime listed and no script, between y, f or g and "(", under half the letter's height and
// with its foot above the letter's middle (where oneNotPrimeAt leaves a prime) is the prime; the
// look-alike leaves its list. A 1 or l of the line stands as high as the letter.
// Under half the letter's height: a 1 or l of the line stands as high as the letter.
constexpr Share kPrimeOfANameHeight{1, 2};
void primeOfAFunctionName(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!oneOf(c, {'l', 'I', '|', '/', '\\', ','}) || !singleStroke(s) || !bare(call, q) ||
        rankOf(s, '\'', HMC_SEG_CANDIDATES) < 0)
      continue;
    if (!oneOf(call.top(p), {'y', 'f', 'g'}) || x < 0 || call.top(x) != '(') continue;
    const HMC_RECT& b = call.boxes[p];
    const HMC_RECT& r = call.boxes[q];
    if (!(under(height(r), kPrimeOfANameHeight, height(b)) && r.bottom < middle(b))) continue;
    decide(call, q, '\'', {c});
  }
}

// A prime written as a short upright tick beside a function's name reads as a dot (f \cdot (x)). A
// one-stroke dot or bullet between f, g, h or y and "(", more than twice as tall as wide and with its
// foot above the letter's middle, is the prime; a written dot is about as wide as tall. The dot and
// the bullet leave its list.
void primeNotDot(Call& call, const Chain& chain) {
  for (int k = 1; k + 1 < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!oneOf(s.codes[0], {'.', kBullet}) || !singleStroke(s) || !bare(call, q)) continue;
    if (!oneOf(call.top(p), {'f', 'g', 'h', 'y'}) || codeAt(call, chain, k + 1) != '(') continue;
    const HMC_RECT& r = call.boxes[q];
    if (2 * width(r) < height(r) && r.bottom < middle(call.boxes[p])) decide(call, q, '\'', {'.', kBullet});
  }
}

// A short minus sign reads as a dot (x \cdot 1, 7.94 for 7 - 94): the classifier sees the stroke
// at its own size. A one-stroke dot or bullet between two operands (a letter, a digit, a bracket
// closing on its left or opening on its right, a fraction) that is at least two and a half times as
// wide as tall and at least 0.4 times as wide as the taller of its neighbours is high is the minus
// sign; a decimal point or a product dot is about as wide as tall and small beside its digits. A
// quick hand's minus drawn short and thick beside tall operands (79 x 23 between an x and a 1 of 210
// and 180) is the minus too when it is at least 2.1 times as wide as tall, a quarter of the
// hand's symbol height wide, and its middle is above the lowest quarter of its neighbours' span,
// where a decimal point sits. The dot and the bullet leave its list.
constexpr Share kDashWidth{5, 2};
constexpr Share kDashBesideItsOperands{4, 10};
constexpr Share kShortDashWidth{21, 10};
constexpr Share kShortDashOfTheHand{1, 4};
constexpr Share kAboveTheFoot{3, 4};
void minusNotDot(Call& call, const Chain& chain) {
  const auto operand = [&](int i, bool left) {
    const Code c = call.top(i);
    return hmc_vocab::isLetterOrDigit(c) || c == (left ? ')' : '(') || (c == '-' && !bare(call, i));
  };
  for (int k = 1; k + 1 < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = chain.nodes[k + 1];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!oneOf(s.codes[0], {'.', kBullet}) || !singleStroke(s) || !bare(call, q) || !operand(p, true) ||
        !operand(x, false))
      continue;
    const HMC_RECT& r = call.boxes[q];
    const int tall = std::max(height(call.boxes[p]), height(call.boxes[x]));
    const int top = std::min(call.boxes[p].top, call.boxes[x].top);
    const int bottom = std::max(call.boxes[p].bottom, call.boxes[x].bottom);
    const bool dash = atLeast(width(r), kDashWidth, height(r)) && atLeast(width(r), kDashBesideItsOperands, tall);
    const bool shortDash = atLeast(width(r), kShortDashWidth, height(r)) &&
                           atLeast(width(r), kShortDashOfTheHand, call.H) &&
                           under(middle(r) - top, kAboveTheFoot, bottom - top);
    if (dash || shortDash) decide(call, q, '-', {'.', kBullet});
  }
}

// Whether the chain's symbols strictly between positions i and j include an operand: anything but an
// operator sign (a fraction bar, which has a lower, counts as an operand).
bool operandBetween(const Call& call, const Chain& chain, int i, int j) {
  for (int k = i + 1; k < j; ++k) {
    const int q = chain.nodes[k];
    if (!isOperator(call.top(q)) || call.nodes[q].lower >= 0) return true;
  }
  return false;
}

// Where a number may stand beside a bar: the chain's end, an operator sign, a digit, or the bracket
// that opens (on the left) or closes (on the right) around it.
bool numberSide(const Call& call, int q, bool left) {
  if (q < 0) return true;
  const Code c = call.top(q);
  if (isDigit(c) || (isOperator(c) && call.nodes[q].lower < 0)) return true;
  return left ? oneOf(c, {'(', '['}) : oneOf(c, {')', ']'});
}

// Where a number may stand beside a bar that has no partner: as numberSide reckons it, beside a
// ratio's colon (7:1 = 9:3), and before an opening bracket, as a factor does (1(x - 5)); a bar there
// that opened an absolute value would have its partner.
bool barSide(const Call& call, int q, bool left) {
  if (numberSide(call, q, left)) return true;
  const Code c = call.top(q);
  return c == ':' || (!left && oneOf(c, {'(', '['}));
}

// A bar stands beside its partner around an operand (an absolute value); one without a partner is a
// conditional or a divides sign between two quantities, or the digit one the classifier listed
// behind it. The bars of the chain pair in order, each with the next one when an operand lies
// between them. An unpaired bar with no script, "1" among its candidates, less than one and a half
// times the height of the chain's full-height symbols where it has any (a fence around the rows of a
// determinant is taller), and on each side a place a number may stand (not a letter, as in a
// conditional or a divides sign; see barSide) becomes the 1; the bar leaves its list, so that no
// later reading of it brings the bar back.
// Under one and a half times the chain's full height: a fence around a determinant's rows is taller.
constexpr Share kLoneBarFullHeight{3, 2};
void oneNotLoneBar(Call& call, const Chain& chain) {
  int bars[kMaxNodes];
  int count = 0;
  for (int k = 0; k < chain.count; ++k)
    if (call.top(chain.nodes[k]) == '|') bars[count++] = k;
  for (int b = 0; b < count; ++b) {
    if (b + 1 < count && operandBetween(call, chain, bars[b], bars[b + 1])) {
      ++b;  // the pair's closing bar
      continue;
    }
    const int k = bars[b], q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.firstStroke < 0 || !bare(call, q) || rankOf(s, '1', HMC_SEG_CANDIDATES) < 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full > 0 && !under(height(call.boxes[q]), kLoneBarFullHeight, full)) continue;  // a fence, not a digit
    if (!barSide(call, k > 0 ? chain.nodes[k - 1] : -1, true) || !barSide(call, call.nodes[q].next, false)) continue;
    decide(call, q, '1', {'|'});
  }
}

// The division sign takes three strokes, its bar and its two dots, so that a two-stroke symbol cannot
// be one; the rule above that reads a "t" or "f" as the plus sign looks only at the candidate after
// the letter, where the classifier may have put that sign before the "+". A two-stroke symbol read as
// "t" or "f" with the division sign next and "+" after it, with no script, between operands and with
// a plus sign's strokes (not in "int" or "tan", as above) is the plus sign.
void plusBehindADivisionSign(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!(s.codes[0] == 't' || s.codes[0] == 'f') || strokeCount(s) != 2 || candidate(s, 1) != kDivide ||
        candidate(s, 2) != '+' || !bare(call, q))
      continue;
    // The chain is whole here: the symbol before is the one at k - 1, not the chain's last.
    Around a(call, chain, q);
    a.p = k > 0 ? chain.nodes[k - 1] : -1;
    a.pc = a.p >= 0 ? call.top(a.p) : 0;
    const Code twoBefore = k >= 2 ? call.top(chain.nodes[k - 2]) : 0;
    if (plusPlace(call, a, twoBefore) && plusStrokes(call, q)) call.promote(q, '+');
  }
}

// The same count of strokes decides a symbol read as the division sign itself: its bar and its two
// dots are three marks, so a two-stroke symbol read so, with "+" as candidate 1 or 2 and a plus
// sign's strokes (the bar crossing the stem about its middle), is the plus sign, in a script
// (k^{i+1}) as on the line; the division sign leaves its list.
void plusNotTwoStrokeDivisionSign(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != kDivide || rankOf(s, '+', kCloseRank) < 0 || !plusStrokes(call, q)) continue;  // two strokes
    decide(call, q, '+', {kDivide});
  }
}

// Alpha and beta are written together, as a's neighbour beta makes the a an alpha in the rules above;
// across an operator sign too (\alpha + \beta, \beta - \alpha), where the letter counts of the
// post-processing pass, which see one Greek letter against the Latin ones, put the "a" first. A
// symbol read as "a" with alpha as candidate 1 or 2, no script, and beta on the far side of an
// operator sign beside it is the alpha.
void alphaAcrossASignFromBeta(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'a' || rankOf(s, kAlpha, kCloseRank) < 0 || !bare(call, q)) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, pp = k > 1 ? chain.nodes[k - 2] : -1;
    const int x = call.nodes[q].next, xx = x >= 0 ? call.nodes[x].next : -1;
    const bool before = pp >= 0 && isOperator(call.top(p)) && bare(call, p) && call.top(pp) == kBeta;
    const bool after = xx >= 0 && isOperator(call.top(x)) && bare(call, x) && call.top(xx) == kBeta;
    if (before || after) call.promote(q, kAlpha);
  }
}

// A formula of numbers alone begins with a number. An upright stroke read as the letter l or I at the
// head of a chain, before an operator sign other than "=" (before "=" a formula names what it
// defines, as the rule above reads it), with "1" listed, where no other symbol of the formula is read
// as a Latin letter, is the 1 (1 + 83 = 6); the letters leave its list.
void oneHeadingNumbers(Call& call, const Chain& chain) {
  if (chain.count < 2) return;
  const int q = chain.nodes[0], x = call.nodes[q].next;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  if (!(s.codes[0] == 'l' || s.codes[0] == 'I') || !singleStroke(s) || !bare(call, q) ||
      rankOf(s, '1', HMC_SEG_CANDIDATES) < 0)
    return;
  if (x < 0 || !isOperator(call.top(x)) || call.top(x) == '=' || call.nodes[x].lower >= 0) return;
  for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i)
    if (i != q && hmcIsLatinLetter(call.top(i))) return;
  decide(call, q, '1', {'l', 'I'});
}

// Some hands draw the d as a round one-stroke D, and the classifier then reads the derivative
// \frac{dy}{dx} in capitals, D over D, often with its variable too (DX). A fraction whose two parts
// are each two symbols, the first read D or d, is that derivative: the D is the d, and a capital after
// the denominator's d with its small letter among its first three candidates is the small letter; the
// capitals leave their lists. The numerator's letter keeps its case: what is differentiated is as
// often a capital (dA over dx; its small letter taken there broke 9 held-out templates).
void derivativeNotCapitalD(Call& call, const Chain& chain) {
  const int bar = chain.parent;
  if (chain.count != 2 || bar < 0 || call.top(bar) != '-') return;
  const HMC_TREE_NODE& b = call.nodes[bar];
  if (b.upper < 0 || b.lower < 0 || (b.upper != chain.head && b.lower != chain.head)) return;
  const int other = b.upper == chain.head ? b.lower : b.upper;
  const int otherNext = call.nodes[other].next;
  if (otherNext < 0 || call.nodes[otherNext].next >= 0 || !hmcIsLatinLetter(call.top(otherNext))) return;
  const int d = chain.nodes[0], q = chain.nodes[1];
  if (!oneOf(call.top(d), {'d', 'D'}) || !oneOf(call.top(other), {'d', 'D'}) || !hmcIsLatinLetter(call.top(q))) return;
  if (!bare(call, d) || !bare(call, q) || call.symbol(d).firstStroke < 0) return;
  if (call.top(d) == 'D') decide(call, d, 'd', {'D'});
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0], small = static_cast<Code>(c | 0x20);
  if (b.lower == chain.head && isLatinCapital(c) && rankOf(s, small, kCloseRank) >= 0) decide(call, q, small, {c});
}

// A derivative is written \frac{dy}{dx}: its numerator and denominator each begin with the d. There
// the x after the denominator's d is the small variable however tall it is written, as the size
// pass reads the x after an integral. A symbol read as X with x as candidate 1 or 2, no script,
// right after the d that begins a fraction's part whose other part begins with d too, is the x; the
// capital leaves its list.
void xOfADerivative(Call& call, const Chain& chain) {
  const int bar = chain.parent;
  if (chain.count < 2 || bar < 0 || call.top(bar) != '-') return;
  const HMC_TREE_NODE& b = call.nodes[bar];
  if (b.upper < 0 || b.lower < 0 || (b.upper != chain.head && b.lower != chain.head)) return;
  const int other = b.upper == chain.head ? b.lower : b.upper;
  if (call.top(chain.nodes[0]) != 'd' || call.top(other) != 'd') return;
  const int q = chain.nodes[1];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != 'X' || rankOf(s, 'x', kCloseRank) < 0 || !bare(call, q)) return;
  decide(call, q, 'x', {'X'});
}

// A formula names what it defines first: a function by its letter and its variable in brackets,
// g(x) = ... . The g and the 9 are one shape to the classifier; a number does not stand before a
// bracket holding one letter to be defined. A 9 at the head of a chain, with g as candidate 1 or 2,
// no script, followed by an opening bracket, one letter, the closing bracket and "=", is the g; the
// 9 leaves its list (3(x+2) = 12 holds more than a letter in its brackets and keeps its digit).
void functionNameNotNine(Call& call, const Chain& chain) {
  if (chain.count < 5) return;
  const int q = chain.nodes[0];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != '9' || rankOf(s, 'g', kCloseRank) < 0 || !bare(call, q)) return;
  const Code open = call.top(chain.nodes[1]), letter = call.top(chain.nodes[2]);
  const Code close = call.top(chain.nodes[3]), equals = call.top(chain.nodes[4]);
  if (open != '(' || !hmcIsLatinLetter(letter) || close != ')' || equals != '=') return;
  for (int k = 1; k < 4; ++k)
    if (!bare(call, chain.nodes[k])) return;
  decide(call, q, 'g', {'9'});
}

// The small letter of a symbol read as the capital of a same-shape pair with that small letter
// listed; 0 for any other symbol.
Code listedSmallOfCapital(const HMC_SEG_SYMBOL& s) {
  const Code c = s.codes[0];
  if (!sameShapeCapital(c) || s.firstStroke < 0) return 0;
  const Code small = static_cast<Code>(c | 0x20);
  return rankOf(s, small, HMC_SEG_CANDIDATES) < 0 ? 0 : small;
}

// The size pass may make a capital of a same-shape letter by its height against the formula's
// typical symbol (the z against 1.3 H), which the small scripts and limits of a sum or an integral
// pull down; the chain's own full-height symbols (digits, capitals of other shapes, letters with an
// ascender) measure it better. A letter read as a capital of a same-shape pair, with its small
// letter listed, under 0.8 of their median height (where caseFromHeight takes the small letter) is
// the small letter; the capital leaves its list.
// Under 0.8 of the full height, where caseFromHeight takes the small letter.
constexpr Share kSmallUnderFullHeight{4, 5};
void smallUnderItsChainFullHeight(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code small = listedSmallOfCapital(s);
    if (small == 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full == 0 || !under(height(call.boxes[q]), kSmallUnderFullHeight, full)) continue;
    decide(call, q, small, {s.codes[0]});
  }
}

// The term right after a sum or product sign stands on the row, its limits are written small. A
// same-shape letter there, with nothing of full height in its chain to measure it, is the capital
// when it stands above 1.65 times the full-height symbols of the sign's limits (the digits of
// i=1): capitals measured 1.7 to 2.0 times them, small letters up to 1.5. Not with a small letter
// of its height in the chain. The small letter leaves its list.
// Above 1.65 times the limits' full height: capitals measured 1.7 to 2.0 times it, small letters up
// to 1.5.
constexpr Share kCapitalOverLimits{33, 20};
void capitalTermByItsLimits(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], op = chain.nodes[k - 1];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!sameShapeSmall(c) || s.firstStroke < 0 || !oneOf(call.top(op), {0x2211, kProduct})) continue;
    const Code capital = static_cast<Code>(c & ~0x20);
    if (rankOf(s, capital, HMC_SEG_CANDIDATES) < 0 || fullHeight(call, chain, k) > 0) continue;
    int16_t limits[2 * kMaxNodes];
    int count = 0;
    for (const int head : {static_cast<int>(call.nodes[op].upper), static_cast<int>(call.nodes[op].lower)})
      for (int a = head; a >= 0 && count < 2 * kMaxNodes; a = call.nodes[a].next) limits[count++] = static_cast<int16_t>(a);
    const int limit = fullHeightOf(call, limits, count, -1), h = height(call.boxes[q]);
    if (limit == 0 || !over(h, kCapitalOverLimits, limit)) continue;
    bool smallOfItsHeight = false;
    for (int j = 0; j < chain.count && !smallOfItsHeight; ++j)
      smallOfItsHeight = j != k && isSmallLetter(call.top(chain.nodes[j])) && aboutAsHigh(h, height(call.boxes[chain.nodes[j]]));
    if (!smallOfItsHeight) decide(call, q, capital, {c});
  }
}

// The 9 and the a are one loop with a stem to the classifier, which may put the a first; their sizes
// differ: the a stands at the x-height, the 9 as high as the other digits (written small letters stay
// below 0.8 of the digits' height, hardly ever above 0.92, as caseFromHeight reckons it). A symbol read
// as a with 9 as candidate 1 or 2, higher than 0.92 of its chain's full height (its fraction's when
// the chain has none), is the 9; the a leaves its list. Only where the classifier put the a first: a
// 9 that the rules before made an a by its shape or place (before b or c) stays one.
// Above 0.92 of the full height, where written small letters hardly ever stand (caseFromHeight).
constexpr Share kNineOverFullHeight{23, 25};
void nineNotAByHeight(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'a' || call.initialCodes[q] != 'a' || s.firstStroke < 0 || rankOf(s, '9', kCloseRank) < 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full == 0 || !over(height(call.boxes[q]), kNineOverFullHeight, full)) continue;
    decide(call, q, '9', {'a'});
  }
}

// A script is written smaller than the symbol that carries it. The exponential's e, a small letter
// of the x-height, carries the variable as its exponent (e^{x}, e^{-x}): a capital of a same-shape
// pair there stands about as high as the e or higher (a script's capital at 0.6 of the digits'
// height and more, the x-height letters at 0.6 to 0.76 of it), the small letter well under it (in
// writers' ink at 0.45 to 0.5 of the e). A letter of such a pair read as the capital, with its small
// letter listed, in a script of e and under 0.7 of its height, is the small letter; the capital
// leaves its list. The case rules above measure a script only against a carrier of full height.
// Under 0.7 of the e: a capital there stands about as high as the e or higher, the small letter at
// 0.45 to 0.5 of it in writers' ink.
constexpr Share kSmallScriptOfE{7, 10};
void smallScriptOfE(Call& call, const Chain& chain) {
  const int carrier = chain.parent;
  if (carrier < 0 || call.top(carrier) != 'e') return;  // a chain under e is its script
  const int carrierHeight = height(call.boxes[carrier]);
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code small = listedSmallOfCapital(s);
    if (small == 0 || !under(height(call.boxes[q]), kSmallScriptOfE, carrierHeight)) continue;
    decide(call, q, small, {s.codes[0]});
  }
}

// An upright stroke standing alone over a number or a letter, or at an integral's limit, is the 1:
// unit fractions (\frac{1}{2}, \frac{1}{6y^{2}}, \frac{1}{n}, \frac{1}{k^{2}}) and the limit 1 are
// common, the length l alone over a number or a variable or as a limit is rare. A symbol read as l, I
// or a bar, of one stroke, with 1 listed and no script, that is the whole numerator of a fraction
// whose denominator begins with a digit or a letter, or the whole limit of an integral, is the 1;
// the look-alike leaves its list.
void oneAloneOverANumber(Call& call, const Chain& chain) {
  const int p = chain.parent;
  if (chain.count != 1 || p < 0) return;
  const int q = chain.nodes[0];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if (!oneOf(c, {'l', 'I', '|'}) || !singleStroke(s) || !bare(call, q) || rankOf(s, '1', HMC_SEG_CANDIDATES) < 0) return;
  const HMC_TREE_NODE& n = call.nodes[p];
  // A fraction's denominator holds the symbol itself first.
  const bool overNumber = call.top(p) == '-' && n.lower >= 0 && isDigit(call.top(n.lower));
  const bool overLetter = call.top(p) == '-' && n.upper == chain.head && n.lower >= 0 && isLetter(call.top(n.lower));
  const bool limit = call.top(p) == kIntegral && (n.upper == chain.head || n.lower == chain.head);
  if (overNumber || overLetter || limit) decide(call, q, '1', {c});
}

// A symbol read as the capital X, which its chain's full-height symbols do not make a capital (none,
// or under 0.92 of them), takes the small case when a small letter of the x-height stands elsewhere
// in the formula about as high as it is (within a fifth, as aboutAsHigh reckons it): written
// capitals stand half as high again as the small letters beside them. The capital leaves its list.
// Only the X: the other capitals of that shape keep the rules that weigh them against the small
// letters of their chain.
// Not above 0.92 of the full height, where the full-height symbols make it a capital.
constexpr Share kXCapitalOverFullHeight{23, 25};
void smallLikeItsLetters(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'X' || s.firstStroke < 0 || rankOf(s, 'x', HMC_SEG_CANDIDATES) < 0) continue;
    const int h = height(call.boxes[q]), full = fullHeight(call, chain, k);
    if (full > 0 && over(h, kXCapitalOverFullHeight, full)) continue;
    bool besideSmall = false;
    for (int j = 0; j < call.hyp->symbolCount && !besideSmall; ++j) {
      const Code d = call.top(j);
      besideSmall = j != q && call.symbol(j).firstStroke >= 0 &&
                    (sameShapeSmall(d) || oneOf(d, {'a', 'e', 'm', 'n', 'r'})) && aboutAsHigh(h, height(call.boxes[j]));
    }
    if (!besideSmall) continue;
    decide(call, q, 'x', {'X'});
  }
}

// Whether the second of two strokes is an upright line inside the first one's box, off its edges,
// as the doubling of a C is: under a fifth of the box wide and over half as high (the doublings
// measured stay under 0.15 and over 0.6); a C written in two pieces has two wide arcs, and the cent
// sign's bar runs out of the C.
bool innerUpright(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box) {
  const HMC_STROKE& line = call.ink->strokes[s.lastStroke];
  const HMC_RECT r{line.left, line.right, line.top, line.bottom};
  return 5 * width(r) < width(box) && 2 * height(r) > height(box) && r.left > box.left && r.top > box.top &&
         r.bottom < box.bottom;
}

// Whether both strokes of a two-stroke symbol run over at least 0.8 of its height, as the Z and the
// doubled diagonal of the integers' sign do (measured at 0.97 and more); a Z written with a
// crossbar or in two pieces has a flat stroke.
bool bothTall(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box) {
  for (const int k : {s.firstStroke, s.lastStroke})
    if (!(5 * (call.ink->strokes[k].bottom - call.ink->strokes[k].top + 1) >= 4 * height(box))) return false;
  return true;
}

// The number sets are written as their letter with a doubled stroke: R and N with four strokes, Q
// with three, one more than the plain capital takes. C and Z with two, which a plain C or Z may also
// have: after a set relation or operation (membership, subset, cap, cup), where a set stands (before
// one an element may stand: "Z \in \mathbb{Q}"), or where the strokes show the doubling (a C's
// second stroke an upright line inside it, both strokes of a Z running from its top to its bottom).
// The classifier scores the doubled letter alike with the plain one and may not list the set at all;
// the strokes and the place decide it, and the letter (and the cent sign, a C with a stroke) leaves
// its list.
void numberSetByItsDoubleStroke(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    const int strokes = strokeCount(s);
    const bool afterSetSign = k > 0 && isSetSign(call.top(chain.nodes[k - 1]));
    if (c == 'R' && strokes == 4) {
      decide(call, q, kReals, {'R'});
    } else if (c == 'N' && strokes == 4) {
      decide(call, q, kNaturals, {'N'});
    } else if (c == 'Q' && strokes == 3) {
      decide(call, q, kRationals, {'Q'});
    } else if (oneOf(c, {'C', 'c', kCent}) && strokes == 2 && (afterSetSign || innerUpright(call, s, call.boxes[q]))) {
      decide(call, q, kComplex, {'C', 'c', kCent});
    } else if (c == 'Z' && strokes == 2 && (afterSetSign || bothTall(call, s, call.boxes[q]))) {
      decide(call, q, kIntegers, {'Z', 'z'});
    }
  }
}

// The angle sign and the L are one shape turned about, which the classifier may score alike; the
// pen tells them apart. An L's stroke starts at its stem, on the left; the angle's one stroke starts
// and ends on its right, at the ends of its two arms, whichever way it is drawn (in writers' ink both
// ends lie beyond 0.86 of the width from the left, an L's first point within 0.22 of it). A
// one-stroke symbol read as L with the angle listed whose stroke starts and ends in the right third
// of its box is the angle; the L leaves its list.
// Both ends in the right third: in writers' ink the angle's ends lie beyond 0.86 of the width, an
// L's first point within 0.22 of it.
constexpr Share kAngleEndsFrom{2, 3};
void angleNotL(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'L' || !singleStroke(s) || rankOf(s, kAngle, HMC_SEG_CANDIDATES) < 0) continue;
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    const HMC_RECT& b = call.boxes[q];
    const int third = b.left + kAngleEndsFrom.num * width(b) / kAngleEndsFrom.den;
    if (!(st.firstX >= third && st.lastX >= third)) continue;
    decide(call, q, kAngle, {'L'});
  }
}

// The v and the nu are one shape to the classifier, which scores them alike; the pen tells them
// apart. A v's first stroke runs down to the vertex in the middle of its box; the nu's left arm is
// upright, so that its first stroke ends at the bottom on the left (in writers' ink within a tenth
// of the width from the left edge, a v's from 0.4 of it). A symbol of two or more strokes read as
// v or V with nu listed whose first stroke ends in the lowest quarter of its box and within its left
// quarter is the nu; the letter leaves its list.
// The first stroke ends in the lowest quarter and the left quarter of the box: in writers' ink a
// nu's within a tenth of the width from the left, a v's from 0.4 of it.
constexpr Share kNuEndLow{3, 4}, kNuEndLeft{1, 4};
void nuNotV(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!(c == 'v' || c == 'V') || strokeCount(s) < 2 || rankOf(s, kNu, HMC_SEG_CANDIDATES) < 0) continue;
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    const HMC_RECT& b = call.boxes[q];
    if (!(atLeast(st.lastY - b.top, kNuEndLow, height(b)) && under(st.lastX - b.left, kNuEndLeft, width(b)))) continue;
    decide(call, q, kNu, {c});
  }
}

// Where the first stroke of a two-stroke letter ends tells eta from n and gamma from y, which the
// classifier scores alike. The first stroke of an n is its left leg and ends on the line; the eta's
// left leg is as short as the n's but its right leg descends, so that the leg ends well above its
// box's bottom (in writers' ink at 0.6 to 0.7 of the height, an n's at 0.9 or lower). A y's first
// stroke is either its short left arm, ending at the fork half-way down, or its long right arm,
// starting on the right; the gamma's first stroke runs from the left down to the bottom of its
// tail (a y's left arm ends at 0.7 of the height at most, the gamma's at the bottom). Each acts only
// where the classifier put the letter first and listed the Greek one, and not where the rules
// before decided the letter from its place (an eta read as n after "ta", a y between x and z).
// The first stroke starts in the left quarter; an eta's ends above 0.8 of the height and in the left
// third (in writers' ink at 0.6 to 0.7, an n's at 0.9 or lower), a gamma's at 0.85 or lower (a y's
// left arm at 0.7 at most).
constexpr Share kGreekStartLeft{1, 4}, kEtaEndAbove{8, 10}, kEtaEndLeft{1, 3}, kGammaEndBelow{17, 20};
void greekByTheFirstStroke(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!(c == 'n' || c == 'y') || strokeCount(s) != 2 || call.initialCodes[q] != c) continue;
    const Code greek = c == 'n' ? kEta : kGamma;
    if (rankOf(s, greek, HMC_SEG_CANDIDATES) < 0) continue;
    const Code p1 = k > 0 ? call.top(chain.nodes[k - 1]) : 0, p2 = k > 1 ? call.top(chain.nodes[k - 2]) : 0;
    if ((c == 'n' && p2 == 't' && p1 == 'a') || (c == 'y' && oneOf(p1, {'x', 'X', kTimes}))) continue;
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    const HMC_RECT& b = call.boxes[q];
    const int h = height(b), w = width(b);
    if (!(st.lastY > st.firstY && under(st.firstX - b.left, kGreekStartLeft, w))) continue;  // down from the left
    const int end = st.lastY - b.top;
    const bool greekEnd = c == 'n' ? under(end, kEtaEndAbove, h) && under(st.lastX - b.left, kEtaEndLeft, w)
                                   : atLeast(end, kGammaEndBelow, h);
    if (!greekEnd) continue;
    decide(call, q, greek, {c});
  }
}

// A slash divides the operands on its two sides, as a backslash takes one set from another; one
// stroke read as either without an operand on a side (the chain's end, an operator sign, a bracket
// that opens on its right or closes on its left) divides nothing and is the upright 1 when the
// classifier listed 1 or the bar behind it; the slash leaves its list. A backslash, which also
// stands alone for itself, only where a number stands on both sides (as numberSide reckons it).
// Not one that carries a script, nor one half as tall again as the chain's full-height symbols.
// Whether node q (the one before a sign when left, else the one after it) is an operand the sign
// can take on that side: not the chain's end, an operator sign (a fraction bar is an operand), nor a
// bracket that opens on its right or closes on its left.
bool operandBeside(const Call& call, int q, bool left) {
  if (q < 0) return false;
  const Code c = call.top(q);
  if (isOperator(c) && call.nodes[q].lower < 0) return false;
  return left ? !oneOf(c, {'(', '[', '{'}) : !oneOf(c, {')', ']', '}'});
}

// A hand whose brackets are nearly straight draws them as slashes, bars or ones (f/x/ = 3, |8 + 3| x 7,
// (x + 5)/x + 31 = 0), and the classifier lists the bracket behind one of the two. Two such single
// strokes in a chain, bare, with operands between them and no other bar, bracket or comparison, are
// the brackets where the first lists "(" or the second ")" among its first three candidates; the
// other readings leave their lists. Not a pair before a ")" that closes a bracket opened before it
// (one of the pair is the writer's own bracket, the other a symbol inside), nor a 1 going on from a
// number (the 1 of 341 before a slash). Measured and left: a pair where neither lists its bracket
// (its bars divide or name absolute values: 138 broken, 39 mended).
namespace {
bool barLike(Code c) { return oneOf(c, {'/', '|', '1', 'l'}); }
// Whether the chain's brackets after position b close one more than they open.
bool closedAfter(const Call& call, const Chain& chain, int b) {
  int depth = 0;
  for (int k = b + 1; k < chain.count; ++k) {
    const Code c = codeAt(call, chain, k);
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth < 0) return true;
  }
  return false;
}
}  // namespace

void bracketsNotBars(Call& call, const Chain& chain) {
  const auto single = [&call](int q) {
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    return s.firstStroke >= 0 && singleStroke(s) && bare(call, q) && barLike(s.codes[0]);
  };
  for (int a = 0; a + 2 < chain.count; ++a) {
    const int qa = chain.nodes[a];
    if (!single(qa)) continue;
    int b = a + 1;
    bool comparison = false;
    for (; b < chain.count && !barLike(codeAt(call, chain, b)) && !oneOf(codeAt(call, chain, b), {'(', ')'}); ++b)
      comparison |= isEqualsOrOrder(codeAt(call, chain, b));
    if (b >= chain.count || b == a + 1 || comparison) continue;
    const int qb = chain.nodes[b];
    if (!single(qb)) continue;
    const HMC_SEG_SYMBOL& sa = call.symbol(qa);
    const HMC_SEG_SYMBOL& sb = call.symbol(qb);
    if (rankOf(sa, '(', kCloseRank) < 0 && rankOf(sb, ')', kCloseRank) < 0) continue;
    const Code ca = sa.codes[0], cb = sb.codes[0];
    if ((ca == '1' && isDigit(codeAt(call, chain, a - 1))) || (cb == '1' && isDigit(codeAt(call, chain, b + 1)))) continue;
    if (closedAfter(call, chain, b)) continue;
    decide(call, qa, '(', {ca});
    decide(call, qb, ')', {cb});
    a = b;
  }
}

// A hand draws the bars of an absolute value as plain upright strokes, which the classifier reads as
// ones (|x-7|<5 read 1x-71<5). Two single upright strokes read 1, l, I or | in a chain, bare, with an
// operator sign among the operands between them and no other bar, bracket or comparison, are the
// bars where: the first heads the chain or follows an operator, comparison or opening bracket, and a
// letter follows it (no one writes the coefficient 1); the second follows a letter or digit and ends
// the chain or stands before a comparison, an operator or a closing bracket; each stands taller than
// 1.1 times the tallest symbol between them (a number's digits stand as tall as each other); and one
// of them lists the bar behind its reading. The ones and the other readings leave their lists.
constexpr Share kBarOverItsOperands{11, 10};
void absoluteBarsNotOnes(Call& call, const Chain& chain) {
  const auto upright = [&call](int q) {
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    return s.firstStroke >= 0 && singleStroke(s) && bare(call, q) && oneOf(s.codes[0], {'1', 'l', 'I', '|'});
  };
  for (int a = 0; a + 3 < chain.count; ++a) {
    const int qa = chain.nodes[a];
    if (!upright(qa) || !isLetter(codeAt(call, chain, a + 1))) continue;
    const Code pa = codeAt(call, chain, a - 1);
    if (a > 0 && !(isOperator(pa) || isEqualsOrOrder(pa) || oneOf(pa, {'(', '[', '{'}))) continue;
    int b = a + 1, tallest = 0;
    bool sign = false, stop = false;
    for (; b < chain.count; ++b) {
      const int q = chain.nodes[b];
      const Code c = call.top(q);
      const Code last = codeAt(call, chain, b - 1);
      if (b > a + 1 && upright(q) && (isLetter(last) || isDigit(last))) {
        const Code after = codeAt(call, chain, b + 1);
        if (after == 0 || isEqualsOrOrder(after) || isOperator(after) || oneOf(after, {')', ']', '}'})) break;
      }
      if (oneOf(c, {'|', '(', ')', '[', ']', '{', '}'}) || isEqualsOrOrder(c)) {
        stop = true;
        break;
      }
      sign |= isOperator(c);
      tallest = std::max(tallest, height(call.boxes[q]));
    }
    if (stop || b >= chain.count || !sign || tallest == 0) continue;
    const int qb = chain.nodes[b];
    if (!over(height(call.boxes[qa]), kBarOverItsOperands, tallest) || !over(height(call.boxes[qb]), kBarOverItsOperands, tallest))
      continue;
    const HMC_SEG_SYMBOL& sa = call.symbol(qa);
    const HMC_SEG_SYMBOL& sb = call.symbol(qb);
    if (rankOf(sa, '|', HMC_SEG_CANDIDATES) < 0 && rankOf(sb, '|', HMC_SEG_CANDIDATES) < 0) continue;
    decide(call, qa, '|', {'1', 'l', 'I'});
    decide(call, qb, '|', {'1', 'l', 'I'});
    a = b;
  }
}

// A limit's row reads its variable, an arrow and where the variable goes (n \to \infty, x \to 0); a
// hand's arrow with a small head is read as a minus, a dot, a tilde, a greater-than sign or the
// double arrow, none of which a limit row holds there. In the lower row of lim, liminf or limsup, a
// bare symbol read as one of them between a letter and infinity or a digit is the arrow where the
// classifier listed it; the other reading leaves the list.
void arrowInALimitRow(Call& call, const Chain& chain) {
  constexpr Code kArrow = 0x2192, kInfinity = 0x221E;
  if (chain.parent < 0 || call.nodes[chain.parent].lower != chain.head) return;
  if (!oneOf(call.top(chain.parent), {hmc_vocab::kLim, 0x4E20, 0x4E21})) return;
  for (int k = 1; k + 1 < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!oneOf(c, {'-', 0x2212, kBullet, '~', 0x223C, '>', 0x2194}) || s.firstStroke < 0 || !bare(call, q)) continue;
    if (rankOf(s, kArrow, HMC_SEG_CANDIDATES) < 0) continue;
    const Code pc = codeAt(call, chain, k - 1), xc = codeAt(call, chain, k + 1);
    if (!isLetter(pc) || !(xc == kInfinity || isDigit(xc))) continue;
    decide(call, q, kArrow, {c});
  }
}

// A function's signature names it, a colon, its domain, an arrow and its codomain (f:A \to B). A
// colon drawn with a long upper stroke is read as the exclamation mark, a factorial no letter takes
// before a set and an arrow. A bare symbol read "!" right after a letter heading the chain and before
// a set (a capital, a number set or the empty set) that an arrow follows is the colon, where the
// classifier listed it; the mark leaves the list.
void colonOfASignature(Call& call, const Chain& chain) {
  if (chain.count < 4) return;
  const int q = chain.nodes[1];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != '!' || s.firstStroke < 0 || !bare(call, q) || rankOf(s, ':', HMC_SEG_CANDIDATES) < 0) return;
  const Code name = codeAt(call, chain, 0), set = codeAt(call, chain, 2), arrow = codeAt(call, chain, 3);
  if (!isLetter(name) || !setOperand(set) || arrow < 0x2190 || arrow > 0x21FF) return;
  decide(call, q, ':', {'!'});
}

// Under one and a half times the chain's full height, as oneNotLoneBar reckons a fence.
constexpr Share kSlashFullHeight{3, 2};
void oneNotSlash(Call& call, const Chain& chain) {
  const auto operand = [&call](int q, bool left) { return operandBeside(call, q, left); };
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!(c == '/' || c == '\\') || !singleStroke(s) || !bare(call, q)) continue;
    if (rankOf(s, '1', HMC_SEG_CANDIDATES) < 0 && rankOf(s, '|', HMC_SEG_CANDIDATES) < 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full > 0 && !under(height(call.boxes[q]), kSlashFullHeight, full)) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    if (operand(p, true) && operand(x, false)) continue;
    if (c == '\\' && !(numberSide(call, p, true) && numberSide(call, x, false))) continue;
    decide(call, q, '1', {c});
  }
}

// The perpendicular sign relates the operands on its two sides; one without an operand on a side
// (the chain's start or end, an operator sign, a bracket as operandBeside reckons it) relates
// nothing, and is the 1 that the classifier listed behind it: "= 1" ending a formula, "(n + 1)",
// "k = 1" under a sum, the 1 heading "10^{7}". The node rules keep the sign two strokes scored well
// ahead of the 1 (the foot of a written 1 makes it so) and promote the 1 only beside a digit. Not a
// sign standing alone in its chain (a script V^{\perp} names a complement), nor one with a script.
// The sign leaves the list, so that no later reading of it brings it back.
void oneNotPerpendicular(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != kPerpendicular || s.firstStroke < 0 || !bare(call, q) || rankOf(s, '1', HMC_SEG_CANDIDATES) < 0)
      continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    if ((p < 0 && x < 0) || (operandBeside(call, p, true) && operandBeside(call, x, false))) continue;
    decide(call, q, '1', {kPerpendicular});
  }
}

// Whether a two-stroke ring with a bar has its bar aslant: the stroke whose ends lie farther apart in
// height falls over at least half the symbol's height and runs across by at least a fifth of its
// fall. The empty set's bar is a slash (in the template ink it runs across by 0.26 of its fall and
// more), the phi's bar is upright.
bool slantedBar(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box) {
  if (strokeCount(s) != 2) return false;
  int fall = -1, run = 0;
  for (int k = s.firstStroke; k <= s.lastStroke; ++k) {
    const HMC_STROKE& st = call.ink->strokes[k];
    const int dy = std::abs(st.lastY - st.firstY);
    if (dy > fall) {
      fall = dy;
      run = std::abs(st.lastX - st.firstX);
    }
  }
  return 2 * fall >= height(box) && 5 * run >= fall;
}

// The empty set and the capital phi are one shape to the classifier, which scores them alike; the
// bar's slant decides, else the place. A symbol read as phi with the empty set listed within a fifth
// of its score is the empty set when its bar is aslant, wherever it stands; with an upright bar or
// none told apart, where a set stands (after or before an equals sign, a set relation or operation,
// or inside braces), but not with a script, or before an opening bracket (a function's argument).
// Phi leaves its list.
// The empty set scores within a fifth of phi: a swap of look-alikes wants a close score.
constexpr double kEmptySetScore = 1.2;
void emptySetWhereASetStands(Call& call, const Chain& chain) {
  const auto setSide = [](Code c) { return c == '=' || c == 0x2260 || c == 0x2216 || isSetSign(c); };
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const int r = rankOf(s, kEmptySet, HMC_SEG_CANDIDATES);
    if (s.codes[0] != kCapitalPhi || s.firstStroke < 0 || r < 0 || !close(s, r, kEmptySetScore)) continue;
    if (!slantedBar(call, s, call.boxes[q])) {
      const Code pc = k > 0 ? call.top(chain.nodes[k - 1]) : 0, xc = x >= 0 ? call.top(x) : 0;
      if (!bare(call, q) || xc == '(' || !(setSide(pc) || pc == '{' || setSide(xc) || xc == '}')) continue;
    }
    decide(call, q, kEmptySet, {kCapitalPhi});
  }
}

// The median foot of the symbols of the chain that stand on its line (digits, capitals other than
// Y, small letters without a descender), leaving out position skip; -1 without any.
int lineFoot(const Call& call, const Chain& chain, int skip) {
  int feet[kMaxNodes];
  int found = 0;
  for (int j = 0; j < chain.count; ++j) {
    const Code d = call.top(chain.nodes[j]);
    if (j != skip && standsOnLine(d) && d != 'Y')
      feet[found++] = call.boxes[chain.nodes[j]].bottom;
  }
  if (found == 0) return -1;
  std::nth_element(feet, feet + found / 2, feet + found);
  return feet[found / 2];
}

// The small y hangs below the line that its chain stands on, the capital Y stands on it. A symbol
// read as Y with y listed whose foot lies more than a quarter of its height below the median foot of
// the chain's symbols that stand on the line (digits, capitals other than Y, small letters without a
// descender) is the y; the capital leaves its list.
// The foot more than a quarter of the height below the chain's line (a small y is told from a Y so
// in nineOnTheLine too).
constexpr Share kYBelowTheLine{1, 4};
void smallYBelowTheLine(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'Y' || s.firstStroke < 0 || rankOf(s, 'y', HMC_SEG_CANDIDATES) < 0) continue;
    const int foot = lineFoot(call, chain, k);
    if (foot < 0 || !over(call.boxes[q].bottom - foot, kYBelowTheLine, height(call.boxes[q]))) continue;
    decide(call, q, 'y', {'Y'});
  }
}

// What a plus sign cannot have on its right: no operand comes before a closing bracket (one that
// closes a bracket opened before the sign: a 1 may be listed as a bracket in a script's n + 1) or
// before another sign that joins two operands (an operator sign but the minus, which may open a negative
// operand, and the percent sign, which the formulas also use as a quantity of its own; a relation or
// set relation; a product or composition mark). The chain's end is not taken for such a place: a
// script's chain may end early where its last symbol was linked elsewhere (n + 1 with the 1 lost),
// and the cap and cup signs are written as quantities too.
bool noOperandAfter(const Call& call, int x, bool opened) {
  if (x < 0) return false;
  const Code c = call.top(x);
  if (opened && oneOf(c, {')', ']', '}'})) return true;
  if (oneOf(c, {'*', 0x2218, 0x2219, 0x22C5, 0x221D, 0x2248, 0x2243, 0x2245, 0x2252, 0x2261,
                0x2262, 0x223C, 0x223D, 0x226A, 0x226B, 0x2216}))
    return true;
  if ((c >= 0x2190 && c <= 0x21FF) || (c >= 0x2208 && c <= 0x220C) || (c >= 0x2282 && c <= 0x2289)) return true;
  // A "+" that may be a t itself leaves the pair undecided: either of the two may be the letter.
  if (c == '+' && rankOf(call.symbol(x), 't', 2) > 0) return false;
  return c != '-' && c != '%' && isOperator(c) && call.nodes[x].lower < 0 && call.nodes[x].upper < 0;
}

// The two strokes of a t cross as a plus sign's do, and the classifier scores the two alike; a plus
// sign joins two operands, a letter stands where an operand does. A bare two-stroke symbol read as
// "+" with "t" right behind it (rank 1 or 2: a swap of look-alikes wants the other one close) is the
// t where a plus sign has no operand on one side: right after a function name, which takes an
// argument (\sup t, \arcsin t), or where no operand follows (noOperandAfter: t \subseteq, (t),
// = t + x). Not after a big operator, where the f of \int f(x) is read as "+" as well. The plus
// sign leaves its list.
void tWhereAPlusHasNoOperand(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '+' || strokeCount(s) != 2 || !bare(call, q) || rankOf(s, 't', kCloseRank) < 0) continue;
    const Code pc = k > 0 ? call.top(chain.nodes[k - 1]) : 0;
    if (pc == 'd') continue;  // the variable of a differential is left to the rules that read dt whole
    bool opened = false;
    for (int j = 0; j < k && !opened; ++j) opened = oneOf(call.top(chain.nodes[j]), {'(', '[', '{'});
    if (!(isFunctionWord(pc) || noOperandAfter(call, call.nodes[q].next, opened))) continue;
    decide(call, q, 't', {'+'});
  }
}

// Signs that join or relate two sets: union, intersection, set difference and the subset family.
bool joinsSets(Code c) { return c == kUnion || c == kIntersection || c == 0x2216 || (c >= 0x2282 && c <= 0x228B); }

// A number is no set: union, intersection, difference and inclusion take a set on both sides, and
// membership a set on its right (on its left for the reversed sign), where sets are named by
// capitals. An upright stroke read as 1, l or the bar, or a ring read as 0 or o, standing there
// alone (no digit or point beside it, as inside a number; no letter on its other side) is the
// capital I or O, when the classifier listed it; a bar only where no other bar of the chain could
// pair with it. Not beside a sign with a number on its other side (2|\cap l for 2hl, its h split
// in two): such a sign joins no sets and is a misread letter. The look-alikes leave the list.
void capitalBesideASetSign(Call& call, const Chain& chain) {
  int bars = 0;
  for (int k = 0; k < chain.count; ++k) bars += call.top(chain.nodes[k]) == '|';
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    const bool upright = oneOf(c, {'1', 'l'}) || (c == '|' && bars == 1);
    const Code capital = upright ? 'I' : oneOf(c, {'0', 'o'}) ? 'O' : 0;
    if (capital == 0 || s.firstStroke < 0 || !bare(call, q) || rankOf(s, capital, HMC_SEG_CANDIDATES) < 0) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    const Code pc = p >= 0 ? call.top(p) : 0, xc = x >= 0 ? call.top(x) : 0;
    if (isDigit(pc) || pc == '.' || isDigit(xc) || xc == '.') continue;
    const bool setBefore = joinsSets(pc) || oneOf(pc, {0x2208, 0x2209});
    const bool setAfter = joinsSets(xc) || oneOf(xc, {0x220B, 0x220C});
    if (!setBefore && !setAfter) continue;
    // A letter on its other side makes the stroke a piece of a longer name (the double stroke of a
    // number set written apart from its letter).
    if ((setBefore && x >= 0 && isLetter(xc)) || (setAfter && p >= 0 && isLetter(pc))) continue;
    const int across = setBefore ? (k >= 2 ? chain.nodes[k - 2] : -1) : call.nodes[x].next;
    if (across >= 0 && isDigit(call.top(across))) continue;
    if (capital == 'I')
      decide(call, q, 'I', {'1', 'l', '|'});
    else
      decide(call, q, 'O', {'0', 'o'});
  }
}

// A digit is written as high as the other digits of its chain, a small o at the height of the small
// letters, sitting on the line. A ring read as 0 outside a number (no digit, point or comma beside
// it, nor an upright stroke before it that may be a 1) and outside a word (no letter beside it,
// which the word and letter rules weigh), standing on the line (its foot within a quarter of its
// height of the line of its neighbours, else of the chain's: a small raised ring is rather the ring
// operator) and under three quarters of the middle height of its chain's other digits (of its
// full-height symbols when it has no digit) is the small o, when the classifier listed it; the 0
// leaves the list.
// Standing on the line (its foot within a quarter of its height above it) and under three quarters
// of the digits' middle height: a small raised ring is rather the ring operator.
constexpr Share kONearTheLine{1, 4}, kOUnderTheDigits{3, 4};
void smallONotZeroByHeight(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '0' || s.firstStroke < 0 || rankOf(s, 'o', HMC_SEG_CANDIDATES) < 0) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    const Code pc = p >= 0 ? call.top(p) : 0, xc = x >= 0 ? call.top(x) : 0;
    if (isDigit(pc) || isDigit(xc) || oneOf(pc, {'.', ',', 'l', 'I', '|'}) || oneOf(xc, {'.', ','})) continue;
    if (isLetter(pc) || isLetter(xc)) continue;
    // After a comparison a lone 0 is the value compared with (x=0, k=0 under a sum), however small.
    if (oneOf(pc, {'=', '<', '>', 0x2260, 0x2264, 0x2265})) continue;
    const HMC_RECT& b = call.boxes[q];
    const int beside = lineOf(call, chain, k, false);
    const int line = beside >= 0 ? beside : measureChain(call, chain, k).line;
    if (line >= 0 && over(line - b.bottom, kONearTheLine, height(b))) continue;
    std::vector<int> digits;
    for (int j = 0; j < chain.count; ++j)
      if (j != k && isDigit(call.top(chain.nodes[j]))) digits.push_back(height(call.boxes[chain.nodes[j]]));
    // Of an even count the lower middle one: a 1 is often written taller than the digits beside it.
    std::sort(digits.begin(), digits.end());
    const int full = digits.empty() ? fullHeight(call, chain, k) : digits[(digits.size() - 1) / 2];
    if (!under(height(b), kOUnderTheDigits, full)) continue;  // also without anything to measure against
    decide(call, q, 'o', {'0'});
  }
}

// Whether the upright stroke at position k of the chain stands level with a digit beside it: as high
// as the digit within a fifth both ways, its top and its foot within a fifth of the digit's height
// of the digit's.
bool levelWithADigit(const Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const HMC_RECT& b = call.boxes[q];
  for (const int d : {k > 0 ? static_cast<int>(chain.nodes[k - 1]) : -1, static_cast<int>(call.nodes[q].next)}) {
    if (d < 0 || !isDigit(call.top(d))) continue;
    const HMC_RECT& e = call.boxes[d];
    const int h = height(e);
    if (aboutAsHigh(height(b), h) && 5 * std::abs(b.top - e.top) <= h && 5 * std::abs(b.bottom - e.bottom) <= h)
      return true;
  }
  return false;
}

// The digit 1 is written at its number's height, top and foot level with the digits beside it; a
// bar that fences a value reaches above and below what it fences, and its partner stands beside
// whatever the value ends with. Bars pair as oneNotLoneBar pairs them. An upright stroke read as the
// bar with 1 listed, one stroke and no script, level with a digit beside it (levelWithADigit) is the
// 1 of the number when it has no partner, or when its partner is level with a digit too (191 read
// as |9|); the bar leaves the list.
void oneLevelWithADigit(Call& call, const Chain& chain) {
  int bars[kMaxNodes];
  int count = 0;
  for (int k = 0; k < chain.count; ++k)
    if (call.top(chain.nodes[k]) == '|') bars[count++] = k;
  const auto digitLike = [&](int k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    return singleStroke(s) && bare(call, q) && rankOf(s, '1', HMC_SEG_CANDIDATES) >= 0 && levelWithADigit(call, chain, k);
  };
  for (int b = 0; b < count; ++b) {
    const bool paired = b + 1 < count && operandBetween(call, chain, bars[b], bars[b + 1]);
    const bool ones = digitLike(bars[b]) && (!paired || digitLike(bars[b + 1]));
    if (ones) {
      decide(call, chain.nodes[bars[b]], '1', {'|'});
      if (paired) decide(call, chain.nodes[bars[b + 1]], '1', {'|'});
    }
    if (paired) ++b;  // the pair's closing bar
  }
}

// A product of numbers or of powers is written with the times sign between its factors, and many
// hands draw that sign as their x, in one stroke as often as in two, so the classifier lists no
// times sign for it. A letter x after a number and before a digit ((7 + 2) x 10, 4 x 6) stands
// nowhere a variable does: a number's variable comes after the digits it multiplies. Nor does one
// between two powers (3^{m} x 3^{b}), where it would be the one factor without an exponent. An x or X
// with no script of its own, after a digit or closing bracket and before a digit, or between two
// letters or digits that both carry an exponent, is the times sign. A two-stroke x with the times
// sign listed second to fourth is left to the times rules of the node pass, which decide it by its
// strokes.
void timesBetweenFactors(Call& call, const Chain& chain) {
  for (int k = 1; k + 1 < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], n = chain.nodes[k + 1];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!oneOf(s.codes[0], {'x', 'X'}) || !bare(call, q)) continue;
    if (strokeCount(s) == 2 && hasCandidate(s, kTimes, 1, 3)) continue;
    const Code pc = call.top(p), nc = call.top(n);
    const bool numbers = bare(call, p) && (isDigit(pc) || pc == ')') && isDigit(nc);
    const auto base = [](Code c) { return isLetter(c) || isDigit(c); };
    const bool powers = call.nodes[p].upper >= 0 && call.nodes[n].upper >= 0 && base(pc) && base(nc);
    if (numbers || powers) call.promote(q, kTimes);
  }
}

// Whether position k of the chain stands inside a number: a digit before or after it, or a decimal
// point after it.
bool insideANumber(const Call& call, const Chain& chain, int k) {
  const Code xc = codeAt(call, chain, k + 1);
  return isDigit(codeAt(call, chain, k - 1)) || isDigit(xc) || xc == '.';
}

bool endsALimitsValue(const Call& call, const Chain& chain, int k) {
  return chain.parent >= 0 && k + 1 == chain.count && oneOf(codeAt(call, chain, k - 1), {'=', hmc_vocab::kRightArrow});
}

// Whether position k of the chain ends it right after "=" while the chain before holds a plus sign,
// a minus sign (not a fraction bar), a closing bracket or a function word: the left side computes a
// number, so the right side is one.
bool equalsANumber(const Call& call, const Chain& chain, int k) {
  if (k < 1 || k + 1 != chain.count || call.top(chain.nodes[k - 1]) != '=') return false;
  for (int j = 0; j + 1 < k; ++j) {
    const int n = chain.nodes[j];
    const Code c = call.top(n);
    if (c == '+' || (c == '-' && bare(call, n)) || c == ')' || isFunctionWord(c)) return true;
  }
  return false;
}

// Many writers slash their zero, and the classifier then reads the empty set (or the capital phi,
// whose shape it shares) with the 0 behind it; emptySetWhereASetStands makes the phi into the empty
// set after an equals sign. A set stands in neither of two places: inside a number, and alone on the right of
// an equation whose left side computes a number (ax^{2} + bx + c = 0, (x + 8)(x - 9) = 0, a limit)
// in a formula with no set sign and no capital to name a set. An empty set or phi with the 0 among
// its first three candidates, beside a digit or before a decimal point, or ending its chain right
// after "=" where the chain before holds a plus sign, a minus sign (not a fraction bar), a closing
// bracket or a function word and the formula neither, is the 0; the set and the phi leave its list.
void zeroNotEmptySet(Call& call, const Chain& chain) {
  bool setsNamed = false;
  for (int i = 0; i < call.hyp->symbolCount && !setsNamed; ++i) {
    const Code c = call.top(i);
    setsNamed = isSetSign(c) || c == 0x2216 || (c >= 'A' && c <= 'Z');
  }
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!oneOf(s.codes[0], {kEmptySet, kCapitalPhi}) || s.firstStroke < 0 || rankOf(s, '0', 2) < 0) continue;
    if (insideANumber(call, chain, k) || (!setsNamed && equalsANumber(call, chain, k)))
      decide(call, q, '0', {kEmptySet, kCapitalPhi});
  }
}

// Some hands leave their zero open at the top or the side, and the classifier reads a C (the size
// pass takes the capital for a c as high as the digits) with the 0 behind it. A capital C with the 0
// anywhere in its list is the 0 where a number stands: beside a digit or before a decimal point
// (10^{3}, 90), ending its chain right after "=" when the left side computes a number and the
// formula has no other capital and no set sign (ax^{2} + bx + c = 0), and ending a limit's or
// script's chain right after "=" or an arrow (n = 0 under a sum, x \to 0); the C leaves its list.
void zeroNotCapitalC(Call& call, const Chain& chain) {
  bool otherCapitals = false;
  for (int i = 0; i < call.hyp->symbolCount && !otherCapitals; ++i) {
    const Code c = call.top(i);
    otherCapitals = isSetSign(c) || c == 0x2216 || (hmc_vocab::isCapital(c) && c != 'C');
  }
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'C' || s.firstStroke < 0 || rankOf(s, '0', HMC_SEG_CANDIDATES) < 0) continue;
    if (insideANumber(call, chain, k) || endsALimitsValue(call, chain, k) ||
        (!otherCapitals && equalsANumber(call, chain, k)))
      decide(call, q, '0', {'C'});
  }
}

// A round zero with a tail where the pen came back, or a tick where it started, reads as the small
// sigma or alpha with the 0 close behind it. Such a sigma or alpha, with the 0 among its first three
// candidates and scored within twice the letter's score, is the 0 where a number stands, as the
// capital C is (zeroNotCapitalC): as a limit's value (x \to 0), or ending its chain right after "="
// when the left side computes a number ((x - 2)(x + 7) = 0); the sigma also beside a digit or before
// a decimal point (10^{6}), where an alpha is a coefficient's letter (2\alpha). The letter leaves
// the list. One scored well ahead of its 0 stays: a standard deviation is named after sums too.
constexpr double kZeroBehindTheLetter = 2.0;
void zeroNotSigmaOrAlpha(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    const int r = rankOf(s, '0', kCloseRank);
    if (!oneOf(c, {kSigma, kAlpha}) || s.firstStroke < 0 || r < 0 || !close(s, r, kZeroBehindTheLetter)) continue;
    if ((c == kSigma && insideANumber(call, chain, k)) || endsALimitsValue(call, chain, k) ||
        equalsANumber(call, chain, k))
      decide(call, q, '0', {c});
  }
}

// Candidate post-processing forces a 1 on a one-stroke symbol standing just over a longer bar (a
// numerator over its fraction bar) and on a 9 begun at its left edge; the forced 1 takes the top's
// score, and the classifier's own reading stays right behind it with that same score. Most such
// symbols are 1s, and the classifier then reads a 1 or one of its look-alikes; where it read another
// digit, not the 7 that a 1 with a flag is drawn like, that digit is what was written (\frac{9}{5.3}
// read \frac{1}{5.3}, \frac{3}{5} read \frac{1}{5}): it comes back on top and the 1 leaves the list.
void digitNotForcedOne(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '1' || s.firstStroke < 0 || s.candidateCount < 2) continue;
    const Code d = s.codes[1];
    if (isDigit(d) && d != '1' && d != '7' && s.scores[1] == s.scores[0]) decide(call, q, d, {'1'});
  }
}

// Font hands draw the 2 with a sharp corner and a flat foot, and the classifier reads it as the z,
// often with the 2 far down its list; the specified exponent-two rule promotes the 2 only where it is
// close behind by score. A squared term is by far the commonest power, and a z raised alone over a
// letter, digit or bracket is rare even in the template formulas (^{z} in 12 to 13 of 20,000 against
// ^{2} in 975 to 1,800; none in the school formulas): a bare z or Z alone as such an exponent, with
// the 2 anywhere in its list, is the 2; the letters leave the list. Measured: the 2 among the first
// three only mended 2 of the 3 formulas and broke none either.
void twoRaisedAlone(Call& call, const Chain& chain) {
  const int parent = chain.parent;
  if (parent < 0 || chain.count != 1 || call.nodes[parent].upper != chain.head) return;
  const Code pc = call.top(parent);
  if (!(isLetter(pc) || isDigit(pc) || oneOf(pc, {')', ']'}))) return;
  const int q = chain.head;
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (!(s.codes[0] == 'z' || s.codes[0] == 'Z') || s.firstStroke < 0 || !bare(call, q)) return;
  if (rankOf(s, '2', HMC_SEG_CANDIDATES) <= 0) return;
  decide(call, q, '2', {'z', 'Z'});
}

}  // namespace letters
}  // namespace hmc_refine
