// Tolerant comparisons and the operations of the base value types (Float, PointF, RectF, Line), at the
// boundaries their definitions draw.
#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shape/geometry/line.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();
const double Pi = 3.14159265358979323846;

TEST(Tolerance, ConstantsAreFiveEpsilons)
{
    // Five times the machine epsilon of each type: 5 * 1.1920929e-7 for float and 5 * 2.220446e-16
    // for double. Exact comparison means that changing either constant fails here first.
    EXPECT_EQ(FloatTolerance, 5.9604645e-7f);
    EXPECT_EQ(DoubleTolerance, 1.1102230246251565e-15);
}

TEST(Tolerance, FloatAndDoubleEqualityIsStrictAndAbsolute)
{
    // The tolerance itself is already "different"; the float just below it is "equal".
    struct Row {
        const char* name;
        float a, b;
        // Near 1 the float step is about 1.19e-7, so 4e-7 becomes three steps (3.6e-7, equal) and
        // 7e-7 becomes six (7.2e-7, different). Equal infinities cannot be settled by subtraction,
        // because Inf - Inf is NaN; they need an exact comparison as well. NaN equals nothing, not
        // even itself.
        bool equal;
    } const rows[] = {
        {"identical", 1.0f, 1.0f, true},
        {"4e-7 apart", 1.0f, 1.0f + 4e-7f, true},
        {"7e-7 apart", 1.0f, 1.0f + 7e-7f, false},
        {"exactly the tolerance apart", 0.0f, FloatTolerance, false},
        {"just under the tolerance", 0.0f, std::nextafter(FloatTolerance, 0.0f), true},
        // One float step at 1e6 is 0.0625: absolute, so large neighbours differ.
        {"neighbours at 1e6", 1e6f, std::nextafter(1e6f, 2e6f), false},
        {"equal infinities", Inf, Inf, true},
        {"NaN", NaN, NaN, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row goes through the scalar comparison, the wrapper's operator and both point
        // coordinates, so these must agree on the boundary. The other coordinate is held equal, so
        // one differing coordinate is enough to make points differ.
        EXPECT_EQ(Float::compare(row.a, row.b), row.equal);
        EXPECT_EQ(Float(row.a) == Float(row.b), row.equal);
        EXPECT_EQ(PointF::compare(PointF(row.a, 2.0f), PointF(row.b, 2.0f)), row.equal);
        EXPECT_EQ(PointF::compare(PointF(3.0f, row.a), PointF(3.0f, row.b)), row.equal);
    }
    EXPECT_FALSE(tolerantEqual(0.0, DoubleTolerance));
    EXPECT_TRUE(tolerantEqual(0.0, std::nextafter(DoubleTolerance, 0.0)));
    // Near 1 the double step is about 2.2e-16, so 8e-16 rounds to four steps, 8.9e-16, and stays
    // below the tolerance of 1.1e-15.
    EXPECT_TRUE(Point<double>::compare(Point<double>(1.0, 1.0), Point<double>(1.0 + 8e-16, 1.0)));
    EXPECT_FALSE(Point<double>::compare(Point<double>(1.0, 1.0), Point<double>(1.0 + 4e-15, 1.0)));
    // 4e-7 is equal as a float but not as a double.
    EXPECT_FALSE(Point<double>::compare(Point<double>(1.0, 1.0), Point<double>(1.0 + 4e-7, 1.0)));
}

TEST(PointF, Validity)
{
    struct Row {
        const char* name;
        PointF p;
        // NaN or a true infinity in a single coordinate makes a point invalid, whereas a single
        // FLT_MAX does not. The infinite point used as a "no result" marker is invalid too.
        bool valid;
    } const rows[] = {
        {"origin", PointF(0, 0), true},
        {"infinite point", PointF::infinitePoint(), false},
        {"NaN x", PointF(NaN, 0), false},
        {"NaN y", PointF(0, NaN), false},
        {"infinite x", PointF(Inf, 0), false},
        {"minus infinite y", PointF(0, -Inf), false},
        {"FLT_MAX x only", PointF(FLT_MAX, 0), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.p.isValid(), row.valid);
    }
}

TEST(PointF, AnglesAndTheirNeutralResults)
{
    struct Row {
        const char* name;
        PointF u, v;
        // The angle is measured from u to v in the positive sense, so swapping the arguments turns
        // pi/2 into 3*pi/2 rather than -pi/2. A zero vector has no direction and gives 0.
        float expected;
    } const rows[] = {
        {"x to y", PointF(1, 0), PointF(0, 1), 1.5707964f},
        {"y to x", PointF(0, 1), PointF(1, 0), 4.712389f},
        {"same direction", PointF(1, 0), PointF(2, 0), 0.0f},
        {"opposite", PointF(1, 0), PointF(-1, 0), 3.1415927f},
        {"zero vector", PointF(0, 0), PointF(1, 0), 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(PointF::orientedAngle(row.u, row.v), row.expected, 1e-6f);
    }
    // Same direction up to a dot product that rounds below 1 and a cross product that is negative:
    // the angle lands just below 2*pi, not at 0.
    const float nearlyFull = PointF::orientedAngle(PointF(1, 0), PointF(1, -1e-3f));
    EXPECT_NEAR(nearlyFull, 2 * Pi - 1e-3, 1e-4);  // acos near 1 amplifies float rounding

    // The angle is that of the step from the first point to the second. Coinciding points give
    // 3*pi/2, the same as straight down, so the result cannot be used to detect them.
    EXPECT_EQ(PointF::directionAngle(PointF(3, 1), PointF(3, 5)), 1.5707964f);
    EXPECT_EQ(PointF::directionAngle(PointF(3, 5), PointF(3, 1)), 4.712389f);
    EXPECT_EQ(PointF::directionAngle(PointF(0, 0), PointF(0, 0)), 4.712389f);
    EXPECT_NEAR(PointF::directionAngle(PointF(0, 0), PointF(-1, -1)), 1.25 * Pi, 1e-6);

    // A zero vector counts as pointing the same way: cosine 1 and sine 0. A NaN coordinate instead
    // gives cosine -1, so the NaN does not spread into the caller's comparisons.
    EXPECT_EQ(PointF::cosAngle(PointF(0, 0), PointF(1, 1)), 1.0f);
    EXPECT_EQ(PointF::cosAngle(PointF(NaN, 0), PointF(1, 1)), -1.0f);
    EXPECT_EQ(PointF::sinAngle(PointF(0, 0), PointF(1, 1)), 0.0f);
    EXPECT_NEAR(PointF::sinAngle(PointF(1, 0), PointF(0, 2)), 1.0f, 1e-7f);
    // Normalising a zero vector gives the unit vector along x, so the result has length 1 even
    // then.
    const PointF unit = PointF::normalized(PointF(0, 0));
    EXPECT_EQ(unit.x, 1.0f);
    EXPECT_EQ(unit.y, 0.0f);
    EXPECT_NEAR(PointF::normalized(PointF(3, 4)).y, 0.8f, 1e-7f);

    // The middle argument is the vertex. When either the first point or, as in the double case,
    // the second coincides with the first arm's end, that arm has no length and the cosine falls
    // back to 1.
    EXPECT_NEAR(PointF::cosAngleAt(PointF(1, 0), PointF(0, 0), PointF(0, 1)), 0.0f, 1e-7f);
    EXPECT_NEAR(PointF::cosAngleAt(PointF(1, 1), PointF(0, 0), PointF(-2, -2)), -1.0f, 1e-7f);
    EXPECT_EQ(PointF::cosAngleAt(PointF(0, 0), PointF(0, 0), PointF(0, 1)), 1.0f);
    EXPECT_EQ(Point<double>::cosAngleAt(Point<double>(1, 1), Point<double>(1, 1), Point<double>(0, 1)), 1.0);
}

TEST(PointF, DistancesRotationAndNormals)
{
    EXPECT_EQ(PointF::distance(PointF(0, 0), PointF(3, 4)), 5.0f);
    EXPECT_EQ(PointF(3, 4).length(), 5.0f);
    EXPECT_NEAR(PointF::distanceToLine(PointF(0, 0), PointF(10, 0), PointF(5, 3)), 3.0f, 1e-6f);
    EXPECT_NEAR(PointF::distanceToLine(PointF(0, 0), PointF(1, 1), PointF(0, 2)), std::sqrt(2.0f), 1e-6f);
    // Two equal points define no line and the result is NaN, which makes every ordered comparison
    // false. A caller testing "distance < limit" therefore takes the far branch.
    EXPECT_TRUE(std::isnan(PointF::distanceToLine(PointF(1, 1), PointF(1, 1), PointF(0, 2))));

    // A positive angle turns x towards y.
    const PointF r = PointF::rotate(PointF(2, 1), PointF(1, 1), Pi / 2);
    EXPECT_NEAR(r.x, 1.0f, 1e-7f);
    EXPECT_NEAR(r.y, 2.0f, 1e-7f);

    EXPECT_TRUE(PointF(0, 0).isPointClose(PointF(3, 4), 5.0f));  // inclusive
    EXPECT_FALSE(PointF(0, 0).isPointClose(PointF(3, 4), 4.99f));

    struct Row {
        const char* name;
        // The result is a unit normal on the target's side, whatever the length of the direction:
        // (2, 0) becomes (0, 1) or (0, -1). A zero direction is left at zero, so callers cannot
        // count on length 1.
        PointF direction, target, expected;
    } const rows[] = {
        {"target above", PointF(2, 0), PointF(1, 5), PointF(0, 1)},
        {"target below", PointF(2, 0), PointF(1, -5), PointF(0, -1)},
        {"zero direction stays", PointF(0, 0), PointF(1, 5), PointF(0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // normalToward overwrites the vector it is called on, so it works on a copy of the
        // constant row.
        PointF d = row.direction;
        d.normalToward(PointF(0, 0), row.target);
        EXPECT_NEAR(d.x, row.expected.x, 1e-7f);
        EXPECT_NEAR(d.y, row.expected.y, 1e-7f);
    }
}

TEST(PointF, FarthestPointIndex)
{
    const PointF p(0, 0);
    const PointFVector same = {p, p, p};
    // Both bounds are inclusive, and the result is an index into the whole vector, not an offset
    // into the range: the first candidate of range 1 to 2 is reported as 1.
    EXPECT_EQ(p.getFarthestPointIndex(same, 1, 2), 1u);  // all at distance 0: first
    const PointFVector ties = {PointF(1, 0), PointF(0, 3), PointF(3, 0), PointF(0, -3)};
    EXPECT_EQ(p.getFarthestPointIndex(ties, 0, 3), 1u);  // the earlier of two equally far
    // (3, 0) and (0, -3) are equally far, so the lower index in the range wins again.
    EXPECT_EQ(p.getFarthestPointIndex(ties, 2, 3), 2u);
    // A range past the end is cut at the last point instead of reading beyond the vector.
    EXPECT_EQ(p.getFarthestPointIndex(ties, 0, 99), 1u);
    // An empty vector also returns 0, which is no usable index there; the caller has to check for
    // emptiness before using it.
    EXPECT_EQ(p.getFarthestPointIndex(PointFVector(), 0, 5), 0u);
}

TEST(PointVectors, CentroidAndRotation)
{
    // An empty vector yields the origin, which cannot be told from a real centroid at (0, 0).
    EXPECT_EQ(centroid(PointFVector()).x, 0.0f);
    EXPECT_EQ(centroid(PointFVector()).y, 0.0f);
    const PointF c = centroid({PointF(0, 0), PointF(4, 0), PointF(4, 2), PointF(0, 2)});
    EXPECT_EQ(c.x, 2.0f);
    EXPECT_EQ(c.y, 1.0f);
    PointFVector points = {PointF(3, 1), PointF(2, 2)};
    // The points are rotated in place. Half a turn about (2, 1) mirrors each through that centre:
    // (3, 1) goes to (1, 1) and (2, 2) to (2, 0).
    rotatePoints(points, PointF(2, 1), Pi);
    testhelpers::expectPointsNear(points, {PointF(1, 1), PointF(2, 0)}, 1e-6f);
}

TEST(RectF, NormalisationBoundsAndOverlap)
{
    // The constructor puts the corners in order, so left <= right and top <= bottom hold whichever
    // corner comes first.
    const RectF r(5, 5, 1, 1);
    EXPECT_EQ(r.left(), 1.0f);
    EXPECT_EQ(r.top(), 1.0f);
    EXPECT_EQ(r.right(), 5.0f);
    EXPECT_EQ(r.bottom(), 5.0f);
    // Writing the corners directly bypasses that ordering. normalize restores it and reports
    // whether the rectangle was already in order: false on the first call, true on the second.
    RectF raw;
    raw.leftTop = PointF(5, 0);
    raw.rightBottom = PointF(1, 2);
    EXPECT_FALSE(raw.normalize());
    EXPECT_EQ(raw.left(), 1.0f);
    EXPECT_TRUE(raw.normalize());

    // Zero width is enough to make a rectangle invalid, even with a height of 4.
    EXPECT_FALSE(RectF(0, 0, 0, 4).isValid());
    EXPECT_TRUE(RectF(0, 0, 1, 4).isValid());
    EXPECT_EQ(RectF(0, 0, 3, 4).getWidth(), 3.0f);
    EXPECT_EQ(RectF::makeRect(PointF(3, 4), PointF(0, 0)).getHeight(), 4.0f);

    struct Row {
        const char* name;
        RectF s;
        // Overlap needs a shared area; a common edge or corner is not enough. Every row is tested
        // both ways round, since the relation must be symmetric.
        bool overlap;
    } const rows[] = {
        {"shares only an edge", RectF(2, 0, 4, 2), false},
        {"shares only a corner", RectF(2, 2, 4, 4), false},
        {"overlaps", RectF(1, 1, 3, 3), true},
        {"inside", RectF(0.5f, 0.5f, 1, 1), true},
        {"apart", RectF(5, 5, 6, 6), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RectF(0, 0, 2, 2).areOverlap(row.s), row.overlap);
        EXPECT_EQ(row.s.areOverlap(RectF(0, 0, 2, 2)), row.overlap);
    }

    // Unlike overlap, containment includes the border: (2, 2) belongs to this rectangle although a
    // rectangle starting at that corner does not overlap it.
    EXPECT_TRUE(RectF(0, 0, 2, 2).containsPoint(PointF(2, 2)));  // inclusive
    EXPECT_FALSE(RectF(0, 0, 2, 2).containsPoint(PointF(2.001f, 1)));

    EXPECT_TRUE(RectF::compare(RectF(0, 0, 1, 1), RectF(4e-7f, 0, 1, 1)));
    EXPECT_FALSE(RectF::compare(RectF(0, 0, 1, 1), RectF(1e-6f, 0, 1, 1)));

    // The union takes the lowest left and top and the highest right and bottom: x from 0 to 4, y
    // from -2 to 1. The gap between the two is included.
    const RectF merged = RectF::mergeBounds(RectF(0, 0, 1, 1), RectF(3, -2, 4, 0));
    EXPECT_TRUE(RectF::compare(merged, RectF(0, -2, 4, 1)));

    EXPECT_TRUE(RectF::compare(RectF(0, 0, 4, 2).extendBounds(1), RectF(-1, -1, 5, 3)));
    // A negative margin larger than half the height collapses to the all-zero rectangle.
    EXPECT_TRUE(RectF::compare(RectF(10, 10, 14, 12).extendBounds(-1.5f), RectF()));
    EXPECT_TRUE(RectF::compare(RectF(10, 10, 14, 12).extendBounds(-0.5f), RectF(10.5f, 10.5f, 13.5f, 11.5f)));

    // No points give the all-zero rectangle, which is also what a lone point at the origin would
    // span.
    EXPECT_TRUE(RectF::compare(RectF::boundingRect(PointFVector()), RectF()));
    EXPECT_TRUE(RectF::compare(RectF::boundingRect({PointF(3, -1), PointF(-2, 5), PointF(0, 0)}), RectF(-2, -1, 3, 5)));
}

TEST(Line, FieldsValidityAndEquality)
{
    // With (1, 2) and (4, 6), a = 2 - 6 = -4, b = 4 - 1 = 3 and c = 1 * 6 - 4 * 2 = -2. The
    // coefficients are not scaled to unit length: a and b carry the segment's length of 5.
    const Line l(PointF(1, 2), PointF(4, 6));
    // a = y1 - y2, b = x2 - x1, c = x1*y2 - x2*y1.
    EXPECT_EQ(l.a, -4.0f);
    EXPECT_EQ(l.b, 3.0f);
    EXPECT_EQ(l.c, -2.0f);
    EXPECT_EQ(l.length(), 5.0f);
    EXPECT_TRUE(l.isValid());

    const Line invalid;
    EXPECT_FALSE(invalid.isValid());
    EXPECT_TRUE(invalid == Line::invalid());
    EXPECT_EQ(invalid.a, 0.0f);
    EXPECT_FALSE(Line(PointF(1, 1), PointF(1, 1)).isValid());
    // Equality is tolerant on end points and coefficients alike.
    const Line diagonal(PointF(0, 0), PointF(1, 1));
    // The shift of 3e-7 moves an end point as well as b and c by that amount, all below the
    // tolerance of about 6e-7.
    EXPECT_TRUE(diagonal == Line(PointF(3e-7f, 0), PointF(1, 1)));
    EXPECT_FALSE(diagonal == Line(PointF(0.001f, 0), PointF(1, 1)));

    // A line from a point to itself is neither parallel nor perpendicular to anything.
    const Line point(PointF(2, 2), PointF(2, 2));
    // 3.2 is more than pi, so even a tolerance wider than any angle must not let a degenerate line
    // pass. It has to be ruled out before angles are compared.
    for (float tolerance : {0.0f, 0.5f, 3.2f}) {
        EXPECT_FALSE(point.isParallelTo(l, tolerance));
        EXPECT_FALSE(l.isParallelTo(point, tolerance));
        EXPECT_FALSE(point.isPerpendicularTo(l, tolerance));
        EXPECT_FALSE(l.isPerpendicularTo(point, tolerance));
    }
    const float tolerance = 0.01f;
    const Line horizontal(PointF(0, 0), PointF(10, 0));
    // A rise of 0.05 over 10 is an angle of about 0.005, inside the tolerance of 0.01; the next
    // line's 0.2 over 10 is about 0.02 and fails.
    EXPECT_TRUE(horizontal.isParallelTo(Line(PointF(5, 5), PointF(-5, 5.05f)), tolerance));  // opposite direction
    EXPECT_FALSE(horizontal.isParallelTo(Line(PointF(0, 5), PointF(10, 5.2f)), tolerance));
    EXPECT_TRUE(horizontal.isPerpendicularTo(Line(PointF(3, 0), PointF(3.05f, 10)), tolerance));

    // The result is 0 for horizontal, 1 for vertical and 2 for neither, the last also covering a
    // line of zero length.
    EXPECT_EQ(horizontal.axisOrientation(0.1f), 0);
    EXPECT_EQ(Line(PointF(0, 0), PointF(0.05f, 1)).axisOrientation(0.1f), 1);
    EXPECT_EQ(Line(PointF(0, 0), PointF(1, 1)).axisOrientation(0.1f), 2);
    EXPECT_EQ(point.axisOrientation(0.1f), 2);
    // The sign follows a*x + b*y + c, here 10*y, so a point at larger y gives 1. The line counts
    // as endless, hence 0 for (20, 0) beyond the end. NaN gives 0 as well, so 0 alone does not
    // prove that a point is on the line.
    EXPECT_EQ(horizontal.sideOf(PointF(5, 1)), 1);
    EXPECT_EQ(horizontal.sideOf(PointF(5, -1)), -1);
    EXPECT_EQ(horizontal.sideOf(PointF(20, 0)), 0);
    EXPECT_EQ(horizontal.sideOf(PointF(NaN, 0)), 0);
}

TEST(Line, DistanceProjectionAndConstructions)
{
    const Line horizontal(PointF(0, 0), PointF(10, 0));
    EXPECT_EQ(horizontal.squaredDistanceTo(PointF(3, 4)), 16.0f);
    EXPECT_NEAR(Line(PointF(0, 0), PointF(2, 2)).squaredDistanceTo(PointF(0, 2)), 2.0f, 1e-6f);
    // On a degenerate line the distance is NaN, while projectPoint below returns (0, 0), which
    // looks like an ordinary point. Callers need isValid to tell the cases apart.
    EXPECT_TRUE(std::isnan(Line(PointF(1, 1), PointF(1, 1)).squaredDistanceTo(PointF(0, 2))));

    const PointF foot = Line(PointF(0, 0), PointF(4, 4)).projectPoint(PointF(0, 4));
    EXPECT_EQ(foot.x, 2.0f);
    EXPECT_EQ(foot.y, 2.0f);
    const PointF none = Line(PointF(1, 1), PointF(1, 1)).projectPoint(PointF(5, 5));
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);

    EXPECT_FALSE(horizontal.perpendicularThrough(PointF::infinitePoint()).isValid());
    EXPECT_FALSE(horizontal.parallelThrough(PointF::infinitePoint()).isValid());
    // The new line starts at the given point and keeps the original length of 10, turned from x
    // towards y. parallelThrough likewise keeps both length and direction.
    const Line up = horizontal.perpendicularThrough(PointF(3, 3));
    EXPECT_TRUE(up == Line(PointF(3, 3), PointF(3, 13)));
    EXPECT_TRUE(horizontal.parallelThrough(PointF(1, 2)) == Line(PointF(1, 2), PointF(11, 2)));
    EXPECT_NEAR(Line(PointF(0, 0), PointF(0, -2)).directionAngle(), 1.5 * Pi, 1e-6);
}

TEST(Line, Intersection)
{
    const PointF x = Line::intersection(Line(PointF(0, 0), PointF(4, 4)), Line(PointF(0, 4), PointF(4, 0)));
    EXPECT_EQ(x.x, 2.0f);
    EXPECT_EQ(x.y, 2.0f);
    // Exactly parallel: no point.
    const PointF parallel = Line::intersection(Line(PointF(0, 0), PointF(1, 1)), Line(PointF(0, 1), PointF(2, 3)));
    // The infinite point is the "no intersection" marker, so callers must compare with it before
    // using the coordinates.
    EXPECT_TRUE(PointF::compare(parallel, PointF::infinitePoint()));
    // Parallel only up to rounding: a finite but huge point.
    const PointF far = Line::intersection(Line(PointF(0, 0), PointF(1000, 1)), Line(PointF(0, 1), PointF(1000, 2.0001f)));
    EXPECT_FALSE(PointF::compare(far, PointF::infinitePoint()));
    EXPECT_TRUE(std::isfinite(far.x));
    EXPECT_GT(std::fabs(far.x), 1e6f);
}

TEST(Line, SegmentMembershipSlack)
{
    // The coordinate slack is an absolute 0.001 beyond the ends of an axis-parallel segment.
    const Line horizontal(PointF(0, 0), PointF(10, 0));
    struct Row {
        const char* name;
        PointF p;
        // A point has to pass both the line equation and the coordinate range. Here the equation
        // value is 10*y: 0.009 at y = 0.0009 is within 0.01, but 0.2 at y = 0.02 is not.
        bool inside;
    } const rows[] = {
        {"middle", PointF(5, 0), true},
        {"end", PointF(10, 0), true},
        {"0.0009 past the end", PointF(10.0009f, 0), true},
        {"0.0011 past the end", PointF(10.0011f, 0), false},
        {"0.0009 before the start", PointF(-0.0009f, 0), true},
        {"within the equation slack above", PointF(5, 0.0009f), true},  // slack = 0.001 * 10
        {"beyond the equation slack", PointF(5, 0.02f), false},
        {"NaN", PointF(NaN, 0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(horizontal.containsPoint(row.p), row.inside);
    }
    EXPECT_TRUE(Line(PointF(0, 0), PointF(4, 4)).containsPoint(PointF(2, 2)));
    // (5, 5) satisfies the line equation exactly and is turned down only by the coordinate range.
    EXPECT_FALSE(Line(PointF(0, 0), PointF(4, 4)).containsPoint(PointF(5, 5)));
}

TEST(Line, SegmentCrossing)
{
    struct Row {
        const char* name;
        Line l1, l2;
        // 1 means a proper crossing, -1 none, and 0 a touching or collinear pair. Zero does not
        // promise a shared point: the collinear segments from 0 to 2 and from 3 to 5 also give 0.
        // Touching is tested with the end on either the first or the second segment.
        int expected;
    } const rows[] = {
        {"an X", Line(PointF(0, 0), PointF(4, 4)), Line(PointF(0, 4), PointF(4, 0)), 1},
        {"side by side", Line(PointF(0, 0), PointF(4, 0)), Line(PointF(0, 1), PointF(4, 1)), -1},
        {"touching end", Line(PointF(0, 0), PointF(4, 0)), Line(PointF(2, 0), PointF(2, 3)), 0},
        {"collinear integer segments", Line(PointF(0, 0), PointF(2, 0)), Line(PointF(3, 0), PointF(5, 0)), 0},
        {"second would cross the first's line beyond its end", Line(PointF(0, 0), PointF(1, 0)),
         Line(PointF(3, -1), PointF(3, 1)), -1},
        {"end of the first on the second's line", Line(PointF(2, 0), PointF(2, 3)), Line(PointF(0, 0), PointF(4, 0)), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Line::crossesSegment(row.l1, row.l2), row.expected);
    }
}

}  // namespace
}  // namespace NRR
