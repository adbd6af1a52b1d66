// Stroke clean-up offered beside the main preprocessing: removal of the small hooks that a pen
// leaves where it lands and lifts, and an extension point that helps a nearly closed stroke close.
#ifndef CALLIGRAPHY_ENGINE_STROKE_CLEANUP_H
#define CALLIGRAPHY_ENGINE_STROKE_CLEANUP_H

#include <cstdint>

// Copies every stroke (markers between strokes skipped) with its hooks removed (reach 44) and
// closes it with (0xFFFF, 0); *outCount receives the pairs written. Returns 0, or kCbListFull
// when the output would outgrow 65,535 pairs.
uint16_t CbeRemoveHookAtHeadAndTail(const uint16_t* in, unsigned pairCount, uint16_t* out,
                                    uint16_t* outCount);
// Removes the hook at each end of a stroke of n points in place (not for strokes shorter than
// 256 pixels); returns the new point count.
int removeHook(uint16_t* stroke, int n, int reach);
// The corner of a hook among the first h points: the point farthest from their chord; -1 when
// there is no hook (h covers the stroke, h is 2 or less, or the path is under 1.5 chords).
int checkHeadHook(const uint16_t* stroke, int n, int h);
// The same among the last h points.
int checkTailHook(const uint16_t* stroke, int n, int h);
// Points from the start (end) after which the accumulated length first reaches reach; n when it
// never does, 1 for fewer than 2 points.
int getPointNumLongerThanBefore(const uint16_t* stroke, int n, float reach);
int getPointNumLongerThanAfter(const uint16_t* stroke, int n, float reach);
// Sum of the point-to-point distances, each truncated to an integer.
int GetTotalLength(const uint16_t* stroke, int n);
// Moves the points after last down to first; nothing when the indices are out of order or no
// point follows last.
void RemoveElementAt(uint16_t* list, int first, int last, int count);
// Index of the first pair at or after start whose x is 0xFFFF; pairCount when there is none.
unsigned GetNxtPrefixFlagIdx(const uint16_t* list, unsigned start, unsigned pairCount);

// Appends one point after the last of a stroke of valueCount u16 values when the stroke almost
// closes (end within 0.2 size of the start and within a tenth of its path length) and its last
// four distinct points run monotonically: the last point moved 0.15 size on along its turning
// direction. The stroke must have room for two more values. *newValueCount receives the count.
void AddExtraPoints(uint16_t* stroke, int valueCount, int* newValueCount, unsigned short size);
// Scales (x, y) to unit length and returns the length; below 0.0001 it becomes (1, 0) and 0.0001
// is returned.
float NormalizeVector2f(float* x, float* y);
// (x cos - y sin, y cos + x sin).
void RotateVector2f(float* x, float* y, float cosA, float sinA);
// Turn angles between the legs of the control polygon (atan2f with the x component first),
// the legs' lengths and the normalised bisectors of consecutive legs; returns the length of the
// second bisector before normalising.
float GetRotateAngleAndLengthOfBezier(float angles[2], float lengths[3], float bisectors[4],
                                      const short cubic[8]);

#endif  // CALLIGRAPHY_ENGINE_STROKE_CLEANUP_H
