// The glyph library: for every symbol class the recognizers learn (the math recognizer's 247 codes,
// the symbol finder's four extra symbols) and the 40 Korean jamo that Hangul text is composed from,
// its allographs as pen paths in glyph space, in the order and direction people write them.
//
// Two sets of allographs share the table. The range styles (Train, HeldOut) draw the first set, two
// to seven a class, exactly as the committed models learnt them; the writer styles draw both that set
// and the forms people write that only they know (a looped x, a 2 without its loop, a barred z, a
// flagged 1, a clockwise ring...), at least four a class and at least eight for the digits, the
// letters formulas use most and the commonest operators and Greek letters.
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

#include "tools/ink/ink_types.h"
#include "tools/ink/synthesizer.h"

namespace ink {

enum class Source : uint8_t {
  Hershey,   // ref "file:XX": the glyph of ASCII code 0xXX in /usr/share/hershey-fonts/file.jhf
  Lff,       // ref "XXXX" (or empty: the class code): that code point of unicode.lff
  Drawn,     // ref: strokes "x,y x,y ...; x,y ..." in glyph space; "@cx,cy,rx,ry,from,to" is an arc
  Composed,  // ref: parts "+"-separated: "XXXX[@sx,sy,dx,dy]" (a class's allograph), "~path" (drawn
             // relative to the box of the parts so far) or "=path" (drawn in glyph space)
  Word,      // ref: the UTF-8 letters, set side by side from their classes' allographs
};

// Which styles draw an allograph.
enum : uint8_t { kRangeStyles = 1, kWriterStyles = 2 };

// One allograph as the table holds it. `checked` is set once its contact-sheet entry was reviewed.
struct AllographSpec {
  uint16_t code;
  Source source;
  const char* ref;
  // Space-separated edits applied after reading and cleaning: "rK" reverses stroke K, "dK" drops it,
  // "oA,B,..." reorders (new order of the old indexes), "jK" joins stroke K+1 onto K, "aK" takes
  // allograph K of the parts' range-style set (compositions and words; default 0; "ah" their last,
  // held-out one), "wK" allograph K of the parts' writer-only rows, "n" keeps the source's directions.
  const char* edits;
  bool checked;
  // How often the styles draw it against the class's other drawable allographs (relative; rows of
  // ALLOGRAPH are 1). Set where a class's allographs differ in stroke count, so that the stroke
  // counts of its samples follow those of real writers.
  float weight;
  uint8_t styles;      // kRangeStyles and/or kWriterStyles
  bool writerHeldOut;  // a writer-only row that only held-out writers draw
  const char* label;   // what sets the form apart ("looped", "two strokes, clockwise"), or ""
};

const std::vector<AllographSpec>& allographSpecs();

// Every class code of the library, in ascending order: 247 + 4 symbol codes, then the 40 jamo.
const std::vector<uint16_t>& libraryCodes();

struct Allograph {
  const AllographSpec* spec;
  Glyph glyph;
  bool heldOut;        // of the range set, only the HeldOut style draws it (its last of three or more)
  bool writerHeldOut;  // of the writer styles, only held-out writers draw it
  bool librecad;       // made from a LibreCAD glyph (or of parts that are)
  bool forRanges() const { return (spec->styles & kRangeStyles) != 0; }
  bool forWriters() const { return (spec->styles & kWriterStyles) != 0; }
};

// An allograph that went into a sample: (class, index into its allographs).
struct AllographUse {
  uint16_t code;
  uint16_t allograph;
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

  // The library without the allographs made from LibreCAD glyphs (a class keeps them only where it
  // has nothing else), for pictures that are committed: no LibreCAD coordinates go into the tree.
  GlyphLibrary withoutLibrecad() const;
  const GlyphClass* find(uint16_t code) const;

  // One sample of the class: an allograph the style may use (never a held-out one in the train
  // style; the held-out one half of the time in the held-out style), drawn by the allographs'
  // weights, through the synthesizer.
  Ink sample(const GlyphClass& glyphClass, Style style, const Placement& where, uint64_t seed,
             size_t* allographIndex = nullptr) const;
  // The allograph `sample` draws for that seed (a range style; a writer style draws a writer from
  // the seed).
  static size_t pick(const GlyphClass& glyphClass, Style style, uint64_t seed);

  // The allograph a writer draws: the writer's preferred one for the class most of the time
  // (`consistency`), another one otherwise, by the allographs' weights; never a held-out one for a
  // train writer, and for a held-out writer a held-out one for half of the classes that have one.
  static size_t pick(const GlyphClass& glyphClass, const Writer& writer, uint64_t seed);

  // The glyph a writer draws for the class: the glyph of the writer's handwriting font where it has
  // the class (no allograph recorded in `uses`), else the picked allograph, or for a function word
  // or unit its letters in the writer's forms side by side. `uses`, when given, gets every allograph
  // that went into it.
  Glyph writerGlyph(const GlyphClass& glyphClass, const Writer& writer, uint64_t seed,
                    std::vector<AllographUse>* uses = nullptr) const;
  // One sample of the class by the writer, through the synthesizer.
  Ink sample(const GlyphClass& glyphClass, const Writer& writer, const Placement& where, uint64_t seed,
             std::vector<AllographUse>* uses = nullptr) const;

 private:
  std::vector<GlyphClass> classes_;
};

}  // namespace ink

#endif  // TOOLS_INK_GLYPH_LIBRARY_H
