// The width-carrying Bezier fitter: short strokes, splits of straight and closed strokes, the
// curvature weighting, widths at the thirds, the tangent estimators, room limits, and the small
// routines of the family.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "width_curve_fitting.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

using ContourFittingTest = EngineTest;

ssTagPOINT Pt(int x, int y, float w = 0.0f) { return {x, y, w, 0.0f}; }
const ssTagPOINT kEnd = {0x7FFF, 0, 0.0f, 0.0f};

struct Fitted {
  std::vector<Point2S_> points;
  std::vector<float> widths;
  int position = -1;
  int segments() const { return position / 16; }
};

Fitted fit(std::vector<ssTagPOINT> in, int room = 1024, float bound = 100.0f) {
  Fitted f;
  f.points.assign(size_t(room) + 4, Point2S_{-7, -7});
  f.widths.assign(size_t(room) + 4, -7.0f);
  float errorSum = 0.0f;
  OnCurveFitting(f.points.data(), f.widths.data(), in.data(), int(in.size()), &f.position, bound, &errorSum, room);
  return f;
}

// Restores the fitter's globals after each test.
struct FitterGlobals {
  int tangent = g_TangentCalType, curvature = g_enableK;
  ~FitterGlobals() {
    g_TangentCalType = tangent;
    g_enableK = curvature;
  }
};

TEST_F(ContourFittingTest, ShortStrokesKeepTheirOwnPoints) {
  struct Row {
    const char* name;
    std::vector<ssTagPOINT> in;
    std::vector<Point2S_> want;
    std::vector<float> widths;
  } rows[] = {
      {"one point: four copies", {Pt(5, 6, 2), kEnd}, {{5, 6}, {5, 6}, {5, 6}, {5, 6}}, {2, 2, 2, 2}},
      {"three points 10 apart: P0 P1 P1 P2",
       {Pt(0, 0, 1), Pt(10, 0, 2), Pt(20, 0, 3), kEnd},
       {{0, 0}, {10, 0}, {10, 0}, {20, 0}},
       {1, 2, 2, 3}},
      {"two points", {Pt(0, 0, 1), Pt(30, 0, 4), kEnd}, {{0, 0}, {0, 0}, {30, 0}, {30, 0}}, {1, 1, 4, 4}},
      {"six short points: start, +1, +3, last",
       {Pt(0, 0), Pt(1, 1), Pt(2, 0), Pt(3, 1), Pt(4, 0), Pt(5, 1), kEnd},
       {{0, 0}, {1, 1}, {3, 1}, {5, 1}},
       {0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Fitted f = fit(r.in);
    ASSERT_EQ(f.position, 16);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(f.points[i].x, r.want[i].x) << i;
      EXPECT_EQ(f.points[i].y, r.want[i].y) << i;
      EXPECT_EQ(f.widths[i], r.widths[i]) << i;
    }
  }
  // Strokes follow one another; a marker alone adds nothing.
  const Fitted two = fit({Pt(1, 1), kEnd, kEnd, Pt(9, 9), kEnd});
  EXPECT_EQ(two.position, 32);
  EXPECT_EQ(two.points[4].x, 9);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourFittingTest, NearlyParallelEndTangentsSplitFirst) {
  FitterGlobals keep;
  // A straight 100 px stroke: end tangents opposite, split at the middle densified point (50, 0).
  for (int type = 1; type <= 2; ++type) {
    SCOPED_TRACE(type);
    g_TangentCalType = type;
    const Fitted f = fit({Pt(0, 0, 4), Pt(100, 0, 8), kEnd});
    ASSERT_EQ(f.segments(), 2);
    EXPECT_EQ(f.points[0].x, 0);
    EXPECT_EQ(f.points[3].x, 50);
    EXPECT_EQ(f.points[4].x, 50);
    EXPECT_EQ(f.points[7].x, 100);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f.points[i].y, 0) << i;
    EXPECT_FLOAT_EQ(f.widths[3], 6.0f);  // the width interpolated onto (50, 0)
  }
  // A closed circle: the end tangents are opposite and some segment ends at the point opposite
  // the start, the middle of the densified stroke.
  std::vector<ssTagPOINT> circle;
  for (int d = 0; d <= 360; d += 10)
    circle.push_back(Pt(int(std::lround(200 + 80 * std::cos(d * M_PI / 180))),
                        int(std::lround(200 + 80 * std::sin(d * M_PI / 180))), 3));
  circle.push_back(kEnd);
  for (int type = 1; type <= 2; ++type) {
    SCOPED_TRACE(type);
    g_TangentCalType = type;
    const Fitted f = fit(circle);
    ASSERT_GE(f.segments(), 2);
    bool splitOpposite = false;
    for (int s = 0; s + 1 < f.segments(); ++s) {
      const Point2S_ end = f.points[4 * s + 3];
      splitOpposite |= std::abs(end.x - 120) <= 2 && std::abs(end.y - 200) <= 2;
    }
    EXPECT_TRUE(splitOpposite);
    EXPECT_EQ(f.points[0].x, 280);
    EXPECT_EQ(f.points[4 * f.segments() - 1].x, 280);
  }
}

TEST(ContourFittingStepsTest, CurvatureWeightsAndWidths) {
  FitterGlobals keep;
  // Points off a straight cubic by 1 px: unweighted error 1; with curvature weighting a point of
  // curvature 0 counts 3 times, one of curvature 1 six times, and the exponent stops at 25.
  std::vector<Point2S_> D;
  for (int i = 0; i <= 9; ++i) D.push_back({int16_t(10 * i), int16_t(i == 5 ? 1 : 0)});
  const Point2Struct line[4] = {{0, 0}, {30, 0}, {60, 0}, {90, 0}};
  std::vector<float> u;
  for (int i = 0; i <= 9; ++i) u.push_back(i / 9.0f);
  std::vector<float> ks(10, 0.0f);
  g_Ks = ks.data();
  int split = -1;
  struct Row {
    int enableK;
    float k;
    float error;
  } rows[] = {{0, 0.0f, 1.0f}, {1, 0.0f, 3.0f}, {1, 1.0f, 6.0f}, {1, -2.0f, 12.0f}, {1, 40.0f, 3.0f * 33554432.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.k);
    g_enableK = r.enableK;
    ks[5] = r.k;
    EXPECT_FLOAT_EQ(ComputeMaxErrorWithCurvature(D.data(), 0, 9, line, u.data(), &split), r.error);
    EXPECT_EQ(split, 5);  // the only point off the chord
  }
  g_Ks = nullptr;
  // Without an inner point off the chord the later of the tied points splits; without inner
  // points, the middle.
  D[5].y = 0;
  g_enableK = 0;
  EXPECT_NEAR(ComputeMaxErrorWithCurvature(D.data(), 0, 9, line, u.data(), &split), 0.0f, 1e-6f);
  EXPECT_EQ(split, 8);
  ComputeMaxErrorWithCurvature(D.data(), 3, 4, line, u.data(), &split);
  EXPECT_EQ(split, 3);

  // Widths come from the densified points at the thirds, not from averages.
  std::vector<float> W;
  for (int i = 0; i <= 9; ++i) W.push_back(float(i * i));
  Point2Struct bezier[4];
  float widths[4];
  GenerateBezierWithWidth(bezier, widths, D.data(), W.data(), 0, 9, u.data(), {1, 0}, {-1, 0});
  EXPECT_EQ(widths[0], 0.0f);
  EXPECT_EQ(widths[1], 9.0f);
  EXPECT_EQ(widths[2], 36.0f);
  EXPECT_EQ(widths[3], 81.0f);
  // On a straight run the least-squares inner points stay on the line.
  EXPECT_NEAR(bezier[1].y, 0.0f, 1e-4f);
  EXPECT_NEAR(bezier[2].y, 0.0f, 1e-4f);
  EXPECT_GT(bezier[1].x, 0.0f);
  EXPECT_LT(bezier[2].x, 90.0f);
}

TEST(ContourFittingStepsTest, TangentEstimators) {
  // A parabola y = x^2 / 40 (x from -60 to 60, rounded to pixels): slope 0 and curvature 0.05 at
  // its vertex.
  std::vector<Point2S_> P;
  for (int x = -60; x <= 60; x += 4) P.push_back({int16_t(x + 100), int16_t(std::lround(x * x / 40.0) + 50)});
  const int Z = int(P.size()) - 1, vertex = Z / 2;
  Point2Struct tL, tR;
  float k = 0.0f;
  ASSERT_EQ(CalTangentByPolynomialFitting(&tL, &tR, &k, P.data(), vertex, Z, 15), 1);
  EXPECT_NEAR(tR.x, 1.0f, 1e-3f);
  EXPECT_NEAR(tR.y, 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(tL.x, -tR.x);
  EXPECT_NEAR(k, 0.05f, 0.005f);
  // A window longer than the stroke, or one whose ends lie within 3 px, fails.
  EXPECT_EQ(CalTangentByPolynomialFitting(&tL, &tR, &k, P.data(), 0, 5, 7), 0);
  const Point2S_ still[] = {{0, 0}, {1, 1}, {2, 0}, {1, 1}, {0, 2}, {1, 1}, {3, 3}};
  EXPECT_EQ(CalTangentByPolynomialFitting(&tL, &tR, &k, still, 3, 6, 7), 0);

  // End tangents point into the stroke.
  const Point2Struct left = ComputeLeftTangent(P.data(), Z), right = ComputeRightTangent(P.data(), Z);
  EXPECT_GT(left.x, 0.0f);
  EXPECT_LT(right.x, 0.0f);
  EXPECT_NEAR(Modu(left), 1.0f, 1e-5f);

  // A cusp (out along x and straight back) keeps both sides; a smooth point gets one direction.
  const Point2S_ cusp[] = {{0, 0}, {10, 1}, {20, 2}, {30, 3}, {20, 4}, {10, 5}, {0, 6}};
  CalTangentAtBreakPoint(&tL, &tR, cusp, 3, 6);
  EXPECT_LT(tL.x, -0.9f);
  EXPECT_LT(tR.x, -0.9f);
  const Point2S_ line[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}};
  CalTangentAtBreakPoint(&tL, &tR, line, 3, 6);
  EXPECT_FLOAT_EQ(tL.x, -1.0f);
  EXPECT_FLOAT_EQ(tR.x, 1.0f);
  // Far enough from both ends, the tangents come from cubic fits of 17 points on each side.
  std::vector<Point2S_> longLine;
  for (int i = 0; i < 40; ++i) longLine.push_back({int16_t(3 * i), int16_t(2 * i)});
  CalTangentAtBreakPoint(&tL, &tR, longLine.data(), 20, 39);
  EXPECT_NEAR(tR.x, 3.0f / std::sqrt(13.0f), 1e-4f);
  EXPECT_NEAR(tR.y, 2.0f / std::sqrt(13.0f), 1e-4f);
  EXPECT_NEAR(tL.x, -tR.x, 1e-6f);

  // The cubic fit without tangents reproduces a cubic's own samples.
  const Point2Struct cubic[4] = {{0, 0}, {20, 60}, {80, 60}, {100, 0}};
  std::vector<Point2S_> samples;
  for (int i = 0; i <= 30; ++i) {
    const Point2Struct p = EvaluateBezier(3, cubic, i / 30.0f);
    samples.push_back({int16_t(std::lround(p.x)), int16_t(std::lround(p.y))});
  }
  Point2Struct fitted[4];
  float t = -1.0f;
  EXPECT_EQ(FitBezierWithNoTangent(&t, fitted, samples.data(), 31, 30), 1.0f);
  EXPECT_NEAR(fitted[1].y, 60.0f, 4.0f);
  EXPECT_NEAR(fitted[2].y, 60.0f, 4.0f);
  const Point2Struct d = GetTangentOnCubicBezier(cubic, 0.0f);
  EXPECT_FLOAT_EQ(d.x, 60.0f);
  EXPECT_FLOAT_EQ(d.y, 180.0f);
}

TEST_F(ContourFittingTest, WritesStayWithinTheRoom) {
  FitterGlobals keep;
  // A long wavy stroke needs many segments; room for 12 points takes three and writes nothing
  // beyond them.
  std::vector<ssTagPOINT> wave;
  for (int x = 0; x <= 2000; x += 8) wave.push_back(Pt(100 + x, int(300 + 120 * std::sin(x / 40.0)), 5));
  wave.push_back(kEnd);
  const Fitted roomy = fit(wave, 1024, 4.0f);
  ASSERT_GT(roomy.segments(), 3);
  const Fitted tight = fit(wave, 12, 4.0f);
  EXPECT_EQ(tight.segments(), 3);
  for (int i = 12; i < 16; ++i) {
    EXPECT_EQ(tight.points[i].x, -7) << i;
    EXPECT_EQ(tight.widths[i], -7.0f) << i;
  }
  for (int i = 0; i < 12; ++i) EXPECT_EQ(tight.points[i].x, roomy.points[i].x) << i;

  // A stroke whose densified form exceeds 32,768 points keeps its last point at the end.
  std::vector<ssTagPOINT> zigzag;
  for (int i = 0; i < 80; ++i) zigzag.push_back(Pt(i % 2 ? 1100 : 100, 100 + 3 * i, 2));
  zigzag.push_back(kEnd);
  const Fitted longOne = fit(zigzag, 16384);
  ASSERT_GT(longOne.segments(), 0);
  const Point2S_ last = longOne.points[4 * longOne.segments() - 1];
  EXPECT_EQ(last.x, 1100);
  EXPECT_EQ(last.y, 100 + 3 * 79);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourFittingTest, NothingFittedWithoutThePool) {
  InitGlobalRam(nullptr);
  const Fitted f = fit({Pt(0, 0), Pt(100, 0), kEnd});
  EXPECT_EQ(f.position, 0);
  EXPECT_EQ(f.points[0].x, 0);  // cleared
  EXPECT_EQ(f.points[3].x, -7);  // beyond the input count: untouched
}

TEST(ContourFittingFamilyTest, SmallRoutines) {
  Point2Struct b[4];
  CreateLineShapeBezier(b, {10, 10}, {1, 0}, 30);
  EXPECT_NEAR(b[1].x, 19.99999f, 1e-4f);
  EXPECT_NEAR(b[2].x, 29.99998f, 1e-4f);
  EXPECT_FLOAT_EQ(b[3].x, 40.0f);
  CreateCrossShapeBezier(b, {10, 10}, {1, 0}, 5);
  EXPECT_FLOAT_EQ(b[0].y, 5.0f);
  EXPECT_FLOAT_EQ(b[3].y, 15.0f);
  EXPECT_FLOAT_EQ(b[1].y, 10.0f);

  Point2S_ list[4];
  int n = 0;
  AddPoint(list, &n, {-5.0f, 20000.0f});
  Add0x7FFF0000(list, &n);
  Add0x7FFF7FFF(list, &n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(list[0].x, 0);
  EXPECT_EQ(list[0].y, 0x3FFF);
  EXPECT_EQ(list[1].x, 0x7FFF);
  EXPECT_EQ(list[1].y, 0);
  EXPECT_EQ(list[2].y, 0x7FFF);
  SwapXY(&list[1]);
  EXPECT_EQ(list[1].x, 0);

  float c, s;
  GetRotateAngle(0.75f, {-4, 3}, &c, &s);
  EXPECT_FLOAT_EQ(c, -0.8f);
  EXPECT_FLOAT_EQ(s, 0.6f);
  const Point2Struct r = Rotate2f({1, 0}, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(r.y, 1.0f);
  const Point2Struct pts[] = {{-2, 9}, {-1, 4}, {0, 1}, {1, 0}, {2, 1}, {3, 4}};
  float qa, qb, qc;
  ASSERT_EQ(fitCurveQuad(pts, 6, &qa, &qb, &qc), 1);  // y = x^2 - 2x + 1
  EXPECT_NEAR(qa, 1.0f, 1e-4f);
  EXPECT_NEAR(qb, -2.0f, 1e-4f);
  EXPECT_NEAR(qc, 1.0f, 1e-4f);
  EXPECT_NEAR(CalQuadTangent(qa, qb, 1.0f).y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(fitCurveLine(pts, 6).x, 5.0f);
  // The middle control point of a quadratic is recovered from its samples.
  const Point2Struct p0 = {0, 0}, p1 = {40, 80}, p2 = {100, 0};
  std::vector<Point2Struct> q;
  std::vector<float> ts;
  for (int i = 0; i <= 8; ++i) {
    const float t = i / 8.0f, u = 1 - t;
    q.push_back({u * u * p0.x + 2 * t * u * p1.x + t * t * p2.x, u * u * p0.y + 2 * t * u * p1.y + t * t * p2.y});
    ts.push_back(2.0f * t);  // normalised by the last value inside
  }
  Point2Struct quad[3];
  FittingQuadBezier(quad, q.data(), ts.data(), 9);
  EXPECT_NEAR(quad[1].x, 40.0f, 1e-3f);
  EXPECT_NEAR(quad[1].y, 80.0f, 1e-3f);
  EXPECT_FLOAT_EQ(ts[8], 1.0f);
  const Point2Struct v = TransformVec2f({1, 2}, std::vector<float>{0, 1, 1, 0}.data());
  EXPECT_FLOAT_EQ(v.x, 2.0f);
  EXPECT_FLOAT_EQ(ReScale2f({3, 4}, -10).x, -6.0f);
  EXPECT_FLOAT_EQ(Normalize2f({0.0005f, 0}).x, 0.0005f);
}

}  // namespace
