// Group-score rules: corrections of the segmentation's group score table before the beam search. The
// generic group scores do not know how people write function words (sin, cos, log, lim) or which stroke
// pairs are merely two symbols side by side; these rules add bonuses and penalties to particular groups
// (and sometimes reorder a candidate list or replace a group's best code) so that the search prefers
// the right cut. Rules name groups and strokes around the group under test; one that does not exist
// (before the first stroke or past the last) fails the test that names it.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "math/core/hmc_search.h"
#include "math/core/hmc_segment.h"
#include "math/core/hmc_symbol_codes.h"
#include "math/core/hmc_vocabulary.h"

namespace {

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

using hmc_vocab::oneOf;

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

  const HMC_INK_CONTEXT& c_;
  HMC_GROUP_CANDIDATES (*lists_)[6];
  const HMC_STROKE_BOX* boxes_;
  int ref_;
  int32_t (*scores_)[HMC_GROUP_SIZES];
  int n_;
  int i_ = 0, s_ = 0;
  int gw1_ = 0, gh1_ = 0, gLeft_ = 0, gRight_ = 0, gTop_ = 0, gBottom_ = 0, best_ = 0, second_ = 0;
};

void GroupRules::group() {
  const uint16_t C = code(i_, s_, 0);
  if (C == 0) return;
  int l = 0x7FFF, r = -0x8000, t = 0x7FFF, b = -0x8000;
  for (int k = i_; k < i_ + s_; ++k) {
    l = std::min<int>(l, boxes_[k].left);
    r = std::max<int>(r, boxes_[k].right);
    t = std::min<int>(t, boxes_[k].top);
    b = std::max<int>(b, boxes_[k].bottom);
  }
  gLeft_ = l, gRight_ = r, gTop_ = t, gBottom_ = b, gw1_ = r - l + 1, gh1_ = b - t + 1;
  best_ = list(i_, s_).scores[0];
  second_ = code(i_, s_, 1) != 0 ? list(i_, s_).scores[1] : 0;
  const bool fired = functionWords(C) || symbols(C);
  besideDot();
  dottedStemBeside(C);
  if (!dotUnderStem(C) && !markBesideStem(C)) ringBeside();
  if (!fired && !radicalRoof()) radicalOfPieces();
  if (!fired) fourOfThree(C);
  if (!fired) logOfFour(C);
  if (!fired) barsApart(C);
  if (!fired) numeratorOverBar();
  scriptBeside();
}

// A dot written beside the rest of its group and level with it (a decimal point on the line, a centred
// dot at the middle) is a symbol of its own: the group that holds it as its first or last stroke loses
// kBesideDot. An i's or j's dot stands above the rest, a ! or ? has its dot under it, and the dots of
// ellipses, colons and the like have no larger rest.
void GroupRules::besideDot() {
  if (s_ < 2) return;
  for (const int d : {i_, i_ + s_ - 1}) {
    const HMC_STROKE& dot = S(d);
    const int size = std::max(h1(dot), w1(dot));
    if (size >= ref_ * kDotSize) continue;
    int l = 0x7FFF, r = -0x8000, t = 0x7FFF, b = -0x8000;
    for (int k = i_; k < i_ + s_; ++k) {
      if (k == d) continue;
      l = std::min<int>(l, S(k).left);
      r = std::max<int>(r, S(k).right);
      t = std::min<int>(t, S(k).top);
      b = std::max<int>(b, S(k).bottom);
    }
    const int restH = b - t + 1, middle = (dot.top + dot.bottom) / 2;
    if (restH < kDotRest * size || (dot.right >= l && dot.left <= r)) continue;
    if (middle > t + kDotLevel * restH && middle <= b + size) {
      add(s_, -kBesideDot);
      return;
    }
  }
}

// An i or j and a symbol beside it in one group (i2 read as a beta, bi as a for-all sign): a narrow stem
// with its dot above it, and every other stroke of the group wholly left or right of both. The group
// loses kBesideDot, unless it reads as a function word or a unit (sin, lim, min, in hold an i).
void GroupRules::dottedStemBeside(uint16_t C) {
  if (s_ < 3 || hmcIsFunctionWord(C) || hmcIsUnit(C)) return;
  for (int k = i_; k + 1 < i_ + s_; ++k) {
    const HMC_STROKE &stem = S(k), &dot = S(k + 1);
    const int size = std::max(h1(dot), w1(dot));
    if (size >= ref_ * kDotSize || h1(stem) < kDotRest * size || 2 * w1(stem) > h1(stem)) continue;
    if (-xOverlap(stem, dot) > kDotDrift * ref_ || !(dot.bottom < stem.top + 0.1 * h1(stem)) ||
        stem.top - dot.bottom > 0.5 * ref_)
      continue;
    const int left = std::min(stem.left, dot.left), right = std::max(stem.right, dot.right);
    bool beside = true;
    for (int m = i_; m < i_ + s_ && beside; ++m)
      if (m != k && m != k + 1) beside = S(m).left > right || S(m).right < left;
    if (beside) {
      add(s_, -kBesideDot);
      return;
    }
  }
}

// A ring or dot written beside a 1 (1 followed by a composition ring or a centred dot) read with it as
// 1, !, i or j: the flag of a 1 stands at its top, the dots of !, i and j over or under their stem, so a
// mark wholly left or right of the stem and lower than its top quarter is a symbol of its own. Bars and
// slashes beside an upright are left to the two-stroke rules.
bool GroupRules::markBesideStem(uint16_t C) {
  if (s_ != 2 || !oneOf(C, {'1', '!', 'i', 'j'})) return false;
  for (const int k : {i_, i_ + 1}) {
    const HMC_STROKE &stem = S(k), &mark = S(k == i_ ? i_ + 1 : i_);
    if (2 * w1(stem) > h1(stem) || xOverlap(stem, mark) >= 0) continue;
    const int middle = (mark.top + mark.bottom) / 2;
    const int size = std::max(h1(mark), w1(mark));
    const bool round = (2 * h1(mark) >= w1(mark) && 2 * w1(mark) >= h1(mark)) || size < ref_ * kDotSize;
    if (round && size <= kMarkSize * h1(stem) && middle > stem.top + kDotLevel * h1(stem)) {
      add(2, -kBesideDot);
      return true;
    }
  }
  return false;
}

// A small ring written beside the rest of its group and level with its middle (the composition ring
// between two operands, x o 3 read as x and 6) is a symbol of its own: the loops of a, b, d, g, p and q
// touch their stems, the rings of % and of a barred zero cross their strokes, a degree ring stands at
// the top and the rings of 8 and of infinity are as large as the rest. The ring is the group's first
// or last stroke (one written between the strokes of the rest belongs to them) and its own list reads
// a loop. The group loses kBesideDot, also when it reads as a function word or a unit (none begins or
// ends with an o; t o h read as tanh, o h as cm). A ring of a dot's size is a dot (besideDot), one
// beside a stem read with it as 1, !, i or j a mark (markBesideStem).
void GroupRules::ringBeside() {
  if (s_ < 2) return;
  for (const int d : {i_, i_ + s_ - 1}) {
    const HMC_STROKE& ring = S(d);
    if (!Lany(d, {'o', '0', 'O', kRing})) continue;
    const int size = std::max(h1(ring), w1(ring));
    if (size < ref_ * kDotSize || 2 * h1(ring) < w1(ring) || 2 * w1(ring) < h1(ring)) continue;
    int l = 0x7FFF, r = -0x8000, t = 0x7FFF, b = -0x8000;
    for (int k = i_; k < i_ + s_; ++k) {
      if (k == d) continue;
      l = std::min<int>(l, S(k).left), r = std::max<int>(r, S(k).right);
      t = std::min<int>(t, S(k).top), b = std::max<int>(b, S(k).bottom);
    }
    const int restH = b - t + 1;
    const double middle = (ring.top + ring.bottom) / 2.0, gap = std::max(l - ring.right, ring.left - r);
    if (size <= kRingSize * restH && gap >= kRingGap * size && middle >= t + kRingLevel * restH &&
        middle <= b - kRingLevel * restH) {
      add(s_, -kBesideDot);
      return;
    }
  }
}

// An exclamation mark: an upright stem and its dot under it, apart from it by up to kBangGap of its
// height. The pair reads ! first, but the stem and the dot alone (read l or 1 and a point) outscore it,
// the more so the wider the gap. The dot is smaller than a sixth of the reference size, its middle at
// most kDotDrift of the reference size beside the stem; the stem at least three times as high as wide
// and kDotRest times as high as the dot. The group gains kBesideDot; a dot under the stem, though
// beside it, is then no mark of its own (markBesideStem).
bool GroupRules::dotUnderStem(uint16_t C) {
  if (s_ != 2 || C != '!') return false;
  const bool dotFirst = std::max(h1(S(i_)), w1(S(i_))) < std::max(h1(S(i_ + 1)), w1(S(i_ + 1)));
  const HMC_STROKE &dot = S(dotFirst ? i_ : i_ + 1), &stem = S(dotFirst ? i_ + 1 : i_);
  const int size = std::max(h1(dot), w1(dot));
  if (size >= ref_ * kDotSize || h1(stem) < 3 * w1(stem) || h1(stem) < kDotRest * size) return false;
  const double middle = (dot.left + dot.right) / 2.0;
  if (dot.top <= stem.bottom || dot.top - stem.bottom > kBangGap * h1(stem) ||
      middle < stem.left - kDotDrift * ref_ || middle > stem.right + kDotDrift * ref_)
    return false;
  add(2, kBesideDot);
  return true;
}

// A radical (one stroke, or two read together as one) whose roof is a stroke of its own read as the long
// line: the roof starts at the radical's right end, no further left than a tenth of the radical's width
// before it, runs on to the right past it and lies above the radical's middle. The radical rules for a
// roof read as the minus do not see it, and alone the radical and the long roof outscore the group. The
// group gains kRadicalRoof and reads as the radical, unless the roof goes on in a further piece.
bool GroupRules::radicalRoof() {
  if (s_ != 2 && s_ != 3) return false;
  const int roofAt = i_ + s_ - 1;
  if (!L(roofAt, kLongLine) || !reads(i_, s_ - 1, kRadical)) return false;
  HMC_RECT box = {0x7FFF, static_cast<int16_t>(0x8000), 0x7FFF, static_cast<int16_t>(0x8000)};
  for (int k = i_; k < roofAt; ++k) hmcUnion(&box, HMC_RECT{S(k).left, S(k).right, S(k).top, S(k).bottom});
  const int left = box.left, right = box.right, top = box.top, bottom = box.bottom;
  const HMC_STROKE& roof = S(roofAt);
  const int w1 = right - left + 1;
  const double middle = (top + bottom) / 2.0;
  // A roof drawn in two pieces goes on in the next stroke: the group of the whole radical is the one.
  const bool goesOn = follows() && Lany(roofAt + 1, {kLongLine, '-'}) && S(roofAt + 1).left > roof.left &&
                      S(roofAt + 1).bottom < middle;
  if (!goesOn && std::min<int>(right, roof.right) - std::max<int>(left, roof.left) + 1 > -0.1 * w1 &&
      left < roof.left && roof.right > right && roof.bottom < middle) {
    add(s_, kRadicalRoof);
    bringFirst(i_, s_, kRadical, 10);
    return true;
  }
  return false;
}

// A radical of two or three strokes in any order: a tick written apart before the rest (a rising stroke
// that runs on into the roof), the tick, the rising stroke and the roof, or the roof before a V. The group
// lists the radical among its first codes, but its first code is a tick, a gamma or a v, and alone the
// pieces (read 1, backslash and the long line) outscore it; a wide group whose first code is no radical
// may not even grow to take the roof. The roof is the stroke reaching furthest right: it lies at the
// group's top and is at least the reference size wide; the other strokes stand left of its start (at most
// kPieceReach of the reference size into it) and end in the group's lower half. The group gains
// kRadicalPieces and reads as the radical, unless the roof goes on in a further piece.
void GroupRules::radicalOfPieces() {
  if ((s_ != 2 && s_ != 3) || !among(i_, s_, kRadical, kPieceRank)) return;
  int r = i_;
  for (int k = i_ + 1; k < i_ + s_; ++k)
    if (S(k).right > S(r).right) r = k;
  const HMC_STROKE& roof = S(r);
  if (roof.top > gTop_ + 0.1 * gh1_ || 2 * gh1_ < ref_ || w1(roof) < ref_) return;
  for (int k = i_; k < i_ + s_; ++k) {
    if (k == r) continue;
    const HMC_STROKE& p = S(k);
    if (p.left >= roof.left || p.right > roof.left + kPieceReach * ref_ || 2 * (p.bottom - gTop_) < gh1_) return;
  }
  // A roof drawn in two pieces goes on in the next stroke: the group of the whole radical is the one.
  const int next = i_ + s_;
  if (follows() && Lany(next, {kLongLine, '-'}) && S(next).left > roof.left && 2 * S(next).bottom < 2 * gTop_ + gh1_)
    return;
  add(s_, kRadicalPieces);
  bringFirst(i_, s_, kRadical, kPieceRank);
}

// A 4 of three strokes in any order: the short left stroke coming down to the bar, the bar and the stem
// crossing it. The group reads 4 first, but the pieces read 1 and +, L and 1, or 1 and t, and those pairs
// outscore it. The bar is the flattest stroke (at least kFourBarFlat times as wide as high), the stem the
// other stroke reaching lower; the stem runs from above the bar to below it (by kFourStemBelow of the
// group's height) and the bar reaches at least its middle; the left stroke stands left of the stem, ends
// at the bar (within kFourFoot of the group's height of the bar's middle) from well above it, and the bar
// starts no further right than its end. The group gains kFourOfThree.
void GroupRules::fourOfThree(uint16_t C) {
  if (s_ != 3 || C != '4') return;
  int bar = i_;
  for (int k = i_ + 1; k < i_ + 3; ++k)
    if (int64_t{h1(S(k))} * w1(S(bar)) < int64_t{h1(S(bar))} * w1(S(k))) bar = k;
  const int p = bar == i_ ? i_ + 1 : i_, q = bar == i_ + 2 ? i_ + 1 : i_ + 2;
  const HMC_STROKE &b = S(bar), &stem = S(p).bottom > S(q).bottom ? S(p) : S(q),
                   &left = S(p).bottom > S(q).bottom ? S(q) : S(p);
  const double barMiddle = (b.top + b.bottom) / 2.0;
  if (w1(b) < kFourBarFlat * h1(b) || stem.top >= b.top || stem.bottom < b.bottom + kFourStemBelow * gh1_ ||
      2 * b.right < stem.left + stem.right)
    return;
  if (left.right >= stem.left || std::abs(left.bottom - barMiddle) > kFourFoot * gh1_ ||
      left.top > b.top - kFourFoot * gh1_ || b.left > left.right)
    return;
  add(3, kFourOfThree);
}

// A log written in four strokes (its l, o or g in two pieces): the group reads log first, well ahead of its
// second reading, but the pieces read as letters and a zero outscore it. The word starts with the l at
// the group's left and top, and the g's tail, drawn last, reaches below the other strokes. The group
// gains kLogOfFour.
void GroupRules::logOfFour(uint16_t C) {
  if (s_ != 4 || C != kLog || second_ <= kLogMargin * best_) return;
  const HMC_STROKE &l = S(i_), &tail = S(i_ + 3);
  if (l.left != gLeft_ || l.top != gTop_) return;
  for (int k = i_; k < i_ + 3; ++k)
    if (tail.bottom < S(k).bottom + kLogTail * gh1_) return;
  add(4, kLogOfFour);
}

// Two flat strokes side by side with a clear gap between them read together as one long minus (the minus
// between two fractions and the bar of one of them, a fraction bar and the minus after it): apart, each
// is a symbol of its own, and one bar costs less than two. A bar drawn in two pieces goes on where its
// first piece stopped, or overlaps it. The group loses kBarsApart when the gap exceeds kBarGap of the
// reference size.
void GroupRules::barsApart(uint16_t C) {
  if (s_ != 2 || (C != '-' && C != kLongLine) || !Lany(i_, {'-', kLongLine}) || !Lany(i_ + 1, {'-', kLongLine})) return;
  const HMC_STROKE &a = S(i_), &b = S(i_ + 1);
  if (w1(a) < 3 * h1(a) || w1(b) < 3 * h1(b)) return;
  if (-xOverlap(a, b) > kBarGap * ref_) add(2, -kBarsApart);
}

// A numerator upright over its fraction's bar, with ink under the bar, in either writing order: the
// pair reads as an up tack, an L or a slash with a foot, and the numerator rule of the symbol rules only
// sees the upright written first and read as an upright. The same shape as there: an upright (at least
// three times as high as wide) standing a tenth of the group's height above a flat bar that reaches
// kNumeratorBarReach of its height beyond it on each side, and a narrower stroke after the group lying
// under the bar within its span. The group loses 10000.
void GroupRules::numeratorOverBar() {
  if (s_ != 2 || !follows()) return;
  const bool barFirst = w1(S(i_)) > w1(S(i_ + 1));
  const HMC_STROKE &bar = S(barFirst ? i_ : i_ + 1), &stem = S(barFirst ? i_ + 1 : i_), &c = S(i_ + 2);
  if (w1(bar) < 3 * h1(bar) || h1(stem) < 3 * w1(stem)) return;
  const double reach = kNumeratorBarReach * h1(stem);
  if (bar.top > stem.bottom + 0.1 * gh1_ && bar.left < stem.left - reach && bar.right > stem.right + reach &&
      xOverlap(c, bar) + 1 > 0.8 * w1(c) && w1(c) < w1(bar) && bar.bottom < c.top)
    add(2, -10000);
}

// A letter and the upright of its subscript (the 1 of a_1) read together as one letter, a q or an a: a
// letter's last stroke touches or crosses the rest of it, or starts at its top. The rest is at least half
// as wide as high (a stem and a mark beside it are left to the rules of marks); the last stroke is upright
// (at least three times as high as wide) and no taller than the rest, stands wholly right of the rest,
// starts below kScriptTop of the rest's height and ends at least kScriptBelow of it under the rest. The
// group loses kScriptBeside.
void GroupRules::scriptBeside() {
  if (s_ < 2) return;
  const HMC_STROKE& stem = S(i_ + s_ - 1);
  int l = 0x7FFF, r = -0x8000, t = 0x7FFF, b = -0x8000;
  for (int k = i_; k < i_ + s_ - 1; ++k) {
    l = std::min<int>(l, S(k).left), r = std::max<int>(r, S(k).right);
    t = std::min<int>(t, S(k).top), b = std::max<int>(b, S(k).bottom);
  }
  const int restH = b - t + 1;
  if (2 * (r - l + 1) >= restH && h1(stem) >= 3 * w1(stem) && h1(stem) <= restH && stem.left > r &&
      stem.top > t + kScriptTop * restH &&
      stem.bottom > b + kScriptBelow * restH)
    add(s_, -kScriptBeside);
}

// The rules of the function words; true when one of them fired.
bool GroupRules::functionWords(uint16_t C) {
  const int i = i_, s = s_, last = i + s - 1;
  switch (C) {
    case kSin: {
      if (s >= 3) {
        const uint16_t A = code(i + 1, 2, 0), E = code(last, 1, 0);
        const bool bonus = (L(i, 's') && ((A == 'i' && s >= 4) || E == 'n' || E == kEta)) ||
                           (A == 'i' && (E == 'n' || E == kEta));
        if (bonus) {
          add(s, 10000);
          if (E == kEta) bringFirst(last, 1, 'n', 3);
          return true;
        }
        if (Lin(i + 1, 'n', 2) && st(i + 2) && S(i + 2).right > S(i + 1).right) return true;
      }
      if (L(i, '3')) return true;
      if (s == 2 && Lin(i, 's', 2) && (Lany(i + 1, {'n', 'h'}) || Lsecond(i + 1, 'n'))) return true;
      if (s >= 2 && Lin(i, 's', 5)) {
        add(s, std::max(5000, std::min(10000, 15000 - best_)));
        return true;
      }
      if (best_ < 8000) {
        add(s, 3000);
        return true;
      }
      return false;
    }
    case kCos: {
      if (s == 3 && gh1_ < gw1_ && (Lany(i, {'c', kSubset}) || Lsecond(i, 'c')) &&
          (Lany(i + 1, {'0', 'o'}) || Lsecond(i + 1, '0')) && L(i + 2, 's')) {
        add(3, 17000);
        return true;
      }
      if ((s == 2 || s == 3) && gh1_ < gw1_ && follows() && !L(i + s, 'h')) {
        bool fire;
        if (s == 2)
          fire = (L(i, 'c') && !L(i + 1, 'a')) || L(i, kSubset) || (L(i + 1, 's') && !Lany(i, {'o', '0', 'c'}));
        else
          fire = !L(i + 2, ')') && Lin(i, 'c', 3);
        if (fire) {
          add(s, 4000);
          return true;
        }
      }
      return false;
    }
    case kTan: {
      bool fired = false;
      if (second_ > 1.3 * best_) {
        add(s, 3000);
        fired = true;
      }
      if (Lin(i, 't', 2) && ((s == 2 && L(i + 1, kCm)) || (s == 3 && (L(i + 1, 'a') || L(i + 2, 'n'))))) {
        add(s, 5000);
        return true;
      }
      if (among(i, 2, 't', 2)) {
        if (s == 3 && L(i + 2, kCm)) {
          add(s, 13000);
          return true;
        }
        if (s == 4 && (L(i + 2, 'a') || Lany(i + 3, {'n', kEta}))) {
          const int joint = std::max(S(i).bottom, S(i + 1).bottom) - std::min(S(i).top, S(i + 1).top);
          if (joint > 0.9 * h1(S(i + 2)) && h1(S(i + 3)) > 0.5 * h1(S(i + 2))) {
            add(s, 13000);
            return true;
          }
        }
      }
      return fired;
    }
    case kArcsin:
    case kArccos: {
      const bool shape =
          C == kArcsin ? s >= 3 && (Lany(i, {kArc, 'a'}) || reads(i, 2, kArc) || (s >= 4 && reads(i, 3, kArc)))
                       : s >= 2 && (L(last, 's') || (s >= 4 && reads(last - 2, 3, kCos)));
      if (shape && gw1_ > 2 * gh1_ && second_ > 1.2 * best_) {
        add(s, 7000);
        return true;
      }
      return false;
    }
    case kArctan:
      if (gw1_ > 2 * gh1_) {
        add(s, 2000);
        return true;
      }
      return false;
    case kArc: {
      if (s == 3 && Lin(i, 'a', 2) && Lin(i + 1, 'r', 3) && Lin(i + 2, 'c', 2) && functionFollows()) {
        add(s, 4000);
        bringFirst(i, 1, 'a', 2);
        bringFirst(i + 1, 1, 'r', 3);
        bringFirst(i + 2, 1, 'c', 2);
        return true;
      }
      if (s == 4 && among(i, 2, 'a', 2) && Lin(i + 2, 'r', 3) && Lin(i + 3, 'c', 2) && functionFollows()) {
        add(s, 4000);
        bringFirst(i, 2, 'a', 2);
        bringFirst(i + 2, 1, 'r', 3);
        bringFirst(i + 3, 1, 'c', 2);
        return true;
      }
      if (s <= 4 && functionFollows()) {
        add(s, 4000);
        return true;
      }
      return false;
    }
    case kLim: {
      if (s == 3 && Lany(i, {kSubset, 'C', 'c'}) && Lany(i + 1, {'l', '|', '1'}) &&
          (L(i + 2, kEta) || (L(i + 2, 'n') && S(i).top < S(i + 1).top)) && S(i).top < S(i + 2).top) {
        add(s, -5000);
        return true;
      }
      if (s == 2) {
        add(s, 1000);
        return true;
      }
      if (s >= 3) {
        int leftmost = i;
        for (int k = i; k <= last; ++k)
          if (S(k).left <= S(leftmost).left) leftmost = k;
        if (leftmost != last && S(leftmost).top < S(leftmost + 1).top) {
          add(s, 1000);
          return true;
        }
      }
      return false;
    }
    case kLn:
    case kCm: {
      if ((s == 2 && Lany(i, {'C', 'c'}) && Lany(last, {kEta, 'n'})) || s == 3) {
        add(s, -5000);
        return true;
      }
      if (C == kLn && s == 2 && S(i).top < S(i + 1).top && h1(S(i)) > 1.3 * h1(S(i + 1)) &&
          (Lany(i, {'l', '1', 'L'}) || ((Lsecond(i, 'l') || Lsecond(i, '1')) && !L(i, '('))) && Lin(i + 1, 'n', 2)) {
        add(2, 6000);
        return true;
      }
      return false;
    }
    case kLog: {
      if (s != 3) return false;
      if (Lany(i, {'1', '|', 'L', 'l', '/'}) && (L(i + 1, 'o') || (L(i + 1, '0') && Lany(i + 2, {'g', 'q'})))) {
        add(3, 5000);
        return true;
      }
      if ((Lany(i, {'l', '1'}) || Lsecond(i, 'l')) && Lany(i + 1, {'0', 'o'}) && Lin(i + 2, 'g', 2) &&
          h1(S(i)) > 1.2 * h1(S(i + 1)) && S(i + 1).top > S(i).top + 0.2 * h1(S(i + 1))) {
        add(3, 4000);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// A radical of two strokes: a tick and a roof, a J and a bar, a bar and an upright.
bool GroupRules::radicalPair(uint16_t C) {
  const int i = i_;
  const HMC_STROKE &a = S(i), &b = S(i + 1);
  const auto mid = [](const HMC_STROKE& x) { return (x.top + x.bottom) / 2.0; };
  if (C == kRadical && L(i, '/') && L(i + 1, kRadical) && xOverlap(a, b) + 1 > -0.1 * w1(a) && b.top < a.top &&
      mid(b) < mid(a)) {
    add(2, 8000);
    return true;
  }
  if (2 * gh1_ > ref_ && 2 * gw1_ > ref_) {
    const bool jFirst = L(i, 'J') && L(i + 1, '-'), barFirst = L(i, '-') && L(i + 1, 'J');
    const auto meets = [&](int x, int y) { return 4 * std::abs(b.firstX - x) < gh1_ && 4 * std::abs(b.firstY - y) < gh1_; };
    const bool joined = meets(a.firstX, a.firstY) || meets(a.lastX, a.lastY);
    const bool placed = (jFirst && b.top < a.top && b.bottom < mid(a)) || (barFirst && b.top > a.top && mid(b) > a.bottom);
    if (joined && placed) {
      add(2, reads(i - 1, 3, kRadical) || reads(i, 3, kRadical) ? 4000 : 8000);
      return true;
    }
  }
  const bool under = Lany(i + 1, {'1', 'l'}) && xOverlap(a, b) + 1 > -0.1 * w1(a) && a.left < b.left && b.bottom < mid(a);
  if (under && (L(i, '-') || (L(i, kRadical) && (2 * gh1_ <= ref_ || 2 * gw1_ <= ref_)))) {
    add(2, 12000);
    return true;
  }
  if (L(i, kRadical) && L(i + 1, '-') && xOverlap(a, b) + 1 > -0.1 * w1(a) && a.left < b.left && b.bottom < mid(a)) {
    add(2, 4000);
    bringFirst(i, 2, kRadical, 10);
    return true;
  }
  return false;
}

// Three small strokes as dots: in a falling row, a column or a stack.
bool GroupRules::dots() {
  const int i = i_;
  const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
  bool small = true, smaller = true;
  for (const HMC_STROKE* x : {&a, &b, &c}) {
    small = small && h1(*x) < ref_ / 6.0 && w1(*x) < ref_ / 6.0;
    smaller = smaller && h1(*x) < ref_ / 8.0 && w1(*x) < ref_ / 6.0;
  }
  const bool squarish = gw1_ < 3 * gh1_ && gh1_ < 3 * gw1_;
  const bool rightwards = a.right < b.left && b.right < c.left;
  const bool downwards = a.bottom < b.top && b.bottom < c.top;
  if (small && squarish && ((L(i, '.') && reads(i + 1, 2, ':')) || (reads(i, 2, '!') && L(i + 2, '.'))) &&
      a.top < b.top && b.top < c.top && rightwards) {
    add(3, 20000);
    return true;
  }
  if (small && downwards && rightwards && squarish) {
    add(3, 10000);
    return true;
  }
  if (smaller && downwards && 3 * gw1_ < gh1_) {
    add(3, 5000);
    return true;
  }
  return false;
}

// The ellipsis tests of a group that reads an ellipsis, before the dots tests.
bool GroupRules::ellipsisGroup() {
  const int i = i_;
  const HMC_STROKE* x[3] = {&S(i), &S(i + 1), &S(i + 2)};
  const bool apart = x[0]->right < x[1]->left && x[1]->right < x[2]->left;
  if (!L(i, 0x2192) && !reads(i, 2, 'x') && !reads(i + 1, 2, 'x')) {
    bool ok = 4 * gh1_ < ref_ && 2 * gh1_ <= gRight_ - gLeft_ && apart;
    for (int k = 0; k < 3 && ok; ++k) {
      if (!Lany(i + k, {',', '-', '.', '\\', 0x2219}) && !(ref_ > 5.5 * w1(*x[k]) && ref_ > 8 * h1(*x[k]))) ok = false;
      ok = ok && h1(*x[k]) < ref_ / 6.0 && w1(*x[k]) < ref_ / 2.0 &&
           (x[k]->bottom - x[k]->top < 99 || x[k]->right - x[k]->left < 99);
    }
    const auto similar = [&](int (*size)(const HMC_STROKE&)) {
      bool tiny = true, steady = true;
      for (int k = 0; k < 3; ++k) {
        tiny = tiny && size(*x[k]) < ref_ / 8.0;
        if (k > 0) steady = steady && size(*x[k]) > 0.2 * size(*x[k - 1]) && size(*x[k]) < 5.0 * size(*x[k - 1]);
      }
      return tiny || steady;
    };
    ok = ok && similar(w1) && similar(h1);
    if (ok && st(i + 3) && xOverlap(S(i + 3), *x[2]) >= -1) ok = false;
    if (ok) {
      add(3, 25000);
      return true;
    }
  }
  if (L(i, '\\') && L(i + 1, '\\') && L(i + 2, '\\') && apart) {
    bool ok = true;
    for (const HMC_STROKE* y : x) ok = ok && ref_ > 1.2 * h1(*y) && ref_ > 1.2 * w1(*y);
    if (ok) {
      add(3, 30000);
      return true;
    }
  }
  return false;
}

// An ellipsis of three short bars.
bool GroupRules::ellipsisOfBars() {
  const int i = i_;
  bool ok = 3 * gh1_ < ref_ && S(i).bottom - S(i).top < 99 && S(i + 1).bottom - S(i + 1).top < 99;
  for (int k = i; k < i + 3 && ok; ++k)
    ok = Lany(k, {'l', '\\', '/'}) && ref_ > 3 * h1(S(k)) && ref_ > 1.5 * w1(S(k));
  if (ok) add(3, 25000);
  return ok;
}

// The rules of symbols that are not function words; true when one of them fired.
bool GroupRules::symbols(uint16_t C) {
  const int i = i_, s = s_;
  const uint16_t C2 = code(i, s, 1);
  // Fires: adds v to G(i, m) and ends the rules of the group.
  const auto fire = [this](int m, int32_t v) {
    add(m, v);
    return true;
  };
  if (s == 2) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    // Y: a backslash and a slash that meet.
    if ((C == 'Y' || C2 == 'Y') && Lin(i, '\\', 2) && Lin(i + 1, '/', 2) && a.right + 0.1 * gw1_ > b.left)
      return fire(2, 5000);
    if (C == 0x3BC && L(i, ')') && L(i + 1, 'u') && b.left < a.right) return fire(2, 5000);
    // A dash before a 2 written well apart is two symbols, not a z.
    if (C == 'z' && L(i, '-') && L(i + 1, '2') && gw1_ > 1.5 * gh1_) return fire(2, -1000);
    if ((C == 'j' || C == ';') && Lany(i, {'0', 'o'}) && (C == ';' || L(i + 1, ']')) && b.top < a.top)
      return fire(2, -200);
    // A dash left of an upright stroke is two symbols.
    if (oneOf(C, {'l', 0x2192, '4', 'Y', 'H'}) && L(i, '-') && (Lin(i + 1, '1', 2) || Lin(i + 1, 'l', 2)) &&
        a.right < b.left)
      return fire(2, -4000);
    if (C == '6' && L(i, '1') && L(i + 1, '0') && a.bottom < b.top) return fire(2, -6000);
  }
  if (s == 3 && (C == kPi || C2 == kPi) && piOfThree(C)) return true;
  if (C == 'E') {
    if (s == 3 && L(i, '-') && reads(i + 1, 2, 't')) return fire(3, 3000);
    if (s == 4 && Lin(i, '1', 2) && reads(i + 1, 3, 0x2261)) return fire(4, 3000);
  }
  if (s == 2 && (C == 'j' || C == ';' || (C2 == 'j' && gh1_ < ref_))) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    if (C == 'j') {
      const HMC_STROKE* big = (a.bottom - a.top > b.bottom - b.top && a.right - a.left > b.right - b.left) ? &a
                              : (b.bottom - b.top > a.bottom - a.top && b.right - b.left > a.right - a.left) ? &b
                                                                                                            : nullptr;
      if (big != nullptr && xOverlap(a, b) + 1 > -0.2 * (big->right - big->left) + 1) return fire(2, 2000);
    }
    // The ';' test: a tall stroke beside a short one, overlapping in x.
    for (int k = 0; k < 2; ++k) {
      const HMC_STROKE &p = k == 0 ? a : b, &q = k == 0 ? b : a;
      if (p.bottom - p.top >= 2 * (q.bottom - q.top + 1) && p.right - p.left > q.right - q.left &&
          xOverlap(a, b) >= 0 && !L(i + 1, '>'))
        return fire(2, 4000);
    }
  }
  if (s == 3 && C == 'K' && Lin(i, '1', 2) && reads(i + 1, 2, 0x393) && xOverlap(S(i), S(i + 1)) >= 0)
    return fire(3, 2000);
  if (s == 3 && C == 'A' && L(i, '1') && reads(i + 1, 2, '+')) return fire(3, 1000);
  if (s == 3 && C == 'H' && hOfThree()) return true;
  if (s == 3 && C == 'H' && reads(i, 2, '+') && Lany(i + 2, {'1', '('}) &&
      xOverlap(S(i), S(i + 1)) >= std::min(S(i).right - S(i).left, S(i + 1).right - S(i + 1).left) &&
      xOverlap(S(i + 2), S(i)) < -1 && xOverlap(S(i + 2), S(i + 1)) < -1)
    return fire(3, -3000);
  if (s == 4 && C == 0x3D5 &&
      ((L(i, '-') && reads(i + 1, 2, 0x3D5)) || (reads(i, 2, 0x3D5) && L(i + 2, '-'))) && L(i + 3, '-'))
    return fire(4, 7000);
  if (s == 2) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    const int wide = std::max(w1(a), w1(b));
    if (C == 'd' && Lany(i, {'0', 'o'}) && Lany(i + 1, {'|', '1', ',', '/'}) && h1(a) < h1(b) / 2.0 &&
        xOverlap(a, b) + 1 > -wide)
      return fire(2, 4000);
    if ((C == 'k' || C2 == 'k') && L(i, '1') && L(i + 1, 'c') && xOverlap(a, b) >= 0) return fire(2, 2000);
    if (C == '1' && L(i, '1') && L(i + 1, '-') && w1(a) > 1.5 * w1(b)) return fire(2, 5000);
    if (C == '-' && L(i, '-') && L(i + 1, '-') && xOverlap(a, b) >= 0 && xOverlap(a, b) + 1 < 0.1 * w1(a) &&
        yOverlap(a, b) >= 0)
      return fire(2, 6000);
    if (C == 0x226A && L(i, '(') && L(i + 1, '(')) return fire(2, -1000);
    if (C == 0x226B && L(i, ')') && L(i + 1, ')')) return fire(2, -1000);
    if (C == 'm' && L(i, 'm') && b.left > a.right) return fire(2, -3000);
    if (C == 0x2219 && a.bottom - a.top >= 3 * h1(b) && a.left > b.right) return fire(2, -5000);
    if (C == 'i' && L(i, 'e') && L(i + 1, '-') && b.left > (a.left + a.right) / 2.0) return fire(2, -1000);
    if (C == 'H' && L(i, '-') && L(i + 1, '1')) return fire(2, -3000);
    // A bar left of a tall upright is two symbols, not an arrow, a 1 with a flag or a y.
    if (C == 0x2192 || C == '1' || C == 'y') {
      const bool lead = L(i, '-') || (C == '1' && (code(i, 1, 1) == '-' || code(i, 1, 2) == '-') &&
                                      2 * h1(a) <= a.right - a.left && h1(b) < 2 * w1(a) && a.right < b.left);
      if (lead && Lany(i + 1, {'1', 'l'}) && xOverlap(a, b) < 0 && b.bottom - b.top > a.right - a.left &&
          b.bottom - b.top >= 3 * w1(b))
        return fire(2, -8000);
      if (C == '1' && L(i, '-') &&
          ((Lin(i + 1, '1', 2) && a.right < b.right) || (b.bottom - b.top >= 2 * w1(b) && b.left > a.right)))
        return fire(2, -5000);
    }
    if ((C == '2' || C == '3') && L(i, '-') && Lany(i + 1, {'2', 'Z', '3'}) &&
        (a.right <= b.left || (3 * h1(a) <= a.right - a.left && (a.left + a.right) / 2.0 < b.left)) &&
        yOverlap(a, b) >= 0)
      return fire(2, -5000);
    const auto bar = [this](int j) { return Lany(j, {'l', '!', '1'}); };
    if ((C == 0x2225 || C == 'p') && a.right < b.left && bar(i) && bar(i + 1) && 2 * h1(b) <= a.bottom - a.top &&
        a.bottom - a.top > 511)
      return fire(2, -5000);
    if ((C == 0x2016 || C == 0x2225) && 3 * gh1_ < ref_ && bar(i) && bar(i + 1) && a.right < b.left)
      return fire(2, -5000);
    if (C == 0x2225 && b.left - a.right < h1(a) / 8 && 4 * gw1_ < gh1_ && L(i, 'l') && L(i + 1, 'l') &&
        1.2 * (yOverlap(a, b) + 1) > std::max(h1(a), h1(b)))
      return fire(2, 5000);
    if (C == '[' && second_ > 1.35 * best_ && L(i, '-') && L(i + 1, 'L') &&
        std::abs(a.firstX - b.firstX) + std::abs(a.firstY - b.firstY) < gh1_ / 32)
      return fire(2, 15000);
    if (C == ']' && second_ > 1.35 * best_ &&
        std::min(std::abs(a.lastX - b.firstX) + std::abs(a.lastY - b.firstY),
                 std::abs(a.lastX - b.lastX) + std::abs(a.lastY - b.lastY)) < gh1_ / 32)
      return fire(2, 10000);
    if (C == 'k' && L(i, '1') && L(i + 1, '-')) return fire(2, -3000);
    if (C == '1' && L(i, 'h') && L(i + 1, '-')) return fire(2, -3000);
    if (C == 0x393 && gw1_ > 1.15 * gh1_ && xOverlap(a, b) + 1 < -0.5 * wide) return fire(2, -5000);
    if (C == 0x2243 && gh1_ > 0.8 * gw1_ && L(i, 'n') && w1(a) < 2 * h1(a)) return fire(2, -8000);
    if (C == 0x2211 && L(i, '-') && L(i + 1, '2') &&
        std::abs(b.firstX - a.left) + std::abs(b.firstY - a.bottom) < w1(a) / 2.0)
      return fire(2, -3000);
    if (C == '2' && L(i, '2') && L(i + 1, '1') && h1(b) > 0.8 * gh1_) return fire(2, -13000);
  }
  if (s == 2 && (C == kRadical || C == '-') && radicalPair(C)) return true;
  if (s == 3 && (C == kRadical || C == '-') && L(i, kRadical) && L(i + 1, '-') && L(i + 2, '-')) {
    const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
    const double mid = (a.top + a.bottom) / 2.0;
    if (xOverlap(a, b) + 1 > -0.1 * w1(a) && xOverlap(b, c) + 1 > -0.1 * w1(a) && a.left < b.left &&
        b.left < c.left && b.bottom < mid && c.bottom < mid) {
      add(3, 4000);
      bringFirst(i, 3, kRadical, 10);
      return true;
    }
  }
  if (s == 3) {
    if ((C == kEllipsis || C == kMidlineEllipsis) && ellipsisGroup()) return true;
    if (dots()) return true;
    if (C == kEllipsis && ellipsisOfBars()) return true;
  }
  if (C == 0x3BC && s >= 3 &&
      (xOverlap(S(i), S(i + 1)) + 1 < -0.1 * gw1_ || xOverlap(S(i + 1), S(i + 2)) + 1 < -0.1 * gw1_))
    return fire(s, -3000);
  if (s == 2 && C == '!' && 2 * gh1_ < gw1_) return fire(2, -5000);
  if (s == 4 && C == 0x220C && reads(i, 2, 'x') && reads(i + 2, 2, '+')) return fire(4, -5000);
  if (C == '*' && 2 * gw1_ < gh1_ && best_ > 10000) return fire(s, -3000);
  if (s == 2) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    // An i: a short dot over a taller stem, close beside it.
    if ((C == 'i' || C == 'j') && gw1_ < gh1_ && a.left - b.right < ref_ / 4 && b.left - a.right < ref_ / 4) {
      const bool aTaller = a.bottom - a.top > b.bottom - b.top;
      const HMC_STROKE &stem = aTaller ? a : b, &dot = aTaller ? b : a;
      if (C == 'i' && stem.bottom - stem.top > dot.bottom - dot.top && 6 * (dot.bottom - dot.top + 1) < ref_ &&
          stem.top >= ((dot.top + dot.bottom) >> 1))
        return fire(2, 2000);
      if (dot.top >= ((stem.top + stem.bottom) >> 1)) return fire(2, -2000);
    }
    // A plus has its bars crossing: the wider bar does not also reach lower.
    if (C == '+' && ((a.right - a.left > b.right - b.left && a.bottom > b.bottom) ||
                     (b.right - b.left > a.right - a.left && b.bottom > a.bottom)))
      return fire(2, -10000);
    if (C == 'i' && L(i, '-') && L(i + 1, '1') && b.bottom < a.bottom) return fire(2, -8000);
  }
  // Two rings one above the other with a gap: an 8 or a colon only when they touch.
  if ((C == '8' || C == ':') && s == 2) {
    const bool gap = yOverlap(S(i), S(i + 1)) + 1 < -(gw1_ / 10);
    if (C == '8' && gap && (Lany(i, {'0', 'o'}) || Lsecond(i, '0')) && (Lany(i + 1, {'0', 'o'}) || Lsecond(i + 1, '0')) &&
        ref_ < 5 * h1(S(i))) {
      add(2, -17000);
      return true;
    }
    if (C == ':' && gap && Lany(i, {'0', 'o'}) && Lany(i + 1, {'0', 'o'}) && S(i).bottom - S(i).top > 79 &&
        S(i + 1).bottom - S(i + 1).top > 79) {
      add(2, -10000);
      return true;
    }
  }
  if (s == 2) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    if (C == 'D' && L(i + 1, ')') && yOverlap(a, b) >= 0 && a.right < b.right && 2 * h1(a) <= b.bottom - b.top &&
        b.bottom - b.top > 255 && std::abs(b.lastY - b.firstY) > 2 * h1(a))
      return fire(2, -3000);
    if (C == 0x2225 && L(i, '/') && L(i + 1, '/') && gh1_ > gw1_ && 2 * gh1_ > ref_ && xOverlap(a, b) >= -(gh1_ / 4))
      return fire(2, 6000);
  }
  // A unit follows a number.
  if (C >= 0x4F01 && C <= 0x4F27) {
    const bool afterDigit = (i > 0 && hmcIsDigit(code(i - 1, 1, 0))) || (i > 1 && hmcIsDigit(code(i - 2, 2, 0)));
    if (!afterDigit) {
      add(s, -3000);
      return true;
    }
    return false;
  }
  // Three small dots in a row read as something else are an ellipsis.
  if (s == 3 && (C < 0x4E00 || C > 0x4E00 + 255)) {
    bool small = 6 * gh1_ < ref_ && 2 * gh1_ <= gRight_ - gLeft_ && gw1_ < 1.5 * ref_;
    for (int k = i; k < i + 3 && small; ++k)
      small = h1(S(k)) < ref_ / 10.0 && w1(S(k)) < ref_ / 6.0 &&
              (S(k).bottom - S(k).top < 99 || S(k).right - S(k).left < 99);
    if (small) {
      if (S(i).right < S(i + 1).left && S(i + 1).right < S(i + 2).left) {
        list(i, 3).codes[0] = kEllipsis;
        add(3, 15000);
        return true;
      }
      if (xOverlap(S(i), S(i + 1)) < -1 && xOverlap(S(i + 1), S(i + 2)) < -1 && xOverlap(S(i), S(i + 2)) < -1) {
        list(i, 3).codes[0] = kEllipsis;
        return true;
      }
    }
  }
  return lateRules(C, C2);
}

// Pi in three strokes: two legs under a bar, a 1 and a 7 with an L, a tau with a leg, a bar drawn first
// with two legs drawn downwards, or two legs under a tilde.
bool GroupRules::piOfThree(uint16_t C) {
  const int i = i_;
  const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
  const auto beyond = [](const HMC_STROKE& o, const HMC_STROKE& x) { return o.left < x.left && o.right > x.right; };
  const auto tall = [](const HMC_STROKE& x, int k) { return k * (x.right - x.left + 1) <= x.bottom - x.top; };
  const auto leg = [this](int j) { return Lany(j, {'1', '/', 'l', '\\'}) || Lsecond(j, '1'); };
  if (Lin(i, '1', 2) && tall(a, 2) && readsAny(i + 1, 2, {'T', 'x'}) && (beyond(b, a) || beyond(c, a)) &&
      (yOverlap(b, a) + 1 > h1(a) / 2.0 || yOverlap(c, a) + 1 > h1(a) / 2.0)) {
    add(3, 5000);
    return true;
  }
  if (readsAny(i, 2, {'1', '7'}) && 2 * h1(a) <= a.right - a.left && 2 * gh1_ < ref_ && 2 * gw1_ < ref_ &&
      Lin(i + 2, 'L', 2) && a.left < b.left && b.left < a.right && a.left < c.left && c.left < a.right + gw1_ / 4 &&
      yOverlap(b, c) + 1 > h1(b) / 2.0) {
    add(3, 5000);
    return true;
  }
  const bool tauLeg = readsAny(i, 2, {0x3C4, 'T'}) && leg(i + 2);
  const bool bar = (L(i, '-') && c.top - a.bottom < 0.3 * gh1_) || (L(i + 1, '-') && c.top - b.bottom < 0.3 * gh1_);
  if (tauLeg && tall(c, 3) && bar && (beyond(b, c) || beyond(a, c)) &&
      (yOverlap(b, c) + 1 > h1(c) / 2.0 || yOverlap(a, c) + 1 > h1(c) / 2.0)) {
    add(3, 5000);
    return true;
  }
  if (C == kPi && second_ > 1.5 * best_ && tauLeg && L(i, '-') && b.lastX < b.firstX && b.firstY < b.lastY &&
      c.lastX > c.firstX && c.firstY < c.lastY && (i == 0 || S(i - 1).right <= gLeft_) &&
      b.top < a.bottom + 0.6 * gh1_ && c.top < a.bottom + 0.6 * gh1_ && yOverlap(b, c) + 1 > h1(c) / 2.0 &&
      gh1_ < ref_ && gw1_ < ref_) {
    add(3, 8000);
    return true;
  }
  const auto upright = [this](int j) { return Lany(j, {'1', '('}) || Lsecond(j, '1'); };
  if (upright(i) && tall(a, 2) && upright(i + 1) && tall(b, 2) && yOverlap(a, c) + 1 > -0.3 * w1(c) &&
      yOverlap(b, c) + 1 > -0.3 * w1(c) && Lany(i + 2, {'~', '-'}) && c.left < a.right && a.right < c.right &&
      c.left < b.left && b.right < c.right && yOverlap(a, b) + 1 > h1(b) / 2.0) {
    add(3, 15000);
    return true;
  }
  return false;
}

// H in three strokes: leg, bar, leg or leg, leg, bar.
bool GroupRules::hOfThree() {
  const int i = i_;
  const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
  const auto leg = [this](int j) { return Lany(j, {'1', 'l', '/'}) || Lsecond(j, '1'); };
  const double reach = -0.15 * h1(a), touch = 0.1 * h1(a);
  if (leg(i) && L(i + 1, '-') && leg(i + 2) && !reads(i, 2, '+') && xOverlap(b, c) + 1 < 0.5 * w1(b) &&
      xOverlap(b, a) + 1 > reach && xOverlap(b, c) + 1 > reach && h1(a) < 2 * h1(c) && h1(c) < 2 * h1(a) &&
      !(xOverlap(b, a) + 1 < touch && b.right > c.right + 0.2 * w1(b))) {
    add(3, 6000);
    return true;
  }
  if (leg(i) && leg(i + 1) && L(i + 2, '-') && xOverlap(a, c) + 1 > reach && xOverlap(b, c) + 1 > reach &&
      !(xOverlap(a, c) + 1 < touch && c.right > b.right + 0.2 * w1(c))) {
    add(3, 6000);
    return true;
  }
  return false;
}

// The rules at the end of the sequence: x, I, pi and T beside other strokes, a 1 over a bar, and x of two
// parentheses.
bool GroupRules::lateRules(uint16_t C, uint16_t C2) {
  const int i = i_, s = s_;
  if (s == 2 && (C == 'x' || C2 == 'x')) {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    const bool close = (b.left < a.right + w1(a) && ref_ > 1.2 * h1(a) && ref_ > 1.2 * h1(b) && 1.5 * gh1_ > gw1_) ||
                       (b.left < a.right + 2 * w1(a) && 3 * h1(a) < ref_ && 3 * h1(b) < ref_ && gw1_ < 2 * gh1_);
    const int ha = a.bottom - a.top, hb = b.bottom - b.top;
    const bool alike = close && b.firstY < b.top + 0.3 * gh1_ && std::max(ha, hb) + 1 < 2 * (std::min(ha, hb) + 1);
    const std::initializer_list<uint16_t> bars = {'7', 'l', ')', kSubset};
    if (C == 'x' && alike && Lany(i, bars) && Lany(i + 1, bars)) {
      add(2, 5000);
      return true;
    }
    if (C != 'x' && alike) {
      add(2, 2000);
      return true;
    }
  }
  if (s == 3 && C == 'I' && gw1_ < gh1_ && Lany(i + 1, {'1', 'l'}) && S(i).top < S(i + 1).top &&
      S(i + 1).top < S(i + 2).top && S(i + 1).top < S(i).bottom + gh1_ / 8 && S(i + 2).top < S(i + 1).bottom + gh1_ / 8) {
    add(3, 2000);
    return true;
  }
  // A flat bar over a stroke with another stroke written above the bar: the bar belongs to a fraction.
  const auto flatOver = [&]() {
    const HMC_STROKE &a = S(i), &b = S(i + 1);
    if (!(3 * h1(a) <= a.right - a.left && a.bottom < b.top)) return false;
    for (int j = i + s; j <= i + s + 1; ++j)
      if (st(j) && S(j).bottom < a.top && xOverlap(S(j), a) >= 0) return true;
    return false;
  };
  if (C == kPi && s >= 2 && follows() && flatOver()) {
    add(s, -3000);
    return true;
  }
  if (C == 'T' && s == 2) {
    bool fired = false;
    if (follows() && (flatOver() || 2 * ref_ < gw1_)) {
      add(2, -3000);
      fired = true;
    }
    // A stroke before or after that lies mostly inside the group's box.
    const auto inside = [&](int j) {
      if (!st(j)) return false;
      const HMC_STROKE& o = S(j);
      const int xo = std::min<int>(o.right, gRight_) - std::max<int>(o.left, gLeft_) + 1;
      const int yo = std::min<int>(o.bottom, gBottom_) - std::max<int>(o.top, gTop_) + 1;
      return xo >= 0.6 * w1(o) && yo >= 0.8 * h1(o);
    };
    if (follows() && inside(i + 2)) {
      add(2, -3000);
      fired = true;
    }
    if (i > 0 && inside(i - 1)) {
      add(2, -3000);
      fired = true;
    }
    if (fired) return true;
  }
  if (s == 2 && L(i + 1, '-') && follows()) {
    // A 1 over a bar with ink standing under the bar is a numerator, not a 1 with its foot. The classifier
    // also reads such a pair as the up tack, or reads the 1 alone as a vertical bar or an l; then the
    // first stroke must be upright and the bar must reach well beyond it on both sides (a foot is about
    // as wide as the digit).
    const HMC_STROKE &a = S(i), &b = S(i + 1), &c = S(i + 2);
    const bool one = C == '1';
    const bool upright = (C == kUpTack || Lany(i, {'1', '|', 'l'})) && h1(a) >= 3 * w1(a);
    const double reach = kNumeratorBarReach * h1(a);
    const bool wide = b.left < a.left - reach && b.right > a.right + reach;
    if ((one || (upright && wide)) && b.top > a.bottom + 0.1 * gh1_ && xOverlap(c, b) + 1 > 0.8 * w1(c) &&
        w1(c) < w1(b) && b.bottom < c.top) {
      add(2, -10000);
      return true;
    }
  }
  if (C == 'x' && s == 2 && Lin(i, ')', 3) && Lin(i + 1, '(', 3) && i > 0 && i + 4 <= n_ && ref_ > 350 &&
      4 * ref_ < 5 * h1(S(i)) && 4 * ref_ < 5 * h1(S(i + 1))) {
    const int gap = S(i + 1).left - S(i).right;
    if ((gap > 40 && gap > gw1_ / 16) || (gap > 10 && ref_ > 500 && ref_ <= S(i).bottom - S(i).top)) {
      add(2, -10000);
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" void hmcGroupScoreRules(const HMC_INK_CONTEXT* context, HMC_GROUP_CANDIDATES (*lists)[6],
                                   const HMC_STROKE_BOX* boxes, int ref, int32_t (*groupScores)[HMC_GROUP_SIZES]) {
  if (context == nullptr || lists == nullptr || boxes == nullptr || groupScores == nullptr || context->strokes == nullptr)
    return;
  GroupRules(*context, lists, boxes, ref, groupScores).run();
}
