// The segment-level form of the CaoShu, BiMai, LianMian, QingBi and slant effects: they work on
// segment records after segmentation rather than on the point list before it. The library
// exports them for its callers; the beautify pipeline uses the point-list transforms instead.
//
// A stroke is a run of segments ending with one whose location is 3, or a lone segment of
// location 4 (or 3). Functions that take a stroke's first segment also take the number of records
// that follow it in the array (available, itself included), so that a run without its closing
// segment never leads past the array. Arrays that grow hold kCbSegmentCapacity records.
#ifndef CALLIGRAPHY_ENGINE_SEGMENT_EFFECTS_H
#define CALLIGRAPHY_ENGINE_SEGMENT_EFFECTS_H

#include <cstdint>

#include "calligraphy/engine/cb_types.h"
#include "segment_list_ops.h"
#include "calligraphy/engine/stroke_segment.h"

// The stroke's number of segments: 1 for location 3 or 4, else up to and including the next
// segment of location 3 (at most available).
int GetSgmtNumOfAStroke(const stStrokeSegmentCbe* first, int available);
// The stroke's point count: its n segments' point counts less the n - 1 shared points.
int GetStrokePointNum(const stStrokeSegmentCbe* first, int n);
// The sum of the control-polygon lengths of the stroke's skeletons.
float CalStrokeLengthFromStrokeSgmts(const stStrokeSegmentCbe* first, int available);
// Moves P1 and P2 the share x of the way toward their projections on the chord P0-P3.
void FlattenCubicBezierCurve(stPointCbe* cubic, float x);
// CaoShu: every one of count segments flattened by a / 6.
void PerformCaoShuEffect(stStrokeSegmentCbe* segments, int count, int a);
// Moves each joint of the stroke's n skeletons toward the inner handles on both sides by the
// share x; scratch holds n cubics.
void FlattenStroke(stStrokeSegmentCbe* segments, int n, float x, stPointCbe* scratch);
// BiMai: FlattenStroke by b / 8 with pool scratch (nothing happens without it).
void PerformBiMaiEffect(stStrokeSegmentCbe* segments, int n, int b);
void ReMoveStrokeSegmentFromListByIdx(stStrokeSegmentCbe* segments, int index, int* count);
// Inserts a copy of record before index. Returns 0, or 1 (nothing changed) when the array is full
// or index lies outside [0, *count].
int InsertStrokeSegmentFromListBefore(const stStrokeSegmentCbe* record, stStrokeSegmentCbe* segments,
                                      int index, int* count);
// The link from a's end to b's start, its handles a third of their distance along a's end and
// against b's start direction.
void SmoothConnectTwoBeziers(stPointCbe* out, const stPointCbe* a, const stPointCbe* b);
// Writes the link of a and b as record's skeleton and returns 0 when the link parameter asks for
// one (c + 0.4 > 10); else 1.
int CreateLianMianBezier(stStrokeSegmentCbe* record, const stStrokeSegmentCbe* a,
                         const stStrokeSegmentCbe* b, int c);
// LianMian: the link record of segments a and b inserted before b (length, flags 0, the next free
// stroke number, its kind); *link points to it. Returns 0, or 1 when no link is made.
int PerformLianMianEffect(stStrokeSegmentCbe** link, stStrokeSegmentCbe* segments, int a, int b,
                          int* count, int c);
// Writes trunc(length / step) + 1 points of the skeleton (at least its two ends) and (0xFFFF, 0)
// at pair *position of list, points the segment there and advances *position.
void InterpolatePointsOfSegment(stStrokeSegmentCbe* segment, float step, uint16_t* list, int* position);
// CaoShu on every segment, BiMai on every stroke and LianMian between each stroke and the next,
// the link's points written to list; *count receives the new segment count.
void CSFeatureOnBezierCurves(stStrokeSegmentCbe* segments, int* count, int a, int b, int c, float step,
                             uint16_t* list, int* position);
// QingBi: cuts x = min(a / 10 x 0.25 x the QingBi factor of its points, 1/3) off both ends.
void ShortenFreeStroke(stStrokeSegmentCbe* segment, int a);
// The same cut on the first segment's start and the last segment's end of a stroke of n.
void ShortenStroke(stStrokeSegmentCbe* segments, int a, int index, int n, int count);
// For a above 0 (capped at 10): every lone segment of more than 3 points and every longer stroke.
void QingBiFeatureOnBezierCurves(stStrokeSegmentCbe* segments, int count, int a);
// The slant of the point-list transform on the skeleton points of the stroke's n segments from
// start: about their mean x, the y shift taken from the already moved x.
void SlantToRightOfStroke(stStrokeSegmentCbe* segments, int slant, int start, int n);
void SlantToRightFeatureOnBezierCurves(stStrokeSegmentCbe* segments, int count, int slant);

#endif  // CALLIGRAPHY_ENGINE_SEGMENT_EFFECTS_H
