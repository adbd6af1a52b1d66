// The overlap score, the outline generators and their inside tests, and the polyline similarity.
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "shape_area.h"
#include "shape_outlines.h"
#include "shape/analyzers/sshape_predicates.h"
#include "shape/analyzers/tests/polygon_strokes.h"
#include "vertex_analyzer.h"
#include "shape/geometry/line.h"
#include "shape/geometry/shape_points_mapping.h"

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

// Ends the test program with a failure when the guarded calls have not returned within the limit, so
// that a walk that never ends fails the run instead of hanging it. The failure names the last call.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : thread([this, limit] { watch(limit); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_one();
        thread.join();
    }
    void at(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mutex);
        place = call;
    }

private:
    void watch(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!wake.wait_for(lock, limit, [this] { return done; })) {
            std::fprintf(stderr, "Watchdog: %s did not return within %lld s\n", place.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::string place = "nothing yet";
    std::thread thread;
};

// The grid walk exactly as it was before it was bounded: x and y accumulate their steps for as long
// as they stay below the far edge. `limit` stops a walk that would never end; such a walk reports
// limit samples.
std::vector<float> unboundedWalk(float low, float high, std::size_t limit = 100000)
{
    std::vector<float> samples;
    const float step = (high - low) / 50.0f;
    for (float v = low + step / 2.0f; v < high && samples.size() < limit; v += step) {
        samples.push_back(v);
    }
    return samples;
}

// overlapScore with the unbounded walk: the reference the bounded score must match bit for bit.
float unboundedOverlapScore(ShapeType type, const PointFVector& vertexes,
                            const RecognitionAlgorithms::ShapePartsInfo& stroke)
{
    const RectF strokeRect = stroke.getBounds();
    RectF shapeRect = RectF::boundingRect(vertexes);
    const PointFVector outline = buildOutline(vertexes, type, shapeRect);
    const auto proper = [](const RectF& r) { return r.right() > r.left() && r.bottom() > r.top(); };
    RectF grid;
    if (proper(strokeRect)) {
        grid = proper(shapeRect) ? RectF::mergeBounds(strokeRect, shapeRect) : strokeRect;
    } else if (proper(shapeRect)) {
        grid = shapeRect;
    }
    RecognitionAlgorithms::ShapePointsMapping shapeMask;
    std::unique_ptr<ShapeArea> area;
    if (outline.empty()) {
        area.reset(new ShapeArea(type, vertexes, shapeRect));
    } else {
        shapeMask.build(outline, shapeRect);
    }
    const float dx = (grid.right() - grid.left()) / 50.0f;
    const float dy = (grid.bottom() - grid.top()) / 50.0f;
    unsigned both = 0;
    unsigned either = 0;
    for (float x = grid.left() + dx / 2.0f; x < grid.right(); x += dx) {
        for (float y = grid.top() + dy / 2.0f; y < grid.bottom(); y += dy) {
            const PointF p(x, y);
            const bool inStroke = stroke.getPointsMapping().contains(p);
            const bool inShape = area ? area->contains(p) : shapeMask.contains(p);
            both += (inStroke && inShape) ? 1u : 0u;
            either += (inStroke || inShape) ? 1u : 0u;
        }
    }
    return either == 0 ? 0.0f : static_cast<float>(both) / static_cast<float>(either);
}

std::uint32_t bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

PointFVector squareAt(float x, float y, float side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

TEST(OverlapScore, FarFromTheOriginEveryCallReturns)
{
    // Near 1e7 the float spacing is 1, near 1.6e7 it is 2 and near 1e8 it is 8: a 10 to 40 px side
    // gives a grid step below half of it, which the unbounded walk lost to rounding for ever.
    struct Row {
        float origin;
        float side;
    };
    std::vector<Row> rows;
    for (float origin : {1e7f, 1.6e7f, 1e8f}) {
        for (float side : {10.0f, 20.0f, 40.0f}) {
            rows.push_back({origin, side});
        }
    }
    rows.push_back({-1e7f, 20.0f});
    const std::vector<T> types(allShapeTypes().begin(), allShapeTypes().end());
    const RecognitionContext context(160.0f, types, 0);
    Watchdog watchdog(std::chrono::seconds(60));
    for (const Row& row : rows) {
        const std::string name = "square of side " + std::to_string(row.side) + " at " + std::to_string(row.origin);
        SCOPED_TRACE(name);
        const PointFVector square = squareAt(row.origin, row.origin, row.side);
        const RecognitionAlgorithms::ShapePartsInfo stroke = testhelpers::idealClosedModel(square);
        watchdog.at("overlapScore of the " + name);
        const float score = overlapScore(T::Square, square, &stroke);
        EXPECT_GE(score, 0.0f);
        EXPECT_LE(score, 1.0f);
        watchdog.at("VertexAnalyzer::analyze of the " + name);
        const RecognitionItemPtr item = SShape::VertexAnalyzer().analyze(stroke, context);
        if (item) {
            for (const ShapeInfo& shape : item->getShapeInfos()) {
                EXPECT_GE(shape.getRelevance(), 0.0f);
                EXPECT_LE(shape.getRelevance(), 1.0f);
            }
        }
    }
    // Non-finite vertexes end the walk at once.
    const RecognitionAlgorithms::ShapePartsInfo stroke = testhelpers::idealClosedModel(squareAt(0, 0, 100));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const PointFVector& vertexes : {PointFVector{{0, 0}, {nan, 0}, {100, 100}, {0, 100}},
                                         PointFVector{{0, 0}, {inf, 0}, {inf, inf}, {0, 100}},
                                         PointFVector{{-inf, -inf}, {0, 0}, {100, 100}, {0, 100}}}) {
        watchdog.at("overlapScore of non-finite vertexes");
        const float score = overlapScore(T::Square, vertexes, &stroke);
        EXPECT_GE(score, 0.0f);
        EXPECT_LE(score, 1.0f);
    }
}

TEST(GridAxis, SameSamplesAsTheUnboundedWalkWhereverThatEnds)
{
    struct Row {
        const char* name;
        float low;
        float high;
        std::size_t expected;  // samples
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {"ordinary", 0.0f, 100.0f, 50},
        {"empty", 5.0f, 5.0f, 0},
        {"inverted", 5.0f, 4.0f, 0},
        {"NaN low", nan, 1.0f, 0},
        {"NaN high", 0.0f, nan, 0},
        {"infinite low", -inf, 0.0f, 0},  // the first sample is -inf + inf, NaN
        {"infinite high", 0.0f, inf, 0},  // the first sample is inf
        {"width overflows", -FLT_MAX, FLT_MAX, 0},
        // The step is lost at once: the first sample is taken, the walk ends there.
        {"10 px at 1e8", 1e8f, 1e8f + 16.0f, 1},
        {"step rounds to 0", 0.0f, 1e-44f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GridAxis axis(row.low, row.high);
        EXPECT_EQ(axis.size(), row.expected);
        const std::vector<float> reference = unboundedWalk(row.low, row.high, 1000);
        for (std::size_t k = 0; k < std::min(axis.size(), reference.size()); ++k) {
            EXPECT_EQ(bits(axis.begin()[k]), bits(reference[k])) << k;
        }
    }

    // Random ranges, near the origin and far from it on either side, from widths of a fraction of a
    // pixel to half a million: wherever the unbounded walk ends, the bounded one takes exactly its
    // samples; where it would not end, the bounded one stops after the last sample that moved.
    std::mt19937 random(33);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::size_t largest = 0;
    std::size_t endless = 0;
    std::size_t off50 = 0;
    for (int k = 0; k < 200000; ++k) {
        float low;
        float width;
        if (k % 2 == 0) {
            low = (unit(random) * 2.0f - 1.0f) * 5000.0f;
            width = 0.5f + unit(random) * 2999.5f;
        } else {
            // Magnitudes from 5e-4 to 1.1e9, evenly on a log scale.
            low = std::exp(std::log(5e-4f) + unit(random) * (std::log(1.1e9f) - std::log(5e-4f)));
            low = unit(random) < 0.5f ? -low : low;
            width = std::exp(std::log(1e-3f) + unit(random) * (std::log(5.2e5f) - std::log(1e-3f)));
        }
        const float high = low + width;
        const GridAxis axis(low, high);
        const std::vector<float> reference = unboundedWalk(low, high, 1000);
        largest = std::max(largest, axis.size());
        if (reference.size() == 1000) {
            ++endless;
            ASSERT_LT(axis.size(), 1000u);
            continue;
        }
        off50 += reference.size() != 50 ? 1 : 0;
        ASSERT_EQ(axis.size(), reference.size()) << low << " + " << width;
        ASSERT_TRUE(std::equal(reference.begin(), reference.end(), axis.begin(),
                               [](float a, float b) { return bits(a) == bits(b); }))
            << low << " + " << width;
    }
    std::printf("largest walk %zu samples; %zu walks would not end; %zu ending walks not of 50 samples\n",
                largest, endless, off50);
    EXPECT_LT(largest, GridAxis::MaxSamples);
    EXPECT_GT(endless, 0u);  // the table does reach the walks that needed the bound
}

TEST(OverlapScore, SameScoresAsTheUnboundedWalk)
{
    struct Case {
        std::string name;
        T type;
        PointFVector vertexes;
        RecognitionAlgorithms::ShapePartsInfo stroke;
    };
    std::vector<Case> cases;
    const RecognitionAlgorithms::ShapePartsInfo square = testhelpers::idealClosedModel(squareAt(0, 0, 100));
    PointFVector polygon;
    for (int k = 0; k < 64; ++k) {
        const double t = 2 * M_PI * k / 64;
        polygon.emplace_back(static_cast<float>(50 + 50 * std::cos(t)), static_cast<float>(50 + 50 * std::sin(t)));
    }
    cases.push_back({"square on itself", T::Square, squareAt(0, 0, 100), square});
    cases.push_back({"disjoint", T::Square, squareAt(500, 500, 100), square});
    cases.push_back({"half", T::Triangle, {{0, 0}, {100, 0}, {100, 100}}, square});
    cases.push_back({"line and dot", T::Line, {{5, 5}, {5, 5}}, testhelpers::idealClosedModel({{5, 5}, {5, 5}, {5, 5}})});
    cases.push_back({"circle", T::Circle, squareAt(0, 0, 100), testhelpers::idealClosedModel(polygon)});

    // Drawn polygons decomposed at 160 and 320 ppi, placed within 2,000 px of the origin, against
    // candidates of many types (outline and analytic ones) made from the drawn corners moved a little.
    const PointFVector outlines[] = {{{0, 0}, {100, 0}, {50, 80}},
                                     {{0, 0}, {160, 0}, {160, 90}, {0, 90}},
                                     {{0, 50}, {70, 0}, {140, 50}, {70, 100}},
                                     {{0, 100}, {100, 100}, {100, 40}, {50, 0}, {0, 40}}};
    const T byCount[][8] = {
        {T::Triangle, T::Triangle_Isosceles, T::Tetrahedron, T::Triangle, T::Triangle, T::Triangle, T::Triangle, T::Triangle},
        {T::Square, T::Rect, T::Circle, T::Ellipse, T::Heart, T::Moon, T::Diamond, T::FlowchartTerminator},
        {T::Square, T::Rect, T::Circle, T::Ellipse, T::Heart, T::Moon, T::Diamond, T::FlowchartStoredData},
        {T::Pentagon, T::Pentagram, T::Cube, T::FlowchartDelay, T::Cylinder, T::Chord, T::Pentagon, T::Pentagon},
    };
    std::mt19937 random(2033);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int k = 0; k < 200; ++k) {
        const float ppi = k % 2 == 0 ? 160.0f : 320.0f;
        const std::size_t shape = static_cast<std::size_t>(k / 2) % 4;
        const testhelpers::DrawStyle style{unit(random) * 6.28, (0.3f + 2.7f * unit(random)) * ppi, 0, k % 3 == 0,
                                           0.01f * unit(random), 0.03f, static_cast<unsigned>(k)};
        const PointF offset((unit(random) * 2 - 1) * 2000.0f, (unit(random) * 2 - 1) * 2000.0f);
        PointFVector stroke = testhelpers::drawPolygon(outlines[shape], style);
        for (PointF& p : stroke) {
            p = p + offset;
        }
        // The candidate: the corners as drawPolygon places them, each moved by up to 5 % of the size.
        const RectF box = RectF::boundingRect(outlines[shape]);
        const float extent = std::max(box.getWidth(), box.getHeight());
        const PointF centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
        PointFVector vertexes;
        for (const PointF& corner : outlines[shape]) {
            const PointF jitter((unit(random) - 0.5f) * 0.1f * style.size, (unit(random) - 0.5f) * 0.1f * style.size);
            vertexes.push_back(PointF::rotate((corner - centre) * (style.size / extent), PointF(0, 0), style.angle) +
                               PointF(400, 400) + offset + jitter);
        }
        const T type = byCount[shape][static_cast<std::size_t>(k) % 8];
        cases.push_back({"random " + std::to_string(k) + " " + shapeTypeName(type), type, vertexes,
                         testhelpers::closedModel(stroke, RecognitionContext(ppi))});
    }

    unsigned between = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float score = overlapScore(c.type, c.vertexes, &c.stroke);
        EXPECT_EQ(bits(score), bits(unboundedOverlapScore(c.type, c.vertexes, c.stroke))) << score;
        between += score > 0.0f && score < 1.0f ? 1 : 0;
    }
    // Most cases are partial overlaps, whose scores would move with any moved sample.
    EXPECT_GT(between, 150u);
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
