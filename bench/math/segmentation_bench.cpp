// Segmentation on generated formulas, run by hand with the formula benchmark:
//   build/dev-math-release/bench/math_formula_bench --benchmark_filter=Seg --benchmark_repetitions=5 --benchmark_report_aggregates_only
// SegmentationMeasure is a measure, not a timing: over 200 generated formulas, the share whose first
// hypothesis has the true segmentation, and the top-1 accuracy of the group recognition on the true
// segmentation's groups. Its models are small: a library of the generator's symbols (16 prototypes
// each, from 5,000 other formulas) padded with decoys to 250 classes, a DBN that never overrules, and one
// GMM component per set fitted to the groups of 300 other formulas. It also counts the generated
// function words (sin, cos, tan, log, ln, lim) that the first hypothesis holds as one symbol.
// The timings run hmcSegAndRecog on formulas of 10, 20 and 40 strokes with the same library and a full
// GMM block (1,500 components per set); GroupScoring and GroupRecognition time the GMM and the
// recognizer over the same formula's groups apart, and SegGroupScoringExhaustive is the GMM's baseline in
// the same run: every component summed in full. Counters "per group" are seconds per stroke group.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/core/hmc_gmm.h"
#include "math/core/hmc_postproc.h"
#include "math/core/hmc_search.h"
#include "segmentation_models.h"

namespace {

constexpr uint32_t kTrainingSeed = 100000;

const mhw::RecogLibraryModel& library() {
  static const mhw::RecogLibraryModel l = hmc_bench::formulaLibrary(250, 16, kTrainingSeed, hmc_bench::kLibraryFormulas);
  return l;
}
hmc_test::TestEngine& fittedEngine() {
  static hmc_test::TestEngine e = [] {
    hmc_test::TestEngine plain(library(), hmc_test::unsureDbn(), hmc_test::flatGmm());
    return hmc_test::TestEngine(library(), hmc_test::unsureDbn(), hmc_bench::fittedGmm(plain, kTrainingSeed, 300));
  }();
  return e;
}
hmc_test::TestEngine& fullEngine() {
  static hmc_test::TestEngine e = [] {
    hmc_test::TestEngine plain(library(), hmc_test::unsureDbn(), hmc_test::flatGmm());
    return hmc_test::TestEngine(library(), hmc_test::unsureDbn(),
                                hmc_bench::fullGmm(hmc_bench::fittedGmm(plain, kTrainingSeed, 300)));
  }();
  return e;
}

void SegmentationMeasure(benchmark::State& state) {
  hmc_test::TestEngine& e = fittedEngine();
  hmc_test::Request r;
  std::vector<HMC_STROKE_BOX> boxes(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
  std::vector<int32_t> scores(HMC_MAX_STROKES * 6);
  int formulas = 0, segmented = 0, symbols = 0, right = 0, words = 0, wordsWhole = 0;
  const auto isWord = [](HMC_SYMBOL_CODE c) {
    return c == 0x4E01 || c == 0x4E02 || c == 0x4E03 || c == 0x4E23 || c == 0x4E22 || c == 0x4E19;
  };
  for (auto _ : state) {
    formulas = segmented = symbols = right = words = wordsWhole = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      const hmc_test::Formula f = hmc_test::randomFormula(seed, hmc_test::DrawOptions{});
      if (f.strokes.size() >= HMC_MAX_STROKES || r.preprocess(f.ink()) != 0) continue;
      ++formulas;
      const std::vector<hmc_bench::TrueGroup> truth = hmc_bench::trueGroups(f, r);
      int32_t ref = 0;
      hmcScoreStrokeGroups(&r.c, reinterpret_cast<const HMC_GMM_MODEL*>(e.engine->gmmModel), boxes.data(), &ref,
                           e.charArea(), lists.get(), scores.data());
      std::vector<std::pair<int, int>> want;
      for (const hmc_bench::TrueGroup& g : truth) {
        ++symbols;
        if (g.start >= 0 && g.size <= 6 && lists[g.start][g.size - 1].codes[0] == g.code) ++right;
        want.emplace_back(g.start, g.size);
      }
      if (hmcSegAndRecog(&r.c, e.engine.get()) != 0 || r.c.hypothesisCount < 1) continue;
      std::vector<std::pair<int, int>> got;
      const HMC_SEG_HYPOTHESIS& h = r.c.hypotheses[0];
      for (int k = 0; k < h.symbolCount; ++k)
        got.emplace_back(h.symbols[k].firstStroke, h.symbols[k].lastStroke - h.symbols[k].firstStroke + 1);
      for (const hmc_bench::TrueGroup& g : truth) {
        if (!isWord(g.code) || g.start < 0) continue;
        ++words;
        if (std::find(got.begin(), got.end(), std::make_pair(g.start, g.size)) != got.end()) ++wordsWhole;
      }
      std::sort(want.begin(), want.end());
      if (got == want) ++segmented;
    }
  }
  state.counters["formulas"] = formulas;
  state.counters["true segmentation first %"] = 100.0 * segmented / formulas;
  state.counters["symbols"] = symbols;
  state.counters["top-1 on true segmentation %"] = 100.0 * right / symbols;
  state.counters["function words"] = words;
  state.counters["function words as one symbol %"] = words > 0 ? 100.0 * wordsWhole / words : 0.0;
}
BENCHMARK(SegmentationMeasure)->Iterations(1)->Unit(benchmark::kMillisecond);

// The post-processing measure (top-1 on the true segmentation before and after the pass, and after
// each rule set alone) is PostprocMeasure in postproc_bench.cpp.

// A generated formula of exactly n strokes after preprocessing, preprocessed.
struct Sized {
  hmc_test::Request r;
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes;
  int groups = 0;
  explicit Sized(int n) {
    for (uint32_t seed = 1;; ++seed) {
      const hmc_test::Formula f = hmc_test::randomFormula(seed, hmc_test::DrawOptions{});
      if (static_cast<int>(f.strokes.size()) != n || r.preprocess(f.ink()) != 0 || r.c.strokeCount != n) continue;
      points = r.points;
      strokes = r.strokes;
      for (int i = 0; i < n; ++i) groups += std::min(6, n - i);
      return;
    }
  }
  void restore() {
    std::memcpy(r.points.data(), points.data(), points.size() * 2);
    std::memcpy(r.strokes.data(), strokes.data(), strokes.size() * sizeof(HMC_STROKE));
  }
};

benchmark::Counter perGroup(int groups) {
  return benchmark::Counter(groups, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SegAndRecog(benchmark::State& state) {
  hmc_test::TestEngine& e = fullEngine();
  Sized f(static_cast<int>(state.range(0)));
  const HMC_INK_CONTEXT saved = f.r.c;
  for (auto _ : state) {
    f.restore();
    f.r.c = saved;
    benchmark::DoNotOptimize(hmcSegAndRecog(&f.r.c, e.engine.get()));
  }
  state.counters["per group"] = perGroup(f.groups);
}
BENCHMARK(SegAndRecog)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// The GMM alone: the two-set distance of every group's features.
void SegGroupScoring(benchmark::State& state) {
  hmc_test::TestEngine& e = fullEngine();
  Sized f(static_cast<int>(state.range(0)));
  std::vector<HMC_STROKE_BOX> boxes(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
  std::unique_ptr<int16_t[][6][HMC_RAW_FEATURES]> features(new int16_t[HMC_MAX_STROKES][6][HMC_RAW_FEATURES]);
  std::vector<int32_t> scores(HMC_MAX_STROKES * 6);
  int32_t ref = 0;
  const auto* model = reinterpret_cast<const HMC_GMM_MODEL*>(e.engine->gmmModel);
  const int n = hmcScoreStrokeGroupsWithFeatures(&f.r.c, model, boxes.data(), &ref, e.charArea(), lists.get(),
                                                 scores.data(), features.get());
  for (auto _ : state)
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < 6 && i + s < n; ++s) benchmark::DoNotOptimize(hmcGmmScore(model, features[i][s]));
  state.counters["per group"] = perGroup(f.groups);
}
BENCHMARK(SegGroupScoring)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// Baseline for the GMM: the same distances with every component summed in full (no abandoning).
void SegGroupScoringExhaustive(benchmark::State& state) {
  hmc_test::TestEngine& e = fullEngine();
  Sized f(static_cast<int>(state.range(0)));
  std::vector<HMC_STROKE_BOX> boxes(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
  std::unique_ptr<int16_t[][6][HMC_RAW_FEATURES]> features(new int16_t[HMC_MAX_STROKES][6][HMC_RAW_FEATURES]);
  std::vector<int32_t> scores(HMC_MAX_STROKES * 6);
  int32_t ref = 0;
  const auto* m = reinterpret_cast<const HMC_GMM_MODEL*>(e.engine->gmmModel);
  const int n = hmcScoreStrokeGroupsWithFeatures(&f.r.c, m, boxes.data(), &ref, e.charArea(), lists.get(),
                                                 scores.data(), features.get());
  auto distance = [m](int set, const float* x) {
    const float* means = set == 1 ? m->means1 : m->means2;
    const float* precisions = set == 1 ? m->precisions1 : m->precisions2;
    const float* norm = set == 1 ? m->normTerm1 : m->normTerm2;
    const float* weight = set == 1 ? m->weightTerm1 : m->weightTerm2;
    float best = 1e10f;
    for (int j = 0; j < HMC_GMM_COMPONENTS; ++j) {
      float acc = norm[j] - weight[j];
      for (int d = 0; d < HMC_GMM_FEATURES; ++d) {
        const float diff = x[d] - means[j * HMC_GMM_FEATURES + d];
        acc += diff * diff * precisions[j * HMC_GMM_FEATURES + d];
      }
      best = acc < best ? acc : best;
    }
    return best;
  };
  for (auto _ : state)
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < 6 && i + s < n; ++s) {
        float x[HMC_GMM_FEATURES];
        for (int k = 0; k < HMC_GMM_FEATURES; ++k) {
          const int16_t v = features[i][s][hmcGmmFeatureIndex[k]];
          x[k] = v == HMC_FEATURE_NONE ? 0.0f : (v - m->featureMean[k]) * m->featureScale[k];
        }
        benchmark::DoNotOptimize(distance(1, x) - distance(2, x));
      }
  state.counters["per group"] = perGroup(f.groups);
}
BENCHMARK(SegGroupScoringExhaustive)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// The recognizer alone: every group's ink through hmcRecognizeByWt.
void SegGroupRecognition(benchmark::State& state) {
  hmc_test::TestEngine& e = fullEngine();
  Sized f(static_cast<int>(state.range(0)));
  const int n = f.r.c.strokeCount;
  HMC_GROUP_CANDIDATES list;
  uint16_t ratio, scale;
  for (auto _ : state)
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < 6 && i + s < n; ++s) {
        const HMC_STROKE &a = f.r.strokes[i], &b = f.r.strokes[i + s];
        benchmark::DoNotOptimize(hmcRecognizeByWt(f.r.points.data() + 2 * a.firstPoint,
                                                  b.firstPoint + b.pointCount - a.firstPoint, &ratio, &scale, &list,
                                                  e.charArea()));
      }
  state.counters["per group"] = perGroup(f.groups);
}
BENCHMARK(SegGroupRecognition)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
