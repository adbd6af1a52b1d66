// From the repaired border to fitted loops: the border's pieces are chained into closed loops
// (noting where a loop passes a crossing point), and loop parts are fitted with cubic Beziers.
#ifndef CALLIGRAPHY_CONTOUR_LOOP_OUTPUT_H
#define CALLIGRAPHY_CONTOUR_LOOP_OUTPUT_H

#include "calligraphy/contour/contour_records.h"

// Marker values inside divided loop pieces: body parts and head or tail parts.
constexpr int kBodyPartMarker = -2048;
constexpr int kHeadTailMarker = -4096;
// Detector lists hold at most this many points.
constexpr int kDetectorListPoints = 4096;

// How much of a border loopExtract left unclosed: the length of its pieces (a piece found twice
// counted once) and of those it dropped because they closed no loop.
struct BorderClosure {
  double pieceLength = 0.0;
  double droppedLength = 0.0;
  // True when more than kOpenBorderShare of the pieces' length was dropped. A repaired border
  // whose outline closes loses at most short dead ends and slivers; one that loses this much has
  // lost whole stretches of outline, as where a piece of the outline was cut out as an inner one.
  bool leftOpen() const;
};
constexpr double kOpenBorderShare = 0.25;

// Chains the border's pieces (runs of at least 2 points closed by markers) into closed loops, each
// followed by a marker in loops; per loop, the indices of its points that are crossing points,
// then -1, in breakIndices. A chain closes where it comes back to one of its own points; a piece
// that closes no loop, or only a sliver retracing one line, is dropped. *closure, when given,
// receives the pieces' length and the dropped length.
void loopExtract(MyArray<ssTagPOINTf>& border, int borderCount, MyArray<ssTagPOINTf>& loops, int* loopPointCount,
                 int* loopCount, MyArray<ssTagPOINTf>& crossPoints, int crossCount, MyArray<int>& breakIndices,
                 int* breakCount, BorderClosure* closure = nullptr);
// 1 when point is within 0.001 (x and y) of a crossing point.
int IsInnerIntersectPoint(MyArray<ssTagPOINTf>& border, int borderCount, ssTagPOINTf* point,
                          MyArray<ssTagPOINTf>& crossPoints, int crossCount);
// 1 when every loop has at least one break index: the list is not empty, does not start with -1,
// never has two -1 in a row, and has one -1 per loop marker.
int IsSegmentRight(MyArray<ssTagPOINT>& loopPoints, int count, const int* breakIndices, int breakCount);
// 1 when n > 4 and every two consecutive chords turn by at most acos(0.3).
int IsCircleArc(const ssTagPOINT* points, int n);
// Fits points[0..n-1] (points needs room for n + 1: a terminator is written at n) into at most
// 1024 control points with their widths; *outCount 0 when the pool cannot give the fit's buffers.
void CubicBezierFitting(ssTagPOINT* out, int* outCount, ssTagPOINT* points, int n, float errorBound);
// Binds the engine to a RAM block (the pool starts empty).
void InitContourBasedHBEngine(char* ram);

#endif  // CALLIGRAPHY_CONTOUR_LOOP_OUTPUT_H
