// Matrices on generated formulas, run by hand with the formula benchmark:
//   build/dev-math-release/bench/math_formula_bench --benchmark_filter=Matrix
// Measures, not timings. For each kind of the generator's matrix formulas (square brackets,
// parentheses, bars, upper triangles, diagonals, equation systems; 2 or 3 rows) and for formulas with
// tall brackets around a fraction that are no matrix, 100 formulas (seeds 1-100) drawn as ink, one
// hypothesis with the true segmentation and the true codes as only candidates.
// MatrixDetectionMeasure: after the relation stage (the relation model fitted to 300 other formulas)
// and matrix detection, "found %" is the share of matrices whose fences and elements all carry a
// matrix mark, each element in its true row and column, and no other symbol marked; "taken %" is the
// share of tall-bracket formulas in which any symbol is marked.
// MatrixAnalysisMeasure: the same hypotheses through hmcAnalysis; "exact %" is the share whose LaTeX
// equals the generator's, and for the tall brackets "written as matrix %" the share whose LaTeX holds
// a matrix or an equation system.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/analysis/hmc_analysis.h"
#include "math/analysis/hmc_matrix.h"
#include "math/analysis/testing/relation_fixture.h"

namespace {

using hmc_test::MatrixKind;

const MatrixKind kKinds[] = {MatrixKind::kSquareBrackets, MatrixKind::kParentheses, MatrixKind::kBars,
                             MatrixKind::kUpperTriangle,  MatrixKind::kDiagonal,    MatrixKind::kSystem,
                             MatrixKind::kTallBrackets};

const char* shortName(MatrixKind kind) {
  switch (kind) {
    case MatrixKind::kSquareBrackets: return "square";
    case MatrixKind::kParentheses: return "paren";
    case MatrixKind::kBars: return "bars";
    case MatrixKind::kUpperTriangle: return "upper";
    case MatrixKind::kDiagonal: return "diagonal";
    case MatrixKind::kSystem: return "system";
    case MatrixKind::kTallBrackets: return "tall";
  }
  return "?";
}

struct Setup {
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  std::unique_ptr<HMC_ANALYSIS_WORK> work{new HMC_ANALYSIS_WORK()};
  std::unique_ptr<HMC_CANDIDATE_LIST> list{new HMC_CANDIDATE_LIST()};
  std::vector<uint32_t> block = mhw::writeRelationModel(hmc_test::fitRelationModel(1000, 300));
  Setup() { hcrLoadSGM_REL(block.data(), hmcEngineRelationModel(engine.get())); }
};

Setup& setup() {
  static Setup s;
  return s;
}

// Every marked symbol is a true fence or element, every true one is marked, elements in their cells.
bool foundRight(const hmc_test::Analysed& a) {
  const HMC_SEG_HYPOTHESIS& h = a.hypotheses[0];
  for (int k = 0; k < h.symbolCount; ++k) {
    const hmc_test::FormulaSymbol& t = a.formula.symbols[static_cast<size_t>(a.symbolOf[static_cast<size_t>(k)])];
    const HMC_SEG_SYMBOL& s = h.symbols[k];
    if (t.inMatrix != (s.matrixId >= 0)) return false;
    if (t.inMatrix && (s.matrixRow != t.matrixRow || s.matrixColumn != t.matrixColumn)) return false;
  }
  return true;
}

bool anyMarked(const HMC_SEG_HYPOTHESIS& h) {
  for (int k = 0; k < h.symbolCount; ++k)
    if (h.symbols[k].matrixId >= 0) return true;
  return false;
}

void MatrixDetectionMeasure(benchmark::State& state) {
  Setup& s = setup();
  HMC_EXPR_TREE* tree = hmcEngineTree(s.engine.get());
  for (auto _ : state) {
    for (MatrixKind kind : kKinds) {
      int formulas = 0, hits = 0;
      for (uint32_t seed = 1; seed <= 100; ++seed) {
        hmc_test::Analysed a;
        if (!a.build(hmc_test::randomMatrix(seed, kind, hmc_test::DrawOptions{}))) continue;
        ++formulas;
        tree->itemCount = 0;
        hmcPrepareTree(tree, &a.hypotheses[0], &a.ink, 0, s.work.get());
        hmcSpatialRelations(tree, s.work.get(), hmcEngineRelationModel(s.engine.get()), HMC_REL_PASSES_ALL);
        hmcDetectMatrices(tree, &a.hypotheses[0], s.work.get(), &a.ink);
        hits += kind == MatrixKind::kTallBrackets ? (anyMarked(a.hypotheses[0]) ? 1 : 0) : (foundRight(a) ? 1 : 0);
      }
      const std::string label = std::string(shortName(kind)) + (kind == MatrixKind::kTallBrackets ? " taken %" : " found %");
      state.counters[label] = formulas > 0 ? 100.0 * hits / formulas : 0;
      state.counters[std::string(shortName(kind)) + " formulas"] = formulas;
    }
  }
}
BENCHMARK(MatrixDetectionMeasure)->Iterations(1)->Unit(benchmark::kMillisecond);

void MatrixAnalysisMeasure(benchmark::State& state) {
  Setup& s = setup();
  HMC_LATEX_RESULT result;
  for (auto _ : state) {
    for (MatrixKind kind : kKinds) {
      int formulas = 0, hits = 0;
      for (uint32_t seed = 1; seed <= 100; ++seed) {
        hmc_test::Analysed a;
        const hmc_test::Formula f = hmc_test::randomMatrix(seed, kind, hmc_test::DrawOptions{});
        if (!a.build(f)) continue;
        ++formulas;
        HMC_SEG_HYPOTHESIS& h = a.hypotheses[0];
        for (int k = 0; k < h.symbolCount; ++k) {
          const HMC_RECT& b = f.symbols[static_cast<size_t>(a.symbolOf[static_cast<size_t>(k)])].box;
          h.symbols[k].centreX = static_cast<int16_t>((b.left + b.right) / 2);
          h.symbols[k].centreY = static_cast<int16_t>((b.top + b.bottom) / 2);
        }
        h.score = static_cast<float>(1000 * a.ink.strokeCount);
        a.ink.hypothesisCount = 1;
        hmcAnalysisWithList(&a.ink, &result, s.engine.get(), nullptr, nullptr, nullptr, 0, s.list.get());
        const std::string text = result.count == 1 ? result.latex[0] : "";
        if (kind == MatrixKind::kTallBrackets)
          hits += text.find("matrix") != std::string::npos || text.find("equation") != std::string::npos ? 1 : 0;
        else
          hits += text == f.latex ? 1 : 0;
      }
      const std::string label =
          std::string(shortName(kind)) + (kind == MatrixKind::kTallBrackets ? " written as matrix %" : " exact %");
      state.counters[label] = formulas > 0 ? 100.0 * hits / formulas : 0;
    }
  }
}
BENCHMARK(MatrixAnalysisMeasure)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
