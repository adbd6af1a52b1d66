// Internal to the group-score rules: the rules' thresholds and the class that holds one group under
// test, shared by the rule files (hmc_group_rules.cpp: the group's rules in their order and the mark
// rules; hmc_group_function_words.cpp: function words; hmc_group_symbols.cpp: symbols of a few
// strokes).
#ifndef MATH_CORE_HMC_GROUP_RULES_H
#define MATH_CORE_HMC_GROUP_RULES_H

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "math/core/hmc_search.h"
#include "math/core/hmc_segment.h"
#include "math/core/hmc_symbol_codes.h"
#include "math/core/hmc_vocabulary.h"

namespace hmc_group_rules {

constexpr uint16_t kEnd = 0xFFFF, kEta = 0x3B7, kSubset = 0x2282, kEllipsis = 0x2026, kSin = 0x4E01, kCos = 0x4E02,
                   kTan = 0x4E03, kArcsin = 0x4E07, kArccos = 0x4E08, kArctan = 0x4E09, kLim = 0x4E19, kLn = 0x4E22,
                   kLog = 0x4E23, kArc = 0x4E28, kCm = 0x4F05, kRadical = 0x221A,
                   kMidlineEllipsis = 0x22EF, kPi = 0x3C0, kUpTack = 0x22A5, kRing = 0x2218;
// How far a fraction bar reaches beyond an upright numerator on each side, in the upright's height (+1).
constexpr double kNumeratorBarReach = 0.2;
// A dot beside a symbol: its box's larger side below this share of the reference size, the rest of its
// group at least kDotRest times that side high, the dot's middle below kDotLevel of the rest's height
// from its top and at most a dot's size under its bottom.
constexpr double kDotSize = 1 / 6.0, kDotRest = 2.5, kDotLevel = 0.25;
constexpr int32_t kBesideDot = 20000;
// An i's or j's dot: above its stem's top (within a tenth of the stem's height below it), at most half
// the reference size above it, and at most kDotDrift of the reference size beside the stem.
constexpr double kDotDrift = 0.1;
// A mark beside a stem read as 1, !, i or j: a dot or about as high as wide, no larger than kMarkSize of
// the stem's height, its middle below kDotLevel of the stem's height from its top.
constexpr double kMarkSize = 0.6;
// A ring beside the rest of its group: no larger than kRingSize of the rest's height, its middle at
// least kRingLevel of that height from the rest's top and bottom, and a gap of at least kRingGap of its
// own size between it and the rest.
constexpr double kRingSize = 0.6, kRingLevel = 0.25, kRingGap = 0.1;
// An exclamation mark's dot: under its stem, at most this share of the stem's height (+1) below it.
constexpr double kBangGap = 0.6;
// A radical's roof drawn as a stroke of its own and read as the long line: the group of the radical
// and its roof gains kRadicalRoof.
constexpr int32_t kRadicalRoof = 8000;
constexpr uint16_t kLongLine = 0x23AF;
// A radical in pieces: listed among the group's first kPieceRank codes; its check reaches at most
// kPieceReach of the reference size past the roof's start. The group gains kRadicalPieces.
constexpr int kPieceRank = 3;
constexpr int32_t kRadicalPieces = 12000;
constexpr double kPieceReach = 0.2;
// A 4 of three strokes: see fourOfThree.
constexpr double kFourBarFlat = 3, kFourStemBelow = 0.2, kFourFoot = 0.2;
constexpr int32_t kFourOfThree = 10000;
// A log of four strokes: read log first with the second reading at least kLogMargin times as far; the
// g's tail reaches kLogTail of the group's height below the other strokes. The group gains kLogOfFour.
constexpr double kLogMargin = 1.3, kLogTail = 0.1;
constexpr int32_t kLogOfFour = 6000;
// Two bars with a gap of more than kBarGap of the reference size between them: the group loses kBarsApart.
constexpr double kBarGap = 0.08;
constexpr int32_t kBarsApart = 20000;
// A subscript's upright beside a letter: its top below kScriptTop of the letter's height, its bottom at
// least kScriptBelow of that height under the letter. The group loses kScriptBeside.
constexpr double kScriptTop = 0.5, kScriptBelow = 0.1;
constexpr int32_t kScriptBeside = 10000;
// An arrow written over a symbol (a vector's name): the arrow's strokes at least kArrowFlat times as
// wide as high, the rest of the group at least kArrowRest times the arrow's height high, the arrow's
// foot no lower than kArrowFoot of the rest's height under the rest's top. The group loses kArrowOver.
// An arrow its strokes read first needs only kArrowFlatReadFirst: written over a narrow letter (an l,
// a j) it is drawn as narrow as the letter, about 0.8 times as wide as high.
constexpr double kArrowFlat = 2, kArrowFlatReadFirst = 0.7, kArrowRest = 2, kArrowFoot = 0.1;
constexpr int32_t kArrowOver = 10000;

using hmc_vocab::oneOf;

class GroupRules;
// A function word with a rule of its own: its code and the member that runs the rule.
struct FunctionWordRule {
  uint16_t code;
  bool (GroupRules::*run)(uint16_t C);
};

class GroupRules {
 public:
  GroupRules(const HMC_INK_CONTEXT& c, HMC_GROUP_CANDIDATES (*lists)[6], const HMC_STROKE_BOX* boxes, int ref,
             int32_t (*scores)[HMC_GROUP_SIZES])
      : c_(c), lists_(lists), boxes_(boxes), ref_(ref), scores_(scores),
        n_(std::min<int>(c.strokeCount, HMC_MAX_STROKES)) {}

  void run() {
    for (i_ = 0; i_ < n_; ++i_)
      for (s_ = 1; s_ <= HMC_GROUP_SIZES && i_ + s_ <= n_; ++s_) group();
  }

 private:
  // The group G(j, m) exists; the stroke j exists.
  bool g(int j, int m) const { return j >= 0 && m >= 1 && m <= HMC_GROUP_SIZES && j + m <= n_; }
  bool st(int j) const { return j >= 0 && j < n_; }
  HMC_GROUP_CANDIDATES& list(int j, int m) const { return lists_[j][m - 1]; }
  // Code at rank k of G(j, m)'s list (0 past its end or for a missing group).
  uint16_t code(int j, int m, int k) const {
    if (!g(j, m)) return 0;
    for (int r = 0; r <= k; ++r)
      if (list(j, m).codes[r] == kEnd) return 0;
    return list(j, m).codes[k];
  }
  bool reads(int j, int m, uint16_t x) const { return code(j, m, 0) == x; }
  bool readsAny(int j, int m, std::initializer_list<uint16_t> xs) const { return g(j, m) && oneOf(code(j, m, 0), xs); }
  bool among(int j, int m, uint16_t x, int first) const {
    for (int k = 0; k < first; ++k)
      if (code(j, m, k) == x) return true;
    return false;
  }
  // L(j) reads X, has X among its first k.
  bool L(int j, uint16_t x) const { return reads(j, 1, x); }
  bool Lany(int j, std::initializer_list<uint16_t> xs) const { return readsAny(j, 1, xs); }
  bool Lin(int j, uint16_t x, int k) const { return among(j, 1, x, k); }
  bool Lsecond(int j, uint16_t x) const { return code(j, 1, 1) == x; }
  // Brings x to the first place of G(j, m)'s list by exchange with the first entry.
  void bringFirst(int j, int m, uint16_t x, int within) {
    for (int k = 1; k < within; ++k)
      if (code(j, m, k) == x) {
        std::swap(list(j, m).codes[0], list(j, m).codes[k]);
        return;
      }
  }

  const HMC_STROKE& S(int j) const { return c_.strokes[j]; }
  static int h1(const HMC_STROKE& s) { return s.bottom - s.top + 1; }
  static int w1(const HMC_STROKE& s) { return s.right - s.left + 1; }
  // The box of strokes first .. first + count - 1, those from skip to skip + skipCount - 1 left out.
  HMC_RECT strokesBox(int first, int count, int skip = 0, int skipCount = 0) const;
  static int xOverlap(const HMC_STROKE& a, const HMC_STROKE& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left);
  }
  static int yOverlap(const HMC_STROKE& a, const HMC_STROKE& b) {
    return std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  }

  void add(int m, int32_t v) {
    const int64_t sum = int64_t{scores_[i_][m - 1]} + v;
    scores_[i_][m - 1] = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, sum)));
  }
  bool follows() const { return i_ + s_ < n_; }
  bool functionFollows() const {
    if (!follows()) return false;
    for (int m = 1; m <= 4; ++m)
      if (readsAny(i_ + s_, m, {kSin, kCos, kTan})) return true;
    return false;
  }

  void group();
  bool functionWords(uint16_t C);
  // The rules of single function words (hmc_group_function_words.cpp).
  bool sine(uint16_t C);
  bool cosine(uint16_t C);
  bool tangent(uint16_t C);
  bool arcSineOrCosine(uint16_t C);
  bool arcTangent(uint16_t C);
  bool arc(uint16_t C);
  bool limit(uint16_t C);
  bool lnOrCm(uint16_t C);
  bool logarithm(uint16_t C);
  bool symbols(uint16_t C);
  bool radicalPair(uint16_t C);
  bool piOfThree(uint16_t C);
  bool hOfThree();
  bool lateRules(uint16_t C, uint16_t C2);
  bool dots();
  bool ellipsisGroup();
  bool ellipsisOfBars();
  void besideDot();
  void dottedStemBeside(uint16_t C);
  bool markBesideStem(uint16_t C);
  void ringBeside();
  bool dotUnderStem(uint16_t C);
  bool radicalRoof();
  void radicalOfPieces();
  void fourOfThree(uint16_t C);
  void logOfFour(uint16_t C);
  void barsApart(uint16_t C);
  void numeratorOverBar();
  void scriptBeside();
  void arrowOverASymbol();
  bool arrowPairOverASymbol();

  const HMC_INK_CONTEXT& c_;
  HMC_GROUP_CANDIDATES (*lists_)[6];
  const HMC_STROKE_BOX* boxes_;
  int ref_;
  int32_t (*scores_)[HMC_GROUP_SIZES];
  int n_;
  int i_ = 0, s_ = 0;
  int gw1_ = 0, gh1_ = 0, gLeft_ = 0, gRight_ = 0, gTop_ = 0, gBottom_ = 0, best_ = 0, second_ = 0;
};

}  // namespace hmc_group_rules

#endif  // MATH_CORE_HMC_GROUP_RULES_H
