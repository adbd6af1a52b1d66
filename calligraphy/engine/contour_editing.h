// Editing operations on closed outlines (contours) of the outline-list format: cubics of four
// u16 points closed by (0xFFFF, 0). Points are addressed by index, four to a cubic, so a cubic
// starts at an index divisible by 4. The library exports them for its callers; no path of the
// engine uses them. The splitting steps keep every cubic whole, so the operations built on them
// copy their input.
#ifndef CALLIGRAPHY_ENGINE_CONTOUR_EDITING_H
#define CALLIGRAPHY_ENGINE_CONTOUR_EDITING_H

#include <cstdint>

#include "calligraphy/engine/cb_types.h"

// Point indices of a contour's leftmost, rightmost, topmost and bottommost points (the first one
// on ties).
struct MostIndex {
  int left, right, top, bottom;
};
struct BBox {
  int left, right, top, bottom;
};

// Splits each of the inputPointCount / 4 cubics into N = max(1, (sum of its truncated control-leg
// lengths) / 10) pieces of equal parameter length and writes them one after another to out (room
// for every piece is the caller's); *count receives the number of cubics written.
void ResamplingContour(stPointCbe* out, int* count, const stPointCbe* in, int inputPointCount);
// n - 1 - (the first of the first n - 1 cubics holding their smallest control x); -1 for n < 2.
int GetLeftMostCPIdxInContour(const stPointCbe* cubics, int n);
// 0 with the u16 offset of the first cubic starting at point; 1 when the contour ends first.
int IsInterpolatingPoint(int* offset, Point2us point, const uint16_t* contour);
void GetLRBTMostPointIndex(MostIndex* most, const uint16_t* contour);
// Each index rounded down to the start of its cubic.
void GetLRBTBezierIndex(MostIndex* most);
void GetReasonableMostPointIdx(int* index, const MostIndex* most, const uint16_t* contour);
// 1 for a contour running clockwise on the y-down canvas (counter-clockwise with y up), 2 for the
// other way round.
int GetLoopOrderOfContour(const MostIndex* most, const uint16_t* contour);
// Rotates the contour's points, and flags (one byte a point, may be null), to start at index;
// nothing changes when the pool cannot give the scratch or the index lies outside the contour.
void ReorderContourBeginWithIdx(int index, uint16_t* contour, uint8_t* flags);
// Merges contours a and b that meet at cubic ends into out from the point index *position on
// (advanced past the marker written). Returns 0, or the orientation minus 1 for an orientation
// other than 1 and 2.
int MergeTwoContours(uint16_t* out, int* position, uint16_t* a, uint16_t* b, uint8_t* flagsA,
                     uint8_t* flagsB);
// The merge of two contours of orientation 1: a's cubics, crossing over to b where b has a cubic
// starting at the current cubic's end and back again, until a's end.
int MergeTwoContours_CCW_CCW(uint16_t* out, int* position, uint16_t* a, uint16_t* b, uint8_t* flagsA,
                             uint8_t* flagsB);
// The merges of the other orientation pairs write nothing and return 0.
int MergeTwoContours_CCW_CW(uint16_t* out, int* position, uint16_t* a, uint16_t* b, uint8_t* flagsA,
                            uint8_t* flagsB);
int MergeTwoContours_CW_CCW(uint16_t* out, int* position, uint16_t* a, uint16_t* b, uint8_t* flagsA,
                            uint8_t* flagsB);
int MergeTwoContours_CW_CW(uint16_t* out, int* position, uint16_t* a, uint16_t* b, uint8_t* flagsA,
                           uint8_t* flagsB);
// These three change nothing.
void SplitBezierByLine(stPointCbe* cubic, const Point2us line[2]);
void DeleteBeziers(uint16_t* contour, int index, int count);
void InsertBeziers(uint16_t* contour, int index, const stPointCbe* cubics, int count);
// Scans the contour to its marker; the box is not written.
void CalBoundingBoxOfContour(BBox* box, const uint16_t* contour);
// 1 when the boxes overlap strictly in x and in y.
int IsOverlapOfBoundingBox(const BBox* a, const BBox* b);
// The splits where cubics cross cut lines keep each cubic whole: out receives the cubic(s)
// unchanged and *count their number.
void SplitBezier(const stPointCbe* cubic, const Point2us line[2], stPointCbe* out, int* count);
void SplitBeziersByLineSegment(const stPointCbe* cubics, int n, const Point2us line[2], stPointCbe* out,
                               int* count);
void InterpolateTwoBezierCurves(const stPointCbe* a, const stPointCbe* b, stPointCbe* outA, int* countA,
                                stPointCbe* outB, int* countB);
// Copies the contour's cubics and its marker to out with a 0 flag byte per cubic. Returns 0.
int SplitContourAtInterpolatePoints(uint16_t* out, uint8_t* flags, const uint16_t* contour,
                                    const Point2us* lines, int lineCount);
// The crossing of line a (a0, a1) and line b (b0, b1), found on b with its parameter clamped to
// [0, 1]; for parallel lines the average of the four points.
void CalInterpolatePoint(float* x, float* y, Point2us a0, Point2us a1, Point2us b0, Point2us b1);
// 0 when one piece lies strictly on one side of the other's line; else 1 and the crossing.
int IsInterpolateOfTwoLine(float* x, float* y, Point2us a0, Point2us a1, Point2us b0, Point2us b1);
// Cuts a polyline of n points at the first leg that crosses line: that leg's end moves to the
// crossing. Returns the points kept (n when no leg crosses).
int RemoveTailPartOfLinesByInterpolatedLine(Point2us* points, int n, const Point2us line[2]);
// Cuts a polyline at the last leg that crosses line: that leg's start moves to the crossing and
// the points from there on move to the front. Returns the points kept (n when none crosses).
int RemoveHeadPartOfLinesByInterpolatedLine(Point2us* points, int n, const Point2us line[2]);
// Two crossing cubics drawn one after the other lose their overlap: where the control polygons
// cut each other both become halves of the straight path from a's start to b's kept end.
void RemoveBezierOverlapPart(stPointCbe* a, stPointCbe* b);

#endif  // CALLIGRAPHY_ENGINE_CONTOUR_EDITING_H
