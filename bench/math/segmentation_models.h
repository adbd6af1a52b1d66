// Models for measuring and timing segmentation on generated formulas: a type-13 recognition library
// whose classes are the generator's symbols (prototypes projected from generated samples) padded with
// decoy classes to a realistic size, and a symbol GMM fitted to the raw features of true and false
// stroke groups of generated formulas, as the scoring code computes them.
#ifndef BENCH_MATH_SEGMENTATION_MODELS_H
#define BENCH_MATH_SEGMENTATION_MODELS_H

#include <cstdint>
#include <vector>

#include "charengine/writer/mhw_model_writer.h"
#include "math/core/testing/formula_generator.h"
#include "math/core/writer/hmc_gmm_writer.h"
#include "math/core/testing/segmentation_fixtures.h"

namespace hmc_bench {

// classes in all (generator symbols first, then decoys), perClass prototypes each, E = 128, from
// the symbols of the formulas of seeds firstSeed.. in their order, a quarter of each class's from
// the generator's matrices and equation systems (350 of them, seeds firstSeed.., every kind).
mhw::RecogLibraryModel formulaLibrary(int classes, int perClass, uint32_t firstSeed, int formulas);
// The formulas the libraries of the measures draw their 16 prototypes per class from: enough that
// the rarest classes of the mix (single units, currencies, set and arrow signs) get all 16, and with
// them the allographs they are drawn in, as the common ones do within a few hundred formulas.
constexpr int kLibraryFormulas = 5000;
// One component per set, fitted to the groups of the formulas of seeds firstSeed.. .
hmc::GmmModel fittedGmm(hmc_test::TestEngine& engine, uint32_t firstSeed, int formulas);
// The fitted model with every set filled to 1500 components (the fitted one moved about), the
// GMM loop's worst size.
hmc::GmmModel fullGmm(const hmc::GmmModel& fitted);

// Positions, after preprocessing, of each symbol's strokes; empty when they do not follow each other.
struct TrueGroup {
  int start = -1, size = 0;
  HMC_SYMBOL_CODE code = 0;
};
std::vector<TrueGroup> trueGroups(const hmc_test::Formula& f, const hmc_test::Request& r);

}  // namespace hmc_bench

#endif  // BENCH_MATH_SEGMENTATION_MODELS_H
