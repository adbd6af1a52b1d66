// The B-spline output stage: knots placed by curvature, the fit evaluated back into points, and
// the stage run over a contour's loops; with the small routines of its family.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "contour_creator.h"
#include "cubic_curve_fitting.h"
#include "calligraphy/contour/width_calculator.h"
#include "contour_brush.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

using ContourBSplineStageTest = EngineTest;

ssTagPOINT Pt(int x, int y) { return {x, y, 0.0f, 0.0f}; }

void fill(myVector<ssTagPOINT>& v, const std::vector<ssTagPOINT>& points) {
  for (const ssTagPOINT& p : points) v.push_back(p);
}

// Distance from p to the polyline.
double distanceTo(const std::vector<ssTagPOINT>& line, ssTagPOINT p) {
  double best = 1e9;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const double ax = line[i].x, ay = line[i].y, bx = line[i + 1].x, by = line[i + 1].y;
    const double l2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    double t = l2 > 0 ? ((p.x - ax) * (bx - ax) + (p.y - ay) * (by - ay)) / l2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    best = std::fmin(best, std::hypot(p.x - (ax + t * (bx - ax)), p.y - (ay + t * (by - ay))));
  }
  return best;
}

std::vector<ssTagPOINT> wave() {
  std::vector<ssTagPOINT> w;
  for (int i = 0; i <= 80; ++i) w.push_back(Pt(100 + 5 * i, int(300 + 60 * std::sin(i / 7.0))));
  return w;
}

TEST(ContourBSplineStageStepsTest, KnotsByCurvature) {
  // A long straight stroke bends nowhere: only its ends are sampled, knots 0 and 1, no reshaping.
  CubicCurveFitting straight;
  std::vector<ssTagPOINT> line;
  for (int i = 0; i < 100; ++i) line.push_back(Pt(10 + 4 * i, 50));
  fill(straight.tracePts, line);
  straight.ReSamplingAndSmoothTracePts();
  straight.calKofTracePts_2(straight.smoothPts);
  ASSERT_EQ(straight.GetSamplePtsSize(), 2);
  ASSERT_EQ(straight.knots.count, 2);
  EXPECT_EQ(straight.knots.data[0], 0.0f);
  EXPECT_EQ(straight.knots.data[1], 1.0f);

  // Fewer than 7 points cannot be fitted: every point samples, knots at the truncated running length.
  CubicCurveFitting few;
  fill(few.smoothPts, {Pt(0, 0), Pt(3, 4), Pt(6, 8), Pt(6, 9), Pt(10, 9)});
  few.calKofTracePts_2(few.smoothPts);
  ASSERT_EQ(few.GetSamplePtsSize(), 5);
  const float running[] = {0, 5, 10, 11, 15};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(few.knots.data[i], running[i]) << i;

  // On a wave, samples crowd where it bends, never closer than 20 units of length (the tail is
  // reshaped: its last three knots become five).
  CubicCurveFitting bent;
  fill(bent.tracePts, wave());
  bent.ReSamplingAndSmoothTracePts();
  bent.calKofTracePts_2(bent.smoothPts);
  const int samples = bent.GetSamplePtsSize();
  ASSERT_GT(samples, 4);
  ASSERT_EQ(bent.knots.count, samples + 2);
  for (int i = 1; i + 4 < bent.knots.count; ++i)  // up to a, the first of the reshaped three
    EXPECT_GE((bent.knots.data[i] - bent.knots.data[i - 1]) * bent.totalLength, 20.0f - 1e-3f) << i;
  const float* k = bent.knots.data + bent.knots.count - 5;  // a, (a + b) / 2, b, b + (c - b) / 2, c
  EXPECT_FLOAT_EQ(k[1], (k[0] + k[2]) / 2.0f);
  EXPECT_FLOAT_EQ(k[3], k[2] + (k[4] - k[2]) / 2.0f);
  EXPECT_FLOAT_EQ(k[4], 1.0f);
  // Resampling: no step longer than 2 units plus the rounding of its integer division.
  for (int i = 1; i < bent.GetReSamplingTracePtsSize(); ++i)
    EXPECT_LE(get_distance(bent.reSamplingPts.data[i - 1], bent.reSamplingPts.data[i]), 2.9f) << i;
}

TEST(ContourBSplineStageStepsTest, FitFollowsTheStroke) {
  const std::vector<ssTagPOINT> w = wave();
  std::vector<ssTagPOINT> in = w, out(4096);
  int count = 0;
  doBSplineFitting(out.data(), count, in.data(), int(in.size()));
  ASSERT_GT(count, 20);
  for (int i = 0; i < count; ++i) EXPECT_LT(distanceTo(w, out[i]), 6.0) << i;
  // The last trace point ends the output; parameters past the last knot give no span.
  EXPECT_EQ(out[count - 1].x, w.back().x);
  EXPECT_EQ(out[count - 1].y, w.back().y);
  CubicCurveFitting fitting;
  fill(fitting.tracePts, w);
  EXPECT_EQ(fitting.CalPatchIdx(0.0f), -1);  // no fitter yet
  fitting.ReSamplingAndSmoothTracePts();
  fitting.calKofTracePts_2(fitting.smoothPts);
  ASSERT_EQ(fitting.DoBSplineFitting(fitting.reSamplingPts), 1);
  EXPECT_EQ(fitting.CalPatchIdx(10000.0f), -1);
  EXPECT_EQ(fitting.CalPatchIdx(0.0f), 0);
}

TEST_F(ContourBSplineStageTest, StageOverAContoursLoops) {
  Polygon brush = circleBrush();
  CConstantWidthCalulator width;
  width.setDefaultWidth(6.0f);
  CContourCreator creator(&brush, &width, CContourCreator::CIRCLE_HEAD_TAIL, 103);
  creator.SetPixelDensity(38);
  std::vector<ssTagPOINT> stroke = wave();
  Outpoint out;
  creator.GetContour(stroke.data(), int(stroke.size()), 30.0f, out, false);
  ASSERT_GT(out.loopCount, 0);
  creator.getOutputByBsplineBasedOnFitting(&out);
  ASSERT_GT(out.loopPointCount, 0);
  int markers = 0;
  for (int i = 0; i < out.loopPointCount; ++i) {
    const ssTagPOINT& p = out.loopPointsInt.data[i];
    if (p.x == -1024 && p.y == -1024) {
      ++markers;
      continue;
    }
    // Fitted outline points stay within the brush's reach of the stroke.
    EXPECT_LT(distanceTo(stroke, p), 30.0) << i;
  }
  EXPECT_EQ(markers, out.loopCount);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST(ContourBSplineStageStepsTest, SmallRoutines) {
  const ssTagPOINT P[] = {Pt(0, 0), Pt(60, 0), Pt(60, 60), Pt(0, 60)};
  ssTagPOINT bezier[4];
  GetCubicBezierFromCubicBspline(bezier, P, 0);
  EXPECT_TRUE(bezier[0].x == 50 && bezier[0].y == 10);  // (P0 + 4 P1 + P2) / 6
  EXPECT_TRUE(bezier[1].x == 60 && bezier[1].y == 20);
  EXPECT_TRUE(bezier[3].x == 50 && bezier[3].y == 50);
  ssTagPOINT q;
  ComputeBsPts(0.0f, &q, P, 0);
  EXPECT_TRUE(q.x == 50 && q.y == 10);
  ComputeBezierPts(1.0f, &q, P, 0);
  EXPECT_TRUE(q.x == 0 && q.y == 60);

  // The interpolating system: inner rows satisfy x[i-1] + 4 x[i] + x[i+1] = 6 v[i].
  const double v[] = {0, 3, 7, 2, 9, 4, 0};
  double x[7];
  for (int i = 0; i < 7; ++i) x[i] = v[i];
  CalculateCtrlPtsOfBspline(x, 7);
  for (int i = 2; i <= 4; ++i) EXPECT_NEAR(x[i - 1] + 4 * x[i] + x[i + 1], 6 * v[i], 1e-9) << i;
  EXPECT_EQ(x[0], x[1]);
  EXPECT_EQ(x[6], x[5]);

  ssTagPOINT spike[] = {Pt(0, 0), Pt(0, 0), Pt(0, 0), Pt(0, 160), Pt(0, 0), Pt(0, 0), Pt(0, 0)};
  GaussianSmoothingFilter(spike, 7);
  EXPECT_EQ(spike[3].y, 60);   // 6 x 160 / 16
  EXPECT_EQ(spike[2].y, 40);   // 4 x 160 / 16
  EXPECT_EQ(spike[5].y, 10);   // the second-last point: 1 x 160 / 15
  EXPECT_EQ(spike[6].y, 0);

  std::vector<float> flat(40, 2.5f);
  HBLib_smoothData_Gaussian(flat.data(), 40, 32);
  for (float f : flat) EXPECT_NEAR(f, 2.5f, 1e-5f);
  const ssTagPOINT seg[] = {Pt(0, 0), Pt(10, 0), Pt(11, 0), Pt(12, 0)};
  EXPECT_EQ(HBLib_uniformResampling_Lines(seg, 4, 2.0f, nullptr), 1 + 6 + 1);
}

}  // namespace
