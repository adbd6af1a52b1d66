// Drawings through the whole recognizer, with the polygon analyzers in place: closed single strokes
// come back first as themselves, and a polygon drawn in several strokes comes back as one result
// holding all its strokes in the order the join put them.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

// A hand-like straight stroke: 40 steps with half a pixel of wobble.
PointFVector wobblyLine(PointF from, PointF to)
{
    PointFVector points;
    for (int k = 0; k <= 40; ++k) {
        const float t = static_cast<float>(k) / 40.0f;
        points.push_back(from + (to - from) * t +
                         PointF(0.5f * std::sin(static_cast<float>(k) * 1.7f), 0.5f * std::cos(static_cast<float>(k) * 2.3f)));
    }
    return points;
}

// One stroke along the corners; the last corner stops just short of the first.
PointFVector closedStroke(const PointFVector& corners)
{
    PointFVector points;
    for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
        const PointFVector side = wobblyLine(corners[k], corners[k + 1]);
        points.insert(points.end(), side.begin() + (k == 0 ? 0 : 1), side.end());
    }
    return points;
}

TEST(JoinedShapes, ClosedSingleStrokesComeBackFirstAsThemselves)
{
    struct Row {
        const char* name;
        PointFVector corners;
        ShapeType expected;
    };
    // A five-pointed star outline: outer corners on a radius of 150, inner ones on 57 (the regular
    // star's ratio 0.382), starting at the top and going round clockwise on screen.
    PointFVector star;
    for (int k = 0; k <= 10; ++k) {
        const float radius = k % 2 == 0 ? 150.0f : 57.3f;
        const float angle = -1.5707963f + static_cast<float>(k % 10) * 0.62831853f;
        star.push_back(PointF(200.0f + radius * std::cos(angle), 200.0f + radius * std::sin(angle)));
    }
    star.back() = star.back() + PointF(3.0f, 3.0f);  // the pen stops just short of where it began
    const Row rows[] = {
        {"star", star, ShapeType::Star5},
        {"rectangle", {PointF(0, 0), PointF(300, 0), PointF(300, 150), PointF(0, 150), PointF(0, 4)}, ShapeType::Rect},
        {"square", {PointF(0, 0), PointF(200, 0), PointF(200, 200), PointF(0, 200), PointF(0, 4)}, ShapeType::Square},
        {"triangle", {PointF(0, 200), PointF(100, 0), PointF(200, 200), PointF(4, 200)}, ShapeType::Triangle_Isosceles},
    };
    const ShapeRecognizerV2 recognizer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<RecognitionResult> results =
            recognizer.recognize({closedStroke(row.corners)}, RecognitionContext(160.0f));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].getIndexesOfGestures(), SizeTVector{0});
        ASSERT_FALSE(results[0].getShapeInfos().empty());
        EXPECT_EQ(results[0].getShapeInfos()[0].getShapeType(), row.expected);
    }
}

TEST(JoinedShapes, SquareOfFourStrokesIsOneResult)
{
    // Drawn top, bottom, right, left, each end within 7 pixels of the next side's end. The join starts
    // with the top, whose end meets the right side's end, so the order is 0, 2, 1, 3.
    const VectorPointFVectors strokes{
        wobblyLine(PointF(0, 0), PointF(195, 0)),
        wobblyLine(PointF(5, 200), PointF(195, 200)),
        wobblyLine(PointF(200, 195), PointF(200, 5)),
        wobblyLine(PointF(0, 195), PointF(0, 5)),
    };
    const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize(strokes, RecognitionContext(160.0f));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getIndexesOfGestures(), (SizeTVector{0, 2, 1, 3}));
    ASSERT_FALSE(results[0].getShapeInfos().empty());
    EXPECT_EQ(results[0].getShapeInfos()[0].getShapeType(), ShapeType::Square);
    // One candidate per type, the most relevant first.
    const ShapeInfoVector& infos = results[0].getShapeInfos();
    for (std::size_t k = 1; k < infos.size(); ++k) {
        EXPECT_GE(infos[k - 1].getRelevance(), infos[k].getRelevance());
        for (std::size_t j = 0; j < k; ++j) {
            EXPECT_NE(infos[j].getShapeType(), infos[k].getShapeType());
        }
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
