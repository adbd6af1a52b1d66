// ConnectorInfo and ConnectorRecognitionResult: constructors, deep copies, bend point editing.
#include <functional>

#include <gtest/gtest.h>

#include "shape/beautifier/connector_info.h"
#include "shape/geometry/tests/test_helpers.h"

namespace NRR {
namespace Recognition {
namespace {

// Checks that connectors store and copy their values exactly. The first test runs a table: each
// row builds and edits a connector in a function, and expectConnector compares every field with
// the row's Expected. The other two tests change the source or the copy after copying and check
// that the other side stays as it was. The three points share no coordinate, so a mixed-up point
// or a swapped x and y shows in the comparison.
const PointF A(1, 2);
const PointF B(3, 4);
const PointF C(5, 6);

struct Expected {
    int type;
    PointF begin;
    PointF end;
    int beginType;
    int endType;
    PointFVector bends;
};

// Compares without any tolerance, bend points included: the values are only stored, never
// computed, so they must come back bit for bit.
void expectConnector(const ConnectorInfo& c, const Expected& e)
{
    EXPECT_EQ(c.getConnectorType(), e.type);
    EXPECT_EQ(c.getBeginPoint().x, e.begin.x);
    EXPECT_EQ(c.getBeginPoint().y, e.begin.y);
    EXPECT_EQ(c.getEndPoint().x, e.end.x);
    EXPECT_EQ(c.getEndPoint().y, e.end.y);
    EXPECT_EQ(c.getBeginPointType(), e.beginType);
    EXPECT_EQ(c.getEndPointType(), e.endType);
    testhelpers::expectPointsNear(c.getBendPoints(), e.bends, 0.0f);
}

TEST(ConnectorInfoTest, ConstructionAndEditing)
{
    struct Row {
        const char* name;
        // A function rather than a finished connector, so a row can include edits, and they run
        // inside the loop under the row's trace name.
        std::function<ConnectorInfo()> make;
        Expected expected;
    };
    const Row rows[] = {
        {"default", [] { return ConnectorInfo(); }, {0, PointF(0, 0), PointF(0, 0), 0, 0, {}}},
        {"two points", [] { return ConnectorInfo(A, B); }, {1, A, B, 0, 0, {}}},
        // Equal points are not rejected: the two-point constructors always make a straight connector.
        {"two equal points", [] { return ConnectorInfo(A, A); }, {1, A, A, 0, 0, {}}},
        {"two points with end types", [] { return ConnectorInfo(A, A, 2, 1); }, {1, A, A, 2, 1, {}}},
        {"full, unchecked values", [] { return ConnectorInfo(7, A, B, -1, 9, {C}); }, {7, A, B, -1, 9, {C}}},
        {"remove first bend",
         [] {
             ConnectorInfo c(2, A, B, 0, 0, {A, B, C});
             // The later points move down one place: {A, B, C} becomes {B, C}, while the begin and
             // end points stay.
             c.removeBendPoint(0);
             return c;
         },
         {2, A, B, 0, 0, {B, C}}},
        {"remove last bend",
         [] {
             ConnectorInfo c(2, A, B, 0, 0, {A, B, C});
             c.removeBendPoint(2);
             return c;
         },
         {2, A, B, 0, 0, {A, B}}},
        // Indexes outside the list, as Java may pass them, leave the list alone.
        {"remove outside the list",
         [] {
             ConnectorInfo c(2, A, B, 0, 0, {A, B, C});
             // 3 equals the list's size, so it is the first index past the end; -1 tests the other
             // side.
             c.removeBendPoint(3);
             c.removeBendPoint(-1);
             return c;
         },
         {2, A, B, 0, 0, {A, B, C}}},
        {"setters",
         [] {
             ConnectorInfo c;
             c.setBeginPoint(C);
             c.setEndPoint(A);
             c.setBeginPointType(1);
             c.setEndPointType(2);
             // Setting a bend point does not change the type: it stays 0 from the default
             // constructor.
             c.setBendPoints({B});
             return c;
         },
         {0, C, A, 1, 2, {B}}},
        // getBendPoints hands out a copy.
        {"changed bend copy",
         [] {
             ConnectorInfo c(2, A, B, 0, 0, {C});
             PointFVector bends = c.getBendPoints();
             // Appending and overwriting would reveal shared storage both by size and by content.
             bends.push_back(A);
             bends[0] = B;
             return c;
         },
         {2, A, B, 0, 0, {C}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectConnector(row.make(), row.expected);
    }
}

TEST(ConnectorInfoTest, CopiesAreIndependentBothWays)
{
    const Expected original{2, A, B, 1, 0, {C}};
    ConnectorInfo first(2, A, B, 1, 0, {C});

    ConnectorInfo copy(first);
    copy.setEndPoint(C);
    copy.setBendPoints({A, A});
    expectConnector(first, original);

    ConnectorInfo assigned;
    // Assigns to an existing object, so this runs the assignment operator, not the copy
    // constructor tested above.
    assigned = first;
    first.setBeginPoint(C);
    first.removeBendPoint(0);
    expectConnector(assigned, original);
    expectConnector(copy, {2, A, C, 1, 0, {A, A}});

    // Self-assignment must not lose the bend list.
    assigned = assigned;
    expectConnector(assigned, original);
}

TEST(ConnectorInfoTest, RecognitionResultCopiesAndEditsInPlace)
{
    ConnectorInfo info(A, B);
    const SizeTVector indexes = {2, 0};
    ConnectorRecognitionResult result(info, indexes);
    // The result took its own copy, so its end still reads B.x, 3, and not C.x, 5.
    info.setEndPoint(C);
    EXPECT_EQ(result.getConnectorInfo().getEndPoint().x, B.x);

    ConnectorRecognitionResult copy(result);
    // The getters of a non-const result return references, so these edits reach the result itself;
    // the copy made before them must not change.
    result.getConnectorInfo().setEndPointType(1);
    result.getIndexesOfGestures().push_back(5);
    EXPECT_EQ(copy.getConnectorInfo().getEndPointType(), 0);
    EXPECT_EQ(copy.getIndexesOfGestures(), indexes);
    EXPECT_EQ(result.getIndexesOfGestures(), (SizeTVector{2, 0, 5}));

    // Being const, this object also requires that both getters can be called on a const result.
    const ConnectorRecognitionResult empty;
    EXPECT_EQ(empty.getConnectorInfo().getConnectorType(), 0);
    EXPECT_TRUE(empty.getIndexesOfGestures().empty());
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
