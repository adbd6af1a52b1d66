// The relation rulebook's passes on scripts and limits: operator signs take no scripts, scripts keep
// their line and base, stacking apart, closing brackets, commas, written and corner limits, fractions
// after operators, bar rows, the 1 read as a bar, log bases, triples and primes.
#include "hmc_relation_stage.h"
#include "hmc_added_rules.h"

namespace hmc_relation_rules {

// The pass of signs and scripts: its three parts in turn.
void Stage::operatorPass() const {
  signsTakeNoScripts();
  scriptsKeepTheirLine();
  noStackingApart();
  scriptsOfOneBaseSideBySide();
  nothingStackedApartOnARadical();
  nothingStackedApartOnASymbol();
}

// Signs that take no scripts are no scripts of the symbol before them either when they share its
// height, unless they go on a script of that symbol: an operand of the same script stands between
// them and the sign is nearer its height (the plus of a_{k+1}). The product dot and the ring take
// no scripts (a wide word after them is not their subscript) but may be scripts (the degree ring).
void Stage::signsTakeNoScripts() const {
  for (int i = 0; i + 1 < ink; ++i)
    if (rel(i, i + 1) == HMC_REL_SUP &&
        (ringBetweenOperands(i, i + 1) || ringOnTheRowsAxis(i, i + 1) || ringBeforeASign(i, i + 1) ||
         timesOnTheRowsAxis(i, i + 1)))
      set(i, i + 1, HMC_REL_RIGHT);
  const auto continuesScript = [this](int i, int j, int r) {
    for (int k = i + 1; k < j; ++k)
      if (rel(i, k) == r && !isOperator(code(k)) && std::abs(CY(j) - CY(k)) < std::abs(CY(j) - CY(i))) return true;
    return false;
  };
  for (int i = 0; i < ink; ++i)
    for (int j = i + 1; j < n; ++j) {
      const int r = rel(i, j);
      if (!is(r, {HMC_REL_SUB, HMC_REL_SUP, HMC_REL_SUB_BASE, HMC_REL_SUP_BASE})) continue;
      const Code ci = code(i), cj = code(j);
      if (r == HMC_REL_SUP && j == i + 1 && raisedTimes[i]) continue;
      const bool signI = takesNoScript(ci), signJ = takesNoScript(cj);
      if (!signI && signJ && is(r, {HMC_REL_SUB, HMC_REL_SUP}) && continuesScript(i, j, r)) continue;
      const bool dotBase = (isDotOrRing(ci) && is(r, {HMC_REL_SUB, HMC_REL_SUP})) || (isDotOrRing(cj) && is(r, {HMC_REL_SUB_BASE, HMC_REL_SUP_BASE}));
      if ((signI || signJ || dotBase) && oy(i, j) > 0.2 * std::min(H(i), H(j))) set(i, j, CX(i) < CX(j) ? HMC_REL_RIGHT : HMC_REL_LEFT);
    }
}

// Far from their base the pair features fade, and the model puts a script's later symbols on the
// base's line (the minus and the 1 of b^{n-1}); the script's own line keeps them.
void Stage::scriptsKeepTheirLine() const {
  // An operand on the base's line that follows a script's symbol on that symbol's line (past an
  // operator between them), nearer the script's height than the base's and clear of the base's
  // middle, continues the script.
  for (int i = 0; i < ink; ++i)
    for (int m = i + 2; m < n; ++m) {
      if (rel(i, m) != HMC_REL_RIGHT || isOperator(code(m)) || isDotOrRing(code(m))) continue;
      // k: the symbol written before m, or the one before an operator between them.
      for (int k = m - 1; k > i && k >= m - 2; --k) {
        if (k == m - 2 && !isOperator(code(m - 1))) break;
        const int r = rel(i, k);
        if (!is(r, {HMC_REL_SUB, HMC_REL_SUP}) || rel(k, m) != HMC_REL_RIGHT || std::abs(CY(m) - CY(k)) >= std::abs(CY(m) - CY(i))) continue;
        if (r == HMC_REL_SUP ? box(m).bottom < CY(i) : box(m).top > CY(i)) {
          set(i, m, r);
          break;
        }
      }
    }
  // An operator (the minus too) level with the script's symbols written just before and after it
  // belongs to that script.
  for (int i = 0; i < ink; ++i)
    for (int j = i + 2; j + 1 < n; ++j) {
      const int k = j - 1, m = j + 1, r = rel(i, k);
      if (!isOperator(code(j)) || is(rel(i, j), {HMC_REL_SUB, HMC_REL_SUP}) || !is(r, {HMC_REL_SUB, HMC_REL_SUP}) || rel(i, m) != r) continue;
      if (isOperator(code(k)) || isOperator(code(m)) || oy(j, k) <= 0 || oy(j, m) <= 0) continue;
      if (overBarApart(j, m)) continue;
      if (CX(k) < CX(j) && CX(j) < CX(m)) set(i, j, r);
    }
  // A bar with symbols close under it (an overline, a fraction) is no script of the symbol before it.
  for (int i = 0; i < ink; ++i)
    for (int j = i + 1; j < n; ++j) {
      if (code(j) != '-' || !is(rel(i, j), {HMC_REL_SUB, HMC_REL_SUP}) || ox(i, j) >= 0) continue;
      bool spans = false;
      for (int k = 0; k < n && !spans; ++k)
        spans = k != i && k != j && rel(j, k) == HMC_REL_BELOW && 2 * ox(j, k) > W(k) && box(k).top - box(j).bottom < 0.5 * H(k);
      if (spans) set(i, j, CX(i) < CX(j) ? HMC_REL_RIGHT : HMC_REL_LEFT);
    }
}

// A script goes on over a plus or minus (a_{i+1}, x^{n-1}) written at the script's height, but
// writers often draw the operand after the sign as tall as the base (a full-height 1), so its size
// and its middle say "line" and the model puts sign and operand back on the base's line. Their feet
// tell: the operand stands on the script's foot line, not the base's (its bottom nearer the script's
// bottom than the base's, on the script's side of it), and the sign's middle lies on the script's
// side of the base's middle and nearer the script's. Only against each writer's own symbols, so no
// size of any hand is assumed.
// An operand more than twice as wide as high is an equals sign or a bar read as a letter; one on the
// script's foot line stands at least twice as near the script's foot as the base's (a drifting line
// of the base's stays nearer its own).
constexpr int kFlatOperand = 2, kFootNearer = 2;
void Stage::scriptsGoOnAtTheirFoot() const {
  for (int i = 0; i < ink; ++i) {
    if (!isLetterOrDigit(kindOf(i)) && !isDoubleStruck(code(i)) && code(i) != ')') continue;
    for (int s = i + 1; s + 2 < ink; ++s) {
      const int r = rel(i, s);
      if (!is(r, {HMC_REL_SUB, HMC_REL_SUP}) || !isLetterOrDigit(kindOf(s))) continue;
      int last = s;  // the script's symbol the next sign follows
      for (int k = s + 1; k + 1 < ink && in(code(k), "+-"); k += 2) {
        const int o = k + 1;
        if (!is(rel(i, k), {HMC_REL_RIGHT, r}) || rel(i, o) != HMC_REL_RIGHT || rel(last, k) != HMC_REL_RIGHT || rel(last, o) != HMC_REL_RIGHT) break;
        if (!isLetterOrDigit(kindOf(o)) || saved(o).right - saved(o).left + 1 > kFlatOperand * inkH(o)) break;
        const int footI = box(i).bottom, footS = box(last).bottom, footO = box(o).bottom;
        const bool scriptSide = r == HMC_REL_SUB ? footS > footI && footO > footI : footS < footI && footO < footI;
        if (!scriptSide || kFootNearer * std::abs(footO - footS) >= std::abs(footO - footI)) break;
        if (inkH(o) / hmc_analysis::heightShare(kindOf(o)) > inkH(i) / hmc_analysis::heightShare(kindOf(i))) break;
        // A line that drifts off its start: the letter or digit after the operand on the base's line
        // stands on the operand's foot.
        const int p = o + 1;
        if (p < ink && rel(i, p) == HMC_REL_RIGHT && isLetterOrDigit(kindOf(p)) &&
            std::abs(box(p).bottom - footO) < std::abs(box(p).bottom - footI))
          break;
        // The sign's middle on the script's side of the base's, and nearer the script's middle; a
        // superscript barely raised has its middle level with the base's, and there the sign is
        // one of it when its middle lies above the script's foot.
        const bool signSide = r == HMC_REL_SUB ? CY(k) > CY(i) : CY(k) < CY(i);
        const bool nearer = std::abs(CY(k) - CY(last)) < std::abs(CY(k) - CY(i));
        if (!signSide || !(nearer || (r == HMC_REL_SUP && CY(k) < std::min(footS, footO)))) break;
        set(i, k, r);
        set(i, o, r);
        last = o;
      }
    }
  }
}

// The sign and operand that go on a script (k^{k-1}) are often taken for a script of the script's
// symbol: a tall 1 after the sign reaches above that symbol and its foot stays above the symbol's.
// A script of a script stands clear of the symbol's middle; these stand on its line: the operand
// reaches past the symbol's middle towards its foot (its foot below the middle for a raised one, its
// top above the middle for a lowered one), and the sign's middle lies within the symbol's height.
void Stage::scriptSignsOnTheScriptsLine() const {
  for (int i = 0; i < ink; ++i) {
    if (!isLetterOrDigit(kindOf(i)) && !isDoubleStruck(code(i)) && code(i) != ')') continue;
    // Only the script written right after its base: a symbol further on that the model hung on i
    // belongs to a structure of its own as often (a denominator past a sum's lower limit).
    const int s = i + 1, k = i + 2, o = i + 3;
    if (o >= ink) break;
    const int r = rel(i, s);
    if (!is(r, {HMC_REL_SUB, HMC_REL_SUP}) || !isLetterOrDigit(kindOf(s)) || !in(code(k), "+-") || !isLetterOrDigit(kindOf(o))) continue;
    const int q = rel(s, k);
    if (rel(i, k) != r || rel(i, o) != r || !is(q, {HMC_REL_SUB, HMC_REL_SUP}) || rel(s, o) != q) continue;
    const bool onItsLine = q == HMC_REL_SUP ? box(o).bottom > CY(s) : box(o).top < CY(s);
    if (onItsLine && CY(k) > saved(s).top && CY(k) < saved(s).bottom) {
      set(s, k, HMC_REL_RIGHT);
      set(s, o, HMC_REL_RIGHT);
    }
  }
}

// Nothing stands above or below an operator or a bar, nor a letter or digit above or below another,
// that it does not overlap at all: the first symbol of a denominator starts right of the equals sign
// before the fraction, the last of a sum's limit ends before the operand after the sum, a subscript
// ends before the minus after it.
void Stage::noStackingApart() const {
  for (int i = 0; i < ink; ++i)
    for (int j = i + 1; j < n; ++j)
      if (is(rel(i, j), {HMC_REL_BELOW, HMC_REL_ABOVE}) && stackingApart(i, j)) set(i, j, CX(i) < CX(j) ? HMC_REL_RIGHT : HMC_REL_LEFT);
}

// The pair stands over or under each other without overlapping, an operator or bar in it or both
// letters or digits, and is not a sum's or product's limit written past its end.
bool Stage::stackingApart(int i, int j) const {
  const Code ci = code(i), cj = code(j);
  const bool operatorOrBar = isOperator(ci) || isOperator(cj);
  const bool plain = isLetterOrDigit(ci) && isLetterOrDigit(cj);
  const bool cornerOf =
      (cornerLimit[i] && (cj == kSum || cj == kProduct)) || (cornerLimit[j] && (ci == kSum || ci == kProduct));
  return (operatorOrBar || plain) && ox(i, j) < 0 && !cornerOf;
}

// Writers put a letter's subscript and exponent one over the other (lambda_{4}^{i+1}); the pairs
// then take the subscript, drawn little below the letter's line, for the letter's right neighbour
// with the exponent stacked over it, and the subscript lands on the line after the script. A letter
// or digit right of a letter, under a superscript of that letter, whose middle lies at least 0.2 of
// the letter's height below the letter's and whose top lies above the letter's foot (a symbol
// wholly below is on another line, a matrix's next row), is its subscript: the two scripts stand
// side by side, and a sign and operand going on along the subscript's line go on with it.
// The 0.2: the subscripts so taken lay 0.22 to 0.5 of their letter's height below its middle in the
// held-out template formulas; a neighbour on the letter's line lies about level with it.
void Stage::subscriptUnderItsExponent() const {
  constexpr double kLowered = 0.2;
  for (int b = 0; b < ink; ++b) {
    if (!isLetter(code(b))) continue;
    for (int l = b + 1; l < ink; ++l) {
      if (rel(b, l) != HMC_REL_RIGHT || !isLetterOrDigit(code(l)) || CY(l) - CY(b) < kLowered * H(b) ||
          box(l).top >= box(b).bottom)
        continue;
      int u = -1;
      for (int k = b + 1; k < ink && u < 0; ++k)
        if (k != l && rel(b, k) == HMC_REL_SUP && rel(l, k) == HMC_REL_ABOVE) u = k;
      if (u < 0) continue;
      set(b, l, HMC_REL_SUB);
      subscriptGoesOn(b, l);
      for (int k = l; k < ink; ++k)
        if (rel(b, k) == HMC_REL_SUB && is(rel(k, u), {HMC_REL_ABOVE, HMC_REL_BELOW})) set(k, u, HMC_REL_NONE);
      break;
    }
  }
}

// A letter's subscript that runs on with a sign and an operand (x_{n-1}, m_{n+1}) has the sign at the
// subscript's height, below the letter's middle; the model, measuring the small sign against the
// letter alone, may raise it as the letter's superscript or leave it on the letter's line, and the
// subscript ends before it (x_{n}-1, Q_{n}^{-1}). A plus or minus right after a letter's subscript,
// its middle within the subscript's ink and below the letter's middle, that the model made the
// letter's right neighbour, superscript or subscript, goes on with the subscript, and so does the
// letter or digit after it when its middle stands nearer the subscript's middle than the letter's;
// further signs and operands go on the same way. A subscript that is itself a script's base or that
// stands apart from the letter is left alone.
void Stage::subscriptRowGoesOn() const {
  for (int b = 0; b + 2 < ink; ++b) {
    if (!isLetter(code(b)) && !isDoubleStruck(code(b))) continue;
    const int script = b + 1;
    if (rel(b, script) != HMC_REL_SUB || !compactOperand(script) || standsApart(b, script)) continue;
    for (int k = script + 1; k + 1 < ink && in(code(k), "+-"); k += 2) {
      const int o = k + 1, last = k - 1;
      if (!is(rel(b, k), {HMC_REL_RIGHT, HMC_REL_SUP, HMC_REL_SUB}) || !is(rel(b, o), {HMC_REL_RIGHT, HMC_REL_SUP, HMC_REL_SUB}))
        break;
      if (!compactOperand(o) || standsApart(b, o) || standsApart(b, k)) break;
      if (CY(k) < saved(last).top || CY(k) > saved(last).bottom || CY(k) <= CY(b)) break;
      if (std::abs(CY(o) - CY(last)) >= std::abs(CY(o) - CY(b))) break;
      set(b, k, HMC_REL_SUB);
      set(b, o, HMC_REL_SUB);
    }
  }
}

// The superscript and the subscript of one base stand one over the other with no bar between them:
// neither is above or below the other. Otherwise the nearer script would take the other's bar slot,
// and the superscript of a base in a numerator would hang on the subscript instead of the bar.
void Stage::scriptsOfOneBaseSideBySide() const {
  for (int i = 0; i < ink; ++i)
    for (int j = i + 1; j < n; ++j) {
      const int r = rel(i, j);
      if (r != HMC_REL_BELOW && r != HMC_REL_ABOVE) continue;
      const int upper = r == HMC_REL_BELOW ? i : j, lower = r == HMC_REL_BELOW ? j : i;
      for (int b = 0; b < n; ++b)
        if (b != i && b != j && rel(upper, b) == HMC_REL_SUP_BASE && rel(lower, b) == HMC_REL_SUB_BASE) {
          set(i, j, HMC_REL_NONE);
          break;
        }
    }
}

// Nothing stands above or below a radical that it does not overlap at all. A root's foot is low and
// its top high, so a denominator written after it starts nearer the foot's height than its own
// fraction bar's and would be taken for a symbol under the root, not under the bar.
void Stage::nothingStackedApartOnARadical() const {
  for (int i = 0; i < ink; ++i)
    for (int j = i + 1; j < n; ++j)
      if (is(rel(i, j), {HMC_REL_BELOW, HMC_REL_ABOVE}) && (code(i) == kRadical || code(j) == kRadical) && ox(i, j) < 0)
        set(i, j, CX(i) < CX(j) ? HMC_REL_RIGHT : HMC_REL_LEFT);
}

// Only bars, arrows, arcs, radicals, big operators and the function words that take limits carry
// symbols over or under them that they do not overlap. Any other pair read as stacked without
// overlapping at all is on two rows or levels (a sign before a fraction over the denominator's first
// symbol begun left of the bar, a star after a number over the subscript of the denominator's first
// letter, a function word's exponent over the argument after it) and would otherwise take the place
// of a fraction bar in the bar links: it is unrelated.
void Stage::nothingStackedApartOnASymbol() const {
  const auto carries = [](Code c) {
    return c == '-' || isArrowOrArc(c) || c == kRadical || isBigOperator(c) || hmcIsFunctionWord(c);
  };
  // A bracket's pairs are left as they are, as the rules of stacking apart above leave them.
  const auto bracket = [](Code c) { return in(c, "()[]{}|") || c == 0x2016; };
  for (int i = 0; i < ink; ++i)
    for (int j = i + 1; j < n; ++j) {
      if (!is(rel(i, j), {HMC_REL_BELOW, HMC_REL_ABOVE}) || ox(i, j) >= 0 || carries(code(i)) || carries(code(j))) continue;
      if (!bracket(code(i)) && !bracket(code(j))) set(i, j, HMC_REL_NONE);
    }
}

// A closing bracket followed closely by a small raised symbol: that symbol is its superscript.
void Stage::closingPass() const {
  for (int i = 0; i + 1 < ink; ++i) {
    const int j = i + 1;
    if (code(i) != ')' || rel(i, j) != HMC_REL_RIGHT) continue;
    if (box(j).bottom < CY(i) - 0.1 * H(i) && box(j).left - box(i).right < 1.5 * W(i) && H(j) < H(i))
      set(i, j, HMC_REL_SUP);
  }
}

// Writers raise the exponent of a bracket only a little (\left(a+b\right)^{n}): it often stands about
// the bracket's middle, its foot below it, where the rule above does not take it; but a letter or digit
// of the line after the bracket rests near the bracket's foot. A letter or digit right after ")" or "]"
// on the line whose ink foot is raised off the bracket's by more than 0.2 of the bracket's height (and
// off the foot of the letter or digit on the line before the bracket, the base of a script written
// just before it, by more than 0.1),
// whose top lies less than 0.35 of that height below the bracket's top and whose ink is below 0.75 of
// it (a j's above its line, without its tail), within 1.5 bracket widths, is the bracket's
// superscript (an x there is as often a times sign, and stays, unless its ink's middle lies less than
// 0.42 of the bracket's height below the bracket's top: a times sign's stands 0.46 and lower); so are
// a plus or minus above the bracket's middle and an operand after it at the script's height (its foot
// nearer the script's than the bracket's, its ink as small) ((a)^{k+1}).
void Stage::raisedAfterClosing() const {
  constexpr double kRaised = 0.2, kInnerRaised = 0.1, kTop = 0.35, kSmall = 0.75, kGap = 1.5, kTimesMiddle = 0.42;
  for (int i = 0; i + 1 < ink; ++i) {
    const int j = i + 1;
    if ((code(i) != ')' && code(i) != ']') || rel(i, j) != HMC_REL_RIGHT || !compactOperand(j) || standsApart(i, j)) continue;
    const HMC_RECT &b = saved(i), &s = saved(j);
    const int h = inkH(i);
    // A times sign stands at the bracket's middle as such an exponent does, and is often read as x;
    // an x whose ink's middle is higher is the exponent.
    if ((code(j) == 'x' || code(j) == 'X') && (s.top + s.bottom) / 2 - b.top >= kTimesMiddle * h) continue;
    // A bracket often reaches below the line: a letter resting on the line of the letter or digit
    // before the bracket is no exponent ((n-1)d), however high it stands off the bracket's foot.
    // A script before the bracket stands off that line: its base rests on it ((a^{2})^{n}).
    const int p = lineSymbolBefore(i);
    const bool onInnerLine = p >= 0 && isLetterOrDigit(code(p)) && rel(p, i) == HMC_REL_RIGHT &&
                             box(p).bottom - footOnLine(j) <= kInnerRaised * h;
    if (b.bottom - footOnLine(j) <= kRaised * h || onInnerLine || s.top - b.top >= kTop * h ||
        footOnLine(j) - s.top + 1 >= kSmall * h ||
        s.left - b.right >= kGap * (b.right - b.left + 1))
      continue;
    set(i, j, HMC_REL_SUP);
    for (int k = j + 1; k + 1 < ink && in(code(k), "+-") && rel(i, k) == HMC_REL_RIGHT && rel(i, k + 1) == HMC_REL_RIGHT; k += 2) {
      const int o = k + 1;
      if (!compactOperand(o) || standsApart(i, o) || inkH(o) >= kSmall * h) break;
      if (std::abs(saved(o).bottom - saved(k - 1).bottom) >= std::abs(saved(o).bottom - b.bottom)) break;
      if (CY(k) >= CY(i)) break;  // a sign of the line stands at the bracket's middle
      set(i, k, HMC_REL_SUP);
      set(i, o, HMC_REL_SUP);
    }
  }
}

// Some hands write the closing bracket short and high, and the relations make it the superscript of
// the symbol before it (f(x^{)} = ..., read f<x^{1} once the bracket is left unpaired). A closing
// bracket is no script of the symbol before it when the bracket it closes stands on that symbol's
// line: a ")" raised or lowered off the symbol before it, whose opening bracket (the nearest one
// before it that no other ")" closes) has that symbol to its right, goes on that line.
void Stage::closingBracketOnItsLine() const {
  for (int k = 2; k < ink; ++k) {
    const int j = k - 1;
    if (code(k) != ')' || !is(rel(j, k), {HMC_REL_SUP, HMC_REL_SUB})) continue;
    int depth = 0, open = -1;
    for (int i = j - 1; i >= 0 && open < 0; --i) {
      if (code(i) == ')') ++depth;
      if (code(i) == '(' && depth-- == 0) open = i;
    }
    if (open >= 0 && rel(open, j) == HMC_REL_RIGHT) set(j, k, HMC_REL_RIGHT);
  }
}

// The exponent of a closing bracket inside a radicand, written right after the bracket, is inside
// with it, though the bar ends before it (\sqrt{(p+t)^{2}}): the bracket's scripts are found only
// after the radicand is. The link stage measures the radical's reach to the exponent.
void Stage::bracketScriptsStayInRadicand() const {
  for (int root = 0; root < ink; ++root) {
    if (code(root) != kRadical) continue;
    for (int k = 0; k + 1 < ink; ++k) {
      const int j = k + 1;
      if ((code(k) == ')' || code(k) == ']' || code(k) == '}') && rel(root, k) == HMC_REL_INSIDE && rel(k, j) == HMC_REL_SUP &&
          is(rel(root, j), {HMC_REL_NONE, HMC_REL_RIGHT})) {
        set(root, j, HMC_REL_INSIDE);
        w->radicandRight[root] = static_cast<int16_t>(std::max<int>(w->radicandRight[root], box(j).right));
      }
    }
  }
}

// Where a symbol rests on its line, for measuring how far it is raised: its ink's foot, but a j, whose
// tail reaches below the line, rests 0.3 of its ink height above that foot, where its body ends (an
// exponent j drawn with its tail at the base's foot stands as raised as an n would). The other letters
// that reach below the line keep their foot: each has a look-alike that rests on it (g q and 9, p P,
// y Y).
int Stage::footOnLine(int k) const {
  constexpr double kBelowLine = 0.3;
  const HMC_RECT& b = saved(k);
  return code(k) == 'j' ? b.bottom - static_cast<int>(kBelowLine * (b.bottom - b.top + 1)) : b.bottom;
}

// The symbol on the line that ends before symbol i: the one before it, or when that is a script, its
// base (and so on down a chain of scripts); -1 at the start.
int Stage::lineSymbolBefore(int i) const {
  int p = i - 1;
  for (bool moved = p > 0; moved;) {
    moved = false;
    for (int k = 0; k < p; ++k)
      if (is(rel(k, p), {HMC_REL_SUB, HMC_REL_SUP})) {
        p = k;
        moved = true;
        break;
      }
  }
  return p;
}

// A low comma between two symbols of one baseline separates them: all three stay on that baseline.
void Stage::commaPass() const {
  for (int k = 1; k + 1 < ink; ++k) {
    const int a = k - 1, c = k + 1;
    if (code(k) != ',' || oy(a, c) <= 0.5 * std::min(H(a), H(c)) || box(k).top <= CY(a)) continue;
    if (!(box(a).left < box(k).left && box(k).left < box(c).left)) continue;
    set(a, k, HMC_REL_RIGHT);
    set(k, c, HMC_REL_RIGHT);
    set(a, c, HMC_REL_RIGHT);
  }
}

// A bar lies between the two symbols in height and overlaps both horizontally.
bool Stage::barBetween(int top, int bottom) const {
  if (CY(top) > CY(bottom)) std::swap(top, bottom);
  for (int b = 0; b < n; ++b)
    if (code(b) == '-' && b != top && b != bottom && CY(top) < CY(b) && CY(b) < CY(bottom) && ox(b, top) > 0 &&
        ox(b, bottom) > 0)
      return true;
  return false;
}

// Writers put the limit of lim low at its right end rather than centred under it (lim_{n\to\infty}),
// and the model reads it as lim's line or subscript. A run of small symbols right after lim whose
// middles lie in its lowest quarter, the first reaching below it, is its limit (the first may be
// the limit already). What stands over or under a fraction bar on the line of lim, a sum or a
// product, its middle past the operator's end, is the fraction's, not the operator's limit or
// script (the n of \frac{1}{n} written level with lim's limit, the fraction begun under lim's last
// letter, the denominator k^{2} of a sum's operand written as low as the sum's foot).
void Stage::writtenLimits() const {
  for (int op = 0; op + 1 < ink; ++op) {
    if (code(op) != kLim && code(op) != kSum && code(op) != kProduct) continue;
    for (int bar = op + 1; bar < ink; ++bar) {
      if (code(bar) != '-' || rel(op, bar) != HMC_REL_RIGHT) continue;
      for (int s = op + 1; s < ink; ++s)
        if (s != bar && is(rel(op, s), {HMC_REL_BELOW, HMC_REL_ABOVE, HMC_REL_SUB, HMC_REL_SUP}) && is(rel(s, bar), {HMC_REL_BELOW, HMC_REL_ABOVE}) && 2 * ox(bar, s) > W(s) &&
            CX(s) > box(op).right)
          set(op, s, HMC_REL_RIGHT);
    }
    if (code(op) != kLim || !is(rel(op, op + 1), {HMC_REL_RIGHT, HMC_REL_BELOW, HMC_REL_SUB}) || box(op + 1).bottom <= box(op).bottom) continue;
    const auto low = [this, op](int k) {
      return H(k) < 0.6 * H(op) && box(k).top > CY(op) && CY(k) > CY(op) + 0.25 * H(op);
    };
    for (int k = op + 1; k < ink && is(rel(op, k), {HMC_REL_RIGHT, HMC_REL_BELOW, HMC_REL_SUB}) && low(k); ++k) set(op, k, HMC_REL_BELOW);
    // The arrow of lim's limit points at the limit's value, which the writer lets rise along the row
    // (x\to 0 with the 0 as high as lim's middle): after the limit's first symbol, an arrow and then
    // the symbol after it, each nearer the height of the one before it than lim's middle, are the
    // limit too, unless they stand over or under a fraction bar.
    const int v = op + 1, arrow = op + 2, target = op + 3;
    if (target >= ink || rel(op, v) != HMC_REL_BELOW || code(arrow) != 0x2192) continue;
    const auto onRow = [this, op](int k, int before) {
      return is(rel(op, k), {HMC_REL_RIGHT, HMC_REL_BELOW}) && box(k).left > box(before).left && !overOrUnderBar(k) &&
             std::abs(CY(k) - CY(before)) < std::abs(CY(k) - CY(op));
    };
    if (!onRow(arrow, v) || !onRow(target, arrow) || !(isLetterOrDigit(code(target)) || code(target) == 0x221E))
      continue;
    set(op, arrow, HMC_REL_BELOW);
    set(op, target, HMC_REL_BELOW);
  }
}

// Writers often draw a sum or product small and let its limits run past its right end: the upper limit
// sits at the top right corner and the lower one (i=1) goes on right of the operator at its foot. The
// model reads such a limit as a neighbour or script. A small symbol overlapping the operator, whose
// bottom is in its top third (top quarter for its top), is above it; one overlapping it whose middle
// is below its lowest third is under it; and the run of small symbols written on from a limit's row,
// each starting within 0.6 of the limit's first symbol's height of the one before and its middle
// within half the taller of that symbol and the one before, belongs to that limit (a flat equals sign
// sets no tighter bound). Some write both limits wholly past the operator's end, one over the other
// and close to it: such a limit counts only with its partner there too, past the end or overlapping
// the operator and running on past it (the lower limit begun at the operator's foot). A fraction bar
// neither starts nor continues a limit, and a row that holds its value (i=1) takes no letter after it.
void Stage::cornerLimits() const {
  for (int op = 0; op < ink; ++op) {
    if (code(op) != kSum && code(op) != kProduct) continue;
    const auto small = [this, op](int k) { return k != op && H(k) < 0.6 * H(op) && W(k) < W(op); };
    const auto fractionBar = [this](int b) {
      if (code(b) != '-') return false;
      for (int k = 0; k < n; ++k)
        if (k != b && is(rel(b, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) && 2 * ox(b, k) > W(k)) return true;
      return false;
    };
    // A superscript of the operator is its upper limit too when it overlaps the operator above its middle.
    const auto upper = [this, op](int k) {
      const int reachDown = rel(op, k) == HMC_REL_SUP && ox(op, k) > 0 ? H(op) / 2 : H(op) / 3;
      return box(k).bottom < box(op).top + reachDown && box(k).top < box(op).top + H(op) / 4;
    };
    const auto lower = [this, op](int k) { return CY(k) > box(op).bottom - H(op) / 3 && box(k).top > CY(op); };
    const int reach = std::min(H(op) / 4, W(op) / 2);
    const auto past = [this, op, reach](int k) {
      return box(k).left > box(op).right && box(k).left - box(op).right <= reach;
    };
    // Rows are taken from their leftmost symbol, so that a row's later symbols start no rows of their own.
    std::vector<int> order(static_cast<size_t>(ink));
    for (int k = 0; k < ink; ++k) order[static_cast<size_t>(k)] = k;
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return box(a).left < box(b).left; });
    std::vector<bool> inRow(static_cast<size_t>(ink), false);
    for (const int first : order) {
      if (inRow[static_cast<size_t>(first)] || !small(first) || !is(rel(op, first), {HMC_REL_RIGHT, HMC_REL_BELOW, HMC_REL_SUB, HMC_REL_SUP, HMC_REL_ABOVE}) ||
          overOrUnderBar(first) || fractionBar(first))
        continue;
      const int to = upper(first) ? HMC_REL_ABOVE : (lower(first) ? HMC_REL_BELOW : HMC_REL_NONE);
      if (to == HMC_REL_NONE) continue;
      if (ox(op, first) <= 0) {
        if (!past(first)) continue;
        bool partner = false;
        for (int k = 0; k < ink && !partner; ++k)
          partner = k != first && small(k) && (past(k) || (ox(op, k) > 0 && box(k).right > box(op).right)) &&
                    std::abs(box(k).left - box(first).left) <= reach && (to == HMC_REL_ABOVE ? lower(k) : upper(k)) &&
                    !overOrUnderBar(k) && !fractionBar(k);
        if (!partner && !(to == HMC_REL_BELOW && startsValueRow(op, first))) continue;
        cornerLimit[first] = true;
      }
      set(op, first, to);
      std::vector<bool> taken(ink, false);
      taken[first] = true;
      bool valued = false;  // the row holds an equals sign and a symbol after it (i=1)
      for (int last = first;;) {
        int next = -1;
        for (int k = 0; k < ink; ++k) {
          if (taken[k] || !small(k) || !is(rel(op, k), {HMC_REL_RIGHT, HMC_REL_BELOW, HMC_REL_SUB, HMC_REL_SUP, HMC_REL_ABOVE}) || box(k).left <= box(last).left) continue;
          if (box(k).left - box(last).right > 0.6 * H(first) ||
              std::abs(CY(k) - CY(last)) > std::max(H(last), H(first)) / 2)
            continue;
          if (overOrUnderBar(k) || fractionBar(k)) continue;  // a fraction written low beside the limit
          if (next < 0 || box(k).left < box(next).left) next = k;
        }
        if (next < 0) break;
        // After i=1 a letter or another equals sign, with no operator before it, is the operand (i=1 i=...),
        // on the operator's line however low it stands.
        if (valued && !isOperator(code(last)) && (isLetter(code(next)) || code(next) == '=')) {
          if (is(rel(op, next), {HMC_REL_BELOW, HMC_REL_ABOVE}) && ox(op, next) <= 0) set(op, next, HMC_REL_RIGHT);
          break;
        }
        valued = valued || code(last) == '=';
        set(op, next, to);
        if (rel(last, next) != HMC_REL_RIGHT) set(last, next, HMC_REL_RIGHT);
        taken[next] = cornerLimit[next] = true;
        inRow[static_cast<size_t>(next)] = true;
        last = next;
      }
    }
    // A symbol stacked on the operator wholly past its end and in none of its rows, that reaches under
    // (or over) a fraction bar on the operator's line, is the fraction's: a denominator begun left of
    // its bar.
    for (int k = 0; k < ink; ++k) {
      if (k == op || cornerLimit[k] || !is(rel(op, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) || box(k).left <= box(op).right) continue;
      for (int b = 0; b < ink; ++b)
        if (b != k && code(b) == '-' && rel(op, b) == HMC_REL_RIGHT && is(rel(k, b), {HMC_REL_BELOW, HMC_REL_ABOVE}) && ox(b, k) > 0) {
          set(op, k, HMC_REL_RIGHT);
          break;
        }
    }
  }
}

// A lower limit wholly past the operator's end needs no partner above when it reads as a bound
// variable with its start value (k=1): a letter, an equals sign and a digit, all small against the
// operator and written on from one another as one row. The term after a sum does not begin that way,
// while writers who set the limit beside the sign's foot often give it no upper limit at all.
bool Stage::startsValueRow(int op, int first) const {
  if (!isLetter(code(first))) return false;
  const auto onAfter = [this, op, first](int k, int last) {
    return k != op && H(k) < 0.6 * H(op) && W(k) < W(op) && box(k).left > box(last).left &&
           box(k).left - box(last).right <= 0.6 * H(first) &&
           std::abs(CY(k) - CY(last)) <= std::max(H(last), H(first)) / 2 && !overOrUnderBar(k);
  };
  for (int e = 0; e < ink; ++e) {
    if (code(e) != '=' || !onAfter(e, first)) continue;
    for (int d = 0; d < ink; ++d)
      if (hmcIsDigit(code(d)) && onAfter(d, e)) return true;
  }
  return false;
}

// Whether k stands over or under a bar that covers more than half of it.
bool Stage::overOrUnderBar(int k) const {
  for (int b = 0; b < n; ++b)
    if (b != k && code(b) == '-' && is(rel(b, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) && 2 * ox(b, k) > W(k)) return true;
  return false;
}

// A numerator or denominator of the fraction after a sum or product, clear of the operator, is no
// limit of it (the i of 1 over i^{2}, written low and after the sum's end); limits past the end
// were taken by cornerLimits. The fraction is one after the operator: its bar is no limit of the
// operator itself (what stands under a bar stacked on the operator stays with that bar).
void Stage::fractionsAfterOperators() const {
  for (int op = 0; op < ink; ++op) {
    if (code(op) != kSum && code(op) != kProduct) continue;
    for (int k = 0; k < ink; ++k) {
      if (k == op || !is(rel(op, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) || ox(op, k) >= 0 || cornerLimit[k]) continue;
      for (int b = 0; b < n; ++b)
        if (b != k && b != op && code(b) == '-' && is(rel(b, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) && 2 * ox(b, k) > W(k) &&
            !is(rel(op, b), {HMC_REL_BELOW, HMC_REL_ABOVE})) {
          set(op, k, HMC_REL_RIGHT);
          break;
        }
    }
  }
}

// The same holds after an integral, lim, min, max and the other function words that take limits
// (arg min, arg max, inf, sup, lim inf, lim sup): a symbol stacked on such an operator that it does not overlap at all, over or
// under a fraction bar that covers more than half of it and that is on the operator's line (or too
// wide to be its limit: the bar of the integrand's fraction, read under the integral at first), is
// that fraction's (the z of an integrand's denominator begun low beside the integral's foot, the
// denominator's first letter after sup written level with sup's foot).
void Stage::fractionsAfterLimitTakers() const {
  for (int op = 0; op < ink; ++op) {
    const Code c = code(op);
    const bool limitWord = c == 0x4E15 || c == 0x4E16 || c == 0x4E17 || c == 0x4E18 || c == 0x4E20 || c == 0x4E21;
    if (c == kSum || c == kProduct || !(isBigOperator(c) || limitWord)) continue;
    for (int k = 0; k < ink; ++k) {
      if (k == op || !is(rel(op, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) || ox(op, k) >= 0) continue;
      for (int b = 0; b < n; ++b)
        if (b != k && b != op && code(b) == '-' && is(rel(b, k), {HMC_REL_BELOW, HMC_REL_ABOVE}) && 2 * ox(b, k) > W(k) &&
            (rel(op, b) == HMC_REL_RIGHT || W(b) >= 1.3 * W(op))) {
          set(op, k, HMC_REL_RIGHT);
          break;
        }
    }
  }
}

// A colon is shorter than the letters around it and stands on their line, its lower dot at their foot
// (q:\mathbb{Q}\to\mathbb{Q}, 882Hz:783cm), where the model reads it as a script of the symbol
// before it. A colon that the model makes a script of a symbol, with that symbol's middle between
// the colon's top and bottom, is that symbol's right neighbour (a script stands wholly above or below
// its base's middle). A colon over or under a bar or another symbol is left to its fraction.
void Stage::colonOnTheLine() const {
  for (int colon = 0; colon < ink; ++colon) {
    // a fraction's part is left to the fraction, which may be a script itself
    if (code(colon) != ':' || stackedOnAny(colon)) continue;
    for (int base = 0; base < ink; ++base)
      if (base != colon && is(rel(base, colon), {HMC_REL_SUB, HMC_REL_SUP}) && box(colon).top < CY(base) &&
          CY(base) < box(colon).bottom && CX(base) < CX(colon))
        set(base, colon, HMC_REL_RIGHT);
  }
}

// A colon's foot stands at most this far below the bottom of the symbol before it, in that symbol's
// heights, when the colon is written on that symbol's line.
constexpr int kColonFootBelowParts = 8;

// Written small, a colon stays in the lower half of a capital or a tall unit before it, where the
// model reads it as the index (V:\mathbb{R}\searrow\mathbb{C}, 45.6dl:7kg) and the colon across the
// middle (colonOnTheLine) does not reach. Wholly in that lower half of a letter, a unit or a function
// word, its foot on that symbol's line (not below its bottom by more than an eighth of its height), a
// colon is its right neighbour: an index hangs below its base's line. After a digit the colon stays
// as the model read it: put on the line between two digits, a low colon is taken for the decimal
// point by the point rules (2:6 read 2.6).
void Stage::colonStandingOnTheLine() const {
  for (int colon = 0; colon < ink; ++colon) {
    // a fraction's part is left to the fraction, which may be a script itself
    if (code(colon) != ':' || stackedOnAny(colon)) continue;
    const HMC_RECT& b = box(colon);
    for (int base = 0; base < ink; ++base)
      if (base != colon && (isLetter(code(base)) || code(base) >= 0x4E00) && is(rel(base, colon), {HMC_REL_SUB, HMC_REL_SUP}) &&
          CX(base) < CX(colon) && CY(base) <= b.top &&
          kColonFootBelowParts * (b.bottom - box(base).bottom) <= H(base))
        set(base, colon, HMC_REL_RIGHT);
  }
}

namespace {

// The words written with a row of limits under them: lim, min, max, arg min, arg max, inf, sup,
// lim inf and lim sup.
bool wordOverALimitRow(Code c) { return hmc_vocab::isLimitWord(c) || (c >= 0x4E15 && c <= 0x4E18) || c == 0x4E20 || c == 0x4E21; }

}  // namespace

// The limit row of lim runs on past the word's end (x\to 0 written under and after lim), and a
// fraction after lim starts right after the row: its bar may begin over the row's last symbol, and
// the model stacks that symbol under the bar, where the fraction takes it into its denominator
// (\lim_{x\to 0}\frac{\sin x}{x} read \lim_{x\to}\frac{\sin x}{0x}). What parts the row's value from
// the denominator is the gap: a letter, digit or infinity written after an arrow of the word's limit
// row, nearer the arrow's height than the word's middle, and nearer the arrow than the symbols
// stacked under the same bar after it, is the row's value and no part of that fraction. A bar with
// nothing else under it is left alone (the value would leave the fraction without a denominator).
void Stage::limitValueBeforeABar() const {
  for (int op = 0; op < ink; ++op) {
    if (!wordOverALimitRow(code(op))) continue;
    for (int arrow = op + 1; arrow + 1 < ink; ++arrow) {
      const int value = arrow + 1;
      if (code(arrow) != 0x2192 || rel(op, arrow) != HMC_REL_BELOW || rel(op, value) == HMC_REL_BELOW) continue;
      if (!(isLetterOrDigit(code(value)) || code(value) == 0x221E) || box(value).left <= box(arrow).left ||
          std::abs(CY(value) - CY(arrow)) >= std::abs(CY(value) - CY(op)))
        continue;
      const int toArrow = box(value).left - box(arrow).right;
      for (int bar = 0; bar < ink; ++bar) {
        if (code(bar) != '-' || rel(bar, value) != HMC_REL_BELOW) continue;
        int toPart = -1;  // the gap to the nearest symbol under the bar after the value
        for (int k = 0; k < ink; ++k)
          if (k != value && rel(bar, k) == HMC_REL_BELOW && box(k).left > box(value).left &&
              (toPart < 0 || box(k).left - box(value).right < toPart))
            toPart = std::max(0, box(k).left - box(value).right);
        if (toPart < 0 || toArrow >= toPart) continue;
        set(bar, value, HMC_REL_NONE);
        set(op, value, HMC_REL_BELOW);
      }
    }
  }
}

// A sum's or product's limit row (n=1) is written on past the operator's end, and its equals sign
// stands at the operators' axis, above the middle of a small letter before it (the n's ink ends
// below the sign's), where the model and the rule that keeps what stands apart off an operator's
// limits put it on the operator's line (\sum_{n=1} read \sum_{n1}^{}=). A relation sign or a plus
// or minus written between two symbols of the same limit row, wholly after the first and before
// the second, its middle within the row's height, is in that row.
void Stage::signInALimitRow() const {
  for (int op = 0; op < ink; ++op) {
    if (code(op) != kSum && code(op) != kProduct) continue;
    for (int k = op + 2; k + 1 < ink; ++k) {
      const int before = k - 1, after = k + 1, side = rel(op, before);
      if (!is(side, {HMC_REL_BELOW, HMC_REL_ABOVE}) || rel(op, after) != side || rel(op, k) == side) continue;
      if (!isComparison(code(k)) && !in(code(k), "+-")) continue;
      if (box(k).left < box(before).right || box(k).right > box(after).left) continue;
      const int top = std::min(box(before).top, box(after).top), bottom = std::max(box(before).bottom, box(after).bottom);
      if (CY(k) < top || CY(k) > bottom) continue;
      set(op, k, side);
      if (rel(before, k) == HMC_REL_NONE) set(before, k, HMC_REL_RIGHT);
    }
  }
}

// A limit word written wide (lim inf, lim sup) has its limit row under it and the operand after it
// on its line, up and right of the row's end, where the model reads the operand as a script or the
// right neighbour of the row's last symbols (t=\liminf_{n\searrow 0}m+n_{i} read with the m+n raised
// off the 0). A symbol on the word's line past its end, its middle nearer the word's line than the
// limit's, and the scripts of such symbols, are no script or neighbour of a limit: a symbol stacked
// under the word, or one the model left unrelated to it or under it whose middle lies in the word's
// lowest third or below and that starts less than half the word's height past its end (the row's
// end, an infinity written past the word).
void Stage::limitRowLeavesTheLine() const {
  for (int op = 0; op < ink; ++op) {
    if (!wordOverALimitRow(code(op))) continue;
    std::vector<bool> onLine(static_cast<size_t>(ink), false);
    for (int k = 0; k < ink; ++k) onLine[static_cast<size_t>(k)] = rel(op, k) == HMC_REL_RIGHT && box(k).left >= box(op).right;
    for (int l = 0; l < ink; ++l) {
      // a limit: under the word, or the row's end past it, its middle in the word's lowest third or below
      const bool under = rel(op, l) == HMC_REL_BELOW && ox(op, l) > 0;
      const bool rowEnd = is(rel(op, l), {HMC_REL_BELOW, HMC_REL_NONE}) && 3 * (CY(l) - box(op).top) > 2 * H(op) &&
                          2 * (box(l).left - box(op).right) < H(op);
      if (l == op || !(under || rowEnd)) continue;
      const auto lineSymbol = [&](int k) {
        return onLine[static_cast<size_t>(k)] && std::abs(CY(k) - CY(op)) < std::abs(CY(k) - CY(l));
      };
      for (int k = 0; k < ink; ++k) {
        if (k == l || !onLine[static_cast<size_t>(k)] || !is(rel(l, k), {HMC_REL_RIGHT, HMC_REL_SUB, HMC_REL_SUP})) continue;
        bool script = false;
        for (int j = 0; j < ink && !script; ++j) script = j != k && lineSymbol(j) && is(rel(j, k), {HMC_REL_SUB, HMC_REL_SUP});
        if (lineSymbol(k) || script) set(l, k, HMC_REL_NONE);
      }
    }
  }
}

// A sum's or product's lower limit row may start left of the operator, under the gap after the word
// before it (\int 9dy\equiv\sum_{k=1}^{n}), where the word's foot is nearer the row's first symbol
// than the operator's and takes it into the word's row of limits (a word as tall as dy with its
// descender stands too tall for the operator's line to free its limits of it). A symbol stacked
// under (over) a function word that takes no limits and that it does not overlap at all, while it
// stands under (over) a big operator that it overlaps, is unrelated to the word.
void Stage::limitStandsUnderItsOperator() const {
  for (int word = 0; word < ink; ++word) {
    const Code c = code(word);
    // the words that take limits are left to the limit rules, arg among them
    if (!hmcIsFunctionWord(c) || isBigOperator(c) || c == 0x4E14 || wordOverALimitRow(c)) continue;
    for (int k = 0; k < ink; ++k) {
      const int side = rel(k, word);
      if (k == word || !is(side, {HMC_REL_BELOW, HMC_REL_ABOVE}) || ox(k, word) > 0) continue;
      for (int op = 0; op < ink; ++op)
        if (op != k && op != word && isBigOperator(code(op)) && rel(k, op) == side && ox(k, op) > 0) {
          set(k, word, HMC_REL_NONE);
          break;
        }
    }
  }
}

// A sum's or product's lower limit row written right after a limit word's (\lim_{n\to\infty} \sum_{j=0}) may
// start under the word's end, where the word's row takes its first symbol (the j, begun left of the sum) and
// leaves the rest of the row (=0) to the operator, so the j was written after the word's row and the rest on
// the sum's line (or the limits of both went after the word). The operator's row names its index and where
// it starts: a letter stacked under a limit word or big operator that stands mostly past the word's end (its
// middle right of it), whether or not the model stacked it under the next big operator after the word too,
// and has right after it on its row (overlapping it by more than half the smaller height, within the larger
// height of it) the equals sign of the operator's row, with nothing of that row left of it, is the row's
// index: it leaves the word's row and stands under the operator, beside the row's other symbols. The end of
// the word's own row past the word (an infinity) is no letter before an equals sign and stays.
void Stage::limitRowOfTheNextOperator() const {
  for (int word = 0; word < ink; ++word) {
    if (!wordOverALimitRow(code(word)) && !isBigOperator(code(word))) continue;
    int op = -1;  // the next big operator on the word's line
    for (int k = 0; k < ink; ++k)
      if (k != word && isBigOperator(code(k)) && rel(word, k) == HMC_REL_RIGHT && box(k).left >= box(word).right &&
          (op < 0 || box(k).left < box(op).left))
        op = k;
    if (op < 0) continue;
    for (int s = 0; s < ink; ++s) {
      if (s == op || !isLetter(code(s)) || rel(word, s) != HMC_REL_BELOW || CX(s) <= box(word).right) continue;
      int next = -1;
      bool before = false;
      for (int k = 0; k < ink; ++k) {
        if (k == s || rel(op, k) != HMC_REL_BELOW) continue;
        if (box(k).left < box(s).left) before = true;
        const bool onRow = 2 * oy(s, k) > std::min(H(s), H(k)) && box(k).left >= box(s).right - W(s) / 2 &&
                           box(k).left - box(s).right < std::max(H(s), H(k));
        if (onRow && (next < 0 || box(k).left < box(next).left)) next = k;
      }
      if (before || next < 0 || code(next) != '=') continue;
      for (int k = 0; k < ink; ++k)
        if (k != s && k != word && rel(word, k) == HMC_REL_BELOW && rel(op, k) != HMC_REL_BELOW) set(k, s, HMC_REL_NONE);
      set(word, s, HMC_REL_NONE);
      set(op, s, HMC_REL_BELOW);
      for (int k = 0; k < ink; ++k)
        if (k != s && rel(op, k) == HMC_REL_BELOW && box(k).left > box(s).left && rel(s, k) == HMC_REL_NONE)
          set(s, k, HMC_REL_RIGHT);
    }
  }
}

// The subscript of the sum's operand (k of x_{k}) is written as small and as low as the lower limit,
// so the model may stack it under the operator too. One wholly past the operator's end, in none of
// its limit rows, that the model also reads as the subscript of a symbol on the operator's line
// begun before it, is that symbol's script and no limit.
void Stage::operandScriptsPastOperators() const {
  for (int op = 0; op < ink; ++op) {
    if (code(op) != kSum && code(op) != kProduct) continue;
    for (int k = 0; k < ink; ++k) {
      if (k == op || rel(op, k) != HMC_REL_BELOW || cornerLimit[k] || box(k).left <= box(op).right) continue;
      for (int j = 0; j < ink; ++j)
        if (j != op && j != k && rel(op, j) == HMC_REL_RIGHT && rel(j, k) == HMC_REL_SUB && box(j).left < box(k).left) {
          set(op, k, HMC_REL_RIGHT);
          break;
        }
    }
  }
}

// Limits of a big operator belong to it alone: a limit is no script, neighbour or base of the
// symbols before and after the operator on its line (unless the limit reaches into that line).
void Stage::limitsPass() const {
  writtenLimits();
  cornerLimits();
  fractionsAfterOperators();
  fractionsAfterLimitTakers();
  operandScriptsPastOperators();
  for (int op = 0; op < ink; ++op) {
    if (!isBigOperator(code(op))) continue;
    for (int l = 0; l < n; ++l) {
      // A limit is small and within the operator's reach; a bar under the operator is a fraction's, and
      // so is what stands beyond such a bar.
      if (l == op || (rel(op, l) != HMC_REL_BELOW && rel(op, l) != HMC_REL_ABOVE) || H(l) >= 0.7 * H(op) || ox(op, l) <= 0 ||
          W(l) >= 1.3 * W(op) || barBetween(op, l))
        continue;
      for (int k = 0; k < n; ++k) {
        if (k == op || k == l || (rel(op, k) != HMC_REL_RIGHT && rel(op, k) != HMC_REL_LEFT) || rel(l, k) == HMC_REL_NONE) continue;
        // A limit reaching into the operand's band (0.2 of the operator's height in from its edge)
        // may be a misread part of that line: left alone.
        const bool intoBand = rel(op, l) == HMC_REL_BELOW ? box(l).top < box(op).bottom - 0.2 * H(op)
                                              : box(l).bottom > box(op).top + 0.2 * H(op);
        if (!intoBand && H(k) < 1.3 * H(op)) set(l, k, HMC_REL_NONE);
      }
    }
  }
}

// Two bars side by side (a minus before a fraction bar, two fraction bars in a row) that pass 1
// found unrelated or stacked: when they do not overlap and their centres are level within 0.2 of the
// mean height, one follows the other on the line.
void Stage::barRowsPass() const {
  for (int i = 0; i < ink; ++i)
    for (int j = i + 1; j < n; ++j) {
      if (code(i) != '-' || code(j) != '-' || !is(rel(i, j), {HMC_REL_NONE, HMC_REL_BELOW, HMC_REL_ABOVE}) || ox(i, j) > 0) continue;
      if (std::abs(CY(i) - CY(j)) < 0.2 * w->avgH) set(i, j, CX(i) < CX(j) ? HMC_REL_RIGHT : HMC_REL_LEFT);
    }
}

// A "1" written flat (more than twice as wide as high) is a bar: what overlaps it horizontally and
// stands clear of it vertically is above or below it.
void Stage::oneAsBarPass() const {
  for (int k = 0; k < n; ++k) {
    if (code(k) != '1' || W(k) <= 2 * H(k)) continue;
    for (int j = 0; j < n; ++j) {
      if (j == k || ox(k, j) <= 0.5 * std::min(W(k), W(j)) || oy(k, j) > 0) continue;
      set(k, j, CY(j) < CY(k) ? HMC_REL_ABOVE : HMC_REL_BELOW);
    }
  }
}

// How much larger than its first symbol a later symbol of a log's base run may be drawn when the
// run is measured against the argument after it: the 0 of a base 10 stood up to 1.24 times its 1 in
// the font-drawn formulas.
constexpr double kLogRunLarger = 1.5;

// The symbol right after \log: its base when small and low, else its argument on the line.
// Writers lower a base less than type does: a small letter or digit whose bottom reaches into the
// lowest fifth of the word (below the g's bowl) is the base too, and so are the letters and digits
// of its size and depth after it (log_{10}), and so is a small run whose feet stand clearly below
// those of a larger argument after it. A symbol resting on the word's line is no superscript.
void Stage::logBasePass() const {
  for (int i = 0; i + 1 < ink; ++i) {
    if (code(i) != kLog) continue;
    const int j = i + 1, r = rel(i, j);
    const bool small = H(j) < 0.7 * H(i), low = box(j).top > CY(i);
    const auto lowered = [this, i](int k) {
      return isLetterOrDigit(code(k)) && H(k) < 0.7 * H(i) && box(k).bottom > box(i).bottom - 0.2 * H(i);
    };
    // A base the writer left above the word's lowest fifth is told by the argument after it: the
    // base's run (letters and digits of its size and depth) is smaller than the argument by kind,
    // below 0.8 of it, and its feet stand below the argument's by more than 0.15 of their height
    // (log_{3}58 with the 3 as high as the g's bowl). The end of that run, or -1.
    const auto sizeOf = [this](int k) { return H(k) / hmc_analysis::heightShare(code(k)); };
    // The base's run, measured against the argument after it; with anyRelation the run may include
    // symbols the model put under the word's end and the argument one it raised over the word.
    const auto belowArgumentOf = [&](bool anyRelation) {
      const auto inBaseRun = [&](int k) {
        return is(rel(i, k), {HMC_REL_RIGHT, HMC_REL_SUB}) || (anyRelation && rel(i, k) == HMC_REL_BELOW && box(k).left > CX(i));
      };
      if (!small || !isLetterOrDigit(code(j)) || (anyRelation && !inBaseRun(j))) return -1;
      // Measured against the argument, the run's later symbols may be drawn larger than its first (a 1
      // shorter than the 0 after it) as long as they stand at its depth.
      const double larger = anyRelation ? kLogRunLarger : 1.15;
      int end = j + 1;
      while (end < ink && inBaseRun(end) && isLetterOrDigit(code(end)) && sizeOf(end) < larger * sizeOf(j) &&
             std::abs(box(end).bottom - box(j).bottom) < 0.1 * H(i))
        ++end;
      if (end >= ink || !isLetterOrDigit(code(end))) return -1;
      if (rel(i, end) != HMC_REL_RIGHT && !(anyRelation && rel(i, end) == HMC_REL_SUP)) return -1;
      for (int k = j; k < end; ++k)
        if (sizeOf(k) >= 0.8 * sizeOf(end) || box(k).bottom - box(end).bottom <= 0.15 * H(k)) return -1;
      return end;
    };
    const int belowArgument = belowArgumentOf(false);
    // The model puts a base written under the word's end below it, and an argument written higher
    // than the word's middle over it, as often as beside it (log_{2}7 with the 7 read as the word's
    // exponent, log_{10}8 with the 0 under the g): the sizes and feet of the run and the argument
    // tell them whatever the model made of them, before the tests below look at the first symbol
    // alone.
    const int byTheArgument =
        hmc_refine::addedRuleOn(hmc_refine::AddedRule::logBaseRunAgainstItsArgument) ? belowArgumentOf(true) : -1;
    if (byTheArgument > j) {
      bool changed = rel(i, byTheArgument) != HMC_REL_RIGHT;
      for (int k = j; k < byTheArgument; ++k) {
        changed = changed || rel(i, k) != HMC_REL_SUB;
        set(i, k, HMC_REL_SUB);
      }
      set(i, byTheArgument, HMC_REL_RIGHT);
      if (changed && hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::logBaseRunAgainstItsArgument);
    } else if (r == HMC_REL_SUB && !(small && low) && !lowered(j) && belowArgument < 0) set(i, j, HMC_REL_RIGHT);
    else if (r == HMC_REL_RIGHT && small && low && box(j).bottom > box(i).bottom) set(i, j, HMC_REL_SUB);
    else if ((r == HMC_REL_RIGHT || r == HMC_REL_SUB) && lowered(j)) {
      // The base's run: letters and digits of the first one's size (by kind) and depth; an argument
      // must follow it, or it was the argument itself (log a + ...). A first symbol already the base
      // takes the rest of its run too (the 0 of log_{10}).
      const double size = H(j) / hmc_analysis::heightShare(code(j));
      int end = j + 1;
      // Later symbols of the run sit at its first one's depth (within 0.1 of the word's height).
      const auto inRun = [&](int k) {
        return lowered(k) || (isLetterOrDigit(code(k)) && H(k) < 0.7 * H(i) &&
                              std::abs(box(k).bottom - box(j).bottom) < 0.1 * H(i));
      };
      while (end < ink && rel(i, end) == HMC_REL_RIGHT && inRun(end) && H(end) / hmc_analysis::heightShare(code(end)) < 1.15 * size)
        ++end;
      if (end >= ink || !startsOperand(code(end)) || rel(i, end) != HMC_REL_RIGHT) continue;
      for (int k = j; k < end; ++k) set(i, k, HMC_REL_SUB);
    } else if (r == HMC_REL_SUP && isLetterOrDigit(code(j)) && box(j).bottom > CY(i)) {
      set(i, j, HMC_REL_RIGHT);
    } else if (is(r, {HMC_REL_RIGHT, HMC_REL_SUB}) && belowArgument > j) {
      for (int k = j; k < belowArgument; ++k) set(i, k, HMC_REL_SUB);
    }
  }
}

// Runs of three symbols (n - 3 triples): a middle symbol of the size of its neighbours, level with
// the third, which is on the first's line, is on that line too rather than a script of the first.
void Stage::triplesPass() const {
  for (int i = 0; i + 3 <= n && i < ink; ++i) {
    const int m = i + 1, k = i + 2;
    if (rel(i, k) != HMC_REL_RIGHT || !is(rel(i, m), {HMC_REL_SUB, HMC_REL_SUP})) continue;
    const double ratio = static_cast<double>(H(m)) / H(k);
    if (H(m) >= 0.8 * H(i) && ratio > 1 / 1.2 && ratio < 1.2 && oy(m, k) > 0.95 * std::min(H(m), H(k)) &&
        oy(i, m) > 0.4 * std::min(H(i), H(m)) && box(k).left - box(m).right < 1.1 * H(m))
      set(i, m, HMC_REL_RIGHT);
  }
}

// A prime on its symbol's line: the symbols that follow that symbol on the line follow the prime.
void Stage::primesPass() const {
  for (int p = 1; p < ink; ++p) {
    if (!isPrime(code(p)) || rel(p - 1, p) != HMC_REL_RIGHT) continue;
    for (int k = p + 1; k < n; ++k)
      if (rel(p - 1, k) == HMC_REL_RIGHT && is(rel(p, k), {HMC_REL_BELOW, HMC_REL_SUB, HMC_REL_SUP})) set(p, k, HMC_REL_RIGHT);
  }
}

}  // namespace hmc_relation_rules
