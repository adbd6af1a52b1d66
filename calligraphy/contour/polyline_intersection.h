// Crossings of polylines through monotone chains: a polyline is cut into runs that are monotone in
// x or in y, chains whose boxes do not overlap are never compared, and two chains monotone in the
// same axis are compared by a merge walk along that axis, so ordinary strokes cost near-linear
// time rather than the quadratic all-pairs test.
//
// Crossing lists are bounded by the room the caller gives: the searches store at most `capacity`
// pairs but count every crossing they find, so a caller whose list was too small (a scribbled
// border crosses itself far more often than a stroke) can search again with a larger one.
#ifndef CALLIGRAPHY_CONTOUR_POLYLINE_INTERSECTION_H
#define CALLIGRAPHY_CONTOUR_POLYLINE_INTERSECTION_H

#include <vector>

#include "contour/geometry.h"
#include "engine/scratch_heap.h"

// Splits points[0..count-1] into monotone chains (at most count - 1); fewer than two points write
// nothing. Consecutive chains share their joint point.
void getMonotoneChain(const ssTagPOINTf* points, int count, Monotone_Chain* chains, int* chainCount);

// True when both the x ranges and the y ranges overlap, touching ends included.
bool is2RectsOverlapping(Rectf a, Rectf b);

// True when segment p[i] -> p[j] and segment q[k] -> q[l] cross: they share an end point, they
// cross properly, or an end point of one lies strictly inside the other.
bool is2SegmentCrossing(const ssTagPOINTf* p, int i, int j, const ssTagPOINTf* q, int k, int l);

// Appends the crossings between chain c1 of p and chain c2 of q as (segment on p, segment on q),
// each the smaller point index of its segment. Pairs beyond capacity are counted in *count but not
// stored.
void getCrossPointBetween2MonotoneChain(const ssTagPOINTf* p, const ssTagPOINTf* q, const Monotone_Chain& c1,
                                        const Monotone_Chain& c2, Line_Intersection_Point* out, int* count,
                                        int capacity);

// All crossings of a polyline with itself, each ordered segment1 < segment2, neighbouring segments
// left out. Stores at most capacity pairs in *outCount and returns the number found. The chain
// list comes from the engine pool, or the heap when the pool is full.
int getLineSelfIntersectPoint(const ssTagPOINTf* points, int count, Line_Intersection_Point* out, int* outCount,
                              int capacity);

// Every crossing getLineSelfIntersectPoint finds, in its order, however many there are.
ScratchVector<Line_Intersection_Point> getAllLineSelfIntersectPoints(const ssTagPOINTf* points, int count);

// Those of getLineSelfIntersectPoint's crossings (s1, s2) with s2 - s1 <= nearSpan or
// s2 - s1 >= farSpan (segments close along the polyline, or close around its ends), in the same
// order, without searching the rest: only the chain pairs holding such segment pairs are searched.
std::vector<Line_Intersection_Point> getLineLocalSelfIntersectPoint(const ssTagPOINTf* points, int count,
                                                                     int nearSpan, int farSpan);

// All crossings between two polylines, unfiltered, in search order; result as above.
int get2LinesIntersectPoint(const ssTagPOINTf* p, int pCount, const ssTagPOINTf* q, int qCount,
                            Line_Intersection_Point* out, int* outCount, int capacity);

#endif  // CALLIGRAPHY_CONTOUR_POLYLINE_INTERSECTION_H
