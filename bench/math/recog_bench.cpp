// The whole recognizer through HmcRecog, run by hand with the formula benchmark:
//   build/dev-math-release/bench/math_formula_bench --benchmark_filter=Recog --benchmark_repetitions=5 --benchmark_report_aggregates_only
// RecogMeasure is a measure, not a timing: over 200 generated formulas (seeds 1-200) drawn as ink, the
// share whose candidate 0 equals the generator's LaTeX exactly, and the symbol accuracy: the share of
// true symbols reported with exactly their strokes and, in the reported hypothesis, their true code.
// Its container is the best the build has: the segmentation measure's library (the generator's
// symbols, 16 prototypes each, padded with decoys to 250 classes) and fitted symbol GMM, a relation
// model fitted to 300 other formulas, and a DBN that never overrules, assembled by the container writer.
// The timings run HmcRecog on generated formulas of 10, 20 and 40 strokes with the same library and a
// full symbol GMM (1,500 components per set, the realistic size), and the worst request the interface
// takes (127 strokes, 8,000 points); the goal is a median under 150 ms for 20 strokes on one core
// ("budget share" is the time over 150 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/core/writer/hmc_container_writer.h"
#include "math/interface/hmc_interface.h"
#include "math/analysis/testing/relation_fixture.h"
#include "segmentation_models.h"

namespace {

constexpr uint32_t kTrainingSeed = 100000;

struct Container {
  std::vector<uint32_t> image;
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  explicit Container(bool fullGmm) {
    const mhw::RecogLibraryModel library = hmc_bench::formulaLibrary(250, 16, kTrainingSeed, hmc_bench::kLibraryFormulas);
    hmc_test::TestEngine plain(library, hmc_test::unsureDbn(), hmc_test::flatGmm());
    const hmc::GmmModel fitted = hmc_bench::fittedGmm(plain, kTrainingSeed, 300);
    hmc::ContainerBlocks b;
    b.library = mhw::writeRecogLibrary(library);
    b.gmm = hmc::writeGmmBlock(fullGmm ? hmc_bench::fullGmm(fitted) : fitted);
    b.relation = mhw::writeRelationModel(hmc_test::fitRelationModel(1000, 300));
    b.dbn = mhw::writeDbn(hmc_test::unsureDbn());
    image = hmc::writeContainer(b);
    if (HmcInitSized(image.data(), image.size() * 4, engine.get()) != 0 || HmcSetRect(2000, 1200, 126, engine.get()) != 0)
      std::abort();
  }
};

Container& best() {
  static Container c(false);
  return c;
}
Container& realistic() {
  static Container c(true);
  return c;
}

struct Buffers {
  std::vector<uint16_t> output = std::vector<uint16_t>(5120);
  std::vector<HMC_CHAR_INFO> report = std::vector<HMC_CHAR_INFO>(128);
  int16_t symbols = 0;
  int run(HMC_ENGINE* e, const std::vector<uint16_t>& ink) {
    return HmcRecog(ink.data(), static_cast<int32_t>(ink.size() / 2), e, output.data(), report.data(), &symbols);
  }
  std::string first() const {
    std::string s;
    for (size_t k = 0; k < output.size() && output[k] != 0 && output[k] != 0xFFFF; ++k) s += static_cast<char>(output[k]);
    return s;
  }
};

int g_reported = -1;  // hypothesis of candidate 0, from the test hook
void recordHypothesis(HMC_LATEX_RESULT* r, void*) { g_reported = r->hypothesisIndex[0]; }

void RecogMeasure(benchmark::State& state) {
  Container& c = best();
  const HMC_TEST_HOOKS hooks{recordHypothesis, nullptr, nullptr};
  hmcSetTestHooks(&hooks);
  Buffers b;
  int formulas = 0, exact = 0, failed = 0;
  long symbols = 0, right = 0;
  for (auto _ : state) {
    formulas = exact = failed = 0;
    symbols = right = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      const hmc_test::Formula f = hmc_test::randomFormula(seed, hmc_test::DrawOptions{});
      if (f.strokes.size() >= HMC_MAX_STROKES) continue;
      ++formulas;
      symbols += static_cast<long>(f.symbols.size());
      g_reported = -1;
      if (b.run(c.engine.get(), f.ink()) != 0) {
        ++failed;
        continue;
      }
      exact += b.first() == f.latex ? 1 : 0;
      if (g_reported < 0 || g_reported >= HMC_MAX_HYPOTHESES) continue;
      const HMC_SEG_HYPOTHESIS& h = c.engine->hypotheses[g_reported];
      for (const hmc_test::FormulaSymbol& s : f.symbols) {
        const std::set<int> truth(s.strokes.begin(), s.strokes.end());
        for (int i = 0; i < b.symbols; ++i) {
          const HMC_CHAR_INFO& r = b.report[static_cast<size_t>(i)];
          if (std::set<int>(r.strokes, r.strokes + r.strokeCount) != truth) continue;
          for (int k = 0; k < h.symbolCount; ++k)
            if (h.symbols[k].outputIndex == i) {
              right += h.symbols[k].codes[0] == s.code ? 1 : 0;
              break;
            }
          break;
        }
      }
    }
  }
  hmcSetTestHooks(nullptr);
  state.counters["formulas"] = formulas;
  state.counters["failed"] = failed;
  state.counters["exact %"] = 100.0 * exact / formulas;
  state.counters["symbol accuracy %"] = 100.0 * static_cast<double>(right) / static_cast<double>(symbols);
}
BENCHMARK(RecogMeasure)->Iterations(1)->Unit(benchmark::kMillisecond);

std::vector<uint16_t> formulaOfStrokes(int n) {
  for (uint32_t seed = 1;; ++seed) {
    const hmc_test::Formula f = hmc_test::randomFormula(seed, hmc_test::DrawOptions{});
    if (static_cast<int>(f.strokes.size()) == n) return f.ink();
  }
}

// 127 strokes running back and forth along crossing diagonals, 8,000 pairs with the marks.
std::vector<uint16_t> worstInk() {
  std::vector<uint16_t> out;
  for (int k = 0; k < 127; ++k) {
    const int points = k < 125 ? 62 : 61;
    for (int i = 0; i < points; ++i) {
      const bool far = i % 2 == 1;
      out.push_back(static_cast<uint16_t>(far ? 1000 - 5 * k : 0));
      out.push_back(static_cast<uint16_t>(far ? 1000 : 5 * k + i / 2));
    }
    out.push_back(0xFFFF);
    out.push_back(0);
  }
  out.push_back(0xFFFF);
  out.push_back(0xFFFF);
  return out;
}

void Recog(benchmark::State& state, const std::vector<uint16_t>& ink) {
  Container& c = realistic();
  Buffers b;
  int code = 0;
  for (auto _ : state) benchmark::DoNotOptimize(code = b.run(c.engine.get(), ink));
  state.counters["result"] = code;
  state.counters["pairs"] = static_cast<double>(ink.size() / 2);
  state.counters["budget share"] =
      benchmark::Counter(0.150, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RecogStrokes(benchmark::State& state) { Recog(state, formulaOfStrokes(static_cast<int>(state.range(0)))); }
void RecogWorst(benchmark::State& state) { Recog(state, worstInk()); }

BENCHMARK(RecogStrokes)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(RecogWorst)->Unit(benchmark::kMillisecond);

// RecogMatrixMeasure, a measure: the generator's matrix formulas of each kind (50 seeds each) drawn as
// ink and recognized with the container above; "exact %" is the share whose candidate 0 equals the
// generator's LaTeX, and for the tall brackets around a fraction "written as matrix %" the share whose
// candidate 0 holds a matrix or an equation system.
void RecogMatrixMeasure(benchmark::State& state) {
  using hmc_test::MatrixKind;
  Container& c = best();
  Buffers b;
  for (auto _ : state) {
    for (MatrixKind kind : {MatrixKind::kSquareBrackets, MatrixKind::kParentheses, MatrixKind::kBars,
                            MatrixKind::kUpperTriangle, MatrixKind::kDiagonal, MatrixKind::kSystem,
                            MatrixKind::kTallBrackets}) {
      int formulas = 0, hits = 0;
      for (uint32_t seed = 1; seed <= 50; ++seed) {
        const hmc_test::Formula f = hmc_test::randomMatrix(seed, kind, hmc_test::DrawOptions{});
        if (f.strokes.size() >= HMC_MAX_STROKES) continue;
        ++formulas;
        if (b.run(c.engine.get(), f.ink()) != 0) continue;
        const std::string text = b.first();
        if (kind == MatrixKind::kTallBrackets)
          hits += text.find("matrix") != std::string::npos || text.find("equation") != std::string::npos ? 1 : 0;
        else
          hits += text == f.latex ? 1 : 0;
      }
      const std::string label = std::string(hmc_test::matrixKindName(kind)) +
                                (kind == MatrixKind::kTallBrackets ? " written as matrix %" : " exact %");
      state.counters[label] = formulas > 0 ? 100.0 * hits / formulas : 0;
    }
  }
}
BENCHMARK(RecogMatrixMeasure)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
