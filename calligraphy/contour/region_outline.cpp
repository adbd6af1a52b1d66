// The region a closed border fills, by scan lines on a grid, and its boundary followed cell side by
// cell side into loops.
//
// Filling: each row of cells is sampled on the horizontal line through the cells' centres. Every
// edge of the border that the line crosses gives the x of its crossing and its direction; sorted
// by x, the running sum of the directions is the winding number of the stretch that follows, and
// the cells whose centres lie in a stretch of winding 1 or more are in the region. An edge meets
// the rows whose centre lines lie in [its lower y, its upper y), the same half-open rule at every
// vertex, so a line through a vertex counts the border there once.
//
// Tracing: a cell side between a cell in the region and one outside is a boundary edge, directed
// so that the region lies on its right; following such edges from corner to corner (turning right
// first where two meet, so that cells touching only at a corner make separate loops) closes each
// loop. The loops are then turned round so that the region lies on their left, as the swept border
// runs, thinned to their corners and then to within one cell (Douglas-Peucker).
//
// Memory: a byte per cell and a byte per corner, at most kMaxRegionCells each, plus one entry per
// crossing of an edge with a row and the loops' corners, all from the contour scratch heap.
#include "contour/region_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/scratch_heap.h"

namespace {

bool finite(const ssTagPOINTf& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Extent {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
};

// Cells of a grid over the extent, with its margins: one empty cell and rounding on each side.
double gridCells(const Extent& e, double cell) {
  return (std::ceil((e.maxX - e.minX) / cell) + 3.0) * (std::ceil((e.maxY - e.minY) / cell) + 3.0);
}

Extent extentOf(const ssTagPOINTf* border, int count) {
  Extent e;
  for (int i = 0; i < count; ++i) {
    const ssTagPOINTf& p = border[i];
    if (!finite(p)) continue;
    if (!e.any) {
      e.minX = e.maxX = p.x;
      e.minY = e.maxY = p.y;
      e.any = true;
      continue;
    }
    e.minX = std::min(e.minX, double(p.x));
    e.maxX = std::max(e.maxX, double(p.x));
    e.minY = std::min(e.minY, double(p.y));
    e.maxY = std::max(e.maxY, double(p.y));
  }
  return e;
}

// The grid: cells [0, width) x [0, height), cell (i, j) spanning x in ox + [i, i + 1) * cell and y
// in oy + [j, j + 1) * cell, with a margin of at least one empty cell all round.
struct Grid {
  double ox, oy, cell;
  int width, height;
  ScratchVector<uint8_t> in;  // 1 for a cell of the region

  bool inside(int i, int j) const {
    return i >= 0 && j >= 0 && i < width && j < height && in[size_t(j) * size_t(width) + size_t(i)] != 0;
  }
  // The first row whose centre line is at or below y (by the same arithmetic for every vertex).
  int rowAtOrBelow(double y) const { return int(std::ceil((y - oy) / cell - 0.5)); }
  int columnAtOrRight(double x) const { return int(std::ceil((x - ox) / cell - 0.5)); }
};

struct Crossing {
  float x;
  int direction;  // +1 for an edge going down the page, -1 going up
};

void fill(Grid& g, const ssTagPOINTf* border, int count) {
  // The closed border's edges: i -> i + 1, and the last point back to the first.
  auto forEachEdge = [&](auto&& visit) {
    for (int i = 0; i < count; ++i) {
      const ssTagPOINTf& p = border[i];
      const ssTagPOINTf& q = border[i + 1 < count ? i + 1 : 0];
      if (!finite(p) || !finite(q) || p.y == q.y) continue;
      visit(p, q);
    }
  };
  auto rowsOf = [&](const ssTagPOINTf& p, const ssTagPOINTf& q) {
    const int a = g.rowAtOrBelow(std::min(p.y, q.y)), b = g.rowAtOrBelow(std::max(p.y, q.y));
    return std::make_pair(std::max(a, 0), std::min(b, g.height));
  };
  ScratchVector<int> first(size_t(g.height) + 1, 0);  // row j's crossings: [first[j], first[j + 1])
  forEachEdge([&](const ssTagPOINTf& p, const ssTagPOINTf& q) {
    const auto [a, b] = rowsOf(p, q);
    for (int j = a; j < b; ++j) ++first[size_t(j) + 1];
  });
  for (int j = 0; j < g.height; ++j) first[size_t(j) + 1] += first[size_t(j)];
  ScratchVector<Crossing> crossings(size_t(first[size_t(g.height)]));
  ScratchVector<int> next(first.begin(), first.end() - 1);
  forEachEdge([&](const ssTagPOINTf& p, const ssTagPOINTf& q) {
    const auto [a, b] = rowsOf(p, q);
    const double slope = (double(q.x) - p.x) / (double(q.y) - p.y);
    for (int j = a; j < b; ++j) {
      const double y = g.oy + (j + 0.5) * g.cell;
      crossings[size_t(next[size_t(j)]++)] = {float(p.x + (y - p.y) * slope), p.y < q.y ? 1 : -1};
    }
  });
  for (int j = 0; j < g.height; ++j) {
    Crossing* row = crossings.data() + first[size_t(j)];
    const int n = first[size_t(j) + 1] - first[size_t(j)];
    std::sort(row, row + n, [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    uint8_t* cells = g.in.data() + size_t(j) * size_t(g.width);
    int winding = 0;
    for (int k = 0; k < n; ++k) {
      winding += row[k].direction;
      if (winding < 1 || k + 1 == n) continue;
      // The centres from this crossing's x up to (not including) the next one's.
      const int from = std::max(g.columnAtOrRight(row[k].x), 0);
      const int to = std::min(g.columnAtOrRight(row[k + 1].x), g.width);
      for (int i = from; i < to; ++i) cells[i] = 1;
    }
  }
}

// Directions of travel along cell sides: east, south, west, north (y grows down the page).
constexpr int kStepX[4] = {1, 0, -1, 0};
constexpr int kStepY[4] = {0, 1, 0, -1};

// Whether the cell side leaving corner (i, j) in direction d has a region cell on its right and
// none on its left.
bool boundaryEdge(const Grid& g, int i, int j, int d) {
  switch (d) {
    case 0: return g.inside(i, j) && !g.inside(i, j - 1);
    case 1: return g.inside(i - 1, j) && !g.inside(i, j);
    case 2: return g.inside(i - 1, j - 1) && !g.inside(i - 1, j);
    default: return g.inside(i, j - 1) && !g.inside(i - 1, j - 1);
  }
}

// Twice the signed area of a closed polygon (positive for a loop with its inside on the right as
// drawn, y down).
double twiceArea(const ScratchVector<std::pair<int, int>>& corners) {
  double sum = 0.0;
  for (size_t k = 0; k < corners.size(); ++k) {
    const auto& a = corners[k];
    const auto& b = corners[(k + 1) % corners.size()];
    sum += double(a.first) * b.second - double(b.first) * a.second;
  }
  return sum;
}

// Marks, in keep, the corners of the closed polygon pts to keep so that every dropped one lies
// within tolerance of the chord that replaces it: split at the corner farthest from the first,
// then each half by the farthest corner from its chord.
void thin(const ScratchVector<std::pair<double, double>>& pts, double tolerance, ScratchVector<char>& keep) {
  const size_t n = pts.size();
  keep.assign(n, 0);
  keep[0] = 1;
  size_t far = 0;
  double best = -1.0;
  for (size_t k = 1; k < n; ++k) {
    const double d = std::hypot(pts[k].first - pts[0].first, pts[k].second - pts[0].second);
    if (d > best) {
      best = d;
      far = k;
    }
  }
  keep[far] = 1;
  ScratchVector<std::pair<size_t, size_t>> stretches{{0, far}, {far, n}};  // index n is corner 0 again
  while (!stretches.empty()) {
    const auto [a, b] = stretches.back();
    stretches.pop_back();
    if (b <= a + 1) continue;
    const auto& pa = pts[a];
    const auto& pb = pts[b % n];
    const double cx = pb.first - pa.first, cy = pb.second - pa.second, chord = std::hypot(cx, cy);
    double farthest = -1.0;
    size_t at = a;
    for (size_t k = a + 1; k < b; ++k) {
      const double dx = pts[k].first - pa.first, dy = pts[k].second - pa.second;
      const double d = chord > 0.0 ? std::fabs(cx * dy - cy * dx) / chord : std::hypot(dx, dy);
      if (d > farthest) {
        farthest = d;
        at = k;
      }
    }
    if (farthest <= tolerance) continue;
    keep[at] = 1;
    stretches.push_back({a, at});
    stretches.push_back({at, b});
  }
}

}  // namespace

float RegionCellSize(const ssTagPOINTf* border, int count, float fitError) {
  const Extent e = extentOf(border, count);
  if (!e.any) return 0.0f;
  const double spanX = e.maxX - e.minX, spanY = e.maxY - e.minY;
  if (spanX <= 0.0 && spanY <= 0.0) return 0.0f;
  double cell = double(fitError) / double(kRegionCellsPerFitError);
  if (!(cell > 0.0)) cell = 1.0;
  // Each step a quarter coarser; 64 steps span any float extent.
  for (int step = 0; step < 64 && gridCells(e, double(float(cell))) > double(kMaxRegionCells); ++step) cell *= 1.25;
  return float(cell);
}

int TraceFilledRegion(const ssTagPOINTf* border, int count, float cell, MyArray<ssTagPOINTf>& loops,
                      int* loopPointCount) {
  *loopPointCount = 0;
  const Extent e = extentOf(border, count);
  if (!e.any || !(cell > 0.0f) || count < 3) return 0;
  if (gridCells(e, cell) > double(kMaxRegionCells)) return 0;  // a cell too small for the border
  Grid g;
  g.cell = cell;
  g.ox = e.minX - g.cell;
  g.oy = e.minY - g.cell;
  g.width = int(std::ceil((e.maxX - e.minX) / g.cell) + 3.0);
  g.height = int(std::ceil((e.maxY - e.minY) / g.cell) + 3.0);
  g.in.assign(size_t(g.width) * size_t(g.height), 0);
  fill(g, border, count);

  // Each corner's four bits: the boundary edges leaving it that a loop has taken.
  const size_t cornersPerRow = size_t(g.width) + 1;
  ScratchVector<uint8_t> taken(cornersPerRow * (size_t(g.height) + 1), 0);
  ScratchVector<std::pair<int, int>> corners;
  ScratchVector<std::pair<double, double>> pts;
  ScratchVector<char> keep;
  const ssTagPOINTf marker = {float(kNoPointCoord), float(kNoPointCoord), 0.0f, 0.0f};
  int loopCount = 0;
  // Every loop has an eastward edge; start one at each such edge no loop has taken yet.
  for (int j0 = 0; j0 < g.height; ++j0)
    for (int i0 = 0; i0 < g.width; ++i0) {
      if ((taken[size_t(j0) * cornersPerRow + size_t(i0)] & 1u) != 0 || !boundaryEdge(g, i0, j0, 0)) continue;
      corners.clear();
      int i = i0, j = j0, d = 0;
      do {
        taken[size_t(j) * cornersPerRow + size_t(i)] |= uint8_t(1u << d);
        i += kStepX[d];
        j += kStepY[d];
        // Right turn first, then straight on, then left: where cells of the region touch only at
        // a corner, each keeps a loop of its own.
        int next = -1;
        for (int turn : {1, 0, 3})
          if (boundaryEdge(g, i, j, (d + turn) % 4)) {
            next = (d + turn) % 4;
            break;
          }
        if (next != d) corners.push_back({i, j});  // a turn: keep the corner
        d = next;
      } while (d >= 0 && !(i == i0 && j == j0 && d == 0));
      if (d < 0 || corners.size() < 4) continue;  // cannot happen on a grid with empty margins
      if (std::fabs(twiceArea(corners)) <= 4.0) continue;  // two cells or fewer
      // Reversed, so that the region lies on the left; then thinned.
      std::reverse(corners.begin(), corners.end());
      pts.clear();
      for (const auto& c : corners) pts.push_back({g.ox + c.first * g.cell, g.oy + c.second * g.cell});
      thin(pts, g.cell, keep);
      int kept = 0;
      for (char k : keep) kept += k != 0 ? 1 : 0;
      if (kept < 3) continue;
      const unsigned needed = unsigned(*loopPointCount + kept + 1);
      if (loops.capacity < needed) EnsureArrayRoom(loops, std::max(needed, 2 * loops.capacity));
      for (size_t k = 0; k < pts.size(); ++k)
        if (keep[k] != 0) loops.data[(*loopPointCount)++] = {float(pts[k].first), float(pts[k].second), 0.0f, 0.0f};
      loops.data[(*loopPointCount)++] = marker;
      ++loopCount;
    }
  return loopCount;
}

int BreakTracedLoops(const MyArray<ssTagPOINTf>& loops, int loopPointCount, MyArray<int>& breaks) {
  const ssTagPOINTf* P = loops.data;
  auto isMarker = [&](int i) { return P[i].x == float(kNoPointCoord) && P[i].y == float(kNoPointCoord); };
  struct Loop {
    int start, n;
  };
  ScratchVector<Loop> spans;
  for (int start = 0, end = 0; start < loopPointCount; start = end + 1) {
    end = start;
    while (end < loopPointCount && !isMarker(end)) ++end;
    if (end > start) spans.push_back({start, end - start});
  }
  // The turn at each point, in degrees; each loop breaks at its sharpest.
  ScratchVector<double> turn(size_t(loopPointCount > 0 ? loopPointCount : 0), 0.0);
  ScratchVector<char> isBreak(turn.size(), 0);
  ScratchVector<int> corners;
  int pieces = 0, points = 0;
  for (const Loop& l : spans) {
    int sharpest = l.start;
    for (int k = 0; k < l.n; ++k) {
      const ssTagPOINTf& a = P[l.start + (k + l.n - 1) % l.n];
      const ssTagPOINTf& b = P[l.start + k];
      const ssTagPOINTf& c = P[l.start + (k + 1) % l.n];
      const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, vx = double(c.x) - b.x, vy = double(c.y) - b.y;
      const double t = std::fabs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy)) * 57.29577951308232;
      turn[size_t(l.start + k)] = t;
      if (t > turn[size_t(sharpest)]) sharpest = l.start + k;
      if (t >= double(kBreakTurnDegrees)) corners.push_back(l.start + k);
    }
    isBreak[size_t(sharpest)] = 1;
    ++pieces;
    points += l.n;
  }
  // Then the sharpest corners, as many as the budget holds.
  std::stable_sort(corners.begin(), corners.end(), [&](int a, int b) { return turn[size_t(a)] > turn[size_t(b)]; });
  for (int c : corners) {
    if (pieces >= kBreakPieces) break;
    if (isBreak[size_t(c)] != 0) continue;
    isBreak[size_t(c)] = 1;
    ++pieces;
  }
  // Then long stretches between breaks (around the loop's end too), each at its sharpest turn away
  // from its ends, until none spans more than partPoints: about kBreakPieces more parts at most.
  const int partPoints = std::max(kMaxPartPoints, (2 * points + kBreakPieces - 1) / kBreakPieces);
  for (const Loop& l : spans) {
    const int n = l.n;
    char* at = isBreak.data() + l.start;
    const double* bend = turn.data() + l.start;
    for (bool split = true; split;) {
      split = false;
      int first = 0;
      while (at[first] == 0) ++first;
      for (int a = first, steps = 0; steps < n;) {
        int b = (a + 1) % n, length = 1;
        while (at[b] == 0) {
          b = (b + 1) % n;
          ++length;
        }
        if (length > partPoints) {
          int best = (a + length / 2) % n;
          for (int k = length / 4; k <= length - length / 4; ++k)
            if (bend[(a + k) % n] > bend[best]) best = (a + k) % n;
          at[best] = 1;
          split = true;
        }
        steps += length;
        a = b;
      }
    }
  }
  int written = 0;
  auto put = [&](int value) {
    const unsigned needed = unsigned(written + 1);
    if (breaks.capacity < needed) EnsureArrayRoom(breaks, std::max(needed, 2 * breaks.capacity + 16));
    breaks.data[written++] = value;
  };
  for (const Loop& l : spans) {
    for (int k = 0; k < l.n; ++k)
      if (isBreak[size_t(l.start + k)] != 0) put(l.start + k);
    put(-1);
  }
  return written;
}
