// Cleaning of stroke-font paths into pen paths: the quirks of plotter fonts that no pen makes.
// Works in glyph space (a capital letter 1 tall, y down).
#ifndef TOOLS_INK_GLYPH_CLEANING_H
#define TOOLS_INK_GLYPH_CLEANING_H

#include <vector>

#include "tools/ink/ink_types.h"

namespace ink {

// Dots drawn as small polygons become taps (one point), nearby taps one tap, and a stroke that runs
// along a longer one (the parallel copies that make heavy strokes) is dropped.
void cleanFontStrokes(std::vector<Stroke>& strokes);

// Paths that a font split where an arc meets a line are joined back into one where an end of one
// is an end of another.
void joinSplitPaths(std::vector<Stroke>& strokes);

// Straight strokes run left to right (mostly horizontal) or top to bottom; closed loops start at
// their top and run anticlockwise on the page; curves keep their direction.
void humanDirections(std::vector<Stroke>& strokes);

}  // namespace ink

#endif  // TOOLS_INK_GLYPH_CLEANING_H
