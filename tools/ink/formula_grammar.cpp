// Formula trees, the writer's LaTeX of them, their reader-order truth, and the template grammar.
#include "tools/ink/formula_grammar.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "math/core/hmc_code_stroke.inc"
#include "math/core/hmc_symbol_tables.inc"
#include "tools/ink/rng.h"

namespace ink {
namespace {

// Builds random formula trees from weighted templates and derives from each tree its LaTeX and a
// flat list of its symbols. A request picks a template of one family, the template calls Grammar's
// building methods, keepListCommas settles the commas, and only then is the truth taken from the
// finished tree. What a node means depends on its code together with the slots that are filled:
// '-' is a minus when bare, an overline with a lower row, a fraction with both. writeNode and
// Numbering::children each make that decision, so a new construct has to be added to both with the
// same conditions and the same order of children.
struct CodeLatexRow {
  uint16_t length, code;
  const char* text;
};
// The rows fill the struct by position, so the order of its fields has to match the rows of the
// included table.
constexpr CodeLatexRow kWriterTable[] = {HMC_CODE_LATEX_ROWS};

// Only the code is read in this code, by mathClassCodes; the counts are declared so that the rows
// of the included table still fit the struct.
struct CodeStrokeRow {
  uint16_t code, counts[6];
};
constexpr CodeStrokeRow kCodes[] = {HMC_CODE_STROKE_ROWS};

// Scans from the top, so the first row wins if a code is listed twice, and returns null for an
// unlisted code. The general branch of writeNode tests for null, but the big operator branch
// appends the result directly, so each code accepted by isBigOperator needs a row in the table.
const char* tableText(uint16_t code) {
  for (const CodeLatexRow& row : kWriterTable)
    if (row.code == code) return row.text;
  return nullptr;
}

// Three of these codes, 0x4E12, 0x4E13 and 0x4E19, are also limit words. That overlap matters in
// Numbering::children, where the order of the two tests decides the role of the upper row.
bool isBigOperator(uint16_t c) {
  return c == 0x220F || c == 0x2211 || c == 0x222B || c == 0x222E || c == 0x4E12 || c == 0x4E13 || c == 0x4E19;
}
// The curly brace is left out because a '{' with cells is a system of equations, which has its own
// layout and no closing fence. Without cells these codes are ordinary symbols, so callers also
// test that cells is filled.
bool isMatrixFence(uint16_t c) { return c == '[' || c == '(' || c == '|' || c == 0x2016; }
// Words whose subscript stands below them (min, max, arg, argmin, argmax, inf, sup, lim, liminf, limsup).
bool isLimitWord(uint16_t c) { return c == 0x4E12 || c == 0x4E13 || (c >= 0x4E14 && c <= 0x4E21); }
// Null means that the code fits in one character and can be written as it is; the double bar does
// not, so it needs a command.
const char* fenceText(uint16_t c) { return c == 0x2016 ? "\\|" : nullptr; }

// Declared ahead because the writer is mutually recursive: writeRow calls writeNode, which calls
// rowText for each nested row, which calls writeRow again.
void writeRow(const FormulaRow& row, std::string* out);

std::string rowText(const FormulaRow& row) {
  std::string s;
  writeRow(row, &s);
  return s;
}

void writeFence(uint16_t c, std::string* out) {
  if (const char* t = fenceText(c))
    *out += t;
  else
    *out += static_cast<char>(c);
}

// Writes the fences, the cells and then any scripts behind the closing fence. A '[' matrix with
// one row holding 1 and 2 becomes \left[\begin{matrix} 1 & 2 \end{matrix}\right]. The caller must
// have set closingFence, since it is not derived from the opening one.
void writeMatrix(const FormulaNode& a, std::string* out) {
  *out += "\\left";
  writeFence(a.code, out);
  *out += "\\begin{matrix}";
  bool first = true;
  for (const auto& cells : a.cells) {
    // The separator goes before each row but the first, so the last row is not followed by a break
    // that would open an empty one.
    if (!first) *out += "\\\\";
    for (size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) *out += "&";
      *out += " " + rowText(cells[k]) + " ";
    }
    first = false;
  }
  *out += "\\end{matrix}\\right";
  writeFence(a.closingFence, out);
  // Here the upper script comes before the lower one, the reverse of the other scripted nodes.
  // Numbering::children follows the same order for matrices, and swapping only one of them would
  // put the symbols out of step with the text.
  if (!a.upper.empty()) *out += "^{" + rowText(a.upper) + "}";
  if (!a.lower.empty()) *out += "_{" + rowText(a.lower) + "}";
}

// Tests the special constructs first and returns from each; whatever is left is a plain symbol
// with optional scripts. hasNext tells whether another node follows in the same row, which decides
// whether a command needs a space after it.
void writeNode(const FormulaNode& a, bool hasNext, std::string* out) {
  const bool up = !a.upper.empty(), low = !a.lower.empty();
  const uint16_t m = a.code;
  // This test has to stand before the overline test, which looks only at the lower row and would
  // otherwise take fractions too. With a over b the result is \frac{a}{b}; the bar itself has no
  // text of its own.
  if (m == '-' && up && low) {
    *out += "\\frac{" + rowText(a.upper) + "}{" + rowText(a.lower) + "}";
    return;
  }
  if (m == '-' && low) {
    *out += "\\overline{" + rowText(a.lower) + "}";
    return;
  }
  // A fence without cells falls through to the bracket or symbol handling further down.
  if (isMatrixFence(m) && !a.cells.empty()) {
    writeMatrix(a, out);
    return;
  }
  if (m == '.' && low && !up) {
    *out += "\\dot{" + rowText(a.lower) + "}";
    return;
  }
  // A system writes its cells only. Upper and lower rows on such a node would not appear in the
  // LaTeX, and the numbering leaves them out as well.
  if (m == '{' && !a.cells.empty()) {
    *out += "\\begin{equation}\\left\\{";
    bool first = true;
    for (const auto& cells : a.cells)
      for (size_t k = 0; k < cells.size(); ++k) {
        if (!first) *out += k > 0 ? "\\ \\ \\ " : "\\\\";
        *out += " " + rowText(cells[k]) + " ";
        first = false;
      }
    *out += "\\\\ \\right.\\end{equation}";
    // The text just written ends in \right. with a dot, the invisible delimiter that LaTeX needs
    // to match \left. This is why a system has no closing fence in the truth.
    return;
  }
  // An arrow is an accent only when it has a lower row and no upper one. With both scripts, or
  // with none, it is written as an ordinary arrow by the general branch.
  if ((m == 0x2190 || m == 0x2192) && low && !up) {
    *out += std::string(m == 0x2190 ? "\\overleftarrow{" : "\\overrightarrow{") + rowText(a.lower) + "}";
    return;
  }
  if (m == 0x2312 && low && !up) {
    *out += "\\wideparen{" + rowText(a.lower) + "}";
    return;
  }
  // The radicand sits in the lower slot and the optional degree goes in square brackets before it.
  // An upper row is written after the closing brace, so it is the power of the whole root and not
  // of its content.
  if (m == 0x221A && low) {
    *out += "\\sqrt";
    if (!a.degree.empty()) *out += "[" + rowText(a.degree) + "]";
    *out += "{" + rowText(a.lower) + "}";
    if (up) *out += "^{" + rowText(a.upper) + "}";
    return;
  }
  // An operator without limits skips this branch on purpose: the general branch adds the space
  // that separates a bare command from the next symbol.
  if (isBigOperator(m) && (up || low)) {
    *out += tableText(m);
    if (low) *out += "_{" + rowText(a.lower) + "}";
    if (up) *out += "^{" + rowText(a.upper) + "}";
    return;
  }
  // Plain brackets become growing \left and \right pairs. LaTeX wants both halves in the same
  // group, so an opening and a closing bracket have to be put in the same row, not one inside a
  // script and one outside.
  if (m == '(' || m == '[' || m == '{') {
    *out += m == '(' ? "\\left(" : (m == '[' ? "\\left[" : "\\left\\{");
  } else if (m == ')' || m == ']' || m == '}') {
    *out += m == ')' ? "\\right)" : (m == ']' ? "\\right]" : "\\right\\}");
  } else {
    // Codes up to 0x22 bypass the table and are written as characters, for example '!' which is
    // 0x21. A higher code that the table does not list is also written as a character, from its
    // low byte.
    const char* text = m > 0x22 ? tableText(m) : nullptr;
    if (text != nullptr) {
      *out += text;
      // The space keeps a command from running into a letter behind it. It is not needed at the
      // end of a row, nor when a script follows, because the underscore or caret ends the command.
      // The code 0x4E28 is exempt and gets no space.
      if (!up && !low && hasNext && m != 0x4E28) *out += " ";
    } else {
      *out += static_cast<char>(m & 0xFF);
    }
  }
  // Lower before upper is the order that Numbering::children uses for its general case, so the two
  // lines cannot be swapped here alone.
  if (low) *out += "_{" + rowText(a.lower) + "}";
  if (up) *out += "^{" + rowText(a.upper) + "}";
}

void writeRow(const FormulaRow& row, std::string* out) {
  // The last node of a row is told that nothing follows even when the row is nested and more text
  // comes after it, because a brace or a cell separator then ends the command.
  for (size_t i = 0; i < row.size(); ++i) writeNode(row[i], i + 1 < row.size(), out);
}

// Numbers the symbols in the order their texts appear in the LaTeX.
class Numbering {
 public:
  // Keeps a reference to the caller's vector, which must outlive this object. Symbols are
  // identified by their index in that vector, so nothing may be inserted or removed while
  // numbering runs.
  explicit Numbering(std::vector<TruthSymbol>* out) : out_(*out) {}

  // Walks depth first: a symbol is recorded, then all it contains, then its right neighbour. For
  // x^2+1 the entries are x at 0, 2 at 1 with parent 0, + at 2 with previous 0, and 1 at 3 with
  // previous 2. An empty row records nothing.
  void row(const FormulaRow& r, int parent, FormulaRole role, int cellRow = -1, int cellColumn = -1) {
    int previous = -1;
    for (const FormulaNode& a : r) {
      // The index is taken before the push, while the size still equals the position the new entry
      // will get. Indexes are kept instead of pointers because the vector may move its contents as
      // it grows.
      const int self = static_cast<int>(out_.size());
      // A node without a drawn form of its own is recorded as drawn like its code. The cell
      // position is given only to symbols standing directly in a cell; what hangs below them goes
      // through calls that leave both at -1.
      out_.push_back({a.code, a.drawnAs != 0 ? a.drawnAs : a.code, parent, role, previous, cellRow, cellColumn});
      children(a, self);
      // This is the left neighbour in the same row, not the entry recorded last, which may be deep
      // inside a script of that neighbour.
      previous = self;
    }
  }

 private:
  // Chooses the role of each child row and the order in which the rows are visited. That order has
  // to be the one in which writeNode prints them.
  void children(const FormulaNode& a, int self) {
    const bool up = !a.upper.empty(), low = !a.lower.empty();
    const uint16_t m = a.code;
    if (m == '-' && up && low) {
      row(a.upper, self, FormulaRole::Numerator);
      row(a.lower, self, FormulaRole::Denominator);
    } else if (!a.cells.empty() && (isMatrixFence(m) || m == '{')) {
      // Cells are visited row by row, left to right, as they are written, and each passes its
      // zero-based position on to its symbols.
      for (size_t r = 0; r < a.cells.size(); ++r)
        for (size_t c = 0; c < a.cells[r].size(); ++c)
          row(a.cells[r][c], self, FormulaRole::Cell, static_cast<int>(r), static_cast<int>(c));
      if (m != '{') {
        // The closing fence is not a node in the tree, so it is recorded here by hand as a child
        // of the opening fence. It comes after the cells and before the scripts, where writeMatrix
        // prints it.
        out_.push_back({a.closingFence, a.closingFence, self, FormulaRole::ClosingFence, -1});
        row(a.upper, self, FormulaRole::Superscript);
        row(a.lower, self, FormulaRole::Subscript);
      }
    } else if (low && !up && (m == '-' || m == '.' || m == 0x2190 || m == 0x2192 || m == 0x2312)) {
      row(a.lower, self, FormulaRole::Accented);
    } else if (m == 0x221A && low) {
      // The degree is printed before the radicand, so it is numbered first even though it is the
      // optional part.
      row(a.degree, self, FormulaRole::Degree);
      row(a.lower, self, FormulaRole::Radicand);
      row(a.upper, self, FormulaRole::Superscript);
    } else if (isLimitWord(m)) {
      // Limit words are tested before big operators because three codes are both. For those the
      // upper row is thereby a superscript, a power of the word, and not a limit standing above
      // it.
      row(a.lower, self, FormulaRole::Below);
      row(a.upper, self, FormulaRole::Superscript);
    } else if (isBigOperator(m) && (up || low)) {
      row(a.lower, self, FormulaRole::Below);
      row(a.upper, self, FormulaRole::Above);
    } else {
      // Both rows may be empty here, as they are for a bare letter or digit; the calls then add
      // nothing.
      row(a.lower, self, FormulaRole::Subscript);
      row(a.upper, self, FormulaRole::Superscript);
    }
  }

  std::vector<TruthSymbol>& out_;
};

// --- The grammar ----------------------------------------------------------------------------------------

using Codes = std::vector<uint16_t>;

FormulaNode sym(uint16_t code) {
  FormulaNode n;
  n.code = code;
  return n;
}
// Both overloads need a row on the left, so a chain has to begin with one; that is why templates
// wrap their first symbols in FormulaRow{...}. The left side is taken by value and extended, so
// the caller's row is unchanged.
FormulaRow operator+(FormulaRow a, const FormulaRow& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
FormulaRow operator+(FormulaRow a, const FormulaNode& b) {
  a.push_back(b);
  return a;
}

const Codes kLowerLatin = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
                           'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};
const Codes kUpperLatin = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                           'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};
// Half of the draws of letter() come from this short list, which makes these letters far more
// frequent than the full alphabets would.
const Codes kCommonLetters = {'x', 'y', 'z', 'a', 'b', 'c', 'n', 'k', 't', 'f', 'm', 'i'};
const Codes kGreek = {0x0393, 0x0394, 0x03A9, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B7, 0x03B8, 0x03BB,
                      0x03BC, 0x03BD, 0x03C0, 0x03C1, 0x03C3, 0x03C4, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03D5};
// Repeated entries are weights, since a draw takes each position with the same chance: '+' holds 2
// of 11 places here, and '=' holds 3 of 19 in the relations. Removing a seeming duplicate changes
// the mix.
const Codes kBinary = {'+', '+', '-', '-', 0xD7, 0xF7, 0xB1, 0x2218, 0x2219, '/', '*'};
const Codes kRelations = {'=', '=', '=', 0x2260, '<', '>', 0x2264, 0x2265, 0x2248, 0x2243, 0x2261, 0x2262,
                          0x224C, 0x2252, 0x223D, 0x221D, 0x226A, 0x226B, '~'};
const Codes kSetRelations = {0x2208, 0x2209, 0x220B, 0x220C, 0x2282, 0x2283, 0x2284,
                             0x2285, 0x2286, 0x2287, 0x2288, 0x2289};
const Codes kSets = {0x2102, 0x2115, 0x211A, 0x211D, 0x2124, 0x2205};
const Codes kArrows = {0x2190, 0x2191, 0x2192, 0x2193, 0x2194, 0x2195, 0x2196, 0x2197,
                       0x2198, 0x2199, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x21D4, 0x21D5};
const Codes kFunctions = {0x4E01, 0x4E02, 0x4E03, 0x4E04, 0x4E05, 0x4E06, 0x4E07, 0x4E08, 0x4E09,
                          0x4E10, 0x4E11, 0x4E14, 0x4E17, 0x4E18, 0x4E22, 0x4E23, 0x4E28};
// Two codes, 0x4E17 and 0x4E18, are also in the function list, so they can turn up through either
// route.
const Codes kLimitWords = {0x4E12, 0x4E13, 0x4E15, 0x4E16, 0x4E19, 0x4E20, 0x4E21, 0x4E17, 0x4E18};
const Codes kDifferentials = {0x4E24, 0x4E25, 0x4E26, 0x4E27};
const Codes kUnits = {0x4F01, 0x4F02, 0x4F03, 0x4F04, 0x4F05, 0x4F06, 0x4F07, 0x4F08, 0x4F09,
                      0x4F10, 0x4F11, 0x4F12, 0x4F13, 0x4F14, 0x4F15, 0x4F16, 0x4F17, 0x4F18,
                      0x4F19, 0x4F20, 0x4F21, 0x4F22, 0x4F23, 0x4F24, 0x4F25, 0x4F26, 0x4F27};
const Codes kCurrency = {0xA2, 0xA3, 0xA5, 0x20A9, 0x20AC, '$'};
// Symbols that stand alone as operands or marks now and then.
const Codes kOddments = {0x221E, 0x2202, 0x2207, 0x2220, 0x25A1, 0x2026, 0xA9, '!', '?', '@', '#', '&',
                         '\\', ';', ':', '\'', '%', 0x2200, 0x2203, 0x2204, 0x2227, 0x2229, 0x222A,
                         0x2225, 0x22A5, 0x2016, '|', 0x23AF, 0x2312};

// Holds the random stream and the building blocks that the templates combine. Each draw advances
// the one stream, so adding, removing or moving a draw changes all later choices for the same
// seed. The depth arguments bound how far constructs nest.
class Grammar {
 public:
  explicit Grammar(uint64_t seed) : r_(seed) {}

  // The list must not be empty, because its size is the bound of the draw.
  uint16_t from(const Codes& c) { return c[r_.below(static_cast<uint32_t>(c.size()))]; }
  bool chance(float p) { return r_.chance(p); }
  // Both ends are included: count(0, 2) draws below 3 and gives 0, 1 or 2. hi must not be less
  // than lo, since the width is converted to an unsigned number.
  int count(int lo, int hi) { return lo + static_cast<int>(r_.below(static_cast<uint32_t>(hi - lo + 1))); }

  uint16_t letter() {
    // Five in ten take a common letter, three any lower-case letter and two an upper-case one. The
    // common letters are in the lower-case list too, so they gain a little from the second case.
    const uint32_t k = r_.below(10);
    return k < 5 ? from(kCommonLetters) : (k < 8 ? from(kLowerLatin) : from(kUpperLatin));
  }

  FormulaRow number() {
    // The first digit runs from 1 to 9, so no number starts with a zero. Up to two more digits
    // follow, and about one number in seven gets a point and one decimal: 7, 40, 312 or 12.5.
    FormulaRow n{sym(static_cast<uint16_t>('1' + r_.below(9)))};
    for (int k = count(0, 2); k > 0; --k) n.push_back(sym(static_cast<uint16_t>('0' + r_.below(10))));
    if (chance(0.15f)) {
      // Three in ten draw a decimal comma. The recognizer writes a comma inside a number as the
      // point, so the truth is the point whichever is drawn (unless the row makes it a list's
      // comma: `keepListCommas`).
      FormulaNode point = sym('.');
      if (!chance(0.7f)) point.drawnAs = ',';
      n.push_back(point);
      n.push_back(sym(static_cast<uint16_t>('0' + r_.below(10))));
    }
    return n;
  }

  // Half are a digit. Of the other half, six in ten are a single letter, which is 30 percent
  // overall, and the remaining 20 percent are an index such as n+1 or k-1.
  FormulaRow smallScript() {
    if (chance(0.5f)) return {sym(static_cast<uint16_t>('0' + r_.below(10)))};
    if (chance(0.6f)) return {sym(from({'i', 'j', 'k', 'n', 'm', 'x', 't'}))};
    return {sym(from({'n', 'i', 'k'})), sym(from({'+', '-'})), sym('1')};
  }

  // An operand: a letter, number, Greek letter, perhaps scripted; now and then a rarer symbol.
  FormulaRow operand() {
    // The limits are cumulative percentages: 30 letters, 20 numbers, 14 Greek letters, 8 sets, 12
    // oddments, 6 amounts with a currency sign and 10 letters that surely have a script. Only
    // branches that do not return reach the optional scripts at the end.
    const uint32_t k = r_.below(100);
    FormulaNode n;
    if (k < 30) {
      n = sym(letter());
    } else if (k < 50) {
      return number();
    } else if (k < 64) {
      n = sym(from(kGreek));
    } else if (k < 72) {
      n = sym(from(kSets));
    } else if (k < 84) {
      n = sym(from(kOddments));
      // A bar is drawn as a pair around a letter, so that an operand does not leave one half of a
      // fence open.
      if (n.code == 0x2016 || n.code == '|') return {sym(n.code), sym(letter()), sym(n.code)};
      if (n.code == 0x2312) {  // an arc over two points
        // Returning straight after this keeps the upper row empty. With an upper script the node
        // would no longer count as an arc over its points, in the writer or in the numbering.
        n.lower = {sym(from(kUpperLatin)), sym(from(kUpperLatin))};
        return {n};
      }
      if (n.code == 0x23AF) return {sym(letter())};  // long bars come from wide fractions
      return {n};
    } else if (k < 90) {
      return number() + sym(from(kCurrency));
    } else {
      n = sym(letter());
      if (chance(0.5f))
        n.lower = smallScript();
      else
        n.upper = smallScript();
      return {n};
    }
    // The two draws are independent, so about 2 in 100 of the symbols that get here have both
    // scripts.
    if (chance(0.2f)) n.upper = smallScript();
    if (chance(0.1f)) n.lower = smallScript();
    return {n};
  }

  // One to three terms joined by binary operators. The depth is passed on unchanged; it is term()
  // that lowers it.
  FormulaRow expression(int depth) {
    FormulaRow out = term(depth);
    for (int t = count(0, 2); t > 0; --t) out = out + sym(from(kBinary)) + term(depth);
    return out;
  }

  FormulaRow term(int depth) {
    // At depth 0 no number is drawn and k is 0, which always gives an operand; this is what ends
    // the recursion. Above that, 60 in 100 are operands, 10 fractions, 8 roots, 10 bracketed
    // expressions, 6 functions and 6 brackets with a power.
    const uint32_t k = depth > 0 ? r_.below(100) : 0;
    if (k < 60) return operand();
    if (k < 70) return fraction(expression(depth - 1), expression(depth - 1));
    if (k < 78) return {root(expression(depth - 1), chance(0.3f))};
    if (k < 88) {
      const uint32_t kind = r_.below(10);
      // Opening and closing bracket are chosen from the same draw so that they match. The '{' has
      // no cells here, so it is written as a plain brace and not as a system.
      const uint16_t open = kind < 6 ? '(' : (kind < 8 ? '[' : '{');
      const uint16_t close = kind < 6 ? ')' : (kind < 8 ? ']' : '}');
      return FormulaRow{sym(open)} + expression(depth - 1) + sym(close);
    }
    if (k < 94) return function(depth - 1);
    return FormulaRow{sym('(')} + expression(depth - 1) + closingWith(')', smallScript());
  }

  // A power of a bracketed expression hangs on the closing bracket, as it stands on paper: in
  // (x+1)^2 the node ')' has the upper row 2, and the brackets do not form a group node.
  FormulaNode closingWith(uint16_t fence, FormulaRow upper) {
    FormulaNode n = sym(fence);
    n.upper = std::move(upper);
    return n;
  }

  // Neither part may be empty. With only a denominator the bar would be read as an overline, and
  // with only a numerator as a minus with a superscript.
  FormulaRow fraction(FormulaRow numerator, FormulaRow denominator) {
    FormulaNode bar = sym('-');
    bar.upper = std::move(numerator);
    bar.lower = std::move(denominator);
    // Counts the nodes at the top level only, so a nested fraction counts as one: 4 above and 3
    // below make 7 and qualify. Only the drawn shape changes; the code stays '-', so the LaTeX is
    // the same. The chance is drawn only for wide fractions.
    if (bar.upper.size() + bar.lower.size() > 6 && chance(0.5f)) bar.drawnAs = 0x23AF;
    return {bar};
  }

  FormulaNode root(FormulaRow radicand, bool withDegree) {
    FormulaNode n = sym(0x221A);
    n.lower = std::move(radicand);
    // Seven in ten degrees are a digit from 3 to 5, the others the letter n. A square root has no
    // written degree, which is why 2 is not among them.
    if (withDegree) n.degree = {sym(chance(0.7f) ? static_cast<uint16_t>('3' + r_.below(3)) : 'n')};
    return n;
  }

  FormulaRow function(int depth) {
    FormulaNode f = sym(from(kFunctions));
    // The exponent belongs to the function word, so it is printed between the word and its
    // argument.
    if (chance(0.15f)) f.upper = {sym('2')};
    FormulaRow arg = chance(0.6f) ? FormulaRow{sym(from({'x', 'y', 't', 0x03B8, 0x03B1, 0x03C6}))}
                                  : FormulaRow{sym('(')} + expression(std::max(0, depth)) + sym(')');
    return FormulaRow{f} + arg;
  }

  // A relation, now and then an arrow of implication or mapping.
  FormulaRow relation() { return {sym(from(chance(0.1f) ? kArrows : kRelations))}; }

  // Big operator with limits over an index.
  FormulaRow bigOperator(uint16_t op, int depth) {
    FormulaNode n = sym(op);
    // The index is drawn before the integral case is split off, so integrals use up this draw too
    // although they ignore it. Moving the line would shift the choices that follow for the same
    // seed.
    const uint16_t index = from({'i', 'k', 'n', 'j'});
    if (op == 0x222B || op == 0x222E) {
      // An integral gets both bounds or neither. The differential is added in either case, which
      // closes the integrand.
      if (chance(0.7f)) {
        n.lower = operand();
        n.upper = chance(0.2f) ? FormulaRow{sym(0x221E)} : operand();
      }
      return FormulaRow{n} + expression(depth) + sym(from(kDifferentials));
    }
    n.lower = {sym(index), sym('='), sym(from({'0', '1', '1', '2'}))};
    if (chance(0.8f)) n.upper = {sym(chance(0.5f) ? 'n' : 0x221E)};
    FormulaNode body = sym(letter());
    // The body has the index of the lower limit as its subscript, so that the sum really runs over
    // something: i=1 below and n above go with a body such as a_i.
    body.lower = {sym(index)};
    return FormulaRow{n, body} + (chance(0.3f) ? FormulaRow{sym(from(kBinary))} + operand() : FormulaRow{});
  }

  FormulaRow limitWord(int depth) {
    FormulaNode n = sym(from(kLimitWords));
    const uint16_t v = from({'x', 'n', 't', 'h'});
    // The words differ in what stands below them: these three get a variable moving towards
    // infinity or zero, the next two a variable in a set, and the rest of the list nothing. The
    // variable is drawn beforehand in each case.
    if (n.code == 0x4E19 || n.code == 0x4E20 || n.code == 0x4E21)
      n.lower = {sym(v), sym(from({0x2192, 0x2192, 0x2197, 0x2198})), sym(chance(0.5f) ? 0x221E : '0')};
    else if (n.code == 0x4E12 || n.code == 0x4E13)
      n.lower = FormulaRow{sym(v), sym(0x2208)} + FormulaRow{sym(from(kSets))};
    return FormulaRow{n} + expression(depth);
  }

  // At least one row is needed, because without cells the node would be taken for a lone opening
  // bracket. A single column gives the column vectors of the vector template.
  FormulaNode matrix(int rows, int columns) {
    const uint32_t kind = r_.below(4);
    FormulaNode m = sym(kind == 0 ? '[' : (kind == 1 ? '(' : (kind == 2 ? '|' : 0x2016)));
    // Brackets and parentheses get their mirrored partner, while single and double bars close with
    // the code they opened with.
    m.closingFence = kind == 0 ? ']' : (kind == 1 ? ')' : m.code);
    m.cells.resize(static_cast<size_t>(rows));
    for (auto& row : m.cells)
      for (int c = 0; c < columns; ++c) row.push_back(chance(0.6f) ? number() : operand());
    return m;
  }

  FormulaRow quantity() {
    FormulaRow q = number() + sym(from(kUnits));
    return q;
  }

  // --- School and first-year work -------------------------------------------------------------------

  // A variable as school work uses them: x most of all.
  uint16_t variable() {
    // Cumulative percentages again: x takes 40, y 12, n and a 7 each, and the last 5 are shared by
    // five rare letters. A letter added here must also be in kSchoolClasses.
    const uint32_t k = r_.below(100);
    if (k < 40) return 'x';
    if (k < 52) return 'y';
    if (k < 59) return 'n';
    if (k < 66) return 'a';
    if (k < 72) return 'b';
    if (k < 76) return 'c';
    if (k < 80) return 't';
    if (k < 84) return 'k';
    if (k < 87) return 'm';
    if (k < 90) return 'r';
    if (k < 93) return 'p';
    if (k < 95) return 'z';
    return from({'u', 'v', 's', 'h', 'q'});
  }
  // Gives the character code and not the value. The bounds have to stay within 0 to 9, since
  // larger numbers would run into the characters behind '9'.
  uint16_t digit(int lo = 0, int hi = 9) { return static_cast<uint16_t>('0' + count(lo, hi)); }
  // Small numbers mostly; now and then two digits or a decimal.
  FormulaRow schoolNumber() {
    // Two-digit numbers do not start with zero and decimals do not end with one, giving 7, 40 or
    // 0.5. The point has no drawn form of its own, so school numbers have no decimal commas.
    const uint32_t k = r_.below(100);
    if (k < 70) return {sym(digit(1, 9))};
    if (k < 90) return {sym(digit(1, 9)), sym(digit())};
    return {sym(digit()), sym('.'), sym(digit(1, 9))};
  }
  // Empty in 45 of 100 cases, which stands for a factor of one; a written coefficient starts at 2,
  // so 1x does not occur.
  FormulaRow coefficient() { return chance(0.45f) ? FormulaRow{} : FormulaRow{sym(digit(2, 9))}; }
  FormulaNode squared(uint16_t base, uint16_t exponent = '2') {
    FormulaNode n = sym(base);
    n.upper = {sym(exponent)};
    return n;
  }
  FormulaNode power(uint16_t base) {
    FormulaNode n = sym(base);
    // The exponent is 2 in 60 of 100 cases, 3 in 18, n in 8, -1 in 7 and a digit from 4 to 9 in
    // the last 7. The -1 takes two nodes in the upper row.
    const uint32_t k = r_.below(100);
    if (k < 60) n.upper = {sym('2')};
    else if (k < 78) n.upper = {sym('3')};
    else if (k < 86) n.upper = {sym('n')};
    else if (k < 93) n.upper = {sym('-'), sym('1')};
    else n.upper = {sym(digit(4, 9))};
    return n;
  }
  uint16_t plusMinus() { return chance(0.55f) ? '+' : '-'; }
  uint16_t schoolOperator() {
    const uint32_t k = r_.below(100);
    return k < 42 ? '+' : k < 78 ? '-' : k < 88 ? 0xD7 : k < 94 ? 0xF7 : '/';
  }
  uint16_t schoolRelation() {
    const uint32_t k = r_.below(100);
    return k < 80 ? '=' : from({'<', '>', 0x2264, 0x2265, 0x2260, 0x2248});
  }
  // A term: a coefficient and a variable, perhaps a power; or a number.
  FormulaRow schoolTerm() {
    // One draw decides both steps: below 30 the term is a number, from 30 to 54 a variable with a
    // power, and from 55 a plain variable.
    const uint32_t k = r_.below(100);
    if (k < 30) return schoolNumber();
    FormulaRow t = coefficient();
    const uint16_t v = variable();
    return t + (k < 55 ? power(v) : sym(v));
  }
  // The first term is always written, so a count below one still gives one term. Signs stand only
  // between terms.
  FormulaRow schoolExpression(int terms) {
    FormulaRow e = schoolTerm();
    for (int k = 1; k < terms; ++k) e = e + sym(plusMinus()) + schoolTerm();
    return e;
  }
  FormulaRow parenthesised(FormulaRow inner) { return FormulaRow{sym('(')} + inner + sym(')'); }
  FormulaRow argumentOf(uint16_t v) { return chance(0.6f) ? FormulaRow{sym(v)} : parenthesised(FormulaRow{sym(v)}); }
  FormulaNode scripted(uint16_t base, FormulaRow lower) {
    FormulaNode n = sym(base);
    n.lower = std::move(lower);
    return n;
  }
  FormulaNode limitOf(uint16_t v, FormulaRow to) {
    FormulaNode lim = sym(0x4E19);
    lim.lower = FormulaRow{sym(v), sym(0x2192)} + to;
    return lim;
  }

 private:
  Rng r_;
};

using Template = std::function<FormulaRow(Grammar&)>;
// One kind of formula: its family, its share within that family and the function that builds it
// from the grammar's stream.
struct NamedTemplate {
  const char* name;
  FormulaFamily family;
  // Relative to the other weights of the same family and not a percentage. The train weights add
  // up to 71, so the equation template with 10 is picked in about one of seven train formulas.
  int weight;
  Template make;
};

// The list is built on the first call and shared afterwards. Its order counts: generateFormula
// walks it while using up the drawn number, so inserting, moving or reweighting a template changes
// what existing seeds of that family produce.
const std::vector<NamedTemplate>& templates() {
  using F = FormulaFamily;
  static const std::vector<NamedTemplate> list = {
      // Train family.
      {"equation", F::Train, 10, [](Grammar& g) { return g.expression(1) + g.relation() + g.expression(1); }},
      {"fraction equation", F::Train, 6,
       [](Grammar& g) { return FormulaRow{sym(g.letter())} + sym('=') + g.fraction(g.expression(1), g.expression(1)); }},
      {"polynomial", F::Train, 5,
       [](Grammar& g) {
         FormulaNode x2 = sym('x');
         // The exponent is a digit from 2 to 4, added as an offset to the character '2'.
         x2.upper = {sym(static_cast<uint16_t>('2' + g.count(0, 2)))};
         return FormulaRow{sym(g.letter()), x2, sym('+'), sym(g.letter()), sym('x')} + sym(g.from(kBinary)) +
                g.number() + sym('=') + sym('0');
       }},
      {"sum", F::Train, 6,
       [](Grammar& g) { return g.bigOperator(g.chance(0.7f) ? 0x2211 : 0x220F, 0) + g.relation() + g.operand(); }},
      {"integral", F::Train, 6,
       [](Grammar& g) { return g.bigOperator(g.chance(0.8f) ? 0x222B : 0x222E, 1) + sym('=') + g.expression(0); }},
      {"limit", F::Train, 5, [](Grammar& g) { return g.limitWord(1) + sym('=') + g.operand(); }},
      {"function", F::Train, 6,
       [](Grammar& g) { return g.function(1) + sym(g.from(kBinary)) + g.function(0) + g.relation() + g.operand(); }},
      {"root", F::Train, 6,
       [](Grammar& g) { return FormulaRow{g.root(g.expression(1), g.chance(0.4f))} + g.relation() + g.expression(1); }},
      {"quantity", F::Train, 5,
       [](Grammar& g) { return g.quantity() + sym(g.from({'=', '+', 0x2248})) + g.quantity(); }},
      {"set", F::Train, 5,
       [](Grammar& g) {
         return FormulaRow{sym(g.letter())} + sym(g.from(kSetRelations)) + sym(g.from(kSets)) +
                sym(g.from({0x2229, 0x222A, ','})) + sym(g.from(kUpperLatin));
       }},
      {"logic", F::Train, 4,
       [](Grammar& g) {
         return FormulaRow{sym(g.from({0x2200, 0x2203, 0x2204})), sym(g.letter())} + sym(0x2208) +
                sym(g.from(kSets)) + sym(g.from(kArrows)) + g.expression(0) + g.relation() + g.operand();
       }},
      {"matrix", F::Train, 3,
       [](Grammar& g) {
         return FormulaRow{sym(g.from(kUpperLatin)), sym('='), g.matrix(g.count(2, 3), g.count(2, 3))};
       }},
      {"geometry", F::Train, 4,
       [](Grammar& g) {
         // Only the lower row is filled, so whichever code is drawn becomes an accent over the two
         // points: an overline, an arrow or an arc.
         FormulaNode over = sym(g.from({'-', 0x2192, 0x2312}));
         over.lower = {sym(g.from(kUpperLatin)), sym(g.from(kUpperLatin))};
         return FormulaRow{sym(0x2220), sym(g.from(kUpperLatin)), sym(g.from(kUpperLatin)), sym(g.from(kUpperLatin)),
                           sym(g.from({0x2225, 0x22A5, '=', 0x224C})), over};
       }},
      // Held-out family.
      {"fraction in a script", F::HeldOut, 6,
       [](Grammar& g) {
         FormulaNode base = sym(g.from({'e', 'a', '2', 'x'}));
         base.upper = g.fraction(g.expression(0), g.expression(0));
         return FormulaRow{base} + g.relation() + g.expression(1);
       }},
      {"nested fraction", F::HeldOut, 5,
       [](Grammar& g) { return g.fraction(g.fraction(g.operand(), g.operand()), g.expression(1)) + sym('=') + g.operand(); }},
      {"series limit", F::HeldOut, 5,
       [](Grammar& g) {
         FormulaNode lim = sym(0x4E19);
         lim.lower = {sym('n'), sym(0x2192), sym(0x221E)};
         return FormulaRow{lim} + g.bigOperator(0x2211, 0) + sym('=') + g.operand();
       }},
      {"system", F::HeldOut, 4,
       [](Grammar& g) {
         FormulaNode s = sym('{');
         // Each equation is one cell in a row of its own, so the writer puts a line break between
         // them and needs no column spacing.
         for (int k = g.count(2, 3); k > 0; --k) s.cells.push_back({g.expression(0) + g.relation() + g.operand()});
         return FormulaRow{s};
       }},
      {"norm", F::HeldOut, 4,
       [](Grammar& g) {
         // One draw serves both sides so that the fences match. These are separate symbols in the
         // main row and not a matrix, so the truth holds no closing fence for them.
         const uint16_t fence = g.chance(0.5f) ? 0x2016 : '|';
         return FormulaRow{sym(fence)} + g.expression(0) + sym(fence) + sym(g.from({0x2264, '<', '='})) +
                g.operand() + sym(g.from({0xB1, '+'})) + g.operand();
       }},
      {"derivative", F::HeldOut, 5,
       [](Grammar& g) {
         const uint16_t d = g.chance(0.5f) ? 0x2202 : 'd';
         return g.fraction({sym(d), sym(g.letter())}, {sym(d), sym(g.from({'x', 't', 'y'}))}) + sym('=') +
                sym(g.from({0x2207, 0x2202, 0x0394})) + g.expression(0);
       }},
      {"units and ratios", F::HeldOut, 5,
       [](Grammar& g) {
         return g.quantity() + sym(g.from({0xF7, '/', ':'})) + g.quantity() + sym(g.from({'=', 0x2248})) +
                g.number() + sym(g.from({'%', 0xA2, 0x20AC}));
       }},
      {"mapping", F::HeldOut, 5,
       [](Grammar& g) {
         return FormulaRow{sym(g.letter()), sym(':'), sym(g.from(kSets)), sym(g.from(kArrows)), sym(g.from(kSets)), sym(','),
                           sym(g.from(kUpperLatin))} +
                sym(g.from(kSetRelations)) + sym(g.from(kUpperLatin)) + sym(g.from({0x2229, 0x222A})) +
                sym(g.from(kUpperLatin));
       }},
      {"optimum", F::HeldOut, 4,
       [](Grammar& g) {
         return FormulaRow{sym(g.letter()), sym('=')} + g.limitWord(0) + sym(g.from({0x2265, 0x2264, 0x226A}));
       }},
      {"power of a root", F::HeldOut, 5,
       [](Grammar& g) {
         FormulaNode r = g.root(g.expression(0), true);
         // The exponent is set on the root node itself, so it is printed behind the radicand's
         // braces and applies to the root as a whole.
         r.upper = g.smallScript();
         return FormulaRow{sym('(')} + g.expression(0) + g.closingWith(')', g.smallScript()) + sym(g.from(kBinary)) +
                FormulaRow{r} + g.relation() + g.function(0);
       }},
      {"integral identity", F::HeldOut, 5,
       [](Grammar& g) {
         return g.bigOperator(g.from({0x222B, 0x222E}), 0) + g.relation() + g.bigOperator(g.from({0x220F, 0x2211}), 0);
       }},
      {"vector", F::HeldOut, 3,
       [](Grammar& g) {
         FormulaNode v = sym(0x2192);
         v.lower = {sym(g.from(kLowerLatin))};
         return FormulaRow{v, sym('=')} + FormulaRow{g.matrix(g.count(2, 3), 1)} + sym(0x2219) + g.operand();
       }},
      // School family: the formulas of school and first-year work, weighted as they occur there.
      {"linear equation", F::School, 12,
       [](Grammar& g) {
         const uint16_t v = g.variable();
         // Three shapes, for example 3x+5=7, 4(x-2)=3x and y=2x+1. The numbers are drawn
         // independently, so the equations have the right form but no planned solution.
         switch (g.count(0, 2)) {
           case 0:
             return g.coefficient() + sym(v) + sym(g.plusMinus()) + g.schoolNumber() + sym(g.schoolRelation()) + g.schoolNumber();
           case 1:
             return g.schoolNumber() + g.parenthesised(FormulaRow{sym(v), sym(g.plusMinus())} + g.schoolNumber()) +
                    sym('=') + g.coefficient() + sym(v);
           default:
             return FormulaRow{sym('y'), sym('=')} + g.coefficient() + sym('x') + sym(g.plusMinus()) + g.schoolNumber();
         }
       }},
      {"quadratic", F::School, 9,
       [](Grammar& g) {
         FormulaNode x2 = sym('x');
         x2.upper = {sym('2')};
         switch (g.count(0, 3)) {
           case 0:
             return FormulaRow{x2, sym(g.plusMinus())} + g.coefficient() + sym('x') + sym(g.plusMinus()) +
                    g.schoolNumber() + sym('=') + sym('0');
           case 1:
             return g.parenthesised(FormulaRow{sym('x'), sym(g.plusMinus()), sym(g.digit(1, 9))}) +
                    g.parenthesised(FormulaRow{sym('x'), sym(g.plusMinus()), sym(g.digit(1, 9))}) + sym('=') + sym('0');
           case 2:
             return FormulaRow{sym('a'), x2, sym('+'), sym('b'), sym('x'), sym('+'), sym('c'), sym('='), sym('0')};
           default:
             return FormulaRow{x2, sym('=')} + g.schoolNumber();
         }
       }},
      {"function of x", F::School, 8,
       [](Grammar& g) {
         const uint16_t f = g.from({'f', 'f', 'f', 'g', 'h'});
         const FormulaRow head = FormulaRow{sym(f)} + g.parenthesised({sym('x')}) + sym('=');
         switch (g.count(0, 2)) {
           case 0: return head + g.schoolExpression(g.count(2, 3));
           case 1: return head + g.fraction(g.schoolNumber(), g.schoolExpression(g.count(1, 2)));
           default: return head + FormulaRow{g.root(g.schoolExpression(g.count(1, 2)), false)};
         }
       }},
      {"fraction arithmetic", F::School, 7,
       [](Grammar& g) {
         // The result is drawn without regard to the left side: 1/2+1/3=7/4 is a possible formula.
         // These samples are for their layout, not for their arithmetic.
         if (g.chance(0.6f))
           return g.fraction({sym(g.digit(1, 9))}, {sym(g.digit(2, 9))}) + sym(g.schoolOperator()) +
                  g.fraction({sym(g.digit(1, 9))}, {sym(g.digit(2, 9))}) + sym('=') +
                  g.fraction(g.schoolNumber(), g.schoolNumber());
         return g.fraction(g.schoolExpression(2), g.schoolExpression(2)) + sym('=') + g.schoolNumber();
       }},
      {"powers", F::School, 6,
       [](Grammar& g) {
         const uint16_t b = g.chance(0.5f) ? g.digit(2, 9) : g.variable();
         FormulaNode p1 = sym(b), p2 = sym(b), p3 = sym(b);
         p1.upper = {sym(g.from({'m', '2', '3', 'a'}))};
         p2.upper = {sym(g.from({'n', '3', '4', 'b'}))};
         // The exponent on the right is the sum of the two on the left, built from the rows
         // already drawn: a to the m times a to the n goes with a to the m+n.
         p3.upper = p1.upper + FormulaRow{sym('+')} + p2.upper;
         // Three in ten discard the powers above and return a power of ten such as 10^6, where the
         // exponent hangs on the zero and not on a node for the whole number.
         if (g.chance(0.3f)) {
           FormulaNode ten = sym('1');
           FormulaNode zero = sym('0');
           zero.upper = {sym(g.digit(2, 9))};
           return FormulaRow{ten, zero};
         }
         return FormulaRow{p1, sym(g.from({0xD7, 0x2219, '+'})), p2, sym('='), p3};
       }},
      {"square root", F::School, 6,
       [](Grammar& g) {
         switch (g.count(0, 3)) {
           case 0: return FormulaRow{g.root(g.schoolNumber(), false), sym('=')} + g.schoolNumber();
           case 1: return FormulaRow{g.root({sym(g.variable()), sym(g.plusMinus()), sym(g.digit(1, 9))}, false)};
           case 2: return FormulaRow{g.root({sym(g.digit(2, 9))}, true), sym('=')} + g.schoolNumber();
           default: return FormulaRow{g.root({g.squared('a'), sym('+'), g.squared('b')}, false)};
         }
       }},
      {"quadratic formula", F::School, 2,
       [](Grammar& g) {
         // This formula is fixed and draws nothing, so each of its samples is the same tree until
         // the bar of the fraction is drawn.
         FormulaNode b2 = sym('b');
         b2.upper = {sym('2')};
         const FormulaRow top = FormulaRow{sym('-'), sym('b'), sym(0xB1), g.root({b2, sym('-'), sym('4'), sym('a'), sym('c')}, false)};
         return FormulaRow{sym('x'), sym('=')} + g.fraction(top, {sym('2'), sym('a')});
       }},
      {"trigonometry", F::School, 6,
       [](Grammar& g) {
         const uint16_t a = g.from({'x', 'x', 0x3B8, 0x3B1});
         FormulaNode sin2 = sym(0x4E01), cos2 = sym(0x4E02);
         sin2.upper = {sym('2')};
         cos2.upper = {sym('2')};
         switch (g.count(0, 3)) {
           case 0: return FormulaRow{sin2, sym(a), sym('+'), cos2, sym(a), sym('='), sym('1')};
           case 1:
             return FormulaRow{sym(g.from({0x4E01, 0x4E02, 0x4E03})), sym(a), sym('=')} +
                    g.fraction({sym(g.from({'a', 'b', 'x', '1'}))}, {sym(g.from({'c', 'r', '2'}))});
           case 2:
             return FormulaRow{sym(0x4E03), sym(a), sym('=')} + g.fraction({sym(0x4E01), sym(a)}, {sym(0x4E02), sym(a)});
           default:
             return FormulaRow{sym(g.from({0x4E01, 0x4E02}))} + g.parenthesised({sym(0x3B1), sym(g.plusMinus()), sym(0x3B2)}) +
                    sym('=') + g.schoolExpression(1);
         }
       }},
      {"logarithm", F::School, 4,
       [](Grammar& g) {
         FormulaNode log = sym(0x4E23);
         switch (g.count(0, 2)) {
           case 0:
             log.lower = {sym(g.from({'2', '3', '1'}))};
             // The base 1 is completed to 10, so the three possible bases are 2, 3 and 10.
             if (log.lower[0].code == '1') log.lower.push_back(sym('0'));
             return FormulaRow{log} + g.schoolNumber() + sym('=') + g.schoolNumber();
           case 1:
             return FormulaRow{sym(0x4E23)} + g.parenthesised({sym('a'), sym('b')}) +
                    FormulaRow{sym('='), sym(0x4E23), sym('a'), sym('+'), sym(0x4E23), sym('b')};
           default: return FormulaRow{sym(0x4E22), sym(g.from({'e', 'x'})), sym('=')} + g.schoolNumber();
         }
       }},
      {"circle and angles", F::School, 4,
       [](Grammar& g) {
         switch (g.count(0, 2)) {
           case 0: return FormulaRow{sym('A'), sym('='), sym(0x3C0), g.squared('r')};
           case 1: return FormulaRow{sym(g.from({'C', 'l'})), sym('='), sym('2'), sym(0x3C0), sym('r')};
           default:
             return FormulaRow{sym(g.from({0x3B8, 0x3B1, 0x3B2}))} + sym('=') + g.fraction({sym(0x3C0)}, {sym(g.digit(2, 6))});
         }
       }},
      {"series sum", F::School, 4,
       [](Grammar& g) {
         FormulaNode sum = sym(0x2211);
         // The same index is used below the sign and in the body, either as i with the closed form
         // n(n+1)/2 or as 1 over a power of i.
         const uint16_t i = g.from({'i', 'k', 'n'});
         sum.lower = {sym(i), sym('='), sym(g.from({'0', '1', '1'}))};
         sum.upper = {sym(g.chance(0.3f) ? 0x221E : 'n')};
         if (g.chance(0.5f))
           return FormulaRow{sum, sym(i), sym('=')} +
                  g.fraction(FormulaRow{sym('n')} + g.parenthesised({sym('n'), sym('+'), sym('1')}), {sym('2')});
         return FormulaRow{sum} + g.fraction({sym('1')}, {g.power(i)});
       }},
      {"integral of a power", F::School, 5,
       [](Grammar& g) {
         FormulaNode in = sym(0x222B);
         if (g.chance(0.7f)) {
           in.lower = {sym(g.from({'0', '1', 'a'}))};
           in.upper = {sym(g.from({'1', '2', 'b'}))};
         }
         FormulaRow body = g.chance(0.5f) ? FormulaRow{g.power('x')} : FormulaRow{sym('f')} + g.parenthesised({sym('x')});
         return FormulaRow{in} + body + sym(0x4E24) + sym('=') +
                (g.chance(0.5f) ? g.fraction({sym('1')}, {sym(g.digit(2, 4))}) : g.schoolExpression(1));
       }},
      {"standard limit", F::School, 4,
       [](Grammar& g) {
         if (g.chance(0.5f))
           return FormulaRow{g.limitOf('x', {sym('0')})} + g.fraction({sym(0x4E01), sym('x')}, {sym('x')}) + sym('=') + sym('1');
         return FormulaRow{g.limitOf('n', {sym(0x221E)})} + g.fraction({sym('1')}, {sym('n')}) + sym('=') + sym('0');
       }},
      {"slope", F::School, 4,
       [](Grammar& g) {
         if (g.chance(0.5f))
           return FormulaRow{sym('f'), sym('\'')} + g.parenthesised({sym('x')}) + sym('=') + g.schoolExpression(g.count(1, 2));
         return g.fraction({sym('d'), sym('y')}, {sym('d'), sym('x')}) + sym('=') + g.schoolExpression(g.count(1, 2));
       }},
      {"inequality", F::School, 4,
       [](Grammar& g) {
         // The draws are nested: 40 in 100 are a double inequality, 30 percent of the rest, or 18
         // in 100, use absolute bars, and the other 42 compare an expression with a number.
         if (g.chance(0.4f))
           return FormulaRow{sym('-'), sym(g.digit(1, 5)), sym(0x2264), sym('x'), sym(0x2264), sym(g.digit(1, 5))};
         if (g.chance(0.3f))
           return FormulaRow{sym('|'), sym('x'), sym('-'), sym(g.digit(1, 9)), sym('|'), sym('<'), sym(g.digit(1, 9))};
         return g.schoolExpression(2) + sym(g.from({'<', '>', 0x2264, 0x2265})) + g.schoolNumber();
       }},
      {"arithmetic", F::School, 6,
       [](Grammar& g) {
         if (g.chance(0.3f))
           return g.parenthesised(g.schoolNumber() + sym('+') + g.schoolNumber()) + sym(0xD7) + g.schoolNumber() +
                  sym('=') + g.schoolNumber();
         return g.schoolNumber() + sym(g.schoolOperator()) + g.schoolNumber() + sym(g.schoolRelation()) + g.schoolNumber();
       }},
      {"percent and ratio", F::School, 2,
       [](Grammar& g) {
         if (g.chance(0.5f)) return g.schoolNumber() + sym('%') + sym('=') + g.fraction(g.schoolNumber(), {sym('1'), sym('0'), sym('0')});
         return FormulaRow{sym(g.digit(1, 9)), sym(':'), sym(g.digit(1, 9)), sym('='), sym(g.digit(1, 9)), sym(':'), sym(g.digit(1, 9))};
       }},
      {"exponential", F::School, 3,
       [](Grammar& g) {
         FormulaNode e = sym(g.chance(0.6f) ? 'e' : g.digit(2, 3));
         e.upper = g.chance(0.5f) ? FormulaRow{sym('x')} : FormulaRow{sym('-'), sym(g.from({'x', 't'}))};
         return FormulaRow{sym('y'), sym('='), e} + (g.chance(0.5f) ? FormulaRow{sym('+'), sym(g.digit(1, 9))} : FormulaRow{});
       }},
      {"area and volume", F::School, 3,
       [](Grammar& g) {
         switch (g.count(0, 2)) {
           case 0: return FormulaRow{g.squared('a'), sym('+'), g.squared('b'), sym('='), g.squared('c')};
           case 1: return FormulaRow{sym('A'), sym('=')} + g.fraction({sym('1')}, {sym('2')}) + sym('b') + sym('h');
           default: return FormulaRow{sym('V'), sym('=')} + g.fraction({sym('4')}, {sym('3')}) + sym(0x3C0) + FormulaRow{g.squared('r', '3')};
         }
       }},
      {"sequence", F::School, 3,
       [](Grammar& g) {
         const FormulaNode an = g.scripted('a', {sym('n')});
         if (g.chance(0.5f))
           return FormulaRow{an, sym('='), g.scripted('a', {sym('1')}), sym('+')} +
                  g.parenthesised({sym('n'), sym('-'), sym('1')}) + sym('d');
         return FormulaRow{g.scripted('a', {sym('n'), sym('+'), sym('1')}), sym('='), sym(g.digit(2, 5)), an};
       }},
      {"two equations", F::School, 1,
       [](Grammar& g) {
         FormulaNode s = sym('{');
         for (int k = 0; k < 2; ++k)
           s.cells.push_back({g.coefficient() + sym('x') + sym(g.plusMinus()) + g.coefficient() + sym('y') + sym('=') + g.schoolNumber()});
         return FormulaRow{s};
       }},
  };
  return list;
}

// Every class the school templates can write (checked both ways by the grammar test and the
// coverage tool).
const std::vector<uint16_t> kSchoolClasses = [] {
  std::vector<uint16_t> c;
  for (uint16_t d = '0'; d <= '9'; ++d) c.push_back(d);
  // Lower-case j, o and w are missing because no school template draws them. The comma is missing
  // too, since school numbers have only points. A template that introduces a new symbol needs it
  // added here.
  for (const char* p = "abcdefghiklmnpqrstuvxyzACV+-=()/<>|%:.{'"; *p; ++p) c.push_back(static_cast<uint16_t>(*p));
  // 0x23AF is in the list although no school template names it: fraction() may draw a wide bar in
  // that shape, and drawn shapes count as classes too.
  for (uint16_t u : {0xB1, 0xD7, 0xF7, 0x3B1, 0x3B2, 0x3B8, 0x3C0, 0x2192, 0x2211, 0x2219, 0x221A, 0x221E, 0x222B,
                     0x2248, 0x2260, 0x2264, 0x2265, 0x23AF, 0x4E01, 0x4E02, 0x4E03, 0x4E19, 0x4E22, 0x4E23, 0x4E24})
    c.push_back(u);
  // Sorted first because unique removes only neighbouring duplicates; callers thereby get each
  // code once, in rising order.
  std::sort(c.begin(), c.end());
  c.erase(std::unique(c.begin(), c.end()), c.end());
  return c;
}();

}  // namespace

const char* familyName(FormulaFamily family) {
  switch (family) {
    case FormulaFamily::Train: return "train";
    case FormulaFamily::HeldOut: return "held-out";
    case FormulaFamily::School: return "school";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// Compares with the names that familyName gives, so the spelling is kept in one place. On an
// unknown name it returns false and leaves *family as it was.
bool parseFamily(const std::string& name, FormulaFamily* family) {
  for (FormulaFamily f : {FormulaFamily::Train, FormulaFamily::HeldOut, FormulaFamily::School})
    if (name == familyName(f)) {
      *family = f;
      return true;
    }
  return false;
}

// Anything that is neither train nor held-out gets 's', so a further family would need its own
// letter here for familyOfLayoutId to tell it apart.
char familyLetter(FormulaFamily family) { return family == FormulaFamily::Train ? 't' : family == FormulaFamily::HeldOut ? 'h' : 's'; }

// Looks at the first character only and does not check the rest of the id. An empty id gives false
// and leaves *family untouched.
bool familyOfLayoutId(const std::string& id, FormulaFamily* family) {
  for (FormulaFamily f : {FormulaFamily::Train, FormulaFamily::HeldOut, FormulaFamily::School})
    if (!id.empty() && id[0] == familyLetter(f)) {
      *family = f;
      return true;
    }
  return false;
}

// The list is filled while the program's static objects are set up, so initializers in other
// source files cannot rely on it.
const std::vector<uint16_t>& schoolClassCodes() { return kSchoolClasses; }

std::string writeFormulaLatex(const FormulaRow& row) { return rowText(row); }

const char* formulaRoleName(FormulaRole role) {
  switch (role) {
    case FormulaRole::Main: return "main";
    case FormulaRole::Numerator: return "numerator";
    case FormulaRole::Denominator: return "denominator";
    case FormulaRole::Radicand: return "radicand";
    case FormulaRole::Degree: return "degree";
    case FormulaRole::Superscript: return "superscript";
    case FormulaRole::Subscript: return "subscript";
    case FormulaRole::Above: return "above";
    case FormulaRole::Below: return "below";
    case FormulaRole::Accented: return "accented";
    case FormulaRole::Cell: return "cell";
    case FormulaRole::ClosingFence: return "closing fence";
  }
  return "?";
}

// Takes both results from one tree in one go, so they agree as long as the tree is not changed
// afterwards. Symbols of the main row have parent -1.
FormulaTruth formulaTruth(const FormulaRow& row) {
  FormulaTruth t;
  t.latex = writeFormulaLatex(row);
  Numbering(&t.symbols).row(row, -1, FormulaRole::Main);
  return t;
}

// Names come in list order. They point at string literals, so they stay valid after the returned
// vector is gone.
std::vector<const char*> formulaTemplates(FormulaFamily family) {
  std::vector<const char*> names;
  for (const NamedTemplate& t : templates())
    if (t.family == family) names.push_back(t.name);
  return names;
}

namespace {

bool opensItem(uint16_t c) { return c == ',' || c == '(' || c == '[' || c == '{'; }
bool isDigitCode(uint16_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// The recognizer keeps a comma between digits when the number before it starts an item (right after a
// comma or an opening bracket, with at most one digit or sign before that number's last digit), when
// a comma follows the digit after it, or when a point stands next to the pair ("f(2,5)", "[-12,5]",
// "1.5,2"): it reads what it sees, so a neighbour drawn as a comma counts as one.
void keepListCommas(FormulaRow* row) {
  FormulaRow& r = *row;
  // Gives the code as it looks at an offset from k, with 0 beyond either end of the row. Since 0
  // is neither a digit nor a comma nor a bracket, the tests below need no separate checks at the
  // ends.
  auto at = [&](size_t k, int offset) {
    const long i = static_cast<long>(k) + offset;
    if (i < 0 || i >= static_cast<long>(r.size())) return uint16_t{0};
    const FormulaNode& n = r[static_cast<size_t>(i)];
    return n.drawnAs == ',' ? n.drawnAs : n.code;
  };
  for (size_t k = 0; k < r.size(); ++k) {
    FormulaNode& n = r[k];
    // Each nested row is judged by itself: a bracket in the main row does not count as the
    // neighbour of a comma inside a script or a cell.
    for (FormulaRow* child : {&n.upper, &n.lower}) keepListCommas(child);
    for (auto& cellRow : n.cells)
      for (FormulaRow& cell : cellRow) keepListCommas(&cell);
    // Only a point that is drawn as a comma and has a digit on both sides can change. Points drawn
    // as points stay as they are.
    if (n.code != '.' || n.drawnAs != ',' || !isDigitCode(at(k, -1)) || !isDigitCode(at(k, 1))) continue;
    // In f(2,5) c1 is the bracket, so the comma is kept. In [12,5] or [-2,5] c1 is a digit or sign
    // and c2 the bracket, which also keeps it. In 312,5 without a bracket nearby no test holds and
    // the truth remains a point.
    const uint16_t c1 = at(k, -2), c2 = at(k, -3), after = at(k, 2);
    const bool digitOrSign = isDigitCode(c1) || c1 == '+' || c1 == '-' || c1 == 0xB1;
    if (opensItem(c1) || (digitOrSign && opensItem(c2)) || after == ',' || c1 == '.' || after == '.') {
      n.code = ',';
      // The code now says comma, so a separate drawn form is no longer needed. Neighbours see a
      // comma before and after this change, so the direction of the loop does not affect the
      // result.
      n.drawnAs = 0;
    }
  }
}

GeneratedFormula generateFormula(FormulaFamily family, uint64_t seed) {
  // Each family its own stream (the train and held-out streams as they always were).
  const uint64_t stream = family == FormulaFamily::Train ? 0 : family == FormulaFamily::HeldOut ? 0x5bd1e995ull : 0x5C4001ull;
  // The family's constant is mixed in after the seed is scrambled, so the same seed starts a
  // different stream in each family.
  Grammar g(mix64(seed) ^ stream);
  int total = 0;
  for (const NamedTemplate& t : templates())
    if (t.family == family) total += t.weight;
  // Gives a number from 0 to total - 1, one for each unit of weight, so the walk below always ends
  // at a template when the family has any.
  int pick = g.count(0, total - 1);
  for (const NamedTemplate& t : templates()) {
    if (t.family != family) continue;
    // A train draw of 12 passes the first template, whose weight is 10, leaving 2, and 2 is below
    // the 6 of the second, which is taken.
    if (pick < t.weight) {
      GeneratedFormula f{t.make(g), {}, t.name};
      // Has to run before the truth is taken, because it can turn a point into a comma, and both
      // the LaTeX and the symbol list must show that.
      keepListCommas(&f.tree);
      f.truth = formulaTruth(f.tree);
      return f;
    }
    pick -= t.weight;
  }
  return {};
}

// Built on first use from the stroke table and returned by reference afterwards. The codes keep
// the order of the table, and unlike the school list they are neither sorted nor stripped of
// duplicates.
const std::vector<uint16_t>& mathClassCodes() {
  static const std::vector<uint16_t> codes = [] {
    std::vector<uint16_t> c;
    for (const CodeStrokeRow& row : kCodes) c.push_back(row.code);
    return c;
  }();
  return codes;
}

}  // namespace ink
