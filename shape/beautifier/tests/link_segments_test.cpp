// Outlines of scene objects: shape recipes, polylines, polygons, connectors with their arrowheads, and
// shapes whose point lists are too short for their type.
#include <cmath>

#include <gtest/gtest.h>

#include "link_segments.h"
#include "shape_fitting.h"
#include "shape_link_points.h"
#include "shape/geometry/shape_type.h"
#include "scene_test_helpers.h"

namespace NRR {
namespace RecognitionAlgorithms {
namespace {

using Recognition::ConnectorInfo;
using Recognition::ShapeInfo;
using Recognition::ShapeType;

const PointFVector Box = scenetest::box();

void expectPoint(const PointF& actual, const PointF& expected, float tol = 1e-3f)
{
    scenetest::expectPoint(actual, expected, tol);
}

void expectLine(const CurveSegment& s, const PointF& from, const PointF& to)
{
    ASSERT_TRUE(s.isLine());
    expectPoint(s.line.p1, from);
    expectPoint(s.line.p2, to);
}

TEST(LinkSegmentsTest, ShapeRecipes)
{
    const CurveSegmentVector rect = buildShapeLinkSegments(ShapeInfo(ShapeType::Rect, Box));
    ASSERT_EQ(rect.size(), 4u);
    expectLine(rect[3], Box[3], Box[0]);

    const CurveSegmentVector line = buildShapeLinkSegments(ShapeInfo(ShapeType::Line, PointFVector{PointF(0, 0), PointF(5, 5)}));
    ASSERT_EQ(line.size(), 1u);
    expectLine(line[0], PointF(0, 0), PointF(5, 5));

    // A full turn of the inscribed circle, starting halfway along the first side.
    const CurveSegmentVector circle = buildShapeLinkSegments(ShapeInfo(ShapeType::Circle, Box));
    ASSERT_EQ(circle.size(), 1u);
    ASSERT_TRUE(circle[0].isArc());
    expectPoint(circle[0].arc.getStartPoint(), PointF(50, 0));
    EXPECT_NEAR(std::fabs(circle[0].arc.getSweepAngle()), 2 * M_PI, 1e-5);
    expectPoint(circle[0].arc.getEllipse().center(), PointF(50, 50));

    const PointFVector curve = {PointF(0, 0), PointF(10, 20), PointF(30, 20), PointF(40, 0)};
    const CurveSegmentVector bezier = buildShapeLinkSegments(ShapeInfo(ShapeType::Cubic_Bezier_curve, curve));
    ASSERT_EQ(bezier.size(), 1u);
    EXPECT_TRUE(bezier[0].isBezier());

    // Two triangles, each closed on itself.
    const PointFVector star = {PointF(0, 0),  PointF(10, 0), PointF(5, 9),
                               PointF(0, 6), PointF(10, 6), PointF(5, -3)};
    const CurveSegmentVector hexagram = buildShapeLinkSegments(ShapeInfo(ShapeType::Hexagram, star));
    ASSERT_EQ(hexagram.size(), 6u);
    expectLine(hexagram[2], star[2], star[0]);
    expectLine(hexagram[5], star[5], star[3]);

    // Body, pointer base to tip and back.
    const PointFVector callout = {PointF(0, 0),  PointF(100, 0), PointF(100, 60), PointF(0, 60),
                                  PointF(40, 60), PointF(30, 90), PointF(20, 60)};
    const CurveSegmentVector rectCallout = buildShapeLinkSegments(ShapeInfo(ShapeType::RectCallout, callout));
    EXPECT_EQ(rectCallout.size(), 7u);

    for (ShapeType type : {ShapeType::Arrow, ShapeType::DoubleArrow, ShapeType::Table, ShapeType::Polygon}) {
        SCOPED_TRACE(Recognition::shapeTypeId(type));
        EXPECT_TRUE(buildShapeLinkSegments(ShapeInfo(type, Box)).empty());
    }
}

TEST(LinkSegmentsTest, PolylinesAndPolygons)
{
    EXPECT_TRUE(buildPolylineLinkSegments({PointF(1, 1)}).empty());
    EXPECT_TRUE(buildPolylineLinkSegments({}).empty());
    EXPECT_EQ(buildPolylineLinkSegments(Box).size(), 3u);
    // A polygon needs a last point to close on, and a second point to have any outline.
    EXPECT_TRUE(buildPolygonLinkSegments({}).empty());
    EXPECT_TRUE(buildPolygonLinkSegments({PointF(1, 1)}).empty());
    const CurveSegmentVector polygon = buildPolygonLinkSegments({PointF(0, 0), PointF(4, 0), PointF(0, 3)});
    ASSERT_EQ(polygon.size(), 3u);
    expectLine(polygon[2], PointF(0, 3), PointF(0, 0));
}

TEST(LinkSegmentsTest, Connectors)
{
    const PointF b(0, 0);
    const PointF f(100, 0);
    struct Row {
        const char* name;
        ConnectorInfo connector;
        std::size_t count;
    };
    const Row rows[] = {
        {"straight, plain ends", ConnectorInfo(b, f), 1},
        {"open head at the end", ConnectorInfo(b, f, 0, 1), 3},
        {"closed head at the begin, open at the end", ConnectorInfo(b, f, 2, 1), 6},
        {"unknown head types draw nothing", ConnectorInfo(b, f, 3, -1), 1},
        // The head at the begin points away from the first bend point, which it coincides with.
        {"tip on its neighbour", ConnectorInfo(2, b, f, 1, 0, {b, PointF(50, 50)}), 3},
        {"bent", ConnectorInfo(2, b, f, 0, 0, {PointF(50, 50), PointF(70, 50)}), 3},
        {"curved", ConnectorInfo(3, b, f, 0, 0, {PointF(30, 40), PointF(70, 40)}), 1},
        {"curved with an open head", ConnectorInfo(3, b, f, 1, 0, {PointF(30, 40), PointF(70, 40)}), 3},
        // Without its control points a curved connector is drawn straight.
        {"curved without bend points", ConnectorInfo(3, b, f, 0, 0, {}), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(buildConnectorLinkSegments(row.connector).size(), row.count);
    }

    const CurveSegmentVector open = buildConnectorLinkSegments(ConnectorInfo(b, f, 0, 1));
    expectLine(open[0], b, f);
    expectLine(open[1], PointF(75, 12.5f), f);
    expectLine(open[2], f, PointF(75, -12.5f));

    // Closed head: K1 -> K2 across the line, K2 -> tip, tip -> K1.
    const CurveSegmentVector closed = buildConnectorLinkSegments(ConnectorInfo(b, f, 2, 0));
    ASSERT_EQ(closed.size(), 4u);
    expectLine(closed[1], PointF(25, -12.5f), PointF(25, 12.5f));
    expectLine(closed[2], PointF(25, 12.5f), b);
    expectLine(closed[3], b, PointF(25, -12.5f));

    const CurveSegmentVector curved = buildConnectorLinkSegments(ConnectorInfo(3, b, f, 0, 0, {PointF(30, 40), PointF(70, 40)}));
    ASSERT_TRUE(curved[0].isBezier());
    expectPoint(curved[0].bezier.getP1(), PointF(30, 40));
    EXPECT_TRUE(buildConnectorLinkSegments(ConnectorInfo(3, b, f, 0, 0, {}))[0].isLine());
}

// Shapes reach a scene from Java with any type and any points. Whatever the list, nothing may read past
// it (the sanitizer build checks the reads), every segment offered is of one kind, and a list shorter
// than the type's layout offers nothing. A list of the full layout is offered in full.
TEST(LinkSegmentsTest, EveryTypeWithShortPointLists)
{
    PointFVector ring;
    for (int k = 0; k < 12; ++k) {
        ring.emplace_back(static_cast<float>(50 + 40 * std::cos(0.5 * k)), static_cast<float>(50 + 30 * std::sin(0.5 * k)));
    }
    const RectF target(10, 20, 110, 70);
    for (ShapeType type : Recognition::allShapeTypes()) {
        for (std::size_t n = 0; n <= ring.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "type " << Recognition::shapeTypeId(type) << ", " << n << " points");
            ShapeInfo shape(type, PointFVector(ring.begin(), ring.begin() + n));
            for (const CurveSegment& s : buildShapeLinkSegments(shape)) {
                EXPECT_EQ(int(s.isArc()) + int(s.isLine()) + int(s.isBezier()), 1);
            }
            const int vertices = Beautifier::shapeVertexCount(shape);
            for (int i = 0; i < vertices; ++i) {
                Beautifier::shapeVertex(shape, i);
            }
            const int middles = Beautifier::shapeMiddlePointCount(shape);
            for (int i = 0; i < middles; ++i) {
                Beautifier::shapeMiddlePoint(shape, i);
            }
            EXPECT_TRUE(PointF::compare(Beautifier::shapeVertex(shape, -1), PointF::infinitePoint()));
            if (vertices > 0) {
                EXPECT_TRUE(PointF::compare(Beautifier::shapeVertex(shape, vertices), PointF::infinitePoint()));
            }
            Beautifier::fitShapeToRect(shape, target);
            EXPECT_EQ(shape.getRecognizedPointsByRef().size(), shape.properties() ? n : 0u);
        }
    }

    // Each type's outline and its points need their own layouts: one point short of a layout gives
    // nothing, the layout itself gives everything.
    struct Row {
        ShapeType type;
        std::size_t segmentLayout;
        std::size_t segments;
        std::size_t pointLayout;
        int vertices;
        int middles;
    };
    const Row rows[] = {
        {ShapeType::Circle, 4, 1, 4, 4, 4},
        {ShapeType::Moon, 4, 2, 6, 4, 4},
        {ShapeType::Chord, 3, 2, 4, 3, 3},
        {ShapeType::FlowchartPredefinedProcess, 8, 6, 6, 4, 6},
        {ShapeType::Wave, 8, 4, 8, 4, 8},
        {ShapeType::FlowchartDocument, 6, 4, 6, 4, 5},
        {ShapeType::OvalCallout, 7, 3, 1, 0, 0},
        {ShapeType::Cube, 5, 9, 5, 7, 9},
        {ShapeType::Donut, 8, 2, 8, 8, 8},
    };
    const auto shapeOf = [&ring](ShapeType type, std::size_t n) {
        return ShapeInfo(type, PointFVector(ring.begin(), ring.begin() + n));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Recognition::shapeTypeId(row.type));
        EXPECT_TRUE(buildShapeLinkSegments(shapeOf(row.type, row.segmentLayout - 1)).empty());
        EXPECT_EQ(buildShapeLinkSegments(shapeOf(row.type, row.segmentLayout)).size(), row.segments);
        const ShapeInfo shortShape = shapeOf(row.type, row.pointLayout - 1);
        EXPECT_EQ(Beautifier::shapeVertexCount(shortShape), 0);
        EXPECT_EQ(Beautifier::shapeMiddlePointCount(shortShape), 0);
        const ShapeInfo shape = shapeOf(row.type, row.pointLayout);
        EXPECT_EQ(Beautifier::shapeVertexCount(shape), row.vertices);
        EXPECT_EQ(Beautifier::shapeMiddlePointCount(shape), row.middles);
    }
    // Types without geometry keep no points at all.
    for (ShapeType type : {ShapeType::Sphere, ShapeType::Cone}) {
        const ShapeInfo shape(type, ring);
        EXPECT_EQ(Beautifier::shapeVertexCount(shape), 0);
        EXPECT_EQ(Beautifier::shapeMiddlePointCount(shape), 0);
    }
}

}  // namespace
}  // namespace RecognitionAlgorithms
}  // namespace NRR
