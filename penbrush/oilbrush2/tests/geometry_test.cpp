// The oil brush's stroke geometry without GL: what startPen, movePen and endPen leave in the stroke
// vertices for dabs, short strokes, straight strokes and reversals.
#include <gtest/gtest.h>

#include <cmath>

#include "penbrush/oilbrush2/gl_oilbrush2.h"

namespace Quill {
namespace {

constexpr int kFloats = GLOilBrush2::kStrokeFloats;

class GeometryTest : public ::testing::Test {
 protected:
  GeometryTest() { gl.setSize(10); }
  int vertices() const { return static_cast<int>(gl.m_strokeVertices.size()) / kFloats; }
  // Feeds points (x, y) spaced along a polyline: the first starts the stroke.
  void feed(const std::vector<Vec2>& points) {
    gl.startPen(points[0]);
    for (size_t i = 1; i < points.size(); ++i) gl.movePen(points[i]);
  }
  GLOilBrush2 gl;
};

std::vector<Vec2> line(int n, float x0, float y0, float dx, float dy) {
  std::vector<Vec2> points;
  for (int i = 0; i < n; ++i) points.emplace_back(x0 + dx * i, y0 + dy * i);
  return points;
}

TEST_F(GeometryTest, ShortStrokeMakesOneDabAtTheEndPoint) {
  feed(line(5, 10, 10, 3, 0));
  EXPECT_TRUE(gl.m_strokeVertices.empty()) << "nothing before the eighth point";
  const float angle = 0.5f;
  gl.endPen(Vec2(30, 12), angle);
  EXPECT_TRUE(gl.m_dabPending);
  ASSERT_EQ(gl.m_strokeVertices.size(), 6u * GLOilBrush2::kPointFloats);
  // Corners (-h, -h), (-h, h), (h, -h), (h, -h), (-h, h), (h, h) with h = 5, each carrying the end point
  // and the orientation's sine and cosine.
  const float corners[6][2] = {{-5, -5}, {-5, 5}, {5, -5}, {5, -5}, {-5, 5}, {5, 5}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const float* v = &gl.m_strokeVertices[static_cast<size_t>(i) * GLOilBrush2::kPointFloats];
    EXPECT_EQ(v[0], corners[i][0]);
    EXPECT_EQ(v[1], corners[i][1]);
    EXPECT_EQ(v[4], 30.0f);
    EXPECT_EQ(v[5], 12.0f);
    EXPECT_FLOAT_EQ(v[6], std::sin(angle));
    EXPECT_FLOAT_EQ(v[7], std::cos(angle));
  }
  gl.startPen(Vec2(0, 0));
  EXPECT_FALSE(gl.m_dabPending) << "a new stroke forgets the dab";
}

TEST_F(GeometryTest, EighthPointMakesTheStartTriangleAndEndPenDrawsTheRest) {
  feed(line(8, 10, 20, 4, 0));
  ASSERT_EQ(vertices(), 3) << "the eighth point builds the start triangle only";
  // Points 38, 34, ..., 10 newest first: S = midpoint 6 = (12, 20), E = midpoint 5 = (16, 20); the
  // normal of +x is (0, -1).
  const float* v = gl.m_strokeVertices.data();
  EXPECT_EQ(v[0], 12.0f);
  EXPECT_EQ(v[1], 20.0f);
  EXPECT_EQ(v[5], 0.5f) << "the tip lies in the middle of the brush";
  EXPECT_EQ(v[kFloats], 16.0f);
  EXPECT_GT(v[kFloats + 1], 20.0f) << "E - w n lies on the +y side";
  EXPECT_EQ(v[kFloats + 5], 1.0f);
  EXPECT_LT(v[2 * kFloats + 1], 20.0f);
  EXPECT_EQ(v[2 * kFloats + 5], 0.0f);
  gl.endPen(Vec2(42, 20), 0);
  EXPECT_GT(vertices(), 3);
  EXPECT_EQ((vertices() - 3) % 6, 0) << "curves and the cap come in quads of two triangles";
  // The final cap ends with the end tip (cap coordinate 1).
  EXPECT_EQ(gl.m_strokeVertices[gl.m_strokeVertices.size() - 2], 1.0f);
}

TEST_F(GeometryTest, StraightStrokeStaysWithinHalfTheSizeOfItsLine) {
  feed(line(30, 0, 50, 3, 1));  // along (3, 1)
  gl.endPen(Vec2(90, 80), 0);
  ASSERT_GT(vertices(), 20);
  // Distance of every vertex from the line y = 50 + x / 3.
  const float norm = std::sqrt(10.0f) / 3.0f;
  for (int i = 0; i < vertices(); ++i) {
    const float x = gl.m_strokeVertices[static_cast<size_t>(i) * kFloats];
    const float y = gl.m_strokeVertices[static_cast<size_t>(i) * kFloats + 1];
    ASSERT_LE(std::fabs(y - 50 - x / 3) / norm, 5.0f + 1e-3f) << "vertex " << i;
    ASSERT_GE(x, 0.0f);
    ASSERT_LE(x, 90.0f + 6.0f + 1e-3f) << "the end cap reaches 1.2 half sizes past the last curve";
  }
  EXPECT_FALSE(gl.m_reversalPending);
}

TEST_F(GeometryTest, ReversalCutsTheBandAndStartsANewOneWithACap) {
  // Twelve points right, then back left along the same line.
  std::vector<Vec2> points = line(12, 0, 50, 5, 0);
  const std::vector<Vec2> back = line(6, 50, 50, -5, 0);
  points.insert(points.end(), back.begin(), back.end());
  gl.startPen(points[0]);
  bool cut = false;
  for (size_t i = 1; i < points.size() && !cut; ++i) {
    const int before = vertices();
    gl.movePen(points[i]);
    if (gl.m_reversalPending) {
      cut = true;
      EXPECT_EQ(vertices(), before) << "the cutting point makes no vertices";
      EXPECT_EQ(gl.m_reversalCountdown, before);
      EXPECT_TRUE(gl.m_cutPending);
    }
  }
  ASSERT_TRUE(cut);
  // Points keep coming back until the new band begins: its first vertices are a start cap (cap 0).
  size_t start = gl.m_strokeVertices.size();
  for (int i = 0; i < 14 && gl.m_cutPending; ++i) {
    start = gl.m_strokeVertices.size();
    gl.movePen(Vec2(20.0f - 5.0f * i, 50));
  }
  ASSERT_FALSE(gl.m_cutPending);
  ASSERT_GT(gl.m_strokeVertices.size(), start);
  EXPECT_EQ(gl.m_strokeVertices[start + 4], 0.0f) << "the start cap begins at the start tip";
}

TEST_F(GeometryTest, ParallelNormalsOnAShortCurveGiveOneSegment) {
  gl.m_prevNormal = gl.m_curNormal = Vec2(0, -1);
  gl.calcBezierPath(Vec2(0, 0), Vec2(5, 0), Vec2(10, 0));
  EXPECT_EQ(gl.m_path.size(), 2u);
  EXPECT_EQ(vertices(), 6);
}

TEST_F(GeometryTest, DabWithoutOrientationIsDrawnUpright) {
  feed(line(3, 10, 10, 1, 0));
  gl.endPen(Vec2(12, 10), std::nanf(""));
  ASSERT_EQ(gl.m_strokeVertices.size(), 6u * GLOilBrush2::kPointFloats);
  EXPECT_EQ(gl.m_strokeVertices[6], 0.0f) << "sine of 0";
  EXPECT_EQ(gl.m_strokeVertices[7], 1.0f) << "cosine of 0";
}

TEST_F(GeometryTest, BrushOfSizeZeroMakesNoGeometry) {
  gl.setSize(0);
  feed(line(20, 0, 0, 4, 1));
  gl.endPen(Vec2(80, 20), 0);
  EXPECT_TRUE(gl.m_strokeVertices.empty());
  feed(line(3, 0, 0, 4, 1));
  gl.endPen(Vec2(8, 2), 0);
  EXPECT_TRUE(gl.m_strokeVertices.empty()) << "no dab either";
}

TEST_F(GeometryTest, MergeOfRungListsOfDifferentLengthsAddsNothing) {
  gl.mergePoints({Vec4(0, 0, 0, 0), Vec4(1, 0, 0, 0)}, {Vec4(0, 1, 0, 1)});
  EXPECT_TRUE(gl.m_strokeVertices.empty());
  gl.mergePoints({Vec4(0, 0, 0, 0), Vec4(1, 0, 0, 0)}, {Vec4(0, 1, 0, 1), Vec4(1, 1, 0, 1)});
  EXPECT_EQ(vertices(), 6);
}

}  // namespace
}  // namespace Quill
