// The two-dimensional utilities: winding, point-in-polygon, convex hull, axis extrema, the arc inside a
// parallelogram, repeated points, monotonicity, signs and size ratios.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "shape/geometry/axis_extrema.h"
#include "inscribed_ellipse_arc.h"
#include "shape/geometry/polygon.h"
#include "shape/geometry/sequences.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace {

const double Pi = 3.14159265358979323846;
const PointFVector UnitSquare = {PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1)};

PointFVector reversed(PointFVector points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

// Winding number of the polygon around p, in double: the reference for the ray-casting test.
int windingNumber(const PointFVector& polygon, const PointF& p)
{
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const double ax = polygon[i].x, ay = polygon[i].y;
        const double bx = polygon[(i + 1) % polygon.size()].x, by = polygon[(i + 1) % polygon.size()].y;
        const double side = (bx - ax) * (p.y - ay) - (p.x - ax) * (by - ay);
        if (ay <= p.y) {
            if (by > p.y && side > 0) ++winding;
        } else if (by <= p.y && side < 0) {
            --winding;
        }
    }
    return winding;
}

TEST(Winding, ShoelaceSign)
{
    EXPECT_TRUE(isCounterClockwise(UnitSquare));  // S = -2
    EXPECT_FALSE(isCounterClockwise(reversed(UnitSquare)));
    EXPECT_TRUE(isCounterClockwise(PointFVector()));
    EXPECT_TRUE(isCounterClockwise({PointF(0, 0), PointF(1, 1), PointF(2, 2)}));  // degenerate: S = 0
}

TEST(PointInPolygon, RayCastingWithReaiming)
{
    const PointFVector square = {PointF(0, 0), PointF(2, 0), PointF(2, 2), PointF(0, 2)};
    EXPECT_TRUE(isPointInPolygon(square, PointF(1, 1)));
    EXPECT_FALSE(isPointInPolygon(square, PointF(3, 1)));  // outside the bounding rectangle: no ray at all
    EXPECT_FALSE(isPointInPolygon(PointFVector(), PointF(0, 0)));
    // The first ray from the centre runs exactly through the vertex (2, 1); the ray at 10 degrees decides.
    const PointFVector diamond = {PointF(0, 1), PointF(1, 0), PointF(2, 1), PointF(1, 2)};
    EXPECT_TRUE(isPointInPolygon(diamond, PointF(1, 1)));
    // Inside the bounding rectangle but outside the diamond.
    EXPECT_FALSE(isPointInPolygon(diamond, PointF(0.2f, 0.2f)));
    // A concave polygon (a U): the notch is outside.
    const PointFVector u = {PointF(0, 0), PointF(3, 0), PointF(3, 3), PointF(2, 3), PointF(2, 1), PointF(1, 1),
                            PointF(1, 3), PointF(0, 3)};
    EXPECT_FALSE(isPointInPolygon(u, PointF(1.5f, 2)));
    EXPECT_TRUE(isPointInPolygon(u, PointF(0.5f, 2)));
    // The bounding rectangle handed in is what gates the test.
    EXPECT_FALSE(isPointInPolygon(square, PointF(1, 1), RectF(5, 5, 6, 6)));
}

TEST(PointInPolygon, AgreesWithTheWindingNumberOnRandomStarShapes)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> radius(2.0f, 10.0f);
    std::uniform_real_distribution<float> coordinate(-11.0f, 11.0f);
    for (int shape = 0; shape < 20; ++shape) {
        PointFVector polygon;
        const int n = 5 + shape % 9;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * Pi * k / n;
            const float r = radius(random);
            polygon.emplace_back(float(r * std::cos(a)), float(r * std::sin(a)));
        }
        for (int i = 0; i < 50; ++i) {
            const PointF p(coordinate(random), coordinate(random));
            SCOPED_TRACE(::testing::Message() << "shape " << shape << " point " << p.x << ", " << p.y);
            EXPECT_EQ(isPointInPolygon(polygon, p), windingNumber(polygon, p) != 0);
        }
    }
}

TEST(PointInConvexPolygon, VerticesEdgesAndOrder)
{
    EXPECT_FALSE(isPointInConvexPolygon(PointFVector(), PointF(0, 0)));
    EXPECT_TRUE(isPointInConvexPolygon({PointF(1, 1)}, PointF(1, 1 + 4e-7f)));
    EXPECT_FALSE(isPointInConvexPolygon({PointF(1, 1)}, PointF(1, 1.001f)));
    EXPECT_TRUE(isPointInConvexPolygon({PointF(0, 0), PointF(4, 0)}, PointF(2, 0)));
    EXPECT_FALSE(isPointInConvexPolygon({PointF(0, 0), PointF(4, 0)}, PointF(2, 0.1f)));
    EXPECT_TRUE(isPointInConvexPolygon(UnitSquare, PointF(0.5f, 0.5f)));
    EXPECT_TRUE(isPointInConvexPolygon(UnitSquare, PointF(1, 0.5f)));  // on an edge
    EXPECT_FALSE(isPointInConvexPolygon(UnitSquare, PointF(1.1f, 0.5f)));
    // The other order reports interior points as outside.
    EXPECT_FALSE(isPointInConvexPolygon(reversed(UnitSquare), PointF(0.5f, 0.5f)));
}

TEST(ConvexHull, SmallCases)
{
    struct Row {
        const char* name;
        PointFVector points;
        PointFVector hull;
    } const rows[] = {
        {"three collinear points keep their ends", {PointF(1, 1), PointF(0, 0), PointF(2, 2)}, {PointF(0, 0), PointF(2, 2)}},
        {"two points stay", {PointF(3, 0), PointF(0, 0)}, {PointF(3, 0), PointF(0, 0)}},
        // x ascending (y descending on ties), the chain above the chord first, then the one below.
        {"square and its centre",
         {PointF(1, 1), PointF(0, 0), PointF(2, 0), PointF(2, 2), PointF(0, 2)},
         {PointF(0, 2), PointF(0, 0), PointF(2, 0), PointF(2, 2)}},
        {"point on an edge is dropped",
         {PointF(0, 0), PointF(1, 0), PointF(2, 0), PointF(1, 2)},
         {PointF(0, 0), PointF(2, 0), PointF(1, 2)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PointFVector points = row.points;
        makeConvexHull(points);
        testhelpers::expectPointsNear(points, row.hull, 0.0f);
    }
}

TEST(ConvexHull, RandomCloudsAreEnclosedByAConvexCounterClockwiseHull)
{
    std::mt19937 random(11);
    std::normal_distribution<float> coordinate(0.0f, 5.0f);
    for (int cloud = 0; cloud < 20; ++cloud) {
        PointFVector points;
        for (int i = 0; i < 40 + cloud * 10; ++i) {
            points.emplace_back(coordinate(random), coordinate(random));
        }
        PointFVector hull = points;
        makeConvexHull(hull);
        SCOPED_TRACE(cloud);
        ASSERT_GE(hull.size(), 3u);
        EXPECT_TRUE(isCounterClockwise(hull));
        for (std::size_t i = 0; i < hull.size(); ++i) {
            // Every corner turns the same way, strictly (collinear points are dropped).
            EXPECT_GT(orient(hull[i], hull[(i + 1) % hull.size()], hull[(i + 2) % hull.size()]), 0.0f);
        }
        for (const PointF& p : points) {
            EXPECT_TRUE(isPointInConvexPolygon(hull, p));
        }
    }
}

TEST(AxisExtrema, OrderAndIndexes)
{
    struct Row {
        const char* name;
        PointFVector polyline;
        std::vector<AxisExtremum> expected;
    } const rows[] = {
        // With y downwards the apex of a V pointing down is a y maximum.
        {"V shape", {PointF(0, 0), PointF(1, 1), PointF(2, 0)}, {{PointF(1, 1), AxisExtremum::MaxY, 1}}},
        {"too few distinct points", {PointF(0, 0), PointF(0, 0), PointF(1, 1)}, {}},
        {"indexes count the points left after duplicates", {PointF(0, 0), PointF(0, 0), PointF(1, 1), PointF(2, 0)},
         {{PointF(1, 1), AxisExtremum::MaxY, 1}}},
        // A corner that is both an x and a y maximum: orient < 0 with sx != 0 and sxy >= 0 puts y first.
        {"y first", {PointF(0, 0), PointF(1, 1), PointF(0.5f, 0)},
         {{PointF(1, 1), AxisExtremum::MaxY, 1}, {PointF(1, 1), AxisExtremum::MaxX, 1}}},
        // orient > 0 with sxy > 0 keeps x first.
        {"x first", {PointF(0.5f, 0), PointF(1, 1), PointF(0, 0)},
         {{PointF(1, 1), AxisExtremum::MaxX, 1}, {PointF(1, 1), AxisExtremum::MaxY, 1}}},
        {"a flat run is no extremum", {PointF(0, 0), PointF(1, 0), PointF(2, 0)}, {}},
        {"minimum of x", {PointF(2, 0), PointF(0, 1), PointF(2, 2)}, {{PointF(0, 1), AxisExtremum::MinX, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<AxisExtremum> found = findAxisExtrema(row.polyline);
        ASSERT_EQ(found.size(), row.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].kind, row.expected[i].kind);
            EXPECT_EQ(found[i].index, row.expected[i].index);
            EXPECT_EQ(found[i].point.x, row.expected[i].point.x);
            EXPECT_EQ(found[i].point.y, row.expected[i].point.y);
        }
    }
}

TEST(InscribedEllipseArc, PointsLieOnTheInscribedEllipseAtTheirPolarAngles)
{
    // A 4 x 2 rectangle about the origin, its second side vertical: the ellipse x^2/4 + y^2 = 1.
    const PointFVector corners = {PointF(-2, -1), PointF(2, -1), PointF(2, 1), PointF(-2, 1)};
    const PointFVector arc = sampleInscribedEllipseArc(corners, 0.0f, float(Pi), 6);
    ASSERT_EQ(arc.size(), 7u);
    for (std::size_t i = 0; i < arc.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(arc[i].x * arc[i].x / 4 + arc[i].y * arc[i].y, 1.0f, 1e-5f);
        const double polar = std::atan2(arc[i].y, arc[i].x);
        const double expected = Pi * i / 6;
        EXPECT_NEAR(std::remainder(polar - expected, 2 * Pi), 0.0, 1e-5);
    }
    // A square of side 2: the unit circle.
    const PointFVector circle =
        sampleInscribedEllipseArc({PointF(-1, -1), PointF(1, -1), PointF(1, 1), PointF(-1, 1)}, 0.0f, float(2 * Pi), 8);
    ASSERT_EQ(circle.size(), 9u);
    for (const PointF& p : circle) {
        EXPECT_NEAR(p.length(), 1.0f, 1e-6f);
    }
    // Centred on the parallelogram.
    const PointFVector moved =
        sampleInscribedEllipseArc({PointF(9, 9), PointF(11, 9), PointF(11, 11), PointF(9, 11)}, 0.0f, 0.0f, 4);
    ASSERT_EQ(moved.size(), 5u);
    for (const PointF& p : moved) {
        EXPECT_NEAR(p.x, 11.0f, 1e-5f);  // start = end: all five coincide
        EXPECT_NEAR(p.y, 10.0f, 1e-5f);
    }
    EXPECT_TRUE(sampleInscribedEllipseArc(corners, 0.0f, 1.0f, 0).empty());
    EXPECT_TRUE(sampleInscribedEllipseArc({PointF(0, 0), PointF(1, 0), PointF(1, 1)}, 0.0f, 1.0f, 4).empty());
    EXPECT_TRUE(sampleInscribedEllipseArc(PointFVector(4, PointF(3, 3)), 0.0f, 1.0f, 4).empty());
}

TEST(Sequences, RepeatedPointsMonotonicitySignsAndSizes)
{
    // A slow drift keeps only the first point until the distance to it exceeds the tolerance.
    PointFVector drift = {PointF(0, 0), PointF(3e-7f, 0), PointF(6.5e-7f, 0), PointF(9e-7f, 0), PointF(9e-7f, 0)};
    removeConsecutiveDuplicates(drift);
    testhelpers::expectPointsNear(drift, {PointF(0, 0), PointF(6.5e-7f, 0)}, 0.0f);
    PointFVector none;
    removeConsecutiveDuplicates(none);
    EXPECT_TRUE(none.empty());

    struct Row {
        const char* name;
        std::vector<float> values;
        unsigned first, end;
        float tolerance;
        bool nonDecreasing, nonIncreasing;
    } const rows[] = {
        {"small dip within tolerance", {1, 3, 2.95f, 4}, 0, 4, 0.1f, true, false},
        {"dip beyond tolerance", {1, 3, 2.8f, 4}, 0, 4, 0.1f, false, false},
        // Measured against the running extreme: three steps of 0.04 add up past 0.1.
        {"slow slide", {5, 4.96f, 4.92f, 4.88f}, 0, 4, 0.1f, false, true},
        {"decreasing", {4, 3, 3.05f, 1}, 0, 4, 0.1f, false, true},
        {"range inside", {9, 1, 2, 3, 0}, 1, 4, 0.0f, true, false},
        {"one value", {7}, 0, 1, 0.0f, true, true},
        {"first after end", {1, 2, 3}, 2, 1, 0.1f, false, false},
        {"end past the values", {1, 2, 3}, 0, 4, 0.1f, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isNonDecreasing(row.values, row.first, row.end, row.tolerance), row.nonDecreasing);
        EXPECT_EQ(isNonIncreasing(row.values, row.first, row.end, row.tolerance), row.nonIncreasing);
        EXPECT_EQ(isMonotonic(row.values, row.first, row.end, row.tolerance), row.nonDecreasing || row.nonIncreasing);
    }

    EXPECT_EQ(signWithTolerance(0.2f, 0.1f), 1);
    EXPECT_EQ(signWithTolerance(-0.2f, 0.1f), -1);
    EXPECT_EQ(signWithTolerance(0.1f, 0.1f), 0);
    EXPECT_EQ(signWithTolerance(std::nanf(""), 0.0f), 0);

    struct Sizes {
        float a, b, ratio;
        bool similar;
    } const sizes[] = {
        {10, 7, 0.5f, true}, {10, 7, 0.75f, false}, {0, 0, 1, true}, {3, 3, 1, true}, {3, 3.1f, 1, false},
        {100, 0, 0, true},   {-1, 1, 0.5f, false},  {1, 1, 1.5f, false}, {1, 1, -0.1f, false},
    };
    for (const Sizes& s : sizes) {
        SCOPED_TRACE(::testing::Message() << s.a << " " << s.b << " " << s.ratio);
        EXPECT_EQ(areSimilarSizes(s.a, s.b, s.ratio), s.similar);
    }
}

}  // namespace
}  // namespace NRR
