// Model relations of every symbol pair and the rulebook that corrects them.
#include "math/analysis/hmc_relations.h"

#include "hmc_added_rules.h"
#include "hmc_relation_stage.h"

#include <cstring>
#include <vector>

namespace hmc_relation_rules {
namespace {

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

}  // namespace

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

// The specified stages after the rulebook of pairs, in their order, each under the pass flag that
// turns it on: the context of three symbols, one bar per symbol, limits and rows of bars, the 1 read
// as a bar, the base of a logarithm, operators that take no scripts, a closing bracket's superscript,
// runs of three symbols, commas and primes.
struct StageRow {
  int pass;
  void (Stage::*run)() const;
};
constexpr StageRow kStages[] = {
    {HMC_REL_PASS_CONTEXT, &Stage::pass2},           {HMC_REL_PASS_ONE_BAR, &Stage::pass3},
    {HMC_REL_PASS_LIMITS, &Stage::limitsPass},       {HMC_REL_PASS_BAR_ROWS, &Stage::barRowsPass},
    {HMC_REL_PASS_ONE_AS_BAR, &Stage::oneAsBarPass}, {HMC_REL_PASS_LOG_BASE, &Stage::logBasePass},
    {HMC_REL_PASS_OPERATORS, &Stage::operatorPass},  {HMC_REL_PASS_CLOSING, &Stage::closingPass},
    {HMC_REL_PASS_TRIPLES, &Stage::triplesPass},     {HMC_REL_PASS_COMMAS, &Stage::commaPass},
    {HMC_REL_PASS_PRIMES, &Stage::primesPass},
};

// The added stages (hmc_added_rules.def), each right after the specified stage its row names, in
// list order.
struct AddedStageRow {
  int pass;
  void (Stage::*after)() const;
  void (Stage::*run)() const;
  hmc_refine::AddedRule id;
};
constexpr AddedStageRow kAddedStages[] = {
#define HMC_RELATION_STAGE(pass, after, function, decides, pinnedBy) \
  {pass, &Stage::after, &Stage::function, hmc_refine::AddedRule::function},
#include "hmc_added_rules.def"
};

// What a stage may change (the relations of the hypothesis's symbols, the stage's marks, the
// radicands' reach), copied only while a tool counts the added stages' acts.
std::vector<unsigned char> stageState(const Stage& s) {
  std::vector<unsigned char> bytes;
  for (int i = 0; i < s.n; ++i) {
    const unsigned char* row = reinterpret_cast<const unsigned char*>(s.t->relation[i]);
    bytes.insert(bytes.end(), row, row + s.n);
    bytes.push_back(s.cornerLimit[static_cast<size_t>(i)] ? 1 : 0);
    bytes.push_back(s.raisedTimes[static_cast<size_t>(i)] ? 1 : 0);
    const unsigned char* reach = reinterpret_cast<const unsigned char*>(&s.w->radicandRight[i]);
    bytes.insert(bytes.end(), reach, reach + sizeof s.w->radicandRight[i]);
  }
  return bytes;
}

}  // namespace hmc_relation_rules

using namespace hmc_relation_rules;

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
  for (const StageRow& stage : kStages) {
    if ((passes & stage.pass) != 0) (s.*stage.run)();
    for (const AddedStageRow& row : kAddedStages) {
      if (row.after != stage.run || (passes & row.pass) == 0 || !hmc_refine::addedRuleOn(row.id)) continue;
      const hmc_refine::ActWatch watch([&s] { return stageState(s); });
      (s.*row.run)();
      watch.after(row.id);
    }
  }
}

}  // extern "C"
