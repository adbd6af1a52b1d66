// The LaTeX for hfmath, the matching of its leaves to the tree's symbols, and the layout file reader.
#include "tools/ink/formula_layout.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

namespace ink {
namespace {

// Turns a formula tree into LaTeX for hfmath and, in the same pass, into the list of leaves that
// hfmath is expected to lay out for it. Matching the actual leaves against that list in order
// gives each symbol of the tree its box. The two sides share only the symbol numbers: the writer
// counts symbols in the order in which formulaTruth lists them, so a change of that order on one
// side breaks the other. Layouts come from a text file keyed by formula id, and the tree is
// generated again from the id before its symbols are placed.
bool isBigOperator(uint16_t c) {
  return c == 0x220F || c == 0x2211 || c == 0x222B || c == 0x222E || c == 0x4E12 || c == 0x4E13 || c == 0x4E19;
}
// A left brace is missing here on purpose: it opens cells too, but the writer gives it no closing
// fence and no scripts.
bool isMatrixFence(uint16_t c) { return c == '[' || c == '(' || c == '|' || c == 0x2016; }

struct StandIn {
  const char* text;
  bool symbol;  // hfmath makes it a "symb" leaf; otherwise its characters join a run
};

// What hfmath is given for a symbol: its own command where hfmath knows it, otherwise something of
// about its size (its glyph is drawn from the library anyway).
StandIn standIn(uint16_t code) {
  // Looked up before the ranges below, so its entries win over them: 0x2260 becomes \neq though it
  // lies in the range that gives \equiv.
  static const std::map<uint16_t, StandIn> table = {
      {'(', {"(", true}}, {')', {")", true}}, {'[', {"[", true}}, {']', {"]", true}}, {'|', {"|", true}},
      {'{', {"\\{", true}}, {'}', {"\\}", true}}, {'#', {"\\#", true}}, {'$', {"\\$", true}},
      {'%', {"\\%", true}}, {'&', {"\\&", true}}, {'\\', {"/", false}}, {'~', {"\\sim", true}},
      {0xA2, {"c", false}}, {0xA3, {"L", false}}, {0xA5, {"Y", false}}, {0xA9, {"\\bigcirc", true}},
      {0xB1, {"\\pm", true}}, {0xD7, {"\\times", true}}, {0xF7, {"\\div", true}},
      {0x0393, {"\\Gamma", true}}, {0x0394, {"\\Delta", true}}, {0x03A9, {"\\Omega", true}},
      {0x03B1, {"\\alpha", true}}, {0x03B2, {"\\beta", true}}, {0x03B3, {"\\gamma", true}},
      {0x03B4, {"\\delta", true}}, {0x03B5, {"\\varepsilon", true}}, {0x03B7, {"\\eta", true}},
      {0x03B8, {"\\theta", true}}, {0x03BB, {"\\lambda", true}}, {0x03BC, {"\\mu", true}},
      {0x03BD, {"\\nu", true}}, {0x03C0, {"\\pi", true}}, {0x03C1, {"\\rho", true}}, {0x03C3, {"\\sigma", true}},
      {0x03C4, {"\\tau", true}}, {0x03C6, {"\\varphi", true}}, {0x03C7, {"\\chi", true}}, {0x03C8, {"\\psi", true}},
      {0x03C9, {"\\omega", true}}, {0x03D5, {"\\phi", true}}, {0x2016, {"\\|", true}}, {0x2026, {"...", false}},
      {0x20A9, {"W", false}}, {0x20AC, {"C", false}}, {0x2102, {"C", false}}, {0x2115, {"N", false}},
      {0x211A, {"Q", false}}, {0x211D, {"R", false}}, {0x2124, {"Z", false}}, {0x2190, {"\\gets", true}},
      {0x2200, {"\\exists", true}}, {0x2202, {"\\partial", true}}, {0x2203, {"\\exists", true}},
      {0x2204, {"\\exists", true}}, {0x2205, {"0", false}}, {0x2207, {"\\nabla", true}}, {0x2208, {"\\in", true}},
      {0x2209, {"\\in", true}}, {0x220B, {"\\in", true}}, {0x220C, {"\\in", true}}, {0x220F, {"\\prod", true}},
      {0x2211, {"\\sum", true}}, {0x2218, {"\\circ", true}}, {0x2219, {"\\cdot", true}}, {0x221A, {"\\sqrt", true}},
      {0x221D, {"\\propto", true}}, {0x221E, {"\\infty", true}}, {0x2220, {"\\angle", true}},
      {0x2225, {"\\|", true}}, {0x2227, {"\\cap", true}}, {0x2229, {"\\cap", true}}, {0x222A, {"\\cup", true}},
      {0x222B, {"\\int", true}}, {0x222E, {"\\oint", true}}, {0x2260, {"\\neq", true}}, {0x2261, {"\\equiv", true}},
      {0x2264, {"\\leq", true}}, {0x2265, {"\\geq", true}}, {0x2282, {"\\subset", true}},
      {0x2283, {"\\supset", true}}, {0x22A5, {"\\perp", true}}, {0x25A1, {"\\Box", true}},
      {0x4E01, {"\\sin", true}}, {0x4E02, {"\\cos", true}}, {0x4E03, {"\\tan", true}}, {0x4E04, {"\\sinh", true}},
      {0x4E05, {"\\cosh", true}}, {0x4E06, {"\\tanh", true}}, {0x4E07, {"\\arcsin", true}},
      {0x4E08, {"\\arccos", true}}, {0x4E09, {"\\arctan", true}}, {0x4E10, {"\\cot", true}},
      {0x4E11, {"\\coth", true}}, {0x4E12, {"min", false}}, {0x4E13, {"max", false}}, {0x4E14, {"arg", false}},
      {0x4E15, {"argmin", false}}, {0x4E16, {"argmax", false}}, {0x4E17, {"inf", false}}, {0x4E18, {"sup", false}},
      {0x4E19, {"\\lim", true}}, {0x4E20, {"liminf", false}}, {0x4E21, {"limsup", false}}, {0x4E22, {"\\ln", true}},
      {0x4E23, {"\\log", true}}, {0x4E24, {"dx", false}}, {0x4E25, {"dy", false}}, {0x4E26, {"dz", false}},
      {0x4E27, {"dt", false}}, {0x4E28, {"arc", false}}, {0x4F07, {"um", false}}, {0x4F14, {"ul", false}},
      {0x4F21, {"ug", false}}, {0x4F23, {"us", false}},
  };
  // An empty entry marks a unit that the table above supplies: 0x4F07 would be index 6, but its
  // "um" has been returned by then.
  static const char* const kUnits[] = {"km", "hm", "dam", "dm", "cm", "mm", "", "ha", "hl", "dal", "dl", "cl", "ml", "",
                                        "kg", "hg", "dag", "dg", "cg", "mg", "", "ms", "", "GHz", "MHz", "kHz", "Hz"};
  auto it = table.find(code);
  if (it != table.end()) return it->second;
  if (code >= 0x4F01 && code <= 0x4F27) {
    // The code's last two hex digits are read as decimal ones: 0x4F14 gives 1 * 10 + 4 - 1 = 13.
    const int k = (code >> 4 & 0xF) * 10 + (code & 0xF) - 1;  // 0x4F01 -> 0, 0x4F27 -> 26
    return {kUnits[k], false};
  }
  if (code >= 0x2191 && code <= 0x21D5) return {"\\to", true};
  if (code >= 0x2243 && code <= 0x226B) return {"\\equiv", true};
  if (code >= 0x2284 && code <= 0x2289) return {"\\subset", true};
  if (code > 0x20 && code < 0x7F) {
    // The pointer handed out must outlive the call, so each character has its own static slot,
    // whose second byte stays zero and ends the string.
    static char ascii[128][2];
    ascii[code][0] = static_cast<char>(code);
    return {ascii[code], false};
  }
  return {"x", false};
}

// One expected leaf (or part of a run) in hfmath's order.
struct Piece {
  // Index into the symbols of the tree. Several pieces may carry the same index, as the sign and
  // the bar of a root do.
  int symbol;
  bool isSymbol;
  // What the leaf's text must equal, or this symbol's share of a run's text.
  std::string text;
};

// Builds the LaTeX and the pieces side by side. Their orders may differ: the text follows LaTeX
// syntax, the pieces follow the order of hfmath's leaves, and the numbers follow the tree.
class Writer {
 public:
  std::string text;
  std::vector<Piece> pieces;

  // Writes a row; symbols are numbered in the reader's order from `next_`.
  void row(const FormulaRow& r) {
    for (const FormulaNode& a : r) node(a);
  }

 private:
  struct Part {
    std::string text;
    std::vector<Piece> pieces;
  };
  // Writes a sub-row apart, with the counter taken over and handed back. Symbols are thus numbered
  // when sub is called, while their text and pieces go wherever the caller puts them later; the
  // order of the sub calls must follow the tree's order.
  Part sub(const FormulaRow& r) {
    Writer w;
    w.next_ = next_;
    w.row(r);
    next_ = w.next_;
    return {w.text, w.pieces};
  }
  void put(const Part& p) {
    text += p.text;
    pieces.insert(pieces.end(), p.pieces.begin(), p.pieces.end());
  }
  void braced(const char* before, const Part& p) {
    text += before;
    text += "{";
    put(p);
    text += "}";
  }
  void symbolPiece(int self, const StandIn& s) {
    // A command followed by a letter needs a blank to end it.
    text += s.text;
    // The blank goes into the LaTeX only; the piece keeps the bare command, since that is compared
    // with the leaf.
    if (s.text[0] == '\\' && std::isalpha(static_cast<unsigned char>(s.text[1]))) text += " ";
    pieces.push_back({self, s.symbol, s.text});
  }

  void node(const FormulaNode& a) {
    // Taken before any sub-row is written, so a symbol has a lower number than everything that
    // hangs on it.
    const int self = next_++;
    const bool up = !a.upper.empty(), low = !a.lower.empty();
    const uint16_t m = a.code;
    // The same code is a fraction bar with both rows, an overline with only the lower one, and a
    // plain minus with neither, so this test comes first. For a over b the numbers are bar 0, a 1,
    // b 2.
    if (m == '-' && up && low) {
      pieces.push_back({self, true, "\\bar"});
      const Part u = sub(a.upper), l = sub(a.lower);
      text += "\\frac";
      braced("", u);
      braced("", l);
    } else if (!a.cells.empty() && (isMatrixFence(m) || m == '{')) {
      symbolPiece(self, standIn(m));
      text += "\\begin{matrix}";
      for (size_t r = 0; r < a.cells.size(); ++r) {
        if (r > 0) text += " \\\\ ";
        for (size_t c = 0; c < a.cells[r].size(); ++c) {
          if (c > 0) text += " & ";
          // Cells are numbered row by row, after the opening fence and before the closing one.
          put(sub(a.cells[r][c]));
        }
      }
      text += "\\end{matrix}";
      if (m != '{') {
        // The closing fence is a symbol of its own. Its number is taken after all cells and before
        // the scripts, which are written behind it.
        symbolPiece(next_++, standIn(a.closingFence));
        if (up) braced("^", sub(a.upper));
        if (low) braced("_", sub(a.lower));
      }
    } else if (low && !up && (m == '-' || m == '.' || m == 0x2190 || m == 0x2192 || m == 0x2312)) {
      const char* accent = m == 0x2190 ? "\\overleftarrow" : (m == 0x2192 ? "\\overrightarrow" : "\\overline");
      pieces.push_back({self, true, accent});
      braced(accent, sub(a.lower));
    } else if (m == 0x221A && low) {
      pieces.push_back({self, true, "\\sqrt"});
      pieces.push_back({self, true, "\\bar"});  // hfmath's bar over the radicand belongs to the root
      // Numbers run degree, radicand, exponent, but the radicand's pieces are put before the
      // degree's. A cube root of x has root 0, 3 as 1 and x as 2; its text is \sqrt[3]{x} and its
      // pieces are \sqrt, \bar, x, 3.
      const Part d = sub(a.degree), l = sub(a.lower), u = sub(a.upper);
      text += "\\sqrt";
      // Only the text is added here; the degree's pieces have to wait until the radicand's are in.
      if (!a.degree.empty()) text += "[" + d.text + "]";
      braced("", l);
      pieces.insert(pieces.end(), d.pieces.begin(), d.pieces.end());
      if (up) braced("^", u);
    } else if ((isBigOperator(m) && (up || low)) || (low && m >= 0x4E12 && m <= 0x4E21)) {
      // hfmath sets limits below \lim only: the other limit words stand in as \lim.
      symbolPiece(self, m >= 0x4E12 && m <= 0x4E21 ? StandIn{"\\lim", true} : standIn(m));
      // The lower row is numbered before the upper one, the reverse of a fraction.
      if (low) braced("_", sub(a.lower));
      if (up) braced("^", sub(a.upper));
    } else {
      symbolPiece(self, standIn(a.drawnAs != 0 ? a.drawnAs : m));  // laid out as drawn (a decimal comma)
      if (low) braced("_", sub(a.lower));
      if (up) braced("^", sub(a.upper));
    }
  }

  // Number of the next symbol; a sub-row's writer starts from its parent's value.
  int next_ = 0;
};

// Relative widths of characters within a run, so that "il" and "mw" split where the letters are.
float charWidth(char c) {
  // Only the ratios matter, as placeSymbols scales them to the leaf: "mi" in a box 19 wide gives m
  // 14 and i 5.
  if (std::strchr("il1.,;:!'|jtf", c) != nullptr) return 0.5f;
  if (std::strchr("mwMW", c) != nullptr) return 1.4f;
  return 1.0f;
}

LayoutBox unite(const LayoutBox& a, const LayoutBox& b) {
  const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const float right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

}  // namespace

// Runs the same pass as placeSymbols, so leaves laid out from this text fit the pieces found there
// for the same tree.
std::string hfmathLatex(const FormulaRow& tree) {
  Writer w;
  w.row(tree);
  return w.text;
}

// Fills one box per symbol in formulaTruth's order. Every piece must be used up exactly, else it
// returns false with the reason in error, which may be null; boxes may then be partly filled.
bool placeSymbols(const FormulaRow& tree, const std::vector<LayoutLeaf>& leaves, std::vector<LayoutBox>* boxes,
                  std::string* error) {
  Writer w;
  w.row(tree);
  const FormulaTruth truth = formulaTruth(tree);
  boxes->assign(truth.symbols.size(), LayoutBox{});
  std::vector<bool> placed(truth.symbols.size(), false);
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  size_t p = 0;
  for (const LayoutLeaf& leaf : leaves) {
    // These leaves stand for no symbol of the tree, so the writer makes no piece for them.
    if (leaf.symbol && (leaf.text == "\\left" || leaf.text == "\\right" || leaf.text == "\\mathrm")) continue;
    if (p >= w.pieces.size()) return fail("more leaves than symbols at \"" + leaf.text + "\"");
    // A symbol on either side forces a one-to-one match, so a symbol leaf cannot be swallowed by a
    // run.
    if (w.pieces[p].isSymbol || leaf.symbol) {
      const Piece& piece = w.pieces[p];
      if (piece.text != leaf.text) return fail("leaf \"" + leaf.text + "\" where \"" + piece.text + "\" was expected");
      // A second piece of the same symbol widens its box instead of replacing it: a root ends up
      // round both its sign and its bar.
      const size_t k = static_cast<size_t>(piece.symbol);
      (*boxes)[k] = placed[k] ? unite((*boxes)[k], leaf.box) : leaf.box;
      placed[k] = true;
      ++p;
      continue;
    }
    // A run of characters: take pieces until their texts make up the leaf's text.
    std::string run;
    // One leaf may cover several tree symbols, such as "2ab" for three. A piece that overshoots
    // the leaf's length makes the texts differ and fails below.
    const size_t first = p;
    while (p < w.pieces.size() && !w.pieces[p].isSymbol && run.size() < leaf.text.size()) run += w.pieces[p++].text;
    if (run != leaf.text) return fail("run \"" + leaf.text + "\" does not match \"" + run + "\"");
    float total = 0;
    for (char c : run) total += charWidth(c);
    float x = leaf.box.x;
    for (size_t q = first; q < p; ++q) {
      float width = 0;
      for (char c : w.pieces[q].text) width += charWidth(c);
      // The total is at least 0.5 here: pieces are taken only for a leaf with text, and the run
      // equals that text. Only the width is shared out; each symbol gets the leaf's full height.
      width *= leaf.box.w / total;
      const size_t k = static_cast<size_t>(w.pieces[q].symbol);
      (*boxes)[k] = {x, leaf.box.y, width, leaf.box.h};
      placed[k] = true;
      x += width;
    }
  }
  if (p != w.pieces.size()) return fail("fewer leaves than symbols");
  // Matrix fences as tall as their cells.
  for (size_t k = 0; k < truth.symbols.size(); ++k) {
    const TruthSymbol& s = truth.symbols[k];
    // The fence grows with each cell symbol in turn, so it spans them all after the last one; its
    // x and width stay.
    if (s.role != FormulaRole::Cell || s.parent < 0) continue;
    const size_t fence = static_cast<size_t>(s.parent);
    LayoutBox& b = (*boxes)[fence];
    // Both edges are worked out before b changes. A fence at y 10, height 10, with a cell symbol
    // at y 5, height 20, becomes y 5, height 20.
    const float top = std::min(b.y, (*boxes)[k].y), bottom = std::max(b.y + b.h, (*boxes)[k].y + (*boxes)[k].h);
    b.y = top;
    b.h = bottom - top;
    // The closing fence is numbered after its opening one, so the search can start there. A left
    // brace finds none.
    for (size_t c = fence + 1; c < truth.symbols.size(); ++c)
      if (truth.symbols[c].role == FormulaRole::ClosingFence && truth.symbols[c].parent == static_cast<int>(fence)) {
        (*boxes)[c].y = top;
        (*boxes)[c].h = bottom - top;
      }
  }
  return true;
}

// A formula is a "formula <id>" line, leaf lines and "end". It is stored only at its "end", so one
// cut off is dropped, and a repeated id replaces the earlier one.
std::map<std::string, std::vector<LayoutLeaf>> readLayouts(std::istream& in) {
  std::map<std::string, std::vector<LayoutLeaf>> out;
  std::string line, id;
  std::vector<LayoutLeaf> leaves;
  // False outside a formula and after anything that spoils it.
  bool ok = false;
  while (std::getline(in, line)) {
    if (line.rfind("formula ", 0) == 0) {
      id = line.substr(8);
      leaves.clear();
      ok = true;
    } else if (line == "end") {
      if (ok) out[id] = leaves;
      ok = false;
    } else if (line.rfind("error", 0) == 0) {
      ok = false;
    } else if (line.size() > 2 && (line[0] == 's' || line[0] == 'c') && line[1] == ' ') {
      // Four numbers, one blank, then the rest of the line as text, which may hold blanks itself.
      // One bad leaf line drops the whole formula, since a missing leaf would upset the matching.
      std::istringstream fields(line.substr(2));
      LayoutLeaf leaf;
      leaf.symbol = line[0] == 's';
      if (fields >> leaf.box.x >> leaf.box.y >> leaf.box.w >> leaf.box.h && fields.get() == ' ' &&
          std::getline(fields, leaf.text) && !leaf.text.empty())
        leaves.push_back(leaf);
      else
        ok = false;
    }
  }
  return out;
}

// Counts failures on top of what unplaced already holds. The text in firstError is written only
// when that count is given and goes from zero to one.
std::vector<LaidOutFormula> readLaidOutFormulas(std::istream& in, long* unplaced, std::string* firstError) {
  std::vector<LaidOutFormula> out;
  for (const auto& [id, leaves] : readLayouts(in)) {
    FormulaFamily family;
    // Stands unless placeSymbols is reached and puts its own reason in its place.
    std::string error = "no family of that letter";
    LaidOutFormula f{id, {}, {}};
    if (familyOfLayoutId(id, &family)) {
      // The digits from the id's third character on are the seed. The generator must give the same
      // tree as when the layout was made, or the leaves will not match.
      f.formula = generateFormula(family, std::strtoull(id.c_str() + 2, nullptr, 10));
      if (placeSymbols(f.formula.tree, leaves, &f.boxes, &error)) {
        out.push_back(std::move(f));
        continue;
      }
    }
    if (unplaced != nullptr && (*unplaced)++ == 0 && firstError != nullptr) *firstError = id + ": " + error;
  }
  return out;
}

}  // namespace ink
