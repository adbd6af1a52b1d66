// Polynomial roots and the two conic records: the normalised Ellipse with its derived geometry and the
// single-precision Conic.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "shape/geometry/conic.h"
#include "shape/geometry/ellipse.h"
#include "polynomial_roots.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace {

const double Pi = 3.14159265358979323846;

// Half coefficients of the ellipse with this centre, semi-axes a (along the direction angle phi) and b:
// ((x' / a)^2 + (y' / b)^2 - 1) expanded, in the constructor's order (A, C, halfB, halfD, halfE, F).
struct Coefficients {
    double a, c, halfB, halfD, halfE, f;
};
// Each half coefficient follows from turning the offset from the centre by -phi and then shifting
// by (cx, cy); the F term is the quadratic form at the centre minus 1, so with these signs the
// value is -1 at the centre, negative inside and 0 on the curve. For centre (-1, 3), a = 4, b =
// 1.5, phi = 0: A = 0.0625, C = 0.4444, B = 0, halfD = 0.0625, halfE = -1.3333 and F = 0.0625 + 4
// - 1 = 3.0625.
Coefficients ellipseCoefficients(double cx, double cy, double a, double b, double phi)
{
    const double co = std::cos(phi), si = std::sin(phi);
    const double A = co * co / (a * a) + si * si / (b * b);
    const double C = si * si / (a * a) + co * co / (b * b);
    const double B = 2 * co * si * (1 / (a * a) - 1 / (b * b));
    return {A, C, B / 2, (-2 * A * cx - B * cy) / 2, (-B * cx - 2 * C * cy) / 2,
            A * cx * cx + B * cx * cy + C * cy * cy - 1};
}
// Multiplying all six coefficients by -1 keeps the same curve but swaps the signs of its inside
// and outside values.
Ellipse makeEllipse(const Coefficients& k, double sign = 1)
{
    return Ellipse(sign * k.a, sign * k.c, sign * k.halfB, sign * k.halfD, sign * k.halfE, sign * k.f);
}

TEST(PolynomialRoots, QuadraticAndCubic)
{
    using RecognitionAlgorithms::solveCubic;
    using RecognitionAlgorithms::solveQuadratic;
    // For the double-root row, Q = (b^2 - 3c) / 9 = 1 and R = (2b^3 - 9bc + 27d) / 54 = 1 with a =
    // 1, giving -2 and 1. In the triple-root row both Q and R are 0, so the same two formulas give
    // 1 twice, and the expected list holds two entries rather than one or three.
    struct Row {
        const char* name;
        double a, b, c, d;  // d unused for quadratics
        bool cubic;
        std::vector<double> roots;  // in the order the solver gives them
    } const rows[] = {
        {"two roots", 1, -3, 2, 0, false, {1, 2}},
        {"double root", 1, 2, 1, 0, false, {-1}},
        {"linear", 0, 2, -4, 0, false, {2}},
        {"constant", 0, 0, 1, 0, false, {}},
        {"no real root", 1, 0, 1, 0, false, {}},
        // (x-1)(x-2)(x-3): trigonometric order 1, 3, 2.
        {"three real roots", 1, -6, 11, -6, true, {1, 3, 2}},
        {"leading zero falls back", 0, 1, -3, 2, true, {1, 2}},
        {"leading and second zero", 0, 0, 2, -4, true, {2}},
        // (x-1)^2 (x+2): R^2 == Q^3 exactly, the single root then the double one.
        {"double root of a cubic", 1, 0, -3, 2, true, {-2, 1}},
        {"triple root", 1, -3, 3, -1, true, {1, 1}},
        {"one real root", 1, 0, 0, -1, true, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Four stale values are more than any row's root count, so a solver that appended or left
        // old entries would fail the size check, even in the rows that expect no roots.
        std::vector<double> out = {42, 43, 44, 45};  // cleared first
        if (row.cubic) {
            solveCubic(row.a, row.b, row.c, row.d, out);
        } else {
            solveQuadratic(row.a, row.b, row.c, out);
        }
        // The size must match before the loop, which would otherwise index past the end of
        // row.roots.
        ASSERT_EQ(out.size(), row.roots.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i], row.roots[i], 1e-9);
        }
    }
}

TEST(Ellipse, CircleRecord)
{
    const double u = 3, v = 4, r = 2;
    // (x - 3)^2 + (y - 4)^2 = 4 expanded: the linear terms are passed halved, as -3 and -4, and F
    // = 9 + 16 - 4 = 21.
    const Ellipse circle(1, 1, 0, -u, -v, u * u + v * v - r * r);
    // Only the quadratic coefficients 1, 1 and 0 enter the scale; the centre and radius terms have
    // no effect on it.
    EXPECT_DOUBLE_EQ(circle.getScale(), 1 / std::sqrt(2.0));
    EXPECT_TRUE(circle.isValid());
    EXPECT_TRUE(circle.isEllipse());
    EXPECT_NEAR(circle.center().x, 3.0f, 1e-6f);
    EXPECT_NEAR(circle.center().y, 4.0f, 1e-6f);
    EXPECT_NEAR(circle.semiAxes().first, 2.0, 1e-9);
    EXPECT_NEAR(circle.semiAxes().second, 2.0, 1e-9);
    EXPECT_EQ(circle.semiAxes().first, circle.semiAxes().second);
    // A circle has no preferred axis direction, so these checks pin the convention of x for the
    // major axis and y for the minor one. Each line spans one semi-axis, not the full diameter:
    // the difference of its ends is 2, the radius.
    const Line& major = circle.axisLines().first;
    const Line& minor = circle.axisLines().second;
    EXPECT_NEAR(major.p2.x - major.p1.x, 2.0f, 1e-6f);  // along +x
    EXPECT_EQ(major.p2.y, major.p1.y);
    EXPECT_EQ(minor.p2.x, minor.p1.x);                   // along +y
    EXPECT_NEAR(minor.p2.y - minor.p1.y, 2.0f, 1e-6f);
    EXPECT_NEAR(circle.getFocus1().x, 3.0f, 1e-6f);      // the foci of a circle are its centre
    // The corners are listed as centre plus major plus minor, plus major minus minor, minus both,
    // then minus major plus minor: (3 + 2, 4 + 2) = (5, 6) comes first.
    testhelpers::expectPointsNear(circle.boundingCorners(), {PointF(5, 6), PointF(5, 2), PointF(1, 2), PointF(1, 6)},
                                  1e-5f);

    // Coefficients too small to normalise are kept as given.
    const Ellipse tiny(1e-6, 1e-6, 0, 0, 0, -1e-6);
    EXPECT_EQ(tiny.getScale(), 1.0);
    EXPECT_EQ(tiny.getA(), 1e-6);

    const Ellipse none;
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(none.isEllipse());
    // The scale of an empty record is 1 and not 0, so dividing a value by it stays defined.
    EXPECT_EQ(none.getScale(), 1.0);
    EXPECT_FALSE(none.axisLines().first.isValid());
}

TEST(Ellipse, RotatedEllipseAndItsNegation)
{
    const double phi = Pi / 6;
    const Coefficients k = ellipseCoefficients(2, 1, 5, 2, phi);
    // Both signs describe one curve, so centre, axes, foci and contains() must come out the same,
    // although the raw value at the centre is negative for one sign and positive for the other.
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        const Ellipse e = makeEllipse(k, sign);
        ASSERT_TRUE(e.isEllipse());
        EXPECT_NEAR(e.center().x, 2.0f, 1e-5f);
        EXPECT_NEAR(e.center().y, 1.0f, 1e-5f);
        EXPECT_NEAR(e.semiAxes().first, 5.0, 1e-5);
        EXPECT_NEAR(e.semiAxes().second, 2.0, 1e-5);
        // Major axis with x >= 0; the minor one turned positively from it.
        const PointF u = e.axisLines().first.p2 - e.axisLines().first.p1;
        const PointF w = e.axisLines().second.p2 - e.axisLines().second.p1;
        EXPECT_NEAR(u.x, 5 * std::cos(phi), 1e-5);
        EXPECT_NEAR(u.y, 5 * std::sin(phi), 1e-5);
        EXPECT_NEAR(w.x, -2 * std::sin(phi), 1e-5);
        EXPECT_NEAR(w.y, 2 * std::cos(phi), 1e-5);
        // The centre-to-focus distance is sqrt(5^2 - 2^2) = sqrt(21). The first focus lies on the
        // side the major axis points to, the second opposite it.
        const double focal = std::sqrt(21.0);
        EXPECT_NEAR(e.getFocus1().x, 2 + focal * std::cos(phi), 1e-4);
        EXPECT_NEAR(e.getFocus2().y, 1 - focal * std::sin(phi), 1e-4);
        EXPECT_TRUE(e.contains(e.center()));
        EXPECT_FALSE(e.contains(PointF(20, 20)));
        EXPECT_TRUE(e == makeEllipse(k, sign));
    }
    // Moving the centre by 0.001 already makes the records unequal, so the comparison must be
    // finer than that.
    EXPECT_FALSE(makeEllipse(k, 1) == makeEllipse(ellipseCoefficients(2, 1.001, 5, 2, phi)));
}

// The angle is the direction of the ray from the centre, measured from the x axis, and not the
// parameter t of (a cos t, b sin t); the two differ off the axes unless a = b. Each point is
// therefore checked twice, against the equation and against the ray.
TEST(Ellipse, PointAtAngleLiesOnTheCurveAndOnTheRay)
{
    struct Row {
        const char* name;
        Coefficients k;
    } const rows[] = {
        {"rotated", ellipseCoefficients(2, 1, 5, 2, Pi / 6)},
        {"major along x", ellipseCoefficients(-1, 3, 4, 1.5, 0)},
        // Axis-aligned with the major axis vertical: needs the axis directions along y and x.
        {"major along y", ellipseCoefficients(0, 0, 3, 2, Pi / 2)},
        {"circle", ellipseCoefficients(1, 1, 2, 2, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Ellipse e = makeEllipse(row.k);
        ASSERT_TRUE(e.isEllipse());
        const double scale = e.getScale();
        // The sixteen angles from 0.05 to 6.05 miss the exact axis directions, which are checked
        // separately below and in the vertical-axis test.
        for (double angle = 0.05; angle < 2 * Pi; angle += 0.4) {
            SCOPED_TRACE(angle);
            const PointF p = e.pointAtAngle(angle);
            EXPECT_NEAR(e.valueAt(p) / scale, 0.0, 1e-5);  // back in the unnormalised equation's units
            const double ray = std::atan2(p.y - e.center().y, p.x - e.center().x);
            // atan2 returns at most pi while angle runs almost to 2 pi, so the difference is taken
            // modulo a full turn: at 6.05 the ray is about -0.233, and the remainder is 0.
            EXPECT_NEAR(std::remainder(ray - angle, 2 * Pi), 0.0, 1e-5);
        }
    }
    const Ellipse alongX = makeEllipse(ellipseCoefficients(-1, 3, 4, 1.5, 0));
    testhelpers::expectPointsNear({alongX.pointAtAngle(0), alongX.pointAtAngle(Pi / 2)}, {PointF(3, 3), PointF(-1, 4.5f)},
                                  1e-5f);
}

TEST(Ellipse, VerticalMajorAxisGetsItsRealAxes)
{
    // x^2/4 + y^2/9 = 1: halfB = 0 and A > C.
    const Ellipse e(1.0 / 4, 1.0 / 9, 0, 0, 0, -1);
    ASSERT_TRUE(e.isEllipse());
    EXPECT_NEAR(e.semiAxes().first, 3.0, 1e-9);
    EXPECT_NEAR(e.semiAxes().second, 2.0, 1e-9);
    const PointF u = e.axisLines().first.p2 - e.axisLines().first.p1;
    const PointF w = e.axisLines().second.p2 - e.axisLines().second.p1;
    EXPECT_EQ(u.x, 0.0f);
    EXPECT_NEAR(std::fabs(u.y), 3.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(w.x), 2.0f, 1e-6f);
    EXPECT_EQ(w.y, 0.0f);
    // Either direction along each axis is accepted, but the pair must keep its positive turn: u =
    // (0, 3) requires w = (-2, 0), whose cross product is 6.
    EXPECT_GE(u.x * w.y - u.y * w.x, 0.0f);
    testhelpers::expectPointsNear({e.pointAtAngle(0), e.pointAtAngle(Pi / 2), e.pointAtAngle(Pi)},
                                  {PointF(2, 0), PointF(0, 3), PointF(-2, 0)}, 1e-5f);
    // The foci lie on the vertical axis, sqrt(9 - 4) from the centre.
    EXPECT_NEAR(e.getFocus1().x, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(e.getFocus1().y), std::sqrt(5.0f), 1e-5f);
}

TEST(Ellipse, PolarLinesRootsAndIntersections)
{
    const Ellipse circle(1, 1, 0, 0, 0, -25);  // radius 5 about the origin
    // For a point on the curve the polar line is the tangent there, here 3x + 4y = 25, so the line
    // passes through (3, 4) and is perpendicular to that radius.
    const Line tangent = circle.polarLine(PointF(3, 4));
    EXPECT_NEAR(tangent.a * 3 + tangent.b * 4 + tangent.c, 0.0f, 1e-5f);
    EXPECT_NEAR(PointF::cosAngle(tangent.p2 - tangent.p1, PointF(3, 4)), 0.0f, 1e-6f);
    // The polar of the centre would be 0x + 0y = 25, which no point satisfies, so the result is an
    // invalid line.
    EXPECT_FALSE(circle.polarLine(PointF(0, 0)).isValid());
    const Line vertical = circle.polarLine(PointF(5, 0));
    EXPECT_NEAR(vertical.p1.x, 5.0f, 1e-6f);
    EXPECT_NEAR(vertical.p2.x, 5.0f, 1e-6f);
    const Line tangentAt = circle.tangentAtAngle(float(Pi / 2));
    EXPECT_NEAR(tangentAt.p1.y, 5.0f, 1e-5f);
    EXPECT_NEAR(tangentAt.p2.y, 5.0f, 1e-5f);

    // y^2 = 25 - x^2 gives 16, 0 and -11: two roots with the positive one first, a double root
    // reported once, and none.
    struct RootRow {
        double x;
        std::vector<double> y;
    } const roots[] = {{3, {4, -4}}, {5, {0}}, {6, {}}};
    for (const RootRow& row : roots) {
        SCOPED_TRACE(row.x);
        const std::vector<double> y = circle.yRootsAt(row.x);
        ASSERT_EQ(y.size(), row.y.size());
        for (std::size_t i = 0; i < y.size(); ++i) {
            EXPECT_NEAR(y[i], row.y[i], 1e-6);
        }
    }

    // The vertical row lists the larger y first, as yRootsAt does for x = 3; the other two-point
    // rows list the smaller x first. On the diagonal 2x^2 = 25, so x = 3.5355. A tangent line
    // yields one point, not two equal ones.
    struct CutRow {
        const char* name;
        Line line;
        PointFVector expected;
    } const cuts[] = {
        // Segments inside the circle: their whole lines are cut.
        {"vertical inside", Line(PointF(3, 0), PointF(3, 1)), {PointF(3, 4), PointF(3, -4)}},
        {"horizontal inside", Line(PointF(0, 0), PointF(1, 0)), {PointF(-5, 0), PointF(5, 0)}},
        {"diagonal", Line(PointF(0, 0), PointF(1, 1)), {PointF(-3.5355339f, -3.5355339f), PointF(3.5355339f, 3.5355339f)}},
        {"tangent", Line(PointF(0, 5), PointF(1, 5)), {PointF(0, 5)}},
        {"outside", Line(PointF(0, 6), PointF(1, 6)), {}},
    };
    for (const CutRow& row : cuts) {
        SCOPED_TRACE(row.name);
        testhelpers::expectPointsNear(circle.intersectSegment(row.line), row.expected, 1e-5f);
    }
}

TEST(Ellipse, CircleThroughARangeOfPoints)
{
    // Points of the circle about (1, 2) with radius 3, from angle 0 to 3 in steps of 0.5.
    PointFVector arc;
    for (int i = 0; i <= 6; ++i) {
        arc.emplace_back(float(1 + 3 * std::cos(0.5 * i)), float(2 + 3 * std::sin(0.5 * i)));
    }
    // Point 3, at angle 1.5, already lies on the bisector of the chord between angles 0 and 3, so
    // the arc's own circle is recovered.
    const Ellipse circle = Ellipse::circleThroughRange(arc, 0, 6);
    ASSERT_TRUE(circle.isEllipse());
    EXPECT_NEAR(circle.center().x, 1.0f, 1e-4f);
    EXPECT_NEAR(circle.center().y, 2.0f, 1e-4f);
    EXPECT_NEAR(circle.semiAxes().first, 3.0, 1e-4);
    // A wrapping range: from point 5 through the end and on to point 1. The through point is moved onto
    // the chord's bisector, so the circle still passes through both ends.
    const Ellipse wrapped = Ellipse::circleThroughRange(arc, 5, 1);
    ASSERT_TRUE(wrapped.isEllipse());
    // Points 6 and 0 between these ends are off the chord's bisector, so the result need not be
    // the arc's circle; only its passage through both ends is checked.
    for (int end : {5, 1}) {
        EXPECT_NEAR(PointF::distance(arc[end], wrapped.center()), wrapped.semiAxes().first, 1e-4);
    }

    const PointFVector line = {PointF(0, 0), PointF(1, 1), PointF(2, 2), PointF(3, 3)};
    EXPECT_FALSE(Ellipse::circleThroughRange(line, 0, 3).isValid());
    EXPECT_FALSE(Ellipse::circleThroughRange(arc, 2, 3).isValid());  // neighbours: no point between
    EXPECT_FALSE(Ellipse::circleThroughRange(arc, 4, 4).isValid());
    EXPECT_FALSE(Ellipse::circleThroughRange(arc, 0, 9).isValid());  // past the points
    const PointFVector closed = {PointF(0, 0), PointF(1, 1), PointF(0, 0)};
    // The two ends coincide, so the chord has no length and hence no bisector.
    EXPECT_FALSE(Ellipse::circleThroughRange(closed, 0, 2).isValid());
}

TEST(Conic, GeometryOfTheSinglePrecisionRecord)
{
    // Conic takes full coefficients in the order A, B, C, D, E, F, unlike Ellipse, which takes A,
    // C and then halved B, D and E.
    const Conic unit(1, 0, 1, -2, -2, 1);  // (x-1)^2 + (y-1)^2 = 1
    ASSERT_TRUE(unit.isEllipse());
    EXPECT_EQ(unit.center().x, 1.0f);
    EXPECT_EQ(unit.center().y, 1.0f);
    EXPECT_TRUE(unit.isInside(PointF(1, 1)));
    EXPECT_TRUE(unit.isInside(PointF(2, 1)));  // on the curve
    EXPECT_FALSE(unit.isInside(PointF(3, 1)));
    // The value at (3, 1) is 2^2 + 0 - 1 = 3, and its square is 9.
    EXPECT_EQ(unit.squaredValueAt(PointF(3, 1)), 9.0f);
    const Conic hyperbola(1, 0, -1, 0, 0, -1);
    EXPECT_FALSE(hyperbola.isEllipse());
    // The value here is -1, the sign an ellipse has inside, so isInside cannot rely on the sign
    // alone and must also reject conics that are not ellipses.
    EXPECT_FALSE(hyperbola.isInside(PointF(0, 0)));
    EXPECT_FALSE(hyperbola.isInside(PointF(1, 0)));
    EXPECT_EQ(hyperbola.center().x, 0.0f);

    const PointF boundary = unit.boundaryPointToward(PointF(3, 1));
    EXPECT_NEAR(boundary.x, 2.0f, 1e-6f);
    EXPECT_NEAR(boundary.y, 1.0f, 1e-6f);
    // The infinite point signals that there is no result, both for a conic that is not an ellipse
    // and for a target at the centre, which gives no direction.
    EXPECT_TRUE(PointF::compare(hyperbola.boundaryPointToward(PointF(3, 1)), PointF::infinitePoint()));
    EXPECT_TRUE(PointF::compare(unit.boundaryPointToward(PointF(1, 1)), PointF::infinitePoint()));

    const Conic same = unit.scaledAboutCenter(1);
    EXPECT_EQ(same.getF(), unit.getF());
    // A factor of 0 leaves the conic unchanged instead of collapsing it to a point.
    EXPECT_EQ(unit.scaledAboutCenter(0).getF(), unit.getF());
    const Conic doubled = unit.scaledAboutCenter(2);
    EXPECT_NEAR(doubled.valueAt(PointF(3, 1)), 0.0f, 1e-5f);  // radius 2

    // Normalising makes 4AC - B^2 equal to 1: for 2, 0, 2 it is 16, so the coefficients are
    // divided by 4 and A becomes 0.5. The nines show that success overwrites the output.
    Conic normal(9, 9, 9, 9, 9, 9);
    ASSERT_TRUE(Conic(2, 0, 2, -4, -4, 2).normalized(normal));
    EXPECT_NEAR(4 * normal.getA() * normal.getC() - normal.getB() * normal.getB(), 1.0f, 1e-6f);
    EXPECT_NEAR(normal.getA(), 0.5f, 1e-6f);
    EXPECT_FALSE(hyperbola.normalized(normal));
    EXPECT_NEAR(normal.getA(), 0.5f, 1e-6f);  // untouched

    // Distances are unsigned: on the circle of radius 2, the outer point (3, 0) and the inner
    // point (0, -1) both give 1.
    const std::vector<float> distances = Conic(1, 0, 1, 0, 0, -4).ellipseDistances({PointF(3, 0), PointF(0, -1), PointF(0, 0)});
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_NEAR(distances[0], 1.0f, 1e-5f);
    EXPECT_NEAR(distances[1], 1.0f, 1e-5f);
    EXPECT_NEAR(distances[2], 2.0f, 1e-5f);  // the centre: the mean semi-axis
    EXPECT_EQ(hyperbola.ellipseDistances({PointF(0, 0)})[0], FLT_MAX);
}

TEST(Conic, FromAxesAndBackToAxes)
{
    const double phi = 0.5;
    // The vector carries both the direction and the length of one semi-axis, 5; the other
    // semi-axis is passed to fromAxes as a plain length.
    const PointF axis(float(5 * std::cos(phi)), float(5 * std::sin(phi)));
    const Conic c = Conic::fromAxes(PointF(2, 1), axis, 2);
    ASSERT_TRUE(c.isEllipse());
    EXPECT_NEAR(c.center().x, 2.0f, 1e-5f);
    EXPECT_NEAR(c.center().y, 1.0f, 1e-5f);
    for (double t = 0; t < 2 * Pi; t += 0.7) {
        // Here t is the ellipse parameter: (5 cos t, 2 sin t) is turned by phi and moved to the
        // centre (2, 1).
        const PointF p(float(2 + 5 * std::cos(t) * std::cos(phi) - 2 * std::sin(t) * std::sin(phi)),
                       float(1 + 5 * std::cos(t) * std::sin(phi) + 2 * std::sin(t) * std::cos(phi)));
        EXPECT_NEAR(c.valueAt(p), 0.0f, 1e-5f);
    }
    const std::pair<PointF, PointF> axes = c.axisVectors();
    EXPECT_NEAR(axes.first.length(), 5.0f, 1e-4f);
    EXPECT_NEAR(axes.second.length(), 2.0f, 1e-4f);
    // An axis may come back reversed and still describe the same ellipse, so only the absolute
    // cosine is compared.
    EXPECT_NEAR(std::fabs(PointF::cosAngle(axes.first, axis)), 1.0f, 1e-5f);

    const Conic none = Conic::fromAxes(PointF(2, 1), PointF(0, 0), 2);
    const Conic flat = Conic::fromAxes(PointF(2, 1), axis, 0);
    // A zero-length axis vector or a zero second semi-axis defines no ellipse, and fromAxes then
    // returns cleared coefficients instead of dividing by zero.
    for (const Conic& cleared : {none, flat}) {
        EXPECT_EQ(cleared.getA(), 0.0f);
        EXPECT_EQ(cleared.getF(), 0.0f);
    }
    EXPECT_EQ(Conic(1, 0, -1, 0, 0, -1).axisVectors().first.x, 0.0f);
}

}  // namespace
}  // namespace NRR
