// Readers of the three stroke sources the glyph library draws on: Hershey fonts (.jhf), LibreCAD
// fonts (.lff) and the stroke medians of the npm package hanzi-writer-data. Each returns the paths as
// the file gives them, in the file's own units and axis directions; cleaning the fonts' quirks is the
// glyph library's job, so that a reader test shows exactly what is on disk.
#ifndef TOOLS_INK_FONT_READERS_H
#define TOOLS_INK_FONT_READERS_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/ink/ink_types.h"

namespace ink {

// Where the installed packages put their files; tests and tools may point elsewhere.
std::string defaultHersheyDir();   // hershey-fonts-data
std::string defaultLffPath();      // librecad-data's unicode.lff

// The script and cursive faces of both packages (scripts, scriptc, cursive), LibreCAD's kst32b,
// azomix and azomix_i, the npm package hersheytext and the handwriting families Caveat (and Caveat
// Brush), Kalam, Patrick Hand, Indie Flower, Gochi Hand, Shadows Into Light, Homemade Apple and
// Reenie Beanie are kept for an independent check of the recognizers, which must meet them as ink it
// never saw: no reader opens them, whatever the directory. True for such a path.
bool isReservedFont(const std::string& path);

// A .jhf file: glyph i of the file is its i-th record (the record numbers in these files are
// placeholders). In the ASCII-ordered fonts record i is the character 32 + i. Coordinates are the
// format's offsets from 'R': x to the right, y down, the glyph's left and right edges kept in Glyph.
// Returns nothing when the file cannot be read, is reserved or a record is malformed.
std::optional<std::vector<Glyph>> readJhf(const std::string& path);

// A .lff file: glyphs by code point, with references to other glyphs resolved and arcs (a vertex
// with a bulge "A<b>") flattened into polylines. Units of the file, y up, baseline at 0.
std::optional<std::map<uint32_t, Glyph>> readLff(const std::string& path);

// One character of hanzi-writer-data: its stroke medians in writing order, in the package's
// 1024-unit square with y up (900 at the top, -124 at the bottom).
std::optional<Glyph> readHanziMedians(const std::string& jsonPath);

// Medians moved into glyph space (y down, the character's 1024-unit box one glyph height tall), where
// the synthesizer takes them.
Glyph hanziToGlyphSpace(const Glyph& medians);

}  // namespace ink

#endif  // TOOLS_INK_FONT_READERS_H
