// Stroke preparation before any part is fitted: loop removal on unit cells, the recognizer's raw
// stroke copies and the trimming of end hooks.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "shape/geometry/loop_removal.h"
#include "shape/geometry/raw_stroke.h"
#include "shape/geometry/stroke_ends_trimmer.h"
#include "shape/geometry/tests/scribble_strokes.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace RecognitionAlgorithms {
namespace {

// A square loop of side `side` starting and ending at (0.5, 0.5), entered by a tail from below and
// left by a tail to the left, each of length `tail`. Both passes meet only in cell (0, 0); the loop
// runs from point 1 to point 5.
PointFVector loopWithTails(float side, float tail)
{
    const float e = 0.5f + side;
    return {PointF(0.5f, 0.5f - tail), PointF(0.5f, 0.5f), PointF(e, 0.5f), PointF(e, e),
            PointF(0.5f, e),           PointF(0.5f, 0.5f), PointF(0.5f - tail, 0.5f)};
}

TEST(LoopRemoval, CutsOnlyLoopsLongerThanTheFraction)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        PointFVector stroke;
        PointFVector expected;  // empty: the stroke comes back unchanged
    };
    const PointFVector loop95 = loopWithTails(22.5f, 2.0f);  // 90 of 94
    const Row rows[] = {
        {"empty", {}, {}},
        {"one point", {PointF(1, 1)}, {}},
        {"two points", {PointF(1, 1), PointF(5, 5)}, {}},
        {"straight", {PointF(0, 0), PointF(10, 3), PointF(20, 6), PointF(30, 9)}, {}},
        {"all points equal", {PointF(2, 2), PointF(2, 2), PointF(2, 2), PointF(2, 2)}, {}},
        // Loop 90 of total 100: exactly 0.9 is not more than 0.9.
        {"loop of exactly 0.9", loopWithTails(22.5f, 5.0f), {}},
        // The loop without the tails, closed at the integer corner of the crossing cell; the point
        // where the loop starts (index 1) is replaced by that corner.
        {"loop of 0.96", loop95, {PointF(0, 0), loop95[2], loop95[3], loop95[4], loop95[5], PointF(0, 0)}},
        // Neighbouring segments meeting in one cell are one pass, not a crossing.
        {"shared point in a cell", {PointF(0.2f, 0.2f), PointF(0.5f, 0.5f), PointF(0.8f, 0.2f), PointF(9, 9)}, {}},
        {"doubling back in a cell", {PointF(0.2f, 0.2f), PointF(0.8f, 0.8f), PointF(0.3f, 0.3f), PointF(9, 9)}, {}},
        // Non-finite points have no cell; such a stroke is left as it is.
        {"NaN point", {PointF(0.5f, -1.5f), PointF(0.5f, 0.5f), PointF(nan, 3), PointF(0.5f, 0.6f)}, {}},
        {"infinite point", {PointF(0, 0), PointF(FLT_MAX, FLT_MAX), PointF(0.5f, 0.5f)}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PointFVector result = removeLoop(row.stroke, 0.9f);
        if (row.expected.empty()) {
            ASSERT_EQ(result.size(), row.stroke.size());
            for (std::size_t i = 0; i < result.size(); ++i) {
                EXPECT_TRUE(std::memcmp(&result[i], &row.stroke[i], sizeof(PointF)) == 0) << i;
            }
        } else {
            testhelpers::expectPointsNear(result, row.expected, 0.0f);
        }
    }
}

// The stroke with every coordinate multiplied by 2^exponent, exactly.
PointFVector scaledByPowerOfTwo(const PointFVector& stroke, int exponent)
{
    PointFVector scaled;
    for (const PointF& p : stroke) {
        scaled.emplace_back(std::ldexp(p.x, exponent), std::ldexp(p.y, exponent));
    }
    return scaled;
}

// The plain search, every visit listed, sorted and merged, then the longest loop, on the cells
// removeLoop walks: on cells of side 2^k it is the unit search on the stroke scaled by 2^-k, scaled
// back.
PointFVector plainSearchCut(const PointFVector& stroke, float fraction)
{
    if (stroke.size() < 3) {
        return stroke;
    }
    const int k = planLoopWalk(stroke, fraction).cellShift;
    const PointFVector scaled = scaledByPowerOfTwo(stroke, -k);
    return scaledByPowerOfTwo(cutLargestLoop(repeatedCellVisits(strokeCellVisits(scaled)), scaled, fraction), k);
}

TEST(LoopRemoval, LargeStrokesAreCutOnAGridBoundedByTheirPoints)
{
    // A loop a few thousand pixels across walks some tens of thousands of cells: unit cells.
    PointFVector large = loopWithTails(22.5f, 2.0f);
    for (PointF& p : large) {
        p = p * 100.0f;
    }
    EXPECT_EQ(planLoopWalk(large, 0.9f).cellShift, 0);
    const PointFVector cut = removeLoop(large, 0.9f);
    ASSERT_EQ(cut.size(), 6u);
    EXPECT_TRUE(PointF::compare(cut.front(), cut.back()));

    // The same loop at a scale of 10^6 would pass tens of millions of unit cells, and the stroke that
    // fuzzing found reaches 7.2 million pixels out with 127 points: both are walked on cells coarse
    // enough to stay within the budget of their points, into a table of a few MB at most. The loop is
    // still cut, at the corner of a coarse cell.
    PointFVector absurd = loopWithTails(22.5f, 2.0f);
    for (PointF& p : absurd) {
        p = p * 1.0e6f;
    }
    for (const PointFVector& stroke : {absurd, inkshape_test::farReachingStroke(126)}) {
        const LoopWalkPlan plan = planLoopWalk(stroke, 0.9f);
        ASSERT_TRUE(plan.walks());
        EXPECT_GT(plan.cellShift, 0);
        EXPECT_LE(plan.walkedCells, loopCellBudget(stroke.size()));
        EXPECT_LE(plan.tableSlots * LoopTableEntryBytes, std::size_t(4) << 20);
    }
    const PointFVector absurdCut = removeLoop(absurd, 0.9f);
    ASSERT_EQ(absurdCut.size(), 6u);
    EXPECT_TRUE(PointF::compare(absurdCut.front(), absurdCut.back()));
    // A far-reaching stroke of any length the recognizer's callers send at once: the budget, and so
    // the walk and its table (at most four slots per cell), grows with the points alone.
    EXPECT_EQ(loopCellBudget(0), loopCellBudget(255));
    EXPECT_LE(4 * loopCellBudget(255) * static_cast<std::int64_t>(LoopTableEntryBytes), std::int64_t(16) << 20);
    EXPECT_EQ(loopCellBudget(20000), 2 * loopCellBudget(10000));

    // The unit-cell search keeps its own cap per segment.
    EXPECT_TRUE(segmentCells(PointF(0, 0), PointF(3.0e9f, 0)).empty());
}

TEST(LoopRemoval, SegmentCellsFormAFourConnectedChain)
{
    struct Row {
        PointF p, q;
        Cell first, last;
    };
    const Row rows[] = {
        {PointF(0.5f, 0.5f), PointF(3.5f, 1.5f), {0, 0}, {3, 1}},
        {PointF(0.5f, 3.5f), PointF(0.5f, 0.5f), {0, 0}, {0, 3}},  // steep: walked upwards from the lower end
        {PointF(-2.5f, 4.2f), PointF(5.1f, -2.9f), {-3, 4}, {5, -3}},
        // Equal spans, and spans whose last major step is also a minor step: the chain still ends in
        // the end cell rather than one cell past it.
        {PointF(-2.5f, 4.2f), PointF(5.1f, -3.9f), {-3, 4}, {5, -4}},
        {PointF(0.5f, 0.5f), PointF(4.5f, 3.5f), {0, 0}, {4, 3}},
        {PointF(0.2f, 0.3f), PointF(0.7f, 0.9f), {0, 0}, {0, 0}},  // inside one cell
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p.x << "," << row.p.y);
        const std::vector<Cell> cells = segmentCells(row.p, row.q);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front(), row.first);
        EXPECT_EQ(cells.back(), row.last);
        // One cell per step along either axis: |dx| + |dy| + 1 cells, each beside the previous.
        const int steps = std::abs(row.last.first - row.first.first) + std::abs(row.last.second - row.first.second);
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(steps + 1));
        for (std::size_t i = 1; i < cells.size(); ++i) {
            EXPECT_EQ(std::abs(cells[i].first - cells[i - 1].first) + std::abs(cells[i].second - cells[i - 1].second), 1);
        }
    }
}

// removeLoop finds its cut from the stroke's two ends alone; it must cut exactly where the search over
// all visits, sorted, cuts, on the same cells.
TEST(LoopRemoval, CutsExactlyWhereTheSortedCellSearchCuts)
{
    struct Row {
        std::string name;
        PointFVector stroke;
    };
    std::vector<Row> rows;
    // Loops of 0.86 to 0.98 of the stroke around the cut-off, their crossing below the origin.
    for (const float tail : {0.5f, 1.0f, 2.0f, 2.4f, 2.6f, 5.0f, 20.0f}) {
        PointFVector stroke = loopWithTails(22.5f, tail);
        for (PointF& p : stroke) {
            p = p - PointF(30, 17);
        }
        rows.push_back({"loop with tails of " + std::to_string(tail), stroke});
    }
    // The end runs back along the first side: every cell of that side closes a loop of the same
    // length, and the lowest one must win.
    rows.push_back({"end retraces the first side",
                    {PointF(-7.5f, -3.5f), PointF(12.5f, -3.5f), PointF(12.5f, 16.5f), PointF(-7.5f, 16.5f),
                     PointF(-7.5f, -3.5f), PointF(4.5f, -3.5f)}});
    // Length 100: the first pass through cell (0, 0) runs from 9.8 to 10.2, across the tenth of the
    // stroke where loops long enough to cut must start, and the loop from its end (89.7) is not cut;
    // from the pass's middle it would be (90.1).
    rows.push_back({"first pass across the head's end",
                    {PointF(0.5f, -9.3f), PointF(0.5f, 0.5f), PointF(0.9f, 0.5f), PointF(23.25f, 0.5f),
                     PointF(23.25f, 22.85f), PointF(0.5f, 22.85f), PointF(0.5f, 0.6f), PointF(0.4f, 0.6f)}});
    // One segment holds most of the length, so the stroke's two ends meet within it.
    rows.push_back({"long middle segment",
                    {PointF(0.5f, 0.5f), PointF(1.5f, 3.5f), PointF(300.5f, 200.5f), PointF(0.5f, 2.5f),
                     PointF(-2.5f, 0.5f)}});
    rows.push_back({"there and back", {PointF(0.5f, 0.5f), PointF(40.5f, 9.5f), PointF(0.5f, 0.5f)}});
    rows.push_back({"all points equal", PointFVector(6, PointF(3.5f, 3.5f))});
    PointFVector spiral;
    for (int k = 0; k < 400; ++k) {
        const float a = 0.05f * static_cast<float>(k);
        spiral.emplace_back(40.0f * std::cos(a) + 0.1f * static_cast<float>(k), 30.0f * std::sin(a));
    }
    rows.push_back({"spiral crossing itself", spiral});
    // Strokes far larger than their points, walked on coarse cells: the fuzzed stroke, scribbles
    // scaled up by a power of two (the same cells as the original, scaled) and by 3,000.
    rows.push_back({"far-reaching stroke", inkshape_test::farReachingStroke(126)});
    for (int seed = 1; seed <= 6; ++seed) {
        PointFVector closed = inkshape_test::zigzagScribble(seed, 30 * seed, 60, 20, 2);
        closed.insert(closed.end(), closed.begin(), closed.begin() + 3);
        rows.push_back({"closed zigzag times 2^14, " + std::to_string(seed), scaledByPowerOfTwo(closed, 14)});
        PointFVector random = inkshape_test::randomPointScribble(seed, 20 * seed, 50);
        for (PointF& p : random) {
            p = p * 3000.0f;
        }
        rows.push_back({"random points times 3000, " + std::to_string(seed), random});
    }
    for (int seed = 1; seed <= 40; ++seed) {
        // Dense crossings everywhere, and scribbles whose end comes back over their start.
        rows.push_back({"random points " + std::to_string(seed), inkshape_test::randomPointScribble(seed, 5 + seed, 12)});
        PointFVector closed = inkshape_test::zigzagScribble(seed, 20 * seed, 40 + seed, 20, 1 + seed % 3);
        closed.insert(closed.end(), closed.begin(), closed.begin() + 3);
        rows.push_back({"closed zigzag " + std::to_string(seed), closed});
    }
    // Strokes whose head passes most cells of its box gather the passes in a grid over the box, the
    // others in a hash table: the rows hold both kinds.
    int grids = 0;
    int tables = 0;
    for (const Row& row : rows) {
        for (const float fraction : {0.9f, 0.5f, 0.2f, 0.0f}) {
            SCOPED_TRACE(row.name + ", fraction " + std::to_string(fraction));
            const LoopWalkPlan plan = planLoopWalk(row.stroke, fraction);
            if (plan.walks()) {
                ++(plan.gridCells > 0 ? grids : tables);
                EXPECT_LE(plan.gridCells * 8, static_cast<std::int64_t>(plan.tableSlots * LoopTableEntryBytes));
            }
            const PointFVector expected = plainSearchCut(row.stroke, fraction);
            const PointFVector result = removeLoop(row.stroke, fraction);
            ASSERT_EQ(result.size(), expected.size());
            EXPECT_TRUE(std::memcmp(result.data(), expected.data(), result.size() * sizeof(PointF)) == 0);
            // The cut made in the stroke's own list gives the same points in the same storage.
            PointFVector inPlace = row.stroke;
            const PointF* storage = inPlace.data();
            removeLoopFromStroke(inPlace, fraction);
            ASSERT_EQ(inPlace.size(), expected.size());
            EXPECT_TRUE(std::memcmp(inPlace.data(), expected.data(), inPlace.size() * sizeof(PointF)) == 0);
            EXPECT_EQ(inPlace.data(), storage);
        }
    }
    EXPECT_GT(grids, 20);
    EXPECT_GT(tables, 20);
}

TEST(RawStroke, DropsConsecutiveRepeatsAndKeepsItsIndex)
{
    const RawStroke stroke({PointF(1, 1), PointF(1, 1), PointF(2, 2), PointF(1, 1)}, 7);
    testhelpers::expectPointsNear(stroke.getPoints(), {PointF(1, 1), PointF(2, 2), PointF(1, 1)}, 0.0f);
    EXPECT_EQ(stroke.getIndex(), 7);
    EXPECT_TRUE(RectF::compare(stroke.getBounds(), RectF(1, 1, 2, 2)));
    EXPECT_TRUE(RectF::compare(RawStroke({}, 0).getBounds(), RectF()));
}

// Points along the x axis whose consecutive distances are the given steps.
PointFVector pointsWithSteps(const std::vector<std::pair<unsigned, float>>& runs)
{
    PointFVector points{PointF(0, 0)};
    for (const auto& run : runs) {
        for (unsigned k = 0; k < run.first; ++k) {
            points.emplace_back(points.back().x + run.second, 0.0f);
        }
    }
    return points;
}

TEST(StrokeEndsTrimmer, CutsWholePiecesWithinTheLimit)
{
    struct Row {
        const char* name;
        PointFVector points;
        std::vector<unsigned> corners;
        float maxTrim;
        float fraction;
        StrokeEndsTrimmer::Range range;
        std::vector<unsigned> corners2;
        std::size_t points2;
    };
    const Row rows[] = {
        // Pieces 5, 90, 5: limit min(100 * 0.2, 50) = 20 cuts one piece at each end.
        {"hooks at both ends", pointsWithSteps({{10, 0.5f}, {90, 1.0f}, {10, 0.5f}}), {0, 10, 100, 110}, 50.0f, 0.2f,
         {1, 3}, {0, 90}, 91},
        // With three corners the end keeps all three: only the start is cut.
        {"three corners", pointsWithSteps({{10, 0.5f}, {100, 1.0f}}), {0, 10, 110}, 50.0f, 0.2f, {1, 3}, {0, 100}, 101},
        // A piece exactly as long as the limit (5 = max trim) is cut.
        {"equal limit", pointsWithSteps({{10, 0.5f}, {90, 1.0f}, {10, 0.5f}}), {0, 10, 100, 110}, 5.0f, 0.2f, {1, 3},
         {0, 90}, 91},
        {"limit just below", pointsWithSteps({{10, 0.5f}, {90, 1.0f}, {10, 0.5f}}), {0, 10, 100, 110}, 4.99f, 0.2f,
         {0, 4}, {0, 10, 100, 110}, 111},
        // Short pieces everywhere: the start would keep from corner 3 and the end up to corner 3.
        {"hooks that meet", pointsWithSteps({{4, 1.0f}}), {0, 1, 2, 3, 4}, 50.0f, 1.0f, {0, 5}, {0, 1, 2, 3, 4}, 5},
        {"two corners", pointsWithSteps({{4, 1.0f}}), {0, 4}, 50.0f, 1.0f, {0, 2}, {0, 4}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const StrokeEndsTrimmer trimmer(row.maxTrim, row.fraction);
        EXPECT_EQ(trimmer.findKeptRange(row.points, row.corners), row.range);
        PointFVector points = row.points;
        std::vector<unsigned> corners = row.corners;
        trimmer.trim(points, corners);
        EXPECT_EQ(corners, row.corners2);
        ASSERT_EQ(points.size(), row.points2);
        // The kept points start at the first kept corner of the original.
        EXPECT_EQ(points.front().x, row.points[row.corners[row.range.first]].x);
    }
}

TEST(StrokeEndsTrimmer, PolylineLengthRoundsEachSegment)
{
    const PointFVector points{PointF(0, 0), PointF(3, 4), PointF(3, 4), PointF(6, 8)};
    EXPECT_FLOAT_EQ(polylineLengthBetween(points, 0, 3), 10.0f);
    EXPECT_FLOAT_EQ(polylineLengthBetween(points, 1, 2), 0.0f);
    EXPECT_FLOAT_EQ(polylineLengthBetween(points, 3, 1), 0.0f);
}

}  // namespace
}  // namespace RecognitionAlgorithms
}  // namespace NRR
