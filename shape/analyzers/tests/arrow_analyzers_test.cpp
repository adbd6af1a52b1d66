// The arrow analyzers: which counts of shafts and heads each takes, the geometric tests, and the
// regular arrows they build.
#include <cmath>

#include <gtest/gtest.h>

#include "arrow_analyzers.h"
#include "notch_arrow_analyzer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace ArrowAnalyzers {
namespace {

const double DegreesToRadians = M_PI / 180.0;

// A head with its tip at apex, pointing along the direction (degrees), opening by the given angle,
// its wings depth deep along the axis.
ArrowHead headAt(const PointF& apex, double pointing, double opening, float depth)
{
    const double back = (pointing + 180.0) * DegreesToRadians;
    const double half = opening / 2.0 * DegreesToRadians;
    const float wing = depth / static_cast<float>(std::cos(half));
    const auto end = [&](double a) {
        return apex + PointF(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))) * wing;
    };
    return ArrowHead{end(back + half), apex, end(back - half)};
}

bool pointsFinite(const ShapeInfo& shape)
{
    for (const PointF& p : shape.getRecognizedPoints()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

TEST(ArrowAnalyzers, AcceptedCounts)
{
    const CompositeArrowAnalyzer arrow;
    const CompositeDoubleArrowAnalyzer doubleArrow;
    const CompositeLeftArrowAnalyzer left;
    const CompositeLeftRightArrowAnalyzer leftRight;
    const CompositeNotchArrowAnalyzer notch;
    const IArrowAnalyzer* analyzers[] = {&arrow, &doubleArrow, &left, &leftRight, &notch};
    struct Row {
        std::size_t shafts;
        std::size_t heads;
        bool accepted[5];  // in the order above
    };
    const Row rows[] = {
        {1, 1, {true, false, false, false, false}}, {1, 2, {false, true, false, false, false}},
        {2, 1, {false, false, true, false, false}}, {2, 2, {false, false, false, true, true}},
        {0, 1, {false, false, false, false, false}}, {3, 2, {false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.shafts << " shafts, " << row.heads << " heads");
        const std::vector<Line> shafts(row.shafts, Line(PointF(0, 0), PointF(100, 0)));
        const std::vector<ArrowHead> heads(row.heads, ArrowHead{});
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(analyzers[k]->accepts(shafts, heads), row.accepted[k]) << k;
        }
    }
    EXPECT_FLOAT_EQ(arrow.getRelevance(), 0.95f);
    EXPECT_FLOAT_EQ(notch.getRelevance(), 0.6f);
}

TEST(ArrowAnalyzers, ArrowMatch)
{
    // A 300-unit shaft along x with its tip at the origin; heads 0.05 to 0.85 of the shaft wide.
    const std::vector<Line> shafts{Line(PointF(0, 0), PointF(300, 0))};
    struct Row {
        const char* name;
        ArrowHead head;
        bool match;
    };
    const Row rows[] = {
        {"half the shaft wide", ArrowHead{PointF(60, 75), PointF(0, 0), PointF(60, -75)}, true},
        {"0.04 of the shaft wide", ArrowHead{PointF(30, 6), PointF(0, 0), PointF(30, -6)}, false},
        {"0.9 of the shaft wide", ArrowHead{PointF(60, 135), PointF(0, 0), PointF(60, -135)}, false},
        {"pointing back along the shaft", ArrowHead{PointF(-60, 40), PointF(0, 0), PointF(-60, -40)}, false},
        {"tip at the tail end, pointing along the shaft", headAt(PointF(300, 0), 180, 60, 50), false},
        {"tip at the tail end, pointing away: an arrow the other way", headAt(PointF(300, 0), 0, 60, 50), true},
        {"wings on one side", ArrowHead{PointF(60, 75), PointF(0, 0), PointF(60, 5)}, false},
        {"wings badly unbalanced", ArrowHead{PointF(60, 80), PointF(0, 0), PointF(60, -10)}, false},
        {"bisector 60 degrees off the shaft", headAt(PointF(0, 0), 240, 60, 40), false},
        {"apex far beside the shaft line", headAt(PointF(0, 120), 180, 60, 40), false},
    };
    const CompositeArrowAnalyzer analyzer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(analyzer.match(shafts, {row.head}), row.match);
    }
}

TEST(ArrowAnalyzers, ArrowShape)
{
    // The tip is the apex's foot on the shaft; the tail the shaft end farther from it.
    const CompositeArrowAnalyzer analyzer;
    const std::vector<Line> shafts{Line(PointF(300, 2), PointF(0, 2))};
    const ArrowHead head{PointF(50, 40), PointF(-1, 0), PointF(60, -40)};
    ASSERT_TRUE(analyzer.match(shafts, {head}));
    const ShapeInfo shape = analyzer.createShapeInfo(shafts, {head});
    EXPECT_EQ(shape.getShapeType(), ShapeType::Arrow);
    EXPECT_FLOAT_EQ(shape.getRelevance(), 0.95f);
    const PointFVector p = shape.getRecognizedPoints();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(p[0].x, -1.0f, 1e-4f);
    EXPECT_NEAR(p[0].y, 2.0f, 1e-4f);
    EXPECT_NEAR(p[1].x, 55.0f, 1e-3f);  // both wings at the mean depth, mirrored across the shaft
    EXPECT_NEAR(p[2].x, 55.0f, 1e-3f);
    EXPECT_NEAR(p[1].y - 2.0f, -(p[2].y - 2.0f), 1e-3f);
    EXPECT_GT(p[1].y, 2.0f);  // the first wing stays on the side it was drawn
    EXPECT_NEAR(p[3].x, 300.0f, 1e-4f);
    EXPECT_NEAR(p[3].y, 2.0f, 1e-4f);
}

TEST(ArrowAnalyzers, DoubleArrowGetsOneOpeningAndDepth)
{
    const CompositeDoubleArrowAnalyzer analyzer;
    const std::vector<Line> shafts{Line(PointF(0, 0), PointF(300, 0))};
    const std::vector<ArrowHead> heads{headAt(PointF(0, 0), 180, 40, 50), headAt(PointF(300, 0), 0, 60, 50)};
    ASSERT_TRUE(analyzer.match(shafts, heads));
    // Heads pointing at each other, or overlapping on the shaft, are refused.
    EXPECT_FALSE(analyzer.match(shafts, {headAt(PointF(0, 0), 0, 40, 50), heads[1]}));
    EXPECT_FALSE(analyzer.match(shafts, {heads[0], headAt(PointF(30, 0), 180, 60, 50)}));

    const ShapeInfo shape = analyzer.createShapeInfo(shafts, heads);
    EXPECT_EQ(shape.getShapeType(), ShapeType::DoubleArrow);
    EXPECT_FLOAT_EQ(shape.getRelevance(), 1.0f);
    const PointFVector p = shape.getRecognizedPoints();
    ASSERT_EQ(p.size(), 6u);
    // The arccosine of the mean cosine of 40 and 60 degrees: 50.73 degrees for both.
    const double expected = std::acos((std::cos(40 * DegreesToRadians) + std::cos(60 * DegreesToRadians)) / 2.0);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const ArrowHead built{p[3 * k + 1], p[3 * k], p[3 * k + 2]};
        EXPECT_NEAR(std::acos(headOpeningCos(built)), expected, 1e-4);
        EXPECT_NEAR(headDepthSquared(built), 2500.0f, 0.5f);
    }
    EXPECT_NEAR(p[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(p[3].x, 300.0f, 1e-4f);
}

TEST(ArrowAnalyzers, LeftArrow)
{
    const CompositeLeftArrowAnalyzer analyzer;
    // Shaft edges 40 apart, the head 120 wide in front of them.
    const std::vector<Line> shafts{Line(PointF(100, 20), PointF(400, 20)), Line(PointF(400, -20), PointF(100, -20))};
    const ArrowHead head{PointF(100, 60), PointF(0, 0), PointF(100, -60)};
    ASSERT_TRUE(analyzer.match(shafts, {head}));
    const ShapeInfo shape = analyzer.createShapeInfo(shafts, {head});
    EXPECT_EQ(shape.getShapeType(), ShapeType::LeftArrow_Fusion);
    const PointFVector p = shape.getRecognizedPoints();
    ASSERT_EQ(p.size(), 7u);
    const float expected[7][2] = {{0, 0}, {100, 60}, {100, 20}, {400, 20}, {400, -20}, {100, -20}, {100, -60}};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(std::fabs(p[k].x), expected[k][0], 1e-3f);
        EXPECT_NEAR(std::fabs(p[k].y), std::fabs(expected[k][1]), 1e-3f);
    }
    EXPECT_NEAR(p[1].y, -p[6].y, 1e-3f);

    // A wing end on a shaft end, or the head pointing at the shaft, is refused.
    EXPECT_FALSE(analyzer.match(shafts, {ArrowHead{PointF(100, 20.5f), PointF(0, 0), PointF(100, -60)}}));
    EXPECT_FALSE(analyzer.match(shafts, {ArrowHead{PointF(-100, 60), PointF(0, 0), PointF(-100, -60)}}));
}

TEST(ArrowAnalyzers, BlockHeadAsWideAsTheBandIsRefused)
{
    // The edges narrow toward the head: 50 apart where the width is measured (the first edge's
    // first end), 30 at the head. Wing ends outside the edges and the widened band, 48 apart: a
    // ratio of 0.96 to the measured width is refused; 88 apart it is a block arrow.
    const CompositeLeftArrowAnalyzer analyzer;
    const std::vector<Line> shafts{Line(PointF(400, 20), PointF(100, 20)), Line(PointF(100, -10), PointF(400, -30))};
    EXPECT_FALSE(analyzer.match(shafts, {ArrowHead{PointF(100, 30), PointF(0, 6), PointF(100, -18)}}));
    EXPECT_TRUE(analyzer.match(shafts, {ArrowHead{PointF(100, 50), PointF(0, 6), PointF(100, -38)}}));
}

TEST(ArrowAnalyzers, LeftRightArrow)
{
    const CompositeLeftRightArrowAnalyzer analyzer;
    const std::vector<Line> shafts{Line(PointF(100, 20), PointF(400, 20)), Line(PointF(400, -20), PointF(100, -20))};
    const std::vector<ArrowHead> heads{ArrowHead{PointF(100, 60), PointF(0, 0), PointF(100, -60)},
                                       ArrowHead{PointF(400, -60), PointF(500, 0), PointF(400, 60)}};
    ASSERT_TRUE(analyzer.match(shafts, heads));
    // Heads as wide as the band, or pointing inward, are refused.
    EXPECT_FALSE(analyzer.match(shafts, {ArrowHead{PointF(100, 21), PointF(0, 0), PointF(100, -21)}, heads[1]}));
    EXPECT_FALSE(analyzer.match(shafts, {ArrowHead{PointF(0, 60), PointF(100, 0), PointF(0, -60)}, heads[1]}));

    const ShapeInfo shape = analyzer.createShapeInfo(shafts, heads);
    EXPECT_EQ(shape.getShapeType(), ShapeType::LeftRightArrow_Fusion);
    const PointFVector p = shape.getRecognizedPoints();
    ASSERT_EQ(p.size(), 10u);
    // Mean head half width 60 and depth 100, the shaft edges 20 off the axis.
    const float expected[10][2] = {{0, 0},     {100, 60},   {100, 20},   {400, 20}, {400, 60},
                                   {500, 0},   {400, -60},  {400, -20},  {100, -20}, {100, -60}};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(p[k].x, expected[k][0], 1e-3f);
        EXPECT_NEAR(std::fabs(p[k].y), std::fabs(expected[k][1]), 1e-3f);
    }
    EXPECT_NEAR(p[1].y, p[2].y * 3.0f, 1e-3f);  // corner and notch on one side
}

TEST(ArrowAnalyzers, NotchArrowMatchAndHeadOrder)
{
    const CompositeNotchArrowAnalyzer analyzer;
    const std::vector<Line> shafts{Line(PointF(40, -10), PointF(200, -10)), Line(PointF(200, 10), PointF(40, 10))};
    const ArrowHead front{PointF(40, -30), PointF(0, 0), PointF(40, 30)};
    const ArrowHead notch{PointF(200, 10), PointF(180, 0), PointF(200, -10)};
    EXPECT_TRUE(analyzer.match(shafts, {front, notch}));
    EXPECT_TRUE(analyzer.match(shafts, {notch, front}));
    // The notch pointing the other way is a second head, not a notch.
    EXPECT_FALSE(analyzer.match(shafts, {front, ArrowHead{PointF(200, 10), PointF(220, 0), PointF(200, -10)}}));

    // Either order builds the outline the polygon analysis gets from the construction directly.
    const PointFVector direct = analyzer.buildShapeInfo(shafts, {front, notch}).getRecognizedPoints();
    for (const std::vector<ArrowHead>& heads : {std::vector<ArrowHead>{front, notch}, std::vector<ArrowHead>{notch, front}}) {
        const ShapeInfo shape = analyzer.createShapeInfo(shafts, heads);
        EXPECT_EQ(shape.getShapeType(), ShapeType::NotchArrow);
        EXPECT_FLOAT_EQ(shape.getRelevance(), 0.6f);
        const PointFVector p = shape.getRecognizedPoints();
        ASSERT_EQ(p.size(), direct.size());
        for (std::size_t k = 0; k < p.size(); ++k) {
            EXPECT_FLOAT_EQ(p[k].x, direct[k].x) << k;
            EXPECT_FLOAT_EQ(p[k].y, direct[k].y) << k;
        }
    }
}

TEST(ArrowAnalyzers, DegenerateConstructionsGiveNoShape)
{
    // A head that collapses onto its apex has no depth to scale and no wing direction: the double
    // arrow construction divides by zero lengths, and no candidate must come of it.
    const CompositeDoubleArrowAnalyzer doubleArrow;
    const std::vector<Line> shafts{Line(PointF(0, 0), PointF(300, 0))};
    const ShapeInfo collapsed = doubleArrow.createShapeInfo(
        shafts, {ArrowHead{PointF(0, 0), PointF(0, 0), PointF(0, 0)}, headAt(PointF(300, 0), 0, 60, 50)});
    EXPECT_EQ(collapsed.getShapeType(), ShapeType::Unknown);
    // A first wing standing straight across the shaft at the tip gives the regular head no depth.
    const CompositeArrowAnalyzer arrow;
    const ShapeInfo flat = arrow.createShapeInfo(shafts, {ArrowHead{PointF(0, 40), PointF(0, 0), PointF(0, -40)}});
    EXPECT_EQ(flat.getShapeType(), ShapeType::Unknown);
    EXPECT_TRUE(pointsFinite(arrow.createShapeInfo(shafts, {headAt(PointF(0, 0), 180, 60, 40)})));
}

}  // namespace
}  // namespace ArrowAnalyzers
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
