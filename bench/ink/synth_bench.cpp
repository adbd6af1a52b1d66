// Glyphs the ink synthesizer makes per second on one thread, in both styles, over the printable
// letters, digits and signs of a Hershey font (goal: 5,000 a second, 200 us a glyph).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "font_readers.h"
#include "synthesizer.h"

namespace {

// futural's glyphs moved into glyph space: capital height 21 units, top at y -12.
const std::vector<ink::Glyph>& glyphs() {
  static const std::vector<ink::Glyph> set = [] {
    std::vector<ink::Glyph> out;
    const auto font = ink::readJhf(ink::defaultHersheyDir() + "/futural.jhf");
    if (!font) std::abort();
    for (size_t i = 1; i < font->size(); ++i) {
      ink::Glyph g = (*font)[i];
      for (ink::Stroke& s : g.strokes) {
        for (ink::Point& p : s) p = {(p.x - g.left) / 21.0f, (p.y + 12.0f) / 21.0f};
      }
      out.push_back(std::move(g));
    }
    return out;
  }();
  return set;
}

void BM_Synthesize(benchmark::State& state) {
  const auto& set = glyphs();
  const ink::Style style = state.range(0) ? ink::Style::HeldOut : ink::Style::Train;
  uint64_t seed = 0;
  size_t points = 0;
  for (auto _ : state) {
    const ink::Glyph& g = set[seed % set.size()];
    const ink::Ink ink = ink::synthesize(g, style, {100.0f, 100.0f, 300.0f}, seed++);
    for (const auto& s : ink.strokes) points += s.size();
    benchmark::DoNotOptimize(ink);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["points_per_glyph"] = static_cast<double>(points) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Synthesize)->Arg(0)->Arg(1)->ArgName("heldout");

}  // namespace

BENCHMARK_MAIN();
