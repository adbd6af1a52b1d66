// The overlap score, the outline generators and their inside tests, and the polyline similarity.
#include <cmath>

#include <gtest/gtest.h>

#include "geometry/line.h"
#include "recognition/shape_area.h"
#include "recognition/shape_outlines.h"
#include "recognition/sshape_predicates.h"
#include "recognition/tests/polygon_strokes.h"

namespace NRR {
namespace Recognition {
namespace {

using T = ShapeType;

TEST(ClampScore, WorkedValues)
{
    struct Row {
        float x;
        float expected;
    };
    // x / 1.1 within [0.2, 1]: 0.55 / 1.1 = 0.5, 0.66 / 1.1 = 0.6.
    const Row rows[] = {{0.0f, 0.2f}, {0.15f, 0.2f}, {0.55f, 0.5f}, {0.66f, 0.6f}, {1.1f, 1.0f}, {1.2f, 1.0f}, {2.0f, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_FLOAT_EQ(SShape::clampScore(row.x), row.expected);
    }
}

TEST(OverlapScore, SameOutlineDisjointAndNoStroke)
{
    const PointFVector square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const RecognitionAlgorithms::ShapePartsInfo stroke = testhelpers::idealClosedModel(square);
    EXPECT_GT(overlapScore(T::Square, square, &stroke), 0.97f);
    EXPECT_FLOAT_EQ(overlapScore(T::Square, square, nullptr), 1.0f);
    const PointFVector far{{500, 500}, {600, 500}, {600, 600}, {500, 600}};
    EXPECT_FLOAT_EQ(overlapScore(T::Square, far, &stroke), 0.0f);

    // Half the square: the triangle covers half of the union (samples on the diagonal fall either
    // way), so the score is close to 0.5.
    const PointFVector half{{0, 0}, {100, 0}, {100, 100}};
    EXPECT_NEAR(overlapScore(T::Triangle, half, &stroke), 0.5f, 0.05f);

    // A type without area and a point stroke: no sample is inside either.
    const RecognitionAlgorithms::ShapePartsInfo dot = testhelpers::idealClosedModel({{5, 5}, {5, 5}, {5, 5}});
    EXPECT_FLOAT_EQ(overlapScore(T::Line, {{5, 5}, {5, 5}}, &dot), 0.0f);
}

TEST(OverlapScore, AnalyticShapesAgainstTheirStroke)
{
    // A circle given by its box corners against a 64-gon stroke of the same circle.
    PointFVector polygon;
    for (int k = 0; k < 64; ++k) {
        const double t = 2 * M_PI * k / 64;
        polygon.emplace_back(static_cast<float>(50 + 50 * std::cos(t)), static_cast<float>(50 + 50 * std::sin(t)));
    }
    const RecognitionAlgorithms::ShapePartsInfo stroke = testhelpers::idealClosedModel(polygon);
    EXPECT_GT(overlapScore(T::Circle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, &stroke), 0.95f);
}

TEST(OutlineGenerators, StarsSolidsAndTooFewPoints)
{
    RectF bounds(0, 0, 1, 1);
    // A regular pentagon: the star's inner vertexes are the chord crossings, at radius
    // cos 72 / cos 36 = 0.381966 of the outer one.
    PointFVector pentagon;
    for (int k = 0; k < 5; ++k) {
        const double t = 2 * M_PI * k / 5;
        pentagon.emplace_back(static_cast<float>(100 * std::cos(t)), static_cast<float>(100 * std::sin(t)));
    }
    const PointFVector star = buildOutline(pentagon, T::Pentagram, bounds);
    ASSERT_EQ(star.size(), 10u);
    for (std::size_t k = 1; k < star.size(); k += 2) {
        EXPECT_NEAR(star[k].length(), 38.1966f, 1e-3f) << k;
        EXPECT_NEAR(star[k - 1].length(), 100.0f, 1e-3f) << k;
    }
    EXPECT_TRUE(buildOutline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, T::Hexagram, bounds).empty());

    // Cube: p0..p4 of a drawing; reversed when p0, p1, p2 turn clockwise.
    const PointFVector cube{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {13, -3}};
    const PointFVector outline = buildOutline(cube, T::Cube, bounds);
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_EQ(outline[0].x, 0.0f);
    EXPECT_EQ(outline[1].x, 3.0f);  // p4 + p0 - p1
    PointFVector mirrored = cube;
    for (PointF& p : mirrored) {
        p.y = -p.y;
    }
    const PointFVector reversed = buildOutline(mirrored, T::Cube, bounds);
    ASSERT_EQ(reversed.size(), 6u);
    EXPECT_EQ(reversed[5].x, 0.0f);
    EXPECT_EQ(reversed[4].x, 3.0f);

    EXPECT_EQ(buildOutline({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, T::Tetrahedron, bounds).size(), 4u);
    EXPECT_TRUE(buildOutline({{0, 0}, {1, 0}, {0, 1}}, T::Tetrahedron, bounds).empty());
    EXPECT_TRUE(buildOutline({{0, 0}, {1, 0}, {0, 1}}, T::Circle, bounds).empty());

    // Generated outlines come from the type's geometry; whatever it makes of too few points, the
    // bounds follow the outline (all zero for none).
    for (T type : {T::Moon, T::Heart, T::Pie, T::Chord, T::FlowchartTerminator, T::FlowchartStoredData,
                   T::FlowchartDelay, T::OvalCallout, T::Wave, T::Wave_Fusion, T::FlowchartDocument,
                   T::FlowchartDocument_Fusion}) {
        for (std::size_t n = 0; n < 4; ++n) {
            SCOPED_TRACE(shapeTypeName(type) + " " + std::to_string(n));
            RectF generated(1, 1, 2, 2);
            const PointFVector points(cube.begin(), cube.begin() + n);
            const PointFVector made = buildOutline(points, type, generated);
            EXPECT_TRUE(RectF::compare(generated, RectF::boundingRect(made)));
        }
    }
}

TEST(InsideTests, ShortPointListsCountNothing)
{
    // Recognised points come from outside the area model; a list too short for its shape must count
    // nothing instead of reading past its end.
    const PointFVector queries{{0, 0}, {1, 1}};
    const PointFVector three{{0, 0}, {10, 0}, {5, 5}};
    struct Row {
        const char* name;
        unsigned (*count)(const PointFVector&, const PointFVector&);
        std::size_t needed;
    };
    const Row rows[] = {
        {"box ellipse", countInBoxEllipse, 4}, {"moon", countInMoon, 4},     {"donut", countInDonut, 8},
        {"pie", countInPie, 6},               {"cone", countInCone, 7},      {"cylinder", countInCylinder, 5},
        {"delay", countInDelay, 5},           {"no symbol", countInNoSymbol, 9}, {"oval callout", countInOvalCallout, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (std::size_t n = 0; n < row.needed; ++n) {
            const PointFVector points(three.begin(), three.begin() + std::min<std::size_t>(n, 3));
            PointFVector padded = points;
            while (padded.size() < n) {
                padded.push_back(PointF(static_cast<float>(padded.size()), 7.0f));
            }
            EXPECT_EQ(row.count(padded, queries), 0u) << n;
        }
    }
    EXPECT_EQ(countInRoundedShape({{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 1}}, queries, false), 0u);
    EXPECT_EQ(countInHeart({{0, 0}, {1, 1}}, queries), 0u);
    EXPECT_EQ(countInChord({{0, 0}, {1, 1}}, queries), 0u);
    // Through ShapeArea too.
    const PointFVector two{{0, 0}, {10, 10}};
    EXPECT_FALSE(ShapeArea(T::Donut, two, RectF(0, 0, 10, 10)).contains(PointF(5, 5)));
    EXPECT_FALSE(ShapeArea(T::FlowchartPredefinedProcess, two, RectF(0, 0, 10, 10)).contains(PointF(5, 5)));
}

TEST(InsideTests, HeartMoonAndBoxEllipse)
{
    // Heart in the box (0, 0)-(32, 29): the centre is in, the lower corners are not.
    const PointFVector heart{{0, 0}, {32, 0}, {32, 29}, {0, 29}};
    EXPECT_EQ(countInHeart(heart, {{16, 14.5f}}), 1u);
    EXPECT_EQ(countInHeart(heart, {{0.5f, 28.5f}, {31.5f, 28.5f}}), 0u);

    // Moon: p0 and p2 are the horns; A through p3 (farther from p0), B through p1.
    const PointFVector moon{{0, -10}, {5, 0}, {0, 10}, {10, 0}};
    EXPECT_EQ(countInMoon(moon, {{7, 0}}), 1u);  // inside A only
    EXPECT_EQ(countInMoon(moon, {{2, 0}}), 0u);  // inside both

    // A box ellipse turned by 30 degrees: its centre and the ends of its long axis (just inside).
    PointFVector box{{-20, -10}, {-20, 10}, {20, 10}, {20, -10}};
    for (PointF& p : box) {
        p = PointF::rotate(p, PointF(0, 0), 0.5235988);
    }
    const PointF end = PointF::rotate(PointF(19.5f, 0), PointF(0, 0), 0.5235988);
    const PointF outside = PointF::rotate(PointF(0, 10.5f), PointF(0, 0), 0.5235988);
    EXPECT_EQ(countInBoxEllipse(box, {PointF(0, 0), end}), 2u);
    EXPECT_EQ(countInBoxEllipse(box, {outside}), 0u);
}

TEST(PolylineSimilarity, SelfFarDegenerate)
{
    const PointFVector a{{0, 0}, {10, 0}, {20, 5}};
    EXPECT_FLOAT_EQ(polylineSimilarity(a, a), 1.0f);
    EXPECT_FLOAT_EQ(polylineSimilarity(a, {{1000, 1000}, {1010, 1000}}), 0.0f);
    EXPECT_FLOAT_EQ(polylineSimilarity(a, {{5, 5}}), 0.0f);
    // No length to measure against: 0, not NaN (the ratio would divide by zero).
    const float same = polylineSimilarity({{3, 3}, {3, 3}}, {{3, 3}, {3, 3}});
    EXPECT_FLOAT_EQ(same, 0.0f);
    EXPECT_FLOAT_EQ(polylineSimilarity(a, {{3, 3}, {3, 3}}), 0.0f);
}

TEST(SquaredDistanceToSegment, InsideBeyondAndDegenerate)
{
    const Line segment(PointF(0, 0), PointF(10, 0));
    EXPECT_FLOAT_EQ(segment.squaredDistanceToSegment(PointF(5, 3)), 9.0f);
    EXPECT_FLOAT_EQ(segment.squaredDistanceToSegment(PointF(13, 4)), 25.0f);  // beyond p2: to p2
    EXPECT_FLOAT_EQ(segment.squaredDistanceToSegment(PointF(-3, -4)), 25.0f);
    EXPECT_FLOAT_EQ(Line(PointF(1, 1), PointF(1, 1)).squaredDistanceToSegment(PointF(4, 5)), 25.0f);
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
