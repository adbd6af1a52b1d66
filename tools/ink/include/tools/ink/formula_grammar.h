// Formulas for training and testing the math recognizer: a grammar of templates that builds formula
// trees over all 247 math classes, the LaTeX the recognizer's writer gives for a tree (character for
// character), and the ground truth of every formula: its symbols numbered as the LaTeX reader numbers
// them, each with its class and its place in the structure.
//
// Two disjoint families of templates: the train family for training and validation, the held-out
// family for final figures only (formulas of shapes the models never saw). Leaves are drawn from the
// same weighted class pools in both, so every class occurs in both. A third family, "school", holds
// the formulas of school and first-year university work with their own weighting (digits, x, y, n,
// a, b, + - =, powers, fractions, roots, sin, cos, log, a few Greek letters, sums, integrals, limits);
// it is a family to measure and train on, beside the other two.
#ifndef TOOLS_INK_FORMULA_GRAMMAR_H
#define TOOLS_INK_FORMULA_GRAMMAR_H

#include <cstdint>
#include <string>
#include <vector>

namespace ink {

// One node of a formula tree as the writer sees it. `code` is the class the recognizer outputs for
// the symbol; the children are rows: scripts (upper/lower of a symbol), the parts of a fraction (bar
// '-' with upper and lower), an overline ('-' with lower only), accents (0x2E dot, 0x2192 arrow,
// 0x2312 arc, with lower only), a root (0x221A: lower is the radicand, degree the degree), the
// limits of a big operator or of min, max, lim, and the cells of a matrix (a fence with cells and a
// closing fence) or of an equation system ('{' with cells, no closing fence).
struct FormulaNode;
using FormulaRow = std::vector<FormulaNode>;
struct FormulaNode {
  uint16_t code = 0;
  FormulaRow upper, lower, degree;
  std::vector<std::vector<FormulaRow>> cells;  // rows of cells
  uint16_t closingFence = 0;                   // of a matrix
  // The library class the symbol is drawn with when it differs from `code`: a long fraction bar is
  // drawn as the horizontal line extension 0x23AF, a decimal comma is the point drawn as ','.
  uint16_t drawnAs = 0;
};

// The writer's LaTeX of a row.
std::string writeFormulaLatex(const FormulaRow& row);

// Where a symbol stands relative to its parent (the symbol that owns the row it is on).
enum class FormulaRole : uint8_t {
  Main,         // the formula's own baseline
  Numerator,    // above a fraction bar
  Denominator,  // below a fraction bar
  Radicand,
  Degree,
  Superscript,
  Subscript,
  Above,        // upper limit of a big operator
  Below,        // lower limit of a big operator or of min/max/lim
  Accented,     // under an overline or accent
  Cell,         // in a matrix or equation-system cell
  ClosingFence, // the closing fence of a matrix
};
const char* formulaRoleName(FormulaRole role);

struct TruthSymbol {
  uint16_t code;    // the class in the tree
  uint16_t glyph;   // the library class drawn for it
  int parent;       // symbol number of the owner of its row, -1 on the main baseline
  FormulaRole role;
  int previous;     // the symbol before it on its row, -1 at the start of a row
  int cellRow = -1, cellColumn = -1;
};

struct FormulaTruth {
  std::string latex;
  // In the reader's numbering: the order in which the symbols' texts appear in the LaTeX (a fraction's
  // bar before its parts, a root before its degree and radicand, a base before its subscript and
  // superscript, a big operator before its lower and upper limits, a matrix's fence, its cells row by
  // row, its closing fence, then its superscript and subscript).
  std::vector<TruthSymbol> symbols;
};

FormulaTruth formulaTruth(const FormulaRow& row);

enum class FormulaFamily : uint8_t { Train, HeldOut, School };

// "train", "held-out", "school"; and the letter of layout ids ("t:17", "h:17", "s:17").
const char* familyName(FormulaFamily family);
bool parseFamily(const std::string& name, FormulaFamily* family);
char familyLetter(FormulaFamily family);
// The family of a layout id by its letter; false for another letter.
bool familyOfLayoutId(const std::string& id, FormulaFamily* family);

struct GeneratedFormula {
  FormulaRow tree;
  FormulaTruth truth;
  const char* templateName;
};

// The names of the templates of a family; the two lists share no name.
std::vector<const char*> formulaTemplates(FormulaFamily family);

// A formula of the family, fixed by the seed.
GeneratedFormula generateFormula(FormulaFamily family, uint64_t seed);

// A decimal comma (the point drawn as ',') whose row makes it look like a list's comma to the
// recognizer becomes a plain comma in the tree, so that the truth is what the recognizer writes for
// it; every other decimal comma is written as the point. `generateFormula` applies it.
void keepListCommas(FormulaRow* row);

// The 247 math classes, ascending.
const std::vector<uint16_t>& mathClassCodes();

// The classes the school family's templates can write, ascending.
const std::vector<uint16_t>& schoolClassCodes();

}  // namespace ink

#endif  // TOOLS_INK_FORMULA_GRAMMAR_H
