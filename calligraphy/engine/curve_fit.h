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

#include "calligraphy/engine/cb_types.h"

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

// The smoothing siblings of FitCurveEx. They take the same point list, output list and room, but
// each run of three or more points gets the free fit (P1 and P2 by least squares at chord-length
// parameters, no fixed end tangents), and the points themselves are moved onto the fitted cubics
// at their parameters, in place in points, so a caller keeps a smoothed stroke beside its cubics.
// Moved coordinates follow the write-back rule (a negative value becomes 0) and an x never becomes
// 0xFFFF, so the list keeps its markers.
//
// Fits every stroke as FitCurveEx does, but with the free fit, a split point within 7 points of
// either end of its piece moved to the piece's middle index, and the moved points. The splits are
// recorded as list indices of the input points nearest to them (no stroke end, none twice), in
// ascending order within each stroke: at most splitCapacity into splits, *splitCount the number
// found (more than splitCapacity when some did not fit). A stroke that does not fit the output
// whole is taken back with its splits and its points stay as they were. Results as FitCurveEx.
int SmoothCurveForOneStroke(uint16_t* out, int* position, float e0, uint16_t* points, int pointCount,
                            size_t capacityBytes, int* splits, int splitCapacity, int* splitCount);
constexpr int kSmoothMinSplitDistance = 7;

// One cubic per interval of the first stroke of points between its break indices (ascending,
// counted from the stroke's first point; the stroke's first and last points bound the first and
// last interval, and a break at an end or equal to the one before adds no interval): one point,
// a dot of four copies; two points P, Q, handles of |Q - P| / 3 along the stroke's start and end
// tangents (CalStartTangent, CalEndTangent of the stroke's own points); more, the free fit, and
// the interval's points moved onto it. Writes the cubics, (0xFFFF, 0) and (0xFFFF, 0xFFFF) as
// FitCurveEx does. Returns 0; kCbBadParamIndex for a break outside the stroke or below the one
// before, kCbListFull when the cubics would not fit (both with only the end marker written and no
// point moved). An interval whose parameters the pool cannot hold writes no cubic, as in FitCurveEx.
int SmoothCurveForOneStroke_BetweenItsBreakPoints(uint16_t* out, int* position, uint16_t* points, int pointCount,
                                                  const int* breaks, int breakCount, size_t capacityBytes);

// Moves each of n points onto the cubic at its ratio: its share of the chord length of the run
// it belongs to (0 at P0, 1 at P3), the parameter the fitter gives it. Evaluated in double.
void SmoothPointsByCubicBezierWidthRatio(Point2us* points, int n, const float* ratios, const Point2Struct cubic[4]);
// Moves the inner points of points[first..last] onto the cubic fitted to them, at their parameters
// u (u[0] for first); the end points are the cubic's own.
void SnapPointsToBezier(Point2us* points, int first, int last, const float* u, const Point2Struct cubic[4]);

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
