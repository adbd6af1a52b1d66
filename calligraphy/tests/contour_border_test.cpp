// Border repair: loop deletion at virtual points, cutting at crossings and y turns, the winding
// test for inner pieces, and the corrector that joins the two sides. The pool must be back to
// empty after every step.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "border_corrector.h"
#include "border_segmentation.h"
#include "calligraphy/contour/brush_sweep.h"
#include "calligraphy/contour/polyline_intersection.h"
#include "calligraphy/engine/mem_pool.h"
#include "contour_brush.h"
#include "engine_fixture.h"

namespace {

using ContourBorderTest = EngineTest;

ssTagPOINTf F(float x, float y) { return {x, y, 0.0f, 0.0f}; }
const ssTagPOINTf M = F(-1024.0f, -1024.0f);

struct Points {
  MyArray<ssTagPOINTf> array;
  MyArray<int> flags;
  int count = 0;
  Points(const std::vector<ssTagPOINTf>& p, const std::vector<int>& f = {}) {
    for (const ssTagPOINTf& q : p) array[unsigned(count++)] = q;
    for (int i = 0; i < count; ++i) flags[unsigned(i)] = i < int(f.size()) ? f[i] : 0;
  }
  std::vector<ssTagPOINTf> list() const { return std::vector<ssTagPOINTf>(array.data, array.data + count); }
};

bool same(const ssTagPOINTf& a, const ssTagPOINTf& b) {
  return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

void expectPoints(const std::vector<ssTagPOINTf>& got, const std::vector<ssTagPOINTf>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], want[i])) << i << ": (" << got[i].x << ", " << got[i].y << ") for (" << want[i].x
                                       << ", " << want[i].y << ")";
}

bool contains(const std::vector<ssTagPOINTf>& list, ssTagPOINTf p) {
  for (const ssTagPOINTf& q : list)
    if (same(q, p)) return true;
  return false;
}

int markers(const std::vector<ssTagPOINTf>& list) {
  int n = 0;
  for (const ssTagPOINTf& p : list) n += IsSegmentMarker(p) ? 1 : 0;
  return n;
}

TEST_F(ContourBorderTest, LoopsAroundVirtualPoints) {
  // Segment 4 -> 5 crosses segment 1 -> 2 at (15, 0): the loop through (20, 5), a flag-1 point,
  // is three segments long and is cut there ((10, 0) then lies on a straight run and goes too).
  Points small({F(0, 0), F(10, 0), F(20, 0), F(20, 5), F(15, 5), F(15, -5), F(30, -5)}, {0, 0, 0, 1, 0, 0, 0});
  deleteLoopContainingVirtual(small.array, &small.count, small.flags);
  expectPoints(small.list(), {F(0, 0), F(15, 0), F(15, -5), F(30, -5)});

  // The same crossing around a loop of eleven segments: too long to cut, so the flag-1 point
  // (a spike on the loop's far side) is bypassed by the straightest nearby link instead.
  std::vector<ssTagPOINTf> longLoop = {F(0, 0), F(10, 0), F(60, 0), F(60, 10), F(60, 20), F(60, 30),
                                       F(50, 31), F(45, 40), F(40, 31), F(30, 30), F(20, 30), F(15, 20),
                                       F(15, -5), F(30, -5)};
  std::vector<int> flags(longLoop.size(), 0);
  flags[7] = 1;
  Points bypass(longLoop, flags);
  deleteLoopContainingVirtual(bypass.array, &bypass.count, bypass.flags);
  EXPECT_FALSE(contains(bypass.list(), F(45, 40)));
  EXPECT_FALSE(contains(bypass.list(), F(15, 0)));
  EXPECT_TRUE(contains(bypass.list(), F(60, 30)));

  // A flag-2 point with no small loop around it stays.
  flags[7] = 2;
  Points stays(longLoop, flags);
  deleteLoopContainingVirtual(stays.array, &stays.count, stays.flags);
  EXPECT_TRUE(contains(stays.list(), F(45, 40)));
  // Only the middles of straight runs go: (10, 0), (60, 10) and (60, 20).
  EXPECT_EQ(stays.count, int(longLoop.size()) - 3);

  // The shortest enclosing crossing wins; crossings on the point's own segments do not count.
  const Line_Intersection_Point crossings[] = {{1, 8}, {2, 5}, {3, 9}, {6, 7}};
  bool wraps = false;
  int length = 0;
  EXPECT_EQ(getShortestLIPOINTcontainingVirtual(crossings, 4, 4, 12, wraps, &length), 1);
  EXPECT_FALSE(wraps);
  EXPECT_EQ(length, 3);
  // Point 10 lies outside every crossing: each encloses it around the ends, (1, 8) most tightly.
  EXPECT_EQ(getShortestLIPOINTcontainingVirtual(crossings, 4, 10, 12, wraps, &length), 0);
  EXPECT_TRUE(wraps);
  EXPECT_EQ(length, 12 + 1 - 8 - 1);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourBorderTest, BreakingAtCrossingsAndTurns) {
  // A closed square has no crossing but its own join: it stays one piece, closed by a marker.
  Points square({F(0, 0), F(10, 0), F(10, 10), F(0, 10), F(0, 0)});
  BreakWholeBorderToSegments(square.array, &square.count);
  expectPoints(square.list(), {F(0, 0), F(10, 0), F(10, 10), F(0, 10), F(0, 0), M});
  MyArray<int> inner;
  int innerCount = -1;
  CalInnerSegments(inner, &innerCount, square.array.data, square.count);
  EXPECT_EQ(innerCount, 0);

  // A figure eight: the crossing (5, 5) ends one piece and starts the next on both segments.
  Points eight({F(0, 0), F(10, 10), F(10, 0), F(0, 10), F(0, 0)});
  BreakWholeBorderToSegments(eight.array, &eight.count);
  expectPoints(eight.list(), {F(0, 0), F(5, 5), M, F(5, 5), F(10, 10), F(10, 0), F(5, 5), M, F(5, 5), F(0, 10),
                              F(0, 0), M});

  // A piece running up and then down is cut at its top.
  Points arch({F(0, 0), F(5, 5), F(10, 0), M});
  FurtherBreakSegmentsToSegments(arch.array, &arch.count);
  expectPoints(arch.list(), {F(0, 0), F(5, 5), M, F(5, 5), F(10, 0), M});
  // A flat stretch keeps the direction it follows.
  Points plateau({F(0, 0), F(5, 5), F(8, 5), F(10, 0), M});
  FurtherBreakSegmentsToSegments(plateau.array, &plateau.count);
  expectPoints(plateau.list(), {F(0, 0), F(5, 5), F(8, 5), M, F(8, 5), F(10, 0), M});
  EXPECT_EQ(GetNextSegmentFlagIdx(0, plateau.array.data, plateau.count), 3);
  EXPECT_EQ(GetNextSegmentFlagIdx(7, plateau.array.data, plateau.count), -1);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST(ContourWindingTest, ScanLinesThroughAPieceStart) {
  // The scan line y = 10 from x = 50 meets the apex (10, 10), where piece 2 starts. Touching
  // (both neighbours below) adds nothing; passing through counts once.
  const ssTagPOINTf touch[] = {F(0, 0), F(10, 10), M, F(10, 10), F(20, 0), M, F(20, 0), F(0, 0), M};
  EXPECT_EQ(CalScanLineNum(touch, 9, {50.0, 10.0}, 0, 0), 0);
  EXPECT_EQ(CalScanLineNum(touch, 9, {10.0, 5.0}, 0, 0), 1);  // inside the triangle
  const ssTagPOINTf through[] = {F(0, 0), F(10, 10), M, F(10, 10), F(0, 20), M};
  int before, after;
  EXPECT_EQ(parallelProcess(through, 6, 3, &before, &after), 1);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 4);
  EXPECT_EQ(CalNonZeroScanLineAlgNum({50.0, 10.0}, through, 6, 3, 5), 1);
  EXPECT_EQ(CalScanLineNum(through, 6, {50.0, 10.0}, 0, 0), 1);

  // Midpoints: of a two-point piece its middle; of a longer one halfway along its length.
  const ssTagPOINTf pieces[] = {F(0, 0), F(4, 2), M, F(0, 0), F(10, 0), F(10, 30), M};
  stVectord m = GetMiddlePosOfSegment(&before, &after, pieces, 0, 2);
  EXPECT_DOUBLE_EQ(m.x, 2.0);
  EXPECT_DOUBLE_EQ(m.y, 1.0);
  m = GetMiddlePosOfSegment(&before, &after, pieces, 3, 6);
  EXPECT_EQ(before, 4);
  EXPECT_EQ(after, 5);
  EXPECT_DOUBLE_EQ(m.x, 10.0);
  EXPECT_DOUBLE_EQ(m.y, 10.0);
}

TEST_F(ContourBorderTest, InnerPiecesAreRemoved) {
  // A square wound as the sweep winds its outlines (winding +1 inside), and a triangle wound the
  // same way inside it: the winding is at least 1 on both sides of the triangle, which is cut out.
  Points border({F(0, 0), F(0, 100), F(100, 100), F(100, 0), F(0, 0), M, F(40, 40), F(40, 60), F(70, 60),
                 F(40, 40), M});
  EXPECT_EQ(CalScanLineNum(border.array.data, border.count, {20.0, 20.0}, 0, 0), 1);
  EXPECT_EQ(CalScanLineNum(border.array.data, border.count, {45.0, 55.0}, 0, 0), 2);
  MyArray<int> inner;
  int innerCount = 0;
  CalInnerSegments(inner, &innerCount, border.array.data, border.count);
  ASSERT_EQ(innerCount, 1);
  EXPECT_EQ(inner.data[0], 6);
  EXPECT_EQ(inner.data[1], 10);
  MyArray<ssTagPOINTf> cross;
  int crossCount = 0;
  RemoveInnerSegments(border.array, &border.count, inner, innerCount, cross, &crossCount);
  expectPoints(border.list(), {F(0, 0), F(0, 100), F(100, 100), F(100, 0), F(0, 0), M});
  ASSERT_EQ(crossCount, 2);
  EXPECT_TRUE(same(cross.data[0], F(40, 40)));
  EXPECT_TRUE(same(cross.data[1], F(40, 40)));
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourBorderTest, CorrectorJoinsTheSides) {
  // Sides of 3 and 4 points join into 6: side 2's first point repeats side 1's last.
  Border border;
  const ssTagPOINTf s1[] = {F(0, 0), F(10, 2), F(20, 0)}, s2[] = {F(20, 0), F(22, 10), F(10, 14), F(0, 0)};
  for (int i = 0; i < 3; ++i) border.side1Points[unsigned(i)] = s1[i], border.side1Flags[unsigned(i)] = 0;
  for (int i = 0; i < 4; ++i) border.side2Points[unsigned(i)] = s2[i], border.side2Flags[unsigned(i)] = 0;
  border.side1Count = 3;
  border.side2Count = 4;
  Outpoint out;
  CBorderCorrector corrector;
  corrector.FixBorder(&border, &out);
  ASSERT_EQ(out.wholeBorderCount, 6);
  expectPoints(std::vector<ssTagPOINTf>(out.wholeBorder.data, out.wholeBorder.data + 6),
               {F(0, 0), F(10, 2), F(20, 0), F(22, 10), F(10, 14), F(0, 0)});
  EXPECT_EQ(out.innerSegmentCount, 0);
  EXPECT_GT(out.repairedBorderCount, 6);  // y-monotone pieces, each closed by a marker

  // Points 0.0005 apart collapse into one.
  border.side1Points[1] = F(10, 2);
  border.side1Points[2] = F(10.0005f, 2.0005f);
  border.side1Points[3] = F(20, 0);
  border.side1Flags[3] = 0;
  border.side1Count = 4;
  Outpoint collapsed;
  corrector.FixBorder(&border, &collapsed);
  EXPECT_EQ(collapsed.wholeBorderCount, 6);

  // An empty border leaves every count at 0.
  Border empty;
  Outpoint none;
  corrector.FixBorder(&empty, &none);
  EXPECT_EQ(none.wholeBorderCount, 0);
  EXPECT_EQ(none.repairedBorderCount, 0);
  EXPECT_TRUE(corrector.IsSamePoint(F(1, 2), F(1, 2)));
  EXPECT_FALSE(corrector.IsSamePoint(F(1, 2), F(1, 2.0001f)));
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourBorderTest, DenseScribbleOutgrowsThePoolLists) {
  // A scribble crosses itself far more often than the 8 (loop deletion) and 4 (cutting) crossings
  // a point that the pool lists hold: both steps take a larger list and finish.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> anywhere(0.0f, 150.0f);
  std::vector<ssTagPOINTf> scribble;
  std::vector<int> flags;
  for (int i = 0; i < 300; ++i) {
    scribble.push_back(F(anywhere(rng), anywhere(rng)));
    flags.push_back(i % 7 == 0 ? 1 : 0);
  }
  std::vector<Line_Intersection_Point> all(100000);
  int n = 0;
  ASSERT_GT(getLineSelfIntersectPoint(scribble.data(), 300, all.data(), &n, int(all.size())), 8 * 300);
  Points loops(scribble, flags);
  deleteLoopContainingVirtual(loops.array, &loops.count, loops.flags);
  EXPECT_GT(loops.count, 0);
  Points cut(scribble);
  BreakWholeBorderToSegments(cut.array, &cut.count);
  EXPECT_GT(markers(cut.list()), 4 * 300);
  EXPECT_TRUE(IsSegmentMarker(cut.list().back()));
  EXPECT_EQ(cb_check_mempool_point(), 0u);

  // The swept border of a scribbled stroke goes through the whole repair.
  std::vector<ssTagPOINT> stroke;
  std::vector<float> widths;
  for (int i = 0; i < 40; ++i) {
    stroke.push_back({int(anywhere(rng)), int(anywhere(rng)), 0.0f, 0.0f});
    widths.push_back(6.0f);
  }
  const Polygon brush = circleBrush();
  Border border;
  polylinesToBorder(&border, stroke.data(), 40, &brush, widths.data(), 0);
  Outpoint out;
  CBorderCorrector corrector;
  corrector.FixBorder(&border, &out);
  EXPECT_GT(out.repairedBorderCount, 0);
  EXPECT_GT(out.innerSegmentCount, 0);
  EXPECT_EQ(out.crossPointCount, 2 * out.innerSegmentCount);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourBorderTest, StepsFinishWithoutThePool) {
  // With the pool exhausted the lists come from the heap and the results are the same.
  InitGlobalRam(nullptr);
  Points eight({F(0, 0), F(10, 10), F(10, 0), F(0, 10), F(0, 0)});
  BreakWholeBorderToSegments(eight.array, &eight.count);
  FurtherBreakSegmentsToSegments(eight.array, &eight.count);
  expectPoints(eight.list(), {F(0, 0), F(5, 5), M, F(5, 5), F(10, 10), M, F(10, 10), F(10, 0), M, F(10, 0),
                              F(5, 5), M, F(5, 5), F(0, 10), M, F(0, 10), F(0, 0), M});
}

}  // namespace
