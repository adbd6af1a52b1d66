// The committed symbol GMM in segmentation, run by hand:
//   build/dev-math-release/bench/math_gmm_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
// SegAndRecogTrainedGmm runs hmcSegAndRecog on a generated formula of 20 symbols with the committed
// character models and symbol GMM; GmmScoringTrainedGmm scores the same formula's groups with the
// mixture alone (features computed beforehand), so its time over the first's is the mixture's share;
// GmmScoringPrepared scores them with the per-request scorer that segmentation uses.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "math/model/char_eval.h"
#include "math/model/gmm_groups.h"
#include "math/core/hmc_gmm_scorer.h"
#include "math/core/hmc_group_features.h"
#include "math/core/hmc_search.h"
#include "math/core/testing/segmentation_fixtures.h"

namespace {

struct Fixture {
  gmm_model::Engine engine{MHW_MODEL_DIR "/mhw_recog_library.bin", MHW_MODEL_DIR "/mhw_dbn.bin",
                           mhw_model::readBlock(MHW_MODEL_DIR "/hmc_symbol_gmm.bin")};
  hmc_test::Request r;
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes;
  std::vector<std::vector<int16_t>> features;  // of every group that gets features
  Fixture() {
    if (engine.gmm.size() * 4 != HMC_GMM_BLOCK_BYTES) {
      std::fprintf(stderr, "no committed symbol GMM\n");
      std::exit(1);
    }
    for (uint32_t index = 0;; ++index) {
      const hmc_test::Formula f = gmm_model::splitFormula(gmm_model::Split::kTrain, index);
      if (f.symbols.size() != 20 || r.preprocess(f.ink()) != 0) continue;
      points = r.points;
      strokes = r.strokes;
      break;
    }
    std::vector<HMC_STROKE_BOX> boxes(HMC_MAX_STROKES + 1);
    std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
    hmc::StrokeGroups groups(&r.c, boxes.data(), static_cast<MHW_GLOBAL_PARAMETER_SET*>(engine.engine->charWorkArea),
                             lists.get());
    int32_t ref = 0;
    const int n = groups.prepare(&ref);
    for (int i = 0; i < n; ++i)
      for (int size = 1; size <= 6 && i + size <= n; ++size) {
        std::vector<int16_t> raw(HMC_RAW_FEATURES);
        if (groups.features(i, size, raw.data())) features.push_back(raw);
      }
  }
  void restore() {
    std::memcpy(r.points.data(), points.data(), points.size() * 2);
    std::memcpy(r.strokes.data(), strokes.data(), strokes.size() * sizeof(HMC_STROKE));
    r.c.pointCount = static_cast<uint16_t>(points.size() / 2);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void SegAndRecogTrainedGmm(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.restore();
    benchmark::DoNotOptimize(hmcSegAndRecog(&f.r.c, f.engine.engine));
  }
  state.counters["strokes"] = f.r.c.strokeCount;
  state.counters["scored groups"] = static_cast<double>(f.features.size());
}
BENCHMARK(SegAndRecogTrainedGmm)->Unit(benchmark::kMillisecond);

void GmmScoringTrainedGmm(benchmark::State& state) {
  Fixture& f = fixture();
  const auto* model = reinterpret_cast<const HMC_GMM_MODEL*>(f.engine.engine->gmmModel);
  for (auto _ : state)
    for (const auto& raw : f.features) benchmark::DoNotOptimize(hmcGmmScore(model, raw.data()));
  state.counters["scored groups"] = static_cast<double>(f.features.size());
}
BENCHMARK(GmmScoringTrainedGmm)->Unit(benchmark::kMillisecond);

// The same groups through the scorer that segmentation prepares once per request (its preparation
// timed with them); equal scores, so the two times compare the ways of reaching them.
void GmmScoringPrepared(benchmark::State& state) {
  Fixture& f = fixture();
  const auto* model = reinterpret_cast<const HMC_GMM_MODEL*>(f.engine.engine->gmmModel);
  for (auto _ : state) {
    const hmc::GmmScorer scorer(model);
    for (const auto& raw : f.features) benchmark::DoNotOptimize(scorer.score(raw.data()));
  }
  state.counters["scored groups"] = static_cast<double>(f.features.size());
}
BENCHMARK(GmmScoringPrepared)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
