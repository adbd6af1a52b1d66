// Synthetic pages for the symbol finder's model tools, tests and benchmark: the ink tools' pages and
// glyphs as detector point pairs, and the scoring of a page's reports against its truth. Calls no
// library code, so that it can sit beside libinksymbol itself (the Java probe) as well as beside the
// static HWR code.
#ifndef SYMBOL_MODEL_SYMBOL_INKPAGES_H
#define SYMBOL_MODEL_SYMBOL_INKPAGES_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/ink/glyph_library.h"
#include "symbol/hwr/sfinder.h"
#include "tools/ink/page_composer.h"
#include "tools/ink/real_chars.h"

namespace symbol_training {

// The model's class of a code (0..7), or -1.
int classOfCode(std::uint32_t code);

// Strokes as detector pairs: each stroke's points, then (0xFFFF, 0); the last end is (0xFFFF, 0xFFFF).
std::vector<std::uint16_t> inkPairs(const std::vector<std::vector<ink::InkPoint>>& strokes);
std::vector<std::uint16_t> pagePairs(const ink::Page& page);

// The glyph library and the page sources (hanzi medians of `hanziDir`, kanji and kana of unicode.lff);
// for the style names real-train and real-validation also the real hands whose Latin text and ? * @ o
// the pages hold (tools/ink/real_chars.h; read from $INK_UNIPEN_DIR, else the shared data beside the
// repository).
struct Sources {
  std::unique_ptr<ink::GlyphLibrary> library;
  ink::PageSources pages;
  std::unique_ptr<ink::RealHands> hands;
};
bool loadSources(const std::string& hanziDir, Sources* out, std::string* error, const std::string& styleName = "");

// A text page of the composer; symbolRate is the chance per character of a finder symbol or one of
// its look-alikes (0 for text-only pages). In a writer style the page is a notes page (15-40 % of its
// strokes drawings, doodled stars and hearts among them) by one writer. With a variety the finder
// symbols are drawn with it (stretched, sheared, turned, strokes in any order and direction).
ink::Page makePage(const Sources& sources, ink::Style style, float symbolRate, std::uint64_t seed,
                   const ink::SymbolVariety* variety = nullptr);

// The reported codes, in the order the figures list them.
constexpr std::uint16_t kReportedCodes[5] = {0x003F, 0x2606, 0x2661, 0x263A, 0x233E};

// "<symbol>: <drawing way>" of a reported symbol (its allograph's label where the page records one).
std::string symbolWay(const ink::PageSymbol& s, const ink::GlyphLibrary* library);
// "<symbol>: <n> strokes, <direction>" of a reported symbol as its ink on the page has it: the stroke
// count, and which way round its longest stroke turns (a question mark: the hook or the dot first).
std::string drawnWay(const ink::PageSymbol& s, const ink::Page& page);

struct Score {
  int pages = 0;
  int expected[5] = {};   // finder symbols of each reported code on the pages
  int found[5] = {};      // of those, reported with their code and exact strokes
  int asteriskStars = 0;  // asterisks reported as stars, over their exact strokes
  int doodles = 0, doodlesFound = 0;  // stars and hearts drawn as doodles, and those reported (not false reports)
  int falseReports = 0;   // every other report
  std::map<std::uint16_t, int> falseCodes;  // those by the code reported
  // Of the false reports, those sharing a stroke with a symbol of the page (a finder symbol or a doodle):
  // a symbol reported with other strokes or as another symbol, rather than text or drawing taken for one.
  int falseOverSymbols = 0;
  // Per reported symbol and drawing way (the allograph's label, where the page records it):
  // expected and found.
  std::map<std::string, std::pair<int, int>> ways;
  // The same by the way the ink was drawn (drawnWay): stroke count and direction.
  std::map<std::string, std::pair<int, int>> drawn;
  // With the library, the ways are named by the allographs' labels.
  void add(const ink::Page& page, const std::vector<HWR::SFinderSymbol>& reports, const ink::GlyphLibrary* library = nullptr);
  int allExpected() const;
  int allFound() const;
  std::string summary() const;
};

}  // namespace symbol_training

#endif  // SYMBOL_MODEL_SYMBOL_INKPAGES_H
