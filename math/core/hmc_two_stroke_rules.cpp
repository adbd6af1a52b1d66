// Two-stroke symbols: confusable codes told apart by how the two strokes overlap, which one is flat,
// which one ends lowest and where their first points lie.
#include <algorithm>
#include <cstdlib>

#include "hmc_rule_support.h"

namespace {

using namespace hmc_rules;

constexpr HMC_SYMBOL_CODE kTimes = 0xD7, kArrow = 0x2192, kSum = 0x2211, kPlusMinus = 0xB1;

struct Pt {
  int x, y;
};

struct TwoStrokes;
// One rule: what it decides and the member that runs it.
struct TwoStrokeRule {
  const char* decides;
  void (TwoStrokes::*run)(const HMC_HYPOTHESIS_MEASURES& m);
};

struct TwoStrokes {
  const HMC_INK_CONTEXT& c;
  HMC_SEG_HYPOTHESIS& hyp;
  HMC_SEG_SYMBOL& s;
  int i, n, R;
  Box x;                    // symbol box
  const HMC_STROKE* st[2];  // s0, s1
  Box k[2];                 // their boxes

  HMC_SYMBOL_CODE top() const { return s.codes[0]; }
  bool has(int rank, HMC_SYMBOL_CODE code) const { return holds(s, rank, code); }
  bool at12(HMC_SYMBOL_CODE code) const { return rankOf(s, code, 1, 2) > 0; }
  void win(HMC_SYMBOL_CODE code) {
    const int r = rankOf(s, code, 1, 2);
    if (r > 0) hmcExchangeTop(&s, r);
  }
  Pt point(int stroke, int idx) const {
    const HMC_STROKE& t = *st[stroke];
    const int j = t.firstPoint + std::clamp(idx, 0, std::max(0, t.pointCount - 1));
    return {c.points[2 * j], c.points[2 * j + 1]};
  }
  int hov() const { return std::min(k[0].r, k[1].r) - std::max(k[0].l, k[1].l); }
  int vov() const { return std::min(k[0].b, k[1].b) - std::max(k[0].t, k[1].t); }
  bool flat(int j, double f) const { return f * k[j].h < k[j].w; }
  // The stroke that ends lowest (strictly larger bottom), or -1 when both end level.
  int lowest() const { return k[0].b > k[1].b ? 0 : k[1].b > k[0].b ? 1 : -1; }
  // Stroke u lies above stroke o with a gap and is narrow.
  bool dotAbove(int u, int o) const {
    return k[u].b + (k[u].w >> 1) < k[o].t && 2 * k[u].w < R;
  }
  // Stroke j's top lies low on stroke o's extent.
  bool lowOn(int j, int o) const { return k[j].t > k[o].t + 0.8 * x.h && k[j].t < k[o].b + (x.h >> 4); }
  const HMC_SEG_SYMBOL* neighbour(int d) const {
    const int j = i + d;
    return j >= 0 && j < n ? &hyp.symbols[j] : nullptr;
  }
  Box neighbourBox(const HMC_HYPOTHESIS_MEASURES& m, int d) const { return boxOf(m.boxes[i + d]); }
  // The seven's stem: stroke j starts at the left edge and heads right more than down.
  bool sevenBar(int bar, int stem) const {
    const int q = x.h / 4;
    const Pt p0 = point(stem, 0), p = point(stem, st[stem]->pointCount >> 3);
    return k[bar].t > x.t + q && k[bar].b < x.b - q && k[bar].r - k[bar].l >= 3 * k[bar].h &&
           st[stem]->firstX == x.l && p.x - p0.x > p.y - p0.y;
  }

  void run(const HMC_HYPOTHESIS_MEASURES& m);
  // The rules, run by run in the order of its table.
  void timesSign(const HMC_HYPOTHESIS_MEASURES& m);
  void equalsSigns(const HMC_HYPOTHESIS_MEASURES& m);
  void exclamationMark(const HMC_HYPOTHESIS_MEASURES& m);
  void tAgainstPlus(const HMC_HYPOTHESIS_MEASURES& m);
  void crossedSeven(const HMC_HYPOTHESIS_MEASURES& m);
  void plusNotArrow(const HMC_HYPOTHESIS_MEASURES& m);
  void fAgainstPlus(const HMC_HYPOTHESIS_MEASURES& m);
  void largeSum(const HMC_HYPOTHESIS_MEASURES& m);
  void dottedJ(const HMC_HYPOTHESIS_MEASURES& m);
  void yWithATail(const HMC_HYPOTHESIS_MEASURES& m);
  void dottedI(const HMC_HYPOTHESIS_MEASURES& m);
  void iAgainstJ(const HMC_HYPOTHESIS_MEASURES& m);
  void aAgainstD(const HMC_HYPOTHESIS_MEASURES& m);
  void twoAgainstFootedOne(const HMC_HYPOTHESIS_MEASURES& m);
  void footedOne(const HMC_HYPOTHESIS_MEASURES& m);
  void letterNearB(const HMC_HYPOTHESIS_MEASURES& m);
};

// The times sign against x (arcs side by side) and + (strokes one above the other).
void TwoStrokes::timesSign(const HMC_HYPOTHESIS_MEASURES&) {
  const int w = x.w;
  if (top() == kTimes && hov() + 1 < 0.2 * w && at12('x')) win('x');
  if (top() == kTimes && vov() + 1 < 0.4 * w && at12('+')) win('+');
}

// Equals signs from I, Z and z, and from any two flat strokes over one another.
void TwoStrokes::equalsSigns(const HMC_HYPOTHESIS_MEASURES&) {
  const Box& a = k[0];
  const Box& b = k[1];
  if (top() == 'I' && flat(0, 1.5) && flat(1, 1.5) && at12('=')) win('=');
  if ((top() == 'I' || top() == 'Z' || top() == 'z') && flat(0, 1.5) && flat(1, 1.5) && a.b < b.t &&
      rankOf(s, '=', 0, 3) >= 0)
    hmcForceCandidate('=', &s, 0);
  {
    const int widest = std::max(a.w, b.w), narrowest = std::min(a.w, b.w);
    if (3 * a.h < a.w && 3 * b.h < b.w && hov() >= widest / 4 && hov() + 1 > 0.8 * narrowest &&
        (b.t > a.b || a.t > b.b))
      hmcForceCandidate('=', &s, 0);
  }
}

// A tall thin stroke with a small one under it.
void TwoStrokes::exclamationMark(const HMC_HYPOTHESIS_MEASURES&) {
  const Box& a = k[0];
  const Box& b = k[1];
  if ((top() == 'i' || (top() != '!' && has(1, 'i'))) && 4 * a.w < a.h && 6 * b.h < a.h && b.t > a.b &&
      candidates(s) >= 2)
    hmcBringUp(&s, '!');
}

// t against + and f.
void TwoStrokes::tAgainstPlus(const HMC_HYPOTHESIS_MEASURES& m) {
  const int w = x.w;
  const int h = x.h;
  const int lo = lowest();
  if (top() == 't' && lo >= 0) {
    const HMC_STROKE& S = *st[lo];
    const Box &sb = k[lo], &ab = k[1 - lo];
    auto besideOverlaps = [&](int d) {
      if (!neighbour(d)) return false;
      const Box o = neighbourBox(m, d);
      return std::min(o.b, x.b) - std::max(o.t, x.t) + 1 > 0.2 * h;
    };
    if (at12('+') && S.lastY >= sb.b - 2 && sb.w < 0.3 * ab.w && besideOverlaps(-1) && besideOverlaps(1)) {
      win('+');
    } else if (has(1, '+') && 4 * h < 5 * w && 4 * sb.w < w && S.lastY >= sb.b) {
      const Pt p1 = point(lo, S.pointCount - 2), p2 = point(lo, S.pointCount - 1);
      const int dx = p2.x - p1.x, dy = p2.y - p1.y;
      if (S.pointCount >= 2 && dy > 0 && dx <= dy) hmcExchangeTop(&s, 1);
    }
  }
  if (top() == '+' && at12('t') && lo >= 0) {
    const HMC_SEG_SYMBOL* next = neighbour(1);
    if ((next == nullptr || !hmcIsDigit(next->codes[0])) && k[lo].w > 0.3 * w &&
        st[lo]->lastY <= k[lo].b - (h >> 2))
      win('t');
  }
}

// The seven with a crossing bar.
void TwoStrokes::crossedSeven(const HMC_HYPOTHESIS_MEASURES&) {
  const int w = x.w;
  const int h = x.h;
  const Box& a = k[0];
  const Box& b = k[1];
  if ((top() == '+' || top() == kArrow || top() == 'F') &&
      (has(1, '7') || ((has(1, '+') || has(1, kArrow)) && has(2, '7'))) && 1.2 * h > w) {
    const bool seven = (sevenBar(1, 0) && 2 * a.w > a.h) || (sevenBar(0, 1) && b.h < 2 * b.w);
    if (seven) win('7');
  }
}

// An arrow whose one stroke is an upright bar through the middle of the other, flat one, reaching
// above and below it, is a plus: an arrow's head is bent and sits at the end of its shaft.
void TwoStrokes::plusNotArrow(const HMC_HYPOTHESIS_MEASURES&) {
  if (top() == kArrow && at12('+')) {
    for (int j = 0; j < 2; ++j) {
      const Box &u = k[j], &f = k[1 - j];
      const int mid = (u.l + u.r) >> 1;
      if (3 * u.w <= u.h && 3 * f.h <= f.w && 4 * (mid - f.l) >= f.w && 4 * (f.r - mid) >= f.w && u.t < f.t &&
          u.b > f.b) {
        win('+');
        break;
      }
    }
  }
}

// f against +: the lower stroke starts at its top and heads down to the right, or the symbol is a
// small one on a line of digits and letters. A third point not right of the first is no + stem.
void TwoStrokes::fAgainstPlus(const HMC_HYPOTHESIS_MEASURES& m) {
  const int h = x.h;
  const int lo = lowest();
  if (top() == 'f' && at12('+')) {
    bool plus = false;
    if (lo >= 0) {
      const Pt p0 = point(lo, 0), p2 = point(lo, 2);
      plus = st[lo]->firstY <= k[lo].t + 2 && st[lo]->pointCount >= 5 && p2.y > p0.y && p2.x > p0.x;
    }
    if (!plus && neighbour(1)) {
      const Box o = neighbourBox(m, 1);
      const HMC_SYMBOL_CODE nt = neighbour(1)->codes[0];
      plus = x.b < o.b + 0.1 * h && x.t > o.t - 0.1 * h && h < 0.9 * o.h && (hmcIsDigit(nt) || isLetter(nt));
    }
    if (plus) win('+');
  }
}

// A large sum sign read as [ or E: a flat top bar and a zigzag from the upper third to the bottom.
void TwoStrokes::largeSum(const HMC_HYPOTHESIS_MEASURES&) {
  const int w = x.w;
  const int h = x.h;
  if ((top() == '[' || top() == 'E') && has(1, kSum) && h > 1.5 * R && w > 1.5 * R && 1.5 * w > h) {
    for (int f = 0; f < 2; ++f) {
      const Box &F = k[f], &G = k[1 - f];
      if (F.t == x.t && F.b < x.t + h / 3 && 3 * F.h <= F.w - 1 && G.t < x.t + h / 3 &&
          st[1 - f]->pathX > 1.3 * w && st[1 - f]->lastY > x.b - (h >> 2)) {
        hmcExchangeTop(&s, 1);
        break;
      }
    }
  }
}

// J with a dot over it is j.
void TwoStrokes::dottedJ(const HMC_HYPOTHESIS_MEASURES&) {
  const int h = x.h;
  const Box& a = k[0];
  const Box& b = k[1];
  if (top() == 'J' && at12('j')) {
    const int lower = a.t > b.b ? 0 : 1;
    const Box &A = k[lower], &B = k[1 - lower];
    const int d = A.t - B.b;
    if (d > 0.2 * h || (d > 0.1 * h && d > 0.6 * B.w && B.w < A.w)) hmcForceCandidate('j', &s, 0);
  }
}

// A Y whose second stroke ends at its left edge is y.
void TwoStrokes::yWithATail(const HMC_HYPOTHESIS_MEASURES&) {
  const int w = x.w;
  const HMC_STROKE& s1 = *st[1];
  if (top() == 'Y' && at12('y') && s1.lastX <= x.l + 0.1 * w) win('y');
}

// Tall T, t or [ made of a stroke with a narrow one above it: i.
void TwoStrokes::dottedI(const HMC_HYPOTHESIS_MEASURES&) {
  const int w = x.w;
  const int h = x.h;
  const bool dotOver = dotAbove(0, 1) || dotAbove(1, 0);
  if (top() == 'T' && 2 * w <= h - 1 && dotOver && candidates(s) >= 2) hmcBringUp(&s, 'i');
  if ((top() == 't' || top() == '[') && x.b - x.t > x.r - x.l && dotOver && candidates(s) >= 2) hmcBringUp(&s, 'i');
}

// i against j.
void TwoStrokes::iAgainstJ(const HMC_HYPOTHESIS_MEASURES&) {
  const int h = x.h;
  const Box& a = k[0];
  const Box& b = k[1];
  if (top() == 'i' || rankOf(s, 'i', 1, 3) > 0) {
    const bool apart = vov() + 1 < -(h / 8);
    const bool firstUpper = a.t == x.t && b.h > 1.3 * a.h && h > 2 * a.w && 2 * b.h > b.w;
    const bool secondUpper = b.t == x.t && a.h > 1.3 * b.h && 2 * b.w < h && a.w < b.h;
    if (apart && (firstUpper || secondUpper) && top() != 'i' && top() != 'j') {
      const int kj = rankOf(s, 'j', 1), ki = rankOf(s, 'i', 1);
      hmcPromote(&s, kj > 0 && (ki < 0 || kj < ki) ? 'j' : 'i');
    }
  }
  if (top() == 'i' && has(1, '[') && h > 3 * R && x.b - x.t > x.r - x.l && vov() >= -(h / 64))
    hmcExchangeTop(&s, 1);
}

// a against d: the stem reaches well above the bowl.
void TwoStrokes::aAgainstD(const HMC_HYPOTHESIS_MEASURES&) {
  const int w = x.w;
  const Box& a = k[0];
  const Box& b = k[1];
  if (top() == 'a' && has(1, 'd') && s.scores[1] < 1.3 * s.scores[0] && 2 * w <= x.b - x.t &&
      std::abs(a.t - b.t) > w / 2.0) {
    hmcExchangeTop(&s, 1);
    s.scores[0] = static_cast<uint16_t>(s.scores[0] - (s.scores[0] >> 3));
  }
}

// 2 against a 1 with a foot.
void TwoStrokes::twoAgainstFootedOne(const HMC_HYPOTHESIS_MEASURES&) {
  const int w = x.w;
  const int h = x.h;
  const HMC_STROKE& s0 = *st[0];
  const Box& b = k[1];
  if (top() == '2' && has(1, '1') && s.scores[1] < 1.3 * s.scores[0] && h > 1.5 * w && b.t > x.t + 0.8 * h &&
      3 * b.h <= b.r - b.l && std::abs(s0.lastY - b.cy) < b.h / 8.0 && b.l + b.w / 3.0 < s0.lastX)
    hmcExchangeTop(&s, 1);
}

// A 1 with a foot read as plus-minus, L, ! or I.
void TwoStrokes::footedOne(const HMC_HYPOTHESIS_MEASURES&) {
  const int w = x.w;
  const int h = x.h;
  const HMC_STROKE& s1 = *st[1];
  const Box& a = k[0];
  const Box& b = k[1];
  if (top() == kPlusMinus && h > 1.5 * w && lowOn(0, 1) && b.b - b.t >= 4 * b.w && 4 * b.w < w &&
      s1.pathY < 1.1 * b.h && 3 * s1.pathX < w && 4 * a.h <= a.r - a.l)
    hmcPromote(&s, '1');
  if (top() == 'L' && h > 1.5 * w && lowOn(0, 1) && b.b - b.t >= 3 * b.w && w > 3 * b.w && a.r - a.l >= 4 * a.h &&
      b.l > a.l + w / 4.0)
    hmcPromote(&s, '1');
  if (top() == '!' && h < 3 * w && b.t > a.t + 0.8 * h && b.t < a.b + h / 10.0 && w > 3 * a.w &&
      4 * b.h <= b.r - b.l)
    hmcPromote(&s, '1');
  if (top() == 'I' && h > 2 * w && lowOn(0, 1) && a.r - a.l >= 4 * a.h &&
      ((b.b - b.t >= 4 * b.w && w > 4 * b.w && w > 3 * s1.pathX) || s1.firstY > b.t + h / 6.0))
    hmcPromote(&s, '1');
}

// A letter whose second stroke ends at its right edge is not far from b.
void TwoStrokes::letterNearB(const HMC_HYPOTHESIS_MEASURES&) {
  const HMC_STROKE& s1 = *st[1];
  if (isLetter(top()) && has(1, 'b') && x.r <= s1.lastX && candidates(s) >= 3) s.scores[1] = s.scores[2];
}

// The rules in their order: each looks at the top code as the rules before it left it.
const TwoStrokeRule kRules[] = {
    {"the times sign against x (arcs side by side) and + (strokes one above the other)", &TwoStrokes::timesSign},
    {"equals signs from I, Z and z, and from any two flat strokes over one another", &TwoStrokes::equalsSigns},
    {"a tall thin stroke with a small one under it", &TwoStrokes::exclamationMark},
    {"t against + and f", &TwoStrokes::tAgainstPlus},
    {"the seven with a crossing bar", &TwoStrokes::crossedSeven},
    {"an upright bar through the middle of a flat stroke, reaching above and below it, is a plus, not an arrow",
     &TwoStrokes::plusNotArrow},
    {"f against +: a lower stroke begun at its top heading down to the right, or a small symbol among digits",
     &TwoStrokes::fAgainstPlus},
    {"a large sum sign read as [ or E: a flat top bar and a zigzag from the upper third to the bottom",
     &TwoStrokes::largeSum},
    {"j with a dot over it is j", &TwoStrokes::dottedJ},
    {"a Y whose second stroke ends at its left edge is y", &TwoStrokes::yWithATail},
    {"tall T, t or [ made of a stroke with a narrow one above it: i", &TwoStrokes::dottedI},
    {"i against j", &TwoStrokes::iAgainstJ},
    {"a against d: the stem reaches well above the bowl", &TwoStrokes::aAgainstD},
    {"2 against a 1 with a foot", &TwoStrokes::twoAgainstFootedOne},
    {"a 1 with a foot read as plus-minus, L, ! or I", &TwoStrokes::footedOne},
    {"a letter whose second stroke ends at its right edge is not far from b", &TwoStrokes::letterNearB},
};

void TwoStrokes::run(const HMC_HYPOTHESIS_MEASURES& m) {
  for (const TwoStrokeRule& rule : kRules) (this->*rule.run)(m);
}

}  // namespace

extern "C" void hmcTwoStrokeRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis, int symbol,
                                  const HMC_HYPOTHESIS_MEASURES* measures, const HMC_SYMBOL_SHAPE*) {
  const int n = std::min<int>(hypothesis->symbolCount, HMC_MAX_SYMBOLS);
  if (symbol < 0 || symbol >= n) return;
  HMC_SEG_SYMBOL& s = hypothesis->symbols[symbol];
  if (!validStrokes(s) || s.lastStroke - s.firstStroke != 1 || candidates(s) < 2) return;
  const HMC_STROKE* s0 = &context->strokes[s.firstStroke];
  TwoStrokes t{*context, *hypothesis, s, symbol, n, context->charHeight, boxOf(measures->boxes[symbol]),
               {s0, s0 + 1}, {boxOf(s0[0]), boxOf(s0[1])}};
  t.run(*measures);
}
