// The polygon analyzer, the last resort for strokes nothing else explains: through the recognizer with
// Polygon and Polyline enabled, and directly on stroke models.
#include <sstream>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "shape/analyzers/polygon_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;

// An irregular concave outline of seven corners that no shape family describes.
const PointFVector Irregular{{100, 100}, {300, 80}, {260, 200}, {380, 300}, {200, 360}, {150, 250}, {60, 280}, {100, 103}};

RecognitionContext withFreeShapes(float ppi)
{
    ShapeTypeSet enabled = RecognitionContext(ppi).getEnabledShapeTypes();
    enabled.insert({T::Polygon, T::Polyline});
    return RecognitionContext(ppi, enabled, 0);
}

TEST(PolygonAnalyzer, IrregularClosedStrokeThroughTheRecognizer)
{
    const PointFVector stroke = testhelpers::polylineStroke(Irregular);
    const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize({stroke}, withFreeShapes(160.0f));
    ASSERT_EQ(results.size(), 1u);
    const ShapeInfo& best = results[0].getShapeInfos().front();
    ASSERT_EQ(best.getShapeType(), T::Polygon);
    EXPECT_EQ(best.getRelevance(), 0.2f);
    const PointFVector corners = best.getRecognizedPoints();
    ASSERT_EQ(corners.size(), 7u);
    // Every drawn corner is found within a few pixels.
    for (std::size_t k = 0; k + 1 < Irregular.size(); ++k) {
        float nearest = 1e9f;
        for (const PointF& c : corners) {
            nearest = std::min(nearest, PointF::distance(c, Irregular[k]));
        }
        EXPECT_LT(nearest, 6.0f) << k;
    }
    // Not asked for, it stays Unknown.
    const std::vector<RecognitionResult> plain = ShapeRecognizerV2().recognize({stroke}, RecognitionContext(160.0f));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].getShapeInfos().front().getShapeType(), T::Unknown);
}

TEST(PolygonAnalyzer, OnStrokeModels)
{
    PolygonAnalyzer analyzer;
    const RecognitionContext context = withFreeShapes(160.0f);
    struct Row {
        const char* name;
        PointFVector stroke;
        bool closed;
        T expected;  // Unknown: nothing proposed
        std::size_t corners;
    };
    const Row rows[] = {
        {"seven corners, closed", testhelpers::polylineStroke(Irregular), true, T::Polygon, 7},
        // A closed quadrilateral cleans up to four parts: a polyline, not a polygon.
        {"four corners, closed", testhelpers::polylineStroke({{100, 100}, {300, 120}, {250, 300}, {80, 260}, {100, 103}}),
         true, T::Polyline, 5},
        {"zigzag, open", testhelpers::polylineStroke({{100, 100}, {200, 250}, {300, 100}, {400, 260}}), false, T::Polyline, 4},
        {"one straight part", testhelpers::polylineStroke({{100, 100}, {400, 130}}), false, T::Unknown, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RecognitionAlgorithms::ShapePartsInfo model = row.closed ? testhelpers::closedModel(row.stroke, context)
                                                                       : testhelpers::openModel(row.stroke, context);
        const RecognitionItemPtr item = analyzer.analyze(model, context);
        if (row.expected == T::Unknown) {
            EXPECT_FALSE(item);
            continue;
        }
        ASSERT_TRUE(item);
        ASSERT_EQ(item->getShapeInfos().size(), 1u);
        const ShapeInfo& shape = item->getShapeInfos()[0];
        EXPECT_EQ(shape.getShapeType(), row.expected);
        EXPECT_EQ(shape.getRelevance(), 0.2f);
        EXPECT_EQ(shape.getRecognizedPoints().size(), row.corners);
        // 0 ppi computes with 160.
        const RecognitionContext unknownDensity = withFreeShapes(0.0f);
        const RecognitionItemPtr again = analyzer.analyze(model, unknownDensity);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getShapeInfos()[0].getRecognizedPoints().size(), row.corners);
    }

    // A unit joined from two strokes is never a free polygon.
    RecognitionAlgorithms::ShapePartsInfo joined = testhelpers::openModel(
        testhelpers::polylineStroke({{100, 100}, {200, 250}, {300, 100}}), context);
    joined.join(testhelpers::openModel(testhelpers::polylineStroke({{300, 100}, {400, 260}}), context), true);
    ASSERT_EQ(joined.getStrokeIndexes().size(), 2u);
    EXPECT_FALSE(analyzer.analyze(joined, context));
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
