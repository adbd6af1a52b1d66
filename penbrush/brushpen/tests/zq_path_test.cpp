// ZqPath, the engine's measured path: lengths of curves against their arc length computed finely here,
// positions and tangents along them, and the ends of a walk.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/penengine/zq_path.h"

namespace Quill {
namespace {

// Arc length of a quadratic by summing 100000 chords.
double quadLength(ZqPoint a, ZqPoint c, ZqPoint b) {
  double length = 0, px = a.x, py = a.y;
  for (int i = 1; i <= 100000; ++i) {
    const double t = i / 100000.0, u = 1 - t;
    const double x = u * u * a.x + 2 * u * t * c.x + t * t * b.x, y = u * u * a.y + 2 * u * t * c.y + t * t * b.y;
    length += std::hypot(x - px, y - py);
    px = x;
    py = y;
  }
  return length;
}

TEST(ZqPathTest, QuadLengthPositionsAndTangents) {
  ZqPath path;
  path.incReserve(3);
  path.moveTo(0, 0);
  path.quadTo(50, 100, 100, 0);
  EXPECT_EQ(path.getLength(), 0.0f) << "not measured before resetPath";
  path.resetPath(false);
  const double expected = quadLength({0, 0}, {50, 100}, {100, 0});
  EXPECT_NEAR(path.getLength(), expected, expected * 1e-4);
  ZqPoint p, t;
  ASSERT_TRUE(path.getPosTan(0, &p, &t));
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_NEAR(t.x, 1 / std::sqrt(5.0), 0.02);  // the start tangent points at the control point
  EXPECT_NEAR(t.y, 2 / std::sqrt(5.0), 0.02);
  ASSERT_TRUE(path.getPosTan(path.getLength() / 2, &p, &t));
  EXPECT_NEAR(p.x, 50, 0.05);
  EXPECT_NEAR(p.y, 50, 0.05);
  EXPECT_NEAR(t.x, 1, 1e-3);
  ASSERT_TRUE(path.getPosTan(path.getLength(), &p, &t));
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
  EXPECT_FALSE(path.getPosTan(path.getLength() + 0.01f, &p, &t)) << "past the end ends a walk";
  EXPECT_FALSE(path.getPosTan(-0.01f, &p, &t));
  EXPECT_FALSE(path.getPosTan(NAN, &p, &t));
}

TEST(ZqPathTest, CubicsRewindAndDegeneratePaths) {
  ZqPath path;
  path.moveTo(0, 0);
  path.cubicTo(10, 0, 20, 0, 30, 0);
  path.moveTo(100, 100);  // a second contour is not measured
  path.quadTo(200, 100, 300, 100);
  path.resetPath(false);
  EXPECT_NEAR(path.getLength(), 30.0f, 1e-4);
  path.rewind();
  EXPECT_TRUE(path.isEmpty());
  EXPECT_EQ(path.getLength(), 0.0f);
  path.moveTo(5, 5);
  path.quadTo(5, 5, 5, 5);
  path.resetPath(false);
  ZqPoint p;
  EXPECT_EQ(path.getLength(), 0.0f);
  EXPECT_FALSE(path.getPosTan(0, &p, nullptr)) << "a path of no length has no position";
  path.rewind();
  path.quadTo(0, 10, 0, 20);  // no moveTo: starts at the origin
  path.resetPath(true);       // closed: back to the origin
  EXPECT_NEAR(path.getLength(), 40.0f, 1e-4);
}

}  // namespace
}  // namespace Quill
