// Hearts drawn as one stroke, through the recognizer, upright and turned; a squashed heart is refused.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "cardioid_analyzer.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

// The classic heart curve (tip down, y growing downwards), scaled, its height multiplied by squash,
// turned by the angle about its centre. The stroke starts on the left lobe between its widest and its
// highest point: the box test reads the extrema between the stroke's ends only, so a start at the
// dip or on a straight run into the tip would hide one of them.
PointFVector heartStroke(PointF centre, float scale, double turn, float squash = 1.0f)
{
    PointFVector points;
    for (int k = 0; k <= 240; ++k) {
        const double t = 5.2 + 2.0 * M_PI * k / 240.0;
        const double x = 16.0 * std::pow(std::sin(t), 3);
        const double y = -(13.0 * std::cos(t) - 5.0 * std::cos(2 * t) - 2.0 * std::cos(3 * t) - std::cos(4 * t)) * squash;
        const double xr = x * std::cos(turn) - y * std::sin(turn);
        const double yr = x * std::sin(turn) + y * std::cos(turn);
        points.emplace_back(centre.x + static_cast<float>(scale * xr) + 0.3f * std::sin(0.7f * k),
                            centre.y + static_cast<float>(scale * yr) + 0.3f * std::sin(0.5f * k + 1.0f));
    }
    return points;
}

TEST(CardioidAnalyzer, HeartsThroughTheRecognizer)
{
    const RecognitionContext context(160.0f);
    struct Row {
        const char* name;
        PointFVector stroke;
        bool heart;
    };
    const Row rows[] = {
        {"upright", heartStroke(PointF(300, 300), 8.0f, 0.0), true},
        {"turned by 90 degrees", heartStroke(PointF(300, 300), 8.0f, M_PI / 2.0), true},
        {"turned by 45 degrees", heartStroke(PointF(300, 300), 8.0f, M_PI / 4.0), true},
        {"half as high: under 0.7 of its width", heartStroke(PointF(300, 300), 8.0f, 0.0, 0.5f), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize({row.stroke}, context);
        ASSERT_EQ(results.size(), 1u);
        std::ostringstream seen;
        for (const ShapeInfo& s : results[0].getShapeInfos()) {
            seen << shapeTypeName(s.getShapeType()) << "(" << s.getRelevance() << ") ";
        }
        SCOPED_TRACE(seen.str());
        const ShapeInfo& best = results[0].getShapeInfos().front();
        EXPECT_EQ(best.getShapeType() == T::Heart, row.heart);
        if (row.heart) {
            EXPECT_EQ(best.getRecognizedPoints().size(), 4u);
        }
    }
    // The box test alone: upright it reads, lying on its side it does not.
    EXPECT_EQ(SmartLines::buildHeartBox(heartStroke(PointF(300, 300), 8.0f, 0.0)).size(), 4u);
    EXPECT_TRUE(SmartLines::buildHeartBox(heartStroke(PointF(300, 300), 8.0f, M_PI / 2.0)).empty());
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
