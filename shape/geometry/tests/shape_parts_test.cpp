// The stroke-parts model (copy-on-write sharing, cached measures, editing operations) and its raster
// mask.
#include <cmath>

#include <gtest/gtest.h>

#include "shape/geometry/shape_parts_info.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace RecognitionAlgorithms {
namespace {

ShapePart straightPart(const PointFVector& points, int first, int last)
{
    ShapePart part(points, first, last);
    part.segment = part.chord;
    return part;
}

// A closed square of side 10 as four straight parts over eight points (a midpoint on every side).
ShapePartsInfo squareModel()
{
    const PointFVector points{PointF(0, 0),   PointF(5, 0),  PointF(10, 0), PointF(10, 5),
                              PointF(10, 10), PointF(5, 10), PointF(0, 10), PointF(0, 5)};
    ShapePartVector parts{straightPart(points, 0, 2), straightPart(points, 2, 4), straightPart(points, 4, 6),
                          straightPart(points, 6, 0)};
    parts[3].chord = Line(points[6], points[0]);
    parts[3].segment = parts[3].chord;
    return ShapePartsInfo(parts, points, 3, true);
}

TEST(ShapePartsInfo, CopiesShareUntilOneIsEdited)
{
    const ShapePartsInfo original = squareModel();
    EXPECT_FLOAT_EQ(original.getTotalLength(), 40.0f);  // fills the shared cache
    ShapePartsInfo copy = original;
    EXPECT_TRUE(copy.sharesStateWith(original));

    copy.setClosed(true);  // the current value: nothing to edit, still shared
    EXPECT_TRUE(copy.sharesStateWith(original));

    copy.removePart(0);
    EXPECT_FALSE(copy.sharesStateWith(original));
    EXPECT_EQ(copy.getParts().size(), 3u);
    EXPECT_FLOAT_EQ(copy.getTotalLength(), 30.0f);
    EXPECT_EQ(original.getParts().size(), 4u);
    EXPECT_FLOAT_EQ(original.getTotalLength(), 40.0f);
    EXPECT_TRUE(original.isClosed());

    // An unshared model is edited in place.
    const ShapePartVector* before = &copy.getParts();
    copy.setClosed(false);
    copy.mergeWithNext(0);
    EXPECT_EQ(&copy.getParts(), before);
    EXPECT_FALSE(copy.isClosed());
    EXPECT_TRUE(original.isClosed());

    // A branch that edits its copy never changes the mask of the source either.
    ShapePartsInfo other = original;
    EXPECT_TRUE(original.getPointsMapping().contains(PointF(5, 5)));
    other.appendParts(squareModel(), true);
    EXPECT_EQ(other.getPoints().size(), 8u + 12u);
    EXPECT_EQ(original.getPoints().size(), 8u);
    EXPECT_TRUE(original.getPointsMapping().hasBounds());
    EXPECT_TRUE(original.getPointsMapping().contains(PointF(5, 5)));
}

TEST(ShapePartsInfo, MeasuresAndRatios)
{
    const ShapePartsInfo square = squareModel();
    EXPECT_EQ(square.countStraightParts(), 4u);
    EXPECT_EQ(square.countArcParts(), 0u);
    EXPECT_FLOAT_EQ(square.getStraightPartsRatio(), 1.0f);
    EXPECT_FLOAT_EQ(square.getStraightLengthRatio(), 1.0f);
    EXPECT_TRUE(RectF::compare(square.getBounds(), RectF(0, 0, 10, 10)));
    EXPECT_FLOAT_EQ(square.centroid().x, 5.0f);

    const ShapePartsInfo empty;
    EXPECT_FALSE(empty.hasParts());
    EXPECT_FLOAT_EQ(empty.getStraightPartsRatio(), 0.0f);
    EXPECT_FLOAT_EQ(empty.getStraightLengthRatio(), -1.0f);

    // Parts of length 0 (one repeated point) leave the ratio undefined: -1.
    const PointFVector same{PointF(3, 3), PointF(3, 3), PointF(3, 3)};
    ShapePart unclassified;
    unclassified.firstIndex = 0;
    unclassified.lastIndex = 2;
    EXPECT_FLOAT_EQ(ShapePartsInfo({unclassified}, same, 0, false).getStraightLengthRatio(), -1.0f);

    // Points on one horizontal line have an empty bounding rectangle.
    const PointFVector flat{PointF(0, 2), PointF(9, 2)};
    EXPECT_FLOAT_EQ(ShapePartsInfo({straightPart(flat, 0, 1)}, flat, 0, false).getBounds().getHeight(), 0.0f);
}

TEST(ShapePartsInfo, MergeSplitAndRotate)
{
    // Merging the last part takes part 0 with it and stays last.
    ShapePartsInfo merged = squareModel();
    merged.mergeWithNext(3);
    ASSERT_EQ(merged.getParts().size(), 3u);
    const ShapePart& last = merged.getParts().back();
    EXPECT_EQ(last.firstIndex, 6);
    EXPECT_EQ(last.lastIndex, 2);
    EXPECT_TRUE(PointF::compare(last.segment.p1, PointF(0, 10)));
    EXPECT_TRUE(PointF::compare(last.segment.p2, PointF(10, 0)));

    // Rotation renumbers every index modulo the point count.
    ShapePartsInfo rotated = squareModel();
    rotated.rotateParts(0);
    EXPECT_EQ(rotated.getParts()[1].firstIndex, 2);
    rotated.rotateParts(2);
    EXPECT_EQ(rotated.getParts()[0].firstIndex, 0);
    EXPECT_EQ(rotated.getParts()[0].lastIndex, 2);
    EXPECT_EQ(rotated.getParts()[1].lastIndex, 4);
    EXPECT_EQ(rotated.getParts()[2].firstIndex, 4);
    EXPECT_EQ(rotated.getParts()[3].lastIndex, 0);
    EXPECT_TRUE(PointF::compare(rotated.getPoints()[0], PointF(10, 10)));

    // An arc whose farthest point from the centre is an end is split where it leaves its chord most.
    const PointFVector bow{PointF(0, 0), PointF(3, 2), PointF(6, 3), PointF(9, 2), PointF(12, 0)};
    ShapePart arcPart(bow, 0, 4);
    // Centre (0, -10): the end (12, 0) is farthest from it, so the split goes where the chord is left
    // most, at (6, 3).
    arcPart.arc = EllipticArc(Ellipse(1, 1, 0, 0, 10, 100 - 125), 0.0f, 1.0f);
    ShapePartsInfo split({arcPart}, bow, 0, false);
    split.splitArcPart(0);
    ASSERT_EQ(split.getParts().size(), 2u);
    EXPECT_EQ(split.getParts()[0].lastIndex, 2);
    EXPECT_EQ(split.getParts()[1].firstIndex, 2);
    EXPECT_TRUE(split.getParts()[0].isStraight() && split.getParts()[1].isStraight());

    // All points on the chord: nothing to split at.
    const PointFVector flat{PointF(0, 0), PointF(4, 0), PointF(8, 0)};
    ShapePart flatArc(flat, 0, 2);
    flatArc.arc = EllipticArc(Ellipse(1, 1, 0, -4, 0, 16 - 1), 0.0f, 1.0f);
    ShapePartsInfo unchanged({flatArc}, flat, 0, false);
    unchanged.splitArcPart(0);
    EXPECT_EQ(unchanged.getParts().size(), 1u);
}

TEST(ShapePartsInfo, AppendAndJoin)
{
    const PointFVector loop{PointF(0, 0), PointF(4, 0), PointF(4, 4)};
    ShapePart whole(loop, 1, 1);
    whole.segment = Line(loop[1], loop[2]);
    const ShapePartsInfo source({whole}, loop, 5, true);

    // A part with first == last brings the whole loop and its first point again.
    ShapePartsInfo appended;
    appended.appendParts(source, true);
    testhelpers::expectPointsNear(appended.getPoints(), {loop[1], loop[2], loop[0], loop[1]}, 0.0f);
    EXPECT_EQ(appended.getParts()[0].firstIndex, 0);
    EXPECT_EQ(appended.getParts()[0].lastIndex, 3);
    EXPECT_EQ(appended.getStrokeIndexes(), std::vector<unsigned>{5});

    // Joining into an empty model forward shares the other model's state.
    ShapePartsInfo joined;
    joined.join(source, true);
    EXPECT_TRUE(joined.sharesStateWith(source));

    // Backward: reversed points and stroke indexes, parts mirrored.
    const ShapePartsInfo square = squareModel();
    ShapePartsInfo reversed;
    reversed.join(square, false);
    ASSERT_EQ(reversed.getParts().size(), 4u);
    EXPECT_TRUE(PointF::compare(reversed.getPoints()[0], PointF(0, 5)));
    EXPECT_EQ(reversed.getParts()[0].firstIndex, 7 - 0);  // from the square's last part (6, 0)
    EXPECT_EQ(reversed.getParts()[0].lastIndex, 7 - 6);
    EXPECT_TRUE(PointF::compare(reversed.getParts()[1].segment.p1, PointF(0, 10)));  // (4, 6) turned round
    EXPECT_EQ(reversed.getParts()[1].firstIndex, 1);
    EXPECT_EQ(reversed.getParts()[1].lastIndex, 3);

    // Joining forward after existing parts shifts the other model's indexes.
    ShapePartsInfo both = square;
    both.join(source, true);
    EXPECT_EQ(both.getParts().back().firstIndex, 8 + 1);
    EXPECT_EQ(both.getStrokeIndexes(), (std::vector<unsigned>{3, 5}));
    EXPECT_FALSE(both.isSingleStroke());
}

TEST(ShapePointsMapping, MasksTheInsideOfClosedPolygons)
{
    const PointF nowhere(1000, 1000);
    struct Probe {
        PointF p;
        bool inside;
    };
    struct Row {
        const char* name;
        PointFVector polygon;
        RectF rect;
        std::vector<Probe> probes;
    };
    const Row rows[] = {
        {"unit square",
         {PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1)},
         RectF(0, 0, 1, 1),
         {{PointF(0.5f, 0.5f), true}, {PointF(1.0f, 0.5f), true}, {PointF(-0.04f, 0.5f), false}, {nowhere, false}}},
        // A U: the notch between the arms is reached by the outside fill from the border.
        {"U shape",
         {PointF(0, 0), PointF(10, 0), PointF(10, 30), PointF(20, 30), PointF(20, 0), PointF(30, 0), PointF(30, 40),
          PointF(0, 40)},
         RectF(0, 0, 30, 40),
         {{PointF(15, 10), false}, {PointF(15, 35), true}, {PointF(5, 10), true}, {PointF(25, 10), true}}},
        // Pockets open to the right and to the bottom: the outside fill from the top-left corner
        // reaches them only by walking back left and back up.
        {"pockets open right and down",
         {PointF(0, 0), PointF(40, 0), PointF(40, 15), PointF(20, 15), PointF(20, 25), PointF(40, 25), PointF(40, 40),
          PointF(12, 40), PointF(12, 28), PointF(5, 28), PointF(5, 40), PointF(0, 40)},
         RectF(0, 0, 40, 40),
         {{PointF(30, 20), false}, {PointF(8.5f, 35), false}, {PointF(10, 10), true}, {PointF(30, 33), true},
          {PointF(2.5f, 35), true}}},
        // Zero height: the rows are not finite, land on the border, and nothing is inside.
        {"degenerate rectangle",
         {PointF(0, 5), PointF(10, 5)},
         RectF(0, 5, 10, 5),
         {{PointF(5, 5), false}, {PointF(0, 5), false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapePointsMapping mapping;
        EXPECT_FALSE(mapping.contains(PointF(0, 0)));  // unbuilt
        mapping.build(row.polygon, row.rect);
        for (const Probe& probe : row.probes) {
            SCOPED_TRACE(testing::Message() << probe.p.x << "," << probe.p.y);
            EXPECT_EQ(mapping.contains(probe.p), probe.inside);
        }
    }

    // The right edge of the grid falls into the last column; a rebuild after a reset keeps nothing.
    ShapePointsMapping mapping;
    mapping.build({PointF(0, 0), PointF(56, 0), PointF(56, 56), PointF(0, 56)}, RectF(0, 0, 56, 56));
    unsigned column = 0;
    unsigned row = 0;
    mapping.cellOf(PointF(mapping.getBounds().right(), 20), column, row);
    EXPECT_EQ(column, 55u);
    mapping.resetBounds();
    EXPECT_FALSE(mapping.hasBounds());
    mapping.build({PointF(0, 0), PointF(56, 0), PointF(0, 56)}, RectF(0, 0, 56, 56));
    EXPECT_FALSE(mapping.contains(PointF(40, 40)));
    EXPECT_TRUE(mapping.contains(PointF(10, 10)));
}

}  // namespace
}  // namespace RecognitionAlgorithms
}  // namespace NRR
