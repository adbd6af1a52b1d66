// Operations on segment lists and outline lists that the library offers beside the pipeline:
// joining consecutive pieces (or outline cubics) that run on almost straight with a short
// connecting cubic, dropping a tiny last piece, and building segments from cubics fitted
// elsewhere.
#ifndef CALLIGRAPHY_ENGINE_SEGMENT_LIST_OPS_H
#define CALLIGRAPHY_ENGINE_SEGMENT_LIST_OPS_H

#include <cstdint>

#include "calligraphy/engine/stroke_segment.h"

// The next free stroke number: segments made outside segmentation take it (and increment it).
// Starts at 0 when the library loads and is never reset.
extern int g_firstStrokeIdUnused;

// Turn points of one stroke: entries 1..n of index are point indices relative to the stroke's
// first point (entry 0 unused), count is n.
struct STROKETURNPOINTS_ {
  uint16_t index[257];
  uint16_t count;
};
static_assert(sizeof(STROKETURNPOINTS_) == 516, "516 bytes per stroke");

// The signed turn from direction a->b to direction b->c, asin of the cross product of the unit
// vectors, in radians.
double CalculateRotateAngle(unsigned short ax, unsigned short ay, unsigned short bx,
                            unsigned short by, unsigned short cx, unsigned short cy);
// 2 x the pairs before the first pair whose x is 0xFFFF.
int CalcDistToStrokeEnd(const uint16_t* p);

// Rebuilds the list (in the engine's segment array) with a joining piece between each piece of
// location 2 or 3 and the piece before it when the turn between them is within about 15 degrees;
// pieces of other locations than 1 to 4 are dropped, and a middle or last piece with no piece
// before it is kept as it is. Returns 0; 9 when the pool is short and 15 when the result would not
// fit the segment array, both leaving the list unchanged.
int ConnectStrokeSegments(stStrokeSegmentCbe* segments, int* count);
// The same joining on consecutive cubics of each outline of an outline list of *size bytes; the
// result replaces the list (the caller's buffer must hold it, at most 131,072 bytes) and *size
// receives its byte count. Returns 0; 2 when the pool is short and 15 when the result would
// outgrow 131,072 bytes, both leaving the list unchanged. A list that ends without its end
// marker, on an unknown marker or inside a cubic is left unchanged too.
int ConnectStrokeContours(uint16_t* outline, int* size);
// Drops the last piece when it is shorter than 0.15 (single precision) of the one before it; the
// new last piece becomes the last of its chain, or alone when it is the only one.
void RemoveRedundantSegment(stStrokeSegmentCbe* segments, int* count);
// Appends at segments[*count] one record per pair of consecutive turn points of each stroke, with
// the next cubic of cubics as its skeleton and a stroke id from a process-wide counter. Pairs of
// turn points out of order or beyond their stroke consume their cubic but make no record.
// Returns 0, or 15 when the segment array is full.
int CreateStrokeSegmentsFromFittedBeziers(const uint16_t* cubics, int unused1,
                                          const STROKETURNPOINTS_* turns, int strokeCount,
                                          const uint16_t* points, unsigned short unused2,
                                          stStrokeSegmentCbe* segments, int* count, float unused3);

#endif  // CALLIGRAPHY_ENGINE_SEGMENT_LIST_OPS_H
