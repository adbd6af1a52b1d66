// The stroke fitter.
#include "engine/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/bezier_fit.h"
#include "engine/mem_pool.h"

int MAX_ITERATIONS = 4;

namespace {

constexpr unsigned kDensifiedBytes = kCbDensifiedPoints * sizeof(Point2us);
// A fit that keeps peeling single points off a piece would recurse once a point; past this depth
// the piece keeps its last fit, so the fitter's stack stays small on any thread.
constexpr int kMaxSplitDepth = 200;

struct Cubic {
  Point2Struct p[4];
};

// The low 16 bits of the value truncated toward zero; out-of-range values (and NaN) wrap as the
// truncated value would, never through an undefined conversion.
uint16_t lowBits(float v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::fmod(std::trunc(static_cast<double>(v)), 65536.0);
  return static_cast<uint16_t>(static_cast<int32_t>(t < 0 ? t + 65536.0 : t));
}

// Output with room, over the writers that advance the byte position; a stroke that does not fit
// whole is taken back.
class ListWriter {
 public:
  ListWriter(uint16_t* out, int* position, size_t capacity)
      : out_(out), position_(position), capacity_(capacity) {}
  // Whether count more values fit, two values staying free for the end marker; once not, never.
  bool room(size_t count) {
    if (full_ || used() + count + 2 > capacity_) full_ = true;
    return !full_;
  }
  void cubic(const Cubic& c) {
    if (room(8)) EmitBezierPiece(out_, position_, c.p);
  }
  void strokeEnd() {
    if (room(2)) Add0xFFFF0000(out_, position_);
  }
  void strokeDone() {
    if (!full_) strokeStart_ = used();
  }
  bool full() const { return full_; }
  void finish() {
    if (full_) *position_ = static_cast<int>(2 * strokeStart_);
    Add0xFFFFFFFF(out_, position_);
  }

 private:
  size_t used() const { return static_cast<size_t>(*position_) / 2; }
  uint16_t* out_;
  int* position_;
  size_t capacity_;  // u16 values
  size_t strokeStart_ = 0;
  bool full_ = false;
};

Point2Struct sub(Point2Struct a, Point2Struct b) { return {a.x - b.x, a.y - b.y}; }
Point2Struct add(Point2Struct a, Point2Struct b) { return {a.x + b.x, a.y + b.y}; }
Point2Struct scale(Point2Struct a, float s) { return {a.x * s, a.y * s}; }
float dot(Point2Struct a, Point2Struct b) { return a.x * b.x + a.y * b.y; }
float norm(Point2Struct a) { return std::sqrt(dot(a, a)); }
Point2Struct at(const Point2us* p, int i) { return {float(p[i].x), float(p[i].y)}; }
Point2Struct unitOf(Point2Struct v) {
  float x = v.x, y = v.y;
  const float l = std::max(std::sqrt(x * x + y * y), 0.0001f);
  return {x / l, y / l};
}

Point2Struct bezier(const Cubic& c, float u) {
  const float s = 1 - u;
  const float b0 = s * s * s, b1 = 3 * u * s * s, b2 = 3 * u * u * s, b3 = u * u * u;
  return {b0 * c.p[0].x + b1 * c.p[1].x + b2 * c.p[2].x + b3 * c.p[3].x,
          b0 * c.p[0].y + b1 * c.p[1].y + b2 * c.p[2].y + b3 * c.p[3].y};
}

// u[i] = chord length up to point i / the whole chord length (0 for a piece of one place), the
// last forced to 1. Returns the whole chord length.
float CalChordParameters(const Point2us* points, int n, float* u) {
  u[0] = 0;
  float chord = 0;
  for (int i = 1; i < n; ++i) {
    chord += norm(sub(at(points, i), at(points, i - 1)));
    u[i] = chord;
  }
  for (int i = 1; i < n; ++i) u[i] = chord > 0 ? u[i] / chord : 0.0f;
  u[n - 1] = 1;
  return chord;
}

// |(p - a) x chord|: the distance of p from the line through a along chord, times |chord|.
float CalDistanceToLine(Point2Struct a, Point2Struct chord, Point2Struct p) {
  const Point2Struct r = sub(p, a);
  return std::fabs(chord.x * r.y - chord.y * r.x);
}

struct Piece {
  const Point2us* points;  // the densified stroke
  int strokeLast;          // N, its last index
  float e;                 // tolerance before the piece's own scaling
  float length;            // L of the stroke
  ListWriter* writer;
};

// Least squares for the two handle lengths along the fixed tangents.
Cubic GenerateBezierByTangents(const Piece& piece, int first, int last, const float* u, Point2Struct t1,
                    Point2Struct t2) {
  Cubic c;
  c.p[0] = at(piece.points, first);
  c.p[3] = at(piece.points, last);
  float c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
  for (int i = first; i <= last; ++i) {
    const float v = u[i - first], s = 1 - v;
    const float b0 = s * s * s, b1 = 3 * v * s * s, b2 = 3 * v * v * s, b3 = v * v * v;
    const Point2Struct a1 = scale(t1, b1), a2 = scale(t2, b2);
    const Point2Struct d = sub(at(piece.points, i), add(scale(c.p[0], b0 + b1), scale(c.p[3], b2 + b3)));
    c00 += dot(a1, a1), c01 += dot(a1, a2), c11 += dot(a2, a2);
    x0 += dot(a1, d), x1 += dot(a2, d);
  }
  float det = c00 * c11 - c01 * c01;
  if (det < 0.0001f) det = 0.0001f;
  float a1 = (x0 * c11 - c01 * x1) / det;
  float a2 = (c00 * x1 - c01 * x0) / det;
  if (!(a1 >= 0.0001f && a2 >= 0.0001f)) a1 = a2 = norm(sub(c.p[3], c.p[0])) * 0.33333334f;
  c.p[1] = add(c.p[0], scale(t1, a1));
  c.p[2] = add(c.p[3], scale(t2, a2));
  return c;
}

// Largest squared distance of an inner point from the curve; *split: the inner point farthest
// from the chord (the later one on equal values).
float CalMaxFitError(const Piece& piece, int first, int last, const float* u, const Cubic& c, int* split) {
  float worst = 0;
  float farthest = -1;
  const Point2Struct a = at(piece.points, first), chord = sub(at(piece.points, last), a);
  *split = (first + last) / 2;
  for (int i = first + 1; i < last; ++i) {
    const Point2Struct p = at(piece.points, i);
    const Point2Struct d = sub(bezier(c, u[i - first]), p);
    worst = std::max(worst, dot(d, d));
    const float away = CalDistanceToLine(a, chord, p);
    if (away >= farthest) farthest = away, *split = i;
  }
  return worst;
}

void Reparameterize(const Piece& piece, int first, int last, float* u, const Cubic& c) {
  for (int i = first; i <= last; ++i) {
    float& v = u[i - first];
    const Point2Struct q = bezier(c, v);
    const float s = 1 - v;
    // First and second derivatives of the cubic.
    const Point2Struct d1 = add(add(scale(sub(c.p[1], c.p[0]), 3 * s * s), scale(sub(c.p[2], c.p[1]), 6 * s * v)),
                                scale(sub(c.p[3], c.p[2]), 3 * v * v));
    const Point2Struct d2 = add(scale(add(sub(c.p[2], scale(c.p[1], 2)), c.p[0]), 6 * s),
                                scale(add(sub(c.p[3], scale(c.p[2], 2)), c.p[1]), 6 * v));
    const Point2Struct diff = sub(q, at(piece.points, i));
    const float denominator = dot(d1, d1) + dot(diff, d2);
    float step = denominator != 0 ? -dot(diff, d1) / denominator : 0.0f;
    if (std::isnan(step)) step = 0.0f;
    step = std::clamp(step, -0.1f, 0.1f);
    v = std::clamp(v + step, 0.0f, 1.0f);
  }
}

void FitBezierPiece(const Piece& piece, int first, int last, Point2Struct t1, Point2Struct t2, int depth) {
  const int n = last - first + 1;
  Cubic c;
  if (n == 1) {
    c.p[0] = c.p[1] = c.p[2] = c.p[3] = at(piece.points, first);
    piece.writer->cubic(c);
    return;
  }
  if (n == 2) {
    c.p[0] = at(piece.points, first);
    c.p[3] = at(piece.points, last);
    const float dist = norm(sub(c.p[3], c.p[0])) / 3;
    c.p[1] = add(c.p[0], ScaleVectorTo(t1, dist));
    c.p[2] = add(c.p[3], ScaleVectorTo(t2, dist));
    piece.writer->cubic(c);
    return;
  }
  void* block = nullptr;
  const int taken = cb_malloc_new(&block, static_cast<unsigned long>(n) * sizeof(float));
  if (block == nullptr) return;  // the piece is dropped
  auto* u = static_cast<float*>(block);
  const float chord = CalChordParameters(piece.points + first, n, u);

  float e = piece.e;
  if (piece.length > 1000) e = std::max(e * chord / piece.length, 20.0f);
  const float limit = e * e;
  c = GenerateBezierByTangents(piece, first, last, u, t1, t2);
  int split = 0;
  float error = CalMaxFitError(piece, first, last, u, c, &split);
  bool done = error < e;
  if (!done && error < limit) {
    for (int round = 0; round < MAX_ITERATIONS && !done; ++round) {
      Reparameterize(piece, first, last, u, c);
      c = GenerateBezierByTangents(piece, first, last, u, t1, t2);
      int ignored = 0;  // the split point stays the one of the first fit
      error = CalMaxFitError(piece, first, last, u, c, &ignored);
      done = error < e;
    }
  }
  cb_free(static_cast<unsigned>(taken));
  if (done || depth >= kMaxSplitDepth) {
    piece.writer->cubic(c);
    return;
  }
  // Tangents at the split from three points on each side; a cusp keeps both directions.
  const Point2Struct pk = at(piece.points, split);
  const Point2Struct da = unitOf(sub(at(piece.points, std::max(split - 3, 0)), pk));
  const Point2Struct db = unitOf(sub(at(piece.points, std::min(split + 3, piece.strokeLast)), pk));
  Point2Struct leftEnd, rightStart;
  if (dot(da, db) > 0.5f && split > first && split < last && piece.strokeLast >= 3) {
    leftEnd = da, rightStart = db;
  } else if (norm(sub(da, db)) < 0.001f) {
    leftEnd = {-1, 0}, rightStart = {1, 0};
  } else {
    leftEnd = unitOf(sub(da, db));
    rightStart = scale(leftEnd, -1);
  }
  FitBezierPiece(piece, first, split, t1, leftEnd, depth + 1);
  FitBezierPiece(piece, split, last, rightStart, t2, depth + 1);
}

}  // namespace

void Add0xFFFF0000(uint16_t* out, int* position) {
  out[*position / 2] = kCbMarkerX;
  out[*position / 2 + 1] = kCbStrokeEndY;
  *position += 4;
}

void Add0xFFFFFFFF(uint16_t* out, int* position) {
  out[*position / 2] = kCbMarkerX;
  out[*position / 2 + 1] = kCbListEndY;
  *position += 4;
}

void EmitBezierPiece(uint16_t* out, int* position, const Point2Struct control[4]) {
  uint16_t* v = out + *position / 2;
  for (int k = 0; k < 4; ++k) v[2 * k] = lowBits(control[k].x), v[2 * k + 1] = lowBits(control[k].y);
  *position += 16;
}

void GenerateSingleBezier(uint16_t* out, int* position, const uint16_t* points, int pointCount, int s,
                          int t) {
  const auto* p = reinterpret_cast<const Point2us*>(points) + s;
  const int n = t - 1 - s;  // the marker at t - 1 is not a point
  if (s < 0 || t > pointCount) return;
  Point2us v[4];
  switch (n) {
    case 1: v[0] = v[1] = v[2] = v[3] = p[0]; break;
    case 2: v[0] = v[1] = p[0], v[2] = v[3] = p[1]; break;
    case 3: v[0] = p[0], v[1] = v[2] = p[1], v[3] = p[2]; break;
    case 4: std::memcpy(v, p, sizeof v); break;
    default: return;
  }
  std::memcpy(out + *position / 2, v, sizeof v);
  *position += 16;
}

float CalPolylineLength(const Point2us* points, int n) {
  float length = 0;
  for (int i = 1; i < n; ++i) length += norm(sub(at(points, i), at(points, i - 1)));
  return length;
}

void CreateLineShapeBezier(uint16_t* out, Point2Struct p, Point2Struct d) {
  const Point2Struct c[4] = {p, add(p, scale(d, 6.66666f)), add(p, scale(d, 13.33332f)), add(p, scale(d, 20))};
  int position = 0;
  EmitBezierPiece(out, &position, c);
}

void CreateCrossShapeBezier(uint16_t* out, Point2Struct p, Point2Struct d) {
  const Point2Struct n{d.y, -d.x};
  const Point2Struct c[4] = {add(p, scale(n, 10)), add(p, scale(n, 5)), sub(p, scale(n, 5)), sub(p, scale(n, 10))};
  int position = 0;
  EmitBezierPiece(out, &position, c);
}

float CbeFitTolerance(float e0, float length) {
  return length <= 1000 ? std::max(e0 * (0.01f + 0.99f * length / 1000), 1.0f) : e0;
}

Point2Struct NormalizeTangent(Point2Struct v) {
  const float l = norm(v);
  return l < 0.001f ? v : scale(v, 1.0f / l);
}

Point2Struct ScaleVectorTo(Point2Struct v, float length) {
  const float l = norm(v);
  return l < 0.000001f ? v : scale(v, length / l);
}

Point2Struct CalStartTangent(const Point2us* points, int n) {
  return NormalizeTangent(sub(at(points, std::min(n, 10)), at(points, 0)));
}

Point2Struct CalEndTangent(const Point2us* points, int n) {
  return NormalizeTangent(sub(at(points, n - std::min(n, 10)), at(points, n)));
}

const uint16_t* GetNextStroke(const uint16_t* points, int pointCount, const int* start, int* end) {
  for (int i = *start; i < pointCount; ++i) {
    if (points[2 * i] == kCbMarkerX && points[2 * i + 1] == kCbStrokeEndY) {
      *end = i + 1;
      return points + 2 * i;
    }
  }
  *end = *start;
  return nullptr;
}

int FitCurveEx(uint16_t* out, int* position, float e0, const uint16_t* points, int pointCount,
               size_t capacityBytes) {
  *position = 0;
  void* block = nullptr;
  const int taken = cb_malloc_new(&block, kDensifiedBytes);
  if (block == nullptr) return kCbNoBlock;
  auto* dense = static_cast<Point2us*>(block);
  const auto* input = reinterpret_cast<const Point2us*>(points);
  ListWriter writer(out, position, capacityBytes / 2);

  int start = 0, end = 0;
  while (start < pointCount && !writer.full()) {
    if (GetNextStroke(points, pointCount, &start, &end) == nullptr) break;
    const Point2us* stroke = input + start;
    const int count = end - 1 - start;
    // Densify to about one point every two units; L sums the truncated pair distances.
    int n = 0;
    long length = 0;
    for (int i = 0; i + 1 < count; ++i) {
      const float dx = float(stroke[i + 1].x) - stroke[i].x, dy = float(stroke[i + 1].y) - stroke[i].y;
      const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
      length += d;
      const int k = std::max(d / 2, 1);
      for (int j = 0; j < k && n < kCbDensifiedPoints - 1; ++j) {
        const float f = float(j) / k;
        dense[n++] = {lowBits(stroke[i].x + dx * f), lowBits(stroke[i].y + dy * f)};
      }
    }
    if (count > 0) dense[n++] = stroke[count - 1];

    if (count <= 1 || (count <= 4 && length < 50)) {
      if (count == 0 || writer.room(8)) GenerateSingleBezier(out, position, points, pointCount, start, end);
    } else {
      const float L = static_cast<float>(length);
      const float e = CbeFitTolerance(e0, L);
      const int last = n - 1;
      const Piece piece{dense, last, e, L, &writer};
      FitBezierPiece(piece, 0, last, CalStartTangent(dense, last), CalEndTangent(dense, last), 0);
    }
    writer.strokeEnd();
    writer.strokeDone();
    start = end;
  }
  writer.finish();
  cb_free(static_cast<unsigned>(taken));
  return writer.full() ? kCbListFull : kCbOk;
}
