// Aligning: clustering and snapping of coordinates, the centre and bounds passes, kinds of fixed
// proportions, rotated shapes, children carried with their parents, the iteration limit and flat shapes.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/beautifier/scene_aligning.h"
#include "scene_test_helpers.h"

namespace NRR {
namespace Beautifier {
namespace {

using Recognition::ShapeInfo;
using Recognition::ShapeType;

PointFVector corners(float left, float top, float right, float bottom)
{
    return {PointF(left, top), PointF(right, top), PointF(right, bottom), PointF(left, bottom)};
}

SceneObjectShapeImpl& shapeAt(Scene& scene, std::size_t i) { return *toShapeImpl(*scene.getChildImpl(i)); }

void expectBounds(Scene& scene, std::size_t i, const RectF& expected)
{
    SCOPED_TRACE(testing::Message() << "object " << i);
    testhelpers::expectRectNear(shapeAt(scene, i).getAlignBounds(), expected, 1e-3f);
}

TEST(AligningTest, ClusteringAndSnapping)
{
    struct Row {
        const char* name;
        CoordinateList input;
        CoordinateList clusters;
    };
    const Row rows[] = {
        // 80 is 80 away from the window's first entry and stands alone.
        {"centres 0, 40, 80", {{80, 3}, {0, 1}, {40, 2}}, {{20, 0}}},
        {"exactly delta apart joins", {{0, 1}, {50, 2}}, {{25, 0}}},
        {"just over delta apart", {{0, 1}, {50.01f, 2}}, {}},
        {"one object's own two sides", {{0, 1}, {50, 1}}, {}},
        // Object 1 counts once in the first window; its second coordinate starts a window of its own.
        {"a second coordinate of one object is left over", {{0, 1}, {10, 1}, {20, 2}, {55, 3}}, {{10, 0}, {32.5f, 0}}},
        {"empty", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CoordinateList list = row.input;
        clusterCoordinates(list, 50);
        ASSERT_EQ(list.size(), row.clusters.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_FLOAT_EQ(list[i].first, row.clusters[i].first);
            EXPECT_EQ(list[i].second, 0u);
        }
    }

    const CoordinateList clusters = {{20, 0}, {60, 0}};
    EXPECT_EQ(snapCoordinate(0, clusters, 50), 20);
    EXPECT_EQ(snapCoordinate(79.9f, clusters, 50), 60);
    EXPECT_EQ(snapCoordinate(40, clusters, 50), 20);   // a tie goes to the lower value
    EXPECT_EQ(snapCoordinate(110, clusters, 50), 110);  // exactly delta away is not snapped
    EXPECT_EQ(snapCoordinate(-30, clusters, 50), -30);
    EXPECT_EQ(snapCoordinate(7, CoordinateList(), 50), 7);
}

TEST(AligningTest, LeftSidesMeet)
{
    // No centres cluster; A's top and bottom, exactly 50 apart, are one object's window.
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(0, 0, 100, 50)));
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(10, 200, 250, 300)));
    scene.addPolylineObject({PointF(0, 0), PointF(7, 7)});
    EXPECT_TRUE(processShapeAligning(scene, SceneBeautifierSettings()));
    expectBounds(scene, 0, RectF(5, 0, 100, 50));
    expectBounds(scene, 1, RectF(5, 200, 250, 300));
    testhelpers::expectPointsNear(toPolylineImpl(*scene.getChildImpl(2))->getPoints(), {PointF(0, 0), PointF(7, 7)}, 0);

    // Aligned now: one iteration, no change.
    EXPECT_FALSE(processShapeAligning(scene, SceneBeautifierSettings()));
    expectBounds(scene, 0, RectF(5, 0, 100, 50));
}

TEST(AligningTest, CollapsedWidthAndTheIterationLimit)
{
    // S1's sides (100, 110) both snap to 105, the mean of S1's left and S2's left: S1 keeps its width
    // from the side that moved less (the right one on a tie), giving 95-105. Every iteration repeats
    // this 5 units further left, and the stage stops after the third.
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(100, 0, 110, 10)));
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(110, 500, 400, 600)));
    EXPECT_TRUE(processShapeAligning(scene, SceneBeautifierSettings()));
    expectBounds(scene, 0, RectF(85, 0, 95, 10));
    expectBounds(scene, 1, RectF(95, 500, 400, 600));
}

TEST(AligningTest, RotatedShapesAndChildren)
{
    // The same pair as LeftSidesMeet, with a third shape whose left side would join their window.
    const auto build = [](Scene& scene, float angle) {
        scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(0, 0, 100, 50)));
        scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(10, 200, 250, 300)));
        scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(-10, 400, 600, 600), angle, 1.0f));
    };
    Scene rotated;
    build(rotated, 0.5235988f);  // 30 degrees: takes no part
    EXPECT_TRUE(processShapeAligning(rotated, SceneBeautifierSettings()));
    expectBounds(rotated, 0, RectF(5, 0, 100, 50));
    expectBounds(rotated, 2, RectF(-10, 400, 600, 600));
    Scene square;
    build(square, 1.5707964f);  // 90 degrees: takes part, and the left sides meet at their mean
    EXPECT_TRUE(processShapeAligning(square, SceneBeautifierSettings()));
    expectBounds(square, 0, RectF(0, 0, 100, 50));
    expectBounds(square, 1, RectF(0, 200, 250, 300));
    expectBounds(square, 2, RectF(0, 400, 600, 600));

    // A child and a grandchild follow their top-level ancestor's box, mapped from its old to its new one.
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(0, 0, 100, 50)));
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(10, 200, 250, 300)));
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(10, 10, 50, 40)));
    scene.addShapeObject(ShapeInfo(ShapeType::Circle, corners(20, 20, 40, 30)));
    const auto parent = scene.getChildImpl(0);
    const auto child = scene.getChildImpl(2);
    const auto grandchild = scene.getChildImpl(3);
    child->setParent(parent);
    parent->addChild(child);
    grandchild->setParent(child);
    child->addChild(grandchild);
    EXPECT_TRUE(processShapeAligning(scene, SceneBeautifierSettings()));
    expectBounds(scene, 0, RectF(5, 0, 100, 50));
    // x' = 5 + x * 95 / 100
    expectBounds(scene, 2, RectF(14.5f, 10, 52.5f, 40));
    expectBounds(scene, 3, RectF(24, 20, 43, 30));
}

// n points about c at angles from straight up, every other one at the inner radius (a star) or all at
// r (inner == r, a regular polygon).
PointFVector around(const PointF& c, int n, float r, float inner)
{
    PointFVector points;
    for (int k = 0; k < n; ++k) {
        const double a = -M_PI / 2 + 2 * M_PI * k / n;
        const float radius = k % 2 == 0 ? r : inner;
        points.emplace_back(c.x + radius * static_cast<float>(std::cos(a)), c.y + radius * static_cast<float>(std::sin(a)));
    }
    return points;
}

// Each kind centred at (205, 100) with a rectangle below it centred at x 195 whose sides lie 20 outside
// the kind's own. The centre pass moves both centres to x 200. Then the two left sides (and the two right
// sides) form a cluster when the kind's sides count: a kind of fixed proportions keeps its size and, giving
// no sides, leaves the rectangle alone; any other kind and the rectangle both go to the sides' means.
TEST(AligningTest, KindsOfFixedProportionsAreNeverStretched)
{
    const PointF c(205, 100);
    const auto square = [&c](float half) { return RectF(c.x - half, c.y - half, c.x + half, c.y + half); };
    PointFVector pentagram;
    for (int k = 0; k < 5; ++k) {
        pentagram.push_back(around(c, 5, 50, 50)[(2 * k) % 5]);  // drawn from tip to every other tip
    }
    PointFVector hexagram = around(c, 6, 50, 50);
    hexagram = {hexagram[0], hexagram[2], hexagram[4], hexagram[1], hexagram[3], hexagram[5]};
    const RectF outer = square(50);
    const RectF inner = square(20);
    PointFVector donut = corners(outer.left(), outer.top(), outer.right(), outer.bottom());
    const PointFVector hole = corners(inner.left(), inner.top(), inner.right(), inner.bottom());
    donut.insert(donut.end(), hole.begin(), hole.end());
    struct Row {
        ShapeInfo shape;
        bool fixed;
    };
    const Row rows[] = {
        {ShapeInfo(ShapeType::Circle, square(50)), true},
        {ShapeInfo(ShapeType::Square, square(50)), true},
        {ShapeInfo(ShapeType::Star4, square(50)), true},
        {ShapeInfo(ShapeType::Star5, around(c, 10, 50, 20)), true},
        {ShapeInfo(ShapeType::Star6, around(c, 12, 50, 29)), true},
        {ShapeInfo(ShapeType::Cross, square(50)), true},
        {ShapeInfo(ShapeType::Hexagon, around(c, 6, 50, 50)), true},
        {ShapeInfo(ShapeType::Pentagon_Equilateral, around(c, 5, 50, 50)), true},
        {ShapeInfo(ShapeType::Triangle_Equilateral, RectF(155, 56.7f, 255, 143.3f)), true},
        {ShapeInfo(ShapeType::Triangle_RightAngled_Isosceles, square(50)), true},
        {ShapeInfo(ShapeType::Pentagram, pentagram), true},
        {ShapeInfo(ShapeType::Hexagram, hexagram), true},
        {ShapeInfo(ShapeType::Donut, donut), true},
        {ShapeInfo(ShapeType::HalfCircle, PointFVector{{155, 100}, {205, 50}, {255, 100}, {205, 100}}), true},
        // Kinds whose proportions are free, some of them close relatives of the ones above.
        {ShapeInfo(ShapeType::Ellipse, square(50)), false},
        {ShapeInfo(ShapeType::Rect, square(50)), false},
        {ShapeInfo(ShapeType::Diamond, square(50)), false},
        {ShapeInfo(ShapeType::Triangle_Isosceles, RectF(155, 56.7f, 255, 143.3f)), false},
        {ShapeInfo(ShapeType::Elongated_Hexagon, square(50)), false},
        {ShapeInfo(ShapeType::Pentagon, PointFVector{{155, 150}, {255, 150}, {255, 90}, {205, 50}, {155, 90}}), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shape.shapeTypeToString());
        // A turned shape takes no part anyway and would tell nothing here.
        ASSERT_NEAR(std::fmod(row.shape.angle(), 1.5707964f), 0.0f, 1e-3f);
        Scene scene;
        scene.addShapeObject(row.shape);
        const RectF drawn = shapeAt(scene, 0).getAlignBounds();
        ASSERT_NEAR((drawn.left() + drawn.right()) * 0.5f, c.x, 0.01f);
        scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(drawn.left() - 30, 300, drawn.right() + 10, 360)));
        EXPECT_TRUE(processShapeAligning(scene, SceneBeautifierSettings()));
        const RectF centred(drawn.left() - 5, drawn.top(), drawn.right() - 5, drawn.bottom());
        const RectF below(drawn.left() - 25, 300, drawn.right() + 15, 360);
        if (row.fixed) {
            expectBounds(scene, 0, centred);
            expectBounds(scene, 1, below);
        } else {
            expectBounds(scene, 0, RectF(centred.left() - 10, drawn.top(), centred.right() + 10, drawn.bottom()));
            expectBounds(scene, 1, RectF(below.left() + 10, 300, below.right() - 10, 360));
        }
    }
}

TEST(AligningTest, FlatShapesKeepFinitePoints)
{
    // A level line has no height: its bounds map by translation along y.
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Line, PointFVector{PointF(0, 5), PointF(100, 5)}));
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(10, 100, 60, 200)));
    const boost::shared_ptr<SceneObjectImpl> child = scene.getChildImpl(1);
    child->setParent(scene.getChildImpl(0));
    scene.getChildImpl(0)->addChild(child);
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(10, 300, 60, 400)));
    EXPECT_TRUE(processShapeAligning(scene, SceneBeautifierSettings()));
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        for (const PointF& p : shapeAt(scene, i).getShapeInfo().getRecognizedPointsByRef()) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "object " << i;
        }
    }
    EXPECT_NE(shapeAt(scene, 0).getAlignBounds().left(), 0.0f);
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
