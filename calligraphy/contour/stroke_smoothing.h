// Point-list routines beside the outline pipeline: angle-weighted smoothing, hook removal at
// stroke ends, sampling a cubic list back into a polyline, and small segment tests.
#ifndef CALLIGRAPHY_CONTOUR_STROKE_SMOOTHING_H
#define CALLIGRAPHY_CONTOUR_STROKE_SMOOTHING_H

#include "calligraphy/contour/geometry.h"

// Smooths one stroke: points within halfWindow of either end (and the first two) stay; an inner
// point becomes the window average with itself counted (turn / 45 degrees)^2 times, so straight
// runs are averaged and corners kept. A point whose neighbouring edges are (nearly) empty is
// dropped. out needs n entries.
void SmoothSingleStroke(const ssTagPOINT* in, int n, unsigned short halfWindow, ssTagPOINT* out, int* outCount);
// Smooths each stroke of a list whose strokes end at (-1024, -1024) markers, keeping the markers.
void SmoothHandwriting(const ssTagPOINT* in, int n, unsigned short halfWindow, ssTagPOINT* out, int* outCount);

// Copies each stroke (ended by x == 0xFFFF) of in[0..n-1] with its hooks removed, each followed
// by (0xFFFF, 0). Points after the last marker count as a final stroke.
void RemoveHookAtHeadAndTail_rtbPoint(const ssTagPOINT* in, int n, ssTagPOINT* out, int* outCount, int length,
                                      float ratio);
// Removes a hook at each end of a stroke at least 64 long; returns the new count.
int removeHook_rtbPoint(ssTagPOINT* points, int n, int length, float ratio);
int checkHeadHook_rtbPoint(const ssTagPOINT* points, int n, int m, float ratio);
int checkTailHook_rtbPoint(const ssTagPOINT* points, int n, int m, float ratio);
int getPointNumLongerThanBefore_rtbPoint(const ssTagPOINT* points, int n, int length);
int getPointNumLongerThanAfter_rtbPoint(const ssTagPOINT* points, int n, int length);
void RemoveElementAt_rtbPoint(ssTagPOINT* points, int first, int last, int n);
// The first index from `from` whose x is 0xFFFF; n when there is none before n.
int HBLib_GetNxtPrefixFlagIdx_rtbPoint(const ssTagPOINT* points, int n, int from);
float HBLib_GetTotalLength_rtbPoint(const ssTagPOINT* points, int n);
float CalStrokeLength(const ssTagPOINT* points, int n);

// Samples cubics (groups of four control points) into at most 1024 points, dropping points
// within minDistance of the last one kept.
void bezierToApproximatedPolyline(ssTagPOINT* out, int* outCount, const ssTagPOINT* controls, int m, int steps,
                                  float minDistance, int unused);
ssTagPOINT bezier4Interpolation(ssTagPOINT p0, ssTagPOINT p1, ssTagPOINT p2, ssTagPOINT p3, double t);

// Crossing of the line through point along direction with segment a -> b: 1 with the crossing
// (an end point when the line passes through it), 0 when parallel or outside the segment.
int GetLineSegmentIntersectPoint(ssTagPOINT point, stVector direction, ssTagPOINT a, ssTagPOINT b, ssTagPOINT* out);
// 1 when q1 and q2 lie strictly on opposite sides of the line p1 p2.
int isIntersectNoEndPoint(ssTagPOINT p1, ssTagPOINT p2, ssTagPOINT q1, ssTagPOINT q2);
// 1 when both coordinate differences squared are below 5 (at most 2 apart).
int canAsTheSamePoint(ssTagPOINT p, ssTagPOINT q);

#endif  // CALLIGRAPHY_CONTOUR_STROKE_SMOOTHING_H
