// Cubic Bezier toolkit of the calligraphy engine, curve part: evaluation, lengths, sampling,
// tangents, splitting and trimming of cubics with u16 control points. Functions with a float
// parameter compute in single precision; DivideBezier, the shortening functions, CalBezierLen
// and CalContourPoint in double. Written coordinates follow CbeStoreCoordinate.
#ifndef CALLIGRAPHY_ENGINE_BEZIER_CURVE_H
#define CALLIGRAPHY_ENGINE_BEZIER_CURVE_H

#include <cstdint>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/stroke_segment.h"

// One coordinate at t of a cubic whose control values are a, b, c, d.
float CalBezierCoordinate(float t, float a, float b, float c, float d);
// Lengths of the control polygon's three legs |P1-P0|, |P2-P1|, |P3-P2|.
void calBezierLineLength(float lengths[3], const stPointCbe* cubic);
// Control-polygon length (an upper bound of the arc length).
float calBezierLength(const stPointCbe* cubic);
// Length of the five-chord polyline through B(0), B(0.2), ..., B(1) of an eight-value cubic.
double CalBezierLen(const uint16_t cubic[8]);
// Number of samples CalContourPoint takes at step: the 16-bit truncation of
// CalBezierLen * 20 / step + 0.5; 0 for a step of 0.
uint16_t CbeContourSampleCount(const uint16_t cubic[8], unsigned step);
// Samples n = CbeContourSampleCount points into out (u16 pairs): P0, then B(i/n) rounded half up
// for i = 1..n-1 (P3 itself is not written). Returns 0.
int CalContourPoint(const uint16_t cubic[8], unsigned step, uint16_t* out, uint16_t* count);
// Derivative of the segment's skeleton cubic at each of the four parameters, x then y, truncated
// toward zero. Returns 0.
int CalTangentVector(const stStrokeSegmentCbe* segment, const double t[4], int16_t out[8]);

// De Casteljau split at t in place: type 1 keeps [0, t], type 2 keeps [t, 1], other types leave
// the cubic as it is.
void SplitCubieBezierCurve(float t, stPointCbe* cubic, int type);
// The same split of source written to dest; dest is not written for other types.
void SplitCubieBezierCurve2(stPointCbe* dest, float t, const stPointCbe* source, int type);
// Split in double precision, in place: keepFront != 0 keeps [0, t], else [t, 1].
void DivideBezier(double t, uint16_t cubic[8], int keepFront);
// dest := the part of source from t to 1 (t clamped to [0, 1]). Returns 0.
int ShortenBezierCurveAtFront(const uint16_t source[8], uint16_t dest[8], double t);
// dest := the part of source from 0 to 1 - t (t clamped to [0, 1]). Returns 0.
int ShortenBezierCurveAtBack(const uint16_t source[8], uint16_t dest[8], double t);

// Swaps P0 with P3 and P1 with P2.
void reverseCubicBezier(stPointCbe* cubic);
void CopyBezier(stPointCbe* dest, const stPointCbe* source);
// Copies cubic to out at *position (counted in points) and advances *position by 4.
void AddBezier(uint16_t* out, int* position, const stPointCbe* cubic);
// out := the straight cubic from a's P3 to b's P0 (P0 = P1 = a.P3, P2 = P3 = b.P0).
void JointTwoBeziers(stPointCbe* out, const stPointCbe* a, const stPointCbe* b);

#endif  // CALLIGRAPHY_ENGINE_BEZIER_CURVE_H
