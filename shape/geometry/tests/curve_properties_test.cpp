// Curve shape properties: ellipse perimeters and outlines, arcs from start, apex, end and centre, the
// six-point elliptic arc, Bezier curves and the heart. Expected values are worked out by hand or
// computed here in double from the curves' own equations.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "curve_properties.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace Recognition {
namespace {

const double Pi = 3.14159265358979323846;

PointF turned(const PointF& p, const PointF& centre, double angle)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return PointF(float(centre.x + dx * std::cos(angle) - dy * std::sin(angle)),
                  float(centre.y + dx * std::sin(angle) + dy * std::cos(angle)));
}

// How far p is from the ellipse with the given centre, semi-axes and axis turn, as |x^2/a^2 + y^2/b^2 - 1|.
double offEllipse(const PointF& p, const PointF& centre, double a, double b, double turn)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double x = dx * std::cos(turn) + dy * std::sin(turn);
    const double y = -dx * std::sin(turn) + dy * std::cos(turn);
    return std::fabs(x * x / (a * a) + y * y / (b * b) - 1);
}

TEST(EllipseProperties, CircleLengthAndOutline)
{
    const ShapeInfo circle(ShapeType::Circle, {PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 10)});
    // 4 (0 + pi * 25) / 10 = 10 pi.
    EXPECT_NEAR(circle.getLength(), 10 * Pi, 1e-4);
    const VectorPointFVectors outline = circle.generatePoints(5);
    ASSERT_EQ(outline.size(), 1u);
    // From the middle of the p2-p3 side (the frame's x axis runs along p1 -> p2), a quarter per step.
    testhelpers::expectPointsNear(outline[0], {PointF(5, 10), PointF(0, 5), PointF(5, 0), PointF(10, 5), PointF(5, 10)},
                                  1e-5f);
    EXPECT_EQ(outline[0].back().x, outline[0].front().x);
    EXPECT_EQ(outline[0].back().y, outline[0].front().y);
    // Bounds of the generated outline, which reaches the four sides.
    testhelpers::expectRectNear(circle.getBounds(), RectF(0, 0, 10, 10), 1e-4f);
}

TEST(EllipseProperties, TurnedEllipseLiesOnItsCurve)
{
    // A 40 x 20 rectangle turned by 0.4 about (30, 20): semi-axis 20 along p1 -> p2, 10 along p0 -> p1.
    const PointF centre(30, 20);
    const double turn = 0.4;
    const PointFVector corners = {turned(PointF(10, 30), centre, turn), turned(PointF(10, 10), centre, turn),
                                  turned(PointF(50, 10), centre, turn), turned(PointF(50, 30), centre, turn)};
    const ShapeInfo ellipse(ShapeType::Ellipse, corners);
    const VectorPointFVectors outline = ellipse.generatePoints(33);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].size(), 33u);
    for (const PointF& p : outline[0]) {
        EXPECT_LT(offEllipse(p, centre, 20, 10, turn), 1e-5);
    }
    // The perimeter formula stays within half a percent of the true perimeter of a 2:1 ellipse,
    // integrated here over 100000 steps.
    double perimeter = 0;
    for (int i = 0; i < 100000; ++i) {
        const double t0 = 2 * Pi * i / 100000;
        const double t1 = 2 * Pi * (i + 1) / 100000;
        perimeter += std::hypot(20 * (std::cos(t1) - std::cos(t0)), 10 * (std::sin(t1) - std::sin(t0)));
    }
    EXPECT_NEAR(ellipse.getLength(), perimeter, 0.005 * perimeter);
}

TEST(EllipseProperties, PointCountsDecideTheOutline)
{
    // Collinear corners have parallel diagonals: the centre is the infinite point and every generated
    // point is moved by it.
    const ShapeInfo flat(ShapeType::Ellipse, {PointF(0, 0), PointF(1, 0), PointF(2, 0), PointF(3, 0)});
    const VectorPointFVectors far = flat.generatePoints(6);
    ASSERT_EQ(far.size(), 1u);
    ASSERT_EQ(far[0].size(), 6u);
    for (const PointF& p : far[0]) {
        EXPECT_EQ(p.x, FLT_MAX);
        EXPECT_EQ(p.y, FLT_MAX);
    }

    const PointFVector five = {PointF(0, 0), PointF(4, 0), PointF(4, 3), PointF(0, 3), PointF(0, 1)};
    const ShapeInfo polyline(ShapeType::Circle, five);
    EXPECT_EQ(polyline.getLength(), 4.0f + 3.0f + 4.0f + 2.0f);  // read as the open polyline
    ASSERT_EQ(polyline.generatePoints(14).size(), 1u);
    EXPECT_EQ(polyline.generatePoints(14)[0].size(), 14u);

    const ShapeInfo three(ShapeType::Circle, PointFVector(five.begin(), five.begin() + 3));
    EXPECT_EQ(three.getLength(), 0.0f);
    EXPECT_TRUE(three.generatePoints(10).empty());
}

TEST(CurveProperties, FewPointsReturnTheDefiningPoints)
{
    // Asked for no more points than it has, a four-point curve gives its points back unchanged.
    const PointFVector four = {PointF(1, 2), PointF(5, -3), PointF(9, 2), PointF(5, 2)};
    for (ShapeType type : {ShapeType::Circle, ShapeType::Ellipse, ShapeType::Arc, ShapeType::Cubic_Bezier_curve}) {
        for (int n : {0, 1, 4}) {
            SCOPED_TRACE(shapeTypeName(type) + " n=" + std::to_string(n));
            const VectorPointFVectors outline = ShapeInfo(type, four).generatePoints(n);
            ASSERT_EQ(outline.size(), 1u);
            testhelpers::expectPointsNear(outline[0], four, 0.0f);
        }
    }
}

TEST(ArcProperties, HalfCircleThroughItsApex)
{
    // Start (10, 0), apex (0, -10), end (-10, 0) about the origin: the upper half circle.
    const ShapeInfo arc(ShapeType::Arc, {PointF(10, 0), PointF(0, -10), PointF(-10, 0), PointF(0, 0)});
    EXPECT_NEAR(arc.getLength(), 10 * Pi, 1e-4);
    const VectorPointFVectors outline = arc.generatePoints(9);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Equal angle steps of pi/8 from the start, on the apex's side.
        const double a = -Pi * double(i) / 8;
        EXPECT_NEAR(outline[0][i].x, 10 * std::cos(a), 1e-4);
        EXPECT_NEAR(outline[0][i].y, 10 * std::sin(a), 1e-4);
    }
    // Outline bounds: the generated half circle, not the centre below it.
    const RectF bounds = arc.getBounds();
    EXPECT_NEAR(bounds.top(), -10, 1e-4);
    EXPECT_NEAR(bounds.bottom(), 0, 1e-4);
}

TEST(ArcProperties, TurnedEllipticArcAndItsCircularLength)
{
    // The upper half of the ellipse x^2/400 + y^2/100 = 1, turned by 0.3 about (5, 5) with its centre.
    const PointF pivot(5, 5);
    const double turn = 0.3;
    const PointF centre = turned(PointF(0, 0), pivot, turn);
    const ShapeInfo arc(ShapeType::Arc, {turned(PointF(20, 0), pivot, turn), turned(PointF(0, -10), pivot, turn),
                                         turned(PointF(-20, 0), pivot, turn), centre});
    const VectorPointFVectors outline = arc.generatePoints(25);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].size(), 25u);
    for (const PointF& p : outline[0]) {
        EXPECT_LT(offEllipse(p, centre, 20, 10, turn), 1e-4);
    }
    testhelpers::expectPointsNear({outline[0].front(), outline[0][12], outline[0].back()},
                                  {turned(PointF(20, 0), pivot, turn), turned(PointF(0, -10), pivot, turn),
                                   turned(PointF(-20, 0), pivot, turn)},
                                  2e-3f);
    // Its length is the circle through the three points: centre (0, 15), radius 25, the minor arc
    // between (20, 0) and (-20, 0), whose cosine at the centre is (-400 + 225) / 625.
    EXPECT_NEAR(arc.getLength(), 25 * std::acos(-175.0 / 625), 1e-3);
    EXPECT_EQ(ShapeInfo(ShapeType::Arc, {PointF(0, 0), PointF(1, 1), PointF(2, 0)}).getLength(), 0.0f);
    EXPECT_TRUE(ShapeInfo(ShapeType::Arc, {PointF(0, 0), PointF(1, 1), PointF(2, 0)}).generatePoints(10).empty());
}

TEST(EllipticArcProperties, QuarterCircleFromTheSixPointForm)
{
    // Corners of the circle of radius 10 about the origin, then start (10, 0) and end (0, 10).
    const PointFVector form = {PointF(-10, -10), PointF(10, -10), PointF(10, 10), PointF(-10, 10),
                               PointF(10, 0),    PointF(0, 10)};
    const ShapeInfo arc(ShapeType::Elliptic_Arc, form);
    // The 100-point outline of a quarter circle: 99 chords of the angle pi / 198.
    EXPECT_NEAR(arc.getLength(), 99 * 2 * 10 * std::sin(Pi / 396), 1e-3);
    const VectorPointFVectors outline = arc.generatePoints(7);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        const double a = Pi / 2 * double(i) / 6;
        EXPECT_NEAR(outline[0][i].x, 10 * std::cos(a), 1e-3);
        EXPECT_NEAR(outline[0][i].y, 10 * std::sin(a), 1e-3);
    }
    // Fewer than six points define no arc.
    const ShapeInfo partial(ShapeType::Elliptic_Arc, PointFVector(form.begin(), form.begin() + 5));
    EXPECT_EQ(partial.getLength(), 0.0f);
    EXPECT_TRUE(partial.generatePoints(7).empty());
    EXPECT_TRUE(RectF::compare(partial.getBounds(), RectF()));
}

TEST(CubicBezierCurveProperties, SamplesAndLength)
{
    const PointF c[4] = {PointF(0, 0), PointF(10, 30), PointF(40, -20), PointF(50, 10)};
    const ShapeInfo curve(ShapeType::Cubic_Bezier_curve, {c[0], c[1], c[2], c[3]});
    const auto bernstein = [&c](double u) {
        const double s = 1 - u;
        const double k[4] = {s * s * s, 3 * u * s * s, 3 * u * u * s, u * u * u};
        double x = 0, y = 0;
        for (int i = 0; i < 4; ++i) {
            x += k[i] * c[i].x;
            y += k[i] * c[i].y;
        }
        return PointF(float(x), float(y));
    };
    const VectorPointFVectors outline = curve.generatePoints(5);
    ASSERT_EQ(outline.size(), 1u);
    testhelpers::expectPointsNear(outline[0], {bernstein(0), bernstein(0.25), bernstein(0.5), bernstein(0.75), bernstein(1)},
                                  1e-4f);
    // The 50-step length against a polyline of 20000 samples of the curve.
    double length = 0;
    for (int i = 0; i < 20000; ++i) {
        const PointF a = bernstein(i / 20000.0);
        const PointF b = bernstein((i + 1) / 20000.0);
        length += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    }
    EXPECT_NEAR(curve.getLength(), length, 0.01 * length);
    // Evenly spaced control points on a line move at constant speed: the length is exact.
    EXPECT_NEAR(ShapeInfo(ShapeType::Cubic_Bezier_curve, {PointF(0, 0), PointF(1, 0), PointF(2, 0), PointF(3, 0)})
                    .getLength(),
                3.0f, 1e-5f);

    const ShapeInfo three(ShapeType::Cubic_Bezier_curve, {c[0], c[1], c[2]});
    EXPECT_EQ(three.getLength(), 0.0f);
    EXPECT_TRUE(three.generatePoints(10).empty());
}

// The heart curve in double, fitted into the rectangle (0, 0, 100, 100) unturned: the raw samples'
// bounds map onto the rectangle with y flipped.
PointFVector heartInSquare(unsigned n)
{
    std::vector<double> xs, ys;
    for (unsigned i = 0; i < n; ++i) {
        const double s = 2 * Pi * i / n;
        xs.push_back(16 * std::pow(std::sin(s), 3));
        ys.push_back(13 * std::cos(s) - 5 * std::cos(2 * s) - 2 * std::cos(3 * s) - std::cos(4 * s));
    }
    const double x0 = *std::min_element(xs.begin(), xs.end()), x1 = *std::max_element(xs.begin(), xs.end());
    const double y0 = *std::min_element(ys.begin(), ys.end()), y1 = *std::max_element(ys.begin(), ys.end());
    PointFVector out;
    for (unsigned i = 0; i < n; ++i) {
        out.emplace_back(float(50 + (xs[i] - (x0 + x1) / 2) * 100 / (x1 - x0)),
                         float(50 - (ys[i] - (y0 + y1) / 2) * 100 / (y1 - y0)));
    }
    return out;
}

TEST(HeartProperties, OutlineInItsRectangle)
{
    const ShapeInfo heart(ShapeType::Heart, RectF(0, 0, 100, 100));
    // Four samples at 0, pi/2, pi, 3pi/2: raw (0, 5), (16, 4), (0, -17), (-16, 4) in the bounds
    // x -16..16, y -17..5; the point (pi) comes out at the bottom.
    const VectorPointFVectors four = heart.generatePoints(4);
    ASSERT_EQ(four.size(), 1u);
    testhelpers::expectPointsNear(four[0],
                                  {PointF(50, 0), PointF(100, 50 - 10 * 100.0f / 22), PointF(50, 100),
                                   PointF(0, 50 - 10 * 100.0f / 22)},
                                  1e-3f);
    testhelpers::expectPointsNear(heart.generatePoints(37)[0], heartInSquare(37), 2e-3f);

    // The length leaves out the gap from the last of 100 points back to the first.
    const PointFVector samples = heartInSquare(100);
    double open = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        open += std::hypot(double(samples[i + 1].x) - samples[i].x, double(samples[i + 1].y) - samples[i].y);
    }
    const double gap = std::hypot(double(samples[0].x) - samples[99].x, double(samples[0].y) - samples[99].y);
    EXPECT_GT(gap, 0.2);  // far more than the tolerance below
    EXPECT_NEAR(heart.getLength(), open, 1e-2);

    testhelpers::expectRectNear(heart.getBounds(), RectF(0, 0, 100, 100), 1e-3f);
    EXPECT_EQ(ShapeInfo(ShapeType::Heart, {PointF(0, 0), PointF(1, 0), PointF(1, 1)}).getLength(), 0.0f);
    EXPECT_TRUE(ShapeInfo(ShapeType::Heart, {PointF(0, 0), PointF(1, 0), PointF(1, 1)}).generatePoints(9).empty());
}

TEST(HeartProperties, TurnedRectangleTurnsTheOutline)
{
    // The square's corners turned by 0.5 about the origin: the reference side p0 -> p1 gives the angle,
    // and the outline is the upright one turned the same way.
    const double turn = 0.5;
    const PointFVector corners = {turned(PointF(0, 0), PointF(0, 0), turn), turned(PointF(100, 0), PointF(0, 0), turn),
                                  turned(PointF(100, 100), PointF(0, 0), turn),
                                  turned(PointF(0, 100), PointF(0, 0), turn)};
    const ShapeInfo heart(ShapeType::Heart, corners);
    EXPECT_NEAR(heart.angle(), turn, 1e-6);
    PointFVector expected;
    for (const PointF& p : heartInSquare(12)) {
        expected.push_back(turned(p, PointF(0, 0), turn));
    }
    testhelpers::expectPointsNear(heart.generatePoints(12)[0], expected, 5e-3f);
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
