// Matrix refinement: cell rules for matrix elements, tree refinement per cell, and a final tree
// refinement over the whole tree with the fences shielded.
#include <algorithm>
#include <cstring>

#include "math/analysis/hmc_matrix.h"
#include "hmc_refine.h"
#include "math/core/hmc_vocabulary.h"

namespace {

using Code = HMC_SYMBOL_CODE;
constexpr int kGrid = HMC_MATRIX_GRID;
constexpr Code kVerticalEllipsis = 0x22EE, kEllipsis = 0x2026, kDiagonalEllipsis = 0x22F1;

using hmc_vocab::isDigit;
using hmc_vocab::isLetter;
bool isSmallLatin(Code c) { return c >= 'a' && c <= 'z'; }
// Codes accepted as a matrix index: digits, the letters i to n, and U+03B7. Index repair tests the
// first and second candidates against this set.
bool indexLike(Code c) { return isDigit(c) || c == 0x3B7 || (c >= 'i' && c <= 'n'); }
bool isFenceCode(Code c) { return c == '(' || c == '[' || c == '{' || c == '|'; }

// Symbols of one matrix cell in ascending symbol order. They are stored as int8_t, so a symbol
// index must not exceed 127. head is the symbol that starts the cell's main chain, -1 when none
// was found.
struct Cell {
  int8_t members[HMC_MATRIX_CELL_MEMBERS];
  int16_t count;
  int16_t head;
};

// Work state for one matrix at a time. collect fills the grid and findHeads must follow it,
// because the rules read cell.head and indexStyle. Candidate changes touch only the symbols, so
// setCode has to copy the new top into the tree node.
struct MatrixRefiner {
  HMC_TREE_NODE* nodes;
  HMC_SEG_HYPOTHESIS* hyp;
  const HMC_RECT* boxes;
  const HMC_INK_CONTEXT* ink;
  Cell grid[kGrid][kGrid];
  int rows = 0, columns = 0;
  // 0 until an index is seen, 1 after a two-symbol cell such as a_1, 2 after a three-symbol cell
  // such as a_{12}. It never falls within a call, so the style found in one matrix also steers the
  // later ones.
  int indexStyle = 0;  // lives for the whole call

  HMC_SEG_SYMBOL& sym(int i) { return hyp->symbols[i]; }
  Code top(int i) { return sym(i).codes[0]; }
  void swap01(int i) { std::swap(sym(i).codes[0], sym(i).codes[1]); }
  void setCode(int i) { nodes[i].code = static_cast<int16_t>(top(i)); }
  // Cell (j, k) counted from 1; null outside the matrix or when empty.
  const Cell* filled(int j, int k) {
    if (j < 1 || j > rows || k < 1 || k > columns) return nullptr;
    const Cell& c = grid[j - 1][k - 1];
    return c.count > 0 ? &c : nullptr;
  }

  void collect(int x, int n);
  void findHeads();
  void singleRules(int j, int k, int s);
  void multiRules(int j, int k, Cell& cell);
  void indexRepair(int j, int k, Cell& cell, int chainHead);
  void digitCells();
};

void MatrixRefiner::collect(int x, int n) {
  for (auto& row : grid)
    for (Cell& c : row) c.count = 0, c.head = -1;
  rows = columns = 0;
  for (int i = 0; i < n; ++i) {
    const HMC_SEG_SYMBOL& s = sym(i);
    // Fence symbols carry the matrix id but a negative row or column, so they stay out of the
    // cells.
    if (s.matrixId != x || s.matrixRow < 0 || s.matrixColumn < 0) continue;
    // Elements outside the grid are not refined.
    if (s.matrixRow >= kGrid || s.matrixColumn >= kGrid) continue;
    rows = std::max(rows, s.matrixRow + 1);
    columns = std::max(columns, s.matrixColumn + 1);
    Cell& c = grid[s.matrixRow][s.matrixColumn];
    // Symbols beyond the cell's capacity are dropped, though they have already counted towards
    // rows and columns.
    if (c.count < HMC_MATRIX_CELL_MEMBERS) c.members[c.count++] = static_cast<int8_t>(i);
  }
}

// Finds each cell's head as the first member that no other member links to. All cells are scanned
// before any rule runs, so an index in the last cell already guides the repair of the first.
void MatrixRefiner::findHeads() {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      Cell& cell = grid[r][c];
      if (cell.count == 0) continue;
      if (cell.count == 1) {
        cell.head = cell.members[0];
        continue;
      }
      bool left[HMC_MATRIX_CELL_MEMBERS];
      std::fill(left, left + cell.count, true);
      for (int m = 0; m < cell.count; ++m) {
        const HMC_TREE_NODE& node = nodes[cell.members[m]];
        // Just one link per node is followed, next before upper before lower. An exponent on a
        // symbol that has a next therefore stays unmarked, and the base wins only by coming
        // earlier in the member order.
        const int child = node.next >= 0 ? node.next : node.upper >= 0 ? node.upper : node.lower;
        for (int q = 0; q < cell.count; ++q)
          if (child >= 0 && cell.members[q] == child) left[q] = false;
      }
      cell.head = -1;
      for (int q = 0; q < cell.count && cell.head < 0; ++q)
        if (left[q]) cell.head = cell.members[q];
      // When the links form a ring every member is marked; the head stays -1 and hmcRefineTree
      // then leaves the cell unchanged.
      if (cell.head < 0) continue;
      const int lower = nodes[cell.head].lower;
      if (indexStyle == 0 && cell.count == 2) indexStyle = lower >= 0 ? 1 : 0;
      if (indexStyle <= 1 && cell.count == 3 && lower >= 0 && nodes[lower].next >= 0) indexStyle = 2;
    }
}

// Rules for a cell with one symbol, which favour digits. Order matters, since each step reads the
// top left by the one before: O becomes 0 first, so the letter and digit swap no longer applies to
// it.
void MatrixRefiner::singleRules(int j, int k, int s) {
  HMC_SEG_SYMBOL& y = sym(s);
  if (top(s) == 'O' || top(s) == 'o') hmcPromoteCandidate('0', &y);
  if (isLetter(top(s)) && isDigit(y.codes[1])) swap01(s);
  const Code t = top(s);
  // A bar as second candidate outweighs even a digit on top: candidates 7, | end as 1, 7, |.
  if (t == '|' || y.codes[1] == '|' || t == ',' || t == 'l' || t == '/' || t == '\\') {
    hmcPromoteCandidate('1', &y);
  } else if (!isDigit(t)) {
    if (y.codes[1] == '1' || y.codes[2] == '1') hmcPromoteCandidate('1', &y);
    else if (t == 'g') hmcPromoteCandidate('9', &y);
  }
  if ((top(s) == 'S' || top(s) == 's') && (y.codes[1] == '5' || y.codes[2] == '5')) hmcPromoteCandidate('5', &y);
  const Code v = top(s);
  // Exactly three strokes, in an inner row with filled cells above and below, turn a look-alike
  // such as ":" or "!" into a vertical ellipsis.
  if (y.firstStroke >= 0 && y.lastStroke == y.firstStroke + 2 && j > 1 && j < rows && filled(j - 1, k) &&
      filled(j + 1, k) && (v == '!' || v == ':' || v == ';' || v == 0xF7 || v == 'i'))
    hmcPromoteCandidate(kVerticalEllipsis, &y);
  const Code w = top(s);
  if (!isLetter(w) && !isDigit(w) && w != kEllipsis && w != kVerticalEllipsis && w != kDiagonalEllipsis) {
    if (isLetter(y.codes[1]) || isDigit(y.codes[1])) {
      swap01(s);
    } else if (isLetter(y.codes[2]) || isDigit(y.codes[2])) {
      // Rotates the third candidate to the front and keeps the order of the other two: c0, c1, c2
      // becomes c2, c0, c1.
      const Code c0 = y.codes[0], c1 = y.codes[1];
      y.codes[0] = y.codes[2];
      y.codes[1] = c0;
      y.codes[2] = c1;
    } else if (y.firstStroke >= 0 && y.lastStroke <= y.firstStroke + 1 &&
               hmc_vocab::hasCandidate(y, '1', 1, HMC_SEG_CANDIDATES)) {
      // A 1 ranked second or third was taken above, so this concerns one listed deeper, and it
      // needs a digit beside it. Only the neighbour's first member is tested, so a cell holding -5
      // does not count.
      const Cell* around[4] = {filled(j - 1, k), filled(j, k - 1), filled(j + 1, k), filled(j, k + 1)};
      for (const Cell* c : around)
        if (c != nullptr && isDigit(top(c->members[0]))) {
          hmcPromoteCandidate('1', &y);
          break;
        }
    }
  }
  setCode(s);
}

// Walks one chain and moves symbols written on the line after a letter into its subscript.
// Position tests scale with the letter's height, and most relinks also need the cell's size to
// match indexStyle.
void MatrixRefiner::indexRepair(int j, int k, Cell& cell, int chainHead) {
  int v = chainHead;
  // The step limit ends the walk even if relinking has left a loop, and one branch below visits
  // the same node twice.
  for (int steps = 0; v >= 0 && steps < 4 * HMC_MAX_SYMBOLS; ++steps) {
    const Code lv = top(v);
    const HMC_RECT& bx = boxes[v];
    const int tv = bx.top, bv = bx.bottom, hv = bv - tv + 1;
    const int d = nodes[v].lower, w = nodes[v].next;
    const bool isHead = v == cell.head;
    // Callers have checked that the first or second candidate is index-like, so one swap is
    // enough.
    auto swapIfNotIndexLike = [&](int x) {
      if (!indexLike(top(x))) swap01(x);
      setCode(x);
    };
    if (isLetter(lv) && d >= 0) {
      bool changed = false;
      if (!isDigit(top(d))) {
        HMC_SEG_SYMBOL& sd = sym(d);
        if (!isLetter(sd.codes[0]) && (isDigit(sd.codes[1]) || isSmallLatin(sd.codes[1]))) {
          swap01(d);
          changed = true;
        } else if (sd.codes[0] == ',' && sd.codes[2] == '1') {
          std::swap(sd.codes[0], sd.codes[2]);
          changed = true;
        }
        setCode(d);
      }
      // A subscript corrected just now is not extended in the same visit; the walk moves on to the
      // next symbol.
      if (changed) {
        v = w;
        continue;
      }
      // For a letter from 0 to 39, hv is 40: the next symbol must start below 5 and end below 31,
      // so it may end slightly higher than the letter but not start level with it.
      if (w >= 0 && (indexLike(top(w)) || indexLike(sym(w).codes[1])) && boxes[w].top > tv + hv / 8 &&
          bv < boxes[w].bottom + hv / 5 && isHead && cell.count == 3 && indexStyle == 2) {
        // The symbol after a letter with a one-symbol subscript joins the subscript.
        swapIfNotIndexLike(w);
        nodes[v].next = -1;
        nodes[d].next = static_cast<int16_t>(w);
        return;
      }
      v = w;
      continue;
    }
    if (isLetter(lv) && w >= 0) {
      const int x = nodes[w].next;
      const Code s = top(w);
      // Two index-like symbols after a letter in a three-symbol cell, as in a12, become a_{12}
      // without any test of position or style. The second symbol stays linked through the first
      // one's next.
      if (cell.count == 3 && x >= 0 && (indexLike(s) || sym(w).codes[1] == '1') && indexLike(top(x))) {
        nodes[v].lower = static_cast<int16_t>(w);
        nodes[v].next = -1;
        v = w;
        continue;
      }
      // A comma starting more than a third of the letter's height below its top is read as the
      // index 1. The letter takes over the comma's next and is visited again, now as a letter with
      // a subscript.
      if (s == ',' && sym(w).codes[1] == '1' && boxes[w].top > tv + hv / 3) {
        swap01(w);
        nodes[w].code = '1';
        nodes[v].next = nodes[w].next;
        nodes[v].lower = static_cast<int16_t>(w);
        nodes[w].next = -1;
        continue;  // v again
      }
      if (!indexLike(s) && !indexLike(sym(w).codes[1])) {
        v = w;
        continue;
      }
      const int e = hv / 8;
      const bool below = boxes[w].top > tv + e;
      const bool reaches = bv >= boxes[w].bottom + e;
      // A digit that is the row or column number reads as an index even when it reaches the base line.
      const bool rowOrColumn = isDigit(s) && (s == '0' + j || s == '0' + k);
      // With hv 40, e is 5: a symbol ending 5 or more above the letter's bottom is refused as an
      // index, unless it is the digit of this row or column. In cell (2, 3) that exempts 2 and 3.
      const bool toLast = reaches && (!isDigit(s) || !rowOrColumn);
      if (below && !toLast && isHead && cell.count == 2 && indexStyle == 1) {
        swapIfNotIndexLike(w);
        nodes[v].lower = static_cast<int16_t>(w);
        nodes[v].next = -1;
        v = w;
        continue;
      }
      if (below && (bv < boxes[w].bottom + e || s == '0' + j) && isHead && cell.count == 3 && indexStyle == 2) {
        swapIfNotIndexLike(w);
        if (nodes[w].next >= 0) {
          nodes[v].lower = static_cast<int16_t>(w);
          // The whole pair moves down: the next link of w is kept, so both symbols form the
          // subscript.
          nodes[v].next = -1;
        } else if (nodes[w].lower >= 0) {
          nodes[v].lower = static_cast<int16_t>(w);
          nodes[v].next = -1;
          // Here the second index hangs below the first, as in a followed by i_j. It is lifted
          // onto the line of the first, which gives a_{ij}.
          nodes[w].next = nodes[w].lower;
          nodes[w].lower = -1;
        }
      }
      v = w;
      continue;
    }
    // Letters with a next symbol have left the loop body above, so this handles a leading sign or
    // digit. A dot at least twice as wide as high becomes a minus; a narrow symbol without scripts
    // before a digit becomes 1 if that is among its candidates.
    if (v == chainHead && !isLetter(lv)) {
      if (w < 0) return;
      HMC_SEG_SYMBOL& sv = sym(v);
      if (lv == '.' && bx.right - bx.left >= 2 * hv) {
        hmcPromoteCandidate('-', &sv);
        setCode(v);
      } else if (nodes[v].lower < 0 && nodes[v].upper < 0 && isDigit(top(w)) && 2 * (bx.right - bx.left + 1) < hv &&
                 !isDigit(lv) && hmc_vocab::hasCandidate(sym(v), '1', 1, HMC_SEG_CANDIDATES)) {
        hmcPromoteCandidate('1', &sv);
        setCode(v);
      }
    }
    v = w;
  }
}

// Rules for a cell with several symbols: the operand of a leading minus is settled first, then the
// cell's tree is refined, and index repair comes last, on the links that refinement left.
void MatrixRefiner::multiRules(int j, int k, Cell& cell) {
  if (cell.count == 2 && top(cell.members[0]) == '-') {
    const int t = cell.members[1];
    HMC_SEG_SYMBOL& y = sym(t);
    if (isLetter(y.codes[0]) && isDigit(y.codes[1])) {
      // After a minus a number is expected, so "-l" becomes "-1" and a letter with a digit in
      // second place gives way to it.
      swap01(t);
    } else if (y.codes[0] == ',' || y.codes[0] == 'l' || y.codes[0] == '/' || y.codes[0] == '\\' ||
               (!isDigit(y.codes[0]) && (y.codes[1] == '1' || y.codes[2] == '1'))) {
      hmcPromoteCandidate('1', &y);
    }
    setCode(t);
  }
  hmcRefineTree(nodes, cell.head, hyp, boxes, ink);
  int16_t heads[HMC_MATRIX_CELL_MEMBERS];
  int listed = 0;
  if (cell.head >= 0) heads[listed++] = cell.head;
  // Gathers the heads of the main chain and of all script chains breadth first, before any repair
  // relinks them. The limit of cell.count also keeps the list within its array.
  for (int q = 0; q < listed && listed < cell.count; ++q)
    for (int a = heads[q]; a >= 0 && listed < cell.count; a = nodes[a].next) {
      if (nodes[a].upper >= 0 && listed < cell.count) heads[listed++] = nodes[a].upper;
      if (nodes[a].lower >= 0 && listed < cell.count) heads[listed++] = nodes[a].lower;
    }
  for (int q = 0; q < listed; ++q) indexRepair(j, k, cell, heads[q]);
}

// When every cell but one holds a digit or a minus and a digit, the odd one takes its best-ranked
// digit candidate. In a matrix of 1, 2, 3 and b with 6 listed, b gives way to 6.
void MatrixRefiner::digitCells() {
  auto isDigitCell = [&](const Cell& c) {
    return (c.count == 1 && isDigit(top(c.members[0]))) ||
           (c.count == 2 && top(c.members[0]) == '-' && isDigit(top(c.members[1])));
  };
  // Empty cells count as odd too, so a single gap next to a non-digit cell already stops the rule.
  int others = 0;
  const Cell* odd = nullptr;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (!isDigitCell(grid[r][c])) {
        ++others;
        odd = &grid[r][c];
      }
  if (others != 1) return;
  int s = -1;
  if (odd->count == 1) s = odd->members[0];
  else if (odd->count == 2 && top(odd->members[0]) == '-') s = odd->members[1];
  if (s < 0 || isDigit(top(s))) return;
  HMC_SEG_SYMBOL& y = sym(s);
  for (int p = 1; p < y.candidateCount && p < HMC_SEG_CANDIDATES; ++p)
    if (isDigit(y.codes[p])) {
      const Code digit = y.codes[p];
      // Shifts the candidates above the digit down one rank, so none is lost.
      for (int q = p; q > 0; --q) y.codes[q] = y.codes[q - 1];
      y.codes[0] = digit;
      return;
    }
}

}  // namespace

extern "C" void hmcRefineMatrix(HMC_TREE_NODE* nodes, int16_t root, HMC_SEG_HYPOTHESIS* hypothesis,
                                const HMC_RECT* boxes, const HMC_INK_CONTEXT* ink) {
  // Without any matrix id the call falls back to plain tree refinement. Ids index the fence and
  // saved-link arrays, so they must stay below HMC_MAX_SYMBOLS.
  const int n = std::min<int>(hypothesis->symbolCount, HMC_MAX_SYMBOLS);
  int m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, hypothesis->symbols[i].matrixId + 1);
  if (n < 1 || m < 1) {
    hmcRefineTree(nodes, root, hypothesis, boxes, ink);
    return;
  }
  // One refiner per thread: the grid is too large for a small stack.
  static thread_local MatrixRefiner r;
  r.nodes = nodes;
  r.hyp = hypothesis;
  r.boxes = boxes;
  r.ink = ink;
  // The refiner outlives the call, so the style found in an earlier expression must be cleared
  // here.
  r.indexStyle = 0;
  int16_t fence[HMC_MAX_SYMBOLS];
  for (int x = 0; x < m; ++x) {
    fence[x] = -1;
    for (int i = 0; i < n; ++i) {
      const HMC_SEG_SYMBOL& s = hypothesis->symbols[i];
      // A bar matrix has two bars that qualify; the one the tree hangs the matrix on (the opening
      // one) stays, or refinement would read it as a lone bar and the matrix would not be written.
      if (s.matrixId == x && (s.matrixRow < 0 || s.matrixColumn < 0) && isFenceCode(s.codes[0]) &&
          !(fence[x] >= 0 && nodes[fence[x]].firstCell >= 0))
        fence[x] = static_cast<int16_t>(i);
    }
    r.collect(x, n);
    r.findHeads();
    // Cells are refined row by row, left to right, so a rule that looks at neighbours sees those
    // above and to the left already corrected, but those to the right and below as recognised.
    for (int j = 1; j <= r.rows; ++j)
      for (int k = 1; k <= r.columns; ++k) {
        Cell& cell = r.grid[j - 1][k - 1];
        if (cell.count == 0) continue;
        if (cell.head >= 0) {
          const int h = cell.head;
          HMC_SEG_SYMBOL& y = hypothesis->symbols[h];
          const Cell* sides[2] = {r.filled(j, k - 1), r.filled(j, k + 1)};
          auto sideHeadIs = [&](Code c) {
            for (const Cell* side : sides)
              if (side != nullptr && side->head >= 0 && r.top(side->head) == c) return true;
            return false;
          };
          // Alpha against a, and rho against p, is decided by the cell beside it: alpha turns into
          // a only when a is its second or third candidate and a left or right neighbour's head
          // reads a.
          if (y.codes[0] == 0x3B1 && (y.codes[1] == 'a' || y.codes[2] == 'a') && sideHeadIs('a'))
            hmcPromoteCandidate('a', &y);
          else if (y.codes[0] == 0x3C1 && (y.codes[1] == 'p' || y.codes[2] == 'p') && sideHeadIs('p'))
            hmcPromoteCandidate('p', &y);
        }
        if (cell.count == 1) r.singleRules(j, k, cell.members[0]);
        else r.multiRules(j, k, cell);
      }
    // Must follow the cell rules, because the count of digit cells depends on their corrections.
    r.digitCells();
  }
  // Final pass: the fences are kept out of tree refinement, scripts included. A matrix without a
  // fence symbol has nothing to shield.
  int16_t savedUpper[HMC_MAX_SYMBOLS], savedLower[HMC_MAX_SYMBOLS];
  for (int x = 0; x < m; ++x) {
    const int f = fence[x];
    if (f < 0) continue;
    savedUpper[x] = nodes[f].upper;
    savedLower[x] = nodes[f].lower;
    // With its scripts unlinked, the walk cannot reach them through the fence, and a symbol
    // without strokes keeps its codes when a tree rule tries to promote another.
    nodes[f].upper = nodes[f].lower = -1;
    hypothesis->symbols[f].firstStroke = -1;
  }
  hmcRefineTree(nodes, root, hypothesis, boxes, ink);
  for (int x = 0; x < m; ++x)
    if (fence[x] >= 0) {
      // Restored only after the whole-tree pass, which replaces anything the pass may have linked
      // to the fence as a script.
      nodes[fence[x]].upper = savedUpper[x];
      nodes[fence[x]].lower = savedLower[x];
    }
}
