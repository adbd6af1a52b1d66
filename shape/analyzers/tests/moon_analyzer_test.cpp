// Crescents drawn as one closed stroke, through the recognizer, and the lens that is no crescent.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "moon_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

double radians(double degrees) { return degrees * M_PI / 180.0; }

// An arc of the circle about (300, 300) with radius 120, then one of the circle about innerCentre
// with radius r back to where the stroke began (angles in degrees).
PointFVector twoArcStroke(double outerStart, double outerSweep, PointF innerCentre, float r, double innerStart,
                          double innerSweep)
{
    PointFVector points = testhelpers::ellipseStroke(PointF(300, 300), 120, 120, 0, radians(outerStart), outerSweep / 360.0, 0.3f);
    const PointFVector inner = testhelpers::ellipseStroke(innerCentre, r, r, 0, radians(innerStart), innerSweep / 360.0, 0.3f);
    points.insert(points.end(), inner.begin() + 1, inner.end());
    return points;
}

std::string describe(const std::vector<RecognitionResult>& results)
{
    std::ostringstream out;
    for (const RecognitionResult& r : results) {
        for (const ShapeInfo& s : r.getShapeInfos()) {
            out << shapeTypeName(s.getShapeType()) << "(" << s.getRelevance() << ") ";
        }
        out << "| ";
    }
    return out.str();
}

TEST(MoonAnalyzer, CrescentsThroughTheRecognizer)
{
    // The circles about (300, 300), r 120, and (360, 300), r 100, meet at (366.7, 300 -+ 99.8): 56.3
    // degrees on the first circle and 86.2 degrees on the second.
    const PointFVector crescent = twoArcStroke(56.3, 247.4, PointF(360, 300), 100, 273.8, -187.6);
    const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize({crescent}, RecognitionContext(160.0f));
    SCOPED_TRACE(describe(results));
    ASSERT_EQ(results.size(), 1u);
    const ShapeInfo& best = results[0].getShapeInfos().front();
    ASSERT_EQ(best.getShapeType(), T::Moon);
    const PointFVector p = best.getRecognizedPoints();
    ASSERT_EQ(p.size(), 6u);
    // The horns are the farthest pair of the stroke, the outer centre lies near (300, 300).
    EXPECT_NEAR(PointF::distance(p[0], p[2]), 199.6f, 6.0f);
    EXPECT_NEAR(std::min(PointF::distance(p[4], PointF(300, 300)), PointF::distance(p[5], PointF(300, 300))), 0.0f, 10.0f);

    // A lens, the common part of that circle and its copy about (433.3, 300): its arcs bulge apart.
    const PointFVector lens = twoArcStroke(-56.3, 112.6, PointF(433.3, 300), 120, 123.7, 112.6);
    const std::vector<RecognitionResult> lensResults = ShapeRecognizerV2().recognize({lens}, RecognitionContext(160.0f));
    SCOPED_TRACE(describe(lensResults));
    for (const RecognitionResult& r : lensResults) {
        EXPECT_NE(r.getShapeInfos().front().getShapeType(), T::Moon);
    }
}

// Stroke models of two arc parts over the chord from (300 - c/2, 300) to (300 + c/2, 300), both bulging
// upwards: a major arc of radius 100 and a minor one. The points run flat along the chord and back, so
// that no arc fits them and the arcs come from the parts.
TEST(MoonAnalyzer, ArcLengthsOnStrokeModels)
{
    const RecognitionContext context(160.0f);
    struct Row {
        const char* name;
        double outerSweep;  // degrees, radius 100
        double innerSweep;  // degrees, on the same chord
        bool moon;
    };
    const Row rows[] = {
        {"240 over 60: lengths 2.3 to 1", 240, 60, true},
        {"280 over 50: 3.7 to 1", 280, 50, true},
        {"290 over 45: 4.3 to 1", 290, 45, false},
        {"300 over 40: 5.1 to 1", 300, 40, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double r = 100.0;
        const double half = r * std::sin(radians(row.outerSweep / 2.0));  // half the chord
        const double innerR = half / std::sin(radians(row.innerSweep / 2.0));
        PointFVector points;
        const int k = static_cast<int>(half);  // points 2 px apart
        for (int i = 0; i <= k; ++i) {
            points.emplace_back(static_cast<float>(300.0 - half + 2.0 * half * i / k), 300.0f);
        }
        for (int i = k - 1; i >= 1; --i) {
            points.emplace_back(static_cast<float>(300.0 - half + 2.0 * half * i / k), 301.0f);
        }
        RecognitionAlgorithms::ShapePart outer(points, 0, k);
        outer.arc = testhelpers::circleArc(300, 300 + r * std::cos(radians(row.outerSweep / 2.0)), r,
                                           -90 - row.outerSweep / 2.0, row.outerSweep);
        RecognitionAlgorithms::ShapePart inner(points, k, static_cast<int>(points.size()) - 1);
        inner.arc = testhelpers::circleArc(300, 300 + innerR * std::cos(radians(row.innerSweep / 2.0)), innerR,
                                           -90 - row.innerSweep / 2.0, row.innerSweep);
        SmartLines::MoonAnalyzer analyzer;
        const RecognitionItemPtr item =
            analyzer.analyze(RecognitionAlgorithms::ShapePartsInfo({outer, inner}, points, 0, true), context);
        EXPECT_EQ(static_cast<bool>(item), row.moon);
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
