// Handwritten formulas: every symbol of a laid-out formula drawn from one library allograph through the
// synthesizer, with the layout made hand-like (baseline drift, script size and offset, uneven spacing,
// bar and radical lengths, symbols that touch) and the strokes in the order people write them: mostly
// left to right, a fraction's bar before or after its numerator (now and then after the denominator),
// a root's degree before or after the sign, both fences of a matrix before its cells, and the dots of
// i and j added late.
#ifndef TOOLS_INK_FORMULA_INK_H
#define TOOLS_INK_FORMULA_INK_H

#include <cstdint>
#include <vector>

#include "tools/ink/formula_grammar.h"
#include "tools/ink/formula_layout.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/synthesizer.h"

namespace ink {

struct InkBox {
  uint16_t left, top, right, bottom;
};

struct FormulaInk {
  std::vector<std::vector<InkPoint>> strokes;   // in writing order
  std::vector<int> strokeSymbol;                // the symbol (reader's number) of each stroke
  std::vector<std::vector<int>> symbolStrokes;  // per symbol, the writing-order numbers of its strokes
  std::vector<InkBox> symbolBoxes;              // per symbol, of its points
  std::vector<std::vector<AllographUse>> symbolAllographs;  // per symbol, the allographs drawn (a word's letters)
  Writer writer{};                                          // who drew it (writer styles)
};

// Draws a formula whose symbols have the given layout boxes (placeSymbols). The style picks the
// allographs, the synthesizer's ranges and the layout noise; the seed fixes everything. False when a
// class is missing from the library.
bool drawFormula(const GlyphLibrary& library, const FormulaTruth& truth, const std::vector<LayoutBox>& boxes,
                 Style style, uint64_t seed, FormulaInk* out);

// The formula drawn by one writer: the writer's allographs and habits for every symbol, and the
// writer's layout (scripts raised 0.25-0.6 of the base's height and sized 0.5-0.9 of it, limits
// beside their operator now and then, bars and radicals shorter or longer than what they cover,
// drifting baseline, uneven gaps) and order of writing. A writer style draws its writer from the seed.
bool drawFormula(const GlyphLibrary& library, const FormulaTruth& truth, const std::vector<LayoutBox>& boxes,
                 const Writer& writer, uint64_t seed, FormulaInk* out);

}  // namespace ink

#endif  // TOOLS_INK_FORMULA_INK_H
