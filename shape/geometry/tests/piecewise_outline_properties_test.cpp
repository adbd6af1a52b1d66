// Piecewise closed outlines: the split of chords and moons by length (with the small counts at which
// an arc gives back its own points), the joined flowchart outlines and their point counts, waves,
// pies and oval callouts, and outlines with a zero-length piece.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/geometry/shape_info.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace Recognition {
namespace {

const double Pi = 3.14159265358979323846;

double distance(const PointF& a, const PointF& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Start (10, 0), apex (0, -10), end (-10, 0), centre (0, 0): a half circle closed by its diameter.
const PointFVector HalfDisc = {PointF(10, 0), PointF(0, -10), PointF(-10, 0), PointF(0, 0)};

TEST(ChordProperties, PointsSharedOutByLength)
{
    const ShapeInfo chord(ShapeType::HalfCircle, HalfDisc);
    const double arc = 10 * Pi;
    EXPECT_NEAR(chord.getLength(), arc + 20, 1e-4);

    // n = 10: the arc gets trunc(10 * 10pi / (10pi + 20)) = 6 points, the chord the other 4.
    const VectorPointFVectors ten = chord.generatePoints(10);
    ASSERT_EQ(ten.size(), 1u);
    ASSERT_EQ(ten[0].size(), 10u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(distance(ten[0][i], PointF(0, 0)), 10, 1e-4) << i;
        EXPECT_LE(ten[0][i].y, 1e-4f) << i;
    }
    // The arc's end and the chord's start are the same point, drawn twice.
    testhelpers::expectPointsNear({ten[0][5], ten[0][6]}, {PointF(-10, 0), PointF(-10, 0)}, 1e-4f);
    testhelpers::expectPointsNear(PointFVector(ten[0].begin() + 6, ten[0].end()),
                                  {PointF(-10, 0), PointF(-10.0f / 3, 0), PointF(10.0f / 3, 0), PointF(10, 0)}, 1e-4f);

    // n = 8: trunc(8 * 10pi / (10pi + 20)) = 4, and an arc asked for no more than its four points gives
    // them back as they are, centre included.
    const VectorPointFVectors eight = chord.generatePoints(8);
    ASSERT_EQ(eight.size(), 1u);
    testhelpers::expectPointsNear(eight[0],
                                  {PointF(10, 0), PointF(0, -10), PointF(-10, 0), PointF(0, 0), PointF(-10, 0),
                                   PointF(-10.0f / 3, 0), PointF(10.0f / 3, 0), PointF(10, 0)},
                                  1e-4f);

    testhelpers::expectPointsNear(chord.generatePoints(4)[0], HalfDisc, 0.0f);
    testhelpers::expectRectNear(chord.getBounds(), RectF(-10, -10, 10, 0), 1e-3f);
}

TEST(ChordProperties, OtherPointCounts)
{
    // More points than the four: an open polyline through all of them; fewer: nothing.
    const PointFVector five = {PointF(0, 0), PointF(3, 4), PointF(6, 0), PointF(6, 5), PointF(0, 5)};
    for (ShapeType type : {ShapeType::Chord, ShapeType::Moon}) {
        SCOPED_TRACE(shapeTypeName(type));
        PointFVector more = five;
        more.insert(more.end(), {PointF(0, 9), PointF(4, 9)});
        const ShapeInfo open(type, more);
        EXPECT_EQ(open.getLength(), 5.0f + 5.0f + 5.0f + 6.0f + 4.0f + 4.0f);
        ASSERT_EQ(open.generatePoints(30).size(), 1u);
        EXPECT_EQ(open.generatePoints(30)[0].size(), 30u);
        const ShapeInfo fewer(type, PointFVector(five.begin(), five.begin() + 3));
        EXPECT_EQ(fewer.getLength(), 0.0f);
        EXPECT_TRUE(fewer.generatePoints(30).empty());
    }
    // A chord whose points all coincide has no length to share out.
    EXPECT_TRUE(ShapeInfo(ShapeType::Chord, PointFVector(4, PointF(2, 2))).generatePoints(9).empty());
}

TEST(MoonProperties, OuterAndInnerArcs)
{
    // Outer arc: the left half of the circle of radius 10 about the origin, horns (0, -10) and (0, 10).
    // Inner arc back through (-4, 0): the circle through the horns and that apex has its centre at
    // (10.5, 0) (10.5^2 + 10^2 = 14.5^2) and radius 14.5.
    const PointFVector moon = {PointF(0, -10), PointF(-10, 0), PointF(0, 10),
                               PointF(-4, 0),  PointF(0, 0),   PointF(10.5f, 0)};
    const ShapeInfo info(ShapeType::Moon, moon);
    const double outer = 10 * Pi;
    const double inner = 14.5 * 2 * std::atan2(10.0, 10.5);
    EXPECT_NEAR(info.getLength(), outer + inner, 1e-3);

    // trunc(20 * outer / (outer + inner)) = 11 points on the outer circle, then 9 on the inner.
    const VectorPointFVectors outline = info.generatePoints(20);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        if (i < 11) {
            EXPECT_NEAR(distance(outline[0][i], PointF(0, 0)), 10, 1e-3);
        } else {
            EXPECT_NEAR(distance(outline[0][i], PointF(10.5f, 0)), 14.5, 1e-3);
        }
    }
    testhelpers::expectPointsNear({outline[0][10], outline[0][11], outline[0][19]},
                                  {PointF(0, 10), PointF(0, 10), PointF(0, -10)}, 1e-3f);
}

// A stadium 40 wide and 20 high: rounded ends about (30, 10) and (10, 10), straight top and bottom.
const PointFVector Stadium = {PointF(30, 0),  PointF(40, 10), PointF(30, 20),
                              PointF(10, 20), PointF(0, 10),  PointF(10, 0)};

TEST(FlowchartOutlines, FourPiecesJoined)
{
    struct Row {
        const char* name;
        ShapeType type;
        PointFVector points;
        double length;
    } const rows[] = {
        {"terminator", ShapeType::FlowchartTerminator, Stadium, 2 * 10 * Pi + 2 * 20},
        {"stored data", ShapeType::FlowchartStoredData, Stadium, 2 * 10 * Pi + 2 * 20},
        // One rounded end, then the corners (0, 20) and (0, 0).
        {"delay", ShapeType::FlowchartDelay,
         {PointF(30, 0), PointF(40, 10), PointF(30, 20), PointF(0, 20), PointF(0, 0)}, 10 * Pi + 30 + 20 + 30},
        // A straight "wavy" edge (constant-speed Bezier) and three sides of a 30 x 20 rectangle.
        {"document", ShapeType::FlowchartDocument,
         {PointF(0, 0), PointF(10, 0), PointF(20, 0), PointF(30, 0), PointF(30, 20), PointF(0, 20)}, 30 + 20 + 30 + 20},
        {"document fusion", ShapeType::FlowchartDocument_Fusion,
         {PointF(0, 0), PointF(10, 0), PointF(20, 0), PointF(30, 0), PointF(30, 20), PointF(0, 20)}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShapeInfo info(row.type, row.points);
        EXPECT_NEAR(info.getLength(), row.length, 1e-3);
        const unsigned m = static_cast<unsigned>(row.points.size());
        // Above the point count: four pieces of n points, each junction drawn twice.
        const VectorPointFVectors outline = info.generatePoints(m + 1);
        ASSERT_EQ(outline.size(), 1u);
        ASSERT_EQ(outline[0].size(), 4 * (m + 1));
        for (std::size_t piece = 0; piece < 4; ++piece) {
            const PointF& end = outline[0][piece * (m + 1) + m];
            const PointF& next = outline[0][((piece + 1) % 4) * (m + 1)];
            EXPECT_NEAR(distance(end, next), 0, 1e-3) << piece;
        }
        testhelpers::expectPointsNear(info.generatePoints(m)[0], row.points, 0.0f);
        EXPECT_TRUE(ShapeInfo(row.type, PointFVector(row.points.begin(), row.points.end() - 1)).generatePoints(20).empty());
        EXPECT_EQ(ShapeInfo(row.type, PointFVector(row.points.begin(), row.points.end() - 1)).getLength(), 0.0f);
    }
    // The terminator with n = 7 is 28 points; its rounded ends lie on their circles.
    const VectorPointFVectors terminator = ShapeInfo(ShapeType::FlowchartTerminator, Stadium).generatePoints(7);
    ASSERT_EQ(terminator[0].size(), 28u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(distance(terminator[0][i], PointF(30, 10)), 10, 1e-3);
        EXPECT_NEAR(distance(terminator[0][14 + i], PointF(10, 10)), 10, 1e-3);
    }
    testhelpers::expectRectNear(ShapeInfo(ShapeType::FlowchartTerminator, Stadium).getBounds(), RectF(0, 0, 40, 20),
                                1e-3f);
}

TEST(FlowchartOutlines, ZeroLengthJoinKeepsThePointCount)
{
    // The right end's last point equals the left end's first: the straight join between them has no
    // length, and its n points all lie at that point.
    PointFVector pinched = Stadium;
    pinched[3] = pinched[2];
    const VectorPointFVectors outline = ShapeInfo(ShapeType::FlowchartTerminator, pinched).generatePoints(9);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].size(), 36u);
    for (std::size_t i = 9; i < 18; ++i) {
        EXPECT_EQ(outline[0][i].x, pinched[2].x);
        EXPECT_EQ(outline[0][i].y, pinched[2].y);
    }
    // A document whose last side has no length.
    const PointFVector document = {PointF(0, 0), PointF(10, 5), PointF(20, -5), PointF(30, 0), PointF(30, 20),
                                   PointF(0, 0)};
    const VectorPointFVectors doc = ShapeInfo(ShapeType::FlowchartDocument, document).generatePoints(10);
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc[0].size(), 40u);
}

TEST(WaveProperties, FourListsAndFusion)
{
    const PointFVector wave = {PointF(0, 0),   PointF(10, 0),  PointF(20, 0), PointF(30, 0),
                               PointF(30, 20), PointF(20, 20), PointF(10, 20), PointF(0, 20)};
    const ShapeInfo info(ShapeType::Wave, wave);
    // Two straight (constant-speed) edges of 30 and two joins of 20.
    EXPECT_NEAR(info.getLength(), 100, 1e-3);
    const VectorPointFVectors lists = info.generatePoints(7);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0].size(), 7u);
    testhelpers::expectPointsNear(lists[1], {PointF(30, 0), PointF(30, 20)}, 0.0f);
    EXPECT_EQ(lists[2].size(), 7u);
    testhelpers::expectPointsNear(lists[3], {PointF(0, 20), PointF(0, 0)}, 0.0f);
    testhelpers::expectPointsNear(lists[0], {PointF(0, 0), PointF(5, 0), PointF(10, 0), PointF(15, 0), PointF(20, 0),
                                             PointF(25, 0), PointF(30, 0)},
                                  1e-4f);

    const ShapeInfo fusion(ShapeType::Wave_Fusion, wave);
    EXPECT_EQ(fusion.getLength(), 0.0f);
    EXPECT_EQ(fusion.generatePoints(7).size(), 4u);
    EXPECT_TRUE(ShapeInfo(ShapeType::Wave, PointFVector(wave.begin(), wave.begin() + 7)).generatePoints(7).empty());
    // Outline bounds skip straight horizontal or vertical pieces; wavy edges count, bulging past the
    // corners.
    const ShapeInfo wavy(ShapeType::Wave, {PointF(0, 0), PointF(10, -6), PointF(20, 6), PointF(30, 0), PointF(30, 20),
                                           PointF(20, 26), PointF(10, 14), PointF(0, 20)});
    const RectF bounds = wavy.getBounds();
    EXPECT_NEAR(bounds.left(), 0, 1e-4);
    EXPECT_NEAR(bounds.right(), 30, 1e-4);
    EXPECT_LT(bounds.top(), -1);
    EXPECT_GT(bounds.bottom(), 21);
}

TEST(PieProperties, ArcRunsTheLongWayRound)
{
    // The circle of radius 10 about the origin; p4 and p5 mark the cut-out sector.
    const PointFVector corners = {PointF(-10, -10), PointF(10, -10), PointF(10, 10), PointF(-10, 10)};
    struct Row {
        const char* name;
        PointF p4, p5;
        double start, end;  // polar angles of the first and last arc point
    } const rows[] = {
        // cross((10, 0), (0, 10)) > 0: from 0 down to -3pi/2.
        {"cross above zero", PointF(10, 0), PointF(0, 10), 0, -1.5 * Pi},
        // cross((0, 10), (10, 0)) < 0: from pi/2 up by 3pi/2.
        {"cross below zero", PointF(0, 10), PointF(10, 0), 0.5 * Pi, 2 * Pi},
        // In line with the centre: no sense to go round, all arc points at p4.
        {"ends in line", PointF(10, 0), PointF(-10, 0), 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PointFVector points = corners;
        points.push_back(row.p4);
        points.push_back(row.p5);
        const ShapeInfo pie(ShapeType::Pie, points);
        EXPECT_EQ(pie.getLength(), 0.0f);
        const VectorPointFVectors outline = pie.generatePoints(6);
        ASSERT_EQ(outline.size(), 1u);
        // Six radius points from the arc's end through the centre to its start, then seven arc points.
        ASSERT_EQ(outline[0].size(), 13u);
        const PointFVector arc(outline[0].begin() + 6, outline[0].end());
        for (std::size_t i = 0; i < arc.size(); ++i) {
            const double a = row.start + (row.end - row.start) * double(i) / 6;
            EXPECT_NEAR(arc[i].x, 10 * std::cos(a), 1e-3) << i;
            EXPECT_NEAR(arc[i].y, 10 * std::sin(a), 1e-3) << i;
        }
        EXPECT_NEAR(distance(outline[0].front(), arc.back()), 0, 1e-4);
        EXPECT_NEAR(distance(outline[0][5], arc.front()), 0, 1e-4);
    }
    // Ends in line again, at coordinates where the cosine between them rounds to -1.00000012, outside
    // acos's domain: still all seven arc points at p4's direction on the unit circle.
    const PointFVector unit = {PointF(-1, -1), PointF(1, -1), PointF(1, 1), PointF(-1, 1), PointF(0.37f, -0.53f),
                               PointF(-0.74f, 1.06f)};
    const VectorPointFVectors inLine = ShapeInfo(ShapeType::Pie, unit).generatePoints(6);
    ASSERT_EQ(inLine.size(), 1u);
    ASSERT_EQ(inLine[0].size(), 13u);
    const double a = std::atan2(-0.53, 0.37);
    for (std::size_t i = 6; i < 13; ++i) {
        EXPECT_NEAR(inLine[0][i].x, std::cos(a), 1e-5) << i;
        EXPECT_NEAR(inLine[0][i].y, std::sin(a), 1e-5) << i;
    }

    PointFVector five = corners;
    five.push_back(PointF(10, 0));
    EXPECT_TRUE(ShapeInfo(ShapeType::Pie, five).generatePoints(6).empty());
    five.push_back(PointF(0, 10));
    EXPECT_TRUE(ShapeInfo(ShapeType::Pie, five).generatePoints(0).empty());
}

TEST(OvalCalloutProperties, EllipseArcAndPointer)
{
    // The circle of radius 10 about (10, 10); the pointer leaves at p4 (20, 10) and p5 (10, 20) and
    // ends at (25, 25). The arc runs with rising angle from p5 (pi/2) round to p4 (2pi).
    const PointFVector callout = {PointF(0, 0),   PointF(20, 0),  PointF(20, 20), PointF(0, 20),
                                  PointF(20, 10), PointF(10, 20), PointF(25, 25)};
    const ShapeInfo info(ShapeType::OvalCallout, callout);
    EXPECT_EQ(info.getLength(), 0.0f);
    // Bounds of the points, not of the outline.
    EXPECT_TRUE(RectF::compare(info.getBounds(), RectF(0, 0, 25, 25)));
    const VectorPointFVectors outline = info.generatePoints(10);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].size(), 30u);
    EXPECT_EQ(outline[0][0].x, 10.0f);
    EXPECT_EQ(outline[0][0].y, 20.0f);
    for (std::size_t i = 0; i < 10; ++i) {
        const double a = 0.5 * Pi + 1.5 * Pi * double(i) / 9;
        EXPECT_NEAR(outline[0][i].x, 10 + 10 * std::cos(a), 1e-3) << i;
        EXPECT_NEAR(outline[0][i].y, 10 + 10 * std::sin(a), 1e-3) << i;
    }
    testhelpers::expectPointsNear({outline[0][10], outline[0][19], outline[0][20], outline[0][29]},
                                  {PointF(20, 10), PointF(25, 25), PointF(25, 25), PointF(10, 20)}, 1e-5f);

    testhelpers::expectPointsNear(info.generatePoints(7)[0], callout, 0.0f);
    // Without the tip there is no pointer to draw.
    EXPECT_TRUE(ShapeInfo(ShapeType::OvalCallout_Fusion, PointFVector(callout.begin(), callout.begin() + 6))
                    .generatePoints(10)
                    .empty());
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
