// Merging of arrow lines and their split into shafts and heads.
#include <cmath>

#include <gtest/gtest.h>

#include "arrow_line_merging.h"
#include "arrow_pairing.h"

namespace NRR {
namespace Recognition {
namespace SmartLines {
namespace {

PointF unit(double degrees)
{
    const double r = degrees * M_PI / 180.0;
    return PointF(static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r)));
}

// Two lines running away from the origin in the given directions, their near ends gap / 2 from it.
std::vector<Line> aroundJoint(double degreesA, double degreesB, float length, float gap)
{
    const PointF a = unit(degreesA);
    const PointF b = unit(degreesB);
    return {Line(a * (gap / 2.0f), a * (gap / 2.0f + length)), Line(b * (gap / 2.0f), b * (gap / 2.0f + length))};
}

bool sameEnds(const Line& line, const PointF& p, const PointF& q, float tolerance)
{
    const auto near = [tolerance](const PointF& a, const PointF& b) { return PointF::distance(a, b) <= tolerance; };
    return (near(line.p1, p) && near(line.p2, q)) || (near(line.p1, q) && near(line.p2, p));
}

TEST(ArrowLineMerging, MergingTable)
{
    const ArrowsAnalysisParams params;
    struct Row {
        const char* name;
        std::vector<Line> lines;
        std::size_t merged;
    };
    const Row rows[] = {
        {"none", {}, 0},
        {"one line", {Line(PointF(0, 0), PointF(50, 5))}, 1},
        // Joint tolerance max(5, 0.03 * mean length): 5 at length 100, 6 at 200.
        {"5 degree bend, facing ends 4 apart", aroundJoint(180, 5, 100, 4), 1},
        {"5 degree bend, facing ends 6 apart", aroundJoint(180, 5, 100, 6), 2},
        {"5 degree bend, length 200, facing ends 5.5 apart", aroundJoint(180, 5, 200, 5.5f), 1},
        {"5 degree bend, length 200, facing ends 6.5 apart", aroundJoint(180, 5, 200, 6.5f), 2},
        // Their crossing is the infinite point, and each lengthened piece has an end past the other.
        {"collinear with a gap", {Line(PointF(0, 0), PointF(100, 0)), Line(PointF(110, 0), PointF(210, 0))}, 2},
        // Seen from the joint the lines must point apart by more than 130 degrees.
        {"120 degrees apart at the joint", aroundJoint(0, 120, 100, 0), 2},
        {"140 degrees apart at the joint", aroundJoint(0, 140, 100, 0), 1},
        {"parallel 1 apart", {Line(PointF(0, 0), PointF(100, 0)), Line(PointF(0, 1), PointF(100, 1))}, 2},
        {"retraced", {Line(PointF(0, 0), PointF(100, 0)), Line(PointF(99.95f, 0.1f), PointF(0.05f, 0.05f))}, 1},
        {"two horizontal lines at one height", {Line(PointF(0, 7), PointF(100, 7)), Line(PointF(20, 7), PointF(90, 7))}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Line> merged;
        EXPECT_EQ(mergeLines(row.lines, merged, params), row.merged > 0);
        EXPECT_EQ(merged.size(), row.merged);
    }
}

TEST(ArrowLineMerging, MergedGeometry)
{
    const ArrowsAnalysisParams params;
    std::vector<Line> merged;
    // Touching lines: exactly from one far end to the other.
    const std::vector<Line> bent = aroundJoint(0, 140, 100, 0);
    ASSERT_TRUE(mergeLines(bent, merged, params));
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_TRUE(sameEnds(merged[0], bent[0].p2, bent[1].p2, 0.0f));

    // Lines on top of each other flat on one height: the segment spanning both.
    merged.clear();
    ASSERT_TRUE(mergeLines({Line(PointF(0, 7), PointF(100, 7)), Line(PointF(20, 7), PointF(90, 7))}, merged, params));
    EXPECT_TRUE(sameEnds(merged[0], PointF(0, 7), PointF(100, 7), 1e-4f));

    // A retraced line: one line across the box of both, between them.
    merged.clear();
    ASSERT_TRUE(mergeLines({Line(PointF(0, 0), PointF(100, 0)), Line(PointF(99.95f, 0.1f), PointF(0.05f, 0.05f))}, merged,
                           params));
    EXPECT_NEAR(merged[0].length(), 100.0f, 0.05f);
    for (const PointF& end : {merged[0].p1, merged[0].p2}) {
        EXPECT_GE(end.y, 0.0f);
        EXPECT_LE(end.y, 0.1f);
    }
}

TEST(ArrowLineMerging, PairMergeFollowsTheLongerLine)
{
    // Not touching: the direction leans to the longer line and the result is clipped to the box.
    const Line longer(PointF(0, 0), PointF(200, 0));
    const Line shorter(PointF(50, 10), PointF(150, 20));
    const Line merged = mergeLinePair(shorter, longer, false, 4.0f, 1.0f);
    const float w = std::exp(-1.0f / 32.0f) / (4.0f * 2.5066283f);  // normal density at the length ratio 2
    EXPECT_NEAR(std::atan((merged.p2.y - merged.p1.y) / (merged.p2.x - merged.p1.x)), w * std::atan(0.1f), 1e-5f);
    EXPECT_NEAR(merged.p1.x, 0.0f, 1e-3f);
    EXPECT_NEAR(merged.p2.x, 200.0f, 1e-3f);
    // Through the shorter line's middle moved a share w toward the longer one's.
    const PointF m = PointF(100, 15) + (PointF(100, 0) - PointF(100, 15)) * w;
    EXPECT_NEAR(merged.squaredDistanceTo(m), 0.0f, 1e-3f);
}

// A shaft from (0, 0) to (300, 0) with its tip at the origin, and wing lines.
struct PairingRow {
    const char* name;
    std::vector<Line> lines;
    bool found;
    std::size_t shafts;
    std::size_t heads;
};

Line wing(const PointF& tip, double degrees, float length) { return Line(tip, tip + unit(degrees) * length); }

TEST(ArrowPairing, ShaftsAndHeads)
{
    const ArrowsAnalysisParams params;
    const Line shaft(PointF(0, 0), PointF(300, 0));
    const PointF tip(0, 0);
    const PairingRow rows[] = {
        {"a single straight stroke", {shaft}, false, 1, 0},
        {"a V head as two strokes crossing at the tip", {shaft, wing(tip, 30, 60), wing(tip, -30, 60)}, true, 1, 1},
        {"wings crossing a little beyond their ends", {shaft, wing(PointF(-3, 0), 30, 60), wing(PointF(-3, 0), -30, 60)}, true,
         1, 1},
        // The wings must open by 20 to 120 degrees.
        {"wings opening by 15 degrees", {shaft, wing(tip, 7.5, 60), wing(tip, -7.5, 60)}, false, 1, 0},
        {"wings opening by 130 degrees", {shaft, wing(tip, 65, 60), wing(tip, -65, 60)}, false, 1, 0},
        // The bisector must be parallel to a shaft within 35 degrees.
        {"bisector 40 degrees off the shaft", {shaft, wing(tip, 70, 60), wing(tip, 10, 60)}, false, 1, 0},
        // Score: squared distance of the apex from the shaft line minus the squared width, against
        // 0.4 * 300: a narrow head 40 away from the shaft line scores 1600 - 433.
        {"a lone head far beside the shaft", {shaft, wing(PointF(50, 40), 12, 50), wing(PointF(50, 40), -12, 50)}, false, 1,
         0},
        {"the same head on the shaft line", {shaft, wing(PointF(50, 0), 12, 50), wing(PointF(50, 0), -12, 50)}, true, 1, 1},
        // A stray line beyond the wings' reach stays over.
        {"a stray line", {shaft, wing(tip, 30, 60), wing(tip, -30, 60), Line(PointF(150, 80), PointF(250, 80))}, false, 1, 1},
        // A retraced wing joins its head.
        {"a retraced wing", {shaft, wing(tip, 30, 60), wing(tip, -30, 60), wing(PointF(2, 0.5f), 31, 55)}, true, 1, 1},
    };
    for (const PairingRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Line> shafts;
        std::vector<ArrowHead> heads;
        EXPECT_EQ(findShaftsAndHeads(row.lines, shafts, heads, {}, params), row.found);
        EXPECT_EQ(shafts.size(), row.shafts);
        EXPECT_EQ(heads.size(), row.heads);
    }
}

TEST(ArrowPairing, SecondShaftsAndSharedWings)
{
    const ArrowsAnalysisParams params;
    const Line shaft(PointF(0, 0), PointF(100, 0));
    struct Row {
        const char* name;
        Line other;
        std::size_t shafts;
    };
    // A further shaft must be longer than 0.7 of the longest line and parallel to it within 15 degrees.
    const Row rows[] = {
        {"parallel, 0.75 as long", Line(PointF(0, 30), PointF(75, 30)), 2},
        {"parallel, 0.7 as long", Line(PointF(0, 30), PointF(70, 30)), 1},
        {"0.9 as long, tilted 16 degrees", Line(PointF(0, 30), PointF(0, 30) + unit(16) * 90.0f), 1},
        {"0.9 as long, tilted 14 degrees", Line(PointF(0, 30), PointF(0, 30) + unit(14) * 90.0f), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Line> shafts;
        std::vector<ArrowHead> heads;
        findShaftsAndHeads({shaft, row.other}, shafts, heads, {}, params);
        EXPECT_EQ(shafts.size(), row.shafts);
    }

    // Two candidates share the wing at 30 degrees; the wider-open pair scores lower and is taken.
    const Line longShaft(PointF(0, 0), PointF(300, 0));
    std::vector<Line> shafts;
    std::vector<ArrowHead> heads;
    findShaftsAndHeads({longShaft, wing(PointF(0, 0), 30, 60), wing(PointF(0, 0), -35, 60), wing(PointF(0, 0), -12, 60)},
                       shafts, heads, {}, params);
    ASSERT_EQ(heads.size(), 1u);
    const float width = PointF::distance(heads[0].w1, heads[0].w2);
    EXPECT_NEAR(width, PointF::distance(unit(30) * 60.0f, unit(-35) * 60.0f), 1e-3f);
}

TEST(ArrowPairing, CandidateOrder)
{
    const ArrowHeadCandidate low{ArrowHead{}, 0, 1, -5.0f};
    const ArrowHeadCandidate high{ArrowHead{}, 2, 3, 7.0f};
    EXPECT_TRUE(compareHeadCandidates(low, high));
    EXPECT_FALSE(compareHeadCandidates(high, low));
    EXPECT_FALSE(compareHeadCandidates(low, low));
}

}  // namespace
}  // namespace SmartLines
}  // namespace Recognition
}  // namespace NRR
