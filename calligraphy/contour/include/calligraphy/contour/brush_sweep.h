// The brush sweep: the brush polygon, scaled at each stroke point by that point's width, is swept
// along the stroke; its two extreme vertices across the direction of travel trace the two sides of
// the outline, with round or flat caps at the ends. Where a side turns inwards and its offset
// segments do not meet, a virtual corner point (flag 1 or 2) marks the place for border repair.
#ifndef CALLIGRAPHY_CONTOUR_BRUSH_SWEEP_H
#define CALLIGRAPHY_CONTOUR_BRUSH_SWEEP_H

#include "calligraphy/contour/contour_records.h"

// Fills border with the two sides of the stroke points[0..n-1] (n >= 2; fewer leave it empty),
// widths one per point, planeCaps 1 for flat caps. Every point it writes is finite, a zero width
// included.
void polylinesToBorder(Border* border, const ssTagPOINT* points, int n, const Polygon* brush, const float* widths,
                       int planeCaps);

// The brush's two extreme vertices across direction: *first on the positive side, *second on the
// other; a tie keeps the earlier vertex.
void getBrushOutlineDistanceMaxID(int* first, int* second, const Polygon* brush, stVector direction);

// The cap at a stroke start leaving along direction: 4 points (flat) or 12 (round) into out
// (room for 32), from the side-2 offset round to the side-1 offset. *outCount receives the count.
void GetStartArc(ssTagPOINTf point, const Polygon* brush, float width, stVector direction, ssTagPOINTf* out,
                 int* outCount, int planeCaps);
// The cap at a stroke end arriving along direction.
void GetEndArc(ssTagPOINTf point, const Polygon* brush, float width, stVector direction, ssTagPOINTf* out,
               int* outCount, int planeCaps);

#endif  // CALLIGRAPHY_CONTOUR_BRUSH_SWEEP_H
