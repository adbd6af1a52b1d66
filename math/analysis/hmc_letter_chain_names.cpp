// Added rules at a chain's end for rings, zeros and names: ring and dot operators, norms, cap and
// cup, the zero and the letter O, letters a formula defines, the similarity signs, points and
// matrices named by capitals.
#include "hmc_letter_rules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "hmc_tree_view.h"
#include "math/core/hmc_postproc.h"

namespace hmc_refine {
namespace letters {

// The letter a times sign at node p was read from: its initial code when the search read an x or X
// first, else the x or X listed behind the sign (the small one first); 0 when there is none.
Code letterOfATimesSign(const Call& call, int p) {
  const Code initial = call.initialCodes[p];
  if (initial != kTimes) return initial;
  for (const Code c : {Code{'x'}, Code{'X'}})
    if (rankOf(call.symbol(p), c, HMC_SEG_CANDIDATES) > 0) return c;
  return 0;
}

// Between two fractions, two radicals or a number set and a fraction (\frac{a}{b}\circ\sqrt{c}) no
// neighbour of the ring stands on the line, yet the row does: the middle foot of the chain's symbols
// that stand on it gives the line, and where the chain has no full-height symbol of its own, its
// fractions' parts give the height, as they are written at the row's size. Leaves line as it is
// without any such symbol, and where a neighbour shows that no operand stands on that side (a
// bracket opening before it or closing after it, a bar, a comma): a 0 inside a pair of brackets or
// bars, or an item of a list, is no ring. full is set only where it is still unknown.
void rowMeasuresTheRing(const Call& call, const Chain& chain, int k, int* full, int* line) {
  const int q = chain.nodes[k], x = call.nodes[q].next;
  const Code pc = call.top(chain.nodes[k - 1]), xc = x >= 0 ? call.top(x) : 0;
  if (oneOf(pc, {'(', '[', '{'}) || oneOf(xc, {')', ']', '}'})) return;
  for (const Code c : {pc, xc})
    if (oneOf(c, {'|', kNorm, ','})) return;
  *line = lineFoot(call, chain, k);
  if (*full == 0) *full = partsFullHeight(call, chain);
}

// The ring operator, the digit 0 and the letter o are one shape, which the classifier scores alike;
// size and place tell them apart. The ring of f \circ g is small and floats at the operators' height
// between two operands: less than 0.7 of the chain's full-height symbols high (written rings stay
// below 0.65 of them, a 0 is about as high as the other digits; a point, under a fifth, is no ring)
// and its foot above the line of its neighbours by more than a quarter of its height (a 0 or an o
// stands on the line). Where the chain has no full-height symbol or neither neighbour stands on the
// line as a digit or Latin letter does, its operands measure it: the taller of them and the lower
// of their feet, when they are letters (Greek too) or brackets around it from outside, as in
// (f)\circ(g); a 0 inside a pair of brackets is no ring. A symbol read as 0, o or O with the ring
// listed at the top score, with no script and an operand on each side, that is that small and that
// high is the ring; the look-alikes leave its list, so that no later reading of it brings them back.
// So do the point and the centred dot: over a fifth of the full height it is no speck (see
// ringNotAPoint), and left in the list the dot came back as a product between the two operands.
// Under 0.7 of the full height (written rings stay below 0.65 of it, a 0 stands as high as the
// digits), over a fifth (a point is under it), the foot above the line by over a quarter of its height.
constexpr Share kRingUnderFull{7, 10}, kRingOverPoint{1, 5}, kRingAboveTheLine{1, 4};
void ringNotZero(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!oneOf(s.codes[0], {'0', 'o', 'O'}) || s.firstStroke < 0 || !bare(call, q) || x < 0) continue;
    const int ring = rankOf(s, kRing, HMC_SEG_CANDIDATES);
    if (ring < 0 || s.scores[ring] != s.scores[0]) continue;
    // An x before it read as the times sign because the ring looked like a digit is the letter again.
    // The search may have listed the sign first and the letter behind it: the letter listed is taken.
    const Code letterX = letterOfATimesSign(call, p);
    const bool timesFromTheX = call.top(p) == kTimes && oneOf(letterX, {'x', 'X'}) && bare(call, p) &&
                               rankOf(call.symbol(p), letterX, HMC_SEG_CANDIDATES) > 0;
    const Code pc = timesFromTheX ? letterX : call.top(p), xc = call.top(x);
    // A percent sign is a quantity's unit, written as an operand is (50\%\circ x, a\circ\%): no sign.
    const auto sign = [&call](Code c, int i) { return isOperator(c) && c != '%' && call.nodes[i].lower < 0; };
    if (sign(pc, p) || sign(xc, x)) continue;
    // Without a full-height symbol or a neighbour on the line to measure against, the operands
    // beside it stand in: letters, a bracket closing on its left or opening on its right.
    int besideHeight = 0, besideLine = -1;
    for (const int i : {p, x}) {
      const Code c = call.top(i);
      if (!(isLetter(c) || (i == p && oneOf(c, {')', ']'})) || (i == x && oneOf(c, {'(', '['})))) continue;
      besideHeight = std::max(besideHeight, height(call.boxes[i]));
      besideLine = std::max(besideLine, static_cast<int>(call.boxes[i].bottom));
    }
    const int own = fullHeight(call, chain, k), h = height(call.boxes[q]);
    const int onLine = lineOf(call, chain, k, false);
    int full = own > 0 ? own : besideHeight, line = onLine >= 0 ? onLine : besideLine;
    if (line < 0) rowMeasuresTheRing(call, chain, k, &full, &line);
    if (full == 0 || line < 0 || !under(h, kRingUnderFull, full) || !over(h, kRingOverPoint, full)) continue;
    if (!over(line - call.boxes[q].bottom, kRingAboveTheLine, h)) continue;
    decide(call, q, kRing, {'0', 'o', 'O', '.', kBullet});
    if (timesFromTheX) call.promote(p, letterX);
  }
}

// A point or a centred dot is a speck: in writers' ink under a tenth of the full-height symbols of
// its chain high. A one-stroke symbol between two others read as either, with the ring listed
// anywhere, that stands over a fifth of them high (and under 0.7, as the ring rule above measures)
// is the ring drawn small; the point and the dot leave its list.
void ringNotAPoint(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!oneOf(s.codes[0], {'.', kBullet}) || !singleStroke(s) || !bare(call, q) || call.nodes[q].next < 0) continue;
    if (rankOf(s, kRing, HMC_SEG_CANDIDATES) < 0) continue;
    const int full = fullHeight(call, chain, k), h = height(call.boxes[q]);
    if (full == 0 || !over(h, kRingOverPoint, full) || !under(h, kRingUnderFull, full)) continue;
    decide(call, q, kRing, {'.', kBullet});
  }
}

// The converse: the centred dot written as a tiny loop scores as the ring. A ring is written at least
// a fifth of the row's full-height symbols high (see ringNotAPoint); under an eighth of them both
// ways, floating with its middle above the line by over a quarter of that height (at the operators'
// axis, where a decimal point does not stand), a one-stroke symbol read as the ring between two
// others is the centred dot. The line is that of its neighbours, else the row's; the height the
// chain's, else its fractions' parts'. The ring leaves its list.
// Under an eighth of the full height both ways (a ring is written at least a fifth of it high), its
// middle above the line by over a quarter of the full height.
constexpr Share kDotUnderFull{1, 8}, kDotAboveTheLine{1, 4};
void dotNotRing(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != kRing || !singleStroke(s) || !bare(call, q) || call.nodes[q].next < 0) continue;
    const int own = fullHeight(call, chain, k), full = own > 0 ? own : partsFullHeight(call, chain);
    const int onLine = lineOf(call, chain, k, false), line = onLine >= 0 ? onLine : lineFoot(call, chain, k);
    const HMC_RECT& b = call.boxes[q];
    if (full == 0 || line < 0 || !under(height(b), kDotUnderFull, full) || !under(width(b), kDotUnderFull, full))
      continue;
    if (!over(2 * line - b.top - b.bottom, kDotAboveTheLine, 2 * full)) continue;  // middle and line doubled
    decide(call, q, kBullet, {kRing});
  }
}

// The double bar has two meanings: a pair of them around an operand is a norm, one alone between two
// quantities is "parallel". Double bars of the chain (either reading on top, the other listed) pair
// in order, each with the next one when an operand lies between them; both bars of a pair read as the
// norm sign, and "parallel" leaves their lists, so that no later reading of them brings it back. An
// unpaired double bar keeps what the rules before decided.
void normPairs(Call& call, const Chain& chain) {
  int bars[kMaxNodes];
  int count = 0;
  for (int k = 0; k < chain.count; ++k) {
    const HMC_SEG_SYMBOL& s = call.symbol(chain.nodes[k]);
    const Code c = s.codes[0];
    if (s.firstStroke >= 0 && (c == kNorm || c == kParallel) && rankOf(s, c == kNorm ? kParallel : kNorm, HMC_SEG_CANDIDATES) > 0)
      bars[count++] = k;
    else if (c == kNorm || c == kParallel)
      bars[count++] = -1 - k;  // a double bar with one reading: it still takes its place in the pairing
  }
  for (int b = 0; b + 1 < count; ++b) {
    const int i = bars[b] >= 0 ? bars[b] : -1 - bars[b], j = bars[b + 1] >= 0 ? bars[b + 1] : -1 - bars[b + 1];
    if (!operandBetween(call, chain, i, j)) continue;
    for (const int e : {bars[b], bars[b + 1]})
      if (e >= 0) decide(call, chain.nodes[e], kNorm, {kParallel});
    ++b;  // the pair's closing bar
  }
}

// The other side of the pairing above: a double bar read as the norm's, with "parallel" among its
// first three candidates, is "parallel" where it can have no partner: no other symbol of the formula
// reads or lists a double bar, reads a single bar or lists one right behind its top (a partner split
// into two strokes or read as one bar, \| x|). The norm's bar leaves its list.
void parallelNotNorm(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != kNorm || s.firstStroke < 0 || rankOf(s, kParallel, kCloseRank) < 0) continue;
    bool partner = false;
    for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i) {
      const HMC_SEG_SYMBOL& o = call.symbol(i);
      if (i == q) continue;
      partner |= o.codes[0] == kNorm || rankOf(o, kNorm, HMC_SEG_CANDIDATES) > 0 || o.codes[0] == '|' ||
                 rankOf(o, '|', 1) > 0;
    }
    if (!partner) decide(call, q, kParallel, {kNorm});
  }
}

// A set's name: a capital, a number set, the empty set.
bool setOperand(Code c) { return isLatinCapital(c) || oneOf(c, {0x2102, 0x2115, 0x211A, 0x211D, 0x2124, 0x2205}); }

// The capital that a symbol read as a same-shape small letter (or a 0 for the O) may be, when its
// list holds it; 0 when none.
Code capitalOf(Code c) { return c == '0' ? 'O' : sameShapeSmall(c) ? static_cast<Code>(c - 0x20) : 0; }

bool smallOfACapital(const Call& call, int q) {
  const Code capital = capitalOf(call.top(q));
  return capital != 0 && rankOf(call.symbol(q), capital, HMC_SEG_CANDIDATES) > 0;
}

// Intersection and union are written about as tall as the sets they join, where the letters n and u
// are small letters: a symbol read as n or u with the cap or cup sign listed, with no script, between
// two sets (a capital or a number set; on the left also a closing, on the right an opening bracket)
// and at least 0.7 of the height of the taller of them, stands where an operator is expected and is
// the sign (written signs misread as the letter stand at 0.62 to 0.86 of that height). Beside a
// number set or the empty set, which no product of letters holds, and after a sign earlier in the
// chain that relates or joins sets, the place alone decides it, and the capital U (the cup's own
// shape) is the cup there too; elsewhere a U between two capitals may be a matrix of a product and
// stays. There a set read as the small look-alike of its capital (s for S, x for X, with the capital
// listed) counts as the set and becomes the capital. The letter leaves its list, so that no later
// reading of it brings it back.
// At least 0.7 of the taller set's height: written signs misread as the letter stood at 0.62 to 0.86.
constexpr Share kCapOrCupBesideSets{7, 10};
void capOrCupNotLetter(Call& call, const Chain& chain) {
  const auto namedSet = [](Code c) { return oneOf(c, {0x2102, 0x2115, 0x211A, 0x211D, 0x2124, kEmptySet}); };
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!oneOf(c, {'n', 'u', 'U'}) || s.firstStroke < 0 || !bare(call, q) || x < 0) continue;
    const Code sign = c == 'n' ? kIntersection : kUnion;
    if (rankOf(s, sign, HMC_SEG_CANDIDATES) < 0) continue;
    const Code pc = call.top(p), xc = call.top(x);
    // After a sign that relates or joins sets earlier in the chain (B \subseteq S \cap T), the chain
    // is about sets as it is beside a number set.
    bool amongSets = false;
    for (int j = 0; j + 1 < k; ++j) {
      const Code r = call.top(chain.nodes[j]);
      amongSets = amongSets || joinsSets(r) || oneOf(r, {0x2208, 0x2209, 0x220B, 0x220C});
    }
    // There, and beside a number set, a set may have been read as its small look-alike.
    const bool smallLeft = (namedSet(xc) || amongSets) && bare(call, p) && smallOfACapital(call, p);
    const bool smallRight = (namedSet(pc) || amongSets) && bare(call, x) && smallOfACapital(call, x);
    const bool leftSet = setOperand(pc) || oneOf(pc, {')', '}'}) || smallLeft;
    if (!leftSet || !(setOperand(xc) || oneOf(xc, {'(', '{'}) || smallRight)) continue;
    int tallest = 0;
    for (const int i : {p, x})
      if ((setOperand(call.top(i)) || (i == p ? smallLeft : smallRight)) && height(call.boxes[i]) > tallest)
        tallest = height(call.boxes[i]);
    const bool placeDecides = namedSet(pc) || namedSet(xc) || amongSets;
    const bool asTall = tallest > 0 && atLeast(height(call.boxes[q]), kCapOrCupBesideSets, tallest);
    if (!placeDecides && (c == 'U' || !asTall)) continue;
    decide(call, q, sign, {c});
    if (smallLeft) call.promote(p, capitalOf(call.top(p)));
    if (smallRight) call.promote(x, capitalOf(call.top(x)));
  }
}

// The Greek epsilon is one stroke, a capital E mostly two or more (its bars drawn apart), and the
// classifier scores a round-cornered E and the epsilon alike. A bare one-stroke E with the epsilon
// second or third in its list is the epsilon; the E leaves the list.
void epsilonNotE(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'E' || s.firstStroke < 0 || !singleStroke(s) || !bare(call, q)) continue;
    if (rankOf(s, 0x03B5, kCloseRank) < 0) continue;
    decide(call, q, 0x03B5, {'E'});
  }
}

// The letter o and the digit 0 are one shape, which the classifier scores alike. A symbol read as
// "O" or "o" with "0" among its first three candidates at a score within a fifth of the top one is
// the digit where a number stands: before it an operator sign, a digit or an opening bracket, after
// it the same, a closing bracket or the chain's end. Inside a number too: after a digit or a
// decimal point that follows one, and before what a number carries after it (a currency sign, the
// product dot: "60 \cdot", "90\yen", "54.0"). A letter beside it or the bracket of O(n) keeps the
// letter, and so does the first place of a chain, where a formula names what it defines ("O = ...").
// So does a script it carries outside a number (M^{2} \times O^{4}): a number takes no index and a
// lone zero is hardly ever raised to a power, as letterNotZero reckons it; after a digit, a decimal
// point or an upright stroke that may be a 1 (10^{3}) it is the digit all the same.
// The letters leave its list, so that no later reading of it brings them back.
// The 0 at rank 1 or 2 within a fifth of the top score: the classifier's one shape, scored alike.
constexpr int kZeroRank = 2;
constexpr double kZeroScore = 1.2;
void zeroNotO(Call& call, const Chain& chain) {
  const auto after = [](Code c) { return oneOf(c, {'$', 0xA2, 0xA3, 0xA5, 0x20A9, 0x20AC, kBullet}); };
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!(s.codes[0] == 'O' || s.codes[0] == 'o') || s.firstStroke < 0) continue;
    const int zero = rankOf(s, '0', kZeroRank);
    if (zero < 0 || !close(s, zero, kZeroScore)) continue;
    const bool inNumber =
        isDigit(call.top(p)) || (call.top(p) == '.' && k > 1 && isDigit(call.top(chain.nodes[k - 2])));
    const bool left = inNumber || numberSide(call, p, true);
    if (!left || !(numberSide(call, x, false) || (inNumber && after(call.top(x))))) continue;
    const Code pc = call.top(p);
    const bool oneBefore = oneOf(pc, {'l', 'I', '|'}) && rankOf(call.symbol(p), '1', HMC_SEG_CANDIDATES) > 0;
    if (!bare(call, q) && !inNumber && !oneBefore) continue;  // see above
    decide(call, q, '0', {'O', 'o'});
  }
}

// A written 1 with its flag and foot can come out of the classifier as a d, the upright stroke with
// something at its side, and then with the 1 right behind it; a written d has its bowl, which puts
// other round shapes (a, the partial sign, 0) behind it. The value that ends a formula after its
// equals sign ("\frac{\sin x}{x} = 1", "\sin^{2}x + \cos^{2}x = 1") is a number far more often
// than a lone d. A bare symbol read as d with 1 as its second candidate, ending its chain right
// after an equals sign, is the 1; the d leaves its list.
void oneEndingAnEquation(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'd' || s.firstStroke < 0 || !bare(call, q) || call.nodes[q].next >= 0 ||
        s.candidateCount < 2 || s.codes[1] != '1')
      continue;
    if (call.top(chain.nodes[k - 1]) != '=') continue;
    decide(call, q, '1', {'d'});
  }
}

// The other way round: a lone zero (no digit or decimal point before it, so no place inside a
// number, nor an upright stroke that may be the 1 of 10^{3}) that carries a script, or that stands
// bare right before a Latin letter, is the letter o. A number takes no index and a zero is hardly
// ever raised to a power, and a zero written before a variable makes no product worth writing
// (ox^{3} + ...). With the o listed at rank 1 or 2 close to the 0 (the classifier's one shape), the o
// is taken, its case then set by its height as any letter's is; the zero leaves the list, so that no
// later reading of it brings it back.
// The o at rank 1 or 2 within a fifth of the 0's score, as zeroNotO weighs the other way.
constexpr int kLetterORank = 2;
constexpr double kLetterOScore = 1.2;
void letterNotZero(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k], x = call.nodes[q].next;
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '0' || s.firstStroke < 0) continue;
    const int o = rankOf(s, 'o', kLetterORank);
    if (o < 0 || !close(s, o, kLetterOScore)) continue;
    const int p = k > 0 ? chain.nodes[k - 1] : -1;
    const Code pc = p >= 0 ? call.top(p) : 0;
    if (isDigit(pc) || pc == '.') continue;
    if (oneOf(pc, {'l', 'I', '|'}) && rankOf(call.symbol(p), '1', HMC_SEG_CANDIDATES) > 0) continue;
    if (bare(call, q) && !(x >= 0 && hmcIsLatinLetter(call.top(x)))) continue;
    decide(call, q, 'o', {'0'});
    caseFromHeight(call, chain, k);
  }
}

// A plain upright stroke read as the letter l or I, with "1" among its candidates, is the digit where
// only a number can stand: after an operator sign or an opening bracket, and before an operator sign,
// a digit, a closing bracket or the chain's end ("n+1"), or between two digits ("317": no letter
// stands inside a number), or after a digit it is about as high as (within a fifth both ways) and
// before the same places ("91 \leq", "21" at the end: the number goes on; measured, a 1 after a digit
// is 0.87 to 1.11 of its height). After a digit it stays a letter otherwise (2l with the l taller
// than the 2), before a letter too (lw), and so at the first place of a chain, where a formula names
// what it defines. The letters leave its list, so that no later reading of it brings them back.
void oneNotL(Call& call, const Chain& chain) {
  for (int k = 1; k < chain.count; ++k) {
    const int q = chain.nodes[k], p = chain.nodes[k - 1], x = call.nodes[q].next;
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (!(s.codes[0] == 'l' || s.codes[0] == 'I') || !singleStroke(s) || !bare(call, q)) continue;
    if (rankOf(s, '1', HMC_SEG_CANDIDATES) < 0) continue;
    const bool afterDigit = isDigit(call.top(p));
    const bool betweenDigits = afterDigit && x >= 0 && isDigit(call.top(x));
    const bool numberGoesOn = afterDigit && aboutAsHigh(height(call.boxes[q]), height(call.boxes[p]));
    if (!betweenDigits && (!(numberGoesOn || (!afterDigit && numberSide(call, p, true))) || !numberSide(call, x, false)))
      continue;
    decide(call, q, '1', {'l', 'I'});
  }
}

// The head of a chain that stands where a formula names what it defines: one stroke, no script,
// before an equals sign whose other side holds a letter; -1 when the chain has none.
int definedHead(const Call& call, const Chain& chain) {
  if (chain.count < 3) return -1;
  const int q = chain.nodes[0];
  if (!singleStroke(call.symbol(q)) || !bare(call, q) || call.top(chain.nodes[1]) != '=') return -1;
  bool letter = false;
  for (int k = 2; k < chain.count && !letter; ++k) letter = isLetter(call.top(chain.nodes[k]));
  return letter ? q : -1;
}

// A formula names what it defines first: an upright stroke read as the 1 at the head of a chain,
// before an equals sign whose other side holds a letter ("l = 2\pi r"), is the letter l or I that the
// classifier listed behind it (the first of them); a number alone does not stand before "=" to be
// defined. Only a 1 the classifier read itself: a 1 the rules before made of a bar by its place
// keeps their decision. The 1 leaves its list.
void letterNotOneDefined(Call& call, const Chain& chain) {
  const int q = definedHead(call, chain);
  if (q < 0) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != '1' || call.initialCodes[q] != '1') return;
  const int l = rankOf(s, 'l', HMC_SEG_CANDIDATES), capitalI = rankOf(s, 'I', HMC_SEG_CANDIDATES);
  if (l < 0 && capitalI < 0) return;
  decide(call, q, l >= 0 && (capitalI < 0 || l < capitalI) ? 'l' : 'I', {'1'});
}

// The same place for an upright stroke read as the bar, a slash or a backslash: nothing stands on
// its left to fence or divide, and the rules after would make it the 1 by its place. Where the
// classifier listed the letter l or I ahead of the 1 (or no 1 at all), the stroke is a letter: the
// l where listed, one upright stroke being the l's whole shape (writers' l = 2\pi r came back as the
// bar with the I listed ahead of the l about as often as behind it), else the I; the bar or slash
// and the 1 leave its list. A 1 listed ahead of both keeps those rules' decision, and so does a
// chain with another stroke read as it (1 = 1 + x: the two are read alike).
void letterNotBarDefined(Call& call, const Chain& chain) {
  const int q = definedHead(call, chain);
  if (q < 0) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if (!oneOf(c, {'|', '/', '\\'})) return;
  const int l = rankOf(s, 'l', HMC_SEG_CANDIDATES), capitalI = rankOf(s, 'I', HMC_SEG_CANDIDATES);
  const int one = rankOf(s, '1', HMC_SEG_CANDIDATES);
  const int letter = l < 0 ? capitalI : capitalI < 0 ? l : std::min(l, capitalI);
  if (letter < 0 || (one >= 0 && one < letter)) return;
  for (int k = 1; k < chain.count; ++k)
    if (call.top(chain.nodes[k]) == c) return;  // read alike with another stroke of the chain: decided alike
  decide(call, q, l >= 0 ? 'l' : 'I', {c, '1'});
}

// A written 1 is narrow: its box is seldom wider than high, flag and foot included. A symbol read as
// "1" that is clearly wider is another shape that the classifier scores alike (an a, a 2, the
// perpendicular sign): "1" leaves its list and the next candidate comes up. Not beside a digit, nor
// where the list holds a flat arc or the intersection sign: there the rules before read wide shapes
// (those two, the perpendicular sign beside a digit) as a 1 by their place.
// At least 1.1 of its height wide: from 0.9 of it the rule took right 1s of unseen hands more often
// than it mended a misread shape; from 1.2 it misses most of the a's of a quickly written a/b that
// the classifier reads 1 (about one drawing in ten).
constexpr Share kOneWidth{11, 10};
void notAOne(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '1' || s.firstStroke < 0 || s.candidateCount < 2) continue;
    const int x = call.nodes[q].next;
    const bool besideDigit = (k > 0 && isDigit(call.top(chain.nodes[k - 1]))) || (x >= 0 && isDigit(call.top(x)));
    if (besideDigit || rankOf(s, kArc, HMC_SEG_CANDIDATES) > 0 || rankOf(s, kIntersection, HMC_SEG_CANDIDATES) > 0)
      continue;
    if (!atLeast(width(call.boxes[q]), kOneWidth, height(call.boxes[q]))) continue;
    while (s.candidateCount > 1 && (s.codes[0] == '1' || rankOf(s, '1', HMC_SEG_CANDIDATES) > 0)) hmcDelete('1', &s);
    call.nodes[q].code = static_cast<int16_t>(s.codes[0]);
  }
}

// The approximately-equal sign 0x2248 is an equals sign both of whose bars are tildes. Writers'
// tildes there run up and down over 0.30 to 0.47 of their width, the bars of an "=" mostly under a
// fifth of it and hardly ever over a quarter for both. A two-stroke symbol read as "=" with the sign
// listed whose two strokes both run up and down over more than 0.28 of their width is the sign; "="
// leaves its list. Not in a script or a limit (n = 0 under a product): bars written that small
// shake by as much.
// Both bars over 0.28 of their width: writers' tildes there 0.30 to 0.47, an equals sign's bars
// mostly under a fifth and hardly ever both over a quarter.
constexpr Share kBothBarsWave{7, 25};
void approxNotEquals(Call& call, const Chain& chain) {
  if (smallChain(call, chain)) return;
  const auto waves = [](const HMC_STROKE& st) { return atLeast(st.pathY, kBothBarsWave, st.right - st.left + 1); };
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '=' || strokeCount(s) != 2 || rankOf(s, kApprox, HMC_SEG_CANDIDATES) < 0) continue;
    if (!waves(call.ink->strokes[s.firstStroke]) || !waves(call.ink->strokes[s.lastStroke])) continue;
    decide(call, q, kApprox, {'='});
  }
}

// The median height of the chain's other letters of the x-height (no ascender nor descender), with
// a large value when there is none, so that no letter measures as tall against it.
int xHeightOf(const Call& call, const Chain& chain, int skip) {
  int heights[kMaxNodes];
  int found = 0;
  for (int j = 0; j < chain.count; ++j) {
    const Code d = call.top(chain.nodes[j]);
    if (j != skip && isXHeightLetter(d))
      heights[found++] = height(call.boxes[chain.nodes[j]]);
  }
  if (found == 0) return 0x7FFF / 14;
  std::nth_element(heights, heights + found / 2, heights + found);
  return heights[found / 2];
}

// The head of a chain right before "=", the name that the formula defines; -1 in any other chain.
int definedName(const Call& call, const Chain& chain) {
  return chain.count >= 2 && call.top(chain.nodes[1]) == '=' ? chain.nodes[0] : -1;
}

// "y =" defines a function far more often than a gamma, a capital Y or a g stands as the name a
// formula defines (definedName; in 20,000 train templates y 84 times, g 15). A symbol read as the
// gamma or Y at that place, with y listed, or as the g with the y second or third, whose foot hangs
// below the line of the chain by more than a tenth of its height, is the y (writers' y there hung
// 0.15 to 0.25 of its height below it, where the rule for a Y anywhere in the chain asks a quarter; a
// capital Y stands on the line); the look-alike leaves its list.
// More than a tenth of the height below the line: writers' y there hung 0.15 to 0.25 of it below.
constexpr Share kYDefinedBelowTheLine{1, 10};
void yDefined(Call& call, const Chain& chain) {
  const int q = definedName(call, chain);
  if (q < 0) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  const bool g = c == 'g';
  if (!(c == 'Y' || c == kGamma || g) || s.firstStroke < 0 || rankOf(s, 'y', g ? kCloseRank : HMC_SEG_CANDIDATES) < 0) return;
  const int foot = lineFoot(call, chain, 0);
  if (foot < 0 || !over(call.boxes[q].bottom - foot, kYDefinedBelowTheLine, height(call.boxes[q]))) return;
  decide(call, q, 'y', {c});
}

// A 9 stands on the line, a q hangs below it by its stem. A symbol of two or more strokes read as q
// (a bowl and a stem written apart, which the single-stroke rule of the chain's end does not weigh)
// with 9 listed anywhere, with no script (q^{t}, q_{n}: a letter's place), whose foot lies no more
// than a quarter of its height below the line of its chain (lineFoot; a small y is told from a Y by
// the same quarter) is the 9; the q leaves its list.
// The foot no more than a quarter of the height below the line, as smallYBelowTheLine reckons it.
constexpr Share kNineOnTheLine{1, 4};
void nineOnTheLine(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'q' || strokeCount(s) < 2 || !bare(call, q) || rankOf(s, '9', HMC_SEG_CANDIDATES) < 1) continue;
    const int foot = lineFoot(call, chain, k);
    if (foot < 0 || over(call.boxes[q].bottom - foot, kNineOnTheLine, height(call.boxes[q]))) continue;
    decide(call, q, '9', {'q'});
  }
}

// Between the bands of caseFromHeight (0.8 to 0.92 of the chain's full-height symbols), where it
// asks 1.35 times the chain's other letters of the x-height for a capital, those letters tell the
// case of the name a formula defines (the head of its chain right before "=") with less: a letter of
// a same-shape pair there above 1.25 times their median height is the capital, where the classifier
// listed it (C = 2\pi r with the C at 0.81 of the 2 and 1.33 times the r). Not elsewhere in the
// chain, where a small x carrying its exponent stands as high. The small letter leaves its list.
// Between caseFromHeight's bands (0.8 and 0.92 of the full height), above 1.25 times the x-height
// letters (C = 2\pi r with the C at 0.81 of the 2 and 1.33 times the r).
constexpr Share kDefinedBandLow{4, 5}, kDefinedBandHigh{23, 25}, kDefinedCapitalOverXHeight{5, 4};
void capitalDefinedAboveTheXHeight(Call& call, const Chain& chain) {
  const int q = definedName(call, chain);
  if (q < 0) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if ((!sameShapeCapital(c) && !sameShapeSmall(c)) || s.firstStroke < 0) return;
  const Code capital = static_cast<Code>(c & ~0x20), small = static_cast<Code>(c | 0x20);
  if (rankOf(s, capital, HMC_SEG_CANDIDATES) < 0) return;
  const int full = fullHeight(call, chain, 0), h = height(call.boxes[q]);
  if (full == 0 || under(h, kDefinedBandLow, full) || over(h, kDefinedBandHigh, full)) return;  // caseFromHeight's
  if (over(h, kDefinedCapitalOverXHeight, xHeightOf(call, chain, 0))) decide(call, q, capital, {small});
}

// The tau is a small letter, the T a capital of the same shape to the classifier. A symbol the
// classifier itself read as T, with tau listed, under 0.8 of its chain's full-height symbols high
// (the same-shape case rule's small threshold; capital T measured at 0.87 of them and more) is the
// tau; T leaves its list. A T that the size pass made of a tau beside capitals keeps that decision.
// Under 0.8 of the full height, the same-shape case rule's small threshold (a capital T measured at
// 0.87 of it and more).
constexpr Share kTauUnderFullHeight{4, 5};
void tauNotT(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'T' || call.initialCodes[q] != 'T' || s.firstStroke < 0) continue;
    if (rankOf(s, kTau, HMC_SEG_CANDIDATES) < 0) continue;
    const int full = fullHeight(call, chain, k);
    if (full == 0 || !under(height(call.boxes[q]), kTauUnderFullHeight, full)) continue;
    decide(call, q, kTau, {'T'});
  }
}

// A matrix is named by a capital (A = \left[ ... \right]). The head of a chain before "=", with a
// matrix of the hypothesis right of that sign and no small letter elsewhere in the chain, takes the
// capital where its list holds it: the I for an upright stroke read l, 1 or the bar, and the capital
// of a same-shape small letter where the chain has no full-height symbol to measure it against.
void matrixNamedByACapital(Call& call, const Chain& chain) {
  if (chain.count < 2 || call.top(chain.nodes[1]) != '=' || !bare(call, chain.nodes[0])) return;
  const int q = chain.nodes[0], equals = chain.nodes[1];
  bool matrix = false;
  for (int i = 0; i < call.hyp->symbolCount && !matrix; ++i)
    matrix = call.hyp->symbols[i].matrixId >= 0 && call.boxes[i].left > call.boxes[equals].right;
  for (int k = 2; k < chain.count && matrix; ++k) {
    const Code d = call.top(chain.nodes[k]);
    matrix = !isSmallLetter(d) && !sameShapeSmall(d);
  }
  const Code c = call.top(q);
  const bool unmeasured = sameShapeSmall(c) && fullHeight(call, chain, 0) == 0;
  const Code capital = oneOf(c, {'l', '1', '|'}) ? 'I' : unmeasured ? static_cast<Code>(c - 0x20) : 0;
  if (matrix && capital != 0 && rankOf(call.symbol(q), capital, HMC_SEG_CANDIDATES) > 0) decide(call, q, capital, {c});
}

// An accent over a row is read as a bar when the classifier prefers the flat reading, yet a bar is
// drawn flat: the arc and the arrow rise well above their ends (the arc's bulge, the arrow's head),
// where a written overline stays under a tenth of the typical symbol height. A bar with only a row
// below it that is at least that high becomes the arc when it is one stroke and the right arrow when
// it is two (shaft and head), where the list holds that reading.
// At least a tenth of the typical symbol height: a written overline stays under it.
constexpr Share kAccentRise{1, 10};
void accentNotBarByHeight(Call& call, const Chain& chain) {
  if (chain.parent < 0) return;
  const int a = chain.parent;
  const HMC_TREE_NODE& accent = call.nodes[a];
  if (call.top(a) != '-' || accent.upper >= 0) return;
  const HMC_SEG_SYMBOL& s = call.symbol(a);
  const HMC_RECT& b = call.boxes[a];
  if (s.firstStroke < 0 || under(b.bottom - b.top + 1, kAccentRise, call.H)) return;
  const int strokes = s.lastStroke - s.firstStroke + 1;
  const Code accentCode = strokes == 1 ? kArc : strokes == 2 ? Code{0x2192} : 0;
  if (accentCode != 0 && rankOf(s, accentCode, HMC_SEG_CANDIDATES) > 0) decide(call, a, accentCode, {});
}

// Points are named by capitals: the two ends of a segment, ray or arc (\overline{AB},
// \overrightarrow{PQ}, \wideparen{CD}: a chain of exactly two symbols under a bar, an arrow or an
// arc) and the three points of an angle (\angle ABC: the three symbols after the angle sign, no letter
// after them). Where all of them are bare letters and one is read as a capital, each small Latin
// letter among them with its capital listed takes the capital, and the small letter leaves its list.
// Without a capital among them (\overline{zw}) nothing says they are points, and the heights decide
// as elsewhere.
void capitalPoints(Call& call, const int* points, int count) {
  bool capital = false;
  for (int j = 0; j < count; ++j) {
    const int q = points[j];
    if (!bare(call, q) || !isLetter(call.top(q))) return;
    capital = capital || isLatinCapital(call.top(q));
  }
  if (!capital) return;
  for (int j = 0; j < count; ++j) {
    const int q = points[j];
    const Code c = call.top(q), cap = static_cast<Code>(c - 0x20);
    if (c >= 'a' && c <= 'z' && rankOf(call.symbol(q), cap, HMC_SEG_CANDIDATES) > 0) decide(call, q, cap, {c});
  }
}

// A letter that may name a point where pointsNamedByCapitals looks for points: one of the two
// symbols of a chain under a bar, an arrow or an arc, or one of the three after an angle sign with
// no letter after them. Points are written at one size no more than letters are (the S of
// \angle MSH stood under 0.8 of the M beside it, yet above the H), so a small reading by height
// there keeps the capital listed: a capital among the points still names them all, and without one
// the small reading stands.
bool mayNameAPoint(const Call& call, const Chain& chain, int k) {
  if (chain.parent >= 0 && chain.count == 2) {
    const HMC_TREE_NODE& accent = call.nodes[chain.parent];
    if (oneOf(static_cast<Code>(accent.code), {'-', 0x2190, 0x2192, kArc}) && accent.lower == chain.head &&
        accent.upper < 0)
      return true;
  }
  for (int a = k > 3 ? k - 3 : 0; a < k; ++a) {
    if (call.top(chain.nodes[a]) != kAngle || a + 3 >= chain.count) continue;
    if (a + 4 < chain.count && isLetter(call.top(chain.nodes[a + 4]))) continue;
    return true;
  }
  return false;
}

void pointsNamedByCapitals(Call& call, const Chain& chain) {
  if (chain.parent >= 0 && chain.count == 2) {
    const HMC_TREE_NODE& accent = call.nodes[chain.parent];
    if (oneOf(static_cast<Code>(accent.code), {'-', 0x2190, 0x2192, kArc}) && accent.lower == chain.head &&
        accent.upper < 0) {
      const int points[2] = {chain.nodes[0], chain.nodes[1]};
      capitalPoints(call, points, 2);
    }
  }
  for (int k = 0; k + 3 < chain.count; ++k) {
    if (call.top(chain.nodes[k]) != kAngle) continue;
    if (k + 4 < chain.count && isLetter(call.top(chain.nodes[k + 4]))) continue;
    const int points[3] = {chain.nodes[k + 1], chain.nodes[k + 2], chain.nodes[k + 3]};
    capitalPoints(call, points, 3);
  }
}

// A vector named by one letter under an arrow (\overrightarrow{v}) has no line of its own to tell
// the case of a same-shape letter by (c, o, s, v, w, x, z), and the language tables, which know an
// arrow over two points named by capitals, prefer the capital. The formula's digits tell its size: a
// letter under 0.8 of their middle height (caseFromHeight's small band against full-height symbols)
// is the small one, when the classifier listed it; the capital leaves its list. Without digits, or
// with two letters under the arrow (points), it stays.
constexpr Share kNameUnderTheDigits{4, 5};
void smallNameUnderAnArrow(Call& call, const Chain& chain) {
  if (chain.parent < 0 || chain.count != 1) return;
  const HMC_TREE_NODE& accent = call.nodes[chain.parent];
  if (!oneOf(static_cast<Code>(accent.code), {0x2190, 0x2192}) || accent.lower != chain.head || accent.upper >= 0) return;
  const int q = chain.nodes[0];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if (!bare(call, q) || s.firstStroke < 0 || (!sameShapeSmall(c) && !sameShapeCapital(c))) return;
  const Code small = static_cast<Code>(c | 0x20), capital = static_cast<Code>(c & ~0x20);
  if (c != small && rankOf(s, small, HMC_SEG_CANDIDATES) < 0) return;
  std::vector<int> digits;
  for (int i = 0; i < call.hyp->symbolCount; ++i)
    if (i != q && isDigit(call.top(i))) digits.push_back(height(call.boxes[i]));
  if (digits.empty()) return;
  // Of an even count the lower middle one: a 1 is often written taller than the digits beside it.
  std::sort(digits.begin(), digits.end());
  if (under(height(call.boxes[q]), kNameUnderTheDigits, digits[(digits.size() - 1) / 2])) decide(call, q, small, {capital});
}

// A formula of numbers alone (2 - 4 = 5, \frac{3}{5} + \frac{6}{8}) has no letter to name, so a capital
// S, B, G or Z in it is a 5, 8, 6 or 2 that the classifier scored behind the letter's shape (the 5 of a
// handwriting font drawn round like an S: 1.5 to 2.5 times the S's score). Where every symbol read as
// a letter or word is such a capital, with its digit among its first three candidates, each
// becomes the digit and the letter leaves its list. The small s, b and z are left as read: a lone
// variable s, b or z among numbers is a formula people write (4s + 5 = 5, 3(b + 60) = b, 1 + 6z = 5),
// and all three came back broken when taken.
namespace {
Code digitOfACapital(const HMC_SEG_SYMBOL& s) {
  static const Code kLookAlikes[][2] = {{'S', '5'}, {'B', '8'}, {'G', '6'}, {'Z', '2'}};
  for (const auto& l : kLookAlikes)
    if (s.codes[0] == l[0] && rankOf(s, l[1], 2) > 0) return l[1];
  return 0;
}
}  // namespace

void digitAmongNumbersOnly(Call& call, const Chain& chain) {
  for (int i = 0; i < call.hyp->symbolCount; ++i)
    if (letterOrWord(call.top(i)) && digitOfACapital(call.symbol(i)) == 0) return;
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const Code d = digitOfACapital(call.symbol(q));
    if (d != 0) decide(call, q, d, {call.top(q)});
  }
}

// Sums of fractions of numbers (\frac{9}{2}+\frac{2}{6}=\frac{8}{3}) hold no letter; a round 6 of a
// hand is read as a b there. In a formula of at least two fractions whose only letters are b's, each
// with the 6 second or third in its list, a b in a fraction's part is the 6 and the letter leaves
// its list. A lone b among numbers elsewhere is a formula people write (3(b+60)=b) and stays.
void sixInFractionsOfNumbers(Call& call, const Chain& chain) {
  if (chain.parent < 0 || call.top(chain.parent) != '-' || call.nodes[chain.parent].upper < 0 ||
      call.nodes[chain.parent].lower < 0)
    return;
  const auto sixRead = [&call](int i) { return call.top(i) == 'b' && rankOf(call.symbol(i), '6', kCloseRank) > 0; };
  int fractions = 0;
  for (int i = 0; i < call.hyp->symbolCount; ++i) {
    const Code c = call.top(i);
    if (letterOrWord(c) && !sixRead(i)) return;
    fractions += c == '-' && call.nodes[i].upper >= 0 && call.nodes[i].lower >= 0;
  }
  if (fractions < 2) return;
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    if (sixRead(q) && bare(call, q)) decide(call, q, '6', {'b'});
  }
}

// An angle named by three points (\angle ABC) names them with capitals. After the angle sign, a
// run of exactly three bare symbols that may each be a point (a letter, or an upright stroke or a 0
// with the I or the O listed) takes the I for a stroke read l, 1 or the bar and the O for a 0, where
// its list holds it. A lone letter after the angle sign (\angle x, a measure) stays as read. The
// case of same-shape letters stays with the size pass, which decides it by their heights, and with
// the rule above, where a capital among the points names them all.
void angleNamesItsPoints(Call& call, const Chain& chain) {
  const auto capital = [](Code c) -> Code { return oneOf(c, {'l', '1', '|'}) ? 'I' : c == '0' ? 'O' : 0; };
  for (int k = 0; k + 3 < chain.count; ++k) {
    if (call.top(chain.nodes[k]) != kAngle) continue;
    int points[3];
    bool named = true;
    for (int j = 0; j < 3 && named; ++j) {
      const int q = chain.nodes[k + 1 + j];
      const Code c = call.top(q), cap = capital(c);
      named = bare(call, q) && (isLetter(c) || (cap != 0 && rankOf(call.symbol(q), cap, HMC_SEG_CANDIDATES) > 0));
      points[j] = q;
    }
    const int after = k + 4 < chain.count ? chain.nodes[k + 4] : -1;
    if (!named || (after >= 0 && isLetter(call.top(after)))) continue;
    for (const int q : points) {
      const Code cap = capital(call.top(q));
      if (cap != 0 && rankOf(call.symbol(q), cap, HMC_SEG_CANDIDATES) > 0) decide(call, q, cap, {call.top(q)});
    }
  }
}

// A capital S among small letters is the round 5 of a handwriting font far more often than a
// variable: writers name sets, areas and sums with a capital alongside other capitals, or define it
// first (S = \pi r^{2}). In a formula with no other capital, Latin or Greek, and no set sign, a
// capital S with the 5 among its first three candidates is the 5 (x - 5, 5x, 10^{5}, -5 \leq x), unless
// it heads the formula before "=" or alone; the S leaves its list.
void fiveAmongSmallLetters(Call& call, const Chain& chain) {
  for (int i = 0; i < call.hyp->symbolCount; ++i) {
    const Code c = call.top(i);
    if ((hmc_vocab::isCapital(c) && c != 'S') || isSetSign(c)) return;
  }
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'S' || rankOf(s, '5', 2) < 0) continue;
    const Code xc = codeAt(call, chain, k + 1);
    if (k == 0 && chain.parent < 0 && (xc == '=' || xc == 0)) continue;  // a name defined, or alone
    decide(call, q, '5', {'S'});
  }
}

// Whether position k of the chain ends a term of the formula's line or of a radicand: right after a
// bare plus or minus sign, last in its chain or before a comparison or a closing bracket (x - 6 = 8,
// (x + 6)(x + 9), \sqrt{m + 6}).
bool endsATerm(const Call& call, const Chain& chain, int k) {
  const int parent = chain.parent;
  if (parent >= 0 && call.top(parent) != kRadical) return false;
  const Code pc = codeAt(call, chain, k - 1), xc = codeAt(call, chain, k + 1);
  return k > 0 && oneOf(pc, {'+', '-'}) && bare(call, chain.nodes[k - 1]) && (xc == 0 || oneOf(xc, {'=', '<', '>', ')'}));
}

// Whether position k of the chain stands alone after a comparison at the end of the formula's line,
// the only symbol of the formula with its top code, in a formula without a function word, sum or
// integral that could name it (x^{2} = 6, x + 1 \neq 6).
bool aloneAfterAComparison(const Call& call, const Chain& chain, int k) {
  if (chain.parent >= 0 || k + 1 != chain.count) return false;
  const Code pc = codeAt(call, chain, k - 1), c = codeAt(call, chain, k);
  if (!isEqualsOrOrder(pc)) return false;
  int same = 0;
  for (int i = 0; i < call.hyp->symbolCount; ++i) {
    const Code t = call.top(i);
    if (hmc_vocab::isFunctionWord(t) || hmc_vocab::isBigOperator(t)) return false;
    same += t == c;
  }
  return same == 1;
}

// Handwriting fonts draw their 5 round at the top, and the classifier reads it as the small s, often
// with the 5 well down its list behind the s, the S and their twins. The s is rare as a variable
// where a number stands: a small s with the 5 anywhere in its list is the 5
// - as the bare coefficient of one letter, not itself after a letter (5x, 5a_{n}, 5p^{3}; the s of
//   sin and cos stands before or after other letters, and one with a script is a word's),
// - alone as a fraction's part or a radicand (\frac{1}{5}, \sqrt{5}),
// - alone after a comparison ending the formula's line, as its only s, with no function word, sum
//   or integral to name it (x + 1 = 5; = s ends a definition, d = st, \int ... = s).
// The s leaves its list. Before a digit beside it the specified look-alike rule already reads the 5.
// Measured and left: after a plus or minus at a chain's end (x - s and a - s in a bracket are
// variables people write).
void fiveNotSmallS(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 's' || s.firstStroke < 0 || !bare(call, q) || rankOf(s, '5', HMC_SEG_CANDIDATES) < 0) continue;
    const auto at = [&](int j) { return codeAt(call, chain, j); };
    const bool coefficient = !isLetter(at(k - 1)) && isLetter(at(k + 1)) && !isLetter(at(k + 2));
    const bool alone = chain.count == 1 && chain.parent >= 0 && oneOf(call.top(chain.parent), {'-', kRadical});
    if (coefficient || alone || aloneAfterAComparison(call, chain, k)) decide(call, q, '5', {'s'});
  }
}

// Handwriting fonts give their 1 a long flag, and the classifier reads it as the 7 with the 1
// behind it. A 7 with the 1 among its first three candidates is the 1 where a 1 stands far more often:
// - ending a script after a letter and a plus or minus sign (a_{n+1}, x_{k-1}),
// - as an exponent's -1 (x^{-1}),
// - heading a 10 raised to a power (10^{3}), not inside a longer number,
// - as a sum's or integral's lower limit alone or after "=" (\int_{1}, \sum_{n=1}),
// - anywhere, when it is narrower than 0.3 of its height: a 7's bar spans the digit's width, a 1's
//   flag hangs short of it (at 0.35 a 7 of a font and of a template formula written narrow went; at
//   0.4 and 0.5 more 7s than 1s).
// The 7 leaves its list.
constexpr Share kFlaggedOneWidth{3, 10};
void oneNotSeven(Call& call, const Chain& chain) {
  const int parent = chain.parent;
  const Code parentCode = parent >= 0 ? call.top(parent) : 0;
  const bool script = parent >= 0 && (isLetter(parentCode) || parentCode == ')');
  const bool raised = parent >= 0 && call.nodes[parent].upper == chain.head;
  const bool limit = parent >= 0 && call.nodes[parent].lower == chain.head && hmc_vocab::isSumProductOrIntegral(parentCode);
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '7' || s.firstStroke < 0 || !bare(call, q) || rankOf(s, '1', 2) < 0) continue;
    const auto at = [&](int j) { return codeAt(call, chain, j); };
    const bool last = k + 1 == chain.count;
    const bool step = script && last && k >= 2 && oneOf(at(k - 1), {'+', '-'}) && isLetter(at(k - 2));
    const bool inverse = script && raised && chain.count == 2 && k == 1 && at(0) == '-';
    const bool tenToAPower = at(k + 1) == '0' && call.nodes[chain.nodes[k + 1]].upper >= 0 && !isDigit(at(k - 1)) &&
                             at(k - 1) != '.';
    const bool from = limit && last && (chain.count == 1 || at(k - 1) == '=');
    const bool narrow = under(width(call.boxes[q]), kFlaggedOneWidth, height(call.boxes[q]));
    if (step || inverse || tenToAPower || from || narrow) decide(call, q, '1', {'7'});
  }
}

// Many hands leave their 0 open or draw it narrow, and the classifier reads the small c with the 0
// behind it. A small c with the 0 anywhere in its list is the 0 where a limit's value stands: ending
// a limit's or script's chain right after "=" or an arrow (x \to 0, i = 0 under a sum) and alone as
// an integral's lower limit; the c leaves its list. Measured and left: a c between two digits (it
// broke the o of a log written small, log_{10} read 1o910) and a c after a 1 raised to a power (it
// mended nothing).
void zeroNotSmallC(Call& call, const Chain& chain) {
  const int parent = chain.parent;
  if (parent < 0) return;
  const bool fromAnIntegral = call.nodes[parent].lower == chain.head && hmc_vocab::isIntegral(call.top(parent));
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'c' || s.firstStroke < 0 || !bare(call, q) || rankOf(s, '0', HMC_SEG_CANDIDATES) < 0) continue;
    if (endsALimitsValue(call, chain, k) || (fromAnIntegral && chain.count == 1)) decide(call, q, '0', {'c'});
  }
}

// Writers name coefficients and sides a, b and c together (ax^{2} + bx + c = 0, a^{2} + b^{2} = c^{2}),
// and a b closed at the foot reads as the 6 with the b behind it. In a formula that reads both a
// small a and a small c, a 6 with the b among its first three candidates, outside a number and
// without a subscript, is the b; the 6 leaves its list. Measured and left: the a alone (6^{a}, 3a -
// 5 = 6 and 6(x - 9) = 7x beside an a broke 14 where 17 were mended).
void bBetweenAAndC(Call& call, const Chain& chain) {
  if (!formulaReads(call, 'a') || !formulaReads(call, 'c')) return;
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != '6' || s.firstStroke < 0 || call.nodes[q].lower >= 0 || rankOf(s, 'b', 2) < 0) continue;
    if (!insideANumber(call, chain, k)) decide(call, q, 'b', {'6'});
  }
}

// Many hands close the bowl of their 6 low and bring its stem up straight, and the classifier reads
// the b with the 6 behind it. The b is a common variable, so its place decides, as measured over
// every set: a bare small b with the 6 among its first three candidates is the 6
// - as the coefficient of one letter, not after a letter or a fraction (6x - 9, y = 6n - 1; the b of
//   \frac{1}{2}bh names a side), in a formula without a small a (ax + by),
// - after a plus or minus sign, ending the formula's line or a radicand or standing before a
//   comparison or a closing bracket (x - 6 = 8, (x + 6)(x + 9), \sqrt{m + 6}),
// - alone after a comparison at the end of the formula's line, when it is the formula's only b and no
//   function word, sum or integral is there to name it (x^{2} = 6, x + 1 \neq 6),
// - before a percent sign, not after a letter (6\%), and alone as the power of a 10 (10^{6}).
// The b leaves its list. Where the formula also reads a and c, bBetweenAAndC reads the b instead.
// Measured and left: a b after a digit (2b, 7b + 5 are read as often as 26), alone as a fraction's
// part (\frac{b}{r} under a tangent) and as a digit's exponent (4^{a} \cdot 4^{b}).
void sixNotSmallB(Call& call, const Chain& chain) {
  const bool a = formulaReads(call, 'a');
  if (a && formulaReads(call, 'c')) return;
  // The chain alone raised on a 10's 0 (10^{6}).
  const int one = chain.parent >= 0 ? previousNode(call, chain.parent) : -1;
  const bool powerOfTen = chain.count == 1 && one >= 0 && call.top(chain.parent) == '0' &&
                          call.nodes[chain.parent].upper == chain.head && call.top(one) == '1' && bare(call, one);
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'b' || s.firstStroke < 0 || !bare(call, q) || rankOf(s, '6', 2) < 0) continue;
    const auto at = [&](int j) { return codeAt(call, chain, j); };
    const bool afterABareSign = k == 0 || bare(call, chain.nodes[k - 1]);
    const bool coefficient = !a && !isLetter(at(k - 1)) && afterABareSign && isLetter(at(k + 1)) && !isLetter(at(k + 2));
    const bool percentage = at(k + 1) == '%' && !isLetter(at(k - 1));
    if (coefficient || percentage || powerOfTen || endsATerm(call, chain, k) || aloneAfterAComparison(call, chain, k))
      decide(call, q, '6', {'b'});
  }
}

// A point at the foot of the line between a b and a digit is a decimal point the b's place turned into
// the product dot (6.1 read b\cdot 1): a product dot floats at the letters' middle, and a b with
// a point at its foot before a number is a 6 a hand closed low. A bare b with the 6 anywhere in its
// list, not after a letter or digit, with a point after it whose middle lies in the lowest fifth of
// the b's height and a digit after the point, is the 6 and the point the decimal point; the b and
// the product dots leave their lists.
constexpr Share kPointAtTheFoot{4, 5};
void sixBeforeADecimalPoint(Call& call, const Chain& chain) {
  for (int k = 0; k + 2 < chain.count; ++k) {
    const int q = chain.nodes[k], d = chain.nodes[k + 1];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'b' || s.firstStroke < 0 || !bare(call, q) || rankOf(s, '6', HMC_SEG_CANDIDATES) < 0) continue;
    const Code before = codeAt(call, chain, k - 1), point = static_cast<Code>(call.nodes[d].code);
    if (isLetter(before) || isDigit(before) || !oneOf(point, {'.', kBullet, 0x22C5}) || !bare(call, d) ||
        !isDigit(codeAt(call, chain, k + 2)))
      continue;
    const HMC_RECT &b = call.boxes[q], &p = call.boxes[d];
    if (!atLeast(((p.top + p.bottom) >> 1) - b.top, kPointAtTheFoot, height(b))) continue;
    decide(call, q, '6', {'b'});
    decide(call, d, '.', {kBullet, 0x22C5});
  }
}

// A power of ten written alone (10^{9}) is a formula of its own: an upright stroke and a round raised
// to one symbol. Hands draw the 1 as a bare stroke or a slash and the 0 round or open, and the
// classifier reads l, I, a bar or a prime, and o, O, c, C, U or sigma. A formula of exactly two
// symbols on its line, the second raised to one symbol, the first an upright stroke (read 1, l, I,
// i, a bar, slash, backslash or prime, or with the 1 among its first three candidates) and the
// second a round (read 0, o, O, c, C, u, U, D, sigma or the ring, or with the 0 among its first
// three), is 10 raised to a power; an exponent read as a letter with one digit among its first three
// candidates is that digit (with two, the rules of the exponent's own line decide). The letters leave
// their lists. Two letters alone raised to a power (lo^{2}) are no formula people write.
namespace {
bool uprightStroke(const HMC_SEG_SYMBOL& s) {
  return oneOf(s.codes[0], {'1', 'l', 'I', 'i', '|', '/', '\\', '\''}) || rankOf(s, '1', kCloseRank) > 0;
}
bool roundShape(const HMC_SEG_SYMBOL& s) {
  return oneOf(s.codes[0], {'0', 'o', 'O', 'c', 'C', 'u', 'U', 'D', 0x3C3, 0x2218}) || rankOf(s, '0', kCloseRank) > 0;
}
}  // namespace

void powerOfTenAlone(Call& call, const Chain& chain) {
  if (chain.parent >= 0 || chain.count != 2) return;
  const int one = chain.nodes[0], zero = chain.nodes[1], e = call.nodes[zero].upper;
  if (!bare(call, one) || e < 0 || call.nodes[zero].lower >= 0 || call.nodes[e].next >= 0 || !bare(call, e)) return;
  const HMC_SEG_SYMBOL &a = call.symbol(one), &b = call.symbol(zero);
  if (a.firstStroke < 0 || b.firstStroke < 0 || !uprightStroke(a) || !roundShape(b)) return;
  decide(call, one, '1', {'l', 'I', 'i', '|', '/', '\\', '\''});
  decide(call, zero, '0', {'o', 'O', 'c', 'C', 'u', 'U', 'D', 0x3C3, 0x2218});
  const HMC_SEG_SYMBOL& p = call.symbol(e);
  if (p.firstStroke < 0 || !isLetter(p.codes[0])) return;
  Code digit = 0;
  int digits = 0;
  for (int k = 1; k <= kCloseRank; ++k)
    if (isDigit(candidate(p, k))) digit = candidate(p, k), ++digits;
  if (digits == 1) decide(call, e, digit, {p.codes[0]});
}

// Font hands that write in capitals spell the function words so too (TAN x, LOG(AB), siN^{2}), others
// draw the t of tan like an f (fan x), and the words are joined only when spelled in small letters. A
// run of three letters on a chain, not after a letter, that spells sin, cos, tan, cot, log or lim
// where each letter reads the word's letter or another letter (its capital, a look-alike) with the
// word's letter anywhere in its list, at least one of them so (the run's last letter may carry an
// exponent), is the word in small letters; the letters read otherwise leave their lists. Three
// letters in a row that nearly spell a function word are no product people write. The word's letter
// second or third only left a font's capitals whose small letter the classifier lists further down
// (TAN, the N's n fourth).
void wordSpelledInCapitals(Call& call, const Chain& chain) {
  static const char* const kWords[] = {"sin", "cos", "tan", "cot", "log", "lim"};
  for (int k = 0; k + 3 <= chain.count; ++k) {
    if (isLetter(codeAt(call, chain, k - 1))) continue;
    for (const char* w : kWords) {
      bool spelled = true, otherwise = false;
      for (int j = 0; j < 3 && spelled; ++j) {
        const int q = chain.nodes[k + j];
        const HMC_SEG_SYMBOL& s = call.symbol(q);
        const Code c = call.top(q), small = static_cast<Code>(w[j]);
        const bool scriptFree = j == 2 ? call.nodes[q].lower < 0 : bare(call, q);
        const bool readOtherwise = isLetter(c) && s.firstStroke >= 0 && rankOf(s, small, HMC_SEG_CANDIDATES) > 0;
        spelled = scriptFree && (c == small || readOtherwise);
        otherwise = otherwise || readOtherwise;
      }
      if (!spelled || !otherwise) continue;
      for (int j = 0; j < 3; ++j) {
        const int q = chain.nodes[k + j];
        const Code c = call.top(q), small = static_cast<Code>(w[j]);
        if (c != small) decide(call, q, small, {c});
      }
      break;
    }
  }
}

// The laws of powers repeat one base (9^{2} \times 9^{3} = 9^{2+3}, a^{m} \cdot a^{n} = a^{m+n}), and a hand
// draws it alike each time; the classifier may read one drawing otherwise (a^{2} for the first 9). On
// the formula's line, where every base raised to a power but one reads the same letter or digit, at
// least two of them, and that one (a single symbol, not inside a number) lists it second or third,
// that one is the base too, its case with them (y^{a} + Y^{4} = y^{a+4}); its reading leaves its list.
// Measured and left: the other case left to the case rules (one fewer mended).
void basesOfPowersReadAlike(Call& call, const Chain& chain) {
  if (chain.parent >= 0) return;
  int bases[kMaxNodes], count = 0;
  for (int k = 0; k < chain.count && count < kMaxNodes; ++k) {
    const int q = chain.nodes[k];
    if (call.nodes[q].upper < 0 || call.nodes[q].lower >= 0) continue;
    const Code before = codeAt(call, chain, k - 1);
    if (isDigit(before) || isLetter(before) || before == '.') continue;
    bases[count++] = q;
  }
  if (count < 3) return;
  for (int odd = 0; odd < count; ++odd) {
    const Code base = call.top(bases[odd == 0 ? 1 : 0]);
    if (!isDigit(base) && !isLetter(base)) return;
    bool alike = true;
    for (int j = 0; j < count && alike; ++j) alike = j == odd || call.top(bases[j]) == base;
    if (!alike) continue;
    const int q = bases[odd];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != base && s.firstStroke >= 0 && rankOf(s, base, kCloseRank) > 0) decide(call, q, base, {s.codes[0]});
    return;
  }
}

// A capital Z and a small q are rare as variables ending a term, where the 2 and the 9 they are
// drawn like stand often (y = x - 2, (9 + 2) \times 1, y = 3x - 9). A capital Z with the 2, or a small q
// with the 9, anywhere in its list (font hands draw digits the classifier lists far behind the
// letter) is the digit where it ends a term of the formula's line or a radicand; the letter leaves
// its list. Measured and left: the small z (8.6 - z > 1, s + z) and the small g (a name after a
// currency sign), and either letter alone after "=" (f'(x) = q).
void digitEndingATerm(Call& call, const Chain& chain) {
  static const Code kLookAlikes[][2] = {{'Z', '2'}, {'q', '9'}};
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.firstStroke < 0 || !bare(call, q) || !endsATerm(call, chain, k)) continue;
    for (const auto& l : kLookAlikes)
      if (s.codes[0] == l[0] && rankOf(s, l[1], HMC_SEG_CANDIDATES) > 0) decide(call, q, l[1], {l[0]});
  }
}

// Writers pair the b with the a (a^{2} + b^{2}, 3^{a} + 3^{b}, \int_{a}^{b}), and a b closed at the foot
// reads as the 6 with the b behind it, one drawn open as the s, one whose bowl stays open at the
// foot as the h. In a formula that reads a small a, a 6 with the b among its first three candidates,
// or a small s or h with the b anywhere in its list, outside a number and without a subscript, is the
// b where it stands as the a does: raised to a power where an a is (a^{2} + 6^{2}, a^{2} + s^{2},
// a^{2} + h^{2}), alone as a power where an a is alone as one (3^{a} + 3^{6}), and alone as an
// integral's upper limit over a lower limit a; the 6, s or h leaves its list. A 6 beside an a
// elsewhere stays (6^{a}, 3a - 5 = 6: see bBetweenAAndC). Measured and left: the s with the b among
// its first three only (2 mended against 7), the s between an a and a c as bBetweenAAndC reads the 6
// (none mended), the s and h there with the b anywhere in their lists (6 mended, 5 broken, 3 of them
// held-out templates that write h beside a and c).
void bPairedWithA(Call& call, const Chain& chain) {
  bool a = false, raisedA = false, powerA = false;
  for (int i = 0; i < call.hyp->symbolCount; ++i) {
    if (call.top(i) == 'a') {
      a = true;
      raisedA = raisedA || (call.nodes[i].upper >= 0 && call.nodes[i].lower < 0);
    }
    const int u = call.nodes[i].upper;
    powerA = powerA || (u >= 0 && call.top(u) == 'a' && call.nodes[u].next < 0 && bare(call, u));
  }
  const int parent = chain.parent;
  if (!a) return;
  // Whether the chain is one symbol standing as its parent's upper script.
  const bool aloneAbove = parent >= 0 && chain.count == 1 && call.nodes[parent].upper == chain.head;
  const Code parentCode = aloneAbove ? call.top(parent) : 0;
  const int lowerLimit = aloneAbove ? call.nodes[parent].lower : -1;
  const bool fromA = hmc_vocab::isIntegral(parentCode) && lowerLimit >= 0 && call.nodes[lowerLimit].next < 0 &&
                     call.top(lowerLimit) == 'a';
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const bool six = s.codes[0] == '6', open = s.codes[0] == 's' || s.codes[0] == 'h';
    if (!(six || open) || s.firstStroke < 0 || call.nodes[q].lower >= 0 ||
        rankOf(s, 'b', six ? kCloseRank : HMC_SEG_CANDIDATES) < 0 || insideANumber(call, chain, k))
      continue;
    const bool raised = raisedA && call.nodes[q].upper >= 0;
    const bool power = powerA && aloneAbove && !hmc_vocab::isBigOperator(parentCode);
    if (raised || power || (aloneAbove && fromA)) decide(call, q, 'b', {s.codes[0]});
  }
}

// Whether the chain headed by node head holds a number alone: digits and decimal points, none with a
// script.
bool chainIsANumber(const Call& call, int head) {
  if (head < 0) return false;
  for (int i = head, n = 0; i >= 0; i = call.nodes[i].next, ++n) {
    const Code c = call.top(i);
    if (n >= kMaxNodes || !(isDigit(c) || c == '.') || !bare(call, i)) return false;
  }
  return true;
}

// A fraction of two numbers (\frac{1}{2}, \frac{9}{74}) and an integral from a number to a number
// (\int_{1}^{2}) are far more common than one with a letter alone on the other side. A z or Z with the
// 2, or a q or g with the 9, anywhere in its list (font hands draw a 2 or 9 that the classifier lists
// far behind the letter), standing alone as a fraction's part whose other part is a number, or alone
// as an integral's upper limit over a number, is the digit; the letter leaves its list. A t alone as
// a fraction's part whose other part is a number is a digit: the 4 where its list holds it anywhere
// (\frac{1}{4} with the 4 drawn open), else a digit second or third in its list (a 1 drawn with a
// flag and a foot); as an integral's bound a t is the variable people write (\int_{0}^{t}).
// Measured and left: the first digit anywhere in its list (it took a 9 and a 7 listed ahead of the
// 4). The b has a rule of its own (sixAloneBesideANumber).
void digitAloneBesideANumber(Call& call, const Chain& chain) {
  static const Code kLookAlikes[][2] = {{'z', '2'}, {'Z', '2'}, {'q', '9'}, {'g', '9'}};
  const int parent = chain.parent, q = chain.head;
  if (parent < 0 || chain.count != 1) return;
  const HMC_TREE_NODE& p = call.nodes[parent];
  const Code pc = call.top(parent);
  const bool part = pc == '-' && p.upper >= 0 && p.lower >= 0 && chainIsANumber(call, p.upper == q ? p.lower : p.upper);
  const bool bound = hmc_vocab::isIntegral(pc) && p.upper == q && chainIsANumber(call, p.lower);
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (!(part || bound) || s.firstStroke < 0 || !bare(call, q)) return;
  for (const auto& l : kLookAlikes)
    if (s.codes[0] == l[0] && rankOf(s, l[1], HMC_SEG_CANDIDATES) > 0) decide(call, q, l[1], {l[0]});
  if (!part || s.codes[0] != 't') return;
  Code digit = rankOf(s, '4', HMC_SEG_CANDIDATES) > 0 ? '4' : 0;
  for (int k = 1; k <= kCloseRank && digit == 0; ++k)
    if (isDigit(candidate(s, k))) digit = candidate(s, k);
  if (digit != 0) decide(call, q, digit, {'t'});
}

// A b alone over or under a number (\frac{4}{6}, \frac{\pi}{6}, \frac{6}{5}) is a 6 a hand closed low:
// a lone b over a number is written after a sine or cosine (\tan x = \frac{b}{2}), under one hardly
// ever. A bare b with the 6 anywhere in its list, alone as a fraction's part whose other part is a
// number or pi, is the 6, over a number only in a formula without a function word; the b leaves its
// list. A lone b as a radicand or an integral's bound (\sqrt{b}, \int_{1}^{b}) is a variable people
// write and stays.
void sixAloneBesideANumber(Call& call, const Chain& chain) {
  const int bar = chain.parent, q = chain.head;
  if (bar < 0 || chain.count != 1 || call.top(bar) != '-') return;
  const HMC_TREE_NODE& p = call.nodes[bar];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (p.upper < 0 || p.lower < 0 || s.codes[0] != 'b' || s.firstStroke < 0 || !bare(call, q) ||
      rankOf(s, '6', HMC_SEG_CANDIDATES) < 0)
    return;
  const bool over = p.upper == q;
  const int other = over ? p.lower : p.upper;
  const bool pi = call.top(other) == kPi && bare(call, other) && call.nodes[other].next < 0;
  if (!(pi || chainIsANumber(call, other))) return;
  if (over)
    for (int i = 0; i < call.hyp->symbolCount; ++i)
      if (hmc_vocab::isFunctionWord(call.top(i))) return;
  decide(call, q, '6', {'b'});
}

// A function is named of its variable x far more often than of a capital, and the two are drawn
// alike: an X bare and alone in the brackets right after f, g or h (f(x) = 8x + a, g(x) = \sqrt{t})
// is the x; the capital leaves its list. Measured and left: an X anywhere in a formula that reads a small x
// elsewhere (it broke a limit and a set named X beside an x).
void xArgumentOfAFunction(Call& call, const Chain& chain) {
  for (int k = 2; k + 1 < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'X' || s.firstStroke < 0 || !bare(call, q)) continue;
    if (oneOf(codeAt(call, chain, k - 2), {'f', 'g', 'h'}) && codeAt(call, chain, k - 1) == '(' &&
        codeAt(call, chain, k + 1) == ')')
      decide(call, q, 'x', {'X'});
  }
}

// An n whose second arch the hand left short reads as the r with the n behind it. Letters repeat
// within a formula (n^{m} \cdot n^{3} = n^{m+3}, \frac{n(n+1)}{2}): an r with the n among its first
// three candidates, scored within 1.6 times the r's score, is the n in a formula that reads an n
// elsewhere and no other r. An n right after a letter is left out of the count: it may end a word
// not yet read as one (tan, sin). The r leaves its list.
void nNotR(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const int n = rankOf(s, 'n', kCloseRank);
    if (s.codes[0] != 'r' || s.firstStroke < 0 || n < 0 || !close(s, n, 1.6)) continue;
    bool otherR = false, anN = false;
    for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i) {
      if (i == q) continue;
      otherR |= call.top(i) == 'r';
      if (call.top(i) == 'n') {
        const int p = previousNode(call, i);
        anN |= p < 0 || !hmcIsLatinLetter(call.top(p));
      }
    }
    if (anN && !otherR) decide(call, q, 'n', {'r'});
  }
}

// The b and the d are one shape turned about, and a hand's b with a short or leaning stem is scored
// as a d. A d with the b second or third in its list is the b in a formula that reads a b elsewhere
// and no other d (a derivative reads its d twice, a differential as one symbol); the d leaves its
// list.
void bNotD(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'd' || s.firstStroke < 0 || rankOf(s, 'b', kCloseRank) < 0) continue;
    if (formulaReads(call, 'b') && formulaReadCount(call, 'd') == 1) decide(call, q, 'b', {'d'});
  }
}

// A radical's degree is a number but for the letter n that stands for any: a degree of one symbol
// read as a letter shaped like a digit (s or S and 5, z or Z and 2, b and 6, g or q and 9, l or I and
// 1, o or O and 0), with that digit anywhere in its list, is the digit (\sqrt[5]{7} read \sqrt[s]{7}),
// and one read r with the n in its list is the n (\sqrt[n]{7} read \sqrt[r]{7}); the letter read
// leaves its list.
void digitDegreeOfARadical(Call& call, const Chain& chain) {
  static const Code kLookAlikes[][2] = {{'s', '5'}, {'S', '5'}, {'z', '2'}, {'Z', '2'}, {'b', '6'}, {'g', '9'},
                                        {'q', '9'}, {'l', '1'}, {'I', '1'}, {'o', '0'}, {'O', '0'}, {'r', 'n'}};
  for (int k = 0; k < chain.count; ++k) {
    const HMC_TREE_NODE& radical = call.nodes[chain.nodes[k]];
    const int q = radical.degree;
    if (static_cast<Code>(radical.code) != kRadical || q < 0 || call.nodes[q].next >= 0 || !bare(call, q)) continue;
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    for (const auto& l : kLookAlikes) {
      if (s.codes[0] != l[0]) continue;
      if (rankOf(s, l[1], HMC_SEG_CANDIDATES) > 0) decide(call, q, l[1], {l[0]});
      break;
    }
  }
}

// The small o is hardly ever a variable: it is too like the 0 for writers to choose it. Many hands
// close their a into a ring, and the classifier reads the o with the a further down its list (o^{2} +
// b^{2}, ox^{2} + bx + c, 2o_{n}). A small o with the a anywhere in its list is the a, unless it
// stands inside a word (between two letters: cos, log) or before an opening bracket (the little o of
// a function); the o leaves its list.
void aNotSmallO(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.codes[0] != 'o' || s.firstStroke < 0 || rankOf(s, 'a', HMC_SEG_CANDIDATES) < 0) continue;
    const Code pc = codeAt(call, chain, k - 1), xc = codeAt(call, chain, k + 1);
    if ((isLetter(pc) && isLetter(xc)) || xc == '(') continue;
    decide(call, q, 'a', {'o'});
  }
}

// Some font hands draw their small a, n or m in the capital's shape, and the classifier then ranks
// the capital first. A letter repeats within a formula (a_{n+1} = 4a_{n}, n(n+1)): a capital of a
// letter whose small form has neither ascender nor descender, with that small letter among its first
// three candidates and scored within three times the capital's score, is the small letter where the
// formula reads the small letter elsewhere at 0.8 to 1.25 times the capital's height and reads no
// other of the capital. Not where the formula names points (an angle sign, an arrow or arc over
// letters): there capitals stand beside small letters of their height (\angle NVW). The capital
// leaves its list. Measured and left: the other way round, a small letter made the capital of that
// height elsewhere (broke far more than it mended).
constexpr Share kTwinHeight{4, 5};
constexpr double kTwinScore = 3.0;
void smallLetterAsItsTwin(Call& call, const Chain& chain) {
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    if (!isLatinCapital(c) || s.firstStroke < 0) continue;
    const Code small = static_cast<Code>(c | 0x20);
    const int r = rankOf(s, small, kCloseRank);
    if (!hmc_analysis::isXHeightLatin(small) || r < 0 || !close(s, r, kTwinScore)) continue;
    const int h = height(call.boxes[q]);
    bool twin = false, otherCapital = false, points = false;
    for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i) {
      const Code t = call.top(i);
      points |= t == kAngle || (isArrowOrArc(t) && call.nodes[i].lower >= 0);
      if (i == q) continue;
      otherCapital |= t == c;
      const int g = height(call.boxes[i]);
      twin |= t == small && atLeast(std::min(g, h), kTwinHeight, std::max(g, h));
    }
    if (twin && !otherCapital && !points) decide(call, q, small, {c});
  }
}

// Some font hands draw the small a, b or n in the capital's shape throughout (Ax^{2} + Bx + c = 0
// with the c small), and the classifier ranks the capital first with the small letter close behind.
// Formulas mix capitals with small letters rarely, and then name a quantity by them (A = \pi r^{2}).
// A capital of a letter whose small form is shaped otherwise or set lower (A B D E G H M N P Q R; not
// one whose two forms handwriting brings together, as T t, J j, Y y, K k), its small letter second or
// third and scored within 1.25 times the capital, is the small letter in a formula that reads a
// small Latin letter and no capital but such ones, where no angle or arrow names points; a capital
// heading the formula's line before its equals sign names a quantity and stays. The capital leaves
// its list. Measured and left: a margin of 1.5 (it broke an H, an N and a D of the template
// families) and the letters whose forms come together (T, J and Y broke; Y alone 1 mended, 4 broken).
namespace {
constexpr double kCapitalMargin = 1.25;
bool capitalOfASmallLetter(const Call& call, int i) {
  const HMC_SEG_SYMBOL& s = call.symbol(i);
  const Code c = s.codes[0];
  if (s.firstStroke < 0 || !oneOf(c, {'A', 'B', 'D', 'E', 'G', 'H', 'M', 'N', 'P', 'Q', 'R'})) return false;
  const int r = rankOf(s, static_cast<Code>(c | 0x20), kCloseRank);
  return r > 0 && close(s, r, kCapitalMargin);
}
}  // namespace

void smallAmongSmallLetters(Call& call, const Chain& chain) {
  bool smallRead = false;
  for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i) {
    const Code t = call.top(i);
    if (t == kAngle || (isArrowOrArc(t) && call.nodes[i].lower >= 0)) return;
    if (isLatinCapital(t) && !capitalOfASmallLetter(call, i)) return;
    smallRead = smallRead || (hmc_vocab::isLatinLetter(t) && !isLatinCapital(t));
  }
  if (!smallRead) return;
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    if (!capitalOfASmallLetter(call, q) || (chain.parent < 0 && k == 0 && codeAt(call, chain, 1) == '=')) continue;
    const Code c = call.top(q);
    decide(call, q, static_cast<Code>(c | 0x20), {c});
  }
}

}  // namespace letters
}  // namespace hmc_refine
