// Wave banners and flowchart documents drawn as one closed stroke, through the recognizer.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "shape/analyzers/tests/curve_models.h"
#include "wave_analyzer.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

// A banner width x height from the top left corner: the top edge one sine period of the amplitude,
// the right side down, the bottom edge back along a sine of the bottom amplitude, the left side up.
PointFVector banner(PointF topLeft, float width, float height, float top, float bottom, float leftSlant = 0.0f)
{
    PointFVector points;
    const int n = static_cast<int>(width / 3.0f);
    for (int k = 0; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        points.emplace_back(topLeft.x + width * t, topLeft.y + top * static_cast<float>(std::sin(2.0 * M_PI * t)));
    }
    const PointFVector right = testhelpers::polylineStroke({points.back(), topLeft + PointF(width, height)}, 0.2f);
    points.insert(points.end(), right.begin() + 1, right.end());
    for (int k = n - 1; k >= 0; --k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        points.emplace_back(topLeft.x + leftSlant * (1.0f - t) + (width - leftSlant * (1.0f - t)) * t,
                            topLeft.y + height + bottom * static_cast<float>(std::sin(2.0 * M_PI * t)));
    }
    const PointFVector left = testhelpers::polylineStroke({points.back(), topLeft + PointF(0, 3)}, 0.2f);
    points.insert(points.end(), left.begin() + 1, left.end());
    return points;
}

PointFVector turned(PointFVector points, double degrees)
{
    rotatePoints(points, PointF(250, 180), degrees * M_PI / 180.0);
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

TEST(WaveAnalyzer, BannersThroughTheRecognizer)
{
    const RecognitionContext context(160.0f);
    struct Row {
        const char* name;
        PointFVector stroke;
        bool wave;
    };
    const Row rows[] = {
        {"edges in phase", banner(PointF(100, 100), 300, 160, 25, 25), true},
        {"edges in opposite phases", banner(PointF(100, 100), 300, 160, 25, -25), false},
        {"bottom edge a quarter as high (under 0.3)", banner(PointF(100, 100), 300, 160, 28, 7), false},
        {"turned by 10 degrees: sides within 15 of vertical", turned(banner(PointF(100, 100), 300, 160, 25, 25), 10), true},
        {"turned by 25 degrees", turned(banner(PointF(100, 100), 300, 160, 25, 25), 25), false},
        // The right side drawn upright, the left one leaning out: within 20 degrees of the right side.
        {"left side leaning 19 degrees", banner(PointF(100, 100), 300, 160, 25, 25, 55.1f), true},
        {"left side leaning 21 degrees", banner(PointF(100, 100), 300, 160, 25, 25, 61.4f), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize({row.stroke}, context);
        SCOPED_TRACE(describe(results));
        ASSERT_EQ(results.size(), 1u);
        const ShapeInfo& best = results[0].getShapeInfos().front();
        EXPECT_EQ(best.getShapeType() == T::Wave, row.wave);
        if (row.wave) {
            EXPECT_EQ(best.getRecognizedPoints().size(), 8u);
        }
    }
}

// A document symbol: the left side up from the bottom left corner, the top, the right side down, and
// the bottom back as one sine period of the amplitude (0 for a straight bottom).
PointFVector document(PointF bottomLeft, float width, float height, float amplitude, bool halfPeriod = false,
                      float rightRise = 0.0f)
{
    PointFVector points = testhelpers::polylineStroke({bottomLeft, bottomLeft + PointF(0, -height),
                                                       bottomLeft + PointF(width, -height),
                                                       bottomLeft + PointF(width, -rightRise)},
                                                      0.2f);
    const int n = static_cast<int>(width / 3.0f);
    const double period = halfPeriod ? M_PI : 2.0 * M_PI;
    for (int k = n - 1; k >= 1; --k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        points.emplace_back(bottomLeft.x + width * t,
                            bottomLeft.y - rightRise * t + amplitude * static_cast<float>(std::sin(period * t)));
    }
    points.push_back(bottomLeft + PointF(0, -2));
    return points;
}

TEST(FlowchartDocumentAnalyzer, DocumentsThroughTheRecognizer)
{
    const RecognitionContext context(160.0f);
    struct Row {
        const char* name;
        PointFVector stroke;
        bool document;
    };
    const Row rows[] = {
        {"an S-shaped bottom", document(PointF(100, 300), 300, 200, 30), true},
        {"a straight bottom: a rectangle", document(PointF(100, 300), 300, 200, 0), false},
        // Bulging one way by 4 % of the longest side: under 0.11 of it.
        {"a shallow one-way bulge", document(PointF(100, 300), 300, 200, 12, true), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize({row.stroke}, context);
        SCOPED_TRACE(describe(results));
        ASSERT_EQ(results.size(), 1u);
        const ShapeInfo& best = results[0].getShapeInfos().front();
        EXPECT_EQ(best.getShapeType() == T::FlowchartDocument, row.document);
        if (row.document) {
            const PointFVector p = best.getRecognizedPoints();
            ASSERT_EQ(p.size(), 6u);
            // The top corners come last, the bottom corners first, within a few pixels of the drawing.
            EXPECT_NEAR(std::min(p[4].y, p[5].y), 100.0f, 6.0f);
            EXPECT_NEAR(std::max(p[0].y, p[3].y), 300.0f, 6.0f);
        }
    }
    // A slanted bottom stays slanted: after squaring, the sides get back their drawn lengths.
    const std::vector<RecognitionResult> slanted =
        ShapeRecognizerV2().recognize({document(PointF(100, 300), 300, 200, 30, false, 30)}, context);
    SCOPED_TRACE(describe(slanted));
    ASSERT_EQ(slanted.size(), 1u);
    ASSERT_EQ(slanted[0].getShapeInfos().front().getShapeType(), T::FlowchartDocument);
    const PointFVector p = slanted[0].getShapeInfos().front().getRecognizedPoints();
    const float a = PointF::distance(p[0], p[5]);
    const float c = PointF::distance(p[3], p[4]);
    EXPECT_NEAR(std::min(a, c), 170.0f, 6.0f);
    EXPECT_NEAR(std::max(a, c), 200.0f, 6.0f);
}


// A banner's stroke model with its top edge as three straight parts whose chords meet at the given
// joints; the other edges and sides one straight part each. The points stay the smooth banner.
TEST(WaveAnalyzer, SharpJointsOnStrokeModels)
{
    const RecognitionContext context(160.0f);
    const PointFVector points = banner(PointF(100, 100), 300, 160, 25, 25);
    const auto nearest = [&](const PointF& q) {
        std::size_t best = 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (PointF::distance(points[k], q) < PointF::distance(points[best], q)) {
                best = k;
            }
        }
        return static_cast<int>(best);
    };
    const int topEnd = nearest(PointF(400, 100));
    const int rightEnd = nearest(PointF(400, 260));
    const int bottomEnd = nearest(PointF(100, 260));
    const int last = static_cast<int>(points.size()) - 1;
    const auto straight = [&](int first, int lastIndex) {
        RecognitionAlgorithms::ShapePart part(points, first, lastIndex);
        part.segment = part.chord;
        return part;
    };
    struct Row {
        const char* name;
        PointF j1;
        PointF j2;
        bool wave;
    };
    const Row rows[] = {
        {"joints on the drawn edge", points[topEnd / 3], points[2 * topEnd / 3], true},
        {"one sharp joint (84 degrees)", PointF(200, 200), PointF(300, 78.4f), true},
        {"two sharp joints (72 degrees each)", PointF(200, 200), PointF(300, 0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecognitionAlgorithms::ShapePartVector parts{straight(0, topEnd / 3), straight(topEnd / 3, 2 * topEnd / 3),
                                                     straight(2 * topEnd / 3, topEnd), straight(topEnd, rightEnd),
                                                     straight(rightEnd, bottomEnd), straight(bottomEnd, last)};
        parts[0].chord.p2 = parts[0].segment.p2 = row.j1;
        parts[1].chord = parts[1].segment = Line(row.j1, row.j2);
        parts[2].chord.p1 = parts[2].segment.p1 = row.j2;
        SmartLines::WaveAnalyzer analyzer;
        const RecognitionItemPtr item =
            analyzer.analyze(RecognitionAlgorithms::ShapePartsInfo(parts, points, 0, true), context);
        EXPECT_EQ(static_cast<bool>(item), row.wave);
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
