// The relation stage (model relations of every symbol pair, the correction passes and the links) on
// generated formulas, run by hand:
//   build/dev-math-release/bench/math_relation_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
// RelationMeasure is a measure, not a timing: with a small model fitted to 300 generated formulas
// (seeds 1000-1299), over 300 others (seeds 1-300), the share of symbol pairs with a true relation
// that get it and the share of symbols whose eight link slots all match, with every pass and repair,
// then with each one left out. The timings are hypotheses of about 20, 60 and 128 symbols, against
// the model scoring alone (the model is scored for every pair) in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "math/analysis/testing/relation_fixture.h"

namespace {

const SGM_REL& smallModel() {
  static const std::vector<uint32_t> block = mhw::writeRelationModel(hmc_test::fitRelationModel(1000, 300));
  static SGM_REL model = [] {
    SGM_REL m{};
    hcrLoadSGM_REL(block.data(), &m);
    return m;
  }();
  return model;
}

std::vector<hmc_test::Analysed>& formulas() {
  static std::vector<hmc_test::Analysed> all = [] {
    std::vector<hmc_test::Analysed> kept;
    hmc_test::DrawOptions o;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      hmc_test::Analysed a;
      if (a.build(hmc_test::randomFormula(seed, o))) kept.push_back(std::move(a));
    }
    return kept;
  }();
  return all;
}

void measure(benchmark::State& state, const std::string& name, int passes, int repairs) {
  hmc_test::RelationMeasure m;
  hmc_test::Stage stage;
  for (hmc_test::Analysed& a : formulas()) {
    stage.run(&a, &smallModel(), passes, repairs);
    m.add(a, *stage.tree());
  }
  state.counters[name + " pairs %"] = 100.0 * m.pairShare();
  state.counters[name + " links %"] = 100.0 * m.linkShare();
}

void RelationMeasure(benchmark::State& state) {
  for (auto _ : state) {
    measure(state, "all", HMC_REL_PASSES_ALL, HMC_LINK_REPAIRS_ALL);
    measure(state, "model only", 0, 0);
    const struct {
      const char* name;
      int bit;
    } passes[] = {{"-pass1", HMC_REL_PASS_PAIRS},       {"-pass2", HMC_REL_PASS_CONTEXT},
                  {"-pass3", HMC_REL_PASS_ONE_BAR},     {"-operators", HMC_REL_PASS_OPERATORS},
                  {"-closing", HMC_REL_PASS_CLOSING},   {"-commas", HMC_REL_PASS_COMMAS},
                  {"-limits", HMC_REL_PASS_LIMITS},     {"-one as bar", HMC_REL_PASS_ONE_AS_BAR},
                  {"-log base", HMC_REL_PASS_LOG_BASE}, {"-triples", HMC_REL_PASS_TRIPLES},
                  {"-primes", HMC_REL_PASS_PRIMES},     {"-bar rows", HMC_REL_PASS_BAR_ROWS}};
    for (const auto& p : passes) measure(state, p.name, HMC_REL_PASSES_ALL & ~p.bit, HMC_LINK_REPAIRS_ALL);
    const struct {
      const char* name;
      int bit;
    } repairs[] = {{"-repair1", HMC_LINK_REPAIR_SHARED_RIGHT}, {"-repair2", HMC_LINK_REPAIR_LIMITS},
                   {"-repair3", HMC_LINK_REPAIR_MUTUAL},       {"-repair4", HMC_LINK_REPAIR_LOW_LEFT},
                   {"-far right", HMC_LINK_REPAIR_FAR_RIGHT},  {"-far limits", HMC_LINK_REPAIR_FAR_LIMITS},
                   {"-bracket", HMC_LINK_REPAIR_BRACKET},      {"-level", HMC_LINK_REPAIR_LEVEL},
                   {"-lone bar", HMC_LINK_REPAIR_LONE_BAR},    {"-radicand", HMC_LINK_REPAIR_RADICAND},
                   {"-script reach", HMC_LINK_REPAIR_SCRIPT_REACH}, {"-stacked bars", HMC_LINK_REPAIR_STACKED_BARS}};
    for (const auto& r : repairs) measure(state, r.name, HMC_REL_PASSES_ALL, HMC_LINK_REPAIRS_ALL & ~r.bit);
  }
  state.counters["formulas"] = static_cast<double>(formulas().size());
}
BENCHMARK(RelationMeasure)->Iterations(1)->Unit(benchmark::kMillisecond);

// A generated formula of at least `symbols` symbols, its hypothesis cut to exactly that many.
hmc_test::Analysed sized(int symbols) {
  hmc_test::DrawOptions o;
  o.size = 40;
  for (uint32_t seed = 1;; ++seed) {
    hmc_test::Analysed a;
    if (!a.build(hmc_test::randomFormula(seed, o))) continue;
    if (a.hypotheses[0].symbolCount >= symbols || (symbols == 128 && a.hypotheses[0].symbolCount >= 60)) {
      // Long enough; for 128, copies of the formula's symbols fill the rest (same strokes twice).
      HMC_SEG_HYPOTHESIS& h = a.hypotheses[0];
      const int have = h.symbolCount;
      for (int k = have; k < symbols; ++k) h.symbols[k] = h.symbols[k % have];
      h.symbolCount = static_cast<int16_t>(symbols);
      a.symbolOf.resize(static_cast<size_t>(symbols));
      return a;
    }
  }
}

void RelationStage(benchmark::State& state) {
  hmc_test::Analysed a = sized(static_cast<int>(state.range(0)));
  hmc_test::Stage stage;
  for (auto _ : state) {
    stage.run(&a, &smallModel(), HMC_REL_PASSES_ALL, HMC_LINK_REPAIRS_ALL);
    benchmark::DoNotOptimize(stage.tree()->links[0][0]);
  }
  state.counters["symbols"] = a.hypotheses[0].symbolCount;
}

// The baseline: the model scored for every ordered pair, nothing else.
void ModelOnly(benchmark::State& state) {
  hmc_test::Analysed a = sized(static_cast<int>(state.range(0)));
  hmc_test::Stage stage;
  HMC_EXPR_TREE* t = stage.tree();
  t->itemCount = 0;
  hmcPrepareTree(t, &a.hypotheses[0], &a.ink, 0, stage.work.get());
  const int n = t->symbolCount;
  float f[9];
  int scores[10], marks[10];
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        hmcRelationFeatures(stage.work.get(), i, j, &smallModel(), f);
        benchmark::DoNotOptimize(getGmmScore_REL(f, &smallModel(), 0, scores, marks));
      }
  }
}

BENCHMARK(RelationStage)->Arg(20)->Arg(60)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelOnly)->Arg(20)->Arg(60)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
