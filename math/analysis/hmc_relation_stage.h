// Internal to the relation rulebook: the names and helpers its files share and the stage that
// corrects one hypothesis's relations, whose passes the files define by theme (pairs and entry
// points, scripts and limits, script sizes, bars and radicals).
#ifndef MATH_ANALYSIS_HMC_RELATION_STAGE_H
#define MATH_ANALYSIS_HMC_RELATION_STAGE_H

#include "math/analysis/hmc_relations.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "charengine/mhw_math.h"
#include "hmc_tree_view.h"
#include "math/core/hmc_vocabulary.h"

namespace hmc_relation_rules {


using Code = HMC_SYMBOL_CODE;

constexpr Code kPhi = 0x3D5, kRing = 0x2218, kEmptySet = 0x2205;

using hmc_vocab::kBullet;
using hmc_vocab::kContour;
using hmc_vocab::kIntegral;
using hmc_vocab::kLim;
using hmc_vocab::kLog;
using hmc_vocab::kMax;
using hmc_vocab::kMin;
using hmc_vocab::kProduct;
using hmc_vocab::kRadical;
using hmc_vocab::kSum;

using hmc_vocab::isArrowOrArc;
using hmc_vocab::isBigOperator;
using hmc_vocab::isCapital;
using hmc_vocab::isIntegral;
using hmc_vocab::isLetter;
using hmc_vocab::isLetterOrDigit;
using hmc_vocab::isOperator;

// The number sets written with a double stroke.
inline bool isDoubleStruck(Code c) { return c == 0x2102 || c == 0x2115 || c == 0x211A || c == 0x211D || c == 0x2124; }
// The product dot and the ring operator.
inline bool isDotOrRing(Code c) { return c == kBullet || c == kRing; }
// Signs that take no scripts: the operators but the minus, and the relation signs beyond their
// comparisons (equivalence, similarity, subsets).
inline bool takesNoScript(Code c) {
  return (isOperator(c) && c != '-') || c == '~' || c == 0x221D || c == 0x223D || c == 0x2243 || c == 0x2248 ||
         c == 0x224C || c == 0x2252 || c == 0x2261 || c == 0x2262 || c == 0x226A || c == 0x226B ||
         (c >= 0x2282 && c <= 0x2289);
}
// What an operand may start with: a letter, digit or number set, an opening bracket, a radical or a
// function word.
inline bool startsOperand(Code c) {
  return isLetterOrDigit(c) || isDoubleStruck(c) || c == '(' || c == kRadical ||
         (hmcIsFunctionWord(c) && !isBigOperator(c));
}
inline bool isPrime(Code c) { return c == '\'' || c == 0x2032 || c == 0x5000; }
inline bool isLogicSymbol(Code c) {
  return c == 0x2200 || c == 0x2203 || c == 0x2204 || c == 0x2208 || c == 0x2209 || c == 0x220B || c == 0x2229 ||
         c == 0x222A;
}
inline bool in(Code c, const char* set) {
  for (const char* p = set; *p != '\0'; ++p)
    if (c == static_cast<unsigned char>(*p)) return true;
  return false;
}
// A letter with no x-height part to tell its line by: a capital, b h k l, theta, delta, lambda.
inline bool isFullHeightLetter(Code c) { return isCapital(c) || in(c, "bhkl") || c == 0x3B8 || c == 0x3B4 || c == 0x3BB; }
inline bool is(int rel, std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), rel) != codes.end(); }

// The comparisons (relation signs), which join the two sides of a statement.
inline bool isComparison(Code c) {
  return c == '<' || c == '=' || c == '>' || c == '~' || c == 0x2260 || c == 0x2264 || c == 0x2265 || c == 0x221D ||
         c == 0x223C || c == 0x223D || c == 0x2243 || c == 0x2245 || c == 0x2248 || c == 0x224C || c == 0x2252 ||
         c == 0x2261 || c == 0x2262 || c == 0x226A || c == 0x226B;
}
// The comparisons and the arrows, which join the two sides of a statement too.
inline bool isComparisonOrArrow(Code c) { return isComparison(c) || (c >= 0x2190 && c <= 0x21FF); }

// The stage's view of one hypothesis.
struct Stage : hmc_analysis::TreeView {
  HMC_EXPR_TREE* t;
  HMC_ANALYSIS_WORK* w;
  int n, ink;  // symbols, ink symbols
  // symbols made a sum's or product's limit by cornerLimits: stacked on it though past its end
  mutable std::vector<bool> cornerLimit;
  // times signs given a raised symbol after them as an x's exponent: they keep it as a letter would
  mutable std::vector<bool> raisedTimes;
  Stage(HMC_EXPR_TREE* tree, HMC_ANALYSIS_WORK* work, int symbols, int inkSymbols)
      : TreeView{tree, work},
        t(tree),
        w(work),
        n(symbols),
        ink(inkSymbols),
        cornerLimit(symbols, false),
        raisedTimes(symbols, false) {}

  // Writes a relation and its mirror; pairs led by an item are left as the item step wrote them.
  void set(int i, int j, int code) const {
    if (std::min(i, j) >= ink) return;
    hmcSetRelation(t, i, j, code);
  }
  void takeSecond(int i, int j) const { set(i, j, w->modelSecond[i][j]); }
  int rel(int i, int j) const { return t->relation[i][j]; }
  const HMC_RECT& saved(int i) const { return w->savedBoxes[i]; }
  // the height of a symbol's ink (its saved box), and a letter or digit no wider than twice that
  int inkH(int k) const { return saved(k).bottom - saved(k).top + 1; }
  bool compactOperand(int k) const {
    return isLetterOrDigit(code(k)) && (saved(k).right - saved(k).left + 1 <= 2 * inkH(k) || wideLetterOperand(k, code(k)));
  }
  // an m or w, read as c, that is wider than twice its height yet drawn as one letter
  bool wideLetterOperand(int k, Code c) const;
  // a digit s as large as the digits that start an operand on base's line
  bool asLargeAsTheLinesDigits(int base, int s) const;
  // an operand o after a script's sign far larger by its kind than the script's first symbol
  bool outgrowsTheScript(int script, int o) const;
  // s after the letter base stands with its foot at the foot of the digit before the letter
  bool footAtTheDigitBefore(int base, int s) const;
  // s after the tall letter base stands at the letter's top, smaller than it: raised less, it is
  // still an exponent
  bool exponentAtATallLettersTop(int base, int s) const;
  // a digit after the letter base and a minus rests on the letter's line: the minus is binary
  bool digitAfterMinusOnTheLine(int base, int s) const;
  bool smallLetterAfterAMinus(int base, int s, int row) const;
  // the 2 or 3 s right after the small letter base, its foot off the letter's: never the line's
  bool digitRaisedOffASmallLetter(int base, int s) const;
  // the letter or digit a symbol the search read as a bar, slash or set sign stands in for, else its code
  Code kindOf(int k) const { return w->standIn[k] != 0 ? w->standIn[k] : code(k); }
  // right of a symbol lies left of a radical's left contour in its two top bands
  bool leftOfContour(int symbol, int radical) const {
    return box(symbol).right < w->contour[radical][0] && box(symbol).right < w->contour[radical][1];
  }

  void modelRelations(const SGM_REL* model) const;
  void itemPair(int i, int j) const;
  bool inkPair(int i, int j) const;
  void sumRules(int i, int j) const;
  bool shortBarBetweenBars(int i, int j) const;
  bool laterPairTypes(int i, int j) const;
  void pass2() const;
  void pass3() const;
  void operatorPass() const;
  void signsTakeNoScripts() const;
  void scriptsKeepTheirLine() const;
  void scriptsGoOnAtTheirFoot() const;
  void scriptSignsOnTheScriptsLine() const;
  void subscriptUnderItsExponent() const;
  void subscriptRowGoesOn() const;
  void noStackingApart() const;
  bool stackingApart(int i, int j) const;
  void scriptsOfOneBaseSideBySide() const;
  void nothingStackedApartOnARadical() const;
  void nothingStackedApartOnASymbol() const;
  void closingPass() const;
  void raisedAfterClosing() const;
  void closingBracketOnItsLine() const;
  int lineSymbolBefore(int i) const;
  int footOnLine(int k) const;
  void bracketScriptsStayInRadicand() const;
  void exponentOfARadical() const;
  void fractionAsExponent() const;
  void fractionInANumerator() const;
  void colonOnTheLine() const;
  void colonStandingOnTheLine() const;
  void limitRowLeavesTheLine() const;
  void limitValueBeforeABar() const;
  void signInALimitRow() const;
  void limitStandsUnderItsOperator() const;
  void limitRowOfTheNextOperator() const;
  void commaPass() const;
  bool barBetween(int top, int bottom) const;
  void limitsPass() const;
  void writtenLimits() const;
  void cornerLimits() const;
  bool startsValueRow(int op, int first) const;
  bool overOrUnderBar(int k) const;
  void fractionsAfterOperators() const;
  void fractionsAfterLimitTakers() const;
  void operandScriptsPastOperators() const;
  void barRowsPass() const;
  void oneAsBarPass() const;
  void logBasePass() const;
  void triplesPass() const;
  void primesPass() const;
  void scriptSizesPass() const;
  void scriptsOfDigits() const;
  void lowScriptsOfTallLetters() const;
  void smallLowScriptsOfTallLetters() const;
  void lowScriptsOfDescenderLetters() const;
  void lowScriptsOfDescendingGreekLetters() const;
  void exponentsOfDescendingGreekLetters() const;
  void lowScriptsOfSmallAscendingLetters() const;
  void exponentsOfNamedSets() const;
  void exponentsOfGreekLetters() const;
  void raisesOffDescendingWords(const std::vector<int>& before) const;
  void radicandsPass() const;
  void degreeInTheHook() const;
  void degreeOverTheHook() const;
  void degreeWrittenAfterTheRadical() const;
  void relationSignEndsNoRadicand() const;
  void comparisonLeavesRadicand() const;
  void leadingSignsPass() const;
  void scriptsPastBarEnd() const;
  void rowPastBarEnd() const;
  void rowRunsOnPastBarEnd() const;
  void signBeforeOverhangingNumerator() const;
  bool placedOutsideAPart(int s) const;
  int sideOfAFraction(int u, int s, int bar) const;
  void rowStartsBeforeBar() const;
  void rowStartsFurtherBeforeBar() const;
  void nothingStackedBesideABar() const;
  bool carriesBothSides(int bar) const;
  bool stackedOnAny(int k) const;
  bool joinsRadicand(int root, int m) const;
  bool completesRadicand(int root, int last, int m, bool operand) const;
  bool ringBetweenOperands(int base, int j) const;
  bool ringOnTheRowsAxis(int base, int j) const;
  bool ringBeforeASign(int base, int j) const;
  bool operandAfterSign(int k) const;
  bool timesOnTheRowsAxis(int base, int j) const;
  int rowHeight(int base, int script, int after) const;
  bool standsApart(int base, int script) const;
  bool overBarApart(int sign, int m) const;
  bool scriptOf(int base, int script) const;
  bool isScriptOrLimit(int i) const;
  void subscriptGoesOn(int base, int script) const;
  void exponentGoesOn(int base, int script, bool atScriptSize) const;
};

}  // namespace hmc_relation_rules

#endif  // MATH_ANALYSIS_HMC_RELATION_STAGE_H
