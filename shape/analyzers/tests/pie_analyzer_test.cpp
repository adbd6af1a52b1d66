// Pies drawn as one closed stroke (out along a radius, round the arc, back to the middle), through the
// recognizer with Pie enabled (it is off by default).
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "pie_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/geometry/elliptic_arc.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

PointFVector pieStroke(double startDegrees, double sweepDegrees)
{
    const PointF centre(300, 300);
    const double a = startDegrees * M_PI / 180.0;
    const PointF rim = centre + PointF(static_cast<float>(120 * std::cos(a)), static_cast<float>(120 * std::sin(a)));
    PointFVector points = testhelpers::polylineStroke({centre, rim}, 0.3f);
    const PointFVector arc = testhelpers::ellipseStroke(centre, 120, 120, 0, a, sweepDegrees / 360.0, 0.3f);
    points.insert(points.end(), arc.begin() + 1, arc.end());
    const PointFVector back = testhelpers::polylineStroke({points.back(), centre + PointF(2, 0)}, 0.3f);
    points.insert(points.end(), back.begin() + 1, back.end());
    return points;
}

TEST(PieAnalyzer, SectorsThroughTheRecognizer)
{
    ShapeTypeSet enabled = RecognitionContext(160.0f).getEnabledShapeTypes();
    enabled.insert(T::Pie);
    const RecognitionContext context(160.0f, enabled, 0);
    const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize({pieStroke(45, 270)}, context);
    ASSERT_EQ(results.size(), 1u);
    std::ostringstream seen;
    for (const ShapeInfo& s : results[0].getShapeInfos()) {
        seen << shapeTypeName(s.getShapeType()) << " ";
    }
    SCOPED_TRACE(seen.str());
    const ShapeInfo& best = results[0].getShapeInfos().front();
    ASSERT_EQ(best.getShapeType(), T::Pie);
    const EllipticArc arc = EllipticArc::fromPoints(best.getRecognizedPoints());
    ASSERT_TRUE(arc.isValid());
    EXPECT_NEAR(std::fabs(arc.getSweepAngle()), 270.0 * M_PI / 180.0, 0.2);
    EXPECT_NEAR(PointF::distance(arc.getEllipse().center(), PointF(300, 300)), 0.0f, 8.0f);

    // Off by default.
    const std::vector<RecognitionResult> plain = ShapeRecognizerV2().recognize({pieStroke(45, 270)}, RecognitionContext(160.0f));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NE(plain[0].getShapeInfos().front().getShapeType(), T::Pie);
}


// Pies on hand-built stroke models about (300, 300) with radius 120: out along a radius, one arc part,
// back in along the other radius (unless a row draws it otherwise).
TEST(PieAnalyzer, OnStrokeModels)
{
    using testhelpers::arcPart;
    using testhelpers::straightPart;
    const RecognitionContext context(160.0f);
    const PointF centre(300, 300);
    const auto rim = [&](double degrees) {
        const double a = degrees * M_PI / 180.0;
        return centre + PointF(static_cast<float>(120 * std::cos(a)), static_cast<float>(120 * std::sin(a)));
    };
    enum Drawing { Plain, BothInward, ExtraPartAtMiddle };
    struct Row {
        const char* name;
        double sweep;
        float apexDrop;  // the radii meet this far from the centre towards the arc's middle
        Drawing drawing;
        double reportedSweep;  // 0: no pie
    };
    // Radii meeting at the centre of a shallow arc would open 160 degrees or more; drawn meeting
    // inside the arc they open less, and the arc's own sweep decides.
    const Row rows[] = {
        {"270, one arc part: share 1.0", 270, 0, Plain, 270},
        {"200 kept", 200, 40, Plain, 200},
        {"191 kept", 191, 40, Plain, 191},
        {"185 widened", 185, 40, Plain, 190},
        {"171 widened", 171, 40, Plain, 190},
        {"168 too shallow", 168, 40, Plain, 0},
        {"radii meeting at the centre of a 185 arc open too wide", 185, 0, Plain, 0},
        {"both radii drawn inward", 270, 0, BothInward, 0},
        {"radii not neighbours", 270, 0, ExtraPartAtMiddle, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double start = 90.0 - row.sweep / 2.0;
        const PointF a = rim(start);
        const PointF b = rim(start + row.sweep);
        const PointF apex = centre + PointF(0, row.apexDrop);
        RecognitionAlgorithms::ShapePartVector parts{straightPart(apex, a),
                                                     arcPart(testhelpers::circleArc(300, 300, 120, start, row.sweep))};
        if (row.drawing == BothInward) {
            parts.front() = straightPart(a, apex);
        }
        parts.push_back(straightPart(b, apex));
        if (row.drawing == ExtraPartAtMiddle) {
            // A small loop at the middle after coming back: round, so it is no radius.
            parts.push_back(arcPart(testhelpers::circleArc(300, 306, 6, 270, 300)));
        }
        // The points only give the model its bounds: the stroke itself.
        PointFVector points = testhelpers::polylineStroke({apex, a}, 0.0f);
        const PointFVector arc = testhelpers::ellipseStroke(centre, 120, 120, 0, start * M_PI / 180.0, row.sweep / 360.0);
        points.insert(points.end(), arc.begin() + 1, arc.end());
        points.push_back(apex);
        SmartLines::PieAnalyzer analyzer;
        const RecognitionItemPtr item =
            analyzer.analyze(RecognitionAlgorithms::ShapePartsInfo(parts, points, 0, true), context);
        if (row.reportedSweep == 0) {
            EXPECT_FALSE(item);
            continue;
        }
        ASSERT_TRUE(item);
        ASSERT_EQ(item->getShapeInfos().front().getShapeType(), T::Pie);
        EXPECT_EQ(analyzer.getWeight(T::Pie), 1.0f);  // straight radii, all of the rest an arc
        const EllipticArc reported = EllipticArc::fromPoints(item->getShapeInfos().front().getRecognizedPoints());
        ASSERT_TRUE(reported.isValid());
        if (row.reportedSweep == 190) {
            EXPECT_FLOAT_EQ(std::fabs(reported.getSweepAngle()), 3.3161256f);
        } else {
            EXPECT_NEAR(std::fabs(reported.getSweepAngle()), row.reportedSweep * M_PI / 180.0, 0.01);
        }
        EXPECT_NEAR(PointF::distance(reported.getEllipse().center(), centre), 0.0f, 1.0f);
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
