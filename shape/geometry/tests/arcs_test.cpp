// Elliptic and circular arcs: angle ranges, cached points, sampling (including a single sample), length,
// the bounding-polygon round trip, conversion from circular arcs, fit measures and the outer side.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "shape/geometry/elliptic_arc.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace {

// The tests derive expected angles and lengths from this double, then narrow it with float(Pi)
// where the arc constructors are given float angles.
const double Pi = 3.14159265358979323846;
// The arguments are the squared terms, half the xy term, the two half linear terms and the
// constant, so this reads x^2 + y^2 - 4 = 0.
const Ellipse Circle2(1, 1, 0, 0, 0, -4);  // radius 2 about the origin

// x^2/16 + y^2/4 = 1 turned by 0.4 about (1, -2), as half coefficients.
Ellipse turnedEllipse()
{
    // a2 and b2 are the squared semi-axes, so tests that use this ellipse expect semi-axes of 4
    // and 2 and a centre at (1, -2).
    const double co = std::cos(0.4), si = std::sin(0.4), a2 = 16, b2 = 4, cx = 1, cy = -2;
    const double A = co * co / a2 + si * si / b2, C = si * si / a2 + co * co / b2, B = 2 * co * si * (1 / a2 - 1 / b2);
    // The cross and linear terms are halved on the way in because Ellipse takes half coefficients;
    // passing B itself would describe a different curve. The constant is the quadratic form at the
    // centre minus 1.
    return Ellipse(A, C, B / 2, (-2 * A * cx - B * cy) / 2, (-B * cx - 2 * C * cy) / 2,
                   A * cx * cx + B * cx * cy + C * cy * cy - 1);
}

TEST(ArcAngles, BetweenWithWrapAndInclusiveBounds)
{
    struct Row {
        const char* name;
        double angle, start, end;
        // The flag picks the way round from start to end, so the same pair of angles can mean two
        // complementary ranges. Clockwise from 1 to 6 runs down through 0, which is 2*pi, to 6: it
        // holds 0.1 but not 3.
        bool ccw, inside;
    } const rows[] = {
        {"wraps through 0", 0, 1.5 * Pi, Pi / 2, true, true},
        {"outside a wrapping range", Pi, 1.5 * Pi, Pi / 2, true, false},
        {"start bound", 1, 1, 2, true, true},
        {"end bound", 2, 1, 2, true, true},
        {"plain inside", 1.5, 1, 2, true, true},
        {"clockwise inside", 1.5, 2, 1, false, true},
        {"clockwise wraps", 0.1, 1, 6, false, true},
        {"clockwise outside", 3, 1, 6, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isAngleBetween(row.angle, row.start, row.end, row.ccw), row.inside);
    }
}

TEST(EllipticArc, PointsSamplingAndLength)
{
    // The second angle is a sweep relative to the start, not an end angle. The two readings
    // coincide here because the start is 0; the moved arc further down tells them apart.
    const EllipticArc quarter(Circle2, 0.0f, float(Pi / 2));
    testhelpers::expectPointsNear({quarter.getStartPoint(), quarter.getMiddlePoint(), quarter.getEndPoint()},
                                  {PointF(2, 0), PointF(std::sqrt(2.0f), std::sqrt(2.0f)), PointF(0, 2)}, 1e-5f);
    EXPECT_NEAR(quarter.length(), Pi, 1e-3);
    EXPECT_EQ(quarter.length(), quarter.length());  // cached

    const EllipticArc half(Circle2, 0.0f, float(Pi));
    EXPECT_NEAR(half.length(), 2 * Pi, 2e-3);  // pi * r
    // A zero sweep must give exactly 0, so no tolerance is allowed.
    EXPECT_EQ(EllipticArc(Circle2, 1.0f, 0.0f).length(), 0.0f);

    PointFVector samples = {PointF(9, 9)};
    // Both ends count as samples, so five points split the sweep of pi/2 into four steps of pi/8.
    // The point put in beforehand shows that old content is dropped.
    quarter.samplePoints(samples, 5);
    ASSERT_EQ(samples.size(), 5u);  // replaced, not appended
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].x, 2 * std::cos(Pi / 8 * i), 1e-5);
        EXPECT_NEAR(samples[i].y, 2 * std::sin(Pi / 8 * i), 1e-5);
    }
    // A single sample has no step to take: it is the start point.
    quarter.samplePoints(samples, 1);
    ASSERT_EQ(samples.size(), 1u);
    // Dividing the sweep by count - 1 would divide by zero here and could yield NaN, hence the
    // check for finite values before the exact comparison with the start point.
    EXPECT_TRUE(std::isfinite(samples[0].x));
    testhelpers::expectPointsNear(samples, {quarter.getStartPoint()}, 0.0f);
    // A count of zero still clears the vector, which holds one point from the call before.
    quarter.samplePoints(samples, 0);
    EXPECT_TRUE(samples.empty());

    // The copy is taken after the points and length of quarter have been read, so the new end
    // point shows that setAngles refreshes the cached points. Start pi/2 plus sweep pi/2 ends at
    // pi, which is (-2, 0). The length stays pi because the sweep is unchanged.
    EllipticArc moved = quarter;
    moved.setAngles(float(Pi / 2), float(Pi / 2));
    testhelpers::expectPointsNear({moved.getEndPoint()}, {PointF(-2, 0)}, 1e-5f);
    EXPECT_NEAR(moved.length(), Pi, 1e-3);

    // A default arc is invalid but can still be queried: its start x is 0, and reversing it gives
    // another invalid arc.
    const EllipticArc none;
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getStartPoint().x, 0.0f);
    EXPECT_FALSE(none.reversed().isValid());
}

TEST(EllipticArc, ReversedTwiceAndEquality)
{
    // The end angle is 5.5 + 2 = 7.5, beyond 2*pi, so reversing has to cope with a wrap. Going
    // back from there by 2 must give a start of 5.5 again, not 5.5 - 2*pi.
    const EllipticArc arc(turnedEllipse(), 5.5f, 2.0f);
    const EllipticArc back = arc.reversed();
    // A tolerance of zero makes this an exact check: reversal only flips the sign of the sweep.
    EXPECT_NEAR(back.getSweepAngle(), -2.0f, 0.0f);
    testhelpers::expectPointsNear({back.getStartPoint(), back.getEndPoint()}, {arc.getEndPoint(), arc.getStartPoint()},
                                  1e-5f);
    const EllipticArc again = back.reversed();
    EXPECT_NEAR(again.getStartAngle(), std::fmod(5.5, 2 * Pi), 1e-5);
    EXPECT_EQ(again.getSweepAngle(), 2.0f);
    EXPECT_TRUE(EllipticArc(arc) == arc);
    EXPECT_FALSE(EllipticArc(turnedEllipse(), 5.501f, 2.0f) == arc);
    // The reversed arc covers the same curve, yet equality takes direction into account and tells
    // them apart.
    EXPECT_FALSE(back == arc);
}

TEST(EllipticArc, BoundingPolygonRoundTrip)
{
    struct Row {
        const char* name;
        float start, sweep;
        // The polygon does not keep the direction. The arc from 2.3 with sweep -2 ends at 0.3, so
        // it comes back as start 0.3 with sweep +2. A sweep as small as 0.005 returns as a full
        // turn of 2*pi.
        float expectedSweep;
    } const rows[] = {
        {"counter-clockwise", 0.3f, 2.0f, 2.0f},
        {"clockwise comes back positive from the former end", 2.3f, -2.0f, 2.0f},
        {"tiny sweep becomes the full ellipse", 1.0f, 0.005f, 6.2831855f},
    };
    const Ellipse e = turnedEllipse();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EllipticArc arc(e, row.start, row.sweep);
        const PointFVector polygon = arc.boundingPolygon();
        // fromPoints needs all six points, so a wrong count ends the test before anything is
        // rebuilt.
        ASSERT_EQ(polygon.size(), 6u);
        const EllipticArc rebuilt = EllipticArc::fromPoints(polygon);
        ASSERT_TRUE(rebuilt.isValid());
        EXPECT_NEAR(rebuilt.getSweepAngle(), row.expectedSweep, 1e-4f);
        EXPECT_NEAR(rebuilt.getEllipse().center().x, 1.0f, 1e-4f);
        EXPECT_NEAR(rebuilt.getEllipse().semiAxes().first, 4.0, 1e-3);
        EXPECT_NEAR(rebuilt.getEllipse().semiAxes().second, 2.0, 1e-3);
        // The tiny sweep of 0.005 enters neither branch: it comes back as the full ellipse, so
        // only its sweep and ellipse are checked, not its end points.
        if (row.sweep > 0.01f) {
            testhelpers::expectPointsNear({rebuilt.getStartPoint(), rebuilt.getEndPoint()},
                                          {arc.getStartPoint(), arc.getEndPoint()}, 1e-3f);
        } else if (row.sweep < -0.01f) {
            // The ends are expected swapped, since the rebuilt arc runs the opposite way.
            testhelpers::expectPointsNear({rebuilt.getStartPoint(), rebuilt.getEndPoint()},
                                          {arc.getEndPoint(), arc.getStartPoint()}, 1e-3f);
        }
    }
    // Fewer points than the polygon holds describe no arc (and are not read past).
    EXPECT_FALSE(EllipticArc::fromPoints(PointFVector(5, PointF(1, 1))).isValid());
}

TEST(EllipticArc, FromCircularArcKeepsTheTurningSense)
{
    // Both arcs share their end points; the through point alone decides the sense. Passing (0, 2)
    // gives a sweep of +pi, passing (0, -2) gives -pi.
    const EllipticArc ccw = EllipticArc::fromCircularArc(CircularArc(PointF(2, 0), PointF(0, 2), PointF(-2, 0)));
    EXPECT_NEAR(ccw.getStartAngle(), 0.0f, 1e-6f);
    EXPECT_NEAR(ccw.getSweepAngle(), Pi, 1e-6);
    testhelpers::expectPointsNear({ccw.getMiddlePoint()}, {PointF(0, 2)}, 1e-6f);
    const EllipticArc cw = EllipticArc::fromCircularArc(CircularArc(PointF(2, 0), PointF(0, -2), PointF(-2, 0)));
    EXPECT_NEAR(cw.getSweepAngle(), -Pi, 1e-6);
    // A clockwise sweep must lie above -2*pi and at or below 0.
    EXPECT_GT(cw.getSweepAngle(), -6.2831855f);
    EXPECT_LE(cw.getSweepAngle(), 0.0f);
    EXPECT_NEAR(cw.getEllipse().semiAxes().first, 2.0, 1e-6);
    EXPECT_NEAR(cw.length(), 2 * Pi, 2e-3);
}

TEST(EllipticArc, RadialErrorAndOuterSide)
{
    const EllipticArc quarter(Circle2, 0.0f, float(Pi / 2));
    const PointFVector on = {PointF(2, 0), PointF(std::sqrt(2.0f), std::sqrt(2.0f)), PointF(0, 2)};
    // The index bounds are inclusive: 0 to 2 covers all three points, which is why a last index of
    // 3 is rejected below, as is a first index greater than the last.
    EXPECT_NEAR(quarter.radialError(on, 0, 2, 0.5f), 0.0f, 1e-10f);
    // One point at radius 2.2: (0.2)^2 / (3 * length^2).
    const PointFVector off = {PointF(2, 0), PointF(2.2f, 0), PointF(0, 2)};
    EXPECT_NEAR(quarter.radialError(off, 0, 2, 0.5f), 0.04 / (3 * quarter.length() * quarter.length()), 1e-6);
    EXPECT_EQ(quarter.radialError({PointF(10, 0)}, 0, 0, 0.5f), FLT_MAX);  // radius 10 vs 2 fails the ratio
    EXPECT_EQ(quarter.radialError(on, 0, 3, 0.5f), FLT_MAX);                // past the points
    EXPECT_EQ(quarter.radialError(on, 2, 1, 0.5f), FLT_MAX);

    struct Row {
        const char* name;
        PointF p;
        // Being outside the ellipse is not enough. (-3, -3) lies outside but faces away from the
        // arc, while (2.5, -1) counts because it is beyond the start tangent x = 2, although its
        // direction is not within the quarter. Points on the curve do not count.
        bool outer;
    } const rows[] = {
        {"centre", PointF(0, 0), false},
        {"inside", PointF(1, 1), false},
        {"on the curve", PointF(0, 2), false},
        {"beyond the middle of the arc", PointF(3, 3), true},
        {"beyond the start tangent", PointF(2.5f, -1), true},
        {"opposite the arc", PointF(-3, -3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(quarter.isPointOnOuterSide(row.p), row.outer);
    }
}

TEST(CircularArc, CentreMiddleAndLength)
{
    const CircularArc half(PointF(-1, 0), PointF(0, 1), PointF(1, 0));
    EXPECT_NEAR(half.centre.x, 0.0f, 1e-7f);
    EXPECT_NEAR(half.centre.y, 0.0f, 1e-7f);
    EXPECT_NEAR(half.radius(), 1.0f, 1e-7f);
    EXPECT_NEAR(half.length(), Pi, 1e-6);
    testhelpers::expectPointsNear({half.middle}, {PointF(0, 1)}, 1e-6f);
    // The ends are the same as before; only the through point moves below the axis, and the middle
    // point must follow it to the other half.
    const CircularArc otherHalf(PointF(-1, 0), PointF(0, -1), PointF(1, 0));
    testhelpers::expectPointsNear({otherHalf.middle}, {PointF(0, -1)}, 1e-6f);

    // From (1, 0) to (0, 1): the short way is a quarter, the long way three quarters.
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(CircularArc(PointF(1, 0), PointF(s, s), PointF(0, 1)).length(), Pi / 2, 1e-6);
    EXPECT_NEAR(CircularArc(PointF(1, 0), PointF(-1, 0), PointF(0, 1)).length(), 1.5 * Pi, 1e-5);

    // Collinear points have no circle, so the arc degrades to its chord: infinite centre, radius
    // FLT_MAX, length 3*sqrt(2). Its middle is the chord's midpoint (1.5, 1.5), not the through
    // point (1, 1).
    const CircularArc straight(PointF(0, 0), PointF(1, 1), PointF(3, 3));
    EXPECT_TRUE(PointF::compare(straight.centre, PointF::infinitePoint()));
    EXPECT_EQ(straight.radius(), FLT_MAX);
    EXPECT_NEAR(straight.length(), 3 * std::sqrt(2.0f), 1e-6f);
    testhelpers::expectPointsNear({straight.middle}, {PointF(1.5f, 1.5f)}, 0.0f);
    // The infinite centre also marks a default arc and one with an unusable end point, so it does
    // not by itself mean a straight arc.
    const CircularArc rejected;
    EXPECT_TRUE(PointF::compare(rejected.centre, PointF::infinitePoint()));
    EXPECT_TRUE(PointF::compare(CircularArc(PointF::infinitePoint(), PointF(0, 1), PointF(1, 0)).centre,
                                PointF::infinitePoint()));
    EXPECT_TRUE(PointF::compare(circumcenter(PointF(0, 0), PointF(1, 0), PointF(2, 0)), PointF::infinitePoint()));
}

TEST(CircularArc, NormalizeThroughPoint)
{
    CircularArc arc(PointF(-1, 0), PointF(0.6f, 0.8f), PointF(1, 0));
    testhelpers::expectPointsNear({arc.middle}, {PointF(0, 1)}, 1e-6f);
    // This changes the circle as well as the through point, so centre and middle must be
    // recomputed together. The new radius is 1.025, the distance from (0, -0.225) to both (1, 0)
    // and (0, 0.8).
    arc.normalizeThroughPoint();
    // The through point is projected onto the line from the centre to the middle point: (0, 0.8); the
    // circle through (-1, 0), (0, 0.8), (1, 0) has its centre at (0, -0.225).
    testhelpers::expectPointsNear({arc.through, arc.middle, arc.centre}, {PointF(0, 0.8f), PointF(0, 0.8f), PointF(0, -0.225f)},
                                  1e-6f);
    CircularArc straight(PointF(0, 0), PointF(1, 1), PointF(3, 3));
    // With no finite centre there is no line to project onto, so the through point must stay
    // exactly as it was.
    straight.normalizeThroughPoint();
    testhelpers::expectPointsNear({straight.through}, {PointF(1, 1)}, 0.0f);
}

}  // namespace
}  // namespace NRR
