// The polygon context, frame coordinates, the vertex-count registry and the shared predicates.
#include <cmath>

#include <gtest/gtest.h>

#include "line_frame.h"
#include "shape/analyzers/sshape_context.h"
#include "shape/analyzers/sshape_predicates.h"
#include "vertex_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SShape {
namespace {

// Each test builds a small polygon whose sides, corners and scores can be worked out by hand, runs
// one helper on it and compares the outcome with those numbers. The polygons come from
// contextOf(), which passes null for both pointers, so the checks rest on the vertex list alone. A
// context also carries values and a cursor, so the steps of the first test depend on their order.
// Helpers that rewrite their argument, such as makeRegular() and rectifyQuadrilateral(), are
// judged by measuring the polygon afterwards.
SShapeContext contextOf(const PointFVector& vertexes) { return SShapeContext(nullptr, vertexes, 1.0f, 0.0f, nullptr); }

TEST(SShapeContext, CyclicIndexesRotationAndValues)
{
    // Side k runs from vertex k to vertex k + 1, so the sides are 10, 20, 10, 20. Indexes wrap: -1
    // is vertex 3, and 5 is vertex 1 at (10, 0).
    SShapeContext c = contextOf({{0, 0}, {10, 0}, {10, 20}, {0, 20}});
    EXPECT_EQ(c.wrapIndex(-1), 3);
    EXPECT_EQ(c.getVertex(5).x, 10.0f);
    EXPECT_FLOAT_EQ(c.getSideLength(1), 20.0f);
    EXPECT_FLOAT_EQ(c.getPerimeter(), 60.0f);
    EXPECT_NEAR(c.getCornerCosine(0), 0.0f, 1e-6f);
    c.rotateVertexes(4);  // out of range: nothing happens
    c.rotateVertexes(-1);
    EXPECT_EQ(c.getVertex(0).x, 0.0f);
    // Old vertex 2, (10, 20), becomes vertex 0. Unlike the index getters, rotateVertexes() does
    // not wrap its argument, so callers must pass one within the vertex count.
    c.rotateVertexes(2);
    EXPECT_EQ(c.getVertex(0).y, 20.0f);
    EXPECT_FLOAT_EQ(c.getSideLength(0), 10.0f);
    // The cursor hands out its current index and then advances; the rotations above have not moved
    // it.
    EXPECT_EQ(c.nextCursor(), 0);
    EXPECT_EQ(c.nextCursor(), 1);

    EXPECT_EQ(c.getValue(3), 0.0f);
    // The value stored with index -1 is read back from slot 0. Index 1 is then refused, while
    // reading the unset slot 3 just gave 0.
    EXPECT_TRUE(c.setValue(2.5f, -1));
    EXPECT_FALSE(c.setValue(1.0f, 1));
    EXPECT_EQ(c.getValue(0), 2.5f);

    // With no vertexes, a length is NaN, a write is refused and wrapping gives 0, so callers need
    // a NaN check rather than a zero check.
    SShapeContext empty = contextOf({});
    EXPECT_TRUE(std::isnan(empty.getSideLength(0)));
    EXPECT_FALSE(empty.setVertex(0, PointF(1, 1)));
    EXPECT_EQ(empty.wrapIndex(7), 0);
}

TEST(LineFrame, RoundTripAndPointOnTheAxis)
{
    const LineFrame frame = makeLineFrame(PointF(0, 0), PointF(10, 5), PointF(3, 1));
    // The points lie on both sides of the line y = x / 2, and (-4, 2) and (20, -3) project beyond
    // its two defining points. The last one is on the axis, where the side is still -1 rather than
    // 0.
    const PointFVector points{{1, 7}, {-4, 2}, {20, -3}, {0, 0}};
    const std::vector<FrameCoordinate> coordinates = toFrameCoordinates(frame, points);
    EXPECT_EQ(coordinates[3].axisSide, -1);
    EXPECT_EQ(coordinates[3].axisDistance, 0.0f);
    const PointFVector back = fromFrameCoordinates(frame, coordinates);
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(back[k].x, points[k].x, 1e-4f);
        EXPECT_NEAR(back[k].y, points[k].y, 1e-4f);
    }
}

TEST(VertexCountRegistry, CountsWithAnalyzers)
{
    for (int n : {3, 4, 5, 6, 7, 8, 10, 12}) {
        EXPECT_TRUE(createVertexCountAnalyzer(n)) << n;
    }
    // Counts without an analyzer yield an empty pointer, also inside the range (9 and 11), so the
    // result must be tested before use.
    for (int n : {0, 2, 9, 11, 13}) {
        EXPECT_FALSE(createVertexCountAnalyzer(n)) << n;
    }
}

TEST(Predicates, SquaresRectanglesAndRhombi)
{
    SShapeContext square = contextOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(isRectangular(square));
    SShapeContext square2 = contextOf(square.getVertexes());
    EXPECT_TRUE(isSquare(square2));
    // A perfect square scores higher as a square (1.14) than as a rectangle (1.02), which keeps
    // the more specific shape ahead.
    EXPECT_FLOAT_EQ(squareScore(square), 1.14f);
    EXPECT_NEAR(rectangleScore(square), 1.02f, 1e-6f);

    SShapeContext oblong = contextOf({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    EXPECT_FALSE(isSquare(oblong));  // |s0 - s3| = 10 > 60 / 11.2
    // Opposite sides are equal here, while neighbours have the ratio 10 / 17 = 0.59. Comparing
    // neighbours with the 0.6 limit would wrongly reject this rectangle.
    EXPECT_TRUE(hasComparableOppositeSides(contextOf({{0, 0}, {17, 0}, {17, 10}, {0, 10}})));
    // Sides 10, 10, 17, 10: 10 is not more than 0.6 x 17 = 10.2.
    EXPECT_FALSE(hasComparableOppositeSides(contextOf({{0, 0}, {10, 0}, {10, 10}, {-7, 10}})));

    const float h = 10.0f * std::sqrt(3.0f) / 2.0f;
    // All sides are 10 but the corners are 60 and 120 degrees, so equal sides alone do not make a
    // shape rectangular.
    SShapeContext rhombus = contextOf({{0, 0}, {10, 0}, {15, h}, {5, h}});
    EXPECT_FALSE(isRectangular(rhombus));
}

TEST(Predicates, TriangleScores)
{
    const float h = 10.0f * std::sqrt(3.0f) / 2.0f;
    const SShapeContext equilateral = contextOf({{0, 0}, {10, 0}, {5, h}});
    EXPECT_NEAR(isoscelesScore(equilateral), 1.04f, 1e-5f);
    EXPECT_NEAR(equilateralScore(equilateral), 1.0496f, 1e-4f);
    // Right corner at vertex 2.
    EXPECT_NEAR(rightAngleScore(contextOf({{10, 0}, {0, 10}, {0, 0}})), 1.03f, 1e-6f);
}

TEST(Predicates, ReflexVertexesTypicalVertexAndRegularPolygons)
{
    const PointFVector convex{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(findReflexVertexes(convex).empty());
    // Reversing the order flips the sign of each turn, yet a convex outline must still have no
    // reflex vertex.
    EXPECT_TRUE(findReflexVertexes(PointFVector(convex.rbegin(), convex.rend())).empty());
    // Arrowhead with its notch at index 2.
    EXPECT_EQ(findReflexVertexes({{0, 0}, {20, 10}, {5, 10}, {0, 20}}), (std::vector<unsigned>{2}));
    // Vertex 2 lies on the line from vertex 3 to vertex 0, so the path doubles back at vertex 3
    // and the cross product there is 0. Only vertex 2 turns the other way.
    EXPECT_EQ(findReflexVertexes({{0, 0}, {20, 10}, {10, 10}, {20, 20}}).size(), 1u);
    // Bow-tie: two turns each way; the tie goes to the non-negative (left-turn) list.
    EXPECT_EQ(findReflexVertexes({{0, 100}, {100, 100}, {0, 0}, {100, 0}}), (std::vector<unsigned>{2, 3}));

    // One vertex far off the common circle: t = 0.1 gives -1, t = 0 the best match.
    const SShapeContext off = contextOf({{10, 0}, {0, 10}, {-10, 0}, {0, -14}});
    EXPECT_EQ(findTypicalVertex(off, 4, 0.1f), -1);
    EXPECT_GE(findTypicalVertex(off, 4, 0.0f), 0);

    PointFVector pentagon;
    for (int k = 0; k < 5; ++k) {
        const double t = 2 * M_PI * k / 5;
        // Pulling vertex 3 inwards shortens its two sides to about 114.7 against 117.6 for the
        // others, far more than the tolerance below.
        const float r = k == 3 ? 95.0f : 100.0f;
        pentagon.emplace_back(static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t)));
    }
    SShapeContext regular = contextOf(pentagon);
    makeRegular(regular, 5, -1.0f);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(regular.getSideLength(k), regular.getSideLength(0), 1e-2f) << k;
    }
}

TEST(Predicates, RectifyQuadrilateral)
{
    PointFVector rect{{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    const PointFVector before = rect;
    rectifyQuadrilateral(rect);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(rect[k].x, before[k].x, 1e-4f);
        EXPECT_NEAR(rect[k].y, before[k].y, 1e-4f);
    }
    // A parallelogram becomes a rectangle with the same centroid.
    PointFVector slanted{{0, 0}, {20, 0}, {25, 10}, {5, 10}};
    // Before the call the corner cosines are about 0.447 in size, since the slanted side is (5,
    // 10).
    rectifyQuadrilateral(slanted);
    SShapeContext result = contextOf(slanted);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(result.getCornerCosine(k), 0.0f, 1e-4f) << k;
    }
    EXPECT_NEAR(centroid(slanted).x, 12.5f, 1e-4f);
    EXPECT_NEAR(centroid(slanted).y, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
