// What the model tools, the page tests and the benchmark share: synthetic ink turned into the
// detector's point pairs, the classifier's 784 features of a window computed by the library's own
// preprocessing, whole-page detections with a window recorder, and the scoring of a page's reports
// against its truth. Built on the ink tools; never linked into the library.
#ifndef SYMBOL_MODEL_SYMBOL_TRAINING_H
#define SYMBOL_MODEL_SYMBOL_TRAINING_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glyph_library.h"
#include "hwr/sfinder.h"
#include "page_composer.h"

namespace symbol_training {

constexpr int kFeatures = HWR::SymbolModel::kFeatures;
using Features = std::array<std::uint8_t, kFeatures>;

// The model's class of a code (0..7), or -1.
int classOfCode(std::uint32_t code);

// Strokes as detector pairs: each stroke's points, then (0xFFFF, 0); the last end is (0xFFFF, 0xFFFF).
std::vector<std::uint16_t> inkPairs(const std::vector<std::vector<ink::InkPoint>>& strokes);
std::vector<std::uint16_t> pagePairs(const ink::Page& page);

// The features the classifier computes for a window of `count` pairs (end pairs included): resized
// into character points, normalised and extracted exactly as the classifier does. False when the
// window is too large or the engine refuses it.
bool windowFeatures(const std::uint16_t* pairs, int count, Features* out);
// The same from character points as the detector hands them to the classifier.
bool characterFeatures(const unsigned char* points, int count, Features* out);

// The glyph library and the page sources (hanzi medians of `hanziDir`, kanji and kana of unicode.lff).
struct Sources {
  std::unique_ptr<ink::GlyphLibrary> library;
  ink::PageSources pages;
};
bool loadSources(const std::string& hanziDir, Sources* out, std::string* error);

// A text page of the composer; symbolRate is the chance per character of a finder symbol or one of
// its look-alikes (0 for text-only pages).
ink::Page makePage(const Sources& sources, ink::Style style, float symbolRate, std::uint64_t seed);

// Called for every window the detection classifies: its character points and its strokes.
using WindowRecorder = std::function<void(const unsigned char* points, int count, int firstStroke, int strokeCount)>;

// One detection over the pairs with the given tables (the compiled-in ones when null).
std::vector<HWR::SFinderSymbol> detect(const std::vector<std::uint16_t>& pairs, const HWR::SymbolModel* model,
                                       const WindowRecorder& recorder = {});

// The reported codes, in the order the figures list them.
constexpr std::uint16_t kReportedCodes[5] = {0x003F, 0x2606, 0x2661, 0x263A, 0x233E};

struct Score {
  int pages = 0;
  int expected[5] = {};  // finder symbols of each reported code on the pages
  int found[5] = {};     // of those, reported with their code and exact strokes
  int asteriskStars = 0;  // asterisks reported as stars, over their exact strokes
  int falseReports = 0;   // every other report
  void add(const ink::Page& page, const std::vector<HWR::SFinderSymbol>& reports);
  std::string summary() const;
};

}  // namespace symbol_training

#endif  // SYMBOL_MODEL_SYMBOL_TRAINING_H
