// Evaluation, lengths, sampling, splitting and trimming of u16 cubics.
#include "calligraphy/engine/bezier_curve.h"

#include <cmath>
#include <cstring>

#include "calligraphy/engine/coordinate.h"

namespace {

// One coordinate of the eight-value form at t, in double precision.
double evalDouble(const uint16_t* cubic, int axis, double t) {
  // Coordinates are interleaved as x, y, so axis 0 or 1 plus an even offset picks the same
  // coordinate of each control point.
  const double s = 1.0 - t;
  return s * s * s * cubic[axis] + 3.0 * t * s * s * cubic[2 + axis] +
         3.0 * t * t * s * cubic[4 + axis] + t * t * t * cubic[6 + axis];
}

// De Casteljau in the precision of Real: writes the kept part of in (eight values) to out.
template <typename Real>
void casteljau(const uint16_t* in, Real t, bool keepFront, uint16_t* out) {
  const Real s = Real(1) - t;
  // Results are gathered here first because callers pass the same cubic as in and out.
  uint16_t result[8];
  for (int axis = 0; axis < 2; ++axis) {
    const Real p0 = in[axis], p1 = in[2 + axis], p2 = in[4 + axis], p3 = in[6 + axis];
    const Real q01 = s * p0 + t * p1;
    const Real q12 = s * p1 + t * p2;
    const Real q23 = s * p2 + t * p3;
    const Real r0 = s * q01 + t * q12;
    const Real r1 = s * q12 + t * q23;
    const Real split = s * r0 + t * r1;
    // The front part takes the first value of each level, the back part the last. For 0, 40, 80,
    // 120 at t = 0.5 the levels are 20, 60, 100, then 40, 80, then 60, so the front is 0, 20, 40,
    // 60 and the back 60, 80, 100, 120.
    const Real kept[4] = {keepFront ? p0 : split, keepFront ? q01 : r1, keepFront ? r0 : q23,
                          keepFront ? split : p3};
    for (int k = 0; k < 4; ++k) result[2 * k + axis] = CbeStoreCoordinate(kept[k]);
  }
  std::memcpy(out, result, sizeof result);
}

double clampUnit(double t) { return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t); }

float legLength(const Point2us& a, const Point2us& b) {
  const float dx = static_cast<float>(b.x) - static_cast<float>(a.x);
  const float dy = static_cast<float>(b.y) - static_cast<float>(a.y);
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

float CalBezierCoordinate(float t, float a, float b, float c, float d) {
  const float s = 1.0f - t;
  return s * s * s * a + 3.0f * t * s * s * b + 3.0f * t * t * s * c + t * t * t * d;
}

// Measures the three legs of the control polygon, not the curve itself.
void calBezierLineLength(float lengths[3], const stPointCbe* cubic) {
  for (int k = 0; k < 3; ++k) lengths[k] = legLength(cubic->pt[k], cubic->pt[k + 1]);
}

// The polygon is never shorter than its curve, so this is an upper estimate; CalBezierLen
// approaches the length from below.
float calBezierLength(const stPointCbe* cubic) {
  float legs[3];
  calBezierLineLength(legs, cubic);
  return legs[0] + legs[1] + legs[2];
}

// Adds up five chords between points at equal steps of t, which can cut corners on a strongly bent
// curve.
double CalBezierLen(const uint16_t cubic[8]) {
  double length = 0.0;
  double px = cubic[0], py = cubic[1];
  for (int i = 1; i <= 5; ++i) {
    const double t = i / 5.0;
    const double x = evalDouble(cubic, 0, t);
    const double y = evalDouble(cubic, 1, t);
    length += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
    px = x;
    py = y;
  }
  return length;
}

uint16_t CbeContourSampleCount(const uint16_t cubic[8], unsigned step) {
  // A step of 0 would ask for infinitely many samples; it yields none.
  if (step == 0) return 0;
  // Asks for 20 samples per step of length, rounded to nearest: length 100 with step 40 gives 2000
  // / 40 = 50.
  const double n = CalBezierLen(cubic) * 20.0 / step + 0.5;
  // The length of a u16 cubic is below 2^20, so the integer fits before the 16-bit truncation.
  return static_cast<uint16_t>(static_cast<uint32_t>(n));
}

// Samples at t = i / n, so the end point is left out: n = 4 gives t = 0, 0.25, 0.5 and 0.75. out
// must hold two values for each sample, and CbeContourSampleCount gives that number beforehand.
int CalContourPoint(const uint16_t cubic[8], unsigned step, uint16_t* out, uint16_t* count) {
  const uint16_t n = CbeContourSampleCount(cubic, step);
  if (n > 0) {
    out[0] = cubic[0];
    out[1] = cubic[1];
  }
  for (unsigned i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    out[2 * i] = CbeStoreCoordinate(evalDouble(cubic, 0, t) + 0.5);
    out[2 * i + 1] = CbeStoreCoordinate(evalDouble(cubic, 1, t) + 0.5);
  }
  // A null count is allowed for callers that do not need the number.
  if (count != nullptr) *count = n;
  return 0;
}

// Stores the derivative at four parameters without normalising it. At t = 0 it is 3 (P1 - P0), so
// x values 10 and 20 give 30; if P1 equals P0 the vector there is zero.
int CalTangentVector(const stStrokeSegmentCbe* segment, const double t[4], int16_t out[8]) {
  const Point2us* p = segment->bezier.pt;
  for (int k = 0; k < 4; ++k) {
    const double u = t[k];
    const double a = 3.0 * (1.0 - u) * (1.0 - u), b = 6.0 * u * (1.0 - u), c = 3.0 * u * u;
    const double dx = a * (p[1].x - p[0].x) + b * (p[2].x - p[1].x) + c * (p[3].x - p[2].x);
    const double dy = a * (p[1].y - p[0].y) + b * (p[2].y - p[1].y) + c * (p[3].y - p[2].y);
    // |B'| of a u16 cubic stays below 2^18; the 16-bit store wraps as the target's does.
    out[2 * k] = static_cast<int16_t>(static_cast<int32_t>(dx));
    out[2 * k + 1] = static_cast<int16_t>(static_cast<int32_t>(dy));
  }
  return 0;
}

// Type 1 keeps the part from the start to t, type 2 the part from t to the end; another type
// leaves the cubic unchanged.
void SplitCubieBezierCurve(float t, stPointCbe* cubic, int type) {
  if (type != 1 && type != 2) return;
  // Relies on the four points lying in memory as eight consecutive 16-bit values.
  auto* values = reinterpret_cast<uint16_t*>(cubic->pt);
  casteljau<float>(values, t, type == 1, values);
}

// Like SplitCubieBezierCurve, but source stays intact and dest is not written for an unknown type.
void SplitCubieBezierCurve2(stPointCbe* dest, float t, const stPointCbe* source, int type) {
  if (type != 1 && type != 2) return;
  casteljau<float>(reinterpret_cast<const uint16_t*>(source->pt), t, type == 1,
                   reinterpret_cast<uint16_t*>(dest->pt));
}

// Splits in double precision. t is not clamped, so a value outside 0 to 1 extends the curve beyond
// its ends.
void DivideBezier(double t, uint16_t cubic[8], int keepFront) {
  casteljau<double>(cubic, t, keepFront != 0, cubic);
}

// t is the share removed from the start: 0.25 keeps the curve from 0.25 to 1.
int ShortenBezierCurveAtFront(const uint16_t source[8], uint16_t dest[8], double t) {
  casteljau<double>(source, clampUnit(t), false, dest);
  return 0;
}

// t is the share removed from the end, so 0.25 keeps the curve from 0 to 0.75.
int ShortenBezierCurveAtBack(const uint16_t source[8], uint16_t dest[8], double t) {
  casteljau<double>(source, 1.0 - clampUnit(t), true, dest);
  return 0;
}

void reverseCubicBezier(stPointCbe* cubic) {
  // The first two points are saved because the next two lines overwrite them.
  const Point2us p0 = cubic->pt[0], p1 = cubic->pt[1];
  cubic->pt[0] = cubic->pt[3];
  cubic->pt[1] = cubic->pt[2];
  cubic->pt[2] = p1;
  cubic->pt[3] = p0;
}

void CopyBezier(stPointCbe* dest, const stPointCbe* source) { *dest = *source; }

void AddBezier(uint16_t* out, int* position, const stPointCbe* cubic) {
  // *position counts points, so position 4 starts at value 8. No room is checked; eight values
  // must be free there.
  std::memcpy(out + 2 * *position, cubic->pt, sizeof cubic->pt);
  *position += 4;
}

void JointTwoBeziers(stPointCbe* out, const stPointCbe* a, const stPointCbe* b) {
  // Both ends are copied first, so out may be a or b. With the inner points on the ends the joint
  // is a straight line.
  const Point2us start = a->pt[3], end = b->pt[0];
  out->pt[0] = start;
  out->pt[1] = start;
  out->pt[2] = end;
  out->pt[3] = end;
}
