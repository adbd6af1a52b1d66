// The model tool: dumps of the classifier's features made through the library's own code, the
// reduction of dumped features by the library's transform, and the figures of a tables file on
// held-out pages.
//
//   symbol_model_tool positives <out> <per class> <seed> <style> [--variety]
//   symbol_model_tool negatives <out> <pages> <seed> <style> <look-alikes per character> <hanzi dir> [--neat]
//   symbol_model_tool reduce <matrix.bin> <features in> <reduced out>
//   symbol_model_tool evaluate <tables.bin> <pages> <seed> <style> <hanzi dir> [--neighbours] [--neat]
// Styles: train, train-wide (positives), held-out, writer-train, writer-validation, writer-held-out;
// also real-train and real-validation: the font styles' writers with real hands' Latin text on pages,
// and people's ? * @ o among the positives.
// evaluate traces every missed symbol to what stood in its way; --neighbours also prints the strokes
// written next to a symbol that the pre-segmentation joined or the look-ahead held back.
// Pages draw their finder symbols with the variety people give them (tools/ink/symbol_variety.h:
// evaluate with the ranges people use, negatives a little wider); --neat draws them as the writer's
// forms alone. positives --variety draws the writer and font styles' samples with the training ranges.
//
// A feature record is 788 bytes: label (i16: class 0..7, -1 not a symbol), source (u16: 0 a lone
// sample, 1 a window the detection classified on a page, 2 a lone look-alike, 3 a page window of two
// strokes classified by the question-mark test, which reports nothing but a question mark), 784
// feature bytes.
// A reduced record is the label, the source and the 80 reduced values (i8).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/ink/font_readers.h"
#include "symbol/hwr/scr_engine.h"
#include "symbol/hwr/sfinder_stages.h"
#include "tools/ink/rng.h"
#include "symbol/model/symbol_model_data.h"
#include "symbol/model/symbol_training.h"
#include "tools/ink/symbol_variety.h"

namespace {

using namespace symbol_training;
using HWR::SymbolModel;

struct Record {
  std::int16_t label;
  std::uint16_t source;
  Features features;
};
static_assert(sizeof(Record) == 788, "feature record layout");

// train, held-out, writer-train, writer-held-out ("train-wide" is the train style widened), and
// "writer-validation": the writer-train style from a seed stream of its own, so that validation pages
// and samples are never training ones.
ink::Style styleOf(const char* s) {
  ink::Style style = ink::Style::Train;
  if (std::strcmp(s, "writer-validation") == 0) return ink::Style::WriterTrain;
  ink::RealSplit real;
  if (ink::parseRealPageStyle(s, &real, &style)) return style;  // pages with real hands' text
  ink::parseStyle(s, &style);
  return style;
}

std::uint64_t seedOf(const char* seed, const char* style) {
  const std::uint64_t value = std::strtoull(seed, nullptr, 0);
  return std::strcmp(style, "writer-validation") == 0 ? value ^ 0x7776616C00000000ull : value;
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
// With a real style the classes people wrote on tablets (? * @ o) are their characters of the style's
// sites, each in turn, drawn again by a train writer's pen; the other classes are the font style's.
int positives(const char* path, int perClass, std::uint64_t seed, const char* styleName, bool wide, bool variety) {
  const ink::Style style = styleOf(styleName);
  std::string error;
  auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  if (!library) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<ink::RealHands> hands;
  if (!ink::loadRealHandsForStyle(styleName, *library, &hands, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return 1;
  ink::Rng rng(seed);
  const ink::SymbolVariety ranges = ink::trainingSymbolVariety();
  for (int c = 0; c < SymbolModel::kClasses; ++c) {
    const ink::GlyphClass* glyphClass = library->find(symbol_model::kClassCodes[c]);
    if (glyphClass == nullptr) {
      std::fprintf(stderr, "class %04X missing from the glyph library\n", symbol_model::kClassCodes[c]);
      return 1;
    }
    std::vector<std::size_t> forms;  // the forms writers of the style draw
    for (std::size_t a = 0; a < glyphClass->allographs.size(); ++a) {
      const ink::Allograph& form = glyphClass->allographs[a];
      if (form.forWriters() && (!form.writerHeldOut || ink::isHeldOut(style))) forms.push_back(a);
    }
    if (forms.empty()) forms.push_back(0);
    const std::vector<std::uint32_t> real =
        hands != nullptr ? hands->index->ofClass(glyphClass->code) : std::vector<std::uint32_t>{};
    const ink::ClassBox box = ink::classBox(*library, glyphClass->code);
    int written = 0, refused = 0;
    for (int k = 0; written < perClass; ++k) {
      Features f;
      const std::uint64_t sampleSeed = ink::sampleSeed(seed, static_cast<std::uint64_t>(c) * 1000003u + k);
      ink::Ink ink;
      if (!real.empty()) {
        const ink::RealChar& person = hands->set.chars[real[static_cast<std::size_t>(k) % real.size()]];
        ink = ink::retime(ink::realGlyph(person, box), ink::drawWriter(ink::Style::WriterTrain, sampleSeed), placement(rng),
                          ink::mix64(sampleSeed ^ 0x5EEDull));
      } else if (wide && k % 2 == 1) {
        ink = ink::synthesize(glyphClass->allographs[ink::GlyphLibrary::pick(*glyphClass, ink::Style::Train, sampleSeed)].glyph,
                              widened(), placement(rng), ink::mix64(sampleSeed ^ 0x5EEDull));
      } else if (ink::byWriters(style) && k % 2 == 1) {
        // Every other writer sample draws one of the forms the style's writers use, picked evenly,
        // so that the rare ways of drawing a symbol are learnt as well as the common ones.
        const std::size_t form = forms[static_cast<std::size_t>(rng.below(static_cast<std::uint32_t>(forms.size())))];
        ink::Glyph glyph = glyphClass->allographs[form].glyph;
        if (variety) glyph = ink::varySymbol(glyph, glyphClass->code, ranges, ink::mix64(sampleSeed ^ 0x7A71E7ull));
        ink = ink::synthesize(glyph, ink::drawWriter(style, sampleSeed), placement(rng),
                              ink::mix64(sampleSeed ^ 0x5EEDull), glyphClass->code);
      } else if (variety && ink::byWriters(style)) {
        // The writer's own form (a font writer's font glyph), varied as people vary the symbol.
        const ink::Writer writer = ink::drawWriter(style, sampleSeed);
        const ink::Glyph glyph = ink::varySymbol(library->writerGlyph(*glyphClass, writer, sampleSeed), glyphClass->code,
                                                 ranges, ink::mix64(sampleSeed ^ 0x7A71E7ull));
        ink = ink::synthesize(glyph, writer, placement(rng), ink::mix64(sampleSeed ^ 0x5EEDull), glyphClass->code);
      } else {
        ink = library->sample(*glyphClass, style, placement(rng), sampleSeed);
      }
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

int negatives(const char* path, int pages, std::uint64_t seed, const char* styleName, int lookAlikesEach,
              const char* hanzi, bool neat) {
  const ink::Style style = styleOf(styleName);
  Sources sources;
  std::string error;
  if (!loadSources(hanzi, &sources, &error, styleName)) {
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
  const ink::SymbolVariety variety = ink::trainingSymbolVariety();
  for (int k = 0; k < pages; ++k) {
    // Notes pages hold a finder symbol or look-alike for one character in ten, as the figures' pages.
    const float rate = ink::byWriters(style) ? 0.1f : 0.03f;
    const ink::Page page =
        makePage(sources, style, rate, ink::sampleSeed(seed, static_cast<std::uint64_t>(k)), neat ? nullptr : &variety);
    const std::vector<std::uint16_t> pairs = pagePairs(page);
    if (pairs.size() / 2 >= HWR::SFindSymForCJK::kMaxPairs) {
      ++skippedPages;
      continue;
    }
    int lastQuestion = -1;  // the first stroke of the last window the question-mark test classified
    std::optional<ReplayedPage> replayed;  // built at the page's first two-stroke window
    detect(pairs, &view, [&](const unsigned char* points, int count, int first, int strokes) {
      Features f;
      if (!characterFeatures(points, count, &f)) {
        ++refused;
        return;
      }
      std::int16_t label = -1;
      // Stars and hearts drawn as doodles are stars and hearts.
      for (const ink::PageSymbol& s : page.symbols)
        if ((s.item == ink::PageItem::FinderSymbol || s.item == ink::PageItem::Doodle) && s.firstStroke == first &&
            s.strokeCount == strokes && classOfCode(s.code) >= 0)
          label = static_cast<std::int16_t>(classOfCode(s.code));
      // A two-stroke window is classified first by the question-mark test when it is a bending hook over
      // a dot, and again by the other tests when those pass it.
      std::uint16_t source = 1;
      if (strokes == 2 && first != lastQuestion && !replayed) replayed.emplace(pairs);
      if (strokes == 2 && first != lastQuestion && replayed->failedWindowTest(first, 2, true).empty()) {
        source = 3;
        lastQuestion = first;
      }
      put(out, label, source, f);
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

std::string hex(unsigned code) {
  char b[16];
  std::snprintf(b, sizeof b, "%04X", code);
  return b;
}

// Why a symbol drawn on a page was not reported with its exact strokes and code: the first thing
// that stood in its way, "found" when it was reported.
std::string whyMissed(const ink::PageSymbol& s, const ReplayedPage& page, const DetectionTrace& trace,
                      const std::vector<HWR::SFinderSymbol>& reports, const HWR::SymbolModel& model) {
  const int first = s.firstStroke, last = s.firstStroke + s.strokeCount - 1;
  const std::uint32_t wanted = s.code == 0x002A ? 0x2606 : s.code;
  for (const HWR::SFinderSymbol& r : reports)
    if (r.firstStroke == first && r.strokeCount == s.strokeCount)
      return r.code == wanted ? "found" : "reported as " + hex(r.code);
  // The candidates and joins count strokes from the run's first.
  const int runFirst = first - page.firstStroke(), runLast = last - page.firstStroke();
  const std::vector<char>& joins = page.joins();
  bool starts = false, ends = false;
  for (const HWR::SFinderCandidate& c : page.candidates()) {
    starts |= c.firstStroke == runFirst;
    ends |= c.firstStroke + c.strokeCount - 1 == runLast;
  }
  if (!starts || !ends) {
    // The joining rule that took the symbol into its neighbours' candidate (the gap before it first).
    const char rule =
        !starts ? joins[static_cast<std::size_t>(runFirst - 1)] : joins[static_cast<std::size_t>(runLast)];
    const char* what = rule == 'a' ? " (a stroke covering the last member's x-range)"
                       : rule == 'b' ? " (a stroke starting inside the group)"
                       : rule == 'c' ? " (a stroke covering the group's first)" : "";
    return std::string("pre-segmentation: joined with the strokes ") +
           (!starts && !ends ? "before and after" : !starts ? "before" : "after") + what;
  }
  if (s.code == 0x003F && s.strokeCount != 2) return "a question mark not in two strokes: never reported";
  for (auto c = trace.classified.rbegin(); c != trace.classified.rend(); ++c) {
    if (c->firstStroke != first || c->strokeCount != s.strokeCount) continue;
    if (c->result.code != wanted) return "classifier: nearest class " + hex(c->result.code);
    const int best = classOfCode(c->result.code);
    if (best >= 0 && c->result.distance > model.maxDistance[best]) return "classifier: beyond the accepted distance";
    const std::string refused = page.failedAcceptance(first, s.strokeCount, c->result.code);
    return refused.empty() ? "classifier: verification" : refused;
  }
  for (const HWR::SFinderSymbol& r : reports)
    if (r.firstStroke < first && r.firstStroke + r.strokeCount - 1 >= first)
      return "taken by a report of earlier strokes as " + hex(r.code);
  const std::string failed = page.failedWindowTest(first, s.strokeCount, s.code == 0x003F && s.strokeCount == 2);
  return failed.empty() ? "its window was never reached" : failed;
}

using Tally = std::map<std::string, std::map<std::string, int>>;

void printTally(const char* title, const Tally& tally) {
  std::printf("%s\n", title);
  for (const auto& [what, reasons] : tally) {
    int all = 0;
    for (const auto& r : reasons) all += r.second;
    std::printf("  %s (%d)\n", what.c_str(), all);
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [reason, n] : reasons) sorted.emplace_back(-n, reason);
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [n, reason] : sorted) std::printf("    %5d  %s\n", -n, reason.c_str());
  }
}

// The strokes written just before and after a symbol: what they belong to and how far they reach
// into the symbol's columns.
void printNeighbours(const ink::Page& page, const ink::PageSymbol& s, const std::string& why) {
  auto box = [&](int from, int to, int* minX, int* maxX, int* minY, int* maxY) {
    *minX = *minY = 1 << 30, *maxX = *maxY = -1;
    for (int i = from; i <= to; ++i)
      for (const ink::InkPoint& p : page.strokes[static_cast<std::size_t>(i)].points) {
        *minX = std::min<int>(*minX, p.x), *maxX = std::max<int>(*maxX, p.x);
        *minY = std::min<int>(*minY, p.y), *maxY = std::max<int>(*maxY, p.y);
      }
  };
  int x0, x1, y0, y1;
  box(s.firstStroke, s.firstStroke + s.strokeCount - 1, &x0, &x1, &y0, &y1);
  std::printf("  %s %s (%dx%d):", hex(s.code).c_str(), why.c_str(), x1 - x0 + 1, y1 - y0 + 1);
  for (int n : {s.firstStroke - 1, s.firstStroke + s.strokeCount}) {
    if (n < 0 || n >= static_cast<int>(page.strokes.size())) continue;
    int a0, a1, b0, b1;
    box(n, n, &a0, &a1, &b0, &b1);
    const ink::PageStroke& st = page.strokes[static_cast<std::size_t>(n)];
    const ink::PageSymbol& of = page.symbols[static_cast<std::size_t>(st.symbol)];
    std::printf("  [%s %s, line %d vs %d, x %d..%d y %d..%d vs x %d..%d y %d..%d]", n < s.firstStroke ? "before" : "after",
                ink::pageItemName(of.item), st.line, s.line, a0, a1, b0, b1, x0, x1, y0, y1);
  }
  std::printf("\n");
}

int evaluate(const char* tablesPath, int pages, std::uint64_t seed, const char* styleName, const char* hanzi,
             bool verbose, bool neat) {
  const ink::Style style = styleOf(styleName);
  symbol_model::SymbolModelData tables;
  std::string error;
  if (!symbol_model::readTables(tablesPath, &tables, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const HWR::SymbolModel view = tables.view();
  Sources sources;
  if (!loadSources(hanzi, &sources, &error, styleName)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Symbol pages: a finder symbol or look-alike for one character in ten; text pages: none. Every
  // reported symbol, asterisk and doodled star or heart that is missed is traced to what stood in its
  // way: the pre-segmentation, a window test, the classifier or the star's and heart's acceptance.
  Score symbols, text;
  Tally bySymbol, byWay, byDrawn, doodles, asterisks;
  // Each symbol again alone on a page: what the window tests and the classifier make of it without
  // the neighbours that the pre-segmentation and the look-ahead rule weigh, nor the page's length.
  int aloneExpected[5] = {}, aloneFound[5] = {};
  const ink::SymbolVariety variety = ink::peopleSymbolVariety();
  for (int k = 0; k < pages; ++k) {
    const ink::Page page =
        makePage(sources, style, 0.1f, ink::sampleSeed(seed, static_cast<std::uint64_t>(k)), neat ? nullptr : &variety);
    const std::vector<std::uint16_t> pairs = pagePairs(page);
    DetectionTrace trace;
    const std::vector<HWR::SFinderSymbol> reports = detect(pairs, &view, &trace);
    symbols.add(page, reports, sources.library.get());
    // The page is searched in runs that one detection reads whole; each symbol is replayed in its run.
    const std::vector<HWR::SFinderRun> runs = HWR::PageRuns(pairs.data(), pairs.size() / 2);
    std::vector<std::optional<ReplayedPage>> replayed(runs.size());
    for (const ink::PageSymbol& s : page.symbols) {
      const bool finder = s.item == ink::PageItem::FinderSymbol, doodle = s.item == ink::PageItem::Doodle;
      const int c = classOfCode(s.code);
      if (c < 0 || !(finder || doodle) || s.code == 0x40 || s.code == 0x6F) continue;
      std::size_t r = 0;
      while (r < runs.size() && static_cast<std::size_t>(s.firstStroke) >= runs[r].firstStroke + runs[r].strokes) ++r;
      const bool inOneRun = r < runs.size() && static_cast<std::size_t>(s.firstStroke) >= runs[r].firstStroke &&
                            static_cast<std::size_t>(s.firstStroke + s.strokeCount) <= runs[r].firstStroke + runs[r].strokes;
      if (inOneRun && !replayed[r]) replayed[r].emplace(pairs, runs[r]);
      const std::string why = inOneRun                ? whyMissed(s, *replayed[r], trace, reports, view)
                              : r < runs.size()       ? std::string("divided between two runs of the page")
                                                      : std::string("past the runs of the page");
      if (verbose && (why.rfind("pre-seg", 0) == 0 || why.find("overlaps") != std::string::npos))
        printNeighbours(page, s, why);
      const std::string name = hex(s.code) + " in " + std::to_string(s.strokeCount) + " strokes";
      if (doodle) {
        ++doodles[name][why];
      } else if (s.code == 0x2A) {
        ++asterisks[name][why];
      } else {
        const int r = static_cast<int>(std::find(std::begin(kReportedCodes), std::end(kReportedCodes), s.code) -
                                       std::begin(kReportedCodes));
        std::vector<std::vector<ink::InkPoint>> alone;
        for (int i = s.firstStroke; i < s.firstStroke + s.strokeCount; ++i)
          alone.push_back(page.strokes[static_cast<std::size_t>(i)].points);
        ++aloneExpected[r];
        for (const HWR::SFinderSymbol& f : detect(inkPairs(alone), &view))
          aloneFound[r] += f.firstStroke == 0 && f.strokeCount == s.strokeCount && f.code == s.code;
        ++bySymbol[hex(s.code)][why];
        ++byWay[symbolWay(s, sources.library.get())][why];
        ++byDrawn[drawnWay(s, page)][why];
      }
    }
    const ink::Page plain = makePage(sources, style, 0.0f, ink::sampleSeed(seed + 1, static_cast<std::uint64_t>(k)));
    text.add(plain, detect(pagePairs(plain), &view));
  }
  std::printf("symbol pages: %s\ntext-only pages: false reports %d on %d pages (%.2f per 100)\n",
              symbols.summary().c_str(), text.falseReports, text.pages,
              text.pages ? 100.0 * text.falseReports / text.pages : 0.0);
  int allAlone = 0, allAloneFound = 0;
  std::printf("the same symbols alone on a page:");
  for (int r = 0; r < 5; ++r) {
    std::printf(" %s %d/%d (%.1f %%)", hex(kReportedCodes[r]).c_str(), aloneFound[r], aloneExpected[r],
                aloneExpected[r] ? 100.0 * aloneFound[r] / aloneExpected[r] : 0.0);
    allAlone += aloneExpected[r], allAloneFound += aloneFound[r];
  }
  std::printf(" | all %d/%d (%.1f %%)\n", allAloneFound, allAlone, allAlone ? 100.0 * allAloneFound / allAlone : 0.0);
  for (const Score* score : {&symbols, &text}) {
    std::printf("false reports on %s pages by code:", score == &symbols ? "symbol" : "text-only");
    for (const auto& [code, n] : score->falseCodes) std::printf(" %s %d", hex(code).c_str(), n);
    std::printf(" | over a symbol's strokes %d\n", score->falseOverSymbols);
  }
  for (const auto* ways : {&symbols.ways, &symbols.drawn}) {
    std::printf(ways == &symbols.ways ? "recall by form (found / expected):\n"
                                      : "recall by the way the ink was drawn (found / expected):\n");
    for (const auto& [way, counts] : *ways)
      std::printf("  %-55s %4d / %4d  %5.1f %%\n", way.c_str(), counts.second, counts.first,
                  counts.first ? 100.0 * counts.second / counts.first : 0.0);
  }
  printTally("what became of the reported symbols:", bySymbol);
  printTally("what became of them by form:", byWay);
  printTally("what became of them by the way the ink was drawn:", byDrawn);
  printTally("doodled stars and hearts:", doodles);
  printTally("asterisks (reported as stars when they pass the star's tests):", asterisks);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool neat = ink::takeFlag(argc, argv, "--neat"), variety = ink::takeFlag(argc, argv, "--variety");
  const bool neighbours = ink::takeFlag(argc, argv, "--neighbours");
  const std::string command = argc > 1 ? argv[1] : "";
  // A font style without its fonts would draw the library's forms under the font style's name.
  std::string error;
  if (argc > 5 && command != "reduce" && !ink::styleReady(styleOf(argv[5]), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (command == "positives" && argc == 6)
    return positives(argv[2], std::atoi(argv[3]), seedOf(argv[4], argv[5]), argv[5], std::strcmp(argv[5], "train-wide") == 0,
                     variety);
  if (command == "negatives" && argc == 8)
    return negatives(argv[2], std::atoi(argv[3]), seedOf(argv[4], argv[5]), argv[5], std::atoi(argv[6]), argv[7], neat);
  if (command == "reduce" && argc == 5) return reduce(argv[2], argv[3], argv[4]);
  if (command == "evaluate" && argc == 7)
    return evaluate(argv[2], std::atoi(argv[3]), seedOf(argv[4], argv[5]), argv[5], argv[6], neighbours, neat);
  std::cerr << "usage:\n"
               "  symbol_model_tool positives <out> <per class> <seed> <train|train-wide|held-out|writer-...|font-...|real-...> [--variety]\n"
               "  symbol_model_tool negatives <out> <pages> <seed> <train|held-out|writer-...|font-...|real-...> <look-alikes each> <hanzi dir> [--neat]\n"
               "  symbol_model_tool reduce <matrix.bin> <features in> <reduced out>\n"
               "  symbol_model_tool evaluate <tables.bin> <pages> <seed> <train|held-out|writer-train|writer-validation|writer-held-out|font-train|font-validation|real-train|real-validation> <hanzi dir> [--neighbours] [--neat]\n"
               "(writer styles: notes pages, drawings 15-40 % of the strokes, by one writer a page)\n";
  return 2;
}
