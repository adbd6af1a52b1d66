// Line and head operations of the arrow analyzers, and the notched-arrow outline.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shape/analyzers/arrow_geometry.h"
#include "notch_arrow_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

TEST(ArrowGeometry, LineSpacingAndMirror)
{
    EXPECT_FLOAT_EQ(lineSpacing(Line(PointF(0, 0), PointF(10, 0)), Line(PointF(-5, 7), PointF(20, 7))), 7.0f);
    // Three points give four: the middle one's mirror image across the first-to-last line.
    const PointFVector four = mirrorHalfOutline({{0, 0}, {5, 3}, {10, 0}});
    ASSERT_EQ(four.size(), 4u);
    EXPECT_FLOAT_EQ(four[3].x, 5.0f);
    EXPECT_FLOAT_EQ(four[3].y, -3.0f);
    // Five give eight, the inner three mirrored in reverse order.
    const PointFVector eight = mirrorHalfOutline({{0, 0}, {2, 4}, {4, 2}, {8, 2}, {10, 0}});
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_FLOAT_EQ(eight[5].y, -2.0f);
    EXPECT_FLOAT_EQ(eight[5].x, 8.0f);
    EXPECT_FLOAT_EQ(eight[7].x, 2.0f);
    EXPECT_FLOAT_EQ(eight[7].y, -4.0f);
}

TEST(ArrowGeometry, LineOperationEdgeCases)
{
    // A 100-unit segment lengthened to 1.3 times at both ends stays centred on the input.
    const Line segment(PointF(0, 0), PointF(100, 0));
    const Line both = extendLine(segment, 1.3f, 2);
    EXPECT_FLOAT_EQ(both.length(), 130.0f);
    EXPECT_FLOAT_EQ(both.p1.x, -15.0f);
    EXPECT_FLOAT_EQ(both.p2.x, 115.0f);
    EXPECT_FLOAT_EQ(extendLine(segment, 1.3f, 0).p1.x, -30.0f);
    EXPECT_FLOAT_EQ(extendLine(segment, 1.3f, 1).p2.x, 130.0f);
    EXPECT_FALSE(extendLine(segment, 1.3f, 3).isValid());

    // Segments no longer than 0.1 have no longest line; otherwise the first of equal lengths wins.
    const LongestLine tiny = longestLine({Line(PointF(0, 0), PointF(0.1f, 0)), Line(PointF(5, 5), PointF(5.05f, 5))});
    EXPECT_FALSE(tiny.line.isValid());
    EXPECT_NEAR(tiny.length, 0.1f, 1e-6f);
    const LongestLine first = longestLine({Line(PointF(0, 0), PointF(3, 4)), Line(PointF(9, 9), PointF(14, 9))});
    EXPECT_EQ(first.line, Line(PointF(0, 0), PointF(3, 4)));
    EXPECT_FLOAT_EQ(longestLine({}).length, 0.0f);

    // Partly overlapping segments: the end whose foot misses the other segment is infinitely far,
    // and comes first as the larger distance.
    const std::pair<float, float> d = endPointDistances(segment, Line(PointF(50, 3), PointF(150, 4)));
    EXPECT_EQ(d.first, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(d.second, 3.0f);

    // Strictly nearer than the distance to the infinite line, anywhere along it.
    const Line slanted(PointF(10, 10), PointF(40, 50));
    const PointF across(-0.8f, 0.6f);  // unit normal of the slanted line
    for (const float along : {-100.0f, 0.0f, 25.0f, 400.0f}) {
        SCOPED_TRACE(along);
        const PointF base = slanted.p1 + PointF(0.6f, 0.8f) * along;
        EXPECT_TRUE(slanted.isNearFirstPointAlong(base + across * 0.5f, 1.0f));
        EXPECT_TRUE(slanted.isNearFirstPointAlong(base - across * 0.5f, 1.0f));
        EXPECT_FALSE(slanted.isNearFirstPointAlong(base + across * 1.001f, 1.0f));
    }
    EXPECT_FALSE(segment.isNearFirstPointAlong(PointF(70, 1.0f), 1.0f));
    EXPECT_FALSE(segment.isNearFirstPointAlong(PointF(-20, -1.0f), 1.0f));

    // Orientation, angle and overlap.
    EXPECT_EQ(orientLineFrom(segment, PointF(90, 5)), Line(PointF(100, 0), PointF(0, 0)));
    EXPECT_FLOAT_EQ(cosAngleBetween(segment, Line(PointF(0, 0), PointF(0, 0))), 1.0f);
    EXPECT_FLOAT_EQ(cosAngleBetween(segment, Line(PointF(3, 3), PointF(-7, 3))), -1.0f);
    EXPECT_TRUE(doSegmentsOverlap(segment, Line(PointF(40, 5), PointF(200, 5)), 0.3f));   // 60 of the shorter 100
    EXPECT_FALSE(doSegmentsOverlap(segment, Line(PointF(80, 5), PointF(200, 5)), 0.3f));  // 20 of 100
    EXPECT_FALSE(doSegmentsOverlap(segment, Line(PointF(120, 5), PointF(200, 5)), 0.0f));
    EXPECT_FALSE(doSegmentsOverlap(segment, Line(), 0.0f));
}

TEST(ArrowGeometry, HeadOperations)
{
    // A head at the origin opening to the right by 90 degrees.
    const ArrowHead head{PointF(30, 30), PointF(0, 0), PointF(30, -30)};
    EXPECT_TRUE(isBehindHead(head.apex, head));  // exactly between the corners behind and in front
    EXPECT_TRUE(isBehindHead(PointF(100, 3), head));
    EXPECT_FALSE(isBehindHead(PointF(-1, 0), head));
    EXPECT_NEAR(headOpeningCos(head), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(headOpeningCos(ArrowHead{PointF(5, 5), PointF(5, 5), PointF(5, 5)}), 1.0f);
    EXPECT_NEAR(headDepthSquared(head), 900.0f, 1e-2f);
    EXPECT_TRUE(isHeadAlignedWith(Line(PointF(0, 1), PointF(200, 1)), head, 0.1f));
    EXPECT_FALSE(isHeadAlignedWith(Line(PointF(0, 0), PointF(0, 200)), head, 0.1f));

    // A shaft behind the head; one drawn ahead of the tip is not.
    const Line shaft(PointF(0, 0), PointF(200, 0));
    EXPECT_TRUE(isShaftBehindHead(shaft, head));
    EXPECT_TRUE(areWingsBalanced(shaft, head, 0.6f, 27.0f));
    EXPECT_FALSE(areWingsBalanced(shaft, ArrowHead{PointF(30, 30), PointF(0, 0), PointF(30, 2)}, 0.6f, 27.0f));
    EXPECT_TRUE(isHeadInForwardCone(shaft, shaft, head, 400.0f, 0.43633232f, 0.4f));
    EXPECT_FALSE(isHeadInForwardCone(shaft, shaft, ArrowHead{PointF(30, 30), PointF(0, 60), PointF(30, -30)}, 400.0f,
                                     0.43633232f, 0.4f));

    // A skewed head on the shaft made regular: tip on the shaft, both wings at the mean depth, the
    // first along the drawn first wing, the second its mirror image.
    const ArrowHead skewed{PointF(20, 25), PointF(0, 1), PointF(40, -30)};
    const ArrowHead regular = symmetricHead(shaft, shaft, skewed);
    EXPECT_NEAR(regular.apex.x, 0.0f, 1e-4f);
    EXPECT_NEAR(regular.apex.y, 0.0f, 1e-4f);
    EXPECT_NEAR(regular.w1.x, 30.0f, 1e-3f);
    EXPECT_NEAR(regular.w2.x, 30.0f, 1e-3f);
    EXPECT_NEAR(regular.w1.y, -regular.w2.y, 1e-3f);
    EXPECT_NEAR(regular.w1.y / regular.w1.x, 25.0f / 20.0f, 1e-3f);  // along the line from w1 to the tip

    // Scaling the depth keeps the opening.
    const ArrowHead deeper = scaleHeadDepth(head, 3600.0f);
    EXPECT_NEAR(deeper.w1.x, 60.0f, 1e-3f);
    EXPECT_NEAR(deeper.w1.y, 60.0f, 1e-3f);
    EXPECT_NEAR(deeper.w2.y, -60.0f, 1e-3f);
}

TEST(NotchArrowOutline, SymmetricAboutTheAxis)
{
    // Shaft edges y = +-10 from x = 40 to 200, head tip at (0, 0) with barbs at x = 40, y = +-30, the
    // notch at (180, 0) between the shaft ends at x = 200.
    const ArrowAnalyzers::CompositeNotchArrowAnalyzer builder;
    const ShapeInfo shape = builder.buildShapeInfo(
        {Line(PointF(40, -10), PointF(200, -10)), Line(PointF(200, 10), PointF(40, 10))},
        {ArrowHead{PointF(40, -30), PointF(0, 0), PointF(40, 30)}, ArrowHead{PointF(200, 10), PointF(180, 0), PointF(200, -10)}});
    EXPECT_EQ(shape.getShapeType(), ShapeType::NotchArrow);
    EXPECT_FLOAT_EQ(shape.getRelevance(), 0.6f);
    const PointFVector p = shape.getRecognizedPoints();
    ASSERT_EQ(p.size(), 8u);
    EXPECT_NEAR(p[0].x, 0.0f, 1e-4f);  // the tip
    EXPECT_NEAR(p[4].x, 180.0f, 1e-4f);  // the notch
    for (int k = 1; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(p[k].x, p[8 - k].x, 1e-3f);
        EXPECT_NEAR(p[k].y, -p[8 - k].y, 1e-3f);
    }
    // The head: 40 deep and 30 to each side; the shaft half width 10.
    EXPECT_NEAR(std::fabs(p[1].y), 30.0f, 1e-3f);
    EXPECT_NEAR(p[1].x, 40.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(p[2].y), 10.0f, 1e-3f);
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
