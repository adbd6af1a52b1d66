// ShapeInfo and the shared geometry behind it: sharing between copies, cloning, comparison, turning,
// axis snapping, translation, shapes without geometry; the properties factory and RecognitionItem.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "shape/geometry/polyline_properties.h"
#include "shape/geometry/recognition_item.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/shape_properties_factory.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace Recognition {
namespace {

// Exercises shapes as light handles: relevance and trace belong to each ShapeInfo, while points
// and angle sit in a geometry object that copies share and clone() duplicates. The factory tests
// check which geometry class a type gets and that some types get none, the case in which ShapeInfo
// must fall back to neutral results. The item tests follow shapes into a candidate list and
// through its sort by relevance. Much of the input is this one constant square, so expected values
// can be worked by hand: centroid (2, 2), length 12 as an open line and 16 when closed.
const PointFVector Square = {PointF(0, 0), PointF(4, 0), PointF(4, 4), PointF(0, 4)};

// The points turned about their centroid by the angle, computed in double.
PointFVector turnedAboutCentroid(const PointFVector& points, double angle)
{
    // Sums stay in double and are narrowed to float only on output, so the expected points add
    // little rounding of their own to the 2e-6 tolerance they are compared with. An empty list
    // would divide by zero; the caller passes Square.
    double cx = 0, cy = 0;
    for (const PointF& p : points) {
        cx += p.x;
        cy += p.y;
    }
    cx /= points.size();
    cy /= points.size();
    PointFVector out;
    for (const PointF& p : points) {
        const double dx = p.x - cx, dy = p.y - cy;
        // A positive angle turns +x towards +y. For Square and a quarter turn, (0, 0) has dx = dy
        // = -2 and goes to (2 + 2, 2 - 2) = (4, 0).
        out.emplace_back(float(cx + dx * std::cos(angle) - dy * std::sin(angle)),
                         float(cy + dy * std::cos(angle) + dx * std::sin(angle)));
    }
    return out;
}

TEST(ShapeInfo, DefaultIsAnInvalidUnknown)
{
    const ShapeInfo info;
    EXPECT_EQ(info.getShapeType(), ShapeType::Unknown);
    EXPECT_EQ(info.getRelevance(), 0.0f);
    ASSERT_TRUE(info.properties());
    EXPECT_EQ(info.properties()->getShapeType(), ShapeType::Unknown);
    EXPECT_TRUE(info.getRecognizedPoints().empty());
    EXPECT_FALSE(info.isValid());
    EXPECT_EQ(info.shapeTypeToString(), "Unknown");
    // Validity does not hang on the type alone: an Unknown shape that was given a point is valid,
    // while the default one above, with no points, is not.
    EXPECT_TRUE(ShapeInfo(ShapeType::Unknown, {PointF(1, 1)}).isValid());
}

TEST(ShapeInfo, CopiesShareGeometryButNotRelevanceOrTrace)
{
    ShapeInfo first(ShapeType::Rect, Square);
    EXPECT_EQ(first.getRelevance(), 1.0f);
    first.setTrace("origin");
    ShapeInfo copy(first);
    EXPECT_EQ(copy.getTrace(), "origin");
    // Comparing the raw pointers proves that the geometry is the same object, which equal points
    // would not.
    EXPECT_EQ(copy.properties().get(), first.properties().get());

    const PointFVector moved = {PointF(1, 1), PointF(5, 1), PointF(5, 5), PointF(1, 5)};
    copy.setRecognizedPoints(moved);
    // The points were set through the copy but are read through the original, so a caller who
    // wants to edit a copy alone has to clone it first. Tolerance 0 demands exact values.
    testhelpers::expectPointsNear(first.getRecognizedPoints(), moved, 0.0f);
    copy.setRelevance(0.25f);
    copy.setTrace("copy");
    EXPECT_EQ(first.getRelevance(), 1.0f);
    EXPECT_EQ(first.getTrace(), "origin");

    ShapeInfo assigned;
    assigned = first;
    EXPECT_EQ(assigned.properties().get(), first.properties().get());
    EXPECT_EQ(assigned.getShapeType(), ShapeType::Rect);
    assigned = assigned;  // self-assignment keeps the shape
    EXPECT_EQ(assigned.getShapeType(), ShapeType::Rect);
}

TEST(ShapeInfo, CloneOwnsItsGeometryAndDropsTheTrace)
{
    ShapeInfo original(ShapeType::Rect, Square, 0.75f);
    original.setTrace("x");
    ShapeInfo clone = original.clone();
    EXPECT_EQ(clone.getTrace(), "");
    EXPECT_EQ(clone.getRelevance(), 0.75f);
    EXPECT_EQ(clone.getShapeType(), ShapeType::Rect);
    // An assertion rather than an expectation, because the edit and the address ordering below
    // make sense only if the two geometries are distinct objects.
    ASSERT_NE(clone.properties().get(), original.properties().get());
    EXPECT_TRUE(ShapeInfo::compare(clone, original));
    clone.setRecognizedPoints({PointF(9, 9)});
    EXPECT_EQ(original.getRecognizedPoints().size(), 4u);

    // operator< is the order of the geometry objects' addresses: exactly one direction holds.
    const bool cloneFirst = std::less<const ShapePropertiesBase*>()(clone.properties().get(), original.properties().get());
    EXPECT_EQ(clone < original, cloneFirst);
    EXPECT_EQ(original < clone, !cloneFirst);
    // A copy shares the geometry, so both sides have the same address and neither is less: under
    // this order copies count as equivalent.
    EXPECT_FALSE(original < ShapeInfo(original));
}

TEST(ShapeInfo, CompareUsesGeometryAndExactRelevanceNotAngle)
{
    const ShapeInfo a(ShapeType::Rect, Square);
    ShapeInfo b(a);
    EXPECT_TRUE(ShapeInfo::compare(a, b));
    // b still shares its geometry with a, so relevance 0.5 against 1.0 is the only difference that
    // can make the comparison fail.
    b.setRelevance(0.5f);
    EXPECT_FALSE(ShapeInfo::compare(a, b));

    // With four arguments the third is the angle and the fourth the relevance; with three, as in
    // the clone test, the third is the relevance. Relevance is kept at 1 here so that only the
    // angle differs from a.
    const ShapeInfo turned(ShapeType::Rect, Square, 0.7f, 1.0f);
    EXPECT_EQ(turned.angle(), 0.7f);
    EXPECT_TRUE(ShapeInfo::compare(a, turned));
    EXPECT_FALSE(ShapeInfo::compare(a, ShapeInfo(ShapeType::Square, Square)));
    EXPECT_FALSE(ShapeInfo::compare(a, ShapeInfo(ShapeType::Rect, {PointF(0, 0), PointF(4, 0), PointF(4, 4)})));
    // One coordinate is off by 4e-7, so points are compared with a small tolerance, unlike
    // relevance.
    EXPECT_TRUE(ShapeInfo::compare(a, ShapeInfo(ShapeType::Rect, {PointF(0, 4e-7f), PointF(4, 0), PointF(4, 4),
                                                                  PointF(0, 4)})));
}

TEST(ShapeInfo, AdjustToAxisSnapsWithinTheTolerance)
{
    // The angles probe both sides of the default tolerance: 0.1 from an axis snaps and 0.3 does
    // not. An angle of 6.2 lies about 0.083 below a full turn, so it is turned forward by that
    // much rather than back by 6.2. A shape already on an axis reports false because nothing was
    // turned.
    struct Row {
        const char* name;
        float angle;
        bool turned;
        double turn;  // expected rotation about the centroid
    } const rows[] = {
        {"near 0", 0.1f, true, -0.1},
        {"near pi/2", 1.5f, true, 3.14159265358979 / 2 - 1.5},
        {"near 2*pi", 6.2f, true, 6.2831855 - 6.2},
        {"between axes", 0.3f, false, 0.0},
        {"already 0", 0.0f, false, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapeInfo info(ShapeType::Rect, Square, row.angle, 1.0f);
        EXPECT_EQ(info.adjustToAxis(), row.turned);
        // After a snap the stored angle is 0 whichever axis was nearest: 1.5 goes to pi/2, the
        // points turn by only about 0.071, and the angle still reads 0.
        EXPECT_EQ(info.angle(), row.turned ? 0.0f : row.angle);
        testhelpers::expectPointsNear(info.getRecognizedPoints(), turnedAboutCentroid(Square, row.turn), 2e-6f);
    }
    ShapeInfo narrow(ShapeType::Rect, Square, 0.1f, 1.0f);
    // The same angle of 0.1 that snaps by default is left alone when the caller allows only 0.05.
    EXPECT_FALSE(narrow.adjustToAxis(0.05f));
}

TEST(ShapeInfo, SetAngleTurnsAboutTheCentreUnlessTheChangeIsTiny)
{
    ShapeInfo info(ShapeType::Rect, Square, 1.0f, 1.0f);
    // Floats just above 1 are about 1.2e-7 apart, so this argument really differs from 1 and it is
    // the tolerance, not rounding, that rejects it. A turn of this size about the origin would
    // move (4, 4) by a few units in the last place, which the exact comparison below would catch.
    info.setAngle(1.0f + 5e-7f, PointF(0, 0));
    EXPECT_EQ(info.angle(), 1.0f);  // not even stored
    testhelpers::expectPointsNear(info.getRecognizedPoints(), Square, 0.0f);

    // The points turn by the difference from the stored angle, here pi/2, not by the new angle of
    // about 2.57.
    info.setAngle(1.0f + 3.14159265f / 2, PointF(2, 2));
    EXPECT_EQ(info.angle(), 1.0f + 3.14159265f / 2);
    // A quarter turn of the square about its centre maps it onto itself, corners shifted by one.
    testhelpers::expectPointsNear(info.getRecognizedPoints(), {PointF(4, 0), PointF(4, 4), PointF(0, 4), PointF(0, 0)},
                                  2e-6f);
}

TEST(ShapeInfo, TranslateMovesOnlyForARealOffset)
{
    ShapeInfo info(ShapeType::Rect, Square);
    info.properties()->translate(0.0f, 0.0f);
    testhelpers::expectPointsNear(info.getRecognizedPoints(), Square, 0.0f);
    info.properties()->translate(2e-7f, 0.0f);  // within the tolerance: nothing
    testhelpers::expectPointsNear(info.getRecognizedPoints(), Square, 0.0f);
    // The tolerance decides for the offset as a whole: once y moves by 1, the tiny x part is
    // applied too. Only the corners at x = 0 can show it, since 4 + 1e-7 rounds back to 4 in
    // float.
    info.properties()->translate(1e-7f, 1.0f);
    const PointFVector moved = info.getRecognizedPoints();
    for (std::size_t i = 0; i < Square.size(); ++i) {
        EXPECT_EQ(moved[i].x, Square[i].x + 1e-7f);
        EXPECT_EQ(moved[i].y, Square[i].y + 1.0f);
    }
}

TEST(ShapeInfo, TypesWithoutGeometryGiveNeutralResults)
{
    ShapeInfo table(ShapeType::Table, Square, 0.5f);
    EXPECT_FALSE(table.properties());
    // The name asked of the object is empty without geometry, while the static lookup by type
    // still finds it.
    EXPECT_EQ(table.shapeTypeToString(), "");
    EXPECT_EQ(ShapeInfo::nameByType(ShapeType::Table), "Table");
    EXPECT_TRUE(table.isValid());  // its type is not Unknown
    EXPECT_TRUE(table.getRecognizedPoints().empty());
    EXPECT_TRUE(table.getRecognizedPointsByRef().empty());
    // Setting points has nowhere to store them and must be dropped; the list returned by reference
    // has to stay empty afterwards.
    table.setRecognizedPoints(Square);
    EXPECT_TRUE(table.getRecognizedPointsByRef().empty());
    table.setAngle(1.0f, PointF(0, 0));
    EXPECT_EQ(table.angle(), 0.0f);
    EXPECT_FALSE(table.adjustToAxis());
    EXPECT_FALSE(table.isClosedShape());
    EXPECT_FALSE(table.isComplexShape());
    EXPECT_EQ(table.getLength(), 0.0f);
    EXPECT_TRUE(RectF::compare(table.getBounds(), RectF()));
    EXPECT_TRUE(table.generatePoints(10).empty());
    // Without geometry nothing compares equal, not even a shape with itself, so compare() cannot
    // serve as an identity test.
    EXPECT_FALSE(ShapeInfo::compare(table, table));
    const ShapeInfo clone = table.clone();
    EXPECT_FALSE(clone.properties());
    EXPECT_EQ(clone.getShapeType(), ShapeType::Table);
    EXPECT_FALSE(ShapeInfo(ShapeType::Table, RectF(0, 0, 1, 1)).properties());
    // Id 109 is one past the last type, and it too gives a shape without geometry instead of
    // failing.
    EXPECT_FALSE(ShapeInfo(shapeTypeFromId(109), Square).properties());
}

// A geometry whose outline is a fixed set of pieces, to see how the outline bounds combine them.
class PiecesProperties : public ShapePropertiesBase {
public:
    // The base gets no points, so bounds can come only from the pieces returned by
    // generatePoints().
    explicit PiecesProperties(const VectorPointFVectors& outline)
        : ShapePropertiesBase(ShapeType::Unknown, PointFVector()), pieces(outline)
    {
    }
    boost::shared_ptr<ShapePropertiesBase> clone() const override
    {
        return boost::shared_ptr<ShapePropertiesBase>(new PiecesProperties(*this));
    }
    bool isClosedShape() const override { return false; }
    bool isComplexShape() const override { return false; }
    float length() const override { return 0.0f; }
    // Control goes into the base and comes back: outlineBounds() calls the generatePoints()
    // override below and merges what it returns.
    RectF getBounds() const override { return outlineBounds(); }
    VectorPointFVectors generatePoints(unsigned n) const override
    {
        // Pins the number of points the base asks for. It has to be EXPECT, since ASSERT returns
        // without a value and would not compile in this function.
        EXPECT_EQ(n, 101u);
        return pieces;
    }
    VectorPointFVectors pieces;
};

TEST(ShapePropertiesBase, OutlineBoundsMergeOnlyNonDegeneratePieces)
{
    // In the first row both pieces have height 0 and are dropped, so the result is empty rather
    // than (0, 1, 9, 3). In the second, counting the line at x = -9 would pull the left edge out
    // to -9. In the third, (0, 0, 1, 1) and (3, -1, 4, 0.5) merge to (0, -1, 4, 1).
    struct Row {
        const char* name;
        VectorPointFVectors pieces;
        RectF expected;
    } const rows[] = {
        {"only horizontal lines", {{PointF(0, 1), PointF(5, 1)}, {PointF(2, 3), PointF(9, 3)}}, RectF()},
        {"a vertical line is ignored", {{PointF(-9, 0), PointF(-9, 9)}, {PointF(1, 1), PointF(2, 3)}}, RectF(1, 1, 2, 3)},
        {"two boxes merge", {{PointF(0, 0), PointF(1, 1)}, {PointF(3, -1), PointF(4, 0.5f)}}, RectF(0, -1, 4, 1)},
        {"no pieces", {}, RectF()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(RectF::compare(PiecesProperties(row.pieces).getBounds(), row.expected));
    }
}

TEST(ShapePropertiesFactory, CreatesTheRightClassWithItsReferencePair)
{
    const PointFVector three = {PointF(0, 0), PointF(1, 2), PointF(3, 3)};
    const ShapePropertiesPtr polyline = ShapePropertiesFactory::create(ShapeType::Polyline, three);
    ASSERT_TRUE(polyline);
    EXPECT_TRUE(dynamic_cast<PolylineProperties*>(polyline.get()));
    EXPECT_FALSE(dynamic_cast<ClosedPolygonProperties*>(polyline.get()));
    EXPECT_EQ(polyline->getShapeType(), ShapeType::Polyline);
    testhelpers::expectPointsNear(polyline->getPoints(), three, 0.0f);

    // Star4 uses the pair (0, 4): its angle is the direction from point 0 to point 4.
    PointFVector star(8, PointF(0, 0));
    star[4] = PointF(-3, -3);
    const ShapePropertiesPtr star4 = ShapePropertiesFactory::create(ShapeType::Star4, star);
    ASSERT_TRUE(star4);
    EXPECT_EQ(star4->getFirstIndex(), 0u);
    EXPECT_EQ(star4->getSecondIndex(), 4u);
    // atan2(-3, -3) is -0.75 pi; the expected 1.25 pi shows that the angle is wrapped into the
    // positive range.
    EXPECT_NEAR(star4->angle(), 1.25 * 3.14159265358979, 1e-6);

    const ShapePropertiesPtr withAngle = ShapePropertiesFactory::createWithAngle(ShapeType::RectCallout_Fusion, Square, 0.3f);
    ASSERT_TRUE(withAngle);
    EXPECT_EQ(withAngle->getShapeType(), ShapeType::RectCallout_Fusion);
    EXPECT_EQ(withAngle->angle(), 0.3f);
    // A given angle is stored as it is, and the pair stays (0, 0), as no direction between points
    // is needed.
    EXPECT_EQ(withAngle->getFirstIndex(), 0u);
    EXPECT_EQ(withAngle->getSecondIndex(), 0u);

    EXPECT_FALSE(ShapePropertiesFactory::create(ShapeType::Table, Square));
    EXPECT_FALSE(ShapePropertiesFactory::createWithAngle(ShapeType::Table, Square, 1.0f));

    // Corners are taken from the rectangle as they are: a Square type in a 2 by 1 rectangle is not
    // forced to equal sides.
    const ShapePropertiesPtr square = ShapePropertiesFactory::createInRect(ShapeType::Square, RectF(0, 0, 2, 1));
    ASSERT_TRUE(square);
    testhelpers::expectPointsNear(square->getPoints(), {PointF(0, 0), PointF(2, 0), PointF(2, 1), PointF(0, 1)}, 0.0f);
    EXPECT_FALSE(ShapePropertiesFactory::createInRect(ShapeType::Star5, RectF(0, 0, 2, 1)));
    // Null although create() accepts Polyline: a rectangle is enough to build only some of the
    // types.
    EXPECT_FALSE(ShapePropertiesFactory::createInRect(ShapeType::Polyline, RectF(0, 0, 2, 1)));
}

TEST(ShapePropertiesFactory, PolylineAndPolygonTypesGetTheirClasses)
{
    const std::set<int> open = {0, 14, 16, 46, 49, 69, 85, 108};
    const std::set<int> closed = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 20, 21, 22, 24, 25, 26, 27, 28, 29,
                                  30, 31, 32, 33, 34, 35, 36, 37, 50, 80, 87, 88, 89, 92, 93, 96, 98, 99, 100, 107};
    // A set silently drops repeats, so the size check catches an id typed twice in the list.
    ASSERT_EQ(closed.size(), 40u);
    for (int id : open) {
        SCOPED_TRACE(id);
        ShapeInfo info(shapeTypeFromId(id), Square);
        ASSERT_TRUE(info.properties());
        EXPECT_FALSE(info.isClosedShape());
        EXPECT_FALSE(info.isComplexShape());
        // Three sides of 4: the line from the last point back to the first is not counted. The
        // closed types below count it and reach 16.
        EXPECT_EQ(info.getLength(), 12.0f);
        EXPECT_EQ(info.shapeTypeToString(), ShapeInfo::nameByType(shapeTypeFromId(id)));
    }
    for (int id : closed) {
        SCOPED_TRACE(id);
        ShapeInfo info(shapeTypeFromId(id), Square);
        ASSERT_TRUE(info.properties());
        EXPECT_TRUE(info.isClosedShape());
        EXPECT_FALSE(info.isComplexShape());
        EXPECT_EQ(info.getLength(), 16.0f);
        EXPECT_TRUE(RectF::compare(info.getBounds(), RectF(0, 0, 4, 4)));
        // The clone must keep its concrete class; one sliced to a base would lose the closed
        // behaviour.
        EXPECT_TRUE(dynamic_cast<ClosedPolygonProperties*>(info.clone().properties().get()));
    }
}

TEST(RecognitionItem, AddAppendAndSort)
{
    RecognitionItem item;
    // Dropped for its type, even though an Unknown shape with points counts as valid.
    item.add(ShapeInfo(ShapeType::Unknown, Square));
    EXPECT_TRUE(item.getShapeInfos().empty());
    const ShapeInfo rect(ShapeType::Rect, Square, 0.2f);
    item.add(rect);
    ASSERT_EQ(item.getShapeInfos().size(), 1u);
    EXPECT_EQ(item.getShapeInfos()[0].properties().get(), rect.properties().get());
    item.add(ShapeInfo(ShapeType::Line, PointFVector{PointF(0, 0), PointF(1, 0)}, 0.9f));

    // Appending a null item is allowed and changes nothing.
    item.append(RecognitionItemPtr());
    EXPECT_EQ(item.getShapeInfos().size(), 2u);
    RecognitionItemPtr other(new RecognitionItem);
    for (float relevance : {0.5f, 0.1f, 0.7f}) {
        other->add(ShapeInfo(ShapeType::Triangle, {PointF(0, 0), PointF(1, 0), PointF(0, 1)}, relevance));
    }
    item.append(other);
    ASSERT_EQ(item.getShapeInfos().size(), 5u);
    // Appended shapes follow the existing two in their own order, 0.5, 0.1, 0.7; nothing is sorted
    // until asked.
    EXPECT_EQ(item.getShapeInfos()[2].getRelevance(), 0.5f);
    EXPECT_EQ(item.getShapeInfos()[4].getRelevance(), 0.7f);

    const RecognitionItem copy(item);
    EXPECT_EQ(copy.getShapeInfos()[0].properties().get(), rect.properties().get());

    item.sortByRelevance();
    // Highest first. The values are only moved, not recomputed, so exact equality is right.
    const float expected[] = {0.9f, 0.7f, 0.5f, 0.2f, 0.1f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(item.getShapeInfos()[i].getRelevance(), expected[i]);
    }
    RecognitionItem empty;
    empty.sortByRelevance();
    EXPECT_TRUE(empty.getShapeInfos().empty());
}

TEST(RecognitionItem, NaNRelevanceCannotBreakTheSort)
{
    // Relevance can be set from outside; a NaN among many candidates sorts last instead of breaking
    // the sort's ordering assumptions.
    RecognitionItem item;
    for (int i = 0; i < 40; ++i) {
        // 7 and 40 have no common factor, so i * 7 mod 40 takes each value from 0 to 39 once, in
        // scrambled order. Every fifth shape then becomes NaN, which leaves 32 numbers and 8 NaNs.
        ShapeInfo info(ShapeType::Rect, Square, float((i * 7) % 40) / 40.0f);
        if (i % 5 == 0) {
            // NaN compares false with any number, so a plain > would treat it as equivalent to
            // both 0.1 and 0.9, an inconsistent order that std::sort must not be given.
            info.setRelevance(std::nanf(""));
        }
        item.add(info);
    }
    item.sortByRelevance();
    ASSERT_EQ(item.getShapeInfos().size(), 40u);
    for (std::size_t i = 0; i + 1 < 32; ++i) {
        // A NaN among the first 32 would fail here as well, because >= with NaN is false.
        EXPECT_GE(item.getShapeInfos()[i].getRelevance(), item.getShapeInfos()[i + 1].getRelevance());
    }
    for (std::size_t i = 32; i < 40; ++i) {
        EXPECT_TRUE(std::isnan(item.getShapeInfos()[i].getRelevance()));
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
