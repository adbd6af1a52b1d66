// The primary contour of a segment: the two sides that run beside its skeleton cubic at the pen
// width, scaled by the segment's four width percentages. Every style calculator starts from them
// and reshapes the ends. "Left" lies along the normal (dy, -dx) of the writing direction (dx, dy)
// on the y-down canvas. All coordinates are stored with CbeStoreCoordinate.
#ifndef CALLIGRAPHY_ENGINE_PRIMARY_CONTOUR_H
#define CALLIGRAPHY_ENGINE_PRIMARY_CONTOUR_H

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/stroke_segment.h"

// The four skeleton parameters at which the sides are sampled, by the segment's location: a joined
// end leaves out about one pen width of the skeleton (r = w / length), which the joint covers.
void CbePrimarySampleParameters(int location, double r, double t[4]);

// Offsets the skeleton at the four sample parameters by w x the width percentages along its
// normal (projected on a 40-degree nib in the broad-nib styles 23 and 33) and fits each side
// through its four offset points at 0, 0.25, 0.75 and 1. Returns 0, or 2 with no engine block
// bound (nothing written).
int CalPrimaryContour(const stStrokeSegmentCbe* segment, double w, stPointCbe* left,
                      stPointCbe* right);
// Two straight sides along the skeleton's chord, 0.8 w from it, for short strokes. Returns 1, or
// 0 for a chord shorter than 0.0001 (both outputs then P0, P0, P3, P3).
int CalShortPrimaryContour(const stStrokeSegmentCbe* segment, double w, stPointCbe* first,
                           stPointCbe* second);
// Offsets the control points themselves by w along their unit tangent directions; a cubic that
// bulges to one side has its inner points on that side pulled toward the bulge. Returns 0, or 2
// with no engine block bound.
int CalPrimaryContour_new(const stStrokeSegmentCbe* segment, float w, stPointCbe* left,
                          stPointCbe* right);
// Moves inner control points that coincide with an end point off it (toward the other inner
// point), four times in a row, so that the tangents at the ends exist.
void CbeRepairSkeletonEnds(stPointCbe* cubic);
// Unit tangent directions at the four control points (x, y pairs); a zero leg gives zero.
void CalculateBezierNormal(const stPointCbe* cubic, float directions[8]);

#endif  // CALLIGRAPHY_ENGINE_PRIMARY_CONTOUR_H
