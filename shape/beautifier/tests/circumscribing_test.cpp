// The circumscribing stage over scenes: who moves when two shapes fit into each other, parents that
// stay, which pairs are tried, the best of several candidates, chains of fits, objects that are not
// shapes, and a cycle of best fits.
#include <cmath>

#include <gtest/gtest.h>

#include "scene_circumscribing.h"
#include "scene_test_helpers.h"

namespace NRR {
namespace Beautifier {
namespace {

using Recognition::ConnectorInfo;
using Recognition::ShapeInfo;
using Recognition::ShapeType;

PointFVector corners(float left, float top, float right, float bottom)
{
    return {PointF(left, top), PointF(right, top), PointF(right, bottom), PointF(left, bottom)};
}

// The box of a circle, or of an axis-parallel ellipse with semi-axes a and b.
PointFVector ellipseBox(const PointF& c, float a, float b) { return corners(c.x - a, c.y - b, c.x + a, c.y + b); }

SceneObjectShapeImpl& shapeAt(Scene& scene, std::size_t i) { return *toShapeImpl(*scene.getChildImpl(i)); }
PointFVector pointsAt(Scene& scene, std::size_t i) { return shapeAt(scene, i).getShapeInfo().getRecognizedPoints(); }

void expectPoints(const PointFVector& actual, const PointFVector& expected, float tol = 1e-3f)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "point " << k);
        scenetest::expectPoint(actual[k], expected[k], tol);
    }
}

bool isParentOf(Scene& scene, std::size_t parent, std::size_t child)
{
    return scene.getChildImpl(child)->getParent() == scene.getChildImpl(parent);
}

TEST(CircumscribingTest, CircleInSquareBecomesItsIncircleAndChild)
{
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Square, scenetest::box()));
    scene.addShapeObject(ShapeInfo(ShapeType::Circle, ellipseBox(PointF(55, 50), 48, 48)));
    // Fill the circle's outline cache, so the test sees it dropped.
    shapeAt(scene, 1).getLinkSegments();
    ASSERT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
    expectPoints(pointsAt(scene, 1), scenetest::box());
    expectPoints(pointsAt(scene, 0), scenetest::box(), 0.0f);
    EXPECT_TRUE(isParentOf(scene, 0, 1));
    ASSERT_EQ(scene.getChildImpl(0)->getChildCount(), 1u);
    EXPECT_EQ(scene.getChildImpl(0)->getChildAtIndex(0), scene.getChildImpl(1));
    EXPECT_FALSE(scene.getChildImpl(0)->getParent());
    // The rebuilt outline is the new circle's.
    const auto& segments = shapeAt(scene, 1).getLinkSegments();
    ASSERT_FALSE(segments.empty());
    for (const auto& segment : segments) {
        ASSERT_TRUE(segment.isArc());
        EXPECT_NEAR(segment.arc.getEllipse().semiAxes().first, 50.0, 1e-3);
        scenetest::expectPoint(segment.arc.getEllipse().center(), PointF(50, 50), 1e-3f);
    }
}

// A square of half side 50 and a concentric circle fit into each other when the radius lies between
// 1.131 and 1.2 times 50; the better ratio (circle: 50 / R, square: R / 70.7) decides who moves.
TEST(CircumscribingTest, HigherOfTwoMutualScoresDecidesWhoMoves)
{
    struct Row {
        float radius;
        bool circleMoves;
    };
    for (const Row& row : {Row{57.0f, true}, Row{59.75f, false}}) {
        SCOPED_TRACE(testing::Message() << "radius " << row.radius);
        for (bool squareFirst : {true, false}) {
            SCOPED_TRACE(squareFirst ? "square first" : "circle first");
            Scene scene;
            const ShapeInfo square(ShapeType::Square, scenetest::box());
            const ShapeInfo circle(ShapeType::Circle, ellipseBox(PointF(50, 50), row.radius, row.radius));
            scene.addShapeObject(squareFirst ? square : circle);
            scene.addShapeObject(squareFirst ? circle : square);
            const std::size_t s = squareFirst ? 0 : 1;
            const std::size_t c = 1 - s;
            ASSERT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
            if (row.circleMoves) {
                expectPoints(pointsAt(scene, c), scenetest::box());
                expectPoints(pointsAt(scene, s), scenetest::box(), 0.0f);
                EXPECT_TRUE(isParentOf(scene, s, c));
                EXPECT_FALSE(scene.getChildImpl(s)->getParent());
            } else {
                for (const PointF& p : pointsAt(scene, s)) {
                    EXPECT_NEAR(PointF::distance(p, PointF(50, 50)), row.radius, 1e-3f);
                }
                expectPoints(pointsAt(scene, c), ellipseBox(PointF(50, 50), row.radius, row.radius), 0.0f);
                EXPECT_TRUE(isParentOf(scene, c, s));
                EXPECT_FALSE(scene.getChildImpl(c)->getParent());
            }
        }
    }
}

TEST(CircumscribingTest, ShapeWithParentIsNotFittedAgain)
{
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Square, scenetest::box()));
    scene.addShapeObject(ShapeInfo(ShapeType::Circle, ellipseBox(PointF(55, 50), 48, 48)));
    ASSERT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
    // Drawn off again by hand: a second run leaves it, and adds no second link.
    const PointFVector moved = ellipseBox(PointF(53, 52), 47, 47);
    shapeAt(scene, 1).getShapeInfo().setRecognizedPoints(moved);
    ASSERT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
    expectPoints(pointsAt(scene, 1), moved, 0.0f);
    EXPECT_EQ(scene.getChildImpl(0)->getChildCount(), 1u);
    EXPECT_TRUE(isParentOf(scene, 0, 1));
}

// With loose centre limits a circle beside a square still fits; whether it is tried depends on the
// bounds alone: touching at an edge is tried, apart is not.
TEST(CircumscribingTest, TouchingBoundsAreTriedSeparateOnesNever)
{
    SceneBeautifierSettings loose;
    loose.circumscriberSettings.maxCentroidsDistance = 1000;
    loose.circumscriberSettings.maxRelativeCenterDistance = 3;
    for (float centreX : {150.0f, 150.5f}) {
        SCOPED_TRACE(testing::Message() << "circle centre x " << centreX);
        Scene scene;
        scene.addShapeObject(ShapeInfo(ShapeType::Square, scenetest::box()));
        scene.addShapeObject(ShapeInfo(ShapeType::Circle, ellipseBox(PointF(centreX, 50), 50, 50)));
        ASSERT_TRUE(processShapeCircumscribing(scene, loose));
        const bool touching = centreX == 150.0f;
        EXPECT_EQ(isParentOf(scene, 0, 1), touching);
        if (touching) {
            expectPoints(pointsAt(scene, 1), scenetest::box());
        } else {
            expectPoints(pointsAt(scene, 1), ellipseBox(PointF(centreX, 50), 50, 50), 0.0f);
        }
    }
}

TEST(CircumscribingTest, BestScoreWinsLowerIndexOnTies)
{
    const ShapeInfo circle(ShapeType::Circle, ellipseBox(PointF(50, 50), 50, 50));
    {
        SCOPED_TRACE("the closer fit wins");
        // Half side 55 (k = 1.1) before half side 50 (k = 1): the later, better one is the parent.
        Scene scene;
        scene.addShapeObject(circle);
        scene.addShapeObject(ShapeInfo(ShapeType::Square, corners(-5, -5, 105, 105)));
        scene.addShapeObject(ShapeInfo(ShapeType::Square, scenetest::box()));
        ASSERT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
        EXPECT_TRUE(isParentOf(scene, 2, 0));
        EXPECT_EQ(scene.getChildImpl(1)->getChildCount(), 0u);
    }
    {
        SCOPED_TRACE("equal scores");
        Scene scene;
        scene.addShapeObject(circle);
        scene.addShapeObject(ShapeInfo(ShapeType::Square, corners(-5, -5, 105, 105)));
        scene.addShapeObject(ShapeInfo(ShapeType::Square, corners(-5, -5, 105, 105)));
        ASSERT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
        EXPECT_TRUE(isParentOf(scene, 1, 0));
        expectPoints(pointsAt(scene, 0), corners(-5, -5, 105, 105));
    }
}

// A triangle in a circle in a square: the triangle moves onto the circle as drawn and then with the
// circle's own move, so it ends inscribed in the square's incircle.
TEST(CircumscribingTest, TriangleInCircleInSquareMovesTwice)
{
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Square, scenetest::box()));
    scene.addShapeObject(ShapeInfo(ShapeType::Circle, ellipseBox(PointF(54, 48), 48, 48)));
    PointFVector triangle;
    for (int k = 0; k < 3; ++k) {
        const double t = (-90.0 + 120.0 * k) * M_PI / 180.0;
        triangle.emplace_back(56 + 45 * static_cast<float>(std::cos(t)), 47 + 45 * static_cast<float>(std::sin(t)));
    }
    scene.addShapeObject(ShapeInfo(ShapeType::Triangle_Equilateral, triangle));
    ASSERT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
    EXPECT_TRUE(isParentOf(scene, 0, 1));
    EXPECT_TRUE(isParentOf(scene, 1, 2));
    expectPoints(pointsAt(scene, 1), scenetest::box());
    for (const PointF& p : pointsAt(scene, 2)) {
        EXPECT_NEAR(PointF::distance(p, PointF(50, 50)), 50.0f, 1e-3f);
    }
}

TEST(CircumscribingTest, OtherKindsUntouchedAndEmptySceneIsFalse)
{
    Scene empty;
    EXPECT_FALSE(processShapeCircumscribing(empty, SceneBeautifierSettings()));

    // Nothing fits: still true.
    Scene scene;
    const PointFVector inner = ellipseBox(PointF(50, 50), 48, 48);
    scene.addPolygonObject(inner);
    scene.addPolylineObject(inner);
    scene.addConnectorObject(ConnectorInfo(PointF(10, 10), PointF(90, 90)));
    scene.addShapeObject(ShapeInfo(ShapeType::Square, scenetest::box()));
    scene.addShapeObject(ShapeInfo(ShapeType::Line, PointFVector{PointF(5, 50), PointF(95, 50)}));
    EXPECT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
    EXPECT_EQ(toConnectorImpl(*scene.getChildImpl(2))->getConnectorInfo().getEndPoint().x, 90.0f);
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        EXPECT_FALSE(scene.getChildImpl(i)->getParent()) << i;
        EXPECT_EQ(scene.getChildImpl(i)->getChildCount(), 0u) << i;
    }
    expectPoints(dynamic_cast<SceneObjectPolygon&>(*scene.getChildAtIndex(0)).getPoints(), inner, 0.0f);
    expectPoints(toPolylineImpl(*scene.getChildImpl(1))->getPoints(), inner, 0.0f);
}

// A circle fits best into an ellipse, the ellipse into a rectangle and the rectangle into the circle
// (scores 0.92, 0.97 and 0.93, each above the pair's other fit). The stage must end, and leave a tree:
// whichever link would close the cycle is not made, and that shape stays as drawn.
TEST(CircumscribingTest, CycleOfBestFitsIsBroken)
{
    const ShapeInfo shapes[] = {
        ShapeInfo(ShapeType::Circle, ellipseBox(PointF(0, 0), 50, 50)),
        ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(0, 0), 44, 42)),
        ShapeInfo(ShapeType::Rect, ellipseBox(PointF(0, 0), 42, 40)),
    };
    for (std::size_t first = 0; first < 3; ++first) {
        SCOPED_TRACE(testing::Message() << "scene starts with shape " << first);
        Scene scene;
        for (std::size_t k = 0; k < 3; ++k) {
            scene.addShapeObject(shapes[(first + k) % 3].clone());
        }
        ASSERT_TRUE(processShapeCircumscribing(scene, SceneBeautifierSettings()));
        // Exactly one root, and every parent chain reaches it within two steps.
        std::size_t roots = 0;
        std::size_t root = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            boost::shared_ptr<SceneObjectImpl> up = scene.getChildImpl(i);
            int steps = 0;
            while (up->getParent() && steps <= 3) {
                up = up->getParent();
                ++steps;
            }
            EXPECT_LE(steps, 2);
            if (!scene.getChildImpl(i)->getParent()) {
                ++roots;
                root = i;
            }
        }
        ASSERT_EQ(roots, 1u);
        // The root is the shape whose link would have closed the cycle: the last one in the scene.
        EXPECT_EQ(root, 2u);
        expectPoints(pointsAt(scene, root), shapes[(first + 2) % 3].getRecognizedPoints(), 0.0f);
    }
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
