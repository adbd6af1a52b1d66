// Width models, the direction angle and the ramp; the shared records' growth and ownership.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "contour/contour_records.h"
#include "contour/width_calculator.h"
#include "engine/mem_pool.h"
#include "engine_fixture.h"

namespace {

// Feeds short hand-made strokes to the three width models and compares each width with a value
// worked out by hand or by a second implementation in the test. The orientation model turns each
// step's angle into a width, eases it along the stroke, then smooths it over five points; the
// speed model smooths and clamps the width carried by the points. Tests that run the models use
// the engine fixture, and several check the pool's fill level afterwards, so scratch memory left
// taken would show. The ramp, vector, list and outline record tests need no engine and run as
// plain tests.
constexpr float kPi = 3.1415927f;

// The third value is the input that the speed model reads; tests of the other models can leave it
// at 0.
ssTagPOINT Pt(int x, int y, float w = 0.0f) { return {x, y, w, 0.0f}; }

using ContourWidthTest = EngineTest;

TEST_F(ContourWidthTest, OnePointInEachModel) {
  const ssTagPOINT p = Pt(5, 5, 80.0f);
  COrientToWidthCalulator orient;
  orient.minWidth = 4.0f;
  orient.maxWidth = 10.0f;
  CSpeedToWidthCalulator speed;
  CConstantWidthCalulator constant;
  constant.defaultWidth = 6.5f;
  float w = -1.0f;
  orient.GetPolylineWidth(&p, 1, &w, 38);
  // One point has no direction, so the model answers with the middle of its range: (4 + 10) / 2 =
  // 7.
  EXPECT_FLOAT_EQ(w, 7.0f);
  speed.GetPolylineWidth(&p, 1, &w, 38);
  // The point carries 80, which is cut to the upper limit of 50.
  EXPECT_FLOAT_EQ(w, 50.0f);
  constant.GetPolylineWidth(&p, 1, &w, 38);
  EXPECT_FLOAT_EQ(w, 6.5f);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

// Angles run from 0 up to 2 pi, not from -pi to pi: (1, -1) gives 7 pi / 4. Two equal points give
// 0.
TEST_F(ContourWidthTest, DirectionAngles) {
  struct Row {
    ssTagPOINT to;
    float angle;
  } rows[] = {{Pt(0, 0), 0.0f},          {Pt(0, 3), 1.5707964f}, {Pt(0, -3), 4.712389f},
              {Pt(4, 0), 0.0f},          {Pt(-4, 0), kPi},       {Pt(1, -1), 7 * kPi / 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.angle);
    EXPECT_NEAR(GetAngleByTwoPoints(Pt(0, 0), r.to), r.angle, 1e-5);
  }
}

// The eased and smoothed widths, recomputed in the test from the model's definition.
std::vector<float> referenceOrient(const std::vector<ssTagPOINT>& p, float nib, float lo, float hi) {
  std::vector<float> w(p.size());
  w[0] = (lo + hi) / 2;
  for (size_t i = 1; i < p.size(); ++i) {
    const double d = GetAngleByTwoPoints(p[i - 1], p[i]) + nib;
    // m is the distance of d from pi on the circle, from 0 to pi. Past 2 pi, d has to wrap first:
    // pi - (d - 2 pi) is negative there, so its size is 3 pi - d.
    const double m = d <= 2 * kPi ? std::fabs(kPi - d) : 3 * kPi - d;
    // m = 0 gives hi and m = pi gives lo. The easing is recursive: w[i - 1] is already eased, so
    // the starting middle value fades out gradually.
    w[i] = 0.45 * (lo + (kPi - m) / kPi * (hi - lo)) + 0.55 * w[i - 1];
  }
  std::vector<float> s(p.size());
  const double k[5] = {1, 2, 3, 2, 1};
  for (int i = 0; i < int(p.size()); ++i) {
    double sum = 0, wt = 0;
    // Neighbours beyond an end drop out of the sum and the divisor alike, so the first point
    // divides by 3 + 2 + 1 = 6 instead of 9.
    for (int j = -2; j <= 2; ++j)
      if (i + j >= 0 && i + j < int(p.size())) sum += k[j + 2] * w[i + j], wt += k[j + 2];
    s[i] = sum / wt;
  }
  return s;
}

TEST_F(ContourWidthTest, OrientationModel) {
  COrientToWidthCalulator m;
  m.nibAngle = 1.2566371f;
  m.minWidth = 2.0f;
  m.maxWidth = 12.0f;
  // Rightward: raw = min + 0.4 (max - min) = 6 on every step; a repeated point counts as angle 0.
  const std::vector<ssTagPOINT> right = {Pt(0, 0), Pt(5, 0), Pt(5, 0), Pt(9, 0)};
  float w[4];
  m.GetPolylineWidth(right.data(), 4, w, 0);
  // Starting from the middle value 7, the eased widths are 6.55, 6.3025 and about 6.166, closing
  // in on 6.
  const float w1 = 0.45f * 6 + 0.55f * 7, w2 = 0.45f * 6 + 0.55f * w1, w3 = 0.45f * 6 + 0.55f * w2;
  EXPECT_NEAR(w[0], (3 * 7 + 2 * w1 + w2) / 6, 1e-5);
  EXPECT_NEAR(w[3], (w1 + 2 * w2 + 3 * w3) / 6, 1e-5);
  // A stroke that turns: maximum at angle pi - nib, minimum against it.
  const std::vector<ssTagPOINT> turn = {Pt(0, 0), Pt(-3, 10), Pt(-6, 20), Pt(0, 18), Pt(10, 0), Pt(10, -5), Pt(30, -40)};
  std::vector<float> got(turn.size());
  m.GetPolylineWidth(turn.data(), int(turn.size()), got.data(), 0);
  // Three of the turning steps have an angle plus nib above 2 pi, for example (0, 18) to (10, 0)
  // with about 5.22 + 1.26 = 6.48, so both branches of the fold are compared.
  const std::vector<float> want = referenceOrient(turn, m.nibAngle, m.minWidth, m.maxWidth);
  for (size_t i = 0; i < turn.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(ContourWidthTest, OrientationModelWithoutPoolKeepsEasedWidths) {
  void* hog = nullptr;
  // Occupies the pool so that the model cannot get scratch memory for its smoothing pass. The
  // returned amount is what cb_free needs later.
  const int taken = cb_malloc_new(&hog, 1473355);
  ASSERT_NE(hog, nullptr);
  COrientToWidthCalulator m;
  m.nibAngle = 1.2566371f;
  m.minWidth = 2.0f;
  m.maxWidth = 12.0f;
  const ssTagPOINT pts[] = {Pt(0, 0), Pt(5, 0), Pt(9, 0)};
  float w[3];
  m.GetPolylineWidth(pts, 3, w, 0);
  // Smoothing would have pulled this end below 7, so an exact 7 shows that only the easing ran.
  EXPECT_FLOAT_EQ(w[0], 7.0f);
  EXPECT_FLOAT_EQ(w[1], 0.45f * 6 + 0.55f * 7);
  // Only the test's own block may still be taken: the failed request must not change the fill
  // level.
  EXPECT_EQ(cb_check_mempool_point(), unsigned(taken));
  cb_free(taken);
}

TEST_F(ContourWidthTest, SpeedModelSmoothsAndClamps) {
  const ssTagPOINT three[] = {Pt(0, 0, 1), Pt(1, 0, 10), Pt(2, 0, 80)};
  float w[3];
  CSpeedToWidthCalulator m;
  m.GetPolylineWidth(three, 3, w, 0);
  // The input 1 is raised to the lower limit of 2.
  EXPECT_FLOAT_EQ(w[0], 2.0f);
  EXPECT_FLOAT_EQ(w[1], 10.0f);
  EXPECT_FLOAT_EQ(w[2], 38.0f);  // 0.6 x 10 + 0.4 x 80
  const ssTagPOINT six[] = {Pt(0, 0, 4), Pt(0, 0, 8), Pt(0, 0, 12), Pt(0, 0, 4), Pt(0, 0, 20), Pt(0, 0, 10)};
  float s[6];
  m.GetPolylineWidth(six, 6, s, 0);
  // The five weights need two neighbours on each side, so in six points only indices 2 and 3 use
  // them.
  EXPECT_FLOAT_EQ(s[2], 0.05f * 4 + 0.15f * 8 + 0.6f * 12 + 0.15f * 4 + 0.05f * 20);
  EXPECT_FLOAT_EQ(s[3], 0.05f * 8 + 0.15f * 12 + 0.6f * 4 + 0.15f * 20 + 0.05f * 10);
  // Gives 10.4. Using the smoothed s[3] = 8.1 in place of the input 4 would give 12.86.
  EXPECT_FLOAT_EQ(s[4], 0.6f * 4 + 0.4f * 20);  // reads inputs, not smoothed widths
  EXPECT_FLOAT_EQ(s[5], 0.6f * 20 + 0.4f * 10);
}

TEST_F(ContourWidthTest, SetDefaultWidthAndDeletionThroughBase) {
  // Held by base pointer, so each model is also destroyed through the base class.
  std::unique_ptr<CWidthCalulator> models[] = {std::make_unique<COrientToWidthCalulator>(),
                                               std::make_unique<CSpeedToWidthCalulator>(),
                                               std::make_unique<CConstantWidthCalulator>()};
  // Only the orientation model takes 1 as it is; the other two raise it to 2.
  const float expected[] = {1.0f, 2.0f, 2.0f};
  for (int i = 0; i < 3; ++i) {
    models[i]->setDefaultWidth(1.0f);
    EXPECT_EQ(models[i]->defaultWidth, expected[i]) << i;
  }
  models[1]->setDefaultWidth(70.0f);
  EXPECT_EQ(models[1]->defaultWidth, 50.0f);
}

TEST(ContourRampTest, GradualWidth) {
  float out[8] = {};
  int pos = 1;
  // The arguments are the middle, first and last widths. Writing starts at pos, which is passed by
  // reference and moves on by the count, so that ramps can follow one another in one array.
  calGradualWidth(10.0f, 2.0f, 4.0f, out, pos, 6);  // h = 3
  EXPECT_EQ(pos, 7);
  EXPECT_FLOAT_EQ(out[1], 2.0f);                           // i 0: first
  EXPECT_FLOAT_EQ(out[2], (10.0f * 1 + 2.0f * 1) / 2);     // i 1, g 1
  EXPECT_FLOAT_EQ(out[3], 10.0f);                          // i 2 = h - 1: middle
  EXPECT_FLOAT_EQ(out[4], 10.0f);                          // i 3 = h: middle
  EXPECT_FLOAT_EQ(out[6], 4.0f);                           // last
  // Points without weight take the middle value instead of 0 / 0.
  for (int count : {1, 2, 3}) {
    float v[3] = {-1, -1, -1};
    int p = 0;
    calGradualWidth(10.0f, 2.0f, 4.0f, v, p, count);
    EXPECT_EQ(p, count);
    EXPECT_FLOAT_EQ(v[0], 10.0f) << count;
  }
  pos = 0;
  calGradualWidth(1, 2, 3, out, pos, 0);
  EXPECT_EQ(pos, 0);
}

TEST(ContourRecordsTest, FullVectorGrowth) {
  struct Row {
    int full, capacity;
  } rows[] = {{10, 74}, {100, 200}};  // + 64 below 64 elements, doubled beyond
  for (const Row& r : rows) {
    SCOPED_TRACE(r.full);
    myVector<int> v;
    v.data = NewScratchArray<int>(size_t(r.full));  // storage as the vector's own
    for (int i = 0; i < r.full; ++i) v.data[i] = i;
    v.count = v.capacity = r.full;
    // The vector is full, so this insert must grow the storage first and then shift everything
    // from index 1 up by one.
    v.insert_before(1, -5);
    EXPECT_EQ(v.capacity, r.capacity);
    ASSERT_EQ(v.count, r.full + 1);
    EXPECT_EQ(v.data[0], 0);
    EXPECT_EQ(v.data[1], -5);
    EXPECT_EQ(v.data[2], 1);
    EXPECT_EQ(v.data[r.full], r.full - 1);
  }
}

TEST(ContourRecordsTest, ListEnds) {
  myList<float> l;
  l.pop_back();  // empty: nothing
  EXPECT_EQ(l.count, 0);
  l.push_front(1.0f);
  // A single node is both head and tail; removing it must clear both pointers, as checked at the
  // end.
  EXPECT_EQ(l.head, l.tail);
  l.push_front(2.0f);
  EXPECT_EQ(l.head->value, 2.0f);
  EXPECT_EQ(l.tail->value, 1.0f);
  l.pop_back();
  EXPECT_EQ(l.count, 1);
  EXPECT_EQ(l.tail->value, 2.0f);
  EXPECT_EQ(l.head, l.tail);
  l.pop_back();
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.tail, nullptr);
}

TEST(ContourRecordsTest, OutpointOwnsItsArrays) {
  { Outpoint unsized; }  // frees nothing; the sanitizer build checks the heap
  Outpoint o;
  EXPECT_EQ(o.outputPoints.data, nullptr);
  EXPECT_EQ(o.crossPointCount, 0);
  // No size was set beforehand: writing through the index makes the array grow to hold it.
  o.outputPoints[3] = ssTagPOINT{1, 2, 0, 0};
  o.breakIndices[0] = -1;
  o.loopPoints[9].x = 4.0f;
  o.releaseMem();
  EXPECT_EQ(o.outputPoints.data, nullptr);
  // The capacity must fall to 0 with the pointer, or the next indexed write would take the
  // released storage as still there.
  EXPECT_EQ(o.outputPoints.capacity, 0u);
  o.side1Flags[2] = 1;  // reused after a release, freed once by the destructor
  o.wholeBorder.at(4).y = 2.0f;  // grows like operator[]: twice the index
  EXPECT_EQ(o.wholeBorder.capacity, 8u);
  EXPECT_EQ(o.wholeBorder[4].y, 2.0f);
}

}  // namespace
