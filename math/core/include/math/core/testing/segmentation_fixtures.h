// Engines with small models built in memory, and requests run through preprocessing, for the tests and
// benchmarks of segmentation: a prototype library of type 13 whose zero transform makes every
// character equally far from each class (so candidate lists are known exactly), a DBN that is never
// confident, and GMM blocks from the block writer.
#ifndef MATH_CORE_TESTING_SEGMENTATION_FIXTURES_H
#define MATH_CORE_TESTING_SEGMENTATION_FIXTURES_H

#include <cstdint>
#include <memory>
#include <vector>

#include "charengine/mhw_records.h"
#include "charengine/writer/mhw_model_writer.h"
#include "math/core/hmc_engine.h"
#include "math/core/writer/hmc_gmm_writer.h"
#include "math/core/hmc_preproc.h"

namespace hmc_test {

// Classes in the given order of distance (the first nearest, squared distances 25, 36, 49, ...) for
// every character; codes must be distinct.
mhw::RecogLibraryModel rankedLibrary(const std::vector<uint16_t>& codes);
// 16 classes with equal outputs: every probability is 625, so the DBN never overrules a list.
mhw::DbnModel unsureDbn();
// One zero component per set: every group scores 0.
hmc::GmmModel flatGmm();

struct TestEngine {
  std::unique_ptr<HMC_ENGINE> engine = std::make_unique<HMC_ENGINE>();
  std::vector<uint32_t> library, dbn, gmm;
  TestEngine(const mhw::RecogLibraryModel& lib, const mhw::DbnModel& net, const hmc::GmmModel& model);
  MHW_GLOBAL_PARAMETER_SET* charArea() { return reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(engine->charArea); }
};

struct Request {
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  std::unique_ptr<HMC_SEG_HYPOTHESIS[]> hypotheses{new HMC_SEG_HYPOTHESIS[HMC_MAX_HYPOTHESES]()};
  HMC_INK_CONTEXT c{};
  // Preprocesses ink (strokes closed by (0xFFFF, 0), the ink by (0xFFFF, 0xFFFF)); the result of hmcPreproc.
  int preprocess(const std::vector<uint16_t>& ink);
};

// Ink of strokes given as point lists.
std::vector<uint16_t> inkOf(const std::vector<std::vector<std::pair<int, int>>>& strokes);

}  // namespace hmc_test

#endif  // MATH_CORE_TESTING_SEGMENTATION_FIXTURES_H
