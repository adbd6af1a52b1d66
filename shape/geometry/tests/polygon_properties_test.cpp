// Polyline and closed-polygon properties: reference edges by type (also for too few points, over every
// type), lengths, resampling by segments and the canonical outlines drawn into a rectangle.
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "canonical_outlines.h"
#include "shape/geometry/polyline_properties.h"
#include "reference_edge.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace Recognition {
namespace {

// Builds shapes from point lists or rectangles through ShapeInfo and checks the geometry that
// comes out: which two points give the direction, how long the outline is and how it is resampled.
// A type and its points make a ShapeInfo, its properties pick a pair of point indexes, and angle()
// is the direction between those points in radians. Some cases skip ShapeInfo and call the edge
// search, the resampling and the canonical generators directly. The tests share just ring(), Pi
// and the Pair alias, so they can run in any order.
const double Pi = 3.14159265358979323846;
using Pair = std::pair<unsigned, unsigned>;

// n distinct points on a jagged ring, none on a common axis line.
PointFVector ring(unsigned n)
{
    PointFVector points;
    for (unsigned k = 0; k < n; ++k) {
        // The drift of (1, 0.3) per point keeps later turns off earlier ones: steps of 0.7 rad
        // come nearly full circle at k = 9, yet point 9 lies near (19, 2.9) while point 0 is (10,
        // 0). So no edge has zero length.
        points.emplace_back(float(10 * std::cos(0.7 * k) + k), float(10 * std::sin(0.7 * k) + 0.3 * k));
    }
    return points;
}

// The rows list each pair with the lower index first, and that order fixes the angle. LeftArrow
// runs from (2, 2) to (2, 0), a direction of (0, -2), which is expected as 1.5 Pi and not -Pi / 2.
TEST(ReferenceEdge, ChosenByType)
{
    struct Row {
        const char* name;
        ShapeType type;
        // For the stars the winning edge is found among the even points and mapped back to this
        // list: entries 1 and 2 of Star6's quadrilateral are points 2 and 4. In the Pentagram row
        // the side (6, 5.1)->(6, 0) is exactly vertical and comes before the closing side, so it
        // would win if vertical counted.
        PointFVector points;
        Pair pair;       // after the base's ordering
        double angle;    // the direction from the first to the second point of the pair
    } const rows[] = {
        {"Rect uses its first side", ShapeType::Rect, {PointF(0, 0), PointF(3, 3), PointF(0, 6), PointF(-3, 3)}, {0, 1},
         Pi / 4},
        {"Unknown has none", ShapeType::Unknown, ring(5), {0, 0}, 0.0},
        {"Tick has none", ShapeType::Tick, ring(3), {0, 0}, 0.0},
        {"Chevron", ShapeType::Chevron, {PointF(0, 0), PointF(1, 1), PointF(1, 4), PointF(5, 5)}, {1, 2}, Pi / 2},
        {"LeftArrow", ShapeType::LeftArrow, {PointF(0, 0), PointF(1, 1), PointF(2, 2), PointF(2, 0), PointF(7, 7)},
         {2, 3}, 1.5 * Pi},
        // Edges (5,-8), (5,9), (-10,-1): the closing edge is closest to an axis.
        {"Triangle, closing edge", ShapeType::Triangle, {PointF(0, 0), PointF(5, -8), PointF(10, 1)}, {0, 2},
         std::atan2(1.0, 10.0)},
        // Segments (3,4) and (7,0.5): the second is closer to an axis.
        {"Angle, second segment", ShapeType::Angle, {PointF(0, 0), PointF(3, 4), PointF(10, 4.5f)}, {1, 2},
         std::atan2(0.5, 7.0)},
        // Pentagon of the even points; its closing edge (-5,0)->(0,0) is horizontal: (8, 0), ordered.
        {"Star5, even points", ShapeType::Star5,
         {PointF(0, 0), PointF(5, -1), PointF(10, 3), PointF(12, 6), PointF(12, 10), PointF(9, 13), PointF(5, 14),
          PointF(0, 8), PointF(-5, 0), PointF(-3, -1)},
         {0, 8}, Pi},
        // Quadrilateral of points 0, 2, 4, 6; its second edge (5,1)->(5,6) is vertical.
        {"Star6, even points", ShapeType::Star6,
         {PointF(0, 0), PointF(3, -1), PointF(5, 1), PointF(6, 3), PointF(5, 6), PointF(3, 7), PointF(0.5f, 5),
          PointF(-1, 2)},
         {2, 4}, Pi / 2},
        // Only horizontal counts: (6,0) closes (3,0) and beats the near-vertical edges.
        {"Pentagram, most horizontal", ShapeType::Pentagram,
         {PointF(0, 0), PointF(0.1f, 5), PointF(6, 5.1f), PointF(6, 0)}, {0, 3}, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShapeInfo info(row.type, row.points);
        // Some shapes have no properties, so this check is fatal: it ends the test before the
        // pointer is used.
        ASSERT_TRUE(info.properties());
        EXPECT_EQ(info.properties()->getFirstIndex(), row.pair.first);
        EXPECT_EQ(info.properties()->getSecondIndex(), row.pair.second);
        EXPECT_NEAR(info.angle(), row.angle, 1e-6);
    }
}

// A fixed pair needs its higher index plus one points: Radical's (2, 3) needs 4. With fewer, the
// pair falls back to (0, 0) and the angle to 0, so nothing past the end is read.
TEST(ReferenceEdge, TooFewPointsGiveThePairZeroZero)
{
    // Each type at the smallest point count its pair needs, and at one point fewer.
    struct Row {
        ShapeType type;
        // At least 2 in each row, so needed - 1 cannot wrap and ring() still gives a point.
        unsigned needed;
        // Not compared for Angle, where it is only a filler.
        Pair pair;
    } const rows[] = {
        {ShapeType::Line, 2, {0, 1}},         {ShapeType::Polyline, 2, {0, 1}},
        {ShapeType::Angle, 3, {0, 1}},        {ShapeType::Radical, 4, {2, 3}},
        {ShapeType::Star4, 5, {0, 4}},        {ShapeType::Diamond, 3, {0, 2}},
        {ShapeType::ConcaveArrow, 3, {0, 2}}, {ShapeType::Trapezium, 3, {1, 2}},
        {ShapeType::RectCallout, 3, {1, 2}},  {ShapeType::Isosceles_Trapezium, 2, {0, 1}},
        {ShapeType::Chevron, 3, {1, 2}},      {ShapeType::LeftSquareBracket, 4, {2, 3}},
        {ShapeType::NotchArrow, 4, {2, 3}},   {ShapeType::Rect, 2, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shapeTypeName(row.type));
        const ShapeInfo enough(row.type, ring(row.needed));
        ASSERT_TRUE(enough.properties());
        if (row.type != ShapeType::Angle) {  // Angle picks one of its two segments
            EXPECT_EQ(enough.properties()->getFirstIndex(), row.pair.first);
            EXPECT_EQ(enough.properties()->getSecondIndex(), row.pair.second);
        }
        // An angle of 0 is also the answer for no pair, so a non-zero one shows that the direction
        // came from two real points.
        EXPECT_NE(enough.angle(), 0.0f);
        const ShapeInfo fewer(row.type, ring(row.needed - 1));
        EXPECT_EQ(fewer.properties()->getFirstIndex(), 0u);
        EXPECT_EQ(fewer.properties()->getSecondIndex(), 0u);
        EXPECT_EQ(fewer.angle(), 0.0f);
    }
    // Star5 reads point 8 and Star6 point 6.
    EXPECT_NE(ShapeInfo(ShapeType::Star5, ring(9)).properties()->getSecondIndex(), 0u);
    // Eight points end at index 7, so the fifth even point is not there and no pentagon can be
    // formed.
    EXPECT_EQ(ShapeInfo(ShapeType::Star5, ring(8)).properties()->getSecondIndex(), 0u);
    EXPECT_NE(ShapeInfo(ShapeType::Star6, ring(7)).properties()->getSecondIndex(), 0u);
    EXPECT_EQ(ShapeInfo(ShapeType::Star6, ring(6)).properties()->getSecondIndex(), 0u);
    // These two types search over edges, so the empty list and the lone point are tried on the
    // search itself, without a ShapeInfo.
    EXPECT_EQ(referenceEdgeForType(ShapeType::Triangle, PointFVector()), Pair(0, 0));
    EXPECT_EQ(referenceEdgeForType(ShapeType::Pentagram, ring(1)), Pair(0, 0));
}

TEST(ReferenceEdge, EveryTypeWithAnyPointCountStaysInsideItsPoints)
{
    // Shapes can be built from any type and any points (Java does so). Under the sanitizers this walks
    // every creation path and query of every type for 0 to 12 points.
    for (int id = -1; id <= ShapeTypeCount; ++id) {
        const ShapeType type = shapeTypeFromId(id);
        for (unsigned n = 0; n <= 12; ++n) {
            SCOPED_TRACE(std::to_string(id) + " with " + std::to_string(n) + " points");
            const PointFVector points = ring(n);
            ShapeInfo info(type, points);
            // Not every type has properties. For those without, just the calls after this block
            // are exercised.
            if (info.properties()) {
                const ShapePropertiesBase& p = *info.properties();
                EXPECT_LE(p.getFirstIndex(), p.getSecondIndex());
                const bool noPair = p.getFirstIndex() == 0 && p.getSecondIndex() == 0;
                // The pair (0, 0) is let through even for n = 0, where index 0 does not exist,
                // because it stands for no pair.
                EXPECT_TRUE(noPair || p.getSecondIndex() < n);
                if (noPair) {
                    EXPECT_EQ(p.angle(), 0.0f);
                }
                EXPECT_GE(p.angle(), 0.0f);
                // The bound is 2 Pi as a float and is excluded, so a full turn has to come back as
                // 0.
                EXPECT_LT(p.angle(), 6.2831855f);
            }
            // The results of these calls are dropped: what counts is that the sanitizers see them
            // run.
            info.getLength();
            info.getBounds();
            const VectorPointFVectors outline = info.generatePoints(20);
            // A wave's straight joins keep just their two ends.
            const bool wave = type == ShapeType::Wave || type == ShapeType::Wave_Fusion;
            for (std::size_t k = 0; k < outline.size(); ++k) {
                // With n at most 12, min(20, n) is n, so an outline may not have fewer points than
                // the shape was given. The joins of a wave sit at the odd positions of its
                // outline.
                const std::size_t least = wave && k % 2 == 1 ? 2 : std::min<std::size_t>(20, n);
                EXPECT_GE(outline[k].size(), least);
            }
            // A negative count must not crash; nothing is expected of the result.
            info.generatePoints(-3);
            // This call and the next change the shape, so they follow the queries above, and
            // setAngle works on a shape that is already adjusted.
            info.adjustToAxis();
            info.setAngle(0.5f, PointF(1, 1));
            // New shapes cover the constructors not used above: points with two extra numbers, and
            // a rectangle.
            ShapeInfo(type, points, 0.25f, 1.0f).adjustToAxis();
            ShapeInfo(type, RectF(0, 0, 10, 5)).getLength();
            (void)info.clone();
        }
    }
}

// A result of n points has n - 1 steps, shared among the segments by length with the last one
// taking the rest. The L has trunc(4 / 8 * 4) = 2 steps on its first leg and 2 left for the
// second. A segment without a step leaves out its end point, but the next one still starts there:
// 10 / 3 from x = 1 gives 13 / 3, then 23 / 3.
TEST(PolylineProperties, ResampleBySegments)
{
    struct Row {
        const char* name;
        PointFVector points;
        unsigned n;
        // False means that the outer list is empty, as when points must be added but there is no
        // length to divide. The point count is decisive first: no points with n = 0 need no
        // filling, so one empty list comes back.
        bool hasList;
        PointFVector expected;
    } const rows[] = {
        {"line in quarters", {PointF(0, 0), PointF(10, 0)}, 5, true,
         {PointF(0, 0), PointF(2.5f, 0), PointF(5, 0), PointF(7.5f, 0), PointF(10, 0)}},
        // R = 3, k0 = trunc(1/11 * 3) = 0, k1 = 3: the corner (1, 0) is dropped.
        {"short first segment gets no step", {PointF(0, 0), PointF(1, 0), PointF(11, 0)}, 4, true,
         {PointF(0, 0), PointF(13.0f / 3, 0), PointF(23.0f / 3, 0), PointF(11, 0)}},
        // Steps 2 and 2 along an L of two equal legs.
        {"L shape", {PointF(0, 0), PointF(4, 0), PointF(4, 4)}, 5, true,
         {PointF(0, 0), PointF(2, 0), PointF(4, 0), PointF(4, 2), PointF(4, 4)}},
        {"n up to the count keeps the points", {PointF(0, 0), PointF(1, 5), PointF(2, 0)}, 3, true,
         {PointF(0, 0), PointF(1, 5), PointF(2, 0)}},
        {"n below the count keeps the points", {PointF(0, 0), PointF(1, 5), PointF(2, 0)}, 1, true,
         {PointF(0, 0), PointF(1, 5), PointF(2, 0)}},
        {"all points coincide", {PointF(2, 2), PointF(2, 2), PointF(2, 2)}, 6, false, {}},
        {"a single point", {PointF(2, 2)}, 6, false, {}},
        {"no points, n = 0", {}, 0, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const VectorPointFVectors result = resampleBySegments(row.points, row.n);
        // Fatal because result[0] is read next. Rows without a list leave their expected points
        // unused.
        ASSERT_EQ(result.size(), row.hasList ? 1u : 0u);
        if (row.hasList) {
            testhelpers::expectPointsNear(result[0], row.expected, 1e-5f);
        }
    }
    // The end points come through exactly.
    const VectorPointFVectors long_ = resampleBySegments({PointF(0.1f, 0.3f), PointF(7.7f, 1.9f), PointF(3.3f, 9.1f)}, 97);
    ASSERT_EQ(long_.size(), 1u);
    ASSERT_EQ(long_[0].size(), 97u);
    // Compared exactly, since 96 added steps would gather rounding errors: the last point has to
    // be the input point itself.
    EXPECT_EQ(long_[0].back().x, 3.3f);
    EXPECT_EQ(long_[0].back().y, 9.1f);
}

// Closing the square repeats its first point, which makes 5 points, and that copy is resampled
// like a polyline. Asking for 9 points gives 8 steps, 2 on each side of length 1, hence the
// half-way points.
TEST(ClosedPolygonProperties, ClosedOutlineAndLength)
{
    const ShapeInfo square(ShapeType::Rect, {PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1)});
    EXPECT_EQ(square.getLength(), 4.0f);
    const VectorPointFVectors outline = square.generatePoints(9);
    ASSERT_EQ(outline.size(), 1u);
    testhelpers::expectPointsNear(outline[0],
                                  {PointF(0, 0), PointF(0.5f, 0), PointF(1, 0), PointF(1, 0.5f), PointF(1, 1),
                                   PointF(0.5f, 1), PointF(0, 1), PointF(0, 0.5f), PointF(0, 0)},
                                  1e-6f);
    // Exact on purpose: the outline has to end on the very point where it starts.
    EXPECT_EQ(outline[0].back().x, outline[0].front().x);
    EXPECT_EQ(outline[0].back().y, outline[0].front().y);

    // Up to m + 1 points the closed copy comes back as it is.
    const VectorPointFVectors closedCopy = square.generatePoints(5);
    ASSERT_EQ(closedCopy.size(), 1u);
    testhelpers::expectPointsNear(closedCopy[0],
                                  {PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1), PointF(0, 0)}, 0.0f);

    // Two points enclose nothing, so the length is 0, neither the distance 5 nor 10 for there and
    // back.
    const ShapeInfo twoPoints(ShapeType::Rect, PointFVector{PointF(0, 0), PointF(3, 4)});
    EXPECT_EQ(twoPoints.getLength(), 0.0f);
    EXPECT_TRUE(twoPoints.generatePoints(10).empty());

    // An open polyline of the same points has no closing side.
    const ShapeInfo open(ShapeType::Polyline, {PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1)});
    EXPECT_EQ(open.getLength(), 3.0f);
    // The count asked for equals the number of points, so they come back unchanged, with no repeat
    // of the first.
    EXPECT_EQ(open.generatePoints(4)[0].size(), 4u);
    // A list of n points has n - 1 segments, so a single point has none.
    EXPECT_EQ(segmentLengths({PointF(0, 0)}).size(), 0u);
}

TEST(CanonicalOutlines, FiguresInARectangle)
{
    // Unequal sides show up a swap of width and height: the Cross is inset by a quarter of each,
    // 25 across and 10 down.
    const RectF r(0, 0, 100, 40);
    // The inner corners of Star4 lie a twelfth of the width and of the height from the centre (50,
    // 20): 50 - 8.33 = 41.67 and 20 - 3.33 = 16.67.
    const float third = 100.0f / 12.0f;
    const float h12 = 40.0f / 12.0f;
    struct Row {
        const char* name;
        void (*generator)(PointFVector&, const RectF&);
        PointFVector expected;
    } const rows[] = {
        {"Rect", &canonicalRect, {PointF(0, 0), PointF(100, 0), PointF(100, 40), PointF(0, 40)}},
        {"LeftBracket", &canonicalLeftBracket, {PointF(100, 0), PointF(0, 0), PointF(0, 40), PointF(100, 40)}},
        {"Star4", &canonicalStar4,
         {PointF(0, 20), PointF(50 - third, 20 - h12), PointF(50, 0), PointF(50 + third, 20 - h12), PointF(100, 20),
          PointF(50 + third, 20 + h12), PointF(50, 40), PointF(50 - third, 20 + h12)}},
        {"Cross", &canonicalCross,
         {PointF(25, 0), PointF(75, 0), PointF(75, 10), PointF(100, 10), PointF(100, 30), PointF(75, 30), PointF(75, 40),
          PointF(25, 40), PointF(25, 30), PointF(0, 30), PointF(0, 10), PointF(25, 10)}},
        {"LShape", &canonicalLShape,
         {PointF(0, 0), PointF(20, 0), PointF(20, 20), PointF(100, 20), PointF(100, 40), PointF(0, 40)}},
        {"Chevron", &canonicalChevron,
         {PointF(20, 20), PointF(0, 0), PointF(80, 0), PointF(100, 20), PointF(80, 40), PointF(0, 40)}},
        {"Parallelogram", &canonicalParallelogram, {PointF(10, 0), PointF(100, 0), PointF(90, 40), PointF(0, 40)}},
        {"Trapezium", &canonicalTrapezium, {PointF(0, 40), PointF(10, 0), PointF(90, 0), PointF(100, 40)}},
        {"IsoscelesTrapezium", &canonicalIsoscelesTrapezium, {PointF(0, 40), PointF(100, 40), PointF(90, 0), PointF(10, 0)}},
        {"RightTrapezium", &canonicalRightTrapezium, {PointF(0, 40), PointF(0, 0), PointF(90, 0), PointF(100, 40)}},
        {"Triangle", &canonicalTriangle, {PointF(0, 40), PointF(100, 40), PointF(50, 0)}},
        {"RightTriangle", &canonicalRightTriangle, {PointF(0, 40), PointF(100, 40), PointF(0, 0)}},
        {"Angle", &canonicalAngle, {PointF(100, 0), PointF(0, 40), PointF(100, 40)}},
        {"Diamond", &canonicalDiamond, {PointF(0, 20), PointF(50, 0), PointF(100, 20), PointF(50, 40)}},
        {"Hexagon", &canonicalHexagon,
         {PointF(0, 20), PointF(20, 0), PointF(80, 0), PointF(100, 20), PointF(80, 40), PointF(20, 40)}},
        {"Cube", &canonicalCube, {PointF(0, 10), PointF(75, 10), PointF(75, 40), PointF(0, 40), PointF(100, 0)}},
        {"Tick", &canonicalTick, {PointF(0, 0), PointF(50, 40), PointF(100, 0)}},
        {"Line", &canonicalLine, {PointF(0, 0), PointF(100, 40)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Empty for each row, so the check does not depend on whether a generator clears the list
        // or appends to it.
        PointFVector out;
        row.generator(out, r);
        testhelpers::expectPointsNear(out, row.expected, 1e-4f);
        // An all-zero rectangle gives the same number of points, all at the origin.
        PointFVector zero;
        // NaN is not equal to 0, so the checks below would also catch a generator that divides
        // zero by zero here.
        row.generator(zero, RectF());
        ASSERT_EQ(zero.size(), row.expected.size());
        for (const PointF& p : zero) {
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.y, 0.0f);
        }
    }
}

TEST(CanonicalOutlines, ShapesCreatedInARectangle)
{
    // The factory feeds the generated points to the type's properties as if recognised.
    const ShapeInfo hexagon(ShapeType::Hexagon, RectF(0, 0, 100, 40), 0.5f);
    EXPECT_EQ(hexagon.getRelevance(), 0.5f);
    testhelpers::expectPointsNear(hexagon.getRecognizedPoints(),
                                  {PointF(0, 20), PointF(20, 0), PointF(80, 0), PointF(100, 20), PointF(80, 40),
                                   PointF(20, 40)},
                                  0.0f);
    // The bottom side is just as horizontal, but from (80, 40) to (20, 40) its angle would be Pi.
    // The earlier edge wins the tie.
    EXPECT_NEAR(hexagon.angle(), 0.0f, 1e-6f);  // its top side is the axis-closest edge
    const ShapeInfo star4(ShapeType::Star4, RectF(0, 0, 100, 40));
    EXPECT_EQ(star4.angle(), 0.0f);  // from (0, 20) to (100, 20)
    EXPECT_TRUE(ShapeInfo(ShapeType::Line, RectF(0, 0, 3, 4)).properties());
    // The line is the rectangle's diagonal, with sides 3 and 4.
    EXPECT_EQ(ShapeInfo(ShapeType::Line, RectF(0, 0, 3, 4)).getLength(), 5.0f);
    int withGenerator = 0;
    for (int id = 0; id < ShapeTypeCount; ++id) {
        // A type without a generator gets no properties from a rectangle, and that is what the
        // count relies on.
        withGenerator += ShapeInfo(shapeTypeFromId(id), RectF(0, 0, 10, 10)).properties() ? 1 : 0;
    }
    // The polyline and polygon types with a generator, and Circle, Ellipse, Heart and Cube.
    EXPECT_EQ(withGenerator, 26);
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
