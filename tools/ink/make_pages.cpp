// ink_pages <directory> [pages] [seed] [style] [hanzi dir] [formula layouts] [--notes] [--marked-up] [--sheets N]
// [--compact] [--no-librecad] [--top Y --height H]: composes pages and draws the first 16 (N) as review
// sheets at half size, or the band of H page units from Y at full size (palette PNGs
// with --compact; without LibreCAD allographs and CJK glyphs with --no-librecad, for sheets that are
// committed) (text strokes blue by line shade, drawings red,
// formula symbols green, finder symbols purple, doodled stars and hearts orange, plot markers brown,
// drawings across text lines magenta, Latin words joined into one stroke cyan), and reports pages
// and strokes a second and what the pages hold: drawing strokes by kind and their share of all
// strokes, the range of that share over the pages, and how many pages have drawings in both halves.
// A style is train, held-out, writer-train, writer-held-out, font-train or font-validation, or
// real-train or real-validation: the font styles (train writers with training fonts, held-out writers
// with validation fonts) with the Latin letters, digits and ? * @ o of a real hand
// of the training or validation sites where it wrote them (--unipen=<dir> names the collection's
// folder, else $INK_UNIPEN_DIR, else the shared data beside the repository); --notes makes notes
// pages (drawings 15-40 % of the strokes); --marked-up notes pages with the marks, markers, crossings and
// hurried hands of PageOptions::markedUp.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "tools/ink/font_readers.h"
#include "tools/ink/page_composer.h"
#include "tools/ink/rng.h"

int main(int argc, char** argv) {
  argc = ink::takeUnipenArgument(argc, argv);
  std::vector<std::string> args;
  bool notes = false, compact = false, noLibrecad = false, markedUp = false;
  int sheets = 16;
  float bandTop = 0, bandHeight = 0;  // a band of the page at full size (0: the page at half size)
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--notes") == 0)
      notes = true;
    else if (std::strcmp(argv[i], "--marked-up") == 0)
      notes = markedUp = true;
    else if (std::strcmp(argv[i], "--compact") == 0)
      compact = true;
    else if (std::strcmp(argv[i], "--no-librecad") == 0)  // no LibreCAD allographs nor CJK glyphs
      noLibrecad = true;
    else if (std::strcmp(argv[i], "--sheets") == 0 && i + 1 < argc)
      sheets = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--top") == 0 && i + 1 < argc)
      bandTop = static_cast<float>(std::atof(argv[++i]));
    else if (std::strcmp(argv[i], "--height") == 0 && i + 1 < argc)
      bandHeight = static_cast<float>(std::atof(argv[++i]));
    else
      args.push_back(argv[i]);
  }
  if (args.empty()) {
    std::fprintf(stderr, "usage: ink_pages <directory> [pages] [seed] [style] [hanzi dir] [formula layouts] [--notes]\n");
    return 2;
  }
  const std::string dir = args[0];
  const int pages = args.size() > 1 ? std::atoi(args[1].c_str()) : 8;
  const uint64_t seed = args.size() > 2 ? std::strtoull(args[2].c_str(), nullptr, 0) : 1;
  ink::Style style = ink::Style::Train;
  ink::RealSplit realSplit = ink::RealSplit::All;
  const bool real = args.size() > 3 && ink::parseRealPageStyle(args[3], &realSplit, &style);
  if (args.size() > 3 && !real && !ink::parseStyle(args[3], &style)) {
    std::fprintf(stderr, "unknown style %s\n", args[3].c_str());
    return 2;
  }
  std::string missing;
  if (!ink::styleReady(style, &missing)) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  ink::PageOptions options = notes ? ink::notesPageOptions(style) : ink::PageOptions{};
  options.style = style;
  options.markedUp = markedUp;
  const std::string hanzi = args.size() > 4 ? args[4] : "tools/ink/npm/node_modules/hanzi-writer-data";
  std::string error;
  auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  if (!library) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (noLibrecad) library = library->withoutLibrecad();
  ink::PageSources sources;
  if (!ink::loadPageSources(*library, hanzi, noLibrecad ? std::string() : ink::defaultLffPath(), 3000, &sources, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<ink::RealHands> hands;
  if (real && !ink::loadRealHandsForStyle(args[3], *library, &hands, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  sources.real = hands.get();
  if (args.size() > 5) {
    std::ifstream in(args[5]);
    for (const ink::LaidOutFormula& f : ink::readLaidOutFormulas(in)) sources.formulas.push_back({f.formula.truth, f.boxes});
  }
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  const auto label = ink::readJhf(ink::defaultHersheyDir() + "/futural.jhf");
  bool written = true;
  long strokes = 0, drawing = 0, bothHalves = 0, withDrawings = 0, inRange = 0;
  long kinds[ink::kPageItemCount] = {};
  size_t fewest = SIZE_MAX, most = 0;
  double seconds = 0, leastShare = 1, mostShare = 0;
  for (int k = 0; k < pages; ++k) {
    const auto start = std::chrono::steady_clock::now();
    const ink::Page page = ink::composePage(sources, options, ink::sampleSeed(seed, static_cast<uint64_t>(k)));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    strokes += static_cast<long>(page.strokes.size());
    fewest = std::min(fewest, page.strokes.size());
    most = std::max(most, page.strokes.size());
    long pageDrawing = 0;
    bool top = false, bottom = false;
    for (const ink::PageStroke& s : page.strokes) {
      const ink::PageItem item = page.symbols[static_cast<size_t>(s.symbol)].item;
      if (ink::isTextItem(item)) continue;
      ++pageDrawing;
      ++kinds[static_cast<int>(item)];
      (s.points[0].y < page.height / 2 ? top : bottom) = true;
    }
    drawing += pageDrawing;
    withDrawings += pageDrawing > 0;
    bothHalves += top && bottom;
    const double share = page.strokes.empty() ? 0 : static_cast<double>(pageDrawing) / static_cast<double>(page.strokes.size());
    leastShare = std::min(leastShare, share);
    inRange += share >= 0.15 && share <= 0.40;
    mostShare = std::max(mostShare, share);
    if (k >= sheets) continue;  // sheets of the first pages only
    const float scale = bandHeight > 0 ? 1.0f : 0.5f, origin = bandHeight > 0 ? bandTop : 0.0f;
    ink::Canvas c(static_cast<int>(page.width * scale), static_cast<int>(bandHeight > 0 ? bandHeight : page.height * scale));
    auto at = [&](ink::InkPoint p) { return ink::Point{p.x * scale, (p.y - origin) * scale}; };
    for (const ink::PageStroke& s : page.strokes) {
      const ink::PageSymbol& sym = page.symbols[static_cast<size_t>(s.symbol)];
      ink::Rgb colour{220, 30, 30};
      if (s.text) colour = {0, static_cast<uint8_t>(60 + 40 * (s.line % 4)), 230};
      if (sym.item == ink::PageItem::FormulaSymbol) colour = {0, 150, 0};
      if (sym.item == ink::PageItem::FinderSymbol) colour = {150, 0, 180};
      if (sym.item == ink::PageItem::Doodle && sym.code != 0) colour = {240, 140, 0};
      if (sym.item == ink::PageItem::Marker) colour = {140, 80, 0};
      if (sym.item == ink::PageItem::Crossing) colour = {230, 0, 160};
      if (sym.joined) colour = {0, 170, 190};
      if (s.points.size() == 1) c.dot(at(s.points[0]), 1, colour);
      for (size_t i = 1; i < s.points.size(); ++i)
        c.line(at(s.points[i - 1]), at(s.points[i]), colour);
    }
    if (label) {
      char note[96];
      std::snprintf(note, sizeof note, "%zu strokes, %.0f %% drawing, %s%s", page.strokes.size(), 100 * share,
                    real ? (realSplit == ink::RealSplit::Validation ? "real-validation" : "real-train") : ink::styleName(style),
                    markedUp ? ", marked up" : "");
      c.text(*label, {8, 8}, 10, note, {0, 0, 0});
    }
    char name[64];
    std::snprintf(name, sizeof name, "/page-%02d.png", k + 1);
    written = (compact ? c.writeCompactPng(dir + name) : c.writePng(dir + name)) && written;
  }
  std::printf("%d pages, %ld strokes (%zu to %zu a page), %.1f pages/s (%.0f strokes/s)\n", pages, strokes, fewest, most,
              pages / seconds, strokes / seconds);
  std::printf("drawing strokes %.1f %% of all (%.1f %% to %.1f %% a page, 15-40 %% on %ld pages); pages with drawings in both halves %ld of %ld\n",
              100.0 * drawing / std::max(1L, strokes), 100 * leastShare, 100 * mostShare, inRange, bothHalves, withDrawings);
  std::printf("drawing strokes by kind (share of drawing strokes):");
  for (int k = 0; k < ink::kPageItemCount; ++k)
    if (kinds[k] > 0) std::printf(" %s %.1f %%", ink::pageItemName(static_cast<ink::PageItem>(k)), 100.0 * kinds[k] / drawing);
  std::printf("\n");
  return written ? 0 : 1;
}
