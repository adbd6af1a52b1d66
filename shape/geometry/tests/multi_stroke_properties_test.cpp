// Multi-stroke shapes: the strokes of arrows, double arrows, the canonical cube, cylinders, donuts,
// hexagrams and the predefined process, their small-count and wrong-count behaviour, and strokes of
// no length.
#include <algorithm>
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "canonical_outlines.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace Recognition {
namespace {

double distance(const PointF& a, const PointF& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

TEST(ArrowProperties, StrokesFromTheTip)
{
    const PointFVector arrow = {PointF(0, 0), PointF(5, -3), PointF(5, 3), PointF(20, 0)};
    const VectorPointFVectors strokes = ShapeInfo(ShapeType::Arrow, arrow).generatePoints(2);
    ASSERT_EQ(strokes.size(), 3u);
    testhelpers::expectPointsNear(strokes[0], {arrow[0], arrow[1]}, 0.0f);
    testhelpers::expectPointsNear(strokes[1], {arrow[0], arrow[2]}, 0.0f);
    testhelpers::expectPointsNear(strokes[2], {arrow[0], arrow[3]}, 0.0f);
    const VectorPointFVectors fine = ShapeInfo(ShapeType::Arrow, arrow).generatePoints(5);
    ASSERT_EQ(fine.size(), 3u);
    testhelpers::expectPointsNear(fine[2], {PointF(0, 0), PointF(5, 0), PointF(10, 0), PointF(15, 0), PointF(20, 0)},
                                  1e-5f);

    EXPECT_TRUE(ShapeInfo(ShapeType::Arrow, arrow).generatePoints(1).empty());
    EXPECT_TRUE(ShapeInfo(ShapeType::Arrow, PointFVector(arrow.begin(), arrow.begin() + 3)).generatePoints(5).empty());
    EXPECT_TRUE(RectF::compare(ShapeInfo(ShapeType::Arrow, arrow).getBounds(), RectF(0, -3, 20, 3)));
}

TEST(ArrowProperties, ZeroLengthStrokeIsDrawnAtItsPlace)
{
    // A head stroke that ends where it starts: n points at the tip, and the other strokes as usual.
    const PointFVector arrow = {PointF(1, 1), PointF(1, 1), PointF(5, 3), PointF(20, 1)};
    const VectorPointFVectors strokes = ShapeInfo(ShapeType::Arrow, arrow).generatePoints(6);
    ASSERT_EQ(strokes.size(), 3u);
    testhelpers::expectPointsNear(strokes[0], PointFVector(6, PointF(1, 1)), 0.0f);
    EXPECT_EQ(strokes[1].size(), 6u);
    EXPECT_EQ(strokes[2].size(), 6u);
}

TEST(DoubleArrowProperties, FiveStrokesOrNone)
{
    const PointFVector arrow = {PointF(0, 0), PointF(4, -3), PointF(4, 3), PointF(20, 0), PointF(16, -3), PointF(16, 3)};
    const VectorPointFVectors strokes = ShapeInfo(ShapeType::DoubleArrow, arrow).generatePoints(3);
    ASSERT_EQ(strokes.size(), 5u);
    const std::pair<int, int> ends[] = {{0, 1}, {0, 2}, {0, 3}, {3, 4}, {3, 5}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const PointF& a = arrow[ends[i].first];
        const PointF& b = arrow[ends[i].second];
        testhelpers::expectPointsNear(strokes[i], {a, (a + b) / 2.0f, b}, 1e-5f);
    }
    EXPECT_TRUE(ShapeInfo(ShapeType::DoubleArrow, PointFVector(arrow.begin(), arrow.begin() + 5)).generatePoints(3).empty());
    EXPECT_TRUE(ShapeInfo(ShapeType::DoubleArrow, arrow).generatePoints(1).empty());
}

TEST(CubeProperties, CanonicalCubeEdges)
{
    // In (0, 0, 100, 80) the front face is (0, 20)-(75, 20)-(75, 80)-(0, 80) and the back top-right
    // corner (100, 0); the parallels put the back top-left at (25, 0) and back bottom-right at (100, 60).
    const ShapeInfo cube(ShapeType::Cube, RectF(0, 0, 100, 80));
    ASSERT_TRUE(cube.properties());
    const VectorPointFVectors strokes = cube.generatePoints(2);
    const PointFVector expected[] = {
        {PointF(0, 80), PointF(0, 20)},   {PointF(0, 20), PointF(75, 20)},   {PointF(75, 20), PointF(75, 80)},
        {PointF(75, 80), PointF(0, 80)},  {PointF(75, 20), PointF(100, 0)},  {PointF(25, 0), PointF(100, 0)},
        {PointF(0, 20), PointF(25, 0)},   {PointF(100, 0), PointF(100, 60)}, {PointF(75, 80), PointF(100, 60)},
    };
    ASSERT_EQ(strokes.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        testhelpers::expectPointsNear(strokes[i], expected[i], 1e-4f);
    }
    EXPECT_EQ(cube.generatePoints(10)[5].size(), 10u);
    testhelpers::expectRectNear(cube.getBounds(), RectF(0, 0, 100, 80), 1e-4f);
    EXPECT_TRUE(ShapeInfo(ShapeType::Cube, PointFVector(4, PointF(1, 1))).generatePoints(4).empty());
}

// Sides (0, 100)-(0, 0) and (40, 0)-(40, 100); p4 (20, -10) is nearer the top chord, so the half axis
// is r = (0, -10) and both ends are ellipses of semi-axes 20 across and 10 along the cylinder.
const PointFVector Cylinder = {PointF(0, 100), PointF(0, 0), PointF(40, 0), PointF(40, 100), PointF(20, -10)};

double offEnd(const PointF& p, double cy)
{
    const double x = (p.x - 20.0) / 20.0;
    const double y = (p.y - cy) / 10.0;
    return std::fabs(x * x + y * y - 1);
}

// The stroke's points all on the end ellipse about (20, cy); returns the smallest and largest y.
std::pair<double, double> onEnd(const PointFVector& stroke, double cy)
{
    double lowest = cy, highest = cy;
    for (const PointF& p : stroke) {
        EXPECT_LT(offEnd(p, cy), 1e-3);
        lowest = std::min(lowest, double(p.y));
        highest = std::max(highest, double(p.y));
    }
    return {lowest, highest};
}

TEST(CylinderProperties, SidesAndEnds)
{
    const VectorPointFVectors strokes = ShapeInfo(ShapeType::Cylinder, Cylinder).generatePoints(17);
    ASSERT_EQ(strokes.size(), 4u);
    testhelpers::expectPointsNear({strokes[0].front(), strokes[0].back(), strokes[1].front(), strokes[1].back()},
                                  {Cylinder[0], Cylinder[1], Cylinder[2], Cylinder[3]}, 0.0f);
    // The top end: the whole ellipse about (20, 0).
    ASSERT_EQ(strokes[2].size(), 17u);
    const std::pair<double, double> top = onEnd(strokes[2], 0);
    EXPECT_NEAR(top.first, -10, 1e-3);
    EXPECT_NEAR(top.second, 10, 1e-3);
    EXPECT_NEAR(distance(strokes[2].front(), strokes[2].back()), 0, 1e-6);
    // The bottom end: half the ellipse about (20, 100), from one side line to the other.
    ASSERT_EQ(strokes[3].size(), 17u);
    const std::pair<double, double> half = onEnd(strokes[3], 100);
    EXPECT_NEAR(std::min(distance(strokes[3].front(), Cylinder[0]), distance(strokes[3].front(), Cylinder[3])), 0, 1e-3);
    EXPECT_NEAR(std::min(distance(strokes[3].back(), Cylinder[0]), distance(strokes[3].back(), Cylinder[3])), 0, 1e-3);
    EXPECT_GT(distance(strokes[3].front(), strokes[3].back()), 39.0);
    // M = mid(p0, p3) + r = (20, 90) and cross = 20 * 0 - 40 * (90 - 100) = 400 > 0, so the arc starts
    // at p3 (direction angle 0) and turns by +pi through angle pi/2 (y grows downwards): the half
    // through (20, 110), away from M, where a cylinder's bottom end shows.
    EXPECT_NEAR(half.first, 100, 1e-3);
    EXPECT_NEAR(half.second, 110, 1e-3);
    EXPECT_NEAR(distance(strokes[3].front(), Cylinder[3]), 0, 1e-3);

    // The fusion type draws the bottom end whole.
    const VectorPointFVectors fusion = ShapeInfo(ShapeType::Cylinder_Fusion, Cylinder).generatePoints(17);
    ASSERT_EQ(fusion.size(), 4u);
    ASSERT_EQ(fusion[3].size(), 17u);
    const std::pair<double, double> whole = onEnd(fusion[3], 100);
    EXPECT_NEAR(whole.first, 90, 1e-3);
    EXPECT_NEAR(whole.second, 110, 1e-3);

    testhelpers::expectRectNear(ShapeInfo(ShapeType::Cylinder_Fusion, Cylinder).getBounds(), RectF(0, -10, 40, 110),
                                1e-2f);
    EXPECT_TRUE(ShapeInfo(ShapeType::Cylinder, Cylinder).generatePoints(1).empty());
    EXPECT_TRUE(ShapeInfo(ShapeType::Cylinder, PointFVector(Cylinder.begin(), Cylinder.begin() + 4)).generatePoints(9).empty());
}

TEST(DonutProperties, TwoCirclesOrThePoints)
{
    const PointFVector donut = {PointF(0, 0), PointF(20, 0), PointF(20, 20), PointF(0, 20),
                                PointF(5, 5), PointF(15, 5), PointF(15, 15), PointF(5, 15)};
    const ShapeInfo info(ShapeType::Donut, donut);
    EXPECT_EQ(info.angle(), 0.0f);
    const VectorPointFVectors points = info.generatePoints(8);
    ASSERT_EQ(points.size(), 1u);
    testhelpers::expectPointsNear(points[0], donut, 0.0f);
    const VectorPointFVectors circles = info.generatePoints(9);
    ASSERT_EQ(circles.size(), 2u);
    const double radius[] = {10, 5};
    for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(circles[k].size(), 9u);
        testhelpers::expectPointsNear({circles[k].front()}, {circles[k].back()}, 0.0f);  // closed exactly
        for (const PointF& p : circles[k]) {
            EXPECT_NEAR(distance(p, PointF(10, 10)), radius[k], 1e-4);
        }
    }
    testhelpers::expectRectNear(info.getBounds(), RectF(0, 0, 20, 20), 1e-3f);
    EXPECT_TRUE(ShapeInfo(ShapeType::Donut, PointFVector(donut.begin(), donut.begin() + 7)).generatePoints(9).empty());
}

TEST(HexagramProperties, TwoClosedTriangles)
{
    const PointFVector star = {PointF(0, 10), PointF(20, 10), PointF(10, -7),
                               PointF(0, 0),  PointF(10, 17), PointF(20, 0)};
    const ShapeInfo hexagram(ShapeType::Hexagram, star);
    // The first triangle's base (0, 10) -> (20, 10) is the edge closest to an axis.
    EXPECT_EQ(hexagram.properties()->getFirstIndex(), 0u);
    EXPECT_EQ(hexagram.properties()->getSecondIndex(), 1u);
    const VectorPointFVectors triangles = hexagram.generatePoints(7);
    ASSERT_EQ(triangles.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(triangles[k].size(), 7u);
        testhelpers::expectPointsNear({triangles[k].front(), triangles[k].back()}, {star[3 * k], star[3 * k]}, 0.0f);
    }
    EXPECT_TRUE(RectF::compare(hexagram.getBounds(), RectF(0, -7, 20, 17)));
    EXPECT_TRUE(hexagram.generatePoints(1).empty());
    EXPECT_TRUE(ShapeInfo(ShapeType::Hexagram, PointFVector(star.begin(), star.begin() + 5)).generatePoints(7).empty());
    // Without a whole first triangle there is no reference edge.
    EXPECT_EQ(ShapeInfo(ShapeType::Hexagram, PointFVector(star.begin(), star.begin() + 2)).angle(), 0.0f);
}

TEST(FlowchartPredefinedProcessProperties, RectangleAndBars)
{
    const PointFVector process = {PointF(0, 0), PointF(40, 0), PointF(40, 20), PointF(0, 20),
                                  PointF(5, 0), PointF(5, 20), PointF(35, 0), PointF(35, 20)};
    const ShapeInfo info(ShapeType::FlowchartPredefinedProcess, process);
    const VectorPointFVectors raw = info.generatePoints(8);
    ASSERT_EQ(raw.size(), 3u);
    testhelpers::expectPointsNear(raw[0], PointFVector(process.begin(), process.begin() + 4), 0.0f);
    testhelpers::expectPointsNear(raw[1], {process[4], process[5]}, 0.0f);
    testhelpers::expectPointsNear(raw[2], {process[6], process[7]}, 0.0f);

    const VectorPointFVectors strokes = info.generatePoints(13);
    ASSERT_EQ(strokes.size(), 3u);
    // 12 steps round a perimeter of 120: one every 10.
    testhelpers::expectPointsNear(strokes[0],
                                  {PointF(0, 0), PointF(10, 0), PointF(20, 0), PointF(30, 0), PointF(40, 0),
                                   PointF(40, 10), PointF(40, 20), PointF(30, 20), PointF(20, 20), PointF(10, 20),
                                   PointF(0, 20), PointF(0, 10), PointF(0, 0)},
                                  1e-4f);
    EXPECT_EQ(strokes[1].size(), 13u);
    EXPECT_EQ(strokes[2].size(), 13u);
    EXPECT_TRUE(RectF::compare(info.getBounds(), RectF(0, 0, 40, 20)));
    EXPECT_TRUE(
        ShapeInfo(ShapeType::FlowchartPredefinedProcess, PointFVector(process.begin(), process.begin() + 7)).generatePoints(4).empty());
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
