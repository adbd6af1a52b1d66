// Model relations of every symbol pair and the rulebook that corrects them.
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

namespace {

using Code = HMC_SYMBOL_CODE;

constexpr Code kRadical = 0x221A, kIntegral = 0x222B, kContour = 0x222E, kSum = 0x2211, kProduct = 0x220F;
constexpr Code kLim = 0x4E19, kMin = 0x4E12, kMax = 0x4E13;

using hmc_vocab::isArrowOrArc;
using hmc_vocab::isBigOperator;
using hmc_vocab::isCapital;
using hmc_vocab::isIntegral;
using hmc_vocab::isLetter;
using hmc_vocab::isLetterOrDigit;
using hmc_vocab::isOperator;

// The number sets written with a double stroke.
bool isDoubleStruck(Code c) { return c == 0x2102 || c == 0x2115 || c == 0x211A || c == 0x211D || c == 0x2124; }
// The product dot and the ring operator.
bool isDotOrRing(Code c) { return c == 0x2219 || c == 0x2218; }
// Signs that take no scripts: the operators but the minus, and the relation signs beyond their
// comparisons (equivalence, similarity, subsets).
bool takesNoScript(Code c) {
  return (isOperator(c) && c != '-') || c == '~' || c == 0x221D || c == 0x223D || c == 0x2243 || c == 0x2248 ||
         c == 0x224C || c == 0x2252 || c == 0x2261 || c == 0x2262 || c == 0x226A || c == 0x226B ||
         (c >= 0x2282 && c <= 0x2289);
}
// What an operand may start with: a letter, digit or number set, an opening bracket, a radical or a
// function word.
bool startsOperand(Code c) {
  return isLetterOrDigit(c) || isDoubleStruck(c) || c == '(' || c == kRadical ||
         (hmcIsFunctionWord(c) && !isBigOperator(c));
}
bool isPrime(Code c) { return c == '\'' || c == 0x2032 || c == 0x5000; }
constexpr Code kPhi = 0x3D5, kLog = 0x4E23, kRing = 0x2218, kEmptySet = 0x2205;
bool isLogicSymbol(Code c) {
  return c == 0x2200 || c == 0x2203 || c == 0x2204 || c == 0x2208 || c == 0x2209 || c == 0x220B || c == 0x2229 ||
         c == 0x222A;
}
bool in(Code c, const char* set) {
  for (const char* p = set; *p != '\0'; ++p)
    if (c == static_cast<unsigned char>(*p)) return true;
  return false;
}
// A letter with no x-height part to tell its line by: a capital, b h k l, theta, delta, lambda.
bool isFullHeightLetter(Code c) { return isCapital(c) || in(c, "bhkl") || c == 0x3B8 || c == 0x3B4 || c == 0x3BB; }
bool is(int rel, std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), rel) != codes.end(); }

// The model relation of a pair depends on its nine raw features and the model's values alone, and the
// hypotheses of one request share most of their symbols, so most pairs of a later hypothesis were
// scored for an earlier one. The memo keeps each scored pair's two classes by its features, for as
// long as the model's values are the ones it was filled with (compared whole at each stage: a model
// rebound at the same address with other values empties it).
class RelationMemo {
 public:
  void bind(const SGM_REL* model) {
    snapshot_.clear();
    auto add = [this](const float* v, int count) { snapshot_.insert(snapshot_.end(), v, v + count); };
    add(model->offsets, SGM_REL_FEATURES);
    add(model->scales, SGM_REL_FEATURES);
    for (const SGM_REL_CLASS& k : model->classes) {
      add(k.weightTerms, SGM_REL_COMPONENTS);
      add(k.means, SGM_REL_COMPONENTS * SGM_REL_FEATURES);
      add(k.inverseVariances, SGM_REL_COMPONENTS * SGM_REL_FEATURES);
      add(k.constantTerms, SGM_REL_COMPONENTS);
    }
    // Bytes, not values: a NaN compares unequal to itself, and -0 equal to 0.
    if (snapshot_.size() != values_.size() ||
        std::memcmp(snapshot_.data(), values_.data(), snapshot_.size() * sizeof(float)) != 0) {
      values_.swap(snapshot_);
      clear();
    }
  }

  // The two classes kept for these raw features, or false.
  bool find(const float* raw, int* best, int* second) const {
    Key key;
    for (int k = 0; k < SGM_REL_FEATURES; ++k) key.v[k] = static_cast<int16_t>(raw[k]);
    for (size_t at = slotOf(key);; at = (at + 1) & (kSlots - 1)) {
      const Entry& e = table_[at];
      if (!e.used) return false;
      if (std::memcmp(e.key.v, key.v, sizeof key.v) == 0) {
        *best = e.best;
        *second = e.second;
        return true;
      }
    }
  }

  void keep(const float* raw, int best, int second) {
    if (used_ >= kSlots / 2) clear();  // a full table would slow every look-up; start again
    Key key;
    for (int k = 0; k < SGM_REL_FEATURES; ++k) key.v[k] = static_cast<int16_t>(raw[k]);
    size_t at = slotOf(key);
    while (table_[at].used) at = (at + 1) & (kSlots - 1);
    table_[at] = Entry{key, static_cast<int8_t>(best), static_cast<int8_t>(second), true};
    ++used_;
  }

 private:
  // Raw features are whole numbers in -10000..10000 (the clamp included), so 16 bits hold them exactly.
  struct Key {
    int16_t v[SGM_REL_FEATURES];
  };
  struct Entry {
    Key key;
    int8_t best, second;
    bool used;
  };
  static constexpr size_t kSlots = size_t{1} << 15;

  static size_t slotOf(const Key& key) {
    uint64_t h = 1469598103934665603ULL;
    for (int16_t v : key.v) h = (h ^ static_cast<uint16_t>(v)) * 1099511628211ULL;
    return static_cast<size_t>(h ^ (h >> 29)) & (kSlots - 1);
  }
  void clear() {
    table_.assign(kSlots, Entry{});
    used_ = 0;
  }

  std::vector<float> values_, snapshot_;
  std::vector<Entry> table_ = std::vector<Entry>(kSlots);
  size_t used_ = 0;
};

void normaliseRelationFeatures(const float* raw, const SGM_REL* model, float* features) {
  for (int k = 0; k < SGM_REL_FEATURES; ++k)
    features[k] = raw[k] == HMC_REL_FEATURE_CLAMP ? 0.0f : (raw[k] - model->offsets[k]) * model->scales[k];
}

RelationMemo& relationMemo() {
  thread_local RelationMemo memo;
  return memo;
}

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
    return isLetterOrDigit(code(k)) && saved(k).right - saved(k).left + 1 <= 2 * inkH(k);
  }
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
  void noStackingApart() const;
  bool stackingApart(int i, int j) const;
  void scriptsOfOneBaseSideBySide() const;
  void nothingStackedApartOnARadical() const;
  void nothingStackedApartOnASymbol() const;
  void closingPass() const;
  void raisedAfterClosing() const;
  int lineSymbolBefore(int i) const;
  int footOnLine(int k) const;
  void bracketScriptsStayInRadicand() const;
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

void Stage::modelRelations(const SGM_REL* model) const {
  float raw[SGM_REL_FEATURES], f[SGM_REL_FEATURES];
  // Every pair is scored, so the quick ranking (which needs costs that never fall) pays off here.
  const bool monotone = hmcRelationModelMonotone(model) != 0;
  RelationMemo& memo = relationMemo();
  memo.bind(model);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1, last = -1; j < n; ++j) {
      hmcRelationRawFeatures(w, i, j, raw);
      int best = -1, second = -1;
      if (!memo.find(raw, &best, &second)) {
        normaliseRelationFeatures(raw, model, f);
        if (monotone) {
          // Symbols further along a row mostly stand where the one before them stood.
          hmcRelationBestTwo(f, model, last, &best, &second);
        } else {
          int scores[SGM_REL_CLASSES], marks[SGM_REL_CLASSES];
          best = getGmmScore_REL(f, model, 0, scores, marks);
          int low = 9999999;
          for (int c = 0; c < SGM_REL_CLASSES; ++c)
            if (c != best && scores[c] < low) {
              low = scores[c];
              second = c;
            }
        }
        memo.keep(raw, best, second);
      }
      last = best;
      w->modelBest[i][j] = static_cast<int8_t>(best + 1);
      w->modelSecond[i][j] = static_cast<int8_t>(second + 1);
      w->modelBest[j][i] = static_cast<int8_t>(hmcInverseRelation(best + 1));
      w->modelSecond[j][i] = static_cast<int8_t>(hmcInverseRelation(second + 1));
    }
}

// Pass 1 for an ink symbol i and an item j.
void Stage::itemPair(int i, int j) const {
  const Code ci = code(i), cj = code(j);
  const int r = rel(i, j), x = ox(i, j), y = oy(i, j);
  if (cj == kRadical && r == HMC_REL_CONTAINER && (x < 0 || y < 0)) return takeSecond(i, j);
  if (ci == '-' && is(r, {HMC_REL_ABOVE, HMC_REL_BELOW}) && x < 0) return takeSecond(i, j);
  if (ci != kRadical && ci != '-' && r == HMC_REL_INSIDE) return takeSecond(i, j);
  if ((isArrowOrArc(cj) || cj == '-') && x > 0.8 * W(i) && r == HMC_REL_SUB_BASE) return takeSecond(i, j);
  if (cj == kRadical && x > 0 && y > 0.8 * W(i) && box(i).bottom < CY(j) && leftOfContour(i, j)) return set(i, j, HMC_REL_SUB);
  if (cj == kIntegral && r == HMC_REL_SUB_BASE && CY(i) < box(j).bottom - 0.2 * H(j) && x > -2 * W(j)) return takeSecond(i, j);
  if (cj == '-' && is(r, {HMC_REL_ABOVE, HMC_REL_BELOW}) && x < 0) return takeSecond(i, j);
  if (cj == kSum && r == HMC_REL_RIGHT && y < 0) return takeSecond(i, j);
}

// The rules of a sum-like operator i whose symbol j the model put low right.
void Stage::sumRules(int i, int j) const {
  const int x = ox(i, j), y = oy(i, j), minH = std::min(H(i), H(j));
  const HMC_RECT &a = box(i), &b = box(j);
  const bool followsDirectly = j == i + 1 && x > 0;
  const bool previousBelow = j - 1 > i && rel(i, j - 1) == HMC_REL_BELOW;
  if (CX(j) > CX(i) && b.bottom >= a.bottom && b.left - a.right < w->avgH && H(j) * 2 < H(i) &&
      (followsDirectly || previousBelow))
    return set(i, j, HMC_REL_BELOW);
  const int maxW = std::max(W(i), W(j));
  // A limit under the operator barely overlaps it in height, whichever side of its centre it starts.
  if ((y < 0.1 * minH || y < 0.05 * minH) && (x > -1.5 * maxW || x > 0.8 * W(j)) && !(code(i) == kProduct && i == 0))
    return set(i, j, HMC_REL_BELOW);
  if (y < 0.62 * minH && CX(j) > CX(i) && x > -W(i)) return set(i, j, HMC_REL_RIGHT);
  if (y < 0.62 * minH && CX(j) < CX(i) && x > -W(j)) return set(i, j, HMC_REL_LEFT);
}

// Pass 1 for an ink pair; true when a rule matched.
bool Stage::inkPair(int i, int j) const {
  const Code ci = code(i), cj = code(j);
  const int G = w->modelBest[i][j], S = w->modelSecond[i][j];
  const int x = ox(i, j), y = oy(i, j);
  const int Wi = W(i), Wj = W(j), Hi = H(i), Hj = H(j);
  const int minH = std::min(Hi, Hj), minW = std::min(Wi, Wj);
  const HMC_RECT &a = box(i), &b = box(j), &Bi = saved(i), &Bj = saved(j);
  const bool iBig = isBigOperator(ci), jBig = isBigOperator(cj);
  int r = rel(i, j);
  // Only a radical contains another symbol, whichever of the two is written first.
  if ((r == HMC_REL_CONTAINER && ci != kRadical) || (r == HMC_REL_INSIDE && ci != kRadical)) {
    takeSecond(i, j);
    r = rel(i, j);
  }
  auto byOrder = [&](bool first) { set(i, j, first ? HMC_REL_RIGHT : HMC_REL_LEFT); };

  if ((cj == ',' || cj == '.') && !iBig && (j == n - 1 || !isOperator(code(j + 1))) && G == HMC_REL_SUB &&
      (S == HMC_REL_RIGHT || y > -0.2 * Hi))
    return set(i, j, HMC_REL_RIGHT), true;
  if (cj == 0x2219 && !iBig && (G == HMC_REL_SUB || G == HMC_REL_SUP) && y > -0.2 * Hi && b.left - a.right >= -0.1 * std::max(Wi, Wj))
    return set(i, j, HMC_REL_RIGHT), true;
  if (ci == ',' && !jBig && G == HMC_REL_SUP && (S == HMC_REL_RIGHT || y > -0.2 * Hj)) return set(i, j, HMC_REL_RIGHT), true;
  if ((isLogicSymbol(ci) || isLogicSymbol(cj)) && is(r, {HMC_REL_SUB, HMC_REL_SUP, HMC_REL_SUB_BASE, HMC_REL_SUP_BASE}) && y >= 0.4 * minH)
    return byOrder(a.left < b.left), true;
  if (ci == 0x394 && r == HMC_REL_SUB && Bj.top < CY(i) && y >= 0.7 * minH) return set(i, j, HMC_REL_RIGHT), true;
  if (ci == 0x3C0 && r == HMC_REL_SUB && Bj.bottom < a.bottom) return set(i, j, HMC_REL_RIGHT), true;
  if (in(ci, "pqgy") && r == HMC_REL_SUP && Bi.bottom - Bj.top < 0.1 * minH) return set(i, j, HMC_REL_RIGHT), true;
  if (in(ci, "bdhklt") && r == HMC_REL_SUB && Bj.bottom - Bi.bottom < 0.1 * minH && Bj.top < CY(i)) return set(i, j, HMC_REL_RIGHT), true;
  if (((ci == '=' && w->strokeCount[i] == 2) || (cj == '=' && w->strokeCount[j] == 2)) && is(r, {HMC_REL_SUB, HMC_REL_SUP, HMC_REL_SUB_BASE, HMC_REL_SUP_BASE}) &&
      y >= 0.4 * minH)
    return byOrder(a.left < b.left), true;
  if (isIntegral(ci) && G == HMC_REL_SUB) {
    if (b.top < CY(i)) set(i, j, HMC_REL_RIGHT);
    else if (b.top < CY(i) + 0.1 * Hi && Hj >= 0.25 * Hi) set(i, j, HMC_REL_RIGHT);
    else if (x > -0.5 * Hi) set(i, j, HMC_REL_BELOW);
    return true;
  }
  if (isIntegral(ci) && G == HMC_REL_SUP) {
    if (CY(i) < b.bottom) set(i, j, HMC_REL_RIGHT);
    else if (x > -0.5 * Hi) set(i, j, HMC_REL_ABOVE);
    return true;
  }
  if (isIntegral(cj) && G == HMC_REL_SUP_BASE && x >= 1) return set(i, j, HMC_REL_BELOW), true;
  if (isIntegral(cj) && G == HMC_REL_SUB_BASE && x >= 1) return set(i, j, HMC_REL_ABOVE), true;
  if (isIntegral(ci) && G == HMC_REL_RIGHT && x > -Wj) {
    if (b.bottom < CY(i) - 0.1 * Hi && x < 0.3 * Hi) set(i, j, HMC_REL_ABOVE);
    else if (b.top >= CY(i) + 0.1 * Hi && x < 0.3 * Hi) set(i, j, HMC_REL_BELOW);
    return true;
  }
  if (isIntegral(cj) && G == HMC_REL_RIGHT && x > -Wi && a.bottom < CY(j) - 0.1 * Hj && Wi < 0.3 * Hj && CY(i) < CY(j) - 0.3 * Hj)
    return set(i, j, HMC_REL_BELOW), true;
  if (ci == kSum && G == HMC_REL_SUB) return sumRules(i, j), true;
  if ((ci == kLim || ci == kMin || ci == kMax || ci == kProduct) && (G == HMC_REL_SUB || G == HMC_REL_SUP_BASE)) return sumRules(i, j), true;
  if ((ci == kSum || ci == kProduct || ci == kLim || ci == kMin || ci == kMax) && (G == HMC_REL_SUP || G == HMC_REL_SUB_BASE)) {
    if (x > 0.5 * minW && y > 0) set(i, j, CY(j) > CY(i) ? HMC_REL_BELOW : HMC_REL_ABOVE);
    return true;
  }
  if (ci == '-' && cj == '-' && is(r, {HMC_REL_BELOW, HMC_REL_ABOVE})) {
    if (!(x > 0.03 * minW) && !shortBarBetweenBars(i, j)) set(i, j, HMC_REL_NONE);
    return true;
  }
  if (ci == '-' && cj != '-' && (G == HMC_REL_SUP_BASE || G == HMC_REL_SUB) && x > -0.1 * minW && y < 0)
    return set(i, j, CY(j) < CY(i) ? HMC_REL_ABOVE : HMC_REL_BELOW), true;
  if (ci != '-' && cj == '-' && G == HMC_REL_SUB_BASE && x > 0) return set(i, j, HMC_REL_ABOVE), true;
  if (!iBig && cj == '-' && G == HMC_REL_SUB && Wj * 2 < Wi && CX(i) < b.left) return set(i, j, HMC_REL_SUP), true;
  if ((ci == '=' || ci == '-') && (cj == '-' || cj == '=') && is(r, {HMC_REL_BELOW, HMC_REL_ABOVE, HMC_REL_SUB_BASE, HMC_REL_SUP_BASE}) && x * 2 < minW && y > 0 &&
      CX(i) < CX(j))
    return set(i, j, HMC_REL_RIGHT), true;
  if (ci == '-' && (cj == '-' || cj == '1') && (G == HMC_REL_RIGHT || G == HMC_REL_LEFT) && y < -0.15 * minH) return set(i, j, HMC_REL_NONE), true;
  auto overlapShare = [&](Code other) { return isLetter(other) ? 0.4 : (hmcIsDigit(other) ? 0.45 : 0.5); };
  if (isArrowOrArc(cj) && r == HMC_REL_SUB_BASE && x > overlapShare(ci) * minW && CY(j) < CY(i) && x > 0 && y < 0.3 * minH)
    return set(i, j, HMC_REL_ABOVE), true;
  if (isArrowOrArc(ci) && is(r, {HMC_REL_SUB_BASE, HMC_REL_SUP}) && x > overlapShare(cj) * minW && CY(i) < CY(j) && x > 0 && y < 0.3 * minH)
    return set(i, j, HMC_REL_BELOW), true;
  if ((isArrowOrArc(ci) || isArrowOrArc(cj)) &&
      (is(r, {HMC_REL_ABOVE, HMC_REL_BELOW}) || (is(r, {HMC_REL_SUP, HMC_REL_SUB}) && S == HMC_REL_RIGHT) || (is(r, {HMC_REL_SUB_BASE, HMC_REL_SUP_BASE}) && S == HMC_REL_LEFT)) && x < 0)
    return byOrder(CX(i) < CX(j)), true;
  if (ci == '-' && (G == HMC_REL_SUB || G == HMC_REL_SUP) && y > 0.5 * minH && x < 0) return byOrder(CX(i) < CX(j)), true;
  // A degree sits over the radical's tick, reaching into its box as an item degree must; a symbol
  // further left, such as the exponent of what stands before the radical, is none. Written right
  // after the radical, it is its degree also a little left of the box (closer than a tenth of its
  // height): an exponent of what stands before comes earlier.
  const bool jDegreeLike = hmcIsDigit(cj) || hmcIsLatinLetter(cj), iDegreeLike = hmcIsDigit(ci) || hmcIsLatinLetter(ci);
  const bool writtenNext = j == i + 1 && a.left - b.right < 0.1 * Hi;
  if (ci == kRadical && jDegreeLike && CX(j) < CX(i) && b.bottom < CY(i) + 0.1 * Hi && a.top < b.bottom &&
      leftOfContour(j, i) && (x > 0 || writtenNext))
    return set(i, j, HMC_REL_SUB_BASE), true;
  if (cj == kRadical && iDegreeLike && CX(i) < CX(j) && a.bottom < CY(j) + 0.1 * Hj && b.top < a.bottom &&
      leftOfContour(i, j) && x > 0)
    return set(i, j, HMC_REL_SUB), true;
  if (ci == kRadical && Wj < Wi && y > 0.8 * minH && x > 0.5 * Wj && a.left < b.left) return set(i, j, HMC_REL_INSIDE), true;
  if (ci == kRadical && cj == '-' && x > 0.8 * Wj && a.top < b.top) return set(i, j, HMC_REL_INSIDE), true;
  if (ci == kRadical && r == HMC_REL_SUB_BASE) return set(i, j, HMC_REL_NONE), true;
  if (ci == kRadical && (cj == '+' || w->second[j] == '+') && Wi > 3 * Hi && b.right <= a.right) {
    const int apart = std::abs(CX(j) - CX(i));
    if (!(apart >= 2.5 * Hi || (j == i + 1 && apart < 1.2 * Hi))) byOrder(CX(i) < CX(j));
    return true;
  }
  if ((ci == '(' || ci == '[') && y > 0.6 * minH && x > -1.5 * minW && (G == HMC_REL_SUB || G == HMC_REL_SUP)) return set(i, j, HMC_REL_RIGHT), true;
  if ((cj == '(' || cj == '{') && x > -4 * Wi && G == HMC_REL_SUP && (y > 0.8 * minH || (S == HMC_REL_RIGHT && y > 0.35 * minH)) &&
      ci != ']' && ci != kRadical && !in(ci, "bdhkl") && (ci != 'f' || w->strokeCount[i] == 1))
    return set(i, j, HMC_REL_RIGHT), true;
  if (ci == ')' && G == HMC_REL_SUB && y > 0.6 * minH) return set(i, j, HMC_REL_RIGHT), true;
  const double ratio = static_cast<double>(Hi) / Hj;
  if (ratio > 0.8 && ratio < 1.25 && y > 0.65 * minH && !in(ci, "pqybdfhijk") && isLetter(ci) && hmcIsDigit(cj))
    return set(i, j, HMC_REL_RIGHT), true;
  if (in(ci, "bdhiklt") && G == HMC_REL_SUB && S == HMC_REL_RIGHT && in(cj, "acemnorsuvwxz") && y > 0.6 * minH) return set(i, j, HMC_REL_RIGHT), true;
  if (ci == 'd' && (in(cj, "txyzTXYZ") || cj == 0xD7) && y > 0.3 * minH) return set(i, j, HMC_REL_RIGHT), true;
  if ((isLetter(ci) || hmcIsDigit(ci) || hmcIsFunctionWord(ci)) && cj == '=' && b.bottom <= a.bottom)
    return set(i, j, HMC_REL_RIGHT), true;
  return laterPairTypes(i, j);
}

// Two stacked bars that do not overlap are unrelated, unless the shorter one sits in a column of bars:
// another bar on its far side that it overlaps, their centres less than 0.4 of that bar's width apart
// (a bar's height is a pen width, too thin to measure a column by).
bool Stage::shortBarBetweenBars(int i, int j) const {
  const int s = W(i) < W(j) ? i : j, o = s == i ? j : i;
  for (int k = 0; k < n; ++k) {
    if (k == i || k == j || code(k) != '-') continue;
    const bool between = (CY(o) < CY(s) && CY(s) < CY(k)) || (CY(o) > CY(s) && CY(s) > CY(k));
    if (between && ox(s, k) > 0.03 * std::min(W(s), W(k)) && std::abs(CX(s) - CX(k)) < 0.4 * W(k)) return true;
  }
  return false;
}

// Pass 1, the pair types after the tabled rules: symbols that reach above and below the line (U+03D5,
// capitals, Greek letters) beside a letter or digit of the same line, primes, and commas and points
// before the next symbol. True when a rule matched.
bool Stage::laterPairTypes(int i, int j) const {
  const Code ci = code(i), cj = code(j);
  const int G = w->modelBest[i][j], S = w->modelSecond[i][j], r = rel(i, j);
  const int x = ox(i, j), y = oy(i, j), Hi = H(i), Hj = H(j), minH = std::min(Hi, Hj);
  const HMC_RECT &a = box(i), &b = box(j);
  // U+03D5 reaches both above and below a letter beside it, so the model reads either as a script.
  if ((ci == kPhi || cj == kPhi) && isLetterOrDigit(ci == kPhi ? cj : ci) && is(r, {HMC_REL_SUB, HMC_REL_SUP, HMC_REL_SUB_BASE, HMC_REL_SUP_BASE}) && y >= 0.6 * minH) {
    const int other = ci == kPhi ? j : i, phi = ci == kPhi ? i : j;
    if (CY(other) > box(phi).top + 0.2 * H(phi) && CY(other) < box(phi).bottom - 0.2 * H(phi))
      return set(i, j, CX(i) < CX(j) ? HMC_REL_RIGHT : HMC_REL_LEFT), true;
  }
  // A capital or Greek letter and a letter or digit standing on the same bottom line.
  if ((isCapital(ci) || hmcIsGreekSmall(ci)) && isLetterOrDigit(cj) && (G == HMC_REL_SUB || G == HMC_REL_SUP) &&
      std::abs(b.bottom - a.bottom) < 0.1 * std::max(Hi, Hj) && y >= 0.5 * minH && b.left > CX(i))
    return set(i, j, HMC_REL_RIGHT), true;
  // A prime is written high right of its symbol but stays on its baseline; a full-sized symbol after
  // a prime is no script of it.
  if (isPrime(cj) && !isBigOperator(ci) && (G == HMC_REL_SUP || G == HMC_REL_SUB) && b.bottom < CY(i) && b.left - a.right < 0.5 * Hi &&
      x > -0.5 * Hi)
    return set(i, j, HMC_REL_RIGHT), true;
  if (isPrime(ci) && (G == HMC_REL_SUB || G == HMC_REL_SUP) && Hj > 1.5 * Hi && b.left > a.left) return set(i, j, HMC_REL_RIGHT), true;
  // Only a degree stands up-left of a radical; written before the radical and not its degree, the
  // symbol is unrelated to it, as when written after it.
  if (cj == kRadical && r == HMC_REL_SUB) return set(i, j, HMC_REL_NONE), true;
  // The model's radicand whose centre lies right of the radical is the next symbol after it.
  if (ci == kRadical && r == HMC_REL_INSIDE && CX(j) > a.right) return set(i, j, HMC_REL_RIGHT), true;
  // A point after a number, like a comma before the next item, is followed on the line.
  if (ci == '.' && !isBigOperator(cj) && G == HMC_REL_SUP && (S == HMC_REL_RIGHT || y > -0.2 * Hj)) return set(i, j, HMC_REL_RIGHT), true;
  return false;
}

// Pass 2: limits of a big operator followed by its baseline, and a relation to a bar or operator
// carried on to the next symbol of the same row.
void Stage::pass2() const {
  for (int i = 0; i + 1 < ink; ++i) {
    const int j = i + 1, r = rel(i, j);
    if (isBigOperator(code(i)) && (r == HMC_REL_SUP_BASE || r == HMC_REL_SUB_BASE) && ox(i, j) > -1.5 * W(i) && i + 2 < n && rel(j, i + 2) == HMC_REL_RIGHT)
      set(i, j, r == HMC_REL_SUP_BASE ? HMC_REL_BELOW : HMC_REL_ABOVE);
  }
  for (int b = 0; b < ink; ++b) {
    if (code(b) != '-' && !isBigOperator(code(b))) continue;
    for (int s = 0; s + 1 < n; ++s) {
      const int r = rel(b, s), u = s + 1;
      if (s == b || u == b || (r != HMC_REL_BELOW && r != HMC_REL_ABOVE) || rel(s, u) != HMC_REL_RIGHT || rel(b, u) == r) continue;
      const double ratio = static_cast<double>(H(u)) / H(s);
      if (oy(s, u) > 0.7 * std::min(H(s), H(u)) && ratio > 0.7 && ratio < 1.5 && box(u).left - box(s).right < 0.8 * W(s))
        set(b, u, r);
    }
  }
}

// Pass 3: a symbol stands over or under one bar; when it has two and one is an arrow or arc, the
// other relation goes.
void Stage::pass3() const {
  for (int s = 0; s < n; ++s) {
    if (isBigOperator(code(s)) || code(s) == '-') continue;
    int arrow = -1, other = -1;
    for (int k = 0; k < n; ++k) {
      if (k == s || isBigOperator(code(k)) || code(k) == '-' || (rel(s, k) != HMC_REL_BELOW && rel(s, k) != HMC_REL_ABOVE)) continue;
      if (isArrowOrArc(code(k))) arrow = k;
      else other = k;
    }
    if (arrow >= 0 && other >= 0) set(s, other, HMC_REL_NONE);
  }
}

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
        if (!isLetterOrDigit(kindOf(o)) || saved(o).right - saved(o).left + 1 > 2 * inkH(o)) break;
        const int footI = box(i).bottom, footS = box(last).bottom, footO = box(o).bottom;
        const bool scriptSide = r == HMC_REL_SUB ? footS > footI && footO > footI : footS < footI && footO < footI;
        if (!scriptSide || 2 * std::abs(footO - footS) >= std::abs(footO - footI)) break;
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
// and close to it: such a limit counts only with its partner there too. A fraction bar neither
// starts nor continues a limit, and a row that holds its value (i=1) takes no letter after it.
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
          partner = k != first && small(k) && past(k) && std::abs(box(k).left - box(first).left) <= reach &&
                    (to == HMC_REL_ABOVE ? lower(k) : upper(k)) && !overOrUnderBar(k) && !fractionBar(k);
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
    const int belowArgument = [&] {
      if (!small || !isLetterOrDigit(code(j))) return -1;
      int end = j + 1;
      while (end < ink && is(rel(i, end), {HMC_REL_RIGHT, HMC_REL_SUB}) && isLetterOrDigit(code(end)) && sizeOf(end) < 1.15 * sizeOf(j) &&
             std::abs(box(end).bottom - box(j).bottom) < 0.1 * H(i))
        ++end;
      if (end >= ink || rel(i, end) != HMC_REL_RIGHT || !isLetterOrDigit(code(end))) return -1;
      for (int k = j; k < end; ++k)
        if (sizeOf(k) >= 0.8 * sizeOf(end) || box(k).bottom - box(end).bottom <= 0.15 * H(k)) return -1;
      return end;
    }();
    if (r == HMC_REL_SUB && !(small && low) && !lowered(j) && belowArgument < 0) set(i, j, HMC_REL_RIGHT);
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

// A small round symbol read as the ring, or as a zero or an o with the ring operator next in its
// list, standing between two operands with its bottom below the middle of the one before it, sits at an
// operator's height: it is the ring between them (ax∘8), not a raised zero. A raised zero stays
// clear of its base's lower half.
bool Stage::ringBetweenOperands(int base, int j) const {
  const int k = j + 1;
  if (k >= ink || !((in(code(j), "0oO") && w->ringTied[j]) || code(j) == kRing)) return false;
  if (!startsOperand(code(base)) && code(base) != ')') return false;
  if (!startsOperand(code(k)) || rel(base, k) != HMC_REL_RIGHT) return false;
  return H(j) < 0.7 * std::max(H(base), H(k)) && box(j).bottom > CY(base) && box(j).bottom < box(base).bottom;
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

bool isComparisonOrArrow(Code c);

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
    if (b.right - b.left + 1 > kFlat * inkH) return HMC_REL_NONE;  // an equals sign or a bar read as a letter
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
    const Code c = kindOf(s);
    const bool caseInDoubt = c < 0x80 && c != 0 && std::strchr("COSUVWXZ", static_cast<int>(c)) != nullptr;
    return (b.bottom - b.top + 1) / hmc_analysis::heightShare(caseInDoubt ? c + ('a' - 'A') : c);
  };
  // Operands after the script's symbol s of the same size and shift, with a plus or minus between
  // them, join the script r of i.
  const auto goOn = [this, &bySize](int i, int s, int r, int row) {
    for (int k = s + 1; k < ink;) {
      const int o = code(k) == '+' || code(k) == '-' ? k + 1 : k;
      if (o >= ink || rel(i, k) != HMC_REL_RIGHT || rel(i, o) != HMC_REL_RIGHT || bySize(i, o, row) != r) break;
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
      if (CY(j) < box(s).top - 0.3 * H(s) || CY(j) > box(s).bottom) continue;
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
        if (!isLetterOrDigit(kindOf(o)) || standsApart(i, o)) break;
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
    const int r = bySize(i, s, row);
    if (r == HMC_REL_NONE || (s != j && (r == HMC_REL_SUB || !is(rel(i, j), {HMC_REL_RIGHT, r})))) continue;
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
  if (c == 0x4E02) return 0.14;
  return c == 0x4E01 || c == 0x4E03 ? 0.28 : 0.0;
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
  constexpr double kTop = 0.5, kInk = 1.2, kXHeight = 0.14, kLowered = 0.3,
                   kLedBySign = 0.3, kSubSize = 0.75, kFoot = 0.06;
  constexpr Code kTimes = 0xD7;
  // The least raise of an exponent off the base's bottom, over the base's ink height; 0 for no base.
  const auto raisedBy = [](Code c) {
    if (hmcIsDigit(c)) return c == '1' ? 0.0 : 0.2;  // a one is as often a bar (|b|)
    if (trigWordRaise(c) > 0.0) return trigWordRaise(c);
    if (c == kTimes || (c < 0x80 && hmc_analysis::heightShare(c) < 0.7)) return kXHeight;
    const bool tall = c < 0x80 && std::isalpha(static_cast<int>(c));
    return tall && std::strchr("fgjpqyQ", static_cast<int>(c)) == nullptr ? 0.28 : 0.0;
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
    const bool signLevel = s == j || (is(rel(i, j), {HMC_REL_RIGHT, HMC_REL_SUP}) && CY(j) < CY(i) && CY(j) > box(s).top - 0.3 * H(s) && CY(j) < box(s).bottom);
    const bool carries = !digit && s + 1 < ink && rel(s, s + 1) == HMC_REL_SUP;
    // A times sign's exponent may have been put up already; the sign keeps it only by this test.
    const bool onLine = rel(i, s) == HMC_REL_RIGHT || (code(i) == kTimes && s == j && rel(i, s) == HMC_REL_SUP);
    // After a letter a minus is as often the line's (x-3): the operands after a binary minus stand
    // raised 0.25 of the letter's height at most, those of a negative exponent 0.35 and more.
    const double least = digit || s == j ? raised : std::max(raised, kLedBySign);
    if (onLine && !carries && signLevel && compactOperand(s) && !standsApart(i, s) && (trigWordRaise(code(i)) == 0.0 || hmcIsDigit(code(s))) &&
        base.bottom - footOnLine(s) > least * h && first.top - base.top < kTop * h && inkH(s) < kInk * h) {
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
            (inkH(o) <= 1.1 * h &&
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
    // A capital of the same shape as its small letter (X for x) is measured as the small one.
    const Code cj = code(j);
    const bool caseInDoubt = cj < 0x80 && cj != 0 && std::strchr("COSUVWXZ", static_cast<int>(cj)) != nullptr;
    if (inkH(j) / hmc_analysis::heightShare(caseInDoubt ? cj + ('a' - 'A') : cj) >= kSmall * h) continue;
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
    if (!compactOperand(o) || standsApart(base, o) || inkH(o) >= kInk * h) break;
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
    // beta gamma zeta eta mu xi rho varsigma phi chi psi, and the open phi
    if (c == 0x3B2 || c == 0x3B3 || c == 0x3B6 || c == 0x3B7 || c == 0x3BC || c == 0x3BE || c == 0x3C1 ||
        c == 0x3C2 || c == 0x3C6 || c == 0x3C7 || c == 0x3C8 || c == kPhi)
      continue;
    const int j = i + 1, h = inkH(i);
    if (rel(i, j) != HMC_REL_RIGHT || !compactOperand(j) || standsApart(i, j) || isScriptOrLimit(i)) continue;
    if (saved(i).bottom - footOnLine(j) <= kRaised * h || inkH(j) >= kSmaller * h) continue;
    set(i, j, HMC_REL_SUP);
  }
}

// Whether m, written after a radical's radicand and not yet inside it, belongs to the radicand:
// it stands under the bar's height, belongs to no other radical, and either is the script written
// right after a letter or digit inside (the 2 of \sqrt{a^{2}+b^{2}}), follows an operator that ends
// the radicand (a radicand never ends in a plus or minus), or is the operand next on the line of the
// radicand's last symbol, the bar covering more than half the gap to it or ending within that symbol.
bool Stage::joinsRadicand(int root, int m) const {
  if (is(rel(root, m), {HMC_REL_INSIDE, HMC_REL_LEFT, HMC_REL_ABOVE, HMC_REL_BELOW}) || box(m).bottom < box(root).top + 0.3 * H(root) || CX(m) < CX(root))
    return false;
  for (int k = 0; k < ink; ++k)
    if (k != root && code(k) == kRadical && is(rel(k, m), {HMC_REL_INSIDE, HMC_REL_SUB_BASE})) return false;
  // A letter or digit more than twice as wide as high is an equals sign or bar read as one.
  const bool operand = isLetterOrDigit(code(m)) && saved(m).right - saved(m).left <= 2 * (saved(m).bottom - saved(m).top);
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
  // Or it ends within the radicand's last symbol (short of a quarter of its width past it), and the
  // next one follows that symbol no farther than it followed the radicand's symbol before it
  // (\sqrt{b^{2}-4ac} with the bar ending over the a).
  const int prev = last - 1;
  return prev > root && rel(root, prev) == HMC_REL_INSIDE && box(root).right < box(last).right + 0.25 * W(last) &&
         box(m).left - box(last).right <= box(last).left - box(prev).right;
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
    return hmcIsDigit(code(before)) && hmcIsDigit(code(after)) && CY(point) > CY(before) + 0.25 * h &&
           std::abs(CY(after) - CY(before)) < 0.25 * h;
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
      if (W(bar) <= 2 * W(k) || box(j).bottom >= box(bar).top || box(bar).left > box(k).left) continue;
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
      if (2 * (box(m).right - box(bar).right) <= W(m) || box(m).left - box(bar).right >= H(k)) continue;
      if (std::abs(CY(m) - CY(k)) >= std::abs(CY(m) - CY(bar))) continue;
      const bool over = rel(k, bar) == HMC_REL_BELOW;
      if (over ? box(m).bottom < box(bar).top : box(m).top > box(bar).bottom) {
        set(m, bar, rel(k, bar));
        break;
      }
    }
  }
}

bool isComparisonOrArrow(Code c);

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
      if (W(bar) <= 2 * W(k) || box(j).bottom >= box(bar).top) continue;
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
// fraction), and the bar is more than twice as wide as the row's symbol.
void Stage::rowStartsBeforeBar() const {
  for (int s = 0; s + 1 < ink; ++s) {
    const int u = s + 1;
    if (rel(s, u) != HMC_REL_RIGHT || !(startsOperand(code(s)) || code(s) == '-' || code(s) == 0xB1)) continue;
    if (placedOutsideAPart(s)) continue;
    for (int bar = 0; bar < ink; ++bar) {
      const int side = sideOfAFraction(u, s, bar);
      if (side == HMC_REL_NONE || W(bar) <= 2 * W(u) || box(s).right >= box(bar).left) continue;
      if (box(bar).left - box(s).right >= 0.75 * w->avgH) continue;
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
// sides of a statement, starts no part.
void Stage::rowStartsFurtherBeforeBar() const {
  for (int s = ink - 2; s >= 0; --s) {
    const int u = s + 1;
    if (rel(s, u) != HMC_REL_RIGHT || code(s) == '-' || isComparisonOrArrow(code(s))) continue;
    if (placedOutsideAPart(s)) continue;
    for (int bar = 0; bar < ink; ++bar) {
      const int side = sideOfAFraction(u, s, bar);
      if (side == HMC_REL_NONE || box(u).left >= box(bar).left || box(s).right >= box(bar).left) continue;
      if (box(u).left - box(s).right >= 0.75 * w->avgH) continue;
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
      if (box(j).bottom >= CY(root) + 0.1 * H(root)) continue;
      int tallest = 0;
      bool first = true;
      for (int k = 0; k < n && first; ++k) {
        if (k == j || k == root || rel(root, k) != HMC_REL_INSIDE) continue;
        tallest = std::max(tallest, H(k));
        first = box(k).left > box(j).right && !is(rel(j, k), {HMC_REL_BELOW, HMC_REL_ABOVE});
      }
      if (first && H(j) < 0.6 * tallest) set(root, j, HMC_REL_SUB_BASE);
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
      if (box(j).left > box(root).left || box(j).bottom >= CY(root) + 0.1 * H(root)) continue;
      int tallest = 0, start = box(root).right;
      bool taken = false;  // the degree or radicand of another radical (\sqrt[5]{\sqrt{x}})
      for (int k = 0; k < n; ++k) {
        taken = taken || (k != root && code(k) == kRadical && is(rel(k, j), {HMC_REL_INSIDE, HMC_REL_SUB_BASE}));
        if (k != j && k != root && rel(root, k) == HMC_REL_INSIDE) {
          tallest = std::max(tallest, H(k));
          start = std::min<int>(start, box(k).left);
        }
      }
      if (!taken && box(j).right < start && H(j) < 0.6 * tallest) set(root, j, HMC_REL_SUB_BASE);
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
    if (box(j).left > box(root).left || box(j).bottom >= CY(root) + 0.1 * H(root)) continue;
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
  const auto relationSign = [](Code c) {
    return c == '<' || c == '=' || c == '>' || c == '~' || c == 0x2260 || c == 0x2264 || c == 0x2265 || c == 0x221D ||
           c == 0x223C || c == 0x223D || c == 0x2243 || c == 0x2245 || c == 0x2248 || c == 0x224C || c == 0x2252 ||
           c == 0x2261 || c == 0x2262 || c == 0x226A || c == 0x226B;
  };
  for (int root = 0; root < ink; ++root) {
    if (code(root) != kRadical) continue;
    int last = -1;
    for (int k = 0; k < ink; ++k)
      if (rel(root, k) == HMC_REL_INSIDE) last = k;
    if (last < 0 || last + 1 >= ink || !relationSign(code(last))) continue;
    const int next = last + 1;
    if (next == root || is(rel(root, next), {HMC_REL_INSIDE, HMC_REL_CONTAINER}) || box(next).left <= box(last).left) continue;
    bool rightmost = true;
    for (int k = 0; k < n && rightmost; ++k)
      rightmost = k == last || rel(root, k) != HMC_REL_INSIDE || box(k).left < box(last).left;
    if (rightmost) set(root, last, HMC_REL_RIGHT);
  }
}

// The comparisons and arrows, which join the two sides of a statement.
bool isComparisonOrArrow(Code c) {
  return c == '<' || c == '=' || c == '>' || c == '~' || c == 0x2260 || c == 0x2264 || c == 0x2265 || c == 0x221D ||
         c == 0x223C || c == 0x223D || c == 0x2243 || c == 0x2245 || c == 0x2248 || c == 0x224C || c == 0x2252 ||
         c == 0x2261 || c == 0x2262 || c == 0x226A || c == 0x226B || (c >= 0x2190 && c <= 0x21FF);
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

}  // namespace

extern "C" {

void hmcRelationRawFeatures(const HMC_ANALYSIS_WORK* w, int i, int j, float* raw) {
  const HMC_RECT &a = w->savedBoxes[i], &b = w->savedBoxes[j];
  const int dx = (a.left + a.right) / 2 - (b.left + b.right) / 2;
  const int dy = (a.top + a.bottom) / 2 - (b.top + b.bottom) / 2;
  const int d = std::max(1, static_cast<int>(FastSqrt(static_cast<uint32_t>(dx * dx + dy * dy))));
  const int values[SGM_REL_FEATURES] = {b.bottom - b.top + 1, w->mx[i] - w->mx[j], w->my[i] - w->my[j],
                                        b.left - a.right,     b.left - a.left,     b.right - a.right,
                                        a.bottom - b.top,     b.top - a.top,       b.bottom - a.bottom};
  for (int k = 0; k < SGM_REL_FEATURES; ++k) {
    const float v = static_cast<float>(values[k]) / static_cast<float>(d) * 1000.0f;
    if (v > 10000.0f) raw[k] = HMC_REL_FEATURE_CLAMP;
    else if (v < -10000.0f) raw[k] = -10000.0f;
    else raw[k] = static_cast<float>(static_cast<int16_t>(v));
  }
}

void hmcRelationFeatures(const HMC_ANALYSIS_WORK* w, int i, int j, const SGM_REL* model, float* features) {
  float raw[SGM_REL_FEATURES];
  hmcRelationRawFeatures(w, i, j, raw);
  normaliseRelationFeatures(raw, model, features);
}

void hmcSpatialRelations(HMC_EXPR_TREE* tree, HMC_ANALYSIS_WORK* work, const SGM_REL* model, int passes) {
  const int n = tree->symbolCount;
  const Stage s(tree, work, n, n - tree->itemCount);
  s.modelRelations(model);
  for (int i = 0; i < s.ink; ++i)
    for (int j = i + 1; j < n; ++j) hmcSetRelation(tree, i, j, work->modelBest[i][j]);
  hmcCorrectRelations(tree, work, passes);
}

void hmcCorrectRelations(HMC_EXPR_TREE* tree, HMC_ANALYSIS_WORK* work, int passes) {
  const int n = tree->symbolCount;
  const Stage s(tree, work, n, n - tree->itemCount);
  if ((passes & HMC_REL_PASS_PAIRS) != 0)
    for (int i = 0; i < s.ink; ++i)
      for (int j = i + 1; j < n; ++j) {
        hmcSetRelation(tree, i, j, work->modelBest[i][j]);
        if (j >= s.ink) s.itemPair(i, j);
        else s.inkPair(i, j);
      }
  if ((passes & HMC_REL_PASS_CONTEXT) != 0) s.pass2();
  if ((passes & HMC_REL_PASS_ONE_BAR) != 0) s.pass3();
  if ((passes & HMC_REL_PASS_LIMITS) != 0) s.limitsPass();
  if ((passes & HMC_REL_PASS_BAR_ROWS) != 0) s.barRowsPass();
  if ((passes & HMC_REL_PASS_ONE_AS_BAR) != 0) s.oneAsBarPass();
  if ((passes & HMC_REL_PASS_LOG_BASE) != 0) s.logBasePass();
  if ((passes & HMC_REL_PASS_SCRIPT_SIZES) != 0) s.scriptSizesPass();
  if ((passes & HMC_REL_PASS_OPERATORS) != 0) s.operatorPass();
  if ((passes & HMC_REL_PASS_SHORT_BARS) != 0) {
    s.degreeInTheHook();
    s.degreeOverTheHook();
    s.degreeWrittenAfterTheRadical();
    s.radicandsPass();
    s.relationSignEndsNoRadicand();
    s.comparisonLeavesRadicand();
    s.leadingSignsPass();
    s.scriptsPastBarEnd();
    s.rowPastBarEnd();
    s.rowRunsOnPastBarEnd();
    s.signBeforeOverhangingNumerator();
    s.rowStartsBeforeBar();
    s.rowStartsFurtherBeforeBar();
    s.nothingStackedBesideABar();
  }
  if ((passes & HMC_REL_PASS_CLOSING) != 0) {
    s.closingPass();
    s.raisedAfterClosing();
    s.bracketScriptsStayInRadicand();
  }
  // After the closing bracket's exponents are found: they go on at their foot as a letter's do.
  if ((passes & HMC_REL_PASS_OPERATORS) != 0) {
    s.scriptsGoOnAtTheirFoot();
    s.scriptSignsOnTheScriptsLine();
  }
  if ((passes & HMC_REL_PASS_TRIPLES) != 0) s.triplesPass();
  if ((passes & HMC_REL_PASS_COMMAS) != 0) s.commaPass();
  if ((passes & HMC_REL_PASS_PRIMES) != 0) s.primesPass();
}

}  // extern "C"
