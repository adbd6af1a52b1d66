// Keystone projections of point lists: each point of a rectangle is moved onto a trapezoid row by
// row, keeping its y. Offered to callers of the exported interface; the engine does not use them.
#ifndef CALLIGRAPHY_ENGINE_PROJECTION_H
#define CALLIGRAPHY_ENGINE_PROJECTION_H

#include <cstdint>

#include "calligraphy/engine/cb_types.h"

// Maps (x, y) from the rectangle `from` (corners P0 top left, P1 top right, P2 bottom right,
// P3 bottom left) onto the quadrilateral `to` at height y. The edge x positions use integer
// quotients; a divisor of 0 gives 1 for a negative dividend, else -1. Returns the right edge's
// quotient.
int CalcProjectCoord(const stPointCbe* from, const stPointCbe* to, int x, int y, double* outX,
                     double* outY);
// Moves the top corners of a bounding box in by inset (a quarter of the box width when 2 x inset
// is not below it) and maps every point of the list onto that trapezoid. The box is that of the
// first values / 2 values (the first half of the pairs); the mapping walks all values.
void ApplyProject_2(uint16_t* list, long values, unsigned short inset);
// Maps the rectangle x = 0..width over the height of the whole list's box onto the trapezoid whose top edge is
// topWidth wide and centred and whose bottom edge is unchanged.
void ApplyProject_1(uint16_t* list, long values, unsigned short width, unsigned short topWidth);

#endif  // CALLIGRAPHY_ENGINE_PROJECTION_H
