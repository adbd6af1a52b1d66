// Shaft spacing, mirror completion and the notched-arrow outline.
#include <cmath>

#include <gtest/gtest.h>

#include "analyzers/arrow_geometry.h"
#include "analyzers/notch_arrow_analyzer.h"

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
