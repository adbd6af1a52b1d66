// Hook removal, smoothing, cubic sampling and the small segment tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "stroke_smoothing.h"

namespace {

ssTagPOINT Pt(int x, int y) { return {x, y, 0.0f, 0.0f}; }

// A stroke that starts with a hook: down to the corner (4, 12), then right in steps of 8.
std::vector<ssTagPOINT> hookedStroke(int straightPoints) {
  std::vector<ssTagPOINT> s = {Pt(0, 0), Pt(2, 6), Pt(4, 12)};
  for (int i = 1; i <= straightPoints; ++i) s.push_back(Pt(4 + 8 * i, 12));
  return s;
}

TEST(ContourHookTest, HeadAndTailHooks) {
  // L = 25: the running length reaches 25 at point 4; path 20.65 over chord 16.97 (1.22), and
  // of the inner points (2, 6) and (4, 12) the corner lies farthest from the chord.
  struct Row {
    const char* name;
    int straight;
    float ratio;
    bool reversed;
    int count;
    ssTagPOINT first, last;
  } rows[] = {
      {"head hook", 11, 1.1f, false, 12, Pt(4, 12), Pt(92, 12)},
      {"tail hook", 11, 1.1f, true, 12, Pt(92, 12), Pt(4, 12)},
      {"path not long enough against the chord", 11, 1.3f, false, 14, Pt(0, 0), Pt(92, 12)},
      {"stroke shorter than 64 keeps its hook", 5, 1.1f, false, 8, Pt(0, 0), Pt(44, 12)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<ssTagPOINT> s = hookedStroke(r.straight);
    if (r.reversed) std::reverse(s.begin(), s.end());
    const int n = removeHook_rtbPoint(s.data(), int(s.size()), 25, r.ratio);
    ASSERT_EQ(n, r.count);
    EXPECT_TRUE(pointsEqual(s[0], r.first));
    EXPECT_TRUE(pointsEqual(s[n - 1], r.last));
  }
}

TEST(ContourHookTest, StrokeListKeepsMarkers) {
  std::vector<ssTagPOINT> in = hookedStroke(11);
  in.push_back(Pt(0xFFFF, 0));
  in.push_back(Pt(1, 1));  // a last stroke without its marker is still taken
  in.push_back(Pt(2, 2));
  std::vector<ssTagPOINT> out(in.size() + 2);
  int count = 0;
  RemoveHookAtHeadAndTail_rtbPoint(in.data(), int(in.size()), out.data(), &count, 25, 1.1f);
  ASSERT_EQ(count, 12 + 1 + 2 + 1);
  EXPECT_EQ(out[0].x, 4);
  EXPECT_EQ(out[12].x, 0xFFFF);
  EXPECT_EQ(out[13].x, 1);
  EXPECT_EQ(out[15].x, 0xFFFF);
}

TEST(ContourSmoothingTest, StraightRunsStayAndRepeatsDrop) {
  std::vector<ssTagPOINT> line;
  for (int i = 0; i < 10; ++i) line.push_back(Pt(10 * i, 5 * i));
  std::vector<ssTagPOINT> out(24);
  int count = 0;
  SmoothSingleStroke(line.data(), 10, 2, out.data(), &count);
  ASSERT_EQ(count, 10);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(pointsEqual(out[i], line[i])) << i;

  // A zigzag is pulled toward its neighbours; the turn weight keeps it from flattening.
  const ssTagPOINT zig[] = {Pt(0, 0), Pt(10, 0), Pt(20, 0), Pt(30, 10), Pt(40, 0), Pt(50, 0), Pt(60, 0)};
  SmoothSingleStroke(zig, 7, 2, out.data(), &count);
  ASSERT_EQ(count, 7);
  EXPECT_GT(out[3].y, 2);
  EXPECT_LT(out[3].y, 10);

  // A repeated point leaves an empty edge: the two steps beside it have no turn angle and give
  // no point.
  const ssTagPOINT rep[] = {Pt(0, 0), Pt(10, 0), Pt(20, 0), Pt(20, 0), Pt(30, 0), Pt(40, 0), Pt(50, 0)};
  SmoothSingleStroke(rep, 7, 2, out.data(), &count);
  EXPECT_EQ(count, 5);

  // Strokes of a list are smoothed apart, each followed by a marker.
  const ssTagPOINT two[] = {Pt(0, 0), Pt(1, 1), Pt(-1024, -1024), Pt(5, 5)};
  SmoothHandwriting(two, 4, 2, out.data(), &count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(out[2].x, -1024);
  EXPECT_EQ(out[3].x, 5);
  EXPECT_EQ(out[4].y, -1024);
}

TEST(ContourCurveSamplingTest, CubicsIntoPolyline) {
  // x = 24 t, and t = k / 8 is exact: samples at 3k.
  const ssTagPOINT straight[] = {Pt(0, 0), Pt(8, 0), Pt(16, 0), Pt(24, 0)};
  ssTagPOINT out[1100];
  int count = 0;
  bezierToApproximatedPolyline(out, &count, straight, 4, 8, 0.0f, 0);
  ASSERT_EQ(count, 9);  // 0, then t = 1/8 .. 7/8, then the end
  for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i].x, 3 * i) << i;
  bezierToApproximatedPolyline(out, &count, straight, 4, 8, 5.0f, 0);
  ASSERT_EQ(count, 5);  // only points more than 5 from the last kept
  EXPECT_EQ(out[1].x, 6);
  EXPECT_EQ(out[4].x, 24);
  std::vector<ssTagPOINT> many;
  for (int i = 0; i < 300; ++i)
    for (int k = 0; k < 4; ++k) many.push_back(Pt(40 * i + 10 * k, 0));
  bezierToApproximatedPolyline(out, &count, many.data(), int(many.size()), 10, 0.0f, 0);
  EXPECT_EQ(count, 1024);
}

TEST(ContourSegmentTestsTest, SamePointIntersections) {
  struct Row {
    ssTagPOINT q;
    int same;
  } rows[] = {{Pt(2, 2), 1}, {Pt(-2, 2), 1}, {Pt(3, 3), 0}, {Pt(2, 3), 0}, {Pt(0, 0), 1}};
  for (const Row& r : rows) EXPECT_EQ(canAsTheSamePoint(Pt(0, 0), r.q), r.same) << r.q.x << "," << r.q.y;

  EXPECT_EQ(isIntersectNoEndPoint(Pt(0, 0), Pt(10, 10), Pt(0, 10), Pt(10, 0)), 1);
  EXPECT_EQ(isIntersectNoEndPoint(Pt(0, 0), Pt(10, 10), Pt(5, 5), Pt(10, 0)), 0);  // an end on the line

  struct Cut {
    const char* name;
    ssTagPOINT a, b;
    int result;
    int x, y;
  } cuts[] = {
      {"crossing", Pt(3, 0), Pt(3, 10), 1, 3, 5},
      {"outside", Pt(3, 0), Pt(3, 4), 0, 0, 0},
      {"through an end", Pt(3, 5), Pt(3, 10), 1, 3, 5},
      {"parallel", Pt(0, 7), Pt(9, 7), 0, 0, 0},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.name);
    ssTagPOINT out = Pt(-9, -9);
    EXPECT_EQ(GetLineSegmentIntersectPoint(Pt(0, 5), stVector{1, 0}, c.a, c.b, &out), c.result);
    if (c.result) {
      EXPECT_EQ(out.x, c.x);
      EXPECT_EQ(out.y, c.y);
    }
  }
}

}  // namespace
