// Structure analysis on generated formulas, run by hand with the formula benchmark:
//   build/dev-math-release/bench/math_formula_bench --benchmark_filter='Analysis|Grammar' --benchmark_repetitions=5 --benchmark_report_aggregates_only
// AnalysisMeasure and AnalysisMeasureRich are measures, not timings: over 200 generated formulas
// whose symbols all follow each other in stroke order, one hypothesis with the true segmentation goes
// through hmcAnalysis, and the share whose LaTeX equals the generator's exactly is counted, (a) with
// every symbol holding its true code as its only candidate, and (b) with the candidate lists that the
// single-character engine and fusion give its stroke groups (the models of SegmentationMeasure). The
// relation model is the small one fitted to 300 other formulas (as in the relation benchmark); the
// language-model tables are the ones compiled into the library, generated from class-pair counts of
// analysed formulas (math/model/train/lm_tables.py). AnalysisMeasure takes the generator's general mix;
// AnalysisMeasureRich a mix of decimal numbers, argument lists of two or three items and absolute
// values, one to three of them joined by operators (200 seeds of its own); AnalysisMeasureScripts a mix
// rich in scripts, limits and look-alike letters (200 seeds of its own). The timings run hmcAnalysis
// on hypotheses of 10, 30 and 60 symbols (three candidates each) against the relation stage alone on
// the same hypothesis, and the grammar check on a text of 86 tokens against its tokeniser alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/analysis/hmc_analysis.h"
#include "math/core/hmc_gmm.h"
#include "math/analysis/hmc_grammar.h"
#include "math/analysis/testing/relation_fixture.h"
#include "segmentation_models.h"

namespace {

constexpr uint32_t kTrainingSeed = 100000;

const std::vector<uint32_t>& relationBlock() {
  static const std::vector<uint32_t> block = mhw::writeRelationModel(hmc_test::fitRelationModel(1000, 300));
  return block;
}

hmc_test::TestEngine& engine() {
  static const mhw::RecogLibraryModel library = hmc_bench::formulaLibrary(250, 16, kTrainingSeed, hmc_bench::kLibraryFormulas);
  static hmc_test::TestEngine e = [] {
    hmc_test::TestEngine plain(library, hmc_test::unsureDbn(), hmc_test::flatGmm());
    hmc_test::TestEngine fitted(library, hmc_test::unsureDbn(), hmc_bench::fittedGmm(plain, kTrainingSeed, 300));
    hcrLoadSGM_REL(relationBlock().data(), hmcEngineRelationModel(fitted.engine.get()));
    return fitted;
  }();
  return e;
}

// Sets each symbol's centre to the middle of its strokes' boxes, as segmentation leaves it.
void centres(HMC_INK_CONTEXT* c, HMC_SEG_HYPOTHESIS* h) {
  for (int k = 0; k < h->symbolCount; ++k) {
    HMC_SEG_SYMBOL& s = h->symbols[k];
    HMC_RECT box = {0x7FFF, static_cast<int16_t>(0x8000), 0x7FFF, static_cast<int16_t>(0x8000)};
    for (int t = s.firstStroke; t <= s.lastStroke; ++t)
      hmcUnion(&box, HMC_RECT{c->strokes[t].left, c->strokes[t].right, c->strokes[t].top, c->strokes[t].bottom});
    s.centreX = static_cast<int16_t>((box.left + box.right) / 2);
    s.centreY = static_cast<int16_t>((box.top + box.bottom) / 2);
  }
}

// Formulas rich in decimal numbers, argument lists and absolute values, joined by operators.
hmc_test::Formula richFormula(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto digit = [&] { return hmc_test::symbol(static_cast<HMC_SYMBOL_CODE>('0' + pick(0, 9))); };
  auto letter = [&] { return hmc_test::symbol(static_cast<HMC_SYMBOL_CODE>("abcmnxyzt"[pick(0, 8)])); };
  hmc_test::Row row;
  auto number = [&] {
    row.push_back(digit());
    if (pick(0, 1) == 0) row.push_back(digit());
    if (pick(0, 2) != 0) {
      row.push_back(hmc_test::symbol('.'));
      row.push_back(digit());
    }
  };
  auto operand = [&] {
    if (pick(0, 1) == 0) number();
    else row.push_back(letter());
  };
  const int terms = pick(1, 3);
  for (int t = 0; t < terms; ++t) {
    if (t > 0) row.push_back(hmc_test::symbol("+-=+"[pick(0, 3)]));
    switch (pick(0, 2)) {
      case 0:
        number();
        break;
      case 1: {  // f(a, b, ...)
        row.push_back(hmc_test::symbol(pick(0, 1) == 0 ? 'f' : 'g'));
        row.push_back(hmc_test::symbol('('));
        const int items = pick(2, 3);
        for (int i = 0; i < items; ++i) {
          if (i > 0) row.push_back(hmc_test::symbol(','));
          operand();
        }
        row.push_back(hmc_test::symbol(')'));
        break;
      }
      default:  // |a - b|
        row.push_back(hmc_test::symbol('|'));
        operand();
        row.push_back(hmc_test::symbol(pick(0, 1) == 0 ? '-' : '+'));
        operand();
        row.push_back(hmc_test::symbol('|'));
        break;
    }
  }
  hmc_test::DrawOptions o;
  o.seed = seed * 2654435761u + 1;
  return hmc_test::drawFormula(row, o);
}

// Formulas rich in scripts, limits and look-alike letters: exponents (mostly 2, also n and k) and
// indices (1, 2, n, i, k) on letters, pairs of like letters with like exponents or indices, sums and
// integrals with limits, the logarithm to base 2, fractions with a two below, and digits, times signs
// and letters side by side (2 x, 9 g, 5 s, z 2, a alpha, t + 1), joined by operators.
hmc_test::Formula scriptFormula(uint32_t seed) {
  std::mt19937 rng(seed * 7919u + 3);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto choose = [&](std::initializer_list<HMC_SYMBOL_CODE> codes) { return *(codes.begin() + pick(0, static_cast<int>(codes.size()) - 1)); };
  using hmc_test::scripted;
  using hmc_test::symbol;
  auto digit = [&] { return symbol(static_cast<HMC_SYMBOL_CODE>('0' + pick(0, 9))); };
  hmc_test::Row row;
  const int terms = pick(1, 3);
  for (int t = 0; t < terms; ++t) {
    if (t > 0) row.push_back(symbol(choose({'+', '-', '=', '+'})));
    switch (pick(0, 7)) {
      case 0:  // a letter with an exponent
        row.push_back(scripted(choose({'a', 'b', 'c', 'x', 'y', 'z', 't'}), {symbol(choose({'2', '2', '3', 'n', 'k'}))}, {}));
        break;
      case 1: {  // a^2 + b^2, x^2 - y^2
        const bool ab = pick(0, 1) == 0;
        row.push_back(scripted(ab ? 'a' : 'x', {symbol('2')}, {}));
        row.push_back(symbol(choose({'+', '-'})));
        row.push_back(scripted(ab ? 'b' : 'y', {symbol('2')}, {}));
        break;
      }
      case 2: {  // x_1 + x_2, a_n
        const HMC_SYMBOL_CODE l = choose({'a', 'x', 'y'});
        if (pick(0, 1) == 0) {
          row.push_back(scripted(l, {}, {symbol('1')}));
          row.push_back(symbol(choose({'+', '-', '='})));
          row.push_back(scripted(l, {}, {symbol('2')}));
        } else {
          row.push_back(scripted(l, {}, {symbol(choose({'n', 'i', 'k'}))}));
        }
        break;
      }
      case 3:  // a sum or an integral with limits
        if (pick(0, 1) == 0) {
          row.push_back(scripted(0x2211, {symbol('n')}, {symbol(choose({'i', 'k'})), symbol('='), symbol('1')}));
          row.push_back(scripted(choose({'a', 'x'}), {}, {symbol('i')}));
        } else {
          row.push_back(scripted(0x222B, {symbol('1')}, {symbol('0')}));
          row.push_back(scripted('x', {symbol('2')}, {}));
          row.push_back(symbol('d'));
          row.push_back(symbol('x'));
        }
        break;
      case 4:  // log_2 x
        row.push_back(scripted(0x4E23, {}, {symbol('2')}));
        row.push_back(symbol(choose({'x', 'n'})));
        break;
      case 5:  // a fraction with a two below
        row.push_back(hmc_test::fraction({symbol(choose({'x', 'a', '1', 'z'}))}, {symbol('2')}));
        break;
      case 6:  // digits and letters side by side
        row.push_back(digit());
        if (pick(0, 1) == 0) row.push_back(symbol(0xD7));
        row.push_back(symbol(choose({'x', 'z', 'g', 's', 'a', 'o', 't'})));
        break;
      default:  // Greek and Latin look-alikes
        row.push_back(symbol(choose({0x3B1, 'a', 't'})));
        row.push_back(symbol(choose({'+', 0x3B2, 'b'})));
        row.push_back(symbol(choose({'1', '9', '5', '2'})));
        break;
    }
  }
  hmc_test::DrawOptions o;
  o.seed = seed * 2246822519u + 5;
  return hmc_test::drawFormula(row, o);
}

void measure(benchmark::State& state, hmc_test::Formula (*make)(uint32_t)) {
  hmc_test::TestEngine& e = engine();
  hmc_test::Request r;
  std::vector<HMC_STROKE_BOX> boxes(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
  std::vector<int32_t> scores(HMC_MAX_STROKES * 6);
  HMC_LATEX_RESULT result;
  int formulas = 0, exact[2] = {0, 0};
  for (auto _ : state) {
    formulas = exact[0] = exact[1] = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      const hmc_test::Formula f = make(seed);
      if (f.strokes.size() >= HMC_MAX_STROKES || r.preprocess(f.ink()) != 0) continue;
      std::vector<hmc_bench::TrueGroup> groups = hmc_bench::trueGroups(f, r);
      bool whole = !groups.empty() && groups.size() <= HMC_MAX_SYMBOLS;
      for (const hmc_bench::TrueGroup& g : groups) whole = whole && g.start >= 0 && g.size <= 6;
      if (!whole) continue;
      std::sort(groups.begin(), groups.end(),
                [](const hmc_bench::TrueGroup& a, const hmc_bench::TrueGroup& b) { return a.start < b.start; });
      int32_t ref = 0;
      hmcScoreStrokeGroups(&r.c, reinterpret_cast<const HMC_GMM_MODEL*>(e.engine->gmmModel), boxes.data(), &ref,
                           e.charArea(), lists.get(), scores.data());
      ++formulas;
      for (int variant = 0; variant < 2; ++variant) {
        HMC_SEG_HYPOTHESIS& h = r.c.hypotheses[0];
        std::memset(&h, 0, sizeof h);
        h.symbolCount = static_cast<int16_t>(groups.size());
        h.score = 1;
        for (size_t k = 0; k < groups.size(); ++k) {
          HMC_SEG_SYMBOL& s = h.symbols[k];
          s.firstStroke = static_cast<int16_t>(groups[k].start);
          s.lastStroke = static_cast<int16_t>(groups[k].start + groups[k].size - 1);
          if (variant == 0) {
            s.codes[0] = groups[k].code;
            s.scores[0] = 1;
            s.candidateCount = 1;
            // Scores are distances: a rule that writes a code into an empty slot must not find it
            // better than the true code, so the empty slots carry the farthest distance there is.
            for (int j = 1; j < 10; ++j) s.scores[j] = 65535;
            continue;
          }
          const HMC_GROUP_CANDIDATES& l = r.c.strokeCount < 2 ? lists[0][0] : lists[groups[k].start][groups[k].size - 1];
          for (int j = 0; j < 10 && l.codes[j] != 0; ++j) {
            s.codes[j] = l.codes[j];
            s.scores[j] = l.scores[j];
            s.candidateCount = static_cast<int16_t>(j + 1);
          }
        }
        centres(&r.c, &h);
        r.c.hypothesisCount = 1;
        hmcAnalysis(&r.c, &result, e.engine.get(), nullptr, nullptr, nullptr, 0);
        exact[variant] += result.count == 1 && f.latex == result.latex[0] ? 1 : 0;
      }
    }
  }
  state.counters["formulas"] = formulas;
  state.counters["exact % (a) true codes"] = 100.0 * exact[0] / formulas;
  state.counters["exact % (b) engine lists"] = 100.0 * exact[1] / formulas;
}

hmc_test::Formula generalFormula(uint32_t seed) { return hmc_test::randomFormula(seed, hmc_test::DrawOptions{}); }

BENCHMARK_CAPTURE(measure, AnalysisMeasure, generalFormula)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(measure, AnalysisMeasureRich, richFormula)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(measure, AnalysisMeasureScripts, scriptFormula)->Iterations(1)->Unit(benchmark::kMillisecond);

// A generated formula cut to exactly `symbols` symbols, each with its true code and two more candidates.
hmc_test::Analysed sized(int symbols) {
  hmc_test::DrawOptions o;
  o.size = 40;
  for (uint32_t seed = 1;; ++seed) {
    hmc_test::Analysed a;
    if (!a.build(hmc_test::randomFormula(seed, o)) || a.hypotheses[0].symbolCount < symbols) continue;
    HMC_SEG_HYPOTHESIS& h = a.hypotheses[0];
    h.symbolCount = static_cast<int16_t>(symbols);
    for (int k = 0; k < symbols; ++k) {
      HMC_SEG_SYMBOL& s = h.symbols[k];
      s.codes[1] = s.codes[0] == 'x' ? 'y' : 'x';
      s.codes[2] = s.codes[0] == '1' ? 'l' : '1';
      s.scores[0] = 1000;
      s.scores[1] = 1100;
      s.scores[2] = 1200;
      s.candidateCount = 3;
    }
    centres(&a.ink, &h);
    return a;
  }
}

void Analysis(benchmark::State& state) {
  hmc_test::Analysed a = sized(static_cast<int>(state.range(0)));
  const HMC_SEG_HYPOTHESIS original = a.hypotheses[0];
  std::unique_ptr<HMC_ENGINE> e(new HMC_ENGINE());
  hcrLoadSGM_REL(relationBlock().data(), hmcEngineRelationModel(e.get()));
  HMC_LATEX_RESULT result;
  for (auto _ : state) {
    a.hypotheses[0] = original;  // the analysis edits the hypothesis
    hmcAnalysis(&a.ink, &result, e.get(), nullptr, nullptr, nullptr, 0);
    benchmark::DoNotOptimize(result.latex[0][0]);
  }
  state.counters["symbols"] = original.symbolCount;
}

// The baseline: the relation stage (preparation, relations of every pair, links) of the same hypothesis.
void AnalysisRelationStageOnly(benchmark::State& state) {
  hmc_test::Analysed a = sized(static_cast<int>(state.range(0)));
  SGM_REL model{};
  hcrLoadSGM_REL(relationBlock().data(), &model);
  hmc_test::Stage stage;
  for (auto _ : state) {
    stage.run(&a, &model, HMC_REL_PASSES_ALL, HMC_LINK_REPAIRS_ALL);
    benchmark::DoNotOptimize(stage.tree()->links[0][0]);
  }
}

BENCHMARK(Analysis)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnalysisRelationStageOnly)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// 86 tokens: "x+1=" repeated, ending in an operand.
std::string longText() {
  std::string text;
  for (int k = 0; k < 21; ++k) text += "x+1=";
  return text + "y2";
}

void GrammarCheck(benchmark::State& state) {
  const std::string text = longText();
  char tokens[HMC_GRAMMAR_MAX_TOKENS + 1];
  state.counters["tokens"] = hmcTokenizeLatex(text.c_str(), tokens);
  for (auto _ : state) benchmark::DoNotOptimize(hmcIsCorrectExpression(text.c_str()));
}

// The baseline: tokenising the same text.
void GrammarTokensOnly(benchmark::State& state) {
  const std::string text = longText();
  char tokens[HMC_GRAMMAR_MAX_TOKENS + 1];
  for (auto _ : state) benchmark::DoNotOptimize(hmcTokenizeLatex(text.c_str(), tokens));
}

BENCHMARK(GrammarCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(GrammarTokensOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
