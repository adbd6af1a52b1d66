// Glyphs the ink synthesizer makes per second on one thread (goal: 5,000 a second, 200 us a
// glyph), in both styles: over every class of the glyph library (words and units included, which
// are several letters each), and over single letters and signs of one Hershey font alone.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "tools/ink/font_readers.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/synthesizer.h"

namespace {

const ink::GlyphLibrary& library() {
  static const ink::GlyphLibrary lib = [] {
    std::string error;
    auto loaded = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
    if (!loaded) std::abort();
    return std::move(*loaded);
  }();
  return lib;
}

void countPoints(const ink::Ink& ink, size_t& points) {
  for (const auto& s : ink.strokes) points += s.size();
}

void BM_LibraryClasses(benchmark::State& state) {
  const auto& classes = library().classes();
  const ink::Style style = static_cast<ink::Style>(state.range(0));
  uint64_t seed = 0;
  size_t points = 0;
  for (auto _ : state) {
    const ink::Ink ink = library().sample(classes[seed % classes.size()], style, {100.0f, 100.0f, 300.0f}, seed);
    ++seed;
    countPoints(ink, points);
    benchmark::DoNotOptimize(ink);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["points_per_glyph"] = static_cast<double>(points) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LibraryClasses)->DenseRange(0, 3)->ArgName("style");

// Printable ASCII of futural moved into glyph space: capital height 21 units, top at y -12.
void BM_SingleHersheyGlyphs(benchmark::State& state) {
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
  const ink::Style style = static_cast<ink::Style>(state.range(0));
  uint64_t seed = 0;
  size_t points = 0;
  for (auto _ : state) {
    const ink::Ink ink = ink::synthesize(set[seed % set.size()], style, {100.0f, 100.0f, 300.0f}, seed);
    ++seed;
    countPoints(ink, points);
    benchmark::DoNotOptimize(ink);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["points_per_glyph"] = static_cast<double>(points) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SingleHersheyGlyphs)->DenseRange(0, 3)->ArgName("style");

}  // namespace

BENCHMARK_MAIN();
