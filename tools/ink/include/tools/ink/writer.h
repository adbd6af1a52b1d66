// Writers: the people the ink is drawn by. A recognizer meets one person's hand at a time, and a
// hand is consistent: its slant, width, loops, hooks, joins, stroke order, speed, the digitizer it
// writes on and the way it sets scripts and fraction bars hold over a whole page, with mild variation
// from one character to the next. So ink of the writer styles is drawn by a writer whose traits are
// drawn once, from a seed, and kept for every symbol of a sample, formula or page.
//
// Two writer ranges, disjoint by construction: four traits (slant, width, loopiness and sampling
// rate) place a writer in a cell of a grid; train writers live in the inner cells of even parity,
// held-out writers in the odd ones and in a shell of wider slant and width around them. Every single
// trait value a held-out writer has also occurs among train writers' (except the shell), but no
// held-out writer has a train writer's combination, so held-out figures measure writers the models
// never met, not values they never saw. `writerRange` tells the range from the traits alone.
#ifndef TOOLS_INK_WRITER_H
#define TOOLS_INK_WRITER_H

#include <cstdint>
#include <string>

namespace ink {

// The styles ink is made in. Train and HeldOut draw each sample's distortions from fixed ranges
// around the allograph, one sample at a time (the ink the committed models learnt and are measured
// on); WriterTrain and WriterHeldOut draw the ink by a writer of the train or held-out range, with
// the allographs and habits of people's writing. FontTrain and FontValidation are writer styles too:
// a train writer with one of the training handwriting fonts, a held-out writer with one of the
// validation fonts (handwriting_fonts.h), every class the font covers drawn in that font.
enum class Style : uint8_t { Train, HeldOut, WriterTrain, WriterHeldOut, FontTrain, FontValidation };

inline bool isHeldOut(Style s) { return s == Style::HeldOut || s == Style::WriterHeldOut || s == Style::FontValidation; }
inline bool byWriters(Style s) { return s != Style::Train && s != Style::HeldOut; }
inline bool byFonts(Style s) { return s == Style::FontTrain || s == Style::FontValidation; }
// "train", "held-out", "writer-train", "writer-held-out", "font-train", "font-validation".
const char* styleName(Style style);
bool parseStyle(const std::string& name, Style* style);
// True when the style can be drawn as it says: a font style needs every font of its split installed
// (scripts/setup-training); without them its writers would fall back to the library's forms. Tools
// check this before they make or measure ink in a style; `error` tells what is missing.
bool styleReady(Style style, std::string* error);

// How a writer sets a formula, in heights of the symbols concerned.
struct LayoutHabits {
  float scriptRaise;   // a superscript's baseline above its base's (0.25-0.6 of the base's height)
  float scriptDrop;    // a subscript's baseline below its base's
  float scriptSize;    // a script's size against its base's (0.5-0.9)
  float drift;         // largest baseline slope either way
  float wave;          // amplitude of a slow baseline wave
  float gap;           // change of the space between neighbours, either way, the same for a formula
  float unevenGaps;    // change of each single gap either way
  float barReach;      // a fraction bar's length against its longer part (short under 1, long over)
  float radicalReach;  // how far a radical's bar runs over its radicand (1: to its end)
  float limitsBeside;  // chance that a big operator's limits stand beside it rather than over and under
};

struct Writer {
  uint64_t habits;     // seed of the per-class habits: preferred allographs, stroke order and direction
  bool heldOut;        // drawn from the held-out range (may draw held-out allographs)
  // The four traits the ranges are told apart by.
  float slant;         // shear of x by height, positive leaning right
  float width;         // x scale against y
  float loopiness;     // chance that a sharp turn back becomes a loop
  float sampleRate;    // digitizer points a second, 60-240
  // Shape.
  float rotation;      // tilt of the writing, radians
  float loopSize;      // loop length, glyph heights
  float leadIn;        // chance of a hook at a stroke's start
  float leadOut;       // chance of a flick at a stroke's end
  float endHook;       // chance of an end curling back
  float hookSize;      // glyph heights
  float cornerOvershoot;  // chance that the pen runs past a corner before turning
  float endOvershoot;  // extension (or shortening) of stroke ends, glyph heights either way
  // Strokes.
  float joinTouching;  // chance that a stroke ending where the next starts is drawn with it in one go
  float joinApart;     // chance that the pen stays down to the next stroke when it starts near
  float split;         // chance that a long stroke is lifted once and resumed
  float reorder;       // chance that the writer draws a class's strokes in another order
  float reverse;       // chance that the writer draws a stroke of a class the other way
  float reverseBars;   // chance that straight bars go right to left (many left-handers)
  float consistency;   // chance that a class is drawn in the writer's preferred allograph
  // Pen.
  float speed;         // glyph heights a second at full speed
  float speedPeak;     // how sharply the speed peaks between corners (0.5 flat, 2 peaked)
  float cornerSlow;    // the least share of full speed, at corners and stroke ends
  float tremor;        // glyph heights
  float warp;          // amplitude of the slow elastic warp, glyph heights
  float vary;          // scale of the variation from one sample to the next
  LayoutHabits layout;
  // The handwriting font (an index of handwritingFonts()) whose glyphs the writer draws where the
  // font has the class, or -1: the library's forms.
  int16_t font = -1;
};

// How tall a symbol is drawn, in capital heights: small letters without an ascender about
// x-height, function words and units (mixing both) in between, everything else a capital's height.
// Writers raise and size scripts by the base as drawn.
float drawnHeight(uint16_t code);

// How a writer orders the strokes of a formula, as chances: a fraction's bar before its numerator or
// after its denominator (else between), a root's degree before the sign, a matrix's closing fence
// right after its opening one, the dot of i or j after the next symbol.
struct OrderHabits {
  float barFirst, barLast, degreeFirst, fencesFirst, lateDot;
};
OrderHabits orderHabits(const Writer& writer);

enum class WriterRange : uint8_t { Train, HeldOut };

// The range a writer belongs to, from slant, width, loopiness and sample rate alone.
WriterRange writerRange(const Writer& writer);

// A writer of the style's range (a writer style), fixed by the seed. A font style's writer is the
// same seed's writer of its range with a font of the style's split.
Writer drawWriter(Style style, uint64_t seed);

}  // namespace ink

#endif  // TOOLS_INK_WRITER_H
