// Letter and operator repair by size: the size pass that picks small or capital letters by their
// height against the chain's letters, the measures it reads (full height, x-height, lines), and the
// look-alikes of x and chi decided by height and place.
#include "hmc_letter_rules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "hmc_tree_view.h"
#include "math/core/hmc_postproc.h"

namespace hmc_refine {
namespace letters {

Stats chainStats(const Call& call, const Chain& chain) {
  Stats st;
  for (int k = 0; k < chain.count; ++k) {
    const int i = chain.nodes[k];
    const Code c = call.top(i);
    const int h = height(call.boxes[i]);
    if (oneOf(c, {'A', 'B', 'D', 'E', 'F', 'G', 'H', 'M', 'N', 'P', 'Q', 'R', 'T'})) {
      ++st.capitals;
      st.capitalHeight += h;
    }
    if (c == 'A' || c == 'B') {
      ++st.ab;
      st.abHeight += h;
    }
    if (c == 'D' || c == 'E' || c == 'P') {
      ++st.dep;
      st.depHeight += h;
    }
  }
  return st;
}

bool isSetSign(Code c) { return (c >= 0x2282 && c <= 0x2289) || (c >= 0x2208 && c <= 0x220C) || c == kIntersection || c == kUnion; }

bool isSmallLetter(Code c) { return oneOf(c, {'a', 'e', 'i', 'm', 'n', 'r', 's', 't', 'x', 'z'}); }

bool isTallSmallLetter(Code c) { return oneOf(c, {'b', 'd', 'f', 'g', 'h', 'j', 'k', 'l', 'y'}); }

// Letters whose small and capital forms differ only in size, told apart by the heights of the chain's
// other letters: true when it changed the node at position k. The classifier must have seen the other
// case too: a letter without it among its candidates keeps its case.
bool smallOrCapital(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const Code c = call.top(q);
  const int h = height(call.boxes[q]);
  int small = 0, smallSum = 0, tall = 0, tallSum = 0, xyz = 0, xyzSum = 0;
  bool smallOfItsHeight = false;
  for (int j = 0; j < chain.count; ++j) {
    if (j == k) continue;
    const int i = chain.nodes[j];
    const Code d = call.top(i);
    const int g = height(call.boxes[i]);
    if (isSmallLetter(d)) {
      ++small;
      smallSum += g;
      smallOfItsHeight = smallOfItsHeight || d == 'x' || aboutAsHigh(h, g);
    }
    if (isTallSmallLetter(d)) {
      ++tall;
      tallSum += g;
    }
    if (oneOf(d, {'x', 'y', 'z'})) {
      ++xyz;
      xyzSum += g;
    }
  }
  if (c == 'z' || c == 'Z') {
    const Code other = c == 'z' ? 'Z' : 'z';
    if (rankOf(call.symbol(q), other, 2) < 0) return false;
    const double mean = xyz > 0 ? static_cast<double>(xyzSum) / xyz : 0;
    if (c == 'z' && (xyz > 0 ? h > 1.2 * mean : h > 1.3 * call.H)) return call.promote(q, 'Z');
    if (c == 'Z' && xyz > 0 && h < 0.8 * mean) return call.promote(q, 'z');
    return false;
  }
  if (!oneOf(c, {'c', 's', 'u', 'v', 'w', 'x', 'o'}) || smallOfItsHeight) return false;
  const Code capital = static_cast<Code>(c - 0x20);
  if (rankOf(call.symbol(q), capital, HMC_SEG_CANDIDATES) < 0) return false;
  const bool large = (small > 0 && 2 * (smallSum / small) < h) || (tall > 0 && tallSum / tall < 1.1 * h);
  const Code prev = k > 0 ? call.top(chain.nodes[k - 1]) : 0;
  const bool afterSetOrCapital =
      k > 0 && (isSetSign(prev) || (isLatinCapital(prev) && aboutAsHigh(h, height(call.boxes[chain.nodes[k - 1]]))));
  // An angle after sin or cos, written close to the word and as tall as it (the dotted "i" reaches
  // the height of a capital).
  bool afterSine = false;
  if (k > 0 && oneOf(prev, {kSin, kCos, kArcsin, kArccos})) {
    const HMC_RECT& word = call.boxes[chain.nodes[k - 1]];
    afterSine = call.boxes[q].left - word.right - 1 < h && 10 * h >= 9 * height(word);
  }
  return (large || afterSetOrCapital || afterSine) && call.promote(q, capital);
}

// Whether an integral sign (or, for the x rule, a function word) comes before position k of the chain.
bool afterIntegral(const Call& call, const Chain& chain, int k) {
  for (int j = 0; j < k; ++j) {
    const Code c = call.top(chain.nodes[j]);
    if (c == kIntegral || isFunctionWord(c)) return true;
  }
  return false;
}

// Letters whose capital has the small letter's shape, so that only the size tells them apart.
bool sameShapeCapital(Code c) { return oneOf(c, {'C', 'O', 'S', 'U', 'V', 'W', 'X', 'Z'}); }

bool sameShapeSmall(Code c) { return oneOf(c, {'c', 'o', 's', 'u', 'v', 'w', 'x', 'z'}); }

// The median height of the full-height symbols (digits, capitals of other shapes, letters with an
// ascender) among count nodes, leaving out the node skip; 0 without any. Of an even count the upper
// middle one: a script that the structure left on the line is a short digit or letter, where a
// full-height symbol is rarely written taller than its neighbours.
int fullHeightOf(const Call& call, const int16_t* nodes, int count, int skip) {
  int heights[HMC_MAX_SYMBOLS];
  int found = 0;
  for (int j = 0; j < count && found < HMC_MAX_SYMBOLS; ++j) {
    const int i = nodes[j];
    const Code d = call.top(i);
    if (i == skip || !(isDigit(d) || (isLatinCapital(d) && !sameShapeCapital(d)) || oneOf(d, {'b', 'd', 'f', 'h', 'k', 'l'})))
      continue;
    heights[found++] = height(call.boxes[i]);
  }
  if (found == 0) return 0;
  for (int a = 1; a < found; ++a)
    for (int b = a; b > 0 && heights[b - 1] > heights[b]; --b) std::swap(heights[b - 1], heights[b]);
  return heights[found / 2];
}

// The median height of the chain's number sets and Greek capitals, written at a capital's height;
// 0 without any.
int capitalSignHeight(const Call& call, const Chain& chain) {
  int heights[kMaxNodes];
  int found = 0;
  for (int j = 0; j < chain.count && found < kMaxNodes; ++j) {
    const Code d = call.top(chain.nodes[j]);
    if (oneOf(d, {kComplex, kNaturals, kRationals, kReals, kIntegers}) || (d >= 0x391 && d <= 0x3A9))
      heights[found++] = height(call.boxes[chain.nodes[j]]);
  }
  if (found == 0) return 0;
  std::sort(heights, heights + found);
  return heights[found / 2];
}

// The nodes of the row that starts at head, in order (at most kMaxNodes); their number.
int rowNodes(const Call& call, int head, int16_t* out) {
  int count = 0;
  for (int a = head; a >= 0 && count < kMaxNodes; a = call.nodes[a].next) out[count++] = static_cast<int16_t>(a);
  return count;
}

// The full height of a fraction's numerator or denominator without a full-height symbol of its own:
// that of the fraction's other part, else that of the row the fraction bar stands on (the parts are
// written at the row's size, unlike a script). 0 for other chains and without any.
int fractionFullHeight(const Call& call, const Chain& chain) {
  const int bar = chain.parent;
  if (bar < 0 || call.top(bar) != '-') return 0;
  const HMC_TREE_NODE& b = call.nodes[bar];
  if (b.upper < 0 || b.lower < 0 || (b.upper != chain.head && b.lower != chain.head)) return 0;
  int16_t row[kMaxNodes];
  int count = rowNodes(call, b.upper == chain.head ? b.lower : b.upper, row);
  const int other = fullHeightOf(call, row, count, -1);
  if (other > 0) return other;
  for (int q = 0; q < call.queueLength; ++q) {
    count = rowNodes(call, call.heads[q], row);
    for (int j = 0; j < count; ++j)
      if (row[j] == bar) return fullHeightOf(call, row, count, -1);
  }
  return 0;
}

// The full height of the fractions that stand on a chain: the median height of the full-height
// symbols of their numerators and denominators together, 0 without any. A chain with nothing of
// full height of its own ("V = \frac{4}{3}\pi r^{3}") is measured against it.
int partsFullHeight(const Call& call, const Chain& chain) {
  int16_t parts[HMC_MAX_SYMBOLS];
  int count = 0;
  for (int j = 0; j < chain.count; ++j) {
    const HMC_TREE_NODE& b = call.nodes[chain.nodes[j]];
    if (call.top(chain.nodes[j]) != '-' || b.upper < 0 || b.lower < 0) continue;
    for (const int head : {static_cast<int>(b.upper), static_cast<int>(b.lower)})
      for (int a = head; a >= 0 && count < HMC_MAX_SYMBOLS; a = call.nodes[a].next)
        parts[count++] = static_cast<int16_t>(a);
  }
  return fullHeightOf(call, parts, count, -1);
}

// The full height of the row an accent stands on, for the chain it covers (\overline{WX},
// \overrightarrow{SX}, \wideparen{ZS}: the points or the segment it marks), which is written at the
// row's size, not small as a script is: the median height of the row's full-height symbols; 0 for
// other chains and without any.
int accentRowFullHeight(const Call& call, const Chain& chain) {
  const int accent = chain.parent;
  if (accent < 0) return 0;
  const HMC_TREE_NODE& a = call.nodes[accent];
  if (a.lower != chain.head || a.upper >= 0 || !oneOf(call.top(accent), {'-', 0x2190, 0x2192, kArc})) return 0;
  int16_t row[kMaxNodes];
  for (int q = 0; q < call.queueLength; ++q) {
    const int count = rowNodes(call, call.heads[q], row);
    for (int j = 0; j < count; ++j)
      if (row[j] == accent) return fullHeightOf(call, row, count, -1);
  }
  return 0;
}

// The full height a letter at position k of the chain is measured against: the chain's own, else
// its fraction's.
int fullHeight(const Call& call, const Chain& chain, int k) {
  const int own = fullHeightOf(call, chain.nodes, chain.count, chain.nodes[k]);
  return own > 0 ? own : fractionFullHeight(call, chain);
}

// The height of the full-height symbol (a digit, a capital of its own shape, a letter with an
// ascender) that carries the chain as its sub- or superscript; 0 for other chains.
int scriptBaseHeight(const Call& call, const Chain& chain) {
  const int carrier = chain.parent;
  if (carrier < 0) return 0;
  const HMC_TREE_NODE& c = call.nodes[carrier];
  if (c.upper != chain.head && c.lower != chain.head) return 0;
  const int16_t node[1] = {static_cast<int16_t>(carrier)};
  return fullHeightOf(call, node, 1, -1);
}

// Whether the chain is written small against the symbol above or below it: a script or a limit,
// not a fraction's part nor a radicand, which are written at the row's size.
bool smallChain(const Call& call, const Chain& chain) {
  const int p = chain.parent;
  if (p < 0) return false;
  const HMC_TREE_NODE& node = call.nodes[p];
  if (node.upper != chain.head && node.lower != chain.head) return false;
  const Code c = call.top(p);
  return !(c == kRadical || (c == '-' && node.upper >= 0 && node.lower >= 0));
}

// The full height of the whole formula: the median of the full-height symbols of every chain of the
// hypothesis (scripts included, which only lowers it), leaving out the node skip; 0 without any.
int formulaFullHeight(const Call& call, int skip) {
  int16_t all[HMC_MAX_SYMBOLS];
  int count = 0;
  for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i)
    if (call.symbol(i).firstStroke >= 0) all[count++] = static_cast<int16_t>(i);
  return fullHeightOf(call, all, count, skip);
}

// Some hands and handwriting fonts write the small x as high as their digits or higher (0.9 to 2
// times the chain's full height in font-validation hands), while X stands as a variable in few
// formulas (none of the school family's, 16 of 2,000 of the train family's); the height is no
// evidence for the capital there. Their x still differs from X in its strokes (crossed arcs or a
// loop, where X has two straight bars), which the classifier weighs: so no height takes X for an x,
// and the classifier's order of the two stands (neither leaves the list). The small case by height
// is unchanged.
bool xCaseLeftToTheClassifier(Code small) {
  if (small != 'x' || !addedRuleOn(AddedRule::xCaseByItsStrokes)) return false;
  if (countingActs()) countAct(AddedRule::xCaseByItsStrokes);
  return true;
}

// The classifier's X over an x scored alike is no evidence for the capital either: the two are one
// shape, and X is the rarer variable by far (see above). An X with x second, scoring within a fifth
// of it (the margin the O-or-0 rule takes as a tie), is the x wherever the height does not make it
// small already (that drops the X); X stays listed.
constexpr Share kXScoredAlike{6, 5};
bool smallXScoredAlike(Call& call, int q) {
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (s.codes[0] != 'X' || rankOf(s, 'x', 1) != 1 || !under(s.scores[1], kXScoredAlike, s.scores[0])) return false;
  if (!addedRuleOn(AddedRule::smallXScoredAlike)) return false;
  if (countingActs()) countAct(AddedRule::smallXScoredAlike);
  return call.promote(q, 'x');
}

// A letter of a same-shape pair takes its case from its height against the chain's own full-height
// symbols: the small letter when it is not about as high as they are (below 0.8 of their median,
// as the rules that put a capital between capitals reckon it), the capital above 0.92 of it
// (written small letters stay below 0.8 of the digits' height in 19 of 20 cases and go above 0.92
// hardly ever; capitals fall below 0.85 of it only rarely); between the two the capital when it
// stands more than 1.35 times as high as the median of the chain's other letters of the x-height
// (written capitals stand about half as high again as those, the small letters of one writer within
// a fifth of each other), else the classifier's order. A small x elsewhere in the chain keeps an x
// small (one writer's x's differ in size more than a fifth), but says nothing of the case of another
// letter clearly taller than it (the Sx of a polynomial's term). An i (with its dot) or a t stands
// above the x-height, often as high as a capital, so neither is a small letter of its height.
// A capital shape written that low is the small letter
// whether or not the classifier listed it (the two are one shape); a capital is taken only when the
// classifier offered it, and not when a small letter of its height stands elsewhere in the chain.
// The letter's entries of the case its height rules out become the other case (once) or go, so that
// no later reading of the list (the language model's paths, single-symbol substitutions) brings
// that case back. A script with nothing of full height in it is written at 0.6 to 0.75 of its
// carrier's size: a capital there stands at 0.6 of a digit carrier's height or more, a small letter
// at 0.5 or less, so only a letter under 0.55 of its carrier is decided, as the small one. A chain
// with nothing of full height but fractions standing on it is measured against their parts, which
// writers put down smaller than the row: there a capital stands above the parts' full height (V
// beside \frac{4}{3} measured 1.0 to 1.6 of it) while small letters, under 0.8 as a rule, came up to
// 0.97 of it (once 1.08); so the capital is taken only above the full height itself.
// A chain under an accent with nothing of full height (the points of \overline{WX}) is written at
// the row's size and measured against the row the accent stands on, as a chain of its own.
// A chain with nothing of full height but number sets or Greek capitals ("C \ni \mathbb{R} \cup W")
// is measured against those, at a capital's height; they are no reference beside a digit or a
// capital of its own shape, as the double strokes of a number set often stand taller than those.
// Capitals beside them stand a little lower (0.86 to 0.94 of them in the ink measured), so there the
// capital is taken above 0.85 of them.
// With none of these (e^{x} + 8), the full-height symbols of the whole formula measure it, for the
// small letter only, by the same fractions: under 0.8 of them on a row, under 0.55 in a script or
// limit (in writers' ink such an x stood at 0.27 to 0.70 of them). Scripts among them only lower that
// height, so no capital is taken by it.
bool caseFromHeight(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if ((!sameShapeCapital(c) && !sameShapeSmall(c)) || s.firstStroke < 0) return false;
  int full = fullHeight(call, chain, k);
  if (full == 0) full = accentRowFullHeight(call, chain);  // see above
  const bool bySigns = full == 0 && (full = capitalSignHeight(call, chain)) > 0;  // see above
  const bool byParts = full == 0 && (full = partsFullHeight(call, chain)) > 0;  // see above
  const int base = full == 0 ? scriptBaseHeight(call, chain) : 0;
  const int formula = full == 0 && base == 0 ? formulaFullHeight(call, q) : 0;
  if (full == 0 && base == 0 && formula == 0) return smallXScoredAlike(call, q);
  const int h = height(call.boxes[q]);
  const Code small = static_cast<Code>(c | 0x20), capital = static_cast<Code>(c & ~0x20);
  bool smallOfItsHeight = false;
  for (int j = 0; j < chain.count && !smallOfItsHeight; ++j) {
    const Code d = call.top(chain.nodes[j]);
    smallOfItsHeight = j != k && isSmallLetter(d) && d != 'i' && d != 't' &&
                       ((d == 'x' && small == 'x') || aboutAsHigh(h, height(call.boxes[chain.nodes[j]])));
  }
  Code keep = 0, drop = 0;
  if (base > 0) {
    if (20 * h < 11 * base) {
      keep = small;
      drop = capital;
    }
  } else if (formula > 0) {
    if (smallChain(call, chain) ? 20 * h < 11 * formula : 5 * h < 4 * formula) {
      keep = small;
      drop = capital;
    }
  } else if (5 * h < 4 * full) {
    keep = small;
    drop = capital;
  } else if ((byParts ? h > full : bySigns ? 20 * h > 17 * full : 25 * h > 23 * full) && !smallOfItsHeight) {
    keep = capital;
    drop = small;
  } else if (!byParts && !smallOfItsHeight && 20 * h > 27 * xHeightOf(call, chain, k)) {
    keep = capital;
    drop = small;
  } else if (capitalWithoutXHeightLetters(call, chain, k)) {
    keep = capital;
    drop = small;
  }
  bool listed = false;
  for (int j = 0; j < s.candidateCount && j < HMC_SEG_CANDIDATES; ++j) listed = listed || s.codes[j] == keep;
  if (keep == 0 || (keep == capital && !listed)) return smallXScoredAlike(call, q);
  if (keep == capital && xCaseLeftToTheClassifier(small)) return smallXScoredAlike(call, q);
  if (keep == small && listed && mayNameAPoint(call, chain, k)) {
    call.promote(q, keep);  // the capital stays listed for the points rule (see mayNameAPoint)
    return c != keep;
  }
  for (int j = 0; j < s.candidateCount && j < HMC_SEG_CANDIDATES;) {
    if (s.codes[j] != drop) {
      ++j;
    } else if (!listed) {
      s.codes[j++] = keep;
      listed = true;
    } else {
      hmcDelete(drop, &s);
    }
  }
  call.promote(q, keep);
  return c != keep;
}

// A Latin letter of the x-height (neither ascender nor descender).
bool isXHeightLetter(Code d) { return d < 0x80 && hmc_analysis::heightShare(d) < 0.7; }

// Between the bands of caseFromHeight (0.8 to 0.92 of the chain's full-height symbols) the chain's
// other letters of the x-height tell the case; a chain without any (\sum W_{k} \approx 2.2, the
// O_{t} - 688 of a numerator) has only its full-height symbols to go by. Of those, its digits and
// capitals of another shape are written at one height; a letter's ascender (the f of f(x), the d of
// dx) is often shorter. Written small letters reach 0.85 of the median digit or capital rarely,
// capitals fall below it rarely: in writers' ink of such chains capitals between 0.85 and 0.92 of
// the full height outnumbered small letters more than ten to one, between 0.8 and 0.85 only about
// two to one. So there a same-shape letter above 0.85 of the chain's digits and capitals is the
// capital. Not x and z, which the size pass weighs by rules of their own (the x against D, E or P,
// the z against the chain's x, y and z), and which name variables far more often than points or sets.
bool capitalWithoutXHeightLetters(const Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  if (oneOf(call.top(q), {'x', 'X', 'z', 'Z'})) return false;
  int heights[kMaxNodes];
  int found = 0;
  for (int j = 0; j < chain.count; ++j) {
    const Code d = call.top(chain.nodes[j]);
    if (j == k) continue;
    if (isXHeightLetter(d)) return false;
    if (isDigit(d) || (isLatinCapital(d) && !sameShapeCapital(d))) heights[found++] = height(call.boxes[chain.nodes[j]]);
  }
  if (found == 0) return false;
  std::sort(heights, heights + found);
  return 20 * height(call.boxes[q]) > 17 * heights[found / 2];
}

// A symbol that sits on the line: a digit, a capital, a small letter without a descender.
bool standsOnLine(Code d) {
  return isDigit(d) || isLatinCapital(d) || (d >= 'a' && d <= 'z' && !oneOf(d, {'g', 'j', 'p', 'q', 'y'}));
}

// The line the symbols beside position k of the chain stand on: the lowest bottom of the symbol
// before and after it that sit on the line (digits, capitals, letters without a descender); with
// lowerHalf only those that end in the symbol's lower half (a neighbour ending higher is raised, as
// a misplaced script is). -1 when none does.
int lineOf(const Call& call, const Chain& chain, int k, bool lowerHalf) {
  const int q = chain.nodes[k];
  int base = -1;
  for (const int i : {k > 0 ? chain.nodes[k - 1] : -1, static_cast<int>(call.nodes[q].next)}) {
    if (i < 0) continue;
    const bool onLine = standsOnLine(call.top(i));
    const int bottom = call.boxes[i].bottom;
    const bool inLowerHalf = 2 * (bottom - call.boxes[q].top) >= height(call.boxes[q]);
    if (onLine && (inLowerHalf || !lowerHalf) && bottom > base) base = bottom;
  }
  return base;
}

// Whether the symbol at position k of the chain reaches below the baseline of its neighbours (those
// ending in its lower half) by more than a quarter of its height, as the tail of chi does.
bool descends(const Call& call, const Chain& chain, int k) {
  const int base = lineOf(call, chain, k, true);
  return base >= 0 && 4 * (call.boxes[chain.nodes[k]].bottom - base) > height(call.boxes[chain.nodes[k]]);
}

int median(std::vector<int>& v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

ChainMeasure measureChain(const Call& call, const Chain& chain, int k) {
  std::vector<int> bottoms, smalls, fulls;
  for (int j = 0; j < chain.count; ++j) {
    const int i = chain.nodes[j];
    const Code d = call.top(i);
    if (j == k || !standsOnLine(d)) continue;
    bottoms.push_back(call.boxes[i].bottom);
    (isXHeightLetter(d) ? smalls : fulls)
        .push_back(height(call.boxes[i]));
  }
  return {median(bottoms), median(smalls), median(fulls)};
}

// An x with chi listed and no neighbour on the line (between operators, beside a bracket) is chi when
// the chain's other symbols show its tail: it reaches below their line by more than a quarter of its
// height but stands above it by more than half (a symbol lower than that has left the line and says
// nothing of its own shape), it is more than 1.2 times as tall as wide, more than 1.3 times as tall
// as the chain's small letters and more than 0.8 times as tall as its digits and capitals. An x sits
// on the line; one written low in hand is about as wide as tall and small beside the digits.
bool chiBelowTheChainLine(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const HMC_RECT& r = call.boxes[q];
  const int h = height(r);
  // The symbol's own shape first: most x's fail it, and the chain's measures cost a pass over it.
  if (!(5 * h > 6 * width(r)) || rankOf(call.symbol(q), kChi, HMC_SEG_CANDIDATES) < 0) return false;
  if (lineOf(call, chain, k, false) >= 0) return false;
  const ChainMeasure m = measureChain(call, chain, k);
  if (m.line < 0) return false;
  const int below = r.bottom - m.line;
  if (!(4 * below > h && 2 * below < h)) return false;
  if ((m.small >= 0 && !(10 * h > 13 * m.small)) || (m.full >= 0 && !(10 * h > 8 * m.full))) return false;
  decide(call, q, kChi, {'x', 'X'});
  return true;
}

// The term of a sum or product is indexed by the operator's own index: \sum_{j=1}^{n} c_{j}. The
// letters that name indices (i and j, k and K, n and h) are look-alikes to the classifier, and a
// subscript is small and written fast; the index under the operator is written first and in the open.
// A subscript of one symbol, read as a letter with the operator's index listed as candidate 1 or 2,
// on a symbol of the term (walking back from it to the operator over no operator sign) of a sum or
// product whose lower limit begins with that letter and "=", is that letter; the letter read leaves
// its list. Indices are small letters: a capital read at the head of the limit is no index to follow.
int previousNode(const Call& call, int x) {
  for (int i = 0; i < call.hyp->symbolCount && i < HMC_MAX_SYMBOLS; ++i)
    if (call.nodes[i].next == x) return i;
  return -1;
}

void subscriptTakesTheIndex(Call& call, const Chain& chain) {
  const int q = chain.head, carrier = chain.parent;
  if (chain.count != 1 || carrier < 0 || call.nodes[carrier].lower != q) return;
  HMC_SEG_SYMBOL& s = call.symbol(q);
  const Code c = s.codes[0];
  if (!isLetter(c) || s.firstStroke < 0) return;
  int op = previousNode(call, carrier);
  for (int steps = 0; op >= 0 && steps < kMaxNodes && !oneOf(call.top(op), {0x2211, kProduct}); ++steps) {
    if (isOperator(call.top(op))) return;
    op = previousNode(call, op);
  }
  if (op < 0) return;
  const int index = call.nodes[op].lower;
  if (index < 0 || call.nodes[index].next < 0 || call.top(call.nodes[index].next) != '=') return;
  const Code v = call.top(index);
  if (!(v >= 'a' && v <= 'z') || v == c || rankOf(s, v, kCloseRank) < 1) return;
  decide(call, q, v, {c});
}

// A times sign is written about the middle of the line's full-height symbols, floating above the
// line, where the letter x sits on it (in the template ink the sign's foot stays above the line by
// 0.08 to 0.17 of its height). Where a neighbour is of a kind the times rules above do not weigh (a
// sign such as %, @, ?, a quantifier, a radical, a fraction), a two-stroke x with the times sign
// listed and no script, between two operands of its chain, whose foot stays above the middle bottom
// of the chain's other symbols on the line by more than a twelfth of its own height is the times
// sign; the letters leave its list. Where both neighbours are letters, digits or brackets the times
// rules above decide.
bool timesAboveTheLine(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  const HMC_SEG_SYMBOL& s = call.symbol(q);
  if (strokeCount(s) != 2 || !bare(call, q) || k == 0 || call.nodes[q].next < 0 ||
      rankOf(s, kTimes, HMC_SEG_CANDIDATES) < 0)
    return false;
  const Code pc = call.top(chain.nodes[k - 1]), xc = call.top(call.nodes[q].next);
  const bool pRuled = isLetter(pc) || pc == ')' || isDigit(pc);
  const bool xRuled = isLetter(xc) || xc == '(' || isDigit(xc);
  if (pRuled && xRuled) return false;
  // A product has an operand on each side: not an operator, relation, arrow or set sign (a fraction
  // bar stands for its fraction), not the angle sign that names the points after it, nor a bracket
  // that opens on its left or closes on its right.
  for (const bool left : {true, false}) {
    const int i = left ? chain.nodes[k - 1] : call.nodes[q].next;
    const Code c = call.top(i);
    if (c == '-' && call.nodes[i].lower >= 0) continue;
    if ((isOperator(c) && c != '%') || isSetSign(c) || (c >= 0x2190 && c <= 0x21FF) || oneOf(c, {',', '*', kRing, kBullet, kAngle}) ||
        oneOf(c, {kProportional, 0x223D, 0x2243, kApprox, 0x224C, 0x2252, 0x2261, 0x2262, 0x226A, 0x226B}) ||
        (left ? oneOf(c, {'(', '[', '{'}) : oneOf(c, {')', ']', '}'})))
      return false;
  }
  const ChainMeasure m = measureChain(call, chain, k);
  const HMC_RECT& r = call.boxes[q];
  if (m.line < 0 || !(12 * (m.line - r.bottom) > height(r))) return false;
  decide(call, q, kTimes, {'x', 'X'});
  return true;
}

// The letter x keeps its look-alikes among its candidates only where their own shape or place could
// say so: chi where the symbol descends below the line, the times sign where a product can stand
// (no script, and on either side a symbol a product has there). Otherwise they go, so that no later
// reading of the list turns the x into one of them.
void xLookAlikes(Call& call, const Chain& chain, int k) {
  const int q = chain.nodes[k];
  HMC_SEG_SYMBOL& s = call.symbol(q);
  if (!(s.codes[0] == 'x' || s.codes[0] == 'X') || s.firstStroke < 0) return;
  if (chiBelowTheChainLine(call, chain, k)) return;
  if (timesAboveTheLine(call, chain, k)) return;
  if (!descends(call, chain, k))
    while (rankOf(s, kChi, HMC_SEG_CANDIDATES) > 0) hmcDelete(kChi, &s);
  if (rankOf(s, kTimes, HMC_SEG_CANDIDATES) > 0) {
    const int p = k > 0 ? chain.nodes[k - 1] : -1, x = call.nodes[q].next;
    const bool product = bare(call, q) && p >= 0 && x >= 0 && productNeighbour(call, p, true) &&
                         productNeighbour(call, x, false);
    while (!product && rankOf(s, kTimes, HMC_SEG_CANDIDATES) > 0) hmcDelete(kTimes, &s);
  }
}

void sizePass(Call& call, Chain& chain) {
  const Stats st = chainStats(call, chain);
  int aHeight = 0;
  for (int k = 0; k < chain.count && aHeight == 0; ++k)
    if (call.top(chain.nodes[k]) == 'a') aHeight = height(call.boxes[chain.nodes[k]]);
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    const Code c = s.codes[0];
    const int h = height(call.boxes[q]);
    const Code prev = k > 0 ? call.top(chain.nodes[k - 1]) : 0;
    const int next = call.nodes[q].next;
    const Code nextCode = next >= 0 ? call.top(next) : 0;
    if (c == 'c' && st.ab > 0 && 1.5 * h > Stats::mean(st.abHeight, st.ab) && prev != 'a' && prev != 'b' &&
        nextCode != 'd' && nextCode != 'a') {
      call.promote(q, 'C');
    } else if (c == 'x' && st.dep > 0 && 1.2 * h > Stats::mean(st.depHeight, st.dep) && hasCandidate(s, 'X', 1, 2)) {
      call.promote(q, 'X');
    } else if (c == 'C' && aHeight > 0 && h < 1.2 * aHeight && bare(call, q)) {
      call.promote(q, 'c');
    } else if (c == kProduct && candidate(s, 1) == kPi && strokeCount(s) <= 3 && h < 1.5 * call.H && bare(call, q)) {
      call.promote(q, kPi);
    } else if (c == kTau && candidate(s, 1) == 'T' && st.capitals > 0) {
      call.promote(q, 'T');
    } else if (chain.count == 2 && c == '|' && hasCandidate(s, '1', 1, 2)) {
      call.promote(q, '1');
    } else if (smallOrCapital(call, chain, k)) {
    } else if (k > 0 && afterIntegral(call, chain, k)) {
      // A d written taller than its neighbour, or an x, in the variable of an integral.
      const HMC_RECT& before = call.boxes[chain.nodes[k - 1]];
      if (c != 'd' && rankOf(s, 'd', HMC_SEG_CANDIDATES) > 0 && 4 * (before.top - call.boxes[q].top) >= h)
        call.promote(q, 'd');
      else if (c == 'X' && rankOf(s, 'x', 2) > 0)
        call.promote(q, 'x');
      else
        caseFromHeight(call, chain, k);
    } else {
      caseFromHeight(call, chain, k);
    }
    addedSizeRules(call, chain, k);
  }
}

}  // namespace letters
}  // namespace hmc_refine
