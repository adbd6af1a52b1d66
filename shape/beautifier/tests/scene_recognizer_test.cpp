// The scene recognizer in its modes on drawn strokes at 160 ppi, and the scene converter.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/beautifier/scene_object_impl.h"
#include "shape/beautifier/scene_recognizer.h"

namespace NRR {
namespace Beautifier {
namespace {

using Recognition::ConnectorInfo;
using Recognition::RecognitionContext;
using Recognition::ShapeInfo;
using Recognition::ShapeTypeSet;
using T = Recognition::ShapeType;

// A stroke through the vertexes, a point every 3 units, with a slow wobble.
PointFVector polyline(const PointFVector& vertexes)
{
    PointFVector points{vertexes.front()};
    for (std::size_t k = 1; k < vertexes.size(); ++k) {
        const PointF a = vertexes[k - 1];
        const PointF b = vertexes[k];
        const int steps = std::max(2, static_cast<int>(PointF::distance(a, b) / 3.0f));
        for (int s = 1; s <= steps; ++s) {
            points.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
        }
    }
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        const float t = static_cast<float>(k);
        points[k] = points[k] + PointF(0.4f * std::sin(0.3f * t), 0.4f * std::sin(0.21f * t + 1.0f));
    }
    return points;
}

SceneStroke stroke(const PointFVector& points, std::int32_t color)
{
    SceneStrokeStyle style;
    style.setColor(color);
    return SceneStroke(points, style);
}

// What the scene's objects are, in order: "connector 1", "shape Circle", "polyline", "polygon".
class Kinds : public SceneObjectVisitor {
public:
    std::vector<std::string> of(const Scene& scene)
    {
        names.clear();
        for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
            scene.getChildAtIndex(i)->accept(*this);
        }
        return names;
    }
    void visit(SceneObjectShape& o) override { names.push_back("shape " + Recognition::shapeTypeName(o.getShapeInfo().getShapeType())); }
    void visit(SceneObjectPolyline&) override { names.push_back("polyline"); }
    void visit(SceneObjectPolygon&) override { names.push_back("polygon"); }
    void visit(SceneObjectConnector& o) override
    {
        names.push_back("connector " + std::to_string(o.getConnectorInfo().getConnectorType()));
        last = o.getConnectorInfo();
    }
    std::vector<std::string> names;
    ConnectorInfo last;
};

const SceneRecognizer recognizer;

TEST(SceneRecognizer, ModesOnAStraightStroke)
{
    const PointFVector line = polyline({{100, 300}, {500, 330}});
    const RecognitionContext context(160.0f);
    Scene none;
    EXPECT_FALSE(recognizer.recognize(none, {stroke(line, 1)}, context, SceneRecognizer::SceneRecognitionMode_None));
    EXPECT_EQ(none.getChildCount(), 0u);
    Scene empty;
    EXPECT_FALSE(recognizer.recognize(empty, {}, context, SceneRecognizer::SceneRecognitionMode_Shapes));

    // Mode 1: the Line shape becomes a connector from its first to its last point.
    Kinds kinds;
    Scene shapes;
    ASSERT_TRUE(recognizer.recognize(shapes, {stroke(line, 1)}, context, SceneRecognizer::SceneRecognitionMode_Shapes));
    EXPECT_EQ(kinds.of(shapes), (std::vector<std::string>{"connector 1"}));
    EXPECT_NEAR(kinds.last.getBeginPoint().x, 100.0f, 3.0f);
    EXPECT_NEAR(kinds.last.getEndPoint().x, 500.0f, 3.0f);

    // Mode 3: the closed-shape pass leaves it, the connector pass reads it (backwards).
    Scene both;
    ASSERT_TRUE(recognizer.recognize(both, {stroke(line, 1)}, context));
    EXPECT_EQ(kinds.of(both), (std::vector<std::string>{"connector 1"}));
    EXPECT_NEAR(kinds.last.getBeginPoint().x, 500.0f, 3.0f);
    EXPECT_EQ(both.getChildAtIndex(0)->getStrokeStyle().getColor(), 1);
}

TEST(SceneRecognizer, ArrowsClosedShapesAndStyles)
{
    const RecognitionContext context(160.0f);
    Kinds kinds;
    // A shaft and a V head as two strokes: an Arrow, which becomes a connector with the head at its begin.
    const SceneStrokeVector arrow{stroke(polyline({{100, 300}, {400, 300}}), 1),
                                  stroke(polyline({{350, 330}, {401, 300}, {350, 270}}), 2)};
    Scene scene;
    ASSERT_TRUE(recognizer.recognize(scene, arrow, context, SceneRecognizer::SceneRecognitionMode_Shapes));
    ASSERT_EQ(kinds.of(scene), (std::vector<std::string>{"connector 1"}));
    EXPECT_EQ(kinds.last.getBeginPointType(), 1);
    EXPECT_EQ(kinds.last.getEndPointType(), 0);
    EXPECT_NEAR(kinds.last.getBeginPoint().x, 400.0f, 5.0f);
    const std::int32_t color = scene.getChildAtIndex(0)->getStrokeStyle().getColor();
    EXPECT_TRUE(color == 1 || color == 2);

    // Mode 3: a circle in the closed-shape pass, a line in the connector pass.
    PointFVector circle;
    for (int k = 0; k <= 120; ++k) {
        const double a = 2.0 * M_PI * k / 118.0;
        circle.emplace_back(600 + 80 * static_cast<float>(std::cos(a)), 300 + 80 * static_cast<float>(std::sin(a)));
    }
    Scene mixed;
    ASSERT_TRUE(recognizer.recognize(mixed, {stroke(polyline({{100, 600}, {450, 620}}), 3), stroke(circle, 4)}, context));
    EXPECT_EQ(kinds.of(mixed), (std::vector<std::string>{"shape Circle", "connector 1"}));
    EXPECT_EQ(mixed.getChildAtIndex(0)->getStrokeStyle().getColor(), 4);
}

TEST(SceneRecognizer, TickNeverAndLeftoversForTheShapePass)
{
    Kinds kinds;
    // A tick, with Tick enabled: never a Tick object.
    ShapeTypeSet withTick = RecognitionContext(160.0f).getEnabledShapeTypes();
    withTick.insert(T::Tick);
    Scene ticks;
    recognizer.recognize(ticks, {stroke(polyline({{100, 100}, {130, 140}, {220, 20}}), 1)}, RecognitionContext(160.0f, withTick, 0),
                         SceneRecognizer::SceneRecognitionMode_Shapes);
    for (const std::string& name : kinds.of(ticks)) {
        EXPECT_NE(name, "shape Tick");
    }

    // A polyline of five bends is no connector; its stroke stays for the shape pass, which makes it a
    // polyline when the context allows one.
    ShapeTypeSet withPolyline = RecognitionContext(160.0f).getEnabledShapeTypes();
    withPolyline.insert(T::Polyline);
    const PointFVector zigzag = polyline({{100, 100}, {250, 100}, {250, 200}, {400, 200}, {400, 300}, {550, 300}, {550, 400}});
    Scene scene;
    ASSERT_TRUE(recognizer.recognize(scene, {stroke(zigzag, 1)}, RecognitionContext(160.0f, withPolyline, 0)));
    EXPECT_EQ(kinds.of(scene), (std::vector<std::string>{"polyline"}));
}

TEST(SceneConverter, StrokesPerSegment)
{
    Scene scene;
    scene.addConnectorObject(ConnectorInfo(PointF(0, 0), PointF(100, 0)));
    scene.addConnectorObject(ConnectorInfo(3, PointF(0, 0), PointF(100, 0), 0, 0, {PointF(30, 50), PointF(70, 50)}));
    PointFVector circle;
    for (int k = 0; k < 60; ++k) {
        const double a = 2.0 * M_PI * k / 60.0;
        circle.emplace_back(300 + 50 * static_cast<float>(std::cos(a)), 50 * static_cast<float>(std::sin(a)));
    }
    scene.addShapeObject(ShapeInfo(T::Circle, RectF(250, -50, 350, 50)));
    scene.addShapeObject(ShapeInfo());  // no geometry: no outline
    const SceneConverter converter;
    const SceneStrokeVector line = converter.convert2Strokes(scene, 0);
    ASSERT_EQ(line.size(), 1u);
    ASSERT_EQ(line[0].points.size(), 5u);
    EXPECT_FLOAT_EQ(line[0].points[1].x, 25.0f);
    EXPECT_FLOAT_EQ(line[0].points[4].x, 100.0f);
    const SceneStrokeVector curve = converter.convert2Strokes(scene, 1);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].points.size(), 128u);
    const SceneStrokeVector round = converter.convert2Strokes(scene, 2);
    ASSERT_FALSE(round.empty());
    for (const SceneStroke& s : round) {
        EXPECT_EQ(s.points.size(), 128u);
    }
    EXPECT_TRUE(converter.convert2Strokes(scene, 3).empty());
    EXPECT_TRUE(converter.convert2Strokes(scene, 4).empty());
    const std::vector<SceneStrokeVector> all = converter.convert2Strokes(scene);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(all[3].empty());
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
