// The beautify call per generated character in style 25 at the handset's rect (1280, 1024, 38),
// against the real-time budget: the canvas redraws a whole page after every undo, so a page of 20
// characters should fit in one 60 Hz frame, 833 us a character. The counters report each run's
// share of that budget.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "calligraphy/engine/beautify.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/style_database.h"
#include "calligraphy/tests/handwriting.h"

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0 / 20.0;

struct Engine {
  std::unique_ptr<stGlobalRamCbe, void (*)(void*)> block{
      static_cast<stGlobalRamCbe*>(std::calloc(1, sizeof(stGlobalRamCbe))), std::free};
  std::vector<uint16_t> db = std::vector<uint16_t>(3 + 64 * 8, 0);
  std::vector<uint16_t> out = std::vector<uint16_t>(kCbResultBytes / 2);
  Engine() {
    CbInitEngine(block.get());
    CbSetRect(1280, 1024, 38, block.get());
    db[0] = 64;
    db[1] = 40;
    const uint16_t style25[8] = {0, 0, 4, 0, 100, 20, 0, 0};
    for (int k = 0; k < 8; ++k) db[3 + 8 * 25 + k] = style25[k];
    CbLoadPDB(int(db.size() * 2), db.data(), block.get());
    CbSetStyle(25, block.get());
  }
};

void BM_BeautifyCharacter(benchmark::State& state) {
  Engine engine;
  const Glyph glyph = kAllGlyphs[state.range(0)];
  PenSampling pen;
  pen.size = 300;
  const std::vector<uint16_t> input = WriteGlyph(glyph, pen).withEnd();
  std::vector<uint16_t> points;
  int bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    points = input;  // the call may scale its input in place
    state.ResumeTiming();
    const uint16_t result = CbBeautifyHwr(points.data(), int(points.size() / 2), engine.block.get(),
                                          engine.out.data(), &bytes);
    if (result != 0) state.SkipWithError("beautify failed");
    benchmark::DoNotOptimize(engine.out.data());
  }
  state.SetLabel(GlyphName(glyph));
  state.counters["budget_share"] = benchmark::Counter(
      double(state.iterations()) * kFrameBudgetSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["out_bytes"] = bytes;
}
BENCHMARK(BM_BeautifyCharacter)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
