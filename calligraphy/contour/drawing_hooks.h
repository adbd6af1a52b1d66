// Drawing hooks that the contour engine calls while it samples, fits and follows strokes. The
// library draws nothing itself, so they return at once; they mark where a debugging view would
// draw.
#ifndef CALLIGRAPHY_CONTOUR_DRAWING_HOOKS_H
#define CALLIGRAPHY_CONTOUR_DRAWING_HOOKS_H

#include "calligraphy/contour/geometry.h"

void drawLine(float x0, float y0, float x1, float y1);
void DrawBezierCurve(int pointCount, const Point2Struct* controlPoints);
void OnLBRelease_RTSF();

#endif  // CALLIGRAPHY_CONTOUR_DRAWING_HOOKS_H
