// The committed symbol GMM: its block binds, and an engine started from a container holding it and
// the committed character models segments held-out-style formulas made at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "math/model/char_eval.h"
#include "math/model/gmm_groups.h"
#include "math/core/writer/hmc_container_writer.h"
#include "math/core/hmc_gmm.h"
#include "math/interface/hmc_interface.h"
#include "math/core/testing/segmentation_fixtures.h"
#include "math/interface/testing/test_model.h"

namespace {

const std::vector<uint32_t>& committedGmm() {
  static const std::vector<uint32_t> block = mhw_model::readBlock(MHW_MODEL_DIR "/hmc_symbol_gmm.bin");
  return block;
}

TEST(CommittedGmm, HasTheBlockSizeAndBindsWithFittedAndSpareComponents) {
  const std::vector<uint32_t>& block = committedGmm();
  ASSERT_EQ(block.size() * 4, static_cast<size_t>(HMC_GMM_BLOCK_BYTES));
  HMC_GMM_MODEL m{};
  hmcLoadGmmModel(block.data(), &m);
  ASSERT_EQ(m.block, reinterpret_cast<const unsigned char*>(block.data()));
  EXPECT_EQ(m.componentCount, HMC_GMM_COMPONENTS);
  for (int k = 0; k < HMC_GMM_FEATURES; ++k) {
    EXPECT_TRUE(std::isfinite(m.featureMean[k])) << k;
    EXPECT_GT(m.featureScale[k], 0.0f) << k;
  }
  // Fitted components come first with finite terms and positive precisions; every later one is a spare
  // whose norm term makes the scorer abandon it at once.
  for (int set = 1; set <= 2; ++set) {
    const float* norm = set == 1 ? m.normTerm1 : m.normTerm2;
    const float* weight = set == 1 ? m.weightTerm1 : m.weightTerm2;
    const float* precision = set == 1 ? m.precisions1 : m.precisions2;
    int fitted = 0;
    while (fitted < HMC_GMM_COMPONENTS && norm[fitted] < 1e10f) ++fitted;
    EXPECT_GT(fitted, 1) << set;
    for (int j = 0; j < fitted; ++j) {
      ASSERT_TRUE(std::isfinite(norm[j]) && std::isfinite(weight[j]) && weight[j] <= 0.0f) << set << " " << j;
      for (int k = 0; k < HMC_GMM_FEATURES; ++k) ASSERT_GT(precision[j * HMC_GMM_FEATURES + k], 0.0f);
    }
    for (int j = fitted; j < HMC_GMM_COMPONENTS; ++j) ASSERT_GT(norm[j], 1e10f) << set << " " << j;
  }
}

TEST(CommittedGmm, EngineFromContainerSegmentsHeldOutFormulas) {
  hmc::ContainerBlocks blocks;
  blocks.library = mhw_model::readBlock(MHW_MODEL_DIR "/mhw_recog_library.bin");
  blocks.dbn = mhw_model::readBlock(MHW_MODEL_DIR "/mhw_dbn.bin");
  blocks.gmm = committedGmm();
  blocks.relation = hmc_test::testContainerBlocks().relation;  // segmentation does not read it
  ASSERT_FALSE(blocks.library.empty() || blocks.dbn.empty() || blocks.gmm.empty());
  const std::vector<uint32_t> image = hmc::writeContainer(blocks);
  auto engine = std::make_unique<HMC_ENGINE>();
  ASSERT_EQ(HmcInitSized(image.data(), image.size() * 4, engine.get()), 0);

  const gmm_model::SegFigures m = gmm_model::measure(engine.get(), gmm_model::Split::kHeldOut, 0, SMOKE_FORMULAS);
  ASSERT_GE(m.formulas, SMOKE_FORMULAS - 2);
  EXPECT_GE(m.share(m.first), TRUTH_FIRST_FLOOR);
  EXPECT_GE(m.share(m.kept), TRUTH_KEPT_FLOOR);
  EXPECT_GE(100.0 * m.rightGroups / m.trueGroups, GROUP_RECALL_FLOOR);
}

// A formula whose every symbol is found labels exactly its symbols' groups, and the truth of a formula
// matches itself and no hypothesis that merges two of its groups.
TEST(GmmGroups, LabelsTrueGroupsAndMatchesOnlyTheTrueSegmentation) {
  hmc_test::Request r;
  const hmc_test::Formula f = gmm_model::splitFormula(gmm_model::Split::kTrain, 3);
  ASSERT_EQ(r.preprocess(f.ink()), 0);
  const gmm_model::Labels l = gmm_model::labelGroups(f, r.c);
  ASSERT_TRUE(l.reachable);
  ASSERT_GE(l.truth.size(), 2u);
  int symbols = 0, covered = 0;
  for (int i = 0; i < r.c.strokeCount; ++i)
    for (int s = 0; s < 6; ++s)
      if (l.label[i][s] == 1) {
        ++symbols;
        covered += s + 1;
      }
  EXPECT_EQ(symbols, static_cast<int>(l.truth.size()));
  int inWords = 0;
  for (const auto& [a, b] : l.words) inWords += b - a + 1;
  EXPECT_EQ(covered + inWords, r.c.strokeCount);
  EXPECT_TRUE(l.matches(l.truth));
  std::vector<std::pair<int, int>> merged = l.truth;
  merged[0].second += merged[1].second;
  merged.erase(merged.begin() + 1);
  EXPECT_FALSE(l.matches(merged));
}

}  // namespace
