// Symbol boxes of a formula from hfmath's layout. The tree is written a second time in the LaTeX that
// hfmath knows (no \left and \right; a command it cannot size replaced by a stand-in of about the same
// size), `hfmath_layout.js` lays that out at generation time, and the leaves it gives are matched
// back to the tree's symbols: a run of characters that hfmath keeps as one leaf ("xy", "5km") is
// split among its symbols, the bar hfmath draws over a radicand joins the root's box, and matrix
// fences are stretched over their cells.
#ifndef TOOLS_INK_FORMULA_LAYOUT_H
#define TOOLS_INK_FORMULA_LAYOUT_H

#include <istream>
#include <map>
#include <string>
#include <vector>

#include "tools/ink/formula_grammar.h"

namespace ink {

struct LayoutBox {
  float x = 0, y = 0, w = 0, h = 0;  // em units of the layout (a line of text is 2 high), y down
};

struct LayoutLeaf {
  bool symbol;  // hfmath's "symb" leaf; otherwise a run of characters
  LayoutBox box;
  std::string text;
};

// The LaTeX hfmath is given for a tree.
std::string hfmathLatex(const FormulaRow& tree);

// The box of every symbol in the reader's numbering (formulaTruth order). False, with the reason, when
// the leaves do not match the tree.
bool placeSymbols(const FormulaRow& tree, const std::vector<LayoutLeaf>& leaves, std::vector<LayoutBox>* boxes,
                  std::string* error);

// Reads the output of hfmath_layout.js: the leaves of each formula by its id (formulas hfmath
// refused are left out).
std::map<std::string, std::vector<LayoutLeaf>> readLayouts(std::istream& in);

// The formulas of a layout file, their ids naming the family and seed ("t:17", "h:17", "s:17"), each
// with its symbol boxes. A formula whose leaves do not match its tree, or whose id names no family,
// is left out (and counted in *unplaced, with its id and the reason in *firstError for the first).
struct LaidOutFormula {
  std::string id;
  GeneratedFormula formula;
  std::vector<LayoutBox> boxes;
};
std::vector<LaidOutFormula> readLaidOutFormulas(std::istream& in, long* unplaced = nullptr,
                                                std::string* firstError = nullptr);

}  // namespace ink

#endif  // TOOLS_INK_FORMULA_LAYOUT_H
