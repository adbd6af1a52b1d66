// The border-repair steps that take shortcuts for scribbled borders, each against its plain form
// kept here as the oracle: the self-crossing search against the loop over every chain pair, the
// search for nearby crossings against a filter of the full list, loop deletion at virtual points
// against a shortest-crossing search over every crossing, the cutting of the border at its
// crossings (and the one pass that also cuts at y turns), the removal of inner pieces, and the
// matching of loop points to crossing points. Inputs are borders on a small integer grid (vertices
// shared, edges collinear and overlapping) and the swept borders of seeded scribbles, tangles,
// zigzags and plain strokes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "border_segmentation.h"
#include "calligraphy/contour/contour_style_drawing.h"
#include "loop_output.h"
#include "calligraphy/contour/polyline_intersection.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"
#include "calligraphy/tests/stroke_shapes.h"

// Crossing lists compare pair by pair (found by argument-dependent lookup, so at file scope).
static bool operator==(const Line_Intersection_Point& a, const Line_Intersection_Point& b) {
  return a.segment1 == b.segment1 && a.segment2 == b.segment2;
}

namespace {

using ContourRepairStepsTest = EngineTest;

const ssTagPOINTf kMark = {-1024.0f, -1024.0f, 0.0f, 0.0f};
bool samePoints(const ssTagPOINTf* a, const ssTagPOINTf* b, int n) {
  for (int i = 0; i < n; ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(ssTagPOINTf)) != 0) return false;
  return true;
}

// Every self-crossing as the loop over all chain pairs finds them: chains i < j, each pair's
// crossings in the order the chain test gives them, ordered within a pair and without
// neighbouring segments.
std::vector<Line_Intersection_Point> crossingsByAllPairs(const std::vector<ssTagPOINTf>& points) {
  std::vector<Line_Intersection_Point> all;
  const int n = int(points.size());
  if (n < 2) return all;
  std::vector<Monotone_Chain> chains(static_cast<size_t>(n));
  int chainCount = 0;
  getMonotoneChain(points.data(), n, chains.data(), &chainCount);
  std::vector<Line_Intersection_Point> room(size_t(4 * n + 64));
  for (int i = 0; i < chainCount; ++i)
    for (int j = i + 1; j < chainCount; ++j) {
      int found = 0;
      getCrossPointBetween2MonotoneChain(points.data(), points.data(), chains[size_t(i)], chains[size_t(j)], room.data(),
                                         &found, int(room.size()));
      EXPECT_LE(found, int(room.size()));
      for (int k = 0; k < found && k < int(room.size()); ++k) {
        const int s1 = std::min(room[size_t(k)].segment1, room[size_t(k)].segment2);
        const int s2 = std::max(room[size_t(k)].segment1, room[size_t(k)].segment2);
        if (s2 - s1 != 1) all.push_back({s1, s2});
      }
    }
  return all;
}

std::vector<Line_Intersection_Point> crossingsBySearch(const std::vector<ssTagPOINTf>& points, int room) {
  std::vector<Line_Intersection_Point> out(size_t(std::max(room, 1)));
  int stored = 0;
  const int found = getLineSelfIntersectPoint(points.data(), int(points.size()), out.data(), &stored, room);
  EXPECT_EQ(stored, std::min(found, room));
  out.resize(size_t(stored));
  return out;
}

// The plain cutting of a closed border at its crossings: the crossings filtered against the last
// kept one, two entries each, stably sorted by segment and distance, merged, inserted, cleaned.
std::vector<ssTagPOINTf> cutByPlainSteps(const std::vector<ssTagPOINTf>& border) {
  const int n = int(border.size());
  const std::vector<Line_Intersection_Point> crossings = crossingsByAllPairs(border);
  std::vector<Line_Intersection_Point> kept;
  for (const Line_Intersection_Point& c : crossings) {
    if (!kept.empty()) {
      const Line_Intersection_Point& last = kept.back();
      const bool neighbour = (c.segment1 == last.segment1 && std::abs(c.segment2 - last.segment2) == 1) ||
                             (c.segment2 == last.segment2 && std::abs(c.segment1 - last.segment1) == 1);
      if (neighbour && !IsSamePoint(get_Self_Cross_Point(border.data(), n, c.segment1, c.segment2),
                                    get_Self_Cross_Point(border.data(), n, last.segment1, last.segment2)))
        continue;
    }
    kept.push_back(c);
  }
  struct Entry {
    ssTagPOINTf point;
    int segment;
    float distance;
  };
  std::vector<Entry> entries;
  for (const Line_Intersection_Point& c : kept) {
    if (c.segment1 == 0 && c.segment2 == n - 2) continue;
    const ssTagPOINTf x = get_Self_Cross_Point(border.data(), n, c.segment1, c.segment2);
    if (x.x == -1024.0f) continue;
    entries.push_back({x, c.segment1, get_Distance(border[size_t(c.segment1)], x)});
    entries.push_back({x, c.segment2, get_Distance(border[size_t(c.segment2)], x)});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.distance < b.distance;
  });
  std::vector<Entry> merged;
  for (const Entry& e : entries)
    if (merged.empty() || merged.back().segment != e.segment || !pointsEqual(merged.back().point, e.point))
      merged.push_back(e);
  std::vector<ssTagPOINTf> cut;
  size_t e = 0;
  for (int s = 0; s < n; ++s) {
    cut.push_back(border[size_t(s)]);
    for (; e < merged.size() && merged[e].segment == s; ++e) {
      cut.push_back(merged[e].point);
      cut.push_back(kMark);
      cut.push_back(merged[e].point);
    }
  }
  cut.push_back(kMark);
  std::vector<ssTagPOINTf> clean;
  for (size_t i = 0; i < cut.size(); ++i) {
    const bool beforeMarker = i + 1 < cut.size() && IsSegmentMarker(cut[i + 1]);
    if (!clean.empty() && pointsEqual(cut[i], clean.back()) && !beforeMarker) continue;
    clean.push_back(cut[i]);
  }
  for (bool removed = true; removed;) {
    removed = false;
    std::vector<ssTagPOINTf> rest;
    for (size_t i = 0; i < clean.size();) {
      size_t m = i;
      while (m < clean.size() && !IsSegmentMarker(clean[m])) ++m;
      if (m - i == 1 && m < clean.size()) removed = true;
      else
        for (size_t k = i; k <= m && k < clean.size(); ++k) rest.push_back(clean[k]);
      i = m + 1;
    }
    clean.swap(rest);
  }
  return clean;
}

// A border (with its virtual-point flags) to test on.
struct Sample {
  std::vector<ssTagPOINTf> points;
  std::vector<int> flags;
};

// Borders on a 13 x 13 grid: shared vertices, collinear and overlapping edges, closed.
std::vector<Sample> gridBorders(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> grid(0, 12), flag(0, 5);
  std::vector<Sample> samples;
  for (int t = 0; t < count; ++t) {
    Sample s;
    const int n = 4 + t % 40;
    for (int i = 0; i < n; ++i) {
      s.points.push_back({float(grid(rng)), float(grid(rng)) * (t % 5 == 0 ? 0.5f : 1.0f), 0.0f, 0.0f});
      const int f = flag(rng);
      s.flags.push_back(f == 1 || f == 2 ? f : 0);
    }
    s.points.push_back(s.points[0]);
    s.flags.push_back(0);
    samples.push_back(s);
  }
  return samples;
}

// The joined sides of seeded strokes, as the border repair starts from them.
std::vector<Sample> sweptBorders() {
  std::vector<Sample> samples;
  struct Stroke {
    StrokeShape shape;
    int points;
  };
  const Stroke strokes[] = {{StrokeShape::kScribble, 150}, {StrokeShape::kScribble, 600}, {StrokeShape::kTangle, 120},
                            {StrokeShape::kTangle, 400},   {StrokeShape::kZigzag, 300},   {StrokeShape::kPlain, 250}};
  for (const Stroke& stroke : strokes)
    for (const ContourStyleParams& style : kContourStyles) {
      ContourStyleSetup setup;
      EXPECT_TRUE(SetUpContourStyle(setup, style.styleId, style.p4, style.p5, kStrokePixelDensity));
      std::vector<ssTagPOINT> input = MakeStroke(stroke.shape, stroke.points, uint32_t(stroke.points));
      Outpoint out;
      setup.creator->GetContour(input.data(), stroke.points, float(style.p5), out, false);
      Sample s;
      for (int i = 0; i < out.side1Count; ++i) {
        s.points.push_back(out.side1Points.data[i]);
        s.flags.push_back(out.side1Flags.data[i]);
      }
      for (int i = 1; i < out.side2Count; ++i) {
        s.points.push_back(out.side2Points.data[i]);
        s.flags.push_back(out.side2Flags.data[i]);
      }
      samples.push_back(s);
    }
  return samples;
}

MyArray<ssTagPOINTf> toArray(const std::vector<ssTagPOINTf>& points) {
  MyArray<ssTagPOINTf> a;
  EnsureArrayRoom(a, unsigned(points.size() + 1));
  std::copy(points.begin(), points.end(), a.data);
  return a;
}

TEST_F(ContourRepairStepsTest, CrossingSearchesMatchTheLoopOverEveryChainPair) {
  // The sweep by left edge finds what the loop over all pairs finds, in its order, also when the
  // caller's room holds only part of the list; the nearby search keeps exactly the near ones.
  std::vector<Sample> samples = gridBorders(150, 98);
  for (Sample& s : sweptBorders()) samples.push_back(s);
  for (size_t t = 0; t < samples.size(); ++t) {
    SCOPED_TRACE(t);
    const std::vector<ssTagPOINTf>& points = samples[t].points;
    const int n = int(points.size());
    const std::vector<Line_Intersection_Point> all = crossingsByAllPairs(points);
    EXPECT_EQ(crossingsBySearch(points, int(all.size()) + 8), all);
    const ScratchVector<Line_Intersection_Point> every = getAllLineSelfIntersectPoints(points.data(), n);
    EXPECT_EQ(std::vector<Line_Intersection_Point>(every.begin(), every.end()), all);
    const int part = int(all.size()) / 2;
    EXPECT_EQ(crossingsBySearch(points, part), std::vector<Line_Intersection_Point>(all.begin(), all.begin() + part));
    for (int nearSpan : {1, 9}) {
      std::vector<Line_Intersection_Point> near;
      for (const Line_Intersection_Point& c : all)
        if (c.segment2 - c.segment1 <= nearSpan || c.segment2 - c.segment1 >= n - 1 - nearSpan) near.push_back(c);
      EXPECT_EQ(getLineLocalSelfIntersectPoint(points.data(), n, nearSpan, n - 1 - nearSpan), near);
    }
  }
}

// The self-crossing search as it stood before its segment test was reordered and the sweep
// passed over box tests: the segment test with its checks in their first order, the box test,
// and the chain-pair walks, run over every chain pair i < j. Kept here as the oracle.
namespace plain {

float crossf(float ux, float uy, float vx, float vy) { return ux * vy - uy * vx; }
bool inRange(float v, float lo, float hi) { return (v - lo) * (hi - v) >= 0.0f; }
bool rangesOverlap(float aLo, float aHi, float bLo, float bHi) {
  return inRange(aLo, bLo, bHi) || inRange(aHi, bLo, bHi) || inRange(bLo, aLo, aHi) || inRange(bHi, aLo, aHi);
}
bool samePoint(const ssTagPOINTf& a, const ssTagPOINTf& b) { return a.x == b.x && a.y == b.y; }
bool strictlyInside(const ssTagPOINTf& r, const ssTagPOINTf& a, const ssTagPOINTf& b) {
  const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
  const double squared = ex * ex + ey * ey;
  if (squared == 0.0) return false;
  const double t = ((double(r.x) - a.x) * ex + (double(r.y) - a.y) * ey) / squared;
  return t > 0.0 && t < 1.0;
}
bool segmentsCross(const ssTagPOINTf& a0, const ssTagPOINTf& a1, const ssTagPOINTf& b0, const ssTagPOINTf& b1) {
  const float ax = a1.x - a0.x, ay = a1.y - a0.y, bx = b1.x - b0.x, by = b1.y - b0.y;
  const float d1 = crossf(ax, ay, b0.x - a0.x, b0.y - a0.y), d2 = crossf(ax, ay, b1.x - a0.x, b1.y - a0.y);
  const float d3 = crossf(bx, by, a0.x - b0.x, a0.y - b0.y), d4 = crossf(bx, by, a1.x - b0.x, a1.y - b0.y);
  if (samePoint(a0, b0) || samePoint(a0, b1) || samePoint(a1, b0) || samePoint(a1, b1)) return true;
  if (d1 * d2 < 0.0f && d3 * d4 < 0.0f) return true;
  if (d1 == 0.0f && strictlyInside(b0, a0, a1)) return true;
  if (d2 == 0.0f && strictlyInside(b1, a0, a1)) return true;
  if (d3 == 0.0f && strictlyInside(a0, b0, b1)) return true;
  return d4 == 0.0f && strictlyInside(a1, b0, b1);
}
float along(const ssTagPOINTf& p, bool x) { return x ? p.x : p.y; }

// Chains c1 < c2 of polyline p: (segment on c1, segment on c2) as found.
void crossChains(const ssTagPOINTf* p, const Monotone_Chain& c1, const Monotone_Chain& c2,
                 std::vector<Line_Intersection_Point>* out) {
  const Rectf &r1 = c1.bounds, &r2 = c2.bounds;
  if (!rangesOverlap(r1.xMin, r1.xMax, r2.xMin, r2.xMax) || !rangesOverlap(r1.yMin, r1.yMax, r2.yMin, r2.yMax)) return;
  if (c1.xMonotone == c2.xMonotone) {  // merge walk from both low ends
    const bool x = c1.xMonotone == 1;
    const int step1 = c1.increasing ? 1 : -1, step2 = c2.increasing ? 1 : -1;
    int g = c1.increasing ? c1.start : c1.end, f = c2.increasing ? c2.start : c2.end;
    const int gEnd = c1.increasing ? c1.end : c1.start, fEnd = c2.increasing ? c2.end : c2.start;
    while (g != gEnd && f != fEnd) {
      const int l = g + step1, h = f + step2;
      if (along(p[g], x) > along(p[h], x)) {
        f = h;
      } else if (along(p[f], x) > along(p[l], x)) {
        g = l;
      } else {
        if (segmentsCross(p[g], p[l], p[f], p[h])) out->push_back({std::min(g, l), std::min(f, h)});
        if (along(p[h], x) < along(p[l], x)) f = h;
        else g = l;
      }
    }
    return;
  }
  // Each chain's index range cut to the other's box along its own axis, then every pair.
  auto cut = [&](const Monotone_Chain& c, const Rectf& r, int* a, int* b) {
    const bool x = c.xMonotone == 1;
    const float lo = x ? r.xMin : r.yMin, hi = x ? r.xMax : r.yMax;
    *a = c.start;
    *b = c.end;
    if (c.increasing) {
      while (*a < *b && along(p[*a + 1], x) < lo) ++*a;
      while (*b > *a && along(p[*b - 1], x) > hi) --*b;
    } else {
      while (*b > *a && along(p[*b - 1], x) < lo) --*b;
      while (*a < *b && along(p[*a + 1], x) > hi) ++*a;
    }
    return *a < *b;
  };
  int a1, b1, a2, b2;
  if (!cut(c1, r2, &a1, &b1) || !cut(c2, r1, &a2, &b2)) return;
  for (int i = a1; i < b1; ++i)
    for (int k = a2; k < b2; ++k)
      if (segmentsCross(p[i], p[i + 1], p[k], p[k + 1])) out->push_back({i, k});
}

std::vector<Line_Intersection_Point> selfCrossings(const std::vector<ssTagPOINTf>& points) {
  std::vector<Line_Intersection_Point> all, found;
  const int n = int(points.size());
  if (n < 2) return all;
  std::vector<Monotone_Chain> chains(static_cast<size_t>(n));
  int chainCount = 0;
  getMonotoneChain(points.data(), n, chains.data(), &chainCount);
  for (int i = 0; i < chainCount; ++i)
    for (int j = i + 1; j < chainCount; ++j) {
      found.clear();
      crossChains(points.data(), chains[size_t(i)], chains[size_t(j)], &found);
      for (const Line_Intersection_Point& c : found) {
        const int s1 = std::min(c.segment1, c.segment2), s2 = std::max(c.segment1, c.segment2);
        if (s2 - s1 != 1) all.push_back({s1, s2});
      }
    }
  return all;
}

}  // namespace plain

// Two nearly collinear segments, 1 -> 2 and 5 -> 6, whose boxes lie 2.4 px apart along x: their
// cross products are rounding noise, and the segment test reports them as crossing. The chains
// around them (0-3 monotone in x, 4-7 in y) make the cross-axis rows test this pair, so a search
// that passed over segment pairs with separate boxes would lose the crossing.
std::vector<ssTagPOINTf> apartButCrossing() {
  return {{60.0f, 8.0f, 0.0f, 0.0f},
          {0x1.006774p+6f, 0x1.09e2aap+1f, 0.0f, 0.0f},
          {0x1.0d74fep+6f, 0x1.fed188p+1f, 0.0f, 0.0f},
          {75.0f, 0.0f, 0.0f, 0.0f},
          {66.0f, 9.0f, 0.0f, 0.0f},
          {0x1.2142cp+6f, 0x1.b936ecp+2f, 0.0f, 0.0f},
          {0x1.173472p+6f, 0x1.5addfp+2f, 0.0f, 0.0f},
          {75.0f, 1.0f, 0.0f, 0.0f}};
}

// Polylines whose strands come back a hair's breadth along themselves (1e-5 to 1e-3 px apart,
// drifting across), cross at flat angles, repeat points, run collinear on a quarter-pixel grid
// (the seeded strokes' integer points scaled) or along one sloped line back and forth.
std::vector<std::vector<ssTagPOINTf>> nearTangentPolylines() {
  struct Case {
    StrokeShape shape;
    int points;
    float gap;        // offset of the returning strand; 0: none
    int repeatEvery;  // every n-th point twice; 0: none
  };
  const Case cases[] = {{StrokeShape::kScribble, 300, 1e-5f, 0}, {StrokeShape::kTangle, 300, 1e-3f, 7},
                        {StrokeShape::kScribble, 400, 0.0f, 3},  {StrokeShape::kZigzag, 300, 1e-4f, 5},
                        {StrokeShape::kTangle, 500, 2e-5f, 0}};
  std::vector<std::vector<ssTagPOINTf>> lines;
  for (const Case& c : cases) {
    std::vector<ssTagPOINTf> line;
    for (const ssTagPOINT& p : MakeStroke(c.shape, c.points, uint32_t(c.points + 98))) {
      const ssTagPOINTf q = {0.25f * float(p.x), 0.25f * float(p.y), 0.0f, 0.0f};
      line.push_back(q);
      if (c.repeatEvery > 0 && line.size() % size_t(c.repeatEvery) == 0) line.push_back(q);
    }
    const size_t there = line.size();
    for (size_t i = there; c.gap > 0.0f && i-- > 0;)
      if (i % 2 == 0) line.push_back({line[i].x + c.gap * float(int(i % 9) - 4), line[i].y - c.gap, 0.0f, 0.0f});
    lines.push_back(line);
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> t(0.0f, 30.0f);
  std::vector<ssTagPOINTf> sloped;  // back and forth along y = 0.3 x + 1.1, rounded to floats
  for (int i = 0; i < 200; ++i) {
    const float u = t(rng);
    sloped.push_back({u, 0.3f * u + 1.1f, 0.0f, 0.0f});
  }
  lines.push_back(sloped);
  lines.push_back(apartButCrossing());
  return lines;
}

TEST_F(ContourRepairStepsTest, CrossingSearchesMatchThePlainSearchOverEveryChainPair) {
  // The sweep's crossings, and their order, are those of the plain search kept above, on grid
  // borders (shared vertices, collinear overlaps), swept borders of seeded strokes and
  // near-tangent polylines; the segment test answers as the plain one on every segment pair of
  // the grid borders.
  std::vector<std::vector<ssTagPOINTf>> lines = nearTangentPolylines();
  const std::vector<Sample> grids = gridBorders(150, 1198);
  for (const Sample& s : grids) lines.push_back(s.points);
  for (const Sample& s : sweptBorders()) lines.push_back(s.points);
  size_t crossings = 0;
  for (size_t t = 0; t < lines.size(); ++t) {
    SCOPED_TRACE(t);
    const std::vector<ssTagPOINTf>& points = lines[t];
    const int n = int(points.size());
    const std::vector<Line_Intersection_Point> expected = plain::selfCrossings(points);
    crossings += expected.size();
    const ScratchVector<Line_Intersection_Point> every = getAllLineSelfIntersectPoints(points.data(), n);
    EXPECT_EQ(std::vector<Line_Intersection_Point>(every.begin(), every.end()), expected);
    EXPECT_EQ(crossingsBySearch(points, int(expected.size()) + 8), expected);
    std::vector<Line_Intersection_Point> near;
    for (const Line_Intersection_Point& c : expected)
      if (c.segment2 - c.segment1 <= 9 || c.segment2 - c.segment1 >= n - 10) near.push_back(c);
    EXPECT_EQ(getLineLocalSelfIntersectPoint(points.data(), n, 9, n - 10), near);
  }
  EXPECT_GT(crossings, size_t(20000));
  const std::vector<Line_Intersection_Point> apart = plain::selfCrossings(apartButCrossing());
  ASSERT_EQ(apart.size(), 1u);
  EXPECT_EQ(apart[0].segment1, 1);
  EXPECT_EQ(apart[0].segment2, 5);
  int pairs = 0, crossing = 0;
  for (const Sample& s : grids) {
    const ssTagPOINTf* p = s.points.data();
    for (size_t i = 0; i + 1 < s.points.size(); ++i)
      for (size_t k = 0; k + 1 < s.points.size(); ++k, ++pairs) {
        const bool expected = plain::segmentsCross(p[i], p[i + 1], p[k], p[k + 1]);
        crossing += expected;
        ASSERT_EQ(is2SegmentCrossing(p, int(i), int(i + 1), p, int(k), int(k + 1)), expected) << i << " " << k;
      }
  }
  EXPECT_GT(crossing, pairs / 10);
}

TEST_F(ContourRepairStepsTest, VirtualPointLoopsMatchTheShortestCrossingOverAll) {
  // The plain step: for every flagged point the shortest crossing around it among all crossings
  // (getShortestLIPOINTcontainingVirtual), a cut when it spans at most 9 segments, a bypass for a
  // flag-1 point otherwise; then deleteLoop. Same points, same count.
  std::vector<Sample> samples = gridBorders(200, 9898);
  for (Sample& s : sweptBorders()) samples.push_back(s);
  int cutsMade = 0;
  for (size_t t = 0; t < samples.size(); ++t) {
    SCOPED_TRACE(t);
    const Sample& s = samples[t];
    const int n = int(s.points.size());
    const std::vector<Line_Intersection_Point> all = crossingsByAllPairs(s.points);
    std::vector<Line_Intersection_Point> cuts;
    for (int j = 0; j < n; ++j) {
      if (s.flags[size_t(j)] == 0) continue;
      bool wraps = false;
      int length = 0;
      const int c = getShortestLIPOINTcontainingVirtual(all.data(), int(all.size()), j, n, wraps, &length);
      if (c < 0 || length > 9) {
        if (s.flags[size_t(j)] == 1) cuts.push_back({-1, j});
      } else {
        cuts.push_back(wraps ? Line_Intersection_Point{all[size_t(c)].segment2, all[size_t(c)].segment1} : all[size_t(c)]);
        ++cutsMade;
      }
    }
    MyArray<ssTagPOINTf> expected = toArray(s.points);
    int expectedCount = n;
    deleteLoop(expected, &expectedCount, cuts.data(), int(cuts.size()));

    MyArray<ssTagPOINTf> actual = toArray(s.points);
    MyArray<int> flags;
    EnsureArrayRoom(flags, unsigned(n));
    std::copy(s.flags.begin(), s.flags.end(), flags.data);
    int actualCount = n;
    deleteLoopContainingVirtual(actual, &actualCount, flags);
    ASSERT_EQ(actualCount, expectedCount);
    EXPECT_TRUE(samePoints(actual.data, expected.data, actualCount));
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
  EXPECT_GT(cutsMade, 50);  // the samples do close small loops round virtual points
}

TEST_F(ContourRepairStepsTest, CuttingAtCrossingsMatchesThePlainSteps) {
  std::vector<Sample> samples = gridBorders(150, 4242);
  for (Sample& s : sweptBorders()) samples.push_back(s);
  for (size_t t = 0; t < samples.size(); ++t) {
    SCOPED_TRACE(t);
    const std::vector<ssTagPOINTf> expected = cutByPlainSteps(samples[t].points);
    MyArray<ssTagPOINTf> actual = toArray(samples[t].points);
    int count = int(samples[t].points.size());
    BreakWholeBorderToSegments(actual, &count);
    ASSERT_EQ(count, int(expected.size()));
    EXPECT_TRUE(samePoints(actual.data, expected.data(), count));

    // The one pass that also cuts at y turns gives what the two steps give one after the other.
    FurtherBreakSegmentsToSegments(actual, &count);
    MyArray<ssTagPOINTf> onePass = toArray(samples[t].points);
    int onePassCount = int(samples[t].points.size());
    BreakBorderIntoMonotonePieces(onePass, &onePassCount);
    ASSERT_EQ(onePassCount, count);
    EXPECT_TRUE(samePoints(onePass.data, actual.data, count));
  }
}

TEST(ContourInnerRemovalTest, OnePassMatchesRemovingPieceByPiece) {
  // Removing from the last piece to the first, each time moving the rest down, against the one
  // pass, with pieces in order, out of order, overlapping, empty and out of range mixed in.
  std::mt19937 rng(77);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 5 + trial % 50;
    std::vector<ssTagPOINTf> points;
    for (int i = 0; i < n; ++i) points.push_back({float(i), float(trial), 0.0f, 0.0f});
    std::vector<int> inner;
    std::uniform_int_distribution<int> index(-2, n + 2);
    for (int at = 0; at < n;) {
      const int b = at + int(rng() % 4), c = b + 1 + int(rng() % 5);
      if (trial % 3 == 0) {  // anything at all
        inner.push_back(index(rng));
        inner.push_back(index(rng));
      } else {
        inner.push_back(b);
        inner.push_back(c);
      }
      at = c + 1 + int(rng() % 3) - (trial % 7 == 0 ? 2 : 0);
    }
    const int pieces = int(inner.size()) / 2;
    MyArray<int> list;
    EnsureArrayRoom(list, unsigned(inner.size() + 1));
    std::copy(inner.begin(), inner.end(), list.data);

    MyArray<ssTagPOINTf> expected = toArray(points), expectedCross;
    int expectedCount = n, expectedCrossCount = 0;
    EnsureArrayRoom(expectedCross, unsigned(4 * pieces + 1));
    for (int k = pieces - 1; k >= 0; --k) {
      const int b = inner[size_t(2 * k)], c = inner[size_t(2 * k + 1)];
      if (b < 0 || c >= expectedCount || c <= b) continue;
      expectedCross.data[expectedCrossCount++] = expected.data[b];
      expectedCross.data[expectedCrossCount++] = expected.data[c - 1];
      const int removed = c - b + 1;
      for (int i = c + 1; i < expectedCount; ++i) expected.data[i - removed] = expected.data[i];
      expectedCount -= removed;
    }

    MyArray<ssTagPOINTf> actual = toArray(points), actualCross;
    int actualCount = n, actualCrossCount = 0;
    RemoveInnerSegments(actual, &actualCount, list, pieces, actualCross, &actualCrossCount);
    ASSERT_EQ(actualCount, expectedCount);
    EXPECT_TRUE(samePoints(actual.data, expected.data, actualCount));
    ASSERT_EQ(actualCrossCount, expectedCrossCount);
    EXPECT_TRUE(samePoints(actualCross.data, expectedCross.data, actualCrossCount));
  }
}

TEST_F(ContourRepairStepsTest, LoopBreaksMatchTheCrossingPointTestOfEachPoint) {
  // The break list that loopExtract makes, derived again from the loops it wrote with the plain
  // IsInnerIntersectPoint: every crossing point passed is a break, except that a later loop's
  // first point counts only when nothing else of its loop does. Crossing points lie just within
  // and just beyond 0.001 of loop points, at negative, large and NaN coordinates too.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> grid(0, 9);
  const float offsets[] = {0.0f, 0.0009f, -0.0009f, 0.0011f, -0.0011f, 0.002f, 0.0005f};
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const float scale = trial % 4 == 0 ? -1.0f : (trial % 4 == 1 ? 40000.0f : 1.0f);
    MyArray<ssTagPOINTf> border;
    int count = 0;
    // Runs between grid points, closed and open, so that some loops close and some runs dangle.
    const int runs = 3 + trial % 12;
    ssTagPOINTf last = {float(grid(rng)) * scale, float(grid(rng)) * scale, 0.0f, 0.0f};
    const ssTagPOINTf start = last;
    for (int r = 0; r < runs; ++r) {
      border[unsigned(count++)] = last;
      for (int k = int(rng() % 3); k > 0; --k)
        border[unsigned(count++)] = {float(grid(rng)) * scale + 0.5f, float(grid(rng)) * scale, 0.0f, 0.0f};
      last = r + 1 == runs && trial % 2 == 0 ? start
                                             : ssTagPOINTf{float(grid(rng)) * scale, float(grid(rng)) * scale, 0.0f, 0.0f};
      border[unsigned(count++)] = last;
      border[unsigned(count++)] = kMark;
    }
    MyArray<ssTagPOINTf> cross;
    int crossCount = 0;
    for (int k = 0; k < 3 + trial % 20; ++k) {
      const ssTagPOINTf& p = border.data[rng() % unsigned(count)];
      const float dx = offsets[rng() % 7], dy = offsets[rng() % 7];
      cross[unsigned(crossCount++)] = IsSegmentMarker(p) ? ssTagPOINTf{std::nanf(""), 1.0f, 0.0f, 0.0f}
                                                         : ssTagPOINTf{p.x + dx, p.y + dy, 0.0f, 0.0f};
    }
    MyArray<ssTagPOINTf> loops;
    MyArray<int> breaks;
    int loopPoints = 0, loopCount = 0, breakCount = 0;
    loopExtract(border, count, loops, &loopPoints, &loopCount, cross, crossCount, breaks, &breakCount);

    std::vector<int> expected;
    for (int i = 0, loop = 0, first = 0; i < loopPoints; ++i) {
      if (IsSegmentMarker(loops.data[i])) {
        bool recorded = false;
        for (int k = first; k < i; ++k)
          if (IsInnerIntersectPoint(border, count, &loops.data[k], cross, crossCount) == 1 && (k > first || loop == 0)) {
            expected.push_back(k);
            recorded = true;
          }
        if (!recorded && loop > 0 && IsInnerIntersectPoint(border, count, &loops.data[first], cross, crossCount) == 1)
          expected.push_back(first);
        expected.push_back(-1);
        ++loop;
        first = i + 1;
      }
    }
    EXPECT_EQ(std::vector<int>(breaks.data, breaks.data + breakCount), expected);
  }
}

}  // namespace
