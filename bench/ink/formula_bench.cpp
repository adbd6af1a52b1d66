// Formulas and pages made a second on one thread, hfmath apart: formula trees with their truth alone,
// handwritten formulas from the committed held-out layouts (matching the leaves, layout noise, ink),
// and composed pages from the committed hanzi subset and the installed fonts. A training run needs
// about 50,000 formulas and 20,000 pages; the glyph benchmarks beside these are the baseline. The
// style argument: 0 train, 1 held-out, 2 writer-train, 3 writer-held-out (notes pages).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "tools/ink/font_readers.h"
#include "tools/ink/formula_ink.h"
#include "tools/ink/page_composer.h"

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

struct Laid {
  ink::GeneratedFormula formula;
  std::vector<ink::LayoutLeaf> leaves;
};

const std::vector<Laid>& layouts() {
  static const std::vector<Laid> all = [] {
    std::vector<Laid> out;
    std::ifstream in(INK_FORMULA_DIR "/held-out-layouts.txt");
    for (auto& [id, leaves] : ink::readLayouts(in))
      out.push_back({ink::generateFormula(ink::FormulaFamily::HeldOut, std::stoull(id.substr(2))), leaves});
    if (out.empty()) std::abort();
    return out;
  }();
  return all;
}

void BM_FormulaTrees(benchmark::State& state) {
  const auto family = static_cast<ink::FormulaFamily>(state.range(0));  // train, held-out, school
  uint64_t seed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ink::generateFormula(family, seed++));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FormulaTrees)->DenseRange(0, 2)->ArgName("family");

void BM_HandwrittenFormulas(benchmark::State& state) {
  const ink::Style style = static_cast<ink::Style>(state.range(0));
  library();
  uint64_t seed = 0;
  size_t strokes = 0;
  for (auto _ : state) {
    const Laid& l = layouts()[seed % layouts().size()];
    std::vector<ink::LayoutBox> boxes;
    ink::FormulaInk drawn;
    if (!ink::placeSymbols(l.formula.tree, l.leaves, &boxes, nullptr) ||
        !ink::drawFormula(library(), l.formula.truth, boxes, style, seed, &drawn))
      std::abort();
    strokes += drawn.strokes.size();
    ++seed;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["strokes_per_formula"] = static_cast<double>(strokes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HandwrittenFormulas)->DenseRange(0, 3)->ArgName("style");

void BM_Pages(benchmark::State& state) {
  static const ink::PageSources sources = [] {
    ink::PageSources s;
    std::string error;
    if (!ink::loadPageSources(library(), INK_HANZI_DIR, ink::defaultLffPath(), 1000, &s, &error)) std::abort();
    for (const Laid& l : layouts()) {
      std::vector<ink::LayoutBox> boxes;
      if (ink::placeSymbols(l.formula.tree, l.leaves, &boxes, nullptr)) s.formulas.push_back({l.formula.truth, boxes});
    }
    return s;
  }();
  // The writer styles compose notes pages (drawings 15-40 % of the strokes).
  const auto style = static_cast<ink::Style>(state.range(0));
  ink::PageOptions options = ink::byWriters(style) ? ink::notesPageOptions(style) : ink::PageOptions{};
  options.style = style;
  uint64_t seed = 0;
  size_t strokes = 0;
  for (auto _ : state) {
    const ink::Page page = ink::composePage(sources, options, seed++);
    strokes += page.strokes.size();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["strokes_per_page"] = static_cast<double>(strokes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Pages)->DenseRange(0, 3)->ArgName("style");

}  // namespace
