// Handwriting-like formulas for tests and benchmarks of the math recognizer: formulas of the ink
// tools' grammar (every math class, in the LaTeX the writer produces), laid out into symbol boxes
// (scripts, fractions, radicals with degrees, overlines and accents, big operators and words with
// limits, matrices) and drawn as strokes from hand-made glyph templates, or from the ink tools'
// glyph library where no template exists, with jitter, slant, scale, a pen sampled at a fixed rate
// (slow on small marks and into corners, a tap for a dot) and writing habits that put a symbol's
// strokes apart in writing order.
// Deterministic for a given seed. With each formula comes its truth: the code, strokes and box of
// every symbol and the LaTeX the writer would give for it.
#ifndef MATH_CORE_TESTING_FORMULA_GENERATOR_H
#define MATH_CORE_TESTING_FORMULA_GENERATOR_H

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/ink/formula_grammar.h"
#include "math/core/hmc_segment.h"
#include "math/core/hmc_symbol_codes.h"

namespace hmc_test {

// One node of a formula as the writer sees it: a code with the rows above and below it (scripts,
// the two parts of a fraction under a bar '-', the contents of a radical and its degree, the limits
// of a big operator, the row under an overline or accent: '-', '.', 0x2190, 0x2192, 0x2312 with a
// lower row only).
struct Item;
using Row = std::vector<Item>;
struct Item {
  HMC_SYMBOL_CODE code = 0;
  Row upper, lower;
  // A matrix opened by code ("[", "(", "|", or "{" for an equation system): its cells row by row, an
  // empty row for an empty cell. With fenceOnly the one cell is the content of tall brackets that
  // make no matrix.
  std::vector<std::vector<Row>> cells;
  bool fenceOnly = false;
  Row degree;  // of a radical
  // The matrix's closing fence when it is not the partner of its opening one; the matrix's own
  // scripts stand on it.
  HMC_SYMBOL_CODE closingFence = 0;
  // The glyph drawn for a plain symbol when it is not the code's own (a decimal comma: the point
  // drawn as ',').
  HMC_SYMBOL_CODE drawnAs = 0;
};

// Writing habits that separate a symbol's strokes in writing order.
enum class Habit {
  kNone,
  kLateDot,       // the dot of i or j written after the next symbol
  kLateCrossbar,  // the crossbar of t or f written after the next symbol
  kSplitBar,      // a fraction bar in two pieces, the second after the denominator
};
const char* habitName(Habit habit);

using Stroke = std::vector<std::pair<int, int>>;

struct FormulaSymbol {
  HMC_SYMBOL_CODE code;
  HMC_RECT box;              // of its points, input units
  std::vector<int> strokes;  // indices into Formula::strokes, in writing order
  Habit habit;               // the habit this symbol was written with
  bool inMatrix = false;     // a fence or element of a matrix
  bool real = false;         // written by a real hand (the real sources), not drawn from a glyph
  int matrixRow = -1, matrixColumn = -1;  // the cell of an element, -1 for a fence
};

struct Formula {
  Row tree;
  std::string latex;                   // as the writer would write the tree
  std::vector<FormulaSymbol> symbols;  // in the order they were begun
  std::vector<Stroke> strokes;         // in writing order
  std::vector<int> strokeSymbol;       // the symbol of each stroke
  // relation[i][j]: where symbol j stands as seen from symbol i (1 right, 2 below, 3 subscript,
  // 4 superscript, 5 inside a radical, 6-10 their inverses, 0 none), derived from the structure as a
  // reader of the LaTeX derives it: every symbol of a row to every later one of that row, a base to
  // the symbols of its scripts' rows, a bar or big operator to every symbol of its upper part (above)
  // and lower part (below), a radical to the symbols of its contents' row; each mirrored.
  std::vector<std::vector<int8_t>> relation;
  // The eight neighbour slots of each symbol (radical-of, above, container, left, right, sup-base,
  // below, sub-base; -1 none): the next and previous symbol of its row, the base of its script, the
  // innermost radical and the innermost bar or big operator it stands inside, over or under; a bar or
  // big operator names the symbol of each part nearest to it in height.
  std::vector<std::array<int16_t, 8>> links;

  // The request's point list: each stroke and its end marker, then the ink end.
  std::vector<uint16_t> ink() const;
};

// Where a symbol's shape comes from: the fixed templates the engine's tests were written against
// (one shape a symbol where there is one), or for every symbol an allograph of the ink tools' glyph
// library drawn as the character models' training (train style) or held-out (held-out style)
// samples are. Models trained and measured on formulas need the library's shapes: the templates are
// shapes no character model has seen. The writer sources draw the whole formula by one writer of the
// ink tools' train or held-out writer range: the writer's allographs, ink (slant, loops, hooks,
// joins, speed, sampling rate) and layout habits (script raise and size, bar and radical reach,
// limits beside their operator, drifting baseline, uneven gaps, the order of bars and dots). The font
// sources are writer sources whose writer draws a handwriting font's glyphs (a training font by a train
// writer, a validation font by a held-out writer) wherever the font has the class.
// The real sources take every symbol that people wrote on tablets from one real hand (a writer of one
// collection site per category: tools/ink/real_chars.h) where that hand wrote it, of the training or
// the validation sites; a symbol the hand never wrote, and the layout, come from the font source of
// the same side (a train writer with a training font for the training sites, a held-out writer with a
// validation font for the validation sites). The collection is read from $INK_UNIPEN_DIR, else from
// the shared data beside the repository.
enum class GlyphSource {
  kTemplates, kLibraryTrain, kLibraryHeldOut, kWritersTrain, kWritersHeldOut, kFontsTrain, kFontsValidation,
  kRealTrain, kRealValidation
};

struct DrawOptions {
  uint32_t seed = 1;
  GlyphSource glyphs = GlyphSource::kTemplates;
  int size = 100;            // em height of a symbol, input units
  double jitter = 1.5;       // deviation of each point, input units
  double slant = 0.1;        // largest slant, x shift per unit of height either way
  double scale = 0.1;        // largest change of size per symbol either way
  double step = 0.06;        // distance the pen moves between samples at full speed on a stroke one em
                             // long, in ems; slower on shorter strokes, at the ends and into corners
  double lateDot = 0;        // probability of each habit where it can occur
  double lateCrossbar = 0;
  double splitBar = 0;
};

// The LaTeX the writer gives for a tree.
std::string writeLatex(const Row& tree);
// Lays out and draws a tree.
Formula drawFormula(const Row& tree, const DrawOptions& options);
// A formula of the ink tools' grammar (its train family), drawn.
Formula randomFormula(uint32_t seed, const DrawOptions& options);

// Matrices of the writer's kinds, and tall brackets around stacked content that make no matrix.
enum class MatrixKind { kSquareBrackets, kParentheses, kBars, kUpperTriangle, kDiagonal, kSystem, kTallBrackets };
const char* matrixKindName(MatrixKind kind);
// A random formula of the kind, drawn: a matrix alone, or the tall brackets with a term after them.
Formula randomMatrix(uint32_t seed, MatrixKind kind, const DrawOptions& options);

// A formula of the ink tools' grammar (its train or held-out family), fixed by the seed: the one
// grammar of the project's generated formulas.
Row grammarFormula(uint64_t seed, bool heldOut);
// The same for any family of the grammar (train, held-out, school).
Row grammarFormula(uint64_t seed, ink::FormulaFamily family);

// Small trees for tests.
Item symbol(HMC_SYMBOL_CODE code);
Row text(const char* ascii);  // one symbol per character
Item fraction(Row numerator, Row denominator);
Item radical(Row contents);
Item scripted(HMC_SYMBOL_CODE code, Row upper, Row lower);
Item matrix(HMC_SYMBOL_CODE fence, std::vector<std::vector<Row>> cells);
Item tallBrackets(HMC_SYMBOL_CODE fence, Row contents);

}  // namespace hmc_test

#endif  // MATH_CORE_TESTING_FORMULA_GENERATOR_H
