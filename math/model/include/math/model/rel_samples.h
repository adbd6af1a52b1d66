// Generated formulas for the relation model and the language tables: the true pairs of their true
// symbols, the end-to-end figures of a container through HmcRecog, and the relation figures of a
// relation model on true symbols. Shared by the model tools, the model tests and the benchmark.
#ifndef MATH_MODEL_REL_SAMPLES_H
#define MATH_MODEL_REL_SAMPLES_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "math/core/testing/formula_generator.h"
#include "math/analysis/testing/relation_fixture.h"

namespace hmc_model {

// Which formulas: a family of the grammar, drawn with the glyph library's range-style allographs (the
// ink the committed models learnt) or by writers. A bool names the two sets the committed models were
// made and measured with: the train family in the train style, the held-out family in the held-out
// style.
struct FormulaSet {
  ink::FormulaFamily family = ink::FormulaFamily::Train;
  hmc_test::GlyphSource glyphs = hmc_test::GlyphSource::kLibraryTrain;
  bool dense = false;  // every formula read again by a dense pen along its path (math/model/dense_pen.h)
  FormulaSet() = default;
  FormulaSet(bool heldOut)  // NOLINT(google-explicit-constructor): the sets the tools always had
      : family(heldOut ? ink::FormulaFamily::HeldOut : ink::FormulaFamily::Train),
        glyphs(heldOut ? hmc_test::GlyphSource::kLibraryHeldOut : hmc_test::GlyphSource::kLibraryTrain) {}
  FormulaSet(ink::FormulaFamily f, hmc_test::GlyphSource g) : family(f), glyphs(g) {}
};

// A tool's words for a set: a family ("train", "held-out", "school"; train when none) and a style
// ("writer-train", "writer-held-out", or "real-train", "real-validation": real writers' characters of
// the training or validation sites where the formula's hand wrote them; without one the library's train allographs, the held-out ones
// for the held-out family), and "dense" for a dense pen over the same paths. Other words are left in
// *rest, in order. False for a second family or style.
bool parseFormulaSet(const std::vector<std::string>& words, FormulaSet* set, std::vector<std::string>* rest);
std::string formulaSetName(const FormulaSet& set);

// The formula of a seed, drawn with that seed.
hmc_test::Formula formulaOf(uint32_t seed, const FormulaSet& set);

// The class-1 code of symbol j seen from symbol i of the formula (hypothesis indices of a): the
// formula's relation, or for a root's degree 8 seen from the root (3 the other way); 0 when the two
// have no direct link.
int trueRelation(const hmc_test::Analysed& a, int i, int j);

// Calls pair(raw features, code, false) for every pair i < j of true symbols with a true relation and
// pair(raw features, inverse code, true) for the same pair taken the other way round, over
// formulas seeds firstSeed.. firstSeed + formulas - 1; *refused counts formulas whose ink the
// preprocessing refused or whose symbols' strokes do not follow each other.
// With indirect, also indirect(raw features, code) for every pair i < j without a direct link: the
// relation between the two linked constituents of their closest common ancestor (ancestorRelation).
void forEachTruePair(uint32_t firstSeed, int formulas, const FormulaSet& set, long* refused,
                     const std::function<void(const float*, int, bool)>& pair,
                     const std::function<void(const float*, int)>& indirect = nullptr);

// The code of formula symbol j seen from symbol i, as trueRelation.
int formulaRelation(const hmc_test::Formula& f, size_t i, size_t j);
// For two symbols without a direct link: walking up from each through the symbols whose part, script,
// radicand or degree it stands in, the relation of the closest linked pair of the two chains (a
// script's symbol and the next symbol after its base: the base's relation to it); 0 when none.
int ancestorRelation(const hmc_test::Formula& f, size_t i, size_t j);

// Called with a formula's seed, the formula and the LaTeX that the engine wrote for it.
using FormulaReport = std::function<void(uint32_t, const hmc_test::Formula&, const std::string&)>;

struct EndToEnd {
  long formulas = 0, failed = 0, exact = 0;
  long symbols = 0, segmented = 0, symbolsRight = 0;  // true symbols; with exactly their strokes; and their code
  long realSymbols = 0, realRight = 0;  // of them written by real hands (the real styles); and read right
  std::map<std::pair<HMC_SYMBOL_CODE, HMC_SYMBOL_CODE>, long> confusions;  // (truth, read) of segmented symbols read wrong
  // Of the segmented symbols read wrong, where the truth stood in the reported hypothesis's list of the
  // symbol: second or third (among the candidates the search weighs; by confusion), further down, or
  // not listed.
  std::map<std::pair<HMC_SYMBOL_CODE, HMC_SYMBOL_CODE>, long> searchedConfusions;
  long truthFurther = 0, truthUnlisted = 0;
  double exactShare() const { return formulas == 0 ? 0 : static_cast<double>(exact) / static_cast<double>(formulas); }
  double segmentShare() const { return symbols == 0 ? 0 : static_cast<double>(segmented) / static_cast<double>(symbols); }
  double symbolShare() const { return symbols == 0 ? 0 : static_cast<double>(symbolsRight) / static_cast<double>(symbols); }
};
// Recognizes each formula's ink with an engine ready to run (HmcInit and HmcSetRect done); candidate
// 0 against the formula's LaTeX. With misread, also misread(seed, formula, candidate 0) for every
// formula whose candidate 0 differs from its LaTeX.
EndToEnd measureEndToEnd(HMC_ENGINE* engine, uint32_t firstSeed, int formulas, const FormulaSet& set,
                         const FormulaReport& misread = nullptr);

struct RelationFigures {
  long pairs = 0, modelRight = 0;  // true pairs; those whose model class is the truth
  hmc_test::RelationMeasure measure;  // after the rules and links
  double modelShare() const { return pairs == 0 ? 0 : static_cast<double>(modelRight) / static_cast<double>(pairs); }
};
RelationFigures relationFigures(const SGM_REL* model, uint32_t firstSeed, int formulas, const FormulaSet& set);

// Class-pair counts of the language model's three relation kinds (0 baseline next, 1 upper child,
// 2 lower child), [kind][first class][second class], over the trees that structure analysis builds
// with the relation model in engine from each formula's true symbols (one candidate each); only
// formulas whose LaTeX comes out equal to the source count.
struct LmCounts {
  std::vector<int32_t> counts = std::vector<int32_t>(3 * 74 * 74, 0);
  long formulas = 0, kept = 0;
  int32_t& at(int kind, int a, int b) { return counts[static_cast<size_t>((kind * 74 + a) * 74 + b)]; }
};
// failed, when given, gets the seed, the formula and the analysed LaTeX ("" when analysis wrote none)
// of every analysed formula left out.
void countLmPairs(HMC_ENGINE* engine, uint32_t firstSeed, int formulas, const FormulaSet& set, LmCounts* counts,
                  const FormulaReport& failed = nullptr);

}  // namespace hmc_model

#endif  // MATH_MODEL_REL_SAMPLES_H
