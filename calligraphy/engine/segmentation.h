// Division of the transformed point list into stroke segments: each stroke is cut at its sharp
// corners and where one cubic no longer follows it, every piece gets a least-squares skeleton
// cubic and a basic stroke kind, and the records go into the engine block's segment array.
#ifndef CALLIGRAPHY_ENGINE_SEGMENTATION_H
#define CALLIGRAPHY_ENGINE_SEGMENTATION_H

#include <cstdint>

#include "calligraphy/engine/stroke_segment.h"

// Break list entry codes: a stroke starts or ends at the point; any other code (-1 up to 0.866) is
// a corner, the cosine of the turn there.
constexpr double kBreakStrokeStart = -2.0;
constexpr double kBreakStrokeEnd = -3.0;

// One break list entry as the target lays it out: a point reference (a 32-bit pair index into the
// list where the target keeps a 32-bit pointer) and the f64 code, 12 bytes per input pair, so the
// pool runs out at the same input sizes on every build. The two fields live in two pool arrays.
using BreakPointIndex = uint32_t;
static_assert(sizeof(BreakPointIndex) + sizeof(double) == 12, "break list: 12 bytes per pair");

// Divides pairCount pairs (strokes closed by (0xFFFF, 0), no end marker; leading markers skipped)
// into records of segments, the engine block's segment array of 7,509 records. tolerance is a
// third of the pen width. *segmentCount receives the records written, also on failure. Returns 0;
// 9 when the pool cannot give the break list; 1 when a piece cannot be fitted for want of pool
// memory; 15 when the pieces do not fit in the segment array (nothing is written beyond it).
int DivideStroke(uint16_t* points, int pairCount, stStrokeSegmentCbe* segments, int* segmentCount,
                 double tolerance);

// Sets kind (and the direction bits of the print styles) from the skeleton cubic and the current
// style id of the bound block.
void ClassifyStroke(stStrokeSegmentCbe* segment);
// The point of the cubic at t, in double precision.
void GetXY(const uint16_t cubic[8], double t, double* x, double* y);
// 1 when the piece at index is a dot (Dian): three points or fewer, or four sample points whose
// squared steps sum below 17 x toleranceSquared; the dot's cubic, kind and length are filled.
// Else 0, nothing changed.
int FitShortSegment(stStrokeSegmentCbe* segments, int index, double toleranceSquared);
// Least-squares cubic of the piece with fixed ends and chord-length parameters; parameters
// receives the piece's pointCount parameters, length its polyline length. A piece whose points
// all coincide gets the cubic of that point and even parameters. Returns 0, or 9 when the pool is
// short (the piece then unchanged).
int FitSegmentBezier(stStrokeSegmentCbe* segment, double* parameters, double* length);
// Clears flags bit 0 and sets location: 1 after no piece or after a last or lone piece, else 2.
void SetSegmentJointFromPrevious(stStrokeSegmentCbe* segments, int index);
// Fits the piece at *index (segments: the start of the segment array) and splits it where the
// accumulated fit error passes 8 x pixel density after more than 20 points, never leaving fewer
// than 10 points to the new piece; *index moves past the last piece written. Returns the number
// of breaks (1 for a dot piece), kSplitPoolShort when the pool is short or a fit failed for want
// of it, kSplitArrayFull when a new piece would not fit in the segment array.
constexpr int kSplitPoolShort = -1;
constexpr int kSplitArrayFull = -2;
int SplitSegmentByFitError(stStrokeSegmentCbe* segments, int* index, double tolerance);

#endif  // CALLIGRAPHY_ENGINE_SEGMENTATION_H
