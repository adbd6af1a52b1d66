// Velocity widths, the resampler's events and sampling, the midpoint cubic chain, and the
// follower's outputs; the pool must be back to empty after every routine that takes from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "calligraphy/contour/signature_resampling.h"
#include "calligraphy/contour/stroke_following.h"
#include "calligraphy/contour/width_calculator.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

ssTagPOINT Pt(int x, int y, float w = 0.0f) { return {x, y, w, 0.0f}; }

using ContourResamplingTest = EngineTest;

TEST(ContourVelocityWidthTest, WidthFormula) {
  // b = 10, p5 = 0, density 38: slow 10 at or below 3.8 px per point, fast 7 at or above 15.2.
  struct Row {
    float v;
    int density;
    float width;
  } rows[] = {
      {2.0f, 38, 10.0f},
      {20.0f, 38, 7.0f},
      {10.0f, 38, 10.0f + (7.0f - 10.0f) * (10.0f - 3.8f) / 11.4f},
      {65535.0f, 38, 7.0f},  // the stroke end always gets the fast width
      {10.0f, 0, 10.0f},     // no speed scale without a density: slow
      {10.0f, -5, 10.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.v);
    EXPECT_NEAR(RealTimeStrokeFollowing::calStrokeWidth(r.v, 10.0f, 0.0f, r.density), r.width, 1e-5);
  }
  // p5 = 50: t = 5, fast = 2.5 + 2.25, slow = 12 - 1.
  EXPECT_FLOAT_EQ(RealTimeStrokeFollowing::calStrokeWidth(100.0f, 10.0f, 0.5f, 38), 4.75f);
  EXPECT_FLOAT_EQ(RealTimeStrokeFollowing::calStrokeWidth(1.0f, 10.0f, 0.5f, 38), 11.0f);
}

TEST(ContourVelocityWidthTest, CalWidthPerStrokeAndCopy) {
  RealTimeStrokeFollowing::reset(10.0f);
  const Point2us list[] = {{0, 0}, {2, 0}, {2, 20}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  RealTimeStrokeFollowing::CalWidth(reinterpret_cast<const uint8_t*>(list), 5 * 4, false, nullptr, 0.0f, 38);
  const float want[] = {10.0f, 10.0f, 7.0f, 7.0f, 65535.0f};
  const float velocity[] = {0.0f, 2.0f, 20.0f, 65535.0f, 65535.0f};
  ASSERT_EQ(RealTimeStrokeFollowing::mWidth.count, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(RealTimeStrokeFollowing::mWidth.data[i], want[i]) << i;
    EXPECT_FLOAT_EQ(RealTimeStrokeFollowing::mVelocity.data[i], velocity[i]) << i;
  }
  float out[8] = {};
  int count = 2;
  RealTimeStrokeFollowing::CopyWidth(out, &count);
  EXPECT_EQ(count, 7);
  EXPECT_FLOAT_EQ(out[4], 7.0f);
  // Each stroke starts again at velocity 0 and ends with its own stroke-end slot.
  RealTimeStrokeFollowing::reset(10.0f);
  const Point2us strokes[] = {{0, 0}, {2, 0}, {0xFFFF, 0}, {50, 50}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  RealTimeStrokeFollowing::CalWidth(reinterpret_cast<const uint8_t*>(strokes), 6 * 4, false, nullptr, 0.0f, 38);
  const float v2[] = {0.0f, 2.0f, 65535.0f, 0.0f, 65535.0f, 65535.0f};
  ASSERT_EQ(RealTimeStrokeFollowing::mVelocity.count, 6);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(RealTimeStrokeFollowing::mVelocity.data[i], v2[i]) << i;
  // An empty list leaves only the final 65535; reset empties what was there.
  RealTimeStrokeFollowing::reset(3.0f);
  RealTimeStrokeFollowing::CalWidth(reinterpret_cast<const uint8_t*>(list), 3, false, nullptr, 0.0f, 38);
  ASSERT_EQ(RealTimeStrokeFollowing::mWidth.count, 1);
  EXPECT_EQ(RealTimeStrokeFollowing::mWidth.data[0], 65535.0f);
  EXPECT_EQ(RealTimeStrokeFollowing::mDefaultWidth, 3.0f);
}

struct Buffers {
  std::vector<ssTagPOINT> raw, out;
  std::vector<float> rp, rw, sp, sw;
  ResamplingBuffers b;
  explicit Buffers(int budget) : raw(budget), out(budget), rp(budget), rw(budget), sp(budget), sw(budget) {
    b = {raw.data(), rp.data(), rw.data(), out.data(), sp.data(), sw.data(), budget};
  }
};

TEST(ContourResamplerEventsTest, RawPointsBecomeMidpointsFromTheThird) {
  Buffers buf(16);
  int raw = 0, out = 0;
  DealTouchDownEvent(0, 0, 0, 4, buf.b, raw, out);
  struct Row {
    float x;
    int rawX;
  } rows[] = {
      {10, 10},  // the first two moves store the point itself, however far
      {20, 20},
      {30, 25},  // 10 from 20 >= T: the midpoint
      {26, 26},  // 1 from 25 < T: the point
      {26, -1},  // repeated: ignored, no raw point
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    const int before = raw;
    DealTouchMoveEvent(r.x, 0, 0, 4, buf.b, raw, out, 2);
    if (r.rawX < 0) {
      EXPECT_EQ(raw, before);
    } else {
      ASSERT_EQ(raw, before + 1);
      EXPECT_EQ(buf.raw[raw - 1].x, r.rawX);
    }
  }
  DealTouchUpEvent(40, 0, 0, 4, buf.b, raw, out, 2);
  EXPECT_FALSE(g_bButtonDown);
  EXPECT_EQ(buf.raw[raw - 1].x, 40);
  EXPECT_EQ(buf.out[out - 1].x, 40);
}

TEST(ContourResamplerEventsTest, EqualSamplesDroppedAfterTheSecond) {
  struct Row {
    const char* name;
    ssTagPOINT l, k, e;
    std::vector<std::pair<int, int>> samples;
  } rows[] = {
      // t = 0, 3/11.5, 6/11.5, 9/11.5: x all truncate to 0, y to 0, 0, 2, 6.
      {"first two equal", Pt(0, 0), Pt(1, 0), Pt(1, 10), {{0, 0}, {0, 0}, {0, 2}, {0, 6}}},
      // t = 0, 3/10.5, ...: x = 0, 2.04, 2.45, 1.22: the third equals the second.
      {"later equal", Pt(0, 0), Pt(5, 0), Pt(0, 0), {{0, 0}, {2, 0}, {1, 0}}},
      // Control-polygon length 0.5: one sample, at t = 0.
      {"short", Pt(3, 4), Pt(3, 4), Pt(3, 4), {{3, 4}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Buffers buf(16);
    lastDrawPoint = r.l;
    g_midControlPoint = r.k;
    g_currentEndPoint = r.e;
    int out = 0;
    draw(buf.b, out, false);
    ASSERT_EQ(out, int(r.samples.size()));
    for (int i = 0; i < out; ++i) {
      EXPECT_EQ(buf.out[i].x, r.samples[i].first) << i;
      EXPECT_EQ(buf.out[i].y, r.samples[i].second) << i;
    }
  }
}

TEST_F(ContourResamplingTest, OneAndTwoPointsAndRepeats) {
  ssTagPOINT out[1024];
  int count = -1;
  const ssTagPOINT one = {7, 9, 3.5f, 0.25f};
  SignatureResampling(&one, 1, out, count, 1024, 2);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(out[0].x, 7);
  EXPECT_EQ(out[0].pressure, 0.25f);
  SignatureResampling(&one, 0, out, count, 1024, 2);
  EXPECT_EQ(count, 0);

  // Two points: one final piece at full density, from point 0 to exactly point 1.
  const ssTagPOINT two[] = {Pt(0, 0, 4.0f), Pt(30, 0, 8.0f)};
  SignatureResampling(two, 2, out, count, 1024, 2);
  ASSERT_EQ(count, 10);  // m = 30.5: k = 0 .. 9
  EXPECT_EQ(out[0].x, 0);
  EXPECT_EQ(out[0].width, 4.0f);
  EXPECT_EQ(out[9].x, 30);
  for (int i = 1; i < count; ++i) EXPECT_GT(out[i].x, out[i - 1].x);
  EXPECT_EQ(cb_check_mempool_point(), 0u);

  // A repeated point changes nothing.
  const ssTagPOINT a[] = {Pt(0, 0, 5), Pt(12, 3, 5), Pt(30, 9, 5), Pt(41, 30, 5)};
  const ssTagPOINT b[] = {Pt(0, 0, 5), Pt(12, 3, 5), Pt(12, 3, 5), Pt(30, 9, 5), Pt(41, 30, 5)};
  ssTagPOINT outB[1024];
  int countB = 0;
  SignatureResampling(a, 4, out, count, 1024, 2);
  SignatureResampling(b, 5, outB, countB, 1024, 2);
  ASSERT_EQ(count, countB);
  for (int i = 0; i < count; ++i) EXPECT_TRUE(pointsEqual(out[i], outB[i])) << i;
}

TEST_F(ContourResamplingTest, BudgetAndAFullPool) {
  std::vector<ssTagPOINT> line;
  for (int i = 0; i < 50; ++i) line.push_back(Pt(i * 20, 0, 6.0f));
  ssTagPOINT out[8];
  int count = 0;
  SignatureResampling(line.data(), int(line.size()), out, count, 8, 2);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(out[7].x, 980);  // the last kept sample still ends on the last point
  EXPECT_EQ(cb_check_mempool_point(), 0u);

  // With the pool nearly full the work buffers come from the heap: the same samples, and the
  // pool is left as it was.
  ssTagPOINT expected[1024];
  int expectedCount = 0;
  SignatureResampling(line.data(), int(line.size()), expected, expectedCount, 1024, 2);
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, 1473355 - 1024 * 16 - 64);
  ASSERT_NE(hog, nullptr);
  ssTagPOINT big[1024];
  SignatureResampling(line.data(), int(line.size()), big, count, 1024, 2);
  ASSERT_EQ(count, expectedCount);
  for (int i = 0; i < count; ++i) EXPECT_TRUE(big[i].x == expected[i].x && big[i].y == expected[i].y) << i;
  EXPECT_EQ(cb_check_mempool_point(), unsigned(taken));
  cb_free(taken);
}

// Distance from p to the polyline.
float distanceToPolyline(const std::vector<ssTagPOINT>& line, float x, float y) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const float ax = line[i].x, ay = line[i].y, dx = line[i + 1].x - ax, dy = line[i + 1].y - ay;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0.0f;
    t = std::max(0.0f, std::min(1.0f, t));
    best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
  }
  return best;
}

TEST_F(ContourResamplingTest, GeneratedStrokesAreFollowed) {
  // Spirals, waves and a hook at several speeds, widened by the velocity model as the contour
  // path does it, then resampled with its budget rule and widened by the speed model.
  for (int shape = 0; shape < 3; ++shape) {
    for (float step : {1.5f, 4.0f, 11.0f}) {
      SCOPED_TRACE(::testing::Message() << "shape " << shape << " step " << step);
      std::vector<ssTagPOINT> stroke;
      for (float s = 0; s < 400.0f; s += step) {
        float x, y;
        if (shape == 0) x = 300 + (20 + s / 4) * std::cos(s / 30), y = 300 + (20 + s / 4) * std::sin(s / 30);
        else if (shape == 1) x = 50 + s, y = 200 + 40 * std::sin(s / 25);
        else x = 100 + (s < 300 ? s : 300 - (s - 300) * 0.3f), y = 100 + (s < 300 ? 0 : (s - 300));
        stroke.push_back(Pt(int(x), int(y)));
      }
      const int n = int(stroke.size());
      std::vector<Point2us> list;
      for (const ssTagPOINT& p : stroke) list.push_back({uint16_t(p.x), uint16_t(p.y)});
      list.push_back({0xFFFF, 0});
      list.push_back({0xFFFF, 0xFFFF});
      RealTimeStrokeFollowing::reset(8.0f);
      RealTimeStrokeFollowing::CalWidth(reinterpret_cast<const uint8_t*>(list.data()), int(list.size()) * 4, false,
                                        nullptr, 30.0f, 38);
      float lo = 1e9f, hi = -1e9f;
      for (int i = 0; i < n; ++i) {
        stroke[i].width = RealTimeStrokeFollowing::mWidth.data[i];
        lo = std::min(lo, stroke[i].width);
        hi = std::max(hi, stroke[i].width);
      }
      float length = 0, longest = 0;
      for (int i = 1; i < n; ++i) {
        length += get_Distance(stroke[i - 1], stroke[i]);
        longest = std::max(longest, get_Distance(stroke[i - 1], stroke[i]));
      }
      const int budget = 4 * int(length) < 1021 ? 1024 : 4 * int(length);
      std::vector<ssTagPOINT> out(budget);
      int count = 0;
      SignatureResampling(stroke.data(), n, out.data(), count, budget, 2);
      ASSERT_GT(count, 2);
      EXPECT_EQ(cb_check_mempool_point(), 0u);
      EXPECT_TRUE(pointsEqual(out[0], stroke[0]));
      EXPECT_TRUE(pointsEqual(out[count - 1], stroke[n - 1]));
      for (int i = 0; i < count; ++i) {
        // The smoother cuts corners by up to about half the longest edge; raw points and samples
        // are each truncated to whole pixels.
        ASSERT_LE(distanceToPolyline(stroke, float(out[i].x), float(out[i].y)), longest / 2 + 3.0f) << i;
        ASSERT_GE(out[i].width, lo - 1e-4f) << i;
        ASSERT_LE(out[i].width, hi + 1e-4f) << i;
        ASSERT_EQ(out[i].pressure, 0.0f);
        if (i > 0) {
          ASSERT_LE(get_Distance(out[i - 1], out[i]), 12.0f) << i;  // no gaps
        }
      }
      CSpeedToWidthCalulator speed;
      std::vector<float> widths(count);
      speed.GetPolylineWidth(out.data(), count, widths.data(), 38);
      for (float w : widths) ASSERT_TRUE(w >= std::max(2.0f, lo - 1e-4f) && w <= std::min(50.0f, hi + 1e-4f));
    }
  }
}

TEST(ContourBezierChainTest, MidpointChains) {
  // Three points: P0, P0, M01, M01; M01, I(P0, P1, 0.75), I(P1, P2, 0.25), M12; M12, M12, P2, P2.
  ssTagPOINT in[4] = {{0, 0, 2, 0}, {10, 20, 6, 0}, {30, 20, 10, 0}};
  ssTagPOINT out[16];
  int count = 0;
  DirectSmoothLinesToBezier(out, &count, in, 3);
  ASSERT_EQ(count, 12);
  const int want[12][2] = {{0, 0}, {0, 0}, {5, 10}, {5, 10}, {5, 10}, {7, 15}, {15, 20}, {20, 20},
                           {20, 20}, {20, 20}, {30, 20}, {30, 20}};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(out[i].x, want[i][0]) << i;
    EXPECT_EQ(out[i].y, want[i][1]) << i;
  }
  EXPECT_FLOAT_EQ(out[5].width, 5.0f);  // 2 + (6 - 2) x 0.75
  EXPECT_EQ(in[3].x, -1024);            // the run marker

  // Runs split at markers; a lone point is a point; empty runs give nothing.
  ssTagPOINT runs[6] = {{0, 0, 0, 0}, {4, 0, 0, 0}, {-1024, -1024, 0, 0}, {-1024, -1024, 0, 0}, {9, 9, 1, 0}};
  DirectSmoothLinesToBezier(out, &count, runs, 5);
  ASSERT_EQ(count, 12);
  EXPECT_EQ(out[3].x, 2);  // two points: two straight pieces meeting halfway
  EXPECT_EQ(out[4].x, 2);
  for (int i = 8; i < 12; ++i) EXPECT_TRUE(pointsEqual(out[i], runs[4])) << i;
  // Negative x truncates toward zero.
  EXPECT_EQ(InterpolateRTBPoint(Pt(0, 0), Pt(-5, 5), 0.5f).x, -2);
}

TEST(ContourFollowerTest, FollowsAnEvenStrokeAndBuildsOffsets) {
  RealTimeStrokeFollowing::reset(3.0f);
  // An even stroke: the follower trails the pen by half a step and never escapes.
  const Point2us list[] = {{10, 10}, {14, 10}, {18, 10}, {22, 10}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}};
  uint8_t out[64 * 4];
  int length = 0;
  RealTimeStrokeFollowing::StrokeFollowing(reinterpret_cast<const uint8_t*>(list), sizeof list, out, &length,
                                           1.0f, 0.5f);
  ASSERT_EQ(length, 6 * 4);  // four followed points, the last point again, the marker
  const Point2us* p = reinterpret_cast<const Point2us*>(out);
  const int xs[] = {10, 14, 16, 19, 22};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i].x, xs[i]) << i;
  EXPECT_EQ(p[5].x, 0xFFFF);
  EXPECT_FALSE(RealTimeStrokeFollowing::hatch_escaped);
  int none = 0;
  RealTimeStrokeFollowing::StrokeFollowing(reinterpret_cast<const uint8_t*>(list), 3, out, &none, 1, 0.5f);
  EXPECT_EQ(none, 0);

  // Offsets of a horizontal run: left normal (0, 1) then the other side.
  Point2us pts[16] = {{10, 10}, {20, 10}, {30, 10}, {0xFFFF, 0}};
  const float widths[] = {2, 3, 4};
  int count = 4;
  RealTimeStrokeFollowing::CalOffsetContour(widths, pts, 0, 4, &count);
  ASSERT_EQ(count, 12);
  const int ys[] = {12, 13, 14, 0, 8, 7, 6, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pts[4 + i].y, ys[i]) << i;
  EXPECT_EQ(pts[7].x, 0xFFFF);
  count = 0;
  RealTimeStrokeFollowing::CalOffsetContour(widths, pts, 0, 0, &count);
  EXPECT_EQ(count, 2);
}

}  // namespace
