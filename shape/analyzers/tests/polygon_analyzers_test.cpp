// Triangles and quadrilaterals drawn as pen strokes in many ways, through VertexAnalyzer::analyze: which
// type comes first, that disabled types never come back, and mirror consistency of the idealised outlines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "eight_vertex_analyzers.h"
#include "five_vertex_analyzers.h"
#include "quadrilateral_analyzers.h"
#include "seven_vertex_analyzers.h"
#include "six_vertex_analyzers.h"
#include "ten_vertex_analyzers.h"
#include "shape/analyzers/tests/polygon_strokes.h"
#include "triangle_analyzers.h"
#include "twelve_vertex_analyzers.h"
#include "vertex_analyzer.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {
namespace SShape {
namespace {

using T = ShapeType;

struct TypeRow {
    T type;
    PointFVector outline;  // ideal, y downwards
    bool anyRotation;      // false: the type is defined by its axis-parallel diagonals
    float minInches = 0.0f;  // smaller drawings are rejected by design
};

// The tips of a regular pentagram in drawing order (every second corner of a pentagon).
PointFVector pentagramTips()
{
    PointFVector tips;
    for (int k = 0; k < 5; ++k) {
        const double t = 2 * M_PI * ((2 * k) % 5) / 5 - M_PI / 2;
        tips.emplace_back(static_cast<float>(100 * std::cos(t)), static_cast<float>(100 * std::sin(t)));
    }
    return tips;
}

// A star outline of n tips, tips at radius 100 and inner corners at the given radius.
PointFVector starOutline(int n, float innerRadius)
{
    PointFVector corners;
    for (int k = 0; k < 2 * n; ++k) {
        const double t = M_PI * k / n - M_PI / 2;
        const float r = k % 2 ? innerRadius : 100.0f;
        corners.emplace_back(static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t)));
    }
    return corners;
}

PointFVector regularPolygon(int n)
{
    PointFVector corners;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * M_PI * k / n;
        corners.emplace_back(static_cast<float>(100 * std::cos(t)), static_cast<float>(100 * std::sin(t)));
    }
    return corners;
}

const float Root3 = 1.7320508f;

std::vector<TypeRow> polygonTypes()
{
    return {
        {T::Triangle_Equilateral, {{0, 0}, {100, 0}, {50, 50 * Root3}}, true},
        {T::Triangle_RightAngled, {{0, 0}, {100, 0}, {0, 60}}, true},
        {T::Triangle_Isosceles, {{0, 0}, {100, 0}, {50, 160}}, true},
        // Corners of 20, 45 and 115 degrees: no pair within 20 degrees, none within 20 of a right angle.
        {T::Triangle, {{0, 0}, {100, 0}, {73.32f, 26.68f}}, true},
        {T::ConcaveArrow, {{0, 0}, {100, 50}, {0, 100}, {35, 50}}, true},
        {T::SandGlass, {{0, 0}, {100, 0}, {0, 150}, {100, 150}}, true},
        {T::Parallelogram, {{0, 0}, {100, 0}, {140, 70}, {40, 70}}, true},
        {T::Square, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true},
        {T::Rect, {{0, 0}, {160, 0}, {160, 90}, {0, 90}}, true},
        // Legs of unlike length and direction, no corner near a right angle.
        {T::Trapezium, {{0, 0}, {200, 0}, {160, 90}, {-110, 90}}, true},
        {T::RightAngled_Trapezium, {{0, 0}, {160, 0}, {100, 80}, {0, 80}}, true},
        {T::Isosceles_Trapezium, {{40, 0}, {120, 0}, {160, 80}, {0, 80}}, true},
        {T::Diamond, {{0, 50}, {70, 0}, {140, 50}, {70, 100}}, false},
        // No parallel sides, no comparable opposite sides, diagonals far from the axes.
        {T::Quadrilateral, {{0, 0}, {100, -30}, {140, 90}, {-10, 70}}, true},
        {T::Pentagram, pentagramTips(), true},
        {T::ConcaveFlag, {{0, 0}, {160, 0}, {160, 100}, {0, 100}, {50, 50}}, true},
        {T::SnipCornerRectangle, {{0, 0}, {160, 0}, {160, 55}, {115, 100}, {0, 100}}, true},
        {T::Pentagon, {{0, 100}, {100, 100}, {100, 40}, {50, 0}, {0, 40}}, true},
        {T::Pentagon_Equilateral, regularPolygon(5), true},
        // Five vertexes: one front corner left out.
        {T::Chevron, {{0, 0}, {100, 0}, {150, 50}, {0, 100}, {50, 50}}, true},
        {T::Chevron, {{0, 0}, {100, 0}, {150, 50}, {100, 100}, {0, 100}, {50, 50}}, true},
        {T::LShape, {{0, 0}, {50, 0}, {50, 80}, {100, 80}, {100, 130}, {0, 130}}, true},
        {T::Hexagon, regularPolygon(6), true},
        {T::Elongated_Hexagon, {{0, 50}, {40, 0}, {160, 0}, {200, 50}, {160, 100}, {40, 100}}, true},
        // The pointer starts at a corner; shorter than 0.118 inch it is no pointer.
        {T::RectCallout, {{0, 0}, {160, 0}, {160, 100}, {90, 100}, {40, 150}, {0, 100}}, true, 1.0f},
        {T::LeftArrow, {{0, 50}, {50, 0}, {50, 30}, {150, 30}, {150, 70}, {50, 70}, {50, 100}}, true},
        // The pointer on the bottom side; shorter than 0.118 inch it is no pointer.
        {T::RectCallout, {{0, 0}, {160, 0}, {160, 100}, {110, 100}, {80, 150}, {60, 100}, {0, 100}}, true, 1.0f},
        {T::Star4, starOutline(4, 35.0f), true},
        {T::NotchArrow, {{0, 50}, {50, 0}, {50, 30}, {150, 30}, {120, 50}, {150, 70}, {50, 70}, {50, 100}}, true},
        {T::Star5, starOutline(5, 38.2f), true},
        {T::LeftRightArrow, {{0, 50}, {50, 0}, {50, 30}, {150, 30}, {150, 0}, {200, 50}, {150, 100}, {150, 70}, {50, 70}, {50, 100}}, true},
        {T::Cross, {{35, 0}, {65, 0}, {65, 35}, {100, 35}, {100, 65}, {65, 65}, {65, 100}, {35, 100}, {35, 65}, {0, 65}, {0, 35}, {35, 35}}, true},
        {T::Star6, starOutline(6, 57.7f), true},
    };
}

std::vector<T> allTypes() { return std::vector<T>(allShapeTypes().begin(), allShapeTypes().end()); }

RecognitionItemPtr analyzeStroke(const PointFVector& stroke, const RecognitionContext& context)
{
    const RecognitionAlgorithms::ShapePartsInfo model = testhelpers::closedModel(stroke, context);
    VertexAnalyzer analyzer;
    RecognitionItemPtr item = analyzer.analyze(model, context);
    if (item) {
        item->sortByRelevance();
    }
    return item;
}

TEST(PolygonAnalyzers, SyntheticStrokesOfEveryType)
{
    // Variants: 160 and 320 ppi, 0.3 to 3 inches, two start vertexes, both directions, two turns,
    // jitter of 0.5 % or 2 % of the size and rounded corners.
    const float inches[] = {0.3f, 1.0f, 3.0f};
    std::string report;
    for (const TypeRow& row : polygonTypes()) {
        SCOPED_TRACE(shapeTypeName(row.type));
        unsigned variants = 0;
        unsigned first = 0;
        unsigned found = 0;
        unsigned seed = 1;
        for (float ppi : {160.0f, 320.0f}) {
            const RecognitionContext context(ppi, allTypes(), 0);
            for (float size : inches) {
                if (size < row.minInches) {
                    continue;
                }
                for (unsigned start : {0u, 1u}) {
                    for (bool reversed : {false, true}) {
                        for (double angle : row.anyRotation ? std::vector<double>{0.35, 2.2} : std::vector<double>{0.0, 0.08}) {
                            const testhelpers::DrawStyle style{angle,     size * ppi, start, reversed,
                                                               seed % 2 ? 0.005f : 0.02f, 0.03f, seed};
                            ++seed;
                            const RecognitionItemPtr item = analyzeStroke(testhelpers::drawPolygon(row.outline, style), context);
                            ++variants;
                            if (!item) {
                                continue;
                            }
                            const ShapeInfoVector& shapes = item->getShapeInfos();
                            first += shapes.front().getShapeType() == row.type ? 1 : 0;
                            found += std::any_of(shapes.begin(), shapes.end(),
                                                 [&](const ShapeInfo& s) { return s.getShapeType() == row.type; })
                                         ? 1
                                         : 0;
                        }
                    }
                }
            }
        }
        char line[160];
        std::snprintf(line, sizeof line, "%-24s first %3u/%u, among the candidates %3u/%u\n",
                      shapeTypeName(row.type).c_str(), first, variants, found, variants);
        report += line;
        // Each type comes first in at least 2 of 5 variants (most reach 4 of 5). The misses are strokes
        // whose decomposition gains or loses a corner: large ones whose sides split in two (the
        // pipeline's clean-up stages, which this test leaves out, merge them again) and 0.3-inch ones
        // whose short sides vanish in the rounded corners.
        EXPECT_GE(first * 5, variants * 2);
    }
    std::printf("%s", report.c_str());
}

TEST(PolygonAnalyzers, DisabledTypesNeverComeBack)
{
    // ConcaveArrow and SandGlass are disabled by default; their own strokes must not yield them.
    const RecognitionContext defaults(160.0f);
    for (const TypeRow& row : polygonTypes()) {
        SCOPED_TRACE(shapeTypeName(row.type));
        const testhelpers::DrawStyle style{0.35, 160.0f, 0, false, 0.005f, 0.03f, 7};
        const RecognitionItemPtr item = analyzeStroke(testhelpers::drawPolygon(row.outline, style), defaults);
        if (!item) {
            continue;
        }
        for (const ShapeInfo& shape : item->getShapeInfos()) {
            EXPECT_TRUE(defaults.shouldRecognize(shape.getShapeType())) << shapeTypeName(shape.getShapeType());
        }
    }
    // And with an explicit choice of types, only those come back.
    const RecognitionContext onlySquares(160.0f, ShapeTypeVector{T::Square}, 0);
    const testhelpers::DrawStyle style{0.35, 160.0f, 0, false, 0.005f, 0.03f, 9};
    const RecognitionItemPtr item = analyzeStroke(testhelpers::drawPolygon(polygonTypes()[7].outline, style), onlySquares);
    ASSERT_TRUE(item);
    for (const ShapeInfo& shape : item->getShapeInfos()) {
        EXPECT_EQ(shape.getShapeType(), T::Square);
    }
}

TEST(PolygonAnalyzers, OpenStrokesNineVertexesAndShortSides)
{
    const RecognitionContext context(160.0f, allTypes(), 0);
    RecognitionAlgorithms::ShapePartsInfo open = testhelpers::idealClosedModel({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    open.setClosed(false);
    EXPECT_FALSE(VertexAnalyzer().analyze(open, context));

    PointFVector nonagon;
    for (int k = 0; k < 9; ++k) {
        const double t = 2 * M_PI * k / 9;
        nonagon.emplace_back(static_cast<float>(100 * std::cos(t)), static_cast<float>(100 * std::sin(t)));
    }
    EXPECT_FALSE(VertexAnalyzer().analyze(testhelpers::idealClosedModel(nonagon), context));
    // 0.02 inch is the shortest side: 3.2 pixels at 160 ppi (also for ppi 0).
    const PointFVector tiny{{0, 0}, {3.1f, 0}, {1.5f, 2.8f}};
    EXPECT_FALSE(VertexAnalyzer().analyze(testhelpers::idealClosedModel(tiny), RecognitionContext(0.0f, allTypes(), 0)));
    const PointFVector small{{0, 0}, {3.3f, 0}, {1.65f, 2.86f}};
    EXPECT_TRUE(VertexAnalyzer().analyze(testhelpers::idealClosedModel(small), RecognitionContext(0.0f, allTypes(), 0)));
}

// The candidates of a bare polygon (no stroke: overlap 1), by type.
std::map<T, PointFVector> candidates(Analyzer& analyzer, const PointFVector& vertexes)
{
    const RecognitionContext context(160.0f, allTypes(), 0);
    const boost::shared_ptr<SShapeContext> polygon =
        boost::make_shared<SShapeContext>(nullptr, vertexes, 1.0f, 160.0f, nullptr);
    std::map<T, PointFVector> result;
    const RecognitionItemPtr item = analyzer.analyze(polygon, context);
    for (const ShapeInfo& shape : item->getShapeInfos()) {
        result[shape.getShapeType()] = shape.getRecognizedPoints();
    }
    return result;
}

TEST(PolygonAnalyzers, MirroredTrianglesGiveMirroredOutlines)
{
    // Drawn counterclockwise and as its mirror image (clockwise): the idealised outlines are mirror
    // images too, as point sets, because each adjustment keeps the apex on the drawn side.
    const PointFVector triangles[] = {{{0, 0}, {100, 3}, {48, 88}}, {{0, 0}, {100, 0}, {2, 58}}, {{0, 0}, {96, 0}, {50, 150}}};
    for (const PointFVector& drawn : triangles) {
        PointFVector mirrored = drawn;
        for (PointF& p : mirrored) {
            p.x = -p.x;
        }
        ThreeVertexAnalyzer a;
        ThreeVertexAnalyzer b;
        const std::map<T, PointFVector> left = candidates(a, drawn);
        const std::map<T, PointFVector> right = candidates(b, mirrored);
        ASSERT_EQ(left.size(), right.size());
        for (const auto& entry : left) {
            SCOPED_TRACE(shapeTypeName(entry.first));
            ASSERT_EQ(right.count(entry.first), 1u);
            const PointFVector& other = right.at(entry.first);
            ASSERT_EQ(other.size(), entry.second.size());
            for (const PointF& p : entry.second) {
                const bool matched = std::any_of(other.begin(), other.end(), [&](const PointF& q) {
                    return std::fabs(q.x + p.x) < 1e-2f && std::fabs(q.y - p.y) < 1e-2f;
                });
                EXPECT_TRUE(matched) << p.x << ", " << p.y;
            }
        }
    }
}

TEST(QuadrilateralAnalyzers, WorkedCases)
{
    // A square: Square, Rect, Trapezium, RightAngled_Trapezium and Quadrilateral; never Parallelogram.
    FourVertexAnalyzer forSquare;
    const std::map<T, PointFVector> square = candidates(forSquare, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    for (T type : {T::Square, T::Rect, T::Trapezium, T::RightAngled_Trapezium, T::Quadrilateral}) {
        EXPECT_EQ(square.count(type), 1u) << shapeTypeName(type);
    }
    EXPECT_EQ(square.count(T::Parallelogram), 0u);
    EXPECT_EQ(square.count(T::Diamond), 0u);

    // A rhombus on its corner: Diamond, ordered left, top, right, bottom and axis-parallel.
    FourVertexAnalyzer forRhombus;
    const std::map<T, PointFVector> rhombus = candidates(forRhombus, {{0, 50}, {60, 100}, {120, 50}, {60, 0}});
    ASSERT_EQ(rhombus.count(T::Diamond), 1u);
    const PointFVector& d = rhombus.at(T::Diamond);
    EXPECT_FLOAT_EQ(d[0].x, 0.0f);
    EXPECT_FLOAT_EQ(d[1].y, 0.0f);
    EXPECT_FLOAT_EQ(d[2].x, 120.0f);
    EXPECT_FLOAT_EQ(d[3].y, 100.0f);

    // Arrowhead with front edges 10 and 14 long: both become 10.
    FourVertexAnalyzer forArrow;
    const PointFVector head{{-6, 0}, {-8, -6}, {0, 0}, {-9.899495f, 9.899495f}};  // notch, barb 10, tip, barb 14
    const std::map<T, PointFVector> concave = candidates(forArrow, head);
    ASSERT_EQ(concave.count(T::ConcaveArrow), 1u);
    const PointFVector& c = concave.at(T::ConcaveArrow);
    EXPECT_NEAR(PointF::distance(c[1], c[2]), 10.0f, 1e-3f);
    EXPECT_NEAR(PointF::distance(c[3], c[2]), 10.0f, 1e-3f);
}

TEST(FiveVertexAnalyzers, WorkedCases)
{
    // A regular convex pentagon is no pentagram (108-degree corners); its star order is.
    FiveVertexAnalyzer forPentagon;
    EXPECT_EQ(candidates(forPentagon, regularPolygon(5)).count(T::Pentagram), 0u);
    FiveVertexAnalyzer forStar;
    PointFVector tips = pentagramTips();
    for (PointF& p : tips) {
        p = p + PointF(p.x > 0 ? 6.0f : 0.0f, 0.0f);  // uneven radii: the adjustment evens them
    }
    const std::map<T, PointFVector> star = candidates(forStar, tips);
    ASSERT_EQ(star.count(T::Pentagram), 1u);
    const PointFVector& p = star.at(T::Pentagram);
    const PointF g = centroid(p);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(PointF::distance(p[k], g), PointF::distance(p[0], g), 1e-2f) << k;
        // Consecutive tips 144 degrees apart: chord 2 R sin 72.
        EXPECT_NEAR(PointF::distance(p[k], p[(k + 1) % 5]), 2 * PointF::distance(p[0], g) * 0.95105652f, 2e-2f) << k;
    }

    // Vertexes 0 and 1 in line with the centroid give the regular star no turning sense; the
    // candidate is rejected instead of collapsing onto one point. Nudged off that line, the same
    // drawing is a pentagram. (Integers keep the centroid exactly on the line x = 0.)
    PointFVector inLine{{0, -100}, {0, 60}, {-100, -31}, {165, -31}, {-65, 81}};
    FiveVertexAnalyzer forInLine;
    EXPECT_EQ(candidates(forInLine, inLine).count(T::Pentagram), 0u);
    inLine[1].x = 3;
    FiveVertexAnalyzer forNudged;
    EXPECT_EQ(candidates(forNudged, inLine).count(T::Pentagram), 1u);

    // House: an apex of 149 degrees is pointed enough, 151 is not (the limit is 150).
    for (const auto& apex : {std::make_pair(149.0, 1u), std::make_pair(151.0, 0u)}) {
        SCOPED_TRACE(apex.first);
        const float rise = static_cast<float>(50 * std::tan((180 - apex.first) / 2 * M_PI / 180));
        FiveVertexAnalyzer forHouse;
        EXPECT_EQ(candidates(forHouse, {{0, 0}, {100, 0}, {100, 60}, {50, 60 + rise}, {0, 60}}).count(T::Pentagon),
                  apex.second);
    }

    // Four right corners in a row give two starts: no snipped rectangle. One cut corner does, also
    // for a context without a stroke model (nothing to inspect for a rounded cut).
    FiveVertexAnalyzer forFour;
    EXPECT_EQ(candidates(forFour, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}).count(T::SnipCornerRectangle), 0u);
    FiveVertexAnalyzer forSnip;
    EXPECT_EQ(candidates(forSnip, {{0, 0}, {160, 0}, {160, 55}, {115, 100}, {0, 100}}).count(T::SnipCornerRectangle), 1u);
    // A stroke model without parts: the cut's part is looked up only when there are parts.
    const PointFVector snip{{0, 0}, {160, 0}, {160, 55}, {115, 100}, {0, 100}};
    const RecognitionAlgorithms::ShapePartsInfo noParts({}, snip, 0, true);
    const RecognitionContext context(160.0f, allTypes(), 0);
    FiveVertexAnalyzer forNoParts;
    const RecognitionItemPtr item =
        forNoParts.analyze(boost::make_shared<SShapeContext>(&snip, snip, 1.0f, 160.0f, &noParts), context);
    EXPECT_TRUE(std::any_of(item->getShapeInfos().begin(), item->getShapeInfos().end(),
                            [](const ShapeInfo& s) { return s.getShapeType() == T::SnipCornerRectangle; }));

    // A chevron with one front corner missing gets it back: six vertexes.
    FiveVertexAnalyzer forChevron;
    const std::map<T, PointFVector> chevron = candidates(forChevron, {{0, 0}, {100, 0}, {150, 50}, {0, 100}, {50, 50}});
    ASSERT_EQ(chevron.count(T::Chevron), 1u);
    EXPECT_EQ(chevron.at(T::Chevron).size(), 6u);
}

TEST(SixVertexAnalyzers, WorkedCases)
{
    // An L shape with square corners keeps its inner corner; outer edges are the sums of inner ones.
    SixVertexAnalyzer forL;
    const std::map<T, PointFVector> l = candidates(forL, {{0, 0}, {50, 0}, {50, 80}, {100, 80}, {100, 130}, {0, 130}});
    ASSERT_EQ(l.count(T::LShape), 1u);
    const PointFVector& shape = l.at(T::LShape);
    EXPECT_NEAR(shape[0].x, 50.0f, 1e-3f);
    EXPECT_NEAR(shape[0].y, 80.0f, 1e-3f);

    // A hexagon stretched to twice the mean of its neighbouring diagonals is not regular.
    SixVertexAnalyzer forLong;
    EXPECT_EQ(candidates(forLong, {{0, 50}, {60, 20}, {160, 20}, {220, 50}, {160, 80}, {60, 80}}).count(T::Hexagon), 0u);

    // A callout drawn with the tip before or after the join: seven vertexes, base points at one and
    // two thirds of the carrying side.
    const PointFVector callout{{0, 0}, {160, 0}, {160, 100}, {90, 100}, {40, 150}, {0, 100}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        SixVertexAnalyzer forCallout;
        const std::map<T, PointFVector> found =
            candidates(forCallout, reversed ? PointFVector(callout.rbegin(), callout.rend()) : callout);
        ASSERT_EQ(found.count(T::RectCallout), 1u);
        const PointFVector& q = found.at(T::RectCallout);
        ASSERT_EQ(q.size(), 7u);
        EXPECT_NEAR(PointF::distance(q[3], q[4]), PointF::distance(q[3], q[0]) / 3, 1e-2f);
        EXPECT_NEAR(PointF::distance(q[3], q[6]), PointF::distance(q[3], q[0]) * 2 / 3, 1e-2f);
    }
}

TEST(SevenAndEightVertexAnalyzers, WorkedCases)
{
    // A block arrow from any vertex, in either direction: the tip becomes vertex 0 and the head's
    // back (barbs and joins) lies on one line across the axis.
    const PointFVector arrow{{0, 50}, {50, 0}, {50, 30}, {150, 30}, {150, 70}, {50, 70}, {50, 100}};
    for (int start : {0, 2, 5}) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(start * 10 + reversed);
            PointFVector drawn(arrow.begin() + start, arrow.end());
            drawn.insert(drawn.end(), arrow.begin(), arrow.begin() + start);
            if (reversed) {
                std::reverse(drawn.begin(), drawn.end());
            }
            SevenVertexAnalyzer forArrow;
            const std::map<T, PointFVector> found = candidates(forArrow, drawn);
            ASSERT_EQ(found.count(T::LeftArrow), 1u);
            const PointFVector& a = found.at(T::LeftArrow);
            EXPECT_NEAR(a[0].x, 0.0f, 1e-2f);
            EXPECT_NEAR(a[0].y, 50.0f, 1e-2f);
            for (int k : {2, 5, 6}) {
                EXPECT_NEAR(a[k].x, a[1].x, 1e-2f) << k;
            }
        }
    }

    // A notched arrow, and the same with its notch pointing outward (beyond the shaft ends).
    PointFVector notched{{0, 50}, {50, 0}, {50, 30}, {150, 30}, {120, 50}, {150, 70}, {50, 70}, {50, 100}};
    EightVertexAnalyzer forNotch;
    const std::map<T, PointFVector> notch = candidates(forNotch, notched);
    ASSERT_EQ(notch.count(T::NotchArrow), 1u);
    EXPECT_EQ(notch.at(T::NotchArrow).size(), 8u);
    notched[4] = PointF(170, 50);
    EightVertexAnalyzer forOutward;
    EXPECT_EQ(candidates(forOutward, notched).count(T::NotchArrow), 0u);

    // A four-pointed star, and an eight-pointed outline whose tip diagonals cross at 45 degrees.
    EightVertexAnalyzer forStar;
    EXPECT_EQ(candidates(forStar, starOutline(4, 35.0f)).count(T::Star4), 1u);
    // Tips at -90, 45, 90 and 225 degrees, the second diagonal three times as long as the first, so
    // that the tip quadrilateral's sides stay within the 1.95 ratio (about 1.57); inner corners at
    // radius 30 halfway between.
    PointFVector skewed;
    const double tipAngles[4] = {-90, 45, 90, 225};
    const float tipRadii[4] = {100, 300, 100, 300};
    for (int k = 0; k < 4; ++k) {
        const double t = tipAngles[k] * M_PI / 180;
        const double m = (tipAngles[k] + tipAngles[(k + 1) % 4] + (k == 3 ? 360 : 0)) / 2 * M_PI / 180;
        skewed.emplace_back(static_cast<float>(tipRadii[k] * std::cos(t)), static_cast<float>(tipRadii[k] * std::sin(t)));
        skewed.emplace_back(static_cast<float>(30 * std::cos(m)), static_cast<float>(30 * std::sin(m)));
    }
    EightVertexAnalyzer forSkewed;
    EXPECT_EQ(candidates(forSkewed, skewed).count(T::Star4), 0u);
}

TEST(TenAndTwelveVertexAnalyzers, WorkedCases)
{
    // A five-pointed star, and the same with one tip pulled out by more than a quarter of the tips'
    // extent from their mean radius.
    TenVertexAnalyzer forStar;
    EXPECT_EQ(candidates(forStar, starOutline(5, 38.2f)).count(T::Star5), 1u);
    PointFVector pulled = starOutline(5, 38.2f);
    pulled[0] = pulled[0] * 2.6f;
    TenVertexAnalyzer forPulled;
    EXPECT_EQ(candidates(forPulled, pulled).count(T::Star5), 0u);
    // A straight corner (turn sine within 0.1) is no star corner.
    PointFVector flat = starOutline(5, 38.2f);
    flat[1] = (flat[0] + flat[2]) / 2.0f;
    TenVertexAnalyzer forFlat;
    EXPECT_EQ(candidates(forFlat, flat).count(T::Star5), 0u);

    // A double-headed arrow from any start vertex: symmetric about its axis (y = 50 here), a tip first.
    const PointFVector arrow{{0, 50}, {50, 0}, {50, 30}, {150, 30}, {150, 0}, {200, 50}, {150, 100}, {150, 70}, {50, 70}, {50, 100}};
    for (int start : {0, 3, 7}) {
        SCOPED_TRACE(start);
        PointFVector drawn(arrow.begin() + start, arrow.end());
        drawn.insert(drawn.end(), arrow.begin(), arrow.begin() + start);
        TenVertexAnalyzer forArrow;
        const std::map<T, PointFVector> found = candidates(forArrow, drawn);
        ASSERT_EQ(found.count(T::LeftRightArrow), 1u);
        const PointFVector& a = found.at(T::LeftRightArrow);
        EXPECT_NEAR(a[0].y, 50.0f, 1e-2f);
        EXPECT_NEAR(a[5].y, 50.0f, 1e-2f);
        EXPECT_NEAR(a[1].y + a[9].y, 100.0f, 1e-2f);
        EXPECT_NEAR(a[2].y + a[8].y, 100.0f, 1e-2f);
    }
    // The same ten vertexes in an order whose outline crosses itself.
    PointFVector crossing = arrow;
    std::swap(crossing[2], crossing[8]);
    TenVertexAnalyzer forCrossing;
    EXPECT_EQ(candidates(forCrossing, crossing).count(T::LeftRightArrow), 0u);

    // A cross, and one whose arm ends are so skewed that a corner is more than 53 degrees off square.
    const PointFVector plus{{35, 0}, {65, 0}, {65, 35}, {100, 35}, {100, 65}, {65, 65}, {65, 100}, {35, 100}, {35, 65}, {0, 65}, {0, 35}, {35, 35}};
    TwelveVertexAnalyzer forCross;
    EXPECT_EQ(candidates(forCross, plus).count(T::Cross), 1u);
    PointFVector skewed = plus;
    skewed[0] = PointF(-30, 0);  // the corner at V0 becomes about 28 degrees
    TwelveVertexAnalyzer forSkewed;
    EXPECT_EQ(candidates(forSkewed, skewed).count(T::Cross), 0u);

    // A regular six-pointed star reproduces itself, as a point set.
    const PointFVector star6 = starOutline(6, 57.735f);
    TwelveVertexAnalyzer forStar6;
    const std::map<T, PointFVector> six = candidates(forStar6, star6);
    ASSERT_EQ(six.count(T::Star6), 1u);
    for (const PointF& p : six.at(T::Star6)) {
        EXPECT_TRUE(std::any_of(star6.begin(), star6.end(), [&](const PointF& q) { return PointF::distance(p, q) < 0.1f; }))
            << p.x << ", " << p.y;
    }
    // Six inner corners that are not every other vertex: the cross pattern is 4 reflex corners 3 apart.
    std::vector<unsigned> reflex;
    EXPECT_FALSE(hasRegularReflexPattern(plus, 6.0f, 2.0f, reflex));
    EXPECT_TRUE(hasRegularReflexPattern(plus, 4.0f, 3.0f, reflex));
}

}  // namespace
}  // namespace SShape
}  // namespace Recognition
}  // namespace NRR
