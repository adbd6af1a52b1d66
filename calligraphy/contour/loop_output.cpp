// Loop chaining and the cubic fit of one loop part.
#include "loop_output.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "pool_scratch.h"
#include "width_curve_fitting.h"
#include "calligraphy/engine/engine_block.h"

namespace {

constexpr int kMaxFittedPoints = 1024;
const ssTagPOINTf kLoopMarker = {float(kNoPointCoord), float(kNoPointCoord), 0.0f, 0.0f};

bool isMarkerF(const ssTagPOINTf& p) { return pointsEqual(p, kLoopMarker); }

struct Run {
  int from;
  int to;
};

// Half a pixel: a loop no wider than this round a straight line covers no pixel once rounded.
constexpr float kSliverWidth = 0.5f;

// True when every point of chain[first..] lies within kSliverWidth of one straight line: those
// runs retrace themselves and enclose nothing. Such a sliver arises where border pieces run over
// the same line, as the overlapping caps of a closed stroke under a wide brush do.
bool isSliver(const ScratchVector<Run>& chain, size_t first, const ssTagPOINTf* P) {
  auto eachPoint = [&](auto&& visit) {
    for (size_t c = first; c < chain.size(); ++c) {
      const Run& run = chain[c];
      const int step = run.to >= run.from ? 1 : -1;
      for (int k = run.from;; k += step) {
        visit(P[k]);
        if (k == run.to) break;
      }
    }
  };
  // The line runs from the first point to the point farthest from it.
  const ssTagPOINTf a = P[chain[first].from];
  ssTagPOINTf b = a;
  double farthest = 0.0;
  eachPoint([&](const ssTagPOINTf& p) {
    const double d = std::hypot(double(p.x) - a.x, double(p.y) - a.y);
    if (d > farthest) {
      farthest = d;
      b = p;
    }
  });
  if (farthest <= kSliverWidth) return true;
  const double ux = (double(b.x) - a.x) / farthest, uy = (double(b.y) - a.y) / farthest;
  bool thin = true;
  eachPoint([&](const ssTagPOINTf& p) {
    if (std::fabs(ux * (double(p.y) - a.y) - uy * (double(p.x) - a.x)) > kSliverWidth) thin = false;
  });
  return thin;
}

// The length of the run's polyline.
double runLength(const Run& run, const ssTagPOINTf* P) {
  const int step = run.to >= run.from ? 1 : -1;
  double length = 0.0;
  for (int k = run.from; k != run.to; k += step) {
    const double dx = double(P[k + step].x) - P[k].x, dy = double(P[k + step].y) - P[k].y;
    length += std::sqrt(dx * dx + dy * dy);
  }
  return length;
}

// The first run of the chain that starts where the chain now ends (chain.size() when none): the
// runs from there on close a loop.
size_t closingRun(const ScratchVector<Run>& chain, const ssTagPOINTf* P) {
  const ssTagPOINTf& last = P[chain.back().to];
  for (size_t k = 0; k < chain.size(); ++k)
    if (pointsEqual(P[chain[k].from], last)) return k;
  return chain.size();
}

// IsInnerIntersectPoint for many points against one list of crossing points, through a hash of
// cells 0.002 wide: a point within 0.001 of a crossing point in x and in y lies in the crossing
// point's cell or in a neighbouring one. A scribble's loops pass thousands of points, and its
// border keeps thousands of crossing points.
class CrossingPointLookup {
 public:
  CrossingPointLookup(const ssTagPOINTf* points, int count) : points_(points) {
    size_t size = 16;
    while (size < 2 * size_t(count > 0 ? count : 0)) size *= 2;
    mask_ = size - 1;
    head_.assign(size, -1);
    next_.assign(size_t(count > 0 ? count : 0), -1);
    for (int i = 0; i < count; ++i) {
      if (!regular(points[i])) {
        irregular_.push_back(i);  // far out, infinite or NaN: compared one by one
        continue;
      }
      const size_t h = slot(cell(points[i].x), cell(points[i].y));
      next_[size_t(i)] = head_[h];
      head_[h] = i;
    }
  }

  // pointsEqual with one of the points: x and y each within 0.001.
  bool contains(const ssTagPOINTf& p) const {
    if (!regular(p)) {  // only an irregular point can be that close to it
      for (int i : irregular_)
        if (pointsEqual(p, points_[i])) return true;
      return false;
    }
    const int64_t cx = cell(p.x), cy = cell(p.y);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int i = head_[slot(cx + dx, cy + dy)]; i >= 0; i = next_[size_t(i)])
          if (pointsEqual(p, points_[i])) return true;
    return false;
  }

 private:
  // Within this, cells are exact enough; beyond it floats lie more than 0.001 apart anyway.
  static bool regular(const ssTagPOINTf& p) { return std::fabs(p.x) < 1e9f && std::fabs(p.y) < 1e9f; }
  static int64_t cell(float v) { return int64_t(std::floor(double(v) / 0.002)); }
  size_t slot(int64_t cx, int64_t cy) const {
    const uint64_t h = uint64_t(cx) * 0x9E3779B97F4A7C15ull ^ (uint64_t(cy) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return size_t(h ^ (h >> 29)) & mask_;
  }

  const ssTagPOINTf* points_;
  size_t mask_ = 0;
  ScratchVector<int> head_, next_, irregular_;
};

}  // namespace

int IsInnerIntersectPoint(MyArray<ssTagPOINTf>&, int, ssTagPOINTf* point, MyArray<ssTagPOINTf>& crossPoints,
                          int crossCount) {
  for (int i = 0; i < crossCount; ++i)
    if (pointsEqual(*point, crossPoints.data[i])) return 1;
  return 0;
}

bool BorderClosure::leftOpen() const { return droppedLength > kOpenBorderShare * pieceLength; }

void loopExtract(MyArray<ssTagPOINTf>& border, int borderCount, MyArray<ssTagPOINTf>& loops, int* loopPointCount,
                 int* loopCount, MyArray<ssTagPOINTf>& crossPoints, int crossCount, MyArray<int>& breakIndices,
                 int* breakCount, BorderClosure* closure) {
  *loopPointCount = 0;
  *loopCount = 0;
  *breakCount = 0;
  BorderClosure measured;
  EnsureArrayRoom(loops, unsigned(2 * (borderCount > 0 ? borderCount : 0) + 1));
  EnsureArrayRoom(breakIndices, 1024u);
  for (unsigned i = 0; i < breakIndices.capacity; ++i) breakIndices.data[i] = 0;
  if (borderCount <= 0) {
    if (closure != nullptr) *closure = measured;
    return;
  }
  const ssTagPOINTf* P = border.data;
  const CrossingPointLookup crossings(crossPoints.data, crossCount);

  ScratchVector<Run> runs;
  for (int i = 0, start = -1; i < borderCount; ++i) {
    if (isMarkerF(P[i])) {
      if (start >= 0 && i - start >= 2) runs.push_back({start, i - 1});
      start = -1;
    } else if (start < 0) {
      start = i;
    }
  }
  // A piece found twice (same first and last point) counts once.
  ScratchVector<Run> remaining;
  ScratchVector<bool> dropped(runs.size(), false);
  for (size_t r = 0; r < runs.size(); ++r) {
    if (dropped[r]) continue;
    remaining.push_back(runs[r]);
    measured.pieceLength += runLength(runs[r], P);
    for (size_t s = r + 1; s < runs.size(); ++s)
      if (pointsEqual(P[runs[s].from], P[runs[r].from]) && pointsEqual(P[runs[s].to], P[runs[r].to])) dropped[s] = true;
  }
  auto takeOut = [&](size_t i) {
    const Run last = remaining.back();
    remaining.pop_back();
    if (i < remaining.size()) remaining[i] = {last.to, last.from};
  };

  auto emit = [&](const ScratchVector<Run>& chain) {
    const bool firstLoop = *loopCount == 0;
    int held = -1;
    bool recorded = false;
    bool firstPoint = true;
    for (const Run& run : chain) {
      const int step = run.to >= run.from ? 1 : -1;
      for (int k = run.from; k != run.to; k += step) {
        ssTagPOINTf p = P[k];
        const int index = (*loopPointCount)++;
        loops[unsigned(index)] = p;
        if (crossings.contains(p)) {  // IsInnerIntersectPoint
          if (firstPoint && !firstLoop) {
            held = index;
          } else {
            breakIndices[unsigned((*breakCount)++)] = index;
            recorded = true;
          }
        }
        firstPoint = false;
      }
    }
    if (held >= 0 && !recorded) breakIndices[unsigned((*breakCount)++)] = held;
    breakIndices[unsigned((*breakCount)++)] = -1;
    loops[unsigned((*loopPointCount)++)] = kLoopMarker;
    ++*loopCount;
  };

  // Where pieces meet more than two at a point, the greedy chaining could close a loop through
  // pieces that a larger loop needs and leave that loop open. So a chain that comes back to one of
  // its own points closes the loop it made there and goes on from that point, and a piece that
  // would close a sliver is passed over while another one continues the chain.
  while (!remaining.empty()) {
    ScratchVector<Run> chain{remaining[0]};
    takeOut(0);
    while (!chain.empty()) {
      const size_t closing = closingRun(chain, P);
      if (closing == 0) {
        emit(chain);
        break;
      }
      if (closing < chain.size()) {
        emit(ScratchVector<Run>(chain.begin() + std::ptrdiff_t(closing), chain.end()));
        chain.resize(closing);
        continue;
      }
      const ssTagPOINTf& last = P[chain.back().to];
      bool found = false;
      for (size_t i = 0; i < remaining.size() && !found; ++i) {
        const Run r = remaining[i];
        if (pointsEqual(P[r.from], last)) {
          chain.push_back(r);
        } else if (pointsEqual(P[r.to], last)) {
          chain.push_back({r.to, r.from});
        } else {
          continue;
        }
        const size_t closes = closingRun(chain, P);
        if (closes < chain.size() && isSliver(chain, closes, P)) {
          chain.pop_back();
          continue;
        }
        found = true;
        takeOut(i);
      }
      if (!found) {  // a dead end: that piece is lost
        measured.droppedLength += runLength(chain.back(), P);
        chain.pop_back();
      }
    }
  }
  if (closure != nullptr) *closure = measured;
}

int IsSegmentRight(MyArray<ssTagPOINT>& loopPoints, int count, const int* breakIndices, int breakCount) {
  if (breakCount <= 0 || breakIndices[0] == -1) return 0;
  int ends = 0;
  for (int i = 0; i < breakCount; ++i) {
    if (breakIndices[i] != -1) continue;
    if (i > 0 && breakIndices[i - 1] == -1) return 0;
    ++ends;
  }
  int markers = 0;
  for (int i = 0; i < count; ++i)
    if (loopPoints.data[i].x == kNoPointCoord && loopPoints.data[i].y == kNoPointCoord) ++markers;
  return ends == markers ? 1 : 0;
}

int IsCircleArc(const ssTagPOINT* points, int n) {
  if (n <= 4) return 0;
  for (int i = 0; i + 2 < n; ++i) {
    const float ux = float(points[i + 1].x - points[i].x), uy = float(points[i + 1].y - points[i].y);
    const float vx = float(points[i + 2].x - points[i + 1].x), vy = float(points[i + 2].y - points[i + 1].y);
    const float c = (ux * vx + uy * vy) / (std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy));
    if (!(c >= 0.3f)) return 0;  // a repeated point makes no arc either
  }
  return 1;
}

void CubicBezierFitting(ssTagPOINT* out, int* outCount, ssTagPOINT* points, int n, float errorBound) {
  *outCount = 0;
  points[n] = {0x7FFF, 0, 0.0f, 0.0f};
  const unsigned bytes = unsigned(4 * (n + 1) > 4096 ? 4 * (n + 1) : 4096);
  void* pointRoom = nullptr;
  void* widthRoom = nullptr;
  int taken = cb_malloc_new(&pointRoom, bytes);
  if (pointRoom != nullptr) taken += cb_malloc_new(&widthRoom, bytes);
  if (widthRoom != nullptr) {
    Point2S_* fitted = static_cast<Point2S_*>(pointRoom);
    float* widths = static_cast<float*>(widthRoom);
    int position = 0;
    float errorSum = 0.0f;
    OnCurveFitting(fitted, widths, points, n + 1, &position, errorBound, &errorSum, int(bytes / 4));
    int count = position / 4;
    if (count > kMaxFittedPoints) count = kMaxFittedPoints;
    for (int i = 0; i < count; ++i) out[i] = {fitted[i].x, fitted[i].y, widths[i], 0.0f};
    *outCount = count > 0 ? count : 0;
  }
  if (taken > 0) cb_free(unsigned(taken));
}

void InitContourBasedHBEngine(char* ram) { InitGlobalRam(ram); }
