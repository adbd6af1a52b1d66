// Matrix detection: tall fence pairs around symbols in rows and columns, their layout and its check.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "math/analysis/hmc_matrix.h"
#include "hmc_added_rules.h"
#include "hmc_tree_builder.h"
#include "math/core/hmc_vocabulary.h"

namespace {

using Code = HMC_SYMBOL_CODE;
using hmc_vocab::height;
using hmc_vocab::isLetter;
using hmc_vocab::isSumProductOrIntegral;
using hmc_vocab::width;
constexpr int kGrid = HMC_MATRIX_GRID;
constexpr int kLayouts = 5;
// Two parentheses bow out from their chords by at least this part of their heights, together.
constexpr int kBowParts = 32;

int overlapY(const HMC_RECT& a, const HMC_RECT& b) { return std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1; }
int overlapX(const HMC_RECT& a, const HMC_RECT& b) { return std::min(a.right, b.right) - std::max(a.left, b.left) + 1; }

// A fence that closes with its own code: the bar and the double bar. The tree, its roles and the
// writer take a double bar around rows and columns as a matrix like a single one, so it is sought
// like one: a norm of a matrix is written between double bars.
bool closesItself(Code c) { return c == '|' || c == 0x2016; }

bool candidateIn(const HMC_SEG_SYMBOL& s, Code c, int last) {
  for (int k = 0; k <= last && k < HMC_SEG_CANDIDATES; ++k)
    if (s.codes[k] == c) return true;
  return false;
}

// Union boxes of the occupied cells of a layout.
struct CellBoxes {
  HMC_RECT box[kGrid][kGrid];
  bool used[kGrid][kGrid];
  int rowTop[kGrid], rowBottom[kGrid];

  CellBoxes(const HMC_MATRIX_LAYOUT& layout, const HMC_RECT* boxes, const int16_t* members, int memberCount) {
    std::memset(used, 0, sizeof used);
    for (int r = 0; r < kGrid; ++r) rowTop[r] = 0x7FFF, rowBottom[r] = -0x8000;
    for (int e = 0; e < memberCount; ++e) {
      const int r = layout.rowOf[e], c = layout.columnOf[e];
      if (r < 0 || r >= kGrid || c < 0 || c >= kGrid) continue;
      const HMC_RECT& b = boxes[members[e]];
      if (!used[r][c]) {
        box[r][c] = b;
        used[r][c] = true;
      } else {
        hmcUnion(&box[r][c], b);
      }
      rowTop[r] = std::min<int>(rowTop[r], b.top);
      rowBottom[r] = std::max<int>(rowBottom[r], b.bottom);
    }
  }
};

int columnTest(const HMC_MATRIX_LAYOUT& layout, const CellBoxes& cells) {
  for (int c = 0; c < layout.columns; ++c) {
    if (!cells.used[0][c] || !cells.used[1][c]) continue;
    const HMC_RECT &a = cells.box[0][c], &b = cells.box[1][c];
    const int ov = overlapX(a, b);
    const int wMax = std::max(width(a), width(b)), wMin = std::min(width(a), width(b));
    const int hMax = std::max(height(a), height(b));
    if (2 * ov > wMax) return 0;
    if (3 * ov >= wMin && 4 * (b.top - a.bottom) > hMax) return 0;
  }
  return -1;
}

int twoMemberTest(const CellBoxes& cells) {
  if (cells.used[0][0] && cells.used[1][1]) {
    const HMC_RECT &a = cells.box[0][0], &b = cells.box[1][1];
    const int hA = height(a), hB = height(b), oy = overlapY(a, b), ox = overlapX(a, b);
    if (3 * oy >= -hA && 3 * hB < 2 * hA) return -1;  // a small symbol low at the right reads as a script
    if (4 * oy < -hA) return 0;
    if (hA > hB) return -1;
    return 4 * ox < -hA ? 0 : -1;
  }
  if (cells.used[0][1] && cells.used[1][0]) {
    const HMC_RECT &a = cells.box[0][1], &b = cells.box[1][0];
    const int hA = height(a), hB = height(b), wA = width(a), wB = width(b);
    const int oy = overlapY(a, b), ox = overlapX(a, b);
    if (2 * oy >= -hB && ox >= -wB && hB > hA) return -1;
    if (4 * oy >= -hB && 2 * ox >= -wB) return -1;
    if (3 * wA >= 2 * wB || 3 * hA >= 2 * hB || oy < -hB) return 0;
    return 2 * ox < -wB ? 0 : -1;
  }
  return 0;
}

// The shape of a layout: 1 full (or one row, or one column), 2 upper triangle, 3 lower triangle,
// 4 diagonal, 5 anti-diagonal, -1 none, -2 beyond the grid.
int shapeOf(const HMC_MATRIX_LAYOUT& layout, int memberCount) {
  const int rows = layout.rows, columns = layout.columns;
  if (rows > kGrid || columns > kGrid) return -2;
  if (rows <= 1 || columns <= 1) return 1;
  bool occupied[kGrid][kGrid] = {};
  for (int e = 0; e < memberCount; ++e) {
    const int r = layout.rowOf[e], c = layout.columnOf[e];
    if (r >= 0 && r < rows && c >= 0 && c < columns) occupied[r][c] = true;
  }
  auto rowIs = [&](int r, int from, int to) {
    for (int c = 0; c < columns; ++c)
      if (occupied[r][c] != (c >= from && c <= to)) return false;
    return true;
  };
  auto all = [&](auto rowTest) {
    for (int r = 0; r < rows; ++r)
      if (!rowTest(r)) return false;
    return true;
  };
  if (all([&](int r) { return rowIs(r, 0, columns - 1); })) return 1;
  if (rows != columns) return -1;
  if (all([&](int r) { return rowIs(r, r, columns - 1); })) return 2;
  if (all([&](int r) { return rowIs(r, 0, r); })) return 3;
  if (all([&](int r) { return rowIs(r, r, r); })) return 4;
  if (all([&](int r) { return rowIs(r, columns - 1 - r, columns - 1 - r); })) return 5;
  return -1;
}

// How far a single-stroke fence bows out to one side of the chord from its first to its last
// point, in working units: side -1 measures the bow to the left (an opening parenthesis), +1 to the
// right (a closing one). 0 for a fence of several strokes or a stroke that does not run down.
int bowOut(const HMC_INK_CONTEXT* ink, const HMC_SEG_SYMBOL& s, int side) {
  if (ink == nullptr || ink->points == nullptr || s.firstStroke < 0 || s.firstStroke != s.lastStroke) return 0;
  const HMC_STROKE& st = ink->strokes[s.firstStroke];
  const int dy = st.lastY - st.firstY;
  if (3 * std::abs(dy) < 2 * (st.bottom - st.top + 1)) return 0;
  int most = 0;
  for (int p = 0; p < st.pointCount && st.firstPoint + p < ink->pointCount; ++p) {
    const uint16_t* pt = ink->points + 2 * (st.firstPoint + p);
    if (pt[0] == HMC_INK_MARK) break;
    const double chordX = st.firstX + static_cast<double>(st.lastX - st.firstX) * (pt[1] - st.firstY) / dy;
    most = std::max(most, static_cast<int>(side * (pt[0] - chordX)));
  }
  return most;
}

struct FencePair {
  int open, close;  // sorted positions; close -1 for a brace left open
  int kind;         // the opening fence code
};

struct Detector {
  HMC_EXPR_TREE* tree;
  HMC_SEG_HYPOTHESIS* hyp;
  const HMC_INK_CONTEXT* ink;
  int n = 0;
  int cw = 1, ch = 1, typical = 0;
  HMC_RECT box[HMC_MAX_SYMBOLS];     // working copy of the saved boxes, by symbol
  int16_t order[HMC_MAX_SYMBOLS];     // symbols sorted by left edge
  HMC_RECT sortedBox[HMC_MAX_SYMBOLS];
  HMC_MATRIX_LAYOUT layouts[kLayouts];
  HMC_MATRIX_CELL grid[kGrid * kGrid];

  HMC_SEG_SYMBOL& sym(int i) { return hyp->symbols[i]; }
  Code code(int i) { return sym(i).codes[0]; }
  int rel(int a, int b) { return tree->relation[a][b]; }
  // Puts a fence code first in symbol i's candidates and in the tree's code of the symbol, which
  // the tree was given before detection: the role pass, the tree and the writer read that one.
  void forceFence(Code c, int i) {
    hmcMoveToFront(c, &sym(i));
    tree->codes[i] = sym(i).codes[0];
  }

  Code barsOrParentheses(int open, int close);
  void typicalHeight();
  void ellipses();
  void sortByLeft();
  int findPairs(FencePair* pairs);
  bool braceFurtherDown(const HMC_SEG_SYMBOL& s, int h) const;
  bool keepPair(const FencePair& p, int16_t* members, int* memberCount);
  void elements(const int16_t* members, int count, int fenceHeight, int8_t* element);
  int layoutsFor(const FencePair& p, const int16_t* members, int count, const int8_t* element);
  static bool caseRowsAsWritten(const int* formed);
  int caseMarksJoinTheirRow(int elements, const HMC_RECT* boxes, int* row, int rows) const;
  void score(HMC_MATRIX_LAYOUT& layout, const int16_t* members, int count);
  int run();
};

// Two tall bars around rows and columns that bow outwards, where the classifier lists the
// parenthesis for at least one of them, are the parentheses of a matrix: a written bar stays near
// its chord, a parenthesis bulges away from what it encloses. The bow is taken over the two fences
// together, and each must bow its own way, so a determinant's slightly curved bars stay bars.
Code Detector::barsOrParentheses(int open, int close) {
  const HMC_SEG_SYMBOL &a = sym(open), &b = sym(close);
  if (!candidateIn(a, '(', a.candidateCount - 1) && !candidateIn(b, ')', b.candidateCount - 1)) return '|';
  const int left = bowOut(ink, a, -1), right = bowOut(ink, b, 1);
  const int heights = height(box[open]) + height(box[close]);
  return left > 0 && right > 0 && kBowParts * (left + right) >= heights ? '(' : '|';
}

void Detector::typicalHeight() {
  typical = 0;
  for (int i = 0; i < n; ++i) {
    const Code c = code(i);
    if (!(hmcIsDigit(c) || isLetter(c) || c >= 0x4E00)) continue;
    if ((c == '1' || c == 'l') && height(box[i]) > 2 * ch) continue;
    if (sym(i).codes[1] == '[' || sym(i).codes[1] == ']' || sym(i).codes[2] == '[' || sym(i).codes[2] == ']') continue;
    typical = std::max(typical, height(box[i]));
  }
}

void Detector::ellipses() {
  const int cut = cw / 8;
  for (int i = 0; i < n; ++i) {
    HMC_RECT& b = box[i];
    if (code(i) == 0x2026 && width(b) > cw) {
      b.left = static_cast<int16_t>(b.left + cut);
      b.right = static_cast<int16_t>(b.right - cut);
    } else if (code(i) == 0x22EE && height(b) > cw) {
      b.top = static_cast<int16_t>(b.top + cut);
      b.bottom = static_cast<int16_t>(b.bottom - cut);
    }
  }
}

void Detector::sortByLeft() {
  for (int i = 0; i < n; ++i) order[i] = static_cast<int16_t>(i);
  for (int pass = 0; pass + 1 < n; ++pass)
    for (int k = 0; k + 1 < n - pass; ++k)
      if (box[order[k]].left > box[order[k + 1]].left) std::swap(order[k], order[k + 1]);
  for (int k = 0; k < n; ++k) sortedBox[k] = box[order[k]];
}

// A brace drawn as a tall, almost straight stroke scores as a bar, a one, a prime or a letter, the
// brace further down its list. Taller than 2.5 ch and 3.5 cw, as a square bracket found only as a
// later candidate must be, a fence listing the brace anywhere may open a case list; whether its
// members form rows the layout and its check decide.
bool Detector::braceFurtherDown(const HMC_SEG_SYMBOL& s, int h) const {
  if (!(2 * h > 5 * ch && 2 * h > 7 * cw) || candidateIn(s, '{', 2) || !candidateIn(s, '{', s.candidateCount - 1)) return false;
  if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::braceFurtherDown)) return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(hmc_refine::AddedRule::braceFurtherDown);
  return true;
}

int Detector::findPairs(FencePair* pairs) {
  int count = 0;
  for (int o = 0; o < n; ++o) {
    const HMC_SEG_SYMBOL& s = sym(order[o]);
    const HMC_RECT& b = sortedBox[o];
    const int h = height(b);
    if (!(2 * h > 3 * ch && h > 2 * cw)) continue;
    FencePair pair{o, -1, 0};
    if (candidateIn(s, '[', 2) && h > 2 * typical &&
        (s.codes[0] == '[' || (2 * h > 5 * ch && 2 * h > 7 * cw))) {
      for (int c = o + 3; c < n; ++c) {
        const HMC_RECT& e = sortedBox[c];
        const int he = height(e);
        const HMC_SEG_SYMBOL& t = sym(order[c]);
        const bool closing = t.codes[0] == ']' || ((t.codes[1] == ']' || t.codes[2] == ']') && he > 6 * ch);
        if (closing && 3 * he >= 2 * h && 2 * he <= 3 * h && 2 * overlapY(b, e) >= std::max(h, he)) {
          pair = {o, c, '['};
          break;
        }
        // A taller symbol that closes nothing ends the search.
        if (10 * he > 11 * h) break;
      }
      if (pair.kind == '[') {
        forceFence('[', order[pair.open]);
        forceFence(']', order[pair.close]);
      }
    }
    if (pair.kind == 0) {
      // A tall "(" or "|" is often also like a brace, and a brace like them: the fence read first
      // keeps its kind when its own closing fence follows; a brace among the first candidates is
      // tried otherwise, and only a brace may stay open as a case list.
      const Code top = s.codes[0];
      const Code own = top == '(' || top == '{' || closesItself(top) ? top : 0;
      const bool brace = candidateIn(s, '{', 2) || braceFurtherDown(s, h);
      if (own == 0 && !brace) continue;
      auto closeOf = [&](Code kind) {
        const Code want = kind == '{' ? '}' : kind == '(' ? ')' : kind;
        for (int c = o + 2; c < n; ++c) {
          const HMC_RECT& e = sortedBox[c];
          const Code tc = code(order[c]);
          const bool ends = tc == want || (kind == '{' && (tc == 0x21D2 || tc == 0x21D4));
          if (ends && 3 * height(e) >= 2 * h && overlapY(b, e) > 0) return c;
        }
        return -1;
      };
      if (own != 0 && own != '{') {
        const int c = closeOf(own);
        if (c >= 0) pair = {o, c, own};
      }
      if (pair.kind == '|') pair.kind = barsOrParentheses(order[o], order[pair.close]);
      if (pair.kind == 0 && brace) pair = {o, closeOf('{'), '{'};  // without a closing brace, a case list left open
      if (pair.kind == 0) continue;
      forceFence(pair.kind, order[o]);
      if (pair.close >= 0 && pair.kind != '{') forceFence(pair.kind == '(' ? ')' : pair.kind, order[pair.close]);
    }
    pairs[count++] = pair;
    if (pair.close < 0) break;
    o = pair.close;  // the next pair starts after this one
  }
  return count;
}

bool Detector::keepPair(const FencePair& p, int16_t* members, int* memberCount) {
  const int end = p.close < 0 ? n : p.close;
  int count = 0, tallest = 0, tall = -1;
  for (int k = p.open + 1; k < end; ++k) {
    members[count++] = static_cast<int16_t>(k);
    if (height(sortedBox[k]) > tallest) tallest = height(sortedBox[k]), tall = k;
  }
  *memberCount = count;
  if (count < 2) return false;
  const HMC_RECT& f = sortedBox[p.open];
  const int fh = height(f);
  if (2 * fh < 3 * tallest) return false;
  if (fh < 2 * tallest) {
    const HMC_RECT& t = sortedBox[tall];
    if (3 * (t.top - f.top) < fh || 3 * (f.bottom - t.bottom) < fh) return false;
  }
  return true;
}

// Members (sorted positions) that belong together get one element number; -1 for a member alone.
void Detector::elements(const int16_t* members, int count, int fh, int8_t* element) {
  if (count <= 0 || count > HMC_MAX_SYMBOLS) return;
  int8_t parent[HMC_MAX_SYMBOLS];
  for (int k = 0; k < count; ++k) parent[k] = static_cast<int8_t>(k), element[k] = -1;
  auto find = [&](int k) {
    while (parent[k] != k) k = parent[k];
    return k;
  };
  bool joined[HMC_MAX_SYMBOLS] = {};
  auto join = [&](int a, int b) {
    parent[find(a)] = static_cast<int8_t>(find(b));
    joined[a] = joined[b] = true;
  };
  // Whether members lie stacked close above and below member a; a big operator takes them at once.
  auto stacked = [&](int a, bool big, bool* above, bool* below) {
    const int sa = order[members[a]];
    const HMC_RECT& ba = sortedBox[members[a]];
    *above = *below = false;
    for (int b = 0; b < count; ++b) {
      if (b == a) continue;
      const int sb = order[members[b]];
      const HMC_RECT& bb = sortedBox[members[b]];
      const int r = rel(sa, sb);
      if (r != HMC_REL_ABOVE && r != HMC_REL_BELOW) continue;
      const int gap = r == HMC_REL_ABOVE ? ba.top - bb.bottom : bb.top - ba.bottom;
      const int ov = overlapX(ba, bb), w = width(bb);
      // A part of a fraction or a limit also sits closer to the bar than its own height.
      const bool close = gap < height(bb) &&
                         ((4 * gap < fh && 3 * ov >= 2 * w) || (5 * gap < 2 * fh && 4 * ov >= 3 * w) ||
                          (big && 3 * gap < 2 * fh && 4 * ov >= 3 * w));
      if (!close) continue;
      if (r == HMC_REL_ABOVE) *above = true;
      else *below = true;
      if (big) join(a, b);
    }
  };
  for (int a = 0; a < count; ++a) {
    const int sa = order[members[a]];
    const HMC_RECT& ba = sortedBox[members[a]];
    const Code ca = code(sa);
    const bool bar = ca == '-', big = isSumProductOrIntegral(ca);
    // A fraction bar read as an arrow, an arc or the like keeps the bar among its first candidates;
    // with members close above and below it, it is the bar of a fraction.
    const bool barLike = !bar && !big && (sym(sa).codes[1] == '-' || sym(sa).codes[2] == '-');
    bool above = false, below = false;
    if (bar || big || barLike) stacked(a, big, &above, &below);
    const bool fraction = barLike && above && below;
    if (bar || big || fraction) {
      if ((bar || fraction) && above && below)
        for (int b = 0; b < count; ++b) {
          const int sb = order[members[b]];
          const int r = rel(sa, sb);
          const HMC_RECT& bb = sortedBox[members[b]];
          const int gap = r == HMC_REL_ABOVE ? ba.top - bb.bottom : bb.top - ba.bottom;
          if (b != a && (r == HMC_REL_ABOVE || r == HMC_REL_BELOW) && 3 * overlapX(ba, bb) >= 2 * width(bb) &&
              gap < height(bb) && 5 * gap < 2 * fh)
            join(a, b);
        }
      if (bar && !(above && below))
        for (int b = a + 1; b < count; ++b) {
          const int sb = order[members[b]];
          if (rel(sa, sb) == HMC_REL_RIGHT && overlapY(ba, sortedBox[members[b]]) > 0) {
            join(a, b);
            break;
          }
        }
    } else if (ca == 0x2190 || ca == 0x2192 || ca == 0x2312) {
      // The one member it is written over: the nearest below it, under it and closer than its own
      // height. A "-" read as an arrow would otherwise take the whole column below into one element.
      int under = -1, nearest = 0;
      for (int b = 0; b < count; ++b) {
        const HMC_RECT& bb = sortedBox[members[b]];
        const int gap = bb.top - ba.bottom;
        if (b == a || rel(sa, order[members[b]]) != HMC_REL_BELOW || overlapX(ba, bb) <= 0 || gap >= height(bb)) continue;
        if (under < 0 || gap < nearest) under = b, nearest = gap;
      }
      if (under >= 0) join(a, under);
    } else if (isLetter(ca)) {
      // Only a script that hangs at the letter: smaller, next to it and reaching above its bottom.
      for (int b = 0; b < count; ++b) {
        const HMC_RECT& bb = sortedBox[members[b]];
        if (b != a && rel(sa, order[members[b]]) == HMC_REL_SUB && height(bb) < height(ba) && bb.top < ba.bottom &&
            bb.left - ba.right < width(ba))
          join(a, b);
      }
      if (a + 1 < count && code(order[members[a + 1]]) == ',') join(a, a + 1);
    }
  }
  int8_t number[HMC_MAX_SYMBOLS];
  std::fill(number, number + count, -1);
  int next = 0;
  for (int k = 0; k < count; ++k) {
    if (!joined[k]) continue;
    const int root = find(k);
    if (number[root] < 0) number[root] = static_cast<int8_t>(next++);
    element[k] = number[root];
  }
}

void Detector::score(HMC_MATRIX_LAYOUT& layout, const int16_t* members, int count) {
  int16_t list[HMC_MAX_SYMBOLS];
  for (int k = 0; k < count; ++k) list[k] = order[members[k]];
  int16_t identity[HMC_MAX_SYMBOLS];
  for (int k = 0; k < HMC_MAX_SYMBOLS; ++k) identity[k] = static_cast<int16_t>(k);
  hmcFillMatrixCells(&layout, count, tree->relation, box, grid, list, identity);
  double sumW = 0, sumH = 0;
  int cells = 0;
  for (int r = 0; r < layout.rows && r < kGrid; ++r)
    for (int c = 0; c < layout.columns && c < kGrid; ++c) {
      const HMC_MATRIX_CELL& g = grid[20 * r + c];
      if (g.count == 0) continue;
      sumW += g.right - g.left + 1;
      sumH += g.bottom - g.top + 1;
      ++cells;
    }
  if (cells == 0) return;
  const double meanW = sumW / cells, meanH = sumH / cells;
  double devW = 0, devH = 0, gapX = 0, gapY = 0;
  int gapsX = 0, gapsY = 0;
  int lastBottom = 0;
  for (int r = 0; r < layout.rows && r < kGrid; ++r) {
    int prevRight = 0, top = 0x7FFF, bottom = -0x8000;
    bool prev = false;
    for (int c = 0; c < layout.columns && c < kGrid; ++c) {
      const HMC_MATRIX_CELL& g = grid[20 * r + c];
      if (g.count == 0) continue;
      devW += std::abs(g.right - g.left + 1 - meanW);
      devH += std::abs(g.bottom - g.top + 1 - meanH);
      if (prev && g.left - prevRight >= 0) gapX += g.left - prevRight, ++gapsX;
      prevRight = g.right;
      prev = true;
      top = std::min<int>(top, g.top);
      bottom = std::max<int>(bottom, g.bottom);
    }
    if (r > 0 && top - lastBottom >= 0) gapY += top - lastBottom, ++gapsY;
    if (bottom >= top) lastBottom = bottom;
  }
  devW /= cells;
  devH /= cells;
  if (layout.rows == 1) devH = 1.3 * devW;
  if (layout.columns == 1) devW = 1.3 * devH;
  const double meanGapX = gapsX > 0 ? gapX / gapsX : 0, meanGapY = gapsY > 0 ? gapY / gapsY : 0;
  const double ratio = meanGapX == 0 || meanGapY == 0 ? 1.3 : std::min(meanGapX / meanGapY, 3.0);
  layout.score = static_cast<int32_t>(layout.score - 1.2 * (devW + devH) + 10 * ratio);
  layout.score = static_cast<int32_t>(layout.score + 0.05 * meanGapY);
}

int Detector::layoutsFor(const FencePair& p, const int16_t* members, int count, const int8_t* element) {
  const HMC_RECT& f = sortedBox[p.open];
  const int fh = height(f);
  // Element boxes, stretched for the row clustering.
  struct Element {
    HMC_RECT box;
    int row, column;
  } el[HMC_MAX_SYMBOLS];
  int of[HMC_MAX_SYMBOLS], elements = 0, tallest = 0;
  for (int k = 0; k < count; ++k) {
    const HMC_RECT& b = sortedBox[members[k]];
    tallest = std::max(tallest, height(b));
    int e = -1;
    if (element[k] >= 0)
      for (int q = 0; q < k; ++q)
        if (element[q] == element[k]) e = of[q];
    if (e < 0) {
      e = elements++;
      el[e].box = b;
      if (element[k] < 0 && code(order[members[k]]) == '-') el[e].box.right = static_cast<int16_t>(b.right + width(b) / 4);
    } else {
      hmcUnion(&el[e].box, b);
    }
    of[k] = e;
  }
  HMC_RECT stretched[HMC_MAX_SYMBOLS];
  int byTop[HMC_MAX_SYMBOLS];
  for (int e = 0; e < elements; ++e) {
    stretched[e] = el[e].box;
    const int h = height(el[e].box);
    if (4 * h < fh) {
      const int add = (fh - 4 * h) / 3;
      stretched[e].top = static_cast<int16_t>(stretched[e].top - add);
      stretched[e].bottom = static_cast<int16_t>(stretched[e].bottom + add);
    }
    byTop[e] = e;
  }
  // The second formation works on the elements as written: stretched small elements (an operator,
  // a dot) reach into the neighbouring rows of a tall fence and would merge them again.
  auto formRows = [&](bool strict) {
    std::stable_sort(byTop, byTop + elements, [&](int a, int b) {
      return (strict ? el[a].box : stretched[a]).top < (strict ? el[b].box : stretched[b]).top;
    });
    int rows = 0, running = -0x8000;
    for (int q = 0; q < elements; ++q) {
      const HMC_RECT& b = strict ? el[byTop[q]].box : stretched[byTop[q]];
      const bool fresh = q == 0 || (strict ? b.top >= running : b.top > running + fh / 128);
      if (fresh) ++rows;
      el[byTop[q]].row = rows - 1;
      running = std::max<int>(running, b.bottom);
    }
    return rows;
  };
  int count_ = 0;
  HMC_MATRIX_LAYOUT& zero = layouts[count_++];
  zero.rows = zero.columns = 1;
  zero.score = 0;
  for (int k = 0; k < count; ++k) zero.rowOf[k] = zero.columnOf[k] = 0;
  const bool brace = p.kind == '{';
  int byLeft[HMC_MAX_SYMBOLS];
  for (int e = 0; e < elements; ++e) byLeft[e] = e;
  std::stable_sort(byLeft, byLeft + elements, [&](int a, int b) { return el[a].box.left < el[b].box.left; });
  const int gap = std::max(typical, ch) / 2;
  // Columns from the horizontal projection of all elements.
  int projected[HMC_MAX_SYMBOLS], columnsProjected = 0, right = -0x8000;
  for (int q = 0; q < elements; ++q) {
    const HMC_RECT& b = el[byLeft[q]].box;
    if (q == 0 || b.left > right + gap) ++columnsProjected;
    projected[byLeft[q]] = columnsProjected - 1;
    right = q == 0 ? b.right : std::max<int>(right, b.right);
  }
  auto propose = [&](int rows, const int* columnOf, int columns) {
    HMC_MATRIX_LAYOUT& l = layouts[count_++];
    l.rows = static_cast<int16_t>(rows);
    l.columns = static_cast<int16_t>(columns);
    // The starting score is the fence height: the deviations of step 7 are in the same units, so a
    // layout loses against the single cell only when its cells differ by more than the fence is high.
    l.score = fh;
    for (int k = 0; k < count; ++k) {
      l.rowOf[k] = static_cast<int8_t>(el[of[k]].row);
      l.columnOf[k] = static_cast<int8_t>(columnOf[of[k]]);
    }
    if (l.rows <= kGrid && l.columns <= kGrid) score(l, members, count);
    else l.score = -0x40000000;
  };
  // Rows as step 6 forms them, and, when they differ, rows from the elements as written (tall
  // fences stretch small elements across the row gaps).
  int formed[2] = {0, 0};
  int rowOf[2][HMC_MAX_SYMBOLS];
  // The rows as written; a case list's marks then join the row they are written in.
  auto rowsAsWritten = [&] {
    const int rows = formRows(true);
    if (!brace) return rows;
    HMC_RECT written[HMC_MAX_SYMBOLS];
    int row[HMC_MAX_SYMBOLS];
    for (int e = 0; e < elements; ++e) written[e] = el[e].box, row[e] = el[e].row;
    const int joined = caseMarksJoinTheirRow(elements, written, row, rows);
    for (int e = 0; e < elements; ++e) el[e].row = row[e];
    return joined;
  };
  // A decimal point written a little below its digits starts a row of its own where rows are
  // formed from the elements as written: a point alone in its row, far smaller than members of the
  // row above on both sides of it and nearer that row's foot than the next row's top, is that
  // row's. It is known by its size and place alone: the classifier often reads a tapped point as a
  // comma, a tick or a prime, and no mark that small stands as a row of its own.
  auto pointsJoinTheirRow = [&](int rows) {
    if (!hmc_refine::addedRuleOn(hmc_refine::AddedRule::decimalPointsInTheirRow)) return rows;
    const hmc_refine::ActWatch watch([&] {
      std::vector<unsigned char> rowsNow(static_cast<size_t>(elements));
      for (int e = 0; e < elements; ++e) rowsNow[static_cast<size_t>(e)] = static_cast<unsigned char>(el[e].row);
      return rowsNow;
    });
    for (int r = rows - 1; r >= 1; --r) {
      int point = -1, inRow = 0;
      for (int e = 0; e < elements; ++e)
        if (el[e].row == r) ++inRow, point = e;
      if (inRow != 1) continue;
      int pointMembers = 0;
      for (int k = 0; k < count; ++k)
        if (of[k] == point) ++pointMembers;
      if (pointMembers != 1) continue;
      const HMC_RECT& pb = el[point].box;
      bool left = false, right = false;
      int above = -0x8000, below = 0x7FFF;
      for (int e = 0; e < elements; ++e) {
        const HMC_RECT& b = el[e].box;
        if (el[e].row == r + 1) below = std::min<int>(below, b.top);
        if (el[e].row != r - 1) continue;
        above = std::max<int>(above, b.bottom);
        if (3 * height(pb) >= height(b) || 2 * width(pb) >= width(b)) continue;  // far smaller than its digits
        if (b.right <= pb.left && pb.left - b.right < width(b)) left = true;
        if (b.left >= pb.right && b.left - pb.right < width(b)) right = true;
      }
      if (!left || !right || pb.top - above >= below - pb.bottom) continue;
      for (int e = 0; e < elements; ++e)
        if (el[e].row >= r) --el[e].row;
      --rows;
    }
    watch.after(hmc_refine::AddedRule::decimalPointsInTheirRow);
    return rows;
  };
  formed[0] = formRows(false);
  if (formed[0] == 1 && fh > 3 * ch && fh > 3 * tallest) formed[0] = rowsAsWritten();
  formed[0] = pointsJoinTheirRow(formed[0]);
  for (int e = 0; e < elements; ++e) rowOf[0][e] = el[e].row;
  formed[1] = pointsJoinTheirRow(rowsAsWritten());
  for (int e = 0; e < elements; ++e) rowOf[1][e] = el[e].row;
  bool same = formed[1] == formed[0];
  for (int e = 0; e < elements && same; ++e) same = el[e].row == rowOf[0][e];
  const int first = !same && brace && caseRowsAsWritten(formed) ? 1 : 0;
  for (int set = first; set < (same ? 1 : 2); ++set) {
    const int rows = formed[set];
    for (int e = 0; e < elements; ++e) el[e].row = rowOf[set][e];
    if (brace) {
      int zeros[HMC_MAX_SYMBOLS] = {};
      propose(rows, zeros, 1);
      continue;
    }
    propose(rows, projected, columnsProjected);
    // Columns by order within each row, when the projection merged columns that rows keep apart.
    int inRow[HMC_MAX_SYMBOLS], columnsInRow = 0;
    for (int r = 0; r < rows; ++r) {
      int column = -1, rowRight = -0x8000;
      for (int q = 0; q < elements; ++q) {
        const int e = byLeft[q];
        if (el[e].row != r) continue;
        if (column < 0 || el[e].box.left > rowRight + gap) ++column;
        inRow[e] = column;
        rowRight = std::max<int>(rowRight, el[e].box.right);
      }
      columnsInRow = std::max(columnsInRow, column + 1);
    }
    if (columnsInRow > columnsProjected) propose(rows, inRow, columnsInRow);
  }
  // Best first; a swap exchanges whole records.
  for (int i = 0; i < count_; ++i) {
    int best = i;
    for (int j = i + 1; j < count_; ++j)
      if (layouts[j].score > layouts[best].score) best = j;
    if (best != i) std::swap(layouts[i], layouts[best]);
  }
  return count_;
}

// A case list is a column of whole rows, each a value and its condition, so its operators, dots and
// bars stretched to the brace's height reach into the next row and close the gap between the rows;
// its single cell always scores best, as no width or height can deviate within it. When stretching
// leaves one row where the rows as written are several, the brace lists the rows as written.
bool Detector::caseRowsAsWritten(const int* formed) {
  using hmc_refine::AddedRule;
  if (!hmc_refine::addedRuleOn(AddedRule::caseRowsAsWritten) || formed[0] != 1 || formed[1] < 2) return false;
  if (hmc_refine::countingActs()) hmc_refine::countAct(AddedRule::caseRowsAsWritten);
  return true;
}

// Rows as written start wherever an element's top is not above the bottom of those before it, so a
// prime written over the start of a row, or a decimal point hanging just below its digits, makes a
// row of its own. In a case list every row is a value and its condition written at full size; a row
// made only of marks less than half the typical height, lying closer than a quarter of that height
// to the nearer of its neighbouring rows, belongs to that row. Returns the number of rows left and
// numbers them again in order.
int Detector::caseMarksJoinTheirRow(int elements, const HMC_RECT* boxes, int* row, int rows) const {
  using hmc_refine::AddedRule;
  if (!hmc_refine::addedRuleOn(AddedRule::caseMarksJoinTheirRow) || rows < 2 || rows > HMC_MAX_SYMBOLS) return rows;
  int top[HMC_MAX_SYMBOLS], bottom[HMC_MAX_SYMBOLS], into[HMC_MAX_SYMBOLS];
  bool marks[HMC_MAX_SYMBOLS];
  for (int r = 0; r < rows; ++r) top[r] = 0x7FFF, bottom[r] = -0x8000, marks[r] = true, into[r] = r;
  for (int e = 0; e < elements; ++e) {
    const int r = row[e];
    top[r] = std::min<int>(top[r], boxes[e].top);
    bottom[r] = std::max<int>(bottom[r], boxes[e].bottom);
    marks[r] = marks[r] && 2 * height(boxes[e]) < typical;
  }
  bool joined = false;
  for (int r = 0; r < rows; ++r) {
    if (!marks[r]) continue;
    const int above = r > 0 ? top[r] - bottom[r - 1] : 0x7FFFFFFF;
    const int below = r + 1 < rows ? top[r + 1] - bottom[r] : 0x7FFFFFFF;
    const int nearer = above <= below ? r - 1 : r + 1;
    if (marks[nearer] || 4 * std::min(above, below) >= typical) continue;
    into[r] = nearer;
    joined = true;
  }
  if (!joined) return rows;
  if (hmc_refine::countingActs()) hmc_refine::countAct(AddedRule::caseMarksJoinTheirRow);
  int number[HMC_MAX_SYMBOLS], count = 0;
  for (int r = 0; r < rows; ++r)
    if (into[r] == r) number[r] = count++;
  for (int e = 0; e < elements; ++e) row[e] = number[into[row[e]]];
  return count;
}

int Detector::run() {
  FencePair pairs[HMC_MAX_SYMBOLS];
  typicalHeight();
  ellipses();
  sortByLeft();
  const int found = findPairs(pairs);
  int kept = 0;
  int16_t members[HMC_MAX_SYMBOLS];
  int memberCount = 0;
  FencePair keptPairs[HMC_MAX_SYMBOLS];
  for (int p = 0; p < found; ++p)
    if (keepPair(pairs[p], members, &memberCount)) keptPairs[kept++] = pairs[p];
  int matrices = 0;
  for (int p = 0; p < kept; ++p) {
    const FencePair& pair = keptPairs[p];
    keepPair(pair, members, &memberCount);
    const int fh = height(sortedBox[pair.open]);
    int8_t element[HMC_MAX_SYMBOLS];
    elements(members, memberCount, fh, element);
    const int count = layoutsFor(pair, members, memberCount, element);
    int mode = 1, chosen = 0;
    if (pair.kind != '{') {
      mode = -1;
      for (int l = 0; l < count; ++l) {
        const int m = shapeOf(layouts[l], memberCount);
        if (m == -2) mode = -2;
        if (m > 0) {
          mode = m;
          chosen = l;
          break;
        }
      }
      if (mode < 0) continue;
    }
    const HMC_MATRIX_LAYOUT& layout = layouts[chosen];
    if (memberCount == 2 && mode == 5 && kept == 1) break;
    if (layout.rows == 1 && layout.columns == 1) continue;
    int16_t symbolsOf[HMC_MAX_SYMBOLS];
    for (int k = 0; k < memberCount; ++k) symbolsOf[k] = order[members[k]];
    bool matrix = layout.rows >= 2;
    if (matrix && layout.rows < 4 && !(layout.rows == 3 && mode == 1))
      matrix = hmcCheckMatrixLayout(&layout, box, symbolsOf, memberCount, mode) == 0;
    if (!matrix) continue;
    // Only a pair that counts as a matrix keeps its marks: a marked pair would be written as one.
    const int id = matrices++;
    for (int end : {pair.open, pair.close}) {
      if (end < 0) continue;
      HMC_SEG_SYMBOL& s = sym(order[end]);
      s.matrixId = static_cast<int16_t>(id);
      s.matrixRow = s.matrixColumn = -1;
    }
    for (int k = 0; k < memberCount; ++k) {
      HMC_SEG_SYMBOL& s = sym(symbolsOf[k]);
      s.matrixId = static_cast<int16_t>(id);
      s.matrixRow = layout.rowOf[k];
      s.matrixColumn = layout.columnOf[k];
    }
  }
  if (matrices == 0)
    for (int i = 0; i < n; ++i) sym(i).matrixId = sym(i).matrixRow = sym(i).matrixColumn = -1;
  return matrices;
}

}  // namespace

extern "C" {

void hmcMoveToFront(HMC_SYMBOL_CODE code, HMC_SEG_SYMBOL* symbol) {
  const int count = std::min<int>(symbol->candidateCount, HMC_SEG_CANDIDATES);
  int at = -1;
  for (int k = 0; k < count && at < 0; ++k)
    if (symbol->codes[k] == code) at = k;
  const int last = at >= 0 ? at : count - 1;  // the entry that gives way
  for (int k = last; k > 0; --k) symbol->codes[k] = symbol->codes[k - 1];
  symbol->codes[0] = code;
}

int hmcCheckMatrixLayout(const HMC_MATRIX_LAYOUT* layout, const HMC_RECT* boxes, const int16_t* members,
                         int memberCount, int mode) {
  if (layout->rows > kGrid || layout->columns > kGrid) return -1;
  const CellBoxes cells(*layout, boxes, members, memberCount);
  for (int k = 0; k + 1 < layout->columns; ++k)
    for (int r = 0; r + 1 < layout->rows; ++r) {
      if (!cells.used[r + 1][k] || !cells.used[r][k + 1]) continue;
      const HMC_RECT& upper = cells.box[r][k + 1];
      if (cells.box[r + 1][k].top < upper.bottom - (height(upper) >> 2)) return -1;
    }
  if (layout->rows != 2) return 0;
  if (cells.rowTop[1] <= cells.rowBottom[0]) return mode == 1 && layout->columns >= 2 ? columnTest(*layout, cells) : -1;
  if (mode == 4 || mode == 5) return memberCount > 2 ? 0 : twoMemberTest(cells);
  return columnTest(*layout, cells);
}

int hmcDetectMatrices(HMC_EXPR_TREE* tree, HMC_SEG_HYPOTHESIS* hypothesis, const HMC_ANALYSIS_WORK* work,
                      const HMC_INK_CONTEXT* ink) {
  if (hypothesis->symbolCount < 1 || hypothesis->symbols[0].matrixId != 0) return 0;
  hypothesis->symbols[0].matrixId = -1;
  const int n = std::min<int>(hypothesis->symbolCount, HMC_MAX_SYMBOLS);
  if (n < 3) return 0;
  static thread_local Detector d;
  d.tree = tree;
  d.hyp = hypothesis;
  d.ink = ink;
  d.n = n;
  d.cw = std::max<int>(ink->charWidth, 1);
  d.ch = std::max<int>(ink->charHeight, 1);
  std::memcpy(d.box, work->savedBoxes, sizeof(HMC_RECT) * static_cast<size_t>(n));
  return d.run();
}

}  // extern "C"
