// Lines, arcs, elliptic arcs, angles and ticks: through the recognizer and the root analyzer, their
// limits on built models, and hostile models handed to them directly.
#include <cmath>
#include <limits>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "shape/analyzers/angle_tick_analyzers.h"
#include "shape/analyzers/ellipse_analyzer.h"
#include "shape/analyzers/line_arc_analyzers.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/recognition/analysis_units.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartsInfo;
using T = ShapeType;

std::vector<T> allTypes() { return std::vector<T>(allShapeTypes().begin(), allShapeTypes().end()); }

// Straight parts between consecutive vertexes of a dense polyline through them (3 px steps).
ShapePartsInfo straightModel(const PointFVector& vertexes, unsigned strokeIndex = 0)
{
    PointFVector points{vertexes.front()};
    RecognitionAlgorithms::ShapePartVector parts;
    for (std::size_t k = 1; k < vertexes.size(); ++k) {
        const int first = static_cast<int>(points.size()) - 1;
        const int steps = std::max(2, static_cast<int>(PointF::distance(vertexes[k - 1], vertexes[k]) / 3.0f));
        for (int s = 1; s <= steps; ++s) {
            points.push_back(vertexes[k - 1] + (vertexes[k] - vertexes[k - 1]) * (static_cast<float>(s) / steps));
        }
        ShapePart part(points, first, static_cast<int>(points.size()) - 1);
        part.segment = part.chord;
        parts.push_back(part);
    }
    return ShapePartsInfo(parts, points, strokeIndex, false);
}

PointF polar(double degrees, float length)
{
    return PointF(static_cast<float>(length * std::cos(degrees * M_PI / 180)),
                  static_cast<float>(length * std::sin(degrees * M_PI / 180)));
}

TEST(OpenCurves, ThroughTheRecognizer)
{
    const ShapeRecognizerV2 recognizer;
    const RecognitionContext context(160.0f);
    struct Row {
        const char* name;
        PointFVector stroke;
        T first;
    };
    const Row rows[] = {
        {"straight 300 px", testhelpers::polylineStroke({{100, 100}, {400, 130}}), T::Line},
        {"quarter circle", testhelpers::ellipseStroke(PointF(200, 200), 150, 150, 0, 0.1, 0.25), T::Arc},
        {"0.6 turn of a 5:2 ellipse", testhelpers::ellipseStroke(PointF(200, 200), 200, 80, 0.3, 0.1, 0.6), T::Elliptic_Arc},
        {"circle", testhelpers::ellipseStroke(PointF(200, 200), 100, 100, 0, 0.1, 1.03, 0.5f), T::Circle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<RecognitionResult> results = recognizer.recognize({row.stroke}, context);
        ASSERT_EQ(results.size(), 1u);
        const ShapeInfo& best = results[0].getShapeInfos().front();
        EXPECT_EQ(best.getShapeType(), row.first);
        if (row.first == T::Arc) {
            const PointFVector points = best.getRecognizedPoints();
            ASSERT_EQ(points.size(), 4u);
            EXPECT_NEAR(points[3].x, 200.0f, 3.0f);  // the centre
            EXPECT_NEAR(points[3].y, 200.0f, 3.0f);
        }
    }
}

// The root analyzer of one unit: Tick is not a type the recognizer reports, so ticks are looked at
// where the analyzers hand them over.
ShapeInfoVector rootCandidates(const PointFVector& stroke, const RecognitionContext& context)
{
    const StrokeAnalysisUnit unit(testhelpers::openModel(stroke, context), context);
    const RecognitionItemPtr item = unit.analyze();
    return item ? item->getShapeInfos() : ShapeInfoVector();
}

bool has(const ShapeInfoVector& shapes, T type)
{
    return std::any_of(shapes.begin(), shapes.end(), [type](const ShapeInfo& s) { return s.getShapeType() == type; });
}

TEST(OpenCurves, ChecksAndVs)
{
    // Arms of 92 and 158 px: balanced enough (0.5) for a tick of its size.
    const PointFVector check = testhelpers::polylineStroke({{100, 100}, {160, 170}, {250, 40}});
    const ShapeInfoVector ticks = rootCandidates(check, RecognitionContext(160.0f));
    ASSERT_TRUE(has(ticks, T::Tick));
    for (const ShapeInfo& s : ticks) {
        if (s.getShapeType() == T::Tick) {
            EXPECT_LE(s.getRelevance(), 0.4f / 1.1f + 1e-6f);
            EXPECT_GE(s.getRelevance(), 0.2f);
        }
    }
    // With Angle enabled a V is an angle, and an angle rules the tick out.
    const PointFVector v = testhelpers::polylineStroke({{100, 100}, {160, 250}, {220, 100}});
    const ShapeInfoVector angles = rootCandidates(v, RecognitionContext(160.0f, allTypes(), 0));
    EXPECT_TRUE(has(angles, T::Angle));
    EXPECT_FALSE(has(angles, T::Tick));
    EXPECT_TRUE(has(rootCandidates(v, RecognitionContext(160.0f)), T::Tick));  // Angle is off by default
}

TEST(TickAnalyzer, CornersArmsAndHooks)
{
    // Built from straight parts at 160 ppi; a stroke under 0.4 inch (64 px) is small.
    struct Row {
        const char* name;
        PointFVector vertexes;
        bool accepted;
    };
    const Row rows[] = {
        {"check", {{0, 0}, {60, 70}, {150, -60}}, true},
        {"corner of 100 degrees", {polar(0, 100), {0, 0}, polar(100, 100)}, true},
        {"corner of 115 degrees", {polar(0, 100), {0, 0}, polar(115, 100)}, false},
        {"corner of 8 degrees", {polar(0, 100), {0, 0}, polar(8, 100)}, false},
        // Arms of 45 and 100 px: too unbalanced for a large tick (0.5), not for a small one (0.4).
        {"unbalanced, large", {polar(90, 45), {0, 0}, polar(20, 100)}, false},
        {"unbalanced, small", {polar(90, 18), {0, 0}, polar(20, 40)}, true},
        // No corner inside the range: the farthest point is the range's start.
        {"straight", {{0, 0}, {50, 0}, {100, 0}}, false},
    };
    const RecognitionContext context(160.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<bool>(TickAnalyzer().analyze(straightModel(row.vertexes), context)), row.accepted);
    }
    // A hook turned back at the start is cut off: the tick starts at the corner after it.
    const RecognitionItemPtr hooked = TickAnalyzer().analyze(straightModel({{13, 15}, {0, 0}, {60, 70}, {150, -60}}), context);
    ASSERT_TRUE(hooked);
    const PointFVector points = hooked->getShapeInfos()[0].getRecognizedPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(points[0].y, 0.0f, 1e-3f);
    // A unit of two strokes is never a tick.
    ShapePartsInfo joined = straightModel({{0, 0}, {60, 70}}, 0);
    joined.appendParts(straightModel({{60, 70}, {150, -60}}, 1), true);
    EXPECT_FALSE(TickAnalyzer().analyze(joined, context));
}

TEST(AngleAnalyzer, ArmRatiosAndOpenings)
{
    // Arms from the corner at the origin: the first of 200 px along 0 degrees, the second along the
    // opening angle.
    struct Row {
        const char* name;
        double opening;
        float second;
        bool accepted;
    };
    const Row rows[] = {
        {"60 degrees", 60, 200, true},
        {"second arm 0.23 of the first", 60, 46, true},
        {"second arm 0.21 of the first", 60, 42, false},
        {"first arm 0.21 of the second", 60, 952, false},
        {"3.1 degrees", 3.1, 200, true},
        {"2.9 degrees", 2.9, 200, false},
        {"160 degrees", 160, 200, true},
        {"160.1 degrees", 160.1, 200, false},
    };
    const RecognitionContext context(160.0f, allTypes(), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShapePartsInfo model = straightModel({polar(0, 200), PointF(0, 0), polar(row.opening, row.second)});
        const RecognitionItemPtr item = AngleAnalyzer().analyze(model, context);
        EXPECT_EQ(static_cast<bool>(item), row.accepted);
        if (item) {
            const PointFVector points = item->getShapeInfos()[0].getRecognizedPoints();
            ASSERT_EQ(points.size(), 3u);
            EXPECT_NEAR(points[1].x, 0.0f, 1e-2f);
            EXPECT_NEAR(points[1].y, 0.0f, 1e-2f);
        }
    }
    // Parallel arms never meet; three parts are no angle.
    EXPECT_FALSE(AngleAnalyzer().analyze(straightModel({{0, 0}, {100, 0}, {200, 0}}), context));
    EXPECT_FALSE(AngleAnalyzer().analyze(straightModel({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), context));
}

TEST(LineAnalyzer, HooksShortStrokesAndTheJoinedUnitGate)
{
    const RecognitionContext context(160.0f, allTypes(), 0);
    // A back-stroke of 30 px before a 300 px line, turned back by 180 degrees: the line is fitted over
    // the second part only. Turned back by only 160 degrees it is a second part, and two parts are no
    // line.
    const RecognitionItemPtr hooked = LineAnalyzer().analyze(straightModel({{30, 2}, {0, 0}, {300, 0}}), context);
    ASSERT_TRUE(hooked);
    const PointFVector line = hooked->getShapeInfos()[0].getRecognizedPoints();
    ASSERT_GE(line.size(), 2u);
    EXPECT_NEAR(std::min(line.front().x, line.back().x), 0.0f, 3.5f);
    EXPECT_NEAR(std::max(line.front().x, line.back().x), 300.0f, 3.5f);
    EXPECT_FALSE(LineAnalyzer().analyze(straightModel({polar(20, 30), {0, 0}, {300, 0}}), context));

    // A one-part stroke whose line fits fail (a V 40 px wide and 4 px deep) and whose part does not
    // span it: its own segment line (here along the V's mid-height) when the part's chord (36 px) is
    // shorter than 0.3 inch and the density is known.
    PointFVector v;
    for (int k = 0; k <= 20; ++k) {
        v.emplace_back(2.0f * k, k <= 10 ? 0.4f * k : 0.4f * (20 - k));
    }
    ShapePart part(v, 1, 19);
    part.segment = Line(PointF(0, 2), PointF(40, 2));
    const ShapePartsInfo shortV({part}, v, 0, false);
    EXPECT_TRUE(LineAnalyzer().analyze(shortV, RecognitionContext(160.0f)));    // 0.225 inch
    EXPECT_FALSE(LineAnalyzer().analyze(shortV, RecognitionContext(100.0f)));   // 0.36 inch
    EXPECT_FALSE(LineAnalyzer().analyze(shortV, RecognitionContext(0.0f)));     // unknown size

    // A unit joined from two strokes is left alone in mode 1 by the line, arc and angle analyzers.
    ShapePartsInfo joined = straightModel({{0, 0}, {150, 0}}, 0);
    joined.appendParts(straightModel({{150, 0}, {300, 0}}, 1), true);
    ASSERT_EQ(joined.getStrokeIndexes().size(), 2u);
    ShapePartsInfo joinedAngle = straightModel({{200, 0}, {0, 0}}, 0);
    joinedAngle.appendParts(straightModel({{0, 0}, polar(60, 200)}, 1), true);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const RecognitionContext modal(160.0f, allTypes(), mode);
        EXPECT_EQ(static_cast<bool>(AngleAnalyzer().analyze(joinedAngle, modal)), mode == 0);
        EXPECT_EQ(static_cast<bool>(LineAnalyzer().analyze(straightModel({{0, 0}, {300, 0}}), modal)), true);
    }
    EXPECT_FALSE(LineAnalyzer().analyze(joined, RecognitionContext(160.0f, allTypes(), 1)));
}

TEST(ArcAnalyzers, SweepsAndParts)
{
    const RecognitionContext context(160.0f, allTypes(), 0);
    // One arc part of a circle of radius 100 sampled densely: an elliptic arc up to 315 degrees.
    const auto arcModel = [](double sweep) {
        const EllipticArc arc = testhelpers::circleArc(0, 0, 100, 10, sweep);
        PointFVector points;
        arc.samplePoints(points, 200);
        ShapePart part(points, 0, 199);
        part.arc = arc;
        return ShapePartsInfo({part}, points, 0, false);
    };
    EXPECT_TRUE(EllipticArcAnalyzer().analyze(arcModel(314), context));
    EXPECT_FALSE(EllipticArcAnalyzer().analyze(arcModel(316), context));
    EXPECT_FALSE(EllipticArcAnalyzer().analyze(arcModel(-316), context));
    EXPECT_TRUE(ArcAnalyzer().analyze(arcModel(120), context));

    // A single straight part is no arc; an elliptic arc needs more than 30 % of its length in arcs.
    EXPECT_FALSE(ArcAnalyzer().analyze(straightModel({{0, 0}, {300, 0}}), context));
    ShapePartsInfo mostlyStraight = straightModel({{0, 0}, {300, 0}, {300, 300}});
    EXPECT_FALSE(EllipticArcAnalyzer().analyze(mostlyStraight, context));
}

TEST(OpenCurveAnalyzers, HostileModelsHandedToThemDirectly)
{
    // The recognizer drops non-finite points before its pipeline; the analyzers' other callers do
    // not. Parts may also point outside the points.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<ShapePartsInfo> models;
    PointFVector points = testhelpers::polylineStroke({{0, 0}, {100, 50}, {200, 0}});
    points[5] = PointF(nan, 3);
    points[20] = PointF(inf, -inf);
    ShapePartsInfo twoParts = straightModel({{0, 0}, {100, 50}, {200, 0}});
    models.emplace_back(twoParts.getParts(), points, 0, false);
    models.emplace_back(twoParts.getParts(), points, 0, true);
    models.emplace_back(twoParts.getParts(), PointFVector{{0, 0}, {1, 1}}, 0, false);  // parts past the points
    RecognitionAlgorithms::ShapePartVector defaults(3);  // indexes -1, no lines, no arcs
    models.emplace_back(defaults, points, 0, false);
    models.emplace_back(RecognitionAlgorithms::ShapePartVector{}, PointFVector{}, 0, false);
    models.emplace_back(RecognitionAlgorithms::ShapePartVector(2), PointFVector(50, PointF(nan, nan)), 0, true);
    models.push_back(testhelpers::openModel(PointFVector(40, PointF(5, 5)), RecognitionContext(160.0f)));
    const std::vector<boost::shared_ptr<IAnalyzer>> analyzers{
        makeEllipseAnalyzer(), boost::make_shared<LineAnalyzer>(), boost::make_shared<ArcAnalyzer>(),
        boost::make_shared<EllipticArcAnalyzer>(), boost::make_shared<AngleAnalyzer>(), boost::make_shared<TickAnalyzer>()};
    for (float ppi : {160.0f, 0.0f, nan}) {
        const RecognitionContext context(ppi, allTypes(), 0);
        for (std::size_t m = 0; m < models.size(); ++m) {
            for (std::size_t a = 0; a < analyzers.size(); ++a) {
                SCOPED_TRACE(testing::Message() << "model " << m << " analyzer " << a << " ppi " << ppi);
                RecognitionItemPtr item;
                EXPECT_NO_THROW(item = analyzers[a]->analyze(models[m], context));
                if (item) {
                    for (const ShapeInfo& shape : item->getShapeInfos()) {
                        EXPECT_TRUE(std::isfinite(shape.getRelevance()));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
