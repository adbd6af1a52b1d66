// The glyph library: for every symbol class the recognizers learn (the math recognizer's 247 codes,
// the symbol finder's four extra symbols) and the 40 Korean jamo that Hangul text is composed from,
// two to seven allographs as pen paths in glyph space, in the order and direction people write them.
//
// An allograph is stored as a reference, not as coordinates: a glyph of an installed stroke font, a
// path drawn by hand, a composition of other classes' allographs, or a word of letters, each with
// the edits that make it a pen path (stroke order, direction, dropped strokes). The library is built
// from those references when ink is made, so nothing derived from the fonts' coordinates is stored.
#ifndef TOOLS_INK_GLYPH_LIBRARY_H
#define TOOLS_INK_GLYPH_LIBRARY_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ink_types.h"
#include "synthesizer.h"

namespace ink {

enum class Source : uint8_t {
  Hershey,   // ref "file:XX": the glyph of ASCII code 0xXX in /usr/share/hershey-fonts/file.jhf
  Lff,       // ref "XXXX" (or empty: the class code): that code point of unicode.lff
  Drawn,     // ref: strokes "x,y x,y ...; x,y ..." in glyph space
  Composed,  // ref: parts "+"-separated: "XXXX[@sx,sy,dx,dy]" (a class's allograph), "~path" (drawn
             // relative to the box of the parts so far) or "=path" (drawn in glyph space)
  Word,      // ref: the UTF-8 letters, set side by side from their classes' allographs
};

// One allograph as the table holds it. `checked` is set once its contact-sheet entry was reviewed.
struct AllographSpec {
  uint16_t code;
  Source source;
  const char* ref;
  // Space-separated edits applied after reading and cleaning: "rK" reverses stroke K, "dK" drops it,
  // "oA,B,..." reorders (new order of the old indexes), "jK" joins stroke K+1 onto K, "aK" takes
  // allograph K of the parts (compositions and words; default 0; "ah" their last, held-out one), "n" keeps the source's directions.
  const char* edits;
  bool checked;
  // How often the styles draw it against the class's other drawable allographs (relative; rows of
  // ALLOGRAPH are 1). Set where a class's allographs differ in stroke count, so that the stroke
  // counts of its samples follow those of real writers.
  float weight;
};

const std::vector<AllographSpec>& allographSpecs();

// Every class code of the library, in ascending order: 247 + 4 symbol codes, then the 40 jamo.
const std::vector<uint16_t>& libraryCodes();

struct Allograph {
  const AllographSpec* spec;
  Glyph glyph;
  bool heldOut;  // only the held-out style draws it
};

struct GlyphClass {
  uint16_t code;
  std::vector<Allograph> allographs;
};

struct FontPaths {
  std::string hersheyDir;
  std::string lffPath;
};
FontPaths defaultFontPaths();

class GlyphLibrary {
 public:
  // Builds every allograph. Fails (with the reason) when a font is missing or a reference does not
  // resolve to at least one stroke.
  static std::optional<GlyphLibrary> load(const FontPaths& paths, std::string* error);

  const std::vector<GlyphClass>& classes() const { return classes_; }
  const GlyphClass* find(uint16_t code) const;

  // One sample of the class: an allograph the style may use (never a held-out one in the train
  // style; the held-out one half of the time in the held-out style), drawn by the allographs'
  // weights, through the synthesizer.
  Ink sample(const GlyphClass& glyphClass, Style style, const Placement& where, uint64_t seed,
             size_t* allographIndex = nullptr) const;
  // The allograph `sample` draws for that seed.
  static size_t pick(const GlyphClass& glyphClass, Style style, uint64_t seed);

 private:
  std::vector<GlyphClass> classes_;
};

}  // namespace ink

#endif  // TOOLS_INK_GLYPH_LIBRARY_H
