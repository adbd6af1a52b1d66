// Primitive extraction: size-adaptive parameters, corner search and merging, resampling, and the
// decomposition of realistic strokes into line and arc parts.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shape/geometry/pixel_density.h"
#include "shape/geometry/primitives_extractor.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_parts_info.h"
#include "shape/geometry/tests/stroke_generator.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace RecognitionAlgorithms {
namespace {

using Recognition::RecognitionContext;

// The linearizer's chain on one stroke.
ShapePartVector decompose(const PointFVector& stroke, float ppi, PointFVector* resampledOut = nullptr)
{
    const RecognitionContext context(ppi);
    const PrimitivesExtractor extractor(PrimitivesExtractionParams::forStroke(context, RectF::boundingRect(stroke)));
    std::vector<unsigned> corners;
    extractor.findSharpCorners(stroke, corners);
    extractor.mergeCloseCorners(stroke, corners);
    PointFVector resampled;
    std::vector<unsigned> resampledCorners;
    extractor.resampleBetweenCorners(stroke, corners, resampled, resampledCorners);
    if (resampledOut != nullptr) {
        *resampledOut = resampled;
    }
    return extractor.extract(resampled, resampledCorners, true);
}

TEST(PrimitivesExtractionParams, AdaptToSizeAndDensity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        float ppi;
        float size;  // the stroke's larger side, pixels
        float cornerMerge, resampleStep, minPartLength, straightMergeCos;
    };
    // Expected values: the inch-based lengths times the density (160 when unknown): 0.0175 inch, a
    // step of 0.01 inch below 0.45 inch across and 0.04 inch above, parts of 0.04 or 0.06 inch.
    const Row rows[] = {
        {"ppi 0 means 160, small stroke", 0.0f, 50.0f, 2.8f, 1.6f, 6.4f, 0.5f},
        {"ppi 0, large stroke", 0.0f, 300.0f, 2.8f, 6.4f, 9.6f, 0.9f},
        {"ppi 320, 100 px is small", 320.0f, 100.0f, 5.6f, 3.2f, 12.8f, 0.5f},
        {"ppi within the tolerance of 0", 1e-8f, 50.0f, 2.8f, 1.6f, 6.4f, 0.5f},
        // Unusable densities count as unknown: no negative or NaN steps.
        {"negative ppi", -200.0f, 50.0f, 2.8f, 1.6f, 6.4f, 0.5f},
        {"NaN ppi", nan, 50.0f, 2.8f, 1.6f, 6.4f, 0.5f},
        {"infinite ppi", inf, 300.0f, 2.8f, 6.4f, 9.6f, 0.9f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PrimitivesExtractionParams p =
            PrimitivesExtractionParams::forStroke(RecognitionContext(row.ppi), RectF(0, 0, row.size, row.size / 5));
        EXPECT_FLOAT_EQ(p.cornerMergeDistance, row.cornerMerge);
        EXPECT_FLOAT_EQ(p.resampleStep, row.resampleStep);
        EXPECT_FLOAT_EQ(p.minPartLength, row.minPartLength);
        EXPECT_FLOAT_EQ(p.straightMergeCos, row.straightMergeCos);
        EXPECT_FLOAT_EQ(p.thinningDistance, 0.01f * row.size / 5);
    }
    EXPECT_FLOAT_EQ(Recognition::divideByPPI(320.0f, -1.0f), 2.0f);
}

TEST(PrimitivesExtractor, CornersAreFoundAndMerged)
{
    const PrimitivesExtractor extractor{PrimitivesExtractionParams()};  // merge distance 7
    std::vector<unsigned> corners;

    extractor.findSharpCorners({PointF(3, 3)}, corners);
    EXPECT_EQ(corners, std::vector<unsigned>{0});
    extractor.findSharpCorners({PointF(0, 0), PointF(9, 0)}, corners);
    EXPECT_EQ(corners, (std::vector<unsigned>{0, 1}));

    // Three close corners in the middle collapse to the sharpest (index 11: about 164 degrees against
    // the corners two places away, the others about 170); the one near the start is dropped and the
    // one near the end replaced by the end.
    PointFVector points;
    for (int i = 0; i <= 30; ++i) {
        points.emplace_back(static_cast<float>(i * 3), 0.0f);
    }
    points[10] = PointF(30, 0);
    points[11] = PointF(31, 4);
    points[12] = PointF(33, 0.5f);
    corners = {0, 1, 10, 11, 12, 20, 29, 30};
    extractor.mergeCloseCorners(points, corners);
    EXPECT_EQ(corners, (std::vector<unsigned>{0, 11, 20, 30}));
}

TEST(PrimitivesExtractor, ResamplesEveryStretchEvenly)
{
    PrimitivesExtractionParams params;
    params.resampleStep = 15.0f;
    params.thinningDistance = 0.5f;
    const PrimitivesExtractor extractor(params);
    // A stretch of length 44 with step 15: two points inside, at 44/3 and 88/3.
    PointFVector resampled;
    std::vector<unsigned> corners;
    extractor.resampleBetweenCorners({PointF(0, 0), PointF(10, 0), PointF(10.2f, 0), PointF(44, 0)}, {0, 3}, resampled,
                                     corners);
    testhelpers::expectPointsNear(resampled, {PointF(0, 0), PointF(44.0f / 3, 0), PointF(88.0f / 3, 0), PointF(44, 0)},
                                  1e-4f);
    EXPECT_EQ(corners, (std::vector<unsigned>{0, 3}));

    // Non-finite points never turn into a point count.
    const float inf = std::numeric_limits<float>::infinity();
    extractor.resampleBetweenCorners({PointF(0, 0), PointF(inf, 0), PointF(5, 5)}, {0, 2}, resampled, corners);
    EXPECT_LE(resampled.size(), 3u);

    // Stretches that are each finite and long, and one whose length overflows a float (its squared
    // length does): the total is infinite, so the step is not coarsened, yet the stroke as a whole
    // still gets at most MaxResampledPoints inner points (each finite stretch once got that many).
    PointFVector zigzag;
    std::vector<unsigned> zigzagCorners;
    for (unsigned i = 0; i < 9; ++i) {
        zigzag.push_back(PointF(i % 2 == 0 ? 0.0f : 1e18f, 0));
        zigzagCorners.push_back(i);
    }
    zigzag.push_back(PointF(1e30f, 0));
    zigzagCorners.push_back(9);
    extractor.resampleBetweenCorners(zigzag, zigzagCorners, resampled, corners);
    EXPECT_LE(resampled.size(), PrimitivesExtractor::MaxResampledPoints + zigzag.size());
    EXPECT_EQ(corners.size(), zigzag.size());
}

TEST(PrimitivesExtractor, SimplePolylines)
{
    PrimitivesExtractionParams params;
    const PrimitivesExtractor extractor(params);
    struct Row {
        const char* name;
        PointFVector points;
        std::vector<unsigned> corners;
        unsigned straightParts;
    };
    PointFVector lShape;
    for (int i = 0; i <= 10; ++i) {
        lShape.emplace_back(static_cast<float>(i * 10), 0.0f);
    }
    for (int i = 1; i <= 10; ++i) {
        lShape.emplace_back(100.0f, static_cast<float>(i * 10));
    }
    const Row rows[] = {
        {"two points", {PointF(0, 0), PointF(60, 20)}, {0, 1}, 1},
        {"one point", {PointF(0, 0)}, {0}, 0},
        {"right angle", lShape, {0, 10, 20}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShapePartVector parts = extractor.extract(row.points, row.corners, true);
        ASSERT_EQ(parts.size(), row.straightParts);
        for (const ShapePart& part : parts) {
            EXPECT_TRUE(part.isStraight());
        }
    }

    // A long straight stroke with a bump of 10 % of its length in the middle becomes two straight parts.
    const auto bumped = [](float apex) {
        PointFVector points;
        for (int i = 0; i <= 40; ++i) {
            const float x = static_cast<float>(i * 5);
            const float y = x <= apex ? 20.0f * x / apex : 20.0f * (200.0f - x) / (200.0f - apex);
            points.emplace_back(x, y);
        }
        return points;
    };
    PrimitivesExtractionParams merging;
    merging.straightMergeCos = 0.9f;
    const PrimitivesExtractor bumpExtractor(merging);
    const PointFVector middle = bumped(100.0f);
    EXPECT_EQ(bumpExtractor.extract(middle, {0, 40}, false).size(), 2u);
}

TEST(PrimitivesExtractor, RealisticStrokesDecomposeIntoTheirParts)
{
    struct Row {
        const char* name;
        unsigned seed;
        int kind;  // 0 straight, 1 circle, 2 rectangle, 3 L with hooks
    };
    const Row rows[] = {{"straight", 1, 0}, {"straight 2", 2, 0}, {"circle", 3, 1}, {"circle 2", 4, 1},
                        {"rectangle", 5, 2}, {"rectangle 2", 6, 2}, {"L with hooks", 7, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testhelpers::StrokeGenerator generator(row.seed);
        PointFVector stroke;
        switch (row.kind) {
        case 0:
            stroke = generator.roundedPolyline({PointF(20, 40), PointF(420, 190)}, 0.0f, 2.0f, 9.0f);
            generator.jitter(stroke, 0.6f);
            break;
        case 1:
            stroke = generator.arc(PointF(200, 200), 90.0f, 0.3f, 2 * 3.14159265f, 2.0f, 8.0f);
            generator.jitter(stroke, 0.5f);
            break;
        case 2:
            stroke = generator.roundedPolyline(
                {PointF(50, 50), PointF(350, 50), PointF(350, 250), PointF(50, 250), PointF(50, 50)}, 6.0f, 2.0f, 8.0f);
            generator.jitter(stroke, 0.5f);
            break;
        default:
            stroke = generator.roundedPolyline({PointF(50, 50), PointF(50, 300), PointF(300, 300)}, 4.0f, 2.0f, 7.0f);
            generator.jitter(stroke, 0.4f);
            generator.addEndHooks(stroke, 8.0f);
            break;
        }
        PointFVector resampledPoints;
        const ShapePartVector parts = decompose(stroke, 160.0f, &resampledPoints);
        ASSERT_FALSE(parts.empty());
        unsigned straight = 0;
        unsigned arcs = 0;
        for (const ShapePart& part : parts) {
            EXPECT_TRUE(part.isStraight() != part.isArc());
            straight += part.isStraight() ? 1 : 0;
            if (part.isArc()) {
                ++arcs;
                // Every arc of the circle lies on that circle.
                if (row.kind == 1) {
                    EXPECT_TRUE(part.arc.getEllipse().isEllipse());
                    EXPECT_NEAR(part.arc.getEllipse().center().x, 200.0f, 6.0f);
                    EXPECT_NEAR(part.arc.getEllipse().semiAxes().first, 90.0, 6.0);
                }
            }
        }
        switch (row.kind) {
        case 0:
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_EQ(straight, 1u);
            EXPECT_LT(PointF::distance(parts[0].segment.p1, PointF(20, 40)), 4.0f);
            EXPECT_LT(PointF::distance(parts[0].segment.p2, PointF(420, 190)), 4.0f);
            break;
        case 1: {
            // Arcs carry most of the circle; what is straight is a short stretch that a line explains
            // as well (joining and closing the parts comes later in the pipeline).
            EXPECT_GE(arcs, 1u);
            float arcLength = 0.0f;
            float total = 0.0f;
            for (const ShapePart& part : parts) {
                const float l = ShapePartsInfo(parts, resampledPoints, 0, false).getPartLength(
                    static_cast<unsigned>(&part - parts.data()));
                total += l;
                arcLength += part.isArc() ? l : 0.0f;
            }
            EXPECT_GT(arcLength, 0.8f * total);
            break;
        }
        case 2:
            // The four sides, each a long straight part.
            EXPECT_EQ(straight, 4u);
            EXPECT_EQ(arcs, 0u);
            break;
        default:
            // Two legs; the hooks are at most short extra parts.
            EXPECT_GE(straight, 2u);
            unsigned longLegs = 0;
            for (const ShapePart& part : parts) {
                longLegs += part.isStraight() && part.segment.length() > 200.0f ? 1 : 0;
            }
            EXPECT_EQ(longLegs, 2u);
            break;
        }
    }
}

}  // namespace
}  // namespace RecognitionAlgorithms
}  // namespace NRR
