// Point and comma repair in the node pass: tiny dots, decimal points, product dots, minus signs and
// commas told apart by where a small mark sits between its neighbours on the baseline.
#include <utility>

#include "math/core/hmc_postproc.h"
#include "hmc_refine_rules.h"

namespace hmc_refine {

namespace {

constexpr HMC_SYMBOL_CODE kBullet = 0x2219, kInfinity = 0x221E, kEllipsis = 0x2026;

// A node's box and its measures; none when the index is -1.
struct Box {
  bool set = false;
  int l = 0, r = 0, t = 0, b = 0, w = 0, h = 0, mid = 0;
  HMC_SYMBOL_CODE code = 0;  // node code
  Box(const Call& call, int node) {
    if (node < 0) return;
    const HMC_RECT& box = call.boxes[node];
    set = true;
    l = box.left;
    r = box.right;
    t = box.top;
    b = box.bottom;
    w = r - l + 1;
    h = b - t + 1;
    mid = (t + b) / 2;
    code = static_cast<HMC_SYMBOL_CODE>(call.nodes[node].code);
  }
};

bool isRelationOrDivision(HMC_SYMBOL_CODE c) {
  return oneOf(c, {0xD7, 0xF7, '%', '/', '<', '=', '>', 0xB1, 0x2260, 0x2264, 0x2265});
}
bool digitCandidate(const HMC_SEG_SYMBOL& s, int last) {
  for (int k = 1; k <= last && k < s.candidateCount; ++k)
    if (isDigit(s.codes[k])) return true;
  return false;
}
// The mark lies within both neighbours' widths, or is small against its own height.
bool narrowBetween(const Box& n, const Box& x, const Box& p) {
  return n.r - n.l < x.r - x.l && n.r - n.l < p.r - p.l && ((n.r - n.l + 1) * 2.5 < x.w || n.r - n.l + 1 < 2 * n.h);
}
// Whether the digit d stands wide enough beside the small mark n for the mark to be a point inside
// their number: twice the mark's width across, or, for a one, whose stroke has no width, three of
// the mark's widths high.
bool wideBeside(const Box& d, const Box& n) { return d.r - d.l >= 2 * n.w || (d.code == '1' && d.b - d.t >= 3 * n.w); }
// Lowers the top score by half below the limit, else by the step.
void lowerScore(HMC_SEG_SYMBOL& s, int limit, int step) {
  s.scores[0] = static_cast<uint16_t>(s.scores[0] < limit ? s.scores[0] / 2 : s.scores[0] - step);
}
// Makes code candidate 1: exchanged with candidate 2, moved up from further down, or written over
// candidate 1 of a two-candidate list.
void makeSecond(HMC_SEG_SYMBOL& s, HMC_SYMBOL_CODE code) {
  const int n = s.candidateCount < int{HMC_SEG_CANDIDATES} ? s.candidateCount : int{HMC_SEG_CANDIDATES};
  if (n < 2 || s.codes[1] == code) return;
  if (n == 2) {
    s.codes[1] = code;
    return;
  }
  int at = n - 1;
  for (int k = 2; k < n; ++k)
    if (s.codes[k] == code) {
      at = k;
      break;
    }
  for (int k = at; k > 1; --k) s.codes[k] = s.codes[k - 1];
  s.codes[1] = code;
}

struct Point {
  Call& call;
  Chain& chain;
  int n, p, x;
  Box N, P, X;
  HMC_SEG_SYMBOL& s;
  int H, W;

  Point(Call& c, Chain& ch, int node)
      : call(c), chain(ch), n(node), p(ch.count > 0 ? ch.nodes[ch.count - 1] : -1), x(c.nodes[node].next),
        N(c, node), P(c, p), X(c, x), s(c.symbol(node)), H(c.H), W(c.W) {}

  bool bare(int node) const { return call.nodes[node].upper < 0 && call.nodes[node].lower < 0; }
  bool single() const { return singleStroke(s); }
  bool promote(HMC_SYMBOL_CODE code) const { return call.promote(n, code); }

  bool separatesListItems() const;
  bool productDotAtTheDigitsMiddle() const;
  bool rule4();
  bool rule5();
  bool rule6();
  bool rule7();
  bool rule8();
  bool rule9();
  bool rule10();
  bool rule11();
  bool rule12();
  bool rule13();
};

// Whether the comma N between the digits P and X separates two numbers of a list rather than
// standing inside one number. Misreading a list as one number breaks the formula, so any sign of a
// list keeps the comma: P's number starts an item (right after a comma or an opening bracket, with
// at most one digit or sign before P: "1,2,3", "f(2,5)", "[-12,5]"), the list goes on after X
// (a comma), or either number already has its decimal point ("1.5,2", "3,4.5"). What is left
// ("2,5", "x = 12,5 + 1", "(x - 2,5)") is one number with a decimal comma.
bool Point::separatesListItems() const {
  auto before = [&](int places) {  // the chain's code that many places before P
    const int k = chain.count - 1 - places;
    return k >= 0 ? static_cast<HMC_SYMBOL_CODE>(chain.codes[k]) : HMC_SYMBOL_CODE{0};
  };
  auto opensItem = [](HMC_SYMBOL_CODE c) { return oneOf(c, {',', '(', '[', '{'}); };
  const HMC_SYMBOL_CODE c1 = before(1), c2 = before(2);
  const bool digitOrSign = isDigit(c1) || oneOf(c1, {'+', '-', 0xB1});
  const int after = call.nodes[x].next;
  const HMC_SYMBOL_CODE a = after >= 0 ? static_cast<HMC_SYMBOL_CODE>(call.nodes[after].code) : HMC_SYMBOL_CODE{0};
  return opensItem(c1) || (digitOrSign && opensItem(c2)) || a == ',' || c1 == '.' || a == '.';
}

// A large dot at the end of a chain under a letter is a digit read as a dot.
bool Point::rule4() {
  const bool end = chain.count == 0 || x < 0;
  if (!end || chain.parent < 0 || !isLetter(call.top(chain.parent))) return false;
  if (!(N.code == kBullet || N.code == '.') || !(H < 3 * N.h) || s.candidateCount < 2 || !isDigit(s.codes[1]))
    return false;
  std::swap(s.codes[0], s.codes[1]);
  call.nodes[n].code = static_cast<int16_t>(s.codes[0]);
  return true;
}

// A ")" after a taller mark, hanging low, is a comma.
bool Point::rule5() {
  if (!X.set || X.code != ')' || !(X.b > N.b) || !(N.mid < X.t) || !(X.h < N.h)) return false;
  HMC_SEG_SYMBOL& xs = call.symbol(x);
  for (int k = 1; k < xs.candidateCount && k < HMC_SEG_CANDIDATES; ++k)
    if (xs.codes[k] == ',') {
      std::swap(xs.codes[0], xs.codes[k]);
      call.nodes[x].code = ',';
      return true;
    }
  return false;
}

bool Point::rule6() {
  if (10 * N.h < H && single() && W < 3 * N.w && X.set) {
    if (P.set && N.b >= P.b) {
      if (isDigit(P.code) ? rule7() : rule8()) return true;
    } else if (P.set && N.b < P.b) {
      if (isDigit(P.code) && isDigit(X.code) && 2.5 * N.w < P.w && N.t > P.t + 0.7 * P.h && rule7()) return true;
    } else if (rule8()) {
      return true;  // no previous node: nothing to compare with but the bracket rule
    }
    if (N.w >= 3 * N.h && bare(n)) {
      promote('-');
      return true;
    }
    return false;
  }
  if (P.set && isDigit(P.code) && X.set) return rule7();
  return rule8();
}

bool Point::rule7() {
  if (!X.set || !P.set || !isDigit(X.code)) return false;
  const bool placed = X.b - X.t >= 2 * N.h && P.b - P.t >= 2 * N.h &&
                      ((N.t >= X.mid && N.t >= P.mid) || N.t >= X.b - 0.3 * X.h || N.t >= P.b - 0.3 * P.h) && bare(n);
  if (placed) {
    const HMC_SYMBOL_CODE top = s.codes[0];
    bool point = false;
    if (isDigit(N.code) && 1.5 * N.w < X.w && 1.5 * N.w < P.w) {
      point = promote('.');
      if (point) lowerScore(s, 2000, 1000);
    } else if (N.code == '-') {
      const int a = X.r - X.l, b = P.r - P.l;
      if ((a >= 2 * N.w && b >= 2 * N.w && (N.w < 2 * N.h || (a >= 3 * N.w && b >= 3 * N.w))) ||
          (X.b - X.t >= 3 * N.w && P.b - P.t >= 3 * N.w && N.w < 3 * N.h && N.t > P.t + 0.8 * P.h &&
           N.t > X.t + 0.8 * X.h)) {
        point = promote('.');
        if (point) lowerScore(s, 1600, 800);
      }
    } else if (N.code != ',' && X.r - X.l >= 2 * N.w && P.r - P.l >= 2 * N.w) {
      point = promote('.');
    } else if ((isDigit(N.code) || hmcIsLatinLetter(N.code) || hmcIsGreekSmall(N.code)) && X.b - X.t >= 3 * N.w &&
               P.b - P.t >= 3 * N.w) {
      point = promote('.');
    } else if (N.code == ',' && wideBeside(X, N) && wideBeside(P, N)) {
      // A small low comma between digits: many hands write the decimal point so. Between two items
      // of a list it stays the comma, and the point rules end with it.
      if (separatesListItems()) return true;
      point = promote('.');
    }
    if (!point) return false;
    if (call.nodes[p].upper < 0) {
      const bool low = N.t > P.t + 0.8 * P.h && N.t > X.t + 0.8 * X.h;
      if (!low && productDotAtTheDigitsMiddle()) return true;
      // A point down on the digits' baseline is no product dot either: left in the list, the bullet
      // would come back through the language model, which rates a product between digits about as
      // high as a decimal point.
      if (low && s.candidateCount > 1 && addedRuleOn(AddedRule::pointDropsTheBullet)) {
        const RowWatch watch(call);
        hmcDelete(kBullet, &s);
        watch.after(AddedRule::pointDropsTheBullet);
      }
      if (X.b - X.t >= 4 * N.w && P.b - P.t >= 4 * N.w && low && top != '-') {
        // A low point is no minus: the minus leaves the list for the free slot behind it.
        const int count = s.candidateCount;
        for (int k = 1; k <= count - 2 && count < HMC_SEG_CANDIDATES; ++k)
          if (s.codes[k] == '-') {
            std::swap(s.codes[k], s.codes[count]);
            break;
          }
      }
    } else {
      promote(kBullet);
    }
    return true;
  }
  // A comma between two numbers.
  if (X.b - X.t >= N.h && P.b - P.t >= N.h && narrowBetween(N, X, P) && N.code != '.' && N.t >= X.mid &&
      N.t >= P.mid && single() && hasCandidate(s, ',', 1, 3))
    return promote(',');
  if (1.8 * N.h < X.h && 1.8 * N.h < P.h && N.code == '1' && N.t >= X.mid && N.t >= P.mid && single()) {
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    if (st.firstX == N.r && st.firstY == N.t) return promote(',');
  }
  return false;
}

// The middle of a product dot between two digits lies at most this far down either digit (its share
// of the digit's height from the top). On the true symbols of the font-validation and held-out
// template sets, product dots that the point rule took for decimal points have their middles within
// 0.62 of both digits' heights but for two (0.67 and 0.69 on one side); the decimal points' middles
// lie 0.63 or further down at least one digit, mostly 0.7 or further down both.
constexpr Share kProductDotMiddle{62, 100};

// The point rule takes a mark for the decimal point as soon as its top is not above the middle of
// the digits around it, which a product dot between two numbers also meets: its middle, level with
// the digits' middles, tells it. The dot becomes the product dot, and the decimal point leaves its
// list: the language model rates a decimal point between digits about as high as a product and
// would bring it back.
bool Point::productDotAtTheDigitsMiddle() const {
  if (!addedRuleOn(AddedRule::productDotAtTheDigitsMiddle)) return false;
  const int twiceMiddle = N.t + N.b;
  if (!under(twiceMiddle - 2 * P.t, kProductDotMiddle, 2 * P.h) || !under(twiceMiddle - 2 * X.t, kProductDotMiddle, 2 * X.h))
    return false;
  const RowWatch watch(call);
  if (promote(kBullet) && s.candidateCount > 1) hmcDelete('.', &s);
  watch.after(AddedRule::productDotAtTheDigitsMiddle);
  return true;
}

bool Point::rule8() {
  if (!P.set || !(P.code == '(' || P.code == '[') || !isDigit(N.code) || !X.set) return false;
  const int z = call.nodes[x].next;
  if (z < 0) return false;
  const Box Z(call, z);
  const int after = call.nodes[z].next;
  if (!isDigit(Z.code) || after < 0) return false;
  const HMC_SYMBOL_CODE close = static_cast<HMC_SYMBOL_CODE>(call.nodes[after].code);
  if (close != ')' && close != ']') return false;
  const HMC_SEG_SYMBOL& xs = call.symbol(x);
  if (N.h > 1.5 * X.h && 1.5 * X.h < Z.h && X.r - X.l < Z.r - Z.l && X.r - X.l < N.r - N.l &&
      ((X.r - X.l + 1) * 2.5 < Z.w || X.r - X.l + 1 < 2 * X.h) && N.h < 8 * X.h && X.t >= N.t + 0.4 * N.h &&
      X.t >= Z.t + 0.4 * Z.h && singleStroke(xs) && hasCandidate(xs, ',', 1, 3))
    return call.promote(x, ',');
  return false;
}

bool Point::rule9() {
  if (!P.set || !X.set) return false;
  const bool pOperand = isLetter(P.code) || isDigit(P.code), xOperand = isLetter(X.code) || isDigit(X.code);
  const bool notBothNumbers = (!isDigit(P.code) && !digitCandidate(call.symbol(p), 1)) ||
                              (!isDigit(X.code) && !digitCandidate(call.symbol(x), 1));
  if (!pOperand || !xOperand || !notBothNumbers) return false;
  if (X.b - X.t >= N.h && P.b - P.t >= N.h && narrowBetween(N, X, P) && N.t >= X.t + 0.4 * (X.b - X.t + 1) &&
      N.t >= P.t + 0.4 * (P.b - P.t + 1) && N.b >= X.t + 0.8 * (X.b - X.t + 1) && N.b >= P.t + 0.8 * (P.b - P.t + 1) &&
      single() && hasCandidate(s, ',', 1, 3))
    return promote(',');
  return false;
}

bool Point::rule10() {
  if (!P.set || !hmcIsLatinLetter(P.code) || !X.set || isRelationOrDivision(X.code) || !bare(n)) return false;
  const HMC_SEG_SYMBOL &ps = call.symbol(p), &xs = call.symbol(x);
  const bool pNumber = isDigit(ps.codes[0]) || digitCandidate(ps, 1);
  const bool xNumber = isDigit(xs.codes[0]) || digitCandidate(xs, 1);
  if (P.b - P.t >= N.h && N.r - N.l < P.r - P.l && ((N.r - N.l + 1) * 2.5 < X.w || N.r - N.l + 1 < 2 * N.h) &&
      N.t >= P.mid && N.b >= P.t + 0.8 * (P.b - P.t + 1) && single() && N.code != kBullet && N.code != '-' &&
      hasCandidate(s, ',', 1, 3) && (N.code != '.' || !pNumber || !xNumber))
    return promote(',');
  return false;
}

bool Point::rule11() {
  if (!P.set || !(P.code == '-' || isArrowOrArc(P.code)) || call.nodes[p].lower < 0) return false;
  if (!X.set || isRelationOrDivision(X.code) || !bare(n)) return false;
  if (!(1.3 * N.h < H) || !(N.w < N.h) || !(P.r - P.l >= 2 * N.w) || !(N.b >= P.mid) || !single() ||
      s.codes[0] == kBullet || !hasCandidate(s, ',', 1, 4))
    return false;
  const Box L(call, call.nodes[p].lower);
  const int q = call.nodes[p].upper;
  if ((q >= 0 && 4 * N.h < L.b - Box(call, q).t) || 3 * N.h < L.b - P.t) return promote(',');
  return false;
}

bool Point::rule12() {
  if (!P.set || !X.set || 16 * N.h >= H || 16 * N.w >= H) return false;
  const HMC_SEG_SYMBOL& ps = call.symbol(p);
  const bool digits = (isDigit(P.code) || digitCandidate(ps, 2)) && isDigit(X.code);
  if (digits && N.t >= X.t + 0.5 * X.h && N.t >= P.t + 0.5 * P.h) {
    if (!promote('.')) return false;
    makeSecond(s, kBullet);
    return true;
  }
  if (N.t <= X.t + 0.75 * X.h && N.t <= P.t + 0.75 * P.h) {
    if (!promote(kBullet)) return false;
    makeSecond(s, '.');
    return true;
  }
  return false;
}

bool Point::rule13() {
  if (s.codes[0] == ',' || !P.set || !X.set) return false;
  if (!(isLetter(P.code) || isDigit(P.code)) || !(isLetter(X.code) || isDigit(X.code)) || !single()) return false;
  if (!(X.b - X.t >= 3 * N.h && P.b - P.t >= 3 * N.h) || !narrowBetween(N, X, P)) return false;
  if (isDigit(P.code) && isDigit(X.code) &&
      ((N.t >= X.t + 0.5 * X.h && N.t >= P.t + 0.5 * P.h) || (N.b >= X.t + 0.6 * X.h && N.b >= P.t + 0.6 * P.h) ||
       N.t >= X.t + 0.6 * X.h || N.t >= P.t + 0.6 * P.h || N.b >= X.t + 0.65 * X.h || N.b >= P.t + 0.65 * P.h))
    return promote('.');
  if (N.t >= X.t + 0.3 * X.h && N.t >= P.t + 0.3 * P.h && N.b <= X.t + 0.7 * X.h && N.b <= P.t + 0.7 * P.h) {
    if (!promote(kBullet)) return false;
    lowerScore(s, 1600, 800);
    return true;
  }
  return false;
}

}  // namespace

bool tinyDot(Call& call, Chain&, int node) {
  HMC_SEG_SYMBOL& s = call.symbol(node);
  const Box N(call, node);
  if (!singleStroke(s) || call.ink->strokes[s.firstStroke].pointCount > 3 || !(8 * N.h < call.H) ||
      !(8 * N.w < call.H))
    return false;
  s.codes[0] = '.';
  s.codes[1] = kBullet;
  s.candidateCount = 2;
  call.nodes[node].code = '.';
  return true;
}

bool pointsAndCommas(Call& call, Chain& chain, int node) {
  Point pt(call, chain, node);
  return pt.rule4() || pt.rule5() || pt.rule6() || pt.rule9() || pt.rule10() || pt.rule11() || pt.rule12() ||
         pt.rule13();
}

bool semicolonAndTrailingComma(Call& call, Chain& chain, int node) {
  HMC_SEG_SYMBOL& s = call.symbol(node);
  // A semicolon whose dot is a single point is a comma with a stray dot.
  if (s.codes[0] == ';' && s.firstStroke >= 0 && s.lastStroke == s.firstStroke + 1 &&
      call.ink->strokes[s.lastStroke].pointCount == 1)
    return call.promote(node, ',');
  // A comma cannot end a chain high up beside its neighbour.
  const int p = chain.count > 0 ? chain.nodes[chain.count - 1] : -1;
  if (call.nodes[node].next >= 0 || p < 0) return false;
  const HMC_SYMBOL_CODE pc = call.top(p);
  if (pc == kEllipsis || pc == '-' || isArrowOrArc(pc)) return false;
  if (s.codes[0] != ',' && !hasCandidate(s, ',', 1, s.candidateCount - 1)) return false;
  const Box N(call, node), P(call, p);
  if (P.h >= N.h || call.H >= 4 * N.h) {
    if (!(N.mid < P.mid || (1.2 * N.h > P.h && 1.5 * N.h > call.H && N.mid - 0.1 * N.h < P.mid))) return false;
  }
  if (pc == kInfinity && N.h < 2 * P.h && P.mid < N.mid) return false;
  if (s.candidateCount <= 1) return false;
  hmcDelete(',', &s);
  call.nodes[node].code = static_cast<int16_t>(s.codes[0]);
  return true;
}

namespace {

// A comma-like subscript of node n, bare and alone, that may be the comma of a list.
bool commaLikeLower(const Call& call, int n, int lower, int lastCandidate) {
  if (lower < 0) return false;
  const HMC_TREE_NODE& l = call.nodes[lower];
  if (l.next >= 0 || l.upper >= 0 || l.lower >= 0) return false;
  const HMC_SEG_SYMBOL& s = call.symbol(lower);
  const Box L(call, lower), N(call, n);
  return s.codes[0] == ',' || hasCandidate(s, ',', 1, lastCandidate) ||
         (lastCandidate == 3 && oneOf(s.codes[0], {'1', 'J', 'j', ')', '.', '/', '>', kBullet, 0x2283}) && L.h <= N.h);
}

// Moves the lower child of n onto the baseline right after n as a comma.
void lowerToBaseline(Call& call, int n) {
  const int l = call.nodes[n].lower;
  call.promote(l, ',');
  call.nodes[n].lower = -1;
  call.dropHead(l);
  call.nodes[l].next = call.nodes[n].next;
  call.nodes[n].next = static_cast<int16_t>(l);
}

}  // namespace

// Around an ellipsis in a list of indexed letters (a_1, a_2, ..., a_n) its neighbours are commas or
// plus signs, and a comma written low after the letter before it was taken for that letter's index.
bool ellipsisCommas(Call& call, Chain& chain, int node) {
  if (call.nodes[node].code != kEllipsis) return false;
  bool indexed = false;
  for (int k = 0; k < chain.count; ++k) {
    const int q = chain.nodes[k];
    indexed = indexed || (isLetter(static_cast<HMC_SYMBOL_CODE>(call.nodes[q].code)) && call.nodes[q].lower >= 0);
  }
  if (!indexed) return false;
  bool acted = false;
  const int p = chain.count > 0 ? chain.nodes[chain.count - 1] : -1, x = call.nodes[node].next;
  for (const int q : {p, x}) {
    if (q < 0) continue;
    const HMC_SEG_SYMBOL& s = call.symbol(q);
    if (s.candidateCount > 1 && (s.codes[1] == ',' || s.codes[1] == '+') && s.codes[0] != ',' && s.codes[0] != '+')
      acted = call.promote(q, s.codes[1]) || acted;
  }
  if (p >= 0 && isLetter(static_cast<HMC_SYMBOL_CODE>(call.nodes[p].code)) && call.nodes[p].next == node &&
      commaLikeLower(call, p, call.nodes[p].lower, 3) && call.symbol(call.nodes[p].lower).firstStroke != -1 &&
      !isDigit(call.top(call.nodes[p].lower)) && !isLetter(call.top(call.nodes[p].lower))) {
    lowerToBaseline(call, p);
    acted = true;
  }
  return acted;
}

bool listCommas(Call& call, Chain& chain, int node) {
  if (ellipsisCommas(call, chain, node)) return true;
  // After "(" or "[", possibly with a sign between.
  const int c = chain.count;
  auto code = [&](int back) { return c - back >= 0 ? static_cast<HMC_SYMBOL_CODE>(chain.codes[c - back]) : 0; };
  const bool opened = code(1) == '(' || code(1) == '[' ||
                      ((code(1) == '+' || code(1) == 0xB1 || (code(1) == '-' && call.nodes[chain.nodes[c - 1]].lower < 0)) &&
                       (code(2) == '(' || code(2) == '['));
  const HMC_SYMBOL_CODE nc = static_cast<HMC_SYMBOL_CODE>(call.nodes[node].code);
  if (!opened || !(isDigit(nc) || nc == 0x221E)) return false;
  const int x = call.nodes[node].next;
  if (x < 0 || !commaLikeLower(call, node, call.nodes[node].lower, 3)) return false;
  const HMC_SYMBOL_CODE xc = static_cast<HMC_SYMBOL_CODE>(call.nodes[x].code);
  if (!(isDigit(xc) || xc == 0x221E || xc == '+' || xc == 0xB1 || (xc == '-' && call.nodes[x].upper < 0))) return false;
  const int after = call.nodes[x].next;
  const bool closesOrContinues =
      call.nodes[x].lower >= 0 ||
      (after >= 0 && oneOf(static_cast<HMC_SYMBOL_CODE>(call.nodes[after].code), {')', ']', ','}));
  if (!closesOrContinues || call.symbol(call.nodes[node].lower).firstStroke == -1) return false;
  lowerToBaseline(call, node);
  return true;
}

// A comma written after a fraction and taken for a symbol with the fraction as its upper: the
// fraction goes back onto the baseline before it and the mark becomes the comma.
bool commaUnderFraction(Call& call, Chain& chain, int node) {
  const int u = call.nodes[node].upper, p = chain.count > 0 ? chain.nodes[chain.count - 1] : -1;
  const HMC_SYMBOL_CODE nc = static_cast<HMC_SYMBOL_CODE>(call.nodes[node].code);
  if (u < 0 || p < 0 || call.nodes[p].next != node || call.nodes[node].lower >= 0) return false;
  // Earlier rules of the pass may already have read the mark as the comma.
  if (!oneOf(nc, {'J', 'j', ')', '/', '7', '>', ','})) return false;
  const HMC_SYMBOL_CODE uc = static_cast<HMC_SYMBOL_CODE>(call.nodes[u].code);
  if (!(uc == '-' || uc == 0x2190 || uc == 0x2192 || uc == 0x2312) || call.nodes[u].lower < 0 || call.nodes[u].next >= 0)
    return false;
  const HMC_SEG_SYMBOL& s = call.symbol(node);
  // The mark is small beside the fraction and starts below its bar.
  const Box N(call, node), U(call, u);
  if (!singleStroke(s) || !(s.codes[0] == ',' || hasCandidate(s, ',', 1, 4)) || N.t < U.t || 2 * N.h > call.H)
    return false;
  call.nodes[node].upper = -1;
  call.dropHead(u);
  call.nodes[p].next = static_cast<int16_t>(u);
  call.nodes[u].next = static_cast<int16_t>(node);
  call.promote(node, ',');
  return true;
}

bool subscriptCommas(Call& call, Chain& chain, int node) {
  if (commaUnderFraction(call, chain, node)) return true;
  const HMC_SYMBOL_CODE nc = static_cast<HMC_SYMBOL_CODE>(call.nodes[node].code);
  const int x = call.nodes[node].next;
  if (!(isLetter(nc) || isDigit(nc)) || x < 0) return false;
  if (!oneOf(static_cast<HMC_SYMBOL_CODE>(call.nodes[x].code), {')', ',', ']'})) return false;
  const int l = call.nodes[node].lower;
  if (!commaLikeLower(call, node, l, 4) || call.symbol(l).firstStroke == -1 || !singleStroke(call.symbol(l))) return false;
  // A comma is small against the symbol it follows.
  if (2 * Box(call, l).h > Box(call, node).h + 1) return false;
  lowerToBaseline(call, node);
  return true;
}

}  // namespace hmc_refine
