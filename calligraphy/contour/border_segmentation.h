// The working steps of border repair. The swept border crosses itself wherever the brush overlaps
// its own path; these steps cut small loops at virtual inner-corner points, cut the whole border
// into pieces at its self-crossings and further into pieces monotone in y, find the pieces that
// lie inside the filled outline (non-zero winding on horizontal scan lines), and cut those out.
//
// A piece is a run of points closed by a marker point (-1024, -1024). Scratch comes from the
// engine pool (from the heap where the pool cannot hold it) and goes back before each step
// returns.
#ifndef CALLIGRAPHY_CONTOUR_BORDER_SEGMENTATION_H
#define CALLIGRAPHY_CONTOUR_BORDER_SEGMENTATION_H

#include "calligraphy/contour/geometry.h"

struct stVectord {
  double x;
  double y;
};

// A node of the loop-deletion list: a point's four values and the next node.
struct ssTagPointListNode {
  float x;
  float y;
  float width;
  float pressure;
  ssTagPointListNode* next;
};

// True for the marker that closes a piece.
inline bool IsSegmentMarker(const ssTagPOINTf& p) { return p.x == float(kNoPointCoord) && p.y == float(kNoPointCoord); }

// Cuts the small loops (at most 9 segments) that close around a virtual point (non-zero flag) at
// their crossing point; a flag-1 point without one is bypassed instead.
void deleteLoopContainingVirtual(MyArray<ssTagPOINTf>& points, int* count, MyArray<int>& flags);
// The shortest crossing (s1, s2) not on point's own segments that encloses point: inside when
// s1 < point < s2 (length s2 - s1), else around the ends (length count + s1 - s2 - 1, wraps set).
// -1 when there is none; *length receives the winner's length.
int getShortestLIPOINTcontainingVirtual(const Line_Intersection_Point* crossings, int n, int point, int count,
                                        bool& wraps, int* length = nullptr);
// Applies cuts: (-1, j) bypasses point j by the smoothest nearby link, (s1, s2) replaces the loop
// between two crossing segments by their crossing point (s1 > s2: the loop around the ends). Then
// rewrites the points without collinear middles.
void deleteLoop(MyArray<ssTagPOINTf>& points, int* count, const Line_Intersection_Point* cuts, int n);
ssTagPointListNode* findPreNode(ssTagPointListNode* head, ssTagPointListNode* node);
// Turning between p1 -> p2 and p2 -> p3 in [0, pi], from differences truncated to integers.
float varAngle(ssTagPOINTf& p1, ssTagPOINTf& p2, ssTagPOINTf& p3);
// The turn at p2 plus the turn at p3, from float differences.
float varAngle(ssTagPOINTf& p1, ssTagPOINTf& p2, ssTagPOINTf& p3, ssTagPOINTf& p4);

// Cuts the closed border at each of its self-crossings: each crossing point ends one piece and
// starts the next; every piece ends with a marker.
void BreakWholeBorderToSegments(MyArray<ssTagPOINTf>& points, int* count);
// Cuts every piece where its y direction turns, so each piece is monotone in y.
void FurtherBreakSegmentsToSegments(MyArray<ssTagPOINTf>& points, int* count);
// BreakWholeBorderToSegments and then FurtherBreakSegmentsToSegments, in one pass over the cut border.
void BreakBorderIntoMonotonePieces(MyArray<ssTagPOINTf>& points, int* count);
// The first marker at or after from; -1 when there is none.
int GetNextSegmentFlagIdx(int from, const ssTagPOINTf* points, int count);

// Lists the pieces lying inside the outline as (first index, marker index) pairs.
void CalInnerSegments(MyArray<int>& inner, int* innerCount, const ssTagPOINTf* points, int count);
// The point halfway along the piece first..marker - 1, between points *before and *after.
stVectord GetMiddlePosOfSegment(int* before, int* after, const ssTagPOINTf* points, int first, int marker);
// Winding number of the outline around test.
int CalScanLineNum(const ssTagPOINTf* points, int count, stVectord test, int, int);
// One piece's share of the winding number: crossings of a ray from test towards smaller x.
int CalNonZeroScanLineAlgNum(stVectord test, const ssTagPOINTf* points, int count, int first, int marker);
// 1 when the nearest points before and after index whose y differs from it (markers skipped, the
// outline taken as closed) lie on opposite sides of its y, so a scan line there passes through.
int parallelProcess(const ssTagPOINTf* points, int count, int index, int* before, int* after);
// Removes the inner pieces (and their markers), keeping each one's first and last point in the
// crossing points.
void RemoveInnerSegments(MyArray<ssTagPOINTf>& points, int* count, MyArray<int>& inner, int innerCount,
                         MyArray<ssTagPOINTf>& crossPoints, int* crossCount);

#endif  // CALLIGRAPHY_CONTOUR_BORDER_SEGMENTATION_H
