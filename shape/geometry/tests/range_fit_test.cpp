// Corner models and the fitters of lines, circular and elliptic arcs and Bezier curves to index ranges,
// with the matrix inversion behind the conic fit.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/geometry/arc_range_fit.h"
#include "shape/geometry/bezier_range_fit.h"
#include "shape/geometry/corner_model.h"
#include "shape/geometry/ellipse_range_fit.h"
#include "shape/geometry/hull_indexes.h"
#include "shape/geometry/line_range_fit.h"
#include "shape/geometry/part_corners.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace RecognitionAlgorithms {
namespace {

const double Pi = 3.14159265358979323846;

PointFVector circlePoints(PointF c, float r, double from, double sweep, int count)
{
    PointFVector points;
    for (int k = 0; k < count; ++k) {
        const double t = from + sweep * k / (count - 1);
        points.emplace_back(c.x + r * static_cast<float>(std::cos(t)), c.y + r * static_cast<float>(std::sin(t)));
    }
    return points;
}

PointFVector linePoints(PointF a, PointF b, int count)
{
    PointFVector points;
    for (int k = 0; k < count; ++k) {
        points.push_back(a + (b - a) * (static_cast<float>(k) / (count - 1)));
    }
    return points;
}

// Two legs of 20 points each meeting at (50, 0).
PointFVector lShape()
{
    PointFVector points = linePoints(PointF(0, 0), PointF(50, 0), 21);
    const PointFVector leg = linePoints(PointF(50, 0), PointF(50, 50), 21);
    points.insert(points.end(), leg.begin() + 1, leg.end());
    return points;
}

TEST(CornerModel, FarthestPointAndBestCorner)
{
    const PointFVector l = lShape();
    const unsigned last = static_cast<unsigned>(l.size() - 1);
    EXPECT_EQ(findFarthestFromChord(l, Line(l[0], l[last]), 0, last), 20u);
    EXPECT_EQ(findFarthestFromChord(l, Line(), 3, last), 3u);        // invalid line
    EXPECT_EQ(findFarthestFromChord(l, Line(l[0], l[9]), 3, 99), 3u);  // index past the points

    const CornerModel corner = splitAtBestCorner(l, 0, last);
    ASSERT_TRUE(corner.isValid());
    testhelpers::expectPointsNear({corner.start, corner.vertex, corner.end}, {PointF(0, 0), PointF(50, 0), PointF(50, 50)},
                                  1e-3f);
    EXPECT_NEAR(cornerModelError(l, 0, last, corner), 0.0f, 1e-3f);

    EXPECT_FALSE(splitAtBestCorner(linePoints(PointF(0, 0), PointF(90, 30), 30), 0, 29).isValid());
    // Legs of 50 and 8: the shorter is below 0.22 of the longer.
    PointFVector unequal = linePoints(PointF(0, 0), PointF(50, 0), 21);
    unequal.push_back(PointF(50, 4));
    unequal.push_back(PointF(50, 8));
    EXPECT_FALSE(splitAtBestCorner(unequal, 0, static_cast<unsigned>(unequal.size() - 1)).isValid());
}

TEST(CornerModel, SidesAndCornersOfPartChains)
{
    const Line axis(PointF(0, 0), PointF(10, 0));
    int side = 7;
    EXPECT_TRUE(axis.sideOfAll(PointFVector{PointF(1, 1), PointF(5, 2)}, side));
    EXPECT_EQ(side, 1);
    EXPECT_FALSE(axis.sideOfAll(PointFVector{PointF(3, 0), PointF(5, 2)}, side));  // first point on the line
    EXPECT_TRUE(areOnOppositeSides(axis, {PointF(1, 1)}, {PointF(2, -1)}));
    EXPECT_FALSE(areOnOppositeSides(axis, {PointF(1, 1)}, {PointF(2, 1)}));

    PointF corner;
    EXPECT_TRUE(cornerBetween(Line(PointF(0, 0), PointF(10, 0)), Line(PointF(10, 2), PointF(20, 2)), corner, 5.0f));
    EXPECT_TRUE(PointF::compare(corner, PointF(10, 1)));  // parallel: the midpoint of the gap

    const PointFVector points{PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 10)};
    const auto straight = [&](int a, int b) {
        ShapePart p(points, a, b);
        p.segment = p.chord;
        return p;
    };
    testhelpers::expectPointsNear(cornersFromParts({straight(0, 1), straight(1, 2)}, false, 5.0f, 0.1f, 0.3f),
                                  {PointF(0, 0), PointF(10, 0), PointF(10, 10)}, 1e-4f);
    testhelpers::expectPointsNear(cornersFromParts({straight(0, 1), straight(1, 2), straight(2, 0)}, true, 5.0f, 0.1f, 0.3f),
                                  {PointF(10, 0), PointF(10, 10), PointF(0, 0)}, 1e-4f);
    EXPECT_TRUE(cornersFromParts({straight(0, 1), straight(1, 2)}, true, 5.0f, 0.1f, 0.3f).empty());

    // Chord statistics of lengths 10, 10 and 14.142: mean, capped mean, deviation.
    const ShapePartVector triangle{straight(0, 1), straight(1, 2), straight(2, 0)};
    const double mean = (20 + std::sqrt(200.0)) / 3;
    EXPECT_NEAR(meanChordLength(triangle), mean, 1e-4);
    EXPECT_NEAR(meanClampedChordLength(triangle, 12.0f), 32.0 / 3, 1e-4);
    EXPECT_NEAR(chordLengthDeviation(triangle), std::sqrt(400.0 / 3 - mean * mean), 1e-3);
}

TEST(CornerModel, HullIndexesAndDiameter)
{
    const PointFVector square{PointF(0, 0), PointF(10, 0), PointF(5, 5), PointF(10, 10), PointF(0, 10)};
    std::vector<unsigned> hull = convexHullIndexes(square);
    std::sort(hull.begin(), hull.end());
    EXPECT_EQ(hull, (std::vector<unsigned>{0, 1, 3, 4}));
    EXPECT_EQ(convexHullIndexes({PointF(1, 1), PointF(2, 2)}), (std::vector<unsigned>{0, 1}));

    // A long thin quadrilateral: its longest hull edge is a long side.
    const std::pair<unsigned, unsigned> d = findDiameterIndexes({PointF(0, 0), PointF(100, 0), PointF(100, 5), PointF(0, 5)});
    EXPECT_TRUE((d.first == 0 && d.second == 1) || (d.first == 1 && d.second == 0) || (d.first == 2 && d.second == 3) ||
                (d.first == 3 && d.second == 2));
}

TEST(RangeFit, CircularArcs)
{
    const ArcFitParams params;
    float stats[2] = {0, 0};
    // A densely sampled quarter circle gives that circle.
    const PointFVector quarter = circlePoints(PointF(100, 100), 50, 0, Pi / 2, 60);
    const CircularArc arc = fitEllipticArc(params, quarter, 0, 59, stats);
    ASSERT_FALSE(PointF::compare(arc.centre, PointF::infinitePoint()));
    EXPECT_NEAR(arc.centre.x, 100.0f, 0.05f);
    EXPECT_NEAR(arc.centre.y, 100.0f, 0.05f);
    EXPECT_NEAR(arc.radius(), 50.0f, 0.05f);
    EXPECT_NEAR(stats[0], 5000.0f, 0.5f);  // the squared chord of a quarter circle: 2 r^2

    struct Row {
        const char* name;
        PointFVector points;
    };
    const Row rejected[] = {
        {"straight line (sagitta)", linePoints(PointF(0, 0), PointF(100, 40), 30)},
        {"three points (no interior to fit)", circlePoints(PointF(0, 0), 50, 0, Pi / 2, 3)},
        {"30 degrees (arc angle)", circlePoints(PointF(0, 0), 50, 0, Pi / 6, 40)},
        {"corner", lShape()},
    };
    for (const Row& row : rejected) {
        SCOPED_TRACE(row.name);
        const CircularArc r = fitEllipticArc(params, row.points, 0, static_cast<unsigned>(row.points.size() - 1));
        EXPECT_TRUE(PointF::compare(r.start, PointF::infinitePoint()));
    }
}

TEST(RangeFit, LinesAgainstCornersAndArcs)
{
    const LineArcFitParams params;
    // A clean straight range: the segment between the projections of its ends.
    PointFVector straight = linePoints(PointF(10, 10), PointF(110, 60), 40);
    straight[20].y += 0.3f;
    const Line line = fitLineOrArc(params, straight, 0, 39);
    ASSERT_TRUE(line.isValid());
    EXPECT_NEAR(line.p1.x, 10.0f, 0.2f);
    EXPECT_NEAR(line.p2.x, 110.0f, 0.2f);

    EXPECT_FALSE(fitLineOrArc(params, lShape(), 0, 40).isValid());
    EXPECT_FALSE(fitLineOrArc(params, circlePoints(PointF(0, 0), 50, 0, Pi / 2, 40), 0, 39).isValid());

    // first == last: the whole closed stroke and its first point again, so the chord is 0.
    float stats[3] = {-1, -1, -1};
    fitLineOrArc(params, linePoints(PointF(0, 0), PointF(30, 0), 10), 4, 4, stats);
    EXPECT_EQ(stats[0], 0.0f);
}

TEST(RangeFit, AngleProfileAndCoverage)
{
    const ArcAngleParams params;
    EXPECT_FALSE(angleProfileInRange(params, circlePoints(PointF(0, 0), 50, 0, 1.0, 40), 0, 5));  // 6 points
    EXPECT_TRUE(angleProfileInRange(params, circlePoints(PointF(0, 0), 50, 0, Pi / 2, 40), 0, 39));
    EXPECT_FALSE(angleProfileInRange(params, linePoints(PointF(0, 0), PointF(50, 0), 40), 0, 39));

    const PointFVector around = circlePoints(PointF(0, 0), 10, 0.1, 2 * Pi + 0.3, 55);
    const std::pair<float, float> full = angularCoverage(around, 0, 54, PointF(0, 0));
    EXPECT_FLOAT_EQ(full.first, 0.0f);
    EXPECT_FLOAT_EQ(full.second, TwoPiF);
    // Half a turn clockwise in angle from 1.0: the interval starts where the walk ended.
    const std::pair<float, float> half = angularCoverage(circlePoints(PointF(0, 0), 10, 1.0, -Pi / 2, 20), 0, 19, PointF(0, 0));
    EXPECT_NEAR(half.first, 1.0 - Pi / 2 + 2 * Pi, 1e-4);
    EXPECT_NEAR(half.second, Pi / 2, 1e-4);
}

TEST(RangeFit, EllipticArcsAndTheirFallbacks)
{
    const EllipseFitParams params;
    float angles[2] = {0, 0};
    const PointFVector half = circlePoints(PointF(200, 150), 80, 0, Pi, 50);
    const Ellipse fitted = fitEllipseToRangeChecked(params, half, 0, 49, angles, true);
    ASSERT_TRUE(fitted.isEllipse());
    EXPECT_NEAR(fitted.center().x, 200.0f, 0.1f);
    EXPECT_NEAR(fitted.center().y, 150.0f, 0.1f);
    EXPECT_NEAR(std::fabs(angles[1]), Pi, 0.01);

    EXPECT_FALSE(fitEllipseToRangeChecked(params, half, 3, 4, angles, true).isValid());  // two points

    // Five points determine their conic: the circle they lie on.
    const PointFVector five = circlePoints(PointF(40, 30), 25, 0.2, 2.2, 5);
    const Ellipse fromFive = fitEllipseToRangeChecked(params, five, 0, 4, angles, true);
    ASSERT_TRUE(fromFive.isEllipse());
    EXPECT_NEAR(fromFive.center().x, 40.0f, 0.01f);
    EXPECT_NEAR(fromFive.center().y, 30.0f, 0.01f);
    // Three points with x*y = 0 make the scatter matrix exactly singular: the circle fits decide (here
    // the three-point circle), not a partly reduced matrix.
    const PointFVector axes{PointF(10, 0), PointF(0, 10), PointF(-10, 0)};
    const Ellipse fromAxes = fitEllipseToRangeChecked(params, axes, 0, 2, angles, true);
    ASSERT_TRUE(fromAxes.isEllipse());
    EXPECT_NEAR(fromAxes.center().x, 0.0f, 1e-4f);
    EXPECT_NEAR(fromAxes.center().y, 0.0f, 1e-4f);
    EXPECT_NEAR(fromAxes.semiAxes().first, 10.0, 1e-3);
    // Collinear points on x = 0 (three zero columns): no conic and no circle.
    EXPECT_FALSE(fitEllipseToRangeChecked(params, linePoints(PointF(0, 0), PointF(0, 9), 12), 0, 11, angles, true).isValid());

    // A circle of the wrong radius fails the radial test; the three-point circle of the range
    // replaces it.
    Ellipse wrong(1, 1, 0, -200, -150, 200.0 * 200 + 150.0 * 150 - 60.0 * 60);
    ASSERT_TRUE(params.validateArc(wrong, half, 0, 49, angles, true, false));
    EXPECT_NEAR(wrong.center().x, 200.0f, 0.05f);
    EXPECT_NEAR(wrong.semiAxes().first, 80.0, 0.1);
    EXPECT_NEAR(std::fabs(angles[1]), Pi, 0.01);
    Ellipse strict(1, 1, 0, -200, -150, 200.0 * 200 + 150.0 * 150 - 60.0 * 60);
    EXPECT_FALSE(params.validateArc(strict, half, 0, 49, angles, true, true));
}

TEST(RangeFit, InvertMatrix)
{
    // M * M^-1 = I, checked by multiplying back in double.
    const MatrixRows m{{4, 7, 2}, {3, 6, 1}, {2, 5, 3}};
    MatrixRows inverse = m;
    ASSERT_TRUE(invertMatrix(inverse));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            double v = 0;
            for (int k = 0; k < 3; ++k) {
                v += m[r][k] * inverse[k][c];
            }
            EXPECT_NEAR(v, r == c ? 1.0 : 0.0, 1e-12);
        }
    }
    MatrixRows singular{{1, 2}, {2, 4}};
    EXPECT_FALSE(invertMatrix(singular));
}

TEST(RangeFit, SShapedBezierCurves)
{
    const BezierFitParams params;
    PointFVector wave;
    for (int k = 0; k <= 40; ++k) {
        wave.emplace_back(k * 2.5f, 12.0f * static_cast<float>(std::sin(2 * Pi * k / 40)));
    }
    EXPECT_TRUE(params.isSShaped(wave));
    EXPECT_TRUE(fitCubicBezierToRange(params, wave, 0, 40).isValid());
    const PointFVector cShape = circlePoints(PointF(0, 0), 30, 0, Pi, 30);
    EXPECT_FALSE(params.isSShaped(cShape));
    EXPECT_FALSE(fitCubicBezierToRange(params, wave, 0, 41).isValid());
    EXPECT_FALSE(fitCubicBezierToRange(params, wave, 50, 3).isValid());
}

}  // namespace
}  // namespace RecognitionAlgorithms
}  // namespace NRR
