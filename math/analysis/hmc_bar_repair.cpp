// Bar repair in the segment pass: the segment is read as a short class string (operands, signs,
// brackets, bars and strokes that may be bars or brackets), reduced as it grows, and patterns of that
// string find absolute-value bars written as "1", "l" or "/" and a times sign between two bars that is
// the letter x.
#include "hmc_refine_rules.h"

namespace hmc_refine {

namespace {

struct Entry {
  char tag;
  int pos;  // segment position of the symbol it stands for
};

bool isBar(char tag) { return tag == 'l' || tag == 'L'; }
bool isOperand(char tag) { return tag == '2' || tag == 'A'; }
bool in(char tag, const char* tags) {
  for (const char* t = tags; *t != 0; ++t)
    if (*t == tag) return true;
  return false;
}

struct ClassString {
  Call& call;
  Segment& seg;
  Entry e[kMaxNodes + 1];
  int n = 0;

  int node(int entry) const { return seg.nodes[e[entry].pos]; }
  const HMC_RECT& box(int entry) const { return call.boxes[node(entry)]; }
  int strokeExtent(int sym) const {
    const HMC_STROKE& st = call.ink->strokes[call.symbol(sym).firstStroke];
    return st.bottom - st.top + 1;
  }
  bool heightsFit(int h) const {
    return (seg.digitCount == 0 || 2 * h >= seg.digitHeight) && (seg.letterCount == 0 || 2 * h >= seg.letterHeight);
  }
  // A neighbour much taller than h that is not a bracket or big operator.
  bool muchTaller(int pos, int h) const {
    if (pos < 0 || pos >= seg.count) return false;
    const int sym = seg.nodes[pos];
    const HMC_SYMBOL_CODE c = call.top(sym);
    const int hn = height(call.boxes[sym]);
    return hn >= 1.2 * h && (hn >= 1.3 * h || !isLetter(c)) && c != '(' && c != ')' && !isBigOperator(c);
  }

  char bracketCandidate(int k) const {
    const int sym = seg.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(sym);
    const HMC_RECT& b = call.boxes[sym];
    const int h = height(b);
    const HMC_SYMBOL_CODE x = s.codes[0];
    if (!heightsFit(h) || x == '(' || x == ')' || !singleStroke(s) || width(b) >= h || call.nodes[sym].lower >= 0 ||
        !(h < 1.5 * strokeExtent(sym)))
      return 0;
    const HMC_STROKE& st = call.ink->strokes[s.firstStroke];
    const int low = st.firstY > st.lastY ? st.firstY : st.lastY, high = st.firstY < st.lastY ? st.firstY : st.lastY;
    if (!(low > b.top + 0.75 * h) || !(high < b.top + 0.25 * h)) return 0;
    if (x == ']' && s.scores[0] * 1.3 < s.scores[1]) return 0;
    if (oneOf(x, {'1', '/', '>', 0x2283, ']', '7', 'j', ',', '|'}) || hasCandidate(s, ')', 1, s.candidateCount - 1))
      return 'r';
    if (call.nodes[sym].upper < 0 &&
        (oneOf(x, {'l', 'C', 'c', 0x2282, '<', '[', 0x393}) || hasCandidate(s, '(', 1, s.candidateCount - 1)))
      return 'c';
    return 0;
  }

  char classify(int k) const {
    const int sym = seg.nodes[k];
    const HMC_SEG_SYMBOL& s = call.symbol(sym);
    const HMC_RECT& b = call.boxes[sym];
    const int h = height(b), w = width(b);
    const HMC_SYMBOL_CODE x = s.codes[0];
    const bool lower = call.nodes[sym].lower >= 0;
    if (x == '|' && !lower) return 'L';
    if ((x == '1' || x == 'l' || x == '/' || x == '\\' || (x == '}' && 8 * w < h)) && !lower && singleStroke(s)) {
      if (hasCandidate(s, '|', 1, s.candidateCount - 1)) return 'l';
      const bool taller = muchTaller(k + 1, h) || muchTaller(k - 1, h);
      if ((taller ? 8 * w < h : 3 * w < h) && h < 1.3 * strokeExtent(sym)) return 'l';
    }
    if (const char c = bracketCandidate(k)) return c;
    if (isLetter(x)) return 'A';
    if (oneOf(x, {'-', 0x2190, 0x2192, 0x2312, 0x221A}) && lower) return 'A';
    if (isDigit(x)) return '2';
    if (oneOf(x, {'-', '+', 0xD7, 0xF7, 0xB1})) return '+';
    if (x == '(' || x == ')') return static_cast<char>(x);
    if (isFunctionWord(x)) return 'F';
    return 'o';
  }

  void reduce() {
    for (bool changed = true; changed;) {
      changed = false;
      if (n >= 3 && e[n - 3].tag == '(' && e[n - 2].tag == 'A' && e[n - 1].tag == ')') {
        e[n - 3].tag = 'A';
        n -= 2;
        changed = true;
        continue;
      }
      if (n < 2) return;
      const char y = e[n - 2].tag, z = e[n - 1].tag;
      if ((y == 'A' && z == 'A') || (y == 'F' && z == 'A') || (y == '2' && z == '2') || (y == 'o' && z == 'o')) {
        e[n - 2].tag = z == 'A' ? 'A' : y;
        n -= 1;
        changed = true;
      } else if (n >= 3 && y == '+' && ((e[n - 3].tag == 'A' && z == 'A') || (e[n - 3].tag == '2' && z == '2'))) {
        n -= 2;
        changed = true;
      }
    }
  }

  void build() {
    for (int k = 0; k < seg.count && n < kMaxNodes; ++k) {
      const int sym = seg.nodes[k];
      if (call.top(sym) == '\'') continue;
      const char tag = classify(k);
      if (isBar(tag) && n > 0 && isBar(e[n - 1].tag) && k > 0) {
        // Two bars far apart in writing order or on the page stand for separate groups.
        const int before = seg.nodes[k - 1];
        const HMC_SEG_SYMBOL& s = call.symbol(sym);
        if (s.firstStroke > call.symbol(before).lastStroke + 1 ||
            call.boxes[sym].left - call.boxes[before].right > height(call.boxes[sym]))
          e[n++] = {'o', k};
      }
      e[n++] = {tag, k};
      reduce();
    }
  }
  int count(char tag) const {
    int c = 0;
    for (int i = 0; i < n; ++i) c += e[i].tag == tag ? 1 : 0;
    return c;
  }
};

// 1-based access with a tag of 0 beyond the string.
struct Scan {
  ClassString& cs;
  int lCount;
  char tag(int i) const { return i >= 1 && i <= cs.n ? cs.e[i - 1].tag : 0; }
  int sym(int i) const { return cs.node(i - 1); }
  bool endOk(int q, const char* tags, bool orD = false) const {
    return q > cs.n || in(tag(q), tags) || (orD && cs.call.top(sym(q)) == 'd');
  }
  void convert(int i) {
    Entry& en = cs.e[i - 1];
    if (en.tag != 'l' || !cs.call.promote(sym(i), '|')) return;
    en.tag = 'L';
    --lCount;
  }
  bool bare(int i) const { return cs.call.nodes[sym(i)].upper < 0 && cs.call.nodes[sym(i)].lower < 0; }
};

}  // namespace

namespace {

void barPatterns(Call& call, Segment& seg, ClassString& cs, Scan& sc);
void bracketGroups(Call& call, Segment& seg, ClassString& cs, Scan& sc);
void bracketInsertion(Call& call, Segment& seg, ClassString& cs, Scan& sc);

}  // namespace

void barsAndBrackets(Call& call, Chain&, Segment& seg) {
  ClassString cs{call, seg, {}, 0};
  cs.build();
  const int n = cs.n;
  Scan sc{cs, cs.count('l')};
  const int LCount = cs.count('L');
  if (n <= 2) return;
  // Pairing at the ends of the segment; when it acts the bar patterns are not tried.
  bool paired = false;
  if (sc.lCount == 2 && LCount == 0 && sc.tag(1) == 'l' && sc.tag(n) == 'l' && sc.tag(2) != '+' &&
      sc.tag(n - 1) != '+' && !(n == 3 && sc.tag(2) == '2')) {
    call.promote(sc.sym(1), '|');
    call.promote(sc.sym(n), '|');
    sc.lCount = 0;
    paired = true;
  } else if (sc.lCount == 1 && LCount == 1 && isBar(sc.tag(1)) && isBar(sc.tag(n)) && sc.tag(1) != sc.tag(n) &&
             sc.tag(2) != '+' && sc.tag(n - 1) != '+') {
    call.promote(sc.sym(sc.tag(1) == 'l' ? 1 : n), '|');
    paired = true;
  }
  if (!paired && (sc.lCount > 0 || LCount % 2 == 1)) barPatterns(call, seg, cs, sc);
  bracketGroups(call, seg, cs, sc);
  bracketInsertion(call, seg, cs, sc);
}

namespace {

void barPatterns(Call& call, Segment& seg, ClassString& cs, Scan& sc) {
  const int n = cs.n;
  const char* kEnd = "o)+cr";
  for (int p = 0; p < n - 2;) {
    const int X = p + 1;
    if (!isBar(sc.tag(X)) || !sc.bare(X) || (p > 0 && !in(sc.tag(p), "o+2r(c"))) {
      ++p;
      continue;
    }
    // X x Z: a times sign between two bars is the letter x.
    if (sc.tag(X + 1) == '+' && sc.tag(X + 2) == 'l' && call.top(sc.sym(X + 1)) == 0xD7 &&
        cs.e[X].pos == cs.e[X - 1].pos + 1 && cs.e[X + 1].pos == cs.e[X].pos + 1 && sc.endOk(p + 4, kEnd)) {
      sc.convert(X);
      sc.convert(X + 2);
      const int times = sc.sym(X + 1);
      call.promote(times, hasCandidate(call.symbol(times), 'x', 0, 4) ? 'x' : 'X');
      cs.e[X].tag = 'A';
      p += 3;
      continue;
    }
    // X Y Z around one operand.
    if (isOperand(sc.tag(X + 1)) && isBar(sc.tag(X + 2)) &&
        !(sc.tag(X) == 'l' && sc.tag(X + 1) == '2' && sc.tag(X + 2) == 'l') && sc.endOk(p + 4, "()+cor", true)) {
      sc.convert(X);
      sc.convert(X + 2);
      p += 3;
      continue;
    }
    // X Y + Y' Z around a sum or difference.
    if (isOperand(sc.tag(X + 1)) && sc.tag(X + 2) == '+' && isOperand(sc.tag(X + 3)) && isBar(sc.tag(X + 4)) &&
        sc.endOk(p + 6, kEnd, true)) {
      sc.convert(X);
      sc.convert(X + 4);
      p += 5;
      continue;
    }
    // X 2 A Z around a product.
    if (sc.tag(X + 1) == '2' && sc.tag(X + 2) == 'A' && isBar(sc.tag(X + 3)) && sc.endOk(p + 5, kEnd)) {
      sc.convert(X);
      sc.convert(X + 3);
      p += 4;
      continue;
    }
    // l 2 l: bars only when they stand taller than their neighbours.
    if (sc.tag(X) == 'l' && sc.tag(X + 1) == '2' && sc.tag(X + 2) == 'l') {
      const int posX = cs.e[X - 1].pos, posZ = cs.e[X + 1].pos;
      const bool taller =
          posX + 1 < seg.count && posZ >= 1 &&
          0.9 * height(call.boxes[sc.sym(X)]) > height(call.boxes[seg.nodes[posX + 1]]) &&
          0.9 * height(call.boxes[sc.sym(X + 2)]) > height(call.boxes[seg.nodes[posZ - 1]]);
      if (taller && sc.endOk(p + 4, kEnd) && call.symbol(sc.sym(X)).firstStroke != -1 &&
          call.symbol(sc.sym(X + 2)).firstStroke != -1) {
        sc.convert(X);
        sc.convert(X + 2);
      }
      p += 3;
      continue;
    }
    // X Y V Z W: a bar group inside another.
    if (isBar(sc.tag(X + 1)) && isOperand(sc.tag(X + 2)) && isBar(sc.tag(X + 3)) && isBar(sc.tag(X + 4)) &&
        sc.endOk(p + 6, kEnd)) {
      for (int i = 0; i < 5; ++i)
        if (i != 2) sc.convert(X + i);
      p += 5;
      continue;
    }
    // X Y ): the bar opens the group that the ")" closes, or both are bars.
    if (isOperand(sc.tag(X + 1)) && sc.tag(X + 2) == ')' && seg.opens < seg.closes && sc.endOk(p + 4, kEnd)) {
      const int x = sc.sym(X), y = sc.sym(X + 1), close = sc.sym(X + 2);
      const HMC_RECT &bx = call.boxes[x], &by = call.boxes[y], &bc = call.boxes[close];
      bool acted = false;
      const bool barClose = spanY(by) < spanY(bc) && spanY(bc) >= 3 * width(bc);
      if (sc.tag(X) == 'l') {
        if (hasCandidate(call.symbol(x), '(', 0, call.symbol(x).candidateCount - 1)) {
          if (call.promote(x, '(')) {
            cs.e[X - 1].tag = '(';
            --sc.lCount;
            ++seg.opens;
            acted = true;
          }
        } else if (spanY(by) < spanY(bx) && spanY(bx) >= 3 * width(bx) && barClose) {
          // Both become bars: the second promotion runs whether or not the first one took.
          const bool left = call.promote(x, '|');
          const bool right = call.promote(close, '|');
          acted = left || right;
        }
      } else if (barClose) {
        acted = call.promote(close, '|');
      }
      if (acted) {
        p += 3;
        continue;
      }
    }
    // X F ( ... ) Z: bars around a function of a bracketed argument.
    if (sc.tag(X + 1) == 'F' && sc.tag(X + 2) == '(') {
      int q = X + 3;
      while (q <= n && in(sc.tag(q), "o2A")) ++q;
      if (sc.tag(q) == ')' && isBar(sc.tag(q + 1))) {
        sc.convert(X);
        sc.convert(q + 1);
        p = q + 1;
        continue;
      }
    }
    ++p;
  }
}

// A bracket group whose content is plain collapses to one entry; one closed by a bracket candidate
// at the end of the string gets its ")".
void bracketGroups(Call& call, Segment& seg, ClassString& cs, Scan& sc) {
  for (int i = 1; i <= cs.n; ++i) {
    if (sc.tag(i) != '(' || !sc.bare(i)) continue;
    int j = i + 1;
    while (j <= cs.n && in(sc.tag(j), "oA+2F")) ++j;
    if (sc.tag(j) == ')') {
      cs.e[i - 1].tag = 'o';
      for (int k = j; k < cs.n; ++k) cs.e[k - (j - i)] = cs.e[k];
      cs.n -= j - i;
      --seg.opens;
      --seg.closes;
    } else if (sc.tag(j) == 'r' && j == cs.n && call.promote(sc.sym(j), ')')) {
      cs.e[j - 1].tag = ')';
      ++seg.closes;
    }
  }
}

// Heights of x and r within a factor f of each other.
bool fits(const Call& call, int x, int r, double f) {
  const int hx = height(call.boxes[x]), hr = height(call.boxes[r]);
  return f * hx > hr && hx < f * hr;
}

// The operand patterns that a missing "(" at X would open; the entry whose symbol the height test
// uses, or -1.
int openingPattern(const Scan& sc, int X, bool alsoA2, double* factor) {
  auto t = [&](int k) { return sc.tag(X + k); };
  *factor = 1.5;
  if (isOperand(t(1)) && t(2) == ')') return X + 2;
  if (((t(1) == '2' && t(2) == 'A') || (alsoA2 && t(1) == 'A' && t(2) == '2')) && t(3) == ')') {
    *factor = 1.6;
    return X + 3;
  }
  if (isOperand(t(1)) && in(t(2), "+o") && isOperand(t(3)) && t(4) == ')') return X + 4;
  if (isOperand(t(1)) && in(t(2), "o+A") && in(t(3), "o+2") && isOperand(t(4)) && t(5) == ')') return X + 4;
  return -1;
}

// The operand patterns that a missing ")" after X would close; the closing entry, or -1.
int closingPattern(const Scan& sc, int X, int LCount) {
  auto t = [&](int k) { return sc.tag(X + k); };
  auto closer = [&](char tag) { return tag == 'r' || tag == 'l' || (tag == 'L' && LCount == 1); };
  if (isOperand(t(1)) && closer(t(2))) return X + 2;
  if ((t(1) == '2' || t(1) == 'F') && t(2) == 'A' && closer(t(3))) return X + 3;
  if (isOperand(t(1)) && in(t(2), "+o") && isOperand(t(3)) && closer(t(4))) return X + 4;
  if (isOperand(t(1)) && in(t(2), "o+A") && in(t(3), "o+2") && isOperand(t(4)) && t(5) == 'r') return X + 5;
  return -1;
}

void bracketInsertion(Call& call, Segment& seg, ClassString& cs, Scan& sc) {
  const int n = cs.n;
  int last = n - 2;
  if (seg.opens + 1 == seg.closes) {
    for (int i = 1; i <= n; ++i)
      if (in(sc.tag(i), "()")) {
        if (sc.tag(i) == ')') last = i - 2;
        break;
      }
  }
  int conversions = 0;
  bool barOpened = false;
  for (int X = 1; X <= last; ++X) {
    const char tag = sc.tag(X);
    if (!sc.bare(X)) continue;
    const int x = sc.sym(X);
    if ((tag == 'c' || tag == 'l') && seg.opens < seg.closes) {
      double f = 1.5;
      const int r = openingPattern(sc, X, false, &f);
      if (r > 0 && fits(call, x, sc.sym(r), f) && call.promote(x, '(')) {
        if (tag == 'l') --sc.lCount;
        cs.e[X - 1].tag = '(';
        ++seg.opens;
        ++conversions;
        X = r;
      }
      continue;
    }
    if (tag == 'L' && !barOpened && sc.lCount == 0 && cs.count('L') == 1 && cs.count('c') == conversions &&
        seg.opens < seg.closes) {
      double f = 1.5;
      const int r = openingPattern(sc, X, true, &f);
      if (r > 0 && fits(call, x, sc.sym(r), f) && call.promote(x, '(')) {
        cs.e[X - 1].tag = '(';
        ++seg.opens;
        barOpened = true;
        X = r;
      }
      continue;
    }
    if (tag == '(' && seg.closes < seg.opens) {
      const int z = closingPattern(sc, X, cs.count('L'));
      if (z > 0 && fits(call, x, sc.sym(z), 1.5) && call.promote(sc.sym(z), ')')) {
        if (sc.tag(z) == 'l') --sc.lCount;
        cs.e[z - 1].tag = ')';
        ++seg.closes;
        X = z;
      }
    }
  }
}

}  // namespace

}  // namespace hmc_refine
