// Monotone chains and the crossing searches, checked against the plain all-pairs segment test.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "calligraphy/contour/polyline_intersection.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

using ContourIntersectionTest = EngineTest;

ssTagPOINTf F(float x, float y) { return {x, y, 0.0f, 0.0f}; }

using Pairs = std::vector<std::pair<int, int>>;

// Starting j at i + 2 leaves out neighbouring segments, which share a point and would count as
// crossing. Pairs come out ordered by i, then j, so the result compares directly with what
// sorted() returns. Fewer than three points give an empty list.
Pairs bruteForceSelf(const std::vector<ssTagPOINTf>& p) {
  Pairs found;
  const int n = int(p.size());
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 2; j + 1 < n; ++j)
      if (is2SegmentCrossing(p.data(), i, i + 1, p.data(), j, j + 1)) found.push_back({i, j});
  return found;
}

// Puts the search's result into the order of the brute-force list, so the tests don't depend on
// the order in which crossings are found. Duplicates are kept on purpose: a pair reported twice
// makes the comparison fail.
Pairs sorted(const Line_Intersection_Point* list, int n) {
  Pairs out;
  for (int i = 0; i < n; ++i) out.push_back({list[i].segment1, list[i].segment2});
  std::sort(out.begin(), out.end());
  return out;
}

// A random walk of n points with float coordinates: no point repeats.
std::vector<ssTagPOINTf> randomPolyline(std::mt19937& rng, int n, float spread) {
  std::uniform_real_distribution<float> step(-spread, spread);
  std::vector<ssTagPOINTf> p{F(500.0f, 500.0f)};
  while (int(p.size()) < n) {
    // Each candidate steps from the last accepted point. One that equals an earlier point exactly
    // is dropped and drawn again, so no segment has zero length and the walk never closes on
    // itself.
    const ssTagPOINTf q = F(p.back().x + step(rng), p.back().y + step(rng));
    if (std::none_of(p.begin(), p.end(), [&](const ssTagPOINTf& r) { return r.x == q.x && r.y == q.y; }))
      p.push_back(q);
  }
  return p;
}

TEST(ContourMonotoneChainTest, Chains) {
  struct Row {
    const char* name;
    std::vector<ssTagPOINTf> points;
    // In the second row the chains are 0 to 1 and 1 to 2: the turning point ends one chain and
    // starts the next. Where x and y reach equally far, as there, the chain is expected to be
    // y-monotone.
    std::vector<Monotone_Chain> want;  // bounds checked separately
  } rows[] = {
      {"x never turns back", {F(0, 0), F(1, 1), F(2, 0)}, {{0, 2, {}, 1, 1}}},
      {"x and y both turn at point 1", {F(0, 0), F(2, 2), F(1, 1)}, {{0, 1, {}, 1, 0}, {1, 2, {}, 0, 0}}},
      {"all points coincide", {F(3, 3), F(3, 3), F(3, 3)}, {{0, 2, {}, 0, 0}}},
      {"a zigzag rising in y", {F(0, 0), F(5, 1), F(0, 2), F(5, 3)}, {{0, 3, {}, 1, 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A chain spans at least one segment, so one slot per point is more than enough.
    std::vector<Monotone_Chain> chains(r.points.size());
    int n = 99;
    getMonotoneChain(r.points.data(), int(r.points.size()), chains.data(), &n);
    // Fatal on a mismatch, because the loop below indexes want by the count that came back.
    ASSERT_EQ(n, int(r.want.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(chains[i].start, r.want[i].start) << i;
      EXPECT_EQ(chains[i].end, r.want[i].end) << i;
      EXPECT_EQ(chains[i].increasing, r.want[i].increasing) << i;
      EXPECT_EQ(chains[i].xMonotone, r.want[i].xMonotone) << i;
    }
  }
  // Bounds: along the monotone axis from the end points, across it over every point.
  const ssTagPOINTf arch[] = {F(0, 0), F(1, 1), F(2, 0)};
  Monotone_Chain c;
  int n = 0;
  // The arch is a single x-monotone chain, so one record is room enough. Both its end points have
  // y = 0; the yMax of 1 can only come from the middle point.
  getMonotoneChain(arch, 3, &c, &n);
  EXPECT_EQ(c.bounds.xMin, 0.0f);
  EXPECT_EQ(c.bounds.xMax, 2.0f);
  EXPECT_EQ(c.bounds.yMin, 0.0f);
  EXPECT_EQ(c.bounds.yMax, 1.0f);
  // One point writes nothing, not even the count.
  n = 7;
  // A caller that may pass a single point has to set the count beforehand, or it reads a stale
  // value.
  getMonotoneChain(arch, 1, &c, &n);
  EXPECT_EQ(n, 7);
}

TEST(ContourSegmentCrossingTest, Cases) {
  struct Row {
    const char* name;
    ssTagPOINTf a0, a1, b0, b1;
    bool crossing;
  } rows[] = {
      {"proper crossing", F(0, 0), F(4, 4), F(0, 4), F(4, 0), true},
      {"shared end point", F(0, 0), F(4, 0), F(4, 0), F(8, 3), true},
      {"end point strictly inside the other", F(0, 0), F(4, 0), F(2, 0), F(2, 5), true},
      {"end point on the other's extension only", F(0, 0), F(4, 0), F(6, 0), F(6, 5), false},
      {"collinear and apart", F(0, 0), F(4, 0), F(5, 0), F(9, 0), false},
      {"parallel", F(0, 0), F(4, 0), F(0, 1), F(4, 1), false},
      {"apart", F(0, 0), F(1, 1), F(5, 0), F(6, -3), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const ssTagPOINTf p[] = {r.a0, r.a1}, q[] = {r.b0, r.b1};
    EXPECT_EQ(is2SegmentCrossing(p, 0, 1, q, 0, 1), r.crossing);
    // The same pair with its arguments swapped: the answer must not depend on which segment comes
    // first.
    EXPECT_EQ(is2SegmentCrossing(q, 0, 1, p, 0, 1), r.crossing);
  }
  // The rectangle named touching meets a only at the corner (2, 2), and that counts as overlap,
  // unlike the strict test for BBox. The one named apart starts at x = 2.5, beyond a's right edge
  // at 2.
  const Rectf a = {0, 2, 2, 0}, touching = {2, 3, 5, 2}, apart = {2.5f, 3, 2, 0};
  EXPECT_TRUE(is2RectsOverlapping(a, touching));
  EXPECT_FALSE(is2RectsOverlapping(a, apart));
}

TEST_F(ContourIntersectionTest, SelfCrossingsOfSmallPolylines) {
  int n = -1;
  Line_Intersection_Point out[8];
  // Two y-monotone chains sharing point 1: no crossing.
  const ssTagPOINTf fold[] = {F(0, 0), F(2, 2), F(1, 1)};
  // Segment 1 runs back along segment 0, so the two touch, but as neighbours they must not be
  // reported.
  EXPECT_EQ(getLineSelfIntersectPoint(fold, 3, out, &n, 8), 0);
  EXPECT_EQ(n, 0);
  // A closed triangle: segments 0 and 2 share the start point and count; neighbours do not.
  const ssTagPOINTf triangle[] = {F(0, 0), F(10, 0), F(10, 10), F(0, 0)};
  EXPECT_EQ(getLineSelfIntersectPoint(triangle, 4, out, &n, 8), 1);
  EXPECT_EQ(sorted(out, n), (Pairs{{0, 2}}));
  // A figure eight crosses once between segments 0 and 2, ordered low to high.
  const ssTagPOINTf eight[] = {F(0, 0), F(10, 10), F(10, 0), F(0, 10)};
  // Segment 0 rises from (0, 0) to (10, 10) and segment 2 runs from (10, 0) to (0, 10), so they
  // meet at (5, 5).
  EXPECT_EQ(getLineSelfIntersectPoint(eight, 4, out, &n, 8), 1);
  EXPECT_EQ(out[0].segment1, 0);
  EXPECT_EQ(out[0].segment2, 2);
  EXPECT_EQ(getLineSelfIntersectPoint(eight, 1, out, &n, 8), 0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourIntersectionTest, RandomPolylinesMatchTheAllPairsSearch) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    // Lengths run from 3 to 62 points. Odd trials take short steps and even ones long steps, which
    // varies how densely the segments lie.
    const int n = 3 + trial % 60;
    const std::vector<ssTagPOINTf> p = randomPolyline(rng, n, trial % 2 ? 40.0f : 300.0f);
    const Pairs want = bruteForceSelf(p);
    // The spare slot keeps the buffer non-empty when nothing crosses, and means the room never
    // limits a correct result.
    std::vector<Line_Intersection_Point> out(want.size() + 1);
    int stored = 0;
    const int found = getLineSelfIntersectPoint(p.data(), n, out.data(), &stored, int(out.size()));
    ASSERT_EQ(found, int(want.size()));
    EXPECT_EQ(sorted(out.data(), stored), want);
    for (int i = 0; i < stored; ++i) ASSERT_LT(out[i].segment1, out[i].segment2);
  }
  // Two polylines against each other: every pair of segments that crosses, unfiltered.
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    const std::vector<ssTagPOINTf> p = randomPolyline(rng, 20, 60.0f), q = randomPolyline(rng, 25, 60.0f);
    // Here k starts at 0 for every i, since indexes from different polylines have no neighbours to
    // skip. Both walks start at (500, 500), so the pair (0, 0) is expected in every trial.
    Pairs want;
    for (int i = 0; i + 1 < 20; ++i)
      for (int k = 0; k + 1 < 25; ++k)
        if (is2SegmentCrossing(p.data(), i, i + 1, q.data(), k, k + 1)) want.push_back({i, k});
    std::vector<Line_Intersection_Point> out(want.size() + 1);
    int stored = 0;
    EXPECT_EQ(get2LinesIntersectPoint(p.data(), 20, q.data(), 25, out.data(), &stored, int(out.size())),
              int(want.size()));
    EXPECT_EQ(sorted(out.data(), stored), want);
  }
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourIntersectionTest, ListsStayWithinTheirRoom) {
  // A dense scribble crosses itself far more often than the room given: the search counts every
  // crossing, stores only what fits and writes nothing past it.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> anywhere(0.0f, 200.0f);
  std::vector<ssTagPOINTf> scribble;
  for (int i = 0; i < 400; ++i) scribble.push_back(F(anywhere(rng), anywhere(rng)));
  const Pairs all = bruteForceSelf(scribble);
  // Guards the test itself: with fewer crossings than the room of 100, the limit would never be
  // reached.
  ASSERT_GT(all.size(), 1000u);
  // One slot more than the room passed below. Its -5 is no valid segment index, so any write past
  // the limit shows up in out[100].
  std::vector<Line_Intersection_Point> out(101, Line_Intersection_Point{-5, -5});
  int stored = 0;
  EXPECT_EQ(getLineSelfIntersectPoint(scribble.data(), 400, out.data(), &stored, 100), int(all.size()));
  EXPECT_EQ(stored, 100);
  EXPECT_EQ(out[100].segment1, -5);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
  // Without room in the pool the chain list comes from the heap.
  InitGlobalRam(nullptr);
  // The count has to equal the one found with the pool, so the heap path must neither lose
  // crossings nor ignore the limit of 100.
  EXPECT_EQ(getLineSelfIntersectPoint(scribble.data(), 400, out.data(), &stored, 100), int(all.size()));
  EXPECT_EQ(stored, 100);
}

}  // namespace
