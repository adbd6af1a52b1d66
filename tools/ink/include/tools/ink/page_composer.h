// Pages of handwriting for the symbol finder and the layout classifier: text lines of CJK characters,
// Hangul syllables, Latin words and digits, and drawings among them (shapes, arrows, connectors,
// underlines, circled words, tables, plots, free curves), written in time order the way people
// interleave them (a box, then its label). Now and then the finder's symbols and formulas stand among
// the text. Every stroke carries its truth: text or not, its line, and the symbol it belongs to
// with that symbol's stroke range.
//
// Notes pages (PageOptions::drawingShareMin/Max) are filled as people fill them: 15-40 % of the
// strokes are drawings (boxes, arrows with heads in the shaft's stroke or apart, circled, underlined
// and struck-through words, check boxes, bullets, tables, plots with ticks, flow diagrams, brackets,
// doodled stars and hearts), beside the text as well as between it, on the whole page, some added to
// earlier text later in time. In a writer style the whole page is one writer's.
#ifndef TOOLS_INK_PAGE_COMPOSER_H
#define TOOLS_INK_PAGE_COMPOSER_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ink/formula_grammar.h"
#include "tools/ink/formula_layout.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/real_chars.h"
#include "tools/ink/symbol_variety.h"
#include "tools/ink/synthesizer.h"

namespace ink {

struct PageSources {
  const GlyphLibrary* library = nullptr;
  std::vector<std::pair<uint32_t, Glyph>> han;   // hanzi medians, glyph space
  std::vector<std::pair<uint32_t, Glyph>> lffCjk;  // kanji and kana of unicode.lff, glyph space
  // Laid-out formulas that may be written among the text.
  std::vector<std::pair<FormulaTruth, std::vector<LayoutBox>>> formulas;
  // Real writers' characters: with them (and a writer style) a page's Latin letters, digits and the
  // finder's ? * @ o are a real hand's where it wrote them, drawn again by the page writer's pen.
  const RealHands* real = nullptr;
};

// Reads the hanzi medians (every .json file of the directory, at most `maxHan`) and the CJK glyphs of
// unicode.lff. False, with the reason, when neither gives a character.
bool loadPageSources(const GlyphLibrary& library, const std::string& hanziDir, const std::string& lffPath,
                     size_t maxHan, PageSources* out, std::string* error);

enum class PageItem : uint8_t {
  Han, Kana, Hangul, Latin, Digit, FinderSymbol, FormulaSymbol,  // text
  Shape, Arrow, Connector, Underline, Circle, Table, Plot, Curve,  // drawings
  StrikeThrough, CheckBox, Bullet, Flow, Doodle, Bracket,          // drawings of notes pages
  Marker, Crossing,  // drawings of marked-up pages: small plot markers, lines drawn across text lines
};
constexpr int kPageItemCount = static_cast<int>(PageItem::Crossing) + 1;
const char* pageItemName(PageItem item);
inline bool isTextItem(PageItem item) { return item <= PageItem::FormulaSymbol; }

struct PageStroke {
  std::vector<InkPoint> points;
  uint32_t startMs;      // pen down
  float sampleMs;        // between points
  bool text;
  int line;              // text line, -1 for drawings
  int symbol;            // index into Page::symbols
};

struct PageSymbol {
  uint32_t code;         // the character (a Hangul syllable's precomposed code), a math class, 0 for drawings
                         // (a doodled star or heart: its class); a Latin word joined into one stroke is
                         // one symbol with its first letter's code
  PageItem item;
  int line;
  int firstStroke, strokeCount;  // its strokes are written one after another
  std::vector<AllographUse> allographs = {};  // the library allographs drawn (writer styles; none for CJK or drawings)
  bool real = false;  // a real hand's character (PageSources::real)
  bool joined = false;  // a Latin word written in one stroke (PageOptions::markedUp)
};

struct Page {
  uint16_t width, height;
  std::vector<PageStroke> strokes;
  std::vector<PageSymbol> symbols;
  Writer writer{};  // who wrote it (writer styles)
};

struct PageOptions {
  Style style = Style::Train;
  int minStrokes = 150, maxStrokes = 400;
  uint16_t width = 1440, height = 2560;
  float finderSymbols = 0.03f;  // chance per text character of a finder symbol or look-alike instead
  float formulas = 0.15f;       // chance per text line of a formula in it
  // Notes pages as people fill them: this share of the strokes (drawn per page between the two) are
  // drawings of many kinds, interleaved with the text in time and anywhere on the page. 0 keeps
  // the text-first pages (about 2 % drawings, all in the top half) the committed models learnt.
  float drawingShareMin = 0.0f, drawingShareMax = 0.0f;
  // Finder symbols drawn with the variety people give them (stretched, sheared, turned, any stroke
  // order and direction; tools/ink/symbol_variety.h); none when null, the pages as they were.
  const SymbolVariety* symbolVariety = nullptr;
  // Notes pages with what people draw that neat pages lack: a word underlined once or twice, boxed
  // tightly or ringed right after it is written (the line goes on after the mark), a box or ring round
  // one character, an ellipse round words of a line, small markers on plots, words written first and
  // a box, ellipse or diamond drawn tight round them, drawings that cross text lines, and hurried
  // hands (wide letters, Latin words joined into one stroke, drifting lines, uneven sizes). Only
  // notes pages (drawingShareMax > 0) of a writer style have them; false keeps the pages as they were.
  bool markedUp = false;
};

// Options for notes pages in a style: drawings 15-40 % of the strokes.
PageOptions notesPageOptions(Style style);

Page composePage(const PageSources& sources, const PageOptions& options, uint64_t seed);

}  // namespace ink

#endif  // TOOLS_INK_PAGE_COMPOSER_H
