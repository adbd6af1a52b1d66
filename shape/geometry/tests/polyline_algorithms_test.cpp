// Polyline algorithms: convexity within an angle tolerance, Douglas-Peucker simplification and its
// refinement and error, arc-length resampling, and the choice of the most axis-aligned edge or line.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/geometry/arc_length.h"
#include "axis_alignment.h"
#include "shape/geometry/convexity.h"
#include "shape/geometry/simplification.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace RecognitionAlgorithms {
namespace {

// Checks the algorithms that work on bare point lists, without any shape type, mostly on small
// figures whose distances and turns can be worked out by hand. Convexity, simplification and its
// error use lists of indexes into the points, while resampling creates new points from a table of
// arc lengths. The axis search returns indexes of an edge or line and settles ties in favour of
// the first. Many rows hold degenerate input, such as empty lists, repeated points or bad ranges,
// for which a defined answer is expected.
const double Pi = 3.14159265358979323846;

// Gives the list 0 to n - 1, for tests that use all the points; others pass a subset. No points
// give an empty list.
std::vector<unsigned> allIndexes(const PointFVector& points)
{
    std::vector<unsigned> indexes;
    for (unsigned i = 0; i < points.size(); ++i) {
        indexes.push_back(i);
    }
    return indexes;
}

TEST(Convexity, TurningWithinTolerance)
{
    const PointFVector zigzag = {PointF(0, 0), PointF(1, 0.01f), PointF(2, 0), PointF(3, 0.01f), PointF(4, 0)};
    // The turns' sines are about 0.02: straight within 0.05 rad, alternating within 0.01 rad.
    EXPECT_TRUE(isConvex(zigzag, allIndexes(zigzag), 0.05f));
    EXPECT_FALSE(isConvex(zigzag, allIndexes(zigzag), 0.01f));
    // The first three points form one triangle, which turns the same way at each corner however
    // flat it is, so no tolerance is needed.
    EXPECT_TRUE(hasConsistentTurning(zigzag, {0, 1, 2}, 0.0f, true));
    EXPECT_TRUE(isConvexPolygon(zigzag, {0, 1, 2}, 0.0f));

    const PointFVector square = {PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1)};
    EXPECT_TRUE(isConvexPolygon(square, allIndexes(square), 0.0f));
    const PointFVector u = {PointF(0, 0), PointF(3, 0), PointF(3, 3), PointF(2, 3), PointF(2, 1), PointF(1, 1),
                            PointF(1, 3), PointF(0, 3)};
    // The cross products at the inner corners (2, 1) and (1, 1) are -2 and those at the outer
    // corners are positive, so the turning changes sign.
    EXPECT_FALSE(hasConsistentTurning(u, allIndexes(u), 0.0f, true));
    EXPECT_FALSE(isConvexPolygon(u, allIndexes(u), 0.0f));
    // An open arc is convex while closing it over a dent would not be.
    const PointFVector arc = {PointF(0, 0), PointF(1, 2), PointF(3, 3), PointF(5, 2), PointF(6, 0), PointF(3, 2.5f)};
    EXPECT_TRUE(isConvex(arc, {0, 1, 2, 3, 4}, 0.0f));
    // The cross products at points 1 to 3 are -3, -4 and -3, while the dent at (3, 2.5) gives +15.
    EXPECT_FALSE(hasConsistentTurning(arc, allIndexes(arc), 0.0f, true));

    // A pentagram turns the same way at every vertex but winds twice: the fan from its leftmost vertex
    // changes sign.
    PointFVector star;
    // Going two fifths of the circle at a time turns by 144 degrees at each of the five vertices,
    // 720 in all, where a convex polygon turns by 360.
    for (int k : {0, 2, 4, 1, 3}) {
        star.emplace_back(float(std::cos(Pi / 2 + 2 * Pi * k / 5)), float(std::sin(Pi / 2 + 2 * Pi * k / 5)));
    }
    EXPECT_TRUE(hasConsistentTurning(star, allIndexes(star), 0.0f, true));
    EXPECT_FALSE(isConvexPolygon(star, allIndexes(star), 0.0f));
    // Repeated vertices are skipped.
    const PointFVector repeated = {PointF(0, 0), PointF(1, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1)};
    EXPECT_TRUE(isConvexPolygon(repeated, allIndexes(repeated), 0.0f));
}

// The search looks between first and last for the point farthest from their chord and gives its
// index, or -1 if that point is closer than the tolerance or the input is unusable. The hill's
// distances are 1, 3 and 1, so a tolerance of 3.5 gives -1, but 3.0, which is just reached, gives
// 2.
TEST(Simplification, SplitPoint)
{
    const PointFVector hill = {PointF(0, 0), PointF(1, 1), PointF(2, 3), PointF(3, 1), PointF(4, 0)};
    // The first and last points coincide, so the chord has no direction. The plain distances from
    // (0, 0), 3 and 4, decide for index 2.
    const PointFVector loop = {PointF(0, 0), PointF(3, 0), PointF(0, 4), PointF(0, 0)};
    // The chord (0,0)-(2,0) does not reach the projection of (5,3): its distance is to the end (2,0),
    // squared 18, not 9 as to the infinite line.
    const PointFVector beyond = {PointF(0, 0), PointF(5, 3), PointF(2, 0)};
    struct Row {
        const char* name;
        // A reference, so the lists above must outlive the rows.
        const PointFVector& points;
        // In the last two rows the distance is the root of 18, about 4.24, which passes 4.0 but
        // not 4.5. The distance 3 to the infinite line would fail both.
        float tolerance;
        unsigned first, last;
        int expected;
    } const rows[] = {
        {"peak of a hill", hill, 1.0f, 0, 4, 2},
        {"peak closer than the tolerance", hill, 3.5f, 0, 4, -1},
        {"peak exactly at the tolerance", hill, 3.0f, 0, 4, 2},
        {"neighbours", hill, 0.0f, 1, 2, -1},
        {"last before first", hill, 0.0f, 3, 1, -1},
        {"last past the points", hill, 0.0f, 0, 5, -1},
        {"negative tolerance", hill, -1.0f, 0, 4, -1},
        {"NaN tolerance", hill, std::nanf(""), 0, 4, -1},
        {"closed range measures from the end point", loop, 1.0f, 0, 3, 2},
        {"beyond the chord's end", beyond, 4.0f, 0, 2, 1},
        {"beyond the chord's end, farther than it is", beyond, 4.5f, 0, 2, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(findSplitPoint(row.points, row.tolerance, row.first, row.last), row.expected);
    }
}

TEST(Simplification, DouglasPeuckerRefinementAndError)
{
    struct Row {
        const char* name;
        PointFVector points;
        // For a negative tolerance findSplitPoint answers -1, which by itself would leave just the
        // two ends, so keeping all points is a case of its own.
        float tolerance;
        // Indexes into the row's points, in rising order. In the right angle the corner is 1.41
        // from the chord and stays, while (1, 0) lies on the chord from 0 to 2 and goes.
        std::vector<unsigned> expected;
    } const rows[] = {
        {"collinear", {PointF(0, 0), PointF(1, 0), PointF(2, 0), PointF(3, 0)}, 0.1f, {0, 3}},
        {"right angle", {PointF(0, 0), PointF(1, 0), PointF(2, 0), PointF(2, 1), PointF(2, 2)}, 0.5f, {0, 2, 4}},
        {"zig-zag keeps every turn",
         {PointF(0, 0), PointF(1, 2), PointF(2, 0), PointF(3, 2), PointF(4, 0)}, 0.5f, {0, 1, 2, 3, 4}},
        {"one point", {PointF(4, 4)}, 0.5f, {0}},
        {"no points", {}, 0.5f, {}},
        {"negative tolerance keeps all", {PointF(0, 0), PointF(1, 0), PointF(2, 0)}, -1.0f, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(simplifyPolyline(row.points, row.tolerance), row.expected);
    }

    // The kept middle index moves to the point farthest from the chord of its neighbours: the corner.
    const PointFVector l = {PointF(0, 0), PointF(1, 0), PointF(2, 0), PointF(3, 0), PointF(3, 1), PointF(3, 2), PointF(3, 3)};
    std::vector<unsigned> indexes = {0, 2, 6};
    // Works in place and keeps both ends. The corner (3, 0) is 2.12 from the chord (0, 0)-(3, 3),
    // point 2 only 1.41.
    refineSimplification(l, indexes);
    EXPECT_EQ(indexes, (std::vector<unsigned>{0, 3, 6}));

    const PointFVector wave = {PointF(0, 0), PointF(1, 1), PointF(2, 0), PointF(3, -2), PointF(4, 0)};
    // The error is the sum of the dropped points' distances from their chords: 1 for point 1 and 2
    // for point 3. With the ends alone, point 2 is dropped too but adds 0.
    EXPECT_NEAR(simplificationError(wave, {0, 2, 4}), 3.0f, 1e-6f);
    EXPECT_NEAR(simplificationError(wave, {0, 4}), 3.0f, 1e-6f);
    EXPECT_EQ(simplificationError(wave, {0, 1, 2, 3, 4}), 0.0f);
    EXPECT_EQ(simplificationError(wave, {2}), 0.0f);
    EXPECT_EQ(simplificationError({PointF(0, 0), PointF(1, 5), PointF(0, 0)}, {0, 2}), 0.0f);  // equal ends skipped
}

TEST(ArcLength, TableAndResampling)
{
    const PointFVector path = {PointF(0, 0), PointF(3, 4), PointF(3, 10)};
    const ArcLengthTable table(path);
    // One entry for each point, starting at 0, while segments has one fewer. The lengths 5 and 6
    // are exact in float, so they can be compared with ==.
    EXPECT_EQ(table.cumulative, (std::vector<float>{0, 5, 11}));
    EXPECT_EQ(table.segments, (std::vector<float>{5, 6}));
    EXPECT_EQ(table.total, 11.0f);
    EXPECT_TRUE(table.matches(path));
    // A table is separate from its points and can be paired with the wrong path. Such a mismatch
    // makes resampleInterior return nothing, as checked further down.
    EXPECT_FALSE(table.matches({PointF(0, 0), PointF(1, 1)}));
    EXPECT_TRUE(ArcLengthTable().matches(PointFVector()));
    EXPECT_TRUE(ArcLengthTable(PointFVector()).matches(PointFVector()));

    struct Row {
        const char* name;
        PointFVector points;
        // Counts steps, not points, so a path with some length gives count + 1 points. In the row
        // with the carry, length 6 in 3 steps leaves 1 unit before the corner, so the next point
        // is (3, 1) and the corner itself is left out.
        unsigned count;
        PointFVector expected;
    } const rows[] = {
        {"straight line of length 8", {PointF(0, 0), PointF(8, 0)}, 4,
         {PointF(0, 0), PointF(2, 0), PointF(4, 0), PointF(6, 0), PointF(8, 0)}},
        {"around a corner", {PointF(0, 0), PointF(4, 0), PointF(4, 4)}, 4,
         {PointF(0, 0), PointF(2, 0), PointF(4, 0), PointF(4, 2), PointF(4, 4)}},
        // A step that straddles the corner carries its remainder into the next segment.
        {"carry over a corner", {PointF(0, 0), PointF(3, 0), PointF(3, 3)}, 3,
         {PointF(0, 0), PointF(2, 0), PointF(3, 1), PointF(3, 3)}},
        {"zero-length segment skipped", {PointF(0, 0), PointF(2, 0), PointF(2, 0), PointF(4, 0)}, 2,
         {PointF(0, 0), PointF(2, 0), PointF(4, 0)}},
        {"one point", {PointF(5, 5)}, 4, {PointF(5, 5)}},
        {"no points", {}, 4, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testhelpers::expectPointsNear(resamplePolyline(row.points, row.count), row.expected, 1e-6f);
    }

    EXPECT_TRUE(resampleInterior(path, ArcLengthTable({PointF(0, 0)}), 0, 2, 4).empty());
    // An empty stretch, an end past the last point and a count of zero each give an empty list.
    EXPECT_TRUE(resampleInterior(path, table, 2, 2, 4).empty());
    EXPECT_TRUE(resampleInterior(path, table, 0, 3, 4).empty());
    EXPECT_TRUE(resampleInterior(path, table, 0, 2, 0).empty());
    // Just the points inside the stretch are returned: 6 units in 3 steps give y = 6 and y = 8,
    // without the ends (3, 4) and (3, 10).
    testhelpers::expectPointsNear(resampleInterior(path, table, 1, 2, 3), {PointF(3, 6), PointF(3, 8)}, 1e-6f);
}

TEST(AxisAlignment, FirstOfTheClosestEdgesWins)
{
    // A square turned slightly (side direction (10, 2)); opposite sides are exactly parallel, so they tie.
    const PointFVector square = {PointF(0, 0), PointF(10, 2), PointF(8, 12), PointF(-2, 10)};
    using Edge = std::pair<unsigned, unsigned>;
    // Sides 0 and 2 both deviate from the horizontal by 2 / 10.2, about 0.196, so the lower index
    // decides.
    EXPECT_EQ(findMostAxisAlignedEdge(HorizontalAxis, square), Edge(0, 1));
    EXPECT_EQ(findMostAxisAlignedEdge(VerticalAxis, square), Edge(1, 2));
    EXPECT_EQ(findMostAxisAlignedEdge(EitherAxis, square), Edge(0, 1));
    // The same square, started one corner later: a steep side now comes first, so the horizontal
    // and vertical answers trade places.
    const PointFVector turned = {square[1], square[2], square[3], square[0]};
    EXPECT_EQ(findMostAxisAlignedEdge(HorizontalAxis, turned), Edge(1, 2));
    EXPECT_EQ(findMostAxisAlignedEdge(VerticalAxis, turned), Edge(0, 1));
    // The closing edge can win, and wraps to index 0.
    EXPECT_EQ(findMostAxisAlignedEdge(HorizontalAxis, {PointF(0, 0), PointF(1, 5), PointF(6, 0.2f)}), Edge(2, 0));
    // With no edge to measure a default comes back: (0, 0) below two points, (0, 1) when both
    // points coincide. An unknown axis value also gives (0, 1).
    EXPECT_EQ(findMostAxisAlignedEdge(HorizontalAxis, {PointF(3, 3)}), Edge(0, 0));
    EXPECT_EQ(findMostAxisAlignedEdge(HorizontalAxis, PointFVector()), Edge(0, 0));
    EXPECT_EQ(findMostAxisAlignedEdge(HorizontalAxis, {PointF(1, 1), PointF(1, 1)}), Edge(0, 1));
    EXPECT_EQ(findMostAxisAlignedEdge(7, square), Edge(0, 1));

    const std::vector<Line> lines = {Line(PointF(0, 0), PointF(0, 0)), Line(PointF(0, 0), PointF(5, 1)),
                                     Line(PointF(0, 0), PointF(1, 5)), Line(PointF(9, 9), PointF(4, 8))};
    EXPECT_EQ(findMostAxisAlignedLine(HorizontalAxis, lines), 1u);
    EXPECT_EQ(findMostAxisAlignedLine(VerticalAxis, lines), 2u);
    EXPECT_EQ(findMostAxisAlignedLine(EitherAxis, lines), 1u);
    EXPECT_EQ(findMostAxisAlignedLine(EitherAxis, {Line(PointF(1, 1), PointF(1, 1))}), 0u);

    // Both the limit to beat and the result, so the order of the calls matters: (10, 1) lowers it
    // from 0.5 to about 0.0995, after which (1, 1) with 0.707 is refused.
    float best = 0.5f;
    EXPECT_TRUE(axisDeviation(PointF(10, 1), EitherAxis, best));
    EXPECT_NEAR(best, 1 / std::sqrt(101.0f), 1e-7f);
    EXPECT_FALSE(axisDeviation(PointF(1, 1), EitherAxis, best));
    // The direction (1, 0) lies on an axis and would beat the limit, so it is the axis value 3
    // that gets it refused.
    EXPECT_FALSE(axisDeviation(PointF(1, 0), 3, best));
}

}  // namespace
}  // namespace RecognitionAlgorithms
}  // namespace NRR
