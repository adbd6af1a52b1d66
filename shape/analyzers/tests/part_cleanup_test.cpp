// The part clean-up operations on small hand-built models: which parts each one merges or removes,
// and which it must leave alone.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "shape/analyzers/part_cleanup.h"
#include "shape/analyzers/tests/part_models.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {
namespace {

using namespace testhelpers;

const float Degree = 3.1415927f / 180.0f;
const PartsMergeParams Unused(FLT_MIN, FLT_MIN, FLT_MIN);

TEST(PartCleanup, CollinearPartsMergeInOneCall)
{
    ShapePartsInfo straight = polylineModel({PointF(0, 0), PointF(50, 1), PointF(100, 1), PointF(150, 0)}, 0);
    const PartsMergeParams params(FLT_MIN, 10 * Degree, 0.2f);
    EXPECT_TRUE(mergeCollinearParts(params, straight));
    ASSERT_EQ(straight.getParts().size(), 1u);
    EXPECT_TRUE(PointF::compare(straight.getParts()[0].chord.p2, PointF(150, 0)));

    // An open stroke whose last side runs on past its start along the first side closes there: the
    // last part takes over the first one.
    ShapePartsInfo overdrawn = polylineModel(
        {PointF(0, 0), PointF(100, 0), PointF(100, 100), PointF(-30, 100), PointF(-30, 0), PointF(20, 0)}, 0);
    EXPECT_TRUE(mergeCollinearParts(params, overdrawn));
    EXPECT_TRUE(overdrawn.isClosed());
    ASSERT_EQ(overdrawn.getParts().size(), 4u);
    EXPECT_TRUE(PointF::compare(overdrawn.getParts().back().chord.p1, PointF(-30, 0)));
    EXPECT_TRUE(PointF::compare(overdrawn.getParts().back().chord.p2, PointF(100, 0)));

    ShapePartsInfo square = polylineModel({PointF(0, 0), PointF(100, 0), PointF(100, 100), PointF(0, 100)}, 0);
    EXPECT_FALSE(mergeCollinearParts(params, square));
}

TEST(PartCleanup, MostObtuseCornerWithinTheAngle)
{
    struct Row {
        const char* name;
        std::vector<float> turns;
        std::size_t partsAfter;
        std::size_t mergedPart;  // the part that now ends where its neighbour ended
    };
    const Row rows[] = {
        {"30 degrees merges", {30}, 1, 0},
        {"35 degrees stays", {35}, 2, 0},
        {"the flatter of two joints", {80, 20, 10}, 3, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PointFVector corners = turningPath(PointF(0, 0), 100.0f, row.turns);
        ShapePartsInfo model = polylineModel(corners, 0);
        EXPECT_EQ(mergeMostObtuseCorner(Unused, model, 33 * Degree), row.partsAfter < corners.size() - 1);
        ASSERT_EQ(model.getParts().size(), row.partsAfter);
        if (row.partsAfter < corners.size() - 1) {
            const ShapePart& merged = model.getParts()[row.mergedPart];
            EXPECT_TRUE(merged.isStraight());
            EXPECT_TRUE(PointF::compare(merged.chord.p2, corners[row.mergedPart + 2]));
        }
    }
}

TEST(PartCleanup, ShortPartsMergeIntoANeighbour)
{
    ShapePartsInfo pair = polylineModel({PointF(0, 0), PointF(10, 0), PointF(10, 10)}, 0);
    EXPECT_TRUE(mergeShortParts(Unused, pair, 20.0f));
    ASSERT_EQ(pair.getParts().size(), 1u);

    // A 6-pixel part merges into the shorter of its neighbours (the 50-pixel one after it).
    ShapePartsInfo jog = polylineModel({PointF(0, 0), PointF(100, 0), PointF(106, 0), PointF(106, 50)}, 0);
    EXPECT_TRUE(mergeShortParts(Unused, jog, 10.0f));
    ASSERT_EQ(jog.getParts().size(), 2u);
    EXPECT_TRUE(PointF::compare(jog.getParts()[1].chord.p1, PointF(100, 0)));
}

TEST(PartCleanup, RetracedPartIsRemoved)
{
    // At 160 ppi the duplicates cleaner passes 0.16 inch (25.6 pixels) and 0.08.
    struct Row {
        const char* name;
        PointFVector corners;
        bool removed;
    };
    const Row rows[] = {
        // Back along the first part for a tenth of its length, 2 pixels off its line.
        {"short retrace", {PointF(0, 0), PointF(200, 0), PointF(180, 2)}, true},
        // As long, but turning off at a right angle: a real corner.
        {"right angle", {PointF(0, 0), PointF(200, 0), PointF(200, 20)}, false},
        {"equal halves", {PointF(0, 0), PointF(100, 0), PointF(100, 100)}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapePartsInfo model = polylineModel(row.corners, 0);
        EXPECT_EQ(removeRetracedPart(Unused, model, 25.6f, 0.08f), row.removed);
        EXPECT_EQ(model.getParts().size(), row.removed ? 1u : 2u);
    }
}

TEST(PartCleanup, HookAtTheStartIsRemoved)
{
    // 5 pixels back against the long part, within the 3-degree tolerance of the duplicates cleaner.
    const PartsMergeParams params(3 * Degree, FLT_MIN, FLT_MIN);
    ShapePartsInfo hooked = polylineModel({PointF(5, 0.1f), PointF(0, 0), PointF(200, 0)}, 0);
    EXPECT_TRUE(removeEndBacktracks(params, hooked));
    ASSERT_EQ(hooked.getParts().size(), 1u);
    EXPECT_TRUE(PointF::compare(hooked.getParts()[0].chord.p1, PointF(0, 0)));

    // Turning back by 170 degrees is a sharp corner, not a hook.
    ShapePartsInfo corner = polylineModel({PointF(5, 0.9f), PointF(0, 0), PointF(200, 0)}, 0);
    EXPECT_FALSE(removeEndBacktracks(params, corner));
}

TEST(PartCleanup, RoundedCornersLoseTheirArcs)
{
    // An open U of three straight sides whose two corners the pen rounded with quarter circles.
    const auto rounded = [] {
        ModelBuilder u(PointF(0, 200));
        u.lineTo(PointF(0, 20)).arc(circleArc(PointF(20, 20), 20.0f, 3.1415927f, 1.5707964f));
        u.lineTo(PointF(180, 0)).arc(circleArc(PointF(180, 20), 20.0f, 4.712389f, 1.5707964f));
        u.lineTo(PointF(200, 200));
        return u.build(0);
    };
    struct Row {
        const char* name;
        float lengthRatio;
        float maxSweep;
        std::size_t partsAfter;
    };
    const Row rows[] = {
        {"both corners", 0.9f, 3.1415927f, 3},
        {"arcs sweeping more than allowed", 0.9f, 1.0f, 5},
        {"arcs long against the sides", 0.1f, 3.1415927f, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapePartsInfo model = rounded();
        ASSERT_EQ(model.getParts().size(), 5u);
        EXPECT_EQ(removeRoundCorners(model, row.lengthRatio, row.maxSweep), row.partsAfter != 5);
        ASSERT_EQ(model.getParts().size(), row.partsAfter);
        for (const ShapePart& part : model.getParts()) {
            EXPECT_TRUE(row.partsAfter == 5 || part.isStraight());
        }
    }
}

TEST(PartCleanup, SmallPartsWithinTheLimit)
{
    // A zero-length part, a 9-pixel jog between long sides, and a smallest part among two short ones.
    ShapePartsInfo withDot = polylineModel({PointF(0, 0), PointF(100, 0), PointF(100, 0), PointF(100, 100)}, 0);
    EXPECT_TRUE(removeShortParts(PartLengthLimit(0.0f), withDot));
    EXPECT_EQ(withDot.getParts().size(), 2u);

    ShapePartsInfo jog = polylineModel({PointF(0, 0), PointF(200, 0), PointF(205, 8), PointF(205, 200)}, 0);
    EXPECT_FALSE(removeSmallMiddleParts(PartLengthLimit(5.0f), jog, 0.18f));
    EXPECT_TRUE(removeSmallMiddleParts(PartLengthLimit(25.6f), jog, 0.18f));
    ASSERT_EQ(jog.getParts().size(), 2u);
    EXPECT_TRUE(PointF::compare(jog.getParts()[1].chord.p1, PointF(205, 8)));

    ShapePartsInfo steps =
        polylineModel({PointF(0, 0), PointF(100, 0), PointF(100, 20), PointF(120, 20), PointF(120, 200)}, 0);
    EXPECT_EQ(removeSmallestPart(PartLengthLimit(10.0f), steps), -1);
    EXPECT_EQ(removeSmallestPart(PartLengthLimit(30.0f), steps), 1);  // 20 and 20: the first one
    EXPECT_EQ(steps.getParts().size(), 3u);

    // A closed model of parts of no length is not emptied by the middle-part walk.
    ShapePartsInfo dots = polylineModel({PointF(5, 5), PointF(5, 5), PointF(5, 5)}, 0, true);
    removeSmallMiddleParts(PartLengthLimit(25.6f), dots, 0.18f);
    EXPECT_EQ(dots.getParts().size(), 1u);
}

}  // namespace
}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR
