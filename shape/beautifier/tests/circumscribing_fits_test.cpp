// The circumscribing fits: the transformer, the scores and angle pair, and a table of shape pairs that
// must or must not fit, each checked on the geometry the fit produces (incircles, corners on a circle,
// ellipses touching a diamond's sides, medial triangles, stars lined up with their polygon).
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "circumscribing_fits.h"
#include "point_reader.h"
#include "scene_test_helpers.h"

namespace NRR {
namespace Beautifier {
namespace {

using Recognition::ShapeInfo;
using Recognition::ShapeType;

const double Degree = M_PI / 180.0;

PointFVector corners(float left, float top, float right, float bottom)
{
    return {PointF(left, top), PointF(right, top), PointF(right, bottom), PointF(left, bottom)};
}

// The box of an ellipse (or circle) with semi-axes a along the turned x axis and b across, in order
// around it; a circle is the box with a = b.
PointFVector ellipseBox(const PointF& centre, float a, float b, double degrees = 0.0)
{
    PointFVector box = corners(centre.x - a, centre.y - b, centre.x + a, centre.y + b);
    rotatePoints(box, centre, degrees * Degree);
    return box;
}

// A regular polygon of k vertexes on the circle of radius r, the first at the given angle.
PointFVector regular(const PointF& centre, float r, int k, double firstDegrees)
{
    PointFVector points;
    for (int i = 0; i < k; ++i) {
        const double t = (firstDegrees + 360.0 * i / k) * Degree;
        points.emplace_back(centre.x + r * static_cast<float>(std::cos(t)), centre.y + r * static_cast<float>(std::sin(t)));
    }
    return points;
}

PointFVector transformed(const FitResourcesPtr& fit, const ShapeInfo& shape)
{
    return fit->transformer->apply(shape.getRecognizedPoints());
}

FitResourcesPtr fit(const ShapeInfo& inner, const ShapeInfo& outer)
{
    const SceneBeautifierSettings settings;
    return fitShapeInto(FitContext(settings), inner, outer);
}

// Each point matched by some expected point, within the tolerance.
void expectSamePointSet(const PointFVector& actual, const PointFVector& expected, float tol)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (const PointF& e : expected) {
        float nearest = 1e30f;
        for (const PointF& a : actual) {
            nearest = std::min(nearest, PointF::distance(a, e));
        }
        EXPECT_LT(nearest, tol) << "expected point (" << e.x << ", " << e.y << ")";
    }
}

TEST(CircumscribingFitsTest, TransformerAndScores)
{
    // (1, 0) moved by (10, 0), turned a quarter round about the origin, stretched 2 x 1: (0, 11).
    const ShapeTransformer quarter(PointF(10, 0), 2, 1, PointF(0, 0), static_cast<float>(M_PI / 2), 0);
    scenetest::expectPoint(quarter.apply({PointF(1, 0)})[0], PointF(0, 11), 1e-5f);
    // The second angle is stored negated: b = pi / 2 turns (1, 0) a quarter the other way.
    const ShapeTransformer back(PointF(0, 0), 1, 1, PointF(0, 0), 0, static_cast<float>(M_PI / 2));
    scenetest::expectPoint(back.apply({PointF(1, 0)})[0], PointF(0, -1), 1e-6f);
    // Angles under 5 x FLT_EPSILON are no turn at all: the point stays exact.
    const ShapeTransformer tiny(PointF(0, 0), 1, 1, PointF(0, 0), 5e-7f, -5e-7f);
    EXPECT_EQ(tiny.apply({PointF(1e6f, 3)})[0].y, 3.0f);

    EXPECT_FLOAT_EQ(fitScore2(0, 100, 50, 50), 1.0f);
    EXPECT_FLOAT_EQ(fitScore2(50, 100, 50, 40), 0.65f);
    EXPECT_EQ(fitScore2(100.5f, 100, 50, 50), 0.0f);
    EXPECT_FLOAT_EQ(fitScore3(25, 100, 10, 20, 30, 30), (0.75f + 0.5f + 1.0f) / 3.0f);
    EXPECT_EQ(fitScore3(101, 100, 1, 1, 1, 1), 0.0f);
}

TEST(CircumscribingFitsTest, AxisAnglesTurnOneDirectionOntoTheOther)
{
    // Turning u by a and then by -b must put it on v's line without a half turn for nearly parallel
    // lines, also when u and v lean to opposite sides of the vertical (there the sign of one angle is
    // flipped, which costs at most twice the lean: 0.001 radians for these lengths).
    const PointF pairs[][2] = {
        {PointF(100, 10), PointF(100, -5)},      {PointF(100, 10), PointF(-100, 5)},
        {PointF(-200, 30), PointF(300, 20)},     {PointF(0.05f, 100), PointF(-0.05f, 100)},
        {PointF(-0.05f, 100), PointF(0.05f, -100)},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << "u (" << pair[0].x << ", " << pair[0].y << "), v (" << pair[1].x << ", "
                                        << pair[1].y << ")");
        const AxisAngles angles = axisAngles(pair[0], pair[1]);
        const PointF onAxis = PointF::rotate(pair[0], PointF(0, 0), angles.a);
        EXPECT_NEAR(onAxis.y / pair[0].length(), 0.0f, 2e-3f);
        const PointF turned = PointF::rotate(onAxis, PointF(0, 0), -angles.b);
        EXPECT_NEAR(PointF::sinAngle(turned, pair[1]), 0.0f, 2e-3f);
        EXPECT_GT(PointF::cosAngle(turned, pair[0]), 0.9f);
    }

    PointF centre;
    float radius = 0;
    ASSERT_TRUE(circumcircle({PointF(0, 0), PointF(10, 0), PointF(0, 10)}, centre, radius));
    scenetest::expectPoint(centre, PointF(5, 5));
    EXPECT_NEAR(radius, 7.0710678f, 1e-5f);
    // Points in a line have parallel bisectors: no centre.
    ASSERT_TRUE(circumcircle({PointF(0, 0), PointF(10, 0), PointF(20, 0)}, centre, radius));
    EXPECT_TRUE(PointF::compare(centre, PointF::infinitePoint()));
    EXPECT_FALSE(circumcircle({PointF(0, 0), PointF(1, 1)}, centre, radius));
}

// The circle family: into a square, a triangle, and shapes into a circle.
TEST(CircumscribingFitsTest, CirclesAndShapesInCircles)
{
    const ShapeInfo square(ShapeType::Square, corners(0, 0, 100, 100));

    // Radius 48, 5 off the centre: k = 50 / 48 and 5 <= 48 x 0.22, so it becomes the incircle.
    const ShapeInfo circle48(ShapeType::Circle, ellipseBox(PointF(55, 50), 48, 48));
    const FitResourcesPtr incircle = fit(circle48, square);
    ASSERT_TRUE(incircle);
    expectSamePointSet(transformed(incircle, circle48), scenetest::box(), 1e-3f);
    EXPECT_FLOAT_EQ(incircle->score, fitScore2(5, 100, 50, 48));
    // Radius 35: k = 1.43 is outside (0.8, 1.2).
    EXPECT_FALSE(fit(ShapeInfo(ShapeType::Circle, ellipseBox(PointF(55, 50), 35, 35)), square));
    // Radius 48 but 11 off the centre: 11 > 48 x 0.22.
    EXPECT_FALSE(fit(ShapeInfo(ShapeType::Circle, ellipseBox(PointF(61, 50), 48, 48)), square));

    // A square of side 100 inside a circle of radius 75: circumradius 70.7, k = 1.06; every corner
    // lands on the circle.
    const ShapeInfo circle75(ShapeType::Circle, ellipseBox(PointF(52, 47), 75, 75));
    const FitResourcesPtr intoCircle = fit(square, circle75);
    ASSERT_TRUE(intoCircle);
    for (const PointF& p : transformed(intoCircle, square)) {
        EXPECT_NEAR(PointF::distance(p, PointF(52, 47)), 75.0f, 1e-3f);
    }

    // A triangle may sit 1.3 times further off than other shapes: circumradius 50 in a circle of
    // radius 52, 13 off the centre (limit 50 x 0.22 x 1.3 = 14.3 for the triangle, 11 for a square).
    const ShapeInfo circle52(ShapeType::Circle, ellipseBox(PointF(113, 100), 52, 52));
    const ShapeInfo triangle(ShapeType::Triangle_Equilateral, regular(PointF(100, 100), 50, 3, -90));
    const FitResourcesPtr triangleFit = fit(triangle, circle52);
    ASSERT_TRUE(triangleFit);
    for (const PointF& p : transformed(triangleFit, triangle)) {
        EXPECT_NEAR(PointF::distance(p, PointF(113, 100)), 52.0f, 1e-3f);
    }
    const ShapeInfo square50(ShapeType::Square, regular(PointF(100, 100), 50, 4, 45));
    EXPECT_FALSE(fit(square50, circle52));
    EXPECT_TRUE(fit(square50, ShapeInfo(ShapeType::Circle, ellipseBox(PointF(110, 100), 52, 52))));

    // A circle in a right triangle becomes its incircle: legs 120 and 160 give radius 40 at (40, 40)
    // from the right angle.
    const ShapeInfo right(ShapeType::Triangle_RightAngled, {PointF(120, 0), PointF(0, 160), PointF(0, 0)});
    const ShapeInfo circle38(ShapeType::Circle, ellipseBox(PointF(43, 41), 38, 38));
    const FitResourcesPtr rightFit = fit(circle38, right);
    ASSERT_TRUE(rightFit);
    expectSamePointSet(transformed(rightFit, circle38), corners(0, 0, 80, 80), 1e-3f);

    // Two circles never fit into each other, whatever their sizes.
    EXPECT_FALSE(fit(circle48, ShapeInfo(ShapeType::Circle, ellipseBox(PointF(55, 50), 50, 50))));
    EXPECT_FALSE(fit(ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(0, 0), 60, 40)),
                     ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(0, 0), 64, 42))));
}

// An ellipse inside a diamond fits when the diagonals are 1.32 to 1.98 times its axes, a diamond inside
// an ellipse when they are 0.8 to 1.2 times them.
TEST(CircumscribingFitsTest, EllipseAndDiamondWindows)
{
    const PointF centre(200, 100);
    const ShapeInfo ellipse(ShapeType::Ellipse, ellipseBox(centre, 50, 30, 3));
    struct Row {
        float ratio;
        bool ellipseInsideFits;
        bool diamondInsideFits;
    };
    const Row rows[] = {
        {0.78f, false, false}, {0.82f, false, true}, {1.0f, false, true},  {1.18f, false, true},
        {1.22f, false, false}, {1.30f, false, false}, {1.34f, true, false}, {1.41f, true, false},
        {1.96f, true, false},  {2.0f, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "diagonals over axes " << row.ratio);
        const float p = 50 * row.ratio;
        const float q = 30 * row.ratio;
        const ShapeInfo diamond(ShapeType::Diamond, {PointF(centre.x - p, centre.y + 2), PointF(centre.x, centre.y - q),
                                                     PointF(centre.x + p, centre.y + 2), PointF(centre.x, centre.y + q)});
        const FitResourcesPtr inside = fit(ellipse, diamond);
        EXPECT_EQ(static_cast<bool>(inside), row.ellipseInsideFits);
        if (inside) {
            // The ellipse's box becomes the diamond's diagonals over the square root of 2: its corners
            // lie halfway along the diamond's sides, so the ellipse touches all four.
            const PointFVector box = transformed(inside, ellipse);
            EXPECT_NEAR(PointF::distance(box[0], box[1]), 2 * p / std::sqrt(2.0f), 0.05f);
            EXPECT_NEAR(PointF::distance(box[0], box[3]), 2 * q / std::sqrt(2.0f), 0.05f);
            scenetest::expectPoint(mid(box[0], box[2]), PointF(centre.x, centre.y + 2), 1e-3f);
        }
        EXPECT_EQ(static_cast<bool>(fit(diamond, ellipse)), row.diamondInsideFits);
    }
}

// A rectangle inside an ellipse: turned onto the ellipse's axes, its corners on the ellipse, its
// proportions kept.
TEST(CircumscribingFitsTest, RectangleInEllipseKeepsItsProportions)
{
    const PointF centre(300, 200);
    const ShapeInfo ellipse(ShapeType::Ellipse, ellipseBox(centre, 60, 30));
    PointFVector rect = corners(262, 178, 342, 228);  // 80 x 50, 2 off the centre
    rotatePoints(rect, PointF(302, 203), 8 * Degree);
    const ShapeInfo drawn(ShapeType::Rect, rect);
    const FitResourcesPtr result = fit(drawn, ellipse);
    ASSERT_TRUE(result);
    const PointFVector p = transformed(result, drawn);
    const float width = PointF::distance(p[0], p[1]);
    const float height = PointF::distance(p[1], p[2]);
    EXPECT_NEAR(width / height, 80.0f / 50.0f, 1e-4f);
    EXPECT_NEAR(p[1].y - p[0].y, 0.0f, 1e-3f);  // turned onto the axes
    for (const PointF& c : p) {
        const float x = (c.x - centre.x) / 60;
        const float y = (c.y - centre.y) / 30;
        EXPECT_NEAR(x * x + y * y, 1.0f, 1e-4f);
    }
    // Across the ellipse's axes (45 degrees off) it has no fit.
    rotatePoints(rect, PointF(302, 203), 37 * Degree);
    EXPECT_FALSE(fit(ShapeInfo(ShapeType::Rect, rect), ellipse));
}

// An equilateral triangle about half the side of another, with a side nearly parallel to u0u2, becomes
// the medial triangle of the outer one.
TEST(CircumscribingFitsTest, EquilateralMedialTriangle)
{
    const PointFVector outer = regular(PointF(0, 0), 100, 3, -90);
    const PointFVector medial = {mid(outer[0], outer[2]), mid(outer[1], outer[2]), mid(outer[0], outer[1])};
    struct Row {
        float ratio;   // inner side over outer side
        double turn;   // degrees off the medial triangle's orientation
        bool fits;
    };
    const Row rows[] = {
        {0.5f, 0, true}, {0.36f, 6, true}, {0.64f, -8, true}, {0.5f, 12, false}, {0.7f, 0, false}, {0.33f, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "ratio " << row.ratio << ", turned " << row.turn);
        PointFVector inner = medial;
        for (PointF& p : inner) {
            p = p * (row.ratio / 0.5f) + PointF(2, -1);
        }
        rotatePoints(inner, PointF(2, -1), row.turn * Degree);
        const ShapeInfo innerShape(ShapeType::Triangle_Equilateral, inner);
        const FitResourcesPtr result = fit(innerShape, ShapeInfo(ShapeType::Triangle_Equilateral, outer));
        ASSERT_EQ(static_cast<bool>(result), row.fits);
        if (result) {
            expectSamePointSet(transformed(result, innerShape), medial, 0.01f);
        }
    }
}

// A pentagram or five-pointed star in a regular pentagon fits only with an edge of its point list
// within 10 degrees of the pentagon's diagonal p0p2.
TEST(CircumscribingFitsTest, StarInPentagonNeedsAnEdgeAlongTheDiagonal)
{
    const PointF centre(500, 500);
    const ShapeInfo pentagon(ShapeType::Pentagon_Equilateral, regular(centre, 100, 5, -90));
    const float pentagonSide = 200 * static_cast<float>(std::sin(36 * Degree));
    for (double turn : {0.0, 7.0, 18.0}) {
        SCOPED_TRACE(testing::Message() << "star turned " << turn);
        // A pentagram's points are its tips in drawing order (every second tip round); tips on a circle of
        // radius r are 2 r sin 72 apart, for a ratio of 0.6 to the pentagon's side.
        const float r = 0.6f * pentagonSide / (2 * static_cast<float>(std::sin(72 * Degree)));
        const PointFVector around = regular(centre + PointF(3, 0), r, 5, -90 + turn);
        const ShapeInfo pentagram(ShapeType::Pentagram, {around[0], around[2], around[4], around[1], around[3]});
        const FitResourcesPtr result = fit(pentagram, pentagon);
        ASSERT_EQ(static_cast<bool>(result), turn < 10.0);
        if (result) {
            // The tips now lie 0.618 of the pentagon's side apart, centred on it, and lined up with it.
            const PointFVector tips = transformed(result, pentagram);
            EXPECT_NEAR(PointF::distance(tips[0], tips[4]) / pentagonSide, 0.618034f, 1e-4f);
            scenetest::expectPoint(centroid(tips), centre, 1e-3f);
            EXPECT_NEAR(std::fabs(PointF::sinAngle(tips[1] - tips[0], pentagon.getRecognizedPoints()[2] -
                                                                          pentagon.getRecognizedPoints()[0])),
                        0.0f, 1e-4f);
        }
    }
}

// One well drawn pair for each of the remaining rows of the fit table, with the property the fit's
// construction promises checked on the result.
TEST(CircumscribingFitsTest, EachRowMakesItsFigureInscribed)
{
    // On the ellipse with semi-axes a, b about c (axis-parallel).
    auto onEllipse = [](const PointF& p, const PointF& c, float a, float b) {
        const float x = (p.x - c.x) / a;
        const float y = (p.y - c.y) / b;
        return x * x + y * y;
    };
    auto scaled = [](PointFVector points, float k, const PointF& shift) {
        for (PointF& p : points) {
            p = p * k + shift;
        }
        return points;
    };
    const PointFVector isosceles = {PointF(0, 200), PointF(200, 200), PointF(100, 0)};
    const PointFVector trapezium = {PointF(0, 100), PointF(200, 100), PointF(150, 0), PointF(50, 0)};
    const PointFVector hexagon = {PointF(0, 50), PointF(40, 0), PointF(160, 0), PointF(200, 50), PointF(160, 100), PointF(40, 100)};
    const PointFVector outerIsosceles = {PointF(0, 0), PointF(200, 0), PointF(100, 160)};
    const PointFVector medial = {PointF(50, 80), PointF(150, 80), PointF(100, 0)};
    PointFVector hexagram = regular(PointF(0, 0), 60, 3, 0);
    const PointFVector secondTriangle = regular(PointF(0, 0), 60, 3, 60);
    hexagram.insert(hexagram.end(), secondTriangle.begin(), secondTriangle.end());
    PointFVector star5;
    for (int k = 0; k < 10; ++k) {
        const double t = (-90.0 + 36.0 * k) * Degree;
        const float r = k % 2 == 0 ? 60.0f : 25.0f;
        star5.emplace_back(r * static_cast<float>(std::cos(t)), r * static_cast<float>(std::sin(t)));
    }

    struct Row {
        const char* name;
        ShapeInfo inner;
        ShapeInfo outer;
        std::function<void(const PointFVector&)> check;
    };
    const Row rows[] = {
        // Base 200, legs 223.6: inradius 61.80 about (100, 138.20).
        {"circle in an isosceles triangle", ShapeInfo(ShapeType::Circle, ellipseBox(PointF(102, 136), 58, 58)),
         ShapeInfo(ShapeType::Triangle_Isosceles, isosceles),
         [&](const PointFVector& p) {
             const PointF c = mid(p[0], p[2]);
             const float r = PointF::distance(p[0], p[1]) / 2;
             EXPECT_NEAR(r, 61.803f, 1e-2f);
             EXPECT_NEAR(PointF::distanceToLine(isosceles[0], isosceles[1], c), r, 1e-2f);
             EXPECT_NEAR(PointF::distanceToLine(isosceles[0], isosceles[2], c), r, 1e-2f);
             EXPECT_NEAR(PointF::distanceToLine(isosceles[1], isosceles[2], c), r, 1e-2f);
         }},
        {"circle in an ellipse", ShapeInfo(ShapeType::Circle, ellipseBox(PointF(2, 1), 57, 57)),
         ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(0, 0), 100, 60)),
         [&](const PointFVector& p) { expectSamePointSet(p, ellipseBox(PointF(0, 0), 60, 60), 1e-3f); }},
        {"ellipse in a rectangle", ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(102, 51), 95, 47)),
         ShapeInfo(ShapeType::Rect, corners(0, 0, 200, 100)),
         [&](const PointFVector& p) { expectSamePointSet(p, corners(0, 0, 200, 100), 1e-3f); }},
        // h = 50 about the centroid (100, 50); through the leg point P = (166.67, 33.33).
        {"ellipse in an isosceles trapezium", ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(100, 52), 72, 48)),
         ShapeInfo(ShapeType::Isosceles_Trapezium, trapezium),
         [&](const PointFVector& p) {
             const PointF c = mid(p[0], p[2]);
             scenetest::expectPoint(c, PointF(100, 50), 1e-3f);
             const float a = PointF::distance(p[0], p[1]) / 2;
             EXPECT_NEAR(PointF::distance(p[0], p[3]) / 2, 50.0f, 1e-3f);
             EXPECT_NEAR(onEllipse(PointF(500.0f / 3, 100.0f / 3), c, a, 50), 1.0f, 1e-4f);
         }},
        // The trapezium (40, 0), (160, 0), (240, 100), (-40, 100): h = 50, through P = (184, 30).
        {"ellipse in an elongated hexagon", ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(101, 51), 85, 48)),
         ShapeInfo(ShapeType::Elongated_Hexagon, hexagon),
         [&](const PointFVector& p) {
             const PointF c = mid(p[0], p[2]);
             scenetest::expectPoint(c, PointF(100, 50), 1e-3f);
             EXPECT_NEAR(PointF::distance(p[0], p[3]) / 2, 50.0f, 1e-3f);
             EXPECT_NEAR(onEllipse(PointF(184, 30), c, PointF::distance(p[0], p[1]) / 2, 50), 1.0f, 1e-4f);
         }},
        {"isosceles medial triangle", ShapeInfo(ShapeType::Triangle_Isosceles, scaled(medial, 1.1f, PointF(-8, -5))),
         ShapeInfo(ShapeType::Triangle_Isosceles, outerIsosceles),
         [&](const PointFVector& p) { expectSamePointSet(p, medial, 1e-3f); }},
        // Vertexes at 210, 330 and 90 degrees of the ellipse, drawn 0.93 times as large and off by (3, 2).
        {"isosceles triangle in an ellipse",
         ShapeInfo(ShapeType::Triangle_Isosceles,
                   scaled({PointF(-86.60254f, -30), PointF(86.60254f, -30), PointF(0, 60)}, 0.93f, PointF(3, 2))),
         ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(0, 0), 100, 60)),
         [&](const PointFVector& p) {
             for (const PointF& q : p) {
                 EXPECT_NEAR(onEllipse(q, PointF(0, 0), 100, 60), 1.0f, 1e-4f);
             }
         }},
        // Right angle at P2, the leg P0P2 along the major axis.
        {"right triangle in an ellipse",
         ShapeInfo(ShapeType::Triangle_RightAngled,
                   scaled({PointF(-86.60254f, 30), PointF(86.60254f, -30), PointF(86.60254f, 30)}, 0.93f, PointF(3, 2))),
         ShapeInfo(ShapeType::Ellipse, ellipseBox(PointF(0, 0), 100, 60)),
         [&](const PointFVector& p) {
             for (const PointF& q : p) {
                 EXPECT_NEAR(onEllipse(q, PointF(0, 0), 100, 60), 1.0f, 1e-4f);
             }
         }},
        // Neighbouring tips 60 apart in a hexagon of side 100: ratio 0.6, made 1 / sqrt 3.
        {"hexagram in a hexagon", ShapeInfo(ShapeType::Hexagram, scaled(hexagram, 1.0f, PointF(2, 0))),
         ShapeInfo(ShapeType::Hexagon, regular(PointF(0, 0), 100, 6, 0)),
         [&](const PointFVector& p) {
             EXPECT_NEAR(PointF::distance(p[0], p[5]) / 100, 0.57735026f, 1e-4f);
             scenetest::expectPoint(centroid(p), PointF(0, 0), 1e-3f);
         }},
        // Tips (the even points) on a circle of 0.6 times the pentagon's, made 0.618.
        {"five-pointed star in a pentagon", ShapeInfo(ShapeType::Star5, scaled(star5, 1.0f, PointF(0, 2))),
         ShapeInfo(ShapeType::Pentagon_Equilateral, regular(PointF(0, 0), 100, 5, -90)),
         [&](const PointFVector& p) {
             EXPECT_NEAR(PointF::distance(p[0], p[8]) / (200 * static_cast<float>(std::sin(36 * Degree))),
                         0.618034f, 1e-4f);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FitResourcesPtr result = fit(row.inner, row.outer);
        ASSERT_TRUE(result);
        EXPECT_GT(result->score, 0.8f);
        EXPECT_LE(result->score, 1.0f);
        row.check(transformed(result, row.inner));
    }
}

// Fits never read past a shape's points (any caller may build a shape of any type from any points),
// and never hand out a transformer with an infinite or non-number scale.
TEST(CircumscribingFitsTest, ShortPointListsAndDegenerateShapesDoNotFit)
{
    const ShapeInfo square(ShapeType::Square, corners(0, 0, 100, 100));
    const ShapeInfo circle(ShapeType::Circle, ellipseBox(PointF(50, 50), 48, 48));
    const ShapeInfo ellipse(ShapeType::Ellipse, ellipseBox(PointF(0, 0), 100, 50));
    struct Row {
        const char* name;
        ShapeInfo inner;
        ShapeInfo outer;
    };
    const Row rows[] = {
        {"circle of three points", ShapeInfo(ShapeType::Circle, {PointF(2, 2), PointF(98, 2), PointF(98, 98)}), square},
        {"square of one point", circle, ShapeInfo(ShapeType::Square, {PointF(0, 0)})},
        {"empty square", circle, ShapeInfo(ShapeType::Square, PointFVector())},
        {"triangle of two points", ShapeInfo(ShapeType::Triangle_Isosceles, PointFVector{PointF(0, 0), PointF(10, 0)}), circle},
        {"hexagon of five points",
         ShapeInfo(ShapeType::Elongated_Hexagon, {PointF(-90, 0), PointF(-60, -45), PointF(60, -45), PointF(90, 0),
                                                  PointF(60, 45)}),
         ellipse},
        {"star of two points", ShapeInfo(ShapeType::Star5, PointFVector{PointF(0, 0), PointF(1, 1)}),
         ShapeInfo(ShapeType::Pentagon_Equilateral, regular(PointF(0, 0), 2, 5, -90))},
        // h1 as far along the axis as a tip: the ellipse through tips and h1 has an infinite semi-axis.
        {"hexagon with h1 above a tip",
         ShapeInfo(ShapeType::Elongated_Hexagon, {PointF(-90, 0), PointF(-90, -45), PointF(90, -45), PointF(90, 0),
                                                  PointF(90, 45), PointF(-90, 45)}),
         ellipse},
        // h1 beyond the tips: the root of a negative number.
        {"hexagon with h1 beyond a tip",
         ShapeInfo(ShapeType::Elongated_Hexagon, {PointF(-90, 0), PointF(-100, -45), PointF(100, -45), PointF(90, 0),
                                                  PointF(100, 45), PointF(-100, 45)}),
         ellipse},
        {"triangle with its points in a line", ShapeInfo(ShapeType::Triangle_Isosceles, {PointF(-40, 0), PointF(40, 0), PointF(0, 0)}),
         ShapeInfo(ShapeType::Circle, ellipseBox(PointF(0, 0), 40, 40))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(fit(row.inner, row.outer));
    }

    // The well drawn hexagon of the same size fits, with finite positive scales.
    const ShapeInfo hexagon(ShapeType::Elongated_Hexagon, {PointF(-90, 0), PointF(-60, -45), PointF(60, -45),
                                                           PointF(90, 0), PointF(60, 45), PointF(-60, 45)});
    const FitResourcesPtr result = fit(hexagon, ellipse);
    ASSERT_TRUE(result);
    EXPECT_TRUE(std::isfinite(result->transformer->scaleY));
    EXPECT_GT(result->transformer->scaleY, 0.0f);
    // Its tips land on the ellipse's major axis ends and h1 on the ellipse.
    const PointFVector p = transformed(result, hexagon);
    scenetest::expectPoint(p[0], PointF(-100, 0), 1e-3f);
    scenetest::expectPoint(p[3], PointF(100, 0), 1e-3f);
    EXPECT_NEAR((p[1].x / 100) * (p[1].x / 100) + (p[1].y / 50) * (p[1].y / 50), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Beautifier
}  // namespace NRR
