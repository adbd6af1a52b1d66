// Handwriting fonts as pen ink. An outline font only knows the shape of the ink a pen left, not how
// the pen moved: its glyphs are rasterised through FreeType (TTF, OTF and WOFF2), thinned to their
// centreline, the centreline cut at its junctions and joined through each junction along the
// straightest way on, and the strokes ordered and directed as people write: top to bottom, left to
// right, down strokes down, a closed loop from its top anticlockwise, the dot of an i after its stem.
// The result is a glyph in glyph space, drawn by the writer model like any library allograph.
#ifndef TOOLS_INK_FONT_INK_H
#define TOOLS_INK_FONT_INK_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/ink/ink_types.h"

namespace ink {

// A binary picture, y down: on[y * width + x] is 1 for ink.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> on;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<size_t>(y) * width + x]; }
};

// The pen strokes of the ink in a bitmap, in pixel coordinates (x right, y down), in writing order.
// `height` is the glyph's cap height in pixels (scales the tolerances). A blob no longer than it is
// wide comes out as a tap.
std::vector<Stroke> centerlineStrokes(const Bitmap& ink, float height);

// A glyph's outline: closed polygons (curves flattened) in glyph space. Filled by the non-zero rule.
using Outline = std::vector<std::vector<Point>>;
bool insideOutline(const Outline& outline, Point p);

// The glyphs of one font turned into pen strokes, in glyph space: y down, the font's cap height
// (its 'H') 1, baseline at y 1, x from the glyph's origin.
struct FontStrokes {
  std::string family;               // the face's own family name
  std::map<uint32_t, Glyph> glyphs;  // by code point, for the covered codes only
};

// Reads the font and traces the glyphs of `codes` it has. A code the font lacks, or whose glyph
// leaves no ink, is not covered. Nothing (and the reason) for a kept-out font (by its file name or
// its family name), a file FreeType cannot open, or a font without ink for any of the codes.
std::optional<FontStrokes> readFontStrokes(const std::string& path, const std::vector<uint32_t>& codes,
                                           std::string* error = nullptr);

// One glyph's outline in the glyph space of readFontStrokes; nothing for a kept-out font or a
// missing glyph.
std::optional<Outline> readGlyphOutline(const std::string& path, uint32_t code);

// The codes a font may cover: printable ASCII and the Greek letters.
const std::vector<uint32_t>& fontInkCodes();

}  // namespace ink

#endif  // TOOLS_INK_FONT_INK_H
