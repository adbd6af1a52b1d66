// The linking stage: which point each connector or polyline end attaches to, junctions of ends, and
// ends following what they are attached to after another stage moved it.
#include <gtest/gtest.h>

#include "shape/beautifier/scene_aligning.h"
#include "shape/beautifier/scene_shape_linker.h"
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

const ConnectorInfo& connectorAt(Scene& scene, std::size_t i)
{
    return toConnectorImpl(*scene.getChildImpl(i))->getConnectorInfo();
}

TEST(LinkerTest, ConnectorEndFollowsTheCornerItIsAttachedTo)
{
    // The begin is 90 from A's corner (0, 0) and 93.4 from the middle of A's left side, looking at both.
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(0, 0, 100, 50)));
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(10, 200, 250, 300)));
    scene.addConnectorObject(ConnectorInfo(PointF(-90, 0), PointF(-300, 0)));
    const SceneBeautifierSettings settings;
    SceneShapeLinker linker(settings);
    ASSERT_TRUE(linker.collectLinks(scene));
    const LinkEnd& begin = linker.getLinks()[0].begin;
    EXPECT_EQ(begin.linkKind, LinkEnd::Vertex);
    EXPECT_EQ(begin.target, 0);
    EXPECT_EQ(begin.targetIndex, 0);
    EXPECT_EQ(linker.getLinks()[0].end.linkKind, LinkEnd::None);

    // Aligning moves A's left side to 5; the apply pass brings the begin along.
    ASSERT_TRUE(processShapeAligning(scene, settings));
    ASSERT_TRUE(linker.applyLinks(scene));
    scenetest::expectPoint(connectorAt(scene, 2).getBeginPoint(), PointF(5, 0));
    scenetest::expectPoint(connectorAt(scene, 2).getEndPoint(), PointF(-300, 0));
    // The connector's outline was rebuilt from the moved end.
    scenetest::expectPoint(toConnectorImpl(*scene.getChildImpl(2))->getLinkSegments()[0].line.p1, PointF(5, 0));
}

TEST(LinkerTest, DistanceAndViewLimits)
{
    struct Row {
        const char* name;
        std::vector<PointF> shape;
        ShapeType type;
        PointF begin;
        PointF end;
        int kind;
        PointF moved;
    };
    const std::vector<PointF> big = corners(0, 0, 600, 600);
    const std::vector<PointF> small = corners(0, 0, 100, 50);
    const Row rows[] = {
        // More than 100 from every corner and side middle; the top side is 80 or 60 away.
        {"outline beyond its limit", big, ShapeType::Rect, PointF(150, -80), PointF(150, -400), LinkEnd::None, PointF(150, -80)},
        {"outline within its limit", big, ShapeType::Rect, PointF(150, -60), PointF(150, -400), LinkEnd::OutlinePoint, PointF(150, 0)},
        {"a corner exactly at the limit", small, ShapeType::Rect, PointF(-100, 0), PointF(-300, 0), LinkEnd::None, PointF(-100, 0)},
        {"a corner just inside the limit", small, ShapeType::Rect, PointF(-99.9f, 0), PointF(-300, 0), LinkEnd::Vertex, PointF(0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.addShapeObject(ShapeInfo(row.type, row.shape));
        scene.addConnectorObject(ConnectorInfo(row.begin, row.end));
        SceneShapeLinker linker{SceneBeautifierSettings()};
        linker.collectLinks(scene);
        EXPECT_EQ(linker.getLinks()[0].begin.linkKind, row.kind);
        linker.applyLinks(scene);
        scenetest::expectPoint(connectorAt(scene, 1).getBeginPoint(), row.moved, 1e-3f);
    }

    // An end looks out from its neighbouring point: seen from (0, 0), the triangle's apex lies exactly
    // square to the polyline's first edge, or just ahead of it.
    for (float apexX : {0.0f, 1.0f}) {
        SCOPED_TRACE(apexX);
        Scene scene;
        scene.addShapeObject(ShapeInfo(ShapeType::Triangle, PointFVector{PointF(apexX, 60), PointF(-50, 150), PointF(50, 150)}));
        scene.addPolylineObject({PointF(10, 0), PointF(0, 0), PointF(0, -300)});
        processShapeLinking(scene, SceneBeautifierSettings());
        scenetest::expectPoint(toPolylineImpl(*scene.getChildImpl(1))->getPoints()[0], apexX == 0 ? PointF(10, 0) : PointF(1, 60));
    }
}

TEST(LinkerTest, Junctions)
{
    // Two ends 50 apart, facing each other: they meet halfway.
    Scene two;
    two.addConnectorObject(ConnectorInfo(PointF(0, 0), PointF(100, 0)));
    two.addConnectorObject(ConnectorInfo(PointF(300, 0), PointF(150, 0)));
    SceneShapeLinker linker{SceneBeautifierSettings()};
    linker.collectLinks(two);
    ASSERT_EQ(linker.getJunctions().size(), 1u);
    EXPECT_EQ(linker.getJunctions()[0].size(), 2u);
    EXPECT_EQ(linker.getLinks()[0].end.linkKind, LinkEnd::Junction);
    linker.applyLinks(two);
    scenetest::expectPoint(connectorAt(two, 0).getEndPoint(), PointF(125, 0));
    scenetest::expectPoint(connectorAt(two, 1).getEndPoint(), PointF(125, 0));
    scenetest::expectPoint(connectorAt(two, 0).getBeginPoint(), PointF(0, 0));

    // Three ends around the origin, each 17.3 from the others, all meet at their mean.
    Scene three;
    three.addConnectorObject(ConnectorInfo(PointF(200, 0), PointF(10, 0)));
    three.addConnectorObject(ConnectorInfo(PointF(-100, 173.2f), PointF(-5, 8.66f)));
    three.addConnectorObject(ConnectorInfo(PointF(-100, -173.2f), PointF(-5, -8.66f)));
    EXPECT_TRUE(processShapeLinking(three, SceneBeautifierSettings()));
    for (std::size_t i = 0; i < 3; ++i) {
        scenetest::expectPoint(connectorAt(three, i).getEndPoint(), PointF(0, 0), 1e-3f);
    }

    // Only mutual joins count. Three curved connectors: B's and C's ends choose each other; A's end
    // chooses B's, which looks away from it, and C's end lists A's too. A shares joins with C only, so
    // it is left out of the clique of B and C and keeps its place.
    Scene oneSided;
    oneSided.addConnectorObject(ConnectorInfo(3, PointF(-20, 300), PointF(-20, 30), 0, 0, {PointF(-20, 200), PointF(-20, 100)}));
    oneSided.addConnectorObject(ConnectorInfo(3, PointF(300, 300), PointF(40, 0), 0, 0, {PointF(300, 200), PointF(0, 0)}));
    oneSided.addConnectorObject(ConnectorInfo(3, PointF(200, 100), PointF(60, 0), 0, 0, {PointF(200, 50), PointF(100, 0)}));
    SceneShapeLinker mutual{SceneBeautifierSettings()};
    mutual.collectLinks(oneSided);
    ASSERT_EQ(mutual.getJunctions().size(), 2u);
    EXPECT_EQ(mutual.getJunctions()[0].size(), 2u);
    EXPECT_EQ(mutual.getJunctions()[1].size(), 1u);
    mutual.applyLinks(oneSided);
    scenetest::expectPoint(connectorAt(oneSided, 0).getEndPoint(), PointF(-20, 30));
    scenetest::expectPoint(connectorAt(oneSided, 1).getEndPoint(), PointF(50, 0));
    scenetest::expectPoint(connectorAt(oneSided, 2).getEndPoint(), PointF(50, 0));

    // A shape's corner in reach wins over a nearer connector end.
    Scene mixed;
    mixed.addShapeObject(ShapeInfo(ShapeType::Rect, corners(170, 40, 270, 140)));
    mixed.addConnectorObject(ConnectorInfo(PointF(0, 0), PointF(100, 0)));
    mixed.addConnectorObject(ConnectorInfo(PointF(100, -300), PointF(100, -40)));
    EXPECT_TRUE(processShapeLinking(mixed, SceneBeautifierSettings()));
    scenetest::expectPoint(connectorAt(mixed, 1).getEndPoint(), PointF(170, 40));
    scenetest::expectPoint(connectorAt(mixed, 2).getEndPoint(), PointF(100, -40));
}

TEST(LinkerTest, OwnVerticesAndCurves)
{
    // The end comes back to the polyline's own first vertex, and the begin sees the last one: the two
    // ends join each other.
    Scene loop;
    loop.addPolylineObject({PointF(0, 0), PointF(100, 0), PointF(100, 100), PointF(10, 10)});
    processShapeLinking(loop, SceneBeautifierSettings());
    const PointFVector& closed = toPolylineImpl(*loop.getChildImpl(0))->getPoints();
    scenetest::expectPoint(closed.front(), PointF(5, 5));
    scenetest::expectPoint(closed.back(), PointF(5, 5));

    // With three points the end may not take its own first vertex, nor the begin its last.
    Scene triangle;
    const PointFVector open = {PointF(0, 0), PointF(100, 0), PointF(5, 5)};
    triangle.addPolylineObject(open);
    processShapeLinking(triangle, SceneBeautifierSettings());
    testhelpers::expectPointsNear(toPolylineImpl(*triangle.getChildImpl(0))->getPoints(), open, 0.0f);

    // A curved connector may take a target's vertices 0 and 3 only: near corner 1 it takes the middle
    // of the top side instead.
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        Scene scene;
        scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(0, 0, 100, 50)));
        const PointFVector bends = type == 3 ? PointFVector{PointF(100, -200), PointF(100, -100)} : PointFVector{};
        scene.addConnectorObject(ConnectorInfo(type, PointF(100, -300), PointF(100, -60), 0, 0, bends));
        SceneShapeLinker linker{SceneBeautifierSettings()};
        linker.collectLinks(scene);
        const LinkEnd& end = linker.getLinks()[0].end;
        EXPECT_EQ(end.linkKind, type == 3 ? LinkEnd::Middle : LinkEnd::Vertex);
        EXPECT_EQ(end.targetIndex, type == 3 ? 0 : 1);
    }
}

TEST(LinkerTest, ShortPointListsFromOutside)
{
    // A polyline without two points has no ends to link and offers none; connectors without bend
    // points look along their chord whatever their type.
    Scene scene;
    scene.addPolylineObject({PointF(100, 0)});
    scene.addPolylineObject({});
    scene.addConnectorObject(ConnectorInfo(2, PointF(0, 0), PointF(95, 0), 0, 0, {}));
    scene.addConnectorObject(ConnectorInfo(3, PointF(300, 0), PointF(105, 0), 0, 0, {}));
    scene.addConnectorObject(ConnectorInfo());
    SceneShapeLinker linker{SceneBeautifierSettings()};
    linker.collectLinks(scene);
    ASSERT_EQ(linker.getLinks().size(), 3u);
    linker.applyLinks(scene);
    scenetest::expectPoint(connectorAt(scene, 2).getEndPoint(), PointF(100, 0));
    scenetest::expectPoint(connectorAt(scene, 3).getEndPoint(), PointF(100, 0));
    testhelpers::expectPointsNear(toPolylineImpl(*scene.getChildImpl(0))->getPoints(), {PointF(100, 0)}, 0.0f);
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
