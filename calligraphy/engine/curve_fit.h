// Curve smoothing: every stroke of a point list becomes a chain of cubics, fitted by recursive
// least squares with fixed end tangents, Newton reparameterisation and splitting at the point
// farthest from the chord. The output is a centre-line list: each stroke's cubics, (0xFFFF, 0)
// after each stroke and (0xFFFF, 0xFFFF) at the end. Fitted coordinates keep the low 16 bits of
// their truncation, so a slightly negative control point wraps rather than clamps.
//
// Work memory: the stroke being fitted is densified into one 131,072-byte pool block (32,768
// points); a stroke whose densified form would be longer is fitted from the points that fit, its
// last point put in the last place. Each level of the fit takes 4 bytes a point for its parameters.
#ifndef CALLIGRAPHY_ENGINE_CURVE_FIT_H
#define CALLIGRAPHY_ENGINE_CURVE_FIT_H

#include <cstddef>
#include <cstdint>

#include "engine/cb_types.h"

struct Point2Struct {
  float x, y;
};

// Rounds of Newton reparameterisation before a piece is split.
extern int MAX_ITERATIONS;

constexpr int kCbDensifiedPoints = 32768;

// Fits each stroke of points (pointCount pairs) with error e0 scaled by its length, into out
// (capacityBytes of room); *position receives the bytes written, end marker included. Returns 0;
// 2 when the pool cannot give the densified buffer (nothing written); kCbListFull when out ran
// short: the list then ends after the strokes that fitted whole.
int FitCurveEx(uint16_t* out, int* position, float e0, const uint16_t* points, int pointCount,
               size_t capacityBytes);

// Moves *end to one past the next (0xFFFF, 0) at or after *start and returns that marker; with
// none, *end = *start and the result is null.
const uint16_t* GetNextStroke(const uint16_t* points, int pointCount, const int* start, int* end);

// Writers at the byte position *position, which each advances: the markers (4 bytes), one cubic
// (16 bytes, each coordinate the low 16 bits of its truncation), and the single cubic of the
// stroke of points s..t-2 (its marker at t - 1): one point four times; P, P, Q, Q; P, Q, Q, R;
// four points themselves; more points nothing.
void Add0xFFFF0000(uint16_t* out, int* position);
void Add0xFFFFFFFF(uint16_t* out, int* position);
void EmitBezierPiece(uint16_t* out, int* position, const Point2Struct control[4]);
void GenerateSingleBezier(uint16_t* out, int* position, const uint16_t* points, int pointCount, int s,
                          int t);
// Length of the polyline through n points.
float CalPolylineLength(const Point2us* points, int n);
// Straight cubics of length 20 written to out (8 values): from p along d, and centred on p across
// d (from p + 10 (dy, -dx) to p - 10 (dy, -dx)).
void CreateLineShapeBezier(uint16_t* out, Point2Struct p, Point2Struct d);
void CreateCrossShapeBezier(uint16_t* out, Point2Struct p, Point2Struct d);

// The error tolerance of a stroke of length L: e0 (0.01 + 0.99 L / 1000), at least 1, up to
// L = 1000; e0 beyond.
float CbeFitTolerance(float e0, float length);
// Unit vector from point 0 toward point min(n, 10), and from point n toward n - min(n, 10).
Point2Struct CalStartTangent(const Point2us* points, int n);
Point2Struct CalEndTangent(const Point2us* points, int n);
// Scales to unit length; a vector shorter than 0.001 is left as it is.
Point2Struct NormalizeTangent(Point2Struct v);
// Scales to the given length; a vector shorter than 0.000001 is left as it is.
Point2Struct ScaleVectorTo(Point2Struct v, float length);

#endif  // CALLIGRAPHY_ENGINE_CURVE_FIT_H
