// Candidate post-processing measured on generated formulas, run by hand with the formula benchmark:
//   build/dev-math-release/bench/math_formula_bench --benchmark_filter=Postproc
// PostprocMeasure is a measure, not a timing: over 200 generated formulas whose symbols all follow
// each other in stroke order, one hypothesis with the true segmentation, each symbol holding the
// candidate list that group scoring gave its strokes (recognizer and fusion, the models of
// SegmentationMeasure). Counters give the top-1 symbol accuracy of those lists as they are, after each
// rule set alone (on every symbol it would see in the pass), and after the whole pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/core/hmc_gmm.h"
#include "math/core/hmc_postproc.h"
#include "segmentation_models.h"

namespace {

// Given to both the library and the GMM fitting below; the measure itself draws its formulas from
// seeds 1 to 200.
constexpr uint32_t kTrainingSeed = 100000;

// Built once, on the first call, in two steps: fittedGmm needs a working engine, so a plain one
// with a flat GMM serves the fitting, and the engine returned holds the same library with the
// fitted GMM.
hmc_test::TestEngine& engine() {
  static const mhw::RecogLibraryModel library = hmc_bench::formulaLibrary(250, 16, kTrainingSeed, hmc_bench::kLibraryFormulas);
  static hmc_test::TestEngine e = [] {
    hmc_test::TestEngine plain(library, hmc_test::unsureDbn(), hmc_test::flatGmm());
    return hmc_test::TestEngine(library, hmc_test::unsureDbn(), hmc_bench::fittedGmm(plain, kTrainingSeed, 300));
  }();
  return e;
}

// kVariants is the count and sizes kNames and the hit counters, so it stays last, and kNames keeps
// the order of the enumerators.
enum Variant { kListsAsGiven, kBrackets, kLetters, kOneStroke, kTwoStroke, kWholePass, kVariants };
const char* const kNames[kVariants] = {"lists as given", "bracket rules", "letter-context rules",
                                       "one-stroke rules", "two-stroke rules", "whole pass"};

// Edits hypothesis 0 in place, so the caller has to put the untouched lists back before each
// variant.
void apply(Variant v, HMC_INK_CONTEXT* c) {
  HMC_SEG_HYPOTHESIS* h = &c->hypotheses[0];
  if (v == kWholePass) {
    hmcRecogPostproc(c);
    return;
  }
  // Measured once, before any rule runs; the single rule sets share these measures, while the
  // whole pass is called without them.
  HMC_HYPOTHESIS_MEASURES m;
  hmcMeasureHypothesis(c, h, &m);
  if (v == kBrackets) hmcBracketRules(c, h, &m);
  if (v == kListsAsGiven || v == kBrackets) return;
  for (int i = 0; i < h->symbolCount; ++i) {
    HMC_SYMBOL_SHAPE shape;
    // Symbols with fewer than two candidates are passed over. The order of the tests matters too:
    // shape is read below only after hmcMeasureSymbol has succeeded.
    if (h->symbols[i].candidateCount < 2 || !hmcMeasureSymbol(c, &h->symbols[i], m.boxes[i], &shape)) continue;
    if (v == kLetters) hmcLetterContextRules(c, h, i, &m, &shape);
    if (v == kOneStroke && shape.strokes == 1) hmcOneStrokeRules(c, h, i, &m, &shape);
    if (v == kTwoStroke && shape.strokes == 2) hmcTwoStrokeRules(c, h, i, &m, &shape);
  }
}

void PostprocMeasure(benchmark::State& state) {
  hmc_test::TestEngine& e = engine();
  hmc_test::Request r;
  std::vector<HMC_STROKE_BOX> boxes(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
  std::vector<int32_t> scores(HMC_MAX_STROKES * 6);
  std::unique_ptr<HMC_SEG_HYPOTHESIS> truth(new HMC_SEG_HYPOTHESIS());
  int formulas = 0, symbols = 0, right[kVariants] = {};
  for (auto _ : state) {
    // Reset on each iteration, so that the counters describe one run over the seeds and not a sum
    // of several.
    formulas = symbols = 0;
    std::memset(right, 0, sizeof right);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      const hmc_test::Formula f = hmc_test::randomFormula(seed, hmc_test::DrawOptions{});
      if (f.strokes.size() >= HMC_MAX_STROKES || r.preprocess(f.ink()) != 0) continue;
      std::vector<hmc_bench::TrueGroup> groups = hmc_bench::trueGroups(f, r);
      // Each true symbol must be a run of at most 6 strokes with a valid start, since start and
      // size index the lists below.
      bool whole = !groups.empty() && groups.size() <= HMC_MAX_SYMBOLS;
      for (const hmc_bench::TrueGroup& g : groups) whole = whole && g.start >= 0 && g.size <= 6;
      if (!whole) continue;
      int32_t ref = 0;
      hmcScoreStrokeGroups(&r.c, reinterpret_cast<const HMC_GMM_MODEL*>(e.engine->gmmModel), boxes.data(), &ref,
                           e.charArea(), lists.get(), scores.data());
      // Puts the symbols in stroke order; the scoring loop later compares symbols[k] with
      // groups[k], so both must share this order.
      std::sort(groups.begin(), groups.end(),
                [](const hmc_bench::TrueGroup& a, const hmc_bench::TrueGroup& b) { return a.start < b.start; });
      std::memset(truth.get(), 0, sizeof *truth);
      truth->symbolCount = static_cast<int16_t>(groups.size());
      for (size_t k = 0; k < groups.size(); ++k) {
        HMC_SEG_SYMBOL& s = truth->symbols[k];
        // Row is the first stroke, column the size less one: a group of strokes 3 and 4 has start
        // 3 and size 2, reads lists[3][1] and gets lastStroke 3 + 2 - 1 = 4.
        const HMC_GROUP_CANDIDATES& l = r.c.strokeCount < 2 ? lists[0][0] : lists[groups[k].start][groups[k].size - 1];
        s.firstStroke = static_cast<int16_t>(groups[k].start);
        s.lastStroke = static_cast<int16_t>(groups[k].start + groups[k].size - 1);
        // A zero code ends the list early: three codes and then 0 give candidateCount 3, and an
        // empty list leaves the cleared 0.
        for (int j = 0; j < 10 && l.codes[j] != 0; ++j) {
          s.codes[j] = l.codes[j];
          s.scores[j] = l.scores[j];
          s.candidateCount = static_cast<int16_t>(j + 1);
        }
      }
      ++formulas;
      symbols += static_cast<int>(groups.size());
      for (int v = 0; v < kVariants; ++v) {
        // A fresh copy for each variant, as apply would otherwise start from the lists the
        // previous variant changed.
        r.c.hypotheses[0] = *truth;
        r.c.hypothesisCount = 1;
        apply(static_cast<Variant>(v), &r.c);
        for (size_t k = 0; k < groups.size(); ++k)
          if (r.c.hypotheses[0].symbols[k].codes[0] == groups[k].code) ++right[v];
      }
    }
  }
  state.counters["formulas"] = formulas;
  state.counters["symbols"] = symbols;
  for (int v = 0; v < kVariants; ++v) state.counters[std::string("top-1 % ") + kNames[v]] = 100.0 * right[v] / symbols;
}
// One iteration is enough, because the seeds are fixed and the result is in the counters, not the
// time.
BENCHMARK(PostprocMeasure)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
