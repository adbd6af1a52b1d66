// Least-squares fits: total-least-squares lines, direct ellipse fits, Bezier fits with fixed ends, the
// eigenvector choice behind them, and the rectangle mapping.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "shape/geometry/bezier_fit.h"
#include "shape/geometry/conic_fit.h"
#include "eigen_fit.h"
#include "line_fit.h"
#include "rect_mapping.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace RecognitionAlgorithms {
namespace {

// Checks geometric fits against answers worked out by hand or computed separately in double. The
// line, conic and Bezier fits return a success flag and write through an output argument. Their
// tests first load that output with a known value, so a failed call can be shown to leave it
// alone. Expected directions are compared without regard to sign, because a line or an axis has no
// preferred way round.
const double Pi = 3.14159265358979323846;

// The ends of a segment in either order.
void expectSegment(const Line& line, const PointF& a, const PointF& b, float tol)
{
    // Only line.p1 decides the order: the expected end nearer to it comes first. Both ends are
    // then compared, so a segment with one wrong end still fails.
    const bool forward = PointF::distance(line.p1, a) < PointF::distance(line.p1, b);
    testhelpers::expectPointsNear({line.p1, line.p2}, forward ? PointFVector{a, b} : PointFVector{b, a}, tol);
}

TEST(LineFit, SegmentsBetweenTheOutermostPoints)
{
    Line out;
    // The points lie on one line but are shuffled, with the outermost two, (1, 1) and (7, 4), in
    // the middle of the list. Taking the first and last points as the ends would fail here.
    ASSERT_TRUE(fitLine({PointF(3, 2), PointF(1, 1), PointF(7, 4), PointF(5, 3)}, out));
    expectSegment(out, PointF(1, 1), PointF(7, 4), 1e-4f);

    ASSERT_TRUE(fitLine({PointF(2, 5), PointF(2, 1), PointF(2, 3)}, out));
    EXPECT_NEAR(out.b, 0.0f, 1e-6f);  // vertical
    expectSegment(out, PointF(2, 1), PointF(2, 5), 1e-4f);

    const Line before(PointF(9, 9), PointF(8, 8));
    out = before;
    EXPECT_FALSE(fitLine({PointF(4, 4)}, out));
    // Coincident points give no direction, just like a single point, so the count alone is not
    // enough to accept the input.
    EXPECT_FALSE(fitLine({PointF(4, 4), PointF(4, 4), PointF(4, 4)}, out));
    EXPECT_FALSE(fitLine(PointFVector(), out));
    EXPECT_TRUE(out == before);
}

TEST(LineFit, NoisyPointsFollowThePrincipalDirection)
{
    // Reference: the principal axis of the points' covariance, in double.
    std::mt19937 random(5);
    // Noise is added to x and y alike, so the error is not confined to one axis. The reference
    // below is computed from the generated points, not from the nominal angle 0.3, so the test
    // does not depend on the exact random sequence.
    std::normal_distribution<double> noise(0.0, 0.3);
    PointFVector points;
    for (int i = 0; i < 60; ++i) {
        const double s = i * 0.5;
        points.emplace_back(float(10 + s * std::cos(0.3) + noise(random)), float(20 + s * std::sin(0.3) + noise(random)));
    }
    double mx = 0, my = 0;
    for (const PointF& p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= points.size();
    my /= points.size();
    double sxx = 0, sxy = 0, syy = 0;
    for (const PointF& p : points) {
        sxx += (p.x - mx) * (p.x - mx);
        sxy += (p.x - mx) * (p.y - my);
        syy += (p.y - my) * (p.y - my);
    }
    // Half the atan2 angle gives the axis of largest spread, not the one across it. With sxy = 0,
    // sxx = 4 and syy = 1 it is 0, along x; with sxx = 1 and syy = 4 it is atan2(0, -3) / 2 = pi /
    // 2, along y.
    const double principal = 0.5 * std::atan2(2 * sxy, sxx - syy);
    Line out;
    ASSERT_TRUE(fitLine(points, out));
    const PointF d = out.p2 - out.p1;
    EXPECT_NEAR(std::fabs(PointF::sinAngle(d, PointF(float(std::cos(principal)), float(std::sin(principal))))), 0.0f, 1e-3f);
    // The mean lies on the fitted line.
    EXPECT_NEAR(PointF::distanceToLine(out.p1, out.p2, PointF(float(mx), float(my))), 0.0f, 1e-3f);
}

TEST(LineFit, FromEquation)
{
    Line out;
    ASSERT_TRUE(Line::fromEquation(3, 4, -10, out));
    // Foot of the perpendicular from the origin: (0.6, 0.8) * 2; then one unit along the line.
    testhelpers::expectPointsNear({out.p1, out.p2}, {PointF(1.2f, 1.6f), PointF(2.0f, 1.0f)}, 1e-6f);
    // The stored coefficients are divided by hypot(3, 4) = 5, which makes (a, b) a unit normal.
    EXPECT_NEAR(out.a, 0.6f, 1e-6f);
    EXPECT_NEAR(out.b, 0.8f, 1e-6f);
    const Line before = out;
    // With a and b both zero there is no normal, hence no line, whatever the constant is.
    EXPECT_FALSE(Line::fromEquation(0, 0, 1, out));
    EXPECT_TRUE(out == before);
}

TEST(ConicFit, CirclesEllipsesAndFailures)
{
    PointFVector circle;
    for (int i = 0; i < 24; ++i) {
        circle.emplace_back(float(3 + 5 * std::cos(i * Pi / 12)), float(-2 + 5 * std::sin(i * Pi / 12)));
    }
    Conic out;
    ASSERT_TRUE(fitConic(circle, out));
    // A conic's coefficients are fixed only up to a common factor. The fit settles it with 4AC -
    // B^2 = 1, whose positive sign also makes the conic an ellipse. For this circle B = 0 and A =
    // C, so both come to 0.5.
    EXPECT_NEAR(4 * out.getA() * out.getC() - out.getB() * out.getB(), 1.0f, 1e-4f);
    EXPECT_NEAR(out.getA(), out.getC(), 1e-4f);
    EXPECT_NEAR(out.getB(), 0.0f, 1e-4f);
    EXPECT_NEAR(out.center().x, 3.0f, 1e-3f);
    EXPECT_NEAR(out.center().y, -2.0f, 1e-3f);

    PointFVector ellipse;
    for (int i = 0; i < 30; ++i) {
        const double t = i * 2 * Pi / 30, phi = 0.6;
        ellipse.emplace_back(float(1 + 6 * std::cos(t) * std::cos(phi) - 2 * std::sin(t) * std::sin(phi)),
                             float(4 + 6 * std::cos(t) * std::sin(phi) + 2 * std::sin(t) * std::cos(phi)));
    }
    ASSERT_TRUE(fitConic(ellipse, out));
    // The vectors are semi-axes, longer one first: lengths 6 and 2, not the full widths 12 and 4.
    const std::pair<PointF, PointF> axes = out.axisVectors();
    EXPECT_NEAR(axes.first.length(), 6.0f, 1e-2f);
    EXPECT_NEAR(axes.second.length(), 2.0f, 1e-2f);
    EXPECT_NEAR(std::fabs(PointF::cosAngle(axes.first, PointF(float(std::cos(0.6)), float(std::sin(0.6))))), 1.0f, 1e-4f);

    const Conic before(1, 2, 3, 4, 5, 6);
    out = before;
    // Six points on y = x determine no ellipse.
    EXPECT_FALSE(fitConic({PointF(0, 0), PointF(1, 1), PointF(2, 2), PointF(3, 3), PointF(4, 4), PointF(5, 5)}, out));
    EXPECT_FALSE(fitConic(PointFVector(), out));
    EXPECT_EQ(out.getF(), before.getF());
}

TEST(ConicFit, LargestRealEigenvector)
{
    Eigen::Vector3f v;
    // Real eigenvalues 1, -3, 2: -3 has the largest magnitude.
    ASSERT_TRUE(largestRealEigenvector<3>(Eigen::Vector3f(1, -3, 2).asDiagonal().toDenseMatrix(), v));
    // An eigenvector's sign is arbitrary, hence the absolute value. The value 1 also requires the
    // result to have unit length.
    EXPECT_NEAR(std::fabs(v(1)), 1.0f, 1e-6f);
    EXPECT_NEAR(v(0), 0.0f, 1e-6f);
    // A rotation block has eigenvalues +-i and the third is 0: nothing admissible.
    Eigen::Matrix3f rotation;
    rotation << 0, -1, 0, 1, 0, 0, 0, 0, 0;
    EXPECT_FALSE(largestRealEigenvector<3>(rotation, v));
}

TEST(BezierFit, SmallCasesAndChordParameters)
{
    CubicBezierCurve curve;
    float error = -1;
    ASSERT_TRUE(fitCubicBezier({PointF(0, 0), PointF(9, 3)}, curve, error));
    EXPECT_EQ(error, 0.0f);
    // The first inner control point two thirds of the way from p0, the second one third.
    testhelpers::expectPointsNear({curve.getP0(), curve.getP1(), curve.getP2(), curve.getP3()},
                                  {PointF(0, 0), PointF(6, 2), PointF(3, 1), PointF(9, 3)}, 1e-5f);
    ASSERT_TRUE(fitCubicBezier({PointF(0, 0), PointF(2, 2), PointF(4, 0)}, curve, error));
    EXPECT_EQ(error, 0.0f);
    testhelpers::expectPointsNear({curve.getP1(), curve.getP2()}, {PointF(2, 4), PointF(2, 4)}, 0.0f);

    const CubicBezierCurve before(PointF(1, 1), PointF(2, 2), PointF(3, 3), PointF(4, 4));
    curve = before;
    error = -1;
    EXPECT_FALSE(fitCubicBezier({PointF(1, 1)}, curve, error));
    // Five equal points have a total chord length of zero, so no parameters can tell them apart.
    EXPECT_FALSE(fitCubicBezier(PointFVector(5, PointF(2, 2)), curve, error));
    EXPECT_TRUE(curve == before);
    EXPECT_EQ(error, -1.0f);

    const std::vector<float> t = chordLengthParameters({PointF(0, 0), PointF(3, 4), PointF(3, 10)});
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], 0.0f);
    // The chords are 5 and 6 long, so the middle point sits at 5 / 11 of the total.
    EXPECT_NEAR(t[1], 5.0f / 11, 1e-7f);
    EXPECT_EQ(t[2], 1.0f);
    // A total length of zero yields all zeros instead of the NaN that 0 / 0 would give.
    EXPECT_EQ(chordLengthParameters(PointFVector(3, PointF(1, 1))), std::vector<float>(3, 0.0f));
}

TEST(BezierFit, RecoversACurveFromEvenlySpacedPointsOfALine)
{
    // Points evenly spaced on a segment have chord-length parameters equal to their true parameters,
    // so the fit reproduces the straight curve exactly.
    PointFVector points;
    for (int i = 0; i <= 10; ++i) {
        points.emplace_back(float(2 + 0.9 * i), float(1 + 0.3 * i));
    }
    CubicBezierCurve curve;
    float error = -1;
    ASSERT_TRUE(fitCubicBezier(points, curve, error));
    EXPECT_NEAR(error, 0.0f, 1e-4f);
    // Inner control points at exact thirds of the segment make the cubic move at constant speed,
    // which matches the even spacing of the points.
    testhelpers::expectPointsNear({curve.getP0(), curve.getP1(), curve.getP2(), curve.getP3()},
                                  {PointF(2, 1), PointF(5, 2), PointF(8, 3), PointF(11, 4)}, 1e-3f);

    // Points of a quarter circle: a close fit with the ends fixed.
    PointFVector arc;
    for (int i = 0; i <= 20; ++i) {
        arc.emplace_back(float(10 * std::cos(i * Pi / 40)), float(10 * std::sin(i * Pi / 40)));
    }
    ASSERT_TRUE(fitCubicBezier(arc, curve, error));
    testhelpers::expectPointsNear({curve.getP0(), curve.getP3()}, {arc.front(), arc.back()}, 0.0f);
    // The bound is per point: with 21 points the returned error must stay below 1.05.
    EXPECT_LT(error / arc.size(), 0.05f);
    // The arc is centred on the origin, so the length is the radius at that point. The check holds
    // whatever angle parameter 0.5 falls on.
    EXPECT_NEAR(curve.pointAt(0.5f).length(), 10.0f, 0.05f);
}

TEST(RectMapping, CentreOntoCentreScaledPerAxis)
{
    // The scales are 20 / 10 = 2 and 40 / 10 = 4. From centre (5, 5) to centre (110, 120), the
    // corner (0, 0) goes to (110 - 5 * 2, 120 - 5 * 4) = (100, 100).
    const RectMapping m(RectF(0, 0, 10, 10), RectF(100, 100, 120, 140));
    testhelpers::expectPointsNear({m.map(5, 5), m.map(0, 0), m.map(10, 10)},
                                  {PointF(110, 120), PointF(100, 100), PointF(120, 140)}, 0.0f);
    EXPECT_EQ(m.scaleX, 2.0f);
    EXPECT_EQ(m.scaleY, 4.0f);
    // A source of zero width is accepted and gives an infinite scale, so callers have to allow for
    // it.
    EXPECT_TRUE(std::isinf(RectMapping(RectF(0, 0, 0, 10), RectF(0, 0, 1, 1)).scaleX));
}

}  // namespace
}  // namespace RecognitionAlgorithms
}  // namespace NRR
