// The scene and its objects: ids, styles, shared shape geometry, vertex and middle points of every kind,
// visitors and downcasts, the outline cache, parent and child links, and fitting shapes to rectangles.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "shape/beautifier/scene.h"
#include "shape_fitting.h"
#include "scene_test_helpers.h"

namespace NRR {
namespace Beautifier {
namespace {

using Recognition::ConnectorInfo;
using Recognition::ShapeInfo;
using Recognition::ShapeType;

// This is a copy made during static initialisation; box() builds its own corners on first call, so
// the copy never reads an unbuilt list. Tests that need changed corners copy it again, as it is
// const.
const PointFVector Box = scenetest::box();

void expectPoint(const PointF& actual, const PointF& expected, float tol = 1e-4f)
{
    scenetest::expectPoint(actual, expected, tol);
}

// Walks the object through its own count and indexed getter, so a comparison with the result
// checks both together: padding entries or a wrong count show up as a wrong length.
PointFVector vertices(const SceneObjectImpl& object)
{
    PointFVector out;
    for (int i = 0; i < object.getVertexCount(); ++i) {
        out.push_back(object.getVertex(i));
    }
    return out;
}

// Same walk as vertices(), over the separate middle-point index range, which may be empty even
// when there are vertices.
PointFVector middles(const SceneObjectImpl& object)
{
    PointFVector out;
    for (int i = 0; i < object.getMiddlePointCount(); ++i) {
        out.push_back(object.getMiddlePoint(i));
    }
    return out;
}

// Names the kind of each visited object.
class KindRecorder : public SceneObjectVisitor {
public:
    // Each visit appends one letter, so the string holds the order and number of visits as well as
    // the kinds. Nothing clears it, so every walk needs a fresh recorder.
    void visit(SceneObjectShape&) override { kinds += "S"; }
    void visit(SceneObjectPolyline&) override { kinds += "L"; }
    void visit(SceneObjectPolygon&) override { kinds += "G"; }
    void visit(SceneObjectConnector&) override { kinds += "C"; }
    std::string kinds;
};

// Sources are changed after they have been added, which tells copied data (styles, connectors)
// from shared data (shape geometry).
TEST(SceneTest, ObjectsIdsStylesAndContent)
{
    Scene scene;
    EXPECT_EQ(scene.getChildCount(), 0u);

    SceneStrokeStyle style;
    style.setWidth(-7);
    style.setColor(0x7f123456);
    style.setPen(3);
    ShapeInfo rect(ShapeType::Rect, Box);
    scene.addShapeObject(rect, &style);
    scene.addPolylineObject({PointF(0, 0), PointF(2, 2)});
    ConnectorInfo connector(PointF(0, 0), PointF(9, 0));
    scene.addConnectorObject(connector);
    scene.addPolygonObject({PointF(0, 0), PointF(4, 0), PointF(0, 3)}, &style);
    // Objects 0 and 3 were given a pointer to this style. Changing it now must not reach object 0,
    // whose colour is checked below.
    style.setColor(1);
    connector.setEndPoint(PointF(1, 1));

    ASSERT_EQ(scene.getChildCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Ids start at 1 and follow insertion order, so the object at index 0 has id 1 and the one
        // at index 3 has id 4.
        EXPECT_EQ(scene.getChildImpl(i)->getId(), static_cast<int>(i) + 1);
    }
    SceneStrokeStyle& kept = scene.getChildAtIndex(0)->getStrokeStyle();
    EXPECT_EQ(kept.getWidth(), -7);
    EXPECT_EQ(kept.getColor(), 0x7f123456);
    EXPECT_EQ(kept.getPen(), 3);
    const SceneStrokeStyle& unstyled = scene.getChildAtIndex(1)->getStrokeStyle();
    // The OR of the three values is zero only if each of them is zero, so one check covers the
    // whole default style of an object added without one.
    EXPECT_EQ(unstyled.getWidth() | unstyled.getColor() | unstyled.getPen(), 0);

    // The shape shares its geometry with the ShapeInfo it was made from; the connector is a copy.
    PointFVector moved = Box;
    // Only the local copy changes here; Box stays intact for the other tests. The new corner
    // reaches the scene through the setter on rect, not through the scene itself.
    moved[0] = PointF(-5, -5);
    rect.setRecognizedPoints(moved);
    EXPECT_EQ(toShapeImpl(*scene.getChildImpl(0))->getShapeInfo().getRecognizedPointsByRef()[0].x, -5.0f);
    EXPECT_EQ(toConnectorImpl(*scene.getChildImpl(2))->getConnectorInfo().getEndPoint().x, 9.0f);

    KindRecorder recorder;
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        scene.getChildAtIndex(i)->accept(recorder);
    }
    EXPECT_EQ(recorder.kinds, "SLCG");

    // With four children, index 4 is the first invalid one. Both accessors throw for it instead of
    // returning an empty pointer.
    EXPECT_THROW(scene.getChildAtIndex(4), std::out_of_range);
    EXPECT_THROW(scene.getChildImpl(4), std::out_of_range);
}

// Every copy is followed by a change to one side and a check of the other, for construction,
// assignment and storage in a stroke.
TEST(SceneTest, StyleAndStrokeCopiesAreIndependent)
{
    SceneStrokeStyle a;
    a.setWidth(5);
    SceneStrokeStyle b(a);
    b.setWidth(6);
    EXPECT_EQ(a.getWidth(), 5);
    a = b;
    // The pen is set after the assignment, so a must still report 0, while the width 6 that was
    // assigned before has arrived.
    b.setPen(2);
    EXPECT_EQ(a.getWidth(), 6);
    EXPECT_EQ(a.getPen(), 0);
    // Self-assignment must keep the values; an operator that cleared its target before copying
    // would lose the 6.
    a = a;
    EXPECT_EQ(a.getWidth(), 6);

    SceneStroke stroke({PointF(1, 1)}, a);
    a.setWidth(1);
    EXPECT_EQ(stroke.style.getWidth(), 6);
    EXPECT_EQ(SceneStroke().style.getWidth(), 0);
}

// Four objects of different kinds are seen through the same base type. A matching downcast gives
// the address of that very object, and a mismatch gives null, so callers can use the result as a
// kind test.
TEST(SceneTest, DowncastsGiveTheObjectOfItsKindOnly)
{
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, Box));
    scene.addPolylineObject(Box);
    scene.addPolygonObject(Box);
    scene.addConnectorObject(ConnectorInfo());
    SceneObjectImpl& shape = *scene.getChildImpl(0);
    SceneObjectImpl& polyline = *scene.getChildImpl(1);
    SceneObjectImpl& polygon = *scene.getChildImpl(2);
    SceneObjectImpl& connector = *scene.getChildImpl(3);
    EXPECT_EQ(toShapeImpl(shape), &shape);
    EXPECT_EQ(toPolylineImpl(shape), nullptr);
    EXPECT_EQ(toConnectorImpl(shape), nullptr);
    EXPECT_EQ(toPolylineImpl(polyline), &polyline);
    EXPECT_EQ(toShapeImpl(polygon), nullptr);
    // A polygon is not accepted as a polyline, although both were built from the same list of
    // corners.
    EXPECT_EQ(toPolylineImpl(polygon), nullptr);
    EXPECT_EQ(toConnectorImpl(connector), &connector);
}

TEST(SceneTest, PolylinePolygonAndConnectorPoints)
{
    const PointF a(0, 0), b(10, 0), c(10, 20), e(30, 20);
    struct Row {
        const char* name;
        // A factory rather than a finished object, so that each object is built inside the loop,
        // under the trace that names its row.
        std::function<boost::shared_ptr<SceneObjectImpl>()> make;
        PointFVector vertices;
        PointFVector middles;
    };
    // A polygon also has a middle on its closing edge: c (10, 20) back to a (0, 0) gives (5, 10).
    // A polyline has none there, so two points give a single middle. The bent connector puts its
    // inner points between its ends, giving four vertices and three middles. The curved one still
    // reports four vertices, with the end point repeated in the last three.
    const Row rows[] = {
        {"polyline of two", [&]() -> boost::shared_ptr<SceneObjectImpl> { return boost::make_shared<SceneObjectPolylineImpl>(1, PointFVector{a, b}); }, {a, b}, {PointF(5, 0)}},
        {"polyline of none", []() -> boost::shared_ptr<SceneObjectImpl> { return boost::make_shared<SceneObjectPolylineImpl>(1, PointFVector{}); }, {}, {}},
        {"polygon of three", [&]() -> boost::shared_ptr<SceneObjectImpl> { return boost::make_shared<SceneObjectPolygonImpl>(1, PointFVector{a, b, c}); },
         {a, b, c}, {PointF(5, 0), PointF(10, 10), PointF(5, 10)}},
        {"straight connector", [&]() -> boost::shared_ptr<SceneObjectImpl> { return boost::make_shared<SceneObjectConnectorImpl>(1, ConnectorInfo(a, e)); },
         {a, e}, {PointF(15, 10)}},
        {"bent connector", [&]() -> boost::shared_ptr<SceneObjectImpl> { return boost::make_shared<SceneObjectConnectorImpl>(1, ConnectorInfo(2, a, e, 0, 0, {b, c})); },
         {a, b, c, e}, {PointF(5, 0), PointF(10, 10), PointF(20, 20)}},
        // A curve's control points are not corners.
        {"curved connector", [&]() -> boost::shared_ptr<SceneObjectImpl> { return boost::make_shared<SceneObjectConnectorImpl>(1, ConnectorInfo(3, a, e, 0, 0, {b, c})); },
         {a, e, e, e}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const boost::shared_ptr<SceneObjectImpl> object = row.make();
        testhelpers::expectPointsNear(vertices(*object), row.vertices, 0.0f);
        testhelpers::expectPointsNear(middles(*object), row.middles, 0.0f);
        // One past the last vertex and index -1 both give the infinite point rather than an
        // exception, unlike child access. For the empty polyline this makes even vertex 0
        // infinite.
        EXPECT_TRUE(PointF::compare(object->getVertex(object->getVertexCount()), PointF::infinitePoint()));
        EXPECT_TRUE(PointF::compare(object->getMiddlePoint(-1), PointF::infinitePoint()));
    }
}

TEST(SceneTest, ShapeVertexAndMiddlePoints)
{
    const SceneObjectShapeImpl circle(1, ShapeInfo(ShapeType::Circle, Box));
    ASSERT_EQ(circle.getVertexCount(), 4);
    ASSERT_EQ(circle.getMiddlePointCount(), 4);
    // A circle's vertices lie on the curve, not on the corners of its box: the first is the middle
    // of the top edge.
    expectPoint(circle.getVertex(0), PointF(50, 0));
    // 45 degrees towards corner P1 on the circle of radius 50 about (50, 50).
    expectPoint(circle.getMiddlePoint(1), PointF(85.355339f, 14.644662f));

    // Edges P0P1 and P2P3 are parallel, so inner vertex 0 (their crossing) does not exist.
    const PointFVector star = {PointF(0, 0), PointF(10, 0), PointF(10, 5), PointF(0, 5), PointF(5, 10)};
    const SceneObjectShapeImpl pentagram(1, ShapeInfo(ShapeType::Pentagram, star));
    // The missing crossing keeps its slot as an infinite point, so the count stays ten and the
    // later indexes do not shift. Callers have to test a vertex before using it.
    ASSERT_EQ(pentagram.getVertexCount(), 10);
    EXPECT_EQ(pentagram.getMiddlePointCount(), 15);
    EXPECT_TRUE(PointF::compare(pentagram.getVertex(0), PointF::infinitePoint()));
    expectPoint(pentagram.getVertex(1), star[1]);
    expectPoint(pentagram.getMiddlePoint(10), PointF(5, 0));

    const PointFVector cylinderPoints = {PointF(0, 10), PointF(0, 90), PointF(40, 90), PointF(40, 10), PointF(20, 95)};
    const SceneObjectShapeImpl cylinder(1, ShapeInfo(ShapeType::Cylinder, cylinderPoints));
    // Five stored points yield eight vertices, of which the last repeats P0, and all ten middle
    // points are P0 too. The counts therefore do not tell how many distinct points there are.
    EXPECT_EQ(cylinder.getVertexCount(), 8);
    expectPoint(cylinder.getVertex(4), cylinderPoints[4]);
    expectPoint(cylinder.getVertex(7), cylinderPoints[0]);
    testhelpers::expectPointsNear(middles(cylinder), PointFVector(10, cylinderPoints[0]), 0.0f);

    // Chord: the arc's middle about P3 at the arc's radius.
    const PointFVector chordPoints = {PointF(-10, 0), PointF(0, -10), PointF(10, 0), PointF(0, 0)};
    // The radius is 10, and the direction halfway between P0 and P1 makes 45 degrees with both
    // axes, so each coordinate is -10 / sqrt(2) = -7.0710678.
    const SceneObjectShapeImpl chord(1, ShapeInfo(ShapeType::Chord, chordPoints));
    expectPoint(chord.getMiddlePoint(0), PointF(-7.0710678f, -7.0710678f));
    expectPoint(chord.getMiddlePoint(2), PointF(0, 0));

    // Cube: the hidden corners are completed from the depth edge P1 -> P4.
    const PointFVector cubePoints = {PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 10), PointF(14, -4)};
    const SceneObjectShapeImpl cube(1, ShapeInfo(ShapeType::Cube, cubePoints));
    ASSERT_EQ(cube.getVertexCount(), 7);
    // The depth edge is (14, -4) - (10, 0) = (4, -4); added to P0 it gives this corner.
    expectPoint(cube.getVertex(5), PointF(4, -4));
    expectPoint(cube.getVertex(6), PointF(14, -14));
    expectPoint(cube.getMiddlePoint(4), PointF(12, -2));
}

TEST(SceneTest, WaveAndDocumentCrests)
{
    // Two horizontal S-curves; the first has its stationary points of y at t = 1/2 -+ sqrt(3)/6.
    const PointFVector wave = {PointF(0, 0),   PointF(30, 30),  PointF(60, -30), PointF(90, 0),
                               PointF(90, 40), PointF(60, 10),  PointF(30, 70),  PointF(0, 40)};
    const SceneObjectShapeImpl shape(1, ShapeInfo(ShapeType::Wave, wave));
    ASSERT_EQ(shape.getMiddlePointCount(), 8);
    // Here y(t) = 90t(1 - t)(1 - 2t), whose derivative is zero where 6t^2 - 6t + 1 = 0, that is at
    // about 0.211 and 0.789.
    const double t0 = 0.5 - std::sqrt(3.0) / 6.0;
    const double t1 = 0.5 + std::sqrt(3.0) / 6.0;
    // The cubic Bezier written out for the first curve only. The terms that are zero are left out:
    // P0 is the origin and P3 has y = 0.
    const auto bez = [&](double t) {
        const double s = 1 - t;
        return PointF(static_cast<float>(3 * t * s * s * 30 + 3 * t * t * s * 60 + t * t * t * 90),
                      static_cast<float>(3 * t * s * s * 30 + 3 * t * t * s * -30));
    };
    // The later crest comes first: index 4 is at t1, about (70.98, -8.66), and index 5 at t0,
    // about (19.02, 8.66).
    expectPoint(shape.getMiddlePoint(4), bez(t1), 1e-3f);
    expectPoint(shape.getMiddlePoint(5), bez(t0), 1e-3f);
    expectPoint(shape.getMiddlePoint(0), PointF(0, 20));

    // A document whose wavy edge dips once: its crest at t = 1/2, and the vertical through the middle
    // of the top edge meets it there too.
    const PointFVector document = {PointF(0, 100), PointF(30, 120), PointF(70, 120), PointF(100, 100),
                                   PointF(100, 0), PointF(0, 0)};
    // At t = 1/2 the weights are 1, 3, 3, 1 over 8: x = (0 + 90 + 210 + 100) / 8 = 50 and y = (100
    // + 360 + 360 + 100) / 8 = 115.
    const SceneObjectShapeImpl doc(1, ShapeInfo(ShapeType::FlowchartDocument, document));
    ASSERT_EQ(doc.getMiddlePointCount(), 5);
    expectPoint(doc.getMiddlePoint(3), PointF(50, 115));
    expectPoint(doc.getMiddlePoint(4), PointF(50, 115));
}

// Counts outline builds of a polyline object.
class CountingPolyline : public SceneObjectPolylineImpl {
public:
    using SceneObjectPolylineImpl::SceneObjectPolylineImpl;
    // Counts and then runs the real build, so the segments stay those of an ordinary polyline. The
    // count works because getLinkSegments() reaches this override.
    void updateLinkPoints() override
    {
        ++builds;
        SceneObjectPolylineImpl::updateLinkPoints();
    }
    int builds = 0;
};

TEST(SceneTest, OutlineIsCachedUntilInvalidated)
{
    CountingPolyline polyline(1, Box);
    EXPECT_EQ(polyline.getLinkSegments().size(), 3u);
    EXPECT_EQ(polyline.getLinkSegments().size(), 3u);
    EXPECT_EQ(polyline.builds, 1);
    // getPoints() hands out the live list and does not notice changes to it. Whoever edits the
    // points has to call invalidateLinkSegments(), or the three old segments stay instead of the
    // two that three points give.
    polyline.getPoints().pop_back();
    EXPECT_EQ(polyline.getLinkSegments().size(), 3u);  // stale until invalidated
    polyline.invalidateLinkSegments();
    EXPECT_EQ(polyline.getLinkSegments().size(), 2u);
    EXPECT_EQ(polyline.builds, 2);

    // An empty outline is not a cached one.
    CountingPolyline single(2, {PointF(1, 1)});
    // One point makes no segment, and an empty result is taken as not built yet, so each of the
    // two calls builds again.
    single.getLinkSegments();
    single.getLinkSegments();
    EXPECT_EQ(single.builds, 2);

    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Circle, Box));
    SceneObjectShapeImpl* circle = toShapeImpl(*scene.getChildImpl(0));
    // This call fills the cache before the fit. The new start point below can then appear only if
    // fitToRect() drops the old outline itself.
    ASSERT_EQ(circle->getLinkSegments().size(), 1u);
    circle->fitToRect(RectF(0, 0, 10, 10));
    expectPoint(circle->getLinkSegments()[0].arc.getStartPoint(), PointF(5, 0));
}

TEST(SceneTest, ParentAndChildLinksAreWeak)
{
    Scene scene;
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, Box));
    const boost::shared_ptr<SceneObjectImpl> parent = scene.getChildImpl(0);
    // Being held by a scene does not give an object a parent; that link is set separately.
    EXPECT_FALSE(parent->getParent());
    {
        // The local pointer is the child's only owner. At the end of this block the child is
        // destroyed, even though the parent still lists it.
        const boost::shared_ptr<SceneObjectImpl> child = boost::make_shared<SceneObjectPolylineImpl>(9, Box);
        child->setParent(parent);
        parent->addChild(child);
        EXPECT_EQ(child->getParent(), parent);
        EXPECT_EQ(parent->getChildAtIndex(0), child);
    }
    // The dead child's entry is not removed: the count stays 1 and the pointer comes back empty.
    // Code that walks children must check each pointer, since only an index past the count throws.
    ASSERT_EQ(parent->getChildCount(), 1u);
    EXPECT_FALSE(parent->getChildAtIndex(0));
    EXPECT_THROW(parent->getChildAtIndex(1), std::out_of_range);
}

TEST(SceneTest, FittingShapesToRectangles)
{
    // The pointer's base goes back onto the body's edge P0 -> P3; its tip stays where it was.
    const PointFVector callout = {PointF(0, 0),  PointF(60, 0), PointF(60, 30), PointF(0, 30),
                                  PointF(0, 20), PointF(-40, 50), PointF(0, 10)};
    ShapeInfo shape(ShapeType::RectCallout, callout);
    // Only the four body corners count for the bounds; with the tip at (-40, 50) they would reach
    // further left and down.
    testhelpers::expectRectNear(getShapeAlignBounds(shape), RectF(0, 0, 60, 30), 0.0f);
    // Widths are halved and heights tripled, so the base points at y = 20 and y = 10 go to 100 +
    // 60 = 160 and 100 + 30 = 130, on the new left edge x = 100.
    fitShapeToRect(shape, RectF(100, 100, 130, 190));
    testhelpers::expectPointsNear(shape.getRecognizedPointsByRef(),
                                  {PointF(100, 100), PointF(130, 100), PointF(130, 190), PointF(100, 190),
                                   PointF(100, 160), PointF(-40, 50), PointF(100, 130)},
                                  1e-4f);

    // Other types stretch every point.
    ShapeInfo triangle(ShapeType::Triangle, PointFVector{PointF(0, 0), PointF(10, 0), PointF(5, 20)});
    // The bounds are 10 by 20, so x doubles and y halves: the apex (5, 20) goes to (10, 10).
    fitShapeToRect(triangle, RectF(0, 0, 20, 10));
    testhelpers::expectPointsNear(triangle.getRecognizedPointsByRef(), {PointF(0, 0), PointF(20, 0), PointF(10, 10)},
                                  1e-5f);

    // A flat source rectangle moves its points along that axis instead of dividing by zero.
    const RectF flat(0, 5, 10, 5);
    // Along x, 5 is halfway through 0..10 and goes to 30, halfway through 20..40. The source has
    // no height, so y is only shifted from 5 to 30. The next check does the same on both axes.
    expectPoint(mapPointBetweenRects(flat, RectF(20, 30, 40, 50), PointF(5, 5)), PointF(30, 30));
    expectPoint(mapPointBetweenRects(RectF(2, 0, 2, 0), RectF(20, 30, 40, 50), PointF(2, 0)), PointF(20, 30));
    // A horizontal line has bounds of zero height, which takes the flat case through
    // fitShapeToRect() as well. Only finite coordinates are required here, not exact positions.
    ShapeInfo line(ShapeType::Line, PointFVector{PointF(0, 5), PointF(10, 5)});
    fitShapeToRect(line, RectF(0, 0, 20, 8));
    for (const PointF& p : line.getRecognizedPointsByRef()) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
