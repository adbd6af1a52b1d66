// The seven fusion analyzers on groups built here: the cases each one must fuse or refuse, and the
// figures they build, checked against geometry worked out by hand in each test.
#include <cmath>

#include <gtest/gtest.h>

#include "band_fusion_analyzers.h"
#include "callout_fusion_analyzers.h"
#include "cylinder_fusion_analyzer.h"
#include "ring_fusion_analyzers.h"
#include "shape/geometry/conic.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {
namespace {

using T = ShapeType;

// The four corners of the axis-parallel box of an ellipse or circle, clockwise from the top left
// (y grows downwards), so that side 01 is the width.
ShapeInfo oval(T type, PointF c, float a, float b)
{
    // a and b are half extents, so oval(T::Ellipse, PointF(100, 100), 50, 15) has a box 100 wide
    // and 30 high, running from (50, 85) to (150, 115).
    return ShapeInfo(type, PointFVector{c + PointF(-a, -b), c + PointF(a, -b), c + PointF(a, b), c + PointF(-a, b)});
}

ShapeInfo line(PointF from, PointF to) { return ShapeInfo(T::Line, PointFVector{from, to}); }

ShapeInfo shape(T type, const PointFVector& points) { return ShapeInfo(type, points); }

void expectNear(const PointF& actual, const PointF& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// The size check is fatal, but a fatal check leaves just this helper and the calling test carries
// on. A caller that goes on to index the same points needs its own ASSERT.
void expectPoints(const PointFVector& actual, const PointFVector& expected, float tolerance, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        // Adds the index to a failure message, which would otherwise name just the whole outline.
        SCOPED_TRACE(k);
        expectNear(actual[k], expected[k], tolerance, what);
    }
}

// The whole analyze (key test, then geometry) of a fresh analyzer.
template <class Analyzer>
ShapeInfoVector fuse(const ShapeInfoVector& group, float ppi = 0.0f)
{
    // A new instance for each call, since an analyzer can carry state from one group to the next,
    // as the kept outline in the donut test shows. The density is set before analyze so that it
    // applies to this group; the default 0 stands for no known density.
    Analyzer analyzer;
    analyzer.setPPI(ppi);
    return analyzer.analyze(group);
}

// Runs a table of groups first and then checks the exact outline of two that fuse. Most of what a
// refused row shows depends on its numbers staying just past one limit, so check the other limits
// too when moving a point.
TEST(CylinderFusion, CapsAndSides)
{
    // Caps of width 100 about x = 100 at y = 100 and y = 300, sides from their major-axis ends.
    const ShapeInfo top = oval(T::Ellipse, PointF(100, 100), 50, 15);
    const ShapeInfo bottom = oval(T::Ellipse, PointF(100, 300), 50, 15);
    const ShapeInfo left = line(PointF(50, 100), PointF(50, 300));
    const ShapeInfo right = line(PointF(150, 100), PointF(150, 300));
    struct Row {
        const char* name;
        ShapeInfoVector group;
        // true expects exactly one fused shape, false an empty result.
        bool fused;
    };
    // Some figures behind the rows: side ends at x = 80 and 120 lie 20 from a centre at 100 with
    // radius 50, which is 0.4 radii and below the 0.52 needed. Sides at 72 and 128 are 56 apart,
    // below 0.6 of the width 100. In the two rows with unequal caps the sides still end on the
    // caps, as 93 = 100 - 7 and 95 = 100 - 5. A shift of 168 over a height of 200 gives the slant,
    // atan(0.84) = 40 degrees.
    const Row rows[] = {
        {"two ellipses, two lines", {top, left, bottom, right}, true},
        {"sides drawn in opposite directions", {top, line(PointF(50, 300), PointF(50, 100)), bottom, right}, true},
        {"a flat side arc (bulge 0.1 of its chord)",
         {top, shape(T::Arc, {PointF(50, 100), PointF(40, 200), PointF(50, 300), PointF(550, 200)}), bottom, right}, true},
        {"a side arc bulging 0.25 of its chord",
         {top, shape(T::Arc, {PointF(50, 100), PointF(0, 200), PointF(50, 300), PointF(200, 200)}), bottom, right}, false},
        {"two side arcs: no accepted combination",
         {top, shape(T::Arc, {PointF(50, 100), PointF(45, 200), PointF(50, 300)}), bottom,
          shape(T::Arc, {PointF(150, 100), PointF(155, 200), PointF(150, 300)})}, false},
        // A circle above an ellipse: the ellipse's long side decides the perpendicularity, and side
        // ends 0.52 to 1.52 radii from the circle's centre sit at it.
        {"circle first, ellipse second",
         {oval(T::Circle, PointF(100, 100), 50, 50), left, oval(T::Ellipse, PointF(100, 300), 50, 26), right}, true},
        {"circle first, side ends 0.4 radii from its centre",
         {oval(T::Circle, PointF(100, 100), 50, 50), line(PointF(80, 100), PointF(50, 300)),
          oval(T::Ellipse, PointF(100, 300), 50, 26), line(PointF(120, 100), PointF(150, 300))}, false},
        // Round caps (short side 80) so the side ends still sit at them: only the spread fails.
        {"sides 56 apart under caps 100 wide (limit 60)",
         {oval(T::Ellipse, PointF(100, 100), 50, 40), line(PointF(72, 100), PointF(72, 300)),
          oval(T::Ellipse, PointF(100, 300), 50, 40), line(PointF(128, 100), PointF(128, 300))}, false},
        {"caps 25 and 14 wide",
         {oval(T::Ellipse, PointF(100, 100), 12.5f, 5), line(PointF(87.5f, 100), PointF(93, 300)),
          oval(T::Ellipse, PointF(100, 300), 7, 3), line(PointF(112.5f, 100), PointF(107, 300))}, true},
        {"caps 25 and 10 wide",
         {oval(T::Ellipse, PointF(100, 100), 12.5f, 5), line(PointF(87.5f, 100), PointF(95, 300)),
          oval(T::Ellipse, PointF(100, 300), 5, 2.2f), line(PointF(112.5f, 100), PointF(105, 300))}, false},
        {"sides slanted 40 degrees off the axis",
         {top, line(PointF(50, 100), PointF(218, 300)), bottom, line(PointF(150, 100), PointF(318, 300))}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShapeInfoVector fused = fuse<CylinderAnalizer>(row.group);
        // Fatal on purpose: a wrong count ends the test here, before element 0 of an empty result
        // is read below or after the loop.
        ASSERT_EQ(fused.size(), row.fused ? 1u : 0u);
        if (row.fused) {
            EXPECT_EQ(fused[0].getShapeType(), T::Cylinder_Fusion);
            EXPECT_EQ(fused[0].getRecognizedPoints().size(), 5u);
        }
    }

    // The corners lie on the side lines at the heights of the cap centres; the fifth point is the
    // top cap's minor-axis end away from the bottom cap.
    const PointFVector p = fuse<CylinderAnalizer>({top, left, bottom, right})[0].getRecognizedPoints();
    // The outline starts at the bottom of the right side, goes up it, crosses to the left side and
    // comes down. The order matters as much as the positions, because the points are told apart by
    // index alone.
    expectNear(p[0], PointF(150, 300), 1e-3f, "R0");
    expectNear(p[1], PointF(150, 100), 1e-3f, "R1");
    expectNear(p[2], PointF(50, 100), 1e-3f, "R2");
    expectNear(p[3], PointF(50, 300), 1e-3f, "R3");
    // 85 is the centre height 100 less the half height 15; the other end of the minor axis, at
    // 115, faces the bottom cap at 300.
    expectNear(p[4], PointF(100, 85), 1e-3f, "minor-axis end");
    EXPECT_EQ(fuse<CylinderAnalizer>({top, left, bottom, right})[0].getRelevance(), 1.0f);

    // A circle cap takes its attachment points across the mean side direction.
    const PointFVector q = fuse<CylinderAnalizer>(
        {oval(T::Circle, PointF(100, 100), 50, 50), left, oval(T::Ellipse, PointF(100, 300), 50, 26), right})[0]
                               .getRecognizedPoints();
    // R1 and R2 trade sides compared with the ellipse caps above: x is 50 and then 150 here, but
    // 150 and then 50 there.
    expectNear(q[1], PointF(50, 100), 1e-3f, "R1 under a circle");
    expectNear(q[2], PointF(150, 100), 1e-3f, "R2 under a circle");
    expectNear(q[4], PointF(100, 50), 1e-3f, "the circle's top");
}

// A chord of the circle about c with radius r from the start angle over the sweep (degrees): start,
// apex, end and centre.
ShapeInfo chord(PointF c, float r, double start, double sweep)
{
    // With y growing downwards, rising angles run clockwise on the screen and 270 degrees is the
    // top of the circle.
    const auto at = [&](double degrees) {
        const double a = degrees * M_PI / 180.0;
        return c + PointF(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
    };
    // The apex sits at half the sweep. For a start of 135 and a sweep of 270 the three angles are
    // 135, 270 and 405, so the arc passes over the top and leaves a gap of 90 degrees at the
    // bottom.
    return shape(T::Chord, {at(start), at(start + sweep / 2), at(start + sweep), c});
}

TEST(DonutFusion, NestedRings)
{
    // Its box runs from 50 to 150 on both axes, which the inner shapes below are measured against.
    const ShapeInfo outer = oval(T::Circle, PointF(100, 100), 50, 50);
    struct Row {
        const char* name;
        ShapeInfoVector group;
        bool fused;
    };
    // The limit of 30 between centres is 0.15 of w + h = 200. With radius 10 the circles at 135
    // and 129 end at 145 and 139, well inside the outer box, so the distance alone separates those
    // two rows. The touching circle ends at 125 + 25 = 150, exactly on the edge, and still counts
    // as inside. The ellipse box is 50 by 20 with a diagonal of 53.9: more than twice a first side
    // of 20, less than twice a first side of 50, so the order of the corners decides the outcome.
    const Row rows[] = {
        {"nested circles, centres 3 apart", {outer, oval(T::Circle, PointF(103, 100), 25, 25)}, true},
        {"inner drawn first", {oval(T::Circle, PointF(103, 100), 25, 25), outer}, true},
        {"inner sticking out of the outer box", {outer, oval(T::Circle, PointF(135, 100), 20, 20)}, false},
        {"inner touching the outer box from inside", {outer, oval(T::Circle, PointF(125, 100), 25, 25)}, true},
        // The outer box's w + h is 200: centres may lie 30 apart.
        {"centres 35 apart", {outer, oval(T::Circle, PointF(135, 100), 10, 10)}, false},
        {"centres 29 apart", {outer, oval(T::Circle, PointF(129, 100), 10, 10)}, true},
        {"a chord of 270 degrees around a circle", {chord(PointF(100, 100), 50, 135, 270), oval(T::Circle, PointF(100, 100), 20, 20)}, true},
        {"a chord of 240 degrees", {chord(PointF(100, 100), 50, 150, 240), oval(T::Circle, PointF(100, 100), 20, 20)}, false},
        {"an ellipse whose diagonal is over twice its first side",
         {outer, shape(T::Ellipse, {PointF(75, 90), PointF(75, 110), PointF(125, 110), PointF(125, 90)})}, false},
        {"the same ellipse with its long side first", {outer, oval(T::Ellipse, PointF(100, 100), 25, 10)}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fuse<DonutAnalyzer>(row.group).size(), row.fused ? 1u : 0u);
    }

    // Squares of half-size (w + h) / 4 of each box about the midpoint of the box centres.
    DonutAnalyzer donut;
    // The outer half-size is (100 + 100) / 4 = 50 and the inner one (60 + 40) / 4 = 25; the
    // centres at x = 100 and 104 give the common centre 102. The analyzer is a named object here
    // because its state is used again at the end of the test.
    const ShapeInfoVector fused = donut.analyze({outer, oval(T::Ellipse, PointF(104, 100), 30, 20)});
    ASSERT_EQ(fused.size(), 1u);
    EXPECT_EQ(fused[0].getShapeType(), T::Donut);
    const PointFVector p = fused[0].getRecognizedPoints();
    // The loop below reads up to index 7, so the count must hold before it starts.
    ASSERT_EQ(p.size(), 8u);
    const PointF c(102, 100);
    const PointF corners[] = {PointF(-1, -1), PointF(1, -1), PointF(1, 1), PointF(-1, 1)};
    // The outer square fills indices 0 to 3 and the inner one 4 to 7, both clockwise from the top
    // left, which lets one corner table serve both.
    for (int k = 0; k < 4; ++k) {
        expectNear(p[k], c + corners[k] * 50.0f, 1e-3f, "outer square");
        expectNear(p[k + 4], c + corners[k] * 25.0f, 1e-3f, "inner square");
    }
    // A refused group leaves the kept outline for the next createShapeInfo.
    EXPECT_FALSE(donut.match({outer, oval(T::Circle, PointF(135, 100), 20, 20)}));
    // The empty group has no points to offer, so the outline must come from the last accepted
    // match. A tolerance of 0 asks for exactly the same values.
    expectPoints(donut.createShapeInfo({}).getRecognizedPoints(), p, 0.0f, "kept outline");
}

// Mean of three consecutive points; p must hold at least first + 3 of them. A six-point star is
// read as two triangles, with first = 0 and first = 3.
PointF centroidOf(const PointFVector& p, std::size_t first)
{
    return (p[first] + p[first + 1] + p[first + 2]) / 3.0f;
}

TEST(HexagramFusion, CrossingTriangles)
{
    const PointFVector up{PointF(100, 40), PointF(160, 140), PointF(40, 140)};
    const PointF g = centroidOf(up, 0);
    // The centroid g is (100, 106.67), so the tip (100, 40) maps to (100, 173.33) and the base at
    // y = 140 to y = 73.33. The copy has the same centroid and size as the original.
    PointFVector down;
    for (const PointF& v : up) {
        down.push_back(g * 2.0f - v);  // turned by 180 degrees about the centroid
    }
    struct Row {
        const char* name;
        ShapeInfoVector group;
        bool fused;
    };
    // The shifted copy spans x from 130 to 250 against 40 to 160 for the first triangle, which
    // leaves an overlap of just 30 out of 120.
    const Row rows[] = {
        {"a triangle and its copy turned by 180 degrees", {shape(T::Triangle, up), shape(T::Triangle_Isosceles, down)}, true},
        {"two identical triangles", {shape(T::Triangle, up), shape(T::Triangle, up)}, false},
        {"the second shifted off the first", {shape(T::Triangle, up), shape(T::Triangle, [&] {
             PointFVector moved = down;
             for (PointF& v : moved) {
                 v = v + PointF(90, 0);
             }
             return moved;
         }())}, false},
        {"a triangle and a rectangle: no accepted combination",
         {shape(T::Triangle, up), shape(T::Rect, {PointF(40, 60), PointF(160, 60), PointF(160, 120), PointF(40, 120)})}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fuse<HexagramAnalyzer>(row.group).size(), row.fused ? 1u : 0u);
    }
    HexagramAnalyzer star;
    EXPECT_EQ(star.getAcceptedCombinations().size(), 15u);
    EXPECT_EQ(star.getAcceptedCombinations().count(getCombinationKey(ShapeTypeVector{T::Triangle_RightAngled, T::Triangle})), 1u);

    // A regular star even from uneven triangles: sides a third of the longer outline, aligned onto it.
    PointFVector bigger = down;
    for (PointF& v : bigger) {
        // Scaling about g leaves the centroid in place and makes this outline 1.2 times as long as
        // the small one, so the expected side length tells which of the two was used.
        v = g + (v - g) * 1.2f;
    }
    const ShapeInfo small = shape(T::Triangle, up);
    const ShapeInfo large = shape(T::Triangle, bigger);
    const ShapeInfoVector fused = star.analyze({small, large});
    ASSERT_EQ(fused.size(), 1u);
    EXPECT_EQ(fused[0].getShapeType(), T::Hexagram);
    const PointFVector p = fused[0].getRecognizedPoints();
    ASSERT_EQ(p.size(), 6u);
    const float side = large.getLength() / 3.0f;
    for (std::size_t t = 0; t < 6; t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            // The modulo closes each triangle: for k = 2 the last vertex is paired with the first,
            // p[t + 2] with p[t]. Three equal sides prove the triangle equilateral.
            EXPECT_NEAR(PointF::distance(p[t + k], p[t + (k + 1) % 3]), side, 1e-2f) << t << " " << k;
        }
    }
    expectNear(centroidOf(p, 0), centroidOf(bigger, 0), 1e-2f, "aligned onto the larger triangle");
    expectNear(centroidOf(p, 3), centroidOf(p, 0), 1e-2f, "both triangles share the centre");
    // This fixes the numbering as well as the shape. Turning by 60 or by 180 degrees gives the
    // same triangle, but with a different vertex at index 3.
    expectNear(p[3], PointF::rotate(p[0], centroidOf(p, 0), M_PI / 3.0), 1e-2f, "second triangle turned by 60");
}

TEST(CalloutFusion, OrientedBox)
{
    // No input still gives four points, all at the origin, rather than an empty vector.
    expectPoints(orientedBox({}, 0.3), PointFVector(4, PointF(0, 0)), 0.0f, "no points");
    // The fifth point lies inside the others and must not change the box.
    const PointFVector square{PointF(10, 20), PointF(30, 20), PointF(30, 30), PointF(10, 30), PointF(20, 25)};
    const PointFVector level{PointF(10, 20), PointF(30, 20), PointF(30, 30), PointF(10, 30)};
    expectPoints(orientedBox(square, 0.0), level, 0.0f, "level box");
    // A box drawn at 30 degrees comes back as its own corners.
    PointFVector turned = level;
    // The points are turned by the same angle that orientedBox is given, so its corners should
    // come back in the order they were drawn, up to float rounding.
    rotatePoints(turned, PointF(0, 0), M_PI / 6.0);
    const PointFVector box = orientedBox(turned, M_PI / 6.0);
    for (int k = 0; k < 4; ++k) {
        expectNear(box[k], turned[k], 1e-3f, "turned box corner");
    }
}

TEST(CalloutFusion, RectangularBodies)
{
    const ShapeInfo rect = shape(T::Rect, {PointF(100, 100), PointF(200, 100), PointF(200, 180), PointF(100, 180)});
    // An angle mark below the bottom edge, tip pointing away: base 25 wide, 55.5 high.
    const PointFVector pointer{PointF(140, 175), PointF(160, 230), PointF(165, 175)};
    struct Row {
        const char* name;
        ShapeInfoVector group;
        float ppi;
        bool fused;
    };
    // Ratios are to that crossed edge of 100: a base from 110 to 190 is 0.8 of it, and a tip at
    // 385 over a base at 175 is 2.1 times it. The triangle rows hold the same three points in
    // another order, so the tip cannot be found from its index.
    const Row rows[] = {
        {"rectangle and angle", {rect, shape(T::Angle, pointer)}, 160.0f, true},
        {"pointer drawn first", {shape(T::Tick, pointer), rect}, 160.0f, true},
        {"triangle with its tip as the first vertex", {rect, shape(T::Triangle, {pointer[1], pointer[2], pointer[0]})}, 160.0f, true},
        {"triangle with its tip as the last vertex", {rect, shape(T::Triangle_RightAngled, {pointer[2], pointer[0], pointer[1]})}, 160.0f, true},
        {"tip inside the rectangle", {rect, shape(T::Angle, {PointF(140, 175), PointF(150, 150), PointF(165, 175)})}, 160.0f, false},
        {"base 0.8 of the crossed edge", {rect, shape(T::Angle, {PointF(110, 175), PointF(160, 230), PointF(190, 175)})}, 160.0f, false},
        {"height twice the crossed edge", {rect, shape(T::Angle, {PointF(140, 175), PointF(150, 385), PointF(165, 175)})}, 160.0f, false},
        {"base outside the enlarged body", {rect, shape(T::Angle, {PointF(140, 215), PointF(160, 260), PointF(165, 215)})}, 160.0f, false},
        // 17 px high: under 0.118 inch at 160 ppi (18.9 px); no limit without a density.
        {"short pointer at 160 ppi", {rect, shape(T::Angle, {PointF(145, 178), PointF(150, 195), PointF(155, 178)})}, 160.0f, false},
        {"short pointer at 0 ppi", {rect, shape(T::Angle, {PointF(145, 178), PointF(150, 195), PointF(155, 178)})}, 0.0f, true},
        {"an oval body is not rectangular", {oval(T::Ellipse, PointF(150, 140), 50, 40), shape(T::Angle, pointer)}, 160.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShapeInfoVector fused = fuse<ComplexRectCalloutAnalyzer>(row.group, row.ppi);
        ASSERT_EQ(fused.size(), row.fused ? 1u : 0u);
        if (row.fused) {
            EXPECT_EQ(fused[0].getShapeType(), T::RectCallout_Fusion);
            // The drawn tip must be kept unchanged at index 5. The expected tip is chosen by
            // density, which works because the single fused row at 0 ppi is the short pointer;
            // another fused row at 0 ppi would need its own expected tip.
            expectNear(fused[0].getRecognizedPoints()[5], row.ppi == 0.0f ? PointF(150, 195) : pointer[1], 0.0f, "tip");
        }
    }

    // The body turned so that the pointer leaves through edge b3-b0, its base at one and two thirds
    // of that edge from b3.
    const PointFVector p = fuse<ComplexRectCalloutAnalyzer>({rect, shape(T::Angle, pointer)})[0].getRecognizedPoints();
    // b3-b0 is the bottom edge from (200, 180) to (100, 180), and its thirds lie at 200 - 33.33
    // and 200 - 66.67. The drawn base from 140 to 165 is replaced by these. The tolerance of 0.02
    // covers the two decimals written here.
    const PointFVector expected{PointF(100, 180), PointF(100, 100), PointF(200, 100), PointF(200, 180),
                                PointF(166.67f, 180), PointF(160, 230), PointF(133.33f, 180)};
    ASSERT_EQ(p.size(), expected.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
        expectNear(p[k], expected[k], 0.02f, "callout point");
    }

    // Bodies normalised to boxes: a delay at its angle, a diamond at 45 degrees, a right-angled
    // trapezium with its shorter parallel side extended.
    CalloutParts parts;
    // The rounded end reaches x = 200 at (200, 140), and that point sets the right side of the
    // expected box.
    PointFVector delay{PointF(100, 100), PointF(170, 100), PointF(200, 140), PointF(170, 180), PointF(100, 180)};
    ASSERT_TRUE(splitRectCallout({ShapeInfo(T::FlowchartDelay, delay, 0.0f, 1.0f), shape(T::Angle, pointer)}, parts));
    expectPoints(parts.body, {PointF(100, 100), PointF(200, 100), PointF(200, 180), PointF(100, 180)}, 0.0f, "delay box");
    ASSERT_TRUE(splitRectCallout(
        {shape(T::RightAngled_Trapezium, {PointF(100, 100), PointF(100, 180), PointF(160, 180), PointF(140, 100)}),
         shape(T::Angle, pointer)},
        parts));
    // The parallel sides are the top, from 100 to 140, and the bottom, from 100 to 160. Moving the
    // last vertex from 140 to 160 makes the body a rectangle.
    expectNear(parts.body[3], PointF(160, 100), 1e-3f, "extended side");
    EXPECT_FALSE(splitRectCallout({rect}, parts));
    // Two points cannot supply a tip and two base ends, so the split is refused.
    EXPECT_FALSE(splitRectCallout({rect, shape(T::Angle, {PointF(0, 0), PointF(1, 1)})}, parts));
}

TEST(CalloutFusion, OvalBodies)
{
    const ShapeInfo body = oval(T::Ellipse, PointF(150, 130), 50, 30);
    const PointFVector pointer{PointF(140, 158), PointF(160, 210), PointF(160, 158)};
    struct Row {
        const char* name;
        ShapeInfoVector group;
        bool fused;
    };
    // Measured from the centre (150, 130) with semi-axes 50 and 30: base ends at y = 190 are 60
    // below it, 2 semi-axes and beyond 1.5. A base from 100 to 190 is 90 wide, over 1.5 * 50 = 75.
    const Row rows[] = {
        {"ellipse and angle", {body, shape(T::Angle, pointer)}, true},
        {"circle and arc", {oval(T::Circle, PointF(150, 130), 30, 30), shape(T::Arc, {PointF(140, 158), PointF(160, 195), PointF(160, 158)})}, true},
        {"tip inside the ellipse", {body, shape(T::Angle, {PointF(140, 158), PointF(150, 140), PointF(160, 158)})}, false},
        {"base ends outside the ellipse enlarged 1.5 times",
         {body, shape(T::Angle, {PointF(140, 190), PointF(160, 240), PointF(160, 190)})}, false},
        {"base wider than 1.5 major semi-axes", {body, shape(T::Angle, {PointF(100, 150), PointF(150, 240), PointF(190, 150)})}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShapeInfoVector fused = fuse<ComplexOvalCalloutAnalyzer>(row.group, 160.0f);
        ASSERT_EQ(fused.size(), row.fused ? 1u : 0u);
        if (row.fused) {
            EXPECT_EQ(fused[0].getShapeType(), T::OvalCallout_Fusion);
            // Indices 4 and 5 are the attachment points and the tip comes last, at 6, unlike the
            // rectangular callout, which has its tip between the base points at 5.
            EXPECT_EQ(fused[0].getRecognizedPoints().size(), 7u);
        }
    }

    // The attachment points lie on the ellipse, 11.25 degrees either side of the tip's direction in
    // the frame where the ellipse is a circle; the body here is turned by 30 degrees.
    const double f = M_PI / 6.0;
    const PointF c(150, 130);
    PointFVector turnedBody = body.getRecognizedPoints();
    PointFVector turnedPointer = pointer;
    // Body and pointer turn about the same centre, so their relative position stays that of the
    // fused row above.
    rotatePoints(turnedBody, c, f);
    rotatePoints(turnedPointer, c, f);
    const ShapeInfoVector fused =
        fuse<ComplexOvalCalloutAnalyzer>({shape(T::Ellipse, turnedBody), shape(T::Angle, turnedPointer)});
    ASSERT_EQ(fused.size(), 1u);
    const PointFVector p = fused[0].getRecognizedPoints();
    // Undoes the turn and divides by the semi-axes, which makes the ellipse a unit circle. The
    // tip, 10 right of and 80 below the centre before the turn, becomes (0.2, 2.67), an angle of
    // 85.7 degrees; the attachment points are then due at about 74.5 and 97.0 degrees.
    const auto circleFrameAngle = [&](const PointF& q) {
        const PointF local = PointF::rotate(q, c, -f) - c;
        return std::atan2(local.y / 30.0, local.x / 50.0);
    };
    const double tip = circleFrameAngle(p[6]);
    expectNear(p[6], turnedPointer[1], 1e-4f, "tip");
    for (int k = 0; k < 2; ++k) {
        const PointF local = PointF::rotate(p[4 + k], c, -f) - c;
        EXPECT_NEAR(local.x * local.x / 2500.0f + local.y * local.y / 900.0f, 1.0f, 1e-3f) << k;
        // Plain subtraction works because these angles stay far from 180 degrees, where atan2
        // jumps to -180.
        EXPECT_NEAR(circleFrameAngle(p[4 + k]) - tip, (k == 0 ? -1 : 1) * 11.25 * M_PI / 180.0, 1e-4) << k;
    }
}

ShapeInfo bezier(PointF p0, PointF p1, PointF p2, PointF p3) { return shape(T::Cubic_Bezier_curve, {p0, p1, p2, p3}); }

TEST(BandFusion, WavesAndDocuments)
{
    // Two curves bending upwards, 40 apart and 100 long.
    const ShapeInfo upper = bezier(PointF(0, 0), PointF(30, -20), PointF(70, -20), PointF(100, 0));
    const ShapeInfo lower = bezier(PointF(0, 40), PointF(30, 20), PointF(70, 20), PointF(100, 40));
    const ShapeInfo lowerBackwards = bezier(PointF(100, 40), PointF(70, 20), PointF(30, 20), PointF(0, 40));
    // The inner control points lie below the ends here and above them in the upper curve, so the
    // two bulge apart.
    const ShapeInfo lowerBentDown = bezier(PointF(0, 40), PointF(30, 60), PointF(70, 60), PointF(100, 40));
    const ShapeInfo beside = bezier(PointF(110, 0), PointF(140, -20), PointF(180, -20), PointF(210, 0));
    const ShapeInfo base = line(PointF(0, 40), PointF(100, 40));
    struct Row {
        const char* name;
        ShapeInfoVector group;
        bool wave;
        bool document;
    };
    // Each group goes through both analyzers, so a row also shows that the other one refuses it.
    // With the line offset by 60, the connectors from (0, 0) to (60, 40) and from (100, 0) to
    // (160, 40) rise at 34 degrees instead of 90.
    const Row rows[] = {
        {"two curves bending the same way", {upper, lower}, true, false},
        {"the second drawn backwards", {upper, lowerBackwards}, true, false},
        {"a lens", {upper, lowerBentDown}, false, false},
        {"end to end", {upper, beside}, false, false},
        {"curve and line", {upper, base}, false, true},
        {"line and curve", {base, upper}, false, true},
        {"line backwards", {upper, line(PointF(100, 40), PointF(0, 40))}, false, true},
        {"line offset so no connector is square to the curve", {upper, line(PointF(60, 40), PointF(160, 40))}, false, false},
        {"line far beside the curve", {upper, line(PointF(110, 0), PointF(210, 0))}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fuse<ComplexWaveAnalyzer>(row.group).size(), row.wave ? 1u : 0u);
        EXPECT_EQ(fuse<ComplexFlowchartDocumentAnalyzer>(row.group).size(), row.document ? 1u : 0u);
    }

    const PointFVector wave = fuse<ComplexWaveAnalyzer>({upper, lowerBackwards})[0].getRecognizedPoints();
    // The upper curve runs left to right and the lower one right to left, so the points form one
    // loop with straight joins at x = 100 and x = 0.
    const PointFVector expectedWave{PointF(0, 0),    PointF(30, -20), PointF(70, -20), PointF(100, 0),
                                    PointF(100, 40), PointF(70, 20),  PointF(30, 20),  PointF(0, 40)};
    ASSERT_EQ(wave.size(), expectedWave.size());
    for (std::size_t k = 0; k < wave.size(); ++k) {
        expectNear(wave[k], expectedWave[k], 1e-3f, "wave point");
    }
    const PointFVector lineFirst = fuse<ComplexFlowchartDocumentAnalyzer>({base, upper})[0].getRecognizedPoints();
    const PointFVector curveFirst = fuse<ComplexFlowchartDocumentAnalyzer>({upper, base})[0].getRecognizedPoints();
    // The curve comes first whichever shape was drawn first, and the line follows from below the
    // curve's end back to below its start.
    const PointFVector expectedDocument{PointF(0, 0),    PointF(30, -20), PointF(70, -20),
                                        PointF(100, 0), PointF(100, 40), PointF(0, 40)};
    ASSERT_EQ(lineFirst.size(), expectedDocument.size());
    for (std::size_t k = 0; k < lineFirst.size(); ++k) {
        expectNear(lineFirst[k], expectedDocument[k], 1e-3f, "document point");
        expectNear(curveFirst[k], expectedDocument[k], 1e-3f, "document point, curve first");
    }
}

}  // namespace
}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
