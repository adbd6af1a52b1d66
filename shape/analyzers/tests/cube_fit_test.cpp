// The cube fit on drawn edges: counts, the front face and depth it reports, pieces of one edge, a
// direction across 0 and 180 degrees, and the tests that refuse a drawing.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "shape/analyzers/cube_fit.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

// A cube seen with its near corner O in the middle: the front face spanned by V0 (left) and V1 (down),
// the depth edge V2 going back up and right (y grows downwards).
const PointF O(300, 300);
const PointF V0(-120, 0);
const PointF V1(0, 120);
const PointF V2(60, -48);

// The nine visible edges, one direction after another: the edge from O, then the two outline edges.
std::vector<Line> cubeEdges()
{
    const PointF v[3] = {V0, V1, V2};
    std::vector<Line> lines;
    for (int i = 0; i < 3; ++i) {
        const PointF& a = v[(i + 1) % 3];
        const PointF& b = v[(i + 2) % 3];
        lines.emplace_back(O, O + v[i]);
        lines.emplace_back(O + a, O + a + v[i]);
        lines.emplace_back(O + b + v[i], O + b);  // drawn the other way
    }
    return lines;
}

// The edge split into pieces of the given shares of its length, in order along it.
std::vector<Line> pieces(const Line& edge, std::initializer_list<float> shares)
{
    std::vector<Line> out;
    float at = 0.0f;
    for (float share : shares) {
        out.emplace_back(edge.p1 + (edge.p2 - edge.p1) * at, edge.p1 + (edge.p2 - edge.p1) * (at + share));
        at += share;
    }
    return out;
}

// The edges with edge k of each listed direction replaced by its pieces.
std::vector<Line> withPieces(std::initializer_list<int> edges, std::initializer_list<float> shares)
{
    const std::vector<Line> all = cubeEdges();
    std::vector<Line> lines;
    for (int k = 0; k < 9; ++k) {
        if (std::find(edges.begin(), edges.end(), k) != edges.end()) {
            for (const Line& piece : pieces(all[static_cast<std::size_t>(k)], shares)) {
                lines.push_back(piece);
            }
        } else {
            lines.push_back(all[static_cast<std::size_t>(k)]);
        }
    }
    return lines;
}

Line turned(const Line& line, double degrees)
{
    const PointF m = (line.p1 + line.p2) * 0.5f;
    return Line(PointF::rotate(line.p1, m, degrees * M_PI / 180), PointF::rotate(line.p2, m, degrees * M_PI / 180));
}

void expectNear(const PointF& p, const PointF& q, float tolerance)
{
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
}

TEST(CubeFit, CleanCubeGivesFrontFaceAndDepth)
{
    PointFVector out;
    ASSERT_TRUE(fitCube(cubeEdges(), out));
    ASSERT_EQ(out.size(), 5u);
    // V0 and V1 are the pair closest to perpendicular: the depth is V2 (k = 2).
    expectNear(out[0], O + V0, 0.01f);
    expectNear(out[1], O, 0.01f);
    expectNear(out[2], O + V1, 0.01f);
    expectNear(out[3], O + V0 + V1, 0.01f);
    expectNear(out[4], O + V2, 0.01f);
}

TEST(CubeFit, Drawings)
{
    std::vector<Line> straddling = cubeEdges();
    straddling[0] = turned(straddling[0], 2);   // orientations 2 and 178 degrees in one direction
    straddling[1] = turned(straddling[1], -2);
    std::vector<Line> crossing = cubeEdges();
    crossing[2] = Line(O + V1 + V0 + PointF(0, -40), O + V1 + PointF(0, -130));  // its ends on both sides of the middle edge
    std::vector<Line> missing = cubeEdges();
    missing[6] = Line(missing[6].p1 + PointF(-80, 0), missing[6].p2 + PointF(-80, 0));  // the depth edge off O
    std::vector<Line> parallel;
    for (int k = 0; k < 9; ++k) {
        parallel.emplace_back(PointF(0, 20.0f * k), PointF(100, 20.0f * k));
    }
    std::vector<Line> eight = cubeEdges();
    eight.pop_back();
    std::vector<Line> many = withPieces({0, 1, 2, 3, 4, 5, 6, 7, 8}, {0.5f, 0.5f});
    many.push_back(cubeEdges()[0]);
    ASSERT_EQ(many.size(), 19u);
    many.push_back(cubeEdges()[3]);
    many.push_back(cubeEdges()[6]);
    const struct {
        const char* name;
        std::vector<Line> lines;
        bool fitted;
    } rows[] = {
        {"8 lines", eight, false},
        {"21 lines", many, false},
        {"orientations straddling 0 and 180 degrees", straddling, true},
        {"twelve lines, edges from the centre in two pieces", withPieces({0, 3, 6}, {0.45f, 0.55f}), true},
        {"twelve lines, one outline edge per direction in two pieces", withPieces({1, 4, 7}, {0.45f, 0.55f}), true},
        {"twelve lines, the other outline edges in two pieces", withPieces({2, 5, 8}, {0.3f, 0.7f}), true},
        {"edges in three pieces", withPieces({2, 5}, {0.4f, 0.2f, 0.4f}), true},
        {"edges of two directions in pieces of 0.4, 0.3, 0.3", withPieces({1, 4}, {0.4f, 0.3f, 0.3f}), true},
        {"edges of two directions in pieces of 0.34, 0.33, 0.33", withPieces({1, 4}, {0.34f, 0.33f, 0.33f}), false},
        {"crossing lines in one direction", crossing, false},
        {"middle edges missing one point", missing, false},
        {"nine parallel lines", parallel, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PointFVector out{PointF(1, 2)};
        const bool fitted = fitCube(row.lines, out);
        EXPECT_EQ(fitted, row.fitted);
        if (fitted && out.size() == 5u) {
            expectNear(out[1], O, 3.0f);
            expectNear(out[4], O + V2, 4.0f);
        } else if (!fitted) {
            EXPECT_EQ(out.size(), 1u);  // left as it was
        }
    }
}

TEST(CubeFit, FootDistanceAndReverse)
{
    const Line line(PointF(0, 0), PointF(10, 0));
    const FootDistance inside = footDistance(line, PointF(5, 3));
    EXPECT_FLOAT_EQ(inside.distance, 3.0f);
    EXPECT_TRUE(inside.onSegment);
    const FootDistance beyond = footDistance(line, PointF(15, -2));
    EXPECT_FLOAT_EQ(beyond.distance, 2.0f);
    EXPECT_FALSE(beyond.onSegment);
    Line reversed = Line(PointF(1, 2), PointF(4, 6));
    reversed.reverse();
    EXPECT_FLOAT_EQ(reversed.p1.x, 4.0f);
    EXPECT_FLOAT_EQ(reversed.p2.y, 2.0f);
    const Line other(PointF(4, 6), PointF(1, 2));
    EXPECT_FLOAT_EQ(reversed.a, other.a);
    EXPECT_FLOAT_EQ(reversed.b, other.b);
    EXPECT_FLOAT_EQ(reversed.c, other.c);
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
