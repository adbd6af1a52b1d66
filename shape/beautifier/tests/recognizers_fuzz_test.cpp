// Hostile strokes through the connector and scene recognizers: empty, one-point, repeated, huge and
// non-finite strokes, and small shapes far from the origin. Nothing may crash or hang, and every
// connector stroke index must come back exactly once.
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "shape/beautifier/connector_recognizer.h"
#include "shape/beautifier/scene_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

// Walks the four sides in order, eight points to a side, then repeats the start: 33 points in a
// closed stroke. The array holds the first corner twice so that corners[k + 1] exists for the last
// side. With side 20 the step is 2.5, but near 1e7 floats are 1 apart, so the points there land on
// uneven whole numbers.
PointFVector square(const PointF& corner, float side)
{
    PointFVector points;
    const PointF corners[] = {corner, corner + PointF(side, 0), corner + PointF(side, side), corner + PointF(0, side), corner};
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s < 8; ++s) {
            points.push_back(corners[k] + (corners[k + 1] - corners[k]) * (static_cast<float>(s) / 8.0f));
        }
    }
    points.push_back(corner);
    return points;
}

std::vector<VectorPointFVectors> hostileDrawings()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last entry has finite ends, yet its width of 6e38 is beyond the float range and becomes
    // infinite when subtracted.
    std::vector<VectorPointFVectors> drawings{
        {{}},
        {{PointF(5, 5)}},
        {PointFVector(50, PointF(7, 7))},
        {{PointF(0, 0), PointF(1e30f, 1e30f)}},
        {{PointF(0, 0), PointF(nan, 3), PointF(100, 0), PointF(inf, inf), PointF(200, 0)}},
        {{PointF(nan, nan), PointF(nan, nan)}},
        {square(PointF(1e7f, 1e7f), 20)},
        {square(PointF(1e7f, 0), 20), square(PointF(1e7f + 40, 0), 20)},
        {{PointF(-3e38f, 0), PointF(3e38f, 0)}},
    };
    // Random scribbles, some with huge jumps.
    std::mt19937 random(11);
    // The generator's seed is fixed, so a failing scribble comes back on the next run.
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    for (int n = 0; n < 6; ++n) {
        VectorPointFVectors strokes;
        for (int s = 0; s < 4; ++s) {
            PointFVector stroke;
            for (int k = 0; k < 30; ++k) {
                stroke.emplace_back(coordinate(random), coordinate(random));
            }
            // Drawings 1, 3 and 5 get the jump in each stroke; squaring 1e20 overflows a float.
            if (n % 2 == 1) {
                stroke[5] = PointF(1e20f, -1e20f);
            }
            strokes.push_back(stroke);
        }
        drawings.push_back(strokes);
    }
    return drawings;
}

TEST(RecognizersFuzz, HostileStrokes)
{
    const ConnectorRecognizer connectors;
    const Beautifier::SceneRecognizer scenes;
    for (const VectorPointFVectors& strokes : hostileDrawings()) {
        // Zero covers a caller with no usable resolution, where dividing by ppi would not give a
        // finite number.
        for (const float ppi : {160.0f, 0.0f}) {
            const std::vector<ConnectorRecognitionResult> results = connectors.recognize(strokes, ppi);
            std::vector<int> seen(strokes.size(), 0);
            for (const ConnectorRecognitionResult& r : results) {
                for (std::size_t i : r.getIndexesOfGestures()) {
                    // Has to stop the test, since the next line would write outside seen.
                    ASSERT_LT(i, strokes.size());
                    ++seen[i];
                }
            }
            // Counting tells a lost stroke (0) from one reported twice (2).
            for (std::size_t i = 0; i < strokes.size(); ++i) {
                EXPECT_EQ(seen[i], 1) << "stroke " << i;
            }
            Beautifier::SceneStrokeVector sceneStrokes;
            for (const PointFVector& s : strokes) {
                sceneStrokes.emplace_back(s);
            }
            Beautifier::Scene scene;
            scenes.recognize(scene, sceneStrokes, RecognitionContext(ppi));
            // Only an upper bound: several strokes may form one object.
            EXPECT_LE(scene.getChildCount(), strokes.size());
        }
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
