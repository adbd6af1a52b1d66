// Greek letters against their Latin look-alikes: a few stroke-shape tests and the balance of Latin and
// Greek letters among the tops of the hypothesis. Each exchange updates the balance at once, so later
// symbols of the hypothesis see it.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "hmc_rule_support.h"

namespace {

using namespace hmc_rules;

constexpr HMC_SYMBOL_CODE kAlpha = 0x3B1, kBeta = 0x3B2, kGamma = 0x3B3, kEpsilon = 0x3B5, kEta = 0x3B7,
                          kMu = 0x3BC, kNu = 0x3BD, kRho = 0x3C1, kCapitalGamma = 0x393, kProportional = 0x221D,
                          kInfinity = 0x221E, kSum = 0x2211;

// The balance lives in the caller's measures through the reference m. A small letter counts twice,
// in its small count and in its script's total, while a capital counts only in the total; each
// move below must keep that relation.
struct Counts {
  HMC_HYPOTHESIS_MEASURES& m;
  void add(int sL, int Lc, int sG, int G) {
    m.smallLatinCount = static_cast<int16_t>(m.smallLatinCount + sL);
    m.latinCount = static_cast<int16_t>(m.latinCount + Lc);
    m.smallGreekCount = static_cast<int16_t>(m.smallGreekCount + sG);
    m.greekCount = static_cast<int16_t>(m.greekCount + G);
  }
  void toSmallLatin() { add(1, 1, -1, -1); }
  // The symbol leaving is a small Greek letter, so both Greek counts drop, but only the Latin
  // total rises. From Latin 3 and Greek 2 the totals become 4 and 1, with smallLatinCount
  // unchanged.
  void toCapitalLatin() { add(0, 1, -1, -1); }
  void toSmallGreek() { add(-1, -1, 1, 1); }
  void capitalLatinToSmallGreek() { add(0, -1, 1, 1); }
  // Takes a small Greek letter out and adds no letter; stageFour uses it when an epsilon becomes
  // kSum.
  void greekToGreek() { add(0, 0, -1, -1); }
  void toSmallGreekFromNonLetter() { add(0, 0, 1, 1); }
};

// "X wins": exchange with X at rank 1, else at rank 2.
bool wins(HMC_SEG_SYMBOL* s, HMC_SYMBOL_CODE code) {
  // Without the code at either rank nothing changes and the result is false. Callers that update
  // the balance check the rank beforehand.
  const int k = rankOf(*s, code, 1, 2);
  if (k > 0) hmcExchangeTop(s, k);
  return k > 0;
}

struct Point {
  int x, y;
};

// Works on one symbol in place: s_ and m_ refer to the caller's data, so each exchange shows at
// once in top(), score() and the counts. The object keeps references and must not outlive the
// call.
class LetterContext {
 public:
  // Members are initialised in the order of their declaration, and s0_ needs s_ and c_, so s_ must
  // stay declared before s0_. The index must already be checked.
  LetterContext(const HMC_INK_CONTEXT& c, HMC_SEG_HYPOTHESIS& hyp, int index, HMC_HYPOTHESIS_MEASURES& m,
                const HMC_SYMBOL_SHAPE& shape)
      : c_(c), hyp_(hyp), i_(index), n_(hyp.symbolCount), counts_{m}, m_(m), s_(hyp.symbols[index]),
        s0_(c.strokes[s_.firstStroke]), box_(boxOf(m.boxes[index])), ns_(shape.strokes), shape_(shape) {
    // These extents belong to the first stroke, while box_ covers the whole symbol; the rules for
    // several strokes use both.
    const Box b = boxOf(s0_);
    l_ = b.l, r_ = b.r, t_ = b.t, b_ = b.b, sw_ = b.w, sh_ = b.h;
    R_ = c.charHeight;
  }

  // The stages form a chain: an exchange normally skips the remaining ones, so a later stage
  // cannot undo it. tail() runs in every case.
  void run() {
    bool toTail = false;
    if (ns_ == 1) stageOne(&toTail);
    if (!toTail) toTail = stageTwo();
    if (!toTail) {
      toTail = stageThree();
      if (!toTail) stageFour();
    }
    tail();
  }

 private:
  HMC_SYMBOL_CODE top() const { return s_.codes[0]; }
  int score(int k) const { return s_.scores[k]; }
  // Point k of the first stroke; short strokes give their last point.
  Point point(int k) const {
    // With 3 points, k = 5 gives index 2. The inner maximum keeps the offset at 0 for a stroke
    // without points.
    const int idx = s0_.firstPoint + std::min<int>(k, std::max(0, s0_.pointCount - 1));
    return {c_.points[2 * idx], c_.points[2 * idx + 1]};
  }
  // k is not compared with ns_; callers test ns_ == 2 before they ask for stroke 1.
  const HMC_STROKE& stroke(int k) const { return c_.strokes[s_.firstStroke + k]; }
  int L() const { return m_.smallLatinCount; }
  int Lc() const { return m_.latinCount; }
  int G() const { return m_.greekCount; }
  int sG() const { return m_.smallGreekCount; }

  void stageOne(bool* toTail);
  bool stageTwo();
  bool alphaShape() const;
  bool stageThree();
  void stageFour();
  void tail();

  const HMC_INK_CONTEXT& c_;
  HMC_SEG_HYPOTHESIS& hyp_;
  int i_, n_;
  Counts counts_;
  HMC_HYPOTHESIS_MEASURES& m_;
  HMC_SEG_SYMBOL& s_;
  const HMC_STROKE& s0_;
  Box box_;
  int ns_;
  const HMC_SYMBOL_SHAPE& shape_;
  int l_, r_, t_, b_, sw_, sh_, R_;
};

// The flag is set to true in advance so that a rule that fires can simply return. Cases that break
// out reach the last line, which clears it.
void LetterContext::stageOne(bool* toTail) {
  const int fx = s0_.firstX, fy = s0_.firstY, lx = s0_.lastX, ly = s0_.lastY;
  *toTail = true;
  switch (top()) {
    case kEta: {
      const int q2 = shape_.quadrants[2].maxY, q3 = shape_.quadrants[3].maxY;
      // An eta has a tail on one side: quadrant 3 reaching lower than quadrant 2 by 0.3 of the
      // height keeps it. With sh_ = 100, bottoms of 150 and 185 mean a tail, 150 and 170 do not.
      const bool noRightDescender = !(q2 < q3 && q3 - q2 >= 0.3 * sh_);
      if (holds(s_, 1, 'n') && noRightDescender && 1.5 * score(0) > score(1)) {
        hmcExchangeTop(&s_, 1);
        counts_.toSmallLatin();
        return;
      }
      // From rank 2 the n needs a closer score than from rank 1: with a top score of 100 it must
      // be below 140 instead of 150.
      if (holds(s_, 2, 'n') && noRightDescender && 1.4 * score(0) > score(2)) {
        hmcExchangeTop(&s_, 2);
        counts_.toSmallLatin();
        return;
      }
      break;
    }
    case kRho:
      if (rankOf(s_, 'p', 1, 2) > 0 && ly < b_ - 0.2 * sh_ && fy < b_ - 0.2 * sh_) {
        wins(&s_, 'p');
        counts_.toSmallLatin();
        return;
      }
      break;
    case kAlpha: {
      // The stroke ends not far to the right of its start and does not begin by moving left.
      // Together with a start on the left or near the top this keeps the alpha.
      const bool closedStart = lx - fx <= 0.3 * sw_ && (s0_.pointCount < 5 || fx <= point(2).x);
      const bool leftOrHighStart = fx <= ((l_ + r_) >> 1) || fy <= t_ + (sh_ >> 2);
      // The alpha itself is among the small Greek letters, hence the -1. Rank 3 is allowed here,
      // which wins() would not reach, so the candidate is forced.
      if (rankOf(s_, 'a', 1, 3) > 0 && L() >= sG() - 1 && L() >= 1 && fx > l_ + (sw_ >> 3) &&
          !(closedStart && leftOrHighStart)) {
        hmcForceCandidate('a', &s_, 0);
        counts_.toSmallLatin();
        return;
      }
      break;
    }
    case kProportional: {
      // The ends of the hypothesis count as having no letter beside them, and testing them first
      // keeps both neighbour indexes in range.
      const bool neighbourNoLetter = i_ == 0 || i_ == n_ - 1 || !isLetter(hyp_.symbols[i_ - 1].codes[0]) ||
                                     !isLetter(hyp_.symbols[i_ + 1].codes[0]);
      if (sh_ > sw_ && holds(s_, 1, kAlpha) && n_ >= 2 && neighbourNoLetter) {
        hmcExchangeTop(&s_, 1);
        counts_.toSmallGreekFromNonLetter();
        return;
      }
      break;
    }
    case kMu:
      if (sw_ < R_ && fy < b_ - 0.2 * sh_ && L() > 0) {
        // When n cannot be brought up from the list, it replaces the top instead, so the count
        // below is right either way.
        if (!hmcBringUp(&s_, 'n')) hmcReplaceTop(&s_, 'n');
        counts_.toSmallLatin();
        return;
      }
      break;
    case kGamma:
      // r_ == lx means the pen stops at the stroke's rightmost point, as the arm of an r does.
      if (holds(s_, 1, 'r') && r_ == lx && L() + 1 >= sG()) {
        hmcExchangeTop(&s_, 1);
        counts_.toSmallLatin();
        *toTail = false;  // stage 2 still runs
        return;
      }
      break;
    default:
      break;
  }
  *toTail = false;
}

bool LetterContext::alphaShape() const {
  const Point p0 = point(0), p2 = point(2), p3 = point(3);
  // A second stroke of at most two points is treated as a mere touch, so the first still counts as
  // the whole letter.
  const bool longStart = (ns_ == 1 && s0_.pointCount > 5) ||
                         (ns_ == 2 && s0_.pointCount >= 6 && stroke(1).pointCount <= 2);
  if (longStart && p0.y > p3.y && p0.y - p3.y > p0.x - p3.x) return true;  // starts upwards
  // The stroke starts leftwards more than downwards, or small Latin letters already outnumber the
  // Greek ones, which is enough without any shape.
  return (p0.x > p2.x && p0.x - p2.x > p2.y - p0.y) || L() > G();
}

bool LetterContext::stageTwo() {
  // The symbol itself may be one of the Greek letters, so one more Greek than Latin is still a
  // balance. A top score of zero blocks the stage, as does a rank 1 score of 1.5 times the top or
  // more.
  if (!(G() <= Lc() + 1 && score(0) != 0 && 1.5 * score(0) > score(1))) return false;
  const int fy = s0_.firstY, ly = s0_.lastY;
  switch (top()) {
    case kAlpha: {
      // With infinity or the proportional sign at the other rank, the strokes have a third
      // plausible reading, and the alpha is left alone.
      auto notInf = [&](int k) { return !holds(s_, k, kInfinity) && !holds(s_, k, kProportional); };
      if (((holds(s_, 1, 'a') && notInf(2)) || (holds(s_, 2, 'a') && notInf(1))) && alphaShape()) {
        wins(&s_, 'a');
        counts_.toSmallLatin();
        return true;
      }
      return false;
    }
    case kBeta: {
      if (rankOf(s_, 'B', 1, 2) < 0) return false;
      bool shape = false;
      // Two strokes: the stem lies left of the bowls by centre, does not reach far below them and
      // starts in the upper half. One stroke needs a capital Latin letter in the hypothesis, a
      // start in the upper half and an end near the bottom.
      if (ns_ == 2) {
        const Box a = boxOf(s0_), b = boxOf(stroke(1));
        shape = a.cx < b.cx && a.b - b.b < 0.2 * box_.h && fy < box_.cy;
      } else if (ns_ == 1) {
        shape = Lc() - L() > 0 && sh_ < 1.5 * sw_ && fy < ((t_ + b_) >> 1) && ly > b_ - 0.1 * sh_;
      }
      if (!shape) return false;
      wins(&s_, 'B');
      counts_.toCapitalLatin();
      return true;
    }
    case kEpsilon:
      if (rankOf(s_, 'E', 1, 2) > 0 && ns_ >= 3) {
        wins(&s_, 'E');
        counts_.toCapitalLatin();
        return true;
      }
      return false;
    case kNu:
      if (holds(s_, 1, 'v') && L() >= 1) {
        hmcExchangeTop(&s_, 1);
        counts_.toSmallLatin();
        return true;
      }
      return false;
    case kRho:
      if (ns_ == 2 && holds(s_, 1, 'P') && s0_.lastY > s0_.firstY && stroke(1).lastY > stroke(1).firstY) {
        hmcExchangeTop(&s_, 1);
        counts_.toCapitalLatin();
        return true;
      }
      return false;
    case kEta:
      if (ns_ == 1 && holds(s_, 1, 'n') && R_ > box_.h && L() >= 1) {
        hmcExchangeTop(&s_, 1);
        counts_.toSmallLatin();
        return true;
      }
      return false;
    case kMu:
      // With small Latin letters present, stageOne has already tried n. This is reached when the
      // stroke is at least R_ wide or starts between 0.1 and 0.2 of its height above the bottom.
      if (ns_ == 1 && holds(s_, 1, 'u') && L() > 0 && fy < b_ - 0.1 * sh_) {
        hmcExchangeTop(&s_, 1);
        counts_.toSmallLatin();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool LetterContext::stageThree() {
  // Equal totals pass both this gate and that of stageTwo, so the two directions are kept apart by
  // running this stage only when stageTwo changed nothing.
  if (!(Lc() <= G())) return false;
  if (top() == 'a' && holds(s_, 1, kAlpha) && point(0).x < point(3).x && L() < G() && G() > 1) {
    hmcExchangeTop(&s_, 1);
    counts_.toSmallGreek();
    return true;
  }
  // The mirror of the beta rule in stageTwo: a single stroke that starts in the lower half is a
  // beta, one that starts in the upper half may be a B.
  if (top() == 'B' && ns_ == 1 && rankOf(s_, kBeta, 1, 2) > 0 && s0_.firstY > ((t_ + b_) >> 1)) {
    wins(&s_, kBeta);
    counts_.capitalLatinToSmallGreek();
    return true;
  }
  return false;
}

void LetterContext::stageFour() {
  if (top() != kEpsilon) return;
  const Box& x = box_;
  const bool tallEnough = x.b - x.t >= R_;
  if (n_ > 1 && rankOf(s_, kSum, 1, 2) > 0) {
    bool closedByBracket = false;
    if (i_ + 1 < n_) {
      const Box nb = boxOf(m_.boxes[i_ + 1]);
      const HMC_SYMBOL_CODE nt = hyp_.symbols[i_ + 1].codes[0];
      // The bracket must follow closely and at the same level. With x.r = 100, x.w = 50 and x.h =
      // 80 its left edge must lie between 90 and 180, and the centres must differ by less than 40.
      closedByBracket = nb.l > x.r - 0.2 * x.w && nb.l < x.r + x.h && std::abs(nb.cy - x.cy) < x.h / 2.0 &&
                        (nt == ')' || nt == ']' || nt == '}');
    }
    if (tallEnough && !closedByBracket) {
      wins(&s_, kSum);
      counts_.greekToGreek();
      return;
    }
  }
  // Several strokes are stronger evidence, so this also runs when the bracket stopped the rule
  // above or the symbol stands alone. The count changes only if kSum was brought up.
  if (ns_ >= 2 && tallEnough && hmcBringUp(&s_, kSum)) counts_.greekToGreek();
}

void LetterContext::tail() {
  auto isY = [&](int k) { return holds(s_, k, 'Y') || holds(s_, k, 'y'); };
  if (top() == kGamma && ns_ == 1) {
    if (c_.strokes[s_.lastStroke].lastY > ((t_ + b_) >> 1)) {
      const int k = firstOf(s_, 'Y', 'y', 1, HMC_SEG_CANDIDATES - 1);
      if (k > 0) {
        hmcExchangeTop(&s_, k);
        counts_.toCapitalLatin();
        // When Y wins, a y further down moves up to rank k, so the other case stays a near
        // alternative. Only the codes trade places; the scores stay with their ranks.
        const int k2 = rankOf(s_, 'y', k + 1);
        if (top() == 'Y' && k2 > k) std::swap(s_.codes[k], s_.codes[k2]);
      }
    }
  } else if (top() == kGamma && ns_ >= 2) {
    if (isY(1)) {
      hmcExchangeTop(&s_, 1);
      counts_.toSmallLatin();
      // The letter in the other case moves up one rank, right behind the new top.
      if (isY(2)) std::swap(s_.codes[1], s_.codes[2]);
    } else if (isY(2)) {
      hmcExchangeTop(&s_, 2);
      counts_.toSmallLatin();
      if (isY(3)) std::swap(s_.codes[2], s_.codes[3]);
    }
  }
  // An e is seldom written in several strokes, so a t at rank 1 or 2 takes over. Both are small
  // Latin letters, so the balance stays.
  if (ns_ >= 2 && top() == 'e') {
    wins(&s_, 't');
    return;
  }
  if (top() == kCapitalGamma && holds(s_, 1, 'T') && ns_ == 2) {
    const Box b1 = boxOf(stroke(1));
    // The first stroke must end above the middle of the second, as a bar over a stem. The stem
    // must start more than 0.4 along the bar: for a bar from 0 to 100, beyond about 40.
    if (s0_.bottom < b1.cy && stroke(1).firstX > l_ + 0.4 * sw_) hmcExchangeTop(&s_, 1);
  }
}

}  // namespace

// Handles one symbol per call. Calls for the symbols of a hypothesis must share the same measures,
// since the balance carries over through them.
extern "C" void hmcLetterContextRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                                      HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE* shape) {
  if (symbol < 0 || symbol >= std::min<int>(hypothesis->symbolCount, HMC_MAX_SYMBOLS)) return;
  const HMC_SEG_SYMBOL& s = hypothesis->symbols[symbol];
  // The constructor reads the first stroke straight away, so the stroke range must be valid first.
  // With fewer than two candidates there is nothing to exchange.
  if (!validStrokes(s) || candidates(s) < 2) return;
  LetterContext(*context, *hypothesis, symbol, *measures, *shape).run();
}
