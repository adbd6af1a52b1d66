// The value records of the contour engine (integer and float stroke points, lines, vectors, arcs,
// chains) and the stateless routines that compute with them. Many routines serve only callers
// outside the contour path; they are kept so that the library offers the whole family. Divisions
// by a zero length are left unguarded except where a routine says otherwise.
#ifndef CALLIGRAPHY_CONTOUR_GEOMETRY_H
#define CALLIGRAPHY_CONTOUR_GEOMETRY_H

#include <cmath>
#include <cstdint>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/my_array.h"

// A stroke point with integer coordinates; (-1024, -1024) is the no-point value and a run marker.
struct ssTagPOINT {
  int32_t x;
  int32_t y;
  float width;     // stroke width here in pixels, filled by the width stages
  float pressure;  // filled by the resampler
};
static_assert(sizeof(ssTagPOINT) == 16, "stroke points are 16-byte records");

// A stroke point with float coordinates; width and pressure travel along unchanged.
struct ssTagPOINTf {
  float x;
  float y;
  float width;
  float pressure;
};
static_assert(sizeof(ssTagPOINTf) == 16, "float stroke points are 16-byte records");

constexpr int kNoPointCoord = -1024;

struct stPointf {
  float x;
  float y;
};
struct stVector {
  float x;
  float y;
};
struct stLinef {
  ssTagPOINTf start;
  ssTagPOINTf end;
};
struct stLine {
  ssTagPOINT start;
  ssTagPOINT end;
};
// A polygon; vertex i is joined to vertex (i + 1) modulo count. No routine here fills one, so the
// vertex room is the brush polygon's limit.
struct stPolygon {
  int16_t count;
  ssTagPOINT vertices[32];
};
struct stArc {
  ssTagPOINT center;
  ssTagPOINT start;
  ssTagPOINT end;
  int16_t reserved;   // read by no routine
  int16_t direction;  // 1 for one sense of travel, anything else for the other
};
struct stEllipse_ {
  ssTagPOINT center;
  int16_t a;
  int16_t b;
  float cosAngle;  // rotation of the ellipse's own x axis against the screen x axis
  float sinAngle;
};
struct stEllipseArc {
  ssTagPOINT center;
  ssTagPOINT start;
  ssTagPOINT end;
  int16_t a;
  int16_t b;
  float cosAngle;
  float sinAngle;
  int16_t direction;  // 1 = growing angle in the ellipse's frame
};
struct Point2S_ {
  int16_t x;
  int16_t y;
};
struct Point2Struct {
  float x;
  float y;
};
struct Point2i {
  int32_t x;
  int32_t y;
};
struct Point2f {
  float x;
  float y;
};
struct Line {
  Point2i start;
  Point2i end;
};
// Values written as a coordinate of a Point2i to mark strokes: x == 0xFFFF is a marker, and
// (0xFFFF, 0xFFFF) ends the list.
enum Prefix : int32_t { kPrefixStrokeEnd = 0, kPrefixMarker = 0xFFFF };
struct Rectf {
  float xMin;
  float xMax;
  float yMax;
  float yMin;
};
struct Monotone_Chain {
  int32_t start;
  int32_t end;  // the next chain starts at this same index
  Rectf bounds;
  int32_t increasing;  // 1 when the monotone coordinate grows from start to end
  int32_t xMonotone;   // 1 when monotone in x, 0 when in y
};
struct Line_Intersection_Point {
  int32_t segment1;  // segment k joins points k and k + 1
  int32_t segment2;
};

// Scalars, vectors and angles.
float maxx(float a, float b);
float minn(float a, float b);
float normalizeVec2(float* x, float* y);
float HBLib_normalizeVec2(float* x, float* y);  // a zero vector stays, result 1
float CalNormalizedVector(float* outX, float* outY, ssTagPOINT a, ssTagPOINT b);
float HBLib_CalNormalizedVector(float* outX, float* outY, Point2i a, Point2i b);
void swap2f(float* a, float* b);
void OrthoVec2f(float* outX, float* outY, float x, float y);
Point2f HBLib_OrthoVector2f(Point2f v);
Point2f HBLib_NormalizedVector2f(Point2f v);
float CalLengthVec2f(float x, float y);
float HBLib_CalVector2fLength(Point2f v);
float HBLib_L2(Point2f v);
Point2f HBLib_SubVector2f(Point2f a, Point2f b);
Point2f HBLib_AddVector2f(Point2f a, Point2f b);
Point2f ScaleVector2f(Point2f v, float s);
float HBLib_DotVector2f(Point2f a, Point2f b);
double dotVector(stVector u, stVector v);
double lengthOfVector(stVector v);
double cosOfTwoVectorAngle(stVector u, stVector v);
void RotateVector(float* x, float* y, float cosA, float sinA, int direction);
float HBLib_Flerp(float a, float b, float t);
int ClampInt(int v, int lo, int hi);
int floatToInt(float x);
float HBLib_convertAngleTo0_360(float a);
float HBLib_convertAngleToNegative90_270(float a);
float HBLib_Vec2iOrientation(Point2i v);
float HBLib_LineOrientation(Line l);
float get_rad(ssTagPOINT v);
float get_rad_ellipse(ssTagPOINT p, float a, float b);
float get_rad_ellipse_f(stPointf p, float a, float b);

// Point conversions, distances and equality.
ssTagPOINT subPoint(ssTagPOINT a, ssTagPOINT b);
stPointf POINT_2_POINT_F(ssTagPOINT p);
ssTagPOINT POINT_F_2_POINT(stPointf p);
ssTagPOINTf rtbPOINT_rtbPOINTf(ssTagPOINT p);
ssTagPOINT rtbPOINTf_rtbPOINT(ssTagPOINTf p);  // coordinates truncated toward zero
float get_Distance(ssTagPOINT a, ssTagPOINT b);
// Inline: the border repair measures where every crossing lies along its two segments.
inline float get_Distance(ssTagPOINTf a, ssTagPOINTf b) {
  const float x = a.x - b.x, y = a.y - b.y;
  return static_cast<float>(std::sqrt(double(x) * x + double(y) * y));
}
float get_DistancePoint2s(Point2S_ a, Point2S_ b);
float HBLib_get_Distance(Point2i a, Point2i b);
float HBLib_get_Distance(Point2f a, Point2f b);
// Within 0.001 in x and in y. Inline: the border repair asks it for every point it writes.
inline bool pointsEqual(ssTagPOINTf a, ssTagPOINTf b) {
  return std::fabs(double(a.x) - b.x) < 0.001 && std::fabs(double(a.y) - b.y) < 0.001;
}
bool pointsEqual(ssTagPOINT a, ssTagPOINT b);
// True when the points DIFFER (the name is kept for its callers).
bool IsSamePoint(ssTagPOINTf a, ssTagPOINTf b);
bool IsSamePoint(ssTagPOINT a, ssTagPOINT b);
float get_Alpha(ssTagPOINT p, ssTagPOINT a, ssTagPOINT b);
float HBLib_get_Alpha(Point2i p, Point2i a, Point2i b);
float get_distance_toline(ssTagPOINT p, ssTagPOINT a, ssTagPOINT b);
float get_distance_toline(ssTagPOINTf p, ssTagPOINTf a, ssTagPOINTf b);
float get_distance_toline(ssTagPOINTf p, ssTagPOINTf a, ssTagPOINT b);
float HBLib_get_distance_toline(Point2i p, Point2i a, Point2i b);
float get_directional_distance_toline(ssTagPOINTf p, ssTagPOINTf a, ssTagPOINTf b);
float get_P_L_Distance(stLinef l, ssTagPOINTf p);
float calPointDistanceToLine(float x1, float y1, float x2, float y2, float x3, float y3);
float calAbsolutePointDistanceToLine(float x1, float y1, float x2, float y2, float x3, float y3);
float DirectionalLengthToLine(const ssTagPOINT* p, const ssTagPOINT* a, const ssTagPOINT* b);
float CalSideToLine(float px, float py, float ax, float ay, float bx, float by);
int HBLib_SideOfLine(Point2i p, Line l);
int HBLib_ProjectionOfLine(Point2i p, Line l);
float HBLib_GetTotalLength(const int* pairs, int n);

// Lines, directions, parallelism and intersections.
void stLineInit(stLinef* l, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void SwapLinePoints(stLinef* l);
float CalPrimitiveLineLength(stLinef l);
float CalDirectionOfLine(float* outX, float* outY, const stLinef* l);
int IsLineParallelToVector(stPointf v, const stLinef* l);
bool IsTwoLineParallel(const stLinef* l1, const stLinef* l2);
bool CheckParallel(stLinef l1, stLinef l2);
float AdjustLineParallelism(const stLinef* l1, stLinef* l2);
float get_Intersection_Angle(stLinef l1, stLinef l2);
float GetLineInnerAngle(stLinef l1, stLinef l2);
bool IsPointInLineMiddlePart(const stLine* l, const ssTagPOINT* p);
Point2i HBLib_calIntersectPointXY(Point2i a1, Point2i a2, Point2i b1, Point2i b2);
Point2f HBLib_calIntersectPointXYf(Point2f a1, Point2f a2, Point2f b1, Point2f b2);
Point2f HBLib_CalIntersectPointOfTwoLinef(Point2f a1, Point2f a2, Point2f b1, Point2f b2);
Point2i HBLib_CalIntersectPointOfTwoLine(Point2i a1, Point2i a2, Point2i b1, Point2i b2);
ssTagPOINT CalIntersectPointOfTwoLine(ssTagPOINT a1, ssTagPOINT a2, ssTagPOINT b1, ssTagPOINT b2);
ssTagPOINTf get_Cross_Point(stLinef l1, stLinef l2, int* onFirst, int* onSecond);
ssTagPOINTf get_2Segment_Cross_Point(ssTagPOINTf a1, ssTagPOINTf a2, ssTagPOINTf b1, ssTagPOINTf b2);
ssTagPOINTf get_Self_Cross_Point(const ssTagPOINTf* polyline, int count, int i, int j);
ssTagPOINTf solve_equation(float a, float b, float c, float d);
int IsPointInPolygon(const stPolygon* polygon, ssTagPOINT p);

// Arcs and ellipses.
float CalCircleArcEndPointsTangentVector(stPointf out[2], const stArc* arc);
stPointf TransformEllipsePointF(stPointf p, ssTagPOINT center, float cosA, float sinA, int direction);
float CalEllipseArcEndPointsTangentVector(stPointf out[2], const stEllipseArc* arc);
void CopyEllipseFromEllipseArc(stEllipse_* ellipse, const stEllipseArc* arc);

// Interpolation and zooming.
ssTagPOINT interpolateBetweenTwoPoints(ssTagPOINT a, ssTagPOINT b, float t);
ssTagPOINT interpolateQuadBezier(ssTagPOINT a, ssTagPOINT b, ssTagPOINT c, float t);
ssTagPOINT InterpolateQuadBSpline(ssTagPOINT a, ssTagPOINT b, ssTagPOINT c, float t, int type);
Point2i HBLib_linearInterpolating(Point2i a, Point2i b, float t);
void zoomPoints(ssTagPOINT* points, int n, ssTagPOINT center, double scale);
void zoomPointsf(ssTagPOINTf* points, int n, ssTagPOINTf center, double scale);
void zoomPoints(MyArray<ssTagPOINT>& points, int n, ssTagPOINT center, double scale);
void zoomPointsf(MyArray<ssTagPOINTf>& points, int n, ssTagPOINTf center, double scale);

// Point2i lists: every append writes at index *count and adds what it appended.
void HBLib_memcpy(void* dst, const void* src, int n);
void HBLib_memset(void* dst, int value, int n);
void HBLib_AllocateMem(void** out, int n);
void HBLib_CancatPrefix(Point2i* list, int* count, Prefix x, Prefix y);
void HBLib_CancatPointList(Point2i* list, int* count, const Point2i* src, int n);
void HBLib_CancatPointList(Point2i* list, int* count, Point2i p);
void HBLib_CancatPointListFromUSList(Point2i* list, int* count, const uint16_t* pairs, int n);
void HBLib_CancatUSListFromUSList(uint16_t* list, int* count, const uint16_t* pairs, int n);
void HBLib_CancatUSListFromIntList(uint16_t* list, int* count, const int* pairs, int n);
void HBLib_RetrieveLinesFromPointList(Line* out, int* count, const Point2i* pts, int first, int end);
int HBLib_ListHasNumberAsY(int* index, const Point2i* pts, int first, int count, int value);
int HBLib_ListHasNumberAsX(int* index, const Point2i* pts, int first, int count, int value);
bool IsPrefix(Point2i p);
bool IsPrefixAll(Point2i p);
bool IsPrefixAll(Point2us p);
// Scans from first until x == 0xFFFF; the marker must be present.
int HBLib_GetNxtPrefixFlagIdx(const int* pairs, int unused, int first);
int GetStrokeNumber(const uint8_t* pairs, int n);
// Next stroke start after start: 2 at the list end, 1 past the count, else 0 with *next set.
int HBLib_GetNextStrokePos(int* next, const Point2i* pts, int start, int count);
int HBLib_GetNextStrokePos_US(int* next, const Point2us* pts, int start, int count);

#endif  // CALLIGRAPHY_CONTOUR_GEOMETRY_H
