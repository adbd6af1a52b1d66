// Circles, ellipses and terminators from closed loops; the loop extraction and the fit's weights.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shape/analyzers/ellipse_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/analyzers/tests/polygon_strokes.h"
#include "shape/geometry/arc_length.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;

std::vector<T> allTypes() { return std::vector<T>(allShapeTypes().begin(), allShapeTypes().end()); }

RecognitionItemPtr analyzeLoop(const PointFVector& stroke, float ppi)
{
    const RecognitionContext context(ppi, allTypes(), 0);
    const RecognitionAlgorithms::ShapePartsInfo model = testhelpers::closedModel(stroke, context);
    return makeEllipseAnalyzer()->analyze(model, context);
}

std::string typesOf(const RecognitionItemPtr& item)
{
    std::string names;
    if (item) {
        for (const ShapeInfo& shape : item->getShapeInfos()) {
            names += shapeTypeName(shape.getShapeType()) + " ";
        }
    }
    return names;
}

// A closed loop: the ellipse of semi-axes a and a / ratio, drawn a little past one turn with a wobble.
PointFVector loop(float ratio, float a, double rotation)
{
    return testhelpers::ellipseStroke(PointF(400, 300), a, a / ratio, rotation, 0.3, 1.02, 0.004f * a);
}

// A superellipse |x|^4 + |y|^4 = 1 of radius 100 (a rounded square), optionally with a dent of the
// given depth (share of the radius) near the parameter angle 1: its ellipse fit is loose.
PointFVector roundedSquare(double dent)
{
    PointFVector points;
    for (int k = 0; k <= 400; ++k) {
        const double t = 2 * M_PI * k / 400;
        const double r = 100.0 * (1 - dent * std::exp(-std::pow((t - 1.0) / 0.15, 2)));
        const double c = std::cos(t);
        const double s = std::sin(t);
        points.emplace_back(static_cast<float>(r * (c < 0 ? -1 : 1) * std::sqrt(std::fabs(c))),
                            static_cast<float>(r * (s < 0 ? -1 : 1) * std::sqrt(std::fabs(s))));
    }
    return points;
}

TEST(EllipseAnalyzer, LoopsOfEveryProportion)
{
    struct Row {
        const char* name;
        float ratio;
        float inches;  // the larger side
        double rotation;
        std::vector<T> expected;
    };
    // circleRatio = min(0.7 + 0.03 x inches, 0.9): a 1.3:1 loop (0.77) is round enough at 1 inch
    // (0.73), not at 5 inches (0.85). Terminators are offered beyond 1.75:1.
    const Row rows[] = {
        {"circle", 1.0f, 1.0f, 0.0, {T::Circle}},
        {"1.5:1", 1.5f, 1.0f, 0.4, {T::Ellipse}},
        {"2:1", 2.0f, 1.0f, 0.4, {T::Ellipse, T::FlowchartTerminator}},
        {"3:1", 3.0f, 2.0f, 2.0, {T::Ellipse, T::FlowchartTerminator}},
        {"1.3:1 of 1 inch", 1.3f, 1.0f, 0.0, {T::Circle}},
        {"1.3:1 of 5 inches", 1.3f, 5.0f, 0.0, {T::Ellipse}},
    };
    for (float ppi : {160.0f, 320.0f}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << " at " << ppi << " ppi");
            const float a = row.inches * ppi / 2;
            const RecognitionItemPtr item = analyzeLoop(loop(row.ratio, a, row.rotation), ppi);
            ASSERT_TRUE(item);
            const ShapeInfoVector& shapes = item->getShapeInfos();
            ASSERT_EQ(shapes.size(), row.expected.size()) << typesOf(item);
            for (std::size_t k = 0; k < shapes.size(); ++k) {
                EXPECT_EQ(shapes[k].getShapeType(), row.expected[k]);
                EXPECT_GE(shapes[k].getRelevance(), shapes[k].getShapeType() == T::FlowchartTerminator ? 0.5f : 0.4f);
            }
            const PointFVector corners = shapes[0].getRecognizedPoints();
            ASSERT_EQ(corners.size(), 4u);
            if (row.expected[0] == T::Circle) {
                // The axis-parallel square of side A + B about the centre.
                const float side = a + a / row.ratio;
                EXPECT_NEAR(corners[2].x - corners[0].x, side, 0.03f * side);
                EXPECT_NEAR(corners[2].y - corners[0].y, side, 0.03f * side);
                EXPECT_FLOAT_EQ(corners[0].x, corners[1].x);
                EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 400.0f, 0.02f * a);
            } else {
                // The box along the axes: sides 2A and 2B.
                EXPECT_NEAR(PointF::distance(corners[1], corners[2]), 2 * a, 0.04f * a);
                EXPECT_NEAR(PointF::distance(corners[0], corners[1]), 2 * a / row.ratio, 0.04f * a);
            }
        }
    }
}

TEST(EllipseAnalyzer, UnknownDensityTakesTheLargeDrawingValues)
{
    // A 1.3:1 loop 160 px wide: a Circle at 160 ppi (circleRatio 0.73); with no usable density the
    // ratio is 0.9 and it is an Ellipse (with 160 ppi assumed it would stay a Circle).
    const PointFVector stroke = loop(1.3f, 80.0f, 0.0);
    const RecognitionAlgorithms::ShapePartsInfo model = testhelpers::closedModel(stroke, RecognitionContext(160.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float ppi;
        T expected;
    };
    const Row rows[] = {{160.0f, T::Circle}, {0.0f, T::Ellipse}, {-160.0f, T::Ellipse}, {nan, T::Ellipse}, {inf, T::Ellipse}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ppi);
        const RecognitionItemPtr item = makeEllipseAnalyzer()->analyze(model, RecognitionContext(row.ppi, allTypes(), 0));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getShapeInfos().front().getShapeType(), row.expected);
    }
}

TEST(ExtractClosedLoop, TurningAboutTheCentroidOfTheResampledPoints)
{
    // Circles drawn over the given number of turns from angle 0. The total turning is measured about
    // the centroid of the 30 resampled points, which is off the circle's centre for a partial turn.
    struct Row {
        double turns;
        float degrees;      // total turning measured that way
        std::size_t loop;   // points kept, 0 when refused
    };
    const Row rows[] = {
        {0.6, 259.1f, 0},   // 270 degrees or less
        {0.7, 277.5f, 30},
        {1.0, 360.0f, 30},
        {1.1, 400.7f, 28},  // the last turn starts after point 2
        {1.3, 489.9f, 24},  // after point 6, the last allowed
        {1.4, 529.0f, 0},   // after point 8
        {1.6, 593.5f, 0},   // 540 degrees or more
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.turns);
        const PointFVector stroke = testhelpers::ellipseStroke(PointF(400, 300), 100, 100, 0, 0, row.turns);
        const std::vector<float> theta = unwrappedPolarAngles(RecognitionAlgorithms::resamplePolyline(stroke, 29));
        ASSERT_EQ(theta.size(), 30u);
        EXPECT_NEAR((theta.back() - theta.front()) * 180 / M_PI, row.degrees, 0.2);
        PointFVector kept;
        EXPECT_EQ(extractClosedLoop(stroke, kept), row.loop > 0);
        if (row.loop > 0) {
            EXPECT_EQ(kept.size(), row.loop);
        }
    }
    // Clockwise is as good as counter-clockwise; a stroke that turns back on itself is not a loop.
    PointFVector kept;
    EXPECT_TRUE(extractClosedLoop(testhelpers::ellipseStroke(PointF(0, 0), 100, 100, 0, 0, -1.0), kept));
    PointFVector there = testhelpers::ellipseStroke(PointF(0, 0), 100, 100, 0, 0, 0.5);
    const PointFVector back = testhelpers::ellipseStroke(PointF(0, 0), 90, 90, 0, M_PI, -0.5);
    there.insert(there.end(), back.begin(), back.end());
    EXPECT_FALSE(extractClosedLoop(there, kept));
    EXPECT_FALSE(extractClosedLoop({{1, 1}}, kept));
}

TEST(EllipseAnalyzer, LooseFitLowersTheWeightsEvenWhenRefused)
{
    // The rounded square's mean distance to its ellipse lies between 0.025 / 0.9 and the limit 0.034
    // of the loop's size, so q < 0.9: the factors are 0.8 and 0.7 (the example of a mean of 0.0333).
    EllipseAnalyzer analyzer(2.1f, 1.18f, 0.2f, true);
    RectF bounds;
    EXPECT_TRUE(analyzer.fitEllipse(roundedSquare(0.0), bounds, 0.034f, true).isEllipse());
    EXPECT_FLOAT_EQ(analyzer.getWeight(T::Circle), 0.8f);
    EXPECT_FLOAT_EQ(analyzer.getWeight(T::Ellipse), 0.8f);
    EXPECT_FLOAT_EQ(analyzer.getWeight(T::FlowchartTerminator), 0.9f * 0.7f);

    // With a dent the loop is not convex: refused, yet the weights fall all the same, and they keep
    // falling with every loose loop the instance sees.
    EXPECT_FALSE(analyzer.fitEllipse(roundedSquare(0.25), bounds, 0.034f, true).isEllipse());
    EXPECT_TRUE(EllipseAnalyzer(2.1f, 1.18f, 0.2f, true).fitEllipse(roundedSquare(0.25), bounds, 0.034f, false).isEllipse());
    EXPECT_FLOAT_EQ(analyzer.getWeight(T::Circle), 0.8f * 0.8f);
    EXPECT_FLOAT_EQ(analyzer.getWeight(T::FlowchartTerminator), 0.9f * 0.7f * 0.7f);

    // analyze sets the ellipse weight afresh, never the other one.
    const RecognitionAlgorithms::ShapePartsInfo model = testhelpers::closedModel(loop(2.0f, 100.0f, 0.4), RecognitionContext(160.0f));
    analyzer.analyze(model, RecognitionContext(160.0f));
    EXPECT_LE(analyzer.getWeight(T::FlowchartTerminator), 0.9f * 0.7f * 0.7f);
    EXPECT_GT(analyzer.getWeight(T::Circle), 0.8f * 0.8f);
}

TEST(EllipseAnalyzer, StraightPartsAgainstTheEllipse)
{
    // One loop (semi-axes 100 and 50 along x and y) with hand-made parts: an arc over most of it and
    // one straight part. Along the major axis a straight part may be up to 2 x 100 x 1.03 long; one
    // across (|sin| > 0.9) longer than its half extent 50 lowers both weights by 0.85.
    const PointFVector points = testhelpers::ellipseStroke(PointF(0, 0), 100, 50, 0, 0, 1.0);
    const int last = static_cast<int>(points.size()) - 1;
    const auto model = [&](const PointF& from, const PointF& to) {
        RecognitionAlgorithms::ShapePart arc(points, 0, last - 3);
        arc.arc = testhelpers::circleArc(0, 0, 75, 0, 350);
        RecognitionAlgorithms::ShapePart straight(points, last - 3, last);
        straight.segment = Line(from, to);
        return RecognitionAlgorithms::ShapePartsInfo({arc, straight}, points, 0, true);
    };
    const RecognitionContext context(160.0f, allTypes(), 0);
    const RecognitionItemPtr along = makeEllipseAnalyzer()->analyze(model(PointF(-50, 0), PointF(50, 0)), context);
    const RecognitionItemPtr across = makeEllipseAnalyzer()->analyze(model(PointF(0, -30), PointF(0, 30)), context);
    ASSERT_TRUE(along);
    ASSERT_TRUE(across);
    EXPECT_FLOAT_EQ(across->getShapeInfos()[0].getRelevance(), along->getShapeInfos()[0].getRelevance() * 0.85f);
    EXPECT_TRUE(makeEllipseAnalyzer()->analyze(model(PointF(-100, 0), PointF(100, 0)), context));
    EXPECT_FALSE(makeEllipseAnalyzer()->analyze(model(PointF(-104, 0), PointF(104, 0)), context));
}

TEST(EllipseAnalyzer, CoverageAndBoxes)
{
    // Loop points on the circle of radius 0.5 about (0.5, 0.5), over the given share of a turn.
    const auto arcPoints = [](double share) {
        PointFVector points;
        for (int k = 0; k < 40; ++k) {
            const double t = 2 * M_PI * share * k / 39;
            points.emplace_back(static_cast<float>(0.5 + 0.5 * std::cos(t)), static_cast<float>(0.5 + 0.5 * std::sin(t)));
        }
        return points;
    };
    const Conic circle = Conic::fromAxes(PointF(0.5f, 0.5f), PointF(0.5f, 0.0f), 0.5f);
    EXPECT_TRUE(checkAngularCoverage(arcPoints(1.0), circle, 0.0f));
    // Three quarters: 12 sectors, ends 0.71 apart: within 2 x 0.5 x 1.0, not within 2 x 0.5 x 0.2.
    EXPECT_TRUE(checkAngularCoverage(arcPoints(0.75), circle, 1.0f));
    EXPECT_FALSE(checkAngularCoverage(arcPoints(0.75), circle, 0.2f));
    EXPECT_FALSE(checkAngularCoverage(arcPoints(0.5), circle, 10.0f));  // 9 sectors

    // The a axis toward +y: (-a, -b) lies at centre + (b, -a).
    const PointFVector corners = EllipseAnalyzer::orientedBoxCorners(PointF(10, 20), 4, 2, PointF(10, 30));
    const PointFVector expected{{12, 16}, {8, 16}, {8, 24}, {12, 24}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(corners[k].x, expected[k].x, 1e-5f) << k;
        EXPECT_NEAR(corners[k].y, expected[k].y, 1e-5f) << k;
    }
    const PointFVector level = EllipseAnalyzer::orientedBoxCorners(PointF(10, 20), 4, 2, PointF(10, 20));
    EXPECT_TRUE(PointF::compare(level[0], PointF(6, 18)));

    // The box of a turned 2:1 loop: short sides 0-1 and 2-3 of 2B, long sides of 2A.
    EllipseAnalyzer analyzer(2.1f, 1.18f, 0.2f, true);
    const PointFVector box = analyzer.fitEllipseBox(loop(2.0f, 150.0f, 0.7), 0.034f, true);
    ASSERT_EQ(box.size(), 4u);
    EXPECT_NEAR(PointF::distance(box[0], box[1]), 150.0f, 5.0f);
    EXPECT_NEAR(PointF::distance(box[1], box[2]), 300.0f, 5.0f);
    EXPECT_TRUE(analyzer.fitEllipseBox({}, 0.034f, true).empty());
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
