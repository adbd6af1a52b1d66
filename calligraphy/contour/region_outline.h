// The outline of the region a closed border fills, traced on a grid of small square cells. It is
// the border repair for strokes too long for the engine pool: cutting such a border at each of its
// self-crossings and testing every piece costs far more than a frame (a scribbled stroke crosses
// itself about a hundred thousand times), while the region itself is cheap to fill by scan lines
// and its boundary cheap to follow. The result is the same filled region, to within the cell.
//
// The region is the one the piece-by-piece repair keeps: the points whose winding number is at
// least 1, counted as that repair counts it (an edge going down the page, y growing, adds 1 where
// it crosses the horizontal line through the point at or left of it, one going up subtracts 1).
// Loops come out as that repair orients them, the way the swept border runs round the ink: outer
// loops with the region on their left as drawn (y down), counterclockwise on the page, and holes
// the other way round.
#ifndef CALLIGRAPHY_CONTOUR_REGION_OUTLINE_H
#define CALLIGRAPHY_CONTOUR_REGION_OUTLINE_H

#include "calligraphy/contour/contour_records.h"

// Cells per unit of the fit's error distance: the traced outline lies within about one and a half
// cells of the region's boundary, well inside what the fit may stray by.
constexpr float kRegionCellsPerFitError = 8.0f;
// The grid never holds more cells than this (a byte each); a larger stroke gets larger cells.
constexpr long kMaxRegionCells = 1L << 20;

// The side of a cell, in pixels, for a border of count points (closed: the last point joins the
// first) whose fit may stray by fitError pixels: fitError / kRegionCellsPerFitError, or larger by
// steps of a quarter where the border's extent would need more than kMaxRegionCells cells. 0 when
// the border has no two finite points apart.
float RegionCellSize(const ssTagPOINTf* border, int count, float fitError);

// Traces the boundary of the region the closed border fills, on cells of the given side, into
// loops: each loop's corners (thinned to within one cell of the traced boundary, the first corner
// not repeated) followed by a marker point (-1024, -1024). Loops enclosing no more than two cells
// (specks and pinholes below the grid's resolution) are left out. Non-finite points are skipped.
// Returns the number of loops; *loopPointCount receives the entries written (markers included).
// A cell that would need more than kMaxRegionCells cells gives no loop.
int TraceFilledRegion(const ssTagPOINTf* border, int count, float cell, MyArray<ssTagPOINTf>& loops,
                      int* loopPointCount);

// Where the fit cuts traced loops into parts, as the fitter takes break indices: per loop, the
// indices (into loops) of its break points in order, then -1. Parts stay short: the fit's cost
// grows faster than a part's length, and a long stroke's loops are refitted several times before
// they fit the output. Each loop breaks at its sharpest turn; then at its corners (turns of
// kBreakTurnDegrees or more, as where two passes of the pen meet), sharpest first, up to
// kBreakPieces parts in all; then wherever a part would span more than kMaxPartPoints points (or
// more, for a stroke with more than kBreakPieces x kMaxPartPoints / 2 points, so that this step
// too adds about kBreakPieces parts at most), at its sharpest turn away from its ends. Every part
// takes at least one cubic, so that two budgets of parts leave most of the output's room free.
// Returns the number of entries written.
constexpr float kBreakTurnDegrees = 60.0f;
constexpr int kMaxPartPoints = 32;
constexpr int kBreakPieces = 100;
int BreakTracedLoops(const MyArray<ssTagPOINTf>& loops, int loopPointCount, MyArray<int>& breaks);

#endif  // CALLIGRAPHY_CONTOUR_REGION_OUTLINE_H
