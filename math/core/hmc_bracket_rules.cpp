// Round brackets over a whole hypothesis: first symbol by symbol against their look-alikes and against
// a missing content side, then pairing the symbols that read as brackets with those that hold a bracket
// only among their lower candidates, bringing the bracket up where a pair completes.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "hmc_rule_support.h"

namespace {

using namespace hmc_rules;

// Rewrites the candidate lists of a hypothesis in place so that round brackets and their
// look-alikes read consistently. The entry function measures each symbol, then in one pass drops
// impossible candidates, finds which sides are free, settles look-alikes and sorts the symbol into
// lists: A and B for tops that are opening or closing brackets with content on the needed side, C
// and D for symbols that might be one. Pairing then uses those lists to promote possible brackets
// or demote lonely ones. The order matters, since the list step reads the side flags that the
// earlier steps set.
constexpr HMC_SYMBOL_CODE kSubset = 0x2282, kSuperset = 0x2283, kBullet = 0x2219, kLongLine = 0x23AF;
constexpr int kListCapacity = 128;

// Holds references, so changes reach the caller's hypothesis directly. The vectors go by storage
// index, while m.rank gives a symbol's place from left to right. The entry function fills the
// members by position, so their order must match its initializer.
struct BracketScene {
  HMC_INK_CONTEXT& c;
  HMC_SEG_HYPOTHESIS& hyp;
  const HMC_HYPOTHESIS_MEASURES& m;
  int n, R;
  std::vector<Box> box;
  std::vector<int> strokes;  // 0 for a symbol without strokes
  std::vector<HMC_SYMBOL_SHAPE> shape;
  std::vector<int> leftFree, rightFree;
  std::vector<int> A, B, C, D;

  HMC_SEG_SYMBOL& sym(int i) { return hyp.symbols[i]; }
  HMC_SYMBOL_CODE top(int i) { return hyp.symbols[i].codes[0]; }
  // Less than half as wide as high: a box 10 wide is thin at height 21 but not at 20.
  bool thin(int i) const { return 2 * box[i].w < box[i].h; }
  // Only for symbols whose stroke count is not 0, since it indexes the context's strokes without a
  // check.
  const HMC_STROKE& stroke(int i, int k) { return c.strokes[sym(i).firstStroke + k]; }

  // True when each box's centre lies inside the other's vertical extent. A box from 0 to 100 and
  // one from 0 to 30 fail, because the centre 50 lies below the smaller box.
  bool bandPartners(int i, int j) const {
    return box[j].t < box[i].cy && box[i].cy < box[j].b && box[i].t < box[j].cy && box[j].cy < box[i].b;
  }
  int maxH(int i, int j) const { return std::max(box[i].h, box[j].h); }
  // More than two thirds of the taller box must overlap, against 0.7 in overlap(). Heights 100 and
  // 68, fully overlapping, pass here (204 > 200) but not there (68 < 70).
  bool pair(int i, int j) const { return verticalOverlap(box[i], box[j]) * 3 > 2 * maxH(i, j); }
  bool overlap(int i, int j) const { return verticalOverlap(box[i], box[j]) > 0.7 * maxH(i, j); }

  static void add(std::vector<int>& list, int i) {
    // Past the capacity a symbol is left out of the list and so takes no part in pairing through
    // it.
    if (static_cast<int>(list.size()) < kListCapacity) list.push_back(i);
  }

  // A side stays free (1) unless a symbol on the same band lies wholly beyond that edge and also
  // ranks on that side. Symbols without strokes do not count as content.
  void freeSides(int i) {
    leftFree[i] = rightFree[i] = 1;
    for (int j = 0; j < n; ++j) {
      if (j == i || strokes[j] == 0 || !bandPartners(i, j)) continue;
      if (m.rank[j] < m.rank[i] && box[j].r < box[i].l) leftFree[i] = 0;
      if (m.rank[j] > m.rank[i] && box[j].l > box[i].r) rightFree[i] = 0;
    }
  }

  // A bracket standing alone as a tall thin stroke is a 1.
  void barToOne(int i) {
    // When no '1' can be brought up, the top is overwritten only above four times the width; a
    // bracket between three and four times stays as it is.
    if (!hmcBringUp(&sym(i), '1') && box[i].h > 4 * box[i].w) hmcReplaceTop(&sym(i), '1');
  }

  // The top goes to the last rank; the others move up with their scores, the last score slot stays.
  void topToLast(int i) {
    HMC_SEG_SYMBOL& s = sym(i);
    const int k = candidates(s);
    if (k < 2) return;
    const HMC_SYMBOL_CODE t = s.codes[0];
    // Codes ) > J with scores 9 5 2 become > J ) with 5 2 2, so the scores still do not rise
    // towards the end.
    for (int j = 0; j + 1 < k; ++j) {
      s.codes[j] = s.codes[j + 1];
      s.scores[j] = s.scores[j + 1];
    }
    s.codes[k - 1] = t;
  }

  void lookAlikes(int i);
  void lists(int i);
  void pairing();
};

// The rules run one after another and read the top afresh, so a symbol changed by one rule can be
// judged again by the next.
void BracketScene::lookAlikes(int i) {
  HMC_SEG_SYMBOL& s = sym(i);
  const Box& x = box[i];
  const HMC_STROKE& s0 = stroke(i, 0);
  const bool first = i == 0, last = i == n - 1;
  const bool neighbourNoLetter = (i > 0 && !isLetter(top(i - 1))) || (i + 1 < n && !isLetter(top(i + 1)));
  // Distance between the ends of the first stroke: close to the full height for a bracket, shorter
  // for a C whose ends curl in.
  const int verticalRun = std::abs(s0.lastY - s0.firstY);

  // Subset sign as a bracket or a C.
  if (x.w < 1.2 * x.h && top(i) == kSubset && (holds(s, 1, '(') || holds(s, 1, 'C') || holds(s, 1, 'c'))) {
    if (thin(i) || first || last || neighbourNoLetter) hmcExchangeTop(&s, 1);
    if (top(i) == '(' && (holds(s, 2, 'C') || holds(s, 2, 'c'))) {
      if (last || (x.h < 1.5 * x.w && verticalRun < 0.9 * x.h)) {
        hmcExchangeTop(&s, 2);
        // Marks the right side as free so that lists() does not put this letter into C, from where
        // pairing could make it a bracket again.
        rightFree[i] = 1;
      }
    } else if (top(i) == 'C' || top(i) == 'c') {
      const int k = holds(s, 2, '(') ? 2 : holds(s, 3, '(') ? 3 : -1;
      if (k > 0 && !last && thin(i)) hmcExchangeTop(&s, k);
    }
  }

  // An opening bracket read as a stroke, with a closing bracket of its size further right on its line.
  const HMC_SYMBOL_CODE t0 = top(i);
  if (strokes[i] == 1 && (t0 == 'c' || t0 == 'l' || t0 == '1' || t0 == kSubset) &&
      shape[i].pathYSum < 1.2 * x.h) {
    const int k = rankOf(s, '(', 1, 4);
    if (k > 0) {
      // Looks at most six places to the right. Another '(' ends the search, and the first ')'
      // decides it: it must be at least two places away, with something between them. At height
      // 100 the centres may differ by less than 10 and the heights by less than 20.
      for (int p = m.rank[i] + 1; p <= m.rank[i] + 6 && p < n; ++p) {
        const int j = m.xOrder[p];
        if (top(j) == '(') break;
        if (top(j) != ')') continue;
        if (p >= m.rank[i] + 2 && std::abs(box[j].cy - x.cy) < 0.1 * x.h && std::abs(box[j].h - x.h) < 0.2 * x.h)
          hmcExchangeTop(&s, k);
        break;
      }
    }
  }

  // A tall c or < that runs the whole height is an opening bracket.
  if ((top(i) == 'c' || top(i) == '<') && x.h > 2 * x.w) {
    const bool bracketNext = holds(s, 1, '(') || (holds(s, 1, 'C') && holds(s, 2, '('));
    // The stroke must start at the top edge and end at the bottom edge within 1/32 of the height,
    // 3 units for a height of 96.
    if (1.5 * x.h > R && bracketNext && s0.firstY <= x.t + (x.h >> 5) && s0.lastY >= x.b - (x.h >> 5)) {
      hmcPromote(&s, '(');
    } else if (top(i) == 'c' && R < 2 * x.h) {
      const int k = rankOf(s, '(', 1, 3);
      if (k > 0) {
        // In "c x )" the closing bracket makes the balance 1 and the c becomes '('. In "( c )" the
        // two cancel and the c stays.
        int balance = 0;  // closing brackets without their opening ones
        for (int j = 0; j < n; ++j) {
          if (j == i || candidates(sym(j)) == 0 || !thin(j)) continue;
          if (rankOf(sym(j), '(', 0, 2) >= 0) --balance;
          if (rankOf(sym(j), ')', 0, 2) >= 0) ++balance;
        }
        if (balance > 0) hmcExchangeTop(&s, k);
      }
    }
  }

  if (top(i) == '(') {
    // A round bracket that reads as a letter.
    if ((holds(s, 1, 'C') || holds(s, 1, 'c')) && x.h < 1.5 * x.w) {
      if (verticalRun < 0.9 * x.h || (x.w > 1.1 * x.h && shape[i].pathXSum > 1.6 * x.w)) {
        hmcExchangeTop(&s, 1);
        rightFree[i] = 1;
      }
    } else if (holds(s, 1, 'i') && strokes[i] == 2) {
      const Box a = boxOf(stroke(i, 0)), b = boxOf(stroke(i, 1));
      const Box& upper = a.t <= b.t ? a : b;
      const Box& lower = a.t <= b.t ? b : a;
      // Tests for the dot and stem of an i: a gap of more than a sixth of the height between the
      // strokes, and an upper stroke that is at most half as high as the lower and narrower than
      // half the symbol.
      if (verticalOverlap(a, b) < -(x.h / 6) && upper.t == x.t && 2 * upper.h <= lower.b - lower.t &&
          2 * upper.w < x.h)
        hmcExchangeTop(&s, 1);
    }
  } else if (x.w < 1.2 * x.h && top(i) == kSuperset && holds(s, 1, ')')) {
    if (thin(i) || first || last || neighbourNoLetter) hmcExchangeTop(&s, 1);
  } else if (x.h < x.w && strokes[i] == 1 && top(i) == ')' && holds(s, 1, kSuperset) && !first && !last &&
             hmcIsLatinLetter(top(i - 1)) && hmcIsLatinLetter(top(i + 1))) {
    // The opposite change: a wide ')' between two Latin letters becomes a superset sign, as in
    // A⊃B.
    hmcExchangeTop(&s, 1);
  }
}

// Symbols demoted here return early and enter no list. One added to A or B goes on to the tests
// below, so a top '(' that also holds ')' can stand in both A and D.
void BracketScene::lists(int i) {
  HMC_SEG_SYMBOL& s = sym(i);
  const Box& x = box[i];
  if (top(i) == '(') {
    if (rightFree[i] == 0) {
      add(A, i);
    } else {
      // Nothing to its right: no opening bracket.
      if (3 * x.w < x.h && (rankOf(s, '1', 1) > 0 || x.h > 4 * x.w)) {
        barToOne(i);
      } else {
        const int k = firstOf(s, 'C', 'c', 1, HMC_SEG_CANDIDATES - 1);
        if (k > 0) hmcExchangeTop(&s, k);
      }
      return;
    }
  } else if (top(i) == ')') {
    if (leftFree[i] == 0) {
      add(B, i);
    } else {
      // Nothing to its left: no closing bracket.
      if (3 * x.w < x.h && x.h > 0.8 * R && (rankOf(s, '1', 1) > 0 || x.h > 4 * x.w)) {
        barToOne(i);
      } else if (candidates(s) >= 2) {
        topToLast(i);
        // With ) > J the first move leaves '>' on top, which points to a closing shape just as
        // much, so it goes last too and J remains.
        if (top(i) == '>') topToLast(i);
      }
      return;
    }
  }

  const HMC_SYMBOL_CODE t = top(i);
  if (strokes[i] == 1 && x.w < x.h && 2 * x.h >= R) {
    const HMC_STROKE& s0 = stroke(i, 0);
    if (rightFree[i] == 0) {
      // A '1' qualifies unless its stroke starts below the centre and runs further down; the
      // closer test below applies the same condition, so a '1' may enter both lists.
      const bool opener = t == '<' || t == 'c' || t == '!' || t == ',' || t == 'l' || t == '[' || t == kSubset ||
                          (t == '1' && (s0.firstY <= x.cy || s0.lastY <= s0.firstY));
      if (opener || rankOf(s, '(', 1) > 0) add(C, i);
    }
    if (leftFree[i] == 0) {
      const bool closer = t == ',' || t == '7' || t == '>' || t == ']' || t == '}' || t == 'j' || t == kSuperset ||
                          t == '/' || (t == '1' && !(x.cy < s0.firstY && s0.firstY < s0.lastY));
      if (closer || rankOf(s, ')', 1) > 0) add(D, i);
    }
  } else if (strokes[i] == 2 && 2 * x.w < x.h && x.h >= 2 * R) {
    // Two-stroke symbols must be at least twice the character height and hold the bracket as their
    // first runner-up.
    if (rightFree[i] == 0 && holds(s, 1, '('))
      add(C, i);
    else if (leftFree[i] == 0 && holds(s, 1, ')'))
      add(D, i);
  }
}

// Works in three steps: promote C and D together where the layout forms complete pairs, take
// matched brackets out of A and B, then let one branch deal with what is left over.
void BracketScene::pairing() {
  auto promoteAll = [&] {
    for (int i : C) hmcPromote(&sym(i), '(');
    for (int i : D) hmcPromote(&sym(i), ')');
    // Emptied so that the later steps do not treat the promoted symbols as open possibilities.
    C.clear();
    D.clear();
  };
  // Equal lefts keep list (storage) order.
  auto byLeft = [&](std::vector<int> v) {
    std::stable_sort(v.begin(), v.end(), [&](int a, int b) { return box[a].l < box[b].l; });
    return v;
  };
  // Counts from before matching; later branches use them to ask what the hypothesis held at the
  // start, although A and B shrink.
  const int sA = static_cast<int>(A.size()), sB = static_cast<int>(B.size());

  if (sA == sB && C.size() == 1 && D.size() == 1) {
    const int ci = C[0], di = D[0];
    const HMC_SYMBOL_CODE tc = top(ci), td = top(di);
    // Matching square brackets, bars or braces are left alone, as are symbols that do not hold the
    // round bracket at all.
    const bool otherPair = (tc == '[' && td == ']') || (tc == '|' && td == '|') || (tc == '{' && td == '}') ||
                           rankOf(sym(ci), '(') < 0 || rankOf(sym(di), ')') < 0;
    if (!otherPair) {
      if (box[ci].r < box[di].l && box[ci].h > 2 * R && pair(ci, di)) {
        promoteAll();
      } else if (sA == 1) {
        const int a = A[0], b = B[0];
        // Covers "(x)(y)" where the middle two were misread: from left to right a, di, ci, b, with
        // a closed by di and ci closed by b.
        if (box[ci].h > 2 * R && box[di].h > 2 * R && box[a].r < box[di].l && box[di].r < box[ci].l &&
            box[ci].r < box[b].l && pair(a, di) && pair(ci, b))
          promoteAll();
      }
    }
  } else if (sA == 1 && sB == 1 && C.size() == 2 && D.size() == 2) {
    const std::vector<int> c = byLeft(C), d = byLeft(D);
    const std::vector<int> open = byLeft({A[0], c[0], c[1]}), close = byLeft({B[0], d[0], d[1]});
    // Expects three pairs side by side, open and close in turn, each symbol taller than R and
    // wholly to the right of the one before.
    const int chain[6] = {open[0], close[0], open[1], close[1], open[2], close[2]};
    bool ok = true;
    for (int k = 0; k < 6 && ok; ++k) ok = box[chain[k]].h > R && (k == 0 || box[chain[k]].l > box[chain[k - 1]].r);
    for (int k = 0; k < 3 && ok; ++k) ok = pair(open[k], close[k]);
    if (ok) promoteAll();
  } else if (sA == 0 && sB == 0 && C.size() == 2 && D.size() == 2 && box[C[0]].b - box[C[0]].t >= 2 * R) {
    const std::vector<int> c = byLeft(C), d = byLeft(D);
    const int chain[4] = {c[0], d[0], c[1], d[1]};
    bool ok = pair(c[0], d[0]) && pair(c[1], d[1]);
    for (int k = 0; k < 4 && ok; ++k) ok = box[chain[k]].h > R && (k == 0 || box[chain[k]].l > box[chain[k - 1]].r);
    if (ok) promoteAll();
  }

  // Brackets that already match leave the lists.
  if (!A.empty() && !B.empty()) {
    // Goes backwards so that erasing does not shift the entries still to visit. With symbols
    // stored in reading order it also matches inner pairs first: in ((x)) the second '(' takes the
    // first ')'.
    for (int ai = static_cast<int>(A.size()) - 1; ai >= 0; --ai) {
      const int a = A[ai];
      for (size_t bi = 0; bi < B.size(); ++bi) {
        if (m.rank[B[bi]] >= m.rank[a] && overlap(a, B[bi])) {
          B.erase(B.begin() + static_cast<long>(bi));
          A.erase(A.begin() + ai);
          break;
        }
      }
    }
  }

  if (A.empty() && C.empty() && !B.empty()) {
    for (int b : B)
      if (3 * box[b].w < box[b].h) barToOne(b);
  } else if (B.empty() && D.empty() && !A.empty()) {
    for (int a : A) {
      HMC_SEG_SYMBOL& s = sym(a);
      // An opening bracket left with no possible partner becomes a '1' if narrow enough, otherwise
      // a C where one is held.
      if ((box[a].h > 3 * box[a].w && rankOf(s, '1') >= 0) || box[a].h > 4 * box[a].w) {
        hmcPromote(&s, '1');
      } else {
        const int k = firstOf(s, 'C', 'c', 1, 3);
        if (k > 0) hmcExchangeTop(&s, k);
      }
    }
  } else if (B.size() < A.size() && D.size() + B.size() == A.size()) {
    // There are exactly as many possible closers as unclosed openers. A single possible closer
    // that does not hold ')' below its top still gets it inserted if it overlaps the opener well
    // enough.
    for (int d : D) {
      const int k = rankOf(sym(d), ')', 1);
      if (k > 0) {
        bool partner = false;
        for (int a : A) partner = partner || (bandPartners(a, d) && box[a].r < box[d].l);
        if (partner) hmcExchangeTop(&sym(d), k);
      } else if (D.size() == 1 && overlap(d, A[0])) {
        hmcInsertCandidate(&sym(d), ')', 0);
      }
    }
  } else if (sA == 1 && sB == 0 && D.size() >= 2 && box[A[0]].h > R) {
    const int a = A[0];
    for (int d : D) {
      const int k = rankOf(sym(d), ')', 1, 5);
      // More than four fifths of the taller box must overlap, and the search stops at the first
      // fit because only one closer is wanted.
      if (k > 0 && 5 * verticalOverlap(box[a], box[d]) > 4 * maxH(a, d) && box[a].r < box[d].l) {
        hmcExchangeTop(&sym(d), k);
        break;
      }
    }
  } else if (sB == 1 && sA == 0 && C.size() >= 2 && box[B[0]].h > R) {
    const int b = B[0];
    // Searches from the end of the list, so the possible opener stored last is tried first.
    for (auto it = C.rbegin(); it != C.rend(); ++it) {
      const int k = rankOf(sym(*it), '(', 1, 2);
      if (k > 0 && 5 * verticalOverlap(box[*it], box[b]) > 4 * maxH(*it, b) && box[*it].r < box[b].l) {
        hmcExchangeTop(&sym(*it), k);
        break;
      }
    }
  } else if (A.size() + C.size() == B.size()) {
    for (int ci : C) {
      const int k = rankOf(sym(ci), '(', 1);
      if (k < 0) continue;
      bool partner = false;
      for (int b : B) partner = partner || (bandPartners(b, ci) && box[b].l > box[ci].r);
      if (partner) hmcExchangeTop(&sym(ci), k);
    }
  } else if (A.empty() && !B.empty() && !C.empty()) {
    for (int b : B) {
      for (auto it = C.rbegin(); it != C.rend(); ++it) {
        const int ci = *it, k = rankOf(sym(ci), '(');
        // Being at least two places apart leaves room for content: for a closer at rank 4 the
        // opener may stand at rank 2 or lower.
        if (m.rank[ci] <= m.rank[b] - 2 && bandPartners(ci, b) && overlap(ci, b) && box[ci].r < box[b].l && k >= 0) {
          hmcExchangeTop(&sym(ci), k);
          break;
        }
      }
    }
  } else if (B.empty() && !A.empty()) {
    for (int a : A) {
      for (int d : D) {
        const int k = rankOf(sym(d), ')');
        if (m.rank[d] >= m.rank[a] + 2 && bandPartners(a, d) && overlap(a, d) && box[a].r < box[d].l && k >= 0) {
          hmcExchangeTop(&sym(d), k);
          break;
        }
      }
    }
  }
}

}  // namespace

extern "C" void hmcBracketRules(HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis,
                                HMC_HYPOTHESIS_MEASURES* measures) {
  const int n = std::min<int>(hypothesis->symbolCount, HMC_MAX_SYMBOLS);
  if (n < 1) return;
  BracketScene sc{*context, *hypothesis, *measures, n, context->charHeight, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  sc.box.resize(n);
  sc.strokes.assign(n, 0);
  sc.shape.resize(n);
  sc.leftFree.assign(n, 1);
  sc.rightFree.assign(n, 1);
  for (int i = 0; i < n; ++i) {
    sc.box[i] = boxOf(measures->boxes[i]);
    const HMC_SEG_SYMBOL& s = hypothesis->symbols[i];
    // A symbol with invalid strokes or a failed measurement keeps the count 0, and the passes
    // below skip it.
    if (validStrokes(s) && hmcMeasureSymbol(context, &s, measures->boxes[i], &sc.shape[i]))
      sc.strokes[i] = sc.shape[i].strokes;
  }
  for (int i = 0; i < n; ++i) {
    if (sc.strokes[i] == 0) continue;
    HMC_SEG_SYMBOL& s = hypothesis->symbols[i];
    const Box& x = sc.box[i];
    // Candidates are cleaned before the look-alike rules, which depend on which code is on top and
    // which come next. A symbol higher than a character is no dot.
    if (n >= 3 && x.h > sc.R) {
      hmcDelete('.', &s);
      hmcDelete(kBullet, &s);
    }
    if (x.w < x.h) {
      hmcDelete('-', &s);
      hmcDelete(kLongLine, &s);
    }
    sc.freeSides(i);
    sc.lookAlikes(i);
    // A lone symbol has both sides free, so lists() would turn any bracket into something else.
    if (n == 1) return;
    sc.lists(i);
  }
  // Shorter hypotheses keep the changes made symbol by symbol but get no pairing.
  if (n < 4) return;
  if ((!sc.A.empty() || !sc.B.empty()) && (!sc.C.empty() || !sc.D.empty())) {
    int sum = 0;
    for (int i : sc.A) sum += sc.box[i].h;
    for (int i : sc.B) sum += sc.box[i].h;
    // At least one of A and B is not empty here, so the divisor is not 0. With R = 40 and brackets
    // 120 and 100 high the mean is 110, above 80, and a possible bracket 36 high is dropped (108 <
    // 110) while one of 37 stays.
    const int mean = sum / static_cast<int>(sc.A.size() + sc.B.size());
    if (mean > 2 * sc.R) {
      auto small = [&](int i) { return sc.box[i].h * 3 < mean; };
      sc.C.erase(std::remove_if(sc.C.begin(), sc.C.end(), small), sc.C.end());
      sc.D.erase(std::remove_if(sc.D.begin(), sc.D.end(), small), sc.D.end());
    }
  }
  sc.pairing();
}
