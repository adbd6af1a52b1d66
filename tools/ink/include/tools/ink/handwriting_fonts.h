// The handwriting fonts the ink tools draw from, split by font into training and validation fonts,
// and their glyphs as pen strokes (font_ink.h), traced once and kept in a cache folder.
//
// The fonts are installed by scripts/setup-training (npm's @fontsource packages under
// tools/ink/fonts, Debian's font packages under /usr/share/fonts); building and testing never need
// them. The font styles (writer.h: font-train, font-validation) draw every class a font covers in
// that font, by a writer of the style's range; the classes it does not cover in the writer's own
// library forms.
#ifndef TOOLS_INK_HANDWRITING_FONTS_H
#define TOOLS_INK_HANDWRITING_FONTS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/ink/font_ink.h"
#include "tools/ink/ink_types.h"

namespace ink {

// TrainMore: further training fonts that only the math character dumps draw (their own split, so
// that the recipes of the other models, which draw font-train, stay as they were).
enum class FontSplit : uint8_t { Train, Validation, TrainMore };

struct HandwritingFont {
  const char* name;     // short name, also the contact sheet's
  const char* package;  // the npm or Debian package that installs it
  const char* file;     // "npm:<path under the fonts' node_modules>" or an absolute path
  const char* greek;    // a second file with the Greek letters, or ""
  FontSplit split;
  const char* dropped;  // classes the review took out (UTF-8 characters), or ""
};

// Every font, in a fixed order: the index is what a writer's `font` names.
const std::vector<HandwritingFont>& handwritingFonts();
std::vector<int> fontsOf(FontSplit split);

// Where the npm fonts live ($INK_FONT_NPM, else tools/ink/fonts/node_modules of this checkout) and
// where traced glyphs are cached ($INK_FONT_CACHE, else ~/.cache/ink-fonts).
std::string fontNpmDir();
std::string fontCacheDir();
std::string fontFilePath(const HandwritingFont& font, bool greek = false);

// Font `index`'s glyphs as pen strokes for the classes it covers (its dropped ones taken out),
// traced on first use and cached; nothing (and the reason) when the font is not installed or not
// readable. Safe from any thread.
const FontStrokes* handwritingFontStrokes(int index, std::string* error = nullptr);

// True when every font of the split can be read (the font styles need them all).
bool handwritingFontsReady(FontSplit split, std::string* error);

// The strokes of class `code` in font `index`, in glyph space; nothing where the font lacks it.
std::optional<Glyph> handwritingFontGlyph(int index, uint32_t code);

}  // namespace ink

#endif  // TOOLS_INK_HANDWRITING_FONTS_H
