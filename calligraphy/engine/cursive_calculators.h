// The calculators of the Cursive style (style ids 10 and 11): every stroke kind gets its own brush
// entry and exit on a main piece (bit 3 of the segment's flags), other segments soft ends at their
// free ends, and segments too short for their kind are drawn as dots. Each follows the contract
// of CalContourFn; the six stroke calculators return -1 for a segment of another kind.
#ifndef CALLIGRAPHY_ENGINE_CURSIVE_CALCULATORS_H
#define CALLIGRAPHY_ENGINE_CURSIVE_CALCULATORS_H

#include "contour_record.h"

// A horizontal stroke pressed in at its head and turned down at its tail (up to 3 + 2 cubics).
int CalCursiveHeng(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A vertical stroke with a rounded entry and a tail that swings out to the left.
int CalCursiveShu(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A left-falling stroke: pressed or thinned head, a pointed, swept or heavy tail (up to 7 cubics).
int CalCursivePie(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A right-falling stroke: a thinned head and tails that sweep beyond the skeleton's end.
int CalCursiveNa(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A rising stroke with a pointed tail; a first main piece is drawn by CalDefaultStyle.
int CalCursiveTi(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A hook flicked up and to the right at its end; a first main piece is drawn by CalDefaultStyle.
int CalCursiveGou(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Dots, and every Cursive segment too short for its kind: the touch of the brush takes its shape
// from the direction the dot was written in (teardrop, falling or slanted drop, comma, hook).
// Segments that are not main pieces get CalDefaultDian's dot.
int CalCursiveDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

#endif  // CALLIGRAPHY_ENGINE_CURSIVE_CALCULATORS_H
