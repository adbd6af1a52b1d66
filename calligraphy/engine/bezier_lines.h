// Cubic Bezier toolkit, straight-line part: side tests, chord intersections, projections, and the
// trimming of two consecutive cubics that overlap. A line is two u16 points, the first 8 bytes of
// a cubic record (pass cubic.pt for a cubic's P0-P1 piece).
#ifndef CALLIGRAPHY_ENGINE_BEZIER_LINES_H
#define CALLIGRAPHY_ENGINE_BEZIER_LINES_H

#include "calligraphy/engine/cb_types.h"

// Cross product (B - A) x (Q - A) of the line (A, B) and the point Q, computed exactly in
// integers: positive on one side, negative on the other, 0 on the line.
float DirectionalDistanceToLine(const Point2us line[2], Point2us q);
// 1 when the pieces do not cross: both ends of b strictly on one side of a's line, or both ends
// of a strictly on one side of b's line; 0 when they cross or touch.
int IsLineOverlapping(const Point2us a[2], const Point2us b[2]);
// Solves A0 + ta (A1 - A0) = B0 + tb (B1 - B0). Returns 1 without writing when the determinant
// truncates to 0 or a parameter leaves [0, 1]; else writes ta, tb and returns 0.
int CalIntersetionPointOfLine(float* ta, float* tb, const Point2us a[2], const Point2us b[2]);
// Intersects the chords P0-P3 of two cubics; no intersection gives ta = 1, tb = 0. Returns 0.
int CalIntersetionPointOfBezier(float* ta, float* tb, const stPointCbe* a, const stPointCbe* b);
// ((Q - P0) . (P1 - P0)) k k: with k = 1 / |P1 - P0| the parameter of Q's projection on the line.
void ProjectPointToLine(float x0, float y0, float x1, float y1, float k, Point2us q, float* out);

// 1 when the chords of two cubics do not cross.
int IsBezierOverlapping(const stPointCbe* a, const stPointCbe* b);
// Trims the end of a and the start of b, drawn one after the other, so that they meet. Returns 0,
// or the straightening variant's result when a control point projects before the joint line.
int RemoveOverlappingPartOfBeziers(stPointCbe* a, stPointCbe* b);
// The same trimming from the two chords; 1 when the chords do not cross.
int RemoveOverlappingPartOfBeziers_StraightenBezier(stPointCbe* a, stPointCbe* b);
// The cuts of RemoveOverlappingPartOfBeziers from the projections u[0..3] of a's and u[4..7] of
// b's control points: a is kept up to *cutA, b from *cutB.
void RetrieveOverlappingRegion(const stPointCbe* a, const stPointCbe* b, const float u[8],
                               float* cutA, float* cutB);
// The cuts of the straightening variant from the chord parameters ta (on a) and tb (on b).
void CalLineOverlappingRegion(float ta, float tb, float* cutA, float* cutB);

#endif  // CALLIGRAPHY_ENGINE_BEZIER_LINES_H
