// The model tool: dumps of the classifier's features made through the library's own code, the
// reduction of dumped features by the library's transform, and the figures of a tables file on
// held-out pages.
//
//   symbol_model_tool positives <out> <per class> <seed> <train|train-wide|held-out>
//   symbol_model_tool negatives <out> <pages> <seed> <train|held-out> <look-alikes per character> <hanzi dir>
//   symbol_model_tool reduce <matrix.bin> <features in> <reduced out>
//   symbol_model_tool evaluate <tables.bin> <pages> <seed> <train|held-out> <hanzi dir>
//
// A feature record is 788 bytes: label (i16: class 0..7, -1 not a symbol), source (u16: 0 a lone
// sample, 1 a window the detection classified on a page, 2 a lone look-alike), 784 feature bytes.
// A reduced record is the label, the source and the 80 reduced values (i8).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "font_readers.h"
#include "hwr/scr_engine.h"
#include "rng.h"
#include "symbol_model_data.h"
#include "symbol_training.h"

namespace {

using namespace symbol_training;
using HWR::SymbolModel;

struct Record {
  std::int16_t label;
  std::uint16_t source;
  Features features;
};
static_assert(sizeof(Record) == 788, "feature record layout");

// train, held-out, writer-train, writer-held-out ("train-wide" is the train style widened).
ink::Style styleOf(const char* s) {
  ink::Style style = ink::Style::Train;
  ink::parseStyle(s, &style);
  return style;
}

void put(std::FILE* out, std::int16_t label, std::uint16_t source, const Features& f) {
  Record r{label, source, f};
  std::fwrite(&r, sizeof r, 1, out);
}

// A lone glyph sample, placed at a size the pages use, through the detector's window preprocessing.
bool sampleFeatures(const ink::Ink& ink, Features* f) {
  const std::vector<std::uint16_t> pairs = inkPairs(ink.strokes);
  return windowFeatures(pairs.data(), static_cast<int>(pairs.size() / 2), f);
}

ink::Placement placement(ink::Rng& rng) {
  ink::Placement p;
  p.height = rng.uniform(40.0f, 160.0f);
  return p;
}

// The train style's ranges widened about twofold on the geometric axes and in stroke order: the
// augmentation that makes the tables tolerate writers unlike the train ink. It draws the train
// allographs only.
ink::StyleRanges widened() {
  ink::StyleRanges r = ink::styleRanges(ink::Style::Train);
  r.reorderChance *= 3, r.reverseChance *= 3, r.joinChance = 0.5f;
  r.strokeShift *= 2, r.strokeScale *= 2, r.overshoot *= 2;
  r.rotation *= 2, r.slant *= 2, r.aspect *= 2, r.warp *= 2, r.tremor *= 2;
  return r;
}

// style "train-wide": every other sample through the widened ranges.
int positives(const char* path, int perClass, std::uint64_t seed, ink::Style style, bool wide) {
  std::string error;
  auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  if (!library) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return 1;
  ink::Rng rng(seed);
  for (int c = 0; c < SymbolModel::kClasses; ++c) {
    const ink::GlyphClass* glyphClass = library->find(symbol_model::kClassCodes[c]);
    if (glyphClass == nullptr) {
      std::fprintf(stderr, "class %04X missing from the glyph library\n", symbol_model::kClassCodes[c]);
      return 1;
    }
    int written = 0, refused = 0;
    for (int k = 0; written < perClass; ++k) {
      Features f;
      const std::uint64_t sampleSeed = ink::sampleSeed(seed, static_cast<std::uint64_t>(c) * 1000003u + k);
      const ink::Ink ink =
          wide && k % 2 == 1
              ? ink::synthesize(glyphClass->allographs[ink::GlyphLibrary::pick(*glyphClass, ink::Style::Train, sampleSeed)].glyph,
                                widened(), placement(rng), ink::mix64(sampleSeed ^ 0x5EEDull))
              : library->sample(*glyphClass, style, placement(rng), sampleSeed);
      if (!sampleFeatures(ink, &f)) {
        ++refused;
        continue;
      }
      put(out, static_cast<std::int16_t>(c), 0, f);
      ++written;
    }
    std::printf("class %04X: %d samples (%d refused by the engine)\n", symbol_model::kClassCodes[c], written, refused);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

// Look-alikes of the symbols among the characters the pages are written with.
std::vector<const ink::Glyph*> lookAlikes(const Sources& sources) {
  static const std::uint32_t codes[] = {0x56DE, 0x53E3, 0x3007, 0x7C73, 0x5FC3, 0x56D7, 0x65E5, 0x7530};
  std::vector<const ink::Glyph*> out;
  for (std::uint32_t code : codes) {
    for (const auto& [c, g] : sources.pages.han)
      if (c == code) out.push_back(&g);
    for (const auto& [c, g] : sources.pages.lffCjk)
      if (c == code) out.push_back(&g);
  }
  if (const ink::GlyphClass* jamo = sources.library->find(0x3147))
    for (const ink::Allograph& a : jamo->allographs)
      if (a.forRanges()) out.push_back(&a.glyph);
  return out;
}

int negatives(const char* path, int pages, std::uint64_t seed, ink::Style style, int lookAlikesEach,
              const char* hanzi) {
  Sources sources;
  std::string error;
  if (!loadSources(hanzi, &sources, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return 1;
  // Every window the detection classifies, with the placeholder tables so that nothing is found and
  // every window of the page is tried. A window that is exactly one of the page's finder symbols (or
  // look-alikes in the classes) is labelled with its class; every other one is not a symbol.
  const symbol_model::SymbolModelData placeholder = symbol_model::placeholder();
  const HWR::SymbolModel view = placeholder.view();
  long windows = 0, labelled = 0, refused = 0, skippedPages = 0;
  for (int k = 0; k < pages; ++k) {
    const ink::Page page = makePage(sources, style, 0.03f, ink::sampleSeed(seed, static_cast<std::uint64_t>(k)));
    const std::vector<std::uint16_t> pairs = pagePairs(page);
    if (pairs.size() / 2 >= HWR::SFindSymForCJK::kMaxPairs) {
      ++skippedPages;
      continue;
    }
    detect(pairs, &view, [&](const unsigned char* points, int count, int first, int strokes) {
      Features f;
      if (!characterFeatures(points, count, &f)) {
        ++refused;
        return;
      }
      std::int16_t label = -1;
      for (const ink::PageSymbol& s : page.symbols)
        if (s.item == ink::PageItem::FinderSymbol && s.firstStroke == first && s.strokeCount == strokes)
          label = static_cast<std::int16_t>(classOfCode(s.code));
      put(out, label, 1, f);
      ++windows;
      if (label >= 0) ++labelled;
    });
  }
  ink::Rng rng(seed ^ 0x5EEDull);
  long hard = 0;
  const std::vector<const ink::Glyph*> alikes = lookAlikes(sources);
  for (std::size_t g = 0; g < alikes.size(); ++g)
    for (int k = 0; k < lookAlikesEach; ++k) {
      Features f;
      const ink::Ink ink =
          ink::synthesize(*alikes[g], style, placement(rng), ink::sampleSeed(seed ^ 0xA11Eull, g * 100003u + k));
      if (!sampleFeatures(ink, &f)) continue;
      put(out, -1, 2, f);
      ++hard;
    }
  std::printf("%ld page windows (%ld of them exactly a symbol of the classes, %ld refused by the engine), "
              "%ld pages over the pair limit skipped; %ld look-alike samples of %zu glyphs\n",
              windows, labelled, refused, skippedPages, hard, alikes.size());
  return std::fclose(out) == 0 ? 0 : 1;
}

int reduce(const char* matrixPath, const char* in, const char* outPath) {
  std::vector<std::int16_t> matrix(SymbolModel::kReduced * SymbolModel::kFeatures);
  std::FILE* m = std::fopen(matrixPath, "rb");
  if (m == nullptr || std::fread(matrix.data(), 2, matrix.size(), m) != matrix.size()) {
    std::fprintf(stderr, "cannot read the %zu-value matrix %s\n", matrix.size(), matrixPath);
    return 1;
  }
  std::fclose(m);
  std::FILE* src = std::fopen(in, "rb");
  std::FILE* out = std::fopen(outPath, "wb");
  if (src == nullptr || out == nullptr) return 1;
  Record r;
  long records = 0, atLimit = 0;
  while (std::fread(&r, sizeof r, 1, src) == 1) {
    signed char reduced[SymbolModel::kReduced];
    HWR::SCRRecogCommon::TransformFeatureVector(r.features.data(), SymbolModel::kFeatures, reduced,
                                                SymbolModel::kReduced, matrix.data(), -65);
    for (signed char v : reduced) atLimit += v == -128 || v == 127;
    std::fwrite(&r.label, 2, 1, out);
    std::fwrite(&r.source, 2, 1, out);
    std::fwrite(reduced, 1, sizeof reduced, out);
    ++records;
  }
  std::fclose(src);
  std::printf("%ld records reduced; values at -128 or 127: %ld of %ld (%.4f %%)\n", records, atLimit,
              records * SymbolModel::kReduced, records ? 100.0 * atLimit / (records * SymbolModel::kReduced) : 0.0);
  return std::fclose(out) == 0 ? 0 : 1;
}

int evaluate(const char* tablesPath, int pages, std::uint64_t seed, ink::Style style, const char* hanzi) {
  symbol_model::SymbolModelData tables;
  std::string error;
  if (!symbol_model::readTables(tablesPath, &tables, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const HWR::SymbolModel view = tables.view();
  Sources sources;
  if (!loadSources(hanzi, &sources, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Symbol pages: a finder symbol or look-alike for one character in ten; text pages: none.
  // Of the reported symbols, how many the detection sent to the classifier as exactly their strokes:
  // the most the tables can find.
  Score symbols, text;
  long reportable = 0, reached = 0;
  for (int k = 0; k < pages; ++k) {
    const ink::Page page = makePage(sources, style, 0.1f, ink::sampleSeed(seed, static_cast<std::uint64_t>(k)));
    std::vector<std::pair<int, int>> windows;
    symbols.add(page, detect(pagePairs(page), &view, [&](const unsigned char*, int, int first, int strokes) {
      windows.emplace_back(first, strokes);
    }), sources.library.get());
    for (const ink::PageSymbol& s : page.symbols) {
      if (s.item != ink::PageItem::FinderSymbol || classOfCode(s.code) < 0 || s.code == 0x2A || s.code == 0x40 ||
          s.code == 0x6F)
        continue;
      ++reportable;
      reached += std::find(windows.begin(), windows.end(), std::make_pair(s.firstStroke, s.strokeCount)) != windows.end();
    }
    const ink::Page plain = makePage(sources, style, 0.0f, ink::sampleSeed(seed + 1, static_cast<std::uint64_t>(k)));
    text.add(plain, detect(pagePairs(plain), &view));
  }
  std::printf("reported symbols sent to the classifier as exactly their strokes: %ld of %ld\n", reached, reportable);
  std::printf("symbol pages: %s\ntext-only pages: false reports %d on %d pages (%.2f per 100)\n",
              symbols.summary().c_str(), text.falseReports, text.pages,
              text.pages ? 100.0 * text.falseReports / text.pages : 0.0);
  std::printf("recall by drawing way (found / expected):\n");
  for (const auto& [way, counts] : symbols.ways)
    std::printf("  %-55s %4d / %4d  %5.1f %%\n", way.c_str(), counts.second, counts.first,
                counts.first ? 100.0 * counts.second / counts.first : 0.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "positives" && argc == 6)
    return positives(argv[2], std::atoi(argv[3]), std::strtoull(argv[4], nullptr, 0), styleOf(argv[5]),
                     std::strcmp(argv[5], "train-wide") == 0);
  if (command == "negatives" && argc == 8)
    return negatives(argv[2], std::atoi(argv[3]), std::strtoull(argv[4], nullptr, 0), styleOf(argv[5]),
                     std::atoi(argv[6]), argv[7]);
  if (command == "reduce" && argc == 5) return reduce(argv[2], argv[3], argv[4]);
  if (command == "evaluate" && argc == 7)
    return evaluate(argv[2], std::atoi(argv[3]), std::strtoull(argv[4], nullptr, 0), styleOf(argv[5]), argv[6]);
  std::cerr << "usage:\n"
               "  symbol_model_tool positives <out> <per class> <seed> <train|train-wide|held-out>\n"
               "  symbol_model_tool negatives <out> <pages> <seed> <train|held-out> <look-alikes each> <hanzi dir>\n"
               "  symbol_model_tool reduce <matrix.bin> <features in> <reduced out>\n"
               "  symbol_model_tool evaluate <tables.bin> <pages> <seed> <train|held-out|writer-train|writer-held-out> <hanzi dir>\n"
               "(writer styles: notes pages, drawings 15-40 % of the strokes, by one writer a page)\n";
  return 2;
}
