// Beautifier settings and axis adjusting: shapes turned onto the axes, polyline and polygon edges
// snapped level or plumb.
#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "scene_shape_adjuster.h"
#include "scene_test_helpers.h"

namespace NRR {
namespace Beautifier {
namespace {

using Recognition::ShapeInfo;
using Recognition::ShapeType;

// Checks the default settings by position: the struct is read as a flat array of floats, so
// reordering, inserting or retyping a field fails here even when each named default is still
// right.
TEST(BeautifierSettingsTest, DefaultsInTableOrder)
{
    // The raw copy below relies on this size: with padding or a field of another size, the array
    // slots would no longer line up with the fields.
    static_assert(sizeof(SceneBeautifierSettings) == 14 * sizeof(float), "fourteen floats, nothing else");
    const SceneBeautifierSettings settings;
    float values[14];
    static_assert(sizeof(values) == sizeof(settings), "");
    std::memcpy(values, &settings, sizeof(values));
    const float expected[14] = {100, 100, 70, 25, 50, 0.2617994f, 0.2617994f, 0.2617994f,
                                100, 0.22f, 0.3490658f, 175, 0.8f, 1.2f};
    for (int i = 0; i < 14; ++i) {
        // Compared exactly, so a changed default must also be changed in the table, at the same
        // position.
        EXPECT_EQ(values[i], expected[i]) << "field " << i;
    }
    // Ties a field name to a slot, which the values alone cannot do: this field has to start
    // thirteen floats in, making it the last one.
    EXPECT_EQ(&settings.circumscriberSettings.maxRadiusRatio, reinterpret_cast<const float*>(&settings) + 13);
}

// The square of side 100 about (50, 50), turned by the angle in degrees.
PointFVector turnedSquare(double degrees)
{
    PointFVector square = scenetest::box();
    // The angle arrives in degrees and is converted, since the rotation works in radians.
    rotatePoints(square, PointF(50, 50), degrees * M_PI / 180.0);
    return square;
}

TEST(AxisAdjustingTest, PointLists)
{
    // 15 degrees in radians; an edge further than this from an axis is not a candidate for
    // snapping.
    const float tolerance = 0.2617994f;
    struct Row {
        const char* name;
        PointFVector before;
        PointFVector after;
    };
    // A snapped edge takes the mean of its two ends: heights 0 and 4 both become 2. In the fourth
    // row the edge from the last point back to the first counts too, so 3 and 0 both become 1.5.
    const Row rows[] = {
        {"two points end level at their mean height", {PointF(0, 0), PointF(100, 4)}, {PointF(0, 2), PointF(100, 2)}},
        // Edge A-B (1.1 degrees) is closer to level than B-C (4.6 degrees), which is then frozen.
        {"of two consecutive level edges only the closer",
         {PointF(0, 0), PointF(100, 2), PointF(200, 10), PointF(200, 100), PointF(0, 100)},
         {PointF(0, 1), PointF(100, 1), PointF(200, 10), PointF(200, 100), PointF(0, 100)}},
        // Snapping A-B or C-A would swing the short edge B-C by about 34 degrees.
        {"a snap that turns a neighbour too far", {PointF(0, 0), PointF(100, 8), PointF(101, 9)},
         {PointF(0, 0), PointF(100, 8), PointF(101, 9)}},
        {"the closing edge of an open list", {PointF(0, 0), PointF(50, 100), PointF(100, 3)},
         {PointF(0, 1.5f), PointF(50, 100), PointF(100, 1.5f)}},
        // The zero-length edge comes first in both passes and freezes both its neighbours.
        {"an edge of two equal points", {PointF(0, 0), PointF(100, 5), PointF(100, 5)},
         {PointF(0, 0), PointF(100, 5), PointF(100, 5)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PointFVector points = row.before;
        // True is expected even in the rows whose points stay as they were, so the result does not
        // tell whether anything moved.
        EXPECT_TRUE(adjustPointsToAxis(points, tolerance));
        testhelpers::expectPointsNear(points, row.after, 1e-4f);
    }

    // Each side 5 degrees off: both passes snap both of their sides, exactly.
    PointFVector square = turnedSquare(5);
    EXPECT_TRUE(adjustPointsToAxis(square, tolerance));
    // Exact equality is intended: both ends of a snapped edge must receive the same coordinate,
    // not merely close ones.
    EXPECT_EQ(square[0].y, square[1].y);
    EXPECT_EQ(square[2].y, square[3].y);
    EXPECT_EQ(square[1].x, square[2].x);
    EXPECT_EQ(square[3].x, square[0].x);

    // Fewer than two points make no edge, and the call reports false.
    PointFVector single = {PointF(3, 4)};
    EXPECT_FALSE(adjustPointsToAxis(single, tolerance));
    PointFVector none;
    EXPECT_FALSE(adjustPointsToAxis(none, tolerance));
}

TEST(AxisAdjustingTest, SceneObjectsAndTheirAngles)
{
    const float turned = 0.5235988f;  // 30 degrees
    const PointFVector wavePoints = {PointF(0, 0),   PointF(30, 30), PointF(60, -30), PointF(90, 0),
                                     PointF(90, 40), PointF(60, 10), PointF(30, 70),  PointF(0, 40)};
    // The 10 degree tilt lies between the 0.05 radians (about 3 degrees) of the last row and the
    // default 15 degrees, so that row alone leaves these outlines tilted.
    const PointFVector tilted = turnedSquare(10);
    struct Row {
        const char* name;
        // Applied to fresh default settings, so a row changes only the fields it names.
        std::function<void(SceneBeautifierSettings&)> configure;
        bool waveTurned;
        bool rectTurned;
        bool polylineSnapped;
        bool polygonSnapped;
    };
    // The rectangle is turned by 0.5236 radians, so it is straightened only in the row that raises
    // the shape angle to 0.6.
    const Row rows[] = {
        {"defaults", [](SceneBeautifierSettings&) {}, true, false, true, true},
        // A wave is judged at 45 degrees whatever the shape angle.
        {"small shape angle", [](SceneBeautifierSettings& s) { s.alignSettings.shapeAngle = 0.1f; }, true, false, true, true},
        {"large shape angle", [](SceneBeautifierSettings& s) { s.alignSettings.shapeAngle = 0.6f; }, true, true, true, true},
        {"polygon angle is not read", [](SceneBeautifierSettings& s) { s.alignSettings.polygonAngle = 0.0f; }, true, false, true, true},
        {"polyline angle covers polygons",
         [](SceneBeautifierSettings& s) {
             s.alignSettings.polylineAngle = 0.05f;
             // Wide enough to admit the 10 degree tilt if it were used, yet the polygon is
             // expected to stay tilted.
             s.alignSettings.polygonAngle = 1.0f;
         },
         true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneBeautifierSettings settings;
        row.configure(settings);
        // The order of adding fixes the indices used below: wave 0, rectangle 1, polyline 2,
        // polygon 3, connector 4.
        Scene scene;
        scene.addShapeObject(ShapeInfo(ShapeType::Wave, wavePoints, turned, 1.0f));
        scene.addShapeObject(ShapeInfo(ShapeType::Rect, scenetest::box(), turned, 1.0f));
        scene.addPolylineObject(tilted);
        scene.addPolygonObject(tilted);
        scene.addConnectorObject(Recognition::ConnectorInfo(PointF(0, 0), PointF(100, 3)));
        // The outlines are cached before the stage and must be rebuilt after a change.
        const std::size_t cached = toShapeImpl(*scene.getChildImpl(1))->getLinkSegments().size();
        ASSERT_EQ(cached, 4u);
        ASSERT_TRUE(processShapeAdjustingToAxis(scene, settings));

        EXPECT_EQ(toShapeImpl(*scene.getChildImpl(0))->getShapeInfo().angle() == 0.0f, row.waveTurned);
        SceneObjectShapeImpl& rect = *toShapeImpl(*scene.getChildImpl(1));
        EXPECT_EQ(rect.getShapeInfo().angle() == 0.0f, row.rectTurned);
        if (row.rectTurned) {
            const PointF corner = rect.getShapeInfo().getRecognizedPointsByRef()[0];
            // Shows that the corner really moved from x 0; otherwise the next comparison could
            // pass with the outline cached earlier.
            EXPECT_NE(corner.x, 0.0f);
            scenetest::expectPoint(rect.getLinkSegments()[0].line.p1, corner, 0.0f);
        }
        const PointFVector& polyline = toPolylineImpl(*scene.getChildImpl(2))->getPoints();
        // Looks at the first edge only, whose ends start about 17 apart in height (100 times the
        // sine of 10 degrees).
        EXPECT_EQ(polyline[0].y == polyline[1].y, row.polylineSnapped);
        const PointFVector& polygon = static_cast<SceneObjectPolygonImpl&>(*scene.getChildImpl(3)).getPoints();
        EXPECT_EQ(polygon[0].y == polygon[1].y, row.polygonSnapped);
        // The connector slopes by under 2 degrees, well within the tolerances, but keeps its end
        // height of 3 because the stage does not adjust connectors.
        EXPECT_EQ(toConnectorImpl(*scene.getChildImpl(4))->getConnectorInfo().getEndPoint().y, 3.0f);
    }

    // A scene without objects still counts as success.
    Scene empty;
    EXPECT_TRUE(processShapeAdjustingToAxis(empty, SceneBeautifierSettings()));
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
