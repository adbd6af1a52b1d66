// Refinement of the divided segments before the width variation and the outlines: smooth
// junctions into continuation pieces, touch and main-piece marks with the average piece length,
// kinds carried along continuations, and chain locations from the geometry.
#ifndef CALLIGRAPHY_ENGINE_SEGMENT_ANALYSIS_H
#define CALLIGRAPHY_ENGINE_SEGMENT_ANALYSIS_H

#include <cstdint>

#include "calligraphy/engine/stroke_segment.h"

// flags bits set by AnalyzeSegment.
constexpr uint16_t kSegmentTailTouches = 0x2;
constexpr uint16_t kSegmentHeadTouches = 0x4;
constexpr uint16_t kSegmentMain = 0x8;

// 1 when a point of piece lies within T = 4 x ((pixel density + 5) / 10) of (x, y) in both
// coordinates (16 at density 38); 0 for a piece without points.
int IsPointNearSegment(uint16_t x, uint16_t y, const stStrokeSegmentCbe* piece);
// Moves the handles on both sides of every junction into a continuation piece onto one line
// through the junction point (by at most 2 x pixel density). Returns 0.
int SmoothSegment(stStrokeSegmentCbe* segments, int count);
// Sets the head and tail touch bits (an end near one of the five pieces before or after it, by
// IsPointNearSegment) and the main bit, and returns the running
// average piece length (short pieces left out) through averageLength. Returns 0.
int AnalyzeSegment(stStrokeSegmentCbe* segments, int count, double* averageLength);
// Gives continuation pieces the kind and main bit of the piece they continue. Returns 0, or 1
// when count is 0 or less.
int AdjustSegmentType(stStrokeSegmentCbe* segments, int count);
// Sets location from the geometry: pieces are joined where one's P3 equals the next one's P0.
void SetStrokeSgmtLocationFlag(stStrokeSegmentCbe* segments, int count);

#endif  // CALLIGRAPHY_ENGINE_SEGMENT_ANALYSIS_H
