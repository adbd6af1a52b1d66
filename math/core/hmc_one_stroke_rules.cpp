// One-stroke symbols: the vertical bar against 1, l, I and brackets, l against e, the strokes that are
// a 1 under another reading, and the score adjustments every one-stroke symbol goes through at the end.
#include <algorithm>
#include <cstdlib>

#include "hmc_rule_support.h"

namespace {

using namespace hmc_rules;

constexpr HMC_SYMBOL_CODE kOmega = 0x3C9, kDivide = 0xF7, kRadical = 0x221A, kTheta = 0x3B8, kSigma = 0x3C3;
constexpr HMC_SYMBOL_CODE kCap = 0x2229, kNabla = 0x2207, kReversedTilde = 0x223D, kWedge = 0x2227, kArc = 0x2312;
constexpr HMC_SYMBOL_CODE kLeftArrow = 0x2190, kRightArrow = 0x2192, kGreaterEqual = 0x2265, kPartial = 0x2202,
                          kIntegral = 0x222B, kBullet = 0x2219;
constexpr int kMaxScore = 65535;

bool tallLetter(HMC_SYMBOL_CODE c) {
  if (c >= 'A' && c <= 'Z') return true;
  switch (c) {
    case 'p': case 'q': case 'b': case 'd': case 'f': case 'g': case 'h': case 'j': case 'k': case 'l': case 'y':
      return true;
    default:
      return false;
  }
}

// Codes whose scores the classifiers make too good for a single stroke.
bool weakenedCode(HMC_SYMBOL_CODE c) {
  switch (c) {
    case 'i': case 'j': case '=': case ':': case '!': case 0xD7: case '+': case 0x2264: case 0x2265: case 0x2260:
    case 0x2190: case 0x2192:
      return true;
    default:
      return false;
  }
}

class OneStroke {
 public:
  OneStroke(const HMC_INK_CONTEXT& c, HMC_SEG_HYPOTHESIS& hyp, int i, const HMC_HYPOTHESIS_MEASURES& m,
            const HMC_SYMBOL_SHAPE& shape)
      : c_(c), hyp_(hyp), m_(m), s_(hyp.symbols[i]), s0_(c.strokes[s_.firstStroke]), i_(i),
        n_(std::min<int>(hyp.symbolCount, HMC_MAX_SYMBOLS)), x_(boxOf(m.boxes[i])), W_(c.charWidth),
        R_(c.charHeight), PX_(shape.pathXSum), PY_(shape.pathYSum) {}

  void run() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    bool bar = false;
    if (top == 'l' && holds(s_, 1, 'e')) {
      if (startsAtBottom()) lScoreUnder();
      bar = true;
    } else if (top == 'e' && holds(s_, 1, 'l') && startsAtBottom()) {
      lScoreUnder();
      hmcExchangeTop(&s_, 1);
      bar = true;
    } else if (top == 'e') {
      if (holds(s_, 1, 'b') && bLike()) hmcExchangeTop(&s_, 1);
    } else if (top == kOmega) {
      if (holds(s_, 1, 'w')) hmcExchangeTop(&s_, 1);
    } else if (top == '7' && holds(s_, 1, '1') && x_.h > 3 * x_.w) {
      hmcExchangeTop(&s_, 1);
      bar = true;
    } else if ((top == ')' || top == '}') && m_.rank[i_] == 0) {
      if (n_ >= 5 && tallBar()) {
        makeBar();
        closing();
        return;
      }
    } else if (top == 'l' || top == '1') {
      bar = true;
    }
    if (bar && n_ > 2 && barRule()) {
      closing();
      return;
    }
    remaining();
    closing();
  }

 private:
  const HMC_SEG_SYMBOL* other(int j) const { return j >= 0 && j < n_ ? &hyp_.symbols[j] : nullptr; }
  Box boxAt(int j) const { return boxOf(m_.boxes[j]); }
  bool closeLeft(const Box& o) const { return o.r < x_.l + 0.2 * x_.w && o.r > x_.l - x_.h; }
  bool closeRight(const Box& o) const { return o.l > x_.r - 0.2 * x_.w && o.l < x_.r + x_.h; }
  bool onLine(const Box& o, double k) const { return std::abs(o.cy - x_.cy) < k * x_.h; }

  // The stroke starts at the bottom of its box.
  bool startsAtBottom() const {
    const int h = x_.h, w = x_.w;
    return (h > 1.5 * w && s0_.firstY > x_.b - 0.1 * h) || (h <= 1.5 * w && h > w && s0_.firstY == x_.b);
  }
  // 'l' goes on top with a score clearly better than that of the code beside it.
  void lScoreUnder() {
    s_.scores[0] = static_cast<uint16_t>(std::max(1, static_cast<int>(s_.scores[1] / 1.3 - 1)));
  }
  bool bLike() const {
    const int e = s0_.firstPoint + std::max(0, s0_.pointCount - 3);
    const int ex = c_.points[2 * e], ey = c_.points[2 * e + 1];
    return x_.h > 1.3 * x_.w && s0_.lastX == x_.r && s0_.lastY < x_.t + 0.7 * x_.h && s0_.meanX < x_.l + 0.4 * x_.w &&
           s0_.pointCount > 10 && ey - s0_.lastY < s0_.lastX - ex;
  }

  bool tallBar() const {
    const int h = x_.h, w = x_.w;
    return (PY_ < 1.2 * h && h > 4 * R_ && h > 4 * w) ||
           (h > 5 * w && ((h > 3 * R_ && PY_ < 1.1 * h) || (2 * h > 5 * R_ && PY_ < 1.05 * h)));
  }

  // The bar rule; true when the symbol became a bar.
  bool barRule() {
    const int h = x_.h, w = x_.w;
    const HMC_SEG_SYMBOL *prev = other(i_ - 1), *next = other(i_ + 1);
    const bool closePrev = prev && !isOperator(prev->codes[0]) && closeLeft(boxAt(i_ - 1)) && onLine(boxAt(i_ - 1), 0.5);
    const bool closeNext = next && !isOperator(next->codes[0]) && closeRight(boxAt(i_ + 1)) && onLine(boxAt(i_ + 1), 0.5);
    bool isBar = false;
    if (closePrev || closeNext) {
      bool partX = h > 8 * w && h > 2 * R_;
      if (!partX) {
        partX = (h > 6 * w && h > 2.5 * R_) ||
                (h > 20 * w && ((prev && tallLetter(prev->codes[0]) && h > 1.1 * boxAt(i_ - 1).h) ||
                                (next && tallLetter(next->codes[0]) && boxAt(i_ + 1).h < h)));
      }
      if (partX) isBar = W_ > 2 * w || (W_ > w && h > 3 * R_) || (2 * W_ > w && h > 6 * R_);
      if (!isBar && PX_ <= 1.8 * w && PY_ < 1.1 * h && h > 5 * w) {
        auto besideLetter = [&](const HMC_SEG_SYMBOL* o, int j, bool left) {
          if (!o || !isLetter(o->codes[0])) return false;
          const Box ob = boxAt(j);
          return h > 1.1 * ob.h && (left ? closeLeft(ob) : closeRight(ob)) && onLine(ob, 0.3);
        };
        isBar = besideLetter(prev, i_ - 1, true) || besideLetter(next, i_ + 1, false);
      }
    }
    if (!isBar) isBar = n_ >= 5 && tallBar();
    if (isBar) makeBar();
    return isBar;
  }

  void makeBar() {
    if (s_.candidateCount < HMC_SEG_CANDIDATES) ++s_.candidateCount;
    for (int k = HMC_SEG_CANDIDATES - 1; k > 0; --k) s_.codes[k] = s_.codes[k - 1];
    s_.codes[0] = '|';
    // A bar clearly taller than its neighbours is more likely still.
    const int h = x_.h;
    const HMC_SEG_SYMBOL *prev = other(i_ - 1), *next = other(i_ + 1);
    double ref;
    if (i_ > 0) {
      ref = 1.1 * boxAt(i_ - 1).h;
    } else {
      if (!next || isOperator(next->codes[0])) return;
      ref = 1.3 * boxAt(i_ + 1).h;
    }
    bool cut;
    if (i_ == n_ - 1)
      cut = prev && !isOperator(prev->codes[0]) && h > 1.3 * boxAt(i_ - 1).h;
    else
      cut = next && h > 1.1 * boxAt(i_ + 1).h && next->codes[0] != '0';
    if (h > ref && cut) s_.scores[0] = static_cast<uint16_t>(s_.scores[0] - std::min<int>(s_.scores[0], 500));
  }

  void remaining() {
    const int w = s0_.right - s0_.left + 1, h = s0_.bottom - s0_.top + 1;  // the stroke box
    bracketToOne();
    shortOneToComma();
    dotOrBullet();
    // r against 1: a stroke from below its top down to its bottom.
    if (s_.codes[0] == 'r' && rankOf(s_, '1', 1, 2) > 0) {
      const int mdh = m_.meanDigitHeight;
      if ((R_ <= 2 * h && (mdh < 1 || mdh <= 2 * h)) || 2 * w <= h) {
        if (1.5 * h > w && s0_.firstY - s0_.top > 0.2 * h && s0_.lastY - s0_.top > 0.8 * h)
          hmcExchangeTop(&s_, rankOf(s_, '1', 1, 2));
      }
    }
    // A tall thin I, i or ! is a 1.
    const HMC_SYMBOL_CODE top = s_.codes[0];
    if ((top == 'I' || top == 'i' || top == '!') && 3 * w < h) {
      for (int k = 1; k < HMC_SEG_CANDIDATES; ++k) {
        if (s_.codes[k] == '1') {
          std::swap(s_.codes[0], s_.codes[k]);
          break;
        }
      }
    }
    dotBetweenOperators();
    backslashToOne();
    sToOne();
    dashToOne();
    slantToOne();
    lToOne();
    sevenToOne();
    slashBesideOperator();
    tallDotToOne();
    radicalOverNothing();
    flatStroke();
    shapePairs();
    closedOrOpen();
    lastShapes();
    dotOrComma();
    integral();
  }

  // A thin closing bracket no taller than a symbol, with 1 close behind it in score, is a 1.
  void bracketToOne() {
    if (s_.codes[0] == ')' && holds(s_, 1, '1') && x_.h > 3 * x_.w && x_.h <= R_ && 2 * s_.scores[0] > s_.scores[1])
      hmcExchangeTop(&s_, 1);
  }
  // Neighbours in x order: the symbol numbers left and right of this one, -1 at the ends.
  int xNeighbour(int step) const {
    const int k = m_.rank[i_] + step;
    return k >= 0 && k < n_ ? m_.xOrder[k] : -1;
  }
  bool operatorOrNone(int j) const { return j < 0 || isOperator(hyp_.symbols[j].codes[0]); }
  // A stroke nearly as long as its box diagonal is straight.
  bool straight() const { return PX_ < 1.2 * x_.w + 0.2 * x_.h && PY_ < 1.2 * x_.h + 0.2 * x_.w; }
  void exchangeOne(int from, int to) {
    const int k = rankOf(s_, '1', from, to);
    if (k > 0) hmcExchangeTop(&s_, k);
  }

  // An upright stroke read as a dot, with only operators beside it, is no decimal point: a 1.
  void dotBetweenOperators() {
    if (s_.codes[0] != '.' || n_ < 2 || rankOf(s_, '1', 1, 1) < 0 || x_.h <= 2 * x_.w) return;
    if (operatorOrNone(xNeighbour(-1)) && operatorOrNone(xNeighbour(1))) hmcExchangeTop(&s_, 1);
  }
  // A steep backslash drawn downwards between two symbols is a 1.
  void backslashToOne() {
    if (s_.codes[0] != '\\' || i_ == 0 || i_ == n_ - 1 || 3 * x_.w > x_.h) return;
    if (s0_.lastY > s0_.firstY) exchangeOne(1, 3);
  }
  // A 1 starts at its flag on the left; an s at the top right.
  void sToOne() {
    if (s_.codes[0] == 's' && holds(s_, 1, '1') && x_.h > 2 * x_.w && s0_.firstX < x_.cx) hmcExchangeTop(&s_, 1);
  }
  // A dash or tilde taller than twice its width and nearly straight is a 1.
  void dashToOne() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    if ((top != '-' && top != '~') || 2 * x_.w >= x_.h) return;
    if (PY_ < 1.2 * x_.h && PX_ < 1.5 * x_.w + 0.2 * x_.h && x_.h > 0.8 * R_) exchangeOne(1, HMC_SEG_CANDIDATES - 1);
  }
  // A straight slant with nothing on one side divides nothing: a 1.
  void slantToOne() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    if ((top != '/' && top != '\\') || n_ < 2 || 3 * x_.w > x_.h || !straight()) return;
    if (xNeighbour(-1) < 0 || xNeighbour(1) < 0) exchangeOne(1, 3);
  }
  // An l that starts well below its top began with the flag of a 1.
  void lToOne() {
    if (s_.codes[0] != 'l' || s0_.firstY - x_.t <= 0.2 * x_.h || x_.b - s0_.firstY <= 0.2 * x_.h) return;
    exchangeOne(1, 3);
  }
  // A 7 runs the width of its box along the top; a 1 crosses it only with its flag.
  void sevenToOne() {
    if (s_.codes[0] == '7' && holds(s_, 1, '1') && PX_ < 1.2 * x_.w && x_.h > 2 * x_.w) hmcExchangeTop(&s_, 1);
  }
  // A mark a quarter of a symbol small in the middle band of its neighbour is the product bullet; low
  // on the line it is a dot, with the comma as the next reading.
  void dotOrBullet() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    if ((top != '.' && top != kBullet) || 4 * x_.w >= W_ || 4 * x_.h >= R_) return;
    const int j = xNeighbour(-1) >= 0 ? xNeighbour(-1) : xNeighbour(1);
    if (j < 0) return;
    const Box o = boxAt(j);
    const bool middle = std::abs(x_.cy - o.cy) < 0.4 * o.h;
    if (top == '.' && middle) {
      const int k = rankOf(s_, kBullet, 1, 3);
      if (k > 0) hmcExchangeTop(&s_, k);
    } else if (top == kBullet && !middle && x_.cy > o.cy) {
      const int k = rankOf(s_, '.', 1, 3);
      if (k > 0) hmcExchangeTop(&s_, k);
      const int c = rankOf(s_, ',', 2);
      if (k > 0 && c > 0) std::swap(s_.codes[1], s_.codes[c]);
    }
  }
  // A 1 far shorter than the digits is a comma.
  void shortOneToComma() {
    const int mdh = m_.meanDigitHeight, k = rankOf(s_, ',', 1, 2);
    if (mdh >= 1 && s_.codes[0] == '1' && k > 0 && 1.5 * x_.h < 0.5 * mdh) hmcExchangeTop(&s_, k);
  }
  // A slash with an operator or a bracket on its inner side has nothing to divide: a 1.
  void slashBesideOperator() {
    if (s_.codes[0] != '/') return;
    const int a = xNeighbour(-1), b = xNeighbour(1);
    const bool bare = (a >= 0 && (isOperator(hyp_.symbols[a].codes[0]) || hyp_.symbols[a].codes[0] == '(')) ||
                      (b >= 0 && (isOperator(hyp_.symbols[b].codes[0]) || hyp_.symbols[b].codes[0] == ')'));
    if (bare) exchangeOne(1, 3);
  }
  // A comma or dot as tall as the digits is a 1 or an l.
  void tallDotToOne() {
    const int mdh = m_.meanDigitHeight;
    if ((s_.codes[0] != ',' && s_.codes[0] != '.') || mdh < 1 || 1.5 * x_.h <= mdh) return;
    const int k = firstOf(s_, '1', 'l', 1, 2);
    if (k > 0) hmcExchangeTop(&s_, k);
  }
  // A radical covers the symbols right of it; with none starting under it, it is the next reading.
  void radicalOverNothing() {
    if (s_.codes[0] != kRadical || candidates(s_) < 2) return;
    const int j = xNeighbour(1);
    if (j < 0 || boxAt(j).l >= x_.r) hmcExchangeTop(&s_, 1);
  }
  // Flat strokes: an L or tilde whose path runs far more across than its height is a minus, and so is
  // a wide dot; a minus far narrower than a symbol is a dot.
  void flatStroke() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    const bool flat = 5 * x_.h < PX_;
    if ((top == 'L' || top == '~' || top == '.') && flat && (top != '.' || x_.w > 0.5 * W_)) {
      const int k = rankOf(s_, '-', 1, 2);
      if (k > 0) hmcExchangeTop(&s_, k);
    } else if (top == '-' && x_.w < 0.1 * W_ && x_.h < 0.1 * R_) {
      const int k = rankOf(s_, '.', 1, 2);
      if (k > 0) hmcExchangeTop(&s_, k);
    }
  }
  // Letters and digits told apart by where the stroke ends, where it starts and how far it runs across.
  void shapePairs() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    int k = -1;
    if (top == 'r' && s0_.lastY > x_.b - 0.2 * x_.h && s0_.lastX > x_.cx) {
      k = rankOf(s_, '2', 1, 2);  // an r ends at its top, a 2 along its base
    } else if (top == '0' && holds(s_, 1, kTheta) && PX_ > 2.5 * x_.w && std::abs(s0_.lastY - x_.cy) < 0.25 * x_.h) {
      k = 1;  // the ring closed, then a bar across its middle
    } else if (top == 'h' && s0_.firstY > x_.t + 0.3 * x_.h) {
      k = rankOf(s_, 'n', 1, 2);  // an h starts at the top of its ascender
    } else if (top == 'L' && PX_ > 2 * x_.w) {
      k = rankOf(s_, '2', 1, 2);  // an L crosses its box once, a 2 with its arc, slant and base
    } else if (top == '8' && s0_.firstY < x_.t + 0.2 * x_.h && s0_.lastY > x_.b - 0.2 * x_.h) {
      k = rankOf(s_, 'f', 1, 2);  // an 8 ends where it began, at the top
    } else if (top == 'y' && s0_.firstY < x_.t + 0.3 * x_.h && std::abs(s0_.lastX - s0_.firstX) < 0.2 * x_.w &&
               std::abs(s0_.lastY - s0_.firstY) < 0.2 * x_.h) {
      k = rankOf(s_, '8', 1, 2);  // a closed stroke
    } else if (top == 'g') {
      // A 6 ends in its bowl, a y starts on the left arm, a g at the right of its bowl.
      if (s0_.firstY < x_.t + 0.2 * x_.h && s0_.lastY > x_.cy && s0_.lastY < x_.b - 0.2 * x_.h) k = rankOf(s_, '6', 1, 2);
      else if (s0_.firstY < x_.t + 0.2 * x_.h && s0_.firstX < x_.l + 0.25 * x_.w) k = rankOf(s_, 'y', 1, 2);
    }
    if (k < 0 && (top == 'q' || top == 'g') && s0_.lastY > x_.b - 0.1 * x_.h && s0_.lastX > x_.l + 0.3 * x_.w &&
        s0_.lastX < x_.r - 0.3 * x_.w) {
      k = rankOf(s_, '9', 1, 2);  // the tail of a q runs straight down, of a g back left, of a 9 in between
    }
    if (k < 0 && top == kCap) {
      const int a = xNeighbour(-1), b = xNeighbour(1);
      auto small = [&](int j) { return j >= 0 && hyp_.symbols[j].codes[0] >= 'a' && hyp_.symbols[j].codes[0] <= 'z'; };
      if (small(a) || small(b))
        k = rankOf(s_, 'n', 1, 3);  // inside a word
    }
    if (k < 0 && top == '/' && 5 * x_.h < PX_) k = rankOf(s_, '-', 1, 2);
    if (k > 0) hmcExchangeTop(&s_, k);
  }
  // Signs and letters told apart by whether the stroke closes, where it ends, and its neighbours.
  void closedOrOpen() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    const bool closed = std::abs(s0_.lastX - s0_.firstX) <= 0.3 * x_.w && std::abs(s0_.lastY - s0_.firstY) <= 0.3 * x_.h;
    int k = -1;
    if (top == kNabla && !closed && candidates(s_) > 1) {
      k = 1;  // a nabla closes its triangle
    } else if (top == '{' && xNeighbour(-1) >= 0 && xNeighbour(1) < 0) {
      k = rankOf(s_, '}', 1, 2);  // the last symbol closes
    } else if (top == kTheta && s0_.lastY < x_.t + 0.25 * x_.h && s0_.lastX > x_.r - 0.2 * x_.w) {
      k = rankOf(s_, kSigma, 1, 3);  // a sigma's tail leaves its ring at the top right
    } else if (top == 'T' && holds(s_, 1, '7') && s0_.meanX > x_.cx + 0.1 * x_.w && x_.h > 0.5 * R_) {
      k = 1;  // the stem of a 7 leans from the right end of its bar
    } else if (top == 'q' && s0_.firstX < x_.cx && s0_.firstY < x_.t + 0.2 * x_.h && !closed) {
      k = rankOf(s_, 'y', 1, 2);  // a y starts on its left arm
    } else if ((top == kCap || top == kReversedTilde || top == kWedge) && PY_ > 2.5 * x_.h) {
      k = rankOf(s_, 'n', 1, 3);  // an n goes up its stem again before the arch
    }
    if (k > 0) {
      hmcExchangeTop(&s_, k);
    } else if (top == kArc && x_.h > x_.w && candidates(s_) > 2) {
      // A taller than wide arc is rather one of the next two readings.
      std::rotate(s_.codes, s_.codes + 1, s_.codes + 3);
    }
  }
  // Arrows inside a word, a 2 read as a sign, a large 0, and a 2 read as a partial sign.
  void lastShapes() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    int k = -1;
    if ((top == kLeftArrow || top == kRightArrow) && candidates(s_) > 1) {
      const int a = xNeighbour(-1), b = xNeighbour(1);
      if (a >= 0 && b >= 0 && isLetter(hyp_.symbols[a].codes[0]) && isLetter(hyp_.symbols[b].codes[0]) &&
          closeLeft(boxAt(a)) && closeRight(boxAt(b)))
        k = 1;  // formulas leave room around an arrow
    } else if (top == kGreaterEqual && holds(s_, 1, '2') && s0_.firstY > x_.t + 0.1 * x_.h) {
      k = 1;  // a 2 rises into its arc, the sign starts at its top corner
    } else if (top == '0' && holds(s_, 2, 'O') && m_.meanDigitHeight >= 1 && x_.h > 1.3 * m_.meanDigitHeight) {
      k = 2;
    } else if (top == kPartial && s0_.lastY > x_.b - 0.15 * x_.h && s0_.lastX > x_.cx) {
      k = rankOf(s_, '2', 1, 2);  // a partial sign ends in its bowl, a 2 at the right of its base
    }
    if (k > 0) hmcExchangeTop(&s_, k);
  }
  // Dots and commas: a tall thin dot is a comma, a small round comma a dot, a comma of half a symbol a
  // slash.
  void dotOrComma() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    if (top == '.' && holds(s_, 1, ',') && x_.h > 2 * x_.w && x_.h > 0.2 * R_) {
      hmcExchangeTop(&s_, 1);
    } else if (top == ',' && holds(s_, 1, '.') && x_.h <= 1.2 * x_.w && x_.h < 0.15 * R_) {
      hmcExchangeTop(&s_, 1);
    } else if (top == ',' && holds(s_, 1, '/') && x_.h > 0.5 * R_) {
      hmcExchangeTop(&s_, 1);
    }
  }
  // A tall curved stroke read as f, S, s or J is the integral sign.
  void integral() {
    const HMC_SYMBOL_CODE top = s_.codes[0];
    if (top != 'f' && top != 'S' && top != 's' && top != 'J') return;
    if (x_.h >= 2.5 * x_.w && x_.h > R_) {
      const int k = rankOf(s_, kIntegral, 1, 3);
      if (k > 0) hmcExchangeTop(&s_, k);
    }
  }

  void closing() {
    for (int k = 0; k < HMC_SEG_CANDIDATES; ++k) {
      if (s_.codes[k] == kDivide) {
        for (int j = k; j + 1 < HMC_SEG_CANDIDATES; ++j) s_.codes[j] = s_.codes[j + 1];
        s_.codes[HMC_SEG_CANDIDATES - 1] = kDivide;
      } else if (weakenedCode(s_.codes[k])) {
        // A wrapped score would make a poor candidate look best: held at the largest score.
        s_.scores[k] = static_cast<uint16_t>(std::min<double>(kMaxScore, s_.scores[k] * 1.1));
      }
    }
    const HMC_SYMBOL_CODE top = s_.codes[0];
    if ((top != '1' && top != 'l') || !(1.2 * std::abs(s0_.firstY - s0_.lastY) > x_.h)) return;
    const int h = x_.h, w = x_.w;
    if (i_ > 0 && i_ < n_ - 1) {
      const Box p = boxAt(i_ - 1), q = boxAt(i_ + 1);
      if (p.r < x_.cx && x_.l - p.r < W_ && p.h > 1.1 * h && q.l > x_.cx && q.l - x_.r < W_) return;
    }
    if (!(h > 2.5 * w && h > 0.7 * R_ && w < W_ && PX_ <= 2 * w)) return;
    const int count = candidates(s_);
    if (count >= 1 && rankOf(s_, '|', 1) > 0) return;
    for (int k = count - 1; k >= 2; --k) {
      s_.codes[k] = s_.codes[k - 1];
      s_.scores[k] = s_.scores[k - 1];
    }
    s_.codes[1] = '|';
    s_.scores[1] = s_.scores[0];
  }

  const HMC_INK_CONTEXT& c_;
  HMC_SEG_HYPOTHESIS& hyp_;
  const HMC_HYPOTHESIS_MEASURES& m_;
  HMC_SEG_SYMBOL& s_;
  const HMC_STROKE& s0_;
  int i_, n_;
  Box x_;
  int W_, R_;
  int32_t PX_, PY_;
};

}  // namespace

extern "C" void hmcOneStrokeRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                                  const HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE* shape) {
  const int n = std::min<int>(hypothesis->symbolCount, HMC_MAX_SYMBOLS);
  if (symbol < 0 || symbol >= n) return;
  const HMC_SEG_SYMBOL& s = hypothesis->symbols[symbol];
  if (!validStrokes(s) || s.lastStroke != s.firstStroke) return;
  OneStroke(*context, *hypothesis, symbol, *measures, *shape).run();
}
