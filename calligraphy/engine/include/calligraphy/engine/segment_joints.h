// Welding the outlines of a chain of touching segments into one closed outline. Each segment's
// outline (head cubics, left side, tail cubics, right side backwards) is emitted in turn; between
// two joined segments both sides are trimmed near the common end and bridged by a joint cubic,
// the left joints on the way out and the right joints, kept on a stack, on the way back.
//
// The per-segment outline list holds one entry per segment, in segment order: its cubics (8 u16
// values each) and (0xFFFF, 0). In an entry of d cubics, cubic h (the head count in bits 12-15 of
// the segment's flags) is the left side and cubic d - 1 the right side backwards.
#ifndef CALLIGRAPHY_ENGINE_SEGMENT_JOINTS_H
#define CALLIGRAPHY_ENGINE_SEGMENT_JOINTS_H

#include <cstddef>
#include <cstdint>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/stroke_segment.h"

// Trims the previous entry (pc cubics) and the current one (d cubics) in place and writes the left
// joint to joint[0] and the right joint to joint[1]. Returns 0.
using CbeJointBuilder = int (*)(stPointCbe* previousEntry, stPointCbe* currentEntry, int pc, int d,
                                const stStrokeSegmentCbe* previous,
                                const stStrokeSegmentCbe* current, stPointCbe* joint,
                                double minGap);

// The smooth joint: the two skeletons' ends near the joint are fitted by one model cubic, which is
// bent onto each gap. Turns of more than 120 degrees, and a pool too short for the fit, take the
// sharp joint.
int CalJointContour_new(stPointCbe* previousEntry, stPointCbe* currentEntry, int pc, int d,
                        const stStrokeSegmentCbe* previous, const stStrokeSegmentCbe* current,
                        stPointCbe* joint, double minGap);
// The sharp joint: each pair of sides is shortened by about (pixel density + 5) / 5 where their
// extensions meet behind one of them (both when the chords turn back by more than 150 degrees)
// and bridged by a cubic whose handles continue the sides; a left gap below minGap is bridged
// straight. Where the two sides' extensions are parallel there is no meeting point, and a side
// is shortened only for a turn back.
int CalJointContour(stPointCbe* previousEntry, stPointCbe* currentEntry, int pc, int d,
                    const stStrokeSegmentCbe* previous, const stStrokeSegmentCbe* current,
                    stPointCbe* joint, double minGap);
// The cut parameters of the joint region: r1 on the previous skeleton, r2 on the current one,
// covering about 40 units of each (half of a control polygon of 80 or less).
void CalJointRegionRatio(float* r1, float* r2, const stPointCbe* previous, const stPointCbe* current);
// r1, r2 and the model cubic fitted to points of the previous skeleton from r1 and of the current
// one up to r2. Returns 0, or 1 when the pool cannot give the points or the fit (model untouched).
int CalJointRegionRatioFromStrokes(float* r1, float* r2, stPointCbe* model,
                                   const stPointCbe* previous, const stPointCbe* current);
// out := model mapped onto the chord from start to end, its handles re-aimed along (ax, ay) at
// the start and (bx, by) at the end, keeping their lengths.
void DeformCubicBezier(stPointCbe* out, const stPointCbe* model, Point2us start, Point2us end,
                       float ax, float ay, float bx, float by);
// 1 when the chords turn back by more than 120 degrees.
int IsSharpCornerBetweenStrokeSegment(const stPointCbe* previous, const stPointCbe* current);
// When the handle lines P0-P1 and P2-P3 cross, both inner points move to the crossing.
void RemoveXShapeBezier(stPointCbe* cubic);

// The walk over count segments. entries: the per-segment outline list, entryValues u16 values
// long (an entry that runs past it counts as empty, as do the later ones). Joints go through
// joint (two cubics) and builder; cubics waiting for a chain's close go on stack (room for
// stackCapacity cubics). A chain is closed before an empty entry and where the stack is full,
// and goes on after it as a new chain. The welded outlines, each closed by (0xFFFF, 0), are written to out,
// which holds outCapacity u16 values; *outUsed receives the values written. Returns 0, or
// kCbListFull when out ran short: out then holds the outlines that fitted whole.
int CbeWeldSegmentOutlines(uint16_t* entries, size_t entryValues,
                           const stStrokeSegmentCbe* segments, int count, CbeJointBuilder builder,
                           double minGap, stPointCbe* joint, stPointCbe* stack, int stackCapacity,
                           uint16_t* out, size_t outCapacity, size_t* outUsed);

#endif  // CALLIGRAPHY_ENGINE_SEGMENT_JOINTS_H
