// The ink synthesizer: turns one allograph (pen paths in glyph space) into handwriting-like ink in
// integer device coordinates, as a pen digitizer samples it. Every variation is drawn from a seeded
// generator, so one seed gives the same ink on any machine and at any thread count.
//
// Two style ranges: Train, used for training and its validation split, and HeldOut, wider on every
// axis, sampled at another rate and reordering strokes more often, which only final figures use.
// And two writer styles (writer.h): ink drawn by a writer with that writer's habits.
#ifndef TOOLS_INK_SYNTHESIZER_H
#define TOOLS_INK_SYNTHESIZER_H

#include <cstdint>
#include <vector>

#include "tools/ink/ink_types.h"
#include "tools/ink/writer.h"

namespace ink {

struct InkPoint {
  uint16_t x;
  uint16_t y;
};

// Strokes in writing order; every stroke holds at least one point and no coordinate is 0xFFFF (the
// value the recognizers use as a stroke marker).
struct Ink {
  std::vector<std::vector<InkPoint>> strokes;
};

// Where the glyph lands: glyph-space (x, y) maps to (x0 + height x, y0 + height y) before distortion,
// so a capital letter is about `height` device units tall with its top at y0.
struct Placement {
  float x0 = 100.0f;
  float y0 = 100.0f;
  float height = 200.0f;
};

// The ranges one style draws its variations from. Angles in radians, lengths in glyph heights.
struct StyleRanges {
  float reorderChance;     // a random pair of neighbouring strokes swaps places
  float reverseChance;     // per stroke: drawn in the other direction
  float joinChance;        // a stroke ending where the next starts is drawn with it in one go
  float strokeShift;       // per-stroke translation
  float strokeScale;       // per-stroke relative scale change
  float overshoot;         // extension (or shortening, when negative) of each stroke end
  float rotation;
  float slant;             // shear of x by y
  float aspect;            // relative change of the x scale against the y scale
  float warp;              // amplitude of the low-frequency elastic warp
  float tremor;            // amplitude of hand tremor
  float speedMin, speedMax;  // pen speed, glyph heights per second
  float sampleRate;        // digitizer points per second
};

// The ranges of Train and HeldOut; a writer style gives those of its range's counterpart.
const StyleRanges& styleRanges(Style style);

// One sample of the glyph. Taps (one-point strokes) come out as 1 to 4 points near their place. In
// a writer style the sample is drawn by a writer of that style drawn from the seed.
Ink synthesize(const Glyph& glyph, Style style, const Placement& where, uint64_t seed);
// The same with explicit ranges (tools that tune the styles, tests that switch variations off).
Ink synthesize(const Glyph& glyph, const StyleRanges& ranges, const Placement& where, uint64_t seed);

// One sample drawn by a writer: the writer's slant, width, loops, hooks, joins and splits, stroke
// order and direction habits, speed and sampling rate, with the writer's mild variation from sample
// to sample. `habitKey` names what is drawn (its class code), so that the writer's habits for it (the
// order and direction of its strokes) hold over all its samples. The placement height is the
// height of a capital; the writer's own size is the layout's business.
Ink synthesize(const Glyph& glyph, const Writer& writer, const Placement& where, uint64_t seed,
               uint32_t habitKey = 0);

// A path a hand already drew (real writers' ink, in glyph space) through the writer's pen alone:
// no change of shape, only the time course every synthetic sample gets (speed slowing into the
// path's corners and between strokes, the writer's sampling rate and tremor), so that the ink
// carries the writer's digitizer, not the one it was recorded on. Paths should be densely sampled
// (their corners are found on a scale of 0.05 glyph heights).
Ink retime(const Glyph& path, const Writer& writer, const Placement& where, uint64_t seed);

struct SynthRequest {
  const Glyph* glyph;
  Style style;
  Placement where;
};

// Sample i of the batch is synthesize(*requests[i].glyph, requests[i].style, ..., sampleSeed(seed, i)),
// whatever the thread count (0 means one thread per core).
std::vector<Ink> synthesizeBatch(const std::vector<SynthRequest>& requests, uint64_t seed, unsigned threads);

}  // namespace ink

#endif  // TOOLS_INK_SYNTHESIZER_H
