// The beautifier driver: the flags select stages and nothing else, linking alone is the linking stage,
// linking around aligning keeps connectors on the shapes that moved, circles, squares and triangles keep
// their proportions on a page, the settings are the driver's own copy, and the single-stage entries on an
// empty scene.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "shape/beautifier/scene_beautifier.h"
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

// Every object's geometry as one point list (a connector: begin, bend points, end), read through the
// interface callers outside the library use.
class GeometryReader : public SceneObjectVisitor {
public:
    void visit(SceneObjectShape& object) override { points = object.getShapeInfo().getRecognizedPoints(); }
    void visit(SceneObjectPolyline& object) override { points = object.getPoints(); }
    void visit(SceneObjectPolygon& object) override { points = object.getPoints(); }
    void visit(SceneObjectConnector& object) override
    {
        const ConnectorInfo& c = object.getConnectorInfo();
        points = c.getBendPoints();
        points.insert(points.begin(), c.getBeginPoint());
        points.push_back(c.getEndPoint());
    }
    PointFVector points;
};

struct Snapshot {
    std::vector<PointFVector> geometry;
    std::vector<int> parentIds;  // 0 for none

    bool operator==(const Snapshot& other) const
    {
        if (geometry.size() != other.geometry.size() || parentIds != other.parentIds) {
            return false;
        }
        for (std::size_t i = 0; i < geometry.size(); ++i) {
            if (geometry[i].size() != other.geometry[i].size()) {
                return false;
            }
            for (std::size_t k = 0; k < geometry[i].size(); ++k) {
                if (geometry[i][k].x != other.geometry[i][k].x || geometry[i][k].y != other.geometry[i][k].y) {
                    return false;
                }
            }
        }
        return true;
    }
};

Snapshot snapshot(Scene& scene)
{
    Snapshot s;
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        GeometryReader reader;
        scene.getChildAtIndex(i)->accept(reader);
        s.geometry.push_back(reader.points);
        const boost::shared_ptr<SceneObjectImpl> parent = scene.getChildImpl(i)->getParent();
        s.parentIds.push_back(parent ? parent->getId() : 0);
    }
    return s;
}

// A scene that every stage changes: a box whose inner lines are off (standardizing), a rectangle turned
// by 5 degrees and a polygon with a nearly level edge (axis adjusting), a circle roughly inside a square
// (circumscribing), two rectangles whose left sides are 10 apart (aligning), and a connector whose
// begin stops 90 short of a corner (linking).
void fillBusyScene(Scene& scene)
{
    scene.addShapeObject(ShapeInfo(ShapeType::FlowchartPredefinedProcess,
                                   {{600, 0}, {600, 50}, {700, 50}, {700, 0}, {620, 48}, {609, 3}, {680, 51}, {691, -2}}));
    PointFVector turned = corners(900, 0, 1000, 60);
    rotatePoints(turned, PointF(950, 30), 5 * M_PI / 180);
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, turned));
    scene.addPolygonObject({{1200, 0}, {1300, 4}, {1260, 90}});
    scene.addShapeObject(ShapeInfo(ShapeType::Square, corners(0, 400, 100, 500)));
    scene.addShapeObject(ShapeInfo(ShapeType::Circle, corners(7, 402, 103, 498)));
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(0, 0, 100, 50)));
    scene.addShapeObject(ShapeInfo(ShapeType::Rect, corners(10, 200, 250, 300)));
    scene.addConnectorObject(ConnectorInfo(PointF(-90, 0), PointF(-300, 0)));
}

const ConnectorInfo& lastConnector(Scene& scene)
{
    return toConnectorImpl(*scene.getChildImpl(scene.getChildCount() - 1))->getConnectorInfo();
}

TEST(SceneBeautifierTest, FlagsWithoutStagesChangeNothing)
{
    Scene reference;
    fillBusyScene(reference);
    const Snapshot drawn = snapshot(reference);
    const SceneBeautifier beautifier;
    for (unsigned flags : {0u, 32u, 64u, 128u, 32u | 64u | 128u}) {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        Scene scene;
        fillBusyScene(scene);
        EXPECT_TRUE(beautifier.process(scene, flags));
        EXPECT_TRUE(snapshot(scene) == drawn);
    }
    // Each named stage does change this scene.
    for (unsigned flag : {1u, 2u, 4u, 8u, 16u}) {
        SCOPED_TRACE(testing::Message() << "flag " << flag);
        Scene scene;
        fillBusyScene(scene);
        EXPECT_TRUE(beautifier.process(scene, flag | 32u));
        EXPECT_FALSE(snapshot(scene) == drawn);
    }
}

TEST(SceneBeautifierTest, LinkingAloneIsTheLinkingStage)
{
    const SceneBeautifier beautifier;
    Scene byFlags;
    fillBusyScene(byFlags);
    Scene byEntry;
    fillBusyScene(byEntry);
    EXPECT_TRUE(beautifier.process(byFlags, SceneBeautifier::PROCESS_LINKING));
    EXPECT_TRUE(beautifier.processShapeLinking(byEntry));
    EXPECT_TRUE(snapshot(byFlags) == snapshot(byEntry));
    // The begin was snapped onto the corner it was drawn near.
    scenetest::expectPoint(lastConnector(byFlags).getBeginPoint(), PointF(0, 0), 0.0f);
}

TEST(SceneBeautifierTest, LinkingAroundAligningReattachesMovedEnds)
{
    const SceneBeautifier beautifier;
    // Aligning moves the rectangle's corner (0, 0); the begin, recorded on it before, follows it.
    Scene scene;
    fillBusyScene(scene);
    EXPECT_TRUE(beautifier.process(scene, SceneBeautifier::PROCESS_LINKING | SceneBeautifier::PROCESS_ADJUSTING));
    const PointF corner = toShapeImpl(*scene.getChildImpl(5))->getShapeInfo().getRecognizedPoints()[0];
    EXPECT_GT(PointF::distance(corner, PointF(0, 0)), 1.0f);
    scenetest::expectPoint(lastConnector(scene).getBeginPoint(), corner, 0.0f);
    scenetest::expectPoint(lastConnector(scene).getEndPoint(), PointF(-300, 0), 0.0f);

    // Aligning alone leaves the connector where it was drawn.
    Scene alone;
    fillBusyScene(alone);
    beautifier.process(alone, SceneBeautifier::PROCESS_ADJUSTING);
    scenetest::expectPoint(lastConnector(alone).getBeginPoint(), PointF(-90, 0), 0.0f);
}

// A page of three groups, far enough apart that only their own coordinates cluster:
// - a column of ellipses and a rectangle, 140 to 180 wide, with a circle above and below the rectangle,
//   5 off the column's centre line either way;
// - a row of two rectangles, 100 and 120 high, with a 90 square between them;
// - an equilateral triangle, 240 wide, under an ellipse 300 wide.
// Every circle, square and triangle side lies within the snap distance of a neighbour's. Expected values
// by hand: the column's centres meet at x 300 (the circles move by 5) and its lefts 210, 220, 230 meet at
// 220, its rights at 380; the row's centres meet at y 950 and its tops 890, 900 at 895, its bottoms at
// 1005; the triangle and the ellipse share a centre and nothing else clusters.
struct PageRow {
    ShapeType type;
    RectF drawn;
    RectF expected;
};

const float TriangleHeight = 207.84610f;  // 240 * sqrt(3) / 2

const PageRow PageRows[] = {
    {ShapeType::Ellipse, RectF(220, 0, 380, 80), RectF(220, 0, 380, 80)},
    {ShapeType::Circle, RectF(255, 150, 355, 250), RectF(250, 150, 350, 250)},
    {ShapeType::Rect, RectF(230, 320, 370, 400), RectF(220, 320, 380, 400)},
    {ShapeType::Circle, RectF(247, 470, 343, 566), RectF(252, 470, 348, 566)},
    {ShapeType::Ellipse, RectF(210, 640, 390, 720), RectF(220, 640, 380, 720)},
    {ShapeType::Rect, RectF(600, 903, 800, 1003), RectF(600, 895, 800, 1005)},
    {ShapeType::Square, RectF(900, 905, 990, 995), RectF(900, 905, 990, 995)},
    {ShapeType::Rect, RectF(1100, 887, 1350, 1007), RectF(1100, 895, 1350, 1005)},
    {ShapeType::Ellipse, RectF(1600, 1200, 1900, 1300), RectF(1600, 1200, 1900, 1300)},
    {ShapeType::Triangle_Equilateral, RectF(1630, 1380, 1870, 1380 + TriangleHeight),
     RectF(1630, 1380, 1870, 1380 + TriangleHeight)},
};

bool keepsProportions(ShapeType type)
{
    return type == ShapeType::Circle || type == ShapeType::Square || type == ShapeType::Triangle_Equilateral;
}

float aspect(const RectF& r) { return (r.right() - r.left()) / (r.bottom() - r.top()); }

TEST(SceneBeautifierTest, CirclesSquaresAndTrianglesKeepTheirProportionsOnAPage)
{
    Scene scene;
    for (const PageRow& row : PageRows) {
        scene.addShapeObject(ShapeInfo(row.type, row.drawn));
    }
    EXPECT_TRUE(SceneBeautifier().process(scene));
    for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
        const PageRow& row = PageRows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " " << ShapeInfo::nameByType(row.type));
        const RectF bounds = toShapeImpl(*scene.getChildImpl(i))->getAlignBounds();
        testhelpers::expectRectNear(bounds, row.expected, 0.01f);
        if (keepsProportions(row.type)) {
            EXPECT_NEAR(aspect(bounds) / aspect(row.drawn), 1.0f, 0.01f);
        }
    }

    // The rectangles and ellipses come out the same without the others: those gave them no sides.
    Scene stretchable;
    std::vector<const PageRow*> kept;
    for (const PageRow& row : PageRows) {
        if (!keepsProportions(row.type)) {
            stretchable.addShapeObject(ShapeInfo(row.type, row.drawn));
            kept.push_back(&row);
        }
    }
    SceneBeautifier().process(stretchable);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "alone, " << ShapeInfo::nameByType(kept[i]->type) << " " << i);
        testhelpers::expectRectNear(toShapeImpl(*stretchable.getChildImpl(i))->getAlignBounds(), kept[i]->expected,
                                    0.01f);
    }
}

TEST(SceneBeautifierTest, SettingsAreTheBeautifiersOwnCopy)
{
    SceneBeautifierSettings settings;
    const SceneBeautifier beautifier(settings);
    // Settings under which neither aligning nor linking nor circumscribing would do anything.
    settings.alignSettings.snapDelta = 0;
    settings.linkerSettings.maxConnectionDistance_VertexPoint = 0;
    settings.linkerSettings.maxConnectionDistance_MiddlePoint = 0;
    settings.linkerSettings.maxConnectionDistance_LinePoint = 0;
    settings.circumscriberSettings.maxCentroidsDistance = 0;

    Scene withCopy;
    fillBusyScene(withCopy);
    beautifier.process(withCopy);
    Scene withDefaults;
    fillBusyScene(withDefaults);
    SceneBeautifier().process(withDefaults);
    Scene withChanged;
    fillBusyScene(withChanged);
    SceneBeautifier(settings).process(withChanged);

    EXPECT_TRUE(snapshot(withCopy) == snapshot(withDefaults));
    EXPECT_FALSE(snapshot(withCopy) == snapshot(withChanged));
}

TEST(SceneBeautifierTest, EmptySceneEntries)
{
    const SceneBeautifier beautifier;
    Scene scene;
    EXPECT_TRUE(beautifier.process(scene));
    EXPECT_TRUE(beautifier.processShapeStandardize(scene));
    EXPECT_TRUE(beautifier.processShapeLinking(scene));
    EXPECT_TRUE(beautifier.processShapeAdjustingToAxis(scene));
    EXPECT_FALSE(beautifier.processShapeCircumscribing(scene));
    EXPECT_FALSE(beautifier.processShapeAligning(scene));
    EXPECT_EQ(scene.getChildCount(), 0u);
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
