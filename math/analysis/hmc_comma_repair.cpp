// Comma and decimal-point repair in the segment pass: the segment is read as a comma class string
// (comma candidates, operands, signs, brackets, function words, ellipses), and patterns of it tell
// a comma between arguments from a decimal point inside a number.
#include "hmc_refine_rules.h"

namespace hmc_refine {

namespace {

constexpr HMC_SYMBOL_CODE kBullet = 0x2219;

// A snapshot of one symbol: w and h count both edges, so b - t is h - 1, and code does not follow
// a later promotion. y grows downwards, so a larger t means lower on the page.
struct Measure {
  int t, b, l, r, w, h, mid;
  HMC_SYMBOL_CODE code;
  Measure(const Call& call, int node) {
    const HMC_RECT& box = call.boxes[node];
    t = box.top;
    b = box.bottom;
    l = box.left;
    r = box.right;
    w = r - l + 1;
    h = b - t + 1;
    mid = (t + b) / 2;
    code = call.top(node);
  }
};

// A merged entry keeps the position of its first symbol: for the number 12, pos points at the 1.
struct Entry {
  char tag;
  int pos;
};

struct CommaString {
  Call& call;
  Segment& seg;
  Entry e[kMaxNodes + 1];
  int n = 0;

  // The order of the tests matters: a small stroke read as "1" or ")" with "," among its other
  // readings must become 'c' before the digit and bracket tests can claim it.
  char classify(int k) const {
    const int sym = seg.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(sym);
    const Measure m(call, sym);
    const HMC_SYMBOL_CODE x = s.codes[0];
    const int H = call.H;
    const bool lower = call.nodes[sym].lower >= 0;
    // With H = 100 this admits heights from 7 to 71 and widths up to 49.
    if (singleStroke(s) && H > 1.4 * m.h && 2 * m.w < H && H < 16 * m.h &&
        oneOf(x, {'J', 'j', ')', '>', '1', kBullet, '/', '.', 0x2283}) && hasCandidate(s, ',', 1, s.candidateCount - 1))
      return 'c';
    if (x == ',' || x == '\'') return x == ',' ? ',' : '\'';
    if (x == '|' && !lower && call.nodes[sym].upper < 0) return 'L';
    // Unlike 'F', the tag 'f' takes part in no reduction, so it still stands before its "(" when
    // the argument-list patterns look for it.
    if (x == 0x4E12 || x == 0x4E13) return 'f';
    if (isFunctionWord(x)) return 'F';
    // A minus with something below it is a fraction bar and counts as an operand; a bare minus
    // falls through to the signs.
    if (isLetter(x) || (lower && oneOf(x, {'-', 0x2190, 0x2192, 0x2312, 0x221A, 0x2211, 0x220F, 0x222E, 0x222B})))
      return 'A';
    if (isDigit(x)) return '2';
    if (oneOf(x, {'-', '+', 0xD7, 0xF7, 0xB1})) return '+';
    if (x == '(' || x == '[') return '(';
    if (x == ')' || x == ']') return ')';
    if (x == 0x2026 || x == 0x22EF) return 'd';
    if (x == 0x221E) return 'i';
    return 'o';
  }

  // Reduces the end of the string after each symbol until nothing changes. "12+3" shrinks to a
  // single '2', and A + F A first becomes A + A, then A. A number next to a letter stays as two
  // entries, so "2x" does not match a pattern that expects one operand.
  void build() {
    for (int k = 0; k < seg.count && n < kMaxNodes; ++k) {
      e[n++] = {classify(k), k};
      for (bool changed = true; changed && n >= 2;) {
        changed = false;
        const char y = e[n - 2].tag, z = e[n - 1].tag;
        if ((y == 'A' && z == 'A') || (y == 'F' && z == 'A') || (y == '2' && z == '2') || (y == 'o' && z == 'o')) {
          e[n - 2].tag = z == 'A' ? 'A' : y;
          --n;
          changed = true;
        } else if (n >= 3 && y == '+' && ((e[n - 3].tag == 'A' && z == 'A') || (e[n - 3].tag == '2' && z == '2'))) {
          // Drops the sign and the right operand; the left operand stays and stands for the whole
          // sum.
          n -= 2;
          changed = true;
        }
      }
    }
  }

  // 1-based.
  char tag(int i) const { return i >= 1 && i <= n ? e[i - 1].tag : 0; }
  // Unlike tag(), this does not check its index, so callers test the tag first.
  int sym(int i) const { return seg.nodes[e[i - 1].pos]; }
  bool digitSecond(int i) const {
    const HMC_SEG_SYMBOL& s = call.symbol(sym(i));
    return s.candidateCount > 1 && isDigit(s.codes[1]);
  }
};

bool operand(char t) { return t == '2' || t == 'A'; }
bool commaLike(char t) { return t == 'c' || t == ','; }

// The tests of a comma candidate C between the symbols just before and after it.
struct CommaTest {
  // X and Y are the symbols directly beside C in the segment, not the merged entries. The position
  // must therefore have a neighbour on both sides, which the lambda valid checks.
  const Call& call;
  Measure C, X, Y;
  CommaTest(const Call& c, const Segment& seg, int pos)
      : call(c), C(c, seg.nodes[pos]), X(c, seg.nodes[pos - 1]), Y(c, seg.nodes[pos + 1]) {}
  // Both neighbours must be taller than the mark. A minus is exempt because it is flat.
  bool g1() const { return (X.b - X.t >= C.h || X.code == '-') && (Y.b - Y.t >= C.h || Y.code == '-'); }
  // The mark must sit low: with a neighbour's middle at 20 and C.h 10, its top must be below 15.
  bool g2() const { return C.t > X.mid - 0.5 * C.h && C.t > Y.mid - 0.5 * C.h; }
  // As g2, but a minus may also be measured from its own top edge, since the mark can start level
  // with so flat a sign.
  bool g2minus() const {
    const bool x = C.t > X.mid - 0.5 * C.h || (X.code == '-' && C.t > X.t - 0.5 * C.h);
    const bool y = C.t > Y.mid - 0.5 * C.h || (Y.code == '-' && C.t > Y.t - 0.5 * C.h);
    return x && y;
  }
  // Stricter than operandsTest, because between digits a small mark may be a decimal point: it
  // must be higher than an eighth of H and taller than wide. With H = 80, a height of 10 fails and
  // 11 passes.
  bool digitsTest() const {
    return X.b - X.t >= C.h && Y.b - Y.t >= C.h && X.b - X.t >= C.w && g2() && call.H < 8 * C.h && C.w < C.h;
  }
  bool operandsTest() const { return g1() && X.b - X.t >= C.w && g2(); }
};

}  // namespace

void commasAndPoints(Call& call, Chain&, Segment& seg) {
  CommaString cs{call, seg, {}, 0};
  cs.build();
  const int n = cs.n, H = call.H;
  if (seg.count < 3 || n == 0) return;
  auto valid = [&](int i) { return cs.e[i - 1].pos >= 1 && cs.e[i - 1].pos + 1 < seg.count; };
  auto test = [&](int i) { return CommaTest(call, seg, cs.e[i - 1].pos); };
  auto comma = [&](int i) {
    // The tag changes only when the promotion took, so the string stays in step with the readings.
    if (call.promote(cs.sym(i), ',')) cs.e[i - 1].tag = ',';
  };
  // 1. A small low mark between two numbers is their decimal point.
  if (n == 3 && (cs.tag(1) == '2' || cs.digitSecond(1)) && cs.tag(2) == ',' && (cs.tag(3) == '2' || cs.digitSecond(3))) {
    const Measure C(call, cs.sym(2)), Y1(call, cs.sym(1)), Y3(call, cs.sym(3));
    // With H = 80 and a mark 6 high, both numbers need b - t of at least 30, and the mark must
    // start in their lowest 40%: below 24 for a digit from 0 to 39.
    if (8 * C.h < H && 8 * C.w < H && Y1.b - Y1.t >= 5 * C.h && Y3.b - Y3.t >= 5 * C.h &&
        C.t > Y1.t + 0.6 * (Y1.b - Y1.t + 1) && C.t > Y3.t + 0.6 * (Y3.b - Y3.t + 1))
      call.promote(cs.sym(2), '.');
  }
  // 2. Patterns of argument lists.
  for (int p = 0; p < n;) {
    // t(i) reads relative to the entry at p and gives 0 past the end, so a pattern cut off by the
    // end of the string fails by itself.
    const int a = p + 1;
    auto t = [&](int i) { return cs.tag(a + i); };
    const bool inFunction = p > 0 && cs.tag(p) == 'f' && t(0) == '(' && operand(t(1)) && operand(t(3)) && t(4) == ')';
    if (inFunction && t(2) == 'c') {
      if (valid(a + 2)) {
        const CommaTest c = test(a + 2);
        if (c.operandsTest()) {
          comma(a + 2);
          HMC_SEG_SYMBOL& s = call.symbol(cs.sym(a + 2));
          // Saturates instead of wrapping: 65000 becomes 65535, not 464.
          s.scores[1] = static_cast<uint16_t>(s.scores[1] + 1000 > 0xFFFF ? 0xFFFF : s.scores[1] + 1000);
        }
      }
      // The whole group is skipped even when the test failed, so the looser patterns below do not
      // try it again.
      p += 5;
      continue;
    }
    if (inFunction && t(2) == 'o') {
      if (valid(a + 2)) {
        const CommaTest c = test(a + 2);
        // An 'o' has not passed the size test of a 'c', so the demands are higher: the mark must
        // start below the middle of both neighbours and be under an eighth of H in both
        // directions.
        if (c.g1() && c.X.b - c.X.t >= c.C.w && c.X.mid < c.C.t && c.Y.mid < c.C.t && 8 * c.C.h < H && 8 * c.C.w < H &&
            call.promote(cs.sym(a + 2), ',')) {
          cs.e[a + 1].tag = ',';
          HMC_SEG_SYMBOL& s = call.symbol(cs.sym(a + 2));
          s.scores[1] = static_cast<uint16_t>(s.scores[1] + 1000 > 0xFFFF ? 0xFFFF : s.scores[1] + 1000);
        }
      }
      p += 5;
      continue;
    }
    if (t(0) == '(' && t(1) == 'A' && t(2) == 'c' && t(3) == 'A' && t(4) == ')') {
      if (valid(a + 2) && test(a + 2).operandsTest()) comma(a + 2);
      p += 5;
      continue;
    }
    const bool minusFirst = t(1) == '+' && call.top(cs.sym(a + 1)) == '-';
    if (t(0) == '(' && minusFirst && t(2) == 'A' && t(3) == 'c' && t(4) == 'A' && t(5) == ')') {
      if (valid(a + 3)) {
        const CommaTest c = test(a + 3);
        if (c.g1() && 2 * c.C.w < H && c.g2minus()) comma(a + 3);
      }
      p += 6;
      continue;
    }
    if (t(0) == '(' && minusFirst && t(2) == '2' && t(3) == 'c' && t(4) == '2' && t(5) == ')') {
      if (valid(a + 3) && test(a + 3).digitsTest()) comma(a + 3);
      p += 6;
      continue;
    }
    // A negative second number: ( - 2 c - 2 ) or ( 2 c - 2 ) after any entry.
    const int first = t(0) == '(' && minusFirst ? 2 : (t(1) == '(' ? 2 : -1);
    // Both forms span seven entries and place the candidate at a + 3. The sign after it stays
    // separate, because a 'c' is not an operand the reduction could join it to.
    if (first > 0 && t(first) == '2' && t(first + 1) == 'c' && t(first + 2) == '+' &&
        oneOf(call.top(cs.sym(a + first + 2)), {'-', 0xB1}) && t(first + 3) == '2' && t(first + 4) == ')') {
      const int ci = a + first + 1;
      if (valid(ci)) {
        const CommaTest c(call, seg, cs.e[ci - 1].pos);
        // The symbol right after the mark is the sign, so the number behind it takes the place of
        // Y in the height and position tests.
        const Measure Yc(call, cs.sym(ci + 2));
        CommaTest shifted = c;
        shifted.Y = Yc;
        if (shifted.g1() && 2 * c.C.w < H && shifted.g2minus()) comma(ci);
      }
      p += 7;
      continue;
    }
    // Three items: ( Y x Y' x' Y'' ).
    if (t(0) == '(' && operand(t(1)) && commaLike(t(2)) && operand(t(3)) && commaLike(t(4)) && operand(t(5)) &&
        t(6) == ')') {
      const bool digits = t(1) == '2' && t(3) == '2' && t(5) == '2';
      const bool letters = t(1) == 'A' && t(3) == 'A' && t(5) == 'A';
      for (int i : {a + 2, a + 4}) {
        if (cs.tag(i) != 'c' || !valid(i)) continue;
        const CommaTest c = test(i);
        // Three letter operands use the looser test; a list with a number in it must pass
        // digitsTest.
        if (letters ? c.operandsTest() : c.digitsTest()) comma(i);
      }
      (void)digits;
      p += 7;
      continue;
    }
    if (t(0) == '(' && operand(t(1)) && t(2) == 'c' && operand(t(3)) && t(4) == ')') {
      if (valid(a + 2)) {
        const CommaTest c = test(a + 2);
        // Next to a number, a mark under an eighth of H is left alone if the other side has a
        // digit as its second reading, since it may be a decimal point. With H = 80, a height of 9
        // is ruled out and 10 is not.
        const bool ruledOut = H >= 16 * c.C.h || (t(1) == '2' && cs.digitSecond(a + 3) && 8 * c.C.h < H) ||
                              (t(3) == '2' && cs.digitSecond(a + 1) && 8 * c.C.h < H) || c.C.h < c.C.w;
        if (c.g1() && (c.X.b - c.X.t >= c.C.w || 4 * c.C.w < H) && c.g2() && !ruledOut) comma(a + 2);
      }
      ++p;
      continue;
    }
    // No closing bracket is required here, so the geometry must be clearer: neighbours at least
    // twice the mark's size, and the mark wholly below their middles. With a middle at 20 and C.h
    // 8, its top must lie below 24.
    if (p > 0 && t(0) == 'A' && t(1) == 'c' && t(2) == 'A' && valid(a + 1)) {
      const CommaTest c = test(a + 1);
      if (c.X.b - c.X.t >= 2 * c.C.h && c.Y.b - c.Y.t >= 2 * c.C.h && c.X.b - c.X.t >= 2 * c.C.w &&
          c.Y.b - c.Y.t >= 2 * c.C.w && c.C.t > c.X.mid + 0.5 * c.C.h && c.C.t > c.Y.mid + 0.5 * c.C.h &&
          8 * c.C.h < H && c.C.w < c.C.h)
        comma(a + 1);
      ++p;
      continue;
    }
    if (t(0) == 'd' && t(1) == 'c') {
      // Next to an ellipsis the pattern alone decides, without any geometry test.
      comma(a + 1);
      ++p;
      continue;
    }
    if (p > 0 && t(0) == 'c' && (t(1) == 'd' || (t(1) == '+' && t(2) == 'i'))) {
      comma(a);
      p += 2;
      continue;
    }
    ++p;
  }
}

}  // namespace hmc_refine
