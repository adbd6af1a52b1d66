// Loop chaining and the cubic fit of one loop part.
#include "contour/loop_output.h"

#include <cmath>
#include <utility>
#include <vector>

#include "contour/pool_scratch.h"
#include "contour/width_curve_fitting.h"
#include "engine/engine_block.h"

namespace {

constexpr int kMaxFittedPoints = 1024;
const ssTagPOINTf kLoopMarker = {float(kNoPointCoord), float(kNoPointCoord), 0.0f, 0.0f};

bool isMarkerF(const ssTagPOINTf& p) { return pointsEqual(p, kLoopMarker); }

struct Run {
  int from;
  int to;
};

}  // namespace

int IsInnerIntersectPoint(MyArray<ssTagPOINTf>&, int, ssTagPOINTf* point, MyArray<ssTagPOINTf>& crossPoints,
                          int crossCount) {
  for (int i = 0; i < crossCount; ++i)
    if (pointsEqual(*point, crossPoints.data[i])) return 1;
  return 0;
}

void loopExtract(MyArray<ssTagPOINTf>& border, int borderCount, MyArray<ssTagPOINTf>& loops, int* loopPointCount,
                 int* loopCount, MyArray<ssTagPOINTf>& crossPoints, int crossCount, MyArray<int>& breakIndices,
                 int* breakCount) {
  *loopPointCount = 0;
  *loopCount = 0;
  *breakCount = 0;
  EnsureArrayRoom(loops, unsigned(2 * (borderCount > 0 ? borderCount : 0) + 1));
  EnsureArrayRoom(breakIndices, 1024u);
  for (unsigned i = 0; i < breakIndices.capacity; ++i) breakIndices.data[i] = 0;
  if (borderCount <= 0) return;
  const ssTagPOINTf* P = border.data;

  std::vector<Run> runs;
  for (int i = 0, start = -1; i < borderCount; ++i) {
    if (isMarkerF(P[i])) {
      if (start >= 0 && i - start >= 2) runs.push_back({start, i - 1});
      start = -1;
    } else if (start < 0) {
      start = i;
    }
  }
  // A piece found twice (same first and last point) counts once.
  std::vector<Run> remaining;
  std::vector<bool> dropped(runs.size(), false);
  for (size_t r = 0; r < runs.size(); ++r) {
    if (dropped[r]) continue;
    remaining.push_back(runs[r]);
    for (size_t s = r + 1; s < runs.size(); ++s)
      if (pointsEqual(P[runs[s].from], P[runs[r].from]) && pointsEqual(P[runs[s].to], P[runs[r].to])) dropped[s] = true;
  }
  auto takeOut = [&](size_t i) {
    const Run last = remaining.back();
    remaining.pop_back();
    if (i < remaining.size()) remaining[i] = {last.to, last.from};
  };

  auto emit = [&](const std::vector<Run>& chain) {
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
        if (IsInnerIntersectPoint(border, borderCount, &p, crossPoints, crossCount) == 1) {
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

  while (!remaining.empty()) {
    std::vector<Run> chain{remaining[0]};
    takeOut(0);
    while (!chain.empty()) {
      const ssTagPOINTf& last = P[chain.back().to];
      if (pointsEqual(P[chain.front().from], last)) {
        emit(chain);
        break;
      }
      bool found = false;
      for (size_t i = 0; i < remaining.size() && !found; ++i) {
        const Run r = remaining[i];
        if (pointsEqual(P[r.from], last)) {
          chain.push_back(r);
          found = true;
        } else if (pointsEqual(P[r.to], last)) {
          chain.push_back({r.to, r.from});
          found = true;
        }
        if (found) takeOut(i);
      }
      if (!found) chain.pop_back();  // a dead end: that piece is lost
    }
  }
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
