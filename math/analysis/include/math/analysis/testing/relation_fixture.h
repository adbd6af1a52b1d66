// Generated formulas turned into what the relation stage sees (preprocessed ink and one hypothesis
// whose symbols are the formula's true symbols with their true codes), a small relation model fitted
// to generated formulas, and the relation measure: how many symbol pairs get their true relation and
// how many symbols get all their true link slots.
#ifndef MATH_ANALYSIS_TESTING_RELATION_FIXTURE_H
#define MATH_ANALYSIS_TESTING_RELATION_FIXTURE_H

#include <memory>
#include <vector>

#include "charengine/writer/sgm_rel_writer.h"
#include "math/core/testing/formula_generator.h"
#include "math/analysis/hmc_links.h"
#include "math/analysis/hmc_relations.h"

namespace hmc_test {

struct Analysed {
  Formula formula;
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  std::unique_ptr<HMC_SEG_HYPOTHESIS[]> hypotheses{new HMC_SEG_HYPOTHESIS[HMC_MAX_HYPOTHESES]()};
  HMC_INK_CONTEXT ink{};
  std::vector<int> symbolOf;  // formula symbol of each hypothesis symbol

  // Preprocesses the formula's ink and builds hypothesis 0 from its true symbols, in the order their
  // strokes come after preprocessing. False when the ink is refused or a symbol's strokes do not
  // follow each other.
  bool build(const Formula& f);
};

// The stage's record and working values, allocated once.
struct Stage {
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  std::unique_ptr<HMC_ANALYSIS_WORK> work{new HMC_ANALYSIS_WORK()};
  HMC_EXPR_TREE* tree() { return hmcEngineTree(engine.get()); }
  // Prepares, relates and links hypothesis 0 of a.
  void run(Analysed* a, const SGM_REL* model, int passes, int repairs);
};

// A model fitted to the true pairs of generated formulas: per class 64 components of one fixed
// spread, at the centres of k-means clusters of the observed feature vectors (at the vectors
// themselves where a class has no more than 64).
mhw::RelationModel fitRelationModel(uint32_t firstSeed, int formulas);

struct RelationMeasure {
  long pairs = 0, pairsRight = 0;      // symbol pairs with a true relation, and of those the matched
  long symbols = 0, symbolsRight = 0;  // symbols, and those whose eight slots all match
  void add(const Analysed& a, const HMC_EXPR_TREE& tree);
  double pairShare() const { return pairs == 0 ? 0 : static_cast<double>(pairsRight) / pairs; }
  double linkShare() const { return symbols == 0 ? 0 : static_cast<double>(symbolsRight) / symbols; }
};

}  // namespace hmc_test

#endif  // MATH_ANALYSIS_TESTING_RELATION_FIXTURE_H
