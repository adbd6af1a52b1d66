// The calculators of the three print styles. Their segments are classified as lines, C- and
// S-shaped arcs and dots: HandPrinted (style 22) draws an even bar with rounded ends like a felt
// pen, Italic (styles 23, 29, 30) a broad nib held at a fixed angle, RoundHand (style 24) the
// primary contour with flat ends and an egg for a lone dot. Each follows the contract of
// CalContourFn, except where noted.
#ifndef CALLIGRAPHY_ENGINE_PRINT_CALCULATORS_H
#define CALLIGRAPHY_ENGINE_PRINT_CALCULATORS_H

#include "contour_record.h"

// A segment whose length lies within 0.0001 of zero is not drawn by the line calculators: both
// counts stay 0, bits 12-15 of its flags are cleared and the result is -1.

// Rounded ends beyond the cut sides of the primary contour; a segment shorter than eight half
// widths (and any dot) is the rounded bar along the chord. Returns 4, or 2 for a bar whose chord
// has no length (only its two sides are drawn).
int CalHandPrintedLine(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHandPrintedArcC(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalHandPrintedArcS(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A small rounded square for a lone dot of at most 7 points, CalDefaultDian in a chain's middle,
// the rounded bar otherwise.
int CalHandPrintedDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

// Free heads cut across, or entered with the nib (three cubics, result 6) on downward strokes;
// free tails turn into the skeleton's end point.
int CalItalicLine(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalItalicArcC(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalItalicArcS(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// A slanted diamond for a lone dot of at most 7 points, CalDefaultDian in a chain's middle, the
// nib's sides along the skeleton otherwise.
int CalItalicDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

// The primary contour with flat ends.
int CalRoundHandLine(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// An egg for a lone dot (any number of points), CalDefaultDian otherwise.
int CalRoundHandDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Exported arc entry points that style 24 does not use: they leave the record and the segment
// untouched and return 0.
int CalRoundHandArcC(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
int CalRoundHandArcS(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);

#endif  // CALLIGRAPHY_ENGINE_PRINT_CALCULATORS_H
