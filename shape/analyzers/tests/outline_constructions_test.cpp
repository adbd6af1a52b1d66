// The rounded-end outlines, arc merging and the end-arc checks of the rounded-shape analyzers.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/analyzers/outline_constructions.h"
#include "shape/analyzers/tests/curve_models.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;

void expectPoints(const PointFVector& actual, const PointFVector& expected, float tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, tolerance) << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, tolerance) << k;
    }
}

TEST(RoundedEndsOutline, StadiumAndEndStyles)
{
    // End lines of length 2B at x = -(A - B) and x = A - B, apexes at (-A, 0) and (A, 0): the stadium
    // of half-length A and half-height B. A = B puts both end lines on the y axis (no direction
    // between them: (1, 0) is taken).
    struct Row {
        float a;
        float b;
        int style;
        PointFVector expected;
    };
    const Row rows[] = {
        {100, 30, 1, {{-70, -30}, {-100, 0}, {-70, 30}, {70, 30}, {100, 0}, {70, -30}}},
        {50, 50, 1, {{0, -50}, {-50, 0}, {0, 50}, {0, 50}, {50, 0}, {0, -50}}},
        // End 2 hollow: its apex moves in by the end's half-height from the line.
        {100, 30, 2, {{-70, -30}, {-100, 0}, {-70, 30}, {70, 30}, {40, 0}, {70, -30}}},
        {100, 30, 3, {{-70, -30}, {-40, 0}, {-70, 30}, {70, 30}, {100, 0}, {70, -30}}},
        // Straight ends: the apexes are the lines' middles.
        {100, 30, 0, {{-70, -30}, {-70, 0}, {-70, 30}, {70, 30}, {70, 0}, {70, -30}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << " " << row.b << " style " << row.style);
        const float x = row.a - row.b;
        PointFVector outline;
        buildRoundedEndsOutline(Line(PointF(-x, -row.b), PointF(-x, row.b)), Line(PointF(x, -row.b), PointF(x, row.b)),
                                PointF(-row.a, 0), PointF(row.a, 0), row.style, outline);
        expectPoints(outline, row.expected, 1e-3f);
    }
    // An apex that falls short of a half-disc (10 px beyond its line, not 30) makes a flatter end; an
    // infinite apex a half-disc.
    PointFVector outline;
    buildRoundedEndsOutline(Line(PointF(-70, -30), PointF(-70, 30)), Line(PointF(70, -30), PointF(70, 30)),
                            PointF(-80, 0), PointF::infinitePoint(), 1, outline);
    expectPoints(outline, {{-50, -30}, {-80, 0}, {-50, 30}, {70, 30}, {100, 0}, {70, -30}}, 1e-3f);

    // One rounded end, first or second; the flat end joins the last point to the first.
    const Line l1(PointF(-70, -30), PointF(-70, 30));
    const Line l2(PointF(70, -30), PointF(70, 30));
    buildDelayOutline(l1, l2, PointF(-100, 0), true, outline);
    expectPoints(outline, {{-70, -30}, {-100, 0}, {-70, 30}, {70, 30}, {70, -30}}, 1e-3f);
    buildDelayOutline(l1, l2, PointF(100, 0), false, outline);
    expectPoints(outline, {{70, -30}, {100, 0}, {70, 30}, {-70, 30}, {-70, -30}}, 1e-3f);
}

TEST(MergePartsIntoArc, OnePartStraightSharesAndTwoArcs)
{
    using testhelpers::arcPart;
    using testhelpers::straightPart;
    const EllipticArc quarter = testhelpers::circleArc(0, 0, 100, 0, 90);
    // One part: its own arc, also the invalid one of a straight part.
    EXPECT_TRUE(mergePartsIntoArc({arcPart(quarter)}) == quarter);
    EXPECT_FALSE(mergePartsIntoArc({straightPart(PointF(0, 0), PointF(100, 0))}).isValid());
    EXPECT_FALSE(mergePartsIntoArc({}).isValid());

    // Two quarters of one circle: one arc of about half a turn on that circle.
    const EllipticArc second = testhelpers::circleArc(0, 0, 100, 90, 90);
    const EllipticArc merged = mergePartsIntoArc({arcPart(quarter), arcPart(second)});
    ASSERT_TRUE(merged.isValid());
    EXPECT_NEAR(merged.getEllipse().center().x, 0.0f, 1.0f);
    EXPECT_NEAR(merged.getEllipse().center().y, 0.0f, 1.0f);
    EXPECT_NEAR(std::fabs(merged.getSweepAngle()), static_cast<float>(M_PI), 0.05f);

    // A quarter (157 px) with a straight part: up to 60 % straight is still merged, beyond it never.
    const PointF end = quarter.getEndPoint();
    EXPECT_FALSE(mergePartsIntoArc({arcPart(quarter), straightPart(end, end + PointF(-240, 0))}).isValid());
}

TEST(MergeEndArcs, SweepChordAndBulgeLimits)
{
    // Arcs of a circle of radius 100; the chord of a sweep s is 200 sin(s / 2).
    struct Row {
        const char* name;
        double sweepDegrees;
        float referenceOverChord;  // referenceLength / chord
        bool strict;
        bool accepted;
    };
    const Row rows[] = {
        {"229 degrees", 229, 1.0f, true, true},
        {"231 degrees", 231, 1.0f, true, false},
        {"chord 0.31 of the reference", 180, 1.0f / 0.31f, true, true},
        {"chord 0.29 of the reference", 180, 1.0f / 0.29f, true, false},
        {"chord 1.39 of the reference", 180, 1.0f / 1.39f, true, true},
        {"chord 1.41 of the reference", 180, 1.0f / 1.41f, true, false},
        // A flat arc of 36 degrees bulges 0.079 of its chord: enough unless strict (0.11).
        {"flat, not strict", 36, 1.0f, false, true},
        {"flat, strict", 36, 1.0f, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EllipticArc arc = testhelpers::circleArc(0, 0, 100, 90 - row.sweepDegrees / 2, row.sweepDegrees);
        const float chord = PointF::distance(arc.getStartPoint(), arc.getEndPoint());
        bool toward = true;
        EllipticArc merged;
        EXPECT_EQ(mergeEndArcs({arc}, PointF(0, -500), row.strict, toward, chord * row.referenceOverChord, merged),
                  row.accepted);
        EXPECT_TRUE(merged == arc);
        if (row.accepted) {
            EXPECT_FALSE(toward);  // the arc bulges away from a point on the far side of its centre
        }
    }
}

TEST(CheckRoundedEnds, EndStyles)
{
    // End lines at x = -70 and x = 70 (length 60); each end is a half circle of radius 30 bulging
    // outward or inward.
    const Line lineA(PointF(-70, -30), PointF(-70, 30));
    const Line lineB(PointF(70, -30), PointF(70, 30));
    const EllipticArc outA = testhelpers::circleArc(-70, 0, 30, 90, 180);
    const EllipticArc inA = testhelpers::circleArc(-70, 0, 30, -90, 180);
    const EllipticArc outB = testhelpers::circleArc(70, 0, 30, -90, 180);
    const EllipticArc inB = testhelpers::circleArc(70, 0, 30, 90, 180);
    struct Row {
        const char* name;
        EllipticArc a;
        EllipticArc b;
        bool accepted;
        int style;
    };
    const Row rows[] = {
        {"both out", outA, outB, true, 1},
        {"B hollow", outA, inB, true, 2},
        {"A hollow", inA, outB, true, 3},
        {"both hollow", inA, inB, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EllipticArc a;
        EllipticArc b;
        int style = 0;
        EXPECT_EQ(checkRoundedEnds({row.a}, {row.b}, lineA, lineB, a, b, style), row.accepted);
        if (row.accepted) {
            EXPECT_EQ(style, row.style);
            EXPECT_EQ(roundedEndsShapeType(style), style == 1 ? T::FlowchartTerminator : T::FlowchartStoredData);
        }
    }
    EllipticArc a;
    EllipticArc b;
    int style = 0;
    EXPECT_FALSE(checkRoundedEnds({}, {outB}, lineA, lineB, a, b, style));
    EXPECT_EQ(roundedEndsShapeType(0), T::Unknown);
    EXPECT_EQ(roundedEndsShapeType(4), T::Unknown);

    // One end: it must bulge away from the point it is checked against.
    EllipticArc end;
    EXPECT_TRUE(checkRoundedEnd({outA}, PointF(70, 0), 60.0f, end));
    EXPECT_FALSE(checkRoundedEnd({inA}, PointF(70, 0), 60.0f, end));
}

TEST(ArcTests, PeakCrossingsAndEnds)
{
    // The half of an ellipse (a = 80, b = 40) above its major axis peaks at the end of the minor axis.
    const EllipticArc half(testhelpers::axesEllipse(0, 0, 80, 40), 0.0f, static_cast<float>(M_PI));
    const PointF peak = arcPeakFromChord(half);
    EXPECT_NEAR(peak.x, 0.0f, 1.5f);
    EXPECT_NEAR(std::fabs(peak.y), 40.0f, 0.1f);
    EXPECT_TRUE(PointF::compare(arcPeakFromChord(EllipticArc()), PointF::infinitePoint()));

    EXPECT_TRUE(polylineSelfIntersects({{0, 0}, {10, 10}, {10, 0}, {0, 10}}));
    EXPECT_FALSE(polylineSelfIntersects({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // A repeated point does not make the neighbouring segments cross.
    EXPECT_FALSE(polylineSelfIntersects({{0, 0}, {10, 0}, {10, 0}, {10, 10}}));

    Line first;
    Line second;
    // b runs the other way: its ends are paired by direction, left with left.
    ASSERT_TRUE(connectLineEnds(Line(PointF(0, 0), PointF(100, 0)), Line(PointF(100, 50), PointF(0, 50)), first, second));
    EXPECT_TRUE(PointF::compare(first.p1, PointF(0, 0)) && PointF::compare(first.p2, PointF(0, 50)));
    EXPECT_TRUE(PointF::compare(second.p1, PointF(100, 0)) && PointF::compare(second.p2, PointF(100, 50)));

    const EllipticArc cap = testhelpers::circleArc(0, 0, 50, 0, 180);
    const Line base(PointF(-60, 0), PointF(60, 0));
    EXPECT_TRUE(arcChordAlongLine(base, cap));
    EXPECT_TRUE(lengthsComparable(base, cap));
    EXPECT_TRUE(arcEndsAlongLine(base, cap));
    EXPECT_FALSE(arcEndsAlongLine(Line(PointF(200, 0), PointF(300, 0)), cap));
    EXPECT_TRUE(linesAcrossAxis(Line(PointF(0, -10), PointF(0, 10)), Line(PointF(100, -10), PointF(100, 10))));
    EXPECT_FALSE(linesAcrossAxis(Line(PointF(0, 0), PointF(10, 0)), Line(PointF(100, 0), PointF(110, 0))));
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
