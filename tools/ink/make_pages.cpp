// ink_pages <directory> [pages] [seed] [train|held-out] [hanzi dir] [formula layouts]: composes pages
// and draws each as a review sheet (text strokes blue by line shade, drawings red, formula symbols
// green, finder symbols purple), and reports pages and strokes a second.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "canvas.h"
#include "font_readers.h"
#include "page_composer.h"
#include "rng.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ink_pages <directory> [pages] [seed] [train|held-out] [hanzi dir] [formula layouts]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int pages = argc > 2 ? std::atoi(argv[2]) : 8;
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 1;
  ink::PageOptions options;
  options.style = argc > 4 && std::strcmp(argv[4], "held-out") == 0 ? ink::Style::HeldOut : ink::Style::Train;
  const std::string hanzi = argc > 5 ? argv[5] : "tools/ink/npm/node_modules/hanzi-writer-data";
  std::string error;
  const auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  if (!library) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  ink::PageSources sources;
  if (!ink::loadPageSources(*library, hanzi, ink::defaultLffPath(), 3000, &sources, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (argc > 6) {
    std::ifstream in(argv[6]);
    for (const ink::LaidOutFormula& f : ink::readLaidOutFormulas(in)) sources.formulas.push_back({f.formula.truth, f.boxes});
  }
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  const auto label = ink::readJhf(ink::defaultHersheyDir() + "/futural.jhf");
  bool written = true;
  long strokes = 0;
  size_t fewest = SIZE_MAX, most = 0;
  double seconds = 0;
  for (int k = 0; k < pages; ++k) {
    const auto start = std::chrono::steady_clock::now();
    const ink::Page page = ink::composePage(sources, options, ink::sampleSeed(seed, static_cast<uint64_t>(k)));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    strokes += static_cast<long>(page.strokes.size());
    fewest = std::min(fewest, page.strokes.size());
    most = std::max(most, page.strokes.size());
    if (k >= 16) continue;  // sheets of the first pages only
    ink::Canvas c(page.width / 2, page.height / 2);
    for (const ink::PageStroke& s : page.strokes) {
      const ink::PageItem item = page.symbols[static_cast<size_t>(s.symbol)].item;
      ink::Rgb colour{220, 30, 30};
      if (s.text) colour = {0, static_cast<uint8_t>(60 + 40 * (s.line % 4)), 230};
      if (item == ink::PageItem::FormulaSymbol) colour = {0, 150, 0};
      if (item == ink::PageItem::FinderSymbol) colour = {150, 0, 180};
      if (s.points.size() == 1) c.dot({s.points[0].x / 2.0f, s.points[0].y / 2.0f}, 1, colour);
      for (size_t i = 1; i < s.points.size(); ++i)
        c.line({s.points[i - 1].x / 2.0f, s.points[i - 1].y / 2.0f}, {s.points[i].x / 2.0f, s.points[i].y / 2.0f}, colour);
    }
    if (label) c.text(*label, {8, 8}, 10, std::to_string(page.strokes.size()) + " strokes", {0, 0, 0});
    char name[64];
    std::snprintf(name, sizeof name, "/page-%02d.png", k + 1);
    written = c.writePng(dir + name) && written;
  }
  std::printf("%d pages, %ld strokes (%zu to %zu a page), %.1f pages/s (%.0f strokes/s)\n", pages, strokes, fewest, most,
              pages / seconds, strokes / seconds);
  return written ? 0 : 1;
}
