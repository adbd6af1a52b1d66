// Handwriting for the engine tests: a few characters kept as pen paths in a unit box, sampled the
// way a pen reports them (uneven spacing, a little jitter) at a chosen size and place, into the
// engine's point list form.
#ifndef CALLIGRAPHY_TESTS_HANDWRITING_H
#define CALLIGRAPHY_TESTS_HANDWRITING_H

#include <cstdint>
#include <vector>

enum class Glyph {
  kShi,     // 十: one horizontal, one vertical
  kYong,    // 永: the traditional sampler of the basic strokes
  kXin,     // 心: a lying hook and three dots
  kHangul,  // 한: a Hangul syllable with a closed loop
  kLatin,   // "ink" in lower case
};

constexpr Glyph kAllGlyphs[] = {Glyph::kShi, Glyph::kYong, Glyph::kXin, Glyph::kHangul,
                                Glyph::kLatin};

const char* GlyphName(Glyph glyph);

struct PenSampling {
  double left = 100.0;    // place of the unit box's top-left corner, pixels
  double top = 100.0;
  double size = 400.0;    // side of the unit box, pixels
  double spacing = 6.0;   // mean distance between reported points, pixels
  double jitter = 0.6;    // standard deviation of the position noise, pixels
  unsigned seed = 1;
};

struct Handwriting {
  // Strokes closed by (0xFFFF, 0), no end marker: the form the pipeline's stages pass on.
  std::vector<uint16_t> list;
  int strokeCount = 0;
  int pairCount() const { return static_cast<int>(list.size() / 2); }
  // The same list with (0xFFFF, 0xFFFF) after it, as a caller hands it to the engine.
  std::vector<uint16_t> withEnd() const;
};

// The pen path of stroke `stroke` of glyph in unit coordinates (y down), as vertices.
struct UnitPoint {
  double x, y;
};
const std::vector<std::vector<UnitPoint>>& GlyphStrokes(Glyph glyph);

Handwriting WriteGlyph(Glyph glyph, const PenSampling& pen = PenSampling());

#endif  // CALLIGRAPHY_TESTS_HANDWRITING_H
