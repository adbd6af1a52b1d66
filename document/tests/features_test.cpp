// Stroke measures, simplification and the 16 features of a stroke pair on hand-made strokes.
#include <gtest/gtest.h>

#include <cmath>

#include "document/core/features.h"
#include "document/core/geometry.h"

namespace {

DLA::Stroke stroke(std::vector<float> x, std::vector<float> y) {
  DLA::Stroke s;
  s.addXY(x.data(), y.data(), static_cast<unsigned>(x.size()));
  return s;
}

TEST(FeaturesTest, PairFeatureGoldens) {
  // Expected vectors were computed from the feature formulas by a separate script, in double.
  const DLA::Stroke hook = stroke({1, 4, 8, 9, 7, 2}, {2, 6, 7, 3, 1, 5});
  const DLA::Stroke line = stroke({0, 5, 10}, {0, 0, 0});
  const DLA::Stroke dot = stroke({3}, {4});
  struct Row {
    const char* name;
    const DLA::Stroke& previous;
    const DLA::Stroke& latest;
    double expected[16];
  };
  const Row rows[] = {
      // Paired with itself: the centers coincide (feature 2 is 0) and the ends vector runs from the
      // stroke's last point back to its first.
      {"hook with itself", hook, hook,
       {-1.892546881191539, 0.0, 0.815514827658778, 0.0, 0.0, 0.24201908795084948, 0.8775848549228873,
        -0.14285714285714285, 0.0, 0.6, 0.0, 0.4, 0.21574310213667136, 0.3333333333333333, 0.0,
        0.16666666666666666}},
      {"hook after a line", line, hook,
       {2.922923707715851, 1.5291537476963082, 0.47253533081100474, 0.16666666666666696, 4.0,
        0.24201908795084948, 0.8775848549228873, -0.14285714285714285, 0.0, 0.6, 0.0, 0.4,
        0.21574310213667136, 0.3333333333333333, 0.0, 0.16666666666666666}},
      // A one-point stroke: no segments, no extent, its point in the last bin. Feature 13 is 0 by
      // choice: the formula gives 0 / 0, and one NaN would spread through the bidirectional
      // networks to every stroke of the page.
      {"dot after the hook", hook, dot,
       {-0.7853981633974483, 3.141592653589793, 0.8390580170546664, -2.166666666666667, 0.0, 0.0, 1.0, 0, 0, 0, 0,
        0, 0.0, 0.0, 0.0, 0.0}},
      // A straight horizontal stroke: all segments horizontal, no line error.
      {"line with itself", line, line, {M_PI, 0, 1 / std::pow(1.5, 3), 0, 0, 0, 1, -1, 1, 0, -1, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<double> features{99};
    Features::strokePairFeatures(row.previous, row.latest, features);
    ASSERT_EQ(features.size(), 16u);
    for (unsigned i = 0; i < 16; ++i) EXPECT_NEAR(features[i], row.expected[i], 1e-12) << "feature " << i + 1;
  }
}

TEST(FeaturesTest, DegenerateStrokes) {
  // A vertical stroke has no least-squares line of y over x: error 0, all segments vertical.
  std::vector<double> f;
  const DLA::Stroke vertical = stroke({2, 2, 2}, {0, 5, 10});
  Features::strokePairFeatures(vertical, vertical, f);
  EXPECT_EQ(f[12], 0.0);
  EXPECT_EQ(f[10], 1.0);
  // Points all on one spot: no extent, no NaN anywhere.
  const DLA::Stroke spot = stroke({5, 5, 5}, {1, 1, 1});
  Features::strokePairFeatures(spot, spot, f);
  for (unsigned i = 0; i < 16; ++i) EXPECT_FALSE(std::isnan(f[i])) << "feature " << i + 1;
  EXPECT_EQ(Features::offlineFeatSampleLength({5, 5, 5}, {1, 1, 1}), 1.0);
  EXPECT_EQ(Features::offlineFeatVicinityLinearity(0, 0, 0), 0.0);
  EXPECT_EQ(Features::offlineFeatVicinityLinearity(3, 4, 1), 0.2);
}

TEST(FeaturesTest, Histogram) {
  struct Row {
    const char* name;
    std::vector<double> values;
    int bins;
    std::vector<int> counts;
  };
  const Row rows[] = {
      // Bins of width 2 over [0, 10]; 10 is the maximum and goes to the last bin.
      {"spread", {0, 1.9, 2, 5, 9.99, 10}, 5, {2, 1, 1, 0, 2}},
      {"negative count means 10", {0, 10}, -1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"equal values land in the last bin", {3, 3, 3}, 5, {0, 0, 0, 0, 3}},
      // An edge just above the value by less than the tolerance still counts as passed.
      {"tolerance at an edge", {0, 2 - 5e-8, 10}, 5, {1, 1, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int> out{7};
    Features::histogram(row.values, row.bins, out);
    EXPECT_EQ(out, row.counts);
  }
}

TEST(FeaturesTest, ReduceRdp) {
  struct Row {
    const char* name;
    DLA::Stroke in;
    std::vector<float> x, y;  // the kept points
  };
  const Row rows[] = {
      {"two points", stroke({0, 3}, {0, 4}), {0, 3}, {0, 4}},
      {"near-straight points go", stroke({0, 1, 2, 3, 4}, {0, 0.3f, -0.2f, 0.4f, 0}), {0, 4}, {0, 0}},
      // (5, 3) is 3 from the chord and stays; then each half is straight.
      {"a corner stays", stroke({0, 2.5f, 5, 7.5f, 10}, {0, 1.5f, 3, 1.5f, 0}), {0, 5, 10}, {0, 3, 0}},
      // Closed: the chord has no direction, so only the last point is added to the first.
      {"back to the start", stroke({0, 5, 5, 0, 0}, {0, 0, 5, 5, 0}), {0, 0}, {0, 0}},
      // Splits at the farthest point first, then the left part before the right part.
      {"two corners in order", stroke({0, 1, 2, 3, 4, 5, 6}, {0, 2, 0, 0, 0, -2, 0}), {0, 1, 2, 4, 5, 6},
       {0, 2, 0, 0, -2, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const DLA::Stroke out = Common::reduceRDP(row.in, 0.5);
    EXPECT_EQ(out.x(), row.x);
    EXPECT_EQ(out.y(), row.y);
  }
  // One point comes back whole, with its other data.
  DLA::Stroke one = stroke({1}, {2});
  const float pressure = 0.5f;
  one.addPressuare(&pressure);
  EXPECT_EQ(Common::reduceRDP(one, 0.5).p(), std::vector<float>{0.5f});
  EXPECT_TRUE(Common::reduceRDP(stroke({0, 1, 2}, {0, 5, 0}), 0.5).p().empty());
}

TEST(FeaturesTest, SmallMeasures) {
  using V = std::vector<double>;
  // Walks out 5 and back 3 along a line: returns 3 over a path of 8.
  EXPECT_DOUBLE_EQ(Features::returnMoving(V{0, 5, 2}, V{0, 0, 0}), 3.0 / 8.0);
  V chain;
  // Segments at 0, 45, 90 (dx 0), -45 and 85 degrees.
  Features::offlineFeatChainCode(V{0, 1, 2, 2, 3, 3.1}, V{0, 0, 1, 2, 1, 2.2}, chain);
  EXPECT_EQ(chain, (V{0.2, 0.2, 0.4, 0.2}));
  Features::offlineFeatChainCode(V{1}, V{1}, chain);
  EXPECT_EQ(chain, (V{0, 0, 0, 0}));
  EXPECT_EQ(Features::offlineFeatVicinityAspect(0, 0), 0.0);
  EXPECT_EQ(Features::offlineFeatVicinityAspect(1, 3), 0.5);

  Common::LinearModel line;
  line.calculateParams(V{0, 1, 2}, V{1, 3, 5});
  EXPECT_DOUBLE_EQ(line.slope(), 2);
  EXPECT_DOUBLE_EQ(line.intercept(), 1);
  EXPECT_EQ(line.getRMSE(V{0, 1, 2}, V{1, 3, 5}), 0);
  line.calculateParams(V{}, V{});
  EXPECT_TRUE(line.degenerate());
}

}  // namespace
