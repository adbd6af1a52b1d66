// An RGB picture for review sheets: lines, dots and labels (drawn with a stroke font, so no bitmap
// font is needed), written as PNG.
#ifndef TOOLS_INK_CANVAS_H
#define TOOLS_INK_CANVAS_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ink/ink_types.h"

namespace ink {

struct Rgb {
  uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb background = {255, 255, 255});
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const;
  void line(Point a, Point b, Rgb colour, int thickness = 1);
  void dot(Point centre, int radius, Rgb colour);
  // Text in a stroke font (the glyphs of ASCII 32..127, as readJhf returns them), cap height `size`.
  void text(const std::vector<Glyph>& font, Point topLeft, float size, const std::string& s, Rgb colour);
  bool writePng(const std::string& path) const;
  // The same with the colours reduced to a 6x6x6 cube plus greys (8-bit palette, strongest
  // compression): about a third of the size, for sheets that are committed.
  bool writeCompactPng(const std::string& path) const;

 private:
  void put(int x, int y, Rgb colour);
  bool writePngAs(const std::string& path, bool compact) const;
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace ink

#endif  // TOOLS_INK_CANVAS_H
