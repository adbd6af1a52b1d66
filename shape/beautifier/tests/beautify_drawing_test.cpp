// A drawn diagram from pen strokes to a beautified scene: the strokes go through the recognition
// pipeline as the scene recognizer runs it in its shape pass, the results become scene objects by the
// scene recognizer's rules (a straight stroke becomes a connector, a free polygon a polygon object), and
// the beautifier runs every stage over the scene.
#include <algorithm>
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "shape/beautifier/scene_aligning.h"
#include "shape/beautifier/scene_beautifier.h"
#include "scene_test_helpers.h"
#include "shape/geometry/tests/stroke_generator.h"
#include "shape/recognition/recognition_pipeline.h"

namespace NRR {
namespace Beautifier {
namespace {

using Recognition::ConnectorInfo;
using Recognition::RecognitionContext;
using Recognition::ShapeInfo;
using Recognition::ShapeType;

// The pen strokes of the diagram: two rectangles side by side, a square with a circle drawn roughly
// inside it, a free polygon whose first edge is nearly level, and straight connectors from the first
// rectangle to the second and down to the square, stopping a little short of them.
VectorPointFVectors drawDiagram(unsigned seed)
{
    testhelpers::StrokeGenerator pen(seed);
    VectorPointFVectors strokes;
    auto closed = [&pen](PointFVector corners) {
        corners.push_back(corners.front());
        PointFVector stroke = pen.roundedPolyline(corners, 4.0f, 2.0f, 4.0f);
        pen.jitter(stroke, 0.7f);
        return stroke;
    };
    auto straight = [&pen](const PointF& a, const PointF& b) {
        PointFVector stroke = pen.roundedPolyline({a, b}, 0.0f, 2.0f, 4.0f);
        pen.jitter(stroke, 0.5f);
        return stroke;
    };
    strokes.push_back(closed({{100, 102}, {301, 100}, {303, 201}, {99, 199}}));
    strokes.push_back(closed({{500, 108}, {702, 106}, {700, 212}, {501, 209}}));
    strokes.push_back(closed({{100, 400}, {300, 402}, {301, 601}, {99, 599}}));
    PointFVector circle = pen.arc(PointF(206, 497), 94.0f, 0.3f, 2.0f * static_cast<float>(M_PI) + 0.1f, 2.0f, 4.0f);
    pen.jitter(circle, 0.7f);
    strokes.push_back(circle);
    strokes.push_back(closed({{500, 400}, {700, 405}, {770, 520}, {640, 640}, {560, 520}, {520, 590}}));
    strokes.push_back(straight(PointF(312, 152), PointF(490, 158)));
    strokes.push_back(straight(PointF(200, 212), PointF(203, 388)));
    return strokes;
}

// The shape pass of the scene recognizer for the types this diagram holds: the best candidate of each
// result, a line as a connector from its first to its last point, a polygon as a polygon object.
void addResults(Scene& scene, const VectorPointFVectors& strokes)
{
    RecognitionContext defaults(160.0f);
    Recognition::ShapeTypeSet enabled = defaults.getEnabledShapeTypes();
    enabled.insert(ShapeType::Polygon);
    enabled.erase(ShapeType::Tick);
    const RecognitionContext context(160.0f, enabled, 1);
    const Recognition::RecognitionResultsPtr results =
        Recognition::runRecognitionPipeline(Recognition::createRecognitionPipeline(), strokes, context);
    ASSERT_TRUE(results);
    for (const Recognition::RecognitionResult& result : *results) {
        const ShapeInfo& best = result.getShapeInfos().front();
        const PointFVector points = best.getRecognizedPoints();
        switch (best.getShapeType()) {
        case ShapeType::Unknown:
            break;
        case ShapeType::Line:
            scene.addConnectorObject(ConnectorInfo(1, points.front(), points.back(), 0, 0,
                                                   PointFVector(points.begin() + 1, points.end() - 1)));
            break;
        case ShapeType::Polygon:
            scene.addPolygonObject(points);
            break;
        default:
            scene.addShapeObject(best);
            break;
        }
    }
}

// The distance from p to the closed outline through the points.
float distanceToOutline(const PointFVector& outline, const PointF& p)
{
    float best = 1e30f;
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const Line edge(outline[k], outline[(k + 1) % outline.size()]);
        best = std::min(best, std::sqrt(edge.squaredDistanceToSegment(p)));
    }
    return best;
}

PointFVector shapePoints(Scene& scene, std::size_t i)
{
    return toShapeImpl(*scene.getChildImpl(i))->getShapeInfo().getRecognizedPoints();
}

TEST(BeautifyDrawingTest, DiagramFromStrokes)
{
    for (unsigned seed : {7u, 11u, 23u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Scene scene;
        addResults(scene, drawDiagram(seed));
        // Objects in stroke order: rectangles 0 and 1, the square 2, the circle 3, the polygon 4 and the
        // connectors 5 (rectangle to rectangle) and 6 (rectangle to square).
        ASSERT_EQ(scene.getChildCount(), 7u);
        const ShapeType types[] = {ShapeType::Rect, ShapeType::Rect, ShapeType::Square, ShapeType::Circle};
        for (std::size_t i = 0; i < 4; ++i) {
            ASSERT_EQ(toShapeImpl(*scene.getChildImpl(i))->getShapeInfo().getShapeType(), types[i]) << i;
        }
        ASSERT_EQ(dynamic_cast<SceneObjectPolygon*>(scene.getChildAtIndex(4)) != nullptr, true);
        ASSERT_TRUE(toConnectorImpl(*scene.getChildImpl(5)) && toConnectorImpl(*scene.getChildImpl(6)));

        // The polygon's edges within 10 degrees of an axis, as recognized.
        const PointFVector corners = dynamic_cast<SceneObjectPolygon&>(*scene.getChildAtIndex(4)).getPoints();
        std::vector<std::pair<std::size_t, bool>> nearlyLevel;  // (edge, horizontal)
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const PointF d = corners[(k + 1) % corners.size()] - corners[k];
            const float sine = std::fabs(d.y) / d.length();
            if (sine < 0.17f || sine > 0.985f) {
                nearlyLevel.emplace_back(k, sine < 0.17f);
            }
        }
        ASSERT_FALSE(nearlyLevel.empty());

        const SceneBeautifier beautifier;
        ASSERT_TRUE(beautifier.process(scene, SceneBeautifier::PROCESS_ALL));

        ASSERT_EQ(scene.getChildCount(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(scene.getChildImpl(i)->getId(), static_cast<int>(i) + 1);
        }
        // Each connector end lies on the outline of the shape it was drawn towards.
        const ConnectorInfo& across = toConnectorImpl(*scene.getChildImpl(5))->getConnectorInfo();
        const ConnectorInfo& down = toConnectorImpl(*scene.getChildImpl(6))->getConnectorInfo();
        EXPECT_LT(distanceToOutline(shapePoints(scene, 0), across.getBeginPoint()), 1e-2f);
        EXPECT_LT(distanceToOutline(shapePoints(scene, 1), across.getEndPoint()), 1e-2f);
        EXPECT_LT(distanceToOutline(shapePoints(scene, 0), down.getBeginPoint()), 1e-2f);
        EXPECT_LT(distanceToOutline(shapePoints(scene, 2), down.getEndPoint()), 1e-2f);
        // The nearly level and plumb edges of the polygon are exactly so.
        const PointFVector adjusted = dynamic_cast<SceneObjectPolygon&>(*scene.getChildAtIndex(4)).getPoints();
        ASSERT_EQ(adjusted.size(), corners.size());
        for (const auto& edge : nearlyLevel) {
            const PointF& a = adjusted[edge.first];
            const PointF& b = adjusted[(edge.first + 1) % adjusted.size()];
            EXPECT_EQ(edge.second ? a.y : a.x, edge.second ? b.y : b.x) << "edge " << edge.first;
        }
        // The circle is the square's child and touches its four sides: its box is the square.
        EXPECT_EQ(scene.getChildImpl(3)->getParent(), scene.getChildImpl(2));
        testhelpers::expectRectNear(RectF::boundingRect(shapePoints(scene, 3)),
                                    RectF::boundingRect(shapePoints(scene, 2)), 1e-2f);
        // Aligning has nothing left to do.
        EXPECT_FALSE(processShapeAligning(scene, SceneBeautifierSettings()));
    }
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
