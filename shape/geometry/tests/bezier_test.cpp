// Cubic Bezier curves: validity, evaluation, length, sampling (including a single sample), extrema and
// line intersections.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "shape/geometry/cubic_bezier.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace {

const CubicBezierCurve Arch(PointF(0, 0), PointF(0, 1), PointF(1, 1), PointF(1, 0));

TEST(CubicBezier, ValidityAndEvaluation)
{
    EXPECT_FALSE(CubicBezierCurve().isValid());
    const PointF inf = PointF::infinitePoint();
    const CubicBezierCurve fromInfinite(inf, inf, inf, inf);
    EXPECT_TRUE(fromInfinite.isValid());
    EXPECT_TRUE(fromInfinite == CubicBezierCurve(PointF(0, 0), PointF(0, 0), PointF(0, 0), PointF(0, 0)));
    EXPECT_EQ(CubicBezierCurve().pointAt(0.5f).x, 0.0f);
    EXPECT_EQ(CubicBezierCurve().derivativeAt(0.5f).y, 0.0f);

    const CubicBezierCurve s(PointF(1, 2), PointF(4, 7), PointF(-3, 5), PointF(6, -1));
    testhelpers::expectPointsNear({s.pointAt(0), s.pointAt(1)}, {s.getP0(), s.getP3()}, 0.0f);
    // B(0.5) = (p0 + 3 p1 + 3 p2 + p3) / 8; B'(0) = 3 (p1 - p0).
    testhelpers::expectPointsNear({s.pointAt(0.5f), s.derivativeAt(0)}, {PointF(10.0f / 8, 37.0f / 8), PointF(9, 15)},
                                  1e-6f);
    EXPECT_FALSE(s == Arch);
}

TEST(CubicBezier, LengthOfAStraightCurveIsTheChordForEveryStepCount)
{
    const CubicBezierCurve straight(PointF(0, 0), PointF(3, 4), PointF(6, 8), PointF(9, 12));
    for (unsigned n : {1u, 2u, 7u, 100u}) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(straight.length(n), 15.0f, 1e-4f);
    }
    EXPECT_EQ(straight.length(0), 0.0f);
    EXPECT_EQ(CubicBezierCurve().length(10), 0.0f);
    // The arch: converges on its true length from the trapezoid rule.
    EXPECT_NEAR(Arch.length(1000), Arch.length(2000), 1e-5f);
}

TEST(CubicBezier, SamplingAppends)
{
    PointFVector out;
    Arch.samplePoints(out, 10);
    Arch.samplePoints(out, 10);
    ASSERT_EQ(out.size(), 20u);
    testhelpers::expectPointsNear({out[9], out[10]}, {PointF(1, 0), PointF(0, 0)}, 1e-6f);
    // One sample has no step to take: the start point.
    PointFVector one;
    Arch.samplePoints(one, 1);
    testhelpers::expectPointsNear(one, {PointF(0, 0)}, 0.0f);
    PointFVector none;
    CubicBezierCurve().samplePoints(none, 5);
    EXPECT_TRUE(none.empty());
}

TEST(CubicBezier, QuadraticRootsAscending)
{
    struct Row {
        float a, b, c;
        std::vector<float> roots;
    } const rows[] = {
        {-1, 0, 1, {-1, 1}}, {1, 0, -1, {-1, 1}}, {0, 2, -4, {2}}, {1, -2, 1, {1}}, {1, 0, 1, {}}, {0, 0, 3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.a << " " << row.b << " " << row.c);
        EXPECT_EQ(CubicBezierCurve::quadraticRoots(row.a, row.b, row.c), row.roots);
    }
}

TEST(CubicBezier, Extrema)
{
    EXPECT_EQ(Arch.extremePointsFromChord(), std::vector<float>{0.5f});
    EXPECT_EQ(CubicBezierCurve::verticalExtrema(PointF(0, 0), PointF(0, 1), PointF(1, 1), PointF(1, 0)),
              std::vector<float>{0.5f});
    EXPECT_TRUE(Arch.extremaAlong(PointF(1, 1), PointF(1, 1)).empty());
    EXPECT_TRUE(CubicBezierCurve().extremePointsFromChord().empty());
    // Along the diagonal chord of a curve bulging to one side: the extremum across it is where the
    // tangent is parallel to the chord.
    const CubicBezierCurve bulge(PointF(0, 0), PointF(0, 2), PointF(2, 4), PointF(4, 4));
    const std::vector<float> t = bulge.extremePointsFromChord();
    ASSERT_EQ(t.size(), 1u);
    const PointF tangent = bulge.derivativeAt(t[0]);
    EXPECT_NEAR(PointF::sinAngle(tangent, PointF(4, 4)), 0.0f, 1e-5f);
    // An S curve has two extrema across its chord, both inside (0, 1).
    const CubicBezierCurve s(PointF(0, 0), PointF(1, 2), PointF(2, -2), PointF(3, 0));
    EXPECT_EQ(s.extremePointsFromChord().size(), 2u);
}

TEST(CubicBezier, LineIntersections)
{
    struct Row {
        const char* name;
        CubicBezierCurve curve;
        PointF a, b;
        std::vector<double> expected;  // any order
    } const rows[] = {
        // y(t) = 3t(1 - t) = 0.5.
        {"arch and y = 0.5", Arch, PointF(0, 0.5f), PointF(1, 0.5f), {(3 - std::sqrt(3.0)) / 6, (3 + std::sqrt(3.0)) / 6}},
        // y(t) = 6t(1 - t)(1 - 2t): three real roots.
        {"S curve and the x axis", CubicBezierCurve(PointF(0, 0), PointF(1, 2), PointF(2, -2), PointF(3, 0)), PointF(-5, 0),
         PointF(5, 0), {0, 0.5, 1}},
        {"arch and a line above it", Arch, PointF(0, 2), PointF(1, 2), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> roots = CubicBezierCurve::intersectLine(row.curve.getP0(), row.curve.getP1(), row.curve.getP2(),
                                                                    row.curve.getP3(), row.a, row.b);
        std::sort(roots.begin(), roots.end());
        ASSERT_EQ(roots.size(), row.expected.size());
        for (std::size_t i = 0; i < roots.size(); ++i) {
            EXPECT_NEAR(roots[i], row.expected[i], 1e-5);
        }
    }
}

}  // namespace
}  // namespace NRR
