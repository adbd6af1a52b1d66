// Finishing operations on an outline list (cubics, (0xFFFF, 0) after each closed outline,
// (0xFFFF, 0xFFFF) at the end). The outer outline keeps every outline and appends, after the
// separator (0xFFFF, 7), a copy of each pushed a fixed distance to the left of its drawing
// direction, so that a renderer can draw the ring between the two as a hollow letter. The dot
// outline is the whole result for an input too small to be drawn as strokes.
//
// Capacity: the copy of one outline is worked on in two 8,192-byte pool blocks, 2,048 points; a
// longer outline gets no copy. Each writer takes the capacity of its list in bytes and writes
// nothing beyond it.
#ifndef CALLIGRAPHY_ENGINE_OUTER_OUTLINE_H
#define CALLIGRAPHY_ENGINE_OUTER_OUTLINE_H

#include <cstddef>
#include <cstdint>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/engine_block.h"

// Points one outline block holds.
constexpr int kCbOutlineBlockPoints = 2048;

// Appends the moved copies to list (*byteCount bytes, end marker included; capacityBytes the
// room of the buffer), turns the old end marker into the separator and ends the list anew,
// updating *byteCount. The distance is trunc(0.2 x pixel density). Returns 0; 9 when the pool
// cannot give the 64-byte scratch, 2 when it cannot give the outline block (or no block), both
// with the list untouched; kCbListFull when the copies did not all fit: the list then ends after
// the copies that fitted whole. A refused block for one outline's moved points ends the walk
// the same way, with result 0.
int CbAnalyzeDengJuOutline(stGlobalRamCbe* block, uint16_t* list, int* byteCount,
                           size_t capacityBytes);

// The moved position of point index of outline (n points, its marker excluded), b the distance
// and code the shape code of the point's cubic: to the left of the average of the directions to
// the nearest differing neighbours, or, for an inner point of a cubic with code 5 or 7, toward
// the side the cubic bulges to. Coordinates follow the write-back rule.
void MovePoint(uint16_t* x, uint16_t* y, const Point2us* outline, int n, int index, uint16_t b,
               int code);
// The nearest point of the outline (n points) from start backwards (forwards), wrapping round,
// that differs from (x, y); when none differs, the last point examined.
void GetPrevNonequalPoint(uint16_t* outX, uint16_t* outY, const Point2us* outline, int n,
                          uint16_t x, uint16_t y, int start);
void GetNextNonequalPoint(uint16_t* outX, uint16_t* outY, const Point2us* outline, int n,
                          uint16_t x, uint16_t y, int start);
// Points of the outline starting at outline: 4 per cubic and 1 for its marker; the walk stops
// at the list's end (maxPoints).
int GetContourPointCount(const Point2us* outline, int maxPoints);
// Copies the cubics of the outline at source up to its marker ((0xFFFF, 0) or the end marker),
// then the marker, into dest (room for destPoints points; sourcePoints bound the read). Returns
// whether at least one cubic was copied; an outline that does not fit copies nothing and *copied
// receives its length so that the walk can pass over it.
int CopyOneContour(Point2us* dest, int destPoints, const Point2us* source, int sourcePoints,
                   int* copied);

// The dot: a circle of four cubics of radius a / 2 (at least 1) about the first point of points,
// then (0xFFFF, 0) and (0xFFFF, 0xFFFF); *outBytes = 72. Returns 0; 1 for pointCount 0 or less;
// kCbListFull when capacityBytes is below 72 (nothing written in either case).
int CreateCircleContour(uint16_t* out, int* outBytes, int a, const uint16_t* points, int pointCount,
                        size_t capacityBytes);

#endif  // CALLIGRAPHY_ENGINE_OUTER_OUTLINE_H
