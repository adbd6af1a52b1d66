// The width-carrying cubic Bezier fitter of the outline stage: a polyline whose points carry a
// width becomes a chain of cubics whose control points carry widths. Each stroke is densified,
// weighed by its curvature, split where its end tangents are nearly parallel, and fitted by
// recursive least squares with Newton reparameterisation and length-dependent error bounds.
//
// Input: 16-bit points in which every stroke ends with the marker (0x7FFF, 0), and one width per
// entry. Output: four control points a segment; the output position counts bytes (16 a segment).
// Segments that would not fit the caller's room are dropped, and a stroke densifies into at most
// 32,768 points (its last point always kept), so no write leaves the caller's or the pool's room.
// Work buffers come from the engine pool; when it refuses them nothing is fitted.
#ifndef CALLIGRAPHY_CONTOUR_WIDTH_CURVE_FITTING_H
#define CALLIGRAPHY_CONTOUR_WIDTH_CURVE_FITTING_H

#include "calligraphy/contour/geometry.h"

constexpr int kFitDensifiedPoints = 32768;

// 1: end tangents from the difference vectors; 2: from local quadratic fits (the default).
extern int g_TangentCalType;
// Non-zero: errors are weighed by 3 x 2^min(|curvature|, 25).
extern int g_enableK;
// Curvature per densified point of the stroke being fitted (pool memory, only during that fit).
extern float* g_Ks;

// Where fitted segments go: points and widths, room for capacity points (whole segments only).
struct FitOutput {
  Point2S_* points;
  float* widths;
  int* position;  // bytes
  int capacity;   // points
};

// Fits in[0..n-1] (x, y and width read; strokes ended by (0x7FFF, 0)) into outPoints/outWidths,
// which have room for outCapacity points. Clears min(n, outCapacity) entries of both and sets the
// position to 0 first. Nothing happens for n <= 0.
void OnCurveFitting(Point2S_* outPoints, float* outWidths, const ssTagPOINT* in, int n, int* position,
                    float errorBound, float* errorSum, int outCapacity);
void OnFitCurve_Width(Point2S_* outPoints, int* position, float* outWidths, float errorBound, const Point2S_* in,
                      int count, const float* widths, float* errorSum, int outCapacity);
// Fits every stroke of the list in turn.
void FitCurveEx_Width(Point2S_* outPoints, int* position, float* outWidths, float errorBound, const Point2S_* in,
                      int count, const float* widths, float* errorSum, int outCapacity);

// The index just after the next marker at or after start (count when there is none).
int GetNextStroke(const Point2S_* in, int count, int start);
// One segment from a short stroke's own points start..end-2 (its marker at end - 1).
void GenerateSingleBezier(const FitOutput& out, const Point2S_* in, const float* widths, int start, int end);

// Stores four control points (truncated toward zero to 16 bits) and their widths.
void StoreBezierWithWidth(const FitOutput& out, const Point2Struct* bezier, const float* widths);
// The Bezier of degree (1..3) with control points V at t.
Point2Struct EvaluateBezier(int degree, const Point2Struct* V, float t);
// Unit tangents at the ends of the densified stroke D[0..Z], both pointing into it.
Point2Struct ComputeLeftTangent(const Point2S_* D, int Z);
Point2Struct ComputeRightTangent(const Point2S_* D, int Z);
// Least-squares cubic for D[first..last] with end tangents t1, t2 and parameters u (one per point);
// widths of the points at the thirds.
void GenerateBezierWithWidth(Point2Struct* bezier, float* bezierWidths, const Point2S_* D, const float* W,
                             int first, int last, const float* u, Point2Struct t1, Point2Struct t2);
// The largest (curvature-weighted) squared distance of an inner point from the curve; *split the
// inner point farthest from the chord (ties to the later point), or the middle without inner points.
float ComputeMaxErrorWithCurvature(const Point2S_* D, int first, int last, const Point2Struct* bezier, const float* u,
                                   int* split);
// Tangents on both sides of D[s] (tL backwards, tR forwards): a cusp keeps both, else one
// direction through the point.
void CalTangentAtBreakPoint(Point2Struct* tL, Point2Struct* tR, const Point2S_* D, int s, int Z);
void CalTangentByBezierFitting(Point2Struct* tL, Point2Struct* tR, const Point2S_* D, int s, int Z);
// Quadratic fit over a window of w points around q (within D[0..Z]): tangents and curvature at q.
// 0 when the stroke is shorter than the window or the window's ends lie within 3 of each other.
int CalTangentByPolynomialFitting(Point2Struct* tL, Point2Struct* tR, float* curvature, const Point2S_* D, int q,
                                  int Z, int w);
// Fits D[first..last] with tangents t1, t2, splitting and recursing until within bound e (S is the
// stroke's length sum, Z its last index).
void FitCubicWithWidth(const FitOutput& out, const Point2S_* D, const float* W, int first, int last, Point2Struct t1,
                       Point2Struct t2, float e, int S, int Z, float* errorSum);
// A cubic through n points with fixed ends, no tangents given; returns the parameter of point index.
float FitBezierWithNoTangent(float* parameter, Point2Struct* bezier, const Point2S_* points, int n, int index);
Point2Struct GetTangentOnCubicBezier(const Point2Struct* bezier, float t);
// Least squares for the 2-column system A x = b of n rows (A row-major n x 2); 0 when singular.
int Solve_A22x_B2(const float* A, const float* b, int n, float* x);

// Vector helpers.
Point2Struct Add2f(Point2Struct a, Point2Struct b);
Point2Struct Sub2f(Point2Struct a, Point2Struct b);
Point2Struct Negate2f(Point2Struct v);
float Dot2f(Point2Struct a, Point2Struct b);
float Modu2(Point2Struct v);  // squared length
float Modu(Point2Struct v);
Point2Struct Normalize2f(Point2Struct v);             // unchanged when shorter than 0.001
Point2Struct ReScale2f(Point2Struct v, float length);  // unchanged when shorter than 0.000001
Point2Struct Sub2us(Point2S_ a, Point2S_ b);
Point2Struct TransformVec2f(Point2Struct v, const float* m);  // 2 x 2, row order

// Routines of the family kept for other callers.
Point2Struct fitCurveLine(const Point2Struct* points, int n);
// Cosine and sine of slope k, with the signs of chord's x and y.
void GetRotateAngle(float k, Point2Struct chord, float* cosA, float* sinA);
Point2Struct Rotate2f(Point2Struct v, float cosA, float sinA);
// y = a x^2 + b x + c by least squares; 0 when singular.
int fitCurveQuad(const Point2Struct* points, int n, float* a, float* b, float* c);
int Solve_A33x_B3(const float* A, const float* b, int n, float* x);
Point2Struct CalQuadTangent(float a, float b, float x);
// Quadratic Bezier with fixed ends and the least-squares middle point; t is normalised in place
// by its last value.
void FittingQuadBezier(Point2Struct* bezier, const Point2Struct* points, float* t, int n);
void CreateLineShapeBezier(Point2Struct* bezier, Point2Struct start, Point2Struct direction, float length);
void CreateCrossShapeBezier(Point2Struct* bezier, Point2Struct start, Point2Struct direction, float length);
// Appends p clamped to [0, 0x3FFF] in both coordinates.
void AddPoint(Point2S_* list, int* count, Point2Struct p);
void Add0x7FFF0000(Point2S_* list, int* count);
void Add0x7FFF7FFF(Point2S_* list, int* count);
void SwapXY(Point2S_* p);

#endif  // CALLIGRAPHY_CONTOUR_WIDTH_CURVE_FITTING_H
