// Pies drawn as one closed stroke (out along a radius, round the arc, back to the middle), through the
// recognizer with Pie enabled (it is off by default).
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "analyzers/tests/curve_models.h"
#include "geometry/elliptic_arc.h"
#include "recognition/shape_recognizer.h"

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

}  // namespace
}  // namespace Recognition
}  // namespace NRR
