// Internal to the letter and operator repair of tree refinement: the names, neighbourhoods and
// helpers its rule files share, and every rule and helper they define, so that each file holds the
// rules of one pass or theme. The driver (hmc_letter_rules.cpp) runs them in their order.
#ifndef MATH_ANALYSIS_HMC_LETTER_RULES_H
#define MATH_ANALYSIS_HMC_LETTER_RULES_H

#include <initializer_list>
#include <vector>

#include "hmc_refine_rules.h"

namespace hmc_refine {
namespace letters {

using Code = HMC_SYMBOL_CODE;
constexpr Code kTimes = 0xD7, kEta = 0x3B7, kLambda = 0x3BB, kTau = 0x3C4, kPi = 0x3C0, kProduct = 0x220F,
               kSubset = 0x2282, kAngle = 0x2220, kPerpendicular = 0x22A5, kArc = 0x2312,
               kIntersection = 0x2229, kPartial = 0x2202, kLogicalAnd = 0x2227, kAlpha = 0x3B1, kMu = 0x3BC,
               kUnion = 0x222A, kIntegral = 0x222B, kBeta = 0x3B2, kProportional = 0x221D, kSigma = 0x3C3,
               kBullet = 0x2219, kRadical = 0x221A, kSin = 0x4E01, kCos = 0x4E02, kArcsin = 0x4E07,
               kArccos = 0x4E08, kEllipsis = 0x2026, kParallel = 0x2225, kNorm = 0x2016, kChi = 0x3C7,
               kRing = 0x2218, kEmptySet = 0x2205, kCapitalPhi = 0x3A6, kCent = 0xA2,
               kComplex = 0x2102, kNaturals = 0x2115, kRationals = 0x211A, kReals = 0x211D, kIntegers = 0x2124,
               kNu = 0x3BD, kGamma = 0x3B3, kDivide = 0xF7, kApprox = 0x2248;
using hmc_vocab::isAnyArrowOrArc;
using hmc_vocab::isLatinCapital;

// The neighbours of node n in its chain: the node visited before it and its next.
struct Around {
  int p, x;
  Code pc, xc;
  Around(const Call& call, const Chain& chain, int n)
      : p(chain.count > 0 ? chain.nodes[chain.count - 1] : -1),
        x(call.nodes[n].next),
        pc(p >= 0 ? call.top(p) : 0),
        xc(x >= 0 ? call.top(x) : 0) {}
};

// Height statistics of one chain by the top codes of its nodes.
struct Stats {
  int capitals = 0, capitalHeight = 0, ab = 0, abHeight = 0, dep = 0, depHeight = 0;
  static int mean(int sum, int count) { return count > 0 ? sum / count : 0; }
};

// What the chain's other symbols say of its line and sizes: the middle bottom of those standing on
// the line, the middle height of its small letters (neither ascender nor descender) and that of its
// other symbols on the line (digits, capitals, letters with an ascender); -1 where there are none.
struct ChainMeasure {
  int line = -1, small = -1, full = -1;
};


// The top code of the chain's node at position j, 0 before its head or past its end.
inline Code codeAt(const Call& call, const Chain& chain, int j) {
  return j >= 0 && j < chain.count ? call.top(chain.nodes[j]) : 0;
}

// How many symbols of the formula read code c, and whether some symbol does.
inline int formulaReadCount(const Call& call, Code c) {
  int count = 0;
  for (int i = 0; i < call.hyp->symbolCount; ++i) count += call.top(i) == c;
  return count;
}
inline bool formulaReads(const Call& call, Code c) { return formulaReadCount(call, c) > 0; }

// A letter or a word (a function word, a differential or "arc"): what names a quantity in a formula.
inline bool letterOrWord(Code c) { return isLetter(c) || (c >= 0x4E01 && c <= 0x4E31); }

// The rank within which a look-alike must stand for a rule to swap it in: right behind the top.
constexpr int kCloseRank = 2;

// Small look-ups every rule file uses, inline where they are called.
inline bool bare(const Call& call, int i) { return call.nodes[i].upper < 0 && call.nodes[i].lower < 0; }
inline Code candidate(const HMC_SEG_SYMBOL& s, int k) {
  return k < s.candidateCount && k < HMC_SEG_CANDIDATES ? s.codes[k] : 0;
}
// The code k places before the node under its turn in the chain's code list, 0 before the head.
inline Code before(const Chain& chain, int k) {
  return chain.count >= k ? static_cast<Code>(chain.codes[chain.count - k]) : 0;
}
inline bool aboutAsHigh(int h, int g) { return 5 * h >= 4 * g && 5 * g >= 4 * h; }
// Whether candidate k of s scores within factor of the top one.
inline bool close(const HMC_SEG_SYMBOL& s, int k, double factor) { return s.scores[k] < factor * s.scores[0]; }
// The rank 1 .. last of code in s, -1 when it is not there.
inline int rankOf(const HMC_SEG_SYMBOL& s, Code code, int last) {
  for (int k = 1; k <= last && k < s.candidateCount && k < HMC_SEG_CANDIDATES; ++k)
    if (s.codes[k] == code) return k;
  return -1;
}

bool steepStrokes(const Call& call, const HMC_SEG_SYMBOL& s, double factor);
bool timesFromX(Call& call, Chain& chain, int n);
bool isOperandSymbol(Code c);
bool isCurrency(Code c);
bool productNeighbour(const Call& call, int q, bool left);
bool xFromTimes(Call& call, Chain& chain, int n);
bool nFromEta(Call& call, int n);
bool iFromOne(Call& call, int n);
bool yAndZAfterX(Call& call, Chain& chain, int n);
int abHeight(const Call& call, const int16_t* codes, const int16_t* nodes, int count);
bool capitalC(Call& call, Chain& chain, int n);
bool capitalO(Call& call, Chain& chain, int n);
bool oneOrNFromIntersection(Call& call, Chain& chain, int n);
bool twoOrZ(Call& call, Chain& chain, int n);
bool twoFromTau(Call& call, Chain& chain, int n);
bool dFromPartialOrZero(Call& call, int n);
bool tanWord(Call& call, int n);
bool braceSwapped(Call& call, int n);
bool sixFromEight(Call& call, int n);
bool oneFromArc(Call& call, int n);
bool aAmongABC(Call& call, Chain& chain, int n);
bool uFromMuOrUnion(Call& call, Chain& chain, int n);
bool letterFromDigit(Call& call, Chain& chain, int n);
bool stemOverDot(const Call& call, const HMC_SEG_SYMBOL& s, int h);
bool exclamationMark(Call& call, Chain& chain, int n);
bool alphaInContext(Call& call, Chain& chain, int n);
bool endsBottomRight(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& b);
bool aFromNineOrG(Call& call, int n);
bool closedStroke(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& b);
bool sigmaDoubt(Call& call, int n);
void decide(Call& call, int q, Code keep, std::initializer_list<Code> drop);
bool oneFromPerpendicularOrComma(Call& call, Chain& chain, int n);
bool equalsNotZ(Call& call, Chain&, int n);
bool firstRules(Call& call, Chain& chain, int n);
bool logWord(Call& call, int n);
bool fiveFromS(Call& call, int n);
bool xFromLambda(Call& call, Chain& chain, int n);
bool isOperand(Code c);
bool decimalPointBetweenDigits(const Call& call, const Around& a, int n);
bool largePoint(Call& call, Chain& chain, int n);
bool slashOrComma(Call& call, Chain& chain, int n);
double overlapShare(const HMC_RECT& a, const HMC_RECT& b);
bool nineFromGAt(Call& call, int g, int before, int after);
bool nineFromG(Call& call, Chain& chain, int n);
bool xLike(const HMC_SEG_SYMBOL& s);
bool closingLike(const HMC_SEG_SYMBOL& s);
bool functionOfX(Call& call, Chain& chain, int n);
bool secondRules(Call& call, Chain& chain, int n);
bool betweenOperands(const Call& call, const Around& a);
bool barAndStem(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_STROKE** bar, const HMC_STROKE** stem);
bool plusStrokes(const Call& call, int n);
bool plusPlace(const Call& call, const Around& a, Code twoBefore);
bool plusFromTOrF(Call& call, Chain& chain, int n);
bool plusFromT(Call& call, Chain& chain, int n);
bool timesBesideOperandSymbols(Call& call, Chain& chain, int n);
bool timesBeforeAnOverlinedGroup(Call& call, Chain& chain, int n);
bool lastRules(Call& call, Chain& chain, int n);
bool dropPerpendicular(Call& call, Chain& chain, int n);
Stats chainStats(const Call& call, const Chain& chain);
bool isSetSign(Code c);
bool isSmallLetter(Code c);
bool isTallSmallLetter(Code c);
bool smallOrCapital(Call& call, const Chain& chain, int k);
bool afterIntegral(const Call& call, const Chain& chain, int k);
bool sameShapeCapital(Code c);
bool sameShapeSmall(Code c);
int fullHeightOf(const Call& call, const int16_t* nodes, int count, int skip);
int capitalSignHeight(const Call& call, const Chain& chain);
int rowNodes(const Call& call, int head, int16_t* out);
int fractionFullHeight(const Call& call, const Chain& chain);
int partsFullHeight(const Call& call, const Chain& chain);
int accentRowFullHeight(const Call& call, const Chain& chain);
int fullHeight(const Call& call, const Chain& chain, int k);
int scriptBaseHeight(const Call& call, const Chain& chain);
bool smallChain(const Call& call, const Chain& chain);
int formulaFullHeight(const Call& call, int skip);
bool caseFromHeight(Call& call, const Chain& chain, int k);
bool isXHeightLetter(Code d);
bool capitalWithoutXHeightLetters(const Call& call, const Chain& chain, int k);
bool standsOnLine(Code d);
int lineOf(const Call& call, const Chain& chain, int k, bool lowerHalf);
bool descends(const Call& call, const Chain& chain, int k);
int median(std::vector<int>& v);
ChainMeasure measureChain(const Call& call, const Chain& chain, int k);
bool chiBelowTheChainLine(Call& call, const Chain& chain, int k);
int previousNode(const Call& call, int x);
void subscriptTakesTheIndex(Call& call, const Chain& chain);
void arrowInALimitRow(Call& call, const Chain& chain);
void colonOfASignature(Call& call, const Chain& chain);
void epsilonNotE(Call& call, const Chain& chain);
void sixInFractionsOfNumbers(Call& call, const Chain& chain);
void sixAloneBesideANumber(Call& call, const Chain& chain);
void sixBeforeADecimalPoint(Call& call, const Chain& chain);
void powerOfTenAlone(Call& call, const Chain& chain);
void wordSpelledInCapitals(Call& call, const Chain& chain);
void basesOfPowersReadAlike(Call& call, const Chain& chain);
void smallAmongSmallLetters(Call& call, const Chain& chain);
void bNotD(Call& call, const Chain& chain);
bool timesAboveTheLine(Call& call, const Chain& chain, int k);
void xLookAlikes(Call& call, const Chain& chain, int k);
// The size pass's rows of the added rules on node k, in list order.
void addedSizeRules(Call& call, const Chain& chain, int k);
void sizePass(Call& call, Chain& chain);
bool oneNotPrimeAt(Call& call, const Chain& chain, int k);
void primeOfAFunctionName(Call& call, const Chain& chain);
bool operandBetween(const Call& call, const Chain& chain, int i, int j);
bool numberSide(const Call& call, int q, bool left);
bool barSide(const Call& call, int q, bool left);
void oneNotLoneBar(Call& call, const Chain& chain);
void plusBehindADivisionSign(Call& call, const Chain& chain);
void plusNotTwoStrokeDivisionSign(Call& call, const Chain& chain);
void alphaAcrossASignFromBeta(Call& call, const Chain& chain);
void oneHeadingNumbers(Call& call, const Chain& chain);
void derivativeNotCapitalD(Call& call, const Chain& chain);
void xOfADerivative(Call& call, const Chain& chain);
void functionNameNotNine(Call& call, const Chain& chain);
Code listedSmallOfCapital(const HMC_SEG_SYMBOL& s);
void smallUnderItsChainFullHeight(Call& call, const Chain& chain);
void capitalTermByItsLimits(Call& call, const Chain& chain);
void nineNotAByHeight(Call& call, const Chain& chain);
void smallScriptOfE(Call& call, const Chain& chain);
void oneAloneOverANumber(Call& call, const Chain& chain);
void smallLikeItsLetters(Call& call, const Chain& chain);
bool innerUpright(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box);
bool bothTall(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box);
void numberSetByItsDoubleStroke(Call& call, const Chain& chain);
void angleNotL(Call& call, const Chain& chain);
void nuNotV(Call& call, const Chain& chain);
void greekByTheFirstStroke(Call& call, const Chain& chain);
bool operandBeside(const Call& call, int q, bool left);
void bracketsNotBars(Call& call, const Chain& chain);
void absoluteBarsNotOnes(Call& call, const Chain& chain);
void oneNotSlash(Call& call, const Chain& chain);
void oneNotPerpendicular(Call& call, const Chain& chain);
bool slantedBar(const Call& call, const HMC_SEG_SYMBOL& s, const HMC_RECT& box);
void emptySetWhereASetStands(Call& call, const Chain& chain);
int lineFoot(const Call& call, const Chain& chain, int skip);
void smallYBelowTheLine(Call& call, const Chain& chain);
bool noOperandAfter(const Call& call, int x, bool opened);
void tWhereAPlusHasNoOperand(Call& call, const Chain& chain);
bool joinsSets(Code c);
void capitalBesideASetSign(Call& call, const Chain& chain);
void smallONotZeroByHeight(Call& call, const Chain& chain);
bool levelWithADigit(const Call& call, const Chain& chain, int k);
void oneLevelWithADigit(Call& call, const Chain& chain);
Code letterOfATimesSign(const Call& call, int p);
void rowMeasuresTheRing(const Call& call, const Chain& chain, int k, int* full, int* line);
void ringNotZero(Call& call, const Chain& chain);
void ringNotAPoint(Call& call, const Chain& chain);
void dotNotRing(Call& call, const Chain& chain);
void normPairs(Call& call, const Chain& chain);
bool setOperand(Code c);
Code capitalOf(Code c);
bool smallOfACapital(const Call& call, int q);
void capOrCupNotLetter(Call& call, const Chain& chain);
void zeroNotO(Call& call, const Chain& chain);
void oneEndingAnEquation(Call& call, const Chain& chain);
void letterNotZero(Call& call, const Chain& chain);
void oneNotL(Call& call, const Chain& chain);
int definedHead(const Call& call, const Chain& chain);
void letterNotOneDefined(Call& call, const Chain& chain);
void letterNotBarDefined(Call& call, const Chain& chain);
void notAOne(Call& call, const Chain& chain);
void approxNotEquals(Call& call, const Chain& chain);
int xHeightOf(const Call& call, const Chain& chain, int skip);
int definedName(const Call& call, const Chain& chain);
void yDefined(Call& call, const Chain& chain);
void nineOnTheLine(Call& call, const Chain& chain);
void capitalDefinedAboveTheXHeight(Call& call, const Chain& chain);
void tauNotT(Call& call, const Chain& chain);
void matrixNamedByACapital(Call& call, const Chain& chain);
void accentNotBarByHeight(Call& call, const Chain& chain);
void capitalPoints(Call& call, const int* points, int count);
bool mayNameAPoint(const Call& call, const Chain& chain, int k);
void pointsNamedByCapitals(Call& call, const Chain& chain);
void smallNameUnderAnArrow(Call& call, const Chain& chain);
void digitAmongNumbersOnly(Call& call, const Chain& chain);
void fiveAmongSmallLetters(Call& call, const Chain& chain);
void aNotSmallO(Call& call, const Chain& chain);
void fiveNotSmallS(Call& call, const Chain& chain);
void oneNotSeven(Call& call, const Chain& chain);
void zeroNotSmallC(Call& call, const Chain& chain);
void bBetweenAAndC(Call& call, const Chain& chain);
void sixNotSmallB(Call& call, const Chain& chain);
void digitEndingATerm(Call& call, const Chain& chain);
void bPairedWithA(Call& call, const Chain& chain);
void primeNotDot(Call& call, const Chain& chain);
void minusNotDot(Call& call, const Chain& chain);
void xArgumentOfAFunction(Call& call, const Chain& chain);
void nNotR(Call& call, const Chain& chain);
void smallLetterAsItsTwin(Call& call, const Chain& chain);
void parallelNotNorm(Call& call, const Chain& chain);
void zeroNotSigmaOrAlpha(Call& call, const Chain& chain);
void digitNotForcedOne(Call& call, const Chain& chain);
void twoRaisedAlone(Call& call, const Chain& chain);
// Whether the chain headed by node head is a number alone (digits and points, no script).
bool chainIsANumber(const Call& call, int head);
void digitAloneBesideANumber(Call& call, const Chain& chain);
// Whether position k of the chain stands inside a number, or ends it right after "=" while the
// chain before computes a number (the zero rules' places).
bool insideANumber(const Call& call, const Chain& chain, int k);
bool equalsANumber(const Call& call, const Chain& chain, int k);
// Whether position k ends a limit's or script's chain right after "=" or an arrow (x \to 0, n = 0).
bool endsALimitsValue(const Call& call, const Chain& chain, int k);
// Whether position k ends a term of the line or of a radicand after a plus or minus sign (x - 6 = 8).
bool endsATerm(const Call& call, const Chain& chain, int k);
// Whether position k stands alone after a comparison ending the line, its code the formula's only one
// and no function word, sum or integral there (x^{2} = 6).
bool aloneAfterAComparison(const Call& call, const Chain& chain, int k);
void digitDegreeOfARadical(Call& call, const Chain& chain);
void timesBetweenFactors(Call& call, const Chain& chain);
void zeroNotEmptySet(Call& call, const Chain& chain);
void zeroNotCapitalC(Call& call, const Chain& chain);
void angleNamesItsPoints(Call& call, const Chain& chain);
int otherScript(const Call& call, const Chain& chain);
void qToNine(Call& call, Chain& chain);
int rowEnd(const Call& call, int head);
bool belongsUnder(const Call& call, int n, int x);
void chainEnd(Call& call, Chain& chain);

}  // namespace letters
}  // namespace hmc_refine

#endif  // MATH_ANALYSIS_HMC_LETTER_RULES_H
