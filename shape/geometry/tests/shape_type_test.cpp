// The shape-type ids, their names, the facts of each type and the load-time type tables.
#include <set>

#include <gtest/gtest.h>

#include "shape/geometry/shape_info.h"
#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {
namespace {

// Pins the shape-type tables against values written out by hand, so that an edit to one table
// cannot pass unnoticed. Ids run from 0 to 108 and are turned into types by shapeTypeFromId, which
// the tests also feed with ids beyond both ends. The tests read the tables without changing them
// and do not depend on each other's order.
TEST(ShapeTypes, NamesByIdIncludingIdsWithoutAType)
{
    struct Row {
        int id;
        const char* name;
    } const rows[] = {
        {0, "Unknown"}, {17, "Cubic_Bezier_curve"}, {37, "Triangle_RightAngled_Isosceles"}, {38, "Table"},
        {106, "Elliptic_Arc"}, {108, "Polyline"}, {109, ""}, {-1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(ShapeInfo::nameByType(shapeTypeFromId(row.id)), row.name);
    }
    EXPECT_EQ(shapeTypeNames().size(), 109u);
    // The first and last keys, together with the size of 109, tie the name table to the whole id
    // range.
    EXPECT_EQ(shapeTypeNames().begin()->first, ShapeType::Unknown);
    EXPECT_EQ(shapeTypeNames().rbegin()->first, ShapeType::Polyline);
    EXPECT_EQ(allShapeTypes().size(), 109u);
}

TEST(ShapeTypes, ReportableAndDefaultDisabledSets)
{
    // The 45 ids that are never reported, listed independently of the reportable list.
    const std::set<int> neverReported = {0,  17, 26, 32, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                                         49, 52, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 69, 70,
                                         72, 73, 74, 75, 76, 78, 79, 82, 85, 86, 87, 88, 89, 91, 94};
    // Guards the hand-written list: a repeated id would vanish in the set. The 45 here and the 64
    // supported types add up to all 109.
    ASSERT_EQ(neverReported.size(), 45u);
    EXPECT_EQ(supportedShapeTypes().size(), 64u);
    for (int id = 0; id < ShapeTypeCount; ++id) {
        SCOPED_TRACE(id);
        // Each count is 0 or 1, so unequal counts mean that the id is in exactly one of the two
        // sets. An id in both or in neither fails.
        EXPECT_NE(supportedShapeTypes().count(shapeTypeFromId(id)), neverReported.count(id));
    }
    EXPECT_EQ(defaultDisabledShapeTypes().size(), 9u);
    for (ShapeType type : defaultDisabledShapeTypes()) {
        // A type disabled by default must still be a supported one, otherwise there would be
        // nothing to disable.
        EXPECT_EQ(supportedShapeTypes().count(type), 1u) << shapeTypeName(type);
    }
    EXPECT_EQ(defaultDisabledShapeTypes().count(ShapeType::Polygon), 1u);
    EXPECT_EQ(defaultDisabledShapeTypes().count(ShapeType::Polyline), 1u);
    EXPECT_EQ(defaultDisabledShapeTypes().count(ShapeType::Angle), 1u);
}

TEST(ShapeTypes, FactsOfListedTypesAndOfIdsOutsideTheTable)
{
    // Java may build a shape of any id: one outside 0..108 must get the row of an unlisted type, not a
    // read past the table.
    for (int id : {-1, 109, 1000}) {
        SCOPED_TRACE(id);
        const ShapeTypeFacts& facts = shapeTypeFacts(shapeTypeFromId(id));
        // Here -1 takes the place of a count; a listed type such as Pentagram below has real ones.
        EXPECT_EQ(facts.vertices, -1);
        EXPECT_EQ(facts.middles, -1);
        EXPECT_EQ(facts.outline, LinkOutline::None);
        EXPECT_EQ(facts.edge, ReferenceEdgeRule::Edge01);
        EXPECT_FALSE(facts.keepsAspectRatio);
        EXPECT_FALSE(facts.cornerPoints);
    }
    const ShapeTypeFacts& pentagram = shapeTypeFacts(ShapeType::Pentagram);
    EXPECT_EQ(pentagram.vertices, 10);
    EXPECT_EQ(pentagram.middles, 15);
    EXPECT_EQ(pentagram.outline, LinkOutline::Polygon);
    EXPECT_EQ(pentagram.edge, ReferenceEdgeRule::AlignedHorizontal);
    EXPECT_TRUE(pentagram.keepsAspectRatio);
    EXPECT_FALSE(pentagram.cornerPoints);
    const ShapeTypeFacts& unknown = shapeTypeFacts(ShapeType::Unknown);
    // Unknown has a row of its own: its edge rule is None, where an id outside the table gets
    // Edge01.
    EXPECT_EQ(unknown.edge, ReferenceEdgeRule::None);
    EXPECT_EQ(unknown.outline, LinkOutline::None);
    const ShapeTypeFacts& callout = shapeTypeFacts(ShapeType::ArrowCallout);
    EXPECT_EQ(callout.outline, LinkOutline::None);
    // Corner points do not depend on an outline: this type has the first without the second.
    EXPECT_TRUE(callout.cornerPoints);
}

TEST(ShapeTypes, AxisAnglesAndConnectorTables)
{
    // Both 0 and 2 pi are listed, though they are the same direction, so an angle such as 6.2
    // finds an axis 0.083 away by plain subtraction. The comparison is exact, so the table must
    // hold these very floats.
    const std::vector<float> expected = {0.0f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f};
    EXPECT_EQ(axisAngles(), expected);
    EXPECT_TRUE(rejectedConnectorTypes().empty());
    EXPECT_TRUE(rejectedConnectorPointTypes().empty());
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
