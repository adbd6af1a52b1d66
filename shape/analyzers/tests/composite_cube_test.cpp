// The composite cube analyzer on windows of hand-made units (straight strokes, a slightly bent edge
// rescued by the fallback lines, strongly bent or near-closed arcs), and drawn cubes through the
// recognizer.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "shape/analyzers/composite_cube_analyzer.h"
#include "shape/analyzers/tests/curve_models.h"
#include "shape/geometry/circular_arc.h"
#include "shape/geometry/recognition_context.h"
#include "shape/recognition/shape_recognizer.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

using T = ShapeType;
using RecognitionAlgorithms::ShapePart;
using RecognitionAlgorithms::ShapePartVector;
using RecognitionAlgorithms::ShapePartsInfo;

// The corner where three visible edges meet; V0, V1 and V2 are the offsets along them. Adding one
// or two of them to O gives the other six visible corners, for example O + V0 + V2 = (240, 252).
// The sum of all three would be the hidden corner, which no edge here uses.
const PointF O(300, 300);
const PointF V0(-120, 0);
const PointF V1(0, 120);
const PointF V2(60, -48);

// The nine edges: the front face, the depth edges and the back edges.
std::vector<Line> edges()
{
    // The order matters to the callers. Edges 0 to 3 loop round the front face from O back to O, 4
    // to 7 run from r0 round the back to r1, and 8 is the remaining edge from O. Splitting after
    // four thus separates the closed face from the rest.
    const PointF r0 = O + V0, r1 = O + V1, r2 = O + V2, q0 = O + V1 + V2, q1 = O + V0 + V2, q2 = O + V0 + V1;
    return {Line(O, r0), Line(r0, q2), Line(q2, r1), Line(r1, O), Line(r0, q1), Line(q1, r2), Line(r2, q0), Line(q0, r1),
            Line(O, r2)};
}

ShapePart straight(const Line& line)
{
    // A straight part has its chord and its fitted segment on the same line; the other fields keep
    // their defaults.
    ShapePart part;
    part.chord = line;
    part.segment = line;
    return part;
}

// The edge as an arc part bulging the given share of its length.
ShapePart bent(const Line& line, float bulge)
{
    const PointF d = line.p2 - line.p1;
    // The added vector is d turned by 90 degrees, with the same length, so the arc passes bulge
    // times the length away from the midpoint. For edge 5, from (240, 252) to (360, 252), 0.1
    // gives (300, 264), a sweep of about 45 degrees. 0.6 gives (300, 324), about 201 degrees, more
    // than a half circle.
    const PointF through = (line.p1 + line.p2) * 0.5f + PointF(-d.y, d.x) * bulge;
    return testhelpers::arcPart(EllipticArc::fromCircularArc(CircularArc(line.p1, through, line.p2)));
}

// Units of the given part counts, in order.
std::vector<ShapePartsInfo> window(const ShapePartVector& parts, std::initializer_list<int> counts)
{
    // Cuts the parts into consecutive runs. The counts must not add up to more than parts.size(),
    // since the iterators are not checked. A unit's points are just its chord ends, so a corner
    // shared by two parts appears twice.
    std::vector<ShapePartsInfo> units;
    std::size_t at = 0;
    for (int count : counts) {
        const ShapePartVector unitParts(parts.begin() + static_cast<long>(at), parts.begin() + static_cast<long>(at) + count);
        PointFVector points;
        for (const ShapePart& p : unitParts) {
            points.push_back(p.chord.p1);
            points.push_back(p.chord.p2);
        }
        units.emplace_back(unitParts, points, 0, false);
        at += static_cast<std::size_t>(count);
    }
    return units;
}

ShapePartVector straightParts()
{
    ShapePartVector parts;
    for (const Line& e : edges()) {
        parts.push_back(straight(e));
    }
    return parts;
}

TEST(CompositeCube, Windows)
{
    const RecognitionContext context(160.0f);
    ShapePartVector slightlyBent = straightParts();
    // Index 5 is the same edge in both lists, because straightParts() keeps the order of edges().
    slightlyBent[5] = bent(edges()[5], 0.1f);
    ShapePartVector stronglyBent = straightParts();
    stronglyBent[5] = bent(edges()[5], 0.6f);
    ShapePartVector nearlyClosed = straightParts();
    // This arc lies well away from the cube and all nine edges stay intact, so a refusal comes
    // from the arc being in the window, not from a missing edge.
    nearlyClosed.push_back(testhelpers::arcPart(testhelpers::circleArc(100, 100, 20, 0, 210)));
    ShapePartVector tooMany = straightParts();
    // Twelve detached lines bring the nine edges to 21 parts. They too leave the cube complete, so
    // the row tests the number of segments.
    for (int k = 0; k < 12; ++k) {
        tooMany.push_back(straight(Line(PointF(600, 20.0f * k), PointF(700, 20.0f * k))));
    }
    const struct {
        const char* name;
        std::vector<ShapePartsInfo> units;
        bool cube;
    } rows[] = {
        {"a lone unit", window(straightParts(), {9}), false},
        {"straight edges in two units", window(straightParts(), {4, 5}), true},
        {"straight edges in five units", window(straightParts(), {2, 2, 2, 2, 1}), true},
        {"one edge bent by 0.1", window(slightlyBent, {4, 5}), true},
        {"one edge bent by 0.6", window(stronglyBent, {4, 5}), false},
        {"an arc sweeping 210 degrees", window(nearlyClosed, {4, 6}), false},
        {"21 segments", window(tooMany, {9, 12}), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RecognitionItemPtr item = CompositeCubeAnalyzer().analyze(row.units, context);
        // Comparing with null covers both outcomes; rows that expect no cube then skip the checks
        // below, which dereference the item.
        ASSERT_EQ(item != nullptr, row.cube);
        if (item) {
            ASSERT_EQ(item->getShapeInfos().size(), 1u);
            const ShapeInfo& cube = item->getShapeInfos().front();
            EXPECT_EQ(cube.getShapeType(), T::Cube);
            EXPECT_FLOAT_EQ(cube.getRelevance(), 1.0f);
            EXPECT_EQ(cube.getRecognizedPoints().size(), 5u);
        }
    }
}

// Cubes drawn as polylines in three to five strokes, in three sizes and two turns, through the
// recognizer with its default context at 160 ppi.
TEST(CompositeCube, DrawnCubesThroughTheRecognizer)
{
    unsigned variants = 0;
    unsigned recognised = 0;
    for (float scale : {0.7f, 1.0f, 2.0f}) {
        for (double degrees : {0.0, 12.0}) {
            for (int strokes : {3, 4, 5}) {
                const auto at = [&](const PointF& v) {
                    // Scales and turns about O, so O itself stays put in all variants. At scale
                    // 0.7 the front edges are 84 px long, at 2.0 they are 240 px.
                    return PointF::rotate(O + v * scale, O, degrees * M_PI / 180);
                };
                const PointF r0 = at(V0), r1 = at(V1), r2 = at(V2), q0 = at(V1 + V2), q1 = at(V0 + V2), q2 = at(V0 + V1),
                             o = at(PointF(0, 0));
                VectorPointFVectors drawing;
                // The front face takes one or two strokes, the back path one or two, and the edge
                // from O to r2 always comes last as its own stroke: 1 + 1 + 1, 1 + 2 + 1 or 2 + 2
                // + 1.
                if (strokes == 5) {
                    drawing.push_back(testhelpers::polylineStroke({o, r0, q2}));
                    drawing.push_back(testhelpers::polylineStroke({q2, r1, o}));
                } else {
                    drawing.push_back(testhelpers::polylineStroke({o, r0, q2, r1, o}));
                }
                if (strokes == 3) {
                    drawing.push_back(testhelpers::polylineStroke({r0, q1, r2, q0, r1}));
                } else {
                    drawing.push_back(testhelpers::polylineStroke({r0, q1, r2}));
                    drawing.push_back(testhelpers::polylineStroke({r2, q0, r1}));
                }
                drawing.push_back(testhelpers::polylineStroke({o, r2}));
                ++variants;
                const std::vector<RecognitionResult> results = ShapeRecognizerV2().recognize(drawing, RecognitionContext(160.0f));
                // A miss is counted, not failed. The size and emptiness tests must come first, as
                // they keep front() from being called on an empty list.
                if (results.size() != 1 || results[0].getShapeInfos().empty() ||
                    results[0].getShapeInfos().front().getShapeType() != T::Cube) {
                    continue;
                }
                ++recognised;
                // Once a cube is reported the result is held to the full standard: it must take in
                // all the strokes drawn, with full relevance and five points.
                EXPECT_EQ(results[0].getIndexesOfGestures().size(), drawing.size());
                EXPECT_FLOAT_EQ(results[0].getShapeInfos().front().getRelevance(), 1.0f);
                EXPECT_EQ(results[0].getShapeInfos().front().getRecognizedPoints().size(), 5u);
            }
        }
    }
    std::printf("Cube recognised %u/%u\n", recognised, variants);
    // At least three fifths must be recognised, written in whole numbers to avoid rounding. With 3
    // * 2 * 3 = 18 variants the right side is 54, so 11 cubes pass (55) and 10 fail (50).
    EXPECT_GE(recognised * 5, variants * 3);
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
