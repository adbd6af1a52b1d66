// The width-carrying Bezier fitter: densification, curvature, tangent estimators, the recursive
// least-squares fit and the small routines of its family.
#include "width_curve_fitting.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "drawing_hooks.h"
#include "calligraphy/engine/bernstein.h"
#include "calligraphy/engine/mem_pool.h"
#include "calligraphy/engine/scratch_heap.h"

// Turns width-carrying polylines into chains of cubic Bezier segments. OnCurveFitting copies
// points and widths apart, and FitCurveEx_Width then takes one stroke at a time: it resamples it
// into D and W, fills g_Ks with curvature, picks end tangents and calls the recursive
// FitCubicWithWidth, while short strokes go straight to GenerateSingleBezier. Segments leave
// through StoreBezierWithWidth, which advances the caller's byte position, so the order of calls
// is the order of the output. g_Ks is global and indexed like D, so only one fit may run at a
// time. The last routines are standalone helpers that the fitter does not call.
int g_TangentCalType = 2;
int g_enableK = 0;
float* g_Ks = nullptr;

namespace {

constexpr int kNewtonRounds = 4;
constexpr float kNewtonStep = 0.1f;
// Room for 65536 four-byte floats, twice kFitDensifiedPoints, so W can be indexed in step with D.
constexpr int kDensifiedWidthBytes = 262144;
constexpr int kMinSplitPiece = 6;     // densified points on each side of a split
constexpr int kPreferredSplitPiece = 11;
constexpr int kBezierTangentSpan = 16;
constexpr float kLongStroke = 1000.0f;

// A real point at exactly (32767, 0) cannot be told from the end of a stroke.
bool isFitMarker(Point2S_ p) { return p.x == 0x7FFF && p.y == 0; }

Point2Struct asVector(Point2S_ p) { return {float(p.x), float(p.y)}; }

// Truncation toward zero, keeping the low 16 bits; values beyond the int range (and NaN) clamp
// first so that the conversion itself is defined.
int16_t toShort(float v) {
  int32_t t;
  if (!(v == v)) t = 0;
  else if (v >= 2147483520.0f) t = INT32_MAX;
  else if (v <= -2147483520.0f) t = INT32_MIN;
  else t = int32_t(v);
  // Values outside the 16-bit range wrap instead of saturating: 40000.7 truncates to 40000 and is
  // stored as -25536.
  return int16_t(uint16_t(uint32_t(t) & 0xFFFFu));
}

Point2Struct scaled(Point2Struct v, float s) { return {v.x * s, v.y * s}; }

// The tangents at a split point, by the estimator the tangent type selects.
void splitTangents(Point2Struct* tL, Point2Struct* tR, const Point2S_* D, int s, int Z) {
  float curvature;
  // The polynomial estimator returns exactly opposite tangents, so a split it handles is smooth. A
  // cusp with two separate directions can only come from CalTangentAtBreakPoint, reached with
  // another tangent type or when the 7-point fit returns 0.
  if (g_TangentCalType == 2 && CalTangentByPolynomialFitting(tL, tR, &curvature, D, s, Z, 7) == 1) return;
  CalTangentAtBreakPoint(tL, tR, D, s, Z);
}

// Cusp test and common direction shared by the break-point estimators.
void combineSides(Point2Struct* tL, Point2Struct* tR, Point2Struct left, Point2Struct right, bool bothWindows, int Z,
                  bool fallBack) {
  // Both vectors point away from the split point, so for unit vectors a dot product above 0.5
  // means less than 60 degrees between them: the stroke doubles back, and each side keeps its own
  // tangent.
  if (bothWindows && Dot2f(left, right) > 0.5f && Z > 2) {
    *tL = left;
    *tR = right;
    return;
  }
  // Subtracting two roughly opposite directions averages them into one line through the point. On
  // a straight run left = (-1, 0) and right = (1, 0) give (-2, 0), hence tL = (-1, 0) and tR = (1,
  // 0).
  const Point2Struct difference = Sub2f(left, right);
  Point2Struct dv = Normalize2f(difference);
  // When the sides cancel out there is no direction to normalise, and callers that ask for it get
  // a fixed horizontal one instead of a near-zero vector.
  if (fallBack && Modu(difference) < 0.001f) dv = {-1.0f, 0.0f};
  *tL = dv;
  *tR = Negate2f(dv);
}

// Uses four stroke points directly as control points, the fallback when no fit is made or
// accepted. The curve passes through a and d but is in general only drawn towards b and c.
void storeFour(const FitOutput& out, const Point2S_* D, const float* W, int a, int b, int c, int d) {
  const Point2Struct bezier[4] = {asVector(D[a]), asVector(D[b]), asVector(D[c]), asVector(D[d])};
  const float widths[4] = {W[a], W[b], W[c], W[d]};
  StoreBezierWithWidth(out, bezier, widths);
}

}  // namespace

Point2Struct Add2f(Point2Struct a, Point2Struct b) { return {a.x + b.x, a.y + b.y}; }
Point2Struct Sub2f(Point2Struct a, Point2Struct b) { return {a.x - b.x, a.y - b.y}; }
Point2Struct Negate2f(Point2Struct v) { return {-v.x, -v.y}; }
float Dot2f(Point2Struct a, Point2Struct b) { return a.x * b.x + a.y * b.y; }
float Modu2(Point2Struct v) { return v.x * v.x + v.y * v.y; }
float Modu(Point2Struct v) { return std::sqrt(Modu2(v)); }
// The length test avoids dividing by zero, but it means the result is not always a unit vector: a
// zero vector stays zero, and callers have to cope with that.
Point2Struct Normalize2f(Point2Struct v) {
  const float l = Modu(v);
  if (l < 0.001f) return v;
  return {v.x / l, v.y / l};
}
// Only the direction of v counts, whatever its length, and a negative length turns it round.
// GenerateBezierWithWidth depends on this when a solved handle length is negative.
Point2Struct ReScale2f(Point2Struct v, float length) {
  const float l = Modu(v);
  if (l < 0.000001f) return v;
  return scaled(v, length / l);
}
Point2Struct Sub2us(Point2S_ a, Point2S_ b) { return {float(a.x) - float(b.x), float(a.y) - float(b.y)}; }
Point2Struct TransformVec2f(Point2Struct v, const float* m) { return {m[0] * v.x + m[1] * v.y, m[2] * v.x + m[3] * v.y}; }

// errorSum is not reset here or further down, only added to and scaled, so the caller must give it
// a starting value.
void OnCurveFitting(Point2S_* outPoints, float* outWidths, const ssTagPOINT* in, int n, int* position,
                    float errorBound, float* errorSum, int outCapacity) {
  if (n <= 0) return;
  const int cleared = n < outCapacity ? n : outCapacity;
  for (int i = 0; i < cleared; ++i) {
    outPoints[i] = {0, 0};
    outWidths[i] = 0.0f;
  }
  *position = 0;
  std::vector<Point2S_> points(static_cast<size_t>(n));
  std::vector<float> widths(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Keeps the low 16 bits of each coordinate, so 40000 becomes -25536 and 65536 becomes 0. The
    // stroke marker (0x7FFF, 0) passes through unchanged.
    points[i] = {int16_t(uint16_t(uint32_t(in[i].x) & 0xFFFFu)), int16_t(uint16_t(uint32_t(in[i].y) & 0xFFFFu))};
    widths[i] = in[i].width;
  }
  OnFitCurve_Width(outPoints, position, outWidths, errorBound, points.data(), n, widths.data(), errorSum,
                   outCapacity);
}

void OnFitCurve_Width(Point2S_* outPoints, int* position, float* outWidths, float errorBound, const Point2S_* in,
                      int count, const float* widths, float* errorSum, int outCapacity) {
  FitCurveEx_Width(outPoints, position, outWidths, errorBound, in, count, widths, errorSum, outCapacity);
}

int GetNextStroke(const Point2S_* in, int count, int start) {
  // The marker belongs to the stroke it ends, so the result is the start of the next stroke.
  // Without a marker the result is count, and the caller must look at the entry before it to tell
  // the two cases apart.
  for (int i = start; i < count; ++i)
    if (isFitMarker(in[i])) return i + 1;
  return count;
}

void GenerateSingleBezier(const FitOutput& out, const Point2S_* in, const float* widths, int start, int end) {
  // The span counts the marker slot, so a stroke of m points arrives as d = m + 1, and d = 2 is a
  // single point repeated four times.
  const int d = end - start;
  if (d < 2) return;
  int idx[4];
  switch (d) {
    case 2: idx[0] = idx[1] = idx[2] = idx[3] = start; break;
    case 3: idx[0] = idx[1] = start; idx[2] = idx[3] = start + 1; break;
    case 4: idx[0] = start; idx[1] = idx[2] = start + 1; idx[3] = start + 2; break;
    case 5: idx[0] = start; idx[1] = start + 1; idx[2] = start + 2; idx[3] = start + 3; break;
    default: {
      // The inner control points sit about a quarter in from each end. With 9 points from index 0,
      // d = 10 and q = 2, which picks 0, 2, 6 and 8.
      const int q = (d - 2) / 4;
      idx[0] = start;
      idx[1] = start + q;
      idx[2] = start + 3 * q;
      idx[3] = end - 2;
    }
  }
  storeFour(out, in, widths, idx[0], idx[1], idx[2], idx[3]);
}

void StoreBezierWithWidth(const FitOutput& out, const Point2Struct* bezier, const float* widths) {
  // The position counts bytes and a point is two 16-bit values, so dividing by 4 gives the point
  // index, which serves the widths as well. Four points advance it by 16.
  const int at = *out.position / 4;
  if (at + 4 > out.capacity) return;  // no room left: the segment is dropped
  for (int i = 0; i < 4; ++i) {
    out.points[at + i] = {toShort(bezier[i].x), toShort(bezier[i].y)};
    out.widths[at + i] = widths[i];
  }
  *out.position += 16;
}

// De Casteljau's scheme: each round blends neighbouring points until one is left. It works on a
// copy, so V stays intact, and the copy's four slots limit degree to 3. The Newton step also uses
// degrees 2 and 1 for the derivatives.
Point2Struct EvaluateBezier(int degree, const Point2Struct* V, float t) {
  Point2Struct v[4];
  for (int i = 0; i <= degree; ++i) v[i] = V[i];
  for (int r = 1; r <= degree; ++r)
    for (int i = 0; i <= degree - r; ++i)
      v[i] = {(1.0f - t) * v[i].x + t * v[i + 1].x, (1.0f - t) * v[i].y + t * v[i + 1].y};
  return v[0];
}

Point2Struct ComputeLeftTangent(const Point2S_* D, int Z) {
  if (Z < 1) return {0.0f, 0.0f};
  // Looking up to five points ahead evens out the pixel steps of the integer coordinates.
  const int m = Z < 5 ? Z : 5;
  Point2Struct t = Sub2us(D[m], D[0]);
  // The coordinates are integers, so this is true only when the two points coincide, as on a small
  // loop. The direct neighbour is used then.
  if (std::fabs(t.x) <= 0.0003f && std::fabs(t.y) <= 0.0003f) t = Sub2us(D[1], D[0]);
  return Normalize2f(t);
}

Point2Struct ComputeRightTangent(const Point2S_* D, int Z) {
  if (Z < 1) return {0.0f, 0.0f};
  const int m = Z < 5 ? Z : 5;
  // Subtracting the end point from an earlier one makes the tangent point back into the stroke,
  // which is the sense the fit expects for t2.
  Point2Struct t = Sub2us(D[Z - m], D[Z]);
  if (std::fabs(t.x) <= 0.0003f && std::fabs(t.y) <= 0.0003f) t = Sub2us(D[Z - 1], D[Z]);
  return Normalize2f(t);
}

// The end points are fixed, so the only unknowns are the two handle lengths alphaL and alphaR
// along t1 and t2. The loop builds the 2 x 2 normal equations for them and Cramer's rule solves
// them.
void GenerateBezierWithWidth(Point2Struct* bezier, float* bezierWidths, const Point2S_* D, const float* W,
                             int first, int last, const float* u, Point2Struct t1, Point2Struct t2) {
  const Point2Struct p0 = asVector(D[first]), p3 = asVector(D[last]);
  float c00 = 0.0f, c01 = 0.0f, c11 = 0.0f, x0 = 0.0f, x1 = 0.0f;
  for (int i = first; i <= last; ++i) {
    const float t = u[i - first];
    const Point2Struct a1 = ReScale2f(t1, B1(t)), a2 = ReScale2f(t2, B2(t));
    c00 += Dot2f(a1, a1);
    c01 += Dot2f(a1, a2);
    c11 += Dot2f(a2, a2);
    // What is left of the data point once the share of the fixed ends is taken out; the two
    // handles have to explain this remainder.
    const Point2Struct r = Sub2f(asVector(D[i]), Add2f(scaled(p0, B0(t) + B1(t)), scaled(p3, B2(t) + B3(t))));
    x0 += Dot2f(a1, r);
    x1 += Dot2f(a2, r);
  }
  float det = c00 * c11 - c01 * c01;
  if (det == 0.0f) det = c00 * c11 * 1e-11f;
  // Caps the inverse at 10000, the value 1 / det reaches at 0.0001, so a nearly singular system
  // cannot blow the handles up without limit.
  const float inverse = det < 0.0001f ? 10000.0f : 1.0f / det;
  float alphaL = inverse * (x0 * c11 - x1 * c01);
  float alphaR = inverse * (c00 * x1 - c01 * x0);
  // Covers a missing tangent too: with t1 = (0, 0), c00, c01 and x0 are all 0, so alphaL is 0 and
  // both handles get a third of the chord length.
  if (std::fabs(alphaL) < 0.000001f || std::fabs(alphaR) < 0.000001f) alphaL = alphaR = Modu(Sub2f(p3, p0)) / 3.0f;
  bezier[0] = p0;
  bezier[1] = Add2f(p0, ReScale2f(t1, alphaL));
  bezier[2] = Add2f(p3, ReScale2f(t2, alphaR));
  bezier[3] = p3;
  // Widths are not fitted but read at the points a third and two thirds along by index: a span of
  // 10 reads offsets 0, 3, 6 and 10.
  const int third = (last - first) / 3, twoThirds = 2 * (last - first) / 3;
  bezierWidths[0] = W[first];
  bezierWidths[1] = W[first + third];
  bezierWidths[2] = W[first + twoThirds];
  bezierWidths[3] = W[last];
}

float ComputeMaxErrorWithCurvature(const Point2S_* D, int first, int last, const Point2Struct* bezier, const float* u,
                                   int* split) {
  float maxError = 0.0f;
  // Starts below any possible distance, so the first inner point always replaces the middle as the
  // split.
  float farthest = -1.0f;
  *split = (first + last) / 2;
  const Point2Struct chord = Sub2us(D[last], D[first]);
  for (int i = first + 1; i <= last - 1; ++i) {
    const Point2Struct q = EvaluateBezier(3, bezier, u[i - first]);
    // A squared distance, so the bounds it is compared with are in squared pixels too: 20 allows
    // about 4.5 pixels.
    float error = Modu2(Sub2f(q, asVector(D[i])));
    if (g_enableK != 0) {
      // g_Ks is indexed by position in the whole stroke, so first and last must be indices into
      // the same D it was filled from, not offsets into a piece.
      const float k = g_Ks != nullptr ? std::fabs(g_Ks[i]) : 0.0f;
      error *= 3.0f * std::pow(2.0f, k < 25.0f ? k : 25.0f);
    }
    if (error > maxError) maxError = error;
    const Point2Struct v = Sub2us(D[i], D[first]);
    // The cross product with the chord is proportional to the distance from it, which is enough
    // for comparing. If the piece ends where it began, the product is 0 throughout and the tie
    // rule picks last - 1, which FitCubicWithWidth then moves to the middle.
    const float away = std::fabs(v.x * chord.y - v.y * chord.x);
    if (away >= farthest) {
      farthest = away;
      *split = i;
    }
  }
  return maxError;
}

void CalTangentAtBreakPoint(Point2Struct* tL, Point2Struct* tR, const Point2S_* D, int s, int Z) {
  // The Bezier estimator reads 16 points on each side of s without checking, so this test is what
  // keeps it inside D[0..Z].
  if (s >= 17 && Z - s >= 17) {
    CalTangentByBezierFitting(tL, tR, D, s, Z);
    return;
  }
  const int leftFirst = s < 3 ? 0 : s - 3;
  const int rightLast = s + 3 < Z ? s + 3 : Z;
  const Point2Struct left = Normalize2f(Sub2us(D[leftFirst], D[s]));
  const Point2Struct right = Normalize2f(Sub2us(D[rightLast], D[s]));
  // At either end of the stroke one window is empty and its vector is zero, so the cusp test is
  // switched off there.
  combineSides(tL, tR, left, right, leftFirst < s && rightLast > s, Z, true);
}

void CalTangentByBezierFitting(Point2Struct* tL, Point2Struct* tR, const Point2S_* D, int s, int Z) {
  Point2Struct bezier[4];
  float t;
  // Fits the 17 points that end at D[s] and takes the tangent at the last of them. It runs
  // forwards along the stroke and is negated so that left points away from the split.
  FitBezierWithNoTangent(&t, bezier, D + s - kBezierTangentSpan, kBezierTangentSpan + 1, kBezierTangentSpan);
  const Point2Struct left = Normalize2f(Negate2f(GetTangentOnCubicBezier(bezier, t)));
  FitBezierWithNoTangent(&t, bezier, D + s, kBezierTangentSpan + 1, 0);
  const Point2Struct right = Normalize2f(GetTangentOnCubicBezier(bezier, t));
  combineSides(tL, tR, left, right, true, Z, false);
}

int CalTangentByPolynomialFitting(Point2Struct* tL, Point2Struct* tR, float* curvature, const Point2S_* D, int q,
                                  int Z, int w) {
  // The window needs w points, so Z must be at least w - 1. The window placement below relies on
  // this to stay within D[0..Z].
  if (Z - w + 1 < 0) return 0;
  // Centres the window on q and slides it inwards near the ends. With w = 7 and Z = 20, q = 1 uses
  // points 0 to 6, q = 10 uses 7 to 13 and q = 19 uses 14 to 20.
  const int half = w / 2;
  int a;
  if (q < half) a = 0;
  else if (Z - q >= half) a = q - half;
  else a = Z - w + 1;
  const int b = a + w - 1;
  const int dx = D[b].x - D[a].x, dy = D[b].y - D[a].y;
  if (std::abs(dx) <= 3 && std::abs(dy) <= 3) return 0;
  const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
  // Turns the window so that its chord lies along x. The height can then be fitted as a quadratic
  // in x even where the stroke runs vertically.
  const double c = dx / length, s = dy / length;
  double S[5] = {0, 0, 0, 0, 0}, T[3] = {0, 0, 0};
  for (int i = a; i <= b; ++i) {
    const double px = D[i].x - D[a].x, py = D[i].y - D[a].y;
    const double x = px * c + py * s, y = -px * s + py * c;
    double power = 1.0;
    for (int k = 0; k < 5; ++k) {
      S[k] += power;
      if (k < 3) T[k] += power * y;
      power *= x;
    }
  }
  // Normal equations [[S0 S1 S2] [S1 S2 S3] [S2 S3 S4]] a = T, inverted by cofactors.
  const double m00 = S[0], m01 = S[1], m02 = S[2], m11 = S[2], m12 = S[3], m22 = S[4];
  const double c00 = m11 * m22 - m12 * m12, c01 = m02 * m12 - m01 * m22, c02 = m01 * m12 - m02 * m11;
  const double c11 = m00 * m22 - m02 * m02, c12 = m01 * m02 - m00 * m12, c22 = m00 * m11 - m01 * m01;
  const double det = m00 * c00 + m01 * c01 + m02 * c02;
  if (det == 0.0) return 0;
  // The constant term of the quadratic is never needed: slope and curvature depend only on a1 and
  // a2.
  const double a1 = (c01 * T[0] + c11 * T[1] + c12 * T[2]) / det;
  const double a2 = (c02 * T[0] + c12 * T[1] + c22 * T[2]) / det;
  const double qx = (D[q].x - D[a].x) * c + (D[q].y - D[a].y) * s;
  // Slope of the fitted quadratic at q itself, which need not be in the middle of the window. The
  // curvature below is |y''| / (1 + y'^2)^1.5.
  const double g = a1 + 2.0 * a2 * qx;
  *curvature = float(std::fabs(2.0 * a2) / std::pow(1.0 + g * g, 1.5));
  const double l = std::sqrt(1.0 + g * g);
  // (1, g) normalised in the turned frame, then rotated back. It heads from the window's start to
  // its end, which makes tR the forward tangent.
  const double tx = 1.0 / l, ty = g / l;
  *tR = {float(c * tx - s * ty), float(s * tx + c * ty)};
  *tL = Negate2f(*tR);
  return 1;
}

void FitCubicWithWidth(const FitOutput& out, const Point2S_* D, const float* W, int first, int last, Point2Struct t1,
                       Point2Struct t2, float e, int S, int Z, float* errorSum) {
  const int k = last - first + 1;
  if (k == 1) {
    storeFour(out, D, W, first, first, first, first);
    return;
  }
  // Two points leave nothing to fit: the handles are a third of the distance long and the widths
  // run linearly, so end widths 3 and 6 give 3, 4, 5, 6.
  if (k == 2) {
    const Point2Struct p0 = asVector(D[first]), p3 = asVector(D[last]);
    const float d = Modu(Sub2f(p3, p0));
    const Point2Struct bezier[4] = {p0, Add2f(p0, ReScale2f(t1, d / 3.0f)), Add2f(p3, ReScale2f(t2, d / 3.0f)), p3};
    const float w0 = W[first], w3 = W[last];
    const float widths[4] = {w0, (2.0f * w0 + w3) / 3.0f, (w0 + 2.0f * w3) / 3.0f, w3};
    StoreBezierWithWidth(out, bezier, widths);
    return;
  }
  // Both buffers stay allocated while the recursive calls below run, so scratch use grows with the
  // depth of the splitting.
  ScratchVector<float> parameters, movedParameters;
  try {
    parameters.resize(size_t(k));
    movedParameters.resize(size_t(k));
  } catch (const std::bad_alloc&) {
    // Without scratch memory the piece is still covered by four of its own points, so the chain
    // has no gap here.
    storeFour(out, D, W, first, first + (last - first) / 3, first + 2 * (last - first) / 3, last);
    return;
  }
  float* u = parameters.data();
  float* moved = movedParameters.data();
  u[0] = 0.0f;
  // Parameters start as the distance travelled along the points, scaled to 0..1 below.
  for (int i = first + 1; i <= last; ++i) u[i - first] = u[i - first - 1] + Modu(Sub2us(D[i], D[i - 1]));
  const float length = u[k - 1];
  for (int i = 0; i < k && length > 0.0f; ++i) u[i] /= length;
  // On strokes longer than 1000 the bound shrinks with the piece's share of the length, but not
  // below 20. With e = 100 and S = 2000, a piece of 500 gets 25 and one of 200 gets 20 instead of
  // 10.
  const float bound = float(S) <= kLongStroke ? e : std::fmax(20.0f, e * length / float(S));

  Point2Struct bezier[4];
  float widths[4];
  int split = 0;
  GenerateBezierWithWidth(bezier, widths, D, W, first, last, u, t1, t2);
  float error = ComputeMaxErrorWithCurvature(D, first, last, bezier, u, &split);
  bool accepted = error < bound;
  for (int round = 0; round < kNewtonRounds && !accepted; ++round) {
    Point2Struct d1[3], d2[2];
    // Control points of the first and second derivative curves, needed by the Newton step.
    for (int j = 0; j < 3; ++j) d1[j] = scaled(Sub2f(bezier[j + 1], bezier[j]), 3.0f);
    for (int j = 0; j < 2; ++j) d2[j] = scaled(Sub2f(d1[j + 1], d1[j]), 2.0f);
    for (int i = 0; i < k; ++i) {
      const float t = u[i];
      const Point2Struct diff = Sub2f(EvaluateBezier(3, bezier, t), asVector(D[first + i]));
      const Point2Struct q1 = EvaluateBezier(2, d1, t), q2 = EvaluateBezier(1, d2, t);
      // One Newton step towards the parameter where the curve is nearest to the point, that is
      // where diff is perpendicular to the first derivative q1.
      const float denominator = Dot2f(q1, q1) + Dot2f(diff, q2);
      float delta = denominator != 0.0f ? -Dot2f(diff, q1) / denominator : 0.0f;
      // Limits each move to 0.1 and the result to 0..1, so that a poor estimate cannot throw a
      // parameter far off. The two end points have diff = 0 and stay at 0 and 1.
      delta = std::fmin(kNewtonStep, std::fmax(-kNewtonStep, delta));
      moved[i] = std::fmin(1.0f, std::fmax(0.0f, t + delta));
    }
    for (int i = 0; i < k; ++i) u[i] = moved[i];
    GenerateBezierWithWidth(bezier, widths, D, W, first, last, u, t1, t2);
    error = ComputeMaxErrorWithCurvature(D, first, last, bezier, u, &split);
    accepted = error < bound;
  }
  // Only accepted fits add to errorSum; pieces stored through storeFour leave it as it was.
  if (accepted) {
    DrawBezierCurve(4, bezier);
    StoreBezierWithWidth(out, bezier, widths);
    *errorSum += error;
    return;
  }
  int s = split;
  // A split closer than 11 points to either end is replaced by the middle: with first = 0, last =
  // 40 and split = 5, s becomes 20.
  if (s - first < kPreferredSplitPiece || last - s < kPreferredSplitPiece) s = (first + last) / 2;
  // If even the middle leaves fewer than 6 steps on a side, the recursion ends with the piece's
  // own points: 0 to 10 gives s = 5 and stores 0, 3, 6 and 10. Since each half is at least 6 steps
  // shorter than the whole, the recursion must end.
  if (s - first < kMinSplitPiece || last - s < kMinSplitPiece) {
    storeFour(out, D, W, first, first + (last - first) / 3, first + 2 * (last - first) / 3, last);
    return;
  }
  Point2Struct tL, tR;
  splitTangents(&tL, &tR, D, s, Z);
  // The halves share D[s], so the segments join there, and the left half must go first because
  // output is appended in stroke order.
  FitCubicWithWidth(out, D, W, first, s, t1, tL, e, S, Z, errorSum);
  FitCubicWithWidth(out, D, W, s, last, tR, t2, e, S, Z, errorSum);
}

void FitCurveEx_Width(Point2S_* outPoints, int* position, float* outWidths, float errorBound, const Point2S_* in,
                      int count, const float* widths, float* errorSum, int outCapacity) {
  void* pointRoom = nullptr;
  void* widthRoom = nullptr;
  int taken = cb_malloc_new(&pointRoom, sizeof(Point2S_) * kFitDensifiedPoints);
  if (pointRoom != nullptr) taken += cb_malloc_new(&widthRoom, kDensifiedWidthBytes);
  // Reached if either request failed, since the second is skipped after the first. Nothing has
  // been written to the output yet.
  if (widthRoom == nullptr) {
    cb_free(unsigned(taken));
    return;
  }
  Point2S_* D = static_cast<Point2S_*>(pointRoom);
  float* W = static_cast<float*>(widthRoom);
  const FitOutput out{outPoints, outWidths, position, outCapacity};

  for (int start = 0; start < count;) {
    const int next = GetNextStroke(in, count, start);
    // Drops the marker from the stroke. A last stroke without a marker runs to count, and two
    // markers in a row give n = 0 and are skipped.
    const int realEnd = next > start && isFitMarker(in[next - 1]) ? next - 1 : next;
    const int n = realEnd - start;
    if (n <= 0) {
      start = next;
      continue;
    }
    // Densify: a sample every 2 px of each edge, kept when it moved at least 2 px in x or y.
    int z = 0;
    int lengthSum = 0;
    D[z] = in[start];
    W[z++] = widths[start];
    for (int i = start; i + 1 < realEnd; ++i) {
      const Point2S_ a = in[i], b = in[i + 1];
      const float dx = float(b.x - a.x), dy = float(b.y - a.y);
      // Each edge length is truncated to whole pixels before it is summed, so edges shorter than a
      // pixel add nothing to lengthSum.
      const int L = int(std::sqrt(dx * dx + dy * dy));
      lengthSum += L;
      // An edge of 10 pixels gets 5 steps, at t = 0, 0.2, 0.4, 0.6 and 0.8. Its end point is left
      // to the next edge's t = 0 or to the append after the loop.
      const int steps = L < 2 ? 1 : L / 2;
      for (int k = 0; k < steps; ++k) {
        const float t = float(k) / float(steps);
        const Point2S_ sample = {int16_t(int(float(a.x) + dx * t)), int16_t(int(float(a.y) + dy * t))};
        // Compares with the last point kept, not the last one sampled, so slow movement adds up
        // until it reaches 2 pixels. The index limit leaves one slot free for the stroke's end.
        if ((std::abs(sample.x - D[z - 1].x) >= 2 || std::abs(sample.y - D[z - 1].y) >= 2) &&
            z < kFitDensifiedPoints - 1) {
          D[z] = sample;
          W[z++] = widths[i] + (widths[i + 1] - widths[i]) * t;
        }
      }
    }
    // The true end is added without the distance test, so it may lie close to the point before it
    // or coincide with it.
    if (n > 1) {
      D[z] = in[realEnd - 1];
      W[z++] = widths[realEnd - 1];
    }
    // A stroke is fitted if it has enough points both before and after resampling, or is at least
    // 50 pixels long. Others become one segment; the + 1 accounts for the marker slot
    // GenerateSingleBezier expects.
    if (!((n >= 5 && z >= 6) || lengthSum >= 50)) {
      GenerateSingleBezier(out, in, widths, start, realEnd + 1);
      start = next;
      continue;
    }
    const int Z = z - 1;
    void* ksRoom = nullptr;
    const int ksTaken = cb_malloc_new(&ksRoom, sizeof(float) * unsigned(z));
    // Stops at this stroke: segments already stored stay valid, and the work buffers are released
    // after the loop.
    if (ksRoom == nullptr) break;
    g_Ks = static_cast<float*>(ksRoom);
    const int window = z < 30 ? 7 : 15;
    for (int k = 0; k <= Z; ++k) {
      Point2Struct tL, tR;
      float curvature = 0.0f;
      // Points whose window cannot be fitted count as straight, including all of them when the
      // stroke has fewer than 7 points.
      g_Ks[k] = CalTangentByPolynomialFitting(&tL, &tR, &curvature, D, k, Z, window) == 1 ? curvature : 0.0f;
    }
    // Short strokes are fitted more tightly. With errorBound = 20, a length of 100 gives 20 x
    // 0.109 = 2.18, a length of 30 gives 0.79 and is raised to 1, and at 1000 the factor reaches 1
    // and meets the other branch.
    const float strokeBound = float(lengthSum) > kLongStroke
                                  ? errorBound
                                  : std::fmax(1.0f, errorBound * (0.01f + 0.00099f * float(lengthSum)));
    Point2Struct t1, t2;
    bool polynomial = false;
    if (g_TangentCalType == 2) {
      Point2Struct unused;
      float curvature;
      // t1 takes the forward tangent at the start and t2 the backward one at the end, so both
      // point into the stroke. If either fit fails, both are taken from the difference vectors.
      polynomial = CalTangentByPolynomialFitting(&unused, &t1, &curvature, D, 0, Z, window) == 1 &&
                   CalTangentByPolynomialFitting(&t2, &unused, &curvature, D, Z, Z, window) == 1;
    }
    if (!polynomial) {
      t1 = ComputeLeftTangent(D, Z);
      t2 = ComputeRightTangent(D, Z);
    }
    if (std::fabs(Dot2f(t1, t2)) > 0.95f) {
      // Ends heading the same or opposite ways (a straight stroke, a closed loop): split first.
      const int F = Z / 2;
      if (F >= kMinSplitPiece && Z - F >= kMinSplitPiece) {
        Point2Struct tL, tR;
        splitTangents(&tL, &tR, D, F, Z);
        FitCubicWithWidth(out, D, W, 0, F, t1, tL, errorBound, lengthSum, Z, errorSum);
        FitCubicWithWidth(out, D, W, F, Z, tR, t2, errorBound, lengthSum, Z, errorSum);
      } else {
        storeFour(out, D, W, 0, Z / 3, 2 * Z / 3, Z);
      }
    } else {
      FitCubicWithWidth(out, D, W, 0, Z, t1, t2, strokeBound, lengthSum, Z, errorSum);
    }
    *errorSum *= float(next - start) / float(z);
    // Released before the next stroke asks for its own curvature buffer, while the point and width
    // buffers are kept for the whole list.
    cb_free(unsigned(ksTaken));
    g_Ks = nullptr;
    start = next;
  }
  g_Ks = nullptr;
  cb_free(unsigned(taken));
}

// Unlike GenerateBezierWithWidth, this leaves both inner control points completely free, so x and
// y are solved separately with the same matrix. There must be at least one point, and index must
// lie within 0..n-1.
float FitBezierWithNoTangent(float* parameter, Point2Struct* bezier, const Point2S_* points, int n, int index) {
  std::vector<float> u(static_cast<size_t>(n > 0 ? n : 1), 0.0f);
  for (int i = 1; i < n; ++i) u[i] = u[i - 1] + Modu(Sub2us(points[i], points[i - 1]));
  // u[n - 1] is itself divided last, so the earlier entries are still divided by the full length.
  if (n > 0 && u[n - 1] > 0.0f)
    for (int i = 0; i < n; ++i) u[i] /= u[n - 1];
  const Point2Struct p0 = asVector(points[0]), p3 = asVector(points[n - 1]);
  std::vector<float> A(static_cast<size_t>(2 * n)), bx(static_cast<size_t>(n)), by(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = u[i];
    A[2 * i] = B1(t);
    A[2 * i + 1] = B2(t);
    bx[i] = points[i].x - B0(t) * p0.x - B3(t) * p3.x;
    by[i] = points[i].y - B0(t) * p0.y - B3(t) * p3.y;
  }
  float x[2], y[2];
  bezier[0] = p0;
  bezier[3] = p3;
  if (Solve_A22x_B2(A.data(), bx.data(), n, x) == 1 && Solve_A22x_B2(A.data(), by.data(), n, y) == 1) {
    bezier[1] = {x[0], y[0]};
    bezier[2] = {x[1], y[1]};
  } else {
    // Too few distinct points for two inner control points: the straight cubic.
    const Point2Struct chord = Sub2f(p3, p0);
    bezier[1] = Add2f(p0, scaled(chord, 1.0f / 3.0f));
    bezier[2] = Add2f(p0, scaled(chord, 2.0f / 3.0f));
  }
  *parameter = u[index];
  return u[index];
}

// The derivative of the cubic, not normalised: at t = 0 it is 3 (P1 - P0) and at t = 1 it is 3 (P3
// - P2).
Point2Struct GetTangentOnCubicBezier(const Point2Struct* P, float t) {
  const float s = 1.0f - t;
  const float k0 = -3.0f * s * s, k1 = 3.0f * s * s - 6.0f * t * s, k2 = 6.0f * t * s - 3.0f * t * t, k3 = 3.0f * t * t;
  return {k0 * P[0].x + k1 * P[1].x + k2 * P[2].x + k3 * P[3].x, k0 * P[0].y + k1 * P[1].y + k2 * P[2].y + k3 * P[3].y};
}

// Forms the normal equations from the rows and solves them by Cramer's rule. x is left unwritten
// when the result is 0.
int Solve_A22x_B2(const float* A, const float* b, int n, float* x) {
  float a11 = 0.0f, a12 = 0.0f, a22 = 0.0f, r1 = 0.0f, r2 = 0.0f;
  for (int i = 0; i < n; ++i) {
    a11 += A[2 * i] * A[2 * i];
    a12 += A[2 * i] * A[2 * i + 1];
    a22 += A[2 * i + 1] * A[2 * i + 1];
    r1 += A[2 * i] * b[i];
    r2 += A[2 * i + 1] * b[i];
  }
  const float det = a11 * a22 - a12 * a12;
  if (det == 0.0f) return 0;
  x[0] = (r1 * a22 - a12 * r2) / det;
  x[1] = (a11 * r2 - a12 * r1) / det;
  return 1;
}

int Solve_A33x_B3(const float* A, const float* b, int n, float* x) {
  float m[3][3] = {}, r[3] = {};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < 3; ++j) {
      r[j] += A[3 * i + j] * b[i];
      for (int k = 0; k < 3; ++k) m[j][k] += A[3 * i + j] * A[3 * i + k];
    }
  auto det3 = [](const float (*a)[3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const float det = det3(m);
  if (det == 0.0f) return 0;
  for (int c = 0; c < 3; ++c) {
    float mc[3][3];
    // Cramer's rule: column c is replaced by the right-hand side, and the ratio of determinants is
    // the unknown.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) mc[i][j] = j == c ? r[i] : m[i][j];
    x[c] = det3(mc) / det;
  }
  return 1;
}

Point2Struct fitCurveLine(const Point2Struct* points, int n) { return Sub2f(points[n - 1], points[0]); }

// The sign of k is ignored, since the quadrant comes from the chord alone: k = -0.75 with chord
// (-4, 3) gives cosine -0.8 and sine 0.6.
void GetRotateAngle(float k, Point2Struct chord, float* cosA, float* sinA) {
  const float root = std::sqrt(1.0f + k * k);
  *cosA = std::copysign(1.0f / root, chord.x);
  *sinA = std::copysign(std::fabs(k) / root, chord.y);
}

Point2Struct Rotate2f(Point2Struct v, float cosA, float sinA) {
  return {cosA * v.x - sinA * v.y, sinA * v.x + cosA * v.y};
}

// Builds one row (x^2, x, 1) for each point. The curve is only determined with at least three
// different x values; on failure a, b and c are left untouched.
int fitCurveQuad(const Point2Struct* points, int n, float* a, float* b, float* c) {
  std::vector<float> A(static_cast<size_t>(3 * n)), y(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    A[3 * i] = points[i].x * points[i].x;
    A[3 * i + 1] = points[i].x;
    A[3 * i + 2] = 1.0f;
    y[i] = points[i].y;
  }
  float x[3];
  if (Solve_A33x_B3(A.data(), y.data(), n, x) == 0) return 0;
  *a = x[0];
  *b = x[1];
  *c = x[2];
  return 1;
}

// The x part is positive, so the tangent heads towards growing x whichever way the points were
// ordered.
Point2Struct CalQuadTangent(float a, float b, float x) { return Normalize2f({1.0f, 2.0f * a * x + b}); }

void FittingQuadBezier(Point2Struct* bezier, const Point2Struct* points, float* t, int n) {
  const float last = t[n - 1];
  for (int i = 0; i < n && last != 0.0f; ++i) t[i] /= last;
  const Point2Struct p0 = points[0], p2 = points[n - 1];
  Point2Struct numerator = {0.0f, 0.0f};
  float denominator = 0.0f;
  // With the ends fixed there is one unknown point, so least squares reduces to a weighted
  // average. For (0, 0), (1, 1), (2, 0) with t = 0, 1, 2 the middle parameter is 0.5, the sums are
  // (0.25, 0.5) and 0.25, and the control point is (1, 2).
  for (int i = 0; i < n; ++i) {
    const float s = 1.0f - t[i];
    const Point2Struct rest = Sub2f(points[i], Add2f(scaled(p0, s * s), scaled(p2, t[i] * t[i])));
    numerator = Add2f(numerator, scaled(rest, 2.0f * t[i] * s));
    denominator += 4.0f * t[i] * t[i] * s * s;
  }
  bezier[0] = p0;
  // The denominator is 0 when no parameter lies strictly between 0 and 1; the midpoint of the ends
  // then gives a straight curve.
  bezier[1] = denominator != 0.0f ? scaled(numerator, 1.0f / denominator) : scaled(Add2f(p0, p2), 0.5f);
  bezier[2] = p2;
}

// Evenly spaced control points give a straight segment. It is length long only if direction is a
// unit vector.
void CreateLineShapeBezier(Point2Struct* bezier, Point2Struct start, Point2Struct direction, float length) {
  bezier[0] = start;
  bezier[1] = Add2f(start, scaled(direction, length * 0.333333f));
  bezier[2] = Add2f(start, scaled(direction, length * 0.666666f));
  bezier[3] = Add2f(start, scaled(direction, length));
}

// A straight segment at right angles to direction, centred on start and reaching length to each
// side: start (10, 10), direction (1, 0) and length 3 run from (10, 7) to (10, 13).
void CreateCrossShapeBezier(Point2Struct* bezier, Point2Struct start, Point2Struct direction, float length) {
  const Point2Struct across = scaled({direction.y, -direction.x}, length);
  bezier[0] = Add2f(start, across);
  bezier[3] = Sub2f(start, across);
  bezier[1] = bezier[2] = scaled(Add2f(bezier[0], bezier[3]), 0.5f);
}

void AddPoint(Point2S_* list, int* count, Point2Struct p) {
  // The upper limit of 0x3FFF keeps ordinary points apart from the 0x7FFF markers in the same
  // list. Room in the list is not checked here, so the caller must provide it.
  auto clamp = [](float v) { return int16_t(v < 0.0f ? 0 : (v > float(0x3FFF) ? 0x3FFF : int(v))); };
  list[(*count)++] = {clamp(p.x), clamp(p.y)};
}
// Writes the same end-of-stroke marker that isFitMarker looks for.
void Add0x7FFF0000(Point2S_* list, int* count) { list[(*count)++] = {0x7FFF, 0}; }
void Add0x7FFF7FFF(Point2S_* list, int* count) { list[(*count)++] = {0x7FFF, 0x7FFF}; }
void SwapXY(Point2S_* p) {
  const int16_t t = p->x;
  p->x = p->y;
  p->y = t;
}
