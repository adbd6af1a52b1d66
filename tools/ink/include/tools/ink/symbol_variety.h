// The variety people give the symbol finder's symbols beyond a writer's habits: a star dashed off
// flat or leaning, with one arm longer than the others; a face stretched wide, its mouth run out to
// the outline; rings and faces drawn either way round from anywhere on the loop, the parts in any
// order. Applied to a symbol's glyph before the writer draws it, so the writer's own slant, width and
// pen come on top.
#ifndef TOOLS_INK_SYMBOL_VARIETY_H
#define TOOLS_INK_SYMBOL_VARIETY_H

#include <cstdint>

#include "tools/ink/ink_types.h"

namespace ink {

struct SymbolVariety {
  float aspectMin = 0.6f, aspectMax = 1.6f;  // width against height, drawn evenly on a log scale
  float shear = 0.35f;                       // x moved by shear times the distance below the centre
  float rotation = 0.349f;                   // radians either way (20 degrees)
  float reorder = 0.5f;                      // chance that the strokes come in a shuffled order
  float reverse = 0.4f;                      // chance per stroke that it is drawn the other way
  float restart = 0.5f;                      // chance per closed stroke that it starts elsewhere on its loop
  float unevenArms = 0.2f;                   // a star's tips each moved along their ray by up to this share
  float longArm = 0.35f;                     // chance that one of a star's arms is 1.3-1.8 times as long
  float mouthToOutline = 0.35f;              // chance that a face's mouth runs out to the outline
};

// The ranges the symbol tools draw validation pages with: what people do.
SymbolVariety peopleSymbolVariety();
// A little wider on every axis, for training.
SymbolVariety trainingSymbolVariety();

// One varied glyph of the symbol `code` (? * @ o U+233E U+2606 U+263A U+2661; any other code gets the
// affine variety alone). The question mark keeps its order and direction: its hook is written first
// and from the top by nearly everyone.
Glyph varySymbol(const Glyph& glyph, uint32_t code, const SymbolVariety& variety, uint64_t seed);

}  // namespace ink

#endif  // TOOLS_INK_SYMBOL_VARIETY_H
