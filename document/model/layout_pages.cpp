#include "layout_pages.h"

#include <fstream>

#include "font_readers.h"
#include "formula_layout.h"
#include "rng.h"

namespace layout_pages {

std::unique_ptr<Sources> loadSources(const std::string& hanziDir, const std::string& formulaLayouts,
                                     std::string* error) {
  auto sources = std::make_unique<Sources>();
  sources->library = ink::GlyphLibrary::load(ink::defaultFontPaths(), error);
  if (!sources->library) return nullptr;
  if (!ink::loadPageSources(*sources->library, hanziDir, ink::defaultLffPath(), 3000, &sources->pages, error))
    return nullptr;
  if (!formulaLayouts.empty()) {
    std::ifstream in(formulaLayouts);
    if (!in) {
      *error = "cannot read " + formulaLayouts;
      return nullptr;
    }
    for (const auto& [id, leaves] : ink::readLayouts(in)) {
      const auto family = id[0] == 't' ? ink::FormulaFamily::Train : ink::FormulaFamily::HeldOut;
      const ink::GeneratedFormula f = ink::generateFormula(family, std::strtoull(id.c_str() + 2, nullptr, 10));
      std::vector<ink::LayoutBox> boxes;
      std::string ignored;
      if (ink::placeSymbols(f.tree, leaves, &boxes, &ignored)) sources->pages.formulas.push_back({f.truth, boxes});
    }
  }
  return sources;
}

ink::Page page(const Sources& sources, ink::Style style, uint64_t seed, uint64_t index) {
  ink::PageOptions options;
  options.style = style;
  return ink::composePage(sources.pages, options, ink::sampleSeed(seed, index));
}

void store(const ink::Page& page, Core::StrokeStorage& storage) {
  std::vector<float> x, y;
  for (const ink::PageStroke& s : page.strokes) {
    x.clear();
    y.clear();
    for (const ink::InkPoint& p : s.points) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
    DLA::Stroke stroke;
    stroke.addXY(x.data(), y.data(), static_cast<unsigned>(x.size()));
    storage.addStroke(stroke);
  }
}

Truth truth(const ink::Page& page) {
  Truth t;
  for (size_t i = 0; i < page.strokes.size(); ++i) {
    const ink::PageStroke& s = page.strokes[i];
    t.text.push_back(s.text);
    t.line.push_back(s.text ? s.line : -1);
    t.item.push_back(page.symbols[static_cast<size_t>(s.symbol)].item);
    t.continues.push_back(i > 0 && s.text && t.text[i - 1] && t.line[i - 1] == s.line);
  }
  return t;
}

std::vector<std::vector<int>> truthGroups(const Truth& truth) {
  std::vector<std::vector<int>> groups;
  for (size_t i = 0; i < truth.text.size(); ++i) {
    if (!truth.text[i]) continue;
    if (!truth.continues[i] || groups.empty()) groups.emplace_back();
    groups.back().push_back(static_cast<int>(i));
  }
  return groups;
}

}  // namespace layout_pages
