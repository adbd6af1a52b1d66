// Ink preprocessing on generated handwritten formulas, run by hand:
//   build/dev-math-release/bench/math_formula_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
// ConsecutiveShare is a measure, not a timing: over 400 generated formulas in which every writing habit
// is used wherever it can occur, the share of the symbols written with each habit (and of the other
// multi-stroke symbols) whose strokes follow each other after preprocessing. The timings are one
// typical formula and the worst case of the crossing test (127 strokes whose boxes and segment boxes
// all overlap without crossing, so every segment pair is tested), each against a plain copy of the
// same point list in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/core/hmc_preproc.h"

namespace {

struct Request {
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  std::unique_ptr<HMC_SEG_HYPOTHESIS[]> hypotheses{new HMC_SEG_HYPOTHESIS[HMC_MAX_HYPOTHESES]()};
  HMC_INK_CONTEXT c{};

  int run(const std::vector<uint16_t>& ink) {
    points = ink;
    c = HMC_INK_CONTEXT{};
    c.points = points.data();
    c.strokes = strokes.data();
    c.hypotheses = hypotheses.get();
    c.pointCount = static_cast<uint16_t>(points.size() / 2);
    return hmcPreproc(&c, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
};

void ConsecutiveShare(benchmark::State& state) {
  hmc_test::DrawOptions o;
  o.lateDot = o.lateCrossbar = o.splitBar = 1;
  std::map<hmc_test::Habit, std::pair<int, int>> tally;  // habit: (consecutive, symbols)
  Request r;
  for (auto _ : state) {
    tally.clear();
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      const hmc_test::Formula f = hmc_test::randomFormula(seed, o);
      if (f.strokes.size() >= HMC_MAX_STROKES || r.run(f.ink()) != 0) continue;
      std::vector<int> position(f.strokes.size());
      for (int k = 0; k < r.c.strokeCount; ++k) position[static_cast<size_t>(r.strokes[k].strokeNumber)] = k;
      for (const hmc_test::FormulaSymbol& s : f.symbols) {
        if (s.strokes.size() < 2) continue;
        std::vector<int> at;
        for (int k : s.strokes) at.push_back(position[static_cast<size_t>(k)]);
        std::sort(at.begin(), at.end());
        auto& t = tally[s.habit];
        t.first += at.back() - at.front() + 1 == static_cast<int>(at.size()) ? 1 : 0;
        ++t.second;
      }
    }
  }
  for (const auto& [habit, t] : tally) {
    const std::string name = hmc_test::habitName(habit);
    state.counters[name + " %"] = 100.0 * t.first / t.second;
    state.counters[name + " n"] = t.second;
  }
}
BENCHMARK(ConsecutiveShare)->Iterations(1)->Unit(benchmark::kMillisecond);

std::vector<uint16_t> typicalInk() {
  hmc_test::DrawOptions o;
  o.lateDot = o.lateCrossbar = o.splitBar = 0.5;
  return hmc_test::drawFormula({hmc_test::fraction(hmc_test::text("a+b+2"), hmc_test::text("x-1")), hmc_test::symbol('='),
                                hmc_test::symbol(0x4E01), hmc_test::symbol('t'), hmc_test::symbol('+'),
                                hmc_test::scripted('y', hmc_test::text("2"), {}), hmc_test::symbol('+'),
                                hmc_test::symbol('i')},
                               o)
      .ink();
}

// 127 strokes of 61 points, each running back and forth along its own diagonal, 5 units from the next.
std::vector<uint16_t> worstInk() {
  std::vector<uint16_t> out;
  for (int k = 0; k < 127; ++k) {
    for (int i = 0; i < 61; ++i) {
      const bool far = i % 2 == 1;
      out.push_back(static_cast<uint16_t>(far ? 1000 - 5 * k : 0));
      out.push_back(static_cast<uint16_t>(far ? 1000 : 5 * k));
    }
    out.push_back(0xFFFF);
    out.push_back(0);
  }
  out.push_back(0xFFFF);
  out.push_back(0xFFFF);
  return out;
}

void Preprocess(benchmark::State& state, std::vector<uint16_t> (*make)()) {
  const std::vector<uint16_t> ink = make();
  Request r;
  for (auto _ : state) benchmark::DoNotOptimize(r.run(ink));
  state.counters["pairs"] = static_cast<double>(ink.size() / 2);
}

// The baseline: copying the same list, as every preprocessing run above does first.
void CopyOnly(benchmark::State& state, std::vector<uint16_t> (*make)()) {
  const std::vector<uint16_t> ink = make();
  std::vector<uint16_t> copy;
  for (auto _ : state) {
    copy = ink;
    benchmark::DoNotOptimize(copy.data());
  }
}

BENCHMARK_CAPTURE(Preprocess, typical_formula, typicalInk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CopyOnly, typical_formula, typicalInk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Preprocess, worst_crossing, worstInk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CopyOnly, worst_crossing, worstInk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
