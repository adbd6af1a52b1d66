// The stroke fitter.
#include "curve_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calligraphy/engine/bezier_fit.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/mem_pool.h"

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

// The distance between neighbouring input points truncated to an integer: the densified stroke
// takes max(d / 2, 1) places for the pair, and the stroke's length L sums these distances.
int truncatedDistance(const Point2us& a, const Point2us& b) {
  const float dx = float(b.x) - a.x, dy = float(b.y) - a.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}
int densifiedSteps(const Point2us& a, const Point2us& b) { return std::max(truncatedDistance(a, b) / 2, 1); }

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

// Where the smoothing fit records its splits: as list indices of the input points nearest to them.
struct SplitRecorder {
  const Point2us* stroke = nullptr;  // the input stroke being fitted, its count points
  int count = 0;
  int listStart = 0;                 // list index of its first point
  int denseLast = 0;                 // last index of its densified form
  int* out = nullptr;
  int capacity = 0;
  int found = 0;
  int lastRecorded = -1;
  void record(int denseIndex);
};

struct Piece {
  Point2us* points;  // the densified stroke (moved onto the cubics when snapping)
  int strokeLast;    // N, its last index
  float e;           // tolerance before the piece's own scaling
  float length;      // L of the stroke
  ListWriter* writer;
  // The smoothing options; the plain fit takes none of them.
  bool freeFit = false;          // runs of three or more points: FitPieceFreely
  int minSplitDistance = 0;      // a split this close to an end of its piece moves to the middle
  bool snap = false;             // a written piece's points move onto its cubic
  SplitRecorder* recorder = nullptr;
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

// The free fit: FitBesierCurve on the piece (end points fixed, inner control points by least
// squares at its own chord-length parameters). False when the pool is short.
bool FitPieceFreely(const Piece& piece, int first, int last, Cubic* c) {
  stPointCbe fitted;
  if (FitBesierCurve(reinterpret_cast<const uint16_t*>(piece.points + first), static_cast<uint16_t>(last - first + 1),
                     &fitted) != 0)
    return false;
  for (int k = 0; k < 4; ++k) c->p[k] = {float(fitted.pt[k].x), float(fitted.pt[k].y)};
  return true;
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
  if (piece.freeFit) {
    if (!FitPieceFreely(piece, first, last, &c)) {
      cb_free(static_cast<unsigned>(taken));
      return;  // the piece is dropped, as without parameters
    }
  } else {
    c = GenerateBezierByTangents(piece, first, last, u, t1, t2);
  }
  int split = 0;
  float error = CalMaxFitError(piece, first, last, u, c, &split);
  bool done = error < e;
  if (!done && error < limit) {
    for (int round = 0; round < MAX_ITERATIONS && !done; ++round) {
      Reparameterize(piece, first, last, u, c);
      // The free fit takes its own chord-length parameters, so refitting would give the same
      // cubic: only the parameters move, toward the points' nearest places on it.
      if (!piece.freeFit) c = GenerateBezierByTangents(piece, first, last, u, t1, t2);
      int ignored = 0;  // the split point stays the one of the first fit
      error = CalMaxFitError(piece, first, last, u, c, &ignored);
      done = error < e;
    }
  }
  const bool written = done || depth >= kMaxSplitDepth;
  if (written && piece.snap) SnapPointsToBezier(piece.points, first, last, u, c.p);
  cb_free(static_cast<unsigned>(taken));
  if (written) {
    piece.writer->cubic(c);
    return;
  }
  if (piece.minSplitDistance > 0 &&
      (split - first <= piece.minSplitDistance || last - split <= piece.minSplitDistance))
    split = (first + last) / 2;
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
  if (piece.recorder != nullptr) piece.recorder->record(split);  // after the left side: ascending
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

namespace {

// The smoothing options of a run over every stroke of a list.
struct StrokeOptions {
  bool smooth = false;
  uint16_t* movable = nullptr;  // the list whose points are moved (smoothing only)
  int* splits = nullptr;
  int splitCapacity = 0;
  int* splitCount = nullptr;
};

// The index of the input point whose densified copy lies nearest to dense index k (the earlier
// one on a tie). Input point i sits at the sum of the steps of the pairs before it, as long as
// that lies before the buffer's last place, which the stroke's last point takes.
int nearestInputPoint(const Point2us* stroke, int count, int denseLast, int k) {
  int place = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const int next = place + densifiedSteps(stroke[i], stroke[i + 1]);
    if (next >= denseLast) return k - place <= denseLast - k ? i : count - 1;
    if (k <= next) return k - place <= next - k ? i : i + 1;
    place = next;
  }
  return count - 1;
}

// Copies the moved densified copies of the input points back into the stroke.
void carryBack(Point2us* stroke, int count, const Point2us* dense, int denseLast) {
  int place = 0;
  for (int i = 0; i + 1 < count && place < denseLast; ++i) {
    const int steps = densifiedSteps(stroke[i], stroke[i + 1]);  // from the points as they were
    stroke[i] = dense[place];
    place += steps;
  }
}

int fitStrokes(uint16_t* out, int* position, float e0, const uint16_t* points, int pointCount, size_t capacityBytes,
               const StrokeOptions& options) {
  *position = 0;
  if (options.splitCount != nullptr) *options.splitCount = 0;
  void* block = nullptr;
  const int taken = cb_malloc_new(&block, kDensifiedBytes);
  if (block == nullptr) return kCbNoBlock;
  auto* dense = static_cast<Point2us*>(block);
  const auto* input = reinterpret_cast<const Point2us*>(points);
  ListWriter writer(out, position, capacityBytes / 2);
  SplitRecorder recorder;
  recorder.out = options.splits;
  recorder.capacity = options.splitCapacity;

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
      const int d = truncatedDistance(stroke[i], stroke[i + 1]);
      length += d;
      const int k = std::max(d / 2, 1);
      for (int j = 0; j < k && n < kCbDensifiedPoints - 1; ++j) {
        const float f = float(j) / k;
        dense[n++] = {lowBits(stroke[i].x + dx * f), lowBits(stroke[i].y + dy * f)};
      }
    }
    if (count > 0) dense[n++] = stroke[count - 1];

    const int foundBefore = recorder.found, lastBefore = recorder.lastRecorded;
    bool fitted = false;
    if (count <= 1 || (count <= 4 && length < 50)) {
      if (count == 0 || writer.room(8)) GenerateSingleBezier(out, position, points, pointCount, start, end);
    } else {
      const float L = static_cast<float>(length);
      const float e = CbeFitTolerance(e0, L);
      const int last = n - 1;
      Piece piece{dense, last, e, L, &writer};
      if (options.smooth) {
        piece.freeFit = true;
        piece.minSplitDistance = kSmoothMinSplitDistance;
        piece.snap = true;
        recorder.stroke = stroke;
        recorder.count = count;
        recorder.listStart = start;
        recorder.denseLast = last;
        piece.recorder = &recorder;
      }
      FitBezierPiece(piece, 0, last, CalStartTangent(dense, last), CalEndTangent(dense, last), 0);
      fitted = true;
    }
    writer.strokeEnd();
    writer.strokeDone();
    if (writer.full()) {
      recorder.found = foundBefore, recorder.lastRecorded = lastBefore;  // the stroke is taken back
    } else if (fitted && options.smooth) {
      carryBack(reinterpret_cast<Point2us*>(options.movable) + start, count, dense, n - 1);
    }
    start = end;
  }
  writer.finish();
  cb_free(static_cast<unsigned>(taken));
  if (options.splitCount != nullptr) *options.splitCount = recorder.found;
  return writer.full() ? kCbListFull : kCbOk;
}

}  // namespace

void SplitRecorder::record(int denseIndex) {
  const int i = nearestInputPoint(stroke, count, denseLast, denseIndex);
  if (i <= 0 || i >= count - 1 || listStart + i == lastRecorded) return;
  lastRecorded = listStart + i;
  if (found < capacity) out[found] = lastRecorded;
  ++found;
}

int FitCurveEx(uint16_t* out, int* position, float e0, const uint16_t* points, int pointCount,
               size_t capacityBytes) {
  return fitStrokes(out, position, e0, points, pointCount, capacityBytes, StrokeOptions{});
}

int SmoothCurveForOneStroke(uint16_t* out, int* position, float e0, uint16_t* points, int pointCount,
                            size_t capacityBytes, int* splits, int splitCapacity, int* splitCount) {
  StrokeOptions options;
  options.smooth = true;
  options.movable = points;
  options.splits = splits;
  options.splitCapacity = splits != nullptr ? std::max(splitCapacity, 0) : 0;
  options.splitCount = splitCount;
  return fitStrokes(out, position, e0, points, pointCount, capacityBytes, options);
}

int SmoothCurveForOneStroke_BetweenItsBreakPoints(uint16_t* out, int* position, uint16_t* points, int pointCount,
                                                  const int* breaks, int breakCount, size_t capacityBytes) {
  *position = 0;
  int start = 0, end = 0;
  if (GetNextStroke(points, pointCount, &start, &end) == nullptr) {
    if (capacityBytes >= 4) Add0xFFFFFFFF(out, position);
    return capacityBytes >= 4 ? kCbOk : kCbListFull;
  }
  auto* stroke = reinterpret_cast<Point2us*>(points);
  const int count = end - 1;
  const int last = count - 1;
  if (count == 0) {  // an empty stroke: its marker only
    if (capacityBytes < 8) {
      if (capacityBytes >= 4) Add0xFFFFFFFF(out, position);
      return kCbListFull;
    }
    Add0xFFFF0000(out, position);
    Add0xFFFFFFFF(out, position);
    return kCbOk;
  }
  // The intervals' ends: the stroke's first point, the breaks inside it, its last point.
  int intervals = count == 1 ? 1 : 0;
  for (int b = 0, previous = 0; b <= breakCount; ++b) {
    const int to = b < breakCount ? breaks[b] : last;
    if (to < previous || to > last) {
      if (capacityBytes >= 4) Add0xFFFFFFFF(out, position);
      return kCbBadParamIndex;
    }
    if (to > previous) ++intervals, previous = to;
  }
  if (16u * unsigned(intervals) + 8 > capacityBytes) {
    if (capacityBytes >= 4) Add0xFFFFFFFF(out, position);
    return kCbListFull;
  }

  ListWriter writer(out, position, capacityBytes / 2);
  if (count == 1) {
    Cubic dot;
    dot.p[0] = dot.p[1] = dot.p[2] = dot.p[3] = at(stroke, 0);
    writer.cubic(dot);
  } else {
    const Point2Struct t1 = CalStartTangent(stroke, last), t2 = CalEndTangent(stroke, last);
    for (int b = 0, first = 0; b <= breakCount; ++b) {
      const int to = b < breakCount ? breaks[b] : last;
      if (to <= first) continue;
      Cubic c;
      c.p[0] = at(stroke, first);
      c.p[3] = at(stroke, to);
      if (to - first == 1) {
        const float dist = norm(sub(c.p[3], c.p[0])) / 3;
        c.p[1] = add(c.p[0], ScaleVectorTo(t1, dist));
        c.p[2] = add(c.p[3], ScaleVectorTo(t2, dist));
        writer.cubic(c);
      } else {
        const int n = to - first + 1;
        void* block = nullptr;
        const int taken = cb_malloc_new(&block, static_cast<unsigned long>(n) * sizeof(float));
        if (block != nullptr) {
          auto* u = static_cast<float*>(block);
          CalChordParameters(stroke + first, n, u);
          const Piece piece{stroke, last, 0, 0, &writer};
          if (FitPieceFreely(piece, first, to, &c)) {
            SnapPointsToBezier(stroke, first, to, u, c.p);
            writer.cubic(c);
          }
          cb_free(static_cast<unsigned>(taken));
        }
      }
      first = to;
    }
  }
  writer.strokeEnd();
  writer.finish();
  return kCbOk;
}

void SmoothPointsByCubicBezierWidthRatio(Point2us* points, int n, const float* ratios, const Point2Struct cubic[4]) {
  for (int i = 0; i < n; ++i) {
    const double u = ratios[i], s = 1 - u;
    const double b0 = s * s * s, b1 = 3 * u * s * s, b2 = 3 * u * u * s, b3 = u * u * u;
    const double x = b0 * cubic[0].x + b1 * cubic[1].x + b2 * cubic[2].x + b3 * cubic[3].x;
    const double y = b0 * cubic[0].y + b1 * cubic[1].y + b2 * cubic[2].y + b3 * cubic[3].y;
    // The write-back rule, and no x of 0xFFFF: a moved point must not read as a marker.
    points[i].x = std::min<uint16_t>(CbeStoreCoordinate(x), kCbMarkerX - 1);
    points[i].y = CbeStoreCoordinate(y);
  }
}

void SnapPointsToBezier(Point2us* points, int first, int last, const float* u, const Point2Struct cubic[4]) {
  if (last - first < 2) return;
  SmoothPointsByCubicBezierWidthRatio(points + first + 1, last - first - 1, u + 1, cubic);
}
