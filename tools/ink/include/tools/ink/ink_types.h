// Pen paths in glyph space: the common currency of the font readers, the glyph library and the
// synthesizer. Glyph space has y pointing down; the library scales every allograph so that a capital
// letter spans y 0 (top) to 1 (baseline).
#ifndef TOOLS_INK_INK_TYPES_H
#define TOOLS_INK_INK_TYPES_H

#include <vector>

namespace ink {

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

// One pen-down path, in the order the pen travels. A single point is a tap (a dot).
using Stroke = std::vector<Point>;

struct Glyph {
  std::vector<Stroke> strokes;
  // Horizontal extent the glyph occupies when set beside others (font units of its source).
  float left = 0.0f;
  float right = 0.0f;
};

}  // namespace ink

#endif  // TOOLS_INK_INK_TYPES_H
