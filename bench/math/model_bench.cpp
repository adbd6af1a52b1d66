// HmcRecog with the container the build assembles from the committed blocks, on held-out formulas of
// 20 symbols; the goal is under 100 ms a formula on one core. The stage timings run preprocessing,
// segmentation with recognition, and structure analysis alone on the same formulas, so that each
// stage's share of the whole can be read off (run with --benchmark_filter=Model):
//   build/dev-math-release/bench/math_model_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
// ModelGrowth times HmcRecog on held-out formulas grown to 5-40 symbols (/0/n) and to 8-126 strokes
// (/1/n), five formulas each, so that the time's growth with the formula's size can be read off.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "math/analysis/hmc_analysis.h"
#include "math/interface/hmc_interface.h"
#include "math/core/hmc_preproc.h"
#include "math/core/hmc_search.h"
#include "math/checks/recognition_checks.h"
#include "math/model/rel_samples.h"

namespace {

struct Model {
  std::vector<uint32_t> image;
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  std::vector<std::vector<uint16_t>> inks;  // 20-symbol held-out formulas
  Model() {
    std::ifstream in(std::string(HMC_MODEL_DIR) + "/hwr_equation.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    image.resize(bytes.size() / 4);
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(image.size() * 4), reinterpret_cast<char*>(image.data()));
    if (HmcInit(image.data(), engine.get()) != 0 || HmcSetRect(2000, 1200, 126, engine.get()) != 0) std::abort();
    for (uint32_t seed = 1; inks.size() < 20 && seed < 100000; ++seed) {
      const hmc_test::Formula f = hmc_model::formulaOf(seed, true);
      if (f.symbols.size() == 20 && f.strokes.size() < HMC_MAX_STROKES) inks.push_back(f.ink());
    }
  }
};

Model& model() {
  static Model m;
  return m;
}

void ModelRecog(benchmark::State& state) {
  Model& m = model();
  std::vector<uint16_t> output(5120);
  std::vector<HMC_CHAR_INFO> report(HMC_REPORT_SYMBOLS);
  int16_t symbols = 0;
  size_t k = 0;
  for (auto _ : state) {
    const std::vector<uint16_t>& ink = m.inks[k++ % m.inks.size()];
    HmcRecog(ink.data(), static_cast<int32_t>(ink.size() / 2), m.engine.get(), output.data(), report.data(), &symbols);
    benchmark::DoNotOptimize(output[0]);
  }
}
BENCHMARK(ModelRecog)->Unit(benchmark::kMillisecond);

// One stage alone: 0 preprocessing, 1 segmentation and recognition, 2 structure analysis. The stages
// before the timed one run outside the timing on the same formula.
void ModelStage(benchmark::State& state) {
  Model& m = model();
  const int stage = static_cast<int>(state.range(0));
  HMC_ENGINE* e = m.engine.get();
  std::vector<uint16_t> work;
  HMC_LATEX_RESULT result{};
  size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    work = m.inks[k++ % m.inks.size()];
    HMC_INK_CONTEXT ink{};
    ink.points = work.data();
    ink.strokes = e->strokes;
    ink.hypotheses = e->hypotheses;
    ink.pointCount = static_cast<uint16_t>(work.size() / 2);
    if (stage > 0) {
      hmcPreproc(&ink, nullptr, nullptr, nullptr, nullptr, nullptr);
      if (stage > 1) hmcSegAndRecog(&ink, e);
    }
    state.ResumeTiming();
    if (stage == 0) hmcPreproc(&ink, nullptr, nullptr, nullptr, nullptr, nullptr);
    else if (stage == 1) hmcSegAndRecog(&ink, e);
    else hmcAnalysis(&ink, &result, e, nullptr, nullptr, nullptr, 0);
    benchmark::DoNotOptimize(ink.hypothesisCount);
  }
}
// HmcRecog on formulas of one size: range(0) 0 counts symbols, 1 strokes; range(1) the count.
void ModelGrowth(benchmark::State& state) {
  Model& m = model();
  const auto by = state.range(0) == 0 ? hmc_checks::Grow::kSymbols : hmc_checks::Grow::kStrokes;
  std::vector<std::vector<uint16_t>> inks;
  for (uint32_t k = 0; k < 5; ++k) {
    const hmc_test::Formula f = hmc_checks::grownFormula(900 + 53 * k, by, static_cast<int>(state.range(1)));
    if (f.strokes.empty()) {
      state.SkipWithError("no formula of that size");
      return;
    }
    inks.push_back(f.ink());
  }
  std::vector<uint16_t> output(5120);
  std::vector<HMC_CHAR_INFO> report(HMC_REPORT_SYMBOLS);
  int16_t symbols = 0;
  size_t k = 0;
  for (auto _ : state) {
    const std::vector<uint16_t>& ink = inks[k++ % inks.size()];
    HmcRecog(ink.data(), static_cast<int32_t>(ink.size() / 2), m.engine.get(), output.data(), report.data(), &symbols);
    benchmark::DoNotOptimize(output[0]);
  }
}
BENCHMARK(ModelGrowth)
    ->ArgsProduct({{0}, {5, 10, 20, 30, 40}})
    ->ArgsProduct({{1}, {8, 16, 32, 64, 96, 126}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(ModelStage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
