// Corner scan, dot test, least-squares fit and fit-error split of the stroke segmentation.
#include "segmentation.h"

#include <cmath>
#include <cstring>

#include "calligraphy/engine/bernstein.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/linear_solvers.h"
#include "calligraphy/engine/mem_pool.h"
#include "inner_control_points.h"

namespace {

constexpr double kCornerCosine = 0.866;      // turns sharper than 30 degrees cut the stroke
constexpr int kCornerReach = 4;              // pairs to the points that measure a turn
constexpr int kCornerNeighbourhood = 2;      // pairs within which only the sharpest corner cuts
constexpr double kStraightCross = 0.0001;
constexpr double kDotFactor = 17.0;
constexpr int kSplitMinPoints = 20;          // the error walk never breaks at or before this point
constexpr int kSplitMinRemainder = 10;       // points a split must leave to the new piece
constexpr double kSplitErrorPerDensity = 8.0;

constexpr uint16_t kEndsAtStrokeEnd = 0x4000;
constexpr uint16_t kEndsAtCorner = 0x8000;
constexpr uint16_t kContinuesSmoothly = 0xC000;
constexpr uint16_t kStrokeNumberMask = 0x3FFF;

constexpr uint8_t kLocationFirst = 1;
constexpr uint8_t kLocationMiddle = 2;
constexpr uint8_t kLocationLast = 3;
constexpr uint8_t kLocationAlone = 4;

bool isPoint(const uint16_t* list, int pair) { return list[2 * pair] != kCbMarkerX; }

double dist(Point2us a, Point2us b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

bool followsChainEnd(const stStrokeSegmentCbe* segments, int index) {
  return index == 0 || segments[index - 1].location == kLocationLast ||
         segments[index - 1].location == kLocationAlone;
}

// Pool memory of one call, given back in one amount on every path.
struct PoolTake {
  unsigned amount = 0;
  void* take(unsigned long bytes, bool clear) {
    void* p = nullptr;
    amount += static_cast<unsigned>(cb_malloc_new(&p, bytes));
    if (p != nullptr && clear) std::memset(p, 0, bytes);
    return p;
  }
  ~PoolTake() { cb_free(amount); }
};

// A corner at pair `pair` with cosine `c` is passed over when a corner within two pairs after it,
// or within two pairs before it (back to the second entry), turns more sharply.
bool sharperCornerNearby(const BreakPointIndex* at, const double* code, int entry, int entries) {
  const double c = code[entry];
  for (int e = entry + 1; e < entries && at[e] - at[entry] <= kCornerNeighbourhood; ++e) {
    if (code[e] >= -1.0 && code[e] < c) return true;
  }
  for (int e = entry - 1; e >= 1 && at[entry] - at[e] <= kCornerNeighbourhood; --e) {
    if (code[e] >= -1.0 && code[e] < c) return true;
  }
  return false;
}

// The turn at pair i: skipped (false) when straight; otherwise *cosine is the cosine between the
// chords to the points four pairs back and ahead.
bool turnCosine(const uint16_t* list, int i, double* cosine) {
  const Point2us* p = reinterpret_cast<const Point2us*>(list);
  const Point2us prev = p[i - 1], at = p[i], next = p[i + 1];
  const double cross = (static_cast<double>(next.x) - at.x) * (static_cast<double>(at.y) - prev.y) -
                       (static_cast<double>(next.y) - at.y) * (static_cast<double>(at.x) - prev.x);
  const double dot = (static_cast<double>(at.x) - prev.x) * (static_cast<double>(next.x) - at.x) +
                     (static_cast<double>(at.y) - prev.y) * (static_cast<double>(next.y) - at.y);
  if (std::fabs(cross) <= kStraightCross && dot > 0.0) return false;
  const Point2us back = p[i - kCornerReach], ahead = p[i + kCornerReach];
  const double bx = static_cast<double>(at.x) - back.x, by = static_cast<double>(at.y) - back.y;
  const double fx = static_cast<double>(ahead.x) - at.x, fy = static_cast<double>(ahead.y) - at.y;
  const double norms = (bx * bx + by * by) * (fx * fx + fy * fy);
  if (norms == 0.0) return false;  // a chord of no length measures no turn
  *cosine = (bx * fx + by * fy) / std::sqrt(norms);
  return true;
}

bool cornerCandidate(const uint16_t* list, int pairCount, int i) {
  if (i <= kCornerReach || i + kCornerReach >= pairCount) return false;
  for (int k = i - kCornerReach; k <= i + kCornerReach; ++k) {
    if (!isPoint(list, k)) return false;
  }
  return true;
}

// Refits a piece after a split changed its points: a dot, or the least-squares cubic (length
// updated; kind, flags and location stay). False when the pool is short.
bool refit(stStrokeSegmentCbe* segments, int index, double toleranceSquared, double* parameters,
           bool* dot) {
  *dot = FitShortSegment(segments, index, toleranceSquared) == 1;
  if (*dot) return true;
  double length = 0.0;
  if (FitSegmentBezier(&segments[index], parameters, &length) != 0) return false;
  segments[index].length = length;
  return true;
}

int splitSegment(stStrokeSegmentCbe* segments, int* index, double tolerance, int limit) {
  const int i = *index;
  stStrokeSegmentCbe* piece = &segments[i];
  if (piece->points == nullptr) return 0;
  const double toleranceSquared = tolerance * tolerance;
  if (FitShortSegment(segments, i, toleranceSquared) == 1) {
    SetSegmentJointFromPrevious(segments, i);
    *index = i + 1;
    return 1;
  }
  const unsigned n = piece->pointCount;
  PoolTake pool;
  auto* parameters = static_cast<double*>(pool.take(16ul * n, true));
  auto* errors = static_cast<double*>(pool.take(16ul * n, true));
  if (parameters == nullptr || errors == nullptr) return kSplitPoolShort;

  double length = 0.0;
  if (FitSegmentBezier(piece, parameters, &length) != 0) return kSplitPoolShort;
  piece->length = length;
  piece->flags &= ~1u;
  ClassifyStroke(piece);
  piece->location = followsChainEnd(segments, i) ? kLocationFirst : kLocationMiddle;

  const double errorLimit = kSplitErrorPerDensity * CbeGetPixelDensity();
  int current = i;
  int breaks = 0;
  for (;;) {
    stStrokeSegmentCbe* seg = &segments[current];
    const int m = seg->pointCount;
    const auto* cubic = reinterpret_cast<const uint16_t*>(seg->bezier.pt);
    int breakAt = 0;
    errors[0] = 0.0;
    for (int k = 1; k < m; ++k) {
      double bx = 0.0, by = 0.0;
      GetXY(cubic, parameters[k], &bx, &by);
      const double ex = seg->points[k].x - bx, ey = seg->points[k].y - by;
      errors[k] = errors[k - 1] + (parameters[k] - parameters[k - 1]) *
                                      std::sqrt(ex * ex + ey * ey) * (parameters[k] * seg->length);
      if (k > kSplitMinPoints && errors[k] > errorLimit) {
        breakAt = k;
        break;
      }
    }
    if (breakAt == 0) break;
    ++breaks;
    if (m - breakAt + 1 < kSplitMinRemainder) break;
    if (current + 1 >= limit) {
      *index = current + 1;
      return kSplitArrayFull;
    }

    // The piece keeps points 0..k-1; the new one runs from point k-1 to the end, sharing it.
    seg->pointCount = static_cast<uint16_t>(breakAt);
    bool dot = false;
    if (!refit(segments, current, toleranceSquared, parameters, &dot)) {
      *index = current;
      return kSplitPoolShort;
    }
    stStrokeSegmentCbe* next = &segments[current + 1];
    std::memset(next, 0, sizeof *next);
    next->points = seg->points + (breakAt - 1);
    next->pointCount = static_cast<uint16_t>(m - breakAt + 1);
    if (!refit(segments, current + 1, toleranceSquared, parameters, &dot)) {
      *index = current + 1;
      return kSplitPoolShort;
    }
    ++current;
    if (dot) {
      // A dot has no parameters to measure an error with: the split ends with it.
      SetSegmentJointFromPrevious(segments, current);
      break;
    }
    next->flags &= ~1u;
    next->strokeWord =
        static_cast<uint16_t>(kContinuesSmoothly + (seg->strokeWord & kStrokeNumberMask));
    ClassifyStroke(next);
    next->location = kLocationMiddle;
  }
  *index = current + 1;
  return breaks;
}

}  // namespace

void GetXY(const uint16_t cubic[8], double t, double* x, double* y) {
  const double s = 1.0 - t;
  const double b0 = s * s * s, b1 = 3.0 * t * s * s, b2 = 3.0 * t * t * s, b3 = t * t * t;
  *x = b0 * cubic[0] + b1 * cubic[2] + b2 * cubic[4] + b3 * cubic[6];
  *y = b0 * cubic[1] + b1 * cubic[3] + b2 * cubic[5] + b3 * cubic[7];
}

int FitShortSegment(stStrokeSegmentCbe* segments, int index, double toleranceSquared) {
  stStrokeSegmentCbe* seg = &segments[index];
  const Point2us* p = seg->points;
  if (p == nullptr) return 0;
  const int n = seg->pointCount;
  Point2us a = p[0], b = p[0], c = p[0], d = p[0];
  if (n <= 3) {
    if (n == 3) {
      b = c = p[1];
      d = p[2];
    } else if (n == 2) {
      c = d = p[1];
    }
    seg->bezier.pt[0] = a;
    seg->bezier.pt[1] = b;
    seg->bezier.pt[2] = c;
    seg->bezier.pt[3] = d;
    seg->kind = kStrokeDian;
    seg->length = dist(a, d);
    return 1;
  }
  b = p[(n / 2) / 2];
  c = p[(3 * n / 2) / 2];
  d = p[n - 1];
  auto sq = [](Point2us u, Point2us v) {
    const int64_t dx = int64_t{u.x} - v.x, dy = int64_t{u.y} - v.y;
    return dx * dx + dy * dy;
  };
  const int64_t m = sq(a, b) + sq(b, c) + sq(c, d);
  if (!(kDotFactor * toleranceSquared > static_cast<double>(m))) return 0;
  seg->bezier.pt[0] = a;
  seg->bezier.pt[1] = b;
  seg->bezier.pt[2] = c;
  seg->bezier.pt[3] = d;
  seg->kind = kStrokeDian;
  seg->length = std::sqrt(static_cast<double>(m));
  return 1;
}

int FitSegmentBezier(stStrokeSegmentCbe* segment, double* parameters, double* length) {
  const int n = segment->pointCount;
  const Point2us* p = segment->points;
  if (p == nullptr || n <= 0) return 0;
  PoolTake pool;
  auto* chords = static_cast<double*>(pool.take(8ul * n, false));
  auto* sums = static_cast<double*>(pool.take(8ul * n, false));
  if (chords == nullptr || sums == nullptr) return kCbPoolExhausted;

  chords[0] = sums[0] = 0.0;
  for (int k = 1; k < n; ++k) {
    chords[k] = dist(p[k], p[k - 1]);
    sums[k] = sums[k - 1] + chords[k];
  }
  const double total = sums[n - 1];
  stPointCbe cubic;
  cubic.pt[0] = p[0];
  cubic.pt[3] = p[n - 1];
  if (total == 0.0) {
    // All points coincide: chord parameters are undefined, so they are spread evenly and the
    // cubic collapses onto the point.
    for (int k = 0; k < n; ++k) parameters[k] = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
    cubic.pt[1] = cubic.pt[2] = p[0];
  } else {
    parameters[0] = 0.0;
    for (int k = 1; k < n; ++k) parameters[k] = sums[k] / total;
    parameters[n - 1] = 1.0;
    // Sums in double precision; a system that does not settle keeps its last sweep, and only a
    // solver without pool memory fails the fit.
    const auto param = [parameters](int k) { return static_cast<float>(parameters[k]); };
    if (SolveInnerControlPoints(SumInnerControlPointEquations<double>(
                                    n, [p](int k) { return p[k]; }, param, cubic.pt[0], cubic.pt[3]),
                                &cubic) == kCbPoolExhausted) {
      return kCbPoolExhausted;
    }
  }
  segment->bezier = cubic;
  *length = total;
  return 0;
}

void SetSegmentJointFromPrevious(stStrokeSegmentCbe* segments, int index) {
  segments[index].flags &= ~1u;
  segments[index].location = followsChainEnd(segments, index) ? kLocationFirst : kLocationMiddle;
}

int SplitSegmentByFitError(stStrokeSegmentCbe* segments, int* index, double tolerance) {
  return splitSegment(segments, index, tolerance, static_cast<int>(kCbSegmentCapacity));
}

int DivideStroke(uint16_t* points, int pairCount, stStrokeSegmentCbe* segments, int* segmentCount,
                 double tolerance) {
  *segmentCount = 0;
  if (pairCount <= 0) return kCbOk;
  const auto pairs = static_cast<unsigned long>(pairCount);
  PoolTake pool;
  auto* at = static_cast<BreakPointIndex*>(pool.take(sizeof(BreakPointIndex) * pairs, true));
  auto* code = static_cast<double*>(pool.take(sizeof(double) * pairs, true));
  if (at == nullptr || code == nullptr) return kCbPoolExhausted;

  // Break list: stroke starts and ends, and corners, in list order.
  int entries = 0;
  auto add = [&](int pair, double value) {
    at[entries] = static_cast<BreakPointIndex>(pair);
    code[entries] = value;
    ++entries;
  };
  int first = 0;
  while (first < pairCount && !isPoint(points, first)) ++first;
  if (first == pairCount) return kCbOk;
  add(first, kBreakStrokeStart);
  bool open = true;  // the last stroke started has not been ended yet
  for (int i = first + 1; i < pairCount - 1; ++i) {
    if (!isPoint(points, i)) {
      add(i - 1, kBreakStrokeEnd);
      open = false;
      while (i < pairCount && !isPoint(points, i)) ++i;
      if (i >= pairCount) break;
      add(i, kBreakStrokeStart);
      open = true;
      continue;  // resumes at the pair after the stroke's first point
    }
    if (!cornerCandidate(points, pairCount, i)) continue;
    double cosine = 0.0;
    if (turnCosine(points, i, &cosine) && cosine < kCornerCosine) add(i, cosine);
  }
  // The last stroke's end is walked after the list's entries rather than stored in it: a list
  // that ends inside a stroke of one point would otherwise need one entry more than its pairs.
  int finalEnd = -1;
  if (open) {
    finalEnd = pairCount - 1;
    while (finalEnd > first && !isPoint(points, finalEnd)) --finalEnd;
  }

  auto* list = reinterpret_cast<Point2us*>(points);
  const int limit = static_cast<int>(kCbSegmentCapacity);
  const double toleranceSquared = tolerance * tolerance;
  int index = 0;
  uint16_t stroke = 0;
  auto stop = [&](int result) {
    *segmentCount = index;
    return result;
  };
  auto startRecord = [&](int pair) {
    std::memset(&segments[index], 0, sizeof segments[index]);
    segments[index].points = list + pair;
  };
  const int walked = entries + (finalEnd >= 0 ? 1 : 0);
  for (int e = 0; e < walked; ++e) {
    const int pair = e < entries ? static_cast<int>(at[e]) : finalEnd;
    const double entryCode = e < entries ? code[e] : kBreakStrokeEnd;
    if (entryCode == kBreakStrokeStart) {
      if (index >= limit) return stop(kCbTooManySegments);
      ++stroke;
      startRecord(pair);
      segments[index].location = kLocationFirst;
      continue;
    }
    stStrokeSegmentCbe* seg = &segments[index];
    seg->pointCount = static_cast<uint16_t>(pair - (seg->points - list) + 1);
    int result = 0;
    if (entryCode == kBreakStrokeEnd) {
      if (followsChainEnd(segments, index) && FitShortSegment(segments, index, toleranceSquared)) {
        SetSegmentJointFromPrevious(segments, index);
        if (seg->location == kLocationFirst) seg->location = kLocationAlone;
        ++index;
        continue;
      }
      seg->strokeWord = static_cast<uint16_t>(kEndsAtStrokeEnd + (stroke & kStrokeNumberMask));
      result = splitSegment(segments, &index, tolerance, limit);
      if (result >= 0) {
        uint8_t& location = segments[index - 1].location;
        if (location == kLocationFirst) location = kLocationAlone;
        if (location == kLocationMiddle) location = kLocationLast;
      }
    } else {
      if (sharperCornerNearby(at, code, e, entries)) continue;
      seg->strokeWord = static_cast<uint16_t>(kEndsAtCorner + (stroke & kStrokeNumberMask));
      result = splitSegment(segments, &index, tolerance, limit);
      if (result >= 0) {
        if (index >= limit) return stop(kCbTooManySegments);
        startRecord(pair);
      }
    }
    if (result == kSplitPoolShort) return stop(kCbNoSegment);
    if (result == kSplitArrayFull) return stop(kCbTooManySegments);
  }
  return stop(kCbOk);
}
